#include "PantallaClientes.h"
#include "customers/FrmCliEventual.h"
#include "startup/IniciarAplicacion.h"

namespace app {

namespace {

// Exit code 0 after an accept (F2 or F3), 1 after a cancel.
int abrir(const LineaComandos& linea, bool esCliente)
{
    ModGlobal::IniciarAplicacion(false, linea.parametros);
    FrmCliEventual pantalla;
    pantalla.esCliente = esCliente;
    pantalla.exec();
    return pantalla.Aceptar ? 0 : 1;
}

} // namespace

int AbrirClientes(const LineaComandos& linea)
{
    return abrir(linea, true);
}

int AbrirProveedores(const LineaComandos& linea)
{
    return abrir(linea, false);
}

} // namespace app
