// The statements run on the demo database: the field checks as a table; for
// each kind of report the request handed to the report engine (report file,
// selection formula, formula lines, sort fields, subreports) against the
// texts the run must write, and the rendered report's totals against the
// rows it reads; the rows of a further database; the early ends.

#include "core/conexiones_registradas.h"
#include "core/configuracion.h"
#include "reports/statements/entorno_estados_demo.h"
#include "core/empresa.h"
#include "platform/fechas.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "reports/statements/campo_valida_vc.h"
#include "reports/statements/corrida_ventas_compras.h"
#include "reports/statements/otra_base.h"

#include "support/lector_xlsx.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Google Test writes std::string into its messages, so the QString texts shown when a check fails
// go through here first.
std::string s(const QString &q) { return q.toStdString(); }

// A report cell's amount: read from the database, or summed by the report.
Currency moneda(const QVariant &v)
{
    // A variant that already holds a Currency is unwrapped as it is; anything else is converted.
    // The checks can therefore compare cells read from the database with balances the report
    // worked out itself, without knowing which kind a cell holds.
    return v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>() : Currency::desdeVariant(v);
}

// The banner's calls are not what these tests look at.
class CartelMudo : public CartelEspera {
public:
    // The run is handed this object through the environment, so the calls have to exist even
    // though they do nothing.
    void CartelInicio(const QString &, int) override {}
    void CartelMostrar(bool &cancelado, const std::optional<QVariant> &, const std::optional<QVariant> &,
                       const std::optional<QVariant> &) override
    {
        // The flag is an output of the call: clearing it answers that nobody asked to cancel, so a
        // run that reads it after the call goes on to its end.
        cancelado = false;
    }
    void CartelCerrar() override {}
};

// Common ground for the tests below. SetUp fixes the sales side, two customers and the fiscal
// period; formulario builds a form, corre runs it, and the run leaves its request in control.
// total then reads the report back from that request, so the checks on formulas and totals refer
// to the latest run and have to follow it.
class VentasComprasDemo : public EntornoEstadosDemo {
protected:
    void SetUp() override
    {
        EntornoEstadosDemo::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this test
        // the queries below would run on a database that may not be ready.
        if (HasFatalFailure()) return;
        ctx.sesion.gParametroAdicional = QStringLiteral("V");
        // The work table AUX_MAYORES keeps the rows of each workstation under USUARIO; the tests
        // use this identity to count the rows of their own runs.
        id = ctx.sesion.gIdentidadPuesto;
        // Ordering by code puts clienteA before clienteB, so the pair can serve as the from and to
        // of an account range. The offsets 1 and 2 take the second and third customer.
        clienteA = texto(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO LIMIT 1 OFFSET 1"));
        clienteB = texto(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO LIMIT 1 OFFSET 2"));
        ASSERT_FALSE(clienteA.isEmpty());
        periodo = UltimoPeriodoEjercicio();
    }

    // A form as the main window leaves it: periodo, the account range, the option.
    FormularioVC formulario(int opcion, const QString &desde, const QString &hasta)
    {
        // The dates stay empty unless a test types them. The run then covers 01/01/1980 to 31/12
        // of the period, which is why those dates turn up in several expected formulas although no
        // test sets them.
        FormularioVC f;
        f.EsPara = true;
        f.opcion = opcion;
        f.campo(CampoVC::Periodo) = periodo;
        f.campo(CampoVC::CuentaDesde) = desde;
        f.campo(CampoVC::CuentaHasta) = hasta;
        return f;
    }
    EntornoCorridaVC entorno()
    {
        EntornoCorridaVC e = entornoCorrida(control, QStringLiteral("CRM_pagina.html"));
        // The environment holds pointers into the fixture, here and in the callback below, so it
        // must not outlive the test that asked for it.
        e.cartel = &banner;
        // Stands in for the question about which summaries to print: it notes the argument of each
        // call and gives back the member's text. The text is read when the run asks, so a test may
        // set resumenes at any time before it calls corre.
        e.resumenes = [this](bool esPara) {
            resumenesPedidos << esPara;
            return resumenes;
        };
        return e;
    }
    ResultadoCorridaVC corre(FormularioVC &f) { return corre(f, entorno()); }
    ResultadoCorridaVC corre(FormularioVC &f, const EntornoCorridaVC &e)
    {
        // The page of an earlier run in the same test is removed first; otherwise paginaEscrita
        // could find the old file and report a page this run did not write.
        QFile::remove(e.archivoPagina);
        return AceptarVentasCompras(f, e);
    }

    QString texto(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toString(); }
    int entero(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toInt(); }
    // Expected amounts are turned into Currency, so they are compared in the same type as the
    // report's totals and not as floating point numbers.
    Currency importe(const QString &sql, const QVariantList &v = {}) { return Currency::desdeVariant(valor(sql, v)); }

    // The report as the engine's request reads it: the grand total of a column.
    Currency total(const QString &columna, TablaReporte *salida = nullptr)
    {
        // Builds the report again from the request of the latest corre, reading the database at
        // the moment of the call. A change to the work rows between the run and this call would
        // therefore show in the result.
        TablaReporte t;
        const ResultadoSalida r = LeeTablaReporte(ctx.gBase(), control.Solicitud(), t);
        EXPECT_TRUE(r.ok) << s(r.error);
        // The table is handed over before the column is looked up. Several tests call total just
        // for this and ignore the amount it returns.
        if (salida) *salida = t;
        const int c = int(t.columnas.indexOf(columna));
        EXPECT_GE(c, 0) << s(columna);
        // The amount is taken from the first grand total line among the lines to be drawn, so it
        // is the figure the reader of the report would see and not a sum made here over the rows.
        for (const LineaReporte &l : t.lineasADibujar())
            if (l.clase == LineaReporte::TotalGeneral) return l.totales.value(c).value<Currency>();
        // A report without a grand total line gives zero. A test that expects zero could pass for
        // that reason alone, so the tests take care to choose data with an amount.
        return Currency();
    }
    // A slot the run did not fill reads as an empty text, the same as a slot filled with an empty
    // text; the checks against QString() accept both.
    QString formula(int slot) const { return control.Formulas.value(slot); }
    bool paginaEscrita() const
    {
        // A missing file, an empty one and one without an html tag all count as not written.
        QFile f(dir.filePath(QStringLiteral("CRM_pagina.html")));
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("<html");
    }
    QString mensajes() const
    {
        // Joins the texts of the message boxes shown so far, so that a failed check also tells
        // what the run said before it stopped.
        QStringList r;
        for (const auto &l : cajas.llamadas) r << l.mensaje;
        return r.join(QStringLiteral(" | "));
    }

    // Each run writes its request here: report file, selection, formulas, sort fields and
    // subreports. It is the one link between corre and the checks.
    ControlReporte control;
    CartelMudo banner;
    QString id, clienteA, clienteB, periodo, resumenes;
    // One entry for each time the run asked for the summaries, so a test can check both that it
    // asked once and with which value.
    QList<bool> resumenesPedidos;
};

// The expected selections are compared character by character, so the leading blank and the one
// before the closing bracket belong to the text. The three kinds are the same ones the SQL of the
// expected totals lists in its IN clauses.
const QString kClientes = QStringLiteral(" ({ma_cuentas.tipovista} = 'CL' OR {ma_cuentas.tipovista} = 'CM' OR {ma_cuentas.tipovista} = 'CB' )");

} // namespace

TEST_F(VentasComprasDemo, ControlDeCamposComoTabla)
{
    const QString ultimo = periodo;
    struct Caso {
        bool esPara;
        int campo;
        QStringList valores;   // index:text pairs set before the check
        QString mensaje;       // empty: the field passes
    };
    // Accounts are compared as text: from 9 to 10 is inverted, because '9' sorts after '1',
    // although the numbers are in order. An empty from-account or from-date leaves nothing to
    // compare and passes. The unknown period 1999 is refused on an ordinary form and accepted when
    // EsPara is set.
    const QList<Caso> casos = {
        {false, CampoVC::Periodo, {QStringLiteral("0:")}, MensajeCampoVC::PeriodoVacio},
        {false, CampoVC::Periodo, {QStringLiteral("0:1999")}, MensajeCampoVC::PeriodoInexistente},
        {true, CampoVC::Periodo, {QStringLiteral("0:1999")}, QString()},
        {false, CampoVC::Periodo, {QStringLiteral("0:") + ultimo}, QString()},
        {false, CampoVC::CuentaHasta, {QStringLiteral("3:9"), QStringLiteral("4:10")}, MensajeCampoVC::CuentasInvertidas},
        {false, CampoVC::CuentaHasta, {QStringLiteral("3:"), QStringLiteral("4:1")}, QString()},
        {false, CampoVC::FechaDesde, {QStringLiteral("1:31/02/2025")}, MensajeCampoVC::FechaIncorrecta},
        {false, CampoVC::FechaDesde, {QStringLiteral("1:")}, QString()},
        {false, CampoVC::FechaHasta, {QStringLiteral("1:02/01/2025"), QStringLiteral("2:01/01/2025")}, MensajeCampoVC::FechasInvertidas},
        {false, CampoVC::FechaHasta, {QStringLiteral("1:"), QStringLiteral("2:1/13/2025")}, MensajeCampoVC::FechaIncorrecta},
        {false, CampoVC::FechaHasta, {QStringLiteral("1:"), QStringLiteral("2:01/01/2025")}, QString()},
        {false, CampoVC::Rango, {QStringLiteral("13:abc")}, QString()},
    };
    // Each case starts from a fresh form and an empty list of messages, so neither a value nor a
    // box of the case before can decide its result.
    for (const Caso &c : casos) {
        FormularioVC f;
        f.EsPara = c.esPara;
        // The text is cut at its first colon: "1:31/02/2025" puts 31/02/2025 in field 1, and "0:"
        // puts an empty text in field 0.
        for (const QString &v : c.valores) f.campo(v.section(u':', 0, 0).toInt()) = v.section(u':', 1);
        cajas.llamadas.clear();
        CampoValida(c.campo, f);
        const std::string donde = "campo " + std::to_string(c.campo) + " " + s(c.valores.join(u' '));
        // The flag and the message must agree: a field that fails sets Cancelado and shows one
        // box, a field that passes does neither.
        EXPECT_EQ(f.Cancelado, !c.mensaje.isEmpty()) << donde;
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(cajas.llamadas.isEmpty()) << donde << s(mensajes());
        } else {
            // An ASSERT, because the next lines read the first message and must not do so on an
            // empty list.
            ASSERT_EQ(cajas.llamadas.size(), 1) << donde;
            EXPECT_EQ(cajas.llamadas.at(0).mensaje, c.mensaje) << donde;
            EXPECT_EQ(cajas.llamadas.at(0).titulo, MensajeCampoVC::Titulo);
            EXPECT_EQ(cajas.llamadas.at(0).estilo, 64);
        }
    }

