// The run command and its dispatcher on the demo database, offscreen, with a
// browser pane that only records what it is asked to show.

#include "core/demo_prueba.h"
#include "mainwindow/despacho_informes.h"
#include "mainwindow/frm_v_teska.h"
#include "mainwindow/grafico_ventas.h"
#include "core/configuracion.h"
#include "core/menu_exes.h"
#include "events/frm_novedades.h"
#include "pages/archivo_pagina.h"
#include "pages/escritor_pagina.h"
#include "platform/dialecto_sql.h"
#include "platform/fechas.h"
#include "reportkeys/procedimientos_informes.h"
#include "ui/framework/texto_campos.h"
#include "ui/framework/fh_ocx.h"
#include "pages/frm_articulos.h"
#include "support/lector_xlsx.h"
#include "reports/statements/rp_ventas_compras.h"
#include "vouchers/viewer/frm_visor_detalle.h"
#include "support/navegador_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtCharts/QChart>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class Despacho : public EntornoDemo {
protected:
    void abre(const QString &lanzamiento)
    {
        ASSERT_FALSE(arranca(lanzamiento).has_value());
        auto nav = std::make_unique<NavegadorPrueba>();
        navegador = nav.get();
        ventana = std::make_unique<FrmV_TESKA>(std::move(nav));
        ventana->Form_Load();
        // The voucher viewer that voucher links open gets a mute pane too.
        panelVisor_ = FrmVisorDetalle::fabricaPanel();
        FrmVisorDetalle::fabricaPanel() = [](QWidget *) { return std::make_unique<NavegadorPrueba>(); };
        panelArticulos_ = FrmArticulos::fabricaPanel();
        FrmArticulos::fabricaPanel() = [](QWidget *) { return std::make_unique<NavegadorPrueba>(); };
        // Workbooks go to the test's folder and are "opened" by a recorder.
        ventana->entornoExcel.carpeta = carpetaLibros.path();
        ventana->entornoExcel.abre = [this](const QString &archivo, const std::function<void()> &) {
            libros << archivo;
            return true;
        };
    }
    QTemporaryDir carpetaLibros;
    QStringList libros;
    FrmArticulos::FabricaPanel panelArticulos_;
    void TearDown() override
    {
        ventana.reset();
        delete FrmConsCpteVtasDetalle::InstanciaActual();
        if (panelVisor_) FrmVisorDetalle::fabricaPanel() = panelVisor_;
        delete FrmArticulos::InstanciaActual();
        if (panelArticulos_) FrmArticulos::fabricaPanel() = panelArticulos_;
        EntornoDemo::TearDown();
    }
    // The page the voucher viewer shows; empty when it is not open.
    QString paginaVisor()
    {
        const FrmConsCpteVtasDetalle *v = FrmConsCpteVtasDetalle::InstanciaActual();
        return v && v->isVisible() ? pagina(QUrl::fromLocalFile(v->ArchivoPagina)) : QString();
    }
    FrmVisorDetalle::FabricaPanel panelVisor_;
    QString pagina(const QUrl &url)
    {
        QFile f(url.toLocalFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    NavegadorPrueba *navegador = nullptr;
    std::unique_ptr<FrmV_TESKA> ventana;
};

}  // namespace

TEST(RamaDeClave, TablaDeClaves)
{
    const QList<std::pair<const char *, RamaInforme>> casos{
        {"ccdet", RamaInforme::Planilla},
        {"CTACTEx", RamaInforme::Planilla},
        {"ARTICULOS_FRANQUICIA6", RamaInforme::Planilla},
        {"ART_DETALLE_LIBROIVA_PROFO_UD", RamaInforme::Planilla},
        {"RESUMEN_LIBROIVA", RamaInforme::Planilla},
        {"CPTES", RamaInforme::ListadoCpte},
        {"CHR", RamaInforme::Paginas},
        {"NOVEDADES_0001", RamaInforme::Paginas},
        {"ARCHIVOS_RELACIONADOS", RamaInforme::Paginas},
        {"RESUMEN", RamaInforme::Resumen},
        {"ARTICULOS_FAMILIA3", RamaInforme::PuenteRanking},
        {"ARTICULOS_FILTROS", RamaInforme::FiltrosArticulos},
        {"RESUMEN_CLI_MES", RamaInforme::PuenteVentas},
        {"RESUMEN_FILTROS", RamaInforme::FiltrosResumen},
        {"GRAFICOS_VENTAS", RamaInforme::GraficoVentas},
        {"GRAFICOS_COBRANZAS", RamaInforme::GraficoCobranzas},
        {"ARTICULOS_FRANQUICIA", RamaInforme::Listado},
        {"FC", RamaInforme::Listado},
        {"", RamaInforme::Listado},
        {" CCDET", RamaInforme::Listado},
    };
    for (const auto &[clave, rama] : casos) EXPECT_EQ(int(RamaDeClave(QString::fromLatin1(clave))), int(rama)) << clave;

    // The supplier side: its vouchers and bought articles are the customer
    // pages' (purchase tables); the rest as on the customer side.
    const QList<std::pair<const char *, RamaInforme>> proveedor{
        {"FCC", RamaInforme::Paginas},       {"oc", RamaInforme::Paginas},
        {"OPG", RamaInforme::Paginas},       {"CPTES", RamaInforme::Paginas},
        {"ARTICULOS_VENDIDOS", RamaInforme::Paginas},
        {"CHR", RamaInforme::Paginas},       {"CCDET", RamaInforme::Planilla},
        {"ARTICULOS_RUBRO", RamaInforme::PuenteRanking},
        {"FC", RamaInforme::Listado},
    };
    for (const auto &[clave, rama] : proveedor)
        EXPECT_EQ(int(RamaDeClave(QString::fromLatin1(clave), false)), int(rama)) << clave;
}

