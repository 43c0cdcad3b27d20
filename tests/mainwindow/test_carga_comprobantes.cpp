// The customer-page dispatcher as a table: report key and panel -> page
// writer, its arguments and its condition values.

#include "mainwindow/carga_comprobantes.h"

#include <gtest/gtest.h>

namespace {

// Checks the planning step that turns a report key and the panel's fields into a plan: which page
// to write, with which titles, dates, account and conditions, and what to show. Nothing is written
// here; each test builds a panel, asks for a plan and reads its fields. The date of the server is
// a function passed in, and a counter tells whether the plan asked for it. Both planners are
// covered, the second where it departs from the main one. The fixed date makes the defaults for an
// empty to-date predictable.
const QDate kHoy(2026, 6, 30);

struct Servidor {
    // Adds up over the life of the object, so a test that reuses one Servidor compares running
    // totals and not calls per plan.
    int llamadas = 0;
    // The function captures this, so the Servidor must outlive the plan call that receives it.
    std::function<QDate()> fecha()
    {
        return [this] {
            ++llamadas;
            return kHoy;
        };
    }
};

// Branch, number and letter are filled in whatever the arguments. When a plan leaves them empty,
// it dropped them; they were not missing from the panel.
PanelCargaComprobantes Panel(const char *desde = "", const char *hasta = "", const char *cuenta = "")
{
    PanelCargaComprobantes p;
    p.desde = QString::fromLatin1(desde);
    p.hasta = QString::fromLatin1(hasta);
    p.cuenta = QString::fromLatin1(cuenta);
    p.sucursal = QStringLiteral("1");
    p.numero = QStringLiteral("25");
    p.letra = QStringLiteral("A");
    return p;
}

} // namespace

TEST(CargarComprobantes, ClaveDecideLaPaginaYSusPaneles)
{
    const struct {
        const char *clave;
        PaginaCliente pagina;
        // Optional because a plan may also leave the browser's visibility undecided, which is not
        // the same as hiding it.
        std::optional<bool> navegador;
        bool grafico, estilo;
    } casos[] = {
        {"CCDET", PaginaCliente::Deuda, true, false, true},
        {"ccres", PaginaCliente::Deuda, true, false, true},
        {"Chr", PaginaCliente::Cheques, true, false, true},
        {"NOVEDADES_TODOS", PaginaCliente::Novedades, true, false, true},
        {"novedades_3", PaginaCliente::Novedades, true, false, true},
        {"NOVEDADES", PaginaCliente::Comprobantes, true, false, true},   // shorter than the prefix: a voucher type
        {"ARTICULOS_VENDIDOS", PaginaCliente::ArticulosVendidos, true, false, true},
        {"GRAFICOS_COBRANZAS", PaginaCliente::GraficoCobranzas, false, true, false},
        {"graficos_ventas", PaginaCliente::GraficoVentas, false, true, false},
        {"CPTES", PaginaCliente::Comprobantes, true, false, true},
        {"FC", PaginaCliente::Comprobantes, true, false, true},
        {"CTACTE", PaginaCliente::Comprobantes, true, false, true},   // only the second variant knows it
    };
    for (const auto &k : casos) {
        Servidor servidor;
        const PlanCargaComprobantes p = PlanCargarComprobantes(QString::fromLatin1(k.clave), Panel(), servidor.fecha());
        // Compared as integers so that a failure prints plain numbers.
        EXPECT_EQ(int(p.pagina), int(k.pagina)) << k.clave;
        EXPECT_EQ(p.navegadorVisible, k.navegador) << k.clave;
        EXPECT_EQ(p.muestraGrafico, k.grafico) << k.clave;
        EXPECT_EQ(p.escribeEstilo, k.estilo) << k.clave;
        // The same for every key of the main variant: the page is shown, the mail is registered
        // and the start page's file is not used.
        EXPECT_TRUE(p.muestraPagina && p.registraMail && !p.archivoInicio) << k.clave;
        EXPECT_TRUE(p.avisos.isEmpty()) << k.clave;
    }
    // No date source is passed, so the chart plans have to be made without one.
    EXPECT_EQ(PlanCargarComprobantes(QStringLiteral("GRAFICOS_VENTAS"), Panel(), {}).cualInicio, QStringLiteral("GV"));
    EXPECT_EQ(PlanCargarComprobantes(QStringLiteral("GRAFICOS_COBRANZAS"), Panel(), {}).cualInicio, QStringLiteral("GC"));
}

