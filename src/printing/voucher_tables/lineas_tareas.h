#pragma once
// The task step of a voucher's build: the voucher's task lines
// (V_MV_CPTETAREAS; with the build's task id, that task's only) or, when
// the voucher has none, the diary lines of the task asked for.

#include <QString>
#include <QVector>

class CorridaImpresion;
struct ComprobanteImpresion;
class FilaComprobante;

// Reads the voucher's tasks (with the task id, that task's rows) in ID
// order; without one, hands over to AgregaLineasDiario; with some, writes
// them through AgregaFilasTareas.
void AgregaLineasTareas(CorridaImpresion &corrida, const ComprobanteImpresion &c);

// True when a task's additional description is rich text: it holds
// "{\rtf1\ansi" or "{\rtf1\fbidis", in any case.
bool EsDescripcionRtf(const QString &texto);

// The rows of the tasks read (V_MV_CPTETAREAS rows, in ID order): the
// section title band ("Detalles de Tareas a Realizar" on budgets and work
// orders, else "Detalles de Tareas Realizadas"), then per task a "TA" row
// (task, description, hours or six blanks, hour rate, total and hour rate
// without IVA as amounts) and, when its additional description is rich text
// and the task row was written, a "TA" row with that text.
void AgregaFilasTareas(CorridaImpresion &corrida, const ComprobanteImpresion &c, const QVector<FilaComprobante> &tareas);
