// The main window on the demo database, offscreen, with a browser pane that
// only records what it is asked to show.

#include "core/demo_prueba.h"
#include "core/configuracion.h"
#include "mainwindow/arbol_reportes.h"
#include "mainwindow/arranque_ventana.h"
#include "mainwindow/frm_v_teska.h"
#include "mainwindow/listas_principal.h"
#include "mainwindow/panel_parametros.h"
#include "pages/cls_cons_cptes_vtas.h"
#include "platform/fechas.h"
#include "platform/sistema.h"
#include "sending/frm_enviar.h"
#include "ui/framework/fh_ocx.h"
#include "ui/framework/rango_fechas.h"
#include "ui/search/busqueda_codigo.h"
#include "ui/search/consulta.h"
#include "ui/toolbars/disposicion_barra.h"
#include "ui/toolbars/utilnet.h"
#include "vouchers/viewer/frm_visor_detalle.h"
#include "support/geometria_controles.h"
#include "support/navegador_prueba.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QStatusBar>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

class VentanaPrincipal : public EntornoDemo {
protected:
    // Opens the session and loads the window.
    void abre(const QString &lanzamiento = kLanzamientoDemo)
    {
        ASSERT_FALSE(arranca(lanzamiento).has_value());
        auto nav = std::make_unique<NavegadorPrueba>();
        navegador = nav.get();
        ventana = std::make_unique<FrmV_TESKA>(std::move(nav));
        ventana->ejecutor = [this](const QString &clave) { ejecutados << clave; };
        ventana->Form_Load();
        // The voucher viewer that voucher links open records too.
        panelVisor_ = FrmVisorDetalle::fabricaPanel();
        FrmVisorDetalle::fabricaPanel() = [](QWidget *) { return std::make_unique<NavegadorPrueba>(); };
    }
    void TearDown() override
    {
        ventana.reset();
        delete FrmConsCpteVtasDetalle::InstanciaActual();
        if (panelVisor_) FrmVisorDetalle::fabricaPanel() = panelVisor_;
        EntornoDemo::TearDown();
    }
    FrmVisorDetalle::FabricaPanel panelVisor_;
    QWidget *campo(const char *dataField)
    {
        return ventana->txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), ventana->txtfields));
    }
    QStringList clavesArbol() const
    {
        QStringList r;
        QList<QTreeWidgetItem *> pila;
        for (int i = ventana->TreeView1->topLevelItemCount() - 1; i >= 0; --i)
            pila << ventana->TreeView1->topLevelItem(i);
        while (!pila.isEmpty()) {
            QTreeWidgetItem *n = pila.takeLast();
            r << n->data(0, Qt::UserRole).toString();
            for (int i = n->childCount() - 1; i >= 0; --i) pila << n->child(i);
        }
        return r;
    }
    QStringList itemsDe(QComboBox *c) const
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return r;
    }
    // A column of the demo database read on a connection of the test's own.
    QStringList columna(const QString &sql)
    {
        DLL_BaseDatos propia;
        propia.Servidor = QStringLiteral("SQLITE");
        propia.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        propia.OpenServerADODB(blanco, 3, QString());
        Recordset rs;
        QStringList r;
        if (propia.AbreRecordset(sql, rs))
            for (; !rs.Eof(); rs.MoveNext()) r << rs.valor(0).toString();
        return r;
    }
    // Egress marks of this test's session rows.
    QStringList egresos() { return columna(QStringLiteral("SELECT EGRESO FROM Control_Acceso ORDER BY id")); }

    NavegadorPrueba *navegador = nullptr;
    std::unique_ptr<FrmV_TESKA> ventana;
    QStringList ejecutados;
};

