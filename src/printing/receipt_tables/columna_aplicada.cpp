/*
 * Fills the settled-voucher half of a printed row: one query lists what the document applies, and
 * one routine turns the list's current row into column values. The routine splits on a.Caso to
 * find the origin voucher's date and total, then both branches meet again for the balance and the
 * applied amount. The work is cut into a.paso steps that hand rows on through locals declared
 * outside them, so a later step depends on what an earlier one found. The list is read at its
 * current row and not moved, so the caller must see that there is a row and advance it afterwards.
 */
#include "printing/receipt_tables/columna_aplicada.h"

#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"
#include "printing/receipt_tables/armado_recibo.h"

#include <cmath>

namespace {

const QString kColumna1 = QStringLiteral("COLUMNA1");
const QString kColumna2 = QStringLiteral("COLUMNA2");
const QString kColumna3 = QStringLiteral("COLUMNA3");
const QString kColumna9 = QStringLiteral("COLUMNA9");
const QString kColumna11 = QStringLiteral("COLUMNA11");

// The voucher system of a type code; a refused read raises.
QString SistemaDelTipo(ArmadoRecibo &a, const QString &tipo)
{
    try {
        return DLL_Utilidades::ValorNoNulo(a.base.ObtieneValorCampo(QStringLiteral("V_TA_CPTE"), tipo,
                                                                    QStringLiteral("SISTEMA"), QStringLiteral("Codigo")))
            .toString();
    } catch (const ErrorEjecucion &) {
        // Clears the connection's error list but lets the exception go on to the step that called.
        a.base.Errors().Clear();
        throw;
    }
}

// The total of an origin voucher as the document's other amounts are: in
// pesos. A voucher in another currency keeps its total in that currency;
// its entry's header line holds it in pesos (at the voucher's own rate
// when there is no entry).
Currency TotalEnPesos(ArmadoRecibo &a, const FilaComprobante &cpte, const QString &tipo, const QString &sucursal,
                      const QString &numero, const QString &letra)
{
    // The amount in the voucher's own currency; it is returned unchanged when MONEDA is null or
    // converts to 1 or less.
    const Currency importe = Currency::desdeVariant(cpte.valor(QStringLiteral("IMPORTE")));
    const QVariant moneda = cpte.valor(QStringLiteral("MONEDA"));
    if (moneda.isNull() || DLL_Utilidades::ConvierteMoneda(moneda.toString()) <= Currency::desdeEntero(1)) return importe;
    QVariantList valores{tipo, sucursal, numero, letra};
    // Kept in a local, and called before the read, so that whatever it adds to valores is there
    // when the list is passed. Its text goes at the end of the statement, which keeps the first
    // four values in line with their placeholders.
    const QString cuenta = a.condicionCuenta(valores);
    const QVector<FilaComprobante> cabecera = a.lee(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? "
                                                                   "AND NUMERO = ? AND LETRA = ? AND SECUENCIA = 1 ") + cuenta,
                                                    valores);
    // An entry with a null amount counts as no entry, and the voucher's own rate is used instead.
    if (!cabecera.isEmpty() && !cabecera.first().valor(QStringLiteral("IMPORTE")).isNull())
        return Currency::desdeVariant(cabecera.first().valor(QStringLiteral("IMPORTE")));
    // A null rate reads as 0 and leaves the amount unconverted. Otherwise the product is rounded
    // to the cent: 12.34 at 814.69 gives 10053.2746, which becomes 10053.27.
    const double cotizacion = cpte.valor(QStringLiteral("COTIZACION")).toDouble();
    return cotizacion > 0 ? Currency::desdeDouble(std::round(importe.aDouble() * cotizacion * 100.0) / 100.0) : importe;
}

} // namespace

