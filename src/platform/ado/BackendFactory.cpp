#include "AdoError.h"
#include "Backend.h"
#include "Enums.h"
#include "odbc/OdbcBackend.h"
#include "odbc/OdbcConnectionString.h"
#include "sqlite/SqliteBackend.h"

namespace ado::detail {

std::unique_ptr<Backend> makeBackend(const ConnectionOptions& options)
{
    switch (options.kind) {
    case ConnectionOptions::Kind::LocalFile:
        return std::make_unique<sqlite::SqliteBackend>();
    case ConnectionOptions::Kind::EmbeddedServer:
        // STATION_ODBC_SQLITE=1: the same database files through the SQLite ODBC driver.
        if (odbc::standInRequested())
            return std::make_unique<odbc::OdbcBackend>();
        return std::make_unique<sqlite::SqliteBackend>();
    case ConnectionOptions::Kind::Odbc:
        break;
    }
    if (options.server.trimmed().isEmpty() && options.database.trimmed().isEmpty() && !odbc::namesDriverOrDsn(options.text))
        throw ProviderFailure(Error(hresult::Fail, 0, QStringLiteral("08001"),
                                    QStringLiteral("The connection string names no server and no database."),
                                    QString::fromLatin1(kConnectionSource)));
    return std::make_unique<odbc::OdbcBackend>();
}

} // namespace ado::detail
