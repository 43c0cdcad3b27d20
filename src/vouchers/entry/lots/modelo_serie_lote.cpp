// The serial and lot dialog's grid: loading, proposal, editing, acceptance.

#include "vouchers/entry/lots/modelo_serie_lote.h"

#include "vouchers/entry/lots/celdas_lotes.h"
#include "vouchers/entry/lots/listas_lotes.h"
#include "vouchers/entry/modulo_stock.h"
#include "vouchers/numbering/trampa.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/utilidades.h"

#include <QHash>

#include <cmath>

using namespace celdas_lotes;

namespace {

const QString kCantidad = QStringLiteral("Cantidad");
const QString kMarca = QString(QChar(kMarcaLote));

} // namespace

void ModeloSerieLote::FormLoad()
{
    // Read again at every load, so a change of the setting applies to the next dialog.
    FormatoSerieAsterisco =
        Cfg(QStringLiteral("ART_FormatoSerieAsterisco")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

// False only when the line asks for more rows than kMaximoFilas. The stages depend on their order:
// the grid is laid out, then the earlier choices or the stock go in, then
// VerificaExistenciasEnGrilla corrects that stock, and the widths are fitted last.
bool ModeloSerieLote::CargaDatos()
{
    FormLoad();
    EsSerieYLote = EsSerie && EsLote;
    const QString cierre = Deposito + QStringLiteral(")");
    if (EsTalle) Caption = QStringLiteral("Talles, Colores, Sexo (Deposito: ") + cierre;
    else if (EsSerieYLote) Caption = QStringLiteral("Números de Lote y Serie (Deposito: ") + cierre;
    else if (EsSerie) Caption = QStringLiteral("Números de Serie (Deposito: ") + cierre;
    else if (EsLote) Caption = QStringLiteral("Números de Lote (Deposito: ") + cierre;
    // Sizes use a single list column. When serials and lots are both asked for, the lot flag is
    // dropped and EsSerie stays, so what is typed comes back in Series. The caller's EsLote
    // changes with it.
    if (EsTalle && EsSerieYLote) {
        EsSerieYLote = false;
        EsLote = false;
    }
    Etiqueta = Capitaliza(ArticuloDescripcion);
    sinCargar_ = false;
    EjecutaIgnorandoErrores({[&] { InicializaGrid(); }});
    // InicializaGrid returns nothing and runs inside a wrapper, so its refusal comes back through
    // this field.
    if (sinCargar_) {
        Cajas().Muestra(QStringLiteral("La cantidad de la linea pide mas de %1 numeros de serie o lote; informe "
                                       "la linea en partes de hasta %1 unidades")
                            .arg(kMaximoFilas),
                        EstiloCaja::Aceptar + EstiloCaja::Exclamacion, kTituloAviso);
        return false;
    }
    EjecutaIgnorandoErrores({[&] { VerificaAnteriores(); }});
    EjecutaIgnorandoErrores({[&] { VerificaExistenciasEnGrilla(); }});
    EjecutaIgnorandoErrores({[&] { AutoajustarColumnas(); }});
    return true;
}

// Lays out one of two grids whose column numbers mean different things. A consultation has lot,
// serial, stock and quantity in columns 0 to 3 and gets its rows later. Typing has one row per
// unit, with the text in column 1, or item number, lot and serial in columns 1 to 3.
void ModeloSerieLote::InicializaGrid()
{
    if (EsConsultaDeSerieLote) {
        grilla.Clear();
        grilla.setCols(4);
        grilla.setRows(1);
        grilla.setCaption(0, EsLote ? (EsTalle ? QStringLiteral("TALLE-COLOR-SEXO") : QStringLiteral("LOTE")) : QString());
        grilla.setCaption(1, EsSerie ? QStringLiteral("SERIE") : QString());
        grilla.setCaption(2, QStringLiteral("CANT. STOCK"));
        grilla.setCaption(3, QStringLiteral("CANT. "));
        // Unused columns are hidden, not removed, so stock and quantity stay in columns 2 and 3.
        if (!EsLote) grilla.setColWidth(0, 0);
        if (!EsSerie) grilla.setColWidth(1, 0);
        grilla.setColAlignment(0, AlineacionColumna::IzquierdaCentro);
        grilla.setColAlignment(1, AlineacionColumna::IzquierdaCentro);
        return;
    }
    // The heading row and one row per unit: the quantity plus one, rounded
    // (halves to the even number: 2.5 gives 4 rows, 1.5 gives 2); none for a
    // negative quantity.
    const double unidades = Cantidad > 0 ? std::nearbyint(Cantidad + 1) - 1 : 0;
    if (unidades > kMaximoFilas) {
        // Only the heading is left, and CargaDatos turns the flag into a message and false.
        sinCargar_ = true;
        grilla.setRows(1);
        return;
    }
    // A quantity of 3 gives 4 rows: the heading and three to fill.
    grilla.setRows(int(unidades) + 1);
    grilla.setColWidth(0, 0);
    if (!EsSerieYLote) {
        grilla.setCaption(1, EsSerie ? QStringLiteral("Número de Serie") : QStringLiteral("Número de Lote"));
        return;
    }
    grilla.setCols(4);
    grilla.setCaption(1, QStringLiteral("ITEM"));
    grilla.setCaption(2, QStringLiteral("Número de Lote"));
    grilla.setCaption(3, QStringLiteral("Número de Serie"));
    for (int f = 1; f < grilla.Rows(); ++f) grilla.setTextMatrix(f, 1, QString::number(f));
    grilla.setColAlignment(1, AlineacionColumna::IzquierdaCentro);
}

// The lot and the mark without the serial: the form that a lot's key takes when its serial is
// empty. It is compared whole with the items of Lotes and LotesExistentes, so an item that also
// carries a serial does not match.
QString ModeloSerieLote::LoteDeFila(int fila) const
{
    return grilla.TextMatrix(fila, 0).trimmed() + kMarca;
}

QString ModeloSerieLote::ClaveFila(int fila) const
{
    return ClaveFilaLote(grilla.TextMatrix(fila, 0), grilla.TextMatrix(fila, 1));
}

void ModeloSerieLote::ColocaLista(const QString &lista, int columna)
{
    // A text of bars alone leaves the grid as it is.
    if (DLL_Utilidades::QuitaCaracteres(lista, QStringLiteral("|")).trimmed().isEmpty()) return;
    QString t = lista.trimmed();
    // Up to two leading bars go because the caller may join two lists: «|» followed by «|A|B|»
    // gives «||A|B|», and A must still land on row 1.
    for (int k = 0; k < 2 && t.startsWith(u'|'); ++k) t.remove(0, 1);
    QStringList piezas = t.split(u'|');
    if (piezas.last().trimmed().isEmpty()) piezas.removeLast();
    // Item i goes to row i + 1, below the heading. Items beyond the last row are dropped, as when
    // the quantity of the line was lowered after the earlier choice.
    for (int i = 0; i < piezas.size() && i + 1 < grilla.Rows(); ++i) grilla.setTextMatrix(i + 1, columna, piezas[i]);
}

void ModeloSerieLote::VerificaAnteriores()
{
    if (!EsConsultaDeSerieLote) {
        if (EsSerieYLote) {
            ColocaLista(LotesAnteriores, 2);
            ColocaLista(SeriesAnteriores, 3);
        } else {
            // There is one column to fill, so the two texts are joined end to end; this relies on
            // one of them holding no items.
            ColocaLista(SeriesAnteriores + LotesAnteriores, 1);
        }
        return;
    }
    Recordset rs;
    numeracion::AbreOLanza(Contexto().gBase(),
                           QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ? AND CANTIDAD > 0  AND "
                                          "IDDEPOSITO = ? ORDER BY NROLOTE, NROSERIE "),
                           rs, {DLL_Utilidades::FormateaCodigo(Articulo, 25), Deposito});
    // Taken before the loop runs the recordset to its end.
    const bool conStock = !numeracion::SinFilas(rs);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int f = grilla.Rows();
        grilla.setRows(f + 1);
        const QString serie = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("NroSerie"))).toString().trimmed();
        if (EsSerie) {
            grilla.setTextMatrix(f, 1, serie);
            // With serials only the number is filled in; the lot and stock cells stay empty.
            continue;
        }
        grilla.setTextMatrix(f, 0, DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("NroLote"))).toString().trimmed());
        grilla.setTextMatrix(f, 1, serie);
        grilla.setTextMatrix(f, 2, Texto(DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Cantidad"))).toDouble()));
    }
    rs.Close();

    // Earlier choices of lots that no longer have stock.
    QStringList anteriores;
    DescomponeSerieLote(Lotes, anteriores);
    // Removes the closing empty element, which is not a choice.
    anteriores.removeLast();
    QStringList lotesFilas;
    for (int f = 1; f < grilla.Rows(); ++f) lotesFilas << LoteDeFila(f);
    for (const QString &item : anteriores) {
        // The mark alone is the key of a row with neither lot nor serial. Aceptar writes one for
        // the blank row added below, and it must not come back as a lot.
        if (item.isEmpty() || item == kMarca) continue;
        bool esta = false;
        for (const QString &l : lotesFilas) esta = esta || l.compare(item, Qt::CaseInsensitive) == 0;
        if (esta) continue;
        const int f = grilla.Rows();
        grilla.setRows(f + 1);
        grilla.setTextMatrix(f, 0, DLL_Utilidades::QuitaCaracteres(item, kMarca));
        // Stock and quantity are 0, so the row shows the earlier lot without offering anything
        // from it.
        grilla.setTextMatrix(f, 2, QStringLiteral("0"));
        grilla.setTextMatrix(f, 3, QStringLiteral("0"));
    }
    if (!conStock) return;
    // A blank row at the end, after the stock and the earlier lots.
    grilla.setRows(grilla.Rows() + 1);
    if (!Lotes.isEmpty()) {
        for (int f = 1; f < grilla.Rows(); ++f) {
            // The place found in Lotes is the place of the quantity in Series. With «|Aÿ|Bÿ|» and
            // «|2|3|», the row of lot B finds place 2 and takes 3. Rows whose key is absent keep
            // the quantity they have.
            const int p = Busca_Lotes_Series(Lotes, ClaveFila(f));
            if (p > 0) grilla.setTextMatrix(f, 3, Texto(Numero(ExtraeSerieLote(Series, p))));
        }
    } else {
        CompletaCantidades();
    }
}

