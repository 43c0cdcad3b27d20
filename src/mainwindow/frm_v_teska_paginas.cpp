// The main window's pages and page commands: the page files and the
// browser pane, the links read from the pages, the windows they open, the
// run command and dispatcher, the exports, the mail and the print commands.

#include "mainwindow/frm_v_teska.h"

#include "ui/vista_previa/corredor_reportes.h"
#include "ui/vista_previa/impresion_reporte.h"

#include "core/acceso_usuario.h"
#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "events/frm_novedades.h"
#include "sending/frm_enviar.h"
#include "mainwindow/arbol_reportes.h"
#include "mainwindow/arranque_ventana.h"
#include "mainwindow/columnas_lista.h"
#include "mainwindow/despacho_informes.h"
#include "mainwindow/eventos_espaciados.h"
#include "mainwindow/frm_configuracion.h"
#include "mainwindow/frm_v_teska_twips.h"
#include "mainwindow/geometria_ventana.h"
#include "mainwindow/grafico_ventas.h"
#include "mainwindow/listas_principal.h"
#include "mainwindow/panel_parametros.h"
#include "mainwindow/puente_formularios.h"
#include "pages/archivo_pagina.h"
#include "pages/export/exportar_excel.h"
#include "pages/frm_articulos.h"
#include "pages/listado_comprobantes.h"
#include "pages/marco_pagina.h"
#include "reportkeys/motor_planilla.h"
#include "reportkeys/pagina_planilla.h"
#include "reportkeys/procedimientos_informes.h"
#include "ui/framework/cartel_display.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/framework/fh_ocx.h"
#include "ui/search/busqueda_codigo.h"
#include "ui/toolbars/twips.h"
#include "ui/toolbars/utilnet.h"
#include "vouchers/viewer/frm_visor_detalle.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using VentanaPrincipalTwips::px;
using VentanaPrincipalTwips::twips;

// ---- pages ----------------------------------------------------------------

clsConsCptesVtas &FrmV_TESKA::Paginas()
{
    // Made on first use and then kept by the window, so what a caller sets on it stays until it is
    // set again; cargaPaginasCliente does so at each load.
    if (!paginas_) paginas_ = std::make_unique<clsConsCptesVtas>();
    return *paginas_;
}

// Shows a finished page in the pane. The writers' callers come here last, once the file in
// ArchTemp is complete.
void FrmV_TESKA::NavegarA(const QString &strURL)
{
    EjecutaIgnorandoErrores({[&] {
        // A page written in sheets is shown in them: whole, it would not fit the pane.
        const QUrl url = UrlNavegarA(strURL);
        // Only a local file can have sheets beside it. Any other address gets an empty list and is
        // loaded as a single page.
        const QStringList hojas = url.isLocalFile() ? PaginasCorrida::Hojas(url.toLocalFile()) : QStringList();
        // The closing true says that the page is complete; during a run, the notice in
        // opcionesHojas passes h.completa in its place.
        if (!hojas.isEmpty()) navegador_->NavegaHojas(url.toLocalFile(), hojas, true);
        else navegador_->Navega(url);
    }});
    // A page shown is seen: the pane comes back from behind the chart of an
    // earlier run (the chart's own start page loads while the chart shows).
    if (MSChart1->isHidden()) navegador_->widget()->show();
    PaginasCorrida::Muestra(navegador_->widget(), strURL);
}

