// Ranking runs on a copy of the demo database with the shipped report
// definitions: every report file the form can choose reads its rows, the
// main criteria against direct questions over the statistics, the
// statistics rebuild, the warehouse-group settings and the comparative run.

#include "core/configuracion.h"
#include "core/demo_prueba.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "reports/ranking/corrida_ranking.h"
#include "reports/ranking/estadisticas_ranking.h"
#include "estado_prueba.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Ranking;

namespace {

std::string s(const QString &q) { return q.toStdString(); }

class RankingDemo : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        qputenv("V_TESKA_REPORTES", QByteArray(CARPETA_REPORTES));
        DLL_BaseDatos &b = ctx.gBase();
        b.Servidor = QStringLiteral("SQLITE");
        b.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        b.OpenServerADODB(blanco, 3, QString());
        ASSERT_TRUE(b.Conectado());
        entorno.base = &b;
        entorno.control = &control;
        entorno.cartel = &cartel;
        entorno.hoy = QDate(2025, 6, 30);
        entorno.archivoPrincipal = [this] { return dir.filePath(QStringLiteral("CRM_pagina.html")); };
    }
    void TearDown() override
    {
        qunsetenv("V_TESKA_REPORTES");
        EntornoDemo::TearDown();
    }

    // The form as the main window leaves it: dates, the run into its page.
    EstadoRanking estado(int opcion, const QString &desde = QStringLiteral("01/01/2025"),
                         const QString &hasta = QStringLiteral("31/03/2025"))
    {
        EstadoRanking e = EstadoDePrueba(desde, hasta, opcion, QStringLiteral("Ranking"), QStringLiteral("1"));
        e.esPara = true;
        return e;
    }

    // Runs and reads back the rows of the report the run asked for.
    TablaReporte corre(EstadoRanking &e, ResultadoCorrida *resultado = nullptr)
    {
        const ResultadoCorrida r = CorreRanking(e, entorno);
        if (resultado) *resultado = r;
        EXPECT_TRUE(r.reporto) << s(r.archivo) << " " << s(cajas.llamadas.isEmpty() ? QString() : cajas.llamadas.last().mensaje);
        TablaReporte t;
        const ResultadoSalida leida = LeeTablaReporte(ctx.gBase(), control.Solicitud(), t);
        EXPECT_TRUE(leida.ok) << s(r.archivo) << ": " << s(leida.error);
        return t;
    }

    // The rows of the last report run, read again.
    TablaReporte LeeTabla()
    {
        TablaReporte t;
        LeeTablaReporte(ctx.gBase(), control.Solicitud(), t);
        return t;
    }

    QVariantList fila(const QString &sql)
    {
        Recordset rs;
        QVariantList r;
        if (!ctx.gBase().AbreRecordset(sql, rs) || rs.Eof()) return r;
        for (int i = 0; i < rs.FieldCount(); ++i) r << rs.valor(i);
        return r;
    }

    ControlReporte control;
    EntornoCorrida entorno;
};

// The rows of a report, detail lines only.
QVector<QVariantList> detalle(const TablaReporte &t)
{
    QVector<QVariantList> r;
    for (const LineaReporte &l : t.lineasADibujar())
        if (l.clase == LineaReporte::Detalle) r << t.filas.at(l.fila);
    return r;
}

QVariantList totalGeneral(const TablaReporte &t)
{
    for (const LineaReporte &l : t.lineasADibujar())
        if (l.clase == LineaReporte::TotalGeneral) return l.totales;
    return {};
}

Currency aCurrency(const QVariant &v)
{
    return v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>() : Currency::desdeVariant(v);
}

QString moneda(const QVariant &v) { return Currency::desdeVariant(v.typeId() == qMetaTypeId<Currency>() ? QVariant(v.value<Currency>().aDouble()) : v).aTexto(2); }

} // namespace

