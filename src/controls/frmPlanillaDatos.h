#pragma once
// The data sheet: one CvDbGrid over a statement, filling the window. The host
// sets Sql and PrimaryKey and shows it; the load configures the grid (alternate
// colours, column chooser, 2000 rows a page, the main connection) and loads it.
#include "platform/suite/widgets/FormularioKit.h"
#include <QWidget>

class CvDbGrid;
class GrillaFlex;
class QToolBar;

class frmPlanillaDatos : public QWidget, public FormularioKit {
    Q_OBJECT
public:
    explicit frmPlanillaDatos(QWidget* parent = nullptr);

    QString Sql;
    QString PrimaryKey;

    CvDbGrid* CvDbGrid1;

    void Form_Load();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The opening size: the bars' width and a page's height within the screen.
    void AjustarAPantalla();
    bool m_cargado = false;
};

// A placeholder form of the suite: its members exist for hosts and do nothing.
class FrmMvVentas : public QWidget {
    Q_OBJECT
public:
    explicit FrmMvVentas(QWidget* parent = nullptr);
    void AgregoRegargo(double& cualquierimporte) { Q_UNUSED(cualquierimporte); }
    void AnulacionCompleta(QString& TC, QString& Sucursal, QString& Numero, QString& letra)
    {
        Q_UNUSED(TC); Q_UNUSED(Sucursal); Q_UNUSED(Numero); Q_UNUSED(letra);
    }
    void ObtieneBorrador() {}
    void MSComm1_OnComm() {}

    GrillaFlex* MSFlexGrid3;
    GrillaFlex* MSFlexGrid1;
    QToolBar* TbarImp;
};
