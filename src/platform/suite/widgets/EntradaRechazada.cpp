#include "EntradaRechazada.h"
#include "Espera.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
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

} // namespace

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

bool EntradaRechazada::pausaDesde(const Momento& ahora) const
{
    // The keys' own times when both have one (a burst read after a wait keeps
    // its spacing); else when they were read.
    if (ahora.sistema != 0 && m_ultima.sistema != 0 && ahora.sistema >= m_ultima.sistema)
        return ahora.sistema - m_ultima.sistema >= quint64(kPausaMs);
    return ahora.leido - m_ultima.leido >= kPausaMs;
}

bool EntradaRechazada::Pulsacion(QKeyEvent& tecla, QWidget* campo, bool retenida)
{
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
    if (tecla.timestamp() == 0)
        tecla.setTimestamp(++m_marcas);
    const bool rechazada = decidir(clase, ahora, campo, retenida);
    // A press refused goes no further; one a wait holds is refused by the wait.
    if (!rechazada && !retenida)
        m_vistas[m_siguienteVista++ % m_vistas.size()] = {&tecla, tecla.key(), tecla.timestamp()};
    return rechazada;
}

bool EntradaRechazada::decidir(Clase clase, const Momento& ahora, QWidget* campo, bool retenida)
{
    if (m_abierta && pausaDesde(ahora))
        terminar();
    switch (clase) {
    case Clase::Escritura:
        if (m_rechazada) {
            m_ultima = ahora;
            return true;
        }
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
        return false;
    case Clase::Fin:
        if (m_rechazada) {
            terminar();
            return true;
        }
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
        terminar();
        return false;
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
    m_teclasRechazadas.insert(tecla.key());
}

bool EntradaRechazada::Liberacion(const QKeyEvent& tecla)
{
    if (!m_teclasRechazadas.contains(tecla.key()))
        return false;
    // A key held down repeats; its last release ends it.
    if (!tecla.isAutoRepeat())
        m_teclasRechazadas.remove(tecla.key());
    return true;
}

bool EntradaRechazada::Anticipo(const QKeyEvent& tecla) const
{
    if (!m_rechazada)
        return false;
    const Clase clase = ClaseDe(tecla);
    return (clase == Clase::Escritura || clase == Clase::Fin) && !pausaDesde(momentoDe(tecla));
}

void EntradaRechazada::Clic()
{
    terminar();
    vaciarPendientes();
}

void EntradaRechazada::terminar()
{
    m_abierta = false;
    m_rechazada = false;
    m_cabeza.clear();
}

void EntradaRechazada::rechazarEntrada(QWidget* campo)
{
    m_rechazada = true;
    QApplication::beep();
    tomarCabeza();
    // The word shows once the wait is over (inside it, the wait's own notice is
    // said there), unless the operator's next entry was taken by then.
    const quint64 aviso = ++m_avisos;
    Espera::Despues(campo ? campo->window() : nullptr, [this, aviso] {
        if (aviso == m_avisos)
            m_aviso.Mostrar(kAviso);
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