TEST_F(VentanaPrincipal, CargaSinCuenta)
{
    abre();
    FrmV_TESKA &v = *ventana;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Analisis de Ventas"));
    EXPECT_TRUE(v.pClientes);
    EXPECT_EQ(v.pQueCLiente, QString());

    // The tree: the customer side in its order, and one node per task type of
    // the company's own agenda (the account field is empty at the build).
    QStringList esperadas;
    for (const NodoReporte &n : NodosFijosArbol(true)) esperadas << n.clave;
    const QStringList claves = clavesArbol();
    ASSERT_GE(claves.size(), 69);
    EXPECT_EQ(claves.mid(0, 69), esperadas);
    EXPECT_EQ(claves.mid(69), (QStringList{"NOVEDADES_1", "NOVEDADES_2", "NOVEDADES_4"}));
    EXPECT_TRUE(v.TreeView1->topLevelItem(0)->isExpanded());
    EXPECT_EQ(v.ClaveSeleccionada(), QString());   // the build selects nothing

    // The lists.
    const QStringList unidades = itemsDe(v.CmbUnegocio);
    ASSERT_EQ(unidades.size(), 4);
    EXPECT_EQ(unidades.at(0), QString());
    EXPECT_TRUE(unidades.at(1).startsWith(QStringLiteral("1 - ")));
    EXPECT_TRUE(unidades.at(1).endsWith(QString(100, u' ') + QStringLiteral("1")));
    const QStringList franquicias = itemsDe(v.cmbFranquicia);
    ASSERT_EQ(franquicias.size(), 3);
    EXPECT_EQ(franquicias.first(), QString());
    EXPECT_TRUE(franquicias.at(1).startsWith(QStringLiteral("3 - ")));
    EXPECT_EQ(franquicias.last(), QStringLiteral("Todas"));
    // The demo uses several currencies: each one, the first (pesos) chosen.
    EXPECT_EQ(itemsDe(v.CmbMoneda), (QStringList{QStringLiteral("PESOS"), QStringLiteral("DOLARES"), QStringLiteral("EUROS")}));
    EXPECT_EQ(v.CmbMoneda->currentText(), QStringLiteral("PESOS"));

    // The toolbar, the status bar, the side panel's caption.
    ASSERT_EQ(v.UtilNet1->ItemCount(), 11);
    const QStringList etiquetas{"Ejecutar", "Atras", "Adelante", "Excel", "Buscar", "Pantalla", "Impresora",
                                "ConfigurarImpresora", "Compartir", "Consultar", "CERRAR"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(v.UtilNet1->ItemTag(i), etiquetas.at(i));
    EXPECT_EQ(v.UtilNet1->ItemCaption(10), QStringLiteral("Cerrar"));
    EXPECT_EQ(v.UtilNet1->ItemToolTip(0), QStringLiteral("Ejecutar Consulta"));
    EXPECT_TRUE(v.UtilNet1->ConTitulo());
    QLabel *usuario = v.statusBar()->findChild<QLabel *>(QStringLiteral("USUARIO"));
    ASSERT_NE(usuario, nullptr);
    EXPECT_TRUE(usuario->text().contains(QStringLiteral("ADMIN"))) << usuario->text().toStdString();

    // The start page and its style sheet in the user's temporary folder.
    const QString dirTemp = DLL_Sistema::CarpetaTemporal() + u'/';
    EXPECT_EQ(v.DirTemp, dirTemp);
    EXPECT_EQ(v.ArchTemp, dirTemp + QStringLiteral("CRMORVA.htm"));
    QFile inicio(v.ArchTemp);
    ASSERT_TRUE(inicio.open(QIODevice::ReadOnly));
    QByteArray esperado;
    for (const QString &l : LineasPaginaInicio(QString(), DLL_Sistema::CarpetaPrograma(), QDate::currentDate(),
                                               [](const QString &) { return false; }))
        esperado += l.toLatin1() + "\r\n";
    EXPECT_EQ(inicio.readAll(), esperado);
    EXPECT_TRUE(QFile::exists(dirTemp + QStringLiteral("Style.css")));
    ASSERT_EQ(navegador->urls.size(), 2);
    EXPECT_EQ(navegador->urls.at(0), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(navegador->urls.at(1), QUrl::fromLocalFile(v.ArchTemp));
    EXPECT_FALSE(navegador->caja->isHidden());
    EXPECT_TRUE(v.ListView1->isHidden());
    EXPECT_TRUE(v.MSChart1->isHidden());
    EXPECT_TRUE(ejecutados.isEmpty());   // nothing runs without an account

    // The operator is bound to no seller.
    EXPECT_EQ(v.VendedorUsuario(), QString());
    EXPECT_TRUE(campo("IdVendedor")->isEnabled());
}

TEST_F(VentanaPrincipal, ClicEnUnNodoMuestraSusCampos)
{
    abre();
    FrmV_TESKA &v = *ventana;
    PonTextoControl(campo("CODIGO"), QStringLiteral("112010001"));
    v.FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/01/2025"), QStringLiteral("31/01/2025"));
    for (const char *k : {"CCDET", "CTACTEVDOR", "CCRES", "ART_RESUMEN_LIBROIVA_PROFO", "ART_DETALLE_LIBROIVA_PROFO_COMPLETO",
                          "ARTICULOS_FRANQUICIA1", "ARTICULOS_FRANQUICIA3", "ARTICULOS_FRANQUICIA", "NOVEDADES_1", "D",
                          "CCDET"}) {
        const QString clave = QString::fromLatin1(k);
        ASSERT_TRUE(v.SeleccionaNodo(clave)) << k;
        emit v.TreeView1->itemClicked(v.TreeView1->currentItem(), 0);   // as the tree reports a click
        const VistaParametros e = VistaParaClave(clave);
        EXPECT_EQ(!v.FhOcx1->isHidden(), e.fechas) << k;
        EXPECT_EQ(!v.ChkPintarClas->isHidden(), e.pintarClases) << k;
        EXPECT_EQ(!v.CmbMoneda->isHidden(), e.moneda) << k;
        EXPECT_EQ(!v.CmbUnegocio->isHidden(), e.unidadNegocio) << k;
        EXPECT_EQ(!v.cmbFranquicia->isHidden(), e.franquicia) << k;
        EXPECT_EQ(!campo("IdArticulo")->isHidden(), e.articulo) << k;
        EXPECT_FALSE(campo("IdVendedor")->isHidden()) << k;
        EXPECT_FALSE(v.ChkDetalle->isHidden()) << k;
        EXPECT_EQ(v.IncluyeProformas(), e.incluyeProformas) << k;
        EXPECT_EQ(v.planilla.ModoLinkArticulo, e.incluyeProformas) << k;
        if (e.franquiciaTodas) {
            EXPECT_EQ(v.cmbFranquicia->currentText(), QStringLiteral("Todas"));
        }
    }
    // Nothing was cleared or run.
    EXPECT_EQ(TextoControl(campo("CODIGO")), QStringLiteral("112010001"));
    EXPECT_EQ(v.FhOcx1->txtFechas[0]->text(), QStringLiteral("01/01/2025"));
    EXPECT_TRUE(ejecutados.isEmpty());
}

TEST_F(VentanaPrincipal, CuentaDeLanzamientoCorreSuCuentaCorriente)
{
    teska::fijaAhoraServidor(QDateTime(QDate(2025, 6, 30), QTime(10, 0)));
    abre(kLanzamientoDemo + QStringLiteral(" @ParametroAdicional=112010001;"));
    teska::fijaAhoraServidor(QDateTime());
    FrmV_TESKA &v = *ventana;
    EXPECT_EQ(v.pQueCLiente, QStringLiteral("112010001"));
    EXPECT_EQ(TextoControl(campo("CODIGO")), QStringLiteral("112010001"));
    EXPECT_FALSE(v.lblRazonSocial->text().isEmpty());
    EXPECT_EQ(v.lblRazonSocial->text(), v.lblRazonSocial->text().toUpper());
    EXPECT_TRUE(v.pClientes);
    EXPECT_EQ(v.FhOcx1->txtFechas[0]->text(), QStringLiteral("01/04/2025"));
    EXPECT_EQ(v.FhOcx1->txtFechas[1]->text(), QStringLiteral("30/06/2025"));
    EXPECT_EQ(v.ClaveSeleccionada(), QStringLiteral("CCDET"));
    EXPECT_TRUE(v.IncluyeProformas());
    EXPECT_FALSE(v.CmbMoneda->isHidden());
    EXPECT_EQ(ejecutados, QStringList{QStringLiteral("CCDET")});
}

TEST_F(VentanaPrincipal, RazonSocialSeMuestraComoTextoLlano)
{
    abre(kLanzamientoDemo + QStringLiteral(" @ParametroAdicional=112010001;"));
    const QString nombre = QStringLiteral("<b>Acme</b> <img src=x>");
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("UPDATE MA_CUENTAS SET DESCRIPCION = ? WHERE CODIGO = '112010001'"),
                                       {nombre}));
    ventana->DatosCliente();
    EXPECT_EQ(ventana->lblRazonSocial->text(), nombre.toUpper());
    EXPECT_EQ(ventana->lblRazonSocial->textFormat(), Qt::PlainText) << "a name is never read as markup";
}

// A supplier's account shows the supplier side of the tree, whose voucher
// keys list that supplier's purchase vouchers; a customer's account brings
// the customer side back.
TEST_F(VentanaPrincipal, CuentaDeProveedorMuestraElLadoProveedor)
{
    const QString proveedor = columna(QStringLiteral("SELECT CUENTA FROM C_MV_CPTE WHERE TC = 'FCC' "
                                                     "GROUP BY CUENTA ORDER BY COUNT(*) DESC, CUENTA"))
                                  .value(0);
    ASSERT_FALSE(proveedor.isEmpty());
    abre(kLanzamientoDemo + QStringLiteral(" @ParametroAdicional=%1;").arg(proveedor));
    FrmV_TESKA &v = *ventana;
    EXPECT_FALSE(v.pClientes);
    QStringList esperadas;
    for (const NodoReporte &n : NodosFijosArbol(false)) esperadas << n.clave;
    EXPECT_EQ(clavesArbol(), esperadas);
    EXPECT_EQ(v.ClaveSeleccionada(), QStringLiteral("CCDET"));
    EXPECT_FALSE(v.lblRazonSocial->text().isEmpty());

    // Its invoices: the purchase vouchers of that supplier, in the pane.
    v.ejecutor = nullptr;
    v.FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/01/2000"), QStringLiteral("31/12/2030"));
    ASSERT_TRUE(v.SeleccionaNodo(QStringLiteral("FCC")));
    v.TreeView1_NodeClick(v.TreeView1->currentItem());
    cajas.llamadas.clear();
    v.CmdAcepta_Click();
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << (cajas.llamadas.isEmpty() ? "" : cajas.llamadas[0].mensaje.toStdString());
    QFile pagina(navegador->urls.last().toLocalFile());
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(pagina.readAll());
    const QStringList numeros = columna(
        QStringLiteral("SELECT IDCOMPROBANTE FROM C_MV_CPTE WHERE TC = 'FCC' AND CUENTA = '%1'").arg(proveedor));
    ASSERT_FALSE(numeros.isEmpty());
    for (const QString &n : numeros) EXPECT_TRUE(html.contains(n)) << n.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("FCC")));

    // A customer's account: the customer side again.
    PonTextoControl(campo("CODIGO"), QStringLiteral("112010001"));
    EXPECT_TRUE(v.pClientes);
    EXPECT_GE(clavesArbol().size(), 69);
    EXPECT_TRUE(clavesArbol().contains(QStringLiteral("RESUMEN")));
}

TEST_F(VentanaPrincipal, VendedorDelOperadorFijo)
{
    abre(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=VENDEDOR1; @Password=vendedor; @Caja=1;"));
    EXPECT_EQ(ventana->VendedorUsuario(), QStringLiteral("   1"));
    EXPECT_EQ(TextoControl(campo("IdVendedor")), QStringLiteral("   1"));
    EXPECT_FALSE(campo("IdVendedor")->isEnabled());
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CCRES")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    EXPECT_FALSE(campo("IdVendedor")->isHidden());
    EXPECT_FALSE(campo("IdVendedor")->isEnabled());
}

TEST_F(VentanaPrincipal, MonedasDeLaTablaCuandoSeUsanVarias)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    GrabaDfg(QStringLiteral("UsaMultilesMonedas"), QStringLiteral("si"));
    auto nav = std::make_unique<NavegadorPrueba>();
    ventana = std::make_unique<FrmV_TESKA>(std::move(nav));
    ventana->Form_Load();
    EXPECT_EQ(itemsDe(ventana->CmbMoneda), (QStringList{"PESOS", "DOLARES", "EUROS"}));
    EXPECT_EQ(ventana->CmbMoneda->currentIndex(), 0);
}

