// The viewers' links: written and read back whatever their values hold, and
// what a followed link opens from each of the four viewers' pages.

#include "pages/enlaces_visor.h"
#include "vouchers/viewer/despacho_visor.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

using D = AccionEnlaceVisor;
using V = VisorDetalle;

TEST(EnlacesVisor, ValoresQueParecenMarcasVuelvenIntactos)
{
    const QString raros[] = {QStringLiteral("_SUCURSAL_"), QStringLiteral("a_LETRA_b"), QStringLiteral("x y/z"),
                             QStringLiteral("O'Hi\"gg<in>s"), QString(QChar(252)) + QChar(255) + u'~' + u'%',
                             QString()};
    for (const QString &r : raros) {
        const EnlaceVisor e = LeeTextoEnlaceVisor(LinkVisorComprobante(r, r, r, r, r));
        EXPECT_EQ(e.tipo, EnlaceVisor::Comprobante) << r.toStdString();
        ASSERT_TRUE(e.completo) << r.toStdString();
        EXPECT_EQ(e.tc, r);
        EXPECT_EQ(e.sucursal, r);
        EXPECT_EQ(e.numero, r);
        EXPECT_EQ(e.letra, r);
        EXPECT_TRUE(e.conCuenta);
        EXPECT_EQ(e.cuenta, r);

        const EnlaceVisor a = LeeTextoEnlaceVisor(LinkVisorAsiento(r, r, r, r, r));
        EXPECT_EQ(a.tipo, EnlaceVisor::Asiento);
        EXPECT_EQ(a.letra, r);
        EXPECT_EQ(a.cuenta, r);
        EXPECT_EQ(LeeTextoEnlaceVisor(LinkVisorArticulo(r)).articulo, r);
        const EnlaceVisor c = LeeTextoEnlaceVisor(LinkVisorCuenta(r));
        EXPECT_EQ(c.tipo, EnlaceVisor::Cuenta);
        EXPECT_EQ(c.cuenta, r);
    }
    // Ordinary values read as the pages of the suite write them.
    EXPECT_EQ(LinkVisorComprobante(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000012"),
                                   QStringLiteral("A")),
              QStringLiteral("_TC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_A"));
    EXPECT_EQ(LinkVisorAsiento(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000012"),
                               QStringLiteral("A"), QStringLiteral("112010001")),
              QStringLiteral("_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_A_CABCUENTA_112010001"));
}

TEST(EnlacesVisor, SoloElUltimoTramoDeLaDireccionEsElEnlace)
{
    // A folder named like a marker does not make a page file a link.
    EXPECT_EQ(LeeEnlaceVisor(QUrl::fromLocalFile(QStringLiteral("/tmp/_TC_x/FrmConsCpteVtasDetalle.htm"))).tipo,
              EnlaceVisor::Ninguno);
    const EnlaceVisor e = LeeEnlaceVisor(
        QUrl::fromLocalFile(QStringLiteral("/tmp/ARTICULO_/_tc_FC_sucursal_0001_Numero_00000012_letra_B")));
    EXPECT_EQ(e.tipo, EnlaceVisor::Comprobante);
    EXPECT_EQ(e.numero, QStringLiteral("00000012"));
    EXPECT_EQ(e.letra, QStringLiteral("B"));
    EXPECT_EQ(LeeEnlaceVisor(QUrl(QStringLiteral("http://x/_TC_FC_SUCURSAL_1_NUMERO_2_LETRA_A"))).tipo,
              EnlaceVisor::Ninguno);
}

ArgumentosVisor args(const char *tc, const char *letra, bool venta = true, bool conCuenta = false,
                     const char *cuenta = "")
{
    return {QString::fromUtf8(tc), QStringLiteral("0001"), QStringLiteral("00000012"), QString::fromUtf8(letra),
            venta, conCuenta, QString::fromUtf8(cuenta)};
}

struct Caso {
    V visor;
    QString enlace;
    D::Destino destino;
    bool modal;
    ArgumentosVisor args;
};

QString cpte(const char *tc, const char *letra = "A") { return QStringLiteral("_TC_%1_SUCURSAL_0001_NUMERO_00000012_LETRA_%2").arg(QLatin1StringView(tc), QLatin1StringView(letra)); }
QString asiento(const char *tc) { return QStringLiteral("_VER_ASIENTOTC_%1_SUCURSAL_0001_NUMERO_00000012_LETRA_A").arg(QLatin1StringView(tc)); }

