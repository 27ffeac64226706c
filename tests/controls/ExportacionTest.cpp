// Spreadsheet exports read back from the .xlsx: layout, value kinds, totals, the
// ID column, a column past AZ, cancel, an empty result and the preview.
#include "GrillaDemo.h"
#include "TestDialogs.h"
#include "controls/CvDbGrid.h"
#include "controls/GrillaFlex.h"
#include "controls/ModExportarExcel.h"
#include "startup/Dll_Display.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <array>
#include <gtest/gtest.h>

namespace {

class Abridor : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abiertas;
signals:
    void abierta();
public slots:
    void abrir(const QUrl& url)
    {
        abiertas << url;
        emit abierta();
    }
};

QString parte(const QString& libro, const char* nombre)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), libro, QString::fromLatin1(nombre)});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cell's XML element ("<c r="B3" ...>...</c>"), empty when missing.
QString celda(const QString& hoja, const QString& ref)
{
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
    return re.match(hoja).captured(0);
}

QString valor(const QString& hoja, const QString& ref)
{
    const QString c = celda(hoja, ref);
    const QRegularExpression re(QStringLiteral("<(v|t|f)[^>]*>(.*?)</\\1>"));
    return re.match(c).captured(2);
}

// The font size of a cell, through its style: cellXfs entry -> fontId -> sz.
int tamanoLetra(const QString& libro, const QString& hoja, const char* ref)
{
    const QString estilos = parte(libro, "xl/styles.xml");
    const QRegularExpression s(QStringLiteral(" s=\"(\\d+)\""));
    const int xf = s.match(celda(hoja, QString::fromLatin1(ref))).captured(1).toInt(); // no s: style 0
    const QString xfs = QRegularExpression(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>")).match(estilos).captured(1);
    QStringList entradas;
    for (auto it = QRegularExpression(QStringLiteral("<xf [^>]*")).globalMatch(xfs); it.hasNext();)
        entradas << it.next().captured(0);
    if (xf >= entradas.size())
        return -1;
    const int fuente = QRegularExpression(QStringLiteral("fontId=\"(\\d+)\"")).match(entradas[xf]).captured(1).toInt();
    const QString fonts = QRegularExpression(QStringLiteral("<fonts[^>]*>(.*?)</fonts>")).match(estilos).captured(1);
    QStringList letras;
    for (auto it = QRegularExpression(QStringLiteral("<font>.*?</font>|<font/>")).globalMatch(fonts); it.hasNext();)
        letras << it.next().captured(0);
    if (fuente >= letras.size())
        return -1;
    return QRegularExpression(QStringLiteral("<sz val=\"(\\d+)\"")).match(letras[fuente]).captured(1).toInt();
}

class ExportacionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        AbrirDemo(gDB(), demo);
        CrearTablaPrueba(gDB());
        gDB().EjecutaConsultaSQL("UPDATE PRUEBA_GRILLA SET Codigo = '00123' WHERE ID = 2");
        for (const char* e : {"file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(e), &abridor, "abrir");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        LiberarGDB();
    }
    QString exportar(const QString& sql, const QString& archivo, const QString& totales = QString(), long cancelarEn = 0,
                     const QString& titulo = QString(), const QString& subtitulo = QString())
    {
        const QString ruta = dir.filePath(archivo);
        resultado = ModExportarExcel::ExportarSentencia(gDB(), sql, false, titulo, subtitulo, ruta, totales,
                                                        [&](long pos, long) { return cancelarEn > 0 && pos >= cancelarEn; });
        return ruta;
    }

    DemoDatabase demo;
    TestDialogs dialogos;
    QTemporaryDir dir;
    Abridor abridor;
    ModExportarExcel::Resultado resultado{};
};

TEST_F(ExportacionTest, StatementLayoutValuesAndTotals)
{
    const QString libro = exportar("SELECT ID, Codigo, Nombre, Importe, Fecha FROM PRUEBA_GRILLA WHERE ID <= 3 ORDER BY ID",
                                   "rs.xlsx", "Importe", 0, "Titulo", "Sub");
    ASSERT_EQ(resultado, ModExportarExcel::Resultado::Escrito);
    const QString hoja = parte(libro, "xl/worksheets/sheet1.xml");
    const QString estilos = parte(libro, "xl/styles.xml");
    ASSERT_FALSE(hoja.isEmpty());
    EXPECT_EQ(valor(hoja, "B1"), "Titulo");
    EXPECT_EQ(valor(hoja, "A2"), "Sub");
    // Title and subtitle in 16 points, the rest of the sheet in 11.
    EXPECT_EQ(tamanoLetra(libro, hoja, "B1"), 16);
    EXPECT_EQ(tamanoLetra(libro, hoja, "A2"), 16);
    EXPECT_EQ(tamanoLetra(libro, hoja, "A3"), 11);
    EXPECT_EQ(tamanoLetra(libro, hoja, "A5"), 11);
    // The header in row 3, without the ID column: Codigo, Nombre, Importe, Fecha.
    EXPECT_EQ(valor(hoja, "A3"), "Codigo");
    EXPECT_EQ(valor(hoja, "D3"), "Fecha");
    EXPECT_TRUE(celda(hoja, "E3").isEmpty());
    EXPECT_EQ(valor(hoja, "A5"), "00123"); // leading zeros stay text
    EXPECT_TRUE(celda(hoja, "A5").contains("inlineStr") || celda(hoja, "A5").contains("t=\"s\""));
    EXPECT_EQ(valor(hoja, "C4").toDouble(), 1.5); // a number
    // Date and time both kept: 10:30 is 0.4375 of a day.
    EXPECT_NEAR(valor(hoja, "D4").toDouble() - std::floor(valor(hoja, "D4").toDouble()), 0.4375, 1e-9);
    EXPECT_TRUE(estilos.contains("dd/mm/yyyy hh:mm:ss"));
    EXPECT_TRUE(estilos.contains("#,##0.00"));
    EXPECT_EQ(valor(hoja, "C7"), "SUM(C4:C6)");
    // The preview is not asked for and there is a file name: nothing opened.
    EXPECT_TRUE(abridor.abiertas.isEmpty());
}

TEST_F(ExportacionTest, ColumnPastAzCancelAndNoRows)
{
    QStringList columnas;
    for (int i = 1; i <= 60; ++i)
        columnas << QStringLiteral("Importe AS C%1").arg(i);
    const QString ancho = exportar("SELECT " + columnas.join(", ") + " FROM PRUEBA_GRILLA WHERE ID <= 2", "ancho.xlsx", "C60");
    EXPECT_EQ(ModExportarExcel::LetraColumna(59), "");
    EXPECT_EQ(ModExportarExcel::LetraColumna(51), "AZ");
    EXPECT_EQ(valor(parte(ancho, "xl/worksheets/sheet1.xml"), "BH4"), "SUM(BH2:BH3)");

    // Cancelled: what was exported stays, and the export ends as any other (saved
    // under its name, nothing opened, no box).
    const QString corto = exportar("SELECT Codigo, Importe FROM PRUEBA_GRILLA ORDER BY ID", "corto.xlsx", "Importe", 3);
    const QString hoja = parte(corto, "xl/worksheets/sheet1.xml");
    EXPECT_FALSE(celda(hoja, "A3").isEmpty());
    EXPECT_TRUE(celda(hoja, "A4").isEmpty()); // stopped at the third row, no totals
    EXPECT_FALSE(hoja.contains("SUM("));
    EXPECT_TRUE(abridor.abiertas.isEmpty());

    // No rows: the old file stays as it was.
    QFile viejo(dir.filePath("viejo.xlsx"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    exportar("SELECT * FROM PRUEBA_GRILLA WHERE ID > 100", "viejo.xlsx");
    EXPECT_EQ(resultado, ModExportarExcel::Resultado::SinFilas);
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), "viejo");
}

TEST_F(ExportacionTest, GridCellsAndPreview)
{
    GrillaFlex g;
    g.setCols(5);
    g.setRows(2);
    const char* textos[] = {"1", "00123", "1.234,50", "09/03/2024", "09/03/2024 10:30:00"};
    for (int c = 0; c < 5; ++c) {
        g.setTextMatrix(0, c, QStringLiteral("T%1").arg(c));
        g.setTextMatrix(1, c, QString::fromLatin1(textos[c]));
        g.setColWidth(c, 1200);
    }
    g.setColWidth(1, 0); // hidden: left out without a gap
    ModExportarExcel::ExportaExcelHFlexGrid(g, 1, QString(), QString(), -1, -1, -1);
    ASSERT_EQ(abridor.abiertas.size(), 1);
    const QString libro = abridor.abiertas[0].toLocalFile();
    const QString hoja = parte(libro, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(valor(hoja, "A1"), "T0");
    EXPECT_EQ(valor(hoja, "B1"), "T2");
    EXPECT_EQ(valor(hoja, "B2").toDouble(), 1234.5);
    EXPECT_EQ(valor(hoja, "C2").toDouble(), 45360.0); // 9 March 2024
    EXPECT_NEAR(valor(hoja, "D2").toDouble(), 45360.4375, 1e-9);
    QFile::remove(libro);
}

// Where nothing on the workstation opens a workbook, the operator is told where
// it was written and may open its folder.
TEST_F(ExportacionTest, WithNothingToOpenTheWorkbookTheMessageNamesTheFile)
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QTemporaryDir vacia; // a PATH with no desktop opener in it
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(vacia.path()));
    GrillaFlex g;
    g.setCols(2);
    g.setRows(2);
    g.setTextMatrix(0, 1, "Codigo");
    g.setTextMatrix(1, 1, "00123");
    g.setColWidth(0, 0);
    g.setColWidth(1, 1200);
    dialogos.expectMessage(7, QStringLiteral(".xlsx"));
    ModExportarExcel::ExportaExcelHFlexGrid(g, 1, QString(), QString(), -1, -1, -1);
    qputenv("PATH", path);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    const QString texto = dialogos.shown()[0].text;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\S+\\.xlsx)")).match(texto);
    ASSERT_TRUE(m.hasMatch()) << texto.toStdString();
    const QString archivo = QDir::fromNativeSeparators(m.captured(1));
    EXPECT_TRUE(QFileInfo(archivo).isFile()) << archivo.toStdString();
    EXPECT_EQ(valor(parte(archivo, "xl/worksheets/sheet1.xml"), "A2"), "00123");
    EXPECT_TRUE(texto.contains(QStringLiteral("carpeta"))) << "the folder is offered";
    EXPECT_EQ(dialogos.shown()[0].style & 7, 4) << "Yes / No";
    QFile::remove(archivo);
}

