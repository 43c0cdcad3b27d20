#pragma once
// The sales ranking form as its run sees it: the parameter fields, grouping
// options, ranking criteria and free-grouping rows the form is built from,
// and the state of its controls that a run reads (EstadoRanking). The form
// fills an EstadoRanking from its widgets, the run rules work on it without
// any window, and the form takes back what a run changes.

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace Ranking {

inline const QString kFormulario = QStringLiteral("Rp_RankingDeConsumo");
inline const QString kVista = QStringLiteral("VT_RankingConsumo");
inline const QString kVistaGrupos = QStringLiteral("VT_RankingConsumo_grupos");

// One parameter field (an element of the txtfields array).
struct Campo {
    int indice;
    const char *dataField;
    const char *tag;         // the lookup source; "" none
    int longitud;            // maximum length; 0 none
    int etiqueta;            // lblTitulos element of its caption; -1 a caption of its own
    const char *titulo;
};
// The fields in index order (the array has no elements 17 to 19).
inline constexpr Campo kCampos[] = {
    {0, "ARTICULO_DESDE", "V_DESKORA", 25, 0, "Articulo"},
    {1, "ARTICULO_Hasta", "V_DESKORA", 25, 1, "Hasta"},
    {2, "FECHA_DESDE", "FECHA", 10, 3, "Fecha"},
    {3, "FECHA_Hasta", "FECHA", 10, 2, "Hasta"},
    {4, "RUBRO_DESDE", "V_TA_RUBROS", 4, 7, "Rubro"},
    {5, "RUBRO_Hasta", "V_TA_RUBROS", 4, 6, "Hasta"},
    {6, "CLIENTE_DESDE", "VT_CLIENTES", 0, 11, "Cliente"},
    {7, "PROVEEDOR_DESDE", "VT_PROVEEDORES", 0, 8, "Proveedor"},
    {8, "FLIA_DESDE", "V_TA_FAMILIAS", 0, 9, "Familia"},
    {9, "FLIA_HASTA", "V_TA_FAMILIAS", 15, 10, "Hasta"},
    {10, "VDOR_DESDE", "V_TA_VENDEDORES", 0, 12, "Vendedor"},
    {11, "CpraVta_DESDE", "V_TA_Cpra_Vta", 4, 15, "Cond. Vta."},
    {12, "CpraVta_HASTA", "V_TA_Cpra_Vta", 4, 14, "Hasta"},
    {13, "PCIA_DESDE", "ta_estados", 4, 17, "Pcia."},
    {14, "PCIA_HASTA", "ta_estados", 4, 16, "Hasta"},
    {15, "ZONA_DESDE", "", 25, 19, "Zona"},
    {16, "ZONA_HASTA", "", 25, 18, "Hasta"},
    {20, "NivelFamilia", "", 15, -1, "Nivel de agrupamiento"},
    {21, "Titulo", "", 300, -1, "Titulo del Reporte:"},
    {22, "TOP", "", 10, -1, "TOP:"},
    {23, "NivelDeFamilia", "", 15, -1, ""},
};
inline constexpr int kElementosCampos = 24;
// The index of the field of a data field (any case); nullopt when none.
std::optional<int> IndiceCampo(const QString &dataField);

// The tabs.
inline constexpr int kSolapaEstadistica = 0, kSolapaRentabilidad = 1, kSolapaRanking = 2;
inline const char *const kSolapas[] = {"Estadística de Ventas", "Análisis de Rentabilidad", "Ranking de Consumo"};

// One grouping option (OptTipoRep): a Tag beginning "G:" carries the group
// expression after the prefix, any other Tag is a report name.
struct Opcion {
    const char *caption;
    int solapa;
    const char *tag;
    const char *toolTip;
};
inline constexpr int kOpcionRentabilidad = 4, kOpcionFamilia = 7, kOpcionRanking = 8, kOpcionFamiliaNivel = 9,
                     kOpcionUnegocioFecha = 10, kOpcionOtros = 11;
inline constexpr Opcion kOpciones[] = {
    {"Por Artículo", 0,
     "G:trim({V_DESKORA.IdArticulo}) & \"-\" & trim({V_DESKORA.DESCRIPCION}) & ' ' & "
     "trim({V_TA_TIPOARTICULO.DESCRIPCION}) & ' ' & TRIM({V_DESKORA.PRESENTACION})",
     ""},
    {"Por Rubro de Artículo", 0, "G:{V_DESKORA.IDRUBRO} + \"-\" + {V_TA_Rubros.Descripcion}", ""},
    {"Por Cliente", 0, "G:{VT_RankingConsumo.Cuenta} & \" \" & {Ma_Cuentas_1.Descripcion}", ""},
    {"Por Proveedor", 0, "G:{V_DESKORA.CUENTAPROVEEDOR} + \"  \" + {ma_cuentas.descripcion}", ""},
    {"A. Rentabilidad", 1, "RankingConsumoAnalisisRentabilidad", "Analisis de rentabilidad Resumido"},
    {"Por Marca", 0, "G:{V_DESKORA.IDTIPO} + \"-\" + {V_TA_TIPOARTICULO.Descripcion}", ""},
    {"Por Vendedor", 0, "G:trim({VT_RankingConsumo.IdVendedor}) + \" - \" & {V_TA_VENDEDORES.Nombre}", ""},
    {"Por Familia", 0, "RankingConsumoFamiliaNIVEL", ""},
    {"Ranking de Consumo", 2, "RankingConsumoReal", "Ranking de Consumo"},
    {"Por Familia, Nivel:", 0, "RankingConsumoFamiliaNIVELTotalizado", ""},
    {"Por U.Negocio-Fecha", 0, "G:{VT_RankingConsumo.UNegocio} & \" \" & {VT_RankingConsumo.Fecha}", ""},
    {"Otros...", 0, "G:", ""},
};
inline constexpr int kCantidadOpciones = 12;

// The ranking criteria (optTipoRanking): their Tags end the report name.
struct Criterio {
    const char *caption;
    const char *tag;
};
inline constexpr Criterio kCriterios[] = {
    {"Cantidad", ""}, {"Costos", "Costos"}, {"Ventas", "Ventas"}, {"Utilidad", "Utilidad"}, {"% Utilidad", "PorcUtilidad"},
};
inline constexpr int kCantidadCriterios = 5;

// The free-grouping rows (LstCampos) and the report field of each.
struct CampoAgrupable {
    const char *caption;
    const char *expresion;
};
inline constexpr int kFilaFecha = 1;
inline constexpr CampoAgrupable kCamposAgrupables[] = {
    {"U.Negocio", "{VT_RANKINGCONSUMO.UNEGOCIO}"},
    {"Fecha", "{VT_RANKINGCONSUMO.FECHA}"},
    {"Articulo", "{VT_RANKINGCONSUMO.IDARTICULO}"},
    {"Descripcion Art.", "{V_DESKORA.DESCRIPCION}"},
    {"Vendedor", "{VT_RANKINGCONSUMO.IDVENDEDOR}"},
    {"Nombre Vendedor", "{V_TA_VENDEDORES.NOMBRE}"},
    {"Cod.EAN", "{V_DESKORA.CODIGOBARRA}"},
    {"Unidad Medida", "{V_DESKORA.IDUNIDAD}"},
    {"Rubro", "{V_DESKORA.IDRUBRO}"},
    {"Descripcion Rubro", "{V_TA_Rubros.Descripcion}"},
    {"Marca", "{V_DESKORA.IDTIPO}"},
    {"Descripcion Marca", "{V_TA_TipoArticulo.Descripcion}"},
    {"Familia", "{V_DESKORA.IDFAMILIA}"},
    {"Presentacion", "{V_DESKORA.PRESENTACION}"},
    {"Desc.Abreviada", "{V_DESKORA.DESCRIPABREV}"},
    {"Cod.DUN", "{V_DESKORA.CodigoBarraDun}"},
    {"Cod.Art.Proveedor", "{V_DESKORA.CodigoArtProveedor}"},
    {"Cuenta Proveedor", "{V_DESKORA.CUENTAPROVEEDOR}"},
    {"Nombre Proveedor", "{MA_CUENTAS.DESCRIPCION}"},
    {"Mensual", "month({VT_RANKINGCONSUMO.FECHA}) & '/' & year({VT_RANKINGCONSUMO.FECHA})"},
};
inline constexpr int kCantidadCamposAgrupables = 20;
// A row's caption as the list shows it: padded with blanks to 17 characters.
QString CaptionAgrupable(int fila);

// The price classes: item n of the value-column combos (1 to 8) is the
// article price column PRECIOn, shown under its configured name.
inline constexpr int kClasesPrecio = 8;
// The text of class n: the trimmed setting NOM_PCLASEn, or "PRECIO" and n when it is blank.
QString NombreClasePrecio(int n, const QString &nombreConfigurado);

// The state of the form's controls that a run reads. Check boxes hold 0, 1
// or 2 (grey), as the form's values are written into formulas.
struct EstadoRanking {
    QVector<QString> campos = QVector<QString>(kElementosCampos);   // txtfields texts by index
    int solapa = kSolapaEstadistica;
    std::array<bool, kCantidadOpciones> opciones{true, false, false, false, true, false,
                                                 false, false, true, false, false, false};
    int criterio = 0;                      // the ticked optTipoRanking
    bool fechaAgrupada = false;            // LstCampos row "Fecha" ticked
    QString grupoOtros;                    // GrupoOtros
    QString textoOtro;                     // txtotro
    QString tagDescendente;                // chkDescendente.Tag: "", "Asc" or "_desc_"
    int resumido = 0, monedaOrigen = 0, familias = 0;
    int resumenDiario = 0;                 // chkRMensual ("&Resumen Diario")
    int resumenMensual = 0;                // chkDetalleMensual ("&Resumen Mensual")
    int comparativo = 0;                   // ChkComparativo
    int muestraCantidades = 0, muestraImportes = 0, muestraUtlPesos = 0, muestraUtlPorc = 0, unidadNegocio = 0;
    int torta = 0, barras = 0, lineas = 0;
    int incluyeGrafico = 2;                // ChkIncluyeGrafico: set by every run
    bool panelCantidadVisible = false;     // FrmCantidad
    int col1 = 0, col2 = 0, lista2 = 0;    // list indexes of CboCol1, cboCol2, cboLista2
    QString textoCol1, textoCol2, textoLista2;
    QStringList unidades;                  // the ticked LstUNeg items' texts, in list order
    bool esPara = false;                   // driven by the main window

    QString campo(const QString &dataField) const;
    void ponCampo(const QString &dataField, const QString &texto);
    // The Tag of the ticked criterion.
    QString tagCriterio() const;
};

} // namespace Ranking
