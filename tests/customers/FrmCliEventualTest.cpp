// The occasional-customer screen offscreen on the demo database, scripted boxes
// and lookups: modes, F3 and F2, the field validation, F5 and the as-you-type list.
#include "CuentasDemo.h"
#include "TestPaths.h"
#include "TextoQt.h"
#include "customers/FrmCliEventual.h"
#include "lookup/BusquedaCodigo.h"
#include "lookup/DialogosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "startup/Configuracion.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/MascarasConsultas.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

namespace {

class Pantalla : public CuentasDemo {
protected:
    void SetUp() override
    {
        // The codes the screen creates below (110202001001, 210102001001) fall under these titles;
        // TearDown clears them again.
        gTituloClientes = QStringLiteral("110202001");
        gTituloProveedores = QStringLiteral("210102001");
        gAjustesConsulta().gUsarMascarasConsultas = true;
        gAjustesConsulta().gRutaMascaraConsultas = QDir(conexion.base.folder()).filePath("consultas.cvl");
        ModGlobal::CrearMascarasConsultas();
        // Both lookup dialogs are replaced: each records its SQL in listas, and a list lookup lets
        // respuesta fill in the answer when one is set, so no lookup window opens.
        InstalarDialogosConsulta([this](ConsultaLista& l) { listas << l.Sql; if (respuesta) respuesta(l); },
                                 [this](ConsultaArbol& a) { listas << a.Sql; });
    }
    void TearDown() override
    {
        // The screen is destroyed first, while the hooks and the settings SetUp installed are
        // still in place.
        f.reset();
        InstalarDialogosConsulta(nullptr, nullptr);
        LiberarGConsulta();
        gAjustesConsulta() = AjustesConsulta();
        gTituloClientes.clear();
        gTituloProveedores.clear();
    }

