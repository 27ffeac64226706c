// The scale against a fake scale on a pseudo-terminal pair.
#include "AnfitrionBalanza.h"
#include "CierreDelGestor.h"
#include "TestDialogs.h"
#include "platform/runtime/Regional.h"
#include "stations/devices/AlmacenPuerto.h"
#include "stations/devices/frmProps.h"
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

// Lets gtest print a QString in a failure message as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test starts with the scale switched on in its settings and started, so the port is open on
// the fake scale.
struct BalanzaAbierta : ::testing::Test {
    // With TestDialogs in place, each message box must be expected first. An unexpected one fails
    // the test.
    TestDialogs dialogos;
    AnfitrionBalanza a;
    // This reference is valid only because a is declared before b and so is built first.
    Balanza& b = *a.balanza;

    void SetUp() override
    {
        // A kUsaBalanza value of SI is what makes IniciarBalanza open the port. If the port fails
        // to open, the ASSERT stops the test before the body runs.
        a.filas[Balanza::kUsaBalanza] = QStringLiteral("SI");
        b.IniciarBalanza();
        ASSERT_TRUE(b.MSComm1.PortOpen());
    }
};

} // namespace

TEST_F(BalanzaAbierta, RequestsGoOutOnPesarAndOnEveryTick)
{
    b.CMdPesar->click();
    // Waits for the first byte to reach the fake scale. solicitudes then checks that it is a
    // single request.
    ASSERT_TRUE(a.esperar([&] { return !a.balanzaSimulada.acumulado().isEmpty(); }));
    EXPECT_EQ(a.solicitudes(), 1);

    b.Chkautomatica->setChecked(true);
    // 0.02 seconds becomes a 20 ms tick. The value applies only when the field loses focus, which
    // the explicit call stands in for here.
    b.TxtSegundos->setText(QStringLiteral("0.02"));
    b.TxtSegundos_LostFocus();
    EXPECT_EQ(b.Timer1.interval(), 20);
    ASSERT_TRUE(a.esperar([&] { return a.balanzaSimulada.acumulado().size() >= 3; }));
    // This drains the ticks' requests. Their number depends on timing, so only their byte value is
    // checked.
    a.solicitudes();

    b.Chkautomatica->setChecked(false);
    EXPECT_FALSE(b.Timer1.isActive());
    // 60 ms is three 20 ms ticks, so any tick that still went out would show up.
    QTest::qWait(60);
    EXPECT_EQ(a.solicitudes(), 0) << "no ticks once the automatic reading is off";
}

TEST_F(BalanzaAbierta, RepliesBecomeKilogramsInTheWeightField)
{
    // What is no whole reply empties the field: no weight to confirm a piece with.
    const QString vacio;
    // Each element of trozos is written separately within one burst. An empty kilos means the
    // reply gives no weight. For example, "   001234" is 1234 tenths, shown as 123,4 with the
    // comma separator. " -0000055" plus " " is ten characters and gives -5,5.
    const struct {
        const char* caso;
        std::vector<QByteArray> trozos; // one burst, written one after another
        QString kilos;
    } casos[] = {
        {"1234 tenths", {"   001234"}, "123,4"},
        {"whole kilograms drop the decimals", {"   001230"}, "123"},
        {"blanks before the digits", {"      567"}, "56,7"},
        {"eight characters, then the ninth", {"   00123", "4"}, "123,4"},
        {"a '-' after the first makes ten", {" -0000055", " "}, "-5,5"},
        {"a leading '-' completes at nine", {"-00000055"}, "-5,5"},
        {"a plus sign", {"+00001234"}, "123,4"},
        {"line ends after a negative reading", {"  -000123\r\n"}, "-12,3"},
        {"two replies, the last answers", {"   000012   000013"}, "1,3"},
        {"framed: STX, sign, six digits, CR", {"\x02+001234\r"}, "123,4"},
        {"framed negative", {"\x02-000055\r"}, "-5,5"},
        {"framed with a blank for the sign", {"\x02 001234\r"}, "123,4"},
        {"framed in two parts", {"\x02+0012", "34\r"}, "123,4"},
        {"STX, then ETX and a line end after the reading", {"\x02+001234\x03\r\n"}, "123,4"},
        {"STX before and ETX after", {"\x02" "0001234\x03"}, "123,4"},
        {"a reply and the head of another", {"   000150   00"}, vacio},
        {"a decimal point", {"   0012.3"}, vacio},
        {"letters after the reply", {"  0001230XY"}, vacio},
        {"a short frame", {"\x02+01\r"}, vacio},
        {"a frame cut by another", {"\x02+0012\x02+001234\r"}, vacio},
        {"a control byte inside the reading", {"\x02+00\x05" "1234"}, vacio},
        {"framing bytes only", {"\x02\x03\r\n\x02\x03\r\n\x02"}, vacio},
        {"framed garbage", {"\x02X1Y2Z3W\r"}, vacio},
        {"nine blanks", {"         "}, vacio},
        {"letters between the digits", {"X1Y2Z3W4V"}, vacio},
        {"a second '-' after a leading one", {"-0-000055"}, vacio},
        {"two signs", {"-+0001234"}, vacio},
        {"digits split by a blank", {"   12 345"}, vacio},
        {"a sign after the digits", {"  000123-0"}, vacio},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // 77 is a value no case produces, so a reply that gives no weight must visibly empty the
        // field.
        a.kilos->setText(QStringLiteral("77"));
        a.responder(c.trozos);
        EXPECT_EQ(a.kilos->text(), c.kilos);
        // Nothing of it is left to spoil the next reply.
        a.responder("   000100");
        EXPECT_EQ(a.kilos->text(), "10");
    }
}

