// The browser pane itself with a page in sheets and a renderer that ends,
// on a display (the test runs under Xvfb): the strip goes through the
// sheets, the sheets' own links go between them without reaching the
// window, the find goes on in the sheet that holds the text, and a renderer
// that ends leaves a message and a way to show the page again. What is
// previewed and printed of a page shown in sheets is the whole page, laid
// out by our own code; a short page that it draws only roughly goes
// through the browser.

#include "pages/escritor_pagina.h"
#include "support/lector_xlsx.h"
#include "ui/framework/maqueta_pagina.h"
#include "ui/framework/navegador.h"
#include "ui/framework/vista_previa_pagina.h"
#include "ui/framework/vista_previa_pdf.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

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

// A page of seven rows written by the page writer in sheets of three.
EscritorPagina::Hojas escribePagina(const QString &pagina)
{
    EscritorPagina::Hojas hojas;
    EscritorPagina w;
    w.PonHojas({3, [&](const EscritorPagina::Hojas &h) { hojas = h; }});
    w.Abre(pagina);
    w.Linea(u"<HTML><HEAD><TITLE>Prueba</TITLE></HEAD><BODY>"_html);
    w.Linea(u"<TABLE><TR><TD>Fila</TD></TR>"_html);
    w.FinCabeceraHoja();
    w.IniciaContextoHoja();
    w.FinContextoHoja(u"</TABLE>"_html);
    for (int i = 1; i <= 7; ++i) {
        w.InicioFila();
        w << u"<TR><TD>"_html << (i == 5 ? QStringLiteral("Quinta fila") : QStringLiteral("Fila %1").arg(i))
          << u"</TD></TR>"_html;
        w.FinLinea();
    }
    w.Linea(u"<TR><TD>TOTAL FINAL</TD></TR></TABLE></BODY></HTML>"_html);
    w.Cierra();
    return hojas;
}

// The text of every page of a PDF file (pdftotext), ligatures as their letters.
QString textoPdf(const QString &archivo) { return TextoPdf(archivo).normalized(QString::NormalizationForm_KC); }

void pulsaEnlace(QWebEnginePage *pagina, const QString &texto)
{
    // Scripts are off for the pages; the test's own click runs apart from them.
    pagina->runJavaScript(QStringLiteral("for (const a of document.getElementsByTagName('A'))"
                                         "  if (a.textContent.includes('%1')) { a.click(); break; }")
                              .arg(texto),
                          QWebEngineScript::ApplicationWorld);
}

