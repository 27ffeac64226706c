#include "UtilidadesCompartidas.h"
#include "ConfiguracionGlobal.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <climits>
#include <clocale>

namespace ModGlobal {

bool PuedeAbrirArchivo(const QString& ruta)
{
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        return false;
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly);
}

bool ExisteArchivo(const QString& ruta) { return PuedeAbrirArchivo(QString(ruta).remove(QLatin1Char('"'))); }

bool CopiarArchivo(const QString& origen, const QString& destino)
{
    if (!ExisteArchivo(origen))
        return false;
    QFile entrada(origen);
    QFile salida(destino);
    if (!entrada.open(QIODevice::ReadOnly) || !salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    constexpr qint64 kBloque = 16384;
    while (!entrada.atEnd()) {
        const QByteArray bloque = entrada.read(kBloque);
        if (bloque.isEmpty() && entrada.error() != QFileDevice::NoError)
            return false;
        if (salida.write(bloque) != bloque.size())
            return false;
    }
    return salida.flush() && entrada.error() == QFileDevice::NoError;
}

QString FormatoFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }

QString ExtraerServidor(const QString& servidor)
{
    QString host = servidor;
    if (const qsizetype barra = host.indexOf(QLatin1Char('/')); barra >= 0)
        host = host.mid(barra + 1);
    if (const qsizetype dos = host.indexOf(QLatin1Char(':')); dos >= 0)
        host = host.left(dos);
    return host;
}

namespace {

// The user's number of currency decimals; 0 when the locale does not say.
int digitosMonedaLocales()
{
    const std::lconv* conv = std::localeconv();
    if (!conv || conv->frac_digits == CHAR_MAX || conv->frac_digits < 0)
        return 0;
    return conv->frac_digits;
}

// The amount rounded to `d` decimals (a half goes to the even neighbour) and
// written with the regional separators.
QString formatearMonto(Money monto, int d, bool conMiles)
{
    std::int64_t escalado = monto.scaled();
    const bool negativo = escalado < 0;
    std::int64_t absoluto = negativo ? -escalado : escalado;
    const int recortados = std::max(0, 4 - d);
    std::int64_t factor = 1;
    for (int i = 0; i < recortados; ++i)
        factor *= 10;
    std::int64_t cociente = absoluto / factor;
    const std::int64_t resto = absoluto % factor;
    if (resto * 2 > factor || (resto * 2 == factor && (cociente % 2) == 1))
        ++cociente;
    // cociente now counts units of 10^-(min(d,4))
    const int decimalesGuardados = std::min(d, 4);
    std::int64_t divisor = 1;
    for (int i = 0; i < decimalesGuardados; ++i)
        divisor *= 10;
    QString entero = QString::number(cociente / divisor);
    QString fraccion = decimalesGuardados > 0
                           ? QString::number(cociente % divisor).rightJustified(decimalesGuardados, QLatin1Char('0'))
                           : QString();
    fraccion = fraccion.leftJustified(d, QLatin1Char('0'));

    const Regional& regional = Regional::current();
    if (conMiles)
        for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
            entero.insert(i, regional.grouping);
    QString texto = entero;
    if (d > 0)
        texto += regional.decimal + fraccion;
    if (negativo && cociente != 0)
        texto.prepend(QLatin1Char('-'));
    return texto;
}

} // namespace

Variant FmtMoneda(const QString& monto, Variant& decimales, bool& conMiles, int& ancho)
{
    const qint64 modo = decimales.toLong();
    if (modo == -3)
        return Variant(monto);
    qint64 d = modo;
    if (d == -1)
        d = qRound64(Val(gCantidadDecimales));
    if (d == 0)
        d = digitosMonedaLocales();
    if (d == -2)
        d = 0;
    if (d < 0 || d > 28)
        throw RuntimeError(5, QStringLiteral("Cantidad de decimales no valida: %1").arg(d), QStringLiteral("FmtMoneda"));
    QString texto = formatearMonto(gUtilidades().TextoAMoneda(monto), int(d), conMiles);
    if (ancho > 0) {
        if (ancho > 25)
            ancho = 25;
        texto = gUtilidades().AjustarAncho(texto, ancho);
    }
    return Variant(texto);
}

void EjecutarArchivo(const QString& ruta, const Variant& minimizado)
{
    // The path goes to the system's opener as one argument, so it needs no quoting.
    const long modo = minimizado.toBool() ? 6 : 1;
    gEntorno().EjecutarDocumento(0, QString(), ruta, QString(), QString(), modo);
}

} // namespace ModGlobal
