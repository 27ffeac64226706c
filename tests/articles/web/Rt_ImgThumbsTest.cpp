/*
 * Exercises thumbnail generation, deletion and path handling, with the program folder set to a
 * fresh temporary directory for each test. GenerarMiniaturas copies a source picture into a folder
 * relative to the program folder, or an absolute one, naming the copy from the trimmed code. It
 * then writes five BMP thumbnails into thumbs0 to thumbs4. BorrarImagenes removes a code's picture
 * and its thumbnails, while RutaCompleta and NormalizarNombreImagen turn folder and file names
 * into the forms the other calls produce.
 */
#include "TestDialogs.h"
#include "articles/web/Rt_ImgThumbs.h"
#include "data/CarpetaPrograma.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Ends in '/' so that expected paths can be built by appending relative ones.
        programa = dir.path() + u'/';
        FijarCarpetaPrograma(programa);
    }
    // Clears the program folder again so later tests don't keep pointing at the deleted temporary
    // directory.
    void TearDown() override { FijarCarpetaPrograma(QString()); }

    // Writes a solid RGB32 picture whose name carries its size and format into the program folder,
    // and returns its full path; a failed save only marks the test as failed.
    QString picture(int w, int h, const char* format = "PNG")
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = programa + QStringLiteral("src_%1x%2.%3").arg(w).arg(h).arg(QString::fromLatin1(format).toLower());
        EXPECT_TRUE(img.save(path, format));
        return path;
    }

    QTemporaryDir dir;
    QString programa;
};

// Bits per pixel of a Windows bitmap file (header offset 28).
int bitsPerPixel(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray h = f.read(30);
    // Gives -1 for a file that can't be opened, is shorter than 30 bytes or lacks the 'BM'
    // signature; otherwise it assembles the low byte and high byte into a 16-bit value.
    return h.size() < 30 || !h.startsWith("BM") ? -1 : quint8(h[28]) | (quint8(h[29]) << 8);
}

TEST_F(Thumbnails, FitEachBoxKeepingProportionsFromOneCopiedPicture)
{
    struct Case { int w, h; QSize sizes[5]; };
    // The expected sizes show each picture fitted into boxes of 20x24, 60x80, 100x120, 200x240 and
    // 300x360 with proportions kept and never enlarged. Worked example: 480x640 in 100x120 scales
    // by min(100/480, 120/640) = 0.1875, giving 90x120. A 100x10 picture stops at 100x10 in the
    // larger boxes.
    const Case cases[] = {
        {640, 480, {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}}},
        {480, 640, {{18, 24}, {60, 80}, {90, 120}, {180, 240}, {270, 360}}},
        {100, 10, {{20, 2}, {60, 6}, {100, 10}, {100, 10}, {100, 10}}},
        {300, 300, {{20, 20}, {60, 60}, {100, 100}, {200, 200}, {300, 300}}},
    };
    TestDialogs dialogs;
    for (const Case& c : cases) {
        const QString source = picture(c.w, c.h);
        QString carpeta = QStringLiteral("Imagenes");
        QString destino;
        const QString code = QStringLiteral("A%1").arg(c.w);
        // The code is passed with spaces around it and comes back trimmed: ' A640 ' gives
        // 'Imagenes/A640.jpg', and the folder gains a trailing slash.
        ASSERT_TRUE(Rt_ImgThumbs::GenerarMiniaturas(carpeta, source, QStringLiteral(" %1 ").arg(code), 0, destino, true));
        EXPECT_EQ(carpeta, QStringLiteral("Imagenes/"));
        EXPECT_EQ(destino, QStringLiteral("Imagenes/%1.jpg").arg(code));
        QFile copy(programa + destino), original(source);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), original.readAll()); // bytes unchanged, only the name says jpg
        for (int i = 0; i < 5; ++i) {
            const QString thumb = programa + QStringLiteral("Imagenes/thumbs%1/%2.bmp").arg(i).arg(code);
            EXPECT_EQ(QImage(thumb).size(), c.sizes[i]) << c.w << "x" << c.h << " thumbs" << i;
            // Thumbnails must be 24-bit bitmaps even though the source was saved as RGB32.
            EXPECT_EQ(bitsPerPixel(thumb), 24) << thumb.toStdString();
        }
    }
}

TEST_F(Thumbnails, ThePictureAlreadyInPlaceIsNotCopiedAndAFailedCopyIsReported)
{
    TestDialogs dialogs;
    QDir(programa).mkpath(QStringLiteral("fotos"));
    const QString inPlace = programa + QStringLiteral("fotos/77.jpg");
    ASSERT_TRUE(QImage(QSize(40, 30), QImage::Format_RGB32).save(inPlace, "JPG"));
    QString carpeta = QStringLiteral("fotos"), destino;
    // The source already sits at the destination, so it is used as it is and still gets its
    // thumbnails: 40x30 fits the first box as 20x15.
    EXPECT_TRUE(Rt_ImgThumbs::GenerarMiniaturas(carpeta, inPlace, QStringLiteral("77"), 0, destino, true));
    EXPECT_EQ(QImage(programa + QStringLiteral("fotos/thumbs0/77.bmp")).size(), QSize(20, 15));

    // With index 2 the destination carries '_ 2' after the code and keeps the source's extension,
    // so '78' and '/no/such.png' give 'fotos/78_ 2.png'. The failed load shows one message naming
    // both paths, returns false and leaves no thumbnail.
    dialogs.expectMessage(ui::vbOK, QStringLiteral("No se pudo cargar la imagen /no/such.png\r\nen fotos/78_ 2.png"));
    carpeta = QStringLiteral("fotos");
    EXPECT_FALSE(Rt_ImgThumbs::GenerarMiniaturas(carpeta, QStringLiteral("/no/such.png"), QStringLiteral("78"), 2, destino));
    EXPECT_EQ(destino, QStringLiteral("fotos/78_ 2.png"));
    EXPECT_FALSE(QFile::exists(programa + QStringLiteral("fotos/thumbs0/78.bmp")));
}

