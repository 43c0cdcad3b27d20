#include "ui/framework/navegador.h"

#include "platform/sistema.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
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
        connect(pagina_, &QWebEnginePage::pdfPrintingFinished, this,
                [this](const QString &archivo, bool ok) {
                    emit aviso(ok ? QStringLiteral("No hay impresoras instaladas: la pagina se guardo en %1").arg(archivo)
                                  : QStringLiteral("No se pudo imprimir la pagina en %1").arg(archivo));
                },
                Qt::SingleShotConnection);
        pagina_->printToPdf(pdf, impresora_.pageLayout());
        return;
    }
    QPrintDialog dialogo(&impresora_, caja_);
    if (dialogo.exec() == QDialog::Accepted) imprimeEn(&impresora_);
}

void NavegadorWeb::VistaPreliminar()
{
    QPrintPreviewDialog vista(&impresora_, caja_);
    connect(&vista, &QPrintPreviewDialog::paintRequested, this, &NavegadorWeb::imprimeEn);
    vista.exec();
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
