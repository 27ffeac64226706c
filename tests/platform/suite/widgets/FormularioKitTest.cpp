// The form kit: classic key events with the handler's change applied back, the
// operator-action guard and its error box, the button table, F5 and the delete
// question.
#include "TestDialogs.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/widgets/FabricaControles.h"
#include "platform/suite/widgets/FormularioKit.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Pantalla : public QWidget, public FormularioKit {
public:
    Pantalla() : FormularioKit(static_cast<QWidget&>(*this)) { setObjectName(QStringLiteral("Pantalla")); }
    using FormularioKit::atender;
    using FormularioKit::campoPorDatos;
    using FormularioKit::campoPorDatosSiHay;
    using FormularioKit::despacharCampo;
    using Eventos = FormularioKit::EventosCampo;
    using FormularioKit::conectarAtendidos;
    using FormularioKit::ocupado;
    using FormularioKit::teclaConsulta;
    QWidget* activo = nullptr;
    bool alDia = true; // what pantallaAlDia answers
    int preguntadaAlDia = 0;

protected:
    QWidget* campoActivo() const override { return activo; }
    bool pantallaAlDia() override
    {
        ++preguntadaAlDia;
        return alDia;
    }
};

TEST(FormularioKit, KeysReachTheClassicHandlersAndTheirChangeIsApplied)
{
    struct Caso {
        const char* nombre;
        int tecla;
        QString texto;
        Qt::KeyboardModifiers modificadores;
        int reemplazo; // what KeyPress sets (-1: leaves it)
        int keyDown;   // KeyCode seen (0: no KeyDown)
        int shift;
        int keyPress;  // KeyAscii seen (0: no KeyPress)
        bool consumida;
        QString queda; // the box's text afterwards
    };
    const Caso casos[] = {
        {"letter passes", Qt::Key_A, QStringLiteral("a"), {}, -1, 'A', 0, 'a', false, QString()},
        {"letter dropped", Qt::Key_A, QStringLiteral("a"), {}, 0, 'A', 0, 'a', true, QString()},
        {"comma becomes point", Qt::Key_Comma, QStringLiteral(","), {}, '.', 0, 0, ',', true, QStringLiteral(".")},
        {"shifted letter", Qt::Key_B, QStringLiteral("B"), Qt::ShiftModifier | Qt::ControlModifier, -1, 'B', 3, 'B', false,
         QString()},
        {"enter", Qt::Key_Return, QStringLiteral("\r"), {}, -1, teclas::vbKeyReturn, 0, 13, false, QString()},
        {"arrow has no character", Qt::Key_Up, QString(), Qt::AltModifier, -1, teclas::vbKeyUp, 4, 0, false, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QLineEdit caja;
        QKeyEvent evento(QEvent::KeyPress, c.tecla, c.modificadores, c.texto);
        int codigo = 0, shift = -1, caracter = 0;
        const bool consumida = kit::EntregarTecla(
            &evento, &caja, [&](int k, int s) { codigo = k; shift = s; },
            [&](int& a) {
                caracter = a;
                if (c.reemplazo >= 0)
                    a = c.reemplazo;
            });
        EXPECT_EQ(codigo, c.keyDown);
        if (c.keyDown) {
            EXPECT_EQ(shift, c.shift);
        }
        EXPECT_EQ(caracter, c.keyPress);
        EXPECT_EQ(consumida, c.consumida);
        EXPECT_EQ(caja.text(), c.queda);
    }
}

TEST(FormularioKit, EntryFieldsAreFoundByDataFieldAndGetTheirEvents)
{
    Pantalla p;
    QLineEdit codigo, nombre, otra;
    codigo.setProperty(arreglo::kCampoDatos, QStringLiteral("Codigo"));
    nombre.setProperty(arreglo::kCampoDatos, QStringLiteral("Nombre"));
    const std::vector<QLineEdit*> campos{&codigo, &nombre};

    EXPECT_EQ(p.campoPorDatos(campos, QStringLiteral("NOMBRE")), &nombre);
    EXPECT_EQ(p.campoPorDatosSiHay(campos, QStringLiteral("codigo")), &codigo);
    EXPECT_EQ(p.campoPorDatosSiHay(campos, QStringLiteral("Falta")), nullptr);
    try {
        p.campoPorDatos(campos, QStringLiteral("Falta"));
        ADD_FAILURE() << "a missing data field is an error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 340);
    }

    std::vector<QString> vistos;
    auto anotar = [&](const char* que, int i, int codigoTecla = 0) {
        vistos.push_back(QStringLiteral("%1 %2 %3").arg(QLatin1String(que)).arg(i).arg(codigoTecla));
    };
    Pantalla::Eventos eventos;
    eventos.focoRecibido = [&](int i) { anotar("foco", i); };
    eventos.gotFocus = [&](int i) { anotar("got", i); };
    eventos.keyDown = [&](int i, int k, int) { anotar("down", i, k); };
    eventos.keyUp = [&](int i, int k, int) { anotar("up", i, k); };

    // The window giving the focus back is a focus, but not the operator's.
    QFocusEvent ventana(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QFocusEvent operador(QEvent::FocusIn, Qt::TabFocusReason);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, {});
    QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_A, {}, QStringLiteral("a"));
    QKeyEvent repetida(QEvent::KeyRelease, Qt::Key_A, {}, QStringLiteral("a"), true);
    EXPECT_FALSE(Pantalla::despacharCampo(&otra, &operador, campos, eventos)); // not a member
    Pantalla::despacharCampo(&nombre, &ventana, campos, eventos);
    Pantalla::despacharCampo(&nombre, &operador, campos, eventos);
    Pantalla::despacharCampo(&codigo, &esc, campos, eventos);
    Pantalla::despacharCampo(&codigo, &suelta, campos, eventos);
    Pantalla::despacharCampo(&codigo, &repetida, campos, eventos);
    eventos.escDeLaPantalla = true;
    EXPECT_FALSE(Pantalla::despacharCampo(&codigo, &esc, campos, eventos));
    const std::vector<QString> esperados{
        QStringLiteral("foco 1 0"), QStringLiteral("foco 1 0"), QStringLiteral("got 1 0"),
        QStringLiteral("down 0 %1").arg(teclas::vbKeyEscape), QStringLiteral("up 0 %1").arg(int('A')),
    };
    EXPECT_EQ(vistos, esperados);
}

