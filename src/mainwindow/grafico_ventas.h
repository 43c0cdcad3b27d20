#pragma once
// What the sales chart and the saved analysis layouts know of the sales
// analysis view VT_planilla_ventas: the column behind each grouping caption,
// and the grouped statement of a saved layout.

#include "reportkeys/condicion_planilla.h"

#include <QString>

#include <optional>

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
