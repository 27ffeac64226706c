// Saving articles on the demo database: new codes, the rows a creation writes, an
// existing article found by bar code or description, the update's statements, and
// a refused statement that leaves nothing behind.
#include "GrabacionEnPrueba.h"
#include "ConexionDemo.h"
#include "ProcesosHijos.h"
#include "LecturaFallida.h"
#include "RechazoEnBase.h"
#include "articles/ServiciosDelPrograma.h"
#include "data/CarpetaPrograma.h"
#include "data/GlobalesSesion.h"
#include "data/TransaccionGuardada.h"
#include "platform/ado/LockWait.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>

namespace {

class GuardarArticulo : public GrabacionEnPrueba {};

TEST_F(GuardarArticulo, NewCodeFollowsTheHighestNumericCode)
{
    struct Caso {
        const char* nombre;
        QStringList codigos;
        QString esperado;
    };
    const Caso casos[] = {
        {"no code yet", {}, "1"},
        {"the demo's articles", {"NO", "20108", "30108"}, "30109"},
        {"leading zeros keep the width", {"000123", "45"}, "000124"},
        {"codes with e or E never count", {"000123", "9e99", "8E1"}, "000124"},
        {"seven nines: the first gap", {"2", "3", "5", "9999999"}, "4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SoloCodigos(c.codigos);
        DatosArticulo d = Nuevo(QStringLiteral("ARTICULO ") + QString::fromUtf8(c.nombre).toUpper());
        const ResultadoGrabacion r = Grabacion()->AltaArticulos(d);
        EXPECT_FALSE(r.HayError);
        EXPECT_EQ(r.CodArtNuevo, A25(c.esperado));
        EXPECT_EQ(d.IdArticulo, c.esperado);
        EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25(c.esperado)
                          + QStringLiteral("'")),
                  QStringList{d.Descripcion});
    }
}

