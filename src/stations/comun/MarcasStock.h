#pragma once
// The one place that says which station holds a piece row, and the only code that
// takes or frees one. How each station's holds are written (the TC it marks them
// with, how a refusal names them) comes from its description (DescripcionEstacion).
//
// A half carcass of stock (V_MV_TROPA_STOCK) is free while NROREMITO is NULL or
// blank. A station whose holds carry a TC mark (packing: 'EMP') holds it with
// NROREMITO = 'n' and that TC; a station without one (quartering) with
// NROREMITO = 'n' and a TC that is NULL or no other station's mark, so run 12
// and order 12 never share a piece. A quartering output row
// (V_MV_TROPA_CUARTEODESP) is free while IDCOMPROBANTE is NULL or blank and held
// the same way in IDCOMPROBANTE (only packing takes output rows).
//
// A stamp writes only while the row is free or already held by the same holder
// (the condition is part of the UPDATE and the rows it changed are counted), so
// two stations never take one piece; a release clears the mark only while the
// holder still has it.
#include "DescripcionEstacion.h"
#include "data/Rechazo.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Money.h"
#include <QString>
#include <optional>

class DB_Dll;
class SentenciaSQL;

class MarcasStock {
public:
    enum class Tabla { Stock, Salida }; // half carcasses of stock, quartering output rows

    // The holds of `estacion`'s runs, changed for the session user `usuario`.
    MarcasStock(DB_Dll& db, QString usuario, DescripcionEstacion estacion);

    static QString NombreTabla(Tabla t);
    static QString ColumnaMarca(Tabla t); // NROREMITO or IDCOMPROBANTE

    // Conditions on a row of `t` (without a leading AND): free, the one way every
    // statement and lookup says it.
    static QString Libre(Tabla t);
    // Held by run or order `numero` of `e`.
    static QString TomadaPor(const DescripcionEstacion& e, Tabla t, const QString& numero);

    // The same judgements on values read: the mark column's text and TC.
    static bool EsLibre(const QString& marca);
    static bool LaTiene(const DescripcionEstacion& e, const QString& marca, const QString& tc, const QString& numero);
    // Who holds a row, as the refusal names it: the number, followed by its
    // station's name for its holds when it has one ("12 (EMPAQUE)"); empty while free.
    static QString Tenedor(const QString& marca, const QString& tc);
    // The refusal of a piece that someone else holds.
    static Rechazo AvisoProcesada(const QString& tenedor);

    // Takes row `id` of `t` for `numero` with its entry weight. nullopt when
    // taken; else what to tell the operator (the server's refusal, "Pieza
    // inexistente!" or "ESTA PIEZA FUE PROCESADA " and its holder).
    std::optional<Rechazo> Marcar(Tabla t, qint64 id, const QString& numero, Money kilos) const;
    // Takes for `numero` the stock half of lot `tropa`, sheet
    // `planilla`, category, side and animal `secuencia` (lot, sheet and animal
    // as numbers, the rest as text), while it is free or already `numero`'s.
    // nullopt when taken; else the server's refusal, its holder as Marcar names
    // it, or "Pieza inexistente!".
    std::optional<Rechazo> MarcarMedia(const QString& numero, const QString& tropa, const QString& planilla,
                                       const QString& categoria, const QString& lado, const QString& secuencia) const;
    // Frees row `id` while `numero` still holds it. nullopt when freed (or found
    // free); else the server's refusal, "ESTA PIEZA FUE PROCESADA " and the
    // holder that took it meanwhile, or "Pieza inexistente!".
    std::optional<Rechazo> Liberar(Tabla t, qint64 id, const QString& numero) const;
    // The rows `numero` holds, opened into `rs` in the database's order, with
    // cursor `cursor` (static: the rows can be counted).
    void AbrirTomadas(Tabla t, const QString& numero, ado::Recordset& rs, long cursor = ado::adOpenForwardOnly) const;

private:
    // Runs `cambio`, a change of the row of `t` meeting `fila` conditioned on who
    // holds it, for the session user. nullopt when it changed the row; else the
    // server's refusal, who holds the row now, or "Pieza inexistente!".
    // `libreEsHecho`: a row found free counts as done (a release).
    std::optional<Rechazo> cambiarMarca(const QString& cambio, Tabla t, const QString& fila, bool libreEsHecho) const;
    // Who holds the first row of `t` meeting `condicion` now, empty while free;
    // nullopt when there is no such row.
    std::optional<QString> tenedorActual(Tabla t, const QString& condicion) const;
    // The TC a hold writes: the station's mark, or none, clearing another
    // station's mark left on a row that was freed, so the row reads as this
    // station's.
    void escribirMarca(SentenciaSQL& toma) const;

    DB_Dll& m_db;
    QString m_usuario;
    DescripcionEstacion m_estacion;
};
