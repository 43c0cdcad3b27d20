// The article pages: the ranking pages by family and by category, the
// articles an account took, and the sold-articles window's page, each on the
// demo database and checked against direct queries of the same rows.

#include "demo_paginas.h"
#include "demodb.h"
#include "pages/archivo_pagina.h"
#include "pages/cls_cons_cptes_vtas.h"
#include "pages/frm_articulos.h"
#include "pages/paginas_articulos.h"
#include "pages/paginas_ranking.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "support/navegador_prueba.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gtest's failure messages are std::ostream streams, so Qt text goes through here before it is
// added to one.
std::string s(const QString &q) { return q.toStdString(); }

// An amount as the pages write it ("," for decimals under the pinned locale).
Currency Importe(const QString &texto)
{
    // The order matters: grouping marks go first, then the decimal mark becomes a point. With "."
    // as the grouping mark, "1.234,56" turns into "1234,56" and then "1234.56"; the other way
    // round the new decimal point would be removed too and the result would be 123456.
    return Currency::desdeTexto(QString(texto)
                                    .trimmed()
                                    .remove(QLocale().groupSeparator())
                                    .replace(QLocale().decimalPoint(), QStringLiteral(".")));
}

QString Lee(const QString &archivo)
{
    // Opened without QIODevice::Text, so the "\r\n" and "\r\r\n" endings the tests compare are the
    // bytes on disk.
    QFile a(archivo);
    // Latin-1 maps one byte to one character, so the separators 254 and 255 of the article links
    // can be found as QChar(254) and QChar(255). A file that does not open gives an empty text,
    // which then fails the caller's content checks.
    return a.open(QIODevice::ReadOnly) ? QString::fromLatin1(a.readAll()) : QString();
}

// The texts of the title tables of a ranking page, in order.
QStringList Titulos(const QString &html)
{
    // The capture stops at the next tag, so a title cell with inner markup would not be listed.
    static const QRegularExpression re(QStringLiteral("<TR CLASS=TableTitulo><td ALIGN=left >([^<]*)</td>"));
    QStringList r;
    for (const auto &m : re.globalMatch(html)) r << m.captured(1);
    return r;
}

// The groups' totals rows: quantity, cost, sale, profit and margin.
QList<QList<Currency>> Totales(const QString &html)
{
    // The "\r\n" between the cells are real characters in the pattern: a totals row matches only
    // when its cells stand on consecutive lines with these widths. A change in the page's layout
    // therefore shows as a shorter list, not as wrong amounts.
    static const QRegularExpression re(QStringLiteral(
        "TOTALES</TD>\r\n<TD width=200 [^>]*> </TD>\r\n<TD width=163 [^>]*>([^<]*)</TD>\r\n<TD width=105 [^>]*>([^<]*)"
        "</TD>\r\n<TD width=105 [^>]*>([^<]*)</TD>\r\n<TD width=140 [^>]*>([^<]*)</TD>\r\n<TD align=right  [^>]*>([^<]*)</TD>"));
    QList<QList<Currency>> r;
    for (const auto &m : re.globalMatch(html)) {
        QList<Currency> fila;
        // Capture 0 is the whole match, so the columns start at 1: capture 3, the sale, ends up at
        // index 2 of the row.
        for (int i = 1; i <= 5; ++i) fila << Importe(m.captured(i));
        r << fila;
    }
    return r;
}

