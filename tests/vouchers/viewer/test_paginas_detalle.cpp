// The detail pages on the demo database, amounts against direct queries:
// the voucher page's payment means, totals, applications, related documents,
// history and closing link; the purchase request; the accounting entry with
// its sums; the receipt and payment page with the total in words; the stock
// movement; and the list of credit-note entries with its filters.

#include "core/demo_prueba.h"
#include "core/importe_letras.h"
#include "pages/escritor_pagina.h"
#include "platform/fechas.h"
#include "vouchers/viewer/cls_vede_rozo_htm.h"
#include "vouchers/viewer/pagina_asiento.h"
#include "vouchers/viewer/pagina_comprobante.h"
#include "vouchers/viewer/pagina_ncpe.h"
#include "vouchers/viewer/pagina_recibo.h"
#include "vouchers/viewer/pagina_stock.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The branch of the showcase documents in these tests. Identifiers are built by joining the parts:
// kSuc + kUno + u'A' is 009200000001A.
const QString kSuc = QStringLiteral("0092");
const QString kUno = QStringLiteral("00000001");
// The customer account of receipt CB 1. Its entry line is the one the receipt page leaves out of
// the payment detail.
const QString kCliente = QStringLiteral("112010007");

// escribe() takes any PaginaDetalle, so the different page classes share one path from request to
// text. comprobante() covers the common case of a voucher in branch kSuc, filas() reads expected
// values directly, and accion() adds history rows that a test can count on.
class PaginasDetalle : public EntornoDemo {
protected:
    void SetUp() override
    {
        // gtest calls only this override, so the base environment must be prepared from here,
        // before arranca.
        EntornoDemo::SetUp();
        ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    }

    // Writes the page and gives back its text.
    QString escribe(PaginaDetalle &p, const ReportaError &reporta = {})
    {
        const QString ruta = dir.filePath(QStringLiteral("pagina.htm"));
        p.hoy = QDate(2025, 7, 1);
        // The outcome of Generar is not kept; tests judge the page by its text. The date is set
        // just before, because a page written first would carry another one.
        p.Generar(ruta, reporta);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes are read without text mode, so "\r\n" stays as written. Many checks, and the
        // splitting into rows, depend on it.
        return QString::fromLatin1(f.readAll());
    }
    // The branch is fixed to kSuc. A voucher of another branch needs its own PaginaComprobante, as
    // in ComprobantesAplicadosYQueAplican.
    QString comprobante(const QString &tc, const QString &numero, const QString &letra, bool venta = true,
                        EscritorComprobante e = EscritorComprobante::Principal, const QString &cuenta = {})
    {
        PaginaComprobante p(ctx.gBase(), {e, tc, kSuc, numero, letra, venta, cuenta});
        return escribe(p);
    }

    // Gives one list per row, with columns in SELECT order. A failed statement is recorded as a
    // test failure and yields an empty list, so code that indexes [0][0] relies on a query that
    // returns at least one row.
    QVector<QVariantList> filas(const QString &sql, const QVariantList &valores = {})
    {
        QVector<QVariantList> r;
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores))
            << sql.toStdString();
        for (; rs.estaAbierto() && !rs.Eof(); rs.MoveNext()) {
            QVariantList f;
            for (int i = 0; i < rs.FieldCount(); ++i) f << rs.valor(i);
            r << f;
        }
        return r;
    }
    // An action on a voucher (the demo's own history is not the tests').
    void accion(const QString &tc, const QString &id, int complemento, const QString &tipo, const QString &usuario,
                const QVariantList &asiento = {QVariant(), QVariant(), QVariant()})
    {
        // Five values plus the three of the entry fill the eight "?" marks, so asiento must hold
        // exactly three. The default nulls make an action tied to no entry. The fixed time is the
        // 31/05/2025 11:20:00 that the history checks expect. The ASSERT leaves only this helper;
        // the calling test goes on.
        ASSERT_TRUE(ctx.gBase().EjecutaSQL(
            QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, "
                           "Usuario, PC, SYSTEMUSER, Tipo_Reg, Mes_Operativo, NumeroAsiento) VALUES (?, ?, ?, ?, "
                           "'2025-05-31 11:20:00', ?, 'PC-ADMIN02', 'V_TESKA', ?, ?, ?)"),
            QVariantList{tc, id, complemento, tipo, usuario} + asiento));
    }
};

