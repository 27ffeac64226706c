#pragma once
// The program folder: where the connection object's error log, the saved
// connections, the query-mask file and the suite programs live. Tests point it at a
// folder of their own.
#include <QString>

// The folder ending in "/" (the running executable's folder unless one was set).
QString CarpetaPrograma();
// Sets the folder for the rest of the run; "" goes back to the executable's folder.
void FijarCarpetaPrograma(const QString& carpeta);
// The running program's file name without folder and extension.
QString NombreEjecutable();
