// Line counts and the printed-lines limit, the status-bar detail, colours,
// repeated codes, fractions and the control totals, on small grids.

#include "entorno_lineas.h"

#include "core/formato.h"

using namespace lineas_prueba;

namespace {

using Lineas = QList<QList<QPair<int, QString>>>;

// n used lines (codes "C1"...), with `blancas` unused rows before them.
Lineas usadas(int n, int blancas = 0)
{
    Lineas l;
    // A row counts as used by its code in column 0. Here the code is only blanks while column 1
    // has text, so counting by any other column would give a wrong total.
    for (int i = 0; i < blancas; ++i) l << QList<QPair<int, QString>>{{0, QStringLiteral("   ")}, {1, QStringLiteral("x")}};
    for (int i = 1; i <= n; ++i) l << QList<QPair<int, QString>>{{0, QStringLiteral("C%1").arg(i)}};
    return l;
}

} // namespace

// Grids of full width with two rows each, and one `cmn` created along with the fixture. A test
// that needs other flags on the voucher services makes its own object, so the shared one stays as
// created.
class Lineas_ : public EntornoLineas {
protected:
    GrillaMemoria tareas{2, ColTarea::Columnas}, articulos{2, ColArticulo::Columnas}, otros{2, ColOtroConcepto::Columnas};
    ClsCmnCptes cmn;
};

// ---- printed-lines limit and counts ----------------------------------------------

TEST_F(Lineas_, LasLineasUsadasSeComparanConElLimiteDelTipoYLetra)
{
    struct Caso {
        const char *nombre;
        QString tc, letra;
        int tareas, articulos, otros;
        // Lines about to be added, counted on top of those already in the grids.
        int agregar;
        bool cabe;
        int limite;
        int usadasEsperadas;   // -1: as the caller left them
    };
    // In the first row 5 + 10 + 3 are 18 used lines, and 2 more reach the limit of 20 exactly,
    // which still fits; 3 more do not. A limit of 0, or no row for the type and letter, means no
    // limit, and then the used count is not written.
    const Caso casos[] = {
        {"limite justo", "FC", "A", 5, 10, 3, 2, true, 20, 18},
        {"una linea de mas", "FC", "A", 5, 10, 3, 3, false, 20, 18},
        {"limite cero", "FC", "B", 50, 50, 50, 0, true, 0, -1},
        {"sin fila", "NP", "X", 50, 0, 0, 0, true, 0, -1},
        {"la fila de menor ID, cualquiera sea el usuario", "RM", "R", 0, 4, 0, 0, false, 3, 4},
        {"tipo con blancos", "FC  ", "a", 0, 20, 0, 0, true, 20, 20},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        llena(tareas, usadas(c.tareas));
        // Two unused rows come before the articles; they must not add to the count.
        llena(articulos, usadas(c.articulos, 2));
        llena(otros, usadas(c.otros));
        // Values no case expects. The limit has to be overwritten by the one found, while 77 must
        // survive where the count is not reported.
        int limite = -7, usadasLineas = 77;
        EXPECT_EQ(cmn.ValidaCantidadLineasCpte(c.tc, c.letra, &tareas, &articulos, &otros, &limite, &usadasLineas,
                                               c.agregar),
                  c.cabe);
        EXPECT_EQ(limite, c.limite);
        EXPECT_EQ(usadasLineas, c.usadasEsperadas == -1 ? 77 : c.usadasEsperadas);
    }
    // None of these outcomes, not even lines that do not fit, shows a message box.
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(Lineas_, ElComprobanteElectronicoYElLimiteDadoNoLeenLaTabla)
{
    // Six used lines: within the 20 of the table but over the limit of 5 given later.
    llena(articulos, usadas(6));
    int limite = 20, usadasLineas = 0;
    // A separate object, so that the electronic flag does not reach the calls made through `cmn`
    // below.
    ClsCmnCptes electronico;
    electronico.esElectronica = true;
    // Even 100 more lines fit an electronic voucher, and the limit passed in as 20 comes back as
    // 0.
    EXPECT_TRUE(electronico.ValidaCantidadLineasCpte("FC", "A", nullptr, &articulos, nullptr, &limite, &usadasLineas, 100));
    EXPECT_EQ(limite, 0);

    // The limit of an earlier call (5) stands for the table's (20).
    limite = 5;
    // The last argument, -1, makes the call use the limit passed in instead of looking it up. Six
    // lines exceed 5, though the table would have allowed them.
    EXPECT_FALSE(cmn.ValidaCantidadLineasCpte("FC", "A", nullptr, &articulos, nullptr, &limite, &usadasLineas, 0, -1));
    EXPECT_EQ(usadasLineas, 6);
    limite = 0;
    // With the table gone, any attempt to read it would leave a message box. The next call passes
    // -1 and a limit of 0, so it needs no table and accepts the lines.
    p.db.ejecuta(QStringLiteral("DROP TABLE TA_CONFIG_IMP_CPTE"));
    EXPECT_TRUE(cmn.ValidaCantidadLineasCpte("FC", "A", nullptr, &articulos, nullptr, &limite, nullptr, 0, -1));
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());

    // Reading the table fails: the operator is told and the lines do not fit.
    EXPECT_FALSE(cmn.ValidaCantidadLineasCpte("FC", "A", nullptr, &articulos, nullptr));
    // An assertion and not an expectation, because the next line indexes the first box.
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("ValidaCantidadLineasCpte")));
}

