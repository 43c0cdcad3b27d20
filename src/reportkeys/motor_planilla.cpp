/*
 * Turns a report key and the panel's parameters into one SQL statement with bound values, runs it
 * and writes the result as a page. ArmaPlanilla picks table, columns, grouping and totals by key,
 * joins the conditions and returns a plan; IniciaPlanilla carries the plan out, either to the
 * Excel export or to a page file. Both work on the shared EstadoPlanilla: the key's branch fills
 * its SQL fields, and the filters of each written page are kept there so that a link followed from
 * that page runs under them. Values must be appended in the order in which their question marks
 * stand in the final statement.
 */
#include "reportkeys/motor_planilla.h"

#include "core/consultas.h"
#include "pages/listado_comprobantes.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"
#include "reportkeys/claves_articulos.h"
#include "reportkeys/pagina_planilla.h"
#include "ui/framework/rango_fechas.h"

#include <QDir>
#include <QRegularExpression>

// Membership has an effect in ArmaPlanilla: a key that is not in this list drops the link's
// WhereExtra condition. A new key that links should restrict has to be added here as well as given
// its branch.
const QStringList &ClavesPlanilla()
{
    static const QStringList claves{
        QStringLiteral("ARTICULOS_FRANQUICIA3"), QStringLiteral("ARTICULOS_FRANQUICIA1"),
        QStringLiteral("ARTICULOS_FRANQUICIA4"), QStringLiteral("ARTICULOS_FRANQUICIA5"),
        QStringLiteral("ARTICULOS_FRANQUICIA6"), QStringLiteral("ARTICULOS_FRANQUICIA2"),
        QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_UD"), QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_COMPLETO"),
        QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO"), QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO_CPTE"),
        QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO_CLI"), QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_CLI"),
        QStringLiteral("RES_LIBROIVA_ARTICULOS"), QStringLiteral("ART_RESUMEN_LIBROIVA_ITEM"),
        QStringLiteral("ART_Año_MES_ARTICULO_PROF"), QStringLiteral("ART_Año_MES_ARTICULO_FRANQUICIA"),
        QStringLiteral("ART_Año_MES_ARTICULO"), QStringLiteral("ART_Año_MES_RUBRO_PROF_DET"),
        QStringLiteral("ART_Año_MES_RUBRO_PROF"), QStringLiteral("ART_Año_MES_RUBRO_FRANQUICIA"),
        QStringLiteral("ART_Año_MES_RUBRO"), QStringLiteral("ART_Año_MES_RUBRO_DET"),
        QStringLiteral("ART_RESUMEN_LIBROIVA"), QStringLiteral("RES_ANIO_MES"), QStringLiteral("RES_ANIO_MES_DIA"),
        QStringLiteral("RESUMEN_LIBROIVA"), QStringLiteral("CTACTEx"), QStringLiteral("CTACTEVDOR"),
        QStringLiteral("CTACTEUN"), QStringLiteral("CCDET"), QStringLiteral("CCRES"),
    };
    return claves;
}

// The comparison folds case for accented letters too, so "ART_AÑO_MES_RUBRO" finds
// "ART_Año_MES_RUBRO". Blanks are not trimmed: a key with a trailing space is not found.
bool EsClavePlanilla(const QString &cual) { return ClavesPlanilla().contains(cual, Qt::CaseInsensitive); }

