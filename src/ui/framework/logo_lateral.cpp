/*
 * Paints a colour gradient with an upright caption on a picture kept inside a widget. A colour
 * setter, Draw or Draw2 ends in pinta, which fits the box's image to its size, fills it with the
 * bands that BandasLogo works out, writes the caption over them and asks for a repaint. The box's
 * paintEvent later copies that image to the screen, so the painting is not redone for each
 * exposure.
 */
#include "ui/framework/logo_lateral.h"

#include "core/color_win.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

// ---- CajaImagen ---------------------------------------------------------------

CajaImagen::CajaImagen(QWidget *parent) : QWidget(parent)
{
    // With this set Qt does not clear the widget before a paint event, so paintEvent has to cover
    // the exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CajaImagen::resizeEvent(QResizeEvent *evento)
{
    ajustaImagen();
    QWidget::resizeEvent(evento);
}

void CajaImagen::ajustaImagen()
{
    if (imagen_.size() == size()) return;
    QImage nueva(size(), QImage::Format_RGB32);
    nueva.fill(palette().color(QPalette::Window));
    if (!imagen_.isNull()) {
        QPainter p(&nueva);
        // Copied unscaled from the top left corner: a smaller box loses the right and bottom
        // parts, a larger one shows background there.
        p.drawImage(0, 0, imagen_);
    }
    imagen_ = nueva;
}

void CajaImagen::paintEvent(QPaintEvent *evento)
{
    QPainter p(this);
    p.fillRect(evento->rect(), palette().color(QPalette::Window));
    if (!imagen_.isNull()) p.drawImage(evento->rect(), imagen_, evento->rect());
}

// ---- the bands ------------------------------------------------------------------

QVector<BandaLogo> BandasLogo(int alto, const QColor &inicio, const QColor &fin, bool mezcla)
{
    QVector<BandaLogo> r;
    if (alto <= 0) return r;
    // The band height: 1 row up to 509 pixels of height, 2 rows at 600, 3 at 765.
    const int s = std::max(1, alto / 255);
    const int r0 = inicio.red(), g0 = inicio.green(), b0 = inicio.blue();
    const int dr = fin.red() - r0, dg = fin.green() - g0, db = fin.blue() - b0;
    int rojo = r0, verde = g0, azul = b0;
    int abajo = alto;
    // Zero is included, so a height of 10 gives 11 bands, the last at rows [-1, 0), which fall
    // outside the image when painted.
    for (int i = alto; i >= 0; i -= s) {
        const int arriba = abajo - s;
        r.append({arriba, abajo, QColor(rojo, verde, azul)});
        abajo = arriba;
        if (mezcla) {
            // Rounded half to even, as the platform rounds.
            const double avance = double(alto - i) / alto;
            rojo = int(std::nearbyint(r0 + avance * dr));
            verde = int(std::nearbyint(g0 + avance * dg));
            azul = int(std::nearbyint(b0 + avance * db));
        }
    }
    return r;
}

// ---- cLogo ----------------------------------------------------------------------

cLogo::cLogo()
{
    setStartColor(ColorWin::Negro);
    setEndColor(ColorWin::CaraBoton);
}

void cLogo::setStartColor(qint64 color)
{
    if (color == inicio_) return;
    inicio_ = color;
    rgbInicio_ = ColorWin::AColor(color);
    if (caja_) Draw();
}

void cLogo::setEndColor(qint64 color)
{
    if (color == fin_) return;
    fin_ = color;
    rgbFin_ = ColorWin::AColor(color);
    if (caja_) Draw();
}

void cLogo::Draw() { pinta(true); }
void cLogo::Draw2() { pinta(false); }

void cLogo::pinta(bool mezcla)
{
    if (!caja_ || caja_->height() <= 0) return;
    caja_->ajustaImagen();
    QImage &imagen = caja_->imagen();
    const int alto = imagen.height(), ancho = imagen.width();
    {
        QPainter p(&imagen);
        for (const BandaLogo &b : BandasLogo(alto, rgbInicio_, rgbFin_, mezcla))
            p.fillRect(QRect(0, b.arriba, ancho, b.abajo - b.arriba), b.color);

        // The caption's font: the box's, sized in pixels of the screen.
        const QFont base = caja_->font();
        QFont letra(base.family());
        const int puntos = int(std::lround(base.pointSizeF() > 0 ? base.pointSizeF() : 8));
        const int dpi = caja_->logicalDpiY();
        // Points to pixels, rounded to the nearest: 8 points at 96 dpi give (768 + 36) / 72 = 11.
        letra.setPixelSize(std::max(1, int((qint64(puntos) * dpi + 36) / 72)));
        letra.setWeight(base.bold() ? QFont::Bold : QFont::Normal);
        letra.setItalic(base.italic());
        letra.setUnderline(base.underline());
        letra.setStrikeOut(base.strikeOut());
        p.setFont(letra);
        p.setPen(caja_->ColorTexto);
        if (!caja_->TextoTransparente) {
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(caja_->palette().color(QPalette::Window));
        }
        // Reference point 16 pixels above the bottom edge; the text runs up,
        // its letters to the right of the left edge.
        p.translate(0, alto - 16);
        // After the turn x runs up the image and y to the right, so a baseline at y = ascent puts
        // the tops of the letters at the left edge.
        p.rotate(-90);
        p.drawText(QPointF(0, QFontMetrics(letra).ascent()), caption_);
    }
    ++pintadas_;
    caja_->update();
}
