#pragma once
// What a test that opens the program's own station windows sets around them, as
// the program sets it at its start, and takes away after: the program's folder,
// the reports and their source, the program's end (a failure here) and the
// database wait's notice.
#include "TestPaths.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "platform/ado/LockWait.h"
#include "platform/report/ReportSource.h"
#include "startup/widgets/EsperaBaseDatos.h"
#include "stations/devices/FuenteReportes.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class EntornoDePantalla {
public:
    // Call under ASSERT_NO_FATAL_FAILURE.
    void Preparar()
    {
        ASSERT_TRUE(carpeta.isValid());
        FijarCarpetaPrograma(carpeta.path());
        qputenv("STATION_REPORTS_DIR", QFile::encodeName(QDir(testpaths::sourceDir()).filePath(QStringLiteral("reports"))));
        InstalarFuenteReportes();
        InstalarFinPrograma([] { ADD_FAILURE() << "the program ended"; });
        ModGlobal::InstalarAvisoEsperaBase();
    }
    void Deshacer()
    {
        ado::installLockWaitNotice({});
        report::installProgramSource(nullptr);
        LiberarGDB();
        InstalarFinPrograma({});
        FijarCarpetaPrograma(QString());
        qunsetenv("STATION_REPORTS_DIR");
    }

    QTemporaryDir carpeta;
};
