// Recordsets: field types and sizes, cursors, and adding, changing and deleting
// rows through an updatable recordset; schema lists.
#include "OtherProgram.h"
#include "platform/ado/sqlite/TextFold.h"
#include <QFile>
#include <functional>
#include <sqlite3.h>

namespace {

using namespace ado;

// One row of the parameter table: the column as looked up by name, the Type and DefinedSize its
// field must report, and the Variant type its value has in row 1 of PERSONAS.
struct FieldCase {
    const char* name;
    long type;
    long definedSize;
    Variant::Type valueType; // of row 1
};

// Each FieldCase runs as its own test on a fresh EngineTest database.
class FieldTypes : public EngineTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTypes, FollowTheDeclaredServerType)
{
    const FieldCase& c = GetParam();
    // Besides the table's own columns, the query adds a literal, a window count and a getDate()
    // call, so fields computed by the statement are checked too; WHERE ID = 1 makes row 1's values
    // the ones whose Variant type is compared.
    Recordset rs = cn.Execute(QStringLiteral("SELECT *, 'C' AS LITERAL, COUNT(*) OVER () AS CUENTA, getDate() AS AHORA "
                                             "FROM PERSONAS WHERE ID = 1"));
    const Field f = rs.Fields(QString::fromLatin1(c.name));
    EXPECT_EQ(f.Type(), c.type) << c.name;
    EXPECT_EQ(f.DefinedSize(), c.definedSize) << c.name;
    EXPECT_EQ(f.Value().type(), c.valueType) << c.name;
}

// The last three cases name the computed columns in a case other than the alias, so a lookup that
// depended on case would fail them; KG is adNumeric yet its value comes back as Double, and CANT
// is adSmallInt yet gives a Long.
INSTANTIATE_TEST_SUITE_P(Columns, FieldTypes, ::testing::Values(
    FieldCase{"ID", adInteger, 4, Variant::Long},
    FieldCase{"CODIGO", adVarChar, 10, Variant::String},
    FieldCase{"LADO", adChar, 1, Variant::String},
    FieldCase{"FECHA", adDBTimeStamp, 16, Variant::Date},
    FieldCase{"IMPORTE", adCurrency, 8, Variant::Currency},
    FieldCase{"KG", adNumeric, 19, Variant::Double},
    FieldCase{"ACTIVO", adBoolean, 2, Variant::Boolean},
    FieldCase{"CANT", adSmallInt, 2, Variant::Long},
    FieldCase{"literal", adVarChar, 1, Variant::String},
    FieldCase{"Cuenta", adInteger, 4, Variant::Long},
    FieldCase{"ahora", adDBTimeStamp, 16, Variant::Date}));

TEST_F(EngineTest, FieldsByNameInAnyCaseOrByIndexAndNulls)
{
    Recordset rs = cn.Execute(QStringLiteral("SELECT * FROM PERSONAS WHERE ID = 3"));
    // "nombre" finds the column NOMBRE, and "José" shows the non-ASCII text coming back intact.
    EXPECT_EQ(rs.Fields("nombre").Value().toString(), "José");
    // Fields by number count from zero: ID, CODIGO, NOMBRE puts NOMBRE at index 2.
    EXPECT_EQ(rs.Fields(2).Name(), "NOMBRE");
    EXPECT_TRUE(rs.Fields("FECHA").Value().isNull());
    // A null value reports an ActualSize of 0, here looked up as "Fecha" to add another casing.
    EXPECT_EQ(rs.Fields("Fecha").ActualSize(), 0);
    EXPECT_EQ(rs.Fields("KG").Precision(), 12);
    EXPECT_EQ(rs.Fields("KG").NumericScale(), 3);
    Recordset money = cn.Execute(QStringLiteral("SELECT IMPORTE FROM PERSONAS WHERE ID = 1"));
    EXPECT_EQ(money.Fields(0).Value().toMoney(), Money::fromScaled(125000));
}

