#pragma once
// The piece key check of both weighing stations, without widgets: the gate a
// piece passes before it joins a run ("Cargar  >", the piece field's Enter, F5,
// the data collector, a run's pieces brought back). A half carcass (its side
// letter and its slaughter-list row, ClaveRomaneo) needs its slaughter-list row
// and its stock row, free or already the run's; a quartering output piece ("C"
// and its row, taken by packing orders) needs its row, free or already the
// order's. The result is the piece's detail for the screen to show, or the
// refusal with its message; a key reaches a statement only as a parsed number.
//
//   const ValidacionPieza::Resultado r = ValidacionPieza(gDB(), DescripcionEstacion::Cuarteo()).Validar(clave, corrida);
//   if (r.detalle) ...show it...; if (r.rechazo) ...say why...
//
// One check reads its article's kind and description once: a run's pieces
// brought back through one check read each article once.
#include "DescripcionEstacion.h"
#include "data/Rechazo.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Money.h"
#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class DB_Dll;

class ValidacionPieza {
public:
    // What a run takes: quartering runs and ovine packing orders take halves,
    // bovine packing orders quartering output pieces. The quartering station
    // reads any key as a half (a "C" key finds no stock row); a packing order
    // refuses a key of the other kind with its species.
    enum class Piezas { Medias, Salida };

    // The piece's detail as the screen shows it, each value as the operator
    // reads it (weights with the regional separator).
    struct Detalle {
        QString tropa, planilla, lado, secuencia;
        QString kg;          // the half's slaughter weight, or the output piece's weight
        QString categoria;   // the animal's category, or the output piece's article
        QString especie;     // IDRUBRO of that article ("" when there is none)
        QString descripcion; // its description
        // Read from the stock row (or the output row); false when the refusal
        // came before it: the screen leaves the date and the identity it shows.
        bool conStock = false;
        QString fechaFaena;
        QString idStock;     // the stock row's identity, or the output row's
        QString kgIngreso;   // an entry weight stamped earlier (above 0); empty otherwise
        // The run holds the row already, stamped with this weight (the output
        // row's Kg, the stock row's entry weight, 0 when it has none).
        std::optional<Money> pesoMarcado;

        // The piece's weight as its field takes it: the entry weight recorded
        // earlier, else `kg`.
        QString pesoPieza() const { return kgIngreso.isEmpty() ? kg : kgIngreso; }
    };

    struct Resultado {
        // The detail to show: the piece accepted, or a half refused because its
        // lot's slaughter list is still open (that lot is the one to close).
        std::optional<Detalle> detalle;
        std::optional<Rechazo> rechazo; // why the piece does not join the run
        bool aceptada() const { return !rechazo.has_value(); }
    };

    ValidacionPieza(DB_Dll& db, DescripcionEstacion estacion);

    // Checks `clave` as typed for run `preparacion` (the run field's text). A
    // NULL sequence or weight in the row read throws RuntimeError 94 with the
    // station's screen as source (the screen's error dialog).
    Resultado Validar(const QString& clave, const QString& preparacion, Piezas piezas = Piezas::Medias) const;
    // The same check of the quartering output row `fila` (the current row of a
    // recordset holding every column of V_MV_TROPA_CUARTEODESP) read already, with
    // the run's other pieces, as a run brings back the pieces it holds: its key
    // is "C" and the row's identity, and the row is not read again.
    Resultado ValidarSalidaLeida(const ado::Recordset& fila, const QString& preparacion) const;
    // The halves run `preparacion` holds, read in one statement (one moment's
    // truth for all of them), in the database's order: every column of each
    // stamped stock row, then the slaughter-list row its key is made of
    // (columns "romaneo_ID", "romaneo_idtropa" ...) and the stock row that row's
    // check reads ("stock_ID", "stock_NROREMITO" ...), both Null when there is
    // none. A half with more than one of either comes once for each.
    void AbrirMediasTomadas(const QString& preparacion, ado::Recordset& rs) const;
    // The check of the half of side `lado` on the current row of such a read
    // (slaughter-list and stock row both present): nothing is read again but
    // the article.
    Resultado ValidarMediaTomada(const QString& lado, const ado::Recordset& fila, const QString& preparacion) const;

    // The refusals of a key, the same on both stations.
    static Rechazo AvisoSinClave();                                    // "debe informar la pieza"
    static Rechazo AvisoClaveInvalida(const QString& clave, Piezas piezas); // no letter and number
    static Rechazo AvisoOtraEspecie(Piezas piezas);                    // a packing order of the other kind
    static Rechazo AvisoInexistente();                                 // "Pieza inexistente!"
    static Rechazo AvisoFaenaAbierta();                                // no stock row (or no output row)

private:
    Resultado validarMedia(const QString& lado, qint64 id, const QString& preparacion) const;
    Resultado validarSalida(const QString& lado, qint64 id, const QString& preparacion) const;
    // A column of a row read already, by name.
    using Columna = std::function<Variant(const char*)>;
    // The stock row of a half that has none (its slaughter list is still open).
    static const Columna kSinFila;
    // The checks of a half's rows read: its slaughter-list row, and its stock row
    // (nullptr: not read yet, the detail of the slaughter-list row alone).
    Resultado revisarMedia(const QString& lado, const Columna& romaneo, const Columna* stock,
                           const QString& preparacion) const;
    // The checks of an output row read (the current row of `rs`).
    Resultado revisarSalida(const QString& lado, const ado::Recordset& rs, const QString& preparacion) const;
    // IDRUBRO and description of the article `d.categoria` into `d`, read once
    // per article.
    void articulo(Detalle& d) const;
    // The value of a row's column the check cannot do without (NULL: error 94).
    QString requerida(const ado::Recordset& rs, const char* nombre) const;
    QString requerida(const Columna& fila, const char* nombre) const;

    DB_Dll& m_db;
    DescripcionEstacion m_estacion;
    mutable QHash<QString, std::pair<QString, QString>> m_articulos; // code: IDRUBRO, description
};
