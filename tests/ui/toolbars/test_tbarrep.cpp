// The report forms' toolbar: the five report items, the fixed store and
// sizes, the keys the report forms pass, and its saved state.

#include "apoyo_barra.h"

#include "ui/toolbars/tbarrep.h"

namespace {

// The report forms' strip: wider than tall, 975 twips high.
std::unique_ptr<TBarRep> NuevaBarra()
{
    // 65 pixels at 15 twips each give the 975 twips of the strip. At 600 pixels wide it is laid
    // out horizontally.
    auto b = std::make_unique<TBarRep>();
    b->resize(600, 65);
    b->show();
    return b;
}

} // namespace

class TBarRepPrueba : public PruebaBarra {};

TEST_F(TBarRepPrueba, ConjuntoDeReporte)
{
    auto b = NuevaBarra();
    QStringList tags, captions;
    for (int i = 0; i < b->ItemCount(); ++i) {
        tags << b->ItemTag(i);
        captions << b->ItemCaption(i);
    }
    EXPECT_EQ(tags, QStringList({"PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR", "CERRAR"}));
    EXPECT_EQ(captions, QStringList({"Pantalla", "Impresora", "Consultar", "Mensaje", "Cerrar"}));
    // Loading the defaults again replaces the items and does not append to them, so the count
    // stays at five.
    b->LoadDefaultItems();
    EXPECT_EQ(b->ItemCount(), 5);
    EXPECT_EQ(b->ItemCaption(3), QStringLiteral("Mensaje"));
    EXPECT_FALSE(b->ImpresoraCheckable());
    EXPECT_EQ(b->ItemHeight(), 840);
    EXPECT_EQ(b->ItemGap(), 120);
    EXPECT_TRUE(b->UltimaDisposicion().horizontal);
    // Base icons, the caption always under the box.
    EXPECT_EQ(b->Vista(0).imagen, 15);
    EXPECT_EQ(b->Vista(4).imagen, 7);
    // The caption overlaps the box by 12 twips, as the report profile lays it out.
    EXPECT_EQ(b->Vista(0).caption.top(), b->Vista(0).caja.bottom() - 12);
    EXPECT_EQ(b->Vista(0).tamFuente, 9);
    // On the report set only its own items answer.
    EXPECT_EQ(b->Propiedad(QStringLiteral("NuevoEnabled")), QVariant(false));
    EXPECT_TRUE(b->FijaPropiedad(QStringLiteral("NuevoEnabled"), true));
    EXPECT_EQ(b->Propiedad(QStringLiteral("NuevoEnabled")), QVariant(false));
    EXPECT_EQ(b->Propiedad(QStringLiteral("SoloTitulo")), QVariant());
    EXPECT_FALSE(b->FijaPropiedad(QStringLiteral("ButtonGap"), 10));
}

TEST_F(TBarRepPrueba, DiecinueveItemsComoMaximo)
{
    auto b = NuevaBarra();
    // Five default items and fourteen more fill the 19 places. T0 lands at position 5, so T3 is at
    // position 8.
    for (int k = 0; k < 14; ++k) EXPECT_TRUE(b->AddItem(QStringLiteral("T%1").arg(k), QStringLiteral("t"))) << k;
    EXPECT_EQ(b->ItemCount(), 19);
    EXPECT_FALSE(b->AddItem(QStringLiteral("OTRO"), QStringLiteral("Otro")));
    EXPECT_EQ(b->ItemCount(), 19);
    // The tag is found without regard to case and its caption is changed in place. The full store
    // matters just for new tags, so the look-up has to come before the capacity check.
    EXPECT_TRUE(b->AddItem(QStringLiteral("t3"), QStringLiteral("Tres")));   // an update still works
    EXPECT_EQ(b->ItemCaption(8), QStringLiteral("Tres"));
    EXPECT_EQ(b->Capacidad(), 19);

    // CONSULTA shows CONSULTAR's base icon.
    b->LoadDefaultItems();
    b->AddItem(QStringLiteral("CONSULTA"), QStringLiteral("Ver"));
    EXPECT_EQ(b->Vista(5).imagen, 3);
}

