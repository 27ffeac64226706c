// The conversation with the scale on a clock of its own: requests, what the scale
// writes and when, the line going quiet, each request's wait, the operator typing
// a weight and "Confirma Pesada", with the scale's timers as ticks. Each sequence
// asserts the weight field and the status line after every step, and what the
// confirmations recorded and when (after a recording the station empties the
// weight field).
#include "stations/devices/ConversacionBalanza.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSilencio = 50; // the quiet that ends a reply at 9600 baud
const std::string kNoResponde = ConversacionBalanza::kSinRespuesta.toStdString();
const std::string kNoValida = ConversacionBalanza::kLecturaInvalida.toStdString();
const std::string kRechazada = "refused";
const std::string kCancelada = "cancelled";
const std::string kMezclado = "refused: mixed with a reading";
const std::string kConAutomatica = "refused: typed with the automatic reading on";

// One step at `t` ms: "P" the operator's request (PESAR), "A" a tick of the
// automatic reading (switched on from then; none goes out while the
// conversation says no, as the scale does), "C" the operator confirms, "X" the
// operator ends the confirmation's wait (Esc, "Cancelar"), "T..." the operator
// types into the weight field, which then holds "...", "K..." the same with keys
// that kept part of the reading shown (End and a digit), "E" the operator's
// entry there ends (Enter, a pause, a click), "-" time passes, anything else
// what the scale writes. Then the weight field and the status line.
struct Paso {
    int t;
    std::string evento;
    std::string kilos;
    std::string estado = {};
};

struct Secuencia {
    const char* caso;
    std::vector<Paso> pasos;
    std::vector<std::string> registradas = {}; // each confirmation: the weight recorded, refused or cancelled
    std::vector<int> momentos = {};            // when each confirmation ended (not checked when empty)
};

// The screen as the scale leaves it, and the timers as the scale runs them.
class Escenario {
public:
    std::string kilos;
    std::string estado;
    std::vector<std::string> registradas;
    std::vector<int> momentos;

    void paso(const Paso& p)
    {
        avanzar(p.t);
        m_ahora = p.t;
        if (p.evento == "A")
            m_conversacion.Automatica(true);
        if (p.evento == "P" || p.evento == "A") {
            const auto origen = p.evento == "P" ? ConversacionBalanza::Origen::Operador : ConversacionBalanza::Origen::Automatica;
            if (!m_conversacion.PuedePedir(origen))
                return;
            if (m_conversacion.Pedir(origen))
                m_plazo = p.t + ConversacionBalanza::kPlazo;
            m_espera = p.t + ConversacionBalanza::kEspera;
        } else if (p.evento == "C") {
            if (const auto c = m_conversacion.Confirmar())
                confirmar(*c);
            else
                m_plazo = p.t + ConversacionBalanza::kPlazo;
        } else if (p.evento == "X") {
            aplicar(m_conversacion.Cancelar());
        } else if (p.evento == "E") {
            aplicar(m_conversacion.FinEntrada());
        } else if (p.evento.front() == 'T' || p.evento.front() == 'K') {
            // The field says it was edited, then that its text changed.
            kilos = p.evento.substr(1);
            const QString texto = QString::fromStdString(kilos);
            m_conversacion.Teclear(texto, p.evento.front() == 'K');
            m_conversacion.CampoCambiado(texto);
        } else if (p.evento != "-") {
            aplicar(m_conversacion.Recibir(QString::fromLatin1(p.evento.data(), qsizetype(p.evento.size()))));
            if (m_conversacion.EnRafaga())
                m_silencio = p.t + kSilencio;
        }
    }

private:
    // Fires the ticks due by `t`, in order (the quiet first, then the wait, then
    // the time limit, when they fall together).
    void avanzar(int t)
    {
        for (;;) {
            std::optional<int>* primero = nullptr;
            for (std::optional<int>* reloj : {&m_silencio, &m_espera, &m_plazo})
                if (*reloj && **reloj <= t && (!primero || **reloj < **primero))
                    primero = reloj;
            if (!primero)
                return;
            const int ahora = **primero;
            m_ahora = ahora;
            primero->reset();
            if (primero == &m_silencio) {
                aplicar(m_conversacion.Silencio());
            } else if (primero == &m_espera) {
                const ConversacionBalanza::Cambio c = m_conversacion.FinEspera();
                if (c.prolongar)
                    m_espera = ahora + ConversacionBalanza::kEspera;
                aplicar(c);
            } else {
                const ConversacionBalanza::Cambio c = m_conversacion.Plazo();
                if (c.prolongar)
                    m_plazo = ahora + ConversacionBalanza::kPlazo;
                aplicar(c);
            }
        }
    }

