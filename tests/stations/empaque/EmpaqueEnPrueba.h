#pragma once
// The packing screen started as a host starts it, on a fresh copy of the demo
// database, with scripted dialogs and a scripted lookup (the species menu and
// the F5 lists answer from a queue). Prints go to PDF files in a folder of the
// test's own, read back with pdftotext and zbarimg.
//
// The demo: packing order 1 is open and bovine (it holds quartering output rows
// 2 and 4 of lot 1001, and two boxes, ids 1 and 2); quartering run 2 holds stock
// halves 41 to 43; output rows 9 to 13 (run 2) are free; weight limits 1 and 300.
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "controls/GrillaFlex.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "lookup/DialogosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/report/ReportOutput.h"
#include "platform/runtime/Regional.h"
#include "stations/devices/FuenteReportes.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

class EmpaqueEnPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (report::printerAvailable())
            GTEST_SKIP() << "this machine has a printer: labels would be printed on it";
        ASSERT_TRUE(db.isValid());
        Regional::set(Regional::spanish());
        FijarCarpetaPrograma(carpeta.path());
        InstalarFinPrograma([] { ADD_FAILURE() << "the program ended"; });
        qputenv("STATION_REPORTS_DIR", QFile::encodeName(QDir(testpaths::sourceDir()).filePath(QStringLiteral("reports"))));
        qputenv("STATION_OUTPUT_DIR", QFile::encodeName(salida()));
        InstalarFuenteReportes();
        // The lookup answers from the queue: a menu by the option that holds the
        // text, a list with the text as the value chosen ("" cancels).
        InstalarDialogosConsulta(
            [this](ConsultaLista& c) {
                if (respuestas.empty()) {
                    ADD_FAILURE() << "unexpected lookup " << c.Sql.toStdString();
                    return;
                }
                const QString r = respuestas.front();
                respuestas.pop_front();
                consultas << (c.Elegir ? c.Elegir->Titulo : c.Sql);
                if (c.Elegir) {
                    for (const auto& f : c.Elegir->Filas)
                        if (!r.isEmpty() && f.Texto.startsWith(r))
                            c.ValorDevuelto = f.Texto;
                } else {
                    c.ValorDevuelto = r;
                }
            },
            nullptr);
        cn = db.open();
    }

    void TearDown() override
    {
        pantalla.reset();
        InstalarDialogosConsulta(nullptr, nullptr);
        LiberarGConsulta();
        report::installProgramSource(nullptr);
        LiberarGDB();
        InstalarFinPrograma({});
        FijarCarpetaPrograma(QString());
        qunsetenv("STATION_REPORTS_DIR");
        qunsetenv("STATION_OUTPUT_DIR");
        EXPECT_TRUE(respuestas.empty()) << "lookup answers left";
    }

    // Opens the screen in a mode ("" primary, "S", "Edita").
    frmEmpaque2024& abrir(const QString& modo = QString())
    {
        pantalla = std::make_unique<frmEmpaque2024>();
        pantalla->Form_Load(QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;"
                                           "@ParametroAdicional=")
                            + modo + QStringLiteral(";"));
        pantalla->show();
        pantalla->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        return *pantalla;
    }

    QLineEdit* campo(int i) const { return pantalla->txtfields[std::size_t(i)]; }
    GrillaFlex* grilla() const { return pantalla->MSFlexGrid5; }

    // Types into a field and confirms with Enter, as the operator does.
    void confirmar(int i, const QString& texto)
    {
        campo(i)->setText(texto);
        campo(i)->setFocus();
        QTest::keyClick(campo(i), Qt::Key_Return);
    }
    // Loads an order by its number, as the order field's Enter does.
    void cargarOrden(const QString& numero) { confirmar(6, numero); }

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

    QString salida() const { return QDir(carpeta.path()).filePath(QStringLiteral("salida")); }
    // The PDFs printed so far, in the order they appeared: the ones new since the
    // last call go last, by time, then by name (a same-second print's "-2" suffix,
    // the three quarters' COC, COD, COT).
    QStringList pdfs() const
    {
        QFileInfoList nuevos;
        for (const QFileInfo& f : QDir(salida()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            if (!m_vistos.contains(f.fileName()))
                nuevos << f;
        std::sort(nuevos.begin(), nuevos.end(), [](const QFileInfo& a, const QFileInfo& b) {
            if (a.lastModified() != b.lastModified())
                return a.lastModified() < b.lastModified();
            if (a.fileName().size() != b.fileName().size())
                return a.fileName().size() < b.fileName().size();
            return a.fileName() < b.fileName();
        });
        for (const QFileInfo& f : nuevos)
            m_vistos << f.fileName();
        return m_vistos;
    }
    QString pdf(int i) const { return QDir(salida()).filePath(pdfs().at(i)); }
    static QString correr(const QString& programa, const QStringList& argumentos)
    {
        QProcess p;
        p.start(programa, argumentos);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QString textoPdf(const QString& archivo)
    {
        return correr(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    }
    QString codigoBarras(const QString& archivo) const
    {
        const QString prefijo = QDir(carpeta.path()).filePath(QStringLiteral("codigo"));
        correr(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), archivo, prefijo});
        return correr(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), prefijo + QStringLiteral(".png")})
            .trimmed();
    }

    DemoDatabase db;
    QTemporaryDir carpeta;
    ado::Connection cn;
    TestDialogs dialogos;
    std::deque<QString> respuestas; // the lookup's answers, in order
    QStringList consultas;          // the lookups shown (menu titles or statements)
    mutable QStringList m_vistos;   // the PDFs pdfs() has listed, in order
    std::unique_ptr<frmEmpaque2024> pantalla;
};
