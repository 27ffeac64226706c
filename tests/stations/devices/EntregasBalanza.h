#pragma once
// A scale on the far end of a pseudo-terminal driven the way an operator meets
// it: a request ("PESAR"), what the scale writes for it, the line going quiet;
// bytes that come with no request; a request nobody answers. Every wait is on
// what the program does (the reply read, the bytes taken, the status line), never
// on the clock, so a busy machine only makes it slower.
//
// The table is what once put a weight nobody sent into the weight field: a reply
// that lost or gained a byte, then the next one; a frame that lost a digit; a
// stray byte; the rest of a reply after its wait ran out; two requests in flight.
// The scale's own tests and both station screens run it through their real scale.
#include "BalanzaSimulada.h"
#include "stations/devices/Balanza.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace conduccion {

// Runs events until the condition holds; false after a time that only ends a wait
// that would never end (a loaded machine under the sanitizers may take seconds
// for what takes milliseconds here).
inline bool esperar(const std::function<bool()>& condicion, int ms = 20000)
{
    if (condicion())
        return true;
    const QDeadlineTimer plazo(ms);
    // Wakes on what it waits for and at least this often, for a condition on the
    // fake scale's side and for the time-out.
    QTimer despertador;
    despertador.start(10);
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condicion())
            return true;
    } while (!plazo.hasExpired());
    return condicion();
}

// The scale writes the pieces one after another, with no event run between them
// (so they are one burst however the port hands them over), and the program reads
// them once the line has gone quiet.
inline void contestar(Balanza& balanza, BalanzaSimulada& simulada, const std::vector<QByteArray>& trozos)
{
    bool leida = false;
    auto conexion = QObject::connect(&balanza, &Balanza::RespuestaLeida, [&] { leida = true; });
    QByteArray todo;
    for (const QByteArray& trozo : trozos) {
        simulada.enviar(trozo);
        todo += trozo;
    }
    EXPECT_TRUE(esperar([&] { return leida; })) << "no reply read: " << todo.toHex(' ').constData();
    QObject::disconnect(conexion);
}

// A request ("PESAR"), and what the scale writes for it.
inline void responder(Balanza& balanza, BalanzaSimulada& simulada, const std::vector<QByteArray>& trozos)
{
    balanza.CMdPesar_Click();
    contestar(balanza, simulada, trozos);
}

// Bytes the scale writes while no request waits: the program takes them (and they
// answer nothing).
inline void enviarSinPedido(Balanza& balanza, BalanzaSimulada& simulada, const QByteArray& bytes)
{
    bool llego = false;
    auto conexion = QObject::connect(&balanza.MSComm1, &MSComm::OnComm, [&] { llego = true; });
    simulada.enviar(bytes);
    EXPECT_TRUE(esperar([&] { return llego && balanza.MSComm1.InBufferCount() == 0; })) << bytes.toHex(' ').constData();
    QObject::disconnect(conexion);
}

// A request nobody answers: its wait runs out at once.
inline void dejarVencer(Balanza& balanza)
{
    const int intervalo = balanza.TimerRespuesta.interval();
    balanza.TimerRespuesta.setInterval(1);
    balanza.lblDesc->clear();
    balanza.CMdPesar_Click();
    EXPECT_TRUE(esperar([&] { return balanza.lblDesc->text().contains(Balanza::kSinRespuesta); }));
    balanza.TimerRespuesta.setInterval(intervalo);
}

} // namespace conduccion

// One step: `pedidos` requests, then what the scale writes (one write); no request
// and bytes: they come unasked; `vence`: a request left unanswered. `kilos` is the
// weight field once the step is done.
struct PasoBalanza {
    int pedidos;
    QByteArray bytes;
    const char* kilos;
    bool vence = false;
};

struct EntregaBalanza {
    const char* caso;
    std::vector<PasoBalanza> pasos;
    // The weight field at the end: the last request's reading, or nothing.
    const char* kilos() const { return pasos.back().kilos; }
};

