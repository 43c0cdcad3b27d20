/*
 * Turns a link followed on a report page into an action of the main window: another planilla, a
 * detail table, a voucher, a new novedad or a change to an NP. Maneja runs two stages. DecideDrill
 * picks a drill from the command's type or field names, and unless that drill cancels the link,
 * DecideDetalle then looks at the same link for a detail view. The Decide functions choose and the
 * two ejecuta overloads act. They communicate through EstadoPlanilla and ModosTablaConsulta, which
 * DecideDetalle also changes, so the stages must run in this order.
 */
#include "reportkeys/manejador_enlaces.h"

#include "core/caja_texto.h"
#include "core/menu_exes.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QRegularExpression>

namespace {

// Compares whole texts without regard to case; spaces count, so callers trim first where the value
// may carry them.
bool Es(const QString &a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether some field name of the link holds the text (letter case ignored).
bool TieneCampo(const QList<ParCampoValor> &pares, QStringView texto)
{
    // A partial match is enough: "CabCuenta" satisfies a search for "cuenta", and "IdArticulo" one
    // for "Articulo". Valor, by contrast, needs the whole name.
    for (const ParCampoValor &p : pares)
        if (p.campo.contains(texto, Qt::CaseInsensitive)) return true;
    return false;
}

// The value of the first field of that name, as it stands.
QString Valor(const QList<ParCampoValor> &pares, QStringView nombre)
{
    for (const ParCampoValor &p : pares)
        if (Es(p.campo, nombre)) return p.valor;
    // A missing field and a field with an empty value give the same result here; only TieneCampo
    // tells them apart.
    return {};
}

// A one-character month or day gets its leading zero.
QString DosCifras(const QString &t) { return t.size() == 1 ? u'0' + t : t; }

// The year of a link: its "Anio" field, or its "Año" field.
QString Anio(const QList<ParCampoValor> &pares)
{
    for (const ParCampoValor &p : pares)
        if (Es(p.campo, u"Anio") || Es(p.campo, u"Año")) return p.valor.trimmed();
    return {};
}

// The voucher types read from the purchase tables.
bool EsTipoCompra(const QString &tc)
{
    // The type is trimmed and compared without case, so " fcc" counts as a purchase. DecideDrill
    // treats every type outside this list as a sale, including an empty one.
    for (const char16_t *t : {u"FCC", u"FPC", u"NCC", u"NDC", u"OC", u"RMC"})
        if (Es(tc.trimmed(), t)) return true;
    return false;
}

// A column a link may restrict, as the statement names it.
struct Columna {
    const char16_t *nombre;
    bool fecha = false;   // the value is a date "dd/mm/yyyy"
};

// The columns of the account movements (VT_ASIENTOS_MONEDA) that a link may name.
const Columna kColumnasCuenta[] = {
    {u"Cuenta"}, {u"Descripcion"}, {u"Fecha", true}, {u"Vencimiento", true}, {u"Tc"}, {u"Comprobante"},
    {u"Detalle"}, {u"IdVendedor"}, {u"IdCajas"}, {u"Unegocio"},
};
// The columns of the daily sales detail (pl_ventasdiariasdetalle).
const Columna kColumnasArticulo[] = {
    {u"TC"}, {u"IDComprobante"}, {u"Fecha", true}, {u"IDUnidad"}, {u"Cuenta"}, {u"Nombre"}, {u"IdArticulo"},
};
// The columns of the sales summary (VT_planilla_ventas).
const Columna kColumnasCliente[] = {
    {u"Periodo_Fecha"}, {u"CabCuenta"}, {u"CabNombre"}, {u"cuenta"}, {u"nombre"}, {u"fecha", true}, {u"tc"},
    {u"sucursal"}, {u"numero"}, {u"letra"}, {u"Nombre_vendedor"}, {u"desc_motivo"}, {u"Provincia"},
    {u"Categoria"}, {u"Localidad"}, {u"Cond_VTA"}, {u"IDCajas"}, {u"Desc_unegocio"},
};

// The link's pairs as one condition: each name through the list, each
// value bound. Empty when a name is not in the list.
template <std::size_t N>
std::optional<CondicionPlanilla> CondicionDePares(const QList<ParCampoValor> &pares, const Columna (&lista)[N])
{
    // Pairs Cuenta=100 and Fecha=01/02/2024 give the text "Cuenta = ? and Fecha = ?" with two
    // values. Texts and values grow together in link order, because the placeholders are bound by
    // position.
    CondicionPlanilla r;
    for (const ParCampoValor &p : pares) {
        const Columna *col = nullptr;
        for (const Columna &c : lista)
            if (Es(p.campo, c.nombre)) col = &c;
        // One unknown name rejects the whole link. Dropping just that pair would leave a looser
        // condition and show more rows than the link stands for.
        if (!col) return std::nullopt;
        if (!r.texto.isEmpty()) r.texto += QStringLiteral(" and ");
        // The name written is the list's, not the link's, since a column name goes into the
        // statement as text and cannot be bound like the value.
        r.texto += QString::fromUtf16(col->nombre) + QStringLiteral(" = ?");
        r.valores << (col->fecha ? FechaParaCondicion(p.valor) : QVariant(p.valor));
    }
    return r;
}

const QString kAviso = QStringLiteral("Aviso al operador");

}  // namespace

bool EsIdComprobante(const QString &id)
{
    // Twelve digits and one letter, as in 000100001234A: the shape that the voucher calls cut into
    // four digits, eight digits and the letter. Being static, the expression is built once and
    // reused by later calls.
    static const QRegularExpression forma(QStringLiteral("^[0-9]{12}[A-Za-z]$"));
    return forma.match(id).hasMatch();
}

// Decides without touching the window or the shared state. Commands with a type of their own are
// settled in the switch; field/value links go on to the name tests, where the first matching
// branch wins. Setting cancela keeps Maneja from passing the link to the detail stage.
DrillEnlace DecideDrill(const ComandoEnlace &c, bool modoLinkArticulo)
{
    DrillEnlace d;
    switch (c.tipo) {
    case ComandoEnlace::Insertar:
        d.accion = DrillEnlace::NuevaNovedad;
        return d;
    case ComandoEnlace::Bloquear:
        d.accion = DrillEnlace::BloqueoNP;
        d.idComprobante = c.idComprobante;
        d.finalizada = c.finalizado;
        return d;
    case ComandoEnlace::Articulo:
        d.accion = DrillEnlace::ArticulosVendidos;
        d.articulo = c.articulo;
        d.cancela = true;
        return d;
    case ComandoEnlace::Modificar:
        d.accion = DrillEnlace::ModificarPresupuesto;
        d.tc = c.tc;
        d.idComprobante = c.idComprobante;
        return d;
    case ComandoEnlace::Comprobante:
        d.accion = DrillEnlace::DetalleComprobante;
        d.tc = c.tc;
        d.idComprobante = c.idComprobante;
        // Decides which kind of voucher the detail window is asked for: "FCC" gives false, "FC"
        // gives true.
        d.esVenta = !EsTipoCompra(c.tc);
        d.cancela = true;
        return d;
    case ComandoEnlace::Ninguno: return d;
    case ComandoEnlace::CampoValor: break;
    }

    // The field/value links, by the names of their fields.
    const QList<ParCampoValor> &p = c.pares;
    // These flags only say that a name containing the text is present, even if its value is empty.
    // The spelling "Año" is accepted beside "Anio", as in the function Anio.
    const bool anio = TieneCampo(p, u"Anio") || TieneCampo(p, u"Año");
    const bool mes = TieneCampo(p, u"Mes"), articulo = TieneCampo(p, u"Articulo"),
               consumo = TieneCampo(p, u"Consumo"), tpv = TieneCampo(p, u"CodigoTPV"),
               rubro = TieneCampo(p, u"IdRubro");
    // Fills what the planilla drills have in common; each branch then adds its own article,
    // category, day or point of sale. The month is padded, so "3" travels as "03".
    const auto planilla = [&](const QString &clave) {
        d.accion = DrillEnlace::Planilla;
        d.clave = clave;
        d.anio = Anio(p);
        d.mes = DosCifras(Valor(p, u"Mes").trimmed());
        d.cancela = true;
    };
    // Tested before the category branch, so a link with both Articulo and IdRubro opens the
    // article report. Consumo is excluded here and in the next branch, which lets consumption
    // links with a category reach the category branch.
    if (anio && mes && articulo && !consumo && !tpv) {
        planilla(modoLinkArticulo ? QStringLiteral("ART_Año_MES_ARTICULO_PROF") : QStringLiteral("ART_Año_MES_ARTICULO"));
        d.articulo = Valor(p, u"Articulo");
    } else if (anio && mes && articulo && tpv && !consumo) {
        planilla(QStringLiteral("ART_Año_MES_ARTICULO_FRANQUICIA"));
        d.articulo = Valor(p, u"Articulo").trimmed();
        d.codigoTPV = Valor(p, u"CodigoTPV");
        // Tells ejecuta to store the point of sale. Without this mark LinkCodigoTPV keeps its
        // previous value, since Maneja does not clear it with the other link fields.
        d.conPuntoVenta = true;
    } else if (TieneCampo(p, u"cuenta") && TieneCampo(p, u"Nombre")) {
        d.accion = DrillEnlace::ClienteProforma;
        d.clave = QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_CLI");
        // Searches by partial name, like the test that led here, so the value of a "CabCuenta"
        // field is found too; the first such field wins.
        for (const ParCampoValor &par : p)
            if (par.campo.contains(u"cuenta", Qt::CaseInsensitive)) {
                d.cuenta = par.valor;
                break;
            }
        // The account also travels in the article slot, from which ejecuta fills LinkArticulo for
        // the report.
        d.articulo = d.cuenta;
        d.cancela = true;
    } else if (anio && mes && rubro) {
        // With Consumo the detail variant is chosen: in pro-forma mode ART_Año_MES_RUBRO_PROF
        // becomes ART_Año_MES_RUBRO_PROF_DET. Outside that mode, a link with a point of sale gets
        // the FRANQUICIA key only when Consumo is absent.
        const QString sufijo = consumo ? QStringLiteral("_DET") : QString();
        if (tpv) {
            planilla(modoLinkArticulo ? QStringLiteral("ART_Año_MES_RUBRO_PROF") + sufijo
                                      : (consumo ? QStringLiteral("ART_Año_MES_RUBRO_DET")
                                                 : QStringLiteral("ART_Año_MES_RUBRO_FRANQUICIA")));
            d.codigoTPV = Valor(p, u"CodigoTPV");
            d.conPuntoVenta = true;
        } else {
            planilla(modoLinkArticulo ? QStringLiteral("ART_Año_MES_RUBRO_PROF") + sufijo
                                      : QStringLiteral("ART_Año_MES_RUBRO") + sufijo);
        }
        d.rubro = Valor(p, u"IdRubro").trimmed();
        // Links with Articulo but no Consumo were taken by the article branches above, so the
        // article matters here only for the consumption detail.
        if (consumo) d.articulo = Valor(p, u"Articulo");
    } else if (anio && mes) {
        // Year and month are all that is known to be present here, so a further field picks the
        // key: the day first, then NetoGrav, else the plain monthly report.
        if (TieneCampo(p, u"Dia")) {
            planilla(QStringLiteral("RES_ANIO_MES_DIA"));
            d.dia = DosCifras(Valor(p, u"Dia"));
        } else if (TieneCampo(p, u"NetoGrav")) {
            planilla(QStringLiteral("RES_LIBROIVA_ARTICULOS"));
            // The day slot carries the NetoGrav value for this key, and ejecuta copies it into
            // LinkDia unpadded.
            d.dia = Valor(p, u"NetoGrav");
        } else {
            planilla(QStringLiteral("RES_ANIO_MES"));
        }
    }
    return d;
}

// Chooses the detail view mainly from the name of the first field. It is not a pure decision: it
// may clear LinkProcesado and switch on TotalizarColumnas, so calling it twice for one link can
// give a different result.
DetalleEnlace DecideDetalle(const ComandoEnlace &c, EstadoPlanilla &e, ModosTablaConsulta &m)
{
    DetalleEnlace d;
    const QList<ParCampoValor> &p = c.pares;
    // A stopped result makes ejecuta return at once, leaving WhereExtra as it was, whereas a
    // result with no action still reaches the clearing at its end.
    if (e.PlanillaDesdeLink || TieneCampo(p, u"Cantidad")) {
        d.detenido = true;
        return d;
    }
    // Must come before the LinkProcesado test: it is what lets voucher links through while other
    // links are being ignored.
    if (TieneCampo(p, u"TC") && TieneCampo(p, u"IDCOMPROBANTE")) e.LinkProcesado = false;
    if (e.LinkProcesado) {
        d.detenido = true;
        return d;
    }
    if (c.tipo != ComandoEnlace::CampoValor || p.isEmpty()) return d;

    // The first non-empty value, the value of a later last pair, the last value.
    qsizetype primero = -1;
    // Leading empty values are skipped. For TC=FC and IDComprobante=000100001234A the first value
    // is "FC" and the later one the number; with a single filled pair the later value stays empty.
    for (qsizetype i = 0; i < p.size() && primero < 0; ++i)
        if (!p.at(i).valor.isEmpty()) primero = i;
    const QString valorPrimero = primero >= 0 ? p.at(primero).valor : QString();
    const QString valorPosterior = primero >= 0 && p.size() - 1 > primero ? p.last().valor : QString();
    d.ultimo = p.last().valor;

    const QString &campo = p.first().campo;
    // Steers the link to the customer sales below, as "CabCuenta" does not begin with "Cuenta".
    // The flag stays on until ejecuta has prepared that view and turns it off.
    if (campo.startsWith(u"CabCuenta", Qt::CaseInsensitive)) m.TotalizarColumnas = true;
    std::optional<CondicionPlanilla> condicion;
    if (campo.startsWith(u"TC", Qt::CaseInsensitive)) {
        d.accion = DetalleEnlace::Comprobante;
        d.tc = valorPrimero;
        d.idComprobante = valorPosterior;
        return d;
    }
    // The prefix test picks the view, but the column list still has the last word: a first field
    // that merely begins with "Cuenta" and is not a listed column ends in no action.
    if (campo.startsWith(u"Cuenta", Qt::CaseInsensitive)) {
        d.accion = DetalleEnlace::CuentaCorriente;
        condicion = CondicionDePares(p, kColumnasCuenta);
    } else if (!m.TotalizarColumnas) {
        d.accion = DetalleEnlace::VentasArticulo;
        condicion = CondicionDePares(p, kColumnasArticulo);
    } else {
        d.accion = DetalleEnlace::VentasCliente;
        condicion = CondicionDePares(p, kColumnasCliente);
    }
    if (!condicion) d.accion = DetalleEnlace::Ninguna;   // a field the statement does not have
    else d.condicion = *condicion;
    return d;
}

// The default dialogs are set here: pideTexto asks for the comment in bloqueaNP, and reporta
// receives the errors of the planillas started through corre.
ManejadorEnlaces::ManejadorEnlaces(DLL_BaseDatos &base, EstadoPlanilla &estado, ModosTablaConsulta &modos,
                                   VentanaEnlaces &ventana)
    : pideTexto(PideTextoOperador),
      reporta([](const ErrorEjecucion &e) { return MuestraError(e); }),
      base_(base), estado_(estado), modos_(modos), ventana_(ventana)
{
}

void ManejadorEnlaces::Maneja(const ComandoEnlace &c)
{
    // Taken once, before anything runs, so both stages work from the account, dates and page that
    // held when the link was followed, even if the first stage alters the window.
    const VentanaEnlaces::Panel panel = ventana_.PanelActual();
    // Values of the previous link must not leak into this one, as a drill sets only the fields its
    // link provides.
    estado_.LinkDia.clear();
    estado_.LinkMes.clear();
    estado_.LinkAnio.clear();
    estado_.LinkRubro.clear();
    estado_.LinkArticulo.clear();
    const DrillEnlace d = DecideDrill(c, estado_.ModoLinkArticulo);
    ejecuta(d, panel);
    if (d.cancela) return;
    ejecuta(DecideDetalle(c, estado_, modos_), panel);
}

// Planillas started by a link all pass through here, so their failures reach the operator through
// reporta, unlike the window calls wrapped in EjecutaIgnorandoErrores.
void ManejadorEnlaces::corre(const QString &clave)
{
    EjecutaPasos(reporta, {[&] { ventana_.CorrePlanilla(clave); }});
}

void ManejadorEnlaces::ejecuta(const DrillEnlace &d, const VentanaEnlaces::Panel &panel)
{
    switch (d.accion) {
    case DrillEnlace::Ninguna: break;
    case DrillEnlace::NuevaNovedad: {
        // The tree node's key gives the task: "NOVEDADES_VENTAS" becomes "VENTAS", while
        // "NOVEDADES_TODOS" becomes empty, meaning no particular task.
        QString tarea = panel.claveNodo;
        if (Es(tarea, u"NOVEDADES_TODOS")) tarea.clear();
        else tarea.remove(QStringLiteral("NOVEDADES_"), Qt::CaseInsensitive);
        EjecutaIgnorandoErrores({[&] { ventana_.AbreNuevaNovedad(panel.cuentaInicio, tarea); }});
        break;
    }
    case DrillEnlace::Planilla:
        // The link's values must be in the shared state before corre starts the report.
        estado_.LinkAnio = d.anio;
        estado_.LinkMes = d.mes;
        estado_.LinkDia = d.dia;
        estado_.LinkRubro = d.rubro;
        estado_.LinkArticulo = d.articulo;
        if (d.conPuntoVenta) estado_.LinkCodigoTPV = d.codigoTPV;
        // The drill runs with the filters of the page its link stands on.
        estado_.PaginaOrigen = panel.pagina;
        corre(d.clave);
        // The origin holds for this run alone; left set, a later report not started from a link
        // would still name this page as its source.
        estado_.PaginaOrigen.clear();
        // The flags a category drill sets keep the detail handler off the
        // drill's own link, which the drill has already cancelled here: none
        // of them outlives the link, so every later link of any page works.
        estado_.PlanillaDesdeLink = false;
        estado_.LinkProcesado = false;
        break;
    case DrillEnlace::ClienteProforma:
        estado_.LinkArticulo = d.articulo;
        // The account goes into the window before the report starts, so that the run finds it
        // there.
        EjecutaIgnorandoErrores({[&] { ventana_.PonCuenta(d.cuenta); }});
        corre(d.clave);
        break;
    case DrillEnlace::BloqueoNP: bloqueaNP(d.idComprobante, d.finalizada); break;
    case DrillEnlace::ArticulosVendidos:
        EjecutaIgnorandoErrores({[&] {
            ventana_.AbreArticulosVendidos(panel.cuenta, panel.cuenta, panel.desde, panel.hasta, d.articulo);
        }});
        break;
    case DrillEnlace::ModificarPresupuesto: {
        // The number travels in the budgets program's launch text: only a
        // voucher id, which holds nothing that could end its item.
        if (!EsIdComprobante(d.idComprobante)) {
            Cajas().Muestra(QStringLiteral("El enlace no trae un numero de presupuesto valido."),
                            EstiloCaja::Informacion, kAviso);
            break;
        }
        QString opcion = QStringLiteral("@Opcion:FrmMvpresupuestos/modificacion| ") + d.idComprobante +
                         QStringLiteral(" |");
        qint64 resultado = 0;
        MenuExes(QStringLiteral("SHELL:V_DORKA"), opcion, resultado);
        break;
    }
    case DrillEnlace::DetalleComprobante: {
        // The id is cut by position: 000100001234A is passed as "0001", "00001234" and "A".
        const QString &id = d.idComprobante;
        EjecutaIgnorandoErrores({[&] {
            ventana_.AbreDetalleComprobante(d.tc, id.left(4), id.mid(4, 8), id.right(1), d.esVenta);
        }});
        break;
    }
    }
}

// Looks up the text shown in a detail title. A failed query or an unknown code gives an empty
// text, so the title loses its description but the view still opens.
QString ManejadorEnlaces::descripcion(const QString &sql, const QString &codigo)
{
    Recordset rs;
    if (!base_.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {codigo}) || rs.Eof()) return {};
    const QString r = DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString();
    base_.CierraRecordset(rs);
    return r;
}

