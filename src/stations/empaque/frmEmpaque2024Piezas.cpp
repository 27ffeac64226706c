// Pieces of the order: a piece joins by its stamp (MarcasStock), the list on the
// screen mirrors the stamps and is rebuilt from them, a line's release frees its
// piece. Each line keeps the table its piece lives in.
#include "frmEmpaque2024.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/ui/Dialogs.h"
#include "stations/comun/ClaveRomaneo.h"
#include "stations/comun/ColectorCodigos.h"
#include "stations/devices/ControlesPieza.h"
#include "stations/romaneo/CabezasTropa.h"
#include "stations/romaneo/CierreRomaneo.h"
#include "startup/Dll_Display.h"
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTreeWidget>

namespace {

constexpr int kColClave = 6;
constexpr int kColIdStock = 7;
constexpr int kRolTabla = Qt::UserRole;

// The progress sign of a long load: an order of this many pieces or more shows
// it while its pieces are brought back; a shorter one is over before the
// operator would read it.
constexpr long kPiezasConCartel = 100;
// Its count is brought up to date a few times a second, not for every piece:
// each update repaints the sign.
constexpr qint64 kIntervaloCartelMs = 250;
// The lines of pieces listed as read join the list in batches of this many.
constexpr qsizetype kLineasPorTanda = 1000;

class CartelCarga {
public:
    CartelCarga(qint64 orden, long piezas) : m_orden(orden), m_piezas(piezas)
    {
        if (piezas < kPiezasConCartel)
            return;
        m_activo = true;
        gCartel().CartelInicio(QStringLiteral("Cargando preparacion"), 0);
        mostrar(0);
    }
    ~CartelCarga()
    {
        if (m_activo)
            gCartel().CartelCerrar();
    }
    CartelCarga(const CartelCarga&) = delete;
    CartelCarga& operator=(const CartelCarga&) = delete;

    void avanzar(long pieza)
    {
        if (m_activo && m_reloj.hasExpired(kIntervaloCartelMs))
            mostrar(pieza);
    }
    // Between two batches of lines joining the list: the sign is repainted
    // (the window system may have put it on the screen only now) and window
    // events run.
    void repintar()
    {
        if (!m_activo)
            return;
        bool cancelado = false;
        gCartel().CartelMostrar(cancelado);
    }

private:
    void mostrar(long pieza)
    {
        bool cancelado = false;
        gCartel().CartelMostrar(cancelado, Variant(QStringLiteral("Cargando la preparacion %1").arg(m_orden)),
                                Variant(QStringLiteral("Pieza %1 de %2").arg(pieza).arg(m_piezas)),
                                Variant(QStringLiteral("Espere por favor")));
        m_reloj.start();
    }

    qint64 m_orden;
    long m_piezas;
    bool m_activo = false;
    QElapsedTimer m_reloj;
};

} // namespace

MarcasStock::Tabla frmEmpaque2024::tablaDe(const QString& clave) const
{
    return clave.trimmed().startsWith(QLatin1Char('C'), Qt::CaseInsensitive) ? MarcasStock::Tabla::Salida
                                                                             : MarcasStock::Tabla::Stock;
}

frmEmpaque2024::ClaveLinea frmEmpaque2024::claveLinea(const QString& idStock, MarcasStock::Tabla tabla)
{
    return {int(tabla), idStock.toCaseFolded()};
}

QTreeWidgetItem* frmEmpaque2024::lineaDe(const QString& idStock, MarcasStock::Tabla tabla) const
{
    if (idStock == QLatin1String("0"))
        return nullptr;
    return m_lineas.value(claveLinea(idStock, tabla));
}

std::vector<qint64> frmEmpaque2024::piezasListadas(MarcasStock::Tabla tabla) const
{
    std::vector<qint64> ids;
    ids.reserve(size_t(ListVTropas->topLevelItemCount()));
    for (int i = 0; i < ListVTropas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* linea = ListVTropas->topLevelItem(i);
        qint64 id = 0;
        if (linea->data(0, kRolTabla).toInt() == int(tabla) && parseWholeNumber(linea->text(kColIdStock), &id) && id > 0)
            ids.push_back(id);
    }
    return ids;
}

