/*
 * Finds the producer for a report key, and builds the condition and statement of the summary by
 * period. RamaDeClave returns at the first row that matches, so the order of its rows is part of
 * the rule. The other two work as a pair: CondicionResumen writes its fixed text already quoted
 * for a place inside a string, and SentenciaResumen inserts that text unchanged.
 */
#include "mainwindow/despacho_informes.h"

#include <QStringList>

RamaInforme RamaDeClave(const QString &clave, bool clientes)
{
    // Compares whole keys without trimming, so "CPTES " with a blank at its end matches no row and
    // gives Listado.
    const auto en = [&](std::initializer_list<const char *> claves) {
        for (const char *c : claves)
            if (clave.compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    if (en({"ARTICULOS_FRANQUICIA1", "ARTICULOS_FRANQUICIA2", "ARTICULOS_FRANQUICIA4", "ARTICULOS_FRANQUICIA5",
            "ARTICULOS_FRANQUICIA6", "ARTICULOS_FRANQUICIA3", "ART_RESUMEN_LIBROIVA_PROFO",
            "ART_RESUMEN_LIBROIVA_PROFO_CPTE", "ART_RESUMEN_LIBROIVA_PROFO_CLI", "ART_DETALLE_LIBROIVA_PROFO_CLI",
            "ART_DETALLE_LIBROIVA_PROFO_COMPLETO", "ART_DETALLE_LIBROIVA_PROFO_UD"}))
        return RamaInforme::Planilla;
    // Must stand before the "CPTES" row, or the supplier side would get ListadoCpte for that key.
    // On the customer side the other keys of this row appear in no later one and end as Listado.
    if (!clientes && en({"CPTES", "ARTICULOS_VENDIDOS", "OC", "RMC", "FCC", "FPC", "NCC", "NDC", "PG", "OPG"}))
        return RamaInforme::Paginas;
    if (en({"CPTES"})) return RamaInforme::ListadoCpte;
    if (en({"CCRES", "CCDET", "CTACTEVDOR", "CTACTEUN", "CTACTEx"})) return RamaInforme::Planilla;
    if (en({"CHR", "NOVEDADES", "ARCHIVOS_RELACIONADOS"}) || clave.startsWith(u"NOVEDADES_", Qt::CaseInsensitive))
        return RamaInforme::Paginas;
    if (en({"RESUMEN"})) return RamaInforme::Resumen;
    if (en({"ARTICULOS_FAMILIA", "ARTICULOS_FAMILIA1", "ARTICULOS_FAMILIA2", "ARTICULOS_FAMILIA3",
            "ARTICULOS_FAMILIA4", "ARTICULOS_FAMILIA5", "ARTICULOS_FAMILIA6", "ARTICULOS_RUBRO", "ARTICULOS_CLIENTE",
            "ARTICULOS_PROVEEDOR", "ARTICULOS_MARCA", "ARTICULOS_ARTICULO", "ARTICULOS_VENDEDOR"}))
        return RamaInforme::PuenteRanking;
    if (en({"ARTICULOS_FILTROS"})) return RamaInforme::FiltrosArticulos;
    if (en({"RESUMEN_LIBROIVA", "ART_RESUMEN_LIBROIVA", "ART_RESUMEN_LIBROIVA_ITEM"})) return RamaInforme::Planilla;
    if (en({"RESUMEN_CPTE_MES", "RESUMEN_VENDEDOR", "RESUMEN_VDOR_MOTIVO", "RESUMEN_COND_VTA", "RESUMEN_MOT_VTA",
            "RESUMEN_UD_NEGOCIO", "RESUMEN_PROV", "RESUMEN_PROV_PTOVTA", "RESUMEN_PROV_CAT", "RESUMEN_CAT",
            "RESUMEN_DIARIO", "RESUMEN_MENSUAL", "RESUMEN_CLI_MES"}))
        return RamaInforme::PuenteVentas;
    if (en({"RESUMEN_FILTROS"})) return RamaInforme::FiltrosResumen;
    if (en({"GRAFICOS_VENTAS"})) return RamaInforme::GraficoVentas;
    if (en({"GRAFICOS_COBRANZAS"})) return RamaInforme::GraficoCobranzas;
    return RamaInforme::Listado;
}

CondicionPlanilla CondicionResumen(const QString &cuenta, const QString &desde, const QString &hasta)
{
    static const QString tipos =
        QStringLiteral("tc=''FC'' or tc=''FP'' or tc=''NC'' or tc=''ND'' or tc=''TK'' or tc=''TKFC''");
    CondicionPlanilla c;
    const QString cta = cuenta.trimmed();
    if (!cta.isEmpty()) {
        c.texto = QStringLiteral("cabcuenta=?");
        c.valores << cta;
    }
    QString fhd = desde.trimmed(), fhh = hasta.trimmed();
    const CondicionPlanilla periodo = ObtenerPeriodo(fhd, fhh);
    // Without an account c is still empty, so the period replaces it whole, text and values. With
    // one, the period is added behind it, as the values have to follow the order of the "?" marks.
    if (c.texto.isEmpty()) c = periodo;
    else c.agrega(QStringLiteral(" and "), periodo);
    // The types alone need no brackets. After another condition they do, because "and" binds
    // tighter than "or": without them the account and period would limit only the FC vouchers.
    if (c.texto.isEmpty()) c.texto = u' ' + tipos;
    else c.texto += QStringLiteral(" and (") + tipos + u')';
    return c;
}

QString SentenciaResumen(const CondicionPlanilla &condicion)
{
    // A quote in the text that is not doubled would close the argument early. The condition's
    // values are not part of the returned string.
    return QStringLiteral("EXEC PR_CROSSTAB  'VT_planilla_ventas','Periodo_Fecha','CabCuenta,CabNombre','Importe','SUM','") +
           condicion.texto + u'\'';
}