TEST(DespachoVisor, TablaDeLosCuatroVisores)
{
    const V todos[] = {V::Comprobante, V::ComprobanteAnterior, V::Recibo, V::Asiento};
    std::vector<Caso> casos = {
        // Sales: modal with an empty account from the voucher viewer; the
        // older viewer passes its account; the others leave it out.
        {V::Comprobante, cpte("FC"), D::ComprobanteAnterior, true, args("FC", "A", true, true)},
        {V::ComprobanteAnterior, cpte("FC") + QStringLiteral("_CUENTA_"), D::ComprobanteAnterior, false,
         args("FC", "A", true, true)},
        {V::Recibo, cpte("FC"), D::ComprobanteAnterior, false, args("FC", "A")},
        {V::Asiento, cpte("FC"), D::ComprobanteAnterior, false, args("FC", "A")},
        // Letter case does not matter, blanks do.
        {V::Comprobante, cpte("fc"), D::ComprobanteAnterior, true, args("fc", "A", true, true)},
        {V::Comprobante, QStringLiteral("_TC_FC") + QChar(253) + QChar(253) + QStringLiteral("_SUCURSAL_0001_NUMERO_00000012_LETRA_A"),
         D::Nada, false, {}},
        // The work order is a sales voucher only from the voucher viewer.
        {V::Comprobante, cpte("OT", "X"), D::ComprobanteAnterior, true, args("OT", "X", true, true)},
        {V::ComprobanteAnterior, cpte("OT", "X"), D::Nada, false, {}},
        {V::Recibo, cpte("OT", "X"), D::Nada, false, {}},
        {V::Asiento, cpte("OT", "X"), D::Nada, false, {}},
        // Purchases never modal.
        {V::Comprobante, cpte("FCC"), D::ComprobanteAnterior, false, args("FCC", "A", false, true)},
        {V::Recibo, cpte("RMC"), D::ComprobanteAnterior, false, args("RMC", "A", false)},
        // The older viewer: one letter and the account; the others: the rest.
        {V::ComprobanteAnterior, cpte("FCC") + QStringLiteral("_CUENTA_211010001"), D::ComprobanteAnterior, false,
         args("FCC", "A", false, true, "211010001")},
        {V::Recibo, cpte("FCC") + QStringLiteral("_CUENTA_211010001"), D::ComprobanteAnterior, false,
         args("FCC", "A_CUENTA_211010001", false)},
        {V::ComprobanteAnterior, cpte("FCC", "AB"), D::ComprobanteAnterior, false, args("FCC", "A", false, true)},
        // Stock movements from the two voucher viewers only.
        {V::Comprobante, cpte("IR"), D::Stock, false, args("IR", "A")},
        {V::ComprobanteAnterior, cpte("IR"), D::Stock, false, args("IR", "A")},
        {V::Recibo, cpte("IR"), D::Nada, false, {}},
        {V::Asiento, cpte("IR"), D::Nada, false, {}},
        // The entry-only type from the two voucher viewers, without account.
        {V::Comprobante, cpte("NCPE"), D::Asiento, false, args("NCPE", "A")},
        {V::ComprobanteAnterior, cpte("NCPE") + QStringLiteral("_CUENTA_9"), D::Asiento, false, args("NCPE", "A")},
        {V::Recibo, cpte("NCPE"), D::Nada, false, {}},
        {V::Asiento, cpte("NCPE"), D::Nada, false, {}},
        // Entry links: the account only from the older viewer; the entry
        // viewer does not know them.
        {V::Comprobante, asiento("FC"), D::Asiento, false, args("FC", "A", true, true)},
        {V::ComprobanteAnterior, asiento("FCC") + QStringLiteral("_CABCUENTA_211010002"), D::Asiento, false,
         args("FCC", "A", true, true, "211010002")},
        {V::Recibo, asiento("CB"), D::Asiento, false, args("CB", "A", true, true)},
        {V::Asiento, asiento("FC"), D::Navegar, false, {}},
        // Unknown types, broken and hostile links.
        {V::Comprobante, cpte("ZZ"), D::Nada, false, {}},
        {V::Comprobante, QStringLiteral("_TC_FC_NUMERO_00000012_SUCURSAL_0001_LETRA_A"), D::Nada, false, {}},
        {V::Comprobante, QStringLiteral("_TC_FC_SUCURSAL_0001"), D::Nada, false, {}},
        {V::Comprobante, cpte("FCXYZ"), D::Invalido, false, {}},
        {V::Comprobante, QStringLiteral("_TC_FC_SUCURSAL_0001_NUMERO_000000123_LETRA_A"), D::Invalido, false, {}},
        {V::ComprobanteAnterior, cpte("FCC") + QStringLiteral("_CUENTA_1234567890123456"), D::Invalido, false, {}},
        {V::Recibo, cpte("FC", "A~0001"), D::Invalido, false, {}},
        {V::Comprobante, QStringLiteral("FrmConsCpteVtasDetalle.htm"), D::Navegar, false, {}},
        {V::Comprobante, QStringLiteral("_TCorigen_FC_CpteOrigen_000100000012A"), D::Navegar, false, {}},
    };
    // A payment opens a receipt viewer, as a sales one, from every viewer.
    for (V v : todos) casos.push_back({v, cpte("PG"), D::Recibo, false, args("PG", "A")});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.enlace.toStdString() + " / " + std::to_string(int(c.visor)));
        const AccionEnlaceVisor a = DecideEnlaceVisor(c.visor, LeeTextoEnlaceVisor(c.enlace));
        EXPECT_EQ(a.destino, c.destino);
        EXPECT_EQ(a.modal, c.modal);
        EXPECT_EQ(a.args, c.args) << a.args.tc.toStdString() << "|" << a.args.letra.toStdString() << "|"
                                  << a.args.EsVenta << a.args.conCuenta << "|" << a.args.cuenta.toStdString();
    }
}