namespace {

// The key is read as Latin-1, one byte per character, so pass plain ASCII keys only; a key with
// "ñ" written as a UTF-8 literal would not match.
bool EsMotorPlanilla(const QString &cual, const char *clave) { return cual.compare(QLatin1StringView(clave), Qt::CaseInsensitive) == 0; }

// A page file as the filters are kept by.
QString ClavePagina(const QString &archivo) { return archivo.isEmpty() ? QString() : QDir::cleanPath(archivo); }

// The date range of a key's own condition.
CondicionPlanilla CondicionFecha(const QString &d, const QString &h)
{
    // With both dates empty the condition stays empty, which callers take as no date restriction.
    // With only a start date the text is "Fecha>=?" and one value is bound; with both, the start
    // is bound before the end, as the question marks stand.
    CondicionPlanilla c;
    if (d.isEmpty() && !h.isEmpty()) {
        c.texto = QStringLiteral("Fecha<=?");
        c.valores << FechaParaCondicion(h);
    } else if (!d.isEmpty() && h.isEmpty()) {
        c.texto = QStringLiteral("Fecha>=?");
        c.valores << FechaParaCondicion(d);
    } else if (!d.isEmpty()) {
        // The end date is known to be filled here, since the branch above took the case where it
        // is empty.
        c.texto = QStringLiteral(" (Fecha >= ? and Fecha <=?) ");
        c.valores << FechaParaCondicion(d) << FechaParaCondicion(h);
    }
    return c;
}

void CondicionPuntoVenta(const QString &combo, CondicionPlanilla &clave)
{
    // The code is taken from the last five characters of the combo's text: "Centro - 0003" gives "
    // 0003", trimmed to "0003". "Todas" is itself five letters long, so an entry ending in it is
    // recognised whole and adds no condition, as does an empty combo.
    const QString t = combo.right(5).trimmed();
    if (t.isEmpty() || t.compare(QStringLiteral("Todas"), Qt::CaseInsensitive) == 0) return;
    // The condition is added to what the key already has, so a key that assigns its own condition
    // must do so before calling this; the other way round the point of sale would be lost.
    clave.texto += clave.texto.isEmpty() ? QStringLiteral(" (CODIGOTPV=?)") : QStringLiteral(" and (CODIGOTPV= ?)");
    clave.valores << DLL_Utilidades::FormateaCodigo(t, 4);
}

void RegistroMotorPlanilla(EstadoPlanilla &e, const QString &tabla, const QString &campos, const QString &grupo,
              const QString &orden, const QString &corte1, const QString &corte2, const QString &suma,
              const QString &link)
{
    // All eight fields are overwritten, empty ones included, so nothing of the previous report's
    // columns, totals or links survives into this one. The first four make up the SELECT; the rest
    // describe breaks, totals and links.
    e.TablaActiva = tabla;
    e.CamposaVer = campos;
    e.GrupoSQL = grupo;
    e.OrdenSQL = orden;
    e.CamposCorte1 = corte1;
    e.CamposCorte2 = corte2;
    e.CamposSuma = suma;
    e.CamposLink = link;
}

// The currency's name as a constant column: a bound value, never pasted.
QString MonedaComoColumna(const QString &moneda, QVariantList &valores)
{
    // Call this once for each time the returned text is placed in the select list. The value goes
    // into the list that is bound ahead of the condition's values, because its question mark comes
    // first in the statement.
    valores << moneda.trimmed();
    return QStringLiteral("? AS Moneda");
}

}  // namespace

// A column name cannot be bound, so it is pasted into the SQL, and only digits are let through.
// For currency "2" CCRES gives "Saldo2" and the others "Importe2"; for "1", an empty text or a
// non-numeric one, the plain name is given.
QString ColumnaImporte(const QString &cual, const QString &monedaPlanilla)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    const QString m = monedaPlanilla.trimmed();
    // Only a currency number may follow the column's name.
    const QString sufijo = digitos.match(m).hasMatch() ? m : QString();
    // This is a comparison of texts, not numbers: "2" and "10" sort after "1" and get their
    // suffix, while "0" sorts before it and gives plain "Saldo".
    if (EsMotorPlanilla(cual, "CCRES"))
        return m.compare(QStringLiteral("1"), Qt::CaseInsensitive) > 0 && !sufijo.isEmpty() ? QStringLiteral("Saldo") + sufijo
                                                                                            : QStringLiteral("Saldo");
    // Here the number itself is compared, so "0" gives "Importe", whereas the keys handled by the
    // last line get "Importe0" for it. A number too long for the conversion reads as 0 and also
    // falls back to "Importe".
    if (EsMotorPlanilla(cual, "CCDET"))
        return (m == u"1" || sufijo.isEmpty() || sufijo.toLongLong() <= 1) ? QStringLiteral("Importe")
                                                                          : QStringLiteral("Importe") + sufijo;
    return m == u"1" ? QStringLiteral("Importe") : QStringLiteral("Importe") + sufijo;
}