TEST_F(Despacho, CuentaDeLanzamientoAbreSuCuentaCorrienteDetallada)
{
    teska::fijaAhoraServidor(QDateTime(QDate(2025, 6, 30), QTime(10, 0)));
    abre(kLanzamientoDemo + QStringLiteral(" @ParametroAdicional=112010001;"));
    teska::fijaAhoraServidor(QDateTime());
    EXPECT_EQ(ventana->ClaveSeleccionada(), QStringLiteral("CCDET"));
    EXPECT_EQ(ventana->LblEstadoDet->text(), QStringLiteral("Finalizado"));
    EXPECT_FALSE(ventana->Ejecutando());
    ASSERT_FALSE(navegador->urls.isEmpty());
    const QUrl ultima = navegador->urls.last();
    EXPECT_EQ(ultima.toLocalFile(), ventana->ArchTemp);
    const QString html = pagina(ultima);
    EXPECT_TRUE(html.contains(QStringLiteral("Periodo 01/04/2025 al 30/06/2025")));
    // The small demo has no movement of this account in those 90 days.
    EXPECT_EQ(ventana->statusBar()->currentMessage(), QStringLiteral("Registros 0"));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body></html>\r\r\n")));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

// Every key of the tree has its producer: none of them answers that its
// report is not available yet.
TEST_F(Despacho, NingunaClaveDelArbolQuedaSinInforme)
{
    abre(kLanzamientoDemo);
    ventana->FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/06/2025"), QStringLiteral("30/06/2025"));
    int probadas = 0;
    for (int posicion = 0; ventana->SeleccionaNodoPorPosicion(posicion); ++posicion) {
        const QString nodo = ventana->TreeView1->currentItem()->text(0);
        cajas.llamadas.clear();
        ventana->CmdAcepta_Click();
        ++probadas;
        for (const auto &llamada : cajas.llamadas)
            EXPECT_FALSE(llamada.mensaje.contains(QStringLiteral("todavia no esta disponible"))) << nodo.toStdString() << ": "
                                                                                                 << llamada.mensaje.toStdString();
        EXPECT_EQ(ventana->LblEstadoDet->text(), QStringLiteral("Finalizado")) << nodo.toStdString();
    }
    EXPECT_GT(probadas, 50);
}

TEST_F(Despacho, PlanillaDesdeElArbolYCancelacion)
{
    abre(kLanzamientoDemo);
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CTACTEx")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    ventana->CmdAcepta_Click();
    ASSERT_FALSE(navegador->urls.isEmpty());
    const QString html = pagina(navegador->urls.last());
    EXPECT_TRUE(html.contains(QStringLiteral("TOTAL FINAL")));
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // A cancel pressed while the page is written stops it; a second run
    // asked for meanwhile does not start.
    int llamadas = 0;
    QObject::connect(ventana->statusBar(), &QStatusBar::messageChanged, ventana.get(), [&](const QString &t) {
        if (!t.startsWith(QStringLiteral("Leyendo"))) return;
        ++llamadas;
        EXPECT_TRUE(ventana->Ejecutando());
        ventana->CmdAcepta_Click();   // dropped
        ventana->cmdCancelar_Click();
    });
    ventana->CmdAcepta_Click();
    EXPECT_EQ(llamadas, 1);
    const QString cancelada = pagina(navegador->urls.last());
    EXPECT_FALSE(cancelada.contains(QStringLiteral("TOTAL FINAL")));
    EXPECT_FALSE(ventana->Ejecutando());
}

// The Excel command on a planilla key: the report becomes a workbook that
// is handed to the spreadsheet program; the page shown stays as it was.
TEST_F(Despacho, ExcelDeUnaPlanillaHaceUnLibroYDejaLaPagina)
{
    abre(kLanzamientoDemo);
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CTACTEx")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    const QString antes = ventana->ArchTemp;
    const qsizetype urls = navegador->urls.size();
    ventana->EjecutaAccion(AccionPagina::Excel);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    ASSERT_EQ(libros.size(), 1);
    EXPECT_TRUE(libros.first().endsWith(QStringLiteral(".xlsx")));
    const QVector<QStringList> celdas = CeldasXlsx(libros.first());
    ASSERT_GE(celdas.size(), 3);   // title, header, rows
    EXPECT_FALSE(celdas.at(1).isEmpty());
    EXPECT_EQ(navegador->urls.size(), urls);
    EXPECT_EQ(ventana->ArchTemp, antes);
    EXPECT_FALSE(ventana->ExportarExcel);
    EXPECT_EQ(ventana->LblEstadoDet->text(), QStringLiteral("Finalizado"));
}

// The Excel command on a report without a workbook (the summary by
// period): its page is shown, and the operator is told it is not exported.
TEST_F(Despacho, ExcelDeUnInformeSinLibroMuestraLaPaginaYLoDice)
{
    abre(kLanzamientoDemo);
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("RESUMEN")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    const qsizetype urls = navegador->urls.size();
    ventana->EjecutaAccion(AccionPagina::Excel);
    EXPECT_TRUE(libros.isEmpty());
    EXPECT_GT(navegador->urls.size(), urls);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas.first().mensaje, QStringLiteral("Este informe no se exporta a Excel: se muestra en la pagina."));
    EXPECT_FALSE(ventana->ExportarExcel);

    // A planilla whose run stops on a date typed wrong: that is all it says.
    cajas.llamadas.clear();
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CTACTEx")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    ventana->FhOcx1->txtFechas[0]->setText(QStringLiteral("31/02/2025"));
    ventana->EjecutaAccion(AccionPagina::Excel);
    EXPECT_TRUE(libros.isEmpty());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_NE(cajas.llamadas.first().mensaje, QStringLiteral("Este informe no se exporta a Excel: se muestra en la pagina."));
}

// The pages a run made go when the window closes, except one that a window
// still open (it would not close) shows; the start page, shared between
// runs, stays.
TEST_F(Despacho, PaginasDeLaCorridaSeBorranAlCerrar)
{
    abre(kLanzamientoDemo);
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CTACTEx")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    ventana->CmdAcepta_Click();
    const QString planilla = ventana->ArchTemp;
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("FC")));
    ventana->CmdAcepta_Click();
    const QString listado = ventana->ArchTemp;
    ventana->CmdAcepta_Click();
    const QString otra = ventana->ArchTemp;
    for (const QString &r : {planilla, listado, otra}) ASSERT_TRUE(QFile::exists(r)) << r.toStdString();
    const QString inicio = ventana->DirTemp + QStringLiteral("CRMORVA.htm");
    ASSERT_TRUE(QFile::exists(inicio));

    class Terca : public QWidget {
    protected:
        void closeEvent(QCloseEvent *e) override { e->ignore(); }
    } terca;
    terca.show();
    PaginasCorrida::Muestra(&terca, otra);
    ventana->FinalizarAplicacion();
    EXPECT_FALSE(QFile::exists(planilla));
    EXPECT_FALSE(QFile::exists(listado));
    EXPECT_TRUE(QFile::exists(otra));
    EXPECT_TRUE(QFile::exists(inicio));
    terca.hide();
    PaginasCorrida::Borra();
    EXPECT_FALSE(QFile::exists(otra));
}

