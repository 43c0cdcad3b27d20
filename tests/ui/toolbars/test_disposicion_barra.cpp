// The toolbar rules that need no window: shortcut keys, store growth, badges,
// caption fitting, icon fitting, colours and the placement of items.

#include "ui/toolbars/disposicion_barra.h"
#include "ui/toolbars/iconos_menu.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Barra;

namespace {

std::string SDisposicionBarra(const QString &t) { return t.toStdString(); }

} // namespace

TEST(ReglasBarra, TeclasConSusAlternativas)
{
    // The tags in usables are the ones the bar would accept at that moment; tag is the item the
    // key must trigger, empty for none.
    struct Caso {
        int codigo;
        QStringList usables;
        const char *tag;
    };
    const QStringList todos = {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "PLANILLA", "CANCELAR", "GRABAR", "CERRAR"};
    // Function keys are numbered from F1 = 112, so F5 is 116 and F10 is 121. Esc alone has a
    // second choice, and it is tried just when CANCELAR is not usable.
    const Caso casos[] = {
        {27, todos, "CANCELAR"},
        {27, {"CERRAR"}, "CERRAR"},                 // CANCELAR not usable: CERRAR
        {27, {}, ""},                               // neither
        {113, todos, "GRABAR"},
        {114, todos, "NUEVO"},
        {115, todos, "REPORTE"},
        {116, todos, "CONSULTAR"},
        {116, {"CANCELAR", "CERRAR"}, ""},          // CONSULTAR disabled: nothing
        {117, todos, "PLANILLA"},
        {121, todos, "BORRAR"},
        {121, {"CERRAR"}, ""},                      // only Esc falls back
        {13, todos, ""},                            // Enter
        {112, todos, ""},                           // F1
    };
    for (const Caso &c : casos) {
        const QSet<QString> usables(c.usables.begin(), c.usables.end());
        // The rule knows nothing of the bar itself: it asks through the callback whether a tag is
        // usable and returns the tag to trigger.
        EXPECT_EQ(SDisposicionBarra(ResuelveTecla(c.codigo, [&](const QString &t) { return usables.contains(t); })), c.tag)
            << "key " << c.codigo;
    }
    // Qt numbers its keys differently, so a key event has to be converted to these codes before
    // the table above applies.
    EXPECT_EQ(CodigoTecla(Qt::Key_Escape), 27);
    EXPECT_EQ(CodigoTecla(Qt::Key_F2), 113);
    EXPECT_EQ(CodigoTecla(Qt::Key_F10), 121);
    EXPECT_EQ(CodigoTecla(Qt::Key_Return), 13);
}

TEST(ReglasBarra, CrecimientoDelAlmacen)
{
    struct Caso {
        int cota, pedido;
        std::optional<int> nueva;
    };
    // The bound is the highest index, so a bound of 18 means 19 slots. Growth is repeated doubling
    // plus one: a request for 200 goes 18, 37, 75, 151, 303. A first sizing takes the request
    // itself, but at least 18. After 19455 the next step would be 38911, above the 16-bit limit of
    // 32767, so there is no result. A negative request changes nothing.
    const Caso casos[] = {
        {0, 0, 18},        {0, 18, 18},      {0, 25, 25},      // first sizing
        {18, 18, 18},      {18, 19, 37},     {37, 38, 75},     // the twentieth item: 38 slots
        {18, 200, 303},    {9727, 9728, 19455},
        {19455, 19455, 19455},
        {19455, 19456, std::nullopt},                          // past 16 bits: 19,456 items at most
        {18, -1, 18},
    };
    for (const Caso &c : casos) EXPECT_EQ(SiguienteCota(c.cota, c.pedido), c.nueva) << c.cota << " " << c.pedido;
}

