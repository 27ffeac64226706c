// The date-period control offscreen with a fixed clock: the named periods, the
// creation state, Enter in the date boxes, presetting, the small helpers and its
// picture.
#include "TestDialogs.h"
#include "TestPaths.h"
#include "controls/ColorVB.h"
#include "controls/FhOcx.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/RuntimeError.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Returns a clock that gives the same date on every call. Each test fixes "today" this way, so the
// named periods do not depend on the real day.
FhOcx::Reloj dia(int anio, int mes, int d)
{
    return [=] { return QDate(anio, mes, d); };
}

// A window with the control and one field after it, shown and active, so the
// focus moves the way the operator sees it.
struct Ventana {
    // Puts the control and one line edit below it in a layout on a shown, active window. That way
    // Enter and focus changes move through real widgets, as they do for the operator. The layout,
    // the control and the line edit all have the window as parent, so they are destroyed with it.
    explicit Ventana(FhOcx::Reloj hoy)
    {
        auto* capa = new QVBoxLayout(&ventana);
        control = new FhOcx(&ventana, std::move(hoy));
        siguiente = new QLineEdit(&ventana);
        siguiente->setObjectName("siguiente");
        capa->addWidget(control);
        capa->addWidget(siguiente);
        ventana.show();
        ventana.activateWindow();
        // Focus checks mean nothing unless the window is active. The tests assert on activa before
        // they press any key.
        activa = QTest::qWaitForWindowActive(&ventana);
    }
    // Box 0 holds the from date and box 1 the to date, as the expectations on txtFechas show.
    // There is no bounds check, so only 0 and 1 are valid.
    QLineEdit* caja(int i) const { return control->txtFechas[size_t(i)]; }

    QWidget ventana;
    FhOcx* control = nullptr;
    QLineEdit* siguiente = nullptr;
    bool activa = false;
};

// Each test runs with the Spanish regional settings and restores the ones captured in m_previo
// afterwards.
class FhOcxTest : public ::testing::Test {
protected:
    void SetUp() override { Regional::set(Regional::spanish()); }
    void TearDown() override { Regional::set(m_previo); }
    TestDialogs dialogos;

private:
    // Filled in when the fixture is built, which is before SetUp changes the settings. It
    // therefore holds the settings that were in force before the test.
    Regional m_previo = Regional::current();
};

TEST_F(FhOcxTest, NamedPeriodsOnTwoDays)
{
    struct Caso { QDate hoy; QString nombre, desde, hasta; };
    const QDate miercoles(2025, 12, 10), domingo(2024, 3, 31);
    const Caso casos[] = {
        {miercoles, "Fecha", "10/12/2025", "10/12/2025"},
        {miercoles, "Semana Actual", "07/12/2025", "13/12/2025"},
        {miercoles, "Semana Proxima", "14/12/2025", "20/12/2025"},
        {miercoles, "Semana Pasada", "30/11/2025", "06/12/2025"},
        {miercoles, "Mes Actual", "01/12/2025", "31/12/2025"},
        {miercoles, "Año Actual", "01/01/2025", "31/12/2025"},
        {miercoles, "Mes Pasado", "01/11/2025", "30/11/2025"},
        {miercoles, "Año pasado", "01/01/2024", "31/12/2024"},
        {miercoles, "Todo", "01/01/1980", "31/12/2220"},
        {domingo, "Fecha", "31/03/2024", "31/03/2024"},
        {domingo, "Semana Actual", "31/03/2024", "06/04/2024"},
        {domingo, "Semana Proxima", "07/04/2024", "13/04/2024"},
        {domingo, "Semana Pasada", "24/03/2024", "30/03/2024"},
        {domingo, "Mes Actual", "01/03/2024", "31/03/2024"},
        {domingo, "Año Actual", "01/01/2024", "31/12/2024"},
        {domingo, "Mes Pasado", "01/02/2024", "29/02/2024"},
        {domingo, "Año pasado", "01/01/2023", "31/12/2023"},
        {domingo, "Todo", "01/01/1980", "31/12/2220"},
        {QDate(2025, 1, 15), "Mes Pasado", "01/12/2024", "31/12/2024"},
    };
    for (const Caso& c : casos) {
        const QDate hoy = c.hoy;
        // A new control for each case, so no selection carries over from the previous one.
        FhOcx control(nullptr, [hoy] { return hoy; });
        // Chosen in the list, as the operator does.
        const int indice = control.CmbComboFH->findText(c.nombre);
        ASSERT_GE(indice, 0) << c.nombre.toStdString();
        control.CmbComboFH->setCurrentIndex(indice);
        // setCurrentIndex does not emit activated, which Qt emits only for user interaction. The
        // signal is emitted by hand so the control runs its response to a choice made in the list.
        emit control.CmbComboFH->activated(indice);
        const std::string que = c.nombre.toStdString() + " " + hoy.toString().toStdString();
        EXPECT_EQ(control.Fh_Desde, c.desde) << que;
        EXPECT_EQ(control.Fh_Hasta, c.hasta) << que;
        EXPECT_EQ(control.txtFechas[0]->text(), c.desde) << que;
        EXPECT_EQ(control.txtFechas[1]->text(), c.hasta) << que;
        EXPECT_EQ(control.PeriodoSeleccionado, c.nombre) << que;
    }
}

