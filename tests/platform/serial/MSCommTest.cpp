// The serial-port control against a fake scale on a pseudo-terminal pair.
#include "BalanzaSimulada.h"
#include "platform/serial/MSComm.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns the Number() of the RuntimeError the step throws, or 0 when it completes; exceptions of
// any other type are not caught and propagate out of the test.
long numeroDeFalla(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (const RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

// balanza is declared before puerto, so the port is destroyed first, while its device link still
// exists. SetUp sets RThreshold to 1 before opening so that receive events come from the first
// byte.
struct PuertoAbierto : ::testing::Test {
    BalanzaSimulada balanza;
    MSComm puerto;

    void SetUp() override
    {
        puerto.setCommPort(balanza.dispositivo());
        puerto.setRThreshold(1);
        puerto.setPortOpen(true);
    }
};

} // namespace

TEST(MSCommPuertos, NumbersNameTheSerialDevicesAndPathsAreTakenAsTheyAre)
{
    // A number n names /dev/ttyS(n-1) ("16" gives /dev/ttyS15) after blanks are trimmed; paths are
    // kept unchanged; zero, signed values, letters, empty text and "COM1" map to no device.
    const struct { const char* valor; const char* dispositivo; } casos[] = {
        {"1", "/dev/ttyS0"},   {"16", "/dev/ttyS15"}, {" 3 ", "/dev/ttyS2"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"/dev/serial/by-id/usb-scale", "/dev/serial/by-id/usb-scale"},
        {"0", ""}, {"-1", ""}, {"+2", ""}, {"abc", ""}, {"", ""}, {"COM1", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MSComm::dispositivoDe(QString::fromUtf8(c.valor)), QString::fromUtf8(c.dispositivo)) << c.valor;

    MSComm puerto;
    EXPECT_EQ(puerto.CommPort(), "1");
    puerto.setCommPort(QStringLiteral(" 3 "));
    EXPECT_EQ(puerto.CommPort(), "3");
    // The integer overload refuses 0 with kPuertoNoValido, and the trimmed "3" stored before is
    // kept.
    EXPECT_EQ(numeroDeFalla([&] { puerto.setCommPort(0); }), MSComm::kPuertoNoValido);
    EXPECT_EQ(puerto.CommPort(), "3") << "a refused value keeps the port";
}

TEST(MSCommPuertos, RefusedPropertiesKeepTheirValues)
{
    MSComm puerto;
    // Stored settings come back with the parity letter in upper case, and 1.5 stop bits are
    // accepted; 4 data bits are refused with kValorNoValido and the last good text stays.
    EXPECT_EQ(puerto.Settings(), "9600,N,8,1");
    puerto.setSettings(QStringLiteral("9600,n,8,1.5"));
    EXPECT_EQ(puerto.Settings(), "9600,N,8,1.5");
    EXPECT_EQ(numeroDeFalla([&] { puerto.setSettings(QStringLiteral("9600,N,4,1")); }), MSComm::kValorNoValido);
    EXPECT_EQ(puerto.Settings(), "9600,N,8,1.5");

    puerto.setHandshaking(MSComm::comRTSXOnXOff);
    // Handshaking values past either end of the range are refused and the earlier mode is kept.
    EXPECT_EQ(numeroDeFalla([&] { puerto.setHandshaking(4); }), MSComm::kValorNoValido);
    EXPECT_EQ(numeroDeFalla([&] { puerto.setHandshaking(-1); }), MSComm::kValorNoValido);
    EXPECT_EQ(puerto.Handshaking(), MSComm::comRTSXOnXOff);
}

TEST(MSCommPuertos, OperationsOnAClosedOrMissingPortFailWithTheirNumbers)
{
    QTemporaryDir carpeta;
    MSComm puerto;
    // A name inside a fresh temporary directory cannot exist, so the open must fail with
    // kPuertoNoValido and a description that names the path.
    puerto.setCommPort(carpeta.filePath(QStringLiteral("no-existe")));
    try {
        puerto.setPortOpen(true);
        ADD_FAILURE() << "a missing device opened";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), MSComm::kPuertoNoValido);
        EXPECT_TRUE(e.Description().contains(carpeta.filePath(QStringLiteral("no-existe")))) << e.what();
    }
    EXPECT_FALSE(puerto.PortOpen());
    // With the port closed, Output, Break and Input fail with kPuertoCerrado.
    EXPECT_EQ(numeroDeFalla([&] { puerto.setOutput(QStringLiteral("\x05")); }), MSComm::kPuertoCerrado);
    EXPECT_EQ(numeroDeFalla([&] { puerto.setBreak(false); }), MSComm::kPuertoCerrado);
    EXPECT_EQ(numeroDeFalla([&] { puerto.Input(); }), MSComm::kPuertoCerrado);
    EXPECT_EQ(numeroDeFalla([&] { puerto.setPortOpen(false); }), 0) << "closing a closed port is no failure";
}

TEST_F(PuertoAbierto, ARequestReachesTheScaleAndItsReplyRaisesReceiveEvents)
{
    QSignalSpy eventos(&puerto, &MSComm::OnComm);
    puerto.setBreak(false);
    puerto.setOutput(QStringLiteral("\x05"));
    // qWaitFor keeps the event loop running while it polls, for at most 20 seconds; acumulado() is
    // used so the bytes stay for recibir() to check whole.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !balanza.acumulado().isEmpty(); }, 20000));
    EXPECT_EQ(balanza.recibir(), QByteArray("\x05")) << "the request goes alone, nothing before or after it";

    // "  0012345" is nine bytes, hence the wait for InBufferCount() == 9.
    balanza.enviar("  0012345");
    ASSERT_TRUE(QTest::qWaitFor([&] { return puerto.InBufferCount() == 9; }, 20000));
    ASSERT_GE(eventos.count(), 1);
    EXPECT_EQ(puerto.CommEvent(), MSComm::comEvReceive);

    // InputLen 4 takes "  00" and leaves five bytes; InputLen 0 then takes everything left,
    // "12345".
    puerto.setInputLen(4);
    EXPECT_EQ(puerto.Input(), "  00");
    puerto.setInputLen(0);
    EXPECT_EQ(puerto.Input(), "12345");

    balanza.enviar("junk");
    ASSERT_TRUE(QTest::qWaitFor([&] { return puerto.InBufferCount() == 4; }, 20000));
    // Setting the count to 0 discards unread bytes, so Input() returns empty text.
    puerto.setInBufferCount(0);
    EXPECT_EQ(puerto.InBufferCount(), 0);
    EXPECT_EQ(puerto.Input(), "");
}

