// The port settings dialog, driven offscreen, and what the scale does with its choice.
#include "AnfitrionBalanza.h"
#include "TestDialogs.h"
#include "stations/devices/AlmacenPuerto.h"
#include "stations/devices/frmProps.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void elegir(QComboBox* lista, const QString& texto)
{
    const int i = lista->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    lista->setCurrentIndex(i);
}

QRadioButton* opcion(frmProps& d, const char* nombre, int indice)
{
    for (QRadioButton* b : d.findChildren<QRadioButton*>(QLatin1String(nombre)))
        if (b->property("Index").toInt() == indice)
            return b;
    return nullptr;
}

} // namespace

// Each case pairs the port's line settings, handshaking and echo, plus an optional stored port,
// with what the dialog must show. For example, "4800,o,7,2" with stored " 16" shows Odd parity and
// COM16 despite the lowercase letter and the leading blank, while a stored "20" shows an empty
// port because the list runs from COM1 to COM16.
TEST(frmPropsApertura, ShowsThePortsLineSettingsAndTheStoredPort)
{
    TestDialogs dialogos;
    const struct {
        const char* settings;
        const char* puerto; // stored "CommPort"; nullptr: missing
        int flujo;
        bool eco;
        const char *velocidad, *paridad, *datos, *parada, *puertoMostrado;
    } casos[] = {
        {"9600,N,8,1", nullptr, 0, false, "9600", "None", "8", "1", "COM1"},
        {"9600,N,8,1.5", "3", 1, true, "9600", "None", "8", "1.5", "COM3"},
        {"4800,o,7,2", " 16", 2, false, "4800", "Odd", "7", "2", "COM16"},
        {"115200,m,5,1", "20", 3, false, "115200", "Mark", "5", "1", ""},
        {"110,S,6,1", "/dev/ttyUSB7", 0, false, "110", "Space", "6", "1", "/dev/ttyUSB7"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.settings);
        // The first case expects COM1 with no port stored, so each case starts from a store of its
        // own.
        AlmacenTemporal almacen;
        if (c.puerto)
            AlmacenPuerto::escribir(AlmacenPuerto::kCommPort, QString::fromUtf8(c.puerto));
        MSComm puerto;
        puerto.setSettings(QString::fromUtf8(c.settings));
        puerto.setHandshaking(c.flujo);
        puerto.setEcho(c.eco);
        // Speed, parity, data bits, stop bits, flow and echo come from the MSComm passed in; the
        // port comes from the store.
        frmProps d(puerto);
        EXPECT_EQ(d.windowTitle(), "Propiedades de CommPort");
        EXPECT_EQ(d.tabSettings->tabText(0), "Propiedades");
        EXPECT_EQ(d.cboSpeed->currentText(), c.velocidad);
        EXPECT_EQ(d.cboParity->currentText(), c.paridad);
        EXPECT_EQ(d.cboDataBits->currentText(), c.datos);
        EXPECT_EQ(d.cboStopBits->currentText(), c.parada);
        EXPECT_EQ(d.cboPort->currentText(), c.puertoMostrado);
        EXPECT_EQ(d.cboPort->itemText(0), "COM1");
        EXPECT_EQ(d.cboPort->itemText(15), "COM16");
        EXPECT_EQ(d.iFlow, c.flujo);
        // The flow option whose Index equals the handshaking value (0 to 3) must be checked, and
        // the echo option at Index 1 when echo is on, otherwise 0.
        EXPECT_TRUE(opcion(d, "optFlow", c.flujo)->isChecked());
        EXPECT_EQ(d.iTempEcho, c.eco);
        EXPECT_TRUE(opcion(d, "optEcho", c.eco ? 1 : 0)->isChecked());
    }
}

