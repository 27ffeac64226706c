#include "EntradaRechazada.h"
#include "Espera.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QThread>
#include <algorithm>

namespace kit {

namespace {

qint64 relojDeEntradas()
{
    static QElapsedTimer reloj = [] {
        QElapsedTimer r;
        r.start();
        return r;
    }();
    return reloj.elapsed();
}

// A field whose text the operator types: what it took of a refused entry is
// taken back by emptying it.
bool tomaTexto(const QWidget* w)
{
    if (const auto* linea = qobject_cast<const QLineEdit*>(w))
        return !linea->isReadOnly();
    if (const auto* lista = qobject_cast<const QComboBox*>(w))
        return lista->isEditable();
    if (const auto* numero = qobject_cast<const QAbstractSpinBox*>(w))
        return !numero->isReadOnly();
    if (const auto* texto = qobject_cast<const QTextEdit*>(w))
        return !texto->isReadOnly();
    if (const auto* texto = qobject_cast<const QPlainTextEdit*>(w))
        return !texto->isReadOnly();
    return false;
}

// What a field that takes text shows, and whether the next key typed replaces
// all of it.
QString textoDe(const QWidget* w)
{
    if (const auto* linea = qobject_cast<const QLineEdit*>(w))
        return linea->text();
    if (const auto* lista = qobject_cast<const QComboBox*>(w))
        return lista->currentText();
    if (const auto* numero = qobject_cast<const QAbstractSpinBox*>(w))
        return numero->text();
    if (const auto* texto = qobject_cast<const QTextEdit*>(w))
        return texto->toPlainText();
    if (const auto* texto = qobject_cast<const QPlainTextEdit*>(w))
        return texto->toPlainText();
    return {};
}

bool seReemplaza(const QWidget* w)
{
    if (textoDe(w).isEmpty())
        return true;
    const auto* linea = qobject_cast<const QLineEdit*>(w);
    return linea && linea->selectedText() == linea->text();
}

void vaciarCampo(QWidget* w)
{
    if (auto* linea = qobject_cast<QLineEdit*>(w))
        linea->clear();
    else if (auto* lista = qobject_cast<QComboBox*>(w))
        lista->clearEditText();
    else if (auto* numero = qobject_cast<QAbstractSpinBox*>(w))
        numero->clear();
    else if (auto* texto = qobject_cast<QTextEdit*>(w))
        texto->clear();
    else if (auto* texto = qobject_cast<QPlainTextEdit*>(w))
        texto->clear();
}

// Milliseconds from `antes` to `despues` on the window system's clock, whose
// times are 32 bits wide and start again from 0 every 49 days.
qint64 entre(quint64 antes, quint64 despues)
{
    return qint32(quint32(despues) - quint32(antes));
}

} // namespace

EntradaRechazada::EntradaRechazada(Timbre& timbre) : m_timbre(timbre)
{
    m_pausa.setSingleShot(true);
    QObject::connect(&m_pausa, &QTimer::timeout, [this] { alPausar(); });
    // After the events read with a press reported before a box: what Qt handed
    // on was judged as it came, what it dropped is judged here.
    m_revisionPrevias.setSingleShot(true);
    m_revisionPrevias.setInterval(0);
    QObject::connect(&m_revisionPrevias, &QTimer::timeout, [this] { revisarPrevias(nullptr); });
    // The pause that ends an entry whose keys after its box went were refused
    // unheard: its beep rings there (the entry itself ends at the next key's
    // look, on the keys' own times).
    m_finSinTimbre.setSingleShot(true);
    QObject::connect(&m_finSinTimbre, &QTimer::timeout, [this] {
        if (!m_sinTimbre || !m_rechazada)
            return;
        const qint64 falta = kPausaMs - (relojDeEntradas() - m_ultima.leido);
        if (falta > 0)
            m_finSinTimbre.start(int(falta));
        else
            avisar(m_ventanaRechazada, kAvisoTrasCaja);
    });
}

EntradaRechazada::~EntradaRechazada() = default;

EntradaRechazada::Clase EntradaRechazada::ClaseDe(const QKeyEvent& tecla)
{
    const int codigo = tecla.key();
    switch (codigo) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Clase::Fin;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return Clase::Modificador;
    default:
        break;
    }
    if (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return Clase::Otra;
    switch (codigo) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return Clase::Movimiento;
    default:
        break;
    }
    // A dead key is the first half of an accented letter.
    if (codigo == Qt::Key_Backspace || codigo == Qt::Key_Delete
        || (codigo >= Qt::Key_Dead_Grave && codigo <= Qt::Key_Dead_Longsolidusoverlay))
        return Clase::Escritura;
    const QString texto = tecla.text();
    return !texto.isEmpty() && texto.at(0).isPrint() ? Clase::Escritura : Clase::Otra;
}

