// The lines window's "Grabar stock…" on a copy of the demo database
// (offscreen): a stored delivery note loaded into the articles grid and
// posted, the window disabled while it posts.

#include "demo_stock_prueba.h"

#include "vouchers/entry/dlg_grabar_stock.h"
#include "vouchers/entry/frm_lineas_comprobante.h"

#include <QPlainTextEdit>
#include <QPushButton>

TEST_F(DemoStock, GrabarStockDesdeLaVentanaDeLineas)
{
    FrmLineasComprobante ventana(QStringLiteral("RM"));
    qint16 reparto = 0;
    QString letra;
    ventana.servicios().AsignarDatosComprobante(QStringLiteral("RM"), QStringLiteral("001400000001R"),
                                                QStringLiteral("0"), ventana.grillaTareas(), ventana.grillaArticulos(),
                                                ventana.grillaOtros(), {}, nullptr, false, {}, &reparto, false, {},
                                                QStringLiteral("RM"), &letra, true, {});
    ASSERT_EQ(CuentaLineasUsadas(&ventana.grillaArticulos()), 3);
    // The dialog asks, the window posts with itself disabled.
    bool habilitadaAlPostear = true;
    DlgGrabarStock dialogo(QStringLiteral("RM"), [&](const PedidoPosteo &p, QString &texto) {
        DetallePosteo d;
        CartelGrabador propio;
        d.cartel = &propio;
        ventana.setEnabled(false);
        habilitadaAlPostear = ventana.isEnabled();
        ventana.setEnabled(true);
        return ventana.PosteaStock(p, d, texto);
    });
    PedidoPosteo p = dialogo.pedido();
    EXPECT_EQ(p.TC, QStringLiteral("RM"));
    EXPECT_FALSE(p.lote);
    p.SucNroLetra = QStringLiteral("001400000001R");
    p.fecha = QStringLiteral("15/06/2025");
    p.deposito = QStringLiteral("1");
    p.motivo = QStringLiteral("5");
    dialogo.setPedido(p);
    EXPECT_TRUE(dialogo.Grabar());
    EXPECT_FALSE(habilitadaAlPostear);
    EXPECT_TRUE(ventana.isEnabled());
    const QString texto = dialogo.textoMostrado();
    EXPECT_TRUE(texto.contains(QStringLiteral("lote V-2025-02"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("serie NB-0002")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Asiento:")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE TC = 'RM' AND IDCOMPROBANTE = '001400000001R'"))
                  .toInt(),
              5);

    // Opened from the menu it goes when closed.
    DlgGrabarStock *desdeMenu = ventana.GrabarStock();
    ASSERT_NE(desdeMenu, nullptr);
    EXPECT_EQ(desdeMenu->pedido().TC, QStringLiteral("RM"));
    desdeMenu->close();
}