// Under the English settings, Fecha and the weeks come out month first (12/10/2025), while months
// and years stay day first. Names match in any letter case. PeriodoSeleccionado keeps the list's
// own spelling, not the text passed in.
TEST_F(FhOcxTest, WeeksFollowTheRegionMonthsAndYearsAreDayFirst)
{
    Regional::set(Regional::english());
    FhOcx control(nullptr, dia(2025, 12, 10));
    struct Caso { QString nombre, desde, hasta; };
    const Caso casos[] = {
        {"fecha", "12/10/2025", "12/10/2025"}, // any letter case
        {"Semana Actual", "12/07/2025", "12/13/2025"},
        {"Mes Actual", "01/12/2025", "31/12/2025"},
        {"Año Pasado", "01/01/2024", "31/12/2024"},
    };
    for (const Caso& c : casos) {
        control.setComboText(c.nombre);
        EXPECT_EQ(control.Fh_Desde, c.desde) << c.nombre.toStdString();
        EXPECT_EQ(control.Fh_Hasta, c.hasta) << c.nombre.toStdString();
    }
    EXPECT_EQ(control.PeriodoSeleccionado, "Año pasado"); // the list's own text
}

TEST_F(FhOcxTest, CreationAndNamesNotInTheList)
{
    FhOcx control(nullptr, dia(2025, 12, 10));
    QStringList lista;
    for (int i = 0; i < control.CmbComboFH->count(); ++i)
        lista << control.CmbComboFH->itemText(i);
    EXPECT_EQ(lista, QStringList({"Fecha", "Semana Actual", "Semana Proxima", "Semana Pasada", "Mes Actual",
                                  "Año Actual", "Mes Pasado", "Año pasado", "Todo"}));
    EXPECT_FALSE(control.CmbComboFH->isEditable());
    EXPECT_EQ(control.CmbComboFH->currentText(), "Fecha");
    EXPECT_EQ(control.PeriodoSeleccionado, "Fecha");
    EXPECT_EQ(control.Fh_Desde, "");
    EXPECT_EQ(control.Fh_Hasta, "");
    ASSERT_EQ(control.txtFechas.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(control.txtFechas[size_t(i)]->text(), "");
        EXPECT_EQ(control.txtFechas[size_t(i)]->property("Index").toInt(), i);
    }
    EXPECT_EQ(control.txtFechas[0]->property("DataField").toString(), "FECHA_DESDE");
    EXPECT_EQ(control.txtFechas[1]->property("DataField").toString(), "FECHA_HASTA");
    EXPECT_EQ(control.Label2->text(), "Hasta");

    control.setComboText("Todo");
    control.setComboText("Quincena");
    control.CargarPeriodo("Quincena", "", "");
    EXPECT_EQ(control.CmbComboFH->currentText(), "Todo");
    EXPECT_EQ(control.PeriodoSeleccionado, "Todo");
    EXPECT_EQ(control.Fh_Desde, "01/01/1980");
    EXPECT_EQ(control.txtFechas[1]->text(), "31/12/2220");
}

