// The statement work tables on a copy of the demo database: every report
// type's rows against direct questions over the vouchers, other
// workstations' rows, and the failure paths.

#include "core/cartel_espera.h"
#include "core/demo_prueba.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "reports/statements/auxiliar_ctacte.h"

#include <QMap>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The apostrophe in the identity breaks any statement that pastes it into SQL text without
// escaping it; the questions in these tests bind it as a parameter.
const QString kPuesto = QStringLiteral("PUESTO1|O'NEILL");
// The same day as the FechaHasta text set in parametros and the "today" set in entorno. All three
// have to move together, or the direct balances would stop at another date than the run's.
const QDate kHasta(2025, 6, 30);

// The banner's calls; optionally raises a run-time error at one of them.
class CartelPrueba : public CartelEspera {
public:
    // Each banner call becomes one text in eventos, so a test can compare the whole sequence of
    // calls, order included.
    void CartelInicio(const QString &titulo, int) override { eventos << QStringLiteral("inicio:") + titulo; }
    void CartelMostrar(bool &cancelado, const std::optional<QVariant> &l1, const std::optional<QVariant> &l2,
                       const std::optional<QVariant> &) override
    {
        // The run is never told to cancel, so no test here goes through a cancellation by the
        // operator.
        cancelado = false;
        // Counting comes before the comparison, so fallaEn is 1-based: 3 raises at the third line.
        // The throw also comes before the text is stored, so the failing line does not appear in
        // eventos.
        if (++mostrados == fallaEn) throw ErrorEjecucion(6, QStringLiteral("Desbordamiento"), QStringLiteral("Cartel"));
        // An absent line is stored as empty text, and the third line is not stored at all. A
        // typical entry is "mostrar:Generando Reporte|95% Completado".
        eventos << QStringLiteral("mostrar:%1|%2").arg(l1 ? l1->toString() : QString(), l2 ? l2->toString() : QString());
    }
    void CartelCerrar() override { eventos << QStringLiteral("cerrar"); }
    QStringList eventos;
    // The count carries on from one run to the next; a test that wants a second failure at the
    // same line must set it back to 0.
    int mostrados = 0;
    // The count starts at 1 on the first call, so -1 is never reached and nothing is raised by
    // default.
    int fallaEn = -1;
};

using Importes = QMap<QString, Currency>;

// On the start-up tests' demo copy, with the session's database open.
class CtaCteDemo : public EntornoDemo {
protected:
    // Opens the demo copy through the session's own database object, which is the one entorno
    // hands to the run, so the run and the direct questions read the same data.
    void SetUp() override
    {
        EntornoDemo::SetUp();
        DLL_BaseDatos &b = ctx.gBase();
        // The engine name and the file path have to be in place before the open call.
        b.Servidor = QStringLiteral("SQLITE");
        b.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        b.OpenServerADODB(blanco, 3, QString());
        ASSERT_TRUE(b.Conectado());
        // The accounts are taken by position in code order instead of being written here: OFFSET 1
        // gives the second customer code and OFFSET 2 the third. The ORDER BY is what makes the
        // choice repeatable.
        clienteA = texto("SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO LIMIT 1 OFFSET 1");
        clienteB = texto("SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO LIMIT 1 OFFSET 2");
        proveedor = texto("SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'PR' ORDER BY CODIGO LIMIT 1");
        // The snapshot has to be taken before the first run; TearDown compares against it.
        ajenas = otrosPuestos();
        // With no foreign rows the comparison in TearDown would be between two empty lists and
        // would prove nothing.
        ASSERT_GE(ajenas.size(), 6);
    }
    // Runs after every test of the fixture, the failure ones included. The comparison comes before
    // the base class tears down because it still needs the open database, and it is an EXPECT so
    // that the base teardown runs even when it fails.
    void TearDown() override
    {
        // Another workstation's rows are never touched by a run.
        EXPECT_EQ(otrosPuestos(), ajenas);
        EntornoDemo::TearDown();
    }

    DLL_BaseDatos &base() { return ctx.gBase(); }

    // Returned by value, so a test can change a field for one run (usaFacturaProforma, reporta)
    // without affecting the next. The banner pointer is the exception: it refers to the fixture's
    // single banner, whose events and count build up over the runs of a test.
    EntornoCtaCte entorno()
    {
        EntornoCtaCte e;
        e.base = &base();
        e.identidad = kPuesto;
        e.usaFacturaProforma = true;
        // A range that starts at this code takes in the title account; one that starts at
        // 112010001 begins just after it. The balance tests use both starts because the run
        // answers them from different sources.
        e.tituloClientes = QStringLiteral("112010000");
        e.tituloProveedores = QStringLiteral("211010000");
        e.cartel = &banner;
        // The limit for cheques still to fall due. It is independent of FechaHasta, which a test
        // may set earlier.
        e.hoy = kHasta;
        return e;
    }

    // Defaults to the customer accounts below the title and a period from 1980, wide enough to act
    // as "from the beginning". Dates go in as day/month/year text because the run parses them
    // itself. VentasCompras is left as it comes, so the supplier tests must set COMPRAS as well as
    // the account range.
    ParametrosCtaCte parametros(int tipo, const QString &desde = QStringLiteral("112010001"),
                                const QString &hasta = QStringLiteral("112019999"))
    {
        ParametrosCtaCte p;
        p.TipoReporte = tipo;
        p.FechaDesde = QStringLiteral("01/01/1980");
        p.FechaHasta = QStringLiteral("30/06/2025");
        p.CuentaDesde = desde;
        p.CuentaHasta = hasta;
        p.MostrarCartel = true;
        return p;
    }

    // Takes the parameters by reference because the run writes back into them: HuboError, the
    // padded vendor codes and IncluirProforma are read by the tests afterwards. Tests that expect
    // a failure call GeneraAuxiliarCtaCte directly.
    void corre(ParametrosCtaCte &p, const EntornoCtaCte &e)
    {
        GeneraAuxiliarCtaCte(p, e);
        // A failed ASSERT here leaves only this helper, and the calling test goes on to its own
        // checks. value(0) gives an empty entry when no message box was recorded, so building the
        // failure text cannot go out of range.
        ASSERT_FALSE(p.HuboError) << cajas.llamadas.value(0).mensaje.toStdString();
    }
    void corre(ParametrosCtaCte &p) { corre(p, entorno()); }