TEST_F(Lineas_, CuentaItemsCuentaLasLineasUsadasYSumaLasCantidades)
{
    // Quantities mix comma and point, outer blanks and an empty text, which counts as 0. The
    // second row has a quantity of 100 but a blank code, so it adds neither a line nor an amount.
    llena(articulos, {{{0, "A1"}, {8, "2,5"}},
                      {{0, "  "}, {8, "100"}},
                      {{0, "A2"}, {8, ""}},
                      {{0, "A3"}, {8, " 1.25 "}},
                      {{0, "A4"}, {8, "0,1"}},
                      {{0, "A5"}, {8, "0.2"}}});
    // Starting at -1 shows that a grid passed as null reports 0 and does not leave its counter
    // untouched.
    qint32 t = -1, a = -1, o = -1;
    Currency total;
    EXPECT_EQ(cmn.CuentaItems(nullptr, &articulos, nullptr, &t, &a, &o, &total), 5);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(o, 0);
    // Exact: 2.5 + 0 + 1.25 + 0.1 + 0.2.
    EXPECT_EQ(total, Currency::desdeTexto(QStringLiteral("4.05")));

    // Two used tasks after an unused row, plus five articles and three concepts, make the 10
    // expected below.
    llena(tareas, usadas(2, 1));
    llena(otros, usadas(3));
    EXPECT_EQ(cmn.CuentaItems(&tareas, &articulos, &otros), 10);
}

// ---- the status bar ----------------------------------------------------------------

