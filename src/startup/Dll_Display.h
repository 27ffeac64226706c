#pragma once
// The progress sign: a small modeless window with up to three centred lines, a
// turning picture and, when the caller allows it, a cancel button. It does not
// stop the work itself; it records that the operator pressed the button so the
// caller can ask and stop. One program-wide object, gCartel().
//
// The window is supplied by the widgets library (installed with
// Dll_Display::instalarVentana); without one, the sign keeps its state and shows
// nothing, so code without a screen can still report progress.
#include "platform/runtime/Variant.h"
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// What the sign asks of its window.
class VentanaCartel {
public:
    virtual ~VentanaCartel() = default;
    virtual void fijarTitulo(const QString& titulo) = 0;
    virtual void mostrarCancelar(bool visible) = 0;
    virtual void mostrar() = 0;
    virtual void ocultar() = 0;
    virtual void fijarLinea(int indice, const QString& texto) = 0;
    virtual QString linea(int indice) const = 0;
    virtual void repintar() = 0;
    virtual bool cancelado() const = 0; // the cancel button was pressed since the window was created
    virtual void siempreVisible(bool activo) = 0;
    // While on, the program's other windows (those open when it was switched on)
    // take no clicks or keys, and a window manager's close of one comes after the
    // block (a wait of the form kit); windows opened later, such as a question
    // asked during the work, take them. A window without a screen has nothing to block.
    virtual void bloquearOtrasVentanas(bool activo) {}
};

class Dll_Display {
public:
    using FabricaVentana = std::function<std::unique_ptr<VentanaCartel>()>;

    // Sets the title, shows or hides the cancel button (any non-zero value shows
    // it) and shows the sign without blocking.
    void CartelInicio(const QString& Titulo, qint16 PermiteCancelar);
    // Replaces the lines that are passed (Null shows as an empty line), repaints,
    // reports in `Cancelado` whether the button was pressed and lets pending
    // events run once.
    void CartelMostrar(bool& Cancelado, const std::optional<Variant>& L1 = std::nullopt,
                       const std::optional<Variant>& l2 = std::nullopt,
                       const std::optional<Variant>& l3 = std::nullopt);
    // Hides and releases the window; the next use starts with a fresh one.
    void CartelCerrar();
    // Keeps the sign above other windows (true) or returns it to the normal order.
    void Siempre_Visible(bool vNewValue);
    // Blocks input to the program's other windows while work that must not be
    // interrupted from them runs (the sign's window is loaded, still hidden, when
    // there is none); it stays on for a window loaded again after CartelCerrar
    // until it is switched off.
    void BloquearOtrasVentanas(bool activo);

    // The window in use, created on first use (for tests and the window's owner).
    VentanaCartel& ventana();
    bool tieneVentana() const { return m_ventana != nullptr; }

    // The factory the widgets library installs; nullptr goes back to the
    // window-less sign.
    static void instalarVentana(FabricaVentana fabrica);

private:
    static QString NuloAVacio(const Variant& valor);
    std::unique_ptr<VentanaCartel> m_ventana;
    bool m_bloquear = false;
};

// The program-wide sign, created on first use.
Dll_Display& gCartel();