TEST(ReglasBarra, TextoDelBadge)
{
    // Zero and negative counts give no text. 99 is the last count written out, which keeps the
    // text to three characters.
    const std::pair<int, const char *> casos[] = {{0, ""}, {-3, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {5000, "99+"}};
    for (const auto &[n, t] : casos) EXPECT_EQ(SDisposicionBarra(TextoBadge(n)), t) << n;
}

TEST(ReglasBarra, AjusteDelCaption)
{
    // 100 twips per character.
    const auto medir = [](const QString &t) { return 100.0 * t.size(); };
    struct Caso {
        const char *texto;
        double ancho;
        const char *resultado;
    };
    // The three dots are measured too: at width 800 they take 300 and leave room for five
    // characters, hence "Consu...". A text that fits exactly, 900 in 900, is not cut. At 200 the
    // dots are returned although they measure 300, so the result can be wider than the space
    // given.
    const Caso casos[] = {
        {" Hola\r\nmundo", 2000, "Hola  mundo"},   // leading blank gone, line break as blanks
        {"Consultar", 900, "Consultar"},
        {"Consultar", 800, "Consu..."},
        {"Consultar", 400, "C..."},
        {"Consultar", 200, "..."},                // not even one character fits
        {"   ", 500, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SDisposicionBarra(AjustarTituloAncho(QString::fromUtf8(c.texto), c.ancho, medir)), c.resultado) << c.texto;
    // The blanks become no-break spaces, so a line wrap cannot split the caption between its
    // words.
    EXPECT_EQ(ConEspaciosFijos(QStringLiteral("Unidad de Negocio")), QStringLiteral("Unidad\u00a0de\u00a0Negocio"));
}

TEST(ReglasBarra, AjusteDelIcono)
{
    struct Caso {
        QSize imagen, destino, superficie;
        QRect esperado;
    };
    // Each result is the fitted size centred on the surface. For the first case 128 x 64 shrinks
    // by 42/128 to 42 x 21, then x = (56 - 42) / 2 = 7 and y = (56 - 21) / 2 = 17.5, cut to 17.
    // For the icon taller than its surface the centred y would be negative, and it is held at 0.
    const Caso casos[] = {
        {{128, 64}, {42, 42}, {56, 56}, {7, 17, 42, 21}},   // scaled down keeping its shape
        {{16, 16}, {42, 42}, {56, 40}, {20, 12, 16, 16}},   // never enlarged
        {{41, 41}, {42, 42}, {56, 56}, {7, 7, 41, 41}},     // the half pixel dropped
        {{64, 64}, {42, 42}, {56, 35}, {7, 0, 42, 42}},     // taller than the surface: from the top
        {{64, 32}, {0, 0}, {20, 20}, {0, 5, 20, 10}},       // no target: the surface
    };
    for (const Caso &c : casos) EXPECT_EQ(AjustaIcono(c.imagen, c.destino, c.superficie), c.esperado);
}

TEST(ReglasBarra, PaletasYColores)
{
    struct Caso {
        int estilo;
        ColorVB normal, activo, barra;
    };
    // Styles outside 1 to 5 take the colours of style 2, so a bad style number still gives a
    // complete palette.
    const Caso casos[] = {
        {1, RGB(96, 138, 204), RGB(20, 78, 170), RGB(170, 205, 245)},
        {2, RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)},
        {3, RGB(160, 155, 135), RGB(130, 125, 105), RGB(70, 70, 70)},
        {4, RGB(135, 133, 150), RGB(105, 103, 125), RGB(35, 75, 150)},
        {5, RGB(122, 122, 122), RGB(88, 88, 88), RGB(212, 212, 212)},
        {0, RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)},
        {6, RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)},
        {-1, RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)},
    };
    for (const Caso &c : casos) {
        const ColoresBarra::Paleta p = ColoresBarra::PaletaEstilo(c.estilo);
        EXPECT_EQ(p.normal, c.normal) << c.estilo;
        EXPECT_EQ(p.activo, c.activo) << c.estilo;
        EXPECT_EQ(p.barra, c.barra) << c.estilo;
    }
    // The amount is added to each channel separately and the sum is held within 0 to 255: 250 + 28
    // stops at 255 while 10 + 28 gives 38. Without the limit a channel would spill into its
    // neighbour in the packed colour.
    EXPECT_EQ(ColoresBarra::AjustarColor(RGB(250, 10, 100), 28), RGB(255, 38, 128));
    EXPECT_EQ(ColoresBarra::AjustarColor(RGB(5, 10, 100), -20), RGB(0, 0, 80));
    EXPECT_TRUE(ColoresBarra::EsColorClaro(RGB(255, 255, 255)));
    // For greys the line between light and not light runs between 204 and 205, so the bar grey of
    // style 2 does not count as light.
    EXPECT_TRUE(ColoresBarra::EsColorClaro(RGB(205, 205, 205)));
    EXPECT_FALSE(ColoresBarra::EsColorClaro(RGB(204, 204, 204)));
}

