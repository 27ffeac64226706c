// What the operator types, at a barcode scanner's speed (5-20 ms a key) and at a
// person's (60-150 ms), sent through the X server into the stations' own windows
// under a window manager, around the waits of "Confirma Pesada" and of recording,
// and over the scale's automatic reading. Each row is one operator's sequence,
// sent in order by one X client (xdotool reading its commands as the test gives
// them); between its parts the test waits for what the program must have done
// (the confirmation waiting, the keys read, the piece recorded), and the fake
// scale answers only once the test has seen that. A part whose moment can no
// longer come fails the row at once, saying what every field held. Every row
// checks what was recorded and printed, what KILOS and Producto hold, and how
// many entries the program refused.
//
// The operator's pauses (0.5 to 3 s) are the operator's pace; nothing checked
// depends on how long anything takes. A box's second is judged on the X
// server's times of the box and of the keys (TiemposEnX.h), as the program
// judges it, and the pauses on a box are counted from when the program was told
// it came on screen.
//
// The rows "Caja..." are a box put on screen by an Enter or a click, with a
// scanner's code typed before the box is there: it never answers the box. The
// operator's Enter answers it once it has been on screen a second, never sooner;
// "Pila..." scans piece tags one after another, one of them refused with its
// box: the next tag, scanned at any pace, never answers that box.
// "PilaEnEspera" scans a pile of tags while a piece waits for another program's
// write lock: the tags held behind the refused one are refused as its box shows,
// each with a beep the operator hears apart, before the box is answered.
// "CajaEspacioYPeso", "CajaEnterYPesoJuntos" and "CajaEspacioEncimado" answer a
// box with a weight typed right behind the answering key (pressed before a Space
// was let go, in the last): the weight never lands in part.
// "CajaTeclaYClic" and "PilaTeclaYClic" slip a key onto a box and answer it
// with a click on its button: what is typed right after the click (a weight, a
// tag) is refused with the slip, and rings as it ends. "CajaLeidaSinElla"
// types a weight and its Enter onto a box that closes before the program reads
// them (as a loaded machine reads a burst behind the key that answered it):
// the weight is refused, its Enter ends it, and the weight typed again is taken.
//
// Every row counts the beeps the X server rang (TimbresEnX.h).
//
// The rows "Balanza..." are the scale's conversation around typing.
// "BalanzaPesarPorTecla..." press PESAR by its Alt key and Enter right after it:
// the Enter waits for that request's answer; "BalanzaPesarKilosVacio" and
// "BalanzaPesarAltSostenido" (Alt held over both keys) do so with KILOS empty.
// "...EnterSostenido" hold Enter down in KILOS: it records once, as it is pressed.
//
// Run through tests/support/en-xvfb with a window manager; elsewhere it skips.
#include "BalanzaDePantalla.h"
#include "BloqueoAjeno.h"
#include "DemoDatabase.h"
#include "EntornoDePantalla.h"
#include "OperadorEnPantalla.h"
#include "PantallaX.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "TiemposEnX.h"
#include "TimbresEnX.h"
#include "app/Pantallas.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportOutput.h"
#include "platform/suite/widgets/EntradaRechazada.h"
#include "platform/suite/widgets/Espera.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include "stations/devices/ConversacionBalanza.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

const QString kParametros = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;");

enum class Estacion { Cuarteo, Empaque };

enum class Fila {
    CodigoConPausa,       // a code whose head the confirmation's wait refused, its tail typed after a pause
    CodigoConFlecha,      // ... after an arrow key
    CodigoConClic,        // ... after a click on Producto
    CodigoTrasConfirmar,  // a whole code scanned while the confirmation waits
    PesosSeguidos,        // eight weights typed back to back in KILOS, each with Enter, labels printing
    PiezasSeguidas,       // piece keys scanned back to back (quartering)
    BalanzaAutomaticaTecla,        // the automatic reading on, a stray key in KILOS, then "Confirma Pesada"
    BalanzaAutomaticaFinYTecla,    // ... End and a key after the reading
    BalanzaAutomaticaCuentaEnKilos, // ... a piece count typed into KILOS by mistake, then where it belongs
    BalanzaLecturaSobreSeleccion,  // a reading lands after KILOS was selected, then a weight typed over it
    BalanzaTecleadoPesarConfirmar, // a weight typed, PESAR, "Confirma Pesada" before the answer
    BalanzaAutomaticaCodigoConTic, // the automatic reading on, a tick waiting, a code scanned into KILOS with its Enter
    BalanzaAutomaticaClicConTic,   // ... a weight typed into KILOS, "Confirma Pesada" pressed, the tick's answer before its release
    CajaTrasEnter,  // a weight out of range and Enter, then a weight scanned before the box shows
    CajaTrasClic,   // ... a click on "Confirma Pesada" instead of the Enter
    CajaSinPiezas,  // (packing) no piece count: two weights scanned one after the other
    CajaActiva,     // a weight out of range and Enter, then a weight scanned as the box takes the keyboard
    CajaEnter,      // ... the operator's Enter `ms` after the box is on screen
    CajaImpaciente, // ... the operator's Enter half a second after it is on screen, and again
    PilaDePiezas,   // piece tags scanned one after another, one refused: the next scanned `ms` after its box is on screen
    PilaEnEspera,   // ... `ms` apart while a piece waits for another program's lock, one refused, a lone Enter, more after it
    CajaEspacioYPeso,   // a weight out of range and Enter; its box answered by a Space with a weight typed on behind it, `ms` a key
    CajaEnterYPesoJuntos, // ... answered by an Enter with a weight behind it, the keys reaching the program in one read
    CajaEspacioEncimado,  // ... by a Space let go after the weight's first key was pressed, the rest `ms` a key
    CajaTeclaYClic, // a weight out of range and Enter; a key slipped onto its box, a click on its button, a weight typed at once
    PilaTeclaYClic, // a tag refused with its box; a key slipped onto it, a click on its button, a tag scanned `ms` after the click
    CajaLeidaSinElla, // a weight out of range and Enter; a weight and Enter typed onto its box, read once the box is gone
    BalanzaPesarPorTeclaYEnter,   // a reading shown; PESAR by its Alt key, Enter `ms` after it: the new reading recorded
    BalanzaPesarPorTeclaEnterEsc, // ... Enter and Esc `ms` apart: nothing recorded, the new reading shown
    BalanzaPesarKilosVacio,        // KILOS empty; PESAR by its Alt key, Enter `ms` after it: the answer recorded
    BalanzaPesarAltSostenido,      // ... Alt held down over P and the Enter
    EnterSostenido,                  // a weight typed, its Enter held (repeats `ms` apart), then the next weight typed
    BalanzaAutomaticaEnterSostenido, // the automatic reading on: Enter held while the next reading shows
};

struct Caso {
    Estacion estacion;
    Fila fila;
    int ms; // between keys; for CodigoConPausa, the pause
};

// The scale's readings and what the operator types.
const QByteArray kLectura = "   000444\r\n";     // 44,4
const QByteArray kLecturaAntes = "   000521\r\n"; // 52,1
const QByteArray kLecturaNueva = "   000529\r\n"; // 52,9
const QStringList kPesos = {QStringLiteral("21,4"), QStringLiteral("32,5"), QStringLiteral("43,6"), QStringLiteral("54,7"),
                            QStringLiteral("25,8"), QStringLiteral("36,9"), QStringLiteral("47,1"), QStringLiteral("58,2")};
// Free halves of lot 1002, the lot of the run open in the demo: their stock identities.
const QStringList kPiezas = {QStringLiteral("D203"), QStringLiteral("I203"), QStringLiteral("D204"), QStringLiteral("I204")};
const QStringList kPiezasEscaneadas = {QStringLiteral("45"), QStringLiteral("46"), QStringLiteral("47"), QStringLiteral("48")};

// The station's controls the operator reaches.
struct Controles {
    QWidget* ventana = nullptr;
    QLineEdit* pieza = nullptr;
    QLineEdit* kilos = nullptr;
    QLineEdit* producto = nullptr;
    QLineEdit* piezas = nullptr; // packing's piece count
    QPushButton* pesar = nullptr;
    QPushButton* confirmar = nullptr;
    Balanza* balanza = nullptr;
};

Controles DeEstacion(frmCuartDesp& e)
{
    return {&e, e.txtfields[0], e.txtfields[2], e.txtfields[3], nullptr, e.CMdPesar, e.CmdAgregar, &e.balanza()};
}
Controles DeEstacion(frmEmpaque2024& e)
{
    return {&e, e.txtfields[0], e.txtfields[2], e.txtfields[3], e.txtfields[8], e.CMdPesar, e.CmdAgregar, &e.balanza()};
}

// A window of the test's own, never shown, that the test sends its marks to
// through the X server: an exposure of it, which Qt hands a window whatever box
// is up. One mark is on its way at a time (Qt joins exposures it reads together
// into one): it stands for every batch done when it was sent.
class MarcaX : public QWindow {
public:
    MarcaX() { create(); }
    // xdotool did `hechos` batches.
    void marcar(int hechos)
    {
        m_hechos = hechos;
        if (!m_enCamino)
            enviar();
    }
    // The batches the program was handed all of.
    int vistas() const { return m_vistas; }

protected:
    bool event(QEvent* evento) override
    {
        // (A window already exposed may be told of another exposure as a paint.)
        if (evento->type() != QEvent::Expose && evento->type() != QEvent::Paint)
            return QWindow::event(evento);
        m_vistas = m_enviadas;
        m_enCamino = false;
        if (m_hechos > m_vistas)
            enviar();
        return true;
    }

private:
    void enviar()
    {
        xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        xcb_expose_event_t expuesta{};
        expuesta.response_type = XCB_EXPOSE;
        expuesta.window = xcb_window_t(winId());
        expuesta.width = 1;
        expuesta.height = 1;
        char evento[32] = {}; // an event sent is 32 bytes
        std::memcpy(evento, &expuesta, sizeof expuesta);
        // Sent to no mask: the server hands it to the client that made the window.
        xcb_send_event(c, 0, expuesta.window, XCB_EVENT_MASK_NO_EVENT, evento);
        xcb_flush(c);
        m_enviadas = m_hechos;
        m_enCamino = true;
    }
    int m_hechos = 0, m_enviadas = 0, m_vistas = 0;
    bool m_enCamino = false;
};

