/*
 * Turns a report request into a table read from the database, and that table into a file, a screen
 * view or a printout. GeneraReporte checks the destination, has LeeTablaReporte fill a
 * TablaReporte, then hands it to the presenter or to EscribeTablaReporte, which picks the writer
 * for the format. LectorReporte builds one SELECT for each report or subreport and folds its rows
 * into detail lines, headers, footers and totals; the code that builds the query and the loop that
 * reads it share fixed column positions. The main report is read first, because linked subreports
 * are selected by values found in it.
 */
#include "platform/salida_reporte.h"

#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/formula_seleccion.h"
#include "platform/libro_xlsx.h"
#include "platform/salida_reporte_paginas.h"
#include "platform/salida_reporte_rtf.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>


#include <algorithm>
#include <optional>
#include <cstdio>

namespace {

// The third member is true only for a read that the user cancelled, which LeeTablaReporte builds
// by hand; a failure made here is a plain error.
ResultadoSalida falla(const QString &error) { return {false, error, false}; }
ResultadoSalida bien() { return {true, {}, false}; }

// Returns a reference to the pointer, so that the setter assigns through the same function the
// readers use. The presenter is not owned: whoever sets it keeps it alive, or sets nullptr before
// destroying it.
PresentadorReporte *&presentador()
{
    static PresentadorReporte *p = nullptr;
    return p;
}

} // namespace

QString NombreReporte(const QString &archivoReporte)
{
    QString n = archivoReporte.trimmed();
    // QFileInfo splits on backslashes only on Windows, so they are turned into slashes first.
    n.replace(u'\\', u'/');
    // Only the last extension goes: "C:\rep\ventas.v2.rpt" gives "ventas.v2".
    return QFileInfo(n).completeBaseName();
}

QVector<LineaReporte> TablaReporte::lineasADibujar() const
{
    // A table without lines is one of plain rows: LectorReporte empties the list when there are no
    // groups, totals or titles. The writers therefore go through this method and not through
    // `lineas`, and get one detail line for each row.
    if (!lineas.isEmpty()) return lineas;
    QVector<LineaReporte> r(filas.size());
    for (int i = 0; i < r.size(); ++i) r[i].fila = i;
    return r;
}

bool TablaReporte::apaisado() const
{
    if (orientacion != Orientacion::Automatica) return orientacion == Orientacion::Horizontal;
    // Left on automatic, six columns still print upright and a seventh turns the page.
    return columnas.size() > 6;
}

void FijaPresentadorReporte(PresentadorReporte *p) { presentador() = p; }
PresentadorReporte *PresentadorReporteActual() { return presentador(); }

// ---- cells ------------------------------------------------------------------

