// The layout of a form (a voucher) as pieces on its pages: the page header
// (the company at the left, the letter box in the middle, the voucher's
// own texts at the right), the customer's box, the lines with their column
// captions (repeated on every page, with the page header and the
// customer's box), the subreports, the totals, the footer texts and the
// footer band (QR, the other footer pictures, the fiscal texts), and the
// page numbers. Every piece lies inside the printable area.
#include "platform/salida_reporte_paginas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

// There are 720 units to the inch, so one printer's point is 10 units and a millimetre about
// 28.35. Lengths given in millimetres go through mm(); bare numbers such as a padding of 30 or a
// pen of 5 are already units, here 3 points and half a point.
constexpr double kFormaUnidadesPorMm = 720.0 / 25.4;
constexpr double kFormaRelleno = 30;   // a cell's padding, units

double mm(double v) { return v * kFormaUnidadesPorMm; }

// The size is set in pixels, 10 to the point, so that fonts share the unit of the page's
// coordinates whatever the device: 10.5 points give 105. The minimum of 1 is there because Qt
// rejects a pixel size of zero. The measuring helpers and dibujaPieza all take their font from
// here; a change made in only one place would make measured heights differ from drawn ones.
QFont letraForma(double puntos, bool negrita)
{
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(qMax(1, int(puntos * 10)));
    f.setBold(negrita);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: the text read back from the sheet is the text written ("fi", not "ﬁ").
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The height of a text wrapped in a width.
double altoTexto(const QString &texto, double puntos, bool negrita, double ancho)
{
    const QFontMetricsF fm(letraForma(puntos, negrita));
    // An empty text still counts as one line high, so a blank entry in a list of texts leaves a
    // blank row.
    if (texto.isEmpty()) return fm.height();
    // The box is made so tall that height never limits the result, and at least 1 unit wide so
    // that a zero or negative width still gives a rectangle to wrap in.
    return fm.boundingRect(QRectF(0, 0, qMax(1.0, ancho), 1e7), Qt::TextWordWrap, texto).height();
}

// The width without any wrapping: texts are split at their line breaks and the longest line
// counts.
double anchoTexto(const QString &texto, double puntos, bool negrita)
{
    const QFontMetricsF fm(letraForma(puntos, negrita));
    double r = 0;
    for (const QString &l : texto.split(u'\n')) r = qMax(r, fm.horizontalAdvance(l));
    return r;
}

// The widest word of a text: a column narrower than it would cut the word.
double anchoPalabra(const QString &texto, double puntos, bool negrita)
{
    const QFontMetricsF fm(letraForma(puntos, negrita));
    double r = 0;
    // Any run of blanks separates words, and a text of blanks alone gives 0.
    for (const QString &p : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        r = qMax(r, fm.horizontalAdvance(p));
    return r;
}

// With `ajusta` the text wraps inside `caja`, so callers measure its height with altoTexto at the
// same size, weight and width first. Without it dibujaPieza writes one line and shortens it with
// an ellipsis when it is too wide.
PiezaPagina textoEn(const QRectF &caja, const QString &texto, double puntos, bool negrita = false,
                    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop, bool ajusta = true)
{
    PiezaPagina p;
    p.clase = PiezaPagina::Texto;
    p.caja = caja;
    p.texto = texto;
    p.puntos = puntos;
    p.negrita = negrita;
    p.alineacion = alineacion;
    p.ajusta = ajusta;
    return p;
}

PiezaPagina recuadro(const QRectF &caja, double grosor = 5)
{
    PiezaPagina p;
    p.clase = PiezaPagina::Recuadro;
    p.caja = caja;
    p.grosor = grosor;
    return p;
}

// The two ends travel as the top left and bottom right corners of `caja`, which dibujaPieza joins
// again. The rectangle of a horizontal or vertical line therefore has no height or no width, and
// must not be discarded as empty.
PiezaPagina raya(QPointF desde, QPointF hasta, double grosor = 5)
{
    PiezaPagina p;
    p.clase = PiezaPagina::Raya;
    p.caja = QRectF(desde, hasta);
    p.grosor = grosor;
    return p;
}

PiezaPagina relleno(const QRectF &caja, const QColor &color)
{
    PiezaPagina p;
    p.clase = PiezaPagina::Relleno;
    p.caja = caja;
    p.color = color;
    return p;
}

// A picture fitted in a box of `lado` by `alto` (its proportions kept),
// at `x` (or centred between `x` and `x + anchoBloque`); its size when it
// can be read, an empty one otherwise.
QSizeF tamanoImagen(const QByteArray &datos, double lado, double alto)
{
    const QImage img = QImage::fromData(datos);
    if (img.isNull() || img.width() <= 0 || img.height() <= 0) return {};
    // Small pictures are enlarged too: 100 by 50 pixels in a box of 850 by 850 units become 850 by
    // 425. Only the proportions of the pixels count, not the resolution stored in the file.
    return QSizeF(img.size()).scaled(QSizeF(lado, alto), Qt::KeepAspectRatio);
}

// The piece carries the encoded bytes, which dibujaPieza decodes again when it draws; the size in
// `caja` comes from tamanoImagen.
PiezaPagina imagenEn(const QRectF &caja, const QByteArray &datos)
{
    PiezaPagina p;
    p.clase = PiezaPagina::Imagen;
    p.caja = caja;
    p.imagen = datos;
    return p;
}

// Texts and sizes of the form.
constexpr double kPuntosNormal = 8;
constexpr double kPuntosEmpresa = 10.5;
// The starting size only: armaCabecera lowers it for a title too wide for its block.
constexpr double kPuntosTitulo = 13;
constexpr double kPuntosCopia = 9;
constexpr double kPuntosLetra = 26;
constexpr double kPuntosCodigo = 6.5;
constexpr double kPuntosTotal = 10;
constexpr double kPuntosPagina = 7;

} // namespace

// Works down the page with a cursor `y`, adding pieces to the last page in `piezas_`. Each block
// is measured first, and when it does not fit, `sigue` closes the page and opens another with the
// copy's header. Page numbers come last because "de %2" needs the final count. The table must have
// its `formulario` set and `secciones_` at least one entry: the first holds the form's lines, the
// others its subreports.
void PaginasReporte::disponeFormulario()
{
    const FormularioReporte &f = *tabla_->formulario;
    const double W = ancho_;
    const double pad = mm(1.8);
    const double altoPie = QFontMetricsF(letraForma(kPuntosPagina, false)).height() * 1.6;
    const double limite = alto_ - altoPie;   // lines and texts stay above the page number
    const QFontMetricsF fmN(letraForma(kPuntosNormal, false));
    // The least height of a row; a cell whose text wraps makes its row taller.
    const double fila = fmN.height() * 1.35;

    // ---- the page header and the customer's box (the same on every page of a copy) --------------
    auto armaCabecera = [&](const QString &etiqueta, double &altoTotal) {
        QVector<PiezaPagina> r;
        const bool conLetra = !f.letra.trimmed().isEmpty();
        const double L = conLetra ? mm(15) : 0;
        const double centro = W / 2;
        // Both header blocks keep `pad` away from the letter box, or from the centre line when
        // there is no letter, so their texts never run under the box.
        const double izq0 = pad, izq1 = conLetra ? centro - L / 2 - pad : centro - pad;
        const double der0 = conLetra ? centro + L / 2 + pad : centro + pad, der1 = W - pad;
        // Left: the logo, the company's name and its texts.
        double y = pad;
        for (const ImagenFormulario &i : f.imagenes) {
            if (i.lugar != ImagenFormularioDefinicion::Cabecera) continue;
            // A header picture may be no wider than the left block and no taller than 20 mm,
            // whatever width the definition asks for.
            const QSizeF t = tamanoImagen(i.datos, qMin(mm(i.ancho), izq1 - izq0), mm(20));
            // A picture that cannot be decoded takes no room, and the texts below move up.
            if (t.isEmpty()) continue;
            const double x = i.centrada ? izq0 + (izq1 - izq0 - t.width()) / 2 : izq0;
            r << imagenEn(QRectF(QPointF(x, y), t), i.datos);
            y += t.height() + mm(1.2);
        }
        for (int k = 0; k < f.cabecera.size(); ++k) {
            const double puntos = k == 0 ? kPuntosEmpresa : kPuntosNormal;
            const double h = altoTexto(f.cabecera.at(k), puntos, k == 0, izq1 - izq0);
            r << textoEn(QRectF(izq0, y, izq1 - izq0, h), f.cabecera.at(k), puntos, k == 0);
            y += h + (k == 0 ? mm(0.8) : mm(0.2));
        }
        // The left block's end is kept because `y` starts again from the top for the right block.
        const double altoIzq = y;
        // Right: the title, the copy label and the voucher's own texts.
        y = pad;
        // A long title is made smaller to stay on one line, down to a size that still reads as a title.
        double puntosTitulo = kPuntosTitulo;
        while (puntosTitulo > 9 && anchoTexto(tabla_->titulo, puntosTitulo, true) > der1 - der0) puntosTitulo -= 0.5;
        // The size goes down from 13 in steps of half a point and stops at 9. A title still too
        // wide there wraps, and this height already allows for it.
        const double hTitulo = altoTexto(tabla_->titulo, puntosTitulo, true, der1 - der0);
        r << textoEn(QRectF(der0, y, der1 - der0, hTitulo), tabla_->titulo, puntosTitulo, true);
        y += hTitulo + mm(0.6);
        if (!etiqueta.trimmed().isEmpty()) {
            const double h = altoTexto(etiqueta, kPuntosCopia, true, der1 - der0);
            r << textoEn(QRectF(der0, y, der1 - der0, h), etiqueta.trimmed(), kPuntosCopia, true);
            y += h + mm(0.8);
        }
        for (const QString &t : f.cabeceraDerecha) {
            const double h = altoTexto(t, kPuntosNormal, false, der1 - der0);
            r << textoEn(QRectF(der0, y, der1 - der0, h), t, kPuntosNormal);
            y += h + mm(0.2);
        }
        const double altoDer = y;
        // The frame is as tall as the taller block, and at least the letter box plus 3 mm, which
        // leaves room for the dividing line below the box. With a letter the minimum is 15 + 3 +
        // 1.8 = 19.8 mm.
        const double alto = qMax(qMax(altoIzq, altoDer), L + mm(3)) + pad;
        r << recuadro(QRectF(0, 0, W, alto));
        if (conLetra) {
            const QRectF caja(centro - L / 2, 0, L, L);
            // The white fill has to come after the header's frame and before the box's own border
            // and letter: it covers the stretch of the frame's top edge behind the box.
            r << relleno(caja, Qt::white) << recuadro(caja, 7);
            const bool conCodigo = !f.codigoLetra.trimmed().isEmpty();
            // With a code below it the letter is centred in the upper 72% of the box, and the code
            // takes the strip from 68% to 98%. Neither wraps.
            r << textoEn(QRectF(caja.left(), caja.top(), L, conCodigo ? L * 0.72 : L), f.letra.trimmed(), kPuntosLetra, true,
                         Qt::AlignCenter, false);
            if (conCodigo)
                r << textoEn(QRectF(caja.left(), caja.top() + L * 0.68, L, L * 0.3), f.codigoLetra.trimmed(), kPuntosCodigo,
                             false, Qt::AlignCenter, false);
            // Runs from the bottom of the letter box to the bottom of the frame, parting the
            // company's texts from the voucher's.
            r << raya(QPointF(centro, L), QPointF(centro, alto));
        }
        y = alto;
        // The customer's box, in two columns.
        if (!f.datos.isEmpty() || !f.datosDerecha.isEmpty()) {
            y += mm(1.5);
            const double y0 = y;
            // The left column takes 58% of the width, or all of it when there is nothing for the
            // right one.
            const double corte = f.datosDerecha.isEmpty() ? W : W * 0.58;
            double yi = y0 + pad * 0.7, yd = y0 + pad * 0.7;
            for (const QString &t : f.datos) {
                const double h = altoTexto(t, kPuntosNormal, false, corte - 2 * pad);
                r << textoEn(QRectF(pad, yi, corte - 2 * pad, h), t, kPuntosNormal);
                yi += h + mm(0.3);
            }
            for (const QString &t : f.datosDerecha) {
                const double h = altoTexto(t, kPuntosNormal, false, W - corte - 2 * pad);
                r << textoEn(QRectF(corte + pad, yd, W - corte - 2 * pad, h), t, kPuntosNormal);
                yd += h + mm(0.3);
            }
            // The two columns advance on their own, and the longer one sets the height of the box.
            y = qMax(yi, yd) + pad * 0.7;
            r << recuadro(QRectF(0, y0, W, y - y0));
        }
        // Handed back through the parameter: where the first block under the header may start on
        // each page of the copy.
        altoTotal = y + mm(2);
        return r;
    };

    // ---- the columns of each section: fitted to the page, text columns wrapping ----------------
    struct Columnas {
        // In units, one per column of the section's table and in the same order, padding included.
        // columnasDe leaves them adding up to the printable width.
        QVector<double> anchos;
        // Sets the right alignment of the caption and the cells.
        QVector<bool> numericas;
        QStringList titulos;
    };
    // Finds for each column a least width and a wanted one, from its caption and its values, then
    // shrinks or stretches the wanted ones to fill the page's width.
    auto columnasDe = [&](const Seccion &s) {
        const TablaReporte &t = *s.tabla;
        Columnas c;
        const int n = int(t.columnas.size());
        QVector<double> minimos(n, 0);
        c.anchos.fill(0, n);
        c.numericas.fill(false, n);
        QVector<bool> libres(n, true);
        const QFontMetricsF fm(letraForma(kPuntosNormal, false));
        for (int i = 0; i < n; ++i) {
            const FormatoColumna fc = t.formato(i);
            QString titulo = t.columnas.at(i);
            // Only the form's own table names the currency; the amounts of a subreport keep their
            // plain captions.
            if (fc.formato == FormatoCelda::Importe && !f.moneda.trimmed().isEmpty() && &t == tabla_.get())
                titulo += u' ' + f.moneda.trimmed();
            c.titulos << titulo;
            c.numericas[i] = fc.formato == FormatoCelda::Numero || fc.formato == FormatoCelda::Importe;
            // A caption is never cut: it may wrap at its blanks, no narrower than its widest word.
            minimos[i] = anchoPalabra(titulo, kPuntosNormal, true) + 2 * kFormaRelleno;
            // A width given in characters is counted in zeros of the normal font, with the padding
            // added on both sides. It gives way to the caption's widest word when that is wider.
            c.anchos[i] = qMax(minimos[i], fc.ancho > 0 ? fc.ancho * fm.horizontalAdvance(u'0') + 2 * kFormaRelleno
                                                         : anchoTexto(titulo, kPuntosNormal, true) + 2 * kFormaRelleno);
            // Columns without a width of their own may grow with their content; the others hold
            // theirs unless a value that must stay whole needs more.
            libres[i] = fc.ancho <= 0;
        }
        int vistas = 0;
        for (const LineaReporte &l : s.lineas) {
            // A group header runs across the whole table, so its text says nothing about any
            // column.
            if (l.clase == LineaReporte::CabeceraGrupo) continue;
            // Widths rest on the first 800 lines that are not group headers, which bounds the
            // measuring on long reports. Row heights do not depend on this limit: `celdas`
            // measures every line it draws.
            if (++vistas > 800) break;
            for (int i = 0; i < n; ++i) {
                const QVariant v = l.clase == LineaReporte::Detalle ? t.filas.at(l.fila).value(i) : l.totales.value(i);
                const QString texto = TextoCelda(v, t.formato(i));
                const bool numerica = c.numericas[i] || CeldaNumerica(v, t.formato(i));
                // A column with no numeric format becomes right-aligned once a detail line shows a
                // numeric value in it. Blank cells and totals do not decide this.
                c.numericas[i] = c.numericas[i] || (numerica && !texto.isEmpty() && l.clase == LineaReporte::Detalle);
                // Numbers and dates are never wrapped: their column holds them
                // whole, totals in bold too.
                const bool negrita = l.clase != LineaReporte::Detalle;
                // Texts of up to 20 characters are kept whole as well: a voucher number such as
                // "0093-00000001 A", 15 characters long, would otherwise break at its blank.
                // Longer ones only need room for their widest word.
                if (numerica || texto.size() <= 20) minimos[i] = qMax(minimos[i], anchoTexto(texto, kPuntosNormal, negrita) + 2 * kFormaRelleno);
                else minimos[i] = qMax(minimos[i], anchoPalabra(texto, kPuntosNormal, negrita) + 2 * kFormaRelleno);
                if (libres[i]) c.anchos[i] = qMax(c.anchos[i], anchoTexto(texto, kPuntosNormal, negrita) + 2 * kFormaRelleno);
                else c.anchos[i] = qMax(c.anchos[i], minimos[i]);
            }
        }
        double total = 0;
        for (double a : c.anchos) total += a;
        if (total > W) {
            // The wide text columns give way first, down to their widest word.
            double sobra = total - W;
            double cedible = 0;
            // What each column can give up is its width above its minimum; no column starts below
            // its minimum, so no term is negative.
            for (int i = 0; i < n; ++i) cedible += c.anchos[i] - minimos[i];
            // Each column gives up the same share of its slack. In a width of 5000, columns of
            // 4000 and 2000 with minimums of 2000 and 1000 have 1000 too much and 3000 to give, so
            // each loses a third of its slack and they end at about 3333 and 1667. The cap of 1
            // stops them at their minimums.
            if (cedible > 0)
                for (int i = 0; i < n; ++i) c.anchos[i] -= (c.anchos[i] - minimos[i]) * qMin(1.0, sobra / cedible);
            // When even the minimums are too wide, every column is scaled by the same factor so
            // that the table stays on the page.
            total = 0;
            for (double a : c.anchos) total += a;
            if (total > W)
                for (double &a : c.anchos) a *= W / total;
        } else {
            // The rest of the line goes to the text columns sized by their
            // content; failing those, to every column sized by its content;
            // failing those, to every column.
            QVector<bool> crecen(n, false);
            for (int i = 0; i < n; ++i) crecen[i] = libres[i] && !c.numericas[i];
            if (!crecen.contains(true))
                for (int i = 0; i < n; ++i) crecen[i] = libres[i];
            if (!crecen.contains(true)) crecen.fill(true);
            // The growing columns share the spare width in proportion to their size. With 5000
            // available, a total of 4000 and growing columns adding up to 2500, the factor is
            // (5000 - 4000 + 2500) / 2500 = 1.4: they reach 3500 and, with the 1500 of the rest,
            // fill the line.
            double base = 0;
            for (int i = 0; i < n; ++i)
                if (crecen[i]) base += c.anchos[i];
            if (base > 0)
                for (int i = 0; i < n; ++i)
                    if (crecen[i]) c.anchos[i] *= (W - total + base) / base;
        }
        return c;
    };

    // Serves both the test for room before a subreport and the drawing of the captions, so the two
    // agree on the height.
    auto altoTitulos = [&](const Columnas &c) {
        double h = 0;
        for (int i = 0; i < c.titulos.size(); ++i)
            h = qMax(h, altoTexto(c.titulos.at(i), kPuntosNormal, true, c.anchos.at(i) - 2 * kFormaRelleno));
        return qMax(fila, h + mm(1.2));
    };
    // Adds the caption row to `r` and returns its height; moving the cursor is left to the caller.
    auto titulosColumnas = [&](const Columnas &c, double y, QVector<PiezaPagina> &r) {
        const double h = altoTitulos(c);
        double total = 0;
        for (double a : c.anchos) total += a;
        r << relleno(QRectF(0, y, total, h), QColor(0xDD, 0xDD, 0xE8)) << recuadro(QRectF(0, y, total, h), 4);
        double x = 0;
        for (int i = 0; i < c.titulos.size(); ++i) {
            const QRectF caja(x + kFormaRelleno, y, c.anchos.at(i) - 2 * kFormaRelleno, h);
            r << textoEn(caja, c.titulos.at(i), kPuntosNormal, true,
                         (c.numericas.at(i) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            x += c.anchos.at(i);
        }
        return h;
    };
    // The cells of a line and its height.
    auto celdas = [&](const Seccion &s, const Columnas &c, const LineaReporte &l, double y, QVector<PiezaPagina> *r) {
        const TablaReporte &t = *s.tabla;
        double total = 0;
        for (double a : c.anchos) total += a;
        // A group header has no cells: its text takes the table's full width over a grey band.
        if (l.clase == LineaReporte::CabeceraGrupo) {
            const double h = qMax(fila, altoTexto(l.texto, kPuntosNormal, true, total - 2 * kFormaRelleno) + mm(0.8));
            if (r) {
                *r << relleno(QRectF(0, y, total, h), QColor(0xEE, 0xEE, 0xEE));
                *r << textoEn(QRectF(kFormaRelleno, y, total - 2 * kFormaRelleno, h), l.texto, kPuntosNormal, true,
                              Qt::AlignLeft | Qt::AlignVCenter);
            }
            return h;
        }
        const bool totales = l.clase != LineaReporte::Detalle;
        double h = fila;
        QStringList textos;
        for (int i = 0; i < c.anchos.size(); ++i) {
            const QVariant v = totales ? l.totales.value(i) : t.filas.at(l.fila).value(i);
            QString texto = TextoCelda(v, t.formato(i));
            textos << texto;
            if (!texto.isEmpty())
                h = qMax(h, altoTexto(texto, kPuntosNormal, totales, c.anchos.at(i) - 2 * kFormaRelleno) + mm(1));
        }
        // A total's caption runs over the empty cells before its first amount.
        double anchoTitulo = 0;
        // Adds up the leading columns that are empty in this total: with two empty cells before
        // "1.250,00", the caption gets the width of those two columns. If the first cell has a
        // value the sum stays 0 and no caption is written.
        if (totales)
            for (int i = 0; i < c.anchos.size() && textos.at(i).isEmpty(); ++i) anchoTitulo += c.anchos.at(i);
        if (r) {
            if (totales) *r << raya(QPointF(0, y), QPointF(total, y), 4);
            if (totales && anchoTitulo > 0)
                *r << textoEn(QRectF(kFormaRelleno, y + mm(0.5), anchoTitulo - 2 * kFormaRelleno, h - mm(1)), l.texto,
                              kPuntosNormal, true, Qt::AlignLeft | Qt::AlignTop);
            double x = 0;
            for (int i = 0; i < c.anchos.size(); ++i) {
                const QVariant v = totales ? l.totales.value(i) : t.filas.at(l.fila).value(i);
                // Empty cells add no piece, which leaves their space free for a total's caption.
                if (!textos.at(i).isEmpty()) {
                    // A numeric value goes to the right even in a column that is not numeric as a
                    // whole.
                    const bool derecha = c.numericas.at(i) || CeldaNumerica(v, t.formato(i));
                    *r << textoEn(QRectF(x + kFormaRelleno, y + mm(0.5), c.anchos.at(i) - 2 * kFormaRelleno, h - mm(1)),
                                  textos.at(i), kPuntosNormal, totales, (derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
                }
                x += c.anchos.at(i);
            }
        }
        return h;
    };

    // One entry per section, at the same index, worked out once so that columns keep their widths
    // on every page and in every copy.
    QVector<Columnas> columnas;
    for (const Seccion &s : secciones_) columnas << columnasDe(s);

    // ---- the copies ------------------------------------------------------------------------------
    const QVector<LineaReporte> &todas = secciones_.at(0).lineas;
    QVector<QPair<int, QString>> copias{{0, f.etiquetaCopia}};
    for (const auto &c : f.copias)
        if (c.first > copias.last().first && c.first <= todas.size()) copias << c;

    for (int k = 0; k < copias.size(); ++k) {
        const int desde = copias.at(k).first;
        // One past the copy's last line: the next copy's start, or the end of the lines.
        const int hasta = k + 1 < copias.size() ? copias.at(k + 1).first : int(todas.size());
        double altoCabecera = 0;
        // Built once for each copy, since the label changes from one to the next, and then
        // repeated on its pages.
        const QVector<PiezaPagina> cabecera = armaCabecera(copias.at(k).second, altoCabecera);
        double y = 0;
        // Adding a page can move the stored ones in memory, so code after this call must ask for
        // `piezas_.last()` again and not keep an earlier reference.
        auto nueva = [&] {
            piezas_.append(QVector<PiezaPagina>{});
            piezas_.last() += cabecera;
            y = altoCabecera;
        };
        // The notice goes in the last row above the page number. The table lines stop one row
        // short of `limite` to leave that row free for it.
        auto sigue = [&] {
            piezas_.last() << textoEn(QRectF(0, limite - fila, W, fila), QStringLiteral("Continúa en la página siguiente"),
                                      kPuntosPagina, false, Qt::AlignRight | Qt::AlignVCenter, false);
            nueva();
        };
        nueva();

        // The lines of the copy, then each subreport.
        for (int s = 0; s < secciones_.size(); ++s) {
            const Seccion &sec = secciones_.at(s);
            const Columnas &col = columnas.at(s);
            // Only the form's own lines are divided among the copies; each subreport is drawn
            // whole in every copy.
            const int ini = s == 0 ? desde : 0, fin = s == 0 ? hasta : int(sec.lineas.size());
            if (s > 0) {
                const double hTitulo = altoTexto(sec.tabla->titulo, 9.5, true, W) + mm(1);
                // A subreport starts on this page only if its title, its captions and one row of
                // the minimum height fit, so that a title is not left alone at the foot.
                if (y + mm(2) + hTitulo + altoTitulos(col) + fila > limite - fila) sigue();
                y += mm(2);
                piezas_.last() << textoEn(QRectF(0, y, W, hTitulo), sec.tabla->titulo, 9.5, true);
                y += hTitulo;
            }
            y += titulosColumnas(col, y, piezas_.last());
            for (int i = ini; i < fin; ++i) {
                const LineaReporte &l = sec.lineas.at(i);
                double h = celdas(sec, col, l, y, nullptr);
                // A section title keeps its first line with it.
                double necesario = h;
                if (l.clase == LineaReporte::CabeceraGrupo && i + 1 < fin) necesario += celdas(sec, col, sec.lineas.at(i + 1), y, nullptr);
                // A line goes whole to the next page. The table is closed with a rule on this page
                // and its captions are written again under the new header.
                if (y + necesario > limite - fila) {
                    double ancho = 0;
                    for (double a : col.anchos) ancho += a;
                    piezas_.last() << raya(QPointF(0, y), QPointF(ancho, y), 4);
                    sigue();
                    y += titulosColumnas(col, y, piezas_.last());
                }
                celdas(sec, col, l, y, &piezas_.last());
                y += h;
            }
            double total = 0;
            for (double a : col.anchos) total += a;
            piezas_.last() << raya(QPointF(0, y), QPointF(total, y), 4);
        }

        // The totals, at the right, the last one (the total) in bold.
        if (!f.totales.isEmpty()) {
            y += mm(2);
            // Half the page's width, but no more than 100 mm.
            const double anchoBloque = qMin(W * 0.5, mm(100));
            double anchoImporte = 0, alto = pad;
            QVector<double> altos;
            for (int i = 0; i < f.totales.size(); ++i) {
                const bool ultimo = i + 1 == f.totales.size();
                const double puntos = ultimo ? kPuntosTotal : kPuntosNormal + 0.5;
                anchoImporte = qMax(anchoImporte, anchoTexto(f.totales.at(i).second, puntos, ultimo));
            }
            // The amounts' column is as wide as the widest amount with its padding, up to half the
            // block, which leaves the other half to the captions.
            anchoImporte = qMin(anchoImporte + 2 * kFormaRelleno, anchoBloque / 2);
            const double x0 = W - anchoBloque, xi = W - pad - anchoImporte;
            for (int i = 0; i < f.totales.size(); ++i) {
                const bool ultimo = i + 1 == f.totales.size();
                const double puntos = ultimo ? kPuntosTotal : kPuntosNormal + 0.5;
                QString titulo = f.totales.at(i).first;
                // The currency is added before measuring, and again in the same way when drawing;
                // a caption changed in just one of the two loops would not fit its measured
                // height.
                if (ultimo && !f.moneda.trimmed().isEmpty()) titulo += u' ' + f.moneda.trimmed();
                const double h = qMax(altoTexto(titulo, puntos, ultimo, xi - x0 - 2 * pad),
                                      altoTexto(f.totales.at(i).second, puntos, ultimo, anchoImporte)) + mm(0.8);
                altos << h;
                alto += h;
            }
            alto += pad;
            // The block is moved whole, which is why all its heights are measured before the first
            // piece is added.
            if (y + alto > limite) sigue();
            const double y0 = y;
            piezas_.last() << recuadro(QRectF(x0, y0, anchoBloque, alto));
            y += pad;
            for (int i = 0; i < f.totales.size(); ++i) {
                const bool ultimo = i + 1 == f.totales.size();
                const double puntos = ultimo ? kPuntosTotal : kPuntosNormal + 0.5;
                QString titulo = f.totales.at(i).first;
                if (ultimo && !f.moneda.trimmed().isEmpty()) titulo += u' ' + f.moneda.trimmed();
                // A rule sets the last line, the total, apart from those above it.
                if (ultimo) piezas_.last() << raya(QPointF(x0 + pad, y), QPointF(W - pad, y), 4);
                piezas_.last() << textoEn(QRectF(x0 + pad, y + mm(0.4), xi - x0 - 2 * pad, altos.at(i)), titulo, puntos, ultimo,
                                          Qt::AlignRight | Qt::AlignTop);
                piezas_.last() << textoEn(QRectF(xi, y + mm(0.4), anchoImporte, altos.at(i)), f.totales.at(i).second, puntos,
                                          ultimo, Qt::AlignRight | Qt::AlignTop);
                y += altos.at(i);
            }
            y = y0 + alto;
        }

        // The footer texts.
        if (!f.pie.isEmpty()) y += mm(1.5);
        for (const QString &t : f.pie) {
            const double h = altoTexto(t, kPuntosNormal, false, W);
            // Each footer text is placed on its own: the list may be split between pages, but a
            // single text is not.
            if (y + h > limite) sigue();
            piezas_.last() << textoEn(QRectF(0, y, W, h), t, kPuntosNormal);
            y += h + mm(0.5);
        }

        // The footer band: the QR, the other footer pictures and the fiscal texts beside them.
        struct Foto {
            QByteArray datos;
            QSizeF tamano;
        };
        QVector<Foto> fotos;
        if (!f.imagen.isEmpty()) {
            // The QR gets a square box of `anchoImagen` millimetres a side and, being added first,
            // stands at the far left of the band.
            const QSizeF t = tamanoImagen(f.imagen, mm(f.anchoImagen), mm(f.anchoImagen));
            if (!t.isEmpty()) fotos << Foto{f.imagen, t};
        }
        for (const ImagenFormulario &i : f.imagenes) {
            if (i.lugar != ImagenFormularioDefinicion::Pie) continue;
            // The other pictures may be no taller than the QR's side: one 50 mm wide beside a QR
            // of 30 has to fit in 50 by 30 mm.
            const QSizeF t = tamanoImagen(i.datos, mm(i.ancho), qMin(mm(i.ancho), mm(f.anchoImagen)));
            if (!t.isEmpty()) fotos << Foto{i.datos, t};
        }
        if (!fotos.isEmpty() || !f.fiscal.isEmpty()) {
            double anchoFotos = 0, altoFotos = 0;
            for (const Foto &i : fotos) {
                // The 3 mm after each picture also part the last one from the fiscal texts.
                // Without pictures the sum is 0 and the texts start at the left edge.
                anchoFotos += i.tamano.width() + mm(3);
                altoFotos = qMax(altoFotos, i.tamano.height());
            }
            const double x0 = anchoFotos, anchoTextos = qMax(mm(40), W - x0);
            double altoTextos = 0;
            for (const QString &t : f.fiscal) altoTextos += altoTexto(t, kPuntosCopia, true, anchoTextos) + mm(0.6);
            const double alto = qMax(altoFotos, altoTextos);
            y += mm(2.5);
            // Pictures and fiscal texts change page together, so the QR is not parted from the CAE
            // printed beside it.
            if (y + alto > limite) sigue();
            double x = 0;
            for (const Foto &i : fotos) {
                piezas_.last() << imagenEn(QRectF(QPointF(x, y + (alto - i.tamano.height()) / 2), i.tamano), i.datos);
                x += i.tamano.width() + mm(3);
            }
            // Texts and pictures are each centred on the band's height, so the shorter of them
            // sits level with the middle of the taller.
            double yt = y + (alto - altoTextos) / 2;
            for (const QString &t : f.fiscal) {
                const double h = altoTexto(t, kPuntosCopia, true, W - x0);
                piezas_.last() << textoEn(QRectF(x0, yt, W - x0, h), t, kPuntosCopia, true, Qt::AlignRight | Qt::AlignTop);
                yt += h + mm(0.6);
            }
            y += alto;
        }
    }

    // The page numbers.
    for (int n = 0; n < piezas_.size(); ++n)
        piezas_[n] << textoEn(QRectF(0, alto_ - altoPie, W, altoPie),
                              QStringLiteral("Página %1 de %2").arg(n + 1).arg(piezas_.size()), kPuntosPagina, false,
                              Qt::AlignCenter, false);
}

// Draws one piece in page units, so the painter must already be scaled to them. The font and pen
// it sets stay set afterwards. Texts take the painter's current pen, and frames are filled with
// its current brush, so a caller that sets a brush would paint over what lies inside a frame.
void PaginasReporte::dibujaPieza(QPainter &p, const PiezaPagina &pieza) const
{
    switch (pieza.clase) {
    case PiezaPagina::Texto: {
        const QFont f = letraForma(pieza.puntos, pieza.negrita);
        p.setFont(f);
        // The flag must match how the text was measured: heights from altoTexto assume wrapping,
        // while the letter, its code and the page numbers have boxes meant for a single line.
        if (pieza.ajusta) {
            p.drawText(pieza.caja, int(pieza.alineacion) | Qt::TextWordWrap, pieza.texto);
        } else {
            const QFontMetricsF fm(f);
            p.drawText(pieza.caja, int(pieza.alineacion), fm.elidedText(pieza.texto, Qt::ElideRight, pieza.caja.width()));
        }
        break;
    }
    case PiezaPagina::Recuadro:
        p.setPen(QPen(Qt::black, pieza.grosor));
        p.drawRect(pieza.caja);
        break;
    case PiezaPagina::Raya:
        p.setPen(QPen(Qt::black, pieza.grosor));
        p.drawLine(pieza.caja.topLeft(), pieza.caja.bottomRight());
        break;
    case PiezaPagina::Relleno:
        p.fillRect(pieza.caja, pieza.color);
        break;
    case PiezaPagina::Imagen: {
        const QImage img = QImage::fromData(pieza.imagen);
        // Bytes that cannot be decoded draw nothing, and the rest of the page goes on.
        if (img.isNull()) break;
        // Kept whole in a PDF (not JPEG's approximation): a QR must be read back exactly.
        const bool antes = p.testRenderHint(QPainter::LosslessImageRendering);
        p.setRenderHint(QPainter::LosslessImageRendering, true);
        p.drawImage(pieza.caja, img);
        // The hint goes back to what the caller had, so that lossless drawing applies to this
        // picture alone.
        p.setRenderHint(QPainter::LosslessImageRendering, antes);
        break;
    }
    }
}
