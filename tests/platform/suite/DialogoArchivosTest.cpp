/*
 * Checks the file dialog wrapper against answers scripted on TestDialogs: a chosen path and a
 * cancel for MostrarAbrir, and how IndiceFiltro reorders the filter's pairs.
 */
#include "TestDialogs.h"
#include "platform/suite/DialogoArchivos.h"
#include <gtest/gtest.h>

TEST(DialogoArchivos, ChosenFileAndCancel)
{
    TestDialogs dialogos;
    DialogoArchivos dlg;
    dlg.TituloDialogo = QStringLiteral("Buscar Base de Datos");
    dlg.Filtro = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");

    dialogos.expectFile(QStringLiteral("/datos/planta.mdb"));
    dlg.MostrarAbrir();
    EXPECT_EQ(dlg.NombreArchivo, QStringLiteral("/datos/planta.mdb"));
    EXPECT_FALSE(dlg.FueCancelado);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].title, QStringLiteral("Buscar Base de Datos"));
    EXPECT_EQ(dialogos.shown()[0].text, dlg.Filtro);

    // An empty answer stands for a cancel, which must also clear NombreArchivo, not only set
    // FueCancelado.
    dialogos.expectFile(QString());
    dlg.MostrarAbrir();
    EXPECT_TRUE(dlg.FueCancelado);
    EXPECT_EQ(dlg.NombreArchivo, QString()); // nothing left over from the last choice
}

TEST(DialogoArchivos, FilterIndexPutsItsPairFirst)
{
    DialogoArchivos dlg;
    dlg.Filtro = QStringLiteral("Imagenes|*.Bmp;*.Jpg|Todos|*.*");
    struct Caso { int indice; QString esperado; };
    for (const Caso& c : {Caso{1, dlg.Filtro}, Caso{2, "Todos|*.*|Imagenes|*.Bmp;*.Jpg"}, Caso{3, dlg.Filtro},
                          Caso{0, dlg.Filtro}}) {
        dlg.IndiceFiltro = c.indice;
        EXPECT_EQ(dlg.filtroOrdenado(), c.esperado) << c.indice;
    }
}
