#pragma once
// What the two lot dialogs share: how a quantity cell is read and written,
// the tolerance of their sums, and the messages of their cell checks and
// acceptance.

#include "vouchers/entry/grilla_lineas.h"

#include <QString>

namespace celdas_lotes {

// A cell's number: "." or the workstation's separator ("12,5" and "12.5"
// are twelve and a half); 0 for a blank text or one that is not a number.
double Numero(const QString &texto);
// True when the text, trimmed, is blank or a number.
bool EsNumero(const QString &texto);
// A number as the cells hold it (core/formato.h NumeroATexto).
QString Texto(double numero);
// Quantities compare within the stock tables' half step.
bool Iguales(double a, double b);
bool EsEntero(double v);

// The sum of a column's numbers over the data rows, leaving out row menosCual.
double SumaColumna(const GrillaLineas &g, int columna, int menosCual);

// Every word with its first letter capital and the rest small.
QString Capitaliza(const QString &texto);
// Each column as wide as its longest text in capital X's (120 twips each);
// a column without text keeps its width, so a hidden one stays hidden.
void AutoajustaColumnas(GrillaLineas &g);

// Messages.
QString MensajeSupera();
QString MensajeEsMenor();
QString MensajeDebeAjustar(double cantidad);
inline const QString kTituloAviso = QStringLiteral("Aviso al Operador");
inline const QString kTituloAvisoExcl = QStringLiteral("Aviso al Operador!!!");

// The adjustment questions of acceptance. Returns the new requested
// quantity through `cantidad` and true when acceptance goes on; false when
// it ends (the operator said No, or the sum is below and the dialog is not
// shown: `menorSinMostrar` is that notice).
bool ConfirmaSuma(double suma, double &cantidad, bool mostrarForm, const QString &menorSinMostrar);

} // namespace celdas_lotes