namespace {

bool esEntero(const QVariant &v)
{
    // Goes by the type the value is stored as, so a text such as "12" is no integer here; callers
    // that accept numbers written as text try NumeroDeTexto afterwards.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool esNumero(const QVariant &v)
{
    return esEntero(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float ||
           v.typeId() == qMetaTypeId<Currency>();
}

QString textoFecha(const QDateTime &d)
{
    // Midnight counts as "no time given", so a real 00:00 prints as the date alone.
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                   : d.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// A date of any of the forms the engines give: QDate, QDateTime, ISO text.
QDateTime comoFecha(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    // Anchored at both ends, so a longer text that merely contains a date is not taken for one.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2}(\\.\\d+)?)?$"));
    const QString t = v.toString();
    // An invalid date is the answer for anything else, and callers then print the value as text. A
    // text of the right shape but with an impossible day, such as "2024-02-30", passes here and
    // still comes out invalid from fromString.
    if (!iso.match(t).hasMatch()) return {};
    // Both forms are brought to 19 characters: "2024-03-05" gets " 00:00:00" added, and
    // "2024-03-05 10:20:30.123" loses its fraction.
    return QDateTime::fromString(t.left(19).size() == 10 ? t + QStringLiteral(" 00:00:00") : t.left(19),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// An exact number with `decimales` decimals and the user's separators.
QString textoNumero(const Currency &c, int decimales)
{
    const QLocale l;
    QString t = c.aTexto(decimales);
    const bool negativo = t.startsWith(u'-');
    // The sign is taken off before grouping, which counts characters from the right: "-123" with
    // its sign on would become "-.123".
    if (negativo) t.remove(0, 1);
    const qsizetype punto = t.indexOf(u'.');
    QString entero = punto < 0 ? t : t.left(punto);
    const QString fraccion = punto < 0 ? QString() : t.mid(punto + 1);
    // Separators go in from the right, so the positions still to come are not moved: "1234567"
    // becomes "1234.567" and then "1.234.567". A locale set to omit group separators is respected.
    if (!(l.numberOptions() & QLocale::OmitGroupSeparator))
        for (qsizetype i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, l.groupSeparator());
    // A value of exactly zero gets no sign, even if its text had one.
    QString r = negativo && c.diezmilesimos() != 0 ? QStringLiteral("-") : QString();
    r += entero;
    if (!fraccion.isEmpty()) r += l.decimalPoint() + fraccion;
    return r;
}

// A number as money; Null gives 0. A text is read as the print tables
// write amounts ("10000,41").
Currency aMoneda(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>();
    // Texts go through NumeroDeTexto because either the comma or the point may be their decimal
    // separator.
    if (v.typeId() == QMetaType::QString) return NumeroDeTexto(v.toString());
    return Currency::desdeVariant(v);
}


} // namespace

Currency NumeroDeTexto(const QString &texto, bool *ok)
{
    QString t = texto.trimmed();
    // Blanks are dropped wherever they stand, so "1 234,50" reads as 1234.50.
    t.remove(u' ');
    // The last separator is the decimal one; the others group thousands.
    const qsizetype coma = t.lastIndexOf(u','), punto = t.lastIndexOf(u'.');
    // With both separators present the later one is the decimal: "12.221,50" gives 12221.50 and
    // "12,221.50" gives the same. A single separator is also taken as decimal, so "1.234" is 1.234
    // and not one thousand.
    const qsizetype decimal = qMax(coma, punto);
    if (decimal >= 0) {
        const QChar separador = t.at(decimal);
        // A single kind of separator written more than once only groups thousands.
        const bool agrupa = (coma < 0 || punto < 0) && t.count(separador) > 1;
        // "1.234.567" has one kind of separator twice, so the whole text is the integer part and
        // becomes "1234567"; otherwise the text is cut at the decimal separator and only the left
        // part loses its separators.
        QString entero = t.left(agrupa ? t.size() : decimal);
        entero.remove(u',');
        entero.remove(u'.');
        t = agrupa ? entero : entero + u'.' + t.mid(decimal + 1);
    }
    return Currency::desdeTexto(t, ok);
}

QString TextoTasa(const QVariant &valor)
{
    if (valor.isNull()) return {};
    bool ok = true;
    // A number type goes straight to money; a text has to be read and may fail.
    const Currency c = esNumero(valor) ? aMoneda(valor) : NumeroDeTexto(valor.toString(), &ok);
    // A rate that is no number, such as a word, is shown as it was written.
    if (!ok) return valor.toString().trimmed();
    QString t = textoNumero(c, 2);
    const QString coma = QLocale().decimalPoint();
    // Works on the two decimals just printed: "21,00" becomes "21", "10,50" becomes "10,5" and
    // "10,25" stays.
    if (t.endsWith(coma + QStringLiteral("00"))) t.chop(coma.size() + 2);
    else if (t.endsWith(u'0') && t.contains(coma)) t.chop(1);
    return t;
}

// Walks the text once, keeping for each open brace whether its content is hidden. Control words
// are consumed whole; only those for breaks, tabs and Unicode characters leave something in the
// result.
QString TextoPlanoRtf(const QString &rtf)
{
    QString r;
    // Groups whose text is no text of the document: tables of fonts and
    // colours, styles, pictures, "\*" destinations.
    static const QStringList ocultos = {QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"),
                                        QStringLiteral("info"), QStringLiteral("pict"), QStringLiteral("header"),
                                        QStringLiteral("footer"), QStringLiteral("listtable"), QStringLiteral("listoverridetable")};
    // The bottom entry stands for the text outside every group and is never removed, so last() is
    // valid even when the braces do not balance.
    QVector<bool> pila{false};   // per open group: whether its text is hidden
    int saltar = 0;              // characters that stand for a "\u" escape
    const QString t = rtf;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'{') {
            // A group starts with the state of the one around it, so everything nested inside a
            // hidden group is hidden too.
            pila << pila.last();
            continue;
        }
        if (c == u'}') {
            // A closing brace too many is ignored.
            if (pila.size() > 1) pila.removeLast();
            continue;
        }
        if (c == u'\\' && i + 1 < t.size()) {
            const QChar n = t.at(i + 1);
            if (n == u'\\' || n == u'{' || n == u'}') {
                if (!pila.last()) r += n;
                ++i;
                continue;
            }
            if (n == u'*') {
                // Marks only the group now open; its closing brace brings back the state of the
                // outer one.
                pila.last() = true;
                ++i;
                continue;
            }
            if (n == u'\'' && i + 3 < t.size()) {
                bool bien = false;
                const int codigo = t.mid(i + 2, 2).toInt(&bien, 16);
                if (bien && !pila.last() && saltar == 0) r += QString::fromLatin1(QByteArray(1, char(codigo)));
                if (saltar > 0) --saltar;
                // Three more characters have been used after the backslash; the loop's own step
                // covers the last advance.
                i += 3;
                continue;
            }
            if (!n.isLetter()) {   // "\~", "\-", line breaks: a blank or nothing
                if (n == u'~' && !pila.last()) r += u' ';
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < t.size() && t.at(j).isLetter()) ++j;
            const QString palabra = t.mid(i + 1, j - i - 1).toLower();
            qsizetype k = j;
            // A minus sign or first digit opens the optional number of the control word; the loop
            // after it takes the remaining digits.
            if (k < t.size() && (t.at(k) == u'-' || t.at(k).isDigit())) ++k;
            while (k < t.size() && t.at(k).isDigit()) ++k;
            const QString parametro = t.mid(j, k - j);
            if (k < t.size() && t.at(k) == u' ') ++k;   // the blank that ends a control word
            // Leaves `i` on the last character consumed, since the loop adds one.
            i = k - 1;
            // Checked before any output, so the word that opens a hidden group already prints
            // nothing.
            if (ocultos.contains(palabra)) pila.last() = true;
            if (pila.last()) continue;
            if (palabra == u"par" || palabra == u"line" || palabra == u"sect" || palabra == u"page") r += u'\n';
            else if (palabra == u"tab") r += u'\t';
            else if (palabra == u"u") {
                // RTF writes the code as a signed 16-bit number, so large codes come negative:
                // "-10179" becomes 0xD83D, half of a surrogate pair that the next escape
                // completes.
                r += QChar(char16_t(parametro.toInt()));
                saltar = 1;
            }
            continue;
        }
        // Line breaks in the RTF source only wrap the file; the document's own breaks come from
        // control words.
        if (c == u'\r' || c == u'\n') continue;
        if (pila.last()) continue;
        if (saltar > 0) {
            --saltar;
            continue;
        }
        r += c;
    }
    // No blank lines at either end, and no blanks at the ends of lines.
    QStringList lineas = r.split(u'\n');
    // Blank lines inside the text stay; only those at the start and the end are removed below.
    for (QString &l : lineas) l = l.trimmed();
    while (!lineas.isEmpty() && lineas.first().isEmpty()) lineas.removeFirst();
    while (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return lineas.join(u'\n');
}

bool EsTextoRtf(const QString &texto)
{
    return texto.trimmed().startsWith(QLatin1StringView("{\\rtf"), Qt::CaseInsensitive);
}

namespace {

// "<branch 4><number 8><letter>" inside a text: the voucher ids the forms write.
const QRegularExpression &reIdComprobante()
{
    // The looks around the match keep it from being part of a longer number or word: thirteen
    // digits in a row do not match, while "FC-000100000123A" gives branch 0001, number 00000123
    // and letter A.
    static const QRegularExpression re(QStringLiteral("(?<![0-9])([0-9]{4})([0-9]{8})([A-Za-z]?)(?![0-9A-Za-z])"));
    return re;
}

QString textoComprobante(const QString &t, FormatoCelda formato)
{
    const QRegularExpressionMatch m = reIdComprobante().match(t);
    // The single-part formats use only the first id in the text. Without one, the number column
    // shows the text itself and the letter column stays empty.
    if (formato == FormatoCelda::NumeroComprobante) return m.hasMatch() ? m.captured(1) + u'-' + m.captured(2) : t.trimmed();
    if (formato == FormatoCelda::LetraComprobante) return m.hasMatch() ? m.captured(3).toUpper() : QString();
    // Each id of the text, the type code before it set off by a blank.
    QString r;
    // Copies the text between ids and rewrites each id: "FC-000100000123a" gives "FC" without its
    // hyphen, a blank, "0001-00000123" and then " A". What follows the last id is added at the
    // end.
    qsizetype desde = 0;
    for (auto it = reIdComprobante().globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch x = it.next();
        QString antes = t.mid(desde, x.capturedStart() - desde);
        if (antes.endsWith(u'-')) antes.chop(1);
        if (!antes.isEmpty() && !antes.endsWith(u' ')) antes += u' ';
        r += antes + x.captured(1) + u'-' + x.captured(2);
        if (!x.captured(3).isEmpty()) r += u' ' + x.captured(3).toUpper();
        desde = x.capturedEnd();
    }
    return (r + t.mid(desde)).trimmed();
}

} // namespace

// The form for a value without a column format. The order of the tests matters: Currency and
// floating numbers get two decimals before the general number test, which prints integers without
// separators.
QString TextoCelda(const QVariant &valor)
{
    if (valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return textoFecha(valor.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float: return QLocale().toString(valor.toDouble(), 'f', 2);
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    default: break;
    }
    if (valor.typeId() == qMetaTypeId<Currency>()) return textoNumero(valor.value<Currency>(), 2);
    if (esNumero(valor)) return valor.toString();
    // From here on the value is handled as text, with rich text tried before dates.
    const QString t = valor.toString();
    // Rich text (task descriptions, observations) is shown as its text.
    if (EsTextoRtf(t)) return TextoPlanoRtf(t);
    // Dates come back from the embedded engine as ISO text.
    const QDateTime d = comoFecha(valor);
    if (d.isValid()) return textoFecha(d);
    return t;
}

QString TextoCelda(const QVariant &valor, const FormatoColumna &formato)
{
    if (valor.isNull()) return {};
    switch (formato.formato) {
    case FormatoCelda::Auto:
        // Only number types are checked for zero here; a text "0" in an automatic column is
        // printed.
        if (formato.omiteCero && esNumero(valor) && aMoneda(valor) == Currency()) return {};
        return TextoCelda(valor);
    case FormatoCelda::Texto: {
        const QString t = valor.toString();
        return EsTextoRtf(t) ? TextoPlanoRtf(t) : t;
    }
    case FormatoCelda::Numero:
    case FormatoCelda::Importe: {
        bool ok = true;
        // Texts are read as amounts, so "10000,41" in an amount column prints as "10.000,41" where
        // the locale uses those separators.
        const Currency c = esNumero(valor) ? aMoneda(valor) : NumeroDeTexto(valor.toString(), &ok);
        // A text that is no number is shown as it is instead of as zero, so nothing is lost from
        // the printout.
        if (!ok) {
            const QString t = valor.toString();
            return EsTextoRtf(t) ? TextoPlanoRtf(t) : t;
        }
        if (formato.omiteCero && c == Currency()) return {};
        int decimales = formato.decimales;
        // A negative count means "not set": amounts get two decimals, and so does any value not
        // stored as an integer, including a number held as text. Only stored integers in a number
        // column get none.
        if (decimales < 0) decimales = formato.formato == FormatoCelda::Importe || !esEntero(valor) ? 2 : 0;
        return textoNumero(c, decimales);
    }
    case FormatoCelda::Fecha:
    case FormatoCelda::FechaHora: {
        const QDateTime d = comoFecha(valor);
        // A value that cannot be read as a date keeps its own text.
        if (!d.isValid()) return valor.toString();
        return d.toString(formato.formato == FormatoCelda::Fecha ? QStringLiteral("dd/MM/yyyy")
                                                                 : QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case FormatoCelda::Comprobante:
    case FormatoCelda::NumeroComprobante:
    case FormatoCelda::LetraComprobante: return textoComprobante(valor.toString(), formato.formato);
    }
    return valor.toString();
}

// Decides alignment in the HTML and text writers, and whether the spreadsheet tries a numeric
// cell. With an explicit number format even an empty or unreadable value counts as numeric.
bool CeldaNumerica(const QVariant &valor, const FormatoColumna &formato)
{
    switch (formato.formato) {
    case FormatoCelda::Numero:
    case FormatoCelda::Importe: return true;
    case FormatoCelda::Auto: return esNumero(valor);
    default: return false;
    }
}

// ---- writers ----------------------------------------------------------------

namespace {

QString cierraArchivo(QSaveFile &f)
{
    // A QSaveFile writes to a temporary file and replaces the target only on commit. A writer that
    // returns before this leaves an existing target as it was. Streams over the file must be
    // flushed first.
    if (!f.commit()) return QStringLiteral("No se pudo escribir %1: %2").arg(f.fileName(), f.errorString());
    return {};
}

// A form's texts above its lines in the writers that lay them out as
// lines of text (HTML, spreadsheet, plain text): the company's, the letter
// and its code, the copy label, the voucher's own, the customer's.
QStringList textosCabeceraForma(const FormularioReporte &f)
{
    QStringList r = f.cabecera;
    // The letter and its code share one line, and trimming removes the joining blank when either
    // is missing.
    const QString letra = (f.letra + u' ' + f.codigoLetra).trimmed();
    if (!letra.isEmpty()) r << letra;
    if (!f.etiquetaCopia.trimmed().isEmpty()) r << f.etiquetaCopia.trimmed();
    r += f.cabeceraDerecha;
    r += f.datos;
    r += f.datosDerecha;
    if (!f.moneda.trimmed().isEmpty()) r << QStringLiteral("Importes en ") + f.moneda.trimmed();
    return r;
}
// The texts after the totals: the footer's and the fiscal ones.
QStringList textosPieForma(const FormularioReporte &f) { return f.pie + f.fiscal; }

// The cells of one line: a row's values, or a footer's caption and totals.
QStringList textosLinea(const TablaReporte &t, const LineaReporte &l)
{
    // Gives exactly one text for each column whatever the row holds, because value(i) yields Null
    // beyond the end; the writers index the result by column. Not for group headers, which have
    // neither a row nor totals.
    QStringList r;
    const int n = int(t.columnas.size());
    if (l.clase == LineaReporte::Detalle) {
        const QVariantList &fila = t.filas.at(l.fila);
        for (int i = 0; i < n; ++i) r << TextoCelda(fila.value(i), t.formato(i));
        return r;
    }
    for (int i = 0; i < n; ++i) r << TextoCelda(l.totales.value(i), t.formato(i));
    return r;
}

void escribeHtmlTabla(QTextStream &s, const TablaReporte &t, bool principal)
{
    if (principal) {
        s << "<h1>" << t.titulo.toHtmlEscaped() << "</h1>\n";
        for (const QString &linea : t.encabezado) s << "<p>" << linea.toHtmlEscaped() << "</p>\n";
    } else {
        s << "<h2>" << t.titulo.toHtmlEscaped() << "</h2>\n";
    }
    s << "<table>\n<thead><tr>";
    for (const QString &c : t.columnas) s << "<th>" << c.toHtmlEscaped() << "</th>";
    s << "</tr></thead>\n<tbody>\n";
    const int n = int(t.columnas.size());
    for (const LineaReporte &l : t.lineasADibujar()) {
        // A group header spans the table; the minimum of 1 keeps the colspan valid when there are
        // no columns.
        if (l.clase == LineaReporte::CabeceraGrupo) {
            s << "<tr class=\"g" << l.nivel << "\"><td colspan=\"" << qMax(n, 1) << "\">" << l.texto.toHtmlEscaped()
              << "</td></tr>\n";
            continue;
        }
        const bool total = l.clase != LineaReporte::Detalle;
        s << (total ? (l.clase == LineaReporte::TotalGeneral ? "<tr class=\"tg\">" : "<tr class=\"t\">") : "<tr>");
        const QStringList textos = textosLinea(t, l);
        for (int i = 0; i < n; ++i) {
            // The raw value is fetched again beside its text because alignment depends on its
            // type, which the text no longer tells.
            const QVariant v = total ? l.totales.value(i) : t.filas.at(l.fila).value(i);
            QString texto = textos.at(i);
            // A footer's caption goes in its first empty cell.
            if (total && i == 0 && texto.isEmpty()) texto = l.texto;
            s << (CeldaNumerica(v, t.formato(i)) ? "<td class=\"n\">" : "<td>") << texto.toHtmlEscaped() << "</td>";
        }
        s << "</tr>\n";
    }
    s << "</tbody>\n</table>\n";
}

// A form as HTML: its pages as laid out for the PDF, each piece at its place
// (layout units are tenths of a point), so a reader sees the same document.
ResultadoSalida escribeHtmlFormulario(const TablaReporte &t, const QString &archivo)
{
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, f.errorString()));
    // The same pagination the PDF writer uses, so both break pages and place pieces alike.
    const PaginasReporte paginas(t);
    const QRectF hoja = paginas.pagina().fullRectPoints();
    const QMarginsF margen = paginas.pagina().margins(QPageLayout::Point);
    // Divides by ten to get points. Sizes already in points, such as the font size, are multiplied
    // by ten before they come here: 8 points go in as 80 and come out as "8.0pt".
    const auto pt = [](double unidades) { return QString::number(unidades / 10.0, 'f', 1) + QStringLiteral("pt"); };
    const auto caja = [&](const QRectF &r) {
        return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
            .arg(pt(r.left()), pt(r.top()), pt(qMax(0.0, r.width())), pt(qMax(0.0, r.height())));
    };
    QTextStream s(&f);
    s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << t.titulo.toHtmlEscaped()
      << "</title>\n<style>body{margin:0;background:#ddd} .hoja{position:relative;background:#fff;margin:12pt auto;"
         "width:" << QString::number(hoja.width(), 'f', 1) << "pt;height:" << QString::number(hoja.height(), 'f', 1)
      << "pt;page-break-after:always;overflow:hidden} .area{position:absolute;left:"
      << QString::number(margen.left(), 'f', 1) << "pt;top:" << QString::number(margen.top(), 'f', 1)
      << "pt} .p{position:absolute;box-sizing:border-box} .t{display:flex;font-family:'DejaVu Sans',Verdana,"
         "sans-serif;line-height:1.15;overflow:hidden} .u{white-space:nowrap;text-overflow:ellipsis}"
         " @media print{body{background:#fff} .hoja{margin:0}}</style></head>\n<body>\n";
    for (int n = 1; n <= paginas.cantidad(); ++n) {
        s << "<div class=\"hoja\"><div class=\"area\">\n";
        for (const PiezaPagina &p : paginas.piezas(n)) {
            switch (p.clase) {
            case PiezaPagina::Texto: {
                // Flexbox places the block and text-align the lines inside a wrapped one, so the
                // horizontal alignment is written twice. Without a vertical flag the text is
                // centred in its box.
                const Qt::Alignment a = p.alineacion;
                const char *horizontal = a & Qt::AlignRight ? "flex-end" : a & Qt::AlignHCenter ? "center" : "flex-start";
                const char *vertical = a & Qt::AlignBottom ? "flex-end" : a & Qt::AlignTop ? "flex-start" : "center";
                const char *texto = a & Qt::AlignRight ? "right" : a & Qt::AlignHCenter ? "center" : "left";
                // Escaping comes before newlines turn into "<br>", or the tags themselves would be
                // escaped. A text that does not wrap gets class "u", which keeps it on one line
                // and ends it with an ellipsis.
                s << "<div class=\"p t" << (p.ajusta ? "" : " u") << "\" style=\"" << caja(p.caja)
                  << "font-size:" << pt(p.puntos * 10) << ";justify-content:" << horizontal << ";align-items:" << vertical
                  << ";text-align:" << texto << (p.negrita ? ";font-weight:bold" : "") << "\">"
                  << (p.ajusta ? p.texto.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) : p.texto.toHtmlEscaped())
                  << "</div>\n";
                break;
            }
            case PiezaPagina::Recuadro:
                s << "<div class=\"p\" style=\"" << caja(p.caja) << "border:" << pt(p.grosor) << " solid #000\"></div>\n";
                break;
            case PiezaPagina::Raya: {
                const bool vertical = p.caja.width() < p.caja.height();
                QRectF r = p.caja.normalized();
                // One side is brought to zero so that only the border draws the line.
                if (vertical) r.setWidth(0);
                else r.setHeight(0);
                s << "<div class=\"p\" style=\"" << caja(r) << (vertical ? "border-left:" : "border-top:") << pt(p.grosor)
                  << " solid #000\"></div>\n";
                break;
            }
            case PiezaPagina::Relleno:
                s << "<div class=\"p\" style=\"" << caja(p.caja) << "background:" << p.color.name() << "\"></div>\n";
                break;
            case PiezaPagina::Imagen:
                // An empty picture would leave an image element without data, so it is left out.
                if (p.imagen.isEmpty()) break;
                // The picture travels inside the page as base64, so the HTML file stands alone.
                // The first bytes tell PNG; anything else is declared as JPEG.
                s << "<img class=\"p\" alt=\"\" style=\"" << caja(p.caja) << "\" src=\"data:image/"
                  << (p.imagen.startsWith("\x89PNG") ? "png" : "jpeg") << ";base64," << p.imagen.toBase64() << "\">\n";
                break;
            }
        }
        s << "</div></div>\n";
    }
    s << "</body></html>\n";
    // The text stream has its own buffer, and what is still in it would miss the commit.
    s.flush();
    const QString error = cierraArchivo(f);
    return error.isEmpty() ? bien() : falla(error);
}

ResultadoSalida escribeHtml(const TablaReporte &t, const QString &archivo)
{
    // A form has a fixed layout and gets its own writer; lists become ordinary tables.
    if (t.formulario) return escribeHtmlFormulario(t, archivo);
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, f.errorString()));
    QTextStream s(&f);
    s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << t.titulo.toHtmlEscaped()
      << "</title>\n<style>body{font-family:Verdana,sans-serif;font-size:10pt} table{border-collapse:collapse}"
         " th{background:#000066;color:#fff;text-align:left} td,th{padding:2px 6px;border:1px solid #ccc}"
         " td.n{text-align:right} tr.g0 td,tr.g1 td,tr.g2 td{background:#EEEEEE;font-weight:bold}"
         " tr.t td{font-weight:bold} tr.tg td{font-weight:bold;border-top:3px double #000}</style></head>\n<body>\n";
    escribeHtmlTabla(s, t, true);
    for (const TablaReporte &sub : t.subreportes)
        if (sub.seDibuja()) escribeHtmlTabla(s, sub, false);
    s << "</body></html>\n";
    s.flush();
    const QString error = cierraArchivo(f);
    return error.isEmpty() ? bien() : falla(error);
}

void escribeTextoTabla(QTextStream &s, const TablaReporte &t)
{
    // Columns are as wide as their longest text up to this limit, and longer texts are cut, so
    // that one long description does not stretch every line.
    constexpr int kAnchoMaximo = 60;
    QVector<int> anchos;
    for (const QString &c : t.columnas) anchos << int(qMin<qsizetype>(c.size(), kAnchoMaximo));
    const QVector<LineaReporte> lineas = t.lineasADibujar();
    QVector<QStringList> textos;
    textos.reserve(lineas.size());
    // First pass: all the texts are made before anything is written, because the widths are known
    // only at the end. A group header adds an empty entry, which keeps `textos` in step with
    // `lineas`.
    for (const LineaReporte &l : lineas) {
        QStringList celdas;
        if (l.clase != LineaReporte::CabeceraGrupo) {
            celdas = textosLinea(t, l);
            if (l.clase != LineaReporte::Detalle && celdas.value(0).isEmpty() && !celdas.isEmpty()) celdas[0] = l.texto;
            for (int i = 0; i < celdas.size(); ++i) {
                // Line breaks inside a cell are folded into blanks, as they would break the
                // table's line.
                celdas[i] = celdas[i].simplified().left(kAnchoMaximo);
                if (i < anchos.size()) anchos[i] = qMax(anchos[i], int(celdas[i].size()));
            }
        }
        textos << celdas;
    }
    // Called with no line for the headings, which are then left-justified; otherwise the line
    // gives the values that decide which cells go to the right.
    auto linea = [&](const QStringList &celdas, const LineaReporte *l) {
        QStringList partes;
        for (int i = 0; i < anchos.size(); ++i) {
            const QString c = celdas.value(i).left(anchos[i]);
            QVariant v;
            if (l) v = l->clase == LineaReporte::Detalle ? t.filas.at(l->fila).value(i) : l->totales.value(i);
            const bool derecha = l && CeldaNumerica(v, t.formato(i));
            partes << (derecha ? c.rightJustified(anchos[i]) : c.leftJustified(anchos[i]));
        }
        s << partes.join(QStringLiteral("  ")).trimmed() << "\n";
    };
    linea(t.columnas, nullptr);
    QStringList rayas;
    for (int a : anchos) rayas << QString(a, u'-');
    s << rayas.join(QStringLiteral("  ")) << "\n";
    for (int i = 0; i < lineas.size(); ++i) {
        if (lineas[i].clase == LineaReporte::CabeceraGrupo) s << lineas[i].texto << "\n";
        else linea(textos.at(i), &lineas[i]);
    }
}

ResultadoSalida escribeTexto(const TablaReporte &t, const QString &archivo)
{
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, f.errorString()));
    QTextStream s(&f);
    s << t.titulo << "\n";
    for (const QString &l : t.encabezado) s << l << "\n";
    if (t.formulario)
        for (const QString &l : textosCabeceraForma(*t.formulario)) s << l << "\n";
    s << "\n";
    escribeTextoTabla(s, t);
    for (const TablaReporte &sub : t.subreportes) {
        if (!sub.seDibuja()) continue;
        s << "\n" << sub.titulo << "\n\n";
        escribeTextoTabla(s, sub);
    }
    // In the plain text, a form's totals and closing texts follow the table and any subreports.
    if (t.formulario) {
        s << "\n";
        for (const auto &[titulo, valor] : t.formulario->totales) s << titulo << " " << valor << "\n";
        for (const QString &l : textosPieForma(*t.formulario)) s << l << "\n";
    }
    s.flush();
    const QString error = cierraArchivo(f);
    return error.isEmpty() ? bien() : falla(error);
}

// An amount as TextoCelda prints it in the user's notation ("12.221,50",
// "-0,50", "1.234"), with its count of decimals; nothing for any other text.
std::optional<Currency> importeImpreso(const QString &texto, int *decimales)
{
    const QLocale l;
    const QString grupo = QRegularExpression::escape(l.groupSeparator());
    const QString punto = QRegularExpression::escape(l.decimalPoint());
    // Groups must be complete or absent: "12.221,50" and "12221,50" match, "12.22,50" does not.
    // Both separators are escaped because a point has a meaning of its own in the expression.
    const QRegularExpression forma(QStringLiteral("^(-?)(\\d{1,3}(?:%1\\d{3})*|\\d+)(?:%2(\\d+))?$").arg(grupo, punto));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    QString entero = m.captured(2);
    entero.remove(l.groupSeparator());
    bool ok = false;
    // Put together again with a point as decimal separator; a missing fraction becomes ".0".
    const Currency c = Currency::desdeTexto(m.captured(1) + entero + u'.' + (m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3)), &ok);
    if (!ok) return std::nullopt;
    *decimales = int(m.captured(3).size());
    return c;
}

