#pragma once
// A budget published for its customer: exported (the HTML page and the
// attachment, a PDF by default) into a send folder, uploaded as "<id>.PDF"
// into the installation's budgets folder of the document server, recorded
// once per account and budget in MA_CUENTAS_ARCHIVOS_RELACIONADOS, and the
// sending form's message made the budget link alone. The sending form's
// ObtenerLink takes this branch when it is not asked only to refresh the link.

#include <QString>
#include <QStringList>

class DLL_BaseDatos;
class FrmEnviar;

// The budget's documents in the send folder: "<account>.htm" and
// "<account>1.<format>" (its PDF, "<account>1.PDF", by default).
struct DocumentosPresupuesto {
    QString html, adjunto;
    QStringList noEscritos;
};
DocumentosPresupuesto GeneraDocumentosPresupuesto(const QString &TC, const QString &Suc, const QString &Nro,
                                                  const QString &Letra, const QString &Cuenta, const QString &id);

// The row of an account's budget, and its recording.
QString SentenciaPublicacionPresupuesto();
QString SentenciaRegistraPresupuesto();
// Records the upload once; true when a row was added.
bool RegistraPublicacionPresupuesto(DLL_BaseDatos &base, const QString &Cuenta, const QString &id,
                                    const QString &esPresupuesto);

// The publishing on the form (its TC, Cuenta and idcomprobante), with the
// contact id the link names. Errors are raised to the caller.
void PublicaPresupuesto(FrmEnviar &f, const QString &Suc, const QString &Nro, const QString &Letra,
                        const QString &idContacto, const QString &Archivo, QString &ArchivoAdjunto);