    // A valid period brings its description and dates, outside a run only.
    FormularioVC f;
    // Checking the period has effects beyond the verdict: it writes the description, both dates
    // and the session's own period, which is kept as a number.
    f.campo(CampoVC::Periodo) = ultimo;
    CampoValida(CampoVC::Periodo, f);
    EXPECT_EQ(f.lblDescPeriodo, QStringLiteral("Ejercicio ") + ultimo);
    EXPECT_EQ(f.campo(CampoVC::FechaDesde), QStringLiteral("01/01/") + ultimo);
    EXPECT_EQ(f.campo(CampoVC::FechaHasta), QStringLiteral("31/12/") + ultimo);
    EXPECT_EQ(ctx.sesion.gPeriodo, ultimo.toInt());
    // With the flag set, the check must leave the dates alone. The 5th of May typed here would
    // otherwise be replaced by the 1st of January, and a run would cover more than the user asked
    // for.
    f.EnEjecucion = true;
    f.campo(CampoVC::FechaDesde) = QStringLiteral("05/05/") + ultimo;
    CampoValida(CampoVC::Periodo, f);
    EXPECT_EQ(f.campo(CampoVC::FechaDesde), QStringLiteral("05/05/") + ultimo);

    // Dates over two fiscal years show them.
    f.EnEjecucion = false;
    // From December 2024 to January 2025 the dates touch two fiscal years. Checking the to-date is
    // enough to renew the description, which still showed the single year from the checks above.
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/12/2024");
    f.campo(CampoVC::FechaHasta) = QStringLiteral("31/01/2025");
    CampoValida(CampoVC::FechaHasta, f);
    EXPECT_FALSE(f.Cancelado);
    EXPECT_EQ(f.lblDescPeriodo, QStringLiteral("Ejercicio 2024 al 2025"));

    // The from-account by its optional code becomes the code, and fills the empty to-account.
    const QString opcional = texto(QStringLiteral("SELECT CodigoOpcional FROM MA_CUENTAS WHERE CODIGO = ?"), {clienteA});
    // The step is left out when the demo customer has no optional code, since an empty code would
    // test a different case. The comparisons trim the results, as codes may come back padded with
    // blanks.
    if (!opcional.trimmed().isEmpty()) {
        FormularioVC g;
        g.campo(CampoVC::CuentaDesde) = opcional;
        CampoValida(CampoVC::CuentaDesde, g);
        EXPECT_EQ(g.campo(CampoVC::CuentaDesde).trimmed(), clienteA);
        EXPECT_EQ(g.campo(CampoVC::CuentaHasta).trimmed(), clienteA);
    }
}

// Balances of one account without dates, as asked for through the bridge. The test follows one
// request from the form to the page: selection, sort fields, formulas, destination, and finally
// the total against the balance view.
TEST_F(VentasComprasDemo, SaldosDelPuenteDeCuentaCorriente)
{
    FormularioVC f = formulario(2, clienteA, clienteA);
    // The range 0.00 together with the ticked box becomes the last term of the selection,
    // ABS(SALDO) > 0, which leaves out the accounts whose balance is nil.
    f.campo(CampoVC::Rango) = QStringLiteral("0.00");
    f.ChkSaldoCero = 1;
    const ResultadoCorridaVC r = corre(f);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    EXPECT_EQ(r.argumentos.NombreRep, QStringLiteral("RP_CtaCteSaldos02b"));
    EXPECT_EQ(control.ArchivoReporte(), QStringLiteral("/programa/RP_CtaCteSaldos02b.rpt"));
    // The account stands on both sides of the range because the form was given the same code as
    // from and to.
    EXPECT_EQ(control.FormulaSeleccion(),
              QStringLiteral("{MA_CUENTAS.CODIGO} >= '%1'  AND {MA_CUENTAS.CODIGO} <= '%1'  AND ").arg(clienteA) + kClientes +
                  QStringLiteral(" AND  (ABS({ve_saldoscta.SALDO}) > 0) "));
    EXPECT_EQ(control.Solicitud().camposOrden, (QStringList{QStringLiteral("+{MA_CUENTAS.CODIGO}"),
                                                            QStringLiteral("+{MA_CUENTAS.DESCRIPCION}")}));
    EXPECT_EQ(formula(0), QStringLiteral("empresa = 'Distribuidora Teska S.A.'"));
    EXPECT_EQ(formula(1), QStringLiteral("NOMBREREP= 'Saldos'"));
    // The parameter line shows the dates the run supplied for the empty fields, so the reader of
    // the report sees the range in use and not two blanks.
    EXPECT_EQ(formula(2), QStringLiteral("Parametros = ' Fecha Desde: 01/01/1980 Hasta: 31/12/%1 Cuenta Desde: %2 Hasta: %2'")
                              .arg(periodo, clienteA));
    // Formula slots have fixed positions: 3 and 4 stay empty here while 5 and 6 are filled, and
    // the later ones do not move up to close the gap.
    EXPECT_EQ(formula(3), QString());
    EXPECT_EQ(formula(4), QString());
    EXPECT_EQ(formula(5), QStringLiteral("CuentaNombre = {ma_cuentas.CODIGO}+{MA_CUENTAS.DESCRIPCION}"));
    EXPECT_EQ(formula(6), QStringLiteral("RM = '0'"));
    EXPECT_TRUE(control.Subreportes().isEmpty());
    EXPECT_EQ(control.Opciones.value(116).toBool(), true);
    EXPECT_EQ(control.Destino, ControlReporte::DestinoArchivo);
    EXPECT_TRUE(paginaEscrita());
    // The supplied dates go back to empty fields; the busy flag is clear.
    EXPECT_TRUE(f.campo(CampoVC::FechaDesde).isEmpty());
    // If the flag stayed set, the period check would go on leaving the form's dates alone after
    // the run, as the field test above shows.
    EXPECT_FALSE(f.EnEjecucion);
    EXPECT_EQ(total(QStringLiteral("Saldo")),
              importe(QStringLiteral("SELECT SUM(SALDO) FROM VE_SALDOSCTA WHERE CUENTA = ? AND ABS(SALDO) > 0"), {clienteA}));
}

TEST_F(VentasComprasDemo, ResumenDeVentasDelPuente)
{
    FormularioVC f = formulario(6, QString(), QString());
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
    f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
    // The list entry carries the code before the name. The selection must take the code with its
    // leading blanks, '   1', because that is how UNEGOCIO holds it and the comparison is made on
    // text.
    f.unidades = {QStringLiteral("   1  - Casa Central")};
    // This text is what the callback answers; it has to come out again in formula slot 7.
    resumenes = QStringLiteral("Pcia");
    const ResultadoCorridaVC r = corre(f);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    // The run must ask for the summaries exactly once and say that it came through the bridge.
    EXPECT_EQ(resumenesPedidos, QList<bool>{true});
    EXPECT_EQ(r.argumentos.NombreRep, QStringLiteral("RP_VentasComprasResumen2"));
    // Besides the lines of the VAT book, the selection takes the FP and NCFP vouchers, which have
    // no LIVA_TIPO. For these it takes the line with SECUENCIA 1 alone, so that a voucher with
    // several ledger lines is counted once.
    EXPECT_EQ(control.FormulaSeleccion(),
              QStringLiteral("{mv_asientos.FECHA} >= Date(2025,1,1)  AND {mv_asientos.FECHA} <= Date(2025,6,30)  AND  "
                             "((ISNULL({MV_ASIENTOS.LIVA_TIPO}) AND (({MV_ASIENTOS.TC} = 'FP' or {MV_ASIENTOS.TC} = 'NCFP' ) "
                             "AND {MV_ASIENTOS.SECUENCIA} = 1)) OR ({MV_ASIENTOS.LIVA_TIPO} = 'Ventas' OR "
                             "{MV_ASIENTOS.LIVA_TIPO} = 'VENTAS')) AND ({MV_ASIENTOS.UNEGOCIO} = '   1' ) "));
    // The delivery notes of the statement's accounts: with no account typed,
    // those under the customers' heading account.
    const QString titulo = Cfg(QStringLiteral("TituloClientes"));
    EXPECT_EQ(control.Subreportes(),
              QStringList{QStringLiteral("RP_RM|{V_REMITOSPENDIENTES.FECHA}>= Date(2025,1,1) AND "
                                         "{V_REMITOSPENDIENTES.FECHA} <= Date(2025,6,30) AND "
                                         "{V_REMITOSPENDIENTES.CUENTA} >= '%1' AND {V_REMITOSPENDIENTES.CUENTA} <= '%2'")
                              .arg(titulo.trimmed(), r.CuentaHasta.trimmed())});
    EXPECT_EQ(formula(5), QStringLiteral("RM = '0'"));
    EXPECT_EQ(formula(6), QStringLiteral("DetalleCPTE = '0'"));
    EXPECT_EQ(formula(7), QStringLiteral("Resumenes = 'Pcia'"));
    EXPECT_EQ(control.Solicitud().camposOrden.first(), QStringLiteral("+{mv_asientos.Fecha}"));
    // Filled by the call to total in the next check and read again further down for the group
    // headings, so the two steps cannot change places.
    TablaReporte t;
    EXPECT_EQ(total(QStringLiteral("Total"), &t),
              // Credit notes (the customer's credit side) subtract.
              importe(QStringLiteral("SELECT SUM(CASE WHEN [DEBE-HABER] = 'H' THEN -1 ELSE 1 END * "
                                     "CASE WHEN LIVA_TOTAL IS NULL THEN IMPORTE ELSE LIVA_TOTAL END) FROM MV_ASIENTOS "
                                     "WHERE FECHA >= '2025-01-01' AND FECHA <= '2025-06-30' AND UNEGOCIO = '   1' AND "
                                     "((LIVA_TIPO IS NULL AND TC IN ('FP', 'NCFP') AND SECUENCIA = 1) OR LIVA_TIPO = 'Ventas')")));
    // The sections group by province.
    bool porProvincia = false;
    for (const LineaReporte &l : t.lineasADibujar())
        if (l.clase == LineaReporte::CabeceraGrupo) porProvincia = true;
    EXPECT_TRUE(porProvincia);
}

