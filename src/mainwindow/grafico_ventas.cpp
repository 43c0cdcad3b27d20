/*
 * Composes two sales statements and draws monthly totals as steps. Dates and account travel as
 * bound values beside the text, in the order of their question marks, while the grouping columns
 * come from a fixed table because names cannot be bound. CondicionFechas supplies the date part to
 * both statements. The row set of SentenciaGraficoVentas has the columns that CargarMsChart looks
 * up, and that method reads every row before it clears the chart, so an error while reading leaves
 * the previous drawing in place.
 */
#include "mainwindow/grafico_ventas.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <QLocale>

namespace {

// The date part of a condition: `ambas` with both dates, else the from-date
// or the to-date alone, else nothing; the dates "dd/mm/yyyy" go bound.
CondicionPlanilla CondicionFechas(const QString &fhd, const QString &fhh, const QString &ambas)
{
    // With neither date the text stays empty, which both callers test before they join it to the
    // rest of their condition.
    CondicionPlanilla c;
    if (!fhd.isEmpty() && !fhh.isEmpty()) {
        c.texto = ambas;
        c.valores << FechaParaCondicion(fhd) << FechaParaCondicion(fhh);
    } else if (!fhd.isEmpty()) {
        c.texto = QStringLiteral("Fecha >=?");
        c.valores << FechaParaCondicion(fhd);
    } else if (!fhh.isEmpty()) {
        c.texto = QStringLiteral("Fecha <=?");
        c.valores << FechaParaCondicion(fhh);
    }
    return c;
}

} // namespace

void Codificar(const QString &Campo, QString &Devuelve)
{
    static const struct { const char16_t *titulo, *columna; } tabla[] = {
        {u"cliente", u"Cabnombre"},
        {u"Vendedor", u"Nombre_vendedor"},
        {u"Motivo de Venta", u"desc_motivo"},
        {u"Provincia", u"Provincia"},
        {u"Categoria Cliente", u"Categoria"},
        {u"Localidad", u"Localidad"},
        {u"Condicion de Venta", u"Cond_VTA"},
        {u"Unidad de Negocio", u"Desc_unegocio"},
    };
    // An unknown caption falls out of the loop without touching Devuelve, so the caller's starting
    // value is the result.
    for (const auto &f : tabla)
        if (Campo.compare(QString::fromUtf16(f.titulo), Qt::CaseInsensitive) == 0) {
            Devuelve = QString::fromUtf16(f.columna);
            return;
        }
}

ConsultaConfig ArmaConsultaConfig(const QString &agrupar1, const QString &agrupar2, const QString &desde,
                                  const QString &hasta, const QString &cuenta)
{
    ConsultaConfig r;
    // Both must start empty, since Codificar leaves them alone for a caption it does not know.
    // Only names from its table can therefore reach the SQL text, never the caption itself.
    QString primera, segunda;
    Codificar(agrupar1, primera);
    Codificar(agrupar2, segunda);
    QString columnas = primera + u',' + segunda;
    // One unknown caption leaves a stray comma: "Mes/Año" with "Provincia" gives ",Provincia",
    // which becomes "Provincia"; the reverse order loses the trailing comma instead.
    if (columnas.startsWith(u',')) columnas.remove(0, 1);
    if (columnas.endsWith(u',')) columnas.chop(1);
    r.columnas = columnas.trimmed();

    const QString fhd = desde.trimmed(), fhh = hasta.trimmed(), cta = cuenta.trimmed();
    const CondicionPlanilla fechas = CondicionFechas(fhd, fhh, QStringLiteral("Fecha >= ? and fecha <=?"));
    CondicionPlanilla donde;
    if (!cta.isEmpty()) {
        donde.texto = QStringLiteral(" where cuenta=?");
        // The account is bound before the dates because its question mark stands first in the
        // text. SentenciaGraficoVentas uses the opposite order, in its text and its values alike.
        donde.valores << cta;
        if (!fechas.texto.isEmpty()) {
            donde.agrega(QStringLiteral(" and ("), fechas);
            donde.texto += u')';
        }
    } else if (!fechas.texto.isEmpty()) {
        donde.texto = QStringLiteral(" where ");
        donde.agrega(QString(), fechas);
    }
    // The same column list serves select, group by and order by, so every selected column other
    // than the sum is also grouped.
    r.sentencia.texto = QStringLiteral("select ") + r.columnas + QStringLiteral(",sum(total)as total") +
                        QStringLiteral(" from vt_planilla_ventas ") + donde.texto + QStringLiteral(" group by ") +
                        r.columnas + QStringLiteral(" order by ") + r.columnas;
    r.sentencia.valores = donde.valores;
    r.agrupamiento = QStringLiteral(" group by ") + r.columnas;
    return r;
}

