#pragma once
// A page of ours (an HTML file of the page writer) laid out on sheets of
// paper by our own code, for its print preview and its printout: the browser
// would have to lay the whole page out at once, and its memory grows with
// the page's rows.
//
// The layout reads the page's file as a stream, twice: once for the widths
// of each table's columns (as the browser works them out, from the widest
// and the narrowest each cell's text allows), once for where each printed
// page begins. It keeps those widths and where each printed page begins,
// never the rows, so a page of any length holds a few kilobytes of layout;
// a printed page is drawn by reading the file again from where it begins.
// The pages are counted on a thread of their own, about a second for a page
// of a hundred thousand rows; the first ones are known at once.
//
// What it draws is what the page writers write: tables (with their cell
// padding and spacing, widths, column spans, alignment, colours and the
// classes of the page's style sheet), text with bold, italic, underline,
// FONT and links, line breaks, rules and pictures. Unknown tags are passed
// over, their text kept. A table inside a cell is laid out after the cell's
// row, and a cell over several rows takes one: `aproximada()` says the page
// had either, and a short page of that kind is better printed by the
// browser (ImprimeConMaqueta).

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

class MaquetaPagina {
public:
    // Lays out the page file `archivo` on sheets of `hoja`; nothing is read yet.
    MaquetaPagina(const QString &archivo, const QPageLayout &hoja);
    ~MaquetaPagina();   // stops the count
    MaquetaPagina(const MaquetaPagina &) = delete;
    MaquetaPagina &operator=(const MaquetaPagina &) = delete;

    // Counts the printed pages on a thread of its own (once).
    void CuentaAparte() const;
    // Waits for the count until page n can be drawn (0: until the last
    // page), at most `milisegundos` (-1: as long as it takes); whether it
    // can. Starts the count when it has not begun.
    bool Espera(int n = 0, int milisegundos = -1) const;

    // The printed pages that can be drawn so far (a page can be drawn once
    // the next one is known to begin, or the count is over).
    int paginas() const;
    // The count is over: `paginas()` is the page's count.
    bool contada() const;
    // The page file could not be read (the count is over, with no pages).
    QString error() const;
    // The page had a table inside a cell or a cell over several rows.
    bool aproximada() const;
    // The file's bytes read so far by the count, and the file's size.
    qint64 leidos() const;
    qint64 tamano() const;

    const QPageLayout &hoja() const;
    const QString &archivo() const;
    // Draws page n (from 1) on `p`, the paper filling `papel` (in the
    // painter's units). False when the page is not there (yet).
    bool Dibuja(QPainter &p, int n, const QRectF &papel) const;

    struct Datos;

private:
    std::unique_ptr<Datos> d;
};

// Whether the print preview and printout of the page file `archivo` go
// through MaquetaPagina (rather than the browser): every page past
// `kBytesNavegador` bytes, and a shorter one unless it holds what the layout
// draws only roughly (a table inside a cell, a cell over several rows) or
// cannot be read.
bool ImprimeConMaqueta(const QString &archivo);
inline constexpr qint64 kBytesNavegador = 256 * 1024;
