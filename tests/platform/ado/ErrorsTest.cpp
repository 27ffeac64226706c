// What a failure leaves in the connection's Errors collection, and what it throws.
#include "EngineFixture.h"
#include <QFile>

namespace {

struct ErrorCase {
    const char* sql;
    long number;
    long native;
    const char* state;
    const char* description; // a part of it
};

class ServerErrors : public EngineTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ServerErrors, FillTheCollectionAndRaiseTheFirst)
{
    const ErrorCase& c = GetParam();
    const RuntimeError e = failure(QString::fromUtf8(c.sql));
    ASSERT_EQ(cn.Errors().Count(), 1) << c.sql;
    const ado::Error& first = cn.Errors()[0];
    EXPECT_EQ(first.Number(), c.number) << c.sql;
    EXPECT_EQ(first.NativeError(), c.native) << c.sql;
    EXPECT_EQ(first.SQLState(), QString::fromLatin1(c.state)) << c.sql;
    EXPECT_TRUE(first.Description().contains(QString::fromUtf8(c.description))) << qPrintable(first.Description());
    EXPECT_FALSE(first.Source().isEmpty());
    EXPECT_EQ(e.Number(), first.Number());
    EXPECT_EQ(e.Description(), first.Description());

    // The next call that reaches the database starts with an empty collection.
    cn.Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(cn.Errors().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerErrors, ::testing::Values(
    ErrorCase{"INSERT INTO PERSONAS (CODIGO) VALUES ('a1 ')", -2147217873, 2627, "23000", "Cannot insert duplicate key in object 'dbo.PERSONAS'"},
    ErrorCase{"SELECT * FROM NOEXISTE", -2147217865, 208, "42S02", "Invalid object name 'NOEXISTE'."},
    ErrorCase{"SELECT NOEXISTE FROM PERSONAS", -2147217900, 207, "42S22", "Invalid column name 'NOEXISTE'."},
    ErrorCase{"INSERT INTO PERSONAS (CODIGO, NOEXISTE) VALUES ('Z', 1)", -2147217900, 207, "42S22", "Invalid column name 'NOEXISTE'."},
    ErrorCase{"UPDATE PERSONAS SET NOMBRE = 'un nombre de mas de veinte' WHERE ID = 1", -2147217833, 8152, "22001", "would be truncated"},
    ErrorCase{"INSERT INTO PERSONAS (NOMBRE) VALUES ('x')", -2147217873, 515, "23000", "Cannot insert the value NULL into column 'CODIGO'"},
    ErrorCase{"UPDATE PERSONAS SET CANT = -1 WHERE ID = 1", -2147217873, 547, "23000", "CHECK constraint \"CK_PERSONAS_CANT\""},
    ErrorCase{"INSERT INTO PIEZAS (PERSONA, KG) VALUES (99, 1)", -2147217873, 547, "23000", "FOREIGN KEY"},
    ErrorCase{"INSERT INTO PIEZAS (PERSONA, KG) VALUES (1, 2); DELETE PERSONAS WHERE ID = 1", -2147217873, 547, "23000", "REFERENCE constraint"},
    ErrorCase{"SELECT * FORM PERSONAS", -2147217900, 102, "42000", "Incorrect syntax near"},
    ErrorCase{"SELECT 'sin cerrar", -2147217900, 105, "42000", "Unclosed quotation mark"},
    ErrorCase{"SELECT 'a' + 1", -2147217913, 245, "22018", "Conversion failed when converting the varchar value 'a'"},
    ErrorCase{"SELECT CONVERT(datetime, 'x31/02/2026')", -2147217913, 241, "22007", "Conversion failed"},
    ErrorCase{"SELECT CONVERT(datetime, '31/02/2026')", -2147217913, 242, "22007", "resulted in an out-of-range value"},
    ErrorCase{"COMMIT TRANSACTION", -2147217900, 3902, "25000", "no corresponding BEGIN TRANSACTION"},
    ErrorCase{"EXEC sp_otro 1", -2147217900, 2812, "42000", "Could not find stored procedure 'sp_otro'"},
    // Errors the engine raises itself end their statement as the server's do: an
    // error in the command, never the general failure a lost link carries.
    ErrorCase{"WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c", -2147217900, 530, "42000",
              "The maximum recursion 100 has been exhausted"},
    ErrorCase{"SELECT LEN(zeroblob(200000000))", -2147217900, 7119, "42000", "Attempting to grow LOB beyond"},
    ErrorCase{"UPDATE VT_PERSONAS SET NOMBRE = 'x'", -2147217900, 4406, "42000", "'VT_PERSONAS' failed: it is a view"}));

TEST_F(EngineTest, ABatchStopsAtItsFirstFailureAndKeepsItsTransactionOpen)
{
    failure(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('N1')\r\n"
                           "INSERT INTO PERSONAS (CODIGO) VALUES ('A1')\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('N2')"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 2627);
    cn.Errors().Clear();
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@TRANCOUNT")).toLong(), 1);
    cn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO LIKE 'N%'")).toLong(), 0);
}

TEST_F(EngineTest, AdoOwnErrorsLeaveTheCollectionAlone)
{
    auto number = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            return e.Number();
        }
        return 0L;
    };
    EXPECT_EQ(number([&] { cn.Open(db->connectionString()); }), ado::adErrObjectOpen);
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT * FROM PERSONAS WHERE ID = 1"));
    EXPECT_EQ(number([&] { rs.Fields("NOEXISTE"); }), ado::adErrItemNotFound);
    rs.MoveNext();
    EXPECT_EQ(number([&] { rs.Fields("ID").Value(); }), ado::adErrNoCurrentRecord);
    EXPECT_EQ(number([&] { rs.MoveNext(); }), ado::adErrNoCurrentRecord);
    EXPECT_EQ(number([&] { rs.MovePrevious(); }), -2147217884);
    EXPECT_EQ(number([&] { rs.AddNew(); }), ado::adErrFeatureNotAvailable);
    cn.Close();
    EXPECT_EQ(number([&] { cn.Execute(QStringLiteral("SELECT 1")); }), ado::adErrInvalidConnection);
    EXPECT_EQ(number([&] { cn.Close(); }), ado::adErrObjectClosed);
    EXPECT_EQ(cn.Errors().Count(), 0);
}

