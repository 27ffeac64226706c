/*
 * Lays a line edit over the grid's current cell, seeds its text from the key that opened it, and
 * builds the step lists for its navigation keys. It closes the editor and copies the text into the
 * grid only after the caller's check passes. cerrar raises m_cerrando around each focus move, so
 * the grid's handlers can tell those moves from the operator's.
 */
#include "EditorCelda.h"
#include "GrillaFlex.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QLineEdit>

EditorCelda::EditorCelda(GrillaFlex& grilla, QLineEdit& editor) : m_grilla(grilla), m_editor(editor)
{
    m_editor.setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffd0; }")); // red 255, green 255, blue 208
    m_editor.setFrame(false);
}

void EditorCelda::ubicar()
{
    m_editor.setGeometry(m_grilla.visualRect(m_grilla.model()->index(m_grilla.Row() - 1, m_grilla.Col())));
    m_editor.show();
}

void EditorCelda::sembrar(int KeyAscii)
{
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        m_editor.setText(m_grilla.TextMatrix(m_grilla.Row(), m_grilla.Col()));
        m_editor.setCursorPosition(int(m_editor.text().size()));
    } else {
        m_editor.setText(QString(QChar(KeyAscii)));
        m_editor.setCursorPosition(1);
    }
}

std::vector<Step> EditorCelda::pasosTecla(int KeyCode)
{
    GrillaFlex& g = m_grilla;
    std::vector<Step> pasos;
    switch (KeyCode) {
    case teclas::vbKeyEscape:
        // Esc closes without copying, so the typed text is dropped before the grid takes the
        // focus.
        pasos = {[this, &g] { cerrar(g.Row(), g.Col(), false); }, [&g] { g.setFocus(); }};
        break;
    case teclas::vbKeyReturn:
        pasos = {[&g] { g.setFocus(); }, [] { ui::DoEvents(); }};
        break;
    case teclas::vbKeyUp:
        pasos = {[&g] { g.setFocus(); }, [] { ui::DoEvents(); }, [&g] {
                     if (g.Row() > 1)
                         g.setRow(g.Row() - 1);
                 }};
        break;
    case teclas::vbKeyDown:
        pasos = {[&g] { g.setFocus(); }, [] { ui::DoEvents(); }, [&g] {
                     // Down stops on the last row, Rows() - 1, instead of moving past it, just as
                     // Up stops on row 1.
                     if (g.Row() != g.Rows() - 1) {
                         g.setRow(g.Row() + 1);
                         g.setCol(0);
                     }
                 }};
        break;
    default:
        break;
    }
    pasos.push_back([&g] { g.MostrarCeldaCortada(); });
    return pasos;
}

void EditorCelda::cerrar(int fila, int columna, bool copiar, const std::function<bool()>& aceptar)
{
    if (!m_editor.isVisible())
        return;
    const QString texto = m_editor.text();
    {
        ui::ReentryGuard guardia(m_cerrando);
        if (m_editor.hasFocus())
            m_grilla.setFocus();
        m_editor.hide();
    }
    if (!copiar)
        return;
    // With no check given, the text is accepted. The check runs after the editor is hidden and
    // before the cell is written, so a refusal leaves the cell's old text in place.
    const bool aceptado = !aceptar || aceptar();
    if (QApplication::focusWidget() == &m_editor) {
        // A refusal gives the focus back to the editor, which is hidden by now.
        ui::ReentryGuard guardia(m_cerrando);
        m_grilla.setFocus();
    }
    if (aceptado)
        m_grilla.setTextMatrix(fila, columna, texto);
}