std::optional<ConsultaConfig> CargaConfig(const QString &Config, const QString &desde, const QString &hasta,
                                          const QString &cuenta)
{
    if (Config.isEmpty()) return std::nullopt;
    const QString nombre = Config.trimmed();
    const QString a1 = Cfg(QStringLiteral("CFGCRM_AGRUPAR1_") + nombre, nullptr, QStringLiteral("DATOS"));
    const QString a2 = Cfg(QStringLiteral("CFGCRM_AGRUPAR2_") + nombre, nullptr, QStringLiteral("DATOS"));
    return ArmaConsultaConfig(a1, a2, desde, hasta, cuenta);
}

CondicionPlanilla SentenciaGraficoVentas(const QString &desde, const QString &hasta, const QString &cuenta)
{
    const QString fhd = desde.trimmed(), fhh = hasta.trimmed(), cta = cuenta.trimmed();
    CondicionPlanilla c = CondicionFechas(fhd, fhh, QStringLiteral("  Fecha >= ? and fecha <=?"));
    if (!cta.isEmpty()) {
        // The joining " and" is needed only when a date condition precedes it; the account's value
        // then follows the dates, as its mark does.
        c.texto += c.texto.isEmpty() ? QStringLiteral(" CUENTA =?") : QStringLiteral(" and CUENTA =?");
        c.valores << cta;
    }
    // The fixed text below continues with " and (", so some condition must stand before it. A
    // start date fills that place when no filter was given.
    if (c.texto.isEmpty()) {
        c.texto = QStringLiteral(" fecha >= ?");
        c.valores << FechaParaCondicion(QStringLiteral("01/01/2000"));
    }
    // The inner select groups by [debe-haber] as well, so each side of a month is summed apart and
    // the 'H' side negated; the outer one adds them up. Sides of 1000 and 200 'H' become 1000 and
    // -200, then 800. The outer parentheses around the two entry kinds keep the date and account
    // filter applied to both.
    c.texto = QStringLiteral("select mes,anio,sum(total) as total from (select month(fecha) as Mes,year(fecha) as anio,"
                             "case [debe-haber] when 'H' then sum(importe)*-1 else sum(importe) end as total from "
                             "mv_asientos where  ") +
              c.texto +
              QStringLiteral(" and ((LIVA_TIPO = 'Ventas') or ((TC = 'FP' or TC = 'NCFP' ) and LIVA_TIPO is null  AND "
                             "SECUENCIA = 1) )group by year(fecha),month(fecha),[debe-haber]) a group by mes,anio "
                             "order by anio,mes");
    return c;
}

// The view takes ownership of the new chart. Its legend stands at the right and lists the series
// names, which CargarMsChart sets to the totals.
GraficoVentas::GraficoVentas(QWidget *parent) : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("MSChart1"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setAlignment(Qt::AlignRight);
}

