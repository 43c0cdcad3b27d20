/*
 * Works out the lot texts of an article line and ties lots to the dispatch register. Lots and
 * quantities arrive as two "|" lists matched by position, from which LotesDeLinea makes one text
 * for the printed column and one for the summary. CompletaDespachoLote may then extend the column,
 * and ColumnaLotes fits it to its width, so it has to come after. The two writers add the dispatch
 * row and the summary row, each skipping an empty text.
 */
#include "printing/voucher_tables/lotes_despachos.h"

#include "platform/fechas.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/tablas_impresion.h"
#include "printing/voucher_tables/textos_linea.h"

namespace {

// Width of the lot column and of a long lot summary.
constexpr int kAnchoLotes = 50;

// Taken out of the lots before they are split, and turned into "|" in the summary text of a credit
// note.
const QChar kMarca(0xFF);

// The register's rows of a lot, blanks around NroLote aside.
const QString kDespachoDeLote =
    QStringLiteral("SELECT * FROM stk_despachos WHERE ltrim(rtrim(NroLote)) = ?");

} // namespace

// Splits a "|" list into trimmed items and leaves one empty item at the end: "|A|B|" and "A|B"
// both give "A", "B" and "". An empty item in the middle keeps its place, which the matching of
// lots with quantities depends on. An empty list gives a single empty item.
void Cuenta_Series_Y_Lotes(const QString &lista, QStringList &items)
{
    items = {QString()};
    QString resto = lista.trimmed();
    if (resto.startsWith(u'|')) resto.remove(0, 1);
    if (!resto.contains(u'|')) {
        if (!resto.isEmpty()) {
            items.last() = resto.trimmed();
            items << QString();
        }
        return;
    }
    for (;;) {
        const qsizetype barra = resto.indexOf(u'|');
        if (barra < 0) {
            // The rest after the last "|" is the last item.
            items.last() = resto.trimmed();
            items << QString();
            return;
        }
        items.last() = resto.left(barra).trimmed();
        items << QString();
        resto = resto.mid(barra + 1);
        // A closing "|" ends the list here, also with blanks after it, so it adds no further item.
        if (resto.trimmed().isEmpty()) return;
    }
}

// Keeps the lots whose quantity at the same position is above 0: lots "|A|B|" with quantities
// "|2|0|" keep A and drop B.
QString Cuenta_Series_Lotes(const QString &lotes, const QString &cantidades)
{
    QString listaLotes = lotes;
    listaLotes.remove(kMarca);
    QStringList itemsLotes, itemsCantidades;
    Cuenta_Series_Y_Lotes(cantidades, itemsCantidades);
    Cuenta_Series_Y_Lotes(listaLotes, itemsLotes);
    QString r;
    for (qsizetype i = 0; i < itemsLotes.size(); ++i) {
        // Lots past the end of the quantity list are left out.
        if (i >= itemsCantidades.size()) break;
        if (DLL_Utilidades::ConvierteMoneda(itemsCantidades.at(i)) > Currency()) r += itemsLotes.at(i) + u' ';
    }
    return r;
}

LotesLinea LotesDeLinea(const QString &TC, const QString &nroLote, const QString &nroSerie)
{
    LotesLinea l;
    l.lote = Cuenta_Series_Lotes(nroLote, nroSerie);
    l.columna = l.lote;
    // For credit notes the summary takes the whole lot list, whatever the quantities; the printed
    // column keeps the filtered one.
    if (MismoCodigo(TC, "NC")) {
        l.lote = nroLote;
        l.lote.replace(kMarca, u'|');
    }
    if (l.lote.trimmed().size() > kAnchoLotes) l.lote = DLL_Utilidades::AlineaIzquierda(l.lote.trimmed(), kAnchoLotes);
    return l;
}

QString TextoFechaDespacho(const QVariant &valor)
{
    // Real date values are formatted directly. Text is tried as a server date, and text that is
    // not one comes back as read, untrimmed, so callers trim it.
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) return TextoLeido(valor);
    const QString texto = DLL_Utilidades::ValorNoNulo(valor).toString();
    const QDateTime fecha = teska::leeFechaServidor(texto.trimmed());
    return fecha.isValid() ? teska::textoFecha(fecha) : texto;
}

