#pragma once
// The packing screen started as a host starts it, on a fresh copy of the demo
// database, with scripted dialogs and a scripted lookup (the species menu and
// the F5 lists answer from a queue); the shared part is
// tests/stations/comun/PantallaEnPrueba.h. Prints go to PDF files in a folder
// of the test's own, read back with pdftotext and zbarimg.
//
// The demo: packing order 1 is open and bovine (it holds quartering output rows
// 2 and 4 of lot 1001, and two boxes, ids 1 and 2); quartering run 2 holds stock
// halves 41 to 43; output rows 9 to 13 (run 2) are free; weight limits 1 and 300.
#include "../comun/PantallaEnPrueba.h"
#include "lookup/DialogosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/runtime/Regional.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <deque>

class EmpaqueEnPrueba : public PantallaEnPrueba<frmEmpaque2024> {
protected:
    void SetUp() override
    {
        if (report::printerAvailable())
            GTEST_SKIP() << "this machine has a printer: labels would be printed on it";
        Regional::set(Regional::spanish());
        PantallaEnPrueba::SetUp();
        qputenv("STATION_OUTPUT_DIR", QFile::encodeName(salida()));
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
    }

    void TearDown() override
    {
        pantalla.reset();
        InstalarDialogosConsulta(nullptr, nullptr);
        LiberarGConsulta();
        PantallaEnPrueba::TearDown();
        qunsetenv("STATION_OUTPUT_DIR");
        EXPECT_TRUE(respuestas.empty()) << "lookup answers left";
    }

    // Opens the screen in a mode ("" primary, "S", "Edita").
    frmEmpaque2024& abrir(const QString& modo = QString())
    {
        return mostrar(QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;"
                                      "@ParametroAdicional=")
                       + modo + QStringLiteral(";"));
    }

    // Types into a field and confirms with Enter, as the operator does.
    void confirmar(int i, const QString& texto)
    {
        campo(i)->setText(texto);
        campo(i)->setFocus();
        QTest::keyClick(campo(i), Qt::Key_Return);
    }
    // Loads an order by its number, as the order field's Enter does.
    void cargarOrden(const QString& numero) { confirmar(6, numero); }

    // `cuantas` quartering output pieces of lot 1001 (sheet 501, article 10110,
    // sequences from 100), held by packing order `orden`; `kg`: their weight, an
    // SQL expression that may use SECUENCIA.
    void piezasDeLaOrden(int orden, int cuantas, const QString& kg = QStringLiteral("50"))
    {
        const long desde = cuenta(QStringLiteral("SELECT COALESCE(MAX(SECUENCIA), 99) + 1 FROM V_MV_TROPA_CUARTEODESP "
                                                 "WHERE SECUENCIA >= 100"));
        for (int i = 0; i < cuantas; ++i)
            ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, ORDEN, SECUENCIA, "
                                    "IDARTICULO, FechaElaboracion, FechaAlta, ClaveRomaneo, TC, IdComprobante) VALUES (1, 1001, "
                                    "501, 0, %1, '                    10110', '2025-03-05 00:00:00', '2025-03-05 07:00:00', '', "
                                    "'EMP', '%2')")
                         .arg(desde + i)
                         .arg(orden));
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = %1 WHERE SECUENCIA >= %2").arg(kg).arg(desde));
    }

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

    std::deque<QString> respuestas; // the lookup's answers, in order
    QStringList consultas;          // the lookups shown (menu titles or statements)
    mutable QStringList m_vistos;   // the PDFs pdfs() has listed, in order
};