TEST_F(PuertoAbierto, NoReceiveEventsWithoutAThreshold)
{
    puerto.setRThreshold(0);
    QSignalSpy eventos(&puerto, &MSComm::OnComm);
    balanza.enviar("123456789");
    ASSERT_TRUE(QTest::qWaitFor([&] { return puerto.InBufferCount() == 9; }, 20000));
    // The extra 20 ms gives a late OnComm signal time to arrive before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(eventos.count(), 0);
}

TEST_F(PuertoAbierto, TheOpenPortIsNeitherRenumberedNorOpenedTwice)
{
    // While open, renumbering and reopening fail with kPuertoYaAbierto and the device path is
    // kept.
    EXPECT_EQ(numeroDeFalla([&] { puerto.setCommPort(2); }), MSComm::kPuertoYaAbierto);
    EXPECT_EQ(numeroDeFalla([&] { puerto.setPortOpen(true); }), MSComm::kPuertoYaAbierto);
    EXPECT_EQ(puerto.CommPort(), balanza.dispositivo());

    MSComm otro;
    otro.setCommPort(balanza.dispositivo());
    // A second MSComm on the same device is refused with kPuertoNoDisponible while the first holds
    // it.
    EXPECT_EQ(numeroDeFalla([&] { otro.setPortOpen(true); }), MSComm::kPuertoNoDisponible)
        << "a port another station holds is refused, not shared";
}

// A pseudo-terminal frames only 8 data bits without parity, so the line checks
// below change speed, stop bits and flow control.
TEST_F(PuertoAbierto, SettingsAndHandshakingReachTheLine)
{
    puerto.setSettings(QStringLiteral("4800,N,8,2"));
    puerto.setHandshaking(MSComm::comRTSXOnXOff);
    // The line is read back from the master side: 4800 baud, CSTOPB for two stop bits, and for
    // comRTSXOnXOff both CRTSCTS and IXON.
    termios t = balanza.lineaDelPrograma();
    EXPECT_EQ(cfgetispeed(&t), speed_t(B4800));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    EXPECT_TRUE(t.c_iflag & IXON);

    puerto.setSettings(QStringLiteral("9600,N,8,1"));
    puerto.setHandshaking(MSComm::comNone);
    t = balanza.lineaDelPrograma();
    EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_FALSE(t.c_iflag & IXON);

    // Settings given while closed are applied when the port opens.
    puerto.setPortOpen(false);
    puerto.setSettings(QStringLiteral("2400,N,8,2"));
    // comXOnXoff sets IXON without CRTSCTS, as the checks below show.
    puerto.setHandshaking(MSComm::comXOnXoff);
    puerto.setPortOpen(true);
    t = balanza.lineaDelPrograma();
    EXPECT_EQ(cfgetispeed(&t), speed_t(B2400));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_iflag & IXON);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
}

TEST_F(PuertoAbierto, SettingsTheOpenDeviceRefusesLeaveTheLineAsItWas)
{
    puerto.setSettings(QStringLiteral("4800,N,8,2"));
    // The pseudo-terminal refuses parity, as a driver refuses what it cannot frame.
    EXPECT_EQ(numeroDeFalla([&] { puerto.setSettings(QStringLiteral("9600,E,7,1")); }), MSComm::kConfiguracionRechazada);
    // The device's refusal leaves the stored Settings text, the line's speed and stop bits and the
    // open state as they were before the call.
    EXPECT_EQ(puerto.Settings(), "4800,N,8,2");
    const termios t = balanza.lineaDelPrograma();
    EXPECT_EQ(cfgetispeed(&t), speed_t(B4800));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(puerto.PortOpen());
}

TEST_F(PuertoAbierto, AVanishedDeviceClosesThePortOnceAndItOpensAgainWhenBack)
{
    QSignalSpy perdidas(&puerto, &MSComm::PortLost);
    // Switching off closes the master and removes the link, so the port sees its device vanish.
    balanza.apagar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !puerto.PortOpen(); }, 20000));
    QTest::qWait(50); // a still-open port would keep failing on every pass of the loop
    ASSERT_EQ(perdidas.count(), 1);
    // PortLost carries the RuntimeError, with kPuertoPerdido and the device path in its
    // description.
    const auto falla = perdidas.at(0).at(0).value<RuntimeError>();
    EXPECT_EQ(falla.Number(), MSComm::kPuertoPerdido);
    EXPECT_TRUE(falla.Description().contains(balanza.dispositivo())) << falla.what();

    // With the link gone, reopening fails like any missing device.
    EXPECT_EQ(numeroDeFalla([&] { puerto.setPortOpen(true); }), MSComm::kPuertoNoValido);

    // A new pair appears behind the same link, so the same CommPort opens again and bytes flow.
    balanza.encender();
    puerto.setPortOpen(true);
    balanza.enviar("x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return puerto.InBufferCount() == 1; }, 20000));
    EXPECT_EQ(puerto.Input(), "x");
}
