// The ranking form offscreen on a copy of the demo database: its load, the
// rules of its controls, the free grouping, templates, the runs to the
// screen and the printer, and the main window driving it (the ranking keys
// of the tree, "Mas Filtros", closing the form with the main window open).

#include "core/demo_prueba.h"
#include "mainwindow/frm_v_teska.h"
#include "mainwindow/puente_formularios.h"
#include "platform/salida_reporte.h"
#include "reports/ranking/armado_ranking.h"
#include "reports/ranking/rp_ranking_de_consumo.h"
#include "ui/framework/fh_ocx.h"
#include "ui/framework/pide_fecha.h"
#include "ui/framework/plantillas_formulario.h"
#include "ui/search/busqueda_codigo.h"
#include "ui/search/consulta.h"
#include "ui/toolbars/tbarrep.h"
#include "support/navegador_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Ranking;

namespace {

std::string s(const QString &q) { return q.toStdString(); }

// Keeps what goes to the screen and to the printer.
class PresentadorGrabador : public PresentadorReporte {
public:
    bool Avance(const QString &, qint64) override { return true; }
    void FinLectura() override {}
    ResultadoSalida Muestra(const TablaReporte &t, const SolicitudReporte &s) override
    {
        mostrados << s;
        tablas << t;
        return {true, {}, false};
    }
    ResultadoSalida Imprime(const TablaReporte &t, const SolicitudReporte &s) override
    {
        impresos << s;
        tablas << t;
        return {true, {}, false};
    }
    QList<SolicitudReporte> mostrados, impresos;
    QList<TablaReporte> tablas;
};

class FormularioRanking : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        qputenv("V_TESKA_REPORTES", QByteArray(CARPETA_REPORTES));
        ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
        FijaPresentadorReporte(&presentador);
    }
    void TearDown() override
    {
        delete formulario.data();
        ventana.reset();
        FijaPresentadorReporte(nullptr);
        qunsetenv("V_TESKA_REPORTES");
        EntornoDemo::TearDown();
    }
    void abreVentana()
    {
        auto nav = std::make_unique<NavegadorPrueba>();
        navegador = nav.get();
        ventana = std::make_unique<FrmV_TESKA>(std::move(nav));
        ventana->Form_Load();
        ventana->show();
    }
    QString pagina(const QUrl &url)
    {
        QFile f(url.toLocalFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static QStringList marcadas(const QListWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked) r << l->item(i)->text().trimmed();
        return r;
    }

    PresentadorGrabador presentador;
    QPointer<Rp_RankingDeConsumo> formulario;
    NavegadorPrueba *navegador = nullptr;
    std::unique_ptr<FrmV_TESKA> ventana;
};

} // namespace

