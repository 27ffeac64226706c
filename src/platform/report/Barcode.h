#pragma once
// Code 128 symbols for the labels, encoded by zint. The bars come back as
// positions along the symbol's width so the painter scales them to any device
// as sharp rectangles.
#include <QString>
#include <vector>

namespace report {

struct BarcodeBars {
    struct Bar {
        double x = 0;     // from the left edge, quiet zone included
        double width = 0;
    };
    double totalWidth = 0; // same units, with the quiet zones on both sides
    std::vector<Bar> bars;
};

// Throws OutputFailed when the text cannot be coded (empty, or characters Code 128 lacks).
BarcodeBars code128Bars(const QString& data);

} // namespace report
