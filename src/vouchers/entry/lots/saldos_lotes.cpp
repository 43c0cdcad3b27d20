// Stock balances by lot, serial number and position.

#include "vouchers/entry/lots/saldos_lotes.h"

#include "vouchers/entry/modulo_stock.h"
#include "vouchers/numbering/trampa.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/utilidades.h"

using numeracion::AbreOLanza;
using numeracion::SinFilas;

namespace {

const QString kRutinaSaldosLotes = QStringLiteral("ObtieneStock");

// The text is compared untrimmed: the marker with blanks around it counts as an ordinary code.
bool esIgnorar(const QString &t) { return t.compare(QStringLiteral("Ignorar"), Qt::CaseInsensitive) == 0; }
bool filtra(const QString &t) { return !t.trimmed().isEmpty() && !esIgnorar(t); }

// SUM(CANTIDAD) of the statement; 0 over no rows.
double saldo(const QString &sql, const QVariantList &valores)
{
    Recordset rs;
    AbreOLanza(Contexto().gBase(), sql, rs, valores);
    if (SinFilas(rs)) return 0;
    // SUM without GROUP BY returns one row even when nothing matches, with NULL in it, so the null
    // must be replaced before the conversion to give 0.
    return DLL_Utilidades::ConvierteDoble(
        DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("SaldoStock"))).toString());
}

const QString kSuma = QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES ");

} // namespace

double ObtieneStock(const QString &IdArticulo, QString &IdDeposito, const QString &NroLote, const QString &NroSerie,
                    const QString &IdPosicion, QString &IdUnidad)
{
    double resultado = 0;
    // Only the marker in both arguments leads here. Two blank texts go to the lot and serial table
    // below, where they simply add no filter.
    if (esIgnorar(NroLote) && esIgnorar(NroSerie)) {
        EjecutaPasos(kRutinaSaldosLotes, {[&] {
            // The defaults are written into the caller's variables inside the step, so a retry
            // after a later failure finds the warehouse already resolved and does not read the
            // setting again.
            if (esIgnorar(IdDeposito))
                IdDeposito = DLL_Utilidades::FormateaCodigo(Cfg(QStringLiteral("DepositoDefault")).trimmed(), 4);
            if (esIgnorar(IdUnidad)) {
                Recordset rs;
                AbreOLanza(Contexto().gBase(),
                           QStringLiteral("SELECT IdUnidad FROM v_ma_articulos WHERE IdArticulo = ?"), rs,
                           {DLL_Utilidades::FormateaCodigo(IdArticulo, 25)});
                const QString u = SinFilas(rs) ? QString()
                                               : DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("IdUnidad"))).toString();
                IdUnidad = DLL_Utilidades::FormateaCodigo(u.trimmed(), 4);
            }
            ControlStock(IdDeposito, IdArticulo, IdUnidad, resultado);
        }});
        // No check of completion is needed: ControlStock is the last call of the step, so a
        // failure before it leaves the initial 0.
        return resultado;
    }
    const bool completo = EjecutaPasos(kRutinaSaldosLotes, {[&] {
        const QString articulo = DLL_Utilidades::FormateaCodigo(IdArticulo.trimmed(), 25);
        Recordset rs;
        AbreOLanza(Contexto().gBase(),
                   QStringLiteral("SELECT USASERIE, USALOTE FROM V_DESKORA WHERE IDARTICULO = ? "), rs, {articulo});
        // Thrown inside the step, so EjecutaPasos puts it to the operator like a database error.
        // Without it an unknown article would look like one with no stock.
        if (SinFilas(rs))
            throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                                 QStringLiteral("El articulo %1 no existe en el maestro de articulos").arg(IdArticulo.trimmed()));
        const QVariant usaSerie = rs.valor(QStringLiteral("USASERIE")), usaLote = rs.valor(QStringLiteral("USALOTE"));
        // Each condition and its value are added together, because the placeholders are matched by
        // position. Both are locals of the step, so a retry starts from a clean statement.
        QString sql = kSuma + QStringLiteral(" WHERE IDARTICULO = ?");
        QVariantList v{articulo};
        if (filtra(IdDeposito)) {
            sql += QStringLiteral(" AND IdDeposito = ? ");
            v << DLL_Utilidades::FormateaCodigo(IdDeposito, 4);
        }
        if (filtra(NroLote)) {
            sql += QStringLiteral(" AND NroLote = ? ");
            v << DLL_Utilidades::FormateaCodigo(NroLote.trimmed(), 25);
        }
        if (filtra(NroSerie)) {
            sql += QStringLiteral(" AND NroSerie = ? ");
            v << DLL_Utilidades::FormateaCodigo(NroSerie.trimmed(), 25);
        }
        if (filtra(IdPosicion)) {
            sql += QStringLiteral(" AND IdPosicion = ? ");
            v << DLL_Utilidades::FormateaCodigo(IdPosicion.trimmed(), 15);
        }
        // A null in either flag leaves both kinds of row in the sum. With USASERIE true and
        // USALOTE false only rows without a lot count; two equal flags add no condition.
        if (!usaSerie.isNull() && !usaLote.isNull()) {
            const bool serie = usaSerie.toBool(), lote = usaLote.toBool();
            if (serie && !lote) sql += QStringLiteral(" AND NroLote is NULL ");
            if (lote && !serie) sql += QStringLiteral(" AND NroSerie is NULL ");
        }
        resultado = saldo(sql, v);
    }});
    return completo ? resultado : 0;
}

double ObtieneStockLOTE(const QString &IdArticulo, const QString &IdDeposito, const QString &NroLote)
{
    double resultado = 0;
    const bool completo = EjecutaPasos(kRutinaSaldosLotes, {[&] {
        QString sql = kSuma + QStringLiteral(" WHERE IDARTICULO = ? AND IdDeposito = ? ");
        QVariantList v{DLL_Utilidades::FormateaCodigo(IdArticulo.trimmed(), 25),
                       DLL_Utilidades::FormateaCodigo(IdDeposito, 4)};
        // Stock without a lot may be stored as an empty text or as NULL, and equality never
        // matches NULL. The parentheses matter: AND binds tighter than OR, so without them the
        // rows with a null lot of every article and warehouse would be added.
        if (NroLote.isEmpty()) {
            sql += QStringLiteral(" AND (NroLote = '' OR NROLOTE IS NULL)");
        } else {
            sql += QStringLiteral(" AND NroLote = ? ");
            v << DLL_Utilidades::FormateaCodigo(NroLote.trimmed(), 25);
        }
        resultado = saldo(sql, v);
    }});
    return completo ? resultado : 0;
}

void ObtieneStockxEquiv(const QString &IdDeposito, const QString &IdArticulo, const QString &UdBase,
                        const QString &udEquivBuscada, double &StockUdBase, double &StockEquiv)
{
    // ControlStock leaves the balance as it was for a blank article, so the caller should
    // initialise StockUdBase.
    ControlStock(IdDeposito, IdArticulo, UdBase, StockUdBase);
    if (udEquivBuscada.isEmpty()) {
        StockEquiv = 0;
        return;
    }
    // The conversion takes its unit by reference and fills in an empty one with the article's own;
    // the copy keeps UdBase unchanged.
    QString unidad = UdBase;
    // With a balance of 10 and a row from UdBase to the wanted unit with coefficient 2.5, the
    // result is 25. A missing equivalence gives 0, which cannot be told from no stock by
    // StockEquiv alone.
    StockEquiv = RevertirCantidadEquivalencia(IdArticulo, unidad, StockUdBase, udEquivBuscada);
}
