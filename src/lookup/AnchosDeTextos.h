#pragma once
// The width of the widest text of each column in one font, without laying out
// every text (the font's metrics shape a text letter by letter, microseconds a
// text, and a lookup may hold 100,000 rows of several columns). A text is
// reckoned as the sum of its letters' advances, each letter measured once for all
// columns; the widest of a column by that reckoning is also measured whole, and
// its width is the larger of the two. Kerning and ligatures draw letters together
// (hardly ever apart), so no text considered is wider than the width given.
// Texts with letters beyond Latin-1 (rare in the plant's data) are measured whole.
#include <QFontMetricsF>
#include <QString>
#include <array>
#include <vector>

class AnchosDeTextos {
public:
    AnchosDeTextos(const QFont& letra, int columnas);

    void considerar(int columna, QStringView texto);
    // The width in whole pixels that shows every text considered in `columna`
    // (0 when none was).
    int ancho(int columna) const;

private:
    struct Columna {
        QString mayor;           // the widest by reckoning
        qreal estimado = 0;      // its reckoning
        qreal medidoFuera = 0;   // the widest of the texts measured whole
    };

    QFontMetricsF m_medida;
    std::array<qreal, 256> m_avances; // per Latin-1 letter; negative until measured
    std::vector<Columna> m_columnas;
};
