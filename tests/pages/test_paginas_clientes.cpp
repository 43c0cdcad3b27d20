// The customer-browser pages (voucher list, agenda events, cheques, totals
// by voucher type, debt detail) and the voucher summary by account and
// month: their statements, and their pages on the demo database, checked
// against direct queries of the same rows.

#include "demo_paginas.h"
#include "core/contexto_prueba.h"
#include "demodb.h"
#include "pages/cls_cons_cptes_vtas.h"
#include "pages/enlaces.h"
#include "pages/escritor_pagina.h"
#include "pages/paginas_clientes.h"
#include "platform/basedatos.h"
#include "platform/currency.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// ---- statements -------------------------------------------------------------

TEST(SentenciasClientes, ValoresLigadosYCondicionesBalanceadas)
{
    // A hostile account changes no statement: it is a bound value.
    const QString hostil = QStringLiteral("X' OR '1'='1");
    // The fields are the account and the two dates of the range; an empty one removes its
    // condition.
    CondicionCheques ch{hostil, QDate(2026, 1, 1), QDate(2026, 6, 30)};
    // true asks for the customer side: received cheques, matched by the account they came from.
    // The supplier cases below match CUENTADESTINO instead.
    SentenciaSQL s = SentenciaCheques(ch, true);
    EXPECT_TRUE(s.texto.endsWith(QStringLiteral("FROM V_CHEQUESRECIBIDOS  WHERE CUENTAORIGEN = ? AND "
                                                "(FECHA >= ? AND FECHA <= ?) ORDER BY FECHA DESC")))
        << s.texto.toStdString();
    // Both limits are bound at midnight, as text in the order of the "?". The upper one takes in
    // cheques dated the 30th at 00:00:00, the form of a date without a time.
    EXPECT_EQ(s.parametros, (QVariantList{hostil, "2026-01-01 00:00:00", "2026-06-30 00:00:00"}));
    EXPECT_FALSE(s.texto.contains(hostil));
    // Supplier side, one bound only, or none: never an unbalanced parenthesis.
    const struct { CondicionCheques c; bool clientes; const char *donde; int valores; } cheques[] = {
        {{QStringLiteral("211010001"), {}, QDate(2026, 6, 30)}, false, " WHERE CUENTADESTINO = ? AND FECHA <= ?", 2},
        {{{}, QDate(2026, 1, 1), {}}, true, " WHERE FECHA >= ?", 1},
        {{}, true, "", 0},
    };
    // The parentheses appear only around a pair of dates: a single limit stands alone, and with no
    // condition the WHERE goes too. Counting both kinds over the whole text catches one that was
    // opened for a missing half.
    for (const auto &k : cheques) {
        s = SentenciaCheques(k.c, k.clientes);
        EXPECT_TRUE(s.texto.endsWith(QString::fromLatin1(k.donde) + QStringLiteral(" ORDER BY FECHA DESC"))) << k.donde;
        EXPECT_EQ(s.parametros.size(), k.valores);
        EXPECT_EQ(s.texto.count(u'('), s.texto.count(u')'));
    }

    // The task id is padded with spaces on the left to four characters and is bound just so;
    // trimming it would miss the stored ids.
    CondicionNovedades nv{QStringLiteral("   3"), QDate(1900, 1, 1), QDate(2026, 6, 30), QStringLiteral("112010002")};
    s = SentenciaNovedades(nv);
    EXPECT_EQ(s.texto, QStringLiteral("Select FechaHora, Para, Cuenta, IdTarea, Detalle, Usuario, Numero, CODIGOESTADO, id "
                                      "from mv_agendanovedades  WHERE idtarea = ? AND (FECHAHORA >= ? AND FECHAHORA <= ?) "
                                      "AND CUENTA = ?"));
    // Events carry a time of day, so here the range runs to 23:59:59 on its last day, unlike the
    // cheques' range, which ends at midnight.
    EXPECT_EQ(s.parametros, (QVariantList{"   3", "1900-01-01 00:00:00", "2026-06-30 23:59:59", "112010002"}));
    // With nothing to filter by, the statement still leaves out the events that have no task.
    s = SentenciaNovedades({});
    EXPECT_TRUE(s.texto.endsWith(QStringLiteral(" WHERE not idtarea is null")));
    EXPECT_TRUE(s.parametros.isEmpty());

    ParametrosListaComprobantes p;
    p.Tc_Origen = QStringLiteral("CB");
    p.Fecha_Desde = QStringLiteral("01/02/2026");
    // The user's "*" wildcard becomes "%" in the bound value, so "GARC*" searches as "GARC%".
    p.NombreLike = QStringLiteral("GARC*");
    // Branch and number are filled with zeros to the widths they have inside IDCOMPROBANTE: "1"
    // becomes "0001" for characters 1 to 4 and "25" becomes "00000025" for 5 to 12. The letter is
    // character 13.
    p.Suc_Origen = QStringLiteral("1");
    p.Numero_Origen = QStringLiteral("25");
    p.Letra_Origen = QStringLiteral("X");
    p.Usuario = QStringLiteral("ADMIN");
    s = SentenciaListaComprobantes(p, false);
    EXPECT_TRUE(s.texto.contains(QStringLiteral(" from C_MV_CPTE  WHERE  FECHA>=? AND   nombre like ? AND   "
                                                "(C_MV_CPTE.tc='CB' OR C_MV_CPTE.tc='CBFP' )  AND   "
                                                "substring(C_MV_CPTE.IDCOMPROBANTE,1,4)=? AND  "
                                                "substring(C_MV_CPTE.IDCOMPROBANTE,5,8)=? AND   "
                                                "substring(C_MV_CPTE.IDCOMPROBANTE,13,1)=? AND   USUARIO = ?")))
        << s.texto.toStdString();
    // The values follow the order of the "?". The type is not among them: CB widens to two fixed
    // types, CB and CBFP, which are written into the text.
    EXPECT_EQ(s.parametros, (QVariantList{"2026-02-01 00:00:00", "GARC%", "0001", "00000025", "X", "ADMIN"}));
    // The payment types come from the sales table on both sides; "cb" is a type of its own.
    EXPECT_EQ(TablaListaComprobantes(QStringLiteral("OPG"), false), QStringLiteral("V_MV_CPTE"));
    // The type is compared with its case, so "pg" is not taken for a payment and stays in the
    // purchases table.
    EXPECT_EQ(TablaListaComprobantes(QStringLiteral("pg"), false), QStringLiteral("C_MV_CPTE"));
    // Clears the conditions set above, so that the type is the one thing left to filter by.
    p = {};
    p.Tc_Origen = QStringLiteral("cb");
    EXPECT_TRUE(SentenciaListaComprobantes(p, true).texto.contains(QStringLiteral("V_MV_CPTE.tc=?")));

    // No bound at all still gives a valid statement for the totals page.
    s = SentenciaTotalesPorTipo({}, {}, {}, {});
    EXPECT_TRUE(s.texto.contains(QStringLiteral("From dbo.MV_ASIENTOS   WHERE ([DEBE-HABER] = 'D') GROUP BY TC")));
    s = SentenciaTotalesPorTipo(QStringLiteral("01/01/2026"), {}, QStringLiteral("1"), {});
    // The statement uses its limits in two places, so the date and the account are bound twice, in
    // the same order. A new limit has to be added in both places or the values slip out of step
    // with the "?".
    EXPECT_EQ(s.parametros, (QVariantList{"2026-01-01 00:00:00", "1", "2026-01-01 00:00:00", "1"}));

    // The CCRES statement adds the fixed condition that leaves out settled vouchers. The empty
    // dates leave no trace in it.
    s = SentenciaDeuda({}, {}, QStringLiteral("112010001"), QStringLiteral("112019999"), QStringLiteral("CCRES"));
    EXPECT_TRUE(s.texto.endsWith(QStringLiteral(" WHERE   a.CUENTA>=? AND   a.CUENTA<=? AND   a.Saldo<> 0 "
                                                "order by a.Cuenta,a.FECHA,a.TC,a.COMPROBANTE")));
    // "ccres" in lower case is every movement.
    EXPECT_TRUE(SentenciaDeuda({}, {}, {}, {}, QStringLiteral("ccres")).texto.contains(QStringLiteral("FROM VE_CTACTE a")));
}