EntradaRechazada::Momento EntradaRechazada::momentoDe(const QKeyEvent& tecla)
{
    return {tecla.timestamp(), relojDeEntradas()};
}

bool EntradaRechazada::pausaEntre(const Momento& antes, const Momento& ahora)
{
    // The keys' own times when both have one (a burst read after a wait keeps
    // its spacing); else when they were read.
    if (ahora.sistema != 0 && antes.sistema != 0 && ahora.sistema >= antes.sistema)
        return ahora.sistema - antes.sistema >= quint64(kPausaMs);
    return ahora.leido - antes.leido >= kPausaMs;
}

bool EntradaRechazada::pausaDesde(const Momento& ahora) const
{
    return pausaEntre(m_ultima, ahora);
}

bool EntradaRechazada::Pulsacion(QKeyEvent& tecla, QWidget* campo, bool retenida)
{
    // A held key being given was judged when it was given.
    if (&tecla == m_dada)
        return false;
    const Clase clase = ClaseDe(tecla);
    if (clase == Clase::Modificador)
        return false;
    // A press taken is seen again when the window passes it to the field, and
    // when a field leaves it to its parent, even after a wait ran inside its
    // handling (the Enter that records): what its first sight decided stands, so
    // that Enter does not end the entry refused during that wait. A press the
    // window system gave no time (made up by the program or a test) is given a
    // mark out of the window system's range, to be known again.
    if (tecla.timestamp() != 0
        && std::find(m_vistas.begin(), m_vistas.end(), Vista{&tecla, tecla.key(), tecla.timestamp()}) != m_vistas.end())
        return false;
    const Momento ahora = momentoDe(tecla);
    // A key held down repeats. A repeat that reaches a box, or of a key pressed
    // on one (the Enter or Space that answered it, a key it refused), is no key
    // of its own: it never answers a box, never acts on the window under it
    // (the held Enter that answered would put the same box up again), and rings
    // nothing; a refused entry the key belongs to goes on while it is held.
    if (EsRepeticion(tecla) && (m_teclasDeCaja.contains(tecla.key()) || cajaDe(campo))) {
        m_teclasDeCaja.insert(tecla.key());
        if (m_rechazada)
            m_ultima = ahora;
        return true;
    }
    // A fresh press away from a box: that key was let go meanwhile (its release
    // may have gone to another program, or come as a repeat's).
    if (cajaDe(campo))
        m_teclasDeCaja.insert(tecla.key());
    else
        m_teclasDeCaja.remove(tecla.key());
    if (tecla.timestamp() == 0)
        tecla.setTimestamp(++m_marcas);
    else
        m_leida = ahora;
    // A press typed before the box up now was on screen never answers it; nor
    // does the rest of an entry whose head Qt dropped.
    const bool escape = tecla.key() == Qt::Key_Escape;
    const bool previa = esPrevia(tecla) && (clase != Clase::Otra || escape);
    revisarPrevias(&ahora);
    if (previa) {
        if (!m_rechazada)
            rechazarPrevia(campo, ahora);
        if (clase == Clase::Escritura)
            m_tecleadoEnCaja = true;
        m_finEnPausa = true;
        decidir(clase, escape, ahora, campo, retenida);
        return true;
    }
    // What came with the key that answered a box never lands in part: the
    // entry it belongs to is refused whole.
    if ((clase != Clase::Otra || escape) && conRespuesta(ahora, campo)) {
        rechazarNoTomada(bajoLaCaja(campo), ahora, kAvisoTrasCaja);
        decidir(clase, escape, ahora, campo, retenida);
        return true;
    }
    // The rest of an entry held goes with it, never judged against a box.
    if (retener(tecla, ahora, clase, campo, retenida))
        return true;
    // A message box is answered only by the operator who read it (a key that
    // ends a refused entry by its pause is judged as the next entry's).
    acabarRechazo(ahora);
    if (noContesta(clase, tecla, ahora, campo)) {
        // A lone Enter or Space too soon is refused by itself: the next one,
        // however soon, is judged on its own (past the second it answers).
        const bool sola = esRespuesta(tecla) && !(m_abierta && !pausaDesde(ahora));
        if (m_abierta && pausaDesde(ahora))
            terminar();
        rechazarDesde(campo, ahora);
        // A pause ends it too: the operator's next lone Enter or Space answers the box.
        m_finEnPausa = true;
        if (clase == Clase::Escritura && !sola)
            m_tecleadoEnCaja = true;
        decidir(clase, escape, ahora, campo, retenida);
        if (sola)
            terminar();
        return true;
    }
    const bool rechazada = decidir(clase, escape, ahora, campo, retenida);
    // The Space that answers a box answers it as it is pressed, as an Enter
    // does: a button clicks as its Space is let go, and a key held down sends
    // its repeats as releases and presses that may come as fresh ones, so the
    // box would go at any of them, or after the next key was pressed.
    if (!rechazada && !retenida && tecla.key() == Qt::Key_Space && cajaDe(campo)) {
        if (auto* boton = qobject_cast<QAbstractButton*>(campo); boton && boton->isEnabled()) {
            boton->click();
            return true;
        }
    }
    // A press refused goes no further; one a wait holds is refused by the wait.
    if (!rechazada && !retenida)
        m_vistas[m_siguienteVista++ % m_vistas.size()] = {&tecla, tecla.key(), tecla.timestamp()};
    return rechazada;
}

