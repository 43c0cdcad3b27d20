#pragma once
// The other concepts of a voucher's build: its "OC" observations (a free
// text with an amount, an amount without IVA, a trip date and a trip
// number), one "OC" row each under the band "Otros Conceptos -
// Observaciones - Comentarios".

#include <QString>
#include <QVariant>

class CorridaImpresion;
struct ComprobanteImpresion;

inline const QString kTituloOtrosConceptos = QStringLiteral("Otros Conceptos - Observaciones - Comentarios");

// The two amount columns of an observation: the line's amount (the amount
// without IVA on a voucher of letter A, the last character of its id; the
// amount otherwise) and the amount without IVA, each as a printed amount,
// or empty when zeros are ignored ("IgnoraImportesCeroEnOC") and it is 0.
struct ImportesOtroConcepto {
    QString importe;       // COLUMNA6
    QString importeSinIva; // COLUMNA7
};
ImportesOtroConcepto ImportesDeOtroConcepto(const QString &IdComprobante, const QVariant &Importe,
                                            const QVariant &ImporteSinIva, bool IgnoraCeros);

// Writes the voucher's "OC" observations in ID order (none on a build for
// one task); no band when it has none.
void AgregaLineasOtrosConceptos(CorridaImpresion &corrida, const ComprobanteImpresion &c);
