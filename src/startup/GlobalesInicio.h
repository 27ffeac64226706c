#pragma once
// Values of the run the start-up fills in and the screens read. The application
// user, its password and the mode word live with the data layer
// (data/GlobalesSesion.h); the settings loaded from the database in
// ConfiguracionGlobal.h.
#include "platform/runtime/Variant.h"
#include <QString>

extern QString gSeccionIni;     // workstation key: MACHINE|IDENTITY in capitals, at most 50 characters
extern QString gMenu;           // "@Menu" of the parameter string
extern QString gCaja;           // cash box or station number ("1" when the string gives none)
extern QString gConnStringODBC; // report log-on text "DSN=...; UID=...; PWD=..." (never shown or logged)
extern Variant gFlatToolbars;   // toolbar style from the suite INI file
extern qint16 gNroSkin;         // skin number last read from the suite INI file
extern QString gArchivoAyuda;   // the program's help file
