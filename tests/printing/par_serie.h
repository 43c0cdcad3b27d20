#pragma once
// A pair of pseudo-terminals joined by socat: the program writes to one end
// as to a serial printer and the test reads the other. The test keeps its
// own descriptor on the printer's end as well, so that the pair lives on
// after the program closes its port, and writes a marker through it to
// show that nothing else came before.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

class ParSerie {
public:
    ParSerie()
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty()) {
            error_ = QStringLiteral("socat is not installed (scripts/deps.sh installs it)");
            return;
        }
        impresora_ = dir_.filePath(QStringLiteral("impresora"));
        lectura_ = dir_.filePath(QStringLiteral("lectura"));
        socat_.setProcessChannelMode(QProcess::SeparateChannels);
        socat_.setReadChannel(QProcess::StandardError);
        socat_.start(socat, {QStringLiteral("-d"), QStringLiteral("-d"),
                             QStringLiteral("pty,raw,echo=0,link=") + impresora_,
                             QStringLiteral("pty,raw,echo=0,link=") + lectura_});
        // socat says when both ends are there.
        QByteArray dicho;
        const QDeadlineTimer limite(30000);
        while (!dicho.contains("starting data transfer loop") && !limite.hasExpired()
               && socat_.waitForReadyRead(int(limite.remainingTime())))
            dicho += socat_.readAllStandardError();
        if (!dicho.contains("starting data transfer loop")) {
            error_ = QStringLiteral("socat did not start: ") + QString::fromLocal8Bit(dicho + socat_.readAllStandardError());
            return;
        }
        escritura_ = ::open(QFile::encodeName(impresora_).constData(), O_WRONLY | O_NOCTTY);
        lector_ = ::open(QFile::encodeName(lectura_).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        if (escritura_ < 0 || lector_ < 0) error_ = QStringLiteral("the pair's ends cannot be opened");
    }
    ~ParSerie()
    {
        if (escritura_ >= 0) ::close(escritura_);
        if (lector_ >= 0) ::close(lector_);
        if (socat_.state() != QProcess::NotRunning) {
            socat_.terminate();
            if (!socat_.waitForFinished(10000)) socat_.kill();
            socat_.waitForFinished(10000);
        }
    }

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // The end the program opens as its serial port.
    QString puerto() const { return impresora_; }

    // What reached the other end, read until `cuantos` bytes came or the
    // time ran out.
    QByteArray Lee(qsizetype cuantos, int esperaMs = 10000)
    {
        QByteArray r;
        const QDeadlineTimer limite(esperaMs);
        while (r.size() < cuantos && !limite.hasExpired()) {
            pollfd p{lector_, POLLIN, 0};
            if (::poll(&p, 1, int(limite.remainingTime())) <= 0) break;
            char bloque[4096];
            const ssize_t n = ::read(lector_, bloque, sizeof bloque);
            if (n > 0) r.append(bloque, n);
        }
        return r;
    }

    // Everything that reached the other end before a marker sent now: empty
    // when the program sent nothing.
    QByteArray LeeHastaMarca()
    {
        static const QByteArray marca("<<marca de la prueba>>");
        if (::write(escritura_, marca.constData(), size_t(marca.size())) != marca.size()) return "<no se pudo escribir>";
        QByteArray r;
        const QDeadlineTimer limite(10000);
        while (!r.endsWith(marca) && !limite.hasExpired()) {
            const QByteArray parte = Lee(1, int(limite.remainingTime()));
            if (parte.isEmpty()) break;
            r += parte;
        }
        if (!r.endsWith(marca)) return r + "<sin marca>";
        r.chop(marca.size());
        return r;
    }

private:
    QTemporaryDir dir_;
    QString impresora_, lectura_;
    QProcess socat_;
    QString error_;
    int escritura_ = -1, lector_ = -1;
};