    void aplicar(const ConversacionBalanza::Cambio& c)
    {
        if (c.quitarAviso && estado == c.quitarAviso->toStdString())
            estado.clear();
        if (c.aviso)
            estado = c.aviso->toStdString();
        if (c.kilos)
            campo(c.kilos->toStdString());
        if (c.confirmacion)
            confirmar(*c.confirmacion);
    }

    // The program writes the weight field (the scale's reading, the station).
    void campo(const std::string& texto)
    {
        kilos = texto;
        m_conversacion.CampoCambiado(QString::fromStdString(texto));
    }

    void confirmar(ConversacionBalanza::Confirmacion c)
    {
        momentos.push_back(m_ahora);
        switch (c) {
        case ConversacionBalanza::Confirmacion::Rechazar: registradas.push_back(kRechazada); return;
        case ConversacionBalanza::Confirmacion::Cancelada: registradas.push_back(kCancelada); return;
        case ConversacionBalanza::Confirmacion::Mezclado: registradas.push_back(kMezclado); return;
        case ConversacionBalanza::Confirmacion::TecleadoConAutomatica: registradas.push_back(kConAutomatica); return;
        case ConversacionBalanza::Confirmacion::Registrar: break;
        }
        registradas.push_back(kilos);
        campo({}); // the recorded piece leaves the field for the next one
    }

    ConversacionBalanza m_conversacion;
    int m_ahora = 0;
    std::optional<int> m_silencio;
    std::optional<int> m_espera;
    std::optional<int> m_plazo;
};

// Eight replies "   00061n\r\n" written together.
std::string ochoRespuestas()
{
    std::string s;
    for (int i = 1; i <= 8; ++i)
        s += "   00061" + std::to_string(i) + "\r\n";
    return s;
}

// Eight requests in flight, "Confirma Pesada", and then a line that keeps
// sending a byte every 45 ms (never quiet for a reply's end, and too slow to
// reach the longest burst before the limit) for longer than a confirmation
// waits: it ends at its limit from the press, recording nothing.
Secuencia rafagaSinFin()
{
    constexpr int kPulsacion = 100;
    constexpr int kLimite = kPulsacion + ConversacionBalanza::kPlazo;
    Secuencia s{"a line that never goes quiet during a confirmation", {}, {kRechazada}, {kLimite}};
    for (int t = 0; t < 80; t += 10)
        s.pasos.push_back({t, "P", ""});
    s.pasos.push_back({kPulsacion, "C", ""});
    for (int t = 140; t <= kLimite + 200; t += 45)
        s.pasos.push_back({t, "?", "", t >= kLimite ? kNoValida : std::string()});
    s.pasos.push_back({kLimite + 400, "P", "", kNoValida});
    s.pasos.push_back({kLimite + 430, "   000100", "", kNoValida});
    s.pasos.push_back({kLimite + 500, "-", "10"});
    return s;
}

