// The article screen's web controls: the master-catalogue check box, the message
// line, the reference prices and their rows; the status line's colours.
#include "FrmArtAlta.h"
#include "articles/web/PreciosReferencia.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QTreeWidget>
#include <algorithm>

void FrmArtAlta::CrearControlesWeb()
{
    ChkBaseMaestra = new QCheckBox(QStringLiteral("Buscar en Base Maestra"), this);
    ChkBaseMaestra->setObjectName(QStringLiteral("ChkBaseMaestra"));
    lblMensaje = new QLabel(QStringLiteral("..."), this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Comencio"), QStringLiteral("Fecha"), QStringLiteral("Precio"),
                                QStringLiteral("Cantidad Disponible"), QStringLiteral("Disponible"), QStringLiteral(" URL")});
    // Each column at least as wide as its title, so no title is cut.
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        const int porDefecto = ListView1->columnWidth(i);
        ListView1->resizeColumnToContents(i);
        ListView1->setColumnWidth(i, std::max(porDefecto, ListView1->columnWidth(i)));
    }
    // Texts from web replies are shown as they are, never as rich text.
    LblProceso->setTextFormat(Qt::PlainText);
    lblMensaje->setTextFormat(Qt::PlainText);
}

void FrmArtAlta::Estado(const QString& texto, const QColor& fondo, bool pintarYa)
{
    FondoProceso(fondo);
    Proceso(texto);
    if (!pintarYa)
        return;
    MostrarProcesoPendiente();
    LblProceso->repaint();
}

void FrmArtAlta::FondoProceso(const QColor& fondo)
{
    // Setting a palette the label holds already still resolves and propagates it.
    QPalette p = LblProceso->palette();
    const QBrush pincel(fondo);
    bool igual = true;
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        igual = igual && p.isBrushSet(g, QPalette::Window) && p.brush(g, QPalette::Window) == pincel;
    if (igual)
        return;
    p.setColor(QPalette::Window, fondo);
    LblProceso->setPalette(p);
}

// Rows carry no icon, although the shops' icons are loaded into ImageList1.
void FrmArtAlta::AddGetPriceListItem(const PriceInfo& precio)
{
    new QTreeWidgetItem(ListView1, PreciosReferencia::Fila(precio));
}

// Left as the screen has always had it: rows keep their look.
void FrmArtAlta::PaintListviewItem(QTreeWidgetItem*, int, bool) {}

void FrmArtAlta::PerformSearch(const QString&) {}

void FrmArtAlta::closeEvent(QCloseEvent* evento)
{
    m_http.abort();
    GuardarOpciones(nullptr);
    QWidget::closeEvent(evento);
}