// The cells of each row of the table under the caption, markup taken off.
QVector<QStringList> tablaPaginasDetalle(const QString &pagina, const QString &titulo)
{
    QVector<QStringList> r;
    // The caption is matched as a prefix, with no closing tag, so "COMPROBANTES QUE APLICAN A"
    // finds the caption that goes on with "FC 009200000001 A". The first match on the page wins.
    const qsizetype inicio = pagina.indexOf(QStringLiteral("<B>") + titulo);
    if (inicio < 0) return r;
    const qsizetype fin = pagina.indexOf(QStringLiteral("</TABLE>"), inicio);
    // Case is ignored because the pages spell the same class in several ways, such as
    // TableRowdETALLE and TableROWDetalle.
    static const QRegularExpression celda(QStringLiteral("<TD CLASS=Table\\w+[^>]*>(.*?)</TD>"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Removes links and other tags inside a cell. Entities are left, so an escaped name is
    // compared as &lt;ana&gt;.
    static const QRegularExpression marca(QStringLiteral("<[^>]*>"));
    const QStringList lineas = pagina.mid(inicio, fin - inicio).split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        QStringList celdas;
        for (const QRegularExpressionMatch &m : celda.globalMatch(lineas[i])) celdas << m.captured(1).remove(marca);
        if (!celdas.isEmpty()) r << celdas;
    }
    return r;
}

// The amount a cell shows (the workstation's decimal comma).
// A number as the pages write it under the pinned locale ("1.804,50").
double numeroPaginasDetalle(const QString &celda) { return QString(celda).trimmed().remove(u'.').replace(u',', u'.').toDouble(); }

// Turns a stored date into the text a page shows, through the same TextoValor that formats other
// expected values here.
QString fecha(const QVariant &v) { return TextoValor(teska::leeFechaServidor(v.toString())); }

// ---- the voucher page ---------------------------------------------------------

TEST_F(PaginasDetalle, MediosDePagoYPieDeTotales)
{
    // A receipt's means of payment: its entry lines after the first.
    const QString cb = comprobante(QStringLiteral("CB"), kUno, QStringLiteral("X"));
    // Secuencia gives the order of the rows on the page, and the join brings the account's name,
    // which is the first cell. Starting after 1 leaves out the receipt's opening line.
    const QVector<QVariantList> medios =
        filas(QStringLiteral("SELECT b.DESCRIPCION, a.IMPORTE FROM MV_ASIENTOS a JOIN MA_CUENTAS b ON b.CODIGO = "
                             "a.CUENTA WHERE a.TC = 'CB' AND a.SUCURSAL = ? AND a.NUMERO = ? AND a.SECUENCIA > 1 "
                             "ORDER BY a.SECUENCIA"),
              {kSuc, kUno});
    const QVector<QStringList> t = tablaPaginasDetalle(cb, QStringLiteral("MEDIOS DE PAGOS"));
    ASSERT_EQ(t.size(), medios.size());
    // The query and the page could both come back empty and agree. The fixed count rules that out
    // before the loop.
    ASSERT_EQ(t.size(), 7);
    for (int i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i][0].trimmed(), medios[i][0].toString());
        EXPECT_DOUBLE_EQ(numeroPaginasDetalle(t[i][2]), medios[i][1].toDouble());
    }
    EXPECT_TRUE(t[0][1].startsWith(QStringLiteral("40112233 ")));
    EXPECT_TRUE(t[1][1].startsWith(QStringLiteral("Cuotas: 3 ")));
    // A credit line shows its sign; the type is read whatever its case.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral(
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, IMPORTE, [DEBE-HABER]) "
        "VALUES ('CB', '0092', '00000001', 'X', 9, '111010001', 12.5, 'h')")));
    // The added line is stored with a positive 12.5 and a lower-case side, and the page is asked
    // for with a lower-case type.
    const QVector<QStringList> conCredito = tablaPaginasDetalle(comprobante(QStringLiteral("cb"), kUno, QStringLiteral("X")),
                                                  QStringLiteral("MEDIOS DE PAGOS"));
    ASSERT_EQ(conCredito.size(), 8);
    // The minus sign comes from the side, not from the stored amount, which is positive.
    EXPECT_EQ(conCredito.last()[2], QStringLiteral("-12,50"));
    // Case is ignored but blanks are not: "CB " is not taken as a receipt and gets no table.
    EXPECT_FALSE(comprobante(QStringLiteral("CB "), kUno, QStringLiteral("X")).contains(QStringLiteral("MEDIOS DE PAGOS")));
    EXPECT_FALSE(comprobante(QStringLiteral("FC"), kUno, QStringLiteral("A")).contains(QStringLiteral("MEDIOS DE PAGOS")));

    // The footer of an invoice in pesos, against its header.
    const QString fc = comprobante(QStringLiteral("FC"), kUno, QStringLiteral("A"));
    // Net, tax and total of the header, in that order; the footer checks below use them as c[0],
    // c[1] and c[2].
    const QVariantList c = filas(QStringLiteral("SELECT IMPORTE_S_IVA, IMPORTEIVA, IMPORTE FROM V_MV_CPTE WHERE TC = 'FC' "
                                                "AND IDCOMPROBANTE = ?"),
                                 {kSuc + kUno + u'A'})
                               .value(0);
    ASSERT_EQ(c.size(), 3);
    // One long string pins the order of the cells as well as their values: net, first discount
    // with its rate and amount, then the tax with its 21,00 rate. Net, tax and total go through
    // TextoMostrado, so they follow the format the page uses.
    EXPECT_TRUE(fc.contains(QStringLiteral("<B> TOTAL Pesos </B></td></tr><TR><td class=TableCABpIE ALIGN=CENTER >") +
                            TextoMostrado(c[0]) + QStringLiteral("</td><td class=TableCABpIE >1 (0,00) % 0,00 $</td>"
                                                              "<td class=TableCABpIE ALIGN=CENTER >0,00</td>"
                                                              "<td class=TableCABpIE ALIGN=CENTER>21,00% ") +
                            TextoMostrado(c[1])));
    EXPECT_TRUE(fc.contains(QStringLiteral("<td class=TableCABpIE ALIGN=right><B>") + TextoMostrado(c[2]) +
                            QStringLiteral("</B></td></tr><TR>")));
    EXPECT_TRUE(fc.contains(QStringLiteral("</tr></table> <hr HEIGHT=3 NOSHADE>\r\n")));
    // In dollars, with the withholdings and the first discount missing.
    const QString usd = comprobante(QStringLiteral("FC"), QStringLiteral("00000003"), QStringLiteral("A"));
    EXPECT_TRUE(usd.contains(QStringLiteral("<B> TOTAL Dolares </B>")));
    // Its discounts' amounts are in dollars as its total is: no "$" beside them.
    EXPECT_TRUE(usd.contains(QStringLiteral("<td class=TableCABpIE >1 () %  Dolares</td><td class=TableCABpIE ALIGN=CENTER ></td>")));
    // Searches the whole page, so a peso sign closing any cell of this dollar invoice is caught.
    EXPECT_FALSE(usd.contains(QStringLiteral(" $</td>")));
    // A purchase voucher: pesos, and no third or fourth rate.
    const QString oc = comprobante(QStringLiteral("OC"), kUno, QStringLiteral("X"), false);
    EXPECT_TRUE(oc.contains(QStringLiteral("<B> TOTAL $ </B>")));
    // The two rates a purchase voucher lacks still take their cells, empty, so the columns of the
    // footer keep their places. The count must be exact.
    EXPECT_EQ(oc.count(QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>")), 2);
    // The older page: no currency.
    EXPECT_TRUE(comprobante(QStringLiteral("FC"), kUno, QStringLiteral("A"), true, EscritorComprobante::Anterior)
                    .contains(QStringLiteral("<B> TOTAL $:   </B>")));
}

// A row of MV_APLICACION reads from left to right: the voucher in TC and IDCOMPROBANTE applies the
// one in TCO_ORIGEN and IDCOMPROBANTE_ORIGEN. "APLICADOS POR" lists the rows where the page's
// voucher is on the left, "QUE APLICAN A" those where it is on the right. Swapping the two would
// show up in the second half of this test.
TEST_F(PaginasDetalle, ComprobantesAplicadosYQueAplican)
{
    // Each applying voucher shows its own date, not the page's voucher's.
    const QString fc = comprobante(QStringLiteral("FC"), kUno, QStringLiteral("A"));
    // The caption writes the number with a blank before the letter, while the cells of the table
    // join them.
    const QVector<QStringList> aplican = tablaPaginasDetalle(fc, QStringLiteral("COMPROBANTES QUE APLICAN A FC 009200000001 A"));
    ASSERT_EQ(aplican.size(), 1);
    const QVariant fechaRecibo =
        filas(QStringLiteral("SELECT FECHA FROM V_MV_CPTE WHERE TC = 'CB' AND IDCOMPROBANTE = ?"), {kSuc + kUno + u'X'})[0][0];
    const QVariant fechaFactura =
        filas(QStringLiteral("SELECT FECHA FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = ?"), {kSuc + kUno + u'A'})[0][0];
    // If invoice and receipt had the same date, a page showing the wrong one would still pass the
    // next check.
    ASSERT_NE(fecha(fechaRecibo), fecha(fechaFactura));
    EXPECT_EQ(aplican[0], (QStringList{QStringLiteral("CB"), QStringLiteral("009200000001X"), fecha(fechaRecibo),
                                       QStringLiteral("CB 009200000001X"), QStringLiteral("121.000,00")}));
    EXPECT_TRUE(fc.contains(QStringLiteral("<A HREF=_TC_CB_SUCURSAL_0092_NUMERO_00000001_LETRA_X>CB</TD>")));
    // This invoice applies no other voucher, so that caption must be missing altogether.
    EXPECT_FALSE(fc.contains(QStringLiteral("COMPROBANTES APLICADOS POR")));

    // A demo invoice applied both ways: it applies its delivery note (no
    // amount shown) and a receipt applies to it.
    const QVector<QVariantList> ambos = filas(QStringLiteral(
        "SELECT a.IDCOMPROBANTE FROM MV_APLICACION a WHERE a.TC = 'FC' AND a.TCO_ORIGEN = 'RM' AND EXISTS (SELECT 1 "
        "FROM MV_APLICACION b WHERE b.TCO_ORIGEN = 'FC' AND b.IDCOMPROBANTE_ORIGEN = a.IDCOMPROBANTE) ORDER BY a.ID "
        "LIMIT 1"));
    ASSERT_EQ(ambos.size(), 1);
    const QString id = ambos[0][0].toString();
    // Built by hand because the invoice found by the query may belong to any branch, and
    // comprobante() always asks for kSuc.
    PaginaComprobante p(ctx.gBase(), {EscritorComprobante::Principal, QStringLiteral("FC"), id.left(4), id.mid(4, 8),
                                      id.mid(12), true, {}});
    const QString doble = escribe(p);
    const QVector<QStringList> aplicados = tablaPaginasDetalle(doble, QStringLiteral("COMPROBANTES APLICADOS POR"));
    const QVector<QVariantList> esperados = filas(
        QStringLiteral("SELECT TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE FROM MV_APLICACION WHERE TC = 'FC' AND "
                       "IDCOMPROBANTE = ? ORDER BY ID"),
        {id});
    // The query above chose an invoice that applies a delivery note, so there is at least one row
    // to compare.
    ASSERT_EQ(aplicados.size(), esperados.size());
    for (int i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(aplicados[i][1], esperados[i][1].toString());
        // Null receipt columns leave the blank between them.
        EXPECT_EQ(aplicados[i][2], QStringLiteral(" "));
        // A delivery note shows " -- " whatever amount the application row holds; other types show
        // the stored amount.
        EXPECT_EQ(aplicados[i][3], esperados[i][0].toString() == u"RM" ? QStringLiteral(" -- ")
                                                                        : TextoValor(esperados[i][2]));
    }
    const QVector<QStringList> queAplican = tablaPaginasDetalle(doble, QStringLiteral("COMPROBANTES QUE APLICAN A"));
    // The LEFT JOIN keeps an application whose voucher has no header, so the number of rows stays
    // the number of applications.
    const QVector<QVariantList> recibos = filas(
        QStringLiteral("SELECT a.IDCOMPROBANTE, c.FECHA, a.IMPORTE FROM MV_APLICACION a LEFT JOIN V_MV_CPTE c ON "
                       "c.TC = a.TC AND c.IDCOMPROBANTE = a.IDCOMPROBANTE WHERE a.TCO_ORIGEN = 'FC' AND "
                       "a.IDCOMPROBANTE_ORIGEN = ? ORDER BY a.ID"),
        {id});
    ASSERT_EQ(queAplican.size(), recibos.size());
    for (int i = 0; i < recibos.size(); ++i) {
        EXPECT_EQ(queAplican[i][1], recibos[i][0].toString());
        // The date is that of the applying voucher, taken from its own header. On a sales page the
        // amount is the fifth cell, after type, number, date and receipt.
        EXPECT_EQ(queAplican[i][2], fecha(recibos[i][1]));
        EXPECT_DOUBLE_EQ(numeroPaginasDetalle(queAplican[i][4]), recibos[i][2].toDouble());
    }
    // indexOf gives -1 for a missing caption, which would also satisfy this order. Both tables
    // have been shown to have rows by now, so the positions are real.
    EXPECT_LT(doble.indexOf(QStringLiteral("COMPROBANTES APLICADOS POR")),
              doble.indexOf(QStringLiteral("COMPROBANTES QUE APLICAN A")));

    // The older page: no date or receipt, and its links carry the account.
    const QString viejo = comprobante(QStringLiteral("FC"), kUno, QStringLiteral("A"), true, EscritorComprobante::Anterior);
    // Three cells here, against five on the newer page.
    EXPECT_EQ(tablaPaginasDetalle(viejo, QStringLiteral("COMPROBANTES QUE APLICAN A"))[0],
              (QStringList{QStringLiteral("CB"), QStringLiteral("009200000001X"), QStringLiteral("121.000,00")}));
    // The request had no account, so the link ends its account part with nothing after it. The
    // label is written all the same.
    EXPECT_TRUE(viejo.contains(QStringLiteral("<A HREF=_TC_CB_SUCURSAL_0092_NUMERO_00000001_LETRA_X_CUENTA_>CB</TD>")));
    EXPECT_TRUE(viejo.contains(
        QStringLiteral("<A HREF=_VER_ASIENTOTC_FC_SUCURSAL_0092_NUMERO_00000001_LETRA_A_CABCUENTA_> [VER ASIENTO]")));
    // With another customer's account it shows none of them.
    EXPECT_FALSE(comprobante(QStringLiteral("FC"), kUno, QStringLiteral("A"), true, EscritorComprobante::Anterior,
                             QStringLiteral("112010001"))
                     .contains(QStringLiteral("COMPROBANTES QUE APLICAN A")));
}

TEST_F(PaginasDetalle, DocumentosRelacionadosHistorialYCierre)
{
    // A budget's work order: one row, the budget's amount, no end of table.
    const QString pr = comprobante(QStringLiteral("PR"), kUno, QStringLiteral("X"));
    // The row is compared as raw text because what follows it matters: the closing rule comes
    // straight after, with no end tag between. All three cells link to the work order, and the
    // amount is the budget's own.
    const QString fila = QStringLiteral(
        "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE><A HREF=_TC_OT_SUCURSAL_0090_NUMERO_00000001_LETRA_X>OT</TD>"
        "<TD CLASS=TableRowdETALLE><A HREF=_TC_OT_SUCURSAL_0090_NUMERO_00000001_LETRA_X>009000000001X</TD>"
        "<TD CLASS=TableRowdETALLE><A HREF=_TC_OT_SUCURSAL_0090_NUMERO_00000001_LETRA_X>OT 009000000001X</TD>"
        "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>41.503,00</TD></TR>\r\n<br> <HR NOSHADE>");
    EXPECT_TRUE(pr.contains(fila));
    // Although the order is found by another road than the applications, it is listed under the
    // same caption.
    EXPECT_TRUE(pr.contains(QStringLiteral("<B>COMPROBANTES QUE APLICAN A PR 009200000001 X</B>")));

    // A purchase order's reception reports, the annulled one included.
    const QString oc = comprobante(QStringLiteral("oc"), kUno, QStringLiteral("X"), false);
    const QVector<QVariantList> ir = filas(QStringLiteral(
        "SELECT TC, IDCOMPROBANTE FROM V_PRASKO WHERE TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN = ? AND SECUENCIA = 1 "
        "ORDER BY ID"),
                                           {kSuc + kUno + u'X'});
    // The query takes SECUENCIA 1, a single line for each report, since V_PRASKO has a row for
    // every item. Otherwise a report with several items would be expected several times.
    const QVector<QStringList> informes = tablaPaginasDetalle(oc, QStringLiteral("INFORMES DE RECEPCION"));
    ASSERT_EQ(informes.size(), ir.size());
    ASSERT_EQ(informes.size(), 2);
    // Number 00000002 is the annulled report that MovimientoDeStock opens; here it is listed like
    // the other.
    EXPECT_EQ(informes[1][1], QStringLiteral("IR 009200000002X"));
    EXPECT_TRUE(oc.contains(QStringLiteral("<A HREF=_TC_IR_SUCURSAL_0092_NUMERO_00000002_LETRA_X>IR 009200000002X</TD>")));
    // A purchase voucher's applying table has no date.
    EXPECT_EQ(tablaPaginasDetalle(oc, QStringLiteral("COMPROBANTES QUE APLICAN A"))[0].size(), 4);

    // The history of the voucher's own complement, with the action captions.
    const QString id = kSuc + kUno + u'A';
    // The actions go in before the page is written. Three belong to complement 0 and one to
    // complement 1, so three rows are expected. Lower-case "a" must read as ALTA, "B" as
    // BAJA/MODIF, and a type without caption, "X", as itself.
    accion(QStringLiteral("FC"), id, 0, QStringLiteral("a"), QStringLiteral("ADMIN"));
    accion(QStringLiteral("FC"), id, 0, QStringLiteral("B"), QStringLiteral("VENTAS1"));
    accion(QStringLiteral("FC"), id, 0, QStringLiteral("X"), QStringLiteral("<ana>"));
    accion(QStringLiteral("FC"), id, 1, QStringLiteral("M"), QStringLiteral("OTRO"));
    const QString fc = comprobante(QStringLiteral("FC"), kUno, QStringLiteral("A"));
    const QVector<QStringList> h = tablaPaginasDetalle(fc, QStringLiteral("HISTORIAL DE ACCIONES"));
    ASSERT_EQ(h.size(), 3);
    // The cells are action, system user, time, user and PC. ADMIN is the user given to accion(),
    // while V_TESKA and the PC are the constants it inserts.
    EXPECT_EQ(h[0], (QStringList{QStringLiteral("ALTA"), QStringLiteral("V_TESKA"), QStringLiteral("31/05/2025 11:20:00"),
                                 QStringLiteral("ADMIN"), QStringLiteral("PC-ADMIN02")}));
    EXPECT_EQ(h[1][0], QStringLiteral("BAJA/MODIF"));
    EXPECT_EQ(h[2][0], QStringLiteral("X"));
    EXPECT_EQ(h[2][3], QStringLiteral("&lt;ana&gt;"));
    // Business unit and the entry link close the page.
    EXPECT_TRUE(fc.endsWith(QStringLiteral(
        "<b>  Unidad de negocio:     1 - Casa Central</b></font>\r\n</TABLE>\r\n<br> <HR NOSHADE> <A "
        "HREF=_VER_ASIENTOTC_FC_SUCURSAL_0092_NUMERO_00000001_LETRA_A> [VER ASIENTO] <HR NOSHADE>\r\n</body></html>\r\n")));

    // An order note prepared short: the short line stands out.
    const QString np = comprobante(QStringLiteral("NP"), kUno, QStringLiteral("X"));
    EXPECT_TRUE(np.contains(QStringLiteral("<TABLE>\r\n<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE>"
                                           "<br><FONT SIZE=2 FACE=' Times New Roman '><B>PREPARACION DE PEDIDO NRO: ")));
    // The style of the two cells depends on comparing them: 5,00 against 3,00 takes the row style
    // that stands out, and 4,00 against 4,00 on the next check keeps the ordinary one.
    EXPECT_TRUE(np.contains(QStringLiteral("<TD CLASS=TableRow2>5,00</TD><TD CLASS=TableRow2>3,00</TD></TR>")));
    EXPECT_TRUE(np.contains(QStringLiteral("<TD CLASS=TableRowDetalle>4,00</TD><TD CLASS=TableRowDetalle>4,00</TD></TR>")));
    // An order note that is not there still gets its closing lines.
    const QString ninguna = comprobante(QStringLiteral("NP"), QStringLiteral("99999999"), QStringLiteral("X"));
    // Without a voucher there is no business unit to name, but the link to the entry is still
    // written from the request.
    EXPECT_FALSE(ninguna.contains(QStringLiteral("Unidad de negocio")));
    EXPECT_TRUE(ninguna.contains(QStringLiteral("> [VER ASIENTO] <HR NOSHADE>\r\n</body></html>\r\n")));
}

// A purchase request is written by GenerarSolicitudPNL and not by Generar, so escribe() cannot be
// used and the date is left unset. The page's date is therefore not among the checks.
TEST_F(PaginasDetalle, SolicitudDeCompra)
{
    const QVector<QVariantList> solicitudes =
        filas(QStringLiteral("SELECT NroSolicitud, Finalizada, ProveedorSug FROM SOLICITUDPNL ORDER BY NroSolicitud"));
    // Without rows the loop would check nothing and pass.
    ASSERT_GE(solicitudes.size(), 2);
    for (const QVariantList &s : solicitudes) {
        const QString id = s[0].toString();
        SCOPED_TRACE(id.toStdString());
        // The request's number has the layout of a voucher identifier and is cut in the same way,
        // into four characters, eight and the rest.
        PaginaComprobante p(ctx.gBase(), {EscritorComprobante::Principal, QStringLiteral("SP"), id.left(4),
                                          id.mid(4, 8), id.mid(12), false, {}});
        const QString ruta = dir.filePath(QStringLiteral("solicitud.htm"));
        p.GenerarSolicitudPNL(ruta);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString t = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(t.contains(QStringLiteral("COLSPAN=10 NOWRAP>") + EscapaHtml(s[2].toString()) + QStringLiteral("</TD>")));
        // Compared as equal truth values, so the banner is required on a finished request and
        // forbidden on an open one.
        EXPECT_EQ(t.contains(QStringLiteral("Comprobante FINALIZADO")), s[1].toInt() != 0);
        const int lineas =
            filas(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDPNLDET WHERE NroSolicitud = ?"), {id})[0][0].toInt();
        EXPECT_EQ(tablaPaginasDetalle(t, QStringLiteral("INSUMOS")).size(), lineas);
        // A voucher page closes with this link; a request page must not have it.
        EXPECT_FALSE(t.contains(QStringLiteral("VER ASIENTO")));
        EXPECT_TRUE(t.endsWith(QStringLiteral("</body></html>\r\n")));
    }
    // No such request: the title block and the end.
    PaginaComprobante p(ctx.gBase(), {EscritorComprobante::Principal, QStringLiteral("SP"), QStringLiteral("9999"),
                                      QStringLiteral("99999999"), QStringLiteral("X"), false, {}});
    const QString ruta = dir.filePath(QStringLiteral("ninguna.htm"));
    p.GenerarSolicitudPNL(ruta);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString t = QString::fromLatin1(f.readAll());
    // "Sr/s.:" labels the header block, so its absence shows that no header was written.
    EXPECT_FALSE(t.contains(QStringLiteral("Sr/s.:")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("</TR></TABLE>\r\n</body></html>\r\n")));
}

// ---- the accounting entry -------------------------------------------------------

TEST_F(PaginasDetalle, AsientoConSusSumas)
{
    // In MV_ASIENTOS the voucher is keyed by four separate columns, not by the joined identifier
    // of V_MV_CPTE. Every query of this test is built on this condition.
    const QString clave = QStringLiteral("TC = 'FC' AND SUCURSAL = '0092' AND NUMERO = '00000001' AND LETRA = 'A'");
    // Adds one side of the entry straight from the table. COALESCE gives 0 when no line matches,
    // and Currency lets the result be compared exactly with the page's sums.
    const auto suma = [&](const char *lado, const QString &extra = {}) {
        return Currency::desdeVariant(filas(QStringLiteral("SELECT COALESCE(SUM(IMPORTE), 0) FROM MV_ASIENTOS WHERE ") +
                                            clave + QStringLiteral(" AND [DEBE-HABER] = '") + QLatin1StringView(lado) +
                                            u'\'' + extra)[0][0]);
    };
    // Without an account: every line of both entries.
    PaginaAsiento todo(ctx.gBase(), {QStringLiteral("FC"), kSuc, kUno, QStringLiteral("A"), {}});
    // The sums are kept in the page object and filled while it is written, so debitos() and
    // creditos() are read after escribe().
    const QString p = escribe(todo);
    const int lineas = filas(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + clave)[0][0].toInt();
    // The voucher has two entries, the sale and its cost. Five lines is the count over both.
    ASSERT_EQ(lineas, 5);
    EXPECT_EQ(tablaPaginasDetalle(p, QStringLiteral("ASIENTOS ")).size(), lineas);
    EXPECT_EQ(todo.debitos(), suma("D"));
    EXPECT_EQ(todo.creditos(), suma("H"));
    // Both sides add up to the same figure, printed in the footer row that closes the table.
    EXPECT_TRUE(p.contains(QStringLiteral("<td class=TableCABpIE align=right>171.000,00</td><td class=TableCABpIE "
                                          "align=right>171.000,00</td></TR></TABLE>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<U>Factura - 009200000001 A</U>")));

    // With the cost account: only the entry of its line, and its history.
    const QVariantList costo = filas(QStringLiteral("SELECT Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                                                    "WHERE ") + clave + QStringLiteral(" AND CUENTA = '511010001'"))[0];
    // Register type, month and entry number together identify one entry. Two accounts, one from
    // each entry, are used to find the keys of both.
    const QVariantList venta = filas(QStringLiteral("SELECT Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                                                    "WHERE ") + clave + QStringLiteral(" AND CUENTA = '411010001'"))[0];
    const QString id = kSuc + kUno + u'A';
    // Each action is tied to a different entry of the same voucher. The page limited to the cost
    // entry must show the first and leave out the second.
    accion(QStringLiteral("FC"), id, 0, QStringLiteral("A"), QStringLiteral("COSTOS"), costo);
    accion(QStringLiteral("FC"), id, 0, QStringLiteral("b"), QStringLiteral("VENTAS"), venta);
    PaginaAsiento uno(ctx.gBase(), {QStringLiteral("FC"), kSuc, kUno, QStringLiteral("A"), QStringLiteral("511010001")});
    const QString q = escribe(uno);
    // The cost entry is the one registered as ST, so this condition turns the sums of the voucher
    // into the sums of that entry.
    const QString extra = QStringLiteral(" AND Tipo_Reg = 'ST'");
    // The account chooses the entry, not the lines: both lines of the cost entry appear, the one
    // on the other side included.
    EXPECT_EQ(tablaPaginasDetalle(q, QStringLiteral("ASIENTOS ")).size(), 2);
    EXPECT_EQ(uno.debitos(), suma("D", extra));
    EXPECT_EQ(uno.creditos(), suma("H", extra));
    // Month and entry number are padded with zeros on the left to two and eight digits. A month 5
    // with entry 12 would read 05-00000012.
    EXPECT_TRUE(q.contains(QStringLiteral("<TD class=TableCabeceraValor>") +
                           (QStringLiteral("00") + costo[1].toString()).right(2) + u'-' +
                           (QStringLiteral("00000000") + costo[2].toString()).right(8) + QStringLiteral("</TD>")));
    const QVector<QStringList> h = tablaPaginasDetalle(q, QStringLiteral("HISTORIAL DE ACCIONES"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0][3], QStringLiteral("COSTOS"));
    // Without an account the history is the voucher's, "B" read long.
    const QVector<QStringList> todas = tablaPaginasDetalle(p, QStringLiteral("HISTORIAL DE ACCIONES"));
    EXPECT_EQ(todas.size(), 0);   // written before the actions were
    // The same object is written again, and the history now includes the two actions added since
    // the first time. Both count, because this request names no account.
    const QString r = escribe(todo);
    ASSERT_EQ(tablaPaginasDetalle(r, QStringLiteral("HISTORIAL DE ACCIONES")).size(), 2);
    // The entry page words this action with two more letters than the voucher page, which writes
    // BAJA/MODIF. The stored type is a lower-case "b".
    EXPECT_TRUE(r.contains(QStringLiteral("<TD CLASS=TableRowDetalle>BAJA/MODIFIC</TD>")));

    // A line of neither side shows in neither column and adds to no sum.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral(
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, IMPORTE, [DEBE-HABER], Tipo_Reg) "
        "VALUES ('FC', '0092', '00000001', 'A', 9, '521010001', 99, 'X', 'ST')")));
    const QString conRara = escribe(todo);
    // This is the third writing with the same object. If the sums were not started again each
    // time, they would be 513000 by now. The line of 99 just added is on neither side and must not
    // count.
    EXPECT_EQ(todo.debitos(), Currency::desdeEntero(171000));
    EXPECT_EQ(todo.creditos(), Currency::desdeEntero(171000));
    EXPECT_TRUE(conRara.contains(QStringLiteral(
        "<TD CLASS=TableRowdETALLE ALIGN=RIGHT></TD><TD CLASS=TableROWDetalle ALIGN=RIGHT  ></TD></TR>")));

    // An account with no line in the voucher, or a voucher without entry:
    // the title and the end.
    for (const PedidoPaginaAsiento &pedido :
         {PedidoPaginaAsiento{QStringLiteral("FC"), kSuc, kUno, QStringLiteral("A"), QStringLiteral("999")},
          PedidoPaginaAsiento{QStringLiteral("PR"), kSuc, kUno, QStringLiteral("X"), {}}}) {
        // The sums of a page that found no entry must be zero, not left unset, which is why they
        // are read here as well.
        PaginaAsiento nada(ctx.gBase(), pedido);
        const QString t = escribe(nada);
        EXPECT_FALSE(t.contains(QStringLiteral("Asiento N")));
        EXPECT_TRUE(t.endsWith(QStringLiteral("</TD></TR>\r\n</body></html>\r\n")));
        EXPECT_EQ(nada.debitos(), Currency());
    }
}

// ---- receipts and payments ----------------------------------------------------------

TEST_F(PaginasDetalle, ReciboConRetencionesYTotalEnLetras)
{
    PaginaRecibo recibo(ctx.gBase(), {QStringLiteral("CB"), kSuc, kUno, QStringLiteral("X"), true});
    // Added after the page object exists but before it is written; the history is expected to
    // include it, so it is read during the writing.
    accion(QStringLiteral("CB"), kSuc + kUno + u'X', 0, QStringLiteral("m"), QStringLiteral("CAJA"));
    const QString p = escribe(recibo);
    // The payment detail: every entry line but the customer's.
    const QVector<QVariantList> pagos = filas(QStringLiteral(
        "SELECT CUENTA, IMPORTE, [DEBE-HABER] FROM MV_ASIENTOS WHERE TC = 'CB' AND SUCURSAL = '0092' AND NUMERO = "
        "'00000001' AND CUENTA <> ? ORDER BY SECUENCIA"),
                                              {kCliente});
    // Seven lines, as on the voucher page, but chosen in another way: here the customer's account
    // is excluded, there the first line.
    const QVector<QStringList> detalle = tablaPaginasDetalle(p, QStringLiteral("DETALLES DEL PAGO "));
    ASSERT_EQ(detalle.size(), pagos.size());
    ASSERT_EQ(detalle.size(), 7);
    for (int i = 0; i < pagos.size(); ++i) {
        EXPECT_TRUE(detalle[i][0].startsWith(pagos[i][0].toString() + QStringLiteral(" - ")));
        // The side has a cell of its own, so the amount beside it is shown without sign. The
        // voucher page, which has no such cell, puts a minus on credit lines.
        EXPECT_EQ(detalle[i][5], pagos[i][2].toString());
        EXPECT_DOUBLE_EQ(numeroPaginasDetalle(detalle[i][6]), pagos[i][1].toDouble());
    }
    EXPECT_EQ(detalle[0][2], QStringLiteral("  11 Banco de la Nacion Argentina"));
    EXPECT_EQ(detalle[1][4], QStringLiteral("3"));
    // The vouchers it settles, each with its total and what was applied.
    const QVector<QStringList> afectados = tablaPaginasDetalle(p, QStringLiteral("COMPROBANTES AFECTADOS"));
    ASSERT_EQ(afectados.size(), 2);
    // The cells are date, voucher, total and amount applied. This invoice is settled in full, so
    // the last two are equal.
    EXPECT_EQ(afectados[1], (QStringList{fecha(filas(QStringLiteral("SELECT FECHA FROM V_MV_CPTE WHERE TC = 'FC' AND "
                                                                    "IDCOMPROBANTE = '009200000002A'"))[0][0]),
                                         QStringLiteral("FC 009200000002A"), QStringLiteral("60.500,00"),
                                         QStringLiteral("60.500,00")}));
    EXPECT_TRUE(p.contains(QStringLiteral("<A HREF=_TC_FC_SUCURSAL_0092_NUMERO_00000002_LETRA_A>FC 009200000002A</TD>")));
    // The total in words, then the figure.
    const QVariant total =
        filas(QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE WHERE TC = 'CB' AND IDCOMPROBANTE = '009200000001X'"))[0][0];
    // The applied amounts, 121.000 and 60.500, make the 181500 that is spelled out. Calling
    // ImporteEnLetras here ties the literal text searched for below to the function and to the
    // stored total.
    EXPECT_EQ(ImporteEnLetras(TextoValor(total)), QStringLiteral("ciento ochenta y un mil quinientos con 00/100"));
    // The figure in brackets has neither thousands separator nor decimals, unlike the amounts in
    // the tables.
    EXPECT_TRUE(p.contains(QStringLiteral("<td class=TableCABpIE>&nbsp;&nbsp;ciento ochenta y un mil quinientos con "
                                          "00/100 (181500)</td> </TR></TABLE>")));
    // The concept, escaped; discounts and withholdings as stored.
    EXPECT_TRUE(p.contains(QStringLiteral("&nbsp;&nbsp;Pago facturas 1 y 2 &lt;cheque &amp; tarjeta&gt;</td>")));
    // The four discounts are added in SQL, so one null among them would make the whole sum null.
    // The three withholdings follow in the order of the page's rows.
    const QVariantList r = filas(QStringLiteral("SELECT IMPDESCUENTO1 + IMPDESCUENTO2 + IMPDESCUENTO3 + IMPDESCUENTO4, "
                                                "RETGAN_IMPORTE, RETIBR_IMPORTE, RETIVA_IMPORTE FROM V_MV_CPTE WHERE "
                                                "TC = 'CB' AND IDCOMPROBANTE = '009200000001X'"))[0];
    // The whole block is one string, so labels, spacing and the order of the rows are checked
    // together with the values.
    EXPECT_TRUE(p.contains(QStringLiteral("OTORGADOS &nbsp;</B></td><td class=TableCABpIE>&nbsp") + TextoValor(r[0]) +
                           QStringLiteral("</td></TR><TR><td class=TableCABpIE> <B> RETENCION GANACIAS   </B></td>"
                                          "<td class=TableCABpIE>&nbsp") +
                           TextoValor(r[1]) +
                           QStringLiteral("</td></TR><TR><td class=TableCABpIE> <B> RETENCION I. BRUTOS  </B></td>"
                                          "<td class=TableCABpIE>&nbsp") +
                           TextoValor(r[2]) +
                           QStringLiteral("</td></TR><TR><td class=TableCABpIE> <B> RETENCION IVA   </B></td>"
                                          "<td class=TableCABpIE>&nbsp") +
                           TextoValor(r[3]) + QStringLiteral("</td></TR>")));
    // The sum reads 500 here, without decimals. The purchase-side page in PagosDeAmbosLados prints
    // its own sum as 300,00.
    EXPECT_EQ(TextoValor(r[0]), QStringLiteral("500"));
    // The type was stored as a lower-case "m". The chained value(0) gives an empty text if the
    // history is missing, so the check fails without breaking the run.
    EXPECT_EQ(tablaPaginasDetalle(p, QStringLiteral("HISTORIAL DE ACCIONES")).value(0).value(0), QStringLiteral("MODIFICACION"));
    EXPECT_TRUE(p.endsWith(QStringLiteral("</font></TABLE>\r\n<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_CB_SUCURSAL_0092_"
                                          "NUMERO_00000001_LETRA_X> [VER ASIENTO] <HR NOSHADE>\r\n</body></html>\r\n")));
}

// The last field of the request says on which side the voucher is kept, not whether it is a
// payment. The OPG is asked for with true although its account is a supplier's, and the PG with
// false.
TEST_F(PaginasDetalle, PagosDeAmbosLados)
{
    // A payment order kept with the sales-side vouchers: it settles a
    // purchase invoice, with its withholdings.
    PaginaRecibo opg(ctx.gBase(), {QStringLiteral("opg"), kSuc, kUno, QStringLiteral("X"), true});
    const QString p = escribe(opg);
    // A supplier's account in the header of a voucher read from the sales side.
    EXPECT_TRUE(p.contains(QStringLiteral("COLSPAN=10 NOWRAP>211010003</TD>")));
    const QVector<QStringList> afectados = tablaPaginasDetalle(p, QStringLiteral("COMPROBANTES AFECTADOS"));
    ASSERT_EQ(afectados.size(), 1);
    EXPECT_EQ(afectados[0][1], QStringLiteral("FCC 009200000001A"));
    EXPECT_TRUE(p.contains(QStringLiteral("sesenta mil quinientos con 00/100 (60500)")));
    // The withholding on the order is stored as 2500, and the one that does not apply is printed
    // as 0, not left empty.
    EXPECT_TRUE(p.contains(QStringLiteral("RETENCION GANACIAS   </B></td><td class=TableCABpIE>&nbsp2500</td>")));
    EXPECT_TRUE(p.contains(QStringLiteral("RETENCION I. BRUTOS  </B></td><td class=TableCABpIE>&nbsp0</td>")));

    // A payment of the purchase side: its discounts added up, no
    // withholding, no complement.
    PaginaRecibo pg(ctx.gBase(), {QStringLiteral("PG"), kSuc, kUno, QStringLiteral("X"), false});
    const QString q = escribe(pg);
    // The purchase vouchers are in C_MV_CPTE. The four discounts are added to have one figure to
    // look for on the page.
    const QVariant descuentos = filas(QStringLiteral(
        "SELECT IMPDESCUENTO1 + IMPDESCUENTO2 + IMPDESCUENTO3 + IMPDESCUENTO4 FROM C_MV_CPTE WHERE TC = 'PG' AND "
        "IDCOMPROBANTE = '009200000001X'"))[0][0];
    EXPECT_EQ(TextoValor(descuentos), QStringLiteral("300"));
    EXPECT_TRUE(q.contains(QStringLiteral("OTORGADOS &nbsp;</B></td><td class=TableCABpIE>&nbsp300,00</td>")));
    // The three withholding rows are kept with a 0 in each. An exact count catches a missing row
    // as well as a discount printed as 0.
    EXPECT_EQ(q.count(QStringLiteral("</B></td><td class=TableCABpIE>&nbsp0</td>")), 3);
    // With no complement to show, the cell is still written, empty, and closes its row.
    EXPECT_TRUE(q.contains(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>")));
    EXPECT_EQ(tablaPaginasDetalle(q, QStringLiteral("COMPROBANTES AFECTADOS")).value(0).value(1), QStringLiteral("FCC 009200000002A"));
    EXPECT_EQ(tablaPaginasDetalle(q, QStringLiteral("DETALLES DEL PAGO ")).size(), 2);

    // Not there: the title block, then the closing lines.
    PaginaRecibo nada(ctx.gBase(), {QStringLiteral("CB"), kSuc, QStringLiteral("99999999"), QStringLiteral("X"), true});
    const QString n = escribe(nada);
    // Neither header nor total is written when the receipt does not exist. The closing link is,
    // since it needs only the request.
    EXPECT_FALSE(n.contains(QStringLiteral("Sr/s.:")));
    EXPECT_FALSE(n.contains(QStringLiteral("TOTAL:")));
    EXPECT_TRUE(n.contains(QStringLiteral("</TR>\r\n</font></TABLE>\r\n<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_CB_")));
}

// ---- stock movements ------------------------------------------------------------------

TEST_F(PaginasDetalle, MovimientoDeStock)
{
    const QString id = kSuc + kUno + u'X';
    accion(QStringLiteral("IR"), id, 0, QStringLiteral("A"), QStringLiteral("DEPOSITO"));
    // An action on complement 3 of the same movement. It tells the two settings of the request's
    // last field apart.
    accion(QStringLiteral("IR"), id, 3, QStringLiteral("A"), QStringLiteral("OTRO"));
    PaginaStock ir(ctx.gBase(), {QStringLiteral("IR"), kSuc, kUno, QStringLiteral("X"), true});
    const QString p = escribe(ir);
    EXPECT_TRUE(p.contains(QStringLiteral("<U>Informe de Recepcion - 009200000001 X</U>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<B>DEPOSITO: </B></TD><TD COLSPAN=2> </TD><TD class=TableCabeceraValor "
                                          "COLSPAN=27 NOWRAP>   1 - Deposito Central</TD>")));
    // The items come from V_PRASKO, one row per article, in ID order. Quantity and sale price are
    // the fourth and fifth cells of the page.
    const QVector<QVariantList> items =
        filas(QStringLiteral("SELECT IDARTICULO, CANTIDAD, PRECIOVENTA FROM V_PRASKO WHERE TC = 'IR' AND "
                             "IDCOMPROBANTE = ? ORDER BY ID"),
              {id});
    const QVector<QStringList> insumos = tablaPaginasDetalle(p, QStringLiteral("INSUMOS"));
    ASSERT_EQ(insumos.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(insumos[i][0].trimmed(), items[i][0].toString());
        EXPECT_DOUBLE_EQ(numeroPaginasDetalle(insumos[i][3]), items[i][1].toDouble());
        EXPECT_DOUBLE_EQ(numeroPaginasDetalle(insumos[i][4]), items[i][2].toDouble());
    }
    EXPECT_FALSE(p.contains(QStringLiteral("ANULADO")));
    // The report applies the purchase order whose page lists it in
    // DocumentosRelacionadosHistorialYCierre: the same link seen from the other end.
    EXPECT_EQ(tablaPaginasDetalle(p, QStringLiteral("COMPROBANTES APLICADOS POR IR"))[0],
              (QStringList{QStringLiteral("OC"), QStringLiteral("009200000001X"), QStringLiteral("30.000,00")}));
    EXPECT_TRUE(p.contains(QStringLiteral("<A HREF=_TC_OC_SUCURSAL_0092_NUMERO_00000001_LETRA_X>OC</TD>")));
    // The movement's own complement only.
    EXPECT_EQ(tablaPaginasDetalle(p, QStringLiteral("HISTORIAL DE ACCIONES")).size(), 1);
    // With false in the last field the history takes in every complement, so the action on
    // complement 3 appears too and the count goes from one to two.
    PaginaStock todas(ctx.gBase(), {QStringLiteral("IR"), kSuc, kUno, QStringLiteral("X"), false});
    EXPECT_EQ(tablaPaginasDetalle(escribe(todas), QStringLiteral("HISTORIAL DE ACCIONES")).size(), 2);
    EXPECT_TRUE(p.endsWith(QStringLiteral("Casa Central</b></font>\r\n</TABLE>\r\n<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_"
                                          "IR_SUCURSAL_0092_NUMERO_00000001_LETRA_X> [VER ASIENTO] <HR NOSHADE>\r\n"
                                          "</body></html>\r\n")));

    // The annulled one: the banner once, right before its items.
    PaginaStock anulado(ctx.gBase(), {QStringLiteral("IR"), kSuc, QStringLiteral("00000002"), QStringLiteral("X"), true});
    const QString a = escribe(anulado);
    // The banner must appear once for the movement, not once per item. The next check fixes its
    // place, directly before the items.
    EXPECT_EQ(a.count(QStringLiteral("ESTE COMPROBANTE SE ENCUENTRA ANULADO")), 1);
    EXPECT_TRUE(a.contains(QStringLiteral("<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>\r\n<TR VALIGN=TOP>"
                                          "<TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br><FONT SIZE=1 FACE=' Times "
                                          "New Roman '><B>INSUMOS</B>")));

    // No movement: the title, then the closing lines.
    PaginaStock nada(ctx.gBase(), {QStringLiteral("ZZ"), kSuc, kUno, QStringLiteral("X"), true});
    const QString n = escribe(nada);
    // ZZ has no description, so the title is the bare code with the number, and the page goes
    // straight to its closing lines.
    EXPECT_TRUE(n.contains(QStringLiteral("<U>ZZ 009200000001 X</U>")));
    EXPECT_FALSE(n.contains(QStringLiteral("FECHA: ")));
    EXPECT_TRUE(n.contains(QStringLiteral("</TR></TABLE>\r\n</TABLE>\r\n<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_ZZ_")));
}

// ---- credit-note entries --------------------------------------------------------------

TEST_F(PaginasDetalle, NotasDeCreditoConSusFiltros)
{
    // Reads the entries in page order from their links, so comparing lists checks the selection
    // and the order at once. The pattern accepts only branch 0092 with letter X.
    const auto numeros = [](const QString &pagina) {
        QStringList r;
        static const QRegularExpression e(QStringLiteral("LETRA_X_Cuenta_\\d+>(0092-\\d{8} X)</TD>"));
        for (const QRegularExpressionMatch &m : e.globalMatch(pagina)) r << m.captured(1);
        return r;
    };
    // The handler answers Ignorar every time and adds to the counter when one is given, so a
    // filter that causes an error still yields a page to look at.
    const auto lista = [&](const FiltroNotasCredito &f, int *errores = nullptr) {
        PaginaNotasCredito p(ctx.gBase(), f);
        return escribe(p, [errores](const ErrorEjecucion &) {
            if (errores) ++*errores;
            return Respuesta::Ignorar;
        });
    };
    // No filter: every entry still to reconcile, newest first.
    QStringList esperados;
    for (const QVariantList &f : filas(QStringLiteral(
             "SELECT SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1 AND conciliado = 0 "
             "ORDER BY FECHA DESC")))
        esperados << f[0].toString() + u'-' + f[1].toString() + u' ' + f[2].toString();
    // The later cases name these three entries, so the demo must hold exactly this many still to
    // reconcile.
    ASSERT_EQ(esperados.size(), 3);
    // The first field of the filter is the heading of the page, not a condition on the rows.
    const QString todo = lista({QStringLiteral("Notas <pendientes>")});
    EXPECT_EQ(numeros(todo), esperados);
    EXPECT_TRUE(todo.contains(QStringLiteral("<td ALIGN=center >Notas &lt;pendientes&gt;</td>")));
    // A missing state reads 0; the links carry the row's values.
    EXPECT_TRUE(todo.contains(QStringLiteral("<TD CLASS=TableRow> 0</TD><TD CLASS=TableRow><A HREF=_CambioEstado_0_TC_NCPE_"
                                             "SUCURSAL_0092_NUMERO_00000002_LETRA_X_TIPOORIGEN_FCC_CPTE-ORIGEN_"
                                             "009200000007B_Cabcuenta_211010004_CabNombre_")));
    // The origin voucher has its own link, which carries type, number and the row's account.
    EXPECT_TRUE(todo.contains(QStringLiteral("<A HREF=_TCorigen_FCC_CpteOrigen_009200000001A_Cuenta_211010003>"
                                             "009200000001A</TD>")));
    EXPECT_TRUE(todo.contains(QStringLiteral("<TD CLASS=TableRow align=right> 4.800,50</TD>")));
    EXPECT_TRUE(todo.endsWith(QStringLiteral("</TR>\r\n</TABLE>\r\n</body></html>\r\n")));

    struct Caso {
        FiltroNotasCredito filtro;
        QStringList numeros;
    };
    // From the checks below, n1 is in state 1, n3 in state 2, and n2 has no state and reads 0. The
    // order by date puts n3 before n1.
    const QString n1 = QStringLiteral("0092-00000001 X"), n2 = QStringLiteral("0092-00000002 X"),
                  n3 = QStringLiteral("0092-00000003 X");
    // Each filter sets a single criterion, or the two halves of one, so a wrong list in the table
    // of cases points to the condition that broke.
    FiltroNotasCredito desde, cuenta, comodin, exacto, parcial, origen, letra, estado, estados, fechas;
    cuenta.Cuenta_Desde = QStringLiteral("211010004");
    // A star at the end matches any continuation. Without it the name must be whole: "Bazar" alone
    // finds no entry, while the full name finds the same two as the star.
    comodin.NombreLike = QStringLiteral("Bazar*");
    exacto.NombreLike = QStringLiteral("Bazar La Union S.R.L.");
    parcial.NombreLike = QStringLiteral("Bazar");
    // Type and number of the origin are given together and leave only n3. The letter alone leaves
    // n2, whose origin is 009200000007B.
    origen.Tc_Origen = QStringLiteral("FCC");
    origen.Numero_Origen = QStringLiteral("00000002");
    letra.Letra_Origen = QStringLiteral("B");
    estado.Estados = {QStringLiteral("1")};
    estados.Estados = {QStringLiteral("1"), QStringLiteral("2")};
    desde.Cuenta_Hasta = QStringLiteral("1");   // an upper bound alone sets no condition
    // The newest date is used as both ends of the range. The first entry of the list must still be
    // found, which shows that both limits include their own day.
    const QString ultima = TextoValor(teska::leeFechaServidor(
        filas(QStringLiteral("SELECT MAX(FECHA) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND conciliado = 0"))[0][0].toString()));
    fechas.Fecha_Desde = ultima;
    fechas.Fecha_Hasta = ultima;
    const Caso casos[] = {
        {desde, esperados},   {cuenta, {n2}},        {comodin, {n3, n1}}, {exacto, {n3, n1}},
        {parcial, {}},        {origen, {n3}},        {letra, {n2}},       {estado, {n1}},
        {estados, {n3, n1}},  {fechas, {esperados[0]}},
    };
    for (const Caso &c : casos) EXPECT_EQ(numeros(lista(c.filtro)), c.numeros);
    // The brackets matter: AND binds tighter than OR, so without them the second state would admit
    // entries that fail the earlier conditions, such as those already reconciled.
    EXPECT_TRUE(PaginaNotasCredito(ctx.gBase(), estados).SentenciaLista().sql.contains(
        QStringLiteral(" AND ( mv_asientos.estado=1 OR  mv_asientos.estado=2) order by FECHA desc")));
    // No row: the headings only, the table left open.
    EXPECT_TRUE(lista(parcial).endsWith(QStringLiteral("<TD CLASS=TableCaption>  </TD>\r\n</TR>\r\n</body></html>\r\n")));

    // Outside values stay values: a name with quotes matches nothing, a date
    // or a state that is not one is an error for the operator.
    FiltroNotasCredito comilla, mala, inyectada;
    comilla.NombreLike = QStringLiteral("x' OR '1'='1");
    // The whole text is compared as a name. If its quotes ended the literal, the OR would match
    // every row.
    EXPECT_EQ(numeros(lista(comilla)), QStringList());
    int errores = 0;
    mala.Fecha_Desde = QStringLiteral("31/02/x");
    // The text is not a date, so the page reports one error and lists no rows instead of ignoring
    // the limit and showing them all.
    EXPECT_EQ(numeros(lista(mala, &errores)), QStringList());
    inyectada.Estados = {QStringLiteral("1) OR (1=1")};
    // Put into the statement as it stands, this text would close the bracket and let other states
    // in. The state must be a number, so it is reported as an error.
    EXPECT_EQ(numeros(lista(inyectada, &errores)), QStringList());
    // The two pages share the counter: one error for the date and one for the state. More would
    // mean that the same failure was reported twice.
    EXPECT_EQ(errores, 2);

    // Through the page class, from the session's database.
    clsVedeRozo_HTM hoja;
    const QString ruta = dir.filePath(QStringLiteral("ncpe.htm"));
    // The name "NCPE" chooses the list of credit-note entries, and the last argument holds the
    // states. The arguments between are empty and set no condition, so state 2 alone must leave
    // n3.
    hoja.writeHTML(ruta, QStringLiteral("NCPE"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {QStringLiteral("2")});
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(numeros(QString::fromLatin1(f.readAll())), QStringList{n3});
}

} // namespace
