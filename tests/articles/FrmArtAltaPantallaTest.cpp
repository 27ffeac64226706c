// The article screen shown offscreen on a fresh demo database: loading, the keys
// and commands, the option boxes, the field validation and the web links.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "articles/FrmArtAlta.h"
#include "articles/ServiciosDelPrograma.h"
#include "../stations/comun/TextosTecleados.h"
#include "lookup/DialogosConsulta.h"
#include "data/CarpetaPrograma.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/FilaConfigForm.h"
#include "data/GlobalesSesion.h"
#include "data/TextoErrorBase.h"
#include "platform/ado/LockWait.h"
#include "startup/widgets/EsperaBaseDatos.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QDesktopServices>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString A25(const QString& t) { return gUtilidades().AlinearDerecha(t, Variant(qint64(25))); }

// Catches what the screen opens in the browser.
class Navegador : public QObject {
    Q_OBJECT
public:
    Navegador()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "abrir");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "abrir");
    }
    ~Navegador() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QStringList abiertas;
public slots:
    void abrir(const QUrl& url) { abiertas << url.toString(QUrl::FullyEncoded); }
};

// Counts the paint events of a window and its controls.
class ContadorPintura : public QObject {
public:
    ContadorPintura(QWidget& ventana, int& pintadas) : m_pintadas(pintadas)
    {
        ventana.installEventFilter(this);
        for (QWidget* w : ventana.findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override
    {
        m_pintadas += evento->type() == QEvent::Paint;
        return false;
    }

private:
    int& m_pintadas;
};

class ArticuloEnPantalla : public ::testing::Test {
protected:
    void SetUp() override
    {
        Regional::set(Regional::english());
        gCantidadDecimales = QStringLiteral("2");
    }
    void Ejecutar(const QString& sql)
    {
        db.EjecutaConsultaSQL(sql);
        ASSERT_EQ(db.gCnn.Errors().Count(), 0) << sql.toStdString();
    }
    void Ajuste(const QString& clave, const QString& valor)
    {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + QStringLiteral("'"));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '") + clave
                 + QStringLiteral("', '") + valor + QStringLiteral("')"));
    }
    FrmArtAlta& Abrir()
    {
        pantalla = std::make_unique<FrmArtAlta>(ServiciosDelPrograma());
        pantalla->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
        return *pantalla;
    }
    QLineEdit* Campo(const char* c) const { return pantalla->Campo(QString::fromLatin1(c)); }
    void Tecla(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    QStringList Columna(const QString& sql) const { return demo.Columna(sql); }

    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();
    std::unique_ptr<FrmArtAlta> pantalla;
};

TEST_F(ArticuloEnPantalla, CodeLengthFromTheLabelMask)
{
    const struct {
        const char* mascara;
        int largo;
    } casos[] = {{"2CCCCCPPPPPD", 5}, {"2cccPPPPPPPD", 3}, {"", 5}, {"2PPPPPD", 5}};
    for (const auto& c : casos) {
        Ajuste(QStringLiteral("TIPOEAN"), QString::fromLatin1(c.mascara));
        EXPECT_EQ(Abrir().LongitudCodigo, c.largo) << c.mascara;
    }
}

TEST_F(ArticuloEnPantalla, MasterCatalogueBoxFollowsTheSettingUntilTheUserStoresIt)
{
    Ajuste(QStringLiteral("WSArticulos"), QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_TRUE(Abrir().ChkBaseMaestra->isChecked());
    pantalla->ChkBaseMaestra->click(); // stored unticked for this user
    pantalla.reset();
    EXPECT_FALSE(Abrir().ChkBaseMaestra->isChecked());
    Ajuste(QStringLiteral("WSArticulos"), QString());
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
    EXPECT_FALSE(Abrir().ChkBaseMaestra->isChecked());
}

TEST_F(ArticuloEnPantalla, F2WithoutDescriptionSavesNothingAndKeepsTheScreen)
{
    FrmArtAlta& p = Abrir();
    const QStringList antes = Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS"));
    Campo("Costo")->setFocus();
    dlg.expectMessage(1, QStringLiteral("descripcion"));
    Tecla(Campo("Costo"), Qt::Key_F2);
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(p.pAceptar);
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")), antes);
}

TEST_F(ArticuloEnPantalla, F2SavesAndHidesUnlessOpenedFromALookup)
{
    for (const bool desdeConsulta : {false, true}) {
        SCOPED_TRACE(desdeConsulta);
        pantalla = std::make_unique<FrmArtAlta>(ServiciosDelPrograma());
        pantalla->DesdeConsulta = desdeConsulta;
        pantalla->show();
        const QString descripcion = desdeConsulta ? QStringLiteral("PRUEBA B") : QStringLiteral("PRUEBA A");
        Campo("Descripcion")->setText(descripcion);
        Campo("IdRubro")->setText(QStringLiteral("B"));
        Campo("IdUnidad")->setText(QStringLiteral("KG"));
        Campo("Precio")->setText(QStringLiteral("10"));
        pantalla->CmdAlta->click();
        EXPECT_TRUE(pantalla->pAceptar);
        EXPECT_EQ(pantalla->isVisible(), desdeConsulta);
        EXPECT_EQ(pantalla->Label1->isVisible(), false);
        EXPECT_TRUE(pantalla->LblProceso->text().startsWith(QStringLiteral("Se ha grabado correctamente el articulo ")));
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = '") + descripcion
                          + QStringLiteral("'")),
                  QStringList{QStringLiteral("1")});
    }
}

