#pragma once
// The quartering and deboning station screen, the program's start-up window: the
// production run on show, its input pieces of one lot, the weighing frame and the
// grid of recorded output pieces.
//
// Controls keep their given names as object names. Control arrays (`txtfields`,
// `lblKGTot`, `Label13`) are vectors whose members carry "Index" and, for the
// entry fields, "DataField" and the lookup "Tag".
//
// The screen's procedures are spread over files named after what they handle:
// the layout (frmCuartDesp.cpp), start-up and reset (frmCuartDespInicio.cpp),
// production runs (frmCuartDespPreparaciones.cpp), loading a run
// (frmCuartDespCarga.cpp), entry fields and the piece key
// (frmCuartDespCampos.cpp), input pieces (frmCuartDespPiezas.cpp), the product
// list (frmCuartDespProductos.cpp), the data-collector import
// (frmCuartDespColector.cpp), recording a weighed piece (frmCuartDespPesada.cpp)
// and the output grid (frmCuartDespGrilla.cpp).
//
// The rules without widgets are those both stations share in stations/comun:
// RegistroPesada (recording a piece and its weight correction), CabeceraEstacion
// (run headers), CorreccionEstacion (changing or deleting a piece, edit mode's
// write-back), PreparacionEstacion (the run's queries), MarcasStock (who holds a
// piece), ValidacionPieza (the piece key's check) and ConsultaCampoEstacion (F5).
// The handlers hand them the fields' contents and show the refusal they return.
// The shared plumbing (the action guard, F5, button tables, key events, widget
// factories) is the form kit's (platform/suite/widgets), the grid and its cell
// editor are in controls/.
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/Variant.h"
#include "platform/suite/widgets/FormularioKit.h"
#include "stations/comun/CabeceraEstacion.h"
#include "stations/comun/CorreccionEstacion.h"
#include "stations/comun/MarcasStock.h"
#include "stations/comun/PreparacionEstacion.h"
#include "stations/comun/RegistroPesada.h"
#include "stations/comun/SecuenciasDadas.h"
#include "stations/comun/VigenciaLista.h"
#include "stations/devices/Reporte.h"
#include <QHash>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Balanza;
struct ControlesPieza;
class EditorCelda;
class GrillaFlex;
class MSComm;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class frmCuartDesp : public QMainWindow, public FormularioKit {
    Q_OBJECT
public:
    explicit frmCuartDesp(QWidget* parent = nullptr);
    ~frmCuartDesp() override;

    // The load event: runs the start-up routine with `parametros` as its
    // parameter text (empty: the command line, as the program starts), then sets
    // the screen up and shows the run to work on.
    void Form_Load(const QString& parametros = QString());

    // --- public state -------------------------------------------------------
    bool pAceptar = false; // part of the screen's interface; nothing reads it
    bool Edita = false;    // edit mode, fixed at start-up
    short prevRow = -1;    // grid row highlighted last

    // --- screen-wide state --------------------------------------------------
    quint32 ColorFilaNormal = 0xFFFFFF;
    QLineEdit* CampoActivo = nullptr; // entry field (or cell editor) focused last
    bool CampoInvalido = false;
    double PesoMinimo = 0;
    double PesoMaximo = 0;
    bool PesadaRegistrada = false;

    // --- public procedures --------------------------------------------------
    void CargarTropasPreparadas();
    QString obtieneClaveRomaneo(double idtropa, double IdPLanilla, double secuencia, const QString& lado);
    void MensajeFinalizado();
    void DetalleOnOff(bool OnOff);
    void Inicializa();
    void InicializaDetalle();
    void pintarColor(quint32 color);
    void DetalleTropa() {}
    Variant habilitaCat(const Variant&) { return Variant(); }
    Variant LadoSecuencia(const Variant&) { return Variant(); }
    void InicializaListV();
    // The lot's heads by its entry detail (stations/romaneo/CabezasTropa.h).
    short cantidadCabezas(const QString& codigoTropa, double IdPLanilla, const QString& cat);
    // Closes the slaughter list of the lot on show (lbltropa), with the heads of its
    // entry detail, and shows the outcome. Nothing of the screen calls it.
    void FinalizaRomaneo();
    long UltimoIngresoAbierto();
    void cargaTropa();
    // The output rows' columns cargaTropa reads (the grid's, as a select list).
    static QString ColumnasGrilla();
    void inicializaGrid();
    void CampoValida(QLineEdit* Texto);
    // True when the stock row now carries the run.
    bool MarcaTropaStock();
    void Diferencia();
    Variant cargarArticulos();
    short UltimaSecuencia();
    // The next sequence of the run `corrida` (as the run field holds it).
    short UltimaSecuencia(const QString& corrida);
    void AsignarDatos(long Identificacion = 0);
    // The grid's weights added up into the elements of lblKGTot the screen has:
    // the input piece's weight, the total and their difference.
    void Totalizar();

