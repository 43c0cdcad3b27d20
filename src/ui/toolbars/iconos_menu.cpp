/*
 * Draws pictures for a fixed list of item tags and can write them all to a folder as PNG files.
 * Icono cleans the tag, checks it against Tags and sets up a scaled painter for the local Dibuja,
 * which picks the drawing by the tag's text. Some drawings reuse a base picture whole, reduced or
 * recoloured. Tags also drives EscribeCarpeta, so a new picture needs both an entry there and a
 * branch in Dibuja; with the entry alone the icon comes out blank.
 */
#include "ui/toolbars/iconos_menu.h"

#include "ui/toolbars/iconos_base.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace IconosMenu {
namespace {

// These values are case numbers in IconosBase::Dibuja. If the cases there are renumbered, these
// must follow or other pictures appear.
enum BaseIcono { Reporte = 2, Consultar = 3, Planilla = 4, Cerrar = 7, Impresora = 16, Ajustes = 18 };

// Every picture is drawn on a 32 × 32 grid, as the base icons are.
void Dibuja(QPainter &p, const QString &tag)
{
    const QColor trazo = IconosBase::ColorTrazo(), acento = IconosBase::ColorAcento();
    p.setPen(QPen(trazo, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A base picture drawn smaller, at (x, y) of the grid.
    const auto reducido = [&p](int k, double x, double y, double escala) {
        // Saving and restoring keeps the shift, the scale and the base picture's pen and brush
        // from reaching later strokes. A grid point is scaled first and then shifted: with -2, 0
        // and 0.9 the sheet's corner (25, 28) lands at (20.5, 25.2).
        p.save();
        p.translate(x, y);
        p.scale(escala, escala);
        IconosBase::Dibuja(p, k);
        p.restore();
    };
    // An arrow in a ring, pointing left (-1) or right (1).
    const auto flecha = [&](int sentido) {
        p.drawEllipse(QPointF(16, 16), 12, 12);
        p.setPen(QPen(acento, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The sign mirrors the arrow about x = 16. With 1 the tip is at 22.5 and the barbs start
        // at 16.5; with -1 they are at 9.5 and 15.5.
        p.drawLine(QPointF(16 - 6.5 * sentido, 16), QPointF(16 + 6.5 * sentido, 16));
        p.drawPolyline(QPolygonF{{16 + 0.5 * sentido, 10}, {16 + 6.5 * sentido, 16}, {16 + 0.5 * sentido, 22}});
    };
    // A closed envelope in the grid's rectangle.
    const auto sobre = [&](const QRectF &r) {
        p.drawRoundedRect(r, 1.5, 1.5);
        // The flap starts one unit inside the corners and dips to 55% of the height. For the EMAIL
        // rectangle its point is at (16, 16.9).
        p.drawPolyline(QPolygonF{r.topLeft() + QPointF(1, 1), QPointF(r.center().x(), r.top() + r.height() * 0.55),
                                 r.topRight() + QPointF(-1, 1)});
    };
    if (tag == u"EJECUTAR") {   // a play mark
        p.drawEllipse(QPointF(16, 16), 12, 12);
        p.setPen(QPen(acento, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(acento);
        p.drawPolygon(QPolygonF{{13, 10}, {22.5, 16}, {13, 22}});
    } else if (tag == u"ATRAS") {
        flecha(-1);
    } else if (tag == u"ADELANTE") {
        flecha(1);
    } else if (tag == u"EXCEL") {   // a sheet of cells with an X
        IconosBase::Dibuja(p, Planilla);
        // The coloured patch has no outline and must come after the grid, since it covers the
        // grid's lower left part. The X then goes on top.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(33, 115, 70));
        p.drawRoundedRect(QRectF(1, 13, 15, 15), 2, 2);
        p.setPen(QPen(trazo, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 17), QPointF(12, 24));
        p.drawLine(QPointF(12, 17), QPointF(5, 24));
    } else if (tag == u"BUSCAR") {   // a page of text under a magnifier
        reducido(Reporte, -2, 0, 0.9);
        p.setPen(QPen(acento, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QPointF(20, 19), 5.5, 5.5);
        p.setPen(QPen(acento, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 23), QPointF(29, 28));
    } else if (tag == u"EMAIL") {
        sobre(QRectF(3, 7, 26, 18));
    } else if (tag == u"ENVIAR") {   // an envelope going out
        sobre(QRectF(2, 5, 22, 16));
        p.setPen(QPen(acento, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(15, 26), QPointF(29, 26));
        p.drawPolyline(QPolygonF{{24, 21}, {29, 26}, {24, 31}});
    } else if (tag == u"CONSULTAR_50") {
        IconosBase::Dibuja(p, Consultar);
    } else if (tag == u"SALIR_50") {
        IconosBase::Dibuja(p, Cerrar);
    } else if (tag == u"WHATSAPP") {   // a speech bubble with a handset
        QPainterPath globo;
        globo.addEllipse(QPointF(17, 15), 12, 12);
        globo.moveTo(9, 23);
        globo.lineTo(4, 29);
        globo.lineTo(13, 26);
        // Merging the circle and the tail leaves one outline; otherwise the edges where they
        // overlap would show inside the bubble.
        p.drawPath(globo.simplified());
        p.setPen(QPen(acento, 3.2, Qt::SolidLine, Qt::RoundCap));
        // The arc runs from 200 to 340 degrees, which is the lower side of its circle.
        p.drawArc(QRectF(11, 9, 12, 12), 200 * 16, 140 * 16);
    } else if (tag == u"CONFIGURARIMPRESORA") {   // a printer with a gear
        reducido(Impresora, -1, -1, 0.85);
        // The base gear in the accent colour.
        QImage rueda = IconosBase::Icono(Ajustes, 64);
        // Painting on this image detaches it from the copy that IconosBase keeps, so the base gear
        // stays in its own colours.
        QPainter q(&rueda);
        // This mode keeps the gear's transparency and replaces only its colour. A plain fill would
        // give a solid square.
        q.setCompositionMode(QPainter::CompositionMode_SourceIn);
        q.fillRect(rueda.rect(), acento);
        q.end();
        p.drawImage(QRectF(17, 17, 14, 14), rueda);
    }
}

} // namespace

const QStringList &Tags()
{
    static const QStringList tags = {QStringLiteral("EJECUTAR"), QStringLiteral("ATRAS"),
                                     QStringLiteral("ADELANTE"), QStringLiteral("EXCEL"),
                                     QStringLiteral("BUSCAR"),   QStringLiteral("CONFIGURARIMPRESORA"),
                                     QStringLiteral("ENVIAR"),   QStringLiteral("CONSULTAR_50"),
                                     QStringLiteral("SALIR_50"), QStringLiteral("EMAIL"),
                                     QStringLiteral("WHATSAPP")};
    return tags;
}

QImage Icono(const QString &tag, int lado)
{
    const QString t = tag.trimmed().toUpper();
    // Dibuja compares tags exactly, so it gets the trimmed upper-case form: " excel " is drawn as
    // EXCEL.
    if (!Tags().contains(t) || lado <= 0) return {};
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gear is an image of 64 pixels fitted into 14 grid units, and smooth scaling keeps its
    // edges from turning ragged.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(lado / 32.0, lado / 32.0);
    Dibuja(p, t);
    p.end();
    return img;
}

bool EscribeCarpeta(const QString &carpeta, int lado, QString *error)
{
    // mkpath also succeeds when the folder is already there, so the icons can be written again
    // over earlier ones.
    if (!QDir().mkpath(carpeta)) {
        if (error) *error = QStringLiteral("No se pudo crear la carpeta %1").arg(carpeta);
        return false;
    }
    for (const QString &tag : Tags()) {
        const QString archivo = QDir(carpeta).filePath(tag + QStringLiteral(".png"));
        // A side of 0 or less gives a null image, which cannot be saved and ends here as a write
        // error. The first failure stops the loop, and files already written stay in the folder.
        if (!Icono(tag, lado).save(archivo, "PNG")) {
            if (error) *error = QStringLiteral("No se pudo escribir %1").arg(archivo);
            return false;
        }
    }
    return true;
}

} // namespace IconosMenu
