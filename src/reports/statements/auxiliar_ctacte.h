#pragma once
// The statement work tables: GeneraAuxiliarCtaCte empties this workstation's
// rows of AUX_MAYORES and AUX_TMP and fills them again for one report type,
// for the report engine to print the statement, balance, debt, sales-book and
// collections reports from them.
//
// Every statement binds its values (dates, account, vendor and unit ranges,
// the workstation identity) and writes the identity into every row it adds,
// so that a run never reads, changes or deletes another workstation's rows.
// A failed statement stops the run: the operator is told once, this
// workstation's rows are deleted and HuboError is set.

#include <QDate>
#include <QString>

#include <functional>

class CartelEspera;
class DLL_BaseDatos;
struct ErrorEjecucion;

// Report types the statement form passes.
namespace TipoReporteCtaCte {
inline constexpr int Resumido = 1;          // pending vouchers (also projections and debt detail)
inline constexpr int CuentaCorriente = 2;   // ledger movements of the period
inline constexpr int Analitico = 3;         // pending vouchers, paid amount left at 0
inline constexpr int Saldos = 4;
inline constexpr int LibroIva = 6;          // sales or purchase book
inline constexpr int Cobranzas = 7;         // receipts or payments, with their delays
inline constexpr int PendientesBis = 17;    // as 1
inline constexpr int SaldosPorVendedor = 41;
inline constexpr int SaldosControlCredito = 42;
}

// What one run is asked for. The statement run fills it and reads back
// HuboError (and IncluirProforma, VendedorDesde and VendedorHasta as the
// run leaves them).
struct ParametrosCtaCte {
    QString FechaDesde;             // "dd/mm/yyyy"; blank: no lower bound
    QString FechaHasta;             // "dd/mm/yyyy", also the balance date; blank: no upper bound
    QString CuentaDesde;            // taken as given (not trimmed)
    QString CuentaHasta;            // blank: no upper bound
    int TipoReporte = 0;            // TipoReporteCtaCte; any other value only empties and lists the accounts
    bool IncluirRemitos = false;    // delivery notes not yet invoiced
    bool VerDetalle = false;        // article lines of the vouchers
    bool VerAplicacion = false;     // how receipts and payments were applied
    QString VentasCompras = QStringLiteral("VENTAS");   // "VENTAS" or "COMPRAS"
    bool MostrarCartel = false;     // progress banner
    QString VendedorDesde;          // blank: no vendor range; written back in the stored 4-character form
    QString VendedorHasta;
    bool IncluirProforma = false;   // cleared when pro-forma vouchers are not in use
    bool HuboError = false;         // out: the run failed or was abandoned; its rows are gone
    bool Proyeccion = false;        // pending reports: the date window applies to due dates
    bool CalcularDemoras = false;   // collections: average payment delay of each receipt
    QString UnidadNegocio;          // blank: all units
};

// What the run takes from the session.
struct EntornoCtaCte {
    DLL_BaseDatos *base = nullptr;   // the connection the rows are built on
    QString identidad;               // IdentidadPuesto: owner of the rows
    bool usaFacturaProforma = false; // gUsaFacturaProforma
    QString tituloClientes;          // settings "TituloClientes" and "TituloProveedores"
    QString tituloProveedores;
    CartelEspera *cartel = nullptr;  // the wait banner; none: no banner
    QDate hoy;                       // the workstation's date (cheques still to fall due); invalid: today
    // Run-time errors put to the operator (retry, ignore, abandon); empty:
    // the error reporter under the routine name "GeneraAuxiliarCtaCte".
    std::function<int(const ErrorEjecucion &)> reporta;
};

// The session's: gBase, gIdentidadPuesto, gUsaFacturaProforma and the two
// title accounts read now from the connected database.
EntornoCtaCte EntornoCtaCteSesion(CartelEspera *cartel = nullptr);

// Fills this workstation's work rows for the report type (see the header
// comment). The operator messages go through the current context's message
// boxes.
void GeneraAuxiliarCtaCte(ParametrosCtaCte &p, const EntornoCtaCte &entorno);
// The same on the session's connection and identity.
void GeneraAuxiliarCtaCte(ParametrosCtaCte &p, CartelEspera *cartel = nullptr);

// Deletes this workstation's rows of both work tables (the statement form
// does it when it closes). False with the error in the connection's Errors().
bool BorraAuxiliarCtaCte(DLL_BaseDatos &base, const QString &identidad);
