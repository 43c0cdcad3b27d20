/*
 * Serves the fixed tables behind the sales and purchases statements: parameter fields, report
 * kinds and summary sections. Each table is private to the file and addressed by position, so the
 * index a caller holds is the link between a control, its caption and its tag. Lookups by index
 * clamp or return an empty text, and lookups by name return -1 when nothing matches. Nothing here
 * changes after start-up.
 */
#include "reports/statements/ventas_compras.h"

namespace {

// The position of a row is its CampoVC index, so rows must stay in the order of those constants. A
// row missing at the end would compile and leave null pointers that IndiceCampoVC would then read.
const DefinicionCampoVC kCampos[CampoVC::Cantidad] = {
    {"PERIODO", "MV_EJERCICIOS", 0},
    {"FECHA_DESDE", "FECHA", 10},
    {"fECHA_Hasta", "FECHA", 10},
    {"CUENTA_DESDE", "MA_CUENTAS", 15},
    {"CUENTA_Hasta", "MA_CUENTAS", 15},
    {"VENDEDOR_DESDE", "v_ta_vendedores", 0},
    {"VENDEDOR_Hasta", "v_ta_vendedores", 0},
    {"CpraVta_DESDE", "V_TA_Cpra_Vta", 0},
    {"CpraVta_HASTA", "V_TA_Cpra_Vta", 0},
    {"Pcia_DESDE", "TA_Estados", 0},
    {"Pcia_HASTA", "Ta_estados", 0},
    {"zona_DESDE", "", 25},
    {"zona_HASTA", "", 25},
    {"Rango", "", 0},
    {"SucursalCuenta", "MA_CUENTASSUC", 15},
};

// Row numbers are the option values kept in FormularioVC::opcion. Inserting a row in the middle
// shifts the later ones and also invalidates the numbers in OrdenOpciones.
const OpcionReporteVC kOpciones[kOpcionesVC] = {
    {"Cuenta Corriente", "Cuenta Corriente", "RP_CTACTE2"},
    {"Cuenta Corriente (Analitico)", "Cuenta Corriente (Analitico)", "RP_AnaliticoCtaCteQx"},
    {"Saldos", "Saldos", "RP_CtaCteSaldos02"},
    {"Saldos (Por Vendedor)", "Saldos (Por Vendedor)", "RP_CtaCteSaldos02c"},
    {"Cuenta Corriente Resumido", "Cuenta Corriente Resumido", "RP_CtaCteResumidoQx"},
    {"Saldos (Control de Credito)", "Saldos (Control de Credito)", "RP_CtaCteSaldos01"},
    {"Resumen de Ventas", "Resumen de Compras", "RP_VentasComprasResumen2"},
    {"Detalle de Ventas", "Detalle de Compras", "RP_VentasCompras2"},
    {"Proyeccion de Cobranzas", "Proyeccion de Pagos", "RP_CtaCteProyeccion"},
    {"Proyeccion de Cobranzas Resumido", "Proyeccion de Pagos Resumido", "RP_CtaCteProyeccionResumido"},
    {"Detalle de Cobranzas", "Detalle de Pagos", "RP_CobPag"},
    {"Resumen de Cobranzas", "Resumen de Pagos", "RP_CobPagResumen"},
    {"Atrasos de Cobranzas", "Atrasos de Cobranzas", "RP_AtrasoCBs"},
    {"Detalle Deuda Cliente", "Detalle Deuda Cliente", "RP_DeudaClienteQx"},
    {"Detalle Deuda Resumido", "Detalle Deuda Resumido", "RP_DeudaCliente2Qx"},
    {"Detalle de Retenciones", "Detalle de Retenciones", "RP_CobPagRetenciones"},
};

// Resumenes joins these tags with no separator, so changing a tag changes the text its callers
// receive.
const SeccionResumenVC kSecciones[kResumenesVC] = {
    {"Resumen por Vendedor", "Vdor"},
    {"Resumen por Condición de Venta", "CondVta"},
    {"Resumen por Motivo de Venta", "MtoVta"},
    {"Resumen por Unidad de Negocio", "UNegocio"},
    {"Resumen por Provincia", "Pcia"},
    {"Resumen por Provincia / Punto de Venta", "PVenta"},
    {"Resumen por Provincia / Categoría", "CtgP"},
    {"Resumen por Categoría", "Cat"},
    {"Resumen Diario", "Diario"},
    {"Resumen Mensual", "Mensual"},
    {"Resumen por Vendedor / Motivo", "VMT"},
    {"Resumen Cliente / Mes", "Cliente"},
    {"Resumen por Comprobante / Mes", "CpteMes"},
    {"Resumen por Provincia / Unidad de Negocio", "PrMot"},
};

} // namespace

// An index outside the table is clamped: -1 gives PERIODO and 99 gives SucursalCuenta.
const DefinicionCampoVC &DefinicionCampo(int indice) { return kCampos[qBound(0, indice, CampoVC::Cantidad - 1)]; }

int IndiceCampoVC(const QString &dataField)
{
    // The table mixes upper and lower case, so the comparison ignores it: "FECHA_HASTA" finds
    // "fECHA_Hasta" and returns 2.
    for (int i = 0; i < CampoVC::Cantidad; ++i)
        if (dataField.compare(QLatin1StringView(kCampos[i].dataField), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const OpcionReporteVC &OpcionReporte(int indice) { return kOpciones[qBound(0, indice, kOpcionesVC - 1)]; }

QString CaptionOpcion(int indice, bool compras)
{
    // Unlike OpcionReporte, an index outside the table is not clamped, so the "none chosen" value
    // -1 yields an empty caption instead of that of option 0.
    if (indice < 0 || indice >= kOpcionesVC) return {};
    const OpcionReporteVC &o = kOpciones[indice];
    return QString::fromUtf8(compras ? o.captionCompras : o.caption);
}

const std::array<int, kOpcionesVC> &OrdenOpciones()
{
    // Each entry is an option index and its position is the place on screen: the second place
    // shows option 4. It must remain a permutation of 0 to 15, or an option would appear twice and
    // another not at all.
    static const std::array<int, kOpcionesVC> orden{0, 4, 1, 13, 14, 2, 5, 3, 7, 6, 10, 11, 15, 8, 9, 12};
    return orden;
}

const SeccionResumenVC &SeccionResumen(int indice) { return kSecciones[qBound(0, indice, kResumenesVC - 1)]; }

QString Resumenes(const std::array<int, kResumenesVC> &valores)
{
    QString r;
    // Any value other than 0 counts, grey (2) included. With boxes 0 and 8 ticked the result is
    // "VdorDiario"; with none it is empty.
    for (int i = 0; i < kResumenesVC; ++i)
        if (valores[std::size_t(i)] != 0) r += QLatin1StringView(kSecciones[i].tag);
    return r;
}

int SeccionDeAgrupar(const QString &agrupar)
{
    // Each key stands at the index of its section in kSecciones: "PROV_CAT" is at 6, the section
    // tagged "CtgP". The two lists must be reordered together.
    static const char *const claves[] = {"VENDEDOR", "COND_VTA", "MOT_VTA", "UD_NEGOCIO", "PROV", "PROV_PTOVTA", "PROV_CAT",
                                         "CAT",      "DIARIO",   "MENSUAL", "VDOR_MOTIVO", "CLI_MES", "CPTE_MES"};
    for (int i = 0; i < int(std::size(claves)); ++i)
        if (agrupar.compare(QLatin1StringView(claves[i]), Qt::CaseInsensitive) == 0) return i;
    return -1;
}
