// The standard toolbar on a form: items and tags, shortcut keys, mouse
// clicks, marks, icons, properties, styles and the saved state.

#include "apoyo_barra.h"

#include "ui/toolbars/iconos_archivo.h"
#include "ui/toolbars/twips.h"
#include "ui/toolbars/utilnet.h"

#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>

#include <functional>

namespace {

// Turns a QString into a std::string, so that comparing it with a const char* compares the text
// and a failure prints readable characters.
std::string SUtilnet(const QString &t) { return t.toStdString(); }

// A side bar of the main window's shape: 68 by 800 pixels, vertical.
std::unique_ptr<UtilNet> NuevaBarraUtilnet(QSize tamano = QSize(68, 800))
{
    // The bar has no parent, so the unique_ptr is its only owner and a test may drop it at the end
    // of any scope.
    auto b = std::make_unique<UtilNet>();
    b->resize(tamano);
    b->show();
    return b;
}

// Walks the bar by position but asks for visibility by tag, so the result is in bar order and
// hidden items simply leave no gap in it.
QStringList TagsVisibles(const UtilNet &b)
{
    QStringList r;
    for (int i = 0; i < b.ItemCount(); ++i)
        if (b.ItemVisible(b.ItemTag(i))) r << b.ItemTag(i);
    return r;
}

// Returns void because ASSERT_TRUE needs it. A failed save marks the test as failed but leaves
// only this helper; the calling test goes on to its next line.
void GuardaPng(const QString &ruta, QColor color, QSize tamano = QSize(64, 64))
{
    QImage img(tamano, QImage::Format_ARGB32);
    img.fill(color);
    ASSERT_TRUE(img.save(ruta, "PNG"));
}

} // namespace

// Adds nothing to PruebaBarra; the subclass only gives these tests a suite name of their own.
class UtilNetPrueba : public PruebaBarra {};

TEST_F(UtilNetPrueba, ConjuntoEstandarYMuestras)
{
    auto b = NuevaBarraUtilnet();
    // A bar holds the standard set as soon as it is built. Positions count hidden items too:
    // PLANILLA sits hidden at 4, which puts CANCELAR at 5, GRABAR at 6 and CERRAR at 7. Later
    // tests rely on these numbers.
    ASSERT_EQ(b->ItemCount(), 19);
    EXPECT_EQ(TagsVisibles(*b), QStringList({"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"}));
    EXPECT_EQ(b->ItemTag(11), QStringLiteral("CAJERO"));
    EXPECT_EQ(b->ItemCaption(11), QStringLiteral("Caja"));
    EXPECT_EQ(b->ItemToolTip(14), QStringLiteral("Procesar con inteligencia artificial"));
    // AJUSTES is not among the visible tags above and is still enabled: the two states are kept
    // apart, and hiding an item does not disable it.
    EXPECT_TRUE(b->ItemEnabled(QStringLiteral("AJUSTES")));
    EXPECT_TRUE(b->ImpresoraCheckable());
    EXPECT_FALSE(b->CompartirCheckable());

    // The report set leaves its captions in the boxes 0 to 4; the next
    // standard load shows them, the one after that the standard ones again.
    b->LoadDefaultItemsReportes();
    EXPECT_EQ(b->ItemCount(), 5);
    b->LoadDefaultItems();
    QStringList captions;
    for (int i = 0; i < 5; ++i) captions << b->ItemCaption(i);
    EXPECT_EQ(captions, QStringList({"Pantalla", "Impresora", "Consultar", "Compartir", "Cerrar"}));
    b->LoadDefaultItems();
    captions.clear();
    for (int i = 0; i < 5; ++i) captions << b->ItemCaption(i);
    EXPECT_EQ(captions, QStringList({"Nuevo", "Borrar", "Reporte", "Consultar", "Planilla"}));

    // Loading the sample replaces the items that were there instead of adding to them, hence 6 and
    // not 25.
    b->LoadVSCodeSample();
    EXPECT_EQ(b->ItemCount(), 6);
    EXPECT_EQ(b->ItemCaption(b->IndiceItem(QStringLiteral("git"))), QStringLiteral("Source"));
}

