#pragma once
// The program's side of the benchmarks: its data folder and its connection on a
// demo database there, opened as the program opens it.
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include <QFile>
#include <QString>

namespace bench {

// The data folder the engine and the program read.
inline void usarCarpeta(const QString& carpeta)
{
    qputenv("STATION_DATA_DIR", QFile::encodeName(carpeta));
    FijarCarpetaPrograma(carpeta);
}

// Opens `db` on the embedded engine's database `nombre` (its user and password
// the same, as the demo's); the outcome is db.gOpenFlag.
inline void abrirDemo(DB_Dll& db, const QString& nombre, bool muestraError)
{
    db.gServidor = QStringLiteral("(local)");
    db.gDBName = db.gUsuario = db.gUserPassWord = nombre;
    db.OpenServerADODB(false, 3, QString(), true, muestraError);
}

} // namespace bench
