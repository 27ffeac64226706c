#pragma once
// What CvDbGrid and CvDbGridUDB share: the filter bar, the grid, the command bar
// and the status bar around one MotorGrilla; the page buttons, the page and
// rows-per-page lists, the search, the sort pictures, the toolbars' keys and
// menus, the grid's and the edit box's events passed on to the host (arguments by
// reference: a handler that changes them changes what the control does next),
// and the designer's property set (new instance and read defaults differ).
//
// One request at a time: a load, a search, the column chooser or an export that
// lets window events run ignores another request until it ends; the cancel
// button stays live.
#include "startup/widgets/EstadoCvDbGrid.h"
#include "GrillaFlex.h"
#include "MotorGrilla.h"
#include <QMap>
#include <QVariant>
#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QAction;
class ModeloPaginas;

class GrillaPaginada : public QWidget, public EstadoCvDbGrid {
    Q_OBJECT
public:
    ~GrillaPaginada() override;

    // ---- Public variables ----
    GrillaFlex* MsFlexGrid = nullptr;
    QLineEdit* txtEdit = nullptr;
    QString pConnString;
    bool pColorIntercalado = false;

    // ---- Properties ----
    QString ConString() const { return pConnString; }
    virtual void setConString(const QString& texto) = 0;
    QString Sql() const { return m().mSql; }
    void setSql(const QString& texto) { m().mSql = texto + QLatin1Char(' '); }
    QString PrimaryKey() const { return m().mPrimaryKey; }
    void setPrimaryKey(const QString& v) { m().mPrimaryKey = v; }
    int Find() const { return m().mFind; }
    void setFind(int v);
    int Order() const { return m().mOrder; }
    void setOrder(int v);
    long AlignCommandBar() const { return m_alignCommandBar; }
    void setAlignCommandBar(long v) { m_alignCommandBar = v; }
    long AlignFilterBar() const { return m_alignFilterBar; }
    void setAlignFilterBar(long v) { m_alignFilterBar = v; }
    long PageSize() const override { return m().mPageSize; }
    void setPageSize(long v) override { m().mPageSize = v; }
    bool AnchoColFijo() const { return m_anchoColFijo; }
    void setAnchoColFijo(bool v) { m_anchoColFijo = v; }
    QString CamposSel() const override { return m().mCamposSel; }
    void setCamposSel(const QString& v) override;
    QString Campos() const { return m().mCampos; }
    void setCampos(const QString& v) { m().mCampos = v; }
    QString OrdinalSel() const { return m().mOrdinalSel; }
    void setOrdinalSel(const QString& v) { m().mOrdinalSel = v; }
    bool Columnas() const { return m_columnas; }
    void setColumnas(bool v) { m_columnas = v; }
    bool OcultarOrdenar() const { return m_ocultarOrdenar; }
    void setOcultarOrdenar(bool v) { m_ocultarOrdenar = v; }
    QString OrderBy() const { return m().mOrderBy; }
    void setOrderBy(const QString& v) { m().mOrderBy = v; }
    int OrdenSent() const { return m().mOrdenSent; }
    void setOrdenSent(int v) { m().mOrdenSent = v; }
    long PaginaActual() const { return m().mPaginaActual; }
    long UltimaPagina() const { return m().mUltimaPagina; }
    int FormatDate() const { return m().mFormatDate; }
    void setFormatDate(int v) { m().mFormatDate = v; }

    // The designer's property set: a newly placed control, a saved one read back
    // (keys missing take the read defaults) and the set it saves.
    void InitProperties();
    void ReadProperties(const QMap<QString, QVariant>& bolsa);
    QList<QPair<QString, QVariant>> WriteProperties() const;

    // ---- Methods ----
    virtual void LoadCvDBGrid() = 0;
    QString EquiCampo(const QString& Campo, bool Equivalencia) const { return m().EquiCampo(Campo, Equivalencia); }
    virtual void Inicializa();
    void LeerCampos();
    void GrabaCampos();
    void ImgOrdenAsc_Click();
    void ImgOrdenDesc_Click();
    void CargarGrid();
    virtual void AsignarOrdinal();
    void AjustarColumnas();
    void CargarPagina(int Cual);
    void CargarPaginas();
    void CargarCampos();

    // EstadoCvDbGrid: the inner grid's columns.
    int MsFlexGridCols() const override { return MSFlexGrid1->Cols(); }
    long MsFlexGridColWidth(int c) const override { return MSFlexGrid1->ColWidthTwips(c); }
    void setMsFlexGridColWidth(int c, long ancho) override { MSFlexGrid1->setColWidth(c, int(ancho)); }

    // ---- Constituent controls (by their names, for hosts and tests) ----
    GrillaFlex* MSFlexGrid1;
    QLineEdit* txtEdit1;
    QFrame* FrmFiltros;
    QComboBox* CboRegistros;
    QComboBox* CboFiltroCampo;
    QLineEdit* txtBuscar;
    QToolBar* Toolbar1;
    QMenu* menuBuscar;
    QPushButton* cmdCancel;
    QProgressBar* Pbar;
    QLabel* PicMsg;
    QFrame* FrmComandos;
    QComboBox* cboPagSelect;
    QLabel* lblPaginas;
    QPushButton* cmdPrimero;
    QPushButton* cmdAnterior;
    QPushButton* cmdSiguiente;
    QPushButton* cmdUltimo;
    QPushButton* cmdColumnas;
    QToolBar* Toolbar2;
    QMenu* menuOrden;
    QToolButton* ImgOrdenN;
    QToolButton* ImgOrdenAsc;
    QToolButton* ImgOrdenDesc;
    QStatusBar* StatusBar1;

