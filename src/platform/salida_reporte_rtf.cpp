#include "platform/salida_reporte_rtf.h"

#include "platform/salida_reporte_paginas.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Device units: twips (1/1440 inch), RTF's own.
constexpr double kTwipsPulgadaRtf = 1440.0;
constexpr double kTwipsPuntoRtf = 20.0;
// What the right and bottom margins give the reader beyond the layout's
// area (a reader's letters may be a little wider, its lines a little taller).
constexpr int kHolguraRtf = 280;

// ---- what a page draws ----------------------------------------------------------

struct TextoRtf {
    double x = 0, base = 0;            // the baseline's start, twips from the printable area's top left
    double ancho = 0, ascenso = 0, descenso = 0;
    QString texto;
    QString familia;
    double puntos = 8;
    bool negrita = false, cursiva = false, subrayada = false;
    QColor color = Qt::black;
    double arriba() const { return base - ascenso; }
    double abajo() const { return base + descenso; }
};

struct ImagenRtf {
    QRectF caja;
    QImage imagen;
};

struct RellenoRtf {
    QRectF caja;
    QColor color;
};

struct TrazoRtf {
    QLineF linea;
    double ancho = 0;   // twips
    QColor color;
};

struct PaginaRtf {
    QVector<TextoRtf> textos;
    QVector<ImagenRtf> imagenes;
    QVector<RellenoRtf> rellenos;
    QVector<TrazoRtf> trazos;
};

// A paint engine that keeps what is drawn, in device units, with the
// painter's transformation applied.
class MotorGrabacionRtf : public QPaintEngine {
public:
    MotorGrabacionRtf() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &estado) override
    {
        const QPaintEngine::DirtyFlags f = estado.state();
        if (f & DirtyTransform) matriz_ = estado.transform();
        if (f & DirtyPen) pluma_ = estado.pen();
        if (f & DirtyBrush) pincel_ = estado.brush();
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString texto = item.text();
        if (texto.trimmed().isEmpty()) return;
        const double sx = std::hypot(matriz_.m11(), matriz_.m12());
        const double sy = std::hypot(matriz_.m21(), matriz_.m22());
        const QPointF base = matriz_.map(p);
        const QFont f = item.font();
        TextoRtf t;
        t.base = base.y();
        t.ascenso = item.ascent() * sy;
        t.descenso = item.descent() * sy;
        t.familia = QFontInfo(f).family();
        // The em in device units, as the device (1440 dots per inch) sizes a font given in points.
        const double em = (f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * kTwipsPulgadaRtf / 72.0) * sy;
        t.puntos = em / kTwipsPuntoRtf;
        t.negrita = f.bold();
        t.cursiva = f.italic();
        t.subrayada = f.underline();
        t.color = pluma_.color();
        // Each piece between runs of blanks at its own place: a reader
        // whose blanks are a little wider must not push the rest of the
        // line over the margin.
        static const QRegularExpression blancos(QStringLiteral("\\s{2,}"));
        const QFontMetricsF fm(f);
        qsizetype desde = 0;
        auto pieza = [&](qsizetype hasta) {
            const QString parte = texto.mid(desde, hasta - desde);
            if (parte.trimmed().isEmpty()) return;
            TextoRtf u = t;
            u.x = base.x() + fm.horizontalAdvance(texto.left(desde)) * sx;
            u.ancho = fm.horizontalAdvance(parte) * sx;
            u.texto = parte;
            pagina.textos << u;
        };
        for (auto it = blancos.globalMatch(texto); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            pieza(m.capturedStart());
            desde = m.capturedEnd();
        }
        if (desde == 0) {
            // One piece: the width the layout measured.
            t.x = base.x();
            t.ancho = item.width() * sx;
            t.texto = texto;
            pagina.textos << t;
            return;
        }
        pieza(texto.size());
    }

    void drawRects(const QRectF *r, int n) override
    {
        for (int i = 0; i < n; ++i) caja(r[i]);
    }
    void drawRects(const QRect *r, int n) override
    {
        for (int i = 0; i < n; ++i) caja(QRectF(r[i]));
    }
    void drawLines(const QLineF *l, int n) override
    {
        for (int i = 0; i < n; ++i) trazo(l[i]);
    }
    void drawLines(const QLine *l, int n) override
    {
        for (int i = 0; i < n; ++i) trazo(QLineF(l[i]));
    }
    void drawPath(const QPainterPath &camino) override
    {
        // A path is kept as the box around it: what the layouts draw are boxes and rules.
        caja(camino.boundingRect());
    }
    void drawPolygon(const QPointF *puntos, int n, PolygonDrawMode) override
    {
        caja(QPolygonF(QList<QPointF>(puntos, puntos + n)).boundingRect());
    }
    void drawPolygon(const QPoint *puntos, int n, PolygonDrawMode) override
    {
        QPolygonF pol;
        for (int i = 0; i < n; ++i) pol << QPointF(puntos[i]);
        caja(pol.boundingRect());
    }
    void drawEllipse(const QRectF &r) override { caja(r); }
    void drawEllipse(const QRect &r) override { caja(QRectF(r)); }
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        imagen(r, pm.toImage(), sr);
    }
    void drawImage(const QRectF &r, const QImage &img, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        imagen(r, img, sr);
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &) override
    {
        imagen(r, pm.toImage(), QRectF(QPointF(0, 0), QSizeF(pm.size())));
    }

    PaginaRtf pagina;

