#pragma once
// Makes a read of the database fail, as a plant's file may, written straight into
// the file as another program would:
//  - ValorPasadoElTope: a value longer than the engine's cap (64 MiB) in the rows
//    chosen (the schema's length check not kept); reading that column of such a
//    row fails with the server's 7119, and nothing else is touched;
//  - DanarPagina: the first page of a table or index overwritten on the disk, as a
//    failing disk leaves it; reading it fails with the server's 824. The program's
//    connections on the file must be closed first (their pages reach the file).
#include "platform/ado/sqlite/CommandLimits.h"
#include "platform/ado/sqlite/TextFold.h"
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

inline void ValorPasadoElTope(const QString& archivo, const QString& tabla, const QString& columna, const QString& condicion)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ado::sqlite::registerCollation(raw);
    sqlite3_busy_timeout(raw, 10000);
    // Another program need not keep the schema's length checks.
    sqlite3_exec(raw, "PRAGMA ignore_check_constraints = 1", nullptr, nullptr, nullptr);
    const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 = zeroblob(%3) WHERE %4")
                               .arg(tabla, columna)
                               .arg(ado::sqlite::CommandLimits::kMaxValueBytes + 1)
                               .arg(condicion)
                               .toUtf8();
    EXPECT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    EXPECT_GT(sqlite3_changes(raw), 0) << sql.constData();
    sqlite3_close(raw);
}

inline void DanarPagina(const QString& archivo, const QString& objeto)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // What the journal holds goes into the file first, so the page overwritten is the one read.
    sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    long pagina = 0, tamano = 0;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray nombre = objeto.toUtf8();
    sqlite3_prepare_v2(raw, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?1",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, nombre.constData(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        pagina = long(sqlite3_column_int64(stmt, 0));
        tamano = long(sqlite3_column_int64(stmt, 1));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    ASSERT_GT(pagina, 1) << qPrintable(objeto);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((pagina - 1) * tamano));
    QByteArray ruido(int(tamano), '\0');
    for (int i = 0; i < ruido.size(); ++i)
        ruido[i] = char((i * 131 + 71) % 251);
    ASSERT_EQ(f.write(ruido), tamano);
}