TEST(ReglasBarra, AspectoPorEstado)
{
    using ColoresBarra::AjustarColor;
    // The pair fondo and texto is what must come out for the colours in c and the state in e.
    struct Caso {
        const char *nombre;
        EntradaColores c;
        EstadoItem e;
        ColorVB fondo, texto;
    };
    const EntradaColores e2{Perfil::Estandar, 2, false, RGB(42, 42, 42), RGB(59, 59, 59)};
    const EntradaColores e5{Perfil::Estandar, 5, false, RGB(122, 122, 122), RGB(88, 88, 88)};
    // The two title-only inputs are mirror images: this one has a light normal colour and a dark
    // active one, the next a dark normal and a light active one. That shows each colour is checked
    // for lightness separately.
    const EntradaColores titulo{Perfil::Estandar, 1, true, RGB(255, 255, 255), RGB(20, 78, 170)};
    const EntradaColores tituloClaro{Perfil::Estandar, 1, true, RGB(10, 10, 10), RGB(255, 255, 255)};
    const EntradaColores rep5{Perfil::Reporte, 5, false, RGB(122, 122, 122), RGB(88, 88, 88)};
    // Items made here have an icon; the cases without one clear usaIcono afterwards.
    auto est = [](bool activo, bool hover, bool usable, bool checkable = false) {
        EstadoItem e;
        e.activo = activo;
        e.hover = hover;
        e.usable = usable;
        e.checkable = checkable;
        e.usaIcono = true;
        return e;
    };
    // Being disabled outranks active and hover: the fourth case sets both and still gets the
    // normal colour less 6. In title-only mode a light background is replaced by the matching
    // colour of the style's palette, here style 1, because the white caption would vanish on it.
    // Style 5 marks the active item by darkening it by 20, from 122 to 102, unless the item is
    // checkable.
    const Caso casos[] = {
        {"normal", e2, est(false, false, true), RGB(42, 42, 42), RGB(255, 255, 255)},
        {"hover: no visible change outside title-only", e2, est(false, true, true), RGB(42, 42, 42), RGB(255, 255, 255)},
        {"active: caption only", e2, est(true, false, true), RGB(42, 42, 42), RGB(250, 250, 250)},
        {"disabled", e2, est(true, true, false), AjustarColor(RGB(42, 42, 42), -6), RGB(138, 138, 138)},
        {"style 5 active", e5, est(true, false, true), AjustarColor(RGB(122, 122, 122), -20), RGB(250, 250, 250)},
        {"style 5 hover", e5, est(false, true, true), RGB(122, 122, 122), RGB(255, 255, 255)},
        {"checkable never active", e5, est(true, true, true, true), RGB(122, 122, 122), RGB(255, 255, 255)},
        {"title-only, light normal colour", titulo, est(false, false, true), RGB(96, 138, 204), RGB(255, 255, 255)},
        {"title-only, light active colour", tituloClaro, est(true, false, true), RGB(20, 78, 170), RGB(250, 250, 250)},
        {"title-only disabled", tituloClaro, est(false, false, false), RGB(4, 4, 4), RGB(155, 155, 155)},
        {"report style 5 active", rep5, est(true, false, true), AjustarColor(RGB(122, 122, 122), -20), RGB(250, 250, 250)},
    };
    for (const Caso &c : casos) {
        const AspectoItem a = CalculaAspecto(c.c, c.e, 8, true);
        EXPECT_EQ(a.fondo, c.fondo) << c.nombre;
        EXPECT_EQ(a.colorTexto, c.texto) << c.nombre;
    }
    // Badges: the attention colour, else blue; greyed text when disabled.
    EstadoItem e = est(false, false, true);
    // The same state object is changed step by step from here on, so each check below also carries
    // the badge and attention set here.
    e.badge = 3;
    e.atencion = true;
    e.colorAtencion = RGB(1, 2, 3);
    EXPECT_EQ(CalculaAspecto(e2, e, 8, true).fondoBadge, RGB(1, 2, 3));
    // The attention colour is still set in the state, yet the report profile keeps the blue badge.
    EXPECT_EQ(CalculaAspecto(rep5, e, 8, true).fondoBadge, RGB(0, 120, 215));
    e.usable = false;
    EXPECT_EQ(CalculaAspecto(e2, e, 8, true).colorBadge, RGB(120, 120, 120));
    // An item without an icon: larger, centred caption with a border.
    e.usaIcono = false;
    const AspectoItem sinIcono = CalculaAspecto(e2, e, 8, false);
    // From the same starting size of 8, an item without an icon gets 10 in the standard profile
    // and 9 in the report profile.
    EXPECT_EQ(sinIcono.tamFuente, 10);
    EXPECT_TRUE(sinIcono.centrado);
    EXPECT_TRUE(sinIcono.borde);
    EXPECT_EQ(CalculaAspecto(rep5, e, 8, false).tamFuente, 9);
}

