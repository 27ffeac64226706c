#pragma once
// A station screen's scale on the far end of a pseudo-terminal, and the ways its
// replies arrive that once put a weight nobody sent into the weight field: two
// replies in flight (PESAR pressed twice, or the automatic reading), a reply whose
// wait ran out halfway, a line end inside the digits, a refused reply after a good
// one. Both station screens run the same table through their real scale.
#include "BalanzaSimulada.h"
#include "platform/ado/Connection.h"
#include "stations/devices/AlmacenPuerto.h"
#include "stations/devices/Balanza.h"
#include "stations/devices/frmProps.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

// One write of the scale, or (empty, `vence`) a request whose wait runs out.
struct PasoBalanza {
    QByteArray bytes;
    bool vence = false;
};

struct EntregaBalanza {
    const char* caso;
    std::vector<PasoBalanza> pasos;
    const char* kilos; // the weight field once they are in: the last reply whole, or nothing
};

inline const std::vector<EntregaBalanza>& entregasBalanza()
{
    static const std::vector<EntregaBalanza> tabla = {
        {"two replies in flight, the second's head with the first", {{"   002567\r\n   00"}, {"1234\r\n"}}, "123,4"},
        {"two frames in flight", {{"\x02+002567\x03\x02+00"}, {"1234\x03"}}, "123,4"},
        {"two plain replies in flight", {{"   002567   00"}, {"1234"}, {"\r"}}, "123,4"},
        {"the wait runs out halfway through a reply", {{"   00"}, {{}, true}, {"2567\r\n"}}, ""},
        {"the wait runs out halfway through a frame", {{"\x02+0025"}, {{}, true}, {"67\r"}}, ""},
        {"a refused reply after a good one", {{"   000500"}, {"\x02 0x0500\r"}}, ""},
        {"a line end inside the digits", {{"   02\r567"}}, ""},
        {"the next reply after it reads whole", {{"   001234\r\n"}}, "123,4"},
    };
    return tabla;
}

// The fake scale, the port settings store pointing at it and the scale in use in
// the settings of the database `cn`: made before the screen opens, so the screen
// opens its scale on it.
class BalanzaDePantalla {
public:
    explicit BalanzaDePantalla(ado::Connection& cn)
    {
        AlmacenPuerto::escribir(AlmacenPuerto::kCommPort, simulada.dispositivo());
        cn.Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'UsaBalanzaMenudencias'"));
        cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'UsaBalanzaMenudencias', 'SI')"));
    }

    // Runs events until the condition holds; false after a time that only ends a
    // wait that would never end.
    static bool esperar(const std::function<bool()>& condicion)
    {
        const QDeadlineTimer plazo(20000);
        QTimer despertador;
        despertador.start(10);
        while (!condicion()) {
            if (plazo.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    // Sends the steps to the screen's scale, each once the one before was taken.
    void entregar(Balanza& balanza, const EntregaBalanza& entrega)
    {
        for (const PasoBalanza& paso : entrega.pasos) {
            if (paso.vence) {
                // A request left unanswered: its wait runs out at once.
                const int intervalo = balanza.TimerRespuesta.interval();
                balanza.TimerRespuesta.setInterval(1);
                balanza.lblDesc->clear();
                balanza.CMdPesar->click();
                EXPECT_TRUE(esperar([&] { return balanza.lblDesc->text().contains(Balanza::kSinRespuesta); }));
                balanza.TimerRespuesta.setInterval(intervalo);
                continue;
            }
            bool llego = false;
            auto conexion = QObject::connect(&balanza.MSComm1, &MSComm::OnComm, [&] { llego = true; });
            simulada.enviar(paso.bytes);
            EXPECT_TRUE(esperar([&] { return llego && balanza.MSComm1.InBufferCount() == 0; }))
                << paso.bytes.toHex(' ').constData();
            QObject::disconnect(conexion);
        }
    }

    BalanzaSimulada simulada;
};