inline const std::vector<EntregaBalanza>& entregasBalanza()
{
    static const std::vector<EntregaBalanza> tabla = {
        {"a reply that lost its last byte, then the next", {{1, "   00123", ""}, {1, "   000567", "56,7"}}},
        {"a lost byte, the wait runs out, then two replies",
         {{1, "   00123", ""}, {1, {}, "", true}, {1, "      567", "56,7"}, {1, "      600", "60"}}},
        {"a frame that lost a digit", {{1, "\x02+00137\r", ""}}},
        {"frames that lost a digit", {{1, "\x02+00117\x03", ""}, {1, "\x02-01345\r", ""}}},
        {"a stray blank between two replies", {{1, "   001234", "123,4"}, {0, " ", "123,4"}, {1, "   000678", "67,8"}}},
        {"one character too many", {{1, "   0012345", ""}}},
        {"the rest of a reply after its wait ran out", {{1, {}, "", true}, {0, "2567\r\n", ""}, {1, "   001234\r\n", "123,4"}}},
        {"two requests in flight, the replies together", {{2, "   002567\r\n   001234\r\n", "123,4"}}},
        {"two frames in flight", {{2, "\x02+002567\x03\x02+001234\x03", "123,4"}}},
        {"a refused reply after a good one", {{1, "   000500", "50"}, {1, "\x02 0x0500\r", ""}}},
        {"a line end inside the digits", {{1, "   02\r567", ""}}},
        {"the next reply after it reads whole", {{1, "   001234\r\n", "123,4"}}},
    };
    return tabla;
}

// Runs the steps on the scale, checking the weight field after each.
inline void entregar(Balanza& balanza, BalanzaSimulada& simulada, const EntregaBalanza& entrega)
{
    for (const PasoBalanza& paso : entrega.pasos) {
        if (paso.vence) {
            conduccion::dejarVencer(balanza);
        } else if (paso.pedidos == 0) {
            conduccion::enviarSinPedido(balanza, simulada, paso.bytes);
        } else {
            for (int i = 1; i < paso.pedidos; ++i)
                balanza.CMdPesar_Click();
            conduccion::responder(balanza, simulada, {paso.bytes});
        }
        EXPECT_EQ(balanza.kilos->text(), QString::fromLatin1(paso.kilos)) << paso.bytes.toHex(' ').constData();
    }
}

// One step of a conversation with the scale on the real port: PESAR, the
// operator's click on it (and the second click of a double click), a tick of
// the automatic reading, what the scale writes, the operator typing a weight
// over the field's text, the operator putting the keyboard in the weight field
// (its text selected, as the field takes it) and keys typed where the keyboard
// is, the wait running out, "Confirma Pesada". Each starts when the one before is
// done, and that is told by the program's events (the reply read, the bytes
// taken, the wait over, the click returned), never by the clock: the waits run
// out only when a step ends them.
struct PasoConversacion {
    enum Que { Pesar, Clic, SegundoClic, Tic, Escribe, Teclea, Enfoca, Pulsa, Vence, Confirma } que;
    const char* kilos = "";  // the weight field once the step is done
    QByteArray bytes = {};   // what the scale writes, or the operator types
    bool leida = true;       // (Escribe) it is read; false: it answers nothing
    bool resuelve = false;   // it lets a confirmation waiting for the scale go on
    bool noResponde = false; // the status line says the scale does not answer
};

struct ConversacionEnPuerto {
    const char* caso;
    std::vector<PasoConversacion> pasos;
    // The weight "Confirma Pesada" recorded ("" when it was refused); nullptr: no confirmation.
    const char* registrado;
    // The box of a refused confirmation (nullptr: the scale did not give the weight).
    const QString* aviso = nullptr;
};

