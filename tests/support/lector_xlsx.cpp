/*
 * Opens a spreadsheet as a zip and reads its XML parts, and gets a PDF's text from an outside
 * program. LeeZip walks the central directory and unpacks the members into a hash. CeldasXlsx and
 * AspectoXlsx each call it afresh, first load the part that cells refer to by index (shared
 * strings or styles), then walk the first sheet and resolve those indexes. Nothing is kept between
 * calls.
 */
#include "support/lector_xlsx.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtEndian>

#include <zlib.h>

namespace {

quint16 u16(const QByteArray &b, qsizetype i) { return qFromLittleEndian<quint16>(b.constData() + i); }
quint32 u32(const QByteArray &b, qsizetype i) { return qFromLittleEndian<quint32>(b.constData() + i); }

// Unpacks raw deflate data: the negative window bits tell zlib to expect no header, as a zip
// stores none. The whole output must fit in `tamano` bytes, since Z_FINISH is asked for in one
// call; anything but a complete stream gives an empty array.
QByteArray infla(const QByteArray &datos, qsizetype tamano)
{
    QByteArray salida(tamano, '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(datos.constData()));
    z.avail_in = uInt(datos.size());
    z.next_out = reinterpret_cast<Bytef *>(salida.data());
    z.avail_out = uInt(salida.size());
    const int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return r == Z_STREAM_END ? salida : QByteArray();
}

// "B12" -> column 1 (from 0).
int columnaDe(const QString &referencia)
{
    // Letters are digits from 1 to 26, with no zero: "AB12" gives 1, then 1 * 26 + 2 = 28, and
    // returns 27. A reference without letters returns -1, which CeldasXlsx skips.
    int c = 0;
    for (QChar ch : referencia) {
        if (!ch.isLetter()) break;
        c = c * 26 + (ch.toUpper().unicode() - u'A' + 1);
    }
    return c - 1;
}

} // namespace

QHash<QString, QByteArray> LeeZip(const QString &archivo)
{
    QHash<QString, QByteArray> r;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QByteArray b = f.readAll();
    // The end of the central directory, searched from the end.
    qsizetype fin = -1;
    // The end record takes 22 bytes plus a comment of at most 65535, so the search need go no
    // further back. Starting 22 bytes before the end keeps the record's fixed fields inside the
    // buffer; a shorter file never enters the loop.
    for (qsizetype i = b.size() - 22; i >= 0 && i >= b.size() - 22 - 65535; --i)
        if (u32(b, i) == 0x06054b50) {
            fin = i;
            break;
        }
    if (fin < 0) return r;
    const int entradas = u16(b, fin + 10);
    qsizetype p = u32(b, fin + 16);
    for (int e = 0; e < entradas && p + 46 <= b.size() && u32(b, p) == 0x02014b50; ++e) {
        const int metodo = u16(b, p + 10);
        const quint32 comprimido = u32(b, p + 20), tamano = u32(b, p + 24);
        const int largoNombre = u16(b, p + 28), extra = u16(b, p + 30), comentario = u16(b, p + 32);
        const quint32 local = u32(b, p + 42);
        const QString nombre = QString::fromUtf8(b.mid(p + 46, largoNombre));
        // Moves to the next record before the checks below, so that `continue` skips just this
        // member.
        p += 46 + largoNombre + extra + comentario;
        if (local + 30 > quint32(b.size()) || u32(b, local) != 0x04034b50) continue;
        // The local header has its own name and extra lengths, and the extra one may differ from
        // the central directory's, so the start of the data is worked out from the local ones. The
        // sizes come from the central directory because a local header may leave them at zero.
        const qsizetype datos = local + 30 + u16(b, local + 26) + u16(b, local + 28);
        const QByteArray crudo = b.mid(datos, comprimido);
        // Method 0 is stored and 8 is deflate; a member packed in another way is listed with empty
        // contents.
        r.insert(nombre, metodo == 0 ? crudo : (metodo == 8 ? infla(crudo, tamano) : QByteArray()));
    }
    return r;
}

QVector<QStringList> CeldasXlsx(const QString &archivo)
{
    const QHash<QString, QByteArray> zip = LeeZip(archivo);
    QStringList compartidas;
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/sharedStrings.xml")));
        QString actual;
        bool enSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                enSi = true;
                actual.clear();
            } else if (x.isStartElement() && x.name() == u"t" && enSi) {
                // A string with mixed formatting is split into runs, each with its own text: runs
                // "Ab" and "c" are joined into one entry, "Abc". Entries must keep their order, as
                // cells refer to them by position.
                actual += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                compartidas << actual;
                enSi = false;
            }
        }
    }
    QVector<QStringList> filas;
    QXmlStreamReader x(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    int fila = -1, columna = 0;
    QString tipo, valor;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"row") {
            fila = x.attributes().value(QLatin1StringView("r")).toInt() - 1;
        } else if (x.isStartElement() && x.name() == u"c") {
            columna = columnaDe(x.attributes().value(QLatin1StringView("r")).toString());
            tipo = x.attributes().value(QLatin1StringView("t")).toString();
            valor.clear();
        } else if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
            valor += x.readElementText();
        } else if (x.isEndElement() && x.name() == u"c" && fila >= 0 && columna >= 0) {
            // Type "s" means the value is an index into the shared strings; an index out of range
            // gives an empty text.
            if (tipo == u"s") valor = compartidas.value(valor.toInt());
            while (filas.size() <= fila) filas.append(QStringList{});
            // Rows and cells left out of the XML are padded: a lone C2 gives an empty row 0 and a
            // row 1 of "", "" and its value. The reference is taken only after `filas` has grown,
            // since appending can move the rows.
            QStringList &f = filas[fila];
            while (f.size() <= columna) f << QString();
            f[columna] = valor;
        }
    }
    return filas;
}

