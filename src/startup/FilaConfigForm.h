#pragma once
// Rows of the per-user form-state table TA_CONFIG_FORM, read and written on a
// given connection: the form state of the screens and the paged grid's saved
// column list share them. Every key is cut to its column's width.
#include <QString>
#include <QStringList>
#include <vector>

class DB_Dll;

namespace ModGlobal {

struct ClaveConfigForm {
    QString formulario; // up to 100 characters
    QString usuario;    // up to 50
    QString tipo, nombre, propiedad, datafield; // up to 50 each
};

// One saved row below a screen's and user's keys.
struct FilaConfigForm {
    QString tipo, nombre, propiedad, datafield, valor;
};

// The VALOR of every row with these six keys, in the order they were written.
// Throws RuntimeError (source "LeerConfigForm") when the query cannot be read.
QStringList ValoresConfigForm(DB_Dll& db, const ClaveConfigForm& clave);

// Replaces what is saved for one screen and user: clears their earlier rows (only
// those whose NOMBRE is `nombre` when one is given) and inserts `filas` in their
// order, in one transaction, so a refused statement changes nothing. Throws
// RuntimeError with the server's error (source "GrabarConfigForm").
void ReemplazarConfigForm(DB_Dll& db, const QString& formulario, const QString& usuario, const QString& nombre,
                          const std::vector<FilaConfigForm>& filas);

} // namespace ModGlobal
