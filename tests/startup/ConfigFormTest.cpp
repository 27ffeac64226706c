// Keeping a screen's state per user and getting it back.
#include "EntornoInicio.h"
#include "startup/widgets/ConfigForm.h"
#include "startup/widgets/EstadoCvDbGrid.h"
#include "data/GlobalesSesion.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A grid as the form state sees it.
class GrillaFalsa final : public QWidget, public EstadoCvDbGrid {
public:
    // A grid whose page size, selected fields and column widths are plain members that the tests
    // set and read; its child named BuscarInterno is one the saving leaves out, as the count in
    // the first test shows.
    explicit GrillaFalsa(QWidget* padre) : QWidget(padre), anchos{100, 200, 300} { (new QLineEdit(this))->setObjectName("BuscarInterno"); }
    long PageSize() const override { return filas; }
    void setPageSize(long f) override { filas = f; }
    QString CamposSel() const override { return campos; }
    void setCamposSel(const QString& c) override { campos = c; }
    int MsFlexGridCols() const override { return int(anchos.size()); }
    long MsFlexGridColWidth(int c) const override { return anchos[c]; }
    void setMsFlexGridColWidth(int c, long a) override { anchos[c] = a; }
    // These defaults differ from what the first test saves, so a restore shows in them.
    long filas = 50;
    QString campos = "|A|B|";
    std::vector<long> anchos;
};

// A screen named FrmPrueba, the FORMULARIO its rows are kept under; both text fields share the
// name Txtfields and differ by their Index property, and each bound control carries a DataField.
class Pantalla : public QWidget {
public:
    Pantalla()
    {
        setObjectName("FrmPrueba");
        auto* l = new QVBoxLayout(this);
        auto agregar = [&](QWidget* w, const char* nombre) {
            w->setObjectName(nombre);
            l->addWidget(w);
            return w;
        };
        codigo = static_cast<QLineEdit*>(agregar(new QLineEdit, "Txtfields"));
        codigo->setProperty("Index", 0);
        codigo->setProperty("DataField", "Codigo");
        descripcion = static_cast<QLineEdit*>(agregar(new QLineEdit, "Txtfields"));
        descripcion->setProperty("Index", 1);
        descripcion->setProperty("DataField", "Descripcion");
        for (int i = 0; i < 2; ++i) {
            opciones[i] = static_cast<QCheckBox*>(agregar(new QCheckBox, "ChkOpcion"));
            opciones[i]->setProperty("Index", i);
            // Tristate, so a partly checked state can be saved and come back.
            opciones[i]->setTristate(true);
        }
        radio = static_cast<QRadioButton*>(agregar(new QRadioButton, "OptTodos"));
        agregar(new QRadioButton, "OptAlguno");
        combo = static_cast<QComboBox*>(agregar(new QComboBox, "CboLista"));
        combo->addItems({"a", "b", "c"});
        combo->setProperty("DataField", "Lista");
        arbol = static_cast<QTreeWidget*>(agregar(new QTreeWidget, "LvwDatos"));
        arbol->setHeaderLabels({"Uno", "Dos"});
        // The grid needs its parent in the constructor, so it is named and laid out by hand.
        grilla = new GrillaFalsa(this);
        grilla->setObjectName("Grilla1");
        l->addWidget(grilla);
    }
    QLineEdit* codigo;
    QLineEdit* descripcion;
    QCheckBox* opciones[2];
    QRadioButton* radio;
    QComboBox* combo;
    QTreeWidget* arbol;
    GrillaFalsa* grilla;
};

// Rows are kept per user, so every test starts as "operador" on the demo database.
class ConfigForm : public EntornoInicio {
protected:
    void SetUp() override
    {
        EntornoInicio::SetUp();
        abrirBaseDemo();
        gUsuarioActual = "operador";
    }
};

