#pragma once
// What plant IT does with an embedded database file from outside the program, in
// plain SQLite: a copy made by the engine itself (as the sqlite3 shell's ".backup"
// makes it, while stations have the file open), and the engine's check of the
// whole file as the next program to open it makes it.
#include "platform/ado/sqlite/TextFold.h"
#include <QFile>
#include <QString>
#include <sqlite3.h>

// Copies `archivo` into `copia` (made or replaced) through the engine's backup;
// false when it could not.
inline bool CopiaPorElMotor(const QString& archivo, const QString& copia)
{
    sqlite3* desde = nullptr;
    sqlite3* hacia = nullptr;
    bool hecha = false;
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &desde, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_open_v2(QFile::encodeName(copia).constData(), &hacia, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK) {
        if (sqlite3_backup* copiado = sqlite3_backup_init(hacia, "main", desde, "main")) {
            hecha = sqlite3_backup_step(copiado, -1) == SQLITE_DONE;
            hecha = sqlite3_backup_finish(copiado) == SQLITE_OK && hecha;
        }
    }
    sqlite3_close(hacia);
    sqlite3_close(desde);
    return hecha;
}

// Writes the bytes of `copia` over `archivo`, as "cp copia archivo" does: the
// same file (its inode, so every open handle of it) truncated and written again.
// False when it could not be written whole.
inline bool CopiaEncima(const QString& copia, const QString& archivo)
{
    QFile desde(copia);
    QFile encima(archivo);
    return desde.open(QIODevice::ReadOnly) && encima.open(QIODevice::WriteOnly)
        && encima.write(desde.readAll()) == desde.size();
}

// The first column of the first row of `sql` on the file as another program opens
// it (the station's collation known), or the engine's message when it fails:
// "PRAGMA integrity_check" answers "ok" for a whole file.
inline QString ConsultaDeOtroPrograma(const QString& archivo, const char* sql)
{
    sqlite3* base = nullptr;
    QString visto;
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &base, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        ado::sqlite::registerCollation(base);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(base, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            visto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            visto = QString::fromUtf8(sqlite3_errmsg(base));
        sqlite3_finalize(st);
    } else {
        visto = QString::fromUtf8(sqlite3_errmsg(base));
    }
    sqlite3_close(base);
    return visto;
}

// The file's last page holds zero bytes only, as the engine leaves a page it freed
// (its secure delete): a whole database all the same.
inline bool UltimaPaginaEnCeros(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 100)
        return false;
    const QByteArray cabecera = f.read(18);
    int pagina = (static_cast<unsigned char>(cabecera[16]) << 8) | static_cast<unsigned char>(cabecera[17]);
    if (pagina == 1)
        pagina = 65536;
    if (pagina < 512 || f.size() < 2 * pagina || !f.seek(f.size() - pagina))
        return false;
    const QByteArray ultima = f.read(pagina);
    return ultima.size() == pagina && ultima.count('\0') == pagina;
}

// Another program adds a table of one large row and drops it again, then copies
// its journal into the file: the file ends in the page the table took, freed and
// left zero bytes. True when the file ends so.
inline bool DejarUltimaPaginaEnCeros(const QString& archivo)
{
    sqlite3* base = nullptr;
    bool hecho = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &base, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    hecho = hecho && sqlite3_busy_timeout(base, 10000) == SQLITE_OK
            && sqlite3_exec(base,
                            "PRAGMA secure_delete=ON; CREATE TABLE TMP_IT (X TEXT); INSERT INTO TMP_IT VALUES "
                            "(printf('%.3000c','x')); DROP TABLE TMP_IT; PRAGMA wal_checkpoint(TRUNCATE);",
                            nullptr, nullptr, nullptr)
                   == SQLITE_OK;
    sqlite3_close(base);
    return hecho && UltimaPaginaEnCeros(archivo);
}
