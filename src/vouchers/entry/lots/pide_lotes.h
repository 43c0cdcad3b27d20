#pragma once
// The serial numbers, lots and positions of one voucher line, asked for in
// the lot dialogs. Each request works on a fresh dialog: it sets its
// inputs, builds its grid, shows it modally (or accepts it without showing
// it) and reads the results back. A quantity of exactly 0 asks for nothing.
// Cancelling leaves the results as they were before the request.

#include "vouchers/entry/grilla_lineas.h"

#include <QString>

// An incoming line: one code per unit, typed in entry mode. SerieNvo and
// LoteNvo receive the lists, trimmed.
void PideSerieLote(const QString &Articulo, double Cantidad, const QString &SerieAnt, const QString &LoteAnt,
                   QString &SerieNvo, QString &LoteNvo, bool Serie, bool Lote, bool Talle);
// An outgoing line: the lots and serials with stock in the warehouse (an
// empty Deposito becomes the setting DepositoDefault, also for a quantity
// of 0), less what the voucher's other lines of the article hold (the
// article grid, columns 0, 24 and 25). The earlier choice is
// SeriesLoteAnt (row keys) and CantidadANT (their quantities); the new
// ones go to SeriesLoteNvo and CantidadesNvo, and Cantidad may become the
// grid's sum. Without MostrarForm the dialog is accepted unseen.
void PideSerieLote_Salidas(const GrillaLineas &Grilla, const QString &Articulo, const QString &Descripcion,
                           double &Cantidad, const QString &SeriesLoteAnt, const QString &CantidadANT,
                           QString &SeriesLoteNvo, QString &CantidadesNvo, bool Lote, bool Serie, bool Talle,
                           QString &Deposito, bool MostrarForm);
// The positions (and lots) of a line in the position and lot dialog: in
// consultation when either earlier list is given, else proposed. PosicionNVO
// and LoteNvo receive the lists, trimmed; Cantidad is not changed.
void PidePosicionLote(const QString &Articulo, const QString &IdUnidad, double Cantidad, const QString &Deposito,
                      const QString &PosicionAnt, const QString &LoteAnt, QString &PosicionNVO, QString &LoteNvo,
                      bool Posicion, bool Lote);
