/*
 * Builds the nodes of a tree lookup from a recordset, and resolves what choosing or ticking a node
 * returns. Armar reads rows in order and keeps a lowercase code-to-index hash, so each row finds
 * its parent as the longest code already seen that begins its own. A row therefore hangs under its
 * parent only when the parent's row came first, as the ORDER BY of SentenciaFamilias gives. A
 * failing row goes to the handler, which retries, skips or stops. ValorElegido and ValorMarcado
 * map the returned field to a table and look the trimmed code up through buscar.
 */
#include "ArbolConsulta.h"
#include "data/DB_Dll.h"
#include <QHash>

ArbolConsulta::ArbolConsulta(DB_Dll& db) : m_db(db) {}

QString ArbolConsulta::SentenciaFamilias()
{
    return QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS Where IdFamilia<>'' ORDER BY IdFamilia");
}

bool ArbolConsulta::EsDeFamilias(const QString& Sql)
{
    return Sql.contains(QStringLiteral("v_ta_familias"), Qt::CaseInsensitive);
}

std::vector<NodoArbol> ArbolConsulta::Armar(const QString& Sql, bool familias, const ErrorHandler& manejador)
{
    // The root is index 0 under the hash key "a", which is the last prefix the parent search
    // tries, so every row falls back to the root. It also makes an empty code collide with the
    // root and count as a repeated code.
    std::vector<NodoArbol> nodos{{QStringLiteral("A"), QStringLiteral("Consulta..."), -1}};
    QHash<QString, int> porClave{{QStringLiteral("a"), 0}};
    ado::Recordset rs;
    m_db.AbrirRecordset(Sql, rs, &m_db.gCnn, 0, 1, -1, true);
    // State 0 means the statement did not open; only the root is returned.
    if (rs.State() == 0)
        return nodos;
    const UtilidadesComunes& u = gUtilidades();
    for (; !rs.EOF_(); rs.MoveNext()) {
        // The inner loop lets Retry read the same row again; each break moves on to the next row.
        for (;;) {
            try {
                if (rs.Fields().Count() < 2)
                    throw RuntimeError(ErrorEstandar::SubindiceFueraDeIntervalo, QStringLiteral("ArbolConsulta"));
                const Variant codigo = rs.Fields(0).Value();
                if (codigo.isNull())
                    throw RuntimeError(ErrorEstandar::UsoNoValidoDeNull, QStringLiteral("ArbolConsulta"));
                const QString texto = codigo.toString();
                const QString clave = QStringLiteral("A") + texto;
                // Only the compare form is trimmed for families; the key keeps the code as read.
                // For example, family " 01" compares as "a01" but is keyed "A 01".
                const QString buscada = (QStringLiteral("a") + (familias ? texto.trimmed() : texto)).toLower();
                if (porClave.contains(buscada) || porClave.contains(clave.toLower()))
                    throw RuntimeError(ErrorEstandar::ClaveNoUnica, QStringLiteral("ArbolConsulta"));
                // The longest code already in the tree that begins this one.
                int padre = 0;
                // Example: with "01" already in the tree, code "0102" tries "a010" and then "a01",
                // which is found, so it hangs under "01". The search stops at n = 1, which is the
                // root's "a".
                for (qsizetype n = buscada.size() - 1; n >= 1; --n) {
                    const auto it = porClave.constFind(buscada.left(n));
                    if (it != porClave.constEnd()) {
                        padre = *it;
                        break;
                    }
                }
                nodos.push_back({clave, texto + QStringLiteral(" - ") + u.ValorATexto(rs.Fields(1).Value()), padre});
                porClave.insert(buscada, int(nodos.size() - 1));
                break;
            } catch (const RuntimeError& e) {
                // With no handler the row is skipped as if Ignore was answered.
                const int respuesta = manejador ? manejador(e) : Answer::Ignore;
                if (respuesta == Answer::Retry)
                    continue;
                if (respuesta == Answer::Ignore)
                    break;
                // Any answer other than Retry or Ignore closes the recordset and keeps the nodes
                // built so far.
                m_db.CierraRecordset(rs);
                return nodos;
            }
        }
    }
    m_db.CierraRecordset(rs);
    return nodos;
}

std::optional<QString> ArbolConsulta::buscar(const QString& tabla, const QString& campo, const QString& codigo,
                                             const QString& CampoDevuelto)
{
    ado::Recordset rs;
    // On a miss the method returns at once; the returned field is read only from a row that was
    // found.
    if (!m_db.ExisteEnTabla(tabla, codigo.trimmed(), campo, &rs, Variant(8), QString(), true))
        return std::nullopt;
    const QString valor = gUtilidades().ValorATexto(rs.Fields(CampoDevuelto.trimmed()).Value());
    m_db.CierraRecordset(rs);
    return valor;
}

std::optional<QString> ArbolConsulta::ValorElegido(const QString& CampoDevuelto, const QString& codigo)
{
    const QString campo = CampoDevuelto.trimmed().toUpper();
    if (campo == QLatin1String("IDFAMILIA"))
        return buscar(QStringLiteral("@admin_V_TA_FAMILIAS"), QStringLiteral("IDFAMILIA"), codigo, CampoDevuelto).value_or(QString());
    if (campo == QLatin1String("IDPOSICION"))
        return buscar(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), codigo, CampoDevuelto).value_or(QString());
    if (campo == QLatin1String("CODIGO")) {
        // Cost centres are tried first; accounts are read only when the code is not one.
        if (auto v = buscar(QStringLiteral("TA_CCOSTO"), QStringLiteral("CODIGO"), codigo, CampoDevuelto))
            return v;
        return buscar(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO"), codigo, CampoDevuelto).value_or(QString());
    }
    return std::nullopt;
}

std::optional<QString> ArbolConsulta::ValorMarcado(const QString& CampoDevuelto, const QString& codigo)
{
    const QString campo = CampoDevuelto.trimmed().toUpper();
    // Families and account codes add the trimmed code itself, without a lookup; positions add the
    // looked-up value, and nothing when it is not found.
    if (campo == QLatin1String("IDFAMILIA") || campo == QLatin1String("CODIGO"))
        return codigo.trimmed();
    if (campo == QLatin1String("IDPOSICION"))
        return buscar(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), codigo, CampoDevuelto);
    return std::nullopt;
}