    QString texto(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toString(); }
    int cuenta(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toInt(); }
    // Amounts are compared as Currency and not as floating point, so the equalities in the tests
    // need no tolerance.
    Currency importe(const QString &sql, const QVariantList &v = {}) { return Currency::desdeVariant(valor(sql, v)); }
    // First column the key, second the amount.
    Importes importes(const QString &sql, const QVariantList &v = {})
    {
        Importes r;
        Recordset rs;
        // A statement that cannot be opened marks the test as failed and yields an empty map. The
        // error and the SQL are printed, because the comparison that follows would only show
        // missing accounts.
        if (!base().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, v)) {
            ADD_FAILURE() << base().Errors().descripciones().toStdString() << " " << sql.toStdString();
            return r;
        }
        // Rows with the same key are added up, so a question without GROUP BY still gives one
        // total per account: rows of 100 and 50 for one account come out as 150. Keys are trimmed
        // so that padded codes match unpadded ones.
        for (; !rs.Eof(); rs.MoveNext()) r[rs.valor(0).toString().trimmed()] += Currency::desdeVariant(rs.valor(1));
        return r;
    }
    // Rows of AUX_MAYORES, the table that holds the report's lines, owned by this workstation.
    int filasPuesto() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto}); }
    // Rows of AUX_TMP, the list of accounts the run covers. It includes title accounts, so it can
    // be longer than the list of accounts with report lines.
    int cuentasPuesto() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_TMP WHERE USUARIO = ?"), {kPuesto}); }

    // Every row of other workstations (and the one without owner), as text.
    QStringList otrosPuestos()
    {
        QStringList r;
        Recordset rs;
        // The IS NULL branch is needed because a comparison with Null is not true in SQL: "USUARIO
        // <> ?" alone would leave out the row without owner. Ordering by ID keeps the two
        // snapshots comparable as lists.
        base().AbreRecordset(QStringLiteral("SELECT * FROM AUX_MAYORES WHERE USUARIO IS NULL OR USUARIO <> ? ORDER BY ID"),
                             rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {kPuesto});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            // Every column goes into the text, so a change in a single field of a foreign row
            // shows up, not only a deleted or added row.
            for (int i = 0; i < rs.FieldCount(); ++i) f << rs.valor(i).toString();
            r << f.join(u'|');
        }
        // The account list is appended to the same result, so one comparison covers both work
        // tables.
        base().AbreRecordset(QStringLiteral("SELECT USUARIO, Cuenta FROM AUX_TMP WHERE USUARIO <> ? ORDER BY 1, 2"), rs,
                             Cursor::SoloAdelante, Bloqueo::SoloLectura, {kPuesto});
        for (; !rs.Eof(); rs.MoveNext()) r << rs.valor(0).toString() + u'|' + rs.valor(1).toString();
        return r;
    }

    // The ledger balance of each account of the range up to a date.
    Importes saldosDelMayor(const QString &desde, const QString &hasta, const QDate &fecha)
    {
        // Debits count as positive and credits as negative: a debit of 1000 and a credit of 400
        // give 600. A supplier who is owed money therefore comes out negative. Accounts without
        // movements are absent from the result instead of being 0.
        return importes(QStringLiteral("SELECT CUENTA, SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) "
                                       "FROM MV_ASIENTOS WHERE ESRESUMEN = 0 AND FECHA <= ? AND CUENTA >= ? AND CUENTA <= ? "
                                       "GROUP BY CUENTA"),
                        {fecha, desde, hasta});
    }

    CartelPrueba banner;
    QString clienteA, clienteB, proveedor;
    QStringList ajenas;
};

// Map equality also compares keys, so an account at 0 on one side and absent on the other would
// count as a difference. The run writes rows at 0 for accounts the ledger question does not
// return, hence this step on both sides.
Importes SinCeros(Importes m)
{
    // erase returns the iterator after the removed entry; advancing the erased one would be
    // invalid.
    for (auto it = m.begin(); it != m.end();) it = it.value() == Currency() ? m.erase(it) : std::next(it);
    return m;
}

} // namespace

// ---- balances ---------------------------------------------------------------