inline const std::vector<ConversacionEnPuerto>& conversacionesBalanza()
{
    using P = PasoConversacion;
    static const QByteArray k612 = "   000612\r\n";
    static const QByteArray k1111 = "   001111\r\n";
    static const QByteArray k2222 = "   002222\r\n";
    static const QByteArray k500 = "   000500\r\n";
    static const QByteArray k777 = "   000777\r\n";
    static const QByteArray k521 = "   000521\r\n";
    static const QByteArray k529 = "   000529\r\n";
    static QByteArray ocho;
    if (ocho.isEmpty())
        for (int i = 1; i <= 8; ++i)
            ocho += "   00061" + QByteArray::number(i) + "\r\n";
    static const std::vector<ConversacionEnPuerto> tabla = {
        {"PESAR twice, the scale answers once",
         {{P::Pesar}, {P::Pesar}, {P::Escribe, "61,2", k612}, {P::Vence, "61,2"}, {P::Confirma, ""}}, "61,2"},
        {"a tick of the automatic reading next to PESAR, one reply",
         {{P::Pesar}, {P::Tic}, {P::Escribe, "61,2", k612}, {P::Vence, "61,2"}, {P::Confirma, ""}}, "61,2"},
        {"a late reply, then the reply to the next request",
         {{P::Pesar},
          {P::Vence, "", {}, true, false, true},
          {P::Pesar, "", {}, true, false, true},
          {P::Escribe, "111,1", k1111},
          {P::Escribe, "222,2", k2222},
          {P::Vence, "222,2"},
          {P::Confirma, ""}},
         "222,2"},
        // The reading shown at the press answered the latest request: it is
        // recorded at once, and what comes after the press answers nothing.
        {"a late reply, confirmed before the reply to the next request",
         {{P::Pesar},
          {P::Vence, "", {}, true, false, true},
          {P::Pesar, "", {}, true, false, true},
          {P::Escribe, "111,1", k1111},
          {P::Confirma, ""},
          {P::Escribe, "", k2222, false},
          {P::Vence, ""}},
         "111,1"},
        // The scale silent under the automatic reading, then answering: the
        // press records the reading shown, at once; the next piece's requests
        // are answered for the next piece.
        {"automatic reading, the scale silent and then answering",
         {{P::Tic},
          {P::Tic},
          {P::Vence, "", {}, true, false, true},
          {P::Tic, "", {}, true, false, true},
          {P::Escribe, "52,1", k521},
          {P::Confirma, ""},
          {P::Tic, ""},
          {P::Escribe, "52,9", k529}},
         "52,1"},
        {"PESAR for the next piece right after the press",
         {{P::Pesar},
          {P::Vence, "", {}, true, false, true},
          {P::Pesar, "", {}, true, false, true},
          {P::Escribe, "52,1", k521},
          {P::Confirma, ""},
          {P::Clic, ""},
          {P::Escribe, "52,9", k529}},
         "52,1"},
        // With the automatic reading on the field is the scale's: every tick
        // asks, also over a weight typed, and a press while it holds typed keys
        // records nothing at once, ticks waiting or not; the typed keys stay
        // until a reading takes their place.
        {"a weight typed with the automatic reading on and the scale silent",
         {{P::Tic},
          {P::Tic},
          {P::Teclea, "52,1", "52,1"},
          {P::Tic, "52,1"},
          {P::Confirma, "52,1"},
          {P::Vence, "52,1", {}, true, false, true}},
         "",
         &ConversacionBalanza::kTecleadoConAutomatica},
        {"a weight typed, then a request nobody answers",
         {{P::Teclea, "52,1", "52,1"},
          {P::Pesar, "52,1"},
          {P::Vence, "52,1", {}, true, false, true},
          {P::Confirma, "", {}, true, false, true}},
         "52,1"},
        {"a weight typed while a request waits, then its reply",
         {{P::Pesar}, {P::Teclea, "52,1", "52,1"}, {P::Escribe, "52,1", k612, false}, {P::Confirma, ""}},
         "52,1"},
        {"a weight typed, then a request answered",
         {{P::Teclea, "52,1", "52,1"}, {P::Clic, "52,1"}, {P::Escribe, "61,2", k612}, {P::Confirma, ""}},
         "61,2"},
        // PESAR after the typing is the operator's last word: a press before its
        // answer records the answer, or nothing.
        {"a weight typed, PESAR, and the press before the answer",
         {{P::Teclea, "55", "55"}, {P::Pesar, "55"}, {P::Confirma, "55"}, {P::Escribe, "", k521, true, true}},
         "52,1"},
        {"a weight typed, PESAR, and the press; no answer",
         {{P::Teclea, "55", "55"}, {P::Pesar, "55"}, {P::Confirma, "55"}, {P::Vence, "55", {}, true, true, true}},
         ""},
        // A tick's reading never lands between two typed keys: it waits for the
        // entry to end (the click on "Confirma Pesada" here). The click acts on
        // what KILOS showed when pressed, typed keys: it records nothing; the
        // reading takes their place after it.
        {"a tick of the automatic reading between two typed keys",
         {{P::Enfoca}, {P::Pulsa, "5", "5"}, {P::Tic, "5"}, {P::Escribe, "5", k521}, {P::Pulsa, "55", "5"},
          {P::Confirma, "52,1"}},
         "",
         &ConversacionBalanza::kTecleadoConAutomatica},
        // The operator selects the weight shown to type over it and the reading
        // asked before lands first: it lands selected, and the keys replace it.
        {"a reading lands after the operator selected the weight field",
         {{P::Pesar},
          {P::Escribe, "50", k500},
          {P::Pesar, "50"},
          {P::Enfoca, "50"},
          {P::Escribe, "52,1", k521},
          {P::Pulsa, "55", "55"},
          {P::Confirma, ""}},
         "55"},
        // The second click of a double click comes after the scale answered the
        // first: it asks nothing, so no unanswered request empties the weight.
        {"a double click slower than the reply",
         {{P::Clic}, {P::Escribe, "61,2", k612}, {P::SegundoClic, "61,2"}, {P::Vence, "61,2"}, {P::Confirma, ""}},
         "61,2"},
        {"Confirma Pesada while a request waits",
         {{P::Pesar},
          {P::Escribe, "50", k500},
          {P::Pesar, "50"},
          {P::Pesar, "50"},
          {P::Confirma, "50"},
          {P::Escribe, "", k777, true, true},
          {P::Escribe, "", k777, false}},
         "77,7"},
        {"Confirma Pesada while a request waits, and no answer",
         {{P::Pesar}, {P::Escribe, "50", k500}, {P::Pesar, "50"}, {P::Confirma, "50"},
          {P::Vence, "", {}, true, true, true}},
         ""},
        {"eight replies in flight",
         {{P::Pesar}, {P::Pesar}, {P::Pesar}, {P::Pesar}, {P::Pesar}, {P::Pesar}, {P::Pesar}, {P::Pesar},
          {P::Escribe, "61,8", ocho}},
         nullptr},
    };
    return tabla;
}

