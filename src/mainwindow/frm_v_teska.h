#pragma once
// FrmV_TESKA, "Analisis de Ventas": the program's main window. Its load step
// fills the window (status bar, report tree, toolbar, lists, start page) on
// the session that the start-up opened; a click on a report of the tree shows
// that report's parameter fields; the browser pane shows every page and
// hands the pages' links back as commands; closing it ends the session, once.
//
// The window is thin: the tree, the parameter sets, the list columns, the
// layout arithmetic, the page commands and the pages themselves are plain
// code (arbol_reportes.h, panel_parametros.h, columnas_lista.h,
// disposicion_ventana.h, comandos_pagina.h, pages/, reportkeys/).
//
// Its own code, by job: frm_v_teska.cpp (controls, start-up, close-down),
// frm_v_teska_arbol.cpp (the report tree, the list columns),
// frm_v_teska_paginas.cpp (pages and page commands), frm_v_teska_clientes.cpp
// (the customer pages), frm_v_teska_disposicion.cpp (layout and side panel)
// and panel_parametros_campos.cpp (the parameter fields).

#include "mainwindow/comandos_pagina.h"
#include "mainwindow/disposicion_ventana.h"
#include "mainwindow/grafico_ventas.h"
#include "ui/framework/navegador.h"
#include "platform/salida_reporte_componente.h"
#include "pages/cls_cons_cptes_vtas.h"
#include "pages/export/exportar_excel.h"
#include "pages/enlaces.h"
#include "reportkeys/estado_planilla.h"
#include "reportkeys/manejador_enlaces.h"
#include "ui/framework/logo_lateral.h"
#include "ui/framework/texto_campos.h"
#include "reportkeys/tabla_consulta.h"

#include <QMainWindow>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class FhOcx;
class FrmConfiguracion;
class Rp_VentasCompras;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class UtilNet;
class BusquedaCodigo;
class DLL_DialogoImpresora;
class PuenteFormularios;
struct PlanCargaComprobantes;

class FrmV_TESKA : public QMainWindow, public VentanaEnlaces {
    Q_OBJECT
public:
    // `navegador`: the browser pane; none gives the Qt WebEngine pane.
    explicit FrmV_TESKA(std::unique_ptr<PanelNavegador> navegador = nullptr, QWidget *parent = nullptr);
    ~FrmV_TESKA() override;

    // The load step, on the session the start-up has opened: style, status
    // bar, report tree, list columns, toolbar, lists, start page and, for a
    // launch account, its detailed current account over the last 90 days.
    void Form_Load();
    // Whether the load step has run (its end emits cargaHecha).
    bool CargaHecha() const { return cargaHecha_; }
    // Shows the window where it was last closed, or maximised (geometria_ventana.h).
    void Muestra();

    // ---- members other parts read and write
    bool pClientes = true;      // customer side (sales) or supplier side
    QString pQueCLiente;        // the account whose pages the window shows
    EstadoPlanilla planilla;    // the report-key pages' state
    QString &ArchTemp = planilla.ArchTemp;   // the page being written or shown
    QString &DirTemp = planilla.DirTemp;     // the temporary folder, with its separator
    QString &Titulo = planilla.Titulo;
    QString &Cli = planilla.Cli;
    QVariant &TablaActiva = planilla.TablaActiva;
    QString &CamposaVer = planilla.CamposaVer;