TEST_F(GuardarArticulo, CreationWritesArticlePriceRowClassificationAndReplicatesOnce)
{
    SoloCodigos({QStringLiteral("41")});
    DatosArticulo d = Nuevo(QStringLiteral("QUESO D'ORO"));
    d.Pesable = 1;
    d.Exento = 2;
    d.IdRubro.clear();
    d.DescRubro = QStringLiteral("LACTEOS");
    d.IdTipo = QStringLiteral("77");
    d.DescTipo = QStringLiteral("MARCA NUEVA");
    servicios.ElCodigo = [](const QString& tabla, const QString& descripcion) {
        return tabla == QStringLiteral("v_ta_rubros") && descripcion == QStringLiteral("LACTEOS") ? QStringLiteral("   L")
                                                                                                    : QString();
    };
    const ResultadoGrabacion r = Grabacion()->AltaArticulos(d);
    ASSERT_FALSE(r.HayError);
    const QString a42 = A25(QStringLiteral("42"));
    EXPECT_EQ(r.CodArtNuevo, a42);
    EXPECT_EQ(d.Codigo, QStringLiteral("00042")) << "scale bar code of LongitudCodigo digits";
    EXPECT_EQ(Fila(QStringLiteral("SELECT Descripcion, CodigoBarra, DesdeTrigger, Exento, Pesable, IDRUBRO, IDTIPO, "
                                  "IdUnidad, Costo, Precio1 FROM V_MA_ARTICULOS WHERE IDARTICULO = '")
                   + a42 + QStringLiteral("'")),
              (QStringList{"QUESO DORO", A25("00042"), "True", "True", "True", "   L", "  77", "  KG", "100", "130"}));
    EXPECT_EQ(Fila(QStringLiteral("SELECT IDLISTA, Nombre, descripcionarticulo, TipoLista, ConIVA, Costo, Utilidad, "
                                  "Precio, PRECIO1 FROM V_MA_PRECIOS WHERE IdArticulo = '")
                   + a42 + QStringLiteral("'")),
              (QStringList{"   1", "LISTA GENERAL", "QUESO DORO", "V", "True", "100", "30", "100", "130"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_TA_Rubros WHERE IDRUBRO = '   L'")), QStringList{"LACTEOS"});
    EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_TA_TIPOARTICULO WHERE IDTIPO = '  77'")),
              QStringList{"MARCA NUEVA"});
    EXPECT_EQ(replicadas, QStringList{QStringLiteral("V_MA_ARTICULOS|2|'") + a42 + QStringLiteral("'")});
    EXPECT_EQ(d.pIdLista, QStringLiteral("1"));
}

TEST_F(GuardarArticulo, RetailWritesSalePriceAndCostInTheirClasses)
{
    SoloCodigos({QStringLiteral("10")});
    cfg[QStringLiteral("RETAIL")] = QStringLiteral("SI");
    DatosArticulo d = Nuevo(QStringLiteral("RETAIL"));
    ASSERT_FALSE(Grabacion()->AltaArticulos(d).HayError);
    EXPECT_EQ(Fila(QStringLiteral("SELECT Precio1, Precio2 FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25("11")
                   + QStringLiteral("'")),
              (QStringList{"130", "100"}));
    EXPECT_EQ(Fila(QStringLiteral("SELECT PRECIO1, PRECIO2 FROM V_MA_PRECIOS WHERE IdArticulo = '") + A25("11")
                   + QStringLiteral("'")),
              (QStringList{"130", "100"}));
}

TEST_F(GuardarArticulo, ClassesThatCannotNameAColumnSaveNothing)
{
    struct Caso {
        const char* nombre;
        QMap<QString, QString> cfg;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"equal retail classes", {{"RETAIL", "SI"}, {"CLASEPRECIOLISTAPROV", "1"}}, "ClasePrecioListaProv = 1"},
        {"sale class not a number", {{"CLASEPRECIOVENTA", "1;x"}}, "ClasePrecioVenta"},
        {"sale class of three digits", {{"CLASEPRECIOVENTA", "100"}}, "ClasePrecioVenta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cfg = c.cfg;
        DatosArticulo nuevo = Nuevo(QStringLiteral("NO SE GRABA"));
        EXPECT_TRUE(Rechazada(Grabacion()->AltaArticulos(nuevo), c.mensaje));
        DatosArticulo lomo = Nuevo(QStringLiteral("NO SE GRABA"));
        lomo.IdArticulo = QStringLiteral("20108");
        lomo.ArticuloExiste = true;
        EXPECT_TRUE(Rechazada(Grabacion()->ActualizarDatos(lomo), c.mensaje));
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'NO SE GRABA'")),
                  QStringList{"0"});
    }
    EXPECT_TRUE(replicadas.isEmpty());
}

TEST_F(GuardarArticulo, ExistingArticleFoundByBarCodeOrDescription)
{
    const QString lomo = A25("20108");
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MA_ARTICULOS SET CodigoBarra = '") + A25("7790001")
                          + QStringLiteral("' WHERE IDARTICULO = '") + lomo + QStringLiteral("'"));

    // A bar code found updates that article, whatever the description.
    DatosArticulo porBarra = Nuevo(QStringLiteral("LOMO ESPECIAL"));
    porBarra.Codigo = QStringLiteral("7790001");
    ResultadoGrabacion r = Grabacion()->AltaArticulos(porBarra);
    EXPECT_FALSE(r.HayError);
    EXPECT_EQ(porBarra.IdArticulo, QStringLiteral("20108"));
    EXPECT_TRUE(porBarra.ArticuloExiste);
    EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + lomo
                      + QStringLiteral("'")),
              QStringList{"LOMO ESPECIAL"});

    // Found only by its description: the operator is asked first; No saves nothing.
    const QString cantidad = QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS");
    const QStringList antes = Columna(cantidad);
    DatosArticulo porDescripcion = Nuevo(QStringLiteral("LOMO ESPECIAL"));
    porDescripcion.Precio = QStringLiteral("999");
    dlg.expectMessage(ui::vbNo, QStringLiteral("20108"));
    r = Grabacion()->AltaArticulos(porDescripcion);
    EXPECT_TRUE(r.HayError);
    EXPECT_EQ(Columna(QStringLiteral("SELECT Precio1 FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + lomo + QStringLiteral("'")),
              QStringList{"130"});
    dlg.expectMessage(ui::vbYes, QStringLiteral("20108"));
    r = Grabacion()->AltaArticulos(porDescripcion);
    EXPECT_FALSE(r.HayError);
    EXPECT_EQ(Columna(QStringLiteral("SELECT Precio1 FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + lomo + QStringLiteral("'")),
              QStringList{"999"});
    EXPECT_EQ(Columna(cantidad), antes) << "nothing created";
    EXPECT_EQ(replicadas.size(), 2);
}

TEST_F(GuardarArticulo, UpdateWritesThePriceRowOfTheSaleList)
{
    struct Caso {
        const char* nombre;
        QString codigo;
        bool compras;
        QStringList fila; // the article's row of list 1 afterwards
    };
    const QStringList actualizada{"   1", "LISTA GENERAL", "150", "   1", "120", "False", "V", "25", "ARTICULO ", "   B", "  KG"};
    const Caso casos[] = {
        {"row present: updated", "20108", false, actualizada},
        {"no row yet: inserted", "20101", false, actualizada},
        {"purchases program: untouched", "20103", true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosArticulo d = Nuevo(QStringLiteral("ARTICULO "));
        d.IdArticulo = c.codigo;
        d.ArticuloExiste = true;
        d.Precio = QStringLiteral("150");
        d.Costo = QStringLiteral("120");
        d.Utl_P1 = QStringLiteral("25");
        auto g = Grabacion();
        g->EsCompras = c.compras;
        ASSERT_FALSE(g->ActualizarDatos(d).HayError);
        EXPECT_EQ(d.pIdLista, c.compras ? QString() : QStringLiteral("1"));
        EXPECT_EQ(Fila(QStringLiteral("SELECT IDLISTA, Nombre, PRECIO1, IDMONEDA, Costo, DESDETRIGGER, TipoLista, Utilidad, "
                                      "descripcionarticulo, RUBRO, Idunidad FROM V_MA_PRECIOS WHERE IdArticulo = '")
                       + A25(c.codigo) + QStringLiteral("'")),
                  c.fila);
        EXPECT_EQ(Fila(QStringLiteral("SELECT Descripcion, Precio1, Costo, IDRUBRO, IDTIPO, IdUnidad, TasaIVA, DesdeTrigger "
                                      "FROM V_MA_ARTICULOS WHERE IDARTICULO = '")
                       + A25(c.codigo) + QStringLiteral("'")),
                  (QStringList{"ARTICULO", "150", "120", "   B", "  20", "  KG", "21", "False"}));
    }
}

TEST_F(GuardarArticulo, UpdateDefaultsAndFlags)
{
    cfg[QStringLiteral("CODIGOBARRAAUTOMATICO")] = QStringLiteral("si");
    const QString a20 = A25("20102");
    DatosArticulo d = Nuevo(QStringLiteral("BOLA DE LOMO"));
    d.IdArticulo = QStringLiteral("20102");
    d.ArticuloExiste = true;
    d.IdUnidad.clear();
    d.DescUnidad.clear();
    d.DescRubro.clear(); // an empty box keeps the rubro's description
    d.Exento = 2;
    ASSERT_FALSE(Grabacion()->ActualizarDatos(d).HayError);
    EXPECT_EQ(d.IdUnidad, QStringLiteral("  UD"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_TA_Unidad WHERE IdUnidad = '  UD'")), QStringList{"UNIDAD"});
    EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_TA_Rubros WHERE IDRUBRO = '   B'")), QStringList{"BOVINOS"});
    const QString id = Columna(QStringLiteral("SELECT ID FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + a20 + QStringLiteral("'")).value(0);
    EXPECT_EQ(Fila(QStringLiteral("SELECT IdUnidad, Exento, CodigoBarra FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + a20
                   + QStringLiteral("'")),
              (QStringList{"  UD", "True", A25(id)}))
        << "the automatic bar code is the row's number";
    EXPECT_TRUE(d.Codigo.isEmpty()) << "the field keeps what it showed";
}

TEST_F(GuardarArticulo, ValidatedNewArticleGetsUnitEquivalencesAndItsPriceRow)
{
    DatosArticulo d = Nuevo(QStringLiteral("CAJA DE PRUEBA"));
    d.IdArticulo = QStringLiteral("555");
    d.IdUnidad = QStringLiteral("CJ");
    d.ArticuloNuevo = true;
    ASSERT_FALSE(Grabacion()->ActualizarDatos(d).HayError);
    const QString a = A25("555");
    EXPECT_EQ(Fila(QStringLiteral("SELECT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE, PARATODOS FROM S_TA_EQUIV WHERE IDARTICULO = '")
                   + a + QStringLiteral("'")),
              (QStringList{"  CJ", "  UN", "12", "True"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IdArticulo = '") + a + QStringLiteral("'")),
              QStringList{"130"});
    EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + a + QStringLiteral("'")),
              QStringList{"CAJA DE PRUEBA"});
}

// A read of the save's transaction that fails (the unit equivalences other
// articles share, one stored by another program past the engine's cap): the save
// is refused with the read's error, and nothing of it stays.
TEST_F(GuardarArticulo, AReadThatFailsLeavesNothingOfTheSave)
{
    ValorPasadoElTope(demo.base.file(), QStringLiteral("S_TA_EQUIV"), QStringLiteral("COEFICIENTE"),
                      QStringLiteral("IDUNIDAD = '  CJ' AND PARATODOS = 1"));
    DatosArticulo d = Nuevo(QStringLiteral("CAJA DE PRUEBA"));
    d.IdArticulo = QStringLiteral("555");
    d.IdUnidad = QStringLiteral("CJ");
    d.ArticuloNuevo = true;
    const ResultadoGrabacion r = Grabacion()->ActualizarDatos(d);
    EXPECT_TRUE(Rechazada(r, "Attempting to grow LOB beyond maximum allowed size"));
    const QString a = A25("555");
    for (const char* tabla : {"V_MA_ARTICULOS", "V_MA_PRECIOS"})
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDARTICULO = '%2'").arg(QLatin1String(tabla), a)),
                  QStringList{"0"})
            << tabla;
    EXPECT_TRUE(replicadas.isEmpty());
    EXPECT_FALSE(TransaccionGuardada::HayAbierta(db));
}

TEST_F(GuardarArticulo, ARefusedStatementLeavesNothingOfTheSave)
{
    const QString larga = QString(151, QLatin1Char('X'));
    // Update: the script refuses the description; the new rubro goes back too.
    DatosArticulo d = Nuevo(larga);
    d.IdArticulo = QStringLiteral("20108");
    d.ArticuloExiste = true;
    d.IdRubro = QStringLiteral("ZZ");
    d.DescRubro = QStringLiteral("RUBRO NUEVO");
    const ResultadoGrabacion actualizacion = Grabacion()->ActualizarDatos(d);
    EXPECT_TRUE(Rechazada(actualizacion, "8152"));
    EXPECT_EQ(actualizacion.rechazo->titulo, QStringLiteral("Aviso al Operador!"));
    // Creation: the insert refuses it.
    DatosArticulo n = Nuevo(larga);
    n.IdRubro = QStringLiteral("ZZ");
    n.DescRubro = QStringLiteral("RUBRO NUEVO");
    const ResultadoGrabacion r = Grabacion()->AltaArticulos(n);
    EXPECT_TRUE(Rechazada(r, "truncated"));
    EXPECT_TRUE(r.CodArtNuevo.isEmpty());

    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_TA_Rubros WHERE IDRUBRO = '  ZZ'")), QStringList{"0"});
    EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25("20108")
                      + QStringLiteral("'")),
              QStringList{"LOMO"});
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25("30109")
                      + QStringLiteral("'")),
              QStringList{"0"});
    EXPECT_TRUE(replicadas.isEmpty());
    EXPECT_FALSE(TransaccionGuardada::HayAbierta(db));
}

// A typed number that is none (the screen's field validation passed over, a
// quote inside it), or one with more digits than an amount holds, refuses the
// save, creation or update, naming its field.
TEST_F(GuardarArticulo, ATypedNumberThatIsNoneSavesNothing)
{
    struct Caso {
        QString DatosArticulo::*campo;
        const char* nombre;
        const char* mensaje;
    };
    const Caso casos[] = {
        {&DatosArticulo::TasaIVA, "TasaIVA", "La alicuota de IVA ingresada no es un numero valido!"},
        {&DatosArticulo::Costo, "Costo", "El costo ingresado no es un numero valido!"},
        {&DatosArticulo::Utl_P1, "Utl_P1", "La utilidad ingresada no es un numero valido!"},
        {&DatosArticulo::Precio, "Precio", "El precio de venta ingresado no es un numero valido!"},
    };
    const QString lomo = QStringLiteral("SELECT Descripcion, Precio1, Costo, TasaIVA FROM V_MA_ARTICULOS WHERE IDARTICULO = '")
                         + A25("20108") + QStringLiteral("'");
    const QStringList antes = Fila(lomo);
    for (const Caso& c : casos) {
        for (const char* texto : {"1,2,3", "12'5", "abc", "123456789012345", "99999999999999999999", "-123456789012345"}) {
            SCOPED_TRACE(std::string(c.nombre) + " " + texto);
            DatosArticulo nuevo = Nuevo(QStringLiteral("NUMERO NO VALIDO"));
            nuevo.*c.campo = QString::fromLatin1(texto);
            const ResultadoGrabacion r = Grabacion()->AltaArticulos(nuevo);
            EXPECT_TRUE(Rechazada(r, c.mensaje));
            EXPECT_EQ(r.rechazo ? r.rechazo->campo : QString(), QString::fromLatin1(c.nombre));
            DatosArticulo existente = Nuevo(QStringLiteral("LOMO"));
            existente.IdArticulo = QStringLiteral("20108");
            existente.ArticuloExiste = true;
            existente.*c.campo = QString::fromLatin1(texto);
            EXPECT_TRUE(Rechazada(Grabacion()->ActualizarDatos(existente), c.mensaje));
        }
    }
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'NUMERO NO VALIDO'")),
              QStringList{"0"});
    EXPECT_EQ(Fila(lomo), antes);
    EXPECT_TRUE(replicadas.isEmpty());
}

TEST_F(GuardarArticulo, CodeCheckAndSearchFailuresSaveNothing)
{
    // The code resolves to an article in another way.
    servicios.ExisteArticulo = [](const QString&) { return true; };
    SoloCodigos({QStringLiteral("41")});
    DatosArticulo d = Nuevo(QStringLiteral("RECHAZADO"));
    EXPECT_TRUE(Rechazada(Grabacion()->AltaArticulos(d), "No se pudo dar de alta automaticamente"));

    // The next code is taken and nothing numeric lies above it.
    servicios.ExisteArticulo = nullptr;
    SoloCodigos({QStringLiteral("123"), QStringLiteral("=124")});
    d = Nuevo(QStringLiteral("RECHAZADO"));
    EXPECT_TRUE(Rechazada(Grabacion()->AltaArticulos(d), "No se encontro un codigo libre"));

    // A typed description whose code cannot be had.
    SoloCodigos({});
    d = Nuevo(QStringLiteral("RECHAZADO"));
    d.IdTipo.clear();
    d.DescTipo = QStringLiteral("SIN CODIGO");
    EXPECT_TRUE(Rechazada(Grabacion()->AltaArticulos(d), "SIN CODIGO"));

    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'RECHAZADO'")), QStringList{"0"});
    EXPECT_TRUE(replicadas.isEmpty());
}

// The article check inside the save resolves the new code in every way a code can
// name an article; when one of its queries fails, no box waits while the save
// holds the write lock: the failure is the save's refusal, handed back rolled back.
TEST_F(GuardarArticulo, AFailedArticleCheckIsARefusalAfterTheRollback)
{
    // The check's packaging bar-code query reads a column this database has renamed.
    db.EjecutaConsultaSQL(QStringLiteral("ALTER TABLE V_MA_ARTICULOS RENAME COLUMN UD_TTE TO UD_TTE_RETIRADA"));
    ASSERT_EQ(db.gCnn.Errors().Count(), 0);
    servicios.ExisteArticulo = ServiciosDelPrograma().ExisteArticulo;
    DialogosFueraDeTransaccion dialogos(db);
    DatosArticulo d = Nuevo(QStringLiteral("SIN CHEQUEO"));
    const ResultadoGrabacion r = Grabacion()->AltaArticulos(d);
    EXPECT_TRUE(Rechazada(r, "UD_TTE"));
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_FALSE(TransaccionGuardada::HayAbierta(db));
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'SIN CHEQUEO'")),
              QStringList{"0"});
    EXPECT_TRUE(replicadas.isEmpty());
}

// A box asked by work the save's statements let run (a timer's, while a statement
// waits for another program's lock or after a query) is not the save's: it shows
// to the operator as it is, and the save goes on; only the save's own boxes are
// held back while its transaction is open.
TEST_F(GuardarArticulo, ABoxFromATimerDuringTheSaveShowsAndTheSaveGoesOn)
{
    bool pedida = false;
    servicios.ExisteArticulo = [&](const QString&) {
        if (!pedida) {
            pedida = true;
            QTimer::singleShot(0, [] { ui::MsgBox(QStringLiteral("Aviso del timer"), ui::vbOKOnly); });
            ui::DoEvents(); // a statement of the save lets window events run
        }
        return false;
    };
    dlg.expectMessage(ui::vbOK, QStringLiteral("Aviso del timer"));
    DatosArticulo d = Nuevo(QStringLiteral("CON AVISO"));
    const ResultadoGrabacion r = Grabacion()->AltaArticulos(d);
    EXPECT_TRUE(pedida);
    EXPECT_FALSE(r.HayError) << (r.rechazo ? r.rechazo->texto.toStdString() : std::string());
    EXPECT_TRUE(dlg.allConsumed());
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'CON AVISO'")), QStringList{"1"});
}

// A save the database refuses tells the operator, in one box, that the article was
// not saved and why: the save's own words and the database's reason.
TEST_F(GuardarArticulo, ARefusedSaveSaysTheArticleWasNotSavedAndWhy)
{
    servicios.ElCodigo = ServiciosDelPrograma().ElCodigo;
    const struct {
        const char* caso;
        const char* tabla;   // refuses its inserts with "rechazado"
        bool unidadNueva;    // a unit typed as a description, without its code
        bool existe;         // an update of article 20108
        const char* palabras; // the save's own words before the reason, if any
    } casos[] = {
        {"the unit's code cannot be had", "V_TA_Unidad", true, false, "No se pudo obtener el codigo de \"UNIDAD NUEVA\" en v_ta_unidad."},
        {"the same on an update", "V_TA_Unidad", true, true, "No se pudo obtener el codigo de \"UNIDAD NUEVA\" en v_ta_unidad."},
        {"the article row refused", "V_MA_ARTICULOS", false, false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Rechazar(demo.base.file(), "INSERT", c.tabla, "rechazado");
        DatosArticulo d = Nuevo(QStringLiteral("NO SE GRABA"));
        if (c.unidadNueva) {
            d.IdUnidad.clear();
            d.DescUnidad = QStringLiteral("UNIDAD NUEVA");
        }
        d.IdArticulo = c.existe ? QStringLiteral("20108") : QString();
        d.ArticuloExiste = c.existe;
        const ResultadoGrabacion r = c.existe ? Grabacion()->ActualizarDatos(d) : Grabacion()->AltaArticulos(d);
        Permitir(demo.base.file());
        ASSERT_TRUE(Rechazada(r, "rechazado"));
        const QString palabras = QString::fromUtf8(c.palabras);
        EXPECT_TRUE(r.rechazo->texto.startsWith(palabras)) << r.rechazo->texto.toStdString();
        EXPECT_TRUE(r.rechazo->texto.endsWith(QStringLiteral("No se grabo el articulo."))) << r.rechazo->texto.toStdString();
        EXPECT_EQ(r.rechazo->texto.count(QStringLiteral("rechazado")), 1) << "one box says it once";
        EXPECT_EQ(r.rechazo->titulo, QStringLiteral("Atención"));
        EXPECT_EQ(r.rechazo->estilo & ui::vbCritical, ui::vbCritical);
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'NO SE GRABA'")),
                  QStringList{"0"});
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_TA_Unidad WHERE Descripcion = 'UNIDAD NUEVA'")),
                  QStringList{"0"});
    }
    EXPECT_TRUE(replicadas.isEmpty());
}

// The description of a unit, rubro or brand is shared by every article of its code.
// A changed one is written only when the operator agrees, asked before the save
// (with the code, the stored and the typed description); No still saves the
// article. A new code takes its typed description, and an unchanged one asks nothing.
TEST_F(GuardarArticulo, AChangedDescriptionOfAnExistingCodeIsWrittenOnlyWhenTheOperatorAgrees)
{
    const auto descripciones = [this] {
        return Columna(QStringLiteral("SELECT Descripcion FROM V_TA_Unidad WHERE IdUnidad = '  KG'"))
               + Columna(QStringLiteral("SELECT Descripcion FROM V_TA_Rubros WHERE IDRUBRO = '   B'"))
               + Columna(QStringLiteral("SELECT Descripcion FROM V_TA_TIPOARTICULO WHERE IDTIPO = '  20'"));
    };
    const QStringList guardadas = descripciones();
    ASSERT_EQ(guardadas, (QStringList{"KILOGRAMOS", "BOVINOS", "DESPOSTE"}));
    const QStringList escritas{"KILOS", "VACUNOS", "DESPOSTE PROPIO"};
    const struct {
        const char* caso;
        bool existente;
        int respuesta;
    } casos[] = {
        {"new article, No", false, ui::vbNo},
        {"existing article, No", true, ui::vbNo},
        {"new article, Yes", false, ui::vbYes},
        {"existing article, Yes", true, ui::vbYes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_Unidad SET Descripcion = 'KILOGRAMOS' WHERE IdUnidad = '  KG'"));
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_Rubros SET Descripcion = 'BOVINOS' WHERE IDRUBRO = '   B'"));
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TIPOARTICULO SET Descripcion = 'DESPOSTE' WHERE IDTIPO = '  20'"));
        const QString descripcion = QStringLiteral("ARTICULO ") + QString::fromLatin1(c.caso).toUpper();
        DatosArticulo d = Nuevo(descripcion);
        d.DescUnidad = escritas[0];
        d.DescRubro = escritas[1];
        d.DescTipo = escritas[2];
        if (c.existente) {
            d.IdArticulo = QStringLiteral("20108");
            d.ArticuloExiste = true;
        }
        // In the screen's order: unit, rubro, brand.
        dlg.clear();
        dlg.expectMessage(c.respuesta, QStringLiteral("\"KG\" ya existe con la descripcion \"KILOGRAMOS\""))
            .expectMessage(c.respuesta, QStringLiteral("\"B\" ya existe con la descripcion \"BOVINOS\""))
            .expectMessage(c.respuesta, QStringLiteral("\"20\" ya existe con la descripcion \"DESPOSTE\""));
        auto g = Grabacion();
        const ResultadoGrabacion r = c.existente ? g->ActualizarDatos(d) : g->AltaArticulos(d);
        dlg.verify();
        ASSERT_EQ(dlg.shown().size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(dlg.shown()[std::size_t(i)].text.contains(QLatin1Char('"') + escritas[i] + QLatin1Char('"')));
        EXPECT_FALSE(r.HayError);
        EXPECT_EQ(descripciones(), c.respuesta == ui::vbYes ? escritas : guardadas);
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = '") + descripcion
                          + QStringLiteral("'")),
                  QStringList{"1"});
    }

    dlg.clear();
    DatosArticulo d = Nuevo(QStringLiteral("ARTICULO DE UNA UNIDAD NUEVA"));
    d.IdUnidad = QStringLiteral("ZX");
    d.DescUnidad = QStringLiteral("CAJON");
    d.DescRubro = QStringLiteral("VACUNOS"); // as stored now
    EXPECT_FALSE(Grabacion()->AltaArticulos(d).HayError);
    EXPECT_TRUE(dlg.shown().empty());
    EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_TA_Unidad WHERE IdUnidad = '  ZX'")), QStringList{"CAJON"});
}

constexpr char kMarcaAltaHijo[] = "STATION_TEST_ALTA_HIJO";
constexpr int kAltasPorHijo = 400;

// The environment of the children that create articles (AltaHijo below) on the
// test's demo database: how many each one creates, and the file a child makes
// once its save is waiting for another station's write lock.
QProcessEnvironment EntornoAltas(const QString& base, int altas, const QString& avisoEspera = QString())
{
    QProcessEnvironment e;
    e.insert(QStringLiteral("STATION_TEST_BASE"), base);
    e.insert(QStringLiteral("STATION_TEST_ALTAS"), QString::number(altas));
    if (!avisoEspera.isEmpty())
        e.insert(QStringLiteral("STATION_TEST_AVISO_ESPERA"), avisoEspera);
    return e;
}

// Another station starts its save while this one holds its save's transaction
// (started from the check, after this one's search): it waits for the commit
// and then takes the next code, with no box on either side.
TEST_F(GuardarArticulo, AStationSavingWhileAnotherSavesWaitsAndTakesTheNextCode)
{
    const QString aviso = demo.base.folder() + QStringLiteral("/esperando");
    std::vector<std::unique_ptr<QProcess>> otra;
    servicios.ExisteArticulo = [&](const QString&) {
        if (!otra.empty())
            return false;
        otra = IniciarHijos(1, kMarcaAltaHijo, demo.base.folder(), QStringLiteral("AltaHijo.DISABLED_CreaArticulos"),
                            EntornoAltas(demo.base.name(), 1, aviso));
        // The embedded engine tells when the other station's save is waiting for
        // this one's lock (the driver's engine says nothing: there the other may
        // also start its save after this one's commit, with the same outcome).
        if (db.gCnn.isEmbedded())
            while (!QFile::exists(aviso) && !otra.front()->waitForFinished(10)) {
            }
        EXPECT_NE(otra.front()->state(), QProcess::NotRunning) << "the other station saved while this one held the lock";
        return false;
    };
    DatosArticulo d = Nuevo(QStringLiteral("DE ESTA"));
    const ResultadoGrabacion r = Grabacion()->AltaArticulos(d);
    EXPECT_FALSE(r.HayError);
    EXPECT_EQ(r.CodArtNuevo, A25("30109"));
    ASSERT_EQ(otra.size(), 1u);
    ASSERT_TRUE(otra.front()->waitForFinished(-1)); // only a hang guard
    EXPECT_EQ(otra.front()->exitCode(), 0) << "the other station saw a box or a failed save";
    EXPECT_EQ(Columna(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IDARTICULO >= '") + A25("30109")
                      + QStringLiteral("' ORDER BY IDARTICULO")),
              (QStringList{"DE ESTA", "HIJO1 0"}));
}

// Where the engine keeps no lock while the code is searched (a server), another
// station can take the code between this one's search and its insert. The
// embedded engine's lock keeps every other writer out of that moment, so the
// other station's row is put there through this station's own connection, from
// the check: it is part of the attempt, seen by the check or refusing the insert
// as a duplicate key, and it goes with the attempt's rollback. Each attempt
// searches anew; no box comes while the save runs: after the last one the save
// hands its refusal back rolled back, and another station can write.
TEST_F(GuardarArticulo, ACodeTakenByAnotherStationIsPassedOverWithoutABox)
{
    DB_Dll otra;
    AbrirConexion(otra, demo.base.name());
    ASSERT_TRUE(otra.gOpenFlag);
    // Waiting a second is only the failure's cost: with the lock free it does not wait.
    otra.gCnn.setCommandTimeout(1);
    // Seen from inside the attempt, on this station's connection.
    const auto tomado = [&](const QString& codigo) {
        ado::Recordset rs = db.gCnn.Execute(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE IDARTICULO = '")
                                            + codigo + QStringLiteral("'"));
        return rs.State() != ado::adStateClosed && !rs.EOF_();
    };
    const int n = GrabacionArticulo::kIntentosCodigoNuevo;
    const struct {
        const char* caso;
        int tomas;        // attempts whose code the other station takes
        bool enElChequeo; // the check finds the row; otherwise the key refuses the insert
        const char* caja; // the box this save ends in, if any
    } casos[] = {
        {"once, seen by the check", 1, true, nullptr},
        {"once, refused as a duplicate key", 1, false, nullptr},
        {"on every try but the last, seen by the check", n - 1, true, nullptr},
        {"on every try but the last, duplicate keys", n - 1, false, nullptr},
        {"on every try, duplicate keys: a box in the end", n, false, "UNIQUE"},
        {"on every try, seen by the check: a box in the end", n, true, "Error al obtener el nuevo codigo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        SoloCodigos({QStringLiteral("500")});
        codigosMostrados.clear();
        int tomas = 0;
        servicios.ExisteArticulo = [&](const QString& codigo) {
            if (tomas < c.tomas) {
                ++tomas;
                db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion) VALUES ('")
                                      + codigo + QStringLiteral("', 'DE LA OTRA %1')").arg(tomas));
                EXPECT_EQ(db.gCnn.Errors().Count(), 0);
            }
            return c.enElChequeo && tomado(codigo);
        };
        DatosArticulo d = Nuevo(QStringLiteral("DE ESTA"));
        const ResultadoGrabacion r = Grabacion()->AltaArticulos(d);
        if (c.caja) {
            EXPECT_TRUE(Rechazada(r, c.caja));
            otra.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION"));
            EXPECT_EQ(otra.gCnn.Errors().Count(), 0) << "another station could not write after the refusal";
            otra.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
            otra.gCnn.Errors().Clear();
        } else {
            EXPECT_FALSE(r.HayError);
            EXPECT_FALSE(r.rechazo);
        }
        EXPECT_EQ(tomas, c.tomas);
        // Every attempt searched anew and, its predecessor undone, found the code free again.
        EXPECT_EQ(codigosMostrados, QStringList(std::min(c.tomas + 1, n), QStringLiteral("501")));
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion LIKE 'DE LA OTRA %'")),
                  QStringList{"0"});
        EXPECT_EQ(Columna(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE Descripcion = 'DE ESTA'")),
                  c.caja ? QStringList{} : QStringList{A25("501")});
        EXPECT_FALSE(TransaccionGuardada::HayAbierta(db));
    }
}

// Two stations creating articles as fast as they can: each save waits for the
// other's transaction and then finds the next code, so neither ever shows a box,
// whatever the pace of either.
TEST_F(GuardarArticulo, TwoProcessesCreatingArticlesAtOnceNeverShowABox)
{
    const auto hijos = IniciarHijos(2, kMarcaAltaHijo, demo.base.folder(), QStringLiteral("AltaHijo.DISABLED_CreaArticulos"),
                                    EntornoAltas(demo.base.name(), kAltasPorHijo));
    for (auto& hijo : hijos) {
        // Only a hang guard: the children end as soon as their articles are saved.
        ASSERT_TRUE(hijo->waitForFinished(-1));
        EXPECT_EQ(hijo->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(hijo->exitCode(), 0) << "a child saw a box or a failed save";
    }
    const QString deLosHijos = QStringLiteral(" FROM V_MA_ARTICULOS WHERE Descripcion LIKE 'HIJO%'");
    const int total = 2 * kAltasPorHijo;
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*)") + deLosHijos), QStringList{QString::number(total)});
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(DISTINCT IDARTICULO)") + deLosHijos), QStringList{QString::number(total)});
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(DISTINCT Descripcion)") + deLosHijos), QStringList{QString::number(total)});
    // Every article with its price row: no save half done.
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO IN (SELECT IDARTICULO") + deLosHijos
                      + QStringLiteral(")")),
              QStringList{QString::number(total)});
}

