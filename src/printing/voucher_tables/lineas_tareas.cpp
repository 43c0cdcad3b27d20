/*
 * Reads the voucher's task lines, narrowed to one task when the run has a task id, and picks who
 * continues: AgregaFilasTareas when rows were found, AgregaLineasDiario when none were. The latter
 * does nothing without a task id.
 */
#include "printing/voucher_tables/lineas_tareas.h"

#include "printing/voucher_tables/lineas_diario.h"
#include "printing/voucher_tables/tablas_impresion.h"

void AgregaLineasTareas(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    QVariantList valores;
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + corrida.filtroComprobante(c, valores);
    if (!corrida.IdTarea.isEmpty()) {
        sql += QStringLiteral(" and idtarea = ?");
        // Appended after the values that the voucher filter put in the list, matching the place of
        // its "?" at the end.
        valores << corrida.IdTarea;
    }
    Recordset rs;
    corrida.abre(sql + QStringLiteral(" ORDER BY ID "), valores, rs);
    const QVector<FilaComprobante> tareas = FilaComprobante::LeeTodas(rs);
    rs.Close();
    if (tareas.isEmpty()) {
        AgregaLineasDiario(corrida, c);
        return;
    }
    AgregaFilasTareas(corrida, c, tareas);
}

void AgregaFilasTareas(CorridaImpresion &, const ComprobanteImpresion &, const QVector<FilaComprobante> &)
{
    // The task rows themselves (title band, one row per task, its rich-text
    // additional description) are not printed yet.
}
