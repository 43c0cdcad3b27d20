// The main window's voucher listing: its condition, and its page on the demo
// database.

#include "demo_paginas.h"
#include "core/contexto_prueba.h"
#include "demodb.h"
#include "pages/listado_comprobantes.h"
#include "platform/basedatos.h"
#include "platform/currency.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs without a database and compares whole strings, double spaces included, so even a spacing
// change in the builder fails here. The rule being pinned is that filter values never enter the
// SQL text: each one becomes a ? and its value joins the list at the same position.
TEST(ListadoComprobantes, CondicionLigaLosValores)
{
    FiltrosListadoComprobantes f;
    SentenciaListado c = CondicionListadoComprobantes(f);
    // An empty filter still restricts the listing. The three excluded types are literals in the
    // text, which is why the value list stays empty.
    EXPECT_EQ(c.sql, QStringLiteral(" WHERE   V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'"));
    EXPECT_TRUE(c.valores.isEmpty());
    // The word "cptes" counts as no type chosen, giving the same default exclusions rather than a
    // search for a type of that name.
    f.Tc_Origen = QStringLiteral("cptes");
    EXPECT_EQ(CondicionListadoComprobantes(f).sql, c.sql);

    // A single type is padded to four characters, branch 1 becomes "0001" and number 25 becomes
    // "00000025", matching the fixed positions cut out of IDCOMPROBANTE. The seller list drops its
    // empty pieces and right-aligns each code to four, while * turns into the SQL wildcard %.
    f.Tc_Origen = QStringLiteral("FC");
    f.Suc_Origen = QStringLiteral("1");
    f.Numero_Origen = QStringLiteral("25");
    f.NombreLike = QStringLiteral("GARCIA*");
    f.Vendedor = QStringLiteral(",1, 2,");
    c = CondicionListadoComprobantes(f);
    EXPECT_EQ(c.sql, QStringLiteral(" WHERE   V_MV_CPTE.nombre like ? AND  V_MV_CPTE.tc=? AND   "
                                    "substring(V_MV_CPTE.IDCOMPROBANTE,1,4)=? AND  substring(V_MV_CPTE.IDCOMPROBANTE,5,8)=? AND "
                                    " (V_MV_CPTE.IdVendedor=? or V_MV_CPTE.IdVendedor=? )"));
    EXPECT_EQ(c.valores, (QVariantList{"GARCIA%", "FC  ", "0001", "00000025", "   1", "   2"}));

    f = {};
    // In a type list each piece is trimmed but not padded, and the quote in NC' stays as plain
    // data inside its bound value.
    f.Tc_Origen = QStringLiteral(",FC, NC',");
    f.Fecha_Desde = QStringLiteral("01/06/2026");
    f.Fecha_Hasta = QStringLiteral("30/06/2026");
    c = CondicionListadoComprobantes(f);
    EXPECT_EQ(c.sql, QStringLiteral(" WHERE  V_MV_CPTE.FECHA>=? AND   V_MV_CPTE.FECHA<? AND  (V_MV_CPTE.tc=? or V_MV_CPTE.tc=? )"));
    // The upper limit is the day after Fecha_Hasta, compared with <, so a voucher at any hour of
    // 30/06 is still included.
    EXPECT_EQ(c.valores, (QVariantList{"2026-06-01 00:00:00", "2026-07-01 00:00:00", "FC", "NC'"}));
    EXPECT_TRUE(ListadoModoPresupuesto(QStringLiteral("pr")));
    EXPECT_FALSE(ListadoModoPresupuesto(QStringLiteral("PR,FC")));
}

namespace {

class ListadoDemo : public DemoPaginas {
protected:
    void SetUp() override
    {
        // A fatal failure inside abreDemo only leaves that function; this macro makes SetUp return
        // too, and the test body is then skipped.
        ASSERT_NO_FATAL_FAILURE(abreDemo());
        entorno.reporta = [this](const ErrorEjecucion &e) {
            errores << e.Descripcion;
            return 3;
        };
        f.Titulo = QStringLiteral("Consulta de Comprobantes de Venta");
    }
    // Clears the errors first, so a test calling it twice sees only those of the latest run. A
    // page that cannot be opened comes back as an empty string.
    QString escribe()
    {
        errores.clear();
        resultado = writeHTMLOrg(base, archivo, f, entorno);
        QFile a(archivo);
        return a.open(QIODevice::ReadOnly) ? QString::fromLatin1(a.readAll()) : QString();
    }
    // A failed query and an empty result both give an invalid QVariant, which toInt turns into 0;
    // the ASSERT_GT checks on counts catch that.
    QVariant valor(const QString &sql)
    {
        Recordset rs;
        if (!base.AbreRecordset(sql, rs) || rs.Eof()) return {};
        return rs.valor(0);
    }
    // The amount cells of the page, added up.
    static Currency sumaImportes(const QString &html)
    {
        static const QRegularExpression celda(QStringLiteral("<TD CLASS=TableRow2? align=right> ([^<]*)</TD>"));
        Currency total;
        // Text that the default locale cannot parse adds 0, so a number format mismatch shows up
        // as a wrong total.
        for (const auto &m : celda.globalMatch(html)) total += Currency::desdeVariant(QLocale().toDouble(m.captured(1)));
        return total;
    }