TEST_F(TBarRepPrueba, TeclasYClicsDeLosFormulariosDeReporte)
{
    struct Caso {
        const char *nombre;
        bool consultaEnabled, barraEnabled;
        int tecla;
        QStringList eventos;
    };
    const Caso casos[] = {
        {"Esc closes: there is no CANCELAR", true, true, 27, {"click:CERRAR"}},
        {"F5 looks up", true, true, 116, {"click:CONSULTAR"}},
        {"F5 while the field has no lookup", false, true, 116, {}},
        {"F2 has no item", true, true, 113, {}},
        {"keys while a report runs", true, false, 27, {"click:CERRAR"}},
    };
    for (const Caso &c : casos) {
        auto b = NuevaBarra();
        b->FijaPropiedad(QStringLiteral("ConsultaEnabled"), c.consultaEnabled);
        // Disabling the bar does not stop KeyAnalisis: Esc still closes while a report runs. Mouse
        // clicks are blocked by the same setting, as checked further down.
        b->FijaPropiedad(QStringLiteral("Enabled"), c.barraEnabled);
        // The recorder is attached after the properties are set, so that the list holds what the
        // key alone caused.
        Registro r(*b);
        b->KeyAnalisis(c.tecla);
        EXPECT_EQ(r.Toma(), c.eventos) << c.nombre;
    }

    auto b = NuevaBarra();
    Registro r(*b);
    ClickItem(*b, QStringLiteral("COMPARTIR"));
    ClickItem(*b, QStringLiteral("PANTALLA"));
    ClickItem(*b, QStringLiteral("IMPRESORA"));   // not checkable: click alone
    EXPECT_EQ(r.Toma(), QStringList({"click:COMPARTIR", "click:PANTALLA", "click:IMPRESORA"}));
    EXPECT_FALSE(b->Vista(1).casilla);
    b->SetCompartirCheckable(true);
    ClickItem(*b, QStringLiteral("COMPARTIR"));
    // The check event comes first, so a click handler already sees the new state. It carries the
    // caption, Mensaje, whereas the click event carries the tag. Toma also empties the list, since
    // the earlier clicks are gone.
    EXPECT_EQ(r.Toma(), QStringList({"check:Mensaje:1", "click:COMPARTIR"}));
    EXPECT_TRUE(b->CompartirChecked());
    EXPECT_TRUE(b->Vista(3).casilla);
    b->FijaPropiedad(QStringLiteral("ConsultaEnabled"), false);
    ClickItem(*b, QStringLiteral("CONSULTAR"));
    // With CONSULTAR disabled by its own property and then the whole bar disabled, neither click
    // may leave an event.
    b->SetEnabled(false);
    ClickItem(*b, QStringLiteral("CERRAR"));
    EXPECT_TRUE(r.Toma().isEmpty());

    // Style 5: the clicked item is darker until the bar loses the focus.
    auto c = NuevaBarra();
    c->ApplyColorStyle(5);
    ClickItem(*c, QStringLiteral("PANTALLA"));
    EXPECT_EQ(c->Vista(0).fondo, ColoresBarra::AjustarColor(RGB(122, 122, 122), -20));
    // The event is sent directly to the bar, so the check does not depend on the window system
    // moving the focus.
    QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(c.get(), &salida);
    EXPECT_EQ(c->Vista(0).fondo, RGB(122, 122, 122));
    c->SetItemBadge(QStringLiteral("IMPRESORA"), 120);
    EXPECT_EQ(c->Vista(1).textoBadge, QStringLiteral("99+"));
    EXPECT_TRUE(c->Vista(1).badgeVisible);
    // A count of zero hides the badge, and no separate call is needed to clear it.
    c->SetItemBadge(QStringLiteral("IMPRESORA"), 0);
    EXPECT_FALSE(c->Vista(1).badgeVisible);
}

TEST_F(TBarRepPrueba, TamanosFijos)
{
    struct Caso {
        const char *nombre;
        QVariant valor;
        const char *lee;
        QVariant esperado;
    };
    // Writes to the gap and icon sizes are accepted yet read back as the fixed values 120, 42 and
    // 630, which is 42 pixels at 15 twips. ItemHeight does keep what is written, with 480 as its
    // lower limit: 300 reads back as 480.
    const Caso casos[] = {
        {"ItemGap", 300, "ItemGap", 120.0f},
        {"IconPx", 24, "IconPx", 42},
        {"TamanoIcono", 24, "IconPx", 42},
        {"IconSize", 900, "IconSize", 630.0f},
        {"ItemHeight", 2000, "ItemHeight", 2000.0f},
        {"ItemHeight", 300, "ItemHeight", 480.0f},
        {"MensajesVisible", true, "MensajesVisible", true},
        {"MensajeEnabled", 1, "MensajeEnabled", true},
    };
    for (const Caso &c : casos) {
        auto b = NuevaBarra();
        const QRectF antes = b->Vista(0).caja;
        EXPECT_TRUE(b->FijaPropiedad(QString::fromUtf8(c.nombre), c.valor)) << c.nombre;
        EXPECT_EQ(b->Propiedad(QString::fromUtf8(c.lee)), c.esperado) << c.nombre;
        // The report profile fixes the box at 720 twips high, so even an ItemHeight of 2000 must
        // leave the box where it was.
        EXPECT_EQ(b->Vista(0).caja, antes) << c.nombre;   // the layout takes no part
    }
    auto b = NuevaBarra();
    // Text that cannot be read as yes or no is refused, unlike the number 1 above.
    EXPECT_FALSE(b->FijaPropiedad(QStringLiteral("MensajesVisible"), QStringLiteral("tal vez")));
    b->AplicarEstiloVSCode(true);
    EXPECT_EQ(b->ItemHeight(), 840);
}