// Every report file that the form's options can choose has a definition
// that reads the statistics with the request the run sends.
TEST_F(RankingDemo, CadaArchivoQueElFormularioEligeLeeSusFilas)
{
    ASSERT_TRUE(GrabaDfg(QStringLiteral("EstHorario"), QStringLiteral("22:00")));   // no rebuild in this test
    struct Variante { int solapa; int opcion; };
    QSet<QString> vistos;
    int corridas = 0;
    const auto prueba = [&](EstadoRanking e) {
        const ResultadoCorrida r = CorreRanking(e, entorno);
        ++corridas;
        ASSERT_TRUE(r.reporto) << s(r.archivo) << " " << s(cajas.llamadas.isEmpty() ? QString() : cajas.llamadas.last().mensaje);
        ASSERT_TRUE(QFileInfo(entorno.archivoPrincipal()).size() > 0) << s(r.archivo);
        vistos.insert(QFileInfo(QString(r.archivo).replace(u'\\', u'/')).completeBaseName());
    };
    const QStringList periodos[] = {{QStringLiteral("01/01/2025"), QStringLiteral("31/03/2025")},
                                    {QStringLiteral("05/01/2025"), QStringLiteral("20/03/2025")}};
    for (const QStringList &periodo : periodos)
        for (int lista : {0, 1})
            for (const char *t2 : {"", "*"}) {
                // Statistics tab: each grouping, with no summary, the daily and the monthly one.
                for (int opcion : {0, 1, 2, 3, 5, 6, 7, 9, 10, 11})
                    for (int resumen : {0, 1, 2}) {
                        if ((opcion == 9 || opcion == 11) && resumen != 0) continue;
                        EstadoRanking e = estado(opcion, periodo[0], periodo[1]);
                        e.resumenDiario = resumen == 1;
                        e.resumenMensual = resumen == 2;
                        e.panelCantidadVisible = resumen != 0;
                        e.muestraCantidades = e.muestraImportes = e.muestraUtlPesos = e.muestraUtlPorc = 1;
                        e.unidadNegocio = resumen != 0;
                        e.familias = opcion == 1;
                        e.lista2 = lista;
                        e.textoLista2 = QStringLiteral("Lista Mayorista");
                        e.col2 = lista ? 2 : 0;
                        if (*t2) e.tagDescendente = TagDescendente(true, e.solapa);
                        if (opcion == 11) {
                            MarcaCampoAgrupable(2, true, e.textoOtro, e.grupoOtros);
                            MarcaCampoAgrupable(19, true, e.textoOtro, e.grupoOtros);
                        }
                        prueba(e);
                    }
                // Rentability and ranking tabs.
                EstadoRanking e = estado(kOpcionRentabilidad, periodo[0], periodo[1]);
                e.lista2 = lista;
                e.textoLista2 = QStringLiteral("Lista General");
                e.col1 = 1;
                if (*t2) e.tagDescendente = TagDescendente(true, e.solapa);
                prueba(e);
                for (int criterio = 0; criterio < kCantidadCriterios; ++criterio) {
                    e = estado(kOpcionRanking, periodo[0], periodo[1]);
                    e.criterio = criterio;
                    e.lista2 = lista;
                    e.textoLista2 = QStringLiteral("Lista General");
                    e.ponCampo(QStringLiteral("TOP"), QStringLiteral("5"));
                    if (*t2) e.tagDescendente = TagDescendente(true, e.solapa);
                    prueba(e);
                }
            }
    // The comparative ones.
    for (int opcion : {0, 9}) {
        EstadoRanking e = estado(opcion, QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"));
        e.comparativo = 1;
        prueba(e);
    }
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << s(cajas.llamadas.value(0).mensaje);
    EXPECT_EQ(vistos.size(), 78) << s(QStringList(vistos.values()).join(u' '));
}

// The ranking tab, one run per criterion: the first lines and the totals of
// the first currency against the same ranking asked of the statistics.
TEST_F(RankingDemo, RankingPorCadaCriterioContraLasEstadisticas)
{
    const QString moneda1 = fila(QStringLiteral("SELECT MIN(ArtMoneda) FROM VT_RankingConsumo")).value(0).toString();
    const QString base = QStringLiteral(
        "SELECT trim(IDARTICULO), round(SUM(-Consumo), 4) AS c, round(SUM(-ValorCosto), 4) AS k, round(SUM(-ValorVenta), 4) AS v, "
        "round(SUM(-ValorVenta) - SUM(-ValorCosto), 4) AS u, "
        "CASE WHEN SUM(-ValorVenta) <> 0 THEN (SUM(-ValorVenta) - SUM(-ValorCosto)) * 100.0 / SUM(-ValorVenta) END AS p "
        "FROM VT_RankingConsumo WHERE FECHA >= '2025-01-01' AND FECHA <= '2025-03-20 00:00:00' AND ArtMoneda = '%1' "
        "GROUP BY trim(IDARTICULO) ORDER BY %2, trim(IDARTICULO)");
    struct Criterio { int indice; const char *orden; int columna; };
    const Criterio criterios[] = {{0, "c DESC", 2}, {1, "k DESC", 3}, {2, "v DESC", 4}, {3, "u DESC", 5}, {4, "p DESC", 6}};
    for (const Criterio &c : criterios) {
        EstadoRanking e = estado(kOpcionRanking, QStringLiteral("01/01/2025"), QStringLiteral("20/03/2025"));
        e.criterio = c.indice;
        e.ponCampo(QStringLiteral("TOP"), QStringLiteral("0"));
        ResultadoCorrida r;
        const TablaReporte t = corre(e, &r);
        EXPECT_TRUE(r.archivo.endsWith(QStringLiteral("RankingConsumoReal") + e.tagCriterio() + QStringLiteral(".RPT")));
        EXPECT_EQ(s(t.columnas.join(u',')), "Articulo,Descripcion,Cantidad,Valor Costo,Valor Venta,Utilidad,% Util.");
        EXPECT_TRUE(t.lineasADibujar().value(0).texto.startsWith(moneda1)) << "the first group is the first currency";
        const QVector<QVariantList> lineas = detalle(t);
        Recordset rs;
        ASSERT_TRUE(ctx.gBase().AbreRecordset(base.arg(moneda1, QLatin1StringView(c.orden)), rs));
        Currency cantidad, venta;
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++n) {
            if (n < 3) {
                ASSERT_LT(n, lineas.size());
                EXPECT_EQ(s(lineas[n].value(0).toString()), s(rs.valor(0).toString())) << c.orden << " line " << n;
                EXPECT_EQ(s(moneda(lineas[n].value(c.columna))), s(moneda(rs.valor(c.columna - 1)))) << c.orden << " line " << n;
            }
            cantidad += Currency::desdeVariant(rs.valor(1));
            venta += Currency::desdeVariant(rs.valor(3));
        }
        ASSERT_GT(n, 3);
        // The first currency's footer: its own lines and totals.
        const QVector<LineaReporte> dibujo = t.lineasADibujar();
        const auto pie = std::find_if(dibujo.begin(), dibujo.end(), [](const LineaReporte &l) { return l.clase == LineaReporte::PieGrupo; });
        ASSERT_NE(pie, dibujo.end());
        EXPECT_EQ(s(moneda(pie->totales.value(2))), s(cantidad.aTexto(2))) << c.orden;
        EXPECT_EQ(s(moneda(pie->totales.value(4))), s(venta.aTexto(2))) << c.orden;
    }

    // TOP: the first lines of each group; the order box turns the ranking around.
    EstadoRanking e = estado(kOpcionRanking, QStringLiteral("01/01/2025"), QStringLiteral("20/03/2025"));
    e.ponCampo(QStringLiteral("TOP"), QStringLiteral("3"));
    e.tagDescendente = TagDescendente(true, e.solapa);
    const TablaReporte t = corre(e);
    const QVector<QVariantList> lineas = detalle(t);
    ASSERT_GE(lineas.size(), 3);
    const QVariantList menor = fila(base.arg(moneda1, QStringLiteral("c ASC")));
    EXPECT_EQ(s(lineas[0].value(0).toString()), s(menor.value(0).toString()));
    EXPECT_LE(lineas.size(), 3 * fila(QStringLiteral("SELECT COUNT(DISTINCT ArtMoneda) FROM VT_RankingConsumo")).value(0).toInt());
}

