// Corrections of recorded rows both weighing stations share (deleting one row,
// edit mode's write-back of the grid), on a fresh copy of the demo database,
// each case run for the quartering station and the packing station.
//
// The demo: quartering run 2 holds output pieces 9 and 10 (of 9 to 13), run 1
// piece 1; packing order 1 holds boxes 1 and 2. Nothing of them is taken.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "platform/runtime/Regional.h"
#include "stations/comun/CorreccionEstacion.h"
#include <gtest/gtest.h>

namespace {

struct Estacion {
    const char* nombre;
    DescripcionEstacion tablas;
    qint64 corrida;            // a run of the demo
    qint64 primera, segunda;   // two of its rows
    qint64 ajena;              // a row of another run
};

const Rechazo kTomada(QStringLiteral("tomada"), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("No disponible"));

class Correcciones : public ::testing::TestWithParam<Estacion> {
protected:
    void SetUp() override { Regional::set(Regional::spanish()); }

    CorreccionEstacion correccion()
    {
        return CorreccionEstacion(gDB(), QStringLiteral("ana"), GetParam().tablas,
                                  [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); });
    }
    // KG, IDARTICULO trimmed, OBSERVACIONES, SECUENCIA of a row; empty when it is gone.
    QStringList fila(qint64 id)
    {
        return demo.Fila(QStringLiteral("SELECT KG, LTRIM(IDARTICULO), OBSERVACIONES, SECUENCIA FROM %1 WHERE ID = %2")
                             .arg(GetParam().tablas.piezas)
                             .arg(id));
    }
    void tomar(qint64 id)
    {
        gDB().EjecutaConsultaSQL(
            QStringLiteral("UPDATE %1 SET IdComprobante = '7' WHERE ID = %2").arg(GetParam().tablas.piezas).arg(id));
    }
    static CorreccionEstacion::Fila filaDe(qint64 id, const char* kg, const char* articulo = "10110 - NOVILLO")
    {
        return {QStringLiteral("1"), QString::fromLatin1(articulo), QString::fromUtf8(kg), QStringLiteral("1002"),
                QStringLiteral("502"), QString(), id ? QString::number(id) : QString(), QStringLiteral("nota")};
    }

    ConexionDemo demo;
    TestDialogs dialogos; // the corrections show nothing themselves
};

TEST_P(Correcciones, BorrarSoloQuitaUnaFilaLibreDeSuCorrida)
{
    const Estacion& e = GetParam();
    tomar(e.segunda);
    struct Caso {
        const char* nombre;
        qint64 id;
        bool borrada;
    };
    const Caso casos[] = {
        {"its free row", e.primera, true},
        {"a row another document took", e.segunda, false},
        {"a row of another run", e.ajena, false},
        {"a row already deleted", e.primera, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList antes = fila(c.id);
        const std::optional<Rechazo> no = correccion().Borrar(c.id, e.corrida, kTomada);
        EXPECT_EQ(no, c.borrada ? std::nullopt : std::optional<Rechazo>(kTomada));
        EXPECT_EQ(fila(c.id), c.borrada ? QStringList() : antes);
    }
}

TEST_P(Correcciones, LaGrillaVuelvePorIdentidadYTodoONada)
{
    const Estacion& e = GetParam();
    const auto tomada = [](const CorreccionEstacion::Fila& f) { return Rechazo(QStringLiteral("tomada ") + f.articulo); };

    // A row taken after the grid was loaded refuses the whole write-back.
    tomar(e.segunda);
    const QStringList primera = fila(e.primera);
    const std::optional<Rechazo> no =
        correccion().GrabarGrilla(e.corrida, {filaDe(e.primera, "61"), filaDe(e.segunda, "60", "10120 - X")}, {}, tomada);
    ASSERT_TRUE(no);
    EXPECT_EQ(no->texto, QStringLiteral("tomada 10120 - X"));
    EXPECT_EQ(fila(e.primera), primera) << "rolled back";

    // The grid shows it taken: it is left alone, the others are written back.
    CorreccionEstacion::Fila vista = filaDe(e.segunda, "60");
    vista.idComprobante = QStringLiteral("7");
    const QStringList segunda = fila(e.segunda);
    const QStringList ajena = fila(e.ajena);
    EXPECT_EQ(correccion().GrabarGrilla(e.corrida,
                                        {filaDe(e.primera, "61,5"), vista,
                                         filaDe(e.ajena, "70"),      // not this run's: refused as taken
                                         filaDe(0, "0")},            // incomplete: skipped
                                        {}, tomada),
              std::optional<Rechazo>(Rechazo(QStringLiteral("tomada 10110 - NOVILLO"))));
    EXPECT_EQ(correccion().GrabarGrilla(e.corrida, {filaDe(e.primera, "61,5"), vista, filaDe(0, "0")}, {e.ajena}, tomada),
              std::nullopt);
    EXPECT_EQ(fila(e.primera),
              (QStringList{QStringLiteral("61.5"), QStringLiteral("10110"), QStringLiteral("nota"), primera.value(3)}));
    EXPECT_EQ(fila(e.segunda), segunda);
    EXPECT_EQ(fila(e.ajena), ajena) << "removing a row of another run deletes nothing";

    // A row the operator removed goes, and so does one given a weight of 0; a
    // new row of the grid is added to the run; a row with no weight stays.
    CorreccionEstacion::Fila sinPeso = filaDe(e.segunda, "");
    EXPECT_EQ(correccion().GrabarGrilla(e.corrida, {filaDe(0, "12"), sinPeso}, {e.primera}, tomada), std::nullopt);
    EXPECT_TRUE(fila(e.primera).isEmpty());
    EXPECT_EQ(fila(e.segunda), segunda);
    gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE %1 SET IdComprobante = NULL WHERE ID = %2").arg(e.tablas.piezas).arg(e.segunda));
    EXPECT_EQ(correccion().GrabarGrilla(e.corrida, {filaDe(e.segunda, "0")}, {}, tomada), std::nullopt);
    EXPECT_TRUE(fila(e.segunda).isEmpty());
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT KG FROM %1 WHERE IDPREPARACION = %2 AND OBSERVACIONES = 'nota' AND ID <> %3")
                               .arg(e.tablas.piezas)
                               .arg(e.corrida)
                               .arg(e.primera)),
              QStringList{QStringLiteral("12")});
}

