/*
 * Produces a budget's documents, uploads the attachment to the document server and leaves the
 * sending form ready with the budget link. PublicaPresupuesto drives the sequence: it generates
 * the documents when the caller brings no file, uploads, checks the resulting link, records the
 * publication and only then changes the form. Each failure is thrown before the steps that depend
 * on it, so a failed upload leaves neither a row nor a new message text. Generation works through
 * the shared DLL_Print object of the context, whose properties must be set before each print.
 */
#include "sending/publicacion_presupuesto.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/exportar.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/salida_reporte_componente.h"
#include "platform/utilidades.h"
#include "printing/voucher_print/imprimir_comprobante.h"
#include "printing/voucher_tables/generador_comprobantes.h"
#include "sending/documento_web.h"
#include "sending/documentos_mail.h"
#include "sending/frm_enviar.h"
#include "sending/mail_automatico.h"
#include "ui/framework/navegador.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

// Prints the same voucher twice through the shared printer object, first as the HTML page and then
// in the configured attachment format. An attachment that does not appear on disk is reported in
// noEscritos instead of thrown, so the caller decides what to do.
DocumentosPresupuesto GeneraDocumentosPresupuesto(const QString &TC, const QString &Suc, const QString &Nro,
                                                  const QString &Letra, const QString &Cuenta, const QString &id)
{
    DocumentosPresupuesto d;
    DLL_Print &imp = Contexto().gImpresion();
    const QString carpeta = CreaCarpetaEnvio();
    d.html = ArchivoEnvioSeguro(carpeta, Cuenta + QStringLiteral(".htm"));
    imp.AsignaPropiedad(QStringLiteral("PrintFileName"), d.html);
    imp.AsignaPropiedad(QStringLiteral("PrintFileType"), QStringLiteral("22"));
    imp.Destino = DLL_Print::DestinoArchivo;
    QString tipo = TC;
    ArmaAuxComprobante(tipo, Suc, Nro, Letra, QStringLiteral("0"), 3);

    // These variables live outside the lambda, so both prints work on the same ones; the flags,
    // the date and the file name start afresh in each call.
    QStringList orden{QString()}, formulas{QString()};
    QString seleccion;
    int destino = DLL_Print::DestinoArchivo;
    const auto imprime = [&] {
        bool soloTipo = false, esContable = false, unaCopia = true;
        QString fecha, archivo;
        ImprimirComprobante(TC, id, QStringLiteral("0"), TC.trimmed(), orden, seleccion, formulas, destino, soloTipo,
                            fecha, archivo, esContable, unaCopia);
    };
    imprime();

    const FormatoAdjunto f = FormatoAdjuntoDe(Cfg(kClaveFormatoAdjunto));
    d.adjunto = ArchivoEnvioSeguro(carpeta, Cuenta + QStringLiteral("1.") + f.extension);
    imp.AsignaPropiedad(QStringLiteral("PrintFileName"), d.adjunto);
    imp.AsignaPropiedad(QStringLiteral("PrintFileType"), f.tipoArchivo.value_or(0));
    // A file left by an earlier run would pass the existence checks below; with it removed,
    // finding the file means this run wrote it.
    QFile::remove(d.adjunto);
    // Taken again from the printer object, because the first print received this variable by way
    // of the lambda.
    destino = imp.Destino;
    imprime();

    if (FormatoAdjuntoDe(Cfg(kClaveFormatoAdjunto)).convierteAPdf) {
        const QString pdf = ArchivoEnvioSeguro(carpeta, Cuenta + QStringLiteral("1.PDF"));
        QFile::remove(pdf);
        // Without the intermediate file there is nothing to convert, and its own path is the one
        // reported.
        if (!QFileInfo::exists(d.adjunto)) {
            d.noEscritos << d.adjunto;
        } else {
            ExportarArchivo(d.adjunto, pdf, FormatoExportacion::Pdf);
        }
        d.adjunto = pdf;
    }
    // Skipped when the intermediate file was already noted, so one failure is not listed twice.
    if (!QFileInfo::exists(d.adjunto) && d.noEscritos.isEmpty()) d.noEscritos << d.adjunto;
    return d;
}

QString SentenciaPublicacionPresupuesto()
{
    return QStringLiteral("Select * from MA_CUENTAS_ARCHIVOS_RELACIONADOS where CUENTA = ? AND NroPresupuesto = ?");
}

