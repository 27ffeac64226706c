#pragma once
// Makes the database file refuse a statement, as a plant server may: a trigger
// written straight into the file raises `mensaje` before every `accion` on `tabla`.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

inline void Rechazar(const QString& archivo, const char* accion, const char* tabla, const char* mensaje)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(archivo).constData(), &raw), SQLITE_OK);
    const QByteArray sql = QStringLiteral("CREATE TRIGGER rechazo BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                               .arg(QString::fromLatin1(accion), QString::fromLatin1(tabla), QString::fromLatin1(mensaje))
                               .toUtf8();
    EXPECT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

// Takes the refusal of Rechazar off again.
inline void Permitir(const QString& archivo)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(archivo).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "DROP TRIGGER rechazo", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}
