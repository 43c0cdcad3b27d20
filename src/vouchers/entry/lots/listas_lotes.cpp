// Lists of serial numbers, lots, positions and quantities of a voucher line.

#include "vouchers/entry/lots/listas_lotes.h"

#include "platform/utilidades.h"

#include <QSet>

namespace {

const QChar kBarra = u'|';

// Trimmed, and without one leading "|".
QString normaliza(const QString &lista)
{
    // Only one bar goes: «||A|» becomes «|A|», whose first item is empty and keeps its place.
    QString t = lista.trimmed();
    if (t.startsWith(kBarra)) t.remove(0, 1);
    return t;
}

// The items of a normalised text: the pieces before each "|", and a last
// piece without "|" when it is not blank.
QStringList items(const QString &resto)
{
    QStringList r = resto.split(kBarra);
    // The piece after the last "|" (or the whole text) counts unless blank.
    if (r.last().trimmed().isEmpty()) r.removeLast();
    return r;
}

// The items closed by "|" only.
QStringList itemsCerrados(const QString &resto)
{
    // The last piece is by definition not closed by a bar, so it goes even when it holds text; a
    // text without bars gives no items.
    QStringList r = resto.split(kBarra);
    r.removeLast();
    return r;
}

} // namespace

QString ClaveFilaLote(const QString &lote, const QString &serie)
{
    return lote.trimmed() + QChar(kMarcaLote) + serie.trimmed();
}

void DescomponeSerieLote(const QString &Serie_Lote, QStringList &arreglo)
{
    // One empty element stands for the empty list: the highest index is 0, the number of items.
    arreglo = QStringList{QString()};
    const QString resto = normaliza(Serie_Lote);
    if (!resto.contains(kBarra)) {
        if (!resto.trimmed().isEmpty()) {
            arreglo.last() = resto.trimmed();
            arreglo.append(QString());
        }
        return;
    }
    arreglo.clear();
    for (const QString &i : items(resto)) arreglo.append(i.trimmed());
    arreglo.append(QString());
}

QString ExtraeSerieLote(const QString &Serie_Lote, int QuePosicion)
{
    const QString resto = normaliza(Serie_Lote);
    if (resto.isEmpty()) return {};
    QStringList lista = resto.split(kBarra);
    // Without a bar the whole text is item 1, and every other place is empty.
    if (!resto.contains(kBarra)) return QuePosicion == 1 ? resto : QString();
    // A last item without its "|" is not returned.
    lista.removeLast();
    if (QuePosicion < 1 || QuePosicion > lista.size()) return {};
    return lista.at(QuePosicion - 1);
}

