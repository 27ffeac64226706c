// The statement builder: what each verb writes, how each kind of value becomes a
// literal, and the statements it refuses to write. No database needed.
#include "data/DB_Dll.h"
#include "data/SentenciaSQL.h"
#include "platform/runtime/Regional.h"
#include <gtest/gtest.h>

namespace {

// A DB_Dll with no connection, used only to render date literals. The Spanish regional settings
// make "12,5" read as 12.5.
class SentenciaSQLTest : public ::testing::Test {
protected:
    void SetUp() override { Regional::set(Regional::spanish()); }
    DB_Dll db;
};

TEST_F(SentenciaSQLTest, EachVerbWritesItsStatementWithQuotedValues)
{
    const QDateTime momento(QDate(2026, 3, 5), QTime(14, 30, 15));
    struct Caso {
        SentenciaSQL sentencia;
        QString esperado;
    };
    // Five verbs in turn. Numbers are normalised ("12,5" becomes 12.5) and text has its quotes
    // doubled. A null text becomes NULL and a null number 0. Dates use SQLFecha, and a literal is
    // written as given. SET items are joined by ", " and conditions by " AND ". A non-numeric
    // number ("abc") becomes 0.
    const Caso casos[] = {
        {SentenciaSQL::Insertar(QStringLiteral("T"))
             .numero(QStringLiteral("Id"), Variant(QStringLiteral("12,5")))
             .texto(QStringLiteral("Nombre"), Variant(QStringLiteral("D'ANGELO")))
             .texto(QStringLiteral("Nota"), Variant::null())
             .numero(QStringLiteral("Kg"), Variant::null())
             .fecha(QStringLiteral("Dia"), momento, false)
             .fecha(QStringLiteral("Alta"), momento)
             .literal(QStringLiteral("Hora"), QStringLiteral("getDate()")),
         QStringLiteral("INSERT INTO T (Id,Nombre,Nota,Kg,Dia,Alta,Hora) VALUES (12.5,'D''ANGELO',NULL,0,")
             + db.SQLFecha(momento, false) + QLatin1Char(',') + db.SQLFecha(momento) + QStringLiteral(",getDate())")},
        {SentenciaSQL::Actualizar(QStringLiteral("T"))
             .texto(QStringLiteral("Nombre"), Variant(QStringLiteral("'; DROP TABLE T --")))
             .numero(QStringLiteral("Kg"), Variant(3))
             .dondeNumero(QStringLiteral("Id"), Variant(7))
             .dondeTexto(QStringLiteral("Lado"), Variant(QStringLiteral("D")))
             .donde(QStringLiteral("(IdComprobante IS NULL)")),
         QStringLiteral("UPDATE T SET Nombre = '''; DROP TABLE T --', Kg = 3 WHERE Id = 7 AND Lado = 'D' AND (IdComprobante IS NULL)")},
        {SentenciaSQL::Borrar(QStringLiteral("T")).dondeNumero(QStringLiteral("Id"), Variant(QStringLiteral("abc"))),
         QStringLiteral("DELETE FROM T WHERE Id = 0")},
        // Written only while no row has the key: the key's literal compared as written.
        {SentenciaSQL::Insertar(QStringLiteral("T"))
             .numero(QStringLiteral("Id"), Variant(4))
             .texto(QStringLiteral("Nombre"), Variant(QStringLiteral("O'NEIL")))
             .siFalta(QStringLiteral("id")),
         QStringLiteral("INSERT INTO T (Id,Nombre) SELECT 4,'O''NEIL' WHERE NOT EXISTS (SELECT 1 FROM T WHERE id = 4)")},
        // Written once for every row of another table that meets the condition.
        {SentenciaSQL::Insertar(QStringLiteral("T"))
             .numero(QStringLiteral("Id"), Variant(4))
             .literal(QStringLiteral("Total"), QStringLiteral("(SELECT COUNT(*) FROM P WHERE X = 1)"))
             .porCadaFila(QStringLiteral("P"), QStringLiteral("X = 1")),
         QStringLiteral("INSERT INTO T (Id,Total) SELECT 4,(SELECT COUNT(*) FROM P WHERE X = 1) FROM P WHERE X = 1")},
    };
    // sql is rendered against the fixture's db, which supplies the date literals the expected
    // strings are built from.
    for (const Caso& c : casos)
        EXPECT_EQ(c.sentencia.sql(db), c.esperado);
}

// A copy starts independent of the original: each one's condition reaches only its own text, and
// rendering twice gives the same text.
TEST_F(SentenciaSQLTest, IsAValueThatCopiesAndRendersAgain)
{
    SentenciaSQL base = SentenciaSQL::Actualizar(QStringLiteral("T"));
    base.numero(QStringLiteral("A"), Variant(1));
    SentenciaSQL una = base;
    una.dondeNumero(QStringLiteral("Id"), Variant(1));
    SentenciaSQL otra = base;
    otra.dondeNumero(QStringLiteral("Id"), Variant(2));
    EXPECT_EQ(una.sql(db), QStringLiteral("UPDATE T SET A = 1 WHERE Id = 1"));
    EXPECT_EQ(otra.sql(db), QStringLiteral("UPDATE T SET A = 1 WHERE Id = 2"));
    EXPECT_EQ(una.sql(db), una.sql(db));
    // Appended to a batch being written.
    QString lote = QStringLiteral("SELECT 1\r\n");
    una.agregarA(db, lote);
    // agregarA adds no separator; the "\r\n" already in the batch is what separates the
    // statements.
    EXPECT_EQ(lote, QStringLiteral("SELECT 1\r\nUPDATE T SET A = 1 WHERE Id = 1"));
}

TEST_F(SentenciaSQLTest, RefusesStatementsThatWouldTouchEveryRowOrNoColumn)
{
    // Refused are an insert with no column, an update with no SET or no WHERE, and a delete with
    // no WHERE. So are siFalta on a key that is not one of the written columns (matched ignoring
    // case, as "id" matched "Id" above), porCadaFila with an empty condition, and porCadaFila on
    // an update.
    const SentenciaSQL negadas[] = {
        SentenciaSQL::Insertar(QStringLiteral("T")),
        SentenciaSQL::Actualizar(QStringLiteral("T")).dondeNumero(QStringLiteral("Id"), Variant(1)),
        SentenciaSQL::Actualizar(QStringLiteral("T")).numero(QStringLiteral("A"), Variant(1)),
        SentenciaSQL::Borrar(QStringLiteral("T")),
        SentenciaSQL::Insertar(QStringLiteral("T")).numero(QStringLiteral("A"), Variant(1)).siFalta(QStringLiteral("Id")),
        SentenciaSQL::Insertar(QStringLiteral("T")).numero(QStringLiteral("A"), Variant(1)).porCadaFila(QStringLiteral("P"), QString()),
        SentenciaSQL::Actualizar(QStringLiteral("T")).numero(QStringLiteral("A"), Variant(1)).dondeNumero(QStringLiteral("Id"), Variant(1))
            .porCadaFila(QStringLiteral("P"), QStringLiteral("X = 1")),
    };
    for (const SentenciaSQL& s : negadas) {
        try {
            s.sql(db);
            ADD_FAILURE() << "written without columns or condition";
        } catch (const RuntimeError& e) {
            // Each refusal throws error number 5, with a description that names the table.
            EXPECT_EQ(e.Number(), 5);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("T"))) << e.Description().toStdString();
        }
    }
}

} // namespace
