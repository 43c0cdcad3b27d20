// Loading the demo's stored vouchers into in-memory line grids: the frame
// (printed-lines limit, repair of an order of branch 9999, other concepts),
// the task lines and the article lines' quantities, units and unit price.

#include "demo_carga_prueba.h"

#include "core/formato.h"

namespace {

// The text of a cell for a number as the cells write it.
QString n(const char *numero) { return NumeroATexto(Currency::desdeTexto(QString::fromLatin1(numero))); }

} // namespace

// ---- the frame ------------------------------------------------------------------

TEST_F(DemoCarga, UnPedidoQueExcedeLasLineasPorHojaAvisaYCargaElLimite)
{
    // Destination and letter together select the limit of 30. The order has 35 lines, so it needs
    // two sheets; the operator is told and the load still goes ahead with the first 30.
    auto g = carga(QStringLiteral("NP"), id("00000001", 'X'), {.destino = QStringLiteral("FC"), .letra = QStringLiteral("A")});
    // One notice for the whole load, not one for each line left out. The assertion also guards the
    // index used below.
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Recuerde que para facturar este pedido completo necesita 2 Hojas"
                                                         " (El sistema tiene configurado 30 por hoja)"));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Informacion);
    // Thirty lines; the row taken for the line past the limit stays empty,
    // and one more row follows.
    EXPECT_EQ(g->articulos.Rows(), 33);
    EXPECT_EQ(g->articulos.TextMatrix(30, ColArticulo::Codigo), QStringLiteral("A00030"));
    EXPECT_TRUE(g->articulos.TextMatrix(31, ColArticulo::Codigo).isEmpty());
    EXPECT_TRUE(g->articulos.TextMatrix(32, ColArticulo::Codigo).isEmpty());
    // The load leaves the customer and the voucher key on cmn, where they outlast the grids.
    EXPECT_EQ(cmn.NPP_Cliente, QStringLiteral("112010003"));
    EXPECT_EQ(cmn.NPP_IDCpte, id("00000001", 'X'));

    // An empty letter finds no limit; only then it becomes "A".
    cajas.llamadas.clear();
    // The same order and destination without a letter: all 35 lines are loaded and no box appears.
    auto sinLetra = carga(QStringLiteral("NP"), id("00000001", 'X'), {.destino = QStringLiteral("FC")});
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_EQ(sinLetra->letra, QStringLiteral("A"));
    // One heading row, 35 lines and one empty row make 37.
    EXPECT_EQ(sinLetra->articulos.Rows(), 37);
    // cmn is shared by both loads, so the customer left by the first one has to be cleared by the
    // second.
    EXPECT_TRUE(cmn.NPP_Cliente.isEmpty());
}

// Loading an order whose key begins with 9999 also corrects its stored lines. The checks read the
// database first and the grid last, because the grid must show the corrected values, not those
// stored before.
TEST_F(DemoCarga, UnPedidoDeLaSucursal9999SeReparaEnUnaTransaccion)
{
    fija(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    fija(QStringLiteral("FacturaNPPreparadas"), QStringLiteral("SI"));
    const QString np = QStringLiteral("999900000001X");
    auto g = carga(QStringLiteral("NP"), np);
    EXPECT_EQ(cmn.LineasReparadas.size(), 3) << cmn.LineasReparadas.join(u'\n').toStdString();
    // Reads one column of one stored line. The column name is put into the text because SQL
    // placeholders can stand for values but not for names; the order and the article are bound.
    auto linea = [&](const char *art, const char *col) {
        return valor(QStringLiteral("SELECT %1 FROM V_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = ? AND IDARTICULO = ?")
                         .arg(QString::fromLatin1(col)),
                     {np, QString::fromLatin1(art)})
            .toDouble();
    };
    // The stored tax was 0, as the failing repair below shows, so 5.5 can only come from the
    // repair.
    EXPECT_DOUBLE_EQ(linea("ZC001", "Impuestos"), 5.5);
    EXPECT_DOUBLE_EQ(linea("ZC001", "IMPORTE"), 121);
    EXPECT_DOUBLE_EQ(linea("ZC001", "TOTAL"), 242);
    // Its net price differs from the stored one: the price stays.
    EXPECT_DOUBLE_EQ(linea("A00002", "IMPORTE"), 121);
    EXPECT_DOUBLE_EQ(linea("A00002", "CANTIDADAFACTURAR"), 3);
    // The grid shows the repaired line.
    EXPECT_EQ(g->articulos.TextMatrix(filaDe(g->articulos, QStringLiteral("ZC001")), ColArticulo::Importe), n("121"));
}

// The repair is all or nothing. One blocked update must undo the others, leave no line reported as
// repaired, and tell the operator.
TEST_F(DemoCarga, UnaReparacionQueFallaSeDeshaceEntera)
{
    fija(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    fija(QStringLiteral("FacturaNPPreparadas"), QStringLiteral("SI"));
    // The trigger fires for updates that name CANTIDADAFACTURAR. A separate update of Impuestos
    // would get through, so a 5.5 left behind would reveal a half-done repair.
    crudo("CREATE TRIGGER bloquea BEFORE UPDATE OF CANTIDADAFACTURAR ON V_MV_CPTEINSUMOS"
          " BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END");
    const QString np = QStringLiteral("999900000001X");
    carga(QStringLiteral("NP"), np);
    // The list must match the database: after a rollback there is nothing to report.
    EXPECT_TRUE(cmn.LineasReparadas.isEmpty());
    // Back at the stored 0, not the 5.5 that a successful repair writes.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Impuestos FROM V_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = ? AND"
                                          " IDARTICULO = 'ZC001'"),
                           {np})
                         .toDouble(),
                     0);
    // Stops here if no box was shown, since the next check reads the first entry.
    ASSERT_FALSE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("No se pudieron corregir las lineas del pedido")))
        << cajas.llamadas[0].mensaje.toStdString();
}

