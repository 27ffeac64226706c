// Loading the settings of the suite into the program-wide values at start-up.
#include "ConfiguracionGlobal.h"
#include "Configuracion.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Numbers.h"
#include <cmath>
#include <limits>

namespace ModGlobal {
namespace {

QString ajuste(const char* clave) { return Cfg(QLatin1String(clave)); }
// Only the word SI, in any letter case, counts as yes. si() does not trim, so " SI" reads as no
// there, while siRecortado() accepts it.
bool esSi(const QString& valor) { return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }
bool si(const char* clave) { return esSi(ajuste(clave)); }
bool siRecortado(const char* clave) { return esSi(ajuste(clave).trimmed()); }
// False when blank or "NO", true for anything else.
bool noVacioNiNo(const char* clave)
{
    const QString v = ajuste(clave).trimmed();
    // Example: "" and " no " give false, while "x" or "0" give true.
    return !v.isEmpty() && v.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
}
QString recortado(const char* clave) { return ajuste(clave).trimmed(); }

// A whole 16-bit number, halves to the even one; beyond 16 bits it fails.
qint16 entero16(double valor)
{
    // With the default rounding mode, nearbyint sends halves to the even neighbour: 2.5 gives 2
    // and 3.5 gives 4. 32767.6 gives 32768, which is past the 16-bit limit and throws
    // Desbordamiento, as NaN and infinities do.
    const double r = std::nearbyint(valor);
    if (!std::isfinite(r) || r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        throw RuntimeError(ErrorEstandar::Desbordamiento, QStringLiteral("CargarConfiguracion"));
    return qint16(r);
}
// A text converted to a 16-bit number: it must hold a number.
qint16 entero16(const QString& texto)
{
    bool ok = false;
    // A blank or non-numeric text, such as "" or "abc", fails here with TiposNoCoinciden before
    // any rounding.
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError(ErrorEstandar::TiposNoCoinciden, QStringLiteral("CargarConfiguracion"));
    return entero16(v);
}
qint32 color(const char* clave)
{
    // The setting is read as a money amount and rounded to a whole 32-bit colour value; there is
    // no range check here.
    return qint32(std::nearbyint(gUtilidades().TextoAMoneda(ajuste(clave).trimmed()).toDouble()));
}

// Programs of the suite that sell, where amounts follow the sales decimals.
const QStringList kProgramasDeVentas{
    QStringLiteral("VENTAS"),        QStringLiteral("VENTAS2"),       QStringLiteral("PUNTOVENTA"),
    QStringLiteral("PUNTOVENTA2"),   QStringLiteral("PEDIDOS"),       QStringLiteral("PRESUPUESTOS"),
    QStringLiteral("ORDENTRABAJO"),  QStringLiteral("FACTURADIFERIDA"), QStringLiteral("FACTURAAUTOMATICA"),
    QStringLiteral("MOSTRADOR"),
};

} // namespace

void CargarConfiguracion(const QString& carpetaPrograma)
{
    // The steps depend on their order. The proforma flag is set before the user row may turn it
    // off. The user row gives the business unit before that unit's default and before
    // DatosUnidadNegocio reads it. Each colour and each IVA condition is read before its fallback
    // step.
    runSteps(
        ErrorMode::Skip, nullptr,
        {
            [] { gTablaConfiguracion = QStringLiteral("ta_configuracion"); },
            [] { gMostrarStockEnConsultas = esSi(gUtilidades().ValorATexto(ajuste("MostrarStockenConsultas"))); },
            [] { gTituloClientes = recortado("TituloClientes"); },
            [] { gTituloProveedores = recortado("TituloProveedores"); },
            [&] { gRutaTareas = carpetaPrograma + QStringLiteral("CVDOCTareas.cvl"); },
            [] { gExigeClaveConsultaLike = si("EXIGECLAVECONSULTALIKEARTICULOS"); },
            [] { gUsaConsultaLike = si("UsaConsultaLike"); },
            [] { gCantidadDecimales = ajuste("CantidadDecimales"); },
            [] { gConfidencialidad = si("SS_CONFIDENCIALIDAD"); },
            [] {
                // Only the sales programs listed above may replace the general decimals; they are
                // matched against the executable's name in any letter case.
                if (!kProgramasDeVentas.contains(NombreEjecutable(), Qt::CaseInsensitive))
                    return;
                const QString ventas = ajuste("CantidadDecimalesVentas");
                // A sales value of 0, blank or non-numeric keeps the general CantidadDecimales.
                if (Val(ventas) > 0)
                    gCantidadDecimales = ventas;
            },
            [] { gUsaMultiplesMonedas = si("UsaMultilesMonedas"); },
            [] { gUsaFacturaProforma = si("UsaFacturaProforma"); },
            [] { gUsaCCosto = si("USACCOSTO"); },
            [] { gUsaStkStockUdKg = si("USA_STK_STOCK_UDKG"); },
            [] {
                DB_Dll& db = gDB();
                ado::Recordset rs;
                // The user row is looked up by gUsuarioActual, quoted through SQLValue.
                db.AbrirRecordset(QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ")
                                      + db.SQLValue(gUsuarioActual),
                                  rs);
                // State 0 means the recordset did not open, and EOF means there is no user row. In
                // either case the unit, proforma and class values keep what they had.
                if (rs.State() != 0 && !rs.EOF_()) {
                    // The three field reads are separate steps of their own nested runSteps, under
                    // the same error mode as the outer list.
                    runSteps(ErrorMode::Skip, nullptr,
                             {
                                 [&] { gUnidadNegocio = gUtilidades().ValorATexto(rs.Fields("UNegocio").Value()); },
                                 [&] {
                                     // The user's column can only narrow the setting: when
                                     // proforma is off in the configuration, it stays off whatever
                                     // the row holds.
                                     if (gUsaFacturaProforma)
                                         gUsaFacturaProforma = rs.Fields("verproforma").Value().toBool();
                                 },
                                 [&] {
                                     QString clases = gUtilidades().ValorATexto(rs.Fields("clasepusa").Value()).trimmed();
                                     gClasePUsa = gUtilidades().QuitarCaracteres(clases, QStringLiteral(","));
                                 },
                             });
                }
                // The recordset is closed whether or not a row was found.
                db.CierraRecordset(rs);
            },
            [] {
                // A unit still empty after the user row gets the fixed code "   1", which is
                // already four characters wide for DatosUnidadNegocio.
                if (gUnidadNegocio.isEmpty())
                    gUnidadNegocio = QStringLiteral("   1");
            },
            [] { gUnidadMedidaM3 = recortado("UNIDADDEMEDIDA_M3"); },
            [] { gUnidadMedidaBl = recortado("UNIDADDEMEDIDA_BL"); },
            [] { gUnidadMedidaKg = recortado("UNIDADDEMEDIDA_KG"); },
            [] { gPeriodo = entero16(Val(ajuste("PERIODO"))); },
            [] { gRazonSocialPorUneg = siRecortado("RazonSocialPorUneg"); },
            [] { gValidaCodigoBarra = siRecortado("VALIDACODIGOBARRA"); },
            [] { gColorFondo = color("CFondo"); },
            [] { gColorLetra = color("CLetra"); },
            [] {
                // A background colour of 0 is replaced by a fixed default; the letter colour has
                // no such fallback.
                if (gColorFondo == 0)
                    gColorFondo = 16776960;
            },
            [] {
                const QString v = ajuste("ModuloOrdenDeTrabajo").trimmed();
                // Unlike noVacioNiNo, a blank value here turns the module on; only NO, in any
                // letter case, turns it off.
                gModuloOrdenDeTrabajo = v.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
            },
            [] { gVModificaCPrecio = noVacioNiNo("V_ModificaCPrecio"); },
            [] { gCModificaCPrecio = noVacioNiNo("C_ModificaCPrecio"); },
            [] { gMaderera = noVacioNiNo("MADERERA"); },
            [] { gMadTiras = recortado("MAD_TIRAS"); },
            [] { gMadP2 = recortado("MAD_P2"); },
            [] { gMadMl = recortado("MAD_ML"); },
            [] { gMadM2 = recortado("MAD_M2"); },
            [] { gMadHojas = recortado("MAD_HOJAS"); },
            [] { gMadMlP2 = recortado("MAD_ML_P2"); },
            [] { gMadM2P2 = recortado("MAD_M2_P2"); },
            [] { gMadMlM2 = recortado("MAD_ML_M2"); },
            [] { gCuentaCtroDist = recortado("CuentaCtroDist"); },
            [] { gMaxDto = gUtilidades().TextoAMoneda(recortado("MaxDto")); },
            [] { gMaxDtoProforma = gUtilidades().TextoAMoneda(recortado("MaxDtoProforma")); },
            [] { gPideClaveStockNeg = noVacioNiNo("PideClave_StockNeg"); },
            [] { gPideClaveMarkUpBase = noVacioNiNo("PideClave_MarkUpBase"); },
            [] { gPideClaveLimiteCredito = noVacioNiNo("PideClave_LimiteCredito"); },
            [] { gBloqueoActivo = si("SS_BloqueoActivo"); },
            [] { gUtilizarFechaDia = si("UTILIZARFECHADIA"); },
            [] { gAsignaLoteIng = si("AsignacionAutomaticaDeLoteING"); },
            [] { gAsignaLoteIngOP = si("AsignacionAutomaticaDeLoteINGOP"); },
            [] { gCondicionIVA = entero16(Val(ajuste("CONDIVAEMPRESA"))); },
            [] {
                // The call replaces the gCondicionIVA read from CONDIVAEMPRESA in the step before.
                // The seven texts are locals that are thrown away, so the call matters only for
                // gCondicionIVATexto and gCondicionIVA.
                QString razon, cuit, inicio, ingresos, condicion, pdv, domicilio;
                DatosUnidadNegocio(gUnidadNegocio, razon, cuit, inicio, ingresos, condicion, pdv, domicilio);
            },
            [] { gCondicionIVA = entero16(gCondicionIVATexto); },
            [] {
                // The step before converts again the text that DatosUnidadNegocio left in
                // gCondicionIVATexto. Here a condition of 0 from any earlier step becomes 1.
                if (gCondicionIVA == 0)
                    gCondicionIVA = 1;
            },
            [] {
                gTopDefault = ajuste("Top_Default");
                // A blank or whitespace-only Top_Default becomes "1000"; a value that is not blank
                // is kept untrimmed.
                if (gTopDefault.trimmed().isEmpty())
                    gTopDefault = QStringLiteral("1000");
            },
        });
}

// The seven outputs are in-out. With an empty unit or no matching row they keep what the caller
// passed, and the fallbacks below fill only the ones still empty.
void DatosUnidadNegocio(const QString& unidad, QString& razonSocial, QString& cuit, QString& inicioActividades,
                        QString& ingresosBrutos, QString& condicionIva, QString& puntoVenta, QString& domicilio)
{
    if (!unidad.isEmpty()) {
        // Example: unit "1" is aligned to four characters as the table code. Its trimmed form "1"
        // builds keys such as INICIO_ACTIVIDADES_UN_1.
        const QString codigo = gUtilidades().AlinearDerecha(unidad, 4);
        const QString sufijo = unidad.trimmed();
        DB_Dll& db = gDB();
        ado::Recordset rs;
        if (db.ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), codigo, QStringLiteral("codigo"), &rs, Variant(8),
                             QString(), true)) {
            razonSocial = gUtilidades().ValorATexto(rs.Fields("razon_social").Value());
            cuit = gUtilidades().ValorATexto(rs.Fields("Cuit").Value());
            // A row without a CUIT clears the unit's texts, so the company-wide settings below
            // fill them all. The point of sale is still taken from the row.
            if (!cuit.isEmpty()) {
                inicioActividades = Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + sufijo).trimmed();
                ingresosBrutos = Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + sufijo).trimmed();
                condicionIva = Cfg(QStringLiteral("CONDICIONIVA_UN_") + sufijo).trimmed();
                domicilio = Cfg(QStringLiteral("DOMICILIO_UN_") + sufijo).trimmed();
            } else {
                razonSocial.clear();
                inicioActividades.clear();
                ingresosBrutos.clear();
                condicionIva.clear();
                domicilio.clear();
            }
            puntoVenta = gUtilidades().ValorATexto(rs.Fields("PDV").Value()).trimmed();
        }
        // The recordset is closed whenever it is open, whether or not the unit was found.
        if (rs.State() != 0)
            db.CierraRecordset(rs);
    }
    if (razonSocial.isEmpty())
        razonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (cuit.isEmpty())
        cuit = Cfg(QStringLiteral("cuit"));
    if (condicionIva.isEmpty())
        condicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (inicioActividades.isEmpty())
        inicioActividades = Cfg(QStringLiteral("INICIOACTIVIDADES")).trimmed();
    if (ingresosBrutos.isEmpty())
        ingresosBrutos = Cfg(QStringLiteral("NROINGRESOSBRUTOS")).trimmed();
    // The address joins CALLE, NUMERO, PISO and Departamento, with one, two and one spaces between
    // them.
    if (domicilio.isEmpty())
        domicilio = Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + Cfg(QStringLiteral("NUMERO")) + QStringLiteral("  ")
                  + Cfg(QStringLiteral("PISO")) + QLatin1Char(' ') + Cfg(QStringLiteral("Departamento"));
    // The text is stored before the conversion, so a value that is not a number still leaves
    // gCondicionIVATexto set when entero16 throws.
    gCondicionIVATexto = condicionIva;
    gCondicionIVA = entero16(condicionIva);
}

bool EsAlicuotaIVA(float porcentaje)
{
    // Both sides go through Money, so the float percentage is compared at money precision against
    // each of the five rate settings. The first match returns true.
    for (const char* clave : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"})
        if (gUtilidades().TextoAMoneda(Cfg(QLatin1String(clave))) == Money::fromDouble(porcentaje))
            return true;
    return false;
}

} // namespace ModGlobal
