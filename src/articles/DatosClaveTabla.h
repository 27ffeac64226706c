#pragma once
// The key columns of the plant's replicated tables: which columns identify one row,
// in order. The map is fixed in the program (a lost or edited file must not change
// what the replication writes to other companies).
#include <QString>
#include <QStringList>

namespace ModGruposEmp {

// The table's key columns in order (none for a table outside the map). A leading
// "@admin_" (any case) is dropped; names compare without regard to case; a column
// derived from the name keeps the letters the caller wrote.
QStringList ClavesTabla(const QString& Tabla);

// The same as eight texts, "" past the last key column.
void DatosClaveTabla(const QString& Tabla, QString& Campo1, QString& Campo2, QString& Campo3, QString& Campo4,
                     QString& Campo5, QString& Campo6, QString& Campo7, QString& Campo8);

} // namespace ModGruposEmp
