// Correcting recorded output: one grid row at a time ("Reimprimir/Modificar"
// stores the row's corrections before reprinting its label) and, in edit mode, a
// whole run ("Confirmar Modificacion" writes the grid back and stamps the lots).
#include "frmCuartDesp.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "stations/romaneo/FinalizacionTropas.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


void frmCuartDesp::cmdConfirmar_Click()
{
    if (!Edita) {
        close();
        return;
    }
    // A value still open in the cell editor belongs to the grid being confirmed.
    if (txtEdit->isVisible()) {
        cerrarEditor(MSFlexGrid5->Row(), MSFlexGrid5->Col(), true);
        if (CampoInvalido)
            return;
    }
    // A refused write keeps the grid as corrected, so the operator can mend it
    // and confirm again; the lots are stamped only once the run is stored.
    if (!grabarGrilla())
        return;
    inicializaGrid();
    // Says what was stored: the run's output as the grid showed it.
    ui::MsgBox(QStringLiteral("Finalizado correctamente!\nSe grabaron las piezas de la orden de produccion ")
                   + campo(QStringLiteral("IdPreparacion"))->text().trimmed(),
               ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"));
    ModificaFinalizacion();
    MensajeFinalizado();
    cmdConfirmar->setEnabled(false);
    Inicializa();
}

bool frmCuartDesp::grabarGrilla()
{
    qint64 preparacion = 0;
    if (!numeroPreparacion(&preparacion)) {
        CabeceraEstacion::NoEsNumero(campo(QStringLiteral("IdPreparacion"))->text()).Mostrar();
        return false;
    }
    GrillaFlex* g = MSFlexGrid5;
    std::vector<CorreccionEstacion::Fila> filas;
    for (int r = 1; r < g->Rows(); ++r) {
        CorreccionEstacion::Fila f{g->TextMatrix(r, 0), g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3),
                                   g->TextMatrix(r, 4), g->TextMatrix(r, 6), g->TextMatrix(r, 9), g->TextMatrix(r, 10)};
        // The run's rows are renumbered by their place in the grid.
        f.nuevaSecuencia = r;
        f.fechaElaboracion = g->TextMatrix(r, 7);
        filas.push_back(f);
    }
    const CorreccionEstacion correccion = correcciones();
    const auto tomada = [&](const CorreccionEstacion::Fila& f) {
        return correccion.AvisoTomada(f.articulo, QStringLiteral("modificar"));
    };
    if (const std::optional<Rechazo> aviso = correccion.GrabarGrilla(preparacion, filas, m_filasQuitadas, tomada)) {
        aviso->Mostrar();
        return false;
    }
    m_filasQuitadas.clear();
    return true;
}

void frmCuartDesp::ModificaFinalizacion()
{
    // The day is the FECHA field's, today's server date: a text that is no date
    // reaches the correction as an invalid day, which it refuses.
    QDateTime fecha;
    parseDate(campo(QStringLiteral("fecha"))->text(), &fecha);
    FinalizacionTropas(gDB()).ModificaFinalizacion(fecha.date());
}

bool frmCuartDesp::ModificarUno()
{
    GrillaFlex* g = MSFlexGrid5;
    const int r = g->Row();
    const std::optional<LineaMostrada> linea = lineaDeFila(r);
    if (!linea)
        return true;
    // An empty or mistyped weight only reprints: deleting takes an explicit 0.
    const CorreccionEstacion::PesoFila peso =
        CorreccionEstacion::LeerPeso(campo(QStringLiteral("kilos"))->text(), {PesoMinimo, PesoMaximo});
    for (const Rechazo& aviso : peso.avisos)
        aviso.Mostrar();
    if (peso.accion == CorreccionEstacion::PesoFila::Nada)
        return true;
    const bool borrar = peso.accion == CorreccionEstacion::PesoFila::Borrar;
    if (borrar && filaEmpacada(r)) {
        avisarPiezaEmpacada(r, QStringLiteral("eliminar"));
        return true;
    }
    qint64 preparacion = 0;
    if (!numeroPreparacion(&preparacion)) {
        CabeceraEstacion::NoEsNumero(campo(QStringLiteral("IdPreparacion"))->text()).Mostrar();
        return true;
    }
    const QString pesoTexto = RegistroPesada::TextoPeso(peso.peso);
    const QString observaciones = g->TextMatrix(r, 10);
    // The lot and sheet of the input piece on show; without one the row keeps its own.
    qint64 planilla = 0;
    qint64 tropa = 0;
    const bool conPlanilla = parseWholeNumber(lblplanilla->text(), &planilla);
    const bool conTropa = parseWholeNumber(lbltropa->text(), &tropa);

    std::optional<Rechazo> aviso;
    if (borrar) {
        if (!ConfirmarBorrado())
            return true;
        aviso = correcciones().Borrar(*linea, preparacion, avisoPiezaEmpacada(r, QStringLiteral("eliminar")));
    } else {
        CorreccionEstacion::Cambio cambio{peso.peso, g->TextMatrix(r, 1), observaciones,
                                          conPlanilla ? std::optional<qint64>(planilla) : std::nullopt,
                                          conTropa ? std::optional<qint64>(tropa) : std::nullopt};
        aviso = correcciones().Modificar(*linea, preparacion, cambio, avisoPiezaEmpacada(r, QStringLiteral("modificar")));
    }
    if (aviso) {
        VigenciaLista::MostrarRechazo(*aviso, [this] { CmdIniciar_Click(); });
        // A piece another document took keeps its label as stored.
        return *aviso != LineaMostrada::ListaCambiada();
    }
    if (borrar) {
        g->setTextMatrix(r, 9, QStringLiteral("0"));
        g->setTextMatrix(r, 1, QString());
    }
    g->setTextMatrix(r, 10, observaciones);
    g->setTextMatrix(r, 2, pesoTexto);
    if (conPlanilla)
        g->setTextMatrix(r, 4, QString::number(planilla));
    if (conTropa)
        g->setTextMatrix(r, 3, QString::number(tropa));
    // The weight in the field is that row's now: no new piece is recorded with it
    // until the scale or the operator gives another.
    m_pesoCopiado = true;
    return !borrar;
}
