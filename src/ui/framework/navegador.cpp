#include "ui/framework/navegador.h"

#include "platform/sistema.h"
#include "ui/framework/hojas_pagina.h"
#include "ui/framework/maqueta_pagina.h"
#include "ui/framework/vista_previa_pagina.h"
#include "ui/framework/vista_previa_pdf.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

#include <functional>
#include <optional>
#include <utility>

QByteArray BanderasChromium(const QByteArray &actuales, bool superusuario)
{
    QByteArray r = actuales.trimmed();
    const auto agrega = [&r](const QByteArray &bandera) {
        if (r.split(' ').contains(bandera)) return;
        if (!r.isEmpty()) r += ' ';
        r += bandera;
    };
    agrega("--disable-gpu");
    if (superusuario) agrega("--no-sandbox");
    return r;
}

namespace {

QtMessageHandler gManejadorAnteriorNavegador = nullptr;

// The platform's notice that it opened no OpenGL context, when none was
// wanted, is left unsaid; every other message goes on as before.
void CallaAvisoSinOpenGL(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensaje)
{
    if (tipo == QtWarningMsg && mensaje.startsWith(u"QXcbIntegration: Cannot create platform OpenGL context")) return;
    if (gManejadorAnteriorNavegador) gManejadorAnteriorNavegador(tipo, contexto, mensaje);
}

}  // namespace

void PreparaNavegadorWeb()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", BanderasChromium(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), geteuid() == 0));
    // The browser draws the pages in software (--disable-gpu): the pane's
    // frames are laid on the window in software too. Through OpenGL, on a
    // machine without a graphics card, each frame went through an emulated
    // one, which doubled the wait for a page and the processor it took.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    // Nothing then draws through OpenGL, but Qt still opened an OpenGL
    // context for the browser at the start, loading the system's OpenGL
    // driver: about a tenth of a second of every start on X11, for nothing.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        if (!gManejadorAnteriorNavegador) gManejadorAnteriorNavegador = qInstallMessageHandler(CallaAvisoSinOpenGL);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

