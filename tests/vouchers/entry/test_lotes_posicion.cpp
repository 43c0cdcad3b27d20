// The position and lot dialog: balances in the line's unit, the warehouse
// row, earlier choices, proposal, cell checks, acceptance, and the dialog
// through its request.

#include "demo_stock_prueba.h"

#include "vouchers/entry/lots/celdas_lotes.h"
#include "vouchers/entry/lots/frm_lote_posicion.h"
#include "vouchers/entry/lots/pide_lotes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Stays outside the unnamed namespace: GoogleTest finds it by argument lookup in the global
// namespace, where QString lives, and then prints readable text when a comparison fails.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Most tests fill a ModeloPosicionLote, let CargaDatos build and propose the grid, change cells,
// and read Posiciones and Lotes after Aceptar; the last two go through PidePosicionLote and the
// window. The grid columns are position, lot, unit, available balance and chosen quantity, from 0
// to 4.
class PosicionLote : public DemoStock {
protected:
    void TearDown() override
    {
        // The presenter outlives a test, so it is put back to null; otherwise a later test that
        // opens the dialog would run the steps of an earlier one.
        FrmLoteyPosicion::presentador() = nullptr;
        DemoStock::TearDown();
    }
    static QStringList columna(const GrillaLineas &g, int c)
    {
        QStringList l;
        // Starts at row 1 because row 0 holds the headings.
        for (int f = 1; f < g.Rows(); ++f) l << g.TextMatrix(f, c);
        return l;
    }
    // Cement in bags (unit 4) in a warehouse.
    static ModeloPosicionLote modelo(double cantidad, const char *deposito = "1", bool lote = true)
    {
        ModeloPosicionLote m;
        m.EsPosicion = true;
        m.EsLote = lote;
        // Unit codes are right-aligned in four characters, and the grid shows them the same way.
        m.IUNIDAD = QStringLiteral("   4");
        m.Articulo = QStringLiteral("LS-POSIC");
        m.Deposito = QString::fromLatin1(deposito);
        m.Cantidad1 = cantidad;
        return m;
    }
};

TEST_F(PosicionLote, SaldosEnLaUnidadDeLaLineaYFilaDelDeposito)
{
    ModeloPosicionLote m = modelo(20);
    m.CargaDatos();
    EXPECT_EQ(m.Caption, QStringLiteral("Posiciones y Lotes (Deposito: 1)"));
    // Lot order, then storage order (P-2 before P-1).
    EXPECT_EQ(columna(m.grilla, 0), (QStringList{"P-2", "P-1", "B-01", "DEPOSITO 1"}));
    EXPECT_EQ(columna(m.grilla, 1), (QStringList{"LP1", "LP1", "LP2", ""}));
    // The 100 kilograms outside positions are 2 bags, as the column counts.
    EXPECT_EQ(columna(m.grilla, 3), (QStringList{"5", "10", "20", "2"}));
    EXPECT_EQ(columna(m.grilla, 2), (QStringList{"   4", "   4", "   4", "   4"}));
    // The 20 bags are handed out from the top: 5 and 10 empty the first two rows, B-01 gives the
    // remaining 5 of its 20, and the warehouse row gets 0.
    EXPECT_EQ(columna(m.grilla, 4), (QStringList{"5", "10", "5", "0"}));
    EXPECT_EQ(m.FilaDeposito(), 4);
    EXPECT_EQ(m.grilla.Row(), 4);
    EXPECT_EQ(m.grilla.Col(), 4);
    ASSERT_TRUE(m.Aceptar());
    // Rows with 0 are left out. Each item is position, "*" and quantity, and the lot at the same
    // place in Lotes belongs to it.
    EXPECT_EQ(m.Posiciones, QStringLiteral("|P-2*5|P-1*10|B-01*5|"));
    EXPECT_EQ(m.Lotes, QStringLiteral("|LP1|LP1|LP2|"));
}

TEST_F(PosicionLote, NoSeRepartenMasDeLoQueHay)
{
    // 40 bags asked, 37 held: the proposal takes all there is, no more.
    ModeloPosicionLote m = modelo(40);
    m.CargaDatos();
    EXPECT_EQ(columna(m.grilla, 4), (QStringList{"5", "10", "20", "2"}));
    // The warehouse row takes 2 bags, not 100.
    m.grilla.setRow(4);
    m.grilla.setCol(4);
    EXPECT_FALSE(m.CampoValida(QStringLiteral("Cantidad"), QStringLiteral("3")));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay disponible para esa posicion")});
    EXPECT_TRUE(m.CampoValida(QStringLiteral("Cantidad"), QStringLiteral("2")));
    // A quantity copied down beyond a row's stock is refused on acceptance.
    m.grilla.setRow(3);
    // Copies the 20 of row 3 into row 4, which holds only 2. The copy itself is not refused, so
    // Aceptar has to compare each row with its balance again.
    m.LlenarAbajo();
    m.MostrarForm = true;
    EXPECT_FALSE(m.Aceptar());
    const QStringList dichos = mensajes();
    ASSERT_EQ(dichos.size(), 1);
    EXPECT_TRUE(dichos[0].startsWith(QStringLiteral("La cantidad de DEPOSITO 1 (20) supera lo disponible (2)")))
        << dichos[0].toStdString();
    // A refused acceptance leaves the result empty, so no partial choice reaches the caller.
    EXPECT_EQ(m.Posiciones, QString());
}

