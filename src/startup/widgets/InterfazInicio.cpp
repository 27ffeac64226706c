/*
 * Installs three start-up hooks: the login dialog shown through MostrarFrmAcceso, a factory that
 * gives Dll_Display a new Lbf_CtrlDisplay on each request, and the database-wait notice.
 */
#include "InterfazInicio.h"
#include "EsperaBaseDatos.h"
#include "Lbf_CtrlDisplay.h"
#include "frmAcceso.h"
#include "startup/DialogoAcceso.h"
#include <QComboBox>
#include <QLineEdit>

namespace ModGlobal {

void MostrarFrmAcceso(DatosDialogoAcceso& datos)
{
    frmAcceso dialogo;
    // The constructor has already put the first saved connection in the boxes; these values
    // replace it.
    dialogo.TxtDbName->setText(datos.DbName);
    dialogo.TxtServidor->setText(datos.Servidor);
    dialogo.TxtUserId->setText(datos.UserId);
    dialogo.TxtUserPassword->setText(datos.UserPassword);
    dialogo.CboPlataformaDB->setCurrentIndex(datos.Plataforma);
    dialogo.MostrarMotivo(datos.Motivo);
    // The boxes are copied back after the dialog closes, whether the operator connected or
    // cancelled; Aceptar tells which.
    dialogo.exec();
    datos.Aceptar = dialogo.Aceptar;
    datos.DbName = dialogo.TxtDbName->text();
    datos.Servidor = dialogo.TxtServidor->text();
    datos.UserId = dialogo.TxtUserId->text();
    datos.UserPassword = dialogo.TxtUserPassword->text();
    datos.Plataforma = dialogo.CboPlataformaDB->currentIndex();
}

void InstalarInterfazInicio()
{
    InstalarDialogoAcceso(&MostrarFrmAcceso);
    Dll_Display::instalarVentana([] { return std::make_unique<Lbf_CtrlDisplay>(); });
    InstalarAvisoEsperaBase();
}

} // namespace ModGlobal
