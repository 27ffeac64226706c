// Edit mode's corrections without a window, on a fresh copy of the demo
// database: pieces the packing station took are never changed, and a refused
// write-back of the grid leaves the run as it was.
//
// The demo: run 2 holds pieces 9 to 13 (sequences 1 to 5), all free; run 1's
// pieces 2 and 4 were taken by packing order 1.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "platform/runtime/Regional.h"
#include "stations/cuarteo/CorreccionCuarteo.h"
#include <gtest/gtest.h>

namespace {

class Correccion : public ::testing::Test {
protected:
    void SetUp() override { Regional::set(Regional::spanish()); }

    QStringList fila(qint64 id)
    {
        return demo.Fila(QStringLiteral("SELECT KG, OBSERVACIONES, IDPLANILLA, SECUENCIA FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1")
                             .arg(id));
    }

    ConexionDemo demo;
    TestDialogs dialogos; // the corrections show nothing themselves
    DB_Dll& db = gDB();
    CorreccionCuarteo correccion{db, QStringLiteral("operador"), [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); }};
};

TEST_F(Correccion, ModificarYBorrarSoloTocanPiezasLibres)
{
    struct Caso {
        qint64 id;
        bool borrar;
        QString aviso; // "" when stored
    };
    const Caso casos[] = {
        {9, false, QString()},
        {2, false, QStringLiteral("La pieza '10120 - X' ya no está en stock. No se puede modificar.")},
        {10, true, QString()},
        {4, true, QStringLiteral("La pieza '10120 - X' ya no está en stock. No se puede eliminar.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        const QStringList antes = fila(c.id);
        const std::optional<AvisoOperador> aviso =
            c.borrar ? correccion.BorrarPieza(c.id, QStringLiteral("10120 - X"))
                     : correccion.ModificarPieza(c.id, QStringLiteral("70,5"), QStringLiteral("10120 - X"), QStringLiteral("  "),
                                                 qint64(777), std::nullopt);
        EXPECT_EQ(aviso ? aviso->texto : QString(), c.aviso);
        if (!c.aviso.isEmpty())
            EXPECT_EQ(fila(c.id), antes);
        else if (c.borrar)
            EXPECT_TRUE(fila(c.id).isEmpty());
        else
            EXPECT_EQ(fila(c.id), (QStringList{QStringLiteral("70.5"), QString(), QStringLiteral("777"), QStringLiteral("1")}));
    }
}

TEST_F(Correccion, GrabarLaGrillaEsTodoONada)
{
    auto filaDe = [](int posicion, const char* id, const char* kg, const char* marca = "") {
        return CorreccionCuarteo::Fila{posicion, QStringLiteral("1"), QStringLiteral("10110 - NOVILLO"), QString::fromLatin1(kg),
                                       QStringLiteral("1002"), QStringLiteral("502"), QString::fromLatin1(marca),
                                       QStringLiteral("06/03/2025"), QString::fromLatin1(id), QStringLiteral("nota")};
    };
    // Piece 11 was taken by the packing station after the grid was loaded.
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IdComprobante = '7' WHERE ID = 11"));
    const QStringList nueve = fila(9);
    const std::optional<AvisoOperador> negado =
        correccion.GrabarCorrida(2, {filaDe(1, "9", "61"), filaDe(2, "", "10"), filaDe(3, "11", "60")}, {12});
    ASSERT_TRUE(negado);
    EXPECT_EQ(negado->titulo, QStringLiteral("Pieza no disponible"));
    EXPECT_EQ(fila(9), nueve) << "the rows before the refusal were rolled back";
    EXPECT_FALSE(fila(12).isEmpty());
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2")),
              QStringList{QStringLiteral("5")});

    // Without the taken piece: kept rows renumbered, the new row inserted, the
    // removed row deleted, the incomplete row skipped.
    EXPECT_FALSE(correccion.GrabarCorrida(2, {filaDe(1, "13", "66"), filaDe(2, "", "10"), filaDe(3, "", "0")}, {12, 13}));
    EXPECT_EQ(fila(13), (QStringList{QStringLiteral("66"), QStringLiteral("nota"), QStringLiteral("502"), QStringLiteral("1")}));
    EXPECT_TRUE(fila(12).isEmpty());
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT SECUENCIA FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2 AND ID > 13")),
              QStringList{QStringLiteral("2")});
}

} // namespace