TEST_F(VentanaPrincipal, ComandosDeLaBarra)
{
    abre();
    FrmV_TESKA &v = *ventana;
    for (const char *t : {" atras ", "Adelante", "Buscar", "pantalla", "IMPRESORA", "ConfigurarImpresora", "Consultar", "nada"})
        emit v.UtilNet1->click(QString::fromLatin1(t));
    EXPECT_EQ(navegador->pedidos,
              (QStringList{"atras", "adelante", "buscar", "vista", "imprimir", "pagina"}));
    ASSERT_TRUE(v.SeleccionaNodo(QStringLiteral("RESUMEN")));
    bool excelDurante = false;
    v.ejecutor = [&](const QString &clave) {
        ejecutados << clave;
        excelDurante = v.ExportarExcel;
    };
    v.UtilNet1_click(QStringLiteral("EXCEL"));
    EXPECT_TRUE(excelDurante);
    EXPECT_FALSE(v.ExportarExcel);
    v.UtilNet1_click(QStringLiteral("Ejecutar"));
    EXPECT_EQ(ejecutados, (QStringList{"RESUMEN", "RESUMEN"}));
    v.cmdCancelar_Click();
    EXPECT_TRUE(v.CancelarCarga);
    v.UtilNet1_click(QStringLiteral("EJECUTAR"));
    EXPECT_FALSE(v.CancelarCarga);   // a run clears the cancel request

    // Without a producer set, the window's own dispatcher runs the key: the
    // sales summary by seller becomes the page, with no message.
    v.ejecutor = nullptr;
    ASSERT_TRUE(v.SeleccionaNodo(QStringLiteral("RESUMEN_VENDEDOR")));
    const int urls = int(navegador->urls.size());
    cajas.llamadas.clear();
    v.UtilNet1_click(QStringLiteral("EJECUTAR"));
    EXPECT_TRUE(cajas.llamadas.isEmpty())
        << (cajas.llamadas.isEmpty() ? std::string() : cajas.llamadas.at(0).mensaje.toStdString());
    ASSERT_GT(navegador->urls.size(), urls);
    EXPECT_EQ(navegador->urls.last().toLocalFile(), v.ArchTemp);

    // The mail command with no page: no send window.
    bool abierto = false;
    v.abreEnvio = [&](const EnvioPagina &) { abierto = true; };
    v.UtilNet1_click(QStringLiteral("COMPARTIR"));
    EXPECT_FALSE(abierto);
}

TEST_F(VentanaPrincipal, CorreoAbreElFormularioDeEnvio)
{
    // The mail command with a page and no window of its own set: the sending
    // form, modeless, the page previewed and attached with its style sheet.
    abre();
    FrmV_TESKA &v = *ventana;
    const FrmEnviar::FabricaPanel anterior = FrmEnviar::fabricaPanel();
    FrmEnviar::fabricaPanel() = [](QWidget *) { return std::make_unique<NavegadorPrueba>(); };
    v.CrearTemp();
    QFile pagina(v.ArchTemp);
    ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    pagina.write("<HTML>\r\n<BODY>Resumen</BODY></HTML>\r\n");
    pagina.close();
    v.PaginaMail = v.ArchTemp;
    v.abreEnvio = nullptr;
    v.UtilNet1_click(QStringLiteral("COMPARTIR"));
    FrmEnviar *f = FrmEnviar::InstanciaActual();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_TRUE(f->Campo(QStringLiteral("Mensaje"))->isHidden());
    EXPECT_EQ(f->Texto(QStringLiteral("Mensaje")), QStringLiteral("<HTML><BODY>Resumen</BODY></HTML>"));
    EXPECT_EQ(f->archAdjunto, v.ArchTemp + u';' + v.ArchEstilo);
    EXPECT_EQ(f->Texto(QStringLiteral("Adjunto")), f->archAdjunto);
    EXPECT_EQ(f->Texto(QStringLiteral("De")), QStringLiteral("admin@teska.com.ar"));
    FrmEnviar::Descarta();
    FrmEnviar::fabricaPanel() = anterior;
}

TEST_F(VentanaPrincipal, PaginasNuevasConNombresUnicos)
{
    abre();
    FrmV_TESKA &v = *ventana;
    v.CrearTemp();
    const QString primera = v.ArchTemp;
    v.CrearTemp();
    v.CrearTemp();
    EXPECT_NE(primera, v.ArchTemp);
    EXPECT_TRUE(QFileInfo(primera).fileName().startsWith(QStringLiteral("CRM_")));
    EXPECT_EQ(v.PrimeraPagina(), primera);
    EXPECT_FALSE(v.SegundaPagina().isEmpty());
    EXPECT_NE(v.SegundaPagina(), primera);
    EXPECT_EQ(v.ArchEstilo, v.DirTemp + QStringLiteral("Style_VedeROZO.css"));
    EXPECT_TRUE(QFile::exists(v.ArchEstilo));
    v.CrearTempNew();
    EXPECT_TRUE(QFileInfo(v.ArchTemp).fileName().startsWith(u'C'));
    EXPECT_EQ(v.PaginaMail, v.ArchTemp);
    EXPECT_EQ(navegador->urlActual(), QUrl(QStringLiteral("about:blank")));
}

TEST_F(VentanaPrincipal, EnlaceDeUnaPaginaEsUnComando)
{
    abre();
    QList<ComandoEnlace> recibidos;
    QObject::connect(ventana.get(), &FrmV_TESKA::comandoPagina,
                     [&](const ComandoEnlace &c) { recibidos << c; });
    emit navegador->comando(QUrl::fromLocalFile(ventana->DirTemp + QStringLiteral("_TCorigen_FC_CpteOrigen_000100000012A")));
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos.at(0).tipo, ComandoEnlace::Comprobante);
    EXPECT_EQ(recibidos.at(0).numero(), QStringLiteral("00000012"));
    EXPECT_EQ(navegador->urls.size(), 2);   // the window navigated nowhere
    // The voucher viewer shows that voucher in its own pane.
    const FrmConsCpteVtasDetalle *visor = FrmConsCpteVtasDetalle::InstanciaActual();
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(visor->windowTitle(), QStringLiteral("Detalle del Comprobante FC 000100000012A"));
    EXPECT_EQ(static_cast<NavegadorPrueba &>(const_cast<FrmConsCpteVtasDetalle *>(visor)->wbExplorer()).urlActual(),
              QUrl::fromLocalFile(visor->ArchivoPagina));
}

// At the window's size on opening the report tree shows every caption
// whole, those of the folded nodes too; a drag of the divider still sets
// the width, and that width is the one kept.
TEST_F(VentanaPrincipal, ArbolMuestraSusTextosEnteros)
{
    abre();
    FrmV_TESKA &v = *ventana;
    v.Muestra();
    QApplication::processEvents();
    v.TreeView1->expandAll();
    QApplication::processEvents();
    const QFontMetrics m(v.TreeView1->font());
    const int ancho = v.TreeView1->viewport()->width();
    int nodos = 0;
    for (QTreeWidgetItemIterator it(v.TreeView1); *it; ++it, ++nodos) {
        const QRect r = v.TreeView1->visualItemRect(*it);
        const int icono = v.TreeView1->style()->pixelMetric(QStyle::PM_SmallIconSize);
        EXPECT_LE(r.left() + icono + m.horizontalAdvance((*it)->text(0)), ancho) << (*it)->text(0).toStdString();
    }
    EXPECT_GT(nodos, 20);
    EXPECT_GT(v.disposicion().anchoArbol, Disposicion::AnchoArbol);
    EXPECT_GE(v.wbExplorer().widget()->width(), 200);
}