    // The toolbars' keys (compared without regard to case) and menus.
    void Toolbar1_ButtonClick(const QString& clave);
    void ButtonMenuClick(QMenu* menu, int entrada); // entrada 1 or 2

    // FORMULARIO of the saved column list: the program's name and its command
    // line (without the program), the "@Password" value left out.
    static QString FormularioGuardado(QStringList argumentos);

    // True while a request runs.
    bool Ocupado() const { return m_ocupado > 0; }

signals:
    void PaginaCargada(int& PageNumber);
    void ColumnasAjustadas();
    void MsFlexGridClick();
    void MsFlexGridDblClick();
    void MsFlexGridGotFocus();
    void MsFlexGridLostFocus();
    void MsFlexGridEnterCell();
    void MSFlexGridKeyDown(int& KeyCode, int& Shift);
    void MSFlexGridKeyPress(int& KeyAscii);
    void MSFlexGridLeaveCell();
    void MSFlexGridMouseDown(int& Button, int& Shift, float& X, float& Y);
    void MSFlexGridRowColChange();
    void MSFlexGridKeyUp(int& KeyCode, int& Shift);
    void txtEditChange();
    void txtEditClick();
    void txtEditDblClick();
    void txtEditGotFocus();
    void txtEditLostFocus();
    void txtEditKeyDown(int& KeyCode, int& Shift);
    void txtEditKeyPress(int& KeyAscii);
    void txtEditMouseDown(int& Button, int& Shift, float& X, float& Y);

protected:
    explicit GrillaPaginada(QWidget* parent);
    // The face's engine (created by the face's constructor).
    std::unique_ptr<MotorGrilla> m_motor;
    MotorGrilla& m() const { return *m_motor; }

    // The part of LoadCvDBGrid after the face's own checks.
    void CargarDesdeSentencia();
    // The face's page key and cell handling.
    virtual void AlEntrarCelda() {}
    virtual void AlSalirCelda() {}
    virtual void TeclaLateral(int KeyCode) { Q_UNUSED(KeyCode); }
    // The edit box getting (true) or losing the focus.
    virtual void AlEnfocarEdicion(bool enfocada) { Q_UNUSED(enfocada); }
    // Whether a saved "OcultarOrdenar" is read back.
    virtual bool LeeOcultarOrdenar() const { return true; }
    // What the "Excel" key exports.
    virtual void ExportarExcel() = 0;
    // The search box's text when it holds none ("" or the placeholder).
    virtual bool CajaBuscarVacia() const;
    virtual void TerminarBusqueda();
    // The box showing the text of the search in force.
    virtual void MostrarBusqueda(const QString& texto);
    virtual void MostrarTotalRegistros() {}
    // The search field combo filled again.
    void LlenarCamposBusqueda(const QStringList& nombres);

    void Buscar();
    void ArmarOrden();
    // The status bar: the order in force and the searches that narrow the rows, in
    // words.
    void MostrarEstado();
    // A click on a column heading: that column sorted ascending, or descending when
    // it already is ascending.
    void OrdenarPorEncabezado(int columna);
    void MostrarPagina();
    void ActualizarControles();
    void cmdPrimero_Click();
    void cmdAnterior_Click();
    void cmdSiguiente_Click();
    void cmdUltimo_Click();
    void cboPagSelect_Click(int indice);
    void CboRegistros_Click(int indice);
    void CboRegistros_Enter();
    void cmdColumnas_Click();
    void resizeEvent(QResizeEvent* e) override;
    // Each face's layout on a resize.
    virtual void Disponer() = 0;
    // A face's layout rule, in twips: the grid H - reserva - status bar high and
    // W - 100 wide, standing at `top` (lower when the bars above it are taller);
    // the command bar at least `altoComandos` high, `separacion` below the grid,
    // or above the grid with AlignCommandBar 1 when `comandosArriba`.
    struct Disposicion {
        int reserva;
        int top;
        int separacion;
        int altoComandos;
        bool comandosArriba;
    };
    void DisponerBarras(const Disposicion& d);
    bool eventFilter(QObject* o, QEvent* e) override;

    // Runs a request unless another runs (false when refused).
    // A failure no step traps ends the request with the program's error box,
    // titled with the routine (CvDbGrid names its routines; CvDbGridUDB does not).
    bool atender(const std::function<void()>& accion, const char* rutina = "CargarGrid");
    virtual QString RutinaVisible(const char* rutina) const { return QString::fromLatin1(rutina); }


    bool m_cancelar = false;
    int m_contadorArriba = 0;
    int m_contadorAbajo = 0;
    long m_alignCommandBar = 2;
    long m_alignFilterBar = 1;
    bool m_anchoColFijo = false;
    bool m_columnas = false;
    bool m_ocultarOrdenar = false;
    bool m_actualizando = false;
    int m_colOrden = 0;
    int m_ocupado = 0;
    ModeloPaginas* m_paginas = nullptr;
    QList<QAction*> m_accionesBuscar;
    QList<QAction*> m_accionesOrden;
    // The searches in force over all pages, as the operator made them ("«ab» en
    // Nombre"); emptied when the filter goes.
    QStringList m_busquedas;
    QString m_ultimaBusqueda;     // the last search's text and field, to show in the box
    QString m_ultimoCampoBuscado;
    QString m_avisoOrden;         // a word on an order the grid dropped
    QString m_avisoCarga;         // a word on a load the operator stopped, or a search that found nothing
    // The page shows no row (its one empty row under the headings is none).
    bool m_sinFilas = false;

private:
    // What a request may change before its rows are read: kept at its start, so
    // that a load the operator stops (Esc, "Cancelar carga...") leaves the grid
    // showing what it showed, its page, count, search and order, instead of a
    // page of the rows read so far that would say it is whole.
    struct Vista;
    Vista TomarVista() const;
    void VolverAVista(const Vista& v);
};
