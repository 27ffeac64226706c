// Printing on the station screen: the label of each output piece, its reprint
// from the grid, the run's weighing sheet and the report-path setting.
#include "frmCuartDesp.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include "startup/GlobalesInicio.h"
#include "startup/widgets/PreparacionPantalla.h"
#include "stations/devices/modTropas.h"
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {

const QString kEtiquetaPieza = QStringLiteral("V_MV_ETIQUETA_CUARTEO_10X15.rpt");
const QString kPlanillaCuarteo = QStringLiteral("RP_TROPA_CUARTEO.RPT");
const QString kClaveRuta = QStringLiteral("RutaReporteMenundencias");

// Runs an action each time the watched control loses the focus.
class AlPerderFoco : public QObject {
public:
    AlPerderFoco(QObject* padre, std::function<void()> accion) : QObject(padre), m_accion(std::move(accion)) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusOut)
            m_accion();
        return false;
    }

private:
    std::function<void()> m_accion;
};

// A whole number that fits an identity or a run number; false for anything else.
bool entero32(const QString& texto, qint32* numero)
{
    const std::optional<qint64> valor = EnteroEnRango(texto, std::numeric_limits<qint32>::min(), kMayorEntero);
    if (valor)
        *numero = qint32(*valor);
    return bool(valor);
}