// A column is named as the statement writes it (lookup captions are these names);
// a star and an alias keep the names the engine gives, and an expression without
// alias has none, as on the server. The ODBC stand-in names them alike.
TEST_F(EngineTest, ColumnsAreNamedAsTheStatementWritesThem)
{
    // Each statement is paired with the names its fields must have, in order; an empty entry is a
    // field with no name.
    const std::pair<const char*, QStringList> cases[] = {
        {"SELECT nombre, Codigo, p.lado FROM PERSONAS p", {"nombre", "Codigo", "lado"}},
        {"SELECT TOP 2 [nombre],PERSONAS.codigo FROM PERSONAS ORDER BY ID", {"nombre", "codigo"}},
        {"SELECT DISTINCT nombre FROM vt_personas", {"nombre"}},
        {"SELECT codigo, *, lado FROM PERSONAS",
         {"codigo", "ID", "CODIGO", "NOMBRE", "LADO", "FECHA", "IMPORTE", "KG", "ACTIVO", "CANT", "ALTA", "lado"}},
        {"SELECT nombre AS Quien, codigo cod, (SELECT MAX(kg) FROM PIEZAS) AS kg FROM PERSONAS", {"Quien", "cod", "kg"}},
        {"SELECT nombre FROM PERSONAS WHERE ID = 1 UNION SELECT CODIGO FROM PERSONAS", {"nombre"}},
        // An expression without alias has no name, as on the server.
        {"SELECT DATEPART(mm, FECHA), ISNULL(KG, 0), 'x' + nombre, CASE WHEN ID = 1 THEN 'a' END, KG * 2 kilos, "
         "COUNT(*) OVER () AS n, nombre FROM PERSONAS",
         {"", "", "", "", "kilos", "n", "nombre"}},
        {"SELECT COUNT(*) FROM PERSONAS", {""}},
        {"SELECT 'a', 1 UNION SELECT nombre, ID FROM PERSONAS", {"", ""}},
    };
    for (const auto& [sql, names] : cases) {
        Recordset rs = cn.Execute(QString::fromLatin1(sql));
        QStringList got;
        // Names are gathered by index, so the order of the fields is checked as well as the names.
        for (int i = 0; i < rs.Fields().Count(); ++i)
            got << rs.Fields(i).Name();
        // Both lists are joined by commas and compared as plain strings, so a failure prints the
        // whole list against the one expected.
        EXPECT_EQ(got.join(u',').toStdString(), names.join(u',').toStdString()) << sql;
    }
}

TEST_F(EngineTest, ValuesReadInPlaceMatchTheFieldsAndFailAsTheyDo)
{
    // Rows come in ID order, and every column of every row is compared two ways: read in place
    // with ValueAt and through the Field.
    Recordset rs = cn.Execute(QStringLiteral("SELECT * FROM PERSONAS ORDER BY ID"));
    int rows = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++rows)
        for (int c = 0; c < rs.Fields().Count(); ++c)
            EXPECT_EQ(rs.ValueAt(c), rs.Fields(c).Value()) << "row " << rows << ", column " << c;
    EXPECT_EQ(rows, 3);
    // Runs the call and gives the Number of the RuntimeError it throws, or 0 if it throws none, so
    // each failure can be matched to its own error code.
    const auto number = [](auto&& read) {
        try {
            read();
        } catch (const RuntimeError& e) {
            return e.Number();
        }
        return 0L;
    };
    // The loop above has left the recordset at EOF, so there is no current row to read from.
    EXPECT_EQ(number([&] { rs.ValueAt(0); }), adErrNoCurrentRecord) << "at EOF";
    EXPECT_EQ(number([&] { rs.ValueAt(99); }), adErrItemNotFound);
    rs.Close();
    // Once closed, the same read must fail for the closed object rather than for the position.
    EXPECT_EQ(number([&] { rs.ValueAt(0); }), adErrObjectClosed);
}

