// A transaction the program opened, and a statement inside it that fails: the
// transaction ends whole or not at all, never half (the connection object never
// reopens its link inside one, and an error of one statement ends that statement).
#include "BloqueoAjeno.h"
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "data/SentenciaRechazada.h"
#include "data/TextoErrorBase.h"
#include "data/TransaccionGuardada.h"
#include "platform/ado/Enums.h"
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kPrimera = QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  91', 'PRUEBA 1')");
const QString kSegunda = QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  92', 'PRUEBA 2')");
// Runs until the command time-out stops it (no recursion limit).
const QString kSinFin = QStringLiteral("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c "
                                       "OPTION (MAXRECURSION 0)");

class Transaccion : public ::testing::Test {
protected:
    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();

    // What the file keeps, read on a connection of its own.
    QStringList Filas() const
    {
        return demo.Columna(QStringLiteral("SELECT IdCajas FROM V_TA_Cajas WHERE Descripcion LIKE 'PRUEBA%' ORDER BY IdCajas"));
    }
    // @@TRANCOUNT as the program reads it on its connection.
    QString Nivel()
    {
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT @@TRANCOUNT AS n"), rs);
        return rs.State() == ado::adStateClosed ? QStringLiteral("(refused)") : rs.Fields(0).Value().toString();
    }
};

// A read inside the transaction fails as a statement: its error is the server's
// statement error, the transaction stays open, the next statement goes into it,
// and the commit keeps both rows.
TEST_F(Transaccion, AFailedReadEndsItsStatementAloneAndTheTransactionStaysWhole)
{
    struct Caso {
        const char* nombre;
        QString lectura;
        long numero; // the error's HRESULT
        long nativo; // the server's number
    };
    const Caso casos[] = {
        {"the recursion limit", QStringLiteral("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c"),
         ado::hresult::ErrorsInCommand, 530},
        {"a value over the cap", QStringLiteral("SELECT LEN(zeroblob(200000000))"), ado::hresult::ErrorsInCommand, 7119},
        {"the command time-out", kSinFin, ado::hresult::Timeout, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_TA_Cajas WHERE Descripcion LIKE 'PRUEBA%'"));
        db.gCnn.setCommandTimeout(c.numero == ado::hresult::Timeout ? 1 : 30);
        dlg.expectMessage(ui::vbAbort, QStringLiteral("Ha ocurrido el Siguiente Error (%1)").arg(c.numero));
        TransaccionGuardada t(db);
        ASSERT_TRUE(t.Iniciar());
        db.EjecutaConsultaSQL(kPrimera);
        ado::Recordset rs;
        db.AbrirRecordset(c.lectura, rs);
        EXPECT_EQ(rs.State(), ado::adStateClosed);
        ASSERT_GE(db.gCnn.Errors().Count(), 1);
        EXPECT_EQ(db.gCnn.Errors()[0].NativeError(), c.nativo) << qPrintable(db.gCnn.Errors()[0].Description());
        EXPECT_EQ(db.gCnn.Errors()[0].Number(), c.numero);
        db.gCnn.setCommandTimeout(30);
        EXPECT_EQ(Nivel(), QStringLiteral("1"));
        db.EjecutaConsultaSQL(kSegunda);
        EXPECT_EQ(db.gCnn.Errors().Count(), 0);
        EXPECT_TRUE(t.Confirmar());
        EXPECT_EQ(db.gCnn.Errors().Count(), 0);
        EXPECT_EQ(Filas(), (QStringList{QStringLiteral("  91"), QStringLiteral("  92")}));
        EXPECT_TRUE(dlg.allConsumed());
    }
}

// A write stopped by the command time-out: the engine rolls the whole transaction
// back by itself. The transaction is then lost, not ended: every later statement of
// it is refused (the server's 3930) until the guard rolls it back, so nothing of
// it is kept, and the next transaction works as ever.
TEST_F(Transaccion, AWriteStoppedByTheTimeOutLosesTheTransactionUntilItsRollback)
{
    db.gCnn.setCommandTimeout(1);
    {
        TransaccionGuardada t(db);
        ASSERT_TRUE(t.Iniciar());
        db.EjecutaConsultaSQL(kPrimera);
        QString cruce = QStringLiteral("UPDATE V_TA_Cajas SET Descripcion = 'PRUEBA X' WHERE IdCajas = '  91' AND 0 < "
                                       "(SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP t0");
        for (int i = 1; i < 12; ++i)
            cruce += QStringLiteral(", V_MV_TROPA_CUARTEODESP t%1").arg(i);
        db.EjecutaConsultaSQL(cruce + QLatin1Char(')'));
        ASSERT_GE(db.gCnn.Errors().Count(), 1);
        EXPECT_EQ(db.gCnn.Errors()[0].Description(), QStringLiteral("Query timeout expired"));
        db.gCnn.setCommandTimeout(30);
        db.EjecutaConsultaSQL(kSegunda);
        ASSERT_GE(db.gCnn.Errors().Count(), 1);
        EXPECT_EQ(db.gCnn.Errors()[0].NativeError(), 3930) << qPrintable(db.gCnn.Errors()[0].Description());
        EXPECT_TRUE(db.gCnn.Errors()[0].Description().contains(QStringLiteral("Query timeout expired")));
        EXPECT_FALSE(t.Confirmar());
        EXPECT_EQ(db.gCnn.Errors()[0].NativeError(), 3930);
    }
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_EQ(Nivel(), QStringLiteral("0"));
    TransaccionGuardada otra(db);
    ASSERT_TRUE(otra.Iniciar());
    db.EjecutaConsultaSQL(kSegunda);
    EXPECT_TRUE(otra.Confirmar());
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("  92")});
}

