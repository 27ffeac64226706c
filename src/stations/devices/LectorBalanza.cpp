#include "LectorBalanza.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include <algorithm>
#include <utility>

namespace {

constexpr char16_t kSTX = 2;
constexpr char16_t kETX = 3;
constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr qsizetype kAnchoPlano = 9;     // a plain reply
constexpr qsizetype kAnchoEnMarco = 7;   // what a frame holds between STX and its end

bool esCifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool esBlanco(QChar c)
{
    return c == QLatin1Char(' ');
}

// Blanks, an optional sign directly before the digits, the digits, right to the
// end; or blanks only. Nothing else: no second sign, no point, no digits split by
// a blank, no blank after them (where a last digit lost to a blank would read as
// a weight ten times smaller).
enum class Forma { Peso, Blancos, Ninguna };
Forma formaDe(QStringView texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && esBlanco(texto[i]))
        ++i;
    if (i == n)
        return Forma::Blancos;
    if (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))
        ++i;
    const qsizetype cifras = i;
    while (i < n && esCifra(texto[i]))
        ++i;
    return i > cifras && i == n ? Forma::Peso : Forma::Ninguna;
}

// After a reply: an optional CR, then an optional LF.
qsizetype saltarFinDeLinea(const QString& rafaga, qsizetype i, bool conCR)
{
    if (conCR && i < rafaga.size() && rafaga[i] == QChar(kCR))
        ++i;
    if (i < rafaga.size() && rafaga[i] == QChar(kLF))
        ++i;
    return i;
}

// The characters of the reply that begins at `i`, and where the next begins;
// nothing when no reply of any form begins there, whole.
struct Trozo {
    QStringView texto;
    qsizetype siguiente;
};
std::optional<Trozo> respuestaEn(const QString& rafaga, qsizetype i)
{
    const qsizetype n = rafaga.size();
    if (rafaga[i] == QChar(kSTX)) {
        const qsizetype fin = i + 1 + kAnchoEnMarco;
        if (fin >= n)
            return std::nullopt;
        const QStringView texto = QStringView(rafaga).mid(i + 1, kAnchoEnMarco);
        if (rafaga[fin] == QChar(kETX))
            return Trozo{texto, saltarFinDeLinea(rafaga, fin + 1, true)};
        if (rafaga[fin] == QChar(kCR))
            return Trozo{texto, saltarFinDeLinea(rafaga, fin + 1, false)};
        return std::nullopt;
    }
    if (i + kAnchoPlano > n)
        return std::nullopt;
    const QStringView texto = QStringView(rafaga).mid(i, kAnchoPlano);
    // A "-" after the first character makes the reply one character longer: that
    // character is a blank or the line's CR.
    if (texto.indexOf(QLatin1Char('-')) >= 1) {
        const qsizetype decimo = i + kAnchoPlano;
        if (decimo >= n)
            return std::nullopt;
        if (esBlanco(rafaga[decimo]))
            return Trozo{texto, saltarFinDeLinea(rafaga, decimo + 1, true)};
        if (rafaga[decimo] == QChar(kCR))
            return Trozo{texto, saltarFinDeLinea(rafaga, decimo + 1, false)};
        return std::nullopt;
    }
    return Trozo{texto, saltarFinDeLinea(rafaga, i + kAnchoPlano, true)};
}

} // namespace

void LectorBalanza::Pedir()
{
    if (m_pendientes == 0)
        m_rafaga.clear();
    m_abierta = true;
    ++m_pendientes;
}

qsizetype LectorBalanza::Limite() const
{
    return std::max(kRafagaMaxima, qsizetype(m_pendientes) * kRespuestaMasLarga);
}

std::vector<LectorBalanza::Respuesta> LectorBalanza::Recibir(const QString& bytes)
{
    if (!m_abierta)
        return {};
    m_rafaga += bytes;
    if (m_rafaga.size() <= Limite())
        return {};
    // No scale answers the requests waiting with this much: they go unanswered,
    // and the rest of it, until the line goes quiet, answers nothing. With none
    // waiting it is dropped without a word.
    const bool pedida = m_pendientes > 0;
    Respuesta rechazo{Tipo::NoValida, m_rafaga, Money()};
    Descartar();
    if (!pedida)
        return {};
    return {rechazo};
}

std::vector<LectorBalanza::Respuesta> LectorBalanza::Silencio()
{
    if (m_rafaga.isEmpty())
        return {};
    const QString rafaga = std::exchange(m_rafaga, QString());
    // Whatever came answers every request waiting: a whole reply, and damage too
    // (how many requests it answered is past knowing).
    const bool pedida = std::exchange(m_pendientes, 0) > 0;
    std::optional<std::vector<Respuesta>> respuestas = Descomponer(rafaga);
    if (respuestas)
        return *respuestas;
    // A burst after the requests were answered that is no whole reply (a stray
    // byte, the line end of a reply the silence split) answers nothing.
    if (!pedida)
        return {};
    return {Respuesta{Tipo::NoValida, rafaga, Money()}};
}

void LectorBalanza::Descartar()
{
    m_rafaga.clear();
    m_pendientes = 0;
    m_abierta = false;
}

std::optional<std::vector<LectorBalanza::Respuesta>> LectorBalanza::Descomponer(const QString& rafaga)
{
    std::vector<Respuesta> respuestas;
    for (qsizetype i = 0; i < rafaga.size();) {
        const std::optional<Trozo> trozo = respuestaEn(rafaga, i);
        if (!trozo)
            return std::nullopt;
        Respuesta respuesta{Tipo::Blancos, trozo->texto.toString(), Money()};
        switch (formaDe(trozo->texto)) {
        case Forma::Ninguna: return std::nullopt;
        case Forma::Blancos: break;
        case Forma::Peso: {
            const std::optional<Money> kilos = Kilos(respuesta.texto);
            if (!kilos)
                return std::nullopt;
            respuesta.tipo = Tipo::Lectura;
            respuesta.kilos = *kilos;
            break;
        }
        }
        respuestas.push_back(respuesta);
        i = trozo->siguiente;
    }
    return respuestas;
}

std::optional<Money> LectorBalanza::Kilos(const QString& texto)
{
    const QString limpia = gUtilidades().LimpiarRespuestaBalanza(texto);
    Money decimas;
    if (limpia.isEmpty() || !parseAmount(limpia, &decimas))
        return std::nullopt;
    return Money::fromScaled(decimas.scaled() / 10);
}
