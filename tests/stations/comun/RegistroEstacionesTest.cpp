// Recording a weighed row and the weight limits, without a window, on a fresh
// copy of the demo database, for both weighing stations: a quartering output
// piece and a packing box go through the same rules into their own table.
//
// The demo: quartering run 2 holds sequences 1 to 5 (pieces 9 to 13), packing
// order 1 boxes 1 and 2 (sequences 1 and 2); article 10110 exists.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "platform/runtime/Regional.h"
#include "stations/comun/RegistroPesada.h"
#include <gtest/gtest.h>

namespace {

const QDateTime kAhora(QDate(2026, 3, 5), QTime(10, 30, 0));

TEST(LimitesPeso, SeLeenDeLaConfiguracionConSusValoresPorDefecto)
{
    Regional::set(Regional::spanish());
    struct Caso {
        const char* minimo;
        const char* maximo;
        double esperadoMinimo, esperadoMaximo;
        const char* textoMinimo;
    };
    const Caso casos[] = {
        {" ", " ", 5, 600, "Minimo Permitido : 5 kg"},    // missing: a single blank
        {"0", "0", 5, 600, "Minimo Permitido : 5 kg"},
        {"abc", "7x", 5, 7, "Minimo Permitido : 5 kg"},   // the leading number
        {"2.5", "450", 2.5, 450, "Minimo Permitido : 2,5 kg"},
        {"-3", "-1", -3, -1, "Minimo Permitido : -3 kg"}, // used as they are
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.minimo);
        const RegistroPesada::Limites l = RegistroPesada::Limites::Leer([&](const QString& clave) {
            if (clave == QStringLiteral("Romaneo_PesoMinimoValido"))
                return QString::fromLatin1(c.minimo);
            EXPECT_EQ(clave, QStringLiteral("Romaneo_PesoMaximoValido"));
            return QString::fromLatin1(c.maximo);
        });
        EXPECT_EQ(l.minimo, c.esperadoMinimo);
        EXPECT_EQ(l.maximo, c.esperadoMaximo);
        EXPECT_EQ(l.TextoMinimo(), QString::fromLatin1(c.textoMinimo));
    }
    EXPECT_EQ((RegistroPesada::Limites{5, 600.25}).TextoMaximo(), QStringLiteral("Maximo Permitido : 600,25 kg"));
}

struct Estacion {
    const char* nombre;
    DescripcionEstacion tablas;
    const char* corrida;
    short siguiente; // the run's next sequence
    bool cajas;      // a packing box: pieces in it and its two marks
};

class Registro : public ::testing::TestWithParam<Estacion> {
protected:
    void SetUp() override { Regional::set(Regional::spanish()); }

    RegistroPesada registro()
    {
        return RegistroPesada(gDB(), {1, 300}, {QStringLiteral("ana"), [] { return kAhora; }, GetParam().tablas});
    }
    RegistroPesada::Pesada pesada(const char* kilos, const char* bultos = "3")
    {
        RegistroPesada::Pesada p{QString::fromLatin1(GetParam().corrida), QStringLiteral("10110"), QString::fromLatin1(kilos),
                                 QStringLiteral("1002"), QStringLiteral("502"), QStringLiteral("C9"), std::nullopt};
        if (GetParam().cajas) {
            p.bultos = QString::fromLatin1(bultos);
            p.congelado = true;
        }
        return p;
    }
    QStringList fila(qint64 id, const char* columnas)
    {
        return demo.Fila(QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3")
                             .arg(QString::fromLatin1(columnas), GetParam().tablas.piezas)
                             .arg(id));
    }
    long filas() { return demo.Columna(QStringLiteral("SELECT COUNT(*) FROM ") + GetParam().tablas.piezas).value(0).toLong(); }

    ConexionDemo demo;
    TestDialogs dialogos; // RegistroPesada shows nothing
};

TEST_P(Registro, GrabaEnLaTablaDeSuEstacionConLaSiguienteSecuencia)
{
    const Estacion& e = GetParam();
    const RegistroPesada::Resultado r = registro().Registrar(pesada("12,5"));
    ASSERT_TRUE(r.registrada()) << (r.avisos.empty() ? std::string() : r.avisos[0].texto.toStdString());
    EXPECT_EQ(r.secuencia, e.siguiente);
    EXPECT_EQ(fila(r.id, "IDPREPARACION, SECUENCIA, KG, LTRIM(IDARTICULO), ClaveRomaneo"),
              (QStringList{QString::fromLatin1(e.corrida), QString::number(e.siguiente), QStringLiteral("12.5"),
                           QStringLiteral("10110"), e.cajas ? QStringLiteral("0") : QStringLiteral("C9")}));
    if (e.cajas) {
        EXPECT_EQ(fila(r.id, "BULTOS, CONGELADO, ALVACIO"), (QStringList{QStringLiteral("3"), QStringLiteral("True"), QStringLiteral("False")}));
    }

    // A correction of the weight (and the pieces of a box) while nothing took the row.
    const Rechazo tomada(QStringLiteral("tomada"));
    const qint64 corrida = QString::fromLatin1(e.corrida).toLongLong();
    const LineaMostrada linea{r.id, e.siguiente, Money::fromDouble(12.5)};
    EXPECT_TRUE(registro().CorregirPeso(linea, corrida, QStringLiteral("13,25"), tomada, e.cajas ? std::optional<qint64>(5) : std::nullopt).registrada());
    EXPECT_EQ(fila(r.id, "KG"), QStringList{QStringLiteral("13.25")});
    if (e.cajas) {
        EXPECT_EQ(fila(r.id, "BULTOS"), QStringList{QStringLiteral("5")});
    }
    gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE %1 SET IdComprobante = '7' WHERE ID = %2").arg(e.tablas.piezas).arg(r.id));
    const RegistroPesada::Resultado negada =
        registro().CorregirPeso({r.id, e.siguiente, Money::fromDouble(13.25)}, corrida, QStringLiteral("20"), tomada);
    EXPECT_EQ(negada.avisos, std::vector<Rechazo>{tomada});
    EXPECT_EQ(fila(r.id, "KG"), QStringList{QStringLiteral("13.25")});
}

