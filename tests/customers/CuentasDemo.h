#pragma once
// The demo database opened as the start-up opens it, scripted boxes, and setup
// statements run on a connection of their own.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include <gtest/gtest.h>

class CuentasDemo : public ::testing::Test {
protected:
    void Ejecutar(const QString& sql) const
    {
        ado::Connection cn = conexion.base.open();
        for (const QString& s : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!s.trimmed().isEmpty())
                cn.Execute(s);
    }
    QString Valor(const QString& sql) const
    {
        const QStringList c = conexion.Columna(sql);
        return c.isEmpty() ? QStringLiteral("<sin fila>") : c.first();
    }

    TestDialogs dialogos;
    ConexionDemo conexion;
};
