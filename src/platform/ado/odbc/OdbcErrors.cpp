#include "OdbcErrors.h"
#include "platform/ado/Enums.h"
#include "platform/ado/sqlite/ErrorMap.h"
#include <algorithm>
#include <functional>

namespace ado::odbc {

namespace {

long numberFromState(const QString& state, When when)
{
    if (state.startsWith(u"23"))
        return hresult::IntegrityViolation;
    if (state == u"22001")
        return hresult::DataOverflow;
    if (state.startsWith(u"22"))
        return hresult::CantConvertValue;
    if (state == u"42S02")
        return hresult::NoSuchTable;
    if (state.startsWith(u"42") || state == u"37000")
        return hresult::ErrorsInCommand;
    if (state == u"HYT00")
        return hresult::Timeout;
    // A failure while connecting, or of the driver manager (IM...), is the
    // connection's; one while working that is not the link's (told above) ends
    // the statement alone.
    return when == When::Opening || state.startsWith(u"IM") ? hresult::Fail : hresult::ErrorsInCommand;
}

Error generalError(const DiagRecord& r, When when, const QString& source)
{
    if (isLinkFailure(r.state))
        return Error(hresult::Fail, when == When::Opening ? 17 : 11, r.state, r.message, source);
    // The server's own number says more than the state (8152 and 2627 share theirs
    // with others), where it numbers it otherwise than a plain statement error.
    long number = r.native > 0 ? sqlite::serverError(r.native, QString()).Number() : hresult::Fail;
    if (number == hresult::Fail || number == hresult::ErrorsInCommand)
        number = numberFromState(r.state, when);
    return Error(number, r.native, r.state, r.message, source);
}

// Link failures first, the rest in the driver's order.
std::vector<Error> ordered(const std::vector<DiagRecord>& records, const std::function<Error(const DiagRecord&)>& map)
{
    std::vector<DiagRecord> sorted = records;
    std::stable_partition(sorted.begin(), sorted.end(), [](const DiagRecord& r) { return isLinkFailure(r.state); });
    std::vector<Error> out;
    for (const DiagRecord& r : sorted)
        out.push_back(map(r));
    return out;
}

} // namespace

bool isLinkFailure(const QString& sqlState) { return sqlState.startsWith(u"08") || sqlState == u"HYT01"; }

bool anyLinkFailure(const std::vector<DiagRecord>& records)
{
    return std::any_of(records.begin(), records.end(), [](const DiagRecord& r) { return isLinkFailure(r.state); });
}

std::vector<Error> toErrors(const std::vector<DiagRecord>& records, When when, const QString& source)
{
    return ordered(records, [&](const DiagRecord& r) { return generalError(r, when, source); });
}

std::vector<Error> standInErrors(const std::vector<DiagRecord>& records, sqlite::Verb verb, const QString& database,
                                 When when, const QString& source)
{
    static const QString driverTag = QStringLiteral("[SQLite]");
    return ordered(records, [&](const DiagRecord& r) {
        if (!r.message.startsWith(driverTag) || isLinkFailure(r.state))
            return generalError(r, when, source);
        // "[SQLite]UNIQUE constraint failed: P.C (2067)": the engine's message and code.
        QString message = r.message.mid(driverTag.size());
        const QString code = QStringLiteral(" (%1)").arg(r.native);
        if (message.endsWith(code))
            message.chop(code.size());
        return sqlite::mapEngineError(int(r.native), message.trimmed(), verb, database);
    });
}

} // namespace ado::odbc
