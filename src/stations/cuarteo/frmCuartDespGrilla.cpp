// The grid of recorded output pieces.
#include "frmCuartDesp.h"
#include <QLineEdit>

void frmCuartDesp::AsignarDatos(long Identificacion)
{
    (void)Identificacion;
    runSteps(ErrorMode::Skip, {}, {
        [&] { txtfields[1]->setText(QString::number(UltimaSecuencia())); },
        [&] { txtfields[2]->clear(); },
        [&] { enfocar(txtfields[2]); },
        // After a run load only the fields are prepared; the grid stays as the
        // load wrote it.
        [&] {
            if (!PesadaRegistrada)
                throw LeaveProcedure{};
        },
    });
}
