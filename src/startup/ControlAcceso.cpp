/*
 * Writes one Control_Acceso row for the program starting, in Skip mode, so a failing step is
 * passed over and the next one runs. The name, either the argument or the executable, is mapped
 * from edition to base name, then checked against the lists that skip the task lookup or the row.
 * The user's task comes from TA_TAREAS joined to TA_MENU, falling back to the executable for some
 * users. The row is built in the shared gLineasScript and gCamposValores buffers, which
 * GActualizarDatoScript runs.
 */
#include "ControlAcceso.h"
#include "UtilidadesCompartidas.h"
#include "ValidacionUsuario.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/Sentencias.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Format.h"
#include <QDateTime>

namespace ModGlobal {
namespace {

// Other programs of the suite, as the access row names them: alternative
// editions under the base name their menu entries use, programs recorded without
// a task, and the backup utility, which records nothing.
struct ProgramaSuite {
    const char* nombre;
    const char* base; // nullptr: no menu lookup (empty task)
};
// Matched ignoring case: "ventas2" becomes "VENTAS", so the menu lookup finds VENTAS's entries,
// and "CONSULTASCV" becomes "LANZADOR".
constexpr ProgramaSuite kEdiciones[] = {
    {"ROMANEO2", "ROMANEO"},         {"ROMANEOPV", "ROMANEO"},       {"EMPAQUE2", "EMPAQUE"},
    {"VENTAS2", "VENTAS"},           {"PUNTOVENTA2", "PUNTOVENTA"},  {"ARTICULOS2", "ARTICULOS"},
    {"STOCK2", "STOCK"},             {"COMPRAS2", "COMPRAS"},        {"CONTABILIDAD2", "CONTABILIDAD"},
    {"CONSULTASCV", "LANZADOR"},
};
// These names still get a row, but with an empty task, since the task fallback step also returns
// when buscarTarea is false.
constexpr const char* kSinTarea[] = {"CFGCONSCV", "ODBC", "ACTUALIZADOR", "REPLICADOR", "MONITOR"};
// This name gets neither a task lookup nor a row.
constexpr const char* kSinRegistro = "RESGUARDO";
const QString kSupervisor = QStringLiteral("RESPONSABL CENTRAL KJ");

} // namespace

void ControlAcceso(const QString& programa)
{
    DB_Dll& db = gDB();
    const QString ejecutable = NombreEjecutable();
    // An empty argument means the running executable names itself.
    QString nombre = programa.isEmpty() ? ejecutable : programa;
    QString tarea;
    bool buscarTarea = true;
    bool registrar = true;
    ado::Recordset rs;

    runSteps(
        ErrorMode::Skip, nullptr,
        {
            [&] {
                if (gUsuarioActual.isEmpty())
                    gUsuarioActual = db.gUsuario;
            },
            [&] {
                // Editions are mapped first, so the later checks see the base name.
                for (const ProgramaSuite& p : kEdiciones)
                    if (nombre.compare(QLatin1String(p.nombre), Qt::CaseInsensitive) == 0)
                        nombre = QLatin1String(p.base);
                for (const char* p : kSinTarea)
                    if (nombre.compare(QLatin1String(p), Qt::CaseInsensitive) == 0)
                        buscarTarea = false;
                if (nombre.compare(QLatin1String(kSinRegistro), Qt::CaseInsensitive) == 0)
                    registrar = false;
            },
            [&] {
                if (!registrar || !buscarTarea)
                    return;
                // The user is quoted with one trailing space. The process is matched with LIKE on
                // %name%, so any menu process containing the name qualifies.
                db.AbrirRecordset(
                    QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ")
                        + QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ")
                        + QStringLiteral(" WHERE (TA_TAREAS.USUARIO = ") + db.SQLValue(gUsuarioActual + QLatin1Char(' '))
                        + QStringLiteral(") AND (TA_MENU.Proceso LIKE ")
                        + db.SQLValue(QLatin1Char('%') + nombre + QLatin1Char('%')) + QStringLiteral(")"),
                    rs);
                // Only the first matching row's menu Nombre is taken; a failed open leaves the
                // task empty.
                if (rs.State() != 0 && !rs.EOF_())
                    tarea = gUtilidades().ValorATexto(rs.Fields("Nombre").Value());
            },
            [&] {
                if (!registrar || !buscarTarea || !tarea.isEmpty())
                    return;
                // With no task found, a user equal to the database name or to kSupervisor records
                // the executable as the task; anyone else records an empty task.
                if (db.gUsuario.compare(db.gDBName, Qt::CaseInsensitive) == 0
                    || db.gUsuario.compare(kSupervisor, Qt::CaseInsensitive) == 0)
                    tarea = ejecutable;
            },
            [&] {
                // The recordset is closed before the next step can leave the procedure, so it is
                // not left open.
                if (rs.State() != 0)
                    db.CierraRecordset(rs);
            },
            [&] {
                // A database opened for reading only takes no access row (the
                // start-up has said it is read-only).
                if (!registrar || ejecutable.compare(QLatin1String("LANZADOR"), Qt::CaseInsensitive) == 0
                    || db.gCnn.isReadOnly())
                    throw LeaveProcedure{};
            },
            [&] {
                // The script buffer is reset to one empty line before the fields are added.
                gLineasScript = QStringList{QString()};
                // A four-digit year: the column is a date, and a two-digit year is ambiguous.
                const QString ingreso = Format(Variant(QDateTime::currentDateTime()), QStringLiteral("dd/mm/yyyy hh:mm"));
                AgregarCampo(QStringLiteral("Maquina"), gEntorno().NombreMaquina().trimmed().toUpper(),
                             QStringLiteral("'"), true);
                AgregarCampo(QStringLiteral("Usuario"), gUsuarioActual.trimmed().toUpper(), QStringLiteral("'"), false);
                AgregarCampo(QStringLiteral("Formulario"), nombre.trimmed().toUpper(), QStringLiteral("'"), false);
                AgregarCampo(QStringLiteral("Tarea"), tarea.trimmed().toUpper(), QStringLiteral("'"), false);
                AgregarCampo(QStringLiteral("Ingreso"), ingreso, QStringLiteral("'"), false);
                // NombreUsuario keeps the user as held, while Usuario above is trimmed and in
                // capitals.
                AgregarCampo(QStringLiteral("NombreUsuario"), gUsuarioActual, QStringLiteral("'"), false);
                AgregarCampo(QStringLiteral("ModoIngreso"), ast::TextoModoIngreso(gModoIngreso), QStringLiteral("'"),
                             false);
                ArmarSentencia(gCamposValores, gLineasScript, QStringLiteral("Control_Acceso"), false, QString(), false);
                bool hayError = false;
                long numero = 0;
                QString lote, mensaje;
                GActualizarDatoScript(gLineasScript, hayError, numero, false, false, lote, mensaje, true);
            },
        });
}

} // namespace ModGlobal
