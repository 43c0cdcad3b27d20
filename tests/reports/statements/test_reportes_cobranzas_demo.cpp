// The sales-book, collections, projection and withholding reports of the
// statements form, run on the demo database as the main window runs them:
// each figure the rendered report prints against the database's own rows,
// summed here in SQL, and the printed page read back (pdftotext) for the
// dates and amounts it must show whole.

#include "reports/statements/entorno_estados_demo.h"
#include "core/empresa.h"
#include "platform/fechas.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "reports/statements/corrida_ventas_compras.h"

#include "support/lector_xlsx.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// gtest messages are written to a std::ostream, which has no operator for QString, so the Qt texts
// pass through here first.
std::string sc(const QString &q) { return q.toStdString(); }

// A test calls corre() first: it runs the report and leaves the rendered rows in tabla, which
// columna, total and celda then read. importe and entero go straight to the database instead, so a
// figure and the sum it is compared with come by separate ways.
class ReportesCobranzasDemo : public EntornoEstadosDemo {
protected:

    // One run for the main window over the first half of 2025, on a side.
    bool corre(int opcion, bool compras, int detalle = 0, int remitos = 0, const QString &desde = QStringLiteral("01/01/2025"),
               const QString &hasta = QStringLiteral("30/06/2025"))
    {
        // The side is told in three places, the session's letter, ModoCompras and optVentas. They
        // are set from the one argument so that they cannot disagree.
        ctx.sesion.gParametroAdicional = compras ? QStringLiteral("C") : QStringLiteral("V");
        FormularioVC f;
        f.EsPara = true;
        f.ModoCompras = compras;
        f.optVentas = !compras;
        f.opcion = opcion;
        f.ChkDetalle = detalle;
        f.ChkTipo0 = remitos;
        f.campo(CampoVC::Periodo) = UltimoPeriodoEjercicio();
        f.campo(CampoVC::FechaDesde) = desde;
        f.campo(CampoVC::FechaHasta) = hasta;
        // The run is built round the fixture's own control, because the request it leaves there is
        // what LeeTablaReporte reads back below.
        const EntornoCorridaVC e = entornoCorrida(control);
        const bool ok = AceptarVentasCompras(f, e).corrio;
        // The table is read even if the run was refused. The reading error is then recorded
        // without stopping, and the result is true only when both the run and the reading went
        // well, so callers assert on it.
        const ResultadoSalida r = LeeTablaReporte(ctx.gBase(), control.Solicitud(), tabla);
        EXPECT_TRUE(r.ok) << sc(r.error);
        return ok && r.ok;
    }
    // A missing title is recorded as a failure and -1 is returned. ASSERT cannot be used here,
    // since it needs a function that returns void; value(-1) on a row then gives an empty variant
    // instead of going out of range.
    int columna(const QString &titulo) const
    {
        const int c = int(tabla.columnas.indexOf(titulo));
        EXPECT_GE(c, 0) << sc(titulo);
        return c;
    }
    // The figure comes from the drawn grand total line, not from adding the rows up again, so it
    // is the report's own total that gets tested. Without such a line the result is a default
    // Currency, the same value an empty sum has.
    Currency totalGeneral(const TablaReporte &t, const QString &titulo) const
    {
        const int c = int(t.columnas.indexOf(titulo));
        EXPECT_GE(c, 0) << sc(titulo);
        for (const LineaReporte &l : t.lineasADibujar())
            if (l.clase == LineaReporte::TotalGeneral) return l.totales.value(c).value<Currency>();
        return Currency();
    }
    Currency total(const QString &titulo) const { return totalGeneral(tabla, titulo); }
    // Gives the first column of the first row, or a default Currency when the recordset has no
    // rows. A statement that cannot be opened marks the test as failed but does not stop it.
    Currency importe(const QString &sql)
    {
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs)) << sc(sql);
        return rs.vacio() ? Currency() : Currency::desdeVariant(rs.valor(0));
    }
    int entero(const QString &sql)
    {
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs)) << sc(sql);
        return rs.vacio() ? 0 : rs.valor(0).toInt();
    }
    // The row must exist, as at() checks its range; a column out of range only yields an empty
    // variant.
    Currency celda(int fila, int c) const { return Currency::desdeVariant(tabla.filas.at(fila).value(c)); }

    ControlReporte control;
    TablaReporte tabla;
};

