#pragma once
// The statement run (Rp_VentasCompras.Aceptar): one report of the kind the
// form has chosen, from its fields and ticks. The phases, in order: the
// field check; the table, report file, class and title; the account, date
// and vendor values; the work tables (and the further database's rows);
// the selection formula of the ranges; the report file's variant and the
// balance, voucher-type and workstation filters; the formula lines, the sort
// fields and the report's own formulas; the report engine's settings and
// the one run of the report.
//
// Values from the form reach the selection formula only as quoted literals
// of the formula language (quotes doubled), which the report output binds;
// amounts are written with "." as decimal point. The report engine's
// formula, sort and parameter slots are emptied at the start of each run,
// so that nothing of an earlier report's run reaches the next.

#include "reports/statements/auxiliar_ctacte.h"
#include "reports/statements/ventas_compras.h"
#include "ui/search/filtro_condiciones.h"
#include "ui/vista_previa/corredor_reportes.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CartelEspera;
class ControlReporte;

struct EntornoCorridaVC {
    ControlReporte *control = nullptr;   // the form's report engine control
    QString carpetaReportes;             // the report folder (the output component's pPathSistema)
    // The main window's page file: a run for the main window that was not
    // started from the toolbar writes the report there, as an HTML page.
    QString archivoPagina;
    // Started from the toolbar: the report goes to the destination chosen
    // there (ControlReporte::DestinoPantalla or DestinoImpresora).
    bool desdeBarra = false;
    int destino = 0;
    CartelEspera *cartel = nullptr;      // the work tables' progress banner
    // The summary chooser of the sales summary: the tags of the sections
    // chosen. With `esPara` its accept runs without showing it.
    std::function<QString(bool esPara)> resumenes;
    // The further database's file (BasesMar.txt); empty: looked up.
    QString archivoBasesMar;
    bool buscaBasesMar = true;
    // Redraws the period label at once (the field check).
    std::function<void()> repinta;
    // The report-kind frame, enabled again when an error is put to the operator.
    std::function<void()> habilitaMarco;
};

// What the run set and handed to the report engine, for the form and its tests.
struct ResultadoCorridaVC {
    bool corrio = false;                 // Reporte ran the report
    QString TablaReporte;
    int ClaseReporte = 0;
    QString TituloReporte;
    bool IncluirProforma = false;
    QString FechaDesde, FechaHasta, CuentaDesde, CuentaHasta;
    QVector<CondicionFiltro> ListaCondiciones;
    QStringList FormulasExtra;
    ArgumentosReporte argumentos;        // the one call of Reporte
    int filasOtraBase = -1;              // rows copied from the further database; -1 none tried
};

// One run. The busy flag EnEjecucion is clear when it returns, whatever the
// way out.
ResultadoCorridaVC AceptarVentasCompras(FormularioVC &f, const EntornoCorridaVC &e);

// ---- pieces of the run that the form and the tests use ------------------

// The report file of the chosen kind (its Tag; "_Detallado" for the
// detailed collections).
QString NombreReporteVC(const FormularioVC &f);
// Whether the report's rows come from its own procedure ("Qx" at the end).
bool EsReporteQx(const QString &nombreRep);

// The text of a value between the quotes of a formula literal.
QString LiteralFormula(const QString &valor);
// The amount of a text with "." as decimal point, no grouping and no
// trailing zeros ("0.5", "1200", "0").
QString ImporteFormula(const QString &texto);

// The stored due-day limits of the debt reports of the user (settings
// "RP_VTAS_Deuda_" user "_Venc_" n, group DATOS), n = 1 to 3. A limit that
// is blank or not a whole number reads as its default: 7, 15, 30.
int LimiteVencimiento(const QString &usuario, int n);
QString ClaveVencimiento(const QString &usuario, int n);
inline constexpr int kVencimientosPorDefecto[3] = {7, 15, 30};

// The account-exclusion condition of the ranges of TA_TITCOPIADORES
// (Cuentas_Varias_de_Mayor): a report formula over {Aux_Mayores.CUENTA}
// (formCuentas) or {ma_cuentas.codigo}, or, with sqlDB, a condition on a
// column "codigo". Empty when the table has no rows. The range bounds are
// the table's own texts, written as literals (quotes doubled).
QString Cuentas_Varias_de_Mayor(bool sqlDB, bool formCuentas);

// The rows of the reports read from their own procedure
// ("RP_CtaCteResumidoQx", "RP_AnaliticoCtaCteQx"): this workstation's
// pending vouchers of the range, with the account's kind, name and balance
// and the voucher's reconciled mark.
bool LlenaFilasReporteQx(ParametrosCtaCte p, const EntornoCtaCte &e);
