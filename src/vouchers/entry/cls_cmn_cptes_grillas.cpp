// The layout of a voucher's line grids and the properties of their cell
// editors.

#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/columnas_lineas.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/utilidades.h"

#include <array>

namespace {

// ---- cell editors -------------------------------------------------------------

struct DatosEditor {
    // Grid column the row applies to, the key that buscaEditor compares.
    int columna;
    // Field name that TextPropiedades hands to the editor's setDataField.
    const char *campo;
    const char *tabla;   // lookup table, empty: none
    int largo;           // 0: no limit
};

// Rows for the editor named TxtEdit. Only the code column has a lookup table and a length limit.
// The columns that InicializaGrids hides in the task grid have no row here, so an editor placed on
// one keeps the cleared properties.
constexpr DatosEditor kEditoresTareas[] = {
    {ColTarea::Codigo, "IdTarea", "v_ta_tareas", 4},
    {ColTarea::Descripcion, "Descripcion", "", 0},
    {ColTarea::Cantidad, "HorasEstimadas", "", 0},
    {ColTarea::Importe, "ValorHora", "", 0},
    {ColTarea::Total, "Total", "", 0},
};

// Shared by TxtEdit2 and the TXTAUX editors, so a change to a row reaches all of them. A column
// shown only for some vouchers, such as Espesor, has its row here regardless, because the lookup
// doesn't depend on the voucher type.
constexpr DatosEditor kEditoresArticulos[] = {
    {ColArticulo::Codigo, "IdArticulo", "v_ma_articulos", 35},
    {ColArticulo::Descripcion, "Descripcion", "", 50},
    {ColArticulo::Lista, "IdListaPrecioArticulo", "V_MELQUIN", 4},
    {ColArticulo::Espesor, "Espesor", "", 0},
    {ColArticulo::Ancho, "Ancho", "", 0},
    {ColArticulo::Unidad, "IdUnidad", "V_TA_UNIDAD", 4},
    {ColArticulo::Deposito, "IdDepositoArt", "V_TA_DEPOSITO", 4},
    {ColArticulo::ImporteLista, "ImporteLista", "", 0},
    {ColArticulo::Cantidad, "Cantidad", "", 0},
    {ColArticulo::Largo, "Largo", "", 0},
    {ColArticulo::UnidadEquiv, "IdUnidadEquiv", "V_TA_UNIDAD", 4},
    {ColArticulo::CantidadEquiv, "CantidadEquiv", "", 0},
    {ColArticulo::PorcDtoRenglon, "ProcDtoArticuloRenglon", "", 0},
    {ColArticulo::PorcDtoArticulo, "PorcDtoArticulo", "", 0},
    {ColArticulo::UnidadPrecio, "Ud_Pr", "V_TA_UNIDAD", 4},
    {ColArticulo::ImporteUnidad, "Importe_Ud", "", 0},
    {ColArticulo::Importe, "ArtImporte", "", 0},
    {ColArticulo::Total, "Total", "", 0},
    {ColArticulo::TotalFinal, "TotalFinal", "", 0},
    {ColArticulo::TasaIva, "TasaIVA", "", 0},
    {ColArticulo::Impuestos, "Impuestos", "", 0},
    {ColArticulo::Itc, "ITC", "", 0},
    {ColArticulo::PorcentajeCantidad, "porcentaje_cantidad", "", 0},
};

// Rows for TxtEdit3. The hidden Cuenta column has none; the table of accounts hangs from Detalle
// instead.
constexpr DatosEditor kEditoresOtrosConceptos[] = {
    {ColOtroConcepto::Detalle, "OCDescripcion", "MA_CUENTAS/SOLOIMPUTABLES", 200},
    {ColOtroConcepto::ImporteSinIva, "OCImporteSinIva", "", 0},
    {ColOtroConcepto::Importe, "OCImporte", "", 0},
};

// Finds the row for a column in any of the tables above. Taking the array by reference lets the
// compiler deduce N, so a table can grow without a count to keep in step. The pointer returned
// points into the constant table itself and stays valid for the whole run.
template <size_t N>
const DatosEditor *buscaEditor(const DatosEditor (&tabla)[N], int columna)
{
    // The first match wins, so a second row for the same column would have no effect.
    for (const DatosEditor &e : tabla)
        if (e.columna == columna) return &e;
    // A column without a row is a normal case, and the caller has to test for it.
    return nullptr;
}

// Compares without regard to case but doesn't trim: "OT " differs from "OT". Text that may carry
// blanks has to be trimmed by the caller, as TextPropiedades does with the editor's name.
bool igualClsCmnCptesGrillas(const QString &a, const char *b) { return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0; }

// Reads the setting anew at each call; nothing is cached here.
bool esSi(const QString &clave) { return LecturaCfg::SwitchSi(Cfg(clave)); }

// Each word's first letter in capitals, the rest in small letters.
QString enMayusculaInicial(const QString &texto)
{
    // Lowering everything first is what lets a setting typed in capitals come out right: "CODIGO
    // INTERNO" becomes "codigo interno" and then "Codigo Interno".
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar &c : r) {
        // Only white space starts a new word, so "art/prov" gives "Art/prov".
        if (c.isSpace()) {
            inicio = true;
        } else if (inicio) {
            // The first character that isn't a space ends the search for an initial, even when it
            // has no capital form: "3m" stays "3m".
            c = c.toUpper();
            inicio = false;
        }
    }
    return r;
}