private:
    void caja(const QRectF &r)
    {
        const QRectF d = matriz_.mapRect(r.normalized());
        if (pincel_.style() != Qt::NoBrush && pincel_.color().alpha() > 0)
            pagina.rellenos << RellenoRtf{d, pincel_.color()};
        if (pluma_.style() != Qt::NoPen && pluma_.color().alpha() > 0) {
            const double ancho = anchoPluma();
            pagina.trazos << TrazoRtf{QLineF(d.topLeft(), d.topRight()), ancho, pluma_.color()}
                          << TrazoRtf{QLineF(d.topRight(), d.bottomRight()), ancho, pluma_.color()}
                          << TrazoRtf{QLineF(d.bottomRight(), d.bottomLeft()), ancho, pluma_.color()}
                          << TrazoRtf{QLineF(d.bottomLeft(), d.topLeft()), ancho, pluma_.color()};
        }
    }
    void trazo(const QLineF &l)
    {
        if (pluma_.style() == Qt::NoPen || pluma_.color().alpha() == 0) return;
        pagina.trazos << TrazoRtf{matriz_.map(l), anchoPluma(), pluma_.color()};
    }
    double anchoPluma() const
    {
        const double s = std::hypot(matriz_.m11(), matriz_.m12());
        return qMax(1.0, (pluma_.widthF() <= 0 ? 1.0 : pluma_.widthF()) * (pluma_.isCosmetic() ? 1.0 : s));
    }
    void imagen(const QRectF &r, const QImage &img, const QRectF &sr)
    {
        if (img.isNull()) return;
        QImage parte = img;
        if (sr.isValid() && sr.toRect() != img.rect()) parte = img.copy(sr.toRect());
        pagina.imagenes << ImagenRtf{matriz_.mapRect(r), parte};
    }

    QTransform matriz_;
    QPen pluma_;
    QBrush pincel_;
};

// One page of the printable area, in twips.
class DispositivoRtf : public QPaintDevice {
public:
    DispositivoRtf(double ancho, double alto) : ancho_(int(std::ceil(ancho))), alto_(int(std::ceil(alto))) {}
    QPaintEngine *paintEngine() const override { return &motor; }
    mutable MotorGrabacionRtf motor;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return ancho_;
        case PdmHeight: return alto_;
        case PdmWidthMM: return int(ancho_ * 25.4 / kTwipsPulgadaRtf);
        case PdmHeightMM: return int(alto_ * 25.4 / kTwipsPulgadaRtf);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return int(kTwipsPulgadaRtf);
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int ancho_, alto_;
};

