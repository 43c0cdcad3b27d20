#pragma once
// The side logo: a picture box painted as a vertical gradient in horizontal
// bands, from the start colour at the bottom to the end colour at the top,
// with a caption turned 90 degrees that reads upwards along the left edge.
// The main window paints its left strip with it (the company name, black to
// the button face).
//
// The bands are a plain computation (BandasLogo); cLogo paints them and the
// caption onto the picture box's persistent image.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

// A picture box: what is painted on its persistent image stays there until
// painted over, and is shown whenever the box repaints. The image follows
// the box's size (kept where it fits, new parts in the background colour).
class CajaImagen : public QWidget {
    Q_OBJECT
public:
    explicit CajaImagen(QWidget *parent = nullptr);

    QImage &imagen() { return imagen_; }
    const QImage &imagen() const { return imagen_; }
    // Fits the image to the box's size now (a hidden box gets no resize events).
    void ajustaImagen();

    // The colour text is painted in and whether it leaves the background
    // behind it untouched.
    QColor ColorTexto = Qt::black;
    bool TextoTransparente = true;

protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    QImage imagen_;
};

// One band of the gradient: pixel rows [arriba, abajo) in `color`. Rows above
// the top edge are not clipped here.
struct BandaLogo {
    int arriba;
    int abajo;
    QColor color;
    bool operator==(const BandaLogo &) const = default;
};

// The bands of a box `alto` pixels high, from the bottom up. With `mezcla`
// off, every band takes the start colour.
QVector<BandaLogo> BandasLogo(int alto, const QColor &inicio, const QColor &fin, bool mezcla = true);

class cLogo {
public:
    cLogo();

    QString Caption() const { return caption_; }
    void setCaption(const QString &texto) { caption_ = texto; }
    void setDrawingObject(CajaImagen *caja) { caja_ = caja; }

    // Colour values (core/color_win.h), system colours resolved when set.
    // Setting a different value repaints when a box is set.
    qint64 StartColor() const { return inicio_; }
    void setStartColor(qint64 color);
    qint64 EndColor() const { return fin_; }
    void setEndColor(qint64 color);

    // The resolved colours.
    QColor colorInicio() const { return rgbInicio_; }
    QColor colorFin() const { return rgbFin_; }

    // The gradient and the caption; Draw2: the start colour and the caption.
    // Nothing is painted without a box or on a box without height.
    void Draw();
    void Draw2();

    // How many times a box was painted (for the tests of repainting).
    int pintadas() const { return pintadas_; }

private:
    void pinta(bool mezcla);

    QString caption_;
    QPointer<CajaImagen> caja_;
    qint64 inicio_ = -1;
    qint64 fin_ = -1;
    QColor rgbInicio_;
    QColor rgbFin_;
    int pintadas_ = 0;
};
