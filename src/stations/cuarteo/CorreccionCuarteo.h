#pragma once
// Correcting a run's recorded output, without widgets: one piece's weight,
// article, remark, lot and sheet; deleting one piece; writing a whole corrected
// grid back (edit mode's "Confirmar Modificacion"). A piece the packing station
// took is never changed or deleted: the statements themselves refuse it
// (RegistroPesada::CondicionSinEmpacar).
//
// Each change returns nullopt when stored, else what to tell the operator. The
// grid's rows are handed over as texts, the way the grid holds them.
#include "stations/comun/AvisoOperador.h"
#include "stations/comun/PreparacionEstacion.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class DB_Dll;

class CorreccionCuarteo {
public:
    // One grid row: its position (the new sequence) and the cells the write-back reads.
    struct Fila {
        int posicion = 0;
        QString secuencia;        // column 0
        QString articulo;         // column 1, "code - description"
        QString kg;               // column 2
        QString tropa;            // column 3
        QString planilla;         // column 4
        QString idComprobante;    // column 6: the packing mark
        QString fechaElaboracion; // column 7
        QString id;               // column 9: the stored row, when there is one
        QString observaciones;    // column 10
    };

    // `fechaServidor` empty: ModGlobal::FechaServidor.
    CorreccionCuarteo(DB_Dll& db, QString usuario, std::function<QDateTime()> fechaServidor = {});

    // The identity a grid row names; false when it holds no whole number above 0.
    static bool IdDe(const QString& celda, qint64* id);
    // The packing station took the row: its packing mark holds text.
    static bool Empacada(const QString& marca) { return !marca.trimmed().isEmpty(); }
    // "Pieza no disponible" for the piece shown as `articulo`; `accion` is
    // "modificar" or "eliminar".
    static AvisoOperador AvisoEmpacada(const QString& articulo, const QString& accion);

    // Stores the weight, the article of `articulo`, the remark (blank: NULL) and,
    // when given, the lot and sheet of piece `id`.
    std::optional<AvisoOperador> ModificarPieza(qint64 id, const QString& pesoTexto, const QString& articulo,
                                                const QString& observaciones, std::optional<qint64> planilla,
                                                std::optional<qint64> tropa);
    // Deletes piece `id` (shown as `articulo`).
    std::optional<AvisoOperador> BorrarPieza(qint64 id, const QString& articulo);

    // Writes the grid back as run `preparacion`'s output in one transaction: rows
    // are kept by identity (run, piece key, packing mark and registration time of
    // a stored row are never rewritten), incomplete rows are skipped, new rows are
    // inserted, and only the stored rows in `quitadas` that the grid no longer
    // shows are deleted. Any refusal rolls all of it back.
    std::optional<AvisoOperador> GrabarCorrida(qint64 preparacion, const std::vector<Fila>& filas,
                                               const std::vector<qint64>& quitadas);

private:
    QDateTime ahora() const;
    // The refused change as the corrections show it: the critical "Aviso" box.
    std::optional<AvisoOperador> rechazo(class TransaccionGuardada* transaccion = nullptr);

    DB_Dll& m_db;
    PreparacionEstacion m_preparacion;
    std::function<QDateTime()> m_fechaServidor;
};