// A ranking by customer against the vouchers its figures come from, on a
// month after the demo's sales: credit notes subtract (a customer with only
// a credit note shows negative figures), a MiPyME credit invoice (FCE) counts
// as an invoice, an annulled voucher stays out, both
// days of the period count, a dollar voucher is in pesos at its own rate (and
// in dollars again with "En Moneda origen"), a peso voucher that notes the
// day's dollar rate and one with a blank currency are pesos, and a line
// without a cost costs nothing, so its margin is the whole sale. Each
// currency's footer totals its customers; the grand total, in pesos, totals
// them all, and "En Moneda origen" has none, as it would add dollars to pesos.
TEST_F(RankingDemo, CifrasPorClienteContraLosComprobantes)
{
    struct Cpte {
        const char *tc, *id, *fecha, *cuenta, *moneda, *cotizacion;
        int anulada;
        const char *cantidad, *costo, *precio;
    };
    const Cpte cptes[] = {
        {"FC", "009900000001A", "2026-02-10", "112010004", "'   2'", "1000", 0, "2", "4", "10"},
        {"FC", "009900000002A", "2026-02-10", "112010005", "'   1'", "1", 0, "3", "NULL", "100"},
        {"NC", "009900000001A", "2026-02-11", "112010007", "'   1'", "1", 0, "1", "200", "500"},
        {"FC", "009900000003A", "2026-02-12", "112010008", "'   1'", "1", 1, "10", "50", "100"},
        {"FC", "009900000004A", "2026-02-12", "112010008", "'   1'", "1", 0, "1", "20", "50"},
        {"FC", "009900000005A", "2026-02-02", "112010017", "'   1'", "1", 0, "1", "5", "10"},
        {"FC", "009900000006A", "2026-02-27", "112010017", "'   1'", "1", 0, "2", "5", "10"},
        {"FC", "009900000007A", "2026-02-01", "112010017", "'   1'", "1", 0, "100", "1", "1"},
        {"FC", "009900000008A", "2026-02-28", "112010017", "'   1'", "1", 0, "100", "1", "1"},
        {"FC", "009900000009A", "2026-02-13", "112010021", "NULL", "NULL", 0, "1", "30", "70"},
        {"FC", "009900000010A", "2026-02-13", "112010030", "'   1'", "1200", 0, "1", "4", "10"},
        {"FCE", "009900000001A", "2026-02-14", "112010037", "'   1'", "1", 0, "2", "10", "30"},
        {"FCE", "009900000002A", "2026-02-14", "112010037", "'   1'", "1", 1, "5", "10", "30"},
    };
    QStringList lote;
    for (const Cpte &c : cptes) {
        lote << QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, MONEDA, COTIZACION, ANULADA, "
                               "UNEGOCIO, IdVendedor) VALUES ('%1', '%2', 0, '%3 00:00:00', '%4', %5, %6, %7, '   1', '   1')")
                    .arg(QLatin1StringView(c.tc), QLatin1StringView(c.id), QLatin1StringView(c.fecha), QLatin1StringView(c.cuenta),
                         QLatin1StringView(c.moneda), QLatin1StringView(c.cotizacion))
                    .arg(c.anulada);
        lote << QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, CANTIDAD, COSTO, IMPORTE, "
                               "IMPORTE_S_IVA, TOTAL, IdDeposito) VALUES ('%1', '%2', 0, 'A00010', %3, %4, %5, %5, %3 * %5, '   1')")
                    .arg(QLatin1StringView(c.tc), QLatin1StringView(c.id), QLatin1StringView(c.cantidad), QLatin1StringView(c.costo),
                         QLatin1StringView(c.precio));
    }
    ASSERT_TRUE(ctx.gBase().EjecutaLote(lote));

    // Customer, currency group, then quantity, cost, sale, margin and margin % as the report writes them.
    struct Fila {
        const char *cuenta, *moneda;
        QStringList pesos, origen;
    };
    const Fila filas[] = {
        {"112010004", "2", {"2,00", "8.000,00", "20.000,00", "12.000,00", "60,00"}, {"2,00", "8,00", "20,00", "12,00", "60,00"}},
        {"112010005", "1", {"3,00", "0,00", "300,00", "300,00", "100,00"}, {}},
        {"112010007", "1", {"-1,00", "-200,00", "-500,00", "-300,00", "60,00"}, {}},
        {"112010008", "1", {"1,00", "20,00", "50,00", "30,00", "60,00"}, {}},
        {"112010017", "1", {"3,00", "15,00", "30,00", "15,00", "50,00"}, {}},
        {"112010021", "1", {"1,00", "30,00", "70,00", "40,00", "57,14"}, {}},
        {"112010030", "1", {"1,00", "4,00", "10,00", "6,00", "60,00"}, {}},
        {"112010037", "1", {"2,00", "20,00", "60,00", "40,00", "66,67"}, {}},
    };
    // Loose days and the whole month (the monthly statistics): the month
    // also holds the days before and after the loose period.
    // By business unit in the currency of origin, the groups are the unit
    // and the currency, so a unit's footer adds no dollars to pesos.
    struct Corrida {
        const char *desde, *hasta;
        int origen;
        bool unidad;
    };
    for (const Corrida &c : {Corrida{"02/02/2026", "27/02/2026", 0, false}, Corrida{"02/02/2026", "27/02/2026", 1, false},
                             Corrida{"01/02/2026", "28/02/2026", 0, false}, Corrida{"02/02/2026", "27/02/2026", 1, true}}) {
        const std::string caso = std::string(c.desde) + "-" + c.hasta + (c.origen ? " en moneda origen" : "") +
                                 (c.unidad ? " por unidad de negocio" : "");
        EstadoRanking e = estado(2, QLatin1StringView(c.desde), QLatin1StringView(c.hasta));
        e.resumido = 1;
        e.monedaOrigen = c.origen;
        e.unidadNegocio = c.unidad;
        // A level-0 group's currency: its heading's first word, or its second
        // (after the unit) when grouped by unit.
        const auto monedaDe = [&](const QString &cabecera) {
            const QString t = cabecera.simplified();
            return c.unidad ? t.section(u' ', 1, 1) : t.section(u' ', 0, 0);
        };
        const TablaReporte t = corre(e);
        ASSERT_EQ(s(t.columnas.join(u',')), "Descripcion,Cantidad,Valor Costo,Valor Venta,Utilidad,% Util.") << caso;
        QMap<QString, QString> vistas;   // customer: its currency group, then its figures
        QString moneda;
        for (const LineaReporte &l : t.lineasADibujar()) {
            if (l.clase == LineaReporte::CabeceraGrupo && l.nivel == 0) moneda = monedaDe(l.texto);
            if (l.clase != LineaReporte::Detalle) continue;
            const QVariantList &f = t.filas.at(l.fila);
            QStringList textos{moneda};
            for (int i = 1; i < f.size(); ++i) textos << TextoCelda(f.at(i), t.formato(i));
            vistas[TextoCelda(f.at(0)).section(u' ', 0, 0)] = textos.join(u'|');
        }
        EXPECT_EQ(vistas.size(), int(std::size(filas))) << caso << ": " << s(QStringList(vistas.keys()).join(u' '));
        // Footers and grand total: the sale column (3), summed from the lines.
        QMap<QString, Currency> porMoneda;
        Currency todas;
        QString grupo;
        for (const LineaReporte &l : t.lineasADibujar()) {
            if (l.clase == LineaReporte::CabeceraGrupo && l.nivel == 0) grupo = l.texto.simplified();
            if (l.clase != LineaReporte::Detalle) continue;
            const Currency venta = aCurrency(t.filas.at(l.fila).at(3));
            porMoneda[c.unidad ? grupo : grupo.section(u' ', 0, 0)] += venta;
            todas += venta;
        }
        QMap<QString, Currency> pies;
        for (const LineaReporte &l : t.lineasADibujar())
            if (l.clase == LineaReporte::PieGrupo && l.nivel == 0)
                pies[c.unidad ? l.texto.section(u' ', 1).simplified() : l.texto.section(u' ', 1).trimmed().section(u' ', 0, 0)] =
                    aCurrency(l.totales.value(3));
        EXPECT_EQ(pies, porMoneda) << caso;
        if (c.unidad) {
            EXPECT_EQ(porMoneda.size(), 2) << caso << ": " << s(QStringList(porMoneda.keys()).join(u'|'));
        }
        const QVariantList total = totalGeneral(t);
        if (c.origen) {
            EXPECT_TRUE(total.isEmpty()) << caso;
        } else {
            ASSERT_FALSE(total.isEmpty()) << caso;
            EXPECT_EQ(aCurrency(total.value(3)), todas) << caso;
        }
        for (const Fila &f : filas) {
            QStringList esperado = c.origen && !f.origen.isEmpty() ? f.origen : f.pesos;
            if (c.hasta[0] == '2' && c.hasta[1] == '8' && QLatin1StringView(f.cuenta) == u"112010017")
                esperado = {"203,00", "215,00", "230,00", "15,00", "6,52"};
            EXPECT_EQ(s(vistas.value(QLatin1StringView(f.cuenta))), s(QLatin1StringView(f.moneda) + u'|' + esperado.join(u'|')))
                << caso << " " << f.cuenta;
        }
    }
}

