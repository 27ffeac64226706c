#include "FormularioKit.h"
#include "AyudanteCampos.h"
#include "TeclasClasicas.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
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

const QString FormularioKit::kPreguntaBorrado = QStringLiteral("Esta seguro de borrar el registro seleccionado?");

FormularioKit::FormularioKit(QWidget& ventana) : m_ventana(ventana) {}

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
    return ui::MsgBox(pregunta, botones, QStringLiteral("Atencion")) == ui::vbYes;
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
    try {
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

QLineEdit* FormularioKit::campoPorDatos(const std::vector<QLineEdit*>& campos, const QString& nombre) const
{
    int i = m_indiceCampo.value(nombre, -1);
    if (i < 0 || std::size_t(i) >= campos.size()) {
        i = gAyudanteCampos().CampoPorNombre(nombre, campos);
        if (i >= 0)
            m_indiceCampo.insert(nombre, i);
    }
    if (i < 0)
        throw RuntimeError(340, QStringLiteral("No existe el elemento de la matriz de controles: ") + nombre,
                           m_ventana.objectName());
    return campos[std::size_t(i)];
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
        if (eventos.gotFocus && kit::FocoDelOperador(evento))
            eventos.gotFocus(indice);
        return false;
    case QEvent::FocusOut:
        if (eventos.lostFocus && kit::FocoDelOperador(evento))
            eventos.lostFocus(indice);
        return false;
    case QEvent::KeyPress: {
        std::function<void(int, int)> keyDown;
        if (eventos.keyDown)
            keyDown = [&](int codigo, int shift) { eventos.keyDown(indice, codigo, shift); };
        std::function<void(int&)> keyPress;
        if (eventos.keyPress)
            keyPress = [&](int& caracter) { eventos.keyPress(indice, caracter); };
        return kit::EntregarTecla(static_cast<QKeyEvent*>(evento), caja, keyDown, keyPress);
    }
    default:
        return false;
    }
}
