#include "Espera.h"
#include "AvisoEnVentana.h"
#include "EntradaRechazada.h"
#include "MomentoEnPantalla.h"
#include "PulsacionesPrevias.h"
#include "TecladoDevuelto.h"
#include "platform/ui/Dialogs.h"
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QWindow>
#include <algorithm>

namespace kit {

// One wait: the windows it holds, how it is cut short and what its notice
// replaced.
struct Espera::Estado {
    Opciones opciones;
    std::vector<QPointer<QWidget>> ventanas;
    std::vector<QPointer<QWidget>> botones;
    AvisoEnVentana aviso;

    bool retiene(const QWidget* ventana) const
    {
        return std::any_of(ventanas.begin(), ventanas.end(), [&](const QPointer<QWidget>& v) { return v == ventana; });
    }
    bool esBotonCancelar(const QWidget* w) const
    {
        if (!opciones.cancelar)
            return false;
        return std::any_of(botones.begin(), botones.end(),
                           [&](const QPointer<QWidget>& b) { return b && (b == w || b->isAncestorOf(w)); });
    }
};

namespace {

// The waits running, the innermost last, and what waits for them to end.
class Registro final : public QObject {
public:
    std::vector<Espera::Estado*> pila;
    struct Trabajo {
        QPointer<QObject> contexto;
        std::function<void()> hacer;
    };
    std::vector<Trabajo> despues;
    QPointer<QWidget> foco; // where the keyboard was when the outermost wait began
    std::vector<QPointer<QWidget>> cierres; // buttons that close their window (CierraSuVentana)
    Timbre timbre;            // the operator's beeps, each heard apart
    EntradaRechazada entrada{timbre}; // the operator's entry, taken whole or not at all
    // Keys typed before the box up now was on screen refuse their entry.
    // ... and keys reported on a box that closed refuse theirs.
    PulsacionesPrevias previas{[this](quint64 momento, quint32 codigo, QWindow* ventana) {
                                   if (QWidget* campo = conTeclado(ventana))
                                       entrada.PulsacionPrevia(momento, codigo, campo);
                               },
                               [this](quint64 momento, bool fin) { entrada.PulsacionPerdida(momento, fin); }};
    // When a message box came on screen, on the keys' clock.
    MomentoEnPantalla enPantalla{[this](QWindow* ventana, quint64 momento) { entrada.CajaEnPantalla(ventana, momento); }};

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // A wait holds the window of `contexto` (the nearest widget among it and its
    // parents); an object of no window is held by any wait.
    bool retenido(const QObject* contexto) const
    {
        while (contexto && !contexto->isWidgetType())
            contexto = contexto->parent();
        if (!contexto)
            return !pila.empty();
        return quienRetiene(static_cast<const QWidget*>(contexto)->window()) != nullptr;
    }
    // Hands to the event loop what no wait holds any more.
    void soltar()
    {
        std::vector<Trabajo> quedan;
        for (Trabajo& t : despues) {
            if (!t.contexto)
                continue;
            if (retenido(t.contexto)) {
                quedan.push_back(std::move(t));
                continue;
            }
            // It runs after the work that waited; a wait begun by then holds it again.
            QMetaObject::invokeMethod(
                t.contexto.data(), [c = t.contexto, hacer = std::move(t.hacer)] { Espera::Despues(c.data(), hacer); },
                Qt::QueuedConnection);
        }
        despues = std::move(quedan);
    }

private:
    // The innermost wait that holds `ventana` (nullptr: none).
    Espera::Estado* quienRetiene(const QWidget* ventana) const
    {
        for (auto i = pila.rbegin(); i != pila.rend(); ++i)
            if ((*i)->retiene(ventana))
                return *i;
        return nullptr;
    }
    // The innermost wait that holds `ventana` and can be cut short.
    Espera::Estado* cancelableDe(const QWidget* ventana) const
    {
        for (auto i = pila.rbegin(); i != pila.rend(); ++i)
            if ((*i)->retiene(ventana) && (*i)->opciones.cancelar)
                return *i;
        return nullptr;
    }
    bool rechazar(QObject* objeto, QEvent* evento);
    bool tecla(QObject* objeto, QKeyEvent* evento);
    bool atajo(QObject* objeto, const QShortcutEvent* evento);
    // The press whose shortcut comes next repeats a key held down (Qt asks
    // whether a press is a shortcut before it sends the shortcut).
    bool atajoRepetido = false;
    // The widget a key sent to a window-system window goes to: the one with the
    // keyboard in it, else the window (nullptr: no window of the program).
    QWidget* conTeclado(const QObject* ventanaSistema) const
    {
        QWidget* superior = ventanaRetenida(ventanaSistema);
        if (!superior) {
            const QWidgetList ventanas = QApplication::topLevelWidgets();
            const auto v = std::find_if(ventanas.begin(), ventanas.end(),
                                        [&](const QWidget* w) { return w->windowHandle() == ventanaSistema; });
            superior = v == ventanas.end() ? nullptr : *v;
        }
        if (!superior)
            return nullptr;
        // As the window hands it on: to its focus child, active or not.
        QWidget* foco = superior->focusWidget();
        return foco ? foco : superior;
    }
    // The held window a window-system window belongs to (nullptr: none held).
    QWidget* ventanaRetenida(const QObject* ventanaSistema) const
    {
        for (auto i = pila.rbegin(); i != pila.rend(); ++i)
            for (const QPointer<QWidget>& v : (*i)->ventanas)
                if (v && v->windowHandle() == ventanaSistema)
                    return v;
        return nullptr;
    }
    bool cerrarDespues(QWidget* ventana, QEvent* evento);
    // The operator closes a window of a wait: the innermost wait there that can
    // be cut short is, and the window goes once the waits are over.
    void cerrarTrasEsperas(QWidget* ventana);
    bool esCierre(const QWidget* w) const
    {
        return std::any_of(cierres.begin(), cierres.end(),
                           [&](const QPointer<QWidget>& b) { return b && (b == w || b->isAncestorOf(w)); });
    }
};

Registro& registro()
{
    static Registro* r = new Registro; // lives as long as the program: waits may end during its exit
    return *r;
}

bool esEntrada(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

bool Registro::eventFilter(QObject* objeto, QEvent* evento)
{
    // The operator's keys and the clicks the program takes are watched at all
    // times: an entry refused during a wait is refused to its end, after it too.
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return tecla(objeto, static_cast<QKeyEvent*>(evento));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!pila.empty() && rechazar(objeto, evento))
            return true;
        if (objeto->isWidgetType() || objeto->isWindowType())
            entrada.Clic(static_cast<QMouseEvent*>(evento)->timestamp());
        return false;
    case QEvent::MouseButtonRelease:
        entrada.Soltado();
        break;
    case QEvent::Show:
        if (auto* caja = qobject_cast<QMessageBox*>(objeto); caja && caja->isWindow())
            entrada.CajaMostrada(caja);
        break;
    case QEvent::Close:
        // A box answered: the keys typed right behind what answered it reach a
        // window of the program, never the window system's void.
        if (auto* caja = qobject_cast<QMessageBox*>(objeto); caja && caja->isWindow() && !evento->spontaneous())
            DevolverTeclado(*caja);
        break;
    case QEvent::Expose:
        // Mapped and exposed: on screen from now (the box is painted as this is handled).
        if (objeto->isWindowType() && static_cast<QWindow*>(objeto)->isExposed()
            && entrada.CajaExpuesta(static_cast<QWindow*>(objeto)))
            enPantalla.Pedir(static_cast<QWindow*>(objeto));
        break;
    case QEvent::Hide:
        // The program closed a window (a minimised one hides on its own).
        if (!evento->spontaneous() && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow())
            entrada.Cerrada(static_cast<QWidget*>(objeto));
        break;
    default:
        break;
    }
    const bool esAtajo = evento->type() == QEvent::Shortcut;
    if (pila.empty())
        return esAtajo && atajo(objeto, static_cast<QShortcutEvent*>(evento));
    if (evento->type() == QEvent::Close)
        return objeto->isWidgetType() && cerrarDespues(static_cast<QWidget*>(objeto), evento);
    if (!esEntrada(evento->type()))
        return false;
    return rechazar(objeto, evento) || (esAtajo && atajo(objeto, static_cast<QShortcutEvent*>(evento)));
}

bool Registro::atajo(QObject* objeto, const QShortcutEvent* evento)
{
    // A button's mnemonic (Alt and its underlined letter) clicks it as the key
    // is pressed. Qt answers it with an animated click, which clicks a tenth of
    // a second later: a key typed in that while acted before the button did
    // (Enter in KILOS right after PESAR's Alt+P recorded the weight shown,
    // never waiting for the request PESAR had not sent yet). A key held down
    // acts once: the mnemonic's repeats click nothing. A mnemonic two buttons
    // share is left to Qt, which moves the keyboard between them.
    auto* boton = qobject_cast<QAbstractButton*>(objeto);
    if (!boton || evento->isAmbiguous() || evento->key() != boton->shortcut())
        return false;
    if (atajoRepetido)
        return true;
    // As Qt's click does: a check box takes the keyboard.
    if (boton->isCheckable() && (boton->focusPolicy() & Qt::ClickFocus))
        boton->setFocus();
    boton->click();
    return true;
}

bool Registro::tecla(QObject* objeto, QKeyEvent* evento)
{
    if (evento->type() == QEvent::ShortcutOverride)
        atajoRepetido = entrada.EsRepeticion(*evento);
    QWidget* destino = nullptr;
    if (objeto->isWidgetType())
        destino = static_cast<QWidget*>(objeto);
    else if (objeto->isWindowType())
        destino = conTeclado(objeto);
    if (!destino)
        return false;
    const bool retenida = quienRetiene(destino->window()) != nullptr;
    switch (evento->type()) {
    case QEvent::ShortcutOverride:
        return retenida || entrada.Anticipo(*evento, destino);
    case QEvent::KeyRelease:
        return entrada.Liberacion(*evento) || retenida;
    default:
        break;
    }
    // The entry's rule first: it refuses a key of an entry refused, and refuses
    // the whole entry when the wait refuses one of its keys; what it takes, the
    // wait may still refuse or take for itself (Esc).
    bool rechazada = entrada.Pulsacion(*evento, destino, retenida);
    if (!rechazada && retenida)
        rechazada = rechazar(objeto, evento);
    if (rechazada)
        entrada.Rechazada(*evento);
    return rechazada;
}

bool Registro::rechazar(QObject* objeto, QEvent* evento)
{
    // The window system hands input to a window first: refused there, a press
    // never reaches Qt's own handling of it, which gives the clicked field the
    // keyboard (and runs its focus handlers) before any widget's filter sees it.
    // Input sent to a widget directly (as tests send keys) is refused there.
    QWidget* destino = nullptr;
    QPoint donde; // a mouse event's place in `destino`
    const auto* raton = dynamic_cast<const QMouseEvent*>(evento);
    if (objeto->isWindowType()) {
        QWidget* superior = ventanaRetenida(objeto);
        if (!superior)
            return false;
        if (raton) {
            const QPoint enVentana = raton->position().toPoint();
            QWidget* hijo = superior->childAt(enVentana);
            destino = hijo ? hijo : superior;
            donde = destino->mapFrom(superior, enVentana);
        } else {
            QWidget* foco = QApplication::focusWidget();
            destino = foco && foco->window() == superior ? foco : superior;
        }
    } else if (evento->type() == QEvent::Shortcut) {
        // A shortcut is sent to its own object: it belongs to the window with the keyboard.
        destino = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    } else if (objeto->isWidgetType()) {
        destino = static_cast<QWidget*>(objeto);
        if (raton)
            donde = raton->position().toPoint();
    }
    if (!destino)
        return false;
    QWidget* ventana = destino->window();
    if (!quienRetiene(ventana))
        return false;

    // What ends the wait.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        if (Espera::Estado* e = cancelableDe(ventana))
            e->opciones.cancelar();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (raton->button() == Qt::LeftButton && destino->rect().contains(donde)) {
            for (auto i = pila.rbegin(); i != pila.rend(); ++i)
                if ((*i)->retiene(ventana) && (*i)->esBotonCancelar(destino)) {
                    (*i)->opciones.cancelar();
                    return true;
                }
            if (esCierre(destino)) {
                cerrarTrasEsperas(ventana);
                return true;
            }
        }
    }
    // Anything else the operator does there waits for nothing: it is refused,
    // with a beep for a click or a key the entry's rule did not beep for already
    // (a modifier key alone is no key of an entry: it refuses nothing).
    const auto* teclaPulsada = evento->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(evento) : nullptr;
    const bool pulsacion = evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick
                        || (teclaPulsada && !teclaPulsada->isAutoRepeat()
                            && EntradaRechazada::ClaseDe(*teclaPulsada) != EntradaRechazada::Clase::Modificador);
    if (pulsacion)
        timbre.Sonar();
    return true;
}

