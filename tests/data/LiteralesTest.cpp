// SQL literals, field type classes and the name and path operations of the
// connection object: no database needed.
#include "data/DB_Dll.h"
#include "platform/runtime/Regional.h"
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh DB_Dll and Spanish regional settings. The literal rows read comma
// decimals such as 12,5 and expect day-first dates.
class Literales : public ::testing::Test {
protected:
    void SetUp() override { Regional::set(Regional::spanish()); }
    DB_Dll db;
};

TEST_F(Literales, SQLValueWritesEachFormOfLiteral)
{
    struct Caso {
        Variant valor;
        QString tipo;
        QString esperado;
    };
    // The type argument selects the literal form. "'" quotes and doubles embedded quotes. "@"
    // writes a number with a dot decimal. An empty type passes the text as is. Null gives NULL
    // except under "@", where it gives 0, as text that is not a number does. Whole numbers drop
    // leading zeros, plus signs and spaces, so "007" becomes 7. Decimals round to four places:
    // 1,23456 becomes 1.2346, and -0,00005 becomes -0.0001, rounding the half away from zero.
    const Caso casos[] = {
        {Variant::null(), QStringLiteral("'"), QStringLiteral("NULL")},
        {Variant::null(), QStringLiteral("@"), QStringLiteral("0")},
        {Variant::null(), QString(), QStringLiteral("NULL")},
        {Variant(QStringLiteral("12,5")), QStringLiteral("@"), QStringLiteral("12.5")},
        {Variant(QStringLiteral("12.5")), QStringLiteral("@"), QStringLiteral("12.5")},
        {Variant(3), QStringLiteral("@"), QStringLiteral("3")},
        // Whole numbers, also as texts, come out in their plain form.
        {Variant(qint64(-42)), QStringLiteral("@"), QStringLiteral("-42")},
        {Variant(qint64(99999999999999)), QStringLiteral("@"), QStringLiteral("99999999999999")},
        {Variant(QStringLiteral("0")), QStringLiteral("@"), QStringLiteral("0")},
        {Variant(QStringLiteral("007")), QStringLiteral("@"), QStringLiteral("7")},
        {Variant(QStringLiteral("+5")), QStringLiteral("@"), QStringLiteral("5")},
        {Variant(QStringLiteral(" 12 ")), QStringLiteral("@"), QStringLiteral("12")},
        {Variant(QStringLiteral("12345678901234")), QStringLiteral("@"), QStringLiteral("12345678901234")},
        {Variant(2.5), QStringLiteral("@"), QStringLiteral("2.5")},
        {Variant(QStringLiteral("1,23456")), QStringLiteral("@"), QStringLiteral("1.2346")},
        {Variant(QStringLiteral("-0,00005")), QStringLiteral("@"), QStringLiteral("-0.0001")},
        {Variant(QStringLiteral("abc")), QStringLiteral("@"), QStringLiteral("0")},
        {Variant(QString()), QStringLiteral("@"), QStringLiteral("0")},
        {Variant(QString()), QStringLiteral("'"), QStringLiteral("''")},
        {Variant(QString()), QString(), QString()},
        {Variant(QStringLiteral("NOVILLO")), QStringLiteral("'"), QStringLiteral("'NOVILLO'")},
        {Variant(QStringLiteral("D'ANGELO")), QStringLiteral("'"), QStringLiteral("'D''ANGELO'")},
        {Variant(QStringLiteral("'; DROP TABLE X --")), QStringLiteral("'"), QStringLiteral("'''; DROP TABLE X --'")},
        {Variant(QStringLiteral("D'ANGELO")), QString(), QStringLiteral("D'ANGELO")},
        {Variant(QDate(2026, 3, 5)), QStringLiteral("'"), QStringLiteral("'05/03/2026'")},
        {Variant(QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15))), QStringLiteral("'"), QStringLiteral("'05/03/2026 14:30:15'")},
    };
    for (const Caso& c : casos) {
        // The trace holds both value and type because the same value appears under several types.
        SCOPED_TRACE(c.valor.toString().toStdString() + " / " + c.tipo.toStdString());
        EXPECT_EQ(db.SQLValue(c.valor, c.tipo), c.esperado);
        // SQLValue2 must give exactly what SQLValue gives for every row.
        EXPECT_EQ(db.SQLValue2(c.valor, c.tipo), c.esperado);
    }
    EXPECT_EQ(db.SQLValue(Variant(QStringLiteral("X"))), QStringLiteral("'X'")) << "the default type is the quote";
}

TEST_F(Literales, SQLFechaWritesTheDayFirstLiteral)
{
    struct Caso {
        QDateTime fecha;
        bool conHora;
        const char* esperado;
    };
    // SQLFecha drops milliseconds without rounding, so 14:30:15.999 stays 14:30:15. It pads years
    // below 1000 to four digits and omits the time when conHora is false. An invalid QDateTime
    // yields an empty quoted literal, not NULL.
    const Caso casos[] = {
        {QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15, 999)), true, "'05/03/2026 14:30:15'"},
        {QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15)), false, "'05/03/2026'"},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0)), true, "'31/12/2026 00:00:00'"},
        {QDateTime(QDate(999, 1, 2), QTime(3, 4, 5)), true, "'02/01/0999 03:04:05'"},
        {QDateTime(), true, "''"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(db.SQLFecha(c.fecha, c.conHora), QString::fromLatin1(c.esperado)) << c.esperado;
}

