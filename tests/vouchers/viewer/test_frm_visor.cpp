// The viewer windows, offscreen, on the demo database, with a browser pane
// that records what it is asked to show: the shared voucher viewer, the
// windows its links open (each with its own page file), the tool bar and
// the keys.

#include "core/demo_prueba.h"
#include "core/menu_exes.h"
#include "pages/enlaces_visor.h"
#include "sending/frm_enviar.h"
#include "vouchers/viewer/frm_visor_detalle.h"
#include "support/navegador_prueba.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// The cast is unchecked: it holds because SetUp makes the viewers' factory return a
// NavegadorPrueba, so a viewer built under another factory must not be passed here.
NavegadorPrueba &panel(FrmVisorDetalle &v) { return static_cast<NavegadorPrueba &>(v.wbExplorer()); }

// Reads raw bytes as Latin-1 without text translation, so "\r\n" stays countable. A file that
// can't be opened gives an empty string: positive searches then fail cleanly, but an EXPECT_FALSE
// on the text needs a positive check beside it.
QString lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Filters the application's top-level widgets by type and leaves out hidden ones. Qt promises no
// order for that list, so callers must find a window by its title or by elimination, not by
// position.
template <class T>
QList<T *> visibles()
{
    QList<T *> r;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<T *>(w); v && v->isVisible()) r << v;
    return r;
}

QList<FrmControlDiferenciasCBTEDetalle *> anteriores() { return visibles<FrmControlDiferenciasCBTEDetalle>(); }

// The panel factories and the table of openers are shared by the whole process. The fixture saves
// them, puts recording panes in their place and restores them afterwards, so one test's
// replacements don't reach the next.
class VentanasVisor : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        // An empty result means the start went well. With a value the assertion ends SetUp and
        // gtest skips the test body.
        ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
        fabricaAnterior_ = FrmVisorDetalle::fabricaPanel();
        FrmVisorDetalle::fabricaPanel() = [](QWidget *) { return std::make_unique<NavegadorPrueba>(); };
        // The whole table is copied because tests replace single openers with lambdas that capture
        // their locals by reference. Those must be gone once the test body has returned.
        aperturasAnteriores_ = AperturasVisores();
        envioAnterior_ = FrmEnviar::fabricaPanel();
        FrmEnviar::fabricaPanel() = [](QWidget *) { return std::make_unique<NavegadorPrueba>(); };
    }
    void TearDown() override
    {
        // Windows are collected first and deleted afterwards. QPointer turns null if deleting one
        // window takes another with it, and deleting null does nothing. Hidden viewers are
        // included too, since visibility isn't asked here.
        QList<QPointer<FrmVisorDetalle>> abiertas;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<FrmVisorDetalle *>(w)) abiertas << v;
        for (const QPointer<FrmVisorDetalle> &v : abiertas) delete v.data();
        FrmVisorDetalle::fabricaPanel() = fabricaAnterior_;
        AperturasVisores() = aperturasAnteriores_;
        FrmEnviar::Descarta();
        FrmEnviar::fabricaPanel() = envioAnterior_;
        EntornoDemo::TearDown();
    }
    // Delivers pending deleteLater requests and no other events. A closed viewer is still there
    // until this runs, so checks that a window or its page is gone must come after it; raw
    // pointers to that window are then dangling.
    static void procesa() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FrmVisorDetalle::FabricaPanel fabricaAnterior_;
    AperturasVisor aperturasAnteriores_;
    FrmEnviar::FabricaPanel envioAnterior_;
};

