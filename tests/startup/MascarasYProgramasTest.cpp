// The default query masks and starting other programs of the suite.
#include "EntornoInicio.h"
#include "SalidaCompleta.h"
#include "startup/CadenaParametros.h"
#include "startup/GlobalesInicio.h"
#include "startup/MascarasConsultas.h"
#include "startup/MenuExes.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include <QDir>
#include <QFile>

namespace {

// Returns an empty array when the file cannot be opened, so the size assertions that follow fail
// instead of throwing.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The mask file holds eleven fixed records of 1202 bytes each, 1200 bytes of fields followed by
// CRLF.
TEST(MascarasConsultas, LasOnceMascarasConSuFormato)
{
    QTemporaryDir dir;
    gAjustesConsulta().gRutaMascaraConsultas = dir.filePath("consultas.cvl");
    ModGlobal::CrearMascarasConsultas();
    const QByteArray bytes = leer(gAjustesConsulta().gRutaMascaraConsultas);
    ASSERT_EQ(bytes.size(), 11 * 1202);
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(bytes.mid(k * 1202 + 1200, 2), QByteArray("\r\n")) << k;

    RegistroMascaraConsulta tareas;
    // The ninth record, at offset 8*1202, is TAREAS, and its text fields come back space-padded,
    // so an empty Where is 500 spaces.
    ASSERT_TRUE(RegistroMascaraConsulta::desdeBytes(bytes.mid(8 * 1202, 1202), tareas));
    EXPECT_EQ(tareas.Nombre.trimmed(), "TAREAS");
    EXPECT_EQ(tareas.Tabla, QString("V_TA_Tareas").leftJustified(100));
    EXPECT_EQ(tareas.Campos, QString("|Descripcion|IdTarea|").leftJustified(500));
    EXPECT_EQ(tareas.Where, QString(500, ' '));
}

// One whole record plus 300 stray bytes: the new record must land at offset 1202, over the partial
// tail, leaving exactly two records.
TEST(MascarasConsultas, UnRegistroIncompletoSeSobrescribe)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("consultas.cvl");
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1202 + 300, 'z'));
    }
    ModGlobal::AgregarMascaraConsulta(ruta, {"TROPA", "v_mv_tropa", "|IdTropa|", ""});
    const QByteArray bytes = leer(ruta);
    ASSERT_EQ(bytes.size(), 2 * 1202);
    EXPECT_TRUE(bytes.mid(1202).startsWith("TROPA "));
}

TEST(MascarasConsultas, UnaCarpetaSinPermisoFalla)
{
    // No folder can be created under /proc, so writing the masks must raise RuntimeError.
    gAjustesConsulta().gRutaMascaraConsultas = "/proc/no-se-puede/consultas.cvl";
    EXPECT_THROW(ModGlobal::CrearMascarasConsultas(), RuntimeError);
}

class ProgramasSuite : public EntornoInicio {};

TEST_F(ProgramasSuite, ElProgramaRecibeLaConexionSinClave)
{
    abrirBaseDemo();
    gUsuarioActual = "operador";
    gPassword = "secreto";
    gCaja = "3";
    const QString salida = carpetaTemporal.filePath("argumentos.txt");
    // A shell script under the program's name writes its argument count, then after a pause its
    // first argument, then the completion mark that SalidaCompleta waits for.
    const QString programa = carpetaPrograma.filePath("CfgConsCV");
    {
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // It writes in two goes, as a loaded machine may, and marks the file complete.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" > '%1'\nsleep 0.3\nprintf '%s' \"$1\" >> '%1'\n%2\n")
                    .arg(salida, MarcaCompleta(salida))
                    .toUtf8());
    }
    // Without the owner execute bit the script could not be started.
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);

    TestDialogs dialogos;
    QString adicional = "Tabla *V_MA_ARTICULOS";
    qint64 id = 0;
    // The leading "Tabla " is stripped from the extra text in place, and id must come back
    // nonzero.
    ModGlobal::MenuExes("SHELL:CfgConsCV", adicional, id);
    EXPECT_EQ(adicional, "*V_MA_ARTICULOS");
    EXPECT_NE(id, 0);
    const std::optional<QByteArray> escrito = SalidaCompleta(salida);
    ASSERT_TRUE(escrito) << "the program was not started";
    const QString recibido = QString::fromUtf8(*escrito);
    // The script must receive exactly one argument, the launch string built from server, database,
    // user, table and gCaja, with the password nowhere in it.
    EXPECT_EQ(recibido, "1|" + CadenaParametros::FormaLanzamiento("(local)", "demo", "operador", "*V_MA_ARTICULOS", "3"));
    EXPECT_FALSE(recibido.contains("secreto"));
}

TEST_F(ProgramasSuite, UnProgramaAusenteSeSaltaSinMensaje)
{
    TestDialogs dialogos; // no box
    QString adicional;
    qint64 id = 0;
    // Neither a bare missing name nor a Windows path containing ".." may show a dialog or set id.
    ModGlobal::MenuExes("SHELL:NoExiste", adicional, id);
    ModGlobal::MenuExes("SHELL:C:\\Suite\\..\\NoExiste", adicional, id);
    EXPECT_EQ(id, 0);
    // Only the last name is kept, with a "SHELL:" or "xshell" prefix and any Windows folder
    // dropped, and it is placed in the program folder.
    EXPECT_EQ(ModGlobal::RutaProgramaSuite("SHELL:C:\\Suite\\Otro"), carpetaPrograma.path() + "/Otro");
    EXPECT_EQ(ModGlobal::RutaProgramaSuite("Clientes"), carpetaPrograma.path() + "/Clientes");
    EXPECT_EQ(ModGlobal::RutaProgramaSuite("xshellABC"), carpetaPrograma.path() + "/ABC");
}

} // namespace