TEST_F(BalanzaAbierta, EveryReplyFormGivesItsWeightInWhateverPiecesItArrives)
{
    const struct {
        const char* forma;
        QByteArray bytes;
        QString kilos;
    } formas[] = {
        {"plain", "   001234", "123,4"},
        {"CR LF ended", "   001234\r\n", "123,4"},
        {"STX ... CR", "\x02+001234\r", "123,4"},
        {"STX ... ETX", "\x02" "0001234\x03", "123,4"},
        {"STX ... ETX CR LF", "\x02+001234\x03\r\n", "123,4"},
        {"negative", "-00000055", "-5,5"},
        {"negative, ten characters", " -0000055 ", "-5,5"},
        {"negative, CR LF ended", "  -000123\r\n", "-12,3"},
        {"negative, STX ... CR", "\x02-000055\r", "-5,5"},
    };
    // Each form is delivered whole, one byte per write, and cut into two pieces at every position.
    // The nine-byte "   001234" is delivered ten ways.
    for (const auto& f : formas) {
        std::vector<std::pair<std::string, std::vector<QByteArray>>> entregas;
        entregas.push_back({"whole", {f.bytes}});
        std::vector<QByteArray> bytes;
        for (char c : f.bytes)
            bytes.emplace_back(1, c);
        entregas.push_back({"one byte at a time", bytes});
        for (qsizetype corte = 1; corte < f.bytes.size(); ++corte)
            entregas.push_back({"split after " + std::to_string(corte), {f.bytes.left(corte), f.bytes.mid(corte)}});

        for (const auto& [como, trozos] : entregas) {
            SCOPED_TRACE(std::string(f.forma) + ", " + como);
            // Clearing first means a value left from the previous delivery cannot pass the check.
            a.kilos->clear();
            a.responder(trozos);
            EXPECT_EQ(a.kilos->text(), f.kilos);
        }
    }
}

TEST_F(BalanzaAbierta, AWeightIsOnlyAWholeReplyToTheLastRequest)
{
    // Runs the shared delivery table, and entregar checks each case.
    for (const EntregaBalanza& e : entregasBalanza()) {
        SCOPED_TRACE(e.caso);
        entregar(b, a.balanzaSimulada, e);
    }
}

TEST_F(BalanzaAbierta, AnUnansweredRequestEmptiesTheWeightAndTheAnswerClearsTheStatusLine)
{
    // Setting 62 makes the emptying on time-out detectable.
    a.kilos->setText(QStringLiteral("62"));
    b.lblDesc->clear();
    QElapsedTimer reloj;
    reloj.start();
    b.CMdPesar->click();
    ASSERT_TRUE(a.esperar([&] { return a.kilos->text().isEmpty(); }, 30000));
    // The wait is never shorter than it is said to be (a busy machine only makes
    // it longer).
    EXPECT_GE(reloj.elapsed(), Balanza::kEsperaRespuesta);
    EXPECT_TRUE(b.lblDesc->text().contains(Balanza::kSinRespuesta));
    // Drains the unanswered request so the next check counts from zero.
    a.solicitudes();

    // A request answered in time keeps its weight, past the end of its wait, and
    // the line goes.
    a.responder("   000150");
    EXPECT_EQ(a.kilos->text(), QStringLiteral("15"));
    EXPECT_EQ(b.lblDesc->text(), QString());
    // Waits until the request is no longer waiting, then checks that neither the weight nor the
    // cleared line was undone.
    ASSERT_TRUE(a.esperar([&] { return !b.Esperando(); }, 30000));
    EXPECT_EQ(a.kilos->text(), QStringLiteral("15"));
    EXPECT_EQ(b.lblDesc->text(), QString());
}

