/*
 * Gives each start-up test a run of its own. SetUp saves the caller's STATION_CONFIG_DIR and TEMP,
 * points them and the program folder at the fixture's temporary folders, makes a fresh demo copy
 * and clears the session globals. TearDown puts all of that back after closing the three shared
 * connection objects and releasing the main one. The helpers read the demo copy through
 * connections of their own, build the statistics database beside it, and read the error log left
 * in the temporary folder. SetUp has to run before any helper, since each one reaches demo or a
 * temporary folder.
 */
#include "AbrirConexion.h"
#include "EntornoInicio.h"
#include "TestPaths.h"
#include "startup/Configuracion.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/DialogoAcceso.h"
#include "startup/Dll_Display.h"
#include "startup/Estadisticas.h"
#include "startup/GlobalesInicio.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/DerechoAdministrador.h"
#include "data/FinPrograma.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include <QDir>
#include <QFile>

void EntornoInicio::SetUp()
{
    // The previous values are kept so TearDown can restore them. Otherwise a later test would
    // inherit this test's folders.
    m_configPrevia = qgetenv("STATION_CONFIG_DIR");
    m_tempPrevia = qgetenv("TEMP");
    qputenv("STATION_CONFIG_DIR", carpetaConfiguracion.path().toLocal8Bit());
    qputenv("TEMP", carpetaTemporal.path().toLocal8Bit());
    FijarCarpetaPrograma(carpetaPrograma.path());
    demo.emplace();
    ASSERT_TRUE(demo->isValid());
    InstalarFinPrograma([] {});
    gUsuarioActual.clear();
    gPassword.clear();
    gParametroAdicional.clear();
    gMenu.clear();
    gCaja.clear();
    gTablaConfiguracion.clear();
    gUnidadNegocio.clear();
    gConnStringODBC.clear();
    // 90 is the time-out that the tests expect the start-up to keep when no statistics database
    // sets another.
    gTimeOut = 90;
}

void EntornoInicio::TearDown()
{
    gCartel().CartelCerrar();
    ModGlobal::InstalarDialogoAcceso(nullptr);
    for (DB_Dll* db : {&gDB(), &gDBEstadisticas(), &gDBRemota()}) {
        // Only an open connection is closed. gOpenFlag is cleared in every case, so the next
        // test's start-up does not find it marked as connected.
        if (db->gCnn.State() != 0)
            db->gCnn.Close();
        db->gOpenFlag = false;
    }
    LiberarGDB();
    // A hand-over of this test leaves no later connection without the right.
    DerechoAdministrador::FijarPendienteDeClave(false);
    InstalarFinPrograma(nullptr);
    FijarCarpetaPrograma(QString());
    demo.reset();
    qputenv("STATION_CONFIG_DIR", m_configPrevia);
    qputenv("TEMP", m_tempPrevia);
}

void EntornoInicio::abrirBaseDemo()
{
    ASSERT_TRUE(AbrirConexion(gDB(), QStringLiteral("demo"), false).gOpenFlag);
}

void EntornoInicio::crearBaseEstadisticas(const QList<std::pair<QString, QString>>& ajustes)
{
    const QString ruta = QDir(demo->folder()).filePath(QStringLiteral("cv_estadisticas.db"));
    ado::sqlite::createDatabaseFile(ruta, {testpaths::dataFile(QStringLiteral("startup/estadisticas.sql"))});
    ado::Connection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database =CV_ESTADISTICAS;UId=x;Pwd=x;"));
    for (const auto& [clave, valor] : ajustes)
        cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('BaseDeDatos', '%1', '%2')")
                       .arg(clave, valor));
    cn.Close();
}

QString EntornoInicio::valor(const QString& sql)
{
    ado::Connection cn = demo->open();
    ado::Recordset rs = cn.Execute(sql);
    // Returns an empty string both when the statement returns no rows and when it has no
    // recordset, as with the DELETE and INSERT statements the tests also pass here.
    const QString texto = rs.State() != 0 && !rs.EOF_() ? rs.Fields(0).Value().toString() : QString();
    cn.Close();
    return texto;
}

QStringList EntornoInicio::lineasRegistro() const
{
    QFile f(QDir(carpetaTemporal.path()).filePath(QStringLiteral("CVERR.LOG")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The log is read as Latin-1 and split on CRLF, dropping empty pieces. A missing log gives an
    // empty list.
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