namespace {

// The page of the pane: a followed link is a command and goes nowhere; only
// our own files and the blank page are ever loaded.
class PaginaComandos : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;
    // The links that go from a sheet of a page to another: the pane follows them.
    std::function<bool(const QUrl &)> esHoja;

signals:
    void comando(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType tipo, bool marcoPrincipal) override
    {
        if (tipo == NavigationTypeLinkClicked) {
            if (esHoja && esHoja(url)) return true;
            emit comando(url);
            return false;
        }
        return url.isLocalFile() || url.scheme() == u"about";
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

class NavegadorWeb : public PanelNavegador {
    Q_OBJECT
public:
    explicit NavegadorWeb(QWidget *padre);
    ~NavegadorWeb() override;

    QWidget *widget() override { return caja_; }
    void Navega(const QUrl &url) override { carga(url); }
    QUrl urlActual() const override { return vista_->url(); }
    void Atras() override { vista_->back(); }
    void Adelante() override { vista_->forward(); }
    void Imprimir() override;
    void VistaPreliminar() override;
    void ConfigurarPagina() override;
    void BuscarTexto() override;
    void NavegaHojas(const QString &pagina, const QStringList &hojas, bool completa) override;
    bool cargando() const override { return cargando_; }

private:
    void carga(const QUrl &url);
    void busca(bool haciaAtras);
    // The find goes on in the next sheet (the previous one, backwards) that
    // holds the text; false when no other sheet holds it.
    bool buscaEnOtraHoja(const QString &texto, bool haciaAtras);
    // `reintentos`: a sheet just loaded may not be laid out yet; it is known
    // to hold the text, so its find is tried again a little later.
    void buscaEnPagina(const QString &texto, bool haciaAtras, int reintentos = 0);
    void vaAHoja(HojasPagina::Ir a);
    void actualizaBarraHojas();
    void vistaCaida(QWebEnginePage::RenderProcessTerminationStatus estado);
    void muestraDeNuevo();
    void menuContextual(const QPoint &lugar);
    // Prints the page into `impresora` and waits for the printout to end.
    void imprimeEn(QPrinter *impresora);
    // The page file a printout is made of: the whole page while the pane
    // shows one of its sheets, else what the pane shows (empty: no file).
    QString archivoAImprimir() const;
    bool muestraHoja() const { return hojas_.indiceDe(vista_->url()) >= 0; }
    // The page the pane shows, or the whole page of the sheet it shows, as
    // a PDF file; `sigue` is told whether it was written. The whole page is
    // loaded apart, in a page of its own that goes when it is printed.
    void imprimePdf(const QString &pdf, const QPageLayout &hoja, std::function<void(bool)> sigue);
    // Not while the page is still being written: false, and the operator is told.
    bool paginaLista();

    QPointer<QWidget> caja_;
    QWebEngineView *vista_ = nullptr;
    PaginaComandos *pagina_ = nullptr;
    QWidget *barraBuscar_ = nullptr;
    QLineEdit *textoBuscar_ = nullptr;
    QLabel *estadoBuscar_ = nullptr;
    // The last find on the shown page, and one to run when a sheet loads.
    QString ultimoBuscado_;
    int coincidencias_ = 0, coincidenciaActiva_ = 0;
    std::optional<std::pair<QString, bool>> buscarAlCargar_;
    // Sheets.
    HojasPagina hojas_;
    QWidget *barraHojas_ = nullptr;
    QLabel *textoHojas_ = nullptr;
    QPushButton *botonesHojas_[4] = {};
    // A renderer that ended: the notice in the view's place.
    QWidget *caida_ = nullptr;
    QUrl ultimaUrl_;
    bool cargando_ = false;
    QUrl pedida_;   // the last load asked
    QPrinter impresora_{QPrinter::HighResolution};
    bool imprimiendo_ = false;
    // The PDF files the browser is writing, with what follows each.
    QHash<QString, std::function<void(bool)>> pdfsPendientes_;
    bool preparandoVista_ = false;
};

NavegadorWeb::NavegadorWeb(QWidget *padre) : PanelNavegador(nullptr)
{
    caja_ = new QWidget(padre);
    auto *capas = new QVBoxLayout(caja_);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);

    barraBuscar_ = new QWidget(caja_);
    barraBuscar_->setObjectName(QStringLiteral("BarraBuscar"));
    auto *fila = new QHBoxLayout(barraBuscar_);
    fila->setContentsMargins(2, 2, 2, 2);
    textoBuscar_ = new QLineEdit(barraBuscar_);
    textoBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    textoBuscar_->setPlaceholderText(QStringLiteral("Buscar en la pagina"));
    auto *anterior = new QPushButton(QStringLiteral("Anterior"), barraBuscar_);
    auto *siguiente = new QPushButton(QStringLiteral("Siguiente"), barraBuscar_);
    auto *cerrar = new QPushButton(QStringLiteral("Cerrar"), barraBuscar_);
    estadoBuscar_ = new QLabel(barraBuscar_);
    estadoBuscar_->setObjectName(QStringLiteral("lblBuscar"));
    fila->addWidget(textoBuscar_, 1);
    fila->addWidget(anterior);
    fila->addWidget(siguiente);
    fila->addWidget(estadoBuscar_);
    fila->addWidget(cerrar);
    barraBuscar_->hide();
    capas->addWidget(barraBuscar_);

    // The sheets' strip.
    barraHojas_ = new QWidget(caja_);
    barraHojas_->setObjectName(QStringLiteral("BarraHojas"));
    auto *filaHojas = new QHBoxLayout(barraHojas_);
    filaHojas->setContentsMargins(2, 2, 2, 2);
    struct Movimiento {
        const char *texto, *nombre;
        HojasPagina::Ir ir;
    };
    const Movimiento movimientos[] = {{"Primera", "cmdHojaPrimera", HojasPagina::Ir::Primera},
                                      {"Anterior", "cmdHojaAnterior", HojasPagina::Ir::Anterior},
                                      {"Siguiente", "cmdHojaSiguiente", HojasPagina::Ir::Siguiente},
                                      {"Última", "cmdHojaUltima", HojasPagina::Ir::Ultima}};
    textoHojas_ = new QLabel(barraHojas_);
    textoHojas_->setObjectName(QStringLiteral("lblHojas"));
    for (int i = 0; i < 4; ++i) {
        const Movimiento &m = movimientos[i];
        botonesHojas_[i] = new QPushButton(QString::fromUtf8(m.texto), barraHojas_);
        botonesHojas_[i]->setObjectName(QString::fromLatin1(m.nombre));
        connect(botonesHojas_[i], &QPushButton::clicked, this, [this, ir = m.ir] { vaAHoja(ir); });
        if (i == 2) filaHojas->addWidget(textoHojas_);
        filaHojas->addWidget(botonesHojas_[i]);
    }
    filaHojas->addStretch(1);
    barraHojas_->hide();
    capas->addWidget(barraHojas_);

    // What shows when the view's renderer ends.
    caida_ = new QWidget(caja_);
    caida_->setObjectName(QStringLiteral("VistaCaida"));
    auto *capasCaida = new QVBoxLayout(caida_);
    auto *mensaje = new QLabel(MensajeVistaCaida(), caida_);
    mensaje->setObjectName(QStringLiteral("lblVistaCaida"));
    mensaje->setWordWrap(true);
    mensaje->setAlignment(Qt::AlignCenter);
    auto *deNuevo = new QPushButton(QStringLiteral("Mostrar la página de nuevo"), caida_);
    deNuevo->setObjectName(QStringLiteral("cmdMostrarDeNuevo"));
    capasCaida->addStretch(1);
    capasCaida->addWidget(mensaje);
    capasCaida->addWidget(deNuevo, 0, Qt::AlignCenter);
    capasCaida->addStretch(1);
    caida_->hide();
    capas->addWidget(caida_, 1);
    connect(deNuevo, &QPushButton::clicked, this, &NavegadorWeb::muestraDeNuevo);

    vista_ = new QWebEngineView(caja_);
    vista_->setObjectName(QStringLiteral("VistaWeb"));
    pagina_ = new PaginaComandos(vista_);
    QWebEngineSettings *s = pagina_->settings();
    // Our pages are documents: no scripts, nothing from the network, and
    // read as the ISO-8859-1 they are written in.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setDefaultTextEncoding(QStringLiteral("ISO-8859-1"));
    vista_->setPage(pagina_);
    capas->addWidget(vista_, 1);
    pagina_->esHoja = [this](const QUrl &url) { return hojas_.indiceDe(url) >= 0; };
    // The browser's own menu speaks English and offers what our pages do
    // not use (back, reload, save, inspect): ours instead.
    vista_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vista_, &QWidget::customContextMenuRequested, this, &NavegadorWeb::menuContextual);