// The branch decides: with the prepared-orders setting on, an order of another branch is loaded
// without touching its stored lines, and the quantity to invoice is still 6.
TEST_F(DemoCarga, OtraSucursalNoSeRepara)
{
    fija(QStringLiteral("FacturaNPPreparadas"), QStringLiteral("SI"));
    carga(QStringLiteral("NP"), id("00000002", 'X'));
    EXPECT_TRUE(cmn.LineasReparadas.isEmpty());
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CANTIDADAFACTURAR FROM V_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = ? AND"
                                          " IDARTICULO = 'A00005'"),
                           {id("00000002", 'X')})
                         .toDouble(),
                     6);
}

// The detail text itself carries the account. "411010002 Flete a domicilio" begins with one and
// fills the account cell, while "Gastos varios" begins with an ordinary word and leaves it empty.
// The detail is kept whole in both cases.
TEST_F(DemoCarga, LosOtrosConceptosTomanLaCuentaDeSuPrimeraPalabra)
{
    auto g = carga(QStringLiteral("OT"), id("00000001", 'X'));
    // Heading, two concepts and one empty row at the end.
    ASSERT_EQ(g->otros.Rows(), 4);
    EXPECT_EQ(g->otros.TextMatrix(1, ColOtroConcepto::Detalle), QStringLiteral("411010002 Flete a domicilio"));
    EXPECT_EQ(g->otros.TextMatrix(1, ColOtroConcepto::Cuenta), QStringLiteral("411010002"));
    // Cells hold text, so the expected amount is passed through the formatting function instead of
    // being written out by hand.
    EXPECT_EQ(g->otros.TextMatrix(1, ColOtroConcepto::Importe), FmtMoneda(QStringLiteral("121"), -1, 0, 0));
    EXPECT_EQ(g->otros.TextMatrix(1, ColOtroConcepto::ImporteSinIva), FmtMoneda(QStringLiteral("100"), -1, 0, 0));
    EXPECT_EQ(g->otros.TextMatrix(2, ColOtroConcepto::Detalle), QStringLiteral("Gastos varios"));
    EXPECT_TRUE(g->otros.TextMatrix(2, ColOtroConcepto::Cuenta).isEmpty());
    // A Null amount gives an empty cell.
    EXPECT_TRUE(g->otros.TextMatrix(2, ColOtroConcepto::ImporteSinIva).isEmpty());
    EXPECT_TRUE(g->otros.TextMatrix(3, ColOtroConcepto::Detalle).isEmpty());
    // No article lines: the grid is left as it was.
    EXPECT_EQ(g->articulos.Rows(), 2);
}

// ---- task lines -------------------------------------------------------------------

