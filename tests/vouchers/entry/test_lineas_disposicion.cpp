// The layout of the line grids by voucher type and settings, the cell
// editors' properties, column visibility and the settings read when the
// voucher services are created.

#include "entorno_lineas.h"

#include <map>
#include <optional>

using namespace lineas_prueba;

namespace {

// Width and caption travel together so that one EXPECT_EQ checks both and a failure prints both
// through the operator below.
struct Columna {
    double ancho;
    QString titulo;
    // Widths are compared exactly, as doubles. That holds here because the expected widths are
    // whole numbers; computed ones, such as the cap further down, use EXPECT_DOUBLE_EQ instead.
    bool operator==(const Columna &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Columna. Without it a failure would show raw bytes.
std::ostream &operator<<(std::ostream &os, const Columna &c)
{
    return os << "(" << c.ancho << ", \"" << c.titulo.toStdString() << "\")";
}

// What a case changes, by grid and column: a width and, when given, a caption.
struct Cambio {
    char grilla;   // 'T' tasks, 'A' articles, 'O' other concepts
    int columna;
    // Replaces the base width even when a case is about the caption only, so such a row must
    // repeat the unchanged width, as the "Artículo Interno" row does with 15.
    double ancho;
    // Left out, the caption must stay as in the base layout. An empty QString() is different: it
    // demands that the caption be blank.
    std::optional<QString> titulo = std::nullopt;
};

// One row of the layout table. It lists only the differences from a plain "FC" layout; whatever it
// does not list must be equal to that base.
struct Caso {
    const char *nombre;
    QString tc;
    // Setting names and values, fixed in the session before the voucher services are created.
    QList<QPair<QString, QString>> datos;
    QList<Cambio> cambios;
    bool maderera = false;
    // Empty stands for "V_TESKA", which the loop fills in.
    QString programa;
};

// A full set of grids and editors in memory. The grids start at 2 by 2, so any other size seen
// afterwards was set by InicializaGrids.
struct DisposicionLineasDisposicion {
    GrillaMemoria tareas{2, 2, kUnidadesPorTwip}, articulos{2, 2, kUnidadesPorTwip}, otros{2, 2, kUnidadesPorTwip},
        totales{2, 2, kUnidadesPorTwip};
    EditorMemoria e1{QStringLiteral("TxtEdit")}, e2{QStringLiteral("TxtEdit2")}, e3{QStringLiteral("TxtEdit3")};

    // Any letter other than 'T' and 'A' gives the other-concepts grid, so a mistyped letter in a
    // Cambio would not be reported here.
    GrillaMemoria &de(char g) { return g == 'T' ? tareas : g == 'A' ? articulos : otros; }
    // The caption is the text of row 0, the heading row.
    Columna columna(char g, int c) { return {de(g).ColWidth(c), de(g).TextMatrix(0, c)}; }
};

// The columns a screen shows.
QList<int> visibles(const GrillaMemoria &g)
{
    // Only a width of 0 counts as hidden. A column never laid out reports -1 and would therefore
    // be listed as shown.
    QList<int> r;
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ColWidth(c) != 0) r << c;
    return r;
}

// Amounts hidden: descriptions take the widths of the amounts.
const QList<Cambio> kSinImportes = {
    {'A', ColArticulo::Descripcion, 29 + 11 + 10}, {'A', ColArticulo::Importe, 0}, {'A', ColArticulo::TotalFinal, 0},
    {'T', ColTarea::Descripcion, 37 + 11 + 11},    {'T', ColTarea::Importe, 0},    {'T', ColTarea::Total, 0},
    {'O', ColOtroConcepto::Detalle, 52 + 8 + 8},   {'O', ColOtroConcepto::ImporteSinIva, 0},
    {'O', ColOtroConcepto::Importe, 0},
};
// A stock type: wider description (39X plus the price less 480 twips), unit
// and quantity; no price, total, VAT, tax or discount column.
const QList<Cambio> kStock = {
    {'A', ColArticulo::Descripcion, 39 + 11 - 4},
    {'A', ColArticulo::Unidad, 8},
    {'A', ColArticulo::Cantidad, 13},
    {'A', ColArticulo::PorcDtoArticulo, 0, QString()},
    {'A', ColArticulo::Importe, 0},
    {'A', ColArticulo::TotalFinal, 0, QString()},
    {'A', ColArticulo::TasaIva, 0, QString()},
    {'A', ColArticulo::Impuestos, 0, QString()},
    {'A', ColArticulo::Itc, 0, QString()},
};
// Purchase types only gain columns; the widths of the others stay as in the base.
const QList<Cambio> kCompras = {
    {'A', ColArticulo::PrecioProveedor, 10}, {'A', ColArticulo::Descuentos, 10}, {'A', ColArticulo::Recargos, 10},
    {'A', ColArticulo::TotImpInt, 10},       {'A', ColArticulo::TotSinImpInt, 10},
};
// Added on top of kCompras. The discount column takes its room from its neighbours: 14 + 26 + 5 +
// 10 is 55, the same as 15 + 29 + 11 without it.
const QList<Cambio> kDescuento = {
    {'A', ColArticulo::Codigo, 14}, {'A', ColArticulo::Descripcion, 26},
    {'A', ColArticulo::PorcDtoArticulo, 5}, {'A', ColArticulo::Importe, 10},
};

} // namespace

// Lays out a whole set of grids in one call, so that tests differ only in voucher type and in the
// settings fixed beforehand.
class Disposicion_ : public EntornoLineas {
protected:
    void dispone(DisposicionLineasDisposicion &d, const QString &tc, bool conTotales = true)
    {
        // Column widths are capped by the width of the articles grid. A very wide grid keeps that
        // cap out of the way, so the tests see the nominal widths.
        d.articulos.setWidth(1.0e6);
        ClsCmnCptes cmn;
        // Created on each call and not kept in the fixture, because some settings are read at
        // creation. Settings must therefore be fixed before calling dispone.
        cmn.InicializaGrids(&d.tareas, &d.articulos, &d.otros, &d.e1, &d.e2, &d.e3, UnoPorLetra, tc,
                            conTotales ? &d.totales : nullptr);
    }
};

TEST_F(Disposicion_, UnaFacturaSinAjustesMuestraLasColumnasDeSiempre)
{
    DisposicionLineasDisposicion d;
    // Leftover text, so that the empty editor checked at the end proves that the layout cleared
    // it.
    d.e3.setText(QStringLiteral("resto"));
    dispone(d, QStringLiteral("FC"));

    EXPECT_EQ(d.articulos.Rows(), 2);
    EXPECT_EQ(d.articulos.Cols(), 120);
    EXPECT_EQ(d.articulos.FontSize(), 10);
    // A sample of the 120 columns, with width and caption. The list of visible columns below
    // covers the rest, since any unlisted column with a width other than 0 would appear there.
    const QList<QPair<int, Columna>> articulos = {
        {0, {15, "Codigo"}}, {1, {29, "Descripcion"}}, {2, {0, "Lista"}}, {3, {0, ""}}, {4, {0, ""}},
        {5, {4, "UD"}}, {6, {0, "Dep."}}, {7, {0, "Imp. Lista"}}, {8, {6, "Cant."}}, {9, {0, "Entregado"}},
        {10, {0, "AuxCoeficiente"}}, {11, {0, ""}}, {12, {0, ""}}, {13, {0, "% Dto."}}, {14, {0, "% Dto."}},
        {17, {11, "Importe"}}, {18, {0, "Total"}}, {21, {10, "TOTAL"}}, {24, {0, "AuxNroLote"}},
        {25, {0, "AuxNroSerie"}}, {28, {0, "AuxRubroArticulo"}}, {34, {0, "AuxStockDisponible"}}, {36, {10, "IVA"}},
        {40, {0, "Lote_Aduana"}}, {43, {10, "Impuestos"}}, {66, {5, "Bl/Pq"}}, {89, {0, ""}}, {90, {0, ""}},
        {91, {0, "EnComodato"}}, {96, {0, "ITC"}}, {100, {11, "Cod.Proveedor"}}, {107, {0, "Descuentos"}},
        {109, {0, "Precio Proveedor"}}, {119, {0, "AuxCodigoPercepcion"}},
    };
    for (const auto &[c, esperada] : articulos) EXPECT_EQ(d.columna('A', c), esperada) << "articulos " << c;
    // Also catches columns that were not laid out at all, whose width would be -1 and not 0.
    EXPECT_EQ(visibles(d.articulos), (QList<int>{0, 1, 5, 8, 17, 21, 36, 43, 66, 100}));
    EXPECT_EQ(d.articulos.ColAlignment(0), AlineacionColumna::IzquierdaCentro);
    EXPECT_EQ(d.articulos.ColAlignment(1), AlineacionColumna::IzquierdaCentro);
    // The quantity column keeps the general alignment; only code and description are checked as
    // left-aligned.
    EXPECT_EQ(d.articulos.ColAlignment(8), AlineacionColumna::General);

    EXPECT_EQ(d.tareas.Cols(), 24);
    const QList<QPair<int, Columna>> tareas = {
        {0, {7, "Codigo"}}, {1, {37, "Descripcion"}}, {2, {7, "Cantidad"}}, {3, {11, "Importe"}}, {4, {11, "Total"}},
        {5, {0, "AuxEsExento"}}, {11, {0, "CodigoOriginal"}}, {20, {0, "AuxFhEntrega"}}, {23, {0, "AuxTasaIVA"}},
        // Not laid out: as the grid has them.
        {21, {-1, ""}}, {22, {-1, ""}},
    };
    for (const auto &[c, esperada] : tareas) EXPECT_EQ(d.columna('T', c), esperada) << "tareas " << c;

    // Seven columns exist but only 0 to 5 are laid out; column 6 still has the grid's own -1.
    EXPECT_EQ(d.otros.Cols(), 7);
    const QList<QPair<int, Columna>> otros = {{0, {52, "Detalle"}}, {1, {8, "Importe S/Iva"}}, {2, {8, "Importe"}},
                                              {3, {0, "Cuenta"}}, {4, {0, ""}}, {5, {0, ""}}, {6, {-1, ""}}};
    for (const auto &[c, esperada] : otros) EXPECT_EQ(d.columna('O', c), esperada) << "otros " << c;

    // The totals grid grows from 2 by 2 to 5 by 3, heading row included.
    EXPECT_EQ(d.totales.Rows(), 5);
    EXPECT_EQ(d.totales.Cols(), 3);
    EXPECT_EQ((QList<Columna>{{d.totales.ColWidth(0), d.totales.TextMatrix(0, 0)},
                              {d.totales.ColWidth(1), d.totales.TextMatrix(0, 1)},
                              {d.totales.ColWidth(2), d.totales.TextMatrix(0, 2)}}),
              (QList<Columna>{{50, "Descripcion"}, {15, "Cantidad ITEM'S"}, {10, "Cantidad"}}));

    EXPECT_FALSE(d.e1.Visible());
    EXPECT_FALSE(d.e2.Visible());
    EXPECT_TRUE(d.e3.Text().isEmpty());
}

// Compares every column of the three grids with the base layout, so a setting that alters a column
// it should leave alone fails as well as one that does nothing.
TEST_F(Disposicion_, CadaTipoYAjusteCambiaSoloSusColumnas)
{
    // Takes the first list by value, so the shared constants are not altered. Entries of the
    // second list come last and win: for "OT" the task description is first 59, then 37 + 11 + 11
    // + 7 = 66.
    auto mas = [](QList<Cambio> a, const QList<Cambio> &b) { return a << b; };
    // Values are not all read alike: " si " turns on the purchase discount, while "SI " does not
    // turn on the sales one. Several rows expect no change at all, to show that a setting is
    // ignored for that voucher type. With sales discount and price list together, 13 + 23 + 4 + 5
    // + 10 is again the 55 of the base.
    const QList<Caso> casos = {
        {"orden de produccion", "OP", {}, kSinImportes},
        {"orden de trabajo sin importes ni deposito", "OT",
         {{"NoMostrarImportesEnOT", "SI"}, {"PideDepositoEnCptes", "SI"}},
         mas(kSinImportes, {{'T', ColTarea::Descripcion, 37 + 11 + 11 + 7}, {'T', ColTarea::Cantidad, 0}})},
        {"orden de trabajo con importes", "ot", {{"NoMostrarImportesEnOT", "no"}, {"PideDepositoEnCptes", "SI"}}, {}},
        {"presupuesto sin deposito", "PR", {{"PideDepositoEnCptes", "SI"}}, {}},
        {"deposito", "FC", {{"PideDepositoEnCptes", "si"}}, {{'A', ColArticulo::Deposito, 4}}},
        {"entregado en mostrador", "FC", {{"entregado_mostrador", "SI"}}, {{'A', ColArticulo::Entregado, 8}}},
        {"entregado no en un pedido", "NP", {{"entregado_mostrador", "SI"}}, {}},
        {"tipo de stock", "AJP", {}, kStock},
        {"compras", "FCC", {}, kCompras},
        {"descuento de compras recortado", "FCC", {{"ComprasDescuentoPorArticulo", " si "}}, mas(kCompras, kDescuento)},
        {"descuento y lista de ventas", "FC",
         {{"V_DescuentoPorArticulos", "SI"}, {"V_ListaPreciosPorItemArticulos", "SI"}},
         {{'A', ColArticulo::Codigo, 13}, {'A', ColArticulo::Descripcion, 23}, {'A', ColArticulo::Lista, 4},
          {'A', ColArticulo::PorcDtoArticulo, 5}, {'A', ColArticulo::Importe, 10}}},
        {"descuento con un blanco", "FC", {{"V_DescuentoPorArticulos", "SI "}}, {}},
        {"descuento y lista de ventas en compras", "FCC",
         {{"V_DescuentoPorArticulos", "SI"}, {"V_ListaPreciosPorItemArticulos", "SI"}}, kCompras},
        {"unidades equivalentes", "FC", {{"ConfirmaUDEquiv", "SI"}},
         {{'A', ColArticulo::UnidadEquiv, 7, "UDEquiv"}, {'A', ColArticulo::CantidadEquiv, 9, "Cant. Equiv"}}},
        {"maderera", "FC", {}, {{'A', ColArticulo::Espesor, 7, "Espesor"}, {'A', ColArticulo::Ancho, 7, "Ancho"},
                                {'A', ColArticulo::Largo, 7, "Largo"}, {'A', ColArticulo::UnidadPrecio, 4, "UDP"},
                                {'A', ColArticulo::ImporteUnidad, 9, "Importe"}, {'A', ColArticulo::Importe, 0},
                                {'A', ColArticulo::MetrosLineales, 10, "ML/M2"}},
         true},
        {"maderera en compras", "FCC", {}, kCompras, true},
        {"devolucion con lotes y series", "DVPE", {},
         mas(kStock, {{'A', ColArticulo::NroLote, 12, "Nro. Lote"}, {'A', ColArticulo::NroSerie, 13, "Nro. Serie"}})},
        {"impuesto a los combustibles", "FC", {{"TransporteCombustibles", "SI"}}, {{'A', ColArticulo::Itc, 10}}},
        {"impuesto a los combustibles en stock", "AJP", {{"TransporteCombustibles", "SI"}}, kStock},
        {"nombre de los articulos", "FC", {{"NombreArticulos", "ARTÍCULO interno"}},
         {{'A', ColArticulo::Codigo, 15, "Artículo Interno"}}},
        {"tipo desconocido", "ZZ", {}, {}},
        {"tipo desconocido en el programa de stock", "ZZ", {}, kStock, false, "v_prasko"},
    };

    // Laid out before the loop touches the session, so it reflects "FC" without any of the cases'
    // settings.
    DisposicionLineasDisposicion base;
    dispone(base, QStringLiteral("FC"));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Settings live in the session and would otherwise carry over from one case to the next.
        p.ctx.sesion.gDatosFijados.clear();
        for (const auto &[clave, valor] : caso.datos) fija(clave, valor);
        // Assigned in each round, not just when true, because this state outlives the case that
        // sets it.
        MasUsadas().gMaderera = caso.maderera;
        // The program name matters for an unknown type: "ZZ" gets the plain layout under "V_TESKA"
        // and the stock layout under "v_prasko".
        p.ctx.sesion.gNombrePrograma = caso.programa.isEmpty() ? QStringLiteral("V_TESKA") : caso.programa;
        // New grids for each case; reused ones could hide a column that the layout failed to set.
        DisposicionLineasDisposicion d;
        dispone(d, caso.tc);
        for (char g : {'T', 'A', 'O'}) {
            for (int c = 0; c < d.de(g).Cols(); ++c) {
                Columna esperada = base.columna(g, c);
                // There is no break on a match, so when a column appears twice the last entry
                // decides. The lists joined by `mas` depend on this.
                for (const Cambio &cambio : caso.cambios) {
                    if (cambio.grilla != g || cambio.columna != c) continue;
                    esperada.ancho = cambio.ancho;
                    if (cambio.titulo) esperada.titulo = *cambio.titulo;
                }
                EXPECT_EQ(d.columna(g, c), esperada) << g << " columna " << c;
            }
        }
    }
}

