/*
 * Checks reading and writing values in INI stores kept in the folder named by STATION_CONFIG_DIR,
 * which each test points at its own temporary directory. Store, section and key names match in any
 * letter case, reading never creates a file, and writing keeps every other line of the file.
 * Invalid names and values raise RuntimeError numbers and leave files untouched.
 */
#include "platform/suite/ArchivoIni.h"
#include "platform/runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class ArchivoIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_carpeta.isValid());
        // qgetenv gives a null array when the variable is unset, which lets TearDown tell "unset"
        // from "set to empty".
        m_anterior = qgetenv("STATION_CONFIG_DIR");
        qputenv("STATION_CONFIG_DIR", m_carpeta.path().toLocal8Bit());
    }
    void TearDown() override
    {
        if (m_anterior.isNull())
            qunsetenv("STATION_CONFIG_DIR");
        else
            qputenv("STATION_CONFIG_DIR", m_anterior);
    }
    QString ruta(const QString& nombre) const { return m_carpeta.filePath(nombre); }
    void escribirArchivo(const QString& nombre, const QByteArray& contenido) const
    {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray leerArchivo(const QString& nombre) const
    {
        QFile f(ruta(nombre));
        // A missing or unreadable file reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList archivos() const { return QDir(m_carpeta.path()).entryList(QDir::Files); }

    ArchivoIni ini;
    QTemporaryDir m_carpeta;
    QByteArray m_anterior;
};
}

