/*
 * Binds the paged grid to a database statement and adds totals, highlighting, a search box and
 * spreadsheet export. LoadCvDBGrid loads the rows from m().mSql. AsignarOrdinal then formats and
 * sums the columns named in pCamposTotalizar, appends a yellow totals row and, when gTotalFinal is
 * set, a final line combining those totals. m_filasTotales counts the rows appended this way, so
 * the next call can take them out before summing again. With pPintaFilaSel the current cell is
 * drawn cyan and bold, and the constructor's handler resets the cell that was left.
 */
#include "CvDbGrid.h"
#include "CeldasGrilla.h"
#include "ColorVB.h"
#include "ModExportarExcel.h"
#include "data/DB_Dll.h"
#include "data/TratarError.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/ui/Dialogs.h"
#include "platform/suite/widgets/Espera.h"
#include "startup/UtilidadesCompartidas.h"
#include "startup/widgets/DibujarPorcentaje.h"
#include "startup/widgets/PreparacionPantalla.h"
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The current cell's highlight; the edit box's stylesheet in AlEnfocarEdicion uses the same
// colour.
constexpr quint32 kResaltado = 0xFFFF00u; // RGB(0, 255, 255)

// The width FmtMoneda gives back through its last argument is discarded; only the text is kept.
QString montoTexto(const QString& valor, int decimales, bool miles)
{
    Variant d(decimales);
    int ancho = 0;
    return ModGlobal::FmtMoneda(valor, d, miles, ancho).toString();
}

} // namespace

// Besides being the placeholder, this text marks the box as empty in CajaBuscarVacia and sets the
// box's minimum width.
const QString CvDbGrid::kTextoBuscar = QStringLiteral("Ingrese el texto a buscar...");

// Executable base names whose export goes through ExportarExcelPorRsOSCX; the list is empty until
// other code fills it.
QStringList& CvDbGrid::ProgramasExportacionPropia()
{
    static QStringList programas;
    return programas;
}

CvDbGrid::CvDbGrid(QWidget* parent, DB_Dll* db) : GrillaPaginada(parent)
{
    setObjectName(QStringLiteral("CvDbGrid"));
    // The mark that lets CargarSkin give the control its sheet.
    (new QObject(this))->setObjectName(QStringLiteral("SkinFramework1"));
    // With no database given, the engine works on gDB().
    m_motor = std::make_unique<MotorGrilla>(db ? *db : gDB(), CaraGrilla{true, true});
    LblTotalReg = new QLabel(QStringLiteral("Total Reg: "), FrmComandos);
    LblTotalReg->setObjectName(QStringLiteral("LblTotalReg"));
    // The cast requires FrmComandos to have a QHBoxLayout; the label goes after its other widgets.
    static_cast<QHBoxLayout*>(FrmComandos->layout())->addWidget(LblTotalReg);
    TerminarBusqueda();
    // The placeholder fits the box whole.
    txtBuscar->setMinimumWidth(txtBuscar->fontMetrics().horizontalAdvance(kTextoBuscar) + 16);
    // Undoes AlEntrarCelda on the cell being left, painting it white and not bold. A negative
    // previous row or column means there was no earlier cell, so nothing is reset.
    connect(MSFlexGrid1, &GrillaFlex::currentCellChanged, this, [this](int, int, int filaAnterior, int columnaAnterior) {
        if (!pPintaFilaSel || filaAnterior < 0 || columnaAnterior < 0)
            return;
        MSFlexGrid1->celdas().setColor(filaAnterior, columnaAnterior, kBlanco);
        MSFlexGrid1->celdas().setNegritaCelda(filaAnterior, columnaAnterior, false);
    });
}

// Only opens a connection when none is open; with one already open, the new string is ignored.
void CvDbGrid::setConString(const QString& texto)
{
    if (!m().db().gOpenFlag)
        m().db().OpenServerADODB(false, 3, texto, true, true);
}

void CvDbGrid::Inicializa()
{
    GrillaPaginada::Inicializa();
    CargarSkin(this);
}

// The skin number is read on every call, but the sheet is applied only to a form with a direct
// child named SkinFramework1, such as the one the constructor creates.
void CvDbGrid::CargarSkin(QWidget* formulario)
{
    ModGlobal::LeerNroSkin();
    if (formulario && formulario->findChild<QObject*>(QStringLiteral("SkinFramework1"), Qt::FindDirectChildrenOnly))
        ModGlobal::AplicarHojaSkin(formulario);
}