// The consumption of a customer per article, as the sold-articles pages read
// it, takes the vouchers the statistics take: a MiPyME credit invoice as an
// invoice, credit notes negative, an annulled voucher left out; the unit
// value is in pesos, a dollar voucher's at its own rate, a blank currency
// is pesos, and a peso voucher that notes the day's dollar rate stays as it is.
TEST_F(RankingDemo, ConsumoPorClienteEnPesosComoTabla)
{
    struct Caso {
        const char *tc, *id, *moneda, *cotizacion;
        int anulada;
        const char *cantidad, *precio;
        bool lista;          // the view lists it
        double consumo, valor;
    };
    const Caso casos[] = {
        {"FC", "009800000001A", "'   2'", "1000", 0, "2", "10", true, -2, 10000},
        {"FCE", "009800000001A", "'   1'", "1", 0, "3", "30", true, -3, 30},
        {"FCE", "009800000002A", "'   2'", "1050.25", 0, "1", "4", true, -1, 4201},
        {"NC", "009800000001A", "'   1'", "1", 0, "1", "50", true, 1, 50},
        {"FCE", "009800000003A", "'   1'", "1", 1, "9", "99", false, 0, 0},
        {"FC", "009800000002A", "NULL", "NULL", 0, "1", "70", true, -1, 70},
        {"FC", "009800000003A", "'   1'", "1200", 0, "1", "8", true, -1, 8},
        {"RM", "009800000001R", "'   1'", "1", 0, "4", "5", false, 0, 0},
    };
    QStringList lote;
    int articulo = 0;
    for (const Caso &c : casos) {
        const QString art = QStringLiteral("ZZ%1").arg(++articulo);
        lote << QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, MONEDA, COTIZACION, ANULADA, "
                               "UNEGOCIO, IdVendedor) VALUES ('%1', '%2', 0, '2026-03-10 00:00:00', '112010037', %3, %4, %5, "
                               "'   1', '   1')")
                    .arg(QLatin1StringView(c.tc), QLatin1StringView(c.id), QLatin1StringView(c.moneda),
                         QLatin1StringView(c.cotizacion))
                    .arg(c.anulada);
        lote << QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, CANTIDAD, COSTO, IMPORTE, "
                               "IMPORTE_S_IVA, TOTAL, IdDeposito) VALUES ('%1', '%2', 0, '%3', %4, 1, %5, %5, %4 * %5, '   1')")
                    .arg(QLatin1StringView(c.tc), QLatin1StringView(c.id), art, QLatin1StringView(c.cantidad),
                         QLatin1StringView(c.precio));
    }
    ASSERT_TRUE(ctx.gBase().EjecutaLote(lote));
    articulo = 0;
    for (const Caso &c : casos) {
        const QString art = QStringLiteral("ZZ%1").arg(++articulo);
        const std::string caso = std::string(c.tc) + " " + c.id;
        const QVariantList f = fila(QStringLiteral("SELECT COUNT(*), SUM(Consumo), SUM(ValorVenta) FROM VT_RankingConsumo_Cliente "
                                                   "WHERE Cuenta = '112010037' AND IdArticulo = '%1'").arg(art));
        ASSERT_EQ(f.value(0).toInt(), c.lista ? 1 : 0) << caso;
        if (!c.lista) continue;
        EXPECT_DOUBLE_EQ(f.value(1).toDouble(), c.consumo) << caso;
        EXPECT_DOUBLE_EQ(f.value(2).toDouble(), c.valor) << caso;
        // The statistics take the same line, its value in pesos.
        const QVariantList e = fila(QStringLiteral("SELECT SUM(CONSUMO), SUM(VALORVENTA) FROM VT_ESTADISTICAS_VENTAS_ORIGEN "
                                                   "WHERE CUENTA = '112010037' AND IDARTICULO = '%1'").arg(art));
        EXPECT_DOUBLE_EQ(e.value(0).toDouble(), c.consumo) << caso;
        EXPECT_DOUBLE_EQ(e.value(1).toDouble(), c.consumo * c.valor) << caso;
    }
}

