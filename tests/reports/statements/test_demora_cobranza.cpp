// The payment delay of a receipt: the cases as a table.

#include "reports/statements/demora_cobranza.h"

#include <gtest/gtest.h>

namespace {

const QDate kVence(2025, 3, 1);

QDate Dia(int n) { return kVence.addDays(n); }

// A cancelled voucher due `diasVencimiento` days after kVence (none: no due date).
ComprobanteCancelado Cancelado(const char *numero, std::optional<int> diasVencimiento = 0, bool conLineas = true)
{
    ComprobanteCancelado c;
    c.tc = QStringLiteral("FC");
    c.sucursal = QStringLiteral("0001");
    c.numero = QString::fromLatin1(numero);
    c.letra = QStringLiteral("A");
    c.conLineas = conLineas;
    if (diasVencimiento) c.vencimiento = Dia(*diasVencimiento);
    c.cabImporte = Currency::desdeTexto(QStringLiteral("1210.50"));
    return c;
}

// A receipt line dated `fecha` days after kVence, due `vence` days after it (none: Null).
LineaRecibo LineaDemoraCobranza(int fecha, std::optional<int> vence = std::nullopt)
{
    return {Dia(fecha), vence ? Dia(*vence) : QDate()};
}

struct Caso {
    const char *nombre;
    QVector<ComprobanteCancelado> cancelados;
    QVector<LineaRecibo> lineas;
    QString diasAntes;          // DiasPorComprobante on entry
    qint16 dias;
    QString diasPorComprobante;
    int lineasDetalle;
};

} // namespace

TEST(DemoraCobranza, CasosDeLaDemora)
{
    const QVector<Caso> casos = {
        {"no cancela nada", {}, {LineaDemoraCobranza(10)}, QStringLiteral("previo"), 0, QStringLiteral("previo"), 0},
        // One cash line on each voucher's delay day: 10 and 21 average 15.5, to the even 16.
        {"10 y 21", {Cancelado("1", 0), Cancelado("2", -11)}, {LineaDemoraCobranza(10)}, {}, 16, QStringLiteral("10 | 21"), 2},
        {"10 y 11", {Cancelado("1", 0), Cancelado("2", -1)}, {LineaDemoraCobranza(10)}, {}, 10, QStringLiteral("10 | 11"), 2},
        {"+5 y -5 suman 0", {Cancelado("1", 0), Cancelado("2", 10)}, {LineaDemoraCobranza(5)}, {}, 0, QStringLiteral("5 | -5"), 2},
        {"sin lineas en la cuenta", {Cancelado("1", 0, false), Cancelado("2", 0)}, {LineaDemoraCobranza(7)}, {}, 7,
         QStringLiteral("7"), 1},
        // One line without due date on the due date (0), one due 30 days later: 15.
        {"dos lineas del recibo", {Cancelado("1", 0)}, {LineaDemoraCobranza(0), LineaDemoraCobranza(0, 30)}, {}, 15, QStringLiteral("15"), 1},
        {"fraccion de un decimal", {Cancelado("1", 0)}, {LineaDemoraCobranza(1), LineaDemoraCobranza(2)}, {}, 2, QStringLiteral("1,5"), 1},
        {"fraccion negativa", {Cancelado("1", 0)}, {LineaDemoraCobranza(-2), LineaDemoraCobranza(-3)}, {}, -2, QStringLiteral("-2,5"), 1},
        // A voucher without due date counts with delay 0.
        {"sin vencimiento", {Cancelado("1", std::nullopt), Cancelado("2", 0)}, {LineaDemoraCobranza(9)}, {}, 4,
         QStringLiteral("0 | 9"), 2},
        // A day difference beyond 16 bits leaves its line at 0.
        {"fuera de rango", {Cancelado("1", 0)}, {LineaDemoraCobranza(40000), LineaDemoraCobranza(4)}, {}, 2, QStringLiteral("2"), 1},
        {"se agrega a lo previo", {Cancelado("1", 0)}, {LineaDemoraCobranza(3)}, QStringLiteral("8"), 3, QStringLiteral("8 | 3"), 1},
    };
    for (const Caso &c : casos) {
        QString porComprobante = c.diasAntes;
        QString detalle = QStringLiteral("basura");
        EXPECT_EQ(DemoraRecibo(c.cancelados, c.lineas, porComprobante, detalle), c.dias) << c.nombre;
        EXPECT_EQ(porComprobante, c.diasPorComprobante) << c.nombre;
        EXPECT_EQ(detalle.count(QStringLiteral("\r\n")), c.lineasDetalle) << c.nombre;
    }
}

TEST(DemoraCobranza, RenglonDelDetalle)
{
    QString porComprobante, detalle;
    DemoraRecibo({Cancelado("00000007", 0)}, {LineaDemoraCobranza(0), LineaDemoraCobranza(0, 30)}, porComprobante, detalle);
    EXPECT_EQ(detalle, QStringLiteral("FC 000100000007A Imp: $1210,5 Vto: 01/03/2025 dias: 15\r\n"));
}

TEST(DemoraCobranza, PromedioDeLasLineas)
{
    double promedio = -1, filas = -1;
    DiasPromedioAplicacion(kVence, {LineaDemoraCobranza(0), LineaDemoraCobranza(0, 30), LineaDemoraCobranza(-3)}, promedio, filas);
    EXPECT_EQ(filas, 3);
    EXPECT_EQ(promedio, 9);
    // Differences that add up to 0 give 0 and 0.
    DiasPromedioAplicacion(kVence, {LineaDemoraCobranza(4), LineaDemoraCobranza(-4)}, promedio, filas);
    EXPECT_EQ(filas, 0);
    EXPECT_EQ(promedio, 0);
    DiasPromedioAplicacion(QDate(), {LineaDemoraCobranza(4)}, promedio, filas);
    EXPECT_EQ(promedio, 0);
}

TEST(DemoraCobranza, TextoDeLosDias)
{
    EXPECT_EQ(TextoDias(15), QStringLiteral("15"));
    EXPECT_EQ(TextoDias(15.5), QStringLiteral("15,5"));
    EXPECT_EQ(TextoDias(0.25), QStringLiteral("0,2"));    // an exact half to the even tenth
    EXPECT_EQ(TextoDias(10.0 / 3.0), QStringLiteral("3,3"));
    EXPECT_EQ(TextoDias(-0.04), QStringLiteral("0"));
}
