// The voucher page on the demo database: header and lines against direct
// queries, the showcase vouchers (work order, annulled notes, one purchase
// number from two suppliers), the two writers' differences, and a page
// whose writing fails part-way.

#include "core/demo_prueba.h"
#include "pages/escritor_pagina.h"
#include "platform/fechas.h"
#include "vouchers/viewer/pagina_comprobante.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Four digits of branch and eight of number. The tests append the letter, so kId + u'X' is
// 009000000001X, which principal() and anterior() cut into 0090, 00000001 and X.
const QString kId = QStringLiteral("009000000001");

// pagina() writes each page and returns its text; principal() and anterior() build the request and
// differ in the writer they name and in the account. filas() reads the expected values with plain
// SQL from the same ctx.gBase(), so a page is checked against the data it was written from.
class PaginaVoucher : public EntornoDemo {
protected:
    void SetUp() override
    {
        // This override hides the base one from gtest, so the demo environment is set up only if
        // it is called here, before arranca.
        EntornoDemo::SetUp();
        // arranca must return an empty optional. A fatal failure inside SetUp makes gtest skip the
        // test body, so no page is attempted after a failed start.
        ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    }

    // Writes the page and gives back its text.
    QString pagina(const PedidoPaginaComprobante &p, const ReportaError &reporta = {}, bool *ok = nullptr)
    {
        // Every call uses the same path. A test that holds two pages must compare the returned
        // texts, not the file.
        const QString ruta = dir.filePath(QStringLiteral("pagina.htm"));
        PaginaComprobante w(ctx.gBase(), p);
        // The page prints this date, and VariosComprobantesContraLaBase looks for 01/07/2025. It
        // has to be set before Generar; with the clock's date that check would depend on the day
        // of the run.
        w.hoy = QDate(2025, 7, 1);
        const bool r = w.Generar(ruta, reporta);
        // The outcome goes only to callers that ask for it. The text is read and returned even
        // when Generar gives false, which is how UnaFallaAMitadDePagina sees a page cut short.
        if (ok) *ok = r;
        QFile f(ruta);
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. The file is opened without QIODevice::Text, so the "\r\n" endings that many
        // checks spell out arrive unchanged.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll());
    }
    QString principal(const QString &tc, const QString &id, bool venta = true)
    {
        // The identifier is cut by position: four characters, the next eight, and whatever is left
        // as the letter. The empty last field is the account, which this writer is not given here.
        return pagina({EscritorComprobante::Principal, tc, id.left(4), id.mid(4, 8), id.mid(12), venta, {}});
    }
    QString anterior(const QString &tc, const QString &id, bool venta, const QString &cuenta = {})
    {
        return pagina({EscritorComprobante::Anterior, tc, id.left(4), id.mid(4, 8), id.mid(12), venta, cuenta});
    }

    // One list per row, with the columns in SELECT order, so callers index them by position. The
    // values are bound to the "?" marks in the order given.
    QVector<QVariantList> filas(const QString &sql, const QVariantList &valores)
    {
        QVector<QVariantList> r;
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) << sql.toStdString();
        // A statement that fails has already been recorded by the EXPECT above; estaAbierto() then
        // ends the loop and the caller gets an empty list. The cursor only moves forward, so each
        // row is copied before MoveNext.
        for (; rs.estaAbierto() && !rs.Eof(); rs.MoveNext()) {
            QVariantList f;
            for (int i = 0; i < rs.FieldCount(); ++i) f << rs.valor(i);
            r << f;
        }
        return r;
    }
};

