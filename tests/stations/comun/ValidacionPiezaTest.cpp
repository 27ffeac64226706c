// The piece key check of both weighing stations, on a fresh copy of the demo
// database: one answer for one mistake, whichever station makes it.
//
// The demo: quartering run 2 (lot 1002) holds stock halves 41 to 43, run 1 half 1
// (key D101); halves 45 (D203) and 48 (I204) are free; lot 1004's slaughter list
// is not closed (D401 has no stock row); the ovine lot 1003's half 82 (I301) is
// free. Packing order 1 holds output pieces 2 and 4; pieces 9 to 13 are free.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/RuntimeError.h"
#include "stations/comun/ValidacionPieza.h"
#include <gtest/gtest.h>

namespace {

using Piezas = ValidacionPieza::Piezas;

const char* const kFaena = "LA FAENA AUN NO ESTA FINALIZADA O NO EXISTE, DEBE FINALIZAR EL ROMANEO ANTES DE PROCESAR ESTA PIEZA";

struct Caso {
    const char* nombre;
    DescripcionEstacion tablas;
    Piezas piezas;
    const char* preparacion;
    const char* clave;
    const char* mensaje;  // "" when accepted
    const char* idStock;  // the detail's row; "" without a detail read from it
    const char* tropa;    // the detail's lot; "" without a detail to show
};

TEST(ValidacionPieza, UnaRespuestaPorErrorEnAmbasEstaciones)
{
    Regional::set(Regional::spanish());
    ConexionDemo demo;
    TestDialogs dialogos; // the check shows nothing
    const DescripcionEstacion cuarteo = DescripcionEstacion::Cuarteo();
    const DescripcionEstacion empaque = DescripcionEstacion::Empaque();
    const Caso casos[] = {
        // The same mistakes, the same answers: a quartering run, an ovine order, a bovine order.
        {"no key, quartering", cuarteo, Piezas::Medias, "2", "  ", "debe informar la pieza", "", ""},
        {"no key, packing", empaque, Piezas::Salida, "1", "", "debe informar la pieza", "", ""},
        {"no number, quartering", cuarteo, Piezas::Medias, "2", "DABC",
         "La identificacion de pieza 'DABC' no es valida: una letra (D o I) seguida del numero de la pieza", "", ""},
        {"no number, ovine order", empaque, Piezas::Medias, "12", " DABC ",
         "La identificacion de pieza 'DABC' no es valida: una letra (D o I) seguida del numero de la pieza", "", ""},
        {"no number, bovine order", empaque, Piezas::Salida, "1", "C12.5",
         "La identificacion de pieza 'C12.5' no es valida: una C seguida del numero de la pieza", "", ""},
        {"a letter alone", empaque, Piezas::Salida, "1", "C",
         "La identificacion de pieza 'C' no es valida: una C seguida del numero de la pieza", "", ""},
        {"no slaughter-list row, quartering", cuarteo, Piezas::Medias, "2", "D99999", "Pieza inexistente!", "", ""},
        {"no slaughter-list row, ovine order", empaque, Piezas::Medias, "12", "D99999", "Pieza inexistente!", "", ""},
        {"another run's half, quartering", cuarteo, Piezas::Medias, "2", "D101", "ESTA PIEZA FUE PROCESADA 1", "", ""},
        {"another run's half, ovine order", empaque, Piezas::Medias, "12", "D101", "ESTA PIEZA FUE PROCESADA 1", "", ""},
        // The lot's slaughter list still open: the piece stays on show to close it.
        {"slaughter list open, quartering", cuarteo, Piezas::Medias, "2", "D401", kFaena, "", "1004"},
        {"slaughter list open, ovine order", empaque, Piezas::Medias, "12", "D401", kFaena, "", "1004"},
        {"a C key on quartering reads as a half", cuarteo, Piezas::Medias, "2", "C203", kFaena, "", "1002"},
        // Accepted: free, or already the run's.
        {"a free half", cuarteo, Piezas::Medias, "2", "D203", "", "45", "1002"},
        {"a lower-case side", cuarteo, Piezas::Medias, "2", "i204", "", "48", "1002"},
        {"the run's own half", cuarteo, Piezas::Medias, "2", "D201", "", "41", "1002"},
        {"a free ovine half", empaque, Piezas::Medias, "12", "I301", "", "82", "1003"},
        {"a quartering run's half is not the order's", empaque, Piezas::Medias, "2", "D201", "ESTA PIEZA FUE PROCESADA 2", "", ""},
        // A packing order takes one kind of piece.
        {"a half for a bovine order", empaque, Piezas::Salida, "1", "D203",
         "LA ORDEN ES BOVINA: SOLO ADMITE PIEZAS DE CUARTEO (C)", "", ""},
        {"an output piece for an ovine order", empaque, Piezas::Medias, "12", "C10",
         "LA ORDEN ES OVINA: SOLO ADMITE MEDIAS RESES (D o I)", "", ""},
        {"no output row", empaque, Piezas::Salida, "1", "C999", kFaena, "", ""},
        {"a free output piece", empaque, Piezas::Salida, "1", "c0010", "", "10", "1002"},
        {"the order's own output piece", empaque, Piezas::Salida, "1", "C2", "", "2", "1001"},
        {"another order's output piece", empaque, Piezas::Salida, "5", "C2", "ESTA PIEZA FUE PROCESADA 1 (EMPAQUE)", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ValidacionPieza::Resultado r =
            ValidacionPieza(gDB(), c.tablas).Validar(QString::fromLatin1(c.clave), QString::fromLatin1(c.preparacion), c.piezas);
        EXPECT_EQ(r.aceptada(), !*c.mensaje);
        EXPECT_EQ(r.rechazo ? r.rechazo->texto : QString(), QString::fromLatin1(c.mensaje));
        if (r.rechazo) {
            EXPECT_EQ(r.rechazo->titulo, QStringLiteral("Aviso al operador..."));
            EXPECT_EQ(r.rechazo->campo, QStringLiteral("PIEZA"));
        }
        ASSERT_EQ(r.detalle.has_value(), *c.tropa != 0);
        if (!r.detalle)
            continue;
        EXPECT_EQ(r.detalle->tropa, QString::fromLatin1(c.tropa));
        EXPECT_EQ(r.detalle->conStock, *c.idStock != 0);
        EXPECT_EQ(r.detalle->idStock, QString::fromLatin1(c.idStock));
    }
}

TEST(ValidacionPieza, ElDetalleDeUnaMediaYDeUnaPiezaDeCuarteo)
{
    Regional::set(Regional::spanish());
    ConexionDemo demo;
    TestDialogs dialogos;
    // A half: its side as typed, the weight of that side, the animal's category
    // and its article, the stock row's date; an entry weight stamped earlier.
    gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET KgCuarteoIngreso = 131.25 WHERE ID = 45"));
    const ValidacionPieza::Resultado media =
        ValidacionPieza(gDB(), DescripcionEstacion::Cuarteo()).Validar(QStringLiteral("d203"), QStringLiteral("2"));
    ASSERT_TRUE(media.detalle);
    const ValidacionPieza::Detalle& d = *media.detalle;
    EXPECT_EQ((QStringList{d.tropa, d.planilla, d.lado, d.secuencia, d.kg, d.categoria, d.kgIngreso}),
              (QStringList{"1002", "502", "d", "3", "133,7", "VA", "131,25"}));
    EXPECT_FALSE(d.fechaFaena.isEmpty());

    // An output piece: its own weight and article, its production date.
    const ValidacionPieza::Resultado salida =
        ValidacionPieza(gDB(), DescripcionEstacion::Empaque()).Validar(QStringLiteral("C9"), QStringLiteral("1"), Piezas::Salida);
    ASSERT_TRUE(salida.detalle);
    EXPECT_EQ((QStringList{salida.detalle->lado, salida.detalle->secuencia, salida.detalle->kg, salida.detalle->kgIngreso}),
              (QStringList{"C", "1", "62", ""}));
}

TEST(ValidacionPieza, UnPesoNuloEsUnErrorDeSuPantalla)
{
    ConexionDemo demo;
    TestDialogs dialogos;
    gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE v_mv_tropa_romaneo SET kgi = NULL WHERE ID = 204"));
    gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = NULL WHERE ID = 11"));
    struct Caso {
        DescripcionEstacion tablas;
        Piezas piezas;
        const char* clave;
    };
    for (const Caso& c : {Caso{DescripcionEstacion::Cuarteo(), Piezas::Medias, "I204"}, Caso{DescripcionEstacion::Empaque(), Piezas::Salida, "C11"}}) {
        SCOPED_TRACE(c.clave);
        try {
            ValidacionPieza(gDB(), c.tablas).Validar(QString::fromLatin1(c.clave), QStringLiteral("2"), c.piezas);
            ADD_FAILURE() << "a NULL weight passed";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), 94);
            EXPECT_EQ(e.Source(), c.tablas.fuente);
        }
    }
}


