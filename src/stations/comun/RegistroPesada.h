#pragma once
// Recording one weighed row of a station's run, without widgets: the rules of
// "Confirma Pesada" for a quartering output piece or a packing box (the tables
// come with the settings). It validates what the operator entered, records
// the piece inside a guarded transaction (the sequence is taken inside it, where
// the database's write lock keeps two stations from sharing a number), reads the
// new row's identity back in the insert's own batch and commits. Any way out
// that did not commit rolls back, so a refused piece leaves no row and no open
// transaction.
//
// The result is the recorded {id, secuencia}, or the refusal: the messages for
// the operator in order and the field to put the focus on. The screen shows them
// (RegistroPesada never shows a box).
//
//   RegistroPesada registro(gDB(), {PesoMinimo, PesoMaximo}, {gUsuarioActual});
//   const RegistroPesada::Resultado r = registro.Registrar(pesada);
#include "data/Rechazo.h"
#include "LineaMostrada.h"
#include "PreparacionEstacion.h"
#include "SecuenciasDadas.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class DB_Dll;
class TransaccionGuardada;

class RegistroPesada {
public:
    // The run's state the rules depend on.
    struct Limites {
        double minimo = 0; // kilos; a weight below is refused
        double maximo = 0; // kilos; a weight above is refused

        // Both stations' limits, from the settings "Romaneo_PesoMinimoValido" and
        // "Romaneo_PesoMaximoValido" read through `cfg`: a value of 0 (a missing
        // or non-numeric setting included) gives 5 and 600 kg; any other,
        // negative ones too, is used as it is.
        static Limites Leer(const std::function<QString(const QString&)>& cfg);
        // "Minimo Permitido : 5 kg" and "Maximo Permitido : 600 kg", as the
        // operator reads numbers.
        QString TextoMinimo() const;
        QString TextoMaximo() const;
        // The limit messages of a weight outside the limits, in order (both when
        // the minimum is above the maximum); none when within them.
        std::vector<Rechazo> Avisos(Money peso) const;
        // The same for a weight as typed (what every weight field checks): a
        // text that is no number (NumeroTecleado) is refused as such
        // (AvisoPesoInvalido) and never read as a number; a number beyond what
        // an amount holds is above the maximum (below the minimum when
        // negative); an empty text reads as 0.
        std::vector<Rechazo> Avisos(const QString& peso) const;
    };
    struct Ajustes {
        QString usuario;                      // the session user of the changes
        std::function<QDateTime()> fechaServidor; // the server's clock (empty: ModGlobal::FechaServidor)
        DescripcionEstacion estacion = DescripcionEstacion::Cuarteo();
        // Secondary packing weighs the boxes of orders primary packing finished;
        // every other recording refuses a run that is finished.
        bool finalizadaAdmitida = false;
        // The sequences the station gave (its screen keeps them): a recording
        // notes its own, and after a lost link gives none again (none: the
        // file's highest sequence alone).
        SecuenciasDadas* dadas = nullptr;
    };

    // What the operator entered, as the fields hold it.
    struct Pesada {
        QString preparacion; // the run
        QString producto;    // the article code as typed
        QString kilos;       // the weight as typed (regional separator)
        QString tropa;       // the input piece's lot and sheet
        QString planilla;
        QString pieza;       // the input piece's key, stored with the output piece
        // A packing box: the pieces in it as typed (a whole number from 1 to the
        // column's range, refused otherwise) and its two marks. A box need not
        // come from one lot: an empty lot or sheet is 0.
        std::optional<QString> bultos;
        bool congelado = false;
        bool alvacio = false;
        // The weight was copied from a recorded row (a click on the grid) and
        // neither weighed nor typed since: it serves a correction of that row,
        // never a new one.
        bool pesoCopiado = false;
    };

    // The entry fields a refusal sends the operator to, by data field (both
    // stations' screens name them so).
    static inline const QString kProducto = QStringLiteral("Categoria");
    static inline const QString kKilos = QStringLiteral("kilos");
    static inline const QString kPieza = QStringLiteral("PIEZA");
    static inline const QString kBultos = QStringLiteral("Piezas");

    struct Resultado {
        qint64 id = 0;        // the recorded row; 0 when refused
        short secuencia = 0;  // the sequence taken inside the transaction (also for a refused insert)
        // The refusal's messages, in order (none when recorded); the last names
        // the field the operator goes back to.
        std::vector<Rechazo> avisos;
        // What the screen shows along the way: the product's description once it
        // was found, and the weight as the operator reads it once within limits.
        std::optional<QString> descripcionProducto;
        std::optional<QString> pesoTexto;
        // The server's time of the recording (one read serves both dates): the
        // registration time, and its day as the production date.
        QDateTime fechaAlta;
        // A read failed and the connection object's error dialog told it: the
        // operator's answer (Abort, or any that does not read again) leaves the
        // confirmation, with no message of its own (never "no such article").
        bool lecturaFallida = false;