// The data cells of each row of a table of the page, markup taken off.
QVector<QStringList> tabla(const QString &pagina, const QString &titulo)
{
    QVector<QStringList> r;
    // The title must fill the whole bold element. A missing title gives an empty list, the same
    // result as a table without rows, so tests that care about the difference also look for the
    // title itself.
    const qsizetype inicio = pagina.indexOf(QStringLiteral("<B>") + titulo + QStringLiteral("</B>"));
    if (inicio < 0) return r;
    // The search ends at the first closing tag after the title, which keeps the rows of later
    // tables out of the count.
    const qsizetype fin = pagina.indexOf(QStringLiteral("</TABLE>"), inicio);
    static const QRegularExpression celda(QStringLiteral("<TD CLASS=TableROWDetalle[^>]*>(.*?)</TD>"));
    for (const QString &linea : pagina.mid(inicio, fin - inicio).split(QStringLiteral("\r\n"))) {
        // A data row must start its own line with exactly this markup, capitals included. Headings
        // and the title line are passed over here.
        if (!linea.startsWith(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableROWDetalle"))) continue;
        QStringList celdas;
        // The lazy capture ends at the nearest closing tag. Blanks and entities are kept, so
        // expected texts are written as &lt;tapa&gt; and with their padding.
        for (const QRegularExpressionMatch &m : celda.globalMatch(linea))
            celdas << m.captured(1).remove(QStringLiteral("<font color=BLACK>"));
        r << celdas;
    }
    return r;
}

// A number as the pages write it under the pinned locale ("1.804,50").
double numero(const QString &celda) { return QString(celda).trimmed().remove(u'.').replace(u',', u'.').toDouble(); }

// The first three vouchers are looked up by type, so the test follows whatever the demo data
// holds. The invoice comes from the observations table, which guarantees at least one page with
// observations to compare.
TEST_F(PaginaVoucher, VariosComprobantesContraLaBase)
{
    // A sales invoice with observations, a ticket, a credit note and the work order.
    QVector<QVariantList> cptes =
        filas(QStringLiteral("SELECT TC, IDCOMPROBANTE FROM V_MV_CPTE_OBSERV WHERE TC = 'FC' ORDER BY ID LIMIT 1"), {});
    for (const char *tc : {"TK", "NC"})
        cptes << filas(QStringLiteral("SELECT TC, IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = ? ORDER BY ID LIMIT 1"),
                       {QString::fromLatin1(tc)});
    cptes << QVariantList{QStringLiteral("OT"), kId + u'X'};
    // filas() gives no row for a type the demo lacks. Without this check the loop would run over
    // fewer vouchers and still pass.
    ASSERT_EQ(cptes.size(), 4);
    for (const QVariantList &c : cptes) {
        const QString tc = c[0].toString().trimmed(), id = c[1].toString();
        SCOPED_TRACE((tc + u' ' + id).toStdString());
        const QString p = principal(tc, id);
        // value(0) turns a missing row into an empty list, which the size check below reports
        // instead of an index out of range. The join with VT_TA_CPTE brings the type's description
        // for the title.
        const QVariantList cab = filas(QStringLiteral("SELECT c.NOMBRE, c.CUENTA, c.FECHA, c.IDCOMPLEMENTO, t.DESCRIPCION "
                                                      "FROM V_MV_CPTE c, VT_TA_CPTE t WHERE t.CODIGO = c.TC AND "
                                                      "c.TC = ? AND c.IDCOMPROBANTE = ? ORDER BY c.ID"),
                                       {tc, id})
                                     .value(0);
        ASSERT_EQ(cab.size(), 5);
        // The title joins description, number and letter with a blank before the letter, in the
        // form "Remito - 009000000001 R".
        EXPECT_TRUE(p.contains(QStringLiteral("<U>") + cab[4].toString() + QStringLiteral(" - ") + id.left(12) + u' ' +
                               id.mid(12) + QStringLiteral("</U>")));
        EXPECT_TRUE(p.contains(u'>' + EscapaHtml(cab[0].toString()) + QStringLiteral("</TD>")));
        EXPECT_TRUE(p.contains(QStringLiteral("COLSPAN=10 NOWRAP>") + cab[1].toString() + QStringLiteral("</TD>")));
        EXPECT_TRUE(p.contains(QStringLiteral("COLSPAN=5 NOWRAP>") +
                               teska::leeFechaServidor(cab[2].toString()).toString(QStringLiteral("dd/MM/yyyy")) +
                               QStringLiteral("</TD></TR>")));
        EXPECT_TRUE(p.contains(QStringLiteral("Distribuidora Teska S.A.")));
        EXPECT_TRUE(p.contains(QStringLiteral("<I>01/07/2025</I>")));

        // The complement read from the header narrows the lines. Rows of the same type and number
        // under another complement do not belong on this page.
        const QVector<QVariantList> lineas = filas(QStringLiteral("SELECT IDARTICULO, CANTIDAD, IMPORTE_S_IVA, TOTAL "
                                                                  "FROM V_MV_CPTEINSUMOS WHERE TC = ? AND "
                                                                  "IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ? ORDER BY ID"),
                                                   {tc, id, cab[3]});
        const QVector<QStringList> insumos = tabla(p, QStringLiteral("INSUMOS"));
        // The loop indexes both lists with one counter, so the sizes must agree first. The next
        // check rules out a loop that compares zero lines and passes.
        ASSERT_EQ(insumos.size(), lineas.size());
        ASSERT_GT(lineas.size(), 0);
        for (int i = 0; i < lineas.size(); ++i) {
            const QStringList &f = insumos[i];
            ASSERT_EQ(f.size(), 9);
            EXPECT_EQ(f[0].trimmed(), lineas[i][0].toString().trimmed());
            // The fourth cell is a product, quantity by IMPORTE_S_IVA, not a stored column. The
            // work order's third line shows 1.800,00 for a quantity of 1,50, that is 1.200 a unit.
            // The tolerance allows for the double arithmetic.
            EXPECT_NEAR(numero(f[3]), lineas[i][1].toDouble() * lineas[i][2].toDouble(), 0.0001);
            EXPECT_NEAR(numero(f[5]), lineas[i][1].toDouble(), 1e-9);
            EXPECT_NEAR(numero(f[8]), lineas[i][3].toDouble(), 0.00005);
        }
        // COUNT(*) returns a row even when it counts zero, so [0][0] exists. With zero
        // observations tabla() gives an empty list whether or not the page has the heading.
        const int obs = filas(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE_OBSERV WHERE TC = ? AND IDCOMPROBANTE = ?"),
                              {tc, id})[0][0].toInt();
        EXPECT_EQ(tabla(p, QStringLiteral("OBSERVACIONES")).size(), obs);
        EXPECT_TRUE(p.endsWith(QStringLiteral("</TABLE>\r\n<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_") + tc +
                               QStringLiteral("_SUCURSAL_") + id.left(4) + QStringLiteral("_NUMERO_") + id.mid(4, 8) +
                               QStringLiteral("_LETRA_") + id.mid(12) +
                               QStringLiteral("> [VER ASIENTO] <HR NOSHADE>\r\n</body></html>\r\n")));
    }
}

// This voucher has fixed contents, so exact texts are expected, including missing values, escaped
// characters and padding that the comparison with queries does not cover. In the tasks, 1,50 hours
// at 18.000,00 give 27.000,00, while a task without hours keeps its rate and leaves the other two
// cells empty.
TEST_F(PaginaVoucher, OrdenDeTrabajoConTodo)
{
    const QString p = principal(QStringLiteral("OT"), kId + u'X');
    // Vehicle, dates with their time, remarks escaped.
    EXPECT_TRUE(p.contains(QStringLiteral("COLSPAN=17>AB 123 CD </TD>")));
    EXPECT_TRUE(p.contains(QStringLiteral("COLSPAN=6>Hilux 2.8</TD>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<B><I>Inicio</I></B>")));
    // Only the year and the time are fixed; day and month may be any digits.
    EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("COLSPAN=10 NOWRAP>\\d\\d/\\d\\d/2025 08:30:00</FONT>"))));
    EXPECT_TRUE(p.contains(QStringLiteral("<B>Revisar frenos &amp; luces &lt;urgente&gt;</B>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<B>Retira el cliente por la tarde</B>")));
    // The escaped form was found above. This rules out a second, raw copy elsewhere on the page.
    EXPECT_FALSE(p.contains(QStringLiteral("<urgente>")));
    // Seller and condition: the code, a blank, the name.
    const QString vendedor = valor(QStringLiteral("SELECT NOMBRE FROM V_TA_VENDEDORES WHERE IDVENDEDOR = '   1'")).toString();
    // The code is four characters wide, padded on the left with blanks, and those blanks are part
    // of the expected cell.
    EXPECT_TRUE(p.contains(QStringLiteral("COLSPAN=17>   1 ") + EscapaHtml(vendedor) + QStringLiteral(" </TD>")));
    EXPECT_TRUE(p.contains(QStringLiteral("COLSPAN=6>   2 Cuenta Corriente 15 dias</TD>")));

    const QVector<QStringList> insumos = tabla(p, QStringLiteral("INSUMOS"));
    ASSERT_EQ(insumos.size(), 3);
    // The line without quantity, amount, total and discount: empty cells,
    // and a net of 0,00; the description trimmed and escaped. The net is an
    // amount as the others are.
    EXPECT_EQ(insumos[1], (QStringList{QStringLiteral("   A00002"), QStringLiteral(" Junta &lt;tapa&gt; &amp; sello "),
                                       QStringLiteral("21,00"), QStringLiteral("0,00"), QString(), QString(), QString(),
                                       QString(), QString()}));
    EXPECT_EQ(insumos[2][3], QStringLiteral("1.800,00"));
    EXPECT_EQ(insumos[2][5], QStringLiteral("1,50"));
    EXPECT_EQ(insumos[2][7], QStringLiteral("200,00"));

    // Hours from minutes; missing hours and totals empty.
    EXPECT_EQ(tabla(p, QStringLiteral("TAREAS")),
              (QVector<QStringList>{{QStringLiteral("   6 "), QStringLiteral(" Mantenimiento preventivo "),
                                     QStringLiteral("1,50"), QStringLiteral("18.000,00"), QStringLiteral("27.000,00")},
                                    {QStringLiteral("   7 "), QStringLiteral(" Diagnostico de motor "), QString(),
                                     QStringLiteral("15.000,00"), QString()}}));
    // Observation texts keep their blanks.
    const QVector<QStringList> obs = tabla(p, QStringLiteral("OBSERVACIONES"));
    ASSERT_EQ(obs.size(), 3);
    EXPECT_EQ(obs[1], (QStringList{QStringLiteral("  PP "), QStringLiteral("  Garantia de 90 dias sobre la mano de obra  "),
                                   QString()}));
    EXPECT_EQ(obs[2][2], QStringLiteral("2.500,00"));
}

