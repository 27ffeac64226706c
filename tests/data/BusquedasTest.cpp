// One-row lookups and extreme values on the demo database: the statement each
// builds (read back from the recordset it leaves open) and what it answers.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh copy of the demo database opened as "admin", a recorder for message
// boxes, and db bound to the program-wide connection object. Members are built in declaration
// order, so db is bound only after demo has opened the object it refers to.
class Busquedas : public ::testing::Test {
protected:
    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();

    // Runs one statement through the connection object and stops, printing the SQL, if the
    // connection's error collection is not empty afterwards. Because this ASSERT sits in a void
    // helper, it returns only from Ejecutar; the calling test records the failure and carries on.
    void Ejecutar(const QString& sql)
    {
        db.EjecutaConsultaSQL(sql);
        ASSERT_EQ(db.gCnn.Errors().Count(), 0) << sql.toStdString();
    }
};

// Each case checks both the answer and the exact statement left in the recordset's Source, so
// spacing, quoting and the WHERE keyword are all pinned.
TEST_F(Busquedas, ExistenceTestsBuildTheirStatementAndLeaveTheRowOpen)
{
    struct Caso {
        const char* nombre;
        bool trimmed; // ExisteEnTabla (true) or ExisteEnTablaST (false)
        QString valor;
        QString campo;
        Variant tipo;
        // With value and field empty, the condition is the only filter: a leading lower-case where
        // is kept as written, and a bare condition gets WHERE put in front.
        QString condicion;
        QString sentencia;
        bool existe;
    };
    // Trimmed lookups read SELECT TOP 1 and wrap the column in LTRIM(RTRIM()), so " NO " is sent
    // as 'NO'. The untrimmed one compares the column as stored and is expected not to find "NO". A
    // single quote is doubled, so N'O becomes 'N''O' and stays inside the literal.
    const Caso casos[] = {
        {"text, trimmed on both sides", true, QStringLiteral(" NO "), QStringLiteral("IDARTICULO"), Variant(8), QString(),
         QStringLiteral("SELECT TOP 1  * FROM V_MA_ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(IDARTICULO)) ='NO'"), true},
        {"text as given", false, QStringLiteral("NO"), QStringLiteral("IDARTICULO"), Variant(8), QString(),
         QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock)   WHERE IDARTICULO ='NO'"), false},
        {"quote in the value stays a value", true, QStringLiteral("N'O"), QStringLiteral("IDARTICULO"), Variant(8), QString(),
         QStringLiteral("SELECT TOP 1  * FROM V_MA_ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(IDARTICULO)) ='N''O'"), false},
        {"condition with lower-case where", true, QString(), QString(), Variant(8),
         QStringLiteral(" where IDRUBRO = '   B'"),
         QStringLiteral("SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock)   where IDRUBRO = '   B'"), true},
        {"condition without where", false, QString(), QString(), Variant(8), QStringLiteral("IDRUBRO = '   B'"),
         QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock)   WHERE IDRUBRO = '   B'"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new recordset for each case, so Source shows only the statement of that call.
        ado::Recordset rs;
        const bool existe = c.trimmed ? db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), c.valor, c.campo, &rs, c.tipo, c.condicion)
                                      : db.ExisteEnTablaST(QStringLiteral("V_MA_ARTICULOS"), c.valor, c.campo, &rs, c.tipo,
                                                           c.condicion);
        EXPECT_EQ(existe, c.existe);
        EXPECT_EQ(rs.Source(), c.sentencia);
        // Only a found row leaves the recordset on a row whose Descripcion can be read.
        if (existe) {
            EXPECT_FALSE(rs.Fields("Descripcion").Value().toString().isEmpty());
        }
    }
}

