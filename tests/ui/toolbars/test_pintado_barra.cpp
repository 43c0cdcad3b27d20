// What the standard toolbar paints: a grab of a side bar compared by size and
// by a few pixels (backgrounds, the fill beyond the strip, a disabled box, a
// badge, an attention dot, a base icon and an icon file).

#include "apoyo_barra.h"

#include "ui/toolbars/twips.h"
#include "ui/toolbars/utilnet.h"

#include <QDir>
#include <QImage>

namespace {

QColor Pixel(const QImage &img, QPoint p) { return img.pixelColor(p); }

int Claros(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y).lightness() > 200) ++n;
    return n;
}

} // namespace

class PintadoBarra : public PruebaBarra {};

TEST_F(PintadoBarra, BarraLateralPintada)
{
    const QString img = Carpeta(QStringLiteral("img"));
    QDir().mkpath(img);
    QImage rojo(64, 64, QImage::Format_ARGB32);
    rojo.fill(QColor(255, 0, 0));
    ASSERT_TRUE(rojo.save(img + QStringLiteral("/CERRAR.png")));

    UtilNet b;
    b.resize(120, 600);   // wider than the 1020-twip strip: the rest is filled
    b.show();
    b.ApplyColorStyle(2);
    b.LoadIconsFromFolder(img);
    b.SetItemEnabled(QStringLiteral("BORRAR"), false);
    b.SetItemBadge(QStringLiteral("REPORTE"), 7);
    b.SetItemAttention(QStringLiteral("GRABAR"), true);

    const QImage foto = b.grab().toImage();
    ASSERT_EQ(foto.size(), QSize(120, 600));

    EXPECT_EQ(Pixel(foto, {2, 2}), QColor(42, 42, 42));         // the bar's own background
    EXPECT_EQ(Pixel(foto, {100, 300}), QColor(70, 70, 70));     // beyond 1020 twips: lightened by 28

    const QRect borrar = b.RectanguloItem(1);
    EXPECT_EQ(borrar.topLeft(), QPoint(8, Twips::TwipsAPixeles(90 + 520 + 420)));
    EXPECT_EQ(Pixel(foto, borrar.topLeft() + QPoint(1, 1)), QColor(36, 36, 36));   // disabled: darkened by 6

    const QRect badge = Twips::APixeles(b.Vista(2).badge);
    EXPECT_EQ(badge.size(), QSize(16, 15));
    EXPECT_EQ(Pixel(foto, badge.topLeft() + QPoint(1, 1)), QColor(0, 120, 215));

    const QRect grabar = b.RectanguloItem(6);
    EXPECT_EQ(Pixel(foto, grabar.topLeft() + QPoint(49, 6)), QColor(220, 64, 64));   // the attention dot

    // NUEVO shows its base icon: light strokes inside the box; its caption below.
    const QRect nuevo = b.RectanguloItem(0);
    EXPECT_GT(Claros(foto, nuevo), 40);
    EXPECT_GT(Claros(foto, Twips::APixeles(b.Vista(0).caption)), 5);

    // CERRAR draws its file.
    const QRect cerrar = b.RectanguloItem(7);
    EXPECT_EQ(Pixel(foto, cerrar.center()), QColor(255, 0, 0));
}
