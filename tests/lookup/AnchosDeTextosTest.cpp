// The widest text of each column reckoned from its letters: never narrower than
// a text laid out whole, kerned pairs, accented letters and letters beyond
// Latin-1 included, and wider than the widest only by what kerning takes back.
#include "lookup/AnchosDeTextos.h"
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(AnchosDeTextos, ElMasAnchoDeCadaColumnaSeVeEntero)
{
    QFont letra = QApplication::font();
    letra.setBold(true);
    letra.setPointSize(10);
    const QFontMetricsF medida(letra);
    const std::vector<std::vector<QString>> columnas = {
        {"iiiiiiiiiiii", "WWWWW", "MMM"},          // the longest is not the widest
        {"AVAVAVAV", "To To To", "LT'Y.", "ff fi fl"}, // kerned pairs and ligatures
        {"ÑANDÚ ÁREA", "año", "  0,50"},
        {"\u4e2d\u6587\u5b57\u4e2d\u6587", "abc"},  // beyond Latin-1: measured whole
        {},
    };
    AnchosDeTextos anchos(letra, int(columnas.size()));
    for (size_t c = 0; c < columnas.size(); ++c)
        for (const QString& t : columnas[c])
            anchos.considerar(int(c), t);
    for (size_t c = 0; c < columnas.size(); ++c) {
        qreal mayor = 0;
        for (const QString& t : columnas[c])
            mayor = std::max(mayor, medida.horizontalAdvance(t));
        EXPECT_GE(anchos.ancho(int(c)), std::ceil(mayor)) << c;
        EXPECT_LE(anchos.ancho(int(c)), mayor * 1.1 + 1) << c;
    }
    EXPECT_EQ(anchos.ancho(4), 0);
}

} // namespace
