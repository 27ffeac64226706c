#pragma once
// The field list of a table's query mask as a comma list ready for a SELECT, and
// its first field. The article tables qualify every field with the table's name;
// the stock view without a mask of its own takes the article mask plus its stock
// columns.
#include "startup/MascarasConsultas.h"
#include <QString>

namespace ModGlobal {

// `campos` receives the list ("*" when the file has none for the table and the
// caller passed it blank); `primerCampo` the text before its first "," (the whole
// list when it names one field). Reads gAjustesConsulta().gRutaMascaraConsultas and
// gMostrarStockEnConsultas.
void CamposConsulta(const QString& tabla, QString& campos, QString& primerCampo);

// The list one record gives for `tabla` (no stock columns added).
QString ListaDeRegistro(const RegistroMascaraConsulta& registro, const QString& tabla);

} // namespace ModGlobal
