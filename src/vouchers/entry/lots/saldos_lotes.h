#pragma once
// Stock balances of an article: by warehouse and unit, or by warehouse,
// lot, serial number and position (STK_SERIES_Y_LOTES), or of one lot, and
// the unit balance expressed in another unit. Codes are bound in their
// stored widths (article, lot, serial 25; position 15; warehouse, unit 4).
// The word "Ignorar" (any case) or a blank filter leaves a filter out.

#include <QString>

// With lot and serial both "Ignorar": the unit balance (ControlStock) in
// IdDeposito and IdUnidad; "Ignorar" there becomes the default warehouse
// (setting DepositoDefault) and the article's base unit, written back to
// the caller. Otherwise the sum of STK_SERIES_Y_LOTES for the filters given,
// rows of the other kind left out for an article kept by lots only or by
// serials only. Failures are put to the operator under "ObtieneStock" and
// give 0; an article that V_DESKORA does not hold is one.
double ObtieneStock(const QString &IdArticulo, QString &IdDeposito, const QString &NroLote, const QString &NroSerie,
                    const QString &IdPosicion, QString &IdUnidad);
// The balance of one lot in a warehouse; an empty lot gives the stock held
// without lot. Failures as ObtieneStock.
double ObtieneStockLOTE(const QString &IdArticulo, const QString &IdDeposito, const QString &NroLote);
// The unit balance in UdBase, and the same expressed in udEquivBuscada (0
// when that is empty).
void ObtieneStockxEquiv(const QString &IdDeposito, const QString &IdArticulo, const QString &UdBase,
                        const QString &udEquivBuscada, double &StockUdBase, double &StockEquiv);
