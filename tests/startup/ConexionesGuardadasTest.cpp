// The saved-connections file: reading, appending, keys and damaged lines.
#include "startup/ConexionesGuardadas.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a new temporary folder, so BASES.TXT starts absent and goes away with the
// fixture.
class ConexionesGuardadas : public ::testing::Test {
protected:
    QTemporaryDir carpeta;
    QString ruta() const { return carpeta.filePath("BASES.TXT"); }
    void escribir(const QByteArray& contenido)
    {
        QFile f(ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray contenido()
    {
        QFile f(ruta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes one record keyed by ClaveConexion, with the base name standing also for user and
    // password.
    void grabar(const QString& base, const QString& servidor, bool oracle = false)
    {
        LBM_Common::GrabarBaseEnArchivo(LBM_Common::ClaveConexion(base, servidor), base, base, base, servidor, oracle,
                                        ruta());
    }
};

// The key is the trimmed base and the server up to its ':', both uppercased and joined by " / "; a
// server that is only a port leaves the second part empty.
TEST(ClaveConexion, BaseYServidorSinPuertoEnMayusculas)
{
    EXPECT_EQ(LBM_Common::ClaveConexion(" planta ", "srv01:1500"), "PLANTA / SRV01");
    EXPECT_EQ(LBM_Common::ClaveConexion("planta", " srv01 "), "PLANTA / SRV01");
    EXPECT_EQ(LBM_Common::ClaveConexion("planta", ":1433"), "PLANTA / ");
}

TEST_F(ConexionesGuardadas, RegistrarEscribeElRegistroConLaClaveGuardadaYLoLeeDeVuelta)
{
    grabar("planta", "srv01");
    // Record layout: key, base, user, encoded password, server, ended by CRLF.
    const QByteArray esperado = "PLANTA / SRV01,planta,planta," + gUtilidades().CodificarClave("planta").toLatin1()
                              + ",srv01\r\n";
    EXPECT_EQ(contenido(), esperado);
    EXPECT_NE(gUtilidades().CodificarClave("planta"), "planta");

    grabar("otra", "srv02:1500", true);
    const auto leidas = LBM_Common::LeerConexiones(ruta());
    ASSERT_EQ(leidas.size(), 2);
    EXPECT_EQ(leidas[1].Nombre, "OTRA / SRV02");
    // The Oracle flag is kept as a '#' after the server, whose port stays.
    EXPECT_EQ(leidas[1].Servidor, "srv02:1500#");
    EXPECT_EQ(gUtilidades().DecodificarClave(leidas[1].Password), "otra");
}

TEST_F(ConexionesGuardadas, SoloSuDuenoPuedeLeerElArchivo)
{
    const QFile::Permissions soloDueno = QFile::ReadOwner | QFile::WriteOwner;
    grabar("planta", "srv01"); // a new file
    // Masking with 0x7077 leaves out the 0x0700 bits, which Qt fills for the current user, so only
    // the file's owner, group and other bits are compared.
    EXPECT_EQ(QFile::permissions(ruta()) & 0x7077, soloDueno); // owner, group and others
    ASSERT_TRUE(QFile::setPermissions(ruta(), soloDueno | QFile::ReadGroup | QFile::ReadOther));
    // Appending to a file that others may read narrows it back to the owner.
    grabar("otra", "srv02"); // one that others could read
    EXPECT_EQ(QFile::permissions(ruta()) & 0x7077, soloDueno); // owner, group and others
    EXPECT_EQ(LBM_Common::LeerConexiones(ruta()).size(), 2);
}

TEST_F(ConexionesGuardadas, UltimaLineaSinSaltoSeSeparaConUnRetornoYSeLeeAparte)
{
    // A last line with no line break: the appended record is set apart by a lone '\r', and the
    // reader splits there too.
    escribir("A / S1,a,a,x,s1");
    grabar("b", "s2");
    EXPECT_TRUE(contenido().startsWith("A / S1,a,a,x,s1\rB / S2,"));
    const auto leidas = LBM_Common::LeerConexiones(ruta());
    ASSERT_EQ(leidas.size(), 2);
    EXPECT_EQ(leidas[0].Nombre, "A / S1");
    EXPECT_EQ(leidas[1].Nombre, "B / S2");
}

TEST_F(ConexionesGuardadas, LineaDanadaSeSaltaYClaveRepetidaDaLaPrimera)
{
    // A good line, a line without commas, a line of empty fields, a blank line, a repeated key, an
    // LF-only ending and fields padded with blanks: the three without data are skipped, the repeat
    // is kept and fields come back trimmed.
    escribir("A / S1,a,a,x,s1\r\nesto no es una conexion\r\n,,\r\n\r\nA / S1,a2,a2,y,s9\nB / S2 , b , b , z , s2:99 \r\n");
    const auto leidas = LBM_Common::LeerConexiones(ruta());
    ASSERT_EQ(leidas.size(), 3);
    EXPECT_EQ(leidas[2].Servidor, "s2:99");

    ConexionGuardada c;
    // The searched key is trimmed but letter case counts; with the key present twice, the first
    // record wins.
    ASSERT_TRUE(LBM_Common::BuscarConexion(" A / S1 ", c, ruta()));
    EXPECT_EQ(c.Base, "a");
    EXPECT_EQ(c.Servidor, "s1");
    EXPECT_FALSE(LBM_Common::BuscarConexion("a / s1", c, ruta())); // letter case counts
}

TEST_F(ConexionesGuardadas, ArchivoInexistenteNoTieneConexiones)
{
    EXPECT_TRUE(LBM_Common::LeerConexiones(ruta()).isEmpty());
    ConexionGuardada c;
    EXPECT_FALSE(LBM_Common::BuscarConexion("A / S1", c, ruta()));
}

TEST_F(ConexionesGuardadas, UnaComaEnUnDatoSeRechazaSinTocarElArchivo)
{
    grabar("planta", "srv01");
    const QByteArray antes = contenido();
    bool oracle = false;
    // A comma in a field would shift the columns on reading, so the write throws and the file
    // keeps its bytes.
    EXPECT_THROW(LBM_Common::GrabarBaseEnArchivo("X / Y", "pla,nta", "u", "p", "srv", oracle, ruta()), RuntimeError);
    EXPECT_EQ(contenido(), antes);
}

} // namespace