// The system of a voucher type: "Sistema" of its V_TA_CPTE row, trimmed;
// without a row "Ventas" ("STOCK" in the stock program).
QString sistemaDelTipo(const QString &TC)
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    // The code is brought to its four-character form before it is compared with CODIGO, and
    // travels as a parameter, not as part of the SQL text. The nolock hint reads without waiting
    // for writers, at the price of possibly seeing uncommitted data.
    if (!base.AbreRecordset(QStringLiteral("SELECT Sistema FROM V_TA_CPTE with(nolock) WHERE CODIGO = ?"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura,
                            {DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4)}))
        LanzaErrorBase(base);
    // The fallback is for a missing row only. A row whose Sistema is blank gives an empty text,
    // not "Ventas".
    if (rs.vacio()) {
        return Contexto().sesion.gNombrePrograma.trimmed().compare(QLatin1StringView("V_PRASKO"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("STOCK")
                   : QStringLiteral("Ventas");
    }
    return DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString().trimmed();
}

// Sets width and title together. A width of 0 hides the column while it stays in the grid under
// its index, so it can still hold data for the line. A later call for the same column replaces
// both values, and InicializaGrids relies on this.
void columna(GrillaLineas &g, int col, double ancho, const QString &titulo)
{
    g.setColWidth(col, ancho);
    g.setCaption(col, titulo);
}

} // namespace

// ---- TextPropiedades ------------------------------------------------------------

void ClsCmnCptes::TextPropiedades(EditorCelda &texto, int Columna) const
{
    // Clears the properties before the search, since the same editor moves from column to column
    // and would otherwise keep the field, table and length of the one before.
    texto.setDataField(QString());
    texto.setMaxLength(0);
    texto.setTag(QString());
    // The editor's name, not the grid, decides which table is searched, so renaming an editor cuts
    // it off from its rows.
    const QString nombre = texto.Name().trimmed();
    const DatosEditor *e = nullptr;
    if (igualClsCmnCptesGrillas(nombre, "TxtEdit")) {
        e = buscaEditor(kEditoresTareas, Columna);
    } else if (igualClsCmnCptesGrillas(nombre, "TxtEdit2") || igualClsCmnCptesGrillas(nombre, "TXTAUX1") || igualClsCmnCptesGrillas(nombre, "TXTAUX2")
               || igualClsCmnCptesGrillas(nombre, "TXTAUX3")) {
        e = buscaEditor(kEditoresArticulos, Columna);
    } else if (igualClsCmnCptesGrillas(nombre, "TxtEdit3")) {
        e = buscaEditor(kEditoresOtrosConceptos, Columna);
    }
    // An unknown editor name and a column without a row both end here, with the properties left
    // cleared.
    if (!e) return;
    texto.setDataField(QString::fromLatin1(e->campo));
    texto.setTag(QString::fromLatin1(e->tabla));
    texto.setMaxLength(e->largo);
}

