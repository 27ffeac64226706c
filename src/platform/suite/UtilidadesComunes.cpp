#include "UtilidadesComunes.h"
#include "AparienciaSuite.h"
#include "ArregloControles.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/TextoSinMayusculas.h"
#include "platform/ui/Dialogs.h"
#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

UtilidadesComunes& gUtilidades()
{
    static UtilidadesComunes instancia;
    return instancia;
}

QString UtilidadesComunes::ValorATexto(const Variant& valor) const { return valor.toString(); }

Money UtilidadesComunes::TextoAMoneda(const QString& texto) const { return TextToMoney(texto); }

double UtilidadesComunes::TextoADoble(const QString& texto) const
{
    Money m;
    if (parseAmount(texto, &m))
        return m.toDouble();
    // Beyond what an amount holds: a plain run of digits is still its number.
    const QString s = texto.trimmed();
    bool ok = false;
    const double v = s.toDouble(&ok);
    const bool soloDigitos = !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c.isDigit() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('+');
    });
    return ok && soloDigitos && std::isfinite(v) ? v : 0.0;
}

QString UtilidadesComunes::CortarTexto(const QString& texto, int n) const
{
    // QString::left() returns the whole text for a negative count.
    return n <= 0 ? QString() : texto.left(n);
}

QString UtilidadesComunes::AlinearDerecha(const QString& texto, const Variant& ancho) const
{
    int n = kAnchoPredeterminado;
    if (ancho.isNumeric())
        n = int(ancho.toLong());
    return texto.size() >= n ? texto : texto.rightJustified(n, QLatin1Char(' '));
}

QString UtilidadesComunes::AjustarAncho(const QString& texto, int ancho) const
{
    return ancho <= 0 ? QString() : texto.rightJustified(ancho, QLatin1Char(' '), true);
}

QString UtilidadesComunes::AnchoFijo(const QString& texto, int ancho) const
{
    return ancho <= 0 ? QString() : texto.leftJustified(ancho, QLatin1Char(' '), true);
}