TEST_F(EngineTest, TextsThatComeBackInALongReadKeepTheirValues)
{
    // Past its first rows a read shares the strings of texts it has just read;
    // every row must still give its own text, whatever its letters.
    const QStringList nombres = {QStringLiteral("        20101"), QStringLiteral("        20102"), QStringLiteral("Peña"),
                                 QStringLiteral(""), QStringLiteral("Pena"), QStringLiteral("        20111")};
    // The 300 inserts run in one transaction.
    cn.Execute(QStringLiteral("BEGIN TRANSACTION"));
    for (int i = 0; i < 300; ++i) {
        // i % 7 runs 0..6: 6 inserts NULL, and 0..5 pick the six names in turn (the %
        // nombres.size() leaves 0..5 as they are); e.g. row 9 gives 9 % 7 = 2, "Peña", and row 13
        // gives NULL.
        const QString nombre = i % 7 == 6 ? QStringLiteral("NULL") : u'\'' + nombres[i % 7 % nombres.size()] + u'\'';
        cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO, NOMBRE) VALUES ('L%1', %2)").arg(i).arg(nombre));
    }
    cn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    // LIKE 'L%' keeps only the rows inserted here, and ORDER BY ID returns them in insertion
    // order, so row i can be checked against the name it was given.
    Recordset rs = cn.Execute(QStringLiteral("SELECT CODIGO, NOMBRE FROM PERSONAS WHERE CODIGO LIKE 'L%' ORDER BY ID"));
    int i = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++i) {
        const Variant nombre = rs.Fields(1).Value();
        if (i % 7 == 6)
            EXPECT_TRUE(nombre.isNull()) << i;
        else
            EXPECT_EQ(nombre, Variant(nombres[i % 7 % nombres.size()])) << i;
        // The code is checked too, so a text taken from another row shows up even when the two
        // names are equal.
        EXPECT_EQ(rs.Fields(0).Value().toString(), QStringLiteral("L%1").arg(i));
    }
    EXPECT_EQ(i, 300);
}

TEST_F(EngineTest, DateTextsAsStoredReadAsDatesOnlyWhenTheyAreDates)
{
    // Written straight into the file, as another program may: the engine's own
    // forms are read from its bytes, every other text as it always was.
    struct Case { const char* stored; Variant expected; };
    // A case whose expected value is a QDateTime must come back as a Date; one whose expected
    // value is its own text must come back as that text, for the impossible dates, the hour 24,
    // year 0000, a wrong separator and a letter among the digits.
    const Case cases[] = {
        {"2026-03-05 06:00:20", QDateTime(QDate(2026, 3, 5), QTime(6, 0, 20))},
        {"2026-03-05", QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
        {"0001-01-01 00:00:00", QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {"2026-03-05T06:00:20", QDateTime(QDate(2026, 3, 5), QTime(6, 0, 20))},
        {"2026-03-05 06:00:20.250", QDateTime(QDate(2026, 3, 5), QTime(6, 0, 20, 250))},
        {"05/03/2026 06:00", QDateTime(QDate(2026, 3, 5), QTime(6, 0))},
        {"2026-02-30 00:00:00", "2026-02-30 00:00:00"},
        {"2026-03-05 24:00:00", "2026-03-05 24:00:00"},
        {"0000-03-05", "0000-03-05"},
        {"2026-03-05x06:00:20", "2026-03-05x06:00:20"},
        {"2026-03-0a", "2026-03-0a"},
        {"\xd9\xa2" "026-03-05", QDateTime(QDate(2026, 3, 5), QTime(0, 0))}, // a digit of another script
    };
    // The file is opened with plain SQLite, so the texts are stored exactly as bound and pass
    // through nothing of the engine.
    sqlite3* crudo = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db->file()).constData(), &crudo), SQLITE_OK);
    ado::sqlite::registerCollation(crudo); // the codes' unique index uses it
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(crudo, "INSERT INTO PERSONAS (CODIGO, FECHA) VALUES (?, ?)", -1, &insert, nullptr), SQLITE_OK)
        << sqlite3_errmsg(crudo);
    // Enough rows of each for the long read's own path as well as the first rows'.
    for (int i = 0; i < 40 * int(std::size(cases)); ++i) {
        // Codes D0 to D479, 40 rows for each of the 12 cases, in a cycle.
        const QByteArray codigo = "D" + QByteArray::number(i);
        // SQLITE_TRANSIENT because codigo is destroyed at the end of each turn; the stored text is
        // a string literal that outlives the statement, hence SQLITE_STATIC.
        sqlite3_bind_text(insert, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, cases[i % std::size(cases)].stored, -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // Resetting lets the same prepared insert run again with the next bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(crudo);
    // ORDER BY ID returns rows in insertion order, so row i holds cases[i % 12].
    Recordset rs = cn.Execute(QStringLiteral("SELECT FECHA FROM PERSONAS WHERE CODIGO LIKE 'D%' ORDER BY ID"));
    int i = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++i) {
        const Case& c = cases[i % std::size(cases)];
        const Variant v = rs.Fields(0).Value();
        // The type is checked on its own as well as the value, so a text cannot stand in for a
        // date with the same reading, nor the other way round.
        EXPECT_EQ(v.type(), c.expected.type()) << c.stored;
        EXPECT_EQ(v, c.expected) << c.stored;
        if (v.type() == Variant::Date) {
            // Every date read from the stored text must come back in local time.
            EXPECT_EQ(v.toDateTime().timeSpec(), Qt::LocalTime) << c.stored;
        }
    }
    // All 480 rows must have been read.
    EXPECT_EQ(i, 40 * int(std::size(cases)));
}