TEST_F(CtaCteDemo, SaldosDesdeElMayorYDesdeLasVistas)
{
    // The same day as the FechaHasta text below, as a date for the direct question. It lies before
    // the end of the demo's ledger, so a balance that ignored the limit would include later
    // movements and differ.
    const QDate corte(2025, 3, 31);
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::Saldos);
    p.FechaHasta = QStringLiteral("31/03/2025");
    corre(p);
    // Ledger rows after the date: one row per posting account of the range.
    const int imputables = cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0 "
                                                 "AND CODIGO BETWEEN '112010001' AND '112019999'"));
    // Accounts without movements get a row too, which is why the count is taken from the chart of
    // accounts and not from the ledger.
    EXPECT_EQ(filasPuesto(), imputables);
    // No TITULO filter here: the account list holds titles as well as posting accounts.
    EXPECT_EQ(cuentasPuesto(), cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO BETWEEN '112010001' "
                                                     "AND '112019999'")));
    const Importes filas = importes(QStringLiteral("SELECT CUENTA, SALDO_ACTUAL FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto});
    EXPECT_EQ(SinCeros(filas), SinCeros(saldosDelMayor(QStringLiteral("112010001"), QStringLiteral("112019999"), corte)));
    // The comparison above drops the zeros, so a row left without a balance is looked for
    // separately.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND SALDO_ACTUAL IS NULL"), {kPuesto}), 0);

    // Cheques received that fall due after today, per customer.
    const Importes cheques = importes(
        QStringLiteral("SELECT a.CABCUENTA, a.IMPORTE FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA "
                       "WHERE a.TC IN ('CB', 'CBCT', 'CBFP') AND c.MEDIODEPAGO = 'CH' AND a.[DEBE-HABER] = 'D' "
                       "AND a.ESRESUMEN = 0 AND a.VENCIMIENTO > ? AND a.CABCUENTA BETWEEN '112010001' AND '112019999'"),
        {kHasta});
    // Makes sure the next comparison has something to compare; without a cheque both sides could
    // be empty and still match.
    EXPECT_GE(cheques.value(clienteA), Currency::desdeEntero(100000)) << "the demo's cheque still to fall due";
    EXPECT_EQ(SinCeros(importes(QStringLiteral("SELECT CUENTA, SALDO_ANTERIOR FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto})),
              cheques);
    // Plain balances leave the vendor empty; SaldosPorVendedor below is the type that fills it in.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND IdVendedor <> ''"), {kPuesto}), 0);

    // From the title account, with no later ledger rows: the balance view
    // serves, one row per account with movements.
    ParametrosCtaCte v = parametros(TipoReporteCtaCte::Saldos, QStringLiteral("112010000"));
    // Replaces the rows of the previous run, so the checks that follow see only this one.
    corre(v);
    const Importes actuales = saldosDelMayor(QStringLiteral("112010000"), QStringLiteral("112019999"), kHasta);
    // Fewer rows than in the first run are possible here: accounts without ledger movements get
    // none, whereas the ledger route gave them a row at 0.
    EXPECT_EQ(filasPuesto(), actuales.size());
    // Compared without SinCeros: an account whose movements cancel out must still be present, with
    // 0.
    EXPECT_EQ(importes(QStringLiteral("SELECT CUENTA, SALDO_ACTUAL FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto}), actuales);

    // With the pending delivery notes added to each account's balance.
    v = parametros(TipoReporteCtaCte::Saldos, QStringLiteral("112010000"));
    v.IncluirRemitos = true;
    corre(v);
    Importes conRemitos = actuales;
    // A note is pending when it is not annulled and no application names it as its origin. Several
    // notes of one account are added up by importes.
    const Importes remitos = importes(QStringLiteral("SELECT CUENTA, IMPORTE FROM V_MV_CPTE r WHERE TC = 'RM' "
                                                     "AND ifnull(ANULADA, 0) = 0 AND NOT EXISTS (SELECT 1 FROM MV_APLICACION a "
                                                     "WHERE a.TCO_ORIGEN = 'RM' AND a.IDCOMPROBANTE_ORIGEN = r.IDCOMPROBANTE)"));
    // Without pending notes this run would give the same figures as the one before and the test
    // would not tell them apart.
    ASSERT_FALSE(remitos.isEmpty());
    // Notes only add to accounts that already have a balance row; a note of an account without
    // movements does not create one.
    for (auto it = remitos.begin(); it != remitos.end(); ++it)
        if (conRemitos.contains(it.key())) conRemitos[it.key()] += it.value();
    // Compares every account, so both a note left out and a note counted twice would show.
    EXPECT_EQ(importes(QStringLiteral("SELECT CUENTA, SALDO_ACTUAL FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto}), conRemitos);
}

// Two ways of using the vendor: as a column filled in from the account's additional data, and as a
// filter on the ledger lines behind each balance.
TEST_F(CtaCteDemo, SaldosPorVendedorYUnVendedor)
{
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::SaldosPorVendedor);
    corre(p);
    // ifnull puts Null and empty text on the same footing, so only a real difference of vendor is
    // counted. Accounts without additional data drop out through the join.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES m JOIN MA_CUENTASADIC d ON d.CODIGO = m.CUENTA "
                                    "WHERE m.USUARIO = ? AND ifnull(m.IdVendedor, '') <> ifnull(d.IdVendedor, '')"),
                     {kPuesto}),
              0);

    // One vendor: each account's ledger lines of that vendor only; the rows
    // without a vendor stay at 0.
    const QString vendedor = texto(QStringLiteral("SELECT IdVendedor FROM MA_CUENTASADIC WHERE CODIGO = ?"), {clienteA});
    ParametrosCtaCte u = parametros(TipoReporteCtaCte::SaldosControlCredito);
    // The code is passed without its padding on purpose; the run has to bring it back to the
    // stored form, which is checked after the run.
    u.VendedorDesde = vendedor.trimmed();
    u.VendedorHasta = vendedor.trimmed();
    corre(u);
    EXPECT_EQ(u.VendedorDesde, vendedor);
    // Not even clienteA has a balance here, although its additional data names this vendor: the
    // filter looks at the vendor of the ledger line, not at that of the account. A Null balance
    // would not be counted by this condition.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND SALDO_ACTUAL <> 0"), {kPuesto}), 0);
}

TEST_F(CtaCteDemo, CuentaAusenteDeLaVistaDeSaldosQuedaEnCero)
{
    // A balance view that lacks customer B: its pending rows get 0, not Null.
    base().EjecutaLote({QStringLiteral("DROP VIEW VE_SALDOSCTA"),
                        QStringLiteral("CREATE VIEW VE_SALDOSCTA AS SELECT CUENTA, SUM(CASE WHEN [DEBE-HABER] = 'D' THEN "
                                       "IMPORTE ELSE -IMPORTE END) AS SALDO FROM MV_ASIENTOS WHERE CUENTA <> '%1' "
                                       "GROUP BY CUENTA").arg(clienteB)});
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::Resumido, QStringLiteral("112010000"));
    corre(p);
    // Customer B must have pending rows, otherwise the two checks that follow would hold with
    // nothing to look at.
    ASSERT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND CUENTA = ?"), {kPuesto, clienteB}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND SALDO_ACTUAL IS NULL"), {kPuesto}), 0);
    // MAX(ABS()) catches a balance of either sign on any row. MAX skips Null, which is why Null
    // was counted separately just before.
    EXPECT_EQ(importe(QStringLiteral("SELECT MAX(ABS(SALDO_ACTUAL)) FROM AUX_MAYORES WHERE USUARIO = ? AND CUENTA = ?"),
                      {kPuesto, clienteB}),
              Currency());
}

// ---- pending vouchers ----------------------------------------------------------

TEST_F(CtaCteDemo, PendientesSumanElSaldoDeCadaCuenta)
{
    // Worked out once, outside the loop: the three report types lay out their rows differently but
    // must reach the same total per account.
    const Importes saldos = saldosDelMayor(QStringLiteral("112010001"), QStringLiteral("112019999"), kHasta);
    for (int tipo : {TipoReporteCtaCte::Resumido, TipoReporteCtaCte::Analitico, TipoReporteCtaCte::PendientesBis}) {
        ParametrosCtaCte p = parametros(tipo);
        corre(p);
        // Pending vouchers less credits not applied add up to each account's balance.
        EXPECT_EQ(SinCeros(importes(QStringLiteral("SELECT CUENTA, SALDO_PARCIAL FROM AUX_MAYORES WHERE USUARIO = ? "
                                                   "AND TC IS NOT NULL"),
                                    {kPuesto})),
                  SinCeros(saldos))
            << tipo;
        // SALDO_ACTUAL repeats the whole account balance on each row, unlike SALDO_PARCIAL, which
        // is each voucher's share. The difference is taken in the database's floating point, so
        // anything up to half a cent counts as equal.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES m WHERE USUARIO = ? AND abs(SALDO_ACTUAL - "
                                        "(SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) FROM "
                                        "MV_ASIENTOS a WHERE a.CUENTA = m.CUENTA AND a.ESRESUMEN = 0)) > 0.005"),
                         {kPuesto}),
                  0)
            << tipo;
        // Rows that show a voucher's amount and a payment side by side. Two of the types must have
        // some; the analytic one must have none.
        const int conPago = cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND [IMPORTE-DEBE] > 0 "
                                                  "AND [IMPORTE-HABER] <> 0"),
                                   {kPuesto});
        if (tipo == TipoReporteCtaCte::Analitico) EXPECT_EQ(conPago, 0);
        else EXPECT_GT(conPago, 0);
        // The ledger detail, except on the summarised sales report.
        const int conDetalle = cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND DETALLE <> ''"), {kPuesto});
        if (tipo == TipoReporteCtaCte::Resumido) EXPECT_EQ(conDetalle, 0);
        else EXPECT_GT(conDetalle, 0);
    }

    // The demo's pro-forma invoice of customer B is pending in part.
    EXPECT_EQ(importe(QStringLiteral("SELECT SALDO_PARCIAL FROM AUX_MAYORES WHERE USUARIO = ? AND TC = 'FP'"), {kPuesto}),
              Currency::desdeEntero(10000));

    // Supplier side: pending invoices less payments not applied give what is owed.
    ParametrosCtaCte c = parametros(TipoReporteCtaCte::Resumido, QStringLiteral("211010001"), QStringLiteral("211019999"));
    // The account range alone does not make it a purchases run; the side is a parameter of its
    // own.
    c.VentasCompras = QStringLiteral("COMPRAS");
    corre(c);
    Importes deuda = saldosDelMayor(QStringLiteral("211010001"), QStringLiteral("211019999"), kHasta);
    // The ledger gives debit less credit, so a debt of 24200 reads -24200, while the report shows
    // it as 24200. The sign is turned before comparing.
    for (Currency &v : deuda) v = -v;
    EXPECT_EQ(SinCeros(importes(QStringLiteral("SELECT CUENTA, SALDO_PARCIAL FROM AUX_MAYORES WHERE USUARIO = ? AND TC IS NOT NULL"),
                                {kPuesto})),
              SinCeros(deuda));
    EXPECT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND [IMPORTE-HABER] > 0 AND TC IS NOT NULL"),
                     {kPuesto}),
              0)
        << "purchases: the voucher amount in the credit column";
}

