// The stock module: the lots that cover a quantity of an article in a
// warehouse, and the inputs of an article.

#include "vouchers/entry/modulo_stock.h"

#include "vouchers/numbering/trampa.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/utilidades.h"

#include <cmath>

using numeracion::AbreOLanza;
using numeracion::SinFilas;

// Pads with blanks or cuts to kLargoLote, so a longer lot number loses its tail and must be
// compared in its padded form.
void LoteDisponible::setNroLote(const QString &lote) { NroLote = lote.leftJustified(kLargoLote, u' ', true); }

void LoteDisponible::setIdUnidad(const QString &unidad) { IdUnidad = unidad.leftJustified(kLargoUnidad, u' ', true); }

// Looks for a null character at the start, not for blanks: an element set with an empty text
// through setNroLote holds blanks and does not count as vacio.
bool LoteDisponible::vacio() const { return NroLote.startsWith(QChar(0)); }

namespace {

// The warehouse of the statement: the literal stock posting prepares
// ("'   1'") loses its quotes; a bare code is fitted to width 4; the text
// NULL is no warehouse.
QVariant deposito4(const QString &deposito)
{
    QString t = deposito.trimmed();
    if (t.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0) return QVariant(QMetaType::fromType<QString>());
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\''))
        t = t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    // For "'   1'" the quotes go and the inner blanks stay until this call, which fits the code to
    // width 4. Doubled quotes inside a literal have become single ones by now.
    return DLL_Utilidades::FormateaCodigo(t, 4);
}

// An element with a blank lot and unit and a quantity.
LoteDisponible sinLote(double cantidad)
{
    LoteDisponible l;
    l.setNroLote({});
    l.setIdUnidad({});
    l.Cantidad = cantidad;
    return l;
}

} // namespace

// Shares the quantity out over the lots in order of lot number. The steps communicate through the
// captured locals, so their order matters: open, reset, distribute, then add what is left. The
// result tells whether there are lot rows with stock, not whether they cover the quantity.
bool ArticuloTieneLotes(const QString &articulo, const QString &deposito, QVector<LoteDisponible> &lotes,
                        double cantidad)
{
    // This marker returns before lotes is touched, so the caller's array keeps its content.
    if (deposito.trimmed().compare(QStringLiteral("ELDELGRID"), Qt::CaseInsensitive) == 0) return false;
    Recordset rs;
    bool conLotes = false;
    double cubierto = 0;
    EjecutaPasos(QStringLiteral("ArticuloTieneLotes"), {
        [&] {
            AbreOLanza(Contexto().gBase(),
                       QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ? AND CANTIDAD > 0  AND"
                                      " IDDEPOSITO = ? and not nrolote is null ORDER BY NROLOTE"),
                       rs, {DLL_Utilidades::FormateaCodigo(articulo, 25), deposito4(deposito)});
        },
        [&] {
            // The array starts with one element because the loop below fills the last one and
            // appends the next.
            lotes = QVector<LoteDisponible>(1);
            cubierto = 0;
            conLotes = !SinFilas(rs);
        },
        [&] {
            if (!conLotes) {
                lotes[0] = sinLote(cantidad);
                return;
            }
            for (; !rs.Eof(); rs.MoveNext()) {
                LoteDisponible &l = lotes.last();
                l.setNroLote(DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("NroLote"))).toString());
                l.setIdUnidad({});
                const QVariant v = rs.valor(QStringLiteral("CANTIDAD"));
                const double saldo = v.isNull() ? 0.0 : v.toDouble();
                // For a quantity of 10 and lots of 6 and 8, the first gives 6 and the second only
                // 4. With lots of 6, 4 and 5, the third is still entered, with quantity 0.
                if (cubierto + saldo > cantidad + kToleranciaCantidad) {
                    // The part of this lot that completes the quantity (0
                    // when the lots before it completed it).
                    const double resto = cantidad - cubierto;
                    l.Cantidad = std::fabs(resto) <= kToleranciaCantidad ? 0.0 : resto;
                    cubierto += l.Cantidad;
                    // Leaves only this step. The next one still runs, but finds the quantity
                    // covered within the tolerance and appends nothing.
                    return;
                }
                l.Cantidad = saldo;
                cubierto += saldo;
                // Appending can move the storage, so the reference l must not be used after this;
                // the next pass takes a new one.
                lotes.append(LoteDisponible());
            }
        },
        [&] {
            // When the lots run out, the shortage goes in with a blank lot: lots adding up to 9
            // for a quantity of 10 leave an element of 1.
            if (cantidad > cubierto + kToleranciaCantidad) lotes.append(sinLote(cantidad - cubierto));
        },
    });
    return conLotes;
}

// Reuses the lot structure for inputs: NroLote carries the input's article code, cut or padded to
// the lot width, and IdUnidad its unit.
bool IdArticuloTieneInsumos(const QString &articulo, QVector<LoteDisponible> &insumos, bool soloVerifica)
{
    Recordset rs;
    bool conInsumos = false;
    EjecutaPasos(QStringLiteral("IdArticuloTieneInsumos"), {
        [&] {
            AbreOLanza(Contexto().gBase(),
                       QStringLiteral("SELECT * FROM V_MA_INSUMOS  with(nolock)  WHERE IDARTICULO = ?"), rs,
                       {DLL_Utilidades::FormateaCodigo(articulo.trimmed(), 25)});
        },
        [&] {
            insumos = QVector<LoteDisponible>(1);
            conInsumos = !SinFilas(rs);
            // With no rows, or when only the check was asked for, the routine is left here;
            // insumos has already been reset to one unfilled element and the answer is set.
            if (!conInsumos || soloVerifica) SaleDeRutina();
        },
        [&] {
            for (; !rs.Eof(); rs.MoveNext()) {
                LoteDisponible &i = insumos.last();
                i.setNroLote(DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("IdArticuloInsumo"))).toString());
                i.setIdUnidad(DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("IdUnidadInsumo"))).toString());
                const QVariant c = rs.valor(QStringLiteral("Cantidad"));
                i.Cantidad = c.isNull() ? 0.0 : c.toDouble();
                // The element appended after the last row stays unfilled, so the array is one
                // longer than the number of inputs.
                insumos.append(LoteDisponible());
            }
        },
    });
    return conInsumos;
}
