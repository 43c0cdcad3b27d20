// The ranking run's rules without a database: the set-up of a run, the
// selection formula, the value columns, the named formulas and the report
// file, checked against the texts the report files expect.

#include "reports/ranking/armado_ranking.h"
#include "estado_prueba.h"

#include <gtest/gtest.h>

using namespace Ranking;

namespace {

// These tests fill a form state, let ArmaRanking turn it into a plan and compare the plan's texts
// exactly, with no database or report engine. A plan carries the selection, the formulas by slot
// number, the titles, the report file and any filter error; a comparative run has its own
// selection, parameters and file. Some tests call the smaller steps directly, such as the month
// ranges, the family filter, the value columns or the file name, to reach cases a full run would
// hide. ArmaRanking also writes to the state it receives, so a state used twice carries the first
// run's changes. The texts are turned into std::string to print readably when a check fails.
std::string s(const QString &q) { return q.toStdString(); }

// Ends in a slash because the report folder is appended to it directly.
const QString kCarpeta = QStringLiteral("/programa/");
// A fixed today keeps runs without an end date independent of the clock. It is the last day of a
// month, so a period from 01/05/2024 up to today is complete.
const QDate kHoy(2024, 5, 31);

// Without arguments it gives a state with no period and the article grouping, so a test can look
// at one filter without date terms around it.
EstadoRanking estado(const QString &desde = {}, const QString &hasta = {}, int opcion = 0)
{
    EstadoRanking e = EstadoDePrueba(desde, hasta, opcion, QStringLiteral("Estadística de Ventas"), QStringLiteral("3"));
    e.textoLista2 = QStringLiteral("LISTA BASE");
    return e;
}

// Takes the state by reference because the run writes the normalised dates and the chart box back
// into it.
PlanRanking arma(EstadoRanking &e) { return ArmaRanking(e, QStringLiteral("Distribuidora Teska S.A."), kCarpeta, kHoy); }

// The report folder and the file name are joined by a backslash, whatever separator the program
// folder uses.
QString archivo(const QString &nombre) { return kCarpeta + QStringLiteral("RPTS_RANKING_CONSUMO\\") + nombre + QStringLiteral(".RPT"); }

} // namespace

TEST(ArmadoRanking, FechasYMesesCompletos)
{
    // Day and month are padded to two digits. A text that is no date, blank ones included, comes
    // back as typed instead of being emptied.
    EXPECT_EQ(s(FechaNormalizada(QStringLiteral("1/3/2024"))), "01/03/2024");
    EXPECT_EQ(s(FechaNormalizada(QString())), "");
    EXPECT_EQ(s(FechaNormalizada(QStringLiteral("  "))), "  ");
    EXPECT_EQ(s(FechaNormalizada(QStringLiteral("32/13/2024"))), "32/13/2024");

    struct Caso { const char *desde, *hasta; QDate hoy; bool completo; };
    // A period is complete when it starts on the first day of a month and ends on the last day of
    // the same or a later one.
    const Caso casos[] = {
        {"01/02/2024", "29/02/2024", kHoy, true},
        {"01/01/2024", "31/03/2024", kHoy, true},
        {"01/02/2024", "28/02/2024", kHoy, false},   // 2024 is a leap year
        {"01/02/2023", "28/02/2023", kHoy, true},
        {"02/02/2024", "29/02/2024", kHoy, false},
        {"01/05/2024", "", QDate(2024, 5, 31), true},   // no end date: today
        {"01/05/2024", "x", QDate(2024, 5, 30), false},
        {"", "31/05/2024", kHoy, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EsMesCompleto(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta), c.hoy), c.completo)
            << c.desde << " - " << c.hasta;

    // The months as one range of year * 100 + month, whatever the period's length.
    struct Periodo {
        const char *desde, *hasta, *meses;
    };
    // Each month is one number: January 2024 is 2024 * 100 + 1 = 202401. A range can therefore
    // cross years in a single term. From 1/1 to 31/03 the steps 01/01, 01/02 and 01/03 all come
    // before the end, which gives 202403.
    const Periodo periodos[] = {
        {"1/1/2024", "31/03/2024", "202401 to 202403"},
        {"01/01/2024", "01/03/2024", "202401 to 202402"},   // the loop stops when the next month is not earlier
        {"31/01/2024", "15/03/2024", "202401 to 202402"},   // 31/01, 29/02, 29/03: not earlier than Hasta
        {"01/05/2024", "", "202405 to 202405"},             // at least the first month
        {"01/01/1980", "31/12/2220", "198001 to 222012"},   // "Todo": the same length as one month
    };
    for (const Periodo &c : periodos) {
        // The dates need variables of their own because RangosPeriodos rewrites them, as the check
        // after the loop shows.
        QString desde = QString::fromUtf8(c.desde), hasta = QString::fromUtf8(c.hasta);
        EXPECT_EQ(s(RangosPeriodos(desde, hasta, kVista)),
                  "({VT_RankingConsumo.ANIO} * 100 + {VT_RankingConsumo.MES} in " + std::string(c.meses) + ")")
            << c.desde << " - " << c.hasta;
    }
    QString desde = QStringLiteral("1/1/2024"), hasta = QStringLiteral("31/03/2024");
    RangosPeriodos(desde, hasta, kVista);
    EXPECT_EQ(s(desde), "01/01/2024");
}