    // ---- the window's controls
    UtilNet *UtilNet1 = nullptr;
    QFrame *FrmParam = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    GraficoVentas *MSChart1 = nullptr;   // the chart pane, in the browser pane's place
    CajaImagen *PicParametros = nullptr;
    QPushButton *CmdContraer = nullptr;
    QWidget *DivisorArbol = nullptr;   // dragged to widen or narrow the tree
    ArregloControles txtfields;   // by data field: gTexto().ClsID
    QLabel *lblRazonSocial = nullptr;
    QLabel *lblTecnico = nullptr;
    QLabel *lblidart = nullptr;
    QLabel *LblVendedor = nullptr;
    QLabel *Label12 = nullptr;
    FhOcx *FhOcx1 = nullptr;      // the date range ("FhOcx")
    QCheckBox *ChkPintarClas = nullptr;
    QCheckBox *ChkDetalle = nullptr;
    QComboBox *CmbMoneda = nullptr;
    QComboBox *CmbUnegocio = nullptr;
    QComboBox *cmbFranquicia = nullptr;
    QComboBox *CmbConfig = nullptr;   // saved analysis layouts: hidden, nothing selected
    QPushButton *CmdConfig = nullptr;          // shows and hides the layouts' frame: hidden
    FrmConfiguracion *Configuracion = nullptr;  // the saved analysis layouts' frame
    QPushButton *CmdCancelar = nullptr;
    QLabel *LblEstadoDet = nullptr;   // the run's status text
    PanelNavegador &wbExplorer() { return *navegador_; }
    // The grouping of the saved layout last loaded (" group by " + columns).
    QString AgrupamientoConfig;

    // ---- start-up and close-down
    void CargarBotones();
    void OcultarBarrasAnteriores();
    void Inicializa();
    void DatosUsuario();
    void DatosCliente();
    void FinalizarAplicacion();
    QString TituloConsulta() const { return QStringLiteral("Consulta de Comprobantes de Venta"); }

    // ---- report tree, parameter panel and list columns
    void ArmarTreeCRM();
    // The tree of the side pClientes names, when the tree shows the other
    // one (an account of the other side was entered).
    void ArbolDelLado();
    void TreeView1_NodeClick(QTreeWidgetItem *nodo);
    // The key of the selected node; empty when none is selected.
    QString ClaveSeleccionada() const;
    // Selects the node of a key (letter case ignored) or, by position in the
    // order the nodes were added, the n-th node; false when there is none.
    bool SeleccionaNodo(const QString &clave);
    bool SeleccionaNodoPorPosicion(int posicion);
    void InicializaLst(const QString &Tipo);

    // ---- parameter fields: typing, validation and lookups
    // (panel_parametros_campos.cpp)
    BusquedaCodigo *BusquedaCodigo1 = nullptr;   // the code search over the fields
    int IndiceCampoActual = 0;                   // the field that last had the focus
    QWidget *CampoActual = nullptr;
    bool ValidacionFallida = false;
    // Tests the field's value (branch and number padding, the account and its
    // seller); ValidacionFallida tells whether it was refused.
    void CampoValida(QWidget *texto);
    // The lookup of the field of IndiceCampoActual (F5, "CONSULTAR").
    void ConsultarCampo();
    // A multiple-choice lookup: the chosen codes joined by "," into the field
    // of data field DataFld.
    void ConsultaSelectiva(const QString &DataFld, const QString &CampoDevuelto, const QString &sql);
    // The window is being destroyed (its controls' handlers then do nothing).
    bool Cerrando() const { return cerrando_; }
    void txtfields_GotFocus(int Index);
    void txtfields_LostFocus(int Index);
    // Key down in a field; true when the key was handled (Enter, Up, Down).
    bool txtfields_KeyDown(int Index, int KeyCode);
    void txtfields_KeyUp(int Index, int KeyCode, bool tecladoNumerico = false);
    void BusquedaCodigo1_CodigoSeleccionado();
    // The focus left the code search for another control: it closes.
    void BusquedaCodigo1_LostFocus();
    // The account's name as the account field's code changes, by typing, a
    // choice or a lookup: a code of no account clears it, with no message
    // (leaving the field says it, DatosCliente).
    void NombreSigueCuenta();
    void F5_Pulsada();

