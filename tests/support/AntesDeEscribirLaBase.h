#pragma once
// Another program that acts at a moment inside the engine's own work: just before
// the engine's next write into a database file, which in WAL mode only a
// checkpoint makes (e.g. a copy written over the file while the station's own
// checkpoint runs, between the station's looks). No clock is involved: the moment
// is the write itself.
//
// While an object lives, the connections the process opens (the station's, by
// either route, and another program's in this process) reach their files through
// a layer put in front of the machine's own file system layer (the engine's VFS)
// as the default; it only passes every call on, and runs what it was given once,
// at that write. A connection opened through it keeps working after the object is
// gone (the layer stays, with nothing to run).
#include <sqlite3.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

class AntesDeEscribirLaBase {
public:
    AntesDeEscribirLaBase()
    {
        Capa& capa = laCapa();
        if (!capa.real) {
            capa.real = sqlite3_vfs_find(nullptr);
            capa.vfs = *capa.real;
            capa.vfs.zName = "antes-de-escribir-la-base";
            capa.vfs.szOsFile = int(sizeof(Archivo)) + capa.real->szOsFile;
            capa.vfs.xOpen = &abrir;
            capa.vfs.pNext = nullptr;
        }
        EXPECT_EQ(sqlite3_vfs_register(&capa.vfs, 1), SQLITE_OK);
    }
    ~AntesDeEscribirLaBase()
    {
        laCapa().hacer = nullptr;
        sqlite3_vfs_unregister(&laCapa().vfs);
    }
    AntesDeEscribirLaBase(const AntesDeEscribirLaBase&) = delete;
    AntesDeEscribirLaBase& operator=(const AntesDeEscribirLaBase&) = delete;

    // `hacer` runs once, just before the engine's next write into a database file.
    void alEscribir(std::function<void()> hacer) { laCapa().hacer = std::move(hacer); }
    // It ran.
    bool hecho() const { return !laCapa().hacer; }

private:
    struct Capa {
        sqlite3_vfs* real = nullptr;
        sqlite3_vfs vfs {};
        std::function<void()> hacer;
    };
    static Capa& laCapa()
    {
        static Capa capa;
        return capa;
    }
    // A database file opened through the layer: the machine's own file follows it.
    struct Archivo {
        sqlite3_file base;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<Archivo*>(f) + 1); }

    static int abrir(sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* f, int flags, int* salida)
    {
        sqlite3_vfs* propio = laCapa().real;
        // Its journals and other files are the machine's own, in the same room.
        if (!(flags & SQLITE_OPEN_MAIN_DB))
            return propio->xOpen(propio, nombre, f, flags, salida);
        f->pMethods = nullptr;
        const int rc = propio->xOpen(propio, nombre, real(f), flags, salida);
        if (real(f)->pMethods)
            f->pMethods = &metodos();
        return rc;
    }

    static const sqlite3_io_methods& metodos()
    {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods m {};
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); };
            m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
                if (std::function<void()> hacer = std::exchange(laCapa().hacer, nullptr))
                    hacer();
                return real(f)->pMethods->xWrite(real(f), p, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
            m.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); };
            m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
            m.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
            m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
            m.xShmMap = [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
                return real(f)->pMethods->xShmMap(real(f), i, n, e, p);
            };
            m.xShmLock = [](sqlite3_file* f, int o, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), o, n, flags); };
            m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
            return m;
        }();
        return m;
    }
};