TEST_F(DemoCarga, LasTareasConSusHorasEnAmbosSeparadores)
{
    struct Caso {
        const char *separador;
        const char *horas[3];
    };
    // With the point, minutes become hundredths of an hour: 01:30 is 1.50, and 00:30 is .50 with
    // no leading zero. 25:00 shows that hours do not wrap at a day.
    const Caso casos[] = {{"", {"01:30", "00:30", "25:00"}}, {".", {"1.50", ".50", "25.00"}}};
    for (const Caso &c : casos) {
        // Set before the load, because the hours are turned into text while the grid is being
        // filled; a later change would not alter these cells.
        fija(QStringLiteral("SeparadorHora"), QString::fromLatin1(c.separador));
        auto g = carga(QStringLiteral("OT"), id("00000001", 'X'));
        // Heading, three tasks and the empty row checked at the end of the round.
        ASSERT_EQ(g->tareas.Rows(), 5) << c.separador;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(g->tareas.TextMatrix(i + 1, ColTarea::Cantidad), QString::fromLatin1(c.horas[i]))
                << c.separador << " " << i;
        EXPECT_TRUE(g->tareas.TextMatrix(4, ColTarea::Codigo).isEmpty());
    }
}

// Row 1 is a task with all its data, row 2 one without priority or user.
TEST_F(DemoCarga, LasColumnasDeUnaTarea)
{
    auto g = carga(QStringLiteral("OT"), id("00000001", 'X'));
    // Refers to the grid inside g, so it is valid for as long as g is.
    const GrillaMemoria &t = g->tareas;
    EXPECT_EQ(t.TextMatrix(1, ColTarea::Codigo), QStringLiteral("1"));
    EXPECT_EQ(t.TextMatrix(1, ColTarea::CodigoOriginal), QStringLiteral("1"));
    EXPECT_EQ(t.TextMatrix(1, ColTarea::Descripcion), QStringLiteral("Diagnostico"));
    EXPECT_EQ(t.TextMatrix(1, ColTarea::Importe), FmtMoneda(QStringLiteral("10.5"), -1, 0, 0));
    // 15.75 is the 10.5 above times the hour and a half of this task.
    EXPECT_EQ(t.TextMatrix(1, ColTarea::Total), FmtMoneda(QStringLiteral("15.75"), -1, 0, 0));
    EXPECT_EQ(t.TextMatrix(1, ColTarea::ObservAdic), QStringLiteral("Revisar ruido"));
    EXPECT_EQ(t.TextMatrix(1, ColTarea::IdTecnico), QStringLiteral("1"));
    EXPECT_EQ(t.TextMatrix(1, ColTarea::Prioridad), QStringLiteral("1"));
    EXPECT_EQ(t.TextMatrix(1, ColTarea::Usuario), QStringLiteral("2"));
    EXPECT_EQ(t.TextMatrix(1, ColTarea::NroExp), QStringLiteral("EXP-1"));
    EXPECT_FALSE(t.TextMatrix(1, ColTarea::FechaInicio).isEmpty());
    // Empty priority and user give 0.
    EXPECT_EQ(t.TextMatrix(2, ColTarea::Prioridad), QStringLiteral("0"));
    EXPECT_EQ(t.TextMatrix(2, ColTarea::Usuario), QStringLiteral("0"));
}

// ---- quantities, units and unit price ---------------------------------------------