        bool registrada() const { return id > 0; }
        QString campo() const { return avisos.empty() ? QString() : avisos.back().campo; }
        // Refused with `no` alone.
        Resultado& Negar(Rechazo no)
        {
            avisos = {std::move(no)};
            return *this;
        }
    };

    RegistroPesada(DB_Dll& db, Limites limites, Ajustes ajustes);

    // The checks every confirmation makes: a product given and known, a weight
    // within the limits (and a box's pieces). Accepted: pesoTexto holds the
    // weight to store. What a correction of a recorded row checks.
    Resultado Validar(const Pesada& pesada);
    // The checks of a new piece: Validar's, after refusing a weight copied from
    // the grid.
    Resultado ValidarNueva(const Pesada& pesada);
    // Validates and records a new piece of the run; a run finished meanwhile
    // (its header stamped) takes none.
    Resultado Registrar(const Pesada& pesada);
    // A new piece of a run whose header may still be missing (the next free
    // number, shown without one): ValidarNueva's checks first; only a piece that
    // passed them, with an input piece to come from (`conPieza`), has the run's
    // header checked (CabeceraEstacion::ExigirAbierta: open, or the next free
    // number's header written now), and only while the run is not `abierta`, the
    // run last found open (0: none), which then names this one. Then Registrar.
    // A refused header comes back in `cabecera`, with nothing checked further.
    struct Confirmacion {
        Resultado pesada;
        std::optional<Rechazo> cabecera;
    };
    Confirmacion RegistrarEnCorrida(const Pesada& pesada, bool conPieza, qint64& abierta);
    // A recorded row chosen on the grid, once Validar accepted: stores
    // `pesoTexto` as the weight (and, for a box, `bultos` as its pieces) of the
    // row of run `preparacion` that `linea` shows, in the statement that finds
    // it as shown and free. A row taken meanwhile is refused with `empacada`,
    // one no longer as shown with LineaMostrada::ListaCambiada.
    Resultado CorregirPeso(const LineaMostrada& linea, qint64 preparacion, const QString& pesoTexto,
                           const Rechazo& empacada, std::optional<qint64> bultos = std::nullopt);

    // The condition that keeps a change off rows the packing station took: the
    // statement itself refuses them, whatever a screen's copy of the mark says.
    static QString CondicionSinEmpacar();
    // "El peso ingresado no es un numero valido!": the answer of every path a
    // weight is typed on (both stations, every mode) to a text that is no
    // number, before anything is converted or stored.
    static Rechazo AvisoPesoInvalido();
    // The answer to a weight as typed that no amount can take, before anything
    // is converted or stored: AvisoPesoInvalido for a text that is no number,
    // the maximum's refusal for digits beyond what an amount holds (the
    // minimum's when negative); nullopt for a number or an empty text (what an
    // empty field means is the caller's).
    static std::optional<Rechazo> AvisoNoEsNumero(const QString& peso);
    // A weight as the operator reads it (regional decimal separator).
    static QString TextoPeso(Money peso);
    // The limit messages of a weight outside the limits (Limites::Avisos).
    std::vector<Rechazo> AvisosLimites(Money peso) const { return m_limites.Avisos(peso); }
    std::vector<Rechazo> AvisosLimites(const QString& peso) const { return m_limites.Avisos(peso); }
    // A box's pieces as typed: nullopt for a whole number from 1 an INT column
    // holds; "Debe informar la cantidad de piezas para la caja!" for any other
    // count, a whole number beyond the column's range told by the range.
    static std::optional<Rechazo> AvisoBultos(const QString& bultos);
    // "El peso fue copiado de la grilla: pese la pieza o ingrese su peso".
    static Rechazo AvisoPesoCopiado();

private:
    // The checks both modes share; false when refused (`r` then holds why).
    // `fechaElaboracion` receives the production date of a new piece, `peso` the
    // weight read (what `pesoTexto` shows).
    bool validar(const Pesada& pesada, Resultado& r, QString& fechaElaboracion, Money& peso);
    // The time of the recording: the settings' clock when they give one, else the
    // server's value `leida` (read along with the product).
    QDateTime ahora(const Variant& leida) const;

    DB_Dll& m_db;
    Limites m_limites;
    Ajustes m_ajustes;
    PreparacionEstacion m_preparacion;
};
