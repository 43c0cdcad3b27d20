#pragma once
// The voucher picker's list on the database: the settings that shape its
// statements, and one run of a statement that hands each listed row to the
// caller as it is read. No window.

#include "vouchers/entry/reglas_consulta_comprobantes.h"

#include <functional>

class DLL_BaseDatos;

// The settings of group "DATOS" that the statements read, and the server's
// date for the pending budgets.
AjustesConsulta LeeAjustesConsulta();

// The lookups a row may need, on `base`: the supplier's name of an account
// (VT_PROVEEDORES) and the receiving report made from a purchase order.
BusquedasFila BusquedasConsulta(DLL_BaseDatos &base);

// Runs the statement and gives each row that the list shows to `alAgregar`,
// in the statement's order; `trasFila`, when given, runs after each one (the
// window's event pump). A statement the database rejects is put to the
// operator under "ConsultarCptes" (Retry runs it again) and lists nothing.
// Returns the rows given; -1 when the statement failed.
int EjecutaConsultaComprobantes(DLL_BaseDatos &base, const TipoConsulta &tipo, const SentenciaSQL &sentencia,
                                const std::function<void(const FilaConsulta &)> &alAgregar,
                                const std::function<bool()> &trasFila = {});