// Works in four steps: the key's branch sets the SQL fields and its own condition `clave`; the
// panel's or the origin page's condition is found; both are joined with the link's extra
// condition; statement and title are composed. No SQL is run here, but the state is changed even
// if the plan is never used.
PlanPlanilla ArmaPlanilla(const QString &cual, const ParametrosInforme &p, EstadoPlanilla &e)
{
    PlanPlanilla plan;
    // Both texts are appended to every plain SELECT, so a value left from the previous run would
    // group or sort this one.
    e.GrupoSQL.clear();
    e.OrdenSQL.clear();
    CondicionPlanilla clave;
    QVariantList valoresCampos;   // bound values of the select list, before those of the condition
    QString llamadaCrossTab;
    // Becomes true only when the voucher list has built a filter of its own; ArmaWH is then not
    // called.
    bool filtroComprobantes = false;
    const QString d = p.panel.desde.trimmed(), h = p.panel.hasta.trimmed();
    // A drill run from a page's link takes that page's filters.
    const FiltrosPagina *origen = nullptr;
    // If the origin page has no stored filters, `origen` stays null and the panel's are used. The
    // pointer leads into FiltrosPorPagina, so that container must not be changed before the
    // filters are copied into the plan.
    if (EsClaveDeEnlace(cual))
        if (auto it = e.FiltrosPorPagina.constFind(ClavePagina(e.PaginaOrigen)); it != e.FiltrosPorPagina.cend())
            origen = &it.value();

    if (EsMotorPlanilla(cual, "ARTICULOS_FRANQUICIA3")) {
        RegistroMotorPlanilla(e, QStringLiteral("VT_DETALLEFRANQUICIA"),
                 QStringLiteral("CODIGOTPV,FRANQUICIA,SUM(TOTALCONIVA) AS TOTALCONIVA "),
                 QStringLiteral(" GROUP BY CODIGOTPV,FRANQUICIA "), QStringLiteral(" ORDER BY CODIGOTPV"), {}, {},
                 QStringLiteral("TotalConIVA"), {});
        // blanqueaCuenta empties the account before the panel's condition is built, so an account
        // left in the panel does not restrict a franchise report.
        plan.blanqueaCuenta = true;
        plan.fechas = 1;
    } else if (EsMotorPlanilla(cual, "ARTICULOS_FRANQUICIA1")) {
        RegistroMotorPlanilla(e, QStringLiteral("VT_DETALLEFRANQUICIA"),
                 QStringLiteral("Fecha, FechaEmision, HoraEmision, DiaDeLaSemana, DiaDelMes, Hora, TC, IdComprobante, "
                                "CondicionDeVenta,  Articulo, Descripcion, UnidadMedida, Cantidad , PrecioUnitario, "
                                "PrecioNeto, TotalConIVA, CostoUnit, CostoTotal, Stock, Rubro, PrecioNeto - CostoTotal  "
                                "as ImporteUtilidad, CodigoTPV,Franquicia "),
                 QStringLiteral(" "), QStringLiteral(" ORDER BY Fecha, CodigoTPV,tc, IdComprobante "),
                 QStringLiteral("CodigoTpv,Franquicia"), {},
                 QStringLiteral("CostoTotal, TotalConIVA, PrecioNeto, Cantidad, ImporteUtilidad"), {});
        CondicionPuntoVenta(p.franquicia, clave);
        plan.esFranquicia = true;
        plan.blanqueaCuenta = true;
        plan.fechas = 1;
    } else if (EsMotorPlanilla(cual, "ARTICULOS_FRANQUICIA4")) {
        // The procedure is only noted here. IniciaPlanilla runs it before the SELECT that reads
        // TMP_STOCK_FRANQUICIA.
        plan.preparatoria = QStringLiteral("exec sp_StockFranquicia");
        RegistroMotorPlanilla(e, QStringLiteral("TMP_STOCK_FRANQUICIA"),
                 QStringLiteral(" IdArticulo, Descripcion, Unidad as UnidadMedida, Rubro, Stock, CodigoTPV,Franquicia "),
                 QStringLiteral(" "), QStringLiteral(" ORDER BY CodigoTPV,Franquicia,IdArticulo "),
                 QStringLiteral("CodigoTpv,Franquicia"), {}, QStringLiteral("Stock"), {});
        CondicionPuntoVenta(p.franquicia, clave);
        plan.esFranquicia = true;
        plan.blanqueaCuenta = true;
        plan.fechas = 1;
    } else if (EsMotorPlanilla(cual, "ARTICULOS_FRANQUICIA5")) {
        // The expression is selected under two names, Rubro and RubroArticulo, so that both show
        // 'Sin Rubro' for a null or empty category; Rubro is also the second break.
        const QString rubro = QStringLiteral("CASE WHEN Rubro='' or Rubro is null THEN 'Sin Rubro' ELSE Rubro END");
        RegistroMotorPlanilla(e, QStringLiteral("VT_DETALLEFRANQUICIA_STOCK_CPTE"),
                 QStringLiteral(" idArticulo, Descripcion, ") + rubro + QStringLiteral(" as Rubro , ") + rubro +
                     QStringLiteral(" as RubroArticulo, StockInicio as Inicial, Ingresos, Tickets, Proforma, Ajustes, "
                                    "Insumos, StockFin as Saldo, CodigoTPV,Franquicia "),
                 QStringLiteral(" "), QStringLiteral(" ORDER BY CodigoTPV,rubro, idArticulo"),
                 QStringLiteral("CodigoTpv,Franquicia"), QStringLiteral("Rubro"),
                 QStringLiteral("Saldo, Inicial, Ingresos, Tickets, Proforma, Ajustes, Insumos"), {});
        // Only the start date decides the period. If it is empty or unreadable, the moment passed
        // in `p.ahora` is used, and failing that the server's time.
        QDateTime fecha;
        if (!p.panel.desde.trimmed().isEmpty()) fecha = teska::leeFechaServidor(p.panel.desde.trimmed(), 103);
        if (!fecha.isValid()) fecha = p.ahora.isValid() ? p.ahora : teska::ahoraServidor();
        // The month is written without a leading zero and the year with four digits: 15 March 2024
        // gives "3/2024".
        clave.texto = QStringLiteral(" (Periodo=?)");
        clave.valores << QStringLiteral("%1/%2").arg(fecha.date().month()).arg(fecha.date().year(), 4, 10, QChar(u'0'));
        CondicionPuntoVenta(p.franquicia, clave);
        plan.esFranquicia = true;
        plan.blanqueaCuenta = true;
        plan.fechas = 1;
    } else if (EsMotorPlanilla(cual, "ARTICULOS_FRANQUICIA6")) {
        RegistroMotorPlanilla(e, QStringLiteral("TMP_CAJA_FRANQUICIA a LEFT JOIN V_TA_TPV b ON a.codigoTpv = b.codigo"),
                 QStringLiteral(" CONCAT('Caja ', IdCajas) as Idcajas, a.Cuenta, a.Descripcion, a.Inicial, a.Cobranzas, "
                                "a.Ingresos, a.Egresos, a.Transferencias, a.Saldo, a.Moneda,a.Cotizacion, a.Fecha, "
                                "a.CodigoTPV,b.Descripcion as Franquicia "),
                 QStringLiteral(" "), QStringLiteral(" ORDER BY CodigoTPV, Fecha, IdCajas, Cuenta"),
                 QStringLiteral("CodigoTpv,Franquicia"), QStringLiteral("Fecha,IdCajas"),
                 QStringLiteral("Inicial, Cobranzas, Ingresos, Egresos, Transferencias, Saldo"), {});
        const QDateTime ahora = p.ahora.isValid() ? p.ahora : QDateTime::currentDateTime();
        const QString hoy = ahora.toString(QStringLiteral("dd/MM/yyyy"));
        // An empty bound is replaced by today, so the key's condition here has two bounds in every
        // case: with no start date and an end of 31/12/2030 it runs from today to that day.
        clave = CondicionFecha(d.isEmpty() ? hoy : d, h.isEmpty() ? hoy : h);
        CondicionPuntoVenta(p.franquicia, clave);
        plan.blanqueaCuenta = true;
        plan.fechas = 1;
    } else if (EsMotorPlanilla(cual, "ARTICULOS_FRANQUICIA2")) {
        RegistroMotorPlanilla(e, QStringLiteral("VT_DETALLEFRANQUICIA_RUBRO"),
                 QStringLiteral("'+' as Det, Año,Mes,IdRubro,DescRubro,Sum(CONSUMO) AS Consumo,Sum(COSTO) AS Costo, "
                                "SUM(VALORVENTA) AS Importe,SUM(ValorVtaCIVA) as ImporteCIVA,(SUM(VALORVENTA)-SUM(COSTO)) "
                                "as Utilidad, (SUM(VALORVENTA)-SUM(COSTO)) as ImporteUtilidad,CodigoTPV,Franquicia  "),
                 QStringLiteral(" GROUP BY Año,mes,DescRubro,idrubro,CodigoTPV,Franquicia "),
                 QStringLiteral(" ORDER BY Año,mes,CodigoTPV,DescRubro,idrubro"), QStringLiteral("Año,Mes"),
                 QStringLiteral("CodigoTPV,Franquicia"), QStringLiteral("importe, ImporteCIVA, Costo, Consumo, ImporteUtilidad "),
                 QStringLiteral("Año,Mes,IdRubro,CodigoTPV"));
        // The four link fields are also in the GROUP BY, so every row stands for a single
        // combination of them and its link is unambiguous.
        CondicionPuntoVenta(p.franquicia, clave);
        plan.blanqueaCuenta = true;
        plan.fechas = 1;
    } else if (EsMotorPlanilla(cual, "CTACTEx")) {
        // Whatever column the currency selects, it is renamed to Saldo: "Importe2 AS Saldo" for
        // currency 2. The total can therefore name Saldo without knowing the currency.
        const QString col = ColumnaImporte(cual, e.MonedaPlanilla);
        RegistroMotorPlanilla(e, QStringLiteral("VT_SALDOSCTA_MONEDA"),
                 QStringLiteral("Cuenta,Descripcion,") + col + QStringLiteral(" AS Saldo,") +
                     MonedaComoColumna(p.moneda, valoresCampos),
                 {}, QStringLiteral(" order by Cuenta"), {}, {}, QStringLiteral("Saldo"), QStringLiteral("Cuenta"));
        clave.texto = u' ' + CondicionTiposVistaCliente(QStringLiteral("TipoVista"));
        // In this function only the value 1 has an effect; -1 leaves FechasVisibles as it was and
        // reaches the caller in the plan.
        plan.fechas = -1;
    } else if (EsMotorPlanilla(cual, "CTACTEVDOR") || EsMotorPlanilla(cual, "CTACTEUN")) {
        const QString col = ColumnaImporte(cual, e.MonedaPlanilla);
        // The call is left open after the aggregate: the condition and the last argument are added
        // once the condition is complete. A non-empty text here also marks the report as a
        // crosstab further down.
        llamadaCrossTab = EsMotorPlanilla(cual, "CTACTEVDOR")
                              ? QStringLiteral("EXEC PR_CROSSTAB  'VT_SALDOSCTA_MONEDA_VDOR','IDVENDEDOR','Cuenta,Descripcion','")
                              : QStringLiteral("EXEC PR_CROSSTAB  'VT_SALDOSCTA_MONEDA_UNeg','UNEGOCIO','Cuenta,Descripcion','");
        llamadaCrossTab += col + QStringLiteral("','SUM'");
        RegistroMotorPlanilla(e, {}, {}, {}, {}, {}, {}, QStringLiteral("Saldo"), QStringLiteral("Cuenta"));
        // The condition ends up inside a quoted argument of PR_CROSSTAB, where a quote has to be
        // doubled; hence the second argument.
        clave.texto = u' ' + CondicionTiposVistaCliente(QStringLiteral("TipoVista"), QStringLiteral("''"));
        plan.fechas = -1;
        plan.esPivote = true;
    } else if (EsMotorPlanilla(cual, "CCDET")) {
        const QString col = ColumnaImporte(cual, e.MonedaPlanilla);
        RegistroMotorPlanilla(e, QStringLiteral("VT_ASIENTOS_MONEDA"),
                 QStringLiteral("'+' as Dets,cuenta,Descripcion, Fecha, Vencimiento,Tc, Comprobante, ") + col +
                     QStringLiteral(" AS Importe,") + MonedaComoColumna(p.moneda, valoresCampos) +
                     QStringLiteral(", Detalle, IdVendedor, IdCajas, Unegocio"),
                 {}, QStringLiteral(" order by Cuenta, Fecha, tc, Comprobante"), QStringLiteral("Cuenta,Descripcion"), {},
                 QStringLiteral("Importe"), QStringLiteral("tc,comprobante"));
        clave.texto = u' ' + CondicionTiposVistaCliente(QStringLiteral("TipoVista"));
    } else if (EsMotorPlanilla(cual, "CCRES")) {
        const QString col = ColumnaImporte(cual, e.MonedaPlanilla);
        RegistroMotorPlanilla(e, QStringLiteral(" VE_CPTES_SALDOS_TODOS_MONEDA a inner join ma_cuentas b on a.cuenta = b.codigo "),
                 QStringLiteral("'+' as Deta,cuenta,b.Descripcion as Nombre, Fecha, Vencimiento,Tc,  Comprobante, ") + col +
                     QStringLiteral(" AS Saldo,") + MonedaComoColumna(p.moneda, valoresCampos) +
                     QStringLiteral(", IdVendedor,Detalle"),
                 {}, QStringLiteral(" order by Cuenta, Fecha, tc, Comprobante"), QStringLiteral("Cuenta,Nombre"), {},
                 QStringLiteral("Saldo"), QStringLiteral("TC,Comprobante"));
        // TipoVista carries the alias b because this statement joins two tables.
        clave.texto = u' ' + CondicionTiposVistaCliente(QStringLiteral("b.TipoVista")) + QStringLiteral(" and Saldo <> 0");
    } else if (ArmaClaveArticulos(cual, p, e, clave, plan)) {
        // An article, tax-book or period key (claves_articulos.h).
    } else {
        // The voucher list, filtered by the parameter panel.
        CondicionPlanilla filtro;
        const CondicionPlanilla c = CondicionFecha(d, h);
        // The types are alternatives, so they are put in parentheses; without them the conditions
        // joined by "and" would bind to one type only. "FAC,NC" gives "(TC=? or TC=?)" with two
        // values.
        if (!p.tiposComprobante.trimmed().isEmpty()) {
            const QStringList tipos = p.tiposComprobante.split(u',');
            for (int i = 0; i < tipos.size(); ++i) {
                filtro.texto += i == 0 ? QStringLiteral("(TC=?") : QStringLiteral(" or TC=?");
                filtro.valores << tipos.at(i);
            }
            filtro.texto += u')';
        }
        // The dates are placed ahead of the types, text and values together, so that values and
        // question marks keep the same order.
        if (!c.texto.isEmpty()) {
            CondicionPlanilla n = c;
            n.agrega(QStringLiteral(" and "), filtro);
            filtro = n;
        }
        // A list of sellers counts only while its control is visible. The sellers go in front of
        // the dates and types built so far, again with their values.
        if (p.panel.vendedorVisible && !p.panel.vendedores.trimmed().isEmpty()) {
            CondicionPlanilla v;
            const QStringList vs = p.panel.vendedores.split(u',');
            for (int i = 0; i < vs.size(); ++i) {
                v.texto += i == 0 ? QStringLiteral(" (IdVendedor=?") : QStringLiteral(" or IdVendedor=?");
                v.valores << DLL_Utilidades::FormateaCodigo(vs.at(i).trimmed(), 4);
            }
            v.texto += u')';
            v.agrega(QStringLiteral(" and "), filtro);
            filtro = v;
        }
        // Branch, number and letter are the parts of the voucher id (the
        // table has no columns of their own); branch and number as stored,
        // filled with zeros.
        const struct {
            // `ceros` is the width to fill to; 0 takes the text as typed. Branch "3" and number
            // "125" are compared as "0003" and "00000125", the first four and the next eight
            // characters of the id.
            const QString *valor;
            const char *condicion;
            int ceros;
        } campos[] = {{&p.sucursal, "SUBSTRING(IDComprobante,1,4)=?", 4},
                      {&p.numero, "SUBSTRING(IDComprobante,5,8)=?", 8},
                      {&p.letra, "SUBSTRING(IDComprobante,13,1)=?", 0},
                      {&p.panel.cuenta, "cuenta=?", 0}};
        // Inside this loop `c` is the field and hides the date condition of the same name. An
        // empty field adds neither text nor value.
        for (const auto &c : campos) {
            const QString x = c.valor->trimmed();
            if (x.isEmpty()) continue;
            filtro.texto += (filtro.texto.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" and ")) +
                            QLatin1StringView(c.condicion);
            filtro.valores << (c.ceros ? NumeroConCeros(x, c.ceros) : x);
        }
        RegistroMotorPlanilla(e, QStringLiteral("V_MV_CPTE"),
                 QStringLiteral("Fecha,TC,IDComprobante,Cuenta,Nombre,Importe,Moneda,Usuario,Anulada,IdVendedor"), {},
                 QStringLiteral(" Order by Fecha"), {}, {}, {}, QStringLiteral("TC,IDCOMPROBANTE"));
        clave = filtro;
        // The filter already holds dates and account, so ArmaWH must not add them again. With
        // nothing filled in, the flag stays false and the general path is taken.
        filtroComprobantes = !filtro.texto.isEmpty();
    }

    // The WHERE condition.
    e.Comilla = QStringLiteral("'");
    CondicionPlanilla where;
    // The stored condition, account and dates of the origin page replace the panel's altogether,
    // so changing the panel after the page was written does not alter its drills.
    if (origen) {
        where = origen->where;
        e.Cli = origen->cuenta;
        plan.filtros = *origen;
    } else if (!filtroComprobantes) {
        // A copy is changed, so the caller's parameters keep their account.
        PanelParametros panel = p.panel;
        if (plan.blanqueaCuenta) panel.cuenta.clear();
        const bool esProce = EsMotorPlanilla(cual, "CTACTEUN") || EsMotorPlanilla(cual, "CTACTEVDOR");
        where = ArmaWH(cual, esProce, panel, e);
        // Stored before the word "where", the link's extra condition and the key's own condition
        // are added. A later drill starts from this bare condition and adds its own parts; a
        // stored "where" would appear twice.
        plan.filtros = {where, panel.cuenta.trimmed(), d, h};
    } else {
        // The voucher filter is not stored as a condition; only account and dates are kept, for
        // the heading and for drills from this page.
        plan.filtros = {{}, p.panel.cuenta.trimmed(), d, h};
    }
    const bool esCcdet = EsMotorPlanilla(cual.trimmed(), "CCDET");
    CondicionPlanilla extra{e.WhereExtra, e.WhereExtraValores};
    if (!EsClavePlanilla(cual)) extra = {};
    bool extraPuesto = false;
    // Comilla was set to a single quote above, and only ArmaWH is handed the state in between.
    // When it holds a doubled quote, neither "where" nor the extra condition is added here.
    if (!where.texto.isEmpty() && e.Comilla != u"''") {
        where.texto = QStringLiteral(" where ") + where.texto;
        if (!extra.texto.isEmpty()) {
            where.agrega(QStringLiteral(" and "), extra);
            extraPuesto = true;
        }
    }
    // The key's condition is wrapped in parentheses when joined, so an "or" within it cannot widen
    // the panel's restriction. Its values follow the panel's.
    if (where.texto.isEmpty()) {
        where = clave;
    } else if (!clave.texto.isEmpty()) {
        where.texto += QStringLiteral(" AND (") + clave.texto + u')';
        where.valores += clave.valores;
    }
    // Looks for the word anywhere in the text, so a condition that already got its prefix above is
    // not given a second one.
    if (!where.texto.trimmed().isEmpty() && !where.texto.contains(QStringLiteral("where"), Qt::CaseInsensitive))
        where.texto = QStringLiteral(" WHERE ") + where.texto;
    // With no panel condition the extra one was not added above. CCDET still needs it, or a link
    // to one account would list the movements of all; the text goes last and so do its values.
    if (esCcdet && !extra.texto.isEmpty() && !extraPuesto) {
        if (where.texto.isEmpty()) where.texto = QStringLiteral(" where ") + extra.texto;
        else where.texto += QStringLiteral(" and ") + extra.texto;
        where.valores += extra.valores;
    }

    // The statement.
    if (!llamadaCrossTab.isEmpty()) {
        // PR_CROSSTAB receives the bare condition as an argument, so the word added above is taken
        // out again.
        static const QRegularExpression palabra(QStringLiteral("where"), QRegularExpression::CaseInsensitiveOption);
        where.texto.replace(palabra, QStringLiteral(" "));
        plan.sentencia.sql = llamadaCrossTab + QStringLiteral(",'") + where.texto + QStringLiteral("',''");
        plan.sentencia.valores = where.valores;
    } else {
        // GrupoSQL and OrdenSQL are joined with nothing between them, which is why their texts
        // begin with a blank. The select list's values are bound before the condition's.
        plan.sentencia.sql = QStringLiteral("Select ") + e.CamposaVer + QStringLiteral(" from ") + e.TablaActiva.toString() +
                             u' ' + where.texto + u' ' + e.GrupoSQL + e.OrdenSQL;
        plan.sentencia.valores = valoresCampos + where.valores;
    }
    // "Todo" is headed by its name: its bounds stand for no bound at all, as
    // two empty dates do (the statement then takes no date condition).
    const bool sinFechas = plan.filtros.desde.trimmed().isEmpty() && plan.filtros.hasta.trimmed().isEmpty();
    // With both dates the title reads like "Ventas - Periodo 01/03/2024 al 31/03/2024 | Moneda
    // Pesos".
    const QString periodo = sinFechas || RangoFechas::EsTodo(plan.filtros.desde, plan.filtros.hasta)
                                ? QStringLiteral("Todo")
                                : plan.filtros.desde + QStringLiteral(" al ") + plan.filtros.hasta;
    plan.titulo = p.nodo + QStringLiteral(" - Periodo ") + periodo + QStringLiteral(" | Moneda ") + p.moneda.trimmed();
    e.Titulo = plan.titulo;
    // The flag is only ever raised here; IniciaPlanilla lowers it after the page is written.
    if (plan.fechas == 1) e.FechasVisibles = true;
    return plan;
}