TEST(FormularioKit, AtenderRunsOneActionAtATimeAndEndsFailuresInTheErrorBox)
{
    TestDialogs dialogos;
    Pantalla p;
    int corridas = 0;
    p.atender([&] {
        ++corridas;
        EXPECT_TRUE(p.ocupado());
        p.atender([&] { ++corridas; }); // a second click while the first runs
    });
    EXPECT_EQ(corridas, 1);
    EXPECT_FALSE(p.ocupado());

    p.atender([] { throw LeaveProcedure{}; });
    EXPECT_TRUE(dialogos.shown().empty()) << "leaving quietly shows nothing";

    dialogos.expectMessage(ui::vbOK, QStringLiteral("Error 13: No coinciden los tipos"));
    p.atender([] { throw RuntimeError(13, QStringLiteral("No coinciden los tipos")); });
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, ui::vbOKOnly | ui::vbCritical);
    EXPECT_FALSE(p.ocupado()) << "a failure frees the screen for the next action";
}

TEST(FormularioKit, ButtonTableAndF5RunTheirHandlersUnderTheGuard)
{
    TestDialogs dialogos;
    Pantalla p;
    QPushButton* uno = kit::Boton(&p, "CmdUno", QStringLiteral("Uno"));
    QLineEdit* campo = kit::Caja(&p, "txtCampo");
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("CmdUno")), uno);
    EXPECT_FALSE(uno->autoDefault());
    int clics = 0;
    p.conectarAtendidos({{uno, [&] {
                              ++clics;
                              uno->click(); // entered again while running: ignored
                          }}});
    uno->click();
    EXPECT_EQ(clics, 1);

    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, {});
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, {});
    EXPECT_TRUE(p.teclaConsulta(&f5)) << "F5 is consumed even with no lookup installed";
    EXPECT_FALSE(p.teclaConsulta(&f6));

    QWidget* consultado = nullptr;
    QWidget* formulario = nullptr;
    FormularioKit::InstalarConsulta([&](QWidget& f, QWidget* c) {
        formulario = &f;
        consultado = c;
    });
    p.activo = campo;
    p.teclaConsulta(&f5);
    FormularioKit::InstalarConsulta({});
    EXPECT_EQ(formulario, &p);
    EXPECT_EQ(consultado, campo);
}