TEST_F(FormularioRanking, CargaYReglasDeSusControles)
{
    formulario = new Rp_RankingDeConsumo;
    Rp_RankingDeConsumo &f = *formulario;
    EXPECT_EQ(s(f.windowTitle()), "Ranking de Ventas");
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << s(cajas.llamadas.value(0).mensaje);
    // Lists from the demo's settings and tables.
    ASSERT_EQ(f.CboCol1->count(), 9);
    EXPECT_EQ(s(f.CboCol1->itemText(0)), "Valor Costo");
    EXPECT_EQ(s(f.CboCol1->itemText(1)), "Contado");
    EXPECT_EQ(s(f.CboCol1->itemText(3)), "PRECIO3");
    EXPECT_EQ(s(f.cboCol2->itemText(0)), "Valor Venta");
    EXPECT_EQ(s(f.cboLista2->itemText(0)), "LISTA BASE");
    EXPECT_EQ(f.cboLista2->count(), 4);
    EXPECT_TRUE(f.CboCol1->isEnabled()) << "the demo opens the value columns to choice";
    EXPECT_FALSE(f.cboLista2->isEnabled());
    f.cboCol2->setCurrentIndex(2);
    EXPECT_TRUE(f.cboLista2->isEnabled());
    f.cboCol2->setCurrentIndex(0);
    EXPECT_FALSE(f.cboLista2->isEnabled());
    ASSERT_EQ(f.LstUNeg->count(), 3);
    EXPECT_EQ(s(f.LstUNeg->item(0)->text()), "   1     -   Casa Central");
    EXPECT_TRUE(f.SSTab1->isTabVisible(kSolapaRentabilidad));
    ASSERT_EQ(f.LstCampos->count(), 20);
    EXPECT_EQ(s(f.LstCampos->item(0)->text()), "U.Negocio        ");
    EXPECT_FALSE(f.LstCampos->isEnabled());
    EXPECT_EQ(s(f.campo(QStringLiteral("titulo"))->text()), "Estadística de Ventas");
    EXPECT_EQ(s(f.CboPlantilla->currentText()), "General");
    EXPECT_FALSE(f.CmdCargar->isVisibleTo(&f));

    // The units' buttons.
    f.cmdTodo->click();
    EXPECT_EQ(marcadas(f.LstUNeg).size(), 3);
    EXPECT_EQ(f.Estado().unidades.size(), 3);
    f.cmdNada->click();
    EXPECT_TRUE(marcadas(f.LstUNeg).isEmpty());

    // Summaries: exclusive, the quantity panel and the province and zone fields follow them.
    EXPECT_FALSE(f.campo(QStringLiteral("PCIA_DESDE"))->isEnabled());
    f.chkDetalleMensual->setChecked(true);
    f.chkRMensual->setChecked(true);
    EXPECT_FALSE(f.chkDetalleMensual->isChecked());
    EXPECT_TRUE(f.FrmCantidad->isVisibleTo(&f));
    EXPECT_TRUE(f.campo(QStringLiteral("ZONA_HASTA"))->isEnabled());
    f.chkRMensual->setChecked(false);
    EXPECT_FALSE(f.FrmCantidad->isVisibleTo(&f));
    EXPECT_FALSE(f.campo(QStringLiteral("ZONA_HASTA"))->isEnabled());

    // Options: by family level the summaries go; the ranking tab's order box.
    f.MarcaOpcion(kOpcionFamiliaNivel);
    EXPECT_FALSE(f.chkRMensual->isEnabled());
    f.SSTab1->setCurrentIndex(kSolapaRanking);
    EXPECT_EQ(s(f.campo(QStringLiteral("titulo"))->text()), "Ranking de Consumo");
    EXPECT_TRUE(f.chkDescendente->isEnabled());
    EXPECT_FALSE(f.chkResumido->isEnabled());
    f.chkDescendente->setChecked(true);
    EXPECT_EQ(s(f.tagDescendente()), "Asc");
    f.SSTab1->setCurrentIndex(kSolapaEstadistica);
    EXPECT_FALSE(f.chkDescendente->isChecked());
    EXPECT_EQ(s(f.tagDescendente()), "");

    // Free grouping: the ticked rows in ticking order.
    f.MarcaOpcion(kOpcionOtros);
    EXPECT_TRUE(f.LstCampos->isEnabled());
    for (int fila : {1, 2, 3}) f.LstCampos->item(fila)->setCheckState(Qt::Checked);
    EXPECT_EQ(s(f.GrupoOtros), "{VT_RANKINGCONSUMO.FECHA} & ' ' & {VT_RANKINGCONSUMO.IDARTICULO} & ' ' & {V_DESKORA.DESCRIPCION}");
    EXPECT_EQ(s(f.txtotro->toPlainText()), " Fecha Articulo Descripcion Art.");
    f.LstCampos->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(s(f.GrupoOtros), "{VT_RANKINGCONSUMO.FECHA}  & ' ' & {V_DESKORA.DESCRIPCION}");
    EXPECT_TRUE(f.Estado().fechaAgrupada);

    // A family is the start of the codes.
    QLineEdit *familia = f.campo(QStringLiteral("FLIA_DESDE"));
    familia->setText(QStringLiteral("12"));
    QFocusEvent sale(QEvent::FocusOut);
    QApplication::sendEvent(familia, &sale);
    EXPECT_EQ(s(familia->text()), "12*");
    QApplication::sendEvent(familia, &sale);
    EXPECT_EQ(s(familia->text()), "12*");

    // The date lookup, through the date picker.
    PresentadorPideFecha() = [](const QString &) { return QStringLiteral("01/02/2025"); };
    f.IndiceCampoActual = 2;
    f.ConsultarCampo();
    PresentadorPideFecha() = nullptr;
    EXPECT_EQ(s(f.campo(QStringLiteral("FECHA_DESDE"))->text()), "01/02/2025");

    // Accounts: several chosen replace the field's text, each trimmed, joined by ", ".
    DLL_Consulta &consulta = gConsulta();
    consulta.Habilitada = true;
    QStringList elegidas;
    consulta.presentadorVarios = [&](ModeloConsulta &filas, const QString &devuelto) {
        const int c = filas.columna(devuelto);
        elegidas = {filas.texto(1, c).trimmed(), filas.texto(2, c).trimmed()};
        return QList<int>{1, 2};
    };
    QLineEdit *cliente = f.campo(QStringLiteral("CLIENTE_DESDE"));
    cliente->setText(QStringLiteral("viejo"));
    f.IndiceCampoActual = 6;
    f.ConsultarCampo();
    EXPECT_TRUE(consulta.SeleccionMultiple);
    ASSERT_EQ(elegidas.size(), 2);
    EXPECT_EQ(s(cliente->text()), s(elegidas.join(QStringLiteral(", "))));
    // Nothing chosen leaves the field; a one-choice lookup chooses one again.
    consulta.presentadorVarios = [](ModeloConsulta &, const QString &) { return QList<int>{}; };
    f.ConsultarCampo();
    EXPECT_EQ(s(cliente->text()), s(elegidas.join(QStringLiteral(", "))));
    consulta.presentador = [](ModeloConsulta &, const QString &) { return 0; };
    f.IndiceCampoActual = 4;
    f.ConsultarCampo();
    EXPECT_FALSE(consulta.SeleccionMultiple);
    EXPECT_FALSE(f.campo(QStringLiteral("RUBRO_DESDE"))->text().isEmpty());
    consulta.presentador = nullptr;
    consulta.presentadorVarios = nullptr;

    // Typing in a field pops the code search up under it; a row chosen in it
    // becomes the field's code.
    f.show();
    f.activateWindow();
    BusquedaCodigo &b = *f.BusquedaCodigo1;
    QLineEdit *vendedor = f.campo(QStringLiteral("VDOR_DESDE"));
    vendedor->clear();
    vendedor->setFocus();
    QTest::keyClick(vendedor, Qt::Key_A, Qt::ControlModifier);   // select all: no typing
    EXPECT_FALSE(b.isVisible());
    QTest::keyClicks(vendedor, QStringLiteral("1"));
    ASSERT_TRUE(b.isVisible());
    EXPECT_EQ(s(b.Tabla), "V_TA_VENDEDORES");
    ASSERT_GT(b.LstBusqueda->count(), 0);
    QTest::keyClick(b.TxtBusqueda, Qt::Key_Down);
    QTest::keyClick(b.LstBusqueda, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(vendedor->text().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_VENDEDORES WHERE trim(IDVENDEDOR) = '%1'")
                        .arg(vendedor->text()))
                  .toInt(),
              1);
    // F5 with the search open: the typed text goes to the field before the lookup.
    vendedor->clear();
    vendedor->setFocus();
    QTest::keyClicks(vendedor, QStringLiteral("1"));
    ASSERT_TRUE(b.isVisible());
    b.TxtBusqueda->setText(QStringLiteral("Gom"));   // the box takes letters
    consulta.presentadorVarios = [](ModeloConsulta &, const QString &) { return QList<int>{}; };
    QTest::keyClick(b.TxtBusqueda, Qt::Key_F5);
    consulta.presentadorVarios = nullptr;
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(s(vendedor->text()), "Gom");
}

