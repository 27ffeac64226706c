#pragma once
// The station screen started as the program starts it, on a fresh copy of the
// demo database, with scripted dialogs; controls are reached by name.
//
// The demo: run 2 (lot 1002, sheet 502) is open with output pieces id 9 to 13,
// sequences 1 to 5, all free; run 1 is finished and its pieces 2 and 4 were
// taken by packing order 1. Weight limits 1 and 300 kg.
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "controls/GrillaFlex.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include "stations/devices/FuenteReportes.h"
#include "platform/report/ReportOutput.h"
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class EstacionEnPrueba : public ::testing::Test {
protected:
    static QString parametros()
    {
        return QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;");
    }

    void SetUp() override
    {
        ASSERT_TRUE(db.isValid());
        ASSERT_TRUE(carpeta.isValid());
        FijarCarpetaPrograma(carpeta.path());
        // Labels are printed for real from the project's templates.
        qputenv("STATION_REPORTS_DIR", QFile::encodeName(QDir(testpaths::sourceDir()).filePath(QStringLiteral("reports"))));
        InstalarFuenteReportes();
        anterior = report::installPreviewPresenter(
            [this](const report::LaidOutReport& etiqueta) { etiquetas.push_back(etiqueta.records); });
        InstalarFinPrograma([] { ADD_FAILURE() << "the program ended"; });
        cn = db.open();
    }

    void TearDown() override
    {
        pantalla.reset();
        report::installPreviewPresenter(anterior);
        report::installProgramSource(nullptr);
        LiberarGDB();
        InstalarFinPrograma({});
        FijarCarpetaPrograma(QString());
        qunsetenv("STATION_REPORTS_DIR");
    }

    frmCuartDesp& abrir(const QString& extra = QString())
    {
        pantalla = std::make_unique<frmCuartDesp>();
        pantalla->Form_Load(parametros() + extra);
        // Labels go to the screen, where the test collects them.
        pantalla->chkPantalla->setChecked(true);
        pantalla->show();
        pantalla->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        return *pantalla;
    }

    template <typename T = QWidget>
    T* control(const char* nombre) const
    {
        T* c = pantalla->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    QLineEdit* campo(int indice) const { return pantalla->txtfields[std::size_t(indice)]; }
    GrillaFlex* grilla() const { return pantalla->MSFlexGrid5; }

    // The operator's confirmation: product and weight typed, "Confirma Pesada".
    void confirmar(const QString& producto, const QString& kilos)
    {
        campo(3)->setText(producto);
        campo(2)->clear(); // typing replaces what the field held
        campo(2)->setText(kilos);
        pantalla->CmdAgregar->click();
    }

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
    long cuenta(const QString& sql) { return long(valor(sql).toLong()); }
    void ejecutar(const QString& sql) { cn.Execute(sql); }
    long piezasDe(int preparacion)
    {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = %1").arg(preparacion));
    }

    DemoDatabase db;
    QTemporaryDir carpeta;
    ado::Connection cn;
    TestDialogs dialogos;
    std::unique_ptr<frmCuartDesp> pantalla;
    std::vector<int> etiquetas; // the records each label shown printed
    report::PreviewPresenter anterior;
};
