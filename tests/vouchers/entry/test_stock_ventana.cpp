// The lines window's stock menu on a copy of the demo database (offscreen):
// the reference units of the current line, and the stock entry window
// generating and storing the entry of the example lines.

#include "demo_stock_prueba.h"

#include "vouchers/entry/dlg_asiento_stock.h"
#include "vouchers/entry/ejemplo_lineas.h"
#include "vouchers/entry/frm_lineas_comprobante.h"

#include "core/formato.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Drives the lines window as a user would, without a visible screen, and reads the results back
// from its grid, its status bar and its stock dialog. One test fills the example lines and
// recalculates the reference units row by row. The other takes an entry through its whole path:
// the request is completed, the entry is generated and shown, then stored, and the stored sums are
// read from the database. Generating must come before storing, and the state of the save button
// follows that order.
QStringList accionesDe(QMainWindow &ventana, const QString &menu)
{
    QStringList r;
    // The title must match exactly; a menu that is not found gives an empty list, which then fails
    // the comparison in the test.
    for (QAction *a : ventana.menuBar()->actions())
        if (a->text() == menu && a->menu())
            for (QAction *x : a->menu()->actions()) r << x->text();
    return r;
}

} // namespace

TEST_F(DemoStock, UnidadesDeLaFilaDeLaVentana)
{
    FrmLineasComprobante ventana(QStringLiteral("RM"));
    EXPECT_EQ(accionesDe(ventana, QStringLiteral("Stock")),
              (QStringList{QStringLiteral("Unidades de la fila"), QStringLiteral("Asiento de stock…"),
                           QStringLiteral("Grabar stock…")}));
    GrillaMemoria &g = ventana.grillaArticulos();
    // No article on the current line.
    g.setRow(1);
    EXPECT_FALSE(ventana.UnidadesDeLaFila());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    // The box for the empty line was expected. The record is cleared so that the check at the end
    // covers only the calls that must raise none.
    cajas.llamadas.clear();

    LlenaLineasEjemplo(ventana.grillaTareas(), g, ventana.grillaOtros());
    ASSERT_EQ(g.TextMatrix(1, ColArticulo::Codigo), QStringLiteral("A00001"));
    ASSERT_EQ(g.TextMatrix(2, ColArticulo::Codigo), QStringLiteral("A00002"));
    // Water, 2 units: 24 in boxes of 12 (the BL unit), 4 kilograms, no M3.
    g.setRow(1);
    ASSERT_TRUE(ventana.UnidadesDeLaFila());
    EXPECT_EQ(g.TextMatrix(1, ColArticulo::CantidadBl), QStringLiteral("24"));
    EXPECT_EQ(g.TextMatrix(1, ColArticulo::CantidadKg), QStringLiteral("4"));
    EXPECT_EQ(g.TextMatrix(1, ColArticulo::CantidadM3), QStringLiteral("0"));
    EXPECT_EQ(ventana.barra().TextoPanel(4), QStringLiteral("Linea 1: M3 0  Bl/Pq 24  KG 4"));
    // Soda, 3 units, from cubic metres: 3 / 444.444444.
    g.setRow(2);
    ASSERT_TRUE(ventana.UnidadesDeLaFila());
    // The quotient is 0.00675, kept to four decimals as 0.0068 and written in the local number
    // format, hence the conversion instead of a fixed text.
    EXPECT_EQ(g.TextMatrix(2, ColArticulo::CantidadM3), NumeroATexto(0.0068));
    EXPECT_TRUE(g.TextMatrix(3, ColArticulo::CantidadM3).isEmpty());
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(DemoStock, AsientoDeStockDeLaVentana)
{
    FrmLineasComprobante ventana(QStringLiteral("AJP"));
    LlenaLineasEjemplo(ventana.grillaTareas(), ventana.grillaArticulos(), ventana.grillaOtros());
    DlgAsientoStock *dialogo = ventana.AsientoDeStock();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(dialogo->pedido().TC, QStringLiteral("AJP"));
    // Nothing has been generated yet, so there is nothing to store.
    EXPECT_FALSE(dialogo->botonGrabar()->isEnabled());

    // The request is read, completed and handed back, which keeps the type AJP and whatever else
    // the window had already filled in.
    PedidoAsientoStock p = dialogo->pedido();
    p.Numero = QStringLiteral("00009950");
    p.Fecha = QStringLiteral("15/06/2025");
    p.Motivo = QStringLiteral("   2");
    p.TipoMov = 0;
    dialogo->setPedido(p);
    EXPECT_EQ(dialogo->pedido().Motivo, QStringLiteral("   2"));
    dialogo->Generar();
    // Checked with an assertion because the steps below need an entry; the text shown by the
    // dialog is printed to explain why there is none.
    ASSERT_FALSE(dialogo->resultado().Asiento.vacio()) << dialogo->textoMostrado().toStdString();
    EXPECT_TRUE(dialogo->botonGrabar()->isEnabled());
    EXPECT_TRUE(dialogo->textoMostrado().contains(QStringLiteral("INSERT INTO MV_ASIENTOS")));
    EXPECT_TRUE(dialogo->textoMostrado().contains(QStringLiteral("Contracuenta al Haber")));
    // The counter-account and one line per inventory account of the lines.
    EXPECT_GE(dialogo->resultado().Asiento.Lineas.size(), 3);

    ASSERT_TRUE(dialogo->Grabar());
    // The button goes off again once the entry is stored, so pressing it cannot store the same
    // entry twice.
    EXPECT_FALSE(dialogo->botonGrabar()->isEnabled());
    EXPECT_TRUE(dialogo->textoMostrado().contains(QStringLiteral("grabado")));
    const auto [debe, haber] = sumas(QStringLiteral("AJP"), QStringLiteral("00009950"));
    // Without this check, an entry that was never stored could pass the next one, since two sums
    // of 0 are equal too.
    EXPECT_GT(debe, Currency{});
    EXPECT_EQ(debe, haber);
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    dialogo->close();
}
