#pragma once
// The article, tax-book and period keys of the report-key engine: the sales
// reports by month, category, customer, article and voucher type over the
// pro-forma sales views and the sales tax book, and the month, day,
// category and article drills that the page links run.
//
// Nine keys are nodes of the report tree; the drill keys read the values of
// the link that ran them (LinkAnio, LinkMes, LinkDia, LinkRubro,
// LinkArticulo, LinkCodigoTPV of the planilla state) and bind them into
// their own condition.

#include "reportkeys/motor_planilla.h"

// The twenty keys, as the engine knows them.
const QStringList &ClavesArticulos();

// Fills the record of the key (source, columns, grouping, order, breaks,
// totals, links and flags) and its own condition; false, with nothing
// touched, when the key is none of these. A drill key whose linked month or
// year is not a number raises ErrorEjecucion (type mismatch), as the
// engine's last-day computation does.
bool ArmaClaveArticulos(const QString &cual, const ParametrosInforme &p, EstadoPlanilla &e, CondicionPlanilla &clave,
                        PlanPlanilla &plan);

// The drill keys: those whose own condition is the link's month, day,
// category, article or point of sale. They run with the filters of the page
// whose link ran them.
bool EsClaveDeEnlace(const QString &cual);
