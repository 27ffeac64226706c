#pragma once
// The taxpayer registry: a taxpayer's data by tax id, asked of the tax agency's
// registry service with a login ticket of its authentication service. Hosts,
// files and the requesting tax id are settings; with any of them missing nothing
// is sent and the failure says what is missing.
#include <QString>

class DB_Dll;

namespace ModCuitAFIP {

// The data of one taxpayer, or the failure and its text.
struct DatosPadron {
    bool Cancelado = false; // Cancelar() stopped it
    QString Denominacion;   // legal name, else surname and name
    QString Direccion;      // fiscal street address
    QString Localidad;
    QString cod_postal;
    QString Provincia;      // province name, else the registry's number
    QString CondicionIva;   // "1", "2", "4" or "5"; "" when none
    bool Error = false;
    QString TextoError;
};

// The VAT-condition code of the registry's VAT registration and simplified-regime
// marks: "AC"/"S" 1, "EX" 4, "NI"/"N" 5 with the simplified regime and 2 without,
// anything else 1.
QString CondicionIva(const QString& imp_iva, const QString& Monotributo);

// Whether the number typed for the registry (F7) is one it can be asked: with
// its dots removed, eight characters are a national identity number, taken as
// typed; any other number must be a valid tax id (ValidarCUIT with the document
// types "3" and "1").
bool NumeroParaPadron(const QString& tipeado);

// Asks the registry for the tax id (separators removed). Never shows a box: a
// failure comes back in Error and TextoError (at most 300 characters, never a key,
// ticket or signature).
DatosPadron consultaPadronContribuyentesAFIP(const QString& cuit);

// Stops the request that is running (the screen is being closed).
void Cancelar();
bool Consultando();

// The registry's service name at the authentication service.
inline constexpr char kServicioPadron[] = "ws_sr_padron_a5";

} // namespace ModCuitAFIP
