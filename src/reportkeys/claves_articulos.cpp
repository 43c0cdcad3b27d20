/*
 * Builds the statement pieces of the article, tax-book and period report keys from one fixed
 * table. ArmaClaveArticulos looks a key up through RegistroDe, copies its texts and flags into the
 * planilla state and the plan, and then has CondicionClave turn the record's condition kind into
 * text with "?" marks and the values bound to them. Those values come from the panel's dates or
 * from the link fields of the state, so a drill key needs the link fields filled in before it is
 * armed. ClavesArticulos and EsClaveDeEnlace read the same table, so a new record reaches them
 * without another list to keep.
 */
#include "reportkeys/claves_articulos.h"

#include "core/formato.h"
#include "platform/utilidades.h"

#include <QDateTime>

namespace {

// The key's own condition.
enum class Condicion {
    // No condition of its own: CondicionClave returns empty text and no values for it.
    Ninguna,
    RangoUnidades,      // the date range of the control, today where a date is missing
    MesArticulo,        // the linked month and article
    MesArticuloTPV,     // ... and point of sale
    MesRubro,           // the linked month and category
    MesRubroArticulo,   // ... and article
    MesRubroTPV,        // ... and point of sale
    MesLibro,           // the linked month of the tax book
    DiaLibro,           // the linked day of the tax book
};

// The date-range control: shown, hidden or left as it is (the last also
// leaves FechasVisibles).
enum class Fechas { Muestra, Oculta, Deja };

// One row of the key table. It is filled by position, so moving or inserting a field shifts the
// values of every record below. Records may stop after `link`; the defaults then give no own
// condition, a hidden date control, the account left alone and no link flag.
struct RegistroClavesArticulos {
    // `campos` has no SELECT, while `grupo` and `orden` are whole clauses with their keywords. The
    // breaks, totals and link lists name columns as `campos` outputs them, so an alias such as
    // Anio or Año must be changed in all of them together.
    QString clave, tabla, campos, grupo, orden, corte1, corte2, suma, link;
    Condicion condicion = Condicion::Ninguna;
    Fechas fechas = Fechas::Oculta;
    // Handed on as plan.blanqueaCuenta; this code does not clear the account itself.
    bool blanqueaCuenta = false;
    bool desdeLink = false;   // sets PlanillaDesdeLink
};

// The table is built on the first call and kept for the rest of the run. The reference returned
// here, and the record pointers RegistroDe takes from it, therefore stay valid.
const QList<RegistroClavesArticulos> &Registros()
{
    // Pieces several keys share.
    static const QString importeCiva = QStringLiteral(
        "CASE WHEN SUM(ValorVtaCIVA)<>SUM(ValorVtaCIVA_Registrado) and DescRubro='z-observaciones' THEN "
        "SUM(ValorVtaCIVA_Registrado) ELSE SUM(ValorVtaCIVA) END");
    // The importeCiva piece used here tests DescRubro outside any SUM, so a statement that
    // includes it must group by DescRubro. With sums of 100 and 120 registered, a
    // 'z-observaciones' group shows 120 and a group of another category shows 100. ImporteUtilidad
    // and Utilidad are the same figure under two names: sales plus taxes less cost, so 100 + 21 -
    // 80 gives 41.
    static const QString sumasProforma =
        QStringLiteral("Sum(CONSUMO) AS Consumo,Sum(COSTO) AS Costo, (SUM(VALORVENTA)+SUM(IMPUESTOS))  AS Importe,") +
        importeCiva +
        QStringLiteral(" as ImporteCIVA,((SUM(VALORVENTA)+SUM(IMPUESTOS))-SUM(COSTO)) as ImporteUtilidad , "
                       "((SUM(VALORVENTA)+SUM(IMPUESTOS))-SUM(COSTO)) as Utilidad  ");
    // Seven totals per group of the tax book. SubTotal is taxed net plus exempt plus untaxed net,
    // for example 100 + 5 + 20 = 125, and is written out again because a select list cannot count
    // on reusing its own aliases. A null in a single row is skipped by SUM, but a column that is
    // null throughout the group makes the whole addition null.
    static const QString sumasLibro = QStringLiteral(
        "SUM(LIVA_ImpNetoGrav) as NetoGrav,SUM(LIVA_ImpNetoNGrav )as NetoNoGrav,SUM(LIVA_EXENTO )as ImpInt,"
        "SUM(LIVA_ImpNetoGrav) + SUM(LIVA_EXENTO ) + SUM(LIVA_ImpNetoNGrav ) as SubTotal,SUM(LIVA_ImpIVA) + "
        "SUM(LIVA_ImpIVA2)  + SUM(LIVA_ImpIVA3) + SUM(LIVA_ImpIVA4) + SUM(LIVA_ImpIVARec) as IVA,"
        "SUM(LIVA_Ret_Ganancias  ) +   SUM(LIVA_Ret_Perc  )  + SUM(LIVA_Ret_IBtos  ) as Percepciones, "
        "SUM(LIVA_TOTAL )  as Total");
    // The aliases given in sumasLibro, in the same order. Renaming or adding a total there needs
    // the same change here.
    static const QString totalesLibro = QStringLiteral("NetoGrav,NetoNoGrav,ImpInt,SubTotal,Iva,Percepciones,Total");
    // Statics of a function are set up in the order they are reached, so sumasLibro must stay
    // above this line, as importeCiva must stay above sumasProforma.
    static const QString resumenLibro =
        QStringLiteral("'+' as Det, YEAR(fecha) AS Anio ,MONTH(fecha) as Mes,") + sumasLibro +
        QStringLiteral(",'Det' as DetalleArt ");
    // Gives one row per voucher within a month. The article is not grouped on because the keys
    // that use this piece already fix it to one value in their condition.
    static const QString porArticulo = QStringLiteral(" GROUP BY Año,mes,TC,IDCOMPROBANTE ");
    static const QString ordenArticulo = QStringLiteral(" ORDER BY Año,mes,TC,IDCOMPROBANTE");

    // Each record reads: key, source, columns, grouping, order, first break, second break, totals,
    // links, then condition, date control, account flag and link flag. An empty {} keeps the place
    // of a missing text; leaving it out would push the totals into a break field.
    // ART_RESUMEN_LIBROIVA_PROFO_CLI groups by DescRubro without showing it, because importeCiva
    // needs it, so one customer can take several rows.
    static const QList<RegistroClavesArticulos> registros{
        {QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_UD"), QStringLiteral("VT_V_MV_CPTE_INSUMOS_CRM"),
         QStringLiteral("Articulo,Descripcion,DescRubro, SUM(Consumo) as Consumo,Sum(CANT_BL) as Bultos,SUM(COSTO) as "
                        "Costo, SUM(valorvtaciva) AS TotalCIVA "),
         QStringLiteral(" GROUP BY DescRubro,Articulo,Descripcion"), QStringLiteral(" ORDER BY Articulo,Descripcion,DescRubro"),
         {}, {}, QStringLiteral("Costo,Consumo,TotalCIVA, Bultos"), {}, Condicion::RangoUnidades, Fechas::Muestra, true},
        {QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_COMPLETO"), QStringLiteral("VT_DETALLEIVAPROFORMA_COMPLETO"),
         QStringLiteral("Fecha, FechaEmision, HoraEmision, DiaDeLaSemana, DiaDelMes, Hora, TC, IdComprobante, "
                        "CondicionDeVenta, ") +
             QStringLiteral(" Articulo, Descripcion, UnidadMedida, Cantidad , PrecioUnitario, PrecioNeto, TotalConIVA, "
                            "CostoUnit, CostoTotal, Stock, Rubro, PrecioNeto - CostoTotal  as ImporteUtilidad"),
         QStringLiteral(" "), QStringLiteral(" ORDER BY Fecha, tc, IdComprobante"), {}, {},
         QStringLiteral("CostoTotal, TotalConIVA, PrecioNeto, Cantidad, ImporteUtilidad"), {}, Condicion::Ninguna,
         Fechas::Muestra, true},
        {QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO"), QStringLiteral("VT_DETALLEIVAPROFORMA"),
         QStringLiteral("'+' as Det, YEAR(FECHA) AS Anio,Mes, IdRubro,DescRubro,") + sumasProforma,
         QStringLiteral(" GROUP BY YEAR(FECHA),mes,IdRubro, DescRubro  "),
         QStringLiteral(" ORDER BY YEAR(FECHA),mes, IdRubro, DescRubro"), QStringLiteral("Anio,Mes"), {},
         QStringLiteral("importe, ImporteCIVA, Costo, Consumo, ImporteUtilidad "), QStringLiteral("Anio,Mes,IdRubro"),
         Condicion::Ninguna, Fechas::Oculta, true},
        {QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO_CPTE"), QStringLiteral("VT_DETALLEIVAPROFORMA"),
         QStringLiteral("TC,IdRubro,DescRubro,Articulo,Descripcion, ") + sumasProforma,
         QStringLiteral(" GROUP BY TC,IdRubro,DescRubro,Articulo,Descripcion"),
         QStringLiteral(" ORDER BY TC,IdRubro,DescRubro,Articulo,Descripcion"), QStringLiteral("TC"), {},
         QStringLiteral("importe, ImporteCIVA, Costo, Consumo, ImporteUtilidad "), {}, Condicion::Ninguna,
         Fechas::Oculta, true},
        {QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO_CLI"), QStringLiteral("VT_DETALLEIVAPROFORMA"),
         QStringLiteral("'+' as Det,Cuenta, Nombre, count(*) as CantidadCptes, (SUM(VALORVENTA)+SUM(IMPUESTOS))  AS Neto,") +
             importeCiva + QStringLiteral(" as Total "),
         QStringLiteral(" GROUP BY cuenta, Nombre, DescRubro"), QStringLiteral(" ORDER BY cuenta,Nombre"), {}, {},
         QStringLiteral("Neto, Total"), QStringLiteral("cuenta,nombre")},
        {QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_CLI"), QStringLiteral("VT_DETALLEIVAPROFORMA_COSTOANT"),
         QStringLiteral("'+' as Det,cuenta, Nombre,TC,IdComprobante, Articulo,Descripcion,Sum(CONSUMO) AS Consumo,"
                        "Sum(COSTO) AS Costo,SUM(CostoAnt) as CostoUltCpra, (SUM(VALORVENTA)+SUM(IMPUESTOS)) AS Importe,"
                        "SUM(ValorVtaCIVA) as ImporteCIVA,((SUM(VALORVENTA)+SUM(IMPUESTOS)) -SUM(COSTO)) as "
                        "ImporteUtilidad , ((SUM(VALORVENTA)+SUM(IMPUESTOS)) -SUM(COSTO)) as Utilidad  "),
         QStringLiteral(" GROUP BY cuenta, Nombre, Articulo, Descripcion,tc, idComprobante"),
         QStringLiteral(" ORDER BY Nombre, cuenta, Articulo, Descripcion"), QStringLiteral("Cuenta,Nombre"), {},
         QStringLiteral("importe, ImporteCIVA, Costo, Consumo, ImporteUtilidad, Utilidad"),
         QStringLiteral("tc,idcomprobante")},
        {QStringLiteral("ART_RESUMEN_LIBROIVA"), QStringLiteral("VT_DETALLExLIBROIVA"),
         QStringLiteral("'+' as Det, Año,Mes,IdRubro,DescRubro,Sum(Consumo) as Cantidad,SUM(COSTO) as Costo, "
                        "SUM(VALORVENTA) + SUM(IMPUESTOS) AS Importe,SUM(ValorVtaCIVA) as ImporteCIVA, ((SUM(VALORVENTA) "
                        "+ SUM(IMPUESTOS)) - Sum(costo)) as ImporteUtilidad , ((SUM(VALORVENTA) +  SUM(IMPUESTOS) )"
                        "-Sum(costo)) as Utilidad"),
         QStringLiteral(" GROUP BY Año,mes,DescRubro,idrubro   "), QStringLiteral(" ORDER BY Año,mes,idrubro,DescRubro"),
         QStringLiteral("Año,Mes"), {}, QStringLiteral("Cantidad, Costo,importe, ImporteCIVA, ImporteUtilidad "),
         QStringLiteral("Año,Mes,IdRubro"), Condicion::Ninguna, Fechas::Oculta, true},
        {QStringLiteral("ART_RESUMEN_LIBROIVA_ITEM"), QStringLiteral("VT_DETALLExLIBROIVA"),
         QStringLiteral("'+' as Det, Año,Mes,IdRubro,DescRubro,Articulo,Descripcion,Sum(Consumo) as Cantidad,SUM(COSTO) "
                        "as Costo,(SUM(VALORVENTA)+sum(impuestos)) AS Importe, ( (SUM(VALORVENTA)+sum(impuestos))"
                        "-Sum(costo)) as ImporteUtilidad ,((SUM(VALORVENTA)+sum(impuestos)) -Sum(costo)) as Utilidad"),
         QStringLiteral(" GROUP BY Año,mes,DescRubro,idrubro ,Articulo,Descripcion"),
         QStringLiteral(" ORDER BY Año,mes,idrubro,DescRubro,Articulo,Descripcion"), QStringLiteral("Año,Mes"),
         QStringLiteral("DescRubro,idrubro"), QStringLiteral("Costo,Cantidad,Importe,Utilidad, ImporteUtilidad"),
         QStringLiteral("Año,Mes,IdRubro"), Condicion::Ninguna, Fechas::Oculta, true},
        {QStringLiteral("RESUMEN_LIBROIVA"), QStringLiteral("LibroIvaVentas"), resumenLibro,
         QStringLiteral(" GROUP BY YEAR(fecha) ,MONTH(fecha) "), QStringLiteral(" ORDER BY YEAR(fecha) ,MONTH(fecha)"), {},
         {}, totalesLibro, QStringLiteral("Anio,Mes")},
        // The same record; only the WHERE builder tells them apart (no date range).
        {QStringLiteral("RES_LIBROIVA_ARTICULOS"), QStringLiteral("LibroIvaVentas"), resumenLibro,
         QStringLiteral(" GROUP BY YEAR(fecha) ,MONTH(fecha) "), QStringLiteral(" ORDER BY YEAR(fecha) ,MONTH(fecha)"), {},
         {}, totalesLibro, QStringLiteral("Anio,Mes")},
        {QStringLiteral("ART_Año_MES_ARTICULO_PROF"), QStringLiteral("VT_DETALLEIVAPROFORMA"),
         QStringLiteral("'+' as Det, Año,Mes,TC,IDCOMPROBANTE,(SUM(VALORVENTA)+SUM(IMPUESTOS)) AS Importe "), porArticulo,
         ordenArticulo, {}, {}, QStringLiteral("importe"), QStringLiteral("TC,IDCOMPROBANTE"), Condicion::MesArticulo,
         Fechas::Oculta, false, true},
        {QStringLiteral("ART_Año_MES_ARTICULO"), QStringLiteral("VT_DETALLExLIBROIVA"),
         QStringLiteral("'+' as Det, Año,Mes,TC,IDCOMPROBANTE,SUM(VALORVENTA) AS Importe "), porArticulo, ordenArticulo,
         {}, {}, QStringLiteral("importe"), QStringLiteral("TC,IDCOMPROBANTE"), Condicion::MesArticulo, Fechas::Oculta,
         false, true},
        {QStringLiteral("ART_Año_MES_ARTICULO_FRANQUICIA"), QStringLiteral("VT_DETALLEFRANQUICIA_RUBRO"),
         QStringLiteral("Año,Mes,TC,IDCOMPROBANTE,SUM(VALORVENTA) AS Importe "), porArticulo, ordenArticulo, {}, {},
         QStringLiteral("importe"), {}, Condicion::MesArticuloTPV, Fechas::Oculta, false, true},
        {QStringLiteral("ART_Año_MES_RUBRO_PROF"), QStringLiteral("VT_DETALLEIVAPROFORMA"),
         QStringLiteral("'+' as Det, YEAR(FECHA) AS Anio,Mes,IdRubro,DescRubro,Articulo,Descripcion,SUM(Consumo) AS "
                        "Consumo,SUM(COSTO) AS Costo,(SUM(VALORVENTA)+SUM(IMPUESTOS)) AS Importe ,SUM(VALORVTACIVA) AS "
                        "ImporteCIVA, ((SUM(VALORVENTA)+SUM(IMPUESTOS)) - SUM(COSTO)) as Utilidad "),
         QStringLiteral(" GROUP BY YEAR(FECHA),mes,DescRubro,idrubro,Articulo,Descripcion "),
         QStringLiteral(" ORDER BY YEAR(FECHA),mes,DescRubro,idrubro"), {}, {}, QStringLiteral("importe,ImporteCIVA, Costo"),
         QStringLiteral("Anio,Mes,IdRubro,Consumo,Articulo"), Condicion::MesRubro, Fechas::Oculta, false, true},
        {QStringLiteral("ART_Año_MES_RUBRO"), QStringLiteral("VT_DETALLExLIBROIVA"),
         QStringLiteral("'+' as Det, Año,Mes,IdRubro,DescRubro,Articulo,Descripcion,Sum(Consumo) as Cantidad,SUM(COSTO) "
                        "as Costo, SUM(VALORVENTA) AS Importe ,SUM(VALORVTACIVA) AS ImporteCIVA,((SUM(VALORVENTA)+"
                        "SUM(IMPUESTOS))-Sum(costo)) as Utilidad "),
         QStringLiteral(" GROUP BY Año,mes,DescRubro,idrubro,Articulo,Descripcion "),
         QStringLiteral(" ORDER BY Año,mes,idrubro,DescRubro"), {}, {},
         QStringLiteral("Cantidad,importe,ImporteCIVA, Utilidad"), QStringLiteral("Año,Mes,Articulo"), Condicion::MesRubro,
         Fechas::Oculta, false, true},
        {QStringLiteral("ART_Año_MES_RUBRO_FRANQUICIA"), QStringLiteral("VT_DETALLEFRANQUICIA_RUBRO"),
         QStringLiteral("'+' as Det, Año,Mes,IdRubro,DescRubro,Articulo,Descripcion,Sum(Consumo) as Cantidad,SUM(COSTO) "
                        "as Costo,SUM(VALORVENTA) AS Importe ,SUM(VALORVTACIVA) AS ImporteCIVA,(SUM(VALORVENTA)-"
                        "Sum(costo)) as Utilidad,CodigoTPV "),
         QStringLiteral(" GROUP BY Año,mes,DescRubro,idrubro,Articulo,Descripcion,CodigoTPV "),
         QStringLiteral(" ORDER BY Año,mes,DescRubro,idrubro"), {}, {},
         QStringLiteral("Cantidad,importe,ImporteCIVA, Utilidad"), QStringLiteral("Año,Mes,Articulo,CodigoTPV"),
         Condicion::MesRubroTPV, Fechas::Oculta, false, true},
        {QStringLiteral("ART_Año_MES_RUBRO_PROF_DET"), QStringLiteral("VT_DETALLEIVAPROFORMA"),
         QStringLiteral("'+' as Det, YEAR(FECHA) AS Anio,Mes,IdRubro,Articulo,Descripcion,SUM(Consumo) AS Consumo,Tc,"
                        "IdComprobante,SUM(COSTO) AS Costo,(SUM(VALORVENTA)+SUM(IMPUESTOS)) AS Importe ,SUM(VALORVTACIVA) "
                        "AS ImporteCIVA, ((SUM(VALORVENTA)+SUM(IMPUESTOS)) - SUM(COSTO)) as Utilidad "),
         QStringLiteral(" GROUP BY YEAR(FECHA),mes,idrubro,Articulo,Descripcion,Tc,IdComprobante,Costo,Consumo "),
         QStringLiteral(" ORDER BY YEAR(FECHA),mes,idrubro"), {}, {}, QStringLiteral("importe,ImporteCIVA, Costo"),
         QStringLiteral("TC,IDCOMPROBANTE"), Condicion::MesRubroArticulo, Fechas::Oculta, false, true},
        {QStringLiteral("ART_Año_MES_RUBRO_DET"), QStringLiteral("VT_DETALLExLIBROIVA"),
         QStringLiteral("'+' as Det, Año,Mes,IdRubro,Articulo,Descripcion,SUM(Consumo) AS Consumo,Tc,IdComprobante,"
                        "SUM(COSTO) AS Costo,SUM(VALORVENTA) AS Importe ,SUM(VALORVTACIVA) AS ImporteCIVA, "
                        "(SUM(VALORVENTA) - SUM(COSTO)) as Utilidad "),
         QStringLiteral(" GROUP BY Año,mes,idrubro,Articulo,Descripcion,Tc,IdComprobante,Costo,Consumo "),
         QStringLiteral(" ORDER BY Año,mes,idrubro"), {}, {}, QStringLiteral("importe,ImporteCIVA, Costo"),
         QStringLiteral("TC,IDCOMPROBANTE"), Condicion::MesRubroArticulo, Fechas::Deja, false, true},
        {QStringLiteral("RES_ANIO_MES"), QStringLiteral("LibroIvaVentas"),
         QStringLiteral("'+' as Det, YEAR(fecha) AS Anio ,MONTH(fecha) as Mes,DAY(FECHA) as Dia,") + sumasLibro +
             u' ',
         QStringLiteral(" GROUP BY YEAR(fecha) ,MONTH(fecha),Day(Fecha) "),
         QStringLiteral(" ORDER BY YEAR(fecha) ,MONTH(fecha) ,Day(Fecha)"), {}, {}, totalesLibro,
         QStringLiteral("Anio,Mes,Dia"), Condicion::MesLibro},
        // The voucher id is joined with CONCAT, never "+".
        {QStringLiteral("RES_ANIO_MES_DIA"), QStringLiteral("LibroIvaVentas"),
         QStringLiteral("'+' as Det, YEAR(fecha) AS Anio ,MONTH(fecha) as Mes,DAY(FECHA) as Dia,TC,CONCAT(SUCURSAL, "
                        "NUMERO, letra) as IdComprobante,") +
             sumasLibro + u' ',
         QStringLiteral(" GROUP BY YEAR(fecha) ,MONTH(fecha),Day(Fecha),TC,SUCURSAL,NUMERO,letra "),
         QStringLiteral(" ORDER BY YEAR(fecha) ,MONTH(fecha) ,Day(Fecha),TC,SUCURSAL,NUMERO,LETRA"), {}, {},
         totalesLibro, QStringLiteral("Tc,IdComprobante"), Condicion::DiaLibro},
    };
    return registros;
}

// The first day and the last day of the linked month, "dd/mm/yyyy".
std::pair<QString, QString> MesDelEnlace(const EstadoPlanilla &e)
{
    // Computed before any text is put together, so a bad month or year stops here and no half-made
    // range reaches the caller.
    const int ultimo = DiasDelMes(e.LinkMes, e.LinkAnio);   // raises on a month or year that is no number
    // The month and year go in as the link wrote them, without padding. "02" and "2024" give
    // "/02/2024", and the pair becomes "01/02/2024" and "29/02/2024".
    const QString mesAnio = u'/' + e.LinkMes + u'/' + e.LinkAnio;
    return {QStringLiteral("01") + mesAnio, QString::number(ultimo) + mesAnio};
}

// Turns a condition kind into text and values. The rule to keep in each case is one value per "?",
// appended in the order the marks stand in the text, since binding goes by position alone.
CondicionPlanilla CondicionClave(Condicion c, const ParametrosInforme &p, const EstadoPlanilla &e)
{
    CondicionPlanilla r;
    // These helpers read the state only when a case calls them, so a key that uses no link value
    // is not affected by what the link fields hold. The sizes 25 and 4 are those ArmaWH also
    // passes for the article and for its four-character codes, so both conditions format a code
    // alike.
    const auto articulo = [&] { return DLL_Utilidades::FormateaCodigo(e.LinkArticulo, 25); };
    const auto rubro = [&] { return DLL_Utilidades::FormateaCodigo(e.LinkRubro, 4); };
    const auto tpv = [&] { return DLL_Utilidades::FormateaCodigo(e.LinkCodigoTPV, 4); };
    // Appends the first and last day of the linked month. It has to run before the other values of
    // a case are added, because the two FECHA marks come first in every text that uses it. It is
    // also the step that can raise, through MesDelEnlace.
    const auto rango = [&] {
        const auto [desde, hasta] = MesDelEnlace(e);
        r.valores << FechaParaCondicion(desde) << FechaParaCondicion(hasta);
    };
    switch (c) {
    case Condicion::Ninguna: break;
    case Condicion::RangoUnidades: {
        // The caller's clock is preferred and the system's is used only when that one is not
        // valid. Each missing bound is filled separately: with today 15/03/2024, a start of
        // "01/03/2024" and no end, the range is 01/03/2024 to 15/03/2024. With both missing it is
        // today alone. ArmaWH adds no dates for the key that uses this case, as ClaveUsaFechas
        // does not list it, so the range appears once.
        const QDateTime ahora = p.ahora.isValid() ? p.ahora : QDateTime::currentDateTime();
        const QString hoy = ahora.toString(QStringLiteral("dd/MM/yyyy"));
        const QString d = p.panel.desde.trimmed(), h = p.panel.hasta.trimmed();
        r.texto = QStringLiteral(" (Fecha >= ? and Fecha <=?) ");
        r.valores << FechaParaCondicion(d.isEmpty() ? hoy : d) << FechaParaCondicion(h.isEmpty() ? hoy : h);
        break;
    }
    case Condicion::MesArticulo:
        rango();
        r.texto = QStringLiteral(" (FECHA >= ? AND FECHA <=?) AND Articulo=?");
        r.valores << articulo();
        break;
    // Four marks and four values: first day, last day, article, point of sale.
    case Condicion::MesArticuloTPV:
        rango();
        r.texto = QStringLiteral(" (FECHA >= ? AND FECHA <=?) AND Articulo=? AND CODIGOTPV=?");
        r.valores << articulo() << tpv();
        break;
    case Condicion::MesRubro:
        rango();
        r.texto = QStringLiteral(" (FECHA >= ? AND FECHA <=?) AND Idrubro=?");
        r.valores << rubro();
        break;
    // The category is bound before the article because Idrubro comes first in the text. Swapping
    // only one of the two would compare each column with the other's code and raise no error.
    case Condicion::MesRubroArticulo:
        rango();
        r.texto = QStringLiteral(" (FECHA >= ? AND FECHA <=?) AND Idrubro=? AND Articulo=?");
        r.valores << rubro() << articulo();
        break;
    case Condicion::MesRubroTPV:
        rango();
        r.texto = QStringLiteral(" (FECHA >= ? AND FECHA <=?) AND Idrubro=? AND CodigoTPV=?");
        r.valores << rubro() << tpv();
        break;
    case Condicion::MesLibro:
        rango();
        r.texto = QStringLiteral(" FECHA >= ? AND FECHA <=?");
        break;
    // A single day needs no month range, so rango() is not called and only one value is bound. Day
    // "5", month "03" and year "2024" are joined as "5/03/2024" before FechaParaCondicion reads
    // them.
    case Condicion::DiaLibro:
        r.texto = QStringLiteral(" FECHA = ?");
        r.valores << FechaParaCondicion(e.LinkDia + u'/' + e.LinkMes + u'/' + e.LinkAnio);
        break;
    }
    return r;
}

// Finds a key without regard to case and gives null when the table does not hold it, which both
// callers test before using the record. The first match wins, so a repeated key would leave the
// later record unreachable.
const RegistroClavesArticulos *RegistroDe(const QString &cual)
{
    for (const RegistroClavesArticulos &r : Registros())
        if (r.clave.compare(cual, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

}  // namespace

const QStringList &ClavesArticulos()
{
    // Collected once from the table, in table order.
    static const QStringList claves = [] {
        QStringList l;
        for (const RegistroClavesArticulos &r : Registros()) l << r.clave;
        return l;
    }();
    return claves;
}

bool EsClaveDeEnlace(const QString &cual)
{
    // Decided by the condition kind and not by `desdeLink`, as the two differ: RES_ANIO_MES and
    // RES_ANIO_MES_DIA read the link's values and count as drill keys here, yet their records do
    // not set PlanillaDesdeLink. A new condition kind counts as a drill unless it is excluded on
    // this line.
    const RegistroClavesArticulos *r = RegistroDe(cual);
    return r && r->condicion != Condicion::Ninguna && r->condicion != Condicion::RangoUnidades;
}

bool ArmaClaveArticulos(const QString &cual, const ParametrosInforme &p, EstadoPlanilla &e, CondicionPlanilla &clave,
                        PlanPlanilla &plan)
{
    // The lookup comes before every write, which is what leaves the arguments untouched for a key
    // of another group.
    const RegistroClavesArticulos *r = RegistroDe(cual);
    if (!r) return false;
    e.TablaActiva = r->tabla;
    e.CamposaVer = r->campos;
    e.GrupoSQL = r->grupo;
    e.OrdenSQL = r->orden;
    e.CamposCorte1 = r->corte1;
    e.CamposCorte2 = r->corte2;
    e.CamposSuma = r->suma;
    e.CamposLink = r->link;
    // Both flags are assigned for every key, so nothing remains from a key armed earlier with the
    // same plan. The keys with FRANQUICIA in their name also get false here.
    plan.blanqueaCuenta = r->blanqueaCuenta;
    plan.esFranquicia = false;
    // plan.fechas carries the choice as 1 to show, -1 to hide and 0 to leave alone. FechasVisibles
    // becomes true for both showing and hiding, so it cannot be used to tell them apart.
    switch (r->fechas) {
    case Fechas::Muestra: plan.fechas = 1; e.FechasVisibles = true; break;
    case Fechas::Oculta: plan.fechas = -1; e.FechasVisibles = true; break;
    case Fechas::Deja: plan.fechas = 0; break;
    }
    // Only ever switched on here. A key without the flag leaves the earlier value standing, so
    // clearing it is up to the caller.
    if (r->desdeLink) e.PlanillaDesdeLink = true;
    // Comes last and may raise for a month drill. By then the state and the plan already describe
    // the new key while `clave` still holds its former content, so a caller that catches the error
    // should not run the statement from them.
    clave = CondicionClave(r->condicion, p, e);
    return true;
}