TEST_F(UtilNetPrueba, AgregarYActualizarPorTag)
{
    auto b = NuevaBarraUtilnet();
    Registro r(*b);
    // A tag of blanks alone counts as no tag. AddItem refuses it whatever the caption is, and the
    // count stays at 19.
    EXPECT_FALSE(b->AddItem(QStringLiteral(" "), QStringLiteral("|"), QStringLiteral("|")));
    EXPECT_EQ(b->ItemCount(), 19);

    // An existing item is updated: tag as given, shown, enabled state kept.
    b->SetItemEnabled(QStringLiteral("CONSULTAR"), false);
    b->SetItemVisible(QStringLiteral("CONSULTAR"), false);
    EXPECT_TRUE(b->AddItem(QStringLiteral("consultar"), QStringLiteral("X")));
    EXPECT_EQ(b->ItemCount(), 19);
    EXPECT_EQ(b->ItemTag(3), QStringLiteral("consultar"));
    EXPECT_EQ(b->ItemCaption(3), QStringLiteral("X"));
    // No tool tip was passed, so the caption takes its place, also when the call updates an
    // existing item.
    EXPECT_EQ(b->ItemToolTip(3), QStringLiteral("X"));
    EXPECT_TRUE(b->ItemVisible(QStringLiteral("CONSULTAR")));
    EXPECT_FALSE(b->ItemEnabled(QStringLiteral("CONSULTAR")));
    EXPECT_FALSE(b->ItemCheckable(QStringLiteral("CONSULTAR")));
    // Tags are matched after trimming and without regard to case. The item is now stored as
    // "consultar", yet the click below is reported in capitals, so handlers can compare with one
    // fixed spelling.
    b->SetItemEnabled(QStringLiteral(" Consultar "), true);
    ClickItem(*b, QStringLiteral("CONSULTAR"));
    EXPECT_EQ(r.Toma(), QStringList({"click:CONSULTAR"}));

    // No normalisation beyond case and blanks.
    b->ClearItems();
    b->AddItem(QStringLiteral("CONSULTAR_50"), QStringLiteral("50"));
    // No item has this exact tag, so the call changes nothing; CONSULTAR_50 is not taken as a
    // match for its first part. Asking for the state of a tag that is not there gives false.
    b->SetItemEnabled(QStringLiteral("CONSULTAR"), false);
    EXPECT_TRUE(b->ItemEnabled(QStringLiteral("consultar_50")));
    EXPECT_FALSE(b->ItemEnabled(QStringLiteral("CONSULTAR")));

    // Adding IMPRESORA without the flag overwrites the bar's check properties.
    b->LoadDefaultItems();
    b->SetImpresoraChecked(true);
    b->AddItem(QStringLiteral("Impresora"), QStringLiteral("Impresora"));
    EXPECT_FALSE(b->ImpresoraCheckable());
    EXPECT_FALSE(b->ImpresoraChecked());

    // Badges never go negative; attention keeps its colour unless given one.
    b->SetItemBadge(QStringLiteral("NUEVO"), -5);
    EXPECT_EQ(b->ItemBadge(QStringLiteral("NUEVO")), 0);
    b->SetItemAttention(QStringLiteral("NUEVO"), true);
    EXPECT_EQ(b->Vista(0).colorPunto, RGB(220, 64, 64));
    // The tag is marked already, with the default colour. Giving a colour here replaces that
    // default for this item, and the dot is drawn with it.
    b->SetItemAviso(QStringLiteral("NUEVO"), true, RGB(1, 2, 3));
    EXPECT_TRUE(b->ItemAviso(QStringLiteral("nuevo")));
    EXPECT_EQ(b->Vista(0).colorPunto, RGB(1, 2, 3));
    EXPECT_FALSE(b->SetItemIcon(QStringLiteral("NUEVO"), QStringLiteral("/x.png")));

    // Check states only for checkable items; unchecking with the flag.
    b->SetItemChecked(QStringLiteral("NUEVO"), true);
    EXPECT_FALSE(b->ItemChecked(QStringLiteral("NUEVO")));
    b->SetItemCheckable(QStringLiteral("NUEVO"), true);
    b->SetItemChecked(QStringLiteral("NUEVO"), true);
    EXPECT_TRUE(b->ItemChecked(QStringLiteral("NUEVO")));
    b->SetItemCheckable(QStringLiteral("NUEVO"), false);
    EXPECT_FALSE(b->ItemChecked(QStringLiteral("NUEVO")));
    // The recorder was last emptied after the click on CONSULTAR. Nothing since then has raised an
    // event, so changing items, badges and check states from code does not look like a click to
    // the form.
    EXPECT_TRUE(r.Toma().isEmpty());
}

TEST_F(UtilNetPrueba, ElAlmacenCrece)
{
    auto b = NuevaBarraUtilnet();
    b->ClearItems();
    EXPECT_EQ(b->Capacidad(), 19);
    // Layout is held back while the items are added, so the boxes are placed once, on resuming,
    // and not after each of the twenty additions.
    b->SuspenderReubicacion();
    // T0 to T18 fill the 19 places exactly. Growth must wait for an item that does not fit, so the
    // capacity is still 19 after the loop.
    for (int k = 0; k < 19; ++k) b->AddItem(QStringLiteral("T%1").arg(k), QStringLiteral("t"));
    EXPECT_EQ(b->Capacidad(), 19);
    b->AddItem(QStringLiteral("T19"), QStringLiteral("t"));
    b->ReanudarReubicacion();
    EXPECT_EQ(b->ItemCount(), 20);
    EXPECT_EQ(b->Capacidad(), 38);
    // The parts follow the capacity, not the item count: 20 items, but parts for all 38 places.
    EXPECT_EQ(b->PartesCreadas(), 38);
    EXPECT_EQ(b->ItemTag(19), QStringLiteral("T19"));
    // ClearItems keeps what was grown.
    b->ClearItems();
    EXPECT_EQ(b->Capacidad(), 38);
}

