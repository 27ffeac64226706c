/*
 * Tests the field helper on forms shaped like a station screen: line edits sharing one object
 * name, each carrying an array index and a data-field name as dynamic properties. It covers lookup
 * by field name, filling fields from a row, clearing entry fields, and key handling that confirms,
 * moves focus and filters characters. The focus checks need a shown, active window, so that test
 * waits for activation and focus before sending keys.
 */
#include "platform/runtime/Regional.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// A small form with the entry-field array of a station screen: data fields in
// the screen's own spelling, and indexes with a gap as a control array may have.
struct Formulario {
    QWidget ventana;
    std::vector<QLineEdit*> txtfields;
    // Each pair is (index, data field); indexes may skip values, and every widget is parented to
    // ventana, which owns and deletes them.
    Formulario(std::initializer_list<std::pair<int, const char*>> campos)
    {
        auto* layout = new QVBoxLayout(&ventana);
        for (const auto& [indice, campo] : campos) {
            auto* e = new QLineEdit(&ventana);
            e->setObjectName(QStringLiteral("txtfields"));
            e->setProperty(arreglo::kIndice, indice);
            e->setProperty(arreglo::kCampoDatos, QString::fromLatin1(campo));
            layout->addWidget(e);
            txtfields.push_back(e);
        }
    }
};
}