TEST(CondicionResumen, CuentaPeriodoYTipos)
{
    const QString tipos = QStringLiteral("tc=''FC'' or tc=''FP'' or tc=''NC'' or tc=''ND'' or tc=''TK'' or tc=''TKFC''");
    CondicionPlanilla c = CondicionResumen(QStringLiteral(" 112010001 "), {}, {});
    EXPECT_EQ(c.texto, QStringLiteral("cabcuenta=? and (") + tipos + u')');
    EXPECT_EQ(c.valores, QVariantList{QStringLiteral("112010001")});
    c = CondicionResumen({}, {}, {});
    EXPECT_EQ(c.texto, u' ' + tipos);
    EXPECT_TRUE(c.valores.isEmpty());
    c = CondicionResumen(QStringLiteral("X"), QStringLiteral("15/03/2021"), QStringLiteral("20/05/2021"));
    EXPECT_EQ(c.texto, QStringLiteral("cabcuenta=? and  periodo_fecha >=? and periodo_fecha <=? and (") + tipos + u')');
    EXPECT_EQ(c.valores, (QVariantList{"X", "2021/03", "2021/05"}));
    // On a server the account and the months are literals of the condition.
    c = CondicionResumen(QStringLiteral("O'Brien"), QStringLiteral("15/03/2021"), QStringLiteral("20/05/2021"));
    const SentenciaConValores s = SentenciaParaMotor(Motor::SqlServer, SentenciaResumen(c), c.valores);
    EXPECT_EQ(s.sql, QStringLiteral("EXEC PR_CROSSTAB  'VT_planilla_ventas','Periodo_Fecha','CabCuenta,CabNombre','Importe','SUM',"
                                    "'cabcuenta=''O''''Brien'' and  periodo_fecha >=''2021/03'' and "
                                    "periodo_fecha <=''2021/05'' and (") + tipos + QStringLiteral(")'"));
    EXPECT_TRUE(s.valores.isEmpty());
    EXPECT_EQ(SentenciaResumen(CondicionResumen({}, {}, {})),
              QStringLiteral("EXEC PR_CROSSTAB  'VT_planilla_ventas','Periodo_Fecha','CabCuenta,CabNombre','Importe','SUM',' ") +
                  tipos + u'\'');
}

TEST_F(Despacho, ResumenPorPeriodoCuadraConLaSumaDirecta)
{
    abre(kLanzamientoDemo);
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("RESUMEN")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    ventana->FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/01/2025"), QStringLiteral("30/06/2025"));
    ventana->CmdAcepta_Click();
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    ASSERT_FALSE(navegador->urls.isEmpty());
    const QString html = pagina(navegador->urls.last());
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption> 2025/04 </TD>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow2>TOTAL</TD>")));
    EXPECT_TRUE(ventana->modosTabla.TotalizarColumnas);
    EXPECT_TRUE(ventana->TreeView1->isEnabled());
    EXPECT_TRUE(ventana->MSChart1->isHidden());
    EXPECT_FALSE(ventana->wbExplorer().widget()->isHidden());
    EXPECT_TRUE(ventana->AgrupamientoConfig.isEmpty());   // no layout chosen: nothing loaded
    const Currency total = Currency::desdeVariant(
        valor(QStringLiteral("SELECT SUM(Importe) FROM VT_planilla_ventas WHERE Periodo_Fecha >= '2025/01' AND "
                             "Periodo_Fecha <= '2025/06' AND tc IN ('FC','FP','NC','ND','TK','TKFC')")));
    // The grand total is the last totals cell, exact and in its default text.
    const QString ultima = QStringLiteral("<TD CLASS=TableRow2 align=right >") + TextoImporte(total) + QStringLiteral(" </TD>\r\n</TABLE>");
    EXPECT_TRUE(html.contains(ultima)) << TextoImporte(total).toStdString();
    // No amount shows binary noise: at most four decimals.
    static const QRegularExpression ruido(QStringLiteral(R"([0-9][.,][0-9]{5,} </TD>)"));
    EXPECT_FALSE(html.contains(ruido));
}

TEST_F(Despacho, TipoDeComprobanteEscritoDaElListadoDeComprobantes)
{
    abre(kLanzamientoDemo);
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CCDET")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    PonTextoControl(ventana->txtfields.value(gTexto().ClsID(QStringLiteral("tc_origen"), ventana->txtfields)),
                    QStringLiteral(" FC "));
    ventana->FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/07/2023"), QStringLiteral("30/06/2025"));
    const QString mail = ventana->PaginaMail;
    const qsizetype antes = navegador->urls.size();
    ventana->CmdAcepta_Click();
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    ASSERT_GT(navegador->urls.size(), antes);
    EXPECT_EQ(navegador->urls.last().toLocalFile(), ventana->ArchTemp);
    const QString html = pagina(navegador->urls.last());
    EXPECT_TRUE(html.contains(QStringLiteral("Consulta de Comprobantes de Venta")));
    EXPECT_TRUE(html.contains(QStringLiteral("<A HREF=_TCorigen_FC")));
    EXPECT_FALSE(html.contains(QStringLiteral("_TCorigen_NC")));
    EXPECT_EQ(ventana->LblEstadoDet->text(), QStringLiteral("Finalizado"));
    // A listing of typed voucher types is not offered for mail.
    EXPECT_EQ(ventana->PaginaMail, mail);
}

// Only the listing of a voucher key of the tree (or of the root, or of no
// node) becomes the page the mail command offers; "CPTES" does not.
TEST_F(Despacho, ListadoDeUnaClaveDeComprobanteEsLaPaginaDelCorreo)
{
    abre(kLanzamientoDemo);
    ventana->FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/07/2023"), QStringLiteral("30/06/2025"));
    for (const char *clave : {"FC", "NC", "CPTES"}) {
        ASSERT_TRUE(ventana->SeleccionaNodo(QString::fromLatin1(clave))) << clave;
        ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
        ventana->PaginaMail = QStringLiteral("anterior.htm");
        ventana->CmdAcepta_Click();
        EXPECT_TRUE(cajas.llamadas.isEmpty()) << clave;
        EXPECT_EQ(navegador->urls.last().toLocalFile(), ventana->ArchTemp) << clave;
        const bool paraCorreo = qstrcmp(clave, "CPTES") != 0;
        EXPECT_EQ(ventana->PaginaMail, paraCorreo ? ventana->ArchTemp : QStringLiteral("anterior.htm")) << clave;
    }
    ventana->TreeView1->setCurrentItem(nullptr);
    ventana->PaginaMail.clear();
    ventana->CmdAcepta_Click();
    EXPECT_EQ(ventana->PaginaMail, ventana->ArchTemp);
}

// F9 pressed while the caret is still in a date box: the dates typed count,
// though the box has not lost the focus.
TEST_F(Despacho, FechasEscritasSinConfirmarCuentanAlEjecutar)
{
    abre(kLanzamientoDemo);
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CCDET")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    ventana->FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/01/2020"), QStringLiteral("31/01/2020"));
    ventana->FhOcx1->txtFechas_LostFocus(0);
    ventana->FhOcx1->txtFechas[0]->setText(QStringLiteral("01/01/2025"));
    ventana->FhOcx1->txtFechas[1]->setText(QStringLiteral("30/06/2025"));
    ventana->CmdAcepta_Click();
    ASSERT_FALSE(navegador->urls.isEmpty());
    EXPECT_TRUE(pagina(navegador->urls.last()).contains(QStringLiteral("Periodo 01/01/2025 al 30/06/2025")));
    EXPECT_EQ(ventana->FhOcx1->Fh_Desde, QStringLiteral("01/01/2025"));
    EXPECT_EQ(ventana->FhOcx1->Fh_Hasta, QStringLiteral("30/06/2025"));
}

