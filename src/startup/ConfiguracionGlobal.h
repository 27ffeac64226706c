#pragma once
// The settings of the suite loaded once at start-up into program-wide values, so
// screens test a flag instead of querying the settings table each time. Each value
// keeps what it was given until the program ends.
#include "platform/runtime/Money.h"
#include <QString>

// Read by the lookups, the article code resolution, the money formatter and the
// station screens.
extern bool gMostrarStockEnConsultas;
extern QString gTituloClientes;
extern QString gTituloProveedores;
extern bool gExigeClaveConsultaLike;
extern QString gCantidadDecimales;
extern bool gConfidencialidad;       // defined with the session globals of the data layer
extern QString gUnidadNegocio;        // the user's business unit, "   1" by default
extern QString gUnidadMedidaKg;
extern bool gRazonSocialPorUneg;
extern qint32 gColorFondo;            // back colour of the entry field that has the focus
extern qint32 gColorLetra;
extern bool gUtilizarFechaDia;       // defined with the session globals of the data layer
extern bool gAsignaLoteIng;
extern bool gAsignaLoteIngOP;
extern qint16 gCondicionIVA;
extern QString gCondicionIVATexto;

// Loaded for the rest of the suite; nothing in the station reads them.
extern bool gUsaConsultaLike;
extern bool gUsaMultiplesMonedas;
extern bool gUsaFacturaProforma;
extern bool gUsaCCosto;
extern bool gUsaStkStockUdKg;
extern bool gBloqueoActivo;
extern bool gValidaCodigoBarra;
extern bool gModuloOrdenDeTrabajo;
extern bool gVModificaCPrecio;
extern bool gCModificaCPrecio;
extern bool gMaderera;
extern bool gPideClaveStockNeg;
extern bool gPideClaveMarkUpBase;
extern bool gPideClaveLimiteCredito;
extern QString gUnidadMedidaM3;
extern QString gUnidadMedidaBl;
extern QString gMadTiras, gMadP2, gMadMl, gMadM2, gMadHojas, gMadMlP2, gMadM2P2, gMadMlM2;
extern QString gCuentaCtroDist;
extern Money gMaxDto;
extern Money gMaxDtoProforma;
extern qint16 gPeriodo;
extern QString gTopDefault;
extern QString gClasePUsa;
extern QString gRutaTareas;           // program folder + "CVDOCTareas.cvl"

namespace ModGlobal {

// Loads the values above from the settings (group "DATOS") and the logged-in
// user's row; `carpetaPrograma` ends in "/". A failing statement leaves its value
// as it was and the loading goes on.
void CargarConfiguracion(const QString& carpetaPrograma);

// The fiscal data of a business unit, with the company's settings as fallback.
// Also sets gCondicionIVATexto and gCondicionIVA.
void DatosUnidadNegocio(const QString& unidad, QString& razonSocial, QString& cuit, QString& inicioActividades,
                        QString& ingresosBrutos, QString& condicionIva, QString& puntoVenta, QString& domicilio);

// True when the percentage is one of the configured VAT rates.
bool EsAlicuotaIVA(float porcentaje);

} // namespace ModGlobal
