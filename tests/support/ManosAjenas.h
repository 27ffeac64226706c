#pragma once
// What other programs on the machine do to a database file while stations have it
// open, leaving what it holds as it was: the tools plant IT and the system run
// (touch, dd, truncate, chmod, cp) and a backup, sync or antivirus program that
// puts the file's times back after reading it (exactly, in whole seconds, or
// through a float, as many programs keep a time); and the engine's own work by
// another program (a checkpoint, a VACUUM), which changes the bytes as the
// engine does. None of them may cost a station a piece it was told was recorded.
#include "ArchivoDeBase.h"
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

struct ManoAjena {
    const char* nombre;
    std::function<bool(const QString& archivo)> hacer; // false: it could not be done
};

// Runs a program of the system, as a shell would: true when it ended with 0.
inline bool ProgramaDelSistema(const QString& programa, const QStringList& argumentos)
{
    return QProcess::execute(programa, argumentos) == 0;
}

// Reads the file whole, as a backup does, then puts its access and modification
// times back as it saw them before: exactly, cut to whole seconds, or through a
// double (seconds since 1970, as a float keeps them: the nanoseconds come back
// rounded).
enum class TiemposDevueltos { Exactos, SegundosEnteros, ComoReal };
inline bool DevolverTiempos(const QString& archivo, TiemposDevueltos como)
{
    const QByteArray ruta = QFile::encodeName(archivo);
    struct stat st {};
    if (::stat(ruta.constData(), &st) != 0)
        return false;
    QFile leido(archivo);
    if (!leido.open(QIODevice::ReadOnly) || leido.readAll().size() != st.st_size)
        return false;
    leido.close();
    struct timespec tiempos[2] = {st.st_atim, st.st_mtim};
    for (struct timespec& t : tiempos) {
        if (como == TiemposDevueltos::SegundosEnteros) {
            t.tv_nsec = 0;
        } else if (como == TiemposDevueltos::ComoReal) {
            const double segundos = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
            t.tv_sec = time_t(segundos);
            t.tv_nsec = long((segundos - double(t.tv_sec)) * 1e9);
        }
    }
    return ::utimensat(AT_FDCWD, ruta.constData(), tiempos, 0) == 0;
}

// Runs `sql` on the file as another program's connection does (plain SQLite, the
// station's collation known): true when it ran.
inline bool OtroProgramaEjecuta(const QString& archivo, const char* sql)
{
    sqlite3* base = nullptr;
    bool hecho = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &base, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (hecho) {
        ado::sqlite::registerCollation(base);
        sqlite3_busy_timeout(base, 10000);
        hecho = sqlite3_exec(base, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(base);
    return hecho;
}

inline std::vector<ManoAjena> ManosQueNoQuitanNada()
{
    const auto tamano = [](const QString& archivo) { return QString::number(QFile(archivo).size()); };
    return {
        {"touch", [](const QString& a) { return ProgramaDelSistema(QStringLiteral("touch"), {a}); }},
        {"times put back exactly", [](const QString& a) { return DevolverTiempos(a, TiemposDevueltos::Exactos); }},
        {"times put back in whole seconds", [](const QString& a) { return DevolverTiempos(a, TiemposDevueltos::SegundosEnteros); }},
        {"times put back through a float", [](const QString& a) { return DevolverTiempos(a, TiemposDevueltos::ComoReal); }},
        {"a byte rewritten with its own value (dd conv=notrunc)",
         [](const QString& a) {
             return ProgramaDelSistema(QStringLiteral("dd"), {QStringLiteral("if=") + a, QStringLiteral("of=") + a, QStringLiteral("bs=1"),
                                                             QStringLiteral("count=1"), QStringLiteral("skip=5000"),
                                                             QStringLiteral("seek=5000"), QStringLiteral("conv=notrunc"),
                                                             QStringLiteral("status=none")});
         }},
        {"truncate to its own size",
         [tamano](const QString& a) { return ProgramaDelSistema(QStringLiteral("truncate"), {QStringLiteral("-s"), tamano(a), a}); }},
        {"chmod", [](const QString& a) { return ProgramaDelSistema(QStringLiteral("chmod"), {QStringLiteral("0640"), a}); }},
        {"opened for writing and closed",
         [](const QString& a) {
             QFile f(a);
             return f.open(QIODevice::ReadWrite);
         }},
        {"cp --preserve=all of its own bytes",
         [](const QString& a) {
             const QString aparte = a + QStringLiteral(".propia");
             QFile::remove(aparte);
             const bool hecho = ProgramaDelSistema(QStringLiteral("cp"), {QStringLiteral("--preserve=all"), a, aparte})
                                && ProgramaDelSistema(QStringLiteral("cp"), {QStringLiteral("--preserve=all"), aparte, a});
             QFile::remove(aparte);
             return hecho;
         }},
        {"another program's checkpoint", [](const QString& a) { return OtroProgramaEjecuta(a, "PRAGMA wal_checkpoint(TRUNCATE)"); }},
        {"another program's VACUUM", [](const QString& a) { return OtroProgramaEjecuta(a, "VACUUM"); }},
    };
}