TEST_F(ArticuloEnPantalla, AFailedSaveKeepsTheScreenAndTheTypedData)
{
    // This database refuses a second article of the same description.
    Ejecutar(QStringLiteral("CREATE UNIQUE INDEX UQ_Descripcion ON V_MA_ARTICULOS (Descripcion)"));
    FrmArtAlta& p = Abrir();
    Campo("Descripcion")->setText(QStringLiteral("NOVILLO"));
    Campo("IdRubro")->setText(QStringLiteral("B"));
    Campo("IdUnidad")->setText(QStringLiteral("KG"));
    Campo("Costo")->setText(QStringLiteral("100"));
    dlg.expectMessage(1);
    p.CmdAlta->click();
    dlg.verify();
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(p.pAceptar);
    EXPECT_FALSE(p.Grabando);
    EXPECT_EQ(Campo("Descripcion")->text(), QStringLiteral("NOVILLO"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'NOVILLO'")),
              QStringList{QStringLiteral("1")});
    // Prices recompute again on the next cost.
    Campo("Utl_P1")->setText(QStringLiteral("50"));
    Campo("Precio")->clear();
    Campo("Costo")->setText(QStringLiteral("200"));
    p.CampoValida(Campo("Costo"));
    EXPECT_FALSE(Campo("Precio")->text().isEmpty());
}

// The new code's search lets window events run while the save's transaction is
// open: an option box ticked or the screen closed meanwhile is kept once the save
// is over, even when the save is refused and rolled back.
TEST_F(ArticuloEnPantalla, OptionsChangedWhileASaveRunsAreKeptWhenItRollsBack)
{
    const struct {
        const char* caso;
        bool cerrar;
        const char* valor; // ChkOrdenDP's stored value afterwards
    } casos[] = {{"a box ticked", false, "1"}, {"the screen closed", true, "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        ServiciosArticulo servicios = ServiciosDelPrograma();
        FrmArtAlta* p = nullptr;
        // The check of the new code: the events it lets run, then a code taken in
        // another way, which refuses the save.
        servicios.ExisteArticulo = [&](const QString&) {
            if (c.cerrar)
                p->close();
            else
                p->ChkOrdenDP->click();
            return true;
        };
        pantalla = std::make_unique<FrmArtAlta>(servicios);
        p = pantalla.get();
        p->show();
        Campo("Descripcion")->setText(QStringLiteral("OPCIONES DURANTE LA GRABACION"));
        Campo("IdRubro")->setText(QStringLiteral("B"));
        Campo("IdUnidad")->setText(QStringLiteral("KG"));
        dlg.expectMessage(ui::vbOK, QStringLiteral("No se pudo dar de alta automaticamente"));
        p->CmdAlta_Click();
        dlg.verify();
        EXPECT_TRUE(p->HayError);
        EXPECT_EQ(Columna(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = 'FrmArtAlta' "
                                         "AND NOMBRE = 'ChkOrdenDP'")),
                  QStringList{QString::fromLatin1(c.valor)});
    }
}

TEST_F(ArticuloEnPantalla, F7ReadsTheBarCodeAgainOnAClearedScreen)
{
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = '") + A25(QStringLiteral("7791234567890"))
             + QStringLiteral("' WHERE IDARTICULO = '") + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    FrmArtAlta& p = Abrir();
    Campo("Codigo")->setText(QStringLiteral("7791234567890"));
    Campo("Descripcion")->setText(QStringLiteral("ESCRITO A MANO"));
    Campo("Codigo")->setFocus();
    Tecla(Campo("Codigo"), Qt::Key_F7);
    EXPECT_EQ(Campo("Codigo")->text().trimmed(), QStringLiteral("7791234567890"));
    EXPECT_EQ(Campo("Descripcion")->text(), QStringLiteral("NOVILLO"));
    EXPECT_TRUE(p.ArticuloExiste);
}

TEST_F(ArticuloEnPantalla, KeepValuesBoxComesBackFromTheIniFile)
{
    Abrir().ChkLimpiar->click();
    ASSERT_TRUE(pantalla->ChkLimpiar->isChecked());
    pantalla.reset();
    EXPECT_TRUE(Abrir().ChkLimpiar->isChecked());
    pantalla->ChkLimpiar->click();
    pantalla.reset();
    EXPECT_FALSE(Abrir().ChkLimpiar->isChecked());
}

TEST_F(ArticuloEnPantalla, ARubroTypedAsADescriptionGetsItsCodeAndIsStoredCleaned)
{
    FrmArtAlta& p = Abrir();
    p.DesdeConsulta = true;
    Campo("Descripcion")->setText(QStringLiteral("BONDIOLA"));
    p.TxtDesc[0]->setText(QStringLiteral("CERDO'S, \"PREMIUM\""));
    Campo("IdUnidad")->setText(QStringLiteral("KG"));
    p.CmdAlta->click();
    EXPECT_TRUE(p.pAceptar);
    const QStringList rubro = Columna(QStringLiteral("SELECT IDRUBRO FROM V_TA_Rubros WHERE Descripcion = 'CERDOS PREMIUM'"));
    ASSERT_EQ(rubro.size(), 1);
    EXPECT_EQ(Columna(QStringLiteral("SELECT IDRUBRO FROM V_MA_ARTICULOS WHERE Descripcion = 'BONDIOLA'")), rubro);
}

TEST_F(ArticuloEnPantalla, EscClosesWithoutAccepting)
{
    FrmArtAlta& p = Abrir();
    Campo("Descripcion")->setFocus();
    Tecla(Campo("Descripcion"), Qt::Key_Escape);
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(p.pAceptar);
}

TEST_F(ArticuloEnPantalla, VatRateChecks)
{
    FrmArtAlta& p = Abrir();
    const struct {
        const char* texto;
        const char* mensaje; // "" valid
    } casos[] = {{"", ""},
                 {"0", ""},
                 {"21", ""},
                 {"101", "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"},
                 {"-1", "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"},
                 {"100", "Alicuota de IVA no habilitada en configuración"},
                 {"7", "Alicuota de IVA no habilitada en configuración"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Campo("TasaIVA")->setText(QString::fromLatin1(c.texto));
        if (*c.mensaje)
            dlg.expectMessage(1, QString::fromUtf8(c.mensaje));
        p.CampoValida(Campo("TasaIVA"));
        EXPECT_EQ(p.HayError, *c.mensaje != 0);
    }
}

// Cost, margin, sale price and VAT rate are read by the one rule for a typed
// number, on either regional profile: a text that is none, or holds more digits
// than an amount, is refused naming its field, by the field's validation and by
// the save (typed key by key, F2), and nothing is stored; leading zeros make no
// number larger. Cost and price over 10 characters are still an error of the
// field's own check.
TEST_F(ArticuloEnPantalla, ATypedNumberThatIsNoneIsRefusedAndNotSaved)
{
    const struct {
        const char* campo;
        const char* mensaje;
        const char* limite;  // the field check's error for more than 10 characters
        // Where a new article's save stores it, for the article described '%1'
        // (the VAT rate is stored by an update).
        const char* guardado;
    } campos[] = {
        {"TasaIVA", "La alicuota de IVA ingresada no es un numero valido!", nullptr, nullptr},
        {"Costo", "El costo ingresado no es un numero valido!", "Verifique el campo COSTO, limite 10 caracteres",
         "SELECT Costo FROM V_MA_ARTICULOS WHERE Descripcion = '%1'"},
        {"Utl_P1", "La utilidad ingresada no es un numero valido!", nullptr,
         "SELECT Utilidad FROM V_MA_PRECIOS WHERE descripcionarticulo = '%1'"},
        {"Precio", "El precio de venta ingresado no es un numero valido!", "Verifique el campo precio, limite 10 caracteres",
         "SELECT Precio1 FROM V_MA_ARTICULOS WHERE Descripcion = '%1'"}};
    Ajuste(QStringLiteral("PIVAREC"), QStringLiteral("12.5"));
    Ajuste(QStringLiteral("Duve_ListaPR"), QStringLiteral("1")); // the margin is stored with the price row
    int grabados = 0;
    for (const Regional& perfil : {Regional::spanish(), Regional::english()}) {
        Regional::set(perfil);
        FrmArtAlta& p = Abrir();
        for (const TextoTecleado& tecleado : kTextosTecleados) {
            // An empty field is no number typed yet: no price.
            const TextoTecleado t{tecleado.texto, tecleado.numero || !*tecleado.texto};
            const QString texto = QString::fromUtf8(t.texto);
            for (const auto& c : campos) {
                SCOPED_TRACE(std::string(c.campo) + " " + t.texto + " " + char(perfil.decimal.toLatin1()));
                const char* error = !t.numero ? c.mensaje : c.limite && texto.size() > 10 ? c.limite : nullptr;
                Campo(c.campo)->setFocus();
                Campo(c.campo)->setText(texto);
                if (error)
                    dlg.expectMessage(1, QString::fromUtf8(error));
                Tecla(Campo(c.campo), Qt::Key_Return);
                EXPECT_TRUE(dlg.allConsumed());
                EXPECT_EQ(p.HayError, error != nullptr);
                Campo(c.campo)->clear();

                // The save reads the number as the field does.
                const QString descripcion = QStringLiteral("NUMERO TECLEADO %1").arg(++grabados);
                Campo("Descripcion")->setText(descripcion);
                Campo("IdRubro")->setText(QStringLiteral("B"));
                Campo("IdUnidad")->setText(QStringLiteral("KG"));
                Campo(c.campo)->setFocus();
                Campo(c.campo)->clear();
                Teclear(Campo(c.campo), texto);
                if (!t.numero)
                    dlg.expectMessage(1, QString::fromLatin1(c.mensaje));
                Tecla(Campo(c.campo), Qt::Key_F2);
                EXPECT_TRUE(dlg.allConsumed());
                EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = '") + descripcion
                                  + QStringLiteral("'")),
                          QStringList{QString::number(t.numero)});
                if (!t.numero) {
                    EXPECT_EQ(p.focusWidget(), Campo(c.campo));
                    pantalla->Inicializa();
                    continue;
                }
                if (c.guardado) {
                    EXPECT_EQ(Columna(QString::fromLatin1(c.guardado).arg(descripcion)),
                              QStringList{QString::fromLatin1(*t.texto ? "12.5" : "0")});
                }
                pantalla->show();
            }
        }
    }
    Regional::set(Regional::english());
}

