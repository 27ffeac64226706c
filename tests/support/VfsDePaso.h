#pragma once
// Makes every connection the process opens from now on (the SQLite ODBC driver's
// included) go through a VFS of the test's own that passes each call to the
// engine's unix VFS under another name. The files are the unix VFS's own, but the
// station no longer trusts what it reads from their handles (a handle of a VFS it
// does not know), and notes the journal beside a file by its path: the way it
// takes with an engine whose file records it cannot read. Installed once; false
// when the engine has no unix VFS to pass to.
#include <sqlite3.h>

inline bool PasarPorOtraVfs()
{
    static sqlite3_vfs dePaso;
    static const bool instalada = [] {
        sqlite3_vfs* motor = sqlite3_vfs_find("unix");
        if (!motor)
            return false;
        dePaso = *motor;
        dePaso.pNext = nullptr;
        dePaso.zName = "prueba-de-paso";
        dePaso.pAppData = motor;
        dePaso.xOpen = [](sqlite3_vfs* vfs, sqlite3_filename nombre, sqlite3_file* archivo, int flags, int* salida) {
            auto* debajo = static_cast<sqlite3_vfs*>(vfs->pAppData);
            return debajo->xOpen(debajo, nombre, archivo, flags, salida);
        };
        dePaso.xDelete = [](sqlite3_vfs* vfs, const char* nombre, int sincronizar) {
            auto* debajo = static_cast<sqlite3_vfs*>(vfs->pAppData);
            return debajo->xDelete(debajo, nombre, sincronizar);
        };
        dePaso.xAccess = [](sqlite3_vfs* vfs, const char* nombre, int flags, int* salida) {
            auto* debajo = static_cast<sqlite3_vfs*>(vfs->pAppData);
            return debajo->xAccess(debajo, nombre, flags, salida);
        };
        dePaso.xFullPathname = [](sqlite3_vfs* vfs, const char* nombre, int largo, char* salida) {
            auto* debajo = static_cast<sqlite3_vfs*>(vfs->pAppData);
            return debajo->xFullPathname(debajo, nombre, largo, salida);
        };
        return sqlite3_vfs_register(&dePaso, 1) == SQLITE_OK;
    }();
    return instalada;
}