namespace {

// The data rows of a page whose row is one line: "<TR><TD CLASS=TableRow...",
// each cell's text without its markup, trimmed; or, where each cell is a
// line of its own, the lines between "<TR> " and "</TR> " of a data row.
QList<QStringList> FilasDePagina(const QString &html)
{
    // Removes the tags but does not decode entities: a name written as "&lt;Z&gt;" stays that way
    // in the cell.
    static const QRegularExpression marca(QStringLiteral("<[^>]*>"));
    QList<QStringList> filas;
    QStringList actual;
    // True between a "<TR> " line and its end; while it is true, a line is one cell of the row
    // being gathered in actual.
    bool enFila = false;
    for (const QString &linea : html.split(QStringLiteral("\r\n"))) {
        // The one-line forms: a row that opens and holds its cells on the same line, or, outside a
        // gathered row, a line with more than one closed cell. The last test keeps a line with a
        // single cell from being taken for a whole row.
        if (linea.startsWith(QStringLiteral("<TR><TD CLASS=TableRow>")) || linea.startsWith(QStringLiteral("<TR><TD CLASS=TableRow2>")) ||
            (!enFila && linea.startsWith(QStringLiteral("<TD CLASS=TableRow>")) && linea.count(QStringLiteral("</TD>")) > 1)) {
            QStringList celdas = linea.split(QStringLiteral("</TD>"));
            // Splitting at the closing tags leaves one piece more than there are cells:
            // "a</TD>b</TD></TR>" gives "a", "b" and "</TR>", and the last is not a cell.
            celdas.removeLast();
            for (QString &c : celdas) c = QString(c).remove(marca).trimmed();
            filas << celdas;
        } else if (linea == u"<TR> ") {
            enFila = true;
            actual.clear();
        } else if (enFila && linea == u"</TR> ") {
            enFila = false;
            // Rows with an empty first cell or with five cells or fewer are dropped, which keeps
            // short rows that are not vouchers out of the result.
            if (!actual.isEmpty() && !actual.first().isEmpty() && actual.size() > 5) filas << actual;
        } else if (enFila) {
            if (!linea.startsWith(QStringLiteral("<TD CLASS=TableRow>")) && !linea.startsWith(QStringLiteral("<TD CLASS=TableRow align"))) {
                // The cells gathered so far stay in actual but are not added: its "</TR> " no
                // longer finds enFila set, and the next "<TR> " clears them.
                enFila = false;   // a caption or totals row
                continue;
            }
            actual << QString(linea).remove(marca).trimmed();
        }
    }
    // A row still open at the end of the page is not returned.
    return filas;
}

// An amount as the pages write it ("," for decimals under the pinned locale).
Currency Importe(const QString &texto)
{
    // trim, grouping and decimal mark in that order: " 1.250,50" with "." as the grouping mark
    // ends as "1250.50". Replacing the decimal mark first would leave two points that look alike.
    return Currency::desdeTexto(QString(texto)
                                    .trimmed()
                                    .remove(QLocale().groupSeparator())
                                    .replace(QLocale().decimalPoint(), QStringLiteral(".")));
}

// The demo database, built once; each test works on a copy of its own.
class PaginasDemo : public DemoPaginas {
protected:
    void SetUp() override
    {
        // The copy lies in this test's own temporary folder, so a test may insert, delete or even
        // drop a view without touching the others. A failure to open it stops SetUp here, before
        // the pages get a pointer to base.
        ASSERT_NO_FATAL_FAILURE(abreDemo(carpeta.filePath(QStringLiteral("DEMO.db"))));
        paginas.base = &base;
        paginas.pClientes = true;
        paginas.entorno.reporta = [this](const ErrorEjecucion &e) {
            // The reports are kept instead of stopping the test, so that a test can require none,
            // or exactly one.
            errores << e.Descripcion;
            return Respuesta::Reintentar;   // the page ends all the same
        };
        // A fixed day, so that what a page takes from this clock does not depend on when the tests
        // run.
        paginas.entorno.hoy = [] { return QDate(2026, 6, 30); };
        // Stands for the accounts used when a debt page is asked for without any; the debt test
        // with blank accounts expects exactly this range.
        paginas.rangoCuentasDeuda = [] { return RangoCuentas{QStringLiteral("112010001"), QStringLiteral("112019999")}; };
    }
    QString lee()
    {
        // Read as bytes mapped one to one, with line endings untouched, since the tests compare
        // "\r\n" literally. When the page was not written the result is empty.
        QFile a(archivo);
        return a.open(QIODevice::ReadOnly) ? QString::fromLatin1(a.readAll()) : QString();
    }
    // First column of the first row, or an invalid value when the query fails or finds nothing. It
    // takes no bound values: the tests join their values into the text, so those must contain no
    // quote.
    QVariant valor(const QString &sql)
    {
        Recordset rs;
        if (!base.AbreRecordset(sql, rs) || rs.Eof()) return {};
        return rs.valor(0);
    }
    Currency suma(const QString &sql) { return Currency::desdeVariant(valor(sql)); }
    // ASSERT_TRUE needs a void function and returns from this one only: the failure is recorded
    // with its statement, and the calling test goes on.
    void ejecuta(const QString &sql) { ASSERT_TRUE(base.EjecutaSQL(sql)) << sql.toStdString(); }
    // Rows of a fixture: "INSERT INTO tabla (columnas)", then each row's values.
    void inserta(const char *cabecera, std::initializer_list<const char *> filas)
    {
        // One statement per row, so that a rejected row is named by itself in the failure message.
        for (const char *f : filas) ejecuta(QLatin1StringView(cabecera) + QStringLiteral(" VALUES ") + QLatin1StringView(f));
    }
    // The texts of the cells that follow an opening, added up as amounts.
    static Currency sumaCeldas(const QString &html, const QString &apertura)
    {
        // The opening is HTML to be found literally, so its characters are escaped before they
        // join the pattern. Just the cells that hold plain text up to their end tag are added.
        const QRegularExpression celda(QRegularExpression::escape(apertura) + QStringLiteral("([^<]*)</TD>"));
        Currency total;
        for (const auto &m : celda.globalMatch(html)) total += Importe(m.captured(1));
        return total;
    }
    static QString celdaTotal(const QString &html, const QString &rotulo)
    {
        // Finds the label's cell and takes the TableRow3 cell right after it, whether it is on the
        // same line or the next. When the label is absent the capture is empty, so a comparison
        // with an expected amount fails.
        const QRegularExpression re(QRegularExpression::escape(rotulo) +
                                    QStringLiteral("\\s*</TD>\\s*<TD CLASS=TableRow3 align=right>\\s*([^<]*)</TD>"));
        return re.match(html).captured(1).trimmed();
    }