// A double click as the window system hands it to the button (press, release,
// then the second press as a double click, release) asks the scale once.
TEST_F(BalanzaAbierta, ADoubleClickOnPesarIsOneRequest)
{
    // The button gets a known place above the other controls on a shown form, so real mouse events
    // sent to the window land on it.
    b.CMdPesar->setGeometry(10, 10, 90, 50);
    b.CMdPesar->raise();
    a.formulario.resize(200, 100);
    a.formulario.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a.formulario));
    // The events go to the form's window, so the button's centre is taken in form coordinates.
    const QPoint centro = b.CMdPesar->mapTo(&a.formulario, b.CMdPesar->rect().center());
    int clics = 0;
    QObject::connect(b.CMdPesar, &QPushButton::clicked, [&] { ++clics; });

    // mouseDClick sends press, release, a double-click press and release. The button reports only
    // one click, and one request is pending.
    QTest::mouseDClick(a.formulario.windowHandle(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(b.Pendientes(), 1);

    // A click after it is a request of its own.
    QTest::mouseClick(a.formulario.windowHandle(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(clics, 2);
    EXPECT_EQ(b.Pendientes(), 2);
    // This answers both pending requests with 612 tenths, shown as 61,2. Both request bytes still
    // reach the scale.
    a.contestar("   000612");
    EXPECT_EQ(a.kilos->text(), QStringLiteral("61,2"));
    ASSERT_TRUE(a.esperar([&] { return a.balanzaSimulada.acumulado().size() >= 2; }));
    EXPECT_EQ(a.solicitudes(), 2);
}

// "Confirma Pesada" while a request before the press waits: a wait of the form
// kit that says so on the screen, asks the scale nothing more (PESAR is refused,
// a tick sends nothing), and ends with the scale's answer, the wait running out,
// the port lost, or the operator (Esc, "Cancelar", the window manager's close):
// those record nothing and, but for the scale's failures, say nothing.
TEST_F(BalanzaAbierta, AConfirmationWaitsForTheAnswerToTheRequestBeforeThePress)
{
    // During the wait this label must show kEsperandoBalanza, and afterwards it must read Listo
    // again.
    auto* proceso = new QLabel(QStringLiteral("Listo"), &a.formulario);
    proceso->setObjectName(QStringLiteral("LblProceso"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), &a.formulario);
    bool cancelarPulsado = false;
    // This is passed to PesoParaConfirmar. Its own clicked handler must never run, not even in the
    // Cancelar case, which clicks it.
    QObject::connect(cancelar, &QPushButton::clicked, [&] { cancelarPulsado = true; });
    a.formulario.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a.formulario));
    // The request's wait runs out only when a case makes it.
    constexpr int kDia = 24 * 3600 * 1000;
    b.TimerRespuesta.setInterval(kDia);
    b.TimerPlazo.setInterval(kDia);

    // The device name is saved now because the lost-port box shows it.
    const QString perdido = a.balanzaSimulada.dispositivo();
    const struct Caso {
        const char* caso;
        std::function<void()> durante;
        std::optional<QString> peso;
        std::vector<QString> avisos; // the boxes, in order, once the wait is over
    } casos[] = {
        {"the scale answers", [&] { a.balanzaSimulada.enviar("   000612\r\n"); }, QStringLiteral("61,2"), {}},
        {"the request's wait runs out", [&] { b.TimerRespuesta.start(1); }, std::nullopt,
         {ConversacionBalanza::kPesoNoRecibido}},
        {"Esc", [&] { QTest::keyClick(&a.formulario, Qt::Key_Escape); }, std::nullopt, {}},
        {"Cancelar", [&] { QTest::mouseClick(cancelar, Qt::LeftButton); }, std::nullopt, {}},
        {"the scale unplugged", [&] { a.balanzaSimulada.apagar(); }, std::nullopt,
         {ConversacionBalanza::kPesoNoRecibido, perdido}},
        {"the window manager closes the window", [&] { EXPECT_FALSE(CerrarComoElGestor(&a.formulario)); },
         std::nullopt, {}},
    };
    // Each case sends a request first with CMdPesar_Click, so the confirmation has a request from
    // before the press to wait for.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        a.kilos->setText(QStringLiteral("50"));
        b.CMdPesar_Click();
        ASSERT_TRUE(a.esperar([&] { return !a.balanzaSimulada.acumulado().isEmpty(); }));
        ASSERT_EQ(a.solicitudes(), 1);
        for (const QString& aviso : c.avisos)
            dialogos.expectMessage(ui::vbOK, aviso);
        // The number of boxes before the wait, used to count what the wait itself shows.
        const std::size_t cajas = dialogos.shown().size();

        // If the queued call runs only after PesoParaConfirmar has returned, dentro makes it do
        // nothing.
        bool dentro = true, esperaba = false;
        QString dijo;
        int pendientes = 0;
        // PesoParaConfirmar blocks, so this zero-delay call runs inside its event loop. It records
        // the state, tries PESAR and a tick, which must send nothing, and then ends the wait in
        // the case's own way.
        QTimer::singleShot(0, [&] {
            if (!dentro)
                return;
            esperaba = b.ConfirmacionEnEspera();
            dijo = proceso->text();
            QTest::mouseClick(b.CMdPesar, Qt::LeftButton);
            b.Timer1_Timer();
            pendientes = b.Pendientes();
            c.durante();
        });
        const std::optional<QString> peso = b.PesoParaConfirmar(cancelar);
        dentro = false;
        EXPECT_TRUE(esperaba);
        EXPECT_EQ(dijo, Balanza::kEsperandoBalanza);
        EXPECT_EQ(pendientes, 1) << "nothing is asked while the confirmation waits";
        EXPECT_EQ(peso, c.peso);
        EXPECT_EQ(proceso->text(), QStringLiteral("Listo"));
        EXPECT_FALSE(cancelarPulsado);
        // Only the refusal is said before the confirmation returns: a lost port's
        // box waits for the wait to be over.
        EXPECT_EQ(dialogos.shown().size(), cajas + std::min<std::size_t>(c.avisos.size(), 1));
        ASSERT_TRUE(a.esperar([&] { return dialogos.allConsumed(); }));
        EXPECT_EQ(a.solicitudes(), 0) << "no request went out during the wait";
        // The next case starts with no request waiting.
        if (b.Esperando()) {
            b.TimerRespuesta.start(1);
            ASSERT_TRUE(a.esperar([&] { return !b.Esperando(); }));
        }
        b.TimerRespuesta.setInterval(kDia);
        // The unplug case leaves the device off. It is switched back on here, and the loop waits
        // for the 20 ms reopening timer to open the port.
        if (!a.balanzaSimulada.encendida()) {
            a.balanzaSimulada.encender();
            ASSERT_TRUE(a.esperar([&] { return b.MSComm1.PortOpen(); }));
        }
    }
    // The window manager's close takes effect once the wait is over.
    EXPECT_TRUE(a.esperar([&] { return !a.formulario.isVisible(); }));
}