TEST_F(VentanaPrincipal, ArbolConLosDibujosDeSusNodos)
{
    abre();
    FrmV_TESKA &v = *ventana;
    const auto imagen = [](const QIcon &i) { return i.pixmap(16, 16).toImage(); };
    const QStyle *estilo = v.TreeView1->style();
    ASSERT_GT(v.TreeView1->topLevelItemCount(), 0);
    // The root, the system's node, with the computer's picture; every node with a picture of the style.
    EXPECT_EQ(imagen(v.TreeView1->topLevelItem(0)->icon(0)), imagen(estilo->standardIcon(QStyle::SP_ComputerIcon)));
    QList<QImage> delEstilo;
    for (QStyle::StandardPixmap p : {QStyle::SP_ComputerIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_DirIcon,
                                     QStyle::SP_DriveHDIcon, QStyle::SP_FileDialogContentsView,
                                     QStyle::SP_FileDialogInfoView, QStyle::SP_MessageBoxInformation, QStyle::SP_FileIcon})
        delEstilo << imagen(estilo->standardIcon(p));
    int conArchivo = 0;
    for (QTreeWidgetItemIterator it(v.TreeView1); *it; ++it) {
        const QImage i = imagen((*it)->icon(0));
        EXPECT_FALSE(i.isNull()) << (*it)->text(0).toStdString();
        EXPECT_TRUE(delEstilo.contains(i)) << (*it)->text(0).toStdString();
        if (i == delEstilo.last()) ++conArchivo;
    }
    EXPECT_GT(conArchivo, 1) << "the keys without a picture of their own share the file's";
}

TEST_F(VentanaPrincipal, PanelLateralYArbolPlegable)
{
    abre();
    FrmV_TESKA &v = *ventana;
    v.resize(1280, 800);
    v.show();
    v.Redimensionar();
    v.PonerEnEstadoUno();
    EXPECT_EQ(v.EstadoPanel(), 1);
    // As designed, or as wide as the fields one under another need.
    EXPECT_GE(v.disposicion().anchoPanel, 4900);
    EXPECT_GE(v.PicParametros->width(), 327);
    // Open, the panel shows its whole caption.
    auto *leyenda = v.PicParametros->findChild<QLabel *>(QStringLiteral("LblParametros"));
    ASSERT_NE(leyenda, nullptr);
    EXPECT_EQ(leyenda->text(), QStringLiteral("PARAMETROS DE CONSULTA"));
    // Across the open panel's width (its height follows the window's).
    EXPECT_GE(leyenda->geometry().left(), 0);
    EXPECT_LT(leyenda->geometry().right(), v.PicParametros->width());
    EXPECT_GE(leyenda->width(), leyenda->sizeHint().width());
    EXPECT_EQ(GeometriaControles::Cortados(v.PicParametros), QStringList());
    // The open panel holds the parameter fields: each visible one lies in
    // it, whole, under its caption, and nothing covers it.
    QWidget *superficie = v.centralWidget();
    const QRect panel = v.PicParametros->geometry();
    const auto visibles = [&] {
        QList<QWidget *> r;
        for (QWidget *w : std::as_const(v.txtfields))
            if (w && w->isVisibleTo(&v)) r << w;
        r << v.FhOcx1 << v.lblRazonSocial << v.ChkDetalle << v.CmdCancelar;
        return r;
    };
    const auto lugar = [&](QWidget *w) { return QRect(w->mapTo(superficie, QPoint(0, 0)), w->size()); };
    const auto descubierto = [&](QWidget *w) {
        QWidget *arriba = superficie->childAt(lugar(w).center());
        while (arriba && arriba != w) arriba = arriba->parentWidget();
        return arriba == w;
    };
    ASSERT_GE(visibles().size(), 8);
    for (QWidget *w : visibles()) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(panel.contains(lugar(w))) << lugar(w).x() << "," << lugar(w).y() << " " << lugar(w).width();
        EXPECT_GT(lugar(w).top(), leyenda->geometry().bottom() + panel.top());
        EXPECT_TRUE(descubierto(w));
    }
    EXPECT_EQ(GeometriaControles::Solapados(v.FrmParam), QStringList());
    EXPECT_EQ(GeometriaControles::Cortados(v.FrmParam), QStringList());
    v.PonerEnEstadoCero();
    EXPECT_EQ(v.EstadoPanel(), 0);
    EXPECT_EQ(v.PicParametros->width(), 17);
    // Closed, the fields are back across the top, right of the strip, uncovered.
    for (QWidget *w : visibles()) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_GE(lugar(w).left(), v.PicParametros->geometry().right());
        EXPECT_LT(lugar(w).top(), v.TreeView1->y());
        EXPECT_TRUE(descubierto(w));
    }
    const QRect antes = v.wbExplorer().widget()->geometry();
    v.CmdContraer_Click();
    EXPECT_EQ(v.TreeView1->width(), 0);
    EXPECT_LT(v.wbExplorer().widget()->x(), antes.x());
    v.CmdContraer_Click();
    EXPECT_EQ(v.wbExplorer().widget()->geometry(), antes);
}

