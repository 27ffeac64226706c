#include "clsMW.h"
#include "GrillaFlex.h"
#include "data/RegistroErrores.h"
#include "data/TratarError.h"
#include "platform/ui/Dialogs.h"
#include <QAbstractScrollArea>
#include <QDateTime>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

clsMW::clsMW(QObject* parent) : QObject(parent) {}

clsMW::~clsMW()
{
    for (auto it = m_ventanas.rbegin(); it != m_ventanas.rend(); ++it) {
        if (it->visor)
            it->visor->removeEventFilter(this);
        if (it->ventana)
            it->ventana->removeEventFilter(this);
    }
}

bool clsMW::InitMouseWheel(QWidget* lhWnd)
{
    // Widgets destroyed since they were given are forgotten.
    m_ventanas.erase(std::remove_if(m_ventanas.begin(), m_ventanas.end(), [](const Ventana& v) { return !v.ventana; }),
                     m_ventanas.end());
    if (!lhWnd) {
        zShowError(QStringLiteral("ssc_Subclass"), QStringLiteral("Invalid window handle"));
        return false;
    }
    if (std::any_of(m_ventanas.begin(), m_ventanas.end(), [&](const Ventana& v) { return v.ventana == lhWnd; })) {
        zShowError(QStringLiteral("ssc_Subclass"), QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    Ventana v{lhWnd, nullptr};
    // A scroll area's wheel events reach its viewport; the area itself sees only
    // those the viewport leaves.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(lhWnd)) {
        v.visor = area->viewport();
        v.visor->installEventFilter(this);
    }
    lhWnd->installEventFilter(this);
    m_ventanas.push_back(v);
    return true;
}

bool clsMW::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::Wheel)
        return false;
    for (const Ventana& v : m_ventanas)
        if (v.ventana && (v.ventana == o || v.visor == o))
            return ProcesarRueda(v.ventana, *static_cast<QWheelEvent*>(e));
    return false;
}

bool clsMW::ProcesarRueda(QWidget* ventana, const QWheelEvent& e) const
{
    const int distancia = e.angleDelta().y();
    if (distancia == 0)
        return false;
    QScrollBar* barra = nullptr;
    if (auto* grilla = qobject_cast<GrillaFlex*>(ventana))
        barra = grilla->verticalScrollBar();
    else if (auto* propia = qobject_cast<QScrollBar*>(ventana))
        barra = propia;
    else
        barra = ventana->findChild<QScrollBar*>(QStringLiteral("DataGridSplitVScroll"));
    if (!barra)
        return false;
    barra->triggerAction(distancia < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    return true;
}

void clsMW::zShowError(const QString& rutina, const QString& mensaje) const
{
    const QString origen = QStringLiteral("clsMW.") + rutina;
    RegistroErrores::AgregarLinea(
        ModGlobal::CarpetaRegistroGlobal() + RegistroErrores::kNombreRegistro,
        RegistroErrores::LineaRegistro(QDateTime::currentDateTime(), QString(), origen + QStringLiteral(": ") + mensaje, 0));
    ui::MsgBox(mensaje + QLatin1Char('.'), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error in ") + origen);
}
