#pragma once
// Paints one laid-out page on any paint device: PDF writer, printer or the
// preview's image. Coordinates are millimetres scaled by the device's dots per
// millimetre, so every device gets the same page.
#include "ReportLayout.h"

class QPainter;

namespace report {

void paintPage(QPainter& painter, const LaidOutPage& page, double dotsPerMm);

} // namespace report

#include <QImage>

namespace report {

// One page as an image on white, for the preview window.
QImage pageImage(const LaidOutReport& report, std::size_t page, double dotsPerMm);

} // namespace report
