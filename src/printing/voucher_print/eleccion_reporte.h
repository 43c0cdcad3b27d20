#pragma once
// The report files of a printed voucher: the one for the whole voucher and
// one per copy (1 to 4), chosen from TA_REPORTES (this workstation's row
// first, then the general row of the name), the business unit's delivery
// note form, and the electronic forms folder (with or without the tax
// authority's QR by the voucher's date).

#include <QString>

#include <array>

using ReportesCopias = std::array<QString, 4>;

// `Nombre` is the report name ("FC-A", "STK5", ...); `Puesto` blank looks
// for this workstation's row first; `IdComprobante` (blank for documents
// that are no sales voucher) enables the delivery-note and electronic
// forms. Fills `Reportes` when given and returns the file of the whole
// voucher. Failures go to MuestraError under "NombreReporte$".
QString NombreReporte(const QString &Nombre, const QString &Puesto, ReportesCopias *Reportes,
                      const QString &IdComprobante);

// The first voucher date printed with the QR: the setting
// "FechaInicioeFacQR" ("dd/mm/yyyy"), 01/03/2021 when blank. An unreadable
// setting raises a type-mismatch error.
class QDate;
QDate FechaInicioQR();
