#pragma once
// The packing station screen ("EMPAQUE"): a packing order on show, the pieces it
// took from stock (half carcasses for an ovine order, quartering output pieces
// for a bovine one), the weighing frame and the grid of recorded boxes. Three
// modes, fixed at load by "@ParametroAdicional": "S" secondary packing, "Edita"
// edit mode, anything else primary packing.
//
// The procedures are spread over files named after what they handle: layout
// (frmEmpaque2024.cpp), start-up, reset and keys (frmEmpaque2024Inicio.cpp),
// orders (frmEmpaque2024Ordenes.cpp), the entry fields' validation
// (frmEmpaque2024Campos.cpp), pieces of the order (frmEmpaque2024Piezas.cpp),
// recording and changing boxes (frmEmpaque2024Cajas.cpp), cuts and articles
// (frmEmpaque2024Cortes.cpp), F5 (frmEmpaque2024Consulta.cpp) and printing
// (frmEmpaque2024Impresion.cpp). The rules without widgets are in OrdenEmpaque
// and EtiquetasEmpaque, and in stations/comun for what the quartering screen
// shares.
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Variant.h"
#include "platform/suite/widgets/FormularioKit.h"
#include "stations/comun/CorreccionEstacion.h"
#include "stations/comun/MarcasStock.h"
#include "stations/comun/RegistroPesada.h"
#include "stations/comun/SecuenciasDadas.h"
#include "stations/comun/ValidacionPieza.h"
#include "stations/comun/VigenciaLista.h"
#include "stations/devices/Reporte.h"
#include <QHash>
#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Balanza;
struct ControlesPieza;
class EditorCelda;
class GrillaFlex;
class QKeyEvent;
class MSComm;
class OrdenEmpaque;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class frmEmpaque2024 : public QMainWindow, public FormularioKit {
    Q_OBJECT
public:
    explicit frmEmpaque2024(QWidget* parent = nullptr);
    ~frmEmpaque2024() override;

    // The load event: the start-up routine with `parametros` (empty: the command
    // line), the mode, the settings and the order to work on.
    void Form_Load(const QString& parametros = QString());

    // --- public state -------------------------------------------------------
    bool pAceptar = false;
    bool Edita = false;
    short prevRow = 0;
    bool EmpaqueSecundario = false;
    // Every piece of an order brought back goes through "Cargar  >" and is read
    // again on its own, as the operator's would: a statement or more per piece.
    // The load that lists the pieces as read must end as this one does.
    bool CargaPiezaPorPieza = false;

    // --- screen state --------------------------------------------------------
    bool EsOvino = false;
    QString CorteActual;
    bool ModificandoCaja = false;
    double PesoMinimo = 0;
    double PesoMaximo = 0;
    QLineEdit* CampoActivo = nullptr;
    int IndiceCampoActivo = -1;
    bool ErrorValidacion = false;
    bool PesadaValida = false;

    // --- procedures ----------------------------------------------------------
    void Inicializa();
    void InicializaDetalle();
    void DetalleOnOff(bool OnOff);
    void DetalleOnOffEempaqueSec();
    void pintarColor(quint32 Color);
    long UltimoIngresoAbierto();
    void SeleccionaEspecie();
    void Nuevo();
    void MensajeFinalizado();
    // Shows the order as finished or open, whichever way it was finished
    // ("Finalizar", the primary label run): the banner "  FINALIZADA" and the
    // finishing date, hidden while `finalizacion` is Null; outside edit mode a
    // finished order's work and weighing are switched off.
    void MostrarFinalizada(const Variant& finalizacion);
    void CampoValida(QLineEdit* Texto);
    void InicializaListV();
    void CargarTropasPreparadas();
    QString obtieneClaveRomaneo(double idtropa, double IdPLanilla, double secuencia, const QString& lado);
    void MarcaTropaStock();
    void Diferencia();
    short UltimaSecuencia();
    // The next sequence of the order `orden` (as the order field holds it).
    short UltimaSecuencia(const QString& orden);
    // The grid total: the piece's weight in lblKGTot(0), the boxes' weights added
    // in lblKGTot(1); the screen has no label for the difference.
    void Totalizar();
    // Public members nothing in the program calls: the stock half of the piece
    // detail taken for the key field's text (only while free or already its);
    // the lot's expected heads; and three that answer nothing.
    bool MarcaCuarteoDesposte();
    short cantidadCabezas(const QString& codigoTropa, double IdPLanilla, const QString& cat = QString());
    QString LadoSecuencia(short Sec) { (void)Sec; return QString(); }
    Variant habilitaCat(const QString& cat) { (void)cat; return Variant(); }
    void DetalleTropa() {}
    void AsignarDatos(long Identificacion = 0);
    void inicializaGrid();
    void cargaTropa();
    // The selected box's correction ("Reimprimir/Modificar" calls it before the
    // reprint): its weight, or its deletion after a question with an explicit 0;
    // only on the box the file holds as its row shows it (otherwise the order is
    // loaded again). True when the box's label may be reprinted.
    bool ModificarUno();
    void CargarProductos();
    QVariant cargarArticulos();
    void Imprimir(qint32 ElId);
    // The slaughter-list closing of the lot in the piece field, and the close-date
    // stamp of the FECHA day (stations/romaneo).
    void FinalizaRomaneo();
    void ModificaFinalizacion();

