// The desktop mail program's road, with a fake program (a shell script of
// the test's) that records its arguments and the body file, writes on both
// outputs, and then exits with a chosen code or sleeps: the command, the
// body file, the run log, the outcomes on the form and in the send log, the
// time-out that ends only its own program and what that program started
// (and removes the body file), and the missing program.

#include "platform/basedatos.h"
#include "sending/cuenta_correo.h"
#include "sending/entorno_envio.h"
#include "sending/envio_outlook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>

#include <csignal>
#include <sys/types.h>

namespace {

// It keeps its records beside itself, in the folder taken from $0. The pid is written before
// anything else, so even a run that is killed leaves its mark. In the sleeping branch, exec puts
// sleep in the shell's place, so the pid already written stays that of the live process, while the
// background sleep is a real child with its own pid. The body file is copied because the sender
// deletes it after the run. Without a "codigo" file the exit code is 0.
const char kPrograma[] = R"SH(#!/bin/sh
d="$(dirname "$0")"
echo $$ >> "$d/pids.txt"
if [ -f "$d/dormir" ]; then
  sleep 60 &
  echo $! >> "$d/hijos.txt"
  exec sleep 60
fi
for a in "$@"; do printf '%s\n' "$a" >> "$d/argumentos.txt"; done
while [ $# -gt 0 ]; do
  if [ "$1" = "--body-file" ]; then cp "$2" "$d/cuerpo.html"; fi
  shift
done
echo "linea uno"
echo "linea dos"
echo "un aviso" >&2
exit "$(cat "$d/codigo" 2>/dev/null || echo 0)"
)SH";

// A file that cannot be opened reads as empty, so the tests can take an empty argumentos.txt to
// mean that the program never ran.
QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The entries of a run log, without their time stamps.
QStringList entradas(const QString &log)
{
    // A stamp takes 19 characters and " | " three more, so an entry's text starts at position 22.
    // A line without a stamp belongs to the entry above and gets two spaces in front: "linea uno"
    // comes back as "  linea uno". Empty lines are dropped.
    QStringList r;
    for (const QString &l : QString::fromLocal8Bit(lee(log)).split(QStringLiteral("\r\n"))) {
        if (l.size() > 22 && l.mid(19, 3) == u" | ") r << l.mid(22);
        else if (!l.isEmpty()) r << QStringLiteral("  ") + l;
    }
    return r;
}

// A process that has ended but not been waited for yet (a zombie) is not alive.
bool vive(qint64 pid)
{
    // Signal 0 delivers nothing and just asks whether the process exists. Zero and negative values
    // would address process groups, so they are turned away first.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) return false;
    const QByteArray estado = lee(QStringLiteral("/proc/%1/stat").arg(pid));
    // The state letter follows the program name, which stands in parentheses and may itself hold
    // spaces or parentheses; hence the search for the last one. In "812 (sleep) Z 1" it is at 10
    // and the state at 12. If the entry cannot be read, the answer from kill stands and the
    // process counts as alive.
    const qsizetype cierre = estado.lastIndexOf(')');
    return cierre < 0 || estado.mid(cierre + 2, 1) != "Z";
}

// Each test gets the script in its own folder, the settings that lead a send to it, and a notice
// that is recorded in avisos instead of shown. The files beside the script steer it ("codigo",
// "dormir") and must exist before the send; what it leaves there is read afterwards.
class EnvioOutlook : public EntornoEnvio {
protected:
    void SetUp() override
    {
        EntornoEnvio::SetUp();
        carpeta_ = dir.filePath(QStringLiteral("programa"));
        QDir().mkpath(carpeta_);
        programa_ = carpeta_ + QStringLiteral("/enviar_pdf_outlook");
        QFile f(programa_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kPrograma);
        // Closing writes the buffered text out, and Linux refuses to execute a file that is still
        // open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        configura(QStringLiteral("eMail_Outlook"), QStringLiteral("SI"));
        configura(QStringLiteral("eMail_ProgramaOutlook"), programa_);
        // The time-out and the notice are reached through static functions that return references,
        // so a change would outlast this test. Both values are kept here for TearDown.
        espera_ = FrmEnviar::esperaOutlookMs();
        aviso_ = FrmEnviar::avisoTemporal();
        FrmEnviar::avisoTemporal() = [this](const QString &m, int estilo, const QString &t, int espera) {
            // One string per notice, in the order message, style, title, wait, so that a whole
            // call is compared at once.
            avisos << QStringLiteral("%1|%2|%3|%4").arg(m).arg(estilo).arg(t).arg(espera);
        };
    }
    void TearDown() override
    {
        FrmEnviar::esperaOutlookMs() = espera_;
        // The recording function holds a pointer to this fixture and must be replaced before the
        // fixture is destroyed.
        FrmEnviar::avisoTemporal() = aviso_;
        EntornoEnvio::TearDown();
    }
    QString en(const QString &nombre) const { return carpeta_ + u'/' + nombre; }
    // Call it before the send, since the script reads the file as it exits.
    void codigo(int c)
    {
        QFile f(en(QStringLiteral("codigo")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(c));
    }
    // One item per line, gathered over all the runs of a test. An empty argument would vanish from
    // the list and one with a line break would count as two.
    QStringList argumentos() const
    {
        return QString::fromUtf8(lee(en(QStringLiteral("argumentos.txt")))).split(u'\n', Qt::SkipEmptyParts);
    }
    // One pid per start, oldest first, including programs that have already ended.
    QList<qint64> pids() const
    {
        QList<qint64> r;
        for (const QByteArray &l : lee(en(QStringLiteral("pids.txt"))).split('\n'))
            if (!l.trimmed().isEmpty()) r << l.trimmed().toLongLong();
        return r;
    }
    // Fills the form but does not send; the caller presses the button, after any change it still
    // needs.
    FrmEnviar &escribe(const QString &para, const QString &asunto, const QString &mensaje, const QString &adjuntos = {})
    {
        FrmEnviar &f = form();
        f.MostrarAntes = true;
        f.MostrarModeless();
        f.PonTexto(QStringLiteral("Para"), para);
        f.PonTexto(QStringLiteral("Asunto"), asunto);
        f.PonTexto(QStringLiteral("Mensaje"), mensaje);
        f.txtAttach->setText(adjuntos);
        return f;
    }
    // Takes the newest row, whoever wrote it, so the tests pair it with a row count to know that
    // the row came from their own send.
    QString ultimoEstado()
    {
        return valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV ORDER BY ID DESC LIMIT 1")).toString();
    }

    QString carpeta_, programa_;
    QStringList avisos;

private:
    int espera_ = 0;
    FrmEnviar::AvisoTemporal aviso_;
};

} // namespace

TEST_F(EnvioOutlook, EnviadoConSuCuerpoYSuRegistro)
{
    const QString css = pagina(".x { color: red }", QStringLiteral("Style_VedeROZO.css"));
    const QString pdf = pagina("%PDF", QStringLiteral("factura.pdf"));
    // Counts are taken before the send and compared as differences, so rows already in the
    // database do not matter.
    const int contactos = cuenta(QStringLiteral("MA_CONTACTOS"));
    const int filas = filasLog();
    FrmEnviar &f = escribe(QStringLiteral("nuevo.cliente@correo.com.ar;otro@correo.com.ar"),
                           QStringLiteral("FACTURA \"A\" DE MAYO"),
                           QStringLiteral("<html><body><td class=TableRow>Compañía&nbsp</td></body></html>"),
                           pdf + u';' + css);
    f.cmdSend_Click();

    // Arguments as a list: values whole, whatever they hold; the style sheet empties the attachments.
    const QStringList a = argumentos();
    // Four options with a value and --html alone make nine, which leaves no room for --attach.
    ASSERT_EQ(a.size(), 9) << a.join(u'|').toStdString();
    // The subject was typed as FACTURA "A" DE MAYO: it goes out with its first letter in capitals
    // and the rest in lower case, its quotes untouched.
    EXPECT_EQ(a.mid(0, 4), (QStringList{"--to", "nuevo.cliente@correo.com.ar;otro@correo.com.ar", "--subject",
                                        "Factura \"a\" de mayo"}));
    EXPECT_EQ(a[4], QStringLiteral("--log-file"));
    EXPECT_EQ(a[6], QStringLiteral("--html"));
    EXPECT_EQ(a[7], QStringLiteral("--body-file"));
    const QString log = a[5], cuerpo = a[8];
    EXPECT_EQ(log, f.UltimoLogOutlook());
    EXPECT_TRUE(QFileInfo(log).fileName().startsWith(QStringLiteral("orvanet_outlook_send_")));
    EXPECT_TRUE(QFileInfo(cuerpo).fileName().startsWith(QStringLiteral("orvanet_mail_body_")));
    EXPECT_TRUE(cuerpo.endsWith(QStringLiteral(".html")));
    // The body file: byte-order mark, the sheet embedded, styles inline; removed after the send.
    const QByteArray html = lee(en(QStringLiteral("cuerpo.html")));
    EXPECT_TRUE(html.startsWith("\xEF\xBB\xBF<html><head><style type=\"text/css\">\r\n.x { color: red }\r\n</style></head><body>"))
        << html.toStdString();
    // The typed cell had a class and an &nbsp without its semicolon; the class has become an
    // inline style and the entity is closed. The literal is split before the last "a" because that
    // letter is a hexadecimal digit and would be read as part of the \xAD escape.
    EXPECT_TRUE(html.contains("<td style=\"background:#CCCCCC;font-size:10px;font-family:Verdana;color:#000000;\">"
                              "Compa\xC3\xB1\xC3\xAD" "a&nbsp;</td>"))
        << html.toStdString();
    EXPECT_FALSE(QFileInfo::exists(cuerpo));

    const QStringList e = entradas(log);
    ASSERT_EQ(e.size(), 9) << e.join(u'\n').toStdString();
    EXPECT_EQ(e[0], QStringLiteral("INICIO - bodyFile=") + cuerpo);
    // The log shows the command as text, with values in quotes and inner quotes doubled: "a"
    // appears as ""a"". The program itself got the plain value, as checked above.
    EXPECT_EQ(e[1], QStringLiteral("CMD=\"") + programa_ +
                        QStringLiteral("\"  --to \"nuevo.cliente@correo.com.ar;otro@correo.com.ar\" --subject "
                                       "\"Factura \"\"a\"\" de mayo\" --log-file \"") +
                        log + QStringLiteral("\" --html --body-file \"") + cuerpo + u'"');
    EXPECT_EQ(e.mid(2), (QStringList{"ExitCode=0", "STDOUT:", "  linea uno", "  linea dos", "STDERR:", "  un aviso",
                                     "OK - enviado."}));

    // The outcome: confirmed, one OK row, the contact and the default body stored, the form unloaded.
    EXPECT_EQ(confirmaciones, QStringList{QStringLiteral("Mensaje Enviado correctamente|Aviso del mail|2")});
    EXPECT_EQ(filasLog(), filas + 1);
    EXPECT_EQ(ultimoEstado(), QStringLiteral("OK"));
    // One contact is added, though the list has two addresses.
    EXPECT_EQ(cuenta(QStringLiteral("MA_CONTACTOS")), contactos + 1);
    // What is stored is the message as typed, not the page rewritten for the body file.
    EXPECT_EQ(CuerpoGuardado(QStringLiteral("ADMIN"), QStringLiteral("V_TESKA")),
              QStringLiteral("<html><body><td class=TableRow>Compañía&nbsp</td></body></html>"));
    EXPECT_FALSE(f.Cargado());
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
}

TEST_F(EnvioOutlook, AdjuntosEnUnSoloValor)
{
    const QString a1 = pagina("%PDF", QStringLiteral("uno.pdf"));
    const QString a2 = pagina("%PDF", QStringLiteral("dos tres.pdf"));
    escribe(QStringLiteral("a@correo.com.ar"), QStringLiteral("Hola"), QStringLiteral("Texto\r\nsegunda"), a1 + u';' + a2)
        .cmdSend_Click();
    const QStringList a = argumentos();
    // The nine arguments of a send without attachments, plus --attach and one value that holds
    // both paths. The space in "dos tres.pdf" does not split it.
    ASSERT_EQ(a.size(), 11);
    EXPECT_EQ(a.mid(9), (QStringList{"--attach", a1 + u';' + a2}));
    const QStringList e = entradas(form().UltimoLogOutlook());
    ASSERT_GE(e.size(), 2);
    EXPECT_TRUE(e[1].endsWith(QStringLiteral(" --attach \"") + a1 + u';' + a2 + u'"'));
    // Plain text is wrapped in a page, and its CR LF becomes <BR> with a bare line feed.
    EXPECT_EQ(lee(en(QStringLiteral("cuerpo.html"))), "\xEF\xBB\xBF<HTML><BODY>Texto<BR>\nsegunda</BODY></HTML>");
}

TEST_F(EnvioOutlook, CodigoDeSalidaDistintoDeCero)
{
    codigo(3);
    const int filas = filasLog();
    FrmEnviar &f = escribe(QStringLiteral("a@correo.com.ar"), QStringLiteral("Hola"), QStringLiteral("Texto"));
    f.cmdSend_Click();
    const QString log = f.UltimoLogOutlook();
    // A failed run gives two boxes: first the general one, then the one with the exit code, the
    // log's path and what the program wrote on its error output.
    ASSERT_EQ(cajas.llamadas.size(), 2) << mensajes().join(u'|').toStdString();
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("El envío del Email falló por las posibles razones:: \n"
                                                                     "No se pudo enviar el correo, verifique la configuracion de la cuenta")));
    EXPECT_TRUE(cajas.llamadas[1].mensaje.contains(QStringLiteral("EXE devolvió código 3\r\nLog: ") + log +
                                                   QStringLiteral("\r\nun aviso")))
        << cajas.llamadas[1].mensaje.toStdString();
    EXPECT_TRUE(cajas.llamadas[1].titulo.contains(QStringLiteral("EnviarDesdeOutLook")));
    // This failure does leave a row, with its reason in the status, whereas a time-out leaves
    // none.
    EXPECT_EQ(filasLog(), filas + 1);
    EXPECT_TRUE(ultimoEstado().startsWith(QStringLiteral("ERROR AL ENVIAR: No se pudo enviar el correo")));
    const QStringList e = entradas(log);
    EXPECT_TRUE(e.contains(QStringLiteral("ExitCode=3")));
    EXPECT_TRUE(e.join(u'\n').contains(QStringLiteral("ERROR -2147221501 - EXE devolvió código 3")));
    EXPECT_TRUE(confirmaciones.isEmpty());
    EXPECT_FALSE(f.Cargado());
}