bool EntradaRechazada::EsRepeticion(const QKeyEvent& tecla) const
{
    // The window system sends a repeat as a release and a press of the key at the
    // same time; Qt flags it only when it sees both together.
    return tecla.isAutoRepeat()
        || (tecla.timestamp() != 0 && m_soltada.tecla == tecla.key() && m_soltada.momento == tecla.timestamp());
}

bool EntradaRechazada::retener(const QKeyEvent& tecla, const Momento& ahora, Clase clase, QWidget* campo, bool retenida)
{
    // The rest of an entry held (its keys typed on, its Enter) belongs to it,
    // whatever window has the keyboard now (a box that showed is not answered
    // by that Enter), until a pause.
    if (!m_retenidas.empty() && m_retenidas.back().campo && m_retenidas.back().campo != campo
        && ClaseDe(*m_retenidas.back().tecla) != Clase::Fin && !pausaEntre(m_retenidas.back().momento, ahora)
        && (clase == Clase::Escritura || clase == Clase::Fin || clase == Clase::Movimiento))
        campo = m_retenidas.back().campo;
    const bool enCola = std::any_of(m_retenidas.begin(), m_retenidas.end(), [&](const Retenida& r) { return r.campo == campo; });
    if (retenida && clase == Clase::Otra) {
        // Esc, a function key or a combination is the wait's (Esc cuts it short):
        // what the operator typed for the field meanwhile is refused with it.
        if (enCola && tecla.key() == Qt::Key_Escape)
            rechazarRetenidas(campo);
        return false;
    }
    // Held: typed during a wait into a field that takes text, or typed after
    // keys still held for that field (they go first). An entry refused before
    // goes on being refused; an Enter, Tab or arrow alone is the wait's (an
    // impatient Enter given later would act again), unless it ends or moves
    // inside keys the field took before the wait.
    const bool conCabeza = !enCola && m_abierta && !m_rechazada && m_cabeza.contains(campo) && !pausaDesde(ahora);
    if (!enCola && (!retenida || m_rechazada || !tomaTexto(campo) || (clase != Clase::Escritura && !conCabeza)))
        return false;
    // The first key of each entry held notes what the field held: the entry is
    // given only onto that (its head untouched), or, begun during the wait, onto
    // a field its keys replace whole.
    const auto ultima = std::find_if(m_retenidas.rbegin(), m_retenidas.rend(), [&](const Retenida& r) { return r.campo == campo; });
    const bool inicio = ultima == m_retenidas.rend() || ClaseDe(*ultima->tecla) == Clase::Fin;
    // An Enter, Tab or arrow alone after the entries held is the wait's, refused
    // (with its beep) as it is pressed, as when nothing is held.
    if (enCola && inicio && retenida && clase != Clase::Escritura)
        return false;
    m_retenidas.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(tecla.clone())), campo, ahora, inicio, conCabeza,
                           inicio && conCabeza ? textoDe(campo) : QString()});
    m_teclasRechazadas.insert(tecla.key());
    programarEntrega();
    return true;
}

void EntradaRechazada::programarEntrega()
{
    if (m_entregaProgramada || m_retenidas.empty())
        return;
    m_entregaProgramada = true;
    // From the event loop, once no wait runs: after the work that waited, and
    // after where it put the keyboard.
    QMetaObject::invokeMethod(
        qApp, [this] { Espera::Despues(qApp, [this] { dar(); }); }, Qt::QueuedConnection);
}

void EntradaRechazada::dar()
{
    m_entregaProgramada = false;
    // A key given may run work that waits; what is typed meanwhile is held
    // behind the keys still to give, and this loop gives it in its turn.
    if (m_dando)
        return;
    m_dando = true;
    while (!m_retenidas.empty()) {
        if (Espera::EnCurso()) {
            programarEntrega();
            break;
        }
        Retenida r = std::move(m_retenidas.front());
        m_retenidas.pop_front();
        const Clase clase = ClaseDe(*r.tecla);
        const bool escape = r.tecla->key() == Qt::Key_Escape;
        if (!r.campo || !r.campo->window()->isVisible()) {
            rechazarEnVentanaCerrada(r);
            continue;
        }
        const bool intacto = !r.inicio || (r.conCabeza ? textoDe(r.campo) == r.texto : seReemplaza(r.campo));
        if (QApplication::focusWidget() != r.campo || !intacto) {
            // Meant for a field that does not have the keyboard now, or whose text
            // the program changed under it: its entry is refused to its end,
            // never typed into another field or run together with other text.
            rechazarRetenida(r);
            continue;
        }
        if (decidir(clase, escape, r.momento, r.campo, false))
            continue;
        QPointer<QWidget> campo = r.campo;
        m_dada = r.tecla.get();
        QApplication::sendEvent(campo, r.tecla.get());
        m_dada = nullptr;
        if (campo) {
            QKeyEvent suelta(QEvent::KeyRelease, r.tecla->key(), r.tecla->modifiers(), r.tecla->text(), r.tecla->isAutoRepeat(),
                             r.tecla->count());
            suelta.setTimestamp(r.tecla->timestamp());
            m_dada = &suelta;
            QApplication::sendEvent(campo, &suelta);
            m_dada = nullptr;
        }
    }
    m_dando = false;
    revisarTrasEntrada(false);
}