TEST_F(FormularioRanking, PlantillasGrabarAplicarYEliminar)
{
    formulario = new Rp_RankingDeConsumo;
    Rp_RankingDeConsumo &f = *formulario;
    f.CboPlantilla->setEditText(QStringLiteral("  "));
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Grabar"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(s(cajas.llamadas.first().mensaje), "Debe seleccionar una plantilla");

    f.campo(QStringLiteral("RUBRO_DESDE"))->setText(QStringLiteral("2"));
    f.MarcaOpcion(2);
    f.ChkMonedaOrigen->setChecked(true);
    f.CboPlantilla->setEditText(QStringLiteral("Clientes del rubro 2"));
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Grabar"));
    EXPECT_GT(valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = "
                                   "'Rp_RankingDeConsumo@Rp_RankingDeConsumo@Clientes del rubro 2' AND USUARIO = ''")).toInt(),
              0);
    f.campo(QStringLiteral("RUBRO_DESDE"))->clear();
    f.MarcaOpcion(5);
    f.ChkMonedaOrigen->setChecked(false);
    f.TbarPlantilla_ButtonClick();
    EXPECT_EQ(s(f.campo(QStringLiteral("RUBRO_DESDE"))->text()), "2");
    EXPECT_TRUE(f.OptTipoRep[2]->isChecked());
    EXPECT_TRUE(f.ChkMonedaOrigen->isChecked());

    // Deleting asks first; "No" keeps it.
    cajas.respuestas = {Respuesta::No, Respuesta::Si};
    cajas.llamadas.clear();
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Eliminar"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(s(cajas.llamadas.first().mensaje), "Seguro desea borrar la plantilla Clientes del rubro 2");
    EXPECT_GT(valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE '%@Clientes del rubro 2'")).toInt(), 0);
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Eliminar"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE '%@Clientes del rubro 2'")).toInt(), 0);
}

