/*
 * Turns the voucher's article lines into print rows. All lines are read first; then, for each one,
 * the lots are worked out and completed from the dispatch register, the IVA rule settles the
 * amounts, and the columns are gathered and written, followed by the dispatch row. The lot texts
 * pile up across the lines and are handed over once, after the loop, for the summary row. Register
 * and supplier look-ups run inside `intenta`, apart from the writing of the article row, so that a
 * failed look-up does not cost the row.
 */
#include "printing/voucher_tables/lineas_insumos.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/lotes_despachos.h"
#include "printing/voucher_tables/tablas_impresion.h"
#include "printing/voucher_tables/textos_linea.h"
#include "printing/voucher_tables/titulo_seccion.h"

namespace {

// Width of the short description of a non-timber row.
constexpr int kAnchoDescripcion = 50;

bool EsUnoDeLineasInsumos(const QString &codigo, std::initializer_list<const char *> codigos)
{
    for (const char *c : codigos)
        if (MismoCodigo(codigo, c)) return true;
    return false;
}

} // namespace

QString TituloSeccionInsumos(const QString &TC)
{
    const QString tc = TC.trimmed();
    if (MismoCodigo(tc, "PR") || MismoCodigo(tc, "OT")) return QStringLiteral("Insumos - Materiales a Utilizar - Productos");
    return QStringLiteral("Insumos - Materiales Utilizados - Productos");
}

bool LineaConIvaAgregado(const LineaIva &linea, bool robaIvaProforma, const QString &CondicionIva)
{
    // Equal amounts mean the price carries no IVA yet. With 100, 100 and a rate of 21 the line
    // goes on to the tests below; with 121 and 100 it stops here, so IVA is not added a second
    // time.
    const bool sinIva = linea.Importe == linea.ImporteSinIva && linea.AlicIva > Currency();
    if (!sinIva) return false;
    // Setting and IVA condition matter only for proformas; the invoice and credit note test at the
    // end looks at neither.
    if (robaIvaProforma && EsUnoDeLineasInsumos(linea.TC, {"FP", "NCFP", "NDFP"}) && CondicionIva.trimmed() == u"1") return true;
    // The letter is the last character of the id, so padding must go first: in an id ending in "B
    // " the last character would otherwise be a blank and the line would miss the rule.
    QString id = linea.IdComprobante;
    while (id.endsWith(u' ')) id.chop(1);
    return EsUnoDeLineasInsumos(linea.TC, {"FC", "NC"}) && id.endsWith(u'B', Qt::CaseInsensitive);
}

Currency ConIva(const Currency &importe, const Currency &alicuota)
{
    // The rate is a percentage: 200 at 10.5 gives 200 + 200 * 0.105 = 221.
    return importe + importe * (alicuota / Currency::desdeEntero(100));
}

QString DescripcionInsumo(const QString &Descripcion, bool EntregadoMostrador, const QVariant &Entregado)
{
    QString texto = Descripcion.trimmed();
    const Currency entregado = NumeroLeido(Entregado);
    // A quantity of 2.5 on "Cable" gives "Cable *** ENTREGADO : 2.5 ***"; a quantity of 0 leaves
    // "Cable".
    if (EntregadoMostrador && entregado > Currency())
        texto += QStringLiteral(" *** ENTREGADO : ") + NumeroATexto(entregado).replace(u',', u'.') + QStringLiteral(" ***");
    return texto;
}

QVector<QPair<QString, QVariant>> ColumnasDetalleInsumo(const FilaComprobante &linea)
{
    const auto campo = [&linea](const char *nombre) { return linea.valor(QLatin1StringView(nombre)); };
    return {
        {QStringLiteral("Columna10"), TextoLeido(campo("PorcDto"))},
        {QStringLiteral("Columna11"), TextoLeido(campo("Impuestos"))},
        {QStringLiteral("Columna12"), TextoDeNumero(NumeroLeido(campo("ControladoPor")))},
        {QStringLiteral("Columna13"), TextoLeido(campo("CantidadUd"))},
        {QStringLiteral("Columna14"), TextoLeido(campo("IdUnidadBase"))},
        {QStringLiteral("Columna15"), TextoLeido(campo("Equiv_UDBase"))},
    };
}