// One operator at the X server: one xdotool reading its commands, one a line,
// in order, as the test gives them. Each batch ends with a mark the test waits
// for, one the program is always handed: once xdotool says the server did the
// batch (its last command asks the server and waits for the answer, so every
// key and move of the batch was handed to the program's connection before it),
// the test sends an event of its own through the server to a window of its own
// (MarcaX). The server hands a client its events in the order it made them, and
// Qt hands them on in that order, so once that window is told of the mark, the
// program was handed (and has handled) every key and click of the batch. A mark
// made of the operator's own input could be lost: a move of the pointer onto a
// box that closed meanwhile, or onto a window a box blocks, is handed to no one.
//
// A click is the button pressed, then released where it was pressed, and what
// follows it goes once the program was handed both. The window manager holds
// the pointer's input while it looks at a click on a window (its grab of the
// button, let go once it has run), and neither a key nor xdotool's mousemove
// waits behind what it holds: on a loaded machine the release of a click on
// PESAR or "Confirma Pesada" landed where the pointer had moved after it, and
// pressed nothing, and keys typed after a click reached the program before it.
class OperadorX : public QObject {
public:
    OperadorX()
    {
        qApp->installEventFilter(this);
        m_proceso.setProgram(QStringLiteral("xdotool"));
        m_proceso.setArguments({QStringLiteral("-")});
        m_proceso.start();
        // It runs inside the program's waits too, as the script does.
        connect(&m_envio, &QTimer::timeout, this, &OperadorX::enviar);
        m_envio.start(5);
    }
    ~OperadorX() override
    {
        m_proceso.closeWriteChannel();
        if (!m_proceso.waitForFinished(10000)) {
            m_proceso.kill();
            m_proceso.waitForFinished();
        }
    }
    // The commands that click the middle of what the screen shows of `w`, as an
    // operator aims (the view does not scroll for the program, and at 1024x768 a
    // control at the station's right edge shows in part).
    static QStringList clic(QWidget* w)
    {
        const QRect visible = w->visibleRegion().boundingRect();
        const QPoint donde = w->mapToGlobal((visible.isEmpty() ? w->rect() : visible).center());
        return {QStringLiteral("mousemove %1 %2").arg(donde.x()).arg(donde.y()), QStringLiteral("mousedown 1"), kPulsado,
                QStringLiteral("mouseup 1"), kSoltado};
    }
    // `texto` typed, `ms` between keys ('\n' is Enter, as a scanner sends it).
    static QStringList teclear(const QString& texto, int ms)
    {
        QStringList comandos;
        const QStringList partes = texto.split(u'\n');
        for (qsizetype i = 0; i < partes.size(); ++i) {
            if (!partes[i].isEmpty())
                comandos << QStringLiteral("type --delay %1 %2").arg(ms).arg(partes[i]);
            if (i + 1 < partes.size())
                comandos << QStringLiteral("key --delay %1 Return").arg(ms);
        }
        return comandos;
    }
    // The button pressed on the middle of `w` and held (the next commands let it go).
    void pulsar(QWidget* w)
    {
        const QPoint donde = w->mapToGlobal(w->rect().center());
        m_proceso.write(QStringLiteral("mousemove %1 %2\nmousedown 1\n").arg(donde.x()).arg(donde.y()).toLocal8Bit());
    }
    // `comandos` done by the X server while the program reads nothing: their
    // keys reach the program together, in one read, as a busy machine or a
    // scanner delivers them.
    void juntas(const QStringList& comandos)
    {
        m_proceso.write(((comandos + QStringList{kHecho}).join(u'\n') + u'\n').toLocal8Bit());
        ++m_pedidos;
        const int escritas = m_pedidos - int(m_porEnviar.count(kHecho));
        while (m_proceso.state() == QProcess::Running && (leerHechos(), m_hechos < escritas))
            m_proceso.waitForReadyRead(1000);
    }
    static QStringList tecla(const char* nombre) { return {QStringLiteral("key %1").arg(QLatin1String(nombre))}; }
    static QStringList pausa(int ms) { return {QStringLiteral("sleep %1").arg(ms / 1000.0)}; }

    void hacer(const QStringList& comandos)
    {
        m_porEnviar += comandos;
        m_porEnviar << kHecho;
        ++m_pedidos;
        enviar();
    }
    // The server did every command given, and the program was handed all it sent.
    bool listo()
    {
        leerHechos();
        return m_porEnviar.isEmpty() && m_hechos == m_pedidos && m_marca.vistas() == m_hechos;
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // What follows a click goes as soon as the program was handed its
        // release, before the program handles the click (a box it puts on
        // screen then is not there yet when the keys come).
        if (evento->type() == QEvent::MouseButtonRelease && objeto->isWindowType())
            enviar();
        teclearEnLaCaja(objeto, evento);
        // The presses the program was handed (a wait refuses one before this sees it).
        if (evento->type() == QEvent::MouseButtonPress && objeto->isWindowType()) {
            const QPoint donde = static_cast<QMouseEvent*>(evento)->globalPosition().toPoint();
            const QWidget* w = QApplication::widgetAt(donde);
            clics << QStringLiteral("%1(%2)").arg(w ? w->objectName() : QStringLiteral("-"), w && w->isEnabled() ? "on" : "off");
        }
        return false;
    }
    QStringList clics;
    // What the operator types once the Enter or click that puts a box on screen
    // was handled, before the box is there (a scanner's code right after it).
    QStringList alMostrarCaja;
    // ... once the box is on screen and has the keyboard, read by it (the same
    // code a few milliseconds later).
    QStringList alActivarCaja;
    QString falla()
    {
        const QByteArray error = m_proceso.readAllStandardError();
        if (m_proceso.state() != QProcess::Running)
            return QStringLiteral("xdotool ended: ") + QString::fromLocal8Bit(error);
        if (!m_porEnviar.isEmpty() && (m_porEnviar.front() == kPulsado || m_porEnviar.front() == kSoltado))
            return QStringLiteral("waiting for the program to be handed the button ")
                 + (m_porEnviar.front() == kPulsado ? QStringLiteral("down") : QStringLiteral("up"));
        return QStringLiteral("%1 (batches done %2 of %3, %4 commands waiting, %5 handed to the program)")
            .arg(QString::fromLocal8Bit(error).trimmed())
            .arg(m_hechos)
            .arg(m_pedidos)
            .arg(m_porEnviar.size())
            .arg(m_marca.vistas());
    }

private:
    // Not sent: the next commands wait for the program to be handed the button
    // down, or up. Qt notes the button's state before any filter of the
    // program's sees the event, so a click a wait refuses goes on too.
    static inline const QString kPulsado = QStringLiteral("(the button down)");
    // Answers once the server did every command before it: it asks the root
    // window only (asking where the pointer is walks the windows under it, and
    // fails when a box closes meanwhile).
    static inline const QString kHecho = QStringLiteral("getdisplaygeometry --shell");
    static inline const QString kSoltado = QStringLiteral("(the button up)");
    // Gives xdotool the commands up to the next half of a click the program was
    // not handed yet.
    void enviar()
    {
        QStringList lote;
        while (!m_porEnviar.isEmpty()) {
            const QString& siguiente = m_porEnviar.front();
            if (siguiente == kPulsado || siguiente == kSoltado) {
                if (!lote.isEmpty()
                    || QGuiApplication::mouseButtons().testFlag(Qt::LeftButton) != (siguiente == kPulsado))
                    break;
            } else {
                lote << siguiente;
            }
            m_porEnviar.removeFirst();
        }
        if (!lote.isEmpty())
            m_proceso.write((lote.join(u'\n') + u'\n').toLocal8Bit());
    }
    // Types `alMostrarCaja` while the program shows a box, before the box is on
    // screen, or `alActivarCaja` as the box takes the keyboard: the program reads
    // nothing until the X server has it all.
    void teclearEnLaCaja(QObject* objeto, QEvent* evento)
    {
        if (!qobject_cast<QMessageBox*>(objeto))
            return;
        QStringList* teclas = evento->type() == QEvent::Show             ? &alMostrarCaja
                            : evento->type() == QEvent::WindowActivate ? &alActivarCaja
                                                                        : nullptr;
        if (!teclas || teclas->isEmpty())
            return;
        juntas(std::exchange(*teclas, {}));
    }
    // The batches xdotool says it did are marked.
    void leerHechos()
    {
        while (m_proceso.canReadLine())
            if (m_proceso.readLine().startsWith("WIDTH="))
                m_marca.marcar(++m_hechos);
    }

    QProcess m_proceso;
    QTimer m_envio;
    QStringList m_porEnviar; // the commands that wait for the program
    int m_pedidos = 0, m_hechos = 0;
    MarcaX m_marca;
};

// The operator's script: each part waits for its moment (what the program must
// have done), then does its thing; a part whose moment cannot come any more
// ends the script at once. It runs from a timer, so it goes on inside the
// program's waits.
class Guion {
public:
    struct Paso {
        const char* que;
        std::function<bool()> cuando;
        std::function<void()> hacer;
        std::function<bool()> imposible = [] { return false; };
    };
    Guion(std::vector<Paso> pasos, std::function<void()> enCadaTic) : m_pasos(std::move(pasos)), m_enCadaTic(std::move(enCadaTic))
    {
        QObject::connect(&m_tic, &QTimer::timeout, [this] {
            m_enCadaTic();
            if (hecho() || !m_falla.empty())
                return;
            Paso& p = m_pasos[m_siguiente];
            if (p.cuando()) {
                ++m_siguiente;
                p.hacer();
            } else if (p.imposible()) {
                m_falla = std::string("its moment cannot come: ") + p.que;
                if (alFallar)
                    alFallar();
            }
        });
        m_tic.start(5);
    }
    // Runs once when a part's moment cannot come.
    std::function<void()> alFallar;
    bool hecho() const { return m_siguiente == m_pasos.size(); }
    bool terminado() const { return hecho() || !m_falla.empty(); }
    std::string donde() const
    {
        if (!m_falla.empty())
            return m_falla;
        return hecho() ? std::string("done") : std::string("waiting for: ") + m_pasos[m_siguiente].que;
    }

private:
    std::vector<Paso> m_pasos;
    std::function<void()> m_enCadaTic;
    std::size_t m_siguiente = 0;
    std::string m_falla;
    QTimer m_tic;
};

// The weights printed on the labels shown (the test's presenter): "44,400 kg" is 44.4.
class Etiquetas {
public:
    Etiquetas() :
        m_antes(report::installPreviewPresenter([this](const report::LaidOutReport& r) {
            static const QRegularExpression peso(QStringLiteral("^([0-9.]+),([0-9]{3}) kg$"));
            for (const report::LaidOutPage& pagina : r.pages)
                for (const report::PageItem& item : pagina.items)
                    if (const QRegularExpressionMatch m = peso.match(item.text); m.hasMatch())
                        pesos << QString::number((m.captured(1).remove(u'.') + u'.' + m.captured(2)).toDouble());
            if (alImprimir)
                alImprimir();
        }))
    {
    }
    ~Etiquetas() { report::installPreviewPresenter(m_antes); }
    QStringList pesos;
    // Runs as a label prints, inside the recording.
    std::function<void()> alImprimir;

private:
    report::PreviewPresenter m_antes;
};

