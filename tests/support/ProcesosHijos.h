#pragma once
// Two or more copies of the running test binary, each running one disabled test
// on the same embedded database: how the tests check what two stations doing the
// same work at once leave behind. Each child reads its number from `marca`.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <vector>

inline std::vector<std::unique_ptr<QProcess>> IniciarHijos(int cuantos, const char* marca, const QString& carpetaDatos,
                                                           const QString& pruebaDelHijo,
                                                           const QProcessEnvironment& extra = QProcessEnvironment())
{
    std::vector<std::unique_ptr<QProcess>> hijos;
    for (int i = 0; i < cuantos; ++i) {
        auto hijo = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(marca), QString::number(i + 1));
        entorno.insert(QStringLiteral("STATION_DATA_DIR"), carpetaDatos);
        for (const QString& clave : extra.keys())
            entorno.insert(clave, extra.value(clave));
        hijo->setProcessEnvironment(entorno);
        hijo->setProcessChannelMode(QProcess::ForwardedChannels);
        hijo->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=") + pruebaDelHijo, QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_brief=1")});
        hijos.push_back(std::move(hijo));
    }
    return hijos;
}
