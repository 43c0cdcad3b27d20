/*
 * Writes an .xlsx workbook row by row through libxlsxwriter and puts it in place of the target
 * only once it is proved whole. Abre starts the book on a hidden temporary file beside the target,
 * the cell methods write to its first sheet in row order, and Cierra sets the columns, closes the
 * book, has VerificaLibro read it back and renames it. Datos holds all the state of one open book;
 * a null d means none is open. Any failure in Cierra, a new Abre or the destructor drops the
 * unfinished file and leaves the target as it was.
 */
#include "platform/libro_xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QtEndian>

#include <xlsxwriter.h>
#include <zlib.h>

#include <cstdio>
#include <vector>

// The index counts from 1: 3 reads paleta[2], 0xFF0000 (red). Anything outside 1 to 56 gives -1,
// which formato takes as no color.
int ColorPaleta(int indice)
{
    static const int paleta[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    return indice >= 1 && indice <= 56 ? paleta[indice - 1] : -1;
}

namespace {

// libxlsxwriter reads a color of 0 as "not set", so black has to go in as its own constant.
lxw_color_t color(int rgb) { return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb); }

// The finished file read back whole. The library writes its rows and parts
// to temporary files of its own and does not look at what those writes
// return: a temporary folder that fills up leaves a part cut short inside a
// zip that is otherwise sound. So every member is inflated and checked
// against its size and checksum, every XML part must parse to its end, and
// the sheets must hold every cell that was written.
bool VerificaLibro(const QString &ruta, qint64 celdasEsperadas, QString *motivo)
{
    const auto falla = [&](const QString &m) {
        *motivo = m;
        return false;
    };
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return falla(f.errorString());
    const qint64 tamano = f.size();
    // 22 bytes is the end record of a zip without a comment, the least a zip can hold.
    if (tamano < 22) return falla(QStringLiteral("el archivo esta vacio"));
    // The end of the central directory, searched from the end.
    const qint64 desde = qMax<qint64>(0, tamano - 22 - 65535);
    f.seek(desde);
    const QByteArray cola = f.readAll();
    qsizetype fin = -1;
    // Going backwards finds the last signature in the file first.
    for (qsizetype i = cola.size() - 22; i >= 0; --i)
        if (qFromLittleEndian<quint32>(cola.constData() + i) == 0x06054b50) {
            fin = i;
            break;
        }
    if (fin < 0) return falla(QStringLiteral("el archivo no es una planilla completa"));
    const int entradas = qFromLittleEndian<quint16>(cola.constData() + fin + 10);
    const quint32 tamDirectorio = qFromLittleEndian<quint32>(cola.constData() + fin + 12);
    const quint32 inicioDirectorio = qFromLittleEndian<quint32>(cola.constData() + fin + 16);
    // Added in 64 bits, since two 32-bit values could wrap around and pass the test.
    if (qint64(inicioDirectorio) + tamDirectorio > tamano) return falla(QStringLiteral("el indice de la planilla esta cortado"));
    f.seek(inicioDirectorio);
    const QByteArray dir = f.read(tamDirectorio);
    if (dir.size() != qsizetype(tamDirectorio)) return falla(QStringLiteral("el indice de la planilla esta cortado"));

    qint64 celdas = 0;
    qsizetype p = 0;
    for (int e = 0; e < entradas; ++e) {
        // Each directory entry has 46 fixed bytes and then its name, extra field and comment.
        if (p + 46 > dir.size() || qFromLittleEndian<quint32>(dir.constData() + p) != 0x02014b50)
            return falla(QStringLiteral("el indice de la planilla esta dañado"));
        const char *c = dir.constData() + p;
        const quint16 metodo = qFromLittleEndian<quint16>(c + 10);
        // Checksum and sizes are taken from the directory, because a local header may leave them
        // at zero when the member was written as a stream.
        const quint32 crc = qFromLittleEndian<quint32>(c + 16);
        const quint32 comprimido = qFromLittleEndian<quint32>(c + 20);
        const quint32 original = qFromLittleEndian<quint32>(c + 24);
        const quint16 largoNombre = qFromLittleEndian<quint16>(c + 28);
        const quint16 largoExtra = qFromLittleEndian<quint16>(c + 30);
        const quint16 largoComentario = qFromLittleEndian<quint16>(c + 32);
        const quint32 local = qFromLittleEndian<quint32>(c + 42);
        const QString nombre = QString::fromUtf8(c + 46, largoNombre);
        // For "xl/worksheets/sheet1.xml", 24 bytes of name with no extra field or comment, the
        // next entry starts 70 bytes on.
        p += 46 + largoNombre + largoExtra + largoComentario;

        // The member's data, after its local header.
        f.seek(local);
        const QByteArray cabecera = f.read(30);
        if (cabecera.size() != 30 || qFromLittleEndian<quint32>(cabecera.constData()) != 0x04034b50)
            return falla(QStringLiteral("falta la parte %1").arg(nombre));
        // The local header has its own name and extra lengths, and its extra field may differ from
        // the directory's, so the data's start is worked out from these.
        f.seek(local + 30 + qFromLittleEndian<quint16>(cabecera.constData() + 26) +
               qFromLittleEndian<quint16>(cabecera.constData() + 28));
        if (metodo != 0 && metodo != Z_DEFLATED) return falla(QStringLiteral("la parte %1 no se puede leer").arg(nombre));

        const bool xml = nombre.endsWith(QStringLiteral(".xml")) || nombre.endsWith(QStringLiteral(".rels"));
        const bool hoja = nombre.startsWith(QStringLiteral("xl/worksheets/"));
        QXmlStreamReader lector;
        z_stream z{};
        // Negative window bits mean raw deflate: a zip member carries no zlib header or trailer.
        if (metodo == Z_DEFLATED && inflateInit2(&z, -MAX_WBITS) != Z_OK) return falla(QStringLiteral("sin memoria"));
        uLong suma = crc32(0L, Z_NULL, 0);
        quint64 leidos = 0;
        quint32 quedan = comprimido;
        QByteArray entrada, salida(1 << 16, Qt::Uninitialized);
        // An empty stored member never enters the read loop, so it counts as finished from the
        // start. A deflated one is finished only when inflate reports the end of its stream.
        bool terminada = metodo != Z_DEFLATED && comprimido == 0;
        // Takes each block of plain bytes once and in order: it extends the checksum and the
        // length, and feeds XML parts to the parser, so a large sheet is checked without holding
        // it whole in memory.
        const auto consume = [&](const char *datos, qsizetype n) {
            suma = crc32(suma, reinterpret_cast<const Bytef *>(datos), uInt(n));
            leidos += quint64(n);
            if (!xml) return;
            lector.addData(QByteArray(datos, n));
            while (!lector.atEnd()) {
                const QXmlStreamReader::TokenType t = lector.readNext();
                // Invalid here may only mean that the block ended in the middle of the document;
                // the next addData lets the parser go on. Whether it was a real error is decided
                // after the last block.
                if (t == QXmlStreamReader::Invalid) break;
                if (hoja && t == QXmlStreamReader::StartElement && lector.name() == u"c") ++celdas;
            }
        };
        bool rota = false;
        while (quedan > 0 && !rota) {
            entrada = f.read(qMin<quint32>(quedan, 1 << 16));
            // The file ended before the compressed size given by the directory was read.
            if (entrada.isEmpty()) {
                rota = true;
                break;
            }
            quedan -= quint32(entrada.size());
            if (metodo != Z_DEFLATED) {
                consume(entrada.constData(), entrada.size());
                terminada = quedan == 0;
                continue;
            }
            z.next_in = reinterpret_cast<Bytef *>(entrada.data());
            z.avail_in = uInt(entrada.size());
            while (z.avail_in > 0 && !terminada) {
                z.next_out = reinterpret_cast<Bytef *>(salida.data());
                z.avail_out = uInt(salida.size());
                const int r = inflate(&z, Z_NO_FLUSH);
                if (r != Z_OK && r != Z_STREAM_END) {
                    rota = true;
                    break;
                }
                // avail_out is the room left in the buffer: with 60000 of 65536 bytes still free,
                // this call gave 5536.
                consume(salida.constData(), salida.size() - qsizetype(z.avail_out));
                terminada = r == Z_STREAM_END;
            }
        }
        // No return stands between inflateInit2 and this line, so zlib's memory is released for a
        // broken member too.
        if (metodo == Z_DEFLATED) inflateEnd(&z);
        if (rota || !terminada || leidos != original || suma != crc)
            return falla(QStringLiteral("la parte %1 quedo incompleta").arg(nombre));
        if (xml) {
            // Malformed XML is caught here; a document that stops before its root element closes
            // is caught by the next test.
            if (lector.hasError() && lector.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                return falla(QStringLiteral("la parte %1 quedo cortada").arg(nombre));
            if (!lector.atEnd() || lector.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                return falla(QStringLiteral("la parte %1 quedo cortada").arg(nombre));
        }
    }
    // Catches rows that were lost while the XML around them still closed properly.
    if (celdas != celdasEsperadas)
        return falla(QStringLiteral("faltan celdas (%1 de %2)").arg(celdas).arg(celdasEsperadas));
    return true;
}

} // namespace

// Lives from Abre until Cierra or Descarta. Destroying it also deletes the temporary file, unless
// its automatic removal was turned off.
struct LibroXlsx::Datos {
    std::unique_ptr<QTemporaryFile> parcial;
    QByteArray ruta, carpetaTemporal;
    lxw_workbook *libro = nullptr;
    lxw_worksheet *hoja = nullptr;
    // The formats belong to libro and are freed when it closes, so none may be used after that.
    std::vector<std::pair<EstiloCelda, lxw_format *>> estilos;
    // The highest row accepted so far, -1 before the first; celda refuses anything above it on the
    // sheet.
    int ultimaFila = -1;
    // The cells written: those of the rows before the last one, and the
    // columns of the last one (a cell written twice counts once).
    qint64 celdas = 0;
    int filaAbierta = -1;
    QSet<int> columnasFila;
    QMap<int, double> anchos;
    QMap<int, QString> formatosColumna;
    // Lengths in characters, gathered by mide and used only when AjustaColumnas was asked for.
    QHash<int, qsizetype> largos;   // the longest content of each column
    bool ajusta = false;
    bool apaisado = false;

    // Gives the one library format for a style, making it the first time the style is seen; equal
    // styles share it, so the book does not gain a format per cell. Negative colors and a size of
    // 0 or less leave the library's defaults.
    lxw_format *formato(const EstiloCelda &e)
    {
        for (const auto &[estilo, f] : estilos)
            if (estilo == e) return f;
        lxw_format *f = workbook_add_format(libro);
        if (!e.formatoNumero.isEmpty()) format_set_num_format(f, e.formatoNumero.toUtf8().constData());
        if (e.negrita) format_set_bold(f);
        if (e.colorLetra >= 0) format_set_font_color(f, color(e.colorLetra));
        if (e.relleno >= 0) {
            // In a solid pattern the foreground color is the one that fills the cell.
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, color(e.relleno));
        }
        if (e.bordes) format_set_border(f, LXW_BORDER_THIN);
        if (e.tamanoLetra > 0) format_set_font_size(f, e.tamanoLetra);
        estilos.emplace_back(e, f);
        return f;
    }

    // Counts only cells the library accepted, for VerificaLibro to compare. Writing (0,0), (0,1),
    // (0,1) again and (1,0) leaves celdas at 2 and one column in the set: 3 cells expected.
    bool escrita(lxw_error e, int fila, int columna)
    {
        if (e != LXW_NO_ERROR) return false;
        if (fila != filaAbierta) {
            celdas += columnasFila.size();
            columnasFila.clear();
            filaAbierta = fila;
        }
        columnasFila.insert(columna);
        return true;
    }
};

LibroXlsx::LibroXlsx() = default;

LibroXlsx::~LibroXlsx()
{
    Descarta();
}

// Drops a book still open, unsaved, before starting the new one. The target itself is not touched
// here.
bool LibroXlsx::Abre(const QString &archivo, int hojas, QString *error)
{
    Descarta();
    auto falla = [&](const QString &motivo) {
        if (error) *error = motivo;
        // Failures here come before there is a workbook, so dropping d is enough and nothing needs
        // closing.
        d.reset();
        return false;
    };
    archivo_ = archivo;
    d = std::make_unique<Datos>();
    const QFileInfo destino(archivo);
    // In the target's own folder, so that the final rename stays within one file system.
    // "ventas.xlsx" gives ".ventas.xlsx." and six random characters.
    d->parcial = std::make_unique<QTemporaryFile>(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() +
                                                  QStringLiteral(".XXXXXX"));
    if (!d->parcial->open()) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, d->parcial->errorString()));
    // Closed because the library opens the file itself by name; the file stays on disk and is
    // still removed with d.
    d->parcial->close();
    d->ruta = QFile::encodeName(d->parcial->fileName());
    d->carpetaTemporal = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options opciones{};
    // In this mode the library keeps only the current row in memory and writes it out when a later
    // row starts, which is why celda insists on row order.
    opciones.constant_memory = LXW_TRUE;
    opciones.tmpdir = d->carpetaTemporal.data();
    d->libro = workbook_new_opt(d->ruta.constData(), &opciones);
    if (!d->libro) return falla(QStringLiteral("No se pudo crear la planilla %1").arg(archivo));
    // At least one sheet is made, even for 0 or less. Only the first receives cells; the others
    // stay empty.
    for (int i = 0; i < qMax(1, hojas); ++i) {
        lxw_worksheet *h = workbook_add_worksheet(d->libro, nullptr);
        if (!d->hoja) d->hoja = h;
    }
    return true;
}

