#include "FormularioKit.h"
#include "AyudanteCampos.h"
#include "Espera.h"
#include "TeclasClasicas.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

FormularioKit::Consulta& consultaInstalada()
{
    static FormularioKit::Consulta consulta;
    return consulta;
}

} // namespace

namespace kit {

void ConectarBotones(QObject* receptor, std::initializer_list<BotonManejador> tabla)
{
    for (const BotonManejador& b : tabla)
        QObject::connect(b.boton, &QPushButton::clicked, receptor, [m = b.manejador] { m(); });
}

} // namespace kit

// Remembers the entry field a window gives the focus to when it opens. The
// screens' field handlers pass over a focus the window gives (it comes back after
// every dialog), so without this the field the operator starts in would be no
// field at all for F5 and "Consultar" until the operator moved.
class FormularioKit::FocoAlAbrir : public QObject {
public:
    explicit FocoAlAbrir(QWidget& ventana) : QObject(&ventana), m_ventana(ventana) { ventana.installEventFilter(this); }
    ~FocoAlAbrir() override { dejar(); }

    QLineEdit* campo() const { return m_campo; }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == &m_ventana) {
            // Shown by the program (not restored by the window manager): the next
            // focus inside is the opening one.
            if (evento->type() == QEvent::Show && !evento->spontaneous() && !m_esperando) {
                m_campo = nullptr;
                m_esperando = true;
                qApp->installEventFilter(this);
            } else if (evento->type() == QEvent::Hide && !evento->spontaneous()) {
                dejar();
            }
            return false;
        }
        if (m_esperando && evento->type() == QEvent::FocusIn) {
            auto* widget = qobject_cast<QWidget*>(objeto);
            if (widget && m_ventana.isAncestorOf(widget)) {
                dejar();
                m_campo = qobject_cast<QLineEdit*>(widget);
            }
        }
        return false;
    }

private:
    void dejar()
    {
        if (m_esperando)
            qApp->removeEventFilter(this);
        m_esperando = false;
    }

    QWidget& m_ventana;
    QPointer<QLineEdit> m_campo;
    bool m_esperando = false;
};

const QString FormularioKit::kPreguntaBorrado = QStringLiteral("Esta seguro de borrar el registro seleccionado?");

FormularioKit::FormularioKit(QWidget& ventana) : m_ventana(ventana), m_focoAlAbrir(new FocoAlAbrir(ventana)) {}

QLineEdit* FormularioKit::campoAlAbrir() const
{
    return m_focoAlAbrir->campo();
}

void FormularioKit::InstalarConsulta(Consulta consulta)
{
    consultaInstalada() = std::move(consulta);
}

void FormularioKit::ConsultarCampo()
{
    if (const Consulta& consulta = consultaInstalada())
        consulta(m_ventana, campoActivo());
}

QWidget* FormularioKit::campoActivo() const
{
    QWidget* foco = QApplication::focusWidget();
    return foco && m_ventana.isAncestorOf(foco) ? foco : nullptr;
}

bool FormularioKit::ConfirmarBorrado(const QString& pregunta, int botones)
{
    if (ui::MsgBox(pregunta, botones, QStringLiteral("Atencion")) != ui::vbYes)
        return false;
    if (!pantallaAlDia())
        throw LeaveProcedure{};
    return true;
}

int FormularioKit::dialogoError(const RuntimeError& error)
{
    return gUtilidades().DialogoError(error);
}

void FormularioKit::atender(const std::function<void()>& accion)
{
    ui::ReentryGuard guardia(m_ocupado);
    if (!guardia.entered())
        return;
    // The action is a wait: what the operator does to the screen meanwhile is
    // refused, so the action works with what the screen held when it began.
    kit::Espera espera;
    try {
        if (pantallaAlDia())
            accion();
    } catch (const LeaveProcedure&) {
    } catch (const std::exception& e) {
        gUtilidades().DialogoError(RuntimeError::from(e, m_ventana.objectName()), Variant(ui::vbOKOnly | ui::vbCritical));
    }
}

void FormularioKit::enfocar(QWidget* control)
{
    if (m_ventana.isVisible() && control->isEnabled())
        control->setFocus();
}

