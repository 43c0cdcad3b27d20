#pragma once
// The statements and sales/purchase report form (Rp_VentasCompras) as its
// logic sees it: the parameter fields by index, the report kinds (the
// option group OptTipo) with their captions and report files, and the plain
// value of what the form holds, which the report-kind rules, the field check
// and the report run read and write. The form (rp_ventas_compras.h) copies
// its widgets into this value and back.

#include <QString>
#include <QStringList>

#include <array>

// The parameter fields (txtfields), by index, and their data fields.
namespace CampoVC {
inline constexpr int Periodo = 0;
inline constexpr int FechaDesde = 1;
inline constexpr int FechaHasta = 2;
inline constexpr int CuentaDesde = 3;
inline constexpr int CuentaHasta = 4;
inline constexpr int VendedorDesde = 5;
inline constexpr int VendedorHasta = 6;
inline constexpr int CpraVtaDesde = 7;
inline constexpr int CpraVtaHasta = 8;
inline constexpr int PciaDesde = 9;
inline constexpr int PciaHasta = 10;
inline constexpr int ZonaDesde = 11;
inline constexpr int ZonaHasta = 12;
inline constexpr int Rango = 13;
inline constexpr int SucursalCuenta = 14;
inline constexpr int Cantidad = 15;
} // namespace CampoVC

// One parameter field as designed.
struct DefinicionCampoVC {
    const char *dataField;
    const char *tag;         // lookup table, or "FECHA"; the account fields' tag is set at load
    int longitudMaxima;      // 0: no limit (the numeric typing rule)
};
const DefinicionCampoVC &DefinicionCampo(int indice);
// The index of a data field (any case); -1 when the form has none.
int IndiceCampoVC(const QString &dataField);

// The report kinds (OptTipo).
inline constexpr int kOpcionesVC = 16;
struct OpcionReporteVC {
    const char *caption;          // sales side, as designed
    const char *captionCompras;   // purchases side
    const char *tag;              // the report file
};
const OpcionReporteVC &OpcionReporte(int indice);
// The caption an option shows on the side.
QString CaptionOpcion(int indice, bool compras);
// The screen order of the options, top to bottom.
const std::array<int, kOpcionesVC> &OrdenOpciones();

// The summary sections of the sales summary (FrmResumidoPorVtaCpra).
inline constexpr int kResumenesVC = 14;
struct SeccionResumenVC {
    const char *caption;
    const char *tag;
};
const SeccionResumenVC &SeccionResumen(int indice);
// The tags of the ticked boxes (value not 0), joined in index order.
QString Resumenes(const std::array<int, kResumenesVC> &valores);
// The box the main window ticks for a grouping key (any case); -1 for none.
int SeccionDeAgrupar(const QString &agrupar);

// What the form holds: texts, ticks (0 unticked, 1 ticked, 2 grey), the
// chosen report kind and side, and the state the run shares with the form.
struct FormularioVC {
    std::array<QString, CampoVC::Cantidad> txt;
    int opcion = 0;                  // the chosen OptTipo; -1 none
    bool optVentas = true;           // OptVC(0) "Ventas" chosen
    int ChkTipo0 = 0;                // "Incluir Remitos Sin Facturar"
    int ChkDetalle = 0;              // "Ver Detalle del Comprobante"
    int ChkImputacion = 0;           // "Ver Aplicacion Pagos" (hidden)
    int ChkSaldoCero = 0;            // "Ignorar los saldos en un rango de:"
    int ChkNoMostrarAnuladas = 0;
    int ChkResumenPie = 0;
    bool ChkResumenPieHabilitado = true;
    int chkIncluirNCPE = 0;
    int chkExcluirNCPEConc = 0;
    int chkVendedor = 0;             // "Corte por Vendedor"
    int ChkCC = 0;                   // "Por Centro de Costo"
    int ChkCorte = 0;                // "Corte por Cuenta"
    int ChkOrden = 0;                // accounts by name
    QStringList unidades;            // the texts of the business units ticked, in list order
    QString lblDescPeriodo = QStringLiteral("....");

    bool EsPara = false;             // driven by the main window
    bool ModoCompras = false;        // purchases side, fixed at load
    bool EnEjecucion = false;        // a run started from the toolbar is under way
    bool Cancelado = false;          // the last field check failed

    const QString &campo(int i) const { return txt[std::size_t(i)]; }
    QString &campo(int i) { return txt[std::size_t(i)]; }
};