// A date as the print tables hold it, "dd/mm/yyyy" (with "hh:mm" after it
// or not); an invalid date for any other value.
QDateTime fechaImpresa(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString) return {};
    static const QRegularExpression forma(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}( \\d{2}:\\d{2})?$"));
    const QString t = v.toString().trimmed();
    if (!forma.match(t).hasMatch()) return {};
    // A date alone gets " 00:00", so one format reads both forms. An impossible day gives an
    // invalid date, and the cell stays text.
    return QDateTime::fromString(t.size() == 10 ? t + QStringLiteral(" 00:00") : t, QStringLiteral("dd/MM/yyyy HH:mm"));
}

ResultadoSalida escribeXlsx(const TablaReporte &t, const QString &archivo)
{
    // The 3 are the title, the blank row under it and the column headings. The size is checked
    // before the workbook is opened, so a report that is too large fails without creating
    // anything.
    qsizetype filasTotales = 3 + t.encabezado.size() + t.lineasADibujar().size();
    if (t.formulario)
        filasTotales += 1 + textosCabeceraForma(*t.formulario).size() + t.formulario->totales.size() +
                        textosPieForma(*t.formulario).size();
    // Tables stand one under another on the same sheet, so the widest one counts and not their
    // sum.
    qsizetype columnas = t.columnas.size();
    for (const TablaReporte &sub : t.subreportes) {
        if (!sub.seDibuja()) continue;
        filasTotales += 3 + sub.lineasADibujar().size();
        columnas = qMax(columnas, sub.columnas.size());
    }
    if (columnas > LibroXlsx::kMaxColumnas)
        return falla(QStringLiteral("El reporte tiene %1 columnas: más de las que admite una planilla").arg(columnas));
    if (filasTotales > LibroXlsx::kMaxFilas)
        return falla(QStringLiteral("El reporte tiene %1 filas: más de las que admite una planilla").arg(filasTotales));

    // The target is replaced whole or not at all (LibroXlsx).
    LibroXlsx libro;
    QString error;
    if (!libro.Abre(archivo, 1, &error)) return falla(error);
    EstiloCelda negrita;
    negrita.negrita = true;
    // Builds the number format: 0 decimals give "#,##0" and 2 give "#,##0.00". The spreadsheet
    // program puts in the separators of its own locale.
    auto formatoNumero = [](int decimales, bool enNegrita) {
        EstiloCelda f;
        f.formatoNumero = decimales <= 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(decimales, u'0');
        f.negrita = enNegrita;
        return f;
    };
    EstiloCelda fecha, fechaHora;
    fecha.formatoNumero = QStringLiteral("dd/mm/yyyy");
    fechaHora.formatoNumero = QStringLiteral("dd/mm/yyyy hh:mm");

    // Every cell write is checked: a workbook missing a cell is not handed over.
    bool escritas = true;
    // The library call stands before "&& escritas" in each write, so it still runs after an
    // earlier failure and the flag stays false once it has fallen.
    auto texto = [&](int fila, int col, const QString &s, const EstiloCelda &formato) {
        // A cell holds at most 32767 bytes: 8000 characters always fit.
        escritas = libro.Texto(fila, col, s.left(8000), formato) && escritas;
    };
    // Chooses the cell's type by trying a number, then a date, then text. Real numbers and dates
    // can be added up and sorted in the spreadsheet, which printed text cannot.
    auto celda = [&](int fila, int col, const QVariant &v, const FormatoColumna &f, bool enNegrita) {
        // Null leaves the cell unwritten, so there is no empty text in it.
        if (v.isNull()) return;
        const bool numerica = CeldaNumerica(v, f);
        if (numerica && (esNumero(v) || f.formato != FormatoCelda::Auto)) {
            bool ok = true;
            // A text is read as the sheets print it ("10000,41" of the print
            // tables is 10.000,41), so that the cell holds the printed figure.
            const Currency c = esNumero(v) ? aMoneda(v) : NumeroDeTexto(v.toString(), &ok);
            // A text in a number column that cannot be read as one goes on to the text branch, as
            // in the printed report.
            if (ok) {
                int decimales = f.decimales;
                if (decimales < 0)
                    decimales = f.formato == FormatoCelda::Importe || !esEntero(v) ? 2 : 0;
                escritas = libro.Numero(fila, col, c.aDouble(), formatoNumero(decimales, enNegrita)) && escritas;
                return;
            }
        }
        // A column declared as text keeps its dates as text, so that the cell shows exactly what
        // was stored.
        QDateTime d = f.formato == FormatoCelda::Texto ? QDateTime() : comoFecha(v);
        if (!d.isValid() && (f.formato == FormatoCelda::Auto || f.formato == FormatoCelda::Fecha ||
                             f.formato == FormatoCelda::FechaHora))
            d = fechaImpresa(v);
        // Date-like text in a number or amount column stays text: those formats promise a figure.
        if (d.isValid() && f.formato != FormatoCelda::Numero && f.formato != FormatoCelda::Importe) {
            // An automatic column shows the hour only when it is not midnight, the rule textoFecha
            // uses for printing.
            const bool conHora = f.formato == FormatoCelda::FechaHora ||
                                 (f.formato == FormatoCelda::Auto && d.time() != QTime(0, 0));
            escritas = libro.FechaHora(fila, col, d, conHora ? fechaHora : fecha) && escritas;
            return;
        }
        texto(fila, col, TextoCelda(v, f), enNegrita ? negrita : EstiloCelda{});
    };

    int fila = 0;
    // Writes one table from the current row down and leaves `fila` on the first free row, so the
    // next block follows on. Only the main table has header lines and form texts.
    auto tabla = [&](const TablaReporte &tt, bool principal) {
        texto(fila++, 0, tt.titulo, negrita);
        if (principal)
            for (const QString &l : tt.encabezado) texto(fila++, 0, l, {});
        if (principal && tt.formulario)
            for (const QString &l : textosCabeceraForma(*tt.formulario)) texto(fila++, 0, l, {});
        ++fila;
        for (int c = 0; c < tt.columnas.size(); ++c) texto(fila, c, tt.columnas.at(c), negrita);
        ++fila;
        for (const LineaReporte &l : tt.lineasADibujar()) {
            if (l.clase == LineaReporte::CabeceraGrupo) {
                texto(fila++, 0, l.texto, negrita);
                continue;
            }
            const bool total = l.clase != LineaReporte::Detalle;
            for (int c = 0; c < tt.columnas.size(); ++c) {
                const QVariant v = total ? l.totales.value(c) : tt.filas.at(l.fila).value(c);
                // The footer's caption takes column 0 when no total stands there.
                if (total && c == 0 && v.isNull()) texto(fila, 0, l.texto, negrita);
                else celda(fila, c, v, tt.formato(c), total);
            }
            ++fila;
        }
    };
    tabla(t, true);
    for (const TablaReporte &sub : t.subreportes) {
        if (!sub.seDibuja()) continue;
        ++fila;
        tabla(sub, false);
    }
    if (t.formulario) {
        ++fila;
        for (const auto &[titulo, valor] : t.formulario->totales) {
            // The caption goes in column 0 without moving on; the write of the value beside it in
            // column 1 is the one that advances the row.
            texto(fila, 0, titulo, negrita);
            // The totals come as the form prints them: an amount becomes a number.
            int decimales = 0;
            if (const std::optional<Currency> c = importeImpreso(valor, &decimales))
                escritas = libro.Numero(fila++, 1, c->aDouble(), formatoNumero(decimales, true)) && escritas;
            else
                texto(fila++, 1, valor, negrita);
        }
        for (const QString &l : textosPieForma(*t.formulario)) texto(fila++, 0, l, {});
    }
    // The flag is looked at once, after the last cell, and the workbook is discarded instead of
    // closed.
    if (!escritas) {
        libro.Descarta();
        return falla(QStringLiteral("No se pudo escribir la planilla %1: una celda no se pudo grabar").arg(archivo));
    }
    if (!libro.Cierra(&error)) return falla(error);
    return bien();
}