TEST(ReglasBarra, DisposicionPorTamano)
{
    // Measures are in twips. An empty box stands for an item that takes no place, and an empty
    // relleno means the strip covers the whole interior.
    struct Caso {
        const char *nombre;
        Perfil perfil;
        QSizeF interior;
        bool autoOrientacion, horizontal, captions;
        double itemHeight, itemGap, groupGap;
        const char *corte;
        std::vector<EntradaItem> items;
        std::vector<std::optional<QRectF>> cajas;   // first positions
        std::optional<QRectF> relleno;
    };
    const std::vector<EntradaItem> tres = {{true, "NUEVO"}, {true, "CERRAR"}, {true, "AJUSTES"}};
    // Along a horizontal strip the step is 840 for the box plus 120 plus itemGap: 120, 1080, 2040,
    // or 1110 for the second box with a gap of 30. Down a vertical strip with captions the step is
    // the box height plus 400 and an extra of up to 20 when there is room: 90 + 520 + 420 = 1030.
    // The fill starts where the strip ends, at 975 in height or 1020 in width. The group tag is
    // matched without regard to case or outer blanks.
    const Caso casos[] = {
        {"horizontal strip", Perfil::Estandar, {6000, 975}, true, false, true, 520, 0, 0, "", tres,
         {QRectF(120, -50, 840, 520), QRectF(1080, -50, 840, 520), QRectF(2040, -50, 840, 520)}, std::nullopt},
        {"square is horizontal, fill below the strip", Perfil::Estandar, {1500, 1500}, true, false, true, 520, 30, 0, "",
         tres, {QRectF(120, -50, 840, 520), QRectF(1110, -50, 840, 520)}, QRectF(0, 975, 1500, 525)},
        {"vertical, room to spare: step 420", Perfil::Estandar, {1020, 3000}, true, false, true, 520, 0, 0, "", tres,
         {QRectF(120, 90, 840, 520), QRectF(120, 1030, 840, 520), QRectF(120, 1970, 840, 520)}, std::nullopt},
        {"vertical, short: extra 0", Perfil::Estandar, {1020, 1500}, true, false, true, 520, 0, 0, "", tres,
         {QRectF(120, 90, 840, 520), QRectF(120, 1010, 840, 520)}, std::nullopt},
        {"vertical without captions: the gap alone", Perfil::Estandar, {3000, 1200}, false, false, false, 520, 30, 0, "",
         tres, {QRectF(120, 90, 840, 520), QRectF(120, 640, 840, 520)}, QRectF(1020, 0, 1980, 1200)},
        {"group gap after the closing item", Perfil::Estandar, {6000, 975}, true, false, true, 520, 0, 300, " cerrar ",
         tres, {QRectF(120, -50, 840, 520), QRectF(1080, -50, 840, 520), QRectF(2340, -50, 840, 520)}, std::nullopt},
        {"hidden items take no room", Perfil::Estandar, {6000, 975}, true, false, true, 600, 0, 0, "",
         {{true, "A"}, {false, "B"}, {true, "C"}}, {QRectF(120, -50, 840, 600), std::nullopt, QRectF(1080, -50, 840, 600)},
         std::nullopt},
        {"report strip: box height and gap fixed", Perfil::Reporte, {6000, 975}, true, false, true, 2000, 300, 0, "", tres,
         {QRectF(120, -50, 840, 720), QRectF(1080, -50, 840, 720)}, std::nullopt},
        {"report, vertical without captions: still 400 + extra", Perfil::Reporte, {1020, 9000}, false, false, false, 840,
         0, 0, "", tres, {QRectF(120, 90, 840, 720), QRectF(120, 1230, 840, 720)}, std::nullopt},
    };
    for (const Caso &c : casos) {
        EntradaDisposicion e;
        e.perfil = c.perfil;
        e.interior = c.interior;
        // With automatic orientation the shape of the interior decides and the horizontal flag is
        // ignored. With it off the flag rules, which is why the 3000 x 1200 case is still laid out
        // vertically.
        e.autoOrientacion = c.autoOrientacion;
        e.horizontal = c.horizontal;
        e.showCaptions = c.captions;
        e.itemHeight = c.itemHeight;
        e.itemGap = c.itemGap;
        e.groupGap = c.groupGap;
        e.groupBreakAfterTag = QString::fromUtf8(c.corte);
        e.items = c.items;
        const Disposicion d = CalculaDisposicion(e);
        // The result has 19 places however few items go in. Code that reads a position must test
        // whether it holds a box, not the size of the list.
        ASSERT_EQ(d.cajas.size(), 19u) << c.nombre;
        // Some cases list fewer boxes than items, so positions past the listed ones but within the
        // items are not compared here.
        for (size_t i = 0; i < c.cajas.size(); ++i) EXPECT_EQ(d.cajas[i], c.cajas[i]) << c.nombre << " item " << i;
        for (size_t i = c.items.size(); i < d.cajas.size(); ++i) EXPECT_FALSE(d.cajas[i]) << c.nombre;
        EXPECT_EQ(d.relleno, c.relleno) << c.nombre;
    }
}

