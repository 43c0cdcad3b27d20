// The serial and lot dialog: loading in both modes, proposal, cell checks,
// acceptance, and the dialog through its requests.

#include "demo_stock_prueba.h"

#include "vouchers/entry/lots/frm_carga_lotes_series.h"
#include "vouchers/entry/lots/celdas_lotes.h"
#include "vouchers/entry/lots/listas_lotes.h"
#include "vouchers/entry/lots/pide_lotes.h"

#include <QLineEdit>
#include <QTest>

// Checks how ModeloSerieLote turns a quantity and earlier choices into a grid, and the grid back
// into bar-separated lists. Most tests set flags and Cantidad, call CargaDatos, write cells by
// hand and call Aceptar, which fills Lotes and Series or refuses with a message. The last ones
// start from PideSerieLote or PideSerieLote_Salidas, with a presentador callback pressing the keys
// an operator would. Replies to message boxes are queued in cajas before the step that asks.
// PrintTo stays at global scope, beside QString, so that GoogleTest finds it by argument-dependent
// lookup and prints readable text.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Lets the tests write the lot mark as a visible ÿ: each one becomes the character kMarcaLote, so
// "|L1ÿ|" is lot L1 followed by its mark.
QString q(const char *t) { return QString::fromUtf8(t).replace(u'ÿ', QChar(kMarcaLote)); }

class SerieLote : public DemoStock {
protected:
    void TearDown() override
    {
        // The callback outlives the test that set it, so it is cleared here; otherwise a later
        // test that opens the dialog would run the previous test's key presses.
        FrmCargaLotesySeries::presentador() = nullptr;
        DemoStock::TearDown();
    }
    // Reads one column from row 1 down, leaving out the heading, so element 0 of the list is grid
    // row 1.
    static QStringList columna(const GrillaLineas &g, int c)
    {
        QStringList l;
        for (int f = 1; f < g.Rows(); ++f) l << g.TextMatrix(f, c);
        return l;
    }
    // A consultation of the lot article in warehouse 1.
    static ModeloSerieLote consulta(double cantidad)
    {
        ModeloSerieLote m;
        m.EsConsultaDeSerieLote = true;
        m.EsLote = true;
        m.Articulo = QStringLiteral("LS-LOTE");
        m.Deposito = QStringLiteral("   1");
        m.Cantidad = cantidad;
        return m;
    }
};

TEST_F(SerieLote, EntradaUnaFilaPorUnidad)
{
    // The heading row and one per unit: the quantity plus one, rounded,
    // halves to the even number.
    struct Caso {
        double cantidad;
        int filas;
    } casos[] = {{3, 4}, {0.5, 2}, {1.5, 2}, {2.5, 4}, {3.5, 4}, {0.4, 1}, {0, 1}, {-4, 1}};
    // Worked through: 0.5 makes 1.5 and rounds to 2, 1.5 makes 2.5 and also rounds to 2, 2.5 makes
    // 3.5 and rounds to 4. A quantity of -4 would give -3, but the heading row remains.
    for (const Caso &c : casos) {
        ModeloSerieLote m;
        m.EsSerie = true;
        m.Cantidad = c.cantidad;
        // Two earlier serials are offered whatever the quantity, so the cases with fewer units
        // also show that surplus serials add no rows.
        m.SeriesAnteriores = QStringLiteral("|A1|A2|");
        ASSERT_TRUE(m.CargaDatos());
        EXPECT_EQ(m.grilla.Rows(), c.filas) << c.cantidad;
        EXPECT_EQ(m.grilla.TextMatrix(0, 1), QStringLiteral("Número de Serie"));
    }
    ModeloSerieLote m;
    m.EsLote = true;
    m.Cantidad = 3;
    // There is no closing bar here, unlike the other lists: A2 must still be read, and the third
    // unit stays blank.
    m.LotesAnteriores = QStringLiteral("|A1|A2");
    m.CargaDatos();
    EXPECT_EQ(columna(m.grilla, 1), (QStringList{"A1", "A2", ""}));
    EXPECT_EQ(m.Caption, QStringLiteral("Números de Lote (Deposito: )"));
}