// The set-up of a run: which statistics are rebuilt, the base report name,
// whether the dates become month terms, and the report file.
TEST(ArmadoRanking, PreparacionDeLaCorrida)
{
    // The fields up to fechaAgrupada set the state; pasos and those after it are what the plan
    // must say. An empty archivo means that no report file is expected.
    struct Caso {
        const char *que;
        const char *desde, *hasta;
        int opcion;
        int diario, mensual, comparativo;
        bool fechaAgrupada;
        int pasos;
        const char *nombre;
        bool porMes;
        const char *archivo;
    };
    // In these cases pasos is 2 when the dates cover whole months and the grouping does not use
    // the date, and 1 otherwise. The month filter goes together with a name ending in Mes. The
    // monthly summary turns it on even for a partial period, while the daily summary turns it off
    // even for a whole one.
    const Caso casos[] = {
        {"articulo, meses completos", "01/01/2024", "31/03/2024", 0, 0, 0, 0, false, 2, "RankingConsumoGMes", true, "RankingConsumoGMes"},
        {"unidad y fecha, meses completos", "01/01/2024", "31/03/2024", 10, 0, 0, 0, false, 1, "RankingConsumoG", false, "RankingConsumoG"},
        {"otros con la fecha", "01/01/2024", "31/03/2024", 11, 0, 0, 0, true, 1, "RankingConsumoG", false, "RankingConsumoG"},
        {"otros sin la fecha", "01/01/2024", "31/03/2024", 11, 0, 0, 0, false, 2, "RankingConsumoGMes", true, "RankingConsumoGMes"},
        {"febrero bisiesto incompleto", "01/02/2024", "28/02/2024", 0, 0, 0, 0, false, 1, "RankingConsumoG", false, "RankingConsumoG"},
        {"comparativo", "01/03/2024", "31/03/2024", 1, 0, 0, 1, false, 2, "RankingConsumoG", false, ""},
        {"familia sin variante mensual", "01/01/2024", "31/03/2024", 7, 0, 0, 0, false, 2, "RankingConsumoFamiliaNIVEL", false,
         "RankingConsumoFamiliaNIVEL"},
        {"familia por nivel", "01/01/2024", "31/03/2024", 9, 0, 0, 0, false, 2, "RankingConsumoFamiliaNIVELTotalizadoMes", true,
         "RankingConsumoFamiliaNIVELTotalizadoMes"},
        {"rentabilidad", "01/01/2024", "31/01/2024", 4, 0, 0, 0, false, 2, "RankingConsumoAnalisisRentabilidadMes", true,
         "RankingConsumoAnalisisRentabilidadMes"},
        {"ranking", "01/01/2024", "31/01/2024", 8, 0, 0, 0, false, 2, "RankingConsumoRealMes", true, "RankingConsumoRealMes"},
        {"resumen mensual", "01/01/2024", "15/02/2024", 2, 0, 1, 0, false, 1, "RankingConsumoGMes", true, "RankingConsumoGMesRM"},
        {"resumen diario", "01/01/2024", "31/01/2024", 2, 1, 0, 0, false, 2, "RankingConsumoG", false, "RankingConsumoGRD"},
        {"ambos resumenes: gana el diario", "01/01/2024", "31/01/2024", 1, 1, 1, 0, false, 2, "RankingConsumoG", false,
         "RankingConsumoGRD"},
        {"familia con resumen diario", "01/01/2024", "15/01/2024", 7, 1, 0, 0, false, 1, "RankingConsumoFamiliaNIVEL", false,
         "RankingConsumoGRD"},
    };
    for (const Caso &c : casos) {
        EstadoRanking e = estado(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta), c.opcion);
        e.resumenDiario = c.diario;
        e.resumenMensual = c.mensual;
        e.comparativo = c.comparativo;
        e.fechaAgrupada = c.fechaAgrupada;
        const PlanRanking p = arma(e);
        EXPECT_EQ(p.pasosReconstruccion, c.pasos) << c.que;
        EXPECT_EQ(s(p.nombreRep), c.nombre) << c.que;
        EXPECT_EQ(p.filtroPorMes, c.porMes) << c.que;
        // A comparative run leaves this file empty and names its report in archivoComparativo.
        EXPECT_EQ(s(p.archivo), *c.archivo ? s(archivo(QString::fromUtf8(c.archivo))) : std::string()) << c.que;
        // Month terms stand for the dates when the data are monthly.
        EXPECT_EQ(p.seleccion.contains(QStringLiteral(".MES} in 2024")), c.porMes && !c.comparativo) << c.que;
        // A comparative run has neither kind of period term here, because its dates are in
        // seleccionComparativo.
        EXPECT_EQ(p.seleccion.contains(QStringLiteral("FECHA} >= Date(2024,")), !c.porMes && !c.comparativo) << c.que;
    }

    // Both summaries set (a template can do it): the daily one wins the
    // data, and the grouping writes both switches.
    EstadoRanking e = estado(QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"), 1);
    // Both switches are set on a whole month, so without the daily summary the monthly data would
    // be used.
    e.resumenDiario = e.resumenMensual = 1;
    PlanRanking p = arma(e);
    EXPECT_EQ(s(p.formulas[26]), "DetalleMensual=1");
    EXPECT_EQ(s(p.formulas[24]), "ResumenMensual=1");
    // A summary switches RESUMIDO on by itself; the state's own resumido was not set.
    EXPECT_EQ(s(p.formulas[19]), "RESUMIDO=1");
    EXPECT_EQ(s(p.formulas[21]), "AgrFamilia=0");

    // The article grouping writes no AgrFamilia of its own; the "G:" rule does.
    e = estado(QStringLiteral("01/02/2024"), QStringLiteral("10/02/2024"), 0);
    e.resumido = 1;
    // The family box is ticked but must have no effect on the article grouping.
    e.familias = 1;
    p = arma(e);
    EXPECT_EQ(s(p.formulas[19]), "RESUMIDO=1");
    EXPECT_EQ(s(p.formulas[21]), "");
    // Slot 20 is for TOP, which is written only for the ranking tab.
    EXPECT_EQ(s(p.formulas[20]), "");
    e = estado(QStringLiteral("01/02/2024"), QStringLiteral("10/02/2024"), 5);
    // For this grouping the same box does reach slot 21.
    e.familias = 1;
    EXPECT_EQ(s(arma(e).formulas[21]), "AgrFamilia=1");

    // The ranking tab: TOP only without a summary; a TOP that is no number is 0.
    e = estado(QStringLiteral("01/02/2024"), QStringLiteral("10/02/2024"), 8);
    e.ponCampo(QStringLiteral("TOP"), QStringLiteral(" 15 "));
    e.criterio = 2;
    // The tag depends on the tab, so it has to be worked out after estado() has chosen the option.
    // On the ranking tab it is Asc.
    e.tagDescendente = TagDescendente(true, e.solapa);
    p = arma(e);
    EXPECT_EQ(s(p.formulas[20]), "TOP=15");
    // The name is built in pieces: the base RankingConsumoReal, Ventas for criterion 2, then the
    // tag. The period is not a whole month, so there is no Mes.
    EXPECT_EQ(s(p.archivo), s(archivo(QStringLiteral("RankingConsumoRealVentasAsc"))));
    e.ponCampo(QStringLiteral("TOP"), QStringLiteral("diez"));
    EXPECT_EQ(s(arma(e).formulas[20]), "TOP=0");
    // The state keeps its TOP text, but a summary must leave the slot empty.
    e.resumenDiario = 1;
    p = arma(e);
    EXPECT_EQ(s(p.formulas[20]), "");
    EXPECT_EQ(s(p.formulas[4].left(5)), "Col1=") << "the value columns are written whatever the summaries";

    // The dates come back normalised, the chart box follows the chart buttons.
    e = estado(QStringLiteral("1/2/2024"), QStringLiteral("5/2/24"), 0);
    e.barras = 1;
    // Called only for what it writes to the state; the plan is dropped.
    arma(e);
    // Fields are found whatever the case of their names: this one was stored as FECHA_DESDE. The
    // two-digit year 24 below is read as 2024.
    EXPECT_EQ(s(e.campo(QStringLiteral("fecha_desde"))), "01/02/2024");
    EXPECT_EQ(s(e.campo(QStringLiteral("fecha_hasta"))), "05/02/2024");
    EXPECT_EQ(e.incluyeGrafico, 1);
}

