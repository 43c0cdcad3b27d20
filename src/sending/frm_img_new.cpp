/*
 * Shows one picture fitted into a window. FrmImgNew takes a path in pImagen, reads the file the
 * first time it is shown and hands the image to its CuadroImagen, which covers the whole window.
 * The box keeps the image unscaled and works out its place again at each painting, so a resize
 * needs just a new geometry and a repaint.
 */
#include "sending/frm_img_new.h"

#include "core/errores.h"
#include "sending/imagenes_envio.h"
#include "ui/toolbars/twips.h"

#include <QImageReader>
#include <QPainter>

CuadroImagen::CuadroImagen(QWidget *parent) : QWidget(parent) { setAutoFillBackground(true); }

void CuadroImagen::setImagen(const QImage &imagen)
{
    imagen_ = imagen;
    update();
}

QRectF CuadroImagen::Lugar() const
{
    if (imagen_.isNull()) return {};
    return RectEscalado(QSizeF(imagen_.size()), QSizeF(size()));
}

void CuadroImagen::paintEvent(QPaintEvent *)
{
    if (imagen_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(Lugar(), imagen_);
}

FrmImgNew::FrmImgNew(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    resize(Twips::TwipsAPixeles(7590), Twips::TwipsAPixeles(7215));
    setStyleSheet(QStringLiteral("QDialog#FrmImgNew { background: white; }"));
    Picture1 = new CuadroImagen(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(rect());
}

void FrmImgNew::Form_Load()
{
    // Set before the reading, so a picture that failed to load is not tried again at the next
    // show.
    cargado_ = true;
    setWindowTitle(pImagen);
    EjecutaPasos(QStringLiteral("Load"), {
        [&] {
            // The reader stays in a variable because its errorString explains a null image in the
            // error text.
            QImageReader lector(ResolverRutaImagen(pImagen));
            const QImage imagen = lector.read();
            if (imagen.isNull())
                throw ErrorEjecucion(481, QStringLiteral("Imagen no válida: ") + pImagen + QStringLiteral(" (") +
                                              lector.errorString() + u')');
            Picture1->setImagen(imagen);
        },
        [&] { Escalar_Imagen(); },
    });
}

void FrmImgNew::Escalar_Imagen()
{
    Picture1->setGeometry(rect());
    Picture1->update();
}

void FrmImgNew::showEvent(QShowEvent *e)
{
    if (!cargado_) Form_Load();
    QDialog::showEvent(e);
}

void FrmImgNew::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    Escalar_Imagen();
}