TEST_P(Registro, LosRechazosNombranElCampoYNoEscribenNada)
{
    const Estacion& e = GetParam();
    struct Caso {
        const char* nombre;
        RegistroPesada::Pesada pesada;
        QString mensaje;
        QString campo;
    };
    const QString menor = QStringLiteral("El kilaje ingresado es menor al minimo permitido!");
    const QString mayor = QStringLiteral("El kilaje ingresado es mayor al maximo permitido!");
    RegistroPesada::Pesada copiada = pesada("12");
    copiada.pesoCopiado = true;
    std::vector<Caso> casos = {
        {"below the minimum", pesada("0,5"), menor, RegistroPesada::kKilos},
        {"above the maximum", pesada("301"), mayor, RegistroPesada::kKilos},
        // Beyond what an amount holds is beyond the maximum, never below the minimum.
        {"beyond the amount range", pesada("9223372036854775808"), mayor, RegistroPesada::kKilos},
        {"beyond the amount range, with decimals", pesada("99999999999999999,5"), mayor, RegistroPesada::kKilos},
        {"beyond the amount range, negative", pesada("-9223372036854775808"), menor, RegistroPesada::kKilos},
        // A weight copied from a recorded row is no new piece's, on either station.
        {"a weight copied from the grid", copiada,
         QStringLiteral("El peso fue copiado de la grilla: pese la pieza o ingrese su peso"), RegistroPesada::kKilos},
    };
    if (e.cajas) {
        // Any count that is no whole number from 1 is asked for; a whole number
        // beyond what the INT column holds is told its range.
        for (const char* piezas : {"0", "", "abc", "-1", "1e308", "2,5", "2.5", "+0"})
            casos.push_back({piezas, pesada("12", piezas), QStringLiteral("Debe informar la cantidad de piezas para la caja!"),
                             RegistroPesada::kBultos});
        for (const char* piezas : {"99999999999", "2147483648", "123456789012345678901234"})
            casos.push_back({piezas, pesada("12", piezas), QStringLiteral("Piezas: debe ser un numero entero entre 1 y 2147483647"),
                             RegistroPesada::kBultos});
    }
    const long antes = filas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const RegistroPesada::Resultado r = registro().Registrar(c.pesada);
        EXPECT_FALSE(r.registrada());
        ASSERT_EQ(r.avisos.size(), 1u);
        EXPECT_EQ(r.avisos[0].texto, c.mensaje);
        EXPECT_EQ(r.campo(), c.campo);
        EXPECT_EQ(filas(), antes);
    }
}

// A run finished by another station, or a packing order closed by its label
// run, takes no piece, whatever a screen still shows; secondary packing weighs
// the boxes of finished orders.
TEST_P(Registro, UnaCorridaFinalizadaNoTomaPiezas)
{
    const Estacion& e = GetParam();
    // Both demo runs have their header, open.
    gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE %1 SET FECHA_FINALIZACION = '2026-03-05 10:00:00' WHERE IDPREPARACION = %2")
                                 .arg(e.tablas.cabecera, QString::fromLatin1(e.corrida)));
    const long antes = filas();
    const RegistroPesada::Resultado r = registro().Registrar(pesada("12,5"));
    EXPECT_FALSE(r.registrada());
    ASSERT_EQ(r.avisos.size(), 1u);
    EXPECT_EQ(r.avisos[0].texto, QStringLiteral("La orden de produccion %1 esta finalizada").arg(QString::fromLatin1(e.corrida)));
    EXPECT_EQ(filas(), antes);

    RegistroPesada::Ajustes secundario{QStringLiteral("ana"), [] { return kAhora; }, e.tablas};
    secundario.finalizadaAdmitida = true;
    EXPECT_TRUE(RegistroPesada(gDB(), {1, 300}, secundario).Registrar(pesada("12,5")).registrada());
    EXPECT_EQ(filas(), antes + 1);
}

INSTANTIATE_TEST_SUITE_P(AmbasEstaciones, Registro,
                         ::testing::Values(Estacion{"Cuarteo", DescripcionEstacion::Cuarteo(), "2", 6, false},
                                           Estacion{"Empaque", DescripcionEstacion::Empaque(), "1", 3, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