TEST_F(Literales, FieldTypeClassesAreDisjoint)
{
    struct Caso {
        long codigo;
        bool fecha, texto, numero, moneda, booleano;
        const char* comilla;
    };
    // Each code marks at most one of the five classes as true, and the last two codes fall in
    // none. The quote is "'" exactly for the date and text classes and empty for the rest,
    // matching the type argument SQLValue takes.
    const Caso casos[] = {
        {7, true, false, false, false, false, "'"},     {135, true, false, false, false, false, "'"},
        {64, true, false, false, false, false, "'"},    {200, false, true, false, false, false, "'"},
        {129, false, true, false, false, false, "'"},   {203, false, true, false, false, false, "'"},
        {3, false, false, true, false, false, ""},      {131, false, false, true, false, false, ""},
        {17, false, false, true, false, false, ""},     {6, false, false, false, true, false, ""},
        {11, false, false, false, false, true, ""},     {139, false, false, false, false, false, ""},
        {72, false, false, false, false, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // The class predicates are static and receive the code wrapped in a Variant.
        const Variant tipo(qint64(c.codigo));
        EXPECT_EQ(DB_Dll::adodate(tipo), c.fecha);
        EXPECT_EQ(DB_Dll::ADOText(tipo), c.texto);
        EXPECT_EQ(DB_Dll::ADONumeric(tipo), c.numero);
        EXPECT_EQ(DB_Dll::ADOCurrency(tipo), c.moneda);
        EXPECT_EQ(DB_Dll::ADOBoolean(tipo), c.booleano);
        EXPECT_EQ(DB_Dll::ADOComilla(tipo), QLatin1String(c.comilla));
    }
}

TEST_F(Literales, NameOperations)
{
    // With one dot, part 1 is the text after the dot and part 0 the text before it, and the
    // argument is left as it was. With two dots, the first segment is cut from the caller's
    // variable and part 0 then returns the rest whole. A name with no dot is returned whole for
    // part 1.
    QString nombre = QStringLiteral("owner.tabla");
    EXPECT_EQ(db.stSTF(nombre, 1), QStringLiteral("tabla"));
    EXPECT_EQ(db.stSTF(nombre, 0), QStringLiteral("owner"));
    EXPECT_EQ(nombre, QStringLiteral("owner.tabla"));
    nombre = QStringLiteral("base.owner.tabla");
    EXPECT_EQ(db.stSTF(nombre, 0), QStringLiteral("owner.tabla"));
    EXPECT_EQ(nombre, QStringLiteral("owner.tabla")) << "two dots shorten the caller's variable";
    nombre = QStringLiteral("tabla");
    EXPECT_EQ(db.stSTF(nombre, 1), QStringLiteral("tabla"));

    // A name with a space gets brackets; a plain name or an already bracketed one is returned
    // unchanged.
    EXPECT_EQ(db.AddBrackets(QStringLiteral("mi tabla")), QStringLiteral("[mi tabla]"));
    EXPECT_EQ(db.AddBrackets(QStringLiteral("[mi tabla]")), QStringLiteral("[mi tabla]"));
    EXPECT_EQ(db.AddBrackets(QStringLiteral("tabla")), QStringLiteral("tabla"));

    // StripConnect cuts at "->" and trims, so "tabla ->origen" gives "tabla". Nothing before the
    // arrow raises RuntimeError.
    EXPECT_EQ(db.StripConnect(QStringLiteral("tabla ->origen")), QStringLiteral("tabla"));
    EXPECT_EQ(db.StripConnect(QStringLiteral("t->origen")), QString());
    EXPECT_EQ(db.StripConnect(QStringLiteral("tabla")), QStringLiteral("tabla"));
    EXPECT_THROW(db.StripConnect(QStringLiteral("->origen")), RuntimeError);

    // One surrounding pair of brackets is removed, so "[]" gives an empty string.
    EXPECT_EQ(db.StripBrackets(QStringLiteral("[mi tabla]")), QStringLiteral("mi tabla"));
    EXPECT_EQ(db.StripBrackets(QStringLiteral("[]")), QString());
    EXPECT_EQ(db.StripBrackets(QStringLiteral("tabla")), QStringLiteral("tabla"));

    // StripOwner, like stSTF, also shortens the caller's variable: a.b.c becomes b.c in both the
    // result and nombre.
    nombre = QStringLiteral("a.b.c");
    EXPECT_EQ(db.StripOwner(nombre), QStringLiteral("b.c"));
    EXPECT_EQ(nombre, QStringLiteral("b.c"));

    // StripFileName returns the folder without its trailing separator and accepts both backslash
    // and slash. A bare file name yields an empty string.
    EXPECT_EQ(db.StripFileName(QStringLiteral("C:\\datos\\base.mdb")), QStringLiteral("C:\\datos"));
    EXPECT_EQ(db.StripFileName(QStringLiteral("C:\\datos\\")), QStringLiteral("C:\\datos"));
    EXPECT_EQ(db.StripFileName(QStringLiteral("/srv/datos/base.db")), QStringLiteral("/srv/datos"));
    EXPECT_EQ(db.StripFileName(QStringLiteral("base.mdb")), QString());
}

TEST_F(Literales, ProvidersAndErrorLogProperty)
{
    EXPECT_EQ(DB_Dll::pSQLOLEDB(), QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(DB_Dll::pJETOLEDB40(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    EXPECT_EQ(DB_Dll::pJETOLEDB35(), QStringLiteral("Microsoft.Jet.OLEDB.3.51"));
    // setArchivoErrores and ArchivoErrores form a property over gLogErr. The setter stores the
    // Variant's text in the public field, and the getter hands it back as a Variant.
    db.setArchivoErrores(Variant(QStringLiteral("/tmp/otro.log")));
    EXPECT_EQ(db.gLogErr, QStringLiteral("/tmp/otro.log"));
    EXPECT_EQ(db.ArchivoErrores().toString(), QStringLiteral("/tmp/otro.log"));
}

} // namespace
