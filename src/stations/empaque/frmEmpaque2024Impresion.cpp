// Printing on the packing screen: a box's label, its reprint, the primary label
// run that closes the order, and the order's weighing sheet.
#include "frmEmpaque2024.h"
#include "CortesEmpaque.h"
#include "EtiquetasEmpaque.h"
#include "stations/comun/DescripcionEstacion.h"
#include "OrdenEmpaque.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/ui/Dialogs.h"
#include "startup/GlobalesInicio.h"
#include "stations/devices/modTropas.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// A text inside a selection or a formula: between quotes, its quotes doubled.
QString entreComillas(const QString& texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

void frmEmpaque2024::Reporte(const QString& NombreRep, const std::vector<QString>& orden, const QString& Formula,
                             const QString& gConnString, const TextoOpcional& TituloParametro,
                             const TextoOpcional& TituloParametro1, const TextoOpcional& TituloParametro2,
                             const TextoOpcional& TituloParametro3, const TextoOpcional& TituloParametro4, const QString& SR1,
                             const QString& SR2, const QString& SR3)
{
    ::Reporte(CrystalReport1, NombreRep, orden, Formula, gConnString, TituloParametro, TituloParametro1,
              TituloParametro2, TituloParametro3, TituloParametro4, SR1, SR2, SR3);
}

void frmEmpaque2024::Imprimir(qint32 ElId)
{
    if (!ChkImprimir->isChecked())
        return;
    imprimirEtiqueta(QStringLiteral("{V_MV_TROPA_ROMANEO.id}=") + QString::number(ElId));
}

void frmEmpaque2024::imprimirEtiqueta(const QString& seleccion)
{
    QString plantilla = QStringLiteral("V_MV_ETIQUETA_EMPAQUESEC.RPT");
    if (EsOvino) {
        CorteActual = campo(QStringLiteral("Categoria"))->text().trimmed();
        plantilla = QStringLiteral("V_MV_ETIQUETA_EMPAQUESEC_") + CorteActual + QStringLiteral(".RPT");
    }
    CrystalReport1.setDestination(chkPantalla->isChecked() ? report::Destination::Window : report::Destination::Printer);
    const QString vacio;
    Reporte(CarpetaSistema() + plantilla, {QString()}, seleccion, gConnStringODBC, vacio, vacio, vacio, vacio, vacio);
}

void frmEmpaque2024::cmdReimprimirUno_Click()
{
    const int fila = MSFlexGrid5->Row();
    runSteps(ErrorMode::Skip, {}, {
        [&] {
            if (!ModificarUno())
                throw LeaveProcedure{};
        },
        [&] {
            // The label is read as the row now shows the box: one the file no
            // longer holds so prints nothing, and the order is loaded again.
            const std::optional<LineaMostrada> caja = lineaDeFila(fila);
            if (!ChkImprimir->isChecked() || !caja)
                return;
            imprimirEtiqueta(caja->SeleccionEtiqueta(DescripcionEstacion::Empaque()));
            const std::optional<qint64> n = numeroOrden(false);
            if (!n)
                return;
            if (const std::optional<Rechazo> aviso = caja->TrasEtiqueta(gDB(), DescripcionEstacion::Empaque(), *n,
                                                                        CrystalReport1.lastOutcome().records))
                VigenciaLista::MostrarRechazo(*aviso, [this] { CmdIniciar_Click(); });
        },
    });
    // The selected box got its change here: the next weighing is a new box, as
    // after a change through "Confirma Pesada".
    ModificandoCaja = false;
}

void frmEmpaque2024::CmdPrimario_Click()
{
    QString corte = cmbCortes->currentText();
    if (corte.left(90).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("DEBE ELEGIR EL TIPO DE ETIQUETA"));
        return;
    }
    const std::optional<qint64> n = numeroOrden();
    if (!n)
        return;
    const bool abierta = !LblFinalizada->isVisible();
    EtiquetasEmpaque etiquetas(gDB(), gUsuarioActual);
    EtiquetasEmpaque::Corrida corrida;
    corrida.orden = *n;
    corrida.tropa = CabeceraEstacion::Numero(campo(QStringLiteral("IdTropa"))->text());
    corrida.ovino = EsOvino;
    corrida.finalizada = !abierta;
    corrida.congelado = CHKCONGELADO->isChecked();
    corrida.alvacio = CHKALVACIO->isChecked();
    QDateTime fecha;
    parseDate(campo(QStringLiteral("FECHA"))->text(), &fecha);
    corrida.fecha = fecha.date();
    corrida.piezas = piezasListadas(EsOvino ? MarcasStock::Tabla::Stock : MarcasStock::Tabla::Salida);
    corrida.maquina = gEntorno().NombreMaquina();
    // The question counts what the run will label: the listed pieces the order
    // still holds (one taken by another order or released since the load is not).
    const std::optional<int> piezas = etiquetas.PiezasAEtiquetar(corrida);
    if (!piezas)
        return;
    QString pregunta = QStringLiteral(" Se imprimiran las etiquetas para ") + QString::number(*piezas)
                       + QStringLiteral(" piezas/animales \r\n") + corte.left(90) + QStringLiteral("\r\n");
    if (abierta)
        pregunta += QStringLiteral("Recuerde que al imprimir las etiquetas se cierra la produccion\r\n");
    if (ui::MsgBox(pregunta + QStringLiteral("-CONFIRMA ? "), ui::vbYesNo | ui::vbQuestion, QStringLiteral("ATENCION")) != ui::vbYes)
        return;
    if (!corte.contains(cortes::kSeparador))
        corte = etiquetas.EntradaDeTexto(corte);
    const QString codigo = cortes::Codigo(corte);
    corrida.corte = corte;
    corrida.anunciadas = *piezas;
    int filas = 0;
    if (const std::optional<Rechazo> aviso = etiquetas.Grabar(corrida, &filas)) {
        aviso->Mostrar();
        return;
    }
    // The order is closed now: the screen shows it as any finished order, at once.
    MostrarFinalizada(orden().Cabeceras().Leer(*n).finalizacion);
    // A weight shown for the finished order (read, typed or taken from its grid)
    // belongs to no box of it.
    txtfields[2]->clear();
    m_pesoCopiado = false;

    const QString orden = QString::number(*n);
    const QString seleccion =
        EsOvino ? QStringLiteral("{V_MV_TROPA_STOCK.nroremito}=") + entreComillas(orden)
                      + QStringLiteral(" AND {V_MV_TROPA_STOCK.TC}='") + DescripcionEstacion::Empaque().marcaTc
                      + QStringLiteral("'")
                : QStringLiteral("{V_MV_TROPA_STOCK.clasif4}=") + entreComillas(orden)
                      + QStringLiteral(" AND {V_MV_TROPA_STOCK.IDTROPA}=") + QString::number(corrida.tropa.value_or(0))
                      + QStringLiteral(" ");
    CrystalReport1.setDestination(chkPantalla->isChecked() ? report::Destination::Window : report::Destination::Printer);
    std::vector<QString> plantillas;
    TextoOpcional nombre = QString(), titular = QString();
    if (EtiquetasEmpaque::Corte6(codigo)) {
        TxtCopias->setText(QStringLiteral("6"));
        plantillas = {QStringLiteral("V_MV_ETIQUETA_EMPAQUEPRI_6C.RPT")};
    } else if (EtiquetasEmpaque::Corte3(codigo)) {
        TxtCopias->setText(QStringLiteral("1"));
        plantillas = {QStringLiteral("V_MV_ETIQUETA_EMPAQUEPRI_COC.RPT"), QStringLiteral("V_MV_ETIQUETA_EMPAQUEPRI_COD.RPT"),
                      QStringLiteral("V_MV_ETIQUETA_EMPAQUEPRI_COT.RPT")};
    } else {
        TxtCopias->setText(QString::number(filas));
        nombre = QStringLiteral("NOMBREREP=") + entreComillas(cortes::Descripcion(corte));
        titular = QStringLiteral("TITULARCUIT=")
                  + entreComillas(etiquetas.TextoEtiqueta(codigo, corrida.congelado, corrida.alvacio));
        plantillas = {QStringLiteral("V_MV_ETIQUETA_EMPAQUEPRI.RPT")};
    }
    const QString vacio;
    for (const QString& plantilla : plantillas) {
        CrystalReport1.setCopies(1);
        Reporte(CarpetaSistema() + plantilla, {QString()}, seleccion, gConnStringODBC, nombre, titular, vacio, vacio, vacio);
    }
}