TEST(ArmadoRanking, FormulaDeSeleccion)
{
    // Lists of clients, one vendor, one supplier; nothing at all.
    EstadoRanking e = estado();
    e.ponCampo(QStringLiteral("CLIENTE_DESDE"), QStringLiteral(" C1, C2 "));
    // A comma separates several clients, and the blanks around each are removed. The text starts
    // with "and" because it is meant to follow other terms.
    EXPECT_EQ(s(FiltroListas(e, kVista)), " and ({VT_RankingConsumo.CUENTA}='C1' or {VT_RankingConsumo.CUENTA}='C2')");
    e = estado();
    e.ponCampo(QStringLiteral("VDOR_DESDE"), QStringLiteral("7"));
    // The vendor code is right-aligned to four characters, the width it is compared in. The view
    // name comes from the argument, so the same filter serves both views.
    EXPECT_EQ(s(FiltroListas(e, kVistaGrupos)), " and ({VT_RankingConsumo_grupos.IDVENDEDOR}='   7')");
    e = estado();
    e.ponCampo(QStringLiteral("PROVEEDOR_DESDE"), QStringLiteral("S"));
    // As the first term of a selection, the list loses its leading "and".
    EXPECT_EQ(s(arma(e).seleccion), " ({V_DESKORA.CUENTAPROVEEDOR}='S')");
    e = estado();
    EXPECT_EQ(s(arma(e).seleccion), "");
    // A quote in a typed value stays inside its text.
    e.ponCampo(QStringLiteral("CLIENTE_DESDE"), QStringLiteral("O'NEILL"));
    EXPECT_EQ(s(arma(e).seleccion), " ({VT_RankingConsumo.CUENTA}='O''NEILL')");

    // Ranges: dates, rubros and articles in their stored widths; province and
    // zone only with a summary.
    e = estado(QStringLiteral("05/01/2024"), QStringLiteral("20/01/2024"));
    // Short rubro codes are right-aligned, so 2 becomes '   2', while article codes are padded on
    // the right. Both are compared as text, and a code without its padding would fall in the wrong
    // place in the range.
    e.ponCampo(QStringLiteral("RUBRO_DESDE"), QStringLiteral("2"));
    e.ponCampo(QStringLiteral("ARTICULO_Hasta"), QStringLiteral("A00010"));
    e.ponCampo(QStringLiteral("PCIA_DESDE"), QStringLiteral("   1"));
    // The province was typed too, but without a summary it must not appear. Each range here has
    // only one end filled in, so only one comparison is written for it.
    EXPECT_EQ(s(arma(e).seleccion),
              "{VT_RankingConsumo.FECHA} >= Date(2024,1,5)  AND {VT_RankingConsumo.FECHA} <= Date(2024,1,20)  AND "
              "{V_DESKORA.IdRUBRO} >= '   2'  AND {VT_RankingConsumo.IDARTICULO} <= 'A00010                   ' ");
    // With a summary the province is added, without the blanks it was typed with.
    e.resumenMensual = 1;
    EXPECT_TRUE(arma(e).seleccion.contains(QStringLiteral("{ma_cuentasadic.PROVINCIA} >= '1' ")));

    // Whole months: no date range, the months after the other terms.
    e = estado(QStringLiteral("01/01/2024"), QStringLiteral("29/02/2024"));
    e.ponCampo(QStringLiteral("RUBRO_Hasta"), QStringLiteral("3"));
    // 2024 is a leap year, so 29/02 completes February and the dates give way to one month range.
    EXPECT_EQ(s(arma(e).seleccion), "{V_DESKORA.IdRUBRO} <= '   3'  and (({VT_RankingConsumo.ANIO} * 100 + "
                                    "{VT_RankingConsumo.MES} in 202401 to 202402))");

    // Families: one, a range, a range backwards; the long family in the description.
    EXPECT_EQ(s(FiltroFlia(QStringLiteral("0102"), QStringLiteral("0102"))), "( {v_ma_articulos.IDFAMILIA} LIKE '0102*')");
    // A span of family numbers: one range per count of digits, however wide the span.
    EXPECT_EQ(s(FiltroFlia(QStringLiteral("01*"), QStringLiteral("03*"))),
              "( (({v_ma_articulos.IDFAMILIA} >= '01' and {v_ma_articulos.IDFAMILIA} < '03') or "
              "{v_ma_articulos.IDFAMILIA} LIKE '03*'))");
    // Text order is not number order: '10' comes before '9'. The span is therefore cut by number
    // of digits, 0 to 9, 10 to 99 and so on up to 10000 to 32767. In each piece the LIKE on the
    // last number brings in the families below it, which the plain comparison would leave out.
    EXPECT_EQ(s(FiltroFlia(QStringLiteral("0"), QStringLiteral("32767"))),
              "( (({v_ma_articulos.IDFAMILIA} >= '0' and {v_ma_articulos.IDFAMILIA} < '9') or "
              "{v_ma_articulos.IDFAMILIA} LIKE '9*') or "
              "(({v_ma_articulos.IDFAMILIA} >= '10' and {v_ma_articulos.IDFAMILIA} < '99') or "
              "{v_ma_articulos.IDFAMILIA} LIKE '99*') or "
              "(({v_ma_articulos.IDFAMILIA} >= '100' and {v_ma_articulos.IDFAMILIA} < '999') or "
              "{v_ma_articulos.IDFAMILIA} LIKE '999*') or "
              "(({v_ma_articulos.IDFAMILIA} >= '1000' and {v_ma_articulos.IDFAMILIA} < '9999') or "
              "{v_ma_articulos.IDFAMILIA} LIKE '9999*') or "
              "(({v_ma_articulos.IDFAMILIA} >= '10000' and {v_ma_articulos.IDFAMILIA} < '32767') or "
              "{v_ma_articulos.IDFAMILIA} LIKE '32767*'))");
    // A trailing blank must not turn a single family into a range.
    EXPECT_EQ(s(FiltroFlia(QStringLiteral("0102"), QStringLiteral("0102 "))), "( {v_ma_articulos.IDFAMILIA} LIKE '0102*')");
    // 07 and 7 are the same number, so this is one family, written as in the first argument.
    EXPECT_EQ(s(FiltroFlia(QStringLiteral("07"), QStringLiteral("7"))), "( {v_ma_articulos.IDFAMILIA} LIKE '07*')");
    // A range backwards gives only the opening bracket. ArmaRanking reports that case as an error,
    // as the next run shows.
    EXPECT_EQ(s(FiltroFlia(QStringLiteral("05"), QStringLiteral("03"))), "(");
    e = estado();
    e.ponCampo(QStringLiteral("FLIA_DESDE"), QStringLiteral("05*"));
    e.ponCampo(QStringLiteral("FLIA_HASTA"), QStringLiteral("03*"));
    PlanRanking p = arma(e);
    EXPECT_EQ(s(p.errorFiltro), "Desde Mayor que Hasta, Campo : {v_ma_articulos.IDFAMILIA}");
    // This code has 22 digits, too many for an integer, so it must pass through as text. With no
    // upper end it is taken as a single family.
    e.ponCampo(QStringLiteral("FLIA_DESDE"), QStringLiteral("0101020304050607080910"));
    e.ponCampo(QStringLiteral("FLIA_HASTA"), QString());
    p = arma(e);
    EXPECT_EQ(s(p.seleccion), "( {v_ma_articulos.IDFAMILIA} LIKE '0101020304050607080910*')");
    // The description shows only the start, 01, and the end, 10, of the long code.
    EXPECT_EQ(s(p.descripcionFiltros), "FLIA_DESDE: 01... a 10...  ");

    // Business units alone, and after other terms.
    EXPECT_EQ(s(ClausulaUnidadesNegocio({QStringLiteral("0001     -   Casa"), QStringLiteral("0002     -   Norte")}, kVista, true).clausula),
              " ({VT_RankingConsumo.UNEGOCIO} = '0001'  OR {VT_RankingConsumo.UNEGOCIO} = '0002' ) ");
    e = estado(QStringLiteral("01/02/2024"), QStringLiteral("10/02/2024"));
    // Each entry holds a code, a dash and a name. Only the code before the dash goes into the
    // clause.
    e.unidades = {QStringLiteral("0001     -   Casa"), QStringLiteral("0002     -   Norte")};
    p = arma(e);
    EXPECT_TRUE(p.seleccion.endsWith(QStringLiteral(" AND ({VT_RankingConsumo.UNEGOCIO} = '0001'  OR "
                                                    "{VT_RankingConsumo.UNEGOCIO} = '0002' ) ")))
        << s(p.seleccion);
    // The title joins the codes with a dash, and the parameter line below adds it after the typed
    // filters.
    EXPECT_EQ(s(p.tituloUnidades), " U.Neg.:0001-0002");
    EXPECT_EQ(s(*p.titulos[4]), "Parametros = 'FECHA_DESDE: 01/02/2024  FECHA_Hasta: 10/02/2024    U.Neg.:0001-0002'");

    // A refused range ends the run before any report.
    e = estado(QStringLiteral("10/02/2024"), QStringLiteral("01/02/2024"));
    p = arma(e);
    // The error names the field, and the empty file below tells the caller that there is nothing
    // to print.
    EXPECT_EQ(s(p.errorFiltro), "Fecha Desde Mayor que Hasta , Campo : {VT_RankingConsumo.FECHA}");
    EXPECT_TRUE(p.archivo.isEmpty());

    // A price list: its clause after the selection, or alone.
    e = estado();
    // The clause depends on this switch: estado() also sets a list name, yet the earlier
    // selections have no clause for it.
    e.lista2 = 1;
    e.textoLista2 = QStringLiteral("Lista Mayorista");
    EXPECT_EQ(s(arma(e).seleccion), " {V_MELQUIN.NOMBRE}= 'Lista Mayorista' AND {V_MELQUIN.TIPOLISTA}='V'");
    e.ponCampo(QStringLiteral("CLIENTE_DESDE"), QStringLiteral("C1"));
    EXPECT_EQ(s(arma(e).seleccion), " ({VT_RankingConsumo.CUENTA}='C1') and ({V_MELQUIN.NOMBRE}= 'Lista Mayorista' AND "
                                    "{V_MELQUIN.TIPOLISTA}='V')");
}

