#include "GlobalesSesion.h"

QString gUsuarioActual;
QString gPassword;
QString gParametroAdicional;
bool gConfidencialidad = false;
bool gUtilizarFechaDia = false;
