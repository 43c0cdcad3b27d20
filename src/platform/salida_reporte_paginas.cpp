/*
 * Lays a report out on pages once, when the object is built, and then draws those pages on
 * whatever painter is given. The constructor fixes the page and calls dispone(), which gathers the
 * report and its drawable subreports as sections, sizes their columns and records positioned
 * elements page by page, or takes a form's pieces instead. Positions are kept in
 * device-independent units, so Dibuja() only has to scale the painter and replay one page.
 * Imprime() and Imagen() both go through Dibuja(), which is why paper and preview break lines and
 * pages at the same places.
 */
#include "platform/salida_reporte_paginas.h"

#include <QFontMetricsF>
#include <QPageSize>

#include <algorithm>
#include <functional>

namespace {

// Layout units: 1/720 inch, a tenth of a point, whatever the device.
constexpr double kUnidadesPorPulgada = 720.0;
constexpr double kUnidadesPorPunto = 10.0;

// The size is set in pixels, which here are layout units, so no device's resolution enters into
// the metrics: 8 points give 80 units. Unhinted glyphs keep the measured widths in proportion once
// the painter is scaled.
QFont letra(double puntos, bool negrita = false)
{
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(int(puntos * kUnidadesPorPunto));
    f.setBold(negrita);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: the text read back from the page is the text written.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Built on the first call, not at program start, because a QFont needs the application object to
// exist already.
const QFont &normal()
{
    static const QFont f = letra(8);
    return f;
}
const QFont &negrita()
{
    static const QFont f = letra(8, true);
    return f;
}
const QFont &titulo()
{
    static const QFont f = letra(12, true);
    return f;
}
const QFont &tituloSeccion()
{
    static const QFont f = letra(10, true);
    return f;
}

constexpr double kRelleno = 30;   // cell padding, units

// Alignment follows the value in the cell as well as the column's format. Detail lines read their
// row of the table and other lines their own totals; value() gives an invalid QVariant when a row
// is shorter than the columns.
bool derecha(const TablaReporte &t, const LineaReporte &l, int columna)
{
    const QVariant v = l.clase == LineaReporte::Detalle ? t.filas.at(l.fila).value(columna) : l.totales.value(columna);
    return CeldaNumerica(v, t.formato(columna));
}

QString textoCelda(const TablaReporte &t, const LineaReporte &l, int columna)
{
    const QVariant v = l.clase == LineaReporte::Detalle ? t.filas.at(l.fila).value(columna) : l.totales.value(columna);
    return TextoCelda(v, t.formato(columna));
}

} // namespace

// The pages keep their own copy of the table, so the caller's may change or go away afterwards.
PaginasReporte::PaginasReporte(const TablaReporte &tabla) : PaginasReporte(std::make_shared<const TablaReporte>(tabla)) {}

// The table must not be null. Sections hold plain pointers into it, and this shared pointer is
// what keeps them valid. The page has to be chosen before dispone(), which reads its printable
// area.
PaginasReporte::PaginasReporte(std::shared_ptr<const TablaReporte> tabla) : tabla_(std::move(tabla))
{
    pagina_ = PaginaDe(*tabla_);
    dispone();
}

QPageLayout PaginasReporte::PaginaDe(const TablaReporte &tabla)
{
    return QPageLayout(QPageSize(QPageSize::A4), tabla.apaisado() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// Takes each column's natural width, then narrows or stretches the set to fill the line. Needs
// ancho_ and the section's lines to be set beforehand.
void PaginasReporte::disponeColumnas(Seccion &s) const
{
    const TablaReporte &t = *s.tabla;
    const QFontMetricsF fm(normal()), fmN(negrita());
    const int n = int(t.columnas.size());
    s.anchos.fill(0, n);
    QVector<bool> fijas(n, false);
    for (int i = 0; i < n; ++i) {
        const double ancho = t.formato(i).ancho;
        if (ancho > 0) {
            // A width given in the format counts digits: 10 means ten zeros of the normal font
            // plus 60 units of padding.
            s.anchos[i] = ancho * fm.horizontalAdvance(u'0') + 2 * kRelleno;
            fijas[i] = true;
        } else {
            s.anchos[i] = fmN.horizontalAdvance(t.columnas.at(i)) + 2 * kRelleno;
        }
    }
    // From the content: the first lines tell enough of the rows; every
    // total is measured, as a later one is often the widest figure.
    int vistas = 0;
    for (const LineaReporte &l : s.lineas) {
        if (l.clase == LineaReporte::CabeceraGrupo) continue;
        // Only detail lines are counted, and the loop goes on past the 500th so that later totals
        // are still measured.
        if (l.clase == LineaReporte::Detalle && ++vistas > 500) continue;
        // Totals are drawn in bold, so they must be measured in bold or they would be cut short.
        const QFontMetricsF &m = l.clase == LineaReporte::Detalle ? fm : fmN;
        for (int i = 0; i < n; ++i)
            if (!fijas[i]) s.anchos[i] = qMax(s.anchos[i], m.horizontalAdvance(textoCelda(t, l, i)) + 2 * kRelleno);
    }
    double total = 0, libres = 0;
    for (int i = 0; i < n; ++i) {
        total += s.anchos[i];
        if (!fijas[i]) libres += s.anchos[i];
    }
    if (total > ancho_) {
        // Amounts, numbers and dates keep their width: the widest of the
        // other columns give way first, down to one common width; only when
        // that cannot fit the line is every column narrowed alike.
        QVector<int> ceden;
        double rigido = 0;
        for (int i = 0; i < n; ++i) {
            const FormatoCelda fc = t.formato(i).formato;
            bool entera = fijas[i] || fc == FormatoCelda::Numero || fc == FormatoCelda::Importe ||
                          fc == FormatoCelda::Fecha || fc == FormatoCelda::FechaHora;
            // The format may not tell that a column holds figures or dates, so its first 50 rows
            // are looked at too; one such value is enough to keep the width whole.
            for (int k = 0; !entera && k < qMin<qsizetype>(t.filas.size(), 50); ++k) {
                const QVariant v = t.filas.at(k).value(i);
                entera = CeldaNumerica(v, t.formato(i)) || v.typeId() == QMetaType::QDate ||
                         v.typeId() == QMetaType::QDateTime;
            }
            if (entera) rigido += s.anchos[i];
            else ceden << i;
        }
        // Widest first: the search below relies on the columns after position k being no wider
        // than those already cut.
        std::sort(ceden.begin(), ceden.end(), [&](int a, int b) { return s.anchos[a] > s.anchos[b]; });
        double resto = 0, tope = -1;
        for (int i : ceden) resto += s.anchos[i];
        for (int k = 0; k < ceden.size(); ++k) {
            // The first k columns cut to one width, the others whole.
            resto -= s.anchos[ceden[k]];
            // Example: a line of 5000, rigid columns taking 2000, the others 4000, 1500 and 500.
            // Cutting one leaves it 1000, less than the next column's 1500, so the search goes on;
            // cutting two gives (5000 - 2000 - 500) / 2 = 1250, above 500, and that is the cap.
            const double ancho = (ancho_ - rigido - resto) / (k + 1);
            // After the last column the bound is 0, so a negative width is refused and tope stays
            // at -1, which leads to the proportional cut.
            const double siguiente = k + 1 < ceden.size() ? s.anchos[ceden[k + 1]] : 0;
            if (ancho >= siguiente) {
                tope = ancho;
                break;
            }
        }
        // A cap narrower than four digits plus padding is not used. Then all columns shrink by one
        // factor, fixed ones included: 8000 on a line of 5000 multiplies each by 0.625.
        if (tope >= 4 * fm.horizontalAdvance(u'0') + 2 * kRelleno) {
            for (int i : ceden) s.anchos[i] = qMin(s.anchos[i], tope);
        } else {
            for (double &a : s.anchos) a = a * ancho_ / total;
        }
    } else if (libres > 0) {
        // The columns sized by their content share the rest of the line.
        const double factor = (ancho_ - (total - libres)) / libres;
        // With 2000 fixed and 2000 free on a line of 5000 the factor is 1.5, so the free columns
        // grow to 3000. When all columns are fixed the table stays narrower than the line.
        for (int i = 0; i < n; ++i)
            if (!fijas[i]) s.anchos[i] *= factor;
    }
}

// Order matters: the printable area first, then the sections with their lines, then the column
// widths, and last the pages, whose elements refer to sections and lines by index.
void PaginasReporte::dispone()
{
    const QRectF area = pagina_.paintRect(QPageLayout::Point);
    ancho_ = area.width() * kUnidadesPorPunto;
    alto_ = area.height() * kUnidadesPorPunto;
    const QFontMetricsF fm(normal());
    altoFila_ = fm.height() * 1.3;
    const double altoPie = altoFila_ * 1.5;
    // One and a half rows are kept free at the foot: the page number takes the last row and the
    // half above it separates it from the table.
    const double limite = alto_ - altoPie;

    secciones_.clear();
    Seccion principal;
    principal.tabla = tabla_.get();
    principal.lineas = tabla_->lineasADibujar();
    secciones_ << principal;
    for (const TablaReporte &sub : tabla_->subreportes) {
        if (!sub.seDibuja()) continue;
        Seccion s;
        // Points into the table held by tabla_, hence the loop by reference; the address of a copy
        // would dangle.
        s.tabla = &sub;
        s.lineas = sub.lineasADibujar();
        secciones_ << s;
    }
    for (Seccion &s : secciones_) disponeColumnas(s);

    paginas_.clear();
    piezas_.clear();
    if (tabla_->formulario) {
        disponeFormulario();
        // Both lists end with the same length, at least one, so cantidad(), which counts paginas_,
        // is right for forms as well.
        paginas_.resize(qMax<qsizetype>(1, piezas_.size()));
        piezas_.resize(paginas_.size());
        return;
    }
    paginas_.append(QVector<Elemento>{});
    double y = 0;
    // Records the element at the current height and moves y below it. It does not check the limit;
    // callers break the page first.
    auto agrega = [&](Elemento::Clase clase, int seccion, int indice, double alto) {
        paginas_.back() << Elemento{clase, seccion, indice, y, alto};
        y += alto;
    };
    std::function<void(int)> nueva = [&](int seccion) {
        paginas_.append(QVector<Elemento>{});
        y = 0;
        agrega(Elemento::Columnas, seccion, 0, altoFila_);
    };

    auto cabecera = [&] {
        agrega(Elemento::Titulo, 0, 0, QFontMetricsF(titulo()).height() * 1.4);
        for (int i = 0; i < tabla_->encabezado.size(); ++i) agrega(Elemento::Encabezado, 0, i, altoFila_);
        y += altoFila_ / 2;
    };
    cabecera();
    for (int s = 0; s < secciones_.size(); ++s) {
        if (s > 0) {
            const double altoTitulo = QFontMetricsF(tituloSeccion()).height() * 1.6;
            // A subreport's title never stands alone at the foot of a page.
            if (y + altoFila_ + altoTitulo + 2 * altoFila_ > limite) {
                // Not done through nueva(), which would put the captions above the section's
                // title. The two rows counted after the title are the captions and the first line.
                paginas_.append(QVector<Elemento>{});
                y = 0;
            } else {
                y += altoFila_;
            }
            agrega(Elemento::TituloSeccion, s, 0, altoTitulo);
        }
        agrega(Elemento::Columnas, s, 0, altoFila_);
        const QVector<LineaReporte> &lineas = secciones_.at(s).lineas;
        for (int i = 0; i < lineas.size(); ++i) {
            // A group header keeps at least one line under it.
            const double necesario = lineas[i].clase == LineaReporte::CabeceraGrupo ? 2 * altoFila_ : altoFila_;
            // With rows of 120 and a limit of 7500, at y = 7300 a detail line ends at 7420 and
            // stays, while a group header asks for 240, reaches 7540 and opens a new page.
            if (y + necesario > limite) nueva(s);
            agrega(Elemento::Linea, s, i, altoFila_);
        }
    }

}

void PaginasReporte::dibujaLinea(QPainter &p, const Seccion &s, const LineaReporte &l, double y, double alto) const
{
    const TablaReporte &t = *s.tabla;
    double total = 0;
    for (double a : s.anchos) total += a;
    if (l.clase == LineaReporte::CabeceraGrupo) {
        // Each level indents by 60 units on the left only; the right edge of the band stays the
        // same at all levels.
        const double sangria = l.nivel * 2 * kRelleno, ancho = qMax(total, ancho_);
        p.fillRect(QRectF(sangria, y, ancho - sangria, alto), QColor(0xEE, 0xEE, 0xEE));
        p.setFont(negrita());
        const QRectF r(sangria + kRelleno, y, ancho - sangria - 2 * kRelleno, alto);
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(negrita()).elidedText(l.texto, Qt::ElideRight, r.width()));
        return;
    }
    const bool totales = l.clase != LineaReporte::Detalle;
    const QFont &f = totales ? negrita() : normal();
    const QFontMetricsF fm(f);
    p.setFont(f);
    if (totales) {
        // Pen widths are in layout units: 0.8 points above the grand total, 0.4 above the others.
        p.setPen(QPen(Qt::black, l.clase == LineaReporte::TotalGeneral ? 8 : 4));
        p.drawLine(QPointF(0, y), QPointF(total, y));
        // The caption runs over the empty cells before the first total.
        double hasta = 0;
        // Stops at the first cell with text. If that is the first column, hasta stays 0 and the
        // caption is not drawn.
        for (int i = 0; i < s.anchos.size() && textoCelda(t, l, i).isEmpty(); ++i) hasta += s.anchos[i];
        if (hasta > 0) {
            const QRectF r(kRelleno, y, hasta - 2 * kRelleno, alto);
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(l.texto, Qt::ElideRight, r.width()));
        }
    }
    double x = 0;
    for (int i = 0; i < s.anchos.size(); ++i) {
        const QString texto = textoCelda(t, l, i);
        const QRectF r(x + kRelleno, y, s.anchos[i] - 2 * kRelleno, alto);
        if (!texto.isEmpty())
            p.drawText(r, Qt::AlignVCenter | (derecha(t, l, i) ? Qt::AlignRight : Qt::AlignLeft),
                       fm.elidedText(texto, Qt::ElideRight, r.width()));
        x += s.anchos[i];
    }
}

void PaginasReporte::dibujaElemento(QPainter &p, const Elemento &e) const
{
    const Seccion &s = secciones_.at(e.seccion);
    const TablaReporte &t = *s.tabla;
    const QRectF fila(0, e.y, ancho_, e.alto);
    switch (e.clase) {
    case Elemento::Titulo:
        p.setFont(titulo());
        p.drawText(fila, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(titulo()).elidedText(t.titulo, Qt::ElideRight, ancho_));
        break;
    case Elemento::Encabezado:
        p.setFont(normal());
        p.drawText(fila, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(normal()).elidedText(t.encabezado.value(e.indice), Qt::ElideRight, ancho_));
        break;
    case Elemento::TituloSeccion:
        p.setFont(tituloSeccion());
        p.drawText(fila, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(tituloSeccion()).elidedText(t.titulo, Qt::ElideRight, ancho_));
        break;
    case Elemento::Columnas: {
        double total = 0;
        for (double a : s.anchos) total += a;
        p.fillRect(QRectF(0, e.y, total, e.alto), QColor(0xDD, 0xDD, 0xE8));
        p.setFont(negrita());
        const QFontMetricsF fm(negrita());
        double x = 0;
        for (int i = 0; i < s.anchos.size(); ++i) {
            const QRectF r(x + kRelleno, e.y, s.anchos[i] - 2 * kRelleno, e.alto);
            // A caption has no value to examine, so its side is decided by the column's format
            // alone.
            const bool numerica = t.formato(i).formato == FormatoCelda::Numero || t.formato(i).formato == FormatoCelda::Importe;
            p.drawText(r, Qt::AlignVCenter | (numerica ? Qt::AlignRight : Qt::AlignLeft),
                       fm.elidedText(t.columnas.at(i), Qt::ElideRight, r.width()));
            x += s.anchos[i];
        }
        break;
    }
    case Elemento::Linea:
        dibujaLinea(p, s, s.lineas.at(e.indice), e.y, e.alto);
        break;
    }
}

void PaginasReporte::Dibuja(QPainter &p, int n, double dpiX, double dpiY) const
{
    if (n < 1 || n > cantidad()) return;
    p.save();
    // From here on one painter unit is 1/720 inch: at 1440 dpi the factor is 2, at 72 dpi it is
    // 0.1 and the 80-unit font comes out 8 pixels high.
    p.scale(dpiX / kUnidadesPorPulgada, dpiY / kUnidadesPorPulgada);
    p.setPen(Qt::black);
    for (const Elemento &e : paginas_.at(n - 1)) {
        // Reset for each element, because a totals line leaves its thicker pen behind.
        p.setPen(Qt::black);
        dibujaElemento(p, e);
    }
    // For a list piezas_ has no pages, and value() then gives an empty one.
    for (const PiezaPagina &pieza : piezas_.value(n - 1)) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        dibujaPieza(p, pieza);
    }
    // A form's page numbers are among its pieces.
    if (!esFormulario()) {
        p.setPen(Qt::black);
        p.setFont(normal());
        p.drawText(QRectF(0, alto_ - altoFila_, ancho_, altoFila_), Qt::AlignCenter,
                   QStringLiteral("Página %1 de %2").arg(n).arg(cantidad()));
    }
    p.restore();
}

