/*
 * Turns the builder's arguments into a WHERE clance and the values to bind to it. ModoDeSeleccion
 * picks the mode, the list parsers turn a text list into separate values, and the clause gets one
 * "?" for each value, so texto and valores must be used together and in the order built. Bad list
 * elements and a first complement that is no number throw before a filter is returned.
 */
#include "printing/voucher_tables/seleccion_comprobantes.h"

#include "core/formato.h"
#include "platform/error_ejecucion.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

[[noreturn]] void Rechaza(const QString &lista, const QString &elemento)
{
    throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                         QStringLiteral("Lista de comprobantes invalida (\"%1\"): elemento \"%2\"").arg(lista, elemento));
}

// Three values give "?,?,?". Zero would leave an empty IN list, but both list parsers either
// return at least one element or throw.
QString Marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(u',');
}

// A number as the engine takes it: whole numbers as integers.
QVariant Numero(double v)
{
    // 3.0 survives the trip through qlonglong and is bound as the integer 3; 2.5 comes back as 2,
    // differs, and stays a double.
    if (v == double(qlonglong(v))) return qlonglong(v);
    return v;
}

} // namespace

ModoSeleccion ModoDeSeleccion(const PedidoComprobantes &p, const QString &tc)
{
    // This list is tested untrimmed: one holding only blanks still selects this mode and is then
    // refused by its parser, whereas a blank ListaIds falls through to the range.
    if (!p.ListaIdComprobantes.isEmpty()) return ModoSeleccion::ListaIdComprobantes;
    if (!p.ListaIds.trimmed().isEmpty())
        return tc.trimmed().compare(u"Todo", Qt::CaseInsensitive) == 0 ? ModoSeleccion::ListaIdsTodo
                                                                        : ModoSeleccion::ListaIds;
    return ModoSeleccion::Rango;
}

QVariantList LeeListaIds(const QString &lista)
{
    // Eighteen digits at most keep toLongLong from overflowing, as the largest 64-bit value has
    // nineteen. Signs and decimals do not match.
    static const QRegularExpression entero(QStringLiteral("^\\d{1,18}$"));
    QVariantList r;
    for (const QString &parte : lista.split(u',')) {
        const QString t = parte.trimmed();
        // An empty part fails the pattern too, so "1,,3", "1," and an empty list are refused.
        if (!entero.match(t).hasMatch()) Rechaza(lista, parte);
        r << t.toLongLong();
    }
    return r;
}

// Scans by hand because a comma may stand inside the quotes, where a plain split would cut the id.
// Each pass takes blanks, one quoted text and blanks, then needs the end or a comma. Blanks inside
// the quotes are kept.
QVariantList LeeListaIdComprobantes(const QString &lista)
{
    QVariantList r;
    qsizetype i = 0;
    const qsizetype n = lista.size();
    auto blancos = [&] { while (i < n && lista.at(i).isSpace()) ++i; };
    for (;;) {
        blancos();
        const qsizetype inicio = i;
        // Also reached after a trailing comma, since a comma must be followed by another quoted
        // text.
        if (i >= n || lista.at(i) != u'\'') Rechaza(lista, lista.mid(inicio).section(u',', 0, 0));
        ++i;
        QString valor;
        bool cerrado = false;
        while (i < n) {
            if (lista.at(i) == u'\'') {
                // Two quotes in a row are one quote of the value and the text goes on; a single
                // one closes it. 'b''c' gives b'c.
                if (i + 1 < n && lista.at(i + 1) == u'\'') {
                    valor += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                cerrado = true;
                break;
            }
            valor += lista.at(i++);
        }
        if (!cerrado) Rechaza(lista, lista.mid(inicio));
        r << valor;
        blancos();
        // The only way out without an error, taken after a complete element, so the result is
        // never empty.
        if (i >= n) return r;
        if (lista.at(i) != u',') Rechaza(lista, lista.mid(inicio));
        ++i;
    }
}

FiltroSeleccion FiltroSeleccionComprobantes(const PedidoComprobantes &p, const QString &tc)
{
    FiltroSeleccion f;
    switch (ModoDeSeleccion(p, tc)) {
    case ModoSeleccion::ListaIdComprobantes: {
        const QVariantList ids = LeeListaIdComprobantes(p.ListaIdComprobantes);
        f.texto = QStringLiteral(" WHERE TC = ? AND IdComprobante IN ( ") + Marcas(ids.size()) + u')';
        // Streaming a list appends its elements one by one: tc goes to the first marker and each
        // id to its own inside IN.
        f.valores << tc << ids;
        return f;
    }
    case ModoSeleccion::ListaIdsTodo: {
        const QVariantList ids = LeeListaIds(p.ListaIds);
        f.texto = QStringLiteral(" WHERE ID IN(") + Marcas(ids.size()) + u')';
        f.valores << ids;
        return f;
    }
    case ModoSeleccion::ListaIds: {
        const QVariantList ids = LeeListaIds(p.ListaIds);
        f.texto = QStringLiteral(" WHERE TC = ? AND ID IN(") + Marcas(ids.size()) + u')';
        f.valores << tc << ids;
        return f;
    }
    case ModoSeleccion::Rango:
        break;
    }
    // The complement of the first voucher goes into the statement as it
    // stands: it must be a number.
    static const QRegularExpression numero(QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)\s*$)"));
    if (!numero.match(p.IdComplementoDesde).hasMatch())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("Complemento invalido: \"%1\"").arg(p.IdComplementoDesde));
    const QString desde = (p.Sucursal + p.Numero + p.Letra).trimmed();
    const QString hasta = (p.SucursalHasta + p.NumeroHasta + p.LetraHasta).trimmed();
    // Id and complement are bounded separately: a voucher between the two ids is taken only if its
    // own complement lies within the complement bounds as well.
    f.texto = QStringLiteral(" WHERE TC = ? AND (IDCOMPROBANTE >= ? AND IDCOMPLEMENTO >= ?) ");
    f.valores << tc << desde << Numero(p.IdComplementoDesde.trimmed().toDouble());
    // With neither id given, only the lower bounds remain and the clause has no upper limit.
    if (desde.isEmpty() && hasta.isEmpty()) return f;
    if (hasta.isEmpty()) {
        // The first voucher alone.
        f.texto += QStringLiteral(" AND (IDCOMPROBANTE <= ? AND IDCOMPLEMENTO <= ?) ");
        f.valores << desde << Numero(ValorNumerico(p.IdComplementoDesde));
    } else {
        f.texto += QStringLiteral(" AND IDCOMPROBANTE <= ? AND IDCOMPLEMENTO <= ?");
        f.valores << hasta << Numero(ValorNumerico(p.IdComplementoHasta));
    }
    return f;
}