    ContextoPrueba ctx{Esquema::Configuracion};
    QTemporaryDir carpeta;
    // Built from carpeta, which therefore has to be declared before it.
    QString archivo = carpeta.filePath(QStringLiteral("pagina.htm"));
    clsConsCptesVtas paginas;
    QStringList errores;
};

}  // namespace

TEST_F(PaginasDemo, ListaDeComprobantesConAnuladosYTotales)
{
    ParametrosListaComprobantes p;
    p.Titulo = QStringLiteral("Consulta de Comprobantes FC");
    p.Tc_Origen = QStringLiteral("FC");
    p.Fecha_Desde = QStringLiteral("01/01/2026");
    p.Fecha_Hasta = QStringLiteral("30/06/2026");
    const ResultadoPagina r = paginas.writeHTML(archivo, p);
    const QString html = lee();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    EXPECT_TRUE(r.completo);
    // The conditions of the page, written out for SQLite. The upper limit keeps its time because
    // the stored dates have one, and text without it would sort lower and lose the last day.
    const QString donde = QStringLiteral(" FROM V_MV_CPTE WHERE TC = 'FC' AND FECHA >= '2026-01-01' AND FECHA <= '2026-06-30 00:00:00'");
    const int cuantos = valor(QStringLiteral("SELECT COUNT(*)") + donde).toInt();
    const int anulados = valor(QStringLiteral("SELECT COUNT(*)") + donde + QStringLiteral(" AND ANULADA <> 0")).toInt();
    // These two make sure the demo has both kinds of voucher; with none, the counts and sums below
    // would agree at zero and prove nothing.
    ASSERT_GT(cuantos, 0);
    ASSERT_GT(anulados, 0);   // the demo's annulled invoices
    EXPECT_EQ(r.filas, cuantos);
    // A row links its voucher twice. The link made with an empty number is the common beginning of
    // the links to invoices, so counting it counts them whatever their number.
    EXPECT_EQ(html.count(QStringLiteral("<A HREF=") + LinkComprobante(QStringLiteral("FC"), QString())), 2 * cuantos);
    // An annulled voucher's row uses TableRow2 where the others use TableRow, which makes the two
    // kinds countable apart.
    EXPECT_EQ(html.count(QStringLiteral("<TR><TD CLASS=TableRow2>")), anulados);
    // A NULL in ANULADA means not annulled: ifnull lets those vouchers into the sum, and the count
    // of annulled ones skips them because NULL <> 0 is not true.
    const Currency total = suma(QStringLiteral("SELECT SUM(IMPORTE)") + donde + QStringLiteral(" AND ifnull(ANULADA, 0) = 0"));
    EXPECT_EQ(celdaTotal(html, QStringLiteral(" TOTAL ")), TextoImporte(total));
    // Annulled amounts have the TableRow2 class, so this opening passes over them and the visible
    // cells must add up to the printed total.
    EXPECT_EQ(sumaCeldas(html, QStringLiteral("<TD CLASS=TableRow align=right> ")), total);
    // The number of vouchers includes the annulled ones, though their amounts are not in the
    // total.
    EXPECT_EQ(celdaTotal(html, QStringLiteral(" COMPROBANTES ")), QString::number(cuantos));
    EXPECT_EQ(celdaTotal(html, QStringLiteral(" ANULADOS ")), QString::number(anulados));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow> Pesos</TD>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE> Consulta Comprobantes</TITLE>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</TABLE>\r\n<BR>Se resaltan los comprobantes anulado<BR></body></html>\r\n")));
}