ListaRecibo AbreListaAplicaciones(ArmadoRecibo &a)
{
    // Two applications of 100 and 50 to the same origin voucher and account come back as one row
    // of 150; with different accounts they stay two rows. The ordering fixes the sequence in which
    // the vouchers print.
    return ListaRecibo(a.lee(
        QStringLiteral("SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                       "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION "
                       " WHERE TC_PRINT = ? AND IDCOMPROBANTE_PRINT = ? GROUP BY CUENTA, TCO_ORIGEN, "
                       "IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                       "LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"),
        {a.tc4(), a.idComprobante()}));
}

void ArmaColumnaAplicada(ArmadoRecibo &a, FilaRecibo &fila)
{
    a.fijaPaso(QStringLiteral("ArmaColumnaAplicada"));
    const FilaComprobante r = a.Aplicadas.actual();
    // Trimmed and then brought to the four-character form that the look-ups by TC use. The printed
    // text and the search for the system take the type as stored instead.
    const QString tipoOrigen = DLL_Utilidades::FormateaCodigo(r.texto(QStringLiteral("TCO_ORIGEN")).trimmed(), 4);
    const QString sucursal = r.texto(QStringLiteral("SUCURSAL_ORIGEN"));
    const QString numero = r.texto(QStringLiteral("NUMERO_ORIGEN"));
    const QString letra = r.texto(QStringLiteral("LETRA_ORIGEN"));
    // Joined without separators to match IDCOMPROBANTE: "0001", "00001234" and "A" give
    // "000100001234A".
    const QString idOrigen = sucursal + numero + letra;

    a.paso([&] {
        const QVariant tipo = r.valor(QStringLiteral("TCO_ORIGEN"));
        const QStringList partes = {QStringLiteral("SUCURSAL_ORIGEN"), QStringLiteral("NUMERO_ORIGEN"),
                                    QStringLiteral("LETRA_ORIGEN")};
        bool nulo = tipo.isNull();
        for (const QString &p : partes) nulo = nulo || r.valor(p).isNull();
        // The parts are tested on the raw row, since one null must leave the whole cell null and
        // not a half-built text. With type "FC" and the parts above the cell reads
        // "FC-000100001234A".
        if (nulo) fila.ponNulo(kColumna2);
        else fila.pon(kColumna2, tipo.toString() + u'-' + idOrigen);
    });

    if (a.Caso == CasoApareo::Aplicaciones) {
        // Both locals outlive the steps that fill them. If no system is found the text stays
        // empty, which selects the sales table; if no voucher is found the empty list sends the
        // next step to the entries.
        QString sistema;
        QVector<FilaComprobante> origen;
        a.paso([&] { sistema = SistemaDelTipo(a, r.texto(QStringLiteral("TCO_ORIGEN"))); });
        a.paso([&] {
            // Only "COMPRAS", in any letter case, leads to C_MV_CPTE; every other system, an empty
            // one included, leads to V_MV_CPTE.
            const bool compras = sistema.trimmed().compare(u"COMPRAS", Qt::CaseInsensitive) == 0;
            QVariantList valores{tipoOrigen, idOrigen};
            const QString cuenta = a.condicionCuenta(valores);
            origen = a.lee(QStringLiteral("SELECT FECHA,IMPORTE,MONEDA,COTIZACION FROM ")
                               + (compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE"))
                               + QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ? ") + cuenta,
                           valores);
        });
        a.paso([&] {
            // The entries are a second choice: a voucher already found must not be replaced by its
            // entry line.
            if (!origen.isEmpty()) return;
            QVariantList valores{tipoOrigen, idOrigen};
            const QString cuenta = a.condicionCuenta(valores);
            // The three parts are joined in the statement so that the same idOrigen can be
            // compared.
            origen = a.lee(QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = ? AND "
                                          "CONCAT(SUCURSAL, NUMERO, LETRA) = ? ") + cuenta,
                           valores);
        });
        // Neither the voucher nor its entry: no date and a zero total.
        a.paso([&] { fila.pon(kColumna1, origen.isEmpty() ? QString() : TextoValorRecibo(origen.first().valor(QStringLiteral("FECHA")))); });
        // A step apart from the date, because TotalEnPesos may query again and raise; the date is
        // already in its column by then.
        a.paso([&] {
            fila.pon(kColumna9, ImporteRecibo(origen.isEmpty() ? Currency()
                                                               : TotalEnPesos(a, origen.first(), tipoOrigen, sucursal, numero, letra)));
        });
    } else {
        // Entry-driven builds do not ask for the type's system: the sales table is tried directly,
        // and the entries serve when it has no such voucher.
        QVector<FilaComprobante> venta;
        a.paso([&] {
            QVariantList valores{tipoOrigen, idOrigen};
            const QString cuenta = a.condicionCuenta(valores);
            venta = a.lee(QStringLiteral("SELECT FECHA,IMPORTE,MONEDA,COTIZACION FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ? ") + cuenta,
                          valores);
        });
        if (!venta.isEmpty()) {
            a.paso([&] { fila.pon(kColumna1, TextoValorRecibo(venta.first().valor(QStringLiteral("FECHA")))); });
            a.paso([&] { fila.pon(kColumna9, ImporteRecibo(TotalEnPesos(a, venta.first(), tipoOrigen, sucursal, numero, letra))); });
        } else {
            QVector<FilaComprobante> asiento;
            a.paso([&] {
                QVariantList valores{tipoOrigen, sucursal, numero, letra};
                const QString cuenta = a.condicionCuenta(valores);
                // Here the three parts are compared column by column, and the amount wanted is
                // CABIMPORTE, not the line's IMPORTE.
                asiento = a.lee(QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = ? "
                                               "AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ? ") + cuenta,
                                valores);
            });
            a.paso([&] {
                if (asiento.isEmpty()) {
                    fila.pon(kColumna1, QString());
                    return;
                }
                // The sub-journal date wins over the entry's date, which serves only when the
                // former is null.
                const QVariant subdiario = asiento.first().valor(QStringLiteral("FECHASUBDIARIO"));
                fila.pon(kColumna1, TextoValorRecibo(subdiario.isNull() ? asiento.first().valor(QStringLiteral("FECHA")) : subdiario));
            });
            a.paso([&] {
                // Goes to the column without TotalEnPesos, unlike the total of a sales voucher.
                fila.pon(kColumna9, ImporteRecibo(asiento.isEmpty() ? Currency()
                                                                    : Currency::desdeVariant(asiento.first().valor(QStringLiteral("CABIMPORTE")))));
            });
        }
    }

    a.paso([&] {
        QVariantList valores{tipoOrigen, sucursal, numero, letra};
        const QString cuenta = a.condicionCuenta(valores);
        // Searched by the origin voucher and not by the document being printed, so the figure
        // belongs to the voucher as a whole and not to this row's application.
        const QVector<FilaComprobante> saldo =
            a.lee(QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ? AND SUCURSAL_ORIGEN = ? "
                                 "AND NUMERO_ORIGEN = ? AND LETRA_ORIGEN = ? ") + cuenta,
                  valores);
        if (saldo.isEmpty()) {
            // A fixed text that does not pass through ImporteRecibo, so a change to the amount
            // format does not reach it.
            fila.pon(kColumna11, QStringLiteral("0"));
            return;
        }
        const QVariant valor = saldo.first().valor(QStringLiteral("SALDO"));
        // A row with a null balance is an error, while a missing row prints "0"; the two cases
        // must stay apart.
        if (valor.isNull())
            throw ErrorEjecucion(NumeroErrorRecibo::UsoInvalidoDeNull, QStringLiteral("Uso no valido de Null"));
        fila.pon(kColumna11, ImporteRecibo(Currency::desdeVariant(valor)));
    });

    // The sum was already made by the list's query, so no look-up is needed.
    a.paso([&] { fila.pon(kColumna3, ImporteRecibo(Currency::desdeVariant(r.valor(QStringLiteral("IMPORTE"))))); });
}