TEST(NavegadorHojas, TiraDeHojasEnlacesBuscarYVistaCaida)
{
    QTemporaryDir dir;
    const QString pagina = dir.filePath(QStringLiteral("pagina.htm"));
    const EscritorPagina::Hojas hojas = escribePagina(pagina);
    ASSERT_TRUE(hojas.completa);
    ASSERT_EQ(hojas.archivos.size(), 3);

    QWidget ventana;
    std::unique_ptr<PanelNavegador> panel = CreaNavegadorWeb(&ventana);
    panel->widget()->resize(800, 600);
    ventana.resize(800, 600);
    ventana.show();
    auto *vista = ventana.findChild<QWebEngineView *>(QStringLiteral("VistaWeb"));
    ASSERT_NE(vista, nullptr);
    QUrl cargada;   // the page of the last load that completed
    QObject::connect(vista, &QWebEngineView::loadFinished, [&](bool ok) { cargada = ok ? vista->url() : QUrl(); });
    QList<QUrl> comandos;
    QObject::connect(panel.get(), &PanelNavegador::comando, [&](const QUrl &u) { comandos << u; });
    QStringList avisos;
    QObject::connect(panel.get(), &PanelNavegador::aviso, [&](const QString &t) { avisos << t; });
    auto *tira = ventana.findChild<QWidget *>(QStringLiteral("BarraHojas"));
    auto *texto = ventana.findChild<QLabel *>(QStringLiteral("lblHojas"));
    ASSERT_TRUE(tira && texto);
    const auto en = [&](int hoja) {
        const QUrl url = QUrl::fromLocalFile(hojas.archivos.at(hoja));
        const bool ok = espera([&] { return cargada == url; }, 30000);
        cargada.clear();
        return ok;
    };
    const auto boton = [&](const char *nombre) {
        QPushButton *b = ventana.findChild<QPushButton *>(QString::fromLatin1(nombre));
        EXPECT_NE(b, nullptr) << nombre;
        return b;
    };

    // The first sheet, under the strip.
    panel->NavegaHojas(pagina, hojas.archivos, true);
    ASSERT_TRUE(en(0));
    EXPECT_TRUE(tira->isVisible());
    EXPECT_EQ(texto->text(), QStringLiteral("Hoja 1 de 3"));
    EXPECT_FALSE(boton("cmdHojaPrimera")->isEnabled());
    EXPECT_FALSE(boton("cmdHojaAnterior")->isEnabled());
    EXPECT_TRUE(boton("cmdHojaUltima")->isEnabled());

    // The strip's buttons and the sheets' own links.
    boton("cmdHojaUltima")->click();
    ASSERT_TRUE(en(2));
    EXPECT_EQ(texto->text(), QStringLiteral("Hoja 3 de 3"));
    EXPECT_FALSE(boton("cmdHojaSiguiente")->isEnabled());
    pulsaEnlace(vista->page(), QStringLiteral("Hoja anterior"));
    ASSERT_TRUE(en(1));
    EXPECT_EQ(texto->text(), QStringLiteral("Hoja 2 de 3"));
    EXPECT_TRUE(comandos.isEmpty()) << "a sheet's link is no command";

    // Find: the text of another sheet is looked for there.
    boton("cmdHojaPrimera")->click();
    ASSERT_TRUE(en(0));
    panel->BuscarTexto();
    auto *buscar = ventana.findChild<QLineEdit *>(QStringLiteral("txtBuscar"));
    auto *estado = ventana.findChild<QLabel *>(QStringLiteral("lblBuscar"));
    ASSERT_TRUE(buscar && estado);
    buscar->setText(QStringLiteral("quinta FILA"));
    emit buscar->returnPressed();
    ASSERT_TRUE(en(1));   // sheet 2 holds rows 4 to 6
    ASSERT_TRUE(espera([&] { return estado->text() == QStringLiteral("1 de 1 en la hoja 2"); }, 15000))
        << estado->text().toStdString();
    buscar->setText(QStringLiteral("TOTAL FINAL"));
    emit buscar->returnPressed();
    ASSERT_TRUE(en(2));
    EXPECT_EQ(texto->text(), QStringLiteral("Hoja 3 de 3"));
    ASSERT_TRUE(espera([&] { return estado->text() == QStringLiteral("1 de 1 en la hoja 3"); }, 15000))
        << estado->text().toStdString();
    buscar->setText(QStringLiteral("no esta en ninguna"));
    emit buscar->returnPressed();
    ASSERT_TRUE(espera([&] { return estado->text() == QStringLiteral("No está en ninguna hoja"); }, 15000));

    // The print preview of a sheet is that of the whole page, laid out by
    // our own code and there at once: every row, and the total, in one
    // document, without the sheets' links.
    panel->VistaPreliminar();
    QPointer<VistaPreviaPagina> previa;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VistaPreviaPagina *>(w)) previa = v;
    ASSERT_FALSE(previa.isNull()) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(previa->accionImprimir->isEnabled());
    previa->maqueta().Espera();
    const auto todaLaPagina = [](const QString &t) {
        for (const QString &f : {QStringLiteral("Fila 1"), QStringLiteral("Quinta fila"), QStringLiteral("Fila 7"),
                                 QStringLiteral("TOTAL FINAL")})
            EXPECT_TRUE(t.contains(f)) << f.toStdString() << " in " << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Hoja anterior"))) << "the sheets' links are not printed";
    };
    const QString impreso = dir.filePath(QStringLiteral("impreso.pdf"));
    previa->pideImpresora = [&](QPrinter &impresora, int paginas) {
        EXPECT_EQ(paginas, 1);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(impreso);
        return true;
    };
    previa->accionImprimir->trigger();
    todaLaPagina(textoPdf(impreso));
    delete previa;
    EXPECT_EQ(texto->text(), QStringLiteral("Hoja 3 de 3")) << "the pane stays on its sheet";
    // Printed from the pane, without a printer installed: the whole page, to a PDF file the operator is told of.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        avisos.clear();
        panel->Imprimir();
        ASSERT_EQ(avisos.size(), 1);
        const QString enAviso = avisos.first().section(QStringLiteral(" se guardo en "), 1);
        ASSERT_TRUE(enAviso.endsWith(QStringLiteral(".pdf"))) << avisos.first().toStdString();
        todaLaPagina(textoPdf(enAviso));
        QFile::remove(enAviso);
        avisos.clear();
    }

    // The renderer ends: the pane says so, the program goes on, and the page
    // can be shown again.
    auto *caida = ventana.findChild<QWidget *>(QStringLiteral("VistaCaida"));
    ASSERT_NE(caida, nullptr);
    EXPECT_FALSE(caida->isVisible());
    emit vista->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 11);
    EXPECT_TRUE(caida->isVisible());
    EXPECT_FALSE(vista->isVisible());
    EXPECT_EQ(ventana.findChild<QLabel *>(QStringLiteral("lblVistaCaida"))->text(), MensajeVistaCaida());
    ASSERT_EQ(avisos, QStringList{MensajeVistaCaida()});
    EXPECT_TRUE(MensajeVistaCaida().contains(QStringLiteral("El programa sigue funcionando")));
    ventana.findChild<QPushButton *>(QStringLiteral("cmdMostrarDeNuevo"))->click();
    EXPECT_FALSE(caida->isVisible());
    EXPECT_TRUE(vista->isVisible());
    ASSERT_TRUE(en(2));
    EXPECT_EQ(texto->text(), QStringLiteral("Hoja 3 de 3"));
    // An end the pane asked for is no failure.
    emit vista->page()->renderProcessTerminated(QWebEnginePage::NormalTerminationStatus, 0);
    EXPECT_FALSE(caida->isVisible());
    EXPECT_EQ(avisos.size(), 1);
}