void CvDbGrid::LoadCvDBGrid()
{
    atender([this] {
        const SentenciaGrilla partes = SentenciaGrilla::Separar(m().mSql);
        // A statement with a join or GROUP BY turns off m_columnas and hides ordering.
        if (partes.tieneJoin || partes.tieneGroupBy) {
            m_columnas = false;
            m_ocultarOrdenar = true;
        }
        m().mSql += QLatin1Char(' ');
        // A fresh load replaces the rows, so no earlier totals row is left to take out.
        m_filasTotales = 0;
        CargarDesdeSentencia();
    }, "CargarPaginas");
}

void CvDbGrid::AsignarOrdinal()
{
    GrillaFlex& g = *MSFlexGrid1;
    // Totals rows of an earlier call go first, so they are never summed again.
    while (m_filasTotales > 0 && g.Rows() > 2) {
        g.removeRow(g.Rows() - 2);
        --m_filasTotales;
    }
    // Also cleared when the loop stops early because only two rows remain.
    m_filasTotales = 0;
    const QStringList nombres = pCamposTotalizar.trimmed().isEmpty() ? QStringList() : pCamposTotalizar.split(QLatin1Char(','));
    std::vector<int> columnas(size_t(nombres.size()), 0);
    std::vector<Money> sumas(size_t(nombres.size()));
    UtilidadesComunes u;
    // Column 0 is never totalled; 0 in columnas means no heading matched, and when two columns
    // share a heading the later one wins.
    for (int c = 1; c < g.Cols(); ++c)
        for (int i = 0; i < nombres.size(); ++i)
            if (nombres[i].compare(g.TextMatrix(0, c), Qt::CaseInsensitive) == 0)
                columnas[size_t(i)] = c;
    {
        GrillaFlex::Llenado llenado(g);
        for (int r = 1; r < g.Rows() && !nombres.isEmpty(); ++r)
            for (int i = 0; i < nombres.size(); ++i) {
                const int c = columnas[size_t(i)];
                if (c == 0)
                    continue;
                // The sum is built from the text just written, so it adds up exactly what the
                // cells show.
                const QString t = u.AjustarAncho(montoTexto(g.TextMatrix(r, c), 2, true), 15);
                g.setTextMatrix(r, c, t);
                sumas[size_t(i)] = sumas[size_t(i)] + u.TextoAMoneda(t);
            }
    }
    // Numbering runs after the formatting but before the totals row is added.
    GrillaPaginada::AsignarOrdinal();
    if (!nombres.isEmpty()) {
        g.setRows(g.Rows() + 1);
        ++m_filasTotales;
        const int fila = g.Rows() - 1;
        for (int i = 0; i < nombres.size(); ++i) {
            const int c = columnas[size_t(i)];
            if (c == 0)
                continue;
            g.setTextMatrix(fila, c, u.AjustarAncho(montoTexto(sumas[size_t(i)].toPlainString(), 2, true), 15));
            // setRow and setCol choose the cell that setCellBackColor paints.
            g.setRow(fila);
            g.setCol(c);
            g.setCellBackColor(kAmarillo);
        }
    }
    // The final line reads its values from the last row, which is the totals row just added when
    // pCamposTotalizar names columns.
    if (gTotalFinal)
        TotalizadorFinal();
    MostrarTotalRegistros();
}

// The count includes any totals rows. For example, a header, five records and one totals row give
// Rows() = 7 and "Total Reg: 6".
void CvDbGrid::MostrarTotalRegistros()
{
    // The empty row under the header of a grid without records counts none.
    LblTotalReg->setText(QStringLiteral("Total Reg: ") + QString::number(MSFlexGrid1->Rows() - 1 - (m_sinFilas ? 1 : 0)));
}

