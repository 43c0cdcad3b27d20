/*
 * Builds the text lines, each of the shape name = 'value', that carry company and voucher data to
 * a report. ArmaFormulasComprobante has to run first: it loads the company data into the
 * FormulasComprobante and starts its list afresh, so lines added earlier would be lost.
 * AgregaDatosEmisor then reads that company data and appends to the same list, as
 * AgregaPieDePagina does for invoices. The sets for single copies are returned apart and leave the
 * list alone.
 */
#include "printing/voucher_print/formulas_comprobante.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/importe_letras.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "printing/dispatch/resumen_medios_pago.h"

QString LineaFormula(const QString &inicio, const QString &valor)
{
    // `inicio` already holds the opening quote, so only the closing one is added: "Nombre = '"
    // with O'Higgins gives Nombre = 'O''Higgins'.
    return inicio + QString(valor).replace(u'\'', QStringLiteral("''")) + u'\'';
}

void FormulasComprobante::agrega(const QString &linea)
{
    // Fills the blank entry at the end and adds a new one, so [""] becomes ["X", ""]. The list
    // must never be empty when this is called, since last() needs an element.
    lista.last() = linea;
    lista << QString();
}

QStringList FormulasComprobante::conjuntoElectronico(const QString &etiqueta) const
{
    // The names do not match their contents here: Localidad carries the gross income number,
    // Direccion the start of activities, Encabezado the address and CodigoPostal the copy label. A
    // form reading these lines depends on that arrangement.
    return {LineaFormula(QStringLiteral("NombreEmpresa='"), empresa.Nombre),
            LineaFormula(QStringLiteral("Localidad='"), QStringLiteral("Ingresos Brutos: ") + empresa.IngresosBrutos),
            LineaFormula(QStringLiteral("Direccion='"),
                         QStringLiteral("Inicio de Actividades: ") + empresa.InicioActividades),
            LineaFormula(QStringLiteral("Encabezado='"), direccion),
            LineaFormula(QStringLiteral("CodigoPostal='"), etiqueta) + u' '};
}

QStringList FormulasComprobante::conjuntoEmpresa() const
{
    // The last four texts are the ones ArmaFormulasComprobante stored, so they are blank until it
    // has run for a voucher that is not a stock one.
    return {LineaFormula(QStringLiteral("Empresa='"), Cfg(QStringLiteral("Nombre"))), textoDireccion, textoLocalidad,
            textoCodigoPostal, textoTelefono};
}

QStringList LineasEtiqueta(const QString &etiqueta)
{
    return {QString(), QString(), QString(), LineaFormula(QStringLiteral("Encabezado = '"), etiqueta), QString()};
}