TEST_F(ExportacionTest, GridOwnExportWithProgressAndCancel)
{
    CvDbGrid g;
    const QString ruta = dir.filePath("propia.xlsx");
    g.ExportarExcelPorRsOSCX("SELECT ID, Codigo, Nombre, Importe FROM PRUEBA_GRILLA WHERE ID <= 2 ORDER BY ID", false, "Titulo",
                             QString(), ruta, g.PicMsg, 0, "Importe");
    QString hoja = parte(ruta, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(valor(hoja, "B1"), "Titulo");
    EXPECT_FALSE(valor(hoja, "C1").isEmpty()); // the day, over the last caption
    EXPECT_EQ(valor(hoja, "A2"), "Codigo");
    EXPECT_EQ(valor(hoja, "A3"), "00001");
    EXPECT_EQ(valor(hoja, "C5"), "SUM(C3:C4)");
    EXPECT_TRUE(g.PicMsg->isHidden());
    EXPECT_TRUE(abridor.abiertas.isEmpty());

    // A cancel request still set stops the export at its first row: no data, no
    // totals, no box; the progress stays on show, saying it was cancelled.
    g.setEnabled(true);
    g.cmdCancel->click();
    g.ExportarExcelPorRsOSCX("SELECT ID, Codigo, Importe FROM PRUEBA_GRILLA ORDER BY ID", false, QString(), QString(), ruta,
                             g.PicMsg, 0, "Importe");
    hoja = parte(ruta, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(valor(hoja, "A1"), "Codigo");
    EXPECT_TRUE(celda(hoja, "A2").isEmpty());
    EXPECT_FALSE(hoja.contains("SUM("));
    EXPECT_FALSE(g.PicMsg->isHidden());
    EXPECT_TRUE(g.cmdCancel->isHidden());
}

// A cancel ends the export as any other export ends: the workbook written so far
// is shown (a preview asked for), no box. A cancel while the engine still reads
// the rows stops the read at the ask it answered and writes none of them.
TEST_F(ExportacionTest, ACancelledExportEndsAsAnyOtherAndStopsTheRead)
{
    CrearTablaLarga(gDB(), QStringLiteral("PRUEBA_LARGA"), 3000, 3000);
    struct Caso {
        const char* nombre;
        long cancelarEn; // the row being written when the operator cancels; 0: while the rows are read
        const char* ultimaFila; // the last sheet row with data (1: the header alone)
    };
    const Caso casos[] = {
        {"while the rows are written", 3, "3"},
        {"while the engine reads the rows", 0, "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abridor.abiertas.clear();
        const QString ruta = dir.filePath(QStringLiteral("larga%1.xlsx").arg(c.cancelarEn));
        int leyendo = 0;
        const auto r = ModExportarExcel::ExportarSentencia(gDB(), "SELECT ID, Nombre FROM PRUEBA_LARGA ORDER BY ID", true, QString(),
                                                           QString(), ruta, "Nombre", [&](long pos, long) {
                                                               if (pos == 0)
                                                                   return ++leyendo, c.cancelarEn == 0;
                                                               return c.cancelarEn > 0 && pos >= c.cancelarEn;
                                                           });
        EXPECT_EQ(r, ModExportarExcel::Resultado::Escrito);
        // The engine asks while it reads; a cancel there stops the read at once.
        if (c.cancelarEn == 0)
            EXPECT_EQ(leyendo, 1);
        else
            EXPECT_GT(leyendo, 1);
        const QString hoja = parte(ruta, "xl/worksheets/sheet1.xml");
        const QString ultima = QString::fromLatin1(c.ultimaFila);
        EXPECT_FALSE(celda(hoja, "A" + ultima).isEmpty());
        EXPECT_TRUE(celda(hoja, QStringLiteral("A%1").arg(ultima.toInt() + 1)).isEmpty());
        EXPECT_FALSE(hoja.contains("SUM("));
        ASSERT_EQ(abridor.abiertas.size(), 1) << "the preview of the sheet written so far";
        EXPECT_EQ(abridor.abiertas[0].toLocalFile(), ruta);
    }
}

// A cancel is answered at once in both phases of an export: while the engine
// still works before its first row (a grouping) the read ends at the first ask,
// and while rows are written the progress is told of the cancel before the rows
// written so far are saved (the save of a long sheet takes a while); the sheet
// written so far is kept under its name.
TEST_F(ExportacionTest, ACancelIsAnsweredAtOnceInBothPhases)
{
    CrearTablaGrande(gDB(), QStringLiteral("PRUEBA_GRANDE"), 200000);
    struct Caso {
        const char* nombre;
        const char* sql;
        long cancelarEn;        // the row being written when the operator cancels; 0: at the first ask of the read
        const char* ultimaFila; // the last sheet row with data (1: the header alone)
    };
    const Caso casos[] = {
        {"a grouping being read", "SELECT Nombre, COUNT(*) AS Cuantos FROM PRUEBA_GRANDE GROUP BY Nombre", 0, "1"},
        {"rows being written", "SELECT ID, Nombre FROM PRUEBA_GRANDE WHERE ID <= 3000 ORDER BY ID", 3, "3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = dir.filePath(QStringLiteral("cancelada%1.xlsx").arg(c.cancelarEn));
        int leyendo = 0;
        std::vector<std::pair<bool, bool>> avisos; // (cancelled, the workbook already saved)
        const auto r = ModExportarExcel::ExportarSentencia(
            gDB(), QString::fromLatin1(c.sql), false, QString(), QString(), ruta, QString(),
            [&](long pos, long) {
                if (pos == 0)
                    return ++leyendo, c.cancelarEn == 0;
                return c.cancelarEn > 0 && pos >= c.cancelarEn;
            },
            [&](bool cancelado) { avisos.emplace_back(cancelado, QFile::exists(ruta)); });
        EXPECT_EQ(r, ModExportarExcel::Resultado::Escrito);
        if (c.cancelarEn == 0) {
            EXPECT_EQ(leyendo, 1) << "the read ends at the first ask";
        }
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_TRUE(avisos[0].first);
        EXPECT_FALSE(avisos[0].second) << "told of the cancel only after the save";
        const QString hoja = parte(ruta, "xl/worksheets/sheet1.xml");
        const QString ultima = QString::fromLatin1(c.ultimaFila);
        EXPECT_FALSE(celda(hoja, "A" + ultima).isEmpty());
        EXPECT_TRUE(celda(hoja, QStringLiteral("A%1").arg(ultima.toInt() + 1)).isEmpty());
        EXPECT_TRUE(abridor.abiertas.empty());
    }
}

// The progress sign's window as the export drives it: what it was told, in order,
// into the same log the workbook's opening goes to; its Cancelar is pressed the
// first time it says that the rows are being read.
class CartelDePrueba final : public VentanaCartel {
public:
    explicit CartelDePrueba(QStringList& registro) : m_registro(registro) {}
    void fijarTitulo(const QString& titulo) override { m_registro << "titulo " + titulo; }
    void mostrarCancelar(bool visible) override { m_registro << QStringLiteral("cancelar %1").arg(visible); }
    void mostrar() override { m_registro << "mostrar"; }
    void ocultar() override { m_registro << "ocultar"; }
    void fijarLinea(int indice, const QString& texto) override { m_lineas[std::size_t(indice)] = texto; }
    QString linea(int indice) const override { return m_lineas[std::size_t(indice)]; }
    void repintar() override
    {
        m_registro << "linea " + m_lineas[2];
        m_pulsado = m_pulsado || m_lineas[2].startsWith(QStringLiteral("Leyendo"));
    }
    bool cancelado() const override { return m_pulsado; }
    void siempreVisible(bool) override {}

private:
    QStringList& m_registro;
    std::array<QString, 3> m_lineas;
    bool m_pulsado = false;
};

// The data sheet's "Excel" key (the export with the progress sign): the sign's
// Cancelar pressed while the engine still reads the rows stops the read there;
// the sign closes, then the sheet written so far (its header) is shown as any
// export's; no box.
TEST_F(ExportacionTest, TheSignsCancelWhileTheRowsAreReadEndsTheExportAsAnyOther)
{
    CrearTablaLarga(gDB(), QStringLiteral("PRUEBA_LARGA"), 3000, 3000);
    QStringList registro;
    Dll_Display::instalarVentana([&registro] { return std::make_unique<CartelDePrueba>(registro); });
    QObject::connect(&abridor, &Abridor::abierta, [&registro] { registro << "abrir"; });
    CvDbGrid g;
    g.InitProperties();
    g.setSql("SELECT ID, Nombre FROM PRUEBA_LARGA");
    g.setPageSize(20);
    g.LoadCvDBGrid();
    g.Toolbar1_ButtonClick("Excel");
    gCartel().CartelCerrar();
    Dll_Display::instalarVentana(nullptr);

    EXPECT_EQ(registro.count("linea Leyendo los datos..."), 1) << registro.join(" / ").toStdString();
    const qsizetype ocultar = registro.indexOf("ocultar"), abrir = registro.indexOf("abrir");
    EXPECT_GE(ocultar, 0);
    EXPECT_GT(abrir, ocultar) << "the sign closes before the sheet shows: " << registro.join(" / ").toStdString();
    ASSERT_EQ(abridor.abiertas.size(), 1);
    const QString hoja = parte(abridor.abiertas[0].toLocalFile(), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(valor(hoja, "A1"), "Nombre");
    EXPECT_TRUE(celda(hoja, "A2").isEmpty());
    QFile::remove(abridor.abiertas[0].toLocalFile());
}

} // namespace

#include "ExportacionTest.moc"