long UtilidadesComunes::ContarPalabras(const QString& texto) const
{
    return long(texto.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

QString UtilidadesComunes::QuitarCaracteres(QString& texto, const QString& c1, const QString& c2,
                                            const QString& c3) const
{
    texto = QuitarCaracteres(std::as_const(texto), c1, c2, c3);
    return texto;
}

QString UtilidadesComunes::QuitarCaracteres(const QString& texto, const QString& c1, const QString& c2,
                                            const QString& c3) const
{
    QString r = texto;
    for (const QString* c : {&c1, &c2, &c3})
        if (!c->isEmpty())
            r.remove(*c);
    return r;
}

QString UtilidadesComunes::ReemplazarTexto(const QString& texto, const QString& buscar,
                                           const QString& reemplazo) const
{
    if (buscar.isEmpty())
        return texto;
    QString r = texto;
    return r.replace(buscar, reemplazo);
}

namespace {
bool esCaracterDeNombre(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
        || c == QLatin1Char('$');
}
} // namespace

QString UtilidadesComunes::ReemplazarTabla(const QString& sentencia, const QString& tablaVieja,
                                           const QString& tablaNueva) const
{
    // Every statement sent passes here several times and almost never names the
    // table: the name is searched for first, and the quotes are only counted up
    // to each place it occurs.
    if (tablaVieja.isEmpty() || tablaVieja.front() == QLatin1Char('\''))
        return sentencia;
    const qsizetype n = sentencia.size(), largo = tablaVieja.size();
    qsizetype hallada = IndiceSinMayusculas(sentencia, tablaVieja, 0);
    if (hallada < 0)
        return sentencia;
    QString r;
    qsizetype copiado = 0; // sentencia[0, copiado) is already in r
    qsizetype contado = 0; // quotes are counted in sentencia[0, contado)
    bool enLiteral = false;
    while (hallada >= 0) {
        // A doubled quote inside a literal toggles twice and stays inside.
        for (; contado < hallada; ++contado)
            if (sentencia[contado] == QLatin1Char('\''))
                enLiteral = !enLiteral;
        const qsizetype fin = hallada + largo;
        if (!enLiteral && (hallada == 0 || !esCaracterDeNombre(sentencia[hallada - 1]))
            && (fin >= n || !esCaracterDeNombre(sentencia[fin]))) {
            if (r.isNull())
                r.reserve(n + qMax<qsizetype>(0, tablaNueva.size() - largo) * 4);
            r += QStringView(sentencia).mid(copiado, hallada - copiado);
            r += tablaNueva;
            copiado = contado = fin; // quotes within the replaced name do not count
            hallada = IndiceSinMayusculas(sentencia, tablaVieja, fin);
        } else {
            hallada = IndiceSinMayusculas(sentencia, tablaVieja, hallada + 1);
        }
    }
    if (r.isNull())
        return sentencia;
    r += QStringView(sentencia).mid(copiado);
    return r;
}

namespace {
bool esSeparador(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }
}

QString UtilidadesComunes::CarpetaConBarra(const QString& carpeta) const
{
    if (carpeta.isEmpty())
        return QString(); // never turn "no folder" into the root folder
    QString r = carpeta;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r + QLatin1Char('/');
}

void UtilidadesComunes::SepararRuta(const QString& ruta, QString& carpeta, QString& archivo, QString& extension,
                                    QString& nombre) const
{
    qsizetype corte = -1;
    for (qsizetype i = ruta.size() - 1; i >= 0; --i)
        if (esSeparador(ruta[i])) { corte = i; break; }
    carpeta = ruta.left(corte + 1);
    archivo = ruta.mid(corte + 1);
    const qsizetype punto = archivo.lastIndexOf(QLatin1Char('.'));
    extension = punto < 0 ? QString() : archivo.mid(punto + 1);
    nombre = punto < 0 ? archivo : archivo.left(punto);
}

namespace {
// The transform: each UTF-8 byte is mixed with a position key and the previous
// output byte, then written as two hexadecimal digits after a letter, so the
// stored form is never a number and survives any text file or statement.
constexpr QChar kMarcaClave = QLatin1Char('K');
quint8 claveEn(qsizetype i) { return quint8(0xA7 + 31 * i); }
}

QString UtilidadesComunes::CodificarClave(const QString& texto) const
{
    if (texto.isEmpty())
        return QString();
    const QByteArray bytes = texto.toUtf8();
    QByteArray mezcla(bytes.size(), '\0');
    quint8 anterior = 0x5C;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        anterior = quint8(bytes[i]) ^ claveEn(i) ^ anterior;
        mezcla[i] = char(anterior);
    }
    return kMarcaClave + QString::fromLatin1(mezcla.toHex().toUpper());
}

QString UtilidadesComunes::DecodificarClave(const QString& almacenado) const
{
    if (almacenado.size() < 3 || almacenado.size() % 2 == 0 || almacenado[0] != kMarcaClave)
        return almacenado;
    for (qsizetype i = 1; i < almacenado.size(); ++i)
        if (!isxdigit(almacenado[i].toLatin1()) || almacenado[i].unicode() > 127)
            return almacenado;
    const QByteArray mezcla = QByteArray::fromHex(almacenado.mid(1).toLatin1());
    QByteArray bytes(mezcla.size(), '\0');
    quint8 anterior = 0x5C;
    for (qsizetype i = 0; i < mezcla.size(); ++i) {
        bytes[i] = char(quint8(mezcla[i]) ^ claveEn(i) ^ anterior);
        anterior = quint8(mezcla[i]);
    }
    auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(bytes);
    return utf8.hasError() ? almacenado : texto;
}

QString UtilidadesComunes::LimpiarRespuestaBalanza(const QString& respuesta) const
{
    QString digitos;
    bool negativo = false;
    for (QChar c : respuesta) {
        if (c.isDigit() && c.unicode() < 128)
            digitos += c;
        else if (c == QLatin1Char('-') && digitos.isEmpty())
            negativo = true;
    }
    if (digitos.isEmpty())
        return QString();
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

bool UtilidadesComunes::EsArregloDeControles(const QObject* control) const
{
    return control && control->property(arreglo::kIndice).isValid();
}

bool UtilidadesComunes::ValorEnLista(const Variant& valor, const QStringList& lista) const
{
    return lista.contains(valor.toString(), Qt::CaseSensitive);
}

int UtilidadesComunes::DialogoError(const RuntimeError& error, const Variant& botones, const QString& rutina) const
{
    if (error.Consecuencia())
        return ui::vbAbort; // told where it failed first: the procedure is left without asking again
    QString texto = QStringLiteral("Error %1: %2").arg(error.Number()).arg(error.Description());
    if (!error.Source().isEmpty())
        texto += QStringLiteral("\nOrigen: ") + error.Source();
    if (!rutina.isEmpty())
        texto += QStringLiteral("\nRutina: ") + rutina;
    const int estilo = botones.isNumeric() ? int(botones.toLong()) : ui::vbAbortRetryIgnore | ui::vbCritical;
    return ui::MsgBox(texto, estilo, QStringLiteral("Error"));
}

QString UtilidadesComunes::ValorCampoFecha() const
{
    QString propuesta = Format(Variant(QDate::currentDate()), QStringLiteral("Short Date"));
    for (;;) {
        const QString escrito = ui::InputBox(QStringLiteral("Ingrese la fecha:"), QStringLiteral("Fecha"), propuesta);
        if (escrito.trimmed().isEmpty())
            return QString();
        QDateTime fecha;
        if (parseDate(escrito.trimmed(), &fecha))
            return Format(Variant(fecha.date()), QStringLiteral("Short Date"));
        ui::MsgBox(QStringLiteral("La fecha ingresada no es válida: ") + escrito,
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Fecha"));
        propuesta = escrito;
    }
}

void UtilidadesComunes::PrepararFormulario(QObject* formulario, const Variant&) const
{
    aplicarAparienciaSuite(formulario);
}

namespace {
bool g_esperaActiva = false;
}

void UtilidadesComunes::IndicarEspera(bool activar) const
{
    Variant anterior;
    IndicarEspera(activar, anterior);
}

void UtilidadesComunes::IndicarEspera(bool activar, Variant& valor) const
{
    valor = Variant(g_esperaActiva);
    if (activar == g_esperaActiva)
        return; // switching off twice must not pop someone else's cursor
    g_esperaActiva = activar;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (activar)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
