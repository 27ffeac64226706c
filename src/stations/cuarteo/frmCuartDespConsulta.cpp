// F5 and "Consultar" on the station: the lookup the focused field's tag asks for.
#include "ConsultaCampoCuarteo.h"
#include "frmCuartDesp.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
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
    const auto es = [&](const char* nombre) { return tag.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; };
    ConsultaCampoCuarteo consulta(gDB(), gConsulta());
    const QString lote = campo(QStringLiteral("IDTROPA"))->text();
    QString elegido;
    if (es("PIEZA")) {
        elegido = consulta.Pieza(lote);
    } else if (es("V_MA_ARTICULOS")) {
        elegido = consulta.Articulo();
    } else if (es("V_MV_TROPA_PLANILLA")) {
        QString planilla;
        elegido = consulta.Lote(lote, Edita, planilla);
        if (!elegido.isEmpty())
            lblplanilla->setText(planilla);
    } else if (es("V_TA_FAMILIAS")) {
        elegido = consulta.Familia();
    } else {
        elegido = consulta.Tabla(tag);
        if (es("FECHA"))
            return;
    }
    elegido = elegido.trimmed();
    if (elegido.isEmpty())
        return;
    activo->setText(elegido);
    if (es("PIEZA"))
        CmdCargar_Click();
}