    // --- handlers -------------------------------------------------------------
    void CmdNueva_Click();
    void CmdIniciar_Click();
    void CmdInicializa_Click();
    void CmdFinalizar_Click();
    void CmdCancelar_Click();
    void CmdCargar_Click();
    // The steps of "Cargar  >" after its piece's check: the enabling by mode, the
    // focus, the order's finished state.
    void piezaCargada();
    // The focus reaching "Cargar  >" with no key goes back to the key field.
    void CmdCargar_GotFocus();
    // Any key on "Confirma Pesada" sends the focus to the weight.
    void CmdAgregar_KeyPress(int KeyAscii);
    void CmdOtro_Click();
    void CmdBorrar_Click();
    void CmdColector_Click();
    void ListVTropas_ItemClick(QTreeWidgetItem* Item);
    void CmdAgregar_Click();
    void MSFlexGrid5_Click();
    void CmdBorrarCuarteo_Click();
    void cmdConfirmar_Click();
    void cmbCortes_Change();
    void cmbCortes_Click();
    void cmbCortes_LostFocus() {} // leaving the cut list changes nothing
    void LstProductos_Click();
    void CmdPrimario_Click();
    void cmdReimprimirUno_Click();
    void cmdImprimirRomaneoInterno_Click();
    void txtfields_GotFocus(int Index);
    void txtfields_LostFocus(int Index);
    void txtfields_KeyDown(int Index, int KeyCode, int Shift);
    void ConsultarCampo() override;

    // The entry field whose data field is `nombre` (any letter case).
    QLineEdit* campo(const QString& nombre) const;
    Balanza& balanza();

    // --- controls, by frame -----------------------------------------------------
    std::vector<QLineEdit*> txtfields; // 0 PIEZA .. 8 Piezas
    QLabel* lblTitulo = nullptr;
    QLabel* LblFinalizada = nullptr;
    // The order's buttons: "Nueva ", "Cargar", "Cancelar", "Finalizar", "Consultar", "Salir".
    QPushButton *CmdNueva = nullptr, *CmdIniciar = nullptr, *CmdInicializa = nullptr, *CmdFinalizar = nullptr,
                *CmdConsulta = nullptr, *CmdCancelar = nullptr;

    QGroupBox* FrmTropas = nullptr;
    QComboBox* cmbCortes = nullptr;
    QTreeWidget* ListVTropas = nullptr;

    QGroupBox* FrmFaena = nullptr;
    QPushButton* CmdCargar = nullptr;
    QPushButton* CmdOtro = nullptr;
    QPushButton* CmdBorrar = nullptr;
    QPushButton* CmdColector = nullptr;
    QLineEdit* TxtTotal = nullptr;
    // The piece's detail: lot, sheet, side, sequence, weight, category, species,
    // description, slaughter date and the identity of its row.
    QLabel *lbltropa = nullptr, *lblplanilla = nullptr, *lblLado = nullptr, *lblSecuencia = nullptr, *lblKg = nullptr,
           *lblCategoriaTropa = nullptr, *LblEspecie = nullptr, *lblDetalle = nullptr, *LblFhFaena = nullptr,
           *lblIdSTock = nullptr;
    std::vector<QLabel*> lblKGTot;
    QLabel* LblCantidad = nullptr;