ResultadoSalida escribePdf(const TablaReporte &t, const QString &archivo)
{
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, f.errorString()));
    QString error;
    {
        // The inner block ends the life of the PDF writer before the file is committed, so nothing
        // more can be written to it afterwards.
        const PaginasReporte paginas(t);
        QPdfWriter pdf(&f);
        pdf.setCreator(QStringLiteral("V_TESKA"));
        pdf.setTitle(t.titulo);
        pdf.setResolution(300);
        pdf.setPageLayout(paginas.pagina());
        error = paginas.Imprime(pdf, 1, paginas.cantidad());
    }
    // Returning without a commit drops the temporary file and keeps any earlier PDF.
    if (!error.isEmpty()) return falla(QStringLiteral("No se pudo preparar el PDF %1: %2").arg(archivo, error));
    error = cierraArchivo(f);
    return error.isEmpty() ? bien() : falla(error);
}

} // namespace

ResultadoSalida EscribeTablaReporte(const TablaReporte &tabla, FormatoSalida formato, const QString &archivo)
{
    // Checked here as well as in GeneraReporte, since this function can be called with a table
    // that was read before.
    if (archivo.trimmed().isEmpty()) return falla(QStringLiteral("Falta el nombre del archivo de salida del reporte"));
    switch (formato) {
    case FormatoSalida::Pdf: return escribePdf(tabla, archivo);
    case FormatoSalida::Html: return escribeHtml(tabla, archivo);
    case FormatoSalida::Xlsx: return escribeXlsx(tabla, archivo);
    case FormatoSalida::Texto: return escribeTexto(tabla, archivo);
    case FormatoSalida::Rtf: return EscribeTablaRtf(tabla, archivo);
    }
    // Reached only by a value outside the enumeration, as every named format returns above.
    return falla(QStringLiteral("Formato de salida desconocido"));
}

// ---- reading ----------------------------------------------------------------

namespace {

struct FallaSalidaReporte {
    QString error;
};

// A named formula's value as a fixed text, when it is one ('x', 12,
// Date(...), 'a' & 'b'). A quoted value that the language cannot read
// (a quote inside, as the callers write them without escaping) is its
// text between the outer quotes.
std::optional<QString> valorFijo(const QString &valor)
{
    // The empty context knows no fields and no other formulas, so only an expression complete in
    // itself comes out as a constant.
    const ResultadoExpresion r = TraduceExpresion(valor, ContextoFormula{}, {});
    if (r.ok && r.constante) {
        const QVariant &v = *r.constante;
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return TextoCelda(v);
        if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'f', -1);
        return v.toString();
    }
    const QString t = valor.trimmed();
    // A text such as 'O'Higgins' does not parse, yet its outer quotes match, so the result is
    // O'Higgins. An expression that parses but is not constant gives nothing.
    if (!r.ok && t.size() >= 2 && (t.startsWith(u'\'') || t.startsWith(u'"')) && t.endsWith(t.at(0)))
        return t.mid(1, t.size() - 2);
    return std::nullopt;
}

// "<field> = <value>" in the formula language: a number as it is, a date as
// Date(y,m,d), a text quoted with its quotes doubled; Null (a main report
// without rows) gives a condition that holds for no row.
QString FormulaIgualA(const QString &campo, const QVariant &valor)
{
    // A field compared with Null must not select all the rows, so the condition is one that cannot
    // hold.
    if (valor.isNull()) return QStringLiteral("1 = 0");
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return campo + QStringLiteral(" = ") + valor.toString();
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // Only the day goes into the formula; the time of a date with time is dropped.
        const QDate d = valor.toDate();
        return campo + QStringLiteral(" = Date(%1,%2,%3)").arg(d.year()).arg(d.month()).arg(d.day());
    }
    default: break;
    }
    // "O'Higgins" becomes 'O''Higgins', which keeps the quote from ending the text early.
    return campo + QStringLiteral(" = '") + valor.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Texts of a definition with "{@Nombre}" replaced by the formula's fixed value.
QString sustituyeFormulas(const QString &texto, const std::function<std::optional<QString>(const QString &)> &formula)
{
    static const QRegularExpression re(QStringLiteral("\\{@\\s*([A-Za-z_][A-Za-z0-9_ ]*?)\\s*\\}"));
    QString r;
    qsizetype desde = 0;
    for (auto it = re.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += texto.mid(desde, m.capturedStart() - desde);
        const std::optional<QString> valor = formula(m.captured(1));
        // A formula that is missing, or whose value is not fixed, leaves nothing in its place; the
        // text around it stays.
        if (valor) r += valorFijo(*valor).value_or(QString());
        desde = m.capturedEnd();
    }
    return r + texto.mid(desde);
}

// Whether a text names formulas ("{@Nombre}") and every one of them is
// missing or blank: a form leaves such a text out.
bool formulasEnBlanco(const QString &texto, const std::function<std::optional<QString>(const QString &)> &formula)
{
    static const QRegularExpression re(QStringLiteral("\\{@\\s*([A-Za-z_][A-Za-z0-9_ ]*?)\\s*\\}"));
    bool alguna = false;
    for (auto it = re.globalMatch(texto); it.hasNext();) {
        alguna = true;
        const std::optional<QString> valor = formula(it.next().captured(1));
        // One formula with something to show is enough to keep the text.
        if (valor && !valorFijo(*valor).value_or(QString()).trimmed().isEmpty()) return false;
    }
    // False for a text that names no formula: fixed texts are never taken for blank ones.
    return alguna;
}

// The group key as the engine compares texts: case and trailing blanks ignored.
QString claveGrupo(const QVariant &v)
{
    // A mark that no ordinary text has keeps Null apart from the empty text, so the two open
    // separate groups.
    if (v.isNull()) return QStringLiteral("\x01");
    QString t = v.toString();
    while (!t.isEmpty() && t.back() == u' ') t.chop(1);
    // With this, "PEREZ  " and "Perez" are one group.
    return t.toCaseFolded();
}

// Reads one report or subreport for each call of lee(), which starts its state afresh except for
// the request's formulas, the link list and the cache of table columns. Within a call the query is
// built first, then lineas() reads the rows, then formulario() uses the values collected on the
// way.
class LectorReporte {
public:
    LectorReporte(DLL_BaseDatos &base, const SolicitudReporte &solicitud, const AvanceReporte &avance)
        : base_(base), solicitud_(solicitud), avance_(avance)
    {
        // The request's formula lines: the last line of a name counts.
        for (const QString &linea : solicitud.formulas) {
            QString nombre, valor;
            // Inserting replaces an earlier value of the same name, and capitals make the lookup
            // independent of case.
            if (PartesLineaFormula(linea, nombre, valor)) pedidas_.insert(nombre.toUpper(), valor);
        }
    }

