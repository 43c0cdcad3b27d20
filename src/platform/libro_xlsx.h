#pragma once
// A spreadsheet (.xlsx) written with libxlsxwriter, row by row so that memory
// stays flat as the rows grow. The workbook goes to a new file beside the
// target, which takes the target's place only when it is complete: an
// earlier file of that name is never lost to a write that fails half way.
//
// Rows and columns count from 0, as libxlsxwriter counts them; cells go in
// row order (a row written after a later one is refused).

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

// How a cell looks. Colours are 0xRRGGBB.
struct EstiloCelda {
    QString formatoNumero;        // Excel's code ("#,##0.00", "@", "dd/mm/yyyy"); empty: General
    bool negrita = false;
    int colorLetra = -1;          // -1: the default (black)
    int relleno = -1;             // -1: none
    bool bordes = false;          // a thin line on the four sides
    double tamanoLetra = 11;

    bool operator==(const EstiloCelda &o) const = default;
};

// The colour of an index of Excel's standard 56-colour palette (5 is blue,
// 15 light grey); -1 for 0 and indexes outside it (no fill).
int ColorPaleta(int indice);

class LibroXlsx {
public:
    LibroXlsx();
    ~LibroXlsx();   // a workbook not closed is discarded, the target untouched
    LibroXlsx(const LibroXlsx &) = delete;
    LibroXlsx &operator=(const LibroXlsx &) = delete;

    // Starts the workbook of `archivo` with `hojas` sheets (at least one);
    // the cells go to the first. False, with the reason, when the new file
    // cannot be made.
    bool Abre(const QString &archivo, int hojas = 1, QString *error = nullptr);
    bool abierto() const;
    QString archivo() const { return archivo_; }

    // The cells. False when the cell is outside the sheet or comes before a
    // row already finished.
    bool Texto(int fila, int columna, const QString &texto, const EstiloCelda &estilo = {});
    bool Numero(int fila, int columna, double valor, const EstiloCelda &estilo = {});
    bool FechaHora(int fila, int columna, const QDateTime &valor, const EstiloCelda &estilo = {});
    // A formula (English notation, "=SUM(D3:D25)") with the value it gives,
    // which programs that do not recalculate on opening show.
    bool Formula(int fila, int columna, const QString &formula, double valor, const EstiloCelda &estilo = {});
    // An empty cell that shows the style (a fill, a border).
    bool Vacia(int fila, int columna, const EstiloCelda &estilo);

    // Column width in characters; a column's own number format.
    void AnchoColumna(int columna, double ancho);
    void FormatoColumna(int columna, const QString &formatoNumero);
    // Every column as wide as its longest content (widths set so far give way).
    void AjustaColumnas();
    // The sheet prints in landscape.
    void Apaisado();

    static constexpr int kMaxFilas = 1048576;
    static constexpr int kMaxColumnas = 16384;

    // Finishes the workbook and puts it in the target's place. False, with
    // the reason, when it cannot be written or moved (the target is then as
    // it was).
    bool Cierra(QString *error = nullptr);
    // Drops the unfinished workbook; the target is left as it was.
    void Descarta();

private:
    struct Datos;
    std::unique_ptr<Datos> d;
    QString archivo_;
    bool celda(int fila, int columna);
    void mide(int columna, qsizetype largo);
};
