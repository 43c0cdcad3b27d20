/*
 * Draws each authority name as framed blue text on a white picture and saves the pictures as PNG
 * files in a folder. The folder is made first, and the first failure stops the work with its
 * reason in `error`, when one was passed.
 */
#include "printing/voucher_tables/imagenes_autoridad.h"

#include <QDir>
#include <QFont>
#include <QPainter>

QImage DibujaImagenAutoridad(const QString &nombre)
{
    QImage imagen(240, 96, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor azul(0, 61, 121);
    p.setPen(QPen(azul, 4));
    // The 4-pixel pen is centred on this edge, so with the inset of 4 the stroke runs from 2 to 6
    // pixels inside the border and none of it is clipped.
    p.drawRoundedRect(QRectF(4, 4, imagen.width() - 8, imagen.height() - 8), 14, 14);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setBold(true);
    letra.setPixelSize(52);
    p.setFont(letra);
    p.setPen(azul);
    p.drawText(imagen.rect(), Qt::AlignCenter, nombre);
    p.end();
    return imagen;
}

bool EscribeImagenesAutoridad(const QString &carpeta, QString *error)
{
    if (!QDir().mkpath(carpeta)) {
        if (error) *error = QStringLiteral("No se pudo crear la carpeta %1").arg(carpeta);
        return false;
    }
    for (const char *nombre : {"AFIP", "ARCA"}) {
        const QString ruta = QDir(carpeta).filePath(QLatin1StringView(nombre) + QStringLiteral(".PNG"));
        // A failure on the second name leaves the first picture already written.
        if (!DibujaImagenAutoridad(QLatin1StringView(nombre)).save(ruta, "PNG")) {
            if (error) *error = QStringLiteral("No se pudo escribir %1").arg(ruta);
            return false;
        }
    }
    return true;
}