// The options for writing a long page in sheets: the row limits, and a notice that shows the
// sheets in the pane while the rest is still being written. The notice captures this, so the
// window has to outlive the writer that uses it.
EscritorPagina::OpcionesHojas FrmV_TESKA::opcionesHojas()
{
    EscritorPagina::OpcionesHojas o;
    o.filasPorHoja = FilasPorHojaPaginas();
    o.filasPrimeraHoja = FilasPrimeraHojaPaginas();
    o.aviso = [this](const EscritorPagina::Hojas &h) {
        if (h.archivos.isEmpty()) return;
        navegador_->NavegaHojas(h.pagina, h.archivos, h.completa);
        PaginasCorrida::Muestra(navegador_->widget(), h.pagina);
        // The browser loads through this thread, which the writer leaves only
        // now and then: the first sheet is put on screen before the writer
        // goes on with the rest (for a few seconds at most).
        if (h.archivos.size() == 1 && !h.completa && navegador_->cargando()) {
            // A nested loop: the pane is looked at every 10 ms and the loop ends once loading is
            // over. It handles the operator's clicks and keys too, and it is ejecutando_ that
            // turns away a second run or a link arriving meanwhile.
            QEventLoop espera;
            QTimer mira;
            connect(&mira, &QTimer::timeout, &espera, [&] {
                if (!navegador_->cargando()) espera.quit();
            });
            mira.start(10);
            // The loop is the shot's context object: if loading ends sooner, say after 200 ms, the
            // loop is destroyed on leaving this block and the pending shot is dropped with it.
            QTimer::singleShot(3000, &espera, &QEventLoop::quit);
            espera.exec();
        }
    };
    return o;
}

// Prepares a new page file and blanks the pane. It has to run before the writer, which takes its
// path from ArchTemp, and before the NavegarA that shows the result.
void FrmV_TESKA::CrearTemp()
{
    DirTemp = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal());
    const QString nombre = NombrePaginaCRM(QTime::currentTime());
    const QString reservado = ReservaArchivoPagina(DirTemp, nombre);
    // When no file could be reserved the plain name is used, so ArchTemp has a path in either
    // case.
    ArchTemp = reservado.isEmpty() ? DirTemp + nombre : reservado;
    PaginasCorrida::Registra(reservado);
    // Remembers the first two pages made since both were last empty. With pages A, B and C made in
    // turn, A is the first, B the second, and C changes neither. The Resumen branch of Ejecutar
    // empties both to start again.
    if (primeraPagina_.isEmpty()) primeraPagina_ = ArchTemp;
    else if (segundaPagina_.isEmpty()) segundaPagina_ = ArchTemp;
    writeStyleCSS(DirTemp);
    navegador_->Navega(QUrl(QStringLiteral("about:blank")));
    navegador_->widget()->show();
}

void FrmV_TESKA::CrearTempNew()
{
    // The page is prepared from the state in planilla before the pane is blanked, so the earlier
    // page does not stay on view while the new one is made.
    PreparaPaginaPlanilla(planilla);
    navegador_->Navega(QUrl(QStringLiteral("about:blank")));
    navegador_->widget()->show();
}

// The call inside needs its leading colons: this member hides the free function of the same name,
// and without them the three arguments would not match.
void FrmV_TESKA::writeStyleCSS(const QString &strDirectorio)
{
    ::writeStyleCSS(planilla, Contexto().gBase(), strDirectorio);
}

void FrmV_TESKA::NavegarPrimeraPagina()
{
    if (!primeraPagina_.isEmpty()) NavegarA(primeraPagina_);
}

void FrmV_TESKA::NavegarSegundaPagina()
{
    if (!segundaPagina_.isEmpty()) NavegarA(segundaPagina_);
}

void FrmV_TESKA::wbExplorer_BeforeNavigate2(const QUrl &url)
{
    // Every followed link is a command: the pane has already refused to go
    // there. It is read from its own text only, never from the page's folder.
    const ComandoEnlace c = LeeEnlace(url);
    // Sent before the test for a running report, so whoever listens also hears of the links that
    // are then turned away.
    emit comandoPagina(c);
    if (ejecutando_) {
        // A page is being written: its links wait for it.
        statusBar()->showMessage(QStringLiteral("Espere a que termine el informe en curso."));
        return;
    }
    // Held while the link is carried out, because the handler may write a page and let events run.
    // Until it is lowered, other links get the message above and CmdAcepta_Click returns at once.
    ejecutando_ = true;
    ManejadorEnlaces(Contexto().gBase(), planilla, modosTabla, *this).Maneja(c);
    ejecutando_ = false;
}