TEST_F(Lineas_, LaLineaActualVaAlPanelCuatroYElStockAlPanelStock)
{
    // Blanks around code and description must be gone in the panel. Column 34 holds the available
    // stock, written with a point in the first line and empty in the second.
    llena(articulos, {{{0, " A1 "}, {1, " Yerba mate "}, {34, "12.5"}}, {{0, "A2"}, {1, "Azucar"}, {34, ""}}});
    llena(tareas, {{{0, "T01"}, {1, "Service "}}});
    llena(otros, {{{0, " 521010001 Gastos "}}});
    // Panels count from 1. Two of them match "Stock" when letter case is ignored: the first one,
    // panel 3, takes the text and panel 5 must stay empty.
    BarraEstadoMemoria barra({"a", "b", "STOCK", "d", "Stock"});
    // The detail comes from the grid's current row, so the row is chosen before each call.
    articulos.setRow(1);
    cmn.MuestraDetalleArticulos(articulos, barra);
    EXPECT_EQ(barra.TextoPanel(4), QStringLiteral("A1 - Yerba mate"));
    EXPECT_EQ(barra.TextoPanel(3), QStringLiteral("Stock: 12,5"));
    EXPECT_TRUE(barra.TextoPanel(5).isEmpty());
    articulos.setRow(2);
    // The optional argument sends the detail to another panel; the stock still goes to its own,
    // with an empty value shown as 0.
    cmn.MuestraDetalleArticulos(articulos, barra, 1);
    EXPECT_EQ(barra.TextoPanel(1), QStringLiteral("A2 - Azucar"));
    EXPECT_EQ(barra.TextoPanel(3), QStringLiteral("Stock: 0"));

    tareas.setRow(1);
    cmn.MuestraDetalleTareas(tareas, barra);
    EXPECT_EQ(barra.TextoPanel(4), QStringLiteral("T01 - Service"));
    otros.setRow(1);
    cmn.MuestraDetalleOtrosConceptos(otros, barra);
    EXPECT_EQ(barra.TextoPanel(4), QStringLiteral("521010001 Gastos"));

    // A bar without panel 4 nor "Stock": the articles' detail passes over
    // it, the others fail to their caller.
    BarraEstadoMemoria corta({"a", "b"});
    EXPECT_NO_THROW(cmn.MuestraDetalleArticulos(articulos, corta));
    EXPECT_TRUE(corta.TextoPanel(1).isEmpty());
    EXPECT_THROW(cmn.MuestraDetalleTareas(tareas, corta), ErrorEjecucion);
    // Naming a panel the bar does not have is also an error for the caller.
    EXPECT_THROW(cmn.MuestraDetalle(QStringLiteral("x"), corta, 3), ErrorEjecucion);
}

// ---- colours -------------------------------------------------------------------------

TEST_F(Lineas_, PintarFilaYColumnaColoreanYDejanLaCeldaActualComoDicen)
{
    GrillaMemoria g(4, 5);
    g.setRow(2);
    g.setCol(3);
    cmn.PintarFila(1, g, 0x123456);
    // The whole row is painted, column 0 included.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g.ColorCelda(1, c), 0x123456) << c;
    EXPECT_EQ(g.ColorCelda(2, 0), ColorGrilla::Ninguno);
    // Painting moves the current row to the painted one and puts the column back. PintarColuma
    // does the reverse, as checked further down, so callers that depend on the current cell must
    // allow for it.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 3);

    struct Caso {
        int columna, desde, hasta;
        QList<int> filas;
    };
    // A bound of -1 is open: from row 0, heading included, or to the last row. An end beyond the
    // grid is cut, so 2 to 9 paints rows 2 and 3 of four.
    const Caso casos[] = {{2, -1, -1, {0, 1, 2, 3}}, {4, 1, 2, {1, 2}}, {0, 2, -1, {2, 3}}, {1, 2, 9, {2, 3}}};
    for (const Caso &c : casos) {
        // A new grid for each case, so that colours from the previous one cannot pass for this
        // one's.
        GrillaMemoria h(4, 5);
        h.setRow(3);
        h.setCol(1);
        cmn.PintarColuma(c.columna, h, c.desde, c.hasta);
        // Checks all 20 cells, so paint outside the requested range is noticed too.
        for (int f = 0; f < 4; ++f)
            for (int col = 0; col < 5; ++col)
                EXPECT_EQ(h.ColorCelda(f, col),
                          col == c.columna && c.filas.contains(f) ? ColorGrilla::Amarillo : ColorGrilla::Ninguno)
                    << c.columna << " " << f << " " << col;
        EXPECT_EQ(h.Row(), 3);
        // The current column stays on the painted one, while the row returns to 3.
        EXPECT_EQ(h.Col(), c.columna);
    }
    // A column outside the grid is passed over.
    GrillaMemoria h(3, 2);
    EXPECT_NO_THROW(cmn.PintarColuma(7, h));
}

// ---- presence and repetition ----------------------------------------------------------