    // --- handlers: the screen's procedures call each other as the buttons do -
    void CmdNueva_Click();
    void CmdIniciar_Click();
    void CmdInicializa_Click();
    void CmdFinalizar_Click();
    void CmdCancelar_Click();
    void CmdCargar_Click();
    // F5 or "Consultar": the lookup of the field that last had the focus, by its tag.
    void ConsultarCampo() override;
    void CmdOtro_Click();
    void CmdBorrar_Click();
    void ListVTropas_ItemClick(QTreeWidgetItem* Item);
    void CmdColector_Click();
    void CmdAgregar_Click();
    void LstProductos_Click();

    void txtfields_GotFocus(int Index);
    void txtfields_LostFocus(int Index);
    void txtfields_KeyDown(int Index, int KeyCode, int Shift);
    void txtfields_KeyPress(int Index, int& KeyAscii);

    // The size the controls were placed for: the scrolling surface is never
    // smaller, and a larger window gives its extra room to the grid.
    static constexpr int kAnchoDiseno = 1264;
    static constexpr int kAltoDiseno = 890;

    // The entry field whose data field is `nombre` (any letter case).
    QLineEdit* campo(const QString& nombre) const;

    // The scale the screen weighs with (its port, timer and replies).
    Balanza& balanza();

    // --- controls -----------------------------------------------------------
    std::vector<QLineEdit*> txtfields; // 0 PIEZA .. 7 IdTropa
    QLabel* lblTitulo = nullptr;
    QLabel* LblTituloDespacho = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* LblFinalizada = nullptr;
    QPushButton* CmdNueva = nullptr;
    QPushButton* CmdIniciar = nullptr;
    QPushButton* CmdInicializa = nullptr;
    QPushButton* CmdFinalizar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    QGroupBox* FrmFaena = nullptr;
    QTreeWidget* ListVTropas = nullptr;
    QPushButton* CmdCargar = nullptr;
    QPushButton* CmdOtro = nullptr;
    QPushButton* CmdBorrar = nullptr;
    QPushButton* CmdColector = nullptr;
    QLabel* lbltropa = nullptr;
    QLabel* lblplanilla = nullptr;
    QLabel* lblLado = nullptr;
    QLabel* lblSecuencia = nullptr;
    QLabel* lblKg = nullptr;
    QLabel* lblCategoriaTropa = nullptr;
    QLabel* LblEspecie = nullptr;
    QLabel* lblDetalle = nullptr;
    QLabel* LblFhFaena = nullptr;
    QLabel* lblIdSTock = nullptr;
    std::vector<QLabel*> lblKGTot; // 0 slaughter weight, 1 difference
    QLabel* LblCantidad = nullptr;

    QListWidget* LstProductos = nullptr;
    QLabel* lblArticulos = nullptr;

    QGroupBox* FrmBalanza = nullptr;
    QPushButton* CMdPesar = nullptr;
    QPushButton* CmdAgregar = nullptr;
    QLabel* lblCategoria = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblMinimo = nullptr;
    QLabel* lblMaximo = nullptr;

    GrillaFlex* MSFlexGrid5 = nullptr;
    QLineEdit* txtEdit = nullptr;
    QPushButton* CmdBorrarCuarteo = nullptr;
    QPushButton* cmdReimprimirUno = nullptr;
    QPushButton* cmdreimprimirsolo = nullptr;
    QPushButton* cmdConfirmar = nullptr;
    QPushButton* CmdConsulta = nullptr;
    QPushButton* cmdImprimirRomaneoInterno = nullptr;
    QCheckBox* ChkImprimir = nullptr;
    QCheckBox* chkPantalla = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtRuta = nullptr;
    QPushButton* cmdBuscarRuta = nullptr;

    QCheckBox* ChkBalanza = nullptr;
    QCheckBox* Chkautomatica = nullptr;
    QLineEdit* TxtSegundos = nullptr;
    QTimer* Timer1 = nullptr;   // the scale's automatic reading
    MSComm* MSComm1 = nullptr;  // the scale's port
    QPushButton* CmdConfig = nullptr;
    QLabel* ImgOn = nullptr;
    QLabel* iMGoFF = nullptr;
    QLabel* lblDesc = nullptr;
    QStatusBar* sbStatusBar = nullptr;