// A reading of the panel for the link handler, taken without changing the window.
VentanaEnlaces::Panel FrmV_TESKA::PanelActual() const
{
    Panel p;
    p.desde = FhOcx1->Fh_Desde.trimmed();
    p.hasta = FhOcx1->Fh_Hasta.trimmed();
    p.cuenta = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields))).trimmed();
    p.claveNodo = ClaveSeleccionada();
    p.cuentaInicio = pQueCLiente;
    // toLocalFile gives an empty text for an address that is not a file, such as the blank page
    // CrearTemp loads.
    p.pagina = navegador_->urlActual().toLocalFile();
    return p;
}

void FrmV_TESKA::PonCuenta(const QString &cuenta)
{
    // Writes the code into the account field. The next CmdAcepta_Click compares that field with
    // cuentaRazonSocial_ and, if they differ, looks up the customer's details.
    PonTextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields)), cuenta);
}

void FrmV_TESKA::CorrePlanilla(const QString &clave)
{
    // Goes straight to the planilla: while a link is being handled ejecutando_ is up, and
    // CmdAcepta_Click would return without running. It also passes over Ejecutar's date check and
    // its rule that typed voucher types come first.
    ejecutaPlanilla(clave);
}

void FrmV_TESKA::MuestraTabla(const QString &titulo, const QString &sql, const QVariantList &valores)
{
    // Gives the table a file of its own, so the page that held the link is not overwritten. The
    // values travel apart from the SQL text, in the order of the call.
    CrearTemp();
    writeHTML(Contexto().gBase(), ArchTemp, titulo, sql, valores, modosTabla, EventosEspaciados(), {},
              opcionesHojas());
    NavegarA(ArchTemp);
}

// ---- windows that page links open ------------------------------------------

void FrmV_TESKA::AbreDetalleComprobante(const QString &tc, const QString &sucursal, const QString &numero,
                                        const QString &letra, bool esVenta)
{
    MuestraDetalleComprobante(tc, sucursal, numero, letra, esVenta);
}

void FrmV_TESKA::AbreArticulosVendidos(const QString &cuentaDesde, const QString &cuentaHasta,
                                       const QString &fechaDesde, const QString &fechaHasta, const QString &articulo)
{
    // One shared window serves every link: a later link fills it again and brings it to the front
    // instead of opening another.
    FrmArticulos &v = FrmArticulos::Instancia();
    v.entorno.procesaEventos = EventosEspaciados();
    // A failure of the page is the page's own report; the window shows all the same.
    EjecutaIgnorandoErrores({[&] { v.Mostrar(cuentaDesde, cuentaHasta, fechaDesde, fechaHasta, articulo); }});
    v.show();
    v.raise();
}

void FrmV_TESKA::AbreNuevaNovedad(const QString &cuenta, const QString &tarea)
{
    MuestraNuevaNovedad(cuenta, tarea, this);
}

void FrmV_TESKA::ventanaNoDisponible(const QString &que)
{
    Cajas().Muestra(que + QStringLiteral(" todavia no esta disponible."), EstiloCaja::Informacion,
                    QStringLiteral("Aviso al operador"));
}

// ---- page commands --------------------------------------------------------

void FrmV_TESKA::UtilNet1_click(const QString &BTag)
{
    // The three bars each translate their own tag or key into an AccionPagina, and EjecutaAccion
    // carries it out. A new button needs its translation there and, if the action is new, a case
    // in that switch.
    EjecutaAccion(AccionUtilNet(BTag));
}

void FrmV_TESKA::Toolbar1_ButtonClick(const QString &clave)
{
    EjecutaAccion(AccionToolbar1(clave));
}

void FrmV_TESKA::Toolbar2_ButtonClick(const QString &clave)
{
    EjecutaAccion(AccionToolbar2(clave));
}

