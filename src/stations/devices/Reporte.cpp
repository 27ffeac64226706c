#include "Reporte.h"
#include "FuenteReportes.h"
#include "data/CarpetaPrograma.h"
#include "platform/report/LogOnText.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");

// The launcher's box: Retry runs the failed setting again, Ignore goes on with
// the next one, Abort leaves. A log-on text may travel in a description, so
// what the operator reads has its password masked.
int preguntarError(const RuntimeError& error)
{
    return ui::MsgBox(QStringLiteral("Ha ocurrido el siguiente error: ") + QString::number(error.Number())
                          + QLatin1Char(' ') + report::maskLogOnText(error.Description())
                          + QStringLiteral(" ContErr% = ") + QLatin1Char('0'),
                      ui::vbAbortRetryIgnore + ui::vbCritical, kAviso);
}

bool terminaEnSeparador(const QString& carpeta)
{
    return carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\'));
}

bool tieneCarpeta(const QString& nombre)
{
    return nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\'));
}

// The log-on of the report the control addresses now, one piece per step.
void agregarPasosConexion(std::vector<Step>& pasos, report::ReportControl& control, const QString& conexion)
{
    pasos.push_back([&control, conexion] { control.setConnectionText(conexion); });
    pasos.push_back([&control, conexion] { control.setLogOnDataSource(report::logOnDataSource(conexion)); });
    pasos.push_back([&control, conexion] { control.setLogOnUser(report::logOnUser(conexion)); });
    pasos.push_back([&control, conexion] { control.setLogOnPassword(report::logOnPassword(conexion)); });
}

} // namespace

QString CarpetaSistema()
{
    return gUtilidades().CarpetaConBarra(CarpetaPrograma());
}

void Reporte(report::ReportControl& CrystalReport1, const QString& NombreRep, const std::vector<QString>& orden,
             const QString& Formula, const QString& gConnString, const TextoOpcional& TituloParametro,
             const TextoOpcional& TituloParametro1, const TextoOpcional& TituloParametro2,
             const TextoOpcional& TituloParametro3, const TextoOpcional& TituloParametro4, const QString& SR1,
             const QString& SR2, const QString& SR3)
{
    QString carpeta;
    std::vector<Step> pasos;
    pasos.push_back([&] { carpeta = CarpetaSistema(); });
    pasos.push_back([&] {
        if (carpeta.trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("Se debe informar la Variable pPathSistema$ del Control ") + QStringLiteral("CrystalReport1"),
                       ui::vbOKOnly + ui::vbCritical, kAviso);
            throw LeaveProcedure{};
        }
    });
    pasos.push_back([&] {
        if (!terminaEnSeparador(carpeta))
            carpeta += QLatin1Char('/');
    });
    if (!gConnString.trimmed().isEmpty())
        agregarPasosConexion(pasos, CrystalReport1, gConnString);
    pasos.push_back([&] {
        CrystalReport1.setReportFile(tieneCarpeta(NombreRep) ? NombreRep : carpeta + NombreRep + QStringLiteral(".rpt"));
    });
    pasos.push_back([&] { CrystalReport1.setSelectionFormula(Formula); });

    const TextoOpcional* formulas[] = {&TituloParametro, &TituloParametro1, &TituloParametro2, &TituloParametro3,
                                       &TituloParametro4};
    for (int posicion = 0; posicion < 5; ++posicion)
        if (const TextoOpcional& texto = *formulas[posicion])
            pasos.push_back([&CrystalReport1, posicion, texto] { CrystalReport1.setFormula(posicion, *texto); });

    for (std::size_t i = 0; i < orden.size(); ++i)
        pasos.push_back([&CrystalReport1, posicion = int(i), campo = orden[i]] { CrystalReport1.setSortField(posicion, campo); });

    for (const QString* subreporte : {&SR1, &SR2, &SR3}) {
        if (subreporte->trimmed().isEmpty())
            continue;
        pasos.push_back([&CrystalReport1, nombre = *subreporte] { CrystalReport1.setSubreport(nombre); });
        agregarPasosConexion(pasos, CrystalReport1, gConnString);
    }
    pasos.push_back([&] { CrystalReport1.setSubreport(QString()); });
    pasos.push_back([&] {
        // A screen printing before the start-up installed the source (a host
        // that opens a screen on its own) still reads through the program's connection.
        if (!report::programSource())
            InstalarFuenteReportes();
        CrystalReport1.printReport();
    });

    runSteps(ErrorMode::Dialog, preguntarError, pasos);
}

void PrnOtrasFormulas(report::ReportControl& CrystalReport1, const std::vector<QString>& Formulas, short PosInicial)
{
    int posicion = PosInicial;
    try {
        for (const QString& formula : Formulas)
            CrystalReport1.setFormula(posicion++, formula);
    } catch (const std::exception& e) {
        ui::MsgBox(report::maskLogOnText(RuntimeError::from(e).Description()), ui::vbOKOnly + ui::vbCritical,
                   QStringLiteral("Aviso al operador - OtrasFormulas"));
    }
}