// Run by the tests above in one or two processes beside the test's own: a station
// creating articles one after another, as fast as it can, on the screen's own
// services. Any box fails it.
TEST(AltaHijo, DISABLED_CreaArticulos)
{
    const QString hijo = qEnvironmentVariable(kMarcaAltaHijo);
    ASSERT_FALSE(hijo.isEmpty()) << "run only by the tests of stations saving at once";
    Regional::set(Regional::english());
    gCantidadDecimales = QStringLiteral("2");
    FijarCarpetaPrograma(qEnvironmentVariable("STATION_DATA_DIR"));
    TestDialogs dialogos;
    DB_Dll& db = AbrirGDB(qEnvironmentVariable("STATION_TEST_BASE"));
    ASSERT_TRUE(db.gOpenFlag);
    // A save waits for the other station's transaction as long as it lasts: how
    // long a station may wait is the program's setting, and a loaded machine must
    // slow this run down, not turn a wait into a box.
    db.gCnn.setCommandTimeout(0);
    const QString avisoEspera = qEnvironmentVariable("STATION_TEST_AVISO_ESPERA");
    if (!avisoEspera.isEmpty())
        ado::installLockWaitNotice({[avisoEspera] { QFile(avisoEspera).open(QIODevice::WriteOnly); }, {}});
    const int altas = qEnvironmentVariableIntValue("STATION_TEST_ALTAS");
    ServiciosArticulo servicios;
    servicios.ExisteArticulo = ServiciosDelPrograma().ExisteArticulo;
    for (int i = 0; i < altas; ++i) {
        GrabacionArticulo g(db, [](const QString& k) { return ModGlobal::Cfg(k); }, servicios);
        g.EsCompras = false;
        DatosArticulo d;
        d.Descripcion = QStringLiteral("HIJO%1 %2").arg(hijo).arg(i);
        d.Precio = QStringLiteral("130");
        d.Costo = QStringLiteral("100");
        d.IdRubro = QStringLiteral("B");
        d.IdTipo = QStringLiteral("20");
        d.IdUnidad = QStringLiteral("KG");
        d.TasaIVA = QStringLiteral("21");
        d.pIdLista = QStringLiteral("1");
        const ResultadoGrabacion r = g.AltaArticulos(d);
        ASSERT_FALSE(r.HayError) << d.Descripcion.toStdString();
        ASSERT_FALSE(r.CodArtNuevo.trimmed().isEmpty());
    }
    LiberarGDB();
}

} // namespace

