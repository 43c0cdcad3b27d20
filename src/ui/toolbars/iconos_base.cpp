/*
 * Paints line pictures with QPainter and hands them out as square images. Icono prepares a
 * transparent image, scales the painter so that the grid covers it, lets Dibuja paint and keeps
 * the result by icon number and side until the program ends. Dibuja can also be called with
 * another painter, whose current transform then decides place and size. It leaves its own pen and
 * brush on that painter, so callers that need theirs must save them.
 */
#include "ui/toolbars/iconos_base.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace IconosBase {

QColor ColorTrazo() { return QColor(250, 250, 250); }
QColor ColorAcento() { return QColor(255, 208, 64); }

// Every picture is drawn on a 32 × 32 grid.
void Dibuja(QPainter &p, int k)
{
    const QColor trazo = ColorTrazo();
    const QColor acento = ColorAcento();
    // Pen widths are in grid units and grow with the picture: 2.2 becomes 4.4 pixels in an icon 64
    // pixels wide.
    QPen pen(trazo, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The sheet outline takes the pen in force when it is called, so it has to come before any
    // change to the accent pen.
    auto hoja = [&] {
        QPolygonF h{{8, 4}, {20, 4}, {25, 9}, {25, 28}, {8, 28}};
        p.drawPolygon(h);
        p.drawPolyline(QPolygonF{{20, 4}, {20, 9}, {25, 9}});
    };
    switch (k) {
    case 0:   // NUEVO: a sheet with a plus
        hoja();
        p.setPen(QPen(acento, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16.5, 13), QPointF(16.5, 23));
        p.drawLine(QPointF(11.5, 18), QPointF(21.5, 18));
        break;
    case 1:   // BORRAR: a bin
        p.drawLine(QPointF(6, 8), QPointF(26, 8));
        p.drawPolyline(QPolygonF{{12, 8}, {13, 4}, {19, 4}, {20, 8}});
        p.drawPolygon(QPolygonF{{8, 8}, {10, 28}, {22, 28}, {24, 8}});
        p.drawLine(QPointF(13, 12), QPointF(13.5, 24));
        p.drawLine(QPointF(19, 12), QPointF(18.5, 24));
        break;
    case 2:   // REPORTE: a sheet with lines
        hoja();
        // The last line, at 25, stops at 17 instead of 22, like the short end of a paragraph.
        for (int y : {13, 17, 21, 25}) p.drawLine(QPointF(11, y), QPointF(y == 25 ? 17 : 22, y));
        break;
    case 3:   // CONSULTAR: a magnifier
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.setPen(QPen(trazo, 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(27, 27));
        break;
    case 4:   // PLANILLA: a grid
        p.drawRect(QRectF(4, 6, 24, 20));
        p.drawLine(QPointF(4, 12.5), QPointF(28, 12.5));
        p.drawLine(QPointF(4, 19), QPointF(28, 19));
        p.drawLine(QPointF(12, 6), QPointF(12, 26));
        p.drawLine(QPointF(20, 6), QPointF(20, 26));
        break;
    case 5:   // CANCELAR: a barred circle
        p.drawEllipse(QPointF(16, 16), 11, 11);
        p.drawLine(QPointF(8.5, 23.5), QPointF(23.5, 8.5));
        break;
    case 6:   // GRABAR: a disk
        p.drawPolygon(QPolygonF{{5, 5}, {23, 5}, {27, 9}, {27, 27}, {5, 27}});
        p.drawRect(QRectF(10, 5, 11, 7));
        p.drawRect(QRectF(9, 17, 14, 10));
        break;
    case 7:   // CERRAR: a door with an arrow out
        p.drawPolyline(QPolygonF{{18, 9}, {18, 4}, {5, 4}, {5, 28}, {18, 28}, {18, 23}});
        p.setPen(QPen(acento, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(11, 16), QPointF(28, 16));
        p.drawPolyline(QPolygonF{{23, 11}, {28, 16}, {23, 21}});
        break;
    case 8:   // CLIENTE: a person
        p.drawEllipse(QPointF(16, 10), 5.5, 5.5);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. This draws
        // the upper half of the ellipse, from 18 down to 27, so the part of its box below the grid
        // is not painted.
        p.drawArc(QRectF(6, 18, 20, 18), 0, 180 * 16);
        break;
    case 9:   // PEDIDO: a clipboard with ticks
        p.drawRect(QRectF(7, 6, 18, 22));
        p.drawRect(QRectF(12, 3, 8, 5));
        p.drawPolyline(QPolygonF{{10, 15}, {12, 17}, {15, 13}});
        p.drawLine(QPointF(17, 15), QPointF(22, 15));
        p.drawPolyline(QPolygonF{{10, 22}, {12, 24}, {15, 20}});
        p.drawLine(QPointF(17, 22), QPointF(22, 22));
        break;
    case 10:  // REMITO: a lorry
        p.drawRect(QRectF(3, 9, 16, 12));
        p.drawPolygon(QPolygonF{{19, 13}, {25, 13}, {29, 17}, {29, 21}, {19, 21}});
        p.drawEllipse(QPointF(9, 24), 3, 3);
        p.drawEllipse(QPointF(24, 24), 3, 3);
        break;
    case 11:  // CAJERO: coins
        // The ellipses start at 19, 13 and 7 and are 6 high, so they touch and form one pile from
        // 7 to 25.
        for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(6, 19 - i * 6, 16, 6));
        p.drawEllipse(QPointF(24, 21), 5, 5);
        break;
    case 12:  // UNIDADNEGOCIO: a building
        p.drawRect(QRectF(7, 4, 18, 24));
        // The lowest windows end at 20.5, which leaves room above the door that starts at 22.
        for (int y : {8, 13, 18}) {
            p.drawRect(QRectF(10.5, y, 3, 2.5));
            p.drawRect(QRectF(18.5, y, 3, 2.5));
        }
        p.drawRect(QRectF(14, 22, 4, 6));
        break;
    case 13:  // IMPORTAR: an arrow into a tray
        p.drawPolyline(QPolygonF{{5, 19}, {5, 27}, {27, 27}, {27, 19}});
        p.setPen(QPen(acento, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 4), QPointF(16, 21));
        p.drawPolyline(QPolygonF{{10, 15}, {16, 21}, {22, 15}});
        break;
    case 14: {  // PROCESARIA: a spark
        QPainterPath c;
        c.moveTo(14, 3);
        // Each curve joins two tips of the star, and its control point close to the centre pulls
        // the side inwards. The tips are at the top, right, bottom and left in turn.
        c.quadTo(15, 14, 25, 15);
        c.quadTo(15, 16, 14, 27);
        c.quadTo(13, 16, 3, 15);
        c.quadTo(13, 14, 14, 3);
        p.drawPath(c);
        p.setPen(QPen(acento, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(25, 4), QPointF(25, 10));
        p.drawLine(QPointF(22, 7), QPointF(28, 7));
        break;
    }
    case 15:  // PANTALLA: a monitor
        p.drawRoundedRect(QRectF(3, 5, 26, 17), 2, 2);
        p.drawLine(QPointF(16, 22), QPointF(16, 27));
        p.drawLine(QPointF(10, 27), QPointF(22, 27));
        break;
    case 16:  // IMPRESORA: a printer
        p.drawRect(QRectF(9, 4, 14, 7));
        p.drawRoundedRect(QRectF(4, 11, 24, 11), 2, 2);
        p.drawRect(QRectF(9, 18, 14, 10));
        p.drawLine(QPointF(12, 22), QPointF(20, 22));
        p.drawLine(QPointF(12, 25), QPointF(18, 25));
        break;
    case 17:  // COMPARTIR: three linked nodes
        p.drawLine(QPointF(9, 16), QPointF(23, 8));
        p.drawLine(QPointF(9, 16), QPointF(23, 24));
        // The nodes are solid, unlike the outlines elsewhere. The brush can stay set because the
        // next Dibuja call clears it at its start.
        p.setBrush(trazo);
        p.drawEllipse(QPointF(9, 16), 3.5, 3.5);
        p.drawEllipse(QPointF(23, 8), 3.5, 3.5);
        p.drawEllipse(QPointF(23, 24), 3.5, 3.5);
        break;
    case 18: {  // AJUSTES: a gear
        QPolygonF rueda;
        // Each step adds two points at one radius, 11.25 degrees apart, and the next step begins
        // 11.25 degrees further on. Even steps use 12.5 and odd ones 9.5, so 16 steps give eight
        // teeth with sloping sides. Step 0, for example, starts at (28.5, 16) and step 1 drops to
        // the inner radius at 22.5 degrees.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            const double r = (i % 2 == 0) ? 12.5 : 9.5;
            const double b = a + M_PI / 16;
            rueda << QPointF(16 + r * std::cos(a), 16 + r * std::sin(a))
                  << QPointF(16 + r * std::cos(b), 16 + r * std::sin(b));
        }
        p.drawPolygon(rueda);
        p.drawEllipse(QPointF(16, 16), 4, 4);
        break;
    }
    default:
        break;
    }
}

QImage Icono(int k, int lado)
{
    // Bad numbers and sizes are turned away before the table is consulted, so it holds no null
    // images.
    if (k < 0 || k >= kCantidad || lado <= 0) return {};
    // Drawn once per size.
    static QHash<QPair<int, int>, QImage> dibujados;
    const QPair<int, int> clave(k, lado);
    // QImage shares its pixels until one copy is changed. A caller may therefore paint on the
    // returned image without altering the one kept here.
    if (const auto it = dibujados.constFind(clave); it != dibujados.constEnd()) return *it;
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // For a side of 64 the factor is 2, so the grid's centre (16, 16) lands on pixel position (32,
    // 32).
    p.scale(lado / 32.0, lado / 32.0);
    Dibuja(p, k);
    // The painter must let go of the image before it is stored and returned, so that both share
    // the finished pixels.
    p.end();
    dibujados.insert(clave, img);
    return img;
}

} // namespace IconosBase
