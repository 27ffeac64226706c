#pragma once
// The marker "@Admin_" that a caller writes directly before a table name to reach
// the table itself instead of its restricted view. It belongs to the statement's
// text, never to its values: it is looked for and removed only outside quoted
// literals, so a typed value holding the same letters is stored as typed.
#include <QString>

namespace MarcadorAdmin {

inline const QString kMarcador = QStringLiteral("@Admin_");

// Whether the statement carries the marker (any letter case) outside its literals.
bool Contiene(const QString& sentencia);
// The statement with every marker outside its literals removed.
QString Quitar(const QString& sentencia);
// Replaces `de` by `a` (any letter case) outside the statement's literals.
QString Reemplazar(const QString& sentencia, const QString& de, const QString& a);

} // namespace MarcadorAdmin
