#pragma once
// Pictures of the sending form: the thumbnail of a picture (a BMP file of
// bounded size, for sending), the proportional fit of a picture into a box
// (thumbnails in pixels, previews in any unit), the picture folders and the
// stamps that name a pasted or searched picture.
//
// The picture folders live in the user's data folder (the program folder is
// only read): "IMAGENES" and its "thumbs5".

#include <QDateTime>
#include <QRectF>
#include <QString>

// The folder the relative picture paths start from (the user's data folder), with a trailing "/".
QString CarpetaBaseImagenes();
// The picture folder relative to it.
inline const QString kCarpetaImagenes = QStringLiteral("IMAGENES/");

// Lowers `side` by `excess` and scales `other` in proportion (single precision).
void ReducirProporcional(float &side, float &other, float excess);
// The largest size with the picture's proportions that fits the box, never
// enlarging; the side lowered first as the suite lowers it (the height when
// only it exceeds or the picture is taller, else the width).
void AjustarTamano(float w, float h, float W, float H, float &outW, float &outH);
// The picture of size `imagen` fitted into `caja` and centred there.
QRectF RectEscalado(const QSizeF &imagen, const QSizeF &caja);

// The absolute form of a picture or folder path: "" below 3 characters;
// an absolute path unchanged; a relative one under CarpetaBaseImagenes();
// a folder (no "." from the second character on) with a trailing "/".
// "\" separators count as "/".
QString ResolverRutaImagen(const QString &t);

// A thumbnail: the source copied as <folder><stamp>[_<suffix>].<ext> (the
// out `copia`, relative), then <folder>thumbs5/<stamp>.bmp written at most
// maxAncho × maxAlto pixels, in proportion. True when the copy is there, the
// picture has a pixel size and its thumbnail was written; a failed copy says
// so in a box, a thumbnail that could not be written (an earlier one of the
// stamp that cannot be replaced, a full disk) gives False.
bool CrearMiniatura(const QString &carpeta, const QString &origen, const QString &sello, int sufijo, QString &copia,
                    int maxAncho, int maxAlto);

// The stamps of a picture from the server's clock, plain numbers joined:
// a pasted one year, month, hour, minute, second (no day); a searched one
// year, month, day, hour, minute, second.
QString SelloImagenPegada(const QDateTime &momento);
QString SelloImagenBuscada(const QDateTime &momento);
