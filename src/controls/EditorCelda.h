#pragma once
// The in-cell editor of a GrillaFlex: a line edit laid over the grid's current
// cell, opened by a key or a double-click and closed by the navigation keys, by
// the grid taking the focus back or by the current cell moving on.
//
// The editor knows where and how to edit; what a cell may hold stays with the
// screen: it decides which cells open, sets the editor's field properties and
// passes its validation to cerrar(). The screen keeps its handler names
// (MsflexGridEdt, EditKeyCode ...) and calls these in their steps.
//
//   EditorCelda editor(*MSFlexGrid5, *txtEdit); // txtEdit a child of the grid's viewport
//   editor.ubicar(); editor.sembrar(KeyAscii); txtEdit->setFocus();
//   runSteps(mode, handler, editor.pasosTecla(KeyCode));
//   editor.cerrar(fila, columna, true, [&] { return validar(txtEdit); });
#include "platform/runtime/ErrorRunner.h"
#include <QString>
#include <functional>
#include <vector>

class GrillaFlex;
class QLineEdit;

class EditorCelda {
public:
    // Styles the editor as an editing cell (pale yellow, no frame). Both must
    // outlive this object.
    EditorCelda(GrillaFlex& grilla, QLineEdit& editor);

    GrillaFlex& grilla() const { return m_grilla; }
    QLineEdit& editor() const { return m_editor; }

    // Lays the editor over the grid's current cell and shows it.
    void ubicar();
    // The text the editor opens with: for a key code 0 to 32 (none, Enter,
    // space) the cell's text with the cursor at its end; any other character
    // replaces it, as typing over a cell does.
    void sembrar(int KeyAscii);

    // The steps of the editor's navigation keys: Esc drops the text and gives the
    // grid the focus; Enter gives the grid the focus (the screen's focus handler
    // copies the text); Up and Down do so and move one row (Down to column 0).
    // Every key ends by bringing a cut-off current cell into view.
    std::vector<Step> pasosTecla(int KeyCode);

    // Hides the editor (the grid takes the focus first, so the focus does not
    // wander to the next control). With `copiar`, `aceptar` validates the text
    // and, when it accepts, the text goes into cell (fila, columna): a refused
    // value never reaches the grid. Nothing happens while the editor is hidden.
    void cerrar(int fila, int columna, bool copiar, const std::function<bool()>& aceptar = {});

    // True while cerrar() moves the focus: the grid's focus and cell-change
    // events that causes are not the operator's and must not close it again.
    bool cerrando() const { return m_cerrando; }

private:
    GrillaFlex& m_grilla;
    QLineEdit& m_editor;
    bool m_cerrando = false;
};