// The upper bound carries a time so that a row of 30 June stamped 15:30 still counts. The dates
// repeat the defaults of corre(), so both must change together.
const QString kPeriodo = QStringLiteral("FECHA >= '2025-01-01' AND FECHA <= '2025-06-30 23:59:59'");

} // namespace

TEST_F(ReportesCobranzasDemo, LibrosDeIvaRestanLasNotasDeCreditoYSumanCadaAlicuota)
{
    struct Caso {
        int opcion;
        bool compras;
        const char *ladoCredito;   // the side a credit note is posted on
        const char *libro;
        const char *proforma;      // pro-forma types, printed by their amount
    };
    // Kinds 7 and 6 are held to the same SQL on each side, so both books must give the same
    // totals. Credit notes lie on the credit side (H) in sales and on the debit side (D) in
    // purchases.
    const Caso casos[] = {
        {7, false, "H", "Ventas", "'FP', 'NCFP'"},
        {6, false, "H", "Ventas", "'FP', 'NCFP'"},
        {7, true, "D", "COMPRAS", "'FPC', 'NCCP'"},
        {6, true, "D", "COMPRAS", "'FPC', 'NCCP'"},
    };
    for (const Caso &c : casos) {
        const std::string donde = "opcion " + std::to_string(c.opcion) + (c.compras ? " compras" : " ventas");
        // The whole book to the fiscal year's end, so that it holds credit notes.
        ASSERT_TRUE(corre(c.opcion, c.compras, 0, 0, QString(), QString())) << donde;
        // Rows on the credit note's side count as negative: in sales an invoice of 1000 on D and a
        // credit note of 200 on H sum to 800. The brackets keep the hyphen in the column name from
        // being read as a subtraction.
        const QString signo = QStringLiteral("CASE WHEN [DEBE-HABER] = '%1' THEN -1 ELSE 1 END").arg(QLatin1StringView(c.ladoCredito));
        // Pro-forma vouchers have no LIVA_TIPO, so they are found by type and only through their
        // row with SECUENCIA 1; otherwise their further rows would be counted too. There is no
        // lower date, to match the run made with empty dates.
        const QString donde_sql = QStringLiteral(" FROM MV_ASIENTOS WHERE (LIVA_TIPO = '%1' OR (LIVA_TIPO IS NULL AND TC IN (%2) "
                                                 "AND SECUENCIA = 1)) AND ")
                                      .arg(QLatin1StringView(c.libro), QLatin1StringView(c.proforma)) +
                                  QStringLiteral("FECHA <= '%1-12-31 23:59:59'").arg(UltimoPeriodoEjercicio());
        // Pro-forma rows are left out of this count, because the loop over the printed lines below
        // does not count them as credit notes either.
        const int creditos = entero(QStringLiteral("SELECT COUNT(*)") + donde_sql +
                                    QStringLiteral(" AND LIVA_TIPO IS NOT NULL AND [DEBE-HABER] = '%1'").arg(QLatin1StringView(c.ladoCredito)));
        // Only the sales book must hold credit notes for the check to mean something. For
        // purchases a count of zero is accepted, and the printed lines must then show none.
        if (!c.compras) {
            ASSERT_GT(creditos, 0) << donde;
        }
        EXPECT_EQ(total(QStringLiteral("Neto")), importe(QStringLiteral("SELECT SUM(") + signo + QStringLiteral(" * LIVA_ImpNetoGrav)") + donde_sql)) << donde;
        // Each rate is wrapped in ISNULL because a single NULL term would make the row's whole
        // addition NULL, and SUM would then skip the row. With 210, NULL, 105, NULL and NULL the
        // row still counts 315.
        EXPECT_EQ(total(QStringLiteral("IVA")),
                  importe(QStringLiteral("SELECT SUM(") + signo +
                          QStringLiteral(" * (ISNULL(LIVA_ImpIVA, 0) + ISNULL(LIVA_ImpIVAREC, 0) + ISNULL(LIVA_ImpIVA2, 0) + "
                                         "ISNULL(LIVA_ImpIVA3, 0) + ISNULL(LIVA_ImpIVA4, 0)))") + donde_sql))
            << donde;
        // A row without LIVA_TOTAL, as a pro-forma may be, enters by its IMPORTE.
        EXPECT_EQ(total(QStringLiteral("Total")),
                  importe(QStringLiteral("SELECT SUM(") + signo + QStringLiteral(" * ISNULL(LIVA_TOTAL, IMPORTE))") + donde_sql))
            << donde;
        // Every line adds up: net and VAT give its total; a credit note is negative.
        const int neto = columna(QStringLiteral("Neto")), iva = columna(QStringLiteral("IVA")), tot = columna(QStringLiteral("Total")),
                  cpte = columna(QStringLiteral("Comprobante"));
        int notas = 0;
        for (int i = 0; i < tabla.filas.size(); ++i) {
            // A line with no net has no breakdown to add up, so only its total is of interest.
            if (!tabla.filas.at(i).value(neto).isNull()) {
                EXPECT_EQ(celda(i, neto) + celda(i, iva), celda(i, tot)) << donde << " " << sc(tabla.filas.at(i).value(cpte).toString());
            }
            // The trailing space is part of the test: "NC " does not match a voucher starting with
            // "NCFP" or "NCCP", which would otherwise upset the comparison with creditos.
            if (tabla.filas.at(i).value(cpte).toString().startsWith(QStringLiteral("NC ")) ||
                tabla.filas.at(i).value(cpte).toString().startsWith(QStringLiteral("NCC "))) {
                ++notas;
                EXPECT_LT(celda(i, tot), Currency()) << donde;
            }
        }
        EXPECT_EQ(notas, creditos) << donde;
    }
}

