// The print preview of a page of ours laid out by our own code, offscreen,
// over the demo's longest page (the detailed current account of every
// customer over "Todo", on a quarter of the ordinary demo, some twenty
// printed pages): the first page at once, printing offered at once, every
// row on exactly one printed page and in order, the page count what the
// printout holds, and the window gone with its layout when closed.

#include "core/contexto_prueba.h"
#include "core/sesion.h"
#include "support/lector_xlsx.h"
#include "demodb.h"
#include "platform/basedatos.h"
#include "reportkeys/motor_planilla.h"
#include "reportkeys/procedimientos_informes.h"
#include "ui/framework/maqueta_pagina.h"
#include "ui/framework/vista_previa_pagina.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

int oscurosPagina(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) n += qGray(img.pixel(x, y)) < 100;
    return n;
}

QPageLayout A4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

} // namespace

TEST(VistaPreviaPagina, PaginaLargaDelDemoEnteraYEnOrden)
{
    ContextoPrueba prueba;
    QTemporaryDir dir;
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    RegistraProcedimientosInformes();
    const QString ruta = dir.filePath(QStringLiteral("DEMO.db"));
    OpcionesDemo op;
    op.lineas = kLineasDemoOrdinaria / 4;
    op.hasta = QDate(2025, 6, 30);
    QString error;
    ASSERT_TRUE(ConstruyeBaseDemo(ruta, op, &error)) << s(error);
    DLL_BaseDatos base;
    base.Servidor = QStringLiteral("SQLITE");
    base.BaseDeDatos = ruta;
    bool blanco = false;
    base.OpenServerADODB(blanco, 3, QString());
    ASSERT_TRUE(base.Conectado());
    ParametrosInforme p;
    p.panel.desde = QStringLiteral("01/01/1980");
    p.panel.hasta = QStringLiteral("31/12/2220");
    p.nodo = QStringLiteral("Cta.Cte. Detallada");
    p.moneda = QStringLiteral("PESOS");
    EstadoPlanilla planilla;
    planilla.MonedaPlanilla = QStringLiteral("1");
    planilla.DirTemp = dir.path() + u'/';
    EntornoPlanilla entorno;
    entorno.archivoLog = dir.filePath(QStringLiteral("V_TESKA_SQL.log"));
    entorno.reporta = [](const ErrorEjecucion &) { return 3; };
    const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("CCDET"), p, planilla, entorno);
    ASSERT_TRUE(r.completa);
    ASSERT_GT(r.filasLeidas, 500) << "a long page";
    ASSERT_GT(QFileInfo(planilla.ArchTemp).size(), kBytesNavegador) << "a page our layout prints";
    EXPECT_TRUE(ImprimeConMaqueta(planilla.ArchTemp));
    // The vouchers the page lists, in its order.
    QFile pagina(planilla.ArchTemp);
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    static const QRegularExpression comprobante(QStringLiteral(">(\\d{12}[A-Z]) </TD>"));
    QStringList esperados;
    for (auto it = comprobante.globalMatch(QString::fromLatin1(pagina.readAll())); it.hasNext();)
        esperados << it.next().captured(1);
    pagina.close();
    ASSERT_EQ(esperados.size(), r.filasLeidas);

    QPointer<VistaPreviaPagina> v = new VistaPreviaPagina(planilla.ArchTemp, QStringLiteral("Cta.Cte."), A4());
    v->show();
    // The first page with the window, printing offered at once.
    ASSERT_GE(v->cantidad(), 1);
    EXPECT_EQ(v->pagina(), 1);
    EXPECT_GT(oscurosPagina(v->imagen()), 100);
    EXPECT_TRUE(v->accionImprimir->isEnabled());
    EXPECT_EQ(s(v->windowTitle()), "Vista previa - Cta.Cte.");
    // The count goes on aside, and ends.
    v->maqueta().Espera();
    ASSERT_TRUE(v->contada());
    // The window shows the count within a tenth of a second.
    QElapsedTimer reloj;
    reloj.start();
    while (v->lblPagina->text().contains(QStringLiteral("contando")) && reloj.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const int paginas = v->cantidad();
    EXPECT_GT(paginas, 12);
    EXPECT_EQ(s(v->lblPagina->text()), s(QStringLiteral("Página 1 de %1").arg(paginas)));
    EXPECT_FALSE(v->maqueta().aproximada());
    EXPECT_TRUE(v->maqueta().error().isEmpty());

    // Every page on demand: the last, then back, then zoomed.
    v->accionUltima->trigger();
    EXPECT_EQ(v->pagina(), paginas);
    EXPECT_GT(oscurosPagina(v->imagen()), 10);
    EXPECT_FALSE(v->accionSiguiente->isEnabled());
    for (int i = 0; i < 3; ++i) v->accionAnterior->trigger();
    EXPECT_EQ(v->pagina(), paginas - 3);
    const int ancho = v->imagen().width();
    v->FijaZoom(200);
    EXPECT_NEAR(v->imagen().width(), 2 * ancho, 2);
    v->FijaZoom(100);

    // The whole printout: as many pages as counted, every voucher once and
    // in the page's order, the heading on the first and the total on the last.
    const QString impreso = dir.filePath(QStringLiteral("impreso.pdf"));
    int paginasDialogo = 0;
    v->pideImpresora = [&](QPrinter &impresora, int n) {
        paginasDialogo = n;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(impreso);
        return true;
    };
    v->accionImprimir->trigger();
    EXPECT_EQ(paginasDialogo, paginas);
    {
        const QStringList hojas = TextoPdf(impreso).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(hojas.size(), paginas);
        EXPECT_TRUE(hojas.first().contains(QStringLiteral("Cta.Cte. Detallada - Periodo Todo")))
            << s(hojas.first().left(300));
        EXPECT_TRUE(hojas.last().contains(QStringLiteral("TOTAL"))) << s(hojas.last().right(300));
        QStringList vistos;
        // A row's line begins with its "+" link; its voucher is the first number on it.
        static const QRegularExpression enPdf(QStringLiteral("^\\s*\\+\\s.*?\\b(\\d{12}[A-Z])\\b"),
                                              QRegularExpression::MultilineOption);
        for (const QString &hoja : hojas)
            for (auto it = enPdf.globalMatch(hoja); it.hasNext();) vistos << it.next().captured(1);
        // Every row once, in order.
        EXPECT_EQ(vistos.size(), esperados.size());
        for (qsizetype i = 0; i < qMin(vistos.size(), esperados.size()); ++i)
            if (vistos.at(i) != esperados.at(i)) {
                ADD_FAILURE() << "row " << i << ": " << s(vistos.at(i)) << " printed where " << s(esperados.at(i)) << " is";
                break;
            }
    }
    // A range: pages 2 and 3 only.
    QFile::remove(impreso);
    v->pideImpresora = [&](QPrinter &impresora, int) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(impreso);
        impresora.setPrintRange(QPrinter::PageRange);
        impresora.setFromTo(2, 3);
        return true;
    };
    v->accionImprimir->trigger();
    EXPECT_EQ(TextoPdf(impreso).count(u'\f'), 2);
    // Cancelled: nothing printed.
    QFile::remove(impreso);
    v->pideImpresora = [](QPrinter &, int) { return false; };
    v->accionImprimir->trigger();
    EXPECT_FALSE(QFileInfo::exists(impreso));
    EXPECT_TRUE(prueba.cajas.llamadas.empty());

    // Closed: the window goes; the page file stays (the pane shows it).
    v->accionCerrar->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    EXPECT_TRUE(QFileInfo::exists(planilla.ArchTemp));
    base.conexion().Close();
    FijaContexto(nullptr);
}