// With type code 3 the value is written as the number it starts with: "0012abc" gives 12, "abc"
// gives 0, and " 1 2" gives 12 with its spaces dropped.
TEST_F(Busquedas, NumericTypeCodesWriteTheLeadingNumber)
{
    // The row with 12 lets the first and third cases find something and leaves 0 unmatched.
    Ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEO_CAB (IDPREPARACION, USUARIO) VALUES (12, 'X')"));
    struct Caso {
        QString valor;
        QString comparacion;
        bool existe;
    };
    const Caso casos[] = {{QStringLiteral("0012abc"), QStringLiteral("IDPREPARACION = 12"), true},
                          {QStringLiteral("abc"), QStringLiteral("IDPREPARACION = 0"), false},
                          {QStringLiteral(" 1 2"), QStringLiteral("IDPREPARACION = 12"), true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        ado::Recordset rs;
        EXPECT_EQ(db.ExisteEnTabla(QStringLiteral("V_MV_TROPA_CUARTEO_CAB"), c.valor, QStringLiteral("IDPREPARACION"), &rs, Variant(3)),
                  c.existe);
        // Only the tail after WHERE is compared; the select part is covered by the previous test.
        EXPECT_TRUE(rs.Source().endsWith(QStringLiteral("WHERE ") + c.comparacion)) << rs.Source().toStdString();
    }
}

// DatosTabla answers the named column of the first matching row as a string Variant. A null
// column, no row, or a condition that excludes the row all come back as an empty string.
TEST_F(Busquedas, DatosTablaReadsOneColumnOfTheFirstMatchingRow)
{
    // The code is right-aligned with leading spaces, so only trimmed comparisons reach it.
    // FechaAlta is given as day-first text.
    Ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion, DescripAbrev, FechaAlta) "
                            "VALUES ('                      777', 'PRUEBA', NULL, '15/01/2025 08:30:00')"));
    struct Caso {
        const char* nombre;
        QString valor;
        QString devuelto;
        QString campo;
        Variant tipo;
        QString condicion;
        bool usaTrim;
        QString esperado;
    };
    // A type given as a single quote acts as text, like code 8. A blank condition adds no filter.
    // Type code 7 finds the row by its date, written as the same day-first text.
    const Caso casos[] = {
        {"trimmed text", QStringLiteral("777 "), QStringLiteral("Descripcion"), QStringLiteral("IDARTICULO"), Variant(8), QString(), true,
         QStringLiteral("PRUEBA")},
        {"quote type is text", QStringLiteral("777"), QStringLiteral("Descripcion"), QStringLiteral("IDARTICULO"),
         Variant(QStringLiteral("'")), QString(), true, QStringLiteral("PRUEBA")},
        {"untrimmed misses the aligned code", QStringLiteral("777"), QStringLiteral("Descripcion"), QStringLiteral("IDARTICULO"),
         Variant(8), QString(), false, QString()},
        {"null column", QStringLiteral("777"), QStringLiteral("DescripAbrev"), QStringLiteral("IDARTICULO"), Variant(8), QString(),
         true, QString()},
        {"no row", QStringLiteral("nada"), QStringLiteral("Descripcion"), QStringLiteral("IDARTICULO"), Variant(8), QString(), true,
         QString()},
        {"extra condition", QStringLiteral("777"), QStringLiteral("Descripcion"), QStringLiteral("IDARTICULO"), Variant(8),
         QStringLiteral("Suspendido = 1"), true, QString()},
        {"blank condition adds nothing", QStringLiteral("777"), QStringLiteral("Descripcion"), QStringLiteral("IDARTICULO"),
         Variant(8), QStringLiteral("  "), true, QStringLiteral("PRUEBA")},
        {"date the server reads", QStringLiteral("15/01/2025 08:30:00"), QStringLiteral("Descripcion"), QStringLiteral("FechaAlta"),
         Variant(7), QString(), true, QStringLiteral("PRUEBA")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Variant valor = db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), c.valor, c.devuelto, c.campo, c.tipo, c.condicion, c.usaTrim);
        // The type is checked even for empty results, so an absent value is an empty string and
        // not a null Variant.
        EXPECT_EQ(valor.type(), Variant::String);
        EXPECT_EQ(valor.toString(), c.esperado);
    }
}

// With the last argument true, the failure shows only the box from opening the recordset, answered
// Abort, and the lookup returns an empty string.
TEST_F(Busquedas, DatosTablaIgnoringErrorsShowsOnlyTheOpeningDialog)
{
    dlg.expectMessage(ui::vbAbort, QStringLiteral("Ha ocurrido el Siguiente Error"));
    const Variant valor = db.DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("Codigo"),
                                        Variant(8), QString(), true, true);
    EXPECT_EQ(valor.toString(), QString());
    // Only the last 27 characters are compared, "t Aviso al operador!!! - 5 ", which leaves the
    // start of the title free.
    EXPECT_EQ(dlg.shown()[0].title.right(27), QStringLiteral("AbrirRecordset Aviso al operador!!! - 5 ").right(27));
}

// A missing column makes the lookup fail with an Abort, Retry, Ignore box; answered Abort, it
// returns false. The column name is only looked for in the box text, with case ignored.
TEST_F(Busquedas, AFailingLookupAsksAbortRetryIgnore)
{
    dlg.expectMessage(ui::vbAbort);
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("1"), QStringLiteral("NO_HAY_COLUMNA")));
    EXPECT_EQ(dlg.shown()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(dlg.shown()[0].style, ui::vbAbortRetryIgnore + ui::vbCritical);
    EXPECT_TRUE(dlg.shown()[0].text.contains(QStringLiteral("NO_HAY_COLUMNA"), Qt::CaseInsensitive));
}

