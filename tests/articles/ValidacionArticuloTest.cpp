// The article screen's field checks without a window, on a fresh demo database:
// each field and text with what the check answers; and the joint reading of an
// existing article, which answers what the single reads give.
//
// The demo: rubro B (BOVINOS, weighed), unit KG (KILOGRAMOS); account CAJA is the
// optional code of 110101001001 (no supplier), P0001 a supplier; PIVA is 21; the
// sale list 1 prices article 20108.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "articles/LecturaArticulo.h"
#include "articles/ValidacionArticulo.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"
#include <gtest/gtest.h>

namespace {

using Respuesta = ValidacionArticulo::Respuesta;

// What an answer says, one line per part it holds.
QStringList resumen(const Respuesta& r)
{
    // Parts are listed in a fixed order (refusal, notice, recalculation, cost, price and so on),
    // so each case's expected lines follow this order. An answer holding nothing gives an empty
    // list.
    QStringList s;
    if (r.rechazo)
        s << QStringLiteral("rechazo: ") + r.rechazo->texto;
    if (r.aviso)
        s << QStringLiteral("aviso: ") + r.aviso->texto;
    // The label tells a recalculation of all prices apart from one that starts from a single
    // value.
    if (r.recalcular)
        s << (r.recalcularTodo ? QStringLiteral("todos los precios: ") : QStringLiteral("precios: ")) + *r.recalcular;
    if (r.costo)
        s << QStringLiteral("costo: ") + r.costo->toPlainString();
    if (r.precio)
        s << QStringLiteral("precio: ") + r.precio->toPlainString();
    // The three bar-code outcomes: an empty code, a code already on an article, and a code not
    // found.
    if (r.barra)
        s << QStringLiteral("barra: ") + QString::fromLatin1(*r.barra == ValidacionArticulo::Barra::Vacia     ? "vacia"
                                                             : *r.barra == ValidacionArticulo::Barra::Hallada ? "hallada"
                                                                                                               : "nueva");
    if (r.descripcion)
        s << QStringLiteral("descripcion: ") + *r.descripcion;
    if (r.codigoNuevo)
        s << QStringLiteral("codigo nuevo");
    if (r.pesable)
        s << QStringLiteral("pesable: ") + QString::fromLatin1(*r.pesable ? "si" : "no");
    if (r.cuenta)
        s << QStringLiteral("cuenta: ") + *r.cuenta;
    if (r.proveedor)
        s << QStringLiteral("proveedor");
    return s;
}

// Right-aligns a code to width 25, as the article's code columns are compared.
QString A25(const QString& t) { return gUtilidades().AlinearDerecha(t, Variant(qint64(25))); }

class ValidacionDeArticulo : public ::testing::Test {
protected:
    // English is set before and after each test, so that a test which switches the locale does not
    // leak the switch into the next one.
    void SetUp() override { Regional::set(Regional::english()); }
    void TearDown() override { Regional::set(Regional::english()); }
    void Ejecutar(const QString& sql)
    {
        db.EjecutaConsultaSQL(sql);
        // An ASSERT here ends only this helper; the test goes on.
        ASSERT_EQ(db.gCnn.Errors().Count(), 0) << sql.toStdString();
    }