TEST(Codificar, TitulosDeAgrupamiento)
{
    const struct { const char *titulo, *columna; } casos[] = {
        {"Cliente", "Cabnombre"},          {"Motivo de Venta", "desc_motivo"}, {"vendedor", "Nombre_vendedor"},
        {"Unidad de Negocio", "Desc_unegocio"}, {"Mes/A\u00f1o", "sin cambio"}, {"", "sin cambio"},
    };
    for (const auto &c : casos) {
        QString devuelve = QStringLiteral("sin cambio");
        Codificar(QString::fromUtf8(c.titulo), devuelve);
        EXPECT_EQ(devuelve, QString::fromUtf8(c.columna)) << c.titulo;
    }
}

// A saved layout's grouped statement: its texts, its bound values, and that
// it runs on the demo database whatever the dates and account hold.
TEST_F(Despacho, ConfiguracionGuardadaArmaSuConsultaAgrupada)
{
    abre(kLanzamientoDemo);
    EXPECT_FALSE(CargaConfig(QString(), QStringLiteral("01/01/2025"), {}, {}).has_value());

    ConsultaConfig c = ArmaConsultaConfig(QStringLiteral("Vendedor"), QStringLiteral("Mes/A\u00f1o"), {}, {}, {});
    EXPECT_EQ(c.columnas, QStringLiteral("Nombre_vendedor"));
    EXPECT_EQ(c.agrupamiento, QStringLiteral(" group by Nombre_vendedor"));
    EXPECT_EQ(c.sentencia.texto, QStringLiteral("select Nombre_vendedor,sum(total)as total from vt_planilla_ventas  group "
                                                "by Nombre_vendedor order by Nombre_vendedor"));

    ASSERT_TRUE(GrabaDfg(QStringLiteral("CFGCRM_AGRUPAR1_MENSUAL"), QStringLiteral("Provincia")));
    ASSERT_TRUE(GrabaDfg(QStringLiteral("CFGCRM_AGRUPAR2_MENSUAL"), QStringLiteral("cliente")));
    const QString cuenta = valor(QStringLiteral("SELECT MIN(CabCuenta) FROM VT_planilla_ventas")).toString();
    const struct { const char *desde, *hasta; bool conCuenta; const char *donde; int valores; } casos[] = {
        {"01/01/2025", "30/06/2025", true, " where cuenta=? and (Fecha >= ? and fecha <=?)", 3},
        {"01/01/2025", "", false, " where Fecha >=?", 1},
        {"", "30/06/2025", true, " where cuenta=? and (Fecha <=?)", 2},
        {"", "", true, " where cuenta=?", 1},
        {"", "", false, "", 0},
    };
    for (const auto &k : casos) {
        const auto config = CargaConfig(QStringLiteral(" Mensual "), QString::fromUtf8(k.desde),
                                        QString::fromUtf8(k.hasta), k.conCuenta ? cuenta + u' ' : QString());
        ASSERT_TRUE(config.has_value());
        EXPECT_EQ(config->columnas, QStringLiteral("Provincia,Cabnombre"));
        EXPECT_EQ(config->sentencia.texto, QStringLiteral("select Provincia,Cabnombre,sum(total)as total from vt_planilla_ventas ") +
                                               QString::fromUtf8(k.donde) +
                                               QStringLiteral(" group by Provincia,Cabnombre order by Provincia,Cabnombre"));
        EXPECT_EQ(config->sentencia.valores.size(), k.valores);
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(config->sentencia.texto, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                              config->sentencia.valores))
            << k.donde;
        if (k.conCuenta && k.valores == 1) {
            EXPECT_FALSE(rs.Eof());
        }
    }
}

// The link handler in the window: each link is read from a page the window
// wrote, and the pane shows what it asks for.
class EnlacesVentana : public Despacho {
protected:
    void abreConFechas()
    {
        abre(kLanzamientoDemo);
        ventana->FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/07/2023"), QStringLiteral("30/06/2025"));
    }
    // Runs a node of the tree; its page.
    QString corre(const char *clave)
    {
        EXPECT_TRUE(ventana->SeleccionaNodo(QString::fromLatin1(clave))) << clave;
        ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
        ventana->CmdAcepta_Click();
        return pagina(navegador->urls.last());
    }
    // Clicks a link: the browser reports it inside the page's folder.
    QString pulsa(const QString &link)
    {
        emit navegador->comando(QUrl::fromLocalFile(ventana->DirTemp + link));
        return pagina(navegador->urls.last());
    }
    static QStringList enlaces(const QString &html, const QString &comienzo)
    {
        const QRegularExpression href(QStringLiteral("HREF=(%1[^>]*)>").arg(QRegularExpression::escape(comienzo)));
        QStringList r;
        for (auto it = href.globalMatch(html); it.hasNext();) r << it.next().captured(1);
        return r;
    }
};

TEST_F(EnlacesVentana, LasClavesDelLibroDeIvaCorrenDesdeElArbolYBajanPorSusEnlaces)
{
    abreConFechas();
    for (const char *clave : {"ART_DETALLE_LIBROIVA_PROFO_UD", "ART_DETALLE_LIBROIVA_PROFO_COMPLETO",
                              "ART_RESUMEN_LIBROIVA_PROFO", "ART_RESUMEN_LIBROIVA_PROFO_CPTE",
                              "ART_RESUMEN_LIBROIVA_PROFO_CLI", "ART_DETALLE_LIBROIVA_PROFO_CLI", "ART_RESUMEN_LIBROIVA",
                              "ART_RESUMEN_LIBROIVA_ITEM"}) {
        const QString html = corre(clave);
        EXPECT_TRUE(cajas.llamadas.isEmpty()) << clave;
        EXPECT_TRUE(html.contains(QStringLiteral("TOTAL FINAL"))) << clave;
    }
    // The month, then the day, of the tax book.
    const QString meses = corre("RESUMEN_LIBROIVA");
    const QString mes = enlaces(meses, QString(QChar(MarcaEnlace::Inicio))).value(0);
    ASSERT_FALSE(mes.isEmpty());
    const qsizetype paginas = navegador->urls.size();
    const QString dias = pulsa(mes);
    EXPECT_GT(navegador->urls.size(), paginas);
    EXPECT_EQ(navegador->urls.last().toLocalFile(), ventana->ArchTemp);
    EXPECT_TRUE(dias.contains(QStringLiteral("<TD CLASS=TableCaption> Dia </TD>")));
    EXPECT_TRUE(dias.contains(QStringLiteral("TOTAL FINAL")));
    const QString comprobantes = pulsa(enlaces(dias, QString(QChar(MarcaEnlace::Inicio))).value(0));
    EXPECT_TRUE(comprobantes.contains(QStringLiteral("<TD CLASS=TableCaption> IdComprobante </TD>")));
    EXPECT_TRUE(comprobantes.contains(QStringLiteral("TOTAL FINAL")));
    // A voucher: the voucher viewer shows it, the page stays.
    const qsizetype antes = navegador->urls.size();
    pulsa(enlaces(comprobantes, QString(QChar(MarcaEnlace::Inicio))).value(0));
    EXPECT_EQ(navegador->urls.size(), antes);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(paginaVisor().contains(QStringLiteral("Sr/s.:")));
    EXPECT_FALSE(ventana->Ejecutando());
}

