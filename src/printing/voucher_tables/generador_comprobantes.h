#pragma once
// The voucher print-table builder: for each selected sales-side voucher,
// this workstation's rows of AUX_MV_CPTE (header row, section bands and
// lines, footer row, with the amount in words, header text and payment form
// on every row) and the voucher's row of AUX_MV_CPTEQR (the tax authority's
// QR code, its picture and the company logo), for the report engine to
// print the voucher.
//
// One build is one write transaction: the clearing of this workstation's
// rows and every row written. The build goes past every failure without a
// message: the failing statement (or the rest of the failing step) is
// skipped and written to QXERR.LOG. A selection that cannot make a
// statement (a bad list element, a range without a complement) still
// clears this workstation's rows and writes nothing.

#include "printing/voucher_tables/seleccion_comprobantes.h"
#include "printing/voucher_tables/tablas_impresion.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

// One step of a voucher's build; each checks its own condition.
struct PasoComprobante {
    QString nombre;
    std::function<void(CorridaImpresion &, const ComprobanteImpresion &)> ejecuta;
};

// The steps run for every voucher, in order: header row, QR row, task
// lines (or the task's diary lines), footer row, then the three stamps on
// the voucher's rows. The line sections take their places between the task
// lines and the footer row.
std::vector<PasoComprobante> PasosComprobante();

// The logo switch ("NO", "IZ" or "CE") of a type code: the setting
// "PrintLogo_FC_NC_ND" for invoices and notes (FCE included),
// "PrintLogo_Proforma" for proformas, "PrintLogo_Otros" for any other type;
// "todo" asks by the type of the first listed voucher (`tipoDeLista`) and
// nothing for other types. With the setting "SI", "FORMULARIOS_LOGO_IZQUIERDA"
// "SI" places it on the left, otherwise centred.
QString LogoFormularioDe(const QString &TC, const QString &tipoDeLista);

// The values of one voucher row, worked out before its steps run (CAE,
// EsFCE, Moneda, ImporteLetras, branch, number, letter, complement).
ComprobanteImpresion PreparaComprobante(CorridaImpresion &corrida, const FilaComprobante &fila);

// Builds the print tables for the vouchers of the request, on the
// connection and under the identities of `entorno`. On return p.TC holds
// the type code the rows were written with.
void GeneraAuxiliarComprobantes(PedidoComprobantes &p, const EntornoImpresion &entorno);

// The same with the builder's arguments, on the session's connection and
// identities.
void GeneraAuxiliarComprobantes(QString &TC, const QString &Sucursal, const QString &Numero, const QString &Letra,
                                const QString &IdComplementoDesde, int FilasTitulo, const QString &SucursalHasta = {},
                                const QString &NumeroHasta = {}, const QString &LetraHasta = {},
                                const QString &IdComplementoHasta = {}, const QString &ListaIds = {},
                                const QString &ListaIdComprobantes = {}, const QString &IdTarea = {},
                                const QVariant &NoBorrar = false);

// The name the voucher printing and sending call it by.
inline void ArmaAuxComprobante(QString &TC, const QString &Sucursal, const QString &Numero, const QString &Letra,
                               const QString &IdComplemento, int FilasTitulo, const QString &SucursalHasta = {},
                               const QString &NumeroHasta = {}, const QString &LetraHasta = {},
                               const QString &IdComplementoHasta = {}, const QString &ListaIds = {},
                               const QString &ListaIdComprobantes = {}, const QString &IdTarea = {},
                               const QVariant &NoBorrar = false)
{
    GeneraAuxiliarComprobantes(TC, Sucursal, Numero, Letra, IdComplemento, FilasTitulo, SucursalHasta, NumeroHasta,
                               LetraHasta, IdComplementoHasta, ListaIds, ListaIdComprobantes, IdTarea, NoBorrar);
}