// A result column computed by an expression: a text expression gives a text,
// even one written as the engine writes its dates; a date expression a date.
TEST_F(EngineTest, ATextExpressionGivesATextAndADateExpressionADate)
{
    // Row 1's FECHA, from which the DATEADD and ISNULL expectations are built; MAX(FECHA) gives a
    // different, later date held by another row.
    const QDateTime a1(QDate(2026, 3, 5), QTime(14, 30));
    const std::pair<const char*, Variant> cases[] = {
        {"SELECT CONVERT(varchar(19), FECHA, 120) FROM PERSONAS WHERE ID = 1", "2026-03-05 14:30:00"},
        {"SELECT CAST(FECHA AS nvarchar(30)) FROM PERSONAS WHERE ID = 1", "2026-03-05 14:30:00"},
        {"SELECT '2025-03-05 10:00:00'", "2025-03-05 10:00:00"},
        {"SELECT LTRIM('2025-03-05 10:00:00') AS f", "2025-03-05 10:00:00"},
        {"SELECT '2025-03-05 ' + '10:00:00'", "2025-03-05 10:00:00"},
        {"SELECT ('2025-03-05 10:00:00') UNION ALL SELECT SUBSTRING(NOMBRE, 1, 2) FROM PERSONAS", "2025-03-05 10:00:00"},
        {"SELECT MAX(FECHA) FROM PERSONAS", QDateTime(QDate(2026, 3, 6), QTime(8, 0))},
        {"SELECT DATEADD(dd, 1, FECHA) FROM PERSONAS WHERE ID = 1", a1.addDays(1)},
        {"SELECT ISNULL(FECHA, GETDATE()) FROM PERSONAS WHERE ID = 1", a1},
        {"SELECT CONVERT(datetime, '05/03/2025')", QDateTime(QDate(2025, 3, 5), QTime(0, 0))},
        // A branch that gives a date makes the column a date.
        {"SELECT '2025-03-05 10:00:00' UNION ALL SELECT FECHA FROM PERSONAS WHERE ID = 1",
         QDateTime(QDate(2025, 3, 5), QTime(10, 0))},
    };
    for (const auto& [sql, expected] : cases) {
        const Variant v = scalar(QString::fromLatin1(sql));
        // Type first, so a date text returned as a string fails even where its value would read
        // the same.
        EXPECT_EQ(v.type(), expected.type()) << sql;
        EXPECT_EQ(v, expected) << sql;
    }
}

TEST_F(EngineTest, ForwardOnlyAndClientCursors)
{
    Recordset forward;
    forward.Open(QStringLiteral("SELECT * FROM PERSONAS"), cn);
    EXPECT_EQ(forward.CursorType(), adOpenForwardOnly);
    // A forward-only cursor reports -1 for RecordCount, and BOF is false because there are rows to
    // read.
    EXPECT_EQ(forward.RecordCount(), -1);
    EXPECT_FALSE(forward.BOF());

    Recordset empty;
    empty.Open(QStringLiteral("SELECT * FROM PERSONAS WHERE ID = 0"), cn, adOpenStatic, adLockReadOnly);
    // With no rows, BOF and EOF are both true at once.
    EXPECT_TRUE(empty.BOF());
    EXPECT_TRUE(empty.EOF_());
    EXPECT_EQ(empty.RecordCount(), 0);

    cn.setCursorLocation(adUseClient);
    Recordset client;
    client.Open(QStringLiteral("PERSONAS"), cn); // a table name opens the table
    EXPECT_EQ(client.CursorType(), adOpenStatic);
    // With client-side cursors a default open gives a static cursor whose count is known: the
    // three rows of PERSONAS.
    EXPECT_EQ(client.RecordCount(), 3);
    client.MoveLast();
    // AbsolutePosition counts from 1, so the last of three rows is 3.
    EXPECT_EQ(client.AbsolutePosition(), 3);
    client.MovePrevious();
    EXPECT_EQ(client.Fields("CODIGO").Value().toString(), "B2");
    client.MoveFirst();
    EXPECT_EQ(client.Fields("CODIGO").Value().toString(), "A1");
    // Moving back from the first row leaves the recordset at BOF rather than failing.
    client.MovePrevious();
    EXPECT_TRUE(client.BOF());

    Recordset none;
    // A statement that returns no rows leaves the recordset closed.
    none.Open(QStringLiteral("UPDATE PERSONAS SET CANT = 2 WHERE ID = 1"), cn);
    EXPECT_EQ(none.State(), adStateClosed);
}

