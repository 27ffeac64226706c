// The station's database file vanishing while it runs: a confirmed piece is never
// reported as recorded when it could not be. A file found damaged when the
// station opens says so once.
#include "EstacionEnPrueba.h"
#include "LecturaFallida.h"
#include "data/TextoErrorBase.h"
#include <cstdio>
#include <functional>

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

// The product's read fails while "Confirma Pesada" checks it, and its error
// dialog is answered "Anular": the confirmation ends there. It never goes on as
// if the read had found nothing ("El articulo ingresado no existe!"), records
// nothing and prints nothing. The file put back under the station by a copy
// renamed over it (the piece confirmed then is refused at its write; the next
// one's read meets the lost file and reconnects: the lost-file box), or the
// product's row holding a value the engine cannot read.
TEST_F(BaseDesaparecida, AnularLaLecturaDelArticuloTerminaLaConfirmacion)
{
    const struct {
        const char* caso;
        std::function<void(const QString& archivo)> romper;
        const char* caja;
    } casos[] = {
        {"the file replaced by a copy",
         [this](const QString& archivo) {
             const QString copia = archivo + QStringLiteral(".copia");
             ASSERT_TRUE(QFile::copy(archivo, copia));
             ASSERT_EQ(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(archivo).constData()), 0);
             dialogos.expectMessage(ui::vbOK, QStringLiteral("Se perdio la conexion: el archivo"));
             confirmar(QStringLiteral("10110"), QStringLiteral("20"));
             ASSERT_TRUE(dialogos.allConsumed());
             dialogos.clear();
         },
         "Se perdio la conexion: el archivo"},
        {"a value past the engine's cap",
         [](const QString& archivo) {
             ValorPasadoElTope(archivo, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("Descripcion"),
                               QStringLiteral("LTRIM(IDARTICULO) = '10110'"));
         },
         "Attempting to grow LOB"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        abrir();
        const long filas = grilla()->Rows();
        const long piezas = piezasDe(2);
        c.romper(db.file());
        dialogos.expectMessage(ui::vbAbort, QString::fromLatin1(c.caja));
        confirmar(QStringLiteral("10110"), QStringLiteral("20"));
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_EQ(dialogos.shown().size(), 1u) << "a box after the operator's answer";
        EXPECT_EQ(grilla()->Rows(), filas);
        EXPECT_EQ(piezasDe(2), piezas);
        EXPECT_TRUE(etiquetas.empty());
        dialogos.clear();
        pantalla.reset();
        LiberarGDB();
    }
}

} // namespace
