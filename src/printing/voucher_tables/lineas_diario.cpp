/*
 * Writes the diary entries of one task as rows of the voucher, under a title band. The entries are
 * read and the query closed before the first row is written; each entry then passes through the
 * two text helpers, one joining description and observations, the other turning minutes into
 * hours. The run supplies the task id, the type code and the switch that hides the hours.
 */
#include "printing/voucher_tables/lineas_diario.h"

#include "core/formato.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/tablas_impresion.h"
#include "printing/voucher_tables/titulo_seccion.h"

QString TextoEntradaDiario(const QString &Descripcion, const QString &Observaciones)
{
    // The cleaned text serves only for this test; what gets appended is the raw text, with its own
    // blanks and line breaks.
    if (DLL_Utilidades::LimpiaTexto(Observaciones.trimmed()).isEmpty()) return Descripcion.trimmed();
    return QStringLiteral("{\\rtf1\\ansi ") + Descripcion.trimmed() + QStringLiteral("\r\n ") + Observaciones;
}

QString HorasLineaTarea(const QVariant &Minutos, const QString &TC, bool NoMostrarImportesEnOT)
{
    // Only trailing blanks are dropped, so "OT  " matches and " OT" does not.
    QString tc = TC;
    while (tc.endsWith(u' ')) tc.chop(1);
    if (NoMostrarImportesEnOT && tc.compare(u"OT", Qt::CaseInsensitive) == 0) return QString(6, u' ');
    // Needed only as arguments of the call below; their values are not read afterwards.
    long horas = 0, minutos = 0;
    return FormatoHoraDecimal(DLL_Utilidades::ConvierteDoble(DLL_Utilidades::ValorNoNulo(Minutos).toString()), horas,
                              minutos);
}

void AgregaLineasDiario(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    if (corrida.IdTarea.isEmpty()) return;
    QVariantList valores;
    // The filter puts its own values in the list first; the task id is appended after them because
    // its "?" comes last in the statement.
    const QString filtro = corrida.filtroComprobante(c, valores);
    Recordset rs;
    corrida.abre(QStringLiteral("SELECT * FROM V_MV_DIARIOS ") + filtro + QStringLiteral(" and idtarea = ? ORDER BY ID "),
                 valores << corrida.IdTarea, rs);
    const QVector<FilaComprobante> entradas = FilaComprobante::LeeTodas(rs);
    rs.Close();

    AgregaTituloSeccion(corrida, c, TituloSeccionTareas(corrida.TC));
    for (const FilaComprobante &e : entradas) {
        corrida.agregaFila(c, {
            {QStringLiteral("Tipo"), TipoFila::Tarea},
            {QStringLiteral("Columna1"), e.texto(QStringLiteral("IdTarea")).trimmed()},
            {QStringLiteral("Columna2"),
             TextoEntradaDiario(e.texto(QStringLiteral("Descripcion")), e.texto(QStringLiteral("Observaciones")))},
            {QStringLiteral("Columna3"), QStringLiteral(" ")},
            {QStringLiteral("Columna4"),
             HorasLineaTarea(e.valor(QStringLiteral("Minutos")), corrida.TC, corrida.NoMostrarImportesEnOT)},
            {QStringLiteral("Columna5"), QStringLiteral("0")},
            {QStringLiteral("Columna6"), QStringLiteral("0")},
            {QStringLiteral("Columna7"), QStringLiteral("0")},
        });
    }
}