    QGroupBox* FrmBalanza = nullptr;
    QPushButton* CMdPesar = nullptr;
    QPushButton* CmdAgregar = nullptr;
    QLabel* lblCategoria = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblMinimo = nullptr;
    QLabel* lblMaximo = nullptr;

    QListWidget* LstProductos = nullptr;
    QLabel* lblArticulos = nullptr;
    GrillaFlex* MSFlexGrid5 = nullptr;
    QLineEdit* txtEdit = nullptr; // the grid's cell editor (edit mode)
    // Opens the editor on the current cell (edit mode, columns 2, 10 and 11, a
    // box no document took); per-column setup of the editor.
    void MsflexGridEdt(int KeyAscii);
    void TextPropiedades(QLineEdit* Texto, int Columna);
    QPushButton* CmdBorrarCuarteo = nullptr;
    QPushButton* cmdReimprimirUno = nullptr;
    QPushButton* cmdConfirmar = nullptr;
    QPushButton* CmdPrimario = nullptr;
    QPushButton* cmdImprimirRomaneoInterno = nullptr;
    QCheckBox* ChkImprimir = nullptr;
    QCheckBox* chkPantalla = nullptr;
    QCheckBox* CHKCONGELADO = nullptr;
    QCheckBox* CHKALVACIO = nullptr;
    QLineEdit* TxtCopias = nullptr;

    QCheckBox* ChkBalanza = nullptr;
    QCheckBox* Chkautomatica = nullptr;
    QLineEdit* TxtSegundos = nullptr;
    QTimer* Timer1 = nullptr;
    MSComm* MSComm1 = nullptr;
    QPushButton* CmdConfig = nullptr;
    QStatusBar* sbStatusBar = nullptr;

    report::ReportControl CrystalReport1;
    // The launcher on this screen's report control (Reporte.h).
    void Reporte(const QString& NombreRep, const std::vector<QString>& orden, const QString& Formula,
                 const QString& gConnString, const TextoOpcional& TituloParametro = std::nullopt,
                 const TextoOpcional& TituloParametro1 = std::nullopt, const TextoOpcional& TituloParametro2 = std::nullopt,
                 const TextoOpcional& TituloParametro3 = std::nullopt, const TextoOpcional& TituloParametro4 = std::nullopt,
                 const QString& SR1 = QString(), const QString& SR2 = QString(), const QString& SR3 = QString());

public:
    // The first show: centred and whole on its screen with its frame, shrunk to
    // the screen's room where the design is larger (ModGlobal::CentrarAlAbrir).
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* campoActivo() const override;
    // Before each operator's act: the order is loaded again when the database was
    // put back under the screen since it was loaded and the file no longer holds
    // it as shown (VigenciaLista, listaMostrada), unless edit mode holds
    // deletions not yet confirmed.
    bool pantallaAlDia() override;

private:
    // The size the controls were placed for: the scrolling surface is never smaller.
    static constexpr int kAnchoDiseno = 1090;
    static constexpr int kAltoDiseno = 615;
    // Lays the surface out for its size: the grids take the room beyond the
    // design size, what lies below them moves down.
    void acomodar();
    QWidget* m_superficie = nullptr;

    void construirControles();
    void conectarEventos();
    void Form_Unload();
    void colorear(int Index, bool conFoco);

    // Validation frame: a refusal's message and the field it returns to.
    void rechazar(const QString& mensaje);
    void validarPieza();
    // The labels and fields that show the piece just read.
    ControlesPieza controlesPieza();
    void validarPeso(QLineEdit* Texto);
    void validarCategoria(QLineEdit* Texto);

