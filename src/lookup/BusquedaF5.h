#pragma once
// F5 in a lookup's search box: the statement is narrowed by a LIKE condition on
// the box's field and loaded again. The typed text only ever lands inside the
// quoted pattern (DB_Dll::SQLLike); the "*" and blank wildcards act afterwards, so
// a typed "%", "_" or "[" matches itself.
#include <QString>

struct NarrowedF5 {
    QString Sql;        // the narrowed statement
    QString TextoCaja;  // what the box shows for a moment ("*" made "%" outside the anywhere mode)
};

// The list dialog. `Campo` is the box's field; `Texto` the box's text as typed.
// Anywhere mode (`UsaLike`): " like '%a%b%' " for "a b"; otherwise "*" stands for
// any text and the pattern is " like 'text%' ". The condition goes before a
// top-level GROUP BY or ORDER BY, joined with " and " when the statement has a
// top-level WHERE, else " where "; a field of a statement whose columns are
// qualified with an article view is qualified the same way.
NarrowedF5 NarrowF5Lista(const QString& Sql, const QString& Campo, const QString& Texto, bool UsaLike);

// The tree dialog: always on "Descripcion", the text anywhere in it, blanks kept.
QString NarrowF5Arbol(const QString& Sql, const QString& Texto);

// A condition joined to a statement the same way (before GROUP BY / ORDER BY,
// " and " or " where "); `Condicion` is used as it is.
QString UnirCondicion(const QString& Sql, const QString& Condicion, const QString& Y = QStringLiteral(" and "),
                      const QString& Donde = QStringLiteral(" where "));