TEST_F(UtilNetPrueba, TeclasDeAtajo)
{
    // One row of the key table. prepara changes a fresh bar before the recorder is attached, so
    // eventos lists only what the key itself raises; an empty list means that the key must do
    // nothing.
    struct Caso {
        const char *nombre;
        std::function<void(UtilNet &)> prepara;
        // A Windows virtual key code, not a Qt::Key value: 27 is Esc, 13 is Enter, and the
        // function keys start at 112, so F2 is 113 and F10 is 121.
        int tecla;
        QStringList eventos;
    };
    const Caso casos[] = {
        {"Esc: CANCELAR", [](UtilNet &) {}, 27, {"click:CANCELAR"}},
        {"Esc: CERRAR when CANCELAR is disabled",
         [](UtilNet &b) { b.SetItemEnabled(QStringLiteral("CANCELAR"), false); }, 27, {"click:CERRAR"}},
        {"Esc: CERRAR when CANCELAR is hidden",
         [](UtilNet &b) { b.SetItemVisible(QStringLiteral("CANCELAR"), false); }, 27, {"click:CERRAR"}},
        {"Esc: nothing when neither is usable",
         [](UtilNet &b) {
             b.SetItemVisible(QStringLiteral("CANCELAR"), false);
             b.SetItemEnabled(QStringLiteral("CERRAR"), false);
         },
         27, {}},
        {"Esc on the main window's items: CERRAR", [](UtilNet &b) {
             b.ClearItems();
             b.AddItem(QStringLiteral("CERRAR"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar formulario"));
         }, 27, {"click:CERRAR"}},
        {"F2", [](UtilNet &) {}, 113, {"click:GRABAR"}},
        {"F3", [](UtilNet &) {}, 114, {"click:NUEVO"}},
        {"F4", [](UtilNet &) {}, 115, {"click:REPORTE"}},
        {"F5", [](UtilNet &) {}, 116, {"click:CONSULTAR"}},
        {"F5 with CONSULTAR disabled", [](UtilNet &b) { b.SetItemEnabled(QStringLiteral("CONSULTAR"), false); }, 116, {}},
        {"F6 with PLANILLA hidden", [](UtilNet &) {}, 117, {}},
        {"F6 with PLANILLA shown", [](UtilNet &b) { b.SetItemVisible(QStringLiteral("PLANILLA"), true); }, 117,
         {"click:PLANILLA"}},
        {"F10", [](UtilNet &) {}, 121, {"click:BORRAR"}},
        {"Enter", [](UtilNet &) {}, 13, {}},
        {"the whole bar disabled: keys still work", [](UtilNet &b) { b.SetEnabled(false); }, 113, {"click:GRABAR"}},
        {"a tag added in small letters is raised in capitals", [](UtilNet &b) {
             b.ClearItems();
             b.AddItem(QStringLiteral("grabar"), QStringLiteral("Grabar"));
         }, 113, {"click:GRABAR"}},
    };
    for (const Caso &c : casos) {
        // Each case gets its own bar, since most of them hide, disable or replace items and the
        // next case expects the standard set.
        auto b = NuevaBarraUtilnet();
        c.prepara(*b);
        Registro r(*b);
        b->KeyAnalisis(c.tecla);
        EXPECT_EQ(r.Toma(), c.eventos) << c.nombre;
        // A key raises the same click as the mouse but leaves no item active, whereas a mouse
        // click makes its item the active one.
        EXPECT_EQ(b->ActiveIndex(), -1) << c.nombre;
    }
    // From a key event of the form.
    auto b = NuevaBarraUtilnet();
    Registro r(*b);
    // Qt::Key_F10 is a different number from the 121 used in the table, so this overload has to
    // translate the key before it reaches the same BORRAR click.
    const QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    b->KeyAnalisis(&f10);
    EXPECT_EQ(r.Toma(), QStringList({"click:BORRAR"}));
}

TEST_F(UtilNetPrueba, ClicsDelRaton)
{
    auto b = NuevaBarraUtilnet();
    Registro r(*b);
    ClickItem(*b, QStringLiteral("NUEVO"));
    EXPECT_EQ(r.Toma(), QStringList({"click:NUEVO"}));
    EXPECT_EQ(b->ActiveIndex(), 0);

    // A press on one item and a release on another is no click; the right
    // button is none either.
    Raton(*b, QEvent::MouseButtonPress, b->RectanguloItem(0).center());
    // The press was on item 0 and the release is on item 1. Both ends of a click must fall on the
    // same item, so neither of the two is raised.
    Raton(*b, QEvent::MouseButtonRelease, b->RectanguloItem(1).center());
    Raton(*b, QEvent::MouseButtonPress, b->RectanguloItem(1).center(), Qt::RightButton);
    Raton(*b, QEvent::MouseButtonRelease, b->RectanguloItem(1).center(), Qt::RightButton);
    EXPECT_TRUE(r.Toma().isEmpty());

    // Disabled items, and every item while the bar is disabled, raise nothing.
    b->SetItemEnabled(QStringLiteral("BORRAR"), false);
    ClickItem(*b, QStringLiteral("BORRAR"));
    b->SetEnabled(false);
    ClickItem(*b, QStringLiteral("GRABAR"));
    MueveA(*b, QStringLiteral("GRABAR"));
    EXPECT_EQ(b->HoverIndex(), -1);
    EXPECT_TRUE(r.Toma().isEmpty());
    // Item 0 became active with the very first click. The refused clicks on BORRAR and GRABAR must
    // not move that mark either.
    EXPECT_EQ(b->ActiveIndex(), 0);
    b->SetEnabled(true);

    // A checkable item toggles first, then raises CheckClick (with its caption),
    // then click; the sending form unchecks the other item from its handler.
    b->ClearItems();
    b->AddItem(QStringLiteral("ENVIAR"), QStringLiteral("Enviar"), QStringLiteral("Enviar"));
    b->AddItem(QStringLiteral("Email"), QStringLiteral("Email"), QStringLiteral("Email"), true);
    b->AddItem(QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), true);
    b->SetItemChecked(QStringLiteral("Email"), true);
    // The handler compares with capitals because click carries the tag that way, although the item
    // was added as "Whatsapp". It reads ItemChecked for the new state, which works only because
    // the toggle happens before click is raised. The bar is also the context object, so the
    // connection ends with it.
    QObject::connect(b.get(), &UtilNet::click, b.get(), [&b](const QString &tag) {
        if (tag == u"WHATSAPP") b->SetItemChecked(QStringLiteral("Email"), !b->ItemChecked(QStringLiteral("Whatsapp")));
    });
    ClickItem(*b, QStringLiteral("Email"));
    // Email was checked from code, so this click turns it off and the check event carries 0. It
    // also carries the caption, while click carries the tag in capitals.
    EXPECT_EQ(r.Toma(), QStringList({"check:Email:0", "click:EMAIL"}));
    ClickItem(*b, QStringLiteral("WHATSAPP"));
    EXPECT_EQ(r.Toma(), QStringList({"check:Whatsapp:1", "click:WHATSAPP"}));
    EXPECT_FALSE(b->ItemChecked(QStringLiteral("EMAIL")));
    EXPECT_TRUE(b->ItemChecked(QStringLiteral("WHATSAPP")));
    EXPECT_EQ(b->ActiveIndex(), 2);
}

TEST_F(UtilNetPrueba, ItemActivoYBajoElRaton)
{
    auto b = NuevaBarraUtilnet();
    b->SetActive(QStringLiteral("BORRAR"));
    EXPECT_EQ(b->ActiveIndex(), 1);
    b->SetActive(QStringLiteral("PLANILLA"));   // hidden: nothing changes
    EXPECT_EQ(b->ActiveIndex(), 1);
    MueveA(*b, QStringLiteral("GRABAR"));
    // The hover item is a position in the whole set, hidden items included, so GRABAR is 6 even
    // though PLANILLA before it is not shown.
    EXPECT_EQ(b->HoverIndex(), 6);
    b->SetItemVisible(QStringLiteral("GRABAR"), false);   // hiding keeps the hover item
    EXPECT_EQ(b->HoverIndex(), 6);
    b->SetItemVisible(QStringLiteral("BORRAR"), false);   // hiding the active item clears it
    EXPECT_EQ(b->ActiveIndex(), -1);
    MueveA(*b, QStringLiteral("CERRAR"));
    EXPECT_EQ(b->HoverIndex(), 7);
    b->SetItemEnabled(QStringLiteral("CERRAR"), false);   // disabling clears both
    EXPECT_EQ(b->HoverIndex(), -1);

    b->SetActive(QStringLiteral("NUEVO"));
    QFocusEvent salida(QEvent::FocusOut, Qt::MouseFocusReason);
    // The event is delivered directly and handled before sendEvent returns, so the test does not
    // depend on the window system giving or taking the focus. Losing the focus clears the active
    // item.
    QCoreApplication::sendEvent(b.get(), &salida);
    EXPECT_EQ(b->ActiveIndex(), -1);
}

TEST_F(UtilNetPrueba, BadgesYMarcas)
{
    auto b = NuevaBarraUtilnet();
    // One row per mix of count and attention. fondo matters only where badge is true, as the
    // background of a badge that is not drawn is not compared.
    struct Caso {
        int cantidad;
        bool atencion;
        bool badge;
        const char *texto;
        ColorVB fondo;
        bool punto;
    };
    const Caso casos[] = {
        {100, false, true, "99+", RGB(0, 120, 215), false},
        {99, false, true, "99", RGB(0, 120, 215), false},
        {1, false, true, "1", RGB(0, 120, 215), false},
        {0, false, false, "", RGB(0, 120, 215), false},
        {3, true, true, "3", RGB(220, 64, 64), false},   // a badge on the attention colour, no dot
        {0, true, false, "", RGB(220, 64, 64), true},    // the dot alone
    };
    for (const Caso &c : casos) {
        // All cases share one bar, so both the count and the attention flag are set each time;
        // otherwise a row would inherit the state of the row before it.
        b->SetItemBadge(QStringLiteral("REPORTE"), c.cantidad);
        b->SetItemAttention(QStringLiteral("REPORTE"), c.atencion);
        // Position 2 is REPORTE. The view is taken after both setters, so it shows their combined
        // result: with a count of 3 and attention on, the badge takes the warning colour and the
        // dot gives way to it.
        const VistaItem &v = b->Vista(2);
        EXPECT_EQ(v.badgeVisible, c.badge) << c.cantidad;
        EXPECT_EQ(SUtilnet(v.textoBadge), c.texto) << c.cantidad;
        if (c.badge) {
            EXPECT_EQ(v.fondoBadge, c.fondo) << c.cantidad;
        }
        EXPECT_EQ(v.punto, c.punto) << c.cantidad;
    }
    // Check boxes: a checkable active item keeps the normal look.
    b->SetItemCheckable(QStringLiteral("NUEVO"), true);
    // The click makes NUEVO both active and checked, the state in which a wrong active background
    // would show.
    ClickItem(*b, QStringLiteral("NUEVO"));
    EXPECT_TRUE(b->Vista(0).casilla);
    EXPECT_TRUE(b->Vista(0).casillaMarcada);
    EXPECT_EQ(b->Vista(0).fondo, b->NormalBackColor());
    EXPECT_EQ(b->Vista(0).colorTexto, RGB(255, 255, 255));
    // Disabled: darkened background and grey caption.
    b->SetItemEnabled(QStringLiteral("BORRAR"), false);
    // The expected colour is worked out from the current normal colour, so the check holds for
    // whichever style the bar starts with.
    EXPECT_EQ(b->Vista(1).fondo, ColoresBarra::AjustarColor(b->NormalBackColor(), -6));
    EXPECT_EQ(b->Vista(1).colorTexto, RGB(138, 138, 138));
}

TEST_F(UtilNetPrueba, CarpetaDeImagenes)
{
    // Both paths end in a slash and name folders that do not exist yet. The folders are created
    // step by step below, each new one ranking above the earlier ones, so the order of the steps
    // is part of the test.
    const QString M = Carpeta(QStringLiteral("modulo/")), P = Carpeta(QStringLiteral("programa/"));
    // mkpath also creates missing parent folders. A folder counts only if it holds a picture, so
    // conArchivo = false gives one that exists but must be passed over.
    auto crea = [](const QString &carpeta, bool conArchivo = true) {
        QDir().mkpath(carpeta);
        if (conArchivo) GuardaPng(carpeta + QStringLiteral("/X.png"), Qt::red);
    };
    using IconosArchivo::CarpetaImagenes;
    // Nothing exists: the program folder's img_menu.
    EXPECT_EQ(CarpetaImagenes(QString(), M, P), P + QStringLiteral("img_menu/"));
    crea(P);
    EXPECT_EQ(CarpetaImagenes(QString(), QString(), P), P);
    crea(P + QStringLiteral("images/img_menu"));
    // The program folder still holds its own picture, but images/img_menu below it is preferred.
    EXPECT_EQ(CarpetaImagenes(QString(), QString(), P), P + QStringLiteral("images/img_menu/"));
    crea(M);
    EXPECT_EQ(CarpetaImagenes(QString(), M, P), M);   // the module folder itself
    crea(M + QStringLiteral("imagenes/img_menu"));
    // The module's subfolder wins over the module folder, and both win over everything in the
    // program folder, which still has its pictures.
    EXPECT_EQ(CarpetaImagenes(QString(), M, P), M + QStringLiteral("imagenes/img_menu/"));
    crea(Carpeta(QStringLiteral("vacia")), false);   // an empty folder does not count
    EXPECT_EQ(CarpetaImagenes(Carpeta(QStringLiteral("vacia")), M, P), M + QStringLiteral("imagenes/img_menu/"));
    crea(Carpeta(QStringLiteral("propia")));
    // A folder named by the caller comes before the module's and the program's. The leading blank
    // is trimmed and the closing slash is added.
    EXPECT_EQ(CarpetaImagenes(QStringLiteral(" ") + Carpeta(QStringLiteral("propia")), M, P),
              Carpeta(QStringLiteral("propia/")));
}

TEST_F(UtilNetPrueba, ArchivosDeUnIconoDeUnaVez)
{
    // The slash is part of the value because the lookups put the file name straight after it.
    const QString img = Carpeta(QStringLiteral("tres")) + u'/';
    QDir().mkpath(img);
    // The names differ in letter case and in the variants present: BORRAR has no variants, and
    // GRABAR has a dis file but no plain one.
    for (const char *n : {"NUEVO.png", "NUEVO_over.png", "nuevo_DIS.PNG", "Borrar.Png", "GRABAR_dis.png"})
        GuardaPng(img + QLatin1StringView(n), Qt::red);
    // The three at once find what each alone finds: written as asked, in any case, or none.
    for (const char *t : {"NUEVO", "BORRAR", "GRABAR", "FALTA", ""}) {
        const QString tag = QLatin1StringView(t);
        // The combined lookup is checked against the single ones, which proves only that they
        // agree. The fixed names further down make sure that they do not agree on a wrong answer.
        const IconosArchivo::ArchivosIcono a = IconosArchivo::BuscaArchivosIcono(img, tag);
        EXPECT_EQ(a.normal, IconosArchivo::ArchivoIconoPNG(img, tag)) << t;
        EXPECT_EQ(a.over, IconosArchivo::ArchivoIconoVariante(img, tag, QStringLiteral("over"))) << t;
        EXPECT_EQ(a.dis, IconosArchivo::ArchivoIconoVariante(img, tag, QStringLiteral("dis"))) << t;
    }
    const IconosArchivo::ArchivosIcono nuevo = IconosArchivo::BuscaArchivosIcono(img, QStringLiteral("NUEVO"));
    EXPECT_EQ(nuevo.normal, img + QStringLiteral("NUEVO.png"));
    // The result is the name as it is written on disk, not as it was asked for, so it can be
    // opened where file names are case-sensitive.
    EXPECT_EQ(nuevo.dis, img + QStringLiteral("nuevo_DIS.PNG"));
    // Only GRABAR_dis.png exists. A variant never stands in for the missing plain file, so the
    // answer is an empty string.
    EXPECT_EQ(IconosArchivo::BuscaArchivosIcono(img, QStringLiteral("GRABAR")).normal, QString());
    EXPECT_EQ(IconosArchivo::BuscaArchivosIcono(img + QStringLiteral("no/"), QStringLiteral("NUEVO")).normal, QString());
}

TEST_F(UtilNetPrueba, IconosDeArchivoConVariantes)
{
    const QString img = Carpeta(QStringLiteral("img"));
    QDir().mkpath(img);
    GuardaPng(img + QStringLiteral("/NUEVO.png"), Qt::red);
    GuardaPng(img + QStringLiteral("/NUEVO_over.png"), Qt::green);
    GuardaPng(img + QStringLiteral("/borrar.PNG"), Qt::blue);   // any letter case
    QFile corrupto(img + QStringLiteral("/GRABAR.png"));
    ASSERT_TRUE(corrupto.open(QIODevice::WriteOnly));
    corrupto.write("no es un png");
    // Closed before the icons are loaded, so that the bytes have left the write buffer and the bar
    // finds the complete, unreadable file.
    corrupto.close();

    auto b = NuevaBarraUtilnet();
    b->LoadIconsFromFolder(img);
    EXPECT_EQ(b->ImageFolder(), img + u'/');
    // Reads the view anew on each call and drops the folder, so the same lambda shows how the
    // chosen file changes with hover, active and disabled states.
    auto dibujado = [&](int i) { return QFileInfo(b->Vista(i).archivoIcono).fileName(); };
    EXPECT_TRUE(b->ItemHasIcon(0));
    EXPECT_EQ(dibujado(0), QStringLiteral("NUEVO.png"));
    MueveA(*b, QStringLiteral("NUEVO"));
    EXPECT_EQ(dibujado(0), QStringLiteral("NUEVO_over.png"));
    MueveA(*b, QString());
    EXPECT_EQ(dibujado(0), QStringLiteral("NUEVO.png"));
    b->SetActive(QStringLiteral("NUEVO"));
    // An active item uses the same over picture as one under the mouse, though the pointer has
    // left it.
    EXPECT_EQ(dibujado(0), QStringLiteral("NUEVO_over.png"));
    // The disabled state is looked at before the others: with no dis file the plain picture is
    // drawn, not the over one.
    b->SetItemEnabled(QStringLiteral("NUEVO"), false);   // no NUEVO_dis.png: the plain file
    EXPECT_EQ(dibujado(0), QStringLiteral("NUEVO.png"));
    EXPECT_EQ(dibujado(1), QStringLiteral("borrar.PNG"));
    // The caption goes under a box with an icon.
    EXPECT_GT(b->Vista(0).caption.top(), b->Vista(0).caja.bottom());

    // A corrupt file is taken, and draws nothing (not the base icon).
    EXPECT_TRUE(b->ItemHasIcon(6));
    // -1 means that no base picture is drawn. ItemHasIcon is still true because it goes by the
    // file that was found, not by whether it could be read.
    EXPECT_EQ(b->Vista(6).imagen, -1);
    // No file: the base icon, in the box, with the caption below it.
    EXPECT_FALSE(b->ItemHasIcon(2));
    // The base picture has the same number as the item's place in the standard set, 2 for REPORTE.
    EXPECT_EQ(b->Vista(2).imagen, 2);
    EXPECT_GT(b->Vista(2).caption.top(), b->Vista(2).caja.bottom());

    // A tag outside the standard set has no base icon: at position 20 the box
    // keeps the picture it had (none); its caption covers the box.
    for (int k = 0; k < 20; ++k) b->AddItem(QStringLiteral("EXTRA%1").arg(k), QStringLiteral("Extra"));
    const int i = b->IndiceItem(QStringLiteral("EXTRA1"));
    // The standard items take 0 to 18 and EXTRA0 takes 19, so EXTRA1 lands on 20.
    ASSERT_EQ(i, 20);
    EXPECT_EQ(b->Vista(i).imagen, -1);
    EXPECT_EQ(b->Vista(i).caption, b->Vista(i).caja);
    EXPECT_TRUE(b->Vista(i).borde);
}

TEST_F(UtilNetPrueba, PropiedadesPorNombre)
{
    // One row writes valor under nombre, reads the result back under lee, often another name of
    // the same property, and compares the notifications. Where aceptado is false the write must be
    // refused without any notice.
    struct Caso {
        const char *nombre;
        QVariant valor;
        const char *lee;
        QVariant esperado;
        // The names notified, in order. When an alias is written, the main name may come first and
        // the alias after it: SeparacionBotones gives ButtonGap and then SeparacionBotones.
        QStringList avisos;
        bool aceptado = true;
    };
    // Out-of-range values are pulled in, not refused: a height of 300 becomes 480, a gap of -500
    // becomes -300, style 7 becomes 2. IconSize is in twips and IconPx in pixels, 15 to 1: 360
    // gives 24, and 42 pixels read back as 630. An icon size of 0 gives 42 pixels. Property names
    // match in any case, but the notice uses the declared spelling, as cajeroenabled shows.
    const Caso casos[] = {
        {"ItemHeight", 300, "ItemHeight", 480.0f, {"ItemHeight"}},
        {"ItemGap", -500, "ButtonGap", -300.0f, {"ItemGap"}},
        {"SeparacionBotones", 60, "ItemGap", 60.0f, {"ButtonGap", "SeparacionBotones"}},
        {"TopBotones", 25, "TopOffset", 25.0f, {"TopOffset", "TopBotones"}},
        {"IconSize", 0, "IconPx", 42, {}},
        {"IconSize", 360, "IconPx", 24, {"IconSize"}},
        {"IconPx", 0, "IconSize", 630.0f, {"IconPx"}},
        {"TamanoIcono", 24, "IconPx", 24, {"IconPx", "TamanoIcono"}},
        {"ImpresoraCheckable", false, "ImpresoraCheckable", false, {"ImpresoraCheckable"}},
        {"CompartirChecked", true, "CompartirChecked", false, {}},   // not checkable: ignored
        {"Horizontal", false, "AutoOrientacion", false, {"Horizontal"}},
        {"ModoHorizontal", true, "Horizontal", true, {"ModoHorizontal"}},
        {"GroupBreakTag", " cerrar ", "GroupBreakAfterTag", "CERRAR", {"GroupBreakTag"}},
        {"GroupGap", -5, "GroupGap", 0.0f, {"GroupGap"}},
        {"ConTitulo", false, "ShowCaptions", false, {"ConTitulo"}},
        {"ImageFolder", " /opt/suite/img_menu ", "ImageFolder", "/opt/suite/img_menu/", {"ImageFolder"}},
        {"DebugMode", true, "DebugMode", true, {"DebugMode"}},
        {"Estilo", 7, "Theme", 2, {"Estilo"}},
        {"Estilo", 4, "NormalBackColor", RGB(135, 133, 150), {"Estilo"}},
        {"NuevoVisible", false, "NuevoVisible", false, {"NuevoVisible"}},
        {"ConsultaEnabled", false, "consultarEnabled", false, {"ConsultaEnabled"}},
        {"CajaEnabled", true, "CajaEnabled", false, {"CajaEnabled"}},   // no CAJA item: still notifies
        {"cajeroenabled", "false", "CajeroEnabled", false, {"CajeroEnabled"}},
        {"NuevoVisible", "abc", "NuevoVisible", true, {}, false},        // not a truth value
        {"StyleBar", 1, "StyleBar", QVariant(), {}, false},              // no such member
        {"SoloTitulo", true, "SoloTitulo", true, {"SoloTitulo"}},
        {"Enabled", false, "Enabled", false, {"Enabled"}},
    };
    for (const Caso &c : casos) {
        auto b = NuevaBarraUtilnet();
        QStringList avisos;
        QObject::connect(b.get(), &UtilNet::PropertyChanged, [&](const QString &n) { avisos << n; });
        EXPECT_EQ(b->FijaPropiedad(QString::fromUtf8(c.nombre), c.valor), c.aceptado) << c.nombre;
        EXPECT_EQ(b->Propiedad(QString::fromUtf8(c.lee)), c.esperado) << c.nombre;
        EXPECT_EQ(avisos, c.avisos) << c.nombre;
    }
    // Reading an item property of an empty bar loads the standard set.
    auto b = NuevaBarraUtilnet();
    b->ClearItems();
    EXPECT_EQ(b->Propiedad(QStringLiteral("NuevoEnabled")), QVariant(true));
    EXPECT_EQ(b->ItemCount(), 19);
    EXPECT_EQ(b->Propiedad(QStringLiteral("AjustesVisible")), QVariant(false));
    // The total is fixed here, so a property name added or removed needs a change to this sum as
    // well.
    EXPECT_EQ(b->NombresPropiedades().size(), 48 + 34);
}

TEST_F(UtilNetPrueba, EstiloDelArchivoDeAjustes)
{
    // Written before the bar is built, because the bar takes its style and font from the file
    // without a further call. The file counts styles from 0 and the toolbar from 1, so OPER1 gets
    // 3 and OTRO gets 5. The blanks around the font name test the trimming.
    EscribeIni("[OPER1Styles]\nStyles=2\n[OTROStyles]\nStyles=4\n[OPER1_VENTASFont]\nFont= DejaVu Sans \n");
    auto b = NuevaBarraUtilnet();
    EXPECT_EQ(b->Estilo(), 3);   // index 2 of the file is toolbar style 3
    EXPECT_EQ(b->NormalBackColor(), RGB(160, 155, 135));
    EXPECT_EQ(b->FuenteTitulos(), QStringLiteral("DejaVu Sans"));
    b->SetTheme(5);   // the value is not used
    EXPECT_EQ(b->Theme(), 3);
    // Changing the user applies that user's style at once: Styles=4 in the OTRO section becomes
    // toolbar style 5. The name is stored without its blanks.
    b->SetContextUserName(QStringLiteral(" otro "));
    EXPECT_EQ(b->ContextUserName(), QStringLiteral("otro"));
    EXPECT_EQ(b->Estilo(), 5);

    // The form styling writes Theme by name and then applies its own index.
    QWidget formulario;
    // Owned by formulario, which deletes it when the test ends, so there is no delete here.
    auto *barra = new UtilNet(&formulario);
    // setProperty returns true only for a property declared in the class. For an unknown name such
    // as StyleBar it returns false, which is why the result is checked both times.
    ASSERT_TRUE(barra->setProperty("Theme", 1));
    // Called by name, so the method must stay known to Qt's meta-object with this exact int
    // signature. Unlike SetTheme, it uses the index it is given, and the theme becomes 4.
    ASSERT_TRUE(QMetaObject::invokeMethod(barra, "ApplyColorStyle", Q_ARG(int, 4)));
    EXPECT_EQ(barra->Theme(), 4);
    EXPECT_EQ(barra->ActiveBackColor(), RGB(105, 103, 125));
    EXPECT_EQ(barra->ActiveBarColor(), RGB(35, 75, 150));
    EXPECT_STREQ(barra->metaObject()->className(), "UtilNet");
    EXPECT_FALSE(barra->setProperty("StyleBar", 1));

    // A blank font name: Segoe UI.
    EscribeIni("[OPER1_VENTASFont]\nFont=   \n");
    b->ActualizarBotones();
    EXPECT_EQ(b->FuenteTitulos(), QStringLiteral("Segoe UI"));

    b->AplicarEstiloVSCode(false, 24);
    // The icon size ends at 42, not at the 24 that was passed.
    EXPECT_EQ(b->IconPx(), 42);
    EXPECT_EQ(b->ItemHeight(), 600);
    EXPECT_FALSE(b->ShowCaptions());
    EXPECT_EQ(b->NormalBackColor(), RGB(52, 52, 52));
    EXPECT_EQ(b->ActiveBackColor(), RGB(74, 74, 74));
    EXPECT_EQ(b->ActiveBarColor(), RGB(255, 255, 255));
    // These colours are laid over the current style without changing its number, so Estilo still
    // says 5 while the colours are no longer those of style 5. ApplyColorStyle below brings the
    // two together again, with 0 falling back to style 2.
    EXPECT_EQ(b->Estilo(), 5);
    b->ApplyColorStyle(0);
    EXPECT_EQ(b->Estilo(), 2);
    EXPECT_EQ(b->NormalBackColor(), RGB(42, 42, 42));
}

TEST_F(UtilNetPrueba, ReubicacionEnSuspenso)
{
    auto b = NuevaBarraUtilnet();
    b->SuspenderReubicacion();
    // Suspensions are counted. Two are opened, so the first resume changes nothing in the view and
    // only the second one lays the bar out; every suspend needs its own resume.
    b->SuspenderReubicacion();
    b->SetItemVisible(QStringLiteral("PLANILLA"), true);
    b->SetItemHeight(900);
    // PLANILLA is visible as an item already, but the view keeps the last layout until the bar is
    // laid out again.
    EXPECT_FALSE(b->Vista(4).cajaVisible);
    b->ReanudarReubicacion();
    EXPECT_FALSE(b->Vista(4).cajaVisible);
    b->ReanudarReubicacion();
    EXPECT_TRUE(b->Vista(4).cajaVisible);
    EXPECT_EQ(b->Vista(0).caja.height(), 900);
    // Title-only: captions as buttons, no boxes.
    b->SetSoloTitulo(true);
    EXPECT_TRUE(b->Vista(0).captionVisible);
    EXPECT_FALSE(b->Vista(0).cajaVisible);
    EXPECT_EQ(b->Vista(0).caption.topLeft(), QPointF(90, 45));
}

TEST_F(UtilNetPrueba, PropiedadesIdaYVuelta)
{
    // The first bar is moved away from its defaults, since a value equal to its default is not
    // written and would not be tested on the way back.
    auto a = NuevaBarraUtilnet();
    a->SetShowCaptions(false);
    a->SetHorizontal(true);
    a->SetItemHeight(700);
    a->SetItemGap(45);
    a->SetTopOffset(25);
    a->SetGroupGap(300);
    a->SetGroupBreakAfterTag(QStringLiteral("cerrar"));
    a->SetIconPx(24);
    a->SetDebugMode(true);
    a->SetImpresoraCheckable(false);
    // Must come before the checked state: while COMPARTIR is not checkable, setting it as checked
    // is ignored.
    a->SetCompartirCheckable(true);
    a->SetCompartirChecked(true);
    a->SetEnabled(false);
    a->SetItemVisible(QStringLiteral("PLANILLA"), true);
    a->SetItemEnabled(QStringLiteral("NUEVO"), false);
    a->SetItemEnabled(QStringLiteral("CONSULTAR"), false);

    BolsaPropiedades guardada;
    a->WriteProperties(guardada);
    // The enabled state of CONSULTAR is saved under the name consultarEnabled, with a small c.
    EXPECT_EQ(guardada.LeeValor(QStringLiteral("consultarEnabled")), QVariant(false));
    EXPECT_FALSE(guardada.Contiene(QStringLiteral("SoloTitulo")));   // default values are left out
    // DeBytes gives an empty optional for bytes it cannot parse, so it is checked before use.
    // Comparing the bags shows that no value changes on the way through bytes.
    const std::optional<BolsaPropiedades> leida = BolsaPropiedades::DeBytes(guardada.ABytes());
    ASSERT_TRUE(leida);
    EXPECT_EQ(*leida, guardada);
    EXPECT_EQ(BolsaPropiedades::DeMapa(guardada.AMapa()), guardada);
    EXPECT_FALSE(BolsaPropiedades::DeBytes("{no"));

    auto b = NuevaBarraUtilnet();
    ASSERT_TRUE(b->ReadProperties(*leida));
    // Aliases and derived names are compared too, such as ItemGap and IconSize, so that a restore
    // cannot leave two names of one property with different values.
    for (const char *n : {"ShowCaptions", "Horizontal", "AutoOrientacion", "ItemHeight", "ItemGap", "TopOffset",
                          "GroupGap", "GroupBreakTag", "IconPx", "IconSize", "DebugMode", "ImpresoraCheckable",
                          "CompartirCheckable", "CompartirChecked", "Enabled", "Estilo"})
        EXPECT_EQ(b->Propiedad(QLatin1StringView(n)), a->Propiedad(QLatin1StringView(n))) << n;
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(b->ItemVisible(a->ItemTag(i)), a->ItemVisible(a->ItemTag(i))) << i;
        EXPECT_EQ(b->ItemEnabled(a->ItemTag(i)), a->ItemEnabled(a->ItemTag(i))) << i;
    }
    BolsaPropiedades otraVez;
    b->WriteProperties(otraVez);
    // The restored bar has worked out an image folder of its own, which the first bag does not
    // hold. It is taken out so that the two bags can be compared as a whole.
    otraVez.Quita(QStringLiteral("ImageFolder"));   // follows the settings file
    EXPECT_EQ(otraVez, guardada);
}

