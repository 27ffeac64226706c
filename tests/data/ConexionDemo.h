#pragma once
// The program-wide connection object opened on a fresh copy of the demo database,
// as the start-up opens it, for one test. The application user decides whether
// the object counts as administrator ("admin" is one, "operador" is not). The
// connection object's error log goes to the copy's folder, the global one to
// TEMP pointed there too.
#include "AbrirConexion.h"
#include "DemoDatabase.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include <gtest/gtest.h>

class ConexionDemo {
public:
    explicit ConexionDemo(const QString& usuario = QStringLiteral("admin"))
        : m_tempAntes(qgetenv("TEMP"))
    {
        FijarCarpetaPrograma(base.folder());
        qputenv("TEMP", base.folder().toLocal8Bit());
        LiberarGDB();
        EXPECT_TRUE(AbrirGDB(base.name(), usuario).gOpenFlag) << "the demo database did not open";
    }
    ~ConexionDemo()
    {
        LiberarGDB();
        gUsuarioActual.clear();
        FijarCarpetaPrograma(QString());
        qputenv("TEMP", m_tempAntes);
    }

    // Runs a query on a connection of its own and returns the first column of
    // every row as text (what landed in the database, seen from outside).
    QStringList Columna(const QString& sql) const
    {
        ado::Connection cn = base.open();
        ado::Recordset rs = cn.Execute(sql);
        QStringList valores;
        for (; rs.State() != 0 && !rs.EOF_(); rs.MoveNext())
            valores << rs.Fields(0).Value().toString();
        return valores;
    }

    // Every column of the first row as text (empty when there is no row).
    QStringList Fila(const QString& sql) const
    {
        ado::Connection cn = base.open();
        ado::Recordset rs = cn.Execute(sql);
        QStringList valores;
        if (rs.State() != 0 && !rs.EOF_())
            for (int i = 0; i < rs.Fields().Count(); ++i)
                valores << rs.Fields(i).Value().toString();
        return valores;
    }

    DemoDatabase base; // first member: the copy exists before the object opens it

private:
    QByteArray m_tempAntes;
};