TEST_F(BalanzaAbierta, ARefusedReadingIsToldOnTheStatusLineOncePerBurst)
{
    a.kilos->setText(QString());
    b.lblDesc->clear();
    a.responder("X1Y2Z3W4V");
    EXPECT_EQ(a.kilos->text(), "") << "no weight to confirm a piece with";
    // The status line starts with "Estado:", then kLecturaInvalida, then a blank.
    EXPECT_TRUE(b.lblDesc->text().startsWith("Estado:" + Balanza::kLecturaInvalida + " ")) << b.lblDesc->text().toStdString();

    b.lblDesc->clear();
    // A second refused reply with no good reading in between leaves the cleared line empty.
    a.responder("1X2Y3Z4WV");
    EXPECT_EQ(b.lblDesc->text(), "") << "the same burst is not told again";

    a.responder("   000150");
    EXPECT_EQ(a.kilos->text(), "15");
    // The good reading in between starts a new burst, so this refusal empties the weight and is
    // reported again.
    a.responder("  01.5.0 ");
    EXPECT_EQ(a.kilos->text(), "") << "a refused reply leaves no weight to confirm";
    EXPECT_TRUE(b.lblDesc->text().startsWith("Estado:" + Balanza::kLecturaInvalida)) << "a new burst is told";

    // The framed reply is 160 tenths, which shows as 16.
    a.responder("\x02+000160\r");
    EXPECT_EQ(a.kilos->text(), "16");
    EXPECT_EQ(b.lblDesc->text(), "") << "the next good reading takes the word away";
}

TEST_F(BalanzaAbierta, KilogramsUseTheWorkstationsDecimalSeparator)
{
    const Regional antes = Regional::current();
    Regional::set(Regional::english());
    // With English regional settings, 1234 tenths shows with a point as 123.4.
    a.responder("   001234");
    EXPECT_EQ(a.kilos->text(), "123.4");
    // The regional settings are restored even if the EXPECT failed, since EXPECT does not leave
    // the test.
    Regional::set(antes);
}

TEST_F(BalanzaAbierta, AReopenedPortStartsANewReply)
{
    // Half a reply to a request, then the port opened anew: neither answers anything.
    b.CMdPesar_Click();
    a.balanzaSimulada.enviar("   00");
    b.AbrirComm();
    ASSERT_TRUE(b.MSComm1.PortOpen());
    // If the "   00" from before the reopening were kept, it would join this reply. Getting 10
    // shows that it was dropped.
    a.responder("   000100");
    EXPECT_EQ(a.kilos->text(), "10");
}