// A text value of the record selection: between quotes, its own quotes doubled.
QString textoSeleccion(const QString& texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

void frmCuartDesp::conectarImpresion()
{
    conectarAtendidos({
        {cmdreimprimirsolo, [this] { cmdreimprimirsolo_Click(); }},
        {cmdReimprimirUno, [this] { cmdReimprimirUno_Click(); }},
        {cmdImprimirRomaneoInterno, [this] { cmdImprimirRomaneoInterno_Click(); }},
        {cmdBuscarRuta, [this] { cmdBuscarRuta_Click(); }},
    });
    auto* alPerderFoco = new AlPerderFoco(this, [this] { txtRuta_LostFocus(); });
    alPerderFoco->setObjectName(kFiltroPantalla);
    txtRuta->installEventFilter(alPerderFoco);
}

void frmCuartDesp::Reporte(const QString& NombreRep, const std::vector<QString>& orden, const QString& Formula,
                           const QString& gConnString, const TextoOpcional& TituloParametro,
                           const TextoOpcional& TituloParametro1, const TextoOpcional& TituloParametro2,
                           const TextoOpcional& TituloParametro3, const TextoOpcional& TituloParametro4,
                           const QString& SR1, const QString& SR2, const QString& SR3)
{
    ::Reporte(CrystalReport1, NombreRep, orden, Formula, gConnString, TituloParametro, TituloParametro1, TituloParametro2,
              TituloParametro3, TituloParametro4, SR1, SR2, SR3);
    avisarSalidaEnArchivo();
}

void frmCuartDesp::avisarSalidaEnArchivo()
{
    const report::PrintOutcome& salida = CrystalReport1.lastOutcome();
    if (!salida.inPlaceOfPrinter && !salida.inPlaceOfWindow)
        return;
    const QString carpeta = QDir::toNativeSeparators(QFileInfo(salida.file).absolutePath());
    if (carpeta == m_carpetaAvisada)
        return;
    m_carpetaAvisada = carpeta;
    // Told once, in the message panel where it stays, rather than in a box that
    // would hold up the weighing at the first label.
    ModGlobal::CargarBarraEstado(sbStatusBar, (salida.inPlaceOfPrinter ? QStringLiteral("Sin impresora")
                                                                       : QStringLiteral("Sin vista previa"))
                                                  + QStringLiteral(": las etiquetas y planillas se guardan como PDF en ")
                                                  + carpeta);
}

void frmCuartDesp::PrnOtrasFormulas(const std::vector<QString>& Formulas, short PosInicial)
{
    ::PrnOtrasFormulas(CrystalReport1, Formulas, PosInicial);
}

void frmCuartDesp::Imprimir(qint32 ElId)
{
    if (!ChkImprimir->isChecked())
        return;
    etiquetasPedidas.push_back(ElId);
    imprimirEtiqueta(QStringLiteral("{V_MV_TROPA_CUARTEODESP.id}=") + QString::number(ElId));
}

void frmCuartDesp::imprimirEtiqueta(const QString& seleccion)
{
    CrystalReport1.setDestination(chkPantalla->isChecked() ? report::Destination::Window : report::Destination::Printer);
    const QString vacio;
    Reporte(CarpetaSistema() + kEtiquetaPieza, {QString()}, seleccion, gConnStringODBC, vacio, vacio, vacio, vacio, vacio);
}

void frmCuartDesp::reimprimir(int fila)
{
    if (!ChkImprimir->isChecked())
        return;
    const std::optional<LineaMostrada> linea = lineaDeFila(fila);
    // A row that shows no piece asks for no piece's label (identity 0): none prints.
    etiquetasPedidas.push_back(linea ? qint32(linea->id) : 0);
    if (!linea)
        return;
    // The label's own read finds the piece as the row shows it, or prints nothing.
    imprimirEtiqueta(linea->SeleccionEtiqueta(DescripcionEstacion::Cuarteo()));
    qint64 preparacion = 0;
    if (!numeroPreparacion(&preparacion))
        return;
    if (const std::optional<Rechazo> aviso = linea->TrasEtiqueta(gDB(), DescripcionEstacion::Cuarteo(), preparacion,
                                                                 CrystalReport1.lastOutcome().records))
        VigenciaLista::MostrarRechazo(*aviso, [this] { CmdIniciar_Click(); });
}

qint32 frmCuartDesp::idFilaActual() const
{
    qint32 id = 0;
    entero32(MSFlexGrid5->TextMatrix(MSFlexGrid5->Row(), 9), &id);
    return id;
}

void frmCuartDesp::cmdreimprimirsolo_Click()
{
    runSteps(ErrorMode::Skip, {}, {[&] { reimprimir(MSFlexGrid5->Row()); }});
}

void frmCuartDesp::cmdReimprimirUno_Click()
{
    // The row's correction writes its weight, lot and sheet; another product in
    // the product field would be silently dropped, so it is refused instead.
    const int fila = MSFlexGrid5->Row();
    const QString articulo = MSFlexGrid5->TextMatrix(fila, 1);
    const QString codigoFila = articulo.left(articulo.indexOf(QStringLiteral(" - "))).trimmed();
    const QString producto = campo(QStringLiteral("Categoria"))->text().trimmed();
    if (idFilaActual() > 0 && !producto.isEmpty() && producto.compare(codigoFila, Qt::CaseInsensitive) != 0) {
        ui::MsgBox(QStringLiteral("El producto de una pieza grabada no se cambia con Reimprimir/Modificar.\n"
                                  "Para cambiarlo borre la pieza y vuelva a pesarla."),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
        enfocar(campo(QStringLiteral("Categoria")));
        return;
    }
    // The label follows the row's correction, as the row then shows the piece;
    // a piece deleted, or no longer in the file as shown, gets none.
    runSteps(ErrorMode::Skip, {}, {
        [&] {
            if (!ModificarUno())
                throw LeaveProcedure{};
        },
        [&] { reimprimir(fila); },
    });
}

void frmCuartDesp::cmdImprimirRomaneoInterno_Click()
{
    if (campo(QStringLiteral("FECHA"))->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("debe seleccionar la FECHA"));
        return;
    }
    QLineEdit* preparacion = campo(QStringLiteral("IDPREPARACION"));
    const QString numeroTexto = preparacion->text().trimmed();
    qint32 numero = 0;
    if (!entero32(numeroTexto, &numero)) {
        ui::MsgBox(QStringLiteral("Debe indicar el número de la Orden de Produccion"), ui::vbInformation,
                   QStringLiteral("Aviso al operador..."));
        preparacion->setFocus();
        return;
    }
    // A sheet whose rows could not be written would show old or missing weights.
    if (!modTropas::ArmarPlanillaCuarteo(numero))
        return;
    CrystalReport1.setDestination(report::Destination::Window);
    const QString seleccion = QStringLiteral("{V_MV_TROPA_AUX.SECUENCIA}= ") + numeroTexto
                              + QStringLiteral(" AND  {V_MV_TROPA_AUX.Usuario}=")
                              + textoSeleccion(gSeccionIni + QStringLiteral("_X"));
    const QString vacio;
    Reporte(CarpetaSistema() + kPlanillaCuarteo, {QString()}, seleccion, gConnStringODBC, vacio, vacio, vacio, vacio, vacio);
}

void frmCuartDesp::cmdBuscarRuta_Click()
{
    QString archivo;
    runSteps(ErrorMode::Skip, {}, {
        [&] {
            archivo = ui::dialogs().openFile(
                {QStringLiteral("BUSCAR REPORTE."), QStringLiteral("Buscar RPT | *.RPT*"), QString(), QString()});
        },
        [&] {
            if (archivo.isEmpty())
                throw LeaveProcedure{};
        },
        [&] { txtRuta->setText(archivo); },
        [&] { ModGlobal::GrabaDfg(kClaveRuta, Variant(txtRuta->text().trimmed())); },
    });
}

void frmCuartDesp::txtRuta_LostFocus()
{
    ModGlobal::GrabaDfg(kClaveRuta, Variant(txtRuta->text().trimmed()));
}
