#include "frmPlanillaDatos.h"
#include "CvDbGrid.h"
#include "GrillaFlex.h"
#include "data/DB_Dll.h"
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QFrame>

frmPlanillaDatos::frmPlanillaDatos(QWidget* parent) : QWidget(parent, Qt::Window), FormularioKit(static_cast<QWidget&>(*this))
{
    setObjectName(QStringLiteral("frmPlanillaDatos"));
    setWindowTitle(QStringLiteral("Planilla de Datos"));
    CvDbGrid1 = new CvDbGrid(this);
    CvDbGrid1->setObjectName(QStringLiteral("CvDbGrid1"));
    CvDbGrid1->InitProperties();
    CvDbGrid1->setAnchoColFijo(false);
    resize(10560 / GrillaFlex::kTwipsPorPixel, 6135 / GrillaFlex::kTwipsPorPixel);
}

void frmPlanillaDatos::Form_Load()
{
    m_cargado = true;
    atender([this] {
        CvDbGrid1->pColorIntercalado = true;
        CvDbGrid1->setColumnas(true);
        CvDbGrid1->setPrimaryKey(PrimaryKey);
        CvDbGrid1->setPageSize(2000);
        CvDbGrid1->setSql(Sql);
        CvDbGrid1->pConnString = gDB().gConnString;
        CvDbGrid1->LoadCvDBGrid();
    });
}

void frmPlanillaDatos::showEvent(QShowEvent* e)
{
    if (!m_cargado)
        AjustarAPantalla();
    QWidget::showEvent(e);
    if (!m_cargado)
        Form_Load();
}

void frmPlanillaDatos::AjustarAPantalla()
{
    // Wide enough for the grid's bars and tall enough for a useful page, never
    // larger than the screen it opens on (its frame included).
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect libre = pantalla->availableGeometry();
    const int marco = 100 / GrillaFlex::kTwipsPorPixel;
    // The bars stand 100 twips inside the grid control, which stands 100 twips
    // inside the window.
    const int barras = std::max(CvDbGrid1->FrmFiltros->sizeHint().width(), CvDbGrid1->FrmComandos->sizeHint().width()) + 2 * marco;
    const QSize borde = frameGeometry().size() - geometry().size();
    const int ancho = std::min(std::max({width(), barras, 1000}), libre.width() - borde.width());
    const int alto = std::min(std::max(height(), 650), libre.height() - borde.height());
    resize(ancho, alto);
    move(libre.left() + (libre.width() - ancho - borde.width()) / 2, libre.top() + (libre.height() - alto - borde.height()) / 2);
}

void frmPlanillaDatos::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int margen = 100 / GrillaFlex::kTwipsPorPixel;
    CvDbGrid1->setGeometry(0, 0, std::max(0, width() - margen), std::max(0, height() - margen));
}

FrmMvVentas::FrmMvVentas(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmMvVentas"));
    setWindowTitle(QStringLiteral("Form1"));
    MSFlexGrid3 = new GrillaFlex(this);
    MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    MSFlexGrid1 = new GrillaFlex(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    TbarImp = new QToolBar(this);
    TbarImp->setObjectName(QStringLiteral("TbarImp"));
}