TEST_F(VentasComprasDemo, CobranzasDeLasFilasDeTrabajo)
{
    FormularioVC f = formulario(10, QStringLiteral("112010001"), QStringLiteral("112019999"));
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
    f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
    // The typed 9 becomes '   9' in the selection, filled with blanks to four characters. Since
    // the comparison is on text, the padding keeps the numeric order: '  10' sorts after '   9',
    // while a bare '10' would sort before '9' and slip into the range.
    f.campo(CampoVC::VendedorHasta) = QStringLiteral("9");
    const ResultadoCorridaVC r = corre(f);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    // This kind of report reads rows the run has first written to the work table, so the selection
    // must also name the workstation; without that term it would print the rows of other
    // workstations too.
    EXPECT_EQ(r.TablaReporte, QStringLiteral("Aux_Mayores"));
    EXPECT_EQ(r.ClaseReporte, 7);
    EXPECT_EQ(r.argumentos.NombreRep, QStringLiteral("RP_CobPag"));
    EXPECT_EQ(control.FormulaSeleccion(),
              QStringLiteral("{Aux_Mayores.CUENTA} >= '112010001'  AND {Aux_Mayores.CUENTA} <= '112019999'  AND  "
                             "{Aux_Mayores.IdVendedor} <= '   9' AND trimleft(trimright({aux_mayores.usuario})) = '") +
                  LiteralFormula(id) + u'\'');
    EXPECT_EQ(formula(4), QString());
    EXPECT_EQ(control.Formulas.value(5), QString());
    const int filas = entero(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ?"), {id});
    // Without any rows the two sums below could agree on nothing and the test would prove nothing.
    ASSERT_GT(filas, 0);
    TablaReporte t;
    // The printed amount is the SALDO_PARCIAL of the work rows. The expected sum repeats the
    // vendor limit, because the work table may hold rows the selection then leaves out.
    EXPECT_EQ(total(QStringLiteral("Importe"), &t),
              importe(QStringLiteral("SELECT SUM(SALDO_PARCIAL) FROM AUX_MAYORES WHERE USUARIO = ? AND IdVendedor <= '   9'"), {id}));
    EXPECT_EQ(t.filas.size(), entero(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND IdVendedor <= '   9'"), {id}));
}

TEST_F(VentasComprasDemo, CuentaCorrienteResumidaConSuProcedimiento)
{
    // A range of two customers, so that the from and to parameters differ and a swap of the two
    // would show.
    FormularioVC f = formulario(4, clienteA, clienteB);
    const ResultadoCorridaVC r = corre(f);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    EXPECT_EQ(r.argumentos.NombreRep, QStringLiteral("RP_CtaCteResumidoQx"));
    EXPECT_EQ(control.FormulaSeleccion(),
              QStringLiteral("{Aux_Mayores.CUENTA} >= '%1'  AND {Aux_Mayores.CUENTA} <= '%2'  and  ({aux_mayores.tipovista} = 'CL' "
                             "OR {aux_mayores.tipovista} = 'CM' OR {aux_mayores.tipovista} = 'CB' ) AND  "
                             "({Aux_Mayores.fecha} >= Date(1980,1,1) and  {Aux_Mayores.fecha} <= Date(%3,12,31))")
                  .arg(clienteA, clienteB, periodo));
    // The procedure receives a value for each limit the form left empty: the dates of the whole
    // range, and vendors from four blanks to ZZZZ, between which the padded vendor codes sort.
    EXPECT_EQ(control.Parametros.values(),
              (QStringList{QStringLiteral("@CUENTAD;%1;TRUE").arg(clienteA), QStringLiteral("@CUENTAH;%1;TRUE").arg(clienteB),
                           QStringLiteral("@FECHAD;01/01/1980;TRUE"), QStringLiteral("@FECHAH;31/12/%1;TRUE").arg(periodo),
                           QStringLiteral("@VENDEDORD;    ;TRUE"), QStringLiteral("@VENDEDORH;ZZZZ;TRUE")}));
    EXPECT_EQ(formula(4), QStringLiteral("Corte = '0'"));
    // The name is taken from the work table here, unlike the balances, which take it from the
    // accounts table. That is why the check further down asks that the procedure filled
    // DESCRIPCION.
    EXPECT_EQ(formula(5), QStringLiteral("CuentaNombre = {AUX_MAYORES.CUENTA}+{AUX_MAYORES.DESCRIPCION}"));
    EXPECT_EQ(formula(6), QStringLiteral("OcultaAnulado = 0"));
    EXPECT_EQ(control.Solicitud().camposOrden.size(), 6);
    // The procedure's rows: this workstation's pending vouchers, with the account's kind and name.
    EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND TIPOVISTA = 'CL' AND "
                                    "DESCRIPCION IS NOT NULL"),
                     {id}),
              0);
    // The expected sum applies the same account kinds and the same closing date as the selection
    // to this workstation's rows, so it fails if the report reads more or fewer of them.
    EXPECT_EQ(total(QStringLiteral("Saldo")),
              importe(QStringLiteral("SELECT SUM(a.SALDO_PARCIAL) FROM AUX_MAYORES a WHERE a.USUARIO = ? AND "
                                     "a.TIPOVISTA IN ('CL', 'CM', 'CB') AND a.FECHA <= ?"),
                      {id, QStringLiteral("%1-12-31 00:00:00").arg(periodo)}));
}

TEST_F(VentasComprasDemo, DeudaPorTramosDeVencimiento)
{
    // Sets the first due-day limit for this user before the run, which passes it on as
    // primervenc=10. The second and third limits are not written here and show up as 15 and 30 in
    // the formulas below.
    ASSERT_TRUE(GrabaDfg(ClaveVencimiento(ctx.sesion.gUsuarioSistema, 1), QStringLiteral("10")));
    FormularioVC f = formulario(13, QString(), QString());
    const ResultadoCorridaVC r = corre(f);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    EXPECT_EQ(r.TablaReporte, QStringLiteral("ve_cptes_saldos_ventasv"));
    EXPECT_EQ(r.TituloReporte, QStringLiteral("Detalle Deuda Cliente"));
    EXPECT_EQ(control.FormulaSeleccion(),
              kClientes + QStringLiteral(" AND  ({ve_cptes_saldos_ventasv.fecha} >= Date(1980,1,1) and  "
                                         "{ve_cptes_saldos_ventasv.fecha} <= Date(%1,12,31))")
                              .arg(periodo));
    // The list is compared entry by entry, the empty one included, because the position of a
    // formula counts. CuentaNombre stands in it twice: first with the code of the accounts table,
    // later with the account of the debt view.
    EXPECT_EQ(r.FormulasExtra,
              (QStringList{QStringLiteral("CuentaNombre = {ma_cuentas.CODIGO}+{MA_CUENTAS.DESCRIPCION}"),
                           QStringLiteral("OcultaAnulado = 0"), QString(), QStringLiteral("primervenc=10"),
                           QStringLiteral("segundovenc=15"), QStringLiteral("tercervenc=30"),
                           QStringLiteral("CuentaNombre = {ve_cptes_saldos_ventasv.CUENTA}+{MA_CUENTAS.DESCRIPCION}"),
                           QStringLiteral("SaldoIgnorar = -99999999")}));
    TablaReporte t;
    const Currency saldo = total(QStringLiteral("Saldo"), &t);
    // The expected balance comes straight from the debt view, limited to the customer kinds and to
    // the end of the period, as in the selection.
    EXPECT_EQ(saldo, importe(QStringLiteral("SELECT SUM(v.SALDO) FROM VE_CPTES_SALDOS_VENTASV v JOIN MA_CUENTAS c ON "
                                            "c.CODIGO = v.CUENTA WHERE c.TIPOVISTA IN ('CL', 'CM', 'CB') AND v.FECHA <= ?"),
                             {QStringLiteral("%1-12-31 00:00:00").arg(periodo)}));
    // The due-day sections split the balance, each with what its limits say.
    Currency tramos;
    for (const char *c : {"A vencer", "Hasta 1er. vto.", "Hasta 2do. vto.", "Hasta 3er. vto.",
                          "Más de 3er. vto."})
        tramos += total(QString::fromUtf8(c));
    // The five sections together must give the whole balance. A voucher left out of all of them,
    // or counted in two, would break the equality.
    EXPECT_EQ(tramos, saldo);
    // The first section in SQL: the days run from the due date, or from the voucher's own date if
    // it has none, to 30/06/2025. A due date of 25/06 gives 5 and belongs here; one of 30/06 gives
    // 0 and is not yet overdue.
    const QString tramo1 = QStringLiteral(
        "SELECT SUM(v.SALDO) FROM VE_CPTES_SALDOS_VENTASV v JOIN MA_CUENTAS c ON c.CODIGO = v.CUENTA WHERE "
        "c.TIPOVISTA IN ('CL', 'CM', 'CB') AND julianday('2025-06-30') - julianday(date(coalesce(v.VENCIMIENTO, v.FECHA))) "
        "BETWEEN 1 AND 10");
    EXPECT_EQ(total(QStringLiteral("Hasta 1er. vto.")), importe(tramo1));
    // Makes sure the comparison above was made on a real amount and not on two zeros.
    EXPECT_NE(total(QStringLiteral("Hasta 1er. vto.")), Currency());
}