QString PaginasReporte::Imprime(QPagedPaintDevice &dispositivo, int desde, int hasta, int copias) const
{
    desde = qMax(desde, 1);
    // Zero or less means up to the last page: of 10 pages, desde 3 with hasta 0 prints 3 to 10.
    hasta = qMin(hasta <= 0 ? cantidad() : hasta, cantidad());
    QPainter p;
    if (!p.begin(&dispositivo)) return QStringLiteral("no se pudo empezar a dibujar");
    p.setRenderHint(QPainter::TextAntialiasing);
    bool primera = true;
    for (int copia = 0; copia < qMax(1, copias); ++copia)
        for (int n = desde; n <= hasta; ++n) {
            // The device already has a page open after begin(), so a new one is asked for only
            // between pages. The flag outlives the copies loop, so each further copy starts on a
            // fresh page; copies come out as whole sets.
            if (!primera && !dispositivo.newPage()) {
                p.end();
                return QStringLiteral("no se pudo pasar a la página %1").arg(n);
            }
            primera = false;
            Dibuja(p, n, dispositivo.logicalDpiX(), dispositivo.logicalDpiY());
        }
    if (!p.end()) return QStringLiteral("no se pudo terminar de dibujar");
    return {};
}

QImage PaginasReporte::Imagen(int n, double dpi) const
{
    const QRectF hoja = pagina_.fullRect(QPageLayout::Point);
    const QRectF area = pagina_.paintRect(QPageLayout::Point);
    const double escala = dpi / 72.0;
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    QImage img(qMax(1, int(hoja.width() * escala)), qMax(1, int(hoja.height() * escala)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Dibuja() expects its origin at the printable area, so the margins are skipped here, in image
    // pixels: 10 mm is about 28 points, or 57 pixels at 144 dpi. A page number out of range leaves
    // the sheet white.
    p.translate(area.left() * escala, area.top() * escala);
    Dibuja(p, n, dpi, dpi);
    return img;
}