TEST_F(DemoCarga, LasCantidadesSegunTipoEntregaYAjustes)
{
    struct Caso {
        const char *tc, *numero;
        char letra;
        const char *destino, *parcial, *preparadas, *articulo, *cantidad;
    };
    // For A00001, 10 less the 6 applied leaves 4. Going into a credit note flips the sign instead
    // of forcing a negative, so 4 becomes -4 but the return's -5 becomes 5. A00004 shows that the
    // delivery setting matters: the same line gives 7 in one case and 3 in the other.
    const Caso casos[] = {
        // Delivery note, partial delivery: 4 of 10 still to deliver.
        {"RM", "00000001", 'R', "FC", "", "", "A00001", "4"},
        // A return line with nothing pending keeps its negative quantity.
        {"RM", "00000001", 'R', "FC", "", "", "A00003", "-5"},
        // Into a credit note: quantities negated.
        {"RM", "00000001", 'R', "NC", "", "", "A00001", "-4"},
        {"RM", "00000001", 'R', "NC", "", "", "A00003", "5"},
        // Order: what later delivery notes applied (the cancelled one not).
        {"NP", "00000002", 'X', "FC", "", "", "A00004", "7"},
        {"NP", "00000002", 'X', "FC", "", "", "A00005", "10"},
        // Without partial delivery: the prepared quantities.
        {"NP", "00000002", 'X', "RM", "NO", "", "A00004", "3"},
        {"NP", "00000002", 'X', "RM", "NO", "", "A00005", "6"},
        // Invoicing prepared orders: the quantity to invoice.
        {"NP", "00000002", 'X', "RM", "NO", "SI", "A00005", "6"},
    };
    for (const Caso &c : casos) {
        // Both settings are written in every round, otherwise the values of the previous case
        // would carry over.
        fija(QStringLiteral("EntregaParcialRemito"), QString::fromLatin1(c.parcial));
        fija(QStringLiteral("FacturaNPPreparadas"), QString::fromLatin1(c.preparadas));
        auto g = carga(QString::fromLatin1(c.tc), id(c.numero, c.letra), {.destino = QString::fromLatin1(c.destino)});
        const int f = filaDe(g->articulos, QString::fromLatin1(c.articulo));
        // filaDe gives -1 for an article that is not in the grid, and row 0 is the heading.
        // Stopping here avoids reading a cell of a row that does not exist.
        ASSERT_GT(f, 0) << c.tc << " " << c.articulo;
        EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::Cantidad), n(c.cantidad))
            << c.tc << " -> " << c.destino << " " << c.articulo << " parcial " << c.parcial;
    }
}

// The same stored line is loaded twice. An ordinary load turns it into the article's own unit,
// while a load for modification keeps the unit it was saved in.
TEST_F(DemoCarga, UnaLineaEnCajasDeUnArticuloPorKilo)
{
    auto g = carga(QStringLiteral("NP"), id("00000005", 'X'), {.destino = QStringLiteral("FC")});
    int f = filaDe(g->articulos, QStringLiteral("ZC003"));
    ASSERT_GT(f, 0);
    // Unit 2 is now in use, and the saved unit 4 is kept in its own column so that it is not lost.
    // Quantity and equivalent are both 12.5 because they are in the same unit.
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::Unidad), QStringLiteral("2"));
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::UnidadGuardada), QStringLiteral("4"));
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::UnidadEquiv), QStringLiteral("2"));
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::Cantidad), n("12.5"));
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::CantidadEquiv), n("12.5"));

    // For modification the line comes back as saved: 2 of unit 4. Its equivalent is 12, not the
    // 12.5 of the ordinary load, so the two figures must not be taken as interchangeable.
    auto m = carga(QStringLiteral("NP"), id("00000005", 'X'), {.destino = QStringLiteral("FC"), .modificacion = true});
    f = filaDe(m->articulos, QStringLiteral("ZC003"));
    EXPECT_EQ(m->articulos.TextMatrix(f, ColArticulo::Unidad), QStringLiteral("4"));
    EXPECT_EQ(m->articulos.TextMatrix(f, ColArticulo::Cantidad), n("2"));
    EXPECT_EQ(m->articulos.TextMatrix(f, ColArticulo::CantidadEquiv), n("12"));
}

// An article can be left out of one destination and accepted in another: ZC002 is missing when the
// order goes to FC and present when it goes to FP.
TEST_F(DemoCarga, ElArticuloDeOtraUnidadDeNegocioSeDejaFuera)
{
    // The test sets both the program name and the setting before loading.
    ctx.sesion.gNombrePrograma = QStringLiteral("V_BRUNDEL");
    fija(QStringLiteral("RazonSocialPorUneg"), QStringLiteral("SI"));
    auto g = carga(QStringLiteral("NP"), id("00000005", 'X'), {.destino = QStringLiteral("FC")});
    EXPECT_EQ(filaDe(g->articulos, QStringLiteral("ZC002")), -1);
    // The next line takes its row: no gap, one empty row at the end.
    EXPECT_EQ(g->articulos.Rows(), 5);
    // The three remaining lines fill rows 1 to 3, and row 4 is the empty one.
    for (int f = 1; f < 4; ++f) EXPECT_FALSE(g->articulos.TextMatrix(f, ColArticulo::Codigo).isEmpty()) << f;
    // The article is dropped without telling the operator.
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    auto fp = carga(QStringLiteral("NP"), id("00000005", 'X'), {.destino = QStringLiteral("FP")});
    EXPECT_GT(filaDe(fp->articulos, QStringLiteral("ZC002")), 0);
}

