/*
 * Turns the document's entry lines into the means-of-payment half of a printed row.
 * ArmaColumnaMedios walks a.Asientos from its current line, adds retentions and discounts to
 * a.Totales, and gives the first other line it recognises to the builder for its kind. The tests
 * run in a fixed order because one account can answer yes to more than one. The builders write
 * their texts first and then use one of two amount blocks, which also add to ImporteMP. A taken
 * line stays current, so the caller must advance the list before calling again, or the same line
 * is counted twice.
 */
#include "printing/receipt_tables/columna_medios.h"

#include "core/configuracion.h"
#include "core/formato.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"
#include "printing/receipt_tables/armado_recibo.h"
#include "printing/receipt_tables/clasificadores_cuentas.h"

#include <cmath>

namespace {

const QString kColumna4 = QStringLiteral("COLUMNA4");
const QString kColumna5 = QStringLiteral("COLUMNA5");
const QString kColumna6 = QStringLiteral("COLUMNA6");
const QString kColumna7 = QStringLiteral("COLUMNA7");
const QString kColumna8 = QStringLiteral("COLUMNA8");
const QString kColumna10 = QStringLiteral("COLUMNA10");
const QString kColumna12 = QStringLiteral("COLUMNA12");
const QString kColumna13 = QStringLiteral("COLUMNA13");
// The local currency's code in its four characters.
const QString kMonedaLocal = QStringLiteral("   1");

// Blanks count here: "d" equals "D", but an account with a trailing blank differs from the same
// one without it.
bool IgualColumnaMedios(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Gives back the code itself when the account has that means of payment, and an empty text
// otherwise; callers compare the result with what they passed. The means is written into the
// statement while the code is bound, so pass fixed codes such as "RI".
QString RetencionCon(ArmadoRecibo &a, const QString &codigo, const char *medio)
{
    if (codigo.isEmpty()) return {};
    const QVector<FilaComprobante> filas =
        a.lee(QStringLiteral("select * from ma_cuentas where codigo = ? and MedioDePago = '") + QLatin1StringView(medio)
                  + u'\'',
              {codigo});
    return filas.isEmpty() ? QString() : codigo;
}

// The amount of a line that prints: its Importe, which must not be null.
Currency ImporteImpreso(const FilaComprobante &linea)
{
    const QVariant importe = linea.valor(QStringLiteral("Importe"));
    // A null raises here so that a printed row cannot show a missing amount as a figure.
    if (importe.isNull())
        throw ErrorEjecucion(NumeroErrorRecibo::UsoInvalidoDeNull, QStringLiteral("Uso no valido de Null"));
    return Currency::desdeVariant(importe);
}

// A retention or discount line: adds its amount (as stored) to its total
// and takes the line. A line without an account is none of them.
bool TomaRetencionODescuento(ArmadoRecibo &a, const FilaComprobante &linea, const QString &cuenta)
{
    // Needed before the tests below: for an empty account they return an empty text, which equals
    // the account, and the line would be taken as an "other" retention.
    if (cuenta.trimmed().isEmpty()) return false;
    const Currency importe = Currency::desdeVariant(linea.valor(QStringLiteral("Importe")));
    // The result starts empty, so a test that does not finish counts as no, given that the account
    // is not blank.
    const auto prueba = [&](QString (*test)(ArmadoRecibo &, const QString &)) {
        QString r;
        a.paso([&] { r = test(a, cuenta); });
        return IgualColumnaMedios(r, cuenta);
    };
    if (prueba(EsCuentaRetencionOtra)) {
        a.paso([&] {
            // The setting named after the account splits this kind: with "SU" the amount goes to
            // RetSUSS, with anything else to RetOtras. For account 2105 the key is
            // "CTA_RET_OTRA_2105".
            const bool suss = IgualColumnaMedios(Cfg(QStringLiteral("CTA_RET_OTRA_") + cuenta), QStringLiteral("SU"));
            (suss ? a.Totales.RetSUSS : a.Totales.RetOtras) += importe;
        });
        return true;
    }
    // Pairs each test with the total it feeds, as a pointer to member; a new kind of retention
    // needs a total in TotalesRecibo and a line here.
    const struct {
        QString (*test)(ArmadoRecibo &, const QString &);
        Currency TotalesRecibo::*total;
    } retenciones[] = {
        {EsCuentaRetencionIVA, &TotalesRecibo::RetIVA},
        {EsCuentaRetencionIIBB, &TotalesRecibo::RetIIBB},
        {EsCuentaRetencionGanancias, &TotalesRecibo::RetGanancias},
    };
    for (const auto &r : retenciones) {
        if (prueba(r.test)) {
            a.Totales.*r.total += importe;
            return true;
        }
    }
    // ArmaColumnaMedios may have emptied the discount account; from then on no line is taken as a
    // discount.
    if (!a.CuentaDescuento.isEmpty() && IgualColumnaMedios(cuenta, a.CuentaDescuento)) {
        a.Totales.Descuentos += importe;
        return true;
    }
    return false;
}

// The amount block of cash and "DC" rows.
void ArmaImporteMedio(ArmadoRecibo &a, FilaRecibo &fila, const FilaComprobante &linea)
{
    // The sign is settled once and shared by the next steps, so the printed amount and the total
    // agree.
    Currency firmado;
    a.paso([&] {
        firmado = ImporteImpreso(linea);
        if (NiegaImporteMedio(a.tc, linea.texto(QStringLiteral("Debe-Haber")), a.Caso)) firmado = -firmado;
    });
    a.paso([&] { fila.pon(kColumna8, ImporteMedio(firmado)); });
    a.paso([&] { a.Totales.ImporteMP += firmado; });
    a.paso([&] { fila.pon(kColumna10, TextoValorRecibo(linea.valor(QStringLiteral("Moneda")))); });
    a.paso([&] { fila.pon(kColumna12, TextoValorRecibo(linea.valor(QStringLiteral("Cotizacion")))); });
    // Applied-driven builds stop here; the quantity in COLUMNA13 and the rate text in COLUMNA6
    // belong to entry-driven ones.
    if (a.Caso != CasoApareo::Asientos) return;
    a.paso([&] {
        const QVariant moneda = linea.valor(QStringLiteral("Moneda"));
        if (moneda.isNull())
            throw ErrorEjecucion(NumeroErrorRecibo::UsoInvalidoDeNull, QStringLiteral("Uso no valido de Null"));
        const QVariant importe = linea.valor(QStringLiteral("Importe"));
        if (DLL_Utilidades::ConvierteMoneda(moneda.toString()) > Currency::desdeEntero(1)) {
            // The amount in the line's currency.
            const QVariant cotizacion = linea.valor(QStringLiteral("Cotizacion"));
            if (cotizacion.isNull() || importe.isNull())
                throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
            const double tasa = cotizacion.toDouble();
            // Checked by hand because a floating-point division by zero gives infinity or NaN and
            // raises nothing.
            if (tasa == 0) throw ErrorEjecucion(NumeroErrorRecibo::DivisionPorCero, QStringLiteral("Division por cero"));
            // Uses the stored amount, not the signed one: 10000 at a rate of 800 gives 12.5
            // whichever side the line is on. COLUMNA13 takes the full quotient, and only the text
            // in COLUMNA6 is rounded.
            const double cantidad = Currency::desdeVariant(importe).aDouble() / tasa;
            fila.pon(kColumna13, TextoDeNumero(cantidad));
            // The printed amount is money: to the cent ("814,69", not the
            // quotient's "814,69000128075").
            fila.pon(kColumna6, QStringLiteral("Cotiz: ") + TextoValorRecibo(cotizacion) + QStringLiteral(" Cant: ")
                                    + TextoDeNumero(std::round(cantidad * 100.0) / 100.0));
        } else {
            fila.pon(kColumna13, TextoValorRecibo(importe));
        }
    });
}

// Cheque and card rows: the amount as stored, currency "   1".
void ArmaImporteValor(ArmadoRecibo &a, FilaRecibo &fila, const FilaComprobante &linea)
{
    // NiegaImporteMedio is not consulted, so a cheque or card adds to ImporteMP with its stored
    // sign whatever its side. The rate and quantity columns are not written.
    Currency importe;
    a.paso([&] { importe = ImporteImpreso(linea); });
    a.paso([&] { fila.pon(kColumna8, ImporteMedio(importe)); });
    a.paso([&] { a.Totales.ImporteMP += importe; });
    a.paso([&] { fila.pon(kColumna10, kMonedaLocal); });
}

} // namespace

// These four differ only in the code they ask for. They must keep one signature, since
// TomaRetencionODescuento calls them through a function pointer.
QString EsCuentaRetencionIVA(ArmadoRecibo &a, const QString &codigo) { return RetencionCon(a, codigo, "RI"); }
QString EsCuentaRetencionGanancias(ArmadoRecibo &a, const QString &codigo) { return RetencionCon(a, codigo, "RG"); }
QString EsCuentaRetencionIIBB(ArmadoRecibo &a, const QString &codigo) { return RetencionCon(a, codigo, "RB"); }
QString EsCuentaRetencionOtra(ArmadoRecibo &a, const QString &codigo) { return RetencionCon(a, codigo, "RO"); }

// Tells whether a cash or "DC" amount changes sign. A credit line of 500 in a "CB" document
// becomes -500 in either kind of build, while a debit line in a "PG" does so only in
// applied-driven ones. A side that is neither "D" nor "H" leaves the sign alone.
bool NiegaImporteMedio(const QString &tc, const QString &debeHaber, CasoApareo caso)
{
    const bool debe = IgualColumnaMedios(debeHaber, QStringLiteral("D"));
    const bool haber = IgualColumnaMedios(debeHaber, QStringLiteral("H"));
    if (EsTipoUnoDe(tc, {"CB", "CBFP"}) && haber) return true;
    return caso == CasoApareo::Aplicaciones && EsTipoUnoDe(tc, {"PG", "OPG", "PGFP"}) && debe;
}

// Serves cash and "DC" lines alike, and is the path on which the sign rule and the currency
// columns apply.
void ArmaFilaEfectivo(ArmadoRecibo &a, FilaRecibo &fila, const FilaComprobante &linea, const QString &descripcion)
{
    a.paso([&] { fila.pon(kColumna4, descripcion); });
    ArmaImporteMedio(a, fila, linea);
}

// Serves third-party cheques, the company's bank accounts and "DB" documents; what marks a cheque
// as its own is ChPropio on the line, not the test that chose this builder.
void ArmaFilaCheque(ArmadoRecibo &a, FilaRecibo &fila, const FilaComprobante &linea, const QString &descripcion)
{
    a.paso([&] {
        // A null mark is not the company's own.
        const QVariant marca = linea.valor(QStringLiteral("ChPropio"));
        const bool propio = !marca.isNull() && marca.toBool();
        fila.pon(kColumna4, propio ? descripcion + QStringLiteral("(Propio)") : descripcion);
    });
    a.paso([&] {
        // The number is put in capitals before the remark is added, so the remark keeps its
        // letters. With "ab123" and a remark of "20-111-3" the cell reads "AB123 (20/111/3)"; with
        // IncluirCuitLibrador off it reads "AB123".
        QString numero = linea.texto(QStringLiteral("NROCOMPROBANTEBANCARIO")).toUpper();
        const QString observacion = linea.texto(QStringLiteral("tj_observaciones")).trimmed();
        if (a.IncluirCuitLibrador && !observacion.isEmpty())
            numero += QStringLiteral(" (") + DLL_Utilidades::ReemplazaTexto(observacion, QStringLiteral("-"), QStringLiteral("/"))
                      + u')';
        fila.pon(kColumna5, numero);
    });
    a.paso([&] {
        const QString banco = linea.texto(QStringLiteral("IdBanco"));
        QString nombre;
        try {
            nombre = DLL_Utilidades::ValorNoNulo(a.base.ObtieneValorCampo(QStringLiteral("V_TA_BANCOS"), banco,
                                                                         QStringLiteral("DESCRIPCION"),
                                                                         QStringLiteral("IDBANCO")))
                         .toString();
        } catch (const ErrorEjecucion &) {
            a.base.Errors().Clear();
            throw;
        }
        // The code and the dash print even when the name is empty.
        fila.pon(kColumna6, banco + u'-' + nombre);
    });
    a.paso([&] { fila.pon(kColumna7, TextoValorRecibo(linea.valor(QStringLiteral("vencimiento")))); });
    ArmaImporteValor(a, fila, linea);
}

void ArmaFilaTarjeta(ArmadoRecibo &a, FilaRecibo &fila, const FilaComprobante &linea, const QString &descripcion)
{
    a.paso([&] { fila.pon(kColumna4, descripcion + QStringLiteral("(Propio)")); });
    a.paso([&] { fila.pon(kColumna5, linea.texto(QStringLiteral("TJ_NroCupon")).toUpper()); });
    a.paso([&] {
        const QVariant socio = linea.valor(QStringLiteral("TJ_NroSocio"));
        // A null member number leaves the cell null, where joining the texts would print the label
        // alone.
        if (socio.isNull()) fila.ponNulo(kColumna6);
        else fila.pon(kColumna6, QStringLiteral("Socio: ") + TextoValorRecibo(socio));
    });
    a.paso([&] { fila.pon(kColumna7, QStringLiteral(" Nº Cuotas ") + TextoValorRecibo(linea.valor(QStringLiteral("TJ_cuotas")))); });
    ArmaImporteValor(a, fila, linea);
}

// Returns at the first line taken, or at the end of the list with the row untouched. A retention
// or discount also ends the call: its amount goes to the totals and no column is written for it.
void ArmaColumnaMedios(ArmadoRecibo &a, FilaRecibo &fila)
{
    a.fijaPaso(QStringLiteral("ArmaColumnaMedios"));
    while (!a.Asientos.fin()) {
        const FilaComprobante linea = a.Asientos.actual();
        const QString cuenta = linea.texto(QStringLiteral("Cuenta"));
        // The applied list may run out before the entry lines do, so its end is checked before its
        // current row is read.
        const QString cuentaAplicada = a.Aplicadas.fin() ? QString() : a.Aplicadas.actual().texto(QStringLiteral("CUENTA"));

        // The line's start: the counterpart mark, the discount account, the
        // concept text.
        bool contrapartida = !a.cuenta.isEmpty() && IgualColumnaMedios(a.cuenta, cuenta) && IgualColumnaMedios(cuenta, cuentaAplicada);
        // The second way to be the counterpart: a cash or retention account equal to the
        // document's own, whatever the applied row's account is. The description found here is
        // dropped, as the cash test below reads its own.
        a.paso([&] {
            QString descripcion;
            if (!contrapartida && EsCuentaEfectivoORetencion({}, descripcion, cuenta) && IgualColumnaMedios(a.cuenta, cuenta))
                contrapartida = true;
        });
        // Changes the build's state, not just this line's: the account is not filled again here,
        // so later lines are affected too.
        if (!contrapartida && IgualColumnaMedios(a.CuentaDescuento, a.cuenta)) a.CuentaDescuento.clear();
        // The first line with a detail that is not blank gives the concept for the whole document;
        // later ones do not replace it.
        if (a.TextoConcepto.trimmed().isEmpty()) a.TextoConcepto = linea.texto(QStringLiteral("Detalle")).trimmed();

        // Must come before the cash test, since EsCuentaEfectivoORetencion also answers yes to
        // "RI", "RG", "RB" and "RO" and a retention would print as cash.
        if (TomaRetencionODescuento(a, linea, cuenta)) return;

        QString descripcion;
        bool es = false;
        a.paso([&] { es = EsCuentaEfectivoORetencion({}, descripcion, cuenta); });
        if (es && !contrapartida) {
            ArmaFilaEfectivo(a, fila, linea, descripcion);
            return;
        }
        bool terceros = false, banco = false, documento = false;
        a.paso([&] { terceros = EsCuentaChequeTerceros({}, descripcion, cuenta); });
        a.paso([&] {
            // A copy, because the classifier writes the row's own code into this argument.
            QString codigo = cuenta;
            banco = EsCuentaBancoCheque({}, codigo, {}, descripcion);
        });
        a.paso([&] {
            QString codigo = cuenta;
            documento = EsCuentaMedioDB({}, codigo, {}, descripcion);
        });
        // Cheques print even when the line is the counterpart; a "DB" document does not, and
        // neither do cash, cards and "DC".
        if (terceros || banco || (documento && !contrapartida)) {
            ArmaFilaCheque(a, fila, linea, descripcion);
            return;
        }
        es = false;
        a.paso([&] { es = EsCuentaTarjeta({}, descripcion, cuenta); });
        if (es && !contrapartida) {
            ArmaFilaTarjeta(a, fila, linea, descripcion);
            return;
        }
        es = false;
        a.paso([&] {
            QString codigo = cuenta;
            es = EsCuentaMedioDC({}, codigo, {}, descripcion);
        });
        if (es && !contrapartida) {
            // "DC" lines use the cash builder, which gives them the sign rule and, in entry-driven
            // builds, the quantity in their currency.
            ArmaFilaEfectivo(a, fila, linea, descripcion);
            return;
        }
        // No kind takes the line: passed over for good.
        a.Asientos.siguiente();
    }
}
