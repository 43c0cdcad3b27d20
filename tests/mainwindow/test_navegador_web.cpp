// The browser pane itself, on a display (the test runs under Xvfb): the main
// window on the demo database shows the start page, and a followed command
// link of a page reaches the window's handler without navigating.

#include "core/demo_prueba.h"
#include "mainwindow/arranque_ventana.h"
#include "mainwindow/frm_v_teska.h"
#include "ui/framework/navegador.h"
#include "vouchers/viewer/frm_visor_detalle.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Lets the event loop run until the condition holds or the time is up.
bool espera(const std::function<bool()> &condicion, int milisegundos)
{
    QElapsedTimer t;
    t.start();
    while (!condicion()) {
        if (t.elapsed() > milisegundos) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The answers come later than asked: held apart, in case one comes after the wait.
QString textoPagina(QWebEnginePage *pagina)
{
    const auto texto = std::make_shared<std::optional<QString>>();
    pagina->toPlainText([texto](const QString &t) { *texto = t; });
    espera([&] { return texto->has_value(); }, 10000);
    return texto->value_or(QString());
}

// Waits until the pane shows the document `url()` names with `marca` in its
// text: what the user sees. The browser's load signals are no measure of it:
// a load asked for while a refused link is still being wound down (or while
// the engine's first blank page loads) may end with no signal of its own.
bool muestra(QWebEngineView *vista, const std::function<QUrl()> &url, const QString &marca, int milisegundos)
{
    // The document's own address: the view's changes as soon as a load starts.
    const auto documento = [vista] {
        const auto u = std::make_shared<std::optional<QUrl>>();
        vista->page()->runJavaScript(QStringLiteral("document.URL"), QWebEngineScript::ApplicationWorld,
                                     [u](const QVariant &v) { *u = QUrl(v.toString()); });
        espera([&] { return u->has_value(); }, 10000);
        return u->value_or(QUrl());
    };
    return espera([&] { return documento() == url() && textoPagina(vista->page()).contains(marca); }, milisegundos);
}

void pulsa(QWebEnginePage *pagina, const QString &id)
{
    // Scripts are off for the pages; the test's own click runs apart from them.
    pagina->runJavaScript(QStringLiteral("document.getElementById('%1').click();").arg(id),
                          QWebEngineScript::ApplicationWorld);
}

class NavegadorWeb : public EntornoDemo {};

// Counts the native windows a widget is given.
class ContadorNativas : public QObject {
public:
    explicit ContadorNativas(int &n) : n_(n) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::WinIdChange && static_cast<QWidget *>(o)->internalWinId() != 0) ++n_;
        return QObject::eventFilter(o, e);
    }

private:
    int &n_;
};