TEST_F(EngineTest, UpdatableRecordsetAddsChangesAndDeletesRows)
{
    Recordset rs;
    // Lower-case keywords, TOP, a with(nolock) hint and a trailing space must all still open as
    // updatable.
    rs.Open(QStringLiteral("select top 1 * from PERSONAS with(nolock) "), cn, adOpenDynamic, adLockOptimistic);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    rs.Fields("CODIGO").setValue("K1");
    rs.Fields("nombre").setValue("Nuevo");
    // The date text is read day-first: "05/03/2026 10:00" is 5 March 2026, as the read-back below
    // checks.
    rs.Fields("FECHA").setValue("05/03/2026 10:00");
    // A comma is taken as the decimal mark: "12,5" is stored as 12.5.
    rs.Fields("KG").setValue("12,5");
    rs.Update();
    // The row is read back: identity and defaults hold their values.
    const qint64 id = rs.Fields("ID").Value().toLong();
    // The fixture has three rows, so the identity given to the new one is 4.
    EXPECT_EQ(id, 4);
    EXPECT_EQ(rs.Fields("ACTIVO").Value().toBool(), true);
    EXPECT_EQ(rs.Fields("ALTA").Value().type(), Variant::Date);
    EXPECT_EQ(scalar(QStringLiteral("SELECT KG FROM PERSONAS WHERE CODIGO = 'K1'")).toDouble(), 12.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FECHA FROM PERSONAS WHERE CODIGO = 'K1'")).toDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(10, 0)));

    Recordset edit;
    // The keyset holds four rows at open: the fixture's three plus K1.
    edit.Open(QStringLiteral("SELECT * FROM PERSONAS ORDER BY ID"), cn, adOpenKeyset, adLockOptimistic);
    edit.Fields("NOMBRE").setValue("Juan Carlos");
    // Before saving, OriginalValue still holds what was read from the row.
    EXPECT_EQ(edit.Fields("NOMBRE").OriginalValue().toString(), "Juan");
    edit.MoveNext(); // moving saves the pending change, as ADO does
    edit.Fields("CANT").setValue(9);
    // The change to CANT on row 2 is dropped, so Delete works on the row as read.
    edit.CancelUpdate();
    edit.Delete();
    // A deleted row can no longer be read while it is current.
    EXPECT_THROW(edit.Fields("ID").Value(), RuntimeError);
    edit.MoveNext();
    EXPECT_EQ(edit.Fields("CODIGO").Value().toString(), "C3");
    // Four rows at open, less the deleted one, gives 3.
    EXPECT_EQ(edit.RecordCount(), 3);

    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE ID = 1")).toString(), "Juan Carlos");
    // Row 2 is gone from the table itself, not only from the recordset.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE ID = 2")).toLong(), 0);
}

TEST_F(EngineTest, RefusedChangesStayPendingAndBadValuesAreRefusedAtOnce)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM PERSONAS WHERE ID = 1"), cn, adOpenKeyset, adLockOptimistic);
    // Values that cannot be converted are refused by setValue itself, before any Update.
    EXPECT_THROW(rs.Fields("FECHA").setValue("no es fecha"), RuntimeError);
    EXPECT_THROW(rs.Fields("KG").setValue("doce"), RuntimeError);
    rs.Fields("CODIGO").setValue("B2"); // taken by another row
    // The duplicate code is only refused by the database on Update.
    EXPECT_THROW(rs.Update(), RuntimeError);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 2627);
    // After the refusal the edit stays pending, so it can still be changed or cancelled.
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    try {
        rs.Close();
        ADD_FAILURE() << "closed with an edit pending";
    } catch (const RuntimeError& e) {
        // Closing with a pending edit is refused and the recordset stays open; once CancelUpdate
        // is called, Close works.
        EXPECT_EQ(e.Number(), adErrIllegalOperation);
    }
    rs.CancelUpdate();
    rs.Close();
    EXPECT_EQ(rs.State(), adStateClosed);
}