TEST_F(Lineas_, LasRepeticionesBuscanDesdeLaFilaUnoSalvoLaQueSeIgnora)
{
    // Row 2 is left blank on purpose: it is what a search for an empty code finds. Rows 3 and 4
    // hold the same code, one of them with blanks and in lower case.
    GrillaMemoria g(5, 3);
    g.setTextMatrix(0, 0, QStringLiteral("Codigo"));
    g.setTextMatrix(1, 0, QStringLiteral("A1"));
    g.setTextMatrix(3, 0, QStringLiteral("  t01 "));
    g.setTextMatrix(4, 0, QStringLiteral("T01"));
    struct Caso {
        QString codigo;
        int ignorar;
        bool repetida;
        int fila;   // -5: left as it was
    };
    // The search takes the first match from row 1 down, ignoring case and outer blanks. "t01" is
    // in rows 3 and 4, so ignoring 3 gives 4, and ignoring 4 gives 3. "A1" is only in row 1, so
    // ignoring that row leaves nothing.
    const Caso casos[] = {
        {"T01", -1, true, 3}, {"t01", 3, true, 4}, {" T01 ", 4, true, 3}, {"A1", 1, false, -5},
        {"Codigo", -1, false, -5}, {"", -1, true, 2},
    };
    for (const Caso &c : casos) {
        // The three operations have to give the same answers on the same grid.
        for (int operacion = 0; operacion < 3; ++operacion) {
            // Stays at -5 when nothing is found; the row is written only for a match.
            int fila = -5;
            const bool r = operacion == 0   ? cmn.TareaRepetida(g, c.codigo, c.ignorar, &fila)
                           : operacion == 1 ? cmn.ArticuloRepetido(g, c.codigo, c.ignorar, &fila)
                                            : cmn.OtrosConceptosRepetidos(g, c.codigo, c.ignorar, &fila);
            EXPECT_EQ(r, c.repetida) << c.codigo.toStdString() << " " << c.ignorar << " " << operacion;
            EXPECT_EQ(fila, c.fila) << c.codigo.toStdString() << " " << c.ignorar << " " << operacion;
        }
    }
    // The caption row counts for ExisteEnGrid only.
    EXPECT_TRUE(cmn.ExisteEnGrid(g, QStringLiteral(" codigo")));
    EXPECT_TRUE(cmn.ExisteEnGrid(g, QStringLiteral("t01")));
    EXPECT_FALSE(cmn.ExisteEnGrid(g, QStringLiteral("A2")));
}

// ---- numbers ---------------------------------------------------------------------------

TEST_F(Lineas_, NumeroEsFraccionMiraLaParteDecimal)
{
    // Texts are read with either decimal separator, the sign does not matter and an empty text
    // counts as a whole number.
    const std::pair<QVariant, bool> casos[] = {
        {3, false}, {QStringLiteral("3.0"), false}, {2.5, true}, {QStringLiteral("2,5"), true},
        {-0.25, true}, {QStringLiteral("-0.25"), true}, {QStringLiteral(""), false}, {0.5, true},
        // Beyond a 16-bit whole number, still told.
        {40000.5, true}, {QStringLiteral("1e20"), false}, {-70000.0, false},
    };
    for (const auto &[numero, fraccion] : casos)
        EXPECT_EQ(ClsCmnCptes::NumeroEsFraccion(numero), fraccion) << numero.toString().toStdString();
    // A null value is an error, unlike the empty text above, which is accepted.
    EXPECT_THROW(ClsCmnCptes::NumeroEsFraccion(QVariant()), ErrorEjecucion);
}

