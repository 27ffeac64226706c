#pragma once
// The code of a classification typed as a description: the type (brand), rubro and
// unit of an article, families (a path of levels), colours and sizes (settings
// rows) and the fixed sex and side letters. An existing row with that description
// gives its code; otherwise a new code is made and the row inserted, in one
// transaction (joining the caller's when one is open on the connection object).
// A read that fails ends it with no code and nothing written.
#include "platform/ado/Recordset.h"
#include <QString>
#include <optional>

class DB_Dll;

class CodigosClasificacion {
public:
    explicit CodigosClasificacion(DB_Dll& db);

    // The code for the description in `tabla` ("v_ta_tipoarticulo", "v_ta_rubros",
    // "v_ta_Unidad", "v_ta_familias", "Color", "Talle", "Sexo"; any case, the
    // statements name it as given). `descripcion` comes back cleaned (no ' " ,; cut to
    // the column; for families the last level). "" when there is no code: another
    // table, an empty description, no free code, or a refused insert (shown).
    QString ElCodigo(const QString& tabla, QString& descripcion);

    // The find step alone for type, rubro and unit: the code of the row whose
    // description is the one given, nullopt when none (or its read failed).
    std::optional<QString> CodigoExistente(const QString& tabla, const QString& descripcion);

    // The letter of a sex or side description ("M", "F", "D", "I", else "U").
    static QString Sexo(const QString& descripcion);

    // Duplicate-key refusals tolerated (another station took the code) before giving up.
    static constexpr int kIntentos = 3;

private:
    // Each read stops the code at its failure (thrown to ElCodigo, and out of the
    // transaction, which rolls back): a failed read is no "no such row".
    void Leer(const QString& sentencia, ado::Recordset& rs);
    QString Codigo(const QString& tabla, QString& descripcion);
    std::optional<QString> Existente(const QString& tabla, const QString& descripcion);
    QString Clasificacion(const QString& tabla, int indice, QString& descripcion);
    QString Familia(const QString& tabla, QString& descripcion);
    QString ColorTalle(const QString& tabla, const QString& clave, QString& descripcion);
    // A new type, rubro or unit code; "" when every block is taken.
    QString NuevoCodigo(const QString& tabla, const QString& columna);
    std::optional<QString> Maximo(const QString& sentencia);
    int AnchoDescripcion(const QString& tabla, const QString& columna);
    // Runs the insert; true when one row went in. `duplicada` tells a key refusal.
    bool Insertar(const QString& sentencia, bool& duplicada);

    DB_Dll& m_db;
};
