#include "GlobalesInicio.h"

QString gSeccionIni;
QString gMenu;
QString gCaja;
QString gConnStringODBC;
Variant gFlatToolbars;
qint16 gNroSkin = 0;
QString gArchivoAyuda;
