#pragma once
// The article screen "Articulos": one article at a time, a new one being typed or
// an existing one found by its code or bar code. This class holds its controls, its
// state and the operations on them: AsignarDatos puts an existing article on the
// screen, Inicializa resets it for a new one, AsignarFoto shows a picture file,
// PonerCodigo hands a host the code just created. Prices, new codes and saving are
// thin adapters over the rules of CalculoPrecios and GrabacionArticulo.
//
// The controls are created but not laid out here; the screen's layout, events,
// validation, lookups and the save button come with the rest of the screen.
#include "DatosArticulo.h"
#include "GrabacionArticulo.h"
#include "LecturaArticulo.h"
#include "ValidacionArticulo.h"
#include "articles/web/ClienteInfoProducto.h"
#include "platform/net/HttpClient.h"
#include <QIcon>
#include <QHash>
#include <QList>
#include <QMap>
#include "platform/ado/Recordset.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/Variant.h"
#include "platform/suite/widgets/FormularioKit.h"
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class DB_Dll;
class QCheckBox;
class QColor;
class QImage;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

class FrmArtAlta : public QWidget, public FormularioKit {
    Q_OBJECT
public:
    // The stand-ins default to the program's (ServiciosDelPrograma); tests give theirs.
    explicit FrmArtAlta(QWidget* parent = nullptr);
    FrmArtAlta(ServiciosArticulo servicios, QWidget* parent = nullptr);
    ~FrmArtAlta() override;

    // ---- Controls ------------------------------------------------------------------------
    std::vector<QLineEdit*> txtfields; // 14 entry fields by DataField (IdArticulo ... RutaImagen)
    std::vector<QLineEdit*> TxtDesc;   // descriptions typed for rubro, type, unit, family
    std::vector<QLabel*> lblDesc;      // descriptions of rubro, type, unit, family, supplier
    std::vector<QCheckBox*> ChkFields; // Exento, Pesable
    std::vector<QLabel*> lbRubro;      // captions; member 4 "Utilidad"
    QCheckBox* ChkLimpiar = nullptr;   // "&Mantener valores al grabar"
    QLabel* LblProceso = nullptr;      // status line
    QLabel* LblLista = nullptr;        // price list
    QLabel* lblPreciosIva = nullptr;
    QLabel* Label9 = nullptr;          // "Codigo de Barras"; its "Tag" holds the last code looked up
    QLabel* imglogo = nullptr;         // the loaded picture; its tooltip shows the path
    QLabel* PicLogo = nullptr;         // the picture painted fitted

    // ---- Public variables -------------------------------------------------------------------
    QString CodArtNuevo; // code of the article on the screen or just created
    QString pIdLista;    // code of the sale price list
    bool pAceptar = false;
    bool DesdeConsulta = false;
    // Set by a host before it shows the screen and read back afterwards; the
    // screen itself neither reads nor changes them.
    bool AutoSearch = false;
    QString EANToSearh;
    bool pOnlySearch = false;
    bool pAccept = false;
    QString pEAN;

    // ---- State ------------------------------------------------------------------------------
    ado::Recordset lrcsArticulo; // the current article row (every column of V_MA_ARTICULOS)
    QString ClasePrecio;
    bool ArticuloExiste = false;
    bool ArticuloNuevo = false;
    bool HayError = false;
    bool Grabando = false;
    bool PreciosConIva = false;
    bool EsRetail = false;
    Money AlicuotaIva;
    Money PrecioActual;
    Money CostoActual;
    Money UtilidadActual;
    QString CarpetaImagenes;
    int LongitudCodigo = 5;
    // Run as the purchases program (purchase list): the executable's name decides.
    bool EsProgramaCompras = false;

    // ---- Operations -------------------------------------------------------------------------
    void AsignarDatos();
    // The article in lrcsArticulo on the screen: its data, the descriptions of its
    // codes, and the screen's state for an existing article.
    void MostrarArticuloExistente();
    void Inicializa();
    void AsignarFoto(const QString& Imagen);
    Variant PonerCodigo();

