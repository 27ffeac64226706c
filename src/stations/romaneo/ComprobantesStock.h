#pragma once
// Stock vouchers of type "IR" that enter the half carcasses of a closed slaughter
// list: numbers of the series "0001" ("000100000001X": series, eight-digit counter,
// "X"), and the statement of one voucher row.
#include <QDateTime>
#include <QString>
#include <optional>

class DB_Dll;

namespace ComprobantesStock {

// The highest number of the series as read ("000100000000X" when there is none).
inline const QString kConsultaUltimo = QStringLiteral(
    " SELECT  ISNULL(MAX(IDCOMPROBANTE),  '000100000000X') AS IDCOMPROBANTE From V_MV_Stock WITH (UPDLOCK, HOLDLOCK) "
    "WHERE TC = 'IR' AND SUBSTRING(IDCOMPROBANTE,13,1) = 'X' AND SUBSTRING(IDCOMPROBANTE,1,4) = '0001'");

// The number `pasos` after `ultimo` (its series, the counter plus `pasos`, its last
// character). None when `ultimo` is not a number of that form or the counter would
// pass 99999999.
std::optional<QString> Siguiente(const QString& ultimo, int pasos = 1);

// One category of a voucher.
struct Renglon {
    QString numero;        // the voucher number
    QDateTime fecha;       // the sheet's date (invalid: NULL)
    QString categoria;     // as read, untrimmed
    double kilos = 0;      // the category's total kilograms
    long medias = 0;       // its number of half carcasses
    QString controladoPor; // lot "-" sheet
    QString unidadNegocio; // right-aligned in 4
};

// The INSERT of one voucher row, with a leading line break.
QString Insercion(DB_Dll& db, const Renglon& r);

} // namespace ComprobantesStock
