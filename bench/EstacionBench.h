#pragma once
// What the station benchmarks share: a fresh demo database in a temporary folder,
// the station screen loaded on it offscreen as the program loads it, and a raw
// sqlite3 handle on a database file set up as the engine sets its files up.
#include "ConexionDemo.h"
#include "CrudoBench.h"
#include "Metas.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include "platform/ado/sqlite/Functions.h"
#include "platform/ado/sqlite/TextFold.h"
#include "platform/runtime/TimeZone.h"
#include "platform/ui/ScriptedDialogs.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace bench {

// The screens are drawn offscreen unless the caller chose a platform.
inline void sinPantalla()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The benchmark's arguments: [pieces] [folder for the temporary files].
struct Argumentos {
    int piezas = 0;
    QString plantillaTemporal; // for QTemporaryDir; "" is the system's temporary folder
};

// Reads them; `cuenta` names what the number counts. A number that is no whole
// number from 10 to `maximo`, a folder that is not one, or a third argument
// prints the usage and ends the program with exit code 2: a benchmark never
// measures another size than the one asked for, nor writes where it was not told.
inline Argumentos leerArgumentos(const QStringList& args, int porDefecto, int maximo, const char* cuenta = "pieces")
{
    constexpr int kMinimo = 10;
    const auto uso = [&](const QString& motivo) {
        std::fprintf(stderr, "%s\nusage: %s [%s, %d to %d, default %d] [folder for the temporary files, default the system's]\n",
                     qPrintable(motivo), qPrintable(QFileInfo(args.value(0)).fileName()), cuenta, kMinimo, maximo, porDefecto);
        std::exit(2);
    };
    if (args.size() > 3)
        uso(QStringLiteral("too many arguments"));
    Argumentos a;
    a.piezas = porDefecto;
    if (args.size() > 1) {
        bool numero = false;
        a.piezas = args[1].toInt(&numero);
        if (!numero || a.piezas < kMinimo || a.piezas > maximo)
            uso(QStringLiteral("not a number of %1 from %2 to %3: %4").arg(QLatin1String(cuenta)).arg(kMinimo).arg(maximo).arg(args[1]));
    }
    if (args.size() > 2) {
        if (!QFileInfo(args[2]).isDir())
            uso(QStringLiteral("not a folder: %1").arg(args[2]));
        a.plantillaTemporal = QDir(args[2]).filePath(QStringLiteral("bench-XXXXXX"));
    }
    return a;
}

// The main of a benchmark measured at two sizes: the screens offscreen, `medir`
// for the pieces asked (default `porDefecto`), then again for `largas` when that
// is another number; the exit code says whether a goal was missed (Metas.h).
inline int medirDosTamanos(int argc, char** argv, int porDefecto, int largas,
                           const std::function<void(int piezas, const QString& plantilla, Metas& metas)>& medir)
{
    pinLocalTimeZone();
    sinPantalla();
    QApplication app(argc, argv);
    const Argumentos args = leerArgumentos(app.arguments(), porDefecto, 32000);
    Metas metas;
    medir(args.piezas, args.plantillaTemporal, metas);
    if (args.piezas != largas)
        medir(largas, args.plantillaTemporal, metas);
    return metas.fin();
}

// A copy of the demo database, <folder>/<name>.db, made from db/schema.sql and db/demo.sql.
inline QString crearBaseDemo(const QString& carpeta, const QString& nombre)
{
    const QString archivo = QDir(carpeta).filePath(nombre + QStringLiteral(".db"));
    const QDir db(QStringLiteral(STATION_SOURCE_DIR) + QStringLiteral("/db"));
    ado::sqlite::createDatabaseFile(archivo, {db.filePath(QStringLiteral("schema.sql")), db.filePath(QStringLiteral("demo.sql"))});
    return archivo;
}

// The station screen on the database "demo" of `carpeta`, loaded on the open run,
// label printing off. Any message box is a fault of the measurement: it is
// reported and answered with Cancel.
template <class Pantalla>
class EstacionDe {
public:
    explicit EstacionDe(const QString& carpeta)
    {
        usarCarpeta(carpeta);
        m_dialogos.onFailure = [](const QString& que) { std::fprintf(stderr, "unexpected box: %s\n", qPrintable(que)); };
        pantalla = std::make_unique<Pantalla>();
        pantalla->Form_Load(
            QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;"));
        pantalla->ChkImprimir->setChecked(false);
    }
    ~EstacionDe()
    {
        pantalla.reset();
        LiberarGDB();
    }

    std::unique_ptr<Pantalla> pantalla;

private:
    ui::ScriptedDialogs m_dialogos;
};
using Estacion = EstacionDe<frmCuartDesp>;

// Two copies of the demo database in one temporary folder: the program's (a data
// folder) and the raw side's (a file), so both work on the same disk.
struct DosBases {
    explicit DosBases(const QString& plantilla) : temp(plantilla)
    {
        QDir(temp.path()).mkpath(QStringLiteral("programa"));
        QDir(temp.path()).mkpath(QStringLiteral("crudo"));
        carpeta = QDir(temp.path()).filePath(QStringLiteral("programa"));
        crearBaseDemo(carpeta, QStringLiteral("demo"));
        archivoCrudo = crearBaseDemo(QDir(temp.path()).filePath(QStringLiteral("crudo")), QStringLiteral("demo"));
    }
    QTemporaryDir temp;
    QString carpeta;      // the program's data folder
    QString archivoCrudo; // the raw side's file
};

} // namespace bench