TEST_F(ReportesCobranzasDemo, RetencionesDeCadaPagoConSusImportesPorImpuesto)
{
    ASSERT_TRUE(corre(15, true));
    EXPECT_EQ(tabla.titulo, QStringLiteral("Detalle de Retenciones efectuadas"));
    // The voucher key is the branch, number and letter joined: '0001', '00000012' and 'A' give
    // '000100000012A'. The last condition drops payments on which nothing was withheld. The
    // aliases a and v are used by the SELECT lists put in front of this text.
    const QString pagos = QStringLiteral(
        " FROM MV_ASIENTOS a JOIN V_MV_CPTE v ON v.TC = a.TC AND v.IDCOMPROBANTE = CONCAT(a.SUCURSAL, a.NUMERO, a.LETRA) "
        "AND v.CUENTA = a.CUENTA WHERE a.TC IN ('PG', 'OPG') AND a.[DEBE-HABER] = 'D' AND a.CUENTA BETWEEN '21101' AND '211019999' "
        "AND a.FECHA >= '2025-01-01' AND a.FECHA <= '2025-06-30 23:59:59' AND ISNULL(v.RETGAN_IMPORTE, 0) + "
        "ISNULL(v.RETIVA_IMPORTE, 0) + ISNULL(v.RETIBR_IMPORTE, 0) + ISNULL(v.RETSUSS_IMPORTE, 0) <> 0");
    EXPECT_EQ(tabla.filas.size(), entero(QStringLiteral("SELECT COUNT(*)") + pagos));
    // With no rows the comparisons that follow could hold between empty sums, so the test stops
    // here.
    ASSERT_GT(tabla.filas.size(), 0);
    const struct {
        const char *titulo, *columna;
    } impuestos[] = {{"Ret. Ganancias", "RETGAN_IMPORTE"}, {"Ret. IVA", "RETIVA_IMPORTE"},
                     {"Ret. Ing. Brutos", "RETIBR_IMPORTE"}, {"Ret. SUSS", "RETSUSS_IMPORTE"}};
    // Adds up the four taxes as the database gives them, to check the "Total retenido" column
    // independently of the separate tax columns.
    Currency retenido;
    for (const auto &i : impuestos) {
        const Currency t = importe(QStringLiteral("SELECT SUM(ISNULL(v.%1, 0))").arg(QLatin1StringView(i.columna)) + pagos);
        EXPECT_EQ(total(QString::fromUtf8(i.titulo)), t) << i.titulo;
        retenido += t;
    }
    EXPECT_NE(retenido, Currency());
    EXPECT_EQ(total(QStringLiteral("Total retenido")), retenido);
    EXPECT_EQ(total(QStringLiteral("Importe pagado")), importe(QStringLiteral("SELECT SUM(a.IMPORTE)") + pagos));
}

