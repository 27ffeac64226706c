// The packing screen on the demo database: modes, orders, pieces and who holds
// them, species, order numbers that are no numbers, recording and changing boxes.
#include "EmpaqueEnPrueba.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

class PantallaEmpaque : public EmpaqueEnPrueba {
protected:
    QStringList lista() const
    {
        QStringList claves;
        for (int i = 0; i < pantalla->ListVTropas->topLevelItemCount(); ++i)
            claves << pantalla->ListVTropas->topLevelItem(i)->text(6);
        return claves;
    }
    QStringList demoFila(int id)
    {
        ado::Recordset rs = cn.Execute(QStringLiteral("SELECT IDCOMPROBANTE, TC FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(id));
        return rs.EOF_() ? QStringList() : QStringList{rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString()};
    }
    long cajas(int orden) { return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = %1").arg(orden)); }
    // An ovine order 12 of its own: a header, and stock halves of lot 1003.
    void ordenOvina()
    {
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE_CAB (IDPREPARACION, FECHA_INICIO, USUARIO, CONTROLADOPOR) "
                                "VALUES (12, '2025-03-06 08:00:00', 'operador', 'EMPAQUE')"));
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_STOCK (ID, IDTROPA, IDPLANILLA, CATEGORIA, SECUENCIA, LADO, KG, FECHA) VALUES "
                                "(901, 1003, 503, 'BR', 1, 'D', 11.6, '2025-03-05 08:00:00'), "
                                "(902, 1003, 503, 'BR', 1, 'I', 11.7, '2025-03-05 08:00:00'), "
                                "(903, 1003, 503, 'CO', 2, 'D', 10.4, '2025-03-05 08:00:00')"));
    }
};

TEST_F(PantallaEmpaque, ModesSetTitlesAndTheOrderShown)
{
    struct Caso {
        const char* modo;
        const char* caption;
        const char* titulo;
        const char* orden;
        bool confirmar;
    };
    const Caso casos[] = {
        {"", "EMPAQUE PRIMARIO", "EMPAQUE PRIMARIO", "1", false},
        {"s", "EMPAQUE SECUNDARIO", "EMPAQUE SECUNDARIO", "2", false}, // none finished yet: the next number
        {"EDITA", "EMPAQUE PRIMARIO", "EDICION DE EMPAQUE", "1", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        frmEmpaque2024& p = abrir(QString::fromLatin1(c.modo));
        EXPECT_EQ(p.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(p.lblTitulo->text(), QString::fromLatin1(c.titulo));
        EXPECT_EQ(campo(6)->text(), QString::fromLatin1(c.orden));
        EXPECT_EQ(p.cmdConfirmar->isVisible(), c.confirmar);
        EXPECT_FALSE(p.EsOvino);
        pantalla.reset();
        LiberarGDB(); // the next screen starts the run anew
    }
    EXPECT_TRUE(consultas.isEmpty()) << "order 1 tells its species by its stamps: no menu";
}

TEST_F(PantallaEmpaque, TheDemoOrderShowsItsPiecesAndBoxes)
{
    frmEmpaque2024& p = abrir();
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("C2"), QStringLiteral("C4")}));
    EXPECT_EQ(p.TxtTotal->text(), QStringLiteral("2"));
    ASSERT_EQ(grilla()->Rows(), 4);
    EXPECT_EQ(grilla()->TextMatrix(1, 1), QStringLiteral("20101 - NALGA"));
    EXPECT_EQ(grilla()->TextMatrix(2, 9), QStringLiteral("2"));
    EXPECT_EQ(grilla()->TextMatrix(2, 11), QStringLiteral("3"));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("3")); // the next box's sequence
    // The stamps were replayed, not changed.
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 2")), QStringLiteral("59.9"));
}

TEST_F(PantallaEmpaque, PiecesAreTakenOnlyWhenFreeOrAlreadyTheOrders)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '7', TC = 'EMP' WHERE ID = 9"));
    abrir();
    struct Caso {
        const char* clave;
        const char* mensaje; // empty: taken
        QStringList despues;  // IDCOMPROBANTE and TC of the row afterwards
        int fila;
    };
    const Caso casos[] = {
        {"C9", "ESTA PIEZA FUE PROCESADA 7 (EMPAQUE)", {"7", "EMP"}, 9},   // held by another order
        {"C10", "", {"1", "EMP"}, 10},                                      // free
        {"c0010", "", {"1", "EMP"}, 10},                                    // its own again
        {"D201", "LA ORDEN ES BOVINA: SOLO ADMITE PIEZAS DE CUARTEO (C)", {}, 0}, // the other species
        {"C999", "LA FAENA AUN NO ESTA FINALIZADA", {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        if (*c.mensaje)
            dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
        confirmar(0, QString::fromLatin1(c.clave));
        EXPECT_TRUE(dialogos.allConsumed());
        if (c.fila)
            EXPECT_EQ(demoFila(c.fila), c.despues);
    }
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("C2"), QStringLiteral("C4"), QStringLiteral("C10")}));
    EXPECT_EQ(pantalla->TxtTotal->text(), QStringLiteral("3"));
}

} // namespace
