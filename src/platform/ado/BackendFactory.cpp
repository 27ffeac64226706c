#include "Backend.h"
#include "Enums.h"
#include "sqlite/SqliteBackend.h"

namespace ado::detail {

std::unique_ptr<Backend> makeBackend(const ConnectionOptions& options)
{
    if (options.kind != ConnectionOptions::Kind::Odbc)
        return std::make_unique<sqlite::SqliteBackend>();
    const QString target = options.server.isEmpty() ? options.database : options.server;
    if (target.trimmed().isEmpty())
        throw ProviderFailure(Error(hresult::Fail, 0, QStringLiteral("08001"),
                                    QStringLiteral("The connection string names no server and no database."),
                                    QStringLiteral("ADODB.Connection")));
    throw ProviderFailure(Error(hresult::Fail, 0, QStringLiteral("08001"),
                                QStringLiteral("Cannot connect to server \"%1\": connections to database servers (ODBC) are not available in this build; use server \"(local)\" for the embedded database.")
                                    .arg(target),
                                QStringLiteral("ODBC")));
}

} // namespace ado::detail
