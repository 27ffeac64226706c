#pragma once
// Checks made on a modal window from a timer callback, while the window's own
// event loop waits for it: a failed ASSERT leaves the callback early, and the
// window, still open, would hold the test until ctest's time-out. Made first in
// the callback, a CierreModal closes the modal window open then when the callback
// ends, unless the callback closed it itself, so the test fails at once.
//
//   QTimer::singleShot(0, [&] {
//       CierreModal cierre;
//       auto* d = qobject_cast<FrmCampos*>(cierre.ventana());
//       ASSERT_NE(d, nullptr);
//       ...
//   });
#include <QApplication>
#include <QDialog>
#include <QPointer>

class CierreModal {
public:
    CierreModal() : m_ventana(QApplication::activeModalWidget()) {}
    ~CierreModal()
    {
        if (!m_ventana || !m_ventana->isVisible())
            return;
        if (auto* dialogo = qobject_cast<QDialog*>(m_ventana.data()))
            dialogo->reject();
        else
            m_ventana->close();
    }
    CierreModal(const CierreModal&) = delete;
    CierreModal& operator=(const CierreModal&) = delete;

    // The modal window open when the callback began (none: nullptr).
    QWidget* ventana() const { return m_ventana; }

private:
    QPointer<QWidget> m_ventana;
};
