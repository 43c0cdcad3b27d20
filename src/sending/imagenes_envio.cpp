/*
 * Resolves picture paths, fits picture sizes into boxes and makes the copy and thumbnail of a
 * picture to send. AjustarTamano does the fitting for both uses: RectEscalado adds the centring
 * for painting, and CrearMiniatura rounds the result to pixels. CrearMiniatura works under
 * CarpetaBaseImagenes and goes in a fixed order: folders, copy, reading of the copy, scaling,
 * saving. The stamp functions build plain names from a moment.
 */
#include "sending/imagenes_envio.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace {

QString barras(QString t) { return t.replace(u'\\', u'/'); }

QString n(int v) { return QString::number(v); }

} // namespace

QString CarpetaBaseImagenes() { return DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaDatosUsuario()); }

void ReducirProporcional(float &side, float &other, float excess)
{
    // The percentage is taken before `side` changes. With side 800, other 600 and excess 400 it is
    // 75, so the sides end as 400 and 300. A side of zero gives 0 instead of a division by zero.
    const float porcentaje = side > 0 ? other * 100.0f / side : 0.0f;
    side = side - excess;
    other = side * porcentaje / 100.0f;
}

void AjustarTamano(float w, float h, float W, float H, float &outW, float &outH)
{
    // Each pass lowers one side to its limit; two passes at most.
    for (int vuelta = 0; vuelta < 4 && !(w <= W && h <= H); ++vuelta) {
        const bool altoExcede = h > H, anchoExcede = w > W;
        // When both sides exceed, the shorter one is lowered first, and the width when they are
        // equal. A 1000 × 900 picture in an 800 × 300 box goes to 800 × 720, then, as the height
        // still exceeds, to about 333 × 300.
        const bool bajaAlto = altoExcede && (!anchoExcede || w < h);
        if (bajaAlto) ReducirProporcional(h, w, float(h - H));
        else ReducirProporcional(w, h, float(w - W));
    }
    outW = w;
    outH = h;
}

QRectF RectEscalado(const QSizeF &imagen, const QSizeF &caja)
{
    float w = 0, h = 0;
    AjustarTamano(float(imagen.width()), float(imagen.height()), float(caja.width()), float(caja.height()), w, h);
    return QRectF((caja.width() - w) / 2.0, (caja.height() - h) / 2.0, w, h);
}

QString ResolverRutaImagen(const QString &t)
{
    if (t.size() < 3) return {};
    const QString ruta = barras(t);
    // Reading the second character, for a drive letter, relies on the length check above.
    const bool absoluta = ruta.startsWith(u'/') || t.startsWith(QStringLiteral("\\\\")) || t.at(1) == u':';
    const QString completa = absoluta ? t : CarpetaBaseImagenes() + ruta;
    // The search skips the first character, so a leading dot alone does not make the path a file.
    if (t.indexOf(u'.', 1) >= 0) return completa;
    return completa.endsWith(u'/') || completa.endsWith(u'\\') ? completa : completa + u'/';
}

bool CrearMiniatura(const QString &carpeta, const QString &origen, const QString &sello, int sufijo, QString &copia,
                    int maxAncho, int maxAlto)
{
    const QString base = CarpetaBaseImagenes();
    const QString extension = QFileInfo(origen).suffix();
    copia = carpeta + sello.trimmed() + (sufijo != 0 ? u'_' + QString::number(sufijo) : QString()) + u'.' + extension;
    const QString rutaCopia = base + copia;
    // When the source already is the destination the copy is skipped; the removal below would
    // otherwise delete the only file.
    const bool sinCopia = copia == origen || rutaCopia == origen ||
                          QFileInfo(rutaCopia).absoluteFilePath() == QFileInfo(origen).absoluteFilePath();
    const QString miniaturas = base + carpeta + QStringLiteral("thumbs5");
    QDir().mkpath(base + carpeta);
    QDir().mkpath(miniaturas);
    if (!sinCopia) {
        // QFile::copy does not overwrite, so an earlier copy has to go first.
        QFile::remove(rutaCopia);
        if (!QFile::copy(origen, rutaCopia)) {
            Cajas().Muestra(QStringLiteral("No se pudo cargar la imagen ") + origen + QStringLiteral("\r\nen ") + copia,
                            EstiloCaja::Aceptar, Contexto().sesion.gNombrePrograma);
            return false;
        }
    }
    QImageReader lector(rutaCopia);
    lector.setAutoTransform(false);
    const QImage imagen = lector.read();
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) return false;
    float w = 0, h = 0;
    AjustarTamano(float(imagen.width()), float(imagen.height()), float(maxAncho), float(maxAlto), w, h);
    // Halves to the even number.
    const int ancho = std::max(1, int(std::nearbyint(w)));
    // At least one pixel: a 1000 × 1 picture limited to 100 × 100 gets a height of 0.1, which
    // rounds to 0.
    const int alto = std::max(1, int(std::nearbyint(h)));
    const QImage miniatura = imagen.convertToFormat(QImage::Format_RGB32)
                                 .scaled(ancho, alto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString destino = miniaturas + u'/' + sello + QStringLiteral(".bmp");
    // An earlier thumbnail of the stamp never passes for this one: a
    // thumbnail that cannot be written is reported as not made.
    QFile::remove(destino);
    if (QFileInfo::exists(destino) || !miniatura.save(destino, "BMP")) {
        QFile::remove(destino);
        return false;
    }
    return true;
}

QString SelloImagenPegada(const QDateTime &m)
{
    // The numbers are not padded with zeros: March at 14:07:09 gives the year followed by 31479.
    return n(m.date().year()) + n(m.date().month()) + n(m.time().hour()) + n(m.time().minute()) + n(m.time().second());
}

QString SelloImagenBuscada(const QDateTime &m)
{
    return n(m.date().year()) + n(m.date().month()) + n(m.date().day()) + n(m.time().hour()) + n(m.time().minute()) +
           n(m.time().second());
}