void ManejadorEnlaces::ejecuta(const DetalleEnlace &d, const VentanaEnlaces::Panel &panel)
{
    if (d.detenido) return;
    switch (d.accion) {
    case DetalleEnlace::Ninguna: break;
    case DetalleEnlace::Comprobante: {
        const QString &id = d.idComprobante;
        EjecutaIgnorandoErrores(
            {[&] { ventana_.AbreDetalleComprobante(d.tc, id.left(4), id.mid(4, 8), id.right(1), true); }});
        break;
    }
    case DetalleEnlace::CuentaCorriente:
        // Text and values are set together for the CCDET run and cleared at the end of this
        // method, so they do not restrict the next report.
        estado_.WhereExtra = d.condicion.texto;
        estado_.WhereExtraValores = d.condicion.valores;
        corre(QStringLiteral("CCDET"));
        break;
    case DetalleEnlace::VentasArticulo: {
        const QString titulo =
            QStringLiteral("Detalle ventas articulo ") + d.ultimo.trimmed() + QStringLiteral(" : ") +
            descripcion(QStringLiteral("select descripcion from v_ma_Articulos where idarticulo=?"), d.ultimo);
        // The signs are turned for display: a row stored with Cantidad -3 shows 3, and cost and
        // value follow suit.
        estado_.CamposDetalle = QStringLiteral(
            "TC,IDComprobante,Fecha,IDUnidad,(Cantidad *-1) as Cantidad,(ValorCosto * -1) as ValorCosto,"
            "(ValorVenta * -1) as ValorVenta,Cuenta,Nombre");
        modos_.TotalizarDetalle = true;
        // The condition cannot be empty after "where": DecideDetalle leaves links without pairs
        // with no action, and each pair adds a comparison.
        const QString sql = QStringLiteral("select ") + estado_.CamposDetalle +
                            QStringLiteral(" from pl_ventasdiariasdetalle where ") + d.condicion.texto;
        EjecutaIgnorandoErrores({[&] { ventana_.MuestraTabla(titulo, sql, d.condicion.valores); }});
        break;
    }
    case DetalleEnlace::VentasCliente: {
        const QString descr = descripcion(QStringLiteral("select descripcion from ma_cuentas where codigo=?"), d.ultimo);
        // A copy, since the period is added to the link's own condition. The new values go after
        // the link's, matching the order of the question marks: CabCuenta plus a full date range
        // makes three of each.
        CondicionPlanilla c = d.condicion;
        // The period of the panel's date range.
        if (!panel.desde.isEmpty() && !panel.hasta.isEmpty()) {
            c.texto += QStringLiteral(" and (fecha>=? and fecha <=?)");
            c.valores << FechaParaCondicion(panel.desde) << FechaParaCondicion(panel.hasta);
        } else if (!panel.desde.isEmpty()) {
            c.texto += QStringLiteral(" and fecha >=?");
            c.valores << FechaParaCondicion(panel.desde);
        } else if (!panel.hasta.isEmpty()) {
            c.texto += QStringLiteral(" and fecha <=?");
            c.valores << FechaParaCondicion(panel.hasta);
        }
        c.texto += QStringLiteral(" and (tc='FC' or tc='FP' or tc='NC' or tc='ND' or tc='TK' or tc='TKFC')");
        const QString titulo =
            QStringLiteral("Detalle ventas cliente ") + d.ultimo.trimmed() + QStringLiteral(" : ") + descr;
        estado_.CamposDetalle = QStringLiteral(
            "TC,CONCAT(sucursal, numero, letra) as IdComprobante,Fecha,Total,Nombre_Vendedor,Desc_Motivo,Cond_Vta,"
            "IDCajas,Desc_Unegocio");
        // Switched off once the link has been routed; otherwise the next link not starting with TC
        // or Cuenta would be sent to customer sales instead of article sales.
        modos_.TotalizarColumnas = false;
        const QString sql = QStringLiteral("select ") + estado_.CamposDetalle +
                            QStringLiteral(" from VT_planilla_ventas where ") + c.texto;
        EjecutaIgnorandoErrores({[&] { ventana_.MuestraTabla(titulo, sql, c.valores); }});
        break;
    }
    }
    estado_.WhereExtra.clear();
    estado_.WhereExtraValores.clear();
}