TEST(ArmadoRanking, ColumnasDeValores)
{
    EstadoRanking e = estado();
    // The list needs all its slots before the call because the formulas are written by index, Col1
    // in slot 4 and Col2 in slot 5.
    QStringList f(kSlotsFormulas);
    FormulasColumnas(e, f);
    // With MonedaOrigen 1 the value is divided by the article's rate; otherwise it is used as it
    // is. In both cases the sign is turned.
    EXPECT_EQ(s(f[4]), "Col1=if {@MonedaOrigen} =1 then tonumber(({VT_RankingConsumo.ValorCosto}*-1) / "
                       "tonumber({VT_RankingConsumo.ArtCotizacion}))  Else  tonumber({VT_RankingConsumo.ValorCosto}*-1)");
    EXPECT_EQ(s(f[5]), "Col2=if {@MonedaOrigen} = 1 then tonumber(({VT_RankingConsumo.ValorVenta}*-1) / "
                       "tonumber({VT_RankingConsumo.ArtCotizacion}))  Else  tonumber({VT_RankingConsumo.ValorVenta}*-1) ");
    // Whatever the list, the value items give the value texts.
    e.lista2 = 2;
    FormulasColumnas(e, f);
    EXPECT_TRUE(f[5].contains(QStringLiteral("ValorVenta")));

    // Items above zero choose a price class: 8 reads PRECIO8 and 3 reads PRECIO3, each multiplied
    // by the consumption.
    e.col1 = 8;
    e.col2 = 3;
    e.lista2 = 0;
    FormulasColumnas(e, f);
    // Prices convert the opposite way from values: the price is used as it is for the currency of
    // origin and multiplied by the rate otherwise.
    EXPECT_EQ(s(f[4]), "Col1=if {@MonedaOrigen} =1 then  tonumber(abs({v_ma_articulos.PRECIO8})) * "
                       "({VT_RankingConsumo.Consumo}*-1)  Else  tonumber(abs({v_ma_articulos.PRECIO8}) * "
                       "tonumber({VT_RankingConsumo.ArtCotizacion})) * ({VT_RankingConsumo.Consumo}*-1)");
    EXPECT_EQ(s(f[5]), "Col2=if {@MonedaOrigen} = 1 then  tonumber(abs({v_ma_articulos.PRECIO3}))  *  "
                       "({VT_RankingConsumo.Consumo}*-1)  Else  tonumber(abs({v_ma_articulos.PRECIO3}) * "
                       "tonumber({VT_RankingConsumo.ArtCotizacion})) *  ({VT_RankingConsumo.Consumo}*-1) ");
    e.lista2 = 1;
    FormulasColumnas(e, f);
    // With a list chosen, the second column reads the same price class from v_ma_precios instead
    // of v_ma_articulos.
    EXPECT_EQ(s(f[5]), "Col2=if {@MonedaOrigen} = 1 then  tonumber(abs({v_ma_precios.PRECIO3})) *  "
                       "({VT_RankingConsumo.Consumo}*-1)  Else  tonumber(abs({v_ma_precios.PRECIO3}) * "
                       "tonumber({VT_RankingConsumo.ArtCotizacion})) *  ({VT_RankingConsumo.Consumo}*-1) ");
    EXPECT_TRUE(f[4].contains(QStringLiteral("v_ma_articulos.PRECIO8"))) << "the first column never reads the list";

    // The rentability report: four pairs over the warehouse groups.
    e = estado();
    e.col2 = 2;
    e.textoCol1 = QStringLiteral("Valor Costo");
    e.textoCol2 = QStringLiteral("Lista D'Angelo");
    // A new list, so that the plain Col1 and Col2 of the earlier calls cannot be taken for
    // rentability columns.
    f = QStringList(kSlotsFormulas);
    FormulasRentabilidad(e, f);
    EXPECT_EQ(s(f[2]), "TCol1='Valor Costo'");
    // The quote in the caption is doubled, or it would end the text of the formula.
    EXPECT_EQ(s(f[3]), "TCol2='Lista D''Angelo'");
    EXPECT_EQ(s(f[4]), "Col1_1=if {@MonedaOrigen} =1 then tonumber(({VT_RankingConsumo_grupos.ValorCosto1}*-1) / "
                       "tonumber({VT_RankingConsumo_grupos.ArtCotizacion}))  Else  "
                       "tonumber({VT_RankingConsumo_grupos.ValorCosto1}*-1)");
    EXPECT_TRUE(f[7].startsWith(QStringLiteral("Col1_4=")) && f[7].contains(QStringLiteral("ValorCosto4")));
    // Slots 4 to 7 hold the first column for groups 1 to 4 and slots 8 to 11 the second, so slot 9
    // is group 2 and reads Consumo2.
    EXPECT_EQ(s(f[9]), "Col2_2=if {@MonedaOrigen} = 1 then  tonumber(abs({v_ma_articulos.PRECIO2}))  *  "
                       "({VT_RankingConsumo_grupos.Consumo2}*-1)  Else  tonumber(abs({v_ma_articulos.PRECIO2}) * "
                       "tonumber({VT_RankingConsumo_grupos.ArtCotizacion})) *  ({VT_RankingConsumo_grupos.Consumo2}*-1) ");
    EXPECT_TRUE(f[11].startsWith(QStringLiteral("Col2_4=")));

    // Group labels: only with the monthly summary, the panel shown and the unit box ticked.
    struct Etiqueta { int opcion; const char *texto; };
    // Article, client and ranking get no label. The supplier has a formula name of its own and a
    // text for articles without one, while the other labels here are all named RUBRO. Options 1
    // and 10 share the same label.
    const Etiqueta etiquetas[] = {
        {0, ""}, {2, ""}, {8, ""},
        {3, "PROVEEDOR= \"(\" & {VT_RANKINGCONSUMO.UNEGOCIO} & \") -\" &  if isnull({V_DESKORA.CUENTAPROVEEDOR}) then "
            "\"Sin Proveedor Asociado\" Else  {V_DESKORA.CUENTAPROVEEDOR} & \"   \" & {Vt_Proveedores.RAZON_SOCIAL} "},
        {1, "RUBRO= \"(\" & {VT_RANKINGCONSUMO.UNEGOCIO} & \") -\" & {V_DESKORA.IDRUBRO} & \" - \" & {V_TA_Rubros.Descripcion}"},
        {10, "RUBRO= \"(\" & {VT_RANKINGCONSUMO.UNEGOCIO} & \") -\" & {V_DESKORA.IDRUBRO} & \" - \" & {V_TA_Rubros.Descripcion}"},
        {5, "RUBRO= \"(\" & {VT_RANKINGCONSUMO.UNEGOCIO} & \") -\" & {V_DESKORA.IDTIPO} & \" - \" & {V_TA_tipoarticulo.Descripcion}"},
        {7, "RUBRO= \"(\" & {VT_RANKINGCONSUMO.UNEGOCIO} & \") -\" &  {V_TA_UNIDADNEGOCIO.DESCRIPCION}"},
        {6, "RUBRO= \"(\" & {VT_RANKINGCONSUMO.UNEGOCIO} & \") -\" & {V_DESKORA.idvendedor} & \" - \" & {V_TA_vendedores.nombre}"},
    };
    for (const Etiqueta &x : etiquetas) {
        e = estado();
        e.resumenMensual = 1;
        e.panelCantidadVisible = true;
        e.unidadNegocio = 1;
        f = QStringList(kSlotsFormulas);
        // The grouping is passed separately, so one state serves all the options even though its
        // own option is still the article.
        FormulasPorAgrupamiento(e, x.opcion, f);
        EXPECT_EQ(s(f[15]), x.texto) << x.opcion;
        // With the unit box cleared, the same grouping must leave slot 15 empty.
        e.unidadNegocio = 0;
        f = QStringList(kSlotsFormulas);
        FormulasPorAgrupamiento(e, x.opcion, f);
        EXPECT_EQ(s(f[15]), "") << x.opcion;
    }
    e = estado();
    e.ponCampo(QStringLiteral("NivelDeFamilia"), QStringLiteral(" 2 "));
    f = QStringList(kSlotsFormulas);
    FormulasPorAgrupamiento(e, kOpcionFamilia, f);
    // The plain family grouping does not write the level; only the grouping by level does.
    EXPECT_EQ(s(f[16]), "");
    FormulasPorAgrupamiento(e, kOpcionFamiliaNivel, f);
    // The blanks around the level are removed and it is written as a number, without quotes.
    EXPECT_EQ(s(f[16]), "QueNivel =2");
    e.ponCampo(QStringLiteral("NivelDeFamilia"), QStringLiteral("2 or 1=1"));
    FormulasPorAgrupamiento(e, kOpcionFamiliaNivel, f);
    EXPECT_EQ(s(f[16]), "QueNivel ='2 or 1=1'") << "a level that is no number stays a text";
}

