// Batches sent to the server as written (SQL Server, Oracle, other drivers).
#include "OdbcBackend.h"
#include "platform/ado/Enums.h"

namespace ado::odbc {

detail::ExecResult OdbcBackend::runServer(const QString& sql)
{
    const bool sqlServer = m_dialect == Dialect::SqlServer;
    QString identityColumn;
    if (sqlServer && m_identity.known && asksScopeIdentity(sql, &identityColumn))
        return {identityAnswer(m_identity, identityColumn), -1};
    const bool inserts = sqlServer && insertsRows(sql);
    if (inserts)
        m_identity = IdentityMemo(); // unknown until this batch answers
    detail::ExecResult result;
    try {
        Statement st(m_link, queryTimeout());
        st.execute(inserts ? withIdentityQuestion(sql) : sql);
        bool cut = false;
        do {
            const int columns = st.columnCount();
            if (columns == 0) {
                const long count = st.rowCount();
                if (count >= 0)
                    result.recordsAffected = std::max<long>(result.recordsAffected, 0) + count;
            } else if (inserts && columns == 1 && st.describe(1).name == QLatin1String(kIdentityColumn)) {
                m_identity.known = true;
                m_identity.value = st.fetch() ? readServerValue(st, 1, adNumeric) : Variant::null();
            } else if (!result.rows) {
                result.rows = readServerRows(st, [this] { return m_limits.readStops(); }, &cut);
            }
            // Rows the program stopped reading are not fetched to move past them:
            // the server is told to drop the rest of the batch's answer.
            if (cut) {
                SQLCancel(st.handle());
                break;
            }
        } while (st.moreResults());
    } catch (const OdbcFailure& f) {
        // A failing batch may have begun or ended a transaction before it stopped.
        if (sqlServer && !anyLinkFailure(f.records) && sql.contains(QStringLiteral("TRAN"), Qt::CaseInsensitive)) {
            try {
                resyncTranCount();
            } catch (const OdbcFailure&) {
            }
        }
        fail(f);
    }
    try {
        if (result.rows) {
            // A driver that does not say which table a column comes from (FreeTDS):
            // a query on one table writes its changes there.
            bool told = false;
            for (const detail::ColumnInfo& c : result.rows->columns)
                told = told || !c.baseTable.isEmpty();
            const QString table = told ? QString() : singleTableOf(sql);
            if (!table.isEmpty()) {
                for (detail::ColumnInfo& c : result.rows->columns) {
                    if (c.name.isEmpty())
                        continue;
                    c.baseTable = table;
                    c.baseColumn = c.name;
                }
            }
            learnKeys(*result.rows);
        }
        if (sqlServer && sql.contains(QStringLiteral("TRAN"), Qt::CaseInsensitive))
            resyncTranCount();
    } catch (const OdbcFailure& f) {
        fail(f);
    }
    return result;
}

void OdbcBackend::resyncTranCount()
{
    m_tranCount = long(scalar(QStringLiteral("SELECT @@TRANCOUNT")));
}

} // namespace ado::odbc