TEST(frmPropsAceptar, StoresTheChoiceAndTheScaleOpensWithItAsStored)
{
    TestDialogs dialogos;
    AnfitrionBalanza a;
    const QString fake = a.balanzaSimulada.dispositivo();
    // Both a fractional and a whole stop-bit value are stored and then come back through the
    // scale's own port.
    for (const char* parada : {"1.5", "1"}) {
        SCOPED_TRACE(parada);
        MSComm actual;
        frmProps d(actual);
        d.show();
        elegir(d.cboSpeed, QStringLiteral("9600"));
        elegir(d.cboParity, QStringLiteral("None"));
        elegir(d.cboDataBits, QStringLiteral("8"));
        elegir(d.cboStopBits, QString::fromUtf8(parada));
        opcion(d, "optFlow", 1)->click();  // "Xon/Xoff"
        opcion(d, "optEcho", 1)->click();  // "Activado"
        // The simulated scale's device is already stored by the host, so the dialog offers it as
        // the current port.
        EXPECT_EQ(d.cboPort->currentText(), fake) << "the stored device is offered";
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());

        const QString settings = QStringLiteral("9600,N,8,") + QString::fromUtf8(parada);
        EXPECT_EQ(a.almacenado(AlmacenPuerto::kSettings), settings);
        EXPECT_EQ(a.almacenado(AlmacenPuerto::kCommPort), fake);
        // Handshaking is stored as " 1" with a leading blank and echo as "Verdadero", not as the
        // raw int and bool.
        EXPECT_EQ(a.almacenado(AlmacenPuerto::kHandshaking), " 1");
        EXPECT_EQ(a.almacenado(AlmacenPuerto::kEcho), "Verdadero");

        // Opening the scale's port reads what the dialog stored, so the port opens with those
        // settings and handshaking.
        a.balanza->AbrirComm();
        ASSERT_TRUE(a.balanza->MSComm1.PortOpen());
        EXPECT_EQ(a.balanza->MSComm1.Settings(), settings);
        EXPECT_EQ(a.balanza->MSComm1.Handshaking(), 1);

        // A second dialog over the scale's port must show the stored stop bits, flow and echo.
        frmProps otra(a.balanza->MSComm1);
        EXPECT_EQ(otra.cboStopBits->currentText(), parada);
        EXPECT_EQ(otra.iFlow, 1);
        EXPECT_TRUE(otra.iTempEcho) << "the stored echo choice comes back";
    }
}

