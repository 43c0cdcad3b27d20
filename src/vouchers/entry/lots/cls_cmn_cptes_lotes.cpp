// ClsCmnCptes: the lists of lots, serials and positions and the stock
// balances, as the voucher class hands them to its callers.

#include "vouchers/entry/cls_cmn_cptes.h"

#include "vouchers/entry/lots/listas_lotes.h"
#include "vouchers/entry/lots/pide_lotes.h"
#include "vouchers/entry/lots/saldos_lotes.h"

// The leading :: selects the free function. Without it the name would find this member first and
// the call would recurse without end. The same holds for the other forwarders here, which keep no
// state of their own and return results through the return value or the reference parameters.
QString ClsCmnCptes::StrSerieLote(const QString &Serie_Lote) const { return ::StrSerieLote(Serie_Lote); }

void ClsCmnCptes::DescomponeSerieLote(const QString &Serie_Lote, QStringList &arreglo) const
{
    ::DescomponeSerieLote(Serie_Lote, arreglo);
}

// The three lists are outputs told apart only by position, since they share one type: positions,
// quantities, lots. A swap would still compile.
void ClsCmnCptes::DescomponePosicionCantidadLote(const QString &Posicion_Lote, const QString &PIPELotes,
                                                 QStringList &ArrPosiciones, QStringList &ArrCantidades,
                                                 QStringList &ArrLote) const
{
    ::DescomponePosicionCantidadLote(Posicion_Lote, PIPELotes, ArrPosiciones, ArrCantidades, ArrLote);
}

qint32 ClsCmnCptes::Cuenta_Series_Lotes(const QString &PipeSeries, const QString &PIPELotes, bool SinConsolidar) const
{
    return ::Cuenta_Series_Lotes(PipeSeries, PIPELotes, SinConsolidar);
}

// Both arguments are non-const references handed straight on, so the caller needs variables and
// must expect them to be changed by the call.
QString ClsCmnCptes::ExtraeSerieLoteConValor(QString &Serie, QString &Lote) const
{
    return ::ExtraeSerieLoteConValor(Serie, Lote);
}

QString ClsCmnCptes::ExtraeSerieLote(const QString &Serie_Lote, int QuePosicion) const
{
    return ::ExtraeSerieLote(Serie_Lote, QuePosicion);
}

qint32 ClsCmnCptes::Cantidad_Series_Lotes(const QString &Pipes) const { return ::Cantidad_Series_Lotes(Pipes); }

QString ClsCmnCptes::InsertaCHR255(const QString &iPipe) const { return ::InsertaCHR255(iPipe); }

// The grid is only read; the lots and their quantities come back in two separate texts.
void ClsCmnCptes::CuentaLotesEnGrilla(const GrillaLineas &Grilla, const QString &Articulo, QString &LotesEnGrid,
                                      QString &CantidadesEnGrid) const
{
    ::CuentaLotesEnGrilla(Grilla, Articulo, LotesEnGrid, CantidadesEnGrid);
}

// The two stock figures come back through the last parameters, the base unit's first and the
// equivalent unit's second.
void ClsCmnCptes::ObtieneStockxEquiv(const QString &IdDeposito, const QString &IdArticulo, const QString &UdBase,
                                     const QString &udEquivBuscada, double &StockUdBase, double &StockEquiv) const
{
    ::ObtieneStockxEquiv(IdDeposito, IdArticulo, UdBase, udEquivBuscada, StockUdBase, StockEquiv);
}

double ClsCmnCptes::ObtieneStockLOTE(const QString &IdArticulo, const QString &IdDeposito, const QString &NroLote) const
{
    return ::ObtieneStockLOTE(IdArticulo, IdDeposito, NroLote);
}

// Unlike ObtieneStockLOTE, this one takes the warehouse and the unit by non-const reference, so
// either may come back changed; pass copies where the originals are still needed.
double ClsCmnCptes::ObtieneStock(const QString &IdArticulo, QString &IdDeposito, const QString &NroLote,
                                 const QString &NroSerie, const QString &IdPosicion, QString &IdUnidad) const
{
    return ::ObtieneStock(IdArticulo, IdDeposito, NroLote, NroSerie, IdPosicion, IdUnidad);
}

qint32 ClsCmnCptes::Busca_Lotes_Series(const QString &PipeSeriesLotes, const QString &QueSerieLote) const
{
    return ::Busca_Lotes_Series(PipeSeriesLotes, QueSerieLote);
}

// Cantidad goes by value, so the caller's quantity cannot change here. The flags run Serie, Lote,
// Talle, while PideSerieLote_Salidas takes Lote before Serie; being plain bools, a wrong order
// would compile without notice.
void ClsCmnCptes::PideSerieLote(const QString &Articulo, double Cantidad, const QString &SerieAnt,
                                const QString &LoteAnt, QString &SerieNvo, QString &LoteNvo, bool Serie, bool Lote,
                                bool Talle) const
{
    ::PideSerieLote(Articulo, Cantidad, SerieAnt, LoteAnt, SerieNvo, LoteNvo, Serie, Lote, Talle);
}

// Cantidad and Deposito are references here, so the caller's quantity and warehouse can be changed
// along with the two new lists. The earlier lists are const and stay as they were.
void ClsCmnCptes::PideSerieLote_Salidas(const GrillaLineas &Grilla, const QString &Articulo,
                                        const QString &Descripcion, double &Cantidad, const QString &SeriesLoteAnt,
                                        const QString &CantidadANT, QString &SeriesLoteNvo, QString &CantidadesNvo,
                                        bool Lote, bool Serie, bool Talle, QString &Deposito, bool MostrarForm) const
{
    ::PideSerieLote_Salidas(Grilla, Articulo, Descripcion, Cantidad, SeriesLoteAnt, CantidadANT, SeriesLoteNvo,
                            CantidadesNvo, Lote, Serie, Talle, Deposito, MostrarForm);
}

// Quantity and warehouse are inputs only; the new position and lot are the sole outputs. The flags
// follow the order of those outputs, Posicion and then Lote.
void ClsCmnCptes::PidePosicionLote(const QString &Articulo, const QString &IdUnidad, double Cantidad,
                                   const QString &Deposito, const QString &PosicionAnt, const QString &LoteAnt,
                                   QString &PosicionNVO, QString &LoteNvo, bool Posicion, bool Lote) const
{
    ::PidePosicionLote(Articulo, IdUnidad, Cantidad, Deposito, PosicionAnt, LoteAnt, PosicionNVO, LoteNvo, Posicion,
                       Lote);
}
