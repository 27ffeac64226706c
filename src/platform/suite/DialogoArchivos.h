#pragma once
// The print library's file-open dialog, shown through the program's dialog seam.
// The caller sets the title and filter, calls MostrarAbrir, then reads
// NombreArchivo and FueCancelado.
#include <QString>

class DialogoArchivos {
public:
    QString TituloDialogo;
    // "Description|*.ext" pairs separated by "|" ("Base de Datos de Microsoft Access |*.MDB").
    QString Filtro;
    // Which pair of the filter is offered first, counted from 1.
    int IndiceFiltro = 1;
    QString CarpetaInicial;
    // Only an existing file may be chosen: always so for opening; kept so callers
    // that set it read as they always have.
    bool ArchivoDebeExistir = true;

    // Shows the modal dialog and returns when it is closed.
    void MostrarAbrir();

    // The full path of the chosen file; "" when cancelled.
    QString NombreArchivo;
    // True when no file was chosen.
    bool FueCancelado = false;

    // The filter with the pair IndiceFiltro moved to the front.
    QString filtroOrdenado() const;
};
