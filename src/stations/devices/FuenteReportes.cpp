/*
 * Installs one static report source that outlives the call and fetches gDB's connection at each
 * print.
 */
#include "FuenteReportes.h"
#include "data/DB_Dll.h"
#include "platform/report/AdoReportSource.h"

void InstalarFuenteReportes()
{
    static report::AdoReportSource fuente([] { return gDB().gCnn; });
    report::installProgramSource(&fuente);
}