TEST(NumerosEnCeldas, SeEscribenConElSeparadorLocalYSeLeenConAmbos)
{
    // The tests' locale writes "," for decimals.
    EXPECT_EQ(NumeroATexto(Currency::desdeTexto(QStringLiteral("2.5"))), QStringLiteral("2,5"));
    EXPECT_EQ(NumeroATexto(Currency::desdeTexto(QStringLiteral("-0.25"))), QStringLiteral("-0,25"));
    // No thousands separator is written.
    EXPECT_EQ(NumeroATexto(Currency::desdeEntero(1000000)), QStringLiteral("1000000"));
    EXPECT_EQ(NumeroATexto(Currency()), QStringLiteral("0"));
    EXPECT_EQ(NumeroATexto(2.5), QStringLiteral("2,5"));
    // Negative zero must not come out with a minus sign.
    EXPECT_EQ(NumeroATexto(-0.0), QStringLiteral("0"));
    // In binary the sum is slightly more than 0.3, and that excess must not show in the cell.
    EXPECT_EQ(NumeroATexto(0.1 + 0.2), QStringLiteral("0,3"));
    for (const char *t : {"2,5", "2.5", " 2,50 "})
        EXPECT_EQ(TextoANumero(QString::fromLatin1(t)), Currency::desdeTexto(QStringLiteral("2.5"))) << t;
    // Empty and unreadable texts both give zero, without an error.
    EXPECT_EQ(TextoANumero(QString()), Currency());
    EXPECT_EQ(TextoANumero(QStringLiteral("abc")), Currency());
    // Writing a value and reading it back must not change it. The smallest case has four decimals,
    // so cutting the text to two would be noticed.
    for (const char *t : {"0", "3", "-12,75", "0,0001"}) {
        const Currency c = TextoANumero(QString::fromLatin1(t));
        EXPECT_EQ(TextoANumero(NumeroATexto(c)), c) << t;
    }
}

// ---- control totals ---------------------------------------------------------------------

namespace {

// One row of the totals grid as the operator sees it: its three texts and its background.
struct FilaLineasOperaciones {
    QString descripcion, items, cantidad;
    qint64 color;
    bool operator==(const FilaLineasOperaciones &) const = default;
};

std::ostream &operator<<(std::ostream &os, const FilaLineasOperaciones &f)
{
    // Colours print in hexadecimal to match the constants below. The stream is set back to decimal
    // because the change would otherwise last for later numbers.
    return os << "[" << f.descripcion.toStdString() << " | " << f.items.toStdString() << " | "
              << f.cantidad.toStdString() << " | " << std::hex << f.color << std::dec << "]";
}

// Backgrounds of the summary rows, the breakdown rows under articles and the closing row.
constexpr qint64 kResumen = 0xC0FFFF, kApertura = 0xC0E0FF, kUltima = 0xFF0000;

} // namespace

class Totales_ : public Lineas_ {
protected:
    void SetUp() override
    {
        // Two families (one of them in two letter cases), a line without
        // family, an unused row between lines; two tasks and a concept.
        llena(tareas, {{{0, "T01"}, {2, "1:50"}}, {{0, " "}, {2, "9:00"}}, {{0, "T02"}, {2, "0:20"}}});
        // Columns 27 and 28 are the keys for the breakdowns by type and by family. The used lines
        // add up to 2 + 3 + 1 + 0.5 = 6.5; the row with 50 has no code and must stay out of the
        // total and out of family 10, which gets 2 + 3 = 5.
        llena(articulos, {{{0, "A1"}, {8, "2"}, {27, "MA"}, {28, "10"}},
                          {{0, "A2"}, {8, "3"}, {27, "mb"}, {28, "10"}},
                          {{0, "A3"}, {8, "1"}, {27, "MB"}, {28, "20"}},
                          {{0, ""}, {8, "50"}, {28, "10"}},
                          {{0, "A4"}, {8, "0,5"}, {27, ""}, {28, " "}}});
        llena(otros, {{{0, "521010001 Gastos"}}});
    }

    // Reads the totals grid back from row 1, leaving out the headings.
    QList<FilaLineasOperaciones> filas()
    {
        QList<FilaLineasOperaciones> r;
        for (int f = 1; f < totalesGrilla.Rows(); ++f) {
            r << FilaLineasOperaciones{totalesGrilla.TextMatrix(f, 0), totalesGrilla.TextMatrix(f, 1), totalesGrilla.TextMatrix(f, 2),
                      totalesGrilla.ColorCelda(f, 0)};
            // Only the colour of column 0 goes into the result, so the other two columns are
            // checked here to have the same one.
            for (int c = 1; c < 3; ++c) EXPECT_EQ(totalesGrilla.ColorCelda(f, c), r.last().color) << f << " " << c;
        }
        return r;
    }

