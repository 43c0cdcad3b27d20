// The browser pane itself with a page in sheets and a renderer that ends,
// on a display (the test runs under Xvfb): the strip goes through the
// sheets, the sheets' own links go between them without reaching the
// window, the find goes on in the sheet that holds the text, and a renderer
// that ends leaves a message and a way to show the page again. What is
// printed of a page shown in sheets is the whole page.

#include "pages/escritor_pagina.h"
#include "ui/framework/navegador.h"
#include "ui/framework/vista_previa_pdf.h"

#include <QApplication>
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

    // The print preview of a sheet is that of the whole page: every row,
    // and the total, in one document.
    panel->VistaPreliminar();
    QPointer<VistaPreviaPdf> previa;
    ASSERT_TRUE(espera(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *v = qobject_cast<VistaPreviaPdf *>(w); v && !v->provisional()) previa = v;
            return !previa.isNull();
        },
        60000))
        << avisos.join(u'|').toStdString();
    {
        QPdfDocument documento;
        ASSERT_EQ(documento.load(previa->archivo()), QPdfDocument::Error::None);
        QString textoPdf;
        for (int i = 0; i < documento.pageCount(); ++i) textoPdf += documento.getAllText(i).text();
        for (const QString &t : {QStringLiteral("Fila 1"), QStringLiteral("Quinta fila"), QStringLiteral("Fila 7"),
                                 QStringLiteral("TOTAL FINAL")})
            EXPECT_TRUE(textoPdf.contains(t)) << t.toStdString();
        EXPECT_FALSE(textoPdf.contains(QStringLiteral("Hoja anterior"))) << "the sheets' links are not printed";
    }
    delete previa;
    EXPECT_EQ(texto->text(), QStringLiteral("Hoja 3 de 3")) << "the pane stays on its sheet";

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

} // namespace

int main(int argc, char **argv)
{
    PreparaNavegadorWeb();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