    ContextoPrueba ctx{Esquema::Configuracion};
    QTemporaryDir carpeta;
    // Must stay below carpeta, since members are initialised in declaration order and this path is
    // built from it.
    QString archivo = carpeta.filePath(QStringLiteral("listado.htm"));
    FiltrosListadoComprobantes f;
    EntornoListado entorno;
    ResultadoListado resultado;
    QStringList errores;
};

}  // namespace

TEST_F(ListadoDemo, FacturasDeUnTipoConSusEnlacesYSuTotal)
{
    f.Tc_Origen = QStringLiteral("FC");
    f.Fecha_Desde = QStringLiteral("01/01/2026");
    f.Fecha_Hasta = QStringLiteral("30/06/2026");
    const QString html = escribe();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    EXPECT_TRUE(resultado.completo);
    const QString donde = QStringLiteral(" FROM V_MV_CPTE WHERE TC = 'FC' AND FECHA >= '2026-01-01' AND FECHA < '2026-07-01'");
    const int cuantos = valor(QStringLiteral("SELECT COUNT(*)") + donde).toInt();
    // Without at least one voucher, the count and total comparisons below would hold trivially.
    ASSERT_GT(cuantos, 0);
    EXPECT_EQ(resultado.filas, cuantos);
    EXPECT_EQ(html.count(QStringLiteral("<TR>\r\n")), cuantos);
    // Two links per row; the next count, with no type in its text, shows that no link points to
    // another type.
    EXPECT_EQ(html.count(QStringLiteral("<A HREF=_TCorigen_FC")), 2 * cuantos);
    EXPECT_EQ(html.count(QStringLiteral("_TCorigen_")), 2 * cuantos);
    EXPECT_TRUE(html.contains(QStringLiteral("<TR CLASS=TableTitulo><td ALIGN=center >Consulta de Comprobantes de Venta</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption> Moneda </TD>\r\n</TR>\r\n")));
    EXPECT_FALSE(html.contains(QStringLiteral("Modificar")));
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<TR>\r\n<TD CLASS=TableRow2?>\\d\\d/0[1-6]/2026</TD>"))));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</TABLE>\r\n<BR>Se resaltan los comprobantes anulados<BR>\r\n</body></html>\r\n")));
    const Currency directa = Currency::desdeVariant(valor(QStringLiteral("SELECT SUM(IMPORTE)") + donde));
    EXPECT_EQ(sumaImportes(html).aTexto(2), directa.aTexto(2));
}

TEST_F(ListadoDemo, NotasDeCreditoNegativasYLineasConDetalle)
{
    f.Tc_Origen = QStringLiteral("NC");
    f.ConDetalle = true;
    const QString html = escribe();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    // The left join keeps a voucher without detail lines as one row, so the page must show as many
    // rows as this join, not as many as there are vouchers.
    const int lineas = valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE c LEFT JOIN V_MV_CPTEINSUMOS i ON c.TC = i.TC "
                                            "AND c.IDCOMPROBANTE = i.IDCOMPROBANTE WHERE c.TC = 'NC'")).toInt();
    ASSERT_GT(lineas, 0);
    EXPECT_EQ(resultado.filas, lineas);
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption> Alic.Iva </TD>")));
    // The voucher amount repeats on each detail line and is shown negative: a credit note of 100
    // with three lines adds -300 on both sides.
    const Currency directa = Currency::desdeVariant(valor(
        QStringLiteral("SELECT -SUM(c.IMPORTE) FROM V_MV_CPTE c LEFT JOIN V_MV_CPTEINSUMOS i ON c.TC = i.TC "
                       "AND c.IDCOMPROBANTE = i.IDCOMPROBANTE WHERE c.TC = 'NC'")));
    EXPECT_LT(directa, Currency());
    EXPECT_EQ(sumaImportes(html).aTexto(2), directa.aTexto(2));
}

TEST_F(ListadoDemo, ValorHostilSinFilasYPresupuestoConSuColumna)
{
    f.Tc_Origen = QStringLiteral("PR");
    // Bound as a value, this whole text is just an account code that matches nothing. Were it
    // pasted into the SQL, its OR would change the condition.
    f.Cuenta_Desde = f.Cuenta_Hasta = QStringLiteral("X' OR '1'='1");
    const QString html = escribe();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
    EXPECT_EQ(resultado.filas, 0);
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption> Modificar </TD>")));
    EXPECT_FALSE(html.contains(QStringLiteral("_TCorigen_")));

    bool cancelar = true;   // a stop request already set: no row, and the request is cleared
    entorno.cancelar = &cancelar;
    // With the filters emptied, zero rows can no longer be put down to the account range used
    // above.
    f = {};
    escribe();
    EXPECT_TRUE(resultado.cancelado);
    EXPECT_EQ(resultado.filas, 0);
    EXPECT_FALSE(cancelar);
}