void FrmV_TESKA::EjecutaAccion(AccionPagina accion)
{
    EjecutaIgnorandoErrores({[&] {
        switch (accion) {
        case AccionPagina::Ninguna: break;
        case AccionPagina::Ejecutar: CmdAcepta_Click(); break;
        case AccionPagina::Atras: navegador_->Atras(); break;
        case AccionPagina::Adelante: navegador_->Adelante(); break;
        // sinLibro is worked out before the run, because the run lets events in and the tree or
        // the fields could change meanwhile. It is false while another report runs:
        // CmdAcepta_Click then returns at once, and the message would speak of a page that was not
        // shown.
        case AccionPagina::Excel: {
            // Only the planillas have a workbook (a voucher type typed lists
            // vouchers instead): any other report shows its page, and the
            // operator is told that is all.
            const bool sinLibro =
                !ejecutando_ &&
                (RamaDeClave(ClaveSeleccionada(), pClientes) != RamaInforme::Planilla ||
                 !TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("tc_origen"), txtfields))).trimmed().isEmpty());
            // The flag is raised just for this call, so that the same run command serves both the
            // page and the workbook.
            ExportarExcel = true;
            CmdAcepta_Click();
            ExportarExcel = false;
            if (sinLibro)
                Cajas().Muestra(QStringLiteral("Este informe no se exporta a Excel: se muestra en la pagina."),
                                EstiloCaja::Informacion, QStringLiteral("Aviso al operador"));
            break;
        }
        case AccionPagina::Buscar: BuscarTexto(); break;
        case AccionPagina::Pantalla: VistaPreliminar(); break;
        case AccionPagina::Impresora: ImprimirPagina(); break;
        case AccionPagina::ConfigurarImpresora: ConfigurarImpresora(); break;
        case AccionPagina::Compartir: CmdEnviarMail_Click(); break;
        case AccionPagina::Consultar: ConsultarCampo(); break;
        case AccionPagina::Cerrar:
            FinalizarAplicacion();
            close();
            break;
        }
    }});
    // Lowered again outside the steps: if the run was left early, the line after it was not
    // reached, and the next plain run would still be taken for an export.
    ExportarExcel = false;
}

void FrmV_TESKA::CmdAcepta_Click()
{
    // One run at a time: the page writer lets events run, and a second F9
    // arriving meanwhile is dropped.
    if (ejecutando_) return;
    ejecutando_ = true;
    const auto campo = [this](const char *dataField) {
        return txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), txtfields));
    };
    // Declared outside the steps because one step fills it and later ones read it. Ejecutar takes
    // it by reference and may replace it with the voucher types typed.
    QString clave;
    EjecutaIgnorandoErrores({
        [&] { CancelarCarga = false; },
        [&] {
            // A search box open under a field closes: the run takes the fields as they are.
            if (BusquedaCodigo1 && BusquedaCodigo1->isVisible()) BusquedaCodigo1->hide();
        },
        [&] {
            // Shown with the run's first round of events: painting the window
            // (with its pane) costs about a tenth of a second on a machine
            // without a graphics card, which the first rows would wait for.
            LblEstadoDet->setText(QStringLiteral("Cargando Comprobantes... Espere por favor..."));
        },
        [&] { clave = ClaveSeleccionada(); },
        [&] {
            // An account typed and run without leaving its field: its name
            // replaces the one shown.
            if (TextoControl(campo("CODIGO")).trimmed() != cuentaRazonSocial_) DatosCliente();
        },
        [&] {
            // With detail ticked, no account and no types typed, the keys CPTES and D get the
            // default types. The text goes into the field itself, so Ejecutar finds it there and
            // lists those types instead of following the key's branch.
            QWidget *tipos = campo("tc_origen");
            if (ChkDetalle->isChecked() && TextoControl(campo("CODIGO")).isEmpty() &&
                (clave.compare(QStringLiteral("CPTES"), Qt::CaseInsensitive) == 0 ||
                 clave.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0) &&
                TextoControl(tipos).isEmpty())
                PonTextoControl(tipos, kTiposComprobantePorDefecto);
        },
        [&] {
            // A function set in ejecutor takes the place of Ejecutar and receives the same key.
            if (ejecutor) ejecutor(clave);
            else Ejecutar(clave);
        },
        [&] { LblEstadoDet->setText(QStringLiteral("Finalizado")); },
    });
    ejecutando_ = false;
}