qint32 Busca_Lotes_Series(const QString &PipeSeriesLotes, const QString &QueSerieLote)
{
    const QString resto = normaliza(PipeSeriesLotes);
    // A text left without a bar counts as no list here, so even an equal text gives 0; «|A|» still
    // has its closing bar after normalising and is searched.
    if (!resto.contains(kBarra)) return 0;
    const QStringList lista = items(resto);
    const QString buscado = QueSerieLote.trimmed();
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

qint32 Cantidad_Series_Lotes(const QString &Pipes)
{
    if (Pipes.isEmpty()) return 0;
    QStringList a;
    DescomponeSerieLote(Pipes, a);
    // The closing empty element is not an item: «|A||B|» splits into four elements and counts 3,
    // the empty item included.
    return qint32(a.size() - 1);
}

qint32 Cuenta_Series_Lotes(const QString &PipeSeries, const QString &PIPELotes, bool SinConsolidar)
{
    // The serials win whenever their text is not empty, even if it is a lone «|» with no items;
    // the lots are then not looked at.
    const QString &contada = PipeSeries.isEmpty() ? PIPELotes : PipeSeries;
    if (contada.isEmpty()) return 0;
    QStringList a;
    DescomponeSerieLote(contada, a);
    a.removeLast();
    if (SinConsolidar) return qint32(a.size());
    // Case-folded texts make the set ignore case: «|A|a||B|» gives 2 here, and 4 with
    // SinConsolidar.
    QSet<QString> vistos;
    for (const QString &i : a)
        if (!i.isEmpty()) vistos.insert(i.toCaseFolded());
    return qint32(vistos.size());
}

QString StrSerieLote(const QString &Serie_Lote)
{
    QString r;
    QSet<QString> vistos;
    // The case-folded text only serves to spot repeats; what is written keeps the case of the
    // first one met, so «|A|b|a|» gives " A b".
    for (const QString &i : itemsCerrados(normaliza(Serie_Lote))) {
        const QString t = i.trimmed();
        if (t.isEmpty() || vistos.contains(t.toCaseFolded())) continue;
        vistos.insert(t.toCaseFolded());
        r += u' ' + t;
    }
    return r;
}

void DescomponePosicionCantidadLote(const QString &Posicion_Lote, const QString &PIPELotes,
                                    QStringList &ArrPosiciones, QStringList &ArrCantidades, QStringList &ArrLote)
{
    // Set for a text without bars, which gives no position even when it is not blank.
    ArrPosiciones = QStringList{QString()};
    ArrCantidades = QStringList{QString()};
    const QString resto = normaliza(Posicion_Lote);
    if (resto.contains(kBarra)) {
        ArrPosiciones.clear();
        ArrCantidades.clear();
        for (const QString &i : items(resto)) {
            const QString t = i.trimmed();
            // The first asterisk divides the item. «|P1*5|P2|» gives the positions P1, P2 and the
            // closing empty one, with the quantities 5, empty and empty.
            const qsizetype k = t.indexOf(u'*');
            ArrPosiciones.append(k < 0 ? t : t.left(k));
            ArrCantidades.append(k < 0 ? QString() : t.mid(k + 1));
        }
        ArrPosiciones.append(QString());
        ArrCantidades.append(QString());
    }
    // The lot array is only lengthened, never cut, so a caller may index it with any place of the
    // position array.
    DescomponeSerieLote(PIPELotes, ArrLote);
    while (ArrLote.size() < ArrPosiciones.size()) ArrLote.append(QString());
}

QString ExtraeSerieLoteConValor(QString &Serie, QString &Lote)
{
    const QString marca = QString(QChar(kMarcaLote));
    Lote = DLL_Utilidades::QuitaCaracteres(Lote, marca);
    Serie = DLL_Utilidades::QuitaCaracteres(Serie, marca);
    QStringList cantidades, lotes;
    DescomponeSerieLote(Serie, cantidades);
    DescomponeSerieLote(Lote, lotes);
    // The quantities and the lots are matched by place: with Serie «|0|3|» and Lote «|L1|L2|» the
    // first quantity above 0 is at index 1, which gives L2.
    for (int i = 0; i < cantidades.size(); ++i)
        if (DLL_Utilidades::ConvierteMoneda(cantidades.at(i).trimmed()) > Currency()) return i < lotes.size() ? lotes.at(i) : QString();
    return {};
}

QString InsertaCHR255(const QString &iPipe)
{
    QString r(kBarra);
    const QString marcada = QString(QChar(kMarcaLote)) + kBarra;
    // The first character is dropped without looking at it, so the list must begin with its bar;
    // the empty text gives «|».
    for (const QChar c : iPipe.mid(1)) {
        if (c == kBarra) r += marcada;
        else r += c;
    }
    return r;
}

void CuentaLotesEnGrilla(const GrillaLineas &Grilla, const QString &Articulo, QString &LotesEnGrid,
                         QString &CantidadesEnGrid)
{
    LotesEnGrid.clear();
    CantidadesEnGrid.clear();
    auto agrega = [](QString &salida, const QString &celda) {
        if (celda.isEmpty()) return;
        // Later cells lose their opening bar, since the text so far already ends with one: «|A|»
        // and «|B|» join as «|A|B|». Each cell must therefore begin and end with a bar.
        salida += salida.isEmpty() ? celda : celda.mid(1);
    };
    for (int f = 1; f < Grilla.Rows(); ++f) {
        // Empty cells are left out of each text separately, so the two results stay parallel only
        // if a row fills both columns or neither.
        if (Grilla.TextMatrix(f, ColListaLotes::Articulo).compare(Articulo, Qt::CaseInsensitive) != 0) continue;
        agrega(LotesEnGrid, Grilla.TextMatrix(f, ColListaLotes::Lotes));
        agrega(CantidadesEnGrid, Grilla.TextMatrix(f, ColListaLotes::Series));
    }
}