// One window goes through the whole test, and each step relies on the state the last one left: two
// vouchers, the tool bar, mail, then closing by button and, on a new window, by key.
TEST_F(VentanasVisor, VisorCompartidoDelComprobante)
{
    MuestraDetalleComprobante(QStringLiteral("OT"), QStringLiteral("0090"), QStringLiteral("00000001"),
                              QStringLiteral("X"), true);
    FrmConsCpteVtasDetalle *v = FrmConsCpteVtasDetalle::InstanciaActual();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    // The title runs branch, number and letter together: "0090", "00000001" and "X" give
    // 009000000001X. The page's own heading puts a space before the letter.
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Detalle del Comprobante OT 009000000001X"));
    // Copied by value, as the path is still needed after the window has been destroyed.
    const QString archivo = v->ArchivoPagina;
    // CarpetaTrabajo ends with a slash and absolutePath() doesn't, hence the added one.
    EXPECT_EQ(QFileInfo(archivo).absolutePath() + u'/', v->CarpetaTrabajo);
    EXPECT_TRUE(QFileInfo(archivo).fileName().startsWith(QStringLiteral("FrmConsCpteVtasDetalle")));
    // Comparing the whole list also proves that the page was loaded just once.
    EXPECT_EQ(panel(*v).urls, QList<QUrl>{QUrl::fromLocalFile(archivo)});
    EXPECT_TRUE(lee(archivo).contains(QStringLiteral("<U>Orden de Trabajo - 009000000001 X</U>")));
    EXPECT_TRUE(QFileInfo::exists(v->CarpetaTrabajo + QStringLiteral("Style.css")));

    // A second voucher: the same window rewrites its own file.
    MuestraDetalleComprobante(QStringLiteral("RM"), QStringLiteral("0090"), QStringLiteral("00000001"),
                              QStringLiteral("R"), true);
    EXPECT_EQ(FrmConsCpteVtasDetalle::InstanciaActual(), v);
    EXPECT_EQ(v->ArchivoPagina, archivo);
    // The path hasn't changed, so a second entry shows that the pane was told to load the
    // rewritten file again.
    EXPECT_EQ(panel(*v).urls.size(), 2);
    EXPECT_TRUE(lee(archivo).contains(QStringLiteral("Comprobante ANULADO")));

    // Tool bar: the seven buttons in order; find, print and setup go to the pane.
    QStringList claves;
    for (QAction *a : v->Toolbar1->actions()) claves << a->objectName();
    // The object names are the keys that Toolbar1_ButtonClick takes, so renaming an action also
    // changes which command it stands for.
    EXPECT_EQ(claves, (QStringList{"BUSCAR_TEXTO", "VISTA_PRELIMINAR", "IMPRIMIR", "IMPR_CFG", "MAIL", "CONSULTAR", "SALIR"}));
    for (QAction *a : v->Toolbar1->actions())
        EXPECT_EQ(a->isEnabled(), a->objectName() != u"CONSULTAR") << qPrintable(a->objectName());
    // Calls the handler directly, so the disabled state of CONSULTAR plays no part. The lower-case
    // key shows that case is ignored; CONSULTAR and the unknown OTRA must leave no request. The
    // four expected requests follow the order of this list, with print before preview.
    for (const char *k : {"buscar_texto", "IMPRIMIR", "VISTA_PRELIMINAR", "IMPR_CFG", "CONSULTAR", "OTRA"})
        v->Toolbar1_ButtonClick(QString::fromLatin1(k));
    EXPECT_EQ(panel(*v).pedidos, (QStringList{"buscar", "imprimir", "vista", "pagina"}));

    // Mail: the sending form opens, modeless, with the page.
    v->Toolbar1_ButtonClick(QStringLiteral("MAIL"));
    ASSERT_NE(FrmEnviar::InstanciaActual(), nullptr);
    EXPECT_TRUE(FrmEnviar::InstanciaActual()->isVisible());
    EXPECT_FALSE(FrmEnviar::InstanciaActual()->isModal());
    // The attachment field holds the path followed by a semicolon, not the bare path.
    EXPECT_EQ(FrmEnviar::InstanciaActual()->Texto(QStringLiteral("Adjunto")), archivo + u';');
    FrmEnviar::Descarta();
    QStringList enviados;
    // An opener set here receives two strings, pushed in order: an empty one and then the page's
    // path. The mixed-case key below must reach it just as MAIL does.
    AperturasVisores().EnviarMail_Especial = [&](const QString &c, const QString &a) { enviados << c << a; };
    v->Toolbar1_ButtonClick(QStringLiteral("Mail"));
    EXPECT_EQ(enviados, (QStringList{QString(), archivo}));

    // Closing: the window and its page go; the next link makes a new window.
    v->Toolbar1_ButtonClick(QStringLiteral("SALIR"));
    // SALIR only asks for the deletion; this carries it out. From here on v must not be used.
    procesa();
    EXPECT_EQ(FrmConsCpteVtasDetalle::InstanciaActual(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(archivo));
    MuestraDetalleComprobante(QStringLiteral("OT"), QStringLiteral("0090"), QStringLiteral("00000001"),
                              QStringLiteral("X"), true);
    FrmConsCpteVtasDetalle *nuevo = FrmConsCpteVtasDetalle::InstanciaActual();
    ASSERT_NE(nuevo, nullptr);
    // The Cancel key (Ctrl+Break) closes it as well.
    QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_Cancel, Qt::NoModifier);
    // sendEvent delivers at once and to this very window, so the check needs neither keyboard
    // focus nor a running event loop. It doesn't take ownership, which lets the event live on the
    // stack.
    QApplication::sendEvent(nuevo, &pulsa);
    procesa();
    EXPECT_EQ(FrmConsCpteVtasDetalle::InstanciaActual(), nullptr);
}