    // Builds the SELECT in the order its parameters are bound: columns first, then joins, then
    // conditions. Every "?" must have its value added to `parametros` in that same order, so
    // moving a block means moving its parameters too. Problems in the definition are thrown as
    // FallaSalidaReporte.
    void lee(const DefinicionReporte &d, const QString &seleccion, const QStringList &orden, TablaReporte &t, bool principal)
    {
        nombre_ = d.nombre;
        definicion_ = &d;
        tablas_.clear();
        const QString fuente = d.alias.isEmpty() ? d.origen : d.alias;
        // Formulas name a table by its alias if it has one, so the map goes from that name to the
        // real table.
        tablas_.insert(fuente.toUpper(), d.origen);
        QStringList leidas{fuente};
        for (const UnionDefinicion &u : d.uniones) {
            const QString alias = u.alias.isEmpty() ? u.tabla : u.alias;
            tablas_.insert(alias.toUpper(), u.tabla);
            leidas << alias;
        }
        // No columns means that the table does not exist or that its name is not a valid one.
        // Catching it here gives a message naming the report in place of an SQL error.
        const QStringList columnasOrigen = nombresColumnas(d.origen);
        if (columnasOrigen.isEmpty()) throw FallaSalidaReporte{QStringLiteral("No existe la tabla %1 del reporte %2").arg(d.origen, nombre_)};
        for (const UnionDefinicion &u : d.uniones)
            if (nombresColumnas(u.tabla).isEmpty())
                throw FallaSalidaReporte{QStringLiteral("No existe la tabla %1 del reporte %2").arg(u.tabla, nombre_)};

        ContextoFormula ctx;
        // Resolves a field for the formula translator. An unknown field of a known table gives
        // nullopt; an unknown table gives an unknown type, so that translation goes on and
        // revisa() can report the table along with those the report does read.
        ctx.campo = [this](const QString &tabla, const QString &campo) -> std::optional<TipoFormula> {
            const auto it = tablas_.constFind(tabla.toUpper());
            if (it == tablas_.cend()) return TipoFormula::Desconocido;   // refused below, by name
            for (const DLL_BaseDatos::ColumnaTabla &c : columnas(*it))
                if (c.nombre.compare(campo, Qt::CaseInsensitive) == 0) return TipoDeclarado(c.tipo);
            return std::nullopt;
        };
        ctx.formula = [this](const QString &n) { return formula(n); };
        QStringList nombradas;
        // Must follow each translation before its SQL is used: it turns a translation error, or a
        // table the report does not read, into a failure.
        auto revisa = [&](const QString &que, const QString &error, const CondicionSQL &c) {
            if (!error.isEmpty()) throw FallaSalidaReporte{error};
            for (const QString &tabla : c.tablas)
                if (!tablas_.contains(tabla.toUpper()))
                    throw FallaSalidaReporte{QStringLiteral("%1 del reporte %2 nombra la tabla %3, que el reporte no lee (lee %4)")
                                    .arg(que, nombre_, tabla, leidas.join(QStringLiteral(", ")))};
        };
        auto expresion = [&](const QString &texto, const QString &que) {
            const ResultadoExpresion r = TraduceExpresion(texto, ctx, QStringLiteral("%1 del reporte %2").arg(que, nombre_));
            revisa(QStringLiteral("La fórmula %1").arg(que), r.error, r.expresion);
            return r.expresion;
        };

        // Title and header lines.
        t = TablaReporte{};
        // Titles take their formulas' fixed values, and a title that ends up blank falls back to
        // the report's name.
        t.titulo = sustituyeFormulas(d.titulo, ctx.formula).trimmed();
        if (t.titulo.isEmpty()) t.titulo = nombre_;
        if (principal) {
            // A definition with its own header decides it alone, even if every line turns out
            // blank. Without one, a list shows each of the request's formulas that has a fixed
            // value as "name: value".
            if (d.encabezado) {
                for (const QString &l : *d.encabezado) {
                    const QString linea = sustituyeFormulas(l, ctx.formula);
                    if (!linea.trimmed().isEmpty()) t.encabezado << linea;
                }
            } else if (!d.formulario) {
                // A form says itself which formulas its header shows.
                for (const QString &linea : solicitud_.formulas) {
                    QString nombre, valor;
                    if (!PartesLineaFormula(linea, nombre, valor)) continue;
                    if (const std::optional<QString> fijo = valorFijo(valor)) t.encabezado << nombre + QStringLiteral(": ") + *fijo;
                }
            }
        }
        t.orientacion = d.orientacion;

        // What is selected: the columns, then each group's value and caption;
        // a column or group whose "si" does not hold is left out.
        auto fija = [&](const QString &formula, const QString &que) { return evaluaFijo(formula, ctx, que); };
        cols_.clear();
        for (const ColumnaDefinicion &c : d.columnas)
            if (c.si.trimmed().isEmpty() || fija(c.si, QStringLiteral("\"si\" de la columna \"%1\"").arg(c.titulo)).toBool())
                cols_ << c;
        // Tests the definition and not `cols_`: columns left out by their condition do not bring
        // back all the columns of the table.
        if (d.columnas.isEmpty())
            for (const QString &c : columnasOrigen) {
                ColumnaDefinicion col;
                col.titulo = c;
                col.valor = u'{' + fuente + u'.' + c + u'}';
                cols_ << col;
            }
        grupos_.clear();
        for (int g = 0; g < d.grupos.size(); ++g)
            if (d.grupos.at(g).si.trimmed().isEmpty() ||
                fija(d.grupos.at(g).si, QStringLiteral("\"si\" del grupo %1").arg(g + 1)).toBool())
                grupos_ << d.grupos.at(g);
        const QVector<ColumnaDefinicion> &cols = cols_;
        resumido_ = !d.resumen.trimmed().isEmpty() && fija(d.resumen, QStringLiteral("\"resumen\"")).toBool();
        totalGeneral_ = d.totalGeneral && (d.totalGeneralSi.trimmed().isEmpty() ||
                                            fija(d.totalGeneralSi, QStringLiteral("\"totalGeneral\"")).toBool());
        rankingColumna_ = -1;
        top_ = 0;
        if (d.ranking) {
            // Looked for among the columns that are shown, since one left out by its "si" has no
            // position in the row; the first matching title wins.
            for (int i = 0; i < cols.size() && rankingColumna_ < 0; ++i)
                if (cols.at(i).titulo.compare(d.ranking->columna, Qt::CaseInsensitive) == 0) rankingColumna_ = i;
            if (rankingColumna_ < 0)
                throw FallaSalidaReporte{QStringLiteral("El ranking del reporte %1 ordena por la columna \"%2\", que el reporte no muestra")
                                .arg(nombre_, d.ranking->columna)};
            if (!d.ranking->top.trimmed().isEmpty())
                top_ = qMax<qint64>(0, fija(d.ranking->top, QStringLiteral("\"top\" del ranking")).toLongLong());
        }
        // One pair for each shown column, with -1 marking those that are not percentages;
        // porcentajes() relies on the two lists having the same length.
        porcentajes_.fill({-1, -1}, cols.size());
        for (int i = 0; i < cols.size(); ++i) {
            if (!cols.at(i).porcentaje) continue;
            for (int j = 0; j < cols.size(); ++j) {
                // A percentage cannot be made from another percentage, so the order in which a
                // line's percentages are worked out does not matter.
                if (cols.at(j).porcentaje) continue;
                if (cols.at(j).titulo.compare(cols.at(i).porcentaje->first, Qt::CaseInsensitive) == 0) porcentajes_[i].first = j;
                if (cols.at(j).titulo.compare(cols.at(i).porcentaje->second, Qt::CaseInsensitive) == 0) porcentajes_[i].second = j;
            }
            if (porcentajes_[i].first < 0 || porcentajes_[i].second < 0)
                throw FallaSalidaReporte{QStringLiteral("La columna \"%1\" del reporte %2 es el porcentaje de columnas que el reporte no muestra")
                                .arg(cols.at(i).titulo, nombre_)};
        }

        QStringList lista;
        QVariantList parametros;
        // The SQL and its parameters are added together, which keeps the "?" marks and the values
        // in step.
        auto agrega = [&](const CondicionSQL &c, const QString &alias) {
            lista << c.sql + QStringLiteral(" AS [") + alias + u']';
            parametros += c.parametros;
        };
        QStringList ordenFilas;
        for (int i = 0; i < cols.size(); ++i) {
            const ColumnaDefinicion &c = cols.at(i);
            const QString alias = QStringLiteral("C%1").arg(i);
            // The value is worked out after reading, but the column still takes a place in the
            // SELECT so that column i of the report stays field i of the row.
            if (c.porcentaje) lista << QStringLiteral("NULL AS [") + alias + u']';
            else agrega(expresion(c.valor, QStringLiteral("de la columna \"%1\"").arg(c.titulo)), alias);
            // Summarised rows in the order of their columns without totals.
            if (resumido_ && !c.total && !c.porcentaje) ordenFilas << u'[' + alias + u']';
            t.columnas << sustituyeFormulas(c.titulo, ctx.formula);
            t.formatos << c.formato;
        }
        QStringList ordenGrupos;
        for (int g = 0; g < grupos_.size(); ++g) {
            const GrupoDefinicion &grupo = grupos_.at(g);
            const QString que = QStringLiteral("del grupo %1").arg(g + 1);
            // Each group takes two fields, its key and its caption, right after the columns: with
            // 3 columns and 2 groups the keys are fields 3 and 5 and the captions 4 and 6.
            // lineas() counts on this with nc + 2 * g.
            agrega(expresion(grupo.valor, que), QStringLiteral("G%1").arg(g));
            agrega(expresion(grupo.texto.trimmed().isEmpty() ? grupo.valor : grupo.texto, que), QStringLiteral("T%1").arg(g));
            ordenGrupos << QStringLiteral("[G%1]").arg(g);
        }
        // Remembers where the group keys end in the sort list, so that the mark of the earlier
        // rows can be put in right after them.
        const int finGrupos = int(ordenGrupos.size());
        ordenGrupos += ordenFilas;

        // A form's texts, its line condition, its section titles and its
        // picture: further columns after the groups'.
        forma_ = principal && d.formulario ? &*d.formulario : nullptr;
        columnasForma_.clear();
        columnasEtiqueta_.clear();
        columnasImagenes_.clear();
        columnasPosicion_.clear();
        colLineas_ = colTitulos_ = colImagen_ = colCopias_ = -1;
        copias_.clear();
        valoresForma_.clear();
        columnasVinculo_.clear();
        // The position of the next field in the SELECT; with 3 columns and 2 groups it starts at
        // 7.
        int extra = int(cols.size() + 2 * grupos_.size());
        // Adds a field and returns its position, or -1 for a blank formula, which takes no field.
        auto columna = [&](const QString &valor, const QString &que) {
            if (valor.trimmed().isEmpty()) return -1;
            agrega(expresion(valor, que), QStringLiteral("F%1").arg(extra));
            return extra++;
        };
        // The main report's fields that its subreports are linked by.
        if (principal)
            for (const QString &campo : vinculos_)
                columnasVinculo_ << columna(campo, QStringLiteral("del vínculo con un subreporte"));
        if (forma_) {
            // A text whose value is a named formula the request does not give is left out.
            static const QRegularExpression soloFormula(QStringLiteral("^\\s*\\{@\\s*([A-Za-z_][A-Za-z0-9_ ]*?)\\s*\\}\\s*$"));
            auto columnaTexto = [&](const QString &valor, const QString &que) {
                const QRegularExpressionMatch m = soloFormula.match(valor);
                // Told apart from -1: a fixed text is still printed, while one whose only content
                // is a formula that was not given disappears.
                if (m.hasMatch() && !formula(m.captured(1))) return kSinFormula;
                return columna(valor, que);
            };
            // The positions are stored in the order of textosForma(), and formulario() goes
            // through the texts in that same order with a counter. A text added to one must be
            // added at the same place in the other.
            for (const TextoFormulario *texto : textosForma(*forma_)) {
                const QString que = QStringLiteral("del texto \"%1\" del formulario").arg(texto->texto);
                columnasForma_ << columnaTexto(texto->valor, que);
                columnasEtiqueta_ << columna(texto->etiqueta, que);
            }
            colLineas_ = columna(forma_->lineas, QStringLiteral("\"lineas\" del formulario"));
            colTitulos_ = columna(forma_->titulos, QStringLiteral("\"titulos\" del formulario"));
            colCopias_ = columna(forma_->copias, QStringLiteral("\"copias\" del formulario"));
            colImagen_ = columna(forma_->imagen, QStringLiteral("\"imagen\" del formulario"));
            for (const ImagenFormularioDefinicion &i : forma_->imagenes) {
                columnasImagenes_ << columna(i.valor, QStringLiteral("de una imagen del formulario"));
                columnasPosicion_ << columna(i.posicion, QStringLiteral("de la posición de una imagen del formulario"));
            }
        }
        // Indexed by position in the SELECT, so the entries before the extra fields stay Null and
        // unused.
        valoresForma_.resize(extra);

        // The rows before the period, read to open each innermost group with
        // their balance: marked by a last column, and sorted first in their
        // group. Only for a list whose lines keep the order they are read in.
        colAnterior_ = colTextoAnterior_ = -1;
        CondicionSQL anterior;
        // An opening balance makes sense only if there is a selection to come before. Forms,
        // summaries and rankings are excluded, as they merge, reorder or place the lines
        // differently.
        if (principal && d.anterior && !forma_ && !resumido_ && rankingColumna_ < 0 && !seleccion.trimmed().isEmpty() &&
            !solicitud_.formulaAnterior.trimmed().isEmpty()) {
            const ResultadoFormula r = TraduceFormulaSeleccion(solicitud_.formulaAnterior, ctx);
            revisa(QStringLiteral("La selección del saldo anterior"), r.error, r.condicion);
            if (!r.condicion.sql.isEmpty()) {
                anterior = r.condicion;
                // The mark is added last and lies beyond `valoresForma_`, so the loop that
                // collects the extra values does not touch it.
                colAnterior_ = extra;
                lista << QStringLiteral("CASE WHEN (") + anterior.sql + QStringLiteral(") THEN 1 ELSE 0 END AS [A]");
                parametros += anterior.parametros;
                // Right after the group keys and before the sort fields, so each innermost group
                // delivers its earlier rows first and the balance is complete when its first row
                // of the period arrives.
                ordenGrupos.insert(finGrupos, QStringLiteral("[A] DESC"));
                for (int i = 0; i < cols.size(); ++i)
                    if (cols.at(i).titulo.compare(d.anterior->columna, Qt::CaseInsensitive) == 0) colTextoAnterior_ = i;
            }
        }

        // From, with the joins.
        QString desde = u'[' + d.origen + u']';
        if (!d.alias.isEmpty()) desde += QStringLiteral(" AS [") + d.alias + u']';
        for (const UnionDefinicion &u : d.uniones) {
            const ResultadoFormula en = TraduceFormulaSeleccion(u.en, ctx);
            revisa(QStringLiteral("La unión con %1").arg(u.tabla), en.error, en.condicion);
            desde += (u.interna ? QStringLiteral(" INNER JOIN [") : QStringLiteral(" LEFT JOIN [")) + u.tabla + u']';
            if (!u.alias.isEmpty()) desde += QStringLiteral(" AS [") + u.alias + u']';
            desde += QStringLiteral(" ON ") + en.condicion.sql;
            // The join conditions come after the selected fields and before WHERE in the SQL, and
            // so do their parameters.
            parametros += en.condicion.parametros;
        }

        // Where: the selection formula and the workstation's rows.
        QStringList condiciones;
        const ResultadoFormula formula = TraduceFormulaSeleccion(seleccion, ctx);
        revisa(QStringLiteral("La fórmula de selección"), formula.error, formula.condicion);
        if (!formula.condicion.sql.isEmpty() && colAnterior_ >= 0) {
            // The earlier rows have to get past the filter too. The same condition appears in the
            // SELECT and here, so its parameters are bound twice, here after those of the
            // selection.
            condiciones << QStringLiteral("((") + formula.condicion.sql + QStringLiteral(") OR (") + anterior.sql + QStringLiteral("))");
            parametros += formula.condicion.parametros;
            parametros += anterior.parametros;
        } else if (!formula.condicion.sql.isEmpty()) {
            condiciones << u'(' + formula.condicion.sql + u')';
            parametros += formula.condicion.parametros;
        }
        const ResultadoFormula propia = TraduceFormulaSeleccion(d.seleccion, ctx);
        revisa(QStringLiteral("La selección de la definición"), propia.error, propia.condicion);
        if (!propia.condicion.sql.isEmpty()) {
            condiciones << u'(' + propia.condicion.sql + u')';
            parametros += propia.condicion.parametros;
        }
        // A definition may name the column, or give an empty one to turn the filter off; without
        // either, a main table with a USUARIO column is filtered by it. Subreports go through the
        // same rule.
        const QString puesto = d.columnaPuesto.value_or(
            columnasOrigen.contains(QStringLiteral("USUARIO"), Qt::CaseInsensitive) ? QStringLiteral("USUARIO") : QString());
        if (!puesto.isEmpty() && !solicitud_.usuario.isEmpty()) {
            if (!columnasOrigen.contains(puesto, Qt::CaseInsensitive))
                throw FallaSalidaReporte{QStringLiteral("La tabla %1 no tiene la columna %2").arg(d.origen, puesto)};
            // Qualified by the table's name, since a joined table may have a column of the same
            // name. Its value is the last one bound.
            condiciones << CampoSQL(fuente, puesto) + QStringLiteral(" = ?");
            parametros << solicitud_.usuario;
        }

        // Order: the groups first, then the sort fields.
        const ValidaCampo valida = [&](const QString &tabla, const QString &campo) {
            return ctx.campo(tabla, campo).has_value();
        };
        // A blank sort field sorts nothing (the report forms pass two of them).
        QStringList pedidos;
        for (const QString &o : orden)
            if (!o.trimmed().isEmpty()) pedidos << o;
        // The request's order replaces the definition's as a whole; the two are not mixed.
        const ResultadoFormula porOrden = TraduceCamposOrden(pedidos.isEmpty() ? d.orden : pedidos, valida);
        revisa(QStringLiteral("El orden"), porOrden.error, porOrden.condicion);
        // The sort fields come after the group keys: rows of one group must arrive together, since
        // a group closes as soon as its key changes.
        if (!porOrden.condicion.sql.isEmpty()) ordenGrupos << porOrden.condicion.sql;

        QString sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + desde;
        if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
        if (!ordenGrupos.isEmpty()) sql += QStringLiteral(" ORDER BY ") + ordenGrupos.join(QStringLiteral(", "));

        Recordset rs;
        if (!base_.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros))
            throw FallaSalidaReporte{QStringLiteral("No se pudieron leer los datos del reporte %1: %2").arg(nombre_, base_.Errors().descripciones())};
        // Has to run before formulario(), which uses the values, the totals and the copy positions
        // left by it.
        lineas(rs, cols, t);
        if (forma_) t.formulario = formulario(ctx, t);
    }

