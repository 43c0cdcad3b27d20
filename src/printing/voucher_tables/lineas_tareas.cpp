#include "printing/voucher_tables/lineas_tareas.h"

#include "platform/utilidades.h"
#include "printing/voucher_tables/lineas_diario.h"
#include "printing/voucher_tables/tablas_impresion.h"
#include "printing/voucher_tables/textos_linea.h"
#include "printing/voucher_tables/texto_rtf.h"
#include "printing/voucher_tables/titulo_seccion.h"

bool EsDescripcionRtf(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.contains(QLatin1StringView("{\\rtf1\\ansi"), Qt::CaseInsensitive)
           || t.contains(QLatin1StringView("{\\rtf1\\fbidis"), Qt::CaseInsensitive);
}

void AgregaLineasTareas(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    QVariantList valores;
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + corrida.filtroComprobante(c, valores);
    if (!corrida.IdTarea.isEmpty()) {
        sql += QStringLiteral(" and idtarea = ?");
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

void AgregaFilasTareas(CorridaImpresion &corrida, const ComprobanteImpresion &c, const QVector<FilaComprobante> &tareas)
{
    AgregaTituloSeccion(corrida, c, TituloSeccionTareas(corrida.TC));
    for (const FilaComprobante &t : tareas) {
        const QString idTarea = t.texto(QStringLiteral("IdTarea")).trimmed();
        // The amounts print on every task; a work order without amounts
        // hides the hours alone.
        const bool escrita = corrida.agregaFila(c, {
            {QStringLiteral("Tipo"), TipoFila::Tarea},
            {QStringLiteral("Columna1"), idTarea},
            {QStringLiteral("Columna2"), t.texto(QStringLiteral("Descripcion")).trimmed()},
            {QStringLiteral("Columna3"), QStringLiteral(" ")},
            {QStringLiteral("Columna4"),
             HorasLineaTarea(t.valor(QStringLiteral("Horas")), corrida.TC, corrida.NoMostrarImportesEnOT)},
            {QStringLiteral("Columna5"), TextoImporteLinea(t.valor(QStringLiteral("ValorHora")))},
            {QStringLiteral("Columna6"), TextoImporteLinea(t.valor(QStringLiteral("Total")))},
            {QStringLiteral("Columna7"), TextoImporteLinea(t.valor(QStringLiteral("valorHora_S_Iva")))},
        });
        // A rich-text additional description prints in a row of its own,
        // under its task, with the accents of its vowels made plain.
        QString adicional = DLL_Utilidades::ValorNoNulo(t.valor(QStringLiteral("descripcionadicional"))).toString();
        if (!escrita || !EsDescripcionRtf(adicional)) continue;
        corrida.agregaFila(c, {
            {QStringLiteral("Tipo"), TipoFila::Tarea},
            {QStringLiteral("Columna1"), idTarea},
            {QStringLiteral("Columna2"), QuitaAcentosRTF(adicional)},
            {QStringLiteral("Columna3"), QStringLiteral("")},
            {QStringLiteral("Columna4"), QStringLiteral("0")},
            {QStringLiteral("Columna5"), QStringLiteral("0")},
            {QStringLiteral("Columna6"), QStringLiteral("0")},
            {QStringLiteral("Columna7"), QStringLiteral("0")},
        });
    }
}