TEST(ReglasBarra, DisposicionSoloTitulo)
{
    EntradaDisposicion e;
    e.soloTitulo = true;
    e.interior = QSizeF(3000, 1000);   // usable width 2910
    e.itemHeight = 520;                // rows of 260
    e.items = {{true, "A"}, {true, "B"}, {false, "C"}, {true, "D"}, {true, "E"}};
    // Widths are looked up by item position, hidden ones included, so the entry for C must stay in
    // the list even though it is not used.
    const double anchos[] = {1200, 1200, 1200, 1200, 5000};
    e.anchoBotonTitulo = [&](int i) { return anchos[i]; };
    // Boxes are 90 apart and rows 30 apart. After B ends at 2580, D would start at 2670 and end at
    // 3870, beyond 2910, so it opens the row at 45 + 260 + 30 = 335. E is wider than a whole row:
    // it gets its own row and is cut to 2820.
    const Disposicion d = CalculaDisposicion(e);
    EXPECT_TRUE(d.soloTitulo);
    EXPECT_EQ(d.cajas[0], QRectF(90, 45, 1200, 260));
    EXPECT_EQ(d.cajas[1], QRectF(1380, 45, 1200, 260));
    EXPECT_FALSE(d.cajas[2]);
    EXPECT_EQ(d.cajas[3], QRectF(90, 335, 1200, 260));     // did not fit: a new row
    EXPECT_EQ(d.cajas[4], QRectF(90, 625, 2820, 260));     // cut to the usable width - 90
}

