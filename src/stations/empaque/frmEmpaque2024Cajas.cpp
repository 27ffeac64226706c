// Boxes of the order: recording one ("Confirma Pesada") through the shared
// recording rules, the grid of the order's boxes, selecting a box to change it,
// deleting and rewriting one, and the edit mode's write-back.
#include "frmEmpaque2024.h"
#include "OrdenEmpaque.h"
#include "stations/devices/Balanza.h"
#include "stations/devices/frmProps.h" // Balanza.h converts its dialog pointer inline
#include "controls/ColorVB.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/UsuarioSesion.h"
#include "data/GlobalesSesion.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/ui/Dialogs.h"
#include "stations/comun/TotalesPesada.h"
#include "stations/romaneo/FinalizacionTropas.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// The grid's columns and the box row's column each shows.
constexpr std::pair<const char*, const char*> kColumnas[] = {
    {"Sec", "secuencia"},         {"Articulo", "IdArticulo"},       {"Kg", "kg"},
    {"IDTROPA", "idtropa"},       {"idPlanilla", "IdPLanilla"},     {"TC", "TC"},
    {"IdComprobante", "IdComprobante"}, {"FechaElaboracion", "FechaElaboracion"}, {"fechaalta", "fechaalta"},
    {"id", "ID"},                 {"Observaciones", "observaciones"}, {"Piezas", "bultos"},
};
constexpr int kAnchos[] = {500, 3000, 1000, 600, 600, 600, 2000, 1200, 1200, 1200, 3200, 1200};
constexpr int kColId = 9;

bool idDe(const GrillaFlex* g, int fila, qint64* id)
{
    return fila > 0 && fila < g->Rows() && CorreccionEstacion::IdDe(g->TextMatrix(fila, kColId), id);
}

} // namespace

CorreccionEstacion frmEmpaque2024::correcciones() const
{
    return CorreccionEstacion(gDB(), gUsuarioActual, DescripcionEstacion::Empaque());
}

RegistroPesada frmEmpaque2024::registro()
{
    RegistroPesada::Ajustes ajustes{gUsuarioActual, {}, DescripcionEstacion::Empaque()};
    // Secondary packing weighs the boxes of orders primary packing finished.
    ajustes.finalizadaAdmitida = EmpaqueSecundario;
    ajustes.dadas = &m_secuenciasDadas;
    return RegistroPesada(gDB(), {PesoMinimo, PesoMaximo}, ajustes);
}

void frmEmpaque2024::recargarTrasReconexion()
{
    if (m_vigencia.Reconectada(gDB()) && !(Edita && !m_cajasQuitadas.empty()))
        CmdIniciar_Click();
}

bool frmEmpaque2024::pantallaAlDia()
{
    // Boxes deleted on the grid and not yet confirmed would go with it; the
    // statements that act on a box still find it only as its row shows it.
    if (Edita && !m_cajasQuitadas.empty())
        return true;
    return m_vigencia.AlDia(gDB(), [this] { return listaMostrada(); }, [this] { CmdIniciar_Click(); });
}

ListaMostrada frmEmpaque2024::listaMostrada() const
{
    ListaMostrada m;
    m.preparacion = numeroOrden(false).value_or(0);
    m.DeFilas(MSFlexGrid5->Rows(), [this](int fila) { return lineaDeFila(fila); });
    for (const MarcasStock::Tabla tabla : {MarcasStock::Tabla::Stock, MarcasStock::Tabla::Salida})
        for (const qint64 id : piezasListadas(tabla))
            m.piezas.push_back({tabla, id});
    return m;
}

std::optional<LineaMostrada> frmEmpaque2024::lineaDeFila(int fila) const
{
    if (fila < 1 || fila >= MSFlexGrid5->Rows())
        return std::nullopt;
    return LineaMostrada::De(MSFlexGrid5->TextMatrix(fila, kColId), MSFlexGrid5->TextMatrix(fila, 0),
                             MSFlexGrid5->TextMatrix(fila, 2));
}

Rechazo frmEmpaque2024::cajaTomada() const
{
    return correcciones().AvisoTomada(QString(), QStringLiteral("modificar"));
}