// Carries out one report key. Voucher types typed in the panel come before the key and lead to the
// listing; otherwise the branch of the key decides. CmdAcepta_Click calls it with ejecutando_
// already up, and the branches count on that while they let events run.
void FrmV_TESKA::Ejecutar(QString &Cual)
{
    // The list counts from 0 and the currency from 1: the first entry gives "1", and a list with
    // nothing selected, index -1, gives "0".
    planilla.MonedaPlanilla = QString::number(CmbMoneda->currentIndex() + 1);
    // Dates typed and not yet confirmed count; a text that is not a date stops the run.
    if (!FhOcx1->TomaFechas()) return;
    const auto texto = [this](const char *dataField) {
        return TextoControl(txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), txtfields))).trimmed();
    };
    // The voucher listing, with the key as type filter: into a page file of
    // its own, so that the page shown before stays as it was.
    const auto listado = [&] {
        FiltrosListadoComprobantes f;
        f.Titulo = TituloConsulta();
        f.Fecha_Desde = FhOcx1->Fh_Desde.trimmed();
        f.Fecha_Hasta = FhOcx1->Fh_Hasta.trimmed();
        // Both ends of the account range are the one code typed, so the listing covers that
        // account; an empty field leaves both ends empty.
        f.Cuenta_Desde = f.Cuenta_Hasta = texto("CODIGO");
        // Cual is captured by reference, so the filter is whatever it holds when listado is
        // called, not when it is defined.
        f.Tc_Origen = Cual;
        f.Suc_Origen = texto("suc_origen");
        f.Numero_Origen = texto("numero_origen");
        f.Letra_Origen = texto("letra_origen");
        f.ConDetalle = ChkDetalle->isChecked();
        f.Vendedor = texto("IdVendedor");
        EntornoListado entorno;
        entorno.procesaEventos = EventosEspaciados();
        // The writer gets the address of the flag, not its value: cmdCancelar_Click raises it
        // during one of the rounds of events, and the writer can see the change in the middle of
        // its work.
        entorno.cancelar = &CancelarCarga;
        CrearTemp();
        writeHTMLOrg(Contexto().gBase(), ArchTemp, f, entorno);
        NavegarA(ArchTemp);
    };
    const QString tipos = texto("tc_origen");
    // The chart of an earlier run does not stay over the page of another key.
    if (const RamaInforme rama = RamaDeClave(Cual);
        !tipos.isEmpty() || (rama != RamaInforme::GraficoVentas && rama != RamaInforme::GraficoCobranzas))
        MSChart1->hide();
    if (!tipos.isEmpty()) {
        // Has to come before the call, since listado reads its type filter from Cual.
        Cual = tipos;
        listado();
        return;
    }
    switch (RamaDeClave(Cual, pClientes)) {
    case RamaInforme::Planilla: ejecutaPlanilla(Cual); break;
    case RamaInforme::ListadoCpte: listado(); break;
    case RamaInforme::Listado:
        // The listing of a voucher key is the page the mail command offers.
        listado();
        // listado has just made a new file through CrearTemp, so ArchTemp is that listing. The
        // ListadoCpte branch writes the same kind of page but leaves PaginaMail alone.
        PaginaMail = ArchTemp;
        break;
    case RamaInforme::Resumen: {
        // Emptied before CrearTemp, so that the summary written below becomes the first remembered
        // page.
        segundaPagina_.clear();
        primeraPagina_.clear();
        TreeView1->setEnabled(false);
        const QString cuenta = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields)));
        const CondicionPlanilla c = CondicionResumen(cuenta, FhOcx1->Fh_Desde, FhOcx1->Fh_Hasta);
        Titulo = QStringLiteral("Analisis de Ventas");
        TreeView1->setEnabled(true);
        MSChart1->hide();
        wbExplorer().widget()->show();
        // Without a configuration found, AgrupamientoConfig keeps the value it had.
        if (const auto config = CargaConfig(CmbConfig->currentText(), FhOcx1->Fh_Desde, FhOcx1->Fh_Hasta, cuenta))
            AgrupamientoConfig = config->agrupamiento;
        CrearTemp();
        modosTabla.TotalizarColumnas = true;
        writeStyleCSS(DirTemp);
        RegistraProcedimientosInformes();
        writeHTML(Contexto().gBase(), ArchTemp, Titulo, SentenciaResumen(c), c.valores, modosTabla,
                  EventosEspaciados(), {}, opcionesHojas());
        NavegarA(ArchTemp);
        break;
    }
    case RamaInforme::Paginas:
        // The tree is disabled while the page is written: events run meanwhile, and a click could
        // otherwise move the selection to another report.
        TreeView1->setEnabled(false);
        CargarComprobantes(Cual);
        TreeView1->setEnabled(true);
        MSChart1->hide();
        break;
    case RamaInforme::GraficoVentas:
    case RamaInforme::GraficoCobranzas:
        // Shown before the page is loaded: NavegarA brings the pane forward only while the chart
        // is hidden, so in the other order the pane would come up as well.
        MSChart1->show();
        TreeView1->setEnabled(false);
        CargarComprobantes(Cual);
        TreeView1->setEnabled(true);
        // The sales figures are read after the start page has been written and the tree is enabled
        // again; the query takes the panel's dates and account.
        if (RamaDeClave(Cual) == RamaInforme::GraficoVentas) {
            const CondicionPlanilla g =
                SentenciaGraficoVentas(FhOcx1->Fh_Desde, FhOcx1->Fh_Hasta, texto("CODIGO"));
            EjecutaPasos(QStringLiteral("CargarMsChart"), {[&] {
                MSChart1->CargarMsChart(Contexto().gBase(), g.texto, g.valores, QStringLiteral("Ventas"));
            }});
        }
        break;
    case RamaInforme::PuenteRanking: EnviarParametros(AgruparDeClave(Cual), QStringLiteral("RANKING")); break;
    case RamaInforme::FiltrosArticulos: puente().MasFiltrosArticulos(); break;
    case RamaInforme::PuenteVentas:
        // What follows the prefix names the grouping: a key RESUMEN_ABC sends ABC.
        EnviarParametros(Cual.mid(QStringLiteral("RESUMEN_").size()), QStringLiteral("VENTAS"));
        break;
    case RamaInforme::FiltrosResumen: puente().MasFiltrosResumen(); break;
    default: informeNoDisponible(Cual); break;
    }
}