    GrillaMemoria totalesGrilla{5, 3};
    PestanasMemoria pestanas{{{QStringLiteral("Tareas")}, {QStringLiteral("Articulos")},
                              {QStringLiteral("Otros Conceptos")}}};
};

TEST_F(Totales_, CadaCombinacionDePestanasDaSusFilas)
{
    // 1:50 and 0:20 make 2:10. The 9:00 belongs to a row with a blank code and is left out.
    const FilaLineasOperaciones filaTareas{"Tareas", "2", "2:10", kResumen};
    const FilaLineasOperaciones filaArticulos{"Articulos", "4", "6,5", kResumen};
    // The line without a family comes first, as "-", although it is the last one in the grid. The
    // others show the key joined to the description found for it.
    const QList<FilaLineasOperaciones> porRubro = {{"-", "", "0,5", kApertura}, {"10-Bebidas", "", "5", kApertura},
                                  {"20-Limpieza", "", "1", kApertura}};
    const FilaLineasOperaciones filaOtros{"Otros Conceptos", "1", "", kResumen};
    const FilaLineasOperaciones ultima{"", "", "", kUltima};
    // The three low bits stand for the tabs, so 0 to 7 run through all combinations. With 0, just
    // the closing row is expected.
    for (int combinacion = 0; combinacion < 8; ++combinacion) {
        const bool t = combinacion & 1, a = combinacion & 2, o = combinacion & 4;
        pestanas.pestanas()[0].visible = t;
        pestanas.pestanas()[1].visible = a;
        pestanas.pestanas()[2].visible = o;
        GrillaMemoria nueva(5, 3);
        // Starts from an empty grid each time, because a run with no visible tab leaves the
        // earlier text of row 1 in place.
        totalesGrilla = nueva;
        cmn.TotalizadorControl(tareas, articulos, otros, totalesGrilla, pestanas, true);
        QList<FilaLineasOperaciones> esperadas;
        if (t) esperadas << filaTareas;
        // The breakdown goes directly under the articles' summary and depends on that tab being
        // visible.
        if (a) esperadas << filaArticulos << porRubro;
        if (o) esperadas << filaOtros;
        esperadas << ultima;
        EXPECT_EQ(filas(), esperadas) << "tareas " << t << " articulos " << a << " otros " << o;
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(Totales_, PorTipoPorCodigoYSinPestanas)
{
    // With the family flag off and the next one on, the breakdown goes by type, column 27.
    cmn.TotalizadorControl(tareas, articulos, otros, totalesGrilla, pestanas, false, true);
    QList<FilaLineasOperaciones> r = filas();
    // Tasks, articles, three breakdown rows, other concepts and the closing row make seven. The
    // assertion protects the slice taken next.
    ASSERT_EQ(r.size(), 7);
    // Letter cases fall into the entry of the first line that carried the key.
    EXPECT_EQ(r.mid(2, 3), (QList<FilaLineasOperaciones>{{"-", "", "0,5", kApertura}, {"MA-Marca A", "", "2", kApertura},
                                        {"mb-Marca B", "", "4", kApertura}}));
    // The totals by key also stay in the session, under the key as first written: "mb" from A2,
    // with A3's "MB" added to it, 3 + 1 = 4.
    const QVector<CampoValor> &claves = p.ctx.sesion.gTotalesPorClave;
    ASSERT_EQ(claves.size(), 3);
    EXPECT_EQ(claves[2].NombreCampo, QStringLiteral("mb"));
    EXPECT_EQ(claves[2].ValorCampo, QStringLiteral("4"));

    // By article code: no table to describe them, no lookup.
    cmn.TotalizadorControl(tareas, articulos, otros, totalesGrilla, pestanas);
    r = filas();
    // Breaking down by code gives five rows, the "-" one and A1 to A4, and so two more than by
    // type.
    ASSERT_EQ(r.size(), 9);
    EXPECT_EQ(r[2], (FilaLineasOperaciones{"-", "", "", kApertura}));
    EXPECT_EQ(r[3], (FilaLineasOperaciones{"A1-", "", "2", kApertura}));
    EXPECT_EQ(r[6], (FilaLineasOperaciones{"A4-", "", "0,5", kApertura}));

    // No visible tab: row 1 keeps its text and turns blue. A tab the
    // control does not have counts as not visible.
    for (auto &pestana : pestanas.pestanas()) pestana.visible = false;
    // An empty optional stands for a tab the control does not have.
    pestanas.pestanas()[1].visible = std::nullopt;
    cmn.TotalizadorControl(tareas, articulos, otros, totalesGrilla, pestanas);
    // The grid shrinks to a single row below the headings, still with the tasks' texts from the
    // run before.
    EXPECT_EQ(filas(), (QList<FilaLineasOperaciones>{{"Tareas", "2", "2:10", kUltima}}));
}

TEST_F(Totales_, LasHorasDeLasTareasLlevanLosMinutosALaHora)
{
    // Minutes over 59 go to the hours: 1:45 and 2:30 are 3 hours and 75 minutes, written 4:15. A
    // text with a point is decimal hours, so 1.5 is 1:30. Minutes are written without a leading
    // zero, as in 1:0 and 10:5.
    const std::pair<QStringList, QString> casos[] = {
        {{"1:45", "2:30"}, "4:15"}, {{"1.5"}, "1:30"}, {{"0:20", "0:20", "0:20"}, "1:0"}, {{""}, "0:0"},
        {{"2"}, "2:0"}, {{"10:05"}, "10:5"},
    };
    // Only the tasks tab stays visible, so their summary is in row 1, the row read below.
    pestanas.pestanas()[1].visible = false;
    pestanas.pestanas()[2].visible = false;
    for (const auto &[duraciones, total] : casos) {
        Lineas l;
        for (const QString &d : duraciones) l << QList<QPair<int, QString>>{{0, QStringLiteral("T")}, {2, d}};
        llena(tareas, l);
        cmn.TotalizadorControl(tareas, articulos, otros, totalesGrilla, pestanas);
        EXPECT_EQ(totalesGrilla.TextMatrix(1, 2), total) << duraciones.join(u' ').toStdString();
    }
    // The hour separator setting does not change the total.
    fija(QStringLiteral("SeparadorHora"), QStringLiteral("."));
    llena(tareas, {{{0, "T"}, {2, "1:50"}}, {{0, "U"}, {2, "0:20"}}});
    cmn.TotalizadorControl(tareas, articulos, otros, totalesGrilla, pestanas);
    EXPECT_EQ(totalesGrilla.TextMatrix(1, 2), QStringLiteral("2:10"));
}

TEST_F(Totales_, SinLineasDeArticulosNoHayApertura)
{
    // The only line has a quantity but a blank code, so it is unused: the summary shows 0 for both
    // figures and no breakdown row follows.
    llena(articulos, {{{0, " "}, {8, "3"}}});
    pestanas.pestanas()[0].visible = false;
    pestanas.pestanas()[2].visible = false;
    cmn.TotalizadorControl(tareas, articulos, otros, totalesGrilla, pestanas, true);
    EXPECT_EQ(filas(), (QList<FilaLineasOperaciones>{{"Articulos", "0", "0", kResumen}, {"", "", "", kUltima}}));
}

TEST_F(Totales_, UnErrorDeLaBaseSeLeDiceAlOperadorYLaGrillaQuedaComoIba)
{
    // The family descriptions can no longer be read, so the run fails in the breakdown, after the
    // summaries have been written.
    p.db.ejecuta(QStringLiteral("DROP TABLE V_TA_RUBROS"));
    cmn.TotalizadorControl(tareas, articulos, otros, totalesGrilla, pestanas, true);
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("TotalizadorControl")));
    // The summaries of tasks and articles, no breakdown row, no blue row.
    const QList<FilaLineasOperaciones> r = filas();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1].descripcion, QStringLiteral("Articulos"));
    // The row following the summaries was left blank and uncoloured: the run stopped before
    // filling it or painting the closing row.
    EXPECT_EQ(r[2], (FilaLineasOperaciones{"", "", "", ColorGrilla::Ninguno}));
}

