// The article picture painted fitted and centred into its box.
#include "FrmArtAlta.h"
#include "articles/web/Rt_ImgThumbs.h"
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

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
