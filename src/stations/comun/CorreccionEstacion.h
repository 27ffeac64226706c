#pragma once
// Corrections of a run's recorded rows, without widgets, for both weighing
// stations (quartering output pieces, packing boxes): changing or deleting one
// row ("Reimprimir/Modificar", "Borrar"), and edit mode's write-back of a
// corrected grid ("Confirmar Modificacion"). Rows are
// addressed by their identity and the run they belong to; a row another
// document took (its IDCOMPROBANTE set) is never changed or deleted: the
// statements themselves refuse it (RegistroPesada::CondicionSinEmpacar). A
// row changed or deleted on its own is the one its grid line shows, with the
// sequence and weight the line shows (LineaMostrada.h).
//
// Each change returns nullopt when stored, else the refusal for the screen to
// show. The grid's rows are handed over as texts, the way the grid holds them;
// a station hands over the columns its grid carries.
#include "RegistroPesada.h"
#include "DescripcionEstacion.h"
#include "LineaMostrada.h"
#include "data/Rechazo.h"
#include "data/SentenciaSQL.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class DB_Dll;

class CorreccionEstacion {
public:
    // One grid row: the cells the write-back reads.
    struct Fila {
        Fila(QString secuencia_, QString articulo_, QString kg_, QString tropa_, QString planilla_, QString idComprobante_,
             QString id_, QString observaciones_)
            : secuencia(std::move(secuencia_)), articulo(std::move(articulo_)), kg(std::move(kg_)), tropa(std::move(tropa_)),
              planilla(std::move(planilla_)), idComprobante(std::move(idComprobante_)), id(std::move(id_)),
              observaciones(std::move(observaciones_))
        {
        }

        QString secuencia;     // column 0: blank on a row that holds nothing
        QString articulo;      // column 1, "code - description"
        QString kg;            // column 2
        QString tropa;         // column 3
        QString planilla;      // column 4
        QString idComprobante; // column 6: the document that took the row
        QString id;            // column 9: the stored row, when there is one
        QString observaciones; // column 10: blank is NULL
        // What only one station's grid carries: the new sequence (the row's
        // position, quartering), the production day (quartering) and the pieces
        // in a box (packing). Not given: the stored value stays.
        std::optional<int> nuevaSecuencia;
        std::optional<QString> fechaElaboracion;
        std::optional<QString> bultos;
    };

    // `fechaServidor` empty: ModGlobal::FechaServidor (the registration time of
    // a row the grid adds).
    CorreccionEstacion(DB_Dll& db, QString usuario, DescripcionEstacion estacion, std::function<QDateTime()> fechaServidor = {});

    // The identity a grid row names; false when it holds no whole number above 0.
    static bool IdDe(const QString& celda, qint64* id);
    // Another document took the row: its IDCOMPROBANTE holds text.
    static bool Tomada(const QString& marca) { return !marca.trimmed().isEmpty(); }
    // The article code of a grid row's "code - description" cell, right-aligned
    // in the 25 characters the rows store it in.
    static QString CodigoArticulo(const QString& articulo);

    // The station's refusal of a row another document took
    // (DescripcionEstacion::avisoTomada): a quartering piece the packing station
    // took ("Pieza no disponible", naming the grid's article and `accion`,
    // "modificar" or "eliminar"), a packing box a later document took ("Caja no
    // disponible").
    Rechazo AvisoTomada(const QString& articulo, const QString& accion) const;

    // What the weight field asks of a recorded row ("Reimprimir/Modificar"):
    // nothing (empty: only its label is reprinted), its deletion (an explicit
    // 0), or its new weight. A text that is no number is refused as every typed
    // weight is (RegistroPesada::AvisoPesoInvalido), a weight outside `limites`
    // with their messages; a refusal stores nothing.
    struct PesoFila {
        enum Accion { Nada, Borrar, Cambiar } accion = Nada;
        Money peso;
        std::vector<Rechazo> avisos;
    };
    static PesoFila LeerPeso(const QString& kilos, const RegistroPesada::Limites& limites);

    // One recorded row changed: its weight, its article (the grid's "code -
    // description") and what only one station's screen gives, the remark and
    // the input piece's lot and sheet (quartering); not given, they stay.
    struct Cambio {
        Money peso;
        QString articulo;
        std::optional<QString> observaciones; // blank is NULL
        std::optional<qint64> planilla;
        std::optional<qint64> tropa;
    };
    // Stores `cambio` in the row of run `preparacion` that `linea` shows, in the
    // statement that finds it as shown and free; nullopt when stored. Otherwise
    // nothing is stored: `tomada` when the row is there as shown but another
    // document took it, LineaMostrada::ListaCambiada when it is not.
    std::optional<Rechazo> Modificar(const LineaMostrada& linea, qint64 preparacion, const Cambio& cambio,
                                     const Rechazo& tomada) const;
    // Deletes the row of run `preparacion` that `linea` shows, as Modificar stores.
    std::optional<Rechazo> Borrar(const LineaMostrada& linea, qint64 preparacion, const Rechazo& tomada) const;

    // Writes the grid back as run `preparacion`'s rows in one transaction, row by
    // identity. The typed cells are read first by the typed-number rule: a
    // weight that is no number, or pieces that are no whole number, refuse the
    // write naming the cell's row (its place among `filas`, from 1), and
    // nothing is stored. A complete row (sequence, article and a weight above 0) is
    // updated, or inserted when it has no identity; a stored row given a weight
    // of 0 is deleted; another incomplete row and a row the grid shows as taken
    // are left as they are; of the stored rows the grid no longer shows, only
    // those in `quitadas` are deleted. The run,
    // piece key, marks and registration time of a stored row are never
    // rewritten. A row taken meanwhile is refused with `tomada` (naming the
    // row's article); any refusal rolls all of it back.
    std::optional<Rechazo> GrabarGrilla(qint64 preparacion, const std::vector<Fila>& filas, const std::vector<qint64>& quitadas,
                                        const std::function<Rechazo(const Fila&)>& tomada) const;

private:
    static Rechazo AvisoCelda(const QString& texto);
    QDateTime ahora() const;
    SentenciaSQL borrado(qint64 id, qint64 preparacion) const;
    // Runs `s`, kept to the row `linea` shows; the refusal when it changed nothing.
    std::optional<Rechazo> cambiarLinea(const SentenciaSQL& s, const LineaMostrada& linea, qint64 preparacion,
                                        const Rechazo& tomada) const;

    DB_Dll& m_db;
    QString m_usuario;
    DescripcionEstacion m_estacion;
    std::function<QDateTime()> m_fechaServidor;
};