// A piece the run holds already carries the weight its stamp wrote; a free one
// none. An output row read already (with the run's other pieces) is checked as
// the row read by its key: the same detail, the same refusal.
TEST(ValidacionPieza, ElPesoMarcadoYUnaFilaYaLeida)
{
    Regional::set(Regional::spanish());
    ConexionDemo demo;
    TestDialogs dialogos;
    struct Caso {
        DescripcionEstacion tablas;
        Piezas piezas;
        const char* preparacion;
        const char* clave;
        std::optional<Money> marcado;
    };
    const Caso casos[] = {
        {DescripcionEstacion::Cuarteo(), Piezas::Medias, "2", "D201", Money::fromDouble(121.8)}, // the run's own half
        {DescripcionEstacion::Cuarteo(), Piezas::Medias, "2", "D203", std::nullopt},              // a free half
        {DescripcionEstacion::Empaque(), Piezas::Salida, "1", "C2", Money::fromDouble(59.9)},   // the order's own piece
        {DescripcionEstacion::Empaque(), Piezas::Salida, "1", "C10", std::nullopt},              // a free piece
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        const ValidacionPieza::Resultado r =
            ValidacionPieza(gDB(), c.tablas).Validar(QString::fromLatin1(c.clave), QString::fromLatin1(c.preparacion), c.piezas);
        ASSERT_TRUE(r.aceptada() && r.detalle);
        EXPECT_EQ(r.detalle->pesoMarcado, c.marcado);
    }

    const ValidacionPieza v(gDB(), DescripcionEstacion::Empaque());
    ado::Recordset filas;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE ID IN (2, 10) ORDER BY ID"), filas, nullptr,
                         ado::adOpenStatic);
    for (const char* orden : {"1", "5"}) {
        SCOPED_TRACE(orden);
        for (filas.MoveFirst(); !filas.EOF_(); filas.MoveNext()) {
            const QString clave = QStringLiteral("C") + filas.Fields("ID").Value().toString();
            const ValidacionPieza::Resultado leida = v.ValidarSalidaLeida(filas, QString::fromLatin1(orden));
            const ValidacionPieza::Resultado porClave = v.Validar(clave, QString::fromLatin1(orden), Piezas::Salida);
            EXPECT_EQ(leida.rechazo ? leida.rechazo->texto : QString(), porClave.rechazo ? porClave.rechazo->texto : QString());
            ASSERT_EQ(leida.detalle.has_value(), porClave.detalle.has_value());
            if (leida.detalle) {
                EXPECT_EQ((QStringList{leida.detalle->lado, leida.detalle->kg, leida.detalle->descripcion, leida.detalle->idStock}),
                          (QStringList{porClave.detalle->lado, porClave.detalle->kg, porClave.detalle->descripcion,
                                       porClave.detalle->idStock}));
            }
        }
    }
}

} // namespace