short frmEmpaque2024::UltimaSecuencia()
{
    return UltimaSecuencia(campo(QStringLiteral("IdPreparacion"))->text());
}

short frmEmpaque2024::UltimaSecuencia(const QString& orden)
{
    return PreparacionEstacion(gDB(), gUsuarioActual, DescripcionEstacion::Empaque())
        .UltimaSecuencia(orden, objectName(), &m_secuenciasDadas);
}

void frmEmpaque2024::Totalizar()
{
    QStringList pesos;
    for (int fila = 1; fila < MSFlexGrid5->Rows(); ++fila)
        pesos << MSFlexGrid5->TextMatrix(fila, 2);
    const TotalesPesada t = TotalesPesada::Calcular(lblKg->text(), pesos);
    lblKGTot[0]->setText(t.pieza);
    lblKGTot[1]->setText(t.suma);
}

void frmEmpaque2024::inicializaGrid()
{
    MSFlexGrid5->Clear();
    MSFlexGrid5->setCols(12);
    MSFlexGrid5->setRows(2);
    MSFlexGrid5->Clear();
    for (int c = 0; c < 12; ++c) {
        MSFlexGrid5->setTextMatrix(0, c, QString::fromLatin1(kColumnas[c].first));
        MSFlexGrid5->setColWidth(c, kAnchos[c]);
    }
}

void frmEmpaque2024::llenarFila(int fila, const ado::Recordset& rs)
{
    for (int c = 0; c < 12; ++c)
        MSFlexGrid5->setTextMatrix(fila, c, OperatorText(rs.Fields(QString::fromLatin1(kColumnas[c].second)).Value()));
    const QString codigo = MSFlexGrid5->TextMatrix(fila, 1).trimmed();
    // One lookup per article, not per box.
    if (!m_descripciones.contains(codigo))
        m_descripciones.insert(codigo, gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), codigo, QStringLiteral("Descripcion"),
                                                        QStringLiteral("IDARTICULO")).toString());
    MSFlexGrid5->setTextMatrix(fila, 1, codigo + QStringLiteral(" - ") + m_descripciones.value(codigo));
}

void frmEmpaque2024::ResaltarFila(int fila)
{
    // The whole row painted at once; the current cell ends on its last cell.
    MSFlexGrid5->setColorFila(fila, 0xFFFF);
    MSFlexGrid5->RecorrerFila(fila);
    const QString articulo = MSFlexGrid5->TextMatrix(fila, 1);
    const qsizetype guion = articulo.indexOf(QLatin1Char('-'));
    lblCategoria->setText(guion < 0 ? QString() : articulo.mid(guion + 1).trimmed());
}

void frmEmpaque2024::DesmarcarFila(int fila)
{
    if (fila <= 0 || fila >= MSFlexGrid5->Rows())
        return;
    MSFlexGrid5->setColorFila(fila, kBlanco);
}

void frmEmpaque2024::AsignarDatos(long Identificacion)
{
    runSteps(ErrorMode::Skip, {}, {
        [&] {
            // After a recording the next number is known; otherwise it is asked.
            const short siguiente = m_secuenciaGrabada ? short(*m_secuenciaGrabada + 1) : UltimaSecuencia();
            m_secuenciaGrabada.reset();
            campo(QStringLiteral("secuencia"))->setText(QString::number(siguiente));
        },
        [&] {
            txtfields[2]->clear();
            enfocar(txtfields[2]);
        },
        [&] {
            if (!PesadaValida || Identificacion <= 0)
                throw LeaveProcedure{};
            ado::Recordset rs;
            gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_EMPAQUE WHERE id  = ") + QString::number(Identificacion), rs);
            if (rs.EOF_())
                throw LeaveProcedure{};
            const int fila = MSFlexGrid5->Rows() - 1;
            llenarFila(fila, rs);
            MSFlexGrid5->setRow(fila);
            MSFlexGrid5->setCol(1);
            MSFlexGrid5->setCellAlignment(1);
            MSFlexGrid5->setRows(fila + 2);
            if (MSFlexGrid5->CeldaActualCortada())
                MSFlexGrid5->setTopRow(MSFlexGrid5->TopRow() + 1);
            DesmarcarFila(prevRow);
            ResaltarFila(fila);
            prevRow = short(fila);
            // The highlight leaves the current cell on the row's last column; the
            // box just stored is shown by its first ones (sequence, article, weight).
            MSFlexGrid5->scrollTo(MSFlexGrid5->model()->index(fila - 1, 0));
        },
    });
}