// While another program holds the database's write lock, the save waits with
// the screen repainting and its process line saying so; when the wait runs out
// the operator reads why in the program's language, the line says again what it
// said, and nothing is saved.
TEST_F(ArticuloEnPantalla, ASaveWaitingForAnotherProgramSaysSoAndRefusesInSpanish)
{
    ModGlobal::InstalarAvisoEsperaBase();
    FrmArtAlta& p = Abrir();
    const QString antes = p.LblProceso->text();
    Campo("Descripcion")->setText(QStringLiteral("EN ESPERA"));
    Campo("IdRubro")->setText(QStringLiteral("B"));
    Campo("IdUnidad")->setText(QStringLiteral("KG"));
    ado::Connection otra = demo.base.open();
    otra.BeginTrans(); // another program holds the write lock
    otra.Execute(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = Descripcion WHERE 1 = 0"));
    db.gCnn.setCommandTimeout(1);
    // What the screen showed and how often it was painted while the save waited.
    QStringList lineas;
    int pintadas = 0;
    ContadorPintura contador(p, pintadas);
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, &p, [&] {
        lineas << p.LblProceso->text();
        p.update();
    });
    tic.start(50);
    dlg.expectMessage(1, kBaseOcupada);
    Tecla(Campo("Descripcion"), Qt::Key_F2);
    tic.stop();
    EXPECT_TRUE(dlg.allConsumed());
    for (const auto& m : dlg.shown())
        EXPECT_FALSE(m.text.contains(QStringLiteral("Lock request"))) << m.text.toStdString();
    EXPECT_TRUE(lineas.contains(ModGlobal::kEsperandoBaseDatos)) << lineas.join(u'|').toStdString();
    EXPECT_GT(pintadas, 2) << "the screen was not painted while it waited";
    EXPECT_EQ(p.LblProceso->text(), antes);
    otra.RollbackTrans();
    EXPECT_TRUE(Columna(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE Descripcion = 'EN ESPERA'")).isEmpty());
    ado::installLockWaitNotice({});
}

// A loaded article's numbers read as the regional profile writes them, cost and
// price as the VAT rate beside them, whether the price comes from the article's
// row or from the sale list.
TEST_F(ArticuloEnPantalla, ALoadedArticlesNumbersReadInTheProfilesForm)
{
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = '") + A25(QStringLiteral("7791234567890"))
             + QStringLiteral("', Costo = 80.5, Precio1 = 33.3333, TasaIVA = 10.5 WHERE IDARTICULO = '") + A25(QStringLiteral("20108"))
             + QStringLiteral("'"));
    Ejecutar(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO1 = 33.3333 WHERE IDARTICULO = '") + A25(QStringLiteral("20108"))
             + QStringLiteral("'"));
    Ajuste(QStringLiteral("ClasePrecioVenta"), QStringLiteral("1"));
    for (const char* lista : {"", "1"}) {
        Ajuste(QStringLiteral("Duve_ListaPR"), QString::fromLatin1(lista));
        for (const Regional& perfil : {Regional::spanish(), Regional::english()}) {
            Regional::set(perfil);
            SCOPED_TRACE(std::string("list '") + lista + "' " + char(perfil.decimal.toLatin1()));
            FrmArtAlta& p = Abrir();
            Campo("Codigo")->setText(QStringLiteral("7791234567890"));
            p.CampoValida(Campo("Codigo"));
            ASSERT_TRUE(p.ArticuloExiste);
            const QChar otro = perfil.decimal == u',' ? u'.' : u',';
            const auto enSuForma = [&](const char* campo, const char* valor) {
                EXPECT_EQ(Campo(campo)->text(), QString::fromLatin1(valor).replace(u'.', perfil.decimal)) << campo;
            };
            enSuForma("Costo", "80.5");
            enSuForma("Precio", "33.3333");
            enSuForma("TasaIVA", "10.5");
            EXPECT_FALSE(Campo("Utl_P1")->text().contains(otro)) << Campo("Utl_P1")->text().toStdString();
        }
    }
    Regional::set(Regional::english());
}

TEST_F(ArticuloEnPantalla, CostLongerThanTenCharactersIsAnErrorButStillRecomputes)
{
    FrmArtAlta& p = Abrir();
    Campo("Utl_P1")->setText(QStringLiteral("10"));
    Campo("Costo")->setText(QStringLiteral("00000000100"));
    dlg.expectMessage(1, QStringLiteral("Verifique el campo COSTO, limite 10 caracteres"));
    p.CampoValida(Campo("Costo"));
    EXPECT_TRUE(p.HayError);
    EXPECT_FALSE(Campo("Precio")->text().isEmpty());
    EXPECT_EQ(Campo("Costo")->selectedText(), QStringLiteral("00000000100")) << "the refused text is typed over whole";
}

TEST_F(ArticuloEnPantalla, BarCodeFindsTheArticleAndAQuoteChangesNothing)
{
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = '") + A25(QStringLiteral("7791234567890"))
             + QStringLiteral("' WHERE IDARTICULO = '") + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    FrmArtAlta& p = Abrir();
    Campo("Codigo")->setText(QStringLiteral(" 7791234567890 "));
    p.CampoValida(Campo("Codigo"));
    EXPECT_FALSE(p.HayError);
    EXPECT_TRUE(p.ArticuloExiste);
    EXPECT_EQ(Campo("Descripcion")->text(), QStringLiteral("NOVILLO"));
    EXPECT_EQ(p.TxtDesc[0]->text(), QStringLiteral("BOVINOS"));

    const QStringList antes = Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS"));
    Campo("Codigo")->setText(QStringLiteral("1' OR '1'='1"));
    p.CampoValida(Campo("Codigo"));
    EXPECT_FALSE(p.HayError);
    EXPECT_FALSE(p.ArticuloExiste);
    EXPECT_TRUE(Campo("Descripcion")->text().isEmpty());
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")), antes);
}

// A scanned bar code reads the article's settings, descriptions and (for the price
// class and list the last article used) its sale price in one statement; the
// screen ends as the single reads leave it (an absent setting is " ", a Null one
// "", an unknown code's description "", codes in any letter case, the list's price
// an amount; the cases build on each other).
TEST_F(ArticuloEnPantalla, BarCodeShowsWhatTheSingleReadsShowInFewStatements)
{
    const struct {
        const char* caso;
        const char* cambios;
    } casos[] = {
        {"demo settings", ""},
        {"absent and Null settings", "DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('PIVA', 'Duve_ListaPR');"
                                     "UPDATE TA_CONFIGURACION SET VALOR = NULL WHERE CLAVE = 'ClasePrecioVenta'"},
        {"codes in other letter case, unknown unit, supplier",
         "UPDATE V_MA_ARTICULOS SET IDRUBRO = '   b', IdUnidad = 'XX', CuentaProveedor = 'p0001' "
         "WHERE IDARTICULO = '                    20108'"},
    };
    Ajuste(QStringLiteral("Duve_ListaPR"), QStringLiteral("1"));
    Ajuste(QStringLiteral("ClasePrecioVenta"), QStringLiteral("1"));
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = '") + A25(QStringLiteral("7791234567890"))
             + QStringLiteral("' WHERE IDARTICULO = '") + A25(QStringLiteral("20108")) + QStringLiteral("'"));
    const auto estado = [](FrmArtAlta& p) {
        QStringList s;
        for (QLineEdit* e : p.txtfields)
            s << e->text();
        for (QLineEdit* e : p.TxtDesc)
            s << e->text();
        for (QLabel* l : p.lblDesc)
            s << l->text();
        return s << p.LblProceso->text() << p.pIdLista << p.ClasePrecio << p.AlicuotaIva.toPlainString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const QString& sql : QString::fromLatin1(c.cambios).split(u';', Qt::SkipEmptyParts))
            Ejecutar(sql);
        FrmArtAlta& p = Abrir();
        for (const long sentencias : {3, 2}) { // the second time the price comes with the settings
            Campo("Codigo")->setText(QStringLiteral("7791234567890"));
            const long antes = db.gCnn.requestsSent();
            p.CampoValida(Campo("Codigo"));
            EXPECT_LE(db.gCnn.requestsSent() - antes, sentencias);
            EXPECT_FALSE(p.HayError);
            ASSERT_TRUE(p.ArticuloExiste);
        }
        const QStringList juntas = estado(p);

        // The same row through the single reads: no joint reading outside a validation.
        FrmArtAlta& q = Abrir();
        Campo("Codigo")->setText(QStringLiteral("7791234567890"));
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25(QStringLiteral("20108"))
                              + QStringLiteral("'"),
                          q.lrcsArticulo);
        q.AsignarDatos();
        q.VerRelacion();
        for (int i = 0; i < 3; ++i)
            q.TxtDesc[i]->setText(q.lblDesc[i]->text());
        EXPECT_EQ(juntas, estado(q));
    }
}