void EntradaRechazada::rechazarEnVentanaCerrada(const Retenida& r)
{
    // Its window closed (a screen that closes after its save): the entry is
    // refused all the same, once, and nothing of it is typed anywhere.
    if (r.inicio && !m_rechazada) {
        if (m_abierta && pausaDesde(r.momento))
            terminar();
        rechazarDesde(r.campo, r.momento);
    }
    if (ClaseDe(*r.tecla) == Clase::Fin && m_rechazada)
        terminar();
}

void EntradaRechazada::rechazarRetenida(const Retenida& r)
{
    if (!m_rechazada) {
        if (m_abierta && pausaDesde(r.momento))
            terminar(); // a head typed before a pause is another entry's
        rechazarDesde(r.campo, r.momento);
    }
    decidir(ClaseDe(*r.tecla), r.tecla->key() == Qt::Key_Escape, r.momento, r.campo, false);
}

void EntradaRechazada::rechazarRetenidas(QWidget* campo)
{
    if (!m_rechazada)
        rechazarEntrada(campo);
    m_rechazada = false;
    m_retenidas.erase(std::remove_if(m_retenidas.begin(), m_retenidas.end(), [&](const Retenida& r) { return r.campo == campo; }),
                      m_retenidas.end());
}

void EntradaRechazada::acabarRechazo(const Momento& ahora)
{
    // A refused entry whose window closed has nothing left to be typed into:
    // the next key starts anew.
    if (m_rechazada && (!m_ventanaRechazada || !m_ventanaRechazada->isVisible()))
        terminar();
    // An entry typed before a box showed may have lost its Enter to the window
    // under the box: its pause ends it.
    if (m_rechazada && m_finEnPausa && pausaDesde(ahora))
        terminar();
}

bool EntradaRechazada::decidir(Clase clase, bool escape, const Momento& ahora, QWidget* campo, bool retenida)
{
    acabarRechazo(ahora);
    if (m_rechazada) {
        // Refused to its end: the operator's own Enter, Tab or Esc.
        switch (clase) {
        case Clase::Escritura:
        case Clase::Movimiento:
            // The operator goes on after a pause: the word again.
            if (pausaDesde(ahora))
                avisar(campo);
            else
                rechazadaSinTimbre(campo);
            m_ultima = ahora;
            return true;
        case Clase::Fin:
            rechazadaSinTimbre(campo);
            terminar(true);
            return true;
        case Clase::Otra:
            terminar();
            // Esc ends it refused, and still cuts a wait short and answers a
            // box; a function key or combination is taken as ever.
            if (escape)
                return !retenida && !cajaDe(campo);
            if (!retenida)
                vaciarPendientes();
            return false;
        case Clase::Modificador:
            return false;
        }
    }
    if (m_abierta && pausaDesde(ahora))
        terminar();
    switch (clase) {
    case Clase::Escritura:
        if (retenida) {
            m_abierta = true;
            m_ultima = ahora;
            rechazarEntrada(campo);
            return true;
        }
        vaciarPendientes();
        if (!m_abierta) {
            // The next entry is taken: the word about the one refused goes.
            ++m_avisos;
            m_aviso.Quitar();
        }
        m_abierta = true;
        m_ultima = ahora;
        if (tomaTexto(campo) && !m_cabeza.contains(campo))
            m_cabeza.append(campo);
        if (cajaDe(campo))
            m_enCaja = true; // the Space that answers the box
        if (!m_trasEntrada.empty())
            m_pausa.start(int(kPausaMs));
        return false;
    case Clase::Fin:
        if (retenida) {
            // The entry's last key refused: what it typed before goes too. A
            // lone Enter refused is the wait's, as any other key.
            const bool conCabeza = m_abierta && std::any_of(m_cabeza.begin(), m_cabeza.end(), [](const auto& c) { return !c.isNull(); });
            if (conCabeza)
                rechazarEntrada(campo);
            terminar();
            return conCabeza;
        }
        vaciarPendientes();
        terminar(true);
        return false;
    case Clase::Movimiento:
    case Clase::Otra:
        terminar();
        if (!retenida)
            vaciarPendientes();
        return false;
    case Clase::Modificador:
        break;
    }
    return false;
}