TEST_F(ReportesCobranzasDemo, AnaliticoCuadraYSuSaldoEsElDeLosPendientes)
{
    struct Caso {
        bool compras;
        const char *pendientes, *creditos, *tipos;
    };
    const Caso casos[] = {
        {false, "VE_CPTES_SALDOS_UNEG", "VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS", "'CL', 'CM', 'CB'"},
        {true, "CO_CPTES_SALDOS_UNEG", "CO_CPTES_CREDITOS_PENDIENTES", "'PR', 'PE'"},
    };
    for (const Caso &c : casos) {
        ASSERT_TRUE(corre(1, c.compras)) << c.compras;
        // Accounts are compared as text, where a prefix sorts before its longer forms: '211010005'
        // lies between '21101' and '211019999'. The account kinds narrow the range further, to
        // those of the side being run.
        const QString cuentas =
            QStringLiteral(" AND CUENTA IN (SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA IN (%1)) AND CUENTA BETWEEN '%2' AND '%3'")
                .arg(QLatin1StringView(c.tipos), c.compras ? QStringLiteral("21101") : QStringLiteral("11201"),
                     c.compras ? QStringLiteral("211019999") : QStringLiteral("112019999"));
        const Currency debe = importe(QStringLiteral("SELECT SUM(SALDO) FROM %1 WHERE IMPORTE > 0 AND ").arg(QLatin1StringView(c.pendientes)) +
                                      kPeriodo + cuentas);
        // Credits are summed by absolute value, so the sign a view stores them with does not
        // matter, and are taken off the debt below. The sales side leaves out the NCPE type.
        const Currency haber = importe(QStringLiteral("SELECT SUM(ABS(SALDO)) FROM %1 WHERE ").arg(QLatin1StringView(c.creditos)) +
                                       kPeriodo + cuentas + (c.compras ? QString() : QStringLiteral(" AND TC <> 'NCPE'")));
        EXPECT_EQ(total(QStringLiteral("Saldo")), debe - haber) << c.compras;
        // What is paid is printed: each line's debit less its credit is its balance.
        const int d = columna(QStringLiteral("Debe")), h = columna(QStringLiteral("Haber")), s = columna(QStringLiteral("Saldo"));
        // The sides swap between the books. A sale with debit 1000 and credit 400 has a balance of
        // 600; a purchase reaches the same 600 with credit 1000 and debit 400.
        for (int i = 0; i < tabla.filas.size(); ++i)
            EXPECT_EQ(c.compras ? celda(i, h) - celda(i, d) : celda(i, d) - celda(i, h), celda(i, s)) << c.compras << " fila " << i;
    }
}

