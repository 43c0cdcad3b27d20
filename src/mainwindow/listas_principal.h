#pragma once
// The lists and look-ups of the main window's start-up: the business-unit,
// franchise and currency lists, the seller bound to the operator and the
// account shown in the parameter panel. Values reach the database bound.

#include <QString>
#include <QStringList>

class DLL_BaseDatos;

// An item of the business-unit and franchise lists: the code, " - ", the
// description, 100 blanks and the code again (each trimmed, Null as empty).
QString ItemCodigoDescripcion(const QString &codigo, const QString &descripcion);
// The code of such an item: its last 50 characters, trimmed.
QString CodigoDeItem(const QString &item);

// The business-unit list: an empty item, then one per row of
// V_TA_UnidadNegocio in code order. A query that fails raises ErrorEjecucion.
QStringList ItemsUnidadNegocio(DLL_BaseDatos &base);
// The franchise list: an empty item, one per franchise point of sale, "Todas".
QStringList ItemsFranquicia(DLL_BaseDatos &base);
// The currency list: with `usaMultiples` the descriptions of TA_MONEDAS in
// code order, trimmed and in capitals; otherwise "$" alone.
QStringList ItemsMoneda(DLL_BaseDatos &base, bool usaMultiples);

// The seller code of the operator's TA_USUARIOS row, "" when none. Errors
// are passed over.
QString VendedorDeUsuario(const QString &usuario);

// An account as the parameter panel shows it.
struct CuentaPanel {
    bool esCliente = false;    // its view type is CL, PE or MU
    bool encontrada = false;   // it has a customer (or supplier) row
    QString razonSocial;       // in capitals
};
// Failures raise ErrorEjecucion.
CuentaPanel LeeCuentaPanel(DLL_BaseDatos &base, const QString &codigo);