TEST_F(FormularioRanking, PantallaEImpresoraPorSiMismo)
{
    formulario = new Rp_RankingDeConsumo;
    Rp_RankingDeConsumo &f = *formulario;
    f.campo(QStringLiteral("FECHA_DESDE"))->setText(QStringLiteral("1/1/2025"));
    f.campo(QStringLiteral("FECHA_Hasta"))->setText(QStringLiteral("20/3/2025"));
    f.MarcaOpcion(1);
    f.chkResumido->setChecked(true);
    f.chkGBarras->setChecked(true);
    f.TBarRep1_Click(QStringLiteral("pantalla"));
    ASSERT_EQ(presentador.mostrados.size(), 1) << s(cajas.llamadas.isEmpty() ? QString() : cajas.llamadas.last().mensaje);
    const SolicitudReporte &p = presentador.mostrados.first();
    EXPECT_TRUE(p.archivoReporte.endsWith(QStringLiteral("RPTS_RANKING_CONSUMO\\RankingConsumoG.RPT")));
    EXPECT_TRUE(p.formulas.contains(QStringLiteral("SubTitulo='Por Rubro de Artículo'")));
    EXPECT_TRUE(p.formulas.contains(QStringLiteral("IncluyeGrafico= '-1'")));
    EXPECT_TRUE(p.formulas.contains(QStringLiteral("Graficos='B'")));
    EXPECT_GT(presentador.tablas.first().filas.size(), 2);
    // The run leaves the dates normalised and the chart box set.
    EXPECT_EQ(s(f.campo(QStringLiteral("FECHA_DESDE"))->text()), "01/01/2025");
    EXPECT_EQ(f.ChkIncluyeGrafico->checkState(), Qt::Checked);

    f.TBarRep1_Click(QStringLiteral("IMPRESORA"));
    EXPECT_EQ(presentador.impresos.size(), 1);
    // A refused range: one message, no report.
    f.campo(QStringLiteral("FECHA_DESDE"))->setText(QStringLiteral("21/03/2025"));
    cajas.llamadas.clear();
    f.TBarRep1_Click(QStringLiteral("PANTALLA"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(s(cajas.llamadas.first().mensaje), "Fecha Desde Mayor que Hasta , Campo : {VT_RankingConsumo.FECHA}");
    EXPECT_EQ(s(cajas.llamadas.first().titulo), "Aviso al Operador");
    EXPECT_EQ(presentador.mostrados.size(), 1);
}

// The ranking keys of the tree run the form hidden and show its page;
// "Mas Filtros" shows the form; closing it leaves the main window open.
TEST_F(FormularioRanking, DesdeLaVentanaPrincipal)
{
    abreVentana();
    ventana->FhOcx1->CargarPeriodo(QString(), QStringLiteral("01/01/2025"), QStringLiteral("31/03/2025"));
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("ARTICULOS_FAMILIA4")));
    ventana->CmdAcepta_Click();
    ASSERT_TRUE(ventana->puente().hayRanking());
    Rp_RankingDeConsumo &f = ventana->puente().Ranking();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.EsPara());
    EXPECT_TRUE(f.OptTipoRep[kOpcionFamiliaNivel]->isChecked());
    EXPECT_EQ(s(f.campo(QStringLiteral("NivelDeFamilia"))->text()), "4");
    ASSERT_FALSE(navegador->urls.isEmpty());
    EXPECT_EQ(s(navegador->urls.last().toLocalFile()), s(ventana->ArchTemp));
    const QString html = pagina(navegador->urls.last());
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>Estadística de Ventas</h1>"))) << s(html.left(400));
    EXPECT_TRUE(html.contains(QStringLiteral("Total general")));
    EXPECT_TRUE(f.CrystalReport1.ArchivoReporte().endsWith(QStringLiteral("RankingConsumoFamiliaNIVELTotalizadoMes.RPT")));
    EXPECT_TRUE(f.CrystalReport1.Formulas.values().contains(QStringLiteral("QueNivel =4")));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << s(cajas.llamadas.value(0).mensaje);

    // The account of the panel goes to the client field.
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("ARTICULOS_CLIENTE")));
    const QString cliente = valor(QStringLiteral("SELECT MIN(Cuenta) FROM VT_RankingConsumo")).toString();
    ventana->txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), ventana->txtfields))->setProperty("text", cliente);
    ventana->CmdAcepta_Click();
    EXPECT_EQ(s(f.campo(QStringLiteral("CLIENTE_DESDE"))->text()), s(cliente));
    EXPECT_TRUE(f.OptTipoRep[2]->isChecked());
    EXPECT_TRUE(pagina(navegador->urls.last()).contains(QStringLiteral("Por Cliente")));

    // More filters: the form shown, its run into the main window's page.
    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("ARTICULOS_FILTROS")));
    const qsizetype mostradas = navegador->urls.size();
    ventana->CmdAcepta_Click();
    EXPECT_EQ(navegador->urls.size(), mostradas) << "no page until the operator runs it";
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.CmdCargar->isVisible());
    f.SSTab1->setCurrentIndex(kSolapaRanking);
    f.CmdCargar_Click();
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(navegador->urls.size(), mostradas + 1);
    EXPECT_TRUE(pagina(navegador->urls.last()).contains(QStringLiteral("Ranking de Consumo")));

    // Closing the form: the main window stays, the form's values are kept.
    ventana->CmdAcepta_Click();
    ASSERT_TRUE(f.isVisible());
    f.campo(QStringLiteral("RUBRO_DESDE"))->setText(QStringLiteral("3"));
    QPointer<Rp_RankingDeConsumo> cerrado = &f;
    f.close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cerrado.isNull());
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_FALSE(ventana->puente().hayRanking());
    ventana->CmdAcepta_Click();
    ASSERT_TRUE(ventana->puente().hayRanking());
    EXPECT_EQ(s(ventana->puente().Ranking().campo(QStringLiteral("RUBRO_DESDE"))->text()), "3");
}

