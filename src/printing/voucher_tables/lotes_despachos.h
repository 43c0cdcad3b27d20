#pragma once
// Lots, serial numbers and import dispatches of a voucher's article lines.
//
// A line carries its lots (Nro_Lote) and, position by position, their
// quantities (Nro_Serie) as lists of items separated by "|", with an
// optional leading "|"; a lot list may hold the character 255 as a marker.
// The article row shows the lots with a quantity above 0 (or the list as
// stored, when none has one), completed with the dispatch of an imported
// lot (stk_despachos); each dispatch prints once more in a row of its own
// ("XX"), and the voucher's lots together in a summary row ("ZZ").

#include <QString>
#include <QStringList>
#include <QVariant>

class CorridaImpresion;
struct ComprobanteImpresion;

// The items of a list: trimmed, a leading "|" dropped, split at each "|"
// (each item trimmed, empty ones kept), always ending with one empty item.
// "A|B|C" gives A, B, C, ""; "|A" gives A, ""; "A||B" gives A, "", B, "";
// "" gives "".
void Cuenta_Series_Y_Lotes(const QString &lista, QStringList &items);

// The lots of `lotes` whose quantity at the same position in `cantidades`
// is above 0, each followed by one blank; the characters 255 of the lot
// list are removed first. With an empty quantity list no lot counts.
QString Cuenta_Series_Lotes(const QString &lotes, const QString &cantidades);

// The two lot texts of one article line.
struct LotesLinea {
    QString lote;      // what the voucher's lot summary receives
    QString columna;   // what the row's lot column shows and the dispatch look-ups seek
};

// The lot texts before the dispatch look-up: the lots with a quantity
// (Cuenta_Series_Lotes) in both; on a credit note ("NC") the summary gets
// the lot list as stored instead, its characters 255 made "|"; a summary
// text over 50 characters is cut to 50 once trimmed.
LotesLinea LotesDeLinea(const QString &TC, const QString &nroLote, const QString &nroSerie);

// A date of the dispatch register as a dispatch text writes it: a date (or
// a text that reads as one) "dd/mm/yyyy", anything else as it stands.
QString TextoFechaDespacho(const QVariant &valor);

// The lot column completed with the dispatch register's row of the lot:
// the column trimmed, " /" and the controller when there is one, "/Orig."
// and the origin when there is one; cleaned for printing (LimpiaTexto).
QString ColumnaConDespacho(const QString &columna, const QVariant &ControladoPor, const QVariant &Descripcion);
// The dispatch row's text: the lot column as it stands, " - ", the
// dispatch date, " Orig." and the origin; cleaned for printing.
QString TextoDespacho(const QString &columna, const QVariant &ControladoPor, const QVariant &Descripcion);

// The lot column of the article row: trimmed, exactly 50 characters.
QString ColumnaLotes(const LotesLinea &lotes);
// The serial column: the quantity list without its "|", cleaned.
QString ColumnaSeries(const QString &nroSerie);

// Before the line's row is written: with lots in the column, the dispatch
// of the lots (stk_despachos, blanks around NroLote aside) completes it;
// without, the column becomes the line's lot list as stored.
void CompletaDespachoLote(CorridaImpresion &corrida, LotesLinea &lotes, const QString &nroLote);
// After the line's row: the dispatch row ("XX", Seccion the dispatch text)
// of the lot column, when the register has the column as a lot; at most one
// per voucher, workstation and text. A column that is only "|" has none.
void AgregaDespachoLote(CorridaImpresion &corrida, const ComprobanteImpresion &c, const LotesLinea &lotes);
// After the voucher's last article line: the lot summary row ("ZZ",
// Seccion the summary trimmed) when the summary is not blank.
void AgregaResumenLotes(CorridaImpresion &corrida, const ComprobanteImpresion &c, const QString &resumen);
