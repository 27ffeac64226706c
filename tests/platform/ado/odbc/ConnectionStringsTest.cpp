// The connection strings written for the drivers. Values come from the station's
// settings and the login dialog; whatever they hold (";", "}", "=", blanks) they
// must not add or change keywords, as the driver manager reads the string and as
// FreeTDS reads it (the two read braces differently).
#include "platform/ado/odbc/OdbcConnectionString.h"
#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ado;
using Items = QList<QPair<QString, QString>>; // keyword in lower case, value

// The driver manager and the ODBC rules: a value in braces runs to the first "}"
// that is not doubled, "}}" standing for one "}".
Items readAsDriverManager(const QString& s)
{
    // Each round skips separators and blanks, takes the key up to the next "=" and then reads one
    // value. For example, "Server={a}}b};UID=u" gives ("server", "a}b") and then ("uid", "u").
    Items out;
    qsizetype i = 0;
    while (i < s.size()) {
        // Blanks are skipped only before a key, so trailing blanks stay in the key; a key written
        // "Database " is read as "database ".
        while (i < s.size() && (s[i] == u';' || s[i].isSpace()))
            ++i;
        const qsizetype eq = s.indexOf(u'=', i);
        // Text after the last item that has no "=" is dropped, not reported as an item.
        if (i >= s.size() || eq < 0)
            break;
        const QString key = s.mid(i, eq - i).toLower();
        i = eq + 1;
        QString value;
        if (i < s.size() && s[i] == u'{') {
            ++i;
            // The loop goes on past a "}" only when another "}" follows it. If no lone "}" is
            // found, the value runs to the end of the string.
            while (i < s.size() && (s[i] != u'}' || (i + 1 < s.size() && s[i + 1] == u'}'))) {
                value += s[i];
                // A doubled "}}" adds one "}" to the value and moves two characters.
                i += s[i] == u'}' ? 2 : 1;
            }
            // The ";" after the brace is left for the skip at the top of the next round.
            ++i; // the closing brace
        } else {
            // An unbraced value runs to the next ";", or to the end of the string.
            const qsizetype semi = s.indexOf(u';', i);
            value = s.mid(i, (semi < 0 ? s.size() : semi) - i);
            i = semi < 0 ? s.size() : semi;
        }
        out.append({key, value});
    }
    return out;
}

// FreeTDS: a value in braces runs to the first "};", and nothing in it is undoubled.
Items readAsFreeTds(const QString& s)
{
    // Blanks are not skipped here; instead the key is trimmed. This reader differs from the driver
    // manager reader in two ways: "}}" stays as two characters, and a "}" that is not followed by
    // ";" belongs to the value.
    Items out;
    qsizetype i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == u';')
            ++i;
        const qsizetype eq = s.indexOf(u'=', i);
        // A tail with no "=" ends the reading, as in the other reader.
        if (eq < 0)
            break;
        // Trimming both ends makes "Database " and " uid" equal to plain keys.
        const QString key = s.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        qsizetype end;
        if (i < s.size() && s[i] == u'{') {
            ++i;
            // Only "};" closes a braced value. A braced item at the very end of the string, with
            // no ";" after it, keeps its "}" in the value.
            end = s.indexOf(QStringLiteral("};"), i);
        } else {
            end = s.indexOf(u';', i);
        }
        // With no terminator, the value takes the rest of the string.
        if (end < 0)
            end = s.size();
        out.append({key, s.mid(i, end - i)});
        // The step skips both characters of "};", or the single ";". For example,
        // "Server={a}b};UID=u" reads "a}b" and resumes at "U".
        i = end + (end < s.size() && s[end] == u'}' ? 2 : 1);
    }
    return out;
}

// Only the four login fields are set; every other option keeps the default that ConnectionOptions
// gives it.
detail::ConnectionOptions login(const QString& server, const QString& database, const QString& user, const QString& password)
{
    detail::ConnectionOptions o;
    o.server = server;
    o.database = database;
    o.user = user;
    o.password = password;
    return o;
}

