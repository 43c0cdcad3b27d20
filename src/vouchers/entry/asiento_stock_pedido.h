#pragma once
// What the "Asiento de stock" window of the lines window asks and shows,
// decided without a window: the entry of the articles grid for a voucher,
// date, motive and movement kind, its summary, and its lines as stored.

#include "vouchers/entry/asiento_stock.h"

#include <QPair>
#include <QString>
#include <QVector>

class ClsCmnCptes;
class GrillaLineas;

struct PedidoAsientoStock {
    QString TC, Sucursal, Numero, Letra;
    QString Fecha;               // "dd/mm/yyyy"
    QString Motivo;              // stock motive; sales motive for kind 99
    int TipoMov = 0;
    bool Diferencias = false;    // built on the differences grid (MSFlexGridDif)
    qint32 Fila = 0;             // 0: the whole grid; n: only line n
    int Secuencia = 1;           // the first line's sequence
};

struct ResultadoAsientoStock {
    AsientoStock Asiento;
    bool EsDebito = false;
    // The request's values as the entry gives them back.
    QString TC, Sucursal, Numero, Letra, Motivo;
    int Secuencia = 1;
};

// The name of the differences grid.
inline constexpr const char *kGrillaDiferencias = "MSFlexGridDif";

// Builds the entry of the grid's lines (on a copy named MSFlexGridDif for
// the differences grid).
ResultadoAsientoStock ArmaAsientoStock(ClsCmnCptes &cmn, const GrillaLineas &articulos,
                                       const PedidoAsientoStock &pedido);

// The entry for the operator: its voucher, number and register, one line
// per ledger line (sequence, account, side, amount, whether it adds to a
// stored line) and the sums of the debit and the credit.
QString ResumenAsientoStock(const AsientoStock &asiento);

// The lines of the entry as MV_ASIENTOS holds them (sequence, account,
// side, amount), read back after storing.
QString LineasGrabadasAsientoStock(const AsientoStock &asiento);

// The movement kinds the window offers, with their captions.
QVector<QPair<int, QString>> TiposMovimientoStock();

// The motives to choose from: the stock motives, or for kind 99 the sales
// motives (code and description).
QVector<QPair<QString, QString>> MotivosAsientoStock(int tipoMov);