// The rows of a planilla page, each as its cells' texts (marks taken out,
// trimmed): the caption row, the data rows and the group total rows.
struct FilasPlanilla {
    QStringList titulos;
    QVector<QStringList> datos, totales;
};
static FilasPlanilla LeePlanilla(const QString &html)
{
    static const QRegularExpression celda(QStringLiteral("<TD[^>]*>(.*?)</TD>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression marca(QStringLiteral("<[^>]*>"));
    FilasPlanilla r;
    for (const QString &bloque : html.split(QStringLiteral("<TR>"))) {
        QStringList celdas;
        for (auto it = celda.globalMatch(bloque); it.hasNext();)
            celdas << it.next().captured(1).remove(marca).replace(QStringLiteral("&nbsp"), QString()).trimmed();
        if (bloque.contains(QStringLiteral("CLASS=TableCaption>")) && r.titulos.isEmpty()) r.titulos = celdas;
        else if (bloque.contains(QStringLiteral("TOTALES GRUPO"))) r.totales << celdas;
        else if (bloque.contains(QStringLiteral("CLASS=TableRow"))) r.datos << celdas;
    }
    return r;
}

// Amounts in one form, 1.234,56, in the pages of the window and of the
// voucher viewer; a drill's quantities total as its rows show them.
TEST_F(EnlacesVentana, ImportesEnUnaFormaYCantidadesComoSusFilas)
{
    abreConFechas();
    static const QRegularExpression importe(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d$"));
    const QString analisis = corre("ART_RESUMEN_LIBROIVA");
    const FilasPlanilla a = LeePlanilla(analisis);
    const int margen = int(a.titulos.indexOf(QStringLiteral("ImporteUtilidad")));
    ASSERT_GT(margen, 0) << a.titulos.join(u'|').toStdString();
    ASSERT_FALSE(a.datos.isEmpty());
    bool conMiles = false;
    for (const QStringList &fila : a.datos) {
        const QString t = fila.value(margen);
        ASSERT_TRUE(t.endsWith(QStringLiteral(" $"))) << t.toStdString();
        EXPECT_TRUE(importe.match(t.chopped(2)).hasMatch()) << t.toStdString();
        conMiles = conMiles || t.contains(u'.');
    }
    EXPECT_TRUE(conMiles);

    // The drill of a row: its quantities are whole numbers, and so are their totals.
    const QString detalle = pulsa(enlaces(analisis, QString(QChar(MarcaEnlace::Inicio))).value(0));
    const FilasPlanilla d = LeePlanilla(detalle);
    const int cantidad = int(d.titulos.indexOf(QStringLiteral("Cantidad")));
    ASSERT_GT(cantidad, 0) << d.titulos.join(u'|').toStdString();
    ASSERT_FALSE(d.datos.isEmpty());
    ASSERT_FALSE(d.totales.isEmpty());
    qint64 suma = 0;
    for (const QStringList &fila : d.datos) {
        bool entero = false;
        suma += fila.value(cantidad).toLongLong(&entero);
        EXPECT_TRUE(entero) << fila.value(cantidad).toStdString();
    }
    EXPECT_EQ(d.totales.first().value(cantidad), QString::number(suma));
    for (const QStringList &total : d.totales)
        for (int i = 1; i < total.size(); ++i)
            if (i != cantidad && !total.at(i).isEmpty() && !total.at(i).endsWith(u'%')) {
                EXPECT_TRUE(importe.match(total.at(i)).hasMatch()) << total.at(i).toStdString();
            }

    // A sale's lines in the voucher viewer: the net as the other amounts.
    const QString libro = corre("RESUMEN_LIBROIVA");
    const QString dias = pulsa(enlaces(libro, QString(QChar(MarcaEnlace::Inicio))).value(0));
    const QString comprobantes = pulsa(enlaces(dias, QString(QChar(MarcaEnlace::Inicio))).value(0));
    pulsa(enlaces(comprobantes, QString(QChar(MarcaEnlace::Inicio))).value(0));
    const QString visor = paginaVisor();
    ASSERT_TRUE(visor.contains(QStringLiteral("<TD CLASS=TableCABDetalle>NETO</TD>"))) << visor.left(2000).toStdString();
    static const QRegularExpression lineaVenta(
        QStringLiteral("<TD CLASS=TableROWDetalle>[^<]*</TD><TD CLASS=TableROWDetalle>([^<]*)</TD><TD CLASS=TableROWDetalle>"));
    int netos = 0;
    for (auto it = lineaVenta.globalMatch(visor); it.hasNext(); ++netos) {
        const QString neto = it.next().captured(1);
        EXPECT_TRUE(importe.match(neto).hasMatch()) << neto.toStdString();
    }
    EXPECT_GT(netos, 0);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

// A page is titled as it heads itself (what its print preview's window is
// called), not with an internal name.
TEST_F(EnlacesVentana, PaginasTituladasComoSeEncabezan)
{
    abreConFechas();
    static const QRegularExpression titulo(QStringLiteral("<TITLE> ([^<]*)</TITLE>"));
    static const QRegularExpression banda(QStringLiteral("<TR CLASS=TableTitulo><td ALIGN=[a-z]+ >([^<]*)</td>"));
    for (const char *clave : {"ART_RESUMEN_LIBROIVA", "RESUMEN", "CPTES"}) {
        SCOPED_TRACE(clave);
        const QString html = corre(clave);
        const QString t = titulo.match(html).captured(1);
        EXPECT_FALSE(t.contains(QStringLiteral("VedeRozo")));
        EXPECT_FALSE(t.trimmed().isEmpty());
        EXPECT_EQ(t, banda.match(html).captured(1)) << html.left(1500).toStdString();
    }
}

TEST_F(EnlacesVentana, ClienteDelResumenPorPeriodoYListadoDeComprobantes)
{
    abreConFechas();
    const QString resumen = corre("RESUMEN");
    const QString cliente = enlaces(resumen, QString(QChar(MarcaEnlace::Inicio))).value(0);
    ASSERT_TRUE(LeeTextoEnlace(cliente).pares.value(0).campo == u"CabCuenta");
    const QString ventas = pulsa(cliente);
    EXPECT_TRUE(ventas.contains(QStringLiteral("Detalle ventas cliente ")));
    EXPECT_FALSE(ventana->modosTabla.TotalizarColumnas);
    const QString cpte = enlaces(ventas, QString(QChar(MarcaEnlace::Inicio))).value(0);
    ASSERT_EQ(LeeTextoEnlace(cpte).pares.value(0).campo.toUpper(), QStringLiteral("TC"));
    pulsa(cpte);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(paginaVisor().contains(QStringLiteral("Sr/s.:")));

    // The budgets of the voucher listing: "Modificar" starts the budgets program.
    PonTextoControl(ventana->txtfields.value(gTexto().ClsID(QStringLiteral("tc_origen"), ventana->txtfields)),
                    QStringLiteral("PR"));
    ventana->CmdAcepta_Click();
    const QString listado = pagina(navegador->urls.last());
    const QString modificar = enlaces(listado, MarcaEnlace::Modificar).value(0);
    ASSERT_FALSE(modificar.isEmpty());
    QStringList iniciados;
    LanzadorExes &l = Lanzador();
    const auto anterior = l.inicia;
    l.inicia = [&](const QString &programa, const QStringList &argumentos, const QStringList &) {
        iniciados << programa + u'|' + argumentos.join(u' ');
        return ProgramaIniciado{77, {}};
    };
    pulsa(modificar);
    l.inicia = anterior;
    ASSERT_EQ(iniciados.size(), 1);
    EXPECT_TRUE(iniciados.at(0).contains(QStringLiteral("V_DORKA|")));
    EXPECT_TRUE(iniciados.at(0).contains(LeeTextoEnlace(modificar).idComprobante + QStringLiteral(" |")));
    const ComandoEnlace presupuesto = LeeTextoEnlace(enlaces(listado, MarcaEnlace::Comprobante).value(0));
    pulsa(presupuesto.texto);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(paginaVisor().contains(QStringLiteral("<U>Presupuesto - ") + presupuesto.idComprobante.left(12)));
    // An article link opens the sold-articles window; a second one reuses it.
    pulsa(LinkArticulo(QStringLiteral("ART1")));
    FrmArticulos *articulos = FrmArticulos::InstanciaActual();
    ASSERT_NE(articulos, nullptr);
    EXPECT_TRUE(articulos->isVisible());
    EXPECT_EQ(articulos->windowTitle(), QStringLiteral("Detalle del Articulo ART1"));
    EXPECT_TRUE(QFile::exists(articulos->ArchivoPagina));
    pulsa(LinkArticulo(QStringLiteral("ART2")));
    EXPECT_EQ(FrmArticulos::InstanciaActual(), articulos);
    EXPECT_EQ(articulos->windowTitle(), QStringLiteral("Detalle del Articulo ART2"));
    // "INSERTAR": the event form, modal, on a new event of the launch account.
    QStringList novedades;
    FrmNovedades::presentador() = [&](FrmNovedades &f) {
        novedades << f.id + u'|' + f.Texto(QStringLiteral("Cuenta")) + u'|' + f.Texto(QStringLiteral("IdTarea")) + u'|' +
                         f.windowTitle();
    };
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("NOVEDADES_TODOS")));
    pulsa(LinkInsertar());
    FrmNovedades::presentador() = {};
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_EQ(novedades, QStringList{QStringLiteral("0|") + ventana->pQueCLiente + QStringLiteral("||Novedades")});
}

// ---- the customer pages --------------------------------------------------------

namespace {

class PaginasCliente : public Despacho {
protected:
    void SetUp() override
    {
        Despacho::SetUp();
        abre(kLanzamientoDemo);
    }
    void ponCuenta(const QString &cuenta)
    {
        PonTextoControl(ventana->txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), ventana->txtfields)), cuenta);
    }
    // Runs a node of the tree; the page shown.
    QString corre(const char *clave)
    {
        if (!ventana->SeleccionaNodo(QString::fromLatin1(clave))) return QStringLiteral("sin nodo");
        ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
        ventana->FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/01/2000"), QStringLiteral("30/06/2025"));
        ventana->CmdAcepta_Click();
        return navegador->urls.isEmpty() ? QString() : pagina(navegador->urls.last());
    }
    static int filas(const QString &html) { return int(html.count(QStringLiteral("<TR><TD CLASS=TableRow>"))); }
    // Follows the first link of the page that begins with `comienzo`.
    void sigue(const QString &html, const QString &comienzo)
    {
        const QRegularExpression href(QStringLiteral("HREF=(%1[^>]*)>").arg(QRegularExpression::escape(comienzo)));
        const QString link = href.match(html).captured(1);
        ASSERT_FALSE(link.isEmpty()) << comienzo.toStdString();
        emit navegador->comando(QUrl::fromLocalFile(ventana->DirTemp + link));
    }
};

}  // namespace

