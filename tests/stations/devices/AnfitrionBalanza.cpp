#include "AnfitrionBalanza.h"
#include "stations/devices/AlmacenPuerto.h"
#include "stations/devices/frmProps.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

AlmacenTemporal::AlmacenTemporal() : m_anterior(qgetenv("STATION_CONFIG_DIR"))
{
    qputenv("STATION_CONFIG_DIR", QFile::encodeName(m_carpeta.path()));
}

AlmacenTemporal::~AlmacenTemporal()
{
    if (m_anterior.isEmpty())
        qunsetenv("STATION_CONFIG_DIR");
    else
        qputenv("STATION_CONFIG_DIR", m_anterior);
}

AnfitrionBalanza::AnfitrionBalanza()
{
    almacenar(AlmacenPuerto::kCommPort, balanzaSimulada.dispositivo());

    ControlesBalanza controles = ControlesBalanza::crear(&formulario);
    kilos = new QLineEdit(&formulario);
    kilos->setObjectName(QStringLiteral("txtfields"));
    kilos->setProperty("Index", 2);
    kilos->setProperty("DataField", QStringLiteral("kilos"));
    controles.kilos = kilos;

    Balanza::Configuracion configuracion;
    configuracion.Cfg = [this](const QString& clave) { return filas.value(clave, QStringLiteral(" ")); };
    configuracion.GrabaDfg = [this](const QString& clave, const QString& valor) {
        escritas.emplace_back(clave, valor);
        filas[clave] = valor;
    };
    balanza = std::make_unique<Balanza>(&formulario, controles, configuracion);
    balanza->TimerReapertura.setInterval(20);
}

AnfitrionBalanza::~AnfitrionBalanza()
{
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
    if (condicion())
        return true;
    const QDeadlineTimer plazo(ms);
    // The wait wakes on what it waits for (the port's data, a timer of the code
    // under test) and at least this often, for a condition on the fake scale's
    // side and for the time-out.
    QTimer despertador;
    despertador.start(10);
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condicion())
            return true;
    } while (!plazo.hasExpired());
    return condicion();
}

void AnfitrionBalanza::responder(const QByteArray& bytes)
{
    int recibidos = 0;
    auto conexion = QObject::connect(&balanza->MSComm1, &MSComm::OnComm, [&] { recibidos = 1; });
    balanzaSimulada.enviar(bytes);
    // The scale's handler runs before this one, so once an event came and the
    // port holds nothing more, the reply has been taken.
    EXPECT_TRUE(esperar([&] { return recibidos > 0 && balanza->MSComm1.InBufferCount() == 0; }))
        << bytes.toHex(' ').constData();
    QObject::disconnect(conexion);
}

std::vector<QString> AnfitrionBalanza::lecturasDe(const std::vector<QByteArray>& trozos)
{
    std::vector<QString> lecturas;
    auto conexion = QObject::connect(balanza.get(), &Balanza::PesoLeido, [&] { lecturas.push_back(kilos->text()); });
    for (const QByteArray& trozo : trozos)
        responder(trozo);
    const std::size_t antes = lecturas.size();
    responder("   000100");
    EXPECT_TRUE(esperar([&] { return lecturas.size() > antes; })) << "the good reply after the pieces gave no reading";
    QObject::disconnect(conexion);
    return lecturas;
}

int AnfitrionBalanza::solicitudes()
{
    const QByteArray r = balanzaSimulada.recibir();
    EXPECT_EQ(r.count('\x05'), r.size()) << "only requests go to the scale: " << r.toHex().constData();
    return int(r.size());
}

CierreModal::CierreModal(const char* boton)
{
    m_vigia.setInterval(5);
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
