#pragma once
// The one writer of the generated HTML pages (the style sheets they link are
// written by core/hoja_estilo.h).
//
// A page is written line by line to its file (each line ended by CR LF),
// through a buffer of a few tens of kilobytes, so that a page of many rows
// needs no more memory than a handful of them. The buffer goes to the file
// in whole pages of the system's file cache (the few bytes after the last
// whole page wait for the next time): a write that ends inside a page of
// the cache costs the system that page twice over.
// What goes into a line is either markup of our own (`Marcado`, written as it
// stands) or a value (a QString or QVariant, HTML-escaped on the way in).
// Escaping is therefore the default: text from the database can only reach a
// page through the escaping path, and markup has to be asked for by name.
//
//   EscritorPagina w;
//   w.Abre(ruta);
//   w << u"<TD CLASS=TableRow>"_html << rs.valor("DESCRIPCION") << u"</TD>"_html;
//   w.FinLinea();
//   w.Cierra();
//
// The files are in ISO-8859-1, as the page heads declare. Escaped values
// keep to ASCII (every other character becomes a character reference), so a
// page reads the same whatever encoding the browser settles on.
//
// Failures raise ErrorEjecucion to the caller's error trap: a file that does
// not open (75), a write on a closed writer (52) or a write that fails (61).
// A write that fails (the disk is full) is raised once: the writer then
// takes the rest of the page without writing it, and its close ends the
// page with what fitted and a visible line saying that it is incomplete
// (room for that line is made by giving up the last lines written).

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>

class Currency;

// Markup of our own, written as it stands.
class Marcado {
public:
    explicit Marcado(QString texto) : texto_(std::move(texto)) {}
    const QString &texto() const { return texto_; }

private:
    QString texto_;
};

// A literal's characters live for the whole run: the markup refers to them
// without copying.
inline Marcado operator""_html(const char16_t *s, std::size_t n)
{
    return Marcado(QString::fromRawData(reinterpret_cast<const QChar *>(s), qsizetype(n)));
}

// Markup of our own as ISO-8859-1 bytes, written as it stands with no
// conversion: the fixed pieces of the rows of a long page, where a
// character literal's conversion on each use is much of the page's cost.
class MarcadoLatin1 {
public:
    constexpr explicit MarcadoLatin1(QByteArrayView bytes) : bytes_(bytes) {}
    QByteArrayView bytes() const { return bytes_; }

private:
    QByteArrayView bytes_;
};

inline MarcadoLatin1 operator""_htmlb(const char *s, std::size_t n)
{
    return MarcadoLatin1(QByteArrayView(s, qsizetype(n)));
}

// Text as HTML: "&", "<", ">", '"' and "'" escaped, and every character
// outside printable ASCII (controls other than tab, CR and LF included) as a
// numeric character reference. Good for element text and quoted attributes.
QString EscapaHtml(QStringView texto);

// The text of a value as the pages show it when no format is named: Null
// and invalid give "", numbers their plain form with the locale's decimal
// symbol (doubles in at most 15 significant digits), dates "dd/mm/yyyy"
// (with " hh:mm:ss" when there is a time).
QString TextoValor(const QVariant &valor);

// An amount as the pages show it: two decimals, rounded half to even, the
// locale's decimal symbol and thousands separator (3 gives "3,00",
// 570618.2 gives "570.618,20" in es_AR, "570,618.20" in en_US).
QString TextoImporte(const Currency &importe);
// A value as a page cell shows it: amounts and floating-point numbers
// (sums, computed columns) as TextoImporte does, anything else as TextoValor.
QString TextoMostrado(const QVariant &valor);
// The amount of a value as the pages total it: numbers and amounts as they
// are, texts read as amounts (DLL_Utilidades::ConvierteMoneda), Null as 0.
Currency ImporteDeValor(const QVariant &valor);

// What FormatoImporte(decimales, miles) writes for an amount, as the page
// writer writes that text (escaped), made straight into a page's line: the
// separators of the locale of the moment it is made, escaped once.
class ImporteEnPagina {
public:
    // `decimales` as FormatoImporte settled them (its decimales()).
    ImporteEnPagina(int decimales, bool miles);
    int decimales() const { return n_; }
    // The bytes of `importe` in `destino` (room for largoMaximo() of them);
    // how many.
    qsizetype escribe(const Currency &importe, char *destino) const;
    qsizetype largoMaximo() const { return largoMaximo_; }

private:
    int n_ = 0;
    bool miles_ = true;
    QByteArray miles_b_, decimal_b_;
    qsizetype largoMaximo_ = 0;
};