    // The link is refused inside the browser's own navigation callback; its
    // command runs right after, from the event loop, since a command may
    // load a page into this same view or open a modal box, which the
    // browser does not allow while it is deciding a navigation.
    connect(pagina_, &PaginaComandos::comando, this, &PanelNavegador::comando, Qt::QueuedConnection);
    connect(vista_, &QWebEngineView::loadFinished, this, &PanelNavegador::cargaTerminada);
    // The load asked last has ended (an earlier one that ends meanwhile does not count).
    connect(pagina_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus && info.url() == pedida_) cargando_ = false;
    });
    connect(vista_, &QWebEngineView::urlChanged, this, [this](const QUrl &url) {
        if (!url.isEmpty() && url.scheme() != u"about") ultimaUrl_ = url;
        if (const int i = hojas_.indiceDe(url); i >= 0) hojas_.MueveA(i);
        actualizaBarraHojas();
    });
    connect(vista_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (!ok || !buscarAlCargar_) return;
        const auto [texto, haciaAtras] = *buscarAlCargar_;
        buscarAlCargar_.reset();
        buscaEnPagina(texto, haciaAtras, 20);
    });
    connect(pagina_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus estado, int) { vistaCaida(estado); });
    connect(pagina_, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString &archivo, bool ok) {
        const std::function<void(bool)> sigue = pdfsPendientes_.take(archivo);
        if (sigue) sigue(ok);
    });
    connect(textoBuscar_, &QLineEdit::returnPressed, this, [this] { busca(false); });
    connect(siguiente, &QPushButton::clicked, this, [this] { busca(false); });
    connect(anterior, &QPushButton::clicked, this, [this] { busca(true); });
    connect(cerrar, &QPushButton::clicked, this, [this] {
        pagina_->findText(QString());
        estadoBuscar_->clear();
        ultimoBuscado_.clear();
        barraBuscar_->hide();
        vista_->setFocus();
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), barraBuscar_);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cerrar, &QPushButton::click);
}

