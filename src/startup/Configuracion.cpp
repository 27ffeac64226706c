/*
 * Reads and writes settings rows through two shared helpers. The readers Cfg and CfgCV go through
 * leer, which selects VALOR and valoraux by key, and by group unless the group is "DATOS" or the
 * reader is CfgCV, as one retryable step. The writers GrabaDfg and GrabaCfgCV go through escribir,
 * which opens the key's row, adds, edits or deletes it, and sets each column in its own step. A
 * failing write step is logged and the next one still runs. Cfg needs the main connection open,
 * and it fills gTablaConfiguracion with the default name when that is blank.
 */
#include "Configuracion.h"
#include "ConexionesPrograma.h"
#include "data/DB_Dll.h"
#include "data/RegistroErrores.h"
#include "data/TratarError.h"
#include "platform/ado/Enums.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/ui/Dialogs.h"
#include <QDateTime>

QString gTablaConfiguracion;

namespace ModGlobal {
namespace {

// "DATOS" in any letter case is the general group: leer then drops the GRUPO condition, so the key
// is found in whatever group holds it.
bool esGrupoGeneral(const QString& grupo) { return grupo.compare(QLatin1String("DATOS"), Qt::CaseInsensitive) == 0; }

QString tablaEnUso()
{
    // Writers get the default name while gTablaConfiguracion is blank but do not store it; only
    // Cfg stores the default.
    return gTablaConfiguracion.trimmed().isEmpty() ? QStringLiteral("TA_CONFIGURACION") : gTablaConfiguracion;
}

// The reading both readers share. `conGrupo` is false for the statistics reader.
QString leer(DB_Dll& db, const QString& tabla, const QString& Clave, QString& ValorAux, const QString& Grupo,
             bool conGrupo, const QString& rutina)
{
    // Keys and groups are quoted as literals, so no key can change the statement.
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ")
                + db.SQLValue(Clave.trimmed());
    // For Cfg with group "VENTAS" the statement gains an AND GRUPO condition on that group, quoted
    // by SQLValue; CfgCV passes conGrupo false and never gets one.
    if (conGrupo && !esGrupoGeneral(Grupo))
        sql += QStringLiteral(" AND GRUPO =") + db.SQLValue(Grupo);
    const QString claveRecortada = Clave.trimmed();
    // For the two date keys the whole statement, literals included, is put in capitals, so the key
    // and any group are matched in capitals whatever case was passed.
    if (claveRecortada.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0
        || claveRecortada.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0)
        sql = sql.toUpper();

    QString resultado;
    ado::Recordset rs;
    const StepsOutcome salida = runSteps(ErrorMode::Dialog, ManejadorTratarError(rutina),
                                         {
                                             // One step, so that Retry opens and reads again.
                                             [&] {
                                                 db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
                                                 // No row gives one blank rather than "", so callers
                                                 // can tell a missing setting from a closed
                                                 // connection.
                                                 if (rs.EOF_()) {
                                                     resultado = QStringLiteral(" ");
                                                     ValorAux.clear();
                                                 } else {
                                                     resultado = gUtilidades().ValorATexto(rs.Fields("VALOR").Value());
                                                     ValorAux = gUtilidades().ValorATexto(rs.Fields("valoraux").Value());
                                                 }
                                             },
                                             [&] { db.CierraRecordset(rs); },
                                         });
    // When the error dialog's answer stops the steps, the recordset may still be open: it is
    // closed quietly, and anything already read is dropped for "".
    if (!salida.completed) {
        if (rs.State() != 0) {
            try {
                rs.Close();
            } catch (const std::exception&) {
            }
        }
        return QString();
    }
    // This test uses the untrimmed key, unlike the query. With no THEME row the result is " ",
    // which trims to empty and so becomes "1".
    if (Clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && resultado.trimmed().isEmpty())
        resultado = QStringLiteral("1");
    return resultado;
}

// A writer's failing step leaves a line in the error log and the writing goes on.
ErrorHandler registrarYSeguir(const QString& rutina, const QString& clave)
{
    // The handler first lets an overflow reach the operator, then logs the error. Answering Ignore
    // lets the remaining write steps run.
    return [rutina, clave](const RuntimeError& e) {
        AvisarValorDemasiadoLargo(e, QStringLiteral("la configuracion ") + clave.trimmed().toUpper());
        RegistroErrores::AgregarLinea(CarpetaRegistroGlobal() + RegistroErrores::kNombreRegistro,
                                      RegistroErrores::LineaRegistro(QDateTime::currentDateTime(), rutina,
                                                                     RegistroErrores::MensajeError(e), Answer::Ignore));
        return int(Answer::Ignore);
    };
}

void escribir(DB_Dll& db, const QString& tabla, const QString& Clave, const Variant& Valor, const QString& ValorAux,
              bool PoliticaNegocio, const QString& Grupo, bool Recortar, bool Borrar, bool recortarAux,
              bool buscarConGrupo, const QString& rutina)
{
    // The key is looked up trimmed and in capitals, the form in which it is stored, so a later
    // write finds the row an earlier one added.
    QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ")
                + db.SQLValue(Clave.trimmed().toUpper());
    // GrabaDfg always passes true, even for "DATOS". GrabaCfgCV passes false, so it takes the
    // key's row in any group and then overwrites its GRUPO.
    if (buscarConGrupo)
        sql += QStringLiteral(" AND GRUPO = ") + db.SQLValue(Grupo);
    ado::Recordset rs;
    bool borrado = false;
    bool nada = false;
    // The wrapper copies paso because the argument ends when noSiBorrado returns. It reads borrado
    // and nada by reference, so the flags set by the second step are seen when each field step
    // runs later.
    const auto noSiBorrado = [&](auto paso) {
        return [&, paso] {
            if (!borrado && !nada)
                paso();
        };
    };
    runSteps(ErrorMode::Dialog, registrarYSeguir(rutina, Clave),
             {
                 [&] { db.AbrirRecordset(sql, rs, &db.gCnn, 2, 3, -1, true); },
                 [&] {
                     // No row and Borrar: nothing to do. No row: AddNew. A row and Borrar: Delete.
                     // A row without Borrar: the field steps edit it in place.
                     if (rs.EOF_()) {
                         if (Borrar)
                             nada = true; // nothing to delete: the setting is absent already
                         else
                             rs.AddNew();
                     } else if (Borrar) {
                         rs.Delete();
                         borrado = true;
                     }
                 },
                 noSiBorrado([&] { rs.Fields("GRUPO").setValue(Grupo); }),
                 noSiBorrado([&] { rs.Fields("CLAVE").setValue(Clave.trimmed().toUpper()); }),
                 noSiBorrado([&] {
                     const QString texto = gUtilidades().ValorATexto(Valor);
                     rs.Fields("VALOR").setValue(Recortar ? texto.trimmed() : texto);
                 }),
                 noSiBorrado([&] { rs.Fields("PoliticaNegocio").setValue(Variant(PoliticaNegocio)); }),
                 noSiBorrado([&] {
                     // An empty ValorAux sets nothing, so an edited row keeps its auxiliary value
                     // and a new row gets the column's default.
                     if (!ValorAux.isEmpty())
                         rs.Fields("valoraux").setValue(recortarAux ? ValorAux.trimmed() : ValorAux);
                 }),
                 noSiBorrado([&] { rs.Update(); }),
                 [&] {
                     // This step runs even after a failure: a row still being edited, for instance
                     // because Update failed, is cancelled before the close.
                     if (rs.State() != 0 && rs.EditMode() != 0)
                         rs.CancelUpdate(); // a row that could not be saved is dropped, not left pending
                 },
                 [&] { db.CierraRecordset(rs); },
             });
}

} // namespace

bool AvisarValorDemasiadoLargo(const RuntimeError& error, const QString& que)
{
    // Any other error returns false without a message, leaving the report to the caller.
    if (error.Number() != ado::hresult::DataOverflow)
        return false;
    ui::MsgBox(QStringLiteral("No se guardo ") + que
                   + QStringLiteral(": el valor es mas largo de lo que admite la base de datos."),
               ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atencion"));
    return true;
}

QString Cfg(const QString& Clave)
{
    QString aux;
    return Cfg(Clave, aux);
}

QString Cfg(const QString& Clave, QString& ValorAux, const QString& Grupo)
{
    // With the main connection closed, Cfg returns "" before it touches the table name.
    if (!gDB().gOpenFlag)
        return QString();
    if (gTablaConfiguracion.trimmed().isEmpty())
        gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    return leer(gDB(), gTablaConfiguracion, Clave, ValorAux, Grupo, true, QStringLiteral("Cfg"));
}

QString CfgCV(const QString& Clave)
{
    QString aux;
    return CfgCV(Clave, aux);
}

QString CfgCV(const QString& Clave, QString& ValorAux)
{
    // CfgCV always reads TA_CONFIGURACION, ignores gTablaConfiguracion and the group, and does not
    // check whether the statistics connection is open.
    return leer(gDBEstadisticas(), QStringLiteral("TA_CONFIGURACION"), Clave, ValorAux, QString(), false,
                QStringLiteral("CfgCV"));
}

void GrabaDfg(const QString& Clave, const Variant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool Recortar, bool Borrar)
{
    // The row of this key in this group, also for "DATOS": a write never takes over
    // the row another group keeps under the same key.
    escribir(gDB(), tablaEnUso(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, Recortar, Borrar, Recortar, true,
             QStringLiteral("GrabaDfg"));
}

void GrabaCfgCV(const QString& Clave, const Variant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool Recortar)
{
    // The statistics writer never deletes, always trims a given ValorAux, and searches without the
    // group.
    escribir(gDBEstadisticas(), QStringLiteral("TA_CONFIGURACION"), Clave, Valor, ValorAux, PoliticaNegocio, Grupo,
             Recortar, false, true, false, QStringLiteral("GrabaCfgCV"));
}

} // namespace ModGlobal
