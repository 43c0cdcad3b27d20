// The stock module: an article's units, the equivalences between them, the
// stock balance per unit and the reference-unit quantities of a line.

#include "vouchers/entry/modulo_stock.h"

#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/numbering/trampa.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/utilidades.h"

#include <optional>

using numeracion::AbreOLanza;
using numeracion::SinFilas;

namespace {

// Article codes are brought to 25 characters, and unit and warehouse codes to 4, before they are
// bound as query values.
QString articulo25(const QString &articulo) { return DLL_Utilidades::FormateaCodigo(articulo, 25); }
QString codigo4(const QString &codigo) { return DLL_Utilidades::FormateaCodigo(codigo, 4); }

// Compares without padding or case, so a 4-character code from a table matches the same unit typed
// bare in a grid.
bool mismaUnidad(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The coefficient of the row (x, y) of the article; nothing when there is
// no such row or its coefficient is 0 (no equivalence: nothing to divide by).
std::optional<double> coeficienteEquivalencia(const QString &articulo, const QString &x, const QString &y)
{
    Recordset rs;
    AbreOLanza(Contexto().gBase(),
               QStringLiteral("SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = ? AND IDUNIDAD = ?"
                              " AND IDUNIDAD_EQUIV = ?"),
               rs, {articulo25(articulo.trimmed()), codigo4(x.trimmed()), codigo4(y.trimmed())});
    if (SinFilas(rs)) return std::nullopt;
    const QVariant c = rs.valor(QStringLiteral("Coeficiente"));
    // A NULL coefficient counts as 0 and so as no equivalence; the conversions below can then
    // divide by whatever this returns.
    const double coeficiente = c.isNull() ? 0.0 : c.toDouble();
    if (coeficiente == 0) return std::nullopt;
    return coeficiente;
}

} // namespace

// Gives an empty string both for an unknown article and for one whose unit is NULL;
// IdArticuloTieneEquivalencias turns either into sinUnidad.
QString ObtenerUnidadArticulo(const QString &articulo)
{
    Recordset rs;
    AbreOLanza(Contexto().gBase(), QStringLiteral("SELECT IDUNIDAD FROM V_DESKORA WHERE IDARTICULO = ?"), rs,
               {articulo25(articulo)});
    if (SinFilas(rs)) return {};
    return DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString().trimmed();
}

// Tries the row (A, B) first, then (B, A), then, for kilograms only, the way through the article's
// own unit; the first hit wins. The operator tells how to turn a quantity in B into A: "/" for a
// direct row, "*" for an inverse one. unidadA is also an output: when it comes in empty it leaves
// holding the article's unit. operador is not reset, so read it only after a true result.
bool IdArticuloTieneEquivalencias(const QString &articulo, const QString &unidadB, QString &operador,
                                  QString &unidadA, double &coeficiente, bool &sinUnidad,
                                  ClaseEquivalencia *clase)
{
    bool hallada = false;
    QString unidad;
    if (clase) *clase = ClaseEquivalencia::Ninguna;
    // Fills the outputs and then leaves the whole routine, which is what keeps the later steps
    // from overwriting an earlier match.
    auto halla = [&](double c, const char *op, ClaseEquivalencia cual) {
        coeficiente = c;
        operador = QLatin1StringView(op);
        hallada = true;
        if (clase) *clase = cual;
        SaleDeRutina();
    };
    EjecutaPasos(QStringLiteral("IdArticuloTieneEquivalencias"), {
        [&] {
            coeficiente = 0;
            sinUnidad = false;
        },
        [&] { unidad = !unidadA.isEmpty() ? unidadA : ObtenerUnidadArticulo(articulo); },
        [&] {
            sinUnidad = unidad.trimmed().isEmpty();
            // Without a unit for A there is no pair to look up, so the routine ends with false and
            // sinUnidad set.
            if (sinUnidad) SaleDeRutina();
        },
        [&] { unidadA = unidad; },
        [&] {
            if (const auto c = coeficienteEquivalencia(articulo, unidadA, unidadB)) halla(*c, "/", ClaseEquivalencia::Directa);
        },
        [&] {
            if (const auto c = coeficienteEquivalencia(articulo, unidadB, unidadA)) halla(*c, "*", ClaseEquivalencia::Inversa);
        },
        [&] {
            // Kilograms: through the article's own unit, when that is not A.
            if (!mismaUnidad(unidadB, MasUsadas().gUnidadKG)) return;
            Recordset rs;
            AbreOLanza(Contexto().gBase(),
                       QStringLiteral("SELECT IDUNIDAD FROM V_DESKORA  with(nolock)  WHERE IdArticulo = ?"), rs,
                       {articulo25(articulo.trimmed())});
            if (SinFilas(rs)) return;
            const QString base = DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString();
            if (mismaUnidad(base, unidadA)) return;
            const auto c1 = coeficienteEquivalencia(articulo, unidadA, base);
            if (!c1) return;
            const auto c2 = coeficienteEquivalencia(articulo, unidadB, base);
            if (c2) halla(*c2 * *c1, "/", ClaseEquivalencia::PorUnidadArticulo);
        },
    });
    return hallada;
}

namespace {

// The equivalence the two conversions apply (unidadA as
// IdArticuloTieneEquivalencias leaves it); nothing when none is found.
struct Equivalencia {
    QString operador;
    double coeficiente = 0;
};
// Callers cannot tell an article without a unit from a pair without an equivalence: both come back
// as nothing.
std::optional<Equivalencia> equivalencia(const QString &articulo, QString &unidadA, const QString &unidadB)
{
    Equivalencia e;
    bool sinUnidad = false;
    if (!IdArticuloTieneEquivalencias(articulo, unidadB, e.operador, unidadA, e.coeficiente, sinUnidad))
        return std::nullopt;
    return e;
}

} // namespace

// Takes a quantity in B to A. With a direct row (A, B) of 12, 36 becomes 3; with only an inverse
// row (B, A) of 12, 3 becomes 36. Equal units and zero quantities need no query. Without an
// equivalence the quantity comes back unchanged, unlike in RevertirCantidadEquivalencia.
double ConvertirCantidadEquivalencia(const QString &articulo, QString &unidadA, double cantidad,
                                     const QString &unidadB)
{
    if (cantidad == 0) return 0;
    if (mismaUnidad(unidadA, unidadB)) return cantidad;
    const auto e = equivalencia(articulo, unidadA, unidadB);
    if (!e) return cantidad;
    if (e->operador == u"*") return e->coeficiente * cantidad;
    if (e->operador == u"/") return cantidad / e->coeficiente;
    return 0;
}

// The opposite direction, from A to B: a direct row of 12 turns 3 into 36. A pair without an
// equivalence gives 0 here, not the original quantity, so a reference-unit column shows 0 rather
// than a figure in the wrong unit.
double RevertirCantidadEquivalencia(const QString &articulo, QString &unidadA, double cantidad,
                                    const QString &unidadB)
{
    if (cantidad == 0) return 0;
    if (mismaUnidad(unidadA, unidadB)) return cantidad;
    const auto e = equivalencia(articulo, unidadA, unidadB);
    if (!e) return 0;
    double r = 0;
    if (e->operador == u"*") r = cantidad / e->coeficiente;
    else if (e->operador == u"/") r = e->coeficiente * cantidad;
    // Passing through Currency limits the result to the precision that type holds, so binary
    // fractions left by the division do not travel on.
    return Currency::desdeDouble(r).aDouble();
}

// Reads the balance from one of three queries. The values are appended in the order of the
// question marks: article, then unit, then warehouse. In the first query no unit is bound, so
// unidad plays no part there.
void ControlStock(const QString &deposito, const QString &articulo, const QString &unidad, double &saldo)
{
    // saldo keeps whatever the caller had in it, so a caller that reuses the variable must set it
    // beforehand.
    if (articulo.trimmed().isEmpty()) return;
    const bool porKg = MasUsadas().gUsaStkStockUdkg;
    const bool todos = deposito.trimmed().isEmpty();
    QString sql;
    QVariantList valores{articulo25(articulo)};
    if (porKg) {
        sql = QStringLiteral("SELECT CantidadUd AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = ?"
                             " AND IDDEPOSITO = ?");
        valores << codigo4(deposito);
    } else if (!todos) {
        sql = QStringLiteral("SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ?"
                             " AND EQUIVALENCIA = ? AND IDDEPOSITO = ?");
        valores << codigo4(unidad) << codigo4(deposito);
    } else {
        sql = QStringLiteral("SELECT SUM(STOCK) AS STOCK  FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ?"
                             " AND EQUIVALENCIA = ? ");
        valores << codigo4(unidad);
    }
    Recordset rs;
    EjecutaPasos(QStringLiteral("ControlStock"), {
        [&] { AbreOLanza(Contexto().gBase(), sql, rs, valores); },
        [&] {
            if (SinFilas(rs)) {
                saldo = 0;
                return;
            }
            // SUM over no rows still yields one row with NULL, so an article without movements
            // reaches this line and gets 0 here.
            const QVariant v = rs.valor(QStringLiteral("STOCK"));
            saldo = v.isNull() ? 0.0 : v.toDouble();
        },
    });
}

// Works on the grid's current row, so the caller must have it selected. Quantities the line
// already holds in a reference unit are copied, and the others are converted from the line's own
// quantity.
void RecalcularUnidadesFila(GrillaLineas &grilla)
{
    const int f = grilla.Row();
    auto celda = [&](int columna) { return grilla.TextMatrix(f, columna); };
    const QString equivalencia = celda(ColArticulo::UnidadEquiv);
    auto convertida = [&](const QString &unidad) {
        // A local copy, because the conversion may write the article's unit into it when the cell
        // is empty; the grid cell itself stays as it was.
        QString unidadLinea = celda(ColArticulo::Unidad).trimmed();
        const double cantidad = TextoANumero(celda(ColArticulo::Cantidad)).aDouble();
        return NumeroATexto(RevertirCantidadEquivalencia(celda(ColArticulo::Codigo), unidadLinea, cantidad, unidad));
    };
    // The line's own quantity when its unit is the reference one, else the
    // quantity in the equivalence unit.
    auto propiaOEquivalente = [&] {
        return mismaUnidad(celda(ColArticulo::Unidad), equivalencia) ? celda(ColArticulo::Cantidad)
                                                                     : celda(ColArticulo::CantidadEquiv);
    };
    const ValoresMasUsados &m = MasUsadas();

    // A line marked "-1" keeps the CantidadBl it already has; the M3 and KG columns below are
    // recalculated either way.
    if (celda(ColArticulo::PideEquivalencia) != u"-1") {
        grilla.setTextMatrix(f, ColArticulo::CantidadBl, mismaUnidad(equivalencia, m.gUnidadBL)
                                                             ? celda(ColArticulo::CantidadEquiv)
                                                             : convertida(m.gUnidadBL));
    }
    grilla.setTextMatrix(f, ColArticulo::CantidadM3,
                         mismaUnidad(equivalencia, m.gUnidadM3) ? propiaOEquivalente() : convertida(m.gUnidadM3));
    grilla.setTextMatrix(f, ColArticulo::CantidadKg,
                         mismaUnidad(equivalencia, m.gUnidadKG) ? propiaOEquivalente() : convertida(m.gUnidadKG));
}
