#pragma once
// The suite's environment component: who and where the station is, and the
// system's handler for documents and addresses.
#include "platform/runtime/Variant.h"
#include <QString>

class QObject;

class EntornoSistema {
public:
    // The computer's host name (the workstation key, the PC column of audit rows).
    QString NombreMaquina() const;
    // The operating-system user running the program; callers upper-case it.
    QString NombreIdentidad() const;
    // A folder the program may write to (created when missing), without a final separator.
    QString CarpetaTrabajo() const;
    // The suite's common appearance for a form (the same as UtilidadesComunes').
    void PrepararFormulario(QObject* formulario) const;

    // Opens a document or address with the application the system associates
    // with it. Addresses are limited to http, https and mailto; a document must be
    // an existing file. Window handle, operation, parameters, folder and show mode
    // are accepted as the callers pass them and not needed here. Returns a value
    // above 32 when the handler was started, 2 for a missing file and 31 for an
    // address or file nothing may open, as the shell's call does.
    long EjecutarDocumento(long ventana, const QString& operacion, const QString& archivo,
                           const QString& parametros, const QString& carpeta, long modo) const;
};

// The program-wide instance, created on first use.
EntornoSistema& gEntorno();
