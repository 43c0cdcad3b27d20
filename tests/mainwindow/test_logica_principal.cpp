// The main window's rules without the window: the report tree, the parameter
// sets, the list columns, the layout and the page commands.

#include "core/contexto_prueba.h"
#include "mainwindow/arbol_reportes.h"
#include "mainwindow/columnas_lista.h"
#include "mainwindow/comandos_pagina.h"
#include "mainwindow/disposicion_ventana.h"
#include "mainwindow/geometria_ventana.h"
#include "mainwindow/listas_principal.h"
#include "ui/framework/navegador.h"
#include "mainwindow/panel_parametros.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kAgenda = QStringLiteral(
    "CREATE TABLE MV_AGENDANOVEDADES (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDTAREA VARCHAR(4) COLLATE SERVIDOR,"
    " CUENTA VARCHAR(15) COLLATE SERVIDOR);"
    "CREATE TABLE V_TA_TAREAS (IDTAREA VARCHAR(4) COLLATE SERVIDOR PRIMARY KEY, DESCRIPCION VARCHAR(100) COLLATE SERVIDOR);");

// Builds an error handler with scripted answers. It logs the error number first, then takes the
// next answer from the front of the queue; with the queue empty it answers Ignorar, so
// responde({}, ...) means "carry on and just record". The handler keeps the bare pointer numeros,
// so the caller's list must outlive it.
ReportaError responde(QList<int> respuestas, QList<int> *numeros)
{
    // The lambda is not mutable, so it could not take items out of a list captured by value.
    // Holding the queue through a shared pointer allows that, and copies of the handler go on
    // using up one common queue.
    auto r = std::make_shared<QList<int>>(std::move(respuestas));
    return [r, numeros](const ErrorEjecucion &e) {
        numeros->append(e.Numero);
        return r->isEmpty() ? Respuesta::Ignorar : r->takeFirst();
    };
}

// ---- report tree ----------------------------------------------------------

