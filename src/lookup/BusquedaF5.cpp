/*
 * Narrows a statement for F5 by finding its top-level clauses with BuscarClausulas and splicing a
 * LIKE condition in where its condition part ends. NarrowF5Lista and NarrowF5Arbol only build the
 * condition; both join it through UnirCondicion.
 */
#include "BusquedaF5.h"
#include "ClausulasSql.h"
#include "data/DB_Dll.h"

QString UnirCondicion(const QString& Sql, const QString& Condicion, const QString& Y, const QString& Donde)
{
    const ClausulasSql c = BuscarClausulas(Sql);
    const int fin = c.finCondicion(Sql);
    // A WHERE found at or after the end of the condition part does not count, and the condition is
    // then joined with Donde.
    const bool hayWhere = c.where >= 0 && c.where < fin;
    // A clause that follows needs a blank between it and the condition.
    const QString separador = fin < Sql.size() && !Condicion.endsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString();
    // The condition goes at fin, so a GROUP BY or ORDER BY after it is kept unchanged.
    return Sql.left(fin) + (hayWhere ? Y : Donde) + Condicion + separador + Sql.mid(fin);
}

NarrowedF5 NarrowF5Lista(const QString& Sql, const QString& Campo, const QString& Texto, bool UsaLike)
{
    const ClausulasSql c = BuscarClausulas(Sql);
    const QString base = Sql.left(c.finCondicion(Sql));
    QString prefijo;
    if (base.contains(QStringLiteral("stk_ma_articulos."), Qt::CaseInsensitive))
        prefijo = QStringLiteral("stk_ma_articulos.");
    // Checked last, so when both names appear the view's qualifier wins.
    if (base.contains(QStringLiteral("v_ma_articulos."), Qt::CaseInsensitive))
        prefijo = QStringLiteral("v_ma_articulos.");

    NarrowedF5 r;
    QString patron = DB_Dll::SQLLike(Texto);
    QString condicion;
    if (UsaLike) {
        r.TextoCaja = Texto;
        // Blanks become "%" only after escaping, so a typed "%" stays literal while "a b" becomes
        // "%a%b%".
        condicion = prefijo + Campo + QStringLiteral(" like '%") + patron.replace(QLatin1Char(' '), QLatin1Char('%'))
                    + QStringLiteral("%' ");
    } else {
        // Only "*" is changed in the box text; the pattern's own "*" becomes "%" in the next line.
        r.TextoCaja = QString(Texto).replace(QLatin1Char('*'), QLatin1Char('%'));
        condicion = prefijo + Campo + QStringLiteral(" like '") + patron.replace(QLatin1Char('*'), QLatin1Char('%'))
                    + QStringLiteral("%' ");
    }
    r.Sql = UnirCondicion(Sql, condicion);
    return r;
}

QString NarrowF5Arbol(const QString& Sql, const QString& Texto)
{
    return UnirCondicion(Sql, QStringLiteral("Descripcion like '%") + DB_Dll::SQLLike(Texto) + QStringLiteral("%' "));
}