private:
    static bool enBlanco(const QVariant &v)
    {
        if (v.isNull()) return true;
        if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
        // Text made of blanks counts as blank; binary data above is judged by its length alone, as
        // its bytes may happen to be blanks.
        return v.toString().trimmed().isEmpty();
    }

    // The texts of a form in the order their values are read.
    static QVector<const TextoFormulario *> textosForma(const FormularioDefinicion &f)
    {
        // Returns pointers into the definition, valid only while it lives.
        QVector<const TextoFormulario *> r;
        for (const QVector<TextoFormulario> *bloque : {&f.cabecera, &f.cabeceraDerecha})
            for (const TextoFormulario &t : *bloque) r << &t;
        r << &f.etiquetaCopia << &f.letra << &f.codigoLetra;
        for (const QVector<TextoFormulario> *bloque : {&f.datos, &f.datosDerecha})
            for (const TextoFormulario &t : *bloque) r << &t;
        r << &f.moneda;
        for (const QVector<TextoFormulario> *bloque : {&f.totales, &f.pie, &f.fiscal})
            for (const TextoFormulario &t : *bloque) r << &t;
        return r;
    }

    // The form's texts from the values read: an item with a formula whose
    // value is blank in every row is left out, as is one with nothing to
    // show, and one whose value is zero when it says so.
    // The grand total of a column (the first "Totales" line), Null when it has none.
    static QVariant totalDeColumna(const TablaReporte &t, const QString &columna)
    {
        // The title must match exactly, with its formulas already replaced. When a form has
        // several copies, the first one's total is used.
        const qsizetype i = t.columnas.indexOf(columna);
        if (i < 0) return {};
        for (const LineaReporte &l : t.lineas)
            if (l.clase == LineaReporte::TotalGeneral) return l.totales.value(i);
        return {};
    }

    // Takes the texts in the order of textosForma(), because siguiente() finds each one's fields
    // only by counting.
    FormularioReporte formulario(const ContextoFormula &ctx, const TablaReporte &t) const
    {
        FormularioReporte f;
        f.anchoImagen = forma_->anchoImagen;
        int k = 0;
        // The caption and the value of the next text; nullopt: left out.
        auto siguiente = [&](const TextoFormulario &item) -> std::optional<QPair<QString, QString>> {
            const int c = columnasForma_.at(k), e = columnasEtiqueta_.at(k);
            // Advances before any return, so a text that is left out still uses up its place and
            // the next ones keep their own fields.
            ++k;
            if (item.texto.isEmpty() && item.valor.isEmpty()) return std::nullopt;   // not given
            if (c == kSinFormula || (c < 0 && item.columna.isEmpty() && formulasEnBlanco(item.texto, ctx.formula)))
                return std::nullopt;
            QString fijo = sustituyeFormulas(item.texto, ctx.formula);
            // The caption may end in a value that was read: the text "IVA ", a rate of 21.00 and
            // the suffix "%" give "IVA 21%". Without a caption field the suffix is not used.
            if (e >= 0) fijo += TextoTasa(valoresForma_.at(e)) + item.sufijo;
            QString valor;
            // A column's grand total takes precedence over the text's own value, and without such
            // a total the text is left out.
            if (!item.columna.isEmpty()) {
                const QVariant v = totalDeColumna(t, item.columna);
                if (v.isNull() || (item.formato.omiteCero && esCero(v))) return std::nullopt;
                // Without a format of its own the text takes the column's, so the total is printed
                // like the figures above it.
                valor = TextoCelda(v, item.formato.formato == FormatoCelda::Auto ? t.formato(int(t.columnas.indexOf(item.columna)))
                                                                                  : item.formato);
            } else if (c >= 0) {
                const QVariant &v = valoresForma_.at(c);
                if (enBlanco(v)) return std::nullopt;
                if (item.formato.omiteCero && esCero(v)) return std::nullopt;
                valor = TextoCelda(v, item.formato);
            }
            if ((fijo + valor).trimmed().isEmpty()) return std::nullopt;
            return qMakePair(fijo, valor);
        };
        auto lista = [&](const QVector<TextoFormulario> &bloque, QStringList &destino) {
            // Caption and value are joined into one line here; the totals further down keep them
            // apart so that the writers can place them separately.
            for (const TextoFormulario &item : bloque)
                if (const auto t = siguiente(item)) destino << (t->first + t->second).trimmed();
        };
        auto uno = [&](const TextoFormulario &item) {
            const auto t = siguiente(item);
            return t ? (t->first + t->second).trimmed() : QString();
        };
        lista(forma_->cabecera, f.cabecera);
        lista(forma_->cabeceraDerecha, f.cabeceraDerecha);
        f.etiquetaCopia = uno(forma_->etiquetaCopia);
        f.letra = uno(forma_->letra);
        f.codigoLetra = uno(forma_->codigoLetra);
        lista(forma_->datos, f.datos);
        lista(forma_->datosDerecha, f.datosDerecha);
        f.moneda = uno(forma_->moneda);
        for (const TextoFormulario &item : forma_->totales)
            if (const auto t = siguiente(item)) f.totales << qMakePair(t->first.trimmed(), t->second.trimmed());
        lista(forma_->pie, f.pie);
        lista(forma_->fiscal, f.fiscal);
        if (colImagen_ >= 0) {
            const QVariant &v = valoresForma_.at(colImagen_);
            if (!enBlanco(v)) f.imagen = v.toByteArray();
        }
        for (int i = 0; i < forma_->imagenes.size(); ++i) {
            const QVariant &v = valoresForma_.at(columnasImagenes_.at(i));
            if (enBlanco(v)) continue;
            ImagenFormulario imagen;
            imagen.datos = v.toByteArray();
            imagen.lugar = forma_->imagenes.at(i).lugar;
            imagen.ancho = forma_->imagenes.at(i).ancho;
            const int p = columnasPosicion_.at(i);
            // A picture without a position field is not centred; with one, only the value "CE" in
            // any case centres it.
            imagen.centrada = p >= 0 && valoresForma_.at(p).toString().trimmed().compare(QStringLiteral("CE"), Qt::CaseInsensitive) == 0;
            f.imagenes << imagen;
        }
        static const char *const etiquetas[] = {"ORIGINAL", "DUPLICADO", "TRIPLICADO", "CUADRUPLICADO"};
        // `copias_` leaves out the first copy, so entry 0 is the second one and gets "DUPLICADO".
        // From the fourth copy on the label stays "CUADRUPLICADO", as the index stops at 3.
        for (int i = 0; i < copias_.size(); ++i)
            f.copias << qMakePair(copias_.at(i), QString::fromLatin1(etiquetas[qMin(i + 1, 3)]));
        return f;
    }

    static bool esCero(const QVariant &v)
    {
        bool ok = true;
        const Currency c = esNumero(v) ? aMoneda(v) : NumeroDeTexto(v.toString(), &ok);
        // A text that cannot be read as a number is not zero, so it is still printed.
        return ok && c == Currency();
    }

    // The value of a formula made of fixed values only (named formulas that
    // hold texts, numbers or dates, and literals): a condition gives a Boolean.
    QVariant evaluaFijo(const QString &formula, const ContextoFormula &ctx, const QString &que)
    {
        const QString donde = QStringLiteral("%1 del reporte %2").arg(que, nombre_);
        ResultadoExpresion r = TraduceExpresion(formula, ctx, donde);
        if (!r.ok) throw FallaSalidaReporte{r.error};
        // There is no FROM in the query below, so a field of a table could not be resolved.
        if (!r.expresion.tablas.isEmpty())
            throw FallaSalidaReporte{QStringLiteral("La fórmula %1 debe dar un valor fijo, y nombra la tabla %2")
                            .arg(donde, r.expresion.tablas.first())};
        // A value the translator has already worked out needs no query.
        if (r.constante) return r.tipo == TipoFormula::Logico ? QVariant(r.constante->toBool()) : *r.constante;
        Recordset rs;
        // What is left is for the engine to calculate; an empty result counts as a failure like an
        // error does.
        if (!base_.AbreRecordset(QStringLiteral("SELECT ") + r.expresion.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                 r.expresion.parametros) || rs.Eof())
            throw FallaSalidaReporte{QStringLiteral("No se pudo evaluar la fórmula %1: %2").arg(donde, base_.Errors().descripciones())};
        const QVariant v = rs.valor(0);
        // Engines may give a condition back as a number, so any value other than 0 is taken as
        // true.
        return r.tipo == TipoFormula::Logico ? QVariant(v.toLongLong() != 0) : v;
    }

    QVector<DLL_BaseDatos::ColumnaTabla> columnas(const QString &tabla)
    {
        const QString clave = tabla.toUpper();
        auto it = columnas_.find(clave);
        // The engine is asked once for each table, and the answer serves later subreports too. A
        // name that is not a valid table name never reaches the database and is stored as having
        // no columns.
        if (it == columnas_.end()) it = columnas_.insert(clave, EsNombreTabla(tabla) ? base_.ColumnasTabla(tabla)
                                                                                    : QVector<DLL_BaseDatos::ColumnaTabla>{});
        return *it;
    }
    QStringList nombresColumnas(const QString &tabla)
    {
        QStringList r;
        for (const DLL_BaseDatos::ColumnaTabla &c : columnas(tabla)) r << c.nombre;
        return r;
    }
    std::optional<QString> formula(const QString &nombre) const
    {
        // The request's value goes before the definition's default for the same name.
        const auto it = pedidas_.constFind(nombre.toUpper());
        if (it != pedidas_.cend()) return *it;
        for (const auto &[n, valor] : definicion_->formulas)
            if (n.compare(nombre, Qt::CaseInsensitive) == 0) return valor;
        return std::nullopt;
    }

    // The rows, with the groups' headers and footers and the totals. The rows
    // of the innermost group are held until it closes: summarised rows merge
    // there, and a ranking orders and cuts them.
    void lineas(Recordset &rs, const QVector<ColumnaDefinicion> &cols, TablaReporte &t)
    {
        const int nc = int(cols.size()), ng = int(grupos_.size());
        bool conTotales = false;
        for (const ColumnaDefinicion &c : cols) conTotales = conTotales || c.total;
        // Totals per group level, the grand total last.
        QVector<QVector<Currency>> sumas(ng + 1, QVector<Currency>(nc));
        QStringList claves(ng), cabeceras(ng);
        bool abiertos = false;
        QVector<QVariantList> pendientes;   // the rows of the innermost group
        QHash<QString, int> porClave;       // summarised: a pending row by its columns without totals
        // A running balance goes on from the innermost group's own totals.
        const int nivelSaldo = ng > 0 ? ng - 1 : ng;
        // The opening line of the group being read: the sums of the rows
        // before the period, put before its first row of the period.
        const bool conAnterior = colAnterior_ >= 0;
        QVector<Currency> saldoAnterior(nc);
        // Without groups there is no header to ask for the opening line, so it is due from the
        // start.
        bool anteriorPendiente = conAnterior && ng == 0;
        // An account that only had movements before the period and ends it
        // at zero is left out, as it was when only the period's rows were read.
        qsizetype cabeceraInterna = -1;
        bool conFilasDelPeriodo = false, omitePie = false;
        // Puts the opening line in as an ordinary pending row, at most once for each group.
        // `alCerrar` tells that the group is ending, when it may have had no rows of the period.
        auto abreAnterior = [&](bool alCerrar) {
            if (!anteriorPendiente) return;
            anteriorPendiente = false;
            bool enCero = true;
            for (int i = 0; i < nc; ++i) enCero = enCero && saldoAnterior.at(i) == Currency();
            // Removes the header already written and has cierra() skip its footer. Nothing is
            // pending at that point because no row of the period came; without groups the index is
            // -1 and the line stays.
            if (alCerrar && !conFilasDelPeriodo && enCero && cabeceraInterna >= 0) {
                t.lineas.resize(cabeceraInterna);
                omitePie = true;
                return;
            }
            QVariantList fila(nc);
            if (colTextoAnterior_ >= 0) fila[colTextoAnterior_] = definicion_->anterior->texto;
            // Since the line passes through vuelca(), its balance enters the totals and the
            // running balance starts from it: an opening 100 followed by a movement of 50 shows
            // 100 and then 150.
            for (int i = 0; i < nc; ++i)
                if (cols.at(i).acumulado) fila[i] = QVariant::fromValue(saldoAnterior.at(i));
            saldoAnterior.fill(Currency());
            pendientes << fila;
        };
        // Writes the held rows out as detail lines and adds them to the totals.
        auto vuelca = [&] {
            if (rankingColumna_ >= 0) {
                const int c = rankingColumna_;
                const bool desc = definicion_->ranking->descendente;
                // The sort is stable, so rows with equal values keep the order of the query.
                std::stable_sort(pendientes.begin(), pendientes.end(), [&](const QVariantList &a, const QVariantList &b) {
                    const int k = comparaValores(a.at(c), b.at(c));
                    return desc ? k > 0 : k < 0;
                });
                // The cut comes before the sums, so the totals cover only the rows that are shown.
                if (top_ > 0 && pendientes.size() > top_) pendientes.resize(int(top_));
            }
            for (QVariantList &fila : pendientes) {
                if (conTotales)
                    for (int i = 0; i < nc; ++i)
                        if (cols.at(i).total) {
                            const Currency v = aMoneda(fila.at(i));
                            for (int g = 0; g <= ng; ++g) sumas[g][i] += v;
                            // A line without an amount of its own (a voucher's detail) shows no balance.
                            if (cols.at(i).acumulado && !fila.at(i).isNull())
                                fila[i] = QVariant::fromValue(sumas[nivelSaldo][i]);
                        }
                LineaReporte l;
                // The line holds the row's index, taken just before the row is appended.
                l.fila = int(t.filas.size());
                t.lineas << l;
                t.filas << fila;
            }
            pendientes.clear();
            // The keys hold positions in the list just emptied and would point at rows of the next
            // group.
            porClave.clear();
        };
        // Closes from the innermost level outwards, so footers appear in the reverse order of
        // their headers.
        auto cierra = [&](int desdeNivel) {
            for (int g = ng - 1; g >= desdeNivel; --g) {
                if (grupos_.at(g).pie && conTotales && !(omitePie && g == ng - 1)) {
                    LineaReporte l;
                    l.clase = LineaReporte::PieGrupo;
                    l.nivel = g;
                    l.texto = QStringLiteral("Total ") + cabeceras.at(g);
                    l.totales = totales(sumas[g], cols);
                    t.lineas << l;
                }
                // Cleared even when no footer is printed, or the next group would start with these
                // amounts.
                sumas[g].fill(Currency());
            }
            omitePie = false;
        };
        // The grand total of the lines since the last one (a form's copy
        // closes with its own).
        qsizetype filasAntes = 0;
        auto totalGeneral = [&] {
            // Nothing is printed when no row came since the last total, so an empty report has no
            // total line.
            if (conTotales && totalGeneral_ && t.filas.size() > filasAntes) {
                LineaReporte l;
                l.clase = LineaReporte::TotalGeneral;
                // formulario() finds this line by its class and not by its text.
                l.texto = forma_ ? QStringLiteral("Totales") : QStringLiteral("Total general");
                l.totales = totales(sumas[ng], cols);
                t.lineas << l;
            }
            sumas[ng].fill(Currency());
            filasAntes = t.filas.size();
        };
        qint64 leidas = 0;
        bool hayTitulos = false;
        QString copiaActual;
        bool hayCopia = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantList fila;
            fila.reserve(nc);
            for (int i = 0; i < nc; ++i) fila << rs.valor(i);
            // The form's values and the subreports' links: the first that
            // is not blank, whatever the row.
            for (int c = nc + 2 * ng; c < valoresForma_.size(); ++c)
                if (enBlanco(valoresForma_.at(c))) valoresForma_[c] = rs.valor(c);
            if (forma_) {
                // A row that fails the condition has already given its values above, so a row can
                // serve the form's texts without being one of its lines.
                if (colLineas_ >= 0 && !esVerdadero(rs.valor(colLineas_))) continue;
                if (colCopias_ >= 0) {
                    const QString copia = claveGrupo(rs.valor(colCopias_));
                    // The first row only records the copy's key; from then on a change closes the
                    // groups and totals, and the position noted is where the next copy's lines
                    // begin.
                    if (hayCopia && copia != copiaActual) {
                        // Each copy closes with its own totals.
                        vuelca();
                        if (abiertos) cierra(0);
                        // Makes the next row open all its groups again, even if their keys are the
                        // same as in the copy before.
                        abiertos = false;
                        totalGeneral();
                        copias_ << int(t.lineas.size());
                    }
                    copiaActual = copia;
                    hayCopia = true;
                }
                if (colTitulos_ >= 0) {
                    const QString titulo = rs.valor(colTitulos_).toString().trimmed();
                    if (!titulo.isEmpty()) {
                        // The rows before the title are written first, otherwise they would appear
                        // below it.
                        vuelca();
                        LineaReporte l;
                        l.clase = LineaReporte::CabeceraGrupo;
                        l.nivel = ng;
                        l.texto = titulo;
                        t.lineas << l;
                        hayTitulos = true;
                        // A row with a title gives only the title and no detail line.
                        continue;
                    }
                }
            }
            // The outermost level whose key changed; ng means none. Inner levels reopen along with
            // it even if equal: going from (A, 1) to (B, 1) gives 0, so both groups close and
            // open.
            int cambio = ng;
            for (int g = 0; g < ng && cambio == ng; ++g)
                if (!abiertos || claveGrupo(rs.valor(nc + 2 * g)) != claves.at(g)) cambio = g;
            if (abiertos && cambio < ng) {
                abreAnterior(true);
                vuelca();
                cierra(cambio);
            }
            for (int g = cambio; g < ng; ++g) {
                // The headers are written as soon as the group's first row arrives, even if that
                // row lies before the period.
                claves[g] = claveGrupo(rs.valor(nc + 2 * g));
                cabeceras[g] = grupos_.at(g).titulo + TextoCelda(rs.valor(nc + 2 * g + 1));
                if (conAnterior && g == ng - 1) {
                    anteriorPendiente = true;
                    conFilasDelPeriodo = false;
                    // Noted before the header is added, so cutting the list to this size removes
                    // the header as well.
                    cabeceraInterna = t.lineas.size();
                }
                LineaReporte l;
                l.clase = LineaReporte::CabeceraGrupo;
                l.nivel = g;
                l.texto = cabeceras[g];
                t.lineas << l;
            }
            abiertos = true;
            // An earlier row only feeds the balance and never becomes a line.
            if (conAnterior && esVerdadero(rs.valor(colAnterior_))) {
                for (int i = 0; i < nc; ++i)
                    if (cols.at(i).acumulado) saldoAnterior[i] += aMoneda(fila.at(i));
                // Progress is reported once in 256 rows so as not to slow the reading, and a false
                // answer stops it.
                if (++leidas % 256 == 0 && avance_ && !avance_(leidas)) throw Cancelado{};
                continue;
            }
            // Does nothing unless the opening line is still due, so it takes effect at the first
            // row of the period.
            abreAnterior(false);
            conFilasDelPeriodo = true;
            int destino = int(pendientes.size());
            if (resumido_) {
                // The separator after each value keeps "ab" and "c" from giving the same key as
                // "a" and "bc".
                QString clave;
                for (int i = 0; i < nc; ++i)
                    if (!cols.at(i).total && !cols.at(i).porcentaje) clave += claveGrupo(fila.at(i)) + QChar(0x1f);
                // The amounts become Currency before the row is stored, as the merge below reads
                // both sides as that type.
                for (int i = 0; i < nc; ++i)
                    if (cols.at(i).total) fila[i] = QVariant::fromValue(aMoneda(fila.at(i)));
                const auto it = porClave.constFind(clave);
                if (it != porClave.cend()) {
                    destino = *it;
                    QVariantList &suma = pendientes[destino];
                    for (int i = 0; i < nc; ++i)
                        if (cols.at(i).total)
                            suma[i] = QVariant::fromValue(suma.at(i).value<Currency>() + fila.at(i).value<Currency>());
                } else {
                    porClave.insert(clave, destino);
                }
            }
            // `destino` equals the size only when the row was not merged into an earlier one.
            if (destino == pendientes.size()) pendientes << fila;
            // Worked out again after each merge, from the sums so far; percentages of single rows
            // cannot be added up.
            porcentajes(pendientes[destino]);
            if (++leidas % 256 == 0 && avance_ && !avance_(leidas)) throw Cancelado{};
        }
        rs.Close();
        // The last group has no following row to close it.
        if (abiertos) {
            abreAnterior(true);
            vuelca();
            cierra(0);
        }
        totalGeneral();
        // Without these lines lineasADibujar() makes one for each row in the same order, so the
        // copy positions noted in the list still hold.
        if (ng == 0 && !conTotales && !hayTitulos) t.lineas.clear();   // plain rows
    }

    // A condition's value as the engines give it (1, "1", true).
    static bool esVerdadero(const QVariant &v)
    {
        if (v.isNull()) return false;
        if (v.typeId() == QMetaType::Bool) return v.toBool();
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        // Text that is no whole number is true only if it reads "true".
        return ok ? n != 0 : v.toString().trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }

    // Texts, numbers and dates in the order the ranking uses; Null last.
    static int comparaValores(const QVariant &a, const QVariant &b)
    {
        // Null compares lower than any value, so a descending ranking leaves it at the end; two
        // Nulls tie and keep their order.
        if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
        if (esNumero(a) && esNumero(b)) {
            const Currency x = aMoneda(a), y = aMoneda(b);
            // Numbers of different types are compared as Currency, not as text, where "10" would
            // come before "9".
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    }

    // The percentage columns of a line: each from two columns of the same line.
    void porcentajes(QVariantList &valores) const
    {
        for (int i = 0; i < porcentajes_.size(); ++i) {
            const auto [de, sobre] = porcentajes_.at(i);
            if (de < 0) continue;
            const Currency base = aMoneda(valores.value(sobre));
            // A base of zero gives an empty cell and avoids a division by zero. For 30 over 120
            // the result is 30 * 100 / 120 = 25.
            valores[i] = base == Currency() ? QVariant() : QVariant::fromValue(aMoneda(valores.value(de)) * 100 / base);
        }
    }

    QVariantList totales(const QVector<Currency> &sumas, const QVector<ColumnaDefinicion> &cols) const
    {
        QVariantList r;
        // One entry for each column, Null where the column has no total; the writers use an empty
        // first entry for the caption.
        for (int i = 0; i < cols.size(); ++i) r << (cols.at(i).total ? QVariant::fromValue(sumas.at(i)) : QVariant());
        bool calcula = false;
        for (int i = 0; i < porcentajes_.size(); ++i) {
            const auto [de, sobre] = porcentajes_.at(i);
            calcula = calcula || (de >= 0 && cols.at(de).total && cols.at(sobre).total);
        }
        // A footer's percentage comes from the sums and not from the lines: 30 of 120 and 70 of 80
        // give 100 of 200, which is 50, although the lines show 25 and 87.5.
        if (calcula) porcentajes(r);
        return r;
    }

public:
    // Thrown from the row loop and public so that LeeTablaReporte can catch it apart from the
    // failures, which carry a message.
    struct Cancelado {};

private:
    // These are references, so the database, the request and the progress function must outlive
    // the reader.
    DLL_BaseDatos &base_;
    const SolicitudReporte &solicitud_;
    const AvanceReporte &avance_;
    QHash<QString, QString> pedidas_;            // request's formulas by name in capitals
    QHash<QString, QString> tablas_;             // name the formulas use, in capitals -> table
    // Keyed by table name in capitals and kept from one read to the next.
    QHash<QString, QVector<DLL_BaseDatos::ColumnaTabla>> columnas_;
    QString nombre_;
    // Points at the definition passed to the current lee(); formula() and lineas() read it, so the
    // definition must not move while a read is under way.
    const DefinicionReporte *definicion_ = nullptr;
    // What the definition gives for this request: the columns and groups
    // whose "si" holds, whether rows are summarised, the ranking column and
    // count, and for each percentage column the two columns it is made of.
    QVector<ColumnaDefinicion> cols_;
    QVector<GrupoDefinicion> grupos_;
    bool resumido_ = false;
    bool totalGeneral_ = true;
    int rankingColumna_ = -1;
    qint64 top_ = 0;
    QVector<QPair<int, int>> porcentajes_;
    // A form: its definition, the column of each of its texts (-1: a fixed
    // text), of its line condition, section titles and picture, and the
    // values read for them.
    static constexpr int kSinFormula = -2;   // a text's column: its formula is not given
    const FormularioDefinicion *forma_ = nullptr;
    // The first two follow the order of textosForma(), the other two that of the form's pictures.
    QVector<int> columnasForma_, columnasEtiqueta_, columnasImagenes_, columnasPosicion_;
    int colLineas_ = -1, colTitulos_ = -1, colImagen_ = -1, colCopias_ = -1;
    QVector<int> copias_;                  // where each copy after the first starts, in the lines
    // The column marking the rows before the period, and the column that
    // shows the opening line's text (-1: none).
    int colAnterior_ = -1, colTextoAnterior_ = -1;
    // The first value that is not blank for each extra field, found by the field's position in the
    // SELECT.
    QVector<QVariant> valoresForma_;
    // One entry for each of `vinculos_` in the same order, with -1 for a blank one.
    QVector<int> columnasVinculo_;

public:
    // The main report's fields its subreports are linked by, read with it.
    QStringList vinculos_;
    // The value read for a link field (Null when the report had no rows).
    QVariant valorVinculo(int i) const
    {
        // An index outside the list gives Null as well, which FormulaIgualA turns into a condition
        // without rows.
        const int c = columnasVinculo_.value(i, -1);
        return c < 0 ? QVariant() : valoresForma_.value(c);
    }
};

} // namespace