void frmEmpaque2024::cmdImprimirRomaneoInterno_Click()
{
    if (campo(QStringLiteral("FECHA"))->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("debe seleccionar la FECHA"));
        return;
    }
    const std::optional<qint64> n = numeroOrden();
    if (!n || !modTropas::ArmarPlanillaEmpaque(qint32(*n), EmpaqueSecundario))
        return;
    CrystalReport1.setDestination(report::Destination::Window);
    const QString orden = QString::number(*n);
    const QString usuario = QStringLiteral(" AND  {V_MV_TROPA_AUX.Usuario}=") + entreComillas(gSeccionIni + QStringLiteral("_X"));
    const QString vacio;
    if (EmpaqueSecundario)
        Reporte(CarpetaSistema() + QStringLiteral("RP_TROPA_EMPAQUE_S.RPT"), {QString()},
                QStringLiteral("{V_MV_TROPA_AUX.secuencia}= ") + orden + usuario, gConnStringODBC, vacio, vacio, vacio, vacio,
                vacio);
    else
        Reporte(CarpetaSistema() + QStringLiteral("RP_TROPA_EMPAQUE.RPT"), {QString()},
                QStringLiteral("{V_MV_TROPA_AUX.corral}= ") + entreComillas(orden) + usuario, gConnStringODBC, vacio, vacio,
                vacio, vacio, vacio);
}