TEST_F(PaginasCliente, ChequesYNovedadesDesdeElArbol)
{
    const QString cuenta = valor(QStringLiteral("SELECT CuentaOrigen FROM V_CHEQUESRECIBIDOS GROUP BY CuentaOrigen "
                                                "ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    ASSERT_FALSE(cuenta.isEmpty());
    ponCuenta(cuenta);
    ventana->PaginaMail.clear();
    QString html = corre("CHR");
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_EQ(navegador->urls.last().toLocalFile(), ventana->ArchTemp);
    EXPECT_EQ(filas(html), valor(QStringLiteral("SELECT COUNT(*) FROM V_CHEQUESRECIBIDOS WHERE CuentaOrigen = ? AND "
                                                "FECHA >= '2000-01-01' AND FECHA <= '2025-06-30 00:00:00'"),
                                 {cuenta}).toInt());
    EXPECT_GT(filas(html), 0);
    EXPECT_TRUE(html.contains(QStringLiteral("<A HREF=_TCorigen_")));
    EXPECT_EQ(ventana->PaginaMail, ventana->ArchTemp);
    EXPECT_TRUE(ventana->TreeView1->isEnabled());
    EXPECT_TRUE(ventana->MSChart1->isHidden());
    EXPECT_FALSE(ventana->wbExplorer().widget()->isHidden());
    EXPECT_TRUE(QFile::exists(ventana->DirTemp + QStringLiteral("Style.css")));
    // A cheque's voucher opens in the voucher viewer; the page stays.
    const qsizetype paginas = navegador->urls.size();
    sigue(html, MarcaEnlace::Comprobante);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_FALSE(paginaVisor().isEmpty());
    EXPECT_EQ(navegador->urls.size(), paginas);

    // Every task's events of the account, with the link for a new one.
    html = corre("NOVEDADES_TODOS");
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("<A HREF=INSERTAR>  INSERTAR</A>")));
    EXPECT_EQ(filas(html), valor(QStringLiteral("SELECT COUNT(*) FROM MV_AGENDANOVEDADES WHERE CUENTA = ? AND "
                                                "FECHAHORA >= '2000-01-01' AND FECHAHORA <= '2025-06-30 23:59:59'"),
                                 {cuenta}).toInt());
    // "INSERTAR" reaches the link handler, which opens the event form on a
    // new event of the account shown, for every task.
    QStringList novedades;
    FrmNovedades::presentador() = [&](FrmNovedades &f) {
        novedades << f.id + u'|' + f.Texto(QStringLiteral("Cuenta")) + u'|' + f.Texto(QStringLiteral("IdTarea"));
    };
    sigue(html, MarcaEnlace::Insertar);
    FrmNovedades::presentador() = {};
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_EQ(novedades, QStringList{QStringLiteral("0|") + ventana->pQueCLiente + u'|'});
}