// The link lost inside a transaction: the connection object does not reopen it
// there (the server dropped the transaction with the link). The read says the
// operation was lost, every later statement of the transaction is refused without
// being sent, its commit commits nothing; once the guard has ended it, the next
// statement reopens the link as ever.
TEST_F(Transaccion, ALinkLostInsideATransactionLosesItAndIsReopenedAfterIt)
{
    {
        TransaccionGuardada t(db);
        ASSERT_TRUE(t.Iniciar());
        db.EjecutaConsultaSQL(kPrimera);
        db.gCnn.simulateLostConnection(true);
        dlg.expectMessage(ui::vbOK, kTransaccionPerdida);
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_Cajas"), rs);
        EXPECT_EQ(rs.State(), ado::adStateClosed);
        const long enviadas = db.gCnn.requestsSent();
        db.EjecutaConsultaSQL(kSegunda);
        ASSERT_GE(db.gCnn.Errors().Count(), 1);
        EXPECT_EQ(db.gCnn.Errors()[0].Description(), kTransaccionPerdida);
        EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("  91"), QStringLiteral("IdCajas")));
        EXPECT_EQ(db.gCnn.requestsSent(), enviadas) << "a statement of the lost transaction was sent";
        EXPECT_FALSE(t.Confirmar());
        EXPECT_EQ(db.gCnn.Errors()[0].Description(), kTransaccionPerdida);
    }
    EXPECT_TRUE(Filas().isEmpty());
    db.EjecutaConsultaSQL(kSegunda);
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("  92")});
}

