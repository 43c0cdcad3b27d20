/*
 * Runs the statements form from its accept button to the printed report. One object per run
 * carries the values through a fixed list of steps: the fields are checked, the table and account,
 * date and vendor ranges are settled, the work rows are filled, and the selection formula is built
 * piece by piece before the report engine is called. Each step relies on what earlier ones left in
 * the members, so their order matters, and a step that calls SaleDeRutina ends the run. The
 * functions after the class quote values for the formula language, read settings and prepare the
 * rows of two of the "Qx" reports.
 */
#include "reports/statements/corrida_ventas_compras.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/salida_reporte_componente.h"
#include "platform/utilidades.h"
#include "reports/statements/campo_valida_vc.h"
#include "reports/statements/otra_base.h"
#include "vouchers/numbering/niveles.h"

#include <QCoreApplication>
#include <QDate>

#include <initializer_list>

namespace {

const QString kAvisoExclamado = QStringLiteral("Aviso al Operador!");
const QString kAviso = QStringLiteral("Aviso al operador");

bool IgualCorridaVentasCompras(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool En(int k, std::initializer_list<int> lista)
{
    for (int x : lista)
        if (x == k) return true;
    return false;
}

// Looks at the ending alone, so it accepts more names than EsNombreQx. It decides whether
// tablasTrabajo leaves the work rows unfilled and which filters the work table gets.
bool TerminaEnQx(const QString &nombre) { return nombre.right(2).compare(QStringLiteral("Qx"), Qt::CaseInsensitive) == 0; }

// The four reports whose rows come from their own procedure or view.
bool EsNombreQx(const QString &nombre)
{
    // These are whole names compared without regard to case. For them eleccionReporte adds the
    // date range to the formula and tests SALDO instead of SALDO_ACTUAL.
    for (const char *n : {"RP_CtaCteResumidoQx", "RP_AnaliticoCtaCteQx", "RP_DeudaClienteQx", "RP_DeudaCliente2Qx"})
        if (IgualCorridaVentasCompras(nombre, QLatin1StringView(n))) return true;
    return false;
}

// Every "{campo}" reference of a formula replaced by "{nuevo}", any case.
QString ReemplazaCampo(const QString &texto, const QString &campo, const QString &nuevo)
{
    // The braces are part of the search, so a field whose name merely begins with the same text is
    // left alone.
    return DLL_Utilidades::ReemplazaTexto(texto, u'{' + campo + u'}', u'{' + nuevo + u'}');
}

// A date field's value as "dd/mm/yyyy".
QString TextoFecha(const QVariant &v)
{
    // The field may come as a date, a date with time or text, depending on the connection. Text is
    // tried with its first 19 characters as date and time, then with its first 10 as a date; text
    // that fits neither is returned unchanged, and null gives an empty string.
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    const QDateTime d = QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (d.isValid()) return d.toString(QStringLiteral("dd/MM/yyyy"));
    const QDate f = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

// Whether the account is complete: one of the chart of accounts that is not a title.
bool CuentaCompleta(DLL_BaseDatos &base, const QString &codigo)
{
    // A null TITULO counts as "not a title". A code that is not in the chart gives a count of 0
    // and is treated like a title: cuentasFechas may then extend it with nines.
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO = ? AND ISNULL(TITULO, 0) = 0"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {codigo.trimmed()}))
        LanzaErrorBase(base);
    return !rs.vacio() && rs.valor(0).toInt() > 0;
}

// Holds the state of one run. The steps take no arguments and return nothing; they pass values on
// through the members, and what the caller needs is copied to r_ at the end of ejecuta.
class CorridaCorridaVentasCompras {
public:
    CorridaCorridaVentasCompras(FormularioVC &f, const EntornoCorridaVC &e)
        : f_(f), e_(e), ctx_(Contexto()), base_(ctx_.gBase()), id_(ctx_.sesion.gIdentidadPuesto)
    {
    }

    // Runs the steps in order and returns the result even when a step left early. In that case the
    // copied fields hold what had been settled up to that point, and r_.corrio was not set by the
    // report call.
    ResultadoCorridaVC ejecuta()
    {
        // The form's frame is enabled again before the message is shown, so the operator does not
        // come back from an error to a disabled form. The answer goes to EjecutaPasos, which
        // decides how to go on.
        const ReportaError reporta = [this](const ErrorEjecucion &err) {
            if (e_.habilitaMarco) e_.habilitaMarco();
            return MuestraError(err, QStringLiteral("CmdAceptar"));
        };
        std::vector<Paso> pasos;
        // The order is a chain of dependencies: the ranges need the checked fields, the work rows
        // need the class and the ranges, the formulas need the final report name, and salida needs
        // all of them. cierre comes last because it blanks date fields that salida still reads.
        for (auto paso : {&CorridaCorridaVentasCompras::preparacion, &CorridaCorridaVentasCompras::chequeoCampos, &CorridaCorridaVentasCompras::valoresReporte,
                          &CorridaCorridaVentasCompras::cuentasFechas, &CorridaCorridaVentasCompras::claseYTitulo, &CorridaCorridaVentasCompras::tablasTrabajo,
                          &CorridaCorridaVentasCompras::seleccionRangos, &CorridaCorridaVentasCompras::eleccionReporte, &CorridaCorridaVentasCompras::formulas,
                          &CorridaCorridaVentasCompras::salida, &CorridaCorridaVentasCompras::cierre})
            pasos.push_back([this, paso] { (this->*paso)(); });
        EjecutaPasos(reporta, pasos);
        // The busy flag never outlives the run.
        f_.EnEjecucion = false;
        r_.TablaReporte = TablaReporte;
        r_.ClaseReporte = ClaseReporte;
        r_.TituloReporte = TituloReporte;
        r_.IncluirProforma = IncluirProforma;
        r_.FechaDesde = FechaDesde;
        r_.FechaHasta = FechaHasta;
        r_.CuentaDesde = CuentaDesde;
        r_.CuentaHasta = CuentaHasta;
        r_.ListaCondiciones = ListaCondiciones;
        r_.FormulasExtra = FormulasExtra;
        return r_;
    }

private:
    bool aux() const { return IgualCorridaVentasCompras(TablaReporte, QStringLiteral("aux_mayores")); }
    bool opcion(int k) const { return f_.opcion == k; }
    bool compras() const { return f_.ModoCompras; }
    void mensaje(const QString &texto, int estilo, const QString &titulo) { Cajas().Muestra(texto, estilo, titulo); }
    // A fragment joined with " AND " when the formula is not empty.
    void agregaConY(const QString &fragmento)
    {
        // Meant for fragments without a joining word of their own. Several fragments below carry a
        // leading or trailing AND instead and are added directly, so check which kind a fragment
        // is before moving it.
        if (!FormulaSeleccion.isEmpty()) FormulaSeleccion += QStringLiteral(" AND ");
        FormulaSeleccion += fragmento;
    }

    // ---- the report engine's slots start empty -------------------------
    void preparacion()
    {
        // One blank condition is placed at index 0 so that seleccionRangos can assign the date
        // range to that slot. For the work table it stays blank and the account condition follows
        // it at index 1.
        ListaCondiciones = {CondicionFiltro{}};
        ListaCondiciones[0].Tipo = 0;
        ListaCondiciones[0].SinRecorte = 0;
        FechaDesdeVacia = FechaHastaVacia = false;
        // The control belongs to the caller and may be used for several runs; formulas, sort
        // fields or parameters left from an earlier report would otherwise go into this one. The
        // pointer is used unchecked, so it has to be set.
        ControlReporte &c = *e_.control;
        c.Formulas.clear();
        c.Orden.clear();
        c.Parametros.clear();
        c.Usuario = id_;
    }

    // ---- 1. field check ----------------------------------------------
    void chequeoCampos()
    {
        // All fields are checked again here, in index order, even if the form checked them when
        // they were left. This also completes the account codes in the form before cuentasFechas
        // reads them. The first failure ends the run, and Cancelado is put back to false so that
        // it does not linger in the form.
        for (int i = 0; i < CampoVC::Cantidad; ++i) {
            CampoValida(i, f_, e_.repinta);
            if (f_.Cancelado) {
                f_.Cancelado = false;
                SaleDeRutina();
            }
        }
    }

    // ---- table, report file ------------------------------------------
    void valoresReporte()
    {
        // The listed options read the entries table directly, but asking for the applications
        // (ChkImputacion) moves them to the work table, since the applied vouchers are built
        // there. Options 13 and 14 read their own view in either case. The letter case of the
        // names varies, which is why aux() compares without regard to it.
        if (En(f_.opcion, {0, 7, 6, 2, 3, 12}) && f_.ChkImputacion == 0) TablaReporte = QStringLiteral("mv_asientos");
        else if (En(f_.opcion, {13, 14})) TablaReporte = QStringLiteral("ve_cptes_saldos_ventasv");
        else TablaReporte = QStringLiteral("Aux_Mayores");
        NombreRep = NombreReporteVC(f_);
    }

    // ---- accounts, dates, vendors --------------------------------------
    void cuentasFechas()
    {
        NivelesCodigos niveles;
        niveles.CargaDigitosNivelesCuentas();
        niveles.CargaPosicionesNivelesCuentas();

        CuentaDesde = f_.campo(CampoVC::CuentaDesde).trimmed();
        CuentaHasta = f_.campo(CampoVC::CuentaHasta).trimmed();
        const QString titulo = f_.optVentas ? QStringLiteral("TituloClientes") : QStringLiteral("TituloProveedores");
        // With both accounts blank the range starts and ends at the title account. As a title is
        // not a complete account, the nines added below then widen the end to everything under it.
        if (CuentaDesde.isEmpty()) CuentaDesde = Cfg(titulo);
        if (CuentaHasta.isEmpty()) CuentaHasta = Cfg(titulo);

        FechaDesde = f_.campo(CampoVC::FechaDesde).trimmed();
        FechaHasta = f_.campo(CampoVC::FechaHasta).trimmed();
        // This is a notice and nothing more: the run goes on with the dates as typed.
        if (f_.ChkCC != 0 && (!FechaDesde.isEmpty() || !FechaHasta.isEmpty()))
            mensaje(QStringLiteral("Para ver los saldos por centro de costo no debe filtrar por fechas"),
                    EstiloCaja::Informacion + EstiloCaja::Aceptar, kAviso);
        // The work-table filler and the Qx date filter get a real lower bound from here. The flag
        // remembers that the operator typed none, so formulaAnterior builds no opening balance and
        // cierre leaves the field blank.
        if (FechaDesde.isEmpty()) {
            FechaDesde = QStringLiteral("01/01/1980");
            FechaDesdeVacia = true;
        }
        // A blank to-date becomes the last day of the chosen period. If the period has no row the
        // date stays empty; the flag is set in both cases.
        if (FechaHasta.isEmpty()) {
            Recordset rs;
            if (!base_.AbreRecordset(QStringLiteral("SELECT [FECHA HASTA] FROM MV_EJERCICIOS WHERE PERIODO = ?"), rs,
                                     Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                     {f_.campo(CampoVC::Periodo).trimmed().toLongLong()}))
                LanzaErrorBase(base_);
            FechaHasta = rs.vacio() ? QString() : TextoFecha(rs.valor(0));
            FechaHastaVacia = true;
        }
        VendedorDesde = f_.campo(CampoVC::VendedorDesde).trimmed();
        VendedorHasta = f_.campo(CampoVC::VendedorHasta).trimmed();

        // An account code that ends at a level covers every account below it.
        if (!CuentaCompleta(base_, CuentaHasta)) {
            // The length of the code tells at which level it ends, and one nine is added for each
            // digit of the levels below. Suppose gPosRubro is 5 and the three lower levels have 2
            // digits each: "11201" becomes "11201999999", which sorts at or after every numeric
            // code that begins with 11201. A length that matches no level adds nothing.
            const int largo = int(CuentaHasta.trimmed().size());
            const int d2 = niveles.gDigitosSubCapitulo, d3 = niveles.gDigitosRubro, d4 = niveles.gDigitosSubRubro,
                      d5 = niveles.gDigitosCuenta, d6 = niveles.gDigitosSubCuenta;
            int nueves = 0;
            if (largo == niveles.gPosCapitulo) nueves = d2 + d3 + d4 + d5 + d6;
            else if (largo == niveles.gPosSubCapitulo) nueves = d3 + d4 + d5 + d6;
            else if (largo == niveles.gPosRubro) nueves = d4 + d5 + d6;
            else if (largo == niveles.gPosSubRubro) nueves = d5 + d6;
            else if (largo == niveles.gPosCuenta) nueves = d6;
            else if (largo == niveles.gPosSubCuenta) nueves = d5;
            CuentaHasta += QString(qMax(0, nueves), u'9');
        }

        // Corte goes to the report as a formula line. claseYTitulo empties it again for the
        // options that do not use it, so this has to come first.
        FormulaCorte = QStringLiteral("Corte = '0'");
        if (f_.ChkCorte != 0 || f_.chkVendedor != 0) FormulaCorte = QStringLiteral("Corte = '-1'");
    }

    // ---- class, title, pro-forma ---------------------------------------
    void claseYTitulo()
    {
        // Indexed by the form's option; the value is the report type passed to
        // GeneraAuxiliarCtaCte. Option 0 gives 2 (ledger), option 1 gives 3 (analytic), options 6
        // and 7 both give 6 (the books). Option 12 gives 0, a type for which no vouchers are
        // built. A new option needs its entry here in the same position.
        static const int clases[kOpcionesVC] = {2, 3, 4, 41, 1, 42, 6, 6, 1, 1, 7, 7, 0, 1, 1, 7};
        const int k = f_.opcion;
        if (k >= 0 && k < kOpcionesVC) {
            ClaseReporte = clases[k];
            TituloReporte = CaptionOpcion(k, compras());
            if (k == 10 && f_.ChkDetalle == 1) TituloReporte += QStringLiteral("_Detallado");
            if (k == 13 || k == 14) TituloReporte = QStringLiteral("Detalle Deuda Cliente");
            if (k == 15) TituloReporte = QStringLiteral("Detalle de Retenciones efectuadas");
            if (En(k, {2, 3, 5, 6, 7, 8, 9, 10, 11, 15})) FormulaCorte.clear();
        }
        IncluirProforma = false;
        // An EsPara run includes the pro-forma vouchers without asking. Otherwise the question
        // appears only when pro-forma invoices are in use and the class is a ledger, balance, book
        // or collections one; the remaining classes keep false.
        if (f_.EsPara) {
            IncluirProforma = true;
        } else if (MasUsadas().gUsaFacturaProforma && En(ClaseReporte, {6, 7, 4, 2})) {
            IncluirProforma = Cajas().Muestra(QStringLiteral("Incluir los comprobantes proforma...?"),
                                              EstiloCaja::SiNo + EstiloCaja::Pregunta,
                                              QStringLiteral("Atención")) == Respuesta::Si;
        }
    }

    // Gathers the values settled by the earlier steps. It returns a new copy each time because the
    // filler writes into its parameters, and a second fill must not inherit the HuboError or the
    // vendor codes of the first.
    ParametrosCtaCte parametrosTrabajo() const
    {
        ParametrosCtaCte p;
        p.FechaDesde = FechaDesde;
        p.FechaHasta = FechaHasta;
        p.CuentaDesde = CuentaDesde;
        p.CuentaHasta = CuentaHasta;
        p.TipoReporte = ClaseReporte;
        p.IncluirRemitos = f_.ChkTipo0 != 0;
        p.VerDetalle = f_.ChkDetalle != 0;
        p.VerAplicacion = f_.ChkImputacion != 0;
        // Taken from the session's additional parameter, while the formulas of this class go by
        // ModoCompras through compras(). A caller has to keep the two in agreement.
        p.VentasCompras = IgualCorridaVentasCompras(ctx_.sesion.gParametroAdicional.trimmed(), QStringLiteral("V")) ? QStringLiteral("VENTAS")
                                                                                                  : QStringLiteral("COMPRAS");
        p.MostrarCartel = true;
        p.VendedorDesde = VendedorDesde;
        p.VendedorHasta = VendedorHasta;
        p.IncluirProforma = IncluirProforma;
        // For options 8 and 9 the date window applies to due dates instead of voucher dates.
        p.Proyeccion = opcion(8) || opcion(9);
        p.CalcularDemoras = true;
        return p;
    }

    // The connection and identity are replaced by the ones this run keeps. The rows are thus
    // written with the same identity that eleccionReporte puts into the user filter; if the two
    // differed, the report would find no rows.
    EntornoCtaCte entornoTrabajo() const
    {
        EntornoCtaCte e = EntornoCtaCteSesion(e_.cartel);
        e.base = &base_;
        e.identidad = id_;
        return e;
    }

    // ---- work tables and the further database --------------------------
    void tablasTrabajo()
    {
        if (!aux()) return;
        const ParametrosCtaCte base = parametrosTrabajo();
        // Names ending in Qx are left out here; salida fills the rows of two of them just before
        // printing. For the rest, a failed fill ends the run, as its rows have already been
        // deleted.
        if (!TerminaEnQx(NombreRep)) {
            ParametrosCtaCte p = base;
            GeneraAuxiliarCtaCte(p, entornoTrabajo());
            // The fill clears this when pro-forma vouchers are not in use, so the formulas built
            // later must work with the value it returns.
            IncluirProforma = p.IncluirProforma;
            if (p.HuboError) SaleDeRutina();
        }
        QString archivo = e_.archivoBasesMar;
        // A file given by the caller comes first, and a search is made only if the caller allows
        // it. With no file the report covers the session's database alone.
        if (archivo.isEmpty() && e_.buscaBasesMar) archivo = ArchivoBasesMar();
        if (archivo.isEmpty()) return;
        ParametrosCtaCte p = base;
        p.IncluirProforma = IncluirProforma;
        const ResultadoOtraBase r = AgregaOtraBase(p, entornoTrabajo(), archivo);
        // filasOtraBase is set only when the other database was really tried, so the caller can
        // tell "not tried" from "tried, with no rows".
        if (r.intentada) r_.filasOtraBase = r.filas;
    }

    // ---- selection formula: the ranges ----------------------------------
    void seleccionRangos()
    {
        const QString T = TablaReporte;
        // The vendor is compared as text, so the typed code must first take the 4-character form
        // in which it is stored. Any quote inside it is doubled as well.
        const auto vendedor = [](const QString &t) { return LiteralFormula(DLL_Utilidades::FormateaCodigo(t.trimmed(), 4)); };
        if (aux()) {
            // The vendor range is written by hand for the work table, while the other tables pass
            // it as a filter condition. Either end may be blank: with just an upper vendor the
            // fragment starts at the second comparison, without "and".
            QString formulaVendedor;
            if (!f_.campo(CampoVC::VendedorDesde).isEmpty())
                formulaVendedor = u'{' + T + QStringLiteral(".IdVendedor} >= '") +
                                  vendedor(f_.campo(CampoVC::VendedorDesde)) + u'\'';
            if (!f_.campo(CampoVC::VendedorHasta).isEmpty()) {
                if (!formulaVendedor.trimmed().isEmpty()) formulaVendedor += QStringLiteral(" and ");
                formulaVendedor += QStringLiteral(" {") + T + QStringLiteral(".IdVendedor} <= '") +
                                   vendedor(f_.campo(CampoVC::VendedorHasta)) + u'\'';
            }
            FormulaSeleccion.clear();
            CondicionFiltro c;
            c.Campo = u'{' + T + QStringLiteral(".CUENTA}");
            // These are the accounts as typed. The title account and the nines in CuentaDesde and
            // CuentaHasta have already limited the work rows through parametrosTrabajo.
            c.Desde = f_.campo(CampoVC::CuentaDesde).trimmed();
            c.Hasta = f_.campo(CampoVC::CuentaHasta).trimmed();
            c.Tipo = 129;
            c.SinRecorte = -1;
            ListaCondiciones.append(c);
            preparaCampos();
            if (!formulaVendedor.trimmed().isEmpty()) {
                if (!FormulaSeleccion.isEmpty()) FormulaSeleccion += QStringLiteral(" AND ") + formulaVendedor;
                else FormulaSeleccion = formulaVendedor;
            }
            // These rows carry their account's TIPOVISTA, filled in by LlenaFilasReporteQx, so the
            // split between suppliers and customers can be made on the work table itself.
            if (TerminaEnQx(NombreRep)) {
                if (!FormulaSeleccion.trimmed().isEmpty()) FormulaSeleccion += QStringLiteral(" and ");
                FormulaSeleccion += compras()
                                        ? QStringLiteral(" ({aux_mayores.tipovista} = 'PR' OR {aux_mayores.tipovista} = 'PE' )")
                                        : QStringLiteral(" ({aux_mayores.tipovista} = 'CL' OR {aux_mayores.tipovista} = 'CM' OR "
                                                         "{aux_mayores.tipovista} = 'CB' )");
            }
            return;
        }

        // Builds the conditions for the reports that read their tables directly. Nothing is turned
        // into a formula here: eleccionReporte calls preparaCampos once the list is complete.
        const auto condicion = [&](const QString &campo, const QString &desde, const QString &hasta, qint16 tipo,
                                   bool sinRecorte) {
            CondicionFiltro c;
            c.Campo = campo;
            c.Desde = desde;
            c.Hasta = hasta;
            c.Tipo = tipo;
            c.SinRecorte = sinRecorte ? -1 : 0;
            return c;
        };
        const auto txt = [&](int i) { return f_.campo(i).trimmed(); };
        // The zone's "*" wildcard stays as typed: it is the wildcard of the filter conditions.
        ListaCondiciones[0] = condicion(u'{' + T + (opcion(12) ? QStringLiteral(".FECHASUBDIARIO}") : QStringLiteral(".FECHA}")),
                                        txt(CampoVC::FechaDesde), txt(CampoVC::FechaHasta), 7, true);
        // The date range above must stay at index 0 with type 7, because formulaAnterior looks for
        // it there. The conditions from here on are appended and their order matters less.
        ListaCondiciones << condicion(u'{' + T + QStringLiteral(".CUENTA}"), txt(CampoVC::CuentaDesde),
                                      txt(CampoVC::CuentaHasta), 129, true);
        ListaCondiciones << condicion(u'{' + T + QStringLiteral(".SucursalCuenta}"), txt(CampoVC::SucursalCuenta),
                                      txt(CampoVC::SucursalCuenta), 4, false);
        // Option 12 joins the entries table twice, and its vendor is taken from the second alias.
        ListaCondiciones << condicion(opcion(12) ? QStringLiteral("{MV_ASIENTOS_1.IdVendedor}")
                                                 : u'{' + T + QStringLiteral(".IdVendedor}"),
                                      DLL_Utilidades::FormateaCodigo(txt(CampoVC::VendedorDesde), 4),
                                      DLL_Utilidades::FormateaCodigo(txt(CampoVC::VendedorHasta), 4), 129, true);
        if ((opcion(7) || opcion(6)) && !compras())
            ListaCondiciones << condicion(QStringLiteral("{v_mv_cpte.IDCOND_CPRA_VTA}"), txt(CampoVC::CpraVtaDesde),
                                          txt(CampoVC::CpraVtaHasta), 129, false);
        // Province and zone apply to sales options 0, 2, 6 and 7, the ones filtered here on the
        // additional account data. Purchases get neither condition.
        if ((opcion(7) || opcion(6) || opcion(2) || opcion(0)) && !compras()) {
            ListaCondiciones << condicion(QStringLiteral("{ma_cuentasadic.PROVINCIA}"), txt(CampoVC::PciaDesde),
                                          txt(CampoVC::PciaHasta), 129, false);
            ListaCondiciones << condicion(QStringLiteral("{ma_cuentasadic.ZONA}"), txt(CampoVC::ZonaDesde),
                                          txt(CampoVC::ZonaHasta), 129, false);
        }
    }

    void preparaCampos()
    {
        QString mensajeError;
        // Replaces FormulaSeleccion with the text of the conditions, so pieces added earlier would
        // be lost; both callers add theirs afterwards. A range that cannot be turned into a
        // formula is reported and ends the run.
        ArmaFiltroCondiciones(ListaCondiciones, FormulaSeleccion, mensajeError);
        if (!mensajeError.isEmpty()) {
            mensaje(mensajeError, EstiloCaja::Informacion + EstiloCaja::Aceptar, kAvisoExclamado);
            SaleDeRutina();
        }
    }

    // ---- report choice and balance filters --------------------------------
    void eleccionReporte()
    {
        // The work table already has its formula from seleccionRangos. For the other tables it is
        // built here, and the AND is put after the conditions at once because each path below adds
        // at least one fragment.
        if (!aux()) {
            FormulaSeleccion.clear();
            preparaCampos();
            if (!FormulaSeleccion.isEmpty()) FormulaSeleccion += QStringLiteral(" AND ");
            if (compras()) {
                if (opcion(0) && !IncluirProforma)
                    FormulaSeleccion += QStringLiteral(" ({MV_ASIENTOS.TC} <> 'FPC' AND {MV_ASIENTOS.TC} <> 'NCCP' AND "
                                                       "{MV_ASIENTOS.TC} <> 'PGFP') ");
                if (opcion(7) || opcion(6)) {
                    // Pro-forma vouchers have a null LIVA_TIPO and would not match the book's own
                    // test, so they are brought in by voucher type. SECUENCIA = 1 takes just the
                    // first entry line of each.
                    FormulaSeleccion +=
                        IncluirProforma
                            ? QStringLiteral(" ((ISNULL({MV_ASIENTOS.LIVA_TIPO}) AND (({MV_ASIENTOS.TC} = 'FPC' OR "
                                             "{MV_ASIENTOS.TC} = 'NCCP'  ) AND {MV_ASIENTOS.SECUENCIA} = 1)) OR "
                                             "({MV_ASIENTOS.LIVA_TIPO} = 'COMPRAS'))")
                            : QStringLiteral(" ({mV_ASIENTOS.LIVA_TIPO} = 'COMPRAS')");
                } else {
                    // The formula may or may not end in a joining word at this point. After "X AND
                    // " nothing is added; if the pro-forma exclusion was appended it ends in ")",
                    // and " and " is needed before the account type.
                    if (!FormulaSeleccion.isEmpty() &&
                        FormulaSeleccion.trimmed().right(3).compare(QStringLiteral("and"), Qt::CaseInsensitive) != 0)
                        FormulaSeleccion += QStringLiteral(" and ");
                    FormulaSeleccion += QStringLiteral(" ({ma_cuentas.tipovista} = 'PR' OR {ma_cuentas.tipovista} = 'PE')");
                }
            } else {
                // This fragment brings its own closing AND, which is right because option 0 goes
                // on to the account-type test below.
                if (opcion(0) && !IncluirProforma)
                    FormulaSeleccion += QStringLiteral(" ({MV_ASIENTOS.TC} <> 'FP' AND {MV_ASIENTOS.TC} <> 'NCFP' AND "
                                                       "{MV_ASIENTOS.TC} <> 'CBFP') ") +
                                        QStringLiteral(" AND ");
                if (opcion(7) || opcion(6)) {
                    FormulaSeleccion +=
                        IncluirProforma
                            ? QStringLiteral(" ((ISNULL({MV_ASIENTOS.LIVA_TIPO}) AND (({MV_ASIENTOS.TC} = 'FP' or "
                                             "{MV_ASIENTOS.TC} = 'NCFP' ) AND {MV_ASIENTOS.SECUENCIA} = 1)) OR "
                                             "({MV_ASIENTOS.LIVA_TIPO} = 'Ventas' OR {MV_ASIENTOS.LIVA_TIPO} = 'VENTAS'))")
                            : QStringLiteral(" ({mV_ASIENTOS.LIVA_TIPO} = 'Ventas' OR {mV_ASIENTOS.LIVA_TIPO} = 'VENTAS')");
                } else if (opcion(12)) {
                    // Keeps the applications of receipts to the listed invoice, ticket and
                    // debit-note types. Both entry aliases are held to their first line; without
                    // that, one application would repeat for each pair of entry lines.
                    FormulaSeleccion += QStringLiteral(
                        " ({MV_APLICACION.TC}='CB' or {MV_APLICACION.TC}='CBCT' or {MV_APLICACION.TC}='CBFP') AND "
                        "({MV_APLICACION.TCO_ORIGEN}='FC' OR {MV_APLICACION.TCO_ORIGEN}='FP' OR "
                        "{MV_APLICACION.TCO_ORIGEN}='TK' OR {MV_APLICACION.TCO_ORIGEN}='TKFC' OR "
                        "{MV_APLICACION.TCO_ORIGEN}='ND' OR {MV_APLICACION.TCO_ORIGEN}='NDFP') AND "
                        "{MV_ASIENTOS.SECUENCIA}=1 AND {MV_ASIENTOS_1.SECUENCIA}=1 ");
                } else {
                    FormulaSeleccion += QStringLiteral(" ({ma_cuentas.tipovista} = 'CL' OR {ma_cuentas.tipovista} = 'CM' OR "
                                                       "{ma_cuentas.tipovista} = 'CB' )");
                }
            }
        }

        // Starts again from the form's own name. The suffixes and replacements below build on this
        // value, and the later steps compare against the result.
        NombreRep = NombreReporteVC(f_);

        const bool hayVendedor = !f_.campo(CampoVC::VendedorDesde).trimmed().isEmpty() ||
                                 !f_.campo(CampoVC::VendedorHasta).trimmed().isEmpty();
        const QString programa = ctx_.sesion.gNombrePrograma;
        // The vendor filters are refused after the tables were filled but before anything is
        // printed. Option 0 and the balance options 2 and 5 each point the operator to the reports
        // that do accept a vendor.
        if (opcion(0) && hayVendedor) {
            mensaje(QStringLiteral("PARA UTILIZAR FILTROS POR VENDEDOR, DEBE UTILIZAR LA OPCION CUENTA CORRIENTE RESUMIDO, "
                                   "ANALITICO O DETALLE DEUDA!!!"),
                    EstiloCaja::Aceptar, programa);
            SaleDeRutina();
        }
        if ((opcion(2) || opcion(5)) && hayVendedor) {
            mensaje(QStringLiteral("PARA UTILIZAR FILTROS POR VENDEDOR, DEBE UTILIZAR LA OPCION SALDOS POR VENDEDOR!!!"),
                    EstiloCaja::Aceptar, programa);
            SaleDeRutina();
        }

        if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CTACTESALDOS02"))) {
            // The typed fields are tested, not FechaDesde and FechaHasta, which hold defaults by
            // now. Without dates the name gets a "b" form, for instance ending in "02b", "02bcc"
            // or "02br_SP"; with either date it gets "a".
            if (f_.campo(CampoVC::FechaDesde).trimmed().isEmpty() && f_.campo(CampoVC::FechaHasta).trimmed().isEmpty()) {
                const QString vendedor = QStringLiteral("mv_asientos.IdVendedor");
                const QString vendedorCuenta = QStringLiteral("ma_cuentasadic.IdVendedor");
                if (f_.ChkTipo0 == 0) {
                    // The variants without dates start from the accounts instead of the entries,
                    // so the references to the entry's account are moved to the chart of accounts.
                    // The vendor likewise moves to the account's own vendor, except in the
                    // cost-centre variant.
                    FormulaSeleccion = ReemplazaCampo(FormulaSeleccion, QStringLiteral("mv_asientos.CUENTA"),
                                                      QStringLiteral("MA_CUENTAS.CODIGO"));
                    NombreRep += u'b';
                    if (f_.ChkCC != 0) NombreRep += QStringLiteral("cc");
                    else FormulaSeleccion = ReemplazaCampo(FormulaSeleccion, vendedor, vendedorCuenta);
                } else {
                    NombreRep = QStringLiteral("RP_CtaCteSaldos02br");
                    FormulaSeleccion = ReemplazaCampo(FormulaSeleccion, vendedor, vendedorCuenta);
                }
                if (!IncluirProforma) NombreRep += QStringLiteral("_SP");
            } else {
                NombreRep += u'a';
                // The dated variant has no "_SP" twin, so the pro-forma types of both sales and
                // purchases are excluded in the formula.
                if (!IncluirProforma)
                    FormulaSeleccion += QStringLiteral(
                        " AND ({MV_ASIENTOS.TC}<>'FP' AND {MV_ASIENTOS.TC}<>'NCFP' AND {MV_ASIENTOS.TC}<>'CBFP' AND "
                        "{MV_ASIENTOS.TC}<>'FPC' AND {MV_ASIENTOS.TC}<>'NCCP' AND {MV_ASIENTOS.TC}<>'PGFP') ");
            }
        }

        // Purchases print the two books from report files of their own. Later comparisons with
        // RP_VentasCompras2 and its summary do not match after this change.
        if (IgualCorridaVentasCompras(ctx_.sesion.gParametroAdicional.trimmed(), QStringLiteral("C"))) {
            if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_VentasCompras2"))) NombreRep = QStringLiteral("RP_COMPRAS2");
            else if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_VentasComprasResumen2")))
                NombreRep = QStringLiteral("RP_COMPRASRESUMEN2");
        }

        // The run's dates are used, so a blank from-date becomes the fixed early default and a
        // blank to-date the end of the period.
        if (EsNombreQx(NombreRep))
            agregaConY(QStringLiteral(" ({") + TablaReporte + QStringLiteral(".fecha} >= ") + FechaFormula(FechaDesde) +
                       QStringLiteral(" and  {") + TablaReporte + QStringLiteral(".fecha} <= ") + FechaFormula(FechaHasta) +
                       u')');

        // The work table is shared by all workstations; without this filter the report would also
        // print rows built by others.
        if (!TerminaEnQx(NombreRep) && aux()) {
            const QString filtro = QStringLiteral("trimleft(trimright({aux_mayores.usuario})) = '") +
                                   LiteralFormula(id_.trimmed()) + u'\'';
            FormulaSeleccion += (FormulaSeleccion.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND ")) + filtro;
        }

        // Filters out balances whose absolute value is not above the typed amount. With 10 in the
        // range field, balances of 10 and -10 are left out and -10.01 is kept. The dated balance
        // report cannot do this, so the operator is told and the report runs unfiltered.
        if (f_.ChkSaldoCero == 1 && !En(f_.opcion, {6, 7, 8, 9, 10, 11, 15})) {
            if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("Rp_CtaCteSaldos02a"))) {
                mensaje(QStringLiteral("Si utiliza filtros por Fecha, no se puede ignorar los saldos en el rango indicado."),
                        EstiloCaja::Informacion + EstiloCaja::Aceptar, kAvisoExclamado);
            } else {
                if (!FormulaSeleccion.isEmpty()) FormulaSeleccion += QStringLiteral(" AND ");
                const QString R = ImporteFormula(f_.campo(CampoVC::Rango));
                // Every variant of the balances without dates reads the balance view.
                const bool saldosCta = NombreRep.startsWith(QStringLiteral("Rp_CtaCteSaldos02b"), Qt::CaseInsensitive) ||
                                       IgualCorridaVentasCompras(NombreRep, QStringLiteral("Rp_CtaCte2"));
                // The balance sits in a different field for each family: the balance view for
                // reports without dates, SALDO for the Qx names, SALDO_ACTUAL for other work rows.
                // A new report variant must fall into the branch of the table it reads.
                if (saldosCta) FormulaSeleccion += QStringLiteral(" (ABS({ve_saldoscta.SALDO}) > ") + R + QStringLiteral(") ");
                else if (EsNombreQx(NombreRep))
                    FormulaSeleccion += QStringLiteral(" (ABS({") + TablaReporte + QStringLiteral(".SALDO}) > ") + R +
                                        QStringLiteral(") ");
                else FormulaSeleccion += QStringLiteral(" (ABS({Aux_Mayores.SALDO_ACTUAL}) > ") + R + QStringLiteral(") ");
            }
        }

        // The leading AND needs no test for an empty formula: the books already have their
        // LIVA_TIPO or user filter, and the work table has its user or account-type filter.
        if (f_.ChkNoMostrarAnuladas == 1) {
            if (opcion(7) || opcion(6)) {
                FormulaSeleccion += QStringLiteral(" AND {MV_ASIENTOS.LIVA_TOTAL} <> 0");
            } else if (!En(ClaseReporte, {4, 41}) && !En(f_.opcion, {0, 1, 4}) && aux()) {
                // The four amounts are added with their signs, so a row is dropped when the sum is
                // zero. Options 0, 1 and 4 are left to the OcultaAnulado formula set in
                // formulas().
                FormulaSeleccion += QStringLiteral(" AND ( {Aux_Mayores.Importe-Debe} + {Aux_Mayores.Importe-Haber} + "
                                                   "{Aux_Mayores.Saldo_Anterior}  +  {Aux_Mayores.Saldo_Actual}) <> 0");
            }
        }
    }

    // ---- formula lines, sort fields, the report's formulas ----------------
    void formulas()
    {
        // Every value is a quoted literal of the formula language: a quote
        // inside it is doubled, so that nothing typed or stored ends it.
        FormulaEmpresa = QStringLiteral("empresa = '") + LiteralFormula(Cfg(QStringLiteral("NOMBRE"))) + u'\'';
        FormulaNombreRep = QStringLiteral("NOMBREREP= '") + LiteralFormula(TituloReporte) + u'\'';

        QString d, h;
        // If either date was blank, the heading shows the dates the run filled in, so the reader
        // sees the range really used.
        if (FechaDesdeVacia || FechaHastaVacia) {
            d = FechaDesde.trimmed();
            h = FechaHasta.trimmed();
        } else {
            d = f_.campo(CampoVC::FechaDesde).trimmed();
            h = f_.campo(CampoVC::FechaHasta).trimmed();
        }
        // The text is one quoted literal, opened here and closed after the optional vendor and
        // delivery-note parts. Anything added in between must go through LiteralFormula, and must
        // come before the closing quote.
        FormulaParametros = QStringLiteral("Parametros = ' Fecha Desde: ") + LiteralFormula(d) + QStringLiteral(" Hasta: ") +
                            LiteralFormula(h) + QStringLiteral(" Cuenta Desde: ") + LiteralFormula(CuentaDesde) +
                            QStringLiteral(" Hasta: ") + LiteralFormula(CuentaHasta);
        if (!(VendedorDesde + VendedorHasta).isEmpty())
            FormulaParametros += QStringLiteral(" Vdor:") + LiteralFormula(VendedorDesde) + u'-' + LiteralFormula(VendedorHasta);
        if (f_.ChkTipo0 != 0) FormulaParametros += QStringLiteral(" (Incluye Remitos)");
        FormulaParametros += u'\'';

        const QString T = TablaReporte;
        // Options 0, 8 and 9 send a single blank sort field; the others sort by date and then by
        // the voucher's parts.
        OrdenReporte = {QString()};
        if (!opcion(0) && !opcion(8) && !opcion(9)) {
            OrdenReporte.clear();
            for (const char *c : {".Fecha}", ".Tc}", ".Sucursal}", ".Numero}", ".Letra}", ".Vencimiento}"})
                OrdenReporte << QStringLiteral("+{") + T + QLatin1StringView(c);
        }
        // Balance classes have one line per account, so the voucher order set above is replaced.
        // ChkOrden puts the description ahead of the code.
        if (En(ClaseReporte, {4, 41, 42})) {
            OrdenReporte = f_.ChkOrden != 0
                               ? QStringList{QStringLiteral("+{MA_CUENTAS.DESCRIPCION}"), QStringLiteral("+{MA_CUENTAS.CODIGO}")}
                               : QStringList{QStringLiteral("+{MA_CUENTAS.CODIGO}"), QStringLiteral("+{MA_CUENTAS.DESCRIPCION}")};
        }

        const bool orden = f_.ChkOrden != 0;
        const QString usuario = ctx_.sesion.gUsuarioSistema;
        if (En(f_.opcion, {0, 1, 4, 5, 13, 14})) {
            // The position in this list matters: unused places stay empty instead of being
            // removed, so that each formula keeps its place for the report.
            FormulasExtra = QStringList(6);
            if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CtaCteResumidoQx")))
                FormulasExtra[0] = orden ? QStringLiteral("CuentaNombre = {AUX_MAYORES.DESCRIPCION}+{AUX_MAYORES.CUENTA}")
                                         : QStringLiteral("CuentaNombre = {AUX_MAYORES.CUENTA}+{AUX_MAYORES.DESCRIPCION}");
            else if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_AnaliticoCtaCteQx")))
                FormulasExtra[0] = orden ? QStringLiteral("CuentaNombre = {ma_cuentas.DESCRIPCION}+{AUX_MAYORES.CUENTA}")
                                         : QStringLiteral("CuentaNombre = {AUX_MAYORES.CUENTA}+{ma_cuentas.DESCRIPCION}");
            else
                FormulasExtra[0] = orden ? QStringLiteral("CuentaNombre = {MA_CUENTAS.DESCRIPCION}+{ma_cuentas.CODIGO}")
                                         : QStringLiteral("CuentaNombre = {ma_cuentas.CODIGO}+{MA_CUENTAS.DESCRIPCION}");
            FormulasExtra[1] = f_.ChkNoMostrarAnuladas == 1 ? QStringLiteral("OcultaAnulado = 1")
                                                             : QStringLiteral("OcultaAnulado = 0");
            if (opcion(0) && f_.ChkImputacion == 0)
                FormulasExtra[2] = (compras() ? QStringLiteral("RMC = '") : QStringLiteral("RM = '")) +
                                   QString::number(f_.ChkTipo0) + u'\'';
            if (opcion(13) || opcion(14)) {
                FormulasExtra[3] = QStringLiteral("primervenc=") + QString::number(LimiteVencimiento(usuario, 1));
                FormulasExtra[4] = QStringLiteral("segundovenc=") + QString::number(LimiteVencimiento(usuario, 2));
                FormulasExtra[5] = QStringLiteral("tercervenc=") + QString::number(LimiteVencimiento(usuario, 3));
                // This is appended as a seventh entry and sets CuentaNombre again for the debt
                // reports. With vendor grouping the vendor comes first in the key, so that an
                // account is grouped within its vendor.
                FormulasExtra << (f_.chkVendedor != 0
                                      ? QStringLiteral("CuentaNombre = {") + T + QStringLiteral(".IdVendedor}+{") + T +
                                            QStringLiteral(".CUENTA}+{MA_CUENTAS.DESCRIPCION}")
                                      : QStringLiteral("CuentaNombre = {") + T + QStringLiteral(".CUENTA}+{MA_CUENTAS.DESCRIPCION}"));
            }
            // The list is filled up to seven places first, so SaldoIgnorar lands at index 7
            // whether or not options 13 and 14 have added their entry.
            if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_DeudaCliente2Qx")) || IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_DeudaClienteQx"))) {
                while (FormulasExtra.size() < 7) FormulasExtra << QString();
                const QString rango = f_.campo(CampoVC::Rango);
                FormulasExtra << (rango.isEmpty() ? QStringLiteral("SaldoIgnorar = -99999999")
                                                  : QStringLiteral("SaldoIgnorar = ") + ImporteFormula(rango));
            }
        } else if (opcion(7) || opcion(6)) {
            FormulasExtra = QStringList(3);
            if (!compras()) {
                FormulasExtra[0] = QStringLiteral("RM = '") + QString::number(f_.ChkTipo0) + u'\'';
                FormulasExtra[1] = QStringLiteral("DetalleCPTE = '") + QString::number(f_.ChkDetalle) + u'\'';
                // The summaries text comes from a callback of the caller; without one the formula
                // is an empty literal.
                if (opcion(6))
                    FormulasExtra[2] = QStringLiteral("Resumenes = '") + (e_.resumenes ? e_.resumenes(f_.EsPara) : QString()) +
                                       u'\'';
            }
        } else if (opcion(2) || opcion(3)) {
            FormulasExtra = QStringList(2);
            if (!compras()) FormulasExtra[1] = QStringLiteral("RM = '") + QString::number(f_.ChkTipo0) + u'\'';
            FormulasExtra[0] = orden ? QStringLiteral("CuentaNombre = {MA_CUENTAS.DESCRIPCION}+{ma_cuentas.CODIGO}")
                                     : QStringLiteral("CuentaNombre = {ma_cuentas.CODIGO}+{MA_CUENTAS.DESCRIPCION}");
        } else if (opcion(12)) {
            FormulasExtra = QStringList(2);
        } else {
            FormulasExtra = QStringList(1);
        }
        OtrasFormulas(*e_.control, FormulasExtra, 5);

        // Uses the report with a summary at the foot. It needs the count of unpaid vouchers of
        // each account, which is written into Adicional1 of this workstation's rows. If that
        // update fails the error is cleared and the report goes on without the count.
        if (f_.ChkResumenPieHabilitado && f_.ChkResumenPie != 0) {
            NombreRep = QStringLiteral("RP_CTACTEDET");
            if (!base_.EjecutaSQL(QStringLiteral("UPDATE AUX_MAYORES SET Adicional1 = (SELECT count(Cuenta) FROM VE_CPTES_IMPAGOS "
                                                 "WHERE VE_CPTES_IMPAGOS.CUENTA = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO = ?) "
                                                 "WHERE AUX_MAYORES.USUARIO = ?"),
                                  {id_, id_}))
                base_.Errors().Clear();
        }
    }

    // ---- output ---------------------------------------------------------
    void salida()
    {
        ControlReporte &control = *e_.control;
        // The subreport is passed as "name|formula". With only a from-date it is
        // "RP_RM|{V_REMITOSPENDIENTES.FECHA}>= ...", and with no dates just "RP_RM"; that is why
        // the account range below chooses between "|" and " AND ".
        const QString D = f_.campo(CampoVC::FechaDesde).trimmed(), H = f_.campo(CampoVC::FechaHasta).trimmed();
        const QString vista = compras() ? QStringLiteral("C_REMITOSPENDIENTES") : QStringLiteral("V_REMITOSPENDIENTES");
        if (!D.isEmpty() && !H.isEmpty())
            SubReporteRemitos = QStringLiteral("RP_RM|{") + vista + QStringLiteral(".FECHA}>= ") + FechaFormula(D) +
                                QStringLiteral(" AND {") + vista + QStringLiteral(".FECHA} <= ") + FechaFormula(H);
        else if (!D.isEmpty())
            SubReporteRemitos = QStringLiteral("RP_RM|{") + vista + QStringLiteral(".FECHA}>= ") + FechaFormula(D);
        else if (!H.isEmpty())
            SubReporteRemitos = QStringLiteral("RP_RM|{") + vista + QStringLiteral(".FECHA} <= ") + FechaFormula(H);
        else
            SubReporteRemitos = QStringLiteral("RP_RM");
        // The pending delivery notes are those of the statement's accounts:
        // the suite's report file tied its subreport to the account, which
        // the subreport's own formula says here.
        SubReporteRemitos += (SubReporteRemitos.contains(u'|') ? QStringLiteral(" AND ") : QStringLiteral("|")) +
                             QStringLiteral("{") + vista + QStringLiteral(".CUENTA} >= '") +
                             LiteralFormula(CuentaDesde.trimmed()) + QStringLiteral("' AND {") + vista +
                             QStringLiteral(".CUENTA} <= '") + LiteralFormula(CuentaHasta.trimmed()) + u'\'';

        // The chosen units form one bracketed group, for example " AND ({MV_ASIENTOS.UNEGOCIO} =
        // 'A' OR {MV_ASIENTOS.UNEGOCIO} = 'B' ) ". Without the brackets the OR would let in
        // entries outside the dates and accounts. The unit's code is the first 4 characters of
        // each entry.
        if (opcion(6) || opcion(7)) {
            QString filtro;
            for (const QString &u : f_.unidades) {
                const QString c = LiteralFormula(u.left(4));
                if (filtro.trimmed().isEmpty()) filtro = QStringLiteral(" AND ({MV_ASIENTOS.UNEGOCIO} = '") + c + QStringLiteral("' ");
                else filtro += QStringLiteral(" OR {MV_ASIENTOS.UNEGOCIO} = '") + c + QStringLiteral("' ");
            }
            if (!f_.unidades.isEmpty()) FormulaSeleccion += filtro + QStringLiteral(") ");
        }

        control.Opciones[125] = true;
        control.Opciones[126] = true;
        control.Opciones[116] = IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CobPagResumen")) ||
                                IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CTACTESALDOS02B"));

        // NCPE vouchers matter only to sales option 1 and purchase options 0 and 4. Leaving them
        // out wins over the reconciled test, which is looked at only when they are included.
        const bool ncpe = compras() ? (opcion(0) || opcion(4)) : opcion(1);
        if (ncpe) {
            const bool resumidoQx = IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CTACTERESUMIDOQX"));
            if (f_.chkIncluirNCPE == 0) {
                if (!compras()) FormulaSeleccion += QStringLiteral(" AND {Aux_Mayores.TC}<>'NCPE' ");
                else FormulaSeleccion += resumidoQx ? QStringLiteral(" AND {AUX_MAYORES.TC}<>'NCPE' ")
                                                    : QStringLiteral(" AND {MV_ASIENTOS.TC}<>'NCPE' ");
            } else if (f_.chkExcluirNCPEConc == 1) {
                // The work rows keep CONCILIADO as a number, set by LlenaFilasReporteQx, while the
                // entries table has it as a logical value; hence "=1" in one formula and "=true"
                // in the other.
                FormulaSeleccion += resumidoQx || IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_analiticoctacteQx"))
                                        ? QStringLiteral(" AND NOT ({AUX_MAYORES.TC}='NCPE' and {AUX_MAYORES.CONCILIADO}=1) ")
                                        : QStringLiteral(" AND NOT ({MV_ASIENTOS.TC}='NCPE' and {MV_ASIENTOS.CONCILIADO}=true) ");
            }
        }

        QString vendedorHasta = VendedorHasta, vendedorDesde = VendedorDesde;
        if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CtaCteResumidoQx"))) {
            // If no account was typed, the parameters are sent blank instead of the title-account
            // range that cuentasFechas worked out.
            const bool sinCuentas =
                f_.campo(CampoVC::CuentaDesde).trimmed().isEmpty() && f_.campo(CampoVC::CuentaHasta).trimmed().isEmpty();
            const QString cd = sinCuentas ? QString() : CuentaDesde, ch = sinCuentas ? QString() : CuentaHasta;
            // An open upper vendor becomes "ZZZZ" so that it sorts after ordinary codes. These are
            // local copies: the heading and the work rows keep the vendors as typed.
            if (vendedorHasta.isEmpty()) vendedorHasta = QStringLiteral("ZZZZ");
            if (compras()) vendedorDesde = QStringLiteral("CPRA");
            control.Parametros[0] = QStringLiteral("@CUENTAD;") + cd + QStringLiteral(";TRUE");
            control.Parametros[1] = QStringLiteral("@CUENTAH;") + ch + QStringLiteral(";TRUE");
            control.Parametros[2] = QStringLiteral("@FECHAD;") + FechaDesde + QStringLiteral(";TRUE");
            control.Parametros[3] = QStringLiteral("@FECHAH;") + FechaHasta + QStringLiteral(";TRUE");
            control.Parametros[4] = QStringLiteral("@VENDEDORD;") + DLL_Utilidades::FormateaCodigo(vendedorDesde, 4) +
                                    QStringLiteral(";TRUE");
            control.Parametros[5] = QStringLiteral("@VENDEDORH;") + DLL_Utilidades::FormateaCodigo(vendedorHasta, 4) +
                                    QStringLiteral(";TRUE");
        }
        // The rows of the reports read from their own procedure.
        if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CtaCteResumidoQx")) || IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_AnaliticoCtaCteQx"))) {
            // The type is taken from the report name and not from ClaseReporte. The rows must be
            // ready before Reporte reads them, so a failed fill leaves here and nothing is
            // printed.
            ParametrosCtaCte p = parametrosTrabajo();
            p.TipoReporte = IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CtaCteResumidoQx")) ? TipoReporteCtaCte::Resumido
                                                                                    : TipoReporteCtaCte::Analitico;
            if (!LlenaFilasReporteQx(p, entornoTrabajo())) SaleDeRutina();
        }

        control.LimpiaSalida();
        // An EsPara run writes the page to the caller's file unless it was started from the bar.
        // From the bar the caller's destination is used; every other run goes to the screen.
        if (f_.EsPara && !e_.desdeBarra) {
            control.Destino = ControlReporte::DestinoArchivo;
            control.TipoArchivo = 21;
            control.ArchivoSalida = e_.archivoPagina;
        } else {
            control.Destino = e_.desdeBarra ? e_.destino : ControlReporte::DestinoPantalla;
        }
        QCoreApplication::processEvents();

        // The report file's variant and its subreports.
        ArgumentosReporte &a = r_.argumentos;
        // A purchase run reads the purchase vouchers' services and
        // observations (their own tables, keyed by supplier too).
        const QString ins = QStringLiteral("RP_CPTEINS");
        const QString ser = compras() ? QStringLiteral("RP_CPTESERC") : QStringLiteral("RP_CPTESER");
        const QString obs = compras() ? QStringLiteral("RP_CPTEOBSC") : QStringLiteral("RP_CPTEOBS");
        QString sr1, sr2, sr3, sr4;
        QString nombre = NombreRep;
        bool conCorte = true;
        // First of the branches that pick the report file and its subreports; the first match
        // wins, so the order counts. The name gets an "a" and the pending-notes subreport is
        // replaced by the one for payment means.
        if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CTACTE2")) && f_.ChkDetalle == 1 && f_.ChkImputacion == 0 && !compras()) {
            NombreRep += u'a';
            // The payment means are those of the receipts the statement
            // lists: its accounts' cheques within its dates, never another
            // customer's.
            const QString v = QStringLiteral("{V_CHEQUESRECIBIDOS.");
            SubReporteRemitos = QStringLiteral("RP_MPAGOS|") + v + QStringLiteral("CuentaOrigen} >= '") +
                                LiteralFormula(CuentaDesde.trimmed()) + QStringLiteral("' AND ") + v +
                                QStringLiteral("CuentaOrigen} <= '") + LiteralFormula(CuentaHasta.trimmed()) + u'\'';
            if (!D.isEmpty()) SubReporteRemitos += QStringLiteral(" AND ") + v + QStringLiteral("FECHA} >= ") + FechaFormula(D);
            if (!H.isEmpty()) SubReporteRemitos += QStringLiteral(" AND ") + v + QStringLiteral("FECHA} <= ") + FechaFormula(H);
            nombre = NombreRep;
            sr1 = SubReporteRemitos;
        } else if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CTACTE2")) && f_.ChkDetalle == 1 && f_.ChkImputacion == 0) {
            // The purchase twin of the branch above: articles, services and observations each get
            // a subreport with a selection, and the pending delivery notes keep the fourth place.
            NombreRep += QStringLiteral("ac");
            nombre = NombreRep;
            // A supplier's statement shows the detail of its own vouchers only.
            sr1 = ins + u'|' + formulaArticulos();
            sr2 = ser + u'|' + FormulaSeleccion;
            sr3 = obs + u'|' + FormulaSeleccion;
            sr4 = SubReporteRemitos;
        } else if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CTACTE2")) && f_.ChkDetalle == 0 && f_.ChkTipo0 == 1 &&
                   f_.ChkImputacion == 0) {
            sr4 = SubReporteRemitos;
        } else if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CTACTE2")) && f_.ChkDetalle == 0 && f_.ChkTipo0 == 0 &&
                   f_.ChkImputacion == 0) {
        } else if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_CTACTE2"))) {
            // Reached when the applications are asked for: the last character is dropped, so
            // "RP_CtaCte2" prints as "RP_CtaCte".
            nombre = NombreRep.left(NombreRep.size() - 1);
        } else if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_VENTASCOMPRAS2"))) {
            // Grouping by vendor has a sales report of its own. Otherwise the delivery-note flag
            // may take the place of the vendor formula line.
            if (f_.chkVendedor == 1 && !compras()) nombre = QStringLiteral("RP_VentasCompras2_Ven");
            else porVendedorRemitos();
            // The detail of the vouchers the book lists, never another
            // customer's or another period's: the services and observations
            // read their voucher's book line, and take the book's own
            // selection.
            sr1 = ins + u'|' + formulaArticulos();
            sr2 = ser + u'|' + FormulaSeleccion;
            sr3 = obs + u'|' + FormulaSeleccion;
            sr4 = SubReporteRemitos;
        } else if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_VENTASCOMPRASRESUMEN2"))) {
            porVendedorRemitos();
            sr4 = SubReporteRemitos;
        } else if (IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_ATRASOCBS"))) {
            // This report is sent no Corte line at all, which differs from the empty text that
            // other reports send in that place.
            conCorte = false;
        } else if (f_.chkVendedor == 1 && opcion(10) && !compras()) {
            nombre = QStringLiteral("Rp_CobPag_Ven");
        } else if (compras() && IgualCorridaVentasCompras(NombreRep, QStringLiteral("RP_AnaliticoCtaCteQx"))) {
            nombre = QStringLiteral("RP_AnaliticoCtaCtecQx");
        }
        // The arguments are written into r_ directly, so the caller gets exactly what was printed
        // along with the result.
        a.NombreRep = nombre;
        a.Orden = OrdenReporte;
        a.Formula = FormulaSeleccion;
        a.FormulaAnterior = formulaAnterior();
        a.Titulos = {FormulaEmpresa, FormulaNombreRep, FormulaParametros, FormulaPorVendedor,
                     conCorte ? std::optional<QString>(FormulaCorte) : std::nullopt};
        a.Subreportes = {sr1, sr2, sr3, sr4};
        r_.corrio = Reporte(control, base_, e_.carpetaReportes, a, RunnerReporte::FormularioReporte);
    }

    // The rows before the period of a ledger report: the same selection with
    // the period's first day as its end. A statement opens each account with
    // their balance, so that its running balance is the account's own.
    QString formulaAnterior() const
    {
        // An empty result means that the report opens without a previous balance. That is the case
        // with no from-date, since nothing then comes before the period.
        if (FechaDesdeVacia) return {};
        if (aux()) {
            // The work rows of a statement hold the movements before the
            // period too, for this.
            const QString desde = f_.campo(CampoVC::FechaDesde).trimmed();
            // Only the ledger class holds movements from before the period in its work rows. The
            // selection is put in brackets so that an OR inside it cannot escape the added date
            // limit.
            if (ClaseReporte != 2 || desde.isEmpty() || FormulaSeleccion.trimmed().isEmpty()) return {};
            return u'(' + FormulaSeleccion + QStringLiteral(") AND {Aux_Mayores.FECHA} < ") + FechaFormula(desde);
        }
        // Type 7 marks the date range that seleccionRangos stores at index 0; anything else there
        // means the report has no date condition to turn round.
        if (ListaCondiciones.isEmpty() || ListaCondiciones.at(0).Tipo != 7) return {};
        const CondicionFiltro &fecha = ListaCondiciones.at(0);
        const QString desde = fecha.Desde.trimmed();
        if (desde.isEmpty()) return {};
        const QString cota = fecha.Campo + QStringLiteral(" >= ") + FechaFormula(desde);
        // The lower bound is found by its text, which must match what ArmaFiltroCondiciones
        // writes, and turned from ">=" into "<". If it appears zero times or more than once the
        // change would be unclear, so no previous balance is asked for.
        if (FormulaSeleccion.count(cota) != 1) return {};
        return QString(FormulaSeleccion).replace(cota, fecha.Campo + QStringLiteral(" < ") + FechaFormula(desde));
    }

    // The articles come from the workstation's work rows. This run builds
    // them only when the book is read from them; otherwise the rows there
    // are an earlier run's (another report, other customers), and none of
    // them is printed.
    QString formulaArticulos() const
    {
        if (!aux()) return QStringLiteral("IsNull({AUX_MAYORES.ID})");
        // The completed accounts are used here, with the title default and the nines, because the
        // work rows were filled for that same range.
        QString f = QStringLiteral("{AUX_MAYORES.CUENTA} >= '") + LiteralFormula(CuentaDesde.trimmed()) +
                    QStringLiteral("' AND {AUX_MAYORES.CUENTA} <= '") + LiteralFormula(CuentaHasta.trimmed()) + u'\'';
        if (!FechaDesde.trimmed().isEmpty()) f += QStringLiteral(" AND {AUX_MAYORES.FECHA} >= ") + FechaFormula(FechaDesde);
        if (!FechaHasta.trimmed().isEmpty()) f += QStringLiteral(" AND {AUX_MAYORES.FECHA} <= ") + FechaFormula(FechaHasta);
        return f;
    }

    void porVendedorRemitos()
    {
        // The slot is shared with the vendor line, so a text already there is kept.
        if (FormulaPorVendedor.trimmed().isEmpty() && f_.ChkTipo0 != 0) FormulaPorVendedor = QStringLiteral("RM='1'");
    }

    // Reached only when the earlier steps did not leave the run. After an early exit ejecuta still
    // clears the busy flag, but the form's fields are left as they are.
    void cierre()
    {
        ContextoAplicacion &ctx = Contexto();
        ctx.gImpresion().Finaliza(25);
        f_.EnEjecucion = false;
        // Blanks again the dates the operator had not typed, so that the next run works out its
        // own defaults instead of taking these as typed.
        if (FechaDesdeVacia) f_.campo(CampoVC::FechaDesde).clear();
        if (FechaHastaVacia) f_.campo(CampoVC::FechaHasta).clear();
    }

    // The form, the environment, the context and the connection are references, so they must
    // outlive the object; the identity is a copy and stays the same for the whole run.
    FormularioVC &f_;
    const EntornoCorridaVC &e_;
    ContextoAplicacion &ctx_;
    DLL_BaseDatos &base_;
    const QString id_;
    ResultadoCorridaVC r_;

    QString TablaReporte, NombreRep, TituloReporte, FormulaCorte, FormulaPorVendedor;
    int ClaseReporte = 0;
    bool IncluirProforma = false, FechaDesdeVacia = false, FechaHastaVacia = false;
    QString FechaDesde, FechaHasta, CuentaDesde, CuentaHasta, VendedorDesde, VendedorHasta;
    QVector<CondicionFiltro> ListaCondiciones;
    QString FormulaSeleccion, FormulaEmpresa, FormulaNombreRep, FormulaParametros, SubReporteRemitos;
    QStringList OrdenReporte, FormulasExtra;
};

} // namespace