TEST_F(VentasComprasDemo, DeudaDeUnClientePorTramosComoTabla)
{
    // A customer of its own with one voucher per case, on 30/06/2025 with the
    // limits 10, 15 and 30 days. A voucher without a due date is payable at
    // once: its days run from its own date. Each voucher prints its number as
    // every other report does, branch and number apart.
    ASSERT_TRUE(GrabaDfg(ClaveVencimiento(ctx.sesion.gUsuarioSistema, 1), QStringLiteral("10")));
    // An account inserted by this test, so the vouchers below are the whole of its debt and each
    // expected figure can be worked out by hand.
    const QString cuenta = QStringLiteral("112019977");
    // Currency counts in ten-thousandths, so cents are multiplied by 100: the 100000 cents of the
    // first case become 10000000 ten-thousandths, which is 1.000,00.
    const auto enPesos = [](int64_t centavos) { return Currency::desdeDiezmilesimos(centavos * 100); };
    // The account needs its row with the kind CL, because the report's selection asks for the
    // customer kinds and would leave out an account without one.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(
        QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES (?, 'Cliente de los tramos', 'CL')"),
        {cuenta}));
    // The first fields go into the ledger; the last three are what the report must show for that
    // voucher.
    struct Caso {
        const char *tc, *numero, *fecha, *vence;   // vence: null, no due date
        int64_t centavos;
        const char *comprobante;                     // as printed
        int dias;
        const char *tramo;
    };
    // With limits of 10, 15 and 30 days: 5 days fall in the first section, 12 in the second, 20 in
    // the third and 60 beyond it. A voucher of the closing day itself has 0 days and one due on
    // 15/07 has -15; neither is overdue, so both go under "A vencer".
    const Caso casos[] = {
        {"FC", "00000001", "2025-06-25", nullptr, 100000, "FC 0777-00000001A", 5, "Hasta 1er. vto."},
        {"FC", "00000002", "2025-05-01", nullptr, 200000, "FC 0777-00000002A", 60, "Más de 3er. vto."},
        {"FC", "00000003", "2025-06-30", nullptr, 300000, "FC 0777-00000003A", 0, "A vencer"},
        {"FC", "00000004", "2025-05-01", "2025-07-15", 400000, "FC 0777-00000004A", -15, "A vencer"},
        {"FC", "00000005", "2025-05-01", "2025-06-18", 500000, "FC 0777-00000005A", 12, "Hasta 2do. vto."},
        {"ND", "00000006", "2025-06-10", nullptr, 600000, "ND 0777-00000006A", 20, "Hasta 3er. vto."},
    };
    // Each voucher is a single debit line in the ledger. A case without a due date binds a null
    // variant, so the column is stored as NULL and not as an empty text, which the report would
    // have to read as a date.
    for (const Caso &c : casos)
        ASSERT_TRUE(ctx.gBase().EjecutaSQL(
            QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, FECHA, VENCIMIENTO, "
                           "DETALLE, IMPORTE, [DEBE-HABER], MONEDA, COTIZACION, ESRESUMEN) "
                           "VALUES (?, '0777', ?, 'A', 1, ?, ?, ?, 'Tramos', ?, 'D', '   1', 1, 0)"),
            {QString::fromLatin1(c.tc), QString::fromLatin1(c.numero), cuenta,
             QString::fromLatin1(c.fecha) + QStringLiteral(" 00:00:00"),
             c.vence ? QVariant(QString::fromLatin1(c.vence) + QStringLiteral(" 00:00:00")) : QVariant(),
             double(c.centavos) / 100.0}));
    // These must match the captions of the report's columns letter for letter, since they are used
    // to look the columns up. The accented one is converted from UTF-8, as are the section names
    // in the cases.
    const QStringList tramos = {QStringLiteral("A vencer"), QStringLiteral("Hasta 1er. vto."),
                                QStringLiteral("Hasta 2do. vto."), QStringLiteral("Hasta 3er. vto."),
                                QString::fromUtf8("Más de 3er. vto.")};

    FormularioVC f = formulario(13, cuenta, cuenta);
    ASSERT_TRUE(corre(f).corrio) << s(mensajes());
    TablaReporte t;
    ASSERT_TRUE(LeeTablaReporte(ctx.gBase(), control.Solicitud(), t).ok);
    const int cComprobante = int(t.columnas.indexOf(QStringLiteral("Comprobante")));
    const int cDias = int(t.columnas.indexOf(QString::fromUtf8("Días")));
    const int cSaldo = int(t.columnas.indexOf(QStringLiteral("Saldo")));
    ASSERT_GE(cComprobante, 0);
    ASSERT_GE(cDias, 0);
    // As many rows as cases: a voucher printed twice, or one that should not be there, is caught
    // here, before each case looks for its own row.
    ASSERT_EQ(t.filas.size(), qsizetype(std::size(casos)));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.comprobante);
        // Rows are found by the printed voucher number and not by position, so the test does not
        // depend on the order of the report. The pointer stays good because the table is not
        // changed while it is in use.
        const QVariantList *fila = nullptr;
        for (const QVariantList &r : t.filas)
            if (r.value(cComprobante).toString() == QLatin1StringView(c.comprobante)) fila = &r;
        ASSERT_NE(fila, nullptr);
        EXPECT_EQ(fila->value(cDias).toInt(), c.dias);
        EXPECT_EQ(Currency::desdeVariant(fila->value(cSaldo)), enPesos(c.centavos));
        // Looks at all five sections for each voucher: its own must carry the full amount and the
        // other four must be zero.
        for (const QString &tramo : tramos) {
            const int col = int(t.columnas.indexOf(tramo));
            ASSERT_GE(col, 0) << s(tramo);
            EXPECT_EQ(Currency::desdeVariant(fila->value(col)),
                      tramo == QString::fromUtf8(c.tramo) ? enPesos(c.centavos) : Currency())
                << s(tramo);
        }
    }

    // The summary: the customer's one line, each section the sum of its vouchers.
    FormularioVC r = formulario(14, cuenta, cuenta);
    // The same account through the summary. "A vencer", for instance, must add the vouchers of
    // 300000 and 400000 cents and show 7.000,00.
    ASSERT_TRUE(corre(r).corrio) << s(mensajes());
    for (const QString &tramo : tramos) {
        Currency esperado;
        for (const Caso &c : casos)
            if (tramo == QString::fromUtf8(c.tramo)) esperado += enPesos(c.centavos);
        EXPECT_EQ(total(tramo), esperado) << s(tramo);
    }
}

TEST_F(VentasComprasDemo, DeudaSinComprobantesCancelados)
{
    // A customer's debt lists what is still owed: a voucher paid in full is
    // not owed, one paid in part is owed for its total less what was applied
    // to it. The summary gives one line per customer.
    const QString cuenta = texto(QStringLiteral(
        "SELECT a.CUENTA FROM MV_ASIENTOS a JOIN MV_APLICACION p ON p.TCO_ORIGEN = a.TC AND p.SUCURSAL_ORIGEN = a.SUCURSAL "
        "AND p.NUMERO_ORIGEN = a.NUMERO AND p.LETRA_ORIGEN = a.LETRA JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA "
        "WHERE c.TIPOVISTA = 'CL' AND a.[DEBE-HABER] = 'D' GROUP BY a.CUENTA, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA "
        "HAVING MAX(a.IMPORTE) > SUM(p.IMPORTE) ORDER BY a.CUENTA LIMIT 1"));
    // The account comes from a query that looks for a debit voucher paid in part. It compares MAX
    // of the amount with the SUM applied, because the join repeats the voucher's line once for
    // each payment and a sum would count it several times.
    ASSERT_FALSE(cuenta.isEmpty());
    // Every voucher of the account from the ledger, less what was applied to it.
    const QString pendientes = QStringLiteral(
        "SELECT a.TC || ' ' || a.SUCURSAL || '-' || a.NUMERO || a.LETRA, SUM(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE "
        "-a.IMPORTE END) - IFNULL((SELECT SUM(p.IMPORTE) FROM MV_APLICACION p WHERE p.TCO_ORIGEN = a.TC AND "
        "p.SUCURSAL_ORIGEN = a.SUCURSAL AND p.NUMERO_ORIGEN = a.NUMERO AND p.LETRA_ORIGEN = a.LETRA), 0) + "
        "IFNULL((SELECT SUM(p.IMPORTE) FROM MV_APLICACION p WHERE p.TC = a.TC AND p.SUCURSAL = a.SUCURSAL AND "
        "p.NUMERO = a.NUMERO AND p.LETRA = a.LETRA AND EXISTS (SELECT 1 FROM MV_ASIENTOS x WHERE x.TC = p.TCO_ORIGEN "
        "AND x.SUCURSAL = p.SUCURSAL_ORIGEN AND x.NUMERO = p.NUMERO_ORIGEN AND x.LETRA = p.LETRA_ORIGEN)), 0) "
        "FROM MV_ASIENTOS a WHERE a.CUENTA = ? AND a.ESRESUMEN = 0 GROUP BY a.TC, a.SUCURSAL, a.NUMERO, a.LETRA");
    // What remains of each voucher, under the number as the report prints it. An invoice of 1000
    // with 400 applied to it stays at 600; the receipt of 400 starts at -400, gets back the 400 it
    // applied, and ends at zero.
    QMap<QString, Currency> debidos;
    int cancelados = 0;
    {
        Recordset rs;
        ASSERT_TRUE(ctx.gBase().AbreRecordset(pendientes, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {cuenta}));
        for (; !rs.Eof(); rs.MoveNext()) {
            const Currency c = Currency::desdeVariant(rs.valor(1));
            // A remainder of zero means settled. Such vouchers are counted but kept out of the
            // map, so the size of the map is the number of lines the detailed report may print.
            if (c == Currency()) ++cancelados;
            else debidos.insert(rs.valor(0).toString(), c);
        }
    }
    // The account must have at least one settled voucher; without it, a report that listed settled
    // vouchers could not be told from a correct one.
    ASSERT_GT(cancelados, 0);
    ASSERT_FALSE(debidos.isEmpty());
    Currency deuda;
    for (const Currency &c : debidos) deuda += c;

    struct Caso {
        int opcion;
        int lineas;   // detail lines the report prints
    };
    // The same debt through both kinds: the detail prints one line for each open voucher, the
    // summary one line for the customer, and both must end in the same total.
    for (const Caso &c : {Caso{13, int(debidos.size())}, Caso{14, 1}}) {
        FormularioVC f = formulario(c.opcion, cuenta, cuenta);
        ASSERT_TRUE(corre(f).corrio) << s(mensajes());
        TablaReporte t;
        EXPECT_EQ(total(QStringLiteral("Saldo"), &t), deuda) << c.opcion;
        int lineas = 0;
        for (const LineaReporte &l : t.lineasADibujar())
            if (l.clase == LineaReporte::Detalle) ++lineas;
        EXPECT_EQ(lineas, c.lineas) << c.opcion;
        // The summary has no line per voucher, so the comparison below applies to the detail
        // alone.
        if (c.opcion != 13) continue;
        const int cpte = int(t.columnas.indexOf(QStringLiteral("Comprobante"))), saldo = int(t.columnas.indexOf(QStringLiteral("Saldo")));
        ASSERT_GE(cpte, 0);
        // A voucher missing from the map compares as zero here, so a settled one printed with a
        // nil balance would pass this loop. The line count above is what catches it.
        for (const QVariantList &fila : t.filas)
            EXPECT_EQ(Currency::desdeVariant(fila.value(saldo)), debidos.value(fila.value(cpte).toString()))
                << s(fila.value(cpte).toString());
    }
}

