#pragma once
// A host's SELECT statement taken apart for the paged grid: its SELECT list, its
// FROM part and table, its WHERE condition, its GROUP BY / HAVING tail and its
// ORDER BY items, and the aliases of its SELECT list. Keywords count only as
// words outside literals, brackets and comments, with any whitespace around
// them (a JOIN after a line break is a join), and only at the statement's own
// level (a WHERE inside a subquery is the subquery's).
#include <QString>
#include <vector>

struct AliasGrilla {
    QString Expresion; // the whole expression, as written ("CONVERT(varchar, F, 103)")
    QString Alias;     // bracketed ("[X]")
};

struct SentenciaGrilla {
    QString texto;       // the statement as given
    QString cabeza;      // from the start to the SELECT list ("SELECT DISTINCT TOP 10")
    QString lista;       // SELECT list, after DISTINCT / TOP n
    QString desde;       // FROM part, up to WHERE / GROUP BY / HAVING / ORDER BY
    QString tabla;       // the first table of the FROM part, as written
    QString calificador; // the first table's alias when it has one, else `tabla`
    QString donde;       // WHERE condition without the keyword ("" when none)
    QString resto;       // GROUP BY / HAVING tail, keywords included
    QString orden;       // ORDER BY items without the keywords ("" when none)
    bool esSelect = false;
    bool tieneJoin = false, tieneGroupBy = false, tieneExec = false;
    bool tieneTop = false, tieneDistinct = false, tieneUnion = false;
    std::vector<AliasGrilla> alias;

    // Never throws: a text the tokenizer cannot read gives esSelect false.
    static SentenciaGrilla Separar(const QString& sql);

    // Statements the grid cannot cut into pages by itself: they run whole.
    bool SinPaginar() const
    {
        return !esSelect || tieneJoin || tieneGroupBy || tieneExec || tieneTop || tieneDistinct || tieneUnion;
    }

    // With `Equivalencia` false: the expression behind the bracketed alias `Campo`
    // (blanks and letter case ignored); true: the bracketed alias of the expression.
    // Anything else comes back unchanged.
    QString EquiCampo(const QString& Campo, bool Equivalencia) const;
};

// The items of an ORDER BY text ("Order by" in front or not): each expression and
// whether it sorts descending. Empty when the text holds no item; nullopt-like
// `ok` false when an item cannot be taken apart (an ordinal, an empty item).
struct ItemOrden {
    QString expresion;
    bool desc = false;
};
struct OrdenSeparado {
    bool ok = true;
    std::vector<ItemOrden> items;
};
OrdenSeparado SepararOrden(const QString& orderBy);

// The text with every blank removed, for name comparisons.
QString SinBlancos(const QString& texto);
