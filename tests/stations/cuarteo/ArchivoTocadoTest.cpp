// The station's database file handled by another program while the station
// records: what keeps the file's bytes costs no piece, with no box, up to "Salir"
// and the program's end; a copy written over the file loses what it lacks, and
// the station then shows what the file holds and gives no label's sequence twice.
#include "ArchivoDeBase.h"
#include "EstacionEnPrueba.h"
#include "ManosAjenas.h"
#include <QFile>
#include <QPushButton>
#include <functional>
#include <string>

namespace {

class ArchivoTocado : public EstacionEnPrueba {
protected:
    // The station alone on the file, as in the plant: the test's own connection
    // closed.
    frmCuartDesp& abrirSola()
    {
        frmCuartDesp& p = abrir();
        if (cn.State() != ado::adStateClosed)
            cn.Close();
        return p;
    }
    // Run 2 as another program reads the file (or `otro`): "SECUENCIA ..." in order.
    QString secuenciasEnElArchivo(const QString& otro = {})
    {
        return ConsultaDeOtroPrograma(otro.isEmpty() ? db.file() : otro,
                                      "SELECT group_concat(SECUENCIA, ' ') FROM (SELECT SECUENCIA FROM "
                                      "V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2 ORDER BY SECUENCIA)");
    }
    // The sequences the grid shows, in its order.
    QString secuenciasEnLaGrilla()
    {
        QStringList s;
        for (int fila = 1; fila < grilla()->Rows(); ++fila)
            if (!grilla()->TextMatrix(fila, 0).isEmpty())
                s << grilla()->TextMatrix(fila, 0);
        return s.join(u' ');
    }
    // "Salir", and the program's end closing its connection, with nothing set
    // aside: what the grid showed before.
    QString salir()
    {
        const QString enPantalla = secuenciasEnLaGrilla();
        control<QPushButton>("CmdCancelar")->click();
        EXPECT_FALSE(pantalla->isVisible());
        pantalla.reset();
        LiberarGDB();
        EXPECT_FALSE(QFile::exists(db.file() + QStringLiteral("-wal.apartado")));
        return enPantalla;
    }
};

// Five pieces recorded, their labels printed; `touch` on the file; then "Salir"
// at once, or three more pieces and "Salir": no box, and once the program closed
// its connection every piece is in the file with the sequence its label carries.
TEST_F(ArchivoTocado, UnTouchNoQuitaPiezasNiAlSalir)
{
    const struct {
        const char* caso;
        int despues; // pieces recorded after the touch
    } casos[] = {{"Salir right after", 0}, {"three more pieces, then Salir", 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        abrirSola();
        for (int i = 0; i < 5; ++i)
            confirmar(QStringLiteral("10110"), QStringLiteral("20"));
        ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("touch"), {db.file()}));
        for (int i = 0; i < c.despues; ++i)
            confirmar(QStringLiteral("10110"), QStringLiteral("21"));
        EXPECT_EQ(pantalla->etiquetasPedidas.size(), std::size_t(5 + c.despues));
        const QString enPantalla = salir();
        EXPECT_FALSE(QFile::exists(db.file() + QStringLiteral("-wal")));
        EXPECT_EQ(secuenciasEnElArchivo().count(u' ') + 1, 5 + 5 + c.despues);
        EXPECT_EQ(secuenciasEnElArchivo().toStdString(), enPantalla.toStdString());
        EXPECT_TRUE(dialogos.shown().empty()) << qPrintable(dialogos.shown().front().text);
        // The next case starts from the demo's run again.
        ASSERT_TRUE(OtroProgramaEjecuta(db.file(), "DELETE FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2 AND SECUENCIA > 5"));
    }
}

