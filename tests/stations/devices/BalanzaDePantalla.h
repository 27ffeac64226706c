#pragma once
// The fake scale of a station screen's tests: the port settings store pointing at
// it and the scale in use in the settings of the database `cn`, made before the
// screen opens, so the screen opens its scale on it.
#include "EntregasBalanza.h"
#include "platform/ado/Connection.h"
#include "stations/devices/AlmacenPuerto.h"

class BalanzaDePantalla {
public:
    explicit BalanzaDePantalla(ado::Connection& cn)
    {
        AlmacenPuerto::escribir(AlmacenPuerto::kCommPort, simulada.dispositivo());
        cn.Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'UsaBalanzaMenudencias'"));
        cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'UsaBalanzaMenudencias', 'SI')"));
    }

    // Runs the steps on the screen's scale.
    void entregar(Balanza& balanza, const EntregaBalanza& entrega) { ::entregar(balanza, simulada, entrega); }

    BalanzaSimulada simulada;
};