TEST_F(VentanaPrincipal, LoQueElUsuarioVe)
{
    abre();
    FrmV_TESKA &v = *ventana;
    v.Muestra();
    QCoreApplication::processEvents();
    // Opened maximised on its screen, status bar and all.
    const QRect pantalla = v.screen()->availableGeometry();
    EXPECT_TRUE(v.isMaximized());
    const QRect barra(v.statusBar()->mapToGlobal(QPoint(0, 0)), v.statusBar()->size());
    EXPECT_TRUE(barra.height() > 0 && pantalla.contains(barra)) << barra.y() << " " << pantalla.bottom();

    // Every toolbar item has its icon and shows its whole caption.
    UtilNet &barraItems = *v.UtilNet1;
    for (const char *tag : {"Ejecutar", "Atras", "Adelante", "Excel", "Buscar", "Pantalla", "Impresora",
                            "ConfigurarImpresora", "Compartir", "Consultar", "CERRAR"}) {
        const int i = barraItems.IndiceItem(QString::fromLatin1(tag));
        ASSERT_GE(i, 0) << tag;
        EXPECT_TRUE(barraItems.ItemHasIcon(i) || Barra::IndiceIconoBase(QString::fromLatin1(tag)) >= 0) << tag;
        EXPECT_FALSE(barraItems.Vista(i).texto.contains(QStringLiteral("..."))) << tag;
        EXPECT_LE(barraItems.RectanguloItem(i).right(), v.width()) << tag;
    }

    // The tree tells its whole captions; the collapse button covers no pane.
    for (QTreeWidgetItemIterator it(v.TreeView1); *it; ++it) EXPECT_EQ((*it)->toolTip(0), (*it)->text(0));
    const QRect boton = v.CmdContraer->geometry();
    for (QWidget *w : {static_cast<QWidget *>(v.TreeView1), static_cast<QWidget *>(v.ListView1), v.wbExplorer().widget(),
                        static_cast<QWidget *>(v.MSChart1)})
        EXPECT_FALSE(boton.intersects(w->geometry())) << w->objectName().toStdString();

    // Dragging the divider widens the tree; the browser follows.
    const QRect divisor = v.DivisorArbol->geometry();
    EXPECT_EQ(divisor.left(), v.TreeView1->geometry().right() + 1);
    EXPECT_LE(divisor.right(), v.wbExplorer().widget()->x());
    const int arbol = v.TreeView1->width();
    const auto raton = [&](QEvent::Type tipo, int x, Qt::MouseButtons botones) {
        const QPointF local(2, 50), global = v.DivisorArbol->mapToGlobal(QPointF(2, 50)) + QPointF(x, 0);
        QMouseEvent e(tipo, local, global, Qt::LeftButton, botones, Qt::NoModifier);
        QCoreApplication::sendEvent(v.DivisorArbol, &e);
    };
    raton(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    raton(QEvent::MouseMove, 120, Qt::LeftButton);
    raton(QEvent::MouseButtonRelease, 120, Qt::NoButton);
    EXPECT_EQ(v.TreeView1->width(), arbol + 120);
    EXPECT_EQ(v.wbExplorer().widget()->x(), v.DivisorArbol->geometry().right() + 1);
    EXPECT_FALSE(v.CmdContraer->geometry().intersects(v.TreeView1->geometry()));

    // Closed and opened again: the tree as it was left.
    const double anchoArbol = v.disposicion().anchoArbol;
    v.close();
    FrmV_TESKA otra(std::make_unique<NavegadorPrueba>());
    EXPECT_EQ(otra.disposicion().anchoArbol, anchoArbol);
}

TEST_F(VentanaPrincipal, PanelDeParametrosSinSolapesNiCortes)
{
    abre();
    FrmV_TESKA &v = *ventana;
    v.resize(1366, 768);
    v.show();
    v.LblEstadoDet->setText(QStringLiteral("Cargando Comprobantes... Espere por favor..."));
    // Where each control of the panel stands; no report moves any.
    QHash<QWidget *, QRect> lugares;
    const QStringList claves = clavesArbol();
    ASSERT_GT(claves.size(), 10);
    for (const QString &clave : claves) {
        ASSERT_TRUE(v.SeleccionaNodo(clave));
        v.TreeView1_NodeClick(v.TreeView1->currentItem());
        QCoreApplication::processEvents();
        const std::string k = clave.toStdString();
        EXPECT_EQ(GeometriaControles::Solapados(v.FrmParam), QStringList()) << k;
        EXPECT_EQ(GeometriaControles::Cortados(v.FrmParam), QStringList()) << k;
        EXPECT_EQ(GeometriaControles::Cortados(v.FhOcx1, QStringLiteral("00/00/0000")), QStringList()) << k;
        for (QWidget *w : GeometriaControles::Controles(v.FrmParam)) {
            const QRect lugar(w->mapTo(v.FrmParam, QPoint(0, 0)), w->size());
            EXPECT_TRUE(v.FrmParam->rect().contains(lugar)) << k << " " << w->objectName().toStdString();
            EXPECT_EQ(lugares.value(w, lugar), lugar) << k << " " << w->objectName().toStdString();
            lugares.insert(w, lugar);
        }
    }
}

TEST_F(VentanaPrincipal, RazonSocialSigueALaCuentaQueSeCorre)
{
    abre(kLanzamientoDemo + QStringLiteral(" @ParametroAdicional=112010001;"));
    FrmV_TESKA &v = *ventana;
    const QString antes = v.lblRazonSocial->text();
    ASSERT_FALSE(antes.isEmpty());
    const QStringList cuentas =
        columna(QStringLiteral("SELECT CTACODIGO FROM VT_CLIENTES WHERE CTACODIGO <> '112010001' ORDER BY CTACODIGO"));
    QString codigo;
    CuentaPanel otra;
    for (const QString &c : cuentas) {
        otra = LeeCuentaPanel(ctx.gBase(), c);
        codigo = c;
        if (otra.encontrada && otra.razonSocial != antes) break;
    }
    ASSERT_TRUE(otra.encontrada);
    // Typed and run with F9, the focus still in the field.
    PonTextoControl(campo("CODIGO"), codigo);
    v.CmdAcepta_Click();
    EXPECT_EQ(v.lblRazonSocial->text(), otra.razonSocial);
    PonTextoControl(campo("CODIGO"), QString());
    v.CmdAcepta_Click();
    EXPECT_TRUE(v.lblRazonSocial->text().isEmpty());
}

// The window loads hidden and is shown right after its load step when its
// pane holds or loads a page of ours (the pane draws it once shown), never
// within the step; a pane left on the blank page shows it once it has
// loaded one of ours; the wait running out shows it whatever the pane does.
TEST_F(VentanaPrincipal, SeMuestraTrasSuCargaConSuPagina)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    {
        auto nav = std::make_unique<NavegadorPrueba>();
        NavegadorPrueba *pane = nav.get();
        FrmV_TESKA v(std::move(nav));
        MuestraAlCargar(v, 600000);
        // A load of ours that ends before the load step has run shows nothing.
        pane->urls << QUrl::fromLocalFile(ArchivoPaginaInicio());
        emit pane->cargaTerminada(true);
        EXPECT_FALSE(v.isVisible());
        v.Form_Load();
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(pane->urlActual(), QUrl::fromLocalFile(v.ArchTemp));
        QCoreApplication::processEvents();
        EXPECT_TRUE(v.isVisible());
    }

    auto nav = std::make_unique<NavegadorPrueba>();
    NavegadorPrueba *pane = nav.get();
    FrmV_TESKA v(std::move(nav));
    MuestraAlCargar(v, 600000);
    v.Form_Load();
    pane->urls << QUrl(QStringLiteral("about:blank"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(v.isVisible());
    emit pane->cargaTerminada(true);
    EXPECT_FALSE(v.isVisible());
    pane->urls << QUrl::fromLocalFile(v.ArchTemp);
    emit pane->cargaTerminada(false);   // a page replaced before it finished counts too
    EXPECT_TRUE(v.isVisible());

    FrmV_TESKA sinCarga(std::make_unique<NavegadorPrueba>());
    MuestraAlCargar(sinCarga, 0);
    for (int vuelta = 0; vuelta < 1000 && !sinCarga.isVisible(); ++vuelta)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(sinCarga.isVisible());
}

TEST_F(VentanaPrincipal, CierreRegistraElFinDeSesionUnaVez)
{
    abre();
    ASSERT_EQ(egresos().size(), 1);
    EXPECT_TRUE(egresos().at(0).isEmpty());
    ventana->UtilNet1_click(QStringLiteral("CERRAR"));   // the command and the unload both close down
    EXPECT_TRUE(ventana->Finalizando());
    const QStringList tras = egresos();
    ASSERT_EQ(tras.size(), 1);
    EXPECT_FALSE(tras.at(0).isEmpty());
    ventana->close();
    EXPECT_EQ(egresos(), tras);
    EXPECT_TRUE(navegador->widget()->isHidden());
    EXPECT_EQ(navegador->urlActual(), QUrl(QStringLiteral("about:blank")));
}


// ---- the parameter fields: typing, validation, code search and lookups ----

class CamposParametros : public VentanaPrincipal {
protected:
    void abreActiva(const QString &lanzamiento = kLanzamientoDemo)
    {
        servicios.configuraConsulta = ConfiguraConsulta;
        abre(lanzamiento);
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        gConsulta().presentador = [this](ModeloConsulta &filas, const QString &) {
            ++mostradas;
            return elige ? elige(filas) : -1;
        };
        gConsulta().presentadorVarios = [this](ModeloConsulta &, const QString &) {
            ++mostradas;
            return eligeVarias;
        };
    }
    QLineEdit *linea(const char *dataField) { return qobject_cast<QLineEdit *>(campo(dataField)); }
    // Gives the field the focus once the moves already asked for are done.
    void enfoca(const char *dataField)
    {
        QApplication::processEvents();
        linea(dataField)->setFocus();
        QApplication::processEvents();
    }
    // Enters the field and types the text into it, key by key.
    void escribe(const char *dataField, const QString &texto)
    {
        enfoca(dataField);
        QTest::keyClicks(linea(dataField), texto);
    }
    QStringList mensajes() const
    {
        QStringList r;
        for (const auto &l : cajas.llamadas) r << l.mensaje;
        return r;
    }
    std::function<int(ModeloConsulta &)> elige;
    QList<int> eligeVarias;
    int mostradas = 0;
};

TEST_F(CamposParametros, ValidacionAlPulsarEnter)
{
    abreActiva();
    struct Caso {
        const char *dataField, *texto, *queda, *mensaje;
    } casos[] = {
        {"suc_origen", "12", "0012", nullptr},
        {"suc_origen", "12345", "12345", nullptr},
        {"suc_origen", "abc", "abc", nullptr},
        {"numero_origen", "12", "00000012", nullptr},
        {"numero_origen", "", "", nullptr},
        {"CODIGO", "999999", "999999", "La cuenta ingresada es inexistente."},
        {"CODIGO", "", "", nullptr},
        {"IdVendedor", "x", "x", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.dataField) + " " + c.texto);
        cajas.llamadas.clear();
        QLineEdit *w = linea(c.dataField);
        w->setFocus();
        w->setText(QString::fromLatin1(c.texto));
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_EQ(w->text(), QString::fromLatin1(c.queda));
        EXPECT_EQ(ventana->ValidacionFallida, c.mensaje != nullptr);
        EXPECT_EQ(mensajes(), c.mensaje ? QStringList{QString::fromLatin1(c.mensaje)} : QStringList());
        if (c.mensaje) {
            EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador..."));
        }
        QApplication::processEvents();
        // A refused field keeps the focus; an accepted one passes it on.
        EXPECT_EQ(w->hasFocus(), c.mensaje != nullptr);
    }
    // The optional code becomes the account's code; the arrows test too.
    QLineEdit *cuenta = linea("CODIGO");
    cuenta->setFocus();
    cuenta->setText(QStringLiteral("C00003"));
    QTest::keyClick(cuenta, Qt::Key_Down);
    EXPECT_EQ(cuenta->text(), QStringLiteral("112010003"));
    // Typing: only digits, "-" and one decimal symbol in the account field.
    cuenta->clear();
    escribe("CODIGO", QStringLiteral("1a,5,."));
    EXPECT_EQ(cuenta->text(), QStringLiteral("1") + gTexto().SimboloDec() + QStringLiteral("5"));
}

TEST_F(CamposParametros, CuentaDeOtroVendedor)
{
    abreActiva(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=VENDEDOR1; @Password=vendedor; @Caja=1;"));
    struct Caso {
        const char *cuenta;
        bool rechazada;
    } casos[] = {{"112010007", true}, {"C00008", true}, {"112010005", false}, {"211010001", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cuenta);
        cajas.llamadas.clear();
        QLineEdit *w = linea("CODIGO");
        w->setText(QString::fromLatin1(c.cuenta));
        ventana->CampoValida(w);
        EXPECT_EQ(ventana->ValidacionFallida, c.rechazada);
        if (c.rechazada) {
            ASSERT_EQ(cajas.llamadas.size(), 1);
            EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Atencion, La CUENTA %1 pertenece a otro vendedor\r\r"
                                                                 "Verifique los datos y vuelva a intentarlo!!!")
                                                     .arg(QString::fromLatin1(c.cuenta)));
            EXPECT_EQ(w->text(), QString::fromLatin1(c.cuenta));
        } else {
            EXPECT_TRUE(cajas.llamadas.isEmpty());
        }
    }
}