TEST_F(SerieLote, EntradaConDemasiadasFilasSeRechaza)
{
    ModeloSerieLote m;
    m.EsSerie = true;
    m.Cantidad = 20000;
    EXPECT_FALSE(m.CargaDatos());
    // A refused load leaves the heading row alone, with one message, rather than a partly filled
    // grid.
    EXPECT_EQ(m.grilla.Rows(), 1);
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(SerieLote, EntradaSerieYLoteYTalles)
{
    ModeloSerieLote m;
    m.EsSerie = m.EsLote = true;
    m.Cantidad = 2;
    m.LotesAnteriores = QStringLiteral("|L1|L1|");
    m.SeriesAnteriores = QStringLiteral("|S1|S2|");
    m.CargaDatos();
    EXPECT_EQ(m.grilla.Cols(), 4);
    // With serial and lot together the entry columns shift: column 1 numbers the units, column 2
    // takes the lot and column 3 the serial. Both units may share L1, since lots can repeat.
    EXPECT_EQ(columna(m.grilla, 1), (QStringList{"1", "2"}));
    EXPECT_EQ(columna(m.grilla, 2), (QStringList{"L1", "L1"}));
    EXPECT_EQ(columna(m.grilla, 3), (QStringList{"S1", "S2"}));
    ASSERT_TRUE(m.Aceptar());
    EXPECT_EQ(m.Lotes, QStringLiteral("|L1|L1|"));
    EXPECT_EQ(m.Series, QStringLiteral("|S1|S2|"));

    ModeloSerieLote t;
    t.EsSerie = t.EsLote = t.EsTalle = true;
    t.Deposito = QStringLiteral("1");
    t.Cantidad = 1;
    t.CargaDatos();
    EXPECT_EQ(t.Caption, QStringLiteral("Talles, Colores, Sexo (Deposito: 1)"));
    // Sizes take precedence over lots: loading clears EsLote although it was set, and the grid
    // falls back to a single entry column.
    EXPECT_FALSE(t.EsLote);
    EXPECT_EQ(t.grilla.Cols(), 2);
}

TEST_F(SerieLote, EntradaAceptaRellenandoYConAsterisco)
{
    ModeloSerieLote m;
    m.EsLote = true;
    m.Cantidad = 3;
    m.CargaDatos();
    m.grilla.setTextMatrix(1, 1, QStringLiteral("L1"));
    // Row 2 is left blank on purpose; on acceptance it takes L1, giving three entries for three
    // units.
    m.grilla.setTextMatrix(3, 1, QStringLiteral("L2"));
    ASSERT_TRUE(m.Aceptar());
    EXPECT_EQ(m.Lotes, QStringLiteral("|L1|L1|L2|"));
    EXPECT_TRUE(m.Series.isEmpty());

    // The setting is written in lower case here and in capitals in the repeated-serial test;
    // either spelling has to switch the asterisk format on.
    ctx.sesion.gDatosFijados.insert(QStringLiteral("ART_FORMATOSERIEASTERISCO"), QStringLiteral("si"));
    ModeloSerieLote s;
    s.EsSerie = true;
    s.Cantidad = 2;
    s.CargaDatos();
    ASSERT_TRUE(s.FormatoSerieAsterisco);
    s.grilla.setTextMatrix(1, 1, QStringLiteral("S01*2"));
    s.grilla.setTextMatrix(2, 1, QStringLiteral("S02"));
    EXPECT_FALSE(s.Aceptar());
    EXPECT_TRUE(s.Series.isEmpty());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(
        QStringLiteral("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD \r\n")));
    // The refusal kept the grid, so correcting the one bad cell is enough for the same model to be
    // accepted.
    s.grilla.setTextMatrix(2, 1, QStringLiteral("S02*1"));
    ASSERT_TRUE(s.Aceptar());
    EXPECT_EQ(s.Series, QStringLiteral("|S01*2|S02*1|"));
}