void FrmV_TESKA::CamposVisibles(const QString &Cual)
{
    // The two current-account keys hide the date range, in capitals or small letters; any other
    // key shows it.
    const bool visible = Cual.compare(QStringLiteral("CTACTE"), Qt::CaseInsensitive) != 0 &&
                         Cual.compare(QStringLiteral("CTACTEUN"), Qt::CaseInsensitive) != 0;
    FhOcx1->setVisible(visible);
}

void FrmV_TESKA::EnviarParametros(const QString &Agrupar, const QString &Tipo) { puente().EnviarParametros(Agrupar, Tipo); }

Rp_VentasCompras &FrmV_TESKA::FormVentasCompras() { return puente().VentasCompras(); }

PuenteFormularios &FrmV_TESKA::puente()
{
    // Made on first use and kept by the window, to which it holds a reference.
    if (!puente_) puente_ = std::make_unique<PuenteFormularios>(*this);
    return *puente_;
}

// Runs a planilla key: reads the whole panel into p, tests that the key yields a query, sets up
// the callbacks the engine needs, and shows the page according to the result.
void FrmV_TESKA::ejecutaPlanilla(const QString &clave)
{
    const auto texto = [this](const char *dataField) {
        return TextoControl(txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), txtfields)));
    };
    ParametrosInforme p;
    p.panel.desde = FhOcx1->Fh_Desde;
    p.panel.hasta = FhOcx1->Fh_Hasta;
    QWidget *vendedor = txtfields.value(gTexto().ClsID(QStringLiteral("IdVendedor"), txtfields));
    p.panel.vendedores = TextoControl(vendedor);
    // isHidden, not isVisible: it tells whether the field itself was hidden, and does not depend
    // on the window around it being on screen.
    p.panel.vendedorVisible = vendedor && !vendedor->isHidden();
    p.panel.cuenta = texto("CODIGO");
    p.panel.unidadNegocio = CmbUnegocio->currentText();
    p.panel.articulo = texto("IdArticulo");
    const QTreeWidgetItem *n = TreeView1->currentItem();
    p.nodo = n ? n->text(0) : QString();
    p.moneda = CmbMoneda->currentText();
    p.franquicia = cmbFranquicia->currentText();
    p.tiposComprobante = texto("tc_origen");
    p.sucursal = texto("suc_origen");
    p.numero = texto("numero_origen");
    p.letra = texto("letra_origen");
    // The order of the two tests matters: a key that is not a planilla's never reaches
    // ArmaPlanilla. A planilla key that gives an empty SQL text ends in the same message.
    if (!EsClavePlanilla(clave) || ArmaPlanilla(clave, p, planilla).sentencia.sql.isEmpty()) {
        // Article, tax-book and period keys are produced elsewhere.
        informeNoDisponible(clave);
        return;
    }
    RegistraProcedimientosInformes();
    EntornoPlanilla entorno;
    entorno.unidadVisible = !CmbUnegocio->isHidden();
    entorno.unidadNegocio = CmbUnegocio->currentText();
    entorno.pintarClasificacion = ChkPintarClas->isChecked();
    // Trimmed only for this test: a field of blanks counts as empty, while p keeps the text as
    // typed.
    entorno.tipoComprobanteVacio = p.tiposComprobante.trimmed().isEmpty();
    entorno.estado = [this](const QString &t) { statusBar()->showMessage(t); };
    entorno.procesaEventos = EventosEspaciados();
    entorno.hojas = opcionesHojas();
    // Called by the engine with the query it has built. SQL and values are passed on together, so
    // the workbook is made from the same query.
    entorno.exportaExcel = [this](const SentenciaPlanilla &sentencia, const QString &titulo) {
        ModExportarExcel(entornoDeExcel()).ExportarExcelPorRS(Contexto().gBase(), {sentencia.sql, sentencia.valores}, 0,
                                                              titulo, QString(), QString());
    };
    PlanPlanilla plan;
    const ResultadoPlanilla r = IniciaPlanilla(Contexto().gBase(), clave, p, planilla, entorno, &plan);
    if (r.excelNoDisponible) {
        // The page shown stays as it was.
        Cajas().Muestra(QStringLiteral("La exportacion a Excel todavia no esta disponible."), EstiloCaja::Informacion,
                        QStringLiteral("Aviso al operador"));
        return;
    }
    // A complete run with no rows still shows its page, and so does a cancelled one. Only a run
    // with 0 rows that is neither complete nor cancelled leaves the pane as it was.
    if (r.filasLeidas > 0 || r.completa || r.cancelada) NavegarA(ArchTemp);
    FhOcx1->show();
}

