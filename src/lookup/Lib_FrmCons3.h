#pragma once
// The list dialog of a lookup ("Consulta..."): one column per field of the
// statement, a search box above each column, rows of the statement with stock
// colours, thumbnails and ticks. Typing in a box positions the list; F5 narrows
// the statement and loads it again; the operator accepts one row (or the ticked
// rows) or cancels. On article lookups a row click shows the equivalent articles
// and F12 reports the selected article as missing from stock.
//
// The dialog never closes itself: accepting and cancelling hide it and whoever
// showed it reads the public fields. What is loaded, and how, is CargaConsulta's;
// this class draws it and turns the operator's keys and clicks into those rules.
#include "CargaConsulta.h"
#include "DialogosConsulta.h"
#include "platform/runtime/Variant.h"
#include <QDialog>
#include <QHash>
#include <QIcon>
#include <memory>
#include <optional>
#include <vector>

class CeldasGrilla;
class GrillaFlex;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QScrollBar;
class QTableView;
class ArticulosSimilares;

class Lib_FrmCons3 : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // ---- Public fields ------------------------------------------------------------
    Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    QString Sql;
    QString CampoDevuelto;
    std::optional<QStringList> CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    QString ValorDevuelto;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    std::optional<QStringList> Valores;
    std::optional<QStringList> Cantidades;
    bool UsaCantidades = false;
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;
    bool UsarUDBC = false;

    // ---- Public operations --------------------------------------------------------
    void OrdenarPorFecha(const QString& Cual);
    void CalcularAncho();
    bool existeEnImage(const QString& clave) const;
    int Busqueda(int Clave, const QString& QueValor) const;
    int IndiceColumna(const QString& Columna) const;
    void CargaArticulosSimilares(const QString& IdArticulo);
    void InicializaGridSimilares();
    void TieneSimilares();

    // The load: runs Sql and builds columns, boxes and rows (again at every F5,
    // new search and date sort).
    void Form_Load();
    void Form_Resize();

    // The service's hand-over: the fields of `consulta` in, shown modally, results out.
    static void Mostrar(ConsultaLista& consulta);
    // A dialog with the fields of `consulta`, loaded and not shown yet.
    static std::unique_ptr<Lib_FrmCons3> Preparar(const ConsultaLista& consulta);

    // ---- Controls ---------------------------------------------------------------------
    QLabel* Label1 = nullptr;
    QPushButton* CmdNuevo = nullptr;
    QPushButton* cmdTodos = nullptr;
    QPushButton* CmdConfigurar = nullptr;
    QWidget* picFields = nullptr;
    std::vector<QComboBox*> CmbSearch;
    QTableView* ListView1 = nullptr;
    GrillaFlex* MSFlexGrid1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;
    QMenu* MNU_Emergente = nullptr;
    QAction* MNU_Llena = nullptr;
    QAction* MNU_Separador = nullptr;
    QAction* MNU_Cancelar = nullptr;

    CeldasGrilla* celdas() const { return m_celdas; }
    int BusquedaActiva() const { return m_activa; }
    QString TablaConsulta() const { return m_tablaConsulta; }
    bool EsConsultaArticulos() const { return m_esArticulos; }

    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void cmdTodos_Click();
    void CmdConfigurar_Click();
    void CmdNuevo_Click();
    void CmdNueva_Click();
    void ListView1_ColumnClick(int columna);
    void MSFlexGrid1_DblClick();
    void Form_Unload();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void Encolumnar(const ResultadoCarga& carga);
    void Leer(ResultadoCarga& carga);
    void AnchosLegibles(const ResultadoCarga& carga);
    int anchoBanda() const;  // the bottom buttons' width
    int anchoMinimo() const; // the narrowest dialog whose buttons do not overlap
    void LeerAnchosColumnas();
    void GrabarAnchosColumnas();
    QComboBox* cajaBusqueda(int indice);
    void CmbSearch_Change(int indice);
    bool CmbSearch_KeyDown(int indice, int KeyCode);
    bool ListView1_KeyDown(QKeyEvent* tecla);
    bool Form_KeyDown(int KeyCode);
    QString valorFila(int fila, const QString& campo) const;
    int filaSeleccionada() const;
    void seleccionarFila(int fila);
    void prepararOpciones(const ConsultaLista::Opciones& opciones);
    void cantidad(int fila, double delta, bool marcar);

    CeldasGrilla* m_celdas = nullptr;
    std::unique_ptr<ArticulosSimilares> m_similares;
    QHash<QString, QIcon> m_imagenes; // thumbnails by "ART_" + id, for the dialog's life
    QString m_tablaConsulta;
    QString m_sqlInicial;
    bool m_esArticulos = false;
    bool m_conImagenes = false;
    int m_activa = 0;
    int m_columnaOrden = 0;
    Qt::SortOrder m_orden = Qt::AscendingOrder; // the load's A-Z; every header click flips it
    bool m_ordenLista = false;
    bool m_cargando = false;
};

// Installs the list and tree dialogs as the lookup service's dialogs, and the
// table-driven lookup as F5 of screens that have no lookups of their own.
void InstalarDialogosConsultaQt();