namespace {

class DespuesDeGrabar : public GrabacionEnPrueba {};

// After the commit: the picture is stored (or the stored one deleted) and its
// columns written, the row replicated once; a save started while one runs does
// nothing; a code that could leave the pictures folder stores no picture.
TEST_F(DespuesDeGrabar, PictureColumnsReplicationAndASecondSave)
{
    QStringList llamadas;
    servicios.GenerarMiniaturas = [&](QString& carpeta, const QString& archivo, const QString& codigo, int numero,
                                      QString& guardado, bool jpg) {
        llamadas << QStringLiteral("guardar %1 %2 %3 %4 %5").arg(carpeta, archivo, codigo).arg(numero).arg(jpg);
        guardado = codigo + QStringLiteral(".jpg");
        return true;
    };
    servicios.BorrarImagenes = [&](const QString& carpeta, const QString& codigo, int numero) {
        llamadas << QStringLiteral("borrar %1 %2 %3").arg(carpeta, codigo).arg(numero);
    };
    struct Caso {
        const char* nombre;
        QString codigo;
        QString ruta;
        QStringList llamadas;
        QString rutaGuardada; // RutaImagen of the row afterwards
    };
    const Caso casos[] = {
        {"picture stored", "20108", "/fotos/lomo.png", {"guardar /img /fotos/lomo.png 20108 0 1"}, "20108.jpg"},
        {"no path: stored pictures deleted", "20101", "", {"borrar /img 20101 0"}, ""},
        {"a code with a separator", "20/1", "/fotos/x.png", {}, "/fotos/x.png"},
        {"a code with ..", "..", "/fotos/x.png", {}, "/fotos/x.png"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);

        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion) VALUES ('") + A25(c.codigo)
                              + QStringLiteral("', 'X')"));
        db.gCnn.Errors().Clear();
        llamadas.clear();
        replicadas.clear();
        DatosArticulo d = Nuevo(QStringLiteral("CON FOTO"));
        d.IdArticulo = c.codigo;
        d.ArticuloExiste = true;
        d.HayImagen = true;
        d.RutaImagen = c.ruta;
        d.CarpetaImagenes = QStringLiteral("/img");
        ASSERT_FALSE(Grabacion()->ActualizarDatos(d).HayError);
        EXPECT_EQ(llamadas, c.llamadas);
        EXPECT_EQ(Columna(QStringLiteral("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25(c.codigo)
                          + QStringLiteral("'")),
                  QStringList{c.rutaGuardada});
        EXPECT_EQ(replicadas.size(), 1);
    }

    // The code search lets events run; a save they start meanwhile does nothing.
    auto g = Grabacion();
    ResultadoGrabacion interior;
    servicios.ExisteArticulo = nullptr;
    g->MostrarCodigo = [&](const QString&) {
        DatosArticulo otro = Nuevo(QStringLiteral("OTRA"));
        interior = g->AltaArticulos(otro);
    };
    DatosArticulo d = Nuevo(QStringLiteral("PRIMERA"));
    EXPECT_FALSE(g->AltaArticulos(d).HayError);
    EXPECT_TRUE(interior.EnCurso);
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'OTRA'")), QStringList{"0"});
}

} // namespace

