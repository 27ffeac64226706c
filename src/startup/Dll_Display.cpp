#include "Dll_Display.h"
#include "platform/ui/Dialogs.h"
#include <array>

namespace {

// The sign without a screen: it keeps its texts and never reports a cancel.
class VentanaSinPantalla final : public VentanaCartel {
public:
    void fijarTitulo(const QString&) override {}
    void mostrarCancelar(bool) override {}
    void mostrar() override {}
    void ocultar() override {}
    void fijarLinea(int indice, const QString& texto) override
    {
        if (indice >= 0 && indice < int(m_lineas.size()))
            m_lineas[indice] = texto;
    }
    QString linea(int indice) const override
    {
        return indice >= 0 && indice < int(m_lineas.size()) ? m_lineas[indice] : QString();
    }
    void repintar() override {}
    bool cancelado() const override { return false; }
    void siempreVisible(bool) override {}

private:
    std::array<QString, 3> m_lineas;
};

Dll_Display::FabricaVentana& fabrica()
{
    static Dll_Display::FabricaVentana f;
    return f;
}

} // namespace

void Dll_Display::instalarVentana(FabricaVentana nueva) { fabrica() = std::move(nueva); }

VentanaCartel& Dll_Display::ventana()
{
    if (!m_ventana) {
        if (fabrica())
            m_ventana = fabrica()();
        if (!m_ventana)
            m_ventana = std::make_unique<VentanaSinPantalla>();
        if (m_bloquear)
            m_ventana->bloquearOtrasVentanas(true);
    }
    return *m_ventana;
}

QString Dll_Display::NuloAVacio(const Variant& valor) { return valor.toString(); }

void Dll_Display::CartelInicio(const QString& Titulo, qint16 PermiteCancelar)
{
    VentanaCartel& v = ventana();
    v.fijarTitulo(Titulo);
    v.mostrarCancelar(PermiteCancelar != 0);
    v.mostrar();
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<Variant>& L1, const std::optional<Variant>& l2,
                                const std::optional<Variant>& l3)
{
    VentanaCartel& v = ventana();
    const std::optional<Variant>* lineas[] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i)
        if (lineas[i]->has_value())
            v.fijarLinea(i, NuloAVacio(**lineas[i]));
    v.repintar();
    Cancelado = v.cancelado();
    ui::DoEvents();
}

void Dll_Display::CartelCerrar()
{
    if (m_ventana)
        m_ventana->ocultar();
    m_ventana.reset();
}

void Dll_Display::Siempre_Visible(bool vNewValue) { ventana().siempreVisible(vNewValue); }

void Dll_Display::BloquearOtrasVentanas(bool activo)
{
    m_bloquear = activo;
    if (activo && !m_ventana)
        ventana(); // loaded hidden, with the block on
    else if (m_ventana)
        m_ventana->bloquearOtrasVentanas(activo);
}

Dll_Display& gCartel()
{
    static Dll_Display cartel;
    return cartel;
}
