#pragma once
// Opening a connection object on an embedded database of the data folder
// (STATION_DATA_DIR, as DemoDatabase points it), the way the start-up opens the
// program's: server "(local)", the database's name as login and password.
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"

// Opens `db` on the database `nombre`: another station's connection in a test, or
// the program-wide one (AbrirGDB). `muestraError` false keeps a failure out of
// the error box (a test thread has no window to show it in).
inline DB_Dll& AbrirConexion(DB_Dll& db, const QString& nombre, bool muestraError = true)
{
    db.gServidor = QStringLiteral("(local)");
    db.gDBName = db.gUsuario = db.gUserPassWord = nombre;
    db.OpenServerADODB(false, 3, QString(), true, muestraError);
    return db;
}

// Opens the program-wide connection object on the database `nombre` for the
// application user `usuario` (also how a test's child process opens the database
// its parent prepared).
inline DB_Dll& AbrirGDB(const QString& nombre, const QString& usuario = QStringLiteral("admin"))
{
    gUsuarioActual = usuario;
    return AbrirConexion(gDB(), nombre);
}
