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
#include "platform/runtime/NumeroTecleado.h"
#include "stations/devices/FuenteReportes.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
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

    // The recorded rows (pieces, boxes) as "id/sequence/kg", by identity: as the
    // grid's lines show them (columns 9, 0 and 2), and as run `corrida` of table
    // `tabla` holds them in the file.
    QStringList lineasEnLaGrilla() const
    {
        std::map<qint64, QString> lineas;
        for (int fila = 1; fila < grilla()->Rows(); ++fila) {
            const qint64 id = grilla()->TextMatrix(fila, 9).toLongLong();
            if (id > 0)
                lineas[id] = QStringLiteral("%1/%2/%3")
                                 .arg(id)
                                 .arg(grilla()->TextMatrix(fila, 0))
                                 .arg(NumeroTecleado(grilla()->TextMatrix(fila, 2)).value_or(Money()).toPlainString());
        }
        return enOrden(lineas);
    }
    QStringList lineasEnElArchivo(const QString& tabla, int corrida)
    {
        std::map<qint64, QString> lineas;
        ado::Recordset rs =
            cn.Execute(QStringLiteral("SELECT ID, SECUENCIA, KG FROM %1 WHERE IDPREPARACION = %2").arg(tabla).arg(corrida));
        for (; !rs.EOF_(); rs.MoveNext())
            lineas[rs.Fields(0).Value().toLong()] = QStringLiteral("%1/%2/%3")
                                                        .arg(rs.Fields(0).Value().toLong())
                                                        .arg(rs.Fields(1).Value().toLong())
                                                        .arg(Money::fromDouble(rs.Fields(2).Value().toDouble()).toPlainString());
        return enOrden(lineas);
    }
    // The grid row that shows identity `id`; -1 when none does.
    int filaDe(qint64 id) const
    {
        for (int fila = 1; fila < grilla()->Rows(); ++fila)
            if (grilla()->TextMatrix(fila, 9) == QString::number(id))
                return fila;
        return -1;
    }

    static QStringList enOrden(const std::map<qint64, QString>& lineas)
    {
        QStringList l;
        for (const auto& [id, linea] : lineas)
            l << linea;
        return l;
    }

    DemoDatabase db;
    QTemporaryDir carpeta;
    ado::Connection cn;
    TestDialogs dialogos;
    std::unique_ptr<Pantalla> pantalla; // last: closed before the rest goes
};
