// F7 of the occasional-customer screen: the typed tax id checked and the fields
// filled from the taxpayer registry; and the registration certificate page.
#include "FrmCliEventual.h"
#include "ModCuitAFIP.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include "startup/DocumentoCUIT.h"
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

void FrmCliEventual::CmdValidaCuit_Click()
{
    mostrarProceso(QStringLiteral("Procesando..."));
    const QString tipeado = Campo(QStringLiteral("NUMERO_DOCUMENTO"))->text();
    if (!ModCuitAFIP::NumeroParaPadron(tipeado)) {
        // The line goes once the field holds a number F7 takes.
        mostrarRechazo(Campo(QStringLiteral("NUMERO_DOCUMENTO")), QStringLiteral("El Cuit Informado no es válido!"),
                       &ModCuitAFIP::NumeroParaPadron);
        enfocarRechazado(Campo(QStringLiteral("NUMERO_DOCUMENTO")));
        return;
    }
    QString numero = tipeado;
    numero.remove(QLatin1Char('-')).remove(QLatin1Char('/')).remove(QLatin1Char('.')).remove(QLatin1Char(' '));

    ModCuitAFIP::DatosPadron d;
    {
        // While the registry is asked, Esc or "Cancelar" stop the request and
        // close the screen; every other key and click waits for nothing.
        kit::Espera espera({QString(), [this] { reject(); }, {CmdCancelar}});
        d = ModCuitAFIP::consultaPadronContribuyentesAFIP(numero);
    }
    if (d.Cancelado)
        return; // Esc: the screen is closing
    if (d.Error) {
        LblProceso->setStyleSheet(QStringLiteral("background-color: white;"));
        mostrarProceso(d.TextoError);
        lblDetalle[0]->setText(QStringLiteral("..."));
        lblDetalle[3]->setText(QStringLiteral("..."));
        ui::MsgBox(d.TextoError, ui::vbOKOnly | ui::vbInformation, QStringLiteral("Atencion"));
        return;
    }
    // The fields in their order; a database failure asks the error dialog (Retry
    // runs the step again, Ignore goes on with the next one).
    QString provincia;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("CMDVALIDACUIT")),
             {
                 [&] { provincia = CodProvincia(d.Provincia); },
                 [&] {
                     QLineEdit* fantasia = Campo(QStringLiteral("FANTASIA"));
                     if (fantasia->text().trimmed().isEmpty())
                         fantasia->setText(Campo(QStringLiteral("CONTACTO"))->text());
                     Campo(QStringLiteral("CONTACTO"))->setText(d.Denominacion);
                     Campo(QStringLiteral("CALLE"))->setText(d.Direccion);
                     Campo(QStringLiteral("LOCALIDAD"))->setText(d.Localidad);
                     Campo(QStringLiteral("NUMERO_DOCUMENTO"))->setText(numero);
                     Campo(QStringLiteral("IVA"))->setText(d.CondicionIva.isEmpty() ? QStringLiteral("3") : d.CondicionIva);
                     Campo(QStringLiteral("DOCUMENTOTIPO"))->setText(ModGlobal::CodigoTipoDocCUIT().trimmed());
                     Campo(QStringLiteral("PROVINCIA"))->setText(provincia);
                     Campo(QStringLiteral("CPOSTAL"))->setText(d.cod_postal.trimmed());
                 },
                 [&] { CampoValida(Campo(QStringLiteral("PROVINCIA"))); },
                 [&] { CampoValida(Campo(QStringLiteral("IVA"))); },
                 [&] { CampoValida(Campo(QStringLiteral("DOCUMENTOTIPO"))); },
                 [&] {
                     if (d.Localidad.trimmed().isEmpty() && !d.cod_postal.trimmed().isEmpty())
                         CampoValida(Campo(QStringLiteral("CPOSTAL")));
                 },
             });
    mostrarProceso(QStringLiteral("..."));
}

void FrmCliEventual::CmdConstancia_Click()
{
    const QString servidor = ModGlobal::Cfg(QStringLiteral("ServidorConstanciaAFIP")).trimmed();
    // Only the digits of the typed number go into the address.
    const QString numero = Campo(QStringLiteral("NUMERO_DOCUMENTO"))->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (servidor.isEmpty()) {
        mostrarProceso(QStringLiteral("La pagina de constancias de AFIP no esta configurada (ServidorConstanciaAFIP)"));
        return;
    }
    gEntorno().EjecutarDocumento(0, QStringLiteral("open"),
                                 QStringLiteral("https://") + servidor
                                     + QStringLiteral("/padron-puc-constancia-internet/ConsultaConstanciaAction.do?") + numero,
                                 QString(), QString(), 1);
}
