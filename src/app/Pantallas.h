#pragma once
// The program's one host table: screens the station does not open are started with
// "--pantalla=NAME" (and actions such as closing a lot with "--NAME=VALUE"), so a
// script or a person reaches them without the station window.
#include <QString>
#include <QStringList>
#include <span>

namespace app {

// The command line split into "--name=value" options and the parameter string
// (every other argument, joined with blanks, as the start-up reads it).
struct LineaComandos {
    QString pantalla;          // --pantalla=NAME, empty when absent
    QStringList opciones;      // every other "--name=value", as given
    QString parametros;        // the start-up's parameter string

    static LineaComandos Leer(const QStringList& argumentos); // argumentos without the program
    QString Opcion(const QString& nombre) const;                // value of --nombre=..., else empty
    bool Tiene(const QString& nombre) const;
};

// One entry: runs the start-up with the parameter string, opens its screen or does
// its action, and returns the program's exit code. QApplication and the dialog seam
// exist when it runs.
struct Pantalla {
    const char* nombre;
    int (*abrir)(const LineaComandos& linea);
};

std::span<const Pantalla> Pantallas();
const Pantalla* BuscarPantalla(const QString& nombre); // letter case ignored; nullptr if unknown

} // namespace app
