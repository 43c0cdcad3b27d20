// The article, tax-book and period keys on the demo database: each key's
// page against a direct sum of the same rows, and the drill keys' own
// conditions.

#include "planilla_demo.h"
#include "reportkeys/claves_articulos.h"

// Checks the keys by two routes over the same panel and state. Some tests run the whole engine
// through corre and compare the rows read and the page's TOTAL FINAL with a statement run straight
// on the demo copy; others call ArmaPlanilla alone and look at the plan's text, bound values and
// flags. The fixture is new for each test, but p and estado keep what one call leaves for the next
// call of the same test. PrintTo lets a failed comparison show a QString as quoted text.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ClavesDeArticulos : public PlanillaDemo {
protected:
    // The base part opens the database and must be called here, as this override replaces it; the
    // panel's dates are then added to the same p.
    void SetUp() override
    {
        PlanillaDemo::SetUp();
        primerSemestre();
    }
    // The panel's dates of primerSemestre in the form the statements bind them, start first. Both
    // must change together, or the direct sums would cover other rows than the page.
    const QVariantList periodo{QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2026-06-30 00:00:00")};
};

TEST_F(ClavesDeArticulos, CadaClaveDelArbolCuadraConLaSumaDirecta)
{
    struct Caso {
        const char *clave;
        const char *directa;   // one row per page row: the totalled amount; "?" the period
        bool grupos;           // first-level headings
        // Defaults to true, so a case names it only to drop the dates: %1 is then filled with
        // nothing and no value is bound.
        bool conPeriodo = true;
    };
    const QString rango = QStringLiteral(" WHERE FECHA >= ? AND FECHA <= ? ");
    // The grouping of each statement has to give the page's own rows, because every group is
    // rounded to cents before it is added: three groups of 0.004 add up to 0.00, while one group
    // of 0.012 gives 0.01.
    const Caso casos[] = {
        {"ART_DETALLE_LIBROIVA_PROFO_UD",
         "SELECT SUM(valorvtaciva) FROM VT_V_MV_CPTE_INSUMOS_CRM %1 GROUP BY DescRubro, Articulo, Descripcion", false},
        {"ART_DETALLE_LIBROIVA_PROFO_COMPLETO", "SELECT TotalConIVA FROM VT_DETALLEIVAPROFORMA_COMPLETO %1", false},
        {"ART_RESUMEN_LIBROIVA_PROFO",
         "SELECT SUM(VALORVENTA) + SUM(IMPUESTOS) FROM VT_DETALLEIVAPROFORMA %1 "
         "GROUP BY strftime('%Y', FECHA), Mes, IdRubro, DescRubro", true},
        {"ART_RESUMEN_LIBROIVA_PROFO_CPTE",
         "SELECT SUM(VALORVENTA) + SUM(IMPUESTOS) FROM VT_DETALLEIVAPROFORMA %1 "
         "GROUP BY TC, IdRubro, DescRubro, Articulo, Descripcion", true},
        {"ART_RESUMEN_LIBROIVA_PROFO_CLI",
         "SELECT SUM(VALORVENTA) + SUM(IMPUESTOS) FROM VT_DETALLEIVAPROFORMA %1 GROUP BY Cuenta, Nombre, DescRubro",
         false},
        {"ART_DETALLE_LIBROIVA_PROFO_CLI",
         "SELECT SUM(VALORVENTA) + SUM(IMPUESTOS) FROM VT_DETALLEIVAPROFORMA_COSTOANT %1 "
         "GROUP BY Cuenta, Nombre, Articulo, Descripcion, TC, IDCOMPROBANTE", true},
        {"ART_RESUMEN_LIBROIVA",
         "SELECT SUM(VALORVENTA) + SUM(IMPUESTOS) FROM VT_DETALLExLIBROIVA %1 GROUP BY Año, Mes, DescRubro, IdRubro",
         true},
        {"ART_RESUMEN_LIBROIVA_ITEM",
         "SELECT SUM(VALORVENTA) + SUM(IMPUESTOS) FROM VT_DETALLExLIBROIVA %1 "
         "GROUP BY Año, Mes, DescRubro, IdRubro, Articulo, Descripcion", true},
        {"RESUMEN_LIBROIVA",
         "SELECT SUM(LIVA_TOTAL) FROM LibroIvaVentas %1 GROUP BY strftime('%Y', fecha), strftime('%m', fecha)", false},
        // No date range: every month of the tax book.
        {"RES_LIBROIVA_ARTICULOS",
         "SELECT SUM(LIVA_TOTAL) FROM LibroIvaVentas %1 GROUP BY strftime('%Y', fecha), strftime('%m', fecha)", false,
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.clave);
        // Read as UTF-8 because some statements name the column Año. arg() fills only %1; the '%Y'
        // and '%m' of strftime stay, as no digit follows their sign.
        const QString directa = QString::fromUtf8(c.directa).arg(c.conPeriodo ? rango : QString());
        const QVariantList v = c.conPeriodo ? periodo : QVariantList();
        const qsizetype filasDirectas = filas(directa, v).size();
        // With no rows the counts below would agree at 0 and prove nothing.
        ASSERT_GT(filasDirectas, 0);
        ResultadoPlanilla r;
        const QString html = corre(QString::fromLatin1(c.clave), &r);
        EXPECT_EQ(r.filasLeidas, filasDirectas);
        // The amount is looked for only after "TOTAL FINAL", so a group total that happens to be
        // equal does not satisfy the check.
        EXPECT_TRUE(totalFinalTiene(html, sumaRedondeada(directa, v))) << celdaTotal(sumaRedondeada(directa, v)).toStdString();
        // Compared both ways: a key without groups must not write the heading class at all.
        EXPECT_EQ(html.contains(QStringLiteral("TableCaptionPrincipal")), c.grupos);
        EXPECT_TRUE(estado.CamposLink.isEmpty());   // emptied after the page
        EXPECT_FALSE(estado.PlanillaDesdeLink);
    }
    // A key added or removed fails here until the number is changed. The ten keys above and the
    // ten of CondicionesDeLasClavesDeEnlace make the same count.
    EXPECT_EQ(ClavesArticulos().size(), 20);
}

