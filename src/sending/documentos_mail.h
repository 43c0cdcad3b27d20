#pragma once
// The documents of a voucher e-mailed automatically: a fresh send folder
// under the temporary folder ("E-MAILS/ENVIOS/<date>/<time>"), the
// voucher's print tables filled by the builder of its type, the voucher run
// twice through the printing entry with the report engine aimed at a file
// (an HTML page, then the attachment in the format the setting
// "eMail_formatoadjunto" chooses: the layer's saved report turned into a
// PDF by default), and for a payment order its liquidation and the
// withholding certificates that apply.
//
// The rules (formats, groups, names, lists) need no database and no window;
// GeneraDocumentosEnvio carries them out. Failures of a step are raised to
// the caller's error trap; files that were planned but not written are
// listed in the result, so that nothing goes out without them.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// ---- the attachment format ---------------------------------------------------------------

inline const QString kClaveFormatoAdjunto = QStringLiteral("eMail_formatoadjunto");

struct FormatoAdjunto {
    QString extension;                  // of the print to a file
    std::optional<int> tipoArchivo;     // the report engine's file type; none: the one set before stays
    bool convierteAPdf = false;         // the printed file is then exported to PDF
    QString extensionPdf;               // that PDF's extension
};
// The format a setting's text asks for (trimmed, any case): blank or "PDF"
// print the saved report ("RPT", 7) and convert it into a PDF whose
// extension is the setting's text ("PDF" when blank); "HTML"/"HTM" 22,
// "RTF" 15 and "RPT" 7 keep the setting's text as extension, "XLS" 25 adds
// the "X" of the workbook it is ("XLSX"); any other text keeps it too,
// without a file type of its own.
FormatoAdjunto FormatoAdjuntoDe(const QString &setting);

// ---- voucher types -------------------------------------------------------------------------

enum class GrupoDocumentos {
    CierreCaja,   // "@CJA": nothing printed
    Recibo,       // "CB", "CBCT", "CBFP"
    OrdenPago,    // "PG", "PGFP", "OPG", "IBR", "IVA", "GAN"
    Otro,
};
GrupoDocumentos GrupoDocumentosDe(const QString &TC);

// The selection the prints start from: the account's condition for the
// purchase types ("{C_MV_CPTE.CUENTA}= '<account>'"), empty for the rest.
QString SeleccionInicialEnvio(const QString &TC, const QString &Cuenta);

// A withholding certificate of a payment order: the accounting column
// that must be above 0, the type its files are named by and its report.
struct CertificadoRetencion {
    QString columna, tipo, reporte;
};
// Gross income ("IBR", "RETIBR"), income tax ("GAN", "RETIGAN"), VAT ("IVA", "RETIVA"), in this order.
const QList<CertificadoRetencion> &CertificadosRetencion();
// The statement that finds a certificate's entry: the voucher type, its
// 13-character id and the account bound, in this order.
QString SentenciaCertificado(const CertificadoRetencion &c);

// The attachments of a payment order: the liquidation, then the
// certificates that were made (blank ones left out), joined by ";".
QString AdjuntosOrdenPago(const QString &liquidacion, const QStringList &certificados);

// ---- the send folder ---------------------------------------------------------------------------

// The date and time as the workstation writes them short, with "-" for "/" and "." for ":".
QString TextoFechaEnvio(const QDate &fecha, const QLocale &locale = QLocale());
QString TextoHoraEnvio(const QTime &hora, const QLocale &locale = QLocale());
// "<temporary folder>E-MAILS/ENVIOS/<date>/<time>" (no trailing "/").
QString RutaCarpetaEnvio(const QString &temporal, const QDate &fecha, const QTime &hora);
// Makes the send folder of this moment, level by level; a level that cannot
// be made raises an error naming it. Returns its path, without a trailing "/".
QString CreaCarpetaEnvio();

// A file name made from data (an account, a voucher id, a type) as a
// plain name: folder separators, the characters a file name cannot hold,
// control characters and leading dots become "_", so that the file stays,
// visible, in the folder it is meant for.
QString NombreArchivoSeguro(const QString &nombre);
// That name in the folder.
QString ArchivoEnvioSeguro(const QString &carpeta, const QString &nombre);

// The files of one document: "<account>_<type>.htm" and
// "<account>_<type>1.<extension>", the name made safe.
QString ArchivoHtmlEnvio(const QString &carpeta, const QString &Cuenta, const QString &tipo);
QString ArchivoAdjuntoEnvio(const QString &carpeta, const QString &Cuenta, const QString &tipo, const QString &extension);

// ---- the documents -----------------------------------------------------------------------------

struct DocumentosEnvio {
    QString carpeta;          // the send folder
    QString adjuntos;         // the attachments, ";" between them
    QString html;             // the last HTML export named
    QStringList noEscritos;   // files that should have been written and were not (not in screen mode)
};

// Makes the voucher's documents. A blank `Cuenta` becomes the voucher id
// (the caller sees it); `TC` holds its value again on return. In screen
// mode the prints go to the preview and nothing is converted or checked.
DocumentosEnvio GeneraDocumentosEnvio(QString &TC, QString &Cuenta, const QString &idcomprobante, bool PorPantalla);