bool LibroXlsx::abierto() const
{
    return d && d->libro;
}

// Every write passes here first. Rows may repeat but not go back: after row 7, row 7 is accepted
// and row 5 refused. Columns within a row may come in any order.
bool LibroXlsx::celda(int fila, int columna)
{
    if (!abierto() || fila < 0 || fila >= kMaxFilas || columna < 0 || columna >= kMaxColumnas) return false;
    if (fila < d->ultimaFila) return false;
    d->ultimaFila = fila;
    return true;
}

void LibroXlsx::mide(int columna, qsizetype largo)
{
    // A column not seen before starts at 0.
    qsizetype &l = d->largos[columna];
    l = qMax(l, largo);
}

// Text over the limit is cut and still reported as written, because the library would refuse the
// whole cell.
bool LibroXlsx::Texto(int fila, int columna, const QString &texto, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    // A cell holds at most 32767 characters.
    const QString t = texto.left(32767);
    mide(columna, t.size());
    return d->escrita(worksheet_write_string(d->hoja, lxw_row_t(fila), lxw_col_t(columna), t.toUtf8().constData(),
                                             d->formato(estilo)),
                      fila, columna);
}

bool LibroXlsx::Numero(int fila, int columna, double valor, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    // The width is estimated from two decimals plus two characters, whatever the style shows:
    // 1234.5 counts as "1234.50", 7 + 2 = 9.
    mide(columna, QString::number(valor, 'f', 2).size() + 2);
    return d->escrita(worksheet_write_number(d->hoja, lxw_row_t(fila), lxw_col_t(columna), valor, d->formato(estilo)),
                      fila, columna);
}

