#pragma once
// What the main window's customer-page dispatcher (CargarComprobantes, and
// its older twin CargarComprobantes2) does for a report key: which page
// writer, with which arguments and conditions, and how the browser pane and
// the chart are set. Decided here without a window; the window carries the
// plan out.
//
// Keys are compared ignoring case and reach the writers as passed. Dates
// come from the panel as "dd/mm/yyyy" or empty; a text that is no date is
// dropped, with a message for the operator, before any condition is built.
// The cheques, events and sold-articles branches take 01/01/1900 for an
// empty from-date and the server's date for an empty to-date.

#include "pages/paginas_clientes.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

enum class PaginaCliente {
    Ninguna,             // nothing is written
    Deuda,               // writeHTML6: "CCDET", "CCRES"
    Cheques,             // writeHTML3: "CHR"
    Novedades,           // writeHTML2: "NOVEDADES_" + a task, or "TODOS"
    ArticulosVendidos,   // writeHTML4: "ARTICULOS_VENDIDOS"
    GraficoCobranzas,    // the start page behind the chart ("GC")
    GraficoVentas,       // the start page behind the chart ("GV")
    Comprobantes,        // writeHTML: "CPTES" and any other key (a voucher type)
    TotalesPorTipo,      // writeHTML5: "CTACTE" of the second variant
    ResumenCuentas,      // EscribeResumenHTML: a key of no branch, second variant with Todos
};

// The parameter panel as the dispatcher reads it, each text trimmed.
struct PanelCargaComprobantes {
    QString desde, hasta;              // the date range
    QString cuenta;                    // field "CODIGO"
    QString sucursal, numero, letra;   // fields "suc_origen", "numero_origen", "letra_origen"
    bool detalle = false;              // ChkDetalle
};

struct PlanCargaComprobantes {
    PaginaCliente pagina = PaginaCliente::Ninguna;
    std::optional<bool> navegadorVisible;   // the browser pane shown or hidden; none: as it was
    bool muestraGrafico = false;            // the chart shown (else left as it was)
    bool escribeEstilo = false;             // Style.css into the work folder before the page
    bool archivoInicio = false;             // the page file becomes the start page's file first
    bool muestraPagina = true;              // the page file shown afterwards
    bool registraMail = true;               // the page becomes the one the mail command offers

    QString titulo, subtitulo;
    // Deuda, TotalesPorTipo, ArticulosVendidos: the dates and accounts the
    // writer receives; Deuda: the key.
    QString fechaDesde, fechaHasta, cuentaDesde, cuentaHasta, tipo;
    QString cualInicio;                        // "GC" or "GV"
    ParametrosListaComprobantes comprobantes;  // Comprobantes, ResumenCuentas
    CondicionCheques cheques;
    CondicionNovedades novedades;
    QStringList avisos;                        // for the operator, before the page
};

// The fixed texts.
inline const QString kTituloConsulta = QStringLiteral("Consulta de Comprobantes de Venta");
inline const QString kSubtituloGenerico = QStringLiteral(" encabezado generico ");

// `fechaServidor` is asked only when a branch needs the default to-date.
// The side (customer or supplier) is the page writer's own (pClientes).
PlanCargaComprobantes PlanCargarComprobantes(const QString &QueComprobante, const PanelCargaComprobantes &panel,
                                             const std::function<QDate()> &fechaServidor);
// The second variant: "CTACTE" first; cheques by account only; no "CPTES"
// branch: a key of no branch gives, with Todos, the voucher summary in the
// start page's file, and without it nothing; the mail page is not recorded.
PlanCargaComprobantes PlanCargarComprobantes2(const QString &QueComprobante, const PanelCargaComprobantes &panel,
                                              bool Todos, const std::function<QDate()> &fechaServidor);