// ---- the RTF text ---------------------------------------------------------------

int twipsRtf(double v) { return int(std::lround(v)); }

// The Windows-1252 byte of a character, 0 when it has none.
unsigned char byteCp1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    static const char16_t altos[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                       0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
                                       0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (altos[i] == u) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// A text as RTF: the markup characters escaped; beyond ASCII as \uN
// followed by its Windows-1252 byte (or "?") for readers without Unicode.
QByteArray escapaRtf(const QString &texto)
{
    QByteArray r;
    r.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            r += '\\';
            r += char(u);
        } else if (u == u'\t') {
            r += "\\tab ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            r += char(u);
        } else {
            r += "\\u" + QByteArray::number(int(qint16(u)));
            const unsigned char b = byteCp1252(u);
            if (b) r += "\\'" + QByteArray::number(int(b), 16).rightJustified(2, '0');
            else r += '?';
        }
    }
    return r;
}

// A colour as the drawing objects write it: red in the lowest byte.
QByteArray colorObjeto(const QColor &c)
{
    return QByteArray::number(c.red() + c.green() * 256 + c.blue() * 65536);
}

// An amount or a number: aligned at its right edge.
bool esCifraRtf(const QString &t)
{
    static const QRegularExpression cifra(QStringLiteral("^[-+(]?\\$?\\s?[0-9][0-9.,]*%?\\)?$"));
    return cifra.match(t.trimmed()).hasMatch();
}

class EscritorRtf {
public:
    explicit EscritorRtf(const PaginasReporte &paginas) : paginas_(paginas)
    {
        const QMarginsF m = paginas.pagina().margins(QPageLayout::Point);
        margenIzquierdo_ = m.left() * kTwipsPuntoRtf;
        margenSuperior_ = m.top() * kTwipsPuntoRtf;
        anchoTexto_ = paginas.pagina().fullRect(QPageLayout::Point).width() * kTwipsPuntoRtf - margenIzquierdo_ -
                      margenDerecho();
    }

    QByteArray escribe()
    {
        QVector<PaginaRtf> hojas;
        const QRectF area = paginas_.pagina().paintRect(QPageLayout::Point);
        for (int n = 1; n <= paginas_.cantidad(); ++n) {
            DispositivoRtf d(area.width() * kTwipsPuntoRtf, area.height() * kTwipsPuntoRtf);
            {
                QPainter p(&d);
                paginas_.Dibuja(p, n, kTwipsPulgadaRtf, kTwipsPulgadaRtf);
            }
            hojas << std::move(d.motor.pagina);
        }
        for (const PaginaRtf &h : hojas)
            for (const TextoRtf &t : h.textos) {
                fuente(t.familia);
                color(t.color);
            }
        QByteArray cuerpo;
        for (int i = 0; i < hojas.size(); ++i) cuerpo += pagina(hojas.at(i), i > 0);
        return cabecera() + cuerpo + "}\n";
    }

private:
    int fuente(const QString &familia)
    {
        const QString f = familia.isEmpty() ? QStringLiteral("DejaVu Sans") : familia;
        const auto it = fuentes_.constFind(f);
        if (it != fuentes_.cend()) return *it;
        const int n = int(fuentes_.size());
        fuentes_.insert(f, n);
        ordenFuentes_ << f;
        return n;
    }
    int color(const QColor &c)
    {
        const QRgb clave = c.rgb();
        const auto it = colores_.constFind(clave);
        if (it != colores_.cend()) return *it;
        const int n = int(colores_.size()) + 1;   // 0 is the reader's own colour
        colores_.insert(clave, n);
        ordenColores_ << c;
        return n;
    }

    // The right margin: the layout's, less the reader's room.
    int margenDerecho() const
    {
        return qMax(0, twipsRtf(paginas_.pagina().margins(QPageLayout::Point).right() * kTwipsPuntoRtf) - kHolguraRtf);
    }