ResultadoSalida LeeTablaReporte(DLL_BaseDatos &base, const SolicitudReporte &solicitud, TablaReporte &tabla,
                                const AvanceReporte &avance)
{
    const QString nombre = NombreReporte(solicitud.archivoReporte);
    DefinicionReporte definicion;
    QString error;
    if (!LeeDefinicionDeArchivo(nombre, ArchivoDefinicionDeReporte(solicitud.archivoReporte), definicion, error))
        return falla(error);
    try {
        LectorReporte lector(base, solicitud, avance);
        // Subreports, each with its own definition and selection formula;
        // one asked for by a form without a formula follows its links to
        // the form's first row.
        struct Pedido {
            DefinicionReporte definicion;
            QString seleccion;
            bool vinculado = false;
            int primerVinculo = 0;
        };
        // Filled before the main report is read, because the link fields have to be part of its
        // query. Nothing is added once reading starts, so the definitions stay where they are
        // while the reader points at them.
        std::vector<Pedido> pedidos;
        for (const QString &pedido : solicitud.subreportes) {
            if (pedido.trimmed().isEmpty()) continue;
            // A request is "name" or "name|formula". With the bar, even an empty formula counts as
            // given, and the subreport is not linked.
            const qsizetype barra = pedido.indexOf(u'|');
            Pedido p;
            // A report may read a subreport with a definition of its own.
            if (!LeeDefinicionReporte(definicion.definicionSubreporte(barra < 0 ? pedido : pedido.left(barra)), p.definicion,
                                      error))
                return falla(QStringLiteral("Subreporte de %1: %2").arg(nombre, error));
            p.seleccion = barra < 0 ? QString() : pedido.mid(barra + 1);
            // Only a form (one document) links its subreports; a list shows them whole.
            p.vinculado = barra < 0 && !p.definicion.vinculos.isEmpty() && definicion.formulario;
            // All the subreports share one list of links: if the first has 2, its values start at
            // 0 and those of the second at 2.
            p.primerVinculo = int(lector.vinculos_.size());
            if (p.vinculado)
                for (const auto &[campo, principal] : p.definicion.vinculos) lector.vinculos_ << principal;
            pedidos.push_back(std::move(p));
        }
        TablaReporte t;
        lector.lee(definicion, solicitud.formulaSeleccion, solicitud.camposOrden, t, true);
        // Every link's value is taken before a subreport is read (a read starts afresh).
        for (Pedido &p : pedidos) {
            if (!p.vinculado) continue;
            // One equality for each link, all of which must hold. A main report without rows gives
            // "1 = 0", and the subreport comes out empty.
            QStringList condiciones;
            for (int i = 0; i < p.definicion.vinculos.size(); ++i)
                condiciones << FormulaIgualA(p.definicion.vinculos.at(i).first, lector.valorVinculo(p.primerVinculo + i));
            p.seleccion = condiciones.join(QStringLiteral(" and "));
        }
        for (Pedido &p : pedidos) {
            TablaReporte sub;
            // Sort fields of the request belong to the main report, so a subreport is given none
            // and uses its own definition's.
            lector.lee(p.definicion, p.seleccion, {}, sub, false);
            t.subreportes.push_back(std::move(sub));
        }
        // The caller's table is assigned only after everything has been read, so a failed or
        // cancelled read leaves it as it was.
        tabla = std::move(t);
    } catch (const FallaSalidaReporte &f) {
        return falla(f.error);
    } catch (const LectorReporte::Cancelado &) {
        return {false, QStringLiteral("El usuario ha cancelado el reporte"), true};
    }
    return bien();
}

