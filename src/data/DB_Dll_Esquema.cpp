// Tables and columns of the database: existence tests and adding a column.
#include "DB_Dll.h"
#include "RegistroErrores.h"
#include "platform/ado/Enums.h"

namespace {

// Walks a schema list for a row whose column `nombreColumna` equals `buscado`
// (trimmed, any letter case).
bool HayFilaConNombre(ado::Recordset& lista, const QString& nombreColumna, const QString& buscado)
{
    // Both sides are trimmed and compared in any letter case, so a stored "TA_USUARIOS " matches
    // "ta_usuarios".
    const QString objetivo = buscado.trimmed();
    // Moves the caller's recordset: on a match it stays on that row, otherwise it ends at EOF; an
    // empty list gives false.
    for (; !lista.EOF_(); lista.MoveNext()) {
        if (lista.Fields(nombreColumna).Value().toString().trimmed().compare(objetivo, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const Variant& ValorDefault)
{
    QString sentencia;
    const std::vector<Step> pasos = {
        [&] {
            // Tabla, Campo and Tipo are joined as given under the fixed dbo schema, e.g. "ALTER
            // TABLE dbo.T ADD C int Not Null ".
            sentencia = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QLatin1Char(' ') + Tipo
                        + (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
            // An empty ValorDefault adds no constraint; otherwise it is named from the trimmed
            // names, e.g. DF_T_C, with the value's text inside DEFAULT ( ).
            if (!ValorDefault.isEmpty())
                sentencia += QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QLatin1Char('_') + Campo.trimmed()
                             + QStringLiteral(" DEFAULT (") + ValorDefault.toString() + QLatin1Char(')');
        },
        [&] { EjecutaConsultaSQL(sentencia); },
    };
    // The statement is built in the first step and run in the second; errors go to the
    // connection's handler as "errAddField".
    runSteps(ErrorMode::Dialog, gDB().ManejadorTratamientoErrores(QStringLiteral("errAddField")), pasos);
}

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    // Stays false unless the walk over the table list finds the name.
    bool existe = false;
    ado::Recordset lista;
    const std::vector<Step> pasos = {
        [&] { lista = gCnn.OpenSchema(ado::adSchemaTables); },
        [&] { existe = HayFilaConNombre(lista, QStringLiteral("TABLE_NAME"), Tabla); },
    };
    runSteps(ErrorMode::Dialog, gDB().ManejadorTratamientoErrores(QStringLiteral("VerificaCampos")), pasos);
    return existe;
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    // On an Oracle provider every column counts as present, so VerCampoDB never adds one there.
    if (gDB().gProveedor.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive))
        return true;
    bool existe = false;
    ado::Recordset lista;
    const std::vector<Step> pasos = {
        [&] { lista = gCnn.OpenSchema(ado::adSchemaColumns, {Variant(gDBName), Variant(), Variant(Tabla), Variant()}); },
        [&] { existe = HayFilaConNombre(lista, QStringLiteral("COLUMN_NAME"), Campo); },
    };
    runSteps(ErrorMode::Dialog, gDB().ManejadorTratamientoErrores(QStringLiteral("VerificaCampos")), pasos);
    return existe;
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo, bool PermiteNulos,
                        const Variant& ValorDefault)
{
    // The column is looked up only when the table exists, and added only when it is missing and
    // Agregar is set.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    // Answers true whether or not a column was found or added.
    return true;
}
