#pragma once
// A report laid out on pages: the title and header lines on the first page,
// the column captions on every page, group headers, detail lines, group and
// grand totals, then each subreport, and "Página n de m" at the foot. The
// same pages go to a PDF file, a printer and the preview window.

#include "platform/salida_reporte.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

class PaginasReporte {
public:
    explicit PaginasReporte(const TablaReporte &tabla);
    explicit PaginasReporte(std::shared_ptr<const TablaReporte> tabla);

    // A4 with 10 mm margins, upright or landscape as the report asks.
    static QPageLayout PaginaDe(const TablaReporte &tabla);

    const QPageLayout &pagina() const { return pagina_; }
    const TablaReporte &tabla() const { return *tabla_; }
    int cantidad() const { return int(paginas_.size()); }

    // Draws page n (from 1) with the painter's origin at the top left of the
    // page's printable area, for a device of that many dots per inch.
    void Dibuja(QPainter &p, int n, double dpiX, double dpiY) const;
    // Pages desde to hasta (from 1; clamped), `copias` times, on a PDF
    // writer or a printer whose page layout is already set. An error text,
    // empty on success.
    QString Imprime(QPagedPaintDevice &dispositivo, int desde, int hasta, int copias = 1) const;
    // The whole page n as a picture (white paper, margins included).
    QImage Imagen(int n, double dpi) const;

    struct Elemento {
        // Forma: a text of a form (indice into its texts); Imagen: its picture.
        enum Clase { Titulo, Encabezado, TituloSeccion, Columnas, Linea, Forma, Imagen };
        Clase clase = Linea;
        int seccion = 0;      // 0 the report, 1.. its subreports
        int indice = 0;       // header line or line of the section
        double y = 0;         // in units (1/720 inch) from the top of the printable area
        double alto = 0;
    };
    const QVector<Elemento> &elementos(int n) const { return paginas_.at(n - 1); }

private:
    struct Seccion {
        const TablaReporte *tabla = nullptr;
        QVector<LineaReporte> lineas;
        QVector<double> anchos;
    };
    void disponeColumnas(Seccion &s) const;
    void dispone();
    void disponeFormulario();
    void dibujaElemento(QPainter &p, const Elemento &e) const;
    void dibujaLinea(QPainter &p, const Seccion &s, const LineaReporte &l, double y, double alto) const;

    std::shared_ptr<const TablaReporte> tabla_;
    QPageLayout pagina_;
    QVector<Seccion> secciones_;
    QVector<QVector<Elemento>> paginas_;
    double ancho_ = 0, alto_ = 0;     // printable area, in units
    double altoFila_ = 0;
    // A form's texts in the order they are laid out: the page header and the
    // document's data (left), the totals (right, bold) and the footer.
    struct TextoForma {
        QString texto;
        QString valor;        // totals: the amount, right-aligned after the caption
        bool total = false;
    };
    QVector<TextoForma> textosForma_;
    int textosCabecera_ = 0;  // how many of them make the page header
};