// The grid's typed cells are read by the typed-number rule before anything is
// written: a weight that is no number (or pieces of a box that are no whole
// number) refuse the whole write-back, naming the cell and its row.
TEST_P(Correcciones, LaGrillaNoGrabaUnNumeroQueNadieTecleo)
{
    const Estacion& e = GetParam();
    const auto tomada = [](const CorreccionEstacion::Fila&) { return Rechazo(QStringLiteral("tomada")); };
    for (const Regional& perfil : {Regional::spanish(), Regional::english()}) {
        Regional::set(perfil);
        const QStringList primera = fila(e.primera);
        const QStringList segunda = fila(e.segunda);
        for (const char* kg : {"12,,5", "1,2,3", "1.2.3", "abc", "1e3", "٣"}) {
            SCOPED_TRACE(std::string(kg) + " " + char(perfil.decimal.toLatin1()));
            const std::optional<Rechazo> no =
                correccion().GrabarGrilla(e.corrida, {filaDe(e.primera, "61"), filaDe(e.segunda, kg)}, {}, tomada);
            ASSERT_TRUE(no);
            EXPECT_EQ(no->texto,
                      QStringLiteral("El peso '") + QString::fromUtf8(kg) + QStringLiteral("' de la fila 2 no es un numero valido!"));
            EXPECT_EQ(fila(e.primera), primera) << "nothing written";
            EXPECT_EQ(fila(e.segunda), segunda);
        }
        for (const char* kg : {"12,5", "12.5"}) {
            SCOPED_TRACE(std::string(kg) + " " + char(perfil.decimal.toLatin1()));
            EXPECT_EQ(correccion().GrabarGrilla(e.corrida, {filaDe(e.primera, kg)}, {}, tomada), std::nullopt);
            EXPECT_EQ(fila(e.primera).value(0), QStringLiteral("12.5"));
        }
    }
    Regional::set(Regional::spanish());
    // The pieces of a box: a whole number, or the write is refused.
    CorreccionEstacion::Fila caja = filaDe(e.primera, "61");
    for (const char* bultos : {"1,2,3", "2,5", "x"}) {
        SCOPED_TRACE(bultos);
        caja.bultos = QString::fromLatin1(bultos);
        const std::optional<Rechazo> no = correccion().GrabarGrilla(e.corrida, {caja}, {}, tomada);
        ASSERT_TRUE(no);
        EXPECT_EQ(no->texto, QStringLiteral("Las piezas '") + QString::fromLatin1(bultos)
                                 + QStringLiteral("' de la fila 1 no son un numero entero valido!"));
        EXPECT_EQ(fila(e.primera).value(0), QStringLiteral("12.5"));
    }
}