// Stored as a serial number, so it looks like a date only if the style's formatoNumero is a date
// format.
bool LibroXlsx::FechaHora(int fila, int columna, const QDateTime &valor, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    mide(columna, qMax<qsizetype>(estilo.formatoNumero.size(), 10));
    // Milliseconds go in as a fraction: 30 s and 250 ms become 30.25.
    lxw_datetime x{valor.date().year(), valor.date().month(), valor.date().day(), valor.time().hour(),
                   valor.time().minute(), valor.time().second() + valor.time().msec() / 1000.0};
    return d->escrita(worksheet_write_datetime(d->hoja, lxw_row_t(fila), lxw_col_t(columna), &x, d->formato(estilo)),
                      fila, columna);
}

// The library does not calculate: valor is stored as the formula's result, for programs that show
// the file without recalculating it.
bool LibroXlsx::Formula(int fila, int columna, const QString &formula, double valor, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    mide(columna, QString::number(valor, 'f', 2).size() + 2);
    return d->escrita(worksheet_write_formula_num(d->hoja, lxw_row_t(fila), lxw_col_t(columna),
                                                  formula.toUtf8().constData(), d->formato(estilo), valor),
                      fila, columna);
}

// The library ignores a blank cell without a format; formato returns one even for a plain style,
// so the cell is written and counted.
bool LibroXlsx::Vacia(int fila, int columna, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    return d->escrita(worksheet_write_blank(d->hoja, lxw_row_t(fila), lxw_col_t(columna), d->formato(estilo)), fila,
                      columna);
}