void EntradaRechazada::Rechazada(const QKeyEvent& tecla)
{
    // The repeats of a key held on a box are dropped, not its press: its own
    // release still goes where the press went (a Space held on a box's button
    // answers it as it is let go).
    if (EsRepeticion(tecla) && m_teclasDeCaja.contains(tecla.key()))
        return;
    m_teclasRechazadas.insert(tecla.key());
}

bool EntradaRechazada::Liberacion(const QKeyEvent& tecla)
{
    if (&tecla == m_dada)
        return false;
    if (tecla.timestamp() != 0)
        m_soltada = {tecla.key(), tecla.timestamp()};
    // A repeat's release, flagged so, of a key held on a box: no key. (One that
    // came unflagged goes on: nothing on a box acts on a release, the Space
    // answered as it was pressed.) The key stays noted until it is pressed
    // afresh away from a box: a release cannot tell a repeat's from the last.
    if (m_teclasDeCaja.contains(tecla.key()) && tecla.isAutoRepeat())
        return true;
    if (!m_teclasRechazadas.contains(tecla.key()))
        return false;
    // A key held down repeats; its last release ends it.
    if (!tecla.isAutoRepeat())
        m_teclasRechazadas.remove(tecla.key());
    return true;
}

bool EntradaRechazada::Anticipo(const QKeyEvent& tecla, QWidget* campo) const
{
    if (esPrevia(tecla))
        return true;
    if (EsRepeticion(tecla) && (m_teclasDeCaja.contains(tecla.key()) || cajaDe(campo)))
        return true;
    if (std::any_of(m_retenidas.begin(), m_retenidas.end(), [&](const Retenida& r) { return r.campo == campo; }))
        return true;
    if (!m_rechazada)
        return false;
    const Clase clase = ClaseDe(tecla);
    return clase == Clase::Escritura || clase == Clase::Fin || clase == Clase::Movimiento
        || (clase == Clase::Otra && tecla.key() == Qt::Key_Escape);
}

void EntradaRechazada::PulsacionPrevia(quint64 momento, quint32 codigo, QWidget* campo)
{
    m_previas.push_back({momento, codigo, campo});
    // The latest few: a press is handed on (or dropped) with the events read with it.
    while (m_previas.size() > 64)
        m_previas.pop_front();
    m_revisionPrevias.start();
}

bool EntradaRechazada::esPrevia(const QKeyEvent& tecla) const
{
    return tecla.timestamp() != 0 && std::any_of(m_previas.begin(), m_previas.end(), [&](const Previa& p) {
               return p.momento == tecla.timestamp() && p.codigo == tecla.nativeScanCode();
           });
}

void EntradaRechazada::revisarPrevias(const Momento* hasta)
{
    const Previa* ultima = nullptr;
    for (Previa& p : m_previas) {
        if (p.revisada || (hasta && hasta->sistema != 0 && p.momento >= hasta->sistema))
            continue;
        p.revisada = true;
        ultima = &p;
    }
    if (!ultima)
        return;
    // Typed onto a window a box blocks: no widget took it, and what follows it
    // within its entry must not answer the box either.
    const Momento momento{ultima->momento, relojDeEntradas()};
    // Which key it was is not known: it counts as characters to type again.
    m_tecleadoEnCaja = true;
    rechazarNoTomada(ultima->campo, momento);
}

void EntradaRechazada::rechazarNoTomada(QWidget* campo, const Momento& momento, const QString& aviso)
{
    // Its Enter may be among the presses nothing took: a pause ends it too.
    if (!m_rechazada) {
        rechazarPrevia(campo, momento, aviso);
    } else {
        m_ultima = momento;
        m_finEnPausa = true;
    }
}

void EntradaRechazada::PulsacionPerdida(quint64 momento, bool fin)
{
    const Momento ahora{momento, relojDeEntradas()};
    m_leida = ahora;
    QWidget* campo = bajoLaCaja(nullptr);
    if (m_rechazada)
        rechazadaSinTimbre(campo);
    rechazarNoTomada(campo, ahora, kAvisoTrasCaja);
    // The entry's own Enter or Tab, lost with it: the entry ends there, so the
    // keys typed after it (the weight typed again) are an entry of their own,
    // not its rest running on to a pause.
    if (fin && m_rechazada)
        terminar();
}

QWidget* EntradaRechazada::bajoLaCaja(QWidget* campo) const
{
    // Refused there, the entry stays refused until its own end, not until the
    // box's window is gone.
    if (m_cerrada.debajo && (!campo || campo->window() == m_cerrada.caja))
        return m_cerrada.debajo;
    return campo ? campo : QApplication::focusWidget();
}