void frmEmpaque2024::InicializaListV()
{
    ListVTropas->clear();
    m_lineas.clear();
    const std::pair<const char*, int> columnas[] = {{"Tropa", 1000}, {"Planilla", 800}, {"Garron", 500},
                                                    {"Lado", 0}, {"KG", 1000}, {"Fecha Faena", 2800},
                                                    {"Identificacion", 1500}, {"ID Stock", 0}, {"Descripcion", 2500}};
    QStringList titulos;
    for (const auto& c : columnas)
        titulos << QString::fromLatin1(c.first);
    ListVTropas->setHeaderLabels(titulos);
    for (int c = 0; c < int(std::size(columnas)); ++c) {
        ListVTropas->setColumnWidth(c, columnas[c].second / 15);
        ListVTropas->setColumnHidden(c, columnas[c].second == 0);
    }
    ListVTropas->setRootIsDecorated(false);
    ListVTropas->setAllColumnsShowFocus(true);
    ListVTropas->setSelectionMode(QAbstractItemView::SingleSelection);
}

QString frmEmpaque2024::obtieneClaveRomaneo(double idtropa, double IdPLanilla, double secuencia, const QString& lado)
{
    return ::obtieneClaveRomaneo(gDB(), idtropa, IdPLanilla, secuencia, lado);
}