void GraficoVentas::CargarMsChart(DLL_BaseDatos &base, const QString &InstrSQL, const QVariantList &valores,
                                  const QString &Titulo)
{
    Recordset rs;
    if (!base.AbreRecordset(InstrSQL, rs, Cursor::Estatico, Bloqueo::SoloLectura, valores)) LanzaErrorBase(base);
    // Returning here, before the title or any series is touched, is what keeps the earlier chart.
    if (rs.vacio()) return;
    const int cMes = rs.indiceCampo(QStringLiteral("Mes")), cAnio = rs.indiceCampo(QStringLiteral("Anio")),
              cTotal = rs.indiceCampo(QStringLiteral("Total"));
    if (cMes < 0 || cAnio < 0 || cTotal < 0)
        throw ErrorEjecucion(3265, QStringLiteral("El grafico necesita las columnas Mes, Anio y Total"),
                             QStringLiteral("CargarMsChart"));
    struct Punto {
        QString etiqueta, total;
        double valor;
    };
    // Rows are gathered first because a later row can still raise an error; drawing begins once
    // all of them have passed.
    QVector<Punto> puntos;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant total = rs.valor(cTotal);
        if (total.isNull())
            throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"),
                                 QStringLiteral("CargarMsChart"));
        // The total's text as the amount it is: a sum the engine made in
        // floating point shows no binary noise (9675240.31999999).
        puntos.append({rs.valor(cMes).toString() + QStringLiteral(" / ") + rs.valor(cAnio).toString(),
                       TextoImporte(ImporteDeValor(total)), total.toDouble()});
    }

    // A two-dimensional step chart: row i's value is the only cell of
    // column i, drawn as a step over its period.
    QChart *c = chart();
    c->removeAllSeries();
    // removeAxis hands the axis back to the caller, hence the delete. Without this loop each load
    // would add another pair of axes.
    for (QAbstractAxis *eje : c->axes()) {
        c->removeAxis(eje);
        delete eje;
    }
    c->setTitle(Titulo);
    auto *ejeX = new QCategoryAxis;
    ejeX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    // Row i is centred on i + 1 and half a unit wide on each side, so the first category begins at
    // 0.5.
    ejeX->setStartValue(0.5);
    ejeX->setGridLineVisible(true);
    ejeX->setLabelsAngle(-90);   // "12 / 2025" whole under its narrow step
    auto *ejeY = new QValueAxis;
    ejeY->setGridLineVisible(true);
    // Amounts as the pages show them: two decimals and the locale's separators.
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale());
    ejeY->setLabelFormat(QStringLiteral("%.2f"));
    c->addAxis(ejeX, Qt::AlignBottom);
    c->addAxis(ejeY, Qt::AlignLeft);
    // Starting both at 0 keeps the zero line in view: values from 300 to 500 give a range of 0 to
    // 500, and a lone -50 gives -50 to 0.
    double minimo = 0, maximo = 0;
    etiquetas_.clear();
    for (int i = 0; i < puntos.size(); ++i) {
        const Punto &p = puntos.at(i);
        const double x = i + 1;
        // The number is the category's upper end: the first label covers 0.5 to 1.5, exactly the
        // span of its step. Labels must differ from each other, which grouping by month and year
        // ensures.
        ejeX->append(p.etiqueta, x + 0.5);
        etiquetas_ << p.etiqueta;
        auto *serie = new QLineSeries;
        serie->setName(p.total);
        serie->append(x - 0.5, p.valor);
        serie->append(x + 0.5, p.valor);
        // The series joins the chart, which then owns it, before the axes are attached; attachAxis
        // needs both to belong to the chart already.
        c->addSeries(serie);
        serie->attachAxis(ejeX);
        serie->attachAxis(ejeY);
        minimo = qMin(minimo, p.valor);
        maximo = qMax(maximo, p.valor);
    }
    ejeX->setRange(0.5, puntos.size() + 0.5);
    // The two are equal only when every value is 0; the range is then 0 to 1 instead of having no
    // height. applyNiceNumbers works on the current range, so it comes after this call.
    ejeY->setRange(minimo, maximo == minimo ? minimo + 1 : maximo);
    ejeY->applyNiceNumbers();
}