TEST(ArmadoRanking, FormulasConNombre)
{
    // Half a month, no summary and no ticks: the state on which the expected list below is based.
    EstadoRanking e = estado(QStringLiteral("01/03/2024"), QStringLiteral("15/03/2024"), 0);
    PlanRanking p = arma(e);
    // Titles are held apart from the formulas and are dereferenced here, so even those with no
    // text exist.
    EXPECT_EQ(s(*p.titulos[0]), "NombreEmpresa = 'Distribuidora Teska S.A.'");
    EXPECT_EQ(s(*p.titulos[1]), "IncluyeGrafico= '0'");
    EXPECT_EQ(s(*p.titulos[2]), "");
    EXPECT_EQ(s(*p.titulos[3]), "");
    // The position in this list is the slot number, and an empty text means that the run must
    // leave the slot alone.
    const QStringList esperadas = {
        "", "MonedaOrigen=0", "TCol1='Valor Costo'", "TCol2='Valor Venta'", "", "", "", "", "", "", "", "", "", "", "", "",
        "", "NomRep='Estadística de Ventas'", "Graficos=''", "RESUMIDO=0", "", "", "SubTitulo='Por Artículo'",
        "Grupo=trim({V_DESKORA.IdArticulo}) & \"-\" & trim({V_DESKORA.DESCRIPCION}) & ' ' & "
        "trim({V_TA_TIPOARTICULO.DESCRIPCION}) & ' ' & TRIM({V_DESKORA.PRESENTACION})",
        "ResumenMensual=0", "GrupoPrincipal={VT_RankingConsumo.ArtMoneda} & ' ' & {TA_MONEDAS.DESCRIPCION}",
        "DetalleMensual=0", "", ""};
    // The size is asserted first because the loop reads all 29 slots by index.
    ASSERT_EQ(p.formulas.size(), 29);
    for (int i = 0; i < 29; ++i) {
        // Slots 4 and 5 hold the long value columns, which ColumnasDeValores checks in full.
        if (i == 4 || i == 5) continue;
        EXPECT_EQ(s(p.formulas[i]), s(esperadas[i])) << "slot " << i;
    }

    // Charts, the panel of the summaries, units grouped, the title's quote.
    e.torta = e.barras = e.lineas = 1;
    // The panel switches below are written because a summary is set and the panel is visible.
    e.resumenDiario = 1;
    e.panelCantidadVisible = true;
    e.muestraCantidades = 1;
    e.unidadNegocio = 1;
    e.monedaOrigen = 2;
    e.ponCampo(QStringLiteral("Titulo"), QStringLiteral("Ventas de O'Neill"));
    p = arma(e);
    EXPECT_EQ(s(*p.titulos[1]), "IncluyeGrafico= '-1'");
    // One letter for each kind of chart ticked, in a fixed order. In the run without charts the
    // text is empty.
    EXPECT_EQ(s(p.formulas[18]), "Graficos='TBL'");
    EXPECT_EQ(s(p.formulas[1]), "MonedaOrigen=2");
    EXPECT_EQ(s(p.formulas[13]), "MUESTRACANTIDADES=1");
    EXPECT_EQ(s(p.formulas[14]), "MUESTRAIMPORTES=0");
    // Here slot 15 carries the unit switch. With the monthly summary the same slot can hold a
    // group label, as ColumnasDeValores shows.
    EXPECT_EQ(s(p.formulas[15]), "MUESTRAUNEGOCIO=1");
    EXPECT_EQ(s(p.formulas[27]), "MUESTRAUTLPORC=0");
    EXPECT_EQ(s(p.formulas[28]), "MUESTRAUTLPESOS=0");
    // Grouping by unit replaces the currency that is otherwise the main group.
    EXPECT_EQ(s(p.formulas[25]), "GrupoPrincipal= {VT_RankingConsumo.Unegocio} ");
    EXPECT_EQ(s(p.formulas[17]), "NomRep='Ventas de O''Neill'");
    // In the currency of origin each unit is grouped with its currency, so no footer adds two currencies.
    e.monedaOrigen = 1;
    EXPECT_EQ(s(arma(e).formulas[25]),
              "GrupoPrincipal= {VT_RankingConsumo.Unegocio} & ' ' & {VT_RankingConsumo.ArtMoneda} & ' ' & {TA_MONEDAS.DESCRIPCION}");
    e.monedaOrigen = 2;
    e.panelCantidadVisible = false;
    p = arma(e);
    // Hiding the panel empties its five slots even though the summary and the boxes are still set,
    // so the report gets no switches at all, not even zeros.
    for (int i : {13, 14, 15, 27, 28}) EXPECT_EQ(s(p.formulas[i]), "") << i;

    // Free grouping: the captions as subtitle, the fields as group.
    e = estado(QStringLiteral("01/03/2024"), QStringLiteral("15/03/2024"), kOpcionOtros);
    // Ticking a row changes both texts together: the caption goes to the subtitle and the field to
    // the group formula.
    MarcaCampoAgrupable(1, true, e.textoOtro, e.grupoOtros);
    MarcaCampoAgrupable(4, true, e.textoOtro, e.grupoOtros);
    p = arma(e);
    EXPECT_EQ(s(p.formulas[22]), "SubTitulo=' Fecha Vendedor'");
    EXPECT_EQ(s(p.formulas[23]), "Grupo={VT_RANKINGCONSUMO.FECHA} & ' ' & {VT_RANKINGCONSUMO.IDVENDEDOR}");

    // The family grouping's own group formula.
    e = estado(QStringLiteral("01/03/2024"), QStringLiteral("15/03/2024"), kOpcionFamilia);
    // The family grouping reads its code and name from the family levels view, not from the
    // article's family field.
    EXPECT_EQ(s(arma(e).formulas[23]),
              "Grupo=trim({VT_FAMILIAS_NIVELES.IdFAMILIA}) + '-' + trim({VT_FAMILIAS_NIVELES.DESCRIPCION})");
}

