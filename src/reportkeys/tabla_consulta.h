#pragma once
// The query table page: any result as one HTML table, each row's first cell
// a field/value link. Two modes steer it: the sum-column mode, for the
// crosstab of PR_CROSSTAB (value columns "SUM_<value>", then the row key and
// the row name), with a total per row, per column and overall; and the
// detail totals, which total columns 4, 5 and 6 in a closing row.

#include "core/errores.h"
#include "pages/escritor_pagina.h"

#include <QString>
#include <QVariantList>
#include <functional>

class DLL_BaseDatos;

struct ModosTablaConsulta {
    bool TotalizarColumnas = false;   // switched on by the page when it finds a sum column; never off here
    bool TotalizarDetalle = false;    // always off when the page ends
};

// Writes the page `archivo` for the statement and its bound values, and the
// sheets the browser pane shows a long one in when `hojas` asks for them.
// Returns the number of data rows written.
int writeHTML(DLL_BaseDatos &base, const QString &archivo, const QString &titulo, const QString &sql,
              const QVariantList &valores, ModosTablaConsulta &modos,
              const std::function<void()> &procesaEventos = {}, const ReportaError &reporta = {},
              const EscritorPagina::OpcionesHojas &hojas = {});