// Over "Todo" a page is headed with the period as the operator chose it,
// not with the bounds that stand for it, and shows its column captions
// once: the ranking (one caption row, over the whole report) and a sales
// analysis in groups (one caption row under each group's heading).
TEST_F(FormularioRanking, SobreTodoEncabezaConElPeriodoYTitulosUnaVez)
{
    abreVentana();
    const int todo = ventana->FhOcx1->CmbComboFH->findText(QStringLiteral("Todo"));
    ASSERT_GE(todo, 0);
    ventana->FhOcx1->CmbComboFH->setCurrentIndex(todo);
    ventana->FhOcx1->EligePeriodo(todo);
    ASSERT_EQ(s(ventana->FhOcx1->txtFechas[0]->text()), "01/01/1980");
    const auto veces = [](const QString &html, const QString &que) { return html.count(que); };

    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("ARTICULOS_RUBRO")));
    ventana->CmdAcepta_Click();
    ASSERT_FALSE(navegador->urls.isEmpty());
    const QString ranking = pagina(navegador->urls.last());
    EXPECT_TRUE(ranking.contains(QStringLiteral("<p>Periodo: Todo"))) << s(ranking.left(900));
    EXPECT_FALSE(ranking.contains(QStringLiteral("1980")));
    EXPECT_FALSE(ranking.contains(QStringLiteral("2220")));
    EXPECT_EQ(veces(ranking, QStringLiteral("<th>Mes</th>")), 1);
    EXPECT_EQ(veces(ranking, QStringLiteral("<thead>")), 1);

    ASSERT_TRUE(ventana->SeleccionaNodo(QStringLiteral("ART_RESUMEN_LIBROIVA")));
    ventana->CmdAcepta_Click();
    const QString analisis = pagina(navegador->urls.last());
    EXPECT_TRUE(analisis.contains(QStringLiteral(" - Periodo Todo | Moneda"))) << s(analisis.left(1500));
    EXPECT_FALSE(analisis.contains(QStringLiteral("1980")));
    const qsizetype grupos = veces(analisis, QStringLiteral("<TD CLASS=TableCaptionPrincipal>"));
    ASSERT_GT(grupos, 1);
    // The caption row of the first column, once per group and never before the first group.
    const QString titulo = QStringLiteral("<TD CLASS=TableCaption width = 1% > Det </TD>");
    EXPECT_EQ(veces(analisis, titulo), grupos);
    EXPECT_LT(analisis.indexOf(QStringLiteral("<TD CLASS=TableCaptionPrincipal>")), analisis.indexOf(titulo));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << s(cajas.llamadas.value(0).mensaje);
}

