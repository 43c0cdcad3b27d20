#pragma once
// QR codes drawn through libqrencode: the one place that calls it.

#include <QByteArray>
#include <QImage>
#include <QString>

class CodigoQR {
public:
    // The QR symbol of the bytes (8-bit mode, error correction level M) as a
    // black-on-white picture: `modulo` pixels per module and a quiet zone of
    // `margen` modules on each side. A null image, with the reason in
    // `error`, when the data cannot be encoded (too long, out of memory).
    static QImage Imagen(const QByteArray &datos, int modulo = 4, int margen = 4, QString *error = nullptr);
    // The same picture as the bytes of a PNG file; empty on failure.
    static QByteArray Png(const QByteArray &datos, int modulo = 4, int margen = 4, QString *error = nullptr);
};