TEST_F(ArticuloEnPantalla, ClassificationCodesShowTheirDescriptionOrAskForOne)
{
    FrmArtAlta& p = Abrir();
    Campo("IdRubro")->setText(QStringLiteral("B"));
    p.CampoValida(Campo("IdRubro"));
    EXPECT_FALSE(p.HayError);
    EXPECT_EQ(p.TxtDesc[0]->text(), QStringLiteral("BOVINOS"));
    EXPECT_TRUE(p.Casilla(QStringLiteral("Pesable"))->isChecked()) << "the rubro's articles are weighed";
    Campo("IdRubro")->setText(QStringLiteral("ZZ"));
    p.CampoValida(Campo("IdRubro"));
    EXPECT_FALSE(p.HayError);
    EXPECT_EQ(QApplication::focusWidget(), p.TxtDesc[0]);
}

// An empty unit, rubro or brand field is nothing typed yet: leaving it with the
// mouse goes where the operator clicked, and what is typed there stays there
// (before, the focus jumped to the field's description box and the article's
// description became a new unit on saving).
TEST_F(ArticuloEnPantalla, LeavingAnEmptyClassificationWithTheMouseGoesWhereClicked)
{
    FrmArtAlta& p = Abrir();
    for (const char* campo : {"IdUnidad", "IdRubro", "IdTipo"}) {
        SCOPED_TRACE(campo);
        QTest::mouseClick(Campo(campo), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), Campo(campo));
        QTest::mouseClick(Campo("Descripcion"), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), Campo("Descripcion"));
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MATAMBRITO"));
    EXPECT_EQ(Campo("Descripcion")->text(), QStringLiteral("MATAMBRITO"));
    for (QLineEdit* caja : p.TxtDesc)
        EXPECT_EQ(caja->text(), QString()) << caja->property("DataField").toString().toStdString();

    Tecla(Campo("Descripcion"), Qt::Key_F2);
    EXPECT_FALSE(p.HayError);
    EXPECT_EQ(Columna(QStringLiteral("SELECT IdUnidad FROM V_TA_Unidad WHERE descripcion = 'MATAMBRITO'")), QStringList());
    EXPECT_EQ(Columna(QStringLiteral("SELECT IdRubro FROM v_ta_rubros WHERE descripcion = 'MATAMBRITO'")), QStringList());
    EXPECT_EQ(Columna(QStringLiteral("SELECT IdTipo FROM v_ta_tipoarticulo WHERE descripcion = 'MATAMBRITO'")), QStringList());
}

