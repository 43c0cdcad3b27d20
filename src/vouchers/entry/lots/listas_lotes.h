#pragma once
// The lists of serial numbers, lots, positions and quantities that a
// voucher line carries (PipeSeriesLotes): "|" followed by each item and one
// "|" after each item, «|A|B|C|». The empty text and «|» are both the empty
// list. Lists of one line run parallel item by item. A lot list chosen from
// stock holds row keys: the lot, the mark character (U+00FF) and the serial.
//
// Every reader first trims the text and drops one leading "|". Comparisons
// between items ignore the case of letters. Arrays filled by the splitting
// operations hold the items at 0..n-1 and one more, empty element at n, so
// that the array's highest index is the number of items.
//
// The readers tolerate what no producer writes but a hand-edited line may
// hold: a last item without its closing "|", a position without "*" (its
// quantity is empty) and fewer lots than positions (the missing lots are
// empty).

#include "vouchers/entry/grilla_lineas.h"

#include <QString>
#include <QStringList>

// The mark character between the lot and the serial of a row key.
inline constexpr char16_t kMarcaLote = 0x00FF;

// The key of a row of the serial and lot dialog: lot and serial trimmed,
// joined by the mark character.
QString ClaveFilaLote(const QString &lote, const QString &serie);

// Columns of the voucher's article grid that the lists are read from.
namespace ColListaLotes {
inline constexpr int Articulo = 0;
inline constexpr int Lotes = 24;
inline constexpr int Series = 25;   // serials, or the quantities of chosen lots
}

// The distinct items (trimmed, non-empty, case ignored, the first met kept),
// each preceded by one blank. Only items closed by "|" count.
QString StrSerieLote(const QString &Serie_Lote);
// Splits the list into trimmed items (empty ones included) plus the closing
// empty element. A text without "|" is one item when not blank.
void DescomponeSerieLote(const QString &Serie_Lote, QStringList &arreglo);
// Splits a position list (items "position*quantity") into positions and
// quantities, and the lot list into lots; the three arrays end with one
// empty element. A text without "|" gives no position. The lot array is
// made as long as the position array.
void DescomponePosicionCantidadLote(const QString &Posicion_Lote, const QString &PIPELotes,
                                    QStringList &ArrPosiciones, QStringList &ArrCantidades, QStringList &ArrLote);
// The number of items of the serials, or of the lots when the serials are
// the empty text; distinct non-empty items unless SinConsolidar.
qint32 Cuenta_Series_Lotes(const QString &PipeSeries, const QString &PIPELotes, bool SinConsolidar);
// Takes the mark character out of both lists (the caller's texts change)
// and gives the lot at the place of the first quantity above 0; empty when
// none, or when the lot list has no item there.
QString ExtraeSerieLoteConValor(QString &Serie, QString &Lote);
// The item at 1-based place QuePosicion, untrimmed; empty when there is none.
// A one-item list without "|" is read as that item.
QString ExtraeSerieLote(const QString &Serie_Lote, int QuePosicion);
// The number of items; 0 for the empty text.
qint32 Cantidad_Series_Lotes(const QString &Pipes);
// "|" and the list from its second character on, with the mark character
// before every "|": «|A|B|» gives «|Aÿ|Bÿ|».
QString InsertaCHR255(const QString &iPipe);
// The lot lists (column 24) and the quantity lists (column 25) of every row
// of the grid whose article (column 0) equals Articulo, joined.
void CuentaLotesEnGrilla(const GrillaLineas &Grilla, const QString &Articulo, QString &LotesEnGrid,
                         QString &CantidadesEnGrid);
// The 1-based place of the first item equal to QueSerieLote (trimmed, case
// ignored); 0 when absent.
qint32 Busca_Lotes_Series(const QString &PipeSeriesLotes, const QString &QueSerieLote);