// A transaction that cannot begin writes nothing. Another program holds the
// write lock past the command time-out and lets it go right after: the BEGIN
// (sent by the guard, or by the batch that opens the transaction itself) gave
// up, and the guard answers so. Everything the operation still sends is refused
// unsent with the same Spanish text until the guard ends (a joined guard is told
// so too), the commit commits nothing, nothing reaches the file, and the next
// transaction works as ever.
TEST_F(Transaccion, ATransactionThatCannotBeginWritesNothing)
{
    struct Caso {
        const char* nombre;
        std::function<bool(TransaccionGuardada&)> iniciar;
    };
    const Caso casos[] = {
        {"the guard's BEGIN", [](TransaccionGuardada& t) { return t.Iniciar(); }},
        {"a batch that opens it itself",
         [this](TransaccionGuardada& t) {
             t.MarcarAbierta();
             db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION\r\n") + kPrimera);
             return !PrimerError(db);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.gCnn.setCommandTimeout(1);
        {
            BloqueoAjeno bloqueo(demo.base.file());
            TransaccionGuardada t(db);
            EXPECT_FALSE(c.iniciar(t));
            EXPECT_TRUE(bloqueo.Esperado());
            ASSERT_TRUE(PrimerError(db));
            EXPECT_EQ(TextoErrorBase(*PrimerError(db)), kBaseOcupada);

            const long enviadas = db.gCnn.requestsSent();
            db.EjecutaConsultaSQL(kSegunda);
            ASSERT_TRUE(PrimerError(db)) << "a statement of a transaction that never began was accepted";
            EXPECT_EQ(TextoErrorBase(*PrimerError(db)), kBaseOcupada);
            EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("  92"), QStringLiteral("IdCajas")));
            {
                TransaccionGuardada unida(db);
                EXPECT_FALSE(unida.Iniciar());
                EXPECT_EQ(TextoErrorBase(*PrimerError(db)), kBaseOcupada);
            }
            EXPECT_EQ(db.gCnn.requestsSent(), enviadas) << "a statement of a transaction that never began was sent";
            EXPECT_FALSE(t.Abierta());
            EXPECT_FALSE(t.Confirmar());
            EXPECT_EQ(TextoErrorBase(*PrimerError(db)), kBaseOcupada);
            EXPECT_FALSE(bloqueo.Escrito());
        }
        EXPECT_TRUE(Filas().isEmpty());
        EXPECT_EQ(Nivel(), QStringLiteral("0"));
        db.gCnn.setCommandTimeout(30);
        TransaccionGuardada otra(db);
        ASSERT_TRUE(otra.Iniciar());
        db.EjecutaConsultaSQL(kSegunda);
        EXPECT_TRUE(otra.Confirmar());
        EXPECT_EQ(Filas(), QStringList{QStringLiteral("  92")});
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_TA_Cajas WHERE Descripcion LIKE 'PRUEBA%'"));
    }
}

// A commit the database refuses reads in the program's words, never in the
// engine's English: a commit refused by a check the database makes only then
// (a deferred reference another program's schema declares) is rolled back and
// says so; a commit that finds the transaction already ended by a statement of
// its own says that.
TEST_F(Transaccion, ARefusedCommitReadsInTheProgramsWords)
{
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(demo.base.file()).constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE PRUEBA_DIFERIDA (IdCajas TEXT REFERENCES V_TA_Cajas(IdCajas) "
                                    "DEFERRABLE INITIALLY DEFERRED)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    struct Caso {
        const char* nombre;
        QString dentro; // sent inside the transaction, after the first row
        QString texto;
        QStringList filas; // what the file keeps
    };
    const Caso casos[] = {
        {"a deferred reference", QStringLiteral("INSERT INTO PRUEBA_DIFERIDA (IdCajas) VALUES ('NO HAY')"),
         kConfirmacionRechazada, {}},
        {"the transaction ended by a statement of its own", QStringLiteral("COMMIT TRANSACTION"), kTransaccionTerminada,
         {QStringLiteral("  91")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_TA_Cajas WHERE Descripcion LIKE 'PRUEBA%'"));
        {
            TransaccionGuardada t(db);
            ASSERT_TRUE(t.Iniciar());
            db.EjecutaConsultaSQL(kPrimera);
            db.EjecutaConsultaSQL(c.dentro);
            EXPECT_FALSE(PrimerError(db)) << qPrintable(PrimerError(db)->Description());
            EXPECT_FALSE(t.Confirmar());
            ASSERT_TRUE(PrimerError(db));
            EXPECT_EQ(TextoErrorBase(*PrimerError(db)), c.texto);
        }
        EXPECT_EQ(Nivel(), QStringLiteral("0"));
        EXPECT_EQ(Filas(), c.filas);
    }
}

} // namespace
