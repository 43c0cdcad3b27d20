/*
 * Sends one message through a separate mail program and reports how it went. EjecutaEnvioOutlook
 * drives the rest: it checks the request, makes the HTML with CuerpoOutlook, saves it to a
 * temporary file, builds the command with ArmaComandoOutlook, then polls the process until it
 * exits or the time runs out. The names of the log and the body file are drawn before the command
 * is built, because the command carries both paths. Nothing is kept between two sends; what a send
 * learns travels in the SalidaOutlook it returns.
 */
#include "sending/envio_outlook.h"

#include "core/configuracion.h"
#include "core/exportar.h"
#include "platform/proceso.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QString kCrLfEnvioOutlook = QStringLiteral("\r\n");

// The report classes and their styles, a class that begins with another
// class's name before it.
const std::pair<const char *, const char *> kEstilos[] = {
    {"class=TableTituloPrincipal",
     R"(style="background:#FF3300;font-size:12px;font-family:Verdana;color:#FFFFFF;font-weight:bold;")"},
    {"class=TableTitulo", R"(style="background:#000066;font-size:11px;font-family:Verdana;color:#FFFFFF;font-weight:bold;")"},
    {"class=TableCaption", R"(style="background:#3333FF;font-size:10px;font-family:Verdana;color:#FFFFFF;")"},
    {"class=TableSubcaption",
     R"(style="background:#003366;font-size:12px;font-family:Verdana;color:#FFFFFF;font-weight:bold;")"},
    {"class=TableRowTotal", R"(style="background:#CCCCFF;font-size:10px;font-family:Verdana;color:#000000;font-weight:bold;")"},
    {"class=TableRowPar", R"(style="background:#E6E6E6;font-size:10px;font-family:Verdana;color:#000000;")"},
    {"class=TableRowImpar", R"(style="background:#FFFFFF;font-size:10px;font-family:Verdana;color:#000000;")"},
    {"class=TableRowOtrosNegativo",
     R"(style="background:#CCCCFF;font-size:11px;font-family:Verdana;color:#FF0000;font-weight:bold;")"},
    {"class=TableRowOtros", R"(style="background:#CCCCFF;font-size:11px;font-family:Verdana;color:#000000;font-weight:bold;")"},
    {"class=TableRowDetalle", R"(style="font-size:10px;font-family:Verdana;color:#000000;font-style:italic;")"},
    {"class=TableRow", R"(style="background:#CCCCCC;font-size:10px;font-family:Verdana;color:#000000;")"},
    {"class=TableCABDetalle", R"(style="font-size:10px;font-family:Verdana;color:#000000;font-weight:bold;")"},
    {"class=TableCabeceraCaption", R"(style="font-size:11px;font-family:Arial;color:#000000;font-weight:bold;")"},
    {"class=TableCabeceraValor", R"(style="font-size:10px;font-family:Arial;color:#000000;font-weight:bold;")"},
};

QString reemplaza(const QString &texto, const QString &busca, const QString &por)
{
    return DLL_Utilidades::ReemplazaTexto(texto, busca, por);
}

// Each line of the stream followed by CR LF.
QString lineasConCrLf(const QByteArray &datos)
{
    // Splitting an empty text gives one empty item, so without this test an empty stream would
    // come back as a lone CR LF and the isEmpty checks before logging STDOUT and STDERR would no
    // longer hold.
    if (datos.isEmpty()) return {};
    QString t = QString::fromLocal8Bit(datos);
    t.replace(kCrLfEnvioOutlook, QStringLiteral("\n"));
    // The last line break ends a line and does not open another: "a\nb\n" becomes "a\nb" and gives
    // two lines, not three.
    if (t.endsWith(u'\n')) t.chop(1);
    QString r;
    for (const QString &l : t.split(u'\n')) r += l + kCrLfEnvioOutlook;
    return r;
}

} // namespace

// ---- files ------------------------------------------------------------------------------

QString GetWindowsTempFolder() { return DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal()); }

// The time and the number are drawn again on each turn until no file has that name. The file
// itself is not created here; the caller's first write does that. bounded leaves out its upper
// limit, so 1000001 makes 1000000 the largest number.
QString TempFilePath(const QString &prefix, const QString &Ext)
{
    const QString ext = Ext.startsWith(u'.') ? Ext : u'.' + Ext;
    for (;;) {
        const QString ruta = GetWindowsTempFolder() + prefix + u'_' +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + u'_' +
                             QString::number(QRandomGenerator::global()->bounded(1000001)) + ext;
        if (!QFileInfo::exists(ruta)) return ruta;
    }
}

bool SaveUtf8(const QString &FilePath, const QString &txt)
{
    QFile f(FilePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray datos = QByteArray("\xEF\xBB\xBF") + txt.toUtf8();
    // write answers with the bytes taken, or -1 on failure, so one comparison covers both an error
    // and a short write. An empty text still writes the three bytes of the mark.
    return f.write(datos) == datos.size();
}

// A file that cannot be opened and an empty one look the same to the caller: ArmarCuerpoHTML then
// embeds an empty style element.
QString LeerArchivoUtf8(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray datos = f.readAll();
    if (datos.startsWith("\xEF\xBB\xBF")) datos.remove(0, 3);
    return QString::fromUtf8(datos);
}

// The file is opened and closed on each call, so no handle stays open while the sending program,
// which is given the same path, runs. A log that cannot be opened is passed over, so it does not
// stop a send. A text of several lines gets one time stamp, on its first line.
void AppendLogFile(const QString &logPath, const QString &s)
{
    QFile f(logPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" | ") + s +
             kCrLfEnvioOutlook)
                .toLocal8Bit());
}

// ---- texts ---------------------------------------------------------------------------------

QString EntrecomillarTexto(const QString &texto)
{
    // The copy is there because replace changes the string it is called on. The value a "b" c
    // comes out as "a ""b"" c".
    return u'"' + QString(texto).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString AsuntoOutlook(const QString &asunto)
{
    // The whole text is lowered first, so "FACTURA Nro 5" goes out as "Factura nro 5". left and
    // mid accept an empty text and give an empty one.
    const QString minusculas = asunto.toLower();
    return (minusculas.left(1).toUpper() + minusculas.mid(1)).trimmed();
}

QString AdjuntosOutlook(const QString &lista)
{
    const QString t = lista.trimmed();
    // The test looks at the list as a whole: "a.pdf;pagina.htm" gives an empty result, and ".html"
    // is caught because it contains ".htm".
    if (t.contains(QStringLiteral(".htm"), Qt::CaseInsensitive) || t.contains(QStringLiteral(".css"), Qt::CaseInsensitive))
        return {};
    return t;
}

QString ArmarCuerpoHTML(const QString &body, const QString &list)
{
    QString hoja;
    for (QString item : QString(list).replace(u',', u';').split(u';')) {
        item = item.trimmed();
        // The first item that passes both tests wins; a style sheet named in the list but absent
        // from the disk is skipped and the search goes on.
        if (item.right(4).toLower() == u".css" && QFileInfo(item).isFile()) {
            hoja = item;
            break;
        }
    }
    if (hoja.isEmpty()) return body;
    const QString css = LeerArchivoUtf8(hoja);
    // The cases go from the most complete page to the least. A page with a closed head gets the
    // styles at the end of that head, a page without one gets a head of its own, and a text that
    // is no page is wrapped in a whole one.
    if (body.contains(QStringLiteral("</head>"), Qt::CaseInsensitive))
        return reemplaza(body, QStringLiteral("</head>"),
                         QStringLiteral("<style type=\"text/css\">") + kCrLfEnvioOutlook + css + kCrLfEnvioOutlook + QStringLiteral("</style>") +
                             kCrLfEnvioOutlook + QStringLiteral("</head>"));
    if (body.contains(QStringLiteral("<html"), Qt::CaseInsensitive))
        return reemplaza(body, QStringLiteral("<body"),
                         QStringLiteral("<head><style type=\"text/css\">") + kCrLfEnvioOutlook + css + kCrLfEnvioOutlook +
                             QStringLiteral("</style></head><body"));
    return QStringLiteral("<html><head><style type=\"text/css\">") + css + QStringLiteral("</style></head><body>") + body +
           QStringLiteral("</body></html>");
}

QString AplicarEstilosEnLinea(const QString &html)
{
    QString r = html;
    // The search is for plain text, so the order of kEstilos counts: if "class=TableRow" went
    // before "class=TableRowTotal", the latter would turn into the wrong style attribute with a
    // stray "Total" behind it.
    for (const auto &[clase, estilo] : kEstilos)
        r = reemplaza(r, QString::fromLatin1(clase), QString::fromLatin1(estilo));
    // The three searches cover an entity followed by a space, a line end or a tag. One already
    // written as "&nbsp;" matches none of them, so it does not get a second semicolon.
    r = reemplaza(r, QStringLiteral("&nbsp "), QStringLiteral("&nbsp; "));
    r = reemplaza(r, QStringLiteral("&nbsp") + kCrLfEnvioOutlook, QStringLiteral("&nbsp;") + kCrLfEnvioOutlook);
    r = reemplaza(r, QStringLiteral("&nbsp<"), QStringLiteral("&nbsp;<"));
    return r;
}

// The list must arrive as the form holds it, not through AdjuntosOutlook, which empties a list
// that names a ".css" file and would hide the style sheet from ArmarCuerpoHTML.
QString CuerpoOutlook(const QString &mensaje, const QString &adjuntos)
{
    QString cuerpo = mensaje;
    if (!mensaje.toLower().contains(QStringLiteral("<html"))) {
        QString t = mensaje;
        cuerpo = TextoAHTML(t);
    }
    return AplicarEstilosEnLinea(ArmarCuerpoHTML(cuerpo, adjuntos));
}

ComandoOutlook ArmaComandoOutlook(const QString &programa, const QString &para, const QString &asunto,
                                  const QString &log, const QString &cuerpo, const QString &adjuntos)
{
    ComandoOutlook c;
    c.programa = programa;
    c.argumentos = {QStringLiteral("--to"),       para, QStringLiteral("--subject"),   asunto,
                    QStringLiteral("--log-file"), log,  QStringLiteral("--html"),      QStringLiteral("--body-file"),
                    cuerpo};
    // The process gets argumentos, unquoted; linea is text for the log. The two are written
    // separately, so a switch added to one has to be added to the other.
    c.linea = EntrecomillarTexto(programa) + u' ' + QStringLiteral(" --to ") + EntrecomillarTexto(para) +
              QStringLiteral(" --subject ") + EntrecomillarTexto(asunto) + QStringLiteral(" --log-file ") +
              EntrecomillarTexto(log) + QStringLiteral(" --html") + QStringLiteral(" --body-file ") +
              EntrecomillarTexto(cuerpo);
    if (!adjuntos.isEmpty()) {
        c.argumentos << QStringLiteral("--attach") << adjuntos;
        c.linea += QStringLiteral(" --attach ") + EntrecomillarTexto(adjuntos);
    }
    return c;
}

QString ProgramaOutlookConfigurado()
{
    // A setting of blanks counts as unset. Whether the file exists is not checked here but in
    // EjecutaEnvioOutlook.
    const QString configurado = Cfg(ClaveOutlook::Programa).trimmed();
    if (!configurado.isEmpty()) return configurado;
    return ResuelveEjecutable(DLL_Sistema::CarpetaPrograma(), QStringLiteral("enviar_pdf_outlook.exe"));
}

// Reads codigoSalida, log and errores, so these have to be filled before the call.
QString DescripcionCodigoSalida(const SalidaOutlook &s)
{
    return QStringLiteral("EXE devolvió código ") + QString::number(s.codigoSalida) + kCrLfEnvioOutlook + QStringLiteral("Log: ") +
           s.log + kCrLfEnvioOutlook + s.errores;
}

QString DescripcionTiempoAgotado(const QString &log)
{
    return QStringLiteral("Timeout esperando envío por Outlook. Revisá Outlook (alertas / modal). Log: ") + log;
}

// ---- the send ---------------------------------------------------------------------------------

SalidaOutlook EjecutaEnvioOutlook(const PedidoOutlook &pedido)
{
    using Estado = SalidaOutlook::Estado;
    SalidaOutlook s;
    const QFileInfo programa(pedido.programa);
    // Both early checks return before a file name is drawn, so log and cuerpo stay empty and there
    // is nothing to remove. With no program and no recipient, the missing program is what gets
    // reported.
    if (pedido.programa.trimmed().isEmpty() || !programa.isFile()) {
        s.estado = Estado::SinPrograma;
        return s;
    }
    const QString para = pedido.para.trimmed();
    const QString asunto = AsuntoOutlook(pedido.asunto);
    const QString lista = pedido.adjuntos.trimmed();
    const QString html = CuerpoOutlook(pedido.mensaje, lista);
    if (para.isEmpty()) {
        s.estado = Estado::SinDestinatario;
        s.descripcion = QStringLiteral("Destinatario vacío (--to).");
        return s;
    }
    s.log = TempFilePath(QStringLiteral("orvanet_outlook_send"), QStringLiteral("log"));
    const QString adjuntos = AdjuntosOutlook(lista);
    s.cuerpo = TempFilePath(QStringLiteral("orvanet_mail_body"), QStringLiteral("html"));
    // Shared by the two ways of failing before the program runs. numero goes to the log alone; the
    // caller sees the state and the description. Removing a body file that was not created does no
    // harm.
    const auto fallaInicio = [&](int numero, const QString &descripcion) {
        s.estado = Estado::NoInicia;
        s.descripcion = descripcion;
        AppendLogFile(s.log, QStringLiteral("ERROR ") + QString::number(numero) + QStringLiteral(" - ") + descripcion);
        QFile::remove(s.cuerpo);
        return s;
    };
    if (!SaveUtf8(s.cuerpo, html))
        return fallaInicio(75, QStringLiteral("No se pudo escribir el cuerpo del mensaje en ") + s.cuerpo);
    AppendLogFile(s.log, QStringLiteral("INICIO - bodyFile=") + s.cuerpo);
    const ComandoOutlook c = ArmaComandoOutlook(pedido.programa, para, asunto, s.log, s.cuerpo, adjuntos);
    s.comando = c.linea;
    AppendLogFile(s.log, QStringLiteral("CMD=") + c.linea);

    QProcess p;
    p.setProgram(c.programa);
    p.setArguments(c.argumentos);
    // A program that tries to read its input meets the end of it at once instead of waiting for
    // keys nobody can press.
    p.setStandardInputFile(QProcess::nullDevice());
    // The program leads a process group of its own: a time-out ends it with
    // every process it started, and nothing else.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    p.start();
    if (!p.waitForStarted(30000))
        return fallaInicio(53, QStringLiteral("No se pudo iniciar ") + pedido.programa + QStringLiteral(": ") +
                                   p.errorString());
    // The clock starts once the program is running, so the wait for the start, up to 30 seconds,
    // does not count against esperaMs.
    QElapsedTimer reloj;
    reloj.start();
    QByteArray salida, errores;
    const auto recoge = [&] {
        salida += p.readAllStandardOutput();
        errores += p.readAllStandardError();
    };
    // The order in a turn matters: the state is looked at before the clock, so a program that
    // ended just as the time ran out is judged by its exit code and not as a time-out.
    for (;;) {
        if (pedido.alEsperar) pedido.alEsperar();
        recoge();
        if (p.state() == QProcess::NotRunning) break;
        if (reloj.elapsed() > pedido.esperaMs) {
            AppendLogFile(s.log, QStringLiteral("TIMEOUT esperando EXE. Se intenta taskkill."));
            // The program this send started ends with its own children (not other copies of it).
            const qint64 grupo = p.processId();
            // The child called setpgid(0, 0), so its group number equals its process number, and
            // the minus sign addresses the group. processId is 0 when nothing runs, and kill with
            // 0 would signal this application's own group, hence the test.
            if (grupo > 0) ::kill(-pid_t(grupo), SIGKILL);
            p.kill();
            p.waitForFinished(5000);
            QFile::remove(s.cuerpo);
            s.estado = Estado::TiempoAgotado;
            s.descripcion = DescripcionTiempoAgotado(s.log);
            s.salida = lineasConCrLf(salida);
            s.errores = lineasConCrLf(errores);
            return s;
        }
        p.waitForFinished(pedido.intervaloMs);
    }
    recoge();
    s.salida = lineasConCrLf(salida);
    s.errores = lineasConCrLf(errores);
    // A program ended by a signal has no exit code to trust, so -1 stands in and the send ends as
    // Fallido, not as Enviado.
    s.codigoSalida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    AppendLogFile(s.log, QStringLiteral("ExitCode=") + QString::number(s.codigoSalida));
    if (!s.salida.isEmpty()) AppendLogFile(s.log, QStringLiteral("STDOUT:") + kCrLfEnvioOutlook + s.salida);
    if (!s.errores.isEmpty()) AppendLogFile(s.log, QStringLiteral("STDERR:") + kCrLfEnvioOutlook + s.errores);
    if (s.codigoSalida == 0) {
        s.estado = Estado::Enviado;
        AppendLogFile(s.log, QStringLiteral("OK - enviado."));
    } else {
        s.estado = Estado::Fallido;
        s.descripcion = DescripcionCodigoSalida(s);
        AppendLogFile(s.log, QStringLiteral("ERROR ") + QString::number(ErrorOutlook::CodigoSalida) + QStringLiteral(" - ") +
                                 s.descripcion);
    }
    QFile::remove(s.cuerpo);
    return s;
}