TEST(AyudanteCampos, CampoPorNombreIgnoresLetterCase)
{
    Formulario f({{0, "Pieza"}, {1, "IdPreparacion"}, {2, "kilos"}, {3, "Categoria"}, {7, "IdTropa"}});
    struct Caso { QString nombre; int indice; };
    // Names compare ignoring case and the result is the Index property, not the position: IdTropa
    // sits fifth but gives 7; an unknown or empty name gives -1.
    const Caso casos[] = {
        {"pieza", 0}, {"IDPREPARACION", 1}, {"idpreparacion", 1}, {"KILOS", 2},
        {"categoria", 3}, {"IDTROPA", 7}, {"idtropa", 7}, {"fecha", -1}, {"", -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(gAyudanteCampos().CampoPorNombre(c.nombre, f.txtfields), c.indice) << c.nombre.toStdString();

    // The overload with an out-parameter writes the index it finds, replacing 99.
    int indice = 99;
    gAyudanteCampos().CampoPorNombre(QStringLiteral("KiLoS"), f.txtfields, Variant(), indice);
    EXPECT_EQ(indice, 2);

    // Members without "Index" count by their position.
    QList<QWidget*> etiquetas{new QLineEdit(&f.ventana), new QCheckBox(&f.ventana)};
    etiquetas[1]->setProperty(arreglo::kCampoDatos, QStringLiteral("Utl_P1"));
    EXPECT_EQ(gAyudanteCampos().CampoPorNombre(QStringLiteral("UTL_P1"), etiquetas), 1);
}

TEST(AyudanteCampos, CargarCamposFromARow)
{
    Formulario f({{0, "IdArticulo"}, {1, "Descripcion"}, {2, "Precio"}, {3, "Costo"}, {4, ""}});
    auto* iva = new QCheckBox(&f.ventana);
    iva->setProperty(arreglo::kCampoDatos, QStringLiteral("TasaIVA"));
    f.txtfields[3]->setText(QStringLiteral("sin columna"));
    f.txtfields[4]->setText(QStringLiteral("sin campo"));
    f.txtfields[2]->setText(QStringLiteral("viejo"));

    // Columns match fields ignoring case; null empties a field, true checks the checkbox, and
    // fields with no column or an empty data-field name keep their text.
    const AyudanteCampos::FilaCampos fila = {
        {"IDARTICULO", Variant("                     1001")}, {"descripcion", Variant("NALGA")},
        {"Precio", Variant::null()}, {"tasaiva", Variant(true)},
    };
    std::vector<QObject*> controles(f.txtfields.begin(), f.txtfields.end());
    controles.push_back(iva);
    gAyudanteCampos().CargarCampos(controles, fila);

    // The code's leading blanks are kept, not trimmed.
    EXPECT_EQ(f.txtfields[0]->text(), QStringLiteral("                     1001"));
    EXPECT_EQ(f.txtfields[1]->text(), QStringLiteral("NALGA"));
    EXPECT_EQ(f.txtfields[2]->text(), QString());              // Null shows empty
    EXPECT_EQ(f.txtfields[3]->text(), QStringLiteral("sin columna"));
    EXPECT_EQ(f.txtfields[4]->text(), QStringLiteral("sin campo"));
    EXPECT_TRUE(iva->isChecked());
}

TEST(AyudanteCampos, LimpiarCamposEmptiesTextFieldsOnly)
{
    Formulario f({{0, "A"}, {1, "B"}});
    auto* combo = new QComboBox(&f.ventana);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("escrito"));
    auto* lista = new QComboBox(&f.ventana);
    lista->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
    lista->setCurrentIndex(1);
    auto* numero = new QSpinBox(&f.ventana);
    numero->setValue(5);
    for (QLineEdit* e : f.txtfields)
        e->setText(QStringLiteral("x"));

    // Line edits and the editable combo's text are emptied; the plain combo keeps its selection
    // and the spin box keeps its value.
    gAyudanteCampos().LimpiarCampos(&f.ventana);
    for (QLineEdit* e : f.txtfields)
        EXPECT_EQ(e->text(), QString());
    EXPECT_EQ(combo->currentText(), QString());
    EXPECT_EQ(lista->currentText(), QStringLiteral("dos"));
    EXPECT_EQ(numero->text(), QStringLiteral("5")); // its inner editor is not an entry field
}

TEST(AyudanteCampos, KeysConfirmMoveAndFilter)
{
    struct Caso { int qtKey; bool confirma; };
    const Caso casos[] = {
        {Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, true}, {Qt::Key_Up, true},
        {Qt::Key_Down, true}, {Qt::Key_Tab, false}, {Qt::Key_A, false}, {Qt::Key_F5, false},
        {Qt::Key_Ampersand, false}, {Qt::Key_ParenLeft, false}, // 38 and 40 in Qt's numbering
    };
    for (const Caso& c : casos)
        EXPECT_EQ(gAyudanteCampos().EsTeclaConfirmar(teclas::desdeQt(c.qtKey)), c.confirma) << c.qtKey;
    EXPECT_EQ(teclas::desdeQt(Qt::Key_F5), teclas::vbKeyF5);

    Formulario f({{0, "A"}, {1, "B"}, {2, "C"}});
    // Disabling the middle field checks that moving on passes over it.
    f.txtfields[1]->setEnabled(false);
    f.ventana.show();
    f.ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.ventana));
    f.txtfields[0]->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.txtfields[0]->hasFocus(); }));

    // Return moves forward; Up moves back from field 2 to 0 past the disabled one and sets the key
    // to 0 so it is consumed; a plain letter neither moves focus nor changes the key.
    gAyudanteCampos().SiguienteCampo(Variant(teclas::vbKeyReturn));
    EXPECT_TRUE(f.txtfields[2]->hasFocus()); // the disabled field is passed over
    int tecla = teclas::vbKeyUp;
    gAyudanteCampos().SiguienteCampo(tecla);
    EXPECT_TRUE(f.txtfields[0]->hasFocus());
    EXPECT_EQ(tecla, 0);
    tecla = 'A';
    gAyudanteCampos().SiguienteCampo(tecla);
    EXPECT_TRUE(f.txtfields[0]->hasFocus());
    EXPECT_EQ(tecla, 'A');

    // Code 13, a carriage return, is swallowed by being set to 0, while a comma is let through
    // unchanged.
    int caracter = 13;
    gAyudanteCampos().FiltrarTecla(f.txtfields[0], caracter);
    EXPECT_EQ(caracter, 0);
    caracter = ',';
    gAyudanteCampos().FiltrarTecla(f.txtfields[0], caracter);
    EXPECT_EQ(caracter, ',');
    // The separator must start with the current regional decimal character.
    EXPECT_EQ(gAyudanteCampos().SeparadorDecimal().left(1), QString(Regional::current().decimal));
}