// Lowers the stock shown by the quantities in LotesExistentes and SeriesExistentes, and then, if
// no lots were chosen before, proposes from the stock that is left. Proposing before the
// subtraction would offer units already counted there.
void ModeloSerieLote::VerificaExistenciasEnGrilla()
{
    if (!EsConsultaDeSerieLote) return;
    if (!LotesExistentes.isEmpty()) {
        QStringList lotes, cantidades;
        DescomponeSerieLote(LotesExistentes, lotes);
        DescomponeSerieLote(SeriesExistentes, cantidades);
        lotes.removeLast();
        for (int i = 0; i < lotes.size(); ++i) {
            // A lot without a quantity at its place takes nothing off.
            const double q = i < cantidades.size() ? Numero(cantidades[i]) : 0;
            for (int f = 1; f < grilla.Rows(); ++f) {
                if (LoteDeFila(f).compare(lotes[i], Qt::CaseInsensitive) != 0) continue;
                // Only the first row of that lot is lowered: 10 in stock less 4 shows 6. The
                // result may fall below 0, which ProponerCantidades treats as nothing to give.
                grilla.setTextMatrix(f, 2, Texto(Numero(grilla.TextMatrix(f, 2)) - q));
                break;
            }
        }
    }
    if (Lotes.isEmpty()) {
        // The proposal adds to the quantities present, so they start from 0.
        for (int f = 1; f < grilla.Rows(); ++f) grilla.setTextMatrix(f, 3, QStringLiteral("0"));
        ProponerCantidades();
    }
}