TEST_F(ClavesDeArticulos, CuentaEscritaSoloFiltraLasClavesQueNoLaBlanquean)
{
    // Takes the account with the most rows from the start of the period on, so that the filtered
    // page has something to total.
    const QString cuenta = valor(QStringLiteral("SELECT Cuenta FROM VT_DETALLEIVAPROFORMA WHERE FECHA >= ? "
                                                "GROUP BY Cuenta ORDER BY COUNT(*) DESC"),
                                 {periodo.first()})
                               .toString();
    // An empty account would make the filtered and the unfiltered runs the same.
    ASSERT_FALSE(cuenta.isEmpty());
    p.panel.cuenta = cuenta;
    PlanPlanilla plan;
    // A blanking key: all customers, as with no account typed.
    ArmaPlanilla(QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO"), p, estado);
    // The account is still on the panel, so an empty Cli is the key's doing and not the input's.
    EXPECT_TRUE(estado.Cli.isEmpty());
    ResultadoPlanilla conCuenta, sinCuenta;
    corre(QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO"), &conCuenta, &plan);
    EXPECT_TRUE(plan.blanqueaCuenta);
    EXPECT_FALSE(plan.sentencia.valores.contains(cuenta));
    p.panel.cuenta.clear();
    corre(QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO"), &sinCuenta);
    EXPECT_EQ(conCuenta.filasLeidas, sinCuenta.filasLeidas);

    // A key that keeps it: only that customer.
    p.panel.cuenta = cuenta;
    const QString html = corre(QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO_CLI"), &conCuenta, &plan);
    EXPECT_FALSE(plan.blanqueaCuenta);
    EXPECT_EQ(estado.Cli, cuenta);
    // Grouping by DescRubro alone is enough here: the account is fixed, so it matches the grouping
    // by account, name and DescRubro used for this key in the first test.
    const QString directa = QStringLiteral("SELECT SUM(VALORVENTA) + SUM(IMPUESTOS) FROM VT_DETALLEIVAPROFORMA "
                                           "WHERE Cuenta = ? AND FECHA >= ? AND FECHA <= ? GROUP BY DescRubro");
    const QVariantList v{cuenta, periodo.at(0), periodo.at(1)};
    EXPECT_EQ(conCuenta.filasLeidas, filas(directa, v).size());
    EXPECT_TRUE(totalFinalTiene(html, sumaRedondeada(directa, v)));
}

TEST_F(ClavesDeArticulos, RangoDeUnidadesCompletaConHoy)
{
    PlanPlanilla plan;
    // Builds the plan again from the panel as it stands and keeps it in the outer variable, so the
    // checks after a call read the plan of that call.
    const auto valores = [&] {
        plan = ArmaPlanilla(QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_UD"), p, estado);
        return plan.sentencia.valores;
    };
    // The day of p.ahora, 30/06/2026 10:00, with its time cut to midnight.
    const QString hoy = QStringLiteral("2026-06-30 00:00:00");
    p.panel.desde.clear();
    p.panel.hasta.clear();
    EXPECT_EQ(valores(), (QVariantList{hoy, hoy}));
    EXPECT_TRUE(plan.sentencia.sql.contains(QStringLiteral(" WHERE  (Fecha >= ? and Fecha <=?) ")));
    p.panel.desde = QStringLiteral("01/06/2026");
    EXPECT_EQ(valores(), (QVariantList{QStringLiteral("2026-06-01 00:00:00"), hoy}));
    // The quote of the condition does not follow the pivot keys' doubled one.
    ArmaPlanilla(QStringLiteral("CTACTEUN"), p, estado);
    // The doubled quote stays in estado, which the next plan receives.
    EXPECT_EQ(estado.Comilla, QStringLiteral("''"));
    // This call also replaces plan: the three checks below are about ART_DETALLE_LIBROIVA_PROFO_UD
    // again, not about CTACTEUN.
    EXPECT_FALSE(valores().isEmpty());
    EXPECT_FALSE(plan.sentencia.sql.contains(QStringLiteral("''")));
    EXPECT_EQ(plan.fechas, 1);
    EXPECT_TRUE(plan.blanqueaCuenta);
}

TEST_F(ClavesDeArticulos, CondicionesDeLasClavesDeEnlace)
{
    struct Caso {
        const char *clave;
        const char *condicion;   // the key's own condition
        QVariantList valores;    // its bound values
    };
    estado.LinkAnio = QStringLiteral("2024");
    estado.LinkMes = QStringLiteral("02");
    estado.LinkDia = QStringLiteral("07");
    estado.LinkRubro = QStringLiteral("1");
    // The quote in the code shows that the value is bound as it is, neither doubled nor cut.
    estado.LinkArticulo = QStringLiteral("ART'1");
    estado.LinkCodigoTPV = QStringLiteral("3");
    // Year and month become the first and last day of the month; 2024 is a leap year, hence the
    // 29th.
    const QString d = QStringLiteral("2024-02-01 00:00:00"), h = QStringLiteral("2024-02-29 00:00:00");
    // Codes are padded before they are bound: the article to 25 characters with blanks after it,
    // the other two to 4 with blanks before, so "1" goes as three blanks and "1".
    const QString art = QStringLiteral("ART'1").leftJustified(25), rub = QStringLiteral("   1"), tpv = QStringLiteral("   3");
    // Two keys stand in lower case, as the key is found whatever its case.
    const Caso casos[] = {
        {"ART_Año_MES_ARTICULO_PROF", " (FECHA >= ? AND FECHA <=?) AND Articulo=?", {d, h, art}},
        {"art_año_mes_articulo", " (FECHA >= ? AND FECHA <=?) AND Articulo=?", {d, h, art}},
        {"ART_Año_MES_ARTICULO_FRANQUICIA", " (FECHA >= ? AND FECHA <=?) AND Articulo=? AND CODIGOTPV=?",
         {d, h, art, tpv}},
        {"ART_Año_MES_RUBRO_PROF", " (FECHA >= ? AND FECHA <=?) AND Idrubro=?", {d, h, rub}},
        {"ART_Año_MES_RUBRO", " (FECHA >= ? AND FECHA <=?) AND Idrubro=?", {d, h, rub}},
        {"ART_Año_MES_RUBRO_PROF_DET", " (FECHA >= ? AND FECHA <=?) AND Idrubro=? AND Articulo=?", {d, h, rub, art}},
        {"ART_Año_MES_RUBRO_DET", " (FECHA >= ? AND FECHA <=?) AND Idrubro=? AND Articulo=?", {d, h, rub, art}},
        {"ART_Año_MES_RUBRO_FRANQUICIA", " (FECHA >= ? AND FECHA <=?) AND Idrubro=? AND CodigoTPV=?", {d, h, rub, tpv}},
        {"RES_ANIO_MES", " FECHA >= ? AND FECHA <=?", {d, h}},
        {"res_anio_mes_dia", " FECHA = ?", {QStringLiteral("2024-02-07 00:00:00")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.clave);
        const PlanPlanilla plan = ArmaPlanilla(QString::fromUtf8(c.clave), p, estado);
        const QString &sql = plan.sentencia.sql;
        EXPECT_TRUE(sql.contains(QString::fromUtf8(c.condicion))) << sql.toStdString();
        const QVariantList &v = plan.sentencia.valores;
        ASSERT_GE(v.size(), c.valores.size());
        // Only the end of the list is compared, where the key's own values stand. This also tells
        // apart keys whose condition begins alike: with an extra Articulo the last three values
        // would no longer be {d, h, rub}.
        EXPECT_EQ(v.mid(v.size() - c.valores.size()), c.valores);
        // False also for the two keys with FRANQUICIA in their name.
        EXPECT_FALSE(plan.esFranquicia);
    }
    // February of a common year ends on the 28th.
    estado.LinkAnio = QStringLiteral("2023");
    EXPECT_TRUE(ArmaPlanilla(QStringLiteral("RES_ANIO_MES"), p, estado)
                    .sentencia.valores.contains(QStringLiteral("2023-02-28 00:00:00")));
    // A month that is no number: the run fails as a type mismatch.
    estado.LinkMes = QStringLiteral("x");
    EXPECT_THROW(ArmaPlanilla(QStringLiteral("RES_ANIO_MES"), p, estado), ErrorEjecucion);
    estado.LinkMes.clear();
    // An empty month fails in the same way as a text one.
    EXPECT_THROW(ArmaPlanilla(QStringLiteral("ART_Año_MES_RUBRO"), p, estado), ErrorEjecucion);
}

TEST_F(ClavesDeArticulos, BanderasYControlDeFechas)
{
    struct Caso {
        const char *clave;
        int fechas;            // 1 shown, -1 hidden, 0 left
        bool desdeLink;
    };
    const Caso casos[] = {
        {"ART_DETALLE_LIBROIVA_PROFO_COMPLETO", 1, false}, {"ART_RESUMEN_LIBROIVA_PROFO_CPTE", -1, false},
        {"RESUMEN_LIBROIVA", -1, false},                    {"ART_Año_MES_ARTICULO", -1, true},
        {"ART_Año_MES_RUBRO_FRANQUICIA", -1, true},        {"ART_Año_MES_RUBRO_DET", 0, true},
    };
    // The link keys need a year and a month that are numbers, or building their plan throws.
    estado.LinkAnio = QStringLiteral("2026");
    estado.LinkMes = QStringLiteral("03");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.clave);
        // Both flags are set back on each turn: a key with 0 leaves FechasVisibles as it was, and
        // the value of the case before would show through.
        estado.FechasVisibles = false;
        estado.PlanillaDesdeLink = false;
        const PlanPlanilla plan = ArmaPlanilla(QString::fromUtf8(c.clave), p, estado);
        EXPECT_EQ(plan.fechas, c.fechas);
        // True for 1 and for -1 alike, so this flag does not tell shown from hidden; plan.fechas
        // does.
        EXPECT_EQ(estado.FechasVisibles, c.fechas != 0);
        EXPECT_EQ(estado.PlanillaDesdeLink, c.desdeLink);
    }
    // The franchise article page: no detail column and no links.
    estado.LinkArticulo = valor(QStringLiteral("SELECT Articulo FROM VT_DETALLEFRANQUICIA_RUBRO WHERE FECHA >= ? "
                                               "ORDER BY FECHA"),
                                {QStringLiteral("2026-03-01 00:00:00")})
                              .toString();
    estado.LinkCodigoTPV = QStringLiteral("3");
    ResultadoPlanilla r;
    const QString html = corre(QStringLiteral("ART_Año_MES_ARTICULO_FRANQUICIA"), &r);
    // Needed for the next check, as a page without rows would have no links either.
    EXPECT_GT(r.filasLeidas, 0);
    EXPECT_TRUE(enlaces(html).isEmpty());
    EXPECT_FALSE(html.contains(QStringLiteral(" Det </TD>")));
}

}  // namespace