// A date typed over the selected date of a field: the first key opens the
// calendar under the field and the typing goes on in it, each key where the
// operator has the focus; Enter gives the field the date typed.
TEST_F(FormularioRanking, FechaTecleadaSobreLaSeleccion)
{
    formulario = new Rp_RankingDeConsumo;
    Rp_RankingDeConsumo &f = *formulario;
    f.show();
    QApplication::setActiveWindow(&f);
    BusquedaCodigo &b = *f.BusquedaCodigo1;
    const auto teclea = [](const QString &texto) {
        for (QChar c : texto) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    };
    // Ctrl+A as the window system may hand it: Ctrl let go before the A.
    const auto ctrlASoltandoCtrl = [](QWidget *w) {
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QKeyEvent sueltaCtrl(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QKeyEvent sueltaA(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        for (QKeyEvent *e : {&ctrl, &a, &sueltaCtrl, &sueltaA}) QApplication::sendEvent(w, e);
    };
    const std::pair<const char *, bool> tecleos[] = {
        {"01/01/1990", false}, {"01011990", false}, {"01/01/1990", true}, {"01011990", true}};
    for (const auto &[tecleo, ctrlPrimero] : tecleos) {
        SCOPED_TRACE(std::string(tecleo) + (ctrlPrimero ? " Ctrl soltado antes" : ""));
        QLineEdit *desde = f.campo(QStringLiteral("FECHA_DESDE"));
        desde->setText(QStringLiteral("15/05/2024"));
        desde->setFocus();
        QApplication::processEvents();
        desde->setCursorPosition(6);
        if (ctrlPrimero) ctrlASoltandoCtrl(desde);
        else QTest::keyClick(desde, Qt::Key_A, Qt::ControlModifier);
        // Select all, and no calendar yet: the keys that follow replace the date.
        EXPECT_FALSE(b.isVisible());
        EXPECT_EQ(s(desde->selectedText()), "15/05/2024");
        teclea(QString::fromLatin1(tecleo));
        ASSERT_TRUE(b.isVisible());
        EXPECT_TRUE(b.CalendarioVisible());
        EXPECT_EQ(s(b.TxtBusqueda->text()), "01/01/1990");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(b.isVisible());
        EXPECT_EQ(s(desde->text()), "01/01/1990");
    }
    // End, two Backspaces and two digits mend the year, the first key
    // opening the calendar and the others typed in it where the caret is.
    QLineEdit *desde = f.campo(QStringLiteral("FECHA_DESDE"));
    desde->setFocus();
    QApplication::processEvents();
    for (const Qt::Key k : {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    teclea(QStringLiteral("26"));
    EXPECT_EQ(s(b.TxtBusqueda->text()), "01/01/1926");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(s(desde->text()), "01/01/1926");
    // Tab takes the date as Enter does.
    QLineEdit *hasta = f.campo(QStringLiteral("FECHA_HASTA"));
    hasta->setFocus();
    QApplication::processEvents();
    QTest::keyClick(hasta, Qt::Key_A, Qt::ControlModifier);
    teclea(QStringLiteral("31121990"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(s(hasta->text()), "31/12/1990");
}

// On a screen of 1600 x 1000 the form opens within it, and every control
// of it, "EJECUTAR CONSULTA" included, can be brought into view.
TEST_F(FormularioRanking, CabeEnUnaPantallaDe1600x1000)
{
    formulario = new Rp_RankingDeConsumo;
    Rp_RankingDeConsumo &f = *formulario;
    f.setEsPara(true);
    f.show();
    QApplication::processEvents();
    const QRect libre = f.screen()->availableGeometry();
    ASSERT_EQ(libre.height(), 1000) << "the test runs on the 1600x1000 offscreen screen";
    // The whole window, its frame included, within the screen's free area.
    EXPECT_TRUE(libre.contains(f.frameGeometry())) << f.frameGeometry().height() << " of " << libre.height();
    EXPECT_LT(f.height(), f.TamanoNatural().height()) << "the form is taller than the screen: its body scrolls";
    EXPECT_GT(f.TamanoNatural().height(), 0);
    ASSERT_TRUE(f.CmdCargar->isVisible());
    QWidget *vista = f.AreaCuerpo->viewport();
    const QList<QWidget *> controles = f.AreaCuerpo->widget()->findChildren<QWidget *>();
    int vistos = 0;
    for (QWidget *w : controles) {
        if (!w->isVisible() || w->isWindow() || !w->focusPolicy()) continue;
        f.AreaCuerpo->ensureWidgetVisible(w, 0, 0);
        QApplication::processEvents();
        const QRect lugar(w->mapTo(vista, QPoint(0, 0)), w->size());
        EXPECT_TRUE(vista->rect().intersects(lugar)) << s(w->objectName());
        ++vistos;
    }
    EXPECT_GT(vistos, 20);
    f.AreaCuerpo->ensureWidgetVisible(f.CmdCargar, 0, 0);
    QApplication::processEvents();
    const QRect boton(f.CmdCargar->mapTo(vista, QPoint(0, 0)), f.CmdCargar->size());
    EXPECT_TRUE(vista->rect().contains(boton));
    EXPECT_TRUE(f.rect().contains(QRect(f.CmdCargar->mapTo(&f, QPoint(0, 0)), f.CmdCargar->size())));
}