TEST_F(ConfigForm, GuardaYRestauraLosControlesDeUnUsuario)
{
    Pantalla p;
    p.codigo->setText("123");
    // Blanks around the text are dropped on saving; the quote must survive the round trip through
    // the table.
    p.descripcion->setText("  texto con 'comilla'  ");
    p.opciones[0]->setCheckState(Qt::Checked);
    p.opciones[1]->setCheckState(Qt::PartiallyChecked);
    p.radio->setChecked(true);
    p.combo->setCurrentIndex(2);
    p.arbol->setColumnWidth(0, 77);
    p.grilla->filas = 20;
    p.grilla->campos = "|X|";
    // A zero width is among them and must come back as 0.
    p.grilla->anchos = {11, 0, 33};
    ModGlobal::GrabarConfigForm(&p);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE NOMBRE = 'Txtfields'"), 1); // the key field is not kept
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE NOMBRE = 'BuscarInterno'"), 0);

    // A second screen of the same name reads what the first one saved.
    Pantalla q;
    // Widths other than the saved ones, so the check below proves they were read.
    q.grilla->anchos = {1, 1, 1};
    ModGlobal::LeerConfigForm(&q);
    EXPECT_EQ(q.codigo->text(), "");
    EXPECT_EQ(q.descripcion->text(), "texto con 'comilla'");
    EXPECT_EQ(q.opciones[0]->checkState(), Qt::Checked);
    EXPECT_EQ(q.opciones[1]->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(q.radio->isChecked());
    EXPECT_EQ(q.combo->currentIndex(), 2);
    EXPECT_EQ(q.arbol->columnWidth(0), 77);
    EXPECT_EQ(q.grilla->filas, 20);
    EXPECT_EQ(q.grilla->campos, "|X|");
    EXPECT_EQ(q.grilla->anchos, (std::vector<long>{11, 0, 33})); // widths come back as they were

    // Another user sees nothing of it.
    gUsuarioActual = "admin";
    Pantalla r;
    ModGlobal::LeerConfigForm(&r);
    EXPECT_EQ(r.descripcion->text(), "");
}

TEST_F(ConfigForm, UnValorMasLargoQueSuColumnaSeRechazaConUnMensaje)
{
    // A plant server whose VALOR column is limited.
    valor("DROP TABLE TA_CONFIG_FORM");
    // The new table lets VALOR hold at most 20 characters, enforced by the CHECK, so a longer
    // value makes the insert fail.
    valor("CREATE TABLE TA_CONFIG_FORM (id INTEGER PRIMARY KEY AUTOINCREMENT, FORMULARIO VARCHAR(100), USUARIO VARCHAR(50), "
          "TIPOOBJETO VARCHAR(50), NOMBRE VARCHAR(50), PROPIEDAD VARCHAR(50), DATAFIELD VARCHAR(50), VALOR VARCHAR(20), "
          "CONSTRAINT len_VALOR CHECK (length(VALOR) <= 20))");
    Pantalla p;
    p.descripcion->setText("corto");
    ModGlobal::GrabarConfigForm(&p);
    // Rows of the short save, to compare with once the long one fails.
    const int guardadas = contar("SELECT COUNT(*) FROM TA_CONFIG_FORM");
    ASSERT_GT(guardadas, 0);

    TestDialogs dialogos;
    // The failure must show one OK box naming the screen.
    dialogos.expectMessage(ui::vbOK, "No se guardo el estado de la pantalla " + p.objectName());
    // 21 characters, one more than the column allows.
    p.descripcion->setText(QString(21, 'x'));
    ModGlobal::GrabarConfigForm(&p);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIG_FORM"), guardadas) << "what was saved before stays";
    Pantalla q;
    ModGlobal::LeerConfigForm(&q);
    // Reading gives back the text of the last save that succeeded.
    EXPECT_EQ(q.descripcion->text(), "corto");
}

TEST_F(ConfigForm, ConFiltroSoloUnControlYGuardarDosVecesNoDuplica)
{
    Pantalla p;
    p.descripcion->setText("uno");
    ModGlobal::GrabarConfigForm(&p);
    const int filas = contar("SELECT COUNT(*) FROM TA_CONFIG_FORM");
    // A second save of the same screen replaces its rows rather than adding more.
    ModGlobal::GrabarConfigForm(&p);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIG_FORM"), filas);

    p.opciones[0]->setCheckState(Qt::Checked);
    p.descripcion->setText("dos");
    // The empty prefix keeps the per-user rows; the last argument limits the save to the ChkOpcion
    // controls.
    ModGlobal::GrabarConfigForm(&p, "", "ChkOpcion");
    Pantalla q;
    ModGlobal::LeerConfigForm(&q);
    EXPECT_EQ(q.opciones[0]->checkState(), Qt::Checked);
    EXPECT_EQ(q.descripcion->text(), "uno"); // the other controls' rows stayed
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIG_FORM"), filas);
}

TEST_F(ConfigForm, PrefijoConArrobaEsComunATodos)
{
    Pantalla p;
    p.descripcion->setText("comun");
    // A prefix starting with '@' stores the rows under the screen name plus the prefix, with an
    // empty USUARIO, so any user reads them back.
    ModGlobal::GrabarConfigForm(&p, "@Todos");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = 'FrmPrueba@Todos' AND USUARIO = ''"),
              contar("SELECT COUNT(*) FROM TA_CONFIG_FORM"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE PROPIEDAD = 'Top'"), 0); // no screen rows with a prefix
    // Switching user before reading shows the rows are shared.
    gUsuarioActual = "admin";
    Pantalla q;
    ModGlobal::LeerConfigForm(&q, "@Todos");
    EXPECT_EQ(q.descripcion->text(), "comun");
}

TEST_F(ConfigForm, PosicionYTamanoDeLaPantalla)
{
    Pantalla p;
    p.setGeometry(40, 50, 300, 200);
    ModGlobal::GrabarConfigForm(&p);
    Pantalla libre;
    ModGlobal::LeerConfigForm(&libre);
    EXPECT_EQ(libre.size(), QSize(300, 200));
    Pantalla fija;
    fija.setFixedSize(250, 150);
    // The fixed screen still takes the saved place; only its size is left alone.
    ModGlobal::LeerConfigForm(&fija);
    EXPECT_EQ(fija.size(), QSize(250, 150)); // a fixed-size screen keeps its size
    EXPECT_EQ(fija.pos(), libre.pos());
}

// The screen's place is written and read back as its client area's, shown or
// not, whatever its frame: opened and saved again and again it stays.
TEST_F(ConfigForm, ElLugarSeGuardaYSeLeeComoElDelAreaCliente)
{
    Pantalla p;
    p.setGeometry(40, 50, 420, 380);
    // Shown before saving, so the window has a frame whose size must not enter the stored place.
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    ModGlobal::GrabarConfigForm(&p);
    // Top and Left equal the values given to setGeometry, that is, the client area's corner.
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIG_FORM WHERE PROPIEDAD = 'Top'"), "50");
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIG_FORM WHERE PROPIEDAD = 'Left'"), "40");
    for (int vez = 1; vez <= 3; ++vez) {
        Pantalla q;
        q.show();
        // Read after show, so the frame exists while the place is applied.
        ModGlobal::LeerConfigForm(&q);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&q));
        EXPECT_EQ(q.geometry(), QRect(40, 50, 420, 380)) << "session " << vez;
        // Saving again each time: any offset from the frame would grow session after session and
        // fail the check.
        ModGlobal::GrabarConfigForm(&q);
    }
}

