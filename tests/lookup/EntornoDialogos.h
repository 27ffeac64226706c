#pragma once
// The lookup dialogs on a fresh copy of the demo database: the main connection
// open, a program folder of the test's own with the default masks, the Qt dialogs
// installed as the lookup service's, and a way to act on a modal dialog once it
// is shown.
#include "AbrirConexion.h"
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "TextoQt.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "startup/MascarasConsultas.h"
#include "platform/suite/widgets/FormularioKit.h"
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

class EntornoDialogos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        FijarCarpetaPrograma(carpeta.path());
        ASSERT_TRUE(AbrirConexion(gDB(), QStringLiteral("demo"), false).gOpenFlag);
        gUsuarioActual = "admin";
        gAjustesConsulta().gUsarMascarasConsultas = true;
        gAjustesConsulta().gRutaMascaraConsultas = QDir(carpeta.path()).filePath("consultas.cvl");
        ModGlobal::CrearMascarasConsultas();
        InstalarDialogosConsultaQt();
    }
    void TearDown() override
    {
        InstalarDialogosConsulta(nullptr, nullptr);
        FormularioKit::InstalarConsulta(nullptr);
        LiberarGConsulta();
        gAjustesConsulta() = AjustesConsulta();
        if (gDB().gCnn.State() != 0)
            gDB().gCnn.Close();
        LiberarGDB();
        FijarCarpetaPrograma(QString());
        gUsuarioActual.clear();
    }

    // Runs `accion` on the modal dialog of type T as soon as it is shown.
    template <class T>
    void alMostrar(std::function<void(T&)> accion)
    {
        auto* reloj = new QTimer(qApp);
        reloj->setInterval(5);
        QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, accion] {
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                reloj->stop();
                reloj->deleteLater();
                accion(*d);
            }
        });
        reloj->start();
    }

    void ejecutar(const QString& sql)
    {
        ado::Connection cn = demo.open();
        cn.Execute(sql);
        cn.Close();
    }

    DemoDatabase demo;
    QTemporaryDir carpeta;
};
