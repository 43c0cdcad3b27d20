#pragma once
// A report laid out on pages: the title and header lines on the first page,
// the column captions on every page, group headers, detail lines, group and
// grand totals, then each subreport, and "Página n de m" at the foot. The
// same pages go to a PDF file, a printer and the preview window.
//
// A form (a voucher) is laid out as pieces placed on each page: texts,
// boxes, rules, shaded bands and pictures (PiezaPagina). The layout is
// made once here and every writer that draws the form draws these pieces:
// the painter of the PDF, the printer and the preview, and any other
// writer of the same document.

#include "platform/salida_reporte.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

// One thing drawn on a page of a form, in layout units (1/720 inch) from
// the top left of the page's printable area.
struct PiezaPagina {
    enum Clase {
        Texto,       // `texto` in the box, `puntos` points, bold when `negrita`, aligned by `alineacion`,
                     // over several lines when `ajusta` (the box is as tall as the lines)
        Recuadro,    // the box's frame, `grosor` wide
        Raya,        // a rule from the box's top left to its bottom right (a vertical or horizontal line)
        Relleno,     // the box filled with `color` (column captions, section titles)
        Imagen       // `imagen` (PNG or JPEG bytes) drawn to fill the box (its proportions kept by the layout)
    };
    Clase clase = Texto;
    QRectF caja;
    QString texto;
    double puntos = 8;
    bool negrita = false;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    bool ajusta = false;
    double grosor = 4;
    QColor color;
    QByteArray imagen;
};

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
        enum Clase { Titulo, Encabezado, TituloSeccion, Columnas, Linea };
        Clase clase = Linea;
        int seccion = 0;      // 0 the report, 1.. its subreports
        int indice = 0;       // header line or line of the section
        double y = 0;         // in units (1/720 inch) from the top of the printable area
        double alto = 0;
    };
    const QVector<Elemento> &elementos(int n) const { return paginas_.at(n - 1); }
    // A form's page n (from 1) as its pieces; empty for a list.
    const QVector<PiezaPagina> &piezas(int n) const { return piezas_.at(n - 1); }
    bool esFormulario() const { return bool(tabla_->formulario); }
    // The page's printable area, in layout units.
    double ancho() const { return ancho_; }
    double alto() const { return alto_; }

private:
    struct Seccion {
        const TablaReporte *tabla = nullptr;
        QVector<LineaReporte> lineas;
        QVector<double> anchos;
    };
    void disponeColumnas(Seccion &s) const;
    void dispone();
    void disponeFormulario();
    void dibujaPieza(QPainter &p, const PiezaPagina &pieza) const;
    void dibujaElemento(QPainter &p, const Elemento &e) const;
    void dibujaLinea(QPainter &p, const Seccion &s, const LineaReporte &l, double y, double alto) const;

    std::shared_ptr<const TablaReporte> tabla_;
    QPageLayout pagina_;
    QVector<Seccion> secciones_;
    QVector<QVector<Elemento>> paginas_;
    QVector<QVector<PiezaPagina>> piezas_;   // a form's pages
    double ancho_ = 0, alto_ = 0;     // printable area, in units
    double altoFila_ = 0;
};