// ---- signs of voucher types ---------------------------------------------------------------

TEST_F(Lineas_, ElSignoSegunLasMarcasDelTipo)
{
    // Marks of one voucher type as stored in its row, then the two inputs from outside the table
    // and the sign expected.
    struct Caso {
        const char *tc;
        const char *sistema, *es, *debeHaber;   // nullptr: Null
        // Empty becomes NULL in the table, which is not the same as 0: a stored 0 gives 1, while
        // NULL lets the other marks decide.
        std::optional<int> signoIva;
        bool libroIva, debitoProveedor;
        int signo;
    };
    // The bool before the last picks the path. When false, the E or S mark decides first, in any
    // letter case, and an unknown mark such as "x" is ignored. When true, Signo decides if it is
    // there, except for types such as ND and NC; without it, the credit list and then system and
    // debit or credit side are used. For "XY" in purchases, "D" gives -1 and "H" gives 1.
    const Caso casos[] = {
        {"FC", "Ventas", "E", "D", 1, false, false, 1},          // the mark before the lists
        {"FC", "Ventas", nullptr, "D", 1, false, false, -1},
        {"RMC", "Compras", nullptr, nullptr, 0, false, false, 1},
        {"TK", "Ventas", nullptr, "D", 1, false, false, 1},      // in neither list
        {"TK", "Ventas", "x", "D", 1, false, false, 1},
        {"AJN", "STOCK", "s", nullptr, std::nullopt, false, false, -1},
        {"ND", "Ventas", nullptr, "D", -1, true, false, 1},      // whatever Signo holds
        {"ND", "Ventas", nullptr, "D", 1, true, true, -1},
        {"XY", "Ventas", nullptr, "D", -1, true, false, -1},     // Signo
        {"XY", "Ventas", nullptr, "D", 0, true, false, 1},       // Signo 0
        {"NCC", "Compras", nullptr, "D", 1, true, false, 1},     // the credit list only without Signo
        {"NCC", "Compras", nullptr, "D", std::nullopt, true, false, -1},
        {"XY", "Ventas", nullptr, "H", std::nullopt, true, false, -1},
        {"XY", "Compras", nullptr, "D", std::nullopt, true, false, -1},
        {"XY", "Compras", nullptr, "H", std::nullopt, true, false, 1},
        {"XY", nullptr, nullptr, nullptr, std::nullopt, true, false, 1},
        {"NC", "Ventas", "S", "H", 1, true, false, -1},          // no row read
    };
    for (const Caso &c : casos) {
        // Several cases share a code, so the row of the previous one must go before inserting;
        // otherwise the lookup could meet two.
        p.db.ejecuta(QStringLiteral("DELETE FROM V_TA_CPTE WHERE CODIGO = '%1'").arg(QLatin1StringView(c.tc)));
        // Builds the SQL literal: quoted text, or an unquoted NULL for a null pointer, so that a
        // missing mark is not stored as the word "NULL".
        auto texto = [](const char *v) { return v ? QStringLiteral("'%1'").arg(QLatin1StringView(v)) : QStringLiteral("NULL"); };
        p.db.ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES, Signo, DebeHaber)"
                                    " VALUES ('%1', 1, %2, %3, %4, %5)")
                         .arg(QLatin1StringView(c.tc), texto(c.sistema), texto(c.es),
                              c.signoIva ? QString::number(*c.signoIva) : QStringLiteral("NULL"), texto(c.debeHaber)));
        // A new object for each case keeps the supplier-debit flag from passing to the next.
        ClsCmnCptes sc;
        sc.DebitoProveedor = c.debitoProveedor;
        EXPECT_EQ(sc.ObtieneSignoComprobante(QString::fromLatin1(c.tc), c.libroIva), c.signo)
            << c.tc << " " << (c.es ? c.es : "null") << " " << (c.signoIva ? *c.signoIva : 99) << " " << c.libroIva;
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}