void ModeloSerieLote::AutoajustarColumnas() { AutoajustaColumnas(grilla); }

// Fills from the top, each row up to its stock, until Cantidad is placed. With 7 asked and stocks
// of 3 and 10, the rows take 3 and 4. What no row can cover stays unplaced, and Aceptar finds the
// difference.
void ModeloSerieLote::ProponerCantidades()
{
    double r = Cantidad;
    for (int f = 1; f < grilla.Rows(); ++f) {
        const double q = Numero(grilla.TextMatrix(f, 3)), d = Numero(grilla.TextMatrix(f, 2));
        if (q + r <= d + kToleranciaCantidad) {
            grilla.setTextMatrix(f, 3, Texto(r + q));
            r = 0;
        } else {
            grilla.setTextMatrix(f, 3, d < 0 ? QStringLiteral("0") : Texto(d));
            // The sum runs over the whole column, rows below included, so a quantity left there
            // would count as already placed.
            r = Cantidad - SumaFilas(-1);
        }
        if (Iguales(r, 0)) return;
    }
}

void ModeloSerieLote::CompletaCantidades()
{
    double resto = Cantidad;
    for (int f = 1; f < grilla.Rows(); ++f) {
        double parte = Numero(grilla.TextMatrix(f, 2));
        if (parte > resto) parte = resto;
        // A row whose stock is 0 or blank takes all that is left. With 5 asked, a stock of 3 and
        // then a blank row, the quantities are 3 and 2.
        if (parte == 0 && resto > 0) parte = resto;
        resto -= parte;
        grilla.setTextMatrix(f, 3, Texto(parte));
        if (resto <= kToleranciaCantidad) return;
    }
}