// The second lookup is handed the recordset that is still open from the first one. It must end on
// the BCO1 row, whose Codigo is read afterwards.
TEST_F(Busquedas, ALookupReusesTheCallersOpenRecordset)
{
    ado::Recordset rs;
    ASSERT_TRUE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("CAJA"), QStringLiteral("CodigoOpcional"), &rs));
    ASSERT_TRUE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("BCO1"), QStringLiteral("CodigoOpcional"), &rs));
    EXPECT_EQ(rs.Fields("Codigo").Value().toString(), QStringLiteral("110102001001"));
}

// On an empty table, type code 3 gives 0 and type code 7 gives an empty string. Lower-case table
// and column names are accepted, a condition with surrounding spaces still filters, and an empty
// one filters nothing.
TEST_F(Busquedas, ExtremeValues)
{
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MV_TROPA_AUX"), QStringLiteral("ID"), Variant(3)).toDouble(), 0.0)
        << "an empty table gives 0";
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MV_TROPA_AUX"), QStringLiteral("ID"), Variant(7)), Variant(QString()));

    // Two rows, so that the maximum and the minimum differ.
    Ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEO_CAB (IDPREPARACION) VALUES (9001)"));
    Ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEO_CAB (IDPREPARACION) VALUES (9005)"));
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("v_mv_tropa_cuarteo_cab"), QStringLiteral("idpreparacion"), Variant(3)).toDouble(), 9005.0);
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MV_TROPA_CUARTEO_CAB"), QStringLiteral("IDPREPARACION"), Variant(3),
                             Variant(QStringLiteral(" IDPREPARACION < 9005 ")))
                  .toDouble(),
              9001.0);
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MV_TROPA_CUARTEO_CAB"), QStringLiteral("IDPREPARACION"), Variant(3), Variant(QString()))
                  .toDouble(),
              9005.0)
        << "an empty condition adds no WHERE";
    // The condition drops 9001, so a minimum of 9005 shows that it was applied.
    EXPECT_EQ(db.BuscaMinimo(QStringLiteral("V_MV_TROPA_CUARTEO_CAB"), QStringLiteral("IDPREPARACION"), Variant(),
                             Variant(QStringLiteral("IDPREPARACION > 9001")))
                  .toDouble(),
              9005.0);
    EXPECT_EQ(db.BuscaUltimoCodigo(QStringLiteral("V_MV_TROPA_CUARTEO_CAB"), QStringLiteral("IDPREPARACION"), Variant(8), QStringLiteral("   "))
                  .toDouble(),
              9005.0);
    // No box is queued here: a missing table reaches the caller as RuntimeError.
    EXPECT_THROW(db.BuscaMaximo(QStringLiteral("NO_EXISTE"), QStringLiteral("X")), RuntimeError)
        << "extreme values leave failures to the caller";
}

// Right-justified to 25 characters, cero is 13 spaces and 12 digits, and alto is 14 spaces and 11
// digits. At position 13 cero has '0' where alto has a space, so as text cero sorts higher; the
// article table's maximum has to leave it out for alto to stay the answer.
TEST_F(Busquedas, HighestArticleCodeLeavesOutCodesBeginningWithZero)
{
    // Codes are right-aligned, so the longest code is the highest.
    const QString cero = QStringLiteral("099999999999").rightJustified(25);
    const QString alto = QStringLiteral("88888888888").rightJustified(25);
    Ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion) VALUES ('") + alto + QStringLiteral("', 'ALTO')"));
    // Checked before the zero-led code exists and again after it, so the second result shows the
    // rule at work.
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO"), Variant(7)).toString(), alto);
    Ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion) VALUES ('") + cero + QStringLiteral("', 'CERO')"));
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO"), Variant(7)).toString(), alto);
    // 88888888888 lies beyond the 32-bit integer range, and the numeric result must keep it whole.
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO"), Variant(3)).toDouble(), 88888888888.0);
    // Here the expression is a quoted literal on another table, and its maximum is cero itself.
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MV_TROPA_STOCK"), QStringLiteral("'") + cero + QStringLiteral("'"), Variant(7)).toString(),
              cero)
        << "other tables keep such a maximum";
    // A caller's condition that lets zero codes through again: the rule runs once
    // and the routine ends.
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO"), Variant(7),
                             Variant(QStringLiteral("1=1 OR 1=1")))
                  .toString(),
              cero);
}

} // namespace

