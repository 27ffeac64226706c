// The station's database file vanishing while it runs: a confirmed piece is never
// reported as recorded when it could not be. A file found damaged when the
// station opens says so once.
#include "EstacionEnPrueba.h"
#include "LecturaFallida.h"
#include "data/TextoErrorBase.h"

namespace {

class BaseDesaparecida : public EstacionEnPrueba {};

TEST_F(BaseDesaparecida, ConfirmarSinCarpetaDeDatosEsUnErrorYNoAgregaFila)
{
    abrir();
    const long filas = grilla()->Rows();
    ASSERT_TRUE(QDir(db.folder()).removeRecursively());

    dialogos.expectMessage(ui::vbOK, QStringLiteral("Se perdio la conexion: el archivo"));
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

// The pieces' table damaged on the disk: the station opens with one box saying
// so in the operator's language (the read that failed); what the loading did
// next with the rows it never got asks nothing more. Nothing is written.
TEST_F(BaseDesaparecida, UnaTablaDanadaAlAbrirEsUnaSolaCaja)
{
    cn.Close();
    DanarPagina(db.file(), QStringLiteral("V_MV_TROPA_CUARTEODESP"));
    dialogos.expectMessage(ui::vbIgnore, TextoBaseDanada(QStringLiteral("demo")));
    abrir();
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(pantalla->isVisible());

    // A piece confirmed now is refused, saying why.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("esta dañada"));
    confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_TRUE(etiquetas.empty()) << "no label for a piece that was not recorded";
}

} // namespace