TEST_F(BalanzaAbierta, PortEventsShowOnTheStatusLineAndErrorsAskTheOperator)
{
    b.lblDesc->clear();
    // These three events leave the status line untouched.
    for (int silencioso : {MSComm::comEvSend, MSComm::comEventFrame, MSComm::comEventRxParity})
        b.MSComm1.RaiseCommEvent(silencioso);
    EXPECT_EQ(b.lblDesc->text(), "");

    b.MSComm1.RaiseCommEvent(MSComm::comEvCTS);
    EXPECT_TRUE(b.lblDesc->text().startsWith("Estado:Detectado cambio en CTS ")) << b.lblDesc->text().toStdString();

    // expectMessage is given the button the operator answers with. OK on the overrun box keeps the
    // port open.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Error de sobrecarga"));
    b.MSComm1.RaiseCommEvent(MSComm::comEventOverrun);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown().back().title, "Haga clic en Cancelar para salir, clic en Aceptar para ignorar.");
    EXPECT_EQ(dialogos.shown().back().style, ui::vbOKCancel);
    EXPECT_TRUE(b.lblDesc->text().startsWith("Estado:Error de sobrecarga "));
    EXPECT_TRUE(b.MSComm1.PortOpen()) << "OK leaves the port open";

    dialogos.expectMessage(ui::vbCancel, QStringLiteral("Error o evento desconocido"));
    // 1005 is a code that none of the named events cover, so it gets the unknown-event text.
    b.MSComm1.RaiseCommEvent(1005);
    EXPECT_FALSE(b.MSComm1.PortOpen()) << "Cancel closes it";
    EXPECT_TRUE(b.iMGoFF->isVisibleTo(&a.formulario));
    EXPECT_FALSE(b.ImgOn->isVisibleTo(&a.formulario));
    // 60 ms is three 20 ms reopening intervals, and the port must still be closed after them.
    QTest::qWait(60);
    EXPECT_FALSE(b.MSComm1.PortOpen()) << "a port the operator closed is not reopened behind the operator's back";
}

TEST_F(BalanzaAbierta, AScaleThatGoesAwayIsToldOnceAndTakenBackWhenItReturns)
{
    EXPECT_TRUE(b.ImgOn->isVisibleTo(&a.formulario));
    b.CMdPesar_Click();
    // Half a reply sent just before the device goes away.
    a.balanzaSimulada.enviar("   00"); // cut short by the lost device: not part of the next reply
    dialogos.expectMessage(ui::vbOK, a.balanzaSimulada.dispositivo());
    a.balanzaSimulada.apagar();
    ASSERT_TRUE(a.esperar([&] { return !b.MSComm1.PortOpen(); }));
    EXPECT_TRUE(b.iMGoFF->isVisibleTo(&a.formulario));
    EXPECT_TRUE(b.lblDesc->text().startsWith("Estado:")) << b.lblDesc->text().toStdString();
    // The lost-device box is an exclamation with OK only, and it names the device.
    EXPECT_EQ(dialogos.shown().back().style, ui::vbOKOnly | ui::vbExclamation);

    // Requests and reopening attempts go on without a word (an unexpected box fails the test).
    b.CMdPesar->click();
    // 100 ms is five reopening intervals, during which no further box may appear.
    QTest::qWait(100);
    EXPECT_EQ(dialogos.shown().size(), 1u);

    a.balanzaSimulada.encender();
    ASSERT_TRUE(a.esperar([&] { return b.MSComm1.PortOpen(); }));
    EXPECT_TRUE(b.ImgOn->isVisibleTo(&a.formulario));
    b.CMdPesar->click();
    ASSERT_TRUE(a.esperar([&] { return !a.balanzaSimulada.acumulado().isEmpty(); }));
    EXPECT_EQ(a.solicitudes(), 1);
    // 1234 tenths gives 123,4, which shows the half reply sent before the loss was not kept.
    a.contestar("   001234");
    EXPECT_EQ(a.kilos->text(), "123,4");

    // A second failure is a new one: told once again.
    dialogos.expectMessage(ui::vbOK, a.balanzaSimulada.dispositivo());
    a.balanzaSimulada.apagar();
    ASSERT_TRUE(a.esperar([&] { return !b.MSComm1.PortOpen(); }));
    // After closing, the loop waits again so a stray extra box would be counted.
    QTest::qWait(60);
    EXPECT_EQ(dialogos.shown().size(), 2u);
}

