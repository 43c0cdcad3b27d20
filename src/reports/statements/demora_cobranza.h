#pragma once
// How late a receipt (or a payment order) paid the vouchers it cancelled.
//
// The delay of one cancelled voucher is measured against the receipt's own
// entry lines: for each line, the days from the voucher's due date to the
// line's due date (to its date when it has none), averaged over the lines.
// The receipt's delay is the average of its vouchers' delays, rounded to a
// whole number with an exact half going to the even neighbour. Figures are
// kept as the suite keeps them: 16-bit day counts, and a line whose
// difference or a sum that leaves that range adds nothing.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QVector>

class DLL_BaseDatos;

// One line of the receipt's entry (an invalid date stands for Null).
struct LineaRecibo {
    QDate fecha;
    QDate vencimiento;
};

// One voucher the receipt cancelled, as its application row names it.
struct ComprobanteCancelado {
    QString tc, sucursal, numero, letra;
    // False when the voucher has no line on the application's account: it
    // is then not counted.
    bool conLineas = false;
    QDate vencimiento;      // due date of its first line; invalid when it has none
    Currency cabImporte;    // the voucher's total, from that line
};

// The average day difference over the receipt's lines from `Vencimiento`
// (invalid: no due date, every line then counts 0) and the number of lines
// averaged; both 0 when the differences add up to 0.
void DiasPromedioAplicacion(const QDate &Vencimiento, const QVector<LineaRecibo> &lineas, double &Promedio,
                            double &Filas);

// The receipt's average delay in days. Each counted voucher appends its
// delay, rounded to one decimal, to DiasPorComprobante (after " | " when it
// is not empty; it is not emptied first) and one line to DetalleAplicacion
// (emptied first): type, " ", branch, number and letter, " Imp: $", total,
// " Vto: ", due date, " dias: ", delay, CR LF. 0 when nothing was counted
// or the delays add up to 0.
qint16 DemoraRecibo(const QVector<ComprobanteCancelado> &cancelados, const QVector<LineaRecibo> &lineas,
                    QString &DiasPorComprobante, QString &DetalleAplicacion);

// The same for the receipt stored under the key, read from MV_APLICACION and
// MV_ASIENTOS. False, with the error in the connection's Errors(), when a
// query fails; `dias` then stays as it was.
bool DiasPromedioCobranza(DLL_BaseDatos &base, const QString &TC, const QString &Sucursal, const QString &Numero,
                          const QString &Letra, QString &DiasPorComprobante, QString &DetalleAplicacion,
                          qint16 &dias);

// A number of days rounded to one decimal (an exact half to the even
// neighbour) in the workstation's number form: "15", "15,5", "-2,5".
QString TextoDias(double dias);
