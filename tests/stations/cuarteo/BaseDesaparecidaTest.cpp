// The station's database file vanishing while it runs: a confirmed piece is never
// reported as recorded when it could not be.
#include "EstacionEnPrueba.h"

namespace {

class BaseDesaparecida : public EstacionEnPrueba {};

TEST_F(BaseDesaparecida, ConfirmarSinCarpetaDeDatosEsUnErrorYNoAgregaFila)
{
    abrir();
    const long filas = grilla()->Rows();
    ASSERT_TRUE(QDir(db.folder()).removeRecursively());

    dialogos.expectMessage(ui::vbOK, QStringLiteral("Connection lost"));
    confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_EQ(grilla()->Rows(), filas);
    EXPECT_TRUE(etiquetas.empty()) << "no label for a piece that was not recorded";

    // The next statement meets the lost connection: the data layer tries to
    // reconnect and then asks the operator, whose "No" ends the program.
    bool terminado = false;
    InstalarFinPrograma([&] { terminado = true; });
    dialogos.expectMessage(ui::vbNo, QStringLiteral("Se perdio la conexion con la base de datos"));
    ado::Recordset rs;
    EXPECT_THROW(gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP"), rs), ProgramaTerminado);
    EXPECT_TRUE(terminado);
}

} // namespace
