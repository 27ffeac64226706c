#pragma once
// A run of the start-up in a test: a fresh demo database, an empty program folder,
// INI store and temporary folder of its own, the globals of the run cleared, and
// the ending of the program replaced by an exception the test can catch.
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class EntornoInicio : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the main connection on the demo copy, as the start-up does.
    void abrirBaseDemo();
    // Makes the statistics database next to the demo copy, with these settings
    // (key -> value, group "BaseDeDatos").
    void crearBaseEstadisticas(const QList<std::pair<QString, QString>>& ajustes = {});
    // The first value of a query on a connection of the test's own.
    QString valor(const QString& sql);
    int contar(const QString& sql) { return valor(sql).toInt(); }
    // The lines of the error log in the test's temporary folder.
    QStringList lineasRegistro() const;

    std::optional<DemoDatabase> demo;
    QTemporaryDir carpetaPrograma;
    QTemporaryDir carpetaConfiguracion;
    QTemporaryDir carpetaTemporal;

private:
    QByteArray m_configPrevia, m_tempPrevia;
};