// Copies the text of row 1 to the empty cells of column 1 and leaves the typed ones alone. When
// lots and serials are typed together, that column holds the item numbers, so nothing changes.
void ModeloSerieLote::CompletaTodoIgual()
{
    if (grilla.Rows() < 2 || grilla.Cols() < 2) return;
    const QString primero = grilla.TextMatrix(1, 1).trimmed();
    for (int f = 1; f < grilla.Rows(); ++f)
        if (grilla.TextMatrix(f, 1).trimmed().isEmpty()) grilla.setTextMatrix(f, 1, primero);
}

// Column 3 is the quantity only in a consultation; in the typing grid it holds serials or does not
// exist.
double ModeloSerieLote::SumaFilas(int MenosCual) const { return SumaColumna(grilla, 3, MenosCual); }

bool ModeloSerieLote::ValidaCantidadCantidadPedida() const { return Iguales(SumaFilas(-1), Cantidad); }

QString ModeloSerieLote::ListaColumna(int columna) const
{
    QString r = QStringLiteral("|");
    for (int f = 1; f < grilla.Rows(); ++f) {
        const QString t = grilla.TextMatrix(f, columna).trimmed();
        // The dash holds the place of an empty cell, so that lists taken from two columns stay
        // parallel: A and an empty cell give «|A|-|».
        r += (t.isEmpty() ? QStringLiteral("-") : t) + u'|';
    }
    // Only a grid without data rows ends here with nothing but the bar, because empty cells have
    // become dashes; it gives the empty text.
    return DLL_Utilidades::QuitaCaracteres(r, QStringLiteral("|")).trimmed().isEmpty() ? QString() : r;
}