// The object lives for this one call, so nothing passes from one run to the next except through
// the form, the control and the session.
ResultadoCorridaVC AceptarVentasCompras(FormularioVC &f, const EntornoCorridaVC &e)
{
    return CorridaCorridaVentasCompras(f, e).ejecuta();
}

// Gives the report name before any variant is chosen; eleccionReporte and salida add to it later.
// An option out of range gives an empty name.
QString NombreReporteVC(const FormularioVC &f)
{
    if (f.opcion < 0 || f.opcion >= kOpcionesVC) return {};
    QString n = QString::fromLatin1(OpcionReporte(f.opcion).tag);
    if (f.opcion == 10 && f.ChkDetalle == 1) n += QStringLiteral("_Detallado");
    return n;
}

bool EsReporteQx(const QString &nombreRep) { return TerminaEnQx(nombreRep); }

// Doubles single quotes, so A'B becomes A''B and the literal does not end early. The caller adds
// the outer quotes. Applying it twice to one value would double the quotes again.
QString LiteralFormula(const QString &valor) { return QString(valor).replace(u'\'', QStringLiteral("''")); }

// Writes an amount as a plain number for a formula, without zeros at the end: "12.5000" gives
// "12.5" and "100.0000" gives "100". Zeros are cut only when there is a decimal point, so "100"
// stays whole. An empty result or "-0" becomes "0".
QString ImporteFormula(const QString &texto)
{
    const Currency c = DLL_Utilidades::ConvierteMoneda(texto);
    QString t = c.aTexto();
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t.isEmpty() || t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

// Each user has separate settings for the three due-date limits; the number is the last part of
// the key.
QString ClaveVencimiento(const QString &usuario, int n)
{
    return QStringLiteral("RP_VTAS_Deuda_") + usuario + QStringLiteral("_Venc_") + QString::number(n);
}

// A setting that is blank, not a number or negative falls back to the default, while 0 is
// accepted. Only the default's index is held between 1 and 3; the key is built with n as given.
int LimiteVencimiento(const QString &usuario, int n)
{
    const int porDefecto = kVencimientosPorDefecto[qBound(1, n, 3) - 1];
    bool ok = false;
    const int v = Cfg(ClaveVencimiento(usuario, n)).trimmed().toInt(&ok);
    return ok && v >= 0 ? v : porDefecto;
}

// Builds a condition that leaves out every account range of the table. With ranges 100 to 199 and
// 300 to 399, account 250 passes because it is outside both, which is why the ranges are joined
// with AND. No rows gives an empty text, even for sqlDB.
QString Cuentas_Varias_de_Mayor(bool sqlDB, bool formCuentas)
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT Desde, Hasta FROM TA_TITCOPIADORES"), rs)) LanzaErrorBase(base);
    if (rs.vacio()) return {};
    const QString F = formCuentas ? QStringLiteral("{Aux_Mayores.CUENTA}") : QStringLiteral("{ma_cuentas.codigo}");
    QString a;
    bool primero = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        // A range with a null end has no usable limit, so it raises an error instead of turning
        // into a comparison with an empty code.
        if (rs.valor(0).isNull() || rs.valor(1).isNull())
            throw ErrorEjecucion(94, QStringLiteral("Uso no válido de Null"), QStringLiteral("Cuentas_Varias_de_Mayor"));
        const QString desde = LiteralFormula(rs.valor(0).toString()), hasta = LiteralFormula(rs.valor(1).toString());
        // The first form is for the report's formula language and takes its field from
        // formCuentas. The second is for a query, where the field is codigo whatever formCuentas
        // says, and title accounts are excluded at the end.
        if (!sqlDB) {
            const QString r = u'(' + F + QStringLiteral(" < '") + desde + QStringLiteral("' OR ") + F + QStringLiteral(" > '") +
                              hasta + QStringLiteral("')");
            a = primero ? r : a + QStringLiteral(" AND ") + r + u' ';
        } else {
            const QString r = QStringLiteral("(trim(codigo)< '") + desde.trimmed() + QStringLiteral("' OR trim(codigo)> '") +
                              hasta.trimmed() + QStringLiteral("')");
            a = primero ? u' ' + r + u' ' : a + QStringLiteral(" AND ") + r;
        }
        primero = false;
    }
    return sqlDB ? a.trimmed() + QStringLiteral(" and not titulo") : a.trimmed();
}