// A key as the window system hands it over: to the widget that has the
// focus when the key's turn comes, not when it was pressed.
class TeclaAlFoco : public QEvent {
public:
    explicit TeclaAlFoco(QChar c) : QEvent(QEvent::User), c_(c) {}
    static void escribe(const QString &texto)
    {
        for (const QChar c : texto) QCoreApplication::postEvent(qApp, new TeclaAlFoco(c));
    }
    static bool entrega(QEvent *e)
    {
        auto *t = dynamic_cast<TeclaAlFoco *>(e);
        if (!t) return false;
        if (QWidget *w = QApplication::focusWidget()) {
            const auto tecla = Qt::Key(Qt::Key_0 + t->c_.digitValue());
            QKeyEvent pulsa(QEvent::KeyPress, tecla, Qt::NoModifier, QString(t->c_));
            QCoreApplication::sendEvent(w, &pulsa);
            QKeyEvent suelta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(t->c_));
            QCoreApplication::sendEvent(w, &suelta);
        }
        return true;
    }

private:
    QChar c_;
};

class EntregaTeclas : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override { return o == qApp && TeclaAlFoco::entrega(e); }
};

// Digits typed faster than the search opens (a fast typist, a code reader):
// the first opens the search, whose first opening reads the settings; the
// others, waiting their turn meanwhile, all reach the search's box.
TEST_F(CamposParametros, BusquedaNoPierdeTeclasAlAbrirse)
{
    abreActiva();
    EntregaTeclas entrega;
    qApp->installEventFilter(&entrega);
    BusquedaCodigo &b = *ventana->BusquedaCodigo1;
    enfoca("CODIGO");
    TeclaAlFoco::escribe(QStringLiteral("112010002"));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    qApp->removeEventFilter(&entrega);
    ASSERT_TRUE(b.isVisible());
    EXPECT_EQ(b.TxtBusqueda->text(), QStringLiteral("112010002"));
    ASSERT_EQ(b.LstBusqueda->count(), 1);
    EXPECT_TRUE(b.LstBusqueda->item(0)->text().contains(QStringLiteral("112010002")));
}

