/*
 * Raises each report failure as a RuntimeError whose source is "Reporte".
 */
#include "ReportErrors.h"

namespace report {

void fail(ErrorNumber number, const QString& description)
{
    throw RuntimeError(number, description, QStringLiteral("Reporte"));
}

} // namespace report