TEST_F(Disposicion_, NingunaColumnaPasaElAnchoDeLaGrillaSalvoElCodigo)
{
    DisposicionLineasDisposicion d;
    // Narrower than the 15 of the code column and the 29 of the description, so that the cap comes
    // into play.
    d.articulos.setWidth(14);
    ClsCmnCptes().InicializaGrids(nullptr, &d.articulos, nullptr, nullptr, nullptr, nullptr, UnoPorLetra,
                                  QStringLiteral("FC"));
    // The cap is the grid's width less 400 twips. Description (29) and amount (11) are cut down to
    // it, the unit column (4) is already below it, and the code column keeps 15 although that
    // exceeds the whole grid.
    const double tope = 14 - 400 * kUnidadesPorTwip;
    EXPECT_EQ(d.articulos.ColWidth(ColArticulo::Codigo), 15);
    EXPECT_DOUBLE_EQ(d.articulos.ColWidth(ColArticulo::Descripcion), tope);
    EXPECT_DOUBLE_EQ(d.articulos.ColWidth(ColArticulo::Importe), tope);
    EXPECT_EQ(d.articulos.ColWidth(ColArticulo::Unidad), 4);
}

TEST_F(Disposicion_, LasGrillasQueNoSeDanQuedanComoEstaban)
{
    DisposicionLineasDisposicion d;
    // Marks a cell, so the test notices a grid that was cleared as well as one that was resized.
    d.tareas.setTextMatrix(1, 1, QStringLiteral("sin tocar"));
    ClsCmnCptes().InicializaGrids(nullptr, &d.articulos, &d.otros, nullptr, nullptr, nullptr, UnoPorLetra,
                                  QStringLiteral("FC"));
    EXPECT_EQ(d.tareas.Cols(), 2);
    EXPECT_EQ(d.tareas.TextMatrix(1, 1), QStringLiteral("sin tocar"));
    // The totals grid is not passed here at all, so it keeps its two columns.
    EXPECT_EQ(d.totales.Cols(), 2);
    EXPECT_EQ(d.articulos.Cols(), 120);
    EXPECT_EQ(d.otros.Cols(), 7);
}