TEST(ArmadoRanking, Comparativo)
{
    // A grouping of tab 0: value columns, main group and monthly switches
    // go; the group names the view's own fields; V_DESKORA becomes the view.
    EstadoRanking e = estado(QStringLiteral("01/03/2024"), QStringLiteral("01/04/2024"), 3);
    // From 01/03 to 01/04 is 31 days, the longest period accepted in these cases; one day more is
    // refused below.
    e.comparativo = 1;
    e.ponCampo(QStringLiteral("RUBRO_DESDE"), QStringLiteral("1"));
    e.ponCampo(QStringLiteral("PROVEEDOR_DESDE"), QStringLiteral("211010004"));
    PlanRanking p = arma(e);
    EXPECT_TRUE(p.comparativo);
    EXPECT_FALSE(p.periodoExcedido);
    // The captions, both value columns, the main group and the two monthly switches are emptied.
    for (int i : {2, 3, 4, 5, 24, 25, 26}) EXPECT_EQ(s(p.formulas[i]), "") << i;
    EXPECT_EQ(s(p.formulas[23]), "Grupo={Vt_RankingConsumo.cuentaproveedor}");
    EXPECT_EQ(s(p.archivoComparativo), s(archivo(QStringLiteral("RankingConsumoComparativo"))));
    // Each parameter is written as name, value and TRUE, separated by semicolons. The dates travel
    // here as well as in the selection.
    EXPECT_EQ(s(p.parametrosComparativo.join(u'|')), "@FHD;01/03/2024;TRUE|@FHH;01/04/2024;TRUE");
    // The same filters as in a normal run, but the rubro and supplier fields now belong to the
    // ranking view.
    EXPECT_EQ(s(p.seleccionComparativo),
              "{VT_RankingConsumo.FECHA} >= Date(2024,3,1)  AND {VT_RankingConsumo.FECHA} <= Date(2024,4,1)  AND "
              "{VT_RankingConsumo.IdRUBRO} >= '   1'  and ({VT_RankingConsumo.CUENTAPROVEEDOR}='211010004')");
    e.ponCampo(QStringLiteral("FECHA_Hasta"), QStringLiteral("02/04/2024"));
    EXPECT_TRUE(arma(e).periodoExcedido);
    e.ponCampo(QStringLiteral("FECHA_Hasta"), QString());
    EXPECT_TRUE(arma(e).periodoExcedido) << "no period: refused as a long one";

    // Groups by option; level 7 or none groups by level 3; the brand by rubro.
    struct Grupo { int opcion; const char *nivel; const char *grupo; const char *archivo; };
    // The level matters only for option 9. Level 2 gives Id2 and Nivel2, while 7 and an empty
    // level fall back to 3. This grouping also has a report file of its own.
    const Grupo grupos[] = {
        {0, "3", "Grupo=ltrim({Vt_RankingConsumo.IdArticulo}) + ' ' + {Vt_RankingConsumo.DescripcionArt}", "RankingConsumoComparativo"},
        {5, "3", "Grupo={Vt_RankingConsumo.IdRubro} + ' ' +  {Vt_RankingConsumo.DescripcionRubro}", "RankingConsumoComparativo"},
        {2, "3", "Grupo={Vt_RankingConsumo.cuenta} ", "RankingConsumoComparativo"},
        {7, "3", "Grupo={Vt_RankingConsumo.IdFamilia} + ' ' +  {Vt_RankingConsumo.Descripcion}", "RankingConsumoComparativo"},
        {9, "2", "Grupo={Vt_RankingConsumo.Id2} + ' ' +  {Vt_RankingConsumo.Nivel2}", "RankingConsumoComparativoNivel"},
        {9, "7", "Grupo={Vt_RankingConsumo.Id3} + ' ' +  {Vt_RankingConsumo.Nivel3}", "RankingConsumoComparativoNivel"},
        {9, "", "Grupo={Vt_RankingConsumo.Id3} + ' ' +  {Vt_RankingConsumo.Nivel3}", "RankingConsumoComparativoNivel"},
        {10, "3", "Grupo={Vt_RankingConsumo.UNegocio}", "RankingConsumoComparativo"},
    };
    for (const Grupo &g : grupos) {
        e = estado(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), g.opcion);
        e.comparativo = 1;
        // The comparative group takes its level from NivelFamilia, a different field from the
        // NivelDeFamilia that writes QueNivel.
        e.ponCampo(QStringLiteral("NivelFamilia"), QString::fromUtf8(g.nivel));
        p = arma(e);
        // Found by its text rather than by slot, since the group is not always in the same place.
        // GrupoPrincipal does not match, and a missing formula gives an empty text that fails the
        // check.
        const QString grupo = p.formulas.filter(QStringLiteral("Grupo=")).value(0);
        EXPECT_EQ(s(grupo), g.grupo) << g.opcion << " " << g.nivel;
        EXPECT_EQ(s(p.archivoComparativo), s(archivo(QString::fromUtf8(g.archivo)))) << g.opcion;
    }
    // Without a group formula of its own (tab 1): slot 0 takes it.
    e = estado(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), kOpcionRentabilidad);
    // The rentability option leaves no group formula to replace, so the article option is ticked
    // as well to give the group.
    e.opciones[0] = true;
    e.comparativo = 1;
    p = arma(e);
    EXPECT_EQ(s(p.formulas[0]), "Grupo=ltrim({Vt_RankingConsumo.IdArticulo}) + ' ' + {Vt_RankingConsumo.DescripcionArt}");
    EXPECT_TRUE(p.formulas[4].startsWith(QStringLiteral("Col1_1="))) << "the rentability columns stay";
    // The caption in slot 2 is emptied although the value columns of this report stay.
    EXPECT_EQ(s(p.formulas[2]), "");
}