// Fills the work rows and then adds the columns that the Qx selection formulas read. The
// parameters are taken by value, so what the fill writes back does not reach the caller. False
// means the fill failed, and by then the rows are gone.
bool LlenaFilasReporteQx(ParametrosCtaCte p, const EntornoCtaCte &e)
{
    p.HuboError = false;
    GeneraAuxiliarCtaCte(p, e);
    if (p.HuboError) return false;
    DLL_BaseDatos &base = *e.base;
    // TIPOVISTA serves the customer or supplier test, SALDO the zero-balance filter and CONCILIADO
    // the NCPE filter. A voucher can have several entry lines, so MAX marks it as reconciled if
    // one of them is. The update is limited to this identity's rows.
    const bool ok = base.EjecutaSQL(
        QStringLiteral("UPDATE AUX_MAYORES SET "
                       "TIPOVISTA = (SELECT c.TIPOVISTA FROM MA_CUENTAS c WHERE c.CODIGO = AUX_MAYORES.CUENTA), "
                       "DESCRIPCION = (SELECT c.DESCRIPCION FROM MA_CUENTAS c WHERE c.CODIGO = AUX_MAYORES.CUENTA), "
                       "SALDO = ISNULL(SALDO_ACTUAL, 0), "
                       "CONCILIADO = ISNULL((SELECT MAX(ISNULL(m.conciliado, 0)) FROM MV_ASIENTOS m WHERE m.CUENTA = AUX_MAYORES.CUENTA "
                       "AND m.TC = AUX_MAYORES.TC AND m.SUCURSAL = AUX_MAYORES.SUCURSAL AND m.NUMERO = AUX_MAYORES.NUMERO "
                       "AND m.LETRA = AUX_MAYORES.LETRA), 0) "
                       "WHERE USUARIO = ?"),
        {e.identidad});
    // Unlike a failed fill, this error is thrown, so it reaches the run's error dialog instead of
    // ending the run quietly through a false result.
    if (!ok) LanzaErrorBase(base);
    return true;
}