TEST_F(Disposicion_, UnaColumnaSeMuestraAMilTwipsYSeOculta)
{
    GrillaMemoria g(2, 5, kUnidadesPorTwip);
    g.setColWidth(2, 0);
    const ClsCmnCptes cmn;
    // Without a width argument, a column being shown gets 1000 twips.
    cmn.SetColVisible(g, 2, true);
    EXPECT_DOUBLE_EQ(g.ColWidth(2), 1000 * kUnidadesPorTwip);
    // The width of 20 has no effect when hiding; the column goes to 0 regardless.
    cmn.SetColVisible(g, 2, false, 20);
    EXPECT_EQ(g.ColWidth(2), 0);
    // Column 9 does not exist in a grid of five. The call must pass over it without an error.
    EXPECT_NO_THROW(cmn.SetColVisible(g, 9, true));
}

TEST_F(Disposicion_, ElEditorDeCadaColumnaTomaSuCampoTablaYLargo)
{
    // One editor and column with the field, table tag and maximum length expected for them.
    struct CasoEditor {
        const char *editor;
        int columna;
        const char *campo, *tabla;
        int largo;
    };
    // Editor names match without regard to case or outer blanks, and the TxtAux names follow the
    // article columns like TxtEdit2. Length 0 goes with amounts and with columns that have no
    // field. An editor of another name gets blanks throughout.
    const CasoEditor casos[] = {
        {"TxtEdit", 0, "IdTarea", "v_ta_tareas", 4},
        {" txtedit ", 2, "HorasEstimadas", "", 0},
        {"TxtEdit", 4, "Total", "", 0},
        {"TxtEdit", 5, "", "", 0},
        {"TxtEdit2", 0, "IdArticulo", "v_ma_articulos", 35},
        {"TXTAUX3", 1, "Descripcion", "", 50},
        {"TxtAux1", 2, "IdListaPrecioArticulo", "V_MELQUIN", 4},
        {"TXTAUX2", 5, "IdUnidad", "V_TA_UNIDAD", 4},
        {"TxtEdit2", 6, "IdDepositoArt", "V_TA_DEPOSITO", 4},
        {"TxtEdit2", 9, "", "", 0},
        {"TxtEdit2", 15, "Ud_Pr", "V_TA_UNIDAD", 4},
        {"TxtEdit2", 36, "TasaIVA", "", 0},
        {"TxtEdit2", 90, "", "", 0},
        {"TxtEdit2", 96, "ITC", "", 0},
        {"TxtEdit2", 122, "porcentaje_cantidad", "", 0},
        {"TxtEdit3", 0, "OCDescripcion", "MA_CUENTAS/SOLOIMPUTABLES", 200},
        {"TxtEdit3", 2, "OCImporte", "", 0},
        {"TxtEdit3", 3, "", "", 0},
        {"TxtCantidad", 0, "", "", 0},
    };
    const ClsCmnCptes cmn;
    for (const CasoEditor &c : casos) {
        EditorMemoria e{QString::fromUtf8(c.editor)};
        // Stale values in all three properties. Where the table expects blanks or 0, this proves
        // that TextPropiedades overwrites them and does not merely leave a new editor as it was.
        e.setDataField(QStringLiteral("anterior"));
        e.setTag(QStringLiteral("anterior"));
        e.setMaxLength(99);
        cmn.TextPropiedades(e, c.columna);
        EXPECT_EQ(e.DataField(), QString::fromLatin1(c.campo)) << c.editor << " " << c.columna;
        EXPECT_EQ(e.Tag(), QString::fromLatin1(c.tabla)) << c.editor << " " << c.columna;
        EXPECT_EQ(e.MaxLength(), c.largo) << c.editor << " " << c.columna;
    }
}