TEST(ArmadoRanking, ArchivoDelReporte)
{
    struct Caso { int opcion; int solapa; int diario, mensual, lista; int criterio; const char *tag; const char *nombre; const char *archivo; };
    // The name grows in order: base, criterion, tag, Pre for a price list, then the summary. A
    // daily summary adds RD without a list and RM with one; a monthly summary adds RM without a
    // list and DM with one. With both, the daily one decides. The Totalizado report takes no
    // summary ending.
    const Caso casos[] = {
        {0, 0, 0, 0, 0, 0, "", "RankingConsumoG", "RankingConsumoG"},
        {0, 0, 0, 0, 1, 0, "", "RankingConsumoG", "RankingConsumoGPre"},
        {0, 0, 1, 0, 0, 0, "", "RankingConsumoG", "RankingConsumoGRD"},
        {0, 0, 1, 0, 0, 0, "", "RankingConsumoFamiliaNIVELTotalizado", "RankingConsumoFamiliaNIVELTotalizado"},
        {0, 0, 1, 0, 2, 0, "", "RankingConsumoFamiliaNIVEL", "RankingConsumoFamiliaNIVELPreRM"},
        {0, 0, 0, 1, 0, 0, "", "RankingConsumoGMes", "RankingConsumoGMesRM"},
        {0, 0, 0, 1, 1, 0, "_desc_", "RankingConsumoGMes", "RankingConsumoGMes_desc_PreDM"},
        {0, 0, 1, 1, 1, 0, "", "RankingConsumoG", "RankingConsumoGPreRM"},
        {8, 2, 0, 0, 0, 4, "", "RankingConsumoReal", "RankingConsumoRealPorcUtilidad"},
        {8, 2, 0, 0, 1, 1, "Asc", "RankingConsumoRealMes", "RankingConsumoRealMesCostosAscPre"},
        {4, 1, 0, 0, 0, 0, "_desc_", "RankingConsumoAnalisisRentabilidadMes", "RankingConsumoAnalisisRentabilidadMes_desc_"},
    };
    for (const Caso &c : casos) {
        EstadoRanking e = estado({}, {}, c.opcion);
        // The tab is set by hand because ArchivoRanking works from the state and the base name
        // alone, without the rest of the run.
        e.solapa = c.solapa;
        e.resumenDiario = c.diario;
        e.resumenMensual = c.mensual;
        e.lista2 = c.lista;
        e.criterio = c.criterio;
        e.tagDescendente = QString::fromUtf8(c.tag);
        EXPECT_EQ(s(ArchivoRanking(e, QString::fromUtf8(c.nombre), kCarpeta)), s(archivo(QString::fromUtf8(c.archivo))))
            << c.archivo;
    }
    // The tag depends on the tab: Asc on tab 2, _desc_ on tab 0, and nothing when the box is not
    // ticked.
    EXPECT_EQ(s(TagDescendente(true, 2)), "Asc");
    EXPECT_EQ(s(TagDescendente(true, 0)), "_desc_");
    EXPECT_EQ(s(TagDescendente(false, 2)), "");
}