    // ---- pages and page commands
    void NavegarA(const QString &strURL);
    void CrearTemp();
    void CrearTempNew();
    void writeStyleCSS(const QString &strDirectorio);
    clsConsCptesVtas &Paginas();
    void UtilNet1_click(const QString &BTag);
    void Toolbar1_ButtonClick(const QString &clave);
    void Toolbar2_ButtonClick(const QString &clave);
    void EjecutaAccion(AccionPagina accion);
    void CmdAcepta_Click();
    // The run dispatcher: the producer of the key's page. A voucher type typed
    // in the panel takes precedence and replaces the key.
    void Ejecutar(QString &Cual);
    // The report-form bridge: runs the ranking form ("RANKING") or the
    // statements form ("CTACTE", "VENTAS") hidden, its report shown as the
    // page (puente_formularios.h).
    // The date fields of a report key: hidden for the balance keys
    // ("CTACTE", "CTACTEUN"), shown for any other. Of what it names, only the
    // date-range control is this window's. Nothing in the window calls it.
    void CamposVisibles(const QString &Cual);
    void EnviarParametros(const QString &Agrupar, const QString &Tipo);
    PuenteFormularios &puente();
    bool Ejecutando() const { return ejecutando_; }
    // The customer pages of a report key (debt detail, cheques, events,
    // voucher lists, the chart keys' start page) into the current page file,
    // shown in the browser pane (carga_comprobantes.h).
    void CargarComprobantes(const QString &QueComprobante);
    // The older twin, with the pane it sets and the voucher summary for a
    // key of no branch when Todos; nothing calls it.
    void CargarComprobantes2(const QString &QueComprobante, QWidget *wbExplorer, bool Todos);
    void cmdCancelar_Click();
    // The list view ListView1 to a new workbook, every item, no date
    // column, in landscape; shown with the spreadsheet program.
    void ExportarListaExcel();
    // What the exports are given: the wait banner when none is set, where
    // the shown workbooks go and how they are opened (tests set their own).
    EntornoExcel entornoExcel;
    void CmdConfig_Click();
    void CmdEnviarMail_Click();
    void BuscarTexto();
    void VistaPreliminar();
    void ImprimirPagina();
    void ConfigurarImpresora();
    void NavegarPrimeraPagina();
    void NavegarSegundaPagina();
    // A followed link of a page: read from its own text and handed to the
    // link handler (manejador_enlaces.h); the pane never goes there.
    void wbExplorer_BeforeNavigate2(const QUrl &url);

    // ---- what the link handler needs of the window
    Panel PanelActual() const override;
    void PonCuenta(const QString &cuenta) override;
    void CorrePlanilla(const QString &clave) override;
    void MuestraTabla(const QString &titulo, const QString &sql, const QVariantList &valores) override;

    // ---- windows that page links open (AbridorVentanas): each window's
    // issue replaces the "not available" line with the window's call.
    void AbreDetalleComprobante(const QString &tc, const QString &sucursal, const QString &numero,
                                const QString &letra, bool esVenta) override;
    void AbreArticulosVendidos(const QString &cuentaDesde, const QString &cuentaHasta, const QString &fechaDesde,
                               const QString &fechaHasta, const QString &articulo) override;
    void AbreNuevaNovedad(const QString &cuenta, const QString &tarea) override;

    // ---- layout and side panel
    void Redimensionar();
    void CmdContraer_Click();
    // The tree's width set by a drag of the divider (kept within bounds).
    void ArrastraDivisor(double anchoArbol);
    void PonerEnEstadoCero();
    void PonerEnEstadoUno();

    // ---- state, for reading
    bool IncluyeProformas() const { return incluyeProformas_; }
    QString VendedorUsuario() const { return vendedorUsuario_; }
    bool Finalizando() const { return finalizando_; }
    int EstadoPanel() const { return estadoPanel_; }
    bool PanelMoviendose() const { return panelMoviendose_; }
    QString PrimeraPagina() const { return primeraPagina_; }
    QString SegundaPagina() const { return segundaPagina_; }
    QString &PaginaMail = planilla.ArchivoParaMail;
    QString &ArchEstilo = planilla.ArchivoEstilo;
    bool &CancelarCarga = planilla.CancelarProceso;
    bool &ExportarExcel = planilla.ExportarExcel;
    ModosTablaConsulta modosTabla;   // the query table page's two modes
    const DisposicionVentana &disposicion() const { return disposicion_; }