// Type and number do not identify a purchase voucher: two suppliers can use the same ones, and
// only the account tells them apart. Each check reads the account the page shows and then demands
// the lines of that account and no others.
TEST_F(PaginaVoucher, MismoNumeroDeDosProveedores)
{
    const QString id = kId + u'A';
    const QString prov1 = QStringLiteral("211010001"), prov2 = QStringLiteral("211010002");
    const auto lineasDe = [&](const QString &cuenta) {
        QStringList r;
        for (const QVariantList &f : filas(QStringLiteral("SELECT IDARTICULO FROM C_MV_CPTEINSUMOS WHERE TC = 'FCC' "
                                                          "AND IDCOMPROBANTE = ? AND CUENTA = ? ORDER BY ID"),
                                           {id, cuenta}))
            r << f[0].toString();
        return r;
    };
    // Purchase item rows have six cells, against nine on the sales pages. value(0) keeps a row
    // without cells from breaking the run after the size has been reported.
    const auto codigos = [](const QString &p) {
        QStringList r;
        for (const QStringList &f : tabla(p, QStringLiteral("INSUMOS"))) {
            EXPECT_EQ(f.size(), 6);
            r << f.value(0).trimmed();
        }
        return r;
    };
    // Takes the first cell of this shape that holds digits alone. A page without a header gives an
    // empty string.
    const auto cuentaDe = [](const QString &p) {
        static const QRegularExpression e(QStringLiteral("COLSPAN=10 NOWRAP>(\\d+)</TD>"));
        return e.match(p).captured(1);
    };

    // The voucher viewer shows one supplier, with that supplier's lines only.
    const QString p = principal(QStringLiteral("FCC"), id, false);
    const QString cuenta = cuentaDe(p);
    // This request carries no account, so either supplier is accepted; what matters is that header
    // and lines agree.
    ASSERT_TRUE(cuenta == prov1 || cuenta == prov2) << cuenta.toStdString();
    EXPECT_EQ(codigos(p), lineasDe(cuenta));
    // Only the first supplier's voucher has tasks, so the heading must be there exactly when that
    // supplier was shown.
    EXPECT_EQ(p.contains(QStringLiteral("<B>TAREAS</B>")), cuenta == prov1);

    // The older viewer shows the supplier it is given.
    for (const QString &c : {prov1, prov2}) {
        const QString q = anterior(QStringLiteral("FCC"), id, false, c);
        EXPECT_EQ(cuentaDe(q), c);
        EXPECT_EQ(codigos(q), lineasDe(c));
        // Each supplier's voucher has one observation. Two would mean that both vouchers were
        // mixed.
        EXPECT_EQ(tabla(q, QStringLiteral("OBSERVACIONES")).size(), 1);
    }
    const QString q1 = anterior(QStringLiteral("FCC"), id, false, prov1);
    EXPECT_EQ(tabla(q1, QStringLiteral("TAREAS")).value(0).value(2), QStringLiteral("2,50"));
    // No account: a supplier all the same, and only its lines.
    const QString sinCuenta = anterior(QStringLiteral("FCC"), id, false);
    // Must come before the comparison: with an empty account both lists would be empty and would
    // compare equal.
    ASSERT_FALSE(cuentaDe(sinCuenta).isEmpty());
    EXPECT_EQ(codigos(sinCuenta), lineasDe(cuentaDe(sinCuenta)));
    // A supplier that has no such voucher: no header and no lines.
    const QString otro = anterior(QStringLiteral("FCC"), id, false, QStringLiteral("211010003"));
    EXPECT_FALSE(otro.contains(QStringLiteral("Sr/s.:")));
    EXPECT_FALSE(otro.contains(QStringLiteral("INSUMOS")));
}