void AgregaLineasInsumos(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    QVariantList valores;
    const QString filtro = corrida.filtroComprobante(c, valores);
    Recordset rs;
    corrida.abre(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS ") + filtro + QStringLiteral(" ORDER BY ID"), valores, rs);
    const QVector<FilaComprobante> lineas = FilaComprobante::LeeTodas(rs);
    rs.Close();

    // Stays empty when the voucher has no lines, and the call after the loop then writes no
    // summary row.
    QString resumen;
    if (!lineas.isEmpty()) {
        AgregaTituloSeccion(corrida, c, TituloSeccionInsumos(corrida.TC));
        // Setting, IVA condition and timber mode are read once, before the loop, so that all lines
        // of a voucher follow the same ones.
        const bool robaIva = Cfg(QStringLiteral("RobaIvaProforma")).compare(u"SI", Qt::CaseInsensitive) == 0;
        const QString condicionIva = c.fila.texto(QStringLiteral("CondicionIva"));
        const bool maderera = MasUsadas().gMaderera;
        for (const FilaComprobante &l : lineas) {
            const auto campo = [&l](const char *nombre) { return l.valor(QLatin1StringView(nombre)); };
            const auto texto = [&l](const char *nombre) { return l.texto(QLatin1StringView(nombre)); };
            const QString nroLote = texto("Nro_Lote");
            LotesLinea lotes = LotesDeLinea(corrida.TC, nroLote, texto("Nro_Serie"));
            // On a failure the column keeps the lots worked out just above, since the look-up
            // assigns its result as its last step.
            corrida.intenta([&] { CompletaDespachoLote(corrida, lotes, nroLote); });
            // Takes `lote`, not `columna`, so the dispatch details added to the printed column
            // stay out of the summary. Each line adds a leading blank, which AgregaResumenLotes
            // trims at the ends.
            resumen += u' ' + lotes.lote.trimmed();

            // The type and id come from the line itself, while the section title and the lots go
            // by the run's type code.
            const LineaIva iva{texto("TC"), texto("idcomprobante"), NumeroLeido(campo("Importe")),
                               NumeroLeido(campo("importe_s_iva")), NumeroLeido(campo("AlicIVA"))};
            Currency importe = iva.Importe, total = NumeroLeido(campo("Total"));
            // Unit price and total are raised together, but Columna7 keeps the price without IVA:
            // 100 with a total of 200 at 21 percent prints 121, 242 and 100.
            if (LineaConIvaAgregado(iva, robaIva, condicionIva)) {
                importe = ConIva(importe, iva.AlicIva);
                total = ConIva(total, iva.AlicIva);
            }
            const QString descripcion = texto("Descripcion");
            QVector<QPair<QString, QVariant>> columnas = {
                {QStringLiteral("Tipo"), TipoFila::Insumo},
                {QStringLiteral("Columna1"), texto("IdArticulo").trimmed()},
                {QStringLiteral("Columna2"),
                 DescripcionInsumo(descripcion, corrida.EntregadoMostrador, campo("EntregadoMOstrador"))},
                {QStringLiteral("Columna3"), TextoLeido(campo("IdUnidad"))},
                {QStringLiteral("Columna4"), TextoLeido(campo("Cantidad"))},
                {QStringLiteral("Columna5"), TextoImporteLinea(importe)},
                {QStringLiteral("Columna6"), TextoImporteLinea(total)},
                {QStringLiteral("Columna7"), TextoImporteLinea(iva.ImporteSinIva)},
                {QStringLiteral("Columna8"), ColumnaLotes(lotes)},
                {QStringLiteral("Columna9"), ColumnaSeries(texto("Nro_Serie"))},
            };
            // CANTIDAD_ORIGEN is the line's own field here; on an order's pending rows the same
            // column takes the ordered Cantidad.
            columnas << ColumnasDetalleInsumo(l)
                     << QPair<QString, QVariant>(QStringLiteral("CANTIDAD_ORIGEN"), campo("CANTIDAD_ORIGEN"));
            // COLUMNA17 has two meanings, the unit amount in timber mode and the IVA rate
            // otherwise, so a report that reads it must suit the mode.
            if (maderera) {
                columnas << QPair<QString, QVariant>(QStringLiteral("COLUMNA16"), texto("Ud_Pr"))
                         << QPair<QString, QVariant>(QStringLiteral("COLUMNA17"), campo("Importe_Ud"));
            } else {
                // Declared outside the guarded look-up, so that a failure leaves it empty and the
                // row is still written.
                QString proveedor;
                corrida.intenta([&] {
                    proveedor = DLL_Utilidades::ValorNoNulo(
                                    corrida.valor(QStringLiteral("SELECT CodigoArtProveedor FROM V_DESKORA "
                                                                 "WHERE idarticulo = ?"),
                                                  {texto("IdArticulo")}))
                                    .toString()
                                    .trimmed();
                });
                // Columna16 starts from the description as read, without the delivery mark that
                // Columna2 may carry.
                columnas << QPair<QString, QVariant>(QStringLiteral("COLUMNA17"), campo("AlicIVA"))
                         << QPair<QString, QVariant>(QStringLiteral("Columna16"),
                                                     DLL_Utilidades::AlineaIzquierda(descripcion,
                                                                                     kAnchoDescripcion))
                         << QPair<QString, QVariant>(QStringLiteral("PiedePagina"), proveedor);
            }
            // The department copies of an order note select their rows by
            // article.
            columnas << QPair<QString, QVariant>(QStringLiteral("IDARTICULO"), texto("IdArticulo"));
            // The refused line is told once the build's transaction has ended.
            if (!corrida.agregaFila(c, columnas)) corrida.avisos << corrida.ultimoError();
            // Runs even when the article row was refused, and in a guard of its own, so that a
            // failure here does not stop the remaining lines.
            corrida.intenta([&] { AgregaDespachoLote(corrida, c, lotes); });
        }
    }
    AgregaResumenLotes(corrida, c, resumen);
}