// "Reimprimir/Modificar" stores a row's weight and article (and on the quartering
// station the remark and the input piece's sheet) only in a free row of its run.
TEST_P(Correcciones, ModificarSoloCambiaUnaFilaLibreDeSuCorrida)
{
    const Estacion& e = GetParam();
    const bool cuarteo = e.tablas.piezas == DescripcionEstacion::Cuarteo().piezas;
    tomar(e.segunda);
    CorreccionEstacion::Cambio cambio{Money::fromDouble(70.5), QStringLiteral("10120 - X"), std::nullopt, std::nullopt, std::nullopt};
    if (cuarteo) {
        cambio.observaciones = QStringLiteral("  ");
        cambio.planilla = 777;
    }
    struct Caso {
        const char* nombre;
        qint64 id;
        bool cambiada;
    };
    const Caso casos[] = {
        {"its free row", e.primera, true},
        {"a row another document took", e.segunda, false},
        {"a row of another run", e.ajena, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList antes = fila(c.id);
        const std::optional<Rechazo> no = correccion().Modificar(c.id, e.corrida, cambio, kTomada);
        EXPECT_EQ(no, c.cambiada ? std::nullopt : std::optional<Rechazo>(kTomada));
        if (!c.cambiada) {
            EXPECT_EQ(fila(c.id), antes);
            continue;
        }
        // KG, article, remark (a blank one is NULL), sequence.
        EXPECT_EQ(fila(c.id), (QStringList{QStringLiteral("70.5"), QStringLiteral("10120"), cuarteo ? QString() : antes.value(2),
                                           antes.value(3)}));
        if (cuarteo) {
            EXPECT_EQ(demo.Columna(QStringLiteral("SELECT IDPLANILLA FROM %1 WHERE ID = %2").arg(e.tablas.piezas).arg(c.id)),
                      QStringList{QStringLiteral("777")});
        }
    }
    // Each station says "taken" in its own words.
    EXPECT_EQ(correccion().AvisoTomada(QStringLiteral("10120 - X"), QStringLiteral("eliminar")).texto,
              cuarteo ? QStringLiteral("La pieza '10120 - X' ya no está en stock. No se puede eliminar.")
                      : QStringLiteral("La caja ya fue tomada por otro comprobante: no se puede cambiar"));
}

// What the weight field asks of a recorded row, the same on both stations and
// both regional profiles.
TEST(PesoFila, NadaBorrarOCambiarDentroDeLosLimites)
{
    using P = CorreccionEstacion::PesoFila;
    const QString menor = QStringLiteral("El kilaje ingresado es menor al minimo permitido!");
    const QString mayor = QStringLiteral("El kilaje ingresado es mayor al maximo permitido!");
    const QString noEsNumero = QStringLiteral("El peso ingresado no es un numero valido!");
    struct Caso {
        const char* kilos;
        P::Accion accion;
        QString aviso;
    };
    const Caso casos[] = {
        {"", P::Nada, QString()},          // only the label is reprinted
        {"abc", P::Nada, noEsNumero},      // told, and nothing stored
        {"12x", P::Nada, noEsNumero},
        {"12,,5", P::Nada, noEsNumero},    // never 125
        {"1.2.3", P::Nada, noEsNumero},
        {"1e3", P::Nada, noEsNumero},
        {"0", P::Borrar, QString()},       // an explicit 0 deletes
        {" 0,00 ", P::Borrar, QString()},
        {"12,5", P::Cambiar, QString()},
        {"300", P::Cambiar, QString()},
        {"0,5", P::Nada, menor},
        {"300,01", P::Nada, mayor},
        {"-3", P::Nada, menor},
        {"9223372036854775808", P::Nada, mayor}, // beyond what an amount holds
        {"99999999999999999999,5", P::Nada, mayor},
        {"-9223372036854775808", P::Nada, menor},
    };
    for (const Regional& perfil : {Regional::spanish(), Regional::english()}) {
        Regional::set(perfil);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.kilos) + " " + char(perfil.decimal.toLatin1()));
            const P p = CorreccionEstacion::LeerPeso(QString::fromLatin1(c.kilos), {1, 300});
            EXPECT_EQ(p.accion, c.accion);
            QStringList avisos;
            for (const Rechazo& a : p.avisos)
                avisos << a.texto;
            EXPECT_EQ(avisos, c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
        }
        EXPECT_EQ(CorreccionEstacion::LeerPeso(QStringLiteral("12,5"), {1, 300}).peso, Money::fromDouble(12.5));
        EXPECT_EQ(CorreccionEstacion::LeerPeso(QStringLiteral("12.5"), {1, 300}).peso, Money::fromDouble(12.5));
    }
    Regional::set(Regional::spanish());
}

INSTANTIATE_TEST_SUITE_P(AmbasEstaciones, Correcciones,
                         ::testing::Values(Estacion{"Cuarteo", DescripcionEstacion::Cuarteo(), 2, 9, 10, 1},
                                           Estacion{"Empaque", DescripcionEstacion::Empaque(), 1, 1, 2, 9}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