// Runs the steps on the scale, checking the weight field and the status line after
// each; `confirmar` is the operator's click on "Confirma Pesada".
inline void conversar(Balanza& balanza, BalanzaSimulada& simulada, const ConversacionEnPuerto& c,
                      const std::function<void()>& confirmar)
{
    const int intervalo = balanza.TimerRespuesta.interval();
    const int plazo = balanza.TimerPlazo.interval();
    const int periodo = balanza.Timer1.interval();
    const bool automatica = balanza.Chkautomatica->isChecked();
    constexpr int kDia = 24 * 3600 * 1000;
    balanza.TimerRespuesta.setInterval(kDia);
    balanza.TimerPlazo.setInterval(kDia);
    balanza.lblDesc->clear();
    balanza.kilos->clear(); // what the conversation before left for its next piece
    bool leida = false, tomada = false, clicTerminado = true, enCurso = false, cortada = false;
    std::size_t i = 0;
    std::function<bool()> hecho;
    auto c1 = QObject::connect(&balanza, &Balanza::RespuestaLeida, [&] { leida = true; });
    auto c2 = QObject::connect(&balanza.MSComm1, &MSComm::OnComm, [&] { tomada = true; });
    QTimer motor;
    motor.setInterval(2);
    QObject::connect(&motor, &QTimer::timeout, [&] {
        if (enCurso) {
            if (!hecho())
                return;
            const PasoConversacion& p = c.pasos[i];
            EXPECT_EQ(balanza.kilos->text(), QString::fromLatin1(p.kilos)) << "step " << i;
            EXPECT_EQ(balanza.lblDesc->text().contains(Balanza::kSinRespuesta), p.noResponde) << "step " << i;
            ++i;
            enCurso = false;
        }
        if (i == c.pasos.size()) {
            // A confirmation still waiting once every step is done waits for
            // nothing the steps give: it is ended (at its time limit) so the
            // conversation fails instead of waiting for ever.
            if (!clicTerminado && balanza.ConfirmacionEnEspera() && !cortada) {
                ADD_FAILURE() << "the confirmation still waits after the last step";
                cortada = true;
                balanza.TimerPlazo.start(1);
            }
            return;
        }
        const PasoConversacion& p = c.pasos[i];
        enCurso = true;
        std::function<bool()> listo = [] { return true; };
        switch (p.que) {
        case PasoConversacion::Pesar: balanza.CMdPesar_Click(); break;
        case PasoConversacion::Clic: QTest::mouseClick(balanza.CMdPesar, Qt::LeftButton); break;
        case PasoConversacion::SegundoClic:
            // As the window system hands a double click's second click to a widget.
            QTest::mouseDClick(balanza.CMdPesar, Qt::LeftButton);
            QTest::mouseRelease(balanza.CMdPesar, Qt::LeftButton);
            break;
        case PasoConversacion::Tic:
            // The automatic reading on; its ticks are the steps'.
            if (!balanza.Chkautomatica->isChecked()) {
                balanza.Timer1.setInterval(kDia);
                balanza.Chkautomatica->setChecked(true);
            }
            balanza.Timer1_Timer();
            break;
        case PasoConversacion::Teclea:
            balanza.kilos->selectAll();
            QTest::keyClicks(balanza.kilos, QString::fromLatin1(p.bytes));
            break;
        case PasoConversacion::Enfoca:
            balanza.kilos->setFocus(Qt::MouseFocusReason);
            balanza.kilos->selectAll();
            break;
        case PasoConversacion::Pulsa: QTest::keyClicks(balanza.kilos, QString::fromLatin1(p.bytes)); break;
        case PasoConversacion::Escribe:
            leida = tomada = false;
            simulada.enviar(p.bytes);
            if (p.leida)
                listo = [&] { return leida; };
            else
                listo = [&] {
                    return tomada && balanza.MSComm1.InBufferCount() == 0 && !balanza.TimerSilencio.isActive();
                };
            break;
        case PasoConversacion::Vence:
            balanza.TimerRespuesta.start(1);
            listo = [&] {
                if (balanza.Esperando())
                    return false;
                balanza.TimerRespuesta.setInterval(kDia);
                return true;
            };
            break;
        case PasoConversacion::Confirma:
            clicTerminado = false;
            // As the operator's click: from the event loop, so the steps after it
            // run while it waits for the scale.
            QTimer::singleShot(0, &balanza, [&] {
                confirmar();
                clicTerminado = true;
            });
            // Done once the click was handled and what waited for the entry it
            // ended (a reading for the weight field) has landed, or once the
            // confirmation waits for the scale.
            listo = [&] { return (clicTerminado && !balanza.LecturaTrasEntrada()) || balanza.ConfirmacionEnEspera(); };
            break;
        }
        hecho = p.resuelve ? std::function<bool()>([&, listo] { return listo() && clicTerminado; }) : listo;
    });
    motor.start();
    EXPECT_TRUE(conduccion::esperar([&] { return i == c.pasos.size() && clicTerminado; }, 60000)) << "stopped at step " << i;
    motor.stop();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    // The next conversation starts with no wait running.
    balanza.TimerRespuesta.start(1);
    EXPECT_TRUE(conduccion::esperar([&] { return !balanza.Esperando(); }));
    balanza.TimerRespuesta.setInterval(intervalo);
    balanza.TimerPlazo.stop();
    balanza.TimerPlazo.setInterval(plazo);
    balanza.Chkautomatica->setChecked(automatica);
    balanza.Timer1.setInterval(periodo);
}

