#pragma once
// The queries of one production run of the quartering station, without widgets:
// its next output sequence, its recorded output rows, the run shown at start-up,
// the session user sent before every change, and the stock marks by which an
// input piece joins or leaves the run. The screen and RegistroPesada use it.
#include "AvisoOperador.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Money.h"
#include <QString>
#include <optional>

class DB_Dll;

class PreparacionCuarteo {
public:
    // The sequence is a 16-bit number.
    static constexpr short kSecuenciaMaxima = 32767;

    // `usuario` is the session user the changes are made for.
    PreparacionCuarteo(DB_Dll& db, QString usuario);

    // The run's next output sequence: 1 for a run without pieces. `preparacion`
    // is the run field's text (written as a number). A run full to the last
    // number throws RuntimeError 6 (`fuente` its source) rather than wrapping
    // round to negative sequences.
    short UltimaSecuencia(const QString& preparacion, const QString& fuente) const;

    // The run's recorded output rows in sequence order, opened into `rs`.
    void AbrirPiezas(qint64 preparacion, ado::Recordset& rs) const;

    // The run shown at start-up: the highest one still open, else the one after
    // the highest (2 for an empty table).
    long UltimoIngresoAbierto() const;

    // Names the operator in the session, so the database's audit sees who changed what.
    void EnviarUsuarioSesion() const;

    // Marks the input piece `idStock` with the run and its entry weight. Only a
    // free piece, or one already in this run, is taken: nullopt when taken, else
    // what to tell the operator (the refusal, "Pieza inexistente!" or "ESTA PIEZA
    // FUE PROCESADA ..." naming the run that holds it).
    std::optional<AvisoOperador> MarcarStock(qint64 idStock, const QString& preparacion, Money kilos) const;
    // Frees the input piece while it is still in this run; the refusal when the
    // database refused the change.
    std::optional<AvisoOperador> QuitarMarca(qint64 idStock, const QString& preparacion) const;

private:
    DB_Dll& m_db;
    QString m_usuario;
};
