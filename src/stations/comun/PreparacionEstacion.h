#pragma once
// The queries of one run of a weighing station, without widgets: a quartering run
// (output pieces in V_MV_TROPA_CUARTEODESP, headers in V_MV_TROPA_CUARTEO_CAB) or a
// packing order (boxes in V_MV_TROPA_EMPAQUE, headers in V_MV_TROPA_EMPAQUE_CAB).
// Its next sequence, its recorded rows and the run shown at start-up.
#include "DescripcionEstacion.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Money.h"
#include <QString>
#include <optional>

class DB_Dll;
class SecuenciasDadas;

class PreparacionEstacion {
public:
    // The sequence is a 16-bit number.
    static constexpr short kSecuenciaMaxima = 32767;

    // `usuario` is the session user the changes are made for.
    PreparacionEstacion(DB_Dll& db, QString usuario, DescripcionEstacion estacion);

    // UltimaSecuencia's read as a statement, for a batch that sends it with
    // others, and the next sequence from the row it gave (no row: 1), never below
    // `minima` (SecuenciasDadas).
    QString SentenciaUltimaSecuencia(const QString& preparacion) const;
    static short SiguienteSecuencia(ado::Recordset& rs, const QString& fuente, qint64 minima = 0);
    // What a recording reads first, inside its transaction: the run's highest
    // sequence (SiguienteSecuencia) and whether its header is finished (Finalizada).
    QString SentenciaAperturaPesada(qint64 preparacion) const;
    static bool Finalizada(ado::Recordset& rs);

    // The run's next sequence: 1 for a run without rows. `preparacion` is the run
    // field's text (written as a number). A run full to the last number throws
    // RuntimeError 6 (`fuente` its source) rather than wrapping round to negative
    // sequences. With `dadas`, never below what the station gave in the run on an
    // earlier connection (SecuenciasDadas::Minima).
    short UltimaSecuencia(const QString& preparacion, const QString& fuente, const SecuenciasDadas* dadas = nullptr) const;

    // The run's recorded rows in sequence order, opened into `rs`: the columns
    // `columnas` lists (a select list of the table's own column names), all of
    // them by default. A run holds thousands of rows, and every column read is a
    // value per row.
    void AbrirPiezas(qint64 preparacion, ado::Recordset& rs, const QString& columnas = QStringLiteral("*")) const;

    // The run shown at start-up: the highest one still open, else the one after
    // the highest (2 for an empty table).
    long UltimoIngresoAbierto() const;

private:
    DB_Dll& m_db;
    QString m_usuario;
    DescripcionEstacion m_estacion;
};
