#include "LectorBalanza.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr char16_t kSTX = 2;
constexpr char16_t kETX = 3;
// What a reply of a scale that counts 9 characters holds at the least: a shorter
// one ended by a line end is a reply cut short, unless its frame says where it began.
constexpr qsizetype kLargoMinimo = 9;

// Bytes below 0x20 (STX, ETX, CR, LF ...) that a scale puts around its reading.
bool esByteControl(QChar c)
{
    return c.unicode() < 0x20;
}

// ETX, CR and LF end a reply: the end of a frame opened by STX, or a line end.
bool cierraRespuesta(QChar c)
{
    return c == QChar(kETX) || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool esSignoPeso(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+');
}

bool todoBlancos(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

// What a scale sends once its frame is dropped: blanks, at most one sign before the
// digits, the digits with at most one decimal point, blanks. Anything else
// (letters, a second sign, digits split by blanks) is no reading.
bool tieneFormaDePeso(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral(R"(^[ ]*[-+]?[ ]*([0-9]+\.?[0-9]*|\.[0-9]+)[ ]*$)"));
    return forma.match(texto).hasMatch();
}

} // namespace

std::vector<LectorBalanza::Respuesta> LectorBalanza::Recibir(const QString& bytes)
{
    m_buffer += bytes;
    std::vector<Respuesta> salida;
    while (tomarRespuesta(salida)) {
    }
    return salida;
}

void LectorBalanza::DescartarEnCurso()
{
    if (EnCurso())
        m_descartar = true;
}

void LectorBalanza::saltarControles()
{
    qsizetype i = 0;
    for (; i < m_buffer.size() && esByteControl(m_buffer.at(i)); ++i) {
        // A frame opened with nothing in it ends here (or is cut by a new STX): it
        // was the reply under way.
        if (m_marco)
            m_descartar = false;
        m_marco = m_buffer.at(i) == QChar(kSTX);
    }
    m_buffer.remove(0, i);
}

bool LectorBalanza::tomarRespuesta(std::vector<Respuesta>& salida)
{
    saltarControles();
    if (m_buffer.isEmpty())
        return false;

    const qsizetype largo = m_buffer.left(9).indexOf(QLatin1Char('-')) >= 1 ? 10 : 9;
    qsizetype fin = -1;      // where the reply's characters end
    qsizetype consumidos = 0; // what it takes out of the buffer
    bool cortada = false;    // cut by something that belongs to no reading
    bool porMarca = false;   // ended by its ETX or line end
    bool conCifras = false;  // a character other than a blank or a sign came
    qsizetype blancos = -1;  // where blanks after such a character began
    const qsizetype hasta = std::min(m_buffer.size(), largo);
    for (qsizetype i = 0; i < hasta && fin < 0; ++i) {
        const QChar c = m_buffer.at(i);
        if (cierraRespuesta(c)) {
            // The mark stays: it is skipped before the next reply.
            fin = consumidos = i;
            porMarca = true;
        } else if (c == QChar(kSTX)) {
            // Another frame begins: this one was cut; the new one stays whole.
            fin = consumidos = i;
            cortada = true;
        } else if (esByteControl(c)) {
            fin = i;
            consumidos = i + 1;
            cortada = true;
        } else if (c == QLatin1Char(' ')) {
            if (conCifras && blancos < 0)
                blancos = i;
        } else if (blancos >= 0) {
            // Characters, blanks, characters: what is left of a reply that stopped
            // short, then the next one, which begins with its blanks.
            fin = consumidos = blancos;
            cortada = true;
        } else if (!esSignoPeso(c)) {
            conCifras = true;
        }
    }
    if (fin < 0) {
        if (m_buffer.size() < largo)
            return false;
        fin = consumidos = largo;
    }

    Respuesta respuesta{Tipo::NoValida, m_buffer.left(fin), Money()};
    const bool enMarco = m_marco;
    m_buffer.remove(0, consumidos);
    m_marco = false;
    if (m_descartar) {
        m_descartar = false;
        return true;
    }
    const bool corta = porMarca && !enMarco && respuesta.texto.size() < kLargoMinimo;
    if (!cortada && !corta) {
        if (todoBlancos(respuesta.texto)) {
            respuesta.tipo = Tipo::Blancos;
        } else if (tieneFormaDePeso(respuesta.texto)) {
            if (const std::optional<Money> kilos = Kilos(respuesta.texto)) {
                respuesta.tipo = Tipo::Lectura;
                respuesta.kilos = *kilos;
            }
        }
    }
    salida.push_back(respuesta);
    return true;
}

std::optional<Money> LectorBalanza::Kilos(const QString& texto)
{
    const QString limpia = gUtilidades().LimpiarRespuestaBalanza(texto);
    Money decimas;
    if (limpia.isEmpty() || !parseAmount(limpia, &decimas))
        return std::nullopt;
    return Money::fromScaled(decimas.scaled() / 10);
}