void FormularioKit::enfocarRechazado(QWidget* control)
{
    enfocar(control);
    // Selected now: the keyboard may come back to it only once the box that
    // refused it is gone and its window active again (no focus event then).
    if (auto* caja = qobject_cast<QLineEdit*>(control); caja && caja->isEnabled())
        caja->selectAll();
}

void FormularioKit::conectarAtendidos(std::initializer_list<kit::BotonManejador> tabla)
{
    for (const kit::BotonManejador& b : tabla)
        QObject::connect(b.boton, &QPushButton::clicked, &m_ventana, [this, m = b.manejador] { atender(m); });
}

bool FormularioKit::teclaConsulta(QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F5)
        return false;
    atender([this] { ConsultarCampo(); });
    return true;
}

void FormularioKit::confirmarCampo(int KeyCode, bool graba, bool seMueve, const std::function<bool()>& confirmar)
{
    if (!gAyudanteCampos().EsTeclaConfirmar(KeyCode))
        return;
    if (graba && KeyCode != teclas::vbKeyReturn) {
        // Leaving the weight records nothing: the arrows only move, as Tab
        // does, and Esc keeps the keyboard and the weight where they are. (An
        // action under way holds the window: its keys never get here.)
        if (!ocupado())
            gAyudanteCampos().SiguienteCampo(Variant(KeyCode));
        return;
    }
    atender([&] {
        if (confirmar() && seMueve)
            gAyudanteCampos().SiguienteCampo(Variant(KeyCode));
    });
}

QLineEdit* FormularioKit::campoPorDatosSiHay(const std::vector<QLineEdit*>& campos, const QString& nombre) const
{
    int i = m_indiceCampo.value(nombre, -1);
    if (i < 0 || std::size_t(i) >= campos.size()) {
        i = gAyudanteCampos().CampoPorNombre(nombre, campos);
        if (i >= 0)
            m_indiceCampo.insert(nombre, i);
    }
    return i < 0 ? nullptr : campos[std::size_t(i)];
}

QLineEdit* FormularioKit::campoPorDatos(const std::vector<QLineEdit*>& campos, const QString& nombre) const
{
    QLineEdit* campo = campoPorDatosSiHay(campos, nombre);
    if (!campo)
        throw RuntimeError(ErrorEstandar::ElementoDeMatrizInexistente, m_ventana.objectName()).ConDetalle(nombre);
    return campo;
}

bool FormularioKit::despacharCampo(QObject* watched, QEvent* evento, const std::vector<QLineEdit*>& campos,
                                   const EventosCampo& eventos)
{
    auto* caja = qobject_cast<QLineEdit*>(watched);
    const auto donde = caja ? std::find(campos.begin(), campos.end(), caja) : campos.end();
    if (donde == campos.end())
        return false;
    const int indice = int(donde - campos.begin());
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (eventos.focoRecibido)
            eventos.focoRecibido(indice);
        if (eventos.gotFocus && kit::FocoDelOperador(evento))
            eventos.gotFocus(indice);
        return false;
    case QEvent::FocusOut:
        if (eventos.focoPerdido)
            eventos.focoPerdido(indice);
        if (eventos.lostFocus && kit::FocoDelOperador(evento))
            eventos.lostFocus(indice);
        return false;
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (eventos.escDeLaPantalla && tecla->key() == Qt::Key_Escape)
            return false;
        // A key held down acts once, as it is pressed: its repeats never confirm
        // a field nor move the keyboard on. Enter held in KILOS would record the
        // piece again with the next reading shown, or confirm KILOS emptied by
        // the recording, or move on and take the next weight typed elsewhere.
        if (gAyudanteCampos().EsTeclaConfirmar(teclas::desdeQt(tecla->key())) && kit::Espera::EsRepeticion(*tecla))
            return true;
        std::function<void(int, int)> keyDown;
        if (eventos.keyDown)
            keyDown = [&](int codigo, int shift) { eventos.keyDown(indice, codigo, shift); };
        std::function<void(int&)> keyPress;
        if (eventos.keyPress)
            keyPress = [&](int& caracter) { eventos.keyPress(indice, caracter); };
        return kit::EntregarTecla(tecla, caja, keyDown, keyPress);
    }
    case QEvent::KeyRelease: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (eventos.keyUp && !tecla->isAutoRepeat())
            eventos.keyUp(indice, teclas::desdeQt(tecla->key()), kit::ShiftDe(tecla));
        return false;
    }
    default:
        return false;
    }
}