// A button's Alt key (its mnemonic) clicks it as the key is pressed, as a mouse
// click would (Qt clicks it a tenth of a second later: an Enter typed in that
// while acted first, on what the button had not done yet), and a key held down
// clicks it once: its repeats, flagged or known by their time, click nothing.
TEST(FormularioKit, AButtonsAltKeyClicksItAsItIsPressedAndOnceWhileHeld)
{
    Pantalla p;
    QPushButton* pesar = kit::Boton(&p, "CMdPesar", QStringLiteral("&PESAR"));
    QLineEdit* kilos = kit::Caja(&p, "txtKilos");
    int clics = 0;
    QObject::connect(pesar, &QPushButton::clicked, [&] { ++clics; });
    p.show();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    kilos->setFocus();
    // Pressed (or repeated) at `ms` on the window system's clock; let go at `ms`.
    const auto pulsar = [&](ulong ms, bool repite = false) {
        qt_sendShortcutOverrideEvent(p.windowHandle(), ms, Qt::Key_P, Qt::AltModifier, QStringLiteral("p"), repite);
    };
    const auto soltar = [&](ulong ms) {
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_P, Qt::AltModifier, QStringLiteral("p"));
        suelta.setTimestamp(ms);
        QApplication::sendEvent(p.windowHandle(), &suelta);
    };
    pulsar(1000);
    EXPECT_EQ(clics, 1) << "not clicked as the key was pressed";
    EXPECT_TRUE(kilos->hasFocus()) << "the keyboard left the field";
    pulsar(1660, true);
    EXPECT_EQ(clics, 1) << "a repeat Qt flagged clicked";
    soltar(1700);
    pulsar(1700);
    EXPECT_EQ(clics, 1) << "a repeat Qt did not flag (a release and a press at one time) clicked";
    soltar(2000);
    pulsar(2500);
    EXPECT_EQ(clics, 2) << "pressed again after it was let go";
}

// Yes confirms only while the screen still shows what its data holds: asked
// again once the operator answered (the database may have been put back
// meanwhile); a screen put right instead ends the act quietly.
TEST(FormularioKit, ConfirmarBorradoIsTrueOnlyForYesOnAScreenStillRight)
{
    TestDialogs dialogos;
    Pantalla p;
    dialogos.expectMessage(ui::vbYes, FormularioKit::kPreguntaBorrado)
        .expectMessage(ui::vbNo, FormularioKit::kPreguntaBorrado)
        .expectMessage(ui::vbYes, QStringLiteral("Desea quitar la pieza"))
        .expectMessage(ui::vbYes, FormularioKit::kPreguntaBorrado);
    EXPECT_TRUE(p.ConfirmarBorrado());
    EXPECT_FALSE(p.ConfirmarBorrado());
    EXPECT_TRUE(p.ConfirmarBorrado(QStringLiteral("Desea quitar la pieza 1002 3"), ui::vbYesNo));
    EXPECT_EQ(p.preguntadaAlDia, 2) << "asked after each Yes, not after No";
    p.alDia = false;
    EXPECT_THROW(p.ConfirmarBorrado(), LeaveProcedure);
    ASSERT_EQ(dialogos.shown().size(), 4u);
    EXPECT_EQ(dialogos.shown()[0].style, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(dialogos.shown()[0].title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogos.shown()[2].style, ui::vbYesNo);
}

} // namespace