TEST(BalanzaApertura, APortThatCannotOpenIsToldOnceShowsTheDialogAndIsTriedAgainQuietly)
{
    TestDialogs dialogos;
    AnfitrionBalanza a;
    Balanza& b = *a.balanza;
    // The device is off before start, so the first open fails. Lowercase si still switches the
    // scale on.
    a.balanzaSimulada.apagar();
    a.filas[Balanza::kUsaBalanza] = QStringLiteral("si");

    dialogos.expectMessage(ui::vbOK, QStringLiteral("No existe el puerto"));
    // IniciarBalanza shows the port dialog modally. CierreModal cancels it so the call can return.
    CierreModal cierre("cmdCancel");
    b.IniciarBalanza();
    EXPECT_EQ(cierre.veces(), 1) << "the port dialog once, modally";
    EXPECT_EQ(dialogos.shown().size(), 1u) << "the failure is told once";
    EXPECT_EQ(dialogos.shown().back().style, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_TRUE(b.ChkBalanza->isChecked());
    EXPECT_FALSE(b.MSComm1.PortOpen());
    EXPECT_TRUE(b.iMGoFF->isVisibleTo(&a.formulario));

    // 60 ms of silent retries pass first. Any box during them would fail the test.
    QTest::qWait(60);
    a.balanzaSimulada.encender();
    ASSERT_TRUE(a.esperar([&] { return b.MSComm1.PortOpen(); }));
    EXPECT_TRUE(b.ImgOn->isVisibleTo(&a.formulario));
    // Reopening after the device returns does not show the dialog again.
    EXPECT_EQ(cierre.veces(), 1);
}

TEST(BalanzaApertura, StoredPortSettingsAreAppliedAndBadOnesLeaveThePortClosed)
{
    TestDialogs dialogos;
    AnfitrionBalanza a;
    Balanza& b = *a.balanza;
    CierreModal cierre;

    // Empty keys keep what the port has; a blank before the handshaking is allowed.
    a.almacenar(AlmacenPuerto::kSettings, QString());
    a.almacenar(AlmacenPuerto::kHandshaking, QStringLiteral(" 2"));
    b.MSComm1.setSettings(QStringLiteral("4800,N,8,2"));
    b.AbrirComm();
    ASSERT_TRUE(b.MSComm1.PortOpen());
    EXPECT_EQ(b.MSComm1.Settings(), "4800,N,8,2");
    EXPECT_EQ(b.MSComm1.Handshaking(), 2);
    // Opening also sets a receive threshold of 1 and an input length of 0.
    EXPECT_EQ(b.MSComm1.RThreshold(), 1);
    EXPECT_EQ(b.MSComm1.InputLen(), 0);

    // Settings the port refuses: the message, the port closed, no dialog, no retries.
    a.almacenar(AlmacenPuerto::kSettings, QStringLiteral("9600,N,4,1"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Valor de propiedad no válido"));
    b.AbrirComm();
    EXPECT_FALSE(b.MSComm1.PortOpen());
    EXPECT_FALSE(b.TimerReapertura.isActive());
    EXPECT_EQ(cierre.veces(), 0);

    // 1.5 stop bits are accepted as given.
    a.almacenar(AlmacenPuerto::kSettings, QStringLiteral("9600,N,8,1.5"));
    b.AbrirComm();
    EXPECT_TRUE(b.MSComm1.PortOpen());
    EXPECT_EQ(b.MSComm1.Settings(), "9600,N,8,1.5");
}

TEST(BalanzaInicio, TheStoredScaleSettingsAreAppliedAtStart)
{
    // A nullptr leaves the row missing, which reads as " ". For example, SI with 7 seconds ticks
    // the box and gives a 7000 ms tick. abc falls back to 3 and 3000 ms. 70 is kept in the field,
    // but the interval stays kIntervaloInicial.
    const struct {
        const char* usa;
        const char* automatica;
        const char* segundos;
        bool ticked;
        bool ticksAutomatically;
        const char* campo;
        int intervalo;
    } casos[] = {
        {nullptr, nullptr, nullptr, false, false, "3", 3000},
        {"si", "SI", "7", true, true, "7", 7000},
        {"NO", "no", "abc", false, false, "3", 3000},
        {"SI", "SI", "10", true, true, "10", 10000},
        {" ", "SI", "2.5", false, true, "2.5", 2500},
        {"SI", "NO", "70", true, false, "70", Balanza::kIntervaloInicial}, // beyond what the timer takes
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.segundos ? c.segundos : "(missing)");
        TestDialogs dialogos;
        AnfitrionBalanza a;
        if (c.usa) a.filas[Balanza::kUsaBalanza] = QString::fromUtf8(c.usa);
        if (c.automatica) a.filas[Balanza::kAutomatica] = QString::fromUtf8(c.automatica);
        if (c.segundos) a.filas[Balanza::kSegundos] = QString::fromUtf8(c.segundos);
        Balanza& b = *a.balanza;
        b.IniciarBalanza();
        EXPECT_EQ(b.ChkBalanza->isChecked(), c.ticked);
        EXPECT_EQ(b.CMdPesar->isEnabled(), c.ticked);
        EXPECT_EQ(b.MSComm1.PortOpen(), c.ticked);
        EXPECT_EQ(b.ImgOn->isVisibleTo(&a.formulario), c.ticked);
        EXPECT_EQ(b.Chkautomatica->isChecked(), c.ticksAutomatically);
        EXPECT_EQ(b.Timer1.isActive(), c.ticksAutomatically);
        EXPECT_EQ(b.TxtSegundos->text(), c.campo);
        EXPECT_EQ(b.Timer1.interval(), c.intervalo);
        // Saving right after start writes nothing, because no value differs from what was read.
        b.GrabaBalanza();
        EXPECT_TRUE(a.escritas.empty()) << "nothing the operator left alone is written back";
    }
}

TEST(BalanzaInicio, TheSecondsFieldTakesUpToTenSeconds)
{
    TestDialogs dialogos;
    AnfitrionBalanza a;
    Balanza& b = *a.balanza;
    a.filas[Balanza::kAutomatica] = QStringLiteral("SI");
    b.IniciarBalanza();

    // For example, 1.5 gives 1500 ms. 10.5 and -1 are over or under the range: they show the box,
    // reset the field to 3 and keep the 1500 ms from before. An empty field gives 0.
    const struct { const char* texto; const char* campo; int intervalo; bool mensaje; } casos[] = {
        {"10", "10", 10000, false},
        {"1.5", "1.5", 1500, false},
        {"10.5", "3", 1500, true},
        {"-1", "3", 1500, true},
        {"", "", 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.mensaje) {
            dialogos.expectMessage(ui::vbOK, QStringLiteral("Maximo 10 segundos"));
        }
        b.TxtSegundos->setText(QString::fromUtf8(c.texto));
        b.TxtSegundos_LostFocus();
        EXPECT_EQ(b.TxtSegundos->text(), c.campo);
        EXPECT_EQ(b.Timer1.interval(), c.intervalo);
    }
    EXPECT_TRUE(b.Chkautomatica->isChecked());
    EXPECT_TRUE(b.Timer1Enabled());
    // The box stays ticked and Timer1Enabled stays true, yet the timer does not run.
    EXPECT_FALSE(b.Timer1.isActive()) << "an empty field stops the ticks while the box stays ticked";

    // Leaving the field is what applies it.
    a.formulario.show();
    a.formulario.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a.formulario));
    b.TxtSegundos->setFocus();
    b.TxtSegundos->setText(QStringLiteral("4"));
    a.kilos->setFocus();
    EXPECT_EQ(b.Timer1.interval(), 4000);
    EXPECT_TRUE(b.Timer1.isActive());
}