void frmEmpaque2024::cargaTropa()
{
    // The grid fills while the statements let window events run: a wait, as
    // the pieces' load.
    kit::Espera espera;
    runSteps(ErrorMode::Dialog, &frmEmpaque2024::dialogoError, {
        [&] { PesadaValida = false; },
        [&] { m_descripciones.clear(); },
        [&] { inicializaGrid(); },
        [&] { CargarProductos(); },
        [&] {
            const std::optional<qint64> n = numeroOrden(false);
            if (!n)
                return;
            ado::Recordset rs;
            PreparacionEstacion(gDB(), gUsuarioActual, DescripcionEstacion::Empaque()).AbrirPiezas(*n, rs);
            GrillaFlex::Llenado llenado(*MSFlexGrid5);
            int fila = 0;
            for (; rs.State() != 0 && !rs.EOF_(); rs.MoveNext()) {
                const Variant fecha = rs.Fields(QStringLiteral("FechaElaboracion")).Value();
                if (!fecha.isNull())
                    campo(QStringLiteral("FECHA"))->setText(Format(fecha, QStringLiteral("dd/mm/yyyy")));
                if (gUtilidades().ValorATexto(rs.Fields(QStringLiteral("IdArticulo")).Value()).trimmed().isEmpty())
                    continue;
                llenarFila(++fila, rs);
                MSFlexGrid5->setRow(fila);
                // A box another document took shows red.
                if (!MSFlexGrid5->TextMatrix(fila, 6).trimmed().isEmpty())
                    MSFlexGrid5->setColorFila(fila, kRojo);
                MSFlexGrid5->setCol(1);
                MSFlexGrid5->setCellAlignment(1);
                MSFlexGrid5->setRows(fila + 2);
            }
        },
        [&] { LblCantidad->setText(QStringLiteral("0")); },
        [&] {
            m_cajasQuitadas.clear();
            if (Edita)
                return;
            ListVTropas->setEnabled(true);
            FrmFaena->setEnabled(!EmpaqueSecundario);
            FrmBalanza->setEnabled(true);
            AsignarDatos();
        },
        [&] {
            if (cmbCortes->count() == 0)
                CargarProductos();
        },
    });
}

