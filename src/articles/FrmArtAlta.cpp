/*
 * Creates the article screen's controls and connects them to the data fields the save and the
 * lookups use. Each member of a control array carries its index and data field as properties, and
 * entry fields and labels also carry a "Tag". Campo, Descripcion and Casilla find a control by its
 * data field. Columna reads a column of a recordset row by name and remembers how the row spells
 * it. Grabacion builds the save object the first time it is needed and again whenever the main
 * connection object has changed.
 */
#include "FrmArtAlta.h"
#include "ProgramaCompras.h"
#include "ServiciosDelPrograma.h"
#include "data/DB_Dll.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/suite/widgets/FabricaControles.h"
#include "startup/Configuracion.h"
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace {

// One entry field's definition. Its position in kCampos becomes the field's array index, so the
// order of the rows fixes which index each data field gets.
struct DefinicionCampo {
    const char* campo;
    const char* tag;
    int largo; // 0: no limit
    const char* titulo;
};

// Index, data field, Tag, length and the caption beside each entry field.
const DefinicionCampo kCampos[] = {
    {"IdArticulo", "v_ma_articulos", 25, "Codigo :"},
    {"Descripcion", "", 150, "Descripción"},
    {"Precio", "", 0, "Precio de venta...."},
    {"IdUnidad", "V_ta_unidad", 4, "Unidad Medida:"},
    {"IdRubro", "v_ta_rubros", 4, "Rubro:"},
    {"IdTipo", "v_ta_tipoArticulo", 4, "Marca"},
    {"IdFamilia", "v_ta_familias", 4, "Familia ( ** NO **)"},
    {"Costo", "", 0, "Costo......................"},
    {"Codigo", "V_MA_ARTICULOS", 25, "Codigo de Barras"},
    {"TasaIVA", "", 0, "Alicuota de IVA......"},
    {"Utl_P1", "", 0, "Utilidad"},
    {"CodigoArtProveedor", " ", 25, "Artículo Proveedor"},
    {"CuentaProveedor", "vt_proveedores", 15, "Codigo Proveedor"},
    {"RutaImagen", " ", 150, ""},
};

// A member of a control array: its index and data field.
template <typename T>
T* Miembro(T* control, int indice, const QString& campo)
{
    // Sets the two properties that mark a control as a member of a control array. These are the
    // index and the data field that lookups by data field read back.
    control->setProperty(arreglo::kIndice, indice);
    control->setProperty(arreglo::kCampoDatos, campo);
    return control;
}

} // namespace

// Without explicit services, the screen uses the program's own ServiciosDelPrograma.
FrmArtAlta::FrmArtAlta(QWidget* parent) : FrmArtAlta(ServiciosDelPrograma(), parent) {}

FrmArtAlta::FrmArtAlta(ServiciosArticulo servicios, QWidget* parent)
    : QWidget(parent)
    , FormularioKit(static_cast<QWidget&>(*this))
    , EsProgramaCompras(Articulos::EsProgramaCompras())
    , m_servicios(servicios)
{
    // The controls are created first, then the web ones, and the layout comes last, so every array
    // is already filled when the later steps run.
    setObjectName(QStringLiteral("FrmArtAlta"));
    setWindowTitle(QStringLiteral("Articulos"));
    CrearControles();
    CrearControlesWeb();
    CrearPantalla();
}

// Returns the save object, making it only when none exists yet or when gDB() now returns a
// different object than the one it was built on. A rebuilt object gets its two display callbacks
// again: one paints the status line at once, the other writes the new code into the IdArticulo
// field.
GrabacionArticulo& FrmArtAlta::Grabacion()
{
    // The save works on the main connection object, which a host may have
    // released and created anew since the last save.
    if (!m_grabacion || m_conexionGrabacion != &gDB()) {
        m_conexionGrabacion = &gDB();
        m_grabacion = std::make_unique<GrabacionArticulo>(
            gDB(), [](const QString& clave) { return ModGlobal::Cfg(clave); }, m_servicios);
        m_grabacion->MostrarProceso = [this](const QString& texto) {
            LblProceso->setText(texto);
            LblProceso->repaint();
        };
        m_grabacion->MostrarCodigo = [this](const QString& codigo) {
            Campo(QStringLiteral("IdArticulo"))->setText(codigo);
        };
    }
    // Copied on every call, not only when the object is built, so a change to EsProgramaCompras
    // always reaches the next save.
    m_grabacion->EsCompras = EsProgramaCompras;
    return *m_grabacion;
}

FrmArtAlta::~FrmArtAlta() = default;

