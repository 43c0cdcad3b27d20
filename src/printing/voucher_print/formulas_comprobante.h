#pragma once
// The formula lines a printed voucher's report receives besides its rows:
// the company's name, address, VAT condition and tax number, the caller's
// own lines, the payment footer of invoices, and the sets passed with each
// copy (the electronic set, the company set of work-order reports and the
// copy label). Values are quoted with their quotes doubled, so that a value
// holding "'" reaches the report whole.

#include "core/empresa.h"
#include "platform/currency.h"

#include <QString>
#include <QStringList>

// "Nombre = '" + valor + "'" given the text up to the opening quote.
QString LineaFormula(const QString &inicio, const QString &valor);

struct FormulasComprobante {
    // The list handed to the report: always ending with one blank entry.
    QStringList lista{QString()};
    QString direccion;      // the address line of the general settings
    DatosEmpresa empresa;
    // The company texts of the work-order reports (blank for stock vouchers).
    QString textoDireccion, textoLocalidad, textoCodigoPostal, textoTelefono;

    void agrega(const QString &linea);
    // The five lines of an electronic voucher's copy.
    QStringList conjuntoElectronico(const QString &etiqueta) const;
    // The five lines of a work-order report ("T3", "LQ"); "Nombre" read now.
    QStringList conjuntoEmpresa() const;
};
// The copy label line, as formula line 4 of five.
QStringList LineasEtiqueta(const QString &etiqueta);

// The header lines, the VAT and tax-number lines and the caller's lines.
void ArmaFormulasComprobante(const QString &TC, const QString &IdComprobante, const QString &TipoImpresion,
                             const QStringList &FormulasAdicionales, bool EsStock, FormulasComprobante &f);

// The issuing company's texts as the forms print them, one formula line
// each ("EmisorNombre", "EmisorDomicilio", "EmisorLocalidad",
// "EmisorTelefono", "EmisorCondicionIva", "EmisorCuit",
// "EmisorIngresosBrutos", "EmisorInicioActividades", "EmisorCbu" for the
// MiPyME credit invoices), and for receipts and
// payment orders the voucher's own amount in words
// ("ImporteComprobanteEnLetras"). Added after the lines above, for every
// voucher that gets the header lines.
void AgregaDatosEmisor(const QString &TC, const QString &IdComprobante, bool EsStock, FormulasComprobante &f);
// The locality line of an address: the postal code in brackets, the
// locality and the province (the province left out when it is the locality).
QString LineaLocalidad(const QString &codigoPostal, const QString &localidad, const QString &provincia);

// The payment footer of an invoice: lead-in, each means' label and amount
// (blank when zero) and the legend.
QString LineaPieDePagina(const QString (&etiquetas)[4], const Currency (&importes)[4], const QString &leyenda);
// For "FC" and "FP": the footer of how the invoice was paid.
void AgregaPieDePagina(const QString &TC, const QString &IdComprobante, FormulasComprobante &f);