// After the confirm key the focus is where the validation sent it, not one field
// further: the description after a bar code no article has, the price after a
// known one, the description box after a code that does not exist yet.
TEST_F(ArticuloEnPantalla, ConfirmingAFieldLeavesTheFocusWhereItsValidationPutIt)
{
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = '") + A25(QStringLiteral("7791234567890"))
             + QStringLiteral("' WHERE IDARTICULO = '") + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    FrmArtAlta& p = Abrir();
    const struct {
        const char* campo;
        const char* texto;
        QWidget* destino;
    } casos[] = {
        {"Codigo", "7790000000001", Campo("Descripcion")},
        {"Codigo", "7791234567890", Campo("Precio")},
        // A new unit, rubro or brand: its description is to be typed.
        {"IdUnidad", "ZZ", p.Descripcion(QStringLiteral("IdUnidad"))},
        {"IdRubro", "ZZ", p.Descripcion(QStringLiteral("IdRubro"))},
        {"IdTipo", "ZZ", p.Descripcion(QStringLiteral("IdTipo"))},
        // One found: on to the next code, past the description every article of
        // that code shares (what is typed next would replace it).
        {"IdUnidad", "KG", Campo("IdRubro")},
        {"IdRubro", "B", Campo("IdTipo")},
        {"IdTipo", "20", Campo("CuentaProveedor")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        Campo(c.campo)->setFocus(Qt::TabFocusReason);
        Campo(c.campo)->setText(QString::fromLatin1(c.texto));
        Tecla(Campo(c.campo), Qt::Key_Return);
        EXPECT_FALSE(p.HayError);
        EXPECT_EQ(QApplication::focusWidget(), c.destino)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->property("DataField").toString().toStdString()
                                            : std::string("none"));
    }
}

