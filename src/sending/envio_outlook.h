#pragma once
// The road of the desktop mail program: installations that send through the
// workstation's own mail program (setting eMail_Outlook = "SI") hand the
// message to a separate sending program, which takes the recipient, the
// subject, a run log, an HTML body file and the attachments as switches,
// sends with the workstation's own mail profile, and answers with its exit
// code (0: sent). The program starts from an argument list, never through a
// shell; its path is the setting eMail_ProgramaOutlook (by default
// "enviar_pdf_outlook" in the program folder).
//
// Each send keeps a run log in the user's temporary folder
// ("orvanet_outlook_send_<date>_<time>_<n>.log"): the start, the command as
// text, the exit code, what the program wrote on its outputs and the
// outcome. The body file lives only for the send: it is removed however the
// send ends, a time-out included. The program runs as the leader of a
// process group of its own; a time-out ends that whole group.

#include <QString>
#include <QStringList>

#include <functional>

namespace ClaveOutlook {
// The sending program's path; empty: "enviar_pdf_outlook" in the program folder.
inline const QString Programa = QStringLiteral("eMail_ProgramaOutlook");
}

// ---- files -------------------------------------------------------------------------

// The user's temporary folder with a trailing "/".
QString GetWindowsTempFolder();
// A new file name there: prefix, "_", the local "yyyyMMdd_HHmmss", "_", a
// random number from 0 to 1000000, then Ext (a "." put in front unless it
// has one). A name already taken draws another number.
QString TempFilePath(const QString &prefix, const QString &Ext);
// Writes txt as UTF-8 with the byte-order mark; an existing file is replaced.
bool SaveUtf8(const QString &FilePath, const QString &txt);
// The whole file read as UTF-8 (a byte-order mark dropped); "" when it cannot be read.
QString LeerArchivoUtf8(const QString &path);
// Appends "yyyy-MM-dd HH:mm:ss | " and s, then CR LF (the file made when missing).
void AppendLogFile(const QString &logPath, const QString &s);

// ---- texts ---------------------------------------------------------------------------

// The value between double quotes, each double quote inside doubled.
QString EntrecomillarTexto(const QString &texto);
// The subject as it goes: in lower case, its first character in capitals, then trimmed.
QString AsuntoOutlook(const QString &asunto);
// The attachment list as it goes: trimmed, and empty when it holds ".htm" or
// ".css" anywhere (such files make up the body).
QString AdjuntosOutlook(const QString &lista);
// Embeds the first existing ".css" file of the list (items separated by ";"
// or ",") into the body: before "</head>", as a head before "<body" of a
// page, or around a fragment. The body unchanged when the list has none.
QString ArmarCuerpoHTML(const QString &body, const QString &list);
// The report classes' styles written into the elements ("class=TableRow"
// becomes its style attribute, without regard to case; quoted class values
// are left alone), and the unfinished "&nbsp" entities completed.
QString AplicarEstilosEnLinea(const QString &html);
// The body file's HTML of a message: a text without "<html" made HTML first,
// then the style sheet of the list embedded and the styles written inline.
QString CuerpoOutlook(const QString &mensaje, const QString &adjuntos);

// The command: the program and its arguments, and the same as one line of
// text for the run log (each value quoted, as the program's users know it).
struct ComandoOutlook {
    QString programa;
    QStringList argumentos;
    QString linea;
};
// --to, --subject, --log-file, --html, --body-file, and --attach when the
// list (already through AdjuntosOutlook) is not empty.
ComandoOutlook ArmaComandoOutlook(const QString &programa, const QString &para, const QString &asunto,
                                  const QString &log, const QString &cuerpo, const QString &adjuntos);

// The program the setting names, or the default one.
QString ProgramaOutlookConfigurado();

// ---- the send ---------------------------------------------------------------------------

// The error numbers of the road (the object-error base 0x80040000 plus 10, 3 and 99).
namespace ErrorOutlook {
inline constexpr int SinDestinatario = int(0x8004000A);
inline constexpr int CodigoSalida = int(0x80040003);
inline constexpr int TiempoAgotado = int(0x80040063);
}

struct PedidoOutlook {
    QString programa;
    QString para, asunto, adjuntos, mensaje;   // as the form holds them
    int esperaMs = 60000;                      // the wait for the program
    int intervaloMs = 50;                      // between two looks at it
    // Runs while the program is awaited (the form's events); may be empty.
    std::function<void()> alEsperar;
};

struct SalidaOutlook {
    enum class Estado {
        SinPrograma,      // the program file is missing: nothing was started, no log
        SinDestinatario,  // the recipient is empty: nothing was started, no log
        NoInicia,         // the program could not be started (or the body file written)
        Enviado,          // exit code 0
        Fallido,          // any other exit code
        TiempoAgotado,    // the wait ran out: the program was ended
    };
    Estado estado = Estado::SinPrograma;
    int codigoSalida = 0;
    QString log, cuerpo;           // the run log and the body file (removed when the send ends)
    QString salida, errores;       // the program's standard output and error, line by line (CR LF)
    QString comando;               // the command line as logged
    QString descripcion;           // the error's text, for the failed states
};

// The whole road: body file, log, start, wait, outcome lines. It ends only
// the program it started and the processes that program started.
SalidaOutlook EjecutaEnvioOutlook(const PedidoOutlook &pedido);

// The texts of the failed states' errors.
QString DescripcionCodigoSalida(const SalidaOutlook &s);
QString DescripcionTiempoAgotado(const QString &log);
