// The article picture painted fitted and centred into its box, and the file a
// pasted or downloaded picture waits in until the article is saved.
#include "FrmArtAlta.h"
#include "articles/web/Rt_ImgThumbs.h"
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QUuid>

QString FrmArtAlta::ArchivoImagenTemporal(const QString& carpeta)
{
    // A new article has no code yet: a token of this screen keeps the pictures of
    // two screens (two stations on one picture folder) apart.
    if (m_tokenImagen.isEmpty())
        m_tokenImagen = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString codigo = Campo(QStringLiteral("IdArticulo"))->text().trimmed();
    return QDir(carpeta).filePath(QStringLiteral("TMP_")
                                  + (codigo.isEmpty() ? m_tokenImagen : Rt_ImgThumbs::NormalizarNombreImagen(codigo))
                                  + QStringLiteral(".jpg"));
}

void FrmArtAlta::Escalar_Imagen(const QImage& Img1, QLabel* Destino)
{
    if (Img1.isNull() || !Destino)
        return;
    Destino->clear();
    const QSizeF caja = Destino->size();
    float ancho = 0, alto = 0;
    Rt_ImgThumbs::AjustarProporcion(float(Img1.width()), float(Img1.height()), float(caja.width()),
                                    float(caja.height()), ancho, alto);
    QPixmap lienzo(Destino->size());
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF((caja.width() - ancho) / 2, (caja.height() - alto) / 2, ancho, alto), Img1);
    p.end();
    Destino->setPixmap(lienzo);
}