namespace {

// Typed search text and dates written by the literal helpers find exactly what
// was typed or meant, on the engine the connection speaks.
TEST_F(Busquedas, LikeTextAndDateLiteralsFindWhatWasMeant)
{
    // A table of its own, so every row read back was written by the helpers.
    Ejecutar(QStringLiteral("CREATE TABLE PruebaLiterales (Texto VARCHAR(40), Fecha DATETIME)"));
    // Texts holding a quote and the LIKE signs %, _ and [, next to look-alikes (500, axb, x) that
    // an unescaped pattern would also match.
    const QStringList textos = {QStringLiteral("D'ANGELO"), QStringLiteral("50%"), QStringLiteral("500"),
                                QStringLiteral("a_b"), QStringLiteral("axb"), QStringLiteral("[x"), QStringLiteral("x")};
    // Each row gets 23:59:58 on 5 March 2024, one second before the next day. A date moved by
    // rounding, or read month-first, would show in the counts below.
    for (const QString& t : textos)
        Ejecutar(QStringLiteral("INSERT INTO PruebaLiterales (Texto, Fecha) VALUES (%1, %2)")
                     .arg(db.SQLValue(Variant(t)), db.SQLFecha(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 58)))));

    struct Caso {
        QString buscado;
        QStringList hallados;
    };
    // Each search must find only its own text: 50% and not 500, a_b and not axb, [x and not x.
    const Caso casos[] = {
        {QStringLiteral("D'ANGELO"), {QStringLiteral("D'ANGELO")}},
        {QStringLiteral("50%"), {QStringLiteral("50%")}},
        {QStringLiteral("a_b"), {QStringLiteral("a_b")}},
        {QStringLiteral("[x"), {QStringLiteral("[x")}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(demo.Columna(QStringLiteral("SELECT Texto FROM PruebaLiterales WHERE Texto LIKE '%") +
                               DB_Dll::SQLLike(c.buscado) + QStringLiteral("%'")),
                  c.hallados)
            << c.buscado.toStdString();
    }

    // Midnight of 5 March and of 6 March bound a half-open range that must hold all seven rows.
    const QString dia = db.SQLFecha(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), false);
    const QString siguiente = db.SQLFecha(QDateTime(QDate(2024, 3, 6), QTime(0, 0)), false);
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM PruebaLiterales WHERE Fecha >= %1 AND Fecha < %2")
                               .arg(dia, siguiente)),
              QStringList{QStringLiteral("7")});
    // Style 103 prints dd/mm/yyyy, so 05/03/2024 confirms that the stored day is 5 March.
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT CONVERT(varchar, Fecha, 103) FROM PruebaLiterales WHERE Texto = 'x'")),
              QStringList{QStringLiteral("05/03/2024")});
}

// A remark is stored as the operator typed it, whatever it looks like; a date
// column still reads day-first text as the date it names.
TEST_F(Busquedas, TypedTextIsStoredAsTyped)
{
    // The remarks mix the @Admin_ marker in two cases with date-like text and a quote.
    Ejecutar(QStringLiteral("CREATE TABLE PruebaTexto (Id INT, Obs VARCHAR(40), Fecha DATETIME)"));
    const QString observaciones[] = {QStringLiteral("x@Admin_y"), QStringLiteral("12/12/2024"),
                                     QStringLiteral("31/12/2024 23:59"), QStringLiteral("it's @ADMIN_ 05/03/2026")};
    int id = 0;
    // The statement names @Admin_PruebaTexto while the table is PruebaTexto. The rows are expected
    // in PruebaTexto, so the prefix in the table name is resolved while the same marker inside a
    // value is left as typed.
    for (const QString& obs : observaciones)
        Ejecutar(QStringLiteral("INSERT INTO @Admin_PruebaTexto (Id, Obs, Fecha) VALUES (%1, %2, '05/03/2026')")
                     .arg(++id)
                     .arg(db.SQLValue(Variant(obs))));
    // Read back in Id order, each remark must equal what was typed, character for character.
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT Obs FROM PruebaTexto ORDER BY Id")), QStringList(std::begin(observaciones), std::end(observaciones)));
    // All four rows hold 5 March 2026, so '05/03/2026' was read day-first.
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM PruebaTexto WHERE Fecha = '2026-03-05 00:00:00'")),
              QStringList{QStringLiteral("4")});
    // Found again by what was typed.
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT Id FROM PruebaTexto WHERE Obs = '12/12/2024'")), QStringList{QStringLiteral("2")});
}

} // namespace