// Five pieces recorded, their labels printed; plant IT puts the file's own bytes
// back (taken just before, nothing written since) as the sixth is confirmed:
// - copied onto it: the copy has cut the file to nothing, and the sixth is
//   refused with the box saying the station cannot tell, nothing set aside; then
//   the copy ends;
// - renamed over it (`cp --preserve=all`, then `mv`, as a sync tool renames its
//   temporary file over the target): the sixth is refused with the lost-file box.
// The next piece connects again ("Reintentar") and is recorded, one more, then
// "Salir": every piece whose label printed is in the file with the sequence its
// label carries. On the embedded engine and through the SQLite ODBC driver.
TEST_F(ArchivoTocado, SusPropiosBytesDeVueltaAlConfirmarNoQuitanPiezas)
{
    QFile archivo(db.file());
    QByteArray propios;
    const struct {
        const char* nombre;
        std::function<void()> empieza; // before the sixth piece
        const char* caja;              // the box the sixth piece shows
        std::function<void()> termina; // after it
    } casos[] = {
        {"copied onto it",
         [&] {
             ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
             propios = archivo.readAll();
             archivo.close();
             ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)); // as cp begins
         },
         "no pudo comprobar",
         [&] {
             ASSERT_EQ(archivo.write(propios), propios.size()); // as cp ends
             archivo.close();
         }},
        {"renamed over it",
         [&] {
             const QString propia = db.file() + QStringLiteral(".propia");
             ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("cp"), {QStringLiteral("--preserve=all"), db.file(), propia}));
             ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {propia, db.file()}));
         },
         "Se perdio la conexion: el archivo", [] {}},
    };
    int etiquetadas = 0;
    for (const auto& caso : casos) {
        for (const bool odbc : {false, true}) {
            SCOPED_TRACE(std::string(caso.nombre) + (odbc ? ", ODBC" : ", embedded"));
            if (odbc)
                qputenv("STATION_ODBC_SQLITE", "1");
            else
                qunsetenv("STATION_ODBC_SQLITE");
            abrirSola();
            for (int i = 0; i < 5; ++i)
                confirmar(QStringLiteral("10110"), QStringLiteral("20"));
            caso.empieza();
            dialogos.expectMessage(ui::vbOK, QString::fromUtf8(caso.caja));
            confirmar(QStringLiteral("10110"), QStringLiteral("30"));
            EXPECT_EQ(pantalla->etiquetasPedidas.size(), 5u);
            EXPECT_FALSE(QFile::exists(db.file() + QStringLiteral("-wal.apartado")));
            caso.termina();
            dialogos.expectMessage(ui::vbRetry, QStringLiteral("Se perdio la conexion"));
            confirmar(QStringLiteral("10110"), QStringLiteral("31"));
            confirmar(QStringLiteral("10110"), QStringLiteral("32"));
            EXPECT_TRUE(dialogos.allConsumed());
            EXPECT_EQ(pantalla->etiquetasPedidas.size(), 7u);
            etiquetadas += int(pantalla->etiquetasPedidas.size());
            const QString enPantalla = salir();
            EXPECT_EQ(secuenciasEnElArchivo().toStdString(), enPantalla.toStdString());
            EXPECT_EQ(secuenciasEnElArchivo().count(u' ') + 1, 5 + etiquetadas);
            EXPECT_EQ(ConsultaDeOtroPrograma(db.file(), "PRAGMA integrity_check"), "ok");
        }
    }
    qunsetenv("STATION_ODBC_SQLITE");
}

