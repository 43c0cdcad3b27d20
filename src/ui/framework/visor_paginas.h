#pragma once
// A window that shows a document's pages one at a time, as they print: page
// navigation (buttons, PageUp/PageDown, Home/End), zoom and a close button.
// Only the page shown is drawn, when it is shown, at the window's zoom: the
// window holds one page's picture whatever the document's length. What the
// pages are, and the commands beside the navigation (print, export), are the
// subclass's.

#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QPrinter;
class QLabel;
class QScrollArea;
class QToolBar;

class VisorPaginas : public QWidget {
    Q_OBJECT
public:
    ~VisorPaginas() override;

    int pagina() const { return pagina_; }
    virtual int cantidad() const = 0;
    // Zoom in percent; 0 fits the page's width to the window.
    int zoom() const { return zoom_; }
    // The page shown, as drawn.
    const QImage &imagen() const { return imagen_; }

    QAction *accionPrimera, *accionAnterior, *accionSiguiente, *accionUltima, *accionCerrar = nullptr;
    // The print dialog over the printer, with the page count (0: not known
    // yet): true to print. Tests replace it.
    std::function<bool(QPrinter &, int paginas)> pideImpresora;
    QComboBox *cboZoom;
    QLabel *lblPagina;

public slots:
    void IrAPagina(int n);
    void FijaZoom(int porcentaje);

protected:
    // The toolbar holds the navigation and the zoom; the subclass adds its
    // commands and then calls `terminaBarra` (which adds "Cerrar") and
    // `muestraPagina`.
    VisorPaginas(const QString &titulo, QWidget *padre);
    QToolBar *barra() const { return barra_; }
    void terminaBarra();
    void muestraPagina();
    // The page label and the navigation, for a count that changed (the page shown stays).
    void actualizaNavegacion();

    // The width of page n, in inches (to fit it to the window).
    virtual double anchoPulgadas(int n) const = 0;
    // The whole page n (from 1) on white paper, at that many dots per inch.
    virtual QImage dibujaPagina(int n, double dpi) const = 0;
    // What the page label says after "Página n de ": the count.
    virtual QString textoCantidad() const;

    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    int pagina_ = 1;
    int zoom_ = 100;
    QImage imagen_;
    QToolBar *barra_;
    QScrollArea *desplazamiento_;
    QLabel *hoja_;
};