void FrmArtAlta::CrearControles()
{
    // Builds the 14 entry fields in kCampos order. A length of 0 leaves QLineEdit's own maximum in
    // place, and only fields with a title get an accessible name.
    for (int i = 0; i < int(std::size(kCampos)); ++i) {
        const DefinicionCampo& d = kCampos[i];
        auto* t = Miembro(kit::Caja(this, "txtfields"), i, QString::fromUtf8(d.campo));
        t->setProperty("Tag", QString::fromLatin1(d.tag));
        if (d.largo > 0)
            t->setMaxLength(d.largo);
        if (*d.titulo)
            t->setAccessibleName(QString::fromUtf8(d.titulo));
        txtfields.push_back(t);
    }
    // Index 11 is the CodigoArtProveedor row of kCampos.
    txtfields[11]->setToolTip(QStringLiteral("Este es el codigo de articulo que utiliza el proveedor"));

    const struct {
        const char* campo;
        const char* ayuda;
    } descripciones[] = {{"IdRubro", "Ingrese la descripcion del rubro"},
                         {"idTipo", "Ingrese la descripcion de la Marca"},
                         {"IdUnidad", "Ingrese la descripcion de la Unidad de Medida"},
                         {"idFamilia", ""}};
    // The four description boxes take indexes 0 to 3: rubro, type, unit, family. The count 4
    // matches the `descripciones` array.
    for (int i = 0; i < 4; ++i) {
        auto* t = Miembro(kit::Caja(this, "TxtDesc"), i, QString::fromLatin1(descripciones[i].campo));
        t->setToolTip(QString::fromLatin1(descripciones[i].ayuda));
        TxtDesc.push_back(t);
    }

    const struct {
        const char* campo;
        const char* tag;
    } etiquetas[] = {{"IdRubro", "Descripcion"},
                     {"idTipo", "Descripcion"},
                     {"IdUnidad", "descripcion"},
                     {"idFamilia", "Descripcion"},
                     {"CuentaProveedor", "RazonSocial"}};
    for (int i = 0; i < 5; ++i) {
        auto* l = Miembro(kit::Etiqueta(this, "lblDesc", QStringLiteral("...")), i, QString::fromLatin1(etiquetas[i].campo));
        // Each label's "Tag" holds the column name of its description: "Descripcion" (with
        // lower-case d for the unit) or "RazonSocial" for the supplier.
        l->setProperty("Tag", QString::fromLatin1(etiquetas[i].tag));
        lblDesc.push_back(l);
    }

    ChkFields.push_back(
        Miembro(kit::Casilla(this, "ChkFields", QStringLiteral("Exento de IVA")), 0, QStringLiteral("Exento")));
    ChkFields.push_back(
        Miembro(kit::Casilla(this, "ChkFields", QStringLiteral("Producto para Balanza")), 1, QStringLiteral("Pesable")));

    QLabel* utilidad = kit::Etiqueta(this, "lbRubro", QStringLiteral("Utilidad"));
    // The array has only this one member. It sits at position 0 in the vector, but its index
    // property is 4.
    utilidad->setProperty(arreglo::kIndice, 4);
    lbRubro.push_back(utilidad);

    ChkLimpiar = kit::Casilla(this, "ChkLimpiar", QStringLiteral("&Mantener valores al grabar"));
    LblProceso = kit::Etiqueta(this, "LblProceso", QString());
    // Without an automatic background fill the label would not paint the status colours put into
    // its palette.
    LblProceso->setAutoFillBackground(true);
    LblLista = kit::Etiqueta(this, "LblLista", QStringLiteral("LISTA:"));
    lblPreciosIva = kit::Etiqueta(this, "lblPreciosIva", QStringLiteral("El precios de Venta informado incluye IVA"));
    Label9 = kit::Etiqueta(this, "Label9", QStringLiteral("Codigo de Barras"));
    imglogo = kit::Etiqueta(this, "imglogo", QString());
    PicLogo = kit::Etiqueta(this, "PicLogo", QString());
}

// The cache is rebuilt only when the number of entry fields differs from the number of cached
// names. It therefore follows fields being added, but not a data field changed on a field that
// already exists.
const std::vector<QString>& FrmArtAlta::DatosCampos() const
{
    // Asked many times per operation: the fields' data fields, set as they are
    // created, are read once.
    if (m_datosCampos.size() != txtfields.size()) {
        m_datosCampos.clear();
        for (const QLineEdit* t : txtfields)
            m_datosCampos.push_back(t->property(arreglo::kCampoDatos).toString().trimmed());
    }
    return m_datosCampos;
}

QLineEdit* FrmArtAlta::Campo(const QString& dataField) const
{
    return campoPorDatosSiHay(txtfields, dataField.trimmed());
}

// Looks the name up through the spelling saved for it. For example, asking "idarticulo" on a row
// whose column is "IdArticulo" finds it by contains and saves "IdArticulo". Later calls, for any
// row, then ask for "IdArticulo" directly. Returns nullopt when the row has no column under the
// searched spelling.
std::optional<Variant> FrmArtAlta::Columna(const ado::Recordset& fila, const QString& nombre) const
{
    const ado::Fields columnas = fila.Fields();
    const auto grafia = m_grafiasColumnas.constFind(nombre);
    const QString& buscado = grafia != m_grafiasColumnas.cend() ? *grafia : nombre;
    if (!columnas.contains(buscado))
        return std::nullopt;
    const ado::Field columna = columnas.Item(buscado);
    if (grafia == m_grafiasColumnas.cend())
        m_grafiasColumnas.insert(nombre, columna.Name());
    return columna.Value();
}

Variant FrmArtAlta::ColumnaArticulo(const QString& nombre) const
{
    if (std::optional<Variant> valor = Columna(lrcsArticulo, nombre))
        return *std::move(valor);
    // Asking through Fields(nombre) again makes the recordset raise its own missing-column error.
    return lrcsArticulo.Fields(nombre).Value(); // the missing column's error
}

QLineEdit* FrmArtAlta::Descripcion(const QString& dataField) const
{
    // CampoPorNombre answers with a negative index when no box has that data field, and that
    // becomes nullptr.
    const int i = gAyudanteCampos().CampoPorNombre(dataField, TxtDesc);
    return i < 0 ? nullptr : TxtDesc[i];
}

QCheckBox* FrmArtAlta::Casilla(const QString& dataField) const
{
    const int i = gAyudanteCampos().CampoPorNombre(dataField, ChkFields);
    return i < 0 ? nullptr : ChkFields[i];
}


