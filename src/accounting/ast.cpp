#include "ast.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"
#include <QStringList>
#include <functional>

namespace ast {

qint16 gDigitosCapitulo = 0, gDigitosSubCapitulo = 0, gDigitosRubro = 0, gDigitosSubRubro = 0, gDigitosCuenta = 0,
       gDigitosSubCuenta = 0;
qint16 gLargoCuenta = 0;
qint16 gPosCapitulo = 0, gPosSubCapitulo = 0, gPosRubro = 0, gPosSubRubro = 0, gPosCuenta = 0, gPosSubCuenta = 0;
qint16 gPosFinal = 0;
qint16 gTalonario = 0;

namespace {

// A setting's leading number: a missing setting reads as a blank, hence 0.
double numeroSetting(const QString& clave)
{
    QString aux;
    return Val(ModGlobal::Cfg(clave, aux, QStringLiteral("DATOS")));
}

qint16* const kDigitos[] = {&gDigitosCapitulo, &gDigitosSubCapitulo, &gDigitosRubro,
                            &gDigitosSubRubro, &gDigitosCuenta,      &gDigitosSubCuenta};
qint16* const kPosiciones[] = {&gPosCapitulo, &gPosSubCapitulo, &gPosRubro, &gPosSubRubro, &gPosCuenta, &gPosSubCuenta};
const char* const kNiveles[] = {"Capitulo", "SubCapitulo", "Rubro", "SubRubro", "Cuenta", "SubCuenta"};

const QStringList kEfectivoORetencion = {QStringLiteral("EF"), QStringLiteral("RI"), QStringLiteral("RG"),
                                         QStringLiteral("RB"), QStringLiteral("RO")};
const QStringList kTarjeta = {QStringLiteral("TJ")};

// The account found: its name goes to Descripcion, and the answer is whether its
// payment means is one of the class.
bool medioDePagoEn(ado::Recordset& rs, QString& Descripcion, const QStringList& clase)
{
    const QString medio = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("MedioDePago")).Value()).trimmed();
    Descripcion = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("Descripcion")).Value()).trimmed();
    gDB().CierraRecordset(rs);
    return !medio.isEmpty() && clase.contains(medio, Qt::CaseInsensitive);
}

bool buscarPorCodigo(const QString& Codigo, ado::Recordset& rs)
{
    return gDB().ExisteEnTabla(QStringLiteral("ma_cuentas"), Codigo.trimmed(), QStringLiteral("Codigo"), &rs, Variant(8),
                               QString(), true);
}

// The account by its code when one is given (blanks count as given), else by
// its optional code as `buscarOpcional` looks it up.
bool cuentaDeClase(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo, const QStringList& clase,
                   const std::function<bool(const QString&, ado::Recordset&)>& buscarOpcional)
{
    ado::Recordset rs;
    bool encontrada = false;
    if (!Codigo.isEmpty())
        encontrada = buscarPorCodigo(Codigo, rs);
    else if (CodigoOpcional.trimmed().isEmpty())
        return false;
    else
        encontrada = buscarOpcional(CodigoOpcional.trimmed(), rs);
    return encontrada && medioDePagoEn(rs, Descripcion, clase);
}

} // namespace

void CargaDigitosCuentas()
{
    for (int i = 0; i < 6; ++i)
        *kDigitos[i] = CInt(numeroSetting(QStringLiteral("Digitos_") + QLatin1String(kNiveles[i])));
    int suma = 0;
    for (qint16* digitos : kDigitos) {
        suma += *digitos;
        CInt(double(suma)); // a running sum beyond 16 bits overflows
    }
    gLargoCuenta = qint16(suma);
}

void CargaPosicionesCuentas()
{
    double anterior = 0;
    for (int i = 0; i < 6; ++i) {
        const double valor = numeroSetting(QStringLiteral("DIGITOS_") + QString::fromLatin1(kNiveles[i]).toUpper());
        *kPosiciones[i] = CInt(i == 0 ? valor : valor + anterior);
        anterior = *kPosiciones[i];
    }
    gPosFinal = gPosSubCuenta;
}

QString FormatoNroComprobante(const QString& Sucursal, const QString& Numero, const QString& Letra)
{
    return Format(Variant(Val(Sucursal)), QStringLiteral("0000")) + QLatin1Char('-')
           + Format(Variant(Val(Numero)), QStringLiteral("00000000")) + gUtilidades().AjustarAncho(Letra, 1);
}

bool CuentaEsEfectivoORetencion(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    Descripcion.clear();
    // By the optional code first, then by the code itself.
    return cuentaDeClase(CodigoOpcional, Descripcion, Codigo, kEfectivoORetencion, [](const QString& opcional, ado::Recordset& rs) {
        QString cuenta = opcional;
        bool porCodigoOpcional = true;
        return ModGlobal::ExisteCuenta(cuenta, rs, true, porCodigoOpcional);
    });
}

bool CuentaEsTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    return cuentaDeClase(CodigoOpcional, Descripcion, Codigo, kTarjeta, [](const QString& opcional, ado::Recordset& rs) {
        return gDB().ExisteEnTabla(QStringLiteral("ma_cuentas"), opcional, QStringLiteral("CodigoOpcional"), &rs, Variant(8),
                                   QString(), true);
    });
}

} // namespace ast
