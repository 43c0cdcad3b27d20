/*
 * Writes a voucher's texts into AUX_MV_CPTE in two ways: AgregaEncabezado and AgregaPieDePagina
 * insert rows of their own, while the three Actualiza functions update the rows the voucher
 * already has. The updates therefore have to come after the rows of the other sections, which is
 * the order PasosComprobante gives. Conditions and their value lists are filled by
 * CorridaImpresion, and the values must be passed in the order of the placeholders.
 */
#include "printing/voucher_tables/encabezado_pie.h"

#include "core/configuracion.h"
#include "core/formato.h"
#include "core/importe_letras.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/tablas_impresion.h"

namespace {

// Width of AUX_MV_CPTE.FormaDePago.
constexpr int kAnchoFormaDePago = 250;

// The first observation of a kind, or nothing.
std::optional<QString> Observacion(CorridaImpresion &corrida, const ComprobanteImpresion &c, const QString &tipo)
{
    QVariantList valores;
    const QString filtro = corrida.filtroComprobante(c, valores);
    Recordset rs;
    corrida.abre(QStringLiteral("SELECT Observacion FROM V_MV_CPTE_Observ ") + filtro + QStringLiteral(" AND Tipo_Obs = ? "),
                 valores << tipo, rs);
    // No row and a row with a null text differ: the second still counts as an observation, so the
    // header does not fall back to "." and a footer row is written.
    if (rs.vacio()) return std::nullopt;
    return DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString();
}

} // namespace

QString ImporteLetrasComprobante(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    const QString importe = TextoDeNumero(Currency::desdeVariant(c.fila.valor(QStringLiteral("Importe"))));
    const QString moneda = c.fila.texto(QStringLiteral("Moneda"));
    // The code is compared as an amount: "2" looks up its description in ta_monedas, "1" gives
    // Pesos without a query.
    if (DLL_Utilidades::ConvierteMoneda(moneda) > Currency::desdeEntero(1)) {
        const QString descripcion = DLL_Utilidades::ValorNoNulo(
            corrida.valor(QStringLiteral("SELECT Descripcion FROM ta_monedas WHERE Codigo = ?"),
                          {DLL_Utilidades::FormateaCodigo(moneda, 4)})).toString();
        return ImporteEnLetras(importe, 0, descripcion, QStringLiteral("Centavos"));
    }
    return ImporteEnLetras(importe, 0, QStringLiteral("Pesos"), QStringLiteral("Centavos"));
}

QString TextoEncabezado(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    return Observacion(corrida, c, QStringLiteral("EN")).value_or(QStringLiteral("."));
}

void AgregaEncabezado(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    corrida.agregaFila(c, {{QStringLiteral("Tipo"), TipoFila::EncabezadoPie},
                           {QStringLiteral("Encabezado"), TextoEncabezado(corrida, c)}});
}

void AgregaPieDePagina(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    const std::optional<QString> pie = Observacion(corrida, c, QStringLiteral("PP"));
    if (!pie) return;
    corrida.agregaFila(c, {{QStringLiteral("Tipo"), TipoFila::EncabezadoPie}, {QStringLiteral("PieDePagina"), *pie}});
}

void ActualizaImporteEnLetras(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    // The new text goes first in the list because its placeholder, in SET, stands before those of
    // the condition; the other two updates do the same.
    QVariantList valores{u' ' + c.ImporteLetras};
    QVariantList clave;
    const QString condicion = corrida.condicionFilas(c, clave);
    corrida.ejecuta(QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ?") + condicion, valores << clave);
}

void ActualizaEncabezado(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    QVariantList valores{TextoEncabezado(corrida, c)};
    QVariantList clave;
    const QString condicion = corrida.condicionFilas(c, clave);
    corrida.ejecuta(QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado = ?") + condicion, valores << clave);
}

void ActualizaFormaDePago(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    const QString unidad = c.fila.texto(QStringLiteral("UNegocio"));
    if (unidad.isEmpty()) return;
    // The unit is trimmed here, so blanks around it do not end up in the setting's name.
    const QString texto = DLL_Utilidades::AlineaIzquierda(
        CfgAux(QStringLiteral("FormaDePago_UN_") + unidad.trimmed()).trimmed(), kAnchoFormaDePago);
    if (texto.isEmpty()) return;
    QVariantList valores{texto};
    QVariantList clave;
    const QString condicion = corrida.condicionFilas(c, clave);
    corrida.ejecuta(QStringLiteral("UPDATE Aux_MV_Cpte SET FormaDePago = ?") + condicion, valores << clave);
}
