#pragma once
// The shared state behind a Connection handle (copies of a Connection and the
// recordsets opened on it all point here).
#include "AdoError.h"
#include "Backend.h"
#include "Enums.h"
#include "Error.h"
#include "LockWait.h"
#include "platform/runtime/RuntimeError.h"
#include <exception>
#include <memory>

namespace ado::detail {

struct ConnectionState {
    QString connectionString;
    QString provider;
    QString pendingDatabase; // DefaultDatabase set while closed
    long commandTimeout = 30;
    long connectionTimeout = 15;
    long cursorLocation = adUseServer;
    long isolationLevel = adXactReadCommitted;
    std::unique_ptr<Backend> backend;
    bool open = false;
    bool embedded = false;
    bool engine = false; // the engine's file is the database (Connection::onEngine)
    ado::Errors errors;
    bool lostLink = false;
    int failingOpens = 0;
    long requests = 0; // calls that reached the database (see Connection::requestsSent)

    // Fills Errors and throws the first one as the RuntimeError ADO raises.
    [[noreturn]] void fail(std::vector<Error> list)
    {
        errors.assign(std::move(list));
        const Error& e = errors.Item(0);
        throw RuntimeError(e.Number(), e.Description(), e.Source());
    }

    // Runs a call that reaches the database: Errors is cleared first; a closed
    // connection raises 3709, a lost link fails as the network does, and a
    // provider failure becomes Errors plus RuntimeError. A call that succeeds
    // leaves Errors empty: a call refused while this one waited for a lock (the
    // window's, while the wait was told) leaves nothing for this one's caller.
    template<class F>
    decltype(auto) call(F&& f)
    {
        errors.Clear();
        ++requests;
        if (!open || !backend)
            raise(adErrInvalidConnection, kConnectionSource);
        if (lostLink)
            fail({lostLinkError()});
        struct Command {
            Backend& backend;
            explicit Command(Backend& b) : backend(b) { backend.commandStarts(); }
            ~Command()
            {
                backend.commandEnds();
                endLockWait();
            }
        };
        struct Succeeded {
            ado::Errors& errors;
            const int unwinding = std::uncaught_exceptions();
            ~Succeeded()
            {
                if (std::uncaught_exceptions() == unwinding)
                    errors.Clear();
            }
        };
        try {
            Command command(*backend); // refused while this connection waits for a lock
            Succeeded succeeded{errors};
            return f(*backend);
        } catch (const ProviderFailure& p) {
            fail(p.errors);
        }
    }

    static Error lostLinkError()
    {
        return Error(hresult::Fail, 11, QStringLiteral("08S01"),
                     QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network documentation."),
                     QString::fromLatin1(kConnectionSource));
    }
};

} // namespace ado::detail