// The file's last page left zero bytes by another program's dropped table; five
// pieces recorded, their labels printed; plant IT copies the file's own bytes
// (`cp --preserve=all`), another program's checkpoint copies the journal into the
// file and empties it, and the copy is renamed over the open file. The next piece
// is refused with the lost-file box, the one after it connects again
// ("Reintentar") and is recorded, one more, then "Salir": the file holds the
// copy's pieces and the two, and the file that went, kept beside it, holds the
// five labelled pieces with the sequences their labels carry. On the embedded
// engine and through the SQLite ODBC driver.
TEST_F(ArchivoTocado, UnaCopiaRenombradaEncimaTrasUnPuntoDeControlDejaLasPiezasAlLado)
{
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(odbc ? "ODBC" : "embedded");
        if (odbc)
            qputenv("STATION_ODBC_SQLITE", "1");
        else
            qunsetenv("STATION_ODBC_SQLITE");
        ASSERT_TRUE(OtroProgramaEjecuta(db.file(), "DELETE FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2 AND SECUENCIA > 5"));
        ASSERT_TRUE(DejarUltimaPaginaEnCeros(db.file()));
        QFile::remove(db.file() + QStringLiteral(".apartado"));
        abrirSola();
        for (int i = 0; i < 5; ++i)
            confirmar(QStringLiteral("10110"), QStringLiteral("20"));
        const QString propia = db.file() + QStringLiteral(".propia");
        ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("cp"), {QStringLiteral("--preserve=all"), db.file(), propia}));
        ASSERT_TRUE(OtroProgramaEjecuta(db.file(), "PRAGMA wal_checkpoint(TRUNCATE)"));
        ASSERT_TRUE(ProgramaDelSistema(QStringLiteral("mv"), {propia, db.file()}));
        dialogos.expectMessage(ui::vbOK, QStringLiteral("Se perdio la conexion: el archivo"));
        confirmar(QStringLiteral("10110"), QStringLiteral("30"));
        dialogos.expectMessage(ui::vbRetry, QStringLiteral("Se perdio la conexion"));
        confirmar(QStringLiteral("10110"), QStringLiteral("31"));
        confirmar(QStringLiteral("10110"), QStringLiteral("32"));
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_EQ(pantalla->etiquetasPedidas.size(), 7u);
        const QString enPantalla = salir();
        EXPECT_EQ(ConsultaDeOtroPrograma(db.file(), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(secuenciasEnElArchivo().toStdString(), enPantalla.toStdString());
        EXPECT_EQ(secuenciasEnElArchivo().toStdString(), "1 2 3 4 5 11 12");
        const QString apartado = db.file() + QStringLiteral(".apartado");
        EXPECT_EQ(ConsultaDeOtroPrograma(apartado, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(secuenciasEnElArchivo(apartado).toStdString(), "1 2 3 4 5 6 7 8 9 10");
    }
    qunsetenv("STATION_ODBC_SQLITE");
}

// A copy taken before five pieces is written over the open file (the same file,
// other bytes): the next piece is refused with the lost-file box; the one after
// it connects again ("Reintentar" in the error box), is recorded, and the station
// loads the run again: the grid shows what the file holds, and the piece's
// sequence follows the five labels already printed instead of giving their
// numbers again.
TEST_F(ArchivoTocado, TrasPerderLaConexionMuestraLoQueTieneElArchivoSinRepetirSecuencias)
{
    abrirSola();
    const QString copia = db.file() + QStringLiteral(".copia");
    ASSERT_TRUE(CopiaPorElMotor(db.file(), copia));
    for (int i = 0; i < 5; ++i)
        confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_EQ(secuenciasEnLaGrilla().toStdString(), "1 2 3 4 5 6 7 8 9 10");
    ASSERT_TRUE(CopiaEncima(copia, db.file())); // as "cp copia demo.db"
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Se perdio la conexion: el archivo"));
    confirmar(QStringLiteral("10110"), QStringLiteral("30"));
    EXPECT_EQ(pantalla->etiquetasPedidas.size(), 5u);
    dialogos.expectMessage(ui::vbRetry, QStringLiteral("Se perdio la conexion: el archivo"));
    confirmar(QStringLiteral("10110"), QStringLiteral("31"));
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(pantalla->etiquetasPedidas.size(), 6u);
    EXPECT_EQ(secuenciasEnLaGrilla().toStdString(), "1 2 3 4 5 11");
    EXPECT_EQ(campo(1)->text(), QStringLiteral("12")); // the next piece's sequence
    confirmar(QStringLiteral("10110"), QStringLiteral("32"));
    EXPECT_EQ(secuenciasEnLaGrilla().toStdString(), "1 2 3 4 5 11 12");
    pantalla.reset();
    LiberarGDB();
    EXPECT_EQ(secuenciasEnElArchivo().toStdString(), "1 2 3 4 5 11 12");
    EXPECT_EQ(ConsultaDeOtroPrograma(db.file(), "PRAGMA integrity_check"), "ok");
}

} // namespace