// ---- SetColVisible ----------------------------------------------------------------

void ClsCmnCptes::SetColVisible(GrillaLineas &grd, int ColIndex, bool Visible, int, const MedidaTexto *) const
{
    // The width change and the two redraw switches are passed as separate steps, so that a failing
    // width need not take the switch back to redrawing down with it. A column shown again gets a
    // fixed 1000 twips, not the width InicializaGrids had given it: a description hidden and shown
    // comes back at that size.
    EjecutaIgnorandoErrores({
        [&] { grd.setRedraw(false); },
        [&] { grd.setColWidth(ColIndex, Visible ? grd.TwipsAUnidades(1000) : 0); },
        [&] { grd.setRedraw(true); },
    });
}

// ---- InicializaGrids ------------------------------------------------------------

void ClsCmnCptes::InicializaGrids(GrillaLineas *MSFlexGrid1, GrillaLineas *MSFlexGrid2, GrillaLineas *MSFlexGrid3,
                                  EditorCelda *TxtEdit, EditorCelda *txtEdit2, EditorCelda *txtEdit3,
                                  const MedidaTexto &obj, const QString &TC, GrillaLineas *MSFlexGrid4) const
{
    // Width of n letters X as obj measures them, so the layout follows the font: X(7) measures
    // "XXXXXXX". The sums in the comments below count in these letters.
    auto X = [&](int n) { return obj(QString(n, u'X')); };

    // 1. The system of the type, and the switches.
    const QString sistema = sistemaDelTipo(TC);
    // At most one of the three is true. With any other system, or a blank one, all are false and
    // the article grid takes the non-stock layout without the extras for sales or purchases.
    const bool esStock = igualClsCmnCptesGrillas(sistema, "STOCK"), esVentas = igualClsCmnCptesGrillas(sistema, "VENTAS"),
               esCompras = igualClsCmnCptesGrillas(sistema, "COMPRAS");
    // Starts from the general switch; the voucher types below may only turn it off.
    bool conDeposito = esSi(QStringLiteral("PideDepositoEnCptes"));
    bool sinImportes = false;
    // OP hides the amounts whatever the settings say and keeps the deposit switch. OT hides them
    // only if its own switch says so and drops the deposit. PR drops the deposit and keeps the
    // amounts.
    if (igualClsCmnCptesGrillas(TC, "OP")) {
        sinImportes = true;
    } else if (igualClsCmnCptesGrillas(TC, "OT")) {
        sinImportes = esSi(QStringLiteral("NoMostrarImportesEnOT"));
        conDeposito = false;
    } else if (igualClsCmnCptesGrillas(TC, "PR")) {
        conDeposito = false;
    }
    // The price list column needs both its switch and a sales voucher.
    const bool conLista = esSi(QStringLiteral("V_ListaPreciosPorItemArticulos")) && esVentas;
    const bool conEquivalentes = esSi(QStringLiteral("ConfirmaUDEquiv"));
    const bool maderera = esVentas && MasUsadas().gMaderera;
    const bool entregado = EntregadoMostradorActivo && (igualClsCmnCptesGrillas(TC, "FC") || igualClsCmnCptesGrillas(TC, "FP") || igualClsCmnCptesGrillas(TC, "RM"));
    const bool esDvpe = igualClsCmnCptesGrillas(TC, "DVPE");

    // 2. Tasks.
    if (GrillaLineas *g = MSFlexGrid1) {
        using namespace ColTarea;
        // Each grid is optional: a null pointer skips its block. The column count has to be set
        // before any column is addressed by index.
        g->Clear();
        g->setRows(2);
        g->setCols(Columnas);
        columna(*g, Codigo, X(7), QStringLiteral("Codigo"));
        columna(*g, Descripcion, X(37), QStringLiteral("Descripcion"));
        g->setColAlignment(Descripcion, AlineacionColumna::IzquierdaCentro);
        columna(*g, Cantidad, X(7), QStringLiteral("Cantidad"));
        columna(*g, Importe, X(11), QStringLiteral("Importe"));
        columna(*g, Total, X(11), QStringLiteral("Total"));
        if (sinImportes) {
            // Description takes over the room of the two amounts, 37 + 11 + 11 = 59. It must be
            // widened before they are set to 0, because the sum reads their current widths.
            g->setColWidth(Descripcion, g->ColWidth(Descripcion) + g->ColWidth(Importe) + g->ColWidth(Total));
            g->setColWidth(Importe, 0);
            g->setColWidth(Total, 0);
        }
        // An OT without amounts loses its quantity too, which brings Description to 59 + 7 = 66.
        // An OP keeps the quantity.
        if (igualClsCmnCptesGrillas(TC.trimmed(), "OT") && sinImportes) {
            g->setColWidth(Descripcion, g->ColWidth(Descripcion) + g->ColWidth(Cantidad));
            g->setColWidth(Cantidad, 0);
        }
        // The array size must match the number of entries. With a size too large, the leftover
        // pairs would be zero and null, and the loop below would hide column 0 and blank its
        // title.
        static const std::array<std::pair<int, const char *>, 17> ocultas = {{
            {EsExento, "AuxEsExento"}, {ImporteSinIva, "ImporteSinIVA"}, {ObservAdic, "AuxObservAdic"},
            {FechaInicio, "AuxFechaInicio"}, {FechaFin, "AuxFechaFin"}, {IdTecnico, "AuxIdTecnico"},
            {CodigoOriginal, "CodigoOriginal"}, {FechaRealInicio, "AuxFechaREALInicio"},
            {FechaRealFin, "AuxFechaREALFin"}, {CuentaContable, "AuxCuentaContable"}, {Prioridad, "Prioridad"},
            {Usuario, "Usuario"}, {FhPresentacion, "AuxFhPresentacion"}, {FhEmision, "AuxFhEmision"},
            {NroExp, "AuxNroExp"}, {FhEntrega, "AuxFhEntrega"}, {TasaIva, "AuxTasaIVA"},
        }};
        for (const auto &[c, titulo] : ocultas) columna(*g, c, 0, QString::fromLatin1(titulo));
        g->Refresh();
        // The editor may still lie over a cell of the previous layout.
        if (TxtEdit) TxtEdit->setVisible(false);
    }

    // 3. Articles.
    if (GrillaLineas *g = MSFlexGrid2) {
        using namespace ColArticulo;
        QString tituloCodigo = Cfg(QStringLiteral("NombreArticulos"));
        // A blank setting falls back to "Codigo", which the capitalisation below leaves as it is.
        if (tituloCodigo.trimmed().isEmpty()) tituloCodigo = QStringLiteral("Codigo");
        tituloCodigo = enMayusculaInicial(tituloCodigo);
        g->Clear();
        g->setFontSize(10);
        g->setRows(2);
        g->setCols(Columnas);
        // Both helpers read the width the grid has at that moment, so the order of the steps below
        // matters. The lambda ancho differs from the column Ancho only by its capital.
        auto ancho = [&](int c) { return g->ColWidth(c); };
        auto suma = [&](int c, double d) { g->setColWidth(c, g->ColWidth(c) + d); };

        columna(*g, Codigo, X(15), tituloCodigo);
        g->setColAlignment(Codigo, AlineacionColumna::IzquierdaCentro);
        columna(*g, Descripcion, esStock ? X(39) : X(29), QStringLiteral("Descripcion"));
        g->setColAlignment(Descripcion, AlineacionColumna::IzquierdaCentro);
        columna(*g, Lista, 0, QStringLiteral("Lista"));
        // The list column is paid for by its neighbours, keeping the total: 15 + 29 becomes 14 +
        // 26 + 4.
        if (conLista) {
            suma(Codigo, -X(1));
            suma(Descripcion, -X(3));
            g->setColWidth(Lista, X(4));
        }
        columna(*g, Unidad, X(4), QStringLiteral("UD"));
        columna(*g, ImporteLista, 0, QStringLiteral("Imp. Lista"));
        columna(*g, PorcDtoRenglon, 0, QStringLiteral("% Dto."));
        columna(*g, Cantidad, X(6), QStringLiteral("Cant."));
        g->setColWidth(UnidadEquiv, 0);
        g->setColWidth(CantidadEquiv, 0);
        // These two columns add to the overall width; nothing is narrowed to make room for them.
        if (conEquivalentes) {
            columna(*g, UnidadEquiv, X(7), QStringLiteral("UDEquiv"));
            columna(*g, CantidadEquiv, X(9), QStringLiteral("Cant. Equiv"));
        }
        columna(*g, Deposito, conDeposito ? X(4) : 0, QStringLiteral("Dep."));
        columna(*g, Entregado, entregado ? X(8) : 0, QStringLiteral("Entregado"));
        columna(*g, Importe, X(11), QStringLiteral("Importe"));
        if (!esStock) {
            columna(*g, PorcDtoArticulo, 0, QStringLiteral("% Dto."));
            // Makes room for the discount without changing the total: 1 from the amount, 1 from
            // the code and 3 from the description give the 5 it needs. The two conditions below
            // exclude each other, so it runs at most once and the widths are not reduced twice.
            auto conDescuento = [&] {
                suma(Importe, -X(1));
                suma(Codigo, -X(1));
                suma(Descripcion, -X(3));
                g->setColWidth(PorcDtoArticulo, X(5));
            };
            if (esSi(QStringLiteral("V_DescuentoPorArticulos")) && esVentas) conDescuento();
            if (LecturaCfg::SwitchSiRecortado(Cfg(QStringLiteral("ComprasDescuentoPorArticulo"))) && esCompras)
                conDescuento();
        } else {
            columna(*g, PorcDtoArticulo, 0, QString());
        }
        // Total stays hidden in every layout; the visible one is TotalFinal.
        columna(*g, Total, 0, QStringLiteral("Total"));
        if (!esStock) columna(*g, TotalFinal, X(10), QStringLiteral("TOTAL"));
        else columna(*g, TotalFinal, 0, QString());
        // Has to follow the widths of Importe and TotalFinal. Outside stock, without list or
        // discount, Description becomes 29 + 11 + 0 + 10 = 50.
        if (sinImportes) {
            suma(Descripcion, ancho(Importe) + ancho(Total) + ancho(TotalFinal));
            g->setColWidth(Importe, 0);
            g->setColWidth(Total, 0);
            g->setColWidth(TotalFinal, 0);
        }
        columna(*g, EsExento, 0, QStringLiteral("AuxEsExento"));
        columna(*g, PrecioSinIva, 0, QStringLiteral("AuxPrecioSinIVA"));
        if (!esStock) {
            columna(*g, Impuestos, X(10), QStringLiteral("Impuestos"));
            columna(*g, Itc, esSi(QStringLiteral("TransporteCombustibles")) ? X(10) : 0, QStringLiteral("ITC"));
        } else {
            columna(*g, Itc, 0, QString());
            g->setColWidth(Impuestos, 0);
        }
        columna(*g, PideSerie, 0, QStringLiteral("AuxPideSerie"));
        columna(*g, PideLote, 0, QStringLiteral("AuxPidelote"));
        // The widths are measured from texts slightly longer than the titles, which leaves the
        // titles some room.
        if (esDvpe) {
            columna(*g, NroSerie, obj(QStringLiteral("Nro. de Serie")), QStringLiteral("Nro. Serie"));
            columna(*g, NroLote, obj(QStringLiteral("Nro. de Lote")), QStringLiteral("Nro. Lote"));
        } else {
            columna(*g, NroSerie, 0, QStringLiteral("AuxNroSerie"));
            columna(*g, NroLote, 0, QStringLiteral("AuxNroLote"));
        }
        columna(*g, RestoPorAplicar, 0, QStringLiteral("AuxRestoPorAplicar"));
        // Stock shows no amounts, so Description takes the width of Importe less 480 twips, a
        // third of an inch. If sinImportes has already moved that width, ancho(Importe) is 0 here
        // and only the 480 twips come off. Unidad goes from 4 to 8 and Cantidad from 6 to 13.
        if (esStock) {
            suma(Descripcion, ancho(Importe) - g->TwipsAUnidades(480));
            g->setColWidth(Importe, 0);
            g->setColWidth(TasaIva, 0);
            suma(Descripcion, ancho(Total));
            g->setColWidth(Total, 0);
            suma(Unidad, X(4));
            suma(Cantidad, X(7));
        }
        static const std::array<std::pair<int, const char *>, 10> auxiliares = {{
            {TipoArticulo, "AuxTipoArticulo"}, {RubroArticulo, "AuxRubroArticulo"}, {ListaConIva, "AuxListaConIVA"},
            {PrecioConIva, "AuxPrecioConIVA"}, {CantidadInsumo, "AuxCantidadInsumo"},
            {ImporteDescuento, "AuxImporteDescuentoArticulo"}, {TipoCoeficiente, "AuxTipoCoeficiente"},
            {StockDisponible, "AuxStockDisponible"}, {StockMinimo, "AuxStockMinimo"}, {Coeficiente, "AuxCoeficiente"},
        }};
        for (const auto &[c, titulo] : auxiliares) columna(*g, c, 0, QString::fromLatin1(titulo));
        columna(*g, TasaIva, X(10), QStringLiteral("IVA"));
        // Must come after the line above, which shows the IVA column for every system.
        if (esStock) {
            columna(*g, TasaIva, 0, QString());
            columna(*g, Impuestos, 0, QString());
        }
        static const std::array<std::pair<int, const char *>, 5> origen = {{
            {CpteOrigen, "AuxCpteOrigen"}, {IdCpteOrigen, "AuxIdCpteOrigen"}, {CodigoPercepcion, "AuxCodigoPercepcion"},
            {LoteOrigen, "Lote_Origen"}, {LoteAduana, "Lote_Aduana"},
        }};
        for (const auto &[c, titulo] : origen) columna(*g, c, 0, QString::fromLatin1(titulo));
        // Hides and blanks a range of columns, both ends included. The ranges are plain numbers,
        // not names: a column added or moved into one of them loses the width and title set
        // earlier, while one set further down keeps its own.
        auto vacias = [&](int desde, int hasta) {
            for (int c = desde; c <= hasta; ++c) columna(*g, c, 0, QString());
        };
        vacias(41, 42);
        vacias(44, 65);
        vacias(67, 85);
        vacias(88, 90);
        vacias(97, 97);
        vacias(103, 106);
        vacias(110, 116);
        columna(*g, CantidadBl, X(5), QStringLiteral("Bl/Pq"));
        columna(*g, CodProveedor, X(11), QStringLiteral("Cod.Proveedor"));
        // Here the price per unit takes the place of the line amount: ImporteUnidad appears under
        // the title "Importe" and the column Importe itself is hidden.
        if (maderera) {
            columna(*g, Espesor, X(7), QStringLiteral("Espesor"));
            columna(*g, Ancho, X(7), QStringLiteral("Ancho"));
            columna(*g, Largo, X(7), QStringLiteral("Largo"));
            columna(*g, UnidadPrecio, X(4), QStringLiteral("UDP"));
            columna(*g, ImporteUnidad, X(9), QStringLiteral("Importe"));
            g->setColWidth(Importe, 0);
            columna(*g, MetrosLineales, X(10), QStringLiteral("ML/M2"));
        } else {
            for (int c : {Espesor, Ancho, UnidadPrecio, ImporteUnidad}) g->setColWidth(c, 0);
        }
        static const std::array<std::pair<int, const char *>, 11> otras = {{
            {PideMedidas, "PideMedidas"}, {LargoAnterior, "LargoAnt"}, {EnComodato, "EnComodato"},
            {MkBaseFamilia, "MKBaseFamilia"}, {CodError, "CodError"}, {Moneda, "Moneda"}, {Cotizacion, "Cotizacion"},
            {SecuenciaOrigen, "AuxSecuenciaOrigen"}, {RedondeoLinea, "AuxRedondeoLinea"},
            {ColorDefault, "ColorDefault"}, {SexoDefault, "SexoDefault"},
        }};
        for (const auto &[c, titulo] : otras) columna(*g, c, 0, QString::fromLatin1(titulo));
        static const std::array<std::pair<int, const char *>, 5> compras = {{
            {PrecioProveedor, "Precio Proveedor"}, {Descuentos, "Descuentos"}, {Recargos, "Recargos"},
            {TotImpInt, "Tot.Imp.Int"}, {TotSinImpInt, "Tot.Sin Imp.Int"},
        }};
        // The titles are set for every system; only the width depends on its being purchases.
        for (const auto &[c, titulo] : compras) columna(*g, c, esCompras ? X(10) : 0, QString::fromLatin1(titulo));
        // No column but the code goes past the grid's width less 400 twips.
        const double tope = g->Width() - g->TwipsAUnidades(400);
        // Runs after all the widths are set, and limits each column by itself, not their sum. In a
        // grid of 400 twips or less the limit would be zero or negative and would hide the
        // columns, so it is not applied. The loop starts at 1 to leave out the code, column 0.
        if (tope > 0)
            for (int c = 1; c < g->Cols(); ++c)
                if (g->ColWidth(c) > tope) g->setColWidth(c, tope);
        g->Refresh();
        if (txtEdit2) txtEdit2->setVisible(false);
    }

    // 4. Other concepts.
    if (GrillaLineas *g = MSFlexGrid3) {
        using namespace ColOtroConcepto;
        // This editor is emptied, while those of the other two grids are hidden.
        if (txtEdit3) txtEdit3->setText(QString());
        g->Clear();
        g->setRows(2);
        g->setCols(Columnas);
        columna(*g, Detalle, X(52), QStringLiteral("Detalle"));
        g->setColAlignment(Detalle, AlineacionColumna::IzquierdaCentro);
        columna(*g, ImporteSinIva, X(8), QStringLiteral("Importe S/Iva"));
        columna(*g, Importe, X(8), QStringLiteral("Importe"));
        columna(*g, Cuenta, 0, QStringLiteral("Cuenta"));
        if (sinImportes) {
            // As in the other grids, the sum comes before the zeros: 52 + 8 + 8 = 68.
            g->setColWidth(Detalle, g->ColWidth(Detalle) + g->ColWidth(ImporteSinIva) + g->ColWidth(Importe));
            g->setColWidth(ImporteSinIva, 0);
            g->setColWidth(Importe, 0);
        }
        columna(*g, 4, 0, QString());
        columna(*g, 5, 0, QString());
    }

    // 5. Control totals.
    if (GrillaLineas *g = MSFlexGrid4) {
        using namespace ColTotal;
        g->Clear();
        // This grid has a fixed number of rows, Filas, where the others start again with two. It
        // depends on neither the system nor the switches.
        g->setRows(Filas);
        g->setCols(Columnas);
        columna(*g, Descripcion, X(50), QStringLiteral("Descripcion"));
        g->setColAlignment(Descripcion, AlineacionColumna::IzquierdaCentro);
        columna(*g, CantidadItems, X(15), QStringLiteral("Cantidad ITEM'S"));
        columna(*g, Cantidad, X(10), QStringLiteral("Cantidad"));
    }
}