namespace {

class FalloInesperado : public GrabacionEnPrueba {};

// A failure no statement reports (here a stand-in that throws) goes to the save's
// error dialog under the save's routine name; anything but Retry or Ignore ends the
// save with nothing of it written.
TEST_F(FalloInesperado, GoesToTheErrorDialogAndRollsTheSaveBack)
{
    servicios.ElCodigo = [](const QString&, const QString&) -> QString {
        throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("ElCodigo"));
    };
    struct Caso {
        const char* nombre;
        bool existe;
        const char* rutina;
    };
    for (const Caso& c : {Caso{"update", true, "Actualizar Datos"}, Caso{"creation", false, "AltaArticulos"}}) {
        SCOPED_TRACE(c.nombre);
        DatosArticulo d = Nuevo(QStringLiteral("CON FALLA"));
        d.IdRubro = QStringLiteral("ZY"); // a new rubro the save would write
        d.DescRubro = QStringLiteral("RUBRO FALLIDO");
        d.IdTipo.clear();
        d.DescTipo = QStringLiteral("TIPO QUE FALLA");
        d.IdArticulo = c.existe ? QStringLiteral("20108") : QString();
        d.ArticuloExiste = c.existe;
        dlg.expectMessage(ui::vbAbort, QStringLiteral("Invalid procedure call or argument"));
        auto g = Grabacion();
        const ResultadoGrabacion r = c.existe ? g->ActualizarDatos(d) : g->AltaArticulos(d);
        EXPECT_TRUE(r.HayError);
        EXPECT_FALSE(r.rechazo) << "the error dialog has told the operator";
        EXPECT_TRUE(dlg.shown().back().title.contains(QString::fromLatin1(c.rutina))) << dlg.shown().back().title.toStdString();
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_TA_Rubros WHERE IDRUBRO = '  ZY'")), QStringList{"0"});
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'CON FALLA'")),
                  QStringList{"0"});
        EXPECT_TRUE(replicadas.isEmpty());
    }
}

} // namespace

