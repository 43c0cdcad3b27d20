#pragma once
// The article lines of a voucher's build (V_MV_CPTEINSUMOS): inputs,
// materials and products, one "IN" row each under their section title
// band, with the amounts by the IVA rule, the delivered-at-the-counter
// mark, units, discount, taxes, lots and serials, the supplier's code and
// the article code; then the dispatch and lot summary rows.

#include "platform/currency.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class CorridaImpresion;
class FilaComprobante;
struct ComprobanteImpresion;

// "Insumos - Materiales a Utilizar - Productos" on budgets and work orders
// ("PR", "OT"), else "Insumos - Materiales Utilizados - Productos".
QString TituloSeccionInsumos(const QString &TC);

// What the IVA rule looks at on one line.
struct LineaIva {
    QString TC;               // the line's type code
    QString IdComprobante;    // the line's voucher id; its last character is the letter
    Currency Importe, ImporteSinIva, AlicIva;
};

// True when the line prints its amounts with IVA added: a proforma ("FP",
// "NCFP", "NDFP") of a voucher whose IVA condition is "1" when the setting
// "RobaIvaProforma" is on, or an invoice or credit note ("FC", "NC") of
// letter B; in both cases only a price without IVA (Importe equal to
// importe_s_iva) and a rate above 0.
bool LineaConIvaAgregado(const LineaIva &linea, bool robaIvaProforma, const QString &CondicionIva);

// The amount with IVA at the rate added (rate in percent), rounded to the
// ten-thousandth.
Currency ConIva(const Currency &importe, const Currency &alicuota);

// The description column: the description trimmed; when the counter
// deliveries are shown and the line was delivered at the counter (a
// quantity above 0), followed by " *** ENTREGADO : ", the quantity as a
// plain number ("." decimals) and " ***".
QString DescripcionInsumo(const QString &Descripcion, bool EntregadoMostrador, const QVariant &Entregado);

// Columna10 to Columna15 of a line's row, alike on article rows and on an
// order's pending rows: discount, taxes, the controller as a number
// (ControladoPor), quantity in units, base unit and its equivalence, as read.
QVector<QPair<QString, QVariant>> ColumnasDetalleInsumo(const FilaComprobante &linea);

// Writes the voucher's article lines (none on a build for one task): the
// band when there are lines, one row per line in ID order (a row the
// database refuses shows its error in a box; the build goes on), each
// line's dispatch row, and after the last line the lot summary row. On
// timber set-ups ("MADERERA") COLUMNA16 and COLUMNA17 hold the unit and the
// unit amount; otherwise the description in 50 characters, the IVA rate
// and, in PieDePagina, the supplier's article code.
void AgregaLineasInsumos(CorridaImpresion &corrida, const ComprobanteImpresion &c);