// "Codigo :" shows the article's own code: read-only, in the window's colour,
// never reached by Tab or a click.
TEST_F(ArticuloEnPantalla, TheArticleCodeIsShownNotTyped)
{
    Abrir();
    QLineEdit* codigo = Campo("IdArticulo");
    EXPECT_TRUE(codigo->isReadOnly());
    EXPECT_EQ(codigo->palette().color(QPalette::Base), codigo->palette().color(QPalette::Window));
    QTest::mouseClick(codigo, Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), codigo);
    Campo("Codigo")->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40; ++i) {
        Tecla(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), codigo);
    }
}

// What a host sets before showing the screen it reads back afterwards, beside
// the screen's own answers, whether the operator saved or cancelled.
TEST_F(ArticuloEnPantalla, HostVariablesKeepWhatTheHostSet)
{
    for (const bool grabar : {true, false}) {
        SCOPED_TRACE(grabar ? "saved" : "cancelled");
        pantalla = std::make_unique<FrmArtAlta>(ServiciosDelPrograma());
        FrmArtAlta& p = *pantalla;
        p.AutoSearch = true;
        p.EANToSearh = QStringLiteral("7790000000001");
        p.pOnlySearch = true;
        p.pAccept = true;
        p.pEAN = QStringLiteral("7790000000002");
        p.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        Campo("Descripcion")->setText(QStringLiteral("CHORIZO"));
        Tecla(Campo("Descripcion"), grabar ? Qt::Key_F2 : Qt::Key_Escape);
        EXPECT_FALSE(p.isVisible());
        EXPECT_EQ(p.pAceptar, grabar);
        EXPECT_TRUE(p.AutoSearch);
        EXPECT_EQ(p.EANToSearh, QStringLiteral("7790000000001"));
        EXPECT_TRUE(p.pOnlySearch);
        EXPECT_TRUE(p.pAccept);
        EXPECT_EQ(p.pEAN, QStringLiteral("7790000000002"));
    }
}

TEST_F(ArticuloEnPantalla, SupplierAccountMustBeASupplier)
{
    FrmArtAlta& p = Abrir();
    Campo("CuentaProveedor")->setText(QStringLiteral("NOEXISTE"));
    dlg.expectMessage(1, QStringLiteral("El Codigo Ingresado es inexistente!!!"));
    p.CampoValida(Campo("CuentaProveedor"));
    EXPECT_TRUE(p.HayError);
    Campo("CuentaProveedor")->setText(QStringLiteral("CAJA")); // an optional code, not a supplier
    dlg.expectMessage(1, QStringLiteral("no Corresponde a un Proveedor"));
    p.CampoValida(Campo("CuentaProveedor"));
    EXPECT_TRUE(p.HayError);
    EXPECT_EQ(Campo("CuentaProveedor")->text(), QStringLiteral("110101001001"));
}

