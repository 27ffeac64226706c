// The data-collector import: every pending code of zone "C" is replayed as a
// piece key, exactly as if the operator had entered it at the station.
#include "frmCuartDesp.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "stations/comun/ColectorCodigos.h"
#include <QLineEdit>

void frmCuartDesp::CmdColector_Click()
{
    ImportarCodigosColector(gDB(), gUsuarioActual, [&](const QString& codigo) {
        txtfields[0]->setText(codigo);
        CmdCargar_Click();
    });
}
