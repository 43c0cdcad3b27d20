#pragma once
// Printing the accounting entry of one voucher through the report-output
// component (gImpresion), with the entry layouts "Asientos", "Asientos_80mm"
// and "AsientoCCosto" (with its cost-centre subreport "AsientoSueldosCC").

#include <QString>
#include <QVariant>

// The selection of the entry rows of MV_ASIENTOS in the report engine's
// language: the voucher's type, branch, number and letter when Periodo is
// 0, else also the period, operating month and entry number. Values are
// quoted by the data layer; the month and the entry number must be whole
// numbers, and a Periodo that is not a number raises a type mismatch.
QString FormulaAsiento(const QString &TC, const QString &Sucursal, const QString &Numero, const QString &Letra,
                       const QString &MesOperativo, const QString &NumeroAsiento, const QVariant &Periodo);

// Sends the entry to the preview window (EnPantalla) or to the printer, the
// printer dialog first: the cost-centre layout with ConCentroCosto, else the
// 80 mm ticket layout with Formato80mm, else the standard one, with the
// company name (setting NOMBRE) and the currency "1". Failures reach the
// caller as run-time errors.
void ImprimeAsiento(const QString &TC, const QString &Sucursal, const QString &Numero, const QString &Letra,
                    const QString &MesOperativo, const QString &NumeroAsiento, const QVariant &Periodo,
                    bool ConCentroCosto, bool EnPantalla, bool Formato80mm);