NavegadorWeb::~NavegadorWeb()
{
    // The view (and its page) go with the pane's widget, which the window owns.
}

void NavegadorWeb::menuContextual(const QPoint &lugar)
{
    QMenu menu(vista_);
    menu.setObjectName(QStringLiteral("MenuPagina"));
    for (const AccionMenuPagina &a : AccionesMenuPagina(pagina_->hasSelection())) {
        if (a.que == AccionMenuPagina::Buscar) menu.addSeparator();
        QAction *accion = menu.addAction(a.texto);
        accion->setEnabled(a.habilitada);
        switch (a.que) {
        case AccionMenuPagina::Copiar:
            connect(accion, &QAction::triggered, this, [this] { pagina_->triggerAction(QWebEnginePage::Copy); });
            break;
        case AccionMenuPagina::SeleccionarTodo:
            connect(accion, &QAction::triggered, this, [this] { pagina_->triggerAction(QWebEnginePage::SelectAll); });
            break;
        case AccionMenuPagina::Buscar: connect(accion, &QAction::triggered, this, &NavegadorWeb::BuscarTexto); break;
        case AccionMenuPagina::Imprimir: connect(accion, &QAction::triggered, this, &NavegadorWeb::Imprimir); break;
        }
    }
    menu.exec(vista_->mapToGlobal(lugar));
}

void NavegadorWeb::BuscarTexto()
{
    barraBuscar_->show();
    textoBuscar_->setFocus();
    textoBuscar_->selectAll();
}

void NavegadorWeb::busca(bool haciaAtras)
{
    const QString texto = textoBuscar_->text();
    estadoBuscar_->clear();
    if (texto.isEmpty()) {
        pagina_->findText(QString());
        return;
    }
    // Past the sheet's last match (its first, backwards) the find goes on
    // in the next sheet that holds the text.
    if (hojas_.activa() && texto == ultimoBuscado_ && coincidencias_ > 0 &&
        (haciaAtras ? coincidenciaActiva_ <= 1 : coincidenciaActiva_ >= coincidencias_) &&
        buscaEnOtraHoja(texto, haciaAtras))
        return;
    buscaEnPagina(texto, haciaAtras);
}

void NavegadorWeb::buscaEnPagina(const QString &texto, bool haciaAtras, int reintentos)
{
    QPointer<QObject> vivo(this);
    pagina_->findText(texto, haciaAtras ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                      [this, vivo, texto, haciaAtras, reintentos](const QWebEngineFindTextResult &r) {
                          if (!vivo) return;
                          if (r.numberOfMatches() == 0 && reintentos > 0) {
                              QTimer::singleShot(50, this, [this, texto, haciaAtras, reintentos] {
                                  if (!buscarAlCargar_) buscaEnPagina(texto, haciaAtras, reintentos - 1);
                              });
                              return;
                          }
                          ultimoBuscado_ = texto;
                          coincidencias_ = r.numberOfMatches();
                          coincidenciaActiva_ = r.activeMatch();
                          if (coincidencias_ > 0) {
                              QString t = QStringLiteral("%1 de %2").arg(coincidenciaActiva_).arg(coincidencias_);
                              if (hojas_.activa()) t += QStringLiteral(" en la hoja %1").arg(hojas_.actual() + 1);
                              estadoBuscar_->setText(t);
                              return;
                          }
                          if (hojas_.activa() && buscaEnOtraHoja(texto, haciaAtras)) return;
                          estadoBuscar_->setText(hojas_.activa() ? QStringLiteral("No está en ninguna hoja")
                                                                 : QStringLiteral("No se encontró"));
                      });
}

