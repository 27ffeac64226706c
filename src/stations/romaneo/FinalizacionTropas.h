#pragma once
// The close-date correction: after the output of a day was rewritten, every lot
// registered on that day (at any hour) gets the server's current time as its end
// of processing (V_MV_TROPA.FECHAHORAFINMENUDENCIA).
#include <QDate>

class DB_Dll;

class FinalizacionTropas {
public:
    explicit FinalizacionTropas(DB_Dll& db);

    // Returns the lots stamped. An invalid day is refused before any statement,
    // and a failed update shows its description ("Aviso"): both return -1.
    long ModificaFinalizacion(const QDate& dia);

private:
    DB_Dll& m_db;
};
