#pragma once
// The run headers of a weighing station, without widgets, for both stations (a
// quartering run in V_MV_TROPA_CUARTEO_CAB, a packing order in
// V_MV_TROPA_EMPAQUE_CAB): reading one, whether a number may be shown again or
// takes pieces, creating the next number, creating a missing header and
// finishing a run. Numbers reach a statement only as whole numbers above 0;
// every change is made for the session user, and a refusal comes back as the
// refusal value for the screen to show.
//
//   CabeceraEstacion cabeceras(gDB(), gUsuarioActual, DescripcionEstacion::Empaque());
//   std::optional<Rechazo> no;
//   if (const std::optional<qint64> n = cabeceras.CrearSiguiente(no)) ... else if (no) no->Mostrar();
#include "DescripcionEstacion.h"
#include "data/Rechazo.h"
#include "platform/runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class DB_Dll;

class CabeceraEstacion {
public:
    // `usuario` writes the headers and is the session user of the changes;
    // `fechaServidor` empty: ModGlobal::FechaServidor.
    CabeceraEstacion(DB_Dll& db, QString usuario, DescripcionEstacion estacion, std::function<QDateTime()> fechaServidor = {});

    // The run field's text as a whole number above 0; nullopt otherwise.
    static std::optional<qint64> Numero(const QString& texto);
    // "La orden de produccion '...' no es un numero valido".
    static Rechazo NoEsNumero(const QString& texto);
    // "La orden de produccion N esta finalizada": it takes no more pieces.
    static Rechazo AvisoFinalizada(qint64 numero);

    struct Cabecera {
        bool existe = false;
        Variant finalizacion; // Null while open
        QString controladoPor;

        bool abierta() const { return existe && finalizacion.isNull(); }
    };
    Cabecera Leer(qint64 numero) const;
    // The highest number that has a header (0 without any).
    qint64 Mayor() const;
    // The run holds something: a piece it took or a row weighed in it.
    bool ConPiezas(qint64 numero) const;
    // "Nueva " shows `numero` again instead of creating the next: it is open and
    // holds nothing yet.
    bool Reutilizable(qint64 numero) const;
    // The number has no header and is not the next free one either.
    bool Inexistente(qint64 numero) const;

    // Takes the number after the highest and writes its header in one
    // transaction, writing only while nobody holds that number, so two stations
    // pressing "Nueva " at once never share a run. With `esperada`, only when
    // that is the next free number. The new number, or nullopt with the refusal
    // in `no` ("no existe", "ya fue iniciada en otro puesto", the server's).
    std::optional<qint64> CrearSiguiente(std::optional<Rechazo>& no, std::optional<qint64> esperada = std::nullopt) const;
    // Writes the header of `numero` unless it has one; the server's refusal, if any.
    std::optional<Rechazo> Crear(qint64 numero) const;
    // The run takes pieces: its header is open; the next free number gets its
    // header now. Otherwise why not ("no es un numero valido", "esta finalizada",
    // "no existe"...).
    std::optional<Rechazo> ExigirAbierta(const QString& texto) const;
    // "esta finalizada" when run `numero`'s header is stamped finished: it takes
    // no more pieces. A number without a header is not refused here.
    std::optional<Rechazo> ExigirSinFinalizar(qint64 numero) const;
    // Stamps the run finished; nullopt when done, else why not (refused, or no header).
    std::optional<Rechazo> Finalizar(qint64 numero) const;

private:
    QDateTime ahora() const;
    QString sentenciaCabecera(qint64 numero) const;
    bool hayFila(const QString& sql) const;

    DB_Dll& m_db;
    QString m_usuario;
    DescripcionEstacion m_estacion;
    std::function<QDateTime()> m_fechaServidor;
};