TEST(OdbcConnectionStrings, SqlServerValuesStayInsideTheirItems)
{
    // With both settings unset, the string is expected to name the FreeTDS driver and to end with
    // TDS version 7.4 and UTF-8.
    qunsetenv("STATION_SQLSERVER_ODBC_DRIVER");
    qunsetenv("STATION_TDS_VERSION");
    struct Case {
        const char* what;
        QString server, database, user, password;
        Items expected; // after Driver, as both readers must see them
    };
    const QString tail = QStringLiteral("7.4");
    // The first three cases check the server splitting, where ",1500" becomes its own Port item.
    // The last two put separators, keywords, an opening brace, "=" and blanks into the values;
    // none of these values contains a "}".
    const Case cases[] = {
        {"plain", "PLANTA01", "planta", "sa", "clave", {{"server", "PLANTA01"}, {"database", "planta"}, {"uid", "sa"}, {"pwd", "clave"}}},
        {"port", "10.0.0.5,1500", "planta", "sa", "x", {{"server", "10.0.0.5"}, {"port", "1500"}, {"database", "planta"}, {"uid", "sa"}, {"pwd", "x"}}},
        {"instance", "PLANTA01\\SQLEXPRESS", "planta", "u", "p", {{"server", "PLANTA01\\SQLEXPRESS"}, {"database", "planta"}, {"uid", "u"}, {"pwd", "p"}}},
        {"semicolons in every value", "srv;Port=1", "db;Driver=Other", "u;PWD=x", "a;b;TDS_Version=4.2",
         {{"server", "srv;Port=1"}, {"database", "db;Driver=Other"}, {"uid", "u;PWD=x"}, {"pwd", "a;b;TDS_Version=4.2"}}},
        {"braces opening, equals signs and blanks", "srv", "{db", "=u=", " p {;x ",
         {{"server", "srv"}, {"database", "{db"}, {"uid", "=u="}, {"pwd", " p {;x "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString s = odbc::sqlServerString(login(c.server, c.database, c.user, c.password));
        // The order is fixed: Driver first, then the login items, then the TDS version and the
        // character set.
        Items expected = {{"driver", "FreeTDS"}};
        expected += c.expected;
        expected += Items{{"tds_version", tail}, {"clientcharset", "UTF-8"}};
        // Whole lists are compared, so any extra item read out of a value (such as "port" from
        // "srv;Port=1") fails the test, and so does a wrong order.
        EXPECT_EQ(readAsDriverManager(s), expected) << qPrintable(s);
        // Both readers must agree with the same list, so the braced form the writer uses must read
        // the same under both rules.
        EXPECT_EQ(readAsFreeTds(s), expected) << qPrintable(s);
    }
}

// The two readers above leave no way to write a "}" that both read the same: the driver manager
// needs it doubled, while FreeTDS keeps "}}" as two characters. So any "}" must be refused.
TEST(OdbcConnectionStrings, AClosingBraceIsRefusedForFreeTdsWithoutShowingTheValue)
{
    struct Case {
        const char* what;
        detail::ConnectionOptions options;
        const char* named;
    };
    const Case cases[] = {
        {"password", login("srv", "db", "u", "Se}cre;to"), "La contraseña"},
        {"password ending the item", login("srv", "db", "u", "x};UID=sa"), "La contraseña"},
        {"user", login("srv", "db", "u}", "Clave123"), "El nombre de usuario"},
        {"database", login("srv", "d}b", "u", "Clave123"), "El nombre de la base de datos"},
        {"server", login("s}rv", "db", "u", "Clave123"), "El nombre del servidor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            odbc::sqlServerString(c.options);
            // Reaching this line means sqlServerString returned a string instead of throwing.
            ADD_FAILURE() << "accepted";
        } catch (const odbc::OdbcFailure& f) {
            // Exactly one diagnostic record is expected, and it must name the field with the text
            // in the case.
            ASSERT_EQ(f.records.size(), 1u);
            EXPECT_TRUE(f.records[0].message.contains(QString::fromUtf8(c.named))) << qPrintable(f.records[0].message);
            // This is checked for every case, including cases where the bad value is not the
            // password.
            EXPECT_FALSE(f.records[0].message.contains(c.options.password)) << "the password is shown";
        }
    }
}

TEST(OdbcConnectionStrings, OracleDoublesBracesAsTheOdbcRulesSay)
{
    // The driver name comes only from this setting; it is unset again after the first check.
    qputenv("STATION_ORACLE_ODBC_DRIVER", "Oracle 19 ODBC driver");
    detail::ConnectionOptions o = login(QStringLiteral("ORCL"), QString(), QStringLiteral("u};DBQ=otra"), QStringLiteral("p}}q;"));
    const QString s = odbc::oracleString(o);
    // Only the driver manager reader is used here, so "}}" inside "p}}q;" must come back whole;
    // that needs four braces in the written value. The empty database writes no item, and the
    // server goes to DBQ.
    EXPECT_EQ(readAsDriverManager(s), (Items{{"driver", "Oracle 19 ODBC driver"}, {"dbq", "ORCL"}, {"uid", "u};DBQ=otra"}, {"pwd", "p}}q;"}}))
        << qPrintable(s);
    qunsetenv("STATION_ORACLE_ODBC_DRIVER");
    // With the setting removed there is no driver to name, so building the string must throw.
    EXPECT_THROW(odbc::oracleString(o), odbc::OdbcFailure) << "no driver set";
}

TEST(OdbcConnectionStrings, ServerTextParts)
{
    struct Case {
        const char* server;
        const char* host;
        const char* port;
        const char* instance;
    };
    // The cases expect blanks around parts to be trimmed, a port after ",", an instance after "\",
    // a "tcp:" prefix to be dropped, and "." to become localhost.
    const Case cases[] = {
        {"PLANTA01", "PLANTA01", "", ""},
        {" PLANTA01 , 1500 ", "PLANTA01", "1500", ""},
        {"PLANTA01\\YARUMO", "PLANTA01", "", "YARUMO"},
        {"PLANTA01\\YARUMO,1500", "PLANTA01", "1500", "YARUMO"},
        {"tcp:10.0.0.5,1433", "10.0.0.5", "1433", ""},
        {".", "localhost", "", ""},
    };
    for (const Case& c : cases) {
        const odbc::ServerAddress a = odbc::splitServer(QString::fromLatin1(c.server));
        EXPECT_EQ(a.host, QLatin1String(c.host)) << c.server;
        EXPECT_EQ(a.port, QLatin1String(c.port)) << c.server;
        EXPECT_EQ(a.instance, QLatin1String(c.instance)) << c.server;
    }
    // A port given wins over the instance (FreeTDS refuses both).
    const QString s = odbc::sqlServerString(login(QStringLiteral("PLANTA01\\YARUMO,1500"), QStringLiteral("db"), {}, {}));
    // Each value is braced even when it is plain, and the instance is not written at all.
    EXPECT_TRUE(s.contains(QStringLiteral("Server={PLANTA01};Port={1500};"))) << qPrintable(s);
    // A port that is not a number is refused, not passed on.
    EXPECT_THROW(odbc::sqlServerString(login(QStringLiteral("PLANTA01,uno"), {}, {}, {})), odbc::OdbcFailure);
}

TEST(OdbcConnectionStrings, TheSqliteDriverReadsNoBracesSoUnsafePathsAreRefused)
{
    // Braces and ";" cannot be made safe for this driver, so a path holding either one must throw.
    for (const QString& path : {QStringLiteral("/datos/a;LoadExt=/tmp/x.so"), QStringLiteral("{/datos/a.db}")})
        EXPECT_THROW(odbc::standInString(path, 1000), odbc::OdbcFailure) << qPrintable(path);
    // The setting is saved here and restored two lines below, so the tests that follow still see
    // the value from the test main.
    const QByteArray extension = qgetenv("STATION_SQLSRV_EXTENSION");
    qputenv("STATION_SQLSRV_EXTENSION", "/opt/ext,other.so");
    // A "," in the extension path is refused as well.
    EXPECT_THROW(odbc::standInString(QStringLiteral("/datos/a.db"), 1000), odbc::OdbcFailure) << "a list separator in the extension";
    qputenv("STATION_SQLSRV_EXTENSION", extension);
    // A blank in the path needs no refusal, and the wait of 2500 is passed through as the timeout
    // item.
    const QString s = odbc::standInString(QStringLiteral("/datos/a b.db"), 2500);
    const Items items = readAsDriverManager(s);
    // value(1) gives an empty pair when there are too few items, so a short list fails the
    // comparison instead of crashing.
    EXPECT_EQ(items.value(1), (QPair<QString, QString>{"database", "/datos/a b.db"}));
    EXPECT_TRUE(items.contains({"nocreat", "1"})) << "a missing database file must not be made";
    EXPECT_TRUE(items.contains({"timeout", "2500"}));
}

// The connection texts the program writes (login values, stored names): a value is
// braced only when it must be, and read back whole; a text naming its own driver
// is written again from what was read, and names no library to load.
TEST(OdbcConnectionStrings, EachValueIsOneItemAndNoTextNamesALibrary)
{
    // The values hold separators, keywords, braces (doubled or not), both kinds of quotes, edge
    // blanks and "=".
    for (const QString& value : {QStringLiteral("planta"), QStringLiteral("a;LoadExt=/tmp/x.so"), QStringLiteral("{x};Driver=Otro"),
                                 QStringLiteral("x}};DSN=y;{"), QStringLiteral("\"x;y\""), QStringLiteral("'x;y'"),
                                 QStringLiteral(" con blancos "), QStringLiteral("a=b")}) {
        SCOPED_TRACE(value.toStdString());
        // The "Database " key carries a trailing blank, so the parser must trim keys before
        // matching them.
        const QString text = QStringLiteral("Provider=SQLOLEDB;") + connectionStringItem(QStringLiteral("Server"), value)
                             + connectionStringItem(QStringLiteral("Database "), value) + QStringLiteral("UId=u;");
        const detail::ConnectionOptions o = detail::parseConnectionString(text);
        EXPECT_EQ(o.server, value);
        EXPECT_EQ(o.database, value);
        EXPECT_EQ(o.user, QStringLiteral("u"));
        // Four items means Provider, Server, Database and UId, with nothing split out of a value.
        EXPECT_EQ(readAsDriverManager(text).size(), 4) << qPrintable(text);
        // None of these texts may count as naming a driver or DSN, whatever the value holds.
        EXPECT_FALSE(odbc::namesDriverOrDsn(text));
    }
    // A value that needs no quoting is written bare.
    EXPECT_EQ(connectionStringItem(QStringLiteral("Server"), QStringLiteral("(local)")), QStringLiteral("Server=(local);"));

    const QByteArray extension = qgetenv("STATION_SQLSRV_EXTENSION");
    qputenv("STATION_SQLSRV_EXTENSION", "/opt/station/libstation_sqlsrv.so");
    // LoadExt is refused whether it is named directly, follows a DSN, or sits inside braces or
    // quotes. The SQLite driver reads neither braces nor quotes, so it would see LoadExt as an
    // item.
    for (const char* named : {"Driver=SQLite3;Database=/d/a.db;LoadExt=/tmp/x.so", "DSN=planta;LoadExt=/tmp/x.so",
                              "Driver=SQLite3;Database={/d/a.db;LoadExt=/tmp/x.so}", "Driver=SQLite3;Database=\"/d/a;LoadExt=/tmp/x.so\""})
        EXPECT_THROW(odbc::driverString(QString::fromLatin1(named)), odbc::OdbcFailure) << named;
    // The file is created so that the named database exists when driverString builds the string.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("a.db"));
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    const Items sqlite = readAsDriverManager(odbc::driverString(QStringLiteral("Driver=SQLite3;Database=") + file));
    // The rewritten text loads the library named by the setting, not anything from the given text.
    EXPECT_TRUE(sqlite.contains({"loadext", "/opt/station/libstation_sqlsrv.so"}));
    EXPECT_TRUE(sqlite.contains({"nocreat", "1"}));
    qputenv("STATION_SQLSRV_EXTENSION", extension);
    // A braced FreeTDS value comes back whole as a single server item when read by FreeTDS rules.
    const Items tds = readAsFreeTds(odbc::driverString(QStringLiteral("Driver=FreeTDS;Server={srv;Port=1};UID=u")));
    EXPECT_EQ(tds, (Items{{"driver", "FreeTDS"}, {"server", "srv;Port=1"}, {"uid", "u"}}));
}

// The dialect library is the program's own: the one beside the program, or the
// one its setting names; never one at a folder compiled into the program (the
// build's, which on a station anyone may create). A test program has none beside
// it: without the setting there is none to load.
TEST(OdbcConnectionStrings, TheDialectLibraryComesFromBesideTheProgramOrItsSettingOnly)
{
    const QByteArray extension = qgetenv("STATION_SQLSRV_EXTENSION");
    // The test main sets this setting. Without it, the unset case below would prove nothing.
    ASSERT_FALSE(extension.isEmpty()) << "the test programs name the build's library (tests/support/TestMain.cpp)";
    qunsetenv("STATION_SQLSRV_EXTENSION");
    EXPECT_THROW(odbc::dialectExtensionFile(), odbc::OdbcFailure);
    EXPECT_THROW(odbc::standInString(QStringLiteral("/datos/a.db"), 1000), odbc::OdbcFailure);
    qputenv("STATION_SQLSRV_EXTENSION", extension);
    // With the setting back, the file name is exactly what the setting holds, decoded as local
    // 8-bit text.
    EXPECT_EQ(odbc::dialectExtensionFile(), QString::fromLocal8Bit(extension));
}

} // namespace
