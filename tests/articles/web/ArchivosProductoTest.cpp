/*
 * Checks how product picture and shop icon paths are built from names supplied by replies, where
 * the temporary folder comes from when no environment variable names one, and how a
 * reference-price row is rendered under each regional profile. EnvVar sets a variable for one test
 * and puts the old state back when it leaves scope, so one test's settings do not reach the next.
 */
#include "articles/web/ArchivosProducto.h"
#include "articles/web/PreciosReferencia.h"
#include "data/CarpetaPrograma.h"
#include "platform/runtime/Regional.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // The old state is read before anything is changed. A null QString unsets the variable rather
    // than setting it to empty, which is how a test makes a variable absent.
    EnvVar(const char* name, const QString& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    // If the variable was unset before, it is unset again rather than given an empty value.
    ~EnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    // qgetenv returns an empty array both for an unset variable and for an empty one, so this flag
    // is the only record of which of the two held before.
    bool m_had;
    QByteArray m_old;
};

TEST(ProductFiles, PicturesAndIconsGetSafeNamesInsideTheirFolder)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("temp")), cache = dir.filePath(QStringLiteral("cache"));
    QDir().mkpath(temp);
    QDir().mkpath(cache);
    // Temp is given with a trailing slash, yet the expected paths hold a single slash, so the
    // builder must not double it.
    EnvVar t("Temp", temp + u'/');
    struct Case { QString cache; const char* name; bool full; QString path; };
    // With full=true the extension becomes .jpg and the base keeps everything before the last dot
    // ("leche.v2.png" gives "leche"). Empty, extension-only or "../" names fall back to the code
    // "779". '/' and spaces become '_'. A missing or blank cache folder sends the file to temp.
    // With full=false the file always goes to temp and keeps its cleaned name and extension.
    const Case cases[] = {
        {cache, "leche.v2.png", true, cache + "/leche.jpg"},
        {cache, "", true, cache + "/779.jpg"},
        {cache, ".png", true, cache + "/779.jpg"},
        {cache, "../../x.png", true, cache + "/779.jpg"},
        {cache, "/etc/x.png", true, cache + "/_etc_x.jpg"},
        {cache, "a b/c", true, cache + "/a_b_c.jpg"},
        {dir.filePath("missing"), "leche.png", true, temp + "/leche.jpg"},
        {"  ", "leche.png", true, temp + "/leche.jpg"},
        {cache, "leche.v2.png", false, temp + "/leche.v2.png"},
        {cache, "../../x.png", false, temp + "/_.._x.png"},
        {cache, "", false, temp + "/779.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchivosProducto::RutaImagenProducto(c.cache, QString::fromUtf8(c.name), QStringLiteral("779"), c.full), c.path)
            << c.name << " full=" << c.full;
    // The shop name is cleaned the same way, then "fav-icon.ico" is appended with no separator.
    EXPECT_EQ(ArchivosProducto::RutaIconoComercio(QStringLiteral("Super Uno")), temp + "/Super_Unofav-icon.ico");
    EXPECT_EQ(ArchivosProducto::RutaIconoComercio(QStringLiteral("../..")), temp + "/_..fav-icon.ico");
}

TEST(ProductFiles, WithoutATemporaryFolderTheProgramFolderHoldsOne)
{
    QTemporaryDir dir;
    FijarCarpetaPrograma(dir.path() + u'/');
    // Both spellings are unset, so neither one can supply a folder.
    EnvVar a("Temp", QString()), b("TEMP", QString());
    EXPECT_EQ(ArchivosProducto::ObtenerCarpetaTemporal(), dir.path() + QStringLiteral("/.temp"));
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/.temp")).exists());
    // The second call finds ".temp" already there and returns the same path.
    EXPECT_EQ(ArchivosProducto::ObtenerCarpetaTemporal(), dir.path() + QStringLiteral("/.temp")); // already there
    // Clears the program folder so later tests do not inherit this temporary one.
    FijarCarpetaPrograma(QString());
}

TEST(ReferencePrices, RowTextsFollowTheRegionalProfile)
{
    PriceInfo p;
    p.commerce = QStringLiteral("Super Uno");
    p.priceDate = QDate(2025, 3, 7);
    // 19999900 is shown as 1999,99, so four decimal places are stored. The Spanish profile writes
    // a comma.
    p.currentPrice = Money::fromScaled(19999900);
    p.isAvailable = true;
    p.availableQuantity = 12;
    p.url = QStringLiteral("http://shop/1");
    Regional::set(Regional::spanish());
    EXPECT_EQ(PreciosReferencia::Fila(p).join(u'|'), QStringLiteral("Super Uno|07/03/25|$ 1999,99|12|SI|http://shop/1"));
    Regional::set(Regional::english());
    p.isAvailable = false;
    // 5 scaled units is 0.0005, which rounds to "0.00". The English profile writes a dot, and
    // availability reads "NO".
    p.currentPrice = Money::fromScaled(5);
    EXPECT_EQ(PreciosReferencia::Fila(p).join(u'|'), QStringLiteral("Super Uno|07/03/25|$ 0.00|12|NO|http://shop/1"));
    // A default-built Regional is set back so the profile does not carry into other tests.
    Regional::set(Regional());
}

} // namespace