TEST_F(PaginasDemo, ListaConDetalleDeLineasYDeAsientos)
{
    // The account with the most valid receipts, so that the page has details to show.
    const QString cuenta = valor(QStringLiteral("SELECT CUENTA FROM V_MV_CPTE WHERE TC = 'CB' AND ifnull(ANULADA, 0) = 0 "
                                                "GROUP BY CUENTA ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    ParametrosListaComprobantes p;
    p.Tc_Origen = QStringLiteral("CB");
    // The same account as both limits narrows the list to that account.
    p.Cuenta_Desde = p.Cuenta_Hasta = cuenta;
    p.ConDetalleCpte = true;
    paginas.writeHTML(archivo, p);
    QString html = lee();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    // Receipts show their entry rows: one detail row per entry line.
    const int lineasAsiento = valor(QStringLiteral(
        "SELECT COUNT(*) FROM MV_ASIENTOS a JOIN V_MV_CPTE c ON a.TC = c.TC AND a.SUCURSAL = substr(c.IDCOMPROBANTE, 1, 4) "
        "AND a.NUMERO = substr(c.IDCOMPROBANTE, 5, 8) AND a.LETRA = substr(c.IDCOMPROBANTE, 13, 1) "
        "JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA WHERE c.TC IN ('CB', 'CBFP') AND c.CUENTA = '") + cuenta + u'\'').toInt();
    ASSERT_GT(lineasAsiento, 0);
    // The D/H caption opens the detail of a receipt, so it appears once for each receipt that is
    // not annulled.
    EXPECT_EQ(html.count(QStringLiteral("<TD CLASS=TableCaption> D/H </TD>")),
              valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC IN ('CB', 'CBFP') AND ifnull(ANULADA, 0) = 0 "
                                   "AND CUENTA = '") + cuenta + u'\'').toInt());
    // A detail row starts on a line of its own and its first cell is TableRow3; the row opening
    // and the cell are matched together so that other TableRow3 cells are not counted.
    EXPECT_EQ(html.count(QStringLiteral("<TR>\r\n<TD CLASS=TableRow3>")), lineasAsiento);

    // Invoices show their item lines.
    p.Tc_Origen = QStringLiteral("FC");
    paginas.writeHTML(archivo, p);
    html = lee();
    const int lineasFc = valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE_DETALLE d JOIN V_MV_CPTE c ON c.TC = d.TC "
                                              "AND c.IDCOMPROBANTE = d.IDCOMPROBANTE WHERE c.TC = 'FC' AND c.CUENTA = '") +
                           cuenta + u'\'').toInt();
    EXPECT_EQ(html.count(QStringLiteral("<TR>\r\n<TD CLASS=TableRow3>")), lineasFc);
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption> Articulo </TD>")));
}

