// Windows larger than their screen take what the screen's free area leaves.

#include "ui/framework/ajuste_pantalla.h"

#include <gtest/gtest.h>

TEST(AjustePantalla, TamanoDentroDelAreaLibre)
{
    const QRect libre(0, 0, 1600, 1000);
    const QMargins marco(2, 30, 2, 2);
    const struct {
        QSize natural, esperado;
    } casos[] = {
        {{900, 1010}, {900, 968}},     // too tall: the height the frame leaves
        {{900, 600}, {900, 600}},      // fits: unchanged
        {{1700, 1200}, {1596, 968}},   // too wide and too tall
        {{1596, 968}, {1596, 968}},    // exactly the free area
    };
    for (const auto &c : casos)
        EXPECT_EQ(TamanoEnPantalla(c.natural, libre, marco), c.esperado) << c.natural.width() << "x" << c.natural.height();
}