// The grid's price depends on the final-prices setting and on whether the load converts currency.
TEST_F(DemoCarga, ElPrecioUnitarioConYSinIva)
{
    struct Caso {
        const char *finales;
        bool convertir;
        const char *numero, *articulo, *precio;
    };
    // 82.6446 is 100 divided by 1.21, rounded to four decimals. With final prices the 100 is shown
    // as it is.
    const Caso casos[] = {
        {"", false, "00000002", "A00004", "82.6446"},   // VAT-registered customer: without VAT
        {"SI", false, "00000002", "A00004", "100"},     // final prices
        {"", true, "00000003", "A00001", "21"},         // exchange rate 2
    };
    for (const Caso &c : casos) {
        fija(QStringLiteral("PreciosFinales"), QString::fromLatin1(c.finales));
        auto g = carga(QStringLiteral("NP"), id(c.numero, 'X'), {.destino = QStringLiteral("NP"), .convertir = c.convertir});
        const int f = filaDe(g->articulos, QString::fromLatin1(c.articulo));
        ASSERT_GT(f, 0);
        EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::Importe), n(c.precio)) << c.numero << " " << c.finales;
    }
}

// Two suppliers can use the same voucher number, so type and number are not enough to find a
// purchase.
TEST_F(DemoCarga, UnaCompraSeLeeConElProveedorEnLaClave)
{
    auto g = carga(QStringLiteral("FCC"), id("00000001", 'A'),
                   {.compras = true, .proveedor = QStringLiteral("211010001"), .reparto = 7});
    const int f = filaDe(g->articulos, QStringLiteral("ZC003"));
    ASSERT_GT(f, 0);
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::Cantidad), n("8"));
    // A purchase type leaves the delivery number as passed.
    EXPECT_EQ(g->reparto, 7);
    // Same type and number with another supplier: nothing is found, and the grid keeps its heading
    // and one empty row.
    auto otro = carga(QStringLiteral("FCC"), id("00000001", 'A'), {.compras = true, .proveedor = QStringLiteral("X")});
    EXPECT_EQ(otro->articulos.Rows(), 2);
}

// For a delivery note the load hands back -1 as the delivery number, unlike the purchase above,
// which leaves the 7 it was given.
TEST_F(DemoCarga, ElNumeroDeRepartoVuelveAlLlamador)
{
    auto g = carga(QStringLiteral("RM"), id("00000001", 'R'), {.destino = QStringLiteral("FC")});
    EXPECT_EQ(g->reparto, -1);
}

// Covers two rules under this program name: the pending quantity fills three columns, and an
// article already in the grid is not added again.
TEST_F(DemoCarga, LasReglasDelProgramaVMordela)
{
    ctx.sesion.gNombrePrograma = QStringLiteral("v_mordela");
    auto g = carga(QStringLiteral("RM"), id("00000001", 'R'), {.destino = QStringLiteral("FC")});
    const int f = filaDe(g->articulos, QStringLiteral("A00001"));
    ASSERT_GT(f, 0);
    // 10 less 6 applied is 4, and the equivalent and the rest to apply must carry that same
    // figure.
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::Cantidad), n("4"));
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::CantidadEquiv), n("4"));
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::RestoPorAplicar), n("4"));

    // A line whose article the grid already holds is skipped, only there.
    GrillasCarga h;
    // Heading, one line already filled and a free last row for the load to start on.
    h.articulos.setRows(3);
    h.articulos.setTextMatrix(1, ColArticulo::Codigo, QStringLiteral("A00003"));
    qint16 reparto = 0;
    QString letra;
    // Called directly, because this case needs a grid that already holds a line. The delivery
    // number and the letter are passed by address, so both variables must exist for the whole
    // call.
    cmn.AsignarDatosComprobante(QStringLiteral("RM"), id("00000001", 'R'), QStringLiteral("0"), h.tareas, h.articulos,
                                h.otros, {}, nullptr, false, {}, &reparto, false, {}, QStringLiteral("FC"), &letra, false,
                                {});
    // The new line goes to the free row 2, after the line that was already there.
    EXPECT_EQ(filaDe(h.articulos, QStringLiteral("A00001")), 2);
    int veces = 0;
    for (int r = 1; r < h.articulos.Rows(); ++r)
        veces += h.articulos.TextMatrix(r, ColArticulo::Codigo) == u"A00003" ? 1 : 0;
    // The one match is the line put there beforehand; a second would mean the voucher's own A00003
    // line had been added.
    EXPECT_EQ(veces, 1);
}