TEST_F(PaginasDemo, ListaDelLadoProveedorYOrdenesDeCompra)
{
    // From here on the list reads the purchases table for types such as FCC and OC.
    paginas.pClientes = false;
    ParametrosListaComprobantes p;
    p.Tc_Origen = QStringLiteral("FCC");
    p.Cuenta_Desde = p.Cuenta_Hasta = QStringLiteral("211010003");
    ResultadoPagina r = paginas.writeHTML(archivo, p);
    QString html = lee();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    const int fcc = valor(QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTE WHERE TC = 'FCC' AND CUENTA = '211010003'")).toInt();
    EXPECT_EQ(r.filas, fcc);
    // One annulled invoice is what the demo data holds for this supplier.
    EXPECT_EQ(celdaTotal(html, QStringLiteral(" ANULADOS ")), QStringLiteral("1"));

    // Orders: agreed date, receipt and delay in days, no currency.
    p = {};
    p.Tc_Origen = QStringLiteral("OC");
    r = paginas.writeHTML(archivo, p);
    html = lee();
    EXPECT_EQ(r.filas, valor(QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTE WHERE TC = 'OC'")).toInt());
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption align=right> Atraso </TD>")));
    EXPECT_FALSE(html.contains(QStringLiteral(" Moneda ")));
    Recordset rs;
    // Takes an order that has been received, since the delay is a difference between two dates and
    // both are needed here.
    ASSERT_TRUE(base.AbreRecordset(QStringLiteral("SELECT FECHAENTREGA, FECHARECEPCION, IDCOMPROBANTE FROM C_MV_CPTE "
                                                  "WHERE TC = 'OC' AND FECHARECEPCION IS NOT NULL LIMIT 1"), rs));
    ASSERT_FALSE(rs.Eof());
    const QDate entrega = rs.valor(0).toDateTime().date(), recepcion = rs.valor(1).toDateTime().date();
    // The text that closes the row's link to this voucher, used as a starting point for reading
    // the cells after it.
    const QString fila = QStringLiteral("%1</A></B></TD>").arg(rs.valor(2).toString());
    const qsizetype en = html.indexOf(fila);
    ASSERT_GE(en, 0);
    // The search is limited to the 400 characters after the link, so that the same dates in a row
    // further down do not count. The delay runs from the agreed date to the receipt: agreed on the
    // 1st and received on the 11th gives 10, and an early receipt gives a negative number.
    EXPECT_TRUE(html.mid(en, 400).contains(QStringLiteral("> %1</TD><TD CLASS=TableRow> %2</TD><TD CLASS=TableRow> %3</TD>")
                                               .arg(entrega.toString(QStringLiteral("dd/MM/yyyy")),
                                                    recepcion.toString(QStringLiteral("dd/MM/yyyy")))
                                               .arg(entrega.daysTo(recepcion))));
}

// Three vouchers of 100, 50 (annulled) and 20, and one without amount.
TEST_F(PaginasDemo, ListaConAnuladoImporteNuloYSinFilas)
{
    // The name has the three characters that must be escaped in HTML, and the last voucher has
    // NULL as its amount. The page is then limited to account Z1, so the demo's own vouchers do
    // not mix in.
    inserta("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IMPORTE, MONEDA, USUARIO, ANULADA)",
            {"('FC','999900000001A','2026-03-01 00:00:00','Z1','Prueba <&>',100,'   1','A',0)",
             "('FC','999900000002A','2026-03-02 00:00:00','Z1','Prueba <&>',50,'   1','A',1)",
             "('NC','999900000003A','2026-03-03 00:00:00','Z1','Prueba <&>',20,'   1','A',0)",
             "('FC','999900000004A','2026-03-04 00:00:00','Z1','Prueba <&>',NULL,'   1','A',0)"});
    ParametrosListaComprobantes p;
    // This kind lists invoices and credit notes together, which is needed to see one reduce the
    // other.
    p.Tc_Origen = QStringLiteral("CPTES");
    p.Cuenta_Desde = p.Cuenta_Hasta = QStringLiteral("Z1");
    const ResultadoPagina r = paginas.writeHTML(archivo, p);
    const QString html = lee();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    EXPECT_TRUE(r.completo);
    EXPECT_EQ(r.filas, 4);
    // The credit note lowers the total; the annulled voucher stays out; Null counts 0.
    EXPECT_EQ(celdaTotal(html, QStringLiteral(" TOTAL ")), QStringLiteral("80,00"));
    EXPECT_EQ(celdaTotal(html, QStringLiteral(" COMPROBANTES ")), QStringLiteral("4"));
    EXPECT_EQ(celdaTotal(html, QStringLiteral(" ANULADOS ")), QStringLiteral("1"));
    // Without an amount the cell keeps just its leading space, with no 0 in it, and the name is
    // escaped once.
    EXPECT_TRUE(html.contains(QStringLiteral("999900000004A</A></B></TD><TD CLASS=TableRow>Z1</TD><TD CLASS=TableRow>Prueba "
                                             "&lt;&amp;&gt;</TD><TD CLASS=TableRow align=right> </TD>")));
    // The annulled voucher still shows its 50 in its own row, in the class that marks it; it is
    // left out of the total, not of the list.
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow2 align=right> 50</TD>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow align=right> -20</TD>")));

    // No rows: the caption row, then the closing line.
    p.Cuenta_Desde = p.Cuenta_Hasta = QStringLiteral("NO EXISTE");
    // This is still a complete page: the totals rows are left out and the explanatory line follows
    // the captions directly.
    EXPECT_EQ(paginas.writeHTML(archivo, p).filas, 0);
    EXPECT_TRUE(lee().endsWith(QStringLiteral("<TD CLASS=TableCaption> Anul </TD>\r\n</TR>\r\n<BR>Se resaltan los "
                                              "comprobantes anulado<BR></body></html>\r\n")));
}

TEST_F(PaginasDemo, NovedadesConNombresYEnlaceParaInsertar)
{
    // Empty task and account mean no filter on them, and the early first date takes in the old
    // events.
    const CondicionNovedades todas{QString(), QDate(1900, 1, 1), QDate(2026, 6, 30), QString()};
    ResultadoPagina r = paginas.writeHTML2(archivo, QStringLiteral("Consulta de Novedades"), QString(), todas);
    QString html = lee();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    // Written to match the statement: events without a task are not listed, and the last day
    // counts to its last second.
    const int cuantas = valor(QStringLiteral("SELECT COUNT(*) FROM MV_AGENDANOVEDADES WHERE IDTAREA IS NOT NULL AND "
                                             "FECHAHORA <= '2026-06-30 23:59:59'")).toInt();
    ASSERT_GT(cuantas, 0);
    EXPECT_EQ(r.filas, cuantas);
    EXPECT_TRUE(html.contains(QStringLiteral("<A HREF=") + LinkInsertar() + QStringLiteral(">  INSERTAR</A>")));
    // The link is read back through the parser, so that the text written in the page and the
    // command it stands for cannot drift apart.
    EXPECT_EQ(LeeTextoEnlace(LinkInsertar()).tipo, ComandoEnlace::Insertar);

    // One task of one account: names looked up, date with its time.
    Recordset rs;
    // The inner joins pick an event whose account, task and status all have a name, so the lookups
    // of the page have something to show.
    ASSERT_TRUE(base.AbreRecordset(QStringLiteral(
        "SELECT n.CUENTA, n.FECHAHORA, m.DESCRIPCION, t.DESCRIPCION, n.CodigoEstado, s.DESCRIPCION FROM MV_AGENDANOVEDADES n "
        "JOIN MA_CUENTAS m ON m.CODIGO = n.CUENTA JOIN V_TA_TAREAS t ON t.IDTAREA = n.IDTAREA "
        "JOIN V_TA_STATUS s ON s.CODIGOESTADO = n.CodigoEstado WHERE n.IDTAREA = '   5'"), rs));
    ASSERT_FALSE(rs.Eof());
    const QString cuenta = rs.valor(0).toString();
    // The fields are task, first date, last date and account. The task is written with its
    // padding, as it is stored.
    r = paginas.writeHTML2(archivo, QStringLiteral("Novedades"), QString(),
                           {QStringLiteral("   5"), QDate(1900, 1, 1), QDate(2026, 6, 30), cuenta});
    html = lee();
    EXPECT_EQ(r.filas, valor(QStringLiteral("SELECT COUNT(*) FROM MV_AGENDANOVEDADES WHERE IDTAREA = '   5' AND CUENTA = '") +
                             cuenta + u'\'').toInt());
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow>") +
                              rs.valor(1).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("</TD>")));
    // The account's name goes through the same escaping as in the page; compared raw, a name with
    // "&" would not be found.
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow>") + EscapaHtml(rs.valor(2).toString()) + QStringLiteral("</TD>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow> ") + rs.valor(3).toString() + QStringLiteral("</TD>")));
    // The status cell is the code, a space and the status name; the code is not trimmed.
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow> ") + EscapaHtml(rs.valor(4).toString()) + u' ' +
                              rs.valor(5).toString() + QStringLiteral("</TD>")));

    // An event whose account, task and status have no row; and no event at all.
    ejecuta(QStringLiteral("INSERT INTO MV_AGENDANOVEDADES (FECHAHORA, IDTAREA, CUENTA, DETALLE, CodigoEstado) "
                           "VALUES (NULL, '  99', 'Z9', 'Sin datos', '  77')"));
    // Empty dates leave the date condition out. It has to be so here: the event's FECHAHORA is
    // NULL, and a comparison with NULL is not true, so a range would hide it.
    r = paginas.writeHTML2(archivo, QStringLiteral("N"), QString(), {QStringLiteral("  99"), {}, {}, QString()});
    EXPECT_EQ(r.filas, 1);
    // A lookup that finds no row leaves its cell blank and does not drop the event or report an
    // error.
    EXPECT_TRUE(lee().contains(QStringLiteral("<TR><TD CLASS=TableRow></TD><TD CLASS=TableRow></TD><TD CLASS=TableRow></TD>"
                                              "<TD CLASS=TableRow> </TD><TD CLASS=TableRow> Sin datos</TD>")));
    // The three spaces are one from the page and two from the stored '  77'; the space after it
    // comes before a name that is empty.
    EXPECT_TRUE(lee().contains(QStringLiteral("<TD CLASS=TableRow>   77 </TD>")));
    // A task that no event has: the page ends after its captions.
    r = paginas.writeHTML2(archivo, QStringLiteral("N"), QString(), {QStringLiteral("  98"), {}, {}, QString()});
    EXPECT_EQ(r.filas, 0);
    EXPECT_TRUE(lee().endsWith(QStringLiteral("<TD CLASS=TableCaption> ID </TD>\r\n</TR>\r\n")));
}