TEST_F(PaginasCliente, NovedadGrabadaDesdeInsertarApareceAlRefrescar)
{
    const QString cuenta = valor(QStringLiteral("SELECT n.CUENTA FROM MV_AGENDANOVEDADES n JOIN MA_CUENTAS c ON "
                                                "c.CODIGO = n.CUENTA AND c.TIPOVISTA = 'CL' GROUP BY n.CUENTA "
                                                "ORDER BY COUNT(*) DESC, n.CUENTA LIMIT 1")).toString();
    ASSERT_FALSE(cuenta.trimmed().isEmpty());
    ponCuenta(cuenta);
    ventana->DatosCliente();
    QString html = corre("NOVEDADES_TODOS");
    // The page shows the account's events: the new one is for it.
    ASSERT_EQ(ventana->pQueCLiente, cuenta);
    const int antes = filas(html);
    // The operator types the event's detail (with characters a page must
    // escape) and saves it with F2 in the form opened by "INSERTAR".
    const QString detalle = QStringLiteral("Pide visita <urgente> & presupuesto de O'Brien");
    QString numero;
    FrmNovedades::presentador() = [&](FrmNovedades &f) {
        EXPECT_EQ(f.Texto(QStringLiteral("Cuenta")), cuenta);
        f.PonTexto(QStringLiteral("Fecha"), QStringLiteral("30/06/2025"));
        f.PonTexto(QStringLiteral("Detalle"), detalle);
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(f.Campo(QStringLiteral("Detalle")), &f2);
        numero = QString::number(f.NumeroGrabado());
    };
    sigue(html, MarcaEnlace::Insertar);
    FrmNovedades::presentador() = {};
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    ASSERT_NE(numero, QStringLiteral("0"));

    // The refreshed page lists it, escaped, with its number.
    html = corre("NOVEDADES_TODOS");
    EXPECT_EQ(filas(html), antes + 1);
    EXPECT_TRUE(html.contains(QStringLiteral("Pide visita &lt;urgente&gt; &amp; presupuesto de O&#39;Brien")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_AGENDANOVEDADES WHERE CUENTA = ? AND DETALLE = ? AND "
                                   "Numero = ?"),
                    {cuenta, detalle, numero.toInt()})
                  .toInt(),
              1);
}

TEST_F(PaginasCliente, GraficoOcultaElNavegadorYMuestraLasVentasPorMes)
{
    corre("GRAFICOS_VENTAS");
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(ventana->wbExplorer().widget()->isHidden());
    EXPECT_FALSE(ventana->MSChart1->isHidden());
    // One step per month of sales in the period.
    EXPECT_EQ(ventana->MSChart1->chart()->title(), QStringLiteral("Ventas"));
    const int meses = valor(QStringLiteral("SELECT COUNT(DISTINCT substr(FECHA, 1, 7)) FROM MV_ASIENTOS WHERE "
                                           "FECHA >= '2000-01-01' AND FECHA <= '2025-06-30 23:59:59' AND "
                                           "(LIVA_TIPO = 'Ventas' OR (TC IN ('FP', 'NCFP') AND LIVA_TIPO IS NULL AND "
                                           "SECUENCIA = 1))"))
                          .toInt();
    // (at most: the account field may narrow it)
    const qsizetype pasos = ventana->MSChart1->chart()->series().size();
    EXPECT_GT(pasos, 0);
    EXPECT_LE(pasos, meses);
    EXPECT_EQ(ventana->MSChart1->etiquetas().size(), pasos);
    // The start page behind the chart.
    EXPECT_TRUE(pagina(navegador->urls.last()).contains(QStringLiteral("Analisis de Ventas")));
    EXPECT_TRUE(ventana->TreeView1->isEnabled());

    // The next page brings the browser back.
    corre("CHR");
    EXPECT_FALSE(ventana->wbExplorer().widget()->isHidden());
    EXPECT_TRUE(ventana->MSChart1->isHidden());

    // Nor does the chart stay over a report key's page.
    corre("GRAFICOS_VENTAS");
    ASSERT_FALSE(ventana->MSChart1->isHidden());
    corre("CCRES");
    EXPECT_TRUE(ventana->MSChart1->isHidden());
}

// A from-date that is no date: a run stops at the range with its message;
// given to the pages all the same (a page's link), one message, and the page
// without it.
TEST_F(PaginasCliente, FechaInvalidaAvisaYLaPaginaSaleIgual)
{
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CHR")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    ventana->FhOcx1->txtFechas[0]->setText(QStringLiteral("31/02/2025"));
    ventana->FhOcx1->txtFechas[1]->setText(QStringLiteral("30/06/2025"));
    const qsizetype antes = navegador->urls.size();
    ventana->CmdAcepta_Click();
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas.first().mensaje, QStringLiteral("Debe ingresar un formato de fecha válido!!!"));
    EXPECT_EQ(navegador->urls.size(), antes);

    cajas.llamadas.clear();
    ventana->FhOcx1->Fh_Desde = ventana->FhOcx1->txtFechas[0]->text();
    ventana->FhOcx1->Fh_Hasta = ventana->FhOcx1->txtFechas[1]->text();
    ventana->CargarComprobantes(QStringLiteral("CHR"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas.first().mensaje.contains(QStringLiteral("\"31/02/2025\" no es una fecha valida")));
    ASSERT_GT(navegador->urls.size(), antes);
    EXPECT_EQ(filas(pagina(navegador->urls.last())),
              valor(QStringLiteral("SELECT COUNT(*) FROM V_CHEQUESRECIBIDOS WHERE FECHA <= '2025-06-30 00:00:00'")).toInt());
}