void frmEmpaque2024::CmdAgregar_Click()
{
    // The press is a wait from here to its end (the weight field's Enter runs
    // outside the screen's actions): what the operator does to the screen while
    // the scale or another program's lock keeps it waiting is refused, and what
    // it records is what the screen held now: the box's fields, the order, and
    // the box chosen in the grid for a change (none: a new box).
    kit::Espera espera;
    RegistroPesada::Pesada pesada;
    pesada.preparacion = campo(QStringLiteral("IdPreparacion"))->text();
    pesada.producto = campo(QStringLiteral("Categoria"))->text();
    pesada.tropa = lbltropa->text();
    pesada.planilla = lblplanilla->text();
    pesada.pieza = campo(QStringLiteral("PIEZA"))->text();
    pesada.bultos = campo(QStringLiteral("Piezas"))->text();
    pesada.congelado = CHKCONGELADO->isChecked();
    pesada.alvacio = CHKALVACIO->isChecked();
    const int fila = MSFlexGrid5->Row();
    const std::optional<LineaMostrada> caja = ModificandoCaja ? lineaDeFila(fila) : std::nullopt;
    const bool modificar = caja.has_value();

    // A request to the scale still waiting: its answer, or no weight at all, never
    // the one shown before it.
    const std::optional<QString> peso = balanza().PesoParaConfirmar(CmdInicializa);
    if (!peso) {
        enfocar(txtfields[2]);
        return;
    }
    pesada.kilos = *peso;
    // A weight copied from a box of the grid serves a change of that box, not a
    // new one (a reading the scale gave while the press waited is no copy).
    pesada.pesoCopiado = m_pesoCopiado;
    const std::optional<qint64> orden = numeroOrden(pesada.preparacion);
    if (!orden)
        return;
    runSteps(ErrorMode::Skip, {}, {[&] { txtfields[1]->setText(QString::number(UltimaSecuencia(pesada.preparacion))); }});

    RegistroPesada reglas = registro();
    // A new box is validated inside its recording; a selected one before its change.
    RegistroPesada::Resultado r = modificar ? reglas.Validar(pesada) : reglas.Registrar(pesada);
    if (modificar && r.pesoTexto)
        r = reglas.CorregirPeso(*caja, *orden, *r.pesoTexto, cajaTomada(), EnteroEnRango(*pesada.bultos));
    if (r.pesoTexto)
        PesadaValida = true;
    // A recording, refused or not, ends the change of a selected box.
    ModificandoCaja = false;
    for (const Rechazo& aviso : r.avisos)
        aviso.Mostrar();
    if (!r.registrada()) {
        // A refusal that names no field (the server's) leaves the operator on the weight.
        enfocarRechazado(r.campo().isEmpty() ? txtfields[2] : campo(r.campo()));
        // The box chosen is no longer in the file as its row showed it.
        if (VigenciaLista::ListaCambiada(r.avisos))
            CmdIniciar_Click();
        else
            recargarTrasReconexion();
        return;
    }
    if (modificar) {
        // The row still shows that box unless the grid was loaded again meanwhile.
        qint64 enFila = 0;
        if (idDe(MSFlexGrid5, fila, &enFila) && enFila == caja->id) {
            MSFlexGrid5->setTextMatrix(fila, 2, *r.pesoTexto);
            MSFlexGrid5->setTextMatrix(fila, 11, QString::number(EnteroEnRango(*pesada.bultos).value_or(0)));
        }
    } else {
        m_secuenciaGrabada = r.secuencia;
        AsignarDatos(long(r.id));
    }
    runSteps(ErrorMode::Skip, {}, {[&] { Imprimir(qint32(r.id)); }});
    enfocar(txtfields[2]);
    recargarTrasReconexion();
}

void frmEmpaque2024::CmdAgregar_KeyPress(int KeyAscii)
{
    (void)KeyAscii;
    enfocar(txtfields[2]);
}

void frmEmpaque2024::MSFlexGrid5_Click()
{
    runSteps(ErrorMode::Skip, {}, {
        [&] { ModificandoCaja = true; },
        [&] {
            const int fila = MSFlexGrid5->Row(), columna = MSFlexGrid5->Col();
            // The highlight walks the row to its last cell; the view stays where
            // the operator clicked, so the second click of a double-click lands
            // on the same cell, which stays current for the editor.
            QScrollBar* barras[] = {MSFlexGrid5->horizontalScrollBar(), MSFlexGrid5->verticalScrollBar()};
            const int posiciones[] = {barras[0]->value(), barras[1]->value()};
            DesmarcarFila(prevRow);
            ResaltarFila(fila);
            prevRow = short(fila);
            MSFlexGrid5->setCol(columna);
            for (int i = 0; i < 2; ++i)
                barras[i]->setValue(posiciones[i]);
            const QString articulo = MSFlexGrid5->TextMatrix(fila, 1);
            const qsizetype guion = articulo.indexOf(QLatin1Char('-'));
            campo(QStringLiteral("Categoria"))->setText(guion < 0 ? articulo : articulo.left(guion));
            campo(QStringLiteral("kilos"))->setText(MSFlexGrid5->TextMatrix(fila, 2));
            // A box's weight, until the scale or the operator gives one.
            m_pesoCopiado = !articulo.trimmed().isEmpty();
            campo(QStringLiteral("IdTropa"))->setText(MSFlexGrid5->TextMatrix(fila, 3));
            campo(QStringLiteral("FECHA"))->setText(MSFlexGrid5->TextMatrix(fila, 7));
            campo(QStringLiteral("Piezas"))->setText(MSFlexGrid5->TextMatrix(fila, 11));
            lblplanilla->setText(MSFlexGrid5->TextMatrix(fila, 4));
        },
    });
}