void frmEmpaque2024::CargarTropasPreparadas()
{
    // The load is a wait: pieces that go the operator's way are replayed through
    // the screen's own fields while window events run between them, so the
    // operator's input to the screen is refused until the order is on show
    // ("Salir" closes it after). The sign shown meanwhile is no window of the wait.
    kit::Espera espera;
    InicializaListV();
    TxtTotal->setText(QStringLiteral("0")); // counted again as the pieces are listed
    const std::optional<qint64> n = numeroOrden(false);
    if (Edita || !n)
        return;
    const MarcasStock::Tabla tabla = EsOvino ? MarcasStock::Tabla::Stock : MarcasStock::Tabla::Salida;
    // One check for every piece: it reads each article once, and a piece is
    // checked against its rows as they were read here.
    m_reproduccion.emplace(
        Reproduccion{ValidacionPieza(gDB(), DescripcionEstacion::Empaque()), tabla, nullptr, QString(), QString()});
    const auto alTerminar = qScopeGuard([&] { m_reproduccion.reset(); });
    // The order's rows are read first, in one statement, so what is listed is
    // the order as it stood at one moment (another station may change a row
    // meanwhile); replaying a piece may stamp its row again. A half comes with
    // the slaughter-list row its key is made of and the stock row its check reads.
    ado::Recordset rs;
    if (tabla == MarcasStock::Tabla::Salida)
        marcas().AbrirTomadas(tabla, QString::number(*n), rs, ado::adOpenStatic);
    else
        m_reproduccion->validacion.AbrirMediasTomadas(QString::number(*n), rs);
    if (rs.State() == 0 || rs.EOF_())
        return;
    auto valor = [&](const char* c) { return rs.Fields(QString::fromLatin1(c)).Value(); };
    auto idFila = [&] { return gUtilidades().ValorATexto(valor("ID")).trimmed(); };
    // A half read with more than one slaughter-list or stock row comes more than
    // once: it is replayed once, checked as the operator's "Cargar  >" checks it.
    QHash<QString, int> veces;
    if (tabla == MarcasStock::Tabla::Stock) {
        for (; !rs.EOF_(); rs.MoveNext())
            ++veces[idFila()];
        rs.MoveFirst();
    }
    // The list is laid out once, after the last piece, not after every piece a
    // shown list takes; window events (the scale, the timers, a click) still run
    // between two pieces.
    const bool listaVisible = !ListVTropas->isHidden();
    ListVTropas->hide();
    const auto mostrarLista = qScopeGuard([&] { ListVTropas->setVisible(listaVisible); });
    CartelCarga cartel(*n, tabla == MarcasStock::Tabla::Stock ? long(veces.size()) : rs.RecordCount());
    // A piece the order holds as its check finds it is listed as read, without
    // passing through the fields: the detail shows only the last, and the lot
    // field takes the lot of the first shown, as "Cargar  >" would leave them,
    // so the window is not painted piece by piece. Any other goes the
    // operator's way ("Cargar  >"), with its stamp and its messages.
    // Their lines join the list together, before a piece that goes the
    // operator's way and at the end, in batches of a thousand.
    std::optional<ValidacionPieza::Detalle> ultima;
    QList<QTreeWidgetItem*> lineas;
    // The sign is repainted between two batches: the window system may put it
    // on the screen only now, and a sign not painted then shows black.
    const auto listar = [&] {
        for (qsizetype desde = 0; desde < lineas.size(); desde += kLineasPorTanda) {
            if (desde > 0)
                cartel.repintar();
            ListVTropas->addTopLevelItems(lineas.mid(desde, kLineasPorTanda));
        }
        lineas.clear();
    };
    const auto listarLineas = qScopeGuard([&] { ListVTropas->addTopLevelItems(lineas); });
    // The piece listed last shows as its check and "Cargar  >" leave it: in the
    // detail, with its weight's difference, the key field empty, the order's
    // state shown.
    const auto mostrarUltima = [&] {
        listar();
        if (!ultima)
            return;
        controlesPieza().mostrar(*ultima);
        Diferencia();
        txtfields[0]->clear();
        piezaCargada();
        ultima.reset();
    };
    QSet<QString> vistas;
    long pieza = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString id = idFila();
        if (tabla == MarcasStock::Tabla::Stock && veces.value(id) > 1) {
            if (vistas.contains(id))
                continue;
            vistas.insert(id);
        }
        ++pieza;
        QString clave;
        const ado::Recordset* leida = nullptr;
        QString lado;
        if (tabla == MarcasStock::Tabla::Salida) {
            clave = QStringLiteral("C") + id;
            leida = &rs;
        } else if (!CargaPiezaPorPieza && veces.value(id) == 1 && !valor("romaneo_ID").isNull()) {
            // The key as its slaughter-list row makes it; the rows read serve its
            // check when the stock row its check finds is the one stamped.
            clave = ClaveRomaneo::armar(gUtilidades().ValorATexto(valor("lado")),
                                        gUtilidades().ValorATexto(valor("romaneo_ID")));
            lado = clave.left(1);
            if (!valor("stock_ID").isNull() && gUtilidades().ValorATexto(valor("stock_ID")).trimmed() == id
                && lado.compare(gUtilidades().ValorATexto(valor("lado")).trimmed(), Qt::CaseInsensitive) == 0
                && !ClaveRomaneo{lado}.esSalida())
                leida = &rs;
        } else {
            clave = obtieneClaveRomaneo(valor("idtropa").toDouble(), valor("IdPLanilla").toDouble(),
                                        valor("secuencia").toDouble(), gUtilidades().ValorATexto(valor("lado")));
        }
        m_reproduccion->clave = clave;
        m_reproduccion->lado = lado;
        m_reproduccion->fila = CargaPiezaPorPieza ? nullptr : leida;
        // A check that fails with an error (a column without its value) goes
        // the operator's way too, which shows the error.
        std::optional<ValidacionPieza::Resultado> r;
        if (!CargaPiezaPorPieza)
            try {
                r = validarClave(clave);
            } catch (const RuntimeError&) {
            }
        if (r && r->aceptada() && r->detalle && sinCambios(*r->detalle)) {
            const ValidacionPieza::Detalle& d = *r->detalle;
            if (txtfields[7]->text().isEmpty())
                controlesPieza().mostrar(d); // the lot field takes its lot
            if (!lineaDe(d.idStock, tablaDe(d.lado)))
                lineas << nuevaLinea({d.tropa, d.planilla, d.secuencia, d.lado, d.kg, d.fechaFaena, clave, d.idStock,
                                      d.descripcion},
                                     tablaDe(d.lado));
            if (LstProductos->count() == 0)
                cargarArticulos();
            ultima = d;
        } else {
            mostrarUltima();
            txtfields[0]->setText(clave);
            CmdCargar_Click();
        }
        m_reproduccion->fila = nullptr;
        cartel.avanzar(pieza);
        kit::Espera::Bombear();
    }
    mostrarUltima();
    TxtTotal->setText(QString::number(ListVTropas->topLevelItemCount()));
}

