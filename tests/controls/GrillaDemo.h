#pragma once
// A demo database with one small table for the paged grid: 45 rows keyed 1..45, a
// name with repeats and NULLs, a date with NULLs whose text order is not its date
// order, an amount. `db` is a connection object of its own on the copy.
#include "AbrirConexion.h"
#include "DemoDatabase.h"
#include "data/DB_Dll.h"
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

struct FilaPrueba {
    int id;
    std::optional<QString> nombre;
    std::optional<QDateTime> fecha;
};

inline std::vector<FilaPrueba> FilasPrueba(int cuantas = 45)
{
    std::vector<FilaPrueba> r;
    for (int i = 1; i <= cuantas; ++i) {
        FilaPrueba f{i, {}, {}};
        if (i % 7 != 0)
            f.nombre = QStringLiteral("N%1").arg(i % 5);
        if (i % 6 != 0)
            f.fecha = QDateTime(QDate(2024, 1 + (i % 3), 1 + (i * 7) % 28), QTime(10, 30, 0));
        r.push_back(f);
    }
    return r;
}

// Fills `db` (already open) with the table PRUEBA_GRILLA.
inline void CrearTablaPrueba(DB_Dll& db, int cuantas = 45)
{
    db.EjecutaConsultaSQL(QStringLiteral("CREATE TABLE PRUEBA_GRILLA (ID INTEGER PRIMARY KEY, Nombre VARCHAR(20), "
                                         "Fecha DATETIME, Importe DECIMAL(18,4), Codigo VARCHAR(10))"));
    for (const FilaPrueba& f : FilasPrueba(cuantas)) {
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO PRUEBA_GRILLA (ID, Nombre, Fecha, Importe, Codigo) VALUES (%1, %2, %3, %4, %5)")
                                  .arg(f.id)
                                  .arg(f.nombre ? db.SQLValue(*f.nombre) : QStringLiteral("NULL"))
                                  .arg(f.fecha ? db.SQLFecha(*f.fecha) : QStringLiteral("NULL"))
                                  .arg(f.id * 1.5)
                                  .arg(db.SQLValue(QStringLiteral("%1").arg(f.id, 5, 10, QLatin1Char('0')))));
    }
}

// A table `nombre` of `filas` rows (at most 10,000) keyed 1.. with a name: "A"
// up to `hastaA`, "B" after; written in one statement, so large tables cost little.
inline void CrearTablaLarga(DB_Dll& db, const QString& nombre, int filas, int hastaA)
{
    db.EjecutaConsultaSQL(QStringLiteral("CREATE TABLE DIGITOS (N INTEGER)"));
    for (int i = 0; i < 10; ++i)
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO DIGITOS (N) VALUES (%1)").arg(i));
    db.EjecutaConsultaSQL(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, Nombre VARCHAR(20))").arg(nombre));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO %1 (ID, Nombre) SELECT n, CASE WHEN n <= %3 THEN 'A' ELSE 'B' END FROM "
                                         "(SELECT a.N * 1000 + b.N * 100 + c.N * 10 + d.N + 1 AS n FROM DIGITOS a, DIGITOS b, "
                                         "DIGITOS c, DIGITOS d) AS t WHERE n <= %2")
                              .arg(nombre)
                              .arg(filas)
                              .arg(hastaA));
}

// A table `nombre` of `filas` rows (at most 1,000,000) keyed 1.. with a name, "A"
// on every third row and "B" on the others: large enough that counting, sorting
// or grouping it keeps the engine busy before its first row.
inline void CrearTablaGrande(DB_Dll& db, const QString& nombre, int filas)
{
    db.EjecutaConsultaSQL(QStringLiteral("CREATE TABLE DIGITOS_G (N INTEGER)"));
    for (int i = 0; i < 10; ++i)
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO DIGITOS_G (N) VALUES (%1)").arg(i));
    db.EjecutaConsultaSQL(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, Nombre VARCHAR(20))").arg(nombre));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO %1 (ID, Nombre) SELECT n, CASE WHEN n % 3 = 0 THEN 'A' ELSE 'B' END FROM "
                                         "(SELECT a.N * 100000 + b.N * 10000 + c.N * 1000 + d.N * 100 + e.N * 10 + f.N + 1 AS n "
                                         "FROM DIGITOS_G a, DIGITOS_G b, DIGITOS_G c, DIGITOS_G d, DIGITOS_G e, DIGITOS_G f) AS t "
                                         "WHERE n <= %2")
                              .arg(nombre)
                              .arg(filas));
}

inline void AbrirDemo(DB_Dll& db, const DemoDatabase& demo)
{
    AbrirConexion(db, demo.name());
}
