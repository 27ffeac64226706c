// The settings loaded at start-up, with the values they hold before loading.
#include "ConfiguracionGlobal.h"

// Flags start false and numbers at zero until CargarConfiguracion loads them; a statement that
// fails while loading leaves these starting values.
bool gMostrarStockEnConsultas = false;
QString gTituloClientes;
QString gTituloProveedores;
bool gExigeClaveConsultaLike = false;
QString gCantidadDecimales;
QString gUnidadNegocio;
QString gUnidadMedidaKg;
bool gRazonSocialPorUneg = false;
qint32 gColorFondo = 0;
qint32 gColorLetra = 0;
bool gAsignaLoteIng = false;
bool gAsignaLoteIngOP = false;
qint16 gCondicionIVA = 0;
QString gCondicionIVATexto;

bool gUsaConsultaLike = false;
bool gUsaMultiplesMonedas = false;
bool gUsaFacturaProforma = false;
bool gUsaCCosto = false;
bool gUsaStkStockUdKg = false;
bool gBloqueoActivo = false;
bool gValidaCodigoBarra = false;
bool gModuloOrdenDeTrabajo = false;
bool gVModificaCPrecio = false;
bool gCModificaCPrecio = false;
bool gMaderera = false;
bool gPideClaveStockNeg = false;
bool gPideClaveMarkUpBase = false;
bool gPideClaveLimiteCredito = false;
QString gUnidadMedidaM3;
QString gUnidadMedidaBl;
QString gMadTiras, gMadP2, gMadMl, gMadM2, gMadHojas, gMadMlP2, gMadM2P2, gMadMlM2;
QString gCuentaCtroDist;
// Both maximum discounts keep Money's default value until loaded.
Money gMaxDto;
Money gMaxDtoProforma;
qint16 gPeriodo = 0;
QString gTopDefault;
QString gClasePUsa;
// Empty until loading joins the program folder and "CVDOCTareas.cvl". gConfidencialidad and
// gUtilizarFechaDia are defined with the session globals of the data layer, not here.
QString gRutaTareas;
