#pragma once
// The settings of the suite: rows of TA_CONFIGURACION found by key and, for groups
// other than "DATOS", by group. The only general way into the table: Cfg and
// GrabaDfg on the main connection, CfgCV and GrabaCfgCV on the statistics one.
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Variant.h"
#include <QString>

// The settings table Cfg and GrabaDfg use ("TA_CONFIGURACION" until the start-up
// loader sets it).
extern QString gTablaConfiguracion;

namespace ModGlobal {

// The value of a setting: one blank " " when no row matches, "" when the main
// connection is not open. "THEME" reads "1" when blank. A failed read asks the
// error dialog: Retry reads again, Ignore goes on, anything else gives "".
QString Cfg(const QString& Clave);
// The same, giving the row's auxiliary value ("" when no row matches) and taking a group.
QString Cfg(const QString& Clave, QString& ValorAux, const QString& Grupo = QStringLiteral("DATOS"));

// The same on the statistics connection (key alone, whatever the group).
QString CfgCV(const QString& Clave);
QString CfgCV(const QString& Clave, QString& ValorAux);

// Writes a setting: adds the row of the key and group when it has none, else
// updates it (or deletes it with Borrar). The key is stored trimmed and in
// capitals, the value trimmed when Recortar is set; an empty ValorAux leaves the
// auxiliary value as it is. A failing step goes on and leaves a line in the error
// log; a value longer than its column is refused and the operator told so.
void GrabaDfg(const QString& Clave, const Variant& Valor, const QString& ValorAux = QString(),
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool Recortar = true,
              bool Borrar = false);

// The same on the statistics connection; the row of the key is found whatever its
// group, and a given ValorAux is always stored trimmed.
void GrabaCfgCV(const QString& Clave, const Variant& Valor, const QString& ValorAux = QString(),
                bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool Recortar = true);

// Whether `error` is the database refusing a value longer than its column. When it
// is, the operator is told that `que` (a setting, a screen's state) was not saved.
bool AvisarValorDemasiadoLargo(const RuntimeError& error, const QString& que);

} // namespace ModGlobal
