// The product lists of both stations on a fresh copy of the demo database: the
// type and title a run's rubro chooses, the caption, the articles listed, and
// the packing station's cut list, which keeps to the type even when it is blank.
//
// The demo: types 10 (CUARTEO, 4 articles of rubro B), 20 (DESPOSTE, 22 of rubro
// B and 6 of rubro O) and 30 (MENUDENCIAS, 8); category NO is of rubro B, CO of
// rubro O.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "stations/comun/ListaProductos.h"
#include <QHash>
#include <gtest/gtest.h>

namespace {

class ListaDeProductos : public ::testing::Test {
protected:
    // The demo's settings, with `cambios` over them.
    ListaProductos productos(const QHash<QString, QString>& cambios = {})
    {
        QHash<QString, QString> ajustes{{"TipoCuarteo", "10"}, {"TipoDesposte", "20"}, {"TipoMenudencias", "30"}};
        ajustes.insert(cambios);
        return ListaProductos(gDB(), [ajustes](const QString& clave) { return ajustes.value(clave, QStringLiteral(" ")); });
    }
    static QStringList items(const std::vector<ListaProductos::Articulo>& articulos)
    {
        QStringList l;
        for (const ListaProductos::Articulo& a : articulos)
            l << ListaProductos::Item(a);
        return l;
    }
    int todos() const { return demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")).value(0).toInt(); }

    ConexionDemo demo;
    TestDialogs dialogos; // the lists show nothing
};

TEST_F(ListaDeProductos, ElRubroDeLaCategoriaEligeTipoTituloYArticulos)
{
    struct Caso {
        const char* nombre;
        const char* categoria;
        QHash<QString, QString> ajustes;
        const char* titulo;
        const char* rotulo;
        int cuantos; // -1: every article
        const char* primero;
    };
    const Caso casos[] = {
        {"a bovine half: quartering", "NO", {}, "Carga de Cuarteo", "Mostrando CUARTEO", 4, "10100 - MEDIA RES"},
        {"an ovine half: deboning of rubro O", "co", {}, "Carga de Desposte", "Mostrando DESPOSTE", 6,
         "20201 - PIERNA DE CORDERO"},
        {"no piece yet: offal, any rubro", "", {}, "", "Mostrando MENUDENCIAS", 8, "30101 - HIGADO"},
        {"offal not chosen from a list", "", {{"TipoMenudencias", " mnd "}}, "", "Mostrando ", 0, ""},
        {"no type set: every article", "NO", {{"TipoCuarteo", " "}}, "Carga de Cuarteo", "Mostrando Todos los Articulos", -1,
         "NO - NOVILLO"},
        {"a quote in the setting stays text", "NO", {{"TipoCuarteo", "1' OR '1'='1"}}, "Carga de Cuarteo", "Mostrando ", 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ListaProductos l = productos(c.ajustes);
        const ListaProductos::Seleccion s = l.DeRubro(l.Rubro(QString::fromLatin1(c.categoria)));
        EXPECT_EQ(s.titulo, QString::fromLatin1(c.titulo));
        EXPECT_EQ(l.Rotulo(s), QString::fromLatin1(c.rotulo));
        const QStringList lista = items(l.Articulos(s));
        EXPECT_EQ(lista.size(), c.cuantos < 0 ? todos() : c.cuantos);
        EXPECT_EQ(lista.value(0), QString::fromLatin1(c.primero));
    }
}

TEST_F(ListaDeProductos, LaListaDeCortesSeQuedaEnElTipoAunqueFalte)
{
    const ListaProductos l = productos();
    const ListaProductos::Seleccion bovinos = l.Desposte(QStringLiteral("B"));
    EXPECT_EQ(bovinos.titulo, QString());
    const std::vector<ListaProductos::Articulo> cortes = l.DelTipo(bovinos);
    ASSERT_EQ(cortes.size(), 22u);
    EXPECT_EQ(cortes[0].codigo.trimmed(), QStringLiteral("20101"));
    EXPECT_EQ(cortes[0].descripcion, QStringLiteral("NALGA"));

    // Without the setting the product list shows every article, the cut list none.
    const ListaProductos sinTipo = productos({{"TipoDesposte", " "}});
    EXPECT_TRUE(sinTipo.DelTipo(sinTipo.Desposte(QStringLiteral("B"))).empty());
    EXPECT_EQ(int(sinTipo.Articulos(sinTipo.Desposte(QStringLiteral("O"))).size()), todos());
}

} // namespace
