// Who holds a piece, on a fresh copy of the demo database: a quartering run and a
// packing order of the same number never take each other's pieces, a release
// frees a piece for the other station, and the reload of each lists only its own.
//
// The demo: stock halves 5 and 6 are free; output rows 2 and 4 are held by packing
// order 1, output row 9 is free.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "stations/comun/MarcasStock.h"
#include <gtest/gtest.h>

namespace {

enum class Estacion { Cuarteo, Empaque };
using Tabla = MarcasStock::Tabla;

class MarcasStockTest : public ::testing::Test {
protected:
    MarcasStock marcas(Estacion e)
    {
        return MarcasStock(gDB(), QStringLiteral("operador"),
                           e == Estacion::Cuarteo ? DescripcionEstacion::Cuarteo() : DescripcionEstacion::Empaque());
    }
    QStringList fila(Tabla t, qint64 id)
    {
        return demo.Fila(QStringLiteral("SELECT %1, TC FROM %2 WHERE ID = %3")
                             .arg(MarcasStock::ColumnaMarca(t), MarcasStock::NombreTabla(t))
                             .arg(id));
    }
    QStringList tomadas(Estacion e, Tabla t, const char* numero)
    {
        ado::Recordset rs;
        marcas(e).AbrirTomadas(t, QString::fromLatin1(numero), rs);
        QStringList ids;
        for (; !rs.EOF_(); rs.MoveNext())
            ids << rs.Fields(QStringLiteral("ID")).Value().toString();
        return ids;
    }

    ConexionDemo demo;
    TestDialogs dialogos; // MarcasStock shows nothing
};

TEST_F(MarcasStockTest, ARunAndAnOrderOfOneNumberNeverShareAPiece)
{
    const Money kg = Money::fromDouble(12.5);
    struct Paso {
        const char* nombre;
        Estacion estacion;
        bool marcar; // else release
        const char* refusal; // empty when accepted
        QStringList despues; // NROREMITO and TC of stock half 5 afterwards
    };
    const Paso pasos[] = {
        {"run 12 takes the free half", Estacion::Cuarteo, true, "", {"12", ""}},
        {"order 12 is refused", Estacion::Empaque, true, "ESTA PIEZA FUE PROCESADA 12", {"12", ""}},
        {"order 12 cannot free it", Estacion::Empaque, false, "ESTA PIEZA FUE PROCESADA 12", {"12", ""}},
        {"run 12 frees it", Estacion::Cuarteo, false, "", {"", ""}},
        {"order 12 takes it", Estacion::Empaque, true, "", {"12", "EMP"}},
        {"run 12 is refused", Estacion::Cuarteo, true, "ESTA PIEZA FUE PROCESADA 12 (EMPAQUE)", {"12", "EMP"}},
        {"run 12 cannot free it", Estacion::Cuarteo, false, "ESTA PIEZA FUE PROCESADA 12 (EMPAQUE)", {"12", "EMP"}},
        {"order 12 frees it, TC too", Estacion::Empaque, false, "", {"", ""}},
        {"a free half is released already", Estacion::Empaque, false, "", {"", ""}},
        {"run 12 takes it again", Estacion::Cuarteo, true, "", {"12", ""}},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        const std::optional<Rechazo> aviso =
            p.marcar ? marcas(p.estacion).Marcar(Tabla::Stock, 5, QStringLiteral("12"), kg)
                     : marcas(p.estacion).Liberar(Tabla::Stock, 5, QStringLiteral("12"));
        EXPECT_EQ(aviso ? aviso->texto : QString(), QString::fromLatin1(p.refusal));
        EXPECT_EQ(fila(Tabla::Stock, 5), p.despues);
    }
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 5")).value(0),
              QStringLiteral("12.5"));
}

TEST_F(MarcasStockTest, EachReloadListsOnlyItsOwnPieces)
{
    const Money kg = Money::fromDouble(100);
    ASSERT_FALSE(marcas(Estacion::Cuarteo).Marcar(Tabla::Stock, 5, QStringLiteral("12"), kg));
    ASSERT_FALSE(marcas(Estacion::Empaque).Marcar(Tabla::Stock, 6, QStringLiteral("12"), kg));
    EXPECT_EQ(tomadas(Estacion::Cuarteo, Tabla::Stock, "12"), QStringList{QStringLiteral("5")});
    EXPECT_EQ(tomadas(Estacion::Empaque, Tabla::Stock, "12"), QStringList{QStringLiteral("6")});
    EXPECT_EQ(tomadas(Estacion::Empaque, Tabla::Salida, "1"), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
}

TEST_F(MarcasStockTest, AnOutputRowHeldByAnotherOrderIsRefusedAndUntouched)
{
    const Money kg = Money::fromDouble(60);
    struct Caso {
        qint64 id;
        const char* orden;
        const char* refusal;
        QStringList despues;
    };
    const Caso casos[] = {
        {2, "7", "ESTA PIEZA FUE PROCESADA 1 (EMPAQUE)", {"1", "EMP"}},
        {2, "1", "", {"1", "EMP"}},         // its own order stamps it again
        {9, "7", "", {"7", "EMP"}},         // a free row
        {999, "7", "Pieza inexistente!", {}},
        {9, "7' OR '1'='1", "ESTA PIEZA FUE PROCESADA 7 (EMPAQUE)", {"7", "EMP"}}, // quotes stay text
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        const std::optional<Rechazo> aviso =
            marcas(Estacion::Empaque).Marcar(Tabla::Salida, c.id, QString::fromLatin1(c.orden), kg);
        EXPECT_EQ(aviso ? aviso->texto : QString(), QString::fromLatin1(c.refusal));
        EXPECT_EQ(fila(Tabla::Salida, c.id), c.despues);
    }
}

} // namespace