// The branches no node of the tree reaches: the debt detail, the voucher
// lists, and the older variant's summary.
TEST_F(PaginasCliente, DeudaListasYResumenPorLlamadaDirecta)
{
    ventana->FhOcx1->Fh_Desde.clear();
    ventana->FhOcx1->Fh_Hasta.clear();
    ventana->CargarComprobantes(QStringLiteral("CCRES"));
    QString html = pagina(navegador->urls.last());
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption> Saldo Cpte </TD>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableRow3>TOTAL GENERAL</TD>")));

    ponCuenta(valor(QStringLiteral("SELECT CUENTA FROM V_MV_CPTE WHERE TC = 'FC' LIMIT 1")).toString());
    ventana->ChkDetalle->setChecked(true);
    ventana->CargarComprobantes(QStringLiteral("FC"));
    html = pagina(navegador->urls.last());
    EXPECT_TRUE(html.contains(QStringLiteral("Consulta de Comprobantes FC")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableCaption> Articulo </TD>")));
    EXPECT_TRUE(html.contains(QStringLiteral(" COMPROBANTES ")));

    const QString mail = ventana->PaginaMail;
    ventana->CargarComprobantes2(QStringLiteral("CPTES"), ventana->wbExplorer().widget(), true);
    EXPECT_TRUE(ventana->ArchTemp.endsWith(QStringLiteral("CRMORVA.htm")));
    EXPECT_EQ(navegador->urls.last().toLocalFile(), ventana->ArchTemp);
    EXPECT_TRUE(pagina(navegador->urls.last()).contains(QStringLiteral("<B>Detalles</B>")));
    EXPECT_EQ(ventana->PaginaMail, mail);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(Despacho, ResumenesYSaldosPorElPuenteDeInformes)
{
    const QByteArray anterior = qgetenv("V_TESKA_REPORTES");
    qputenv("V_TESKA_REPORTES", QByteArrayLiteral(CARPETA_REPORTES));
    abre(kLanzamientoDemo);
    const QString cliente = valor(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO "
                                                 "LIMIT 1 OFFSET 1")).toString();
    QWidget *cuenta = ventana->txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), ventana->txtfields));
    PonTextoControl(cuenta, cliente);
    ventana->FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/01/2024"), QStringLiteral("30/06/2025"));

    // A sales summary of the tree: the report page in the pane, the section the key names.
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("RESUMEN_PROV")));
    const qsizetype antes = navegador->urls.size();
    ventana->CmdAcepta_Click();
    ASSERT_EQ(navegador->urls.size(), antes + 2);   // the blank new page, then the report
    const QString resumen = pagina(navegador->urls.last());
    EXPECT_TRUE(resumen.contains(QStringLiteral("Resumen de Ventas"))) << resumen.left(300).toStdString();
    EXPECT_TRUE(resumen.contains(QStringLiteral("Resumen: ")));
    EXPECT_EQ(navegador->urls.last().toLocalFile(), ventana->ArchTemp);
    Rp_VentasCompras &form = ventana->FormVentasCompras();
    EXPECT_TRUE(form.EsPara());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.UltimaCorrida().FormulasExtra.value(2), QStringLiteral("Resumenes = 'Pcia'"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = 'FrmResumidoPorVtaCpra' AND "
                                   "NOMBRE = 'chkResumen' AND DATAFIELD = '4'")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(ctx.sesion.gParametroAdicional, QStringLiteral("V"));

    // The balances bridge: "ctacte" in any case, the account's balance page.
    ventana->EnviarParametros(QString(), QStringLiteral("ctacte"));
    const QString saldos = pagina(navegador->urls.last());
    EXPECT_TRUE(saldos.contains(QStringLiteral("Saldos")));
    EXPECT_TRUE(saldos.contains(cliente));
    EXPECT_EQ(form.UltimaCorrida().argumentos.NombreRep, QStringLiteral("RP_CtaCteSaldos02b"));

    // More filters: the form shown with the account and dates; its button
    // runs the report into a page of the window and hides the form.
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("RESUMEN_FILTROS")));
    ventana->CmdAcepta_Click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(TextoControl(form.txtfields.value(CampoVC::CuentaDesde)), cliente);
    EXPECT_EQ(TextoControl(form.txtfields.value(CampoVC::FechaDesde)), QStringLiteral("01/01/2024"));
    form.OptTipo[7]->setChecked(true);
    ventana->CrearTemp();
    form.CmdCargar_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(pagina(navegador->urls.last()).contains(QStringLiteral("Detalle de Ventas")));
    if (anterior.isEmpty()) qunsetenv("V_TESKA_REPORTES");
    else qputenv("V_TESKA_REPORTES", anterior);
}

// After the chart, the page of any later run shows in the pane: current
// accounts, tax books, article sales.
TEST_F(PaginasCliente, TrasElGraficoLaPaginaSeVe)
{
    for (const char *clave : {"CCDET", "CTACTEx", "RESUMEN_LIBROIVA", "ART_RESUMEN_LIBROIVA", "ARTICULOS_VENDIDOS"}) {
        SCOPED_TRACE(clave);
        corre("GRAFICOS_VENTAS");
        ASSERT_TRUE(ventana->wbExplorer().widget()->isHidden());
        const qsizetype antes = navegador->urls.size();
        corre(clave);
        EXPECT_GT(navegador->urls.size(), antes);
        EXPECT_FALSE(ventana->wbExplorer().widget()->isHidden());
        EXPECT_TRUE(ventana->MSChart1->isHidden());
    }
}

// A customer of kind "CM", which the customer lookups offer, is taken as a
// customer by the account check, and its current account and balance show.
TEST_F(PaginasCliente, ClienteDeTipoCMSeAceptaYTieneSuCuentaCorriente)
{
    const QString cm = valor(QStringLiteral("SELECT c.CODIGO FROM MA_CUENTAS c WHERE c.TIPOVISTA = 'CM' AND EXISTS "
                                            "(SELECT 1 FROM MV_ASIENTOS a WHERE a.CUENTA = c.CODIGO AND "
                                            "a.FECHA <= '2025-06-30') ORDER BY c.CODIGO"))
                           .toString();
    ASSERT_FALSE(cm.isEmpty());
    ASSERT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VT_CLIENTES WHERE CODIGO = ?"), {cm}).toInt(), 1);
    ponCuenta(cm);
    cajas.llamadas.clear();
    ventana->DatosCliente();
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
    EXPECT_TRUE(ventana->pClientes);
    EXPECT_FALSE(ventana->lblRazonSocial->text().isEmpty());
    EXPECT_EQ(ventana->pQueCLiente, cm);
    for (const char *clave : {"CCDET", "CTACTEx"}) {
        SCOPED_TRACE(clave);
        const QString html = corre(clave);
        EXPECT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("TOTAL FINAL")));
        EXPECT_TRUE(html.contains(cm));
    }
}

// In the window: the category drill of the summary by month and category
// runs with the page's own filters (every customer, as its heading says),
// though an account is typed in the panel when the link is followed.
TEST_F(EnlacesVentana, ElDrillDeUnaPaginaLlevaSusFiltros)
{
    abreConFechas();
    const QString resumen = corre("ART_RESUMEN_LIBROIVA");
    EXPECT_TRUE(resumen.contains(QStringLiteral(" Cliente: Todos")));
    const QString rubro = enlaces(resumen, QString(QChar(MarcaEnlace::Inicio))).value(0);
    ASSERT_FALSE(rubro.isEmpty());
    const QList<ParCampoValor> v = LeeTextoEnlace(rubro).pares;
    PonTextoControl(ventana->txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), ventana->txtfields)),
                    QStringLiteral("112010001"));
    const QString articulos = pulsa(rubro);
    EXPECT_TRUE(articulos.contains(QStringLiteral(" Cliente: Todos")));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    // Its rows: every customer's articles of that month and category.
    const int filas = int(articulos.count(QStringLiteral("<A HREF=") + QChar(MarcaEnlace::Inicio)));
    EXPECT_EQ(filas, valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM VT_DETALLExLIBROIVA WHERE Año = ? AND "
                                          "Mes = ? AND IdRubro = ? AND Fecha >= '2023-07-01' GROUP BY Articulo, "
                                          "Descripcion)"),
                           {v.at(0).valor.toInt(), v.at(1).valor.toInt(), v.at(2).valor})
                         .toInt());
}
