#include "FilaConfigForm.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "data/TransaccionGuardada.h"

namespace ModGlobal {

namespace {

ClaveConfigForm cortada(const ClaveConfigForm& c)
{
    UtilidadesComunes u;
    return {u.CortarTexto(c.formulario, 100), u.CortarTexto(c.usuario, 50), u.CortarTexto(c.tipo, 50),
            u.CortarTexto(c.nombre, 50),      u.CortarTexto(c.propiedad, 50), u.CortarTexto(c.datafield, 50)};
}

} // namespace

QStringList ValoresConfigForm(DB_Dll& db, const ClaveConfigForm& clave)
{
    const ClaveConfigForm c = cortada(clave);
    const QString sql = QStringLiteral("SELECT * FROM TA_CONFIG_FORM  with(nolock)  WHERE FORMULARIO = ") + db.SQLValue(c.formulario)
                      + QStringLiteral(" AND USUARIO = ") + db.SQLValue(c.usuario) + QStringLiteral(" AND TIPOOBJETO = ")
                      + db.SQLValue(c.tipo) + QStringLiteral(" AND NOMBRE=") + db.SQLValue(c.nombre)
                      + QStringLiteral(" AND DATAFIELD=") + db.SQLValue(c.datafield) + QStringLiteral(" AND PROPIEDAD=")
                      + db.SQLValue(c.propiedad) + QStringLiteral(" order by id");
    QStringList valores;
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);
    if (rs.State() == 0)
        throw RuntimeError(3704, QStringLiteral("No se pudo leer el estado guardado"), QStringLiteral("LeerConfigForm"));
    UtilidadesComunes u;
    while (!rs.EOF_()) {
        valores << u.ValorATexto(rs.Fields("VALOR").Value());
        rs.MoveNext();
    }
    db.CierraRecordset(rs);
    return valores;
}

void ReemplazarConfigForm(DB_Dll& db, const QString& formulario, const QString& usuario, const QString& nombre,
                          const std::vector<FilaConfigForm>& filas)
{
    // The first error the connection holds, as the failure of the save.
    const auto fallar = [&db](const QString& sinError) {
        const std::optional<ado::Error> error = PrimerError(db);
        throw RuntimeError(error ? error->Number() : 0, error ? error->Description() : sinError,
                           QStringLiteral("GrabarConfigForm"));
    };
    const auto ejecutar = [&](const QString& sql) {
        db.EjecutaConsultaSQL(sql);
        if (PrimerError(db))
            fallar(QString());
    };
    UtilidadesComunes u;
    const QString f = db.SQLValue(u.CortarTexto(formulario, 100));
    const QString us = db.SQLValue(u.CortarTexto(usuario, 50));
    TransaccionGuardada transaccion(db);
    if (!transaccion.Iniciar())
        fallar(QStringLiteral("BEGIN"));
    QString borrar = QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ") + f + QStringLiteral(" AND USUARIO= ") + us;
    if (!nombre.isEmpty())
        borrar += QStringLiteral(" and Nombre = ") + db.SQLValue(u.CortarTexto(nombre, 50));
    ejecutar(borrar);
    for (const FilaConfigForm& fila : filas) {
        const ClaveConfigForm c = cortada({formulario, usuario, fila.tipo, fila.nombre, fila.propiedad, fila.datafield});
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES (")
                 + f + QLatin1Char(',') + us + QLatin1Char(',') + db.SQLValue(c.tipo) + QLatin1Char(',')
                 + db.SQLValue(c.nombre) + QLatin1Char(',') + db.SQLValue(c.propiedad) + QLatin1Char(',')
                 + db.SQLValue(c.datafield) + QLatin1Char(',') + db.SQLValue(fila.valor) + QLatin1Char(')'));
    }
    // A refused commit (rolled back) is a failure as any refused statement is.
    if (!transaccion.Confirmar())
        fallar(QStringLiteral("COMMIT"));
}

} // namespace ModGlobal
