/*
 * Reads and builds piece keys. leer splits a trimmed key into its first character and a parsed
 * whole number. armar joins a side letter to a row identity. obtieneClaveRomaneo finds the
 * slaughter-list row of a lot, sheet and animal and passes that row's ID to armar.
 */
#include "ClaveRomaneo.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/RuntimeError.h"
#include "data/DB_Dll.h"
#include "platform/runtime/Money.h"
#include "platform/suite/UtilidadesComunes.h"

ClaveRomaneo ClaveRomaneo::leer(const QString& clave, const QString& origen)
{
    const QString texto = clave.trimmed();
    ClaveRomaneo c;
    c.lado = texto.left(1);
    // The side is set before the check, but a failed read throws, so the half-filled key is never
    // returned: "D" alone fails the size test, while " D123 " gives lado "D" and id 123.
    if (texto.size() < 2 || !parseWholeNumber(texto.mid(1), &c.id))
        throw RuntimeError(ErrorEstandar::TiposNoCoinciden, origen)
            .ConDetalle(QStringLiteral("la pieza '%1' no es una clave valida").arg(texto));
    return c;
}

QString ClaveRomaneo::armar(const QString& lado, const QString& idRomaneo)
{
    return (lado + idRomaneo.trimmed()).trimmed();
}

QString obtieneClaveRomaneo(DB_Dll& db, double idtropa, double IdPLanilla, double secuencia, const QString& lado)
{
    auto plano = [](double valor) { return Money::fromDouble(valor).toPlainString(); };
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("select * from v_mv_tropa_romaneo where idtropa = ") + plano(idtropa)
                          + QStringLiteral(" and idplanilla = ") + plano(IdPLanilla) + QStringLiteral(" and secuencia = ")
                          + plano(secuencia) + QStringLiteral(" "),
                      rs);
    // No matching row gives an empty key, not the bare side letter.
    if (rs.EOF_())
        return QString();
    // The ID becomes text and armar trims it, so lado "I" with an ID shown as " 45 " gives "I45".
    return ClaveRomaneo::armar(lado, gUtilidades().ValorATexto(rs.Fields(QStringLiteral("ID")).Value()));
}