ResultadoSalida GeneraReporte(DLL_BaseDatos &base, const SolicitudReporte &solicitud)
{
    PresentadorReporte *p = presentador();
    const QString nombre = NombreReporte(solicitud.archivoReporte);
    // Destination and file name are checked before reading, so a request that cannot be delivered
    // does not first run its queries. This test also ensures that `p` is not null in the switch
    // below.
    if (solicitud.destino != DestinoReporte::Archivo && !p)
        return falla(QStringLiteral("El reporte %1 pide un destino que no está disponible aquí: %2")
                         .arg(nombre, solicitud.destino == DestinoReporte::Impresora ? QStringLiteral("impresora")
                                                                                     : QStringLiteral("pantalla")));
    if (solicitud.destino == DestinoReporte::Archivo && solicitud.archivoSalida.trimmed().isEmpty())
        return falla(QStringLiteral("Falta el nombre del archivo de salida del reporte"));
    TablaReporte tabla;
    ResultadoSalida lectura;
    if (p) {
        // With a presenter set, progress is shown and can be cancelled even when the result goes
        // to a file.
        lectura = LeeTablaReporte(base, solicitud, tabla, [&](qint64 filas) { return p->Avance(nombre, filas); });
        // Comes before the result is looked at, so the presenter is also told when the read failed
        // or was cancelled.
        p->FinLectura();
    } else {
        lectura = LeeTablaReporte(base, solicitud, tabla);
    }
    if (!lectura.ok) return lectura;
    switch (solicitud.destino) {
    case DestinoReporte::Pantalla: return p->Muestra(tabla, solicitud);
    case DestinoReporte::Impresora: return p->Imprime(tabla, solicitud);
    case DestinoReporte::Archivo: break;
    }
    return EscribeTablaReporte(tabla, solicitud.formato, solicitud.archivoSalida);
}