TEST_F(VentasComprasDemo, DeudaImpresaConSusImportesEnteros)
{
    // Every customer's debt as printed: no amount or caption is cut short on the page,
    // and the grand total is the database's.
    const Currency deuda = importe(QStringLiteral(
        "SELECT SUM(v.SALDO) FROM VE_CPTES_SALDOS_VENTASV v JOIN MA_CUENTAS c ON c.CODIGO = v.CUENTA "
        "WHERE c.TIPOVISTA IN ('CL', 'CM', 'CB')"));
    // No account is typed, so every customer is printed, with the widest amounts the demo holds.
    for (const int opcion : {13, 14}) {
        FormularioVC f = formulario(opcion, QString(), QString());
        ASSERT_TRUE(corre(f).corrio) << s(mensajes());
        TablaReporte t;
        EXPECT_EQ(total(QStringLiteral("Saldo"), &t), deuda);
        const QString pdf = dir.filePath(QStringLiteral("deuda.pdf"));
        ASSERT_TRUE(EscribeTablaReporte(t, FormatoSalida::Pdf, pdf).ok);
        const QString texto = TextoPdf(pdf);
        ASSERT_FALSE(texto.isEmpty());
        // The page's text is taken apart into words. A word with both an ellipsis and a digit is
        // an amount cut short, such as "1.234…", and fails; an ellipsis in a long name without
        // digits is allowed.
        for (const QString &palabra : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            EXPECT_FALSE(palabra.contains(u'…') && palabra.contains(QRegularExpression(QStringLiteral("[0-9]"))))
                << opcion << " " << s(palabra);
        // The total is formatted by the same function that writes the cells, so it is searched for
        // exactly as the page should show it.
        EXPECT_TRUE(texto.contains(TextoCelda(QVariant::fromValue(deuda)))) << opcion << " " << s(texto);
        // Nor is a column's caption.
        for (const QString &titulo : t.columnas) EXPECT_TRUE(texto.contains(titulo)) << opcion << " " << s(titulo);
    }
}

// A customer billed in dollars: the statement, in pesos, carries each
// dollar invoice at its pesos (its dollars at its rate), never its dollars
// as if they were pesos; its balance is the ledger's, and so is the printed page.
TEST_F(VentasComprasDemo, CuentaCorrienteConFacturasEnDolaresEnPesos)
{
    const QString cliente = QStringLiteral("112010004");
    // The currency is read from the voucher's header and the amount from its ledger line, which is
    // in pesos. Both invoices belong to the same branch and differ in their letter, which is
    // passed as a parameter.
    const QString dolares = QStringLiteral(
        "SELECT a.IMPORTE FROM MV_ASIENTOS a JOIN V_MV_CPTE c ON c.TC = a.TC AND c.IDCOMPROBANTE = a.SUCURSAL || a.NUMERO || a.LETRA "
        "WHERE a.CUENTA = ? AND a.TC = 'FC' AND a.SUCURSAL = '0093' AND a.LETRA = ? AND trim(c.MONEDA) = '2'");
    const Currency facturaA = importe(dolares, {cliente, QStringLiteral("A")});
    const Currency facturaE = importe(dolares, {cliente, QStringLiteral("E")});
    // 2.420,00 and 1.500,00 dollars at 1.050,25.
    ASSERT_EQ(facturaA, Currency::desdeEntero(2541605));
    // These two checks pin the demo's own figures. If the data changed, the test would stop here
    // instead of blaming the report further down.
    ASSERT_EQ(facturaE, Currency::desdeEntero(1575375));

    FormularioVC f = formulario(0, cliente, cliente);
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/12/2024");
    f.campo(CampoVC::FechaHasta) = QStringLiteral("31/12/2024");
    ASSERT_TRUE(corre(f).corrio) << s(mensajes());
    TablaReporte t;
    const Currency cierre = total(QStringLiteral("Saldo"), &t);
    // The closing balance counts every movement before 2025, not just those of December, since the
    // statement opens with the balance carried from before.
    EXPECT_EQ(cierre, importe(QStringLiteral("SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) "
                                             "FROM MV_ASIENTOS WHERE CUENTA = ? AND FECHA < '2025-01-01'"),
                              {cliente}));
    const int cDebe = int(t.columnas.indexOf(QStringLiteral("Debe")));
    ASSERT_GE(cDebe, 0) << s(t.columnas.join(u','));
    QList<Currency> debe;
    for (const LineaReporte &l : t.lineasADibujar())
        if (l.clase == LineaReporte::Detalle) debe << moneda(t.filas.at(l.fila).value(cDebe));
    EXPECT_TRUE(debe.contains(facturaA));
    EXPECT_TRUE(debe.contains(facturaE));
    // The plain dollar figures, 2420 and 1500, must not appear as debits: that is how an invoice
    // taken over without its rate would look.
    EXPECT_FALSE(debe.contains(Currency::desdeEntero(2420)));
    EXPECT_FALSE(debe.contains(Currency::desdeEntero(1500)));
    EXPECT_EQ(total(QStringLiteral("Debe")),
              importe(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS WHERE CUENTA = ? AND [DEBE-HABER] = 'D' "
                                     "AND FECHA >= '2024-12-01' AND FECHA < '2025-01-01'"),
                      {cliente}));

    // The printed statement shows those pesos.
    const QString pdf = dir.filePath(QStringLiteral("ctacte_dolares.pdf"));
    ASSERT_TRUE(EscribeTablaReporte(t, FormatoSalida::Pdf, pdf).ok);
    const QString texto = TextoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty());
    // The same amounts as text, with points between the thousands and a comma before the cents, as
    // the page prints them.
    EXPECT_TRUE(texto.contains(QStringLiteral("2.541.605,00"))) << s(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("1.575.375,00"))) << s(texto);
    EXPECT_TRUE(texto.contains(TextoCelda(QVariant::fromValue(cierre)))) << s(texto);
}

TEST_F(VentasComprasDemo, CuentaCorrienteConDetalleYConRemitos)
{
    FormularioVC f = formulario(0, clienteA, clienteA);
    f.ChkDetalle = 1;
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
    // The result keeps the dates as the run completed them. The form has no to-date here, so the
    // balance check below takes FechaHasta from the result and adds a day, comparing with "before"
    // so that the whole last day counts.
    ResultadoCorridaVC r = corre(f);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    EXPECT_EQ(r.argumentos.NombreRep, QStringLiteral("RP_CTACTE2a"));
    // With the detail ticked, the statement carries the payment means. No to-date was typed, so
    // the subreport's selection has a lower date limit and no upper one.
    EXPECT_EQ(control.Subreportes(),
              QStringList{QStringLiteral("RP_MPAGOS|{V_CHEQUESRECIBIDOS.CuentaOrigen} >= '%1' AND "
                                         "{V_CHEQUESRECIBIDOS.CuentaOrigen} <= '%1' AND "
                                         "{V_CHEQUESRECIBIDOS.FECHA} >= Date(2025,1,1)")
                              .arg(clienteA)});
    EXPECT_EQ(control.Solicitud().camposOrden, QStringList());
    EXPECT_EQ(formula(4), QStringLiteral("Corte = '0'"));
    EXPECT_EQ(formula(7), QStringLiteral("RM = '0'"));
    // The statement closes with the account's balance at the period's end
    // (the customer's movements before the period open it).
    EXPECT_EQ(total(QStringLiteral("Saldo")),
              importe(QStringLiteral("SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) FROM MV_ASIENTOS "
                                     "WHERE CUENTA = ? AND FECHA < ?"),
                      {clienteA, QDate::fromString(r.FechaHasta, QStringLiteral("dd/MM/yyyy")).addDays(1)}));

    // The payment means under a customer's statement are the cheques of
    // that customer's receipts of the period, from the ledger.
    const QString cheques = QStringLiteral(
        "FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA WHERE a.TC IN ('CB', 'CBCT', 'CBFP') AND "
        "m.MEDIODEPAGO = 'CH' AND a.[DEBE-HABER] = 'D' AND a.FECHA >= '2025-01-01' AND a.FECHA <= '2025-06-30 23:59:59'");
    const QString conCheques = texto(QStringLiteral("SELECT a.CABCUENTA ") + cheques + QStringLiteral(" ORDER BY a.CABCUENTA LIMIT 1"));
    // The customer chosen has at least one cheque in the period. The cheque's line is on the
    // cheques account, so its customer is found through CABCUENTA and not through CUENTA.
    ASSERT_FALSE(conCheques.isEmpty());
    // Other customers must have cheques too, or a subreport that forgot to filter by customer
    // would give the same rows.
    ASSERT_GT(entero(QStringLiteral("SELECT COUNT(*) ") + cheques + QStringLiteral(" AND a.CABCUENTA <> ?"), {conCheques}), 0);
    f = formulario(0, conCheques, conCheques);
    f.ChkDetalle = 1;
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
    f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
    ASSERT_TRUE(corre(f).corrio) << s(mensajes());
    {
        TablaReporte t;
        // Called for the table it fills; the amount is not needed here.
        total(QStringLiteral("Saldo"), &t);
        ASSERT_EQ(t.subreportes.size(), 1u);
        const TablaReporte &medios = t.subreportes.front();
        const int columna = int(medios.columnas.indexOf(QStringLiteral("Importe")));
        ASSERT_GE(columna, 0);
        Currency suma;
        for (const QVariantList &fila : medios.filas) suma += Currency::desdeVariant(fila.value(columna));
        // Both the number of cheques and their sum are compared: two mistakes that cancel out in
        // one of them are unlikely to do so in the other.
        EXPECT_EQ(int(medios.filas.size()),
                  entero(QStringLiteral("SELECT COUNT(*) ") + cheques + QStringLiteral(" AND a.CABCUENTA = ?"), {conCheques}));
        EXPECT_EQ(suma, importe(QStringLiteral("SELECT SUM(a.IMPORTE) ") + cheques + QStringLiteral(" AND a.CABCUENTA = ?"),
                                {conCheques}));
    }

    // The same customer without detail and with delivery notes: the payment means give way to the
    // notes as the single subreport, and the report file changes from RP_CTACTE2a to RP_CTACTE2.
    f = formulario(0, clienteA, clienteA);
    f.ChkTipo0 = 1;
    f.ChkCorte = 1;
    f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
    r = corre(f);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    EXPECT_EQ(r.argumentos.NombreRep, QStringLiteral("RP_CTACTE2"));
    EXPECT_EQ(control.Subreportes(),
              QStringList{QStringLiteral("RP_RM|{V_REMITOSPENDIENTES.FECHA} <= Date(2025,6,30) AND "
                                         "{V_REMITOSPENDIENTES.CUENTA} >= '%1' AND {V_REMITOSPENDIENTES.CUENTA} <= '%1'")
                              .arg(clienteA)});
    // The statement of one customer lists that customer's pending delivery
    // notes, not every customer's.
    TablaReporte t;
    total(QStringLiteral("Saldo"), &t);
    ASSERT_EQ(t.subreportes.size(), 1u);
    const TablaReporte &remitos = t.subreportes.front();
    const int cuenta = int(remitos.columnas.indexOf(QStringLiteral("Cuenta")));
    ASSERT_GE(cuenta, 0);
    EXPECT_EQ(remitos.filas.size(),
              valor(QStringLiteral("SELECT COUNT(*) FROM V_REMITOSPENDIENTES WHERE CUENTA = ? AND FECHA <= '2025-06-30 23:59:59'"),
                    {clienteA})
                  .toInt());
    for (const QVariantList &fila : remitos.filas) EXPECT_EQ(fila.value(cuenta).toString().trimmed(), clienteA);
    ASSERT_GT(valor(QStringLiteral("SELECT COUNT(*) FROM V_REMITOSPENDIENTES WHERE CUENTA <> ? AND FECHA <= '2025-06-30 23:59:59'"),
                    {clienteA})
                  .toInt(),
              0);   // other customers do have pending notes
    EXPECT_TRUE(formula(2).endsWith(QStringLiteral(" (Incluye Remitos)'")));
    // The ticked box reaches the formula as -1, while the box for delivery notes reaches its own
    // as 1. The report file reads these texts, so the two forms are not interchangeable.
    EXPECT_EQ(formula(4), QStringLiteral("Corte = '-1'"));
    EXPECT_EQ(formula(7), QStringLiteral("RM = '1'"));
}

