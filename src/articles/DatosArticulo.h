#pragma once
// The article screen's values as the save reads and writes them: the entry fields
// by data field, the classification description boxes, the two data check boxes,
// whether a picture is shown, and the screen state the save shares.
#include "data/Rechazo.h"
#include <QString>
#include <optional>

struct DatosArticulo {
    // Entry fields (txtfields by DataField).
    QString IdArticulo;
    QString Descripcion;
    QString Precio;
    QString IdUnidad;
    QString IdRubro;
    QString IdTipo;
    QString IdFamilia;
    QString Costo;
    QString Codigo; // the bar code
    QString TasaIVA;
    QString Utl_P1;
    QString CodigoArtProveedor;
    QString CuentaProveedor;
    QString RutaImagen;
    // Description boxes (TxtDesc) of rubro, type and unit, as typed.
    QString DescRubro;
    QString DescTipo;
    QString DescUnidad;
    // Data check boxes (ChkFields): 0 unticked, anything else ticked.
    int Exento = 0;
    int Pesable = 0;
    // imglogo holds a picture.
    bool HayImagen = false;

    // Screen state.
    bool ArticuloExiste = false;
    bool ArticuloNuevo = false;
    QString pIdLista;
    QString CarpetaImagenes;
    int LongitudCodigo = 5;
};

// Every text the save writes is stored without single quotes, as the statement
// builder has always stored them; the save's lookups compare that stored form.
void QuitarComillas(DatosArticulo& d);

// What the screen shows after a save.
struct ResultadoGrabacion {
    bool EnCurso = false;  // another save was running: nothing was done
    bool HayError = false; // the save failed; nothing of it was written
    QString CodArtNuevo;   // the new article's code, right-aligned in 25
    // What the screen tells the operator once the save is over: why nothing was
    // written (with HayError), or, the article saved, that its picture columns were
    // refused. None when there is nothing to tell, or when the save told it while
    // it ran (its error dialog, a question answered No).
    std::optional<Rechazo> rechazo;
};