    // Adapters over the rules.
    // The code of a classification typed as a description (CodigosClasificacion);
    // Descripcion comes back cleaned.
    QString ElCodigo(const QString& Tabla, QString& Descripcion);
    void CalcularPrecios(QString Campo, const QString& Valor, bool Recalcular);
    void BuscarCodigoLibre(QString& CodigoNuevo);
    Variant AltaArticulos();
    void ActualizarDatos();

    // ---- Product information, master catalogue and pictures (FrmArtAltaWeb*.cpp) -------
    QCheckBox* ChkBaseMaestra = nullptr; // "Buscar en Base Maestra"
    QLabel* lblMensaje = nullptr;
    QTreeWidget* ListView1 = nullptr;    // reference prices
    QMap<QString, QIcon> ImageList1;     // shop icons (16 x 16) by icon key

    // Outputs of the product lookup, cleared at its start.
    QString pDescription;
    QString pDescriptionBrand;
    QString pDescriptionUnitOfMeasurement;
    QString pImageLinkToDownload;
    QString pImageName;

    // The product-information client's configuration and results.
    QString& URL_SERVICE() { return m_infoProducto.URL_SERVICE; }
    QString& API_KEY() { return m_infoProducto.API_KEY; }
    const QString& Description() const { return m_infoProducto.Description; }
    const QString& ImageLinkToDownload() const { return m_infoProducto.ImageLinkToDownload; }
    const QString& ImageName() const { return m_infoProducto.ImageName; }
    const QString& DescriptionBrand() const { return m_infoProducto.DescriptionBrand; }
    const QString& DescriptionUnitOfMeasurement() const { return m_infoProducto.DescriptionUnitOfMeasurement; }
    QString& ErrMessage() { return m_infoProducto.ErrMessage; }
    bool GetProductInfo(const QString& EAN) { return m_infoProducto.GetProductInfo(EAN); }
    bool DownloadProductImage(const QString& EAN, const QString& Filename, QString& ErrMessage, bool conFormato = false)
    {
        return m_infoProducto.DownloadProductImage(EAN, Filename, ErrMessage, conFormato);
    }
    bool DownloadCommerceFavIcon(const QString& commerce, const QString& Filename, QString& ErrMessage,
                                 bool conFormato = false)
    {
        return m_infoProducto.DownloadCommerceFavIcon(commerce, Filename, ErrMessage, conFormato);
    }
    bool TryGetFavIconCommerce(const QString& commerce, const QString& iconFile)
    {
        return m_infoProducto.TryGetFavIconCommerce(commerce, iconFile);
    }

    // The product lookup: full (the screen reset and filled) or, with llenarlist,
    // only the picture and the reference prices. Returns the description.
    QString ObtenerDescMaestra2025(const QString& Codigo, bool pError = false, const QString& Mensaje = QString(),
                                   bool llenarlist = false);
    void PaintListviewItem(QTreeWidgetItem* Item, int Color, bool Negrita);
    void PerformSearch(const QString& EAN);
    // The master catalogue by bar code, falling back to the product lookup.
    QString ObtenerDescMaestra(const QString& Codigo);
    QString ObtenerDescMaestra(const QString& Codigo, bool& pError, QString& Mensaje);
    // The picture of the bar code from the picture host, kept as the article's picture.
    void DescargarImagen();
    // Paints the picture fitted and centred into the label.
    void Escalar_Imagen(const QImage& Img1, QLabel* Destino);

    // An entry field, description box, description label or check box by its data
    // field, in any letter case (nullptr when none).
    QLineEdit* Campo(const QString& dataField) const;
    QLineEdit* Descripcion(const QString& dataField) const;
    QCheckBox* Casilla(const QString& dataField) const;

