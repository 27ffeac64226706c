#pragma once
// Rows of the per-user form-state table TA_CONFIG_FORM, read and written on a
// given connection: the form state of the screens and the paged grid's saved
// column list share them. Every key is cut to its column's width.
#include <QString>
#include <QStringList>

class DB_Dll;

namespace ModGlobal {

struct ClaveConfigForm {
    QString formulario; // up to 100 characters
    QString usuario;    // up to 50
    QString tipo, nombre, propiedad, datafield; // up to 50 each
};

// The VALOR of every row with these six keys, in the order they were written.
// Throws RuntimeError (source "LeerConfigForm") when the query cannot be read.
QStringList ValoresConfigForm(DB_Dll& db, const ClaveConfigForm& clave);
// Inserts one row; throws RuntimeError with the server's error when refused.
void InsertarConfigForm(DB_Dll& db, const ClaveConfigForm& clave, const QString& valor);

} // namespace ModGlobal