TEST_F(ArchivoIniTest, MissingStoreSectionOrKeyGivesTheDefault)
{
    escribirArchivo("LANZADOR.INI", "[SKIN]\nESTACION1BASE=Azul.cjstyles\n");
    struct Caso { QString almacen, seccion, clave; Variant porDefecto; QString esperado; };
    // The default is returned whether the store, the section or the key is missing; a numeric
    // default 5 comes back as "5" and an Empty Variant as "".
    const Caso casos[] = {
        {"NOEXISTE.INI", "SKIN", "X", "defecto", "defecto"},
        {"LANZADOR.INI", "OTRA", "ESTACION1BASE", "d", "d"},
        {"LANZADOR.INI", "SKIN", "OTRACLAVE", 5, "5"},
        {"LANZADOR.INI", "SKIN", "OTRACLAVE", Variant(), ""},
        {"LANZADOR.INI", "SKIN", "ESTACION1BASE", "d", "Azul.cjstyles"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ini.LeerValor(c.almacen, c.seccion, c.clave, c.porDefecto), c.esperado)
            << c.almacen.toStdString() << " " << c.seccion.toStdString() << " " << c.clave.toStdString();
    EXPECT_EQ(archivos(), QStringList{"LANZADOR.INI"}); // reading creates nothing
}

TEST_F(ArchivoIniTest, RoundTripInAnyLetterCase)
{
    // A store name without an extension gets ".ini" and keeps its letter case, so "Lumerio"
    // becomes Lumerio.ini. The value is stored as given, with no canonical form, and the number 3
    // as "3".
    ini.EscribirValor("Lumerio", "PROPIEDADES", "Settings", "9600,n,8,1");
    ini.EscribirValor("Lumerio", "PROPIEDADES", "CommPort", 3);
    EXPECT_EQ(archivos(), QStringList{"Lumerio.ini"});

    struct Caso { QString almacen, seccion, clave, esperado; };
    const Caso casos[] = {
        {"Lumerio", "PROPIEDADES", "Settings", "9600,n,8,1"},
        {"LUMERIO", "propiedades", "SETTINGS", "9600,n,8,1"},
        {"lumerio.INI", "Propiedades", "commport", "3"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ini.LeerValor(c.almacen, c.seccion, c.clave, "x"), c.esperado) << c.almacen.toStdString();

    // A write in other letter case changes the same key, it does not add a second one.
    ini.EscribirValor("LUMERIO", "propiedades", "SETTINGS", "19200,n,8,1");
    EXPECT_EQ(ini.LeerValor("Lumerio", "PROPIEDADES", "Settings"), QStringLiteral("19200,n,8,1"));
    // A new file uses LF line endings, and the section and keys keep the spelling of their first
    // write.
    EXPECT_EQ(leerArchivo("Lumerio.ini"), QByteArray("[PROPIEDADES]\nSettings=19200,n,8,1\nCommPort=3\n"));
}

TEST_F(ArchivoIniTest, UpperAndLowerCaseFileNamesAreOneStore)
{
    // The existing lower-case file is found by the upper-case name and updated in place, so no
    // second file appears.
    escribirArchivo("lanzador.ini", "[Skin]\nArchivo=viejo\n");
    EXPECT_EQ(ini.LeerValor("LANZADOR.INI", "SKIN", "ARCHIVO"), QStringLiteral("viejo"));
    ini.EscribirValor("LANZADOR.INI", "SKIN", "ARCHIVO", "nuevo");
    EXPECT_EQ(archivos(), QStringList{"lanzador.ini"});
    EXPECT_EQ(ini.LeerValor("lanzador.ini", "skin", "archivo"), QStringLiteral("nuevo"));
}

TEST_F(ArchivoIniTest, WritingKeepsEveryOtherLine)
{
    // The CRLF file has a comment, a blank line and a stray line. A new key goes after the last
    // key of its section, before the blank line; a new section goes after a blank line at the end;
    // new lines take CRLF from the file. The rewritten key becomes "B=2": the blanks are dropped
    // and the file's spelling "B" is kept.
    escribirArchivo("LANZADOR.INI",
                    "; configuracion de la suite\r\n[SKIN]\r\nA=1\r\n\r\n[OTRA]\r\nB = dos \r\nlinea suelta\r\n");
    ini.EscribirValor("LANZADOR.INI", "skin", "C", "3");   // new key at the end of its section
    ini.EscribirValor("LANZADOR.INI", "NUEVA", "D", "4");  // new section at the end
    ini.EscribirValor("LANZADOR.INI", "OTRA", "b", "2");   // existing key, spelled as in the file
    EXPECT_EQ(leerArchivo("LANZADOR.INI"),
              QByteArray("; configuracion de la suite\r\n[SKIN]\r\nA=1\r\nC=3\r\n\r\n[OTRA]\r\nB=2\r\nlinea suelta\r\n"
                         "\r\n[NUEVA]\r\nD=4\r\n"));
}

TEST_F(ArchivoIniTest, AWrittenStoreIsReadableByItsOwnerOnly)
{
    // The 0x7077 mask keeps the owner, group and other bits and drops the 0x0700 bits Qt reports
    // for the current user.
    const QFile::Permissions soloDueno = QFile::ReadOwner | QFile::WriteOwner;
    ini.EscribirValor("LANZADOR.INI", "Credenciales", "ClaveBase", "x"); // a new store
    EXPECT_EQ(QFile::permissions(ruta("LANZADOR.INI")) & 0x7077, soloDueno); // owner, group and others
    escribirArchivo("OTRO.INI", "[A]\r\nB=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(ruta("OTRO.INI"), soloDueno | QFile::ReadGroup | QFile::ReadOther));
    // Rewriting a file that group and others could read narrows it to owner read and write, and
    // the content is still updated.
    ini.EscribirValor("OTRO.INI", "A", "B", "2"); // one that others could read
    EXPECT_EQ(QFile::permissions(ruta("OTRO.INI")) & 0x7077, soloDueno); // owner, group and others
    EXPECT_EQ(leerArchivo("OTRO.INI"), QByteArray("[A]\r\nB=2\r\n"));
}

TEST_F(ArchivoIniTest, GarbageFileGivesDefaultsAndSurvivesAWrite)
{
    const char basura[] = "\xff\xfe\x00\x01 basura\n=sin clave\n[sin cerrar\nclave sin igual\n]]]\n\x80\x81=\x82\n";
    // sizeof - 1 keeps the embedded NUL bytes, which a QByteArray built from a plain C string
    // would stop at.
    escribirArchivo("BASURA.INI", QByteArray(basura, sizeof(basura) - 1));
    // Lines that are neither a closed section header nor a key=value pair match nothing, and an
    // empty key also gives the default.
    EXPECT_EQ(ini.LeerValor("BASURA.INI", "sin cerrar", "clave sin igual", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.LeerValor("BASURA.INI", "S", "", "d"), QStringLiteral("d"));
    ini.EscribirValor("BASURA.INI", "S", "K", "v");
    EXPECT_EQ(ini.LeerValor("BASURA.INI", "s", "k", "d"), QStringLiteral("v"));
    EXPECT_TRUE(leerArchivo("BASURA.INI").contains("clave sin igual\n"));
}

TEST_F(ArchivoIniTest, ValuesComeBackAsWritten)
{
    // Each value rewrites the same key; leading and trailing blanks, quotes, '=', ';' and
    // non-ASCII characters all come back unchanged.
    const QString valores[] = {"  con blancos  ", "\"entre comillas\"", "a=b;c", "", "ñandú €"};
    for (const QString& v : valores) {
        ini.EscribirValor("VALORES.INI", "S", "K", v);
        EXPECT_EQ(ini.LeerValor("VALORES.INI", "S", "K", "d"), v) << v.toStdString();
    }
}

TEST_F(ArchivoIniTest, BadNamesAndValuesRaiseAndChangeNothing)
{
    ini.EscribirValor("LANZADOR.INI", "S", "K", "v");
    const QByteArray antes = leerArchivo("LANZADOR.INI");
    struct Caso { QString almacen, seccion, clave, valor; long numero; };
    // Number 52 is for store names that leave the folder or are empty; number 5 is for a value
    // with a line break, a section containing ']', or a key containing '=' or empty.
    const Caso casos[] = {
        {"../fuera.ini", "S", "K", "v", 52}, {"sub\\x.ini", "S", "K", "v", 52}, {"", "S", "K", "v", 52},
        {"LANZADOR.INI", "S", "K", "dos\nlineas", 5}, {"LANZADOR.INI", "a]b", "K", "v", 5},
        {"LANZADOR.INI", "S", "a=b", "v", 5}, {"LANZADOR.INI", "S", "", "v", 5},
    };
    for (const Caso& c : casos) {
        try {
            ini.EscribirValor(c.almacen, c.seccion, c.clave, c.valor);
            ADD_FAILURE() << "no error for " << c.almacen.toStdString() << " " << c.clave.toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.numero) << e.what();
        }
    }
    EXPECT_THROW(ini.LeerValor("../fuera.ini", "S", "K"), RuntimeError);
    EXPECT_EQ(leerArchivo("LANZADOR.INI"), antes);
    EXPECT_EQ(archivos(), QStringList{"LANZADOR.INI"});
}
