// Corrections of recorded rows both weighing stations share (deleting one row,
// changing it, edit mode's write-back of the grid), on a fresh copy of the demo
// database, each case run for the quartering station and the packing station.
// A row is changed or deleted only as its grid line shows it.
//
// The demo: quartering run 2 holds output pieces 9 and 10 (of 9 to 13), run 1
// piece 1; packing order 1 holds boxes 1 and 2. Nothing of them is taken.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "platform/runtime/Regional.h"
#include "stations/comun/CorreccionEstacion.h"
#include "stations/comun/RegistroPesada.h"
#include <gtest/gtest.h>
#include <functional>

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
    // The line a grid loaded now shows for row `id` (the row as the file holds
    // it; a row the file lacks, as a grid may still show it).
    LineaMostrada linea(qint64 id)
    {
        const QStringList f = fila(id);
        return LineaMostrada::De(QString::number(id), f.value(3), f.value(0)).value_or(LineaMostrada{id, 1, Money::fromInt(10)});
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
    const LineaMostrada primera = linea(e.primera);
    struct Caso {
        const char* nombre;
        LineaMostrada linea;
        std::optional<Rechazo> rechazo;
    };
    const Caso casos[] = {
        {"its free row", primera, std::nullopt},
        {"a row another document took", linea(e.segunda), kTomada},
        {"a row of another run", linea(e.ajena), LineaMostrada::ListaCambiada()},
        {"a row already deleted", primera, LineaMostrada::ListaCambiada()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList antes = fila(c.linea.id);
        EXPECT_EQ(correccion().Borrar(c.linea, e.corrida, kTomada), c.rechazo);
        EXPECT_EQ(fila(c.linea.id), c.rechazo ? antes : QStringList());
    }
}

// Every act on a chosen line (its deletion, its change, edit mode's weight
// correction) reaches the row only as the line shows it: the file holding
// another identity, sequence or weight there (a piece another station
// corrected, or put in its place after a restore gave its identity and
// sequence again) refuses it with "the list changed", and nothing is written.
// One taken by another document as shown keeps that station's refusal.
TEST_P(Correcciones, SoloSobreLaFilaComoLaMuestraSuLinea)
{
    const Estacion& e = GetParam();
    tomar(e.segunda);
    CorreccionEstacion::Cambio cambio{Money::fromDouble(70.5), QStringLiteral("10110 - NOVILLO"), std::nullopt, std::nullopt,
                                      std::nullopt};
    RegistroPesada registro(gDB(), {1, 300}, {QStringLiteral("ana"), {}, e.tablas});
    using Acto = std::function<std::optional<Rechazo>(const LineaMostrada&)>;
    const std::pair<const char*, Acto> actos[] = {
        {"a change", [&](const LineaMostrada& l) { return correccion().Modificar(l, e.corrida, cambio, kTomada); }},
        {"edit mode's weight",
         [&](const LineaMostrada& l) {
             const RegistroPesada::Resultado r = registro.CorregirPeso(l, e.corrida, QStringLiteral("70,5"), kTomada);
             return r.avisos.empty() ? std::nullopt : std::optional<Rechazo>(r.avisos.front());
         }},
        {"the deletion", [&](const LineaMostrada& l) { return correccion().Borrar(l, e.corrida, kTomada); }},
    };
    const Rechazo cambiada = LineaMostrada::ListaCambiada();
    for (const auto& [acto, hacer] : actos) {
        // The first row's line as a grid loaded now shows it, and as it may show
        // it once the file holds something else.
        const LineaMostrada comoEsta = linea(e.primera);
        const auto otra = [&](const std::function<void(LineaMostrada&)>& cambiar) {
            LineaMostrada l = comoEsta;
            cambiar(l);
            return l;
        };
        struct Caso {
            const char* nombre;
            LineaMostrada linea;
            std::optional<Rechazo> rechazo;
        };
        const Caso casos[] = {
            {"another weight", otra([](LineaMostrada& l) { l.kg = l.kg + Money::fromDouble(0.1); }), cambiada},
            {"another sequence", otra([](LineaMostrada& l) { ++l.secuencia; }), cambiada},
            {"another identity", otra([&](LineaMostrada& l) { l.id = e.segunda; }), cambiada},
            {"a row of another run", linea(e.ajena), cambiada},
            {"a row the file no longer holds", otra([](LineaMostrada& l) { l.id = 999; }), cambiada},
            {"as shown, taken by another document", linea(e.segunda), kTomada},
            {"as shown", comoEsta, std::nullopt},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(acto) + ": " + c.nombre);
            const QStringList antes[] = {fila(e.primera), fila(e.segunda), fila(e.ajena)};
            EXPECT_EQ(hacer(c.linea), c.rechazo);
            if (c.rechazo) {
                EXPECT_EQ(fila(e.primera), antes[0]) << "nothing written";
                EXPECT_EQ(fila(e.segunda), antes[1]);
                EXPECT_EQ(fila(e.ajena), antes[2]);
            } else if (std::string(acto) == "the deletion") {
                EXPECT_TRUE(fila(e.primera).isEmpty());
            } else {
                EXPECT_EQ(fila(e.primera).value(0), QStringLiteral("70.5"));
                // The next act's line shows the row with its new weight.
                gDB().EjecutaConsultaSQL(
                    QStringLiteral("UPDATE %1 SET KG = 61 WHERE ID = %2").arg(e.tablas.piezas).arg(e.primera));
            }
        }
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
        std::optional<Rechazo> rechazo;
    };
    const Caso casos[] = {
        {"its free row", e.primera, std::nullopt},
        {"a row another document took", e.segunda, kTomada},
        {"a row of another run", e.ajena, LineaMostrada::ListaCambiada()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList antes = fila(c.id);
        EXPECT_EQ(correccion().Modificar(linea(c.id), e.corrida, cambio, kTomada), c.rechazo);
        if (c.rechazo) {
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
