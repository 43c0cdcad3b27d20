/*
 * Draws a list of text lines from top to bottom on a paged device, either an installed printer or
 * a PDF writer. ImprimeLineasTexto chooses and sets up the device, and dibuja does the same
 * drawing on both, since it sees only a QPagedPaintDevice. Page title and size are set before
 * dibuja starts painting, because the page height it reads depends on them.
 */
#include "platform/impresion_texto.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

constexpr double kTwipsPorPulgada = 1440.0;

ResultadoImpresion dibuja(QPagedPaintDevice &dispositivo, const QVector<LineaImpresa> &lineas, int izquierda,
                          int arriba)
{
    ResultadoImpresion r;
    QPainter p;
    if (!p.begin(&dispositivo)) {
        r.error = QStringLiteral("No se pudo iniciar la impresion");
        return r;
    }
    // Twips to the device's units.
    const double porTwip = dispositivo.logicalDpiY() / kTwipsPorPulgada;
    // At 1200 dpi a twip is 0.833 units, so an arriba of 1000 starts 833 units down.
    const double x = izquierda * porTwip;
    const double limite = dispositivo.height() - kTwipsPorPulgada * porTwip;
    double y = arriba * porTwip;
    r.paginas = 1;
    for (const LineaImpresa &l : lineas) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(l.puntos);
        p.setFont(f);
        // Measured against the device, so the height comes in the same units as y.
        const double altoLinea = QFontMetricsF(f, &dispositivo).height();
        p.drawText(QRectF(x, y, dispositivo.width() * 4.0, altoLinea),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, l.texto);
        y += altoLinea;
        // Tested after drawing, so the line that reaches the limit stays on this page. A line with
        // cortaPagina false keeps the next one with it, even past the limit.
        if (l.cortaPagina && y >= limite) {
            dispositivo.newPage();
            ++r.paginas;
            y = arriba * porTwip;
        }
    }
    // Ending the painter finishes the document, so success is known only here.
    r.ok = p.end();
    if (!r.ok) r.error = QStringLiteral("No se pudo terminar la impresion");
    return r;
}

} // namespace

ResultadoImpresion ImprimeLineasTexto(const QVector<LineaImpresa> &lineas, const QString &documento,
                                      const QString &pdf, bool forzarPdf, int izquierda, int arriba)
{
    // The default printer is preferred, then the first one listed. On this path archivo stays
    // empty.
    if (!forzarPdf && !QPrinterInfo::availablePrinters().isEmpty()) {
        QPrinter impresora(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                                    : QPrinterInfo::defaultPrinter());
        impresora.setDocName(documento);
        return dibuja(impresora, lineas, izquierda, arriba);
    }
    if (pdf.isEmpty()) {
        ResultadoImpresion r;
        r.error = QStringLiteral("No hay impresoras instaladas");
        return r;
    }
    QPdfWriter escritor(pdf);
    escritor.setTitle(documento);
    escritor.setCreator(QStringLiteral("V_TESKA"));
    escritor.setPageSize(QPageSize(QPageSize::A4));
    ResultadoImpresion r = dibuja(escritor, lineas, izquierda, arriba);
    if (r.ok && !QFile::exists(pdf)) {
        r.ok = false;
        r.error = QStringLiteral("No se pudo escribir el archivo %1").arg(pdf);
    }
    if (r.ok) r.archivo = pdf;
    return r;
}
