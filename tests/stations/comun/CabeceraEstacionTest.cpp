// The run headers both weighing stations share, on a fresh copy of the demo
// database, each case run for the quartering station and the packing station.
//
// The demo: quartering runs 1 (finished) and 2 (open, with output pieces 9 to
// 13); packing order 1 (open, with boxes 1 and 2 and output pieces 2 and 4).
#include "ConexionDemo.h"
#include "LecturaFallida.h"
#include "TestDialogs.h"
#include "data/TransaccionGuardada.h"
#include "stations/comun/CabeceraEstacion.h"
#include <gtest/gtest.h>

namespace {

const QDateTime kAhora(QDate(2026, 3, 5), QTime(10, 30, 0));

struct Estacion {
    const char* nombre;
    DescripcionEstacion tablas;
    qint64 mayor;      // the highest header of the demo, open and holding pieces
    const char* marca; // CONTROLADOPOR of a header it creates
};

class Cabeceras : public ::testing::TestWithParam<Estacion> {
protected:
    CabeceraEstacion cabeceras() { return CabeceraEstacion(gDB(), QStringLiteral("ana"), GetParam().tablas, [] { return kAhora; }); }
    QStringList cabecera(qint64 n)
    {
        return demo.Fila(QStringLiteral("SELECT USUARIO, CONTROLADOPOR, CONVERT(varchar, FECHA_INICIO, 103), "
                                        "CONVERT(varchar, FECHA_FINALIZACION, 103) FROM %1 WHERE IDPREPARACION = %2")
                             .arg(GetParam().tablas.cabecera)
                             .arg(n));
    }

    ConexionDemo demo;
    TestDialogs dialogos; // the headers show nothing themselves
};

TEST_P(Cabeceras, LaSiguienteSeCreaUnaVezSeReutilizaVaciaYSeFinaliza)
{
    const Estacion& e = GetParam();
    CabeceraEstacion c = cabeceras();
    ASSERT_EQ(c.Mayor(), e.mayor);
    EXPECT_TRUE(c.Leer(e.mayor).abierta());
    EXPECT_FALSE(c.Reutilizable(e.mayor)) << "it holds pieces";

    std::optional<Rechazo> no;
    const std::optional<qint64> nueva = c.CrearSiguiente(no);
    ASSERT_TRUE(nueva) << (no ? no->texto.toStdString() : std::string());
    EXPECT_EQ(*nueva, e.mayor + 1);
    EXPECT_EQ(cabecera(*nueva), (QStringList{QStringLiteral("ana"), QString::fromLatin1(e.marca),
                                             QStringLiteral("05/03/2026"), QString()}));
    EXPECT_TRUE(c.Reutilizable(*nueva)) << "open and holding nothing";
    EXPECT_FALSE(c.Inexistente(*nueva));
    EXPECT_FALSE(c.Inexistente(*nueva + 1)) << "the next free number";
    EXPECT_TRUE(c.Inexistente(*nueva + 2));

    // A number that is no longer the next free one is not created twice.
    EXPECT_FALSE(c.CrearSiguiente(no, *nueva));
    ASSERT_TRUE(no);
    EXPECT_EQ(no->texto, QStringLiteral("La orden de produccion %1 no existe\nUse \"Nueva \" para iniciar una orden").arg(*nueva));
    EXPECT_FALSE(c.Crear(*nueva)) << "an existing header is left as it is";
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDPREPARACION = %2").arg(e.tablas.cabecera).arg(*nueva)),
              QStringList{QStringLiteral("1")});

    EXPECT_FALSE(c.Finalizar(*nueva));
    EXPECT_EQ(cabecera(*nueva).value(3), QStringLiteral("05/03/2026"));
    EXPECT_FALSE(c.Reutilizable(*nueva)) << "finished";
    const std::optional<Rechazo> sinCabecera = c.Finalizar(99);
    ASSERT_TRUE(sinCabecera);
    EXPECT_EQ(sinCabecera->texto, QStringLiteral("No se encontro la orden de produccion 99 (no tiene cabecera): no fue finalizada"));
}

TEST_P(Cabeceras, SoloUnaCorridaAbiertaTomaPiezas)
{
    const Estacion& e = GetParam();
    CabeceraEstacion c = cabeceras();
    ASSERT_FALSE(c.Finalizar(e.mayor));
    const QString siguiente = QString::number(e.mayor + 1);
    struct Caso {
        QString numero;
        QString rechazo; // "" when it takes pieces
    };
    const Caso casos[] = {
        {QStringLiteral("x1"), QStringLiteral("La orden de produccion 'x1' no es un numero valido")},
        {QStringLiteral("0"), QStringLiteral("La orden de produccion '0' no es un numero valido")},
        {QString::number(e.mayor), QStringLiteral("La orden de produccion %1 esta finalizada").arg(e.mayor)},
        {QStringLiteral("77"), QStringLiteral("La orden de produccion 77 no existe\nUse \"Nueva \" para iniciar una orden")},
        {siguiente, QString()}, // the next free number gets its header now
        {siguiente, QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.numero.toStdString());
        const std::optional<Rechazo> no = c.ExigirAbierta(caso.numero);
        EXPECT_EQ(no ? no->texto : QString(), caso.rechazo);
    }
    EXPECT_EQ(cabecera(e.mayor + 1).value(1), QString::fromLatin1(e.marca));
    // Only the finished one is refused when a header is not required.
    EXPECT_EQ(c.ExigirSinFinalizar(e.mayor), std::optional<Rechazo>(CabeceraEstacion::AvisoFinalizada(e.mayor)));
    EXPECT_EQ(c.ExigirSinFinalizar(e.mayor + 1), std::nullopt);
    EXPECT_EQ(c.ExigirSinFinalizar(77), std::nullopt);
}

// The highest number cannot be read (the headers' key damaged on the disk): no
// number is taken, the refusal says why, and the transaction is over.
TEST_P(Cabeceras, SinLeerElMayorNoSeCreaNingunaYSeDicePorQue)
{
    const Estacion& e = GetParam();
    LiberarGDB();
    DanarPagina(demo.base.file(), QStringLiteral("sqlite_autoindex_%1_1").arg(e.tablas.cabecera));
    ASSERT_TRUE(AbrirGDB(demo.base.name()).gOpenFlag);
    std::optional<Rechazo> no;
    EXPECT_FALSE(cabeceras().CrearSiguiente(no));
    ASSERT_TRUE(no);
    EXPECT_TRUE(no->texto.contains(QStringLiteral("esta dañada"))) << no->texto.toStdString();
    EXPECT_FALSE(TransaccionGuardada::HayAbierta(gDB()));
    EXPECT_EQ(gDB().gCnn.knownTranCount().value_or(0), 0);
}

INSTANTIATE_TEST_SUITE_P(AmbasEstaciones, Cabeceras,
                         ::testing::Values(Estacion{"Cuarteo", DescripcionEstacion::Cuarteo(), 2, "CUARTEO"},
                                           Estacion{"Empaque", DescripcionEstacion::Empaque(), 1, "EMPAQUE"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