// A statement for a period opens each account with its balance before the
// period, and each line's balance runs on from it to the account's balance
// at the period's end; debit and credit are the period's own.
TEST_F(VentasComprasDemo, CuentaCorrienteDeUnPeriodoConSaldoAnteriorYSaldoCorrido)
{
    // The range takes in its first day and leaves out its last, so the same query gives the
    // opening balance, up to the period's first day, and the closing one, up to the day after its
    // end, with no movement counted twice or lost between them.
    const QString saldo = QStringLiteral("SELECT COALESCE(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END), 0) "
                                         "FROM MV_ASIENTOS WHERE CUENTA = ? AND FECHA >= ? AND FECHA < ?");
    const QString lado = QStringLiteral("SELECT COALESCE(SUM(IMPORTE), 0) FROM MV_ASIENTOS WHERE CUENTA = ? AND [DEBE-HABER] = ? "
                                        "AND FECHA >= ? AND FECHA < ?");
    // A date before any movement, used as "from the beginning". It also marks the case without a
    // from-date, in which nothing can come before the period.
    const QDate inicio(1900, 1, 1);
    // A customer with movements before and within the first half of 2025,
    // and one whose movements are all before it.
    const QString ambos = texto(QStringLiteral("SELECT a.CUENTA FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA "
                                               "WHERE m.TIPOVISTA = 'CL' GROUP BY a.CUENTA HAVING MIN(a.FECHA) < '2025-01-01' AND "
                                               "SUM(a.FECHA >= '2025-01-01' AND a.FECHA < '2025-07-01') > 1 ORDER BY a.CUENTA LIMIT 1"));
    const QString antes = texto(QStringLiteral("SELECT a.CUENTA FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA "
                                               "WHERE m.TIPOVISTA = 'CL' GROUP BY a.CUENTA HAVING MAX(a.FECHA) < '2025-01-01' "
                                               "AND SUM(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END) <> 0 "
                                               "ORDER BY a.CUENTA LIMIT 1"));
    // The demo runs on SQLite, where a comparison gives 1 or 0, so summing it counts rows. The
    // first customer has at least two movements in the period, enough for a running balance to
    // run; the second has none, but an older balance that is not zero.
    ASSERT_FALSE(ambos.isEmpty());
    ASSERT_FALSE(antes.isEmpty());
    struct Caso {
        QString cuenta, desde, hasta;
        QDate d, h;   // the period's first day and the day after its last
        bool detalle;
        bool imputacion = false;   // "Ver Aplicacion Pagos": from the work rows, with each receipt's applications
    };
    const QDate fin = QDate(2025, 7, 1);
    // The customer with movements goes through the plain statement, the detailed one, the one with
    // applications, and one without a from-date. The other customer checks that an account with
    // nothing in the period still shows its old balance, from both sources of rows.
    for (const Caso &c : {Caso{ambos, QStringLiteral("01/01/2025"), QStringLiteral("30/06/2025"), QDate(2025, 1, 1), fin, false},
                          Caso{ambos, QStringLiteral("01/01/2025"), QStringLiteral("30/06/2025"), QDate(2025, 1, 1), fin, true},
                          Caso{ambos, QStringLiteral("01/01/2025"), QStringLiteral("30/06/2025"), QDate(2025, 1, 1), fin, false, true},
                          Caso{antes, QStringLiteral("01/01/2025"), QStringLiteral("30/06/2025"), QDate(2025, 1, 1), fin, false},
                          Caso{antes, QStringLiteral("01/01/2025"), QStringLiteral("30/06/2025"), QDate(2025, 1, 1), fin, false, true},
                          Caso{ambos, QString(), QStringLiteral("30/06/2025"), inicio, fin, false}}) {
        SCOPED_TRACE(s(c.cuenta + u' ' + c.desde + u' ' + QString::number(c.detalle) + QString::number(c.imputacion)));
        FormularioVC f = formulario(0, c.cuenta, c.cuenta);
        f.ChkDetalle = c.detalle ? 1 : 0;
        f.ChkImputacion = c.imputacion ? 1 : 0;
        f.campo(CampoVC::FechaDesde) = c.desde;
        f.campo(CampoVC::FechaHasta) = c.hasta;
        ASSERT_TRUE(corre(f).corrio) << s(mensajes());
        TablaReporte t;
        const Currency cierre = total(QStringLiteral("Saldo"), &t);
        const int cDetalle = int(t.columnas.indexOf(QStringLiteral("Detalle"))), cDebe = int(t.columnas.indexOf(QStringLiteral("Debe"))),
                  cHaber = int(t.columnas.indexOf(QStringLiteral("Haber"))), cSaldo = int(t.columnas.indexOf(QStringLiteral("Saldo")));
        QVector<QVariantList> filas;
        Currency pie;
        // The lines are taken in printing order, as the running balance depends on it. The range
        // is a single account, so there is one group footer to keep.
        for (const LineaReporte &l : t.lineasADibujar()) {
            if (l.clase == LineaReporte::Detalle) filas << t.filas.at(l.fila);
            if (l.clase == LineaReporte::PieGrupo) pie = l.totales.value(cSaldo).value<Currency>();
        }
        ASSERT_FALSE(filas.isEmpty());
        const Currency apertura = importe(saldo, {c.cuenta, inicio, c.d});
        // Without a from-date the period starts at the beginning, so there is no earlier balance
        // and no opening line to expect.
        const bool conApertura = c.d != inicio;
        if (conApertura) {
            EXPECT_EQ(filas.front().value(cDetalle).toString(), QStringLiteral("Saldo anterior"));
            EXPECT_EQ(moneda(filas.front().value(cSaldo)), apertura);
            // The opening line has a balance but no debit: an amount there would be added to the
            // period's debits.
            EXPECT_TRUE(filas.front().value(cDebe).isNull());
        } else {
            EXPECT_NE(filas.front().value(cDetalle).toString(), QStringLiteral("Saldo anterior"));
        }
        // The balance is worked out again from here: after an opening of 500, a debit of 200 must
        // show 700 and a credit of 300 after it 400.
        Currency corrido = conApertura ? apertura : Currency();
        int movimientos = 0;
        for (int i = conApertura ? 1 : 0; i < filas.size(); ++i) {
            // A receipt's application lines carry no amount and show no balance.
            if (filas.at(i).value(cSaldo).isNull()) {
                // Lines without a balance are accepted just in the statement with applications.
                // They are skipped before the count, so they are not taken for movements.
                EXPECT_TRUE(c.imputacion) << i;
                continue;
            }
            ++movimientos;
            corrido += moneda(filas.at(i).value(cDebe)) - moneda(filas.at(i).value(cHaber));
            EXPECT_EQ(moneda(filas.at(i).value(cSaldo)), corrido) << i;
        }
        // Three figures must meet the ledger's: the last running balance, the account's footer and
        // the grand total. For the customer without movements the running balance is still the
        // opening one, which is then also the closing one.
        const Currency alFinal = importe(saldo, {c.cuenta, inicio, c.h});
        EXPECT_EQ(corrido, alFinal);
        EXPECT_EQ(pie, alFinal);
        EXPECT_EQ(cierre, alFinal);
        EXPECT_EQ(movimientos,
                  entero(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CUENTA = ? AND FECHA >= ? AND FECHA < ?"),
                         {c.cuenta, c.d, c.h}));
        // Debits and credits cover the period alone, so the opening balance must not have found
        // its way into either.
        EXPECT_EQ(total(QStringLiteral("Debe")), importe(lado, {c.cuenta, QStringLiteral("D"), c.d, c.h}));
        EXPECT_EQ(total(QStringLiteral("Haber")), importe(lado, {c.cuenta, QStringLiteral("H"), c.d, c.h}));
    }

    // The dated balances open and close each account alike.
    {
        FormularioVC f = formulario(2, ambos, ambos);
        f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
        f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
        const ResultadoCorridaVC r = corre(f);
        ASSERT_TRUE(r.corrio) << s(mensajes());
        // With dates, the balances use another report file than the undated ones above,
        // RP_CtaCteSaldos02a in place of RP_CtaCteSaldos02b. Its opening text stands under
        // "Comprobante" and not under "Detalle".
        EXPECT_EQ(r.argumentos.NombreRep, QStringLiteral("RP_CtaCteSaldos02a"));
        TablaReporte t;
        EXPECT_EQ(total(QStringLiteral("Saldo"), &t), importe(saldo, {ambos, inicio, fin}));
        ASSERT_FALSE(t.filas.isEmpty());
        EXPECT_EQ(t.filas.front().value(int(t.columnas.indexOf(QStringLiteral("Comprobante")))).toString(),
                  QStringLiteral("Saldo anterior"));
        EXPECT_EQ(moneda(t.filas.front().value(int(t.columnas.indexOf(QStringLiteral("Saldo"))))),
                  importe(saldo, {ambos, inicio, QDate(2025, 1, 1)}));
    }

    // Several accounts: each opens with its own balance, and the grand total
    // is their balances at the period's end.
    const QString hasta = texto(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' AND CODIGO > ? ORDER BY CODIGO "
                                               "LIMIT 1 OFFSET 5"),
                                {ambos});
    // The query takes the sixth customer after the first one, so the range spans seven customers.
    ASSERT_FALSE(hasta.isEmpty());
    FormularioVC f = formulario(0, ambos, hasta);
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
    f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
    ASSERT_TRUE(corre(f).corrio) << s(mensajes());
    TablaReporte t;
    EXPECT_EQ(total(QStringLiteral("Saldo"), &t),
              importe(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END), 0) "
                                     "FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA WHERE a.CUENTA >= ? AND "
                                     "a.CUENTA <= ? AND m.TIPOVISTA IN ('CL', 'CM', 'CB') AND a.FECHA < '2025-07-01'"),
                      {ambos, hasta}));
    // The flag abierta is raised by an account's heading and lowered by its first detail line.
    // Comparing it with esApertura therefore checks two things at once: the first line is the
    // opening one, and no later line is.
    int aperturas = 0, cabeceras = 0, lineasDelGrupo = 0;
    const int cDetalle = int(t.columnas.indexOf(QStringLiteral("Detalle"))), cSaldo = int(t.columnas.indexOf(QStringLiteral("Saldo")));
    bool abierta = false;
    for (const LineaReporte &l : t.lineasADibujar()) {
        if (l.clase == LineaReporte::CabeceraGrupo) {
            ++cabeceras;
            abierta = true;
            lineasDelGrupo = 0;
        } else if (l.clase == LineaReporte::Detalle) {
            // The opening line is each account's first, and only there.
            const bool esApertura = t.filas.at(l.fila).value(cDetalle).toString() == QStringLiteral("Saldo anterior");
            EXPECT_EQ(esApertura, abierta);
            // The boolean adds 1 for an opening line and 0 for any other.
            aperturas += esApertura;
            abierta = false;
            ++lineasDelGrupo;
        } else if (l.clase == LineaReporte::PieGrupo && lineasDelGrupo == 1) {
            // An account without movements in the period is shown only when it owes or is owed.
            EXPECT_NE(moneda(l.totales.value(cSaldo)), Currency()) << s(l.texto);
        }
    }
    // With a single account, the check that each one opens with its own balance would say nothing.
    // The query that follows makes sure the range also holds settled accounts, which the report
    // had to leave out.
    EXPECT_GT(cabeceras, 1);
    EXPECT_EQ(aperturas, cabeceras);
    // The accounts that only had movements before the period and balanced them are left out.
    EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM (SELECT a.CUENTA FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA "
                                    "WHERE a.CUENTA >= ? AND a.CUENTA <= ? AND m.TIPOVISTA IN ('CL', 'CM', 'CB') GROUP BY a.CUENTA HAVING "
                                    "SUM(a.FECHA >= '2025-01-01' AND a.FECHA < '2025-07-01') = 0 AND ABS(SUM(CASE WHEN "
                                    "a.FECHA >= '2025-01-01' THEN 0 WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END)) "
                                    "< 0.005)"),
                     {ambos, hasta}),
              0);
}

