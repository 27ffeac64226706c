#include "AvisoEnVentana.h"
#include <QApplication>
#include <QLabel>
#include <QStatusBar>

namespace kit {

namespace {

// Where `ventana` says what it is doing: its status bar's "MENSAJE" panel, its
// status bar, or its process line.
bool lugarDelAviso(QWidget* ventana, QPointer<QLabel>& etiqueta, QPointer<QStatusBar>& barra)
{
    if (auto* b = ventana->findChild<QStatusBar*>()) {
        if (auto* panel = b->findChild<QLabel*>(QStringLiteral("MENSAJE")))
            etiqueta = panel;
        else
            barra = b;
        return true;
    }
    if (auto* linea = ventana->findChild<QLabel*>(QStringLiteral("LblProceso"))) {
        etiqueta = linea;
        return true;
    }
    return false;
}

} // namespace

bool AvisoEnVentana::Mostrar(const QString& texto)
{
    Quitar();
    m_texto = texto;
    // The window in use first, else any on screen.
    bool hay = false;
    if (QWidget* activa = QApplication::activeWindow())
        hay = lugarDelAviso(activa, m_etiqueta, m_barra);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!hay && w->isVisible())
            hay = lugarDelAviso(w, m_etiqueta, m_barra);
    if (m_etiqueta) {
        m_antes = m_etiqueta->text();
        m_etiqueta->setText(texto);
        // A window's process line can lie under a list the window shows over it
        // (the list as you type): the word goes on top while it is said.
        if (QWidget* padre = m_etiqueta->parentWidget()) {
            const QObjectList& hermanos = padre->children();
            for (qsizetype i = hermanos.indexOf(m_etiqueta.data()) + 1; i < hermanos.size() && !m_encima; ++i)
                if (hermanos[i]->isWidgetType())
                    m_encima = static_cast<QWidget*>(hermanos[i]);
            if (m_encima) {
                m_etiqueta->raise();
                m_elevada = true;
            }
        }
    } else if (m_barra) {
        m_antes = m_barra->currentMessage();
        m_barra->showMessage(texto);
    }
    return hay;
}

bool AvisoEnVentana::Mostrado() const
{
    return (m_etiqueta && m_etiqueta->text() == m_texto) || (m_barra && m_barra->currentMessage() == m_texto);
}

void AvisoEnVentana::Quitar()
{
    // What was written there meanwhile stays.
    if (m_etiqueta && m_etiqueta->text() == m_texto)
        m_etiqueta->setText(m_antes);
    if (m_etiqueta && m_elevada && m_encima)
        m_etiqueta->stackUnder(m_encima);
    if (m_barra && m_barra->currentMessage() == m_texto) {
        if (m_antes.isEmpty())
            m_barra->clearMessage();
        else
            m_barra->showMessage(m_antes);
    }
    m_etiqueta = nullptr;
    m_barra = nullptr;
    m_encima = nullptr;
    m_elevada = false;
    m_antes.clear();
    m_texto.clear();
}

} // namespace kit