void FrmV_TESKA::informeNoDisponible(const QString &clave)
{
    // The operator knows the report by its text in the tree, so that is used first; the key serves
    // only when no node is current. If the name is blank, the message asks for a report to be
    // chosen.
    const QTreeWidgetItem *n = TreeView1->currentItem();
    const QString nombre = n ? n->text(0).trimmed() : clave.trimmed();
    Cajas().Muestra(nombre.isEmpty() ? QStringLiteral("Elija un informe del arbol.")
                                     : QStringLiteral("El informe \"%1\" todavia no esta disponible.").arg(nombre),
                    EstiloCaja::Informacion, QStringLiteral("Aviso al operador"));
}

void FrmV_TESKA::ExportarListaExcel()
{
    ListaExportable lista;
    const QTreeWidgetItem *cabecera = ListView1->headerItem();
    QHeaderView *encabezado = ListView1->header();
    // A hidden column is kept with width 0, so the texts of each row still match their columns.
    // The position counts from 1 in the order on screen: a column dragged to the far left has
    // visual index 0 and is passed as 1.
    for (int c = 0; c < ListView1->columnCount(); ++c)
        lista.columnas.append({cabecera->text(c),
                               ListView1->isColumnHidden(c) ? 0.0 : Twips::PixelesATwips(ListView1->columnWidth(c)),
                               encabezado->visualIndex(c) + 1});
    // Column 0 becomes the element's text and the others its subelements, so a list of 5 columns
    // gives 4 subelements a row, empty cells included.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = ListView1->topLevelItem(i);
        ElementoExportable e;
        e.marcado = it->checkState(0) == Qt::Checked;
        e.texto = it->text(0);
        for (int c = 1; c < ListView1->columnCount(); ++c) e.subelementos << it->text(c);
        lista.elementos.append(e);
    }
    ModExportarExcel(entornoDeExcel()).ExportarListViewAExcel(lista, -1, 0, -1, -1, -1);
}

