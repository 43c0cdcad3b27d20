/*
 * Turns bytes into a QR picture: libqrencode computes the symbol, and its dark modules are painted
 * as square blocks on a white one-bit image. The PNG form goes through the same drawing and then
 * encodes it in memory, so a symbol that cannot be made reports the same text either way.
 */
#include "platform/codigo_qr.h"

#include <QBuffer>

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>

QImage CodigoQR::Imagen(const QByteArray &datos, int modulo, int margen, QString *error)
{
    if (modulo < 1) modulo = 1;
    if (margen < 0) margen = 0;
    // Version 0 lets the library pick the smallest symbol that holds the data. The deleter frees
    // it on both returns.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeData(int(datos.size()), reinterpret_cast<const unsigned char *>(datos.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!qr) {
        if (error)
            *error = QStringLiteral("No se pudo generar el codigo QR: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    // The margin counts on both sides: 21 modules, margin 4 and 4 pixels per module give (21 + 8)
    // * 4 = 116 pixels.
    const int lado = (qr->width + 2 * margen) * modulo;
    QImage imagen(lado, lado, QImage::Format_Mono);
    imagen.setColor(0, qRgb(255, 255, 255));
    imagen.setColor(1, qRgb(0, 0, 0));
    imagen.fill(0);
    for (int y = 0; y < qr->width; ++y) {
        for (int x = 0; x < qr->width; ++x) {
            // Bit 0 of each module's byte: dark.
            if ((qr->data[y * qr->width + x] & 1) == 0) continue;
            const int px = (x + margen) * modulo, py = (y + margen) * modulo;
            for (int dy = 0; dy < modulo; ++dy)
                for (int dx = 0; dx < modulo; ++dx) imagen.setPixel(px + dx, py + dy, 1);
        }
    }
    return imagen;
}

QByteArray CodigoQR::Png(const QByteArray &datos, int modulo, int margen, QString *error)
{
    const QImage imagen = Imagen(datos, modulo, margen, error);
    if (imagen.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!imagen.save(&buffer, "PNG")) {
        if (error) *error = QStringLiteral("No se pudo escribir la imagen del codigo QR");
        return {};
    }
    return png;
}
