// The article thumbnails of a 12-megapixel JPEG against raw Qt doing the same
// pictures: one decoding, five smooth scalings and five 24-bit bitmap saves.
// Ours also copies the picture into the image folder, as the save does.
#include "articles/web/Rt_ImgThumbs.h"
#include "data/CarpetaPrograma.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include "Metas.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString programa = dir.path() + u'/';
    FijarCarpetaPrograma(programa);

    // A photo-like picture: gradients with noise, so the JPEG is of a realistic size.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int n = int(rng.bounded(24));
            line[x] = qRgb((x / 16 + n) & 255, (y / 12 + n) & 255, ((x + y) / 28 + n) & 255);
        }
    }
    const QString source = programa + QStringLiteral("photo.jpg");
    photo.save(source, "JPG", 90);
    std::printf("source: %dx%d JPEG, %lld bytes\n", photo.width(), photo.height(),
                static_cast<long long>(QFileInfo(source).size()));

    auto ours = [&] {
        QString carpeta = QStringLiteral("Imagenes"), destino;
        if (!Rt_ImgThumbs::GenerarMiniaturas(carpeta, source, QStringLiteral("1001"), 0, destino, true))
            std::abort();
    };
    QDir().mkpath(programa + QStringLiteral("raw"));
    auto raw = [&] {
        const QImage img = QImageReader(source).read();
        for (const auto& m : Rt_ImgThumbs::kMiniaturas) {
            const QSize fit = img.size().scaled(m.ancho, m.alto, Qt::KeepAspectRatio).boundedTo(img.size());
            img.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888)
                .save(programa + QStringLiteral("raw/%1.bmp").arg(QLatin1String(m.carpeta)), "BMP");
        }
    };
    double best[2] = {1e300, 1e300};
    for (int round = 0; round < 4; ++round) {
        QElapsedTimer t;
        t.start();
        ours();
        best[0] = std::min(best[0], double(t.nsecsElapsed()));
        t.restart();
        raw();
        best[1] = std::min(best[1], double(t.nsecsElapsed()));
    }
    bench::Metas metas;
    std::printf("GenerarMiniaturas %.1f ms, raw Qt %.1f ms, ratio %.2f %s\n", best[0] / 1e6, best[1] / 1e6,
                best[0] / best[1], metas.hasta(best[0] / best[1], 1.5).c_str());
    return metas.fin();
}