bool EntradaRechazada::conRespuesta(const Momento& ahora, const QWidget* campo) const
{
    // Keys the program or a test made up carry no time: no operator typed them.
    if (ahora.sistema == 0)
        return false;
    // Read before the code that showed the box that closed went on: onto the
    // box as it went, or onto the window under it before the field there was
    // put back as the answer leaves it.
    if (m_cerrada.caja && !m_cerrada.caja->isVisible() && QThread::currentThread()->loopLevel() > m_cerrada.nivel)
        return true;
    // The rest of an entry whose Space answered a box: its head went to the box.
    return m_enCaja && m_abierta && !m_rechazada && !pausaDesde(ahora) && !cajaDe(campo);
}

void EntradaRechazada::rechazarPrevia(QWidget* campo, const Momento& momento, const QString& aviso)
{
    if (m_abierta && pausaDesde(momento))
        terminar();
    // Its head held during a wait (read before the box) goes with it: once the
    // wait is over it is given to nothing, nor refused again.
    if (!m_retenidas.empty() && ClaseDe(*m_retenidas.back().tecla) != Clase::Fin
        && !pausaEntre(m_retenidas.back().momento, momento)) {
        const QPointer<QWidget> cabeza = m_retenidas.back().campo;
        while (!m_retenidas.empty() && m_retenidas.back().campo == cabeza && ClaseDe(*m_retenidas.back().tecla) != Clase::Fin)
            m_retenidas.pop_back();
    }
    rechazarDesde(campo, momento, aviso);
    m_finEnPausa = true;
}

void EntradaRechazada::Cerrada(const QWidget* ventana)
{
    const auto caja = std::find_if(m_cajas.begin(), m_cajas.end(), [&](const Caja& c) { return c.caja == ventana; });
    QWidget* debajo = ventana->parentWidget() ? ventana->parentWidget()->window() : nullptr;
    if (m_rechazada && ventana == m_ventanaRechazada) {
        // An entry refused on a box goes on in the window under it, to its own
        // end or its pause: the box may close on a click that came in the
        // middle of it (the mouse let go on the button after the next key was
        // pressed), and the rest of the entry is no entry of its own.
        if (caja != m_cajas.end() && debajo) {
            m_ventanaRechazada = debajo;
            m_finEnPausa = true;
            m_trasSuCaja = true;
        } else {
            terminar();
        }
    }
    // Keys held for its fields are refused as it closes, each entry with its
    // beep: the program may end with the window (a screen opened on its own),
    // before the held keys' turn comes.
    for (auto r = m_retenidas.begin(); r != m_retenidas.end();) {
        if (!r->campo || r->campo->window() == ventana) {
            const Retenida cerrada = std::move(*r);
            r = m_retenidas.erase(r);
            rechazarEnVentanaCerrada(cerrada);
        } else {
            ++r;
        }
    }
    if (caja == m_cajas.end())
        return;
    m_cerrada = {caja->caja, debajo, caja->nivel};
    m_cajas.erase(caja);
    if (cajaArriba())
        return;
    // The box was answered: what it refused is to be typed again, now.
    if (m_aviso.Mostrado() && m_aviso.Texto() == kAvisoCaja) {
        if (m_tecleadoEnCaja)
            m_aviso.Mostrar(kAvisoTrasCaja);
        else
            m_aviso.Quitar();
    }
    m_tecleadoEnCaja = false;
}

void EntradaRechazada::CajaMostrada(QWidget* caja)
{
    if (!cajaArriba())
        m_tecleadoEnCaja = false;
    m_cajas.erase(std::remove_if(m_cajas.begin(), m_cajas.end(), [&](const Caja& c) { return !c.caja || c.caja == caja; }),
                  m_cajas.end());
    Caja nueva;
    nueva.caja = caja;
    nueva.nivel = QThread::currentThread()->loopLevel();
    m_cajas.push_back(nueva);
    // Keys still held when a key given after a wait brought the box, or when
    // it came with what ran after the wait, were typed before it showed: given
    // after it, they would land on what it changes, and no operator read it
    // first. Their entries are refused now, in order, each with its beep,
    // while the operator reads the box, not once it is answered. A box that
    // shows in the middle of a wait leaves them held for their field.
    if (!m_dando && Espera::EnCurso())
        return;
    m_cajaQueRechaza = caja;
    while (!m_retenidas.empty()) {
        const Retenida r = std::move(m_retenidas.front());
        m_retenidas.pop_front();
        if (ClaseDe(*r.tecla) == Clase::Escritura)
            m_tecleadoEnCaja = true;
        rechazarRetenida(r);
    }
    m_cajaQueRechaza = nullptr;
}

bool EntradaRechazada::CajaExpuesta(const QWindow* ventana)
{
    for (Caja& c : m_cajas)
        if (c.caja && c.caja->windowHandle() == ventana && c.caja->isVisible() && !c.expuesta) {
            c.expuesta = relojDeEntradas();
            return true;
        }
    return false;
}