// Follows links from one voucher viewer and checks what each opens, how modal it is and which file
// it uses. Windows stay open between steps, so later counts build on earlier ones.
TEST_F(VentanasVisor, EnlacesAbrenVentanasConArchivoPropio)
{
    MuestraDetalleComprobante(QStringLiteral("OT"), QStringLiteral("0090"), QStringLiteral("00000001"),
                              QStringLiteral("X"), true);
    FrmConsCpteVtasDetalle *v = FrmConsCpteVtasDetalle::InstanciaActual();
    ASSERT_NE(v, nullptr);
    const QString id = QStringLiteral("0090");

    // Two purchase links: two windows, not modal, each with its own page.
    panel(*v).sigue(LinkVisorComprobante(QStringLiteral("FCC"), id, QStringLiteral("00000001"), QStringLiteral("A")));
    panel(*v).sigue(LinkVisorComprobante(QStringLiteral("NCC"), id, QStringLiteral("00000001"), QStringLiteral("A")));
    QList<FrmControlDiferenciasCBTEDetalle *> w = anteriores();
    ASSERT_EQ(w.size(), 2);
    // The list has no fixed order, so the pair is sorted by title: from here w[0] is the FCC
    // window and w[1] the NCC one.
    if (w[0]->windowTitle().startsWith(QStringLiteral("Detalle del Comprobante NCC"))) std::swap(w[0], w[1]);
    EXPECT_EQ(w[0]->windowTitle(), QStringLiteral("Detalle del Comprobante FCC 009000000001A"));
    EXPECT_EQ(w[1]->windowTitle(), QStringLiteral("Detalle del Comprobante NCC 009000000001A"));
    // With a shared file, the second link would overwrite the page that the first window is
    // showing.
    EXPECT_NE(w[0]->ArchivoPagina, w[1]->ArchivoPagina);
    for (FrmControlDiferenciasCBTEDetalle *x : w) {
        EXPECT_EQ(x->windowModality(), Qt::NonModal);
        EXPECT_EQ(panel(*x).urls, QList<QUrl>{QUrl::fromLocalFile(x->ArchivoPagina)});
        // Beside its own style sheet, apart from the main window's.
        const QString carpeta = QFileInfo(x->ArchivoPagina).absolutePath();
        EXPECT_EQ(carpeta, v->CarpetaTrabajo + QStringLiteral("detalle"));
        // Counts CRLF pairs, so the check covers both the length of the sheet and its line ends;
        // bare "\n" would not count.
        EXPECT_EQ(lee(carpeta + QStringLiteral("/Style_VedeROZO.css")).count(QStringLiteral("\r\n")), 29);
    }
    EXPECT_TRUE(lee(w[0]->ArchivoPagina).contains(QStringLiteral("<U>Factura de Compra - 009000000001 A</U>")));
    EXPECT_TRUE(lee(w[1]->ArchivoPagina).contains(QStringLiteral("<U>Nota de Credito de Compra - 009000000001 A</U>")));
    // The older page's own account link: that supplier's voucher.
    panel(*w[0]).sigue(LinkVisorComprobante(QStringLiteral("FCC"), id, QStringLiteral("00000001"),
                                            QStringLiteral("A"), QStringLiteral("211010002")));
    QList<FrmControlDiferenciasCBTEDetalle *> tres = anteriores();
    ASSERT_EQ(tres.size(), 3);
    // Taking out the two known windows leaves the new one at tres[0], wherever it stood in the
    // list.
    tres.removeOne(w[0]);
    tres.removeOne(w[1]);
    EXPECT_TRUE(lee(tres[0]->ArchivoPagina).contains(QStringLiteral("COLSPAN=10 NOWRAP>211010002</TD>")));

    // Closing one window removes its page only.
    const QString primero = w[0]->ArchivoPagina;
    w[0]->close();
    procesa();
    EXPECT_FALSE(QFileInfo::exists(primero));
    EXPECT_TRUE(QFileInfo::exists(w[1]->ArchivoPagina));

    // A sales link from the voucher viewer opens its window modally.
    panel(*v).sigue(LinkVisorComprobante(QStringLiteral("RM"), id, QStringLiteral("00000001"), QStringLiteral("R")));
    FrmControlDiferenciasCBTEDetalle *modal = nullptr;
    // The spaces around RM match it as the voucher type in the title, not as part of another word.
    for (FrmControlDiferenciasCBTEDetalle *x : anteriores())
        if (x->windowTitle().contains(QStringLiteral(" RM "))) modal = x;
    ASSERT_NE(modal, nullptr);
    // The link call has already returned, so the window is application-modal without a blocking
    // loop of its own; otherwise the test would hang there.
    EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);

    // The receipt, entry and stock-movement links open their viewers.
    const int antes = anteriores().size();
    const int avisos = cajas.llamadas.size();
    panel(*v).sigue(LinkVisorComprobante(QStringLiteral("CB"), id, QStringLiteral("00000001"), QStringLiteral("X")));
    EXPECT_EQ(visibles<FrmControlDiferenciasRECIBODetalle>().size(), 1);
    panel(*v).sigue(LinkVisorAsiento(QStringLiteral("FC"), id, QStringLiteral("00000001"), QStringLiteral("A")));
    ASSERT_NE(FrmControlDiferenciasCBTECTABLE::InstanciaActual(), nullptr);
    EXPECT_TRUE(FrmControlDiferenciasCBTECTABLE::InstanciaActual()->isVisible());
    panel(*v).sigue(LinkVisorComprobante(QStringLiteral("IR"), id, QStringLiteral("00000001"), QStringLiteral("X")));
    EXPECT_EQ(visibles<FrmControlDiferenciasTCSTOCK>().size(), 1);
    EXPECT_EQ(cajas.llamadas.size(), avisos);
    const int mensajes = avisos;
    panel(*v).sigue(LinkVisorComprobante(QStringLiteral("ZZ"), id, QStringLiteral("00000001"), QStringLiteral("X")));
    // A well-formed link with the unknown type ZZ is ignored without a message, while FCXYZ below
    // is refused with one.
    EXPECT_EQ(cajas.llamadas.size(), mensajes);
    panel(*v).sigue(LinkVisorComprobante(QStringLiteral("FCXYZ"), id, QStringLiteral("00000001"), QStringLiteral("X")));
    EXPECT_EQ(cajas.llamadas.last().mensaje, QStringLiteral("El enlace de la pagina no es valido."));
    EXPECT_EQ(anteriores().size(), antes);
    // Another opener set in its place gets the link's values.
    ArgumentosVisor recibido;
    AperturasVisores().recibo = [&](const ArgumentosVisor &a) { recibido = a; };
    panel(*v).sigue(LinkVisorComprobante(QStringLiteral("CB"), id, QStringLiteral("00000001"), QStringLiteral("X")));
    // The first four values are the link's own, in order. The last is the account, which this link
    // doesn't carry.
    EXPECT_EQ(recibido, (ArgumentosVisor{QStringLiteral("CB"), id, QStringLiteral("00000001"), QStringLiteral("X"), true,
                                         false, QString()}));
    // The older viewer's mail button does nothing, and is shown off.
    for (QAction *a : w[1]->Toolbar1->actions()) {
        if (a->objectName() == u"MAIL") {
            EXPECT_FALSE(a->isEnabled());
        }
    }
    const int llamadas = cajas.llamadas.size();
    // Calling the handler directly passes by the disabled action, so this proves that the command
    // itself does nothing.
    w[1]->Toolbar1_ButtonClick(QStringLiteral("MAIL"));
    EXPECT_EQ(cajas.llamadas.size(), llamadas);
}