TEST_F(SerieLote, UnNumeroDeSerieRepetidoSeRechaza)
{
    struct Caso {
        const char *nombre;
        bool lote, talle, asterisco;
        QStringList celdas;
        bool acepta;
    };
    // A repeat is judged on the bare serial: "nb-1 " equals "NB-1" despite case and trailing
    // space, and "S1 * 1" equals "S1*2" because the quantity after the asterisk does not count.
    const Caso casos[] = {
        {"serie sola", false, false, false, {"NB-1", "nb-1 ", "NB-3"}, false},
        {"serie y lote", true, false, false, {"S1", "S2", "S1"}, false},
        {"una sola vez cada una", false, false, false, {"NB-1", "NB-2", "NB-3"}, true},
        // Left blank, a unit takes the first one's: repeated as well.
        {"en blanco", false, false, false, {"NB-1", "", "NB-3"}, false},
        {"con cantidad", false, false, true, {"S1*2", "S1 * 1", "S3*1"}, false},
        // Sizes repeat: they are no serials.
        {"talles", false, true, false, {"40", "40", "42"}, true},
    };
    for (const Caso &c : casos) {
        // Written on each round, with NO as well as SI, so the asterisk case does not carry over
        // into the sizes case after it.
        ctx.sesion.gDatosFijados.insert(QStringLiteral("ART_FORMATOSERIEASTERISCO"),
                                        c.asterisco ? QStringLiteral("SI") : QStringLiteral("NO"));
        ModeloSerieLote m;
        m.EsSerie = true;
        m.EsLote = c.lote;
        m.EsTalle = c.talle;
        m.Cantidad = 3;
        ASSERT_TRUE(m.CargaDatos());
        // Read after CargaDatos, because the serial column depends on the layout that was loaded:
        // 3 beside a lot, 1 alone.
        const int col = m.EsSerieYLote ? 3 : 1;
        for (int f = 0; f < c.celdas.size(); ++f) m.grilla.setTextMatrix(f + 1, col, c.celdas[f]);
        // The recorded boxes are shared by all the cases; clearing them makes the count below that
        // of this Aceptar.
        cajas.llamadas.clear();
        EXPECT_EQ(m.Aceptar(), c.acepta) << c.nombre;
        if (c.acepta) {
            EXPECT_TRUE(cajas.llamadas.isEmpty()) << c.nombre;
            continue;
        }
        ASSERT_EQ(cajas.llamadas.size(), 1) << c.nombre;
        EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("esta repetido"))) << c.nombre;
        EXPECT_TRUE(m.Series.isEmpty()) << c.nombre;
    }
}

