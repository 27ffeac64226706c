#include "EtiquetaBalanza.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QRegularExpression>

namespace EtiquetaBalanza {

namespace {

// n characters from the 1-based position p (fewer when the code is shorter).
QString desde(const QString& codigo, int n, int p) { return p < 1 ? QString() : codigo.mid(p - 1, n); }

double valor(const QString& digitos) { return gUtilidades().TextoAMoneda(digitos).toDouble(); }

double porFactor(const QString& digitos, const std::optional<double>& factor)
{
    if (!factor)
        throw RuntimeError(11, QStringLiteral("Division by zero"), QStringLiteral("ExisteArticulo"));
    return valor(digitos) / *factor;
}

double porMil(const QString& digitos) { return valor(digitos) / 1000.0; }

Money aImporte(double v) { return Money::fromDouble(v); }

Money conSigno(Money m, int signo) { return signo < 0 ? -m : m; }

bool empieza(const QString& codigo, const char* prefijo)
{
    return codigo.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

} // namespace

std::optional<double> FactorDecimales(const QString& decimales)
{
    const double cuenta = Val(decimales);
    double factor = 1.0;
    for (int d = 0; d <= 4; ++d, factor *= 10.0)
        if (cuenta == d)
            return factor;
    return std::nullopt;
}

bool EsNumerico(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return numero.match(texto).hasMatch();
}

bool EsCandidata(const QString& codigo)
{
    const int largo = int(codigo.size());
    const QString recortado = codigo.trimmed();
    const int largoRecortado = int(recortado.size());
    const bool numerico = EsNumerico(codigo);
    return (largo == 13 && empieza(codigo, "2") && numerico) || (largo == 14 && empieza(codigo, "-2") && numerico)
           || (largoRecortado == 12 && empieza(codigo, "0") && numerico)
           || (largoRecortado == 13 && empieza(codigo, "-0") && numerico)
           || (largoRecortado == 13 && empieza(codigo, "0") && numerico)
           || (largoRecortado == 13 && empieza(codigo, "7") && numerico) || largoRecortado == 12;
}

Etiqueta SignoYPosicion(const QString& codigo)
{
    Etiqueta e;
    e.codigo = codigo;
    e.inicio = 2;
    if (e.codigo.trimmed().size() == 13 && e.codigo.startsWith(QLatin1Char('-'))) {
        e.codigo.remove(0, 1);
        e.inicio = 1;
        e.signo = -1;
    }
    if (e.codigo.trimmed().size() == 13 && e.codigo.startsWith(QLatin1Char('0'))) {
        e.inicio = 2;
        e.signo = 1;
    }
    if (e.codigo.trimmed().size() == 14 && e.codigo.startsWith(QLatin1Char('-'))) {
        e.codigo.remove(0, 1);
        e.inicio = 2;
        e.signo = -1;
    }
    if (e.codigo.size() == 12)
        e.inicio = 1;
    return e;
}

void AplicarMascara(const QString& mascara, const std::optional<double>& factor, Etiqueta& e, double& cantidad,
                    Money& importe)
{
    const QString m = mascara.trimmed().toUpper();
    if (m.isEmpty())
        return;
    const QString c = e.codigo; // every value is read before the code is replaced
    const int s = e.inicio;
    const int largo = int(c.size());
    const bool etiquetaEntera = largo == 12 || largo == 13;
    const double signo = e.signo;

    if (m == u"2CCCCCTTTTTT0") {
        if (largo == 12)
            importe = aImporte(porFactor(desde(c, 6, 6), factor));
        else if (largo == 13)
            importe = aImporte(porFactor(desde(c, 6, 7), factor));
        importe = conSigno(importe, e.signo);
        cantidad = signo;
        if (etiquetaEntera)
            e.codigo = desde(c, 5, s);
    } else if (m == u"0CCCCCPPPPPP") {
        cantidad = porMil(desde(c, 6, 6)) * signo;
        e.codigo = desde(c, 5, s);
    } else if (m == u"0CCCCCTTTTT") {
        if (etiquetaEntera)
            importe = aImporte(porFactor(desde(c, 5, s + 6), factor));
        importe = conSigno(importe, e.signo);
        cantidad = signo;
        if (etiquetaEntera)
            e.codigo = desde(c, 5, s + 1);
    } else if (m == u"CCCCCTTTTTT") {
        if (largo == 12)
            importe = aImporte(porFactor(desde(c, 6, s + 5), factor));
        else if (largo == 13)
            importe = aImporte(porFactor(desde(c, 5, s + 6), factor));
        importe = conSigno(importe, e.signo);
        cantidad = signo;
        if (etiquetaEntera)
            e.codigo = desde(c, 5, s);
    } else if (m == u"CCCC0TTTTTT") {
        cantidad = signo;
        e.codigo = desde(c, 4, s);
    } else if (m == u"CCCCCCTTTTT") {
        importe = aImporte(porFactor(desde(c, 5, s + 6), factor));
        cantidad = signo;
        e.codigo = desde(c, 6, s);
    } else if (m == u"CCCCC0PPPPP" || m == u"CCCCC0QQQQQ") {
        e.codigo = desde(c, 5, s);
    } else if (m == u"CCCCCCPPPPP") {
        cantidad = porMil(desde(c, 5, s + 6)) * signo;
        e.codigo = desde(c, 6, s);
    } else if (m == u"CCCCCTTTTT") {
        importe = aImporte(porFactor(desde(c, 5, s + 6), factor));
        cantidad = signo;
        e.codigo = desde(c, 5, s + 1);
    } else if (m == u"CCCCTTTTT") {
        importe = aImporte(porFactor(desde(c, 5, s + 6), factor));
        cantidad = signo;
        e.codigo = desde(c, 4, s + 2);
    } else if (m == u"CCCCCCQQQQQ") {
        // The sign goes to the code here, not to the quantity: the six code digits
        // are read as a number, so leading zeros go.
        cantidad = porFactor(desde(c, 5, s + 6), factor);
        e.codigo = conSigno(gUtilidades().TextoAMoneda(desde(c, 6, s)), e.signo).toPlainString();
    } else if (m == u"00CCCCPPPPP") {
        cantidad = porMil(desde(c, 5, s + 6)) * signo;
        e.codigo = desde(c, 4, s + 2);
    } else if (m == u"00CCCCQQQQQ") {
        cantidad = porFactor(desde(c, 5, s + 6), factor) * signo;
        e.codigo = desde(c, 4, s + 2);
    } else if (m == u"0CCCCCPPPPP") {
        cantidad = porMil(desde(c, 5, s + 6)) * signo;
        e.codigo = desde(c, 5, s + 1);
    } else if (m == u"0CCCCCQQQQQ") {
        cantidad = porFactor(desde(c, 5, s + 6), factor) * signo;
        e.codigo = desde(c, 5, s + 1);
    } else if (m == u"7CCCPPPPPP") {
        cantidad = porMil(desde(c, 5, s + 6)) * signo;
        e.codigo = desde(c, 3, s + 1);
    } else if (m == u"CCCCCPPPPPP") {
        cantidad = porMil(desde(c, 5, s + 6)) * signo;
        e.codigo = desde(c, 5, s + 1);
    }
}

void CorregirPorUnidad(const QString& mascara, const QString& unidad, const QString& unidadKg, int signo,
                       double& cantidad)
{
    if (unidad.trimmed().compare(unidadKg.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    const QString m = mascara.trimmed().toUpper();
    if (m == u"0CCCCCPPPPPP" || m == u"0CCCCCPPPPP")
        cantidad *= 1000.0;
    else if (m == u"0CCCCCQQQQQ")
        cantidad = signo;
}

} // namespace EtiquetaBalanza