std::string Nombre(const ::testing::TestParamInfo<Caso>& info)
{
    static const char* const filas[] = {"CodigoConPausa",         "CodigoConFlecha",
                                        "CodigoConClic",          "CodigoTrasConfirmar",
                                        "PesosSeguidos",          "PiezasSeguidas",
                                        "BalanzaAutomaticaTecla", "BalanzaAutomaticaFinYTecla",
                                        "BalanzaAutomaticaCuentaEnKilos", "BalanzaLecturaSobreSeleccion",
                                        "BalanzaTecleadoPesarConfirmar", "BalanzaAutomaticaCodigoConTic",
                                        "BalanzaAutomaticaClicConTic",
                                        "CajaTrasEnter",          "CajaTrasClic",
                                        "CajaSinPiezas",          "CajaActiva",
                                        "CajaEnter",              "CajaImpaciente",
                                        "PilaDePiezas",           "PilaEnEspera",
                                        "CajaEspacioYPeso",       "CajaEnterYPesoJuntos",
                                        "CajaEspacioEncimado",    "CajaTeclaYClic",
                                        "PilaTeclaYClic",         "CajaLeidaSinElla",
                                        "BalanzaPesarPorTeclaYEnter", "BalanzaPesarPorTeclaEnterEsc",
                                        "BalanzaPesarKilosVacio", "BalanzaPesarAltSostenido",
                                        "EnterSostenido",         "BalanzaAutomaticaEnterSostenido"};
    return std::string(info.param.estacion == Estacion::Cuarteo ? "Cuarteo_" : "Empaque_") + filas[int(info.param.fila)]
         + "_" + std::to_string(info.param.ms) + "ms";
}

std::vector<Caso> Casos()
{
    std::vector<Caso> casos;
    for (Estacion estacion : {Estacion::Cuarteo, Estacion::Empaque}) {
        for (int pausa : {500, 1000, 1500, 3000})
            casos.push_back({estacion, Fila::CodigoConPausa, pausa});
        casos.push_back({estacion, Fila::CodigoConFlecha, 100});
        casos.push_back({estacion, Fila::CodigoConClic, 100});
        casos.push_back({estacion, Fila::CodigoTrasConfirmar, 10});
        for (int ms : {10, 60, 100, 150})
            casos.push_back({estacion, Fila::PesosSeguidos, ms});
        if (estacion == Estacion::Cuarteo)
            casos.push_back({estacion, Fila::PiezasSeguidas, 10});
        for (Fila fila : {Fila::BalanzaAutomaticaTecla, Fila::BalanzaAutomaticaFinYTecla, Fila::BalanzaAutomaticaCuentaEnKilos})
            casos.push_back({estacion, fila, 100});
        casos.push_back({estacion, Fila::BalanzaLecturaSobreSeleccion, 60});
        casos.push_back({estacion, Fila::BalanzaTecleadoPesarConfirmar, 60});
        casos.push_back({estacion, Fila::BalanzaAutomaticaCodigoConTic, 10});
        casos.push_back({estacion, Fila::BalanzaAutomaticaClicConTic, 10});
        casos.push_back({estacion, Fila::CajaTrasEnter, 5});
        casos.push_back({estacion, Fila::CajaTrasClic, 5});
        casos.push_back({estacion, Fila::CajaActiva, 5});
        if (estacion == Estacion::Empaque)
            casos.push_back({estacion, Fila::CajaSinPiezas, 5});
        for (int ms : {700, 1500})
            casos.push_back({estacion, Fila::CajaEnter, ms});
        casos.push_back({estacion, Fila::CajaImpaciente, 500});
        for (int ms : {600, 1500, 2500})
            casos.push_back({estacion, Fila::PilaDePiezas, ms});
        casos.push_back({estacion, Fila::PilaEnEspera, 500});
        for (int ms : {8, 60})
            casos.push_back({estacion, Fila::CajaEspacioYPeso, ms});
        casos.push_back({estacion, Fila::CajaEnterYPesoJuntos, 8});
        casos.push_back({estacion, Fila::CajaEspacioEncimado, 30});
        casos.push_back({estacion, Fila::CajaTeclaYClic, 60});
        casos.push_back({estacion, Fila::PilaTeclaYClic, 300});
        casos.push_back({estacion, Fila::CajaLeidaSinElla, 60});
        for (int ms : {20, 60})
            casos.push_back({estacion, Fila::BalanzaPesarPorTeclaYEnter, ms});
        casos.push_back({estacion, Fila::BalanzaPesarPorTeclaEnterEsc, 30});
        for (int ms : {0, 60})
            casos.push_back({estacion, Fila::BalanzaPesarKilosVacio, ms});
        casos.push_back({estacion, Fila::BalanzaPesarAltSostenido, 0});
        // 25 repeats a second, as the plant's displays are set.
        casos.push_back({estacion, Fila::EnterSostenido, 40});
        casos.push_back({estacion, Fila::BalanzaAutomaticaEnterSostenido, 40});
    }
    return casos;
}

class EntradasEnX : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        if (const std::string motivo = SinPantallaX(); !motivo.empty())
            GTEST_SKIP() << motivo;
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is not installed (scripts/setup installs it)";
        ASSERT_NO_FATAL_FAILURE(entorno.Preparar());
    }
    void TearDown() override { entorno.Deshacer(); }

    // Runs `caso` on the station's window, opened as the program opens it: the
    // quartering station as main() does, packing through the program's screen table.
    void enLaEstacion(const std::function<void(Controles)>& caso)
    {
        if (GetParam().estacion == Estacion::Cuarteo) {
            frmCuartDesp estacion;
            estacion.Form_Load(kParametros);
            estacion.ChkImprimir->setChecked(true);
            estacion.chkPantalla->setChecked(true); // labels to the test's presenter
            estacion.show();
            caso(DeEstacion(estacion));
            return;
        }
        // The window once its load is done and it shows (the program's event loop runs).
        QTimer buscar;
        QElapsedTimer desde;
        desde.start();
        QObject::connect(&buscar, &QTimer::timeout, [&] {
            frmEmpaque2024* estacion = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* e = dynamic_cast<frmEmpaque2024*>(w); e && e->isVisible())
                    estacion = e;
            if (!estacion && desde.elapsed() < 60000)
                return;
            buscar.stop();
            if (estacion) {
                estacion->ChkImprimir->setChecked(true);
                estacion->chkPantalla->setChecked(true); // labels to the test's presenter
                caso(DeEstacion(*estacion));
            } else {
                ADD_FAILURE() << "the packing station did not show";
            }
            QApplication::exit(0);
        });
        buscar.start(10);
        app::LineaComandos linea;
        linea.pantalla = QStringLiteral("empaque");
        linea.parametros = kParametros;
        EXPECT_EQ(app::BuscarPantalla(linea.pantalla)->abrir(linea), 0);
    }

    EntornoDePantalla entorno;
    TestDialogs dialogos;
};

// The values of one column of the rows a query lists, as text.
QStringList Valores(ado::Connection& cn, const QString& sql)
{
    ado::Recordset rs = cn.Execute(sql);
    QStringList valores;
    for (; !rs.EOF_(); rs.MoveNext())
        valores << QString::number(rs.Fields(0).Value().toDouble());
    return valores;
}

// `hechos` holds in order a part of `posibles` (what was typed whole, in the order typed).
bool EsParteEnOrden(const QStringList& hechos, const QStringList& posibles)
{
    qsizetype i = 0;
    for (const QString& h : hechos) {
        while (i < posibles.size() && posibles[i] != h)
            ++i;
        if (i++ >= posibles.size())
            return false;
    }
    return true;
}

QString Punto(QString peso)
{
    return QString::number(peso.replace(u',', u'.').toDouble());
}

// The auto-repeats of a key held down: the X server sends each as a release and
// a press at one time, `cada` ms apart once the key has been down 660 ms (as the
// plant's displays are set), and Qt hands them on flagged, or, when it read the
// release before the press came, unflagged; here every other one each way. The
// tests' displays repeat no key, so they are handed to the window as the window
// system hands them (as the kit's own tests of held keys do), stamped on the X
// server's clock from `pulsada`, the time of the key's press.
void Repeticiones(QWidget* ventana, int tecla, const QString& texto, quint32 pulsada, int cada, int veces)
{
    for (int i = 0; i < veces; ++i) {
        const quint64 momento = quint64(pulsada) + 660 + quint64(cada * i);
        for (QEvent::Type tipo : {QEvent::KeyRelease, QEvent::KeyPress}) {
            QKeyEvent evento(tipo, tecla, Qt::NoModifier, texto, i % 2 == 0);
            evento.setTimestamp(momento);
            QApplication::sendEvent(ventana->windowHandle(), &evento);
        }
    }
}