// A station's side of the conversations: `preparar` fills the piece's fields,
// `esperarAviso` expects the box of a refused confirmation, `confirmar`
// clicks "Confirma Pesada", `registradas` counts the station's recorded rows and
// `ultimoKg` reads the weight recorded last.
struct EstacionConversada {
    std::function<void()> preparar;
    std::function<void(const QString&)> esperarAviso;
    std::function<void()> confirmar;
    std::function<long()> registradas;
    std::function<QString()> ultimoKg;
};

// Every conversation of the table through a station's "Confirma Pesada": the
// weight field after each step, and what is recorded.
inline void conversarEnEstacion(Balanza& balanza, BalanzaSimulada& simulada, const EstacionConversada& e)
{
    for (const ConversacionEnPuerto& c : conversacionesBalanza()) {
        SCOPED_TRACE(c.caso);
        e.preparar();
        const long antes = e.registradas();
        if (c.registrado && !*c.registrado)
            e.esperarAviso(c.aviso ? *c.aviso : ConversacionBalanza::kPesoNoRecibido);
        conversar(balanza, simulada, c, e.confirmar);
        if (!c.registrado)
            continue;
        if (!*c.registrado) {
            EXPECT_EQ(e.registradas(), antes);
            continue;
        }
        EXPECT_EQ(e.registradas(), antes + 1);
        EXPECT_EQ(e.ultimoKg(), QString::fromLatin1(c.registrado).replace(u',', u'.'));
    }
}