TEST_F(NavegadorWeb, PaginaDeInicioYEnlacesDeComando)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    FrmV_TESKA v;
    auto *vista = v.findChild<QWebEngineView *>(QStringLiteral("VistaWeb"));
    ASSERT_NE(vista, nullptr);
    // The right-click menu is the pane's own, in Spanish, not the browser's.
    QStringList menu;
    QTimer mira;
    mira.setInterval(10);
    QObject::connect(&mira, &QTimer::timeout, [&] {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m) return;
        mira.stop();
        for (QAction *a : m->actions())
            if (!a->isSeparator()) menu << a->text();
        m->close();
    });
    mira.start();
    // The browser asks for the menu as a right click does.
    ASSERT_EQ(vista->contextMenuPolicy(), Qt::CustomContextMenu);
    emit vista->customContextMenuRequested(QPoint(20, 20));
    EXPECT_EQ(menu, (QStringList{"Copiar", "Seleccionar todo", "Buscar en la pagina...", "Imprimir..."}));
    int cargas = 0;   // loads that completed, by the browser's own account of each
    QObject::connect(vista->page(), &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo &i) {
        if (i.status() == QWebEngineLoadingInfo::LoadSucceededStatus) ++cargas;
    });
    QList<ComandoEnlace> recibidos;
    QObject::connect(&v, &FrmV_TESKA::comandoPagina, [&](const ComandoEnlace &c) { recibidos << c; });

    v.Form_Load();
    v.resize(1024, 768);
    v.show();
    const QUrl inicio = QUrl::fromLocalFile(v.ArchTemp);
    ASSERT_TRUE(muestra(vista, [&] { return inicio; }, QStringLiteral("Analisis de Ventas"), 60000))
        << vista->url().toString().toStdString();
    EXPECT_EQ(vista->title(), QStringLiteral("C.R.M."));
    const QString texto = textoPagina(vista->page());
    EXPECT_TRUE(texto.contains(QStringLiteral("ORVA GESTIÓN"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Analisis de Ventas")));

    // A page of ours with command links, written by the page writer: one
    // that asks for nothing and a voucher, whose viewer is not there yet.
    const QList<ParCampoValor> pares{{QStringLiteral("Codigo"), QStringLiteral("112010001")},
                                     {QStringLiteral("Razon"), QStringLiteral("Güemes & Cía. 1/2 <S.A.> 50%")}};
    const QString pagina = v.DirTemp + QStringLiteral("PruebaEnlaces.htm");
    const QString ultimoLibro = valor(QStringLiteral("SELECT MAX(fecha) FROM LibroIvaVentas")).toString();
    {
        EscritorPagina w;
        w.Abre(pagina);
        w.Linea(Marcado(CabeceraHTML(FamiliaCabecera::Ventana, QStringLiteral("VedeRozo"), false)));
        w << u"<A ID=x HREF=\""_html << LinkCampoValor(pares) << u"\">Cliente</A>"_html;
        w.FinLinea();
        w << u"<A ID=y HREF=\""_html << LinkComprobante(QStringLiteral("FC"), QStringLiteral("000100000012A"))
          << u"\">FC</A>"_html;
        w.FinLinea();
        w << u"<A ID=z HREF=\""_html
          << LinkCampoValor({{QStringLiteral("Anio"), ultimoLibro.left(4)}, {QStringLiteral("Mes"), ultimoLibro.mid(5, 2)}})
          << u"\">Junio</A>"_html;
        w.FinLinea();
        w.Linea(u"</BODY></HTML>"_html);
        w.Cierra();
    }
    v.NavegarA(pagina);
    const QUrl destino = QUrl::fromLocalFile(pagina);
    ASSERT_TRUE(muestra(vista, [&] { return destino; }, QStringLiteral("Junio"), 30000));
    const int cargasAntes = cargas;

    pulsa(vista->page(), QStringLiteral("x"));
    ASSERT_TRUE(espera([&] { return recibidos.size() == 1; }, 15000));
    EXPECT_EQ(recibidos.at(0).tipo, ComandoEnlace::CampoValor);
    EXPECT_EQ(recibidos.at(0).pares, pares);

    pulsa(vista->page(), QStringLiteral("y"));
    ASSERT_TRUE(espera([&] { return recibidos.size() == 2; }, 15000));
    EXPECT_EQ(recibidos.at(1).tipo, ComandoEnlace::Comprobante);
    EXPECT_EQ(recibidos.at(1).tc, QStringLiteral("FC"));
    EXPECT_EQ(recibidos.at(1).idComprobante, QStringLiteral("000100000012A"));

    // Nothing navigated: the page is still ours and no other page loaded.
    espera([] { return false; }, 1000);
    EXPECT_EQ(vista->url(), destino);
    EXPECT_EQ(cargas, cargasAntes);
    // The voucher link opened the voucher viewer, with its own browser pane.
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    const FrmConsCpteVtasDetalle *visor = FrmConsCpteVtasDetalle::InstanciaActual();
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(visor->isVisible());
    EXPECT_EQ(visor->windowTitle(), QStringLiteral("Detalle del Comprobante FC 000100000012A"));
    EXPECT_NE(visor->findChild<QWebEngineView *>(QStringLiteral("VistaWeb")), nullptr);


    // Back returns to the start page through the pane's history.
    v.UtilNet1_click(QStringLiteral("ATRAS"));
    EXPECT_TRUE(espera([&] { return vista->url() == inicio; }, 15000));

    // Printing with no printer installed leaves the page in a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QString aviso;
        QObject::connect(&v.wbExplorer(), &PanelNavegador::aviso, [&](const QString &t) { aviso = t; });
        v.UtilNet1_click(QStringLiteral("IMPRESORA"));
        ASSERT_TRUE(espera([&] { return !aviso.isEmpty(); }, 30000));
        const QStringList pdfs = QDir(v.DirTemp).entryList({QStringLiteral("Impresion_*.pdf")}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1) << aviso.toStdString();
        QFile pdf(v.DirTemp + pdfs.first());
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
        EXPECT_TRUE(aviso.contains(pdfs.first()));
    }

    // A period link drills: the month's page is written and the pane shows it.
    v.NavegarA(pagina);
    ASSERT_TRUE(muestra(vista, [&] { return destino; }, QStringLiteral("Junio"), 30000));
    pulsa(vista->page(), QStringLiteral("z"));
    ASSERT_TRUE(espera([&] { return recibidos.size() == 3; }, 15000));
    const auto paginaEscrita = [&] { return QUrl::fromLocalFile(v.ArchTemp); };
    ASSERT_TRUE(muestra(vista, paginaEscrita, QStringLiteral("TOTAL FINAL"), 30000))
        << vista->url().toString().toStdString();
    EXPECT_TRUE(QFileInfo(v.ArchTemp).fileName().startsWith(u'C'));

    // The sales by month and rubro page, full of the links' marks: the browser
    // must read it as Latin-1, or its links lose their field names.
    ASSERT_TRUE(v.SeleccionaNodo(QStringLiteral("ART_RESUMEN_LIBROIVA")));
    v.TreeView1_NodeClick(v.TreeView1->currentItem());
    const QString paginaMes = v.ArchTemp;
    v.CmdAcepta_Click();
    ASSERT_NE(v.ArchTemp, paginaMes);
    ASSERT_TRUE(muestra(vista, paginaEscrita, QStringLiteral("TOTAL FINAL"), 30000))
        << vista->url().toString().toStdString();
    const qsizetype antesRubro = recibidos.size();
    vista->page()->runJavaScript(QStringLiteral("document.getElementsByTagName('A')[0].click();"),
                                 QWebEngineScript::ApplicationWorld);
    ASSERT_TRUE(espera([&] { return recibidos.size() > antesRubro; }, 15000));
    QStringList campos;
    for (const ParCampoValor &par : recibidos.at(antesRubro).pares) campos << par.campo;
    EXPECT_EQ(campos, QStringList({QStringLiteral("Año"), QStringLiteral("Mes"), QStringLiteral("IdRubro")}));

    v.close();
    EXPECT_TRUE(v.Finalizando());
}

// The start as the program makes it: the pane starts its engine before the
// window exists, the window loads hidden and is shown once, with its start
// page loaded; it gets one native window, never a second one made over the
// first (the flicker of a window shown, torn down and shown again).
TEST_F(NavegadorWeb, VentanaSeMuestraUnaVezConSuPaginaDeInicio)
{
    std::unique_ptr<PanelNavegador> pane = NavegadorAnticipado();
    // The start page loads from the first, while the session opens; the
    // window finds it there and does not load it again.
    int cargasInicio = 0;
    auto *vistaInicio = pane->widget()->findChild<QWebEngineView *>(QStringLiteral("VistaWeb"));
    ASSERT_NE(vistaInicio, nullptr);
    QObject::connect(vistaInicio, &QWebEngineView::loadFinished, [&](bool ok) {
        if (ok && vistaInicio->url() == QUrl::fromLocalFile(ArchivoPaginaInicio())) ++cargasInicio;
    });
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    FrmV_TESKA v(std::move(pane));
    int nativas = 0;
    ContadorNativas contador(nativas);
    v.installEventFilter(&contador);
    MuestraAlCargar(v, 120000);
    v.Form_Load();
    EXPECT_FALSE(v.isVisible());
    ASSERT_TRUE(espera([&] { return v.isVisible(); }, 60000));
    EXPECT_EQ(v.wbExplorer().urlActual(), QUrl::fromLocalFile(v.ArchTemp));
    espera([] { return false; }, 1000);   // time for a second window, were one made
    EXPECT_EQ(nativas, 1);
    EXPECT_EQ(cargasInicio, 1);
    v.close();
}

} // namespace

int main(int argc, char **argv)
{
    PreparaNavegadorWeb();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
