/*
 * Takes scale-label bar codes apart with no database. EsCandidata decides whether a code looks
 * like a label, SignoYPosicion turns a leading "-" into a sign and picks the 1-based start
 * position, and AplicarMascara reads the amount, the quantity and the article code at positions
 * given by the mask's row in a fixed table. The Etiqueta carries the code, start and sign from the
 * second call into the third. T and Q digits are divided by the factor from FactorDecimales, P
 * digits by 1000, and CorregirPorUnidad looks up the same mask again once the article's unit is
 * known.
 */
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
    // A missing factor (a decimal count outside 0 to 4) is raised as a division by zero under the
    // routine name ExisteArticulo, before any digits are parsed.
    if (!factor)
        throw RuntimeError(ErrorEstandar::DivisionPorCero, QStringLiteral("ExisteArticulo"));
    // Example: digits "01250" with a factor of 100 give 12.5.
    return valor(digitos) / *factor;
}

Money conSigno(Money m, int signo) { return signo < 0 ? -m : m; }

bool empieza(const QString& codigo, const char* prefijo)
{
    return codigo.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

} // namespace

std::optional<double> FactorDecimales(const QString& decimales)
{
    // Val takes the leading number, so "2" and "2.0" both match d = 2. The factor equals 10 to the
    // power d when compared, so "3" gives 1000, while "5" or "2.5" match no d and give none.
    const double cuenta = Val(decimales);
    double factor = 1.0;
    for (int d = 0; d <= 4; ++d, factor *= 10.0)
        if (cuenta == d)
            return factor;
    return std::nullopt;
}

bool EsNumerico(const QString& texto)
{
    // Static, so the pattern is built once. The anchors make the whole text count: "12,", ".5" and
    // " -3 " match, while "1.2.3" and "" do not.
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return numero.match(texto).hasMatch();
}

bool EsCandidata(const QString& codigo)
{
    // The tests with 2 and -2 use the length as given, the others the trimmed length. Every prefix
    // test looks at the untrimmed code, so a leading blank fails every prefix.
    const int largo = int(codigo.size());
    const QString recortado = codigo.trimmed();
    const int largoRecortado = int(recortado.size());
    const bool numerico = EsNumerico(codigo);
    // The last alternative accepts any code of 12 characters after trimming, numeric or not.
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
    // A 13-character code with a leading "-" is a negative 12-digit label: the minus goes, the
    // start becomes 1 and the sign -1.
    if (e.codigo.trimmed().size() == 13 && e.codigo.startsWith(QLatin1Char('-'))) {
        e.codigo.remove(0, 1);
        e.inicio = 1;
        e.signo = -1;
    }
    if (e.codigo.trimmed().size() == 13 && e.codigo.startsWith(QLatin1Char('0'))) {
        e.inicio = 2;
        e.signo = 1;
    }
    // The order matters: a 14-character "-0..." becomes 13 characters starting with 0 here, and if
    // the 0 rule ran afterwards it would reset the sign to +1. Example: "-0123456789012" ends as
    // "0123456789012", start 2, sign -1.
    if (e.codigo.trimmed().size() == 14 && e.codigo.startsWith(QLatin1Char('-'))) {
        e.codigo.remove(0, 1);
        e.inicio = 2;
        e.signo = -1;
    }
    if (e.codigo.size() == 12)
        e.inicio = 1;
    return e;
}

