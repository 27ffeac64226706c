/*
 * Turns what the embedded SQLite engine reports into errors shaped like the database server's,
 * with a native number, an SQLSTATE, a result class and a message in the server's words.
 * serverError is the hub: it gives each native number its class and state, and the other builders
 * compose a number and message and pass them through it. They build an Error directly only where
 * the class must not follow from the number. mapEngineError tries its rules in a fixed order: a
 * '[number] message' raised by functions or triggers, then result codes, then the engine's message
 * text, then a generic statement error. The first rule that matches decides.
 */
#include "ErrorMap.h"
#include "CommandLimits.h"
#include "platform/ado/Enums.h"
#include <QRegularExpression>
#include <sqlite3.h>

namespace ado::sqlite {

namespace {

QString verbWord(Verb v)
{
    switch (v) {
    case Verb::Insert: return QStringLiteral("INSERT");
    case Verb::Update: return QStringLiteral("UPDATE");
    case Verb::Delete: return QStringLiteral("DELETE");
    default: return QStringLiteral("statement");
    }
}

// "T.a, T.b" -> table "T", columns "a, b".
void splitColumns(const QString& list, QString* table, QString* columns)
{
    // The table takes the qualifier of the last item that has one and is left untouched when none
    // has one. An item starting with a dot is kept whole.
    QStringList cols;
    for (const QString& item : list.split(u',')) {
        const QString c = item.trimmed();
        const qsizetype dot = c.indexOf(u'.');
        if (dot > 0) {
            *table = c.left(dot);
            cols << c.mid(dot + 1);
        } else {
            cols << c;
        }
    }
    *columns = cols.join(QStringLiteral(", "));
}

QString after(const QString& message, const QString& prefix)
{
    // An empty result means no match, so a message made only of the prefix and blanks also counts
    // as no match.
    return message.startsWith(prefix) ? message.mid(prefix.size()).trimmed() : QString();
}

} // namespace

// The source every error of the engine names, which the operator reads in the
// title of an error box: the program's own name for its engine.
QString engineSource() { return QStringLiteral("Motor SQL integrado"); }

Error serverError(long native, const QString& message)
{
    // Every error of a statement that the server's client does not number
    // otherwise is a statement error (DB_E_ERRORSINCOMMAND): only a failed link
    // (the network's numbers, never made here) and a database that cannot be
    // opened carry the general failure, which callers take for a lost link.
    long number = hresult::ErrorsInCommand;
    // A number the switch does not list, such as 50000 from triggers or 823 and 824 from file
    // errors, keeps this statement-error class and state 42000.
    QString state = QStringLiteral("42000");
    switch (native) {
    // These keep state 42000 but take the general failure class, which callers read as a lost
    // link; databaseOpenError reaches it through 4060.
    case 4060: case 911:
        number = hresult::Fail; break;
    case 2627: case 2601: case 547: case 515:
        number = hresult::IntegrityViolation; state = QStringLiteral("23000"); break;
    case 8152:
        number = hresult::DataOverflow; state = QStringLiteral("22001"); break;
    case 208:
        number = hresult::NoSuchTable; state = QStringLiteral("42S02"); break;
    case 207:
        number = hresult::ErrorsInCommand; state = QStringLiteral("42S22"); break;
    case 102: case 105: case 113: case 137: case 155: case 195: case 201: case 209: case 243: case 281:
    case 2705: case 2714: case 3701: case 2812: case 4104:
        number = hresult::ErrorsInCommand; state = QStringLiteral("42000"); break;
    case 245: case 8114: case 206:
        number = hresult::CantConvertValue; state = QStringLiteral("22018"); break;
    case 241: case 242:
        number = hresult::CantConvertValue; state = QStringLiteral("22007"); break;
    // Both a database locked at opening and a busy engine come through here, so both read as a
    // timeout.
    case 1222:
        number = hresult::Timeout; state = QStringLiteral("HYT00"); break;
    case 3902: case 3903:
        number = hresult::ErrorsInCommand; state = QStringLiteral("25000"); break;
    case 536: case 537:
        number = hresult::ErrorsInCommand; state = QStringLiteral("22001"); break;
    // 8115 is what dateColumnValue returns for a number past datetime's range.
    case 8115: case 248: case 535:
        number = hresult::DataOverflow; state = QStringLiteral("22003"); break;
    case 517:
        number = hresult::DataOverflow; state = QStringLiteral("22008"); break;
    case 3930:
        number = hresult::ErrorsInCommand; state = QStringLiteral("25000"); break;
    default:
        break;
    }
    return Error(number, native, state, message, engineSource());
}

Error databaseOpenError(const QString& database, const QString& reason, bool localFile, const QString& jetState)
{
    // A local file keeps the caller's state and no native number, and does not go through
    // serverError.
    if (localFile)
        return Error(hresult::Fail, 0, jetState, reason, engineSource());
    // Any other database goes through 4060, which serverError classes as the general failure.
    return serverError(4060, QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed. (%2)")
                                 .arg(database, reason));
}

Error databaseLockedError(const QString& database, int waitedSeconds)
{
    return serverError(1222, QStringLiteral("Cannot open database \"%1\": it is locked by another program (waited %2 s).")
                                 .arg(database).arg(waitedSeconds));
}

Error databaseMovedError(const QString& file)
{
    // This is built directly because serverError would give native 11 the statement-error class,
    // while the general failure class is what callers take for a lost link.
    return Error(hresult::Fail, 11, QStringLiteral("08S01"),
                 QStringLiteral("Connection lost: the database file %1 was deleted, moved or replaced while it was open. "
                                "The change was not saved.").arg(file),
                 engineSource());
}

Error databaseUncheckedError(const QString& file)
{
    return Error(hresult::Fail, 11, QStringLiteral("08S01"),
                 QStringLiteral("Connection lost: the database file %1 changed while it was open, and whether another "
                                "program wrote it could not be told. The change was not saved; the journal stays beside "
                                "the file.").arg(file),
                 engineSource());
}

Error transactionLostError(const QString& cause)
{
    // serverError gives 3930 state 25000, and the cause is whatever text the caller passes.
    return serverError(3930, QStringLiteral("The current transaction cannot be committed: it was rolled back when one of "
                                            "its statements failed (%1), and nothing of it was written. Roll back the "
                                            "transaction.").arg(cause));
}

Error mapEngineError(int code, const QString& message, Verb verb, const QString& database)
{
    // Functions and triggers report "[number] message".
    static const QRegularExpression numbered(QStringLiteral("^\\[(\\d+)\\]\\s*(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // Functions and triggers can raise any server number this way, and this rule wins over every
    // rule based on codes. DotMatchesEverythingOption keeps a multi-line text whole, and a number
    // too long for a long reads as 0.
    if (const auto m = numbered.match(message); m.hasMatch())
        return serverError(m.captured(1).toLong(), m.captured(2));

    const QString v = verbWord(verb);
    // TOOBIG is compared as a whole code, while the busy and locked tests compare the low byte,
    // the primary code, so they also catch every extended busy or locked code.
    if (code == SQLITE_TOOBIG)
        return serverError(7119, QStringLiteral("Attempting to grow LOB beyond maximum allowed size of %1 bytes.")
                                     .arg(CommandLimits::kMaxValueBytes));
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        return serverError(1222, QStringLiteral("Lock request time out period exceeded: the database \"%1\" is in use by another program.").arg(database));
    QString table, columns;
    // The switch compares exact extended codes, so each kind of constraint gets its own number
    // before the general constraint test further down takes the rest.
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID: {
        // The three codes share one prefix: 'UNIQUE constraint failed: T.a, T.b' gives table T and
        // columns 'a, b'. Only the UNIQUE code is called a unique key, and the other two are
        // called primary keys.
        splitColumns(after(message, QStringLiteral("UNIQUE constraint failed:")), &table, &columns);
        const bool pk = code != SQLITE_CONSTRAINT_UNIQUE;
        return serverError(2627, QStringLiteral("Violation of %1 constraint on %2 (%3). Cannot insert duplicate key in object 'dbo.%2'.")
                                     .arg(pk ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE KEY"), table, columns));
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
        splitColumns(after(message, QStringLiteral("NOT NULL constraint failed:")), &table, &columns);
        return serverError(515, QStringLiteral("Cannot insert the value NULL into column '%1', table '%2.dbo.%3'; column does not allow nulls. %4 fails.")
                                    .arg(columns, database, table, v));
    }
    case SQLITE_CONSTRAINT_CHECK: {
        const QString name = after(message, QStringLiteral("CHECK constraint failed:"));
        // A CHECK constraint whose name starts with 'len_', in any case, is reported as the
        // server's truncation error 8152 rather than as a conflict.
        if (name.startsWith(QStringLiteral("len_"), Qt::CaseInsensitive))
            return serverError(8152, QStringLiteral("String or binary data would be truncated."));
        return serverError(547, QStringLiteral("The %1 statement conflicted with the CHECK constraint \"%2\". The conflict occurred in database \"%3\".")
                                    .arg(v, name, database));
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // A delete conflicts with the rows that refer to it, so it gets the reference wording,
        // while other verbs name the foreign key.
        if (verb == Verb::Delete)
            return serverError(547, QStringLiteral("The DELETE statement conflicted with the REFERENCE constraint. The conflict occurred in database \"%1\".").arg(database));
        return serverError(547, QStringLiteral("The %1 statement conflicted with the FOREIGN KEY constraint. The conflict occurred in database \"%2\".").arg(v, database));
    case SQLITE_CONSTRAINT_TRIGGER:
        // The engine's text passes through unchanged under number 50000.
        return serverError(50000, message);
    case SQLITE_READONLY: case SQLITE_READONLY_DBMOVED: case SQLITE_READONLY_DIRECTORY:
        return serverError(3906, QStringLiteral("Failed to update database \"%1\" because the database is read-only.").arg(database));
    case SQLITE_FULL:
        return serverError(1105, QStringLiteral("Could not allocate space in database \"%1\": the disk is full.").arg(database));
    default:
        break;
    }
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) // every kind of damage
        // The connection takes no more writes from here on (Authorizer.h).
        return serverError(824, QStringLiteral("The database \"%1\" is damaged: %2. Nothing more is written to it "
                                               "until it has been repaired.").arg(database, message));
    // Constraint failures that the switch did not match end here, with the engine's text appended.
    if (code == SQLITE_CONSTRAINT || (code & 0xff) == SQLITE_CONSTRAINT)
        return serverError(547, QStringLiteral("The %1 statement conflicted with a constraint: %2").arg(v, message));
    // Every extended I/O error maps to 823 with the engine's text.
    if ((code & 0xff) == SQLITE_IOERR)
        return serverError(823, QStringLiteral("The database \"%1\" could not be read or written: %2").arg(database, message));
    // The text rules run only after all the code rules, so they see only messages whose codes
    // matched none of those.
    if (QString t = after(message, QStringLiteral("no such table:")); !t.isEmpty()) {
        // 'no such table: main.T' is reported as 'T', and any other schema prefix stays.
        if (t.startsWith(QStringLiteral("main.")))
            t = t.mid(5);
        return serverError(208, QStringLiteral("Invalid object name '%1'.").arg(t));
    }
    if (QString c = after(message, QStringLiteral("no such column:")); !c.isEmpty()) {
        // A dotted name such as 'a.b' becomes the multi-part identifier error 4104, and a plain
        // name becomes invalid column 207.
        if (c.contains(u'.'))
            return serverError(4104, QStringLiteral("The multi-part identifier \"%1\" could not be bound.").arg(c));
        return serverError(207, QStringLiteral("Invalid column name '%1'.").arg(c));
    }
    static const QRegularExpression noColumn(QStringLiteral("^table (\\S+) has no column named (\\S+)$"));
    if (const auto m = noColumn.match(message); m.hasMatch())
        return serverError(207, QStringLiteral("Invalid column name '%1'.").arg(m.captured(2)));
    if (QString c = after(message, QStringLiteral("ambiguous column name:")); !c.isEmpty())
        return serverError(209, QStringLiteral("Ambiguous column name '%1'.").arg(c));
    if (QString f = after(message, QStringLiteral("no such function:")); !f.isEmpty())
        return serverError(195, QStringLiteral("'%1' is not a recognized built-in function name.").arg(f));
    static const QRegularExpression exists(QStringLiteral("^(table|view|index) (\\S+) already exists$"));
    if (const auto m = exists.match(message); m.hasMatch())
        return serverError(2714, QStringLiteral("There is already an object named '%1' in the database.").arg(m.captured(2)));
    if (QString c = after(message, QStringLiteral("duplicate column name:")); !c.isEmpty())
        return serverError(2705, QStringLiteral("Column names in each table must be unique. Column name '%1' is specified more than once.").arg(c));
    static const QRegularExpression near(QStringLiteral("^near \"(.*)\": syntax error$"));
    // The greedy capture takes everything up to the last '": syntax error', so a token that holds
    // quotes is kept whole.
    if (const auto m = near.match(message); m.hasMatch())
        return serverError(102, QStringLiteral("Incorrect syntax near '%1'.").arg(m.captured(1)));
    // Any other message containing 'syntax error', and exactly 'incomplete input', gets 102 with
    // the engine's text.
    if (message.contains(QStringLiteral("syntax error")) || message == u"incomplete input")
        return serverError(102, QStringLiteral("Incorrect syntax: %1.").arg(message));
    if (message.startsWith(QStringLiteral("datatype mismatch")))
        return serverError(245, QStringLiteral("Conversion failed: %1.").arg(message));
    // A place after ORDER BY past the select list that the translator could not
    // count (a list of "*"): the engine says which item of the ORDER BY it was.
    static const QRegularExpression orderPlace(QStringLiteral("^(\\d+\\w*) ORDER BY term out of range - should be between 1 and (\\d+)$"));
    if (const auto m = orderPlace.match(message); m.hasMatch())
        return serverError(108, QStringLiteral("The ORDER BY position number of its %1 item is out of range of the number "
                                               "of items in the select list (%2).").arg(m.captured(1), m.captured(2)));
    static const QRegularExpression view(QStringLiteral("^cannot modify (\\S+) because it is a view$"));
    if (const auto m = view.match(message); m.hasMatch())
        return serverError(4406, QStringLiteral("Update, insert or delete of view '%1' failed: it is a view in this "
                                                "database, not a table.").arg(m.captured(1)));
    // What the engine cannot read, in the server's words: a statement nested past
    // its parser's depth (the server reads 32 derived tables deep, the engine about
    // 15) and a common table expression that reads itself without UNION ALL.
    if (message == u"parser stack overflow" || message.startsWith(QStringLiteral("Expression tree is too large")))
        return serverError(191, QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query "
                                               "or break it up into smaller queries."));
    if (QString x = after(message, QStringLiteral("circular reference:")); !x.isEmpty())
        return serverError(252, QStringLiteral("Recursive common table expression '%1' does not contain a top-level "
                                               "UNION ALL operator.").arg(x));
    // A column list (of a common table expression, or of a derived table, which
    // is written as one) that does not name as many columns as its query gives.
    static const QRegularExpression columnCount(QStringLiteral("^table (\\S+) has (\\d+) values for (\\d+) columns$"));
    if (const auto m = columnCount.match(message); m.hasMatch()) {
        // The counts are compared as numbers, not as text: 10 values for 9 columns is more and
        // gives 8158, while fewer gives 8159.
        const bool more = m.captured(2).toLongLong() > m.captured(3).toLongLong();
        return serverError(more ? 8158 : 8159, QStringLiteral("'%1' has %2 columns than were specified in the column list.")
                                                   .arg(m.captured(1), more ? QStringLiteral("more") : QStringLiteral("fewer")));
    }
    // An interrupted statement reads as a query timeout, built directly so that it carries no
    // native number.
    if (code == SQLITE_INTERRUPT)
        return Error(hresult::Timeout, 0, QStringLiteral("HYT00"), QStringLiteral("Query timeout expired"), engineSource());
    if ((code & 0xff) == SQLITE_NOMEM)
        return serverError(701, QStringLiteral("There is insufficient system memory to run this query."));
    // An open failure is matched by its primary code and gets the same read-or-write error as an
    // I/O failure.
    if ((code & 0xff) == SQLITE_CANTOPEN)
        return serverError(823, QStringLiteral("The database \"%1\" could not be read or written: %2").arg(database, message));
    // Whatever else the engine says ends the statement alone, as a statement error.
    return Error(hresult::ErrorsInCommand, 0, QStringLiteral("42000"), message, engineSource());
}

} // namespace ado::sqlite