TEST(CargarComprobantes, ArgumentosDeCadaEscritor)
{
    Servidor servidor;
    // Debt: the key as passed, the dates as read (empty stays empty), the account twice.
    PlanCargaComprobantes p = PlanCargarComprobantes(QStringLiteral("CCRES"), Panel("", "", "112010001"), servidor.fecha());
    EXPECT_EQ(p.titulo, kTituloConsulta);
    EXPECT_EQ(p.subtitulo, kSubtituloGenerico);
    EXPECT_EQ(p.tipo, QStringLiteral("CCRES"));
    EXPECT_TRUE(p.fechaDesde.isEmpty() && p.fechaHasta.isEmpty());
    EXPECT_EQ(p.cuentaDesde, QStringLiteral("112010001"));
    EXPECT_EQ(p.cuentaHasta, QStringLiteral("112010001"));
    // Debt leaves an empty to-date as it is and has no reason to ask the server.
    EXPECT_EQ(servidor.llamadas, 0);

    // Cheques: from 01/01/1900, and the empty to-date takes the server's date.
    p = PlanCargarComprobantes(QStringLiteral("CHR"), Panel("", "", "112010006"), servidor.fecha());
    EXPECT_EQ(p.cheques.cuenta, QStringLiteral("112010006"));
    EXPECT_EQ(p.cheques.desde, QDate(1900, 1, 1));
    EXPECT_EQ(p.cheques.hasta, kHoy);
    EXPECT_EQ(servidor.llamadas, 1);
    p = PlanCargarComprobantes(QStringLiteral("CHR"), Panel("01/03/2026", "15/03/2026"), servidor.fecha());
    EXPECT_EQ(p.cheques.desde, QDate(2026, 3, 1));
    EXPECT_EQ(p.cheques.hasta, QDate(2026, 3, 15));
    EXPECT_TRUE(p.cheques.cuenta.isEmpty());
    // Still 1: with both dates typed, the second cheque plan did not ask again.
    EXPECT_EQ(servidor.llamadas, 1);

    // Events: the task in its stored form, or every task; the account.
    p = PlanCargarComprobantes(QStringLiteral("NOVEDADES_3"), Panel("", "", "112010002"), servidor.fecha());
    EXPECT_EQ(p.titulo, QStringLiteral("Consulta de Novedades"));
    // The part of the key after the underscore, right-aligned to four characters.
    EXPECT_EQ(p.novedades.tarea, QStringLiteral("   3"));
    EXPECT_EQ(p.novedades.cuenta, QStringLiteral("112010002"));
    EXPECT_EQ(p.novedades.desde, QDate(1900, 1, 1));
    EXPECT_EQ(p.novedades.hasta, kHoy);
    p = PlanCargarComprobantes(QStringLiteral("NOVEDADES_todos"), Panel(), servidor.fecha());
    // An empty task stands for no filter, and the word is recognised in lower case too.
    EXPECT_TRUE(p.novedades.tarea.isEmpty());

    // Voucher lists: "CPTES" without branch, number and letter; a type with them.
    PanelCargaComprobantes panel = Panel("01/01/2026", "", "112010001");
    // The same panel serves both keys below, so the differences between the two plans come from
    // the key alone.
    panel.detalle = true;
    p = PlanCargarComprobantes(QStringLiteral("CPTES"), panel, servidor.fecha());
    EXPECT_EQ(p.comprobantes.Titulo, QStringLiteral("Consulta de Comprobantes CPTES"));
    EXPECT_EQ(p.comprobantes.Tc_Origen, QStringLiteral("CPTES"));
    EXPECT_EQ(p.comprobantes.Fecha_Desde, QStringLiteral("01/01/2026"));
    // Unlike cheques and events, a voucher list keeps an empty to-date empty.
    EXPECT_TRUE(p.comprobantes.Fecha_Hasta.isEmpty());
    EXPECT_TRUE(p.comprobantes.Suc_Origen.isEmpty() && p.comprobantes.Numero_Origen.isEmpty() &&
                p.comprobantes.Letra_Origen.isEmpty());
    EXPECT_TRUE(p.comprobantes.ConDetalleCpte);
    // The panel's detail mark goes to ConDetalleCpte only; mixing up the two similar flags would
    // fail here.
    EXPECT_FALSE(p.comprobantes.ConDetalle);
    p = PlanCargarComprobantes(QStringLiteral("fc"), panel, servidor.fecha());
    // The key is matched without regard to case but kept as typed in the title and in Tc_Origen.
    EXPECT_EQ(p.comprobantes.Titulo, QStringLiteral("Consulta de Comprobantes fc"));
    EXPECT_EQ(p.comprobantes.Tc_Origen, QStringLiteral("fc"));
    EXPECT_EQ(p.comprobantes.Cuenta_Desde, QStringLiteral("112010001"));
    EXPECT_EQ(p.comprobantes.Suc_Origen, QStringLiteral("1"));
    EXPECT_EQ(p.comprobantes.Numero_Origen, QStringLiteral("25"));
    EXPECT_EQ(p.comprobantes.Letra_Origen, QStringLiteral("A"));

    // Sold articles: the dates after their defaults.
    p = PlanCargarComprobantes(QStringLiteral("ARTICULOS_VENDIDOS"), Panel(), servidor.fecha());
    EXPECT_EQ(p.subtitulo, QStringLiteral("  Analisis de ventas por articulos "));
    // This page takes its dates as text, so the defaults arrive already formatted, day first: the
    // server's 30 June 2026 becomes 30/06/2026.
    EXPECT_EQ(p.fechaDesde, QStringLiteral("01/01/1900"));
    EXPECT_EQ(p.fechaHasta, QStringLiteral("30/06/2026"));
}

