#pragma once
// The link handler of the main window's pages. A followed link is read by
// the link codec (pages/enlaces.h) from its own text, never from the folder
// the page lies in, and then goes through two handlers, in this order:
//
// 1. The drill-down chain (DecideDrill): the year, month, day, category,
//    article and customer links of the tax-book and article pages run a
//    drill key of the report-key engine; the marker links open the voucher
//    detail, the sold-articles window, the budgets program or lock an order
//    note; "INSERTAR" opens a new customer event. A drill that makes a page
//    or opens a window cancels the navigation.
// 2. The detail handler (DecideDetalle), only for a link the chain did not
//    cancel: the field/value links of the query-table pages open a voucher,
//    run the account's movements (CCDET) restricted to the link, or write a
//    sales page of the article or (after a customer crosstab) the customer.
//
// The browser pane never goes to a link: "cancelled" only means that the
// second handler does not see it. Field names of a link reach a statement
// only through the fixed column list of the statement they restrict, and
// every value is bound. A link that asks for nothing does nothing.

#include "core/errores.h"
#include "pages/enlaces.h"
#include "reportkeys/abridor_ventanas.h"
#include "reportkeys/condicion_planilla.h"
#include "reportkeys/estado_planilla.h"
#include "reportkeys/tabla_consulta.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class DLL_BaseDatos;

// What the drill-down chain makes of a link.
struct DrillEnlace {
    enum Accion {
        Ninguna,               // none of the chain's links
        NuevaNovedad,          // "INSERTAR": a new event of the launch account
        Planilla,              // a drill key of the engine, with the link's values
        ClienteProforma,       // the account goes into the account field, then the drill key
        BloqueoNP,             // lock or unlock the sales order note `idComprobante`
        ArticulosVendidos,     // the sold-articles window for `articulo`
        ModificarPresupuesto,  // the budgets program on the budget `idComprobante`
        DetalleComprobante,    // the voucher detail viewer
    };
    Accion accion = Ninguna;
    bool cancela = false;      // the detail handler does not see the link
    QString clave;             // the drill key
    // The values the drill key reads (LinkDia ... LinkArticulo of the
    // planilla state); the point of sale only where `conPuntoVenta`.
    QString dia, mes, anio, rubro, articulo, codigoTPV;
    bool conPuntoVenta = false;
    QString cuenta;                // ClienteProforma
    QString tc, idComprobante;
    bool esVenta = true;           // DetalleComprobante: false for the purchase types
    bool finalizada = false;       // BloqueoNP: the note is finished ("@1")
};

// The chain, on the link as read. `modoLinkArticulo`: the report chosen in
// the tree takes the pro-forma drill keys. The year field is "Anio" or "Año".
DrillEnlace DecideDrill(const ComandoEnlace &c, bool modoLinkArticulo);

// What the detail handler makes of a link the chain did not cancel.
struct DetalleEnlace {
    enum Accion {
        Ninguna,
        Comprobante,        // the voucher detail viewer (a sale)
        CuentaCorriente,    // CCDET restricted to `condicion`
        VentasArticulo,     // the article's sales page
        VentasCliente,      // the customer's sales page
    };
    Accion accion = Ninguna;
    bool detenido = false;     // stopped by a flag or a "Cantidad" field: nothing changed
    CondicionPlanilla condicion;    // the link's pairs, names from the branch's column list, values bound
    QString tc, idComprobante;
    QString ultimo;            // the last pair's value: the article or the account
};

// Decides, and updates the flags the way the handler does: LinkProcesado
// is cleared by a voucher link, ModoTablaCruzada (the query table's
// TotalizarColumnas) set by a "CabCuenta" link.
DetalleEnlace DecideDetalle(const ComandoEnlace &c, EstadoPlanilla &estado, ModosTablaConsulta &modos);

// A 13-character voucher id: branch (4 digits), number (8 digits), letter.
bool EsIdComprobante(const QString &id);

// What the handler needs of the main window, besides the windows it opens.
class VentanaEnlaces : public AbridorVentanas {
public:
    struct Panel {
        QString desde, hasta;    // the date-range control, trimmed
        QString cuenta;          // the account field, trimmed
        QString claveNodo;       // the key of the tree's selected node ("" when none)
        QString cuentaInicio;    // the account the program was started with
        QString pagina;          // the page file shown, whose link is followed
    };
    virtual Panel PanelActual() const = 0;
    // Writes the account field.
    virtual void PonCuenta(const QString &cuenta) = 0;
    // Runs a key of the report-key engine with the panel's parameters and
    // shows its page. Errors are raised (ErrorEjecucion).
    virtual void CorrePlanilla(const QString &clave) = 0;
    // Writes a query-table page (a new page file) and shows it.
    virtual void MuestraTabla(const QString &titulo, const QString &sql, const QVariantList &valores) = 0;
};

class ManejadorEnlaces {
public:
    ManejadorEnlaces(DLL_BaseDatos &base, EstadoPlanilla &estado, ModosTablaConsulta &modos, VentanaEnlaces &ventana);

    // One followed link, through both handlers.
    void Maneja(const ComandoEnlace &c);

    // The comment box of the order-note lock (nullopt: cancelled).
    std::function<std::optional<QString>(const QString &titulo, const QString &pregunta, const QString &defecto)>
        pideTexto;
    // How an engine run's error is put to the operator.
    ReportaError reporta;

private:
    void ejecuta(const DrillEnlace &d, const VentanaEnlaces::Panel &panel);
    void ejecuta(const DetalleEnlace &d, const VentanaEnlaces::Panel &panel);
    void corre(const QString &clave);
    void bloqueaNP(const QString &id, bool finalizada);
    QString descripcion(const QString &sql, const QString &codigo);

    DLL_BaseDatos &base_;
    EstadoPlanilla &estado_;
    ModosTablaConsulta &modos_;
    VentanaEnlaces &ventana_;
};