TEST(NavegadorHojas, PaginaCortaQueLaMaquetaNoDibujaPorElNavegador)
{
    QTemporaryDir dir;
    QWidget ventana;
    std::unique_ptr<PanelNavegador> panel = CreaNavegadorWeb(&ventana);
    panel->widget()->resize(800, 600);
    ventana.resize(800, 600);
    ventana.show();
    auto *vista = ventana.findChild<QWebEngineView *>(QStringLiteral("VistaWeb"));
    ASSERT_NE(vista, nullptr);
    QUrl cargada;
    QObject::connect(vista, &QWebEngineView::loadFinished, [&](bool ok) { cargada = ok ? vista->url() : QUrl(); });
    QStringList avisos;
    QObject::connect(panel.get(), &PanelNavegador::aviso, [&](const QString &t) { avisos << t; });
    // A short page that our layout draws only roughly (a table inside a
    // cell) is printed by the browser for its preview.
    const QString anidada = dir.filePath(QStringLiteral("anidada.htm"));
    {
        QFile f(anidada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<HTML><BODY><TABLE><TR><TD>Afuera<TABLE><TR><TD>Adentro</TD></TR></TABLE></TD></TR></TABLE></BODY></HTML>");
    }
    EXPECT_FALSE(ImprimeConMaqueta(anidada));
    panel->Navega(QUrl::fromLocalFile(anidada));
    ASSERT_TRUE(espera([&] { return cargada == QUrl::fromLocalFile(anidada); }, 30000));
    panel->VistaPreliminar();
    QPointer<VistaPreviaPdf> delNavegador;
    ASSERT_TRUE(espera(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *v = qobject_cast<VistaPreviaPdf *>(w)) delNavegador = v;
            return !delNavegador.isNull();
        },
        60000))
        << avisos.join(u'|').toStdString();
    {
        const QString t = textoPdf(delNavegador->archivo());
        EXPECT_TRUE(t.contains(QStringLiteral("Afuera")) && t.contains(QStringLiteral("Adentro"))) << t.toStdString();
    }
    delete delNavegador;

    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    PreparaNavegadorWeb();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