// A consultation returns keys and quantities after the total is confirmed. The typing grid first
// fills its blanks, then checks the format and the repeats, and writes Lotes and Series last, so a
// refusal leaves both as they were.
bool ModeloSerieLote::Aceptar()
{
    if (EsConsultaDeSerieLote) {
        if (!ValidaCantidadCantidadPedida()
            && !ConfirmaSuma(SumaFilas(-1), Cantidad, MostrarForm,
                             QStringLiteral("El Stock es Menor a la cantidad solicitada ")))
            return false;
        QString claves = QStringLiteral("|");
        // Every row goes in, also those with quantity 0, because Series lists column 3 for the
        // same rows and is read back by place.
        for (int f = 1; f < grilla.Rows(); ++f) claves += ClaveFila(f) + u'|';
        Lotes = filasDatos() > 0 ? claves : QString();
        Series = ListaColumna(3);
        return true;
    }
    // Done before the checks, so that they see the cells as they will be returned.
    CompletaTodoIgual();
    if (EsSerie && FormatoSerieAsterisco) {
        const int columna = EsSerieYLote ? 3 : 1;
        for (int f = 1; f < grilla.Rows(); ++f) {
            const QString t = grilla.TextMatrix(f, columna).trimmed();
            // Empty cells pass: they are returned as dashes.
            if (t.isEmpty() || t.contains(u'*')) continue;
            Cajas().Muestra(QStringLiteral("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD "
                                           "\r\nVerifique la configuracion del sistema - Stock / Otros"),
                            EstiloCaja::Aceptar, QString());
            return false;
        }
    }
    if (EsSerie && !EsTalle) {
        // A serial number names one unit: typed twice, one of them is wrong
        // (sizes repeat: they are no serials).
        const int columna = EsSerieYLote ? 3 : 1;
        QHash<QString, int> vistas;
        for (int f = 1; f < grilla.Rows(); ++f) {
            QString t = grilla.TextMatrix(f, columna).trimmed();
            // What follows the asterisk is a quantity, not part of the serial: S1*2 and S1*3 name
            // the same serial and count as repeated.
            if (FormatoSerieAsterisco && t.contains(u'*')) t = t.left(t.indexOf(u'*')).trimmed();
            if (t.isEmpty()) continue;
            // Upper case makes ab1 and AB1 the same serial; the map keeps the row of the first one
            // for the message.
            const QString clave = t.toUpper();
            if (vistas.contains(clave)) {
                Cajas().Muestra(QStringLiteral("El numero de serie %1 esta repetido (filas %2 y %3): cada unidad lleva "
                                               "su propio numero de serie.")
                                    .arg(t)
                                    .arg(vistas.value(clave))
                                    .arg(f),
                                EstiloCaja::Aceptar + EstiloCaja::Exclamacion, kTituloAviso);
                grilla.setRow(f);
                grilla.setCol(columna);
                return false;
            }
            vistas.insert(clave, f);
        }
    }
    // The list that the dialog does not use is cleared, so that no earlier value goes back to the
    // line with the new one.
    if (EsSerieYLote) {
        Lotes = ListaColumna(2);
        Series = ListaColumna(3);
    } else if (EsLote) {
        Lotes = ListaColumna(1);
        Series.clear();
    } else {
        Lotes.clear();
        Series = ListaColumna(1);
    }
    return true;
}

void ModeloSerieLote::TextPropiedades(int col, QString &campo, int &largo) const
{
    campo.clear();
    largo = 25;
    // The other columns keep an empty name, which sends CampoValida to its last part, where text
    // is accepted as typed.
    if (EsConsultaDeSerieLote && (col == 2 || col == 3)) {
        campo = kCantidad;
        largo = 0;
    }
}

bool ModeloSerieLote::AbreEditor() const
{
    if (grilla.Rows() < 2 || grilla.Row() < 1) return false;
    // The quantity is the only column of a consultation grid that is typed.
    if (EsConsultaDeSerieLote) return grilla.Col() == 3;
    // Column 0 is hidden in the typing grid, and with lots and serials column 1 is the item
    // number; neither is typed.
    return grilla.Col() >= 1 && !(EsSerieYLote && grilla.Col() == 1);
}