TEST_F(PosicionLote, SinFilaDelDepositoNadaDaPosicionVacia)
{
    // Warehouse 2 has stock only in C-01. Without stock outside positions there is no warehouse
    // row, and FilaDeposito() answers -1; callers must test for that before using it as a row.
    ModeloPosicionLote m = modelo(3, "2");
    m.EsConsultaDePosicionLote = true;
    m.PosicionesAnteriores = QStringLiteral("|C-01*2|*1|");
    m.LotesAnteriores = QStringLiteral("|LP2||");
    m.CargaDatos();
    EXPECT_EQ(m.FilaDeposito(), -1);
    EXPECT_EQ(columna(m.grilla, 0), QStringList{"C-01"});
    // The item outside positions has no row to go to; the last row keeps
    // its own position.
    EXPECT_EQ(columna(m.grilla, 4), QStringList{"2"});
    m.MostrarForm = true;
    // Only 2 of the 3 asked could be placed, so Aceptar asks; the answer Yes takes the smaller
    // sum, and Cantidad1 drops from 3 to 2.
    cajas.respuestas = {Respuesta::Si};
    ASSERT_TRUE(m.Aceptar());
    EXPECT_EQ(m.Posiciones, QStringLiteral("|C-01*2|"));
    EXPECT_EQ(m.Lotes, QStringLiteral("|LP2|"));
    EXPECT_DOUBLE_EQ(m.Cantidad1, 2);
}

TEST_F(PosicionLote, ConsultaPoneLasCantidadesAnteriores)
{
    ModeloPosicionLote m = modelo(3);
    m.EsConsultaDePosicionLote = true;
    // Earlier choices find their row by position and lot, ignoring case: "b-01*2" with lp2 goes to
    // B-01, and "*1", without a position, to the warehouse row. X-9 has no row and is dropped. The
    // 2 and 1 placed make up the 3 asked, so acceptance raises no question.
    m.PosicionesAnteriores = QStringLiteral("|b-01*2|*1|X-9*4|");
    m.LotesAnteriores = QStringLiteral("|lp2|");   // fewer lots than positions
    m.CargaDatos();
    EXPECT_EQ(columna(m.grilla, 4), (QStringList{"0", "0", "2", "1"}));
    ASSERT_TRUE(m.Aceptar());
    EXPECT_EQ(m.Posiciones, QStringLiteral("|B-01*2|*1|"));
    // The empty second item stands for the warehouse row, which has no lot; it keeps Lotes in step
    // with Posiciones.
    EXPECT_EQ(m.Lotes, QStringLiteral("|LP2||"));
}

TEST_F(PosicionLote, SoloPosicionesYUnaSolaFila)
{
    ModeloPosicionLote m = modelo(600, "2", false);
    m.IUNIDAD = QStringLiteral("   2");
    m.CargaDatos();
    EXPECT_EQ(m.Caption, QStringLiteral("Posiciones (Deposito: 2)"));
    // Without lots the column stays in the grid, with no heading and no width, so the other column
    // numbers do not move.
    EXPECT_EQ(m.grilla.TextMatrix(0, 1), QString());
    EXPECT_EQ(m.grilla.ColWidth(1), 0);
    // The only row takes what it holds (200 kilograms), not the 600 asked.
    EXPECT_EQ(columna(m.grilla, 4), QStringList{"200"});
}

TEST_F(PosicionLote, PropuestaYChequeos)
{
    // The grid is filled by hand, without CargaDatos, because the proposal needs only the balances
    // in column 3 and Cantidad1.
    ModeloPosicionLote m;
    m.grilla.setCols(5);
    m.grilla.setRows(4);
    const char *saldos[] = {"4", "10", "3"};
    for (int f = 1; f <= 3; ++f) m.grilla.setTextMatrix(f, 3, QString::fromLatin1(saldos[f - 1]));
    // 8 takes the whole 4 of the first row and 4 of the 10 in the second; nothing is left for the
    // third, whose cell stays empty.
    m.Cantidad1 = 8;
    m.ProponerCantidades();
    EXPECT_EQ(columna(m.grilla, 4), (QStringList{"4", "4", ""}));
    // 30 is more than the 17 held, so each row gives its full balance in place of the earlier
    // proposal, and the cursor ends on the last row.
    m.Cantidad1 = 30;
    m.ProponerAutomaticamente();
    EXPECT_EQ(columna(m.grilla, 4), (QStringList{"4", "10", "3"}));
    EXPECT_EQ(m.grilla.Row(), 3);

    struct Caso {
        const char *disponible, *texto, *mensaje;
    } casos[] = {
        {"12.5", "13", "No hay disponible para esa posicion"},
        {"12.5", "12", ""},
        {"12,5", "12,5", ""},   // the decimal comma reads as well
        {"12.5", "", ""},       // an empty quantity counts 0
        {"12.5", "-1", "La Cantidad no puede ser Menor a Cero"},
        {"12.5", "abc", "La Cantidad informada no es un numero"},
    };
    m.grilla.setRow(1);
    m.grilla.setCol(4);
    for (const Caso &c : casos) {
        m.grilla.setTextMatrix(1, 3, QString::fromLatin1(c.disponible));
        // An empty message in the table means the text must be accepted; value(0) below gives an
        // empty text when nothing was said, so one comparison covers both outcomes.
        EXPECT_EQ(m.CampoValida(QStringLiteral("Cantidad"), QString::fromLatin1(c.texto)), !*c.mensaje) << c.texto;
        EXPECT_EQ(mensajes().value(0), QString::fromLatin1(c.mensaje)) << c.texto;
    }
}

