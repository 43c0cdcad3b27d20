/*
 * Decides from a report key which parameter controls are on view, and normalises the branch and
 * voucher numbers typed into the fields. Both functions depend only on their arguments and touch
 * no control.
 */
#include "mainwindow/panel_parametros.h"

#include <QLocale>

#include <cmath>
#include <initializer_list>

namespace {

bool esUna(const QString &k, std::initializer_list<const char *> claves)
{
    for (const char *c : claves)
        if (k.compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

VistaParametros VistaParaClave(const QString &clave)
{
    // The steps of the click, in order; a later step may undo an earlier one.
    VistaParametros v;
    v.articulo = esUna(clave, {"ART_DETALLE_LIBROIVA_PROFO_COMPLETO"});
    const bool saldos = esUna(clave, {"CTACTEx", "CTACTEUN", "CTACTEVDOR"});
    v.fechas = !saldos;
    v.pintarClases = saldos;
    v.moneda = esUna(clave, {"CCDET", "CCRES"});
    // Must follow the assignment from `saldos`, which would switch the tick off again for CCDET
    // and CCRES.
    if (v.moneda) v.pintarClases = true;
    v.vendedor = true;
    v.incluyeProformas = esUna(clave, {"ART_RESUMEN_LIBROIVA_PROFO", "ART_RESUMEN_LIBROIVA_PROFO_CPTE", "CCDET"});
    v.unidadNegocio = v.incluyeProformas;
    v.franquicia = esUna(clave, {"ARTICULOS_FRANQUICIA1", "ARTICULOS_FRANQUICIA2", "ARTICULOS_FRANQUICIA4",
                                 "ARTICULOS_FRANQUICIA5", "ARTICULOS_FRANQUICIA6"});
    v.franquiciaTodas = esUna(clave, {"ARTICULOS_FRANQUICIA3"});
    return v;
}

QString RellenaConCeros(const QString &texto, int digitos)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The bound is tested before llround, whose result is undefined for a value that does not fit
    // the integer.
    if (t.isEmpty() || !ok || !std::isfinite(v) || std::abs(v) >= 1e15) return t;
    const qint64 n = std::llround(v);
    // The sign stays outside the width: -5 with 4 digits gives -0005, and 12.5 rounds to 0013.
    const QString cifras = QString::number(std::abs(n)).rightJustified(digitos, u'0');
    return n < 0 ? u'-' + cifras : cifras;
}
