#pragma once
// What the sales chart and the saved analysis layouts know of the sales
// analysis view VT_planilla_ventas: the column behind each grouping caption,
// and the grouped statement of a saved layout.

#include "reportkeys/condicion_planilla.h"

#include <QString>
#include <QStringList>
#include <QtCharts/QChartView>

#include <optional>

class DLL_BaseDatos;

// Sets `Devuelve` to the column of VT_planilla_ventas behind a grouping
// caption ("cliente", "Vendedor", ... compared ignoring case); leaves it
// as it was for any other caption (such as "Mes/Año").
void Codificar(const QString &Campo, QString &Devuelve);

// The grouped statement of a saved layout: its two grouping columns, the
// condition on the dates and the account (bound), and its " group by" text.
struct ConsultaConfig {
    QString columnas;
    CondicionPlanilla sentencia;
    QString agrupamiento;   // " group by " + columnas
};

// Composes the statement from the two grouping captions of a layout, the
// from- and to-date ("dd/mm/yyyy" or "") and the account.
ConsultaConfig ArmaConsultaConfig(const QString &agrupar1, const QString &agrupar2, const QString &desde,
                                  const QString &hasta, const QString &cuenta);

// The layout `Config`: empty returns at once, reading nothing; otherwise
// its grouping captions are read from the settings of group "DATOS"
// ("CFGCRM_AGRUPAR1_" / "CFGCRM_AGRUPAR2_" + the trimmed name) and the
// statement composed.
std::optional<ConsultaConfig> CargaConfig(const QString &Config, const QString &desde, const QString &hasta,
                                          const QString &cuenta);

// The monthly sales of the chart key: per year and month, the amounts of the
// accounting entries of the sales book (and of the pro-forma invoices and
// their credit notes, which stay out of it), credit lines negative, between
// the dates and for the account given (from 01/01/2000 when none is).
CondicionPlanilla SentenciaGraficoVentas(const QString &desde, const QString &hasta, const QString &cuenta);

// The window's chart pane: a step chart with one step per row of a
// statement that yields "Mes", "Anio" and "Total" (read by name, ignoring
// case), each row its own series named by its total and placed over its
// label "mes / anio", on a grid.
class GraficoVentas : public QChartView {
    Q_OBJECT
public:
    explicit GraficoVentas(QWidget *parent = nullptr);

    // Draws the statement's rows under the title. A statement with no rows
    // leaves the chart as it was. Raises the data component's error when the
    // statement fails, and a type mismatch for a total that is no number.
    void CargarMsChart(DLL_BaseDatos &base, const QString &InstrSQL, const QVariantList &valores,
                       const QString &Titulo);

    // The period labels of the steps, in order.
    QStringList etiquetas() const { return etiquetas_; }

private:
    QStringList etiquetas_;
};