bool frmEmpaque2024::sinCambios(const ValidacionPieza::Detalle& d)
{
    qint64 id = 0;
    const QString peso = d.pesoPieza();
    if (!d.pesoMarcado || !parseWholeNumber(d.idStock, &id) || id <= 0 || RegistroPesada::AvisoNoEsNumero(peso))
        return false;
    const Money kilos = gUtilidades().TextoAMoneda(peso);
    return kilos > Money() && kilos == *d.pesoMarcado;
}

QTreeWidgetItem* frmEmpaque2024::nuevaLinea(const std::array<QString, 9>& textos, MarcasStock::Tabla tabla)
{
    auto* linea = new QTreeWidgetItem;
    for (int c = 0; c < 9; ++c)
        linea->setText(c, textos[std::size_t(c)].trimmed());
    linea->setData(0, kRolTabla, int(tabla));
    m_lineas.insert(claveLinea(linea->text(kColIdStock), tabla), linea);
    return linea;
}

void frmEmpaque2024::CmdCargar_Click()
{
    const bool leida = runSteps(ErrorMode::Skip, {}, {
        [&] {
            if (txtfields[0]->text().trimmed().isEmpty()) {
                ui::MsgBox(QStringLiteral("debe informar la pieza"), ui::vbOKOnly | ui::vbInformation);
                throw LeaveProcedure{};
            }
        },
        [&] { CampoValida(txtfields[0]); },
    }).completed;
    if (leida)
        piezaCargada();
}

void frmEmpaque2024::piezaCargada()
{
    runSteps(ErrorMode::Skip, {}, {
        // Edit mode confirms the order's boxes instead of weighing new ones.
        [&] { cmdConfirmar->setEnabled(Edita); },
        [&] { FrmBalanza->setEnabled(!Edita); },
        [&] { enfocar(txtfields[0]); },
        [&] { MensajeFinalizado(); },
    });
}

void frmEmpaque2024::CmdCargar_GotFocus()
{
    if (txtfields[0]->text().isEmpty())
        enfocar(txtfields[0]);
}

void frmEmpaque2024::MarcaTropaStock()
{
    m_marcaRechazada = true;
    qint64 id = 0;
    if (!parseWholeNumber(lblIdSTock->text(), &id) || id <= 0)
        return;
    const std::optional<qint64> n = numeroOrden();
    if (!n)
        return;
    // A finished order takes no piece, as a finished run takes none on the
    // quartering station; secondary packing, which weighs finished orders, and
    // the pieces an order holds, brought back as it loads, are not refused.
    if (!EmpaqueSecundario && !m_reproduccion)
        if (const std::optional<Rechazo> aviso = orden().Cabeceras().ExigirSinFinalizar(*n)) {
            aviso->Mostrar();
            return;
        }
    // The piece's weight as typed: a text that is no number is never stored as one.
    if (const std::optional<Rechazo> aviso = RegistroPesada::AvisoNoEsNumero(txtfields[5]->text())) {
        aviso->Mostrar();
        return;
    }
    const Money kilos = gUtilidades().TextoAMoneda(txtfields[5]->text());
    if (!(kilos > Money())) {
        ui::MsgBox(QStringLiteral("Debe informar los kilos de la pieza!"), ui::vbOKOnly | ui::vbInformation,
                   QStringLiteral("Aviso al operador..."));
        return;
    }
    if (const std::optional<Rechazo> aviso =
            marcas().Marcar(tablaDe(lblLado->text()), id, QString::number(*n), kilos)) {
        aviso->Mostrar();
        return;
    }
    m_marcaRechazada = false;
}

