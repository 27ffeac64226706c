#pragma once
// The SQL Server constructs the program writes, translated for an Oracle source,
// and the splitting of a script into the single statements Oracle takes. Plain
// text work: every search ignores letter case and every replacement replaces all
// occurrences (the connection object decides when to apply it).
#include <QString>
#include <QStringList>

namespace DialectoOracle {

// The whole translation: a one-word text becomes "LENGTH" when it is "LEN", any
// longer text goes through the ten rules (row limit, LEN, brackets, quoted dates,
// CHARINDEX, CONVERT, empty-string tests, style 103, SUBSTRING, ISNULL).
QString Traducir(const QString& valor);

// The single rules, in the order Traducir applies them.
QString LimiteDeFilas(const QString& valor); // "top n" becomes a ROWNUM condition
QString FuncionLongitud(const QString& texto);
QString Corchetes(const QString& texto);
QString FechasEntreComillas(const QString& texto);
QString Charindex(const QString& texto);     // CHARINDEX(a, b[, n]) -> InStr(b, a[, n])
QString Conversiones(const QString& texto);
QString ComparacionesVacias(const QString& texto);
QString Estilo103(const QString& texto);
QString Subcadenas(const QString& texto);
QString Nulos(const QString& texto);

// Scripts. NormalizarScript removes SET NOCOUNT and GO separators and turns the
// transaction statements into SET TRANSACTION / COMMIT / ROLLBACK.
void NormalizarScript(QString& sentencia);
// The next piece: from the first script keyword to just before the next one.
// False when the text holds no keyword. `siguiente` is where the next piece
// starts (-1 when this is the last).
bool SiguientePieza(const QString& sentencia, QString& pieza, int& siguiente);
// A normalised script split into its pieces, as the script runner sends them.
QStringList PiezasDeScript(QString sentencia);
// The pieces Oracle cannot take ("SET NOCOUNT", "IF NOT EXIST" guards).
bool SeDescarta(const QString& pieza);

} // namespace DialectoOracle
