// The first free article code: gaps between the numeric codes, the number after
// the last one, and what happens when there is nothing to walk.
#include "GrabacionEnPrueba.h"

namespace {

class CodigoLibre : public GrabacionEnPrueba {};

TEST_F(CodigoLibre, FirstGapOrTheNumberAfterTheLast)
{
    struct Caso {
        const char* nombre;
        QStringList codigos;
        QString tomado;     // a code that resolves to an article in another way
        QString resultado;  // the caller passes "77"
        QStringList mostrados;
    };
    const Caso casos[] = {
        {"gap at 4", {"2", "3", "5"}, {}, "4", {"1", "4"}},
        {"no gap", {"2", "3", "4"}, {}, "5", {"1"}},
        {"free codes below the first do not count", {"5", "6"}, {}, "7", {"1"}},
        {"leading zeros keep their number", {"0002", "0003", "0005"}, {}, "4", {"1", "4"}},
        {"nothing above 1", {"1"}, {}, "77", {}},
        {"no rows", {}, {}, "77", {}},
        {"last code not numeric", {"2", "3", "3A"}, {}, "77", {"1"}},
        {"a code with an exponent is not a number", {"2", "3", "3E1"}, {}, "77", {"1"}},
        {"result taken: highest of the table plus one", {"2", "3", "4", "=9"}, "5", "10", {"1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SoloCodigos(c.codigos);
        const QString tomado = c.tomado;
        servicios.ExisteArticulo = [tomado](const QString& codigo) {
            return !tomado.isEmpty() && codigo == A25(tomado);
        };
        codigosMostrados.clear();
        QString codigo = QStringLiteral("77");
        Grabacion()->BuscarCodigoLibre(codigo);
        EXPECT_EQ(codigo, c.resultado);
        EXPECT_EQ(codigosMostrados, c.mostrados);
    }
}

// The codes are read a page at a time: the walk goes on from one page into the
// next, and a gap at either side of the seam is found.
TEST_F(CodigoLibre, TheWalkCrossesItsPages)
{
    const int n = GrabacionArticulo::kCodigosPorPagina;
    struct Caso {
        const char* nombre;
        int faltante; // the code missing from 2 .. n + 10 (0: none)
        int resultado;
    };
    const Caso casos[] = {
        {"no gap over two pages", 0, n + 11},
        {"the first page's last code missing", n + 1, n + 1},
        {"the second page's first code missing", n + 2, n + 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SoloCodigos({});
        db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION"));
        for (int codigo = 2; codigo <= n + 10; ++codigo)
            if (codigo != c.faltante)
                db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion) VALUES ('")
                                      + A25(QString::number(codigo)) + QStringLiteral("', 'PRUEBA')"));
        db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
        ASSERT_EQ(db.gCnn.Errors().Count(), 0);
        QString codigo = QStringLiteral("77");
        Grabacion()->BuscarCodigoLibre(codigo);
        EXPECT_EQ(codigo, QString::number(c.resultado));
    }
}

} // namespace