TEST_F(PaginaVoucher, AnuladosYDiferenciasDelVisorAnterior)
{
    // The banner is matched with its cell markup. Both sides are tried, RM for sales and NCC for
    // purchases, and the work order stands as the case without it.
    const QString banner = QStringLiteral("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante ANULADO</TD></TR>\r\n");
    EXPECT_TRUE(principal(QStringLiteral("RM"), kId + u'R').contains(banner));
    EXPECT_TRUE(principal(QStringLiteral("NCC"), kId + u'A', false).contains(banner));
    EXPECT_FALSE(principal(QStringLiteral("OT"), kId + u'X').contains(banner));
    const QString viejo = anterior(QStringLiteral("RM"), kId + u'R', true);
    // The search is case-sensitive. The remark "Anulado por error de carga" is on this same page
    // and does not count as the banner.
    EXPECT_FALSE(viejo.contains(QStringLiteral("ANULADO")));

    // The older page: its own sheet, the remarks without the observations,
    // seven item cells.
    EXPECT_TRUE(viejo.startsWith(QStringLiteral("<HTML><HEAD>")));
    // Only the first line of the page is searched, where the head names its style sheet.
    EXPECT_TRUE(viejo.left(viejo.indexOf(u'\n')).contains(QStringLiteral("HREF=\"Style_VedeROZO.css\"")));
    EXPECT_TRUE(viejo.contains(QStringLiteral("<U>Remito - 009000000001 R</U>")));
    EXPECT_TRUE(viejo.contains(QStringLiteral("<B>Anulado por error de carga</B></TD></TR><TR VALIGN=TOP>")));
    ASSERT_EQ(tabla(viejo, QStringLiteral("INSUMOS")).size(), 1);
    EXPECT_EQ(tabla(viejo, QStringLiteral("INSUMOS"))[0].size(), 7);
    const QString nuevo = principal(QStringLiteral("RM"), kId + u'R');
    EXPECT_TRUE(nuevo.left(nuevo.indexOf(u'\n')).contains(QStringLiteral("HREF=\"Style.css\"")));
    // A purchase header: no complement, start date, vehicle or seller.
    const QString compra = principal(QStringLiteral("NCC"), kId + u'A', false);
    EXPECT_TRUE(compra.contains(QStringLiteral("<TD COLSPAN=3> </TD>\r\n</TR>\r\n</TABLE>\r\n")));
    EXPECT_FALSE(compra.contains(QStringLiteral("Vendedor:")));
    EXPECT_FALSE(compra.contains(QStringLiteral("Inicio")));
}

