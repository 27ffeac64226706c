// Date texts (day-first, and the ISO forms the server reads alike whatever its
// date format) wherever the server converts them to a date column: assigned
// through every form a statement offers, or compared. What lands in the file is
// read raw (OtherProgram.h).
#include "OtherProgram.h"
#include <cstring>

namespace {

class DatePlaces : public EngineTest {
protected:
    QString stored(const char* column, const char* from)
    {
        return storedValues(db->file(), QString::fromUtf8(column), QString::fromUtf8(from));
    }
    void otherProgram(const char* sql) { runAsOtherProgram(db->file(), sql); }
    // The codes of the rows of PERSONAS a condition finds, in order.
    QString found(const char* condition)
    {
        ado::Recordset rs = cn.Execute(QStringLiteral("SELECT CODIGO FROM PERSONAS WHERE ") + QString::fromUtf8(condition)
                                       + QStringLiteral(" ORDER BY CODIGO"));
        QStringList codes;
        for (; !rs.EOF_(); rs.MoveNext())
            codes << rs.Fields(0).Value().toString();
        return codes.join(u' ');
    }
};

TEST_F(DatePlaces, ADateTextAssignedToADateColumnIsStoredAsADate)
{
    // Each statement writes row H1 (the newest) of PERSONAS, whose FECHA is a
    // date and NOMBRE text; an update first makes the row.
    const char* const fila = "INSERT INTO PERSONAS (CODIGO) VALUES ('H1')\r\n";
    const struct {
        const char* caso;
        QString sql;
        const char* fecha;  // FECHA as stored
        const char* nombre; // NOMBRE as stored
    } casos[] = {
        {"values, day-first", "INSERT INTO PERSONAS (CODIGO, NOMBRE, FECHA) VALUES ('H1', '13/12/2026', '13/12/2026 01:05:15')",
         "2026-12-13 01:05:15", "13/12/2026"},
        {"values, ISO date", "INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('H1', '2025-03-05')", "2025-03-05 00:00:00", "NULL"},
        {"values, ISO with T", "INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('H1', '2025-03-05T10:20:30')",
         "2025-03-05 10:20:30", "NULL"},
        {"values, digits alone", "INSERT INTO PERSONAS (CODIGO, NOMBRE, FECHA) VALUES ('H1', '20250305', '20250305')",
         "2025-03-05 00:00:00", "20250305"},
        {"values, digits and time", "INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('H1', '20250305 10:20')",
         "2025-03-05 10:20:00", "NULL"},
        {"values, the engine's own form", "INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('H1', '2025-03-05 10:20:30')",
         "2025-03-05 10:20:30", "NULL"},
        {"values, COALESCE", "INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('H1', COALESCE(NULL, '13/12/2026 01:05:15'))",
         "2026-12-13 01:05:15", "NULL"},
        {"values, ISNULL", "INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('H1', ISNULL(NULL, '2026-12-13T01:05:15'))",
         "2026-12-13 01:05:15", "NULL"},
        {"values, CASE", "INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('H1', CASE WHEN 1 = 2 THEN NULL ELSE '13/12/2026' END)",
         "2026-12-13 00:00:00", "NULL"},
        // The slaughter list's closing writes its stock rows so: an alias after
        // the date, and a second branch without one.
        {"select, AS alias and a second branch",
         "INSERT INTO PERSONAS (CODIGO, NOMBRE, FECHA) SELECT 'H1', '13/12/2026' AS nombre, '13/12/2026 01:05:15' AS fecha "
         "FROM PERSONAS WHERE ID = 1 UNION ALL SELECT 'H0', '13/12/2026', '13/12/2026 01:05:15' FROM PERSONAS WHERE ID = 1 "
         "ORDER BY 1",
         "2026-12-13 01:05:15", "13/12/2026"},
        {"select, alias without AS",
         "INSERT INTO PERSONAS (CODIGO, NOMBRE, FECHA) SELECT 'H1', '13/12/2026' nombre, '13/12/2026 01:05:15' fecha "
         "FROM PERSONAS WHERE ID = 1",
         "2026-12-13 01:05:15", "13/12/2026"},
        {"select, three branches", "INSERT INTO PERSONAS (CODIGO, FECHA) SELECT 'H0', '13/12/2026 01:05:15' "
         "UNION SELECT 'H00', '2026-12-13 01:05:15' UNION ALL SELECT 'H1', '2026-12-13T01:05:15'",
         "2026-12-13 01:05:15", "NULL"},
        {"select, CASE", "INSERT INTO PERSONAS (CODIGO, NOMBRE, FECHA) SELECT 'H1', CASE WHEN ID = 1 THEN '13/12/2026' END, "
         "CASE WHEN ID = 1 THEN '13/12/2026 01:05:15' ELSE '14/12/2026' END FROM PERSONAS WHERE ID = 1",
         "2026-12-13 01:05:15", "13/12/2026"},
        {"select, COALESCE", "INSERT INTO PERSONAS (CODIGO, FECHA) SELECT 'H1', COALESCE(NULL, '13/12/2026 01:05:15') AS f",
         "2026-12-13 01:05:15", "NULL"},
        {"update, text", QString::fromUtf8(fila) + "UPDATE PERSONAS SET NOMBRE = '13/12/2026', FECHA = '2026-12-13T01:05:15' "
         "WHERE CODIGO = 'H1'",
         "2026-12-13 01:05:15", "13/12/2026"},
        {"update, sub-query", QString::fromUtf8(fila) + "UPDATE PERSONAS SET FECHA = (SELECT '13/12/2026 01:05:15'), "
         "NOMBRE = (SELECT '13/12/2026') WHERE CODIGO = 'H1'",
         "2026-12-13 01:05:15", "13/12/2026"},
        {"update, CASE", QString::fromUtf8(fila) + "UPDATE PERSONAS SET FECHA = CASE WHEN CODIGO = 'H1' THEN "
         "'13/12/2026 01:05:15' ELSE '01/01/2000' END, CANT = 1 WHERE CODIGO = 'H1'",
         "2026-12-13 01:05:15", "NULL"},
        {"update, COALESCE over the column", QString::fromUtf8(fila) + "UPDATE PERSONAS SET FECHA = COALESCE(FECHA, "
         "'13/12/2026 01:05:15') WHERE CODIGO = 'H1'",
         "2026-12-13 01:05:15", "NULL"},
        {"update, ISNULL", QString::fromUtf8(fila) + "UPDATE PERSONAS SET FECHA = ISNULL(NULL, '20261213 01:05:15') "
         "WHERE CODIGO = 'H1'",
         "2026-12-13 01:05:15", "NULL"},
        {"update, IIF", QString::fromUtf8(fila) + "UPDATE PERSONAS SET FECHA = IIF(1 = 1, '13/12/2026 01:05:15', NULL) "
         "WHERE CODIGO = 'H1'",
         "2026-12-13 01:05:15", "NULL"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        cn.Execute(QStringLiteral("DELETE FROM PERSONAS WHERE CODIGO LIKE 'H%'"));
        cn.Execute(c.sql);
        const char* escritas = "PERSONAS WHERE CODIGO GLOB 'H*'";
        EXPECT_EQ(stored("max(CODIGO GLOB 'H1')", escritas), "1");
        EXPECT_EQ(stored("FECHA", escritas), c.fecha);
        EXPECT_EQ(stored("NOMBRE", escritas), c.nombre);
    }

    // A column of the date type alone takes the day.
    cn.Execute(QStringLiteral("CREATE TABLE DIAS (ID INTEGER PRIMARY KEY, DIA DATE, NOTA VARCHAR(20))"));
    for (const char* sql : {"INSERT INTO DIAS (DIA, NOTA) VALUES ('13/12/2026 01:05:15', '13/12/2026')",
                            "INSERT INTO DIAS (DIA, NOTA) SELECT '2026-12-13T01:05:15', '13/12/2026' UNION ALL "
                            "SELECT '20261213', '13/12/2026'",
                            "UPDATE DIAS SET DIA = CASE WHEN ID > 0 THEN '13/12/2026' END, NOTA = '13/12/2026'"}) {
        SCOPED_TRACE(sql);
        cn.Execute(QString::fromUtf8(sql));
        EXPECT_EQ(stored("DIA", "DIAS"), "2026-12-13");
        EXPECT_EQ(stored("NOTA", "DIAS"), "13/12/2026");
    }
}

TEST_F(DatePlaces, WhateverWritesADateColumnStoresADateOrFails)
{
    // T is made through the connection, as a batch may make its own table; each
    // case writes its rows anew.
    cn.Execute(QStringLiteral("CREATE TABLE T (P INT, FECHA DATETIME, DIA DATE, NOMBRE VARCHAR(20) COLLATE SQLSRV)"));
    const auto valores = [](const char* valor) {
        return QStringLiteral("INSERT INTO T (P, FECHA) VALUES (1, %1)").arg(QLatin1String(valor));
    };
    const struct {
        const char* caso;
        QString sql;
        const char* fecha; // FECHA as stored, each value once
    } casos[] = {
        {"derived table", "INSERT INTO T (P, FECHA) SELECT 1, F FROM (SELECT '07/03/2025' AS F) X", "2025-03-07 00:00:00"},
        {"every column of a derived table", "INSERT INTO T SELECT * FROM (SELECT 1 AS P, '08/03/2025' AS F, NULL AS D, NULL AS N) X",
         "2025-03-08 00:00:00"},
        {"joined derived table", "INSERT INTO T (P, FECHA) SELECT 1, F FROM PERSONAS P JOIN (SELECT '23/03/2025' AS F) X ON 1=1",
         "2025-03-23 00:00:00"},
        {"union in a derived table",
         "INSERT INTO T (P, FECHA) SELECT 1, X.F FROM (SELECT '01/04/2025' AS F UNION SELECT '02/04/2025') X",
         "2025-04-01 00:00:00 | 2025-04-02 00:00:00"},
        {"aggregate", "INSERT INTO T (P, FECHA) SELECT 1, MAX('11/03/2025')", "2025-03-11 00:00:00"},
        {"NULLIF", valores("NULLIF('31/03/2025', '')"), "2025-03-31 00:00:00"},
        {"LTRIM", valores("LTRIM('12/03/2025')"), "2025-03-12 00:00:00"},
        {"joined texts", valores("'13/03/' + '2025'"), "2025-03-13 00:00:00"},
        {"CAST to a text", valores("CAST('14/03/2025' AS varchar(10))"), "2025-03-14 00:00:00"},
        {"SUBSTRING", valores("SUBSTRING('x15/03/2025 10:20', 2, 16)"), "2025-03-15 10:20:00"},
        {"blanks around", valores("' 05/03/2025 '"), "2025-03-05 00:00:00"},
        {"two-digit year", valores("'05/03/25'"), "2025-03-05 00:00:00"},
        {"year first", valores("'2025/03/05'"), "2025-03-05 00:00:00"},
        {"digits alone through an expression", valores("LTRIM('20250305')"), "2025-03-05 00:00:00"},
        {"empty text", valores("''"), "1900-01-01 00:00:00"},
        {"days since 1900", valores("45000.5"), "2023-03-17 12:00:00"},
        {"update, aggregate sub-query",
         "INSERT INTO T (P) VALUES (1)\r\nUPDATE T SET FECHA = (SELECT MAX('13/12/2026 01:05:15'))", "2026-12-13 01:05:15"},
        {"update from a text column", "INSERT INTO T (P, NOMBRE) VALUES (1, '17/04/2025')\r\nUPDATE T SET FECHA = NOMBRE",
         "2025-04-17 00:00:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        cn.Execute(QStringLiteral("DELETE FROM T"));
        cn.Execute(c.sql);
        EXPECT_EQ(stored("FECHA", "T"), c.fecha);
    }
    // A column of the date type alone takes the day.
    cn.Execute(QStringLiteral("DELETE FROM T"));
    cn.Execute(QStringLiteral("INSERT INTO T (P, DIA) VALUES (1, LTRIM('13/12/2026 01:05:15'))"));
    EXPECT_EQ(stored("DIA", "T"), "2026-12-13");

    // What is no date fails the statement with the server's error, and nothing is written.
    cn.Execute(QStringLiteral("DELETE FROM T"));
    cn.Execute(QStringLiteral("INSERT INTO T (P, FECHA) VALUES (9, '2025-03-05')"));
    const struct {
        const char* sql;
        long native;
    } fallidas[] = {
        {"INSERT INTO T (P, FECHA) VALUES (1, '31/02/2025')", 242},
        {"INSERT INTO T (P, FECHA) VALUES (1, '2025-13-01')", 242},
        {"INSERT INTO T (P, FECHA) VALUES (1, 'abc')", 241},
        {"INSERT INTO T (P, FECHA) VALUES (1, '01/01/1700')", 242},
        {"INSERT INTO T (P, FECHA) VALUES (1, '2025-02-29 00:00:00')", 242},
        {"INSERT INTO T (P, FECHA) VALUES (1, '1752-12-31 23:59:59')", 242},
        {"INSERT INTO T (P, FECHA) VALUES (1, '2025-03-05 24:00:00')", 241},
        {"INSERT INTO T (P, FECHA) SELECT P, LTRIM('abc') FROM T", 241},
        {"INSERT INTO T (P, DIA) VALUES (1, 5)", 206},
        {"UPDATE T SET FECHA = 'abc'", 241},
        {"UPDATE T SET FECHA = '31/02/2025'", 242},
        {"UPDATE T SET DIA = NULLIF('2025-02-30', '')", 241}, // no date to the type date
    };
    for (const auto& f : fallidas) {
        SCOPED_TRACE(f.sql);
        failure(QString::fromUtf8(f.sql));
        ASSERT_GE(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), f.native) << qPrintable(cn.Errors()[0].Description());
        EXPECT_EQ(stored("P || ' ' || ifnull(FECHA, '') || ' ' || ifnull(DIA, '')", "T"), "9 2025-03-05 00:00:00 ");
    }

    // A temporary table of the name hides T: it is guarded as T was, and a date
    // that reaches the hidden T by its schema's name through the guard alone ("*")
    // is refused unless stored as is.
    cn.Execute(QStringLiteral("CREATE TEMP TABLE T (P INT, FECHA DATETIME)"));
    cn.Execute(QStringLiteral("INSERT INTO T (P, FECHA) SELECT * FROM (SELECT 1, '05/03/2025') X"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(varchar(19), FECHA, 120) FROM T")).toString(), "2025-03-05 00:00:00");
    failure(QStringLiteral("INSERT INTO main.T (P, FECHA) SELECT * FROM (SELECT 1, '05/03/2025') X"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 241);
    cn.Execute(QStringLiteral("INSERT INTO main.T (P, FECHA) VALUES (2, '2025-03-06')"));
    EXPECT_EQ(stored("P || ' ' || FECHA", "T"), "2 2025-03-06 00:00:00 | 9 2025-03-05 00:00:00");
}

// A text of digits alone is a date as the server reads one, by whatever a
// statement writes it (4 digits a year, 6 yymmdd, 8 yyyymmdd, any other count no
// date), in CAST and CONVERT as in a column; a number is a count of days.
TEST_F(DatePlaces, DigitsAloneAreADateAsTheServerReadsThem)
{
    cn.Execute(QStringLiteral("CREATE TABLE T (P INT, FECHA DATETIME, DIA DATE, NOMBRE VARCHAR(20) COLLATE SQLSRV)"));
    const auto valores = [](const char* valor) {
        return QStringLiteral("INSERT INTO T (P, FECHA, DIA) VALUES (1, %1, %1)").arg(QLatin1String(valor));
    };
    const struct {
        const char* caso;
        QString sql;
        const char* guardado; // FECHA and DIA as stored, each row once
    } casos[] = {
        {"four digits", valores("'2025'"), "2025-01-01 00:00:00 2025-01-01"},
        {"six digits", valores("'250305'"), "2025-03-05 00:00:00 2025-03-05"},
        {"eight digits", valores("'20250305'"), "2025-03-05 00:00:00 2025-03-05"},
        {"four digits and blanks", valores("' 2025 '"), "2025-01-01 00:00:00 2025-01-01"},
        {"six digits and a time", "INSERT INTO T (P, FECHA) VALUES (1, '250305 10:20')", "2025-03-05 10:20:00 NULL"},
        {"through a function", valores("LTRIM('250305')"), "2025-03-05 00:00:00 2025-03-05"},
        {"joined texts", valores("'20' + '25'"), "2025-01-01 00:00:00 2025-01-01"},
        {"a CASE", valores("CASE WHEN 1 = 1 THEN '250305' END"), "2025-03-05 00:00:00 2025-03-05"},
        {"select list", "INSERT INTO T (P, FECHA, DIA) SELECT 1, '2025', LTRIM('250305') AS D", "2025-01-01 00:00:00 2025-03-05"},
        {"select list, a column", "INSERT INTO T (P, NOMBRE) VALUES (1, '250305')\r\nINSERT INTO T (P, FECHA, DIA) SELECT 2, "
         "NOMBRE, NOMBRE FROM T WHERE P = 1\r\nDELETE FROM T WHERE P = 1", "2025-03-05 00:00:00 2025-03-05"},
        {"update", "INSERT INTO T (P) VALUES (1)\r\nUPDATE T SET FECHA = '2025', DIA = RTRIM('2025')",
         "2025-01-01 00:00:00 2025-01-01"},
        {"update from a text column", "INSERT INTO T (P, NOMBRE) VALUES (1, '20250305')\r\nUPDATE T SET FECHA = NOMBRE",
         "2025-03-05 00:00:00 NULL"},
        {"a number is days", "INSERT INTO T (P, FECHA) VALUES (1, 2025)", "1905-07-19 00:00:00 NULL"},
        {"a number through a function", "INSERT INTO T (P, FECHA) VALUES (1, ABS(-2025))", "1905-07-19 00:00:00 NULL"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        cn.Execute(QStringLiteral("DELETE FROM T"));
        cn.Execute(c.sql);
        EXPECT_EQ(stored("ifnull(FECHA, 'NULL') || ' ' || ifnull(DIA, 'NULL')", "T"), c.guardado);
    }
    cn.Execute(QStringLiteral("DELETE FROM T"));
    const struct {
        const char* sql;
        long native;
    } fallidas[] = {
        {"INSERT INTO T (P, FECHA) VALUES (1, '12345')", 241},
        {"INSERT INTO T (P, FECHA) VALUES (1, '2025123')", 241},
        {"INSERT INTO T (P, FECHA) VALUES (1, '1.5')", 241},
        {"INSERT INTO T (P, FECHA) VALUES (1, '20251332')", 242},
        {"INSERT INTO T (P, DIA) VALUES (1, '0000')", 241}, // no date to the type date
        {"INSERT INTO T (P, FECHA) VALUES (1, LTRIM('12345'))", 241},
        {"INSERT INTO T (P, FECHA) SELECT 1, '123'", 241},
        {"INSERT INTO T (P) VALUES (1)\r\nUPDATE T SET FECHA = '123456789'", 241},
        {"INSERT INTO T (P, FECHA) VALUES (1, 20251231)", 8115},
        {"SELECT CAST('12345' AS datetime)", 241},
    };
    for (const auto& f : fallidas) {
        SCOPED_TRACE(f.sql);
        failure(QString::fromUtf8(f.sql));
        ASSERT_GE(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), f.native) << qPrintable(cn.Errors()[0].Description());
        cn.Execute(QStringLiteral("DELETE FROM T"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(varchar(10), CAST('2025' AS datetime), 120)")).toString(), "2025-01-01");
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(varchar(10), CONVERT(datetime, '250305'), 120)")).toString(), "2025-03-05");
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(varchar(10), CAST(2025 AS datetime), 120)")).toString(), "1905-07-19");
    // A batch that adds a date column reads its later statements against it.
    cn.Execute(QStringLiteral("ALTER TABLE T ADD ALTA DATETIME\r\nINSERT INTO T (P, ALTA) VALUES (1, '2025')\r\n"
                              "INSERT INTO T (P, ALTA) VALUES (2, LTRIM('250305'))"));
    EXPECT_EQ(stored("ALTA", "T"), "2025-01-01 00:00:00 | 2025-03-05 00:00:00");
}

// An empty text is 1900-01-01 wherever it meets a date column, written or
// compared, and so is each text by the rule it is written by.
TEST_F(DatePlaces, AnEmptyTextComparedWithADateIsItsFirstDay)
{
    // A1 is 05/03/2026 14:30, B2 06/03/2026 08:00, C3 has none.
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('E1', '')"));
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('Y1', '2025')"));
    EXPECT_EQ(stored("FECHA", "PERSONAS WHERE CODIGO IN ('E1', 'Y1')"), "1900-01-01 00:00:00 | 2025-01-01 00:00:00");
    const struct {
        const char* condicion;
        const char* codigos;
    } casos[] = {
        {"FECHA = ''", "E1"},
        {"'' = FECHA", "E1"},
        {"FECHA IN ('')", "E1"},
        {"FECHA IN ('', '2025')", "E1 Y1"},
        {"ISNULL(FECHA, '') = ''", "C3 E1"},
        {"COALESCE(FECHA, '') = ''", "C3 E1"},
        {"FECHA <> '' AND FECHA < '2026'", "Y1"},
        {"FECHA = '2025'", "Y1"},
        {"FECHA BETWEEN '2025' AND '260305 23:59'", "A1 Y1"},
        {"FECHA = '250101'", "Y1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(found(c.condicion), QString::fromUtf8(c.codigos)) << c.condicion;
    // A text that is no date fails the statement, as the server fails it.
    failure(QStringLiteral("SELECT CODIGO FROM PERSONAS WHERE FECHA = 'abc'"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 241);
}

// A table's constraints judge the date the row will hold, whatever text gave it.
TEST_F(DatePlaces, AConstraintSeesTheDateTheRowWillHold)
{
    cn.Execute(QStringLiteral("CREATE TABLE PERIODOS (ID INT, DESDE DATETIME, HASTA DATETIME, "
                              "CONSTRAINT CK_PERIODOS CHECK (HASTA >= DESDE))"));
    for (const char* sql : {"INSERT INTO PERIODOS (ID, DESDE, HASTA) VALUES (1, '28/02/2025', '05/03/' + '2025')",
                            "INSERT INTO PERIODOS (ID, DESDE, HASTA) SELECT 2, '28/02/2025', LTRIM('05/03/2025')",
                            "INSERT INTO PERIODOS (ID, DESDE, HASTA) VALUES (3, '250228', LTRIM('250305'))",
                            "UPDATE PERIODOS SET HASTA = RTRIM('01/03/2025') WHERE ID = 1"}) {
        SCOPED_TRACE(sql);
        cn.Execute(QString::fromUtf8(sql));
    }
    EXPECT_EQ(stored("ID || ' ' || DESDE || ' ' || HASTA", "PERIODOS"),
              "1 2025-02-28 00:00:00 2025-03-01 00:00:00 | 2 2025-02-28 00:00:00 2025-03-05 00:00:00 | "
              "3 2025-02-28 00:00:00 2025-03-05 00:00:00");
    failure(QStringLiteral("UPDATE PERIODOS SET HASTA = '27/02/' + '2025' WHERE ID = 1"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 547);
}

// A column may take a name the engine also gives a table's row key ("rowid", and
// its other names), and hold anything, NULL too: the guard finds the row by the
// name that still reaches the key, and with none left refuses a date it cannot
// convert in place.
TEST_F(DatePlaces, AColumnNamedAsTheRowKeyLeavesTheGuardItsRow)
{
    cn.Execute(QStringLiteral("CREATE TABLE R1 (rowid INT, D DATETIME)"));
    cn.Execute(QStringLiteral("INSERT INTO R1 SELECT * FROM (SELECT NULL AS R, '05/03/2025' AS D) X"));
    cn.Execute(QStringLiteral("INSERT INTO R1 SELECT * FROM (SELECT 7 AS R, '06/03/2025' AS D) X"));
    EXPECT_EQ(stored("ifnull(rowid, 'NULL') || ' ' || D", "R1"), "7 2025-03-06 00:00:00 | NULL 2025-03-05 00:00:00");
    cn.Execute(QStringLiteral("CREATE TABLE R3 (rowid INT, _rowid_ INT, oid INT, D DATETIME)"));
    cn.Execute(QStringLiteral("INSERT INTO R3 SELECT * FROM (SELECT NULL AS A, NULL AS B, NULL AS C, '2025-03-07 00:00:00' AS D) X"));
    failure(QStringLiteral("INSERT INTO R3 SELECT * FROM (SELECT NULL AS A, NULL AS B, NULL AS C, '08/03/2025' AS D) X"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 241);
    EXPECT_EQ(stored("D", "R3"), "2025-03-07 00:00:00");
}

// A statement of any kind that writes finds the guard fitted to the schema: here
// a DELETE, whose trigger writes a date into a column another program added, and
// again after an ALTER TABLE that failed (the guard is off while one runs).
TEST_F(DatePlaces, AWriteOfAnyKindFindsTheGuardInPlace)
{
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET NOMBRE = 'x' WHERE CODIGO = 'A1'")); // the guard in place
    otherProgram("ALTER TABLE PIEZAS ADD COLUMN BAJA DATETIME; CREATE TRIGGER PERSONAS_BAJA AFTER DELETE ON PERSONAS "
                 "BEGIN INSERT INTO PIEZAS (BAJA) VALUES ('05/03/2025'); END");
    cn.Execute(QStringLiteral("DELETE FROM PERSONAS WHERE CODIGO = 'C3'"));
    EXPECT_EQ(stored("BAJA", "PIEZAS"), "2025-03-05 00:00:00");
    failure(QStringLiteral("ALTER TABLE PIEZAS ADD BAJA INT"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 2705);
    cn.Execute(QStringLiteral("DELETE FROM PERSONAS WHERE CODIGO = 'B2'"));
    EXPECT_EQ(stored("BAJA", "PIEZAS"), "2025-03-05 00:00:00");
}

TEST_F(DatePlaces, AColumnAddedWithADefaultGivesEveryRowADate)
{
    // A table made with a date column's default: the rows that take it hold its day.
    cn.Execute(QStringLiteral("CREATE TABLE AVISOS (ID INT, DESDE DATETIME DEFAULT '2025', HASTA DATE DEFAULT ('250305'), "
                              "CERO DATETIME DEFAULT 0)"));
    cn.Execute(QStringLiteral("INSERT INTO AVISOS (ID) VALUES (1)"));
    EXPECT_EQ(stored("DESDE || ' ' || HASTA || ' ' || CERO", "AVISOS"), "2025-01-01 00:00:00 2025-03-05 1900-01-01 00:00:00");
    failure(QStringLiteral("CREATE TABLE OTROS (ID INT, DESDE DATETIME DEFAULT '12345')"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 241);

    cn.Execute(QStringLiteral("ALTER TABLE dbo.PERSONAS ADD BAJA DATETIME NOT NULL CONSTRAINT DF_PERSONAS_BAJA DEFAULT ('05/03/2025')"));
    EXPECT_EQ(stored("BAJA", "PERSONAS"), "2025-03-05 00:00:00");
    failure(QStringLiteral("ALTER TABLE PERSONAS ADD OTRA DATETIME NULL DEFAULT 'abc'"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 241);
    failure(QStringLiteral("SELECT OTRA FROM PERSONAS"));
    // A date column is dropped as on the server, and the guard stays on the others.
    cn.Execute(QStringLiteral("ALTER TABLE PERSONAS DROP COLUMN BAJA"));
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET FECHA = LTRIM('06/03/2025') WHERE CODIGO = 'C3'"));
    EXPECT_EQ(stored("FECHA", "PERSONAS WHERE CODIGO = 'C3'"), "2025-03-06 00:00:00");
}

TEST_F(DatePlaces, TheGuardFollowsATableChangedByAnotherConnection)
{
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET NOMBRE = 'x' WHERE CODIGO = 'A1'")); // the guard in place
    otherProgram("ALTER TABLE PERSONAS ADD COLUMN BAJA DATETIME");
    // Fitted inside a transaction, the guard goes with its rollback, and comes back.
    cn.BeginTrans();
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET BAJA = LTRIM('04/03/2025') WHERE CODIGO = 'B2'"));
    cn.RollbackTrans();
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET BAJA = LTRIM('05/03/2025') WHERE CODIGO = 'A1'"));
    EXPECT_EQ(stored("BAJA", "PERSONAS"), "2025-03-05 00:00:00 | NULL");
}

TEST_F(DatePlaces, ARowStoredWithATextForItsDateStaysReadable)
{
    otherProgram("UPDATE PERSONAS SET FECHA = 'abc' WHERE CODIGO = 'C3'");
    EXPECT_EQ(scalar(QStringLiteral("SELECT FECHA FROM PERSONAS WHERE CODIGO = 'C3'")).toString(), "abc");
    // Its other columns are written as ever.
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET NOMBRE = 'Otro', CANT = 2 WHERE CODIGO = 'C3'"));
    EXPECT_EQ(stored("NOMBRE || ' ' || FECHA", "PERSONAS WHERE CODIGO = 'C3'"), "Otro abc");
    // A number stays the number it is; one beyond every date fails its read.
    otherProgram("UPDATE PERSONAS SET FECHA = 2.5 WHERE CODIGO = 'B2'; UPDATE PERSONAS SET FECHA = 1e300 WHERE CODIGO = 'A1'");
    EXPECT_EQ(scalar(QStringLiteral("SELECT FECHA FROM PERSONAS WHERE CODIGO = 'B2'")).toDouble(), 2.5);
    failure(QStringLiteral("SELECT FECHA FROM PERSONAS WHERE CODIGO = 'A1'"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 241);
}

TEST_F(DatePlaces, ADateTextComparedWithADateColumnIsThatDay)
{
    // A1 is 05/03/2026 14:30, B2 06/03/2026 08:00, C3 has none; H1 is midnight
    // of 05/03/2025, and its NOMBRE the ISO text.
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO, NOMBRE, FECHA) VALUES ('H1', '2025-03-05', '2025-03-05 00:00:00')"));
    const struct {
        const char* condicion;
        const char* codigos; // the rows found, by code
    } casos[] = {
        {"FECHA = '2025-03-05'", "H1"},
        {"FECHA = '20250305'", "H1"},
        {"FECHA = '2025-03-05T00:00:00'", "H1"},
        {"FECHA = '05/03/2025'", "H1"},
        {"'2025-03-05' = FECHA", "H1"},
        {"FECHA > '2025-03-05'", "A1 B2"},
        {"FECHA >= '2025-03-05'", "A1 B2 H1"},
        {"FECHA < '2026-03-05T14:30:00'", "H1"},
        {"FECHA <= '20260305 14:30'", "A1 H1"},
        {"FECHA BETWEEN '2025-03-05' AND '2026-03-05'", "H1"},
        {"FECHA IN ('2025-03-05', '20260306 08:00')", "B2 H1"},
        {"FECHA = CASE WHEN 1 = 1 THEN '05/03/2025' END", "H1"},
        {"FECHA = COALESCE(NULL, '2025-03-05')", "H1"},
        {"FECHA = (SELECT '20250305')", "H1"},
        {"ISNULL(FECHA, '2025-03-05') = '05/03/2025'", "C3 H1"},
        {"COALESCE(NULL, FECHA, '2025-03-05') = '05/03/2025'", "C3 H1"},
        // ISNULL takes its first argument's type: text here.
        {"ISNULL(NOMBRE, FECHA) = '2025-03-05'", "H1"},
        // A text column compares as text.
        {"NOMBRE = '2025-03-05'", "H1"},
        {"NOMBRE = '05/03/2025'", ""},
        // The values of a sub-query, and the columns of a derived table.
        {"FECHA IN (SELECT '05/03/2025')", "H1"},
        {"FECHA IN (SELECT '01/01/2000' UNION SELECT '2025-03-05' UNION SELECT '20260306 08:00')", "B2 H1"},
        {"FECHA IN (SELECT F FROM (SELECT '05/03/2025' AS F) X)", "H1"},
        {"EXISTS (SELECT 1 FROM (SELECT '05/03/2025' AS F) X WHERE X.F = PERSONAS.FECHA)", "H1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(found(c.condicion), QString::fromUtf8(c.codigos)) << c.condicion;
    const std::pair<const char*, const char*> juntas[] = {
        {"SELECT P.CODIGO FROM PERSONAS P JOIN (SELECT '05/03/2025' AS F) X ON P.FECHA = X.F", "H1"},
        {"SELECT P.CODIGO FROM PERSONAS P JOIN (SELECT '01/01/2000' F UNION SELECT '05/03/2025') X ON X.F = P.FECHA", "H1"},
        {"SELECT P.CODIGO FROM PERSONAS P, (SELECT '2026-03-06 08:00' AS F) X WHERE P.FECHA >= X.F ORDER BY 1", "B2"},
    };
    for (const auto& [sql, codigos] : juntas) {
        SCOPED_TRACE(sql);
        ado::Recordset rs = cn.Execute(QString::fromUtf8(sql));
        QStringList halladas;
        for (; !rs.EOF_(); rs.MoveNext())
            halladas << rs.Fields(0).Value().toString();
        EXPECT_EQ(halladas.join(u' '), QString::fromUtf8(codigos));
    }
    // Without a date column the server reads a text: it stays as typed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT '2025-03-05T00:00:00'")).toString(), "2025-03-05T00:00:00");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(NULL, '20250305')")).toString(), "20250305");
}

// A date minus a number is a date (the number a count of days, a fraction a part
// of a day), and a number compared with a date is such a count, as on the server.
TEST_F(DatePlaces, ANumberBesideADateIsACountOfDays)
{
    // A1 is 05/03/2026 14:30, B2 06/03/2026 08:00, C3 has none; H1 is midnight
    // of 05/03/2025, day 45719 counted from 01/01/1900.
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('H1', '05/03/2025')"));
    const struct {
        const char* condicion;
        const char* codigos;
    } casos[] = {
        {"FECHA = 45719", "H1"},
        {"45719 = FECHA", "H1"},
        {"FECHA < 45720", "H1"},
        {"FECHA BETWEEN 45719 AND 45720", "H1"},
        {"FECHA IN (45719, 46085.3333333333)", "B2 H1"},
        {"FECHA >= 46084.6041666667", "A1 B2"},
        {"FECHA > CONVERT(datetime, '06/03/2026') - 1", "A1 B2"},
        {"FECHA - 1 < '05/03/2026'", "A1 H1"},
        {"FECHA + 1 = '06/03/2025'", "H1"},
        {"DATEDIFF(day, FECHA - 365, FECHA) = 365", "A1 B2 H1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(found(c.condicion), QString::fromUtf8(c.codigos)) << c.condicion;
    const std::pair<const char*, const char*> valores[] = {
        {"CONVERT(varchar(19), CONVERT(datetime, '06/03/2026') - 1, 120)", "2026-03-05 00:00:00"},
        {"CONVERT(varchar(19), CONVERT(datetime, '06/03/2026') - 1.25, 120)", "2026-03-04 18:00:00"},
        {"CONVERT(varchar(19), 1 + CONVERT(datetime, '06/03/2026') - 0.5, 120)", "2026-03-06 12:00:00"},
        {"DATEDIFF(day, CONVERT(datetime, '06/03/2026') - 1, CONVERT(datetime, '06/03/2026'))", "1"},
        {"CONVERT(varchar(19), CONVERT(datetime, '06/03/2026 12:00') - CONVERT(datetime, '01/03/2026'), 120)",
         "1900-01-06 12:00:00"},
        {"'10' - 3", "7"},
        {"10 - 2.5", "7.5"},
        {"2 - 3 - 4", "-5"},
        {"8 - 2 * 3", "2"},
    };
    for (const auto& [expresion, valor] : valores)
        EXPECT_EQ(scalar(QStringLiteral("SELECT ") + QString::fromUtf8(expresion)).toString(), QString::fromUtf8(valor))
            << expresion;
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET FECHA = CONVERT(datetime, '06/03/2026') - 1.5 WHERE CODIGO = 'H1'"));
    EXPECT_EQ(stored("FECHA", "PERSONAS WHERE CODIGO = 'H1'"), "2026-03-04 12:00:00");
    const struct {
        const char* sql;
        long native;
    } errores[] = {
        {"SELECT 'abc' - 1", 245},
        {"SELECT 'a' - 'b'", 8117},
        {"SELECT CODIGO FROM PERSONAS WHERE FECHA = 99999999", 8115},
    };
    for (const auto& e : errores) {
        failure(QString::fromUtf8(e.sql));
        ASSERT_EQ(cn.Errors().Count(), 1) << e.sql;
        EXPECT_EQ(cn.Errors()[0].NativeError(), e.native) << e.sql;
    }
    // The type date takes no number.
    cn.Execute(QStringLiteral("CREATE TABLE DIAS (D DATE)\r\nINSERT INTO DIAS (D) VALUES ('05/03/2025')"));
    failure(QStringLiteral("SELECT D FROM DIAS WHERE D = 45719"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 206);
}

// A number written into a datetime column is its count of days, before the row's
// CHECKs see it, whatever statement writes it (45720 is 06/03/2025); the type
// date takes none, as on the server.
TEST_F(DatePlaces, ANumberWrittenIntoADateColumnIsItsDayForEveryStatement)
{
    cn.Execute(QStringLiteral("CREATE TABLE ALTAS (ID INT, DIA DATETIME, SOLO DATE, "
                              "CONSTRAINT CK_ALTAS CHECK (DIA >= '01/01/2025'))"));
    cn.Execute(QStringLiteral("INSERT INTO ALTAS (ID, DIA) VALUES (9, '01/01/2025')"));
    const struct {
        const char* sql;
        long native; // 0: goes in, with DIA 06/03/2025 (12:00 for the half day)
    } casos[] = {
        {"INSERT INTO ALTAS (ID, DIA) VALUES (1, 45720)", 0},
        {"INSERT INTO ALTAS VALUES (1, 45720, NULL)", 0},
        {"INSERT INTO ALTAS (DIA, ID) VALUES (45720.5, 1)", 0},
        {"INSERT INTO ALTAS (ID, DIA) VALUES (1, 45720), (1, 45720)", 0},
        {"INSERT INTO ALTAS (ID, DIA) SELECT 1, 45720", 0},
        {"INSERT INTO ALTAS (ID, DIA) SELECT 1, 45720 FROM ALTAS WHERE ID = 9", 0},
        {"UPDATE ALTAS SET DIA = 45720 WHERE ID = 9", 0},
        // Before 2025 (45000 is 16/03/2023): the CHECK refuses it, in each form.
        {"INSERT INTO ALTAS (ID, DIA) VALUES (1, 45000)", 547},
        {"INSERT INTO ALTAS (ID, DIA) SELECT 1, 45000", 547},
        {"UPDATE ALTAS SET DIA = 45000 WHERE ID = 9", 547},
        {"INSERT INTO ALTAS (ID, SOLO) VALUES (1, 45720)", 206},
        {"UPDATE ALTAS SET SOLO = 45720 WHERE ID = 9", 206},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        cn.Execute(QStringLiteral("DELETE FROM ALTAS WHERE ID <> 9\r\nUPDATE ALTAS SET DIA = '01/01/2025'"));
        if (c.native == 0) {
            cn.Execute(QString::fromUtf8(c.sql));
            EXPECT_EQ(stored("DIA", "ALTAS WHERE ID <> 9 OR DIA <> '2025-01-01 00:00:00'"),
                      QString::fromUtf8(std::strstr(c.sql, "45720.5") ? "2025-03-06 12:00:00" : "2025-03-06 00:00:00"));
        } else {
            failure(QString::fromUtf8(c.sql));
            ASSERT_GE(cn.Errors().Count(), 1);
            EXPECT_EQ(cn.Errors()[0].NativeError(), c.native) << qPrintable(cn.Errors()[0].Description());
            EXPECT_EQ(stored("ID || ' ' || DIA", "ALTAS"), "9 2025-01-01 00:00:00");
        }
    }
}

// A CHECK of a table reads the texts and numbers it compares with a date column as
// dates, and a date with one that has a time of day as its midnight.
TEST_F(DatePlaces, ACheckComparesDatesAsTheServerDoes)
{
    cn.Execute(QStringLiteral("CREATE TABLE VIGENCIA (ID INT, DESDE DATE, HASTA DATETIME, "
                              "CONSTRAINT CK_DESDE CHECK (DESDE >= '20250101' AND HASTA BETWEEN '' AND 73051), "
                              "CONSTRAINT CK_HASTA CHECK (HASTA <= DESDE OR HASTA IN ('31/12/2099')))"));
    const struct {
        const char* valores;
        long error; // 0: the row goes in
    } casos[] = {
        {"1, '01/01/2025', '01/01/2025'", 0},
        {"2, '31/12/2024', '31/12/2024'", 547},  // before 2025
        {"3, '', '01/01/2025'", 241},            // an empty text is no date
        {"3, '01/01/2025', ''", 0},              // ... but 01/01/1900 to a datetime
        {"4, '05/03/2025', '05/03/2025 00:00'", 0},
        {"5, '05/03/2025', '05/03/2025 00:01'", 547}, // after its day's midnight
        {"6, '05/03/2025', '31/12/2099'", 0},
        {"7, '05/03/2025', '01/01/2100'", 547},  // past day 73051
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valores);
        const QString sql = QStringLiteral("INSERT INTO VIGENCIA (ID, DESDE, HASTA) VALUES (%1)").arg(QString::fromUtf8(c.valores));
        if (c.error == 0) {
            cn.Execute(sql);
        } else {
            failure(sql);
            EXPECT_EQ(cn.Errors()[0].NativeError(), c.error);
        }
    }
    EXPECT_EQ(stored("ID", "VIGENCIA"), "1 | 3 | 4 | 6");
    // A date compared with a number is refused as the server refuses it.
    failure(QStringLiteral("CREATE TABLE MAL (D DATE CHECK (D > 5))"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 206);
    cn.Execute(QStringLiteral("ALTER TABLE VIGENCIA ADD BAJA DATETIME CHECK (BAJA > '2025')"));
    failure(QStringLiteral("UPDATE VIGENCIA SET BAJA = '31/12/2024' WHERE ID = 1"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 547);
}

} // namespace
