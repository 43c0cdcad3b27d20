#pragma once
// The diary lines of one task of a work order: its daily entries
// (V_MV_DIARIOS), printed in place of the task lines when the builder is
// asked for a single task that has no task row on the voucher.

#include <QString>
#include <QVariant>

class CorridaImpresion;
struct ComprobanteImpresion;

// The text of a diary entry: with observations (those that are not blank
// once cleaned) a rich text "{\rtf1\ansi " + the description trimmed + CR LF
// + one blank + the observations as read, left open; otherwise the
// description trimmed.
QString TextoEntradaDiario(const QString &Descripcion, const QString &Observaciones);

// The hours text of a count of minutes as the task and diary lines print it
// (FormatoHoraDecimal with the setting SeparadorHora): six blanks on a work
// order ("OT", trailing blanks aside) when the amounts of work orders are
// not shown. An empty count is 0 minutes.
QString HorasLineaTarea(const QVariant &Minutos, const QString &TC, bool NoMostrarImportesEnOT);

// With the build's task id: the section title band ("Detalles de Tareas a
// Realizar" on budgets and work orders, else "Detalles de Tareas
// Realizadas"), also when there is no entry, then one "TA" row per entry of
// that task in ID order. Without a task id: nothing.
void AgregaLineasDiario(CorridaImpresion &corrida, const ComprobanteImpresion &c);