// Headings are compared trimmed and ignoring case, and the first match wins; Cols() signals that
// no heading matched.
int CvDbGrid::IndexColGrid(const QString& Titulo, const GrillaFlex& Grid)
{
    for (int i = 0; i < Grid.Cols(); ++i)
        if (Grid.TextMatrix(0, i).trimmed().compare(Titulo.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return Grid.Cols();
}

void CvDbGrid::TotalizadorFinal()
{
    GrillaFlex& g = *MSFlexGrid1;
    UtilidadesComunes u;
    // Uses gCamposSum, else pCamposTotalizar, else "Importe". The defaults below are written back
    // into the globals, so they stay for later calls.
    QString lista = gCamposSum.isEmpty() ? pCamposTotalizar : gCamposSum;
    if (lista.isEmpty())
        lista = QStringLiteral("Importe");
    const QStringList encabezados = lista.split(QLatin1Char(','));
    QStringList valores;
    for (int c = 0; c < g.Cols(); ++c)
        for (const QString& h : encabezados)
            if (h.compare(g.TextMatrix(0, c), Qt::CaseInsensitive) == 0)
                valores << u.TextoAMoneda(g.TextMatrix(g.Rows() - 1, c)).toPlainString();
    if (gColorTot == 0)
        gColorTot = 0xFFFF00;
    if (gOperacion.isEmpty())
        gOperacion = QStringLiteral("+");
    // When no result column is set, the heading of column 2 is used.
    if (gColumnaTotalF.isEmpty())
        gColumnaTotalF = g.TextMatrix(0, 2);
    const int col = IndexColGrid(gColumnaTotalF, g);
    // A result column no header names, or no value to combine: no line.
    if (valores.isEmpty() || col >= g.Cols())
        return;
    g.setRows(g.Rows() + 1);
    ++m_filasTotales;
    const int fila = g.Rows() - 1;
    g.setRow(fila);
    g.setCol(col);
    g.setCellBackColor(gColorTot);
    // The first value is placed as it is, and each later one is combined with the running text.
    // For example, 100 and 30 with "-" give 70. An unknown operation leaves just the first value.
    try {
        for (const QString& v : valores) {
            const QString actual = g.TextMatrix(fila, col);
            if (actual.isEmpty()) {
                g.setTextMatrix(fila, col, v);
                continue;
            }
            const Money a = u.TextoAMoneda(actual), b = u.TextoAMoneda(v);
            const QString op = gOperacion.trimmed();
            if (op == QLatin1String("+"))
                g.setTextMatrix(fila, col, (a + b).toPlainString());
            else if (op == QLatin1String("-"))
                g.setTextMatrix(fila, col, (a - b).toPlainString());
            else if (op == QLatin1String("*"))
                g.setTextMatrix(fila, col, Money::fromDouble(a.toDouble() * b.toDouble()).toPlainString());
            else if (op == QLatin1String("/")) {
                if (b.toDouble() == 0)
                    throw RuntimeError(ErrorEstandar::DivisionPorCero, QStringLiteral("CvDbGrid"));
                g.setTextMatrix(fila, col, QString::number(a.toDouble() / b.toDouble(), 'g', 15));
            }
        }
    } catch (const std::exception& e) {
        ModGlobal::TratarError(RuntimeError::from(e));
        return;
    }
    g.setTextMatrix(fila, col, montoTexto(g.TextMatrix(fila, col), -1, false));
    if (gLeyendaTot.isEmpty())
        gLeyendaTot = QStringLiteral("Saldo");
    // The legend goes right of the result when the result is in column 0 or 1, and left of it
    // otherwise. For example, a result in column 2 gets its legend in column 1, and one in column
    // 1 gets it in column 2.
    const int leyenda = col <= 1 ? col + 1 : col - 1;
    if (leyenda < g.Cols()) {
        g.setTextMatrix(fila, leyenda, gLeyendaTot);
        g.setCol(leyenda);
        g.setCellBackColor(gColorTot);
    }
    // With gPintarFila, every cell of the line gets the total colour.
    if (gPintarFila)
        for (int c = 0; c < g.Cols(); ++c) {
            g.setCol(c);
            g.setCellBackColor(gColorTot);
        }
}

void CvDbGrid::AlEntrarCelda()
{
    // The header row is never highlighted.
    if (!pPintaFilaSel || MSFlexGrid1->Row() < 1)
        return;
    MSFlexGrid1->setCellBackColor(kResaltado);
    MSFlexGrid1->setCellFontBold(true);
}

void CvDbGrid::TeclaLateral(int KeyCode)
{
    GrillaFlex& g = *MSFlexGrid1;
    const int paso = KeyCode == teclas::vbKeyRight ? 1 : -1;
    // The search starts at the current column, so if that column is wider than 20 twips nothing
    // moves. Any key but vbKeyRight moves left. For example, at column 3, with column 4 zero wide
    // and column 5 wide, the cursor lands on 5.
    for (int c = g.Col(); c >= 0 && c < g.Cols(); c += paso)
        if (g.ColWidthTwips(c) > 20) {
            if (c != g.Col()) {
                g.setCol(c);
                AlEntrarCelda();
                emit MsFlexGridEnterCell();
            }
            return;
        }
}

void CvDbGrid::AlEnfocarEdicion(bool enfocada)
{
    if (enfocada) {
        // While the editor has focus, it carries the highlight instead of the cell under it.
        MSFlexGrid1->setCellBackColor(kBlanco);
        MSFlexGrid1->setCellFontBold(false);
        txtEdit1->setStyleSheet(QStringLiteral("background: rgb(0,255,255); font-weight: bold;"));
    } else {
        txtEdit1->setStyleSheet(QStringLiteral("background: white;"));
    }
}

bool CvDbGrid::CajaBuscarVacia() const
{
    const QString t = txtBuscar->text().trimmed();
    return t.isEmpty() || t.compare(kTextoBuscar, Qt::CaseInsensitive) == 0;
}

void CvDbGrid::TerminarBusqueda()
{
    txtBuscar->setText(kTextoBuscar);
    txtBuscar->setStyleSheet(QStringLiteral("color: rgb(2,0,0);"));
}

void CvDbGrid::MostrarBusqueda(const QString& texto)
{
    txtBuscar->setText(texto);
    txtBuscar->setStyleSheet(QStringLiteral("color: black;"));
}

bool CvDbGrid::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtBuscar && e->type() == QEvent::FocusIn) {
        if (txtBuscar->text().compare(kTextoBuscar, Qt::CaseInsensitive) == 0)
            txtBuscar->clear();
        // Losing focus does not put the placeholder back; TerminarBusqueda does that.
        txtBuscar->setStyleSheet(QStringLiteral("background: rgb(255,255,0); color: black;"));
    } else if (o == txtBuscar && e->type() == QEvent::FocusOut) {
        txtBuscar->setStyleSheet(QStringLiteral("background: white;"));
    }
    // Events are always passed on to the base class, which sees them too.
    return GrillaPaginada::eventFilter(o, e);
}

