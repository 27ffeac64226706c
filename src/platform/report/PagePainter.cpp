#include "PagePainter.h"
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace report {

namespace {

QRectF toDevice(const QRectF& mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

// Point sizes become pixel sizes of the device, so the text keeps its size on
// devices whose logical resolution differs from their real one.
QFont fontFor(const TextStyle& style, double k)
{
    QFont font(style.family);
    font.setPixelSize(std::max(1, qRound(style.size * 25.4 / 72.0 * k)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

// The text's font, made smaller until the text fits `area` on this device: a
// line no wider or taller than its box, wrapped lines no taller than it. A text
// that fits keeps its size; none is cut at the box or the label's edge.
QFont fittedFont(QPainter& p, const TextStyle& style, double k, const QRectF& area, int flags, const QString& text)
{
    QFont font = fontFor(style, k);
    if (text.isEmpty())
        return font;
    const bool wrapped = flags & Qt::TextWordWrap;
    for (int pixels = font.pixelSize(); pixels > 1;) {
        const QSizeF needed = QFontMetricsF(font, p.device()).boundingRect(area, flags, text).size();
        if (needed.width() <= area.width() + 0.5 && needed.height() <= area.height() + 0.5)
            break;
        // A line shrinks with the size; wrapped lines also get fewer, so their
        // height falls about with the square of it. At least one pixel a step.
        const double byWidth = area.width() / needed.width();
        const double byHeight = area.height() / needed.height();
        const double ratio = std::min(byWidth, wrapped ? std::sqrt(byHeight) : byHeight);
        pixels = std::max(1, std::min(pixels - 1, int(pixels * ratio)));
        font.setPixelSize(pixels);
    }
    return font;
}

void paintText(QPainter& p, const PageItem& item, double k)
{
    // Wrapped text starts at the top of its box; a single line is centred in it.
    const QRectF area = toDevice(item.rect, k);
    const int flags = item.style.align | (item.style.wrap ? int(Qt::TextWordWrap | Qt::AlignTop) : int(Qt::AlignVCenter));
    p.setFont(fittedFont(p, item.style, k, area, flags, item.text));
    p.drawText(area, flags, item.text);
}

void paintBarcode(QPainter& p, const PageItem& item, double k)
{
    const QRectF area = toDevice(item.rect, k);
    double barsHeight = area.height();
    if (item.humanReadable) {
        barsHeight = area.height() * 0.78;
        const QRectF line(area.left(), area.top() + barsHeight, area.width(), area.height() - barsHeight);
        const int flags = Qt::AlignHCenter | Qt::AlignVCenter;
        p.setFont(fittedFont(p, item.style, k, line, flags, item.text));
        p.drawText(line, flags, item.text);
    }
    if (item.bars.totalWidth <= 0)
        return;
    const double scale = area.width() / item.bars.totalWidth;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const auto& bar : item.bars.bars)
        p.drawRect(QRectF(area.left() + bar.x * scale, area.top(), bar.width * scale, barsHeight));
}

} // namespace

void paintPage(QPainter& p, const LaidOutPage& page, double k)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false); // bars and rules stay sharp
    for (const auto& item : page.items) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, std::max(1.0, item.lineWidth * k), Qt::SolidLine, Qt::SquareCap));
        switch (item.kind) {
        case LayoutItem::Kind::Text:
            paintText(p, item, k);
            break;
        case LayoutItem::Kind::Line:
            p.drawLine(QPointF(item.rect.left() * k, item.rect.top() * k),
                       QPointF(item.rect.right() * k, item.rect.bottom() * k));
            break;
        case LayoutItem::Kind::Box:
            p.drawRect(toDevice(item.rect, k));
            break;
        case LayoutItem::Kind::Barcode:
            paintBarcode(p, item, k);
            break;
        }
    }
    p.restore();
}

} // namespace report
