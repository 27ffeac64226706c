/*
 * Sets up a scale test harness. AlmacenTemporal points STATION_CONFIG_DIR at a fresh temporary
 * folder while it lives, and puts the old value back afterwards. AnfitrionBalanza writes the fake
 * scale's device into that port store, builds the scale controls and a weight field on a bare
 * form, and gives the Balanza settings callbacks that use the in-memory filas map. Its helpers
 * pass through to AlmacenPuerto and the conduccion routines. CierreModal watches for the port
 * dialog and clicks one of its buttons.
 */
#include "AnfitrionBalanza.h"
#include "stations/devices/AlmacenPuerto.h"
#include "stations/devices/frmProps.h"
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// The old value is saved before the body overwrites it. m_carpeta is declared first, so its folder
// already exists when the body reads its path.
AlmacenTemporal::AlmacenTemporal() : m_anterior(qgetenv("STATION_CONFIG_DIR"))
{
    qputenv("STATION_CONFIG_DIR", QFile::encodeName(m_carpeta.path()));
}

AlmacenTemporal::~AlmacenTemporal()
{
    // An empty old value is restored as unset, whether the variable was unset before or set to
    // nothing.
    if (m_anterior.isEmpty())
        qunsetenv("STATION_CONFIG_DIR");
    else
        qputenv("STATION_CONFIG_DIR", m_anterior);
}

AnfitrionBalanza::AnfitrionBalanza()
{
    // Members are built before this body runs, so this write already goes into almacen's temporary
    // folder. Any port the scale opens later is therefore the fake device.
    almacenar(AlmacenPuerto::kCommPort, balanzaSimulada.dispositivo());

    ControlesBalanza controles = ControlesBalanza::crear(&formulario);
    kilos = new QLineEdit(&formulario);
    kilos->setObjectName(QStringLiteral("txtfields"));
    kilos->setProperty("Index", 2);
    kilos->setProperty("DataField", QStringLiteral("kilos"));
    // The scale writes its readings into this field, and the tests read them back from it.
    controles.kilos = kilos;

    Balanza::Configuracion configuracion;
    configuracion.Cfg = [this](const QString& clave) { return filas.value(clave, QStringLiteral(" ")); };
    // Each write is logged in order and also stored in filas, so a later read by the scale sees
    // the new value.
    configuracion.GrabaDfg = [this](const QString& clave, const QString& valor) {
        escritas.emplace_back(clave, valor);
        filas[clave] = valor;
    };
    balanza = std::make_unique<Balanza>(&formulario, controles, configuracion);
    // A 20 ms reopening interval lets tests that unplug and replug the fake scale see the port
    // come back within the 60 or 100 ms they wait.
    balanza->TimerReapertura.setInterval(20);
}

AnfitrionBalanza::~AnfitrionBalanza()
{
    // The scale is destroyed first, while the form, the fake scale and the store it uses still
    // exist.
    balanza.reset();
}

void AnfitrionBalanza::almacenar(const QString& clave, const QString& valor)
{
    AlmacenPuerto::escribir(clave, valor);
}

QString AnfitrionBalanza::almacenado(const QString& clave)
{
    return AlmacenPuerto::leer(clave);
}

bool AnfitrionBalanza::esperar(const std::function<bool()>& condicion, int ms)
{
    return conduccion::esperar(condicion, ms);
}

void AnfitrionBalanza::responder(const std::vector<QByteArray>& trozos)
{
    conduccion::responder(*balanza, balanzaSimulada, trozos);
}

void AnfitrionBalanza::contestar(const QByteArray& bytes)
{
    conduccion::contestar(*balanza, balanzaSimulada, {bytes});
}

int AnfitrionBalanza::solicitudes()
{
    const QByteArray r = balanzaSimulada.recibir();
    // Every byte received must be byte 5, so the number of 5s must equal the size. The size is
    // then the number of requests.
    EXPECT_EQ(r.count('\x05'), r.size()) << "only requests go to the scale: " << r.toHex().constData();
    return int(r.size());
}

CierreModal::CierreModal(const char* boton)
{
    m_vigia.setInterval(5);
    // Polls the active modal widget every 5 ms. Modal widgets that are not frmProps are ignored.
    // The property marks a dialog as already handled, so a dialog that is slow to close is neither
    // clicked nor counted twice.
    QObject::connect(&m_vigia, &QTimer::timeout, [this, boton] {
        auto* dialogo = qobject_cast<frmProps*>(QApplication::activeModalWidget());
        if (!dialogo || dialogo->property("cierreModal").toBool())
            return;
        dialogo->setProperty("cierreModal", true);
        ++m_veces;
        dialogo->findChild<QPushButton*>(QLatin1String(boton))->click();
    });
    m_vigia.start();
}

CierreModal::~CierreModal() = default;