// With Proyeccion on, the two dates of the parameters limit the due date. The window starts after
// kHasta, so the vouchers it keeps are not yet due on that day.
TEST_F(CtaCteDemo, ProyeccionPorVencimiento)
{
    // A window of due dates: only vouchers falling due in it remain.
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::Resumido);
    p.FechaDesde = QStringLiteral("01/07/2025");
    p.FechaHasta = QStringLiteral("31/12/2025");
    p.Proyeccion = true;
    corre(p);
    // The pro-forma invoice falls due inside the window; its presence shows the check below is not
    // passing on an empty result.
    EXPECT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TC = 'FP'"), {kPuesto}), 0);
    // The upper limit carries a time because the dates are compared as text: "2025-12-31 00:00:00"
    // sorts after "2025-12-31" and would be taken for a date outside the window.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TC IS NOT NULL AND "
                                    "(VENCIMIENTO < '2025-07-01' OR VENCIMIENTO > '2025-12-31 23:59:59')"),
                     {kPuesto}),
              0);
}

// ---- movements -----------------------------------------------------------------

TEST_F(CtaCteDemo, MovimientosDelPeriodo)
{
    // The same two days as the text dates given to the run, as values to bind into the direct
    // questions.
    const QVariantList periodo{QDate(2024, 1, 1), QDate(2025, 3, 31)};
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::CuentaCorriente);
    p.FechaDesde = QStringLiteral("01/01/2024");
    p.FechaHasta = QStringLiteral("31/03/2025");
    corre(p);
    // %1 is the side, D or H; the two question marks take the period. Summary, opening balance and
    // closing entries are left out, so only ordinary movements count towards the amounts.
    const QString lineas = QStringLiteral("SELECT CUENTA, IMPORTE FROM MV_ASIENTOS WHERE [DEBE-HABER] = '%1' AND ESRESUMEN = 0 "
                                          "AND ES_SALDO_APERTURA = 0 AND ifnull(EsCierre, 0) = 0 AND FECHA BETWEEN ? AND ? "
                                          "AND CUENTA BETWEEN '112010001' AND '112019999'");
    const Importes debe = importes(lineas.arg(QStringLiteral("D")), periodo);
    const Importes haber = importes(lineas.arg(QStringLiteral("H")), periodo);
    // An empty period would make the comparisons below hold trivially.
    ASSERT_FALSE(debe.isEmpty());
    // The period's rows, and before them the movements that open each
    // account's statement with its balance.
    const QVariantList antes{QDate(1753, 1, 1), QDate(2023, 12, 31)};
    // The same three checks for each window: fechas goes into the question over the ledger,
    // condicion into the one over the work table. Both have to describe the same days.
    for (const auto &[fechas, condicion] : {std::pair{periodo, QStringLiteral("FECHA >= '2024-01-01'")},
                                            std::pair{antes, QStringLiteral("FECHA < '2024-01-01'")}}) {
        // Adds the window's condition to any failure message, since both passes fail at the same
        // lines.
        SCOPED_TRACE(condicion.toStdString());
        // Without IS NOT NULL, an account that has only credits would become a key of this map,
        // while the direct question does not return it, and the two would differ.
        EXPECT_EQ(importes(QStringLiteral("SELECT CUENTA, [IMPORTE-DEBE] FROM AUX_MAYORES WHERE USUARIO = ? AND "
                                          "[IMPORTE-DEBE] IS NOT NULL AND ") + condicion,
                           {kPuesto}),
                  importes(lineas.arg(QStringLiteral("D")), fechas));
        EXPECT_EQ(importes(QStringLiteral("SELECT CUENTA, [IMPORTE-HABER] FROM AUX_MAYORES WHERE USUARIO = ? AND "
                                          "[IMPORTE-HABER] IS NOT NULL AND ") + condicion,
                           {kPuesto}),
                  importes(lineas.arg(QStringLiteral("H")), fechas));
        // Counts lines instead of adding amounts, so a row split in two or two rows merged would
        // show even with the totals right. The ledger side leaves out only summary entries here,
        // unlike the amounts above.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TC IS NOT NULL AND ") + condicion,
                         {kPuesto}),
                  cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ESRESUMEN = 0 AND FECHA BETWEEN ? AND ? "
                                        "AND CUENTA BETWEEN '112010001' AND '112019999'"),
                         fechas));
    }
    EXPECT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND FECHA < '2024-01-01'"), {kPuesto}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND SALDO_ACTUAL IS NULL"), {kPuesto}), 0);
    // Invoices made from a delivery note name it; the others keep the ledger's text.
    EXPECT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND DETALLE LIKE 'RM%'"), {kPuesto}), 0);
    // Limited to the rows of the period; those that open the statement are not required to have a
    // text.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TC IS NOT NULL "
                                    "AND ifnull(DETALLE, '') = '' AND FECHA >= '2024-01-01'"),
                     {kPuesto}),
              0);
    // The balance at the end of the period on every row.
    const Importes saldos = saldosDelMayor(QStringLiteral("112010001"), QStringLiteral("112019999"), QDate(2025, 3, 31));
    // Accounts without a single movement are listed as well, so the count is set against the chart
    // of accounts and not against the ledger.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(DISTINCT CUENTA) FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto}),
              cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0 AND CODIGO BETWEEN '112010001' AND '112019999'")));
    // Every row carries the closing balance of its account, so one value per account is needed:
    // importes would add them up, and three rows of 500 would read as 1500.
    const Importes porCuenta = importes(QStringLiteral("SELECT CUENTA, MAX(SALDO_ACTUAL) FROM AUX_MAYORES WHERE USUARIO = ? "
                                                       "GROUP BY CUENTA"),
                                        {kPuesto});
    EXPECT_EQ(SinCeros(porCuenta), SinCeros(saldos));

    // A vendor range keeps the accounts of those vendors, with their vendor.
    ParametrosCtaCte v = parametros(TipoReporteCtaCte::CuentaCorriente);
    // Only the upper vendor is given. The lower one stays empty and has to work as "from the
    // first".
    v.VendedorHasta = QStringLiteral("1");
    corre(v);
    // The run writes the codes back right-aligned to four characters. Compared as text, that keeps
    // them in numeric order: "   2" comes before "  10", while "2" would come after "10".
    EXPECT_EQ(v.VendedorDesde, QStringLiteral("    "));
    EXPECT_EQ(v.VendedorHasta, QStringLiteral("   1"));
    EXPECT_GT(filasPuesto(), 0);
    // A row without vendor is accepted; a row with any vendor other than 1 is not.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TC IS NOT NULL "
                                    "AND ifnull(IdVendedor, '') NOT IN ('', '   1')"),
                     {kPuesto}),
              0);
}