TEST_F(PosicionLote, AceptacionSinCantidadesYConCeros)
{
    ModeloPosicionLote m = modelo(5);
    m.CargaDatos();
    for (int f = 1; f < m.grilla.Rows(); ++f) m.grilla.setTextMatrix(f, 4, QStringLiteral("0"));
    // "00" is worth zero but is not the text "0", so this row still appears in Posiciones while
    // the others are left out.
    m.grilla.setTextMatrix(1, 4, QStringLiteral("00"));
    // With MostrarForm unset, a sum below the quantity asked is refused with a message. Once it is
    // set, the same shortfall becomes a question, and Yes accepts it and sets Cantidad1 to the
    // sum, here 0.
    EXPECT_FALSE(m.Aceptar());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada ")});
    m.MostrarForm = true;
    cajas.respuestas = {Respuesta::Si};
    ASSERT_TRUE(m.Aceptar());
    EXPECT_DOUBLE_EQ(m.Cantidad1, 0);
    EXPECT_EQ(m.Posiciones, QStringLiteral("|P-2*00|"));
}

TEST_F(PosicionLote, VentanaTecleandoYProponiendo)
{
    // Plays the person at the window. It is set before PidePosicionLote, which runs it on the
    // dialog it builds; the dialog must be closed in here, by F2, for the request to return its
    // choice.
    FrmLoteyPosicion::presentador() = [](FrmLoteyPosicion &f) {
        f.show();
        GrillaMemoria &g = f.m().grilla;
        g.setRow(1);
        g.setCol(4);
        // The digit goes to the grid and opens the editor, so Enter is then sent to the editor. A
        // refused value keeps the editor open for another try.
        f.vista()->setFocus();
        // P-2 holds 5 bags: 6 is refused, 2 passes and Enter goes down.
        QTest::keyClick(f.vista(), Qt::Key_6);
        QTest::keyClick(f.editor(), Qt::Key_Return);
        EXPECT_TRUE(f.editor()->isVisible());
        f.editor()->setText(QStringLiteral("2"));
        QTest::keyClick(f.editor(), Qt::Key_Return);
        EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("2"));
        EXPECT_EQ(g.Row(), 2);
        // Proposing again replaces the typed 2: the 7 bags asked become 5 from P-2 and 2 from P-1,
        // which is the result checked at the end.
        f.Proponer();
        EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("5"));
        QTest::keyClick(f.vista(), Qt::Key_F2);
        EXPECT_FALSE(f.isVisible());
    };
    QString posiciones, lotes;
    PidePosicionLote(QStringLiteral("LS-POSIC"), QStringLiteral("   4"), 7, QStringLiteral("1"), {}, {}, posiciones,
                     lotes, true, true);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay disponible para esa posicion")});
    EXPECT_EQ(posiciones, QStringLiteral("|P-2*5|P-1*2|"));
    EXPECT_EQ(lotes, QStringLiteral("|LP1|LP1|"));
}

TEST_F(PosicionLote, PedidoConCeroOCancelado)
{
    // Both texts start with "x" to show that the request clears them. With a quantity of 0 they
    // come back empty.
    QString posiciones = QStringLiteral("x"), lotes = QStringLiteral("x");
    PidePosicionLote(QStringLiteral("LS-POSIC"), QStringLiteral("   4"), 0, QStringLiteral("1"), {}, {}, posiciones,
                     lotes, true, true);
    EXPECT_TRUE(posiciones.isEmpty() && lotes.isEmpty());
    // Cancelling discards the quantity just typed and returns both lists empty; the earlier lots
    // passed in are not given back either.
    FrmLoteyPosicion::presentador() = [](FrmLoteyPosicion &f) {
        f.m().grilla.setTextMatrix(1, 4, QStringLiteral("1"));
        f.Cancelar();
    };
    PidePosicionLote(QStringLiteral("LS-POSIC"), QStringLiteral("   4"), 7, QStringLiteral("1"), {},
                     QStringLiteral("|LP1|"), posiciones, lotes, true, true);
    EXPECT_TRUE(posiciones.isEmpty() && lotes.isEmpty());
}

} // namespace