bool Registro::cerrarDespues(QWidget* ventana, QEvent* evento)
{
    // The window manager closing a window of a wait (Alt+F4, its close button):
    // the window and the work that waits stay until the waits are over, then it
    // closes as the operator asked. The program's own closes go on.
    if (!evento->spontaneous() || !ventana->isWindow() || !quienRetiene(ventana))
        return false;
    evento->ignore();
    cerrarTrasEsperas(ventana);
    return true;
}

void Registro::cerrarTrasEsperas(QWidget* ventana)
{
    if (Espera::Estado* e = cancelableDe(ventana))
        e->opciones.cancelar();
    despues.push_back({ventana, [v = QPointer<QWidget>(ventana)] {
                           if (v)
                               v->close();
                       }});
}

} // namespace

Espera::Espera() : Espera(Opciones{}) {}

Espera::Espera(Opciones opciones) : m(std::make_unique<Estado>())
{
    m->opciones = std::move(opciones);
    for (QWidget* b : m->opciones.botonesCancelar)
        m->botones.emplace_back(b);
    if (!qApp)
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            m->ventanas.emplace_back(w);
    Registro& r = registro();
    if (r.pila.empty()) {
        r.foco = QApplication::focusWidget();
        // First of the program's filters while the waits last.
        qApp->installEventFilter(&r);
    }
    r.pila.push_back(m.get());
    if (!m->opciones.aviso.isEmpty())
        m->aviso.Mostrar(m->opciones.aviso);
}

