#pragma once
// The stock module: an article's units and the equivalences between them,
// stock balances per unit, the id of a stock voucher that a posting creates,
// the lots that cover a quantity of an article and an article's inputs.
//
// Codes reach the statements fitted to their stored widths
// (DLL_Utilidades::FormateaCodigo: 25 for articles and lots, 4 for units and
// warehouses) as bound values. Unit codes compare without regard to case or
// the blanks around them. The settings read here are the session's
// most-used ones (core/mas_usadas.h): the reference units M3, BL and KG and
// the switch USA_STK_STOCK_UDKG.
//
// The routines that trap their errors put them to the operator under their
// own names: Retry runs the failing step again, Ignore goes on with the next
// one, any other answer leaves the routine with its outputs as they stand.

#include "vouchers/entry/grilla_lineas.h"

#include <QString>
#include <QVector>

// ---- units and equivalences ---------------------------------------------------

// The article's own unit (V_DESKORA), blanks removed; empty for an article
// that V_DESKORA does not hold. Traps nothing.
QString ObtenerUnidadArticulo(const QString &articulo);

// How a quantity passes between two units of an article (S_TA_EQUIV): the
// row (A, B) gives the operator "/", the row (B, A) the operator "*", and,
// when B is the KG reference unit, the rows (A, base) and (B, base) through
// the article's own unit give "/" with the product of their coefficients. A
// row whose coefficient is 0 is no equivalence. An empty unit A is the
// article's unit, given back in unidadA; an article with no unit sets
// sinUnidad and gives false. Operator and coefficient are written only when
// an equivalence is found; `clase`, when given, receives which search found
// it. Trapped ("IdArticuloTieneEquivalencias").
enum class ClaseEquivalencia { Ninguna, Directa, Inversa, PorUnidadArticulo };
bool IdArticuloTieneEquivalencias(const QString &articulo, const QString &unidadB, QString &operador,
                                  QString &unidadA, double &coeficiente, bool &sinUnidad,
                                  ClaseEquivalencia *clase = nullptr);

// A quantity in unit A expressed in unit B: quantity ÷ c for "/", × c for
// "*"; the quantity itself for the same unit or when no equivalence is found;
// 0 for 0, without reading. Not rounded. unidadA as above.
double ConvertirCantidadEquivalencia(const QString &articulo, QString &unidadA, double cantidad,
                                     const QString &unidadB);
// The opposite direction: × c for "/", ÷ c for "*", rounded half to even
// to four decimals; the quantity itself for the same unit, 0 when no
// equivalence is found or for 0.
double RevertirCantidadEquivalencia(const QString &articulo, QString &unidadA, double cantidad,
                                    const QString &unidadB);

// The stock of an article in a warehouse for a unit (STK_SALDOS_UNIDADES),
// or with the switch USA_STK_STOCK_UDKG whatever the unit
// (STK_STOCK_UDKG); a blank warehouse sums the unit's balance over all
// warehouses. No row gives 0; a blank article leaves `saldo` as it was.
// Trapped ("ControlStock").
void ControlStock(const QString &deposito, const QString &articulo, const QString &unidad, double &saldo);

// The quantity of the grid's current line (article grid) in the BL, M3 and
// KG reference units, into its columns "Bl/Pq", M3 and KG: the equivalence
// quantity when the line's equivalence unit is that unit, else the line's
// quantity reverted into it. The BL column stays as it is on a line that
// asks for an equivalence. Traps nothing.
void RecalcularUnidadesFila(GrillaLineas &grilla);

// ---- stock-voucher ids ----------------------------------------------------------

// The 13-character id (branch, 8-digit number, letter) under which a new
// stock voucher of the type is written to V_PRASKO: the number the type's
// numbering proposes, or, when stock rows of the type already carry that
// id, the one after the highest of the branch and letter in stock. Empty,
// with the operator told, when the type cannot be numbered or no 8-digit
// number is left. `EnEscritura`: called inside the write transaction that
// writes the rows, whose reads take update locks. Trapped
// ("AsignarNumeroComprobante"); empty when left before the end.
QString AsignarNumeroComprobante(const QString &TC, const QString &Sucursal, const QString &Letra,
                                 bool EnEscritura = false);

// The message of a stock voucher type whose numbers have run out.
QString MensajeSinNumerosStock(const QString &TC, const QString &Sucursal, const QString &Letra);

// ---- lots with stock and inputs ----------------------------------------------

// One element of a lot list or of an input list. The text fields have fixed
// widths: a text put in is cut or filled with blanks to them. A new element
// holds null characters in both (an empty element, whose lot
// DLL_Utilidades::QuitaNulos reads as an empty text) and 0.
struct LoteDisponible {
    static constexpr int kLargoLote = 25, kLargoUnidad = 4;

    QString NroLote = QString(kLargoLote, QChar(0));     // the lot, or the input's article code
    QString IdUnidad = QString(kLargoUnidad, QChar(0));  // blank, or the input's unit
    double Cantidad = 0;                                 // taken from the lot, or the input's quantity

    void setNroLote(const QString &lote);
    void setIdUnidad(const QString &unidad);
    bool vacio() const;
};

// Quantities of a lot split compare within this margin (half the smallest
// step the stock tables store).
inline constexpr double kToleranciaCantidad = 0.0000005;

// Splits `cantidad` over the lots of the article with a positive balance in
// the warehouse (STK_SERIES_Y_LOTES, lot order): one element per lot taken,
// the last with what completes the quantity; when the lots run out, an
// empty element and, when some is left, a blank-lot element with the rest.
// No lot: a blank-lot element with the quantity and, for a quantity above 0,
// a second one. `deposito` is the warehouse literal as stock posting
// prepares it ("'   1'") or a bare code; the marker "ELDELGRID" gives false
// at once, with the list as it was. True when a lot has stock. Trapped
// ("ArticuloTieneLotes").
bool ArticuloTieneLotes(const QString &articulo, const QString &deposito, QVector<LoteDisponible> &lotes,
                        double cantidad);

// The inputs of an article (V_MA_INSUMOS): one element per input (its
// article, unit and quantity) and a last empty one; with `soloVerifica` the
// list is one empty element. True when the article has inputs. Trapped
// ("IdArticuloTieneInsumos").
bool IdArticuloTieneInsumos(const QString &articulo, QVector<LoteDisponible> &insumos, bool soloVerifica = false);