    // ---- The screen: layout, keys, commands, option boxes (FrmArtAltaPantalla.cpp) ------
    QPushButton* CmdAlta = nullptr;       // "[F2] Grabar"
    QPushButton* CmdCancelar = nullptr;   // "[ESC] Cancelar"
    QPushButton* cmdConsultar = nullptr;  // "[F5] Consultar"
    QPushButton* CmdMaestro = nullptr;    // "[F7] Obtener de Base Maestra"
    QPushButton* Command1 = nullptr;      // full product lookup of the bar code
    QPushButton* CmdBuscar1 = nullptr;    // picture from a file
    QPushButton* CmdPegar = nullptr;      // picture from the clipboard
    QPushButton* CmdQuitar1 = nullptr;    // no picture
    QPushButton* CmdGoogle = nullptr;     // web search of the description
    QCheckBox* ChkControlPrecios = nullptr;
    QCheckBox* ChkOrdenDP = nullptr;
    QCheckBox* ChkBuscarImagen = nullptr;
    QLabel* Label1 = nullptr;
    int CampoActual = 0;

    void CmdAlta_Click();
    void CmdCancelar_Click();
    void CmdMaestro_Click();
    void txtfields_KeyDown(int Index, int KeyCode, int Shift);

    // ---- Validation and lookups (FrmArtAltaValidacion.cpp) ------------------------------
    ado::Recordset rsTabla; // the row of the last classification looked up
    // Validates one entry field (ValidacionArticulo) and acts on it; HayError true
    // when it is invalid (the operator has seen why).
    void CampoValida(QLineEdit* Texto);
    // The description labels of the code fields from their tables.
    void VerRelacion();
    void EnfocaProveedor();
    // F5: the lookup of the field that last had the focus.
    void ConsultarCampo() override;
    // The web search's host (the path "/search?q=" follows).
    static const QString kSitioBusqueda;

protected:
    // Closing the screen first aborts a web request that is still waiting, then
    // keeps the option boxes.
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    // The first show: centred and whole on its screen (ModGlobal::CentrarAlAbrir).
    void setVisible(bool visible) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The explanation at the top and the two process lines wrap, so the height
    // the screen needs depends on its width, which a window's minimum size does
    // not follow by itself: the window is kept as tall as its controls need at
    // its width (no control drawn over another when a line takes more room), and
    // whole on its screen (ModGlobal::LugarEnPantalla) as it grows.
    void AltoSegunAncho();
    // Set at the window's first activation: from then on the place it reports is
    // the window manager's answer (see AltoSegunAncho).
    bool m_asentada = false;
    // What a field's check answered, on the screen: the article found or a new
    // one, the prices, a code's description, the supplier account and a
    // warning. `siguiente` becomes the field a bar code sends the focus to.
    void MostrarValidacion(QLineEdit* Texto, const ValidacionArticulo::Respuesta& r, QLineEdit*& siguiente);
    void CrearControles();
    void CrearPantalla();
    void Cargar();
    // Keeps an option box (nullptr: every one, as the screen closes); while a save
    // runs, only once it is over.
    void GuardarOpciones(QCheckBox* casilla);
    void GuardarOpcionesPendientes();
    // The user's option boxes read back, with the place and size kept for the
    // user (ModGlobal::LeerConfigForm): as the screen shows, and each time it
    // becomes the active window (restored from the task bar, clicked after
    // another window); a stored row wins over the defaults of the load. While a
    // save waits for the database, once it is over.
    void LeerOpciones();
    QList<QCheckBox*> m_opcionesPendientes;
    void CmdPegar_Click();
    void CmdBuscar1_Click();
    void CmdGoogle_Click();
    void ListView1_DblClick();
    bool m_cargada = false;
    QString m_tokenImagen; // names this screen's pasted and downloaded pictures of a new article
    // The file in `carpeta` a pasted or downloaded picture waits in until the save:
    // "TMP_" and the article's code, or this screen's token while it has none.
    QString ArchivoImagenTemporal(const QString& carpeta);
    // Fields got the focus since their last validation.
    std::vector<bool> m_pendiente;
    DatosArticulo Leer() const;
    // setText and clear that leave a control already in the state they would give
    // untouched, so filling the screen with an article repaints and lays out only
    // what shows something new. For an entry: the same text, the cursor at its end,
    // nothing selected, no edit history.
    static bool MuestraYa(const QLineEdit* campo, const QString& texto);
    static void PonerTexto(QLineEdit* campo, const QString& texto);
    static void Vaciar(QLabel* etiqueta);
    void Escribir(const DatosArticulo& d, const ResultadoGrabacion& r);
    void BuscarFoto();
    GrabacionArticulo& Grabacion();