TEST_F(SerieLote, ConsultaDescuentaLaGrillaYPropone)
{
    ModeloSerieLote m = consulta(8);
    m.LotesExistentes = q("|L1ÿ|");
    // L1 has 10 in stock and 4 are already taken by other lines, so 6 are available. The proposal
    // for 8 then takes 2 without lot and 6 from L1, leaving 0 for L2.
    m.SeriesExistentes = QStringLiteral("|4|");
    m.CargaDatos();
    // The rows without lot first (lot order), then L1 and L2, and one blank.
    EXPECT_EQ(columna(m.grilla, 0), (QStringList{"", "L1", "L2", ""}));
    EXPECT_EQ(columna(m.grilla, 2), (QStringList{"2", "6", "5", ""}));
    EXPECT_EQ(columna(m.grilla, 3), (QStringList{"2", "6", "0", "0"}));
    ASSERT_TRUE(m.Aceptar());
    // The grid shows bare lots; acceptance puts the mark back after each one, so a row without lot
    // becomes the mark alone.
    EXPECT_EQ(m.Lotes, q("|ÿ|L1ÿ|L2ÿ|ÿ|"));
    EXPECT_EQ(m.Series, QStringLiteral("|2|6|0|0|"));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(SerieLote, ConsultaPoneLaEleccionAnterior)
{
    ModeloSerieLote m = consulta(4);
    // L9 is not among the lots in stock, yet an earlier choice must not be lost, so it gets a row
    // of its own before the blank one.
    m.Lotes = q("|L2ÿ|L9ÿ|");
    m.Series = QStringLiteral("|3|1|");
    m.CargaDatos();
    EXPECT_EQ(columna(m.grilla, 0), (QStringList{"", "L1", "L2", "L9", ""}));
    // Rows without an earlier quantity keep theirs (none: no proposal).
    EXPECT_EQ(columna(m.grilla, 3), (QStringList{"", "", "3", "1", ""}));
}

TEST_F(SerieLote, AceptacionConSumaDistinta)
{
    ModeloSerieLote m = consulta(5);
    m.MostrarForm = true;
    m.CargaDatos();
    // The proposal for 5 was 2 without lot and 3 from L1. Raising L1 to 5 makes the sum 7, which
    // brings up the question about exceeding the quantity.
    m.grilla.setTextMatrix(2, 3, QStringLiteral("5"));   // 2 + 5
    cajas.respuestas = {Respuesta::No};
    EXPECT_FALSE(m.Aceptar());
    EXPECT_EQ(mensajes(), (QStringList{celdas_lotes::MensajeSupera(), QStringLiteral("Debe Ajustar la suma de las "
                                                                                      "cantidades a :5")}));
    EXPECT_TRUE(m.Lotes.isEmpty());
    cajas.respuestas = {Respuesta::Si};
    EXPECT_TRUE(m.Aceptar());
    // Answering yes moves the requested quantity to the sum in the grid; answering no left the
    // model without any lots.
    EXPECT_DOUBLE_EQ(m.Cantidad, 7);
    // Only the second question is expected, so mensajes() has to return what was shown since it
    // was last read.
    EXPECT_EQ(mensajes(), QStringList{celdas_lotes::MensajeSupera()});

    // Without the form there is nobody to ask: the stock is 2 + 10 + 5 = 17, less than 30, and
    // acceptance fails with a plain message.
    ModeloSerieLote sinMostrar = consulta(30);
    sinMostrar.CargaDatos();
    EXPECT_FALSE(sinMostrar.Aceptar());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El Stock es Menor a la cantidad solicitada ")});
}

TEST_F(SerieLote, ChequeoDeCeldas)
{
    // The order of the checks matters: 40000.5 is also above L1's stock of 10, but must be
    // reported as not whole. A decimal comma counts the same as a point.
    struct Caso {
        const char *texto;
        int fila;
        const char *mensaje;   // empty: accepted
    } casos[] = {
        {"-1", 2, "La Cantidad no puede ser Menor a Cero"},
        {"2.5", 2, "No Puede Informase Cantidades que no Sean Enteras"},
        {"2,5", 2, "No Puede Informase Cantidades que no Sean Enteras"},
        {"40000.5", 2, "No Puede Informase Cantidades que no Sean Enteras"},
        {"11", 2, "La Cantidad supera a la cantidad disponible en Stock"},
        {"10", 2, ""},
        {"4", 1, ""},   // the row without lot is not checked against its stock
        {"x", 2, "La Cantidad informada no es un numero"},
    };
    ModeloSerieLote m = consulta(1);
    m.CargaDatos();
    for (const Caso &c : casos) {
        // CampoValida receives just the column name and the text, so the row whose stock applies
        // comes from the grid's current cell, which must be set first.
        m.grilla.setRow(c.fila);
        m.grilla.setCol(3);
        EXPECT_EQ(m.CampoValida(QStringLiteral("Cantidad"), QString::fromLatin1(c.texto)), !*c.mensaje) << c.texto;
        const QStringList ms = mensajes();
        // value(0) is an empty string when nothing was shown, so the accepted cases also prove
        // that no message appeared.
        EXPECT_EQ(ms.value(0), QString::fromLatin1(c.mensaje)) << c.texto;
    }
}

TEST_F(SerieLote, CompletaCantidadesYSumas)
{
    ModeloSerieLote m;
    m.grilla.setCols(4);
    m.grilla.setRows(5);
    const char *disponibles[] = {"4", "3", "8", "5"};
    for (int f = 1; f <= 4; ++f) m.grilla.setTextMatrix(f, 2, QString::fromLatin1(disponibles[f - 1]));
    m.Cantidad = 10;
    // Quantities are handed out from the top until 10 is reached: 4, then 3, then 3 of the 8
    // available. The fourth row is not needed and stays blank, not 0.
    m.CompletaCantidades();
    EXPECT_EQ(columna(m.grilla, 3), (QStringList{"4", "3", "3", ""}));
    EXPECT_DOUBLE_EQ(m.SumaFilas(2), 7);
    EXPECT_TRUE(m.ValidaCantidadCantidadPedida());
    // Both calls below work from the current row: the first clears rows 3 and 4 but keeps row 2,
    // the second copies row 2's 3 into them.
    m.grilla.setRow(2);
    m.grilla.setCol(3);
    m.BlanquearAbajo();
    EXPECT_EQ(columna(m.grilla, 3), (QStringList{"4", "3", "", ""}));
    m.LlenarAbajo();
    EXPECT_EQ(columna(m.grilla, 3), (QStringList{"4", "3", "3", "3"}));
}

TEST_F(SerieLote, PedidoDeSalidaSinMostrarYConCero)
{
    GrillaMemoria g(2, 26);
    g.setTextMatrix(1, 0, QStringLiteral("LS-LOTE"));
    // Columns 24 and 25 carry the lots and quantities already given to a line of the same article;
    // they are deducted from stock before proposing.
    g.setTextMatrix(1, 24, q("|L1ÿ|"));
    g.setTextMatrix(1, 25, QStringLiteral("|9|"));
    double cantidad = 3;
    QString deposito, lotes = QStringLiteral("antes"), cantidades = QStringLiteral("antes");
    PideSerieLote_Salidas(g, QStringLiteral("LS-LOTE"), {}, cantidad, {}, {}, lotes, cantidades, true, false, false,
                          deposito, false);
    EXPECT_EQ(deposito, QStringLiteral("   1"));
    // L1 keeps 1 after the grid's 9.
    EXPECT_EQ(lotes, q("|ÿ|L1ÿ|L2ÿ|ÿ|"));
    EXPECT_EQ(cantidades, QStringLiteral("|2|1|0|0|"));

    // With nothing to deliver the warehouse is still filled in, but the earlier lots are left as
    // they were.
    double cero = 0;
    deposito.clear();
    lotes = QStringLiteral("antes");
    PideSerieLote_Salidas(g, QStringLiteral("LS-LOTE"), {}, cero, {}, {}, lotes, cantidades, true, false, false,
                          deposito, false);
    EXPECT_EQ(deposito, QStringLiteral("   1"));
    EXPECT_EQ(lotes, QStringLiteral("antes"));

    QString s = QStringLiteral("x"), l = QStringLiteral("x");
    // The request for entries differs at zero: it empties both lists instead of keeping them.
    PideSerieLote(QStringLiteral("LS-SERIE"), 0, {}, {}, s, l, true, false, false);
    EXPECT_TRUE(s.isEmpty() && l.isEmpty());
}

TEST_F(SerieLote, VentanaTecleandoUnaCantidad)
{
    // Set before the request, since it runs while PideSerieLote_Salidas is working; the checks
    // after that call see what the keys left.
    FrmCargaLotesySeries::presentador() = [](FrmCargaLotesySeries &f) {
        f.show();
        GrillaMemoria &g = f.m().grilla;
        // L2 (row 3): 3 instead of the proposed 0, then F2; the sum (2 + 6 +
        // 3) is above 8 and the operator adjusts.
        g.setRow(3);
        g.setCol(3);
        f.vista()->setFocus();
        // A key typed on the grid opens the editor with that character replacing the old value,
        // hence "3" and not "03".
        QTest::keyClick(f.vista(), Qt::Key_3);
        EXPECT_TRUE(f.editor()->isVisible());
        EXPECT_EQ(f.editor()->text(), QStringLiteral("3"));
        QTest::keyClick(f.editor(), Qt::Key_Return);
        EXPECT_FALSE(f.editor()->isVisible());
        EXPECT_EQ(g.TextMatrix(3, 3), QStringLiteral("3"));
        QTest::keyClick(f.vista(), Qt::Key_F2);
        EXPECT_FALSE(f.isVisible());
    };
    // Queued before the request because the question comes up inside it, when F2 accepts a sum of
    // 11 against 8.
    cajas.respuestas = {Respuesta::Si};
    GrillaMemoria g(1, 26);
    double cantidad = 8;
    QString deposito = QStringLiteral("1"), lotes, cantidades;
    PideSerieLote_Salidas(g, QStringLiteral("LS-LOTE"), QStringLiteral("Vacuna"), cantidad, {}, {}, lotes, cantidades,
                          true, false, false, deposito, true);
    EXPECT_DOUBLE_EQ(cantidad, 11);
    EXPECT_EQ(cantidades, QStringLiteral("|2|6|3|0|"));
}

TEST_F(SerieLote, VentanaF2ConElEditorAbiertoLoChequea)
{
    FrmCargaLotesySeries::presentador() = [](FrmCargaLotesySeries &f) {
        f.show();
        GrillaMemoria &g = f.m().grilla;
        g.setRow(2);
        g.setCol(3);
        f.vista()->setFocus();
        QTest::keyClick(f.vista(), Qt::Key_Minus);
        QTest::keyClick(f.editor(), Qt::Key_1);
        QTest::keyClick(f.editor(), Qt::Key_F2);
        // F2 in the open editor checks the cell first; "-1" is refused, so the window stays and
        // the editor remains open for correction.
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.editor()->isVisible());
        // Cancelling must hand back the caller's lots and quantity untouched, which is checked
        // after the request returns.
        f.Cancelar();
    };
    GrillaMemoria g(1, 26);
    double cantidad = 8;
    QString deposito = QStringLiteral("1"), lotes = QStringLiteral("antes"), cantidades;
    PideSerieLote_Salidas(g, QStringLiteral("LS-LOTE"), {}, cantidad, QStringLiteral("antes"), {}, lotes, cantidades,
                          true, false, false, deposito, true);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La Cantidad no puede ser Menor a Cero")});
    EXPECT_EQ(lotes, QStringLiteral("antes"));
    EXPECT_DOUBLE_EQ(cantidad, 8);
}

TEST_F(SerieLote, VentanaDeEntradaCopiaLaPrimeraFila)
{
    FrmCargaLotesySeries::presentador() = [](FrmCargaLotesySeries &f) {
        f.show();
        f.m().grilla.setRow(1);
        f.m().grilla.setCol(1);
        f.vista()->setFocus();
        QTest::keyClick(f.vista(), 'L');
        QTest::keyClick(f.editor(), Qt::Key_7);
        QTest::keyClick(f.editor(), Qt::Key_Return);
        // Checked before F2, so the copy down to row 3 is due to Return in the first row and not
        // to the filling of blanks on acceptance.
        EXPECT_EQ(f.m().grilla.TextMatrix(3, 1), QStringLiteral("L7"));
        QTest::keyClick(f.vista(), Qt::Key_F2);
    };
    QString series, lotes;
    PideSerieLote(QStringLiteral("LS-LOTE"), 3, {}, {}, series, lotes, false, true, false);
    EXPECT_EQ(lotes, QStringLiteral("|L7|L7|L7|"));
    EXPECT_TRUE(series.isEmpty());
}

} // namespace