TEST_P(EntradasEnX, DISABLED_LoTecleadoVaDondeSeQuisoONoVa)
{
    const Caso caso = GetParam();
    DemoDatabase demo;
    ASSERT_TRUE(demo.isValid());
    ado::Connection cn = demo.open();
    BalanzaDePantalla balanzaReal(cn);
    const bool cuarteo = caso.estacion == Estacion::Cuarteo;
    const QString tabla = cuarteo ? QStringLiteral("V_MV_TROPA_CUARTEODESP") : QStringLiteral("V_MV_TROPA_EMPAQUE");
    const QString nuevas = QStringLiteral("SELECT KG FROM %1 WHERE ID > %2 ORDER BY ID")
                               .arg(tabla)
                               .arg(cn.Execute(QStringLiteral("SELECT MAX(ID) FROM ") + tabla).Fields(0).Value().toLong());
    const QString piezasTomadas = QStringLiteral("SELECT ID FROM V_MV_TROPA_STOCK WHERE NROREMITO = '2' AND ID > 43 ORDER BY ID");
    // (packing) the quartering output the demo's order 1 took, from its first free piece.
    const QString piezasEmpacadas =
        QStringLiteral("SELECT ID FROM V_MV_TROPA_CUARTEODESP WHERE TC = 'EMP' AND IDCOMPROBANTE = '1' AND ID >= 10 ORDER BY ID");
    CajasDelPrograma cajas;
    Etiquetas etiquetas;

    enLaEstacion([&](Controles c) {
        ASSERT_TRUE(conduccion::esperar([&] { return c.ventana->windowHandle() && c.ventana->windowHandle()->isExposed(); }));
        c.ventana->activateWindow();
        ASSERT_TRUE(conduccion::esperar([&] { return EnX::activa() == c.ventana->winId(); }))
            << "the window manager did not give the station the keyboard";
        // Opened as the program opens it, the station lies whole on the screen,
        // its frame and title bar too, once the window manager framed it.
        ASSERT_TRUE(conduccion::esperar([&] {
            return !c.ventana->windowHandle()->frameMargins().isNull()
                && c.ventana->screen()->availableGeometry().contains(c.ventana->frameGeometry());
        })) << "the station's frame lies off the screen: " << c.ventana->frameGeometry().y();
        ASSERT_TRUE(c.balanza->MSComm1.PortOpen());
        // The scale's waits end only with its answer: it answers when the test
        // has seen what it must see.
        constexpr int kDia = 24 * 3600 * 1000;
        c.balanza->TimerRespuesta.setInterval(kDia);
        c.balanza->TimerPlazo.setInterval(kDia);
        // The article of the piece on the scale, and (packing) its piece count.
        c.producto->setText(cuarteo ? QStringLiteral("10110") : QStringLiteral("20101"));
        if (c.piezas)
            c.piezas->setText(QStringLiteral("4"));
        const QString productoAntes = c.producto->text();
        const quint64 rechazadasAntes = kit::Espera::EntradasRechazadas();

        OperadorX x;
        // What the program has done, as the script asks it.
        int pedidos = 0;       // requests the fake scale read
        int pedidosVistos = 0; // ... up to the part before
        std::optional<QByteArray> contestaCon; // the scale answers every request with it
        const auto confirmando = [&] { return c.balanza->ConfirmacionEnEspera(); };
        const auto quieta = [&] { return !kit::Espera::EnCurso() && !confirmando() && !cajas.abierta(); };
        const auto registradas = [&] { return Valores(cn, nuevas); };
        const auto rechazadas = [&] { return kit::Espera::EntradasRechazadas() - rechazadasAntes; };
        // The keys and clicks given are done by the server and handled by the program.
        const auto leido = [&] { return x.listo(); };
        const auto pedidoNuevo = [&] { return pedidos > pedidosVistos; };
        qsizetype dados = 0;  // weights given to the operator to type
        int quietasAntes = 0; // ticks in a row the program was quiet
        bool pregunto = false; // the tick after the keys asked the scale
        const auto verPedidos = [&] { pedidosVistos = pedidos; };
        QString kilosConLaCaja; // what KILOS held with the box up and the scan read
        QString kilosConLaCajaEsperado;
        // The tags the station took; what its status bar says.
        const auto tomadas = [&] { return Valores(cn, cuarteo ? piezasTomadas : piezasEmpacadas); };
        QLabel* const mensaje = c.ventana->findChild<QLabel*>(QStringLiteral("MENSAJE"));
        const auto aviso = [&] { return mensaje ? mensaje->text() : QStringLiteral("(no status bar)"); };
        // The box up and on screen with the keyboard, and the program told when
        // it came on screen: the operator reads it from now, and the operator's
        // pauses on it are counted from that moment on the X server's clock, as
        // the program counts its second (TiemposEnX.h).
        TiemposEnX tiempos;
        const auto momentoCaja = [&]() -> std::optional<quint32> {
            QWidget* caja = QApplication::activeModalWidget();
            return caja ? tiempos.EnPantalla(caja->winId()) : std::nullopt;
        };
        const auto cajaEnPantalla = [&] {
            QWidget* caja = QApplication::activeModalWidget();
            return cajas.abierta() && caja->windowHandle() && caja->windowHandle()->isExposed() && caja->isActiveWindow()
                && momentoCaja();
        };
        // What the box stays up through is read, twice in a row (what the events
        // read with it handed to the event loop ran), or the box is gone.
        int arribaAntes = 0;
        const auto cajaSigue = [&] {
            arribaAntes = leido() && cajas.abierta() ? arribaAntes + 1 : 0;
            return arribaAntes >= 2;
        };
        // The notice after a key refused with the box up, and once it was answered;
        // the field the box sent the operator back to, and whether it is selected whole.
        QString avisoConLaCaja, avisoTrasLaCaja, campoTrasLaCaja;
        bool campoSeleccionado = false;
        std::optional<QString> avisoConLaCajaEsperado, avisoTrasLaCajaEsperado, campoTrasLaCajaEsperado;
        TimbresEnX timbres;
        ASSERT_TRUE(timbres.hay()) << "the X server tells no bell";
        // The beeps rung, and the tags taken, while the box was up.
        std::optional<int> timbresConLaCaja, timbresConLaCajaEsperados;
        QStringList tomadasConLaCaja, tomadasConLaCajaEsperadas;
        std::optional<BloqueoAjeno> cerrojo;
        int quietasSinCaja = 0; // ticks in a row the program was quiet with no box up
        bool soltada = false;   // the key held down was let go

        // What each row expects.
        QStringList esperadas; // the weights recorded, in order
        QString kilosAlFinal;
        QString productoAlFinal = productoAntes;
        quint64 rechazadasEsperadas = 0;
        QStringList cajasEsperadas;
        std::optional<int> timbresEsperados; // the beeps the X server rang
        std::optional<QStringList> tomadasEsperadas;
        // ... set once the script is done, from the X server's times of the box
        // (its window) and of the keys typed onto it.
        std::function<void()> porTiempos;
        WId ventanaCaja = 0;
        QString tiemposDeLaCaja;

        const QString cabeza = cuarteo ? QStringLiteral("10") : QStringLiteral("20");
        const QString cola = cuarteo ? QStringLiteral("120") : QStringLiteral("108");
        std::vector<Guion::Paso> pasos;
        // A click on PESAR that asked nothing.
        const auto sinPedido = [&] { return leido() && quieta() && c.balanza->Pendientes() == 0 && !pedidoNuevo(); };
        // PESAR, then "Confirma Pesada" while its request waits; the head of the
        // next code typed while the confirmation waits: the wait refuses it.
        const auto confirmarYCabeza = [&](const QString& tecleado, int ms) {
            return std::vector<Guion::Paso>{
                {"PESAR", [] { return true; }, [&] { x.hacer(OperadorX::clic(c.pesar)); }},
                {"the request read", [&] { return leido() && pedidoNuevo(); },
                 [&] { x.hacer(OperadorX::clic(c.confirmar)); }, sinPedido},
                {"the confirmation waiting", [&] { return leido() && confirmando(); },
                 [&, tecleado, ms] { x.hacer(OperadorX::teclear(tecleado, ms)); }, [&] { return leido() && quieta(); }},
                {"the keys refused during the wait", [&] { return leido() && rechazadas() == 1; },
                 [&] { balanzaReal.simulada.enviar(kLectura); }, [&] { return leido() && !confirmando(); }},
            };
        };
        const auto alRegistrar = [&](int n) {
            return [&, n] { return quieta() && registradas().size() == n; };
        };
        const auto sinRegistrar = [&](int n) {
            return [&, n] { return leido() && quieta() && registradas().size() < n; };
        };
        // A weight typed again once a box was answered can no longer be recorded:
        // a box is up again, or the program is quiet with none recorded.
        const auto cajaOSinRegistrar = [&] { return leido() && (cajas.abierta() || (quieta() && registradas().isEmpty())); };
        switch (caso.fila) {
        case Fila::CodigoConPausa:
        case Fila::CodigoConFlecha:
        case Fila::CodigoConClic: {
            esperadas = {QStringLiteral("44.4")};
            rechazadasEsperadas = 1;
            pasos = confirmarYCabeza(cabeza, 100);
            // Once the piece is recorded, the operator stops (or moves the
            // caret, or clicks Producto) and types the rest of the code.
            QStringList resto = caso.fila == Fila::CodigoConPausa  ? OperadorX::pausa(caso.ms)
                              : caso.fila == Fila::CodigoConFlecha ? OperadorX::tecla("Left")
                                                                   : OperadorX::clic(c.producto);
            resto += OperadorX::teclear(cola + u'\n', 100);
            pasos.push_back({"the piece recorded", alRegistrar(1), [&, resto] { x.hacer(resto); }, sinRegistrar(1)});
            break;
        }
        case Fila::CodigoTrasConfirmar:
            esperadas = {QStringLiteral("44.4")};
            rechazadasEsperadas = 1;
            pasos = confirmarYCabeza(cabeza + cola + u'\n', caso.ms);
            break;
        case Fila::PesosSeguidos: {
            // Each weight after the first is typed while the one before records
            // and prints its label: its label waits for the keys to be read.
            for (const QString& p : kPesos)
                esperadas << Punto(p);
            const auto lote = [&, ms = caso.ms](int i) {
                x.hacer((i == 0 ? OperadorX::clic(c.kilos) : QStringList()) + OperadorX::teclear(kPesos[i] + u'\n', ms));
            };
            etiquetas.alImprimir = [&, lote] {
                if (dados >= kPesos.size())
                    return;
                lote(dados++);
                EXPECT_TRUE(conduccion::esperar(leido, 120000)) << "the next weight was not typed";
            };
            pasos = {{"the first weight", [] { return true; }, [&, lote] { lote(dados++); }},
                     {"every weight typed", [&] { return dados == kPesos.size(); }, [] {},
                      [&] {
                          // A weight typed and read, and the program quiet with fewer recorded.
                          quietasAntes = leido() && quieta() ? quietasAntes + 1 : 0;
                          return quietasAntes >= 2 && registradas().size() < dados;
                      }}};
            break;
        }
        case Fila::PiezasSeguidas: {
            QStringList teclas = OperadorX::clic(c.pieza);
            teclas += OperadorX::teclear(kPiezas.join(u'\n') + u'\n', caso.ms);
            pasos = {{"the operator scans", [] { return true; }, [&, teclas] { x.hacer(teclas); }}};
            break;
        }
        case Fila::BalanzaAutomaticaTecla:
        case Fila::BalanzaAutomaticaFinYTecla:
        case Fila::BalanzaAutomaticaCuentaEnKilos: {
            // The automatic reading on; its ticks are the test's (Timer1's own
            // would come a day later). The scale holds 52,1, then 52,9.
            c.balanza->Chkautomatica->setChecked(true);
            c.balanza->Timer1.setInterval(kDia);
            const auto tic = [&] { c.balanza->Timer1_Timer(); };
            contestaCon = kLecturaAntes;
            esperadas = {QStringLiteral("52.9")};
            kilosAlFinal = QStringLiteral("52,9"); // the next tick's reading
            QStringList extravio = caso.fila == Fila::BalanzaAutomaticaFinYTecla ? OperadorX::tecla("End") : QStringList();
            extravio += OperadorX::teclear(caso.fila == Fila::BalanzaAutomaticaCuentaEnKilos ? QStringLiteral("2")
                                                                                              : QStringLiteral("5"),
                                           caso.ms);
            if (caso.fila == Fila::BalanzaAutomaticaCuentaEnKilos) {
                // ... and then where it belongs.
                QLineEdit* donde = c.piezas ? c.piezas : c.producto;
                extravio += OperadorX::clic(donde) + OperadorX::tecla("ctrl+a");
                extravio += OperadorX::teclear(c.piezas ? QStringLiteral("2") : productoAntes, caso.ms);
            }
            pasos = {
                {"KILOS", [] { return true; }, [&, tic] {
                     x.hacer(OperadorX::clic(c.kilos));
                     tic();
                 }},
                {"the reading shown", [&] { return leido() && c.kilos->text() == QStringLiteral("52,1"); },
                 [&, extravio] {
                     contestaCon.reset(); // the scale answers again once the keys were read
                     x.hacer(extravio);
                 }},
                {"the keys read", leido, [&, tic] {
                     verPedidos();
                     tic();
                     pregunto = c.balanza->Pendientes() > 0;
                 }},
                {"the tick after the keys read by the scale", [&] { return pregunto && pedidoNuevo(); },
                 [&] {
                     contestaCon = kLecturaNueva;
                     balanzaReal.simulada.enviar(kLecturaNueva);
                 },
                 [&] { return !pregunto; }},
                {"the new reading in KILOS", [&] { return c.kilos->text() == QStringLiteral("52,9"); },
                 [&] { x.hacer(OperadorX::clic(c.confirmar)); }},
                {"the piece recorded", alRegistrar(1), tic, sinRegistrar(1)},
                {"the next tick's reading in KILOS", [&] { return c.kilos->text() == QStringLiteral("52,9"); }, [] {}},
            };
            break;
        }
        case Fila::BalanzaAutomaticaCodigoConTic: {
            // The automatic reading on, the scale slow to answer a tick: a code
            // scanned into KILOS by mistake, with its Enter, records nothing, not
            // even the answer the tick brings; that answer then shows in KILOS.
            c.balanza->Chkautomatica->setChecked(true);
            c.balanza->Timer1.setInterval(kDia);
            const auto tic = [&] { c.balanza->Timer1_Timer(); };
            contestaCon = kLecturaAntes;
            kilosAlFinal = QStringLiteral("52,9");
            cajasEsperadas = {ConversacionBalanza::kTecleadoConAutomatica};
            // The reading lands once the keyboard is in KILOS: selected whole,
            // so the code typed replaces it (typed after it, it would be keys
            // mixed with a reading: the other box).
            pasos = {
                {"KILOS", [] { return true; }, [&] { x.hacer(OperadorX::clic(c.kilos)); }},
                {"KILOS clicked", [&] { return leido() && c.kilos->hasFocus(); }, tic},
                {"the reading shown", [&] { return leido() && c.kilos->text() == QStringLiteral("52,1"); },
                 [&, tic] {
                     contestaCon.reset(); // the next tick waits for its answer
                     verPedidos();
                     tic();
                     pregunto = c.balanza->Pendientes() > 0;
                 }},
                {"the tick read by the scale", [&] { return pregunto && pedidoNuevo(); },
                 [&] { x.hacer(OperadorX::teclear(cabeza + cola + u'\n', caso.ms)); }, [&] { return !pregunto; }},
                {"the code and its Enter read", [&] { return leido() && (confirmando() || !cajas.vistas.isEmpty()); },
                 [&] {
                     contestaCon = kLecturaNueva;
                     balanzaReal.simulada.enviar(kLecturaNueva);
                 },
                 [&] { return leido() && quieta() && cajas.vistas.isEmpty(); }},
                {"the tick's reading in KILOS", [&] { return quieta() && c.kilos->text() == QStringLiteral("52,9"); }, [] {},
                 [&] { return !registradas().isEmpty(); }},
            };
            break;
        }
        case Fila::BalanzaAutomaticaClicConTic: {
            // The automatic reading on: a weight typed into KILOS, a tick asked,
            // "Confirma Pesada" pressed; the tick's answer comes while the button
            // is down. The click acts on what KILOS showed at the press (typed
            // keys: the automatic-reading box, nothing recorded); the answer
            // shows after it.
            c.balanza->Chkautomatica->setChecked(true);
            c.balanza->Timer1.setInterval(kDia);
            kilosAlFinal = QStringLiteral("52,9");
            cajasEsperadas = {ConversacionBalanza::kTecleadoConAutomatica};
            pasos = {
                {"KILOS", [] { return true; }, [&] { x.hacer(OperadorX::clic(c.kilos)); }},
                {"KILOS clicked", [&] { return leido() && c.kilos->hasFocus(); },
                 [&] { x.hacer(OperadorX::teclear(kPesos[1], caso.ms)); }},
                {"the weight typed", [&] { return leido() && c.kilos->text() == kPesos[1]; },
                 [&] {
                     verPedidos();
                     c.balanza->Timer1_Timer();
                     pregunto = c.balanza->Pendientes() > 0;
                 }},
                {"the tick read by the scale", [&] { return pregunto && pedidoNuevo(); }, [&] { x.pulsar(c.confirmar); },
                 [&] { return !pregunto; }},
                {"the button down", [&] { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); },
                 [&] { balanzaReal.simulada.enviar(kLecturaNueva); }},
                {"the answer read", [&] { return c.balanza->Pendientes() == 0; }, [&] { x.hacer({QStringLiteral("mouseup 1")}); }},
            };
            break;
        }
        case Fila::CajaTrasEnter:
        case Fila::CajaTrasClic:
        case Fila::CajaSinPiezas:
        case Fila::CajaActiva: {
            // The box stays up until the operator, having read it, answers it
            // with an Enter of its own (a pause after the scan: another entry).
            cajas.sinCerrarlas = true;
            rechazadasEsperadas = 1;
            timbresEsperados = 1;
            QStringList teclas = OperadorX::clic(c.kilos);
            if (caso.fila == Fila::CajaSinPiezas) {
                c.piezas->clear();
                teclas += OperadorX::teclear(kPesos[0] + u'\n', caso.ms);
                x.alMostrarCaja = OperadorX::teclear(kPesos[1] + u'\n', caso.ms);
                cajasEsperadas = {QStringLiteral("Debe informar la cantidad de piezas para la caja!")};
                kilosAlFinal = kilosConLaCajaEsperado = kPesos[0];
            } else {
                const QString fueraDeRango = QStringLiteral("400");
                teclas += caso.fila == Fila::CajaTrasClic ? OperadorX::teclear(fueraDeRango, caso.ms) + OperadorX::clic(c.confirmar)
                                                          : OperadorX::teclear(fueraDeRango + u'\n', caso.ms);
                (caso.fila == Fila::CajaActiva ? x.alActivarCaja : x.alMostrarCaja) = OperadorX::teclear(kPesos[1] + u'\n', caso.ms);
                cajasEsperadas = {QStringLiteral("El kilaje ingresado es mayor al maximo permitido!")};
                kilosConLaCajaEsperado = fueraDeRango;
                // Once the box is answered, the operator scans the code again:
                // it replaces the weight refused (never runs on from it).
                esperadas = {Punto(kPesos[1])};
            }
            pasos = {
                {"the operator types", [] { return true; }, [&, teclas] { x.hacer(teclas); }},
                // The keys were sent before the box showed: a mark after them.
                {"the box up", [&] { return cajas.abierta() && QApplication::activeModalWidget()->isActiveWindow(); },
                 [&] { x.hacer({}); }, [&] { return leido() && quieta(); }},
                {"the box on screen, and what was typed before it read",
                 [&] {
                     // Twice in a row: what the events read with the keys handed to the event loop ran.
                     quietasAntes = leido() && cajaEnPantalla() ? quietasAntes + 1 : 0;
                     return quietasAntes >= 2;
                 },
                 [&] {
                     kilosConLaCaja = c.kilos->text();
                     x.hacer(OperadorX::pausa(1500) + OperadorX::tecla("Return"));
                 },
                 [&] { return leido() && quieta(); }},
            };
            if (!esperadas.isEmpty())
                pasos.insert(pasos.end(), {
                    {"the box answered", [&] { return leido() && quieta() && c.kilos->hasFocus(); },
                     [&] { x.hacer(OperadorX::teclear(kPesos[1] + u'\n', caso.ms)); }, [&] { return leido() && cajas.abierta(); }},
                    {"the code scanned again recorded", alRegistrar(1), [] {},
                     cajaOSinRegistrar},
                });
            break;
        }
        case Fila::CajaEnter:
        case Fila::CajaImpaciente: {
            // A weight out of range and its Enter: the box stays until the
            // operator's lone Enter once it has been on screen a second. An Enter
            // sooner is refused alone (one beep, the notice), and does not put
            // the second off: the impatient operator's next Enter, 0.7 s after
            // the first was read, answers it. Which Enter came sooner is judged
            // on the X server's times of the box and of each Enter, as the
            // program judges it: on a loaded machine an Enter sent 0.7 s after
            // the box came on screen can reach the server past its second, and
            // then it rightly answers the box.
            cajas.sinCerrarlas = true;
            cajasEsperadas = {QStringLiteral("El kilaje ingresado es mayor al maximo permitido!")};
            kilosAlFinal = campoTrasLaCajaEsperado.emplace(QStringLiteral("400"));
            const bool impaciente = caso.fila == Fila::CajaImpaciente;
            const auto enter = [&](int ms) { x.hacer(OperadorX::pausa(ms) + OperadorX::tecla("Return")); };
            pasos = {
                {"the operator types", [] { return true; },
                 [&] { x.hacer(OperadorX::clic(c.kilos) + OperadorX::teclear(QStringLiteral("400\n"), 60)); }},
                {"the box on screen", cajaEnPantalla,
                 [&, enter, impaciente] {
                     ventanaCaja = QApplication::activeModalWidget()->winId();
                     enter(impaciente ? 500 : caso.ms);
                 },
                 [&] { return leido() && quieta(); }},
                {"the Enter read", [&] { return leido() && (!cajas.abierta() || cajaSigue()); },
                 [&, enter, impaciente] {
                     if (!cajas.abierta())
                         return;
                     avisoConLaCaja = aviso();
                     enter(impaciente ? 700 : 1500);
                 }},
                {"the box answered", [&] { return leido() && quieta() && c.kilos->hasFocus(); },
                 [&] {
                     campoTrasLaCaja = c.kilos->text();
                     campoSeleccionado = c.kilos->selectedText() == c.kilos->text();
                 },
                 cajaSigue},
            };
            // Every Enter before the box's second refused alone, with its beep
            // and the notice; the first past it answers the box.
            porTiempos = [&] {
                const std::optional<quint32> desde = tiempos.EnPantalla(ventanaCaja);
                ASSERT_TRUE(desde) << "the program was never told when the box came on screen";
                const QList<quint32> enters = tiempos.Pulsaciones(ventanaCaja);
                QStringList despues;
                qsizetype pronto = 0;
                for (quint32 t : enters) {
                    despues << QString::number(TiemposEnX::Entre(*desde, t));
                    pronto += TiemposEnX::Entre(*desde, t) < kit::EntradaRechazada::kPausaMs;
                }
                tiemposDeLaCaja = QStringLiteral("the Enters came %1 ms after the box came on screen, on the X server's clock")
                                      .arg(despues.join(QStringLiteral(" ms, ")));
                RecordProperty("EntersTrasLaCajaMs", despues.join(u' ').toStdString());
                EXPECT_EQ(enters.size(), pronto + 1) << tiemposDeLaCaja.toStdString() << ": the first past its second answers it";
                rechazadasEsperadas = quint64(pronto);
                timbresEsperados = int(pronto);
                if (pronto > 0)
                    avisoConLaCajaEsperado = kit::EntradaRechazada::kAvisoCaja;
            };
            break;
        }
        case Fila::PilaDePiezas: {
            // Piece tags scanned one after another into the piece field; the
            // second is refused with its box. The next tag, scanned `ms` after
            // that box came on screen, never answers it: it is refused whole (one
            // beep, the notice) and the box stays. The operator reads it, answers
            // it with an Enter, and scans the refused tag again: the field holds
            // the refused one selected whole, so the scan replaces it.
            cajas.sinCerrarlas = true;
            const QStringList buenas = cuarteo ? QStringList{QStringLiteral("D203"), QStringLiteral("I203"), QStringLiteral("D204")}
                                               : QStringList{QStringLiteral("C10"), QStringLiteral("C11"), QStringLiteral("C12")};
            const QString mala = cuarteo ? QStringLiteral("D99999") : QStringLiteral("C9");
            if (cuarteo) {
                cajasEsperadas = {QStringLiteral("Pieza inexistente!")};
                tomadasEsperadas = QStringList{QStringLiteral("45"), QStringLiteral("46"), QStringLiteral("47")};
            } else {
                // Another order holds C9.
                cn.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '7', TC = 'EMP' WHERE ID = 9"));
                cajasEsperadas = {QStringLiteral("ESTA PIEZA FUE PROCESADA 7 (EMPAQUE)")};
                tomadasEsperadas = QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};
            }
            rechazadasEsperadas = 1;
            timbresEsperados = 1;
            avisoConLaCajaEsperado = kit::EntradaRechazada::kAvisoCaja;
            avisoTrasLaCajaEsperado = kit::EntradaRechazada::kAvisoTrasCaja;
            campoTrasLaCajaEsperado = mala;
            const auto escanea = [&](const QString& tag) { x.hacer(OperadorX::teclear(tag + u'\n', 10)); };
            const auto conTomadas = [&](qsizetype n) { return [&, n] { return leido() && quieta() && tomadas().size() == n; }; };
            // A tag to be taken: no box may show.
            const auto sinTomar = [&](qsizetype n) {
                return [&, n] { return cajas.abierta() || (leido() && quieta() && tomadas().size() < n); };
            };
            pasos = {
                {"the first tag", [] { return true; },
                 [&, buenas] { x.hacer(OperadorX::clic(c.pieza) + OperadorX::teclear(buenas[0] + u'\n', 10)); }},
                {"the first tag taken", conTomadas(1), [&, escanea, mala] { escanea(mala); }, sinTomar(1)},
                {"the box of the refused tag on screen", cajaEnPantalla,
                 [&, buenas] {
                     x.hacer(OperadorX::pausa(caso.ms) + OperadorX::teclear(buenas[1] + u'\n', 10));
                 },
                 [&] { return leido() && quieta(); }},
                {"the next tag read, the box still up", cajaSigue,
                 [&] {
                     avisoConLaCaja = aviso();
                     kilosConLaCaja = c.pieza->text();
                     x.hacer(OperadorX::pausa(1200) + OperadorX::tecla("Return"));
                 },
                 [&] { return leido() && !cajas.abierta(); }},
                {"the box answered", [&] { return leido() && quieta() && c.pieza->hasFocus(); },
                 [&, escanea, buenas] {
                     avisoTrasLaCaja = aviso();
                     campoTrasLaCaja = c.pieza->text();
                     campoSeleccionado = c.pieza->selectedText() == c.pieza->text();
                     escanea(buenas[1]);
                 },
                 cajaSigue},
                {"the tag scanned again taken", conTomadas(2), [&, escanea, buenas] { escanea(buenas[2]); }, sinTomar(2)},
                {"the last tag taken", conTomadas(3), [] {}, sinTomar(3)},
            };
            kilosConLaCajaEsperado = mala;
            break;
        }
        case Fila::PilaEnEspera: {
            // Another program holds the write lock: the first tag's piece waits
            // for it while the operator scans a good tag, a refused one, a lone
            // Enter and two more good tags, `ms` apart. The lone Enter is the
            // wait's, refused with a beep as it is pressed. Once the lock is let
            // go the tags come off the hold in order: the good one is taken, the
            // refused one brings its box, and the two behind it, held when the
            // box shows, are refused then, each with its own beep, all rung apart
            // before the operator answers the box. Each then scans again and is
            // taken once.
            cajas.sinCerrarlas = true;
            const QStringList buenas = cuarteo ? QStringList{QStringLiteral("D203"), QStringLiteral("I203"), QStringLiteral("D204"),
                                                             QStringLiteral("I204")}
                                               : QStringList{QStringLiteral("C10"), QStringLiteral("C11"), QStringLiteral("C12"),
                                                             QStringLiteral("C13")};
            const QString mala = cuarteo ? QStringLiteral("D99999") : QStringLiteral("C9");
            QStringList ids;
            if (cuarteo) {
                cajasEsperadas = {QStringLiteral("Pieza inexistente!")};
                ids = {QStringLiteral("45"), QStringLiteral("46"), QStringLiteral("47"), QStringLiteral("48")};
            } else {
                cn.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '7', TC = 'EMP' WHERE ID = 9"));
                cajasEsperadas = {QStringLiteral("ESTA PIEZA FUE PROCESADA 7 (EMPAQUE)")};
                ids = {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")};
            }
            tomadasEsperadas = ids;
            tomadasConLaCajaEsperadas = ids.mid(0, 2);
            rechazadasEsperadas = 2;
            timbresEsperados = timbresConLaCajaEsperados.emplace(3);
            avisoConLaCajaEsperado = kit::EntradaRechazada::kAvisoCaja;
            avisoTrasLaCajaEsperado = kit::EntradaRechazada::kAvisoTrasCaja;
            kilosConLaCajaEsperado = campoTrasLaCajaEsperado.emplace(mala);
            cerrojo.emplace(demo.file(), BloqueoAjeno::Hasta::Soltar);
            const auto escanea = [&](const QString& tag) { x.hacer(OperadorX::teclear(tag + u'\n', 10)); };
            const auto conTomadas = [&](qsizetype n) { return [&, n] { return leido() && quieta() && tomadas().size() == n; }; };
            const auto sinTomar = [&](qsizetype n) {
                return [&, n] { return cajas.abierta() || (leido() && quieta() && tomadas().size() < n); };
            };
            QStringList pila;
            for (const QString& tecleado : {buenas[1] + u'\n', mala + u'\n', QStringLiteral("\n"), buenas[2] + u'\n', buenas[3] + u'\n'})
                pila += OperadorX::pausa(caso.ms) + OperadorX::teclear(tecleado, 10);
            const auto esperando = [&] { return cerrojo->EnEspera() && kit::Espera::EnCurso(); };
            pasos = {
                {"the first tag", [] { return true; },
                 [&, buenas] { x.hacer(OperadorX::clic(c.pieza) + OperadorX::teclear(buenas[0] + u'\n', 10)); }},
                {"its piece waiting for the lock", [&] { return leido() && esperando(); }, [&, pila] { x.hacer(pila); },
                 [&] { return leido() && quieta(); }},
                {"the pile read during the wait", [&] { return leido() && esperando(); }, [&] { cerrojo->Soltar(); },
                 [&] { return leido() && !esperando(); }},
                {"the box of the refused tag on screen, the tags held behind it refused and their beeps rung",
                 [&] { return cajaEnPantalla() && rechazadas() == 2 && kit::Espera::TimbresPorSonar() == 0; },
                 [&] {
                     timbresConLaCaja = timbres.Contar();
                     tomadasConLaCaja = tomadas();
                     avisoConLaCaja = aviso();
                     kilosConLaCaja = c.pieza->text();
                     x.hacer(OperadorX::pausa(1200) + OperadorX::tecla("Return"));
                 },
                 [&] {
                     // Quiet twice in a row (the held keys the end of the wait handed
                     // to the event loop were given), or the box up without them refused.
                     quietasSinCaja = leido() && quieta() ? quietasSinCaja + 1 : 0;
                     return quietasSinCaja >= 2 || (cajaSigue() && rechazadas() < 2);
                 }},
                {"the box answered", [&] { return leido() && quieta() && c.pieza->hasFocus(); },
                 [&, escanea, buenas] {
                     avisoTrasLaCaja = aviso();
                     campoTrasLaCaja = c.pieza->text();
                     campoSeleccionado = c.pieza->selectedText() == c.pieza->text();
                     escanea(buenas[2]);
                 },
                 cajaSigue},
                {"the first tag scanned again taken", conTomadas(3), [&, escanea, buenas] { escanea(buenas[3]); }, sinTomar(3)},
                {"the second tag scanned again taken", conTomadas(4), [] {}, sinTomar(4)},
            };
            break;
        }
        case Fila::CajaEspacioYPeso:
        case Fila::CajaEnterYPesoJuntos:
        case Fila::CajaEspacioEncimado:
        case Fila::CajaLeidaSinElla: {
            // A weight out of range and its Enter. Once the box has been on
            // screen a while, a Space (or an Enter) answers it with a weight typed
            // on right behind that key, as a scanner that sends a leading space
            // or a fast typist does: the box goes, and the weight behind the key
            // never lands in part (its head went to the box as it closed): it is
            // refused whole, with one beep and the notice. The operator types it
            // again: recorded once, as typed. (CajaLeidaSinElla: the weight and
            // its Enter typed onto the box while the program reads nothing, the
            // box closed before the program reads them, so they reach a window it
            // no longer has and nothing takes them, as a loaded machine reads a
            // burst behind the answer: the weight's own Enter, though nothing
            // took it either, still ends it, and the weight typed again is an
            // entry of its own.)
            cajas.sinCerrarlas = true;
            const QString fueraDeRango = cuarteo ? QStringLiteral("350") : QStringLiteral("400");
            rechazadasEsperadas = 1;
            timbresEsperados = 1;
            cajasEsperadas = {QStringLiteral("El kilaje ingresado es mayor al maximo permitido!")};
            kilosConLaCajaEsperado = fueraDeRango;
            avisoTrasLaCajaEsperado = kit::EntradaRechazada::kAvisoTrasCaja;
            campoTrasLaCajaEsperado = fueraDeRango;
            esperadas = {QStringLiteral("125")};
            const bool juntas = caso.fila == Fila::CajaEnterYPesoJuntos;
            const bool sinElla = caso.fila == Fila::CajaLeidaSinElla;
            // The Space answers the box as it is let go: with the weight's first
            // key pressed before that, the key reaches the box.
            const QStringList rafaga =
                caso.fila == Fila::CajaEspacioEncimado
                    ? QStringList{QStringLiteral("keydown space"), QStringLiteral("keydown 1"), QStringLiteral("keyup space"),
                                  QStringLiteral("keyup 1"), QStringLiteral("key --delay %1 2 5 Return").arg(caso.ms)}
                : sinElla ? QStringList{QStringLiteral("key --delay %1 1 2 5 Return").arg(caso.ms)}
                          : QStringList{QStringLiteral("key --delay %1 %2 1 2 5 Return").arg(caso.ms).arg(juntas ? "Return" : "space")};
            pasos = {
                {"the operator types", [] { return true; },
                 [&, fueraDeRango] { x.hacer(OperadorX::clic(c.kilos) + OperadorX::teclear(fueraDeRango + u'\n', 60)); }},
                // A second and a half after the box was on screen the operator
                // answers it: the burst at `ms` a key, or (with the program
                // reading nothing meanwhile) all its keys at once.
                {"the box on screen", cajaEnPantalla,
                 [&, juntas, sinElla, rafaga] {
                     kilosConLaCaja = c.kilos->text();
                     if (sinElla) {
                         // Closed as the operator's answer closes it, before
                         // its loop reads the keys typed onto it.
                         x.juntas(rafaga);
                         QApplication::activeModalWidget()->close();
                         x.hacer({});
                         return;
                     }
                     x.hacer(OperadorX::pausa(1500) + (juntas ? QStringList() : rafaga));
                 },
                 [&] { return leido() && quieta(); }},
                {"a second and a half later", [&, juntas] { return !juntas || leido(); },
                 [&, juntas, rafaga] {
                     if (!juntas)
                         return;
                     x.juntas(rafaga);
                     x.hacer({});
                 }},
                {"the burst read", [&] { return leido() && quieta() && c.kilos->hasFocus(); },
                 [&] {
                     avisoTrasLaCaja = aviso();
                     campoTrasLaCaja = c.kilos->text();
                     campoSeleccionado = c.kilos->selectedText() == c.kilos->text();
                     x.hacer(OperadorX::teclear(QStringLiteral("125\n"), caso.ms));
                 },
                 cajaSigue},
                {"the weight typed again recorded", alRegistrar(1), [] {},
                 cajaOSinRegistrar},
            };
            break;
        }
        case Fila::CajaTeclaYClic:
        case Fila::PilaTeclaYClic: {
            // The operator slips a key onto the box ("1", refused with its
            // beep) and answers the box with a click on its button; a weight
            // typed, or a tag scanned, right after the click: typed within a
            // second of the slip, it is the slip's entry going on under the
            // box, refused whole (it never lands in part), and that entry rings
            // again as it ends, for the keys refused after the box went. The
            // operator types or scans it again: taken once. Typed later (on
            // the X server's times, as the program judges it), it is an entry
            // of its own, taken at once.
            cajas.sinCerrarlas = true;
            rechazadasEsperadas = 1;
            avisoConLaCajaEsperado = kit::EntradaRechazada::kAvisoCaja;
            const bool pila = caso.fila == Fila::PilaTeclaYClic;
            const QString fueraDeRango = cuarteo ? QStringLiteral("350") : QStringLiteral("400");
            const QStringList buenas = cuarteo ? QStringList{QStringLiteral("D203"), QStringLiteral("I203")}
                                               : QStringList{QStringLiteral("C10"), QStringLiteral("C11")};
            const QString mala = cuarteo ? QStringLiteral("D99999") : QStringLiteral("C9");
            QLineEdit* const campo = pila ? c.pieza : c.kilos;
            const QString rechazado = pila ? mala : fueraDeRango;
            const QString tecleado = pila ? buenas[1] : QStringLiteral("125");
            if (pila) {
                if (cuarteo) {
                    cajasEsperadas = {QStringLiteral("Pieza inexistente!")};
                    tomadasEsperadas = QStringList{QStringLiteral("45"), QStringLiteral("46")};
                } else {
                    // Another order holds C9.
                    cn.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '7', TC = 'EMP' WHERE ID = 9"));
                    cajasEsperadas = {QStringLiteral("ESTA PIEZA FUE PROCESADA 7 (EMPAQUE)")};
                    tomadasEsperadas = QStringList{QStringLiteral("10"), QStringLiteral("11")};
                }
            } else {
                cajasEsperadas = {QStringLiteral("El kilaje ingresado es mayor al maximo permitido!")};
            }
            kilosConLaCajaEsperado = rechazado;
            const auto tomadasYa = [&](qsizetype n) { return [&, n] { return leido() && quieta() && tomadas().size() == n; }; };
            // The click and what follows it: at once, or (a tag) `ms` after it.
            const auto clicYEntrada = [&, pila, tecleado] {
                auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QStringList comandos = OperadorX::clic(caja->defaultButton() ? caja->defaultButton() : caja->buttons().front());
                if (pila)
                    comandos += OperadorX::pausa(caso.ms);
                x.hacer(comandos + OperadorX::teclear(tecleado + u'\n', pila ? 10 : caso.ms));
            };
            if (pila)
                pasos = {{"the first tag", [] { return true; },
                          [&, buenas] { x.hacer(OperadorX::clic(c.pieza) + OperadorX::teclear(buenas[0] + u'\n', 10)); }},
                         {"the first tag taken", tomadasYa(1), [&, mala] { x.hacer(OperadorX::teclear(mala + u'\n', 10)); },
                          [&] { return cajas.abierta() || (leido() && quieta() && tomadas().isEmpty()); }}};
            else
                pasos = {{"the operator types", [] { return true; },
                          [&, fueraDeRango] { x.hacer(OperadorX::clic(c.kilos) + OperadorX::teclear(fueraDeRango + u'\n', 60)); }}};
            pasos.insert(pasos.end(), {
                {"the box on screen", cajaEnPantalla,
                 [&, campo] {
                     ventanaCaja = QApplication::activeModalWidget()->winId();
                     kilosConLaCaja = campo->text();
                     x.hacer(OperadorX::teclear(QStringLiteral("1"), 60));
                 },
                 [&] { return leido() && quieta(); }},
                {"the slip refused, the box still up", [&] { return leido() && rechazadas() == 1 && cajas.abierta(); },
                 [&, clicYEntrada] {
                     avisoConLaCaja = aviso();
                     clicYEntrada();
                 },
                 [&] { return leido() && !cajas.abierta(); }},
                {"the box answered and what followed the click read",
                 [&, campo] { return leido() && quieta() && !cajas.abierta() && campo->hasFocus(); },
                 [&, campo, pila, tecleado] {
                     avisoTrasLaCaja = aviso();
                     campoTrasLaCaja = campo->text();
                     campoSeleccionado = campo->selectedText() == campo->text();
                     // Typed again when it was refused (the field still holds what the box refused).
                     if (pila ? tomadas().size() < 2 : registradas().isEmpty())
                         x.hacer(OperadorX::teclear(tecleado + u'\n', pila ? 10 : caso.ms));
                 },
                 cajaSigue},
            });
            if (pila)
                pasos.push_back({"the tag taken", tomadasYa(2), [] {}, [&] { return cajas.abierta(); }});
            else
                pasos.push_back({"the weight recorded", alRegistrar(1), [] {},
                                 [&] { return leido() && (cajas.abierta() || (quieta() && registradas().size() > 1)); }});
            if (!pila)
                esperadas = {QStringLiteral("125")};
            // Within the slip's second on the X server's clock: the entry went on
            // under the box and rang again at its end; later: its own, taken.
            porTiempos = [&, rechazado] {
                const QList<quint32> enCaja = tiempos.Pulsaciones(ventanaCaja);
                ASSERT_FALSE(enCaja.isEmpty()) << "no key was pressed onto the box";
                const quint32 desliz = enCaja.last();
                std::optional<quint32> siguiente;
                for (quint32 t : tiempos.Pulsaciones(c.ventana->winId()))
                    if (!siguiente && TiemposEnX::Entre(desliz, t) > 0)
                        siguiente = t;
                ASSERT_TRUE(siguiente) << "no key was pressed onto the station after the box";
                const qint64 tras = TiemposEnX::Entre(desliz, *siguiente);
                tiemposDeLaCaja = QStringLiteral("the key after the click came %1 ms after the slip, on the X server's clock").arg(tras);
                RecordProperty("TeclaTrasElDeslizMs", std::to_string(tras));
                const bool conElDesliz = tras < kit::EntradaRechazada::kPausaMs;
                timbresEsperados = conElDesliz ? 2 : 1;
                if (conElDesliz) {
                    avisoTrasLaCajaEsperado = kit::EntradaRechazada::kAvisoTrasCaja;
                    campoTrasLaCajaEsperado = rechazado;
                }
            };
            break;
        }
        case Fila::BalanzaPesarPorTeclaYEnter:
        case Fila::BalanzaPesarPorTeclaEnterEsc: {
            // KILOS shows the reading PESAR (Alt+P) brought; the scale now holds
            // another weight. PESAR by its Alt key again and Enter `ms` after it:
            // the request goes out as the key is pressed, and the Enter waits for
            // its answer and records that, never the reading shown before. With
            // Esc right after the Enter, the wait is cut short with nothing
            // recorded, and the answer shows in KILOS.
            const bool esc = caso.fila == Fila::BalanzaPesarPorTeclaEnterEsc;
            contestaCon = kLectura;
            timbresEsperados = 0;
            if (esc)
                kilosAlFinal = QStringLiteral("52,1");
            else
                esperadas = {QStringLiteral("52.1")};
            const QString teclas = QStringLiteral("key --delay %1 alt+p Return%2").arg(caso.ms).arg(esc ? " Escape" : "");
            pasos = {
                {"KILOS and PESAR", [] { return true; },
                 [&] { x.hacer(OperadorX::clic(c.kilos) + OperadorX::tecla("alt+p")); }},
                {"the reading shown", [&] { return leido() && c.kilos->text() == QStringLiteral("44,4"); },
                 [&, teclas] {
                     contestaCon.reset(); // the scale answers once the test has seen the Enter wait
                     verPedidos();
                     x.hacer({teclas});
                 }},
                {"the request read, and the Enter waiting for its answer (or cut short)",
                 [&, esc] { return leido() && pedidoNuevo() && registradas().isEmpty() && (esc ? quieta() : confirmando()); },
                 [&] { balanzaReal.simulada.enviar(kLecturaAntes); },
                 [&] { return leido() && quieta() && !registradas().isEmpty(); }},
            };
            if (esc)
                pasos.push_back({"the answer in KILOS", [&] { return leido() && quieta() && c.kilos->text() == QStringLiteral("52,1"); },
                                 [] {}, [&] { return !registradas().isEmpty(); }});
            else
                pasos.push_back({"the piece recorded", alRegistrar(1), [] {}, sinRegistrar(1)});
            break;
        }
        case Fila::BalanzaPesarKilosVacio:
        case Fila::BalanzaPesarAltSostenido: {
            // KILOS empty, with the keyboard; PESAR by its Alt key, and Enter
            // right behind it: the Enter waits for that request's answer and
            // records it, on the packing station too, where Enter in an empty
            // KILOS with nothing asked moves on to the product.
            esperadas = {QStringLiteral("52.1")};
            timbresEsperados = 0;
            const QStringList teclas = caso.fila == Fila::BalanzaPesarAltSostenido
                                         ? QStringList{QStringLiteral("keydown alt"),
                                                       QStringLiteral("key --delay %1 p Return").arg(caso.ms),
                                                       QStringLiteral("keyup alt")}
                                         : QStringList{QStringLiteral("key --delay %1 alt+p Return").arg(caso.ms)};
            pasos = {
                {"KILOS", [] { return true; }, [&] { x.hacer(OperadorX::clic(c.kilos)); }},
                {"KILOS empty with the keyboard", [&] { return leido() && c.kilos->hasFocus() && c.kilos->text().isEmpty(); },
                 [&, teclas] {
                     verPedidos();
                     x.hacer(teclas);
                 }},
                {"the request read, and the Enter waiting for its answer", [&] { return leido() && pedidoNuevo() && confirmando(); },
                 [&] { balanzaReal.simulada.enviar(kLecturaAntes); }, [&] { return leido() && quieta(); }},
                {"the weight recorded", alRegistrar(1), [] {}, sinRegistrar(1)},
            };
            break;
        }
        case Fila::EnterSostenido:
        case Fila::BalanzaAutomaticaEnterSostenido: {
            // Enter held down in KILOS: it records as it is pressed, once. Its
            // repeats, coming once the piece is recorded, confirm nothing: not
            // KILOS emptied by the recording (no box for a weight under the
            // minimum), nor the next reading the automatic reading shows there
            // (no second piece), and the keyboard stays in KILOS for the next
            // weight typed (never moved on to Producto).
            timbresEsperados = 0;
            // From the event loop, not inside the script's tick: a box a repeat
            // brought is then answered as every box of the test is. Then the
            // key is let go.
            const auto repetir = [&, ms = caso.ms] {
                QTimer::singleShot(0, c.ventana, [&, ms] {
                    const QList<quint32> pulsadas = tiempos.Pulsaciones(c.ventana->winId());
                    if (!pulsadas.isEmpty())
                        Repeticiones(c.ventana, Qt::Key_Return, QStringLiteral("\r"), pulsadas.last(), ms, 8);
                    x.hacer({QStringLiteral("keyup Return")});
                    soltada = true;
                });
            };
            if (caso.fila == Fila::BalanzaAutomaticaEnterSostenido) {
                c.balanza->Chkautomatica->setChecked(true);
                c.balanza->Timer1.setInterval(kDia);
                const auto tic = [&] { c.balanza->Timer1_Timer(); };
                contestaCon = kLecturaAntes;
                esperadas = {QStringLiteral("52.1")};
                kilosAlFinal = QStringLiteral("52,9");
                pasos = {
                    {"KILOS", [] { return true; }, [&, tic] {
                         x.hacer(OperadorX::clic(c.kilos));
                         tic();
                     }},
                    {"the reading shown", [&] { return leido() && c.kilos->text() == QStringLiteral("52,1"); },
                     [&] { x.hacer({QStringLiteral("keydown Return")}); }},
                    {"the piece recorded, Enter still down", alRegistrar(1),
                     [&, tic] {
                         contestaCon = kLecturaNueva;
                         tic();
                     },
                     sinRegistrar(1)},
                    {"the next reading in KILOS", [&] { return leido() && quieta() && c.kilos->text() == QStringLiteral("52,9"); },
                     repetir},
                    {"the Enter let go", [&] { return soltada; }, [] {}},
                };
            } else {
                esperadas = {Punto(kPesos[0]), Punto(kPesos[1])};
                pasos = {
                    {"the operator types", [] { return true; },
                     [&] {
                         x.hacer(OperadorX::clic(c.kilos) + OperadorX::teclear(kPesos[0], 60)
                                 + QStringList{QStringLiteral("keydown Return")});
                     }},
                    {"the weight recorded, Enter still down", [&] { return leido() && alRegistrar(1)(); }, repetir,
                     sinRegistrar(1)},
                    {"the Enter let go", [&] { return soltada && leido() && quieta(); },
                     [&] { x.hacer(OperadorX::teclear(kPesos[1] + u'\n', 60)); }},
                    {"the next weight recorded", alRegistrar(2), [] {},
                     [&] { return leido() && (cajas.abierta() || (quieta() && registradas().size() != 2)); }},
                };
            }
            break;
        }
        case Fila::BalanzaLecturaSobreSeleccion:
            // PESAR; KILOS selected whole while the answer is on its way; a weight
            // typed once the reading is shown.
            esperadas = {QStringLiteral("55")};
            c.kilos->setText(QStringLiteral("44,4")); // the reading before
            pasos = {
                {"PESAR", [] { return true; }, [&] { x.hacer(OperadorX::clic(c.pesar)); }},
                {"the request read", [&] { return leido() && pedidoNuevo(); },
                 [&] { x.hacer(OperadorX::clic(c.kilos) + OperadorX::tecla("ctrl+a")); }, sinPedido},
                {"KILOS selected", [&] { return leido() && c.kilos->selectedText() == c.kilos->text(); },
                 [&] { balanzaReal.simulada.enviar(kLecturaAntes); }},
                {"the reading shown", [&] { return c.kilos->text() == QStringLiteral("52,1"); },
                 [&] { x.hacer(OperadorX::teclear(QStringLiteral("55\n"), caso.ms)); }},
                {"the piece recorded", alRegistrar(1), [] {}, sinRegistrar(1)},
            };
            break;
        case Fila::BalanzaTecleadoPesarConfirmar:
            // A weight typed; PESAR; "Confirma Pesada" before the answer: the answer is recorded.
            esperadas = {QStringLiteral("52.1")};
            pasos = {
                {"the weight typed", [] { return true; },
                 [&] { x.hacer(OperadorX::clic(c.kilos) + OperadorX::teclear(QStringLiteral("55"), caso.ms) + OperadorX::clic(c.pesar)); }},
                {"the request read", [&] { return leido() && pedidoNuevo(); }, [&] { x.hacer(OperadorX::clic(c.confirmar)); },
                 sinPedido},
                {"the confirmation waiting", [&] { return leido() && confirmando(); },
                 [&] { balanzaReal.simulada.enviar(kLecturaAntes); }, [&] { return leido() && quieta(); }},
                {"the piece recorded", alRegistrar(1), [] {}, sinRegistrar(1)},
            };
            break;
        }
        // The last part: everything the operator did was done and read, and the
        // program waits for nothing.
        int quietas = 0;
        pasos.push_back({"the operator done and the program quiet",
                         [&] {
                             // Twice in a row: what the end of a wait handed to the event loop ran.
                             quietas = leido() && quieta() ? quietas + 1 : 0;
                             return quietas >= 2;
                         },
                         [] {}});
        Guion guion(std::move(pasos), [&] {
            cajas.atender();
            const QByteArray leidos = balanzaReal.simulada.recibir();
            pedidos += int(leidos.count('\x05'));
            if (contestaCon && !leidos.isEmpty())
                balanzaReal.simulada.enviar(*contestaCon);
        });
        // A box left to the operator would hold the test inside it.
        guion.alFallar = [&] { cajas.sinCerrarlas = false; };
        const auto estado = [&] {
            return QStringLiteral("KILOS '%1', Producto '%2', pieza '%3'%4; recorded [%5]; entries refused %6; boxes [%7]; "
                                  "confirmation waiting %8, a wait running %9, a box up %12; clicks handed: %10; xdotool: %11")
                .arg(c.kilos->text(), c.producto->text(), c.pieza->text(),
                     c.piezas ? QStringLiteral(", Piezas '%1'").arg(c.piezas->text()) : QString(),
                     registradas().join(u' '))
                .arg(rechazadas())
                .arg(cajas.vistas.join(u'|'))
                .arg(confirmando())
                .arg(kit::Espera::EnCurso())
                .arg(x.clics.join(u' '))
                .arg(x.falla())
                .arg(cajas.abierta())
                .toStdString()
                 + (tiemposDeLaCaja.isEmpty() ? std::string() : "; " + tiemposDeLaCaja.toStdString());
        };
        // A guard against a program that hangs, never reached otherwise.
        ASSERT_TRUE(conduccion::esperar([&] { return guion.terminado(); }, 240000)) << guion.donde() << "; " << estado();
        ASSERT_TRUE(guion.hecho()) << guion.donde() << "; " << estado();
        if (porTiempos) {
            ASSERT_NO_FATAL_FAILURE(porTiempos());
        }

        // What was recorded and printed, and what the fields hold.
        const QStringList hechas = registradas();
        if (caso.fila == Fila::PiezasSeguidas) {
            const QStringList tomadas = Valores(cn, piezasTomadas);
            EXPECT_TRUE(EsParteEnOrden(tomadas, kPiezasEscaneadas)) << tomadas.join(u' ').toStdString();
            EXPECT_FALSE(tomadas.isEmpty() || tomadas.front() != kPiezasEscaneadas.front()) << "the first key was not taken";
            EXPECT_TRUE(c.pieza->text().isEmpty() || kPiezas.contains(c.pieza->text())) << estado();
            // Each key after the first is taken, or refused whole once the
            // station moved the keyboard off the piece field.
            EXPECT_EQ(qsizetype(rechazadas()), kPiezas.size() - tomadas.size()) << estado();
            EXPECT_EQ(hechas.join(u' ').toStdString(), "") << estado();
        } else {
            EXPECT_EQ(hechas.join(u' ').toStdString(), esperadas.join(u' ').toStdString()) << estado();
            EXPECT_EQ(rechazadas(), rechazadasEsperadas) << estado();
            EXPECT_EQ(c.kilos->text().toStdString(), kilosAlFinal.toStdString()) << estado();
        }
        if (cajas.sinCerrarlas && caso.fila != Fila::CajaEnter && caso.fila != Fila::CajaImpaciente) {
            // Nothing of the scan in the field while the box was up.
            EXPECT_EQ(kilosConLaCaja.toStdString(), kilosConLaCajaEsperado.toStdString()) << estado();
        }
        if (tomadasEsperadas) {
            EXPECT_EQ(tomadas().join(u' ').toStdString(), tomadasEsperadas->join(u' ').toStdString()) << estado();
        }
        if (timbresEsperados) {
            // (Their spacing is the kit's Timbre's, tested on its own: the X
            // server's times of the bells depend on when it is scheduled.)
            EXPECT_EQ(timbres.Contar(), *timbresEsperados) << "beeps rung; " << estado();
        }
        if (timbresConLaCajaEsperados) {
            EXPECT_EQ(timbresConLaCaja, timbresConLaCajaEsperados) << "beeps rung before the box was answered";
            EXPECT_EQ(tomadasConLaCaja.join(u' ').toStdString(), tomadasConLaCajaEsperadas.join(u' ').toStdString())
                << "the tags taken when the box showed";
        }
        if (avisoConLaCajaEsperado) {
            EXPECT_EQ(avisoConLaCaja.toStdString(), avisoConLaCajaEsperado->toStdString()) << "the notice while the box refused a key";
        }
        if (avisoTrasLaCajaEsperado) {
            EXPECT_EQ(avisoTrasLaCaja.toStdString(), avisoTrasLaCajaEsperado->toStdString()) << "the notice once the box was answered";
        }
        if (campoTrasLaCajaEsperado) {
            EXPECT_EQ(campoTrasLaCaja.toStdString(), campoTrasLaCajaEsperado->toStdString()) << "the field the box sent the operator to";
            EXPECT_TRUE(campoSeleccionado) << "the refused text is not selected whole: the next scan runs on from it";
        }
        EXPECT_EQ(etiquetas.pesos.join(u' ').toStdString(), hechas.join(u' ').toStdString())
            << "the labels print other weights than the rows hold";
        EXPECT_EQ(c.producto->text().toStdString(), productoAlFinal.toStdString()) << estado();
        EXPECT_EQ(cajas.vistas.join(u'|').toStdString(), cajasEsperadas.join(u'|').toStdString()) << "the boxes that showed";
        EXPECT_EQ(EnX::ajenasVisibles().join(u' ').toStdString(), "") << "a window the program did not open shows";
    });
}

INSTANTIATE_TEST_SUITE_P(Tabla, EntradasEnX, ::testing::ValuesIn(Casos()), Nombre);

} // namespace
