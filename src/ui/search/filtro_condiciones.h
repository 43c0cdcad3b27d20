#pragma once
// A report form's range filters turned into one selection formula of the
// report output: fields in braces as the caller writes them, " >= " and
// " <= " comparisons, " LIKE '" patterns with the "*" wildcard, and the
// functions "tonumber(" and "TrimLeft(TrimRight(".

#include <QString>
#include <QVector>

// One filter row.
struct CondicionFiltro {
    QString Desde;             // lower bound, or a pattern holding "*"
    QString Hasta;             // upper bound, or a second pattern
    QString Campo;             // the report field, braces included
    qint16 Tipo = 129;         // 7 date, 20 big integer, 2 small integer, 5 double, 4 single, 6 currency; else text
    qint16 SinRecorte = -1;    // text rows: True (-1) compares the field as it is, False wraps it in TrimLeft(TrimRight())
    QString Operador;          // "AND" or "OR" joining this row to the ones before (empty: AND)
};

// A date typed as dd/mm/yyyy as a date literal of the formula language,
// "Date(yyyy,m,d)"; "" when the text is no date.
QString FechaFormula(const QString &fecha);

// Checks every row and builds the formula. On success `formula` gets it ("" when
// no row yields a term) and `mensajeError` is left alone; on the first wrong
// row `mensajeError` gets the operator message and `formula` is left alone.
void ArmaFiltroCondiciones(const QVector<CondicionFiltro> &condiciones, QString &formula, QString &mensajeError);