TEST_F(EngineTest, ALostLinkFailsEveryCallUntilReopened)
{
    cn.Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('L1')"));
    cn.simulateLostConnection(true);
    const RuntimeError action = failure(QStringLiteral("UPDATE PERSONAS SET NOMBRE = 'x' WHERE ID = 1"));
    EXPECT_EQ(action.Number(), -2147467259);
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 11);
    EXPECT_EQ(cn.Errors()[0].SQLState(), "08S01");

    ado::Recordset rs;
    EXPECT_THROW(rs.Open(QStringLiteral("SELECT * FROM PERSONAS"), cn), RuntimeError);
    EXPECT_EQ(cn.Errors()[0].Number(), -2147467259);
    EXPECT_EQ(cn.State(), ado::adStateOpen);

    cn.Close();
    cn.Open();
    EXPECT_EQ(cn.Errors().Count(), 0);
    // The transaction of the lost session is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'L1'")).toLong(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@TRANCOUNT")).toLong(), 0);
}

TEST_F(EngineTest, AWriteIntoAFileThatVanishedOrWasReplacedIsALostConnection)
{
    const QString file = db->file();
    const QString copia = file + QStringLiteral(".copia");
    const auto contenido = [](const QString& f) {
        QFile q(f);
        return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray("(no se lee)");
    };
    // What another program does to the open file.
    enum class Otro { Reemplaza, Vacia, Sobrescribe, BorraCarpeta };
    const struct {
        const char* caso;
        const char* escritura;
        Otro otro;
    } casos[] = {
        {"single statement, file replaced", "INSERT INTO PERSONAS (CODIGO) VALUES ('V1')", Otro::Reemplaza},
        {"transaction, file replaced", "BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('V1')\r\nCOMMIT TRANSACTION", Otro::Reemplaza},
        {"single statement, file emptied", "INSERT INTO PERSONAS (CODIGO) VALUES ('V1')", Otro::Vacia},
        {"transaction, file written over", "BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('V1')\r\nCOMMIT TRANSACTION", Otro::Sobrescribe},
        {"transaction, data folder removed", "BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('V1')\r\nCOMMIT TRANSACTION", Otro::BorraCarpeta},
    };
    int antes = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A piece recorded before: in the journal beside the file, not yet in it.
        cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('W%1')").arg(++antes));
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(file, copia));
        switch (c.otro) {
        case Otro::Reemplaza:
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::rename(copia, file));
            break;
        case Otro::Vacia:
            ASSERT_TRUE(QFile::resize(file, 0));
            break;
        case Otro::Sobrescribe: {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("otro programa\n").repeated(1000));
            break;
        }
        case Otro::BorraCarpeta:
            ASSERT_TRUE(QDir(db->folder()).removeRecursively());
            break;
        }
        const QByteArray dejado = contenido(file);
        const RuntimeError e = failure(QString::fromUtf8(c.escritura));
        EXPECT_EQ(e.Number(), -2147467259);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), 11);
        EXPECT_EQ(cn.Errors()[0].SQLState(), "08S01");
        EXPECT_TRUE(cn.Errors()[0].Description().contains(file)) << qPrintable(cn.Errors()[0].Description());
        // Nothing more goes through this connection, reads included.
        failure(QStringLiteral("SELECT COUNT(*) FROM PERSONAS"));
        EXPECT_EQ(cn.Errors()[0].NativeError(), 11);
        cn.Close();
        if (c.otro == Otro::BorraCarpeta) {
            EXPECT_THROW(cn.Open(), RuntimeError);
            EXPECT_EQ(cn.Errors()[0].NativeError(), 4060);
            break;
        }
        if (c.otro != Otro::Reemplaza) {
            // The file stays as the other program left it, and is put back for the next case.
            EXPECT_EQ(contenido(file), dejado);
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::rename(copia, file));
        }
        cn.Open();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'V1'")).toLong(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT @@TRANCOUNT")).toLong(), 0);
    }
}

TEST_F(EngineTest, AnUnreachableServerRefusesTheNextOpens)
{
    cn.Close();
    cn.simulateUnreachableServer(2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(cn.Open(), RuntimeError);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].Number(), -2147467259);
        EXPECT_EQ(cn.Errors()[0].NativeError(), 17);
        EXPECT_EQ(cn.State(), ado::adStateClosed);
    }
    cn.Open();
    EXPECT_EQ(cn.State(), ado::adStateOpen);
}

} // namespace