void EntradaRechazada::CajaEnPantalla(const QWindow* ventana, quint64 momento)
{
    const qint64 ahora = relojDeEntradas();
    // A window system that stamps keys but tells no time of its own: the keys'
    // clock runs with the program's, from the last key read.
    if (momento == 0 && m_leida.sistema != 0)
        momento = m_leida.sistema + quint64(std::max<qint64>(0, ahora - m_leida.leido));
    for (Caja& c : m_cajas)
        if (c.caja && c.caja->windowHandle() == ventana && c.expuesta && !c.desde)
            c.desde = Momento{momento, ahora};
}

const EntradaRechazada::Caja* EntradaRechazada::cajaDe(const QWidget* campo) const
{
    if (!campo)
        return nullptr;
    const QWidget* ventana = campo->window();
    const auto c = std::find_if(m_cajas.begin(), m_cajas.end(), [&](const Caja& c) { return c.caja == ventana; });
    return c == m_cajas.end() || !ventana->isVisible() ? nullptr : &*c;
}

bool EntradaRechazada::cajaArriba() const
{
    return std::any_of(m_cajas.begin(), m_cajas.end(), [](const Caja& c) { return c.caja && c.caja->isVisible(); });
}

bool EntradaRechazada::enPantallaDesde(const Caja& caja, const Momento& ahora)
{
    // Its moment not told yet: the key was read before the window system's
    // answer, so it was typed before the box was painted.
    if (!caja.desde)
        return false;
    if (ahora.sistema != 0 && caja.desde->sistema != 0)
        return entre(caja.desde->sistema, ahora.sistema) >= kPausaMs;
    // No clock of the window system's to tell it on: the program's own, from
    // when it had the box exposed.
    return ahora.leido - *caja.expuesta >= kPausaMs;
}

bool EntradaRechazada::esRespuesta(const QKeyEvent& tecla)
{
    return tecla.key() == Qt::Key_Space || tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter;
}

bool EntradaRechazada::noContesta(Clase clase, const QKeyEvent& tecla, const Momento& ahora, const QWidget* campo) const
{
    // Keys the program or a test made up carry no time: no operator typed them.
    // A key of an entry refused is refused with it (decidir).
    const Caja* caja = cajaDe(campo);
    if (!caja || ahora.sistema == 0 || m_rechazada)
        return false;
    const bool enEntrada = m_abierta && !pausaDesde(ahora);
    const bool espacio = tecla.key() == Qt::Key_Space && !enEntrada;
    if (clase == Clase::Escritura && !espacio)
        return true;
    if (!espacio && tecla.key() != Qt::Key_Return && tecla.key() != Qt::Key_Enter)
        return false; // Tab, arrows and Esc do as they do on a box
    return enEntrada || !enPantallaDesde(*caja, ahora);
}

void EntradaRechazada::Clic(quint64 momento)
{
    m_pulsado = true;
    // Keys of this entry the window system stamped after this click (within
    // the entry's pause) reached the program before it: the window manager held
    // the click while it looked at it. They were typed after it, onto what it
    // changes: the entry goes whole, and its rest is refused.
    if (m_abierta && !m_rechazada && momento != 0 && m_ultima.sistema != 0) {
        const qint64 despues = entre(momento, m_ultima.sistema);
        if (despues > 0 && despues < kPausaMs)
            rechazarEntrada(QApplication::focusWidget());
    }
    if (!m_rechazada)
        terminar();
    vaciarPendientes();
}

void EntradaRechazada::TrasEntrada(QWidget* campo, std::function<void()> trabajo)
{
    if (!campo)
        return;
    if (!escribiendoEn(campo)) {
        correr({campo, std::move(trabajo)}, false);
        return;
    }
    m_trasEntrada.push_back({campo, std::move(trabajo)});
    if (!m_pausa.isActive())
        alPausar();
}

bool EntradaRechazada::escribiendoEn(const QWidget* campo) const
{
    if (std::any_of(m_retenidas.begin(), m_retenidas.end(), [&](const Retenida& r) { return r.campo == campo; }))
        return true;
    return m_abierta && !m_rechazada && m_cabeza.contains(campo) && !pausaDesde({0, relojDeEntradas()});
}

void EntradaRechazada::alPausar()
{
    if (m_abierta && !m_rechazada && pausaDesde({0, relojDeEntradas()}))
        terminar();
    revisarTrasEntrada(false);
    // The entry goes on: its pause is looked at again when it may have come.
    if (!m_trasEntrada.empty() && m_abierta && !m_rechazada)
        m_pausa.start(int(std::clamp<qint64>(kPausaMs - (relojDeEntradas() - m_ultima.leido), 1, kPausaMs)));
}