    ConexionDemo demo;
    TestDialogs dialogos; // the checks show nothing themselves
    DB_Dll& db = gDB();
};

TEST_F(ValidacionDeArticulo, CadaCampoYTextoConLoQueResponde)
{
    // Gives article NO a bar code, supplier P0001 and supplier code X1, for the Codigo and
    // CodigoArtProveedor cases to find.
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = '") + A25(QStringLiteral("7791234567890"))
             + QStringLiteral("', CuentaProveedor = 'P0001', CodigoArtProveedor = '") + A25(QStringLiteral("X1"))
             + QStringLiteral("' WHERE IDARTICULO = '") + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    // Last cost and price are both 80, so a price of 80 answers nothing while 90 asks for a
    // recalculation. grabando and existente are copies with one flag set.
    ValidacionArticulo::Estado nuevo;
    nuevo.ultimoCosto = Money::fromDouble(80);
    nuevo.ultimoPrecio = Money::fromDouble(80);
    nuevo.cuentaProveedor = QStringLiteral("P0001");
    ValidacionArticulo::Estado grabando = nuevo;
    grabando.grabando = true;
    ValidacionArticulo::Estado existente = nuevo;
    existente.existente = true;
    struct Caso {
        const char* campo;
        const char* texto;
        // A reference to one of the three states above, which outlive the loop.
        const ValidacionArticulo::Estado& estado;
        QStringList respuesta;
    };
    // Field names are matched without regard to case. An answer can hold a refusal together with
    // values: an 11-character cost still gives cost 100, and CAJA still gives its account. Quotes
    // in the text are taken as plain text.
    const Caso casos[] = {
        {"TasaIVA", "", nuevo, {}},
        {"tasaiva", "0", nuevo, {}},
        {"TasaIVA", "21", nuevo, {}},
        {"TasaIVA", "101", nuevo, {"rechazo: Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"}},
        {"TasaIVA", "-1", nuevo, {"rechazo: Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"}},
        {"TasaIVA", "100", nuevo, {"rechazo: Alicuota de IVA no habilitada en configuración"}},
        {"TasaIVA", "2x", nuevo, {"rechazo: La alicuota de IVA ingresada no es un numero valido!"}},
        {"Costo", "12.5", nuevo, {"precios: 12.5", "costo: 12.5"}},
        {"Costo", "00000000100", nuevo, {"rechazo: Verifique el campo COSTO, limite 10 caracteres", "precios: 00000000100", "costo: 100"}},
        {"Costo", "1,2,3", nuevo, {"rechazo: El costo ingresado no es un numero valido!"}},
        {"Precio", "80", nuevo, {}},
        {"PRECIO", "90", nuevo, {"precios: 90", "precio: 90"}},
        {"Precio", "12345678901", grabando, {"rechazo: Verifique el campo precio, limite 10 caracteres"}},
        {"Utl_P1", "30", nuevo, {"todos los precios: 30"}},
        {"Utl_P1", "30", grabando, {}},
        {"Codigo", " ", nuevo, {"barra: vacia"}},
        {"Codigo", " 7791234567890 ", nuevo, {"barra: hallada"}},
        {"Codigo", "1' OR '1'='1", nuevo, {"barra: nueva"}},
        {"IdRubro", "B", nuevo, {"descripcion: BOVINOS", "pesable: si"}},
        {"IdRubro", "ZZ", nuevo, {"codigo nuevo"}},
        {"IdUnidad", "KG", nuevo, {"descripcion: KILOGRAMOS"}},
        {"IdTipo", " ", nuevo, {}},
        {"CuentaProveedor", "", nuevo, {}},
        {"CuentaProveedor", "NOEXISTE", nuevo, {"rechazo: El Codigo Ingresado es inexistente!!!"}},
        {"CuentaProveedor", "CAJA", nuevo, {"rechazo: El Codigo Ingresado no Corresponde a un Proveedor ", "cuenta: 110101001001"}},
        {"CuentaProveedor", "P0001", nuevo, {"cuenta: P0001", "proveedor"}},
        {"CodigoArtProveedor", "X1", nuevo,
         {"aviso: El Codigo Ingresado para ese proveedor ya existe!!!\r\nEs solo un aviso, puede continuar"}},
        {"CodigoArtProveedor", "X1", existente, {}},
        {"CodigoArtProveedor", "X2", nuevo, {}},
        {"Descripcion", "1' OR '1'='1", nuevo, {}},
    };
    // Only 21 and 10.5 are enabled, so 100 passes the range check but is refused as not enabled.
    const ValidacionArticulo validacion(db, [](float tasa) { return tasa == 21.0f || tasa == 10.5f; });
    for (const Caso& c : casos) {
        // Each failure is labelled with the field and the text that caused it.
        SCOPED_TRACE(std::string(c.campo) + " '" + c.texto + "'");
        EXPECT_EQ(resumen(validacion.Validar(QString::fromLatin1(c.campo), QString::fromUtf8(c.texto), c.estado)), c.respuesta);
    }
}

// Validar leaves the row it found in the recordsets that the state points to.
TEST_F(ValidacionDeArticulo, LaFilaHalladaQuedaDondeSePide)
{
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = '") + A25(QStringLiteral("7791234567890"))
             + QStringLiteral("' WHERE IDARTICULO = '") + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    ado::Recordset articulo;
    ado::Recordset clasificacion;
    ValidacionArticulo::Estado estado;
    estado.filaArticulo = &articulo;
    estado.filaClasificacion = &clasificacion;
    const ValidacionArticulo validacion(db, [](float) { return false; });
    validacion.Validar(QStringLiteral("Codigo"), QStringLiteral("7791234567890"), estado);
    // The row must be there before its fields are read.
    ASSERT_FALSE(articulo.EOF_());
    EXPECT_EQ(articulo.Fields(QStringLiteral("Descripcion")).Value().toString(), QStringLiteral("NOVILLO"));
    validacion.Validar(QStringLiteral("IdUnidad"), QStringLiteral("KG"), estado);
    ASSERT_FALSE(clasificacion.EOF_());
    EXPECT_EQ(clasificacion.Fields(QStringLiteral("Descripcion")).Value().toString(), QStringLiteral("KILOGRAMOS"));
}

// The joint reading answers each value as its own read does: a setting its value
// or " " when absent, a description its text or "" for an unknown code, the
// price of a list row or none; a description the statement cannot read leaves
// the whole reading empty, so each value is read on its own.
TEST_F(ValidacionDeArticulo, LaLecturaConjuntaRespondeComoCadaLectura)
{
    // Removing Duve_ListaPR makes one requested setting absent, so it is compared with Cfg's
    // answer for a missing key.
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'Duve_ListaPR'"));
    LecturaArticulo lectura(db);
    // One request reads the settings table, two descriptions (rubro "b" in lower case, and unit XX
    // which does not exist) and the price of article 20108 on list 1.
    LecturaArticulo::Pedido pedido{QStringLiteral("TA_CONFIGURACION"),
                                   {{QStringLiteral("v_ta_rubros"), QStringLiteral("Descripcion"), QStringLiteral("idRubro"),
                                     QStringLiteral("b"), QString()},
                                    {QStringLiteral("v_ta_unidad"), QStringLiteral("Descripcion"), QStringLiteral("idunidad"),
                                     QStringLiteral("XX"), QString()}},
                                   LecturaArticulo::Precio{QStringLiteral("1"), QStringLiteral("   1"), A25(QStringLiteral("20108")),
                                                           std::nullopt}};
    const LecturaArticulo::Leido leido = lectura.Leer(pedido);
    // Keys in another case read the same value as Cfg gives.
    for (const char* clave : {"PIVA", "piva", "Duve_ListaPR", "ClasePrecioVenta"}) {
        SCOPED_TRACE(clave);
        EXPECT_EQ(leido.Ajuste(QString::fromLatin1(clave)), ModGlobal::Cfg(QString::fromLatin1(clave)));
    }
    EXPECT_FALSE(leido.Ajuste(QStringLiteral("TipoDesposte"))) << "a setting the reading does not read";
    for (const LecturaArticulo::Descripcion& d : pedido.descripciones)
        EXPECT_EQ(leido.Texto(d), db.DatosTabla(d.tabla, d.valor, d.columna, d.clave).toString()) << d.tabla.toStdString();
    const std::optional<LecturaArticulo::Precio> precio =
        leido.PrecioDe(QStringLiteral("1"), QStringLiteral("   1"), A25(QStringLiteral("20108")));
    ASSERT_TRUE(precio);
    EXPECT_EQ(precio->precio, QStringLiteral("130"));
    // An article that was not requested has no price entry at all.
    EXPECT_FALSE(leido.PrecioDe(QStringLiteral("1"), QStringLiteral("   1"), A25(QStringLiteral("20101"))));

    // Requested but absent from the list: the entry exists, with no price.
    pedido.precio->codigo = A25(QStringLiteral("20101"));
    const std::optional<LecturaArticulo::Precio> sinFila = lectura.Leer(pedido).PrecioDe(QStringLiteral("1"), QStringLiteral("   1"),
                                                                                         A25(QStringLiteral("20101")));
    ASSERT_TRUE(sinFila);
    EXPECT_FALSE(sinFila->precio) << "the list has no row for it";

    // A table that cannot be read makes the whole reading empty: no setting, no text and no price.
    pedido.descripciones.push_back({QStringLiteral("v_ta_noexiste"), QStringLiteral("Descripcion"), QStringLiteral("id"),
                                    QStringLiteral("1"), QString()});
    const LecturaArticulo::Leido fallida = lectura.Leer(pedido);
    EXPECT_FALSE(fallida.Ajuste(QStringLiteral("PIVA")));
    EXPECT_FALSE(fallida.Texto(pedido.descripciones[0]));
    EXPECT_FALSE(fallida.precio);
}

} // namespace
