// Classification codes by description on a fresh demo database: found, made and
// inserted, the numbering blocks, families, colours, sex letters.
#include "ConexionDemo.h"
#include "LecturaFallida.h"
#include "TestDialogs.h"
#include "data/TransaccionGuardada.h"
#include "articles/CodigosClasificacion.h"
#include <QSet>
#include <gtest/gtest.h>
#include <thread>

namespace {

class ElCodigo : public ::testing::Test {
protected:
    void Ejecutar(const QString& sql)
    {
        db.EjecutaConsultaSQL(sql);
        ASSERT_EQ(db.gCnn.Errors().Count(), 0) << sql.toStdString();
    }
    void SoloCodigos(const QString& tabla, const QString& columna, const QStringList& codigos)
    {
        Ejecutar(QStringLiteral("DELETE FROM ") + tabla);
        for (const QString& c : codigos)
            Ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columna
                     + QStringLiteral(", Descripcion) VALUES ('") + c + QStringLiteral("', 'X") + c + QStringLiteral("')"));
    }

    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();
    CodigosClasificacion codigos{db};
};

TEST_F(ElCodigo, NewRubroCodesFollowTheBlocks)
{
    struct Caso {
        const char* nombre;
        QStringList existentes;
        QString codigo;
    };
    QStringList llenos;
    for (char d = '1'; d <= '9'; ++d)
        llenos << QString(QLatin1Char(d)) + QStringLiteral("999");
    const Caso casos[] = {
        {"empty table", {}, "1000"},
        {"after 1005", {"1000", "1005"}, "1006"},
        {"1999 full: the digit 2", {"1000", "1999"}, "2000"},
        {"every digit block full", llenos, "A001"},
        {"letters go on", QStringList(llenos) << "A006", "A007"},
        {"blank-padded numbers continue", {"   1", "  12"}, " 013"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SoloCodigos(QStringLiteral("v_ta_rubros"), QStringLiteral("IDRUBRO"), c.existentes);
        QString descripcion = QStringLiteral("CERDOS");
        EXPECT_EQ(codigos.ElCodigo(QStringLiteral("v_ta_rubros"), descripcion), c.codigo);
        EXPECT_EQ(demo.Columna(QStringLiteral("SELECT IDRUBRO FROM V_TA_Rubros WHERE Descripcion = 'CERDOS'")),
                  QStringList{c.codigo});
    }
}

TEST_F(ElCodigo, FoundCleanedCutAndUnknownTables)
{
    QString bovinos = QStringLiteral("BOVINOS");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("v_ta_rubros"), bovinos), QStringLiteral("   B"));
    QString marca = QStringLiteral("  D'ESTE, \"LA\"");
    const QString tipo = codigos.ElCodigo(QStringLiteral("V_TA_TipoArticulo"), marca);
    EXPECT_EQ(marca, QStringLiteral("  DESTE LA"));
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT IDTIPO FROM V_TA_TIPOARTICULO WHERE Descripcion = '  DESTE LA'")),
              QStringList{tipo});
    QString larga = QString(60, QLatin1Char('Z'));
    const QString unidad = codigos.ElCodigo(QStringLiteral("v_ta_unidad"), larga);
    EXPECT_EQ(larga.size(), 50);
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT IdUnidad FROM V_TA_Unidad WHERE Descripcion = '") + larga
                           + QStringLiteral("'")),
              QStringList{unidad});
    QString vacia = QStringLiteral("   ");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("v_ta_rubros"), vacia), QString());
    QString otra = QStringLiteral("A'B");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("v_ta_otra"), otra), QString());
    EXPECT_EQ(otra, QStringLiteral("AB"));
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_TA_Rubros")), QStringList{QStringLiteral("2")});
}

TEST_F(ElCodigo, FamiliesByLevelUnderTheirParentAndTheHundredthChildRefused)
{
    Ejecutar(QStringLiteral("DELETE FROM V_TA_FAMILIAS"));
    const QChar sep(0xFF);
    QString ruta = QStringLiteral("CARNE") + sep + QStringLiteral("ASADO");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("v_ta_familias"), ruta), QStringLiteral("0101"));
    EXPECT_EQ(ruta, QStringLiteral("ASADO"));
    ruta = QStringLiteral("CARNE") + sep + QStringLiteral(" ") + sep + QStringLiteral("BIFE");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("v_ta_familias"), ruta), QStringLiteral("0102"));
    // The same level text under another parent is a family of its own.
    ruta = QStringLiteral("CERDO") + sep + QStringLiteral("ASADO");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("v_ta_familias"), ruta), QStringLiteral("0201"));
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT IdFamilia + '=' + Descripcion FROM V_TA_FAMILIAS ORDER BY IdFamilia")),
              (QStringList{"01=CARNE", "0101=ASADO", "0102=BIFE", "02=CERDO", "0201=ASADO"}));

    Ejecutar(QStringLiteral("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('0199', 'ULTIMA')"));
    dlg.expectMessage(1, QStringLiteral("01"));
    ruta = QStringLiteral("CARNE") + sep + QStringLiteral("NUEVA");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("v_ta_familias"), ruta), QString());
    EXPECT_TRUE(demo.Columna(QStringLiteral("SELECT IdFamilia FROM V_TA_FAMILIAS WHERE Descripcion = 'NUEVA'")).isEmpty());
    QString vacia;
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("v_ta_familias"), vacia), QString());
}