TEST_F(PaginasDemo, ChequesRecibidosYEntregados)
{
    const QString cliente = valor(QStringLiteral("SELECT CuentaOrigen FROM V_CHEQUESRECIBIDOS GROUP BY CuentaOrigen "
                                                 "ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    // The range begins in 1900 because the direct query below has no date condition: the counts
    // can agree only if the range covers the customer's cheques.
    const CondicionCheques c{cliente, QDate(1900, 1, 1), QDate(2026, 6, 30)};
    ResultadoPagina r = paginas.writeHTML3(archivo, QStringLiteral("Consulta de Comprobantes de Venta"), QString(), c);
    const QString html = lee();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    // The left join keeps a cheque whose bank has no row, so looking up the name does not change
    // the count or the sum.
    const QString donde = QStringLiteral(" FROM V_CHEQUESRECIBIDOS ch LEFT JOIN V_TA_BANCOS b ON b.IDBANCO = ch.IDBANCO "
                                         "WHERE ch.CuentaOrigen = '") + cliente + u'\'';
    const int cuantos = valor(QStringLiteral("SELECT COUNT(*)") + donde).toInt();
    // At least two cheques, or the check of their order further down would say nothing.
    ASSERT_GT(cuantos, 1);
    EXPECT_EQ(r.filas, cuantos);
    const QList<QStringList> filas = FilasDePagina(html);
    // Stops here if the rows were not read as expected, since the first row is used below.
    ASSERT_EQ(filas.size(), cuantos);
    Currency importes;
    // Column 4 is the amount. value gives an empty list item for a short row, where at would stop
    // the program.
    for (const QStringList &f : filas) importes += Importe(f.value(4));
    EXPECT_EQ(importes, suma(QStringLiteral("SELECT SUM(ch.IMPORTE)") + donde));
    // Newest first, each with the voucher's link; the bank's name looked up.
    Recordset rs;
    // The voucher's id is not stored with the cheque; branch, number and letter joined in this
    // order make it, and the link is built from it.
    ASSERT_TRUE(base.AbreRecordset(QStringLiteral("SELECT ch.TC, ch.SUCURSAL || ch.NUMERO || ch.LETRA, b.DESCRIPCION, ch.FECHA") +
                                       donde + QStringLiteral(" ORDER BY ch.FECHA DESC LIMIT 1"),
                                   rs));
    // Column 0 is the date and column 2 the bank's name; comparing them with the latest cheque of
    // the query checks the descending order.
    EXPECT_EQ(filas.first().value(0), rs.valor(3).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(filas.first().value(2), rs.valor(2).toString());
    EXPECT_TRUE(html.contains(QStringLiteral("<A HREF=") + LinkComprobante(rs.valor(0).toString(), rs.valor(1).toString()) + u'>'));

    // The supplier side reads delivered cheques and matches the account they went to.
    paginas.pClientes = false;
    const QString proveedor = valor(QStringLiteral("SELECT CUENTADESTINO FROM V_CHEQUESENTREGADOS LIMIT 1")).toString();
    r = paginas.writeHTML3(archivo, QStringLiteral("T"), QString(), {proveedor, QDate(1900, 1, 1), QDate(2026, 6, 30)});
    EXPECT_EQ(r.filas, valor(QStringLiteral("SELECT COUNT(*) FROM V_CHEQUESENTREGADOS WHERE CUENTADESTINO = '") + proveedor +
                             u'\'').toInt());
    EXPECT_GT(r.filas, 0);
    // No cheque: the caption row and nothing more.
    r = paginas.writeHTML3(archivo, QStringLiteral("T"), QString(), {proveedor, QDate(1900, 1, 1), QDate(1900, 1, 2)});
    EXPECT_EQ(r.filas, 0);
    EXPECT_TRUE(lee().endsWith(QStringLiteral("<TD CLASS=TableCaption> U.Neg </TD>\r\n</TR>\r\n")));
}

TEST_F(PaginasDemo, TotalesPorTipoDeComprobante)
{
    // The two empty texts at the end are the accounts, so the totals cover the entries of all of
    // them in the period.
    const ResultadoPagina r = paginas.writeHTML5(archivo, QStringLiteral("Consulta de Comprobantes de Venta"), QString(),
                                                 QStringLiteral("01/01/2026"), QStringLiteral("30/06/2026"), QString(), QString());
    const QString html = lee();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    // Entries whose type has no row in VT_TA_CPTE are left out by the join, for the rows as well
    // as for the sums.
    const QString donde = QStringLiteral(" FROM MV_ASIENTOS a JOIN VT_TA_CPTE t ON t.CODIGO = a.TC "
                                         "WHERE a.FECHA >= '2026-01-01' AND a.FECHA <= '2026-06-30 00:00:00'");
    // The page has one row per type, however many entries are behind it.
    EXPECT_EQ(r.filas, valor(QStringLiteral("SELECT COUNT(DISTINCT a.TC)") + donde).toInt());
    const Currency debe = suma(QStringLiteral("SELECT SUM(a.IMPORTE)") + donde + QStringLiteral(" AND a.[DEBE-HABER] = 'D'"));
    const Currency haber = suma(QStringLiteral("SELECT SUM(a.IMPORTE)") + donde + QStringLiteral(" AND a.[DEBE-HABER] = 'H'"));
    EXPECT_GT(debe, Currency());
    // The last column of the totals row is debit less credit, so a surplus of credit would show as
    // negative.
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow3>Totales</TD>\r\n<TD CLASS=TableRow3 align=right>") +
                              TextoImporte(debe) + QStringLiteral("</TD>\r\n<TD CLASS=TableRow3 align=right>") + TextoImporte(haber) +
                              QStringLiteral("</TD>\r\n<TD CLASS=TableRow3 align=right>") + TextoImporte(debe - haber)));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption> TOTAL POR COMPROBANTES </TD>")));

    // A type whose debit lines have no amount and no credit line: an empty
    // cell, 0 in the totals; no bound at all is a valid page.
    ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC <> 'AS' OR [DEBE-HABER] = 'H'"));
    ejecuta(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = NULL"));
    EXPECT_EQ(paginas.writeHTML5(archivo, QStringLiteral("T"), QString(), {}, {}, {}, {}).filas, 1);
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    // The SUM of NULLs alone is NULL, so the debit cell is empty. The credit side has no entries
    // and prints 0,00, and so does the balance, in which the empty debit counts as 0.
    EXPECT_TRUE(lee().contains(QStringLiteral("<TD CLASS=TableRow>Asiento Manual</TD>\r\n<TD CLASS=TableRow align=right></TD>\r\n"
                                              "<TD CLASS=TableRow align=right>0,00</TD>\r\n<TD CLASS=TableRow align=right>0,00</TD>")));
    EXPECT_TRUE(lee().contains(QStringLiteral("<TD CLASS=TableRow3>Totales</TD>\r\n<TD CLASS=TableRow3 align=right>0,00</TD>")));
    // With no entries at all the page is still written, and a single row says there is nothing to
    // show.
    ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    EXPECT_EQ(paginas.writeHTML5(archivo, QStringLiteral("T"), QString(), {}, {}, {}, {}).filas, 0);
    EXPECT_TRUE(lee().contains(QStringLiteral("<TD CLASS=TableCaption> TOTAL COMPROBANTES </TD>\r\n</TR> \r\n"
                                              "<TR><TD CLASS=TableRow2> NO REGISTRA </TD></TR>\r\n</TABLE>\r\n<BR> \r\n")));
}

TEST_F(PaginasDemo, DetalleDeDeudaPorCuentaConSubtotales)
{
    for (const char *tipo : {"CCRES", "CCDET"}) {
        const bool resumen = qstrcmp(tipo, "CCRES") == 0;
        // The dates are empty and the accounts are blank, one a space and one empty. Both blanks
        // count as not given, so the range comes from rangoCuentasDeuda.
        const ResultadoPagina r = paginas.writeHTML6(archivo, QStringLiteral("Consulta de Comprobantes de Venta"), QString(),
                                                     QString(), QString(), QStringLiteral(" "), QString(),
                                                     QString::fromLatin1(tipo));
        const QString html = lee();
        EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
        // Both sources are given an IMPORTE column, so the queries below serve the two kinds. The
        // summary uses the pending balance and skips the settled vouchers; the detail takes the
        // movements as they are.
        const QString vista = resumen ? QStringLiteral("(SELECT CUENTA, SALDO AS IMPORTE FROM VE_CPTES_SALDOS_TODOS WHERE SALDO <> 0)")
                                      : QStringLiteral("VE_CTACTE");
        const QString donde = QStringLiteral(" FROM ") + vista + QStringLiteral(" a JOIN VT_CLIENTES b ON a.CUENTA = b.CODIGO "
                                                                                 "WHERE a.CUENTA BETWEEN '112010001' AND '112019999'");
        EXPECT_EQ(r.filas, valor(QStringLiteral("SELECT COUNT(*)") + donde).toInt()) << tipo;
        EXPECT_GT(r.filas, 0);
        // One group per account, each closing with its own subtotal; then the grand total.
        Recordset rs;
        ASSERT_TRUE(base.AbreRecordset(QStringLiteral("SELECT a.CUENTA, SUM(a.IMPORTE)") + donde +
                                           QStringLiteral(" GROUP BY a.CUENTA ORDER BY a.CUENTA"), rs));
        // Moves forward with each group, so an account is looked for only after the previous
        // subtotal. This checks the order of the groups as well as their presence.
        qsizetype desde = 0;
        int grupos = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++grupos) {
            // The space after the code completes it: without it, a code that begins another,
            // longer one could match the wrong heading.
            const qsizetype cabecera = html.indexOf(QStringLiteral("<TD CLASS=TableCaption><B>") + rs.valor(0).toString() + u' ', desde);
            // A heading that is not found gives -1 and fails here too, before it is used as a
            // position.
            ASSERT_GT(cabecera, desde) << rs.valor(0).toString().toStdString();
            // The first subtotal after the heading closes this account's group. The grand total
            // does not match, because its label goes on after TOTAL.
            const qsizetype total = html.indexOf(QStringLiteral("<TD CLASS=TableRow3>TOTAL</TD>\r\n<TD CLASS=TableRow3 align=right>"), cabecera);
            ASSERT_GT(total, cabecera);
            // The pattern is anchored to the start of the text cut at the subtotal, so the amount
            // must be in that very row and not in a later one. The amount is escaped because a
            // point in it would match any character.
            EXPECT_TRUE(html.mid(total).contains(QRegularExpression(
                QStringLiteral("^<TD CLASS=TableRow3>TOTAL</TD>\r\n<TD CLASS=TableRow3 align=right>") +
                QRegularExpression::escape(TextoImporte(Currency::desdeVariant(rs.valor(1)))) + QStringLiteral("</TD>"))))
                << rs.valor(0).toString().toStdString();
            desde = total;
        }
        // One subtotal per account and none left over; the loop alone would not notice an extra
        // group.
        EXPECT_EQ(html.count(QStringLiteral("<TD CLASS=TableRow3>TOTAL</TD>")), grupos);
        EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow3>TOTAL GENERAL</TD>\r\n<TD CLASS=TableRow3 align=right>") +
                                  TextoImporte(suma(QStringLiteral("SELECT SUM(a.IMPORTE)") + donde)) + QStringLiteral("</TD>")));
        // The caption of the amount column tells the two kinds apart: a pending balance in one,
        // the movement's amount in the other.
        EXPECT_TRUE(html.contains(resumen ? QStringLiteral("<TD CLASS=TableCaption> Saldo Cpte </TD>")
                                          : QStringLiteral("<TD CLASS=TableCaption> Importe </TD>")));
    }
}