// Column "L1", controller "D7" and description "Brasil" give "L1 /D7/Orig.Brasil" before cleaning;
// an empty field drops its label too.
QString ColumnaConDespacho(const QString &columna, const QVariant &ControladoPor, const QVariant &Descripcion)
{
    QString r = columna.trimmed();
    const QString controlado = DLL_Utilidades::ValorNoNulo(ControladoPor).toString().trimmed();
    if (!controlado.isEmpty()) r += QStringLiteral(" /") + controlado;
    if (!DLL_Utilidades::ValorNoNulo(Descripcion).toString().trimmed().isEmpty())
        r += QStringLiteral("/Orig.") + TextoFechaDespacho(Descripcion).trimmed();
    return DLL_Utilidades::LimpiaTexto(r);
}

// Unlike in ColumnaConDespacho, the separators are written even when a field is empty: "L1", "D7"
// and "Brasil" give "L1 - D7 Orig.Brasil".
QString TextoDespacho(const QString &columna, const QVariant &ControladoPor, const QVariant &Descripcion)
{
    return DLL_Utilidades::LimpiaTexto(columna + QStringLiteral(" - ") + TextoFechaDespacho(ControladoPor).trimmed()
                                       + QStringLiteral(" Orig.")
                                       + DLL_Utilidades::ValorNoNulo(Descripcion).toString().trimmed());
}

QString ColumnaLotes(const LotesLinea &lotes)
{
    return DLL_Utilidades::AlineaIzquierda(lotes.columna.trimmed(), kAnchoLotes);
}

QString ColumnaSeries(const QString &nroSerie)
{
    return DLL_Utilidades::LimpiaTexto(DLL_Utilidades::QuitaCaracteres(nroSerie, QStringLiteral("|")));
}

void CompletaDespachoLote(CorridaImpresion &corrida, LotesLinea &lotes, const QString &nroLote)
{
    // With no lot left after the quantity filter, the column shows the list as read and the
    // register is not asked.
    if (lotes.columna.trimmed().isEmpty()) {
        lotes.columna = nroLote;
        return;
    }
    Recordset rs;
    corrida.abre(kDespachoDeLote, {lotes.columna.trimmed()}, rs);
    if (rs.vacio()) return;
    lotes.columna = ColumnaConDespacho(lotes.columna, rs.valor(QStringLiteral("ControladoPor")),
                                       rs.valor(QStringLiteral("Descripcion")));
}

void AgregaDespachoLote(CorridaImpresion &corrida, const ComprobanteImpresion &c, const LotesLinea &lotes)
{
    QString columna = lotes.columna;
    // A lone "|" counts as no lot.
    if (columna.trimmed() == u"|") columna.clear();
    if (columna.trimmed().isEmpty()) return;
    Recordset rs;
    corrida.abre(kDespachoDeLote, {columna.trimmed()}, rs);
    if (rs.vacio()) return;
    const QString texto =
        TextoDespacho(columna, rs.valor(QStringLiteral("ControladoPor")), rs.valor(QStringLiteral("Descripcion")));
    rs.Close();
    // One row per text: a second line with the same dispatch adds none.
    const QVariantList clave = {corrida.entorno.identidad, corrida.TC, c.idComprobante(), c.complemento()};
    // The key and the text are bound twice, first for the inserted row and then for the NOT EXISTS
    // test, in the order of the ten "?"; a column added to one half has to be matched in the
    // values.
    corrida.ejecuta(QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario, TC, IdComprobante, IdComplemento, Tipo, SECCION) "
                                   "SELECT ?, ?, ?, ?, 'XX', ? WHERE NOT EXISTS (SELECT 1 FROM Aux_MV_Cpte "
                                   "WHERE Usuario = ? AND TC = ? AND IdComprobante = ? AND IdComplemento = ? "
                                   "AND Tipo = 'XX' AND SECCION = ?)"),
                    QVariantList(clave) << texto << clave << texto);
}

void AgregaResumenLotes(CorridaImpresion &corrida, const ComprobanteImpresion &c, const QString &resumen)
{
    // The text comes with a blank before each line's lots, so only the trimmed text tells whether
    // there is anything to write.
    const QString texto = resumen.trimmed();
    if (texto.isEmpty()) return;
    corrida.agregaFila(c, {{QStringLiteral("Tipo"), TipoFila::Lotes}, {QStringLiteral("SECCION"), texto}});
}
