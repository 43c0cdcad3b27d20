// The query table page.

#include "core/contexto_prueba.h"
#include "pages/enlaces.h"
#include "reportkeys/procedimientos_informes.h"
#include "reportkeys/tabla_consulta.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// These tests have writeHTML run a query and write its page to a file, then read the file back and
// look for exact lines. One uses a plain SELECT with detail totals, the other a PR_CROSSTAB call
// with totals by row and by column. The modes object passes both ways: the caller sets the detail
// flag, and writeHTML clears it and sets the column flag for a cross-tab. The rows hold the
// awkward cases: markup in a text, a zero quantity and a binary fraction.
const QString kTabla = QStringLiteral(
    "CREATE TABLE T (TC VARCHAR(4), IDComprobante VARCHAR(13), Fecha VARCHAR(10), IDUnidad VARCHAR(4),"
    " Cantidad REAL, ValorCosto REAL, ValorVenta REAL);"
    "INSERT INTO T VALUES ('FC', '00010000001A', 'x', 'UN', 2, 10.5, 20);"
    "INSERT INTO T VALUES ('NC', '00010000002 B', '<b>', 'UN', 1, 0.25, 3);"
    "INSERT INTO T VALUES ('FC', '00010000003A', 'y', 'UN', 0, 0.1, 0.30000000000000004)");

// Splits on CR LF only, so an extra CR written before the line end stays in the text. A file that
// cannot be opened gives an empty list.
QStringList Lineas(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

}  // namespace

TEST(TablaConsulta, FilasEnlacesYTotalesDeDetalle)
{
    ContextoPrueba ctx(kTabla);
    const QString archivo = ctx.db.carpeta() + QStringLiteral("/p.htm");
    ModosTablaConsulta modos;
    modos.TotalizarDetalle = true;
    // The bound 0 lets in the row whose quantity is zero, so three rows are written and counted.
    EXPECT_EQ(writeHTML(ctx.db.base(), archivo, QStringLiteral("Detalle"), QStringLiteral("SELECT * FROM T WHERE Cantidad >= ?"),
                        {0}, modos),
              3);
    // The detail flag serves one call only; it has to be set again before the next page.
    EXPECT_FALSE(modos.TotalizarDetalle);
    const QStringList l = Lineas(archivo);
    // The expected link comes from LinkCampoValor, so the test checks which fields go into it and
    // not how they are encoded.
    const QString link1 = LinkCampoValor({{"TC", "FC"}, {"IDComprobante", "00010000001A"}});
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRowImpar><A HREF=") + link1 + QStringLiteral(">FC </TD>")));
    // Row classes alternate from Impar, so the second record is Par.
    EXPECT_TRUE(l.contains(QStringLiteral("<TD align=left CLASS=TableRowPar>00010000002 B </TD>")));
    // Markup in a value must be escaped, or it would act as a tag in the page.
    EXPECT_TRUE(l.contains(QStringLiteral("<TD align=left CLASS=TableRowPar>&lt;b&gt; </TD>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRow2 align=right >TOTALES </TD>")));
    // Values and totals as amounts: no binary noise, two decimals, the
    // locale's separators (the tests run in es_AR).
    EXPECT_TRUE(l.contains(QStringLiteral("<TD align=right CLASS=TableRowImpar>0,30 </TD>")));
    // The totals add each column by itself, without multiplying by the quantity: 2 + 1 + 0, then
    // 10.5 + 0.25 + 0.1, then 20 + 3 + 0.30.
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRow2 align=right >3,00 </TD>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRow2 align=right >10,85 </TD>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRow2 align=right >23,30 </TD>")));
    // The text after the last CR LF is one more piece, so the closing tags are next to last, with
    // the extra CR they are written with.
    EXPECT_EQ(l.at(l.size() - 2), QStringLiteral("</body></html>\r"));

    // An empty result: captions, no rows, no totals, no closing table.
    modos.TotalizarDetalle = true;
    // WHERE 0 matches nothing, but the query still has columns, which is where the captions come
    // from.
    EXPECT_EQ(writeHTML(ctx.db.base(), archivo, QStringLiteral("t"), QStringLiteral("SELECT * FROM T WHERE 0"), {}, modos), 0);
    const QString vacia = Lineas(archivo).join(u'\n');
    EXPECT_TRUE(vacia.contains(QStringLiteral("<TD CLASS=TableCaption> ValorVenta </TD>")));
    EXPECT_FALSE(vacia.contains(QStringLiteral("</TABLE>\r")));
    EXPECT_FALSE(modos.TotalizarDetalle);
}

