// A kept window place opened on the screen the window finds now.
#include "startup/LugarEnPantalla.h"
#include <gtest/gtest.h>

namespace {

// Each case gives a kept place, the screen's available area and whether the window may be resized,
// followed by the rectangle expected back.
TEST(LugarEnPantalla, LaVentanaQuedaEnteraEnLaPantalla)
{
    // In this 1024x768 area at the origin, a 900x600 window at (300,400) overhangs the right and
    // bottom edges, so it moves to x=1024-900=124 and y=768-600=168.
    const QRect chica(0, 0, 1024, 768);
    const QRect segunda(1280, 0, 1024, 768); // a second screen right of a 1280-wide one
    const struct {
        const char* caso;
        QRect lugar;
        QRect area;
        bool ajustable;
        QRect esperado;
    } casos[] = {
        {"inside: as it was", {100, 50, 800, 600}, chica, true, {100, 50, 800, 600}},
        {"left on a 1280x1024 screen: moved in, not shrunk", {126, 178, 1024, 680}, chica, true, {0, 88, 1024, 680}},
        {"off the right and bottom edges", {300, 400, 900, 600}, chica, true, {124, 168, 900, 600}},
        {"off the left and top edges", {-50, -20, 400, 300}, chica, true, {0, 0, 400, 300}},
        {"larger than the screen: shrunk to it", {126, 178, 1150, 840}, chica, true, {0, 0, 1024, 768}},
        {"wider only: narrowed, its height kept", {200, 100, 1200, 500}, chica, true, {0, 100, 1024, 500}},
        {"a fixed size larger than the screen: at its left and top", {126, 178, 1150, 840}, chica, false,
         {0, 0, 1150, 840}},
        {"on a second screen", {2000, 300, 600, 600}, segunda, true, {1704, 168, 600, 600}},
        {"no screen: as it was", {126, 178, 1150, 840}, QRect(), true, {126, 178, 1150, 840}},
    };
    // On the second screen the right bound is 1280+1024=2304, so x becomes 2304-600=1704, while an
    // empty area leaves the place unchanged.
    for (const auto& c : casos)
        EXPECT_EQ(ModGlobal::LugarEnPantalla(c.lugar, c.area, c.ajustable), c.esperado) << c.caso;
}

} // namespace