    // The order field as a whole number above 0; shows why not and returns
    // nullopt otherwise (`avisar` false: silently).
    std::optional<qint64> numeroOrden(bool avisar = true) const;
    // The same for an order number as the field held it.
    static std::optional<qint64> numeroOrden(const QString& texto, bool avisar = true);
    OrdenEmpaque orden() const;
    MarcasStock marcas() const;
    // The species of the order on show, from its stamps; nullopt without any.
    std::optional<bool> especieDeLaOrden() const;
    // The table a piece lives in, by its key or side ("C": quartering output);
    // the list's line of a piece of that table.
    MarcasStock::Tabla tablaDe(const QString& clave) const;
    QTreeWidgetItem* lineaDe(const QString& idStock, MarcasStock::Tabla tabla) const;
    // The row identities of the pieces of `tabla` the list shows.
    std::vector<qint64> piezasListadas(MarcasStock::Tabla tabla) const;
    // The piece key in the piece field checked: against the row read with the
    // order's other pieces while they are brought back, else read now.
    ValidacionPieza::Resultado validarClave(const QString& clave);
    // A line for the list with its nine columns (trimmed), for a piece of
    // `tabla`; lineaDe finds it from now on.
    QTreeWidgetItem* nuevaLinea(const std::array<QString, 9>& textos, MarcasStock::Tabla tabla);
    // The order holds the accepted piece `d` stamped with the weight its field
    // would take: listing it writes nothing (MarcaTropaStock would write the
    // same values).
    static bool sinCambios(const ValidacionPieza::Detalle& d);
    RegistroPesada registro();
    // The connection was opened again after a lost link since the order on show
    // was loaded: the file may hold other boxes than the grid (a copy put in its
    // place), so the order is loaded again as the file holds it. Boxes deleted
    // in edit mode and not yet confirmed stay as they are.
    void recargarTrasReconexion();
    // The box a grid row shows: identity, sequence and weight (LineaMostrada);
    // nullopt for a row that shows none.
    std::optional<LineaMostrada> lineaDeFila(int fila) const;
    // The order as the screen shows it: the grid's boxes and the pieces listed
    // (VigenciaLista).
    ListaMostrada listaMostrada() const;
    // The label template of the order's boxes printed with the selection `seleccion`.
    void imprimirEtiqueta(const QString& seleccion);
    CorreccionEstacion correcciones() const;
    // "Caja no disponible": a later document took the box.
    Rechazo cajaTomada() const;
    void ResaltarFila(int fila);
    void DesmarcarFila(int fila);
    void llenarFila(int fila, const class ado::Recordset& rs);

    // The editor's keys: Enter, Up and Down commit a valid cell, Esc drops it.
    bool teclaEditor(QObject* objeto, QKeyEvent* tecla);
    bool celdaValida(int columna);

    std::unique_ptr<Balanza> m_balanza;
    std::unique_ptr<EditorCelda> m_editorCelda;
    QString m_mensaje;
    bool m_marcaRechazada = false;  // the last stamp was refused: the piece is not listed
    // The order's pieces being brought back as it loads (CargarTropasPreparadas):
    // one check for all of them, and the row of the piece in the piece field,
    // read with the others (for a half, with the rows its check reads; none when
    // that read could not tell them, and the piece is read again as it is checked).
    struct Reproduccion {
        ValidacionPieza validacion;
        MarcasStock::Tabla tabla;
        const ado::Recordset* fila = nullptr;
        QString clave;
        QString lado; // a half's side, as its key has it
    };
    std::optional<Reproduccion> m_reproduccion;
    // The list's lines by the table and identity of their piece (lineaDe).
    using ClaveLinea = std::pair<int, QString>;
    QHash<ClaveLinea, QTreeWidgetItem*> m_lineas;
    static ClaveLinea claveLinea(const QString& idStock, MarcasStock::Tabla tabla);
    std::vector<qint64> m_cajasQuitadas; // edit mode: boxes deleted on the grid since it was loaded
    std::optional<short> m_secuenciaGrabada; // the box just recorded: the next one follows it
    SecuenciasDadas m_secuenciasDadas;       // what this station gave, kept for a lost link (SecuenciasDadas.h)
    VigenciaLista m_vigencia{DescripcionEstacion::Empaque()}; // the order on show as the file held it (VigenciaLista.h)
    bool m_pesoCopiado = false;              // the weight field holds a box's weight copied from the grid
    QHash<QString, QString> m_descripciones; // article descriptions read for the grid, by code
};