// Every reading puts the window back to the place and size kept (the screen reads
// its settings each time it shows again: restored from the task bar, shown after
// being hidden), also where the operator moved it meanwhile and with a filter.
TEST_F(ConfigForm, CadaLecturaVuelveAlLugarGuardado)
{
    Pantalla p;
    p.setGeometry(40, 50, 420, 380);
    // Saved without being shown.
    ModGlobal::GrabarConfigForm(&p);
    Pantalla q;
    q.show();
    ModGlobal::LeerConfigForm(&q);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&q));
    ASSERT_EQ(q.geometry(), QRect(40, 50, 420, 380));
    for (int vez = 1; vez <= 2; ++vez) {
        q.setGeometry(70, 90, 360, 300); // the operator moves it and makes it smaller
        // A filter naming only the text fields still puts the place and size back.
        ModGlobal::LeerConfigForm(&q, QString(), QStringLiteral("Txtfields"));
        EXPECT_EQ(q.geometry(), QRect(40, 50, 420, 380)) << "reading " << vez;
    }
}

TEST_F(ConfigForm, SinNadaGuardadoNoCambiaNada)
{
    Pantalla p;
    p.combo->setCurrentIndex(1);
    p.descripcion->setText("x");
    // Nothing is stored for FrmPrueba and this user, so reading leaves every control as it was
    // set.
    ModGlobal::LeerConfigForm(&p);
    EXPECT_EQ(p.combo->currentIndex(), 1);
    EXPECT_EQ(p.descripcion->text(), "x");
}

} // namespace
