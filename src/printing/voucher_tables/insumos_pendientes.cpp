/*
 * Adds to a voucher the lines of the order note it came from whose article still counts as
 * pending. The test of voucher type and setting stands apart from the writer, which checks only
 * the origin: called without that test, it would add these rows to any voucher that comes from an
 * order note. The order's lines are read in full first, then each one is counted against the
 * pending view and written or passed over.
 */
#include "printing/voucher_tables/insumos_pendientes.h"

#include "core/configuracion.h"
#include "core/formato.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/lineas_insumos.h"
#include "printing/voucher_tables/tablas_impresion.h"
#include "printing/voucher_tables/textos_linea.h"
#include "printing/voucher_tables/titulo_seccion.h"

namespace {

// A lot or serial list printed as one text: its "|" removed, cleaned.
QString ListaSinBarras(const QString &lista)
{
    return DLL_Utilidades::LimpiaTexto(DLL_Utilidades::QuitaCaracteres(lista, QStringLiteral("|")));
}

} // namespace

bool ImprimeInsumosPendientes(const QString &TC)
{
    return MismoCodigo(TC, "RM") && Cfg(QStringLiteral("RETAIL")).compare(u"SI", Qt::CaseInsensitive) == 0;
}

void AgregaInsumosPendientes(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    const QVariant origen = c.fila.valor(QStringLiteral("ComprobanteOrigen"));
    if (origen.isNull()) return;
    if (!MismoCodigo(c.fila.texto(QStringLiteral("TcOrigen")), "NP")) return;
    Recordset rs;
    // Selects by the origin's id, not through the run's voucher filter, because these lines belong
    // to the order and not to the voucher being built.
    corrida.abre(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND IDCOMPROBANTE = ?  ORDER BY ID"),
                 {origen}, rs);
    const QVector<FilaComprobante> lineas = FilaComprobante::LeeTodas(rs);
    rs.Close();
    if (lineas.isEmpty()) return;

    AgregaTituloSeccion(corrida, c, kTituloInsumosPendientes);
    for (const FilaComprobante &l : lineas) {
        const auto campo = [&l](const char *nombre) { return l.valor(QLatin1StringView(nombre)); };
        const auto texto = [&l](const char *nombre) { return l.texto(QLatin1StringView(nombre)); };
        // Pending or not goes by the order's article: two lines of one
        // article both print or both stay out.
        const QVariant pendiente = corrida.valor(
            QStringLiteral("SELECT COUNT(*) FROM VT_V_MV_Insumos_NPPendiente "
                           "WHERE TC = 'NP' AND IDCOMPROBANTE = ? AND IDARTICULO = ?"),
            {campo("idcomprobante"), campo("IdArticulo")});
        // A null count converts to 0, so a line without a usable answer stays out.
        if (pendiente.toLongLong() <= 0) continue;
        // The amounts go out as read, without the IVA rule of the article lines: a price of 100
        // without IVA at 21 percent prints as 100 here, even where AgregaLineasInsumos would print
        // 121.
        QVector<QPair<QString, QVariant>> columnas = {
            {QStringLiteral("Tipo"), TipoFila::Insumo},
            {QStringLiteral("Columna1"), texto("IdArticulo").trimmed()},
            {QStringLiteral("Columna2"), texto("Descripcion").trimmed()},
            {QStringLiteral("Columna3"), TextoLeido(campo("IdUnidad"))},
            {QStringLiteral("Columna4"), QStringLiteral("0")},
            {QStringLiteral("Columna5"), TextoImporteLinea(campo("Importe"))},
            {QStringLiteral("Columna6"), TextoImporteLinea(campo("Total"))},
            {QStringLiteral("Columna7"), TextoImporteLinea(campo("importe_s_iva"))},
            {QStringLiteral("Columna8"), ListaSinBarras(texto("Nro_Lote")).trimmed()},
            {QStringLiteral("Columna9"), ListaSinBarras(texto("Nro_Serie"))},
        };
        columnas << ColumnasDetalleInsumo(l)
                 << QPair<QString, QVariant>(QStringLiteral("CANTIDAD_ORIGEN"), campo("Cantidad"));
        corrida.agregaFila(c, columnas);
    }
}