TEST_F(PaginaVoucher, TipoDesconocidoYComprobanteInexistente)
{
    const QString desconocido = principal(QStringLiteral("XX"), QStringLiteral("000100000001A"));
    // A type without description shows its bare code, with no " - " before the number, and the
    // header is skipped. The next page has a known type and a number that does not exist: there
    // the description appears although no voucher was found.
    EXPECT_TRUE(desconocido.contains(QStringLiteral("<U>XX 000100000001 A</U></I></B></FONT></TD></TR><TR VALIGN=TOP></TR>"
                                                    "<TR VALIGN=TOP BGCOLOR=E8E8E8><TD ALIGN=CENTER COLSPAN=76><FONT "
                                                    "SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD></TR></TABLE>\r\n")));
    EXPECT_FALSE(desconocido.contains(QStringLiteral("Sr/s.:")));
    const QString inexistente = principal(QStringLiteral("FC"), QStringLiteral("999999999999A"));
    EXPECT_TRUE(inexistente.contains(QStringLiteral("<U>Factura - 999999999999 A</U>")));
    EXPECT_FALSE(inexistente.contains(QStringLiteral("Sr/s.:")));
    // The closing link is built from the request, so it is written even when there is no voucher
    // to show.
    EXPECT_TRUE(inexistente.endsWith(QStringLiteral("</TABLE>\r\n<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_FC_SUCURSAL_9999_"
                                                    "NUMERO_99999999_LETRA_A> [VER ASIENTO] <HR NOSHADE>\r\n</body></html>\r\n")));
    // Values from a link never reach the statement: a quote is only a character.
    const QString comilla = principal(QStringLiteral("FC' OR '1'='1"), QStringLiteral("0001' OR 1=1--A"));
    // The number is cut into 0001, "' OR 1=1" and "--A". If a quote could end a literal, the
    // condition would match some voucher and a header would appear.
    EXPECT_FALSE(comilla.contains(QStringLiteral("Sr/s.:")));
    EXPECT_TRUE(comilla.contains(QStringLiteral("FC&#39; OR &#39;1&#39;=&#39;1")));
}