// The statistics tab, summarised, by client, rubro and vendor: one line per
// group with the statistics' sums, and the grand total.
TEST_F(RankingDemo, EstadisticaResumidaPorAgrupamiento)
{
    struct Caso { int opcion; const char *clave; };
    const Caso casos[] = {{2, "trim(Cuenta)"}, {1, "IdRubro"}, {6, "trim(IDVENDEDOR)"}};
    for (const Caso &c : casos) {
        EstadoRanking e = estado(c.opcion, QStringLiteral("01/02/2025"), QStringLiteral("15/05/2025"));
        e.resumido = 1;
        const TablaReporte t = corre(e);
        const QVector<QVariantList> lineas = detalle(t);
        const QVariantList esperado = fila(QStringLiteral(
            "SELECT COUNT(DISTINCT ArtMoneda || '|' || %1), round(SUM(-Consumo), 4), round(SUM(-ValorVenta), 4) FROM VT_RankingConsumo "
            "WHERE FECHA >= '2025-02-01' AND FECHA <= '2025-05-15 00:00:00'").arg(QLatin1StringView(c.clave)));
        EXPECT_EQ(lineas.size(), esperado.value(0).toInt()) << c.clave;
        const QVariantList total = totalGeneral(t);
        EXPECT_EQ(s(moneda(total.value(1))), s(moneda(esperado.value(1)))) << c.clave;
        EXPECT_EQ(s(moneda(total.value(3))), s(moneda(esperado.value(2)))) << c.clave;
    }
    // Not summarised: every statistics line under its group.
    EstadoRanking e = estado(2, QStringLiteral("01/02/2025"), QStringLiteral("15/05/2025"));
    const TablaReporte t = corre(e);
    EXPECT_EQ(detalle(t).size(), fila(QStringLiteral("SELECT COUNT(*) FROM VT_RankingConsumo WHERE FECHA >= '2025-02-01' AND "
                                                     "FECHA <= '2025-05-15 00:00:00'")).value(0).toInt());
    EXPECT_EQ(s(t.columnas.join(u',')), "Fecha,Cliente,Articulo,Cantidad,Valor Costo,Valor Venta,Utilidad,% Util.");
}

