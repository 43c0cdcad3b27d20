#pragma once
// Serial ports through Qt SerialPort: the one place that calls it. A port is
// opened for writing at 9600 baud, 8 data bits, no parity, one stop bit and
// no flow control, as the kitchen printers expect; nothing is read back.

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

class PuertoSerie {
public:
    PuertoSerie();
    ~PuertoSerie();   // closes the port when it is open
    PuertoSerie(const PuertoSerie &) = delete;
    PuertoSerie &operator=(const PuertoSerie &) = delete;

    // Opens the device: a full path ("/dev/ttyS0", a link to a terminal) or
    // a name of the system's serial devices ("ttyUSB0"). False, with the
    // reason in `error`, when it cannot be opened or set up.
    bool Abre(const QString &dispositivo, QString *error = nullptr);
    bool EstaAbierto() const;
    // Writes the bytes and waits until they have left, for at most
    // `esperaMs`. False, with the reason, when the port is closed, refuses
    // them or does not take them in time.
    bool Escribe(const QByteArray &bytes, int esperaMs = 5000, QString *error = nullptr);
    void Cierra();

private:
    std::unique_ptr<QSerialPort> puerto_;
};
