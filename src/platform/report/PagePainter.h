#pragma once
// Paints one laid-out page on any paint device: PDF writer, printer or the
// preview window's page. Coordinates are millimetres scaled by the device's dots per
// millimetre, so every device gets the same page.
#include "ReportLayout.h"

class QPainter;

namespace report {

void paintPage(QPainter& painter, const LaidOutPage& page, double dotsPerMm);

} // namespace report