// An empty or blank box gives the first message. An impossible date or a partial one gives the
// format message. A to date before the from date gives the order message. Box 1 is compared only
// when box 0 holds a date, and box 0 is never compared. On an error, one box appears with style 16
// and the focus stays put. On success, the focus moves on and both variables take the boxes'
// texts.
TEST_F(FhOcxTest, EnterChecksTheTypedDate)
{
    Ventana v(dia(2025, 12, 10));
    ASSERT_TRUE(v.activa);
    struct Caso { int caja; QString desde, hasta, mensaje; };
    const Caso casos[] = {
        {0, "", "10/12/2025", "Debe ingresar una fecha!!!"},
        {1, "10/12/2025", "   ", "Debe ingresar una fecha!!!"},
        {0, "31/02/2024", "", "Debe ingresar un formato de fecha válido!!!"},
        {1, "10/12/2025", "10-12", "Debe ingresar un formato de fecha válido!!!"},
        {1, "10/12/2025", "09/12/2025", "La fecha hasta no puede ser menor a la fecha desde"},
        {1, "10/12/2025", "10/12/2025", ""},  // equal dates pass
        {0, "10/12/2025", "01/01/2020", ""},  // box 0 is never compared
        {1, "sin fecha", "01/01/2020", ""},   // nothing to compare box 1 with
    };
    for (const Caso& c : casos) {
        const std::string que = std::to_string(c.caja) + " " + c.desde.toStdString() + " " + c.hasta.toStdString();
        // Set again after the focus moves: a box losing the focus copies the boxes into the
        // variables, as the preset test shows. The second reset makes the checks measure only what
        // Enter itself did.
        v.control->Fh_Desde = v.control->Fh_Hasta = "antes";
        v.caja(0)->setText(c.desde);
        v.caja(1)->setText(c.hasta);
        QLineEdit* caja = v.caja(c.caja);
        caja->setFocus(Qt::OtherFocusReason);
        v.control->Fh_Desde = v.control->Fh_Hasta = "antes";
        dialogos.clear();
        if (!c.mensaje.isEmpty())
            dialogos.expectMessage(ui::vbOK, c.mensaje);
        QTest::keyClick(caja, Qt::Key_Return);
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(dialogos.shown().empty()) << que;
            EXPECT_NE(QApplication::focusWidget(), caja) << que;
            EXPECT_EQ(v.control->Fh_Desde, c.desde) << que;
            EXPECT_EQ(v.control->Fh_Hasta, c.hasta) << que;
        } else {
            ASSERT_EQ(dialogos.shown().size(), 1u) << que;
            EXPECT_EQ(dialogos.shown()[0].text, c.mensaje) << que;
            EXPECT_EQ(dialogos.shown()[0].title, "Aviso al Operador");
            EXPECT_EQ(dialogos.shown()[0].style, 16);
            EXPECT_EQ(QApplication::focusWidget(), caja) << que;
            EXPECT_EQ(v.control->Fh_Desde, "antes") << que;
        }
        // Enter is consumed; the box's text is never changed by it.
        EXPECT_EQ(caja->text(), c.caja == 0 ? c.desde : c.hasta) << que; // Enter types nothing
    }
    // Enter from box 0 goes on to box 1, and from there out of the control.
    v.caja(0)->setText("01/12/2025");
    v.caja(1)->setText("10/12/2025");
    v.caja(0)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(v.caja(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.caja(1));
    QTest::keyClick(v.caja(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.siguiente);
}

// CargarPeriodo applies the period to both variables. A non-empty from or to text then overrides
// only the matching box. The variables catch up with the boxes only when a box loses the focus.
TEST_F(FhOcxTest, PresetBoxesReachTheVariablesWhenABoxLosesTheFocus)
{
    Ventana v(dia(2025, 12, 10));
    ASSERT_TRUE(v.activa);
    v.control->CargarPeriodo("Todo", "01/01/2020", "");
    EXPECT_EQ(v.caja(0)->text(), "01/01/2020");
    EXPECT_EQ(v.caja(1)->text(), "31/12/2220");
    EXPECT_EQ(v.control->Fh_Desde, "01/01/1980");
    EXPECT_EQ(v.control->Fh_Hasta, "31/12/2220");
    EXPECT_EQ(v.control->PeriodoSeleccionado, "Todo");

    v.control->CargarPeriodo("", "30/02/2021", "05/05/2021"); // an impossible date is ignored
    EXPECT_EQ(v.caja(0)->text(), "01/01/2020");
    EXPECT_EQ(v.caja(1)->text(), "05/05/2021");
    EXPECT_EQ(v.control->Fh_Desde, "01/01/1980");

    // Entering a box selects all its text, so the keys typed next at 632 replace the date instead
    // of adding to it.
    v.caja(1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(v.caja(1)->selectedText(), "05/05/2021"); // entering a box selects its text
    v.siguiente->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(v.control->Fh_Desde, "01/01/2020");
    EXPECT_EQ(v.control->Fh_Hasta, "05/05/2021");
    v.caja(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(v.caja(1), "06/06/2021"); // typed over the selection
    v.siguiente->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(v.control->Fh_Hasta, "06/06/2021");

    // MostrarFechas copies the other way, from the variables into the boxes.
    v.control->Fh_Desde = "02/02/2022";
    v.control->MostrarFechas();
    EXPECT_EQ(v.caja(0)->text(), "02/02/2022");
}

// fDiaSem numbers the weekday from Sunday as 1: Sunday 31/03/2024 gives "1", Saturday 06/04/2024
// gives "7" and Wednesday 10/12/2025 gives "4". It accepts a QDate or day-first text. It returns
// an empty string for an impossible date, text that is not a date, an empty Variant or a null one.
// fUltimoDiaDelMes takes the month and year as text and handles leap years (2024 gives 29, 2023
// gives 28). A month that is not a number raises RuntimeError number 13.
TEST_F(FhOcxTest, WeekdayLastDayAndBackground)
{
    FhOcx control(nullptr, dia(2025, 12, 10));
    struct Dia { Variant fecha; QString numero; };
    const Dia dias[] = {
        {Variant(QDate(2025, 12, 10)), "4"}, {Variant("31/03/2024"), "1"}, {Variant("06/04/2024"), "7"},
        {Variant("31/04/2024"), ""}, {Variant("mañana"), ""}, {Variant(), ""}, {Variant::null(), ""},
    };
    for (const Dia& d : dias)
        EXPECT_EQ(control.fDiaSem(d.fecha), d.numero) << d.fecha.toString().toStdString();

    struct Mes { QString mes, anio; int ultimo; };
    const Mes meses[] = {{"2", "2024", 29}, {"2", "2023", 28}, {"12", "2025", 31}, {"4", "2024", 30}};
    for (const Mes& m : meses)
        EXPECT_EQ(control.fUltimoDiaDelMes(m.mes, m.anio), m.ultimo) << m.mes.toStdString() << "/" << m.anio.toStdString();
    try {
        control.fUltimoDiaDelMes("x", "2024");
        ADD_FAILURE() << "no error for a month that is no number";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 13);
    }

    // A zero colour is replaced by 0x8000000F in the caller's variable and painted through
    // colorVB. Any other value is kept. 0x0000FF paints pure red, so the lowest byte is read as
    // red.
    quint32 color = 0;
    control.DefineColorFondo(color);
    EXPECT_EQ(color, 0x8000000Fu);
    EXPECT_EQ(control.PicFondo->palette().color(QPalette::Window), colorVB(0x8000000Fu));
    color = 0x0000FF;
    control.DefineColorFondo(color);
    EXPECT_EQ(color, 0x0000FFu);
    EXPECT_EQ(control.PicFondo->palette().color(QPalette::Window), QColor(255, 0, 0));
}

// Saves a picture of the control showing the current week. It then checks that each box fits its
// text plus 4 pixels, that Label2 fits "Hasta" and that the list is wide enough for "Semana
// Proxima". The 50 ms wait lets the layout and painting settle before the grab.
TEST_F(FhOcxTest, ReadablePicture)
{
    Ventana v(dia(2025, 12, 10));
    v.control->setComboText("Semana Actual");
    QTest::qWait(50);
    const QString ruta = testpaths::screenshotFile("controles-fhocx.png");
    ASSERT_TRUE(v.control->grab().save(ruta));
    for (QLineEdit* caja : v.control->txtFechas)
        EXPECT_GE(caja->contentsRect().width(), caja->fontMetrics().horizontalAdvance(caja->text()) + 4);
    EXPECT_GE(v.control->Label2->width(), v.control->Label2->fontMetrics().horizontalAdvance("Hasta"));
    EXPECT_GE(v.control->CmbComboFH->width(),
              v.control->CmbComboFH->fontMetrics().horizontalAdvance("Semana Proxima"));
}

} // namespace