// The statistics rebuild: when "EstHorario" is blank, from the vouchers as
// they are now, with its banner; whole months take the monthly step too; a
// failing step is told once and the report still runs.
TEST_F(RankingDemo, ReconstruccionDeEstadisticas)
{
    DLL_BaseDatos &b = ctx.gBase();
    const int lineas = valor(QStringLiteral("SELECT COUNT(*) FROM VT_ESTADISTICAS_VENTAS_ORIGEN")).toInt();
    ASSERT_GT(lineas, 100);
    ASSERT_TRUE(b.EjecutaLote({QStringLiteral("DELETE FROM QX_ESTADISTICAS_VENTAS"), QStringLiteral("DELETE FROM QX_ESTADISTICAS_VENTAS_MES"),
                               // A sale annulled after the last rebuild leaves the statistics.
                               QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE ID = (SELECT MIN(ID) FROM V_MV_CPTE WHERE TC = 'FC')")}));
    const int vigentes = valor(QStringLiteral("SELECT COUNT(*) FROM VT_ESTADISTICAS_VENTAS_ORIGEN")).toInt();
    ASSERT_LT(vigentes, lineas);

    EstadoRanking e = estado(2, QStringLiteral("05/01/2025"), QStringLiteral("20/03/2025"));
    ResultadoCorrida r;
    corre(e, &r);
    EXPECT_TRUE(r.reconstruyo);
    EXPECT_EQ(s(cartel.eventos.join(u'|')),
              "inicio:Generando Estadisticas:0|mostrar:Generando Estadisticas|Espere por favor...|Paso 1 de 1|cerrar");
    EXPECT_EQ(cuenta(QStringLiteral("QX_ESTADISTICAS_VENTAS")), vigentes);
    EXPECT_EQ(cuenta(QStringLiteral("QX_ESTADISTICAS_VENTAS_MES")), 0) << "one step for a period of loose days";

    cartel.eventos.clear();
    e = estado(0, QStringLiteral("01/01/2025"), QStringLiteral("31/03/2025"));
    corre(e, &r);
    EXPECT_EQ(s(cartel.eventos.join(u'|')), "inicio:Generando Estadisticas:0|mostrar:Generando Estadisticas|Espere por favor...|"
                                            "Paso 1 de 2|mostrar:-|-|Paso 2 de 2|cerrar");
    EXPECT_EQ(valor(QStringLiteral("SELECT round(SUM(CONSUMO), 4) FROM QX_ESTADISTICAS_VENTAS_MES")).toDouble(),
              valor(QStringLiteral("SELECT round(SUM(CONSUMO), 4) FROM QX_ESTADISTICAS_VENTAS")).toDouble());
    EXPECT_TRUE(r.archivo.endsWith(QStringLiteral("RankingConsumoGMes.RPT")));
    EXPECT_GT(detalle(LeeTabla()).size(), 0);

    // No rebuild when the statistics are rebuilt on a schedule.
    ASSERT_TRUE(GrabaDfg(QStringLiteral("EstHorario"), QStringLiteral("03:00")));
    cartel.eventos.clear();
    corre(e, &r);
    EXPECT_FALSE(r.reconstruyo);
    EXPECT_TRUE(cartel.eventos.isEmpty());

    // A step that fails: its message, once, and the report runs.
    ASSERT_TRUE(GrabaDfg(QStringLiteral("EstHorario"), QString(), {}, false, kGrupoDatos, true, true));
    ASSERT_TRUE(b.EjecutaSQL(QStringLiteral("DROP VIEW VT_ESTADISTICAS_VENTAS_MES_ORIGEN")));
    cajas.llamadas.clear();
    corre(e, &r);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas.first().mensaje.contains(QStringLiteral("VT_ESTADISTICAS_VENTAS_MES_ORIGEN")))
        << s(cajas.llamadas.first().mensaje);
    EXPECT_EQ(s(cajas.llamadas.first().titulo), "V_TESKA");
    EXPECT_TRUE(r.reporto);
    EXPECT_GT(cuenta(QStringLiteral("QX_ESTADISTICAS_VENTAS_MES")), 0) << "a failed rebuild leaves the statistics as they were";
    // Only the sales statistics exist.
    EXPECT_FALSE(b.EjecutaSQL(QStringLiteral("EXEC QX_RECONS_ESTADISTICAS_PASO1 'C'")));
    EXPECT_TRUE(b.Errors().Item(0).Description.contains(QStringLiteral("solo se reconstruyen las estadisticas de ventas")));
}

// The rentability run rewrites the warehouse groups' expansion rows in one
// transaction, only its own keys, no blank piece; the report's group
// columns follow them.
TEST_F(RankingDemo, GruposDeDepositosDelAnalisisDeRentabilidad)
{
    DLL_BaseDatos &b = ctx.gBase();
    ASSERT_TRUE(GrabaDfg(QStringLiteral("STOCK_GRUPO1_DEPOSITOS"), QStringLiteral("1, 3")));
    ASSERT_TRUE(GrabaDfg(QStringLiteral("STOCK_GRUPO2_DEPOSITOS"), QStringLiteral("2,,")));
    ASSERT_TRUE(b.EjecutaLote({QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES "
                                              "('OTRO', 'STOCK_GRUPO3_DEPOSITOS_0', 'x'), ('DATOS', 'STOCK_GRUPO3XDEPOSITOS_5', 'y'), "
                                              "('DATOS', 'STOCK_GRUPO4_DEPOSITOS_VIEJO', 'z')")}));
    const auto filas = [&] {
        QStringList r;
        Recordset rs;
        b.AbreRecordset(QStringLiteral("SELECT GRUPO, CLAVE, VALOR FROM TA_CONFIGURACION WHERE CLAVE LIKE 'STOCK%' AND CLAVE <> "
                                       "'STOCK_GRUPO1_DEPOSITOS' AND CLAVE <> 'STOCK_GRUPO2_DEPOSITOS' AND CLAVE <> "
                                       "'STOCK_GRUPO3_DEPOSITOS' AND CLAVE <> 'STOCK_GRUPO4_DEPOSITOS' ORDER BY CLAVE, GRUPO"),
                        rs);
        for (; !rs.Eof(); rs.MoveNext()) r << rs.valor(0).toString() + u':' + rs.valor(1).toString() + u'=' + rs.valor(2).toString();
        return r.join(u'|');
    };
    const QString esperado = QStringLiteral(
        "DATOS:STOCK_GRUPO1_DEPOSITOS_0=1|DATOS:STOCK_GRUPO1_DEPOSITOS_1=3|DATOS:STOCK_GRUPO2_DEPOSITOS_0=2|"
        "DATOS:STOCK_GRUPO3_DEPOSITOS_0=3|OTRO:STOCK_GRUPO3_DEPOSITOS_0=x|DATOS:STOCK_GRUPO3XDEPOSITOS_5=y|"
        "DATOS:STOCK_GRUPO4_DEPOSITOS_VIEJO=z");
    EstadoRanking e = estado(kOpcionRentabilidad, QStringLiteral("01/01/2025"), QStringLiteral("20/03/2025"));
    const TablaReporte t = corre(e);
    EXPECT_EQ(s(filas()), s(esperado));
    EXPECT_EQ(s(Cfg(QStringLiteral("STOCK_GRUPO1_DEPOSITOS_1"))), "3");
    // Deposits 1 and 3 make group 1, 2 group 2: the sales of deposit 2 in the second pair.
    const QVariantList ventas = fila(QStringLiteral(
        "SELECT round(SUM(CASE WHEN trim(IDDEPOSITO) IN ('1', '3') THEN -VALORVENTA ELSE 0 END), 4), "
        "round(SUM(CASE WHEN trim(IDDEPOSITO) = '2' THEN -VALORVENTA ELSE 0 END), 4) FROM QX_ESTADISTICAS_VENTAS "
        "WHERE FECHA >= '2025-01-01' AND FECHA <= '2025-03-20 00:00:00'"));
    const QVariantList total = totalGeneral(t);
    EXPECT_EQ(s(moneda(total.value(2))), s(moneda(ventas.value(0))));
    EXPECT_EQ(s(moneda(total.value(4))), s(moneda(ventas.value(1))));
    // A second run leaves the same rows.
    corre(e);
    EXPECT_EQ(s(filas()), s(esperado));

    // A write that fails leaves the rows as they were.
    QSqlQuery disparador(b.conexion().db());
    ASSERT_TRUE(disparador.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON TA_CONFIGURACION "
                                               "WHEN NEW.CLAVE = 'STOCK_GRUPO2_DEPOSITOS_0' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    ASSERT_TRUE(GrabaDfg(QStringLiteral("STOCK_GRUPO1_DEPOSITOS"), QStringLiteral("9")));
    EXPECT_FALSE(LeerGruposDepositos(b));
    EXPECT_EQ(s(filas()), s(esperado));
}

// The comparative report in the main window's mode: into the main window's
// page, alone; a period longer than a month is refused before any report.
TEST_F(RankingDemo, ComparativoEnLaVentanaPrincipal)
{
    EstadoRanking e = estado(0, QStringLiteral("01/03/2025"), QStringLiteral("02/04/2025"));
    e.comparativo = 1;
    control.Destino = ControlReporte::DestinoPantalla;
    ResultadoCorrida r = CorreRanking(e, entorno);
    EXPECT_FALSE(r.reporto);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(s(cajas.llamadas.first().mensaje), s(kMensajeComparativo));
    EXPECT_EQ(s(cajas.llamadas.first().titulo), "Atencion");
    EXPECT_EQ(control.Destino, ControlReporte::DestinoArchivo) << "the page settings come first";
    EXPECT_FALSE(QFileInfo::exists(entorno.archivoPrincipal()));

    e = estado(0, QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"));
    e.comparativo = 1;
    const QString articulo = valor(QStringLiteral("SELECT IDARTICULO FROM VT_RankingConsumo WHERE FECHA >= '2025-02-01' AND "
                                                  "FECHA < '2025-03-01' ORDER BY IDARTICULO LIMIT 1")).toString();
    e.ponCampo(QStringLiteral("ARTICULO_DESDE"), articulo);
    e.ponCampo(QStringLiteral("ARTICULO_HASTA"), articulo);
    const TablaReporte t = corre(e, &r);
    EXPECT_TRUE(r.archivo.endsWith(QStringLiteral("RankingConsumoComparativo.RPT")));
    EXPECT_TRUE(QFileInfo(entorno.archivoPrincipal()).size() > 0);
    EXPECT_EQ(s(control.Parametros.values().join(u'|')), "@FHD;01/03/2025;TRUE|@FHH;31/03/2025;TRUE");
    ASSERT_EQ(detalle(t).size(), 1);
    const QVariantList f = fila(QStringLiteral(
        "SELECT round(SUM(CASE WHEN FECHA >= '2025-03-01' THEN -Consumo ELSE 0 END), 4), "
        "round(SUM(CASE WHEN FECHA < '2025-03-01' THEN -Consumo ELSE 0 END), 4) FROM VT_RankingConsumo "
        "WHERE IDARTICULO = '%1' AND FECHA >= '2025-02-01' AND FECHA <= '2025-03-31 00:00:00'").arg(articulo));
    EXPECT_EQ(s(moneda(detalle(t).first().value(1))), s(moneda(f.value(0))));
    EXPECT_EQ(s(moneda(detalle(t).first().value(2))), s(moneda(f.value(1))));
}

// The main window's groupings over "Todo" (1980 to 2220, whole months): the
// month condition is one range, whatever the period's length, and the report
// adds up every monthly statistic; a family span of every number reads the
// families that begin with one.
TEST_F(RankingDemo, PeriodoTodoYFamiliasDeTodoElRango)
{
    ASSERT_TRUE(GrabaDfg(QStringLiteral("EstHorario"), QStringLiteral("22:00")));   // no rebuild in this test
    const QString desde = QStringLiteral("01/01/1980"), hasta = QStringLiteral("31/12/2220");
    const QVariantList todo = fila(QStringLiteral("SELECT round(SUM(-Consumo), 4), round(SUM(-ValorVenta), 4) FROM VT_RankingConsumoMes"));
    ASSERT_NE(moneda(todo.value(0)), QStringLiteral("0.00"));
    struct Caso { int opcion; const char *que; };
    const Caso casos[] = {{1, "Por Rubro"}, {2, "Por Cliente"}, {0, "Por Articulo"}, {6, "Por Vendedor"}};
    for (const Caso &c : casos) {
        EstadoRanking e = estado(c.opcion, desde, hasta);
        e.resumido = 1;
        ResultadoCorrida r;
        const TablaReporte t = corre(e, &r);
        EXPECT_TRUE(r.plan.seleccion.contains(QStringLiteral("in 198001 to 222012"))) << c.que << ": " << s(r.plan.seleccion);
        EXPECT_LT(r.plan.seleccion.size(), 200) << c.que;
        EXPECT_FALSE(detalle(t).isEmpty()) << c.que;
        const QVariantList total = totalGeneral(t);
        EXPECT_EQ(s(moneda(total.value(1))), s(moneda(todo.value(0)))) << c.que;
        EXPECT_EQ(s(moneda(total.value(3))), s(moneda(todo.value(1)))) << c.que;
    }
    // The rentability tab reads the warehouse-group statistics of the same months.
    EstadoRanking e = estado(kOpcionRentabilidad, desde, hasta);
    ResultadoCorrida r;
    EXPECT_FALSE(detalle(corre(e, &r)).isEmpty());
    EXPECT_TRUE(r.plan.seleccion.contains(QStringLiteral("{VT_RankingConsumo_grupos.ANIO} * 100"))) << s(r.plan.seleccion);

    // Families 0 to 32767: a few ranges, every family that begins with a number.
    e = estado(1, desde, hasta);
    e.resumido = 1;
    e.ponCampo(QStringLiteral("FLIA_DESDE"), QStringLiteral("0"));
    e.ponCampo(QStringLiteral("FLIA_HASTA"), QStringLiteral("32767"));
    const TablaReporte familias = corre(e, &r);
    EXPECT_LT(r.plan.seleccion.size(), 1000);
    const QVariantList numeradas = fila(QStringLiteral(
        "SELECT round(SUM(-m.Consumo), 4) FROM VT_RankingConsumoMes m JOIN V_MA_ARTICULOS a ON a.IDARTICULO = m.IDARTICULO "
        "WHERE a.IDFAMILIA GLOB '[0-9]*'"));
    EXPECT_EQ(s(moneda(totalGeneral(familias).value(1))), s(moneda(numeradas.value(0))));
}
