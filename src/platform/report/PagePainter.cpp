#include "PagePainter.h"
#include <QFont>
#include <QPainter>
#include <QPen>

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

void paintText(QPainter& p, const PageItem& item, double k)
{
    p.setFont(fontFor(item.style, k));
    // Wrapped text starts at the top of its box; a single line is centred in it.
    const int flags = item.style.align | (item.style.wrap ? int(Qt::TextWordWrap | Qt::AlignTop) : int(Qt::AlignVCenter));
    p.drawText(toDevice(item.rect, k), flags, item.text);
}

void paintBarcode(QPainter& p, const PageItem& item, double k)
{
    const QRectF area = toDevice(item.rect, k);
    double barsHeight = area.height();
    if (item.humanReadable) {
        TextStyle style = item.style;
        barsHeight = area.height() * 0.78;
        p.setFont(fontFor(style, k));
        p.drawText(QRectF(area.left(), area.top() + barsHeight, area.width(), area.height() - barsHeight),
                   Qt::AlignHCenter | Qt::AlignVCenter, item.text);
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

namespace report {

QImage pageImage(const LaidOutReport& report, std::size_t page, double dotsPerMm)
{
    QImage image(std::max(1, qRound(report.pageSize.width() * dotsPerMm)),
                 std::max(1, qRound(report.pageSize.height() * dotsPerMm)), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    if (page < report.pages.size()) {
        QPainter painter(&image);
        paintPage(painter, report.pages[page], dotsPerMm);
    }
    return image;
}

} // namespace report