namespace ErrorPagina {
inline constexpr int ArchivoCerrado = 52;   // bad file name or number
inline constexpr int DiscoLleno = 61;
inline constexpr int AccesoArchivo = 75;    // path/file access error
}

class EscritorPagina {
public:
    EscritorPagina() = default;
    ~EscritorPagina();
    EscritorPagina(const EscritorPagina &) = delete;
    EscritorPagina &operator=(const EscritorPagina &) = delete;

    // A page gets the notice of an incomplete page; a plain text (a style
    // sheet) never does.
    enum class Contenido { Pagina, Texto };

    // Opens the file for output, replacing what it held.
    void Abre(const QString &archivo, Contenido contenido = Contenido::Pagina);
    // Writes what is pending and closes; harmless when not open. A page
    // marked incomplete, or whose writing failed, ends with the notice. A
    // write failure already raised is not raised again.
    void Cierra();
    bool abierto() const { return archivo_.isOpen(); }
    QString archivo() const { return archivo_.fileName(); }
    // A write failed (and was raised): the rest of the page is not written.
    bool fallida() const { return fallida_; }
    // The page ends early: its close adds a line saying so and why.
    void Incompleta(const QString &motivo);

    // What is written after it is taken back unless it is confirmed: a step
    // of a page that fails leaves nothing half written. While one is open
    // the lines stay in memory.
    class PuntoControl {
    public:
        explicit PuntoControl(EscritorPagina &w);
        ~PuntoControl();
        PuntoControl(const PuntoControl &) = delete;
        PuntoControl &operator=(const PuntoControl &) = delete;
        // Keeps what was written (and hands it to the file when due).
        void Confirma();

    private:
        EscritorPagina &w_;
        bool activo_ = true;
    };

    EscritorPagina &operator<<(const Marcado &marcado);
    Q_ALWAYS_INLINE EscritorPagina &operator<<(MarcadoLatin1 marcado)
    {
        if (exigeAbierto()) std::memcpy(hueco(marcado.bytes().size()), marcado.bytes().data(), size_t(marcado.bytes().size()));
        return *this;
    }
    EscritorPagina &operator<<(const QString &valor);    // escaped
    EscritorPagina &operator<<(const QVariant &valor);   // TextoMostrado, escaped
    // A value's text in UTF-8, escaped as the QString form is.
    void agregaTextoUtf8(QByteArrayView utf8);
    // What `formato` writes for `importe` (the text of FormatoImporte, escaped).
    void agregaImporte(const ImporteEnPagina &formato, const Currency &importe)
    {
        if (!exigeAbierto()) return;
        char *d = hueco(formato.largoMaximo());
        linea_.data_ptr().size -= formato.largoMaximo() - formato.escribe(importe, d);
        linea_.data_ptr().data()[linea_.size()] = '\0';
    }
    // A date of the engine ("yyyy-MM-dd", with " hh:mm", ":ss" or ".zzz"
    // after it, as teska::leeFechaIso reads it) as the pages show it,
    // "dd/mm/yyyy" with " hh:mm:ss" when there is a time (teska::textoFecha):
    // false, with nothing written, for a text that is no such date.
    bool agregaFechaIso(QByteArrayView iso);
    // A bare literal must say whether it is markup or a value.
    EscritorPagina &operator<<(const char *) = delete;

    // Ends the current line with CR LF and hands it to the file.
    void FinLinea();
    // Markup that ends the current line, then the line's end: `<< marcado`
    // and FinLinea() in one step (the cells of a long page's rows).
    Q_ALWAYS_INLINE void FinLinea(MarcadoLatin1 marcado)
    {
        if (!exigeAbierto()) return;
        const qsizetype n = marcado.bytes().size();
        char *d = hueco(n + 2);
        std::memcpy(d, marcado.bytes().data(), size_t(n));
        d[n] = '\r';
        d[n + 1] = '\n';
        // A control point keeps its lines until it is settled.
        if (linea_.size() >= kBufferPagina && retenido_ < 0) vuelca();
    }
    // A whole line of markup.
    void Linea(const Marcado &marcado);
    Q_ALWAYS_INLINE void Linea(MarcadoLatin1 marcado)
    {
        *this << marcado;
        FinLinea();
    }
    // Lines of markup, one after the other (style sheets, fixed blocks).
    void Lineas(const QStringList &lineas);

