/*
 * Builds the WHERE conditions shared by the planilla statements, as text with "?" marks and a list
 * of values in the same order. ArmaWH goes through the panel's filters one after another, and each
 * block adds its text and its values together and picks its joining word by whether earlier text
 * exists. ObtenerPeriodo does the same for a range of months.
 */
#include "reportkeys/condicion_planilla.h"

#include "platform/fechas.h"
#include "platform/utilidades.h"
#include "reportkeys/estado_planilla.h"

#include <QStringList>

// An empty condition adds neither joining word nor values, which keeps marks and values level. The
// joining word is added even when this text is still empty, so the caller has to choose it
// accordingly.
void CondicionPlanilla::agrega(const QString &union_, const CondicionPlanilla &otra)
{
    if (otra.texto.isEmpty()) return;
    texto += union_ + otra.texto;
    valores += otra.valores;
}

bool ClaveUsaFechas(const QString &cual)
{
    // RES_LIBROIVA_ARTICULOS is left out on purpose of its own record: it shares the statement of
    // RESUMEN_LIBROIVA and differs from it by taking no date range.
    static const QStringList claves{
        QStringLiteral("CCDET"), QStringLiteral("CCRES"), QStringLiteral("PR"),
        QStringLiteral("RESUMEN_LIBROIVA"), QStringLiteral("ART_RESUMEN_LIBROIVA"),
        QStringLiteral("ART_RESUMEN_LIBROIVA_ITEM"), QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO"),
        QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO_CPTE"), QStringLiteral("ART_Año_MES_RUBRO_PROF"),
        QStringLiteral("ART_Año_MES_RUBRO_PROF_DET"), QStringLiteral("ART_Año_MES_RUBRO_DET"),
        QStringLiteral("ART_Año_MES_ARTICULO_PROF"), QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO_CLI"),
        QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_CLI"), QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_COMPLETO"),
        QStringLiteral("ARTICULOS_FRANQUICIA1"), QStringLiteral("ARTICULOS_FRANQUICIA2"),
        QStringLiteral("ARTICULOS_FRANQUICIA3"),
    };
    return claves.contains(cual, Qt::CaseInsensitive);
}

QVariant FechaParaCondicion(const QString &texto)
{
    // Style 103 is the day-first form, so "05/03/2024" is 5 March. Trimming serves the reading
    // only; text that is no date is returned untrimmed.
    const QDateTime d = teska::leeFechaServidor(texto.trimmed(), 103);
    if (d.isValid()) return teska::fechaIso(d);
    return texto;
}

namespace {

bool EsUna(const QString &cual, std::initializer_list<const char16_t *> claves)
{
    for (const char16_t *c : claves)
        if (cual.compare(QString::fromUtf16(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

CondicionPlanilla ArmaWH(const QString &cual, bool esProce, const PanelParametros &panel, EstadoPlanilla &estado)
{
    CondicionPlanilla r;
    estado.Comilla = esProce ? QStringLiteral("''") : QStringLiteral("'");

    // Date range.
    if (ClaveUsaFechas(cual)) {
        const QString &desde = panel.desde, &hasta = panel.hasta;
        if (desde.isEmpty() && !hasta.isEmpty()) {
            r.texto += QStringLiteral("Fecha<=?");
            r.valores << FechaParaCondicion(hasta);
        } else if (!desde.isEmpty() && hasta.isEmpty()) {
            r.texto += QStringLiteral("Fecha>=?");
            r.valores << FechaParaCondicion(desde);
        } else if (!desde.isEmpty() && !hasta.isEmpty()) {
            r.texto += QStringLiteral(" (Fecha >= ? and Fecha <=?) ");
            r.valores << FechaParaCondicion(desde) << FechaParaCondicion(hasta);
        }
    }

    // Sellers.
    if (panel.vendedorVisible && !panel.vendedores.trimmed().isEmpty()) {
        // Codes "1,2" give " (IdVendedor=? or IdVendedor=?) " with two values. The brackets keep
        // the alternatives together; without them an "and" added later would bind to the last
        // seller only.
        const QStringList partes = panel.vendedores.split(u',');
        for (int i = 0; i < partes.size(); ++i) {
            const QString codigo = DLL_Utilidades::FormateaCodigo(partes.at(i), 4);
            if (i == 0) {
                if (r.texto.isEmpty())
                    r.texto += partes.size() == 1 ? QStringLiteral("   (IdVendedor=?") : QStringLiteral(" (IdVendedor=?");
                else
                    r.texto += QStringLiteral(" AND (IdVendedor=?");
            } else {
                r.texto += QStringLiteral(" or IdVendedor=?");
            }
            r.valores << codigo;
        }
        r.texto += QStringLiteral(") ");
    }

    // Account, as typed (trimmed).
    estado.Cli = panel.cuenta.trimmed();
    if (!estado.Cli.isEmpty()) {
        r.texto += r.texto.isEmpty() ? QStringLiteral("(") : QStringLiteral(" and (");
        r.texto += QStringLiteral("Cuenta= ?)");
        r.valores << estado.Cli;
    }

    // Business unit: the code after the run of blanks at the end of the combo's text.
    if (EsUna(cual, {u"ART_RESUMEN_LIBROIVA_PROFO", u"ART_RESUMEN_LIBROIVA_PROFO_CPTE", u"ART_Año_MES_RUBRO_PROF",
                     u"ART_Año_MES_ARTICULO_PROF", u"CCDET"})) {
        // The last 50 characters fall within the 100 blanks before the code, so the unit's name is
        // cut off: a name, the blanks and "12" leave 48 blanks and "12", trimmed to "12".
        const QString unidad = panel.unidadNegocio.right(50).trimmed();
        if (!unidad.isEmpty()) {
            r.texto += r.texto.isEmpty() ? QStringLiteral("(UNEGOCIO= ?)") : QStringLiteral(" and (UNEGOCIO= ?)");
            r.valores << DLL_Utilidades::FormateaCodigo(unidad, 4);
        }
    }

    // Article.
    if (EsUna(cual, {u"ART_DETALLE_LIBROIVA_PROFO_COMPLETO"}) && !panel.articulo.trimmed().isEmpty()) {
        r.texto += r.texto.isEmpty() ? QStringLiteral("(articulo= ?)") : QStringLiteral(" and (articulo= ?)");
        r.valores << DLL_Utilidades::FormateaCodigo(panel.articulo, 25);
    }
    return r;
}

CondicionPlanilla ObtenerPeriodo(QString &fhd, QString &fhh)
{
    // "15/03/2024" becomes "2024/03". With the year first, text order is calendar order, and
    // dropping the day takes in both end months whole. The caller's texts are overwritten, so a
    // second call on them would cut the wrong characters.
    const auto mes = [](const QString &d) { return d.right(4) + u'/' + d.mid(3, 2); };
    if (!fhd.isEmpty()) fhd = mes(fhd);
    if (!fhh.isEmpty()) fhh = mes(fhh);
    CondicionPlanilla r;
    if (!fhd.isEmpty() && !fhh.isEmpty()) {
        r.texto = QStringLiteral(" periodo_fecha >=? and periodo_fecha <=?");
        r.valores << fhd << fhh;
    } else if (!fhd.isEmpty()) {
        r.texto = QStringLiteral(" periodo_fecha >=?");
        r.valores << fhd;
    } else if (!fhh.isEmpty()) {
        r.texto = QStringLiteral(" periodo_fecha <=?");
        r.valores << fhh;
    }
    return r;
}