TEST(TablaConsulta, CrossTabConTotalesPorFilaYColumna)
{
    RegistraProcedimientosInformes();
    ContextoPrueba ctx(QStringLiteral(
        "CREATE TABLE V (Periodo_Fecha VARCHAR(7), CabCuenta VARCHAR(15), CabNombre VARCHAR(50), Importe REAL, tc VARCHAR(4));"
        "INSERT INTO V VALUES ('2024/01', 'C1', 'Uno', 100, 'FC');"
        "INSERT INTO V VALUES ('2024/02', 'C1', 'Uno', -30, 'NC');"
        "INSERT INTO V VALUES ('2024/02', 'C2', 'Dos', 70, 'FC');"
        "INSERT INTO V VALUES ('2024/01', 'C2', 'Dos', 0.1, 'FC');"
        "INSERT INTO V VALUES ('2024/01', 'C2', 'Dos', 0.2, 'FC')"));
    const QString archivo = ctx.db.carpeta() + QStringLiteral("/p.htm");
    ModosTablaConsulta modos;
    // The result counts the accounts, C1 and C2, not the five sales. The mark inside the quoted
    // condition takes the bound value.
    EXPECT_EQ(writeHTML(ctx.db.base(), archivo, QStringLiteral("Analisis de Ventas"),
                        QStringLiteral("EXEC PR_CROSSTAB  'V','Periodo_Fecha','CabCuenta,CabNombre','Importe','SUM',"
                                       "' tc<>''XX'' and cabcuenta<>?'"),
                        {QStringLiteral("nadie")}, modos),
              2);
    // The caller left this flag alone; the cross-tab set it.
    EXPECT_TRUE(modos.TotalizarColumnas);
    const QStringList l = Lineas(archivo);
    // The caption shows the period without the SUM_ that the procedure puts before it.
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableCaption> 2024/01 </TD>")));
    // Amounts exact, with two decimals.
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRow2 ALIGN=right> 70,00 </TD>")));   // C1's row
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRowPar ALIGN=right> 0,30 </TD>")));   // 0.1 + 0.2
    // The row total adds the periods of C2: 0.30 + 70.
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRow2 ALIGN=right> 70,30 </TD>")));   // C2's row
    // The name is shown, but the link carries the account code, so the code column acts as the key
    // and the name as its text.
    const QString link = LinkCampoValor({{"CabCuenta", "C2"}});
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRowPar><A HREF=") + link + QStringLiteral("> Dos </TD>")));
    // Column totals, then the grand total.
    const qsizetype t = l.indexOf(QStringLiteral("<TD CLASS=TableRow2 align=right >TOTALES </TD>"));
    // indexOf gives -1 when the label is missing, and the lines compared below would then come
    // from the top of the page.
    ASSERT_GT(t, 0);
    // The totals start two lines after the label: January 100 + 0.30, February -30 + 70, and their
    // sum.
    EXPECT_EQ(l.mid(t + 2, 3), (QStringList{"<TD CLASS=TableRow2 align=right >100,30 </TD>",
                                            "<TD CLASS=TableRow2 align=right >40,00 </TD>",
                                            "<TD CLASS=TableRow2 align=right >140,30 </TD>"}));
}