// Three kinds of row join the movements in the same table and are told apart by their columns:
// article lines have SECUENCIA, applications have AP_TCO, and a delivery note's own row has
// neither.
TEST_F(CtaCteDemo, AgregadosPorLosProcedimientos)
{
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::CuentaCorriente);
    p.FechaDesde = QStringLiteral("01/01/2025");
    p.IncluirRemitos = true;
    p.VerDetalle = true;
    p.VerAplicacion = true;
    corre(p);
    EXPECT_TRUE(banner.eventos.contains(QStringLiteral("mostrar:Agregando remitos Pendientes de Facturar|...")));
    // Delivery notes not yet invoiced of the period.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TC = 'RM' "
                                    "AND SECUENCIA IS NULL AND AP_TCO IS NULL"),
                     {kPuesto}),
              cuenta(QStringLiteral("SELECT COUNT(*) FROM V_REMITOSPENDIENTES2 WHERE fecha >= '2025-01-01' "
                                    "AND CUENTA BETWEEN '112010001' AND '112019999'")));
    // Article lines of the vouchers and of those notes, and the applications of the receipts.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND SECUENCIA IS NOT NULL"), {kPuesto}),
              cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS i WHERE EXISTS (SELECT 1 FROM MV_ASIENTOS a "
                                    "WHERE a.TC = i.TC AND a.SUCURSAL || a.NUMERO || a.LETRA = i.IDCOMPROBANTE "
                                    "AND a.ESRESUMEN = 0 AND a.FECHA BETWEEN '2025-01-01' AND '2025-06-30' "
                                    "AND a.CUENTA BETWEEN '112010001' AND '112019999') OR EXISTS (SELECT 1 FROM "
                                    "V_REMITOSPENDIENTES2 r WHERE r.TC = i.TC AND r.idcomprobante = i.IDCOMPROBANTE "
                                    "AND r.fecha >= '2025-01-01' AND r.CUENTA BETWEEN '112010001' AND '112019999')")));
    // The applied amounts of a single receipt, added over the rows that name the vouchers it
    // settles.
    EXPECT_EQ(importe(QStringLiteral("SELECT SUM(Adicional2) FROM AUX_MAYORES WHERE USUARIO = ? AND AP_TCO IS NOT NULL "
                                     "AND TC = 'CB' AND NUMERO = '00000001' AND SUCURSAL = '0009'"),
                      {kPuesto}),
              Currency::desdeEntero(181500));

    // A failing procedure stops the run like any other statement.
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("DROP TABLE V_MV_CPTEINSUMOS")));
    GeneraAuxiliarCtaCte(p, entorno());
    EXPECT_TRUE(p.HuboError);
    // Neither the rows of the run that failed nor those of the successful one before it remain.
    EXPECT_EQ(filasPuesto(), 0);
}

// ---- sales and purchase book ------------------------------------------------

TEST_F(CtaCteDemo, LibroIvaVentasYCompras)
{
    // %1 takes the columns, %2 the side of the book, %3 and %4 the account range. The period is
    // fixed in the text and must match the dates of the runs in this test.
    const QString libro = QStringLiteral(
        "SELECT %1 FROM MV_ASIENTOS WHERE LIVA_TIPO = '%2' AND FECHA BETWEEN '2025-01-01' AND '2025-06-30' "
        "AND CUENTA BETWEEN '%3' AND '%4'");
    const auto directo = [&](const QString &columnas, const char *lado, const char *desde, const char *hasta) {
        return importe(libro.arg(columnas, QLatin1StringView(lado), QLatin1StringView(desde), QLatin1StringView(hasta)));
    };
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::LibroIva);
    p.FechaDesde = QStringLiteral("01/01/2025");
    corre(p);
    // The direct count comes back as Currency like the other results, hence the conversion before
    // comparing it with an int.
    EXPECT_EQ(filasPuesto(), directo(QStringLiteral("COUNT(*)"), "VENTAS", "112010001", "112019999").aDouble());
    // In the book the two amount columns change meaning: the credit column holds the net taxed
    // amount and the debit column the VAT.
    EXPECT_EQ(importe(QStringLiteral("SELECT SUM([IMPORTE-HABER]) FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto}),
              directo(QStringLiteral("SUM(LIVA_ImpNetoGrav)"), "VENTAS", "112010001", "112019999"));
    // Each figure has its own ifnull because a sum with Null is Null in SQL: 21000 plus a missing
    // second figure would give Null, and SUM would skip that invoice's VAT altogether.
    EXPECT_EQ(importe(QStringLiteral("SELECT SUM([IMPORTE-DEBE]) FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto}),
              directo(QStringLiteral("SUM(ifnull(LIVA_ImpIVA,0)+ifnull(LIVA_ImpIVAREC,0)+ifnull(LIVA_ImpIVA2,0)"
                                     "+ifnull(LIVA_ImpIVA3,0)+ifnull(LIVA_ImpIVA4,0))"),
                      "VENTAS", "112010001", "112019999"));
    // The demo's invoices with a missing VAT figure still carry their VAT.
    EXPECT_EQ(importe(QStringLiteral("SELECT [IMPORTE-DEBE] FROM AUX_MAYORES WHERE USUARIO = ? AND SUCURSAL = '0009' "
                                     "AND NUMERO = '00000001' AND TC = 'FC'"),
                      {kPuesto}),
              Currency::desdeEntero(21000));
    // Four digits of branch, eight of number and the letter: 0009, 00000002 and A.
    EXPECT_EQ(texto(QStringLiteral("SELECT IdComprobante FROM AUX_MAYORES WHERE USUARIO = ? AND SUCURSAL = '0009' "
                                   "AND NUMERO = '00000002' AND TC = 'FC'"),
                    {kPuesto}),
              QStringLiteral("000900000002A"));
    // A line without vendor takes its account's.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES m JOIN MA_CUENTASADIC d ON d.CODIGO = m.CUENTA "
                                    "WHERE m.USUARIO = ? AND ifnull(m.IdVendedor, '') = '' AND ifnull(d.IdVendedor, '') <> ''"),
                     {kPuesto}),
              0);
    // Pro-forma vouchers stay out unless asked for, even though entorno allows them.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TC IN ('FP', 'NCFP')"), {kPuesto}), 0);

    // With pro-forma vouchers: zero amounts, the signed amount in the balances.
    p = parametros(TipoReporteCtaCte::LibroIva);
    p.IncluirProforma = true;
    corre(p);
    // The flag survives because this user may see such vouchers; the run further down clears it.
    EXPECT_TRUE(p.IncluirProforma);
    // The credit note counts as minus 5000 in both balance columns, while its two book columns
    // stay at 0 so that it does not change the totals for net and VAT.
    EXPECT_EQ(importe(QStringLiteral("SELECT SALDO_PARCIAL FROM AUX_MAYORES WHERE USUARIO = ? AND TC = 'NCFP' "
                                     "AND [IMPORTE-DEBE] = 0 AND [IMPORTE-HABER] = 0 AND SALDO_ACTUAL = SALDO_PARCIAL"),
                      {kPuesto}),
              Currency::desdeEntero(-5000));
    // A user who may not see pro-forma vouchers does not get them.
    EntornoCtaCte sinProforma = entorno();
    sinProforma.usaFacturaProforma = false;
    // The same parameters, still asking for pro-forma vouchers: permission comes from the
    // environment and prevails over the request.
    corre(p, sinProforma);
    // The run clears the flag in the caller's own parameters, so the caller can see what was
    // really included.
    EXPECT_FALSE(p.IncluirProforma);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TC IN ('FP', 'NCFP')"), {kPuesto}), 0);

    // Purchases book: same columns, the supplier lines of the book.
    ParametrosCtaCte c = parametros(TipoReporteCtaCte::LibroIva, QStringLiteral("211010001"), QStringLiteral("211019999"));
    c.VentasCompras = QStringLiteral("COMPRAS");
    c.FechaDesde = QStringLiteral("01/01/2025");
    c.IncluirProforma = true;
    corre(c);
    EXPECT_EQ(importe(QStringLiteral("SELECT SUM([IMPORTE-HABER]) FROM AUX_MAYORES WHERE USUARIO = ? AND IdComprobante IS NOT NULL"),
                      {kPuesto}),
              directo(QStringLiteral("SUM(LIVA_ImpNetoGrav)"), "COMPRAS", "211010001", "211019999"));
    // Pro-forma invoices less their credit notes on the purchases side, where invoices count as
    // positive here, not as credits.
    EXPECT_EQ(importe(QStringLiteral("SELECT SUM(SALDO_PARCIAL) FROM AUX_MAYORES WHERE USUARIO = ? AND TC IN ('FPC', 'NCCP')"),
                      {kPuesto}),
              Currency::desdeEntero(7000));
}

