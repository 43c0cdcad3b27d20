#pragma once
// The issuing company's identity for a business unit, the fiscal periods,
// and the customs-dispatch data of a lot.

#include <QString>

#include <optional>

// The legal identity printed on vouchers. CargaDatosEmpresa fills the fields
// that are still empty; callers pass them empty.
struct DatosEmpresa {
    QString Nombre, Cuit, InicioActividades, IngresosBrutos, CondicionIva, PDV, Domicilio;
};

// The unit's identity from V_TA_UNIDADNEGOCIO and its settings (a unit with
// no Cuit of its own takes the company's, but keeps its point of sale), then
// the company-wide settings for whatever is still empty. Errors reach the
// caller.
void CargaDatosEmpresa(const QString &UNegocio, DatosEmpresa &Datos);

// The highest period of MV_EJERCICIOS as text; "1" when there is none.
QString UltimoPeriodoEjercicio();
// The first and last day ("dd/mm/yyyy") of the period (gPeriodo when not
// given). No such period: the operator is told that no fiscal years exist
// and both stay empty.
void FechasEjercicio(QString &Desde, QString &Hasta, std::optional<int> Periodo = std::nullopt);

// The controlling customs office and origin of a lot (found trimmed); the
// outputs keep the caller's values when the lot or the data is missing.
void DatosDespachoLote(const QString &NroLote, QString &ControladoPor, QString &IdOrigen);