TEST(ArbolReportes, LadoClienteSinTareas)
{
    // The tables exist but hold no rows, so the task query succeeds and adds nothing. The 69 nodes
    // counted below are therefore the fixed client side ones, and the later tests use that number
    // as their base.
    ContextoPrueba ctx(kAgenda);
    ArbolReportes a;
    QList<int> errores;
    ArmaArbolCRM(a, true, QString(), ctx.ctx.gBase(), responde({}, &errores));
    EXPECT_TRUE(errores.isEmpty());
    // Fatal on purpose of the lines that follow: they index into the key list, which must have its
    // full length first.
    ASSERT_EQ(a.cantidad(), 69);
    const QStringList claves = a.claves();
    EXPECT_EQ(claves.mid(0, 8), (QStringList{"D", "CTACTEx", "CCDET", "CCRES", "CTACTEUN", "CTACTEVDOR", "CPTES", "PR"}));
    EXPECT_EQ(claves.at(2), QStringLiteral("CCDET"));   // the third node added
    EXPECT_EQ(claves.last(), QStringLiteral("NOVEDADES_TODOS"));
    // One row for a sample of nodes, in the order key, text, parent key, image key, expanded. An
    // empty parent marks a root. The trailing space in the two "(libro de iva) " texts is part of
    // the expected value, since the comparison below is exact.
    const struct {
        const char *clave, *texto, *padre, *imagen;
        bool expandido;
    } muestras[] = {
        {"D", "CRM", "", "CRM", true},
        {"CTACTEVDOR", "Saldos Cta.Cte. por Vendedor", "CTACTEx", "IMG8", false},
        {"CHR", "Cheques Recibidos", "CPTES", "ND", false},
        {"ART_RESUMEN_LIBROIVA", "Ventas por mes/RUBRO (libro de iva) ", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
        {"ART_RESUMEN_LIBROIVA_ITEM", "Ventas por mes/RUBRO/ITEM (libro de iva) ", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
        {"ART_DETALLE_LIBROIVA_PROFO_COMPLETO", "Ventas Detalle por Articulo(incl. Prof.)", "ARTICULOS_VENDIDOS",
         "ARCH_REL", false},
        {"ARTICULOS_FAMILIA6", "Por Nivel 6", "ARTICULOS_FAMILIA", "PR", false},
        {"ARTICULOS_FRANQUICIA3", "Comparativo por Franquicias", "ARTICULOS_FRANQUICIA", "PR", false},
        {"RESUMEN_FILTROS", "Mas Filtros", "RESUMEN", "ARCH_REL", false},
        {"GRAFICOS_VENTAS", "Grafico de venta mensual", "D", "GRAFICOS_VENTAS", false},
        {"NOVEDADES", "NOVEDADES", "D", "EVENTOS", true},
        {"NOVEDADES_TODOS", "<TODOS>", "NOVEDADES", "EVENTOS", false},
    };
    for (const auto &m : muestras) {
        const NodoReporte *n = a.Busca(QString::fromLatin1(m.clave).toLower());   // keys ignore case
        ASSERT_NE(n, nullptr) << m.clave;
        // The search used the lower case key, yet the node found must still carry its key as it
        // was first written: looking for "ctactevdor" returns the node "CTACTEVDOR".
        EXPECT_EQ(*n, (NodoReporte{QString::fromLatin1(m.clave), QString::fromLatin1(m.texto),
                                   QString::fromLatin1(m.padre), QString::fromLatin1(m.imagen), m.expandido}));
    }
    // Franchises follow the table's order: 1, 2, 4, 5, 3, 6.
    EXPECT_EQ(claves.mid(claves.indexOf(QStringLiteral("ARTICULOS_FRANQUICIA1")), 6),
              (QStringList{"ARTICULOS_FRANQUICIA1", "ARTICULOS_FRANQUICIA2", "ARTICULOS_FRANQUICIA4",
                           "ARTICULOS_FRANQUICIA5", "ARTICULOS_FRANQUICIA3", "ARTICULOS_FRANQUICIA6"}));
}

// The second argument, false, selects the supplier side. The whole key list is compared, so this
// fixes the order as well as the absence of the NOVEDADES branch that the client side has.
TEST(ArbolReportes, LadoProveedor)
{
    ContextoPrueba ctx;   // no agenda at all: the supplier side runs no query
    ArbolReportes a;
    QList<int> errores;
    ArmaArbolCRM(a, false, QStringLiteral("211010001"), ctx.ctx.gBase(), responde({}, &errores));
    // A query against this empty database would fail and be logged here, so an empty list shows
    // that none was reported.
    EXPECT_TRUE(errores.isEmpty());
    EXPECT_EQ(a.claves(), (QStringList{"D", "CTACTEx", "CCDET", "CCRES", "CTACTEUN", "CTACTEVDOR", "CPTES", "OC", "RMC",
                                       "FCC", "FPC", "NCC", "NDC", "PG", "OPG", "CHR", "ARTICULOS_VENDIDOS",
                                       "ARTICULOS_FAMILIA", "ARTICULOS_RUBRO", "ARTICULOS_CLIENTE", "ARTICULOS_PROVEEDOR",
                                       "ARTICULOS_MARCA", "ARTICULOS_ARTICULO", "ARTICULOS_VENDEDOR"}));
    // The key CHR exists on both sides with different texts: "Cheques Recibidos" for clients,
    // "Cheques Entregados" for suppliers. Code that acts on a node must not tell the side from its
    // key.
    EXPECT_EQ(a.Busca(QStringLiteral("CHR"))->texto, QStringLiteral("Cheques Entregados"));
    EXPECT_EQ(a.Busca(QStringLiteral("ARTICULOS_VENDIDOS"))->texto, QStringLiteral("Analisis de compras por Articulos"));
    EXPECT_TRUE(a.Busca(QStringLiteral("ARTICULOS_VENDIDOS"))->expandido);
}

// Tasks found in the agenda of one account become nodes under NOVEDADES, after the fixed ones. The
// same tree is then filled three times in a row, which also shows that a new call starts over
// instead of adding to the old nodes.
TEST(ArbolReportes, TareasDeLaCuenta)
{
    ContextoPrueba ctx(kAgenda);
    ctx.db.ejecuta(QStringLiteral(
        "INSERT INTO V_TA_TAREAS VALUES ('   1', 'Llamado'), ('   2', NULL), ('TODOS', 'Repetida'), ('   4', 'Otra');"
        "INSERT INTO MV_AGENDANOVEDADES (IDTAREA, CUENTA) VALUES ('   1', '112010001'), ('   1', '112010001'),"
        " ('   2', '112010001'), ('TODOS', '112010001'), ('   4', '112010002'), ('   4', '')"));
    ArbolReportes a;
    QList<int> errores;
    ArmaArbolCRM(a, true, QStringLiteral("112010001"), ctx.ctx.gBase(), responde({}, &errores));
    // The task code "TODOS" gives a key that is there already: reported, left out.
    EXPECT_EQ(errores, QList<int>{ErrorArbol::ClaveRepetida});
    ASSERT_EQ(a.cantidad(), 71);
    // The stored code is "   1" with padding, but the key is built from the trimmed code, giving
    // NOVEDADES_1.
    EXPECT_EQ(a.nodos().at(69), (NodoReporte{"NOVEDADES_1", "Llamado", "NOVEDADES", "EVENTOS", false}));
    // A NULL description does not drop the task; the node is added with an empty text.
    EXPECT_EQ(a.nodos().at(70), (NodoReporte{"NOVEDADES_2", "", "NOVEDADES", "EVENTOS", false}));

    // An empty account field asks for the account ''.
    ArmaArbolCRM(a, true, QString(), ctx.ctx.gBase(), responde({}, &errores));
    // Task 4 has a row with the account '', and that is the row found here. An empty account is
    // thus an ordinary value to match, not a request for the tasks of every account.
    EXPECT_EQ(a.claves().last(), QStringLiteral("NOVEDADES_4"));
    // A quote in the account is a value, not SQL.
    ArmaArbolCRM(a, true, QStringLiteral("' OR ''='"), ctx.ctx.gBase(), responde({}, &errores));
    // Pasted into the SQL text, this account would make the condition true for every agenda row
    // and add task nodes. Bound as a value it matches no row, so the count falls back to 69.
    EXPECT_EQ(a.cantidad(), 69);
}

// The fixed nodes do not depend on the task query: whichever way the user answers its failure, the
// tree keeps its 69 nodes.
TEST(ArbolReportes, FallaDeLaConsultaYAbandono)
{
    ContextoPrueba ctx;   // no agenda tables: the task query fails
    ArbolReportes a;
    QList<int> errores;
    ArmaArbolCRM(a, true, QString(), ctx.ctx.gBase(), responde({Respuesta::Ignorar}, &errores));
    EXPECT_EQ(errores.size(), 1);
    EXPECT_EQ(a.cantidad(), 69);
    // The handler appends to this list, so without clearing it the count below would include the
    // error of the first run.
    errores.clear();
    // The first failure is answered with a retry, which runs the query again and fails again; the
    // second answer gives up. That makes two logged errors.
    ArmaArbolCRM(a, true, QString(), ctx.ctx.gBase(), responde({Respuesta::Reintentar, Respuesta::Abortar}, &errores));
    EXPECT_EQ(errores.size(), 2);   // retried once, then left: the fixed nodes stay
    EXPECT_EQ(a.cantidad(), 69);
}

// Agrega checks before it stores. Three nodes are refused with an exception, for an unknown image,
// a repeated key and an unknown parent, and the tree is left as it was.
TEST(ArbolReportes, ImagenDesconocidaDejaElNodoAfuera)
{
    ArbolReportes a;
    a.Agrega({QStringLiteral("D"), QStringLiteral("CRM"), {}, QStringLiteral("CRM"), false});
    EXPECT_THROW(a.Agrega({QStringLiteral("X"), QStringLiteral("x"), QStringLiteral("D"), QStringLiteral("NADA"), false}),
                 ErrorEjecucion);
    // "d" collides with the "D" already added, because keys are compared without regard to case.
    EXPECT_THROW(a.Agrega({QStringLiteral("d"), QStringLiteral("otra"), {}, QStringLiteral("CRM"), false}), ErrorEjecucion);
    // The image is valid here; what fails is the parent "Z", which is not in the tree. Parents
    // must be added before their children.
    EXPECT_THROW(a.Agrega({QStringLiteral("Y"), QStringLiteral("y"), QStringLiteral("Z"), QStringLiteral("CRM"), false}),
                 ErrorEjecucion);
    EXPECT_EQ(a.cantidad(), 1);
}

// ---- parameter panel ------------------------------------------------------

TEST(PanelParametros, TablaPorClave)
{
    struct Caso {
        const char *clave;
        bool fechas, pintar, moneda, unidad, franquicia, articulo, proformas, todas;
    };
    // The match is on particular keys, not on a shared prefix: ARTICULOS_FRANQUICIA1 and 6 show
    // the franchise choice, ARTICULOS_FRANQUICIA3 sets franquiciaTodas instead, and plain
    // ARTICULOS_FRANQUICIA gets neither. The key "ctacteun" checks that case does not matter.
    const Caso casos[] = {
        {"CTACTEx", false, true, false, false, false, false, false, false},
        {"ctacteun", false, true, false, false, false, false, false, false},
        {"CTACTEVDOR", false, true, false, false, false, false, false, false},
        {"CCDET", true, true, true, true, false, false, true, false},
        {"CCRES", true, true, true, false, false, false, false, false},
        {"ART_RESUMEN_LIBROIVA_PROFO", true, false, false, true, false, false, true, false},
        {"ART_RESUMEN_LIBROIVA_PROFO_CPTE", true, false, false, true, false, false, true, false},
        {"ART_DETALLE_LIBROIVA_PROFO_COMPLETO", true, false, false, false, false, true, false, false},
        {"ARTICULOS_FRANQUICIA1", true, false, false, false, true, false, false, false},
        {"ARTICULOS_FRANQUICIA6", true, false, false, false, true, false, false, false},
        {"ARTICULOS_FRANQUICIA3", true, false, false, false, false, false, false, true},
        {"ARTICULOS_FRANQUICIA", true, false, false, false, false, false, false, false},
        {"D", true, false, false, false, false, false, false, false},
        {"NOVEDADES_   1", true, false, false, false, false, false, false, false},
        {"", true, false, false, false, false, false, false, false},
    };
    for (const Caso &c : casos) {
        const VistaParametros v = VistaParaClave(QString::fromLatin1(c.clave));
        // Whatever is not assigned below keeps its default and still takes part in the comparison.
        // The seller has no column in the table because it is expected for each of these keys.
        VistaParametros e;
        e.fechas = c.fechas;
        e.pintarClases = c.pintar;
        e.moneda = c.moneda;
        e.unidadNegocio = c.unidad;
        e.franquicia = c.franquicia;
        e.articulo = c.articulo;
        e.vendedor = true;
        e.incluyeProformas = c.proformas;
        e.franquiciaTodas = c.todas;
        EXPECT_EQ(v, e) << c.clave;
    }
}

// ---- list columns ---------------------------------------------------------

TEST(ColumnasLista, ConjuntosPorClave)
{
    // Flattens a column to "title/key/width" so that whole sets compare in one go. Titles may hold
    // a slash themselves: "Fecha/Hora//2000" is the title "Fecha/Hora", an empty key and the width
    // 2000.
    const auto textos = [](const ConjuntoColumnas &c) {
        QStringList r;
        for (const ColumnaLista &x : c.columnas) r << QStringLiteral("%1/%2/%3").arg(x.texto, x.clave).arg(x.ancho);
        return r;
    };
    EXPECT_EQ(textos(ColumnasParaClave(QStringLiteral("cptes"))),
              (QStringList{"Fecha//1500", "Comprobante//2200", "Detalle//5000", "Importe//2000", "Vendedor//2000"}));
    EXPECT_EQ(textos(ColumnasParaClave(QStringLiteral("CPTES_CHR"))),
              (QStringList{"Fecha/fecha/1500", "Comprobante/comprobante/2200", "Detalle/detalle/3000", "Banco/banco/2000",
                           "Nro de Cheque/nro_cheque/2000", "Importe/importe/1500", "Vencimiento/vencimiento/1500"}));
    EXPECT_EQ(textos(ColumnasParaClave(QStringLiteral("NOVEDADES_TODOS"))),
              (QStringList{"Fecha/Hora//2000", "Tipo//5000", "Operador//1500", "Asunto//1500", "Contacto//1500",
                           "Observaciones//1500"}));
    // A single task needs no Tipo column, so the set has five columns instead of six. The width
    // 5000 belongs to the second position, not to a title: here it goes to Operador, while under
    // NOVEDADES_TODOS it goes to Tipo.
    EXPECT_EQ(textos(ColumnasParaClave(QStringLiteral("novedades_   1"))),
              (QStringList{"Fecha/Hora//2000", "Operador//5000", "Asunto//1500", "Contacto//1500", "Observaciones//1500"}));
    EXPECT_EQ(textos(ColumnasParaClave(QStringLiteral("ARCHIVOS_RELACIONADOS"))),
              (QStringList{"Ruta//8000", "Observaciones//2200"}));
    EXPECT_EQ(ColumnasParaClave(QStringLiteral("PRECIOS_VENTA")).columnas.size(), 7);
    // Chart keys set the grafico flag and bring no columns.
    for (const char *k : {"GRAFICOS_VENTAS", "graficos_cobranzas"}) {
        EXPECT_TRUE(ColumnasParaClave(QLatin1StringView(k)).grafico);
        EXPECT_TRUE(ColumnasParaClave(QLatin1StringView(k)).columnas.isEmpty());
    }
    // A key without a column set gives an empty list too, so callers must look at the flag, not at
    // the lack of columns, to know that a chart is wanted.
    EXPECT_FALSE(ColumnasParaClave(QStringLiteral("FC")).grafico);
    EXPECT_TRUE(ColumnasParaClave(QStringLiteral("FC")).columnas.isEmpty());
}

// ---- layout ---------------------------------------------------------------

TEST(Disposicion, ReglasDelTamano)
{
    DisposicionVentana d;
    // The first width, 19200, sizes the parameter frame and utilNet; the second, 19080, sizes the
    // list, and through it the browser and the chart. Swapping the two would shift these results
    // by 120.
    AlCambiarTamano(d, 19200, 19080, 12000);
    EXPECT_EQ(d.frmParam.width(), 19200 - 240 - 255);
    EXPECT_EQ(d.arbol.width(), 3240);
    EXPECT_EQ(d.arbol.height(), 12000 - 1695 - 255 - 720);
    EXPECT_EQ(d.lista.height(), d.arbol.height() - 360);
    EXPECT_EQ(d.lista.width(), 19080 - 3240 - 760 - 255);
    EXPECT_EQ(d.navegador.left(), 0 + 3240 + 180);
    EXPECT_EQ(d.navegador.width(), d.lista.width() + 300);
    EXPECT_EQ(d.navegador.height(), d.arbol.height());
    EXPECT_EQ(d.grafico.height(), d.lista.height());
    EXPECT_EQ(d.grafico.width(), d.lista.width());
    EXPECT_EQ(d.grafico.left(), 3240 + 50);
    EXPECT_EQ(d.utilNet.width(), 19200);
    // Tops and the list view's left stay as designed.
    EXPECT_EQ(d.arbol.top(), 2520);
    EXPECT_EQ(d.lista.left(), 3720);
    EXPECT_EQ(d.navegador.top(), 2400);
}

// A step whose result would be negative is skipped and the old size stays, while the other steps
// still run.
TEST(Disposicion, VentanaMuyChicaSaltaLosPasosNegativos)
{
    DisposicionVentana d;
    AlCambiarTamano(d, 19200, 19080, 12000);
    const double altoArbol = d.arbol.height();
    // 2000 - 1695 - 255 - 720 is -670, so the tree keeps its 9330. The list and the browser are
    // then worked out from that kept height.
    AlCambiarTamano(d, 19200, 19080, 2000);   // less than 1695 + 255 + 720
    EXPECT_EQ(d.arbol.height(), altoArbol);
    EXPECT_EQ(d.lista.height(), altoArbol - 360);
    EXPECT_EQ(d.navegador.height(), altoArbol);
    // The frame would get 300 - 240 - 255 = -195 and keeps its width. Height and width are judged
    // apart, so the tree height is still updated.
    AlCambiarTamano(d, 300, 200, 12000);   // too narrow: widths kept, the rest applies
    EXPECT_EQ(d.frmParam.width(), 19200 - 240 - 255);
    EXPECT_EQ(d.arbol.height(), 12000 - 1695 - 255 - 720);
}

// ContraerArbol is a toggle whose state is the caption of the button: "<" means the tree is open,
// ">" that it is collapsed.
TEST(Disposicion, ContraerYExpandirElArbol)
{
    DisposicionVentana d;
    AlCambiarTamano(d, 19200, 19080, 12000);
    const QRectF antes = d.navegador;
    ContraerArbol(d);
    EXPECT_EQ(d.captionContraer, QStringLiteral(">"));
    EXPECT_EQ(d.arbol.width(), 0);
    EXPECT_EQ(d.navegador.left(), 0);
    // The browser goes from left 3420 and width 15125 to left 0 and width 18365. It gains the 3240
    // of the tree but moves left by 3420, so its right edge ends 180 further in.
    EXPECT_EQ(d.navegador.right(), antes.right() - 180);
    EXPECT_EQ(d.botonContraer.right(), 0);   // on the side panel's strip, clear of the browser
    ContraerArbol(d);
    EXPECT_EQ(d.captionContraer, QStringLiteral("<"));
    EXPECT_EQ(d.navegador, antes);
    EXPECT_EQ(d.botonContraer.left(), 3240);
    // A caption that is neither of the two signs makes the call do nothing.
    d.captionContraer = QStringLiteral("?");
    ContraerArbol(d);
    EXPECT_EQ(d.navegador, antes);
}

// The user can set the tree width. FijaAnchoArbol stores it within bounds, and the next
// AlCambiarTamano places the list, browser, chart, button and divider from it.
TEST(Disposicion, ArbolArrastradoYSuDivisor)
{
    DisposicionVentana d;
    AlCambiarTamano(d, 19200, 19080, 12000);
    // As designed: the divider and the button fill the gap between tree and browser.
    EXPECT_EQ(LugarDivisor(d), QRectF(3240, 2400, 180, d.arbol.bottom() - 2400));
    EXPECT_EQ(d.botonContraer, QRectF(3240, 2520, 180, 495));
    FijaAnchoArbol(d, 5000, 19080);
    AlCambiarTamano(d, 19200, 19080, 12000);
    EXPECT_EQ(d.arbol.width(), 5000);
    // The gap of 480 is the designed one: 3240 + 480 = 3720, the left of the list in the first
    // layout test.
    EXPECT_EQ(d.lista.left(), 5000 + 480);
    EXPECT_EQ(d.lista.width(), 19080 - 5000 - 760 - 255);
    EXPECT_EQ(d.navegador.left(), 5000 + 180);
    EXPECT_EQ(d.grafico.left(), 5000 + 50);
    EXPECT_EQ(d.botonContraer.left(), 5000);
    EXPECT_EQ(LugarDivisor(d).left(), 5000);
    // Bounds: a readable tree and a readable browser.
    FijaAnchoArbol(d, 100, 19080);
    EXPECT_EQ(d.anchoArbol, Disposicion::ArbolMasAngosto);
    FijaAnchoArbol(d, 99999, 19080);
    // The upper bound is 15065. With that tree the list formula, 19080 - 15065 - 760 - 255, leaves
    // exactly 3000.
    EXPECT_EQ(d.anchoArbol, 19080 - 255 - 760 - 3000);
}

// Resizing must respect the collapsed state and still prepare the open one. After reopening, the
// layout has to equal that of a window which was never collapsed.
TEST(Disposicion, ArbolPlegadoSigueAsiAlCambiarTamano)
{
    DisposicionVentana d, referencia;
    AlCambiarTamano(d, 19200, 19080, 12000);
    ContraerArbol(d);
    AlCambiarTamano(d, 24000, 23880, 14000);   // e.g. maximised while collapsed
    EXPECT_EQ(d.arbol.width(), 0);
    EXPECT_EQ(d.navegador.left(), 0);
    EXPECT_TRUE(LugarDivisor(d).isEmpty());
    EXPECT_EQ(d.botonContraer.right(), 0);
    ContraerArbol(d);
    AlCambiarTamano(referencia, 24000, 23880, 14000);
    EXPECT_EQ(d.navegador, referencia.navegador);
    EXPECT_EQ(d.arbol, referencia.arbol);
    EXPECT_EQ(d.botonContraer, referencia.botonContraer);
}

// Chooses where the window opens from the saved geometry and the screens present. The normal
// rectangle is the inside of the window and marco the outer frame; a saved place is used if it can
// still be reached on a screen.
TEST(GeometriaVentana, DondeAbre)
{
    const QList<QRect> pantallas = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
    const auto guardada = [](QRect normal, QRect marco, bool max) {
        GeometriaGuardada g;
        g.normal = normal;
        g.marco = marco;
        g.maximizada = max;
        return g;
    };
    // inicial is the index of the starting screen, used when the saved place cannot be.
    struct Caso {
        const char *nombre;
        GeometriaGuardada g;
        int inicial;
        QRect normal;
        bool maximizar;
    };
    // The frame margins come from the saved pair: {100, 130, 800, 600} inside {95, 100, 810, 635}
    // leaves 5 left, 30 above, 5 right and 5 below. On the second screen, 1280 by 1024 at x 1600,
    // that gives x 1605, y 30, 1270 by 989. The last case has a frame that does not surround its
    // area, so no margins are taken off, and its index 7 is out of range, so the first screen
    // serves.
    const Caso casos[] = {
        {"nothing saved: maximised, the whole screen when nothing maximises it", {}, 0, QRect(0, 0, 1600, 1000), true},
        {"saved on the first screen", guardada({100, 130, 800, 600}, {95, 100, 810, 635}, false), 0,
         QRect(100, 130, 800, 600), false},
        {"saved maximised on the second screen", guardada({1700, 60, 900, 700}, {1695, 30, 910, 735}, true), 0,
         QRect(1700, 60, 900, 700), true},
        {"its screen is gone: maximised on the starting one, less the frame",
         guardada({3000, 60, 900, 700}, {2995, 30, 910, 735}, false), 1, QRect(1605, 30, 1270, 989), true},
        {"title bar above the screen: not taken", guardada({100, 20, 800, 600}, {95, -10, 810, 635}, false), 0,
         QRect(5, 30, 1590, 965), true},
        {"frame not around the area: as nothing saved", guardada({100, 130, 800, 600}, {0, 0, 10, 10}, false), 7,
         QRect(0, 0, 1600, 1000), true},
    };
    for (const Caso &c : casos) {
        const PlanGeometria p = PlanApertura(c.g, pantallas, c.inicial);
        EXPECT_EQ(p.normal, c.normal) << c.nombre;
        EXPECT_EQ(p.maximizar, c.maximizar) << c.nombre;
    }
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("ventana.ini"));
    // Reading before anything was saved gives a geometry that is not valid, without an error to
    // handle.
    EXPECT_FALSE(LeeGeometria(archivo).valida());
    GeometriaGuardada g = guardada({100, 130, 800, 600}, {95, 100, 810, 635}, true);
    // The tree width travels in the same file as the window geometry, so it is part of the round
    // trip.
    g.anchoArbol = 4200;
    GuardaGeometria(g, archivo);
    const GeometriaGuardada leida = LeeGeometria(archivo);
    EXPECT_EQ(leida.normal, g.normal);
    EXPECT_EQ(leida.marco, g.marco);
    EXPECT_TRUE(leida.maximizada);
    EXPECT_EQ(leida.anchoArbol, 4200);
}

// Opens and closes the side panel by repeated calls, each taking the current width and returning
// the next. The loops end only if the widths keep moving towards the limit.
TEST(Disposicion, PanelLateralPasoAPaso)
{
    double ancho = Disposicion::PanelCerrado;
    int pasos = 0;
    while (ancho < Disposicion::PanelAbierto) {
        const double siguiente = SiguienteAnchoApertura(ancho);
        EXPECT_GE(siguiente - ancho, 1.0);
        ancho = siguiente;
        ++pasos;
    }
    EXPECT_EQ(ancho, 4900);
    // From 255 to 4900 there are 4645 twips: 309 steps of 15 reach 4890, and the last one is cut
    // to 10 so as to land exactly on the limit.
    EXPECT_EQ(pasos, 310);   // one pixel (15 twips) a step
    while (ancho > Disposicion::PanelCerrado) ancho = SiguienteAnchoCierre(ancho);
    EXPECT_EQ(ancho, 255);
}

// ---- page commands --------------------------------------------------------

TEST(ComandosPagina, EtiquetasYBotones)
{
    // Blanks around the label are ignored as well.
    EXPECT_EQ(AccionUtilNet(QStringLiteral(" ejecutar ")), AccionPagina::Ejecutar);
    EXPECT_EQ(AccionUtilNet(QStringLiteral("Atras")), AccionPagina::Atras);
    EXPECT_EQ(AccionUtilNet(QStringLiteral("ADELANTE")), AccionPagina::Adelante);
    EXPECT_EQ(AccionUtilNet(QStringLiteral("configurarimpresora")), AccionPagina::ConfigurarImpresora);
    EXPECT_EQ(AccionUtilNet(QStringLiteral("PANTALLA")), AccionPagina::Pantalla);
    EXPECT_EQ(AccionUtilNet(QStringLiteral("salir")), AccionPagina::Cerrar);
    EXPECT_EQ(AccionUtilNet(QStringLiteral("CERRAR")), AccionPagina::Cerrar);
    EXPECT_EQ(AccionUtilNet(QStringLiteral("MAIL")), AccionPagina::Ninguna);
    EXPECT_EQ(AccionToolbar1(QStringLiteral("mail")), AccionPagina::Compartir);
    EXPECT_EQ(AccionToolbar1(QStringLiteral("BUSCAR_TEXTO")), AccionPagina::Buscar);
    EXPECT_EQ(AccionToolbar1(QStringLiteral("IMPR_CFG")), AccionPagina::ConfigurarImpresora);
    EXPECT_EQ(AccionToolbar1(QStringLiteral("VISTA_PRELIMINAR")), AccionPagina::Pantalla);
    EXPECT_EQ(AccionToolbar1(QStringLiteral("ATRAS")), AccionPagina::Ninguna);
    EXPECT_EQ(AccionToolbar2(QStringLiteral("back")), AccionPagina::Atras);
    EXPECT_EQ(AccionToolbar2(QStringLiteral("NEXT")), AccionPagina::Adelante);
}

TEST(ComandosPagina, NombresYDirecciones)
{
    // Hour, minute and second are joined without leading zeros, so 9:05:03 gives 953.
    EXPECT_EQ(NombrePaginaCRM(QTime(9, 5, 3)), QStringLiteral("CRM_953.html"));
    // 1, 23, 45 and 12, 3, 45 both join to 12345. Two times of day can share a name, so it must
    // not be used as a unique key.
    EXPECT_EQ(NombrePaginaCRM(QTime(1, 23, 45)), NombrePaginaCRM(QTime(12, 3, 45)));
    EXPECT_EQ(TextoUrlNavegarA(QStringLiteral("C:\\Temp\\x.html")), QStringLiteral("file:///C:/Temp/x.html"));
    EXPECT_EQ(TextoUrlNavegarA(QStringLiteral("/tmp/x.html")), QStringLiteral("file:///tmp/x.html"));
    EXPECT_EQ(UrlNavegarA(QStringLiteral("/tmp/x.html")), QUrl(QStringLiteral("file:///tmp/x.html")));
    // In the text of a URL a # would start the fragment and cut the name short. The path has to
    // come back whole, with its space and its #.
    EXPECT_EQ(UrlNavegarA(QStringLiteral("/tmp/a b#1.html")).toLocalFile(), QStringLiteral("/tmp/a b#1.html"));
}

// Gathers what the mail window needs: recipient from the account row, sender from the row of the
// current user, body from the page file, and the attachments.
TEST(ComandosPagina, DatosDelCorreo)
{
    ContextoPrueba ctx(QStringLiteral(
        "CREATE TABLE MA_CUENTASADIC (CODIGO VARCHAR(15) COLLATE SERVIDOR PRIMARY KEY, Mail VARCHAR(255) COLLATE SERVIDOR);"
        "CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(50) COLLATE SERVIDOR PRIMARY KEY, email_usuario VARCHAR(100) COLLATE SERVIDOR);"
        "INSERT INTO MA_CUENTASADIC VALUES ('112010001', 'cliente@ejemplo.com');"
        "INSERT INTO TA_USUARIOS VALUES ('VENTAS', 'ventas@teska.com.ar')"));
    DLL_BaseDatos &base = ctx.ctx.gBase();
    base.Usuario = QStringLiteral("VENTAS");
    QTemporaryDir dir;
    const QString pagina = dir.filePath(QStringLiteral("CRM_953.html"));
    QFile f(pagina);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte E9 is é in Latin-1 and is not valid UTF-8 by itself. The message expected below has
    // the é and no line breaks, so the page is decoded as a single byte encoding and its CR LF
    // pairs are dropped.
    f.write("<HTML>\r\n<BODY>Jos\xE9</BODY>\r\n</HTML>\r\n");
    // Closing flushes the page to disk before it is read back through its path.
    f.close();

    QString de;
    const std::optional<EnvioPagina> e =
        PreparaEnvioPagina(base, pagina, dir.filePath(QStringLiteral("Style_VedeROZO.css")), QStringLiteral(" 112010001 "), &de);
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->MostrarAntes);
    EXPECT_EQ(e->ArchivoWeb, pagina);
    EXPECT_EQ(e->Para, QStringLiteral("cliente@ejemplo.com"));
    EXPECT_EQ(e->De, QStringLiteral("ventas@teska.com.ar"));
    EXPECT_EQ(e->Mensaje, QStringLiteral("<HTML><BODY>José</BODY></HTML>"));
    // The attachments are one string, page first and style sheet second, parted by a semicolon.
    EXPECT_EQ(e->archAdjunto, pagina + u';' + dir.filePath(QStringLiteral("Style_VedeROZO.css")));

    // No page yet: the sender is looked up, no window opens.
    EXPECT_FALSE(PreparaEnvioPagina(base, QString(), QString(), QStringLiteral("112010002"), &de).has_value());
    EXPECT_EQ(de, QStringLiteral("ventas@teska.com.ar"));
    // No account row, no style sheet.
    const std::optional<EnvioPagina> sinCuenta = PreparaEnvioPagina(base, pagina, QString(), QStringLiteral("9"));
    ASSERT_TRUE(sinCuenta.has_value());
    // An account without a row does not stop the mail; the recipient is just left empty.
    EXPECT_EQ(sinCuenta->Para, QString());
    // The semicolon stays even with no style sheet, so whoever splits this string must accept an
    // empty second part.
    EXPECT_EQ(sinCuenta->archAdjunto, pagina + u';');
}

