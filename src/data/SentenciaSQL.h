#pragma once
// A statement built from columns and values: the values go in as literals of the
// connection object (SQLValue, SQLFecha), so typed text never changes what the
// statement does. A value type: build it, copy it, render it with sql().
//
//   const QString sql = SentenciaSQL::Insertar(QStringLiteral("V_MA_CLIENTES"))
//                           .numero(QStringLiteral("IdCliente"), Variant(id))
//                           .texto(QStringLiteral("Nombre"), Variant(nombre))
//                           .sql(gDB());
//   // INSERT INTO V_MA_CLIENTES (IdCliente,Nombre) VALUES (12,'O''Brien')
//   SentenciaSQL::Actualizar(t).texto(c, v).dondeNumero(QStringLiteral("Id"), Variant(id)).sql(db);
//   // UPDATE t SET c = 'v' WHERE Id = 12
//   SentenciaSQL::Borrar(t).dondeNumero(QStringLiteral("Id"), Variant(id)).sql(db);
//   // DELETE FROM t WHERE Id = 12
//
// Table and column names are the caller's own fixed names, never outside input.
// An UPDATE or DELETE without a condition, or an INSERT or UPDATE without
// columns, is refused when rendered (RuntimeError 5): it would touch every row or
// none. ModGlobal::AgregarCampo and the script runner (Sentencias.h) stay for
// the code written around them.
#include "platform/runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <vector>

class DB_Dll;

class SentenciaSQL {
public:
    static SentenciaSQL Insertar(const QString& tabla);
    static SentenciaSQL Actualizar(const QString& tabla);
    static SentenciaSQL Borrar(const QString& tabla);

    // Column values. A number goes in with "." and at most four decimals (Null as
    // 0); a text quoted with its quotes doubled (Null as NULL); a date as the
    // connection's date literal; a literal exactly as written (getDate(), NULL ...).
    SentenciaSQL& numero(const QString& campo, const Variant& valor);
    SentenciaSQL& texto(const QString& campo, const Variant& valor);
    SentenciaSQL& fecha(const QString& campo, const QDateTime& valor, bool conHora = true);
    SentenciaSQL& literal(const QString& campo, const QString& sql);

    // Conditions of an UPDATE or DELETE, joined with AND: a column equal to a
    // number or a text, or a condition written by the caller.
    SentenciaSQL& dondeNumero(const QString& campo, const Variant& valor);
    SentenciaSQL& dondeTexto(const QString& campo, const Variant& valor);
    SentenciaSQL& donde(const QString& condicion);
    // An INSERT that writes only while no row of the table has the value given to
    // `campo` (one of its columns): INSERT ... SELECT ... WHERE NOT EXISTS, so a
    // second writer of the same key changes nothing (count the rows it changed).
    SentenciaSQL& siFalta(const QString& campo);
    // An INSERT that writes its values once for every row of `tabla` meeting
    // `condicion` (INSERT ... SELECT ... FROM tabla WHERE condicion): as many rows
    // as the database holds when the statement runs, not as the caller counted.
    SentenciaSQL& porCadaFila(const QString& tabla, const QString& condicion);

    QString sql(DB_Dll& db) const;
    // The same text appended to `destino`, for a batch written into one buffer.
    void agregarA(DB_Dll& db, QString& destino) const;

private:
    enum class Verbo { Insertar, Actualizar, Borrar };
    enum class Clase { Numero, Texto, Fecha, FechaHora, Literal };
    struct Valor {
        QString campo;
        Clase clase;
        Variant valor;
    };

    SentenciaSQL(Verbo verbo, const QString& tabla) : m_verbo(verbo), m_tabla(tabla) { m_valores.reserve(16); }
    static void agregarLiteral(DB_Dll& db, const Valor& v, QString& destino);

    Verbo m_verbo;
    QString m_tabla;
    std::vector<Valor> m_valores;
    std::vector<Valor> m_condiciones; // Literal: a condition as written
    QString m_clave;                  // siFalta's column
    QString m_origen;                 // porCadaFila's table
    QString m_condicionOrigen;        // ... and its condition
};