QHash<QString, AspectoCelda> AspectoXlsx(const QString &archivo)
{
    const QHash<QString, QByteArray> zip = LeeZip(archivo);
    // The formats the spreadsheet numbers without listing them.
    QHash<int, QString> formatos{{0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
                                 {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}, {49, QStringLiteral("@")}};
    QStringList rellenos;
    QList<bool> negritas;
    // `formato` is a key of `formatos`; `letra` and `relleno` are positions in `negritas` and
    // `rellenos`.
    struct Xf { int formato, letra, relleno; };
    QList<Xf> xfs;
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/styles.xml")));
        // The section tells apart elements that share a name: cellStyleXfs also holds xf elements,
        // but a cell's style number counts only those in cellXfs. Each font and fill adds an entry
        // even when plain, which keeps the positions right.
        enum { Nada, Letras, Rellenos, Xfs } seccion = Nada;
        while (!x.atEnd()) {
            x.readNext();
            const auto a = x.attributes();
            if (x.isStartElement()) {
                if (x.name() == u"numFmt")
                    formatos.insert(a.value(QLatin1StringView("numFmtId")).toInt(), a.value(QLatin1StringView("formatCode")).toString());
                else if (x.name() == u"fonts") seccion = Letras;
                else if (x.name() == u"fills") seccion = Rellenos;
                else if (x.name() == u"cellXfs") seccion = Xfs;
                else if (x.name() == u"cellStyleXfs" || x.name() == u"borders") seccion = Nada;
                else if (seccion == Letras && x.name() == u"font") negritas << false;
                else if (seccion == Letras && x.name() == u"b" && !negritas.isEmpty()) negritas.last() = true;
                else if (seccion == Rellenos && x.name() == u"fill") rellenos << QString();
                else if (seccion == Rellenos && x.name() == u"fgColor" && !rellenos.isEmpty())
                    rellenos.last() = a.value(QLatin1StringView("rgb")).toString();
                else if (seccion == Xfs && x.name() == u"xf")
                    xfs << Xf{a.value(QLatin1StringView("numFmtId")).toInt(), a.value(QLatin1StringView("fontId")).toInt(),
                              a.value(QLatin1StringView("fillId")).toInt()};
            }
        }
    }
    QHash<QString, AspectoCelda> r;
    QXmlStreamReader x(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString celda;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            celda = x.attributes().value(QLatin1StringView("r")).toString();
            const QStringView s = x.attributes().value(QLatin1StringView("s"));
            if (s.isEmpty()) continue;
            const Xf xf = xfs.value(s.toInt());
            AspectoCelda &c = r[celda];
            c.formato = formatos.value(xf.formato);
            c.relleno = rellenos.value(xf.relleno);
            c.negrita = negritas.value(xf.letra);
        } else if (x.isStartElement() && x.name() == u"f") {
            // Creates the entry if the cell had no style, so such a cell appears with only its
            // formula set.
            r[celda].formula = x.readElementText();
        }
    }
    return r;
}

QString TextoPdf(const QString &archivo)
{
    QProcess p;
    // The final "-" sends the text to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