namespace {

// Compares trimmed and in any letter case, so a type padded to a fixed width, such as "  FC",
// still matches "FC".
bool tcEn(const QString &tc, std::initializer_list<const char *> lista)
{
    for (const char *t : lista)
        if (tc.trimmed().compare(QLatin1StringView(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The company's VAT condition code: the company data's, or the setting's
// other name for it.
QString codigoCondicionIvaEmpresa(const DatosEmpresa &e)
{
    const QString codigo = e.CondicionIva.trimmed();
    return codigo.isEmpty() ? Cfg(QStringLiteral("CONDIVA")).trimmed() : codigo;
}

// The TA_CONDIVA description of a VAT condition code, stored right-aligned
// ("   1") whatever way it was written; blank when no row has that code.
QString descripcionCondicionIva(DLL_BaseDatos &base, const QString &codigo)
{
    // A blank code returns before the query, so callers can tell "no description" by an empty text
    // alone.
    if (codigo.trimmed().isEmpty()) return {};
    const QVariant d = base.ObtieneValorCampo(QStringLiteral("TA_CONDIVA"), DLL_Utilidades::FormateaCodigo(codigo.trimmed(), 4),
                                              QStringLiteral("DESCRIPCION"), QStringLiteral("Codigo"));
    return DLL_Utilidades::ValorNoNulo(d).toString().trimmed();
}

} // namespace

void ArmaFormulasComprobante(const QString &TC, const QString &IdComprobante, const QString &TipoImpresion,
                             const QStringList &FormulasAdicionales, bool EsStock, FormulasComprobante &f)
{
    DLL_BaseDatos &base = Contexto().gBase();
    QString unidad;
    // Only these types have their business unit looked up. For the others, or when the voucher has
    // no row, `unidad` stays blank and the company data is loaded with a blank unit.
    if (tcEn(TC, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "NDFP", "FP", "NP", "GF", "TK", "TKFC", "CB",
                  "CBFP", "CBCT", "OPG", "PG", "REC"})) {
        Recordset rs;
        if (!base.AbreRecordset(QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = ? AND IDCOMPROBANTE = ?"), rs,
                                Cursor::SoloAdelante, Bloqueo::SoloLectura, {TC, IdComprobante}))
            LanzaErrorBase(base);
        if (!rs.vacio()) unidad = DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString();
    }
    // Cleared first, so that nothing of a voucher handled before stays in fields the load does not
    // fill.
    f.empresa = DatosEmpresa{};
    CargaDatosEmpresa(unidad, f.empresa);

    const QString localidad = Cfg(QStringLiteral("LOCALIDAD"));
    const QString cpostal = Cfg(QStringLiteral("CPOSTAL"));
    const QString telefono = Cfg(QStringLiteral("TELEFONO")).trimmed();
    // Gives a line such as "Mitre 100 (2000) Rosario - Santa Fe Tel:123". The brackets, the dash
    // and "Tel:" are written even when their settings are blank.
    f.direccion = Cfg(QStringLiteral("CALLE")).trimmed() + u' ' + Cfg(QStringLiteral("NUMERO")).trimmed() +
                  QStringLiteral(" (") + cpostal.trimmed() + QStringLiteral(") ") +
                  Cfg(QStringLiteral("Localidad")).trimmed() + QStringLiteral(" - ") +
                  Cfg(QStringLiteral("PROVINCIA")).trimmed() + QStringLiteral(" Tel:") + telefono;

    // Starts the list again with its one blank entry, which agrega relies on.
    f.lista = QStringList{QString()};
    if (!tcEn(TC, {"IR"}) && !EsStock) {
        f.agrega(LineaFormula(QStringLiteral("NombreEmpresa = '"), f.empresa.Nombre));
        f.agrega(LineaFormula(QStringLiteral("Direccion = '"), f.direccion));
        f.agrega(LineaFormula(QStringLiteral("Localidad= '"), localidad));
        f.agrega(LineaFormula(QStringLiteral("CodigoPostal= '"), cpostal));
        f.agrega(LineaFormula(QStringLiteral("Telefono= 'Telefono:"), telefono));
    }
    // Unlike the header lines above, these texts are also set for "IR"; stock vouchers leave them
    // untouched.
    if (!EsStock) {
        f.textoDireccion = LineaFormula(QStringLiteral("Direccion = '"), f.direccion);
        f.textoLocalidad = LineaFormula(QStringLiteral(" Localidad= '"), localidad);
        f.textoCodigoPostal = LineaFormula(QStringLiteral("CodigoPostal= '"), cpostal);
        f.textoTelefono = LineaFormula(QStringLiteral("Telefono= 'Telefono:"), telefono);
    }
    const QString tipo = TipoImpresion.trimmed();
    // These print types go without the VAT condition and the tax number, whatever the voucher
    // type.
    const bool sinIva = tipo.compare(QStringLiteral("STK5"), Qt::CaseInsensitive) == 0 ||
                        tipo.compare(QStringLiteral("STK7"), Qt::CaseInsensitive) == 0 ||
                        tipo.compare(QStringLiteral("RMC"), Qt::CaseInsensitive) == 0 ||
                        tipo.compare(QStringLiteral("STK5CLIENTE"), Qt::CaseInsensitive) == 0;
    if (!sinIva && !tcEn(TC, {"T3", "IR"}) && !EsStock) {
        // The same condition the issuer's texts print (EmisorCondicionIva).
        const QString condicion = descripcionCondicionIva(base, codigoCondicionIvaEmpresa(f.empresa));
        f.agrega(LineaFormula(QStringLiteral("Condicion IVA= 'IVA:"), condicion));
        f.agrega(LineaFormula(QStringLiteral("CUIT= 'CUIT:"), f.empresa.Cuit));
    }
    if (!EsStock)
        for (const QString &l : FormulasAdicionales) f.agrega(l);
}

// Entry i of `etiquetas` belongs to entry i of `importes`. With "Efectivo" and 100 in the first
// place and a legend "Gracias", the text opens with "Su pago: Efectivo 100" and closes with "->
// (Gracias)". With all amounts at zero the same legend stands without lead-in, arrow or brackets.
QString LineaPieDePagina(const QString (&etiquetas)[4], const Currency (&importes)[4], const QString &leyenda)
{
    bool sinEtiquetas = true;
    // One label that is not blank is enough to keep the lead-in.
    for (const QString &e : etiquetas) sinEtiquetas = sinEtiquetas && e.trimmed().isEmpty();
    QString inicio = sinEtiquetas ? QString() : QStringLiteral("Su pago: ");
    QString texto = leyenda.trimmed();
    if (!texto.isEmpty()) {
        // The test is on the sum, not on each amount, and is made only when there is a legend;
        // without one the lead-in depends on the labels alone.
        const Currency suma = importes[0] + importes[2] + importes[1] + importes[3];
        if (suma != Currency()) texto = QStringLiteral("                      -> (") + texto + u')';
        else inicio.clear();
    }
    QString a[4];
    for (int i = 0; i < 4; ++i) a[i] = importes[i] == Currency() ? QString() : TextoDeNumero(importes[i]);
    return LineaFormula(QStringLiteral("PieDePagina = '"), inicio + etiquetas[0] + u' ' + a[0] + u' ' + etiquetas[1] +
                                                              u' ' + a[1] + u' ' + etiquetas[2] + u' ' + a[2] +
                                                              etiquetas[3] + u' ' + a[3] + texto);
}

void AgregaPieDePagina(const QString &TC, const QString &IdComprobante, FormulasComprobante &f)
{
    if (!tcEn(TC, {"FC", "FP"})) return;
    QString e[4];
    Currency a[4];
    // The output arguments are interleaved: the first two amounts come before the labels, the
    // other two after the label each belongs to. Keeping label and amount on the same index is
    // what lets the footer pair them.
    ResumenMediosDePago(TC, IdComprobante, a[0], a[1], e[0], e[1], e[2], a[2], e[3], a[3]);
    f.agrega(LineaPieDePagina(e, a, Cfg(QStringLiteral("LEYENDACOMPROBANTES"))));
}

// "2000", "Rosario" and "Santa Fe" give "(2000) Rosario - Santa Fe"; "Salta" with province "SALTA"
// and no code gives just "Salta". The dash is written only when something stands before the
// province.
QString LineaLocalidad(const QString &codigoPostal, const QString &localidad, const QString &provincia)
{
    QStringList partes;
    if (!codigoPostal.trimmed().isEmpty()) partes << u'(' + codigoPostal.trimmed() + u')';
    if (!localidad.trimmed().isEmpty()) partes << localidad.trimmed();
    QString r = partes.join(u' ');
    if (!provincia.trimmed().isEmpty() && provincia.trimmed().compare(localidad.trimmed(), Qt::CaseInsensitive) != 0)
        r += (r.isEmpty() ? QString() : QStringLiteral(" - ")) + provincia.trimmed();
    return r;
}

void AgregaDatosEmisor(const QString &TC, const QString &IdComprobante, bool EsStock, FormulasComprobante &f)
{
    if (EsStock || tcEn(TC, {"IR"})) return;
    DLL_BaseDatos &base = Contexto().gBase();
    const DatosEmpresa &e = f.empresa;
    // A unit of its own legal identity prints its own address; the others the company's.
    QString domicilio, localidad;
    const QString general = (Cfg(QStringLiteral("CALLE")).trimmed() + u' ' + Cfg(QStringLiteral("NUMERO")).trimmed()).trimmed();
    const QString piso = (Cfg(QStringLiteral("PISO")).trimmed() + u' ' + Cfg(QStringLiteral("Departamento")).trimmed()).trimmed();
    // Extra spaces are collapsed on both sides of the comparison, so an address that differs from
    // the company's only in spacing or letter case counts as the same one.
    const QString propio = e.Domicilio.simplified();
    if (!propio.isEmpty() && propio.compare((general + u' ' + piso).simplified(), Qt::CaseInsensitive) != 0) {
        // `localidad` stays blank on this path; the telephone rule below uses that to recognise a
        // unit with its own address.
        domicilio = propio;
    } else {
        domicilio = piso.isEmpty() ? general : general + u' ' + piso;
        localidad = LineaLocalidad(Cfg(QStringLiteral("CPOSTAL")), Cfg(QStringLiteral("LOCALIDAD")),
                                   Cfg(QStringLiteral("PROVINCIA")));
    }
    // The VAT condition is a code of TA_CONDIVA; a text that is no code is
    // printed as it stands. The company's condition has two names.
    QString condicion = codigoCondicionIvaEmpresa(e);
    // The lookup pads the code to four places; when it finds no row the text kept in `condicion`
    // is the one printed.
    const QString descripcion = descripcionCondicionIva(base, condicion);
    if (!descripcion.isEmpty()) condicion = descripcion;
    // The company's telephone is its own address's: a unit with an address of its own has none here.
    const QString telefono = localidad.isEmpty() && !domicilio.isEmpty() && domicilio == propio ? QString()
                                                                                                : Cfg(QStringLiteral("TELEFONO")).trimmed();
    f.agrega(LineaFormula(QStringLiteral("EmisorNombre = '"), e.Nombre.trimmed()));
    f.agrega(LineaFormula(QStringLiteral("EmisorDomicilio = '"), domicilio));
    f.agrega(LineaFormula(QStringLiteral("EmisorLocalidad = '"), localidad));
    // The line is added even without a number, but then with an empty value, so "Tel: " does not
    // print on its own.
    f.agrega(LineaFormula(QStringLiteral("EmisorTelefono = '"), telefono.isEmpty() ? QString() : QStringLiteral("Tel: ") + telefono));
    f.agrega(LineaFormula(QStringLiteral("EmisorCondicionIva = '"), condicion));
    f.agrega(LineaFormula(QStringLiteral("EmisorCuit = '"), e.Cuit.trimmed()));
    f.agrega(LineaFormula(QStringLiteral("EmisorIngresosBrutos = '"), e.IngresosBrutos.trimmed()));
    f.agrega(LineaFormula(QStringLiteral("EmisorInicioActividades = '"), e.InicioActividades.trimmed()));
    // The account MiPyME credit invoices are paid into.
    f.agrega(LineaFormula(QStringLiteral("EmisorCbu = '"), Cfg(QStringLiteral("CBU")).trimmed()));

    // A receipt's or a payment order's own amount, in words: what it prints as its total.
    if (!tcEn(TC, {"CB", "CBFP", "CBCT", "PG", "OPG", "PGFP", "REC"})) return;
    QVariant importe, moneda;
    // The second table is asked only when the first has no row for the voucher; the first row
    // found supplies both the amount and the currency.
    for (const char *tabla : {"V_MV_CPTE", "C_MV_CPTE"}) {
        Recordset rs;
        if (!base.AbreRecordset(QStringLiteral("SELECT IMPORTE, MONEDA FROM %1 WHERE TC = ? AND IDCOMPROBANTE = ?").arg(QLatin1StringView(tabla)),
                                rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                {DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4), IdComprobante}))
            LanzaErrorBase(base);
        if (!rs.vacio()) {
            importe = rs.valor(0);
            moneda = rs.valor(1);
            break;
        }
    }
    // Covers a voucher found in neither table and one whose amount is null: both go without the
    // words and without "MonedaComprobante".
    if (importe.isNull()) return;
    // Its amount is in its own currency: a receipt in dollars says so, in
    // words and beside its total ("MonedaComprobante"), as a voucher does.
    QString palabra = QStringLiteral("Pesos");
    const QString codigo = DLL_Utilidades::ValorNoNulo(moneda).toString().trimmed();
    // The code is compared as a number: a blank one or "1" stays in Pesos, while "2" is looked up
    // in ta_monedas as "   2" and its description, when there is one, names the currency.
    if (!codigo.isEmpty() && DLL_Utilidades::ConvierteMoneda(codigo) > Currency::desdeEntero(1)) {
        const QString descripcion =
            DLL_Utilidades::ValorNoNulo(base.ObtieneValorCampo(QStringLiteral("ta_monedas"), DLL_Utilidades::FormateaCodigo(codigo, 4),
                                                               QStringLiteral("Descripcion"), QStringLiteral("Codigo")))
                .toString()
                .trimmed();
        if (!descripcion.isEmpty()) {
            palabra = descripcion;
            f.agrega(LineaFormula(QStringLiteral("MonedaComprobante = '"), descripcion));
        }
    }
    f.agrega(LineaFormula(QStringLiteral("ImporteComprobanteEnLetras = '"),
                          ImporteEnLetras(TextoDeNumero(Currency::desdeVariant(importe)), 0, palabra, QStringLiteral("Centavos"))
                              .trimmed()));
}