TEST_F(ReportesCobranzasDemo, ProyeccionPorVencimientoYResumidaPorCuentaYMes)
{
    struct Caso {
        int opcion;
        bool compras;
    };
    for (const Caso c : {Caso{8, false}, Caso{9, false}, Caso{8, true}, Caso{9, true}}) {
        const std::string donde = "opcion " + std::to_string(c.opcion) + (c.compras ? " compras" : " ventas");
        ASSERT_TRUE(corre(c.opcion, c.compras)) << donde;
        const QString cuentas = c.compras ? QStringLiteral(" AND CUENTA BETWEEN '21101' AND '211019999'")
                                          : QStringLiteral(" AND CUENTA BETWEEN '11201' AND '112019999'");
        // The projection goes by due date, and by the voucher's own date where there is none. An
        // invoice of 20 June due on 20 July is thus left out, although kPeriodo would take it in.
        const QString vence = QStringLiteral(" AND ISNULL(Vencimiento, FECHA) >= '2025-01-01' AND ISNULL(Vencimiento, FECHA) <= '2025-06-30 23:59:59'");
        const Currency pendiente = importe(QStringLiteral("SELECT SUM(SALDO) FROM %1 WHERE IMPORTE > 0")
                                               .arg(c.compras ? QStringLiteral("CO_CPTES_SALDOS_UNEG") : QStringLiteral("VE_CPTES_SALDOS_UNEG")) +
                                           vence + cuentas);
        // Unlike the debt above, credits are chosen by their own date through kPeriodo, not by a
        // due date.
        const Currency creditos = importe(QStringLiteral("SELECT SUM(ABS(SALDO)) FROM %1 WHERE ")
                                              .arg(c.compras ? QStringLiteral("CO_CPTES_CREDITOS_PENDIENTES")
                                                             : QStringLiteral("VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS")) +
                                          kPeriodo + cuentas);
        // The detailed kind 8 and the summarised kind 9 must reach the same total, since grouping
        // the lines must not change what is pending.
        EXPECT_EQ(total(QStringLiteral("Importe")), pendiente - creditos) << donde;
        // No line without a voucher (an account's balance row) and no month without a date.
        for (const LineaReporte &l : tabla.lineasADibujar())
            if (l.clase == LineaReporte::CabeceraGrupo) {
                // The pattern is tied to the end of the heading, so a text closing in "03/2025"
                // passes and one that stops before its month does not.
                EXPECT_TRUE(l.texto.contains(QRegularExpression(QStringLiteral("\\d\\d/\\d{4}$")))) << sc(l.texto);
            }
        if (c.opcion == 9) {
            // One line per account and month of due date.
            QSet<QString> cuentaMes;
            const QString id = ctx.sesion.gIdentidadPuesto;
            Recordset rs;
            ASSERT_TRUE(ctx.gBase().AbreRecordset(QStringLiteral("SELECT CUENTA, VENCIMIENTO FROM AUX_MAYORES WHERE USUARIO = ? AND TC IS NOT NULL"),
                                                  rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {id}));
            // The key joins account and month, so due dates of 5 and 20 March 2025 on account
            // 112010001 both become "112010001202503". The size of the set is then the number of
            // lines the summary must have.
            for (; !rs.Eof(); rs.MoveNext())
                cuentaMes << rs.valor(0).toString() + rs.valor(1).toDateTime().toString(QStringLiteral("yyyyMM"));
            EXPECT_EQ(tabla.filas.size(), cuentaMes.size()) << donde;
        } else {
            EXPECT_EQ(tabla.columnas.indexOf(QStringLiteral("Comprobante")) >= 0, true);
            for (const QVariantList &f : tabla.filas) EXPECT_FALSE(f.value(columna(QStringLiteral("Comprobante"))).toString().trimmed().isEmpty());
        }
    }
}

TEST_F(ReportesCobranzasDemo, LosSubreportesDelDetalleDeVentasSoloCuandoSePiden)
{
    struct Caso {
        int detalle, remitos;
        bool conServicios, conRemitos;
    };
    // One run with both flags off and one with both on: a subreport filled regardless, or never
    // filled, fails in one of them.
    for (const Caso c : {Caso{0, 0, false, false}, Caso{1, 1, true, true}}) {
        ASSERT_TRUE(corre(7, false, c.detalle, c.remitos));
        // Must stop the test if it fails, because at(1) to at(3) below would go out of range.
        ASSERT_EQ(tabla.subreportes.size(), 4);
        // The demo's task lines are on work orders and budgets, which no
        // sales book lists: the services are empty either way.
        EXPECT_TRUE(tabla.subreportes.at(1).filas.isEmpty()) << c.detalle;
        EXPECT_EQ(!tabla.subreportes.at(2).filas.isEmpty(), c.conServicios) << c.detalle;
        EXPECT_EQ(!tabla.subreportes.at(3).filas.isEmpty(), c.conRemitos) << c.remitos;
    }
}