// The demo's codes are in the form the save writes (right-aligned in 4), so an article
// typed with the demo's own unit, rubro and type adds no classification row: a unit
// seeded as "KG" once got a second row "  KG" KILOGRAMOS here.
TEST_F(GuardarArticulo, AnArticleOfTheDemosCodesAddsNoUnitRubroOrType)
{
    const auto tablas = [this] {
        return Columna(QStringLiteral("SELECT IdUnidad FROM V_TA_Unidad ORDER BY IdUnidad"))
               + Columna(QStringLiteral("SELECT IDRUBRO FROM V_TA_Rubros ORDER BY IDRUBRO"))
               + Columna(QStringLiteral("SELECT IDTIPO FROM V_TA_TIPOARTICULO ORDER BY IDTIPO"));
    };
    const QStringList antes = tablas();
    DatosArticulo d = Nuevo(QStringLiteral("TAPA DE CUADRIL DE PRUEBA"));
    d.DescUnidad = QStringLiteral("KILOGRAMOS");
    d.DescRubro = QStringLiteral("BOVINOS");
    d.DescTipo = QStringLiteral("DESPOSTE");
    ASSERT_FALSE(Grabacion()->AltaArticulos(d).HayError);
    EXPECT_EQ(tablas(), antes);
    EXPECT_EQ(Columna(QStringLiteral("SELECT DISTINCT IdUnidad FROM V_MA_ARTICULOS ORDER BY 1")), QStringList{"  KG"})
        << "every article of the demo on the one kilogram code";
}
