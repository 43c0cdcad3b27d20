/*
 * Fills the work table AUX_MAYORES with one workstation's rows for an account report: pending
 * vouchers, ledger movements, balances, the VAT book, or collections and payments. A Corrida
 * builds a list of steps for the report type and then runs it; the steps insert rows or update
 * rows that earlier steps left, so their order carries meaning. The first step turns the caller's
 * parameters into the fields the others read. Rows belong to a workstation through USUARIO. When a
 * run fails, that workstation's rows are deleted and HuboError is set, so the caller must look at
 * it before using the rows.
 */
#include "reports/statements/auxiliar_ctacte.h"

#include "core/cartel_espera.h"
#include "core/configuracion.h"
#include "core/errores.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "reports/statements/demora_cobranza.h"
#include "reports/statements/procedimientos_ctacte.h"

#include <QCoreApplication>
#include <QHash>

#include <optional>
#include <vector>

namespace {

const QString kRutina = QStringLiteral("GeneraAuxiliarCtaCte");
const QString kGenerando = QStringLiteral("Generando Reporte");
const QString kEspere = QStringLiteral("Por Favor Espere....");
const QString kPaciente = QStringLiteral("Por Favor sea Paciente");
// The upper account bound when the range has none.
const QString kUltimaCuenta = QStringLiteral("999999999999999");
// Width of AUX_MAYORES.DETALLE.
constexpr int kAnchoDetalle = 255;

// The ledger line's voucher key equals the work row's (alias m).
const QString kMismaClave = QStringLiteral(
    "m.CUENTA = AUX_MAYORES.CUENTA AND m.TC = AUX_MAYORES.TC AND m.SUCURSAL = AUX_MAYORES.SUCURSAL "
    "AND m.NUMERO = AUX_MAYORES.NUMERO AND m.LETRA = AUX_MAYORES.LETRA");
// Lines of the ledger that a statement counts.
const QString kLineasDetalle = QStringLiteral(
    "(MV_ASIENTOS.ESRESUMEN = 0 AND MV_ASIENTOS.ES_SALDO_APERTURA = 0 AND "
    "(MV_ASIENTOS.EsCierre IS NULL OR MV_ASIENTOS.EsCierre = 0))");

// The first day a date field may hold: the ledger's start.
const QDate kPrimerDiaMayorCtaCte(1753, 1, 1);

// Case is ignored but blanks are not: "COMPRAS" equals "Compras", while "Compras " does not. Trim
// first wherever a value may be padded.
bool Igual(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A date of the form "dd/mm/yyyy"; blank gives `siBlanco`, anything else
// that is not a date an empty value.
std::optional<QDate> LeeFecha(const QString &texto, const QDate &siBlanco)
{
    // A blank text is not an error: each caller passes the open bound it wants for it. An empty
    // result therefore means that something was typed and it is no date.
    const QString t = texto.trimmed();
    if (t.isEmpty()) return siBlanco;
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (d.isValid()) return d;
    // Second try for days and months without a leading zero: "5/3/2024" fails the two-digit
    // pattern and is read here as 5 March 2024. "31/02/2024" fails both patterns and gives the
    // empty value.
    const QDate corta = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (corta.isValid()) return corta;
    return std::nullopt;
}

// One run for one set of parameters. It keeps references to the caller's parameters and
// environment, so both must outlive it, and it writes back into the parameters: HuboError, the
// completed vendor bounds, and IncluirProforma when proformas are not in use.
class Corrida {
public:
    // The environment's base pointer is dereferenced here without a test, so it must be set before
    // a Corrida is made. The banner and the reporter, by contrast, may be missing.
    Corrida(ParametrosCtaCte &p, const EntornoCtaCte &e) : p_(p), e_(e), base_(*e.base), id_(e.identidad) {}

    // The whole list is built before the first step runs. Code that adds steps sees the parameters
    // as the caller gave them, while the fields filled by preambulo() (dates, accounts, side,
    // unit) hold real values only inside a step. A new condition on one of those fields, or on
    // IncluirProforma, has to be tested inside the lambda.
    void ejecuta()
    {
        std::vector<Paso> pasos;
        pasos.push_back([this] { preambulo(); });
        // Rows of an earlier run by this workstation go first. Later updates pick their rows
        // mostly by USUARIO alone, so leftovers would be changed and reported along with the new
        // ones.
        pasos.push_back([this] { sql(QStringLiteral("DELETE FROM AUX_MAYORES WHERE USUARIO = ?"), {id_}); });
        pasos.push_back([this] { sql(QStringLiteral("DELETE FROM AUX_TMP WHERE USUARIO = ?"), {id_}); });
        // Lists the account codes of the range, both bounds included, under this workstation's id.
        // It follows the delete above so that codes from an earlier range do not stay in the list.
        pasos.push_back([this] {
            sql(QStringLiteral("INSERT INTO AUX_TMP (USUARIO, Cuenta) SELECT ?, CODIGO FROM MA_CUENTAS WITH(NOLOCK) "
                               "WHERE CODIGO >= ? AND CODIGO <= ?"),
                {id_, cuentaDesde_, cuentaHasta_});
        });
        // The banner opens after the preamble and the clearing, so a date that cannot be read is
        // reported before any banner is up.
        pasos.push_back([this] {
            if (p_.MostrarCartel && e_.cartel) e_.cartel->CartelInicio(QStringLiteral("Generando Reporte de Saldos"), 0);
        });
        // Called directly, not from inside a step, because it only appends to the list. The step
        // that closes the banner is added after it and so stays last.
        pasosDelTipo(pasos);
        pasos.push_back([this] { cierraCartel(); });

        // The caller's own reporter has preference; without one, run-time errors are shown in the
        // standard way under this routine's name.
        const auto reporta = e_.reporta ? e_.reporta
                                        : ReportaError([](const ErrorEjecucion &err) { return MuestraError(err, kRutina); });
        // salidaPorError() has already told the operator and deleted the rows when salio_ is set.
        // The test keeps that cleanup from being done a second time here.
        if (!EjecutaPasos(reporta, pasos) && !salio_) {
            // Abandoned after a run-time error the reporter already showed.
            p_.HuboError = true;
            cierraCartel();
            BorraAuxiliarCtaCte(base_, id_);
        }
    }

private:
    ParametrosCtaCte &p_;
    const EntornoCtaCte &e_;
    DLL_BaseDatos &base_;
    // The value of USUARIO that marks this run's rows. Two runs sharing an identity would delete
    // and update each other's rows.
    const QString id_;

    bool compras_ = false;      // the side, as the work tables see it
    // Chosen by side in preambulo(). For purchases the two amount columns trade places, so a step
    // names the role of the amount and not a fixed column.
    QString vistaRemitos_, columnaDebe_, columnaHaber_;
    QString cuentaDesde_, cuentaHasta_;
    QDate fechaDesde_, fechaHasta_;
    // True unless the range starts at the customers' or suppliers' title account. A partial range
    // makes calculaSaldoActual() work from the ledger.
    bool rangoParcial_ = true;
    QString unidad_;            // stored code of the business unit; empty: all
    bool detallado_ = false;    // balances from the ledger instead of the balance views
    // Set by salidaPorError() before it leaves, to tell ejecuta() that the cleanup has been done.
    bool salio_ = false;

    // ---- helpers ---------------------------------------------------------

    void cierraCartel()
    {
        // Follows the same two conditions as the opening in ejecuta(): a run asked not to show the
        // banner does not close it either.
        if (p_.MostrarCartel && e_.cartel) e_.cartel->CartelCerrar();
    }

    void cartel(const QString &l1, const QString &l2, const QString &l3)
    {
        if (!p_.MostrarCartel || !e_.cartel) return;
        bool cancelado = false;
        e_.cartel->CartelMostrar(cancelado, l1, l2, l3);
    }
    // Lines shown whatever MostrarCartel says (the banner only shows when open).
    void cartelSiempre(const QString &l1, const QString &l2, const QString &l3)
    {
        if (!e_.cartel) return;
        bool cancelado = false;
        e_.cartel->CartelMostrar(cancelado, l1, l2, l3);
    }

    // The error exit: the operator is told once, this workstation's rows go.
    [[noreturn]] void salidaPorError(const QString &descripcion)
    {
        // Set before anything else, because control does not come back here after SaleDeRutina().
        // The banner is closed before the message box appears, and the rows are deleted before
        // leaving, so the caller finds HuboError set and no half-built report.
        salio_ = true;
        p_.HuboError = true;
        cierraCartel();
        Cajas().Muestra(QStringLiteral("Se ha detectado un error durante la generacion del reporte...\r\n") + descripcion +
                            QStringLiteral("\r\n\r\nPor favor, vuelva a intentarlo"),
                        EstiloCaja::Critico, QStringLiteral("Aviso al operador"));
        BorraAuxiliarCtaCte(base_, id_);
        SaleDeRutina();
    }
    [[noreturn]] void salidaPorErrorBase()
    {
        // The description is read here, before the cleanup in salidaPorError() sends further
        // statements through the same connection. With no error recorded the operator gets the
        // general message with an empty description.
        salidaPorError(base_.Errors().Count() > 0 ? base_.Errors().Item(0).Description : QString());
    }

    void sql(const QString &texto, const QVariantList &valores)
    {
        // A failed statement ends the whole run, so code after a call can count on its having
        // worked. The values are bound by position: their order must be that of the question marks
        // in the finished text, which for most statements here starts with the one in the SELECT
        // list.
        if (!base_.EjecutaSQL(texto, valores)) salidaPorErrorBase();
    }
    void procedimiento(const QString &nombre, const QVariantList &args)
    {
        if (!base_.EjecutaProcedimiento(nombre, args)) salidaPorErrorBase();
    }

    // The account condition on a column and its two values.
    static QString rango(const QString &columna) { return columna + QStringLiteral(" >= ? AND ") + columna + QStringLiteral(" <= ?"); }
    // Lower bound, then upper bound, the order in which rango() writes its two question marks.
    // Each rango() in a statement needs its own copy of this pair.
    QVariantList cuentas() const { return {cuentaDesde_, cuentaHasta_}; }
    QVariantList fechas() const { return {fechaDesde_, fechaHasta_}; }

    // One bound is enough to count as a vendor range. preambulo() fills in the missing one, so
    // inside later steps a true result means both bounds hold a value.
    bool hayVendedores() const { return !(p_.VendedorDesde + p_.VendedorHasta).trimmed().isEmpty(); }
    // True when both bounds name the same code. It decides whether figures are taken for that
    // vendor alone; a range such as 0001 to 0005 gives false.
    bool unVendedor() const { return !p_.VendedorDesde.isEmpty() && Igual(p_.VendedorDesde, p_.VendedorHasta); }
    // " AND <columna> = ?" for the business unit, or nothing.
    QString unidad(const QString &columna, QVariantList &valores) const
    {
        // With no unit neither text nor value is added, which keeps question marks and values in
        // step. As the value is appended at the moment of the call, make the call when the values
        // of all earlier question marks are already in the list.
        if (unidad_.isEmpty()) return {};
        valores << unidad_;
        return QStringLiteral(" AND ") + columna + QStringLiteral(" = ?");
    }

    // This workstation's rows (of the business unit, when one is given).
    QString filasDelPuesto(QVariantList &valores) const
    {
        // Appends one or two values to match its text. Without a unit that is the workstation id;
        // with unit 0002 the text gains a second condition and the list ends in the id and then
        // 0002.
        valores << id_;
        return QStringLiteral("AUX_MAYORES.USUARIO = ?") + unidad(QStringLiteral("AUX_MAYORES.UNEGOCIO"), valores);
    }
    // A figure set to 0 on those rows before the totals that have one go in.
    void enCero(const QString &columna)
    {
        // The updates that follow join a table of totals and leave rows without a match alone.
        // Without this step such rows would keep an empty figure, and an empty figure stays empty
        // when something is added to it. The column name is placed in the text as it is, so pass a
        // literal name.
        QVariantList v;
        const QString filas = filasDelPuesto(v);
        sql(QStringLiteral("UPDATE AUX_MAYORES SET %1 = 0 WHERE ").arg(columna) + filas, v);
    }

    // ---- preamble --------------------------------------------------------

    void preambulo()
    {
        // Switched off in the caller's parameters as well. The steps that use proformas test the
        // flag when they run, after this line.
        if (!e_.usaFacturaProforma) p_.IncluirProforma = false;
        compras_ = Igual(p_.VentasCompras, QStringLiteral("Compras"));
        vistaRemitos_ = compras_ ? QStringLiteral("C_RemitosPendientes") : QStringLiteral("V_REMITOSPENDIENTES2");
        // A pending voucher's amount goes to [IMPORTE-DEBE] for sales and to [IMPORTE-HABER] for
        // purchases, and what was paid goes to the other column. generaPendientes() relies on this
        // swap to use one insert for both sides.
        columnaDebe_ = compras_ ? QStringLiteral("[IMPORTE-HABER]") : QStringLiteral("[IMPORTE-DEBE]");
        columnaHaber_ = compras_ ? QStringLiteral("[IMPORTE-DEBE]") : QStringLiteral("[IMPORTE-HABER]");

        // A single bound leaves the other end open: a missing upper bound becomes four characters
        // of code 0xFF and a missing lower one four blanks. Both are then put into the
        // four-character form used to compare with stored codes. This must come before any step
        // that binds the vendors as values.
        if (hayVendedores()) {
            if (p_.VendedorHasta.trimmed().isEmpty()) p_.VendedorHasta = QString(4, QChar(0xFF));
            if (p_.VendedorDesde.trimmed().isEmpty()) p_.VendedorDesde = QString(4, u' ');
            p_.VendedorDesde = DLL_Utilidades::FormateaCodigo(p_.VendedorDesde, 4);
            p_.VendedorHasta = DLL_Utilidades::FormateaCodigo(p_.VendedorHasta, 4);
        }

        const QString desde = p_.CuentaDesde.trimmed();
        // Just the start of the range is looked at. Starting at either title account counts as
        // asking for the whole side, whatever the upper bound says.
        rangoParcial_ = !(Igual(desde, e_.tituloClientes.trimmed()) || Igual(desde, e_.tituloProveedores.trimmed()));
        cuentaDesde_ = p_.CuentaDesde;
        cuentaHasta_ = p_.CuentaHasta.trimmed().isEmpty() ? kUltimaCuenta : p_.CuentaHasta;

        // Blank bounds open the period: from 01/01/1753 and up to 31/12/9999. Later steps can then
        // use BETWEEN with two real dates and need no case for a missing one.
        const auto d = LeeFecha(p_.FechaDesde, kPrimerDiaMayorCtaCte);
        const auto h = LeeFecha(p_.FechaHasta, QDate(9999, 12, 31));
        // salidaPorError() does not return, so both values are known to be present when they are
        // dereferenced below. If both dates are wrong, the message names the first.
        if (!d) salidaPorError(QStringLiteral("Fecha no valida: %1").arg(p_.FechaDesde));
        if (!h) salidaPorError(QStringLiteral("Fecha no valida: %1").arg(p_.FechaHasta));
        fechaDesde_ = *d;
        fechaHasta_ = *h;

        // Empty is the mark for all units, which unidad() and calculaSaldoActual() test. A blank
        // text must therefore not reach FormateaCodigo and come back as a code.
        unidad_ = p_.UnidadNegocio.trimmed().isEmpty() ? QString() : DLL_Utilidades::FormateaCodigo(p_.UnidadNegocio, 4);
    }

    void pasosDelTipo(std::vector<Paso> &pasos)
    {
        // The optional additions, placed after the type's own steps so that the base rows exist by
        // then. The steps capture only this: they run after pasosDelTipo() has returned, when its
        // local variables are gone.
        auto agregados = [&] {
            if (p_.IncluirRemitos) pasos.push_back([this] { agregaRemitosSinFacturar(); });
            if (p_.VerDetalle) pasos.push_back([this] { agregaDetalleArticulos(); });
            if (p_.VerAplicacion) pasos.push_back([this] { agregaDetalleCobranzas(); });
        };
        switch (p_.TipoReporte) {
        // These three types share their steps. Where they differ, in the paid amount, the credit
        // balance and the ledger detail, the steps test TipoReporte themselves.
        case TipoReporteCtaCte::Resumido:
        case TipoReporteCtaCte::Analitico:
        case TipoReporteCtaCte::PendientesBis:
            generaPendientes(pasos);
            agregados();
            break;
        case TipoReporteCtaCte::CuentaCorriente:
            generaMovimientos(pasos);
            agregados();
            // The movements before the period, last, so that nothing above
            // adds to them: the statement sums them into each account's
            // opening balance.
            pasos.push_back([this] {
                // A period that starts on the ledger's first day has nothing before it. Otherwise
                // the range ends the day before: from 01/03/2024 it covers 01/01/1753 to
                // 29/02/2024, so no movement falls in both parts.
                if (fechaDesde_ <= kPrimerDiaMayorCtaCte) return;
                const QVariantList antes{kPrimerDiaMayorCtaCte, fechaDesde_.addDays(-1)};
                // These inserts leave SALDO_ACTUAL empty. The update below finds the new rows by
                // that and by their date, and copies the balance from the account's other rows;
                // MAX skips the empty ones.
                movimientos(true, antes);
                movimientos(false, antes);
                // With their account's balance, as its other rows have it.
                sql(QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = (SELECT MAX(b.SALDO_ACTUAL) FROM AUX_MAYORES b "
                                   "WHERE b.USUARIO = AUX_MAYORES.USUARIO AND b.CUENTA = AUX_MAYORES.CUENTA) "
                                   "WHERE USUARIO = ? AND SALDO_ACTUAL IS NULL AND FECHA < ?"),
                    {id_, fechaDesde_});
            });
            break;
        case TipoReporteCtaCte::Saldos:
        case TipoReporteCtaCte::SaldosPorVendedor:
        case TipoReporteCtaCte::SaldosControlCredito: {
            // The balance has to be finished before delivery notes are added to it, since its
            // steps set SALDO_ACTUAL to 0 and write it afresh. The cheques go to a separate column
            // and do not alter it.
            calculaSaldoActual(pasos);
            if (p_.IncluirRemitos) pasos.push_back([this] { sumaRemitosAlSaldo(); });
            pasos.push_back([this] { agregaChequesAVencer(); });
            pasos.push_back([this] {
                // Without vendor bounds, the report by vendor takes the vendor assigned to each
                // account. The plain balance report blanks the vendor in every case, the credit
                // control one when no vendor was asked for.
                const bool sinVendedores = p_.VendedorDesde.isEmpty() && p_.VendedorHasta.isEmpty();
                if (p_.TipoReporte == TipoReporteCtaCte::SaldosPorVendedor && sinVendedores)
                    asignaVendedorCuenta(false);
                if (p_.TipoReporte == TipoReporteCtaCte::Saldos ||
                    (p_.TipoReporte == TipoReporteCtaCte::SaldosControlCredito && sinVendedores))
                    sql(QStringLiteral("UPDATE AUX_MAYORES SET IdVendedor = '' WHERE USUARIO = ?"), {id_});
            });
            break;
        }
        // Delivery notes are handled inside this type's own steps, with the book's columns, so the
        // shared additions are not appended here.
        case TipoReporteCtaCte::LibroIva:
            generaLibroIva(pasos);
            break;
        case TipoReporteCtaCte::Cobranzas:
            generaCobranzasPagos(pasos);
            // Comes after the delay step, which walks through all of the workstation's rows;
            // whatever this adds is thus not given a delay.
            if (p_.VerAplicacion) pasos.push_back([this] { agregaDetalleCobranzas(); });
            break;
        default:
            break;
        }
    }

    // ---- pending vouchers (types 1, 3 and 17) ----------------------------

    void generaPendientes(std::vector<Paso> &pasos)
    {
        // Two inserts bring in the open vouchers and the open credits, then the period is applied,
        // the ledger's detail copied and the balances worked out. Progress lines are steps of
        // their own, so they appear between statements.
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("5 % Completado"), kEspere); });
        pasos.push_back([this] {
            const bool analitico = p_.TipoReporte == TipoReporteCtaCte::Analitico;
            // A voucher of 1000 with 300 paid gives 1000, 300 and a partial balance of 700; in the
            // analytic type the paid column is 0 and the partial balance is still 700. A voucher
            // without a due date takes its own date as VENCIMIENTO.
            insertaPendientes(columnaDebe_ + u',' + columnaHaber_,
                              QStringLiteral("IMPORTE,") + (analitico ? QStringLiteral("0") : QStringLiteral("PAGO")) +
                                  QStringLiteral(",SALDO,ISNULL(Vencimiento,FECHA)"),
                              QStringLiteral("VE_CPTES_SALDOS_UNEG"), QStringLiteral("CO_CPTES_SALDOS_UNEG"),
                              QStringLiteral("(IMPORTE > 0) AND "));
        });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("35 % Completado"), kEspere); });
        pasos.push_back([this] {
            // The open amount of a credit to the credit column, its negative
            // to the line's balance, whatever sign the view keeps it with.
            const bool analitico = p_.TipoReporte == TipoReporteCtaCte::Analitico;
            // An open credit of 250, kept by the view as 250 or as -250, gives 250 in the credit
            // column and -250 in SALDO_PARCIAL. In the analytic type for purchases SALDO_PARCIAL
            // is 0 instead.
            insertaPendientes(columnaHaber_,
                              QStringLiteral("ABS(SALDO),") +
                                  (compras_ && analitico ? QStringLiteral("0") : QStringLiteral("-ABS(SALDO)")) +
                                  QStringLiteral(",FECHA"),
                              QStringLiteral("VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS"),
                              QStringLiteral("CO_CPTES_CREDITOS_PENDIENTES"), QString());
        });
        pasos.push_back([this] {
            // The period is applied after both inserts, which read the views without a date limit.
            // With Proyeccion the due date decides. Both inserts fall back on FECHA for
            // VENCIMIENTO, so a voucher with no due date is still tested by its own date.
            const QString columna = p_.Proyeccion ? QStringLiteral("VENCIMIENTO") : QStringLiteral("FECHA");
            sql(QStringLiteral("DELETE FROM AUX_MAYORES WHERE USUARIO = ? AND (%1 < ? OR %1 > ?)").arg(columna),
                QVariantList{id_} + fechas());
        });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("70 % Completado"), kEspere); });
        pasos.push_back([this] {
            // The summary for sales goes without the ledger's detail; the other pending types, and
            // the summary for purchases, get it on all rows that have a ledger line.
            if (!compras_ && p_.TipoReporte == TipoReporteCtaCte::Resumido) return;
            detalleDelMayor(false);
        });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("90 % Completado"), kEspere); });
        // Adds its own steps to the list, so it is called while building. Wrapped in a lambda it
        // would append to the list while the list is being run.
        calculaSaldoActual(pasos);
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("100 % Completado"), kEspere); });
    }

    // Rows of a pending-balance view: the voucher key, `columnas` (the
    // amount columns before SALDO_PARCIAL and VENCIMIENTO) from `seleccion`,
    // and the owner; for sales with one vendor, only that vendor's.
    void insertaPendientes(const QString &columnas, const QString &seleccion, const QString &vistaVentas,
                           const QString &vistaCompras, const QString &condicion)
    {
        // Builds one insert for either side. The selection must give one expression for each extra
        // column plus two more, for SALDO_PARCIAL and VENCIMIENTO. The condition must end in "AND
        // " or be empty, and may hold no question mark, because the values are fixed as id,
        // account range and optional vendor.
        const QString propia = compras_ ? QStringLiteral("UNEGOCIO") : QStringLiteral("IDVENDEDOR");
        QVariantList v{id_};
        v += cuentas();
        QString s = QStringLiteral("INSERT INTO AUX_MAYORES (CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,") + columnas +
                    QStringLiteral(",SALDO_PARCIAL,VENCIMIENTO,USUARIO,") + propia +
                    QStringLiteral(") SELECT CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,") + seleccion + QStringLiteral(",?,") +
                    propia + QStringLiteral(" FROM ") + (compras_ ? vistaCompras : vistaVentas) +
                    QStringLiteral(" WITH(NOLOCK) WHERE ") + condicion + rango(QStringLiteral("CUENTA"));
        if (!compras_ && unVendedor()) {
            s += QStringLiteral(" AND IDVENDEDOR = ?");
            v << p_.VendedorDesde;
        }
        sql(s, v);
    }

    // The ledger line's detail on the work rows (only where they have none).
    void detalleDelMayor(bool soloVacios)
    {
        // MAX reduces the voucher's ledger lines to one text, since the subquery may return a
        // single value. The EXISTS test leaves alone any row without a ledger line; without it,
        // the missing subquery result would wipe the row's detail.
        sql(QStringLiteral("UPDATE AUX_MAYORES SET DETALLE = (SELECT MAX(m.DETALLE) FROM MV_ASIENTOS m WITH(NOLOCK) WHERE ") +
                kMismaClave + QStringLiteral(") WHERE USUARIO = ?") +
                (soloVacios ? QStringLiteral(" AND (DETALLE = '' OR DETALLE IS NULL)") : QString()) +
                QStringLiteral(" AND EXISTS (SELECT 1 FROM MV_ASIENTOS m WITH(NOLOCK) WHERE ") + kMismaClave + u')',
            {id_});
    }

    // ---- ledger movements (type 2) ---------------------------------------

    void movimientos(bool debe, const QVariantList &periodo)
    {
        // With a vendor range, the vendor is the one assigned to the account and not the one on
        // the ledger line. The BETWEEN on that column also drops accounts that have no entry in
        // MA_CUENTASADIC, in spite of the outer join.
        const bool rangoVendedor = hayVendedores();
        QVariantList v{id_};
        v += periodo;
        v += cuentas();
        // Inserts one side of the ledger per call. A debit of 500 goes to [IMPORTE-DEBE] with a
        // partial balance of 500, a credit of 500 to [IMPORTE-HABER] with -500, so SALDO_PARCIAL
        // can simply be summed. Values follow the text: id, period, accounts, then the vendor
        // bounds if present.
        QString s = QStringLiteral("INSERT INTO AUX_MAYORES (CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,") +
                    (debe ? QStringLiteral("[IMPORTE-DEBE]") : QStringLiteral("[IMPORTE-HABER]")) +
                    QStringLiteral(",SALDO_PARCIAL,IdVendedor,VENCIMIENTO,DETALLE,USUARIO) "
                                   "SELECT MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
                                   "MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, MV_ASIENTOS.IMPORTE, ") +
                    (debe ? QStringLiteral("MV_ASIENTOS.IMPORTE, ") : QStringLiteral("(MV_ASIENTOS.IMPORTE*-1), ")) +
                    (rangoVendedor ? QStringLiteral("MA_CUENTASADIC.IdVendedor, ") : QStringLiteral("MV_ASIENTOS.IdVendedor, ")) +
                    QStringLiteral("MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, ? "
                                   "FROM MV_ASIENTOS WITH(NOLOCK) INNER JOIN MA_CUENTAS ON MV_ASIENTOS.CUENTA = MA_CUENTAS.CODIGO ") +
                    (rangoVendedor ? QStringLiteral("LEFT OUTER JOIN MA_CUENTASADIC ON MA_CUENTAS.CODIGO = MA_CUENTASADIC.CODIGO ")
                                   : QString()) +
                    QStringLiteral("WHERE (MV_ASIENTOS.[DEBE-HABER] = N'") + (debe ? u'D' : u'H') +
                    QStringLiteral("') AND ") + kLineasDetalle +
                    QStringLiteral(" AND MV_ASIENTOS.FECHA BETWEEN ? AND ? AND ") + rango(QStringLiteral("MV_ASIENTOS.CUENTA"));
        if (rangoVendedor) {
            s += QStringLiteral(" AND (MA_CUENTASADIC.IdVendedor BETWEEN ? AND ?)");
            v << p_.VendedorDesde << p_.VendedorHasta;
        }
        sql(s, v);
    }

    void generaMovimientos(std::vector<Paso> &pasos)
    {
        // Debits are inserted first and credits later because the step between them works on all
        // rows present. Moving the credits up would let it replace their detail too.
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("10 % Completado"), kEspere); });
        pasos.push_back([this] { movimientos(true, fechas()); });
        pasos.push_back([this] {
            // For sales this writes DETALLE on each debit row, and a voucher without a delivery
            // note behind it is left with an empty one. detalleDelMayor(true) later puts the
            // ledger's text back on those rows, so the two steps belong together.
            if (compras_) return;
            // The delivery note an invoice came from.
            sql(QStringLiteral("UPDATE AUX_MAYORES SET DETALLE = (SELECT MAX(CONCAT(a.TCO_ORIGEN, a.IDCOMPROBANTE_ORIGEN)) "
                               "FROM MV_APLICACION a WITH(NOLOCK) WHERE a.TCO_ORIGEN = 'RM' AND AUX_MAYORES.TC = a.TC "
                               "AND AUX_MAYORES.SUCURSAL = a.SUCURSAL AND AUX_MAYORES.NUMERO = a.NUMERO "
                               "AND AUX_MAYORES.LETRA = a.LETRA) WHERE USUARIO = ?"),
                {id_});
        });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("35 % Completado"), kEspere); });
        pasos.push_back([this] { movimientos(false, fechas()); });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("80 % Completado"), kEspere); });
        // Asks for empty details only, so that the delivery note references written above are
        // kept.
        pasos.push_back([this] { detalleDelMayor(true); });
        calculaSaldoActual(pasos);
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("100 % Completado"), kEspere); });
    }

    // ---- balances ----------------------------------------------------------

    void calculaSaldoActual(std::vector<Paso> &pasos)
    {
        // Sets SALDO_ACTUAL on all kinds of rows already present and adds one row per account.
        // There are two ways to get the figure, but the choice depends on a query made during the
        // run. So the steps of both are in the list, and each tests detallado_ and does nothing
        // when the other way was chosen.
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("95% Completado"), kEspere); });
        pasos.push_back([this] {
            // Ledger rows after the balance date mean the current balances
            // cannot serve.
            bool posteriores = false;
            // A blank end date leaves no later day to look for, so the query is skipped. Otherwise
            // one row is enough as an answer: with an end date of 31/03/2024, a single entry of
            // 02/04/2024 means the views' balances already include something too recent.
            if (!p_.FechaHasta.trimmed().isEmpty()) {
                QVariantList v{fechaHasta_};
                const QString s = QStringLiteral("SELECT TOP 1 FECHA FROM MV_ASIENTOS WITH(NOLOCK) WHERE FECHA > ?") +
                                  unidad(QStringLiteral("UNEGOCIO"), v);
                Recordset rs;
                if (!base_.AbreRecordset(s, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, v)) salidaPorErrorBase();
                posteriores = !rs.Eof();
            }
            // The views hold balances as they stand now for whole accounts. Any one of these three
            // conditions sends the run to the ledger instead.
            detallado_ = posteriores || rangoParcial_ || hayVendedores();
        });
        // From the ledger: every posting account of the range, and on every row
        // its account's debits less credits up to the balance date.
        pasos.push_back([this] {
            // The inserted rows bring in accounts with no voucher in the report. Title accounts
            // are left out, as they take no postings.
            if (!detallado_) return;
            cartel(kGenerando, QStringLiteral("96% Completado"), kEspere);
            sql(QStringLiteral("INSERT INTO AUX_MAYORES (CUENTA,SALDO_ACTUAL,USUARIO) SELECT CODIGO,0,? FROM MA_CUENTAS "
                               "WITH(NOLOCK) WHERE (TITULO = 0) AND ") + rango(QStringLiteral("CODIGO")),
                QVariantList{id_} + cuentas());
        });
        // Earlier steps may have inserted rows with no SALDO_ACTUAL. They start from 0 here, so an
        // account without ledger lines up to the date ends with 0.
        pasos.push_back([this] { if (detallado_) enCero(QStringLiteral("SALDO_ACTUAL")); });
        pasos.push_back([this] {
            if (!detallado_) return;
            // For a single vendor the totals are split by vendor and matched on account and
            // vendor, so a row takes just its own vendor's share of the account.
            const bool uno = unVendedor();
            QVariantList v{fechaHasta_};
            v += cuentas();
            // Debits of 1000 and 400 and a credit of 600 give 800. Only summary lines are left
            // out: opening and closing lines count here, while movimientos() skips them. The sum
            // has no lower date, so it is the balance at the end date and not the period's
            // movement.
            QString s = QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = x.SALDO FROM (SELECT CUENTA, ") +
                        (uno ? QStringLiteral("IDVENDEDOR, ") : QString()) +
                        QStringLiteral("SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE WHEN [DEBE-HABER] = 'H' THEN -IMPORTE "
                                       "ELSE 0 END) AS SALDO FROM MV_ASIENTOS WITH(NOLOCK) WHERE EsResumen = 0 AND FECHA <= ? AND ") +
                        rango(QStringLiteral("CUENTA"));
            s += unidad(QStringLiteral("UNEGOCIO"), v);
            // filasDelPuesto() appends its values last, matching its place at the end of the text.
            // The unit, when given, is bound twice: once for the ledger lines and once for the
            // work rows.
            s += QStringLiteral(" GROUP BY CUENTA") + (uno ? QStringLiteral(", IDVENDEDOR") : QString()) +
                 QStringLiteral(") x WHERE x.CUENTA = AUX_MAYORES.CUENTA") +
                 (uno ? QStringLiteral(" AND x.IDVENDEDOR = AUX_MAYORES.IDVENDEDOR") : QString()) +
                 QStringLiteral(" AND ") + filasDelPuesto(v);
            sql(s, v);
        });
        // From the balance views: the accounts with movements, and on every
        // row its account's balance (0 when the view has none).
        pasos.push_back([this] {
            if (detallado_) return;
            sql(QStringLiteral("INSERT INTO AUX_MAYORES (CUENTA,SALDO_ACTUAL,USUARIO) SELECT CUENTA,SALDO,? "
                               "FROM VE_SALDOSCTA WITH(NOLOCK) WHERE ") + rango(QStringLiteral("CUENTA")),
                QVariantList{id_} + cuentas());
        });
        pasos.push_back([this] { if (!detallado_) cartel(kGenerando, QStringLiteral("97% Completado"), kEspere); });
        pasos.push_back([this] { if (!detallado_) enCero(QStringLiteral("SALDO_ACTUAL")); });
        pasos.push_back([this] {
            if (detallado_) return;
            QVariantList v;
            QString s;
            // With a unit the balance comes from the view kept by unit, and the condition on the
            // work rows has to name the same unit; otherwise rows of other units would receive
            // this unit's balance.
            if (unidad_.isEmpty()) {
                s = QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = ISNULL(v.SALDO, 0) FROM VE_SALDOSCTA v "
                                   "WHERE v.CUENTA = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO = ?");
                v << id_;
            } else {
                s = QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = ISNULL(v.SALDO, 0) FROM VE_SALDOSCTA_UNEG v "
                                   "WHERE v.CUENTA = AUX_MAYORES.CUENTA AND v.UNEGOCIO = ? AND AUX_MAYORES.USUARIO = ? "
                                   "AND AUX_MAYORES.UNEGOCIO = ?");
                v << unidad_ << id_ << unidad_;
            }
            sql(s, v);
        });
        pasos.push_back([this] {
            if (p_.TipoReporte == TipoReporteCtaCte::SaldosControlCredito)
                cartel(kGenerando, QStringLiteral("97% Completado"), kEspere);
        });
    }

    void agregaChequesAVencer()
    {
        if (!compras_) cartel(kGenerando, QStringLiteral("89% Completado"), kEspere);
        // The environment may fix the day, which gives repeatable results; otherwise the system
        // date is used.
        const QDate hoy = e_.hoy.isValid() ? e_.hoy : QDate::currentDate();
        enCero(QStringLiteral("SALDO_ANTERIOR"));
        // SALDO_ANTERIOR carries the cheques that fall due later than today. If today is
        // 10/05/2024, one due on the 10th is not counted and one due on the 11th is. Accounts
        // without such cheques keep the 0 set above.
        QVariantList w{hoy};
        QString s = QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ANTERIOR = x.SALDO FROM (SELECT CuentaOrigen, "
                                   "ISNULL(SUM(Importe), 0) AS SALDO FROM ") +
                    (compras_ ? QStringLiteral("V_ChequesEntregados") : QStringLiteral("V_ChequesRecibidos")) +
                    QStringLiteral(" WITH(NOLOCK) WHERE Vencimiento > ?");
        s += unidad(QStringLiteral("UNEGOCIO"), w);
        s += QStringLiteral(" GROUP BY CuentaOrigen) x WHERE x.CuentaOrigen = AUX_MAYORES.CUENTA AND ") + filasDelPuesto(w);
        sql(s, w);
    }

    void sumaRemitosAlSaldo()
    {
        // Adds to the balance already there, so it may run once and only after
        // calculaSaldoActual(). A balance of 800 with notes of 150 and 50 becomes 1000. The notes
        // are limited by account and not by date, and accounts without notes are not touched.
        sql(QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = SALDO_ACTUAL + x.IMPORTE FROM (SELECT CUENTA, "
                           "ISNULL(SUM(IMPORTE), 0) AS IMPORTE FROM ") + vistaRemitos_ +
                QStringLiteral(" WITH(NOLOCK) WHERE ") + rango(QStringLiteral("CUENTA")) +
                QStringLiteral(" GROUP BY CUENTA) x WHERE x.CUENTA = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO = ?"),
            cuentas() + QVariantList{id_});
    }

    // The vendor assigned to the account: on every row, or only where the
    // row has none.
    void asignaVendedorCuenta(bool soloVacios)
    {
        // Rows whose account has no entry in MA_CUENTASADIC find no match and keep the vendor they
        // have.
        sql(QStringLiteral("UPDATE AUX_MAYORES SET IdVendedor = MA_CUENTASADIC.IdVendedor FROM MA_CUENTASADIC "
                           "WHERE MA_CUENTASADIC.CODIGO = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO = ?") +
                (soloVacios ? QStringLiteral(" AND (AUX_MAYORES.IDVENDEDOR = '' OR AUX_MAYORES.IDVENDEDOR IS NULL)")
                            : QString()),
            {id_});
    }

    // ---- additions through the database's procedures ---------------------

    void agregaRemitosSinFacturar()
    {
        cartelSiempre(QStringLiteral("Agregando remitos Pendientes de Facturar"), QStringLiteral("..."), kPaciente);
        // The suite's procedure takes its three texts with their quotes.
        auto citado = [](const QString &t) { return QStringLiteral("'") + t + u'\''; };
        // The dates go as the caller typed them, not as parsed by preambulo(), so a blank bound
        // arrives as a pair of quotes with nothing between. The last argument gives the side: 1
        // for purchases, 0 for sales.
        procedimiento(QStringLiteral("QXInsertaRemitosSF"),
                      {citado(p_.FechaDesde), citado(p_.FechaHasta), citado(id_), compras_ ? 1 : 0});
    }

    void agregaDetalleArticulos()
    {
        cartelSiempre(QStringLiteral("Agregando Detalle de Articulos"), QStringLiteral("..."), kPaciente);
        procedimiento(QStringLiteral("QXInsertaDetalleArticulos"), {id_, compras_ ? 1 : 0});
    }

    void agregaDetalleCobranzas()
    {
        cartelSiempre(QStringLiteral("Agregando Detalle Cobranzas"), QStringLiteral("..."), kPaciente);
        procedimiento(QStringLiteral("QXInsertaDetalleCobranzas"), {id_});
    }

    // ---- sales and purchase book (type 6) --------------------------------

    void generaLibroIva(std::vector<Paso> &pasos)
    {
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("15 % Completado"), kEspere); });
        pasos.push_back([this] {
            // VentasCompras is bound as it came and compared with LIVA_TIPO, so here the text
            // itself selects the entries and not just the compras_ flag.
            QVariantList v{id_, p_.VentasCompras};
            v += fechas();
            v += cuentas();
            // In this report the two amount columns do not mean debit and credit: [IMPORTE-HABER]
            // takes the net amount and [IMPORTE-DEBE] the sum of the five tax amounts. A missing
            // tax counts as 0, so 210 plus four empty ones gives 210 and not an empty total.
            sql(QStringLiteral(
                    "INSERT INTO AUX_MAYORES (CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,[IMPORTE-HABER],[IMPORTE-DEBE],"
                    "SALDO_PARCIAL,SALDO_ACTUAL,IdVendedor,VENCIMIENTO,DETALLE,IdComprobante,USUARIO) "
                    "SELECT MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
                    "MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, MV_ASIENTOS.LIVA_ImpNetoGrav, "
                    "ISNULL(MV_ASIENTOS.LIVA_ImpIVA,0)+ISNULL(MV_ASIENTOS.LIVA_ImpIVAREC,0)+ISNULL(MV_ASIENTOS.LIVA_ImpIVA2,0)"
                    "+ISNULL(MV_ASIENTOS.LIVA_ImpIVA3,0)+ISNULL(MV_ASIENTOS.LIVA_ImpIVA4,0), "
                    "MV_ASIENTOS.LIVA_TOTAL, MV_ASIENTOS.LIVA_TOTAL, MV_ASIENTOS.IdVendedor, MV_ASIENTOS.VENCIMIENTO, "
                    "MV_ASIENTOS.DETALLE, CONCAT(MV_ASIENTOS.SUCURSAL, MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA), ? "
                    "FROM MV_ASIENTOS WITH(NOLOCK) WHERE MV_ASIENTOS.LIVA_TIPO = ? AND MV_ASIENTOS.FECHA BETWEEN ? AND ? AND ") +
                    rango(QStringLiteral("MV_ASIENTOS.CUENTA")),
                v);
        });
        pasos.push_back([this] {
            // Tested when the step runs, because preambulo() may have switched the flag off after
            // the list was built.
            if (!p_.IncluirProforma) return;
            // Proforma vouchers bring no net or tax figures, so both columns are 0 and the amount
            // goes to the two balance columns. FP and FPC count as positive, the other two types
            // as negative: an NCFP of 500 is stored as -500.
            const QString tipos = compras_ ? QStringLiteral("('FPC','NCCP')") : QStringLiteral("('NCFP','FP')");
            const QString firmado = QStringLiteral("CASE WHEN MV_ASIENTOS.TC = 'FP' OR MV_ASIENTOS.TC = 'FPC' "
                                                   "THEN MV_ASIENTOS.IMPORTE ELSE MV_ASIENTOS.IMPORTE*-1 END");
            QVariantList v{id_};
            v += fechas();
            v += cuentas();
            sql(QStringLiteral("INSERT INTO AUX_MAYORES (CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,[IMPORTE-HABER],[IMPORTE-DEBE],"
                               "SALDO_PARCIAL,SALDO_ACTUAL,IdVendedor,VENCIMIENTO,DETALLE,USUARIO) "
                               "SELECT MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
                               "MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, 0, 0, ") +
                    firmado + QStringLiteral(", ") + firmado +
                    QStringLiteral(", MV_ASIENTOS.IdVendedor, MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, ? "
                                   "FROM MV_ASIENTOS WITH(NOLOCK) WHERE MV_ASIENTOS.TC IN ") +
                    tipos + QStringLiteral(" AND MV_ASIENTOS.FECHA BETWEEN ? AND ? AND ") +
                    rango(QStringLiteral("MV_ASIENTOS.CUENTA")),
                v);
        });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("25 % Completado"), kEspere); });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("35% Completado"), kEspere); });
        // Fills in the account's vendor where the entry has none. It comes before the delivery
        // notes are inserted, so their rows keep the vendor of the note, or a blank.
        pasos.push_back([this] { asignaVendedorCuenta(true); });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("80% Completado"), kEspere); });
        if (p_.IncluirRemitos) {
            // Every row of an account with pending delivery notes is raised by
            // the notes' total, each note counted once; a note's own row holds
            // its own amount and the account's other notes.
            pasos.push_back([this] {
                // Runs before the notes get rows of their own. With notes of 100 and 40, an
                // invoice row goes from 1000 to 1140 and each note is then inserted with 140. In
                // the opposite order the notes' rows would be raised again, to 280.
                sql(QStringLiteral("UPDATE AUX_MAYORES SET SALDO_ACTUAL = SALDO_ACTUAL + x.IMPORTE FROM (") +
                        remitosPorCuenta() + QStringLiteral(") x WHERE x.CUENTA = AUX_MAYORES.CUENTA AND AUX_MAYORES.USUARIO = ?"),
                    cuentas() + fechas() + QVariantList{id_});
            });
            pasos.push_back([this] {
                // The account range and the dates appear twice in the text, first in the totals
                // subquery and then in the outer condition. Both must be given the same values, or
                // a note could be listed with a total that leaves it out.
                QVariantList v{id_};
                v += cuentas() + fechas();
                v += cuentas() + fechas();
                // The voucher number is split by position: "000100000042A" gives branch 0001,
                // number 00000042 and letter A.
                sql(QStringLiteral(
                        "INSERT INTO AUX_MAYORES (USUARIO,CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,[IMPORTE-HABER],[IMPORTE-DEBE],"
                        "SALDO_PARCIAL,SALDO_ACTUAL,IdVendedor) "
                        "SELECT ?, r.CUENTA, r.fecha, ISNULL(r.TC, ''), SUBSTRING(r.idcomprobante, 1, 4), "
                        "SUBSTRING(r.idcomprobante, 5, 8), SUBSTRING(r.idcomprobante, 13, 1), r.NetoGravado, "
                        "ISNULL(r.ImporteIVA,0)+ISNULL(r.ImporteIVAREC,0)+ISNULL(r.Liva_ImpIva2,0)+ISNULL(r.Liva_ImpIva3,0)"
                        "+ISNULL(r.Liva_ImpIva4,0), r.Importe, x.IMPORTE, ISNULL(r.IdVendedor, '') FROM ") +
                        vistaRemitos_ + QStringLiteral(" r WITH(NOLOCK) INNER JOIN (") + remitosPorCuenta() +
                        QStringLiteral(") x ON x.CUENTA = r.CUENTA WHERE ") + rango(QStringLiteral("r.CUENTA")) +
                        QStringLiteral(" AND r.fecha >= ? AND r.fecha <= ?"),
                    v);
            });
        }
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("100% Completado"), kEspere); });
    }

    // Pending delivery notes of the range and period, totalled per account
    // (values: the account range, then the dates).
    QString remitosPorCuenta() const
    {
        // Grouping gives one row per account, so joining it to the notes does not multiply them.
        // Both delivery note steps share this text, which keeps the totals they use equal.
        return QStringLiteral("SELECT CUENTA, SUM(ISNULL(Importe, 0)) AS IMPORTE FROM ") + vistaRemitos_ +
               QStringLiteral(" WITH(NOLOCK) WHERE ") + rango(QStringLiteral("CUENTA")) +
               QStringLiteral(" AND fecha >= ? AND fecha <= ? GROUP BY CUENTA");
    }

    // ---- collections and payments (type 7) -------------------------------

    void generaCobranzasPagos(std::vector<Paso> &pasos)
    {
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("35% Completado"), kEspere); });
        pasos.push_back([this] {
            // Sales take the credit line of collection vouchers, purchases the debit line of
            // payment vouchers. The list of voucher types grows by one when proformas are
            // included.
            const bool ventas = Igual(p_.VentasCompras, QStringLiteral("VENTAS"));
            const QString tipos = ventas ? (p_.IncluirProforma ? QStringLiteral("('CB','CBCT','CBFP')") : QStringLiteral("('CB','CBCT')"))
                                         : (p_.IncluirProforma ? QStringLiteral("('PG','OPG','PGFP')") : QStringLiteral("('PG','OPG')"));
            QVariantList v{id_, ventas ? QStringLiteral("H") : QStringLiteral("D")};
            v += fechas();
            v += cuentas();
            // Collections and payments alike put their amount in [IMPORTE-HABER] and 0 in the
            // other column, and SALDO_ACTUAL stays at 0, since this type works out no account
            // balance.
            sql(QStringLiteral("INSERT INTO AUX_MAYORES (CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,[IMPORTE-HABER],[IMPORTE-DEBE],"
                               "SALDO_PARCIAL,SALDO_ACTUAL,IdVendedor,VENCIMIENTO,DETALLE,UNEGOCIO,USUARIO) "
                               "SELECT MV_ASIENTOS.CUENTA, MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
                               "MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, MV_ASIENTOS.IMPORTE, 0, MV_ASIENTOS.IMPORTE, 0, "
                               "MV_ASIENTOS.IdVendedor, MV_ASIENTOS.VENCIMIENTO, MV_ASIENTOS.DETALLE, MV_ASIENTOS.UNEGOCIO, ? "
                               "FROM MV_ASIENTOS WITH(NOLOCK) WHERE MV_ASIENTOS.TC IN ") +
                    tipos +
                    QStringLiteral(" AND MV_ASIENTOS.[DEBE-HABER] = ? AND MV_ASIENTOS.FECHA BETWEEN ? AND ? AND ") +
                    rango(QStringLiteral("MV_ASIENTOS.CUENTA")),
                v);
        });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("70% Completado"), kEspere); });
        // Needs the rows inserted above, and replaces the ledger's text in their DETALLE.
        pasos.push_back([this] { if (p_.CalcularDemoras) demoras(); });
        pasos.push_back([this] { cartel(kGenerando, QStringLiteral("100% Completado"), kEspere); });
    }

    // The average payment delay of each receipt into its rows: the days in
    // Adicional6, the figure of each cancelled voucher in DETALLE.
    void demoras()
    {
        struct Fila {
            qint64 id;
            QString tc, sucursal, numero, letra;
        };
        // The rows are copied into memory and the recordset ends with the inner block. The loop
        // below updates the same table and runs other queries, which should not happen while that
        // table is still being read.
        QVector<Fila> filas;
        {
            Recordset rs;
            if (!base_.AbreRecordset(QStringLiteral("SELECT ID, TC, SUCURSAL, NUMERO, LETRA FROM AUX_MAYORES "
                                                    "WHERE USUARIO = ? ORDER BY ID"),
                                     rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {id_}))
                salidaPorErrorBase();
            for (; !rs.Eof(); rs.MoveNext()) {
                auto t = [&rs](int i) { return DLL_Utilidades::ValorNoNulo(rs.valor(i)).toString(); };
                filas << Fila{rs.valor(0).toLongLong(), t(1), t(2), t(3), t(4)};
            }
        }
        // A receipt booked on several accounts has one delay: worked out once.
        QHash<QString, QPair<qint16, QString>> hechas;
        for (const Fila &f : filas) {
            // Keeps the windows responsive during a long loop. Handlers of other events can
            // therefore run in the middle of the report. Without an application object there are
            // no events to process, hence the test.
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
            // The separator keeps different vouchers from giving the same key: "1" and "23" joined
            // without it would look like "12" and "3".
            const QString clave = f.tc + u'|' + f.sucursal + u'|' + f.numero + u'|' + f.letra;
            cartel(kGenerando, QStringLiteral("70% Completado"),
                   f.tc + f.sucursal + f.numero + f.letra + QStringLiteral(" Por Favor Espere...."));
            // A receipt found on three rows is worked out once and written three times. The result
            // is kept for this call only.
            auto it = hechas.constFind(clave);
            if (it == hechas.constEnd()) {
                QString texto, detalle;
                qint16 dias = 0;
                if (!DiasPromedioCobranza(base_, f.tc, f.sucursal, f.numero, f.letra, texto, detalle, dias))
                    salidaPorErrorBase();
                // Cut to the width of the column: of a text of 300 characters the first 255 are
                // kept, so that the update does not fail for its length.
                it = hechas.insert(clave, {dias, texto.left(kAnchoDetalle)});
            }
            sql(QStringLiteral("UPDATE AUX_MAYORES SET Adicional6 = ?, DETALLE = ? WHERE ID = ? AND USUARIO = ?"),
                {int(it->first), it->second, f.id, id_});
        }
    }
};

} // namespace

