#pragma once
// The article screen "Articulos": one article at a time, a new one being typed or
// an existing one found by its code or bar code. This part holds its controls, its
// state and the operations on them: AsignarDatos puts an existing article on the
// screen, Inicializa resets it for a new one, AsignarFoto shows a picture file,
// PonerCodigo hands a host the code just created. Prices, new codes and saving are
// thin adapters over the rules of CalculoPrecios and GrabacionArticulo.
//
// The controls are created but not laid out here; the screen's layout, events,
// validation, lookups and the save button come with the rest of the screen.
#include "DatosArticulo.h"
#include "GrabacionArticulo.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/Variant.h"
#include <QWidget>
#include <memory>
#include <vector>

class DB_Dll;
class QCheckBox;
class QImage;
class QLabel;
class QLineEdit;

class FrmArtAlta : public QWidget {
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
    void Inicializa();
    void AsignarFoto(const QString& Imagen);
    Variant PonerCodigo();

    // Adapters over the rules.
    void CalcularPrecios(QString Campo, const QString& Valor, bool Recalcular);
    void BuscarCodigoLibre(QString& CodigoNuevo);
    Variant AltaArticulos();
    void ActualizarDatos();

    // The product-information lookup and the picture fitting: their part fills them.
    void ObtenerDescMaestra2025(const QString& Codigo, bool pError, const QString& Mensaje, bool llenarlist);
    void Escalar_Imagen(const QImage& Img1, QLabel* Destino);

    // An entry field, description box, description label or check box by its data
    // field, in any letter case (nullptr when none).
    QLineEdit* Campo(const QString& dataField) const;
    QLineEdit* Descripcion(const QString& dataField) const;
    QCheckBox* Casilla(const QString& dataField) const;

private:
    void CrearControles();
    DatosArticulo Leer() const;
    void Escribir(const DatosArticulo& d, const ResultadoGrabacion& r);
    void BuscarFoto();
    GrabacionArticulo& Grabacion();

    std::unique_ptr<GrabacionArticulo> m_grabacion;
    const DB_Dll* m_conexionGrabacion = nullptr;
    ServiciosArticulo m_servicios;
};