Espera::~Espera()
{
    if (!qApp)
        return;
    m->aviso.Quitar();
    Registro& r = registro();
    r.pila.erase(std::remove(r.pila.begin(), r.pila.end(), m.get()), r.pila.end());
    r.soltar();
    if (!r.pila.empty())
        return;
    // The keyboard goes back where it was when nothing else took it meanwhile.
    if (r.foco && !QApplication::focusWidget() && r.foco->isVisible() && r.foco->window()->isActiveWindow())
        r.foco->setFocus(Qt::OtherFocusReason);
    r.foco = nullptr;
}

void Espera::Bombear()
{
    // The filter above applies the waits' rules to what runs.
    ui::DoEvents();
}

void Espera::CierraSuVentana(QWidget* boton)
{
    Registro& r = registro();
    r.cierres.erase(std::remove_if(r.cierres.begin(), r.cierres.end(), [](const QPointer<QWidget>& b) { return b.isNull(); }),
                    r.cierres.end());
    r.cierres.emplace_back(boton);
}

bool Espera::EnCurso()
{
    return !registro().pila.empty();
}

void Espera::TrasEntrada(QWidget* campo, std::function<void()> trabajo)
{
    registro().entrada.TrasEntrada(campo, std::move(trabajo));
}

quint64 Espera::EntradasRechazadas()
{
    return registro().entrada.Rechazadas();
}

int Espera::TimbresPorSonar()
{
    return registro().timbre.Pendientes();
}

bool Espera::EsRepeticion(const QKeyEvent& tecla)
{
    return registro().entrada.EsRepeticion(tecla);
}

void Espera::Despues(QObject* contexto, std::function<void()> trabajo)
{
    if (!contexto)
        return;
    Registro& r = registro();
    if (!r.retenido(contexto)) {
        trabajo();
        return;
    }
    r.despues.push_back({contexto, std::move(trabajo)});
}

namespace {

// The waits' filter watches the program's input from its start: the keys typed
// before a wait belong to the entry a wait may refuse.
void vigilarEntradas()
{
    QCoreApplication::instance()->installEventFilter(&registro());
    // What the window system reports, before Qt hands it to a window.
    QCoreApplication::instance()->installNativeEventFilter(&registro().previas);
    QCoreApplication::instance()->installNativeEventFilter(&registro().enPantalla);
    // Beeps still to ring when the program ends are heard before it goes.
    qAddPostRoutine([] { registro().timbre.SonarPendientes(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(vigilarEntradas)

} // namespace kit
