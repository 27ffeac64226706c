#pragma once
// The one place that says which station holds a piece row, and the only code that
// takes or frees one.
//
// A half carcass of stock (V_MV_TROPA_STOCK) is free while NROREMITO is NULL or
// blank. A quartering run n holds it with NROREMITO = 'n' and TC NULL or anything
// but 'EMP'; a packing order n holds it with NROREMITO = 'n' and TC = 'EMP', so
// run 12 and order 12 never share a piece. A quartering output row
// (V_MV_TROPA_CUARTEODESP) is free while IDCOMPROBANTE is NULL or blank and held by
// packing order n with IDCOMPROBANTE = 'n' and TC = 'EMP'.
//
// A stamp writes only while the row is free or already held by the same holder
// (the condition is part of the UPDATE and the rows it changed are counted), so
// two stations never take one piece; a release clears the mark only while the
// holder still has it.
#include "data/Rechazo.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Money.h"
#include <QString>
#include <optional>

class DB_Dll;

class MarcasStock {
public:
    enum class Estacion { Cuarteo, Empaque };
    enum class Tabla { Stock, Salida }; // half carcasses of stock, quartering output rows

    // `usuario` is the session user the changes are made for.
    MarcasStock(DB_Dll& db, QString usuario);

    static QString NombreTabla(Tabla t);
    static QString ColumnaMarca(Tabla t); // NROREMITO or IDCOMPROBANTE

    // Conditions on a row of `t` (without a leading AND).
    static QString Libre(Tabla t);
    // Held by run or order `numero` of `e` (output rows are held only by packing).
    static QString TomadaPor(Estacion e, Tabla t, const QString& numero);

    // The same judgements on values read: the mark column's text and TC.
    static bool EsLibre(const QString& marca);
    static bool LaTiene(Estacion e, const QString& marca, const QString& tc, const QString& numero);
    // Who holds a row, as the refusal names it: the run's number, or the order's
    // number followed by " (EMPAQUE)"; empty while free.
    static QString Tenedor(const QString& marca, const QString& tc);
    // The refusal of a piece that someone else holds.
    static Rechazo AvisoProcesada(const QString& tenedor);

    // Takes row `id` of `t` for `numero` of `e` with its entry weight. nullopt when
    // taken; else what to tell the operator (the server's refusal, "Pieza
    // inexistente!" or "ESTA PIEZA FUE PROCESADA " and its holder).
    std::optional<Rechazo> Marcar(Estacion e, Tabla t, qint64 id, const QString& numero, Money kilos) const;
    // Takes for packing `numero` (TC 'EMP') the stock half of lot `tropa`, sheet
    // `planilla`, category, side and animal `secuencia` (lot, sheet and animal
    // as numbers, the rest as text), while it is free or already `numero`'s.
    // nullopt when taken; else the server's refusal, its holder as Marcar names
    // it, or "Pieza inexistente!".
    std::optional<Rechazo> MarcarMedia(const QString& numero, const QString& tropa, const QString& planilla,
                                       const QString& categoria, const QString& lado, const QString& secuencia) const;
    // Frees row `id` while `numero` of `e` still holds it. nullopt when freed (or
    // found free); else the server's refusal, "ESTA PIEZA FUE PROCESADA " and the
    // holder that took it meanwhile, or "Pieza inexistente!".
    std::optional<Rechazo> Liberar(Estacion e, Tabla t, qint64 id, const QString& numero) const;
    // The rows `numero` of `e` holds, opened into `rs` in the database's order.
    void AbrirTomadas(Estacion e, Tabla t, const QString& numero, ado::Recordset& rs) const;

private:
    // Runs `cambio`, a change of the row of `t` meeting `fila` conditioned on who
    // holds it, for the session user. nullopt when it changed the row; else the
    // server's refusal, who holds the row now, or "Pieza inexistente!".
    // `libreEsHecho`: a row found free counts as done (a release).
    std::optional<Rechazo> cambiarMarca(const QString& cambio, Tabla t, const QString& fila, bool libreEsHecho) const;
    // Who holds the first row of `t` meeting `condicion` now, empty while free;
    // nullopt when there is no such row.
    std::optional<QString> tenedorActual(Tabla t, const QString& condicion) const;

    DB_Dll& m_db;
    QString m_usuario;
};