// Days overdue against the server's date, a Null amount, no rows.
TEST_F(PaginasDemo, DeudaConAtrasoImporteNuloYSinFilas)
{
    // This row gives the account the name that the group's heading must show with its angle
    // brackets escaped.
    ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('Z0001', 'Cliente <Z>', 'CL')"));
    // The four vouchers have rising dates, so they come out in this order and filas[0] to filas[3]
    // are numbers 1 to 4.
    inserta("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, FECHA, VENCIMIENTO, IMPORTE, "
            "[DEBE-HABER])",
            {"('FC','0001','00000001','A',1,'Z0001','2026-06-01 00:00:00','2026-07-01 00:00:00',100,'D')",
             "('FC','0001','00000002','A',1,'Z0001','2026-06-02 00:00:00','2026-06-30 00:00:00',NULL,'D')",
             "('FC','0001','00000003','A',1,'Z0001','2026-06-03 00:00:00','2026-06-20 00:00:00',30,'D')",
             "('FC','0001','00000004','A',1,'Z0001','2026-06-04 00:00:00',NULL,5,'D')"});
    // The period applies to the voucher's date, not to its due date: number 1, due on the 1st of
    // July, and number 4, with no due date, are both listed.
    const ResultadoPagina r = paginas.writeHTML6(archivo, QStringLiteral("T"), QString(), QStringLiteral("01/06/2026"),
                                                 QStringLiteral("30/06/2026"), QStringLiteral("Z0001"), QStringLiteral("Z0001"),
                                                 QStringLiteral("CCDET"));
    const QString html = lee();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    EXPECT_EQ(r.filas, 4);
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption><B>Z0001 Cliente &lt;Z&gt;</B> </TD>")));
    const QList<QStringList> filas = FilasDePagina(html);
    // Stops before the rows are read by index.
    ASSERT_EQ(filas.size(), 4);
    // Due tomorrow: -1; today: 0; ten days ago: 10; no due date: empty.
    EXPECT_EQ((QStringList{filas[0].value(6), filas[1].value(6), filas[2].value(6), filas[3].value(6)}),
              (QStringList{"-1", "0", "10", ""}));
    EXPECT_EQ(filas[1].value(3), QString());   // the Null amount
    // Column 2 is branch, number and letter run together: 0001, 00000001 and A.
    EXPECT_EQ(filas[0].value(2), QStringLiteral("000100000001A"));
    // 100 + 30 + 5 = 135. The voucher with the NULL amount is listed but adds nothing.
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow3>TOTAL GENERAL</TD>\r\n<TD CLASS=TableRow3 align=right>135,00</TD>")));

    // An account that does not exist gives no group and no grand total, just the row that says so.
    EXPECT_EQ(paginas.writeHTML6(archivo, QStringLiteral("T"), QString(), QString(), QString(), QStringLiteral("Z0002"),
                                 QStringLiteral("Z0002"), QStringLiteral("CCRES")).filas,
              0);
    EXPECT_TRUE(lee().endsWith(QStringLiteral("<TR><TD CLASS=TableRow2> NO REGISTRA </TD></TR>\r\n</TABLE>\r\n<BR> \r\n")));
}