// Follows a link the window's page holds (the page must hold it).
void sigueEnPagina(FrmVisorDetalle &v, const QString &enlace)
{
    // The search includes the unquoted HREF= and the closing bracket, so a link that merely begins
    // with the same text doesn't count. A missing link is reported, and the link is followed all
    // the same.
    EXPECT_TRUE(lee(v.ArchivoPagina).contains(QStringLiteral("HREF=") + enlace + u'>'))
        << v.objectName().toStdString() << " lacks " << enlace.toStdString();
    panel(v).sigue(enlace);
}

// Expects exactly one visible window of the type. With none it returns null through value(0), so
// callers assert the pointer before use. EXPECT is needed because gtest's ASSERT macros only work
// in functions returning void.
template <class T>
T *unica()
{
    const QList<T *> l = visibles<T>();
    EXPECT_EQ(l.size(), 1);
    return l.value(0);
}

// Walks a set of related vouchers of branch 0092 by the links their own pages hold. The fc, cb and
// asiento windows stay open throughout and are reused, so their pages change as the test goes on.
TEST_F(VentanasVisor, DeUnComprobanteASuAsientoSuReciboYSuMovimientoDeStock)
{
    const QString suc = QStringLiteral("0092"), uno = QStringLiteral("00000001");
    // An invoice; the receipt that paid it opens in a window of its own.
    MuestraDetalleComprobante(QStringLiteral("FC"), suc, uno, QStringLiteral("A"), true);
    FrmConsCpteVtasDetalle *fc = FrmConsCpteVtasDetalle::InstanciaActual();
    ASSERT_NE(fc, nullptr);
    sigueEnPagina(*fc, LinkVisorComprobante(QStringLiteral("CB"), suc, uno, QStringLiteral("X")));
    FrmControlDiferenciasRECIBODetalle *cb = unica<FrmControlDiferenciasRECIBODetalle>();
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->windowTitle(), QStringLiteral("Detalle de CB 009200000001X"));
    EXPECT_EQ(cb->windowModality(), Qt::NonModal);
    const QString recibo = lee(cb->ArchivoPagina);
    EXPECT_TRUE(recibo.contains(QStringLiteral("ciento ochenta y un mil quinientos con 00/100 (181500)")));
    EXPECT_EQ(QFileInfo(cb->ArchivoPagina).absolutePath(), cb->CarpetaTrabajo + QStringLiteral("detalle"));
    // Only the first line of the page is searched. The sheet is named without a folder, so the
    // browser looks for it beside the page, in "detalle".
    EXPECT_TRUE(recibo.left(recibo.indexOf(u'\n')).contains(QStringLiteral("HREF=\"Style_VedeROZO.css\"")));

    // The receipt's entry, in the shared entry viewer.
    sigueEnPagina(*cb, LinkVisorAsiento(QStringLiteral("CB"), suc, uno, QStringLiteral("X")));
    FrmControlDiferenciasCBTECTABLE *asiento = FrmControlDiferenciasCBTECTABLE::InstanciaActual();
    ASSERT_NE(asiento, nullptr);
    EXPECT_TRUE(asiento->isVisible());
    EXPECT_EQ(asiento->windowTitle(), QStringLiteral("Detalle del Comprobante Contable CB 009200000001X"));
    EXPECT_TRUE(lee(asiento->ArchivoPagina).contains(QStringLiteral("<td class=TableCABpIE align=right>181.500,00</td>"
                                                                    "<td class=TableCABpIE align=right>181.500,00</td>")));
    // The invoice's entry replaces it in the same window.
    sigueEnPagina(*fc, LinkVisorAsiento(QStringLiteral("FC"), suc, uno, QStringLiteral("A")));
    // The same pointer and two loads, CB and then FC, show that entries share one window, unlike
    // receipts opened from a voucher.
    EXPECT_EQ(FrmControlDiferenciasCBTECTABLE::InstanciaActual(), asiento);
    EXPECT_EQ(asiento->windowTitle(), QStringLiteral("Detalle del Comprobante Contable FC 009200000001A"));
    EXPECT_EQ(panel(*asiento).urls.size(), 2);
    // The receipt's settled invoice: the older viewer, not modal from here.
    sigueEnPagina(*cb, LinkVisorComprobante(QStringLiteral("FC"), suc, QStringLiteral("00000002"), QStringLiteral("A")));
    FrmControlDiferenciasCBTEDetalle *segunda = unica<FrmControlDiferenciasCBTEDetalle>();
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(segunda->windowModality(), Qt::NonModal);
    EXPECT_TRUE(lee(segunda->ArchivoPagina).contains(QStringLiteral("<U>Factura - 009200000002 A</U>")));

    // A purchase order: its reception report opens the stock-movement viewer.
    MuestraDetalleComprobante(QStringLiteral("OC"), suc, uno, QStringLiteral("X"), false);
    // The purchase order was drawn in the shared window, so fc now holds the order's page and its
    // links, no longer the invoice's.
    sigueEnPagina(*fc, LinkVisorComprobante(QStringLiteral("IR"), suc, uno, QStringLiteral("X")));
    FrmControlDiferenciasTCSTOCK *ir = unica<FrmControlDiferenciasTCSTOCK>();
    ASSERT_NE(ir, nullptr);
    EXPECT_EQ(ir->windowTitle(), QStringLiteral("Detalle del Comprobante IR 009200000001X"));
    EXPECT_TRUE(lee(ir->ArchivoPagina).contains(QStringLiteral("<U>Informe de Recepcion - 009200000001 X</U>")));
    // From the movement: the order it applies (a purchase voucher) and its entry.
    sigueEnPagina(*ir, LinkVisorComprobante(QStringLiteral("OC"), suc, uno, QStringLiteral("X")));
    // The settled invoice's window is still open beside the order's, so unica() would fail here;
    // the order is found by its full title instead.
    bool orden = false;
    for (FrmControlDiferenciasCBTEDetalle *x : anteriores())
        orden = orden || x->windowTitle() == QStringLiteral("Detalle del Comprobante OC 009200000001X");
    EXPECT_TRUE(orden);
    sigueEnPagina(*ir, LinkVisorAsiento(QStringLiteral("IR"), suc, uno, QStringLiteral("X")));
    EXPECT_EQ(asiento->windowTitle(), QStringLiteral("Detalle del Comprobante Contable IR 009200000001X"));
    EXPECT_TRUE(lee(asiento->ArchivoPagina).contains(QStringLiteral("Mercaderias de Reventa")));
    // Its mail button does nothing; closing it takes its page along.
    const int avisos = cajas.llamadas.size();
    ir->Toolbar1_ButtonClick(QStringLiteral("MAIL"));
    EXPECT_EQ(cajas.llamadas.size(), avisos);
    const QString pagina = ir->ArchivoPagina;
    ir->Toolbar1_ButtonClick(QStringLiteral("SALIR"));
    procesa();
    EXPECT_FALSE(QFileInfo::exists(pagina));

    // The voucher viewer can show a purchase request instead.
    FrmConsCpteVtasDetalle::Instancia().EsSPNL = true;
    // The flag is set before this call because the page is written during it. The shared window is
    // still fc, whose file is read next.
    MuestraDetalleComprobante(QStringLiteral("SP"), QStringLiteral("0001"), uno, QStringLiteral("X"), false);
    EXPECT_TRUE(lee(fc->ArchivoPagina).contains(QStringLiteral("<B>INSUMOS</B>")));
    // A missing page would pass this too; the INSUMOS check before it proves that there is text to
    // search.
    EXPECT_FALSE(lee(fc->ArchivoPagina).contains(QStringLiteral("VER ASIENTO")));
}