EntornoExcel FrmV_TESKA::entornoDeExcel() const
{
    // Works on a copy: the shared banner is filled in for this export only, and a banner already
    // set in entornoExcel is kept.
    EntornoExcel e = entornoExcel;
    if (!e.cartel) e.cartel = &gDisplay();
    return e;
}

void FrmV_TESKA::CmdConfig_Click()
{
    // The button's caption is the state: it names what the next click will do. Changing either
    // text means changing it in both branches, since a caption that matches neither does nothing.
    if (CmdConfig->text().compare(QStringLiteral("Ver Config"), Qt::CaseInsensitive) == 0) {
        Configuracion->show();
        CmdConfig->setText(QStringLiteral("Ocultar Config"));
    } else if (CmdConfig->text().compare(QStringLiteral("Ocultar Config"), Qt::CaseInsensitive) == 0) {
        CmdConfig->setText(QStringLiteral("Ver Config"));
        Configuracion->hide();
    }
}

void FrmV_TESKA::cmdCancelar_Click()
{
    // Only raises the flag; the writer that holds its address stops by itself. CmdAcepta_Click
    // lowers it at the start of a run, so a click made while nothing runs does not cancel the next
    // report.
    CancelarCarga = true;
}

void FrmV_TESKA::CmdEnviarMail_Click()
{
    const QString cuenta = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields)));
    // What is sent is PaginaMail, the last page a run offered for mail, which may not be the one
    // now on screen. With nothing prepared the command ends here.
    const std::optional<EnvioPagina> envio = PreparaEnvioPagina(Contexto().gBase(), PaginaMail, ArchEstilo, cuenta);
    if (!envio) return;
    // A function set in abreEnvio receives the prepared mail in place of the sending window.
    if (abreEnvio) abreEnvio(*envio);
    else FrmEnviar::Instancia().EnviarPaginaPrincipal(envio->ArchivoWeb, envio->De, envio->Para, envio->Mensaje,
                                                      envio->archAdjunto);
}

void FrmV_TESKA::BuscarTexto()
{
    EjecutaIgnorandoErrores({[&] {
        // The pane takes the focus first, away from the parameter field or button that had it, so
        // the keys typed next go to the page.
        navegador_->widget()->setFocus();
        navegador_->BuscarTexto();
    }});
}

void FrmV_TESKA::VistaPreliminar()
{
    navegador_->VistaPreliminar();
}

void FrmV_TESKA::ImprimirPagina()
{
    navegador_->Imprimir();
}

void FrmV_TESKA::ConfigurarImpresora()
{
    navegador_->ConfigurarPagina();
}

void FrmV_TESKA::avisa(const QString &mensaje)
{
    MuestraDatosSesion(statusBar(), mensaje);
}
