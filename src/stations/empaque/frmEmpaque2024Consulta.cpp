// F5 and "Consultar": the lookup of the field focused last, by its tag
// (stations/comun/ConsultaCampoEstacion.h); the value chosen goes through the
// same path as a typed one.
#include "frmEmpaque2024.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "startup/Configuracion.h"
#include "stations/comun/ConsultaCampoEstacion.h"
#include <QLineEdit>

void frmEmpaque2024::ConsultarCampo()
{
    // Before the operator moved the focus: the field the window opened on.
    if (!CampoActivo)
        CampoActivo = campoAlAbrir();
    if (!CampoActivo)
        return;
    const QString tag = CampoActivo->property("Tag").toString().trimmed();
    auto es = [&](const char* t) { return tag.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    if (tag.isEmpty())
        return;
    ConsultaCampoEstacion::Contexto contexto;
    contexto.ovino = EsOvino;
    if (es("V_MA_ARTICULOS")) {
        // Choosing an article starts a new box, even when the lookup is cancelled.
        ModificandoCaja = false;
        if (!EsOvino)
            contexto.tipoDesposte = ModGlobal::Cfg(QStringLiteral("TipoDesposte"));
    }
    const ConsultaCampoEstacion::Eleccion e =
        ConsultaCampoEstacion(gDB(), gConsulta(), DescripcionEstacion::Empaque()).Consultar(tag, contexto);
    if (e.aviso) {
        e.aviso->Mostrar();
        return;
    }
    if (e.valor.isEmpty())
        return;
    CampoActivo->setText(e.valor);
    if (es("PIEZA"))
        CmdCargar_Click();
    else
        CampoValida(CampoActivo);
}

QWidget* frmEmpaque2024::campoActivo() const
{
    return CampoActivo;
}