bool NavegadorWeb::buscaEnOtraHoja(const QString &texto, bool haciaAtras)
{
    const QList<int> con = hojas_.hojasConTexto(texto, haciaAtras);
    if (con.isEmpty() || con.first() == hojas_.actual()) return false;
    const int k = con.first();
    buscarAlCargar_ = std::make_pair(texto, haciaAtras);
    coincidencias_ = coincidenciaActiva_ = 0;
    pagina_->findText(QString());   // the find of this sheet ends here
    carga(QUrl::fromLocalFile(*hojas_.MueveA(k)));
    actualizaBarraHojas();
    estadoBuscar_->setText(QStringLiteral("Sigue en la hoja %1 de %2").arg(k + 1).arg(hojas_.cantidad()));
    return true;
}

void NavegadorWeb::carga(const QUrl &url)
{
    if (caida_->isVisible()) {
        caida_->hide();
        vista_->show();
    }
    if (!url.isEmpty() && url.scheme() != u"about") ultimaUrl_ = url;
    pedida_ = url;
    cargando_ = true;
    vista_->setUrl(url);
}

void NavegadorWeb::NavegaHojas(const QString &pagina, const QStringList &hojas, bool completa)
{
    if (hojas.isEmpty()) return;
    if (hojas_.Pon(pagina, hojas, completa)) carga(QUrl::fromLocalFile(hojas_.archivoActual()));
    actualizaBarraHojas();
}

void NavegadorWeb::vaAHoja(HojasPagina::Ir a)
{
    if (const std::optional<QString> hoja = hojas_.Mueve(a)) carga(QUrl::fromLocalFile(*hoja));
    actualizaBarraHojas();
}

void NavegadorWeb::actualizaBarraHojas()
{
    // The strip stands over a sheet, not over another page the history
    // went back to.
    const bool visible = hojas_.cantidad() > 1 && hojas_.indiceDe(vista_->url()) >= 0;
    barraHojas_->setVisible(visible);
    if (!visible) return;
    textoHojas_->setText(hojas_.texto());
    const HojasPagina::Ir movimientos[] = {HojasPagina::Ir::Primera, HojasPagina::Ir::Anterior,
                                           HojasPagina::Ir::Siguiente, HojasPagina::Ir::Ultima};
    for (int i = 0; i < 4; ++i) botonesHojas_[i]->setEnabled(hojas_.puede(movimientos[i]));
}

void NavegadorWeb::vistaCaida(QWebEnginePage::RenderProcessTerminationStatus estado)
{
    if (estado == QWebEnginePage::NormalTerminationStatus) return;
    cargando_ = false;
    vista_->hide();
    caida_->show();
    emit aviso(MensajeVistaCaida());
}

void NavegadorWeb::muestraDeNuevo()
{
    // A new renderer starts with the next load.
    carga(ultimaUrl_.isEmpty() ? QUrl(QStringLiteral("about:blank")) : ultimaUrl_);
}

void NavegadorWeb::imprimeEn(QPrinter *impresora)
{
    if (imprimiendo_) return;
    imprimiendo_ = true;
    // The browser hands each page over as a picture at the printer's
    // resolution: past 300 dots per inch that is half a gigabyte a page.
    if (impresora->resolution() > VistaPreviaPdf::kDpiImpresion) impresora->setResolution(VistaPreviaPdf::kDpiImpresion);
    QEventLoop espera;
    const QMetaObject::Connection c =
        connect(vista_, &QWebEngineView::printFinished, &espera, [&espera](bool) { espera.quit(); });
    vista_->print(impresora);
    espera.exec();
    disconnect(c);
    imprimiendo_ = false;
}

QString NavegadorWeb::archivoAImprimir() const
{
    if (muestraHoja()) return hojas_.pagina();
    return vista_->url().isLocalFile() ? vista_->url().toLocalFile() : QString();
}