    // ---- sheets
    // The browser pane cannot hold a page of unbounded size, so a long page
    // is also written as sheets: files beside the page of at most
    // `filasPorHoja` rows each. Each sheet opens with the page's head and,
    // where it goes on with a table, what opens that table again (its
    // captions); it ends with that table closed and links to the sheets
    // before and after it. The last sheet ends as the page does. The page
    // file itself is written whole, as it is without sheets; a page of no
    // more rows than one sheet holds has no sheets: it is shown itself (the
    // first sheet, when shorter, holds that much less).
    //
    // The page's writer says where its head ends (FinCabeceraHoja), what
    // opens the current table again on a new sheet and what closes it
    // (IniciaContextoHoja ... FinContextoHoja: those lines go to the page as
    // well), and where each row begins (InicioFila): a sheet ends only
    // before a row, outside a control point. A sheet that cannot be written
    // ends the sheets (their files go): the page stays whole.
    struct Hojas {
        QString pagina;
        QStringList archivos;     // the sheets complete so far, in order
        bool completa = false;    // the page is finished: `archivos` are all its sheets
    };
    struct OpcionesHojas {
        int filasPorHoja = 0;     // 0: no sheets
        // Told as each sheet is complete and, once more, when the page ends
        // (with `completa` set, and no sheets for a page of one).
        std::function<void(const Hojas &)> aviso;
        // The rows of the first sheet, when fewer (0: as the others): the
        // pane lays out a few hundred rows in a fraction of a second, so a
        // short first sheet puts the page's first rows on screen sooner.
        int filasPrimeraHoja = 0;
    };
    // For the pages opened after it.
    void PonHojas(const OpcionesHojas &opciones) { opcionesHojas_ = opciones; }
    void FinCabeceraHoja();
    void IniciaContextoHoja();
    void FinContextoHoja(const Marcado &cierre);
    void InicioFila();
    // The sheets written so far (none while the page fits in one).
    const QStringList &hojas() const { return hojas_; }
    // The file of sheet `numero` (from 1) of the page `pagina`: beside it,
    // its name with "_hoja<numero>" before the extension.
    static QString ArchivoHoja(const QString &pagina, int numero);

private:
    // Room for `n` more bytes at the end of the lines not yet written: the
    // buffer grows by them (and keeps its closing zero); what goes there is
    // the caller's to write.
    Q_ALWAYS_INLINE char *hueco(qsizetype n)
    {
        QByteArray::DataPointer &d = linea_.data_ptr();
        if (d.needsDetach() || d.freeSpaceAtEnd() <= n) agrandaLinea(n);
        char *p = linea_.data_ptr().data() + linea_.data_ptr().size;
        linea_.data_ptr().size += n;
        p[n] = '\0';
        return p;
    }
    void agrandaLinea(qsizetype n);
    void agrega(QStringView texto);
    void agregaEscapado(QStringView texto);
    void vuelca();
    // False when nothing is to be written: the writer failed (the call is
    // passed over), or it is closed (raises 52).
    bool exigeAbierto() const { return escribible_ || exigeAbiertoLento(); }
    bool exigeAbiertoLento() const;
    void falla();
    void terminaIncompleta();
    // What the page file holds so far; nullopt when it cannot be read back.
    std::optional<QByteArray> leePagina();
    void cortaHoja();
    bool escribeHoja(QByteArrayView bytes);
    void cierraHoja(QByteArrayView final);
    void dejaHojas();
    void avisaHojas(bool completa);
    QByteArray enlacesHoja(int numero, bool anterior, bool siguiente) const;
    // What of linea_ goes to a file of which `escrito` bytes are written:
    // its end when the file would then end on a page of the file cache.
    static qsizetype finAlineado(qint64 escrito, qsizetype desde, qsizetype hasta);
    static constexpr qsizetype kBufferPagina = 64 * 1024;
    static constexpr qint64 kPaginaCache = 4096;
    QFile archivo_;
    bool escribible_ = false;   // open and not failed: what each piece written asks first
    QByteArray linea_;   // the lines not yet handed to the file
    qsizetype enPagina_ = 0;   // the bytes of linea_ that are in the page file already
    Contenido contenido_ = Contenido::Pagina;
    bool fallida_ = false;
    QString motivoIncompleta_;
    qsizetype retenido_ = -1;   // the start of what an open control point may take back
    // Sheets.
    OpcionesHojas opcionesHojas_;
    bool conHojas_ = false;       // this page is being cut into sheets
    bool cabeceraLista_ = false;
    QFile hoja_;                  // the sheet being written, from the second on
    QStringList hojas_;
    int filasHoja_ = 0;           // rows begun on the current sheet
    qsizetype enHoja_ = 0;        // the bytes of linea_ that are in the sheet already
    QByteArray cabeceraHoja_, contextoHoja_, cierreHoja_;
    qsizetype inicioContexto_ = -1;   // where the context being written began in linea_
    QByteArray contextoNuevo_;        // the part of it handed to the file already
};