TEST(BalanzaCierre, OnlyTheSettingsTheOperatorChangedAreStoredAndThePortIsLeftAlone)
{
    TestDialogs dialogos;
    AnfitrionBalanza a;
    Balanza& b = *a.balanza;
    a.filas[Balanza::kSegundos] = QStringLiteral("5");
    b.IniciarBalanza();

    // Only the two changed values are written, in order: the scale switch, then the seconds.
    b.ChkBalanza->setChecked(true);
    b.TxtSegundos->setText(QStringLiteral("10"));
    b.GrabaBalanza();
    ASSERT_EQ(a.escritas.size(), 2u);
    EXPECT_EQ(a.escritas[0], std::make_pair(Balanza::kUsaBalanza, QStringLiteral("SI")));
    EXPECT_EQ(a.escritas[1], std::make_pair(Balanza::kSegundos, QStringLiteral("10")));
    EXPECT_TRUE(b.CMdPesar->isEnabled());
    // Ticking the box enables PESAR but does not open the port.
    EXPECT_FALSE(b.MSComm1.PortOpen()) << "closing does not open the port";

    b.ChkBalanza->setChecked(false);
    // Each save writes one row. An empty field is saved as 0, and 12, over the limit, is saved as
    // 3.
    const struct { const char* texto; const char* guardado; } segundos[] = {{"", "0"}, {"12", "3"}, {"2.5", "2.5"}};
    for (const auto& s : segundos) {
        a.escritas.clear();
        b.TxtSegundos->setText(QString::fromUtf8(s.texto));
        b.GrabaBalanza();
        ASSERT_EQ(a.escritas.size(), 1u) << s.texto;
        EXPECT_EQ(a.escritas[0].second, QString::fromUtf8(s.guardado)) << s.texto;
    }

    a.escritas.clear();
    // Only the automatic setting is written, since 5 seconds matches the row read at start. With
    // automatic reading on, PESAR is disabled.
    b.Chkautomatica->setChecked(true);
    b.TxtSegundos->setText(QStringLiteral("5"));
    b.GrabaBalanza();
    ASSERT_EQ(a.escritas.size(), 1u);
    EXPECT_EQ(a.escritas[0], std::make_pair(Balanza::kAutomatica, QStringLiteral("SI")));
    EXPECT_FALSE(b.CMdPesar->isEnabled());
}