void frmEmpaque2024::CmdBorrarCuarteo_Click()
{
    const int fila = MSFlexGrid5->Row();
    const std::optional<LineaMostrada> caja = lineaDeFila(fila);
    const std::optional<qint64> n = numeroOrden();
    if (!n || !caja || !ConfirmarBorrado())
        return;
    // The box the row showed when the operator chose it, as the file holds it.
    if (const std::optional<Rechazo> no = correcciones().Borrar(*caja, *n, cajaTomada())) {
        VigenciaLista::MostrarRechazo(*no, [this] { CmdIniciar_Click(); });
        return;
    }
    for (int c = 0; c < MSFlexGrid5->Cols(); ++c)
        MSFlexGrid5->setTextMatrix(fila, c, QString());
}

bool frmEmpaque2024::ModificarUno()
{
    const int fila = MSFlexGrid5->Row();
    const std::optional<LineaMostrada> caja = lineaDeFila(fila);
    if (!caja)
        return true;
    // An empty or mistyped weight only reprints; deleting takes an explicit 0.
    const CorreccionEstacion::PesoFila peso =
        CorreccionEstacion::LeerPeso(campo(QStringLiteral("kilos"))->text(), {PesoMinimo, PesoMaximo});
    for (const Rechazo& aviso : peso.avisos)
        aviso.Mostrar();
    if (peso.accion == CorreccionEstacion::PesoFila::Nada)
        return true;
    const std::optional<qint64> n = numeroOrden();
    if (!n)
        return true;
    const bool borrar = peso.accion == CorreccionEstacion::PesoFila::Borrar;
    std::optional<Rechazo> no;
    if (borrar) {
        if (!ConfirmarBorrado())
            return true;
        no = correcciones().Borrar(*caja, *n, cajaTomada());
    } else {
        // The box keeps its remark: the screen has no field for it.
        no = correcciones().Modificar(*caja, *n, {peso.peso, MSFlexGrid5->TextMatrix(fila, 1), std::nullopt, std::nullopt, std::nullopt},
                                      cajaTomada());
    }
    if (no) {
        VigenciaLista::MostrarRechazo(*no, [this] { CmdIniciar_Click(); });
        // A box another document took keeps its label as stored.
        return *no != LineaMostrada::ListaCambiada();
    }
    if (borrar) {
        MSFlexGrid5->setTextMatrix(fila, kColId, QStringLiteral("0"));
        MSFlexGrid5->setTextMatrix(fila, 1, QString());
    }
    MSFlexGrid5->setTextMatrix(fila, 2, RegistroPesada::TextoPeso(peso.peso));
    // The weight in the field is that box's now: no new box is recorded with it
    // until the scale or the operator gives another.
    m_pesoCopiado = true;
    return !borrar;
}

void frmEmpaque2024::cmdConfirmar_Click()
{
    if (!Edita) {
        close();
        return;
    }
    const std::optional<qint64> n = numeroOrden();
    if (!n)
        return;
    // The grid's boxes go back by identity, in one transaction, with the columns
    // the grid carries (the pieces in each box among them); a box of another order
    // or taken by a document is never touched.
    std::vector<CorreccionEstacion::Fila> filas;
    for (int fila = 1; fila < MSFlexGrid5->Rows(); ++fila) {
        auto celda = [&](int c) { return MSFlexGrid5->TextMatrix(fila, c); };
        CorreccionEstacion::Fila f{celda(0), celda(1), celda(2), celda(3), celda(4), celda(6), celda(kColId), celda(10)};
        f.bultos = celda(11);
        filas.push_back(f);
    }
    const std::optional<Rechazo> no =
        correcciones().GrabarGrilla(*n, filas, m_cajasQuitadas, [&](const CorreccionEstacion::Fila&) { return cajaTomada(); });
    if (no)
        no->Mostrar();
    const bool negada = no.has_value();
    if (!negada) {
        inicializaGrid();
        m_cajasQuitadas.clear();
        ui::MsgBox(QStringLiteral("Finalizado correctamente!"), ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"));
        ModificaFinalizacion();
    }
    MensajeFinalizado();
    cmdConfirmar->setEnabled(false);
    Inicializa();
}

void frmEmpaque2024::ModificaFinalizacion()
{
    QDateTime fecha;
    parseDate(campo(QStringLiteral("FECHA"))->text(), &fecha);
    FinalizacionTropas(gDB()).ModificaFinalizacion(fecha.date());
}