    // ---- An existing article's related data read together (FrmArtAltaLectura.cpp) -----
    // While a LecturaConjunta lives (an existing article is being put on the screen),
    // AsignarDatos reads the settings it and the product lookup use and the
    // descriptions of the article's codes in one statement; Ajuste and VerRelacion
    // take those answers. Outside one, or when that statement fails, each value is
    // read on its own as before, with its own error handling.
    class LecturaConjunta {
    public:
        explicit LecturaConjunta(FrmArtAlta& pantalla);
        ~LecturaConjunta();
        LecturaConjunta(const LecturaConjunta&) = delete;
        LecturaConjunta& operator=(const LecturaConjunta&) = delete;

    private:
        FrmArtAlta& m_pantalla;
    };
    // A description label and the code field it describes: the table, column and
    // key it is read from, and the field's trimmed text (empty: the label shows "...").
    struct RelacionCampo {
        QLabel* etiqueta;
        QString tabla;
        QString columna;
        QString clave;
        QString valor;
        QLineEdit* campo;
        QString dato; // the field's data field
    };
    // With `fila`, the value is what the field will show once filled from that row.
    std::vector<RelacionCampo> RelacionesCampos(const ado::Recordset* fila = nullptr) const;
    // The pairs, from the controls' data fields and tags (set once, as the controls
    // are created), found on first use.
    mutable std::vector<RelacionCampo> m_relaciones;
    mutable bool m_relacionesHalladas = false;
    // The entry fields' data fields (trimmed), in order, and Campo's answers by
    // data field in capitals, read once.
    const std::vector<QString>& DatosCampos() const;
    mutable std::vector<QString> m_datosCampos;
    // A column of `fila` by name in any letter case, or none when the row lacks it
    // (as Fields().contains); ColumnaArticulo takes the current article row and,
    // like Fields(nombre), throws for a missing column. The row's own spelling of
    // each name asked is kept: the recordset finds it without folding case.
    std::optional<Variant> Columna(const ado::Recordset& fila, const QString& nombre) const;
    Variant ColumnaArticulo(const QString& nombre) const;
    mutable QHash<QString, QString> m_grafiasColumnas;
    QString DescripcionRelacionada(const RelacionCampo& r);
    // A setting (ModGlobal::Cfg), from the joint reading when it holds it.
    QString Ajuste(const QString& clave);
    // True when the joint reading holds the sale price of that class, list and
    // article (the ones the last article used: they seldom change); `precio` is
    // empty when the list has no row for the article.
    bool PrecioLeido(const QString& clase, const QString& lista, const QString& codigo,
                     std::optional<QString>& precio) const;
    void LeerJuntos();
    int m_lecturasConjuntas = 0;
    // The answers of the joint reading (LecturaArticulo), and the reading itself on
    // the connection object it was made for.
    LecturaArticulo::Leido m_leido;
    LecturaArticulo& Lectura();
    std::unique_ptr<LecturaArticulo> m_lectura;
    const DB_Dll* m_conexionLectura = nullptr;
    // The status line's text. During a joint reading only the last one is shown,
    // as it ends, unless a slow step paints it at once (Estado): each change of
    // its text lays the whole screen out anew.
    void Proceso(const QString& texto);
    void MostrarProcesoPendiente();
    std::optional<QString> m_procesoPendiente;

    void CrearControlesWeb();
    void AddGetPriceListItem(const PriceInfo& precio);
    // Shows a status; painted at once (`pintarYa`) when a slow step follows, else
    // with the next window events.
    void Estado(const QString& texto, const QColor& fondo, bool pintarYa = true);
    // The status line's background colour, left alone when it shows that one already.
    void FondoProceso(const QColor& fondo);

    net::HttpClient m_http;
    ClienteInfoProducto m_infoProducto{m_http};
    PredeterminadosInfoProducto m_predeterminados;
    std::unique_ptr<GrabacionArticulo> m_grabacion;
    const DB_Dll* m_conexionGrabacion = nullptr;
    ServiciosArticulo m_servicios;
};
