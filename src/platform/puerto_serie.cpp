/*
 * Sends bytes to a serial device and waits for them to go out. Abre leaves either a fully
 * configured port or none, Escribe needs that open port, and Cierra, also run by Abre and the
 * destructor, lets it go.
 */
#include "platform/puerto_serie.h"

#include <QDeadlineTimer>
#include <QSerialPort>

PuertoSerie::PuertoSerie() = default;

PuertoSerie::~PuertoSerie() { Cierra(); }

bool PuertoSerie::Abre(const QString &dispositivo, QString *error)
{
    Cierra();
    puerto_ = std::make_unique<QSerialPort>();
    puerto_->setPortName(dispositivo);
    // The error text is read before the reset, since it belongs to the port being destroyed. The
    // reset means a port that opened but could not be configured does not count as open.
    auto falla = [&](const QString &que) {
        if (error) *error = que + QStringLiteral(": ") + puerto_->errorString();
        puerto_.reset();
        return false;
    };
    if (!puerto_->open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se pudo abrir ") + dispositivo);
    if (!puerto_->setBaudRate(QSerialPort::Baud9600) || !puerto_->setDataBits(QSerialPort::Data8)
        || !puerto_->setParity(QSerialPort::NoParity) || !puerto_->setStopBits(QSerialPort::OneStop)
        || !puerto_->setFlowControl(QSerialPort::NoFlowControl))
        return falla(QStringLiteral("No se pudo configurar ") + dispositivo);
    return true;
}

bool PuertoSerie::EstaAbierto() const { return puerto_ && puerto_->isOpen(); }

bool PuertoSerie::Escribe(const QByteArray &bytes, int esperaMs, QString *error)
{
    if (!EstaAbierto()) {
        if (error) *error = QStringLiteral("El puerto no esta abierto");
        return false;
    }
    if (puerto_->write(bytes) != bytes.size()) {
        if (error) *error = puerto_->errorString();
        return false;
    }
    const QDeadlineTimer limite(esperaMs);
    while (puerto_->bytesToWrite() > 0) {
        // Each wait gets only what remains of the one limit: with 5000 ms and a first wait of
        // 2000, the next gets 3000.
        if (!puerto_->waitForBytesWritten(int(limite.remainingTime()))) {
            if (error)
                *error = limite.hasExpired() ? QStringLiteral("El puerto no tomo los datos a tiempo")
                                             : puerto_->errorString();
            return false;
        }
    }
    return true;
}

void PuertoSerie::Cierra()
{
    if (puerto_ && puerto_->isOpen()) {
        puerto_->flush();
        puerto_->close();
    }
    puerto_.reset();
}