bool NavegadorWeb::paginaLista()
{
    if (!muestraHoja() || hojas_.completa()) return true;
    emit aviso(QStringLiteral("La página todavía se está escribiendo: se podrá imprimir cuando esté completa"));
    return false;
}

void NavegadorWeb::imprimePdf(const QString &pdf, const QPageLayout &hoja, std::function<void(bool)> sigue)
{
    if (!muestraHoja()) {
        pdfsPendientes_.insert(pdf, std::move(sigue));
        pagina_->printToPdf(pdf, hoja);
        return;
    }
    // The sheets are only how the pane shows the page: what is printed is
    // the page, whole.
    auto *aparte = new QWebEnginePage(pagina_->profile(), this);
    aparte->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    aparte->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    aparte->settings()->setDefaultTextEncoding(QStringLiteral("ISO-8859-1"));
    auto termina = std::make_shared<std::function<void(bool)>>(std::move(sigue));
    const auto fin = [aparte, termina](bool ok) {
        if (!*termina) return;
        const std::function<void(bool)> f = std::move(*termina);
        *termina = nullptr;
        aparte->deleteLater();
        f(ok);
    };
    // Its renderer may end too (a page too long to lay out whole).
    connect(aparte, &QWebEnginePage::renderProcessTerminated, this,
            [fin](QWebEnginePage::RenderProcessTerminationStatus estado, int) {
                if (estado != QWebEnginePage::NormalTerminationStatus) fin(false);
            });
    connect(aparte, &QWebEnginePage::pdfPrintingFinished, this, [fin](const QString &, bool ok) { fin(ok); });
    connect(
        aparte, &QWebEnginePage::loadFinished, this,
        [aparte, pdf, hoja, fin](bool ok) {
            if (ok) aparte->printToPdf(pdf, hoja);
            else fin(false);
        },
        Qt::SingleShotConnection);
    aparte->load(QUrl::fromLocalFile(hojas_.pagina()));
}

void NavegadorWeb::Imprimir()
{
    if (!paginaLista()) return;
    // What the preview shows is what is printed: a page of ours through
    // our own layout, a printed page at a time; a short page that it draws
    // only roughly, through the browser.
    const QString archivo = archivoAImprimir();
    const bool maqueta = !archivo.isEmpty() && ImprimeConMaqueta(archivo);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer: the page goes to a PDF file of the temporary folder.
        const QString pdf = DLL_Sistema::ArchivoTemporalUnico(
            QStringLiteral("Impresion_%1_").arg(QTime::currentTime().toString(QStringLiteral("HHmmss"))),
            QStringLiteral(".pdf"));
        if (pdf.isEmpty()) {
            emit aviso(QStringLiteral("No se pudo crear el archivo de impresion"));
            return;
        }
        const auto avisa = [this, pdf](bool ok) {
            emit aviso(ok ? QStringLiteral("No hay impresoras instaladas: la pagina se guardo en %1").arg(pdf)
                          : QStringLiteral("No se pudo imprimir la pagina en %1").arg(pdf));
        };
        if (!maqueta) {
            imprimePdf(pdf, impresora_.pageLayout(), avisa);
            return;
        }
        QPrinter archivoPdf(QPrinter::HighResolution);
        archivoPdf.setOutputFormat(QPrinter::PdfFormat);
        archivoPdf.setOutputFileName(pdf);
        archivoPdf.setPageLayout(impresora_.pageLayout());
        archivoPdf.setDocName(vista_->title());
        avisa(ImprimePagina(archivo, archivoPdf, 0, 0).isEmpty());
        return;
    }
    QPrintDialog dialogo(&impresora_, caja_);
    if (dialogo.exec() != QDialog::Accepted) return;
    const bool rango = impresora_.printRange() == QPrinter::PageRange;
    const int desde = rango ? impresora_.fromPage() : 0, hasta = rango ? impresora_.toPage() : 0;
    if (maqueta) {
        const QString error = ImprimePagina(archivo, impresora_, desde, hasta);
        if (!error.isEmpty()) emit aviso(QStringLiteral("No se pudo imprimir la página: %1").arg(error));
        return;
    }
    if (!muestraHoja()) {
        imprimeEn(&impresora_);
        return;
    }
    // A short page shown in sheets: the whole page, through a PDF file
    // printed a page at a time.
    const QString pdf = DLL_Sistema::ArchivoTemporalUnico(QStringLiteral("Impresion_"), QStringLiteral(".pdf"));
    if (pdf.isEmpty()) {
        emit aviso(QStringLiteral("No se pudo crear el archivo de impresion"));
        return;
    }
    imprimePdf(pdf, impresora_.pageLayout(), [this, pdf, desde, hasta](bool ok) {
        if (!ok) {
            QFile::remove(pdf);
            emit aviso(QStringLiteral("No se pudo imprimir la pagina"));
            return;
        }
        VistaPreviaPdf documento(pdf, vista_->title());   // the file goes with it
        const bool completa = impresora_.fullPage();
        const QString error = documento.ImprimeEn(impresora_, desde, hasta);
        impresora_.setFullPage(completa);
        if (!error.isEmpty()) emit aviso(QStringLiteral("No se pudo imprimir la página: %1").arg(error));
    });
}