TEST_F(Thumbnails, DeletingRemovesThePictureAndItsThumbnailsOnly)
{
    TestDialogs dialogs;
    QString carpeta = programa + QStringLiteral("abs"), destino;
    // An absolute folder stays absolute, so destino is a full path rather than one relative to the
    // program folder.
    ASSERT_TRUE(Rt_ImgThumbs::GenerarMiniaturas(carpeta, picture(64, 48), QStringLiteral("5"), 0, destino, true));
    EXPECT_EQ(destino, programa + QStringLiteral("abs/5.jpg"));
    // Decoys: the same code with another extension, the same code with index 1, and a code that
    // shares the prefix '5'.
    for (const char* other : {"abs/5.png", "abs/5_ 1.jpg", "abs/55.jpg", "abs/thumbs0/55.bmp"}) {
        QFile f(programa + QLatin1String(other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Code ' 5 ' is trimmed. Index 0 removes 5.jpg, 5.png and 5.bmp from every thumbs folder, but
    // keeps 5_ 1.jpg, 55.jpg and 55's thumbnail; index 1 is what reaches 5_ 1.jpg.
    Rt_ImgThumbs::BorrarImagenes(carpeta, QStringLiteral(" 5 "), 0);
    QStringList left;
    for (const char* f : {"abs/5.jpg", "abs/5.png", "abs/5_ 1.jpg", "abs/55.jpg", "abs/thumbs0/5.bmp",
                          "abs/thumbs4/5.bmp", "abs/thumbs0/55.bmp"})
        if (QFile::exists(programa + QLatin1String(f)))
            left << QLatin1String(f);
    EXPECT_EQ(left.join(u' '), QStringLiteral("abs/5_ 1.jpg abs/55.jpg abs/thumbs0/55.bmp"));
    Rt_ImgThumbs::BorrarImagenes(carpeta, QStringLiteral("5"), 1);
    EXPECT_FALSE(QFile::exists(programa + QStringLiteral("abs/5_ 1.jpg")));
}

TEST_F(Thumbnails, FullPathsAndPictureNames)
{
    struct Path { const char* in; QString out; };
    // Relative folders join the program folder. Drive letters, UNC names and a leading '/' keep
    // their own root, and '\\Imagenes' is taken as relative, which gives a double slash.
    // Backslashes become '/' and folders gain a trailing slash. Paths ending in a file name come
    // back unchanged, and 'ab' gives an empty string. 'data.v2/fotos' and 'fotos/.hidden' still
    // count as folders.
    const Path paths[] = {
        {"ab", ""},
        {"Imagenes", programa + "Imagenes/"},
        {"Imagenes/", programa + "Imagenes/"},
        {"\\Imagenes", programa + "/Imagenes/"},
        {"C:\\Fotos", "C:/Fotos/"},
        {"C:\\Fotos\\a.jpg", "C:\\Fotos\\a.jpg"},
        {"\\\\server\\share", "//server/share/"},
        {"/srv/fotos", "/srv/fotos/"},
        {"/srv/fotos/a.jpg", "/srv/fotos/a.jpg"},
        {"data.v2/fotos", programa + "data.v2/fotos/"},
        {"fotos/.hidden", programa + "fotos/.hidden/"},
        {"fotos/12.jpg", programa + "fotos/12.jpg"},
    };
    for (const Path& p : paths)
        EXPECT_EQ(Rt_ImgThumbs::RutaCompleta(QString::fromLatin1(p.in)), p.out) << p.in;

    struct Name { const char* in; const char* out; };
    // Every dot except the one before a lower-case jpg, jpeg, png or gif extension becomes '_'. So
    // 'x.JPG' gives 'x_JPG', 'a.b' gives 'a_b' and '..gif' gives '_.gif'.
    const Name names[] = {
        {"12.5.jpg", "12_5.jpg"}, {"a.b.jpeg", "a_b.jpeg"}, {"a.b", "a_b"}, {"007", "007"},
        {"x.JPG", "x_JPG"}, {"a.b.png", "a_b.png"}, {"", ""}, {"..gif", "_.gif"},
    };
    for (const Name& n : names)
        EXPECT_EQ(Rt_ImgThumbs::NormalizarNombreImagen(QString::fromLatin1(n.in)), QLatin1String(n.out)) << n.in;
}

} // namespace
