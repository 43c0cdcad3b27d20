/*
 * Reads a voucher's "OC" observations and writes one print row for each through the
 * CorridaImpresion. The rows are copied into memory and the recordset is closed before the first
 * insert, and the section band goes out only once an observation is known to exist. A failed read
 * throws and leaves the step, while a failed insert is logged by agregaFila and the loop goes on
 * to the next observation.
 */
#include "printing/voucher_tables/otros_conceptos.h"

#include "core/configuracion.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/tablas_impresion.h"
#include "printing/voucher_tables/textos_linea.h"
#include "printing/voucher_tables/titulo_seccion.h"

namespace {

// Zero is judged on the number read, not on its text, so a Null amount counts as 0 too: "" when
// zeros are ignored, a printed zero otherwise.
QString TextoImporteOtroConcepto(const QVariant &valor, bool ignoraCeros)
{
    const Currency importe = NumeroLeido(valor);
    if (ignoraCeros && importe == Currency()) return QStringLiteral("");
    return TextoImporteLinea(importe);
}

} // namespace

ImportesOtroConcepto ImportesDeOtroConcepto(const QString &IdComprobante, const QVariant &Importe,
                                            const QVariant &ImporteSinIva, bool IgnoraCeros)
{
    // Trailing blanks go first, or a padded id such as "000100001234A  " would not be seen to end
    // in its letter.
    QString id = IdComprobante;
    while (id.endsWith(u' ')) id.chop(1);
    const bool letraA = id.endsWith(u'A', Qt::CaseInsensitive);
    // With Importe 121 and ImporteSinIva 100, letter A gives 100 in both columns; another letter
    // gives 121 and 100.
    return {TextoImporteOtroConcepto(letraA ? ImporteSinIva : Importe, IgnoraCeros),
            TextoImporteOtroConcepto(ImporteSinIva, IgnoraCeros)};
}

void AgregaLineasOtrosConceptos(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    const bool ignoraCeros = Cfg(QStringLiteral("IgnoraImportesCeroEnOC")).compare(u"SI", Qt::CaseInsensitive) == 0;
    QVariantList valores;
    const QString filtro = corrida.filtroComprobante(c, valores);
    Recordset rs;
    corrida.abre(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + filtro + QStringLiteral(" AND Tipo_Obs = 'OC'  ORDER BY ID"),
                 valores, rs);
    const QVector<FilaComprobante> observaciones = FilaComprobante::LeeTodas(rs);
    rs.Close();
    if (observaciones.isEmpty()) return;

    AgregaTituloSeccion(corrida, c, kTituloOtrosConceptos);
    // Bound for the columns an observation does not fill; leaving them out of the insert would
    // give them the table's default instead.
    const QString vacio = QStringLiteral("");
    for (const FilaComprobante &o : observaciones) {
        const ImportesOtroConcepto importes =
            ImportesDeOtroConcepto(o.texto(QStringLiteral("idcomprobante")), o.valor(QStringLiteral("Importe")),
                                   o.valor(QStringLiteral("importe_s_iva")), ignoraCeros);
        corrida.agregaFila(c, {
            {QStringLiteral("Tipo"), TipoFila::OtroConcepto},
            {QStringLiteral("Columna1"), vacio},
            {QStringLiteral("Columna2"), o.texto(QStringLiteral("Observacion")).trimmed()},
            {QStringLiteral("Columna3"), vacio},
            {QStringLiteral("Columna4"), vacio},
            {QStringLiteral("Columna5"), vacio},
            {QStringLiteral("Columna6"), importes.importe},
            {QStringLiteral("Columna7"), importes.importeSinIva},
            {QStringLiteral("Columna8"), vacio},
            {QStringLiteral("Columna12"), TextoLeido(o.valor(QStringLiteral("fechavj")))},
            {QStringLiteral("Columna13"), TextoLeido(o.valor(QStringLiteral("NroViaje")))},
        });
    }
}