TEST_F(CtaCteDemo, RemitosDelLibroUnaVezPorCuenta)
{
    // An account of its own: one book line of 1000 and two pending notes of 100 and 50.
    const QString cta = QStringLiteral("112019990");
    // Net and VAT add up to each total: 826.45 + 173.55 = 1000 and 82.64 + 17.36 = 100. The second
    // note leaves its VAT as Null on purpose.
    ASSERT_TRUE(base().EjecutaLote(
        {QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA, TITULO) VALUES ('%1', 'Prueba', 'CL', 0)").arg(cta),
         QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, FECHA, IMPORTE, [DEBE-HABER], "
                        "ESRESUMEN, LIVA_TIPO, LIVA_ImpNetoGrav, LIVA_ImpIVA, LIVA_TOTAL) VALUES ('FC', '0008', '00000001', "
                        "'A', '%1', '2025-06-10 00:00:00', 1000, 'D', 0, 'Ventas', 826.45, 173.55, 1000)").arg(cta),
         QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, IMPORTE_S_IVA, ImporteIva, "
                        "ANULADA) VALUES ('RM', '000800000001R', '%1', '2025-06-11 00:00:00', 100, 82.64, 17.36, 0)").arg(cta),
         QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, IMPORTE_S_IVA, ImporteIva, "
                        "ANULADA) VALUES ('RM', '000800000002R', '%1', '2025-06-12 00:00:00', 50, 41.32, NULL, 0)").arg(cta)}))
        << base().Errors().descripciones().toStdString();
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::LibroIva, cta, cta);
    p.FechaDesde = QStringLiteral("01/06/2025");
    p.IncluirRemitos = true;
    corre(p);
    // Type and number make each key unique here, so importes adds nothing together and every
    // balance is seen as it was written.
    const Importes porComprobante = importes(QStringLiteral("SELECT CONCAT(TC, NUMERO), SALDO_ACTUAL FROM AUX_MAYORES "
                                                            "WHERE USUARIO = ?"),
                                             {kPuesto});
    // The notes of the account total 100 + 50 = 150. The invoice shows 1000 + 150 = 1150 and each
    // note shows 150. Adding the total once per note would give 1300 on the invoice.
    EXPECT_EQ(porComprobante, (Importes{{QStringLiteral("FC00000001"), Currency::desdeEntero(1150)},
                                        {QStringLiteral("RM00000001"), Currency::desdeEntero(150)},
                                        {QStringLiteral("RM00000002"), Currency::desdeEntero(150)}}));
    // The note's VAT with a missing figure counted as 0.
    EXPECT_EQ(importe(QStringLiteral("SELECT [IMPORTE-DEBE] FROM AUX_MAYORES WHERE USUARIO = ? AND NUMERO = '00000002' AND TC = 'RM'"),
                      {kPuesto}),
              Currency());
    // The note is stored with a single joined key, 000800000001R; the run has to cut it into
    // branch, number and letter.
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT(SUCURSAL, '|', NUMERO, '|', LETRA) FROM AUX_MAYORES WHERE USUARIO = ? "
                                   "AND NUMERO = '00000001' AND TC = 'RM'"),
                    {kPuesto}),
              QStringLiteral("0008|00000001|R"));
}

// ---- collections and payments ----------------------------------------------