QString SentenciaRegistraPresupuesto()
{
    return QStringLiteral("INSERT INTO MA_CUENTAS_ARCHIVOS_RELACIONADOS (CUENTA,RUTA_ARCHIVO,OBSERVACIONES, "
                          "EsPresupuesto,NroPresupuesto) VALUES (?, ?, ?, ?, ?)");
}

// Looks for the row first and inserts only when there is none, so publishing the same budget again
// keeps the first row, its esPresupuesto value included. A database error in either statement is
// thrown, so false means just that the row existed.
bool RegistraPublicacionPresupuesto(DLL_BaseDatos &base, const QString &Cuenta, const QString &id,
                                    const QString &esPresupuesto)
{
    const QString cuenta = Cuenta.trimmed(), nro = id.trimmed();
    Recordset rs;
    if (!base.AbreRecordset(SentenciaPublicacionPresupuesto(), rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                            {cuenta, nro}))
        LanzaErrorBase(base);
    const bool nuevo = rs.vacio();
    // The answer is kept in nuevo because the recordset is closed before the insert uses the same
    // connection.
    base.CierraRecordset(rs);
    if (!nuevo) return false;
    const QString nombre = nro + QStringLiteral(".PDF");
    if (!base.EjecutaSQL(SentenciaRegistraPresupuesto(), {cuenta, nombre, nombre, esPresupuesto, nro}))
        LanzaErrorBase(base);
    return true;
}

void PublicaPresupuesto(FrmEnviar &f, const QString &Suc, const QString &Nro, const QString &Letra,
                        const QString &idContacto, const QString &Archivo, QString &ArchivoAdjunto)
{
    // With a file given, generation is skipped and ArchivoAdjunto is uploaded as the caller passed
    // it.
    QString archivo = Archivo;
    if (archivo.isEmpty()) {
        const DocumentosPresupuesto d = GeneraDocumentosPresupuesto(f.TC, Suc, Nro, Letra, f.Cuenta, f.idcomprobante);
        archivo = d.html;
        ArchivoAdjunto = d.adjunto;
        if (!d.noEscritos.isEmpty())
            throw ErrorEjecucion(NumeroError::ArchivoNoEncontrado,
                                 QStringLiteral("No se pudo generar el documento del presupuesto ") +
                                     d.noEscritos.join(QStringLiteral(", ")),
                                 QStringLiteral("ObtenerLink"));
    }
    // Published as "<id>.PDF" in the budgets folder, whatever its format.
    const QString id = f.idcomprobante.trimmed();
    QString nombre = id, extension = QStringLiteral("PDF");
    bool mantener = true;
    f.uploadAdjuntoWeb(ArchivoAdjunto, nombre, extension, mantener, false, true);
    // For id "1234" the link must end in "/PRESUPUESTOS/1234.PDF", compared with letter case.
    const QString publicado = u'/' + id + QStringLiteral(".PDF");
    // A budget the server does not serve is neither recorded nor linked.
    if (EsErrorSubida(f.LinkAdjunto()) || !f.LinkAdjunto().endsWith(QStringLiteral("/PRESUPUESTOS") + publicado))
        throw ErrorEjecucion(NumeroError::ArchivoNoEncontrado,
                             QStringLiteral("No se pudo publicar el presupuesto ") + id +
                                 QStringLiteral(" en el servidor de documentos") +
                                 (f.MotivoSubida().isEmpty() ? QString() : QStringLiteral(": ") + f.MotivoSubida()),
                             QStringLiteral("ObtenerLink"));

    const QString ancla = AnclaPresupuesto(ObtenerLinkPresupuesto(f.Cuenta, idContacto), f.TC, f.LinkPresupuesto());
    const QString esPresupuesto = LlevaLinkPresupuesto(f.TC, f.LinkPresupuesto()) ? QStringLiteral("1")
                                                                                  : QStringLiteral("0");
    RegistraPublicacionPresupuesto(Contexto().gBase(), f.Cuenta, f.idcomprobante, esPresupuesto);

    if (f.WebBrowser1()) f.WebBrowser1()->widget()->hide();
    f.PonTexto(QStringLiteral("Mensaje"), ancla);
    f.txtAttach->setText(ArchivoAdjunto);
    f.MostrarAntes = true;
    // The page has served its purpose by now, even when the caller supplied it; the attachment
    // stays, since the form's attachment field points to it.
    if (!archivo.isEmpty()) QFile::remove(archivo);
}
