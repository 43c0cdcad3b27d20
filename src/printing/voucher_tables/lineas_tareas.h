#pragma once
// The task step of a voucher's build: the voucher's task lines
// (V_MV_CPTETAREAS; with the build's task id, that task's only) or, when
// the voucher has none, the diary lines of the task asked for.

#include <QVector>

class CorridaImpresion;
struct ComprobanteImpresion;
class FilaComprobante;

// Reads the voucher's tasks (with the task id, that task's rows) in ID
// order; without one, hands over to AgregaLineasDiario; with some, writes
// them through AgregaFilasTareas.
void AgregaLineasTareas(CorridaImpresion &corrida, const ComprobanteImpresion &c);

// The rows of the tasks read (V_MV_CPTETAREAS rows, in ID order).
void AgregaFilasTareas(CorridaImpresion &corrida, const ComprobanteImpresion &c, const QVector<FilaComprobante> &tareas);