TEST_F(EnvioOutlook, TiempoAgotadoTerminaSoloSuPrograma)
{
    // Opening for writing creates the file, and its mere presence makes the script sleep. It has
    // to be there before either copy starts.
    QFile(en(QStringLiteral("dormir"))).open(QIODevice::WriteOnly);
    // Another copy of the program, running on its own.
    QProcess otra;
    // It runs from the same path as the form's copy, so ending programs by name would take this
    // one down too.
    otra.start(programa_, {});
    ASSERT_TRUE(otra.waitForStarted());
    QElapsedTimer reloj;
    reloj.start();
    const auto hijos = [this] {
        QList<qint64> r;
        for (const QByteArray &l : lee(en(QStringLiteral("hijos.txt"))).split('\n'))
            if (!l.trimmed().isEmpty()) r << l.trimmed().toLongLong();
        return r;
    };
    // Until the other copy has started its own child.
    while (hijos().isEmpty() && reloj.elapsed() < 10000) otra.waitForFinished(20);
    // So far the files hold just the other copy's entries. The form's run appends its own later,
    // so index 0 is the copy that must survive and index 1 the one that must end.
    ASSERT_EQ(pids().size(), 1);
    ASSERT_EQ(hijos().size(), 1);
    const qint64 ajeno = pids().first();

    // Long enough for the program to start on a loaded machine.
    FrmEnviar::esperaOutlookMs() = 1500;
    const int filas = filasLog();
    FrmEnviar &f = escribe(QStringLiteral("a@correo.com.ar"), QStringLiteral("Hola"), QStringLiteral("Texto"));
    f.cmdSend_Click();
    const QString log = f.UltimoLogOutlook();
    // Two pids prove that the form's program had started before its time ran out; otherwise the
    // checks on its end would mean nothing.
    ASSERT_EQ(pids().size(), 2);
    EXPECT_FALSE(vive(pids().last()));
    EXPECT_TRUE(vive(ajeno));
    EXPECT_EQ(otra.state(), QProcess::Running);
    // The program's own child ended with it (its whole group); the other
    // copy's child lives on.
    const QList<qint64> h = hijos();
    ASSERT_EQ(h.size(), 2);
    // A signalled process takes a moment to be gone.
    QElapsedTimer fin;
    fin.start();
    while (vive(h[1]) && fin.elapsed() < 10000) otra.waitForFinished(10);
    EXPECT_FALSE(vive(h[1]));
    EXPECT_TRUE(vive(h[0]));
    // Killing the shell's process does not reach the sleep it started, which is therefore ended by
    // its own pid; left alone it would run for up to a minute.
    otra.kill();
    otra.waitForFinished();
    ::kill(pid_t(h[0]), SIGKILL);

    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral(" No se enviar el correo. "));
    EXPECT_EQ(cajas.llamadas[0].mensaje,
              QStringLiteral("Timeout esperando envío por Outlook. Revisá Outlook (alertas / modal). Log: ") + log);
    EXPECT_EQ(filasLog(), filas);
    const QStringList e = entradas(log);
    EXPECT_EQ(e.last(), QStringLiteral("TIMEOUT esperando EXE. Se intenta taskkill."));
    // The body file goes after a time-out too.
    const QString cuerpo = e.first().mid(QStringLiteral("INICIO - bodyFile=").size());
    // The script slept before it could record its arguments, so the path comes from the log's
    // first entry. An empty path would let the next check pass without testing anything.
    EXPECT_FALSE(cuerpo.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cuerpo));
    EXPECT_FALSE(f.Enviando());
}