TEST_F(CtaCteDemo, CobranzasConSusDemoras)
{
    // Receipts of a quarter, with the delay of each one and the vouchers it was applied to. The
    // later runs of the test reuse these parameters with single options changed.
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::Cobranzas);
    p.FechaDesde = QStringLiteral("01/04/2025");
    p.CalcularDemoras = true;
    p.VerAplicacion = true;
    corre(p);
    // The two ordinary receipt types only. Pro-forma receipts are not asked for in the first run
    // and must not be in the count.
    const QString recibos = QStringLiteral(
        "SELECT %1 FROM MV_ASIENTOS WHERE TC IN ('CB', 'CBCT') AND [DEBE-HABER] = 'H' "
        "AND FECHA BETWEEN '2025-04-01' AND '2025-06-30' AND CUENTA BETWEEN '112010001' AND '112019999'");
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND AP_TCO IS NULL"), {kPuesto}),
              cuenta(recibos.arg(QStringLiteral("COUNT(*)"))));
    // Added over all the workstation's rows, applications included: an application that carried an
    // amount in this column would count its receipt twice.
    EXPECT_EQ(importe(QStringLiteral("SELECT SUM([IMPORTE-HABER]) FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto}),
              importe(recibos.arg(QStringLiteral("SUM(IMPORTE)"))));
    // Gives delay and text as "delay/text", or "sin fila" when the receipt has no row, so a
    // missing row is not confused with an empty delay. Application rows are left out because they
    // share the receipt's type and number.
    auto demora = [&](const char *tc, const char *numero) {
        Recordset rs;
        base().AbreRecordset(QStringLiteral("SELECT Adicional6, DETALLE FROM AUX_MAYORES WHERE USUARIO = ? AND TC = ? "
                                            "AND SUCURSAL = '0009' AND NUMERO = ? AND AP_TCO IS NULL"),
                             rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                             {kPuesto, QString::fromLatin1(tc), QString::fromLatin1(numero)});
        return rs.Eof() ? QStringLiteral("sin fila") : rs.valor(0).toString() + u'/' + rs.valor(1).toString();
    };
    // 30 and 21 days: 25.5 to the even 26. A payment on account: 0, no text.
    EXPECT_EQ(demora("CB", "00000001"), QStringLiteral("26/30 | 21"));
    EXPECT_EQ(demora("CB", "00000002"), QStringLiteral("0/"));
    // The pro-forma receipt exists in the demo but was not asked for; the run with IncluirProforma
    // finds it further down.
    EXPECT_EQ(demora("CBFP", "00000001"), QStringLiteral("sin fila"));
    // The applications as rows of their own, without delay.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND AP_TCO IS NOT NULL "
                                    "AND Adicional6 IS NULL"),
                     {kPuesto}),
              cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION p WHERE EXISTS (SELECT 1 FROM MV_ASIENTOS a WHERE "
                                    "a.TC = p.TC AND a.SUCURSAL = p.SUCURSAL AND a.NUMERO = p.NUMERO AND a.LETRA = p.LETRA "
                                    "AND a.CUENTA = p.CUENTA AND a.TC IN ('CB', 'CBCT') AND a.[DEBE-HABER] = 'H' "
                                    "AND a.FECHA BETWEEN '2025-04-01' AND '2025-06-30' "
                                    "AND a.CUENTA BETWEEN '112010001' AND '112019999')")));

    // With pro-forma receipts: one paid before the voucher fell due.
    p.IncluirProforma = true;
    // Turned off again, so this run writes the receipts without rows for their applications.
    p.VerAplicacion = false;
    corre(p);
    // A payment before the due date counts as a negative delay instead of being cut off at 0.
    EXPECT_EQ(demora("CBFP", "00000001"), QStringLiteral("-18/-18"));

    // Payments to suppliers, as credits too.
    ParametrosCtaCte c = parametros(TipoReporteCtaCte::Cobranzas, QStringLiteral("211010001"), QStringLiteral("211019999"));
    c.VentasCompras = QStringLiteral("COMPRAS");
    c.FechaDesde = QStringLiteral("01/06/2025");
    c.CalcularDemoras = true;
    c.IncluirProforma = true;
    corre(c);
    EXPECT_EQ(demora("OPG", "00000001"), QStringLiteral("25/25"));
    EXPECT_EQ(demora("PGFP", "00000001"), QStringLiteral("10/10"));
    // A payment must be positive in the credit column and repeated in SALDO_PARCIAL, the same
    // layout as the customers' receipts.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND "
                                    "([IMPORTE-HABER] <= 0 OR SALDO_PARCIAL <> [IMPORTE-HABER])"),
                     {kPuesto}),
              0);

    // Without delays the ledger's text stays.
    p.CalcularDemoras = false;
    corre(p);
    // Nothing before the slash: the delay column stays empty instead of 0, which would mean paid
    // without delay.
    EXPECT_EQ(demora("CB", "00000001"), QStringLiteral("/Recibo X 0009-00000001"));
}

TEST_F(CtaCteDemo, ComprasYUnidadDeNegocio)
{
    // Suppliers' balances from the title account: cheques issued still to fall due.
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::Saldos, QStringLiteral("211010000"), QStringLiteral("211019999"));
    p.VentasCompras = QStringLiteral("COMPRAS");
    corre(p);
    // A lower limit, so further cheques of this supplier in the demo would not break the check.
    EXPECT_GE(importe(QStringLiteral("SELECT SALDO_ANTERIOR FROM AUX_MAYORES WHERE USUARIO = ? AND CUENTA = ?"),
                      {kPuesto, proveedor}),
              Currency::desdeEntero(24200));
    EXPECT_EQ(importes(QStringLiteral("SELECT CUENTA, SALDO_ACTUAL FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto}),
              saldosDelMayor(QStringLiteral("211010000"), QStringLiteral("211019999"), kHasta));

    // One business unit: the unit's views and conditions; rows that carry no
    // unit keep what they had (the balance of every unit, no cheques).
    ParametrosCtaCte u = parametros(TipoReporteCtaCte::Saldos, QStringLiteral("112010000"));
    u.UnidadNegocio = QStringLiteral("1");
    corre(u);
    // The same totals as a run without a unit: choosing unit 1 does not reduce these balances.
    EXPECT_EQ(importes(QStringLiteral("SELECT CUENTA, SALDO_ACTUAL FROM AUX_MAYORES WHERE USUARIO = ?"), {kPuesto}),
              saldosDelMayor(QStringLiteral("112010000"), QStringLiteral("112019999"), kHasta));
    // Null here, not 0: with a unit chosen, nothing is written to the cheques column.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND SALDO_ANTERIOR IS NOT NULL"),
                     {kPuesto}),
              0);
    // The same unit from the first posting account. This start takes the balances from the ledger
    // lines, where the unit is a condition, so they come out at 0 instead of the full balance.
    u = parametros(TipoReporteCtaCte::Saldos);
    u.UnidadNegocio = QStringLiteral("1");
    corre(u);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND SALDO_ACTUAL <> 0"), {kPuesto}), 0);

    // Supplier movements with their pending delivery notes, article lines
    // and payment applications.
    ParametrosCtaCte m = parametros(TipoReporteCtaCte::CuentaCorriente, QStringLiteral("211010001"), QStringLiteral("211019999"));
    m.VentasCompras = QStringLiteral("COMPRAS");
    m.IncluirRemitos = true;
    m.VerDetalle = true;
    m.VerAplicacion = true;
    corre(m);
    // A pending supplier note enters with a negative partial balance. The period from 1980 takes
    // in all of them, so the direct count needs no dates.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TC = 'RMC' "
                                    "AND SECUENCIA IS NULL AND SALDO_PARCIAL < 0"),
                     {kPuesto}),
              cuenta(QStringLiteral("SELECT COUNT(*) FROM C_REMITOSPENDIENTES WHERE CUENTA BETWEEN '211010001' AND '211019999'")));
    EXPECT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND SECUENCIA IS NOT NULL AND TC = 'FCC'"),
                     {kPuesto}),
              0);
    // One payment order, followed through its application to the purchase invoices, must account
    // for its whole amount.
    EXPECT_EQ(importe(QStringLiteral("SELECT SUM(Adicional2) FROM AUX_MAYORES WHERE USUARIO = ? AND AP_TCO = 'FCC' "
                                     "AND TC = 'OPG' AND SUCURSAL = '0009'"),
                      {kPuesto}),
              Currency::desdeEntero(24200));
}