namespace {

// Where a value's digits stand: `n` characters from a fixed position, or from the
// start position plus `desde`; T and Q digits are divided by the decimal factor,
// P digits by 1000.
enum class Base { Fija, Inicio };
enum class Divisor { Factor, Mil };
struct Lectura {
    int n = 0; // 0: nothing is read
    Base base = Base::Inicio;
    int desde = 0;
    Divisor divisor = Divisor::Factor;
};

enum class Cantidad { Igual, Signo, Leida, LeidaPorSigno };
enum class Correccion { Ninguna, PorMil, Signo }; // for an article not counted in kilograms

struct Mascara {
    const char* literal;
    // The amount read for a code of 12 characters, of 13, and of any other length.
    Lectura importe12, importe13, importeOtro;
    bool importePorSigno; // the amount (read or the caller's) times the sign
    Cantidad cantidad;
    Lectura lecturaCantidad;
    // The code: n characters from the start position plus `desde`; only for a code
    // of 12 or 13 characters when `soloEtiqueta`; read as a number times the sign
    // when `numeroConSigno`.
    int codigoN, codigoDesde;
    bool soloEtiqueta, numeroConSigno;
    Correccion correccion;
};

constexpr Lectura kNada{};
constexpr Lectura T5{5, Base::Inicio, 6, Divisor::Factor}; // five T or Q digits after six
constexpr Lectura P5{5, Base::Inicio, 6, Divisor::Mil};    // five P digits after six

// Each literal appears once, so buscar's first match is the only one. Example for the first row
// with the 13-character code "2123450012503" and a factor of 100: the article code is five
// characters from position 2, "12345"; the amount is six characters from fixed position 7,
// "001250", giving 12.50 times the sign; the quantity becomes the sign.
constexpr Mascara kMascaras[] = {
    {"2CCCCCTTTTTT0", {6, Base::Fija, 6}, {6, Base::Fija, 7}, kNada, true, Cantidad::Signo, kNada, 5, 0, true, false,
     Correccion::Ninguna},
    {"0CCCCCPPPPPP", kNada, kNada, kNada, false, Cantidad::LeidaPorSigno, {6, Base::Fija, 6, Divisor::Mil}, 5, 0, false,
     false, Correccion::PorMil},
    {"0CCCCCTTTTT", T5, T5, kNada, true, Cantidad::Signo, kNada, 5, 1, true, false, Correccion::Ninguna},
    {"CCCCCTTTTTT", {6, Base::Inicio, 5}, T5, kNada, true, Cantidad::Signo, kNada, 5, 0, true, false,
     Correccion::Ninguna},
    {"CCCC0TTTTTT", kNada, kNada, kNada, false, Cantidad::Signo, kNada, 4, 0, false, false, Correccion::Ninguna},
    {"CCCCCCTTTTT", T5, T5, T5, false, Cantidad::Signo, kNada, 6, 0, false, false, Correccion::Ninguna},
    {"CCCCC0PPPPP", kNada, kNada, kNada, false, Cantidad::Igual, kNada, 5, 0, false, false, Correccion::Ninguna},
    {"CCCCC0QQQQQ", kNada, kNada, kNada, false, Cantidad::Igual, kNada, 5, 0, false, false, Correccion::Ninguna},
    {"CCCCCCPPPPP", kNada, kNada, kNada, false, Cantidad::LeidaPorSigno, P5, 6, 0, false, false, Correccion::Ninguna},
    {"CCCCCTTTTT", T5, T5, T5, false, Cantidad::Signo, kNada, 5, 1, false, false, Correccion::Ninguna},
    {"CCCCTTTTT", T5, T5, T5, false, Cantidad::Signo, kNada, 4, 2, false, false, Correccion::Ninguna},
    // The sign goes to the code here, not to the quantity, and the code loses its zeros.
    {"CCCCCCQQQQQ", kNada, kNada, kNada, false, Cantidad::Leida, T5, 6, 0, false, true, Correccion::Ninguna},
    {"00CCCCPPPPP", kNada, kNada, kNada, false, Cantidad::LeidaPorSigno, P5, 4, 2, false, false, Correccion::Ninguna},
    {"00CCCCQQQQQ", kNada, kNada, kNada, false, Cantidad::LeidaPorSigno, T5, 4, 2, false, false, Correccion::Ninguna},
    {"0CCCCCPPPPP", kNada, kNada, kNada, false, Cantidad::LeidaPorSigno, P5, 5, 1, false, false, Correccion::PorMil},
    {"0CCCCCQQQQQ", kNada, kNada, kNada, false, Cantidad::LeidaPorSigno, T5, 5, 1, false, false, Correccion::Signo},
    {"7CCCPPPPPP", kNada, kNada, kNada, false, Cantidad::LeidaPorSigno, P5, 3, 1, false, false, Correccion::Ninguna},
    {"CCCCCPPPPPP", kNada, kNada, kNada, false, Cantidad::LeidaPorSigno, P5, 5, 1, false, false, Correccion::Ninguna},
};

const Mascara* buscar(const QString& mascara)
{
    const QString m = mascara.trimmed();
    if (m.isEmpty())
        return nullptr;
    for (const Mascara& r : kMascaras)
        if (m.compare(QLatin1String(r.literal), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

double leer(const QString& codigo, const Lectura& l, int inicio, const std::optional<double>& factor)
{
    // A position below 1 yields empty digits, and a code shorter than the range yields fewer
    // digits rather than failing.
    const QString digitos = desde(codigo, l.n, l.base == Base::Fija ? l.desde : inicio + l.desde);
    return l.divisor == Divisor::Mil ? valor(digitos) / 1000.0 : porFactor(digitos, factor);
}

} // namespace

void AplicarMascara(const QString& mascara, const std::optional<double>& factor, Etiqueta& e, double& cantidad,
                    Money& importe)
{
    const Mascara* m = buscar(mascara);
    if (!m)
        return;
    const QString c = e.codigo; // every value is read before the code is replaced
    const int largo = int(c.size());
    const bool etiquetaEntera = largo == 12 || largo == 13;

    // The amount position depends on the length after the sign rule; the first row reads from 6
    // for 12 characters and from 7 for 13.
    const Lectura& li = largo == 12 ? m->importe12 : largo == 13 ? m->importe13 : m->importeOtro;
    if (li.n > 0)
        importe = Money::fromDouble(leer(c, li, e.inicio, factor));
    if (m->importePorSigno)
        importe = conSigno(importe, e.signo);

    switch (m->cantidad) {
    case Cantidad::Igual: break;
    case Cantidad::Signo: cantidad = e.signo; break;
    case Cantidad::Leida: cantidad = leer(c, m->lecturaCantidad, e.inicio, factor); break;
    case Cantidad::LeidaPorSigno: cantidad = leer(c, m->lecturaCantidad, e.inicio, factor) * e.signo; break;
    }

    // Amount and quantity are already set when a label-only mask meets another length; only the
    // code is left untouched.
    if (m->soloEtiqueta && !etiquetaEntera)
        return;
    const QString codigo = desde(c, m->codigoN, e.inicio + m->codigoDesde);
    // With numeroConSigno the code is parsed as a money value and negated for a negative label
    // before going back to text; otherwise the extracted characters are kept as they are.
    e.codigo = m->numeroConSigno ? conSigno(gUtilidades().TextoAMoneda(codigo), e.signo).toPlainString() : codigo;
}

void CorregirPorUnidad(const QString& mascara, const QString& unidad, const QString& unidadKg, int signo,
                       double& cantidad)
{
    const Mascara* m = buscar(mascara);
    if (!m || unidad.trimmed().compare(unidadKg.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    // Only rows 0CCCCCPPPPPP and 0CCCCCPPPPP have PorMil, and only 0CCCCCQQQQQ has Signo. Example:
    // P digits "00750" read as 0.75; for an article counted in another unit the quantity becomes
    // 750.
    if (m->correccion == Correccion::PorMil)
        cantidad *= 1000.0;
    else if (m->correccion == Correccion::Signo)
        cantidad = signo;
}

} // namespace EtiquetaBalanza
