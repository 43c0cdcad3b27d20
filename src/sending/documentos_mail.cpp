/*
 * Turns one voucher into the files of an e-mail: it fills the voucher's print tables, prints each
 * document twice through the shared print object (an HTML page, then the attachment) and, when the
 * format asks for it, exports the second print to PDF. The free functions decide formats, groups,
 * names and statements; the Documentos class applies them, starting from its genera method. The
 * print object keeps the file name and type last assigned to it, so each print depends on the
 * naming step just before it. Folder, account and destination must be settled before the first
 * document.
 */
#include "sending/documentos_mail.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/exportar.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "platform/reporte_guardado.h"
#include "platform/salida_reporte_componente.h"
#include "printing/receipt_tables/generador_recibos.h"
#include "printing/voucher_print/imprimir_comprobante.h"
#include "printing/voucher_tables/archivo_pie.h"
#include "printing/voucher_tables/generador_comprobantes.h"
#include "printing/voucher_tables/tablas_impresion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Compares the trimmed text whole, without regard to case, so " pdf " matches "PDF" but "PDFX"
// does not. A blank text matches none of the lists used here.
bool esUno(const QString &t, std::initializer_list<const char *> lista)
{
    const QString x = t.trimmed();
    for (const char *c : lista)
        if (x.compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

// ---- the attachment format ---------------------------------------------------------------

FormatoAdjunto FormatoAdjuntoDe(const QString &setting)
{
    const QString texto = setting.trimmed();
    FormatoAdjunto f;
    // The PDF takes two steps: the engine prints a saved report with extension "RPT", which is
    // exported afterwards. The setting's own spelling survives in the PDF's name, so "pdf" gives
    // ".pdf".
    if (texto.isEmpty() || esUno(texto, {"PDF"})) {
        f.extension = QStringLiteral("RPT");
        f.tipoArchivo = kTipoArchivoReporteGuardado;
        f.convierteAPdf = true;
        f.extensionPdf = texto.isEmpty() ? QStringLiteral("PDF") : texto;
        return f;
    }
    f.extension = texto;
    if (esUno(texto, {"HTML", "HTM"})) f.tipoArchivo = FormatoExportacion::Html;
    else if (esUno(texto, {"RTF"})) f.tipoArchivo = FormatoExportacion::TextoEnriquecido;
    else if (esUno(texto, {"XLS"})) {
        // The workbook is written in the newer format: its name says so
        // ("XLS" gives ".XLSX", "xls" ".xlsx"), or the recipient's program
        // refuses a file whose content is not what its name promises.
        f.tipoArchivo = FormatoExportacion::Planilla;
        // Taking the last character is valid because a blank setting has already returned above.
        f.extension = texto + (texto.back().isLower() ? u'x' : u'X');
    } else if (esUno(texto, {"RPT"})) f.tipoArchivo = kTipoArchivoReporteGuardado;
    // An unlisted text such as "DOC" leaves with its extension but no file type; documento then
    // keeps the type it already holds.
    return f;
}

// ---- voucher types -------------------------------------------------------------------------

GrupoDocumentos GrupoDocumentosDe(const QString &TC)
{
    if (esUno(TC, {"@CJA"})) return GrupoDocumentos::CierreCaja;
    if (esUno(TC, {"CB", "CBCT", "CBFP"})) return GrupoDocumentos::Recibo;
    if (esUno(TC, {"PG", "PGFP", "OPG", "IBR", "IVA", "GAN"})) return GrupoDocumentos::OrdenPago;
    return GrupoDocumentos::Otro;
}

// The account O'HARA gives {C_MV_CPTE.CUENTA}= 'O''HARA'; without the doubling its quote would end
// the literal early.
QString SeleccionInicialEnvio(const QString &TC, const QString &Cuenta)
{
    if (esUno(TC, {"FCC", "NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"}))
        // A quote of the account doubled: the formula's text, bound as one value.
        return QStringLiteral("{C_MV_CPTE.CUENTA}= '") + QString(Cuenta.trimmed()).replace(u'\'', QStringLiteral("''")) +
               u'\'';
    return {};
}

// The order matters: ordenPago prints the certificates in it and the attachments are joined in it.
// The list is built once and lasts for the whole program, so the reference stays valid.
const QList<CertificadoRetencion> &CertificadosRetencion()
{
    static const QList<CertificadoRetencion> l = {
        {QStringLiteral("LIVA_Ret_IBtos"), QStringLiteral("IBR"), QStringLiteral("RETIBR")},
        {QStringLiteral("LIVA_Ret_Ganancias"), QStringLiteral("GAN"), QStringLiteral("RETIGAN")},
        {QStringLiteral("LIVA_Ret_Perc"), QStringLiteral("IVA"), QStringLiteral("RETIVA")},
    };
    return l;
}

// A column name cannot be a bound value, so it is joined into the text, while type, id and account
// are bound. The concatenation rebuilds the id as branch, number and letter, the same order in
// which genera slices it.
QString SentenciaCertificado(const CertificadoRetencion &c)
{
    // The column comes from the fixed list above, never from outside.
    return QStringLiteral("select * from MV_ASIENTOS where tc = ? and CONCAT(SUCURSAL, NUMERO, LETRA) = ? "
                          "and cuenta = ? and ") +
           c.columna + QStringLiteral(" > 0");
}

// The liquidation "a.pdf" with certificates "", "b.pdf" and "" gives "a.pdf;b.pdf". The
// liquidation comes first and is not checked for being blank.
QString AdjuntosOrdenPago(const QString &liquidacion, const QStringList &certificados)
{
    QStringList l{liquidacion};
    for (const QString &c : certificados)
        if (!c.trimmed().isEmpty()) l << c.trimmed();
    return l.join(u';');
}

// ---- the send folder ---------------------------------------------------------------------------

QString TextoFechaEnvio(const QDate &fecha, const QLocale &locale)
{
    // A "/" left in the date would be taken as a further folder level when the path is split;
    // 5/3/24 becomes 5-3-24.
    return locale.toString(fecha, QLocale::ShortFormat).replace(u'/', u'-');
}

QString TextoHoraEnvio(const QTime &hora, const QLocale &locale)
{
    // The workstation's time with its seconds, without a time zone.
    static const QRegularExpression zona(QStringLiteral("\\s*\\(?\\bt+\\b\\)?\\s*"));
    // The zone is cut from the format rather than from the finished text: "HH:mm:ss t" becomes
    // "HH:mm:ss", and 14:05:09 is then written 14.05.09.
    QString formato = locale.timeFormat(QLocale::LongFormat);
    formato.remove(zona);
    return locale.toString(hora, formato.trimmed()).replace(u':', u'.');
}

QString RutaCarpetaEnvio(const QString &temporal, const QDate &fecha, const QTime &hora)
{
    return DLL_Utilidades::CarpetaConBarra(temporal) + QStringLiteral("E-MAILS/ENVIOS/") + TextoFechaEnvio(fecha) + u'/' +
           TextoHoraEnvio(hora);
}

QString CreaCarpetaEnvio()
{
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime ahora = QDateTime::currentDateTime();
    const QString ruta = RutaCarpetaEnvio(CarpetaArchivoPie(), ahora.date(), ahora.time());
    // Level by level, as each is named; the folders stay plain (hidden and
    // read-only folders would refuse the exports written into them).
    const QString temporal = DLL_Utilidades::CarpetaConBarra(CarpetaArchivoPie());
    // The temporary folder itself must exist, since mkdir makes one level at a time and the loop
    // starts below it. Cutting its length off the path works because RutaCarpetaEnvio begins with
    // this same text.
    QString carpeta = temporal;
    for (const QString &nivel : ruta.mid(temporal.size()).split(u'/', Qt::SkipEmptyParts)) {
        carpeta += nivel;
        // The second isDir check accepts a folder that someone else made between the first check
        // and mkdir. A level that already exists is no error, so two sends within one second share
        // a folder.
        if (!QFileInfo(carpeta).isDir() && !QDir().mkdir(carpeta) && !QFileInfo(carpeta).isDir())
            throw ErrorEjecucion(NumeroError::ArchivoNoEncontrado,
                                 QStringLiteral("No se pudo crear la carpeta de envio ") + carpeta,
                                 QStringLiteral("CreaCarpetaEnvio"));
        carpeta += u'/';
    }
    return ruta;
}

QString NombreArchivoSeguro(const QString &nombre)
{
    // Characters are replaced one for one, so the length stays, but different names can meet:
    // "A/B" and "A:B" both become "A_B".
    QString r;
    r.reserve(nombre.size());
    for (const QChar c : nombre) {
        // Folder separators, what a file name cannot hold on the suite's
        // workstations, and control characters.
        const bool prohibido = c.unicode() < 0x20 || c.unicode() == 0x7F ||
                               QStringView(u"/\\:*?\"<>|").contains(c);
        r += prohibido ? u'_' : c;
    }
    // Leading dots: a name of dots alone names a folder, and a name that
    // begins with one is hidden from the folder's listing.
    for (qsizetype i = 0; i < r.size() && r.at(i) == u'.'; ++i) r[i] = u'_';
    // For example, "..\x" has become "___x": the separator in the first loop, the two dots in the
    // second.
    return r;
}

// Only the name is cleaned; the folder goes in as given, so text that comes from data belongs in
// the name.
QString ArchivoEnvioSeguro(const QString &carpeta, const QString &nombre)
{
    return DLL_Utilidades::CarpetaConBarra(carpeta) + NombreArchivoSeguro(nombre);
}

QString ArchivoHtmlEnvio(const QString &carpeta, const QString &Cuenta, const QString &tipo)
{
    return ArchivoEnvioSeguro(carpeta, Cuenta + u'_' + tipo.trimmed() + QStringLiteral(".htm"));
}

// The "1" keeps the attachment apart from the HTML page when the setting is itself "HTM":
// C1_FCC.htm and C1_FCC1.HTM. The extension is cleaned along with the rest of the name.
QString ArchivoAdjuntoEnvio(const QString &carpeta, const QString &Cuenta, const QString &tipo, const QString &extension)
{
    return ArchivoEnvioSeguro(carpeta, Cuenta + u'_' + tipo.trimmed() + QStringLiteral("1.") + extension);
}

// ---- the documents -----------------------------------------------------------------------------

namespace {

// Serves a single call. TC_ and Cuenta_ refer to the caller's own strings, so a change made here
// is seen outside at once.
class Documentos {
public:
    Documentos(QString &TC, QString &Cuenta, const QString &id, bool PorPantalla)
        : TC_(TC), Cuenta_(Cuenta), id_(id), pantalla_(PorPantalla), imp_(Contexto().gImpresion())
    {
    }

    DocumentosEnvio genera()
    {
        // Has to come first, because file names, selection and certificate search all use the
        // account.
        if (Cuenta_.trimmed().isEmpty()) Cuenta_ = id_;
        r_.carpeta = CreaCarpetaEnvio();
        nombraHtml(TC_);
        // Set before any print, as imprime reads the destination from the print object on each
        // run.
        imp_.Destino = pantalla_ ? DLL_Print::DestinoPantalla : DLL_Print::DestinoArchivo;
        seleccion_ = SeleccionInicialEnvio(TC_, Cuenta_);
        switch (GrupoDocumentosDe(TC_)) {
        // A cash closing returns with its folder made and its HTML name set, but with no
        // attachments.
        case GrupoDocumentos::CierreCaja: break;
        case GrupoDocumentos::Recibo:
            formulas_ = tablasRecibo(QString());
            r_.adjuntos = documento(TC_, TC_, TC_, seleccion_, QString());
            break;
        case GrupoDocumentos::OrdenPago: ordenPago(); break;
        case GrupoDocumentos::Otro: {
            QString tipo = TC_;
            // The id 000100001234A is cut into branch 0001, number 00001234 and letter A. The
            // builder gets a copy of the type, so TC_ keeps its value whatever happens to that
            // copy.
            ArmaAuxComprobante(tipo, id_.mid(0, 4), id_.mid(4, 8), id_.mid(12, 1), QStringLiteral("0"), 3);
            formulas_ = QStringList{QString()};
            r_.adjuntos = documento(TC_, TC_, TC_, seleccion_, QStringLiteral("Todos"));
            break;
        }
        }
        return r_;
    }

private:
    // The receipt tables as the print of the voucher fills them: one copy
    // and no blank rows. The forms lay out one copy per document, with its
    // label, continued on further pages; the page's copies and rows of the
    // settings ("CobranzasCopiasPorPagina", "CobranzasItems") belong to a
    // sheet printed with several copies, and would print the same lines
    // again, unlabelled, under the first ones.
    QStringList tablasRecibo(const QString &cuenta)
    {
        QStringList formulas{QString()};
        GeneraAuxiliarRecibo_PagoCobranza(EntornoImpresionSesion(), TC_, id_.mid(0, 4), id_.mid(4, 8), id_.mid(12, 1),
                                          cuenta, formulas, 1, -1);
        return formulas;
    }

    void nombraHtml(const QString &tipo)
    {
        // Each call replaces the previous name, so a payment order with certificates ends up
        // reporting the page of its last certificate.
        r_.html = ArchivoHtmlEnvio(r_.carpeta, Cuenta_, tipo);
        imp_.AsignaPropiedad(QStringLiteral("PrintFileName"), r_.html);
        // The type is set again with every name because documento leaves the print object aimed at
        // the attachment.
        imp_.AsignaPropiedad(QStringLiteral("PrintFileType"), QStringLiteral("22"));
    }

    void imprime(const QString &tc, const QString &tipoImpresion, QString &seleccion, const QString &archivoReporte)
    {
        // These values start anew on each run, whereas seleccion and formulas_ outlive it, so a
        // change made to them while printing reaches the next run.
        QStringList orden{QString()};
        int destino = imp_.Destino;
        bool soloTipo = false, esContable = false, unaCopia = true;
        QString fecha, archivo = archivoReporte;
        ImprimirComprobante(tc, id_, QStringLiteral("0"), tipoImpresion, orden, seleccion, formulas_, destino, soloTipo,
                            fecha, archivo, esContable, unaCopia);
    }

    // Both runs of one document; the attachment's path.
    QString documento(const QString &tc, const QString &tipoImpresion, const QString &tipo, QString &seleccion,
                      const QString &archivoReporte)
    {
        // The first run writes the HTML page, under the name nombraHtml must have assigned
        // beforehand; the assignments below then redirect the second run to the attachment.
        imprime(tc, tipoImpresion, seleccion, archivoReporte);
        const FormatoAdjunto f = FormatoAdjuntoDe(Cfg(kClaveFormatoAdjunto));
        if (f.tipoArchivo) tipoArchivo_ = *f.tipoArchivo;
        QString adjunto = ArchivoAdjuntoEnvio(r_.carpeta, Cuenta_, tipo, f.extension);
        imp_.AsignaPropiedad(QStringLiteral("PrintFileName"), adjunto);
        imp_.AsignaPropiedad(QStringLiteral("PrintFileType"), tipoArchivo_);
        // A file of an earlier send in the same second is not taken for this one's.
        if (!pantalla_) QFile::remove(adjunto);
        imprime(tc, tipoImpresion, seleccion, archivoReporte);
        // On screen no file is expected, so the planned path is returned without conversion or
        // check.
        if (pantalla_) return adjunto;
        const FormatoAdjunto g = FormatoAdjuntoDe(Cfg(kClaveFormatoAdjunto));
        if (g.convierteAPdf) {
            const QString pdf = ArchivoAdjuntoEnvio(r_.carpeta, Cuenta_, tipo, g.extensionPdf);
            QFile::remove(pdf);
            // Without the saved report there is nothing to convert: that file is listed as not
            // written, yet the PDF's path is still returned. A caller must therefore look at
            // noEscritos before using the attachments.
            if (!QFileInfo::exists(adjunto)) {
                r_.noEscritos << adjunto;
                return pdf;
            }
            ExportarArchivo(adjunto, pdf, FormatoExportacion::Pdf);
            adjunto = pdf;
        }
        // Checks the PDF after a conversion, otherwise the printed file itself.
        if (!QFileInfo::exists(adjunto)) r_.noEscritos << adjunto;
        return adjunto;
    }

    bool tieneCertificado(const CertificadoRetencion &c, const QString &tipoGuardado)
    {
        DLL_BaseDatos &base = Contexto().gBase();
        Recordset rs;
        // The values follow the order of the statement's marks. The type is passed in because TC_
        // may already hold that of an earlier certificate. A failed query raises an error instead
        // of counting as "no certificate".
        if (!base.AbreRecordset(SentenciaCertificado(c), rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                {tipoGuardado, id_, Cuenta_}))
            LanzaErrorBase(base);
        return !rs.vacio();
    }

    void ordenPago()
    {
        nombraHtml(TC_);
        // The tables are filled once, for the liquidation; the certificate loop does not fill them
        // again.
        formulas_ = tablasRecibo(Cuenta_);
        const QString liquidacion = documento(TC_, QStringLiteral("LiqOPG"), TC_, seleccion_, QString());
        const QString guardado = TC_;
        // Back to a single blank formula, so that those of the liquidation do not carry over into
        // the certificates.
        formulas_ = QStringList{QString()};
        QStringList certificados;
        for (const CertificadoRetencion &c : CertificadosRetencion()) {
            if (!tieneCertificado(c, guardado)) {
                // The blank entry is dropped later by AdjuntosOrdenPago.
                certificados << QString();
                continue;
            }
            TC_ = c.tipo;
            nombraHtml(TC_);
            QString nueva;
            // "IBR" goes on with the selection as the liquidation left it; the other certificates
            // each start from an empty one.
            QString &seleccion = c.tipo == u"IBR" ? seleccion_ : nueva;
            // The voucher is still printed under its own type; the certificate's type only names
            // the files.
            certificados << documento(guardado, c.reporte, c.tipo, seleccion, QString());
        }
        r_.adjuntos = AdjuntosOrdenPago(liquidacion, certificados);
        // The caller's string was changed in the loop and gets its value back here.
        TC_ = guardado;
    }

    QString &TC_;
    QString &Cuenta_;
    const QString id_;
    const bool pantalla_;
    DLL_Print &imp_;
    DocumentosEnvio r_;
    QString seleccion_;
    QStringList formulas_{QString()};
    // Remembers the last known file type between documents; it stays 0 while the format has none
    // of its own.
    int tipoArchivo_ = 0;
};

} // namespace

DocumentosEnvio GeneraDocumentosEnvio(QString &TC, QString &Cuenta, const QString &idcomprobante, bool PorPantalla)
{
    return Documentos(TC, Cuenta, idcomprobante, PorPantalla).genera();
}
