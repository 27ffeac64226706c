#pragma once
// What putting an existing article on the screen reads besides its row, read in
// one statement, without widgets: the settings of the price and of the product
// lookup, the descriptions of the article's codes, and the sale price of the
// class and list the last article used. Each answer is what its own read gives:
// a setting the first row's value or " " when it has none, a description the
// first row's column or "" (see ModGlobal::Cfg and DB_Dll::DatosTabla), so a
// screen takes an answer or, without one, reads the value on its own.
//
//   LecturaArticulo::Pedido p{tablaAjustes, {{"v_ta_rubros", "Descripcion", "idRubro", "B", {}}}, std::nullopt};
//   const LecturaArticulo::Leido leido = lectura.Leer(p);
//   if (const std::optional<QString> v = leido.Ajuste("PIVA")) ...
#include <QString>
#include <optional>
#include <vector>

class DB_Dll;

class LecturaArticulo {
public:
    // A description read by its code: the table, column and key it is read from,
    // the code, and (answered) the text.
    struct Descripcion {
        QString tabla, columna, clave, valor, texto;
    };
    // The sale price of class `clase` in list `lista` for article `codigo` (list
    // and code aligned as stored), as the operator reads it (OperatorText); none
    // when the list has no row for it.
    struct Precio {
        QString clase, lista, codigo;
        std::optional<QString> precio;
    };
    // What to read: the settings table, the descriptions (their texts empty)
    // and, when asked, the price.
    struct Pedido {
        QString tablaAjustes;
        std::vector<Descripcion> descripciones;
        std::optional<Precio> precio;
    };
    // The answers, each kept with what it answers.
    struct Leido {
        std::vector<QString> ajustes; // by their place among the settings read; empty: none read
        std::vector<Descripcion> descripciones;
        std::optional<Precio> precio;

        void clear();
        // The setting `clave` (any letter case) when the reading holds it.
        std::optional<QString> Ajuste(const QString& clave) const;
        // The text of the description `d` asks for, when the reading holds it.
        std::optional<QString> Texto(const Descripcion& d) const;
        // The price of that class, list and code (aligned) when the reading holds
        // it; its value is empty when the list has no row for the article.
        std::optional<Precio> PrecioDe(const QString& clase, const QString& lista, const QString& codigo) const;
    };

    explicit LecturaArticulo(DB_Dll& db);

    // The statement that reads `p` (its settings section written once per table).
    QString Sentencia(const Pedido& p);
    // Reads `p`; nothing (Leido empty) on a closed connection, on an Oracle one
    // (whose dictionary each single read converts) and when the statement fails
    // (a table or column a label names may be missing: its own read says so).
    Leido Leer(const Pedido& p);

private:
    DB_Dll& m_db;
    QString m_sqlAjustes;      // the settings section, written for
    QString m_sqlAjustesTabla; // this settings table
};