bool ModeloSerieLote::CampoValida(const QString &campo, const QString &texto)
{
    const QString valor = texto.trimmed();
    auto rechaza = [](const QString &m) {
        Cajas().Muestra(m, EstiloCaja::Aceptar + EstiloCaja::Critico, kTituloAviso);
        return false;
    };
    if (campo.trimmed().compare(kCantidad, Qt::CaseInsensitive) == 0) {
        if (!EsConsultaDeSerieLote) return true;
        if (!EsNumero(valor)) return rechaza(QStringLiteral("La Cantidad informada no es un numero"));
        const double v = Numero(valor);
        if (v < 0) return rechaza(QStringLiteral("La Cantidad no puede ser Menor a Cero"));
        // Lots and serials are counted in whole units here, so 1.5 is refused.
        if (!EsEntero(v)) return rechaza(QStringLiteral("No Puede Informase Cantidades que no Sean Enteras"));
        const int f = grilla.Row();
        QString lote = grilla.TextMatrix(f, 0), serie = grilla.TextMatrix(f, 1);
        if (!EsSerieYLote) {
            // The word marks the part that this dialog does not use. The stock limit below looks
            // for it in the serial, so it applies when only lots are handled, and not to a row
            // without a lot.
            if (EsLote) serie = QStringLiteral("Ignorar");
            if (EsSerie) lote = QStringLiteral("Ignorar");
        }
        const double disponible = Numero(grilla.TextMatrix(f, 2));
        if (!lote.isEmpty() && serie.compare(QStringLiteral("ignorar"), Qt::CaseInsensitive) == 0
            && v > disponible + kToleranciaCantidad)
            return rechaza(QStringLiteral("La Cantidad supera a la cantidad disponible en Stock"));
        return true;
    }
    if (grilla.Row() == 1) {
        // The text is written now because CompletaTodoIgual reads row 1 from the grid; with the
        // old text there it would copy the old value down.
        grilla.setTextMatrix(grilla.Row(), grilla.Col(), texto);
        CompletaTodoIgual();
    }
    return true;
}

void ModeloSerieLote::MueveTrasTecla(int tecla)
{
    const int ultimaFila = grilla.Rows() - 1;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // The later tests override the earlier ones: with EsSerie the last column is 2 in any
        // mode, unless the grid has just two columns, and then it is 1.
        int ultima = 2;
        if (EsSerieYLote) ultima = 3;
        if (EsConsultaDeSerieLote) ultima = 3;
        if (EsSerie) ultima = 2;
        if (grilla.Cols() == 2) ultima = 1;
        if (grilla.Col() == ultima) {
            if (grilla.Row() < ultimaFila) grilla.setRow(grilla.Row() + 1);
            else grilla.setCol(1);
            // Column 1 is the item number in this layout, so the next row starts at the lot.
            if (EsSerieYLote) grilla.setCol(2);
        } else if (EsSerieYLote && grilla.Col() < grilla.Cols() - 1) {
            grilla.setCol(grilla.Col() + 1);
        }
        // In a consultation only the quantity is typed, so Enter ends there from any column.
        if (EsConsultaDeSerieLote) grilla.setCol(3);
    } else if (tecla == Qt::Key_Up) {
        if (grilla.Row() > 1) grilla.setRow(grilla.Row() - 1);
    } else if (tecla == Qt::Key_Down) {
        // The column stays: column 0 is hidden or fixed and takes no typing.
        if (grilla.Row() < ultimaFila) grilla.setRow(grilla.Row() + 1);
    }
}

void ModeloSerieLote::LlenarAbajo()
{
    // Works on whichever column is current and writes without CampoValida; in a consultation the
    // total is still compared in Aceptar.
    const QString t = grilla.TextMatrix(grilla.Row(), grilla.Col()).trimmed();
    for (int f = grilla.Row() + 1; f < grilla.Rows(); ++f) grilla.setTextMatrix(f, grilla.Col(), t);
}

void ModeloSerieLote::BlanquearAbajo()
{
    // The current row stays. In a typing grid with one list column, the cells blanked here are
    // filled again from row 1 when the dialog is accepted.
    for (int f = grilla.Row() + 1; f < grilla.Rows(); ++f) grilla.setTextMatrix(f, grilla.Col(), QString());
}