    std::vector<QLabel*> Label13; // "Kilos pieza", "Kg Actual", "Diferencia"

public:
    // The first show: centred and whole on its screen with its frame, shrunk to
    // the screen's room where the design is larger (ModGlobal::CentrarAlAbrir).
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Before each operator's act: the run is loaded again when the database was
    // put back under the screen since it was loaded and the file no longer holds
    // it as shown (VigenciaLista, listaMostrada), unless edit mode holds
    // corrections not yet confirmed.
    bool pantallaAlDia() override;

private:
    // The name of the helper objects that hand a control's events to this
    // screen's handlers; the destructor takes them away first.
    static inline const QString kFiltroPantalla = QStringLiteral("FiltroPantalla");

    QWidget* m_superficie = nullptr; // the surface the controls sit on
    // A surface larger than the design gives its extra room to the grid, and
    // moves the controls below it down.
    void acomodar();

    void construirControles();
    void fijarOrdenTabulacion();
    void conectarEventos();
    void Form_Unload();
    void iniciarBalanza();
    void colorearCampo(int Index, bool conFoco);

    // F5 and "Consultar" look up the entry field (or cell editor) focused last.
    QWidget* campoActivo() const override;

    // Runs a validation's steps: error 5 passes silently, any other failure asks
    // the suite's error dialog; leaving it marks the field invalid.
    void validar(const std::vector<Step>& pasos);
    void validarPieza();
    // The labels and fields that show the piece just read.
    ControlesPieza controlesPieza();
    void validarLimitesPeso(QLineEdit* Texto);
    void rechazar(const QString& mensaje);

    // The run field as a number; false when it holds none.
    bool numeroPreparacion(qint64* numero) const;
    // The run headers of this station.
    CabeceraEstacion cabeceras() const;
    // The run in the run field takes pieces: its header exists and is not
    // finished; the next free number gets its header now. Refusals are shown.
    bool preparacionAbierta();
    // The run has no header and is not the next free number either.
    bool preparacionInexistente();
    void mostrarPreparacion(qint64 numero);
    bool piezaEnLista(const QString& idStock) const;
    bool mismaTropa() const;
    // The list line of the input piece the detail area shows; null when that
    // piece is not in the run's list.
    QTreeWidgetItem* lineaPiezaMostrada() const;
    // The run as the screen shows it and its recording relies on: the grid's
    // lines, the input pieces listed, the header taken as open (VigenciaLista).
    ListaMostrada listaMostrada() const;

    // The detail area of the input piece, kept so a refused key leaves it as it was.
    struct DetallePieza {
        std::vector<QString> textos;
    };
    DetallePieza detallePieza() const;
    void restaurarDetalle(const DetallePieza& d);
    std::vector<QWidget*> controlesDetalle() const;

    bool m_unionRechazada = false; // the last "Agregr/Modif" refused the piece
    bool m_reproduciendo = false;  // a run's pieces are being brought back
    bool m_pesoCopiado = false;    // the weight field holds a weight copied from the grid

    std::unique_ptr<Balanza> m_balanza;
    QString m_mensaje;      // the pending refusal of a validation

    // --- printing: labels, reprints, the weighing sheet, the report path ----
    // (frmCuartDespImpresion.cpp)
public:
    report::ReportControl CrystalReport1; // the screen's report control
    std::vector<qint32> etiquetasPedidas; // identities whose label was asked for, in order

    // The launcher on this screen's report control (Reporte.h).
    void Reporte(const QString& NombreRep, const std::vector<QString>& orden, const QString& Formula,
                 const QString& gConnString, const TextoOpcional& TituloParametro = std::nullopt,
                 const TextoOpcional& TituloParametro1 = std::nullopt, const TextoOpcional& TituloParametro2 = std::nullopt,
                 const TextoOpcional& TituloParametro3 = std::nullopt, const TextoOpcional& TituloParametro4 = std::nullopt,
                 const QString& SR1 = QString(), const QString& SR2 = QString(), const QString& SR3 = QString());
    void PrnOtrasFormulas(const std::vector<QString>& Formulas, short PosInicial = 0);
    // The label of the output piece `ElId`, while "Imprimir etiqueta" is ticked.
    void Imprimir(qint32 ElId);
    // "Reimprimir": the current row's label, read as its line shows the piece.
    void cmdreimprimirsolo_Click();
    // The current row's corrections are stored (ModificarUno), then its label reprinted.
    void cmdReimprimirUno_Click();
    void cmdImprimirRomaneoInterno_Click();
    void cmdBuscarRuta_Click();
    void txtRuta_LostFocus();

private:
    void conectarImpresion();
    // The identity in the current grid row; 0 when it holds none.
    qint32 idFilaActual() const;
    // The label of the piece of grid row `fila`, read as its line shows it
    // (LineaMostrada): one the file no longer holds so prints nothing, and the
    // run is loaded again.
    void reimprimir(int fila);
    // The label template printed with the record selection `seleccion`.
    void imprimirEtiqueta(const QString& seleccion);
    // Without a printer the pages went to a PDF: the status bar says where,
    // from the first such print on.
    void avisarSalidaEnArchivo();
    QString m_carpetaAvisada; // the output folder the status bar names

