#pragma once
// A printed voucher's header and footer texts (its 'EN' and 'PP'
// observations), its amount in words and its business unit's payment form:
// the header row and the footer row of AUX_MV_CPTE, and the three stamps
// written on every row of the voucher once its sections are written.
// Texts are stored as they stand, apostrophes included.

#include <QString>

class CorridaImpresion;
struct ComprobanteImpresion;

// The voucher's amount in words: in its currency (the ta_monedas
// description) when the currency code read as an amount is over 1, else in
// "Pesos"; cents as "Centavos".
QString ImporteLetrasComprobante(CorridaImpresion &corrida, const ComprobanteImpresion &c);

// The first 'EN' observation of the voucher; "." when it has none.
QString TextoEncabezado(CorridaImpresion &corrida, const ComprobanteImpresion &c);

// The header row (kind "", Encabezado the header text).
void AgregaEncabezado(CorridaImpresion &corrida, const ComprobanteImpresion &c);
// The footer row (kind "", PieDePagina the first 'PP' observation); none
// when the voucher has no 'PP' observation.
void AgregaPieDePagina(CorridaImpresion &corrida, const ComprobanteImpresion &c);
// IMPORTEENLETRAS = one blank and the amount in words, on the voucher's rows.
void ActualizaImporteEnLetras(CorridaImpresion &corrida, const ComprobanteImpresion &c);
// Encabezado = the header text, on the voucher's rows.
void ActualizaEncabezado(CorridaImpresion &corrida, const ComprobanteImpresion &c);
// FormaDePago = the auxiliary value of "FormaDePago_UN_" and the voucher's
// business unit, laid out in 250 characters, on the voucher's rows; nothing
// for a voucher without a business unit.
void ActualizaFormaDePago(CorridaImpresion &corrida, const ComprobanteImpresion &c);
