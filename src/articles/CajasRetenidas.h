#pragma once
// While the article save holds the database's write lock, no box may wait on the
// operator: on the embedded engine every other station's writer would wait behind
// it. Inside this scope a box that the save or a module it calls (the article
// resolution, the classification codes, a one-row lookup) would show is held back
// instead: it gets the answer that ends the step asking (Abort, Cancel, No; OK for
// a plain message), and the first one is kept, to become the save's refusal, shown
// once the transaction is rolled back. Input boxes count as cancelled, file dialogs
// as closed. A box asked by work the save's statements let run meanwhile (a timer,
// the port, a window event, while a statement waits for another program's lock)
// is not the save's: it shows as ever and the save goes on. The scope installs
// itself as the program's dialogs and puts back the ones it found when it ends.
#include "data/Rechazo.h"
#include "platform/ui/Dialogs.h"
#include <optional>

class CajasRetenidas : private ui::Dialogs {
public:
    CajasRetenidas();
    ~CajasRetenidas() override;
    CajasRetenidas(const CajasRetenidas&) = delete;
    CajasRetenidas& operator=(const CajasRetenidas&) = delete;

    // The first box held back, as a refusal: its text and title, its icon on an
    // OK button. None while nothing asked.
    const std::optional<Rechazo>& Primera() const { return m_primera; }

private:
    int message(const QString& text, int style, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const ui::FileRequest& request) override;
    QString saveFile(const ui::FileRequest& request) override;
    void Retener(const QString& texto, int estilo, const QString& titulo);
    // The box is asked by work a pump runs, not by the save.
    bool ajena() const { return ui::NivelBombeo() > m_nivel; }

    ui::Dialogs* m_anteriores;
    int m_nivel; // the pumps running when the save began
    std::optional<Rechazo> m_primera;
};