TEST_F(ArticuloEnPantalla, WebSearchIsEncodedAndTheLinkOpensOnlyWebPages)
{
    Navegador navegador;
    FrmArtAlta& p = Abrir();
    Campo("Descripcion")->setText(QStringLiteral("  ASADO & VACIO 1/2  "));
    p.CmdGoogle->click();
    ASSERT_EQ(navegador.abiertas.size(), 1);
    EXPECT_EQ(navegador.abiertas[0], FrmArtAlta::kSitioBusqueda + QStringLiteral("/search?q=ASADO+%26+VACIO+1%2F2"));

    auto* fila = new QTreeWidgetItem(p.ListView1, QStringList{"a", "b", "c", "d", "e", "file:///etc/passwd"});
    auto* web = new QTreeWidgetItem(p.ListView1, QStringList{"a", "b", "c", "d", "e", "https://tienda.example/x"});
    p.ListView1->setCurrentItem(fila);
    QTest::mouseDClick(p.ListView1->viewport(), Qt::LeftButton, {}, p.ListView1->visualItemRect(fila).center());
    EXPECT_EQ(navegador.abiertas.size(), 1);
    p.ListView1->setCurrentItem(web);
    QTest::mouseDClick(p.ListView1->viewport(), Qt::LeftButton, {}, p.ListView1->visualItemRect(web).center());
    ASSERT_EQ(navegador.abiertas.size(), 2);
    EXPECT_EQ(navegador.abiertas[1], QStringLiteral("https://tienda.example/x"));
}

// The lookup list answers with the given code and records what it was asked.
class ListaElegida {
public:
    explicit ListaElegida(const QString& codigo)
    {
        InstalarDialogosConsulta(
            [this, codigo](ConsultaLista& c) {
                ++mostradas;
                c.ValorDevuelto = codigo;
                c.Valores = QStringList{codigo};
            },
            nullptr);
    }
    ~ListaElegida() { InstalarDialogosConsulta(nullptr, nullptr); }
    int mostradas = 0;
};

TEST_F(ArticuloEnPantalla, F5InTheBarCodeLoadsTheChosenArticleUnlessTheSearchNeedsAKey)
{
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = '") + A25(QStringLiteral("7791234567890"))
             + QStringLiteral("' WHERE IDARTICULO = '") + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    FrmArtAlta& p = Abrir();
    {
        ListaElegida lista(A25(QStringLiteral("NO")));
        Campo("Codigo")->setFocus();
        Tecla(Campo("Codigo"), Qt::Key_F5);
        EXPECT_EQ(lista.mostradas, 1);
    }
    EXPECT_EQ(Campo("Codigo")->text(), QStringLiteral("7791234567890"));
    EXPECT_EQ(Campo("Descripcion")->text(), QStringLiteral("NOVILLO"));
    EXPECT_EQ(p.TxtDesc[0]->text(), QStringLiteral("BOVINOS"));
    EXPECT_TRUE(p.ArticuloExiste);
    EXPECT_FALSE(p.ArticuloNuevo);

    gExigeClaveConsultaLike = true; // "EXIGECLAVECONSULTALIKEARTICULOS" "SI", as the start-up reads it
    struct Restaurar {
        ~Restaurar() { gExigeClaveConsultaLike = false; }
    } restaurar;
    ListaElegida otra(A25(QStringLiteral("NT")));
    dlg.expectMessage(1, QStringLiteral("al menos parte de la clave"));
    Tecla(Campo("Codigo"), Qt::Key_F5);
    EXPECT_EQ(otra.mostradas, 0);
    EXPECT_EQ(Campo("Descripcion")->text(), QStringLiteral("NOVILLO"));
}

// Before the operator moves the focus, F5 and "[F5] Consultar" look up the field
// the window opened on.
TEST_F(ArticuloEnPantalla, F5AndConsultarRightAfterOpeningLookUpTheFieldItOpenedOn)
{
    for (const bool boton : {false, true}) {
        SCOPED_TRACE(boton);
        FrmArtAlta& p = Abrir();
        p.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(campo, nullptr);
        ASSERT_FALSE(campo->property("Tag").toString().trimmed().isEmpty());
        ListaElegida lista{QString()};
        if (boton)
            QTest::mouseClick(p.cmdConsultar, Qt::LeftButton);
        else
            Tecla(campo, Qt::Key_F5);
        EXPECT_EQ(lista.mostradas, 1);
        pantalla.reset();
    }
}

TEST_F(ArticuloEnPantalla, F5InTheRubroWritesTheChosenCodeAndValidatesIt)
{
    FrmArtAlta& p = Abrir();
    ListaElegida lista(QStringLiteral("   B"));
    Campo("IdRubro")->setFocus();
    Tecla(Campo("IdRubro"), Qt::Key_F5);
    EXPECT_EQ(Campo("IdRubro")->text(), QStringLiteral("B"));
    EXPECT_EQ(p.TxtDesc[0]->text(), QStringLiteral("BOVINOS"));
}

