#pragma once
// The accounting rules on a fresh copy of the demo database (current period 2025,
// fiscal year 2024 closed, the sales journal VTA), with scripted boxes. Setup
// statements run on a connection of their own; the object reads through gDB().
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "accounting/Lbc_Asiento.h"
#include "platform/runtime/RuntimeError.h"
#include <gtest/gtest.h>
#include <memory>

class AsientoDemo : public ::testing::Test {
protected:
    explicit AsientoDemo(const QString& usuario = QStringLiteral("admin")) : conexion(usuario) {}

    void SetUp() override { asiento = std::make_unique<Lbc_Asiento>(gDB()); }

    // Runs setup statements (separated by ";") on the copy.
    void Ejecutar(const QString& sql) const
    {
        ado::Connection cn = conexion.base.open();
        for (const QString& s : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!s.trimmed().isEmpty())
                cn.Execute(s);
    }

    // The title of the last box shown carries the routine label of the error dialog.
    bool UltimaCajaDeRutina(const QString& rutina) const
    {
        return !dialogos.shown().empty() && dialogos.shown().back().title.contains(QStringLiteral(" - ") + rutina);
    }

    // The error number a call throws (0 when it returns).
    template <typename F>
    static long ErrorDe(F&& llamada)
    {
        try {
            llamada();
        } catch (const RuntimeError& e) {
            return e.Number();
        }
        return 0;
    }

    TestDialogs dialogos;
    ConexionDemo conexion;
    std::unique_ptr<Lbc_Asiento> asiento;
};

// The error dialog's text for an error number.
inline QString CajaDeError(long numero)
{
    return QStringLiteral("Ha ocurrido el Siguiente Error (%1)").arg(numero);
}
