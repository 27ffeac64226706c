#pragma once
// The operator of the screen tests that run the program's own windows: a click as
// a test sends it, and the program's own boxes closed as the operator closes them.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include "platform/ui/qt/QtDialogs.h"
#include <QTest>

inline void Clic(QWidget* w, QPoint donde = {})
{
    QTest::mouseClick(w, Qt::LeftButton, {}, donde.isNull() ? w->rect().center() : donde);
}

// The program's own boxes while it lives: each box that shows is noted and closed
// as the operator closes it, with Enter or with a click on its button; a box that
// takes neither is noted and taken away, so the test ends.
class CajasDelPrograma {
public:
    CajasDelPrograma() : m_antes(ui::installDialogs(&m_qt)) {}
    ~CajasDelPrograma() { ui::installDialogs(m_antes); }
    bool conClic = false;
    // The boxes are noted and left to the test's own operator to answer.
    bool sinCerrarlas = false;
    QStringList vistas, sinCerrar;

    void atender()
    {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja)
            return;
        if (caja != m_actual) {
            m_actual = caja;
            m_intentos = 0;
            vistas << caja->text();
        }
        if (sinCerrarlas)
            return;
        if (++m_intentos > 3) {
            sinCerrar << caja->text();
            caja->done(0);
            return;
        }
        if (conClic)
            Clic(caja->defaultButton() ? caja->defaultButton() : caja->buttons().front());
        else
            QTest::keyClick(caja, Qt::Key_Return);
    }
    bool abierta() const { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }

private:
    ui::QtDialogs m_qt;
    ui::Dialogs* m_antes;
    QPointer<QMessageBox> m_actual;
    int m_intentos = 0;
};
