#pragma once

#include "platform/dialecto_sql.h"

#include <QString>
#include <QVariantList>

class DLL_BaseDatos;
class Recordset;

// The database procedures that the report keys call and that have no body in
// the suite's files, written here for the embedded engine:
//
// PR_CROSSTAB(source, pivot column, row columns, value column, aggregate,
//             condition [, extra [, value, value, ...]])
//   One row per distinct value of the row columns (a comma list), one value
//   column per distinct value of the pivot column (named by the aggregate, "_"
//   and that value, as "SUM_2024/01", in
//   ascending order), then the row columns: so for two row columns the last
//   two columns are the row key and the row name. The condition is the row
//   condition without the word WHERE, possibly blank; its "?" take the values
//   given after the sixth argument, or after the seventh when one more
//   argument than "?" follows the sixth (the seventh is then empty). Names must be plain identifiers and the aggregate one of SUM,
//   COUNT, MIN, MAX, AVG: anything else fails.
//
// sp_StockFranquicia()
//   Refills TMP_STOCK_FRANQUICIA with the stock of each article at each
//   franchise point of sale (the point's warehouse), from V_PRASKO.

struct SentenciaConValores {
    QString sql;
    QVariantList valores;   // one per "?" of `sql` outside its literals, in order
};

// The statement an engine receives for a report statement and its values.
// The embedded engine's procedures bind the "?" of their text arguments; a
// server's procedure (PR_CROSSTAB takes the row condition as one text) cannot
// bind inside a literal, so for a server each "?" inside a literal of a
// procedure call becomes the literal of its value, made from the value alone:
// a date as 'yyyymmdd' (with the time when it is not midnight), a number as
// a number, Null as NULL, any text quoted with its quotes doubled; the
// literal's quotes are then doubled once more, as the argument holds them.
// No value can end the argument or add to the condition. Marks outside
// literals keep their values, and statements that are no procedure call
// come back as they are.
SentenciaConValores SentenciaParaMotor(Motor motor, const QString &sql, const QVariantList &valores);
// Opens a report statement (forward-only, read-only, its rows read ahead:
// DLL_BaseDatos::AbreLecturaAnticipada) as SentenciaParaMotor gives it for
// the connection's engine. False with the error in Errors().
bool AbreConsultaInforme(DLL_BaseDatos &base, const QString &sql, const QVariantList &valores, Recordset &rs);

// Registers both with the data layer. The program and the tests call it once
// before running reports; calling it again is harmless.
void RegistraProcedimientosInformes();