void frmEmpaque2024::CmdOtro_Click()
{
    runSteps(ErrorMode::Skip, {}, {
        [&] { MarcaTropaStock(); },
        [&] {
            // Only a piece the order now holds is listed.
            if (m_marcaRechazada)
                return;
            const MarcasStock::Tabla tabla = tablaDe(lblLado->text());
            if (lineaDe(lblIdSTock->text().trimmed(), tabla))
                return;
            // The line is filled before it joins the list: the list takes it once.
            ListVTropas->addTopLevelItem(nuevaLinea({lbltropa->text(), lblplanilla->text(), lblSecuencia->text(),
                                                     lblLado->text(), lblKg->text(), LblFhFaena->text(),
                                                     txtfields[0]->text(), lblIdSTock->text(), lblDetalle->text()},
                                                    tabla));
        },
        [&] { TxtTotal->setText(QString::number(ListVTropas->topLevelItemCount())); },
        [&] {
            if (LstProductos->count() == 0)
                cargarArticulos();
        },
    });
}

void frmEmpaque2024::CmdBorrar_Click()
{
    const QList<QTreeWidgetItem*> seleccion = ListVTropas->selectedItems();
    if (seleccion.isEmpty()) {
        ui::MsgBox(QStringLiteral("No hay ningún registro seleccionado"), ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    QTreeWidgetItem* linea = seleccion.first();
    const std::optional<qint64> n = numeroOrden();
    qint64 id = 0;
    if (!n)
        return;
    // The piece freed is the selected line's, and only while this order holds it.
    if (parseWholeNumber(linea->text(kColIdStock), &id) && id > 0) {
        const auto tabla = MarcasStock::Tabla(linea->data(0, kRolTabla).toInt());
        if (const std::optional<Rechazo> aviso =
                marcas().Liberar(tabla, id, QString::number(*n))) {
            aviso->Mostrar();
            return;
        }
    }
    const ClaveLinea clave = claveLinea(linea->text(kColIdStock), MarcasStock::Tabla(linea->data(0, kRolTabla).toInt()));
    if (m_lineas.value(clave) == linea)
        m_lineas.remove(clave);
    delete linea;
    TxtTotal->setText(QString::number(ListVTropas->topLevelItemCount()));
}

void frmEmpaque2024::CmdColector_Click()
{
    ImportarCodigosColector(gDB(), gUsuarioActual, [&](const QString& codigo) { txtfields[0]->setText(codigo), CmdCargar_Click(); });
}

void frmEmpaque2024::ListVTropas_ItemClick(QTreeWidgetItem* Item)
{
    const QString clave = Item->text(kColClave);
    txtfields[0]->setText(clave);
    CampoValida(txtfields[0]);
    txtfields[0]->setText(clave);
}

void frmEmpaque2024::Diferencia()
{
    const Money pieza = gUtilidades().TextoAMoneda(lblKGTot[0]->text());
    const Money actual = gUtilidades().TextoAMoneda(txtfields[5]->text());
    lblKGTot[1]->setText(OperatorText(Variant(pieza - actual)));
}

bool frmEmpaque2024::MarcaCuarteoDesposte()
{
    return !marcas().MarcarMedia(txtfields[0]->text(), campo(QStringLiteral("IdTropa"))->text(), lblplanilla->text(),
                                 lblCategoriaTropa->text(), lblLado->text(), lblSecuencia->text());
}

short frmEmpaque2024::cantidadCabezas(const QString& codigoTropa, double IdPLanilla, const QString& cat)
{
    return CabezasTropa(gDB()).cantidadCabezas(codigoTropa, IdPLanilla, cat);
}

void frmEmpaque2024::FinalizaRomaneo()
{
    // The lot on show, against the heads its entry detail expects.
    const ResultadoCierre r = CierreRomaneo(gDB()).FinalizaRomaneo(lbltropa->text().trimmed());
    ui::MsgBox(r.Mensaje(), ui::vbOKOnly | r.Icono(), QStringLiteral("Aviso"));
}