    // --- recording a weighed piece, the output grid, edit mode and the grid's
    // cell editor (frmCuartDespPesada.cpp, frmCuartDespGrilla.cpp,
    // frmCuartDespEdicion.cpp, frmCuartDespEditor.cpp) ------------------------
public:
    void CmdAgregar_KeyPress(int KeyAscii);
    void CmdBorrarCuarteo_Click();
    // Edit mode: the grid written back as the run's output, then the lot stamp.
    void cmdConfirmar_Click();
    // The lots registered on the day of the FECHA field get a new end of
    // processing (stations/romaneo/FinalizacionTropas.h).
    void ModificaFinalizacion();
    // The current grid row's corrections ("Reimprimir/Modificar" calls it before
    // the reprint): the weight field, the row's article and remark, the input
    // piece's lot and sheet; an explicit 0 deletes the piece after a question.
    // Only on the piece the file holds as the row shows it; otherwise nothing is
    // stored and the run is loaded again. True when the row's label may be
    // reprinted: the row still shows a piece (changed or not); false once it was
    // deleted, or the run was loaded again.
    bool ModificarUno();

    // The cell editor `txtEdit` on a grid.
    void TextPropiedades(QLineEdit* Texto, int Columna);
    void MsflexGridEdt(GrillaFlex* MsFlexGrid, QLineEdit* Edt, int KeyAscii);
    void EditKeyCode(GrillaFlex* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift);
    void MsflexKey(GrillaFlex* MsFlexGrid, int KeyCode);

    void MSFlexGrid5_Click();
    void MSFlexGrid5_DblClick();
    void MSFlexGrid5_KeyPress(int KeyAscii);
    void MSFlexGrid5_KeyDown(int KeyCode, int Shift);
    void MSFlexGrid5_GotFocus();
    // The current cell moved away from (fila, columna).
    void MSFlexGrid5_LeaveCell(int fila, int columna);
    void txtEdit_GotFocus();
    void txtEdit_KeyPress(int& KeyAscii);
    void txtEdit_KeyDown(int KeyCode, int Shift);

private:
    void conectarGrilla();
    void ResaltarFila(short& row);
    void DesmarcarFila(short& row);
    // The identity in column 9 of a grid row; false when it holds no whole number above 0.
    bool idDeFila(int fila, qint64* id) const;
    // The piece a grid row shows: identity, sequence and weight (LineaMostrada);
    // nullopt for a row that shows none.
    std::optional<LineaMostrada> lineaDeFila(int fila) const;
    // The packing station took the row: its packing mark (column 6) holds text.
    bool filaEmpacada(int fila) const;
    // "Pieza no disponible" for that row; `accion` is "modificar" or "eliminar".
    Rechazo avisoPiezaEmpacada(int fila, const QString& accion) const;
    void avisarPiezaEmpacada(int fila, const QString& accion);
    // The recording rules and the run's queries on the program's connection,
    // with this screen's limits and the session user.
    RegistroPesada registroPesada();
    PreparacionEstacion preparacion() const;
    MarcasStock marcas() const;
    CorreccionEstacion correcciones() const;
    // Hides the editor; its text goes into the cell (fila, columna) when that
    // column's validation accepts it, so a refused value never reaches the grid.
    void cerrarEditor(int fila, int columna, bool copiar);
    // The grid's rows written back in one transaction; false (message shown) when refused.
    bool grabarGrilla();

    // Appends a row (its 11 cells) in the grid's empty last row and highlights it.
    void agregarFila(const std::array<QString, 11>& celdas);
    // After a confirmation: the fields ready for the next piece and the new row.
    void mostrarRegistrada(const RegistroPesada::Resultado& r, const RegistroPesada::Pesada& pesada);
    qint64 m_preparacionAbierta = 0; // the run last found open (its header read once per load)
    SecuenciasDadas m_secuenciasDadas; // what this station gave, kept for a lost link (SecuenciasDadas.h)
    VigenciaLista m_vigencia{DescripcionEstacion::Cuarteo()}; // the run on show as the file held it (VigenciaLista.h)

    bool m_confirmando = false;     // a confirmation is running: a second one does nothing
    bool m_grillaModificada = false; // edit mode: the grid holds corrections not yet confirmed
    std::unique_ptr<EditorCelda> m_editorCelda; // txtEdit over MSFlexGrid5
    std::vector<qint64> m_filasQuitadas; // identities of rows removed from the grid since it was set up
};
