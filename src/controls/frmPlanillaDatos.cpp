#include "frmPlanillaDatos.h"
#include "CvDbGrid.h"
#include "GrillaFlex.h"
#include "data/DB_Dll.h"
#include <QToolBar>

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
    QWidget::showEvent(e);
    if (!m_cargado)
        Form_Load();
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