    QByteArray cabecera()
    {
        const QPageLayout &pl = paginas_.pagina();
        const QRectF hoja = pl.fullRect(QPageLayout::Point);
        const QMarginsF m = pl.margins(QPageLayout::Point);
        QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        if (ordenFuentes_.isEmpty()) fuente({});
        for (int i = 0; i < ordenFuentes_.size(); ++i)
            r += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset0 " + escapaRtf(ordenFuentes_.at(i)) + ";}";
        r += "}\n{\\colortbl;";
        for (const QColor &c : ordenColores_)
            r += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                 QByteArray::number(c.blue()) + ';';
        r += "}\n{\\info{\\title " + escapaRtf(paginas_.tabla().titulo) + "}{\\author V_TESKA}}\n";
        // The left and top margins are the layout's, so that the lines
        // start where the PDF's do; the right and bottom ones leave the
        // reader a little more room than the layout took, so that a line
        // never wraps and a page never overflows.
        const QByteArray pagina = "\\paperw" + QByteArray::number(twipsRtf(hoja.width() * kTwipsPuntoRtf)) + "\\paperh" +
                                  QByteArray::number(twipsRtf(hoja.height() * kTwipsPuntoRtf));
        const QByteArray margenes = "\\margl" + QByteArray::number(twipsRtf(margenIzquierdo_)) + "\\margr" +
                                    QByteArray::number(margenDerecho()) + "\\margt" +
                                    QByteArray::number(twipsRtf(margenSuperior_)) + "\\margb" +
                                    QByteArray::number(qMax(0, twipsRtf(m.bottom() * kTwipsPuntoRtf) - kHolguraRtf));
        r += pagina + margenes + (pl.orientation() == QPageLayout::Landscape ? "\\landscape" : "") + "\\viewkind1\n";
        r += "\\sectd" + QByteArray(pagina).replace("\\paperw", "\\pgwsxn").replace("\\paperh", "\\pghsxn") +
             QByteArray(margenes)
                 .replace("\\margl", "\\marglsxn")
                 .replace("\\margr", "\\margrsxn")
                 .replace("\\margt", "\\margtsxn")
                 .replace("\\margb", "\\margbsxn") +
             (pl.orientation() == QPageLayout::Landscape ? "\\lndscpsxn" : "") + "\n";
        return r;
    }

    // The drawing objects of a page, placed on the page (behind the texts).
    QByteArray objetos(const PaginaRtf &h)
    {
        QByteArray r;
        auto inicio = [&](const QRectF &caja, int tipo) {
            const double x = margenIzquierdo_, y = margenSuperior_;
            r += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twipsRtf(caja.left() + x)) + "\\shptop" +
                 QByteArray::number(twipsRtf(caja.top() + y)) + "\\shpright" + QByteArray::number(twipsRtf(caja.right() + x)) +
                 "\\shpbottom" + QByteArray::number(twipsRtf(caja.bottom() + y)) +
                 "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" +
                 QByteArray::number(z_) + "\\shplid" + QByteArray::number(1025 + z_) + "{\\sp{\\sn shapeType}{\\sv " +
                 QByteArray::number(tipo) + "}}{\\sp{\\sn fBehindDocument}{\\sv 1}}";
            ++z_;
        };
        for (const RellenoRtf &f : h.rellenos) {
            inicio(f.caja, 1);
            r += "{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv " + colorObjeto(f.color) +
                 "}}{\\sp{\\sn fLine}{\\sv 0}}}}\n";
        }
        for (const TrazoRtf &t : h.trazos) {
            const QLineF &l = t.linea;
            inicio(QRectF(l.p1(), l.p2()).normalized(), 20);
            if (l.x2() < l.x1()) r += "{\\sp{\\sn fFlipH}{\\sv 1}}";
            if (l.y2() < l.y1()) r += "{\\sp{\\sn fFlipV}{\\sv 1}}";
            // Line widths in EMU: 635 to the twip.
            r += "{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn lineColor}{\\sv " + colorObjeto(t.color) +
                 "}}{\\sp{\\sn lineWidth}{\\sv " + QByteArray::number(twipsRtf(t.ancho * 635)) + "}}}}\n";
        }
        for (const ImagenRtf &i : h.imagenes) {
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            if (!i.imagen.save(&b, "PNG")) continue;
            const QByteArray pict = "{\\pict\\pngblip\\picw" + QByteArray::number(i.imagen.width()) + "\\pich" +
                                    QByteArray::number(i.imagen.height()) + "\\picwgoal" +
                                    QByteArray::number(twipsRtf(i.caja.width())) + "\\pichgoal" +
                                    QByteArray::number(twipsRtf(i.caja.height())) + "\n" + hexa(png) + "}";
            inicio(i.caja, 75);
            r += "{\\sp{\\sn pib}{\\sv " + pict + "}}{\\sp{\\sn fLine}{\\sv 0}}}";
            // Readers without drawing objects show the picture in the text.
            r += "{\\shprslt " + pict + "}}\n";
        }
        return r;
    }

    static QByteArray hexa(const QByteArray &datos)
    {
        QByteArray r;
        const QByteArray h = datos.toHex();
        for (qsizetype i = 0; i < h.size(); i += 128) r += h.mid(i, 128) + '\n';
        return r;
    }

    // A paragraph of exact height.
    QByteArray parrafo(int alto, bool saltoAntes)
    {
        actual_ = {};
        return QByteArray("\\pard\\plain\\nowidctlpar\\sb0\\sa0\\sl-") + QByteArray::number(qMax(1, alto)) +
               "\\slmult0" + (saltoAntes ? "\\pagebb" : "");
    }

    QByteArray pagina(const PaginaRtf &h, bool saltoAntes)
    {
        // The lines: texts whose heights meet share one.
        QVector<TextoRtf> textos = h.textos;
        std::stable_sort(textos.begin(), textos.end(),
                         [](const TextoRtf &a, const TextoRtf &b) { return a.arriba() < b.arriba(); });
        struct Linea {
            QVector<TextoRtf> textos;
            double arriba = 0, abajo = 0;
        };
        QVector<Linea> lineas;
        // Two texts one above the other (the lines of a block set close,
        // a column's lines beside another's) never share a line, however
        // their heights meet: they would run into one another.
        auto aparte = [](const Linea &l, const TextoRtf &t) {
            for (const TextoRtf &u : l.textos) {
                if (qMin(u.x + u.ancho, t.x + t.ancho) - qMax(u.x, t.x) > 10) return true;
                // On a baseline of its own: drawn on another's, it would
                // move towards its neighbours above or below.
                if (std::abs(u.base - t.base) > 0.25 * qMin(u.abajo() - u.arriba(), t.abajo() - t.arriba())) return true;
            }
            return false;
        };
        // A text that meets the line before it but cannot share it (the
        // letter box's tall letter beside the title's lines, two columns of
        // lines set at their own pitch) goes into a frame at its place: in
        // the flow it would be pushed below that line.
        QVector<TextoRtf> enMarco;
        for (const TextoRtf &t : textos) {
            // Meeting: more than a fifth of the shorter text's height in common.
            const bool nueva = lineas.isEmpty() || lineas.back().abajo - t.arriba() <= 0.2 * (t.abajo() - t.arriba());
            if (!nueva && aparte(lineas.back(), t)) {
                enMarco << t;
            } else if (nueva) {
                lineas.append({{t}, t.arriba(), t.abajo()});
            } else {
                lineas.back().textos << t;
                lineas.back().abajo = qMax(lineas.back().abajo, t.abajo());
            }
        }

        // A shaded box behind lines of text (a column captions' band, a
        // section's title) shades the paragraphs it holds, which take its
        // height: a drawing object would hide them in some readers. Boxes
        // with no text on them stay drawing objects.
        struct Zona {
            double arriba, abajo, derecha;
            int color;
        };
        QVector<Zona> zonas;
        PaginaRtf dibujos = h;
        dibujos.rellenos.clear();
        for (const RellenoRtf &f : h.rellenos) {
            int primera = -1, ultima = -1;
            for (int i = 0; i < lineas.size(); ++i) {
                const double medio = (lineas[i].arriba + lineas[i].abajo) / 2;
                if (medio < f.caja.top() || medio > f.caja.bottom()) continue;
                if (primera < 0) primera = i;
                ultima = i;
            }
            if (primera < 0) {
                dibujos.rellenos << f;
                continue;
            }
            lineas[primera].arriba = qMin(lineas[primera].arriba, f.caja.top());
            lineas[ultima].abajo = qMax(lineas[ultima].abajo, f.caja.bottom());
            zonas << Zona{f.caja.top(), f.caja.bottom(), f.caja.right(), color(f.color)};
        }
        auto sombra = [&](int desde, int hasta) -> QByteArray {
            const double medio = (desde + hasta) / 2.0;
            for (const Zona &z : zonas) {
                if (medio < z.arriba || medio > z.abajo) continue;
                QByteArray r = "\\cbpat" + QByteArray::number(z.color);
                const int derecha = twipsRtf(anchoTexto_ - z.derecha);
                if (derecha > 20) r += "\\ri" + QByteArray::number(derecha);
                return r;
            }
            return {};
        };

        // The texts in frames at their places on the page (from the
        // margins), each a paragraph of its own that takes no room in the
        // flow, shaded as the band behind it; written after the page's
        // first paragraph, so that they belong to its page.
        auto marcos = [&]() -> QByteArray {
            QByteArray m;
            for (const TextoRtf &t : enMarco) {
                actual_ = {};
                QByteArray fondo;
                const double medio = (t.arriba() + t.abajo()) / 2;
                for (const Zona &z : zonas)
                    if (medio >= z.arriba && medio <= z.abajo) fondo = "\\cbpat" + QByteArray::number(z.color);
                // A little room beyond the text, on the side it is not aligned to.
                const bool derecha = esCifraRtf(t.texto);
                m += "\\pard\\plain\\phmrg\\posx" + QByteArray::number(qMax(0, twipsRtf(t.x) - (derecha ? 60 : 0))) +
                     "\\pvmrg\\posy" +
                     QByteArray::number(twipsRtf(t.arriba())) + "\\absw" + QByteArray::number(twipsRtf(t.ancho) + 60) +
                     "\\absh-" + QByteArray::number(qMax(1, twipsRtf(t.abajo() - t.arriba()))) +
                     "\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0\\nowidctlpar\\sb0\\sa0" + fondo +
                     (derecha ? "\\qr" : "") + corrida(t) + "\\par\n";
            }
            actual_ = {};
            return m;
        };
        QByteArray pendientes;
        QByteArray r;
        const QByteArray objetosPagina = objetos(dibujos);
        int y = 0;   // where the next paragraph starts, twips from the printable area's top
        bool primero = true;
        auto abre = [&](int desde, int hasta) {
            const bool primeroDeLaPagina = primero;
            r += parrafo(hasta - desde, saltoAntes && primero) + sombra(desde, hasta);
            if (primero) r += objetosPagina;
            primero = false;
            if (primeroDeLaPagina) pendientes = marcos();
        };
        for (Linea &linea : lineas) {
            std::stable_sort(linea.textos.begin(), linea.textos.end(),
                             [](const TextoRtf &a, const TextoRtf &b) { return a.x < b.x; });
            const int desde = twipsRtf(linea.arriba), hasta = twipsRtf(linea.abajo);
            // The space above: split where a shaded box begins.
            while (desde > y) {
                int corte = desde;
                for (const Zona &z : zonas)
                    for (const int borde : {twipsRtf(z.arriba), twipsRtf(z.abajo)})
                        if (borde > y && borde < corte) corte = borde;
                abre(y, corte);
                r += "\\fs2\\par\n";
                y = corte;
            }
            const int fin = qMax(y + 1, hasta);
            abre(y, fin);
            y = fin;
            r += textoLinea(linea.textos) + "\\par\n" + std::exchange(pendientes, {});
        }
        if (primero) {
            abre(0, 1);
            r += "\\fs2\\par\n" + std::exchange(pendientes, {});
        }
        return r;
    }


    // The texts of one line at their places: tab stops first, then the runs.
    QByteArray textoLinea(const QVector<TextoRtf> &linea)
    {
        QByteArray tabs, corridas;
        int ultimaTab = 0;
        double fin = 0;   // where the text so far ends
        bool alguno = false;
        for (const TextoRtf &t : linea) {
            const double espacio = t.puntos * kTwipsPuntoRtf * 0.3;
            QByteArray separador;
            if (alguno && t.x < fin + espacio) {
                // Pieces of one text, or texts that touch.
                if (t.x > fin + espacio * 0.5 && !corridas.endsWith(' ')) separador = " ";
            } else {
                const bool derecha = esCifraRtf(t.texto);
                const int tab = twipsRtf(derecha ? t.x + t.ancho : t.x);
                if ((alguno || tab > twipsRtf(espacio)) && tab > ultimaTab + 10) {
                    tabs += (derecha ? "\\tqr\\tx" : "\\tx") + QByteArray::number(tab);
                    ultimaTab = tab;
                    separador = "\\tab ";
                } else if (alguno) {
                    separador = " ";
                }
            }
            corridas += separador + corrida(t);
            fin = qMax(fin, t.x + t.ancho);
            alguno = true;
        }
        return tabs + corridas;
    }

    // A text's run: only what changes from the run before it in the paragraph.
    QByteArray corrida(const TextoRtf &t)
    {
        Formato f{fuente(t.familia), qMax(2, int(std::lround(t.puntos * 2))), color(t.color), t.negrita, t.cursiva,
                  t.subrayada};
        QByteArray r;
        if (f.fuente != actual_.fuente) r += "\\f" + QByteArray::number(f.fuente);
        if (f.medios != actual_.medios) r += "\\fs" + QByteArray::number(f.medios);
        if (f.color != actual_.color) r += "\\cf" + QByteArray::number(f.color);
        if (f.negrita != actual_.negrita) r += f.negrita ? "\\b" : "\\b0";
        if (f.cursiva != actual_.cursiva) r += f.cursiva ? "\\i" : "\\i0";
        if (f.subrayada != actual_.subrayada) r += f.subrayada ? "\\ul" : "\\ulnone";
        actual_ = f;
        if (!r.isEmpty()) r += ' ';
        return r + escapaRtf(t.texto);
    }

    struct Formato {
        int fuente = -1, medios = -1, color = -1;
        bool negrita = false, cursiva = false, subrayada = false;
    };
    Formato actual_;   // of the paragraph being written

    const PaginasReporte &paginas_;
    QHash<QString, int> fuentes_;
    QStringList ordenFuentes_;
    QHash<QRgb, int> colores_;
    QVector<QColor> ordenColores_;
    double margenIzquierdo_ = 0, margenSuperior_ = 0;
    double anchoTexto_ = 0;   // the document's text width, twips
    int z_ = 0;
};

} // namespace

QByteArray DocumentoRtf(const PaginasReporte &paginas) { return EscritorRtf(paginas).escribe(); }

ResultadoSalida EscribeTablaRtf(const TablaReporte &tabla, const QString &archivo)
{
    const QByteArray rtf = DocumentoRtf(PaginasReporte(tabla));
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("No se pudo crear %1: %2").arg(archivo, f.errorString()), false};
    if (f.write(rtf) != rtf.size() || !f.commit())
        return {false, QStringLiteral("No se pudo escribir %1: %2").arg(archivo, f.errorString()), false};
    return {true, {}, false};
}