TEST_F(EnvioOutlook, ProgramaQueFaltaYDestinatarioVacio)
{
    const QString falta = dir.filePath(QStringLiteral("no/esta/enviar_pdf_outlook"));
    configura(QStringLiteral("eMail_ProgramaOutlook"), falta);
    const int filas = filasLog();
    FrmEnviar &f = escribe(QStringLiteral("a@correo.com.ar"), QStringLiteral("Hola"), QStringLiteral("Texto"));
    f.cmdSend_Click();
    // A missing program is told through the temporary notice, not a box. That is why the second
    // half of this test expects one box in total.
    EXPECT_EQ(avisos, QStringList{QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:\r\n") + falta +
                                  QStringLiteral("\r\nNECESARIO PARA EL ENVIO DE EMAIL POR OUTLOOK|16|AVISO AL OPERADOR|5")});
    EXPECT_EQ(filasLog(), filas + 1);
    EXPECT_EQ(ultimoEstado(), QStringLiteral("ERROR AL ENVIAR: NO SE ENCUENTRA EL ARCHIVO:") + falta);
    EXPECT_EQ(f.UltimoLogOutlook(), QString());
    EXPECT_TRUE(argumentos().isEmpty());

    // The program is there but the recipient is empty: the error box, no row, no log.
    configura(QStringLiteral("eMail_ProgramaOutlook"), programa_);
    // A recipient of blanks alone counts as empty.
    escribe(QStringLiteral("  "), QStringLiteral("Hola"), QStringLiteral("Texto")).cmdSend_Click();
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("Destinatario vacío (--to).")));
    // Still the one row of the first send.
    EXPECT_EQ(filasLog(), filas + 1);
    EXPECT_TRUE(argumentos().isEmpty());
}