TEST_F(VentasComprasDemo, SinCuentaCubreTodosLosClientes)
{
    // No account typed: the range runs from the customers' heading code to
    // that code completed with nines, and so covers every customer's account.
    FormularioVC f = formulario(0, QString(), QString());
    // With applications, the statement is built from the work table, and so the test can look
    // there for the accounts the run covered.
    f.ChkImputacion = 1;
    f.ChkTipo0 = 1;
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
    f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
    const ResultadoCorridaVC r = corre(f);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    // The form's account fields are empty, so the upper limit has to be worked out by the run: the
    // configured heading code followed by 9999.
    const QString titulo = Cfg(QStringLiteral("TituloClientes")).trimmed();
    EXPECT_EQ(r.CuentaHasta.trimmed(), titulo + QStringLiteral("9999"));

    // The work table holds every customer account that moved in the period.
    const QString movidas =
        QStringLiteral("FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA WHERE c.TIPOVISTA IN ('CL', 'CM', 'CB') "
                       "AND a.FECHA >= '2025-01-01' AND a.FECHA <= '2025-06-30 23:59:59'");
    // Asks for more than ten accounts, so that the check after it covers a real spread of
    // customers.
    ASSERT_GT(entero(QStringLiteral("SELECT COUNT(DISTINCT a.CUENTA) ") + movidas), 10);
    // Counts the accounts that moved in the period and have no row in the work table; zero means
    // that none was left out.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT a.CUENTA) ") + movidas +
                         QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM AUX_MAYORES m WHERE m.USUARIO = ? AND m.CUENTA = a.CUENTA)"),
                     {id}),
              0);

    // The statement's delivery-note subreport lists every customer's pending notes.
    f = formulario(0, QString(), QString());
    // A second run without applications, which carries the delivery notes as a subreport.
    f.ChkTipo0 = 1;
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
    f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
    ASSERT_TRUE(corre(f).corrio) << s(mensajes());
    TablaReporte t;
    total(QStringLiteral("Saldo"), &t);
    ASSERT_EQ(t.subreportes.size(), 1u);
    const int pendientes = entero(QStringLiteral("SELECT COUNT(*) FROM V_REMITOSPENDIENTES WHERE FECHA >= '2025-01-01' "
                                                 "AND FECHA <= '2025-06-30 23:59:59'"));
    const int deClientes = entero(QStringLiteral("SELECT COUNT(DISTINCT CUENTA) FROM V_REMITOSPENDIENTES WHERE FECHA >= '2025-01-01' "
                                                 "AND FECHA <= '2025-06-30 23:59:59'"));
    // The notes must belong to more than one customer, or a subreport limited to a single account
    // could pass.
    ASSERT_GT(deClientes, 1);
    EXPECT_EQ(int(t.subreportes.front().filas.size()), pendientes);
}

TEST_F(VentasComprasDemo, FinesAnticipadosDejanLaCorridaLibre)
{
    // A vendor range on the statement: told, no report.
    FormularioVC f = formulario(0, clienteA, clienteA);
    f.campo(CampoVC::VendedorDesde) = QStringLiteral("1");
    // Set beforehand, as a caller that has already begun the run would leave it, so the check
    // below shows that the early end clears it.
    f.EnEjecucion = true;
    ResultadoCorridaVC r = corre(f);
    EXPECT_FALSE(r.corrio);
    EXPECT_FALSE(f.EnEjecucion);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas.at(0).mensaje.startsWith(QStringLiteral("PARA UTILIZAR FILTROS POR VENDEDOR")));
    // The page was removed before the run, so finding none proves that this run wrote none.
    EXPECT_FALSE(paginaEscrita());

    // A field that fails its check: the run stops there, the flag clear.
    cajas.llamadas.clear();
    // From 9 to 10 is inverted as text, so the check of the to-account stops the run.
    f = formulario(2, QStringLiteral("9"), QStringLiteral("10"));
    f.EnEjecucion = true;
    r = corre(f);
    EXPECT_FALSE(r.corrio);
    // Unlike a direct call to CampoValida, which leaves Cancelado set, the run clears it on its
    // way out, so the form can be used again.
    EXPECT_FALSE(f.Cancelado);
    EXPECT_FALSE(f.EnEjecucion);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas.at(0).mensaje, MensajeCampoVC::CuentasInvertidas);

    // Dated balances cannot ignore a range: told, and the report still runs.
    cajas.llamadas.clear();
    f = formulario(2, clienteA, clienteA);
    // A to-date alone is enough for the balances to count as dated, which rules out ignoring a
    // range. The box is overruled with a message and the dated report is printed.
    f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
    f.ChkSaldoCero = 1;
    r = corre(f);
    EXPECT_TRUE(r.corrio) << s(mensajes());
    EXPECT_EQ(r.argumentos.NombreRep, QStringLiteral("RP_CtaCteSaldos02a"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas.at(0).mensaje,
              QStringLiteral("Si utiliza filtros por Fecha, no se puede ignorar los saldos en el rango indicado."));
}