    // The run of a report key; until a producer is set, the operator is told
    // that the report is not available.
    std::function<void(const QString &clave)> ejecutor;
    // The send window of the mail command; empty: the sending form
    // (FrmEnviar), modeless.
    std::function<void(const EnvioPagina &envio)> abreEnvio;

    // ---- the generic report runner: one report file with its selection
    // formula, up to five formula lines, sort fields and up to three
    // subreports, run over the session's open connection to the destination
    // the report control holds; and the prepared report to the screen or the
    // printer of the report-output component.
    void Reporte(const QString &NombreRep, QStringList &Orden, const QString &Formula,
                 const std::optional<QString> &TituloParametro = std::nullopt,
                 const std::optional<QString> &TituloParametro1 = std::nullopt,
                 const std::optional<QString> &TituloParametro2 = std::nullopt,
                 const std::optional<QString> &TituloParametro3 = std::nullopt,
                 const std::optional<QString> &TituloParametro4 = std::nullopt, const QString &SR1 = {},
                 const QString &SR2 = {}, const QString &SR3 = {});
    void ImprimeReporte();
    ControlReporte CrystalReport1;

    // The statements and sales/purchase form of the bridge, loaded in the
    // window's mode (EsPara).
    Rp_VentasCompras &FormVentasCompras();

signals:
    // A followed link of a page, read as a command (it never navigates).
    void comandoPagina(const ComandoEnlace &comando);
    // The load step has ended (also when one of its steps failed or left early).
    void cargaHecha();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void creaControles();
    EntornoExcel entornoDeExcel() const;
    void creaPanelParametros();
    void disponeParametros(bool enPanel);
    void ubicaParametros();
    double anchoPanelAbierto();
    void anchoArbolSegunTextos();
    void conectaCampos();
    void desconectaCampos();
    void aplicaDisposicion();
    void midePantalla(double &anchoVentana, double &anchoInterior, double &altoInterior);
    void Form_Resize();
    void Form_Activate();
    void Form_MouseMove();
    void PicParametros_MouseDown();
    void ponAnchoPanel(double twips);
    void ubicaLeyendaPanel();
    void GuardaLugar();
    void avisa(const QString &mensaje);
    void ejecutaPlanilla(const QString &clave);
    // The sheets a long page is shown in, its first one as soon as it is written.
    EscritorPagina::OpcionesHojas opcionesHojas();
    void informeNoDisponible(const QString &clave);
    void ventanaNoDisponible(const QString &que);
    void cargaPaginasCliente(const PlanCargaComprobantes &plan, QWidget *pane);

    std::unique_ptr<PanelNavegador> navegador_;
    std::unique_ptr<DLL_DialogoImpresora> DlgImpresora;   // created on first use
    std::unique_ptr<clsConsCptesVtas> paginas_;
    std::unique_ptr<PuenteFormularios> puente_;   // created on first use
    cLogo Logo;
    DisposicionVentana disposicion_;
    QWidget *superficie_ = nullptr;   // the window's own surface
    bool cerrando_ = false;           // the window is being destroyed: its controls' handlers do nothing
    QString vendedorUsuario_;
    bool finalizando_ = false;
    bool cargaHecha_ = false;
    bool lugarGuardado_ = false;
    QString cuentaRazonSocial_;   // the account whose name lblRazonSocial shows
    double anchoArbolArrastre_ = 0;   // the tree's width when a drag began
    bool anchoArbolElegido_ = false;  // the user set the tree's width by a drag (this run or an earlier one)
    bool ejecutando_ = false;   // a run is writing its page: no second run starts
    bool incluyeProformas_ = false;
    int estadoPanel_ = 0;
    bool panelMoviendose_ = false;
    QString primeraPagina_;
    QString segundaPagina_;
    QVector<QTreeWidgetItem *> nodosEnOrden_;   // the tree's nodes in the order they were added
    bool parametrosEnPanel_ = false;   // the parameter fields one under another, in the open side panel
    bool ladoArbol_ = true;   // the side whose nodes the tree holds (pClientes when it was built)
};