// A bad member of the recipients or of the attachments: nothing is handed to
// the program, the box names it, no row, the form stays to mend the list.
TEST_F(EnvioOutlook, UnMiembroMaloNoLlegaAlPrograma)
{
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    // An empty regular file is enough for a good member of the list.
    QFile(pdf).open(QIODevice::WriteOnly);
    struct Caso {
        const char *nombre;
        QString para, adjuntos, miembro;
    };
    const Caso casos[] = {
        {"destinatario", QStringLiteral("a@correo.com.ar;sin arroba;b@correo.com.ar"), pdf,
         QStringLiteral("La direccion \"sin arroba\" no es valida")},
        {"adjunto", QStringLiteral("a@correo.com.ar"), pdf + QStringLiteral(";/no/esta.pdf"),
         QStringLiteral("No se encuentra el archivo /no/esta.pdf")},
        {"dispositivo", QStringLiteral("a@correo.com.ar"), QStringLiteral("/dev/zero;") + pdf,
         QStringLiteral("/dev/zero no es un archivo comun")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A refused send leaves the form loaded and its box recorded, so each case discards both
        // to start afresh.
        FrmEnviar::Descarta();
        cajas.llamadas.clear();
        const int filas = filasLog();
        FrmEnviar &f = escribe(c.para, QStringLiteral("Hola"), QStringLiteral("Texto"), c.adjuntos);
        f.cmdSend_Click();
        ASSERT_EQ(cajas.llamadas.size(), 1);
        EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("No se envio el mensaje:")));
        EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(c.miembro)) << cajas.llamadas[0].mensaje.toStdString();
        EXPECT_TRUE(argumentos().isEmpty());
        EXPECT_EQ(filasLog(), filas);
        // Here the form stays open for a bad attachment as well, while the SMTP cases in
        // EnvioListas expect it to close for one.
        EXPECT_TRUE(f.Cargado());
    }
    // A page and its style sheet make the body: they are not attachments to check.
    FrmEnviar::Descarta();
    cajas.llamadas.clear();
    // The page does not exist, yet no box appears and the program runs: with a page in the list,
    // the attachments are not checked.
    escribe(QStringLiteral("a@correo.com.ar"), QStringLiteral("Hola"), QStringLiteral("Texto"),
            pdf + QStringLiteral(";/no/esta.htm")).cmdSend_Click();
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_FALSE(argumentos().isEmpty());
}