void EntradaRechazada::revisarTrasEntrada(bool trasLaTecla)
{
    std::vector<Pendiente> quedan;
    for (Pendiente& p : m_trasEntrada) {
        if (!p.campo)
            continue;
        if (escribiendoEn(p.campo)) {
            quedan.push_back(std::move(p));
            continue;
        }
        correr(std::move(p), trasLaTecla);
    }
    m_trasEntrada = std::move(quedan);
    if (m_trasEntrada.empty())
        m_pausa.stop();
}

void EntradaRechazada::correr(Pendiente p, bool trasLaTecla)
{
    if (m_pulsado && QGuiApplication::mouseButtons() != Qt::NoButton) {
        // A click is being made (its press may have ended the entry): it
        // records what the screen showed at the press, not what waited.
        m_trasSoltar.push_back(std::move(p));
        return;
    }
    if (trasLaTecla) {
        // After the key that ended the entry was handled (the Enter that
        // records what was typed records it, not what waited).
        QMetaObject::invokeMethod(
            p.campo.data(), [c = p.campo, t = std::move(p.trabajo)] { Espera::Despues(c.data(), t); }, Qt::QueuedConnection);
    } else {
        Espera::Despues(p.campo, std::move(p.trabajo));
    }
}

void EntradaRechazada::Soltado()
{
    m_pulsado = false;
    if (m_trasSoltar.empty())
        return;
    // After the release was handled: the click acted first.
    for (Pendiente& p : std::exchange(m_trasSoltar, {}))
        if (p.campo)
            correr(std::move(p), true);
}

void EntradaRechazada::rechazadaSinTimbre(QWidget* campo)
{
    if (!m_trasSuCaja || cajaDe(campo))
        return;
    m_sinTimbre = true;
    m_finSinTimbre.start(int(kPausaMs));
}

void EntradaRechazada::terminar(bool trasLaTecla)
{
    // What was refused unheard after the entry's box went rings as it ends.
    if (m_rechazada && m_sinTimbre)
        avisar(m_ventanaRechazada, kAvisoTrasCaja);
    m_trasSuCaja = false;
    m_abierta = false;
    m_rechazada = false;
    m_finEnPausa = false;
    m_enCaja = false;
    m_cabeza.clear();
    if (!m_trasEntrada.empty())
        revisarTrasEntrada(trasLaTecla);
}

void EntradaRechazada::rechazarEntrada(QWidget* campo, const QString& aviso)
{
    m_trasSuCaja = false;
    m_rechazada = true;
    m_ventanaRechazada = campo ? campo->window() : nullptr;
    ++m_rechazadas;
    tomarCabeza();
    avisar(campo, aviso);
}

void EntradaRechazada::rechazarDesde(QWidget* campo, const Momento& momento, const QString& aviso)
{
    m_abierta = true;
    m_ultima = momento;
    rechazarEntrada(campo, aviso);
}

void EntradaRechazada::avisar(QWidget* campo, const QString& palabra)
{
    m_timbre.Sonar();
    // The beep tells of every key of the entry refused so far.
    m_sinTimbre = false;
    m_finSinTimbre.stop();
    // The word shows once the wait is over (inside it, the wait's own notice is
    // said there), unless the operator's next entry was taken by then. A box up
    // is to be read and answered first; the entries a box refused as it showed
    // are told with it, even when a wait still holds the window under it.
    const quint64 aviso = ++m_avisos;
    const QString texto = !palabra.isEmpty() ? palabra : cajaArriba() ? kAvisoCaja : kAviso;
    QObject* contexto = m_cajaQueRechaza ? static_cast<QObject*>(m_cajaQueRechaza.data())
                      : campo            ? static_cast<QObject*>(campo->window())
                                         : qApp;
    Espera::Despues(contexto, [this, aviso, texto] {
        if (aviso == m_avisos)
            m_aviso.Mostrar(texto);
    });
}

void EntradaRechazada::tomarCabeza()
{
    for (const QPointer<QWidget>& c : std::as_const(m_cabeza)) {
        if (!c || m_porVaciar.contains(c))
            continue;
        m_porVaciar.append(c);
        Espera::Despues(c, [this, c] { vaciar(c); });
    }
    m_cabeza.clear();
}

void EntradaRechazada::vaciar(const QPointer<QWidget>& campo)
{
    if (m_porVaciar.removeAll(campo) > 0 && campo)
        vaciarCampo(campo);
}

void EntradaRechazada::vaciarPendientes()
{
    // Before the program takes the operator's next key or click: a head whose
    // window no wait holds goes now, even when its turn in the event loop has
    // not come yet.
    m_porVaciar.removeAll(QPointer<QWidget>());
    const QList<QPointer<QWidget>> pendientes = m_porVaciar;
    for (const QPointer<QWidget>& c : pendientes)
        Espera::Despues(c, [this, c] { vaciar(c); });
}

} // namespace kit