TEST(ReglasBarra, PartesDeUnItem)
{
    const QRectF caja(120, 90, 840, 520);
    // Without an image the caption fills the box, and it shows even though captions are switched
    // off: otherwise the item would be blank.
    const PartesItem sinImagen = UbicaPartes(Perfil::Estandar, caja, false, false, 200);
    EXPECT_EQ(sinImagen.caption, caja);
    EXPECT_TRUE(sinImagen.captionVisible);
    EXPECT_TRUE(sinImagen.ajusteLinea);
    const PartesItem conImagen = UbicaPartes(Perfil::Estandar, caja, true, true, 420);
    // With an image the caption moves below the box, 10 twips under its lower edge: 90 + 520 + 10
    // = 620.
    EXPECT_EQ(conImagen.caption, QRectF(120, 620, 840, 465));
    EXPECT_FALSE(conImagen.ajusteLinea);
    EXPECT_FALSE(UbicaPartes(Perfil::Estandar, caja, true, false, 200).captionVisible);
    const PartesItem reporte = UbicaPartes(Perfil::Reporte, QRectF(120, -50, 840, 720), false, true, 200);
    // In the report profile the caption starts 12 twips above the lower edge of the box (-50 + 720
    // - 12 = 658), and it stays below the box even without an image.
    EXPECT_EQ(reporte.caption, QRectF(120, 658, 840, 400));
    // The badge sits 75 twips in from the top right corner: its right edge is 645 + 240 = 885
    // against 960 for the box.
    EXPECT_EQ(reporte.badge, QRectF(645, 25, 240, 225));
    EXPECT_EQ(conImagen.anchoTexto, 820);
}

TEST(ReglasBarra, IconosBaseYAlias)
{
    // The whole tag has to match after trimming and ignoring case; CONSULTAR_50 gets no icon from
    // CONSULTAR. Several tags may share one icon, as the two with 12 do.
    const std::pair<const char *, int> casos[] = {
        {"nuevo", 0},      {" CAJA ", 11},        {"Unidad de Negocio", 12}, {"CHANGE", 12},
        {"Procesar con I.A.", 14}, {"AJUSTES", 18}, {"CONSULTA", -1},         {"CONSULTAR_50", -1},
    };
    for (const auto &[tag, k] : casos) EXPECT_EQ(IndiceIconoBase(QString::fromUtf8(tag)), k) << tag;
    // CONSULTA is an alias in the report profile and unknown in the standard one, so the profile
    // has to be passed along with the tag.
    EXPECT_EQ(IndiceIconoBase(QStringLiteral("consulta"), Perfil::Reporte), 3);
    EXPECT_TRUE(EsItemBasico(QStringLiteral(" cerrar")));
    EXPECT_FALSE(EsItemBasico(QStringLiteral("PLANILLA")));
}

