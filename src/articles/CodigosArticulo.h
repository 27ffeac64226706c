#pragma once
// Text forms of the codes the article save writes: article, bar and supplier codes
// right-aligned in 25, classification and list codes in 4, numeric codes as digit
// texts of any length (they may be longer than any machine number).
#include <QString>

namespace Articulos {

QString Alinear25(const QString& texto); // trimmed, right-aligned in 25
QString Alinear4(const QString& texto);  // trimmed, right-aligned in 4

// A trimmed code made of digits only (a code with "e" or "E" is never a number here).
bool EsCodigoNumerico(const QString& codigo);
// The digit text plus one, keeping its width when it has leading zeros ("0099" ->
// "0100", "99" -> "100"); "" gives "1".
QString MasUno(const QString& digitos);
// The number a code begins with after its blanks, plus one ("  123ab" -> "124", "ab" -> "1").
QString PrimerNumeroMasUno(const QString& codigo);
// The digit text without its leading zeros ("0004" -> "4", "0" stays).
QString SinCerosIzquierda(const QString& digitos);
// Two digit texts name the same number (leading zeros do not count).
bool MismoNumero(const QString& a, const QString& b);
// A scale bar code: the numeric code with at least `longitud` digits, zeros on the
// left; a code that is not a number is left as it is.
QString CodigoBalanza(const QString& codigo, int longitud);
// A sale price class: it names a price column ("precio" + class), so only one or
// two digits are one.
bool ClaseDePrecioValida(const QString& clase);
// No picture is looked for or stored under a code that could leave the pictures folder.
bool CodigoSirveParaImagen(const QString& codigo);

} // namespace Articulos