TEST(DespachoVisor, VisoresDeStockYDeCuenta)
{
    struct CasoCuenta {
        V visor;
        QString enlace;
        D::Destino destino;
        bool compartida;
        ArgumentosVisor args;
    };
    const CasoCuenta casos[] = {
        // The stock-movement viewer: new windows, the letter to the end, no
        // account; receipts and payments as sales; NCPE and entry links to
        // the entry viewer (the entry link with an empty account).
        {V::Stock, cpte("FC"), D::ComprobanteAnterior, false, args("FC", "A")},
        {V::Stock, cpte("OC", "X"), D::ComprobanteAnterior, false, args("OC", "X", false)},
        {V::Stock, cpte("PGFP"), D::Recibo, false, args("PGFP", "A")},
        {V::Stock, cpte("NCPE"), D::Asiento, false, args("NCPE", "A")},
        {V::Stock, cpte("IR"), D::Nada, false, {}},
        {V::Stock, cpte("OT"), D::Nada, false, {}},
        {V::Stock, asiento("IR"), D::Asiento, false, args("IR", "A", true, true)},
        {V::Stock, LinkVisorArticulo(QStringLiteral("A1")), D::Navegar, false, {}},
        // The account pages' viewer: shared windows; payments read as
        // receipts; a stock movement, an entry-only or an unknown type open
        // the entry; a trip nothing; entry links are not its own.
        {V::PopUp, cpte("FC"), D::ComprobanteAnterior, true, args("FC", "A", true, true)},
        {V::PopUp, cpte("rmc"), D::ComprobanteAnterior, true, args("rmc", "A", false, true)},
        {V::PopUp, cpte("CB"), D::Recibo, true, args("CB", "A")},
        {V::PopUp, cpte("OPG"), D::Recibo, true, args("OPG", "A")},
        {V::PopUp, cpte("IR"), D::Asiento, true, args("IR", "A", true, true)},
        {V::PopUp, cpte("NCPE"), D::Asiento, true, args("NCPE", "A", true, true)},
        {V::PopUp, cpte("ZZ"), D::Asiento, true, args("ZZ", "A", true, true)},
        {V::PopUp, cpte("VJ"), D::Nada, false, {}},
        {V::PopUp, asiento("FC"), D::Navegar, false, {}},
        // Account links come first, whatever else the link holds; only one
        // that starts with the account gives a code to look up.
        {V::PopUp, LinkVisorCuenta(QStringLiteral("112010007")), D::Cuenta, false,
         {{}, {}, {}, {}, true, true, QStringLiteral("112010007")}},
        {V::PopUp, cpte("FC") + QStringLiteral("_CUENTA_112010007"), D::Nada, false, {}},
        {V::PopUp, LinkVisorCuenta(QStringLiteral("1234567890123456")), D::Invalido, false, {}},
        {V::Comprobante, LinkVisorCuenta(QStringLiteral("112010007")), D::Navegar, false, {}},
        {V::Stock, LinkVisorCuenta(QStringLiteral("112010007")), D::Navegar, false, {}},
    };
    for (const CasoCuenta &c : casos) {
        SCOPED_TRACE(c.enlace.toStdString() + " / " + std::to_string(int(c.visor)));
        const AccionEnlaceVisor a = DecideEnlaceVisor(c.visor, LeeTextoEnlaceVisor(c.enlace));
        EXPECT_EQ(a.destino, c.destino);
        EXPECT_FALSE(a.modal);
        EXPECT_EQ(a.compartida, c.compartida);
        EXPECT_EQ(a.args, c.args) << a.args.tc.toStdString() << "|" << a.args.letra.toStdString() << "|"
                                  << a.args.EsVenta << a.args.conCuenta << "|" << a.args.cuenta.toStdString();
    }
}

TEST(DespachoVisor, EnlacesDeArticulo)
{
    // Only the receipt and entry viewers know them; the code goes to one
    // argument of the article program, so it must be one word.
    const QString enlace = LinkVisorArticulo(QStringLiteral("A00031"));
    for (V v : {V::Recibo, V::Asiento}) {
        const AccionEnlaceVisor a = DecideEnlaceVisor(v, LeeTextoEnlaceVisor(enlace));
        EXPECT_EQ(a.destino, D::Articulo);
        EXPECT_EQ(a.articulo, QStringLiteral("A00031"));
        for (const char *malo : {"A 1", "A\"1", "", "12345678901234567890123456"})
            EXPECT_EQ(DecideEnlaceVisor(v, LeeTextoEnlaceVisor(LinkVisorArticulo(QString::fromUtf8(malo)))).destino,
                      D::Invalido)
                << malo;
    }
    for (V v : {V::Comprobante, V::ComprobanteAnterior})
        EXPECT_EQ(DecideEnlaceVisor(v, LeeTextoEnlaceVisor(enlace)).destino, D::Navegar);
}

} // namespace