TEST_F(VentasComprasDemo, FilasDeOtraBaseMarcadasYSinTocarLaSesion)
{
    // A second demo database, built with another seed, registered as a connection.
    {
        // Another seed and its own number of lines give figures that differ from the main
        // database, so rows taken from the wrong one would show in the totals.
        OpcionesDemo op;
        op.lineas = 300;
        op.hasta = QDate(2025, 6, 30);
        op.semilla = 77;
        // The temporary folder disappears at the end of the block. The copy made inside it, in the
        // test's own folder, is the database that stays for the run.
        QTemporaryDir otra;
        QString error;
        ASSERT_TRUE(ConstruyeBaseDemo(otra.filePath(QStringLiteral("DEMO2.db")), op, &error)) << s(error);
        ASSERT_TRUE(QFile::copy(otra.filePath(QStringLiteral("DEMO2.db")), dir.filePath(QStringLiteral("DEMO2.db"))));
    }
    // The registered name and the line written to the list below must be the same text, because
    // the list names the connection to look up.
    ArchivoBases(dir.path()).RegistrarBaseEnArchivo(QStringLiteral("DEMO2 / SQLITE"), QStringLiteral("DEMO2"), QString(),
                                                    QString(), QStringLiteral("SQLITE"));
    const QString archivo = dir.filePath(QStringLiteral("BasesMar.txt"));
    {
        // The block closes the file, and so writes it out, before the run reads it.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("DEMO2 / SQLITE\r\n");
    }

    // The main database alone first.
    FormularioVC f = formulario(11, QStringLiteral("112010001"), QStringLiteral("112019999"));
    ResultadoCorridaVC r = corre(f);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    // The rows and the total of the main database alone, kept as the measure for the two runs that
    // follow.
    const int principales = entero(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ?"), {id});
    const Currency totalPrincipal = total(QStringLiteral("Importe"));
    ASSERT_GT(principales, 0);
    // The value tells three situations apart: -1 when no list was given, as here, 0 when the
    // listed database could not be opened, and otherwise the number of rows it brought.
    EXPECT_EQ(r.filasOtraBase, -1);

    // A copy of the session and not a reference, so it keeps the values from before the run.
    const EstadoSesion antes = ctx.sesion;
    const QString base = ctx.gBase().BaseDeDatos;
    EntornoCorridaVC e = entorno();
    e.archivoBasesMar = archivo;
    f = formulario(11, QStringLiteral("112010001"), QStringLiteral("112019999"));
    r = corre(f, e);
    ASSERT_TRUE(r.corrio) << s(mensajes());
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << s(mensajes());
    // Its rows: those the further database holds for this workstation, marked "1".
    DLL_BaseDatos segunda;
    // A connection of the test's own to the second database, to count what that database holds
    // without going through the code under test.
    segunda.Servidor = QStringLiteral("SQLITE");
    segunda.BaseDeDatos = dir.filePath(QStringLiteral("DEMO2.db"));
    bool blanco = false;
    segunda.OpenServerADODB(blanco, 3, QString());
    Recordset rs;
    ASSERT_TRUE(segunda.AbreRecordset(QStringLiteral("SELECT COUNT(*), SUM(SALDO_PARCIAL) FROM AUX_MAYORES WHERE USUARIO = ? "
                                                     "AND CCOSTO = '1'"),
                                      rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {id}));
    const int otras = rs.valor(0).toInt();
    const Currency totalOtra = Currency::desdeVariant(rs.valor(1));
    rs.Close();
    segunda.conexion().Close();
    // Without rows over there, a run that ignored the list would pass.
    ASSERT_GT(otras, 0);
    EXPECT_EQ(r.filasOtraBase, otras);
    // The mark in CCOSTO keeps the two origins apart in the main work table: '1' for the rows
    // brought over, NULL for its own. The second count also shows that the main rows were neither
    // lost nor doubled.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND CCOSTO = '1'"), {id}), otras);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND CCOSTO IS NULL"), {id}), principales);
    EXPECT_EQ(total(QStringLiteral("Importe")), totalPrincipal + totalOtra);
    // The main connection and the session never moved.
    EXPECT_EQ(ctx.gBase().BaseDeDatos, base);
    EXPECT_TRUE(ctx.gBase().Conectado());
    EXPECT_EQ(ctx.sesion.gCaja, antes.gCaja);
    EXPECT_EQ(ctx.sesion.gMenu, antes.gMenu);
    EXPECT_EQ(ctx.sesion.gParametroAdicional, antes.gParametroAdicional);
    EXPECT_EQ(ctx.sesion.gIdControlAcceso, antes.gIdControlAcceso);

    // A further database that cannot be opened: told; the main rows and the session stay.
    ArchivoBases(dir.path()).RegistrarBaseEnArchivo(QStringLiteral("NOHAY / SQLITE"), QStringLiteral("NOHAY"), QString(),
                                                    QString(), QStringLiteral("SQLITE"));
    {
        QFile g(archivo);
        // The list is written anew, so the missing database is the single one named in it.
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write("NOHAY / SQLITE\r\n");
    }
    f = formulario(11, QStringLiteral("112010001"), QStringLiteral("112019999"));
    r = corre(f, e);
    // A further database that fails does not stop the report: it comes out with the main rows and
    // one message.
    EXPECT_TRUE(r.corrio);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas.at(0).mensaje.contains(QStringLiteral("NOHAY / SQLITE"))) << s(mensajes());
    EXPECT_EQ(r.filasOtraBase, 0);
    // Back to the count of the main database alone: the rows brought over by the previous run are
    // gone, so they cannot be taken for rows of this one.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ?"), {id}), principales);
    EXPECT_EQ(total(QStringLiteral("Importe")), totalPrincipal);
    EXPECT_EQ(ctx.gBase().BaseDeDatos, base);
    EXPECT_EQ(ctx.sesion.gIdControlAcceso, antes.gIdControlAcceso);
}

TEST_F(VentasComprasDemo, CuentasVariasDeMayor)
{
    // The demo's own ranges are removed, so the texts below follow just from the rows inserted
    // here.
    ASSERT_TRUE(ctx.gBase().EjecutaLote({QStringLiteral("DELETE FROM TA_TITCOPIADORES")}));
    // Without ranges both forms give an empty text, and the SQL form does not add its condition on
    // titles either.
    EXPECT_EQ(Cuentas_Varias_de_Mayor(false, false), QString());
    EXPECT_EQ(Cuentas_Varias_de_Mayor(true, false), QString());
    const QStringList columnas = [&] {
        QStringList r;
        for (const auto &c : ctx.gBase().ColumnasTabla(QStringLiteral("TA_TITCOPIADORES"))) r << c.nombre;
        return r;
    }();
    // Checks the column before inserting, ignoring case, so a difference in the table's layout is
    // reported as such and not as a failed insert.
    ASSERT_TRUE(columnas.contains(QStringLiteral("Desde"), Qt::CaseInsensitive));
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("INSERT INTO TA_TITCOPIADORES (Desde, Hasta) VALUES ('100', '199')")));
    // The range names the accounts to leave out, so the condition asks for a code below its start
    // or above its end. The first argument chooses between a report formula, as here, and an SQL
    // condition on trimmed codes.
    EXPECT_EQ(Cuentas_Varias_de_Mayor(false, false),
              QStringLiteral("({ma_cuentas.codigo} < '100' OR {ma_cuentas.codigo} > '199')"));
    EXPECT_EQ(Cuentas_Varias_de_Mayor(true, false),
              QStringLiteral("(trim(codigo)< '100' OR trim(codigo)> '199') and not titulo"));
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("INSERT INTO TA_TITCOPIADORES (Desde, Hasta) VALUES ('300', '399')")));
    // Ranges are joined with AND because an account must lie outside each of them: 250 is above
    // 199 and below 300 and stays, while 350 falls inside the second range and goes. The second
    // argument moves the condition to the work table's account.
    EXPECT_EQ(Cuentas_Varias_de_Mayor(false, true),
              QStringLiteral("({Aux_Mayores.CUENTA} < '100' OR {Aux_Mayores.CUENTA} > '199') AND ({Aux_Mayores.CUENTA} < '300' "
                             "OR {Aux_Mayores.CUENTA} > '399')"));
    // The condition on titles is added once at the end, not once per range. The comparison is on
    // the exact text, the double blank before AND included.
    EXPECT_EQ(Cuentas_Varias_de_Mayor(true, false),
              QStringLiteral("(trim(codigo)< '100' OR trim(codigo)> '199')  AND (trim(codigo)< '300' OR trim(codigo)> '399') "
                             "and not titulo"));
}

TEST_F(VentasComprasDemo, CadaTipoDeReporteCorreEnAmbosLados)
{
    // Every kind, with dates and the customers' or suppliers' range: the
    // report's definition takes the run's formula, sort fields and subreports.
    struct Pantalla : PresentadorReporte {
        // A presenter that accepts everything and shows nothing: the runs below have EsPara off
        // and go to the screen, and each call here answers that all went well so that they can
        // finish without a window.
        bool Avance(const QString &, qint64) override { return true; }
        void FinLectura() override {}
        ResultadoSalida Muestra(const TablaReporte &, const SolicitudReporte &) override { return {true, {}, false}; }
        ResultadoSalida Imprime(const TablaReporte &, const SolicitudReporte &) override { return {true, {}, false}; }
    } pantalla;
    // The pointer is to a local object, so it has to be withdrawn before the test ends. For that
    // reason the loops use EXPECT and not ASSERT, which would return early and leave the pointer
    // behind.
    FijaPresentadorReporte(&pantalla);
    for (const bool compras : {false, true}) {
        // The side is told in three places, the session's parameter, ModoCompras and optVentas,
        // and all three are set to agree in each run.
        ctx.sesion.gParametroAdicional = compras ? QStringLiteral("C") : QStringLiteral("V");
        for (int k = 0; k < kOpcionesVC; ++k) {
            if (compras && (k == 3 || k == 5 || k == 12 || k == 13 || k == 14)) continue;   // hidden on that side
            if (!compras && k == 15) continue;
            // Each side gets the account range of its own kind, customers under 11201 and
            // suppliers under 21101.
            FormularioVC f = compras ? formulario(k, QStringLiteral("211010001"), QStringLiteral("211019999"))
                                     : formulario(k, QStringLiteral("112010001"), QStringLiteral("112019999"));
            f.EsPara = false;
            f.ModoCompras = compras;
            f.optVentas = !compras;
            f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
            f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
            // The options are turned on for some kinds and left off for others, so that the
            // variants with detail, delivery notes and vendors are run as well as the plain ones.
            f.ChkDetalle = k == 0 || k == 10 ? 1 : 0;
            f.ChkTipo0 = !compras && (k == 6 || k == 7) ? 1 : 0;
            f.chkVendedor = !compras && (k == 7 || k == 10) ? 1 : 0;
            f.ChkNoMostrarAnuladas = 1;
            // Messages are cleared for each kind, so that a box is charged to the run that showed
            // it.
            cajas.llamadas.clear();
            const ResultadoCorridaVC r = corre(f);
            const std::string donde = "k=" + std::to_string(k) + (compras ? " compras " : " ventas ") +
                                      s(r.argumentos.NombreRep);
            EXPECT_TRUE(r.corrio) << donde << " " << s(mensajes());
            EXPECT_TRUE(cajas.llamadas.isEmpty()) << donde << " " << s(mensajes());
            TablaReporte t;
            // Reading the report from its request makes the definition take in the selection, the
            // formulas, the sort fields and the subreports. A text it cannot handle shows up here,
            // even when the run itself ended well.
            const ResultadoSalida leida = LeeTablaReporte(ctx.gBase(), control.Solicitud(), t);
            EXPECT_TRUE(leida.ok) << donde << " " << s(leida.error);
        }
    }
    // Withdraws the local presenter before it goes out of scope, so that no later test reaches it.
    FijaPresentadorReporte(nullptr);
}
