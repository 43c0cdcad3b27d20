#pragma once
// The inputs of an order still pending preparation, on the delivery note
// made from it: in the retail set-up a delivery note ("RM") whose origin is
// an order note ("NP") prints, under their own band, the order's lines
// whose article the suite lists as pending (VT_V_MV_Insumos_NPPendiente),
// each with quantity "0" and the ordered quantity in CANTIDAD_ORIGEN.

#include <QString>

class CorridaImpresion;
struct ComprobanteImpresion;

inline const QString kTituloInsumosPendientes =
    QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparacion)");

// True when the build prints the pending inputs of a voucher of this type:
// a delivery note ("RM", trailing blanks aside) while the setting "RETAIL"
// is "SI" (any case, not trimmed).
bool ImprimeInsumosPendientes(const QString &TC);

// Writes them for the voucher being built: nothing when it has no origin or
// its origin is not an order note; the band as soon as the order has lines,
// then one "IN" row per pending line in ID order.
void AgregaInsumosPendientes(CorridaImpresion &corrida, const ComprobanteImpresion &c);