TEST(Navegador, BanderasDeChromium)
{
    EXPECT_EQ(BanderasChromium(QByteArray(), false), QByteArray("--disable-gpu"));
    // The second argument adds --no-sandbox, after --disable-gpu.
    EXPECT_EQ(BanderasChromium(QByteArray(), true), QByteArray("--disable-gpu --no-sandbox"));
    // The user's own flags stay, and none is added twice.
    EXPECT_EQ(BanderasChromium(QByteArray(" --lang=es --no-sandbox "), true),
              QByteArray("--lang=es --no-sandbox --disable-gpu"));
}

// ---- lists ----------------------------------------------------------------

TEST(ListasPrincipal, ItemsYCodigos)
{
    // The item holds the trimmed code twice, before the dash and again after 100 spaces, so
    // CodigoDeItem can get the code back from the text alone. An empty item gives an empty code.
    const QString item = ItemCodigoDescripcion(QStringLiteral("   3 "), QStringLiteral(" Rosario "));
    EXPECT_EQ(item, QStringLiteral("3 - Rosario") + QString(100, u' ') + QStringLiteral("3"));
    EXPECT_EQ(CodigoDeItem(item), QStringLiteral("3"));
    EXPECT_EQ(CodigoDeItem(QString()), QString());
}

} // namespace