TEST(ArmadoRanking, AgrupamientoLibreGruposDeDepositoYPuente)
{
    // Both texts start empty and are carried from call to call; each call adds to them or takes
    // from them.
    QString texto, grupo;
    for (int fila : {1, 2, 3}) MarcaCampoAgrupable(fila, true, texto, grupo);
    EXPECT_EQ(s(grupo), "{VT_RANKINGCONSUMO.FECHA} & ' ' & {VT_RANKINGCONSUMO.IDARTICULO} & ' ' & {V_DESKORA.DESCRIPCION}");
    EXPECT_EQ(s(texto), " Fecha Articulo Descripcion Art.");
    // Taking out a field in the middle also removes one joining sign, so the formula remains
    // valid; the extra blank it leaves does no harm.
    MarcaCampoAgrupable(2, false, texto, grupo);
    EXPECT_EQ(s(grupo), "{VT_RANKINGCONSUMO.FECHA}  & ' ' & {V_DESKORA.DESCRIPCION}");
    EXPECT_EQ(s(texto), "Fecha  Descripcion Art.");
    MarcaCampoAgrupable(1, false, texto, grupo);
    // When the first field goes, the sign after it goes too, or the formula would begin with a
    // joiner.
    EXPECT_EQ(s(grupo), " {V_DESKORA.DESCRIPCION}");
    MarcaCampoAgrupable(3, false, texto, grupo);
    EXPECT_EQ(s(grupo), "");
    // Blanks may be left over from the removed captions, so the text is trimmed before it is
    // compared.
    EXPECT_EQ(s(texto.trimmed()), "");
    // The caption comes back with its padding blanks; a caller that needs the bare name has to
    // trim it.
    EXPECT_EQ(s(CaptionAgrupable(0)), "U.Negocio        ");

    // Groups count from 1 and positions from 0. An empty piece gives no row but still uses up its
    // position: in "3,,AB" the 3 is at 0 and AB at 2. The blank third group gives no rows.
    const QVector<FilaDeposito> filas = FilasGruposDepositos(
        {QStringLiteral("1"), QStringLiteral("2,9,"), QStringLiteral(" "), QStringLiteral("3,,AB")});
    QStringList t;
    for (const FilaDeposito &f : filas) t << f.clave + u'=' + f.valor;
    EXPECT_EQ(s(t.join(u'|')), "STOCK_GRUPO1_DEPOSITOS_0=1|STOCK_GRUPO2_DEPOSITOS_0=2|STOCK_GRUPO2_DEPOSITOS_1=9|"
                               "STOCK_GRUPO4_DEPOSITOS_0=3|STOCK_GRUPO4_DEPOSITOS_2=AB");
    EXPECT_TRUE(EsClaveExpansionDeposito(QStringLiteral("STOCK_GRUPO2_DEPOSITOS_12")));
    // The key must have its underscores, a number at the end and a group from 1 to 4; group 5 is
    // refused.
    for (const char *otra : {"STOCK_GRUPO2_DEPOSITOS", "STOCK_GRUPO2XDEPOSITOS_1", "STOCK_GRUPO2_DEPOSITOS_X", "STOCK_GRUPO5_DEPOSITOS_1"})
        EXPECT_FALSE(EsClaveExpansionDeposito(QString::fromLatin1(otra))) << otra;

    struct Palabra { const char *agrupar; int opcion; const char *nivel; };
    // Upper and lower case are treated alike. Familia alone is option 7, while a digit after it
    // chooses option 9 and becomes the level.
    const Palabra palabras[] = {{"Familia", 7, ""}, {"rubro", 1, ""}, {"Cliente", 2, ""}, {"Articulo", 0, ""}, {"Proveedor", 3, ""},
                                {"Marca", 5, ""}, {"Vendedor", 6, ""}, {"Familia4", 9, "4"}, {"FAMILIA1", 9, "1"}};
    for (const Palabra &p : palabras) {
        const auto a = AgrupamientoDe(QString::fromUtf8(p.agrupar));
        // Asserted because the lines below dereference the result, which is empty for an unknown
        // word.
        ASSERT_TRUE(a) << p.agrupar;
        EXPECT_EQ(a->opcion, p.opcion) << p.agrupar;
        EXPECT_EQ(s(a->nivel), p.nivel) << p.agrupar;
    }
    // Not every digit makes a level: 7 is refused here, while the comparative group falls back to
    // level 3 for it.
    EXPECT_FALSE(AgrupamientoDe(QStringLiteral("Familia7")));
    EXPECT_FALSE(AgrupamientoDe(QStringLiteral("Zona")));
    // A blank name falls back to PRECIO and the class number; any other name is trimmed.
    EXPECT_EQ(s(NombreClasePrecio(3, QStringLiteral("  "))), "PRECIO3");
    EXPECT_EQ(s(NombreClasePrecio(1, QStringLiteral(" Contado "))), "Contado");
}
