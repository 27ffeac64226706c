// The tree dialog offscreen: the families tree, the automatic tree, the search,
// F5, ticks spreading down and what accepting returns.
#include "EntornoDialogos.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

class ArbolDialogo : public EntornoDialogos {
protected:
    // Sets the statement, the returned field and the check-box flag before Form_Load, because
    // loading reads them to build the tree. Each call replaces the dialog held in d.
    Lib_FrmCons3Tree& abrir(const QString& sql, const QString& campo = "IDFAMILIA", bool marcas = false)
    {
        d = std::make_unique<Lib_FrmCons3Tree>();
        d->Sql = sql;
        d->CampoDevuelto = campo;
        d->CheckBoxes = marcas;
        d->Form_Load();
        return *d;
    }
    // Scans every node for the key kept in column 0 under Qt::UserRole and returns null when none
    // matches. Callers that dereference the result assume the key exists.
    QTreeWidgetItem* nodo(const QString& clave) const
    {
        for (QTreeWidgetItem* n : d->Nodos())
            if (n->data(0, Qt::UserRole).toString() == clave)
                return n;
        return nullptr;
    }
    // Gives an empty string both for a root and for an unknown key, so an expectation of "" cannot
    // tell those two apart.
    QString padre(const QString& clave) const
    {
        QTreeWidgetItem* n = nodo(clave);
        return n && n->parent() ? n->parent()->data(0, Qt::UserRole).toString() : QString();
    }

    std::unique_ptr<Lib_FrmCons3Tree> d;
};

// Each family hangs under the node whose code is the longest prefix of its own, with keys formed
// as "A" plus the code. For example, "31" finds no "3" and so falls to the root "A".
TEST_F(ArbolDialogo, FamiliasBajoSuCodigoMasLargo)
{
    ejecutar("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('1', 'UNO'), ('11', 'ONCE'), ('111', 'CIENTO ONCE'), "
             "('2', 'DOS'), ('31', 'TREINTA Y UNO')");
    abrir("SELECT idFamilia,Descripcion FROM V_TA_FAMILIAS WHERE (idfamilia<>'')");
    // Form_Load rewrote the families statement to order by IdFamilia. Shorter parent codes then
    // load before their children.
    EXPECT_TRUE(d->Sql.contains("ORDER BY IdFamilia"));
    EXPECT_EQ(padre("A1"), "A");
    EXPECT_EQ(padre("A11"), "A1");
    EXPECT_EQ(padre("A111"), "A11");
    EXPECT_EQ(padre("A2"), "A");
    EXPECT_EQ(padre("A31"), "A");
    EXPECT_EQ(nodo("A11")->text(0), "11 - ONCE");
    // The first node is the "Consulta..." root, and loading leaves it expanded.
    EXPECT_EQ(d->Nodos().front()->text(0), "Consulta...");
    EXPECT_TRUE(d->Nodos().front()->isExpanded());

    // Typing finds by code or description; an empty text the root.
    d->CmbSearch[0]->setEditText("trei");
    // "trei" appears only in the description "TREINTA Y UNO", so the search matches descriptions
    // regardless of case.
    EXPECT_EQ(d->TreeV->currentItem(), nodo("A31"));
    d->CmbSearch[0]->setEditText("");
    EXPECT_EQ(d->TreeV->currentItem(), d->Nodos().front());

    // A single choice comes back as the database stores it.
    d->CmbSearch[0]->setEditText("11");
    // Without check boxes, accepting returns the current node's code without the "A" of its key.
    d->CmdAceptar_Click();
    EXPECT_EQ(d->ValorDevuelto, "11");
}

TEST_F(ArbolDialogo, AutomaticoF5YMarcasHaciaAbajo)
{
    ejecutar("CREATE TABLE T_CODIGOS (Codigo VARCHAR(10), Descripcion VARCHAR(50))");
    ejecutar("INSERT INTO T_CODIGOS VALUES ('ab', 'PRIMERO'), ('AB1', 'HIJO'), ('2x', 'SIN PADRE'), ('2', 'TARDIO'), "
             "('ab12', 'NIETO'), ('c', 'D''ANGELO')");
    abrir("SELECT Codigo, Descripcion FROM T_CODIGOS WHERE Codigo <> 'zz' ORDER BY rowid", "CODIGO", true);
    // Prefix matching ignores case: "AB1" goes under "ab" and "ab12" under "AB1", while each key
    // keeps its code's own case.
    EXPECT_EQ(padre("AAB1"), "Aab");
    EXPECT_EQ(padre("Aab12"), "AAB1");
    EXPECT_EQ(padre("A2x"), "A"); // its parent came later
    // Checking a node ticks every node below it, but leaves unrelated nodes such as "2" as they
    // were.
    nodo("Aab")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(nodo("Aab12")->checkState(0), Qt::Checked);
    EXPECT_EQ(nodo("A2")->checkState(0), Qt::Unchecked);
    d->CmdAceptar_Click();
    // With check boxes, Valores holds the checked codes in tree order, as the database stores
    // them.
    EXPECT_EQ(d->Valores.value(), (QStringList{"ab", "AB1", "ab12"}));

    d->CmbSearch[0]->setEditText("d'ang");
    // F5 adds a description condition before the ORDER BY, doubling the typed quote, and rebuilds
    // the tree from the narrowed statement.
    QTest::keyClick(d->CmbSearch[0]->lineEdit(), Qt::Key_F5);
    EXPECT_TRUE(d->Sql.contains("and Descripcion like '%d''ang%' ORDER BY rowid"));
    // Two nodes remain: the root and the single matching row.
    ASSERT_EQ(d->Nodos().size(), 2u);
    EXPECT_EQ(d->Nodos()[1]->text(0), "c - D'ANGELO");

    // Cancelling leaves an empty value and no collection at all.
    d->CmdCancelar_Click();
    EXPECT_EQ(d->ValorDevuelto, "");
    EXPECT_FALSE(d->Valores);
}