// Builds the plan, runs its preparatory statement, then either hands the SELECT to the export or
// writes the page and records its filters. The order matters: the preparatory statement must
// precede both outcomes, as both read the tables it fills.
ResultadoPlanilla IniciaPlanilla(DLL_BaseDatos &base, const QString &cual, const ParametrosInforme &p,
                                 EstadoPlanilla &estado, const EntornoPlanilla &entorno, PlanPlanilla *salida)
{
    PlanPlanilla plan = ArmaPlanilla(cual, p, estado);
    // Handed over before anything runs, so the caller has the plan on the early returns too.
    if (salida) *salida = plan;
    if (plan.sentencia.sql.isEmpty()) return {};
    if (!plan.preparatoria.isEmpty()) base.EjecutaSQL(plan.preparatoria);   // its outcome is not looked at
    if (estado.ExportarExcel) {
        // The statement goes to the Excel export: no page file is made, the
        // page shown stays and the run's flags are kept.
        ResultadoPlanilla r;
        // Without an exporter nothing is run or written, and the result says so through
        // excelNoDisponible.
        if (entorno.exportaExcel) entorno.exportaExcel(plan.sentencia, estado.Titulo);
        else r.excelNoDisponible = true;
        return r;
    }
    // ArchTemp, the page file to write, is read only after this call.
    PreparaPaginaPlanilla(estado);
    EntornoPlanilla ent = entorno;
    // The heading names the account the page is restricted to, or says it covers all.
    ent.cuentaVacia = plan.filtros.cuenta.isEmpty();
    ent.cuenta = plan.filtros.cuenta;
    // An account link's movements (followed from a page of every account)
    // cover the linked account alone: the heading names it, not "Todos".
    if (ent.cuentaVacia && EsMotorPlanilla(cual.trimmed(), "CCDET") &&
        estado.WhereExtra.startsWith(QStringLiteral("Cuenta = ?"), Qt::CaseInsensitive) &&
        !estado.WhereExtraValores.isEmpty()) {
        // The condition begins with "Cuenta = ?", so the first bound value belongs to that
        // question mark and is the linked account. If it is blank, the heading stays as for all
        // accounts.
        const QString enlazada = estado.WhereExtraValores.first().toString().trimmed();
        if (!enlazada.isEmpty()) {
            ent.cuentaVacia = false;
            ent.cuenta = enlazada;
        }
    }
    const ResultadoPlanilla r =
        writeHTMLNew(base, estado, estado.ArchTemp, estado.Titulo, plan.sentencia, plan.esFranquicia, ent);
    // Stored under the same cleaned path that ArmaPlanilla looks up, so different spellings of one
    // path meet. Writing the same file again replaces its earlier filters.
    estado.FiltrosPorPagina.insert(ClavePagina(estado.ArchTemp), plan.filtros);
    // The plan was copied out earlier, so its title is taken again from the state, which the page
    // writer was given to work on.
    if (salida) salida->titulo = estado.Titulo;
    // These three hold for one run only and are reset once its page exists; left set, they would
    // carry over into the next report. WhereExtra is not among the fields reset here.
    estado.CamposLink.clear();
    estado.PlanillaDesdeLink = false;
    estado.FechasVisibles = false;
    return r;
}
