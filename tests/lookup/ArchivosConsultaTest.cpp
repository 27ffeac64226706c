// The query-mask file as the lookups read it, the lot masks, the field lists and
// the column-width file.
#include "lookup/AgregarMascarasTropa.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/CamposConsulta.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/MascarasConsultas.h"
#include "data/CarpetaPrograma.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "TextoQt.h"
#include <gtest/gtest.h>

namespace {

// Fixture giving each test its own temporary folder as the program folder, with the query-mask
// file inside it and stock shown in lookups. TearDown puts back an empty folder, default settings
// and no stock, so no path or flag carries over to the next test.
class ArchivosConsulta : public ::testing::Test {
protected:
    void SetUp() override
    {
        FijarCarpetaPrograma(carpeta.path());
        gAjustesConsulta().gRutaMascaraConsultas = ruta("consultas.cvl");
        // With this on, the STK_MA_ARTICULOS case in ListasDeCampos expects the Deposito, Stock
        // and PuntoPedido fields after the article fields.
        gMostrarStockEnConsultas = true;
    }
    void TearDown() override
    {
        FijarCarpetaPrograma(QString());
        gAjustesConsulta() = AjustesConsulta();
        gMostrarStockEnConsultas = false;
    }
    QString ruta(const QString& nombre) const { return QDir(carpeta.path()).filePath(nombre); }
    QByteArray leer(const QString& nombre) const
    {
        QFile f(ruta(nombre));
        // A file that cannot be opened reads as an empty array, so a size or content check fails
        // instead of the test stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribir(const QString& nombre, const QByteArray& bytes) const
    {
        QFile f(ruta(nombre));
        // A failed ASSERT here returns only from this helper, and the calling test goes on without
        // the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList tablas() const
    {
        QStringList t;
        // Collects the cleaned table name of each record in file order. The tests expect every
        // record in the list: 11 after CrearMascarasConsultas.
        LeerMascarasConsultas(gAjustesConsulta().gRutaMascaraConsultas, [&](const RegistroMascaraConsulta& r) {
            t << r.TablaLimpia();
            return false;
        });
        return t;
    }
    std::pair<QString, QString> campos(const QString& tabla) const
    {
        QString c, p;
        // The first out string receives the comma-separated field list and the second receives the
        // first field. An empty first field yields an empty second string.
        ModGlobal::CamposConsulta(tabla, c, p);
        return {c, p};
    }

    QTemporaryDir carpeta;
};

TEST_F(ArchivosConsulta, ListasDeCampos)
{
    ModGlobal::CrearMascarasConsultas();
    // The field text "||A|B|" splits into the fields "", A and B. This gives the list ",A,B" and
    // an empty first field, as the V_TA_RARA case expects.
    ModGlobal::AgregarMascaraConsulta(gAjustesConsulta().gRutaMascaraConsultas, {"RARA", "V_TA_RARA", "||A|B|", ""});
    ModGlobal::AgregarMascaraConsulta(gAjustesConsulta().gRutaMascaraConsultas,
                                      {"STOCK", "STK_MA_ARTICULOS", "|OTRA|", ""});
    const std::tuple<QString, QString, QString> casos[] = {
        {"V_MA_ARTICULOS", "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION"},
        // The article mask comes first in the file, so the stock view takes it.
        {"STK_MA_ARTICULOS", "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"vt_clientes", "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"V_TA_RARA", ",A,B", ""},
        {"SIN_MASCARA", "*", ""},
    };
    for (const auto& [tabla, lista, primero] : casos) {
        const auto [c, p] = campos(tabla);
        EXPECT_EQ(c, lista) << tabla.toStdString();
        EXPECT_EQ(p, primero) << tabla.toStdString();
    }
    // With no mask file, the list falls back to "*", which means every column.
    gAjustesConsulta().gRutaMascaraConsultas = ruta("no-existe.cvl");
    EXPECT_EQ(campos("V_MA_ARTICULOS").first, "*");
}

TEST_F(ArchivosConsulta, UnArchivoEnMayusculasSeEncuentra)
{
    const QString original = gAjustesConsulta().gRutaMascaraConsultas;
    // The file is created under an upper-case name. The lower-case path is then resolved to it, so
    // the lookups and the appends use that file.
    gAjustesConsulta().gRutaMascaraConsultas = ruta("CONSULTAS.CVL");
    ModGlobal::CrearMascarasConsultas();
    gAjustesConsulta().gRutaMascaraConsultas = original;
    EXPECT_EQ(RutaSinDistinguirMayusculas(original), ruta("CONSULTAS.CVL"));
    EXPECT_EQ(tablas().size(), 11);
    // Appending goes to the same file.
    ModGlobal::AgregarMascarasTropa("v_mv_tropa");
    // Each record takes 1202 bytes. The 11 default records plus the one tropa record make 12 ×
    // 1202 = 14424 bytes, and no lower-case file appears.
    EXPECT_EQ(leer("CONSULTAS.CVL").size(), 12 * 1202);
    EXPECT_FALSE(QFile::exists(original));
}

TEST_F(ArchivosConsulta, MascarasDeTropasYSusAnchos)
{
    ModGlobal::CrearMascarasConsultas();
    ModGlobal::AgregarMascarasTropa("V_MV_TROPA_STOCK");
    ModGlobal::AgregarMascarasTropa("v_mv_tropa");
    ModGlobal::AgregarMascarasTropa("v_mv_tropa");
    ModGlobal::AgregarMascarasTropa("OTRA");
    // Four calls add three records (11 + 3 = 14). "OTRA" adds none, and v_mv_tropa is added a
    // second time rather than skipped.
    EXPECT_EQ(leer("consultas.cvl").size(), 14 * 1202);
    EXPECT_EQ(tablas().mid(11), (QStringList{"V_MV_TROPA_STOCK", "v_mv_tropa", "v_mv_tropa"}));
    EXPECT_EQ(campos("v_mv_tropa").first, "FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor");
    EXPECT_EQ(AnchosConsulta::Leer("V_MV_TROPA_STOCK").size(), 9);
    // Width keys are matched without regard to case, so V_MV_TROPA reads the 7 widths stored for
    // v_mv_tropa. The stock view has 9.
    EXPECT_EQ(AnchosConsulta::Leer("V_MV_TROPA").size(), 7);
    EXPECT_DOUBLE_EQ(AnchosConsulta::Leer("v_mv_tropa").first(), 1529.188);
    // The tropa masks also write one CRLF-ended widths line per view, which makes two lines in
    // CONSULTASLEN.CVL.
    EXPECT_EQ(QString::fromLatin1(leer("CONSULTASLEN.CVL")).count("\r\n"), 2);
}

TEST_F(ArchivosConsulta, AnchosReemplazanUnaLineaYConservanElOrden)
{
    // Each line holds a quoted key, a comma and a quoted list of widths, each width followed by
    // "|". A decimal comma is read like a point: "1529,188" gives 1529.188.
    escribir("CONSULTASLEN.CVL", "\"VT_PROVEEDORES\",\"100|200|\"\r\n"
                                 "\"vt_clientes\",\"1529,188|10|20|\"\r\n"
                                 "\"V_TA_DEPOSITO\",\"5|x|7|\"\r\n");
    EXPECT_EQ(AnchosConsulta::Leer("VT_CLIENTES"), (QList<double>{1529.188, 10, 20}));
    EXPECT_EQ(AnchosConsulta::Leer("V_TA_DEPOSITO"), QList<double>{5}); // up to the first that is no number
    EXPECT_TRUE(AnchosConsulta::Leer("OTRA").isEmpty());

    // Grabar drops the existing line for the key, matched without case, and appends the new line
    // last with the key as given and a decimal point. Every other line is kept byte for byte and
    // in order, even the unreadable "5|x|7|".
    ASSERT_TRUE(AnchosConsulta::Grabar("VT_CLIENTES", AnchosConsulta::Texto({1529.188, 300})));
    EXPECT_EQ(leer("CONSULTASLEN.CVL"), "\"VT_PROVEEDORES\",\"100|200|\"\r\n"
                                        "\"V_TA_DEPOSITO\",\"5|x|7|\"\r\n"
                                        "\"VT_CLIENTES\",\"1529.188|300|\"\r\n");
    EXPECT_EQ(AnchosConsulta::Leer("vt_clientes"), (QList<double>{1529.188, 300}));
    // The stock view's key maps to the article view's key, so both share one widths line.
    // ListaConsulta.AnchosGuardadosSeAplican relies on this.
    EXPECT_EQ(AnchosConsulta::Clave("stk_MA_articulos"), "VT_MA_ARTICULOS");
    EXPECT_FALSE(QFile::exists(ruta("CONSULTASLEN.CVL.lock")));
}

TEST_F(ArchivosConsulta, AnchosEnUnArchivoNuevo)
{
    // With no widths file, a new file is written holding just this line, with the key spelled as
    // given.
    ModGlobal::GrabarAnchosConsulta("V_TA_Unidad", "1.5|2|");
    EXPECT_EQ(leer("CONSULTASLEN.CVL"), "\"V_TA_Unidad\",\"1.5|2|\"\r\n");
}

} // namespace