void CvDbGrid::ExportarExcel()
{
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // The choice depends on the running executable's base name, ignoring case.
    if (ProgramasExportacionPropia().contains(programa, Qt::CaseInsensitive))
        ExportarExcelPorRsOSCX(m().mSqlActual, true, QString(), QString(), QString(), PicMsg, 0, QString());
    else
        ModExportarExcel::ExportarExcelPorRS(m().mSqlActual, 1, QString(), QString(), QString(), nullptr, 0, QString());
}

void CvDbGrid::ProgressBar(QLabel& picture, double Percent, qint32 Color, const QString& Mensaje)
{
    QString texto = Mensaje;
    ModGlobal::DibujarPorcentaje(picture, Variant(Percent), Color, texto);
}

void CvDbGrid::ExportarExcelPorRsOSCX(const QString& Sql, bool Preview, const QString& ElTitulo, const QString& ElTitulo1,
                                      const QString& ElNombre, QLabel* PicMsg_, int, const QString& CamposTotaliza)
{
    // cmdCancel stays visible for the export, and the progress bar is hidden.
    cmdCancel->show();
    Pbar->hide();
    if (PicMsg_)
        PicMsg_->show();
    // Runs inside the grid's request (a wait whose cut is cmdCancel), also while
    // the engine still reads the rows (posicion 0).
    const auto avance = [&](long posicion, long total) {
        kit::Espera::Bombear();
        // A total of 0 draws as 0%.
        const double pct = total > 0 ? posicion * 100.0 / total : 0;
        if (m_cancelar) {
            if (PicMsg_)
                ProgressBar(*PicMsg_, pct, 255, ElTitulo + QStringLiteral(" *** CANCELADO *** "));
            // Returning true asks the export to stop; after a cancel the drawing keeps the cancel
            // text.
            return true;
        }
        // Redraws at the first row, the last row and every total/100 rows. For example, with 5000
        // rows it draws at 1, 50, 100 … 5000, and with fewer than 100 rows at every row. Position
        // 0 draws nothing.
        if (PicMsg_ && posicion > 0 && (posicion == 1 || posicion == total || posicion % std::max<long>(1, total / 100) == 0))
            ProgressBar(*PicMsg_, pct, 255,
                        ElTitulo + QStringLiteral(" Leidos: ") + QString::number(posicion) + QStringLiteral(" DE ")
                            + QString::number(total) + QStringLiteral(" Avance: "));
        return false;
    };
    // At the end of the rows the progress goes before the workbook shows; after a
    // cancel it stays, saying so.
    const auto escrito = [&](bool cancelado) {
        if (!cancelado && PicMsg_)
            PicMsg_->hide();
    };
    ModExportarExcel::ExportarSentencia(m().db(), Sql, Preview, ElTitulo, ElTitulo1, ElNombre, CamposTotaliza, avance, escrito);
    cmdCancel->hide();
}