// Kept until Cierra, where an adjusted width replaces it for columns with measured content. Above
// 255 it is lowered to 255; a negative width is ignored.
void LibroXlsx::AnchoColumna(int columna, double ancho)
{
    if (abierto() && columna >= 0 && columna < kMaxColumnas && ancho >= 0) d->anchos[columna] = qMin(ancho, 255.0);
}

// A cell's own format goes before its column's, so this shows in the cells that were not written.
void LibroXlsx::FormatoColumna(int columna, const QString &formatoNumero)
{
    if (abierto() && columna >= 0 && columna < kMaxColumnas) d->formatosColumna[columna] = formatoNumero;
}

void LibroXlsx::AjustaColumnas()
{
    if (abierto()) d->ajusta = true;
}

void LibroXlsx::Apaisado()
{
    if (abierto()) d->apaisado = true;
}

// Whatever the result, the book is no longer open afterwards. On failure the temporary file is
// gone and *error, if given, says why.
bool LibroXlsx::Cierra(QString *error)
{
    auto falla = [&](const QString &motivo) {
        if (error) *error = motivo;
        Descarta();
        return false;
    };
    if (!abierto()) return falla(QStringLiteral("La planilla %1 no esta abierta").arg(archivo_));
    // Widths and column formats are the sheet's column list, written with it.
    QMap<int, double> anchos = d->anchos;
    // Two characters of margin, kept between 4 and 255: a longest text of 12 gives 14, one of 1
    // gives 4.
    if (d->ajusta)
        for (auto it = d->largos.cbegin(); it != d->largos.cend(); ++it)
            anchos[it.key()] = qMin(255.0, qMax(4.0, double(it.value()) + 2));
    QList<int> columnas = anchos.keys();
    // Columns with a format but no width join the list and get the library's default width below.
    for (int c : d->formatosColumna.keys())
        if (!columnas.contains(c)) columnas << c;
    for (int c : columnas) {
        lxw_format *f = nullptr;
        if (d->formatosColumna.contains(c)) {
            EstiloCelda e;
            e.formatoNumero = d->formatosColumna.value(c);
            f = d->formato(e);
        }
        worksheet_set_column(d->hoja, lxw_col_t(c), lxw_col_t(c), anchos.value(c, LXW_DEF_COL_WIDTH), f);
    }
    if (d->apaisado) worksheet_set_landscape(d->hoja);
    const lxw_error e = workbook_close(d->libro);
    // workbook_close frees the book even when it fails, so the pointer is cleared before falla,
    // whose Descarta would otherwise close it again.
    d->libro = nullptr;
    if (e != LXW_NO_ERROR)
        return falla(QStringLiteral("No se pudo escribir la planilla %1: %2").arg(archivo_, QString::fromUtf8(lxw_strerror(e))));
    // What the library wrote through its own temporary files, checked before
    // the new file takes the earlier one's place.
    QString motivo;
    // columnasFila still holds the last row, which no later row has moved into celdas.
    if (!VerificaLibro(QFile::decodeName(d->ruta), d->celdas + d->columnasFila.size(), &motivo))
        return falla(QStringLiteral("No se pudo escribir la planilla %1: %2. Puede que no haya lugar en la carpeta "
                                    "temporal (%3); la planilla anterior quedo como estaba.")
                         .arg(archivo_, motivo, QDir::toNativeSeparators(QDir::tempPath())));
    const QFileInfo destino(archivo_);
    // On POSIX systems rename replaces an existing target in one step, so a reader finds either
    // the old book or the new one.
    if (std::rename(d->ruta.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0)
        return falla(QStringLiteral("No se pudo reemplazar %1").arg(archivo_));
    d->parcial->setAutoRemove(false);   // it now is the target
    d.reset();
    return true;
}

// Does nothing when no book is open, so it may be called at any time and more than once.
void LibroXlsx::Descarta()
{
    if (!d) return;
    if (d->libro) {
        // Closing writes the partial file, which the temporary file then removes.
        workbook_close(d->libro);
        d->libro = nullptr;
    }
    d.reset();
}
