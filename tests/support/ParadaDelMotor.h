#pragma once
// Holds a station in a process of its own (a child of HijoConOrdenes.h) at a
// moment of the engine's own work that no order reaches, so that the test can do
// there what another program may do at that moment:
//  - Parada::Indice: once the engine has opened a file's journal and maps its
//    shared index (the connection's first read, before the station looks at the
//    journal beside the file);
//  - Parada::Lectura: as a read longer than any page of the engine's begins (the
//    station reading the file whole to judge its bytes).
// The child says "@ parada indice" or "@ parada lectura" and goes on once a line
// comes on its input. Each stop is armed once and happens once. Done through the
// system calls the engine's unix VFS lets a test replace (its xSetSystemCall),
// which every connection of the process goes through, the SQLite ODBC driver's
// included.
#include <sqlite3.h>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/mman.h>
#include <sys/types.h>

class ParadaDelMotor {
public:
    enum class Parada { Indice, Lectura };

    // Arms the stop, installing the replaced calls the first time.
    static void armar(Parada parada)
    {
        instalar();
        (parada == Parada::Indice ? indice() : lectura()) = true;
    }

private:
    using Mmap = void* (*)(void*, size_t, int, int, int, off_t);
    using Pread = ssize_t (*)(int, void*, size_t, off_t);

    static std::atomic<bool>& indice()
    {
        static std::atomic<bool> armada{false};
        return armada;
    }
    static std::atomic<bool>& lectura()
    {
        static std::atomic<bool> armada{false};
        return armada;
    }
    static Mmap& mmapDelMotor()
    {
        static Mmap original = nullptr;
        return original;
    }
    static Pread& preadDelMotor()
    {
        static Pread original = nullptr;
        return original;
    }

    static void detenerse(const char* donde)
    {
        std::printf("@ parada %s\n", donde);
        std::fflush(stdout);
        std::string linea;
        std::getline(std::cin, linea);
    }

    // The shared index is the one file the engine maps (its memory-mapped reads
    // of the database are off).
    static void* mmapQueSeDetiene(void* donde, size_t largo, int proteccion, int modo, int descriptor, off_t desde)
    {
        void* mapeado = mmapDelMotor()(donde, largo, proteccion, modo, descriptor, desde);
        if (mapeado != MAP_FAILED && indice().exchange(false))
            detenerse("indice");
        return mapeado;
    }

    // The engine reads a page at a time, and no page is longer than 64 KiB.
    static ssize_t preadQueSeDetiene(int descriptor, void* destino, size_t largo, off_t desde)
    {
        if (largo > 65536 && lectura().exchange(false))
            detenerse("lectura");
        return preadDelMotor()(descriptor, destino, largo, desde);
    }

    static void instalar()
    {
        static const bool instalada = [] {
            sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
            if (!vfs || vfs->iVersion < 3)
                return false;
            mmapDelMotor() = reinterpret_cast<Mmap>(vfs->xGetSystemCall(vfs, "mmap"));
            preadDelMotor() = reinterpret_cast<Pread>(vfs->xGetSystemCall(vfs, "pread64"));
            return mmapDelMotor() && preadDelMotor()
                   && vfs->xSetSystemCall(vfs, "mmap", reinterpret_cast<sqlite3_syscall_ptr>(&mmapQueSeDetiene)) == SQLITE_OK
                   && vfs->xSetSystemCall(vfs, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(&preadQueSeDetiene)) == SQLITE_OK;
        }();
        if (!instalada) {
            std::printf("@ sin parada: el motor no deja reemplazar sus llamadas al sistema\n");
            std::fflush(stdout);
        }
    }
};