TEST_F(Disposicion_, LaCreacionLeeSusAjustes)
{
    {
        // With none of these settings fixed, the description length falls back to 100 and the
        // switches are off.
        const ClsCmnCptes nuevo;
        EXPECT_EQ(nuevo.gLenDesc, 100);
        EXPECT_FALSE(nuevo.DebitoProveedor);
        EXPECT_FALSE(nuevo.esElectronica);
        EXPECT_FALSE(nuevo.esCreditoElectronica);
        EXPECT_TRUE(nuevo.NPP_Cliente.isEmpty());
        EXPECT_TRUE(nuevo.NPP_IDCpte.isEmpty());
        EXPECT_FALSE(nuevo.asientosXStockActivo());
        EXPECT_FALSE(nuevo.entregadoMostradorActivo());
        EXPECT_EQ(nuevo.porcentajeIVA(), 0);
    }
    // The leading number is used, so " 45 letras" gives 45. Halves round to the even neighbour:
    // 60.5 gives 60 and 61.5 gives 62. Zero, negative and unreadable values fall back to 100, and
    // large ones stop at 32767.
    const std::pair<const char *, int> largos[] = {
        {"0", 100}, {"abc", 100}, {"60", 60}, {"60.5", 60}, {"61.5", 62}, {" 45 letras", 45},
        {"99999", 32767}, {"1e30", 32767}, {"-5", 100},
    };
    for (const auto &[texto, largo] : largos) {
        fija(QStringLiteral("LenDescripcion"), QString::fromLatin1(texto));
        // A new object for each text, since the length is taken when the object is created.
        EXPECT_EQ(ClsCmnCptes().gLenDesc, largo) << texto;
    }
    // Letter case does not matter, but the text must be exactly "SI": a trailing blank turns the
    // switch off.
    const std::pair<const char *, bool> llaves[] = {{"SI", true}, {"si", true}, {"Si", true}, {"S", false},
                                                    {"SI ", false}, {"NO", false}};
    for (const auto &[texto, activo] : llaves) {
        fija(QStringLiteral("AsientosXStock"), QString::fromLatin1(texto));
        fija(QStringLiteral("entregado_mostrador"), QString::fromLatin1(texto));
        const ClsCmnCptes cmn;
        EXPECT_EQ(cmn.asientosXStockActivo(), activo) << texto;
        EXPECT_EQ(cmn.entregadoMostradorActivo(), activo) << texto;
    }
    // The decimal comma is understood, so "10,5" is ten and a half.
    fija(QStringLiteral("PIVA"), QStringLiteral("10,5"));
    EXPECT_DOUBLE_EQ(ClsCmnCptes().porcentajeIVA(), 10.5);
    fija(QStringLiteral("PIVA"), QStringLiteral("21"));
    EXPECT_DOUBLE_EQ(ClsCmnCptes().porcentajeIVA(), 21);
}