TEST_F(ArbolDialogo, CodigoRepetidoPreguntaEIgnorarLoSalta)
{
    ejecutar("CREATE TABLE T_CODIGOS (Codigo VARCHAR(10), Descripcion VARCHAR(50))");
    ejecutar("INSERT INTO T_CODIGOS VALUES ('1', 'UNO'), ('1', 'OTRO UNO'), ('10', 'DIEZ')");
    TestDialogs dialogos;
    // The test answers Ignore to the duplicate-key message, and the second "1" is then skipped.
    // That leaves the root, "1" and "10".
    dialogos.expectMessage(ui::vbIgnore, "La clave no es única");
    abrir("SELECT Codigo, Descripcion FROM T_CODIGOS", "otro");
    ASSERT_EQ(d->Nodos().size(), 3u);
    EXPECT_EQ(padre("A10"), "A1");
    d->CmdAceptar_Click();
    EXPECT_EQ(d->ValorDevuelto, ""); // a field the tree does not know returns nothing
}

// The tree opens with its first row current and the focus in the search box:
// Enter takes that row, typing finds another, and after F5 Enter takes the first
// row of the rebuilt tree (F5 on the families rebuilds them all).
TEST_F(ArbolDialogo, AbreSobreLaPrimeraFilaYEnterLaToma)
{
    // Each case gives the text typed into the focused box, whether F5 follows, and the code the
    // lookup must return.
    struct Caso {
        const char* escrito;
        bool f5;
        const char* elegido;
    };
    const Caso casos[] = {{"", false, "BR"}, {"vaq", false, "VQ"}, {"vaq", true, "BR"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.escrito) + (caso.f5 ? " F5" : ""));
        // The callback drives the dialog opened by the ConsultaSearch call below. The keys go to
        // whatever has focus, which the first expectation requires to be the search box.
        alMostrar<Lib_FrmCons3Tree>([&](Lib_FrmCons3Tree& d) {
            EXPECT_EQ(d.focusWidget(), d.CmbSearch[0]);
            const QTreeWidgetItem* actual = d.TreeV->currentItem();
            EXPECT_EQ(actual ? actual->text(0) : QString(), "BR - BORREGO");
            for (const char letra : std::string(caso.escrito))
                QTest::keyClick(d.focusWidget(), letra);
            if (caso.f5)
                QTest::keyClick(d.focusWidget(), Qt::Key_F5);
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(d.isVisible()) << "Enter took nothing";
            // Cancels a dialog that Enter left open, so the lookup call can still return and the
            // next case can run.
            if (d.isVisible())
                d.CmdCancelar_Click();
        });
        Lib_ClsCons3& c = gConsulta();
        c.CampoDevuelto = "IDFAMILIA";
        // The last argument asks the service for the tree dialog instead of the list.
        c.ConsultaSearch("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS", nullptr, "", nullptr, nullptr, "", true);
        // The code is compared trimmed, so any padding in the stored value does not decide the
        // case.
        EXPECT_EQ(c.ValorDevuelto.trimmed(), QString(caso.elegido));
    }
}

} // namespace

#include "platform/suite/widgets/FormularioKit.h"
#include <QVBoxLayout>

namespace {

// A screen with no lookups of its own: F5 looks up the table its field's tag names.
class PantallaSimple : public QWidget, public FormularioKit {
public:
    // The kit is built over this same widget, so it works with the two edits added below.
    PantallaSimple() : FormularioKit(static_cast<QWidget&>(*this))
    {
        campo = new QLineEdit(this);
        // The Tag property names the table that F5 looks up for this field; otro has no tag.
        campo->setProperty("Tag", "V_TA_Unidad");
        otro = new QLineEdit(this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(campo);
        l->addWidget(otro);
    }
    QLineEdit* campo;
    QLineEdit* otro;
};

TEST_F(ArbolDialogo, F5DeOtraPantallaBuscaLaTablaDeSuCampo)
{
    PantallaSimple p;
    p.show();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    p.campo->setFocus();
    alMostrar<Lib_FrmCons3>([](Lib_FrmCons3& d) {
        // The statement is built from the tag's table as "select DESCRIPCION,ID" plus the part of
        // the table name after its prefix.
        EXPECT_TRUE(d.Sql.startsWith("select DESCRIPCION,IDUnidad from V_TA_Unidad"));
        d.CmbSearch[0]->setEditText("KILO");
        d.CmdAceptar_Click();
    });
    // ConsultarCampo acts on the focused field and writes the chosen code into it.
    p.ConsultarCampo();
    EXPECT_EQ(p.campo->text(), "KG");

    p.otro->setFocus(); // no tag: nothing is asked
    p.ConsultarCampo();
    EXPECT_EQ(p.otro->text(), "");
}

} // namespace
