#pragma once
// What only packing orders have, without widgets: the order shown at start-up in
// secondary mode and the species an order's stamps give it. The headers
// themselves (next number, creating, finishing, reading) are both stations'
// (stations/comun/CabeceraEstacion.h).
#include "stations/comun/CabeceraEstacion.h"
#include <QString>
#include <optional>

class DB_Dll;

class OrdenEmpaque {
public:
    OrdenEmpaque(DB_Dll& db, QString usuario);

    // The run headers of packing orders.
    CabeceraEstacion Cabeceras() const;

    // Primary and edit modes: the highest open order, else the next number;
    // secondary mode: the order finished last, else the next number.
    long UltimoIngresoAbierto(bool secundario) const;

    // The species the order's stamps give it: true ovine (stock halves), false
    // bovine (quartering output rows); nullopt for an order without stamps.
    std::optional<bool> EspecieDeSusMarcas(qint64 numero) const;

private:
    DB_Dll& m_db;
    QString m_usuario;
};