TEST_F(EngineTest, ARowChangedElsewhereCannotBeLocated)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM PERSONAS WHERE ID = 1"), cn, adOpenKeyset, adLockOptimistic);
    // The row is deleted through a separate connection after the recordset has read it.
    db->open().Execute(QStringLiteral("DELETE PERSONAS WHERE ID = 1"));
    rs.Fields("NOMBRE").setValue("x");
    // Update cannot find the row it read, so it throws and records the error on cn.
    EXPECT_THROW(rs.Update(), RuntimeError);
    EXPECT_EQ(cn.Errors()[0].Number(), -2147217864);
}

// The engine keeps what a query's columns are with its prepared statement; a
// table changed since, by this connection or another, must show its new columns.
class ChangedTable : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        cn.Execute(QStringLiteral("CREATE TABLE CAMBIA (A INT PRIMARY KEY, B VARCHAR(5))"));
        cn.Execute(QStringLiteral("INSERT INTO CAMBIA VALUES (1, 'uno')"));
        // The same query is read twice before any test changes the table, so every test starts
        // after that query has already been run and read once more.
        EXPECT_EQ(fields(), "A:3:4:1 B:200:5:uno");
        EXPECT_EQ(fields(), "A:3:4:1 B:200:5:uno");
    }

    // Name, type, size and value of each field of the same query every time.
    std::string fields(const QString& query = QStringLiteral("SELECT * FROM CAMBIA WHERE A = 1"))
    {
        // Each field is written as Name:Type:DefinedSize:Value, and the fields are joined by
        // spaces; a null value gives an empty last part, as in "C:200:7:".
        QStringList out;
        Recordset rs = cn.Execute(query);
        for (long i = 0; i < rs.Fields().Count(); ++i) {
            const Field f = rs.Fields(i);
            out << QStringLiteral("%1:%2:%3:%4").arg(f.Name()).arg(f.Type()).arg(f.DefinedSize()).arg(f.Value().toString());
        }
        return out.join(u' ').toStdString();
    }
};

TEST_F(ChangedTable, FieldsFollowAColumnAddedByThisConnection)
{
    // The MONEY column is added by the connection that runs the query.
    cn.Execute(QStringLiteral("ALTER TABLE CAMBIA ADD C MONEY"));
    cn.Execute(QStringLiteral("UPDATE CAMBIA SET C = 2.5"));
    EXPECT_EQ(fields(), "A:3:4:1 B:200:5:uno C:6:8:2.5");
}

TEST_F(ChangedTable, FieldsFollowATableMadeAnewByAnotherConnection)
{
    // One batch, with statements separated by newlines: the table is dropped and made again with
    // other types and no primary key.
    db->open().Execute(QStringLiteral("DROP TABLE CAMBIA\nCREATE TABLE CAMBIA (A INT, B MONEY, C VARCHAR(7))\n"
                                      "INSERT INTO CAMBIA VALUES (1, 2.5, NULL)"));
    EXPECT_EQ(fields(), "A:3:4:1 B:6:8:2.5 C:200:7:");
}

