// F5 and "Consultar" on the station: the lookup the focused field's tag asks for
// (stations/comun/ConsultaCampoEstacion.h).
#include "frmCuartDesp.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "stations/comun/ConsultaCampoEstacion.h"
#include <QLabel>
#include <QLineEdit>

void frmCuartDesp::ConsultarCampo()
{
    // Before the operator moved the focus: the field the window opened on.
    QLineEdit* activo = CampoActivo ? CampoActivo : campoAlAbrir();
    if (!activo)
        return;
    const QString tag = activo->property("Tag").toString().trimmed();
    if (tag.isEmpty())
        return;
    ConsultaCampoEstacion::Contexto contexto;
    contexto.lote = campo(QStringLiteral("IDTROPA"))->text();
    contexto.edita = Edita;
    const ConsultaCampoEstacion::Eleccion e =
        ConsultaCampoEstacion(gDB(), gConsulta(), DescripcionEstacion::Cuarteo()).Consultar(tag, contexto);
    if (e.aviso) {
        e.aviso->Mostrar();
        return;
    }
    if (e.valor.isEmpty())
        return;
    if (!e.planilla.isEmpty())
        lblplanilla->setText(e.planilla);
    activo->setText(e.valor);
    // A piece is loaded at once; any other value waits for the operator's Enter.
    if (tag.compare(QStringLiteral("PIEZA"), Qt::CaseInsensitive) == 0)
        CmdCargar_Click();
}
