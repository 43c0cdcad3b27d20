#include "ui/framework/navegador.h"

#include "platform/sistema.h"
#include "ui/framework/vista_previa_pdf.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeySequence>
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
#include <QTemporaryFile>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTime>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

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

void PreparaNavegadorWeb()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", BanderasChromium(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), geteuid() == 0));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

namespace {

// A long page's first rows printed apart for the preview: about two printed pages.
constexpr qsizetype kBytesPrimeraParte = 48 * 1024;

// The page of the pane: a followed link is a command and goes nowhere; only
// our own files and the blank page are ever loaded.
class PaginaComandos : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

signals:
    void comando(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType tipo, bool marcoPrincipal) override
    {
        if (tipo == NavigationTypeLinkClicked) {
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
    void Navega(const QUrl &url) override { vista_->setUrl(url); }
    QUrl urlActual() const override { return vista_->url(); }
    void Atras() override { vista_->back(); }
    void Adelante() override { vista_->forward(); }
    void Imprimir() override;
    void VistaPreliminar() override;
    void ConfigurarPagina() override;
    void BuscarTexto() override;

private:
    void busca(bool haciaAtras);
    void menuContextual(const QPoint &lugar);
    // Prints the page into `impresora` and waits for the printout to end.
    void imprimeEn(QPrinter *impresora);

    QPointer<QWidget> caja_;
    QWebEngineView *vista_ = nullptr;
    PaginaComandos *pagina_ = nullptr;
    QWidget *barraBuscar_ = nullptr;
    QLineEdit *textoBuscar_ = nullptr;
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
    fila->addWidget(textoBuscar_, 1);
    fila->addWidget(anterior);
    fila->addWidget(siguiente);
    fila->addWidget(cerrar);
    barraBuscar_->hide();
    capas->addWidget(barraBuscar_);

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
    connect(pagina_, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString &archivo, bool ok) {
        const std::function<void(bool)> sigue = pdfsPendientes_.take(archivo);
        if (sigue) sigue(ok);
    });
    connect(textoBuscar_, &QLineEdit::returnPressed, this, [this] { busca(false); });
    connect(siguiente, &QPushButton::clicked, this, [this] { busca(false); });
    connect(anterior, &QPushButton::clicked, this, [this] { busca(true); });
    connect(cerrar, &QPushButton::clicked, this, [this] {
        pagina_->findText(QString());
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
    pagina_->findText(textoBuscar_->text(), haciaAtras ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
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

void NavegadorWeb::Imprimir()
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer: the page goes to a PDF file of the temporary folder.
        const QString pdf = DLL_Sistema::ArchivoTemporalUnico(
            QStringLiteral("Impresion_%1_").arg(QTime::currentTime().toString(QStringLiteral("HHmmss"))),
            QStringLiteral(".pdf"));
        if (pdf.isEmpty()) {
            emit aviso(QStringLiteral("No se pudo crear el archivo de impresion"));
            return;
        }
        pdfsPendientes_.insert(pdf, [this, pdf](bool ok) {
            emit aviso(ok ? QStringLiteral("No hay impresoras instaladas: la pagina se guardo en %1").arg(pdf)
                          : QStringLiteral("No se pudo imprimir la pagina en %1").arg(pdf));
        });
        pagina_->printToPdf(pdf, impresora_.pageLayout());
        return;
    }
    QPrintDialog dialogo(&impresora_, caja_);
    if (dialogo.exec() == QDialog::Accepted) imprimeEn(&impresora_);
}

void NavegadorWeb::VistaPreliminar()
{
    // The browser prints the page to a PDF file (in its own processes); the
    // preview window shows and prints that file a page at a time, so that a
    // page of thousands of printed pages costs no more memory than one. A
    // long page's first rows are printed apart first, to be shown while the
    // browser prints the whole page.
    if (preparandoVista_) return;
    const QString completo = DLL_Sistema::ArchivoTemporalUnico(QStringLiteral("VistaPrevia_"), QStringLiteral(".pdf"));
    if (completo.isEmpty()) {
        emit aviso(QStringLiteral("No se pudo crear el archivo de la vista previa"));
        return;
    }
    preparandoVista_ = true;
    struct Estado {
        QString titulo;
        QPageLayout hoja;
        QPointer<VistaPreviaPdf> ventana;
        bool abierta = false;   // opened on the first pages (and maybe closed since)
    };
    auto estado = std::make_shared<Estado>();
    estado->titulo = vista_->title();
    estado->hoja = impresora_.pageLayout();
    const auto abre = [this, estado](const QString &pdf, bool provisional) {
        auto *v = new VistaPreviaPdf(pdf, estado->titulo, provisional, caja_ ? caja_->window() : nullptr);
        if (!v->valida()) {
            delete v;   // and its file; the whole page may still come
            if (!provisional) emit aviso(QStringLiteral("No se pudo preparar la vista previa de la pagina"));
            return;
        }
        estado->ventana = v;
        estado->abierta = true;
        v->show();
        v->raise();
        v->activateWindow();
    };
    const auto imprimeCompleta = [this, completo, estado, abre] {
        pdfsPendientes_.insert(completo, [this, completo, estado, abre](bool ok) {
            preparandoVista_ = false;
            if (!ok) {
                QFile::remove(completo);
                emit aviso(QStringLiteral("No se pudo preparar la vista previa de la pagina"));
                return;
            }
            if (estado->ventana) estado->ventana->CambiaDocumento(completo);
            else if (estado->abierta) QFile::remove(completo);   // the operator closed the first pages: nothing more to show
            else abre(completo, false);
        });
        pagina_->printToPdf(completo, estado->hoja);
    };

    const QString archivo = vista_->url().isLocalFile() ? vista_->url().toLocalFile() : QString();
    const QByteArray parte = archivo.isEmpty() ? QByteArray() : PrimeraParteDePagina(archivo, kBytesPrimeraParte);
    const QString primera = parte.isEmpty() ? QString()
                                            : DLL_Sistema::ArchivoTemporalUnico(QStringLiteral("VistaPrevia_"), QStringLiteral(".pdf"));
    // Beside the page: the style sheet it names is found the same way.
    auto html = std::make_shared<QTemporaryFile>(QFileInfo(archivo).absolutePath() + QStringLiteral("/VistaPrevia_XXXXXX.html"));
    if (primera.isEmpty() || !html->open() || html->write(parte) != parte.size() || !html->flush()) {
        if (!primera.isEmpty()) QFile::remove(primera);
        imprimeCompleta();
        return;
    }
    auto *aparte = new QWebEnginePage(pagina_->profile(), this);
    aparte->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    aparte->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    aparte->settings()->setDefaultTextEncoding(QStringLiteral("ISO-8859-1"));
    connect(
        aparte, &QWebEnginePage::loadFinished, this,
        [this, aparte, html, primera, estado, abre, imprimeCompleta](bool ok) {
            if (!ok) {
                aparte->deleteLater();
                QFile::remove(primera);
                imprimeCompleta();
                return;
            }
            connect(
                aparte, &QWebEnginePage::pdfPrintingFinished, this,
                [this, aparte, html, primera, abre, imprimeCompleta](const QString &, bool impreso) {
                    aparte->deleteLater();
                    html->remove();
                    if (impreso && caja_) abre(primera, true);
                    else QFile::remove(primera);
                    imprimeCompleta();
                },
                Qt::SingleShotConnection);
            aparte->printToPdf(primera, estado->hoja);
        },
        Qt::SingleShotConnection);
    aparte->load(QUrl::fromLocalFile(html->fileName()));
}

void NavegadorWeb::ConfigurarPagina()
{
    QPageSetupDialog dialogo(&impresora_, caja_);
    dialogo.exec();
}

} // namespace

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
