#pragma once
// A recorded row of a weighing station (a quartering output piece, a packing
// box) as a line of the station's grid shows it: its identity, sequence and
// weight. The file may no longer hold the row so: another station corrected
// or deleted it, or another program put the database back (a `.restore`, after
// which the pieces recorded since the copy are gone and the next ones take
// their identities and sequences again, with other weights). So an act on a
// line is done only on the row the file holds as the line shows it: the
// statement that deletes or changes it carries the three values in its
// condition, and a label is reprinted only from the read that finds them;
// otherwise nothing is written or printed, the operator is told the list
// changed, and the screen loads it again.
#include "DescripcionEstacion.h"
#include "data/Rechazo.h"
#include "platform/runtime/Money.h"
#include <QString>
#include <optional>

class DB_Dll;
class SentenciaSQL;

struct LineaMostrada {
    qint64 id = 0;
    qint64 secuencia = 0;
    Money kg;

    // The line of a grid row's cells as shown; nullopt when one of them holds
    // no number (the grid's empty last row, a row deleted from it).
    static std::optional<LineaMostrada> De(const QString& id, const QString& secuencia, const QString& kg);

    // Keeps statement `s` to this row of run `preparacion` as the line shows it.
    void Condiciones(SentenciaSQL& s, qint64 preparacion) const;
    // The record selection of the row's label, in the table name the station's
    // label templates answer to: the label is read only as the line shows it.
    QString SeleccionEtiqueta(const DescripcionEstacion& estacion) const;

    // Whether run `preparacion` holds the row as the line shows it, taken or not
    // (nullopt: the read failed, and its error is in the connection's errors).
    std::optional<bool> EnArchivo(DB_Dll& db, const DescripcionEstacion& estacion, qint64 preparacion) const;
    // Why a statement kept to this row changed nothing: the row is there as
    // shown, so another document took it (`tomada`); or the list changed.
    Rechazo PorQueNo(DB_Dll& db, const DescripcionEstacion& estacion, qint64 preparacion, const Rechazo& tomada) const;

    // After the row's label was asked for with SeleccionEtiqueta and `leidas`
    // rows were read for it: none, and the file does not hold the row as shown
    // (not a print that failed and said why), gives ListaCambiada.
    std::optional<Rechazo> TrasEtiqueta(DB_Dll& db, const DescripcionEstacion& estacion, qint64 preparacion,
                                        int leidas) const;

    // "La lista cambio: ...": the line chosen is no longer in the file as shown.
    static Rechazo ListaCambiada();

    bool operator==(const LineaMostrada&) const = default;
};