TEST_F(TBarRepPrueba, EstadoGuardado)
{
    // What the report forms keep for their strip.
    QVariantMap guardado = {{"ItemGap", 120},      {"IconSize", 630},       {"IconPx", 24},
                            {"TamanoIcono", 24},   {"NormalBackColor", RGB(42, 42, 42)},
                            {"ImpresoraCheckable", true}, {"MensajesVisible", true}};
    // These stems belong to items the report set does not have. Their saved states must be read
    // without adding an item.
    for (const char *raiz : {"Nuevo", "Borrar", "Reporte", "Planilla", "Cancelar", "Grabar", "Cliente", "Pedido",
                             "Remito", "Cajero", "Caja", "UnidadNegocio", "Importar", "ProcesarIA", "Ajustes",
                             "Cambiar", "Change", "Caus"}) {
        guardado.insert(QLatin1StringView(raiz) + QStringLiteral("Enabled"), false);
        guardado.insert(QLatin1StringView(raiz) + QStringLiteral("Visible"), false);
    }
    for (const char *raiz : {"Consulta", "consultar", "Cerrar", "Pantalla", "Impresora", "Compartir"}) {
        guardado.insert(QLatin1StringView(raiz) + QStringLiteral("Enabled"), true);
        guardado.insert(QLatin1StringView(raiz) + QStringLiteral("Visible"), true);
    }
    auto b = NuevaBarra();
    // Starting from an empty bar shows that reading the state brings the five items back by
    // itself.
    b->ClearItems();
    ASSERT_TRUE(b->ReadProperties(BolsaPropiedades::DeMapa(guardado)));
    EXPECT_EQ(b->ItemCount(), 5);
    // The saved 24 and the saved printer check box are both overridden: the fixed icon size and
    // the plain printer button hold for old settings too.
    EXPECT_EQ(b->IconPx(), 42);
    EXPECT_FALSE(b->ImpresoraCheckable());
    EXPECT_EQ(b->ItemGap(), 120);
    EXPECT_FALSE(b->MensajesVisible());   // not kept
    EXPECT_TRUE(b->ItemEnabled(QStringLiteral("CONSULTAR")));

    // No ItemGap saved: 30. A stored consultar state wins over Consulta.
    auto c = NuevaBarra();
    // Both stems address the one CONSULTAR item, so two stored values can disagree and one must
    // take precedence.
    ASSERT_TRUE(c->ReadProperties(BolsaPropiedades::DeMapa({{"ConsultaEnabled", true}, {"consultarEnabled", false}})));
    EXPECT_EQ(c->ItemGap(), 30);
    EXPECT_EQ(c->ItemHeight(), 840);
    EXPECT_FALSE(c->ItemEnabled(QStringLiteral("CONSULTAR")));

    // Saved under both stems; no title-only or gap aliases.
    BolsaPropiedades escrita;
    c->WriteProperties(escrita);
    // Writing both stems with the same value keeps them in step, so it does not matter which one
    // is read back.
    EXPECT_EQ(escrita.LeeValor(QStringLiteral("ConsultaEnabled")), QVariant(false));
    EXPECT_EQ(escrita.LeeValor(QStringLiteral("consultarEnabled")), QVariant(false));
    EXPECT_FALSE(escrita.Contiene(QStringLiteral("ButtonGap")));
    EXPECT_FALSE(escrita.Contiene(QStringLiteral("SoloTitulo")));
    EXPECT_FALSE(escrita.Contiene(QStringLiteral("MensajesVisible")));
    EXPECT_FALSE(escrita.Contiene(QStringLiteral("ItemHeight")));   // 840 is the default
    EXPECT_FALSE(escrita.Contiene(QStringLiteral("ItemGap")));     // 30 likewise
}
