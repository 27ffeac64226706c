#include "CodigosArticulo.h"
#include "platform/suite/UtilidadesComunes.h"

namespace Articulos {

QString Alinear25(const QString& texto)
{
    return gUtilidades().AlinearDerecha(texto.trimmed(), Variant(qint64(25)));
}

QString Alinear4(const QString& texto)
{
    return gUtilidades().AlinearDerecha(texto.trimmed(), Variant(qint64(4)));
}

bool ClaseDePrecioValida(const QString& clase)
{
    return (clase.size() == 1 || clase.size() == 2) && EsCodigoNumerico(clase);
}

bool EsCodigoNumerico(const QString& codigo)
{
    const QString t = codigo.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString MasUno(const QString& digitos)
{
    QString s = digitos;
    int i = int(s.size()) - 1;
    for (; i >= 0; --i) {
        if (s[i] == QLatin1Char('9')) {
            s[i] = QLatin1Char('0');
            continue;
        }
        s[i] = QChar(s[i].unicode() + 1);
        return s;
    }
    return QLatin1Char('1') + s;
}

QString PrimerNumeroMasUno(const QString& codigo)
{
    const QString t = codigo.trimmed();
    int n = 0;
    while (n < t.size() && t[n].isDigit() && t[n].unicode() < 128)
        ++n;
    return MasUno(SinCerosIzquierda(t.left(n)));
}

QString SinCerosIzquierda(const QString& digitos)
{
    QString s = digitos.trimmed();
    while (s.size() > 1 && s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    return s;
}

bool MismoNumero(const QString& a, const QString& b)
{
    return SinCerosIzquierda(a) == SinCerosIzquierda(b);
}

QString CodigoBalanza(const QString& codigo, int longitud)
{
    const QString t = codigo.trimmed();
    if (!EsCodigoNumerico(t))
        return t;
    return t.rightJustified(longitud, QLatin1Char('0'));
}

bool CodigoSirveParaImagen(const QString& codigo)
{
    return !codigo.contains(QLatin1Char('/')) && !codigo.contains(QLatin1Char('\\'))
           && !codigo.contains(QStringLiteral(".."));
}

} // namespace Articulos