    FrmCliEventual& Abrir(bool cliente, bool maestro = false)
    {
        // Replacing f destroys the previous screen, so a reference returned by an earlier Abrir
        // must not be used after the next one.
        f = std::make_unique<FrmCliEventual>();
        f->esCliente = cliente;
        f->EsDesdeMaestro = maestro;
        f->show();
        f->activateWindow();
        // Lets the show and the activation be handled before any key is sent.
        QApplication::processEvents();
        return *f;
    }
    QLineEdit* C(const char* nombre) const { return f->Campo(QLatin1String(nombre)); }
    // The field focused and its text set (typing would open the list of a code field).
    void Tipear(const char* nombre, const QString& texto)
    {
        QLineEdit* c = C(nombre);
        // The focus change is processed before the text changes, so the field's focus handling has
        // already run.
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        c->setText(texto);
    }
    // The key goes to whatever widget holds the focus, which may be the list's editor rather than
    // a field; events are processed afterwards so queued handling has finished before the checks.
    void Tecla(Qt::Key k, QWidget* w = nullptr)
    {
        if (w) {
            w->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    int Cuentas() const { return Valor("SELECT count(*) FROM MA_CUENTAS").toInt(); }

    std::unique_ptr<FrmCliEventual> f;
    // SQL of every lookup the screen asked for, in order.
    QStringList listas;
    // Left empty, the list answer is untouched.
    std::function<void(ConsultaLista&)> respuesta;
};

TEST_F(Pantalla, CaptionsAndButtonsByMode)
{
    // With AltaClientesSoloEventuales at "si", a customer screen disables F2 and says why, while a
    // supplier screen is unaffected. In master mode the supplier screen shows customer captions,
    // hides F3 and names F2 Aceptar.
    const struct {
        const char* caso;
        bool cliente, maestro;
        const char* soloEventuales;
        const char* titulo;
        const char* eventual;
        const char* aceptar;
        bool eventualVisible, aceptarHabilitado;
        const char* proceso;
    } casos[] = {
        {"customer", true, false, nullptr, "Cliente | Cliente Eventual", "[F3] Cliente Eventual", "[F2] Cliente Habitual", true, true, "..."},
        {"supplier", false, false, "si", "Carga de Datos de Proveedores", "[F3] Proveedor Eventual", "[F2] Proveedor Habitual", true, true, "..."},
        {"master, supplier", false, true, "si", "Cliente | Cliente Eventual", "[F3] Cliente Eventual", "[F2] Aceptar", false, true, "..."},
        {"only occasional", true, false, "si", "Cliente | Cliente Eventual", "[F3] Cliente Eventual", "[F2] Cliente Habitual", true, false,
         "segun configuracion NO PERMITIDO ALTA DE CLIENTE HABITUAL"},
    };
    EXPECT_TRUE(FrmCliEventual::kProgramasVenta.isEmpty()) << "no point-of-sale program in this one";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Written before Abrir, so the new screen starts with it; a null entry stores an empty
        // value.
        ModGlobal::GrabaDfg("AltaClientesSoloEventuales", Variant(QString::fromLatin1(c.soloEventuales ? c.soloEventuales : "")));
        FrmCliEventual& p = Abrir(c.cliente, c.maestro);
        EXPECT_EQ(p.windowTitle(), c.titulo);
        EXPECT_EQ(p.CmdEventual->text(), c.eventual);
        EXPECT_EQ(p.CmdAceptar->text(), c.aceptar);
        EXPECT_EQ(p.CmdEventual->isVisible(), c.eventualVisible);
        EXPECT_EQ(p.CmdAceptar->isEnabled(), c.aceptarHabilitado);
        EXPECT_EQ(p.LblProceso->text(), c.proceso);
        // In every mode the screen starts with VAT 1, its label, and document type 80.
        EXPECT_EQ(C("IVA")->text(), "1");
        EXPECT_EQ(p.lblDetalle[3]->text(), "RESPONSABLE INSCRIPTO");
        EXPECT_EQ(C("DOCUMENTOTIPO")->text(), "80");
    }
    // F2 on a disabled button does nothing; F3 still works there.
    const int antes = Cuentas();
    // f is now the "only occasional" screen, whose F2 button the loop found disabled.
    Tecla(Qt::Key_F2, C("CONTACTO"));
    EXPECT_FALSE(f->Aceptar);
    EXPECT_EQ(Cuentas(), antes);
}

TEST_F(Pantalla, F3CreatesTheOccasionalAccountOnceAndStoresItsCode)
{
    FrmCliEventual& p = Abrir(true);
    dialogos.expectMessage(1, "Se dio de alta el cliente 110202001001 - Consumidor Final");
    Tecla(Qt::Key_F3, C("CONTACTO"));
    EXPECT_TRUE(p.Aceptar);
    EXPECT_FALSE(p.isVisible());
    // The occasional account's code does not go to gCodigo; it is kept in the
    // CUENTACONSUMIDORFINAL setting.
    EXPECT_EQ(p.gCodigo, "");
    const QString codigo = ModGlobal::Cfg("CUENTACONSUMIDORFINAL");
    EXPECT_EQ(codigo, "110202001001");
    EXPECT_EQ(Valor("SELECT RAZON_SOCIAL FROM VT_CLIENTES WHERE CODIGO = '110202001001'"), "Consumidor Final");

    const int antes = Cuentas();
    // A second screen finds the setting and reuses that account; a gCodigo set by the caller
    // stays, and nothing is created.
    FrmCliEventual& otra = Abrir(true);
    otra.gCodigo = "DEL HOST";
    dialogos.expectMessage(1, "Se usa el cliente 110202001001 - Consumidor Final");
    Tecla(Qt::Key_F3, C("CONTACTO"));
    EXPECT_TRUE(otra.Aceptar);
    EXPECT_EQ(otra.gCodigo, "DEL HOST");
    EXPECT_EQ(Cuentas(), antes);

    // Supplier mode and master mode.
    Abrir(false);
    dialogos.expectMessage(1, "Se dio de alta el proveedor 210102001001 - Proveedores Varios");
    Tecla(Qt::Key_F3, C("CONTACTO"));
    EXPECT_EQ(ModGlobal::Cfg("CUENTAPROVEEDORESVARIOS"), "210102001001");
    // The master screen's F3 does not accept, and its F2 accepts without creating anything: the
    // only account added since antes is the supplier one above.
    FrmCliEventual& maestro = Abrir(false, true);
    Tecla(Qt::Key_F3, C("CONTACTO"));
    EXPECT_FALSE(maestro.Aceptar);
    Tecla(Qt::Key_F2, C("CONTACTO"));
    EXPECT_TRUE(maestro.Aceptar);
    EXPECT_EQ(Cuentas(), antes + 1);
}

TEST_F(Pantalla, F2RefusesIncompleteDataAndCreatesTheTypedCustomer)
{
    FrmCliEventual& p = Abrir(true);
    const int antes = Cuentas();
    const struct {
        const char* caso;
        const char* contacto;
        const char* provincia;
        const char* numero;
        const char* campo;
        const char* mensaje;
    } casos[] = {
        {"no name", "", "", "20-11111111-2", "CONTACTO", "Debe ingresar el nombre"},
        {"unknown province", "JUAN", "77", "20-11111111-2", "PROVINCIA", "La Provincia ingresada no existe"},
        {"bad check digit", "JUAN", "4", "20-11111111-3", "NUMERO_DOCUMENTO", "El Cuit Informado no es válido!"},
    };
    // Each case fails exactly one check; the refusal goes to the process line, the focus goes to
    // that field and the screen stays open. The third case differs from the valid id only in the
    // check digit, 3 instead of 2.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        C("CONTACTO")->setText(c.contacto);
        C("PROVINCIA")->setText(c.provincia);
        C("NUMERO_DOCUMENTO")->setText(c.numero);
        Tecla(Qt::Key_F2, C("FAX"));
        EXPECT_EQ(p.LblProceso->text(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(QApplication::focusWidget(), C(c.campo));
        EXPECT_FALSE(p.Aceptar);
        EXPECT_TRUE(p.isVisible());
    }
    EXPECT_EQ(Cuentas(), antes);

    // With the id fixed, the same name and province are accepted; the quote in FANTASIA is stored
    // as typed.
    C("NUMERO_DOCUMENTO")->setText("20-11111111-2");
    C("FANTASIA")->setText("D'Angelo");
    dialogos.expectMessage(1, "Se dio de alta el cliente 110202001001 - JUAN");
    Tecla(Qt::Key_F2, C("FAX"));
    EXPECT_TRUE(p.Aceptar);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.gCodigo, "110202001001");
    // RAZON_SOCIAL comes from the name, CONTACTO from FANTASIA, and the tax id keeps its dashes.
    EXPECT_EQ(conexion.Fila("SELECT RAZON_SOCIAL, CONTACTO, NUMERO_DOCUMENTO FROM VT_CLIENTES WHERE CODIGO = '110202001001'"),
              (QStringList{"JUAN", "D'Angelo", "20-11111111-2"}));

    // A tax id already known: its account, nothing created.
    FrmCliEventual& otra = Abrir(true);
    C("CONTACTO")->setText("OTRO");
    // Without dashes, it still finds the account stored with them; gCodigo gets that code and the
    // count stays.
    C("NUMERO_DOCUMENTO")->setText("20111111112");
    dialogos.expectMessage(1, "Se usa el cliente 110202001001 - JUAN");
    Tecla(Qt::Key_F2, C("FAX"));
    EXPECT_EQ(otra.gCodigo, "110202001001");
    EXPECT_EQ(Cuentas(), antes + 1);
}

// A refusal in the process line speaks of one field's value: once that field
// holds a value the screen accepts, the refusal goes; until then it stays.
TEST_F(Pantalla, ACorrectedValueTakesItsRefusalOffTheProcessLine)
{
    const struct {
        const char* caso;
        Qt::Key tecla; // what refuses: F2, F7, or Enter in the field itself
        const char* campo;
        const char* malo;
        const char* bueno;
        const char* mensaje;
        bool saliendo; // the corrected value confirmed by leaving the field, not by Enter
    } casos[] = {
        {"F2, tax id", Qt::Key_F2, "NUMERO_DOCUMENTO", "20-11111111-3", "20-11111111-2", "El Cuit Informado no es válido!", false},
        {"F7, tax id", Qt::Key_F7, "NUMERO_DOCUMENTO", "20-11111111-3", "20111111112", "El Cuit Informado no es válido!", true},
        // F7 takes eight digits as a national identity number, whatever the
        // document type field says (a tax id type here).
        {"F7, national id", Qt::Key_F7, "NUMERO_DOCUMENTO", "12.345.67", "12.345.678", "El Cuit Informado no es válido!", false},
        {"F2, name", Qt::Key_F2, "CONTACTO", "  ", "JUAN", "Debe ingresar el nombre", true},
        {"Enter, province", Qt::Key_Return, "PROVINCIA", "99", "4", "La Provincia ingresada no existe", false},
    };
    // A fresh screen per case, with a valid name and tax id, so only the case's own field refuses.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FrmCliEventual& p = Abrir(true);
        C("CONTACTO")->setText("JUAN");
        C("NUMERO_DOCUMENTO")->setText("20-11111111-2");
        Tipear(c.campo, QString::fromUtf8(c.malo));
        // No widget is given, so the key goes to the field Tipear just focused.
        Tecla(c.tecla);
        ASSERT_EQ(p.LblProceso->text(), QString::fromUtf8(c.mensaje));
        EXPECT_FALSE(p.Aceptar);

        // Another field validating, or the same value again, keep it.
        Tipear("IVA", "1");
        Tecla(Qt::Key_Return);
        Tipear(c.campo, QString::fromUtf8(c.malo));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(p.LblProceso->text(), QString::fromUtf8(c.mensaje));

        // In "F7, tax id" the corrected id has no dashes and is still accepted.
        Tipear(c.campo, QString::fromUtf8(c.bueno));
        if (c.saliendo) {
            C("FAX")->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        } else {
            Tecla(Qt::Key_Return);
        }
        EXPECT_EQ(p.LblProceso->text(), "...");
        EXPECT_NE(QApplication::focusWidget(), C(c.campo)) << "the accepted value moves on";
    }
}

// The tax id refused by F7, then corrected as an operator does it at the keyboard:
// the refusal goes as soon as the field holds a number F7 takes, whichever way
// the text got there and whatever key leaves the field.
TEST_F(Pantalla, ATaxIdRetypedAfterF7TakesItsRefusalOffTheLine)
{
    const QString refusal = QStringLiteral("El Cuit Informado no es válido!");
    const struct {
        const char* caso;
        std::function<void(QLineEdit*)> corregir;
    } casos[] = {
        {"Ctrl+A, typed over, Tab",
         [](QLineEdit* c) {
             // Ctrl+A selects all, so the typed text replaces the old one before Tab leaves.
             QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(c, "20-12345678-6");
             QTest::keyClick(c, Qt::Key_Tab);
         }},
        {"the wrong character mended in place",
         [](QLineEdit* c) {
             // Position 8 is just after the 'A' in "20-1234A678-6"; Backspace removes it and '5'
             // gives 20-12345678-6.
             c->setCursorPosition(8);
             QTest::keyClick(c, Qt::Key_Backspace);
             QTest::keyClicks(c, "5");
         }},
        {"pasted over", [](QLineEdit* c) { c->selectAll(); c->insert("20-12345678-6"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FrmCliEventual& p = Abrir(true);
        QLineEdit* numero = C("NUMERO_DOCUMENTO");
        numero->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The letter makes F7 refuse the number.
        QTest::keyClicks(numero, "20-1234A678-6");
        Tecla(Qt::Key_F7);
        ASSERT_EQ(p.LblProceso->text(), refusal);
        c.corregir(numero);
        // Cases two and three press no leaving key, so only the text change can clear the line.
        QApplication::processEvents();
        EXPECT_EQ(numero->text(), "20-12345678-6");
        EXPECT_EQ(p.LblProceso->text(), "...");
    }
}

// The process line shows its texts whole and lies clear of every button: the
// registry not configured (F7 on a valid number, as the demo has it) and the
// longest failure the registry can give (cut at 300 characters). Also run at the
// plant's two screen sizes (tests/customers/CMakeLists.txt).
TEST_F(Pantalla, TheProcessLineShowsItsTextsWholeBesideTheButtons)
{
    FrmCliEventual& p = Abrir(true);
    // Checks that the text fits the label's contents rect as laid out with its alignment and wrap,
    // that the label lies inside the window and clear of every visible button, and that the whole
    // frame fits the screen's available area.
    const auto revisar = [&](const QString& texto) {
        SCOPED_TRACE(texto.toStdString());
        QLabel* l = p.LblProceso;
        EXPECT_EQ(l->text(), texto);
        const QRect caja = l->contentsRect();
        // TextWordWrap is added only when the label wraps, so the measure matches how the label
        // draws.
        const int banderas = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
        EXPECT_TRUE(caja.contains(l->fontMetrics().boundingRect(caja, banderas, texto)))
            << "needs " << l->fontMetrics().boundingRect(caja, banderas, texto).width() << "x"
            << l->fontMetrics().boundingRect(caja, banderas, texto).height() << ", has " << caja.width() << "x" << caja.height();
        EXPECT_TRUE(p.rect().contains(l->geometry()));
        // Hidden buttons are skipped: they take no room.
        for (QPushButton* b : p.findChildren<QPushButton*>()) {
            if (b->isVisible()) {
                EXPECT_FALSE(b->geometry().intersects(l->geometry())) << b->text().toStdString();
            }
        }
        const QRect enPantalla = p.screen()->availableGeometry();
        EXPECT_TRUE(enPantalla.contains(p.frameGeometry()));
    };
    const QString sinPadron =
        QStringLiteral("El servicio de padron de AFIP no esta configurado (ServidorWSAA, ServidorPadronAFIP)");
    // The same text is expected in an information box and on the line.
    dialogos.expectMessage(ui::vbOKOnly | ui::vbInformation, sinPadron);
    Tipear("NUMERO_DOCUMENTO", "20-12345678-6");
    Tecla(Qt::Key_F7);
    revisar(sinPadron);
    p.grab().save(testpaths::screenshotFile(QStringLiteral("pantallas/clientes-sin-padron.png")));

    // The phrase is repeated until at least 300 characters, cut to 300, and trimmed, so the text
    // is at most 300. It is set on the label directly.
    QString larga = QStringLiteral("Padron AFIP: ");
    while (larga.size() < 300)
        larga += QStringLiteral("el servidor respondio con un error de autenticacion ");
    larga = larga.left(300).trimmed();
    p.LblProceso->setText(larga);
    revisar(larga);
}

TEST_F(Pantalla, EscCancelsEvenAfterAMessage)
{
    FrmCliEventual& p = Abrir(true);
    // The Enter refusal leaves its message; Esc must still close the screen without accepting.
    Tipear("PROVINCIA", "99");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(p.LblProceso->text(), "La Provincia ingresada no existe");
    Tecla(Qt::Key_Escape, C("PROVINCIA"));
    EXPECT_FALSE(p.Aceptar);
    EXPECT_FALSE(p.isVisible());
}

TEST_F(Pantalla, FieldValidation)
{
    FrmCliEventual& p = Abrir(true);
    const struct {
        const char* caso;
        const char* campo;
        const char* valor;
        int detalle;
        const char* textoDetalle;
        const char* proceso;
        const char* otroCampo;
        const char* otroValor;
    } casos[] = {
        {"province", "PROVINCIA", " 4", 1, "Córdoba", "...", nullptr, nullptr},
        {"empty province keeps its label", "PROVINCIA", "", 1, "Córdoba", "...", nullptr, nullptr},
        {"unknown province", "PROVINCIA", "99", 1, "...", "La Provincia ingresada no existe", nullptr, nullptr},
        {"final consumer sets DNI", "IVA", "3", 3, "CONSUMIDOR FINAL", "...", "DOCUMENTOTIPO", "3"},
        {"other VAT sets CUIT", "IVA", "4", 3, "EXENTO", "...", "DOCUMENTOTIPO", "80"},
        {"empty VAT", "IVA", "", 3, "...", "...", nullptr, nullptr},
        {"unknown VAT", "IVA", "9", 3, "...", "La condicion de Iva ingresada no existe", nullptr, nullptr},
        {"document type", "DOCUMENTOTIPO", "96", 0, "DNI", "...", nullptr, nullptr},
        {"unknown document type", "DOCUMENTOTIPO", "77", 0, "...", "El tipo de documento ingresado no existe", nullptr, nullptr},
        {"unknown postal code", "CPOSTAL", "1234", -1, nullptr, "...", "LOCALIDAD", ""},
        {"postal code fills the empty fields", "CPOSTAL", "5000", -1, nullptr, "...", "LOCALIDAD", "CORDOBA"},
    };
    // Each case starts from a neutral line and an empty locality and province. lblDetalle index 0
    // is the document type, 1 the province and 3 the VAT; -1 checks no label.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        p.LblProceso->setText("...");
        C("LOCALIDAD")->clear();
        C("PROVINCIA")->clear();
        C(c.campo)->setText(QString::fromUtf8(c.valor));
        // Validation is called directly, with no key or focus change.
        p.CampoValida(C(c.campo));
        if (c.detalle >= 0) {
            EXPECT_EQ(p.lblDetalle[std::size_t(c.detalle)]->text(), QString::fromUtf8(c.textoDetalle));
        }
        EXPECT_EQ(p.LblProceso->text(), QString::fromUtf8(c.proceso));
        if (c.otroCampo) {
            EXPECT_EQ(C(c.otroCampo)->text(), QString::fromUtf8(c.otroValor));
        }
    }
    // The last case, postal code 5000, set the province right-aligned in 4.
    EXPECT_EQ(C("PROVINCIA")->text(), "   4") << "the postal code's province";
    // A locality already typed stays.
    C("LOCALIDAD")->setText("CAPITAL");
    C("CPOSTAL")->setText("7300");
    p.CampoValida(C("CPOSTAL"));
    // A locality already typed is not replaced by the postal code's.
    EXPECT_EQ(C("LOCALIDAD")->text(), "CAPITAL");
}

TEST_F(Pantalla, EnterValidatesOnceAndAFailureKeepsTheFocus)
{
    FrmCliEventual& p = Abrir(true);
    Tipear("PROVINCIA", "99");
    Tecla(Qt::Key_Return);
    // A refused Enter keeps the focus on the field.
    EXPECT_EQ(QApplication::focusWidget(), C("PROVINCIA"));
    p.LblProceso->setText("...");
    // Leaving after that Enter must not validate again, so the reset line stays "...".
    C("IVA")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(p.LblProceso->text(), "...") << "leaving after Enter does not validate again";

    Tipear("PROVINCIA", "4");
    C("IVA")->setFocus(Qt::MouseFocusReason); // leaving without Enter validates
    QApplication::processEvents();
    EXPECT_EQ(p.lblDetalle[1]->text(), "Córdoba");
    Tipear("IVA", "1");
    Tecla(Qt::Key_Return);
    // An accepted Enter moves on to the next field.
    EXPECT_EQ(QApplication::focusWidget(), C("DOCUMENTOTIPO"));
}

TEST_F(Pantalla, F5OnThePostalCodeFillsProvinceAndLocality)
{
    FrmCliEventual& p = Abrir(true);
    C("CPOSTAL")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // A cleared answer means the lookup was cancelled; the fields stay empty.
    respuesta = [](ConsultaLista& l) { l.ValorDevuelto.clear(); };
    Tecla(Qt::Key_F5);
    // F5 opened a single list, over the postal code table.
    ASSERT_EQ(listas.size(), 1);
    EXPECT_TRUE(listas[0].contains("ta_codigospostales", Qt::CaseInsensitive));
    EXPECT_EQ(C("CPOSTAL")->text(), "");
    EXPECT_EQ(C("PROVINCIA")->text(), "");

    C("LOCALIDAD")->setText("VIEJA");
    respuesta = [](ConsultaLista& l) {
        // The blanks around the code are trimmed into the field, the province comes from the code,
        // and the chosen locality replaces "VIEJA".
        l.ValorDevuelto = " 5000 ";
        l.Valores = QStringList{"CORDOBA"};
    };
    Tecla(Qt::Key_F5);
    EXPECT_EQ(C("CPOSTAL")->text(), "5000");
    EXPECT_EQ(C("PROVINCIA")->text(), "4");
    EXPECT_EQ(p.lblDetalle[1]->text(), "Córdoba");
    EXPECT_EQ(C("LOCALIDAD")->text(), "CORDOBA") << "the chosen locality overwrites";
}

TEST_F(Pantalla, TheAsYouTypeListOpensOnCodeFieldsOnlyAndSearchesOncePerBurst)
{
    FrmCliEventual& p = Abrir(true);
    BusquedaCodigo* lista = p.BusquedaCodigo1;

    Tipear("CPOSTAL", "50");
    // Typing in the postal code and arrow keys in a code field leave the list closed.
    EXPECT_FALSE(lista->isVisible()) << "postal codes never open the list";
    Tecla(Qt::Key_Right, C("PROVINCIA"));
    EXPECT_FALSE(lista->isVisible()) << "arrows never open it";

    // A letter in the province opens the list and moves the focus into it; the following keys go
    // there.
    QTest::keyClick(C("PROVINCIA"), Qt::Key_C);
    ASSERT_TRUE(lista->isVisible());
    EXPECT_TRUE(lista->isAncestorOf(QApplication::focusWidget()));
    const int antes = lista->BusquedasHechas();
    QTest::keyClicks(QApplication::focusWidget(), "ord");
    // Key_C without Shift types "c", so the searched text is "cord".
    EXPECT_EQ(C("PROVINCIA")->text(), "cord") << "the field shows the text searched";
    // The search waits for a pause in the typing; on a loaded machine it may come late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lista->BusquedasHechas() > antes; }, 20000));
    // A further 300 ms wait shows that no second search follows.
    QTest::qWait(300);
    EXPECT_EQ(lista->BusquedasHechas(), antes + 1) << "one search for the burst";
    EXPECT_EQ(lista->CodigoActual(), "4");

    // Enter takes the row: the list closes, the field gets the code, its label is filled and the
    // focus moves to IVA.
    Tecla(Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(C("PROVINCIA")->text(), "4");
    EXPECT_EQ(p.lblDetalle[1]->text(), "Córdoba");
    EXPECT_EQ(QApplication::focusWidget(), C("IVA")) << "a chosen row validates and moves on";

    // A quote or a LIKE sign is searched as typed: it matches no province.
    for (const char* texto : {"%", "_", "'"}) {
        lista->Tabla = "TA_ESTADOS";
        lista->Buscar = texto;
        lista->Busqueda();
        lista->BuscarAhora();
        EXPECT_EQ(lista->CodigoActual(), "") << texto;
    }
    lista->hide();
}

// The list follows the field's text, not its keys: Ctrl+A changes nothing and
// opens nothing, so "select all, BackSpace, type" searches only what is typed
// (before, Ctrl+A opened the list on the old text and the search became "2San").
TEST_F(Pantalla, TheAsYouTypeListOpensOnATextChangeOnly)
{
    FrmCliEventual& p = Abrir(true);
    BusquedaCodigo* lista = p.BusquedaCodigo1;
    // setText changes the field without opening the list.
    Tipear("PROVINCIA", "2");
    QTest::keyClick(C("PROVINCIA"), Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(lista->isVisible()) << "select all changes no text";
    EXPECT_EQ(C("PROVINCIA")->selectedText(), "2");
    // Backspace deletes the selected "2", and only "San" is searched.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), "San");
    ASSERT_TRUE(lista->isVisible());
    // Searches at once instead of waiting for the typing pause.
    lista->BuscarAhora();
    EXPECT_EQ(C("PROVINCIA")->text(), "San");
    EXPECT_EQ(lista->CodigoActual(), "17") << "San Juan, the first province whose name has it";
    // Esc closes the list.
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(lista->isVisible());
}

TEST_F(Pantalla, F5WithTheListOpenTakesItsRowThenLooksUp)
{
    FrmCliEventual& p = Abrir(true);
    C("IVA")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    C("IVA")->clear();
    // "e" then "x" in the list searches "ex", which finds VAT code 4.
    QTest::keyClick(C("IVA"), Qt::Key_E); // EXENTO
    ASSERT_TRUE(p.BusquedaCodigo1->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    p.BusquedaCodigo1->BuscarAhora();
    ASSERT_EQ(p.BusquedaCodigo1->CodigoActual(), "4");
    // F5 closes the list with its row's code, then opens the lookup, which is cancelled here.
    respuesta = [](ConsultaLista& l) { l.ValorDevuelto.clear(); };
    Tecla(Qt::Key_F5);
    EXPECT_FALSE(p.BusquedaCodigo1->isVisible());
    EXPECT_EQ(listas.size(), 1);
    EXPECT_EQ(C("IVA")->text(), "4") << "the row's code stays when the lookup is cancelled";
}

TEST_F(Pantalla, ARefusedCreationKeepsTheScreenOpenAndStoresNoSetting)
{
    // The last 3-digit customer code, so the next one would be 1102020011000, too long for the
    // structure.
    Ejecutar("INSERT INTO MA_CUENTAS (Codigo, Descripcion, TIPOVISTA) VALUES ('110202001999', 'ULTIMA', 'CL')");
    FrmCliEventual& p = Abrir(true);
    C("CONTACTO")->setText("JUAN");
    C("NUMERO_DOCUMENTO")->setText("20-11111111-2");
    // The refusal box names that code; the screen stays open.
    dialogos.expectMessage(1, "1102020011000");
    Tecla(Qt::Key_F2, C("FAX"));
    EXPECT_FALSE(p.Aceptar);
    EXPECT_TRUE(p.isVisible());

    dialogos.expectMessage(1, "1102020011000");
    // F3 is refused the same way, and CUENTACONSUMIDORFINAL stays blank.
    Tecla(Qt::Key_F3, C("FAX"));
    EXPECT_FALSE(p.Aceptar);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(ModGlobal::Cfg("CUENTACONSUMIDORFINAL").trimmed(), "");
}

} // namespace