// Fixture for the tests that write article pages. Gtest builds a new object for each test, so the
// error list and the temporary folder start empty every time.
class PaginasArticulos : public DemoPaginas {
protected:
    void SetUp() override
    {
        // A fatal failure inside abreDemo leaves only abreDemo; this macro makes SetUp return as
        // well, and gtest then skips the test body instead of running it on a database that did
        // not open.
        ASSERT_NO_FATAL_FAILURE(abreDemo());
        // The handler captures this, so the copies of entorno given to the page object and to the
        // window still append to this fixture's errores. They must not report anything once the
        // fixture is gone.
        entorno.reporta = [this](const ErrorEjecucion &e) {
            errores << e.Descripcion;
            return Respuesta::Abortar;
        };
    }
    // Gives the first column of the first row. A failed query and an empty result both give an
    // invalid QVariant, which reads as 0 or as an empty text; that is why the tests assert a
    // non-empty or positive value before they rely on it.
    QVariant valor(const QString &sql, const QVariantList &p = {})
    {
        Recordset rs;
        if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, p) || rs.Eof()) return {};
        return rs.valor(0);
    }
    Currency suma(const QString &sql, const QVariantList &p = {}) { return Currency::desdeVariant(valor(sql, p)); }

    EntornoPagina entorno;
    QStringList errores;
    QTemporaryDir carpeta;
    // Its initializer uses carpeta, so carpeta has to stay declared above it: members are built in
    // order of declaration.
    const QString archivo = carpeta.filePath(QStringLiteral("ranking.htm"));
};

} // namespace

TEST(SentenciasArticulos, PeriodoYCodigosSonValoresLigados)
{
    // Pasted between quotes, this text would close the literal and add a condition that is true
    // for all rows; as a bound value it is just an odd code.
    const QString hostil = QStringLiteral("01' OR '1'='1");
    // The four combinations of the two dates. An empty date drops its condition and its value
    // together, so valores is also the number of "?" expected in donde.
    const struct { PeriodoRanking p; const char *donde; int valores; } casos[] = {
        {{QStringLiteral("01/01/2026"), QStringLiteral("30/06/2026")}, " where fecha >=? and fecha <=?", 2},
        {{QStringLiteral("01/01/2026"), {}}, " where fecha >=?", 1},
        {{{}, QStringLiteral("30/06/2026")}, " where fecha <=?", 1},
        {{}, "", 0},
    };
    for (const auto &c : casos) {
        // The whole text is compared, so the double space before "where" or "group by" is part of
        // what is expected.
        const SentenciaSQL g = SentenciaGruposFamilia(c.p);
        EXPECT_EQ(g.texto, QStringLiteral("select idfamilia,familia from pl_rankingconsumo ") + QLatin1StringView(c.donde) +
                               QStringLiteral(" group by idfamilia,familia order by idfamilia asc "));
        EXPECT_EQ(g.parametros.size(), c.valores);
        EXPECT_TRUE(SentenciaGruposRubro(c.p).texto.contains(QStringLiteral("group by idrubro,rubro order by idrubro asc")));
        // The article sums of a group cover the same period as its list.
        const SentenciaSQL a = SentenciaArticulosFamilia(hostil, c.p);
        EXPECT_FALSE(a.texto.contains(hostil));
        EXPECT_EQ(a.parametros.value(0), hostil);
        // The group's code is bound first and the dates follow: with both dates that makes 1 + 2 =
        // 3 values.
        EXPECT_EQ(a.parametros.size(), 1 + c.valores);
    }
    // The rows without an id are one group, found without a value.
    const SentenciaSQL vacio = SentenciaArticulosRubro(QString(), {});
    EXPECT_TRUE(vacio.texto.contains(QStringLiteral("ISNULL(idrubro,'')=''")));
    EXPECT_TRUE(vacio.parametros.isEmpty());

    // Just the upper account is given, so a single condition must follow WHERE with no AND left
    // over from the empty limits.
    const SentenciaSQL c = SentenciaArticulosConsumidos({}, {}, {}, hostil, true);
    EXPECT_TRUE(c.texto.contains(QStringLiteral("IDARTICULO WHERE   CUENTA<=?  GROUP BY"))) << s(c.texto);
    EXPECT_EQ(c.parametros, QVariantList{hostil});
    // With false as the last argument the quantity is summed from VT_RankingConsumoCPRA instead.
    EXPECT_TRUE(SentenciaArticulosConsumidos({}, {}, {}, {}, false).texto.contains(
        QStringLiteral("SUM(dbo.VT_RankingConsumoCPRA.Consumo)  AS Cantidad")));
    // The upper date is empty: the lower date, the two accounts and the article leave four
    // conditions and four values, in the order of their "?".
    const SentenciaSQL v = SentenciaArticulosVendidos(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("01/01/2026"),
                                                      {}, hostil);
    EXPECT_TRUE(v.texto.contains(QStringLiteral(" WHERE  FECHA>=? AND   CUENTA>=? AND   CUENTA<=? AND   "
                                                "VT_RankingConsumo_Cliente.IdARticulo =? ORDER BY")))
        << s(v.texto);
    EXPECT_EQ(v.parametros.size(), 4);
}