// This viewer shows a page that its caller wrote, and the vouchers it opens use shared windows,
// where the voucher viewer opens a new one for each link.
TEST_F(VentanasVisor, VisorDeCuentaConLaPaginaDeSuLlamador)
{
    // The caller writes the page, then shows the viewer.
    const QString ruta = FrmControlDiferenciasPopUp::PaginaCuenta();
    // Later steps pick these by index: 0 an account in the chart, 1 one that isn't, 2 an invoice,
    // 3 a payment order.
    const QStringList enlaces = {LinkVisorCuenta(QStringLiteral("112010007")), LinkVisorCuenta(QStringLiteral("999")),
                                 LinkVisorComprobante(QStringLiteral("FC"), QStringLiteral("0092"),
                                                      QStringLiteral("00000001"), QStringLiteral("A")),
                                 LinkVisorComprobante(QStringLiteral("OPG"), QStringLiteral("0092"),
                                                      QStringLiteral("00000001"), QStringLiteral("X"))};
    {
        // The inner block closes the file, and so flushes it, before the viewer and lee() open the
        // same path.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &e : enlaces) f.write(QStringLiteral("<A HREF=%1>x</A>\r\n").arg(e).toLatin1());
    }
    FrmControlDiferenciasPopUp &v = FrmControlDiferenciasPopUp::Instancia();
    ParametrosCuenta p;
    p.nombreArchivo = ruta;
    p.Titulo = QStringLiteral("Mayor");
    p.Cuenta = QStringLiteral("112010007");
    p.eUnidadesNegocio = {QStringLiteral("   1")};
    v.Mostrar(p);
    v.show();
    // The window keeps its own title; the "Mayor" given in Titulo doesn't appear there.
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Detalle de cuenta"));
    // The business unit keeps its leading spaces: "   1" must not come back trimmed to "1".
    EXPECT_EQ(v.parametros().eUnidadesNegocio, QStringList{QStringLiteral("   1")});
    EXPECT_EQ(v.ArchivoPagina, ruta);
    EXPECT_EQ(panel(v).urls, QList<QUrl>{QUrl::fromLocalFile(ruta)});
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(ruta).absolutePath() + QStringLiteral("/Style_VedeROZO.css")));

    // An account of the chart shows the page again; another does nothing.
    sigueEnPagina(v, enlaces[0]);
    EXPECT_EQ(panel(v).urls.size(), 2);
    sigueEnPagina(v, enlaces[1]);
    EXPECT_EQ(panel(v).urls.size(), 2);
    // Vouchers open the shared windows: twice the same one.
    sigueEnPagina(v, enlaces[2]);
    sigueEnPagina(v, enlaces[2]);
    FrmControlDiferenciasCBTEDetalle *viejo = FrmControlDiferenciasCBTEDetalle::InstanciaActual();
    ASSERT_NE(viejo, nullptr);
    // Following the invoice link twice leaves one window with two loads, so the second click
    // reuses the first one's window.
    EXPECT_EQ(anteriores(), QList<FrmControlDiferenciasCBTEDetalle *>{viejo});
    EXPECT_EQ(panel(*viejo).urls.size(), 2);
    // A payment order: its page has its party.
    sigueEnPagina(v, enlaces[3]);
    FrmControlDiferenciasRECIBODetalle *pago = FrmControlDiferenciasRECIBODetalle::InstanciaActual();
    ASSERT_NE(pago, nullptr);
    // The link carried no account, so 211010003 was found from the voucher itself.
    EXPECT_TRUE(lee(pago->ArchivoPagina).contains(QStringLiteral("COLSPAN=10 NOWRAP>211010003</TD>")));
    // A trip opens nothing; a stock movement opens its entry.
    panel(v).sigue(LinkVisorComprobante(QStringLiteral("VJ"), QStringLiteral("0092"), QStringLiteral("00000001"),
                                        QStringLiteral("X")));
    // This must come before the IR link, which brings the entry viewer into being and would make
    // the check meaningless.
    EXPECT_EQ(FrmControlDiferenciasCBTECTABLE::InstanciaActual(), nullptr);
    panel(v).sigue(LinkVisorComprobante(QStringLiteral("IR"), QStringLiteral("0092"), QStringLiteral("00000001"),
                                        QStringLiteral("X")));
    ASSERT_NE(FrmControlDiferenciasCBTECTABLE::InstanciaActual(), nullptr);
    // From this viewer a stock movement goes straight to its entry; the same kind of link in a
    // voucher page opens the stock-movement viewer.
    EXPECT_EQ(visibles<FrmControlDiferenciasTCSTOCK>().size(), 0);

    // The mail button: the sending form, with the page.
    v.Toolbar1_ButtonClick(QStringLiteral("MAIL"));
    ASSERT_NE(FrmEnviar::InstanciaActual(), nullptr);
    EXPECT_EQ(FrmEnviar::InstanciaActual()->ArchivoWeb, ruta);
    FrmEnviar::Descarta();
    QStringList enviados;
    AperturasVisores().EnviarMail_Especial = [&](const QString &c, const QString &a) { enviados << c << a; };
    v.Toolbar1_ButtonClick(QStringLiteral("MAIL"));
    EXPECT_EQ(enviados, (QStringList{QString(), ruta}));
    // Closing leaves the caller's page where it was.
    v.close();
    procesa();
    EXPECT_EQ(FrmControlDiferenciasPopUp::InstanciaActual(), nullptr);
    // The page belongs to the caller, so closing must not delete it, whereas the other viewers
    // remove the pages they wrote.
    EXPECT_TRUE(QFileInfo::exists(ruta));
}

} // namespace