// The tasks come after the items and before the observations, so losing their table breaks the
// page in the middle. What is on each side of that point shows whether writing went on or stopped.
TEST_F(PaginaVoucher, UnaFallaAMitadDePagina)
{
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("DROP TABLE V_MV_CPTETAREAS")));
    const PedidoPaginaComprobante ot{EscritorComprobante::Principal, QStringLiteral("OT"), QStringLiteral("0090"),
                                     QStringLiteral("00000001"), QStringLiteral("X"), true, {}};
    // Ignore: the page goes on after the tasks, and ends as usual.
    QStringList rutinas;
    // Starts false, so the true expected below can only come from Generar. The abort case then has
    // to change it back.
    bool ok = false;
    QString p = pagina(ot, [&](const ErrorEjecucion &) { rutinas << QStringLiteral("x"); return Respuesta::Ignorar; }, &ok);
    EXPECT_TRUE(ok);
    // One failed statement makes one report. A second would mean that the blocks after the tasks
    // failed too.
    EXPECT_EQ(rutinas.size(), 1);
    EXPECT_TRUE(p.contains(QStringLiteral("<B>INSUMOS</B>")));
    EXPECT_FALSE(p.contains(QStringLiteral("<B>TAREAS</B>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<B>OBSERVACIONES</B>")));
    EXPECT_TRUE(p.endsWith(QStringLiteral("</body></html>\r\n")));
    // Abort: the page keeps what it had.
    p = pagina(ot, [](const ErrorEjecucion &) { return Respuesta::Abortar; }, &ok);
    // Abort keeps the text already written, with no closing tags added, and Generar returns false.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p.contains(QStringLiteral("<B>INSUMOS</B>")));
    EXPECT_FALSE(p.contains(QStringLiteral("<B>OBSERVACIONES</B>")));
    EXPECT_FALSE(p.contains(QStringLiteral("</body></html>")));
    // Through the operator's box, under "Generar".
    cajas.respuestas = {Respuesta::Ignorar};
    // Without a handler the error goes to the operator's box. Its answer is set beforehand, and
    // the box's title must name the routine.
    pagina(ot);
    ASSERT_FALSE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(cajas.llamadas.last().titulo.contains(QStringLiteral("Generar")));
}

} // namespace