// Gathers the environment from the current session. The base is a pointer to the session's own
// connection and not a copy, so the result is meant to be used while the session lasts. The
// reporter and the day are not set here and keep their defaults; a null banner is accepted.
EntornoCtaCte EntornoCtaCteSesion(CartelEspera *cartel)
{
    ContextoAplicacion &ctx = Contexto();
    EntornoCtaCte e;
    e.base = &ctx.gBase();
    e.identidad = ctx.sesion.gIdentidadPuesto;
    e.usaFacturaProforma = MasUsadas().gUsaFacturaProforma;
    e.tituloClientes = Cfg(QStringLiteral("TituloClientes")).trimmed();
    e.tituloProveedores = Cfg(QStringLiteral("TituloProveedores")).trimmed();
    e.cartel = cartel;
    return e;
}

void GeneraAuxiliarCtaCte(ParametrosCtaCte &p, const EntornoCtaCte &entorno)
{
    // Cleared first so that parameters used again do not carry the failure of an earlier run. The
    // function returns nothing, so this flag is how the caller learns the outcome.
    p.HuboError = false;
    // Done before the run because some steps call procedures by name through procedimiento().
    RegistraProcedimientosCtaCte();
    Corrida(p, entorno).ejecuta();
}

void GeneraAuxiliarCtaCte(ParametrosCtaCte &p, CartelEspera *cartel)
{
    // The environment is a temporary that lives until this call ends, which is long enough for the
    // Corrida that refers to it.
    GeneraAuxiliarCtaCte(p, EntornoCtaCteSesion(cartel));
}

bool BorraAuxiliarCtaCte(DLL_BaseDatos &base, const QString &identidad)
{
    // Both deletes are tried even if the first fails, which is why its result is kept and joined
    // at the end. Failures come back as false and do not go through salidaPorError(), which itself
    // calls this function.
    const bool mayores = base.EjecutaSQL(QStringLiteral("DELETE FROM AUX_MAYORES WHERE USUARIO = ?"), {identidad});
    return base.EjecutaSQL(QStringLiteral("DELETE FROM AUX_TMP WHERE USUARIO = ?"), {identidad}) && mayores;
}
