#pragma once
// The suite's INI store. Each store is one INI file in the configuration folder:
// the folder named by the environment variable STATION_CONFIG_DIR, else
// "EntradaCuarteo" under the user's configuration folder. Store names are file
// names matched in any letter case ("LANZADOR.INI" and "lanzador.ini" are one
// store); a name without an extension gets ".ini" ("Lumerio" is "Lumerio.ini").
// Sections and keys match in any letter case. A missing store, section or key
// reads as the default; writing creates what is missing and keeps every other line.
// Failures raise a RuntimeError: 52 for a store name that is not a plain file
// name, 5 for a section, key or value a line cannot hold, 75 when the file
// cannot be read or written.
#include "platform/runtime/Variant.h"
#include <QString>

class ArchivoIni {
public:
    QString LeerValor(const QString& almacen, const QString& seccion, const QString& clave,
                      const Variant& porDefecto = Variant()) const;
    void EscribirValor(const QString& almacen, const QString& seccion, const QString& clave,
                       const Variant& valor) const;

    static QString CarpetaConfiguracion();
    // The file that holds the store: an existing file of that name in any letter
    // case, else the name as given (with ".ini" when it has no extension).
    QString RutaAlmacen(const QString& almacen) const;
};

// The program-wide instance, created on first use.
ArchivoIni& gArchivoIni();