// A from-date that is no date is dropped with a message, never half a condition.
TEST(CargarComprobantes, FechaInvalidaSeDescartaConAviso)
{
    Servidor servidor;
    PlanCargaComprobantes p = PlanCargarComprobantes(QStringLiteral("CHR"), Panel("31/02/2026", "15/03/2026"), servidor.fecha());
    // Fatal, because the next line reads the first message and needs one to exist.
    ASSERT_EQ(p.avisos.size(), 1);
    EXPECT_TRUE(p.avisos.first().contains(QStringLiteral("\"31/02/2026\"")));
    // The rejected from-date falls back to the same default as an empty one, while the good
    // to-date is kept.
    EXPECT_EQ(p.cheques.desde, QDate(1900, 1, 1));
    EXPECT_EQ(p.cheques.hasta, QDate(2026, 3, 15));
    const SentenciaSQL s = SentenciaCheques(p.cheques, true);
    // A condition cut off halfway would leave a parenthesis open, so equal counts show that the
    // statement stayed whole.
    EXPECT_EQ(s.texto.count(u'('), s.texto.count(u')'));

    p = PlanCargarComprobantes(QStringLiteral("CCDET"), Panel("hoy", "ayer"), servidor.fecha());
    // One message for each bad date. Debt has no default dates, so both end up empty.
    EXPECT_EQ(p.avisos.size(), 2);
    EXPECT_TRUE(p.fechaDesde.isEmpty() && p.fechaHasta.isEmpty());
}

TEST(CargarComprobantes, SegundaVariante)
{
    Servidor servidor;
    PlanCargaComprobantes p = PlanCargarComprobantes2(QStringLiteral("ctacte"), Panel("01/01/2026", "", "1"), false,
                                                      servidor.fecha());
    // The main variant sends this same key to the voucher list.
    EXPECT_EQ(int(p.pagina), int(PaginaCliente::TotalesPorTipo));
    EXPECT_EQ(p.fechaDesde, QStringLiteral("01/01/2026"));
    EXPECT_TRUE(p.fechaHasta.isEmpty());
    EXPECT_EQ(p.cuentaDesde, QStringLiteral("1"));
    EXPECT_FALSE(p.registraMail);

    // Cheques by the account alone.
    p = PlanCargarComprobantes2(QStringLiteral("CHR"), Panel("01/01/2026", "", "1"), false, servidor.fecha());
    EXPECT_EQ(int(p.pagina), int(PaginaCliente::Cheques));
    // The panel does hold a from-date, but this variant ignores it; both dates stay invalid and no
    // server date is requested to fill the gap.
    EXPECT_FALSE(p.cheques.desde.isValid() || p.cheques.hasta.isValid());
    EXPECT_EQ(servidor.llamadas, 0);

    // No "CPTES" branch: with Todos the summary into the start page's file, without it nothing.
    p = PlanCargarComprobantes2(QStringLiteral("CPTES"), Panel("", "", "1"), true, servidor.fecha());
    EXPECT_EQ(int(p.pagina), int(PaginaCliente::ResumenCuentas));
    // Here the start page's file is the target, which the main variant does not choose for any key
    // in its table.
    EXPECT_TRUE(p.archivoInicio && p.muestraPagina && p.escribeEstilo);
    EXPECT_EQ(p.comprobantes.Tc_Origen, QStringLiteral("CPTES"));
    EXPECT_EQ(p.comprobantes.Titulo, QStringLiteral("Consulta de Comprobantes CPTES"));
    p = PlanCargarComprobantes2(QStringLiteral("FC"), Panel(), false, servidor.fecha());
    EXPECT_EQ(int(p.pagina), int(PaginaCliente::Ninguna));
    // Even with no page to show, the browser is made visible. The explicit optional separates a
    // set true from a value left unset.
    EXPECT_EQ(p.navegadorVisible, std::optional<bool>(true));
    EXPECT_FALSE(p.muestraPagina);
    EXPECT_FALSE(p.archivoInicio);
    // The other branches as in the main variant.
    EXPECT_EQ(int(PlanCargarComprobantes2(QStringLiteral("CCDET"), Panel(), false, servidor.fecha()).pagina),
              int(PaginaCliente::Deuda));
}
