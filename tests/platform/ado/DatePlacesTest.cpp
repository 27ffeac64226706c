// Date texts (day-first, and the ISO forms the server reads alike whatever its
// date format) wherever the server converts them to a date column: assigned
// through every form a statement offers, or compared. What lands in the file is
// read raw, so a date stored as typed text cannot pass for one.
#include "EngineFixture.h"
#include <QFile>
#include <sqlite3.h>

namespace {

class DatePlaces : public EngineTest {
protected:
    // The values a column holds in the rows chosen, as the file holds them:
    // each value once, in order.
    QString stored(const char* column, const char* from)
    {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(db->file()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        const QByteArray sql = QStringLiteral("SELECT DISTINCT ifnull(%1, 'NULL') FROM %2 ORDER BY 1")
                                   .arg(QLatin1String(column), QLatin1String(from))
                                   .toUtf8();
        sqlite3_stmt* stmt = nullptr;
        QStringList values;
        EXPECT_EQ(sqlite3_prepare_v2(raw, sql.constData(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
        return values.join(QStringLiteral(" | "));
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
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.condicion);
        ado::Recordset rs = cn.Execute(QStringLiteral("SELECT CODIGO FROM PERSONAS WHERE ") + QString::fromUtf8(c.condicion)
                                       + QStringLiteral(" ORDER BY CODIGO"));
        QStringList halladas;
        for (; !rs.EOF_(); rs.MoveNext())
            halladas << rs.Fields(0).Value().toString();
        EXPECT_EQ(halladas.join(u' '), QString::fromUtf8(c.codigos));
    }
    // Without a date column the server reads a text: it stays as typed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT '2025-03-05T00:00:00'")).toString(), "2025-03-05T00:00:00");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(NULL, '20250305')")).toString(), "20250305");
}

} // namespace