TEST_F(ArticuloEnPantalla, FocusModes)
{
    FrmArtAlta& p = Abrir();
    p.ChkOrdenDP->setChecked(true);
    Campo("Descripcion")->setFocus();
    Campo("Descripcion")->setText(QStringLiteral("ASADO"));
    Tecla(Campo("Descripcion"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Campo("Precio"));

    p.ChkControlPrecios->setChecked(true);
    QTest::mouseClick(Campo("Costo"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), Campo("Codigo"));
}

// The place is kept per user in the shared database: one left on a 1280x1024
// screen opens as it was there, and whole on the plant's small screen (ctest runs
// it at both sizes; it is disabled at the offscreen default size), its commands and its process line where the operator sees
// them.
TEST_F(ArticuloEnPantalla, DISABLED_APlaceKeptOnALargerScreenOpensWholeOnThisOne)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.width() < 1024 || area.height() < 768)
        GTEST_FAIL() << "the plant's screens are 1024x768 or larger: run with a configured offscreen screen";
    const QString f = QStringLiteral("FrmArtAlta");
    const QRect guardado(126, 178, 1150, 840);
    std::vector<ModGlobal::FilaConfigForm> filas;
    for (const auto& [propiedad, valor] : {std::pair{"Top", guardado.y()}, {"Left", guardado.x()},
                                           {"Width", guardado.width()}, {"Height", guardado.height()}})
        filas.push_back({f, f, QLatin1String(propiedad), QString(), QString::number(valor)});
    ModGlobal::ReemplazarConfigForm(db, f, gUsuarioActual, f, filas);
    FrmArtAlta& p = Abrir();
    const QRect marco = p.frameGeometry();
    EXPECT_TRUE(area.contains(marco)) << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
    // The place kept is the client area's.
    if (area.contains(QRect(guardado.topLeft(), p.size()).marginsAdded(p.windowHandle()->frameMargins()))) {
        EXPECT_EQ(p.geometry().topLeft(), guardado.topLeft()) << "a place the screen holds is kept";
        EXPECT_EQ(p.size(), guardado.size());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{p.CmdMaestro, p.CmdAlta, p.LblProceso, Campo("Precio")}) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
    }
    // Shown again (it restores its place whenever it shows), it stays.
    p.hide();
    p.show();
    EXPECT_EQ(p.frameGeometry(), marco);
}

// A bar code looked up while the web services cannot be reached shows their two
// lines (the picture's and the product lookup's, three lines of its own): the
// window makes room for them on the plant's screens (ctest runs it at both
// sizes; it is disabled at the offscreen default size), every text whole, nothing drawn over a button, all on the screen.
TEST_F(ArticuloEnPantalla, DISABLED_TheWebServiceLinesTakeTheirRoomAndCoverNoButton)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.width() < 1024 || area.height() < 768)
        GTEST_FAIL() << "the plant's screens are 1024x768 or larger: run with a configured offscreen screen";
    for (const auto& [clave, valor] : {std::pair{"WSArticulos", "http://127.0.0.1:1/"},
                                       {"WS_PRODUCTINFO_URL", "http://127.0.0.1:1/"}, {"WS_PRODUCTINFO_API_KEY", "x"}})
        Ajuste(QString::fromLatin1(clave), QString::fromLatin1(valor));
    FrmArtAlta& p = Abrir();
    p.ChkBuscarImagen->setChecked(true);
    p.ChkBaseMaestra->setChecked(true);
    Campo("Codigo")->setFocus();
    Campo("Codigo")->setText(QStringLiteral("7790001234567"));
    Tecla(Campo("Codigo"), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.LblProceso->text().contains(u'\n'); }, 60000)) // a hang guard only
        << p.LblProceso->text().toStdString();
    ASSERT_NE(p.lblMensaje->text(), QStringLiteral("..."));
    QApplication::processEvents(); // the layout takes the new lines
    const QRect marco = p.frameGeometry();
    EXPECT_TRUE(area.contains(marco)) << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
    const auto lugar = [&](const QWidget* w) { return QRect(w->mapTo(&p, QPoint(0, 0)), w->size()); };
    const QList<QWidget*> controles = p.findChildren<QWidget*>();
    for (const QPushButton* b : p.findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        for (const QWidget* w : controles)
            if (w != b && w->isVisible() && w->isWindow() == false && !w->isAncestorOf(b) && !b->isAncestorOf(w)
                && w->parentWidget() == b->parentWidget()) {
                EXPECT_FALSE(lugar(w).intersects(lugar(b)))
                    << w->objectName().toStdString() << " over " << b->text().toStdString();
            }
    }
    for (const QLabel* l : p.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        const int alto = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
        EXPECT_GE(l->height(), alto) << "cut: " << l->text().toStdString();
        if (!l->wordWrap()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << "cut: " << l->text().toStdString();
        }
    }
}

TEST_F(ArticuloEnPantalla, PastedPictureIsAJpegNamedForThisScreen)
{
    FrmArtAlta& p = Abrir();
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    QApplication::clipboard()->setImage(imagen);
    p.CmdPegar->click();
    const QString ruta = Campo("RutaImagen")->text();
    EXPECT_TRUE(QFileInfo(ruta).fileName().startsWith(QStringLiteral("TMP_")));
    EXPECT_NE(QFileInfo(ruta).fileName(), QStringLiteral("TMP_.jpg"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    EXPECT_TRUE(f.read(3).startsWith("\xFF\xD8\xFF")) << "a JPEG file";
    EXPECT_FALSE(p.PicLogo->pixmap().isNull());
}

} // namespace

#include "FrmArtAltaPantallaTest.moc"
