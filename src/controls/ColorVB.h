#pragma once
// Colours as the plant's settings and the screens' code give them: 0x00BBGGRR, or
// a system colour (high bit set, the low byte its index; 15 is the button face).
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// System colours come from the application's palette, as they are system-wide.
inline QColor colorVB(quint32 color)
{
    const QPalette paleta = QGuiApplication::palette();
    if (color & 0x80000000u) {
        switch (color & 0xFFu) {
        case 5: return paleta.color(QPalette::Base);          // window background
        case 8: return paleta.color(QPalette::Text);          // window text
        case 13: return paleta.color(QPalette::Highlight);
        default: return paleta.color(QPalette::Button);       // 15: button face
        }
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline constexpr quint32 kCaraBoton = 0x8000000Fu;
inline constexpr quint32 kBlanco = 0xFFFFFFu;
inline constexpr quint32 kNegro = 0x000000u;
inline constexpr quint32 kRojo = 0x0000FFu;
inline constexpr quint32 kVerde = 0x00FF00u;
inline constexpr quint32 kAmarillo = 0x00FFFFu;
