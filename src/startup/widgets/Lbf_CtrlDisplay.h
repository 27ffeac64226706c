#pragma once
// The progress sign's window: borderless, white, slightly transparent, centred on
// the screen, with three centred bold lines, a turning picture and an optional
// cancel button. Only Dll_Display drives it.
#include "startup/Dll_Display.h"
#include <QPixmap>
#include <memory>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

class QLabel;
class QPushButton;
namespace kit {
class Espera;
}

class Lbf_CtrlDisplay final : public QWidget, public VentanaCartel {
    Q_OBJECT
public:
    explicit Lbf_CtrlDisplay(QWidget* parent = nullptr);

    // VentanaCartel
    void fijarTitulo(const QString& titulo) override;
    void mostrarCancelar(bool visible) override;
    void mostrar() override;
    void ocultar() override;
    void fijarLinea(int indice, const QString& texto) override;
    QString linea(int indice) const override;
    void repintar() override;
    bool cancelado() const override;
    void siempreVisible(bool activo) override;
    void bloquearOtrasVentanas(bool activo) override;

    // The frame list; a frame it does not hold leaves the current picture.
    void fijarCuadros(const QVector<QPixmap>& cuadros) { m_cuadros = cuadros; }
    int cuadroActual() const { return m_contador; }

    QVector<QLabel*> LblCtrol;
    QLabel* Image1 = nullptr;
    QPushButton* CmdDisplayCancelar = nullptr;
    QTimer* Timer1 = nullptr;

    ~Lbf_CtrlDisplay() override;

protected:
    // The window manager's close (Alt+F4) is the cancel button's click when the
    // sign shows one; the sign itself goes when its work ends.
    void closeEvent(QCloseEvent* evento) override;

private:
    void avanzarCuadro();
    void mostrarCuadro(int numero);
    static QVector<QPixmap> cuadrosGiratorios();

    QVector<QPixmap> m_cuadros; // frames 1 to 12 at indexes 0 to 11
    std::unique_ptr<kit::Espera> m_bloqueo; // the block: a wait of the form kit
    int m_contador = 0;
};