TEST(BalanzaSinUso, TicksFailQuietlyUntilConfBalanzaOpensThePort)
{
    TestDialogs dialogos;
    AnfitrionBalanza a;
    Balanza& b = *a.balanza;
    a.filas[Balanza::kAutomatica] = QStringLiteral("SI");
    a.filas[Balanza::kSegundos] = QStringLiteral("0.02");
    // The scale switch row is missing, so the port stays closed while the 20 ms tick runs.
    b.IniciarBalanza();
    EXPECT_FALSE(b.MSComm1.PortOpen());
    EXPECT_TRUE(b.Timer1.isActive());
    QTest::qWait(60);
    // Three ticks' worth of time passes and nothing reaches the scale.
    EXPECT_EQ(a.solicitudes(), 0);

    // "Cancelar" leaves the port as it was; "Aceptar" opens it with the choice.
    for (const char* boton : {"cmdCancel", "cmdOK"}) {
        SCOPED_TRACE(boton);
        b.CmdConfig->click();
        ASSERT_NE(b.propiedades(), nullptr);
        // The dialog is still visible after click returns, so it is not modal.
        EXPECT_TRUE(b.propiedades()->isVisible()) << "the dialog does not hold the screen";
        EXPECT_FALSE(b.MSComm1.PortOpen());
        auto* pulsar = b.propiedades()->findChild<QPushButton*>(QString::fromLatin1(boton));
        ASSERT_NE(pulsar, nullptr);
        pulsar->click();
        QTest::qWait(60);
    }
    // Only OK opened the port, and the running ticks now reach the scale.
    EXPECT_TRUE(b.MSComm1.PortOpen());
    ASSERT_TRUE(a.esperar([&] { return a.balanzaSimulada.acumulado().size() >= 2; }));
    a.solicitudes();
}

// The automatic reading over what the operator types into the weight field, keys
// as the field takes them: each tick asks, its reply waits for the entry being
// typed and then takes its place, selected whole; keys typed over part of a
// reading are no weight.
TEST_F(BalanzaAbierta, TheAutomaticReadingTakesThePlaceOfTypedKeysOnceTheirEntryEnds)
{
    a.formulario.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a.formulario));
    b.Chkautomatica->setChecked(true);
    // The interval is a day, so only the explicit Timer1_Timer calls tick.
    b.Timer1.setInterval(24 * 3600 * 1000); // the test ticks
    a.kilos->setFocus();
    const struct {
        const char* caso;
        std::function<void()> teclas;
        QString tecleado;
        std::optional<QString> confirmacion; // the box a press before the next tick says
    } casos[] = {
        {"a stray key over the reading selected", [&] { QTest::keyClick(a.kilos, Qt::Key_5); }, QStringLiteral("5"),
         ConversacionBalanza::kTecleadoConAutomatica},
        {"End and a digit", [&] { QTest::keyClick(a.kilos, Qt::Key_End); QTest::keyClick(a.kilos, Qt::Key_5); },
         QStringLiteral("52,15"), ConversacionBalanza::kMezcladoConAutomatica},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        b.Timer1_Timer();
        a.contestar("   000521\r\n");
        // 521 tenths shows as 52,1, selected whole.
        ASSERT_EQ(a.kilos->text(), QStringLiteral("52,1"));
        EXPECT_EQ(a.kilos->selectedText(), QStringLiteral("52,1")) << "a reading lands selected whole";
        // A digit typed over the selection replaces it with 5. End then 5 appends to the reading,
        // giving 52,15.
        c.teclas();
        EXPECT_EQ(a.kilos->text(), c.tecleado);
        dialogos.expectMessage(ui::vbOK, *c.confirmacion);
        // The confirmation reports the typed keys in a box and gives no weight.
        EXPECT_EQ(b.PesoParaConfirmar(), std::nullopt) << "typed keys recorded";
        EXPECT_TRUE(dialogos.allConsumed());
        // The next tick's reply waits for the entry to end (at its pause here).
        b.Timer1_Timer();
        a.contestar("   000529\r\n");
        EXPECT_EQ(a.kilos->text(), c.tecleado) << "the reply landed inside the entry";
        ASSERT_TRUE(a.esperar([&] { return a.kilos->text() == QStringLiteral("52,9"); }));
        EXPECT_EQ(a.kilos->selectedText(), QStringLiteral("52,9"));
        EXPECT_EQ(b.PesoParaConfirmar(), QStringLiteral("52,9"));
        // Both ticks in the case reached the scale as single requests.
        EXPECT_EQ(a.solicitudes(), 2);
    }
}
