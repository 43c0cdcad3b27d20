#include "mainwindow/grafico_ventas.h"

#include "core/configuracion.h"

void Codificar(const QString &Campo, QString &Devuelve)
{
    static const struct { const char16_t *titulo, *columna; } tabla[] = {
        {u"cliente", u"Cabnombre"},
        {u"Vendedor", u"Nombre_vendedor"},
        {u"Motivo de Venta", u"desc_motivo"},
        {u"Provincia", u"Provincia"},
        {u"Categoria Cliente", u"Categoria"},
        {u"Localidad", u"Localidad"},
        {u"Condicion de Venta", u"Cond_VTA"},
        {u"Unidad de Negocio", u"Desc_unegocio"},
    };
    for (const auto &f : tabla)
        if (Campo.compare(QString::fromUtf16(f.titulo), Qt::CaseInsensitive) == 0) {
            Devuelve = QString::fromUtf16(f.columna);
            return;
        }
}

ConsultaConfig ArmaConsultaConfig(const QString &agrupar1, const QString &agrupar2, const QString &desde,
                                  const QString &hasta, const QString &cuenta)
{
    ConsultaConfig r;
    QString primera, segunda;
    Codificar(agrupar1, primera);
    Codificar(agrupar2, segunda);
    QString columnas = primera + u',' + segunda;
    if (columnas.startsWith(u',')) columnas.remove(0, 1);
    if (columnas.endsWith(u',')) columnas.chop(1);
    r.columnas = columnas.trimmed();

    const QString fhd = desde.trimmed(), fhh = hasta.trimmed(), cta = cuenta.trimmed();
    CondicionPlanilla fechas;
    if (!fhd.isEmpty() && !fhh.isEmpty()) {
        fechas.texto = QStringLiteral("Fecha >= ? and fecha <=?");
        fechas.valores << FechaParaCondicion(fhd) << FechaParaCondicion(fhh);
    } else if (!fhd.isEmpty()) {
        fechas.texto = QStringLiteral("Fecha >=?");
        fechas.valores << FechaParaCondicion(fhd);
    } else if (!fhh.isEmpty()) {
        fechas.texto = QStringLiteral("Fecha <=?");
        fechas.valores << FechaParaCondicion(fhh);
    }
    CondicionPlanilla donde;
    if (!cta.isEmpty()) {
        donde.texto = QStringLiteral(" where cuenta=?");
        donde.valores << cta;
        if (!fechas.texto.isEmpty()) {
            donde.agrega(QStringLiteral(" and ("), fechas);
            donde.texto += u')';
        }
    } else if (!fechas.texto.isEmpty()) {
        donde.texto = QStringLiteral(" where ");
        donde.agrega(QString(), fechas);
    }
    r.sentencia.texto = QStringLiteral("select ") + r.columnas + QStringLiteral(",sum(total)as total") +
                        QStringLiteral(" from vt_planilla_ventas ") + donde.texto + QStringLiteral(" group by ") +
                        r.columnas + QStringLiteral(" order by ") + r.columnas;
    r.sentencia.valores = donde.valores;
    r.agrupamiento = QStringLiteral(" group by ") + r.columnas;
    return r;
}

std::optional<ConsultaConfig> CargaConfig(const QString &Config, const QString &desde, const QString &hasta,
                                          const QString &cuenta)
{
    if (Config.isEmpty()) return std::nullopt;
    const QString nombre = Config.trimmed();
    const QString a1 = Cfg(QStringLiteral("CFGCRM_AGRUPAR1_") + nombre, nullptr, QStringLiteral("DATOS"));
    const QString a2 = Cfg(QStringLiteral("CFGCRM_AGRUPAR2_") + nombre, nullptr, QStringLiteral("DATOS"));
    return ArmaConsultaConfig(a1, a2, desde, hasta, cuenta);
}