TEST_F(PaginasArticulos, RankingPorFamiliaSumaLoMismoQueLaTabla)
{
    const PeriodoRanking periodo{QStringLiteral("01/01/2026"), QStringLiteral("30/06/2026")};
    // Both flags start true, as does totalizarDetalle, so that the checks below can tell which
    // ones writeHTML2 switches off. It takes them by reference, and a caller that wants totals
    // again has to set them again.
    ModosRanking modos{true, true};
    bool totalizarDetalle = true;
    const ResultadoPagina r = writeHTML2(base, archivo, periodo, modos, totalizarDetalle, entorno);
    ASSERT_TRUE(r.completo) << s(errores.join(u'\n'));
    EXPECT_FALSE(modos.TotalizarRanking);
    EXPECT_FALSE(totalizarDetalle);
    EXPECT_TRUE(modos.MostrarFilasRanking);   // never changed here
    const QString html = Lee(archivo);
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body></html>\r\r\n")));

    // One totals row per family of the period, each as the table sums it.
    const QString donde = QStringLiteral(" fecha >= '2026-01-01' AND fecha <= '2026-06-30 00:00:00' ");
    Recordset familias;
    // Sales are stored as negative amounts, hence the minus signs. ifnull makes one group of NULL
    // and '' ids, and ORDER BY 1 puts the groups in the page's order, so that row i here belongs
    // to totals row i there.
    ASSERT_TRUE(base.AbreRecordset(QStringLiteral("SELECT ifnull(idfamilia,''), -SUM(ValorVenta), -SUM(Consumo), "
                                                  "-SUM(ValorCosto) FROM pl_rankingconsumo WHERE") +
                                       donde + QStringLiteral("GROUP BY ifnull(idfamilia,'') ORDER BY 1"),
                                   familias));
    const QList<QList<Currency>> totales = Totales(html);
    // Declared outside the loop because it is used twice more: the page must have no totals row
    // beyond the table's groups, and there must be enough groups for the comparison to mean
    // something.
    int i = 0;
    for (; !familias.Eof(); familias.MoveNext(), ++i) {
        ASSERT_LT(i, totales.size());
        // The columns are in a different order on the two sides: page indexes 2, 0 and 1 are sale,
        // quantity and cost, which the query returns as columns 1, 2 and 3. The sums are rounded
        // to two decimals before they are compared with the page's amounts.
        EXPECT_EQ(totales.at(i).at(2), Currency::desdeVariant(familias.valor(1)).redondeado(2)) << s(familias.valor(0).toString());
        EXPECT_EQ(totales.at(i).at(0), Currency::desdeVariant(familias.valor(2)).redondeado(2)) << s(familias.valor(0).toString());
        EXPECT_EQ(totales.at(i).at(1), Currency::desdeVariant(familias.valor(3)).redondeado(2)) << s(familias.valor(0).toString());
    }
    EXPECT_EQ(i, totales.size());
    EXPECT_GE(i, 10);

    // Every level of a family titles it; the rows without a family come first, once.
    const QStringList t = Titulos(html);
    // The empty id sorts below the other ids, which is what puts this group at the top.
    EXPECT_EQ(t.first(), QStringLiteral("SIN FAMILIA"));
    EXPECT_EQ(t.count(QStringLiteral("SIN FAMILIA")), 1);
    const qsizetype gaseosas = t.indexOf(QStringLiteral("(010101) Gaseosas"));
    // indexOf gives -1 when the title is absent. Asking for at least 2 covers that case and also
    // guarantees that the two parent titles read below exist.
    ASSERT_GE(gaseosas, 2);
    EXPECT_EQ(t.at(gaseosas - 1), QStringLiteral("(0101) Bebidas"));
    EXPECT_EQ(t.at(gaseosas - 2), QStringLiteral("(01) ALMACEN"));
    // Article rows: class alternates, the code is a field/value link.
    EXPECT_TRUE(html.contains(QStringLiteral("><A HREF=") + QChar(254) + QStringLiteral("IdArticulo") +
                              QChar(255) + QStringLiteral("GAS-COLA-225") + QChar(255) + QStringLiteral(">GAS-COLA-225 </A></TD>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRowPar><A HREF=")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRowImpar><A HREF=")));
    // The margin of a group follows the article rule.
    for (const QList<Currency> &g : totales) {
        // A group without cost has no defined margin, so it is skipped. Otherwise the margin is
        // profit over cost: a profit of 20 on a cost of 80 gives 25. The tolerance allows for the
        // rounding of the printed amounts.
        if (!(g.at(1) == Currency{})) {
            EXPECT_NEAR(g.at(4).aDouble(), g.at(3).aDouble() * 100 / g.at(1).aDouble(), 0.01);
        }
    }

    // Both switches off (as the window starts): titles only, no rows, no totals.
    ModosRanking apagados;
    // The same file is written again. That its titles equal t exactly also shows the old content
    // was replaced and not added to.
    ASSERT_TRUE(writeHTML2(base, archivo, periodo, apagados, totalizarDetalle, entorno).completo);
    const QString solo = Lee(archivo);
    EXPECT_EQ(Titulos(solo), t);
    EXPECT_FALSE(solo.contains(QStringLiteral("TOTALES")));
    EXPECT_FALSE(solo.contains(QStringLiteral("TableRowImpar")));
    EXPECT_TRUE(errores.isEmpty()) << s(errores.join(u'\n'));
}

TEST_F(PaginasArticulos, RankingPorRubroYVariantes)
{
    ModosRanking modos{true, true};
    bool totalizarDetalle = false;
    ASSERT_TRUE(writeHTMLRES(base, archivo, QStringLiteral("rubro"), {}, modos, totalizarDetalle, entorno).completo);
    QString html = Lee(archivo);
    QStringList t = Titulos(html);
    EXPECT_EQ(t.first(), QStringLiteral("SIN RUBRO"));
    EXPECT_TRUE(t.contains(QStringLiteral("(0005) Electricidad"))) << s(t.join(u'|'));
    // No period: each category's sale is the whole table's.
    Recordset rubros;
    // Ordered by the same expression it groups by, so that the i-th sum pairs with the i-th totals
    // row of the page.
    ASSERT_TRUE(base.AbreRecordset(QStringLiteral("SELECT -SUM(ValorVenta) FROM pl_rankingconsumo "
                                                  "GROUP BY ifnull(idrubro,'') ORDER BY ifnull(idrubro,'')"),
                                   rubros));
    const QList<QList<Currency>> totales = Totales(html);
    int i = 0;
    for (; !rubros.Eof(); rubros.MoveNext(), ++i) {
        ASSERT_LT(i, totales.size());
        EXPECT_EQ(totales.at(i).at(2), Currency::desdeVariant(rubros.valor(0)).redondeado(2));
    }
    EXPECT_EQ(i, totales.size());

    // The customer variant lists the same groups under its own empty title.
    modos = {false, false};
    ASSERT_TRUE(writeHTMLRES(base, archivo, QStringLiteral("Cliente"), {}, modos, totalizarDetalle, entorno).completo);
    t = Titulos(Lee(archivo));
    EXPECT_EQ(t.first(), QStringLiteral("SIN CLIENTE"));
    EXPECT_EQ(t.size(), totales.size());
    // Any other kind lists no group, and the page still ends.
    ASSERT_TRUE(writeHTMLRES(base, archivo, QStringLiteral("Otro"), {}, modos, totalizarDetalle, entorno).completo);
    html = Lee(archivo);
    EXPECT_TRUE(Titulos(html).isEmpty());
    EXPECT_TRUE(html.endsWith(QStringLiteral("</TABLE>\r\n</body></html>\r\r\n")));
}

TEST_F(PaginasArticulos, ArticulosConsumidosYVentanaDeArticulos)
{
    // The account with the most rows, to have enough to compare; the second sort key settles ties,
    // so the same account is chosen on each run.
    const QString cuenta = valor(QStringLiteral("SELECT Cuenta FROM VT_RankingConsumo_Cliente GROUP BY Cuenta "
                                                "ORDER BY COUNT(*) DESC, Cuenta LIMIT 1")).toString();
    ASSERT_FALSE(cuenta.isEmpty());
    clsConsCptesVtas paginas;
    paginas.base = &base;
    paginas.pClientes = true;
    paginas.entorno = entorno;
    ResultadoPagina r = paginas.writeHTML4(archivo, QStringLiteral("Consulta de Comprobantes de Venta"),
                                           QStringLiteral("  Analisis de ventas por articulos "),
                                           QStringLiteral("01/01/2026"), QStringLiteral("30/06/2026"), cuenta, cuenta);
    ASSERT_TRUE(r.completo) << s(errores.join(u'\n'));
    QString html = Lee(archivo);
    // The page gets the same account as lower and upper limit, which comes to the same as this
    // equality.
    const QString donde = QStringLiteral(" WHERE r.Cuenta = ? AND r.Fecha >= '2026-01-01' AND r.Fecha <= '2026-06-30 00:00:00'");
    // Shared by the checks below so that they look at the same rows. The inner join leaves out
    // articles that V_DESKORA does not have.
    const QString desde = QStringLiteral(" FROM VT_RankingConsumo_Cliente r JOIN V_DESKORA d ON d.IDARTICULO = r.IdArticulo");
    // The page has one row per article, description and account, so the query counts the groups
    // and not the lines under them.
    EXPECT_EQ(r.filas, valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT r.IdArticulo") + desde + donde +
                                 QStringLiteral(" GROUP BY r.IdArticulo, d.DESCRIPCION, r.Cuenta)"),
                             {cuenta})
                           .toInt());
    // Without this, an empty page would pass the comparison as 0 = 0.
    ASSERT_GT(r.filas, 0);
    // The quantities, one cell per article, add up to the view's sales.
    static const QRegularExpression cantidad(QStringLiteral("<TD CLASS=TableRow2 align=right>([^<]*)</TD>"));
    Currency total;
    for (const auto &m : cantidad.globalMatch(html)) total += Importe(m.captured(1));
    // No rounding here: the printed quantities must add up exactly to the negated Consumo.
    EXPECT_EQ(total, suma(QStringLiteral("SELECT -SUM(r.Consumo)") + desde + donde, {cuenta}));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow2><B><A HREF=_Articulo_")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</TABLE>\r\n")));
    // The second title is accepted as an argument but does not appear in the page.
    EXPECT_FALSE(html.contains(QStringLiteral("Analisis de ventas por articulos")));
    // No row: the head and the captions only.
    r = paginas.writeHTML4(archivo, QStringLiteral("T"), {}, {}, {}, QStringLiteral("NO EXISTE"), QStringLiteral("NO EXISTE"));
    EXPECT_EQ(r.filas, 0);
    EXPECT_TRUE(Lee(archivo).endsWith(QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>\r\n</TR>\r\n")));

    // The sold-articles window: every sale line of one article to the account.
    const QString articulo = valor(QStringLiteral("SELECT r.IdArticulo") + desde + donde +
                                       QStringLiteral(" GROUP BY r.IdArticulo ORDER BY COUNT(*) DESC LIMIT 1"),
                                   {cuenta})
                                 .toString();
    ASSERT_FALSE(articulo.isEmpty());

    // fabricaPanel gives access to one shared factory. Its value is kept here and put back at the
    // end, or the windows of later tests would get the test browser too.
    const auto fabrica = FrmArticulos::fabricaPanel();
    FrmArticulos::fabricaPanel() = [](QWidget *) { return std::make_unique<NavegadorPrueba>(); };
    // On Unix Qt takes its temporary folder from TMPDIR, so this is set before the window exists
    // and has a chance to choose its folder.
    qputenv("TMPDIR", carpeta.path().toLocal8Bit());
    FrmArticulos &v = FrmArticulos::Instancia();
    v.base = &base;
    v.entorno = entorno;
    v.Mostrar(cuenta, cuenta, QStringLiteral("01/01/2026"), QStringLiteral("30/06/2026"), articulo);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Detalle del Articulo ") + articulo);
    EXPECT_EQ(QFileInfo(v.ArchivoPagina).fileName(), QStringLiteral("FrmArticulos.htm"));
    // Being registered is what lets the end of the run find this page and delete it, as checked at
    // the end of the test.
    EXPECT_TRUE(PaginasCorrida::Registradas().contains(v.ArchivoPagina));
    EXPECT_TRUE(QFileInfo::exists(v.CarpetaTrabajo + QStringLiteral("Style_VedeROZO.css")));
    // This cast is valid because the factory installed above makes NavegadorPrueba objects; with
    // another factory it would be undefined behaviour.
    const auto *panel = static_cast<NavegadorPrueba *>(&v.wbExplorer());
    ASSERT_FALSE(panel->urls.isEmpty());
    EXPECT_EQ(panel->urls.last().toLocalFile(), v.ArchivoPagina);
    html = Lee(v.ArchivoPagina);
    EXPECT_TRUE(html.contains(QStringLiteral("Style_VedeROZO.css")));
    static const QRegularExpression fila(QStringLiteral("<TR><TD CLASS=TableRow2>"));
    // Adds a second "?", so the values go in this order: account, then article.
    const QString condicion = donde + QStringLiteral(" AND r.IdArticulo = ?");
    EXPECT_EQ(html.count(fila), valor(QStringLiteral("SELECT COUNT(*)") + desde + condicion, {cuenta, articulo}).toInt());
    static const QRegularExpression celdas(QStringLiteral("<TD CLASS=TableRow2 align=right>([^<]*)</TD>"));
    Currency lineas;
    // A row has three right-aligned cells and the third is the line's amount, so the cells counted
    // 2, 5, 8 and so on are the ones added.
    int k = 0;
    for (const auto &m : celdas.globalMatch(html))
        if (k++ % 3 == 2) lineas += Importe(m.captured(1));
    // A line's amount is ValorVenta times the quantity with its sign turned, since Consumo is
    // negative for a sale.
    EXPECT_EQ(lineas.aDouble(), suma(QStringLiteral("SELECT SUM(r.ValorVenta * -r.Consumo)") + desde + condicion,
                                     {cuenta, articulo})
                                    .aDouble());
    // One window serves every link; Escape leaves it, Ctrl+Break unloads it,
    // and the next link makes a new one.
    EXPECT_EQ(&FrmArticulos::Instancia(), &v);
    v.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the effect can be checked on the next line
    // and an event on the stack is enough.
    QCoreApplication::sendEvent(&v, &escape);
    EXPECT_EQ(FrmArticulos::InstanciaActual(), &v);
    QKeyEvent corte(QEvent::KeyPress, Qt::Key_Pause, Qt::ControlModifier);
    QCoreApplication::sendEvent(&v, &corte);
    EXPECT_EQ(FrmArticulos::InstanciaActual(), nullptr);
    // The window no longer counts as the current one but is not destroyed yet, so its path can
    // still be read. It has to be copied now: the next line deletes the window and leaves v
    // dangling.
    const QString pagina = v.ArchivoPagina;
    // No event loop runs in the test, so the pending deletion is carried out by asking for it
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window gone, the run's end removes its page.
    PaginasCorrida::Borra();
    EXPECT_FALSE(QFileInfo::exists(pagina));
    FrmArticulos::fabricaPanel() = fabrica;
    qunsetenv("TMPDIR");
    EXPECT_TRUE(errores.isEmpty()) << s(errores.join(u'\n'));
}
