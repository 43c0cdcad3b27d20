#pragma once
// The browser pane of the windows that show our pages (the main window and
// the detail viewers): it shows the page files of the temporary folder and
// offers the page commands (back, forward, print, print preview, page setup,
// find). The links of our pages are commands: a followed link is handed to
// the window (`comando`) and the pane never goes there.
//
// PanelNavegador is what the window needs of the pane; NavegadorWeb is the
// pane itself, over Qt WebEngine. Tests that need no browser give the window
// a pane of their own.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QWidget;

class PanelNavegador : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PanelNavegador() override = default;

    // The widget that the window places and shows.
    virtual QWidget *widget() = 0;
    // Loads a page of ours (a local file, or the blank page).
    virtual void Navega(const QUrl &url) = 0;
    virtual QUrl urlActual() const = 0;
    // History; nothing happens where there is none.
    virtual void Atras() = 0;
    virtual void Adelante() = 0;
    // The shown page to the printer (to a PDF file in the temporary folder
    // when no printer is installed), its print preview and the page setup.
    virtual void Imprimir() = 0;
    virtual void VistaPreliminar() = 0;
    virtual void ConfigurarPagina() = 0;
    // Opens the find bar over the shown page (the window gives it Ctrl+F).
    virtual void BuscarTexto() = 0;
    // A page shown in sheets (EscritorPagina): the sheets of `pagina`
    // written so far, in order, and whether they are all there. The first
    // call for a page shows its first sheet; later ones for the same page
    // keep the sheet shown and count the sheets added. The pane shows them
    // under a strip ("Hoja 1 de 21", first, previous, next, last); its find
    // bar goes on to the other sheets. A pane without sheets shows the first.
    virtual void NavegaHojas(const QString &pagina, const QStringList &hojas, bool completa)
    {
        Q_UNUSED(pagina);
        Q_UNUSED(completa);
        if (!hojas.isEmpty() && urlActual() != QUrl::fromLocalFile(hojas.first()))
            Navega(QUrl::fromLocalFile(hojas.first()));
    }

    // A load asked of the pane has not finished yet.
    virtual bool cargando() const { return false; }

signals:
    // A followed link of a page: never navigated. The pane refuses it in
    // its navigation request and emits this right after, from the event loop.
    void comando(const QUrl &url);
    // A load finished (true: the page is shown).
    void cargaTerminada(bool ok);
    // Something the operator should read (where a printout went, a page
    // the pane could not show).
    void aviso(const QString &texto);
};

// Chromium settings the program needs, made before the application object
// exists: the GPU is left alone (pages are plain documents) and, for a
// program running as the superuser, the sandbox is off (Chromium refuses it
// there). Flags already in QTWEBENGINE_CHROMIUM_FLAGS are kept.
void PreparaNavegadorWeb();
// The flags that PreparaNavegadorWeb adds to `actuales`.
QByteArray BanderasChromium(const QByteArray &actuales, bool superusuario);

// The pane over Qt WebEngine. When its page's renderer ends (it ran out of
// memory, or failed) the pane says so in place of the page, with a button
// that shows the page again, and tells it as an `aviso`; the program goes on.
std::unique_ptr<PanelNavegador> CreaNavegadorWeb(QWidget *padre);

// The pane's text when its page's renderer ends.
QString MensajeVistaCaida();
// The page's right-click menu: only what applies to our pages (copy the
// selection, select all, find, print), in Spanish; copying is offered when
// there is a selection.
struct AccionMenuPagina {
    enum Que { Copiar, SeleccionarTodo, Buscar, Imprimir } que;
    QString texto;
    bool habilitada = true;
};
QList<AccionMenuPagina> AccionesMenuPagina(bool haySeleccion);
