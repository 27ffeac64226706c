#include "TablaPlanilla.h"
#include "data/DB_Dll.h"
#include "platform/ado/Enums.h"

TablaPlanilla ElegirTablaPlanilla(DB_Dll& db, const QString& parametro)
{
    const QString buscada = parametro.trimmed().isEmpty() ? QStringLiteral("V_MV_TROPA_CUARTEODESP") : parametro.trimmed();
    TablaPlanilla r;
    try {
        ado::Recordset tablas = db.gCnn.OpenSchema(ado::adSchemaTables);
        for (; !tablas.EOF_(); tablas.MoveNext()) {
            const QString nombre = tablas.Fields("TABLE_NAME").Value().toString();
            if (nombre.compare(buscada, Qt::CaseInsensitive) == 0) {
                r.tabla = nombre;
                break;
            }
        }
        if (r.tabla.isEmpty())
            return r;
        QStringList claves;
        ado::Recordset pk = db.gCnn.OpenSchema(ado::adSchemaPrimaryKeys, {Variant(), Variant(), Variant(r.tabla)});
        for (; !pk.EOF_(); pk.MoveNext())
            if (pk.Fields("TABLE_NAME").Value().toString().compare(r.tabla, Qt::CaseInsensitive) == 0)
                claves << pk.Fields("COLUMN_NAME").Value().toString();
        r.clave = claves.size() == 1 ? claves.first() : QStringLiteral("ID");
    } catch (const std::exception&) {
        r.tabla.clear();
    }
    return r;
}