void NavegadorWeb::VistaPreliminar()
{
    // A page of ours is laid out for printing by our own code, a printed
    // page at a time (MaquetaPagina): its memory stays that of a page of
    // layout whatever the page's length, its first page shows at once and
    // the page count within a second or so. A short page holding what that
    // layout draws only roughly is printed by the browser to a PDF file,
    // which the preview window shows and prints a page at a time.
    if (preparandoVista_ || !paginaLista()) return;
    const QString archivo = archivoAImprimir();
    QWidget *padre = caja_ ? caja_->window() : nullptr;
    if (!archivo.isEmpty() && ImprimeConMaqueta(archivo)) {
        auto *v = new VistaPreviaPagina(archivo, vista_->title(), impresora_.pageLayout(), padre);
        v->show();
        v->raise();
        v->activateWindow();
        return;
    }
    const QString pdf = DLL_Sistema::ArchivoTemporalUnico(QStringLiteral("VistaPrevia_"), QStringLiteral(".pdf"));
    if (pdf.isEmpty()) {
        emit aviso(QStringLiteral("No se pudo crear el archivo de la vista previa"));
        return;
    }
    preparandoVista_ = true;
    const QString titulo = vista_->title();
    imprimePdf(pdf, impresora_.pageLayout(), [this, pdf, titulo](bool ok) {
        preparandoVista_ = false;
        auto *v = ok && caja_ ? new VistaPreviaPdf(pdf, titulo, caja_->window()) : nullptr;
        if (!v || !v->valida()) {
            delete v;   // and its file
            if (!v) QFile::remove(pdf);
            emit aviso(QStringLiteral("No se pudo preparar la vista previa de la pagina"));
            return;
        }
        v->show();
        v->raise();
        v->activateWindow();
    });
}

void NavegadorWeb::ConfigurarPagina()
{
    QPageSetupDialog dialogo(&impresora_, caja_);
    dialogo.exec();
}

} // namespace

QString MensajeVistaCaida()
{
    return QStringLiteral("La vista de la página se detuvo (se quedó sin memoria o falló) y no puede mostrar la "
                          "página. El programa sigue funcionando.");
}

std::unique_ptr<PanelNavegador> CreaNavegadorWeb(QWidget *padre)
{
    return std::make_unique<NavegadorWeb>(padre);
}

QList<AccionMenuPagina> AccionesMenuPagina(bool haySeleccion)
{
    return {{AccionMenuPagina::Copiar, QStringLiteral("Copiar"), haySeleccion},
            {AccionMenuPagina::SeleccionarTodo, QStringLiteral("Seleccionar todo")},
            {AccionMenuPagina::Buscar, QStringLiteral("Buscar en la pagina...")},
            {AccionMenuPagina::Imprimir, QStringLiteral("Imprimir...")}};
}

#include "navegador.moc"