const std::vector<Secuencia>& secuencias()
{
    static const std::vector<Secuencia> tabla = {
        // A second PESAR while the first waits unanswered (a scale waiting for a
        // steady weight): the reply answers both, and stays past the first's wait.
        {"PESAR again 0.3 s after an unanswered request",
         {{0, "P", ""}, {300, "P", ""}, {330, "   000612\r\n", ""}, {400, "-", "61,2"}, {2100, "-", "61,2"},
          {2400, "-", "61,2"}, {2500, "C", ""}},
         {"61,2"}},
        {"PESAR again 1.5 s after an unanswered request",
         {{0, "P", ""}, {1500, "P", ""}, {1530, "   000612\r\n", ""}, {1600, "-", "61,2"}, {2100, "-", "61,2"},
          {3600, "-", "61,2"}, {3700, "C", ""}},
         {"61,2"}},
        {"a double click, the scale answers the first only",
         {{0, "P", ""}, {30, "   000612\r\n", ""}, {34, "P", ""}, {100, "-", "61,2"}, {2050, "-", "61,2"},
          {2100, "C", ""}},
         {"61,2"}},
        {"automatic reading every second, answered after 1.2 s",
         {{0, "P", ""}, {1000, "P", ""}, {1200, "   000100", ""}, {1300, "-", "10"}, {2000, "P", "10"},
          {2200, "   000200", "10"}, {2300, "-", "20"}, {3000, "P", "20"}, {3200, "   000300", "20"},
          {3300, "-", "30"}, {5300, "-", "30"}}},
        {"automatic reading every 0.5 s, answered after 0.6 s",
         {{0, "P", ""}, {500, "P", ""}, {600, "   000100", ""}, {700, "-", "10"}, {1000, "P", "10"},
          {1100, "   000200", "10"}, {1200, "-", "20"}, {1500, "P", "20"}, {1600, "   000300", "20"},
          {1700, "-", "30"}, {3600, "-", "30"}}},
        {"one tick of the automatic reading left unanswered",
         {{0, "P", ""}, {30, "   000100", ""}, {100, "-", "10"}, {1000, "P", "10"}, {2000, "P", "10"},
          {2030, "   000200", "10"}, {2100, "-", "20"}, {3000, "P", "20"}, {3030, "   000300", "20"},
          {3100, "-", "30"}, {5100, "-", "30"}}},
        // The scale answers the first request after its wait ran out, and then the
        // second: the second's reply is the one left shown and recorded.
        {"a late reply, then the reply to the next request",
         {{0, "P", ""}, {2000, "-", "", kNoResponde}, {2400, "P", "", kNoResponde},
          {2800, "   001111\r\n", "", kNoResponde}, {2900, "-", "111,1"}, {3100, "   002222\r\n", "111,1"},
          {3200, "-", "222,2"}, {4500, "-", "222,2"}, {4600, "C", ""}},
         {"222,2"}},
        // A reading shown at the press that answered the latest request before it
        // is recorded at once, late or not: what the scale sends after the press
        // answers nothing.
        {"a late reply, confirmed before the reply to the next request",
         {{0, "P", ""}, {2000, "-", "", kNoResponde}, {2400, "P", "", kNoResponde},
          {2800, "   001111\r\n", "", kNoResponde}, {2900, "-", "111,1"}, {2950, "C", ""},
          {3100, "   002222\r\n", ""}, {3200, "-", ""}, {4500, "-", ""}},
         {"111,1"},
         {2950}},
        // What no rule tells apart from a prompt reply to the second request.
        {"a late reply and no reply to the next request",
         {{0, "P", ""}, {2000, "-", "", kNoResponde}, {2400, "P", "", kNoResponde},
          {2800, "   001111\r\n", "", kNoResponde}, {2900, "-", "111,1"}, {4500, "-", "111,1"}, {4600, "C", ""}},
         {"111,1"}},
        // "Confirma Pesada" while a request waits records its answer, not the
        // weight shown before it, and nothing the scale sends afterwards for the
        // requests before the recording fills the field.
        {"a confirmation while a request waits: its answer is recorded",
         {{0, "P", ""}, {30, "   000500", ""}, {100, "-", "50"}, {1000, "P", "50"}, {1200, "C", "50"},
          {2500, "   000777", "50"}, {2600, "-", ""}, {3100, "-", ""}},
         {"77,7"},
         {2550}},
        {"a second PESAR answered after the confirmation took the first answer",
         {{0, "P", ""}, {30, "   000500", ""}, {100, "-", "50"}, {1000, "P", "50"}, {1100, "P", "50"},
          {1200, "C", "50"}, {2500, "   000777", "50"}, {2600, "-", ""}, {2700, "   000778", ""}, {2800, "-", ""},
          {4000, "-", ""}},
         {"77,7"}},
        {"a confirmation while a request waits and the scale is silent",
         {{0, "P", ""}, {30, "   000500", ""}, {100, "-", "50"}, {1000, "P", "50"}, {1200, "C", "50"},
          {2900, "-", "50"}, {3000, "-", "", kNoResponde}, {3100, "   000777", "", kNoResponde},
          {3200, "-", "", kNoResponde}},
         {kRechazada},
         {3000}},
        {"a confirmation while a request waits, answered by a damaged reply",
         {{0, "P", ""}, {1000, "P", ""}, {1200, "C", ""}, {1500, "   00077", ""}, {1600, "-", "", kNoValida},
          {3100, "-", "", kNoValida}},
         {kRechazada},
         {3000}},
        // A bad reply leaves the wait running, for the confirmation as for PESAR:
        // the reading that follows it within the wait is the answer.
        {"a confirmation while a request waits: a garbled reply, then the reading",
         {{0, "P", ""}, {100, "C", ""}, {700, "\x13\x7f#!?garb\r\n", ""}, {800, "-", "", kNoValida},
          {1000, "   000444\r\n", "", kNoValida}, {1100, "-", ""}},
         {"44,4"},
         {1050}},
        {"a confirmation while a request waits: blanks, then the reading",
         {{0, "P", ""}, {100, "C", ""}, {700, "         \r\n", ""}, {800, "-", ""},
          {1300, "   000444\r\n", ""}, {1400, "-", ""}},
         {"44,4"},
         {1350}},
        {"a confirmation with no request waiting records the field at once",
         {{0, "P", ""}, {30, "   000500", ""}, {100, "-", "50"}, {200, "C", ""}, {250, "   000600", ""},
          {400, "-", ""}},
         {"50"}},
        // The automatic reading asks faster than the wait: a question unanswered
        // for the time limit ends all the same, and so does a confirmation's wait.
        {"automatic reading every second, and the scale falls silent",
         {{0, "P", ""}, {30, "   000100", ""}, {100, "-", "10"}, {1000, "P", "10"}, {2000, "P", "10"},
          {3000, "P", "10"}, {4000, "P", "10"}, {4900, "-", "10"}, {5000, "-", "", kNoResponde},
          {5000, "P", "", kNoResponde}, {6000, "P", "", kNoResponde}, {6030, "   000200", "", kNoResponde},
          {6100, "-", "20"}}},
        // The requests after the press are the next piece's: their replies fill the
        // field for it and are never recorded for the press.
        {"a confirmation after a late reply while the automatic reading keeps asking",
         {{0, "P", ""}, {2000, "-", "", kNoResponde}, {2400, "P", "", kNoResponde}, {2500, "   001111", "", kNoResponde},
          {2600, "-", "111,1"}, {2700, "C", ""}, {3400, "P", ""}, {3430, "   002222", ""},
          {4400, "P", "222,2"}, {4430, "   003333", "222,2"}, {5400, "P", "333,3"}, {5430, "   004444", "333,3"},
          {6400, "P", "444,4"}, {6430, "   005555", "444,4"}, {6500, "-", "555,5"}, {6800, "-", "555,5"}},
         {"111,1"},
         {2700}},
        {"automatic reading, the scale silent and then answering; the next piece on after the press",
         {{0, "P", ""}, {1000, "P", ""}, {2000, "P", ""}, {3000, "P", ""}, {4000, "-", "", kNoResponde},
          {4000, "P", "", kNoResponde}, {5000, "P", "", kNoResponde}, {5030, "   000521\r\n", "", kNoResponde},
          {5100, "-", "52,1"}, {5500, "C", ""}, {6000, "P", ""}, {6030, "   000521\r\n", ""}, {6100, "-", "52,1"},
          {7000, "P", "52,1"}, {7030, "   000529\r\n", "52,1"}, {7100, "-", "52,9"}},
         {"52,1"},
         {5500}},
        {"PESAR for the next piece 0.8 s after the press",
         {{0, "P", ""}, {2000, "-", "", kNoResponde}, {2400, "P", "", kNoResponde},
          {2430, "   000521\r\n", "", kNoResponde}, {2500, "-", "52,1"}, {2600, "C", ""}, {3400, "P", ""},
          {3430, "   000529\r\n", ""}, {3500, "-", "52,9"}, {5500, "-", "52,9"}},
         {"52,1"},
         {2600}},
        // While a confirmation waits no request goes out: the answer it takes, and
        // its wait, are those of the requests before the press.
        {"PESAR while a confirmation waits is not counted for it",
         {{0, "P", ""}, {30, "   000500", ""}, {100, "-", "50"}, {1000, "P", "50"}, {1200, "C", "50"},
          {1500, "P", "50"}, {2999, "-", "50"}, {3000, "-", "", kNoResponde}},
         {kRechazada},
         {3000}},
        // The wait of the request before the press runs on while a reply is under
        // way, but a confirmation ends at its limit, counted from the press, even
        // on a line that keeps sending.
        {"a reply under way when the request's wait runs out",
         {{0, "P", ""}, {1000, "C", ""}, {1990, "   00", ""}, {2020, "0612\r\n", ""}, {2100, "-", ""}},
         {"61,2"},
         {2070}},
        rafagaSinFin(),
        {"the operator ends the confirmation's wait; the request goes on waiting",
         {{0, "P", ""}, {100, "C", ""}, {500, "X", ""}, {600, "   000612", ""}, {650, "-", "61,2"}, {700, "C", ""},
          {2100, "-", ""}},
         {kCancelada, "61,2"},
         {500, 700}},
        // A weight typed whole into the field is the operator's: confirmed as
        // typed, at once. Without the automatic reading typing ends the question:
        // a reply to a request before it answers nothing; PESAR after it is
        // answered as ever, and a wait that runs out leaves the typed weight.
        {"a weight typed while a request waits",
         {{0, "P", ""}, {300, "T52,1", "52,1"}, {400, "   000612\r\n", "52,1"}, {500, "-", "52,1"},
          {600, "C", ""}, {2100, "-", ""}},
         {"52,1"},
         {600}},
        // Keys that kept part of a reading make no weight; emptied and typed
        // whole, they do.
        {"End and a digit after a reading",
         {{0, "P", ""}, {30, "   000521\r\n", ""}, {100, "-", "52,1"}, {1000, "K52,15", "52,15"}, {1100, "E", "52,15"},
          {1200, "C", "52,15"}, {1300, "T52,155", "52,155"}, {1400, "C", "52,155"}, {1500, "T", ""}, {1600, "T5", "5"},
          {1700, "E", "5"}, {1800, "C", ""}},
         {kMezclado, kMezclado, "5"},
         {1200, 1400, 1800}},
        // With the automatic reading every tick asks, also over typed keys, and
        // its reply takes their place once the entry being typed has ended.
        {"the automatic reading replaces a stray key once its entry ends",
         {{0, "A", ""}, {30, "   000521\r\n", ""}, {100, "-", "52,1"}, {1000, "T5", "5"}, {1500, "A", "5"},
          {1530, "   000529\r\n", "5"}, {1600, "-", "5"}, {2000, "E", "52,9"}, {2100, "C", ""}},
         {"52,9"},
         {2100}},
        {"... End and a digit",
         {{0, "A", ""}, {30, "   000521\r\n", ""}, {100, "-", "52,1"}, {1000, "K52,15", "52,15"}, {1500, "A", "52,15"},
          {1530, "   000529\r\n", "52,15"}, {1600, "-", "52,15"}, {2000, "E", "52,9"}, {2100, "C", ""}},
         {"52,9"},
         {2100}},
        // A tick between two keys would put the reading under the rest of them.
        {"a reading that comes while a weight is typed waits for the entry's end",
         {{0, "A", ""}, {30, "   000500", ""}, {100, "-", "50"}, {1000, "T5", "5"}, {1500, "A", "5"},
          {1530, "   000521\r\n", "5"}, {1600, "-", "5"}, {1700, "T55", "55"}, {1800, "E", "52,1"}, {1900, "C", ""}},
         {"52,1"},
         {1900}},
        // With the automatic reading a press records the scale's reading, never
        // a stray key: a press while the field holds typed keys records nothing,
        // whether a tick waits or not (the press is done with what the screen
        // held), and the next reading takes their place; a press while the field
        // shows a reading, or nothing, records the answer to the tick waiting.
        {"a stray key, and the press while a tick waits",
         {{0, "A", ""}, {30, "   000521\r\n", ""}, {100, "-", "52,1"}, {1000, "T5", "5"}, {1500, "A", "5"},
          {1600, "E", "5"}, {1600, "C", "5"}, {1700, "   000529\r\n", "5"}, {1800, "-", "52,9"}},
         {kConAutomatica},
         {1600}},
        {"... End and a digit",
         {{0, "A", ""}, {30, "   000521\r\n", ""}, {100, "-", "52,1"}, {1000, "K52,15", "52,15"}, {1500, "A", "52,15"},
          {1600, "E", "52,15"}, {1600, "C", "52,15"}, {1700, "   000529\r\n", "52,15"}, {1800, "-", "52,9"}},
         {kMezclado},
         {1600}},
        {"the reading shown, and the press while a tick waits",
         {{0, "A", ""}, {30, "   000521\r\n", ""}, {100, "-", "52,1"}, {1500, "A", "52,1"}, {1600, "C", "52,1"},
          {1700, "   000529\r\n", "52,1"}, {1800, "-", ""}},
         {"52,9"},
         {1750}},
        {"the field emptied, and the press while a tick waits",
         {{0, "A", ""}, {30, "   000521\r\n", ""}, {100, "-", "52,1"}, {1000, "T", ""}, {1500, "A", ""}, {1600, "E", ""},
          {1600, "C", ""}, {1700, "   000529\r\n", ""}, {1800, "-", ""}},
         {"52,9"},
         {1750}},
        {"a stray key, and the press with no tick waiting",
         {{0, "A", ""}, {30, "   000521\r\n", ""}, {100, "-", "52,1"}, {1000, "T5", "5"}, {1100, "E", "5"},
          {1200, "C", "5"}, {2000, "A", "5"}, {2030, "   000529\r\n", "5"}, {2100, "-", "52,9"}, {2200, "C", ""}},
         {kConAutomatica, "52,9"},
         {1200, 2200}},
        {"a weight typed with the automatic reading on and the scale silent",
         {{0, "A", ""}, {1000, "A", ""}, {1500, "T52,1", "52,1"}, {1600, "E", "52,1"}, {2000, "A", "52,1"},
          {3000, "A", "52,1"}, {3500, "C", "52,1"}, {3999, "-", "52,1"}, {4000, "-", "52,1", kNoResponde}},
         {kConAutomatica},
         {3500}},
        // PESAR after the typing is the operator's last word: a press before its
        // answer waits for it, and records nothing when none comes (the typed
        // weight stays, and a press after that records it).
        {"a weight typed, PESAR, and the press before the answer",
         {{0, "T55", "55"}, {100, "P", "55"}, {200, "C", "55"}, {800, "   000521\r\n", "55"}, {850, "-", ""},
          {2500, "-", ""}},
         {"52,1"},
         {850}},
        {"a weight typed, PESAR, and the press; the scale silent",
         {{0, "T55", "55"}, {100, "P", "55"}, {200, "C", "55"}, {2099, "-", "55"}, {2100, "-", "55", kNoResponde},
          {2200, "   000521\r\n", "55", kNoResponde}, {2300, "-", "55", kNoResponde}, {2400, "C", "", kNoResponde}},
         {kRechazada, "55"},
         {2100, 2400}},
        {"a weight typed, then a request nobody answers",
         {{0, "T52,1", "52,1"}, {500, "P", "52,1"}, {2499, "-", "52,1"}, {2500, "-", "52,1", kNoResponde},
          {2600, "C", "", kNoResponde}},
         {"52,1"},
         {2600}},
        {"a weight typed, then a request answered",
         {{0, "T52,1", "52,1"}, {500, "E", "52,1"}, {500, "P", "52,1"}, {530, "   000612\r\n", "52,1"}, {600, "-", "61,2"},
          {700, "P", "61,2"}, {800, "C", "61,2"}, {830, "   000613\r\n", "61,2"}, {900, "-", ""}},
         {"61,3"},
         {880}},
        // An emptied field is no weight of the operator's: the press waits for the
        // answer to the request before it, and the reply fills the field.
        {"the field emptied, then a request and a press before its reply",
         {{0, "P", ""}, {30, "   000612\r\n", ""}, {100, "-", "61,2"}, {2100, "-", "61,2"}, {2200, "T", ""},
          {2300, "P", ""}, {2400, "C", ""}, {2430, "   000613\r\n", ""}, {2500, "-", ""}},
         {"61,3"},
         {2480}},
        // Eight requests 5 ms apart, all answered in one burst.
        {"eight replies in flight",
         {{0, "P", ""}, {5, "P", ""}, {10, "P", ""}, {15, "P", ""}, {20, "P", ""}, {25, "P", ""}, {30, "P", ""},
          {35, "P", ""}, {40, ochoRespuestas(), ""}, {100, "-", "61,8"}, {2100, "-", "61,8"}}},
        // What came before still behaves as it did.
        {"a stray byte after a reading leaves it",
         {{0, "P", ""}, {30, "   001234", ""}, {100, "-", "123,4"}, {200, " ", "123,4"}, {300, "-", "123,4"},
          {2100, "-", "123,4"}}},
        {"the wait runs out, and a reply after it answers nothing",
         {{0, "P", ""}, {30, "   000500", ""}, {100, "-", "50"}, {3000, "P", "50"}, {5000, "-", "", kNoResponde},
          {5200, "   000777", "", kNoResponde}, {5300, "-", "", kNoResponde}}},
        {"a damaged reply, then a good one for the next request",
         {{0, "P", ""}, {30, "   00123", ""}, {100, "-", "", kNoValida}, {200, "P", "", kNoValida},
          {230, "   000567", "", kNoValida}, {300, "-", "56,7"}}},
    };
    return tabla;
}

} // namespace

TEST(ConversacionBalanza, EachSequenceShowsAndRecordsTheScalesLastReplyToTheRequest)
{
    for (const Secuencia& s : secuencias()) {
        SCOPED_TRACE(s.caso);
        Escenario e;
        for (const Paso& p : s.pasos) {
            e.paso(p);
            EXPECT_EQ(e.kilos, p.kilos) << "at " << p.t << " ms";
            EXPECT_EQ(e.estado, p.estado) << "at " << p.t << " ms";
        }
        EXPECT_EQ(e.registradas, s.registradas);
        if (!s.momentos.empty()) {
            EXPECT_EQ(e.momentos, s.momentos);
        }
    }
}
