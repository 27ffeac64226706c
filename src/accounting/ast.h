#pragma once
// Account codes and voucher numbers for the accounting side of the suite: the
// layout of the chart of accounts (digits of each of the six levels, loaded from
// the settings right before use), the voucher number text, and the two
// payment-means classes of an account of ma_cuentas.
#include <QString>
#include <QtGlobal>

namespace ast {

// Digits of each level (0: the level is not used) and their sum.
extern qint16 gDigitosCapitulo, gDigitosSubCapitulo, gDigitosRubro, gDigitosSubRubro, gDigitosCuenta, gDigitosSubCuenta;
extern qint16 gLargoCuenta;
// Characters from the start of an account code to the end of each level.
extern qint16 gPosCapitulo, gPosSubCapitulo, gPosRubro, gPosSubRubro, gPosCuenta, gPosSubCuenta;
extern qint16 gPosFinal;

// The voucher book that Lbc_Asiento::DatosComprobante used last (0: none), for the
// host that records the voucher.
extern qint16 gTalonario;

// Both raise error 6 (overflow) when a value or a running sum leaves the 16-bit
// range; what was set before the failing value stays.
void CargaDigitosCuentas();
void CargaPosicionesCuentas();

// Branch in at least 4 digits, "-", number in at least 8 digits, then the
// letter fitted to one character: "0001-00000123A".
QString FormatoNroComprobante(const QString& Sucursal, const QString& Numero, const QString& Letra);

// Whether the account (by Codigo, or when that is empty by its optional code)
// pays in cash or withholdings: MedioDePago "EF", "RI", "RG", "RB" or "RO".
// Descripcion becomes "" at once, and the account's name when it is found.
bool CuentaEsEfectivoORetencion(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
// Whether the account pays by card (MedioDePago "TJ"). The optional code is
// looked up as an optional code only. Descripcion changes only when the account
// is found.
bool CuentaEsTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);

} // namespace ast