// Ctrl+A selects the account, whichever of the two keys is let go first,
// and opens no search; the code typed then replaces it. Home, End and
// Shift with the arrows select as in any box, and typing replaces that.
TEST_F(CamposParametros, CtrlAYTecleoReemplazanLaCuenta)
{
    abreActiva();
    BusquedaCodigo &b = *ventana->BusquedaCodigo1;
    QLineEdit *cuenta = linea("CODIGO");
    const auto ctrlA = [](QWidget *w, bool ctrlPrimero) {
        if (!ctrlPrimero) {
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            return;
        }
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QKeyEvent sueltaCtrl(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QKeyEvent sueltaA(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        for (QKeyEvent *e : {&ctrl, &a, &sueltaCtrl, &sueltaA}) QApplication::sendEvent(w, e);
    };
    const auto escribeAlFoco = [](const QString &texto) {
        EntregaTeclas entrega;
        qApp->installEventFilter(&entrega);
        TeclaAlFoco::escribe(texto);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        qApp->removeEventFilter(&entrega);
    };
    for (const bool ctrlPrimero : {false, true}) {
        SCOPED_TRACE(ctrlPrimero ? "Ctrl soltado antes" : "A soltada antes");
        cuenta->setText(QStringLiteral("112010007"));
        enfoca("CODIGO");
        cuenta->deselect();
        cuenta->setCursorPosition(4);
        ctrlA(cuenta, ctrlPrimero);
        EXPECT_FALSE(b.isVisible());
        EXPECT_EQ(cuenta->selectedText(), QStringLiteral("112010007"));
        escribeAlFoco(QStringLiteral("112010005"));
        ASSERT_TRUE(b.isVisible());
        EXPECT_EQ(b.TxtBusqueda->text(), QStringLiteral("112010005"));
        ASSERT_EQ(b.LstBusqueda->count(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(b.isVisible());
        EXPECT_EQ(cuenta->text(), QStringLiteral("112010005"));
    }
    // End, Shift+Left three times and "007": the last three digits replaced.
    enfoca("CODIGO");
    QTest::keyClick(cuenta, Qt::Key_End);
    for (int i = 0; i < 3; ++i) QTest::keyClick(cuenta, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(cuenta->selectedText(), QStringLiteral("005"));
    escribeAlFoco(QStringLiteral("007"));
    ASSERT_TRUE(b.isVisible());
    EXPECT_EQ(b.TxtBusqueda->text(), QStringLiteral("112010007"));
    // In the search's box too: Home, Shift+End and a code replace its text.
    QWidget *caja = QApplication::focusWidget();
    ASSERT_EQ(caja, b.TxtBusqueda);
    QTest::keyClick(caja, Qt::Key_Home);
    QTest::keyClick(caja, Qt::Key_End, Qt::ShiftModifier);
    escribeAlFoco(QStringLiteral("112010002"));
    EXPECT_EQ(b.TxtBusqueda->text(), QStringLiteral("112010002"));
    ASSERT_EQ(b.LstBusqueda->count(), 1);
}

TEST_F(CamposParametros, BusquedaMientrasSeEscribe)
{
    abreActiva();
    BusquedaCodigo &b = *ventana->BusquedaCodigo1;
    // Ctrl+A (select all) and Ctrl+C are no typing: nothing opens.
    enfoca("CODIGO");
    QTest::keyClick(linea("CODIGO"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(linea("CODIGO"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(b.isVisible());
    // A digit in the account field opens the search under it; the field is
    // not left: no account check runs on the half-typed text.
    escribe("CODIGO", QStringLiteral("1"));
    ASSERT_TRUE(b.isVisible());
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'\n').toStdString();
    EXPECT_EQ(b.Tabla, QStringLiteral("VT_CLIENTES"));
    EXPECT_GT(b.LstBusqueda->count(), 0);
    EXPECT_LE(b.LstBusqueda->count(), 100);
    // Typing goes on in the box; Down and Enter choose a row.
    QTest::keyClicks(b.TxtBusqueda, QStringLiteral("0005"));
    ASSERT_EQ(b.LstBusqueda->count(), 1);
    QTest::keyClick(b.TxtBusqueda, Qt::Key_Down);
    QTest::keyClick(b.LstBusqueda, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(linea("CODIGO")->text(), QStringLiteral("112010005"));
    // Accepted, the focus moved on and the account's name shows.
    EXPECT_EQ(QApplication::focusWidget(), campo("tc_origen"));
    EXPECT_EQ(ventana->lblRazonSocial->text(), QStringLiteral("RODRIGUEZ LAURA S."));
    EXPECT_EQ(ventana->pQueCLiente, QStringLiteral("112010005"));

    // The seller field: a double click on a row.
    escribe("IdVendedor", QStringLiteral("g"));
    ASSERT_TRUE(b.isVisible());
    ASSERT_EQ(b.LstBusqueda->count(), 3);
    QListWidgetItem *gomez = b.LstBusqueda->item(1);
    const QRect r = b.LstBusqueda->visualItemRect(gomez);
    // A click shows the row's name in the box; the double click chooses it.
    QTest::mouseClick(b.LstBusqueda->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(b.TxtBusqueda->text(), QStringLiteral("Gomez, Laura"));
    EXPECT_EQ(b.LstBusqueda->count(), 3);
    QTest::mousePress(b.LstBusqueda->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(b.LstBusqueda->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(linea("IdVendedor")->text(), QStringLiteral("2"));

    // Esc in the box cancels: the field is emptied, the window's run is not cancelled.
    escribe("IDTecnico", QStringLiteral("p"));
    ASSERT_TRUE(b.isVisible());
    ventana->CancelarCarga = false;
    QTest::keyClick(b.TxtBusqueda, Qt::Key_Escape);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(linea("IDTecnico")->text(), QString());
    EXPECT_FALSE(ventana->CancelarCarga);
    // Fields without a tag never open it.
    escribe("suc_origen", QStringLiteral("1"));
    EXPECT_FALSE(b.isVisible());
}

// Keys as the operator types them: each goes to the control that has the
// focus at that moment (the field, or the search box that opened over it).
class CamposConFoco : public CamposParametros {
protected:
    QWidget *foco() const { return QApplication::focusWidget(); }
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(foco(), k, m);
        QApplication::processEvents();
    }
    void teclea(const QString &texto)
    {
        for (QChar c : texto) {
            QTest::keyClick(foco(), c.toLatin1());
            QApplication::processEvents();
        }
    }
    QStringList filas() const
    {
        QStringList r;
        const QListWidget *l = ventana->BusquedaCodigo1->LstBusqueda;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
};

// A search box is its field's: chosen from, it leaves nothing behind for the
// next field, F9 runs without opening one, and one opened under another
// field starts from that field's text.
TEST_F(CamposConFoco, LaBusquedaEsDelCampoQueLaAbrio)
{
    abreActiva();
    BusquedaCodigo &b = *ventana->BusquedaCodigo1;
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CCDET")));
    enfoca("CODIGO");
    teclea(QStringLiteral("1120100"));
    ASSERT_TRUE(b.isVisible());
    EXPECT_EQ(b.Campo(), campo("CODIGO"));
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(b.isVisible());
    ASSERT_EQ(foco(), campo("tc_origen"));
    const QString cuenta = linea("CODIGO")->text();
    EXPECT_TRUE(cuenta.startsWith(QStringLiteral("1120100"))) << cuenta.toStdString();

    // F9 in the voucher-type field runs the report and opens no search.
    ejecutados.clear();
    tecla(Qt::Key_F9);
    EXPECT_EQ(ejecutados, QStringList{QStringLiteral("CCDET")});
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(linea("tc_origen")->text(), QString());

    // A letter opens it with the voucher-type field's own text only; Enter
    // writes back what was typed there, never the account.
    teclea(QStringLiteral("F"));
    ASSERT_TRUE(b.isVisible());
    EXPECT_EQ(b.Campo(), campo("tc_origen"));
    EXPECT_EQ(b.TxtBusqueda->text(), QStringLiteral("F"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(linea("tc_origen")->text(), QStringLiteral("F"));
    EXPECT_EQ(linea("CODIGO")->text(), cuenta);

    // An empty field opens an empty box, whatever the box showed before.
    enfoca("IdVendedor");
    linea("IdVendedor")->clear();
    tecla(Qt::Key_Space);
    ASSERT_TRUE(b.isVisible());
    EXPECT_EQ(b.TxtBusqueda->text().trimmed(), QString());

    // The box closes with its field: hidden by another report's panel, or by a run.
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("ART_DETALLE_LIBROIVA_PROFO_COMPLETO")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    enfoca("IdArticulo");
    teclea(QStringLiteral("a"));
    ASSERT_TRUE(b.isVisible());
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("CCDET")));
    ventana->TreeView1_NodeClick(ventana->TreeView1->currentItem());
    EXPECT_TRUE(campo("IdArticulo")->isHidden());
    EXPECT_FALSE(b.isVisible());
    enfoca("IdVendedor");
    teclea(QStringLiteral("g"));
    ASSERT_TRUE(b.isVisible());
    ventana->CmdAcepta_Click();
    EXPECT_FALSE(b.isVisible());
}

// Select all and Backspace empties the account field, through the real
// field and the search box its Backspace opens; the name beside the field
// follows the code at once, whatever road changed it.
TEST_F(CamposConFoco, SeleccionarTodoYBorrarVaciaLaCuentaYSuNombre)
{
    abreActiva();
    BusquedaCodigo &b = *ventana->BusquedaCodigo1;
    enfoca("CODIGO");
    linea("CODIGO")->setText(QStringLiteral("112010005"));
    EXPECT_EQ(ventana->lblRazonSocial->text(), QStringLiteral("RODRIGUEZ LAURA S."));
    enfoca("CODIGO");
    linea("CODIGO")->setCursorPosition(3);
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Backspace);
    EXPECT_EQ(linea("CODIGO")->text(), QString());
    EXPECT_TRUE(ventana->lblRazonSocial->text().isEmpty());
    // The box its release opened is as empty as the field.
    ASSERT_TRUE(b.isVisible());
    EXPECT_EQ(b.TxtBusqueda->text(), QString());
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(b.isVisible());

    // Chosen in the F5 lookup: the name follows before any Enter.
    QString elegida;
    elige = [&](ModeloConsulta &filas) {
        for (int f = 0; f < filas.rowCount(); ++f) {
            const QString c = filas.texto(f, filas.columna(QStringLiteral("CODIGO"))).trimmed();
            if (c == u"112010003") {
                elegida = c;
                return f;
            }
        }
        return -1;
    };
    enfoca("CODIGO");
    tecla(Qt::Key_F5);
    ASSERT_EQ(elegida, QStringLiteral("112010003"));
    EXPECT_EQ(linea("CODIGO")->text(), QStringLiteral("112010003"));
    EXPECT_EQ(ventana->lblRazonSocial->text(), LeeCuentaPanel(ctx.gBase(), QStringLiteral("112010003")).razonSocial);

    // Typed over and left by a click elsewhere while the search box is open:
    // the box closes, the name follows the code the field holds and the
    // field loses its focus colours.
    enfoca("CODIGO");
    teclea(QStringLiteral("9"));
    ASSERT_TRUE(b.isVisible());
    const QString escrito = linea("CODIGO")->text();
    EXPECT_NE(escrito, QStringLiteral("112010003"));
    QTest::mouseClick(ventana->TreeView1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ventana->TreeView1->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(linea("CODIGO")->text(), escrito);
    EXPECT_TRUE(ventana->lblRazonSocial->text().isEmpty()) << ventana->lblRazonSocial->text().toStdString();
    EXPECT_EQ(linea("CODIGO")->palette().color(QPalette::Base), QColor(Qt::white));

    // A code typed that is no account clears the name without a message.
    cajas.llamadas.clear();
    linea("CODIGO")->setText(QStringLiteral("99999"));
    EXPECT_TRUE(ventana->lblRazonSocial->text().isEmpty());
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

// Tab in the search box takes a code as Enter does; the list shows each
// row's code inside its width; each voucher type is listed once.
TEST_F(CamposConFoco, TabEligeYLaListaMuestraSusCodigos)
{
    abreActiva();
    BusquedaCodigo &b = *ventana->BusquedaCodigo1;
    enfoca("CODIGO");
    teclea(QStringLiteral("10005"));
    ASSERT_TRUE(b.isVisible());
    ASSERT_EQ(b.LstBusqueda->count(), 1);
    tecla(Qt::Key_Down);
    ASSERT_EQ(foco(), b.LstBusqueda);
    tecla(Qt::Key_Tab);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(linea("CODIGO")->text(), QStringLiteral("112010005"));
    // Tab in the search box itself: the typed text, as Enter.
    enfoca("IdVendedor");
    teclea(QStringLiteral("7"));
    ASSERT_TRUE(b.isVisible());
    tecla(Qt::Key_Tab);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(linea("IdVendedor")->text(), QStringLiteral("7"));

    // The voucher types: every code once, its code drawn within the row.
    enfoca("tc_origen");
    teclea(QStringLiteral("Fact"));
    ASSERT_TRUE(b.isVisible());
    const QStringList r = filas();
    ASSERT_FALSE(r.isEmpty());
    QStringList codigos;
    for (const QString &f : r) codigos << f.right(15).trimmed();
    EXPECT_EQ(codigos.size(), QSet<QString>(codigos.begin(), codigos.end()).size()) << r.join(u'|').toStdString();
    EXPECT_TRUE(codigos.contains(QStringLiteral("FC")));
    const QRect fila = b.LstBusqueda->visualItemRect(b.LstBusqueda->item(0));
    const ZonasFilaBusqueda z = ZonasDeFila(fila, b.LstBusqueda->fontMetrics().horizontalAdvance(QStringLiteral("TKFC")));
    EXPECT_TRUE(b.LstBusqueda->viewport()->rect().contains(z.codigo));
    EXPECT_GT(z.descripcion.width(), 0);
    EXPECT_LT(z.descripcion.right(), z.codigo.left());
    tecla(Qt::Key_Escape);
}

TEST_F(CamposParametros, ConsultasConF5)
{
    abreActiva();
    // Technicians: the chosen one, its name beside the field.
    elige = [](ModeloConsulta &filas) {
        for (int f = 0; f < filas.rowCount(); ++f)
            if (filas.texto(f, 1).contains(QStringLiteral("Quiroga"))) return f;
        return -1;
    };
    enfoca("IDTecnico");
    QTest::keyClick(linea("IDTecnico"), Qt::Key_F5);
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(linea("IDTecnico")->text(), QStringLiteral("2"));
    EXPECT_EQ(ventana->lblTecnico->text(), QStringLiteral("Quiroga, Pablo"));
    EXPECT_FALSE(ventana->BusquedaCodigo1->isVisible());
    // Closed without a choice: the field and the label are emptied.
    elige = nullptr;
    enfoca("IDTecnico");
    ventana->F5_Pulsada();
    EXPECT_EQ(linea("IDTecnico")->text(), QString());
    EXPECT_EQ(ventana->lblTecnico->text(), QString());

    // Sellers: several, joined by ",".
    enfoca("IdVendedor");
    eligeVarias = {0, 2};
    ventana->F5_Pulsada();
    EXPECT_EQ(linea("IdVendedor")->text(), QStringLiteral("1,3"));
    EXPECT_FALSE(gConsulta().SeleccionMultiple);
    eligeVarias = {};
    ventana->F5_Pulsada();
    EXPECT_EQ(linea("IdVendedor")->text(), QStringLiteral("1,3"));

    // Voucher types: the sales ones.
    enfoca("tc_origen");
    eligeVarias = {0};
    ventana->F5_Pulsada();
    EXPECT_FALSE(linea("tc_origen")->text().isEmpty());
    EXPECT_TRUE(gConsulta().UltimaSentencia.contains(QStringLiteral("SISTEMA='VENTAS'")));

    // The account: the lookup dialog, the chosen code entered and tested.
    elige = [](ModeloConsulta &) { return 0; };
    enfoca("CODIGO");
    const int antes = mostradas;
    ventana->F5_Pulsada();
    EXPECT_EQ(mostradas, antes + 1);
    EXPECT_FALSE(linea("CODIGO")->text().isEmpty());
    EXPECT_FALSE(ventana->ValidacionFallida);

    // A field without a tag: nothing.
    enfoca("suc_origen");
    ventana->F5_Pulsada();
    EXPECT_EQ(mostradas, antes + 1);

    // F5 while the search shows: the field takes what was typed in it first.
    escribe("IdArticulo", QStringLiteral("a"));
    ventana->IndiceCampoActual = gTexto().ClsID(QStringLiteral("IdArticulo"), ventana->txtfields);
    linea("IdArticulo")->show();
    ventana->BusquedaCodigo1->gConnString = ctx.gBase().CadenaConexion();
    linea("IdArticulo")->setText(QStringLiteral("a"));
    MostrarBusquedaCodigo(*ventana->BusquedaCodigo1, linea("IdArticulo"), Qt::Key_A);
    ASSERT_TRUE(ventana->BusquedaCodigo1->isVisible());
    ventana->BusquedaCodigo1->TxtBusqueda->setText(QStringLiteral("agua"));
    QString visto;
    elige = [&](ModeloConsulta &filas) {
        visto = linea("IdArticulo")->text();
        return filas.rowCount() > 0 ? 0 : -1;
    };
    ventana->F5_Pulsada();
    EXPECT_EQ(visto, QStringLiteral("agua"));
    EXPECT_FALSE(ventana->BusquedaCodigo1->isVisible());
}

TEST_F(VentanaPrincipal, UnaFechaImposibleNoLlegaAlInforme)
{
    abre();
    FrmV_TESKA &v = *ventana;
    v.ejecutor = nullptr;
    ASSERT_TRUE(v.SeleccionaNodo(QStringLiteral("RESUMEN_VENDEDOR")));
    v.FhOcx1->txtFechas[0]->setText(QStringLiteral("01/02/2026"));
    v.FhOcx1->txtFechas[1]->setText(QStringLiteral("31/02/2026"));
    v.FhOcx1->txtFechas_LostFocus(1);   // what leaving the box does
    const int urls = int(navegador->urls.size());
    cajas.llamadas.clear();
    v.UtilNet1_click(QStringLiteral("EJECUTAR"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, RangoFechas::kMsgFechaInvalida);
    EXPECT_EQ(navegador->urls.size(), urls) << "no page written with the impossible date";

    // Mended, the run goes on with the range.
    v.FhOcx1->txtFechas[1]->setText(QStringLiteral("28/02/2026"));
    cajas.llamadas.clear();
    v.UtilNet1_click(QStringLiteral("EJECUTAR"));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_EQ(v.FhOcx1->Fh_Hasta, QStringLiteral("28/02/2026"));
    EXPECT_GT(navegador->urls.size(), urls);
}

} // namespace

// The balance keys hide the date range; any other key shows it.
TEST_F(VentanaPrincipal, CamposVisiblesSegunLaClave)
{
    abre();
    FrmV_TESKA &v = *ventana;
    v.show();
    for (const char *clave : {"CTACTE", "ctacteun"}) {
        v.FhOcx1->show();
        v.CamposVisibles(QString::fromLatin1(clave));
        EXPECT_TRUE(v.FhOcx1->isHidden()) << clave;
    }
    v.CamposVisibles(QStringLiteral("CCDET"));
    EXPECT_FALSE(v.FhOcx1->isHidden());
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

// Destroying the window while it is shown with the focus in a field: the
// field loses the focus as the window goes, which is no leaving of a field
// (nothing is tested, no message), and nothing reads what is already gone.
TEST_F(CamposParametros, DestruirLaVentanaConElFocoEnUnCampo)
{
    abreActiva();
    enfoca("CODIGO");
    if (!linea("CODIGO")->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    linea("CODIGO")->setText(QStringLiteral("999999"));   // an account that does not exist
    cajas.llamadas.clear();
    ventana.reset();
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
}

// Closing the window (its close button, Alt+F4) with the focus in the
// account box: the box loses the focus as the window goes, which is no
// leaving of the field. The account is not checked, and no box stops the
// close with a message about it.
TEST_F(CamposParametros, CerrarLaVentanaConElFocoEnLaCuenta)
{
    abreActiva();
    enfoca("CODIGO");
    if (!linea("CODIGO")->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    linea("CODIGO")->setText(QStringLiteral("999999"));   // an account that does not exist
    cajas.llamadas.clear();
    EXPECT_TRUE(ventana->close());
    QApplication::processEvents();
    EXPECT_TRUE(ventana->Finalizando());
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
}
