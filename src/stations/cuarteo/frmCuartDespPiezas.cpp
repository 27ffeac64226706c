// Input pieces of one lot: a half carcass joins the run when its stock row is
// marked with the run number, and leaves it when the mark is taken off. The list
// on the screen mirrors those marks and is rebuilt from them on every load.
#include "frmCuartDesp.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/SentenciaRechazada.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"
#include "stations/romaneo/CabezasTropa.h"
#include "stations/romaneo/CierreRomaneo.h"
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>

namespace {

struct ColumnaLista {
    const char* titulo;
    int twips;
};
const ColumnaLista kColumnasLista[] = {
    {"Tropa", 1000}, {"Planilla", 800}, {"Garron", 500}, {"Lado", 500},
    {"KG", 1000}, {"Fecha Faena", 1800}, {"Identificacion", 1500}, {"ID Stock", 0},
};
constexpr int kColIdentificacion = 6;
constexpr int kColIdStock = 7;

bool iguales(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void frmCuartDesp::CmdCargar_Click()
{
    runSteps(ErrorMode::Skip, {}, {
        [&] {
            if (campo(QStringLiteral("pieza"))->text().trimmed().isEmpty()) {
                ui::MsgBox(QStringLiteral("debe informar la pieza"), ui::vbOKOnly | ui::vbInformation);
                throw LeaveProcedure{};
            }
        },
        // Whether the key was accepted or not, the screen is left ready for the
        // entry weight and the banner follows the run.
        [&] { CampoValida(txtfields[0]); },
        [&] {
            FrmBalanza->setEnabled(!Edita);
            cmdConfirmar->setEnabled(Edita);
        },
        [&] { enfocar(txtfields[5]); },
        [&] { MensajeFinalizado(); },
    });
}

bool frmCuartDesp::piezaEnLista(const QString& idStock) const
{
    if (idStock == QLatin1String("0"))
        return false;
    for (int i = 0; i < ListVTropas->topLevelItemCount(); ++i)
        if (iguales(ListVTropas->topLevelItem(i)->text(kColIdStock), idStock))
            return true;
    return false;
}

QTreeWidgetItem* frmCuartDesp::lineaPiezaMostrada() const
{
    const QString idStock = lblIdSTock->text().trimmed();
    if (idStock.isEmpty() || idStock == QLatin1String("0"))
        return nullptr;
    for (int i = 0; i < ListVTropas->topLevelItemCount(); ++i)
        if (iguales(ListVTropas->topLevelItem(i)->text(kColIdStock), idStock))
            return ListVTropas->topLevelItem(i);
    return nullptr;
}

ListaMostrada frmCuartDesp::listaMostrada() const
{
    ListaMostrada m;
    numeroPreparacion(&m.preparacion);
    m.DeFilas(MSFlexGrid5->Rows(), [this](int fila) { return lineaDeFila(fila); });
    for (int i = 0; i < ListVTropas->topLevelItemCount(); ++i) {
        qint64 id = 0;
        if (parseWholeNumber(ListVTropas->topLevelItem(i)->text(kColIdStock), &id) && id > 0)
            m.piezas.push_back({MarcasStock::Tabla::Stock, id});
    }
    // The recording reads the header once per load (m_preparacionAbierta).
    m.cabeceraAbierta = m.preparacion > 0 && m_preparacionAbierta == m.preparacion;
    return m;
}

bool frmCuartDesp::mismaTropa() const
{
    const QString lote = campo(QStringLiteral("IDTROPA"))->text().trimmed();
    if (!lote.isEmpty())
        for (int i = 0; i < ListVTropas->topLevelItemCount(); ++i)
            if (!iguales(ListVTropas->topLevelItem(i)->text(0), lote))
                return false;
    return iguales(lote, lbltropa->text().trimmed());
}

void frmCuartDesp::CmdOtro_Click()
{
    bool listada = false;
    bool primera = false; // the run's first input piece: its products replace the list
    // The entry weight as typed gets the answer its Enter gives, for a listed
    // piece too: a text that is no weight is told, and nothing is done with it.
    if (const std::optional<Rechazo> aviso = RegistroPesada::AvisoNoEsNumero(txtfields[5]->text())) {
        m_unionRechazada = true;
        aviso->Mostrar();
        return;
    }
    runSteps(ErrorMode::Skip, {}, {
        [&] { listada = piezaEnLista(lblIdSTock->text().trimmed()); },
        [&] {
            if (listada)
                return;
            if (!mismaTropa()) {
                m_unionRechazada = true;
                ui::MsgBox(QStringLiteral("NO SE PERMITE MEZCLAR LAS TROPAS"), ui::vbOKOnly | ui::vbInformation,
                           QStringLiteral("ATENCION"));
                return;
            }
            // A piece joins only a run that exists and is open; bringing back
            // the pieces a run already holds needs no check.
            if (!m_reproduciendo && !preparacionAbierta()) {
                m_unionRechazada = true;
                return;
            }
            // The line only appears once the stock row carries the run; a piece
            // the run holds already, brought back from a database opened for
            // reading only, is listed as read (it cannot be stamped again).
            if (!(m_reproduciendo && gDB().gCnn.isReadOnly()) && !MarcaTropaStock())
                return;
            auto* linea = new QTreeWidgetItem(ListVTropas);
            const QString textos[] = {lbltropa->text(), lblplanilla->text(), lblSecuencia->text(), lblLado->text(),
                                      lblKg->text(), LblFhFaena->text(), txtfields[0]->text(), lblIdSTock->text()};
            for (int c = 0; c < 8; ++c)
                linea->setText(c, textos[c].trimmed());
            primera = ListVTropas->topLevelItemCount() == 1;
        },
        [&] { txtfields[0]->clear(); },
        [&] {
            // The list a new run showed (offal, with no piece to tell) gives way
            // to the products of its first piece's species.
            if (LstProductos->count() == 0 || primera)
                cargarArticulos();
        },
    });
}

bool frmCuartDesp::MarcaTropaStock()
{
    qint64 id = 0;
    if (!parseWholeNumber(lblIdSTock->text(), &id) || id <= 0)
        return false;
    // The entry weight was read by "Agregr/Modif" before: a number or nothing.
    const std::optional<Rechazo> aviso =
        marcas().Marcar(MarcasStock::Tabla::Stock, id, campo(QStringLiteral("IdPreparacion"))->text().trimmed(),
                        gUtilidades().TextoAMoneda(txtfields[5]->text()));
    if (aviso)
        aviso->Mostrar();
    return !aviso;
}

void frmCuartDesp::CmdBorrar_Click()
{
    const QList<QTreeWidgetItem*> seleccion = ListVTropas->selectedItems();
    QTreeWidgetItem* linea = seleccion.isEmpty() ? nullptr : seleccion.first();
    if (!linea) {
        ui::MsgBox(QStringLiteral("No hay ningún registro seleccionado"), ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    if (!ConfirmarBorrado(QStringLiteral("Desea quitar la pieza ") + linea->text(0) + QStringLiteral(" ") + linea->text(2),
                          ui::vbYesNo))
        return;
    // The piece freed is the one of the selected line, and only while it is still
    // in this run.
    qint64 id = 0;
    if (parseWholeNumber(linea->text(kColIdStock), &id) && id > 0) {
        if (const std::optional<Rechazo> aviso =
                marcas().Liberar(MarcasStock::Tabla::Stock, id, campo(QStringLiteral("IdPreparacion"))->text().trimmed())) {
            aviso->Mostrar();
            return;
        }
    }
    // The piece taken off is no longer one to record from.
    if (linea == lineaPiezaMostrada()) {
        InicializaDetalle();
        lblKGTot[0]->clear();
        lblKGTot[1]->clear();
    }
    delete linea;
}

void frmCuartDesp::ListVTropas_ItemClick(QTreeWidgetItem* Item)
{
    txtfields[0]->setText(Item->text(kColIdentificacion));
    CampoValida(txtfields[0]);
    txtfields[0]->setText(Item->text(kColIdentificacion));
}

void frmCuartDesp::InicializaListV()
{
    ListVTropas->clear();
    ListVTropas->setColumnCount(8);
    QStringList titulos;
    for (const ColumnaLista& c : kColumnasLista)
        titulos << QString::fromLatin1(c.titulo);
    ListVTropas->setHeaderLabels(titulos);
    // The design widths, widened where the heading or the slaughter date and
    // time would not be readable at the list's font.
    const QFontMetrics letras(ListVTropas->font());
    for (int c = 0; c < 8; ++c) {
        int ancho = std::max(kColumnasLista[c].twips / 15, letras.horizontalAdvance(titulos[c]) + 16);
        if (c == 5)
            ancho = std::max(ancho, letras.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12);
        ListVTropas->setColumnWidth(c, ancho);
        ListVTropas->setColumnHidden(c, kColumnasLista[c].twips == 0);
    }
    ListVTropas->setRootIsDecorated(false);
    ListVTropas->setSelectionMode(QAbstractItemView::SingleSelection);
    ListVTropas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListVTropas->setAllColumnsShowFocus(true); // the whole line shows selected
}

short frmCuartDesp::cantidadCabezas(const QString& codigoTropa, double IdPLanilla, const QString& cat)
{
    return CabezasTropa(gDB()).cantidadCabezas(codigoTropa, IdPLanilla, cat);
}

void frmCuartDesp::FinalizaRomaneo()
{
    const ResultadoCierre r = CierreRomaneo(gDB()).FinalizaRomaneo(lbltropa->text().trimmed());
    ui::MsgBox(r.Mensaje(), ui::vbOKOnly | r.Icono(), QStringLiteral("Aviso"));
}
