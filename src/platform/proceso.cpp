/*
 * Launches other programs and hands addresses and files to the desktop, through free functions
 * that share no state. IniciaPrograma lets its child run on alone and reports only whether it
 * started, while AbreConProgramaDelEscritorio keeps a QProcess until xdg-open ends.
 * ResuelveEjecutable and NavegadorModoApp only look for a program and start nothing.
 */
#include "platform/proceso.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

ProgramaIniciado IniciaPrograma(const QString &programa, const QStringList &argumentos, const QStringList &entornoExtra)
{
    ProgramaIniciado r;
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    if (!entornoExtra.isEmpty()) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const QString &v : entornoExtra) {
            const qsizetype igual = v.indexOf(u'=');
            // The split is at the first "=", so "CLAVE=a=b" sets CLAVE to "a=b". An entry with no
            // "=" or with an empty name is skipped.
            if (igual > 0) entorno.insert(v.left(igual), v.mid(igual + 1));
        }
        p.setProcessEnvironment(entorno);
    }
    qint64 pid = 0;
    if (p.startDetached(&pid) && pid > 0) r.pid = pid;
    else r.error = QStringLiteral("No se pudo iniciar %1").arg(programa);
    return r;
}

QString ResuelveEjecutable(const QString &carpeta, const QString &nombre)
{
    QStringList candidatos{nombre};
    if (nombre.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) candidatos << nombre.chopped(4);
    // The loop walks a copy because it appends to the list itself. "Caja.EXE" gives Caja.EXE,
    // Caja, caja.exe, caja, tried in that order.
    for (const QString &c : QStringList(candidatos)) candidatos << c.toLower();
    const QDir dir(carpeta);
    for (const QString &c : std::as_const(candidatos)) {
        const QFileInfo f(dir.filePath(c));
        if (f.isFile() && f.isExecutable()) return f.absoluteFilePath();
    }
    return dir.filePath(nombre);
}

QString NavegadorModoApp()
{
    for (const char *n : {"chromium", "google-chrome", "microsoft-edge"}) {
        const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(n));
        if (!ruta.isEmpty()) return ruta;
    }
    return {};
}

bool AbreDireccion(const QString &direccion)
{
    const QUrl url = QUrl::fromUserInput(direccion);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool AbreConProgramaDelEscritorio(const QString &archivo, const std::function<void()> &alFallar)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) return false;
    auto *p = new QProcess;
    QObject::connect(p, &QProcess::finished, p, [p, alFallar](int codigo, QProcess::ExitStatus estado) {
        if ((codigo != 0 || estado != QProcess::NormalExit) && alFallar) alFallar();
        p->deleteLater();
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, alFallar](QProcess::ProcessError e) {
        // QProcess does not emit finished when the start fails, so that case is handled here. A
        // crash emits both signals; leaving it to finished keeps alFallar from running twice.
        if (e != QProcess::FailedToStart) return;
        if (alFallar) alFallar();
        p->deleteLater();
    });
    p->start(xdgOpen, {archivo});
    return true;
}
