#pragma once
// What the two weighing stations' screen tests share: a fresh copy of the demo
// database, a program folder of the test's own, the report templates of the
// project, scripted dialogs, a program end that fails the test, and the screen
// `Pantalla` opened as its host opens it; controls are reached by name, the
// grid is clicked as the mouse clicks it, and the database is read and changed
// through a connection of the test's own. EstacionEnPrueba (quartering) and
// EmpaqueEnPrueba (packing) add what only their screen needs.
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "controls/GrillaFlex.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "platform/report/ReportOutput.h"
#include "stations/devices/FuenteReportes.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

template <typename Pantalla>
class PantallaEnPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid());
        ASSERT_TRUE(carpeta.isValid());
        FijarCarpetaPrograma(carpeta.path());
        // Labels are printed for real from the project's templates.
        qputenv("STATION_REPORTS_DIR", QFile::encodeName(QDir(testpaths::sourceDir()).filePath(QStringLiteral("reports"))));
        InstalarFuenteReportes();
        InstalarFinPrograma([] { ADD_FAILURE() << "the program ended"; });
        cn = db.open();
    }

    void TearDown() override
    {
        pantalla.reset();
        report::installProgramSource(nullptr);
        LiberarGDB();
        InstalarFinPrograma({});
        FijarCarpetaPrograma(QString());
        qunsetenv("STATION_REPORTS_DIR");
    }

    // Loads the screen with the parameter string `parametros` and shows it active.
    Pantalla& mostrar(const QString& parametros)
    {
        pantalla = std::make_unique<Pantalla>();
        pantalla->Form_Load(parametros);
        pantalla->show();
        pantalla->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        return *pantalla;
    }

    template <typename T = QWidget>
    T* control(const char* nombre) const
    {
        T* c = pantalla->template findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    QLineEdit* campo(int indice) const { return pantalla->txtfields[std::size_t(indice)]; }
    GrillaFlex* grilla() const { return pantalla->MSFlexGrid5; }

    // Makes (fila, columna) the grid's current cell as a click does.
    void clic(int fila, int columna = 0)
    {
        const QRect celda = grilla()->visualRect(grilla()->model()->index(fila - 1, columna));
        QTest::mouseClick(grilla()->viewport(), Qt::LeftButton, {}, celda.center());
    }

    Variant valor(const QString& sql)
    {
        ado::Recordset rs = cn.Execute(sql);
        return rs.EOF_() ? Variant() : rs.Fields(0).Value();
    }
    QString texto(const QString& sql) { return valor(sql).toString(); }
    // Every column of the first row, "/" between them, "-" for NULL.
    QString fila(const QString& sql)
    {
        ado::Recordset rs = cn.Execute(sql);
        QStringList valores;
        if (!rs.EOF_())
            for (int i = 0; i < rs.Fields().Count(); ++i)
                valores << (rs.Fields(i).Value().isNull() ? QStringLiteral("-") : rs.Fields(i).Value().toString());
        return valores.join(QLatin1Char('/'));
    }
    long cuenta(const QString& sql) { return long(valor(sql).toLong()); }
    void ejecutar(const QString& sql) { cn.Execute(sql); }

    DemoDatabase db;
    QTemporaryDir carpeta;
    ado::Connection cn;
    TestDialogs dialogos;
    std::unique_ptr<Pantalla> pantalla; // last: closed before the rest goes
};