// Reverses the lock of an NP: reads its present state, asks for confirmation and a comment, then
// writes the opposite state with the user's name in front of the comment. Refusing the
// confirmation changes nothing.
void ManejadorEnlaces::bloqueaNP(const QString &id, bool finalizada)
{
    const QString titulo = QStringLiteral("Aviso al Usuario");
    if (!EsIdComprobante(id)) {
        Cajas().Muestra(QStringLiteral("El enlace no trae un numero de NP valido."), EstiloCaja::Informacion, titulo);
        return;
    }
    if (finalizada) {
        Cajas().Muestra(QStringLiteral("La NP ") + id + QStringLiteral(" se encuenta Finalizada.\nImposible cambiar su Estado."),
                        EstiloCaja::Informacion, titulo);
        return;
    }
    const QVariantList clave{id};
    Recordset rs;
    if (!base_.AbreRecordset(QStringLiteral("SELECT bloqueadA, Observaciones FROM V_MV_CPTE WHERE TC ='NP' AND "
                                            "IDCOMPROBANTE =?"),
                             rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, clave) ||
        rs.Eof())
        return;   // no such note
    // Both values are copied out and the recordset closed before the dialogs open, so no cursor
    // waits on the operator.
    const QVariant marca = DLL_Utilidades::ValorNoNulo(rs.valor(0));
    const QString observaciones = DLL_Utilidades::ValorNoNulo(rs.valor(1)).toString();
    base_.CierraRecordset(rs);
    const QString texto = marca.toString().trimmed();
    // The mark may arrive as a word or a number: "True", "1" and "-1" mean locked; "0", "false"
    // and an empty text, which convert to zero, mean unlocked.
    const bool bloqueada = Es(texto, u"true") || Es(texto, u"verdadero") || (texto.toLongLong() != 0);

    // A word stem completed in two ways: "ar" for the question (bloquear, desbloquear) and "o" for
    // the comment prompt (bloqueo, desbloqueo).
    const QString verbo = bloqueada ? QStringLiteral("desbloque") : QStringLiteral("bloque");
    if (Cajas().Muestra(QStringLiteral("Desea ") + verbo + QStringLiteral("ar la NP ") + id + QStringLiteral(" ?"),
                        EstiloCaja::SiNo + EstiloCaja::Pregunta, QStringLiteral("ATENCION")) != Respuesta::Si)
        return;
    // Offers the earlier comment without its user: "USR1:falta pago" is proposed as "falta pago".
    // With no colon indexOf gives -1, so mid starts at 0 and the whole text is offered.
    const std::optional<QString> comentario =
        pideTexto(QStringLiteral("Bloqueo NP"),
                  QStringLiteral("Ingrese un comentario de por que del ") + verbo + QStringLiteral("o: "),
                  observaciones.mid(observaciones.indexOf(u':') + 1));
    // The "user:comment" form is what the prompt above relies on when it strips the user at the
    // first colon next time.
    const QString nuevo = Contexto().sesion.gUsuarioSistema + u':' + comentario.value_or(QString());
    const QString sql = bloqueada ? QStringLiteral("UPDATE V_MV_CPTE SET BLOQUEADA=0, Observaciones=? WHERE TC ='NP' AND "
                                                   "IDCOMPROBANTE =?")
                                  : QStringLiteral("UPDATE V_MV_CPTE SET BLOQUEADA=1, Observaciones=? WHERE TC ='NP' AND "
                                                   "IDCOMPROBANTE =?");
    EjecutaPasos(QStringLiteral("Bloqueo NP"), {[&] {
        int filas = 0;
        // A database failure is raised so that EjecutaPasos handles it. Zero rows is not an error
        // but means the NP disappeared between the reading and this update, and the operator is
        // told so.
        if (!base_.EjecutaSQL(sql, {nuevo, id}, &filas)) LanzaErrorBase(base_);
        if (filas == 0)
            Cajas().Muestra(QStringLiteral("La NP ") + id + QStringLiteral(" ya no existe: su estado no cambio."),
                            EstiloCaja::Exclamacion, titulo);
    }});
}
