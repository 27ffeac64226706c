/*
 * Paints a percentage bar into a new image and sets it as the label's pixmap. The background and
 * centred caption go first; the bar then goes over them with a not-xor raster operation. The label
 * is repainted at once so the bar shows while the caller's work goes on.
 */
#include "DibujarPorcentaje.h"
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace ModGlobal {

void DibujarPorcentaje(QLabel& caja, const Variant& porcentaje, qint32& color, QString& texto)
{
    const QSize tamano = caja.size().expandedTo(QSize(1, 1));
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(caja.palette().color(QPalette::Window));
    const double valor = porcentaje.toDouble();
    // The caption rounds the value and drops a zero: 0.4 gives the text followed by " %", and 57.6
    // gives " 58%".
    const long redondeado = std::lround(valor);
    const QString leyenda = texto + QLatin1Char(' ') + (redondeado == 0 ? QString() : QString::number(redondeado))
                          + QLatin1Char('%');
    QPainter p(&imagen);
    p.setFont(caja.font());
    p.setPen(caja.palette().color(QPalette::WindowText));
    p.drawText(imagen.rect(), Qt::AlignCenter, leyenda);
    // Not-xor pen: where the bar covers the caption, the caption shows inverted.
    const QColor relleno(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // The value is clamped to 0..100 before scaling: 37.5 on a 200-pixel label gives 75 pixels,
    // and -5 gives 0, so nothing is filled.
    const int ancho = int(std::lround(std::clamp(valor, 0.0, 100.0) * tamano.width() / 100.0));
    if (ancho > 0)
        p.fillRect(QRect(0, 0, ancho, tamano.height()), relleno);
    p.end();
    caja.setPixmap(QPixmap::fromImage(imagen));
    caja.repaint();
}

} // namespace ModGlobal