// Columns added, dropped and renamed by another connection of this program or by
// another program, one after the other: the same query read after each change
// shows the table's columns as they are, each with its own values.
TEST_F(ChangedTable, FieldsFollowColumnsChangedElsewhere)
{
    ado::Connection second = db->open();
    // The two ways of changing the table: a second engine connection, or plain SQLite through
    // runAsOtherProgram.
    const std::function<void(const QString&)> others[] = {
        [&](const QString& sql) { second.Execute(sql); },
        [&](const QString& sql) { runAsOtherProgram(db->file(), sql.toUtf8().constData()); },
    };
    // Each change in order, with the fields that the query must show once it is made.
    const struct {
        const char* change;
        const char* fields;
    } steps[] = {
        {"ALTER TABLE CAMBIA ADD C VARCHAR(7)", "A:3:4:1 B:200:5:uno C:200:7:"},
        {"UPDATE CAMBIA SET C = 'tres'", "A:3:4:1 B:200:5:uno C:200:7:tres"},
        {"ALTER TABLE CAMBIA DROP COLUMN B", "A:3:4:1 C:200:7:tres"},
        {"ALTER TABLE CAMBIA RENAME COLUMN C TO D", "A:3:4:1 D:200:7:tres"},
        {"ALTER TABLE CAMBIA ADD E INT", "A:3:4:1 D:200:7:tres E:3:4:"},
        {"ALTER TABLE CAMBIA DROP COLUMN D", "A:3:4:1 E:3:4:"},
    };
    for (const auto& other : others) {
        // The trace label is chosen by comparing the element's address with the first element.
        SCOPED_TRACE(&other == others ? "another connection" : "another program");
        // The table is rebuilt by this connection, with statements separated by CRLF, so each way
        // of changing it starts from the same two columns.
        cn.Execute(QStringLiteral("DROP TABLE CAMBIA\r\nCREATE TABLE CAMBIA (A INT PRIMARY KEY, B VARCHAR(5))\r\n"
                                  "INSERT INTO CAMBIA VALUES (1, 'uno')"));
        // With a literal and without (a batch without one needs nothing of the schema).
        for (const QString& query : {QStringLiteral("SELECT * FROM CAMBIA"), QStringLiteral("SELECT * FROM CAMBIA WHERE A = 1")})
            EXPECT_EQ(fields(query), "A:3:4:1 B:200:5:uno");
        for (const auto& s : steps) {
            SCOPED_TRACE(s.change);
            other(QString::fromUtf8(s.change));
            // After each change both queries are read: without a literal, then with WHERE A = 1.
            EXPECT_EQ(fields(QStringLiteral("SELECT * FROM CAMBIA")), s.fields);
            EXPECT_EQ(fields(), s.fields);
        }
    }
}

TEST_F(EngineTest, SchemaListsFindTablesAndViewsInAnyCase)
{
    // Lists each row of the schema as the asked column, a colon, and then TABLE_TYPE for tables or
    // TABLE_NAME for columns.
    auto names = [&](long schema, const std::vector<Variant>& restrictions, const char* column) {
        QStringList out;
        Recordset rs = cn.OpenSchema(schema, restrictions);
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.Fields(column).Value().toString() + u':' + rs.Fields(schema == adSchemaTables ? "TABLE_TYPE" : "TABLE_NAME").Value().toString();
        return out;
    };
    EXPECT_EQ(names(adSchemaTables, {}, "TABLE_NAME"), QStringList({"PERSONAS:TABLE", "PIEZAS:TABLE", "VT_PERSONAS:VIEW"}));
    // The restrictions go by position: catalog, schema, table name, then table type; a null
    // Variant leaves that position unrestricted.
    EXPECT_EQ(names(adSchemaTables, {Variant(), Variant(), "vt_personas"}, "TABLE_NAME"), QStringList({"VT_PERSONAS:VIEW"}));
    // Every restriction matches in any case, the table type "table" included.
    EXPECT_EQ(names(adSchemaTables, {"MOTOR", "DBO", "Personas", "table"}, "TABLE_NAME"), QStringList({"PERSONAS:TABLE"}));
    // A catalog that names no database of this connection matches nothing.
    EXPECT_TRUE(names(adSchemaTables, {"otra"}, "TABLE_NAME").isEmpty());
    EXPECT_EQ(names(adSchemaColumns, {"motor", Variant(), "personas", "nombre"}, "COLUMN_NAME"), QStringList({"NOMBRE:PERSONAS"}));
    // A view's columns are listed in the order the view gives them.
    EXPECT_EQ(names(adSchemaColumns, {Variant(), Variant(), "VT_PERSONAS"}, "COLUMN_NAME"),
              QStringList({"ID:VT_PERSONAS", "CODIGO:VT_PERSONAS", "NOMBRE:VT_PERSONAS"}));

    Recordset cols = cn.OpenSchema(adSchemaColumns, {Variant(), Variant(), "PERSONAS", "CODIGO"});
    // The schema list reports CODIGO as adChar with length 10, and as not nullable.
    EXPECT_EQ(cols.Fields("DATA_TYPE").Value().toLong(), adChar);
    EXPECT_EQ(cols.Fields("CHARACTER_MAXIMUM_LENGTH").Value().toLong(), 10);
    EXPECT_EQ(cols.Fields("IS_NULLABLE").Value().toBool(), false);
    // A schema number the engine does not list throws.
    EXPECT_THROW(cn.OpenSchema(12), RuntimeError);
}

} // namespace