TEST_F(ElCodigo, ColoursAreSettingsRowsNumberedInTwentyFive)
{
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, Descripcion) VALUES "
                            "('DATOS', 'COLOR_ART_ROJO', 'ROJO', '                        7')"));
    QString azul = QStringLiteral("  AZUL ");
    const QString ocho = QStringLiteral("8").rightJustified(25, QLatin1Char(' '));
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("Color"), azul), ocho);
    EXPECT_EQ(demo.Fila(QStringLiteral("SELECT Grupo, Clave, Valor, Descripcion FROM TA_CONFIGURACION WHERE Clave = 'COLOR_ART_AZUL'")),
              (QStringList{"DATOS", "COLOR_ART_AZUL", "AZUL", ocho}));
    QString otraVez = QStringLiteral("AZUL");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("color"), otraVez), ocho);
    QString talle = QStringLiteral("XL");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("Talle"), talle), QStringLiteral("1").rightJustified(25, QLatin1Char(' ')));
    QString vacio = QStringLiteral("  ");
    EXPECT_EQ(codigos.ElCodigo(QStringLiteral("Color"), vacio), QString());
}

// A read of the code's transaction that fails (a row another program stored past
// the engine's cap) makes no code: the connection object shows its error, and
// nothing of the save that asked for the code stays, neither the row a new code
// would have taken nor what the save wrote before (its transaction is the one the
// code joined).
TEST_F(ElCodigo, AReadThatFailsMakesNoCodeAndKeepsNothingOfTheSave)
{
    const QChar sep(0xFF);
    struct Caso {
        const char* tabla;
        QString descripcion;
        const char* danada;    // the table whose read fails ...
        const char* columna;   // ... at this column ...
        const char* fila;      // ... of these rows
        const char* filas;     // counts the table's rows (without reading the failing column)
    };
    const Caso casos[] = {
        {"v_ta_rubros", QStringLiteral("OVINOS DE RAZA"), "V_TA_RUBROS", "Descripcion", "IdRubro = '   B'",
         "SELECT COUNT(*) FROM V_TA_RUBROS"},
        {"v_ta_familias", QStringLiteral("CARNE") + sep + QStringLiteral("ASADO"), "V_TA_FAMILIAS", "Descripcion",
         "IdFamilia = 'NO'", "SELECT COUNT(*) FROM V_TA_FAMILIAS"},
        {"Color", QStringLiteral("AZUL"), "TA_CONFIGURACION", "VALOR", "ID = (SELECT MIN(ID) FROM TA_CONFIGURACION)",
         "SELECT COUNT(*) FROM TA_CONFIGURACION"},
    };
    const QString caja = QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas WHERE Descripcion = 'PRUEBA CODIGO'");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        ValorPasadoElTope(demo.base.file(), QString::fromLatin1(c.danada), QString::fromLatin1(c.columna),
                          QString::fromLatin1(c.fila));
        const QStringList antes = demo.Columna(QString::fromLatin1(c.filas));
        TransaccionGuardada grabacion(db);
        ASSERT_TRUE(grabacion.Iniciar());
        Ejecutar(QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  93', 'PRUEBA CODIGO')"));
        dlg.expectMessage(ui::vbAbort, QStringLiteral("Attempting to grow LOB beyond maximum allowed size"));
        QString descripcion = c.descripcion;
        EXPECT_EQ(codigos.ElCodigo(QString::fromLatin1(c.tabla), descripcion), QString());
        EXPECT_TRUE(dlg.allConsumed());
        EXPECT_FALSE(grabacion.Confirmar());
        EXPECT_EQ(demo.Columna(QString::fromLatin1(c.filas)), antes);
        EXPECT_EQ(demo.Columna(caja).value(0), QStringLiteral("0"));
    }
}

TEST_F(ElCodigo, TwoStationsCreatingAtOnceGetDistinctCodes)
{
    constexpr int kPorEstacion = 15;
    QStringList codigos[2];
    const auto estacion = [&](int n) {
        DB_Dll otra;
        AbrirConexion(otra, demo.base.name(), false);
        CodigosClasificacion c(otra);
        for (int i = 0; i < kPorEstacion; ++i) {
            QString d = QStringLiteral("ESTACION %1 RUBRO %2").arg(n).arg(i);
            codigos[n] << c.ElCodigo(QStringLiteral("v_ta_rubros"), d);
        }
    };
    std::thread primera(estacion, 0), segunda(estacion, 1);
    primera.join();
    segunda.join();
    QSet<QString> distintos;
    for (const QStringList& l : codigos)
        for (const QString& c : l) {
            EXPECT_FALSE(c.isEmpty());
            distintos.insert(c);
        }
    EXPECT_EQ(distintos.size(), 2 * kPorEstacion);
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_TA_Rubros WHERE Descripcion LIKE 'ESTACION %'")),
              QStringList{QString::number(2 * kPorEstacion)});
}

TEST(ElCodigoSexo, LettersOfTheSynonymTable)
{
    const struct {
        const char* texto;
        const char* letra;
    } casos[] = {{"m", "M"},       {"Masculino", "M"}, {"men", "M"},   {"female", "F"}, {"", "F"},
                 {"FEMENINO", "F"}, {"derecha", "D"},  {"Izquierdo", "I"}, {"X", "U"},  {" M", "U"}};
    for (const auto& c : casos)
        EXPECT_EQ(CodigosClasificacion::Sexo(QString::fromLatin1(c.texto)), QString::fromLatin1(c.letra)) << c.texto;
}

} // namespace