TEST_F(PaginasDemo, ResumenPorCuentaYMes)
{
    ParametrosListaComprobantes p;
    p.Titulo = QStringLiteral("Consulta de Comprobantes X");
    p.Fecha_Desde = QStringLiteral("01/01/2026");
    p.Fecha_Hasta = QStringLiteral("30/06/2026");
    // A free function, not a method of paginas; it is given the same entorno so that its errors
    // reach this fixture's list.
    const ResultadoPagina r = EscribeResumenHTML(base, archivo, p, paginas.entorno);
    const QString html = lee();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    const QString donde = QStringLiteral(" FROM VT_planilla_ventas WHERE fecha >= '2026-01-01' AND fecha <= '2026-06-30 00:00:00'");
    // The rows are groups by account and month. The year is part of the key, as in '202601', so
    // the same month of two years would not be joined; the outer query counts those groups.
    EXPECT_EQ(r.filas, valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1") + donde +
                             QStringLiteral(" GROUP BY cuenta, strftime('%Y%m', fecha))")).toInt());
    EXPECT_GT(r.filas, 0);
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption>cuenta</TD>\r\n<TD CLASS=TableCaption>Mes</TD>\r\n"
                                             "<TD CLASS=TableCaption>Anio</TD>\r\n<TD CLASS=TableCaption>Total</TD>\r\n</TR> ")));
    Currency total;
    // Column 3 is the total, after account, month and year.
    for (const QStringList &f : FilasDePagina(html)) total += Importe(f.value(3));
    // Compared as text with two decimals, the precision of the printed amounts.
    EXPECT_EQ(total.aTexto(2), suma(QStringLiteral("SELECT SUM(total)") + donde).aTexto(2));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow2><A HREF=_TC_")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE> C.R.M.</TITLE><LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style_VedeROZO.css\"")));
}

// A page whose query fails: reported once, and the partial page says it is incomplete.
TEST_F(PaginasDemo, UnaFallaSeInformaUnaVezYLaPaginaQuedaIncompleta)
{
    // The view is dropped in this test's copy, which is how the query is made to fail without
    // changing the page's code.
    ejecuta(QStringLiteral("DROP VIEW V_CHEQUESRECIBIDOS"));
    const ResultadoPagina r = paginas.writeHTML3(archivo, QStringLiteral("T"), QString(), {});
    EXPECT_FALSE(r.completo);
    // The handler answers Reintentar, and still the failure is reported just once: the answer does
    // not bring the same error back again and again.
    EXPECT_EQ(errores.size(), 1);
    const QString html = lee();
    // The captions are written before the query's failure ends the page, so they remain in the
    // file; the notice and the closing tags come after them.
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption> U.Neg </TD>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("PAGINA INCOMPLETA: se interrumpio por un error.</B></P>\r\n</body></html>\r\n")));

    // A file that cannot be opened: one report, nothing written.
    errores.clear();
    // The folder "no" does not exist and opening a file for writing does not create it, so the
    // page cannot even be started.
    EXPECT_FALSE(paginas.writeHTML6(carpeta.filePath(QStringLiteral("no/existe.htm")), QStringLiteral("T"), QString(), {}, {},
                                    {}, {}, QStringLiteral("CCRES")).completo);
    EXPECT_EQ(errores.size(), 1);
}