// ---- the run itself --------------------------------------------------------------

TEST_F(CtaCteDemo, PreambuloYCartel)
{
    // No report type: this workstation's old rows go, the accounts are listed.
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::Saldos);
    corre(p);
    // There must be rows for the next run to clear.
    ASSERT_GT(filasPuesto(), 0);
    // Type 0 matches no report and the empty upper account means no upper limit, so the account
    // list runs to the end of the chart.
    p = parametros(0, QStringLiteral("112010001"), QString());
    // The first run left its own events, which would mix with the ones compared below.
    banner.eventos.clear();
    corre(p);
    EXPECT_EQ(filasPuesto(), 0);
    EXPECT_EQ(cuentasPuesto(), cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO >= '112010001'")));
    // The banner opens and closes even when there is no report to build, with no progress line in
    // between.
    EXPECT_EQ(banner.eventos, (QStringList{QStringLiteral("inicio:Generando Reporte de Saldos"), QStringLiteral("cerrar")}));

    // The banner's lines of a balance run, and none without MostrarCartel.
    banner.eventos.clear();
    p = parametros(TipoReporteCtaCte::SaldosControlCredito);
    corre(p);
    // The exact texts in the exact order, 89% after 97% included. A change to the run's progress
    // lines has to be made here too.
    EXPECT_EQ(banner.eventos,
              (QStringList{QStringLiteral("inicio:Generando Reporte de Saldos"),
                           QStringLiteral("mostrar:Generando Reporte|95% Completado"),
                           QStringLiteral("mostrar:Generando Reporte|96% Completado"),
                           QStringLiteral("mostrar:Generando Reporte|97% Completado"),
                           QStringLiteral("mostrar:Generando Reporte|89% Completado"), QStringLiteral("cerrar")}));
    banner.eventos.clear();
    p.MostrarCartel = false;
    corre(p);
    EXPECT_TRUE(banner.eventos.isEmpty());
    // No message box appeared in any of the runs of this test.
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(CtaCteDemo, UnaFallaALaMitadVaciaLasFilasDelPuesto)
{
    // The credit lines of a movements run fail, after its debit lines went in.
    // (Straight on the engine: the data layer would split the trigger at its ";".)
    QSqlQuery q(base().conexion().db());
    // The debit lines leave the credit column Null and pass; the first credit line raises. USUARIO
    // IS NOT NULL leaves rows without owner out of it.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "CREATE TRIGGER falla_haber BEFORE INSERT ON AUX_MAYORES WHEN NEW.[IMPORTE-HABER] IS NOT NULL "
        "AND NEW.USUARIO IS NOT NULL BEGIN SELECT RAISE(ABORT, 'Falla de prueba'); END")));
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::CuentaCorriente);
    // Called directly because corre would report the expected failure as an error of the test.
    GeneraAuxiliarCtaCte(p, entorno());
    EXPECT_TRUE(p.HuboError);
    EXPECT_EQ(filasPuesto(), 0);
    // The account list is cleared together with the report lines.
    EXPECT_EQ(cuentasPuesto(), 0);
    // An ASSERT, because the lines below read the first entry and need it to exist. Exactly one
    // box also means the failure is not announced twice.
    ASSERT_EQ(cajas.llamadas.size(), 1);
    // Fixed opening, then the engine's own message. Only start and end are compared, which leaves
    // room for further detail between them.
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(
        QStringLiteral("Se ha detectado un error durante la generacion del reporte...\r\nFalla de prueba")));
    EXPECT_TRUE(cajas.llamadas[0].mensaje.endsWith(QStringLiteral("\r\n\r\nPor favor, vuelva a intentarlo")));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
    // The banner is closed on the failure path too; otherwise it would stay on screen.
    EXPECT_EQ(banner.eventos.last(), QStringLiteral("cerrar"));
    // This progress line belongs to a later step, so its absence shows that the run stopped at the
    // failure.
    EXPECT_FALSE(banner.eventos.contains(QStringLiteral("mostrar:Generando Reporte|80 % Completado")));

    // A date that is not a date fails the same way.
    cajas.llamadas.clear();
    ParametrosCtaCte f = parametros(TipoReporteCtaCte::Saldos);
    // Well formed as text but not a day of the calendar. The message must quote it, which also
    // tells this failure from the one the trigger raises.
    f.FechaHasta = QStringLiteral("31/02/2025");
    GeneraAuxiliarCtaCte(f, entorno());
    EXPECT_TRUE(f.HuboError);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("31/02/2025")));
}

TEST_F(CtaCteDemo, ErrorDeEjecucionAbandonadoOIgnorado)
{
    // Declared before the environment whose handler refers to it, and shared by both runs, so its
    // size tells how often an error was reported in the whole test.
    QList<int> respuestas;
    EntornoCtaCte e = entorno();
    e.reporta = [&respuestas](const ErrorEjecucion &) {
        respuestas << 0;
        // The entry is added first, so the size is 1 on the first error, which is abandoned; later
        // ones are ignored.
        return respuestas.size() == 1 ? Respuesta::Abortar : Respuesta::Ignorar;
    };
    // The third progress line raises: abandoned, the rows go and the caller knows.
    banner.fallaEn = 3;
    ParametrosCtaCte p = parametros(TipoReporteCtaCte::CuentaCorriente);
    GeneraAuxiliarCtaCte(p, e);
    EXPECT_TRUE(p.HuboError);
    // Once only: abandoning stops the run, so there is no further error to report.
    EXPECT_EQ(respuestas.size(), 1);
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << "told once, by the error reporter";
    EXPECT_EQ(filasPuesto(), 0);
    EXPECT_EQ(cuentasPuesto(), 0);
    EXPECT_EQ(banner.eventos.last(), QStringLiteral("cerrar"));

    // Ignored: the run goes on with the next step and ends well.
    banner.mostrados = 0;
    p = parametros(TipoReporteCtaCte::CuentaCorriente);
    GeneraAuxiliarCtaCte(p, e);
    EXPECT_FALSE(p.HuboError);
    // The error did occur in this run as well; HuboError is false because it was ignored, not
    // because nothing happened.
    EXPECT_EQ(respuestas.size(), 2);
    // Ignoring keeps the rows, unlike abandoning, which empties them.
    EXPECT_GT(filasPuesto(), 0);
}