TEST_F(ReportesCobranzasDemo, ElDetalleDeCobranzasImpresoMuestraFechasEImportesEnteros)
{
    // Long customer names overflow the portrait page: the names give way,
    // never a date, a voucher number or an amount.
    ASSERT_TRUE(corre(10, false));
    ASSERT_FALSE(tabla.apaisado());
    const QString pdf = dir.filePath(QStringLiteral("cobranzas.pdf"));
    ASSERT_TRUE(EscribeTablaReporte(tabla, FormatoSalida::Pdf, pdf).ok);
    const QString texto = TextoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty());
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext must read the file";
    const int fecha = columna(QStringLiteral("Fecha")), cpte = columna(QStringLiteral("Comprobante")), imp = columna(QStringLiteral("Importe"));
    // Dates and amounts are turned to text with the column's own format, as the page shows them,
    // so a value cut short in the PDF is not found. The search covers the whole text and does not
    // tie a value to its line.
    for (const QVariantList &f : tabla.filas) {
        EXPECT_TRUE(texto.contains(TextoCelda(f.value(fecha), tabla.formato(fecha)))) << sc(f.value(fecha).toString());
        EXPECT_TRUE(texto.contains(f.value(cpte).toString())) << sc(f.value(cpte).toString());
        EXPECT_TRUE(texto.contains(TextoCelda(f.value(imp), tabla.formato(imp)))) << sc(f.value(cpte).toString());
    }
    // Only the credit rows on customer accounts are summed; the other side of the same entry would
    // count a collection twice.
    EXPECT_EQ(total(QStringLiteral("Importe")),
              importe(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS WHERE TC IN ('CB', 'CBCT') AND [DEBE-HABER] = 'H' AND "
                                     "CUENTA BETWEEN '11201' AND '112019999' AND ") + kPeriodo));
}

TEST_F(ReportesCobranzasDemo, LasCobranzasLargasImprimenSuTotalGeneralEntero)
{
    // Collections past the lines the page layout measures: the grand total,
    // wider than any receipt, is still printed whole.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 900) "
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, FECHA, FECHASUBDIARIO, VENCIMIENTO, "
        "DETALLE, IMPORTE, [DEBE-HABER], MONEDA, COTIZACION) "
        "SELECT a.TC, '0099', printf('%08d', n.i), a.LETRA, a.SECUENCIA, a.CUENTA, a.FECHA, a.FECHASUBDIARIO, a.VENCIMIENTO, "
        "a.DETALLE, 1000, a.[DEBE-HABER], a.MONEDA, a.COTIZACION FROM n, (SELECT * FROM MV_ASIENTOS WHERE TC = 'CB' AND "
        "[DEBE-HABER] = 'H' AND CUENTA BETWEEN '11201' AND '112019999' AND FECHA >= '2024-07-01' ORDER BY ID LIMIT 1) a")));
    // The insert above copies one collection 900 times at 1000 each, under branch 0099, which adds
    // 900,000 to the total. Its model row is dated from 1 July 2024 on, so the period here opens
    // on that day instead of using the defaults.
    for (const int opcion : {10, 11}) {
        ASSERT_TRUE(corre(opcion, false, 0, 0, QStringLiteral("01/07/2024"), QStringLiteral("30/06/2025"))) << opcion;
        const Currency suma = total(QStringLiteral("Importe"));
        EXPECT_EQ(suma, importe(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS WHERE TC IN ('CB', 'CBCT') AND "
                                               "[DEBE-HABER] = 'H' AND CUENTA BETWEEN '11201' AND '112019999' AND "
                                               "FECHA >= '2024-07-01' AND FECHA <= '2025-06-30 23:59:59'")))
            << opcion;
        // The kind is part of the name, so the second run does not write over the first one's
        // file.
        const QString pdf = dir.filePath(QStringLiteral("cobranzas_anio_%1.pdf").arg(opcion));
        ASSERT_TRUE(EscribeTablaReporte(tabla, FormatoSalida::Pdf, pdf).ok);
        const QString texto = TextoPdf(pdf);
        ASSERT_FALSE(texto.isEmpty());
        // Shows that the copies reached the report. Had the insert found no row to copy, it would
        // have added nothing without an error, and the test would prove little about long
        // listings.
        EXPECT_GT(tabla.lineasADibujar().size(), 800) << opcion;
        // The total is formatted as its column prints it. On failure the message carries the last
        // 400 characters of the text, where a grand total is to be looked for.
        EXPECT_TRUE(texto.contains(TextoCelda(QVariant::fromValue(suma), tabla.formato(columna(QStringLiteral("Importe"))))))
            << opcion << " " << sc(texto.right(400));
    }
}
