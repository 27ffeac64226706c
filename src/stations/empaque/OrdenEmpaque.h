#pragma once
// Packing orders without widgets: the order shown at start-up, whether a number
// is in use, taking the next number with its header, finishing an order, reading
// its header, and the species its stamps give it. Order numbers reach a statement
// only as whole numbers above 0.
#include "stations/comun/PreparacionEstacion.h"
#include "platform/runtime/Variant.h"
#include <QString>
#include <optional>

class DB_Dll;

class OrdenEmpaque {
public:
    // `usuario` writes the headers and is the session user of the changes.
    OrdenEmpaque(DB_Dll& db, QString usuario);

    // The order field's text as a whole number above 0; nullopt otherwise.
    static std::optional<qint64> Numero(const QString& texto);
    // "La orden de produccion '...' no es un numero valido".
    static AvisoOperador AvisoNumero(const QString& texto);

    // Primary and edit modes: the highest open order, else the next number;
    // secondary mode: the order finished last, else the next number.
    long UltimoIngresoAbierto(bool secundario) const;
    // The highest order that has a header (0 without any).
    qint64 Mayor() const;
    // An order is in use once it has a header, a stamped piece or a box.
    bool EnUso(qint64 numero) const;
    // Takes the number after the highest and writes its header in one
    // transaction, writing only while nobody holds that number: the new number,
    // or nullopt (the refusal or "ya fue iniciada" in `aviso`).
    std::optional<qint64> CrearSiguiente(std::optional<AvisoOperador>& aviso) const;
    // Writes the header of `numero` unless it has one; the server's refusal, if any.
    std::optional<AvisoOperador> Nuevo(qint64 numero) const;

    // Finishes the order: nullopt when done, else why not (refused, or no header).
    std::optional<AvisoOperador> Finalizar(qint64 numero) const;

    struct Cabecera {
        bool existe = false;
        Variant finalizacion; // Null while open
        QString controladoPor;
    };
    Cabecera LeerCabecera(qint64 numero) const;

    // The species the order's stamps give it: true ovine (stock halves), false
    // bovine (quartering output rows); nullopt for an order without stamps.
    std::optional<bool> EspecieDeSusMarcas(qint64 numero) const;

private:
    QString insertCabecera(qint64 numero) const;

    DB_Dll& m_db;
    QString m_usuario;
};