TEST_F(UtilNetPrueba, EstadoGuardadoPorCasos)
{
    struct Caso {
        const char *nombre;
        QVariantMap guardado;
        const char *propiedad;
        QVariant esperado;
    };
    // Restoring is not the same as setting. A saved height of 300 stays 300, though the setter
    // would raise it to 480, and a checked state is kept even if the item is not checkable. A lone
    // ItemGap of 30 reads as 0, while 45 stays 45. The gap floor of -300 still holds. If a
    // property was saved under two names, the alias wins over the main name.
    const Caso casos[] = {
        {"no gap names", {}, "ItemGap", 0.0f},
        {"ItemGap 30 alone", {{"ItemGap", 30}}, "ItemGap", 0.0f},
        {"ItemGap 45 alone", {{"ItemGap", 45}}, "ItemGap", 45.0f},
        {"ButtonGap wins", {{"ItemGap", 45}, {"ButtonGap", 60}}, "ItemGap", 60.0f},
        {"SeparacionBotones floor", {{"SeparacionBotones", -500}}, "ItemGap", -300.0f},
        {"no ItemHeight floor", {{"ItemHeight", 300}}, "ItemHeight", 300.0f},
        {"TopBotones", {{"TopBotones", 25}}, "TopOffset", 25.0f},
        {"TamanoIcono wins", {{"TamanoIcono", 24}, {"IconPx", 42}}, "IconPx", 24},
        {"IconSize alone", {{"IconSize", 630}}, "IconPx", 42},
        {"no icon size", {}, "IconPx", 32},
        {"ConTitulo wins", {{"ShowCaptions", true}, {"ConTitulo", false}}, "ShowCaptions", false},
        {"ModoHorizontal wins", {{"Horizontal", false}, {"ModoHorizontal", true}}, "Horizontal", true},
        {"names in any case", {{"grouPBreaktag", " ajustes "}}, "GroupBreakAfterTag", "AJUSTES"},
        {"consultar under its own name", {{"consultarEnabled", false}}, "ConsultaEnabled", false},
        {"saved style is not used", {{"Estilo", 5}, {"NormalBackColor", 123}}, "Estilo", 1},
        {"saved colours are not used", {{"NormalBackColor", 123}}, "NormalBackColor", RGB(96, 138, 204)},
        {"checked taken as read", {{"CompartirChecked", true}}, "CompartirChecked", true},
        {"context names as read", {{"ContextDbName", " x "}}, "ContextDbName", " x "},
    };
    for (const Caso &c : casos) {
        auto b = NuevaBarraUtilnet();
        ASSERT_TRUE(b->ReadProperties(BolsaPropiedades::DeMapa(c.guardado))) << c.nombre;
        EXPECT_EQ(b->Propiedad(QLatin1StringView(c.propiedad)), c.esperado) << c.nombre;
    }

    // The image folder follows the suite's system folder, else the program's.
    auto b = NuevaBarraUtilnet();
    ASSERT_TRUE(b->ReadProperties(BolsaPropiedades::DeMapa({{"ImageFolder", "/otra"}})));
    EXPECT_EQ(b->ImageFolder(), Carpeta() + QStringLiteral("/img_menu/"));
    EscribeIni("[OrvaGestion]\nPathSistema= /opt/suite \n");
    // An empty bag is enough: the folder is worked out on each read from the settings file, not
    // from the saved values.
    ASSERT_TRUE(b->ReadProperties(BolsaPropiedades()));
    EXPECT_EQ(b->ImageFolder(), QStringLiteral("/opt/suite/img_menu/"));

    // Every item name False: the nineteen standard items, disabled and hidden.
    QVariantMap todoFalso;
    // Selects by the end of the name, so new item properties join the test by themselves. The
    // bar's own Enabled has the same ending and would be matched as well.
    for (const QString &n : b->NombresPropiedades())
        if (n.endsWith(u"Enabled") || n.endsWith(u"Visible")) todoFalso.insert(n, false);
    auto c = NuevaBarraUtilnet();
    // Emptied first, so that the nineteen items found below can only come from the restore itself.
    c->ClearItems();
    ASSERT_TRUE(c->ReadProperties(BolsaPropiedades::DeMapa(todoFalso)));
    EXPECT_EQ(c->ItemCount(), 19);
    EXPECT_TRUE(TagsVisibles(*c).isEmpty());
    EXPECT_FALSE(c->ItemEnabled(QStringLiteral("CERRAR")));

    // A value of the wrong kind stops the restore, and the bar still lays out.
    auto d = NuevaBarraUtilnet();
    QString error;
    // "quizas" is not a truth value. The read reports failure, and the error text names the
    // property that stopped it.
    EXPECT_FALSE(d->ReadProperties(BolsaPropiedades::DeMapa({{"ShowCaptions", "quizas"}}), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ShowCaptions")));
    d->SetItemVisible(QStringLiteral("PLANILLA"), true);
    // A restore that ended early with the layout still suspended would leave this box hidden, as
    // in the suspension test. Seeing it proves that the layout is released on the failure path
    // too.
    EXPECT_TRUE(d->Vista(4).cajaVisible);
}