TEST(ReglasBarra, ItemsCrecenConSuCaption)
{
    // Side by side, a long caption widens its own item only; a stacked
    // strip keeps one width.
    EntradaDisposicion e;
    e.interior = QSizeF(9000, 975);
    e.items = {{true, "A"}, {true, "B"}, {false, "C"}, {true, "D"}};
    // The hidden item has the longest caption, which shows that hidden captions widen nothing. 820
    // is the longest caption that a box of 840 holds.
    const double captions[] = {300, 1500, 4000, 820};
    e.anchoCaption = [&](int i) { return captions[i]; };
    // A box grows to its caption plus 20: 1500 gives 1520, and the next visible box moves to 1080
    // + 1520 + 120 = 2720. The base size in caja0 does not grow.
    const Disposicion d = CalculaDisposicion(e);
    EXPECT_EQ(d.cajas[0], QRectF(120, -50, 840, 520));
    EXPECT_EQ(d.cajas[1], QRectF(1080, -50, 1520, 520));
    EXPECT_FALSE(d.cajas[2]);
    EXPECT_EQ(d.cajas[3], QRectF(2720, -50, 840, 520));
    EXPECT_EQ(d.caja0, QSizeF(840, 520));
    // Ties two rules together: the text width UbicaPartes allows must cover the caption the box
    // was widened for. If the margin of 20 changed in one of them alone, captions would be cut.
    for (int i : {0, 1, 3}) EXPECT_GE(UbicaPartes(Perfil::Estandar, *d.cajas[i], true, true, 200).anchoTexto, captions[i]);
    e.interior = QSizeF(1020, 3000);
    EXPECT_EQ(CalculaDisposicion(e).cajas[1]->width(), 840);
}

TEST(IconosMenu, CadaItemDeLaBarraPrincipalTieneIcono)
{
    // The items of the main window's and the sending form's toolbars: a base
    // icon or one drawn here.
    for (const char *tag : {"EJECUTAR", "ATRAS", "ADELANTE", "EXCEL", "BUSCAR", "PANTALLA", "IMPRESORA",
                            "CONFIGURARIMPRESORA", "COMPARTIR", "CONSULTAR", "CERRAR", "ENVIAR", "CONSULTAR_50",
                            "SALIR_50", "EMAIL", "WHATSAPP"}) {
        const QString t = QString::fromLatin1(tag);
        // The tag is passed in lower case, so the drawn icons must be found whatever the case.
        const QImage icono = IconosMenu::Icono(t.toLower(), 42);
        EXPECT_TRUE(IndiceIconoBase(t) >= 0 || !icono.isNull()) << tag;
        // An item that relies on its base icon has no drawing to measure.
        if (icono.isNull()) continue;
        EXPECT_EQ(icono.size(), QSize(42, 42));
        // Counts pixels more than half opaque. The picture must have over 88 of them, a twentieth
        // of 42 x 42.
        int pintados = 0;
        for (int y = 0; y < 42; ++y)
            for (int x = 0; x < 42; ++x) pintados += qAlpha(icono.pixel(x, y)) > 128;
        EXPECT_GT(pintados, 42 * 42 / 20) << tag;   // a picture, not a blank
    }
    // NUEVO has a base icon, and no second one is drawn for it.
    EXPECT_TRUE(IconosMenu::Icono(QStringLiteral("NUEVO"), 42).isNull());
    // Back points left, forward right: the arrow's head weighs on its side.
    const auto pesoIzquierdo = [](const QString &tag) {
        const QImage img = IconosMenu::Icono(tag, 64);
        int izquierda = 0, derecha = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (qAlpha(img.pixel(x, y)) > 128) (x < 32 ? izquierda : derecha)++;
        return izquierda - derecha;
    };
    EXPECT_GT(pesoIzquierdo(QStringLiteral("ATRAS")), 0);
    EXPECT_LT(pesoIzquierdo(QStringLiteral("ADELANTE")), 0);
    QTemporaryDir dir;
    // The target folder does not exist yet, so the call has to create it as well as fill it.
    ASSERT_TRUE(IconosMenu::EscribeCarpeta(dir.filePath(QStringLiteral("img_menu")), 64));
    // A missing or unreadable file loads as a null image of size 0 x 0, so the size check also
    // proves that the file was written.
    for (const QString &tag : IconosMenu::Tags())
        EXPECT_EQ(QImage(dir.filePath(QStringLiteral("img_menu/") + tag + QStringLiteral(".png"))).size(), QSize(64, 64));
}