TEST(frmPropsAceptar, WhatThePortWouldRefuseIsNotStoredAndTheDialogStays)
{
    TestDialogs dialogos;
    AnfitrionBalanza a;
    // Valid settings are stored first, so the test can tell that a refused OK leaves them
    // untouched.
    a.almacenar(AlmacenPuerto::kSettings, QStringLiteral("9600,N,8,1"));
    MSComm actual;
    frmProps d(actual);
    d.show();
    // Four data bits is refused on OK: the warning is answered with vbOK, the dialog stays open,
    // and nothing is stored, so handshaking stays empty.
    elegir(d.cboDataBits, QStringLiteral("4"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Valor de propiedad no válido"));
    d.cmdOK->click();
    EXPECT_EQ(dialogos.shown().back().style, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(a.almacenado(AlmacenPuerto::kSettings), "9600,N,8,1");
    EXPECT_EQ(a.almacenado(AlmacenPuerto::kHandshaking), "");
}

TEST(frmPropsAceptar, CancelarStoresNothingAndAPortOutsideTheListIsKept)
{
    TestDialogs dialogos;
    AnfitrionBalanza a;
    // Port "20" is outside COM1..COM16, so the list shows no selection (index -1), yet OK stores
    // "20" unchanged along with the fresh port's default "9600,N,8,1".
    a.almacenar(AlmacenPuerto::kCommPort, QStringLiteral("20"));
    MSComm actual;
    {
        frmProps d(actual);
        d.show();
        elegir(d.cboSpeed, QStringLiteral("1200"));
        d.cmdCancel->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(a.almacenado(AlmacenPuerto::kSettings), "");
    }
    frmProps d(actual);
    EXPECT_EQ(d.cboPort->currentIndex(), -1);
    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(a.almacenado(AlmacenPuerto::kCommPort), "20");
    EXPECT_EQ(a.almacenado(AlmacenPuerto::kSettings), "9600,N,8,1");
}

namespace {

struct DialogoDeLaBalanza : ::testing::Test {
    TestDialogs dialogos;
    AnfitrionBalanza a;
    Balanza& b = *a.balanza;

    // Opens the properties dialog through the scale and returns the one instance the scale keeps.
    frmProps& abrirDialogo()
    {
        b.MostrarPropiedades(false);
        EXPECT_NE(b.propiedades(), nullptr);
        return *b.propiedades();
    }
};

} // namespace

TEST_F(DialogoDeLaBalanza, TheSamePortTakesNewLineSettingsWithoutReopening)
{
    // With "SI" in this row, IniciarBalanza opens the port, so the dialog changes a port that is
    // already open.
    a.filas[Balanza::kUsaBalanza] = QStringLiteral("SI");
    b.IniciarBalanza();
    b.CMdPesar_Click(); // a request waiting: a reopening would drop it

    frmProps& d = abrirDialogo();
    EXPECT_EQ(&d, &(b.MostrarPropiedades(false), *b.propiedades())) << "an open dialog is only brought to the front";
    elegir(d.cboSpeed, QStringLiteral("4800"));
    elegir(d.cboStopBits, QStringLiteral("2"));
    d.cmdOK->click();

    // The new speed reaches the open line itself (B4800 in its termios), and the pending request
    // is still answered: "   001234", six digits in tenths, shows as 123,4.
    EXPECT_EQ(b.MSComm1.Settings(), "4800,N,8,2");
    const termios t = a.balanzaSimulada.lineaDelPrograma();
    EXPECT_EQ(cfgetispeed(&t), speed_t(B4800));
    a.contestar("   001234");
    EXPECT_EQ(a.kilos->text(), "123,4");
}

TEST_F(DialogoDeLaBalanza, AnotherPortIsOpenedInPlaceOfTheOpenOne)
{
    a.filas[Balanza::kUsaBalanza] = QStringLiteral("SI");
    b.IniciarBalanza();
    // A second simulated scale; once its device is stored, the dialog offers it, and OK reopens
    // the scale's port on it.
    BalanzaSimulada otra;
    a.almacenar(AlmacenPuerto::kCommPort, otra.dispositivo());

    frmProps& d = abrirDialogo();
    EXPECT_EQ(d.cboPort->currentText(), otra.dispositivo());
    d.cmdOK->click();
    ASSERT_TRUE(b.MSComm1.PortOpen());
    EXPECT_EQ(b.MSComm1.CommPort(), otra.dispositivo());

    // The weigh request byte 0x05 must reach the new device, and the first simulated scale must
    // see no request.
    b.CMdPesar->click();
    ASSERT_TRUE(a.esperar([&] { return !otra.acumulado().isEmpty(); }));
    EXPECT_EQ(otra.recibir(), QByteArray("\x05"));
    EXPECT_EQ(a.solicitudes(), 0);
}

TEST_F(DialogoDeLaBalanza, AClosedPortIsRenumberedAndStaysClosed)
{
    // With the scale not in use, choosing COM5 only stores the number "5" in CommPort; the port
    // stays closed and the off indicator stays visible.
    b.IniciarBalanza(); // scale not in use
    a.almacenar(AlmacenPuerto::kCommPort, QStringLiteral("4"));
    frmProps& d = abrirDialogo();
    EXPECT_EQ(d.cboPort->currentText(), "COM4");
    elegir(d.cboPort, QStringLiteral("COM5"));
    d.cmdOK->click();
    EXPECT_EQ(b.MSComm1.CommPort(), "5");
    EXPECT_FALSE(b.MSComm1.PortOpen());
    EXPECT_TRUE(b.iMGoFF->isVisibleTo(&a.formulario));
}