namespace {

// An article code holding ";" or "@" would add items to the article
// program's launch text: it is refused with a message, nothing is started.
TEST_F(VentanasVisor, ArticuloConSeparadoresNoLlegaAlPrograma)
{
    LanzadorExes &lanzador = Lanzador();
    // The launcher is shared and the fixture doesn't save it, so the test keeps the real starter
    // and puts it back at the end.
    const auto anterior = lanzador.inicia;
    QStringList iniciados;
    // Records the program and its arguments and returns a fixed result, so no process is started
    // even if a code gets through.
    lanzador.inicia = [&](const QString &programa, const QStringList &args, const QStringList &) {
        iniciados << programa + u' ' + args.join(u' ');
        return ProgramaIniciado{1, {}};
    };
    MuestraDetalleComprobante(QStringLiteral("FC"), QStringLiteral("0092"), QStringLiteral("00000001"),
                              QStringLiteral("A"), true);
    FrmConsCpteVtasDetalle *fc = FrmConsCpteVtasDetalle::InstanciaActual();
    ASSERT_NE(fc, nullptr);
    panel(*fc).sigue(LinkVisorComprobante(QStringLiteral("CB"), QStringLiteral("0092"), QStringLiteral("00000001"),
                                          QStringLiteral("X")));
    FrmControlDiferenciasRECIBODetalle *cb = unica<FrmControlDiferenciasRECIBODetalle>();
    ASSERT_NE(cb, nullptr);
    // The first code holds both separators and the second only "@", so a check for ";" alone would
    // let the second through.
    for (const char *codigo : {"A1;@Usuario=ADMIN", "A1@Password=x"}) {
        // Cleared on each round so that the single message at index 0 belongs to the code being
        // tried.
        cajas.llamadas.clear();
        panel(*cb).sigue(LinkVisorArticulo(QString::fromLatin1(codigo)));
        ASSERT_EQ(cajas.llamadas.size(), 1) << codigo;
        EXPECT_TRUE(cajas.llamadas.at(0).mensaje.startsWith(QStringLiteral("El codigo de articulo ") +
                                                            QString::fromLatin1(codigo) + QStringLiteral(" contiene")))
            << cajas.llamadas.at(0).mensaje.toStdString();
    }
    // Checked after the loop, so it covers both codes: a message alone isn't enough if the program
    // was started as well.
    EXPECT_TRUE(iniciados.isEmpty()) << iniciados.join(u'\n').toStdString();
    lanzador.inicia = anterior;
}

} // namespace
