#pragma once
// A word the program says for a while where a window says what it is doing: its
// status bar's "MENSAJE" panel, its status bar, or its process line
// "LblProceso", in the window in use, else in any window on screen. Once the
// word goes, the place says again what it said before, unless something else
// was written there meanwhile (that stays).
#include <QPointer>
#include <QString>

class QLabel;
class QStatusBar;
class QWidget;

namespace kit {

class AvisoEnVentana {
public:
    // Says `texto`; false when no window on screen has such a place.
    bool Mostrar(const QString& texto);
    // The word goes.
    void Quitar();
    // The word is said and nothing wrote over it.
    bool Mostrado() const;
    // The word said last.
    const QString& Texto() const { return m_texto; }

private:
    QString m_texto;
    QPointer<QLabel> m_etiqueta;  // the place: a panel or a process line
    QPointer<QStatusBar> m_barra; // or a status bar without panels
    QString m_antes;              // what the place said before
    QPointer<QWidget> m_encima;   // the sibling the place was under before it was raised (none: it was on top)
    bool m_elevada = false;
};

} // namespace kit
