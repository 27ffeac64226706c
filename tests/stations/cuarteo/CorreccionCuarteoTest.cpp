// The quartering station's corrections of one piece without a window, on a
// fresh copy of the demo database: pieces the packing station took are never
// changed or deleted. (The write-back of the grid is both stations': tests/stations/comun.)
//
// The demo: run 2 holds pieces 9 to 13 (sequences 1 to 5), all free; run 1's
// pieces 2 and 4 were taken by packing order 1.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "platform/runtime/Regional.h"
#include "stations/comun/CorreccionEstacion.h"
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
    CorreccionCuarteo correccion{db, QStringLiteral("operador")};
    CorreccionEstacion correcciones{db, QStringLiteral("operador"), TablasEstacion::Cuarteo()};
};

TEST_F(Correccion, ModificarYBorrarSoloTocanPiezasLibres)
{
    struct Caso {
        qint64 id;
        qint64 preparacion;
        bool borrar;
        QString aviso; // "" when stored
    };
    const Caso casos[] = {
        {9, 2, false, QString()},
        {2, 1, false, QStringLiteral("La pieza '10120 - X' ya no está en stock. No se puede modificar.")},
        {10, 2, true, QString()},
        {4, 1, true, QStringLiteral("La pieza '10120 - X' ya no está en stock. No se puede eliminar.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        const QStringList antes = fila(c.id);
        const std::optional<Rechazo> aviso =
            c.borrar ? correcciones.Borrar(c.id, c.preparacion,
                                           CorreccionCuarteo::AvisoEmpacada(QStringLiteral("10120 - X"), QStringLiteral("eliminar")))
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

} // namespace
