#pragma once
// Printing plain lines of text on the system printer: the default printer
// when there is one, otherwise a PDF file. Positions are in twips from the
// page's top left corner; each line moves down by the height of its font,
// and a line that reaches one inch above the printable bottom starts a new
// page at the top position again.

#include <QString>
#include <QVector>

struct LineaImpresa {
    QString texto;
    int puntos = 10;            // "Arial" at this size
    bool cortaPagina = true;    // a new page may follow this line
};

struct ResultadoImpresion {
    bool ok = false;
    QString archivo;   // the PDF written (no printer), or empty
    QString error;     // why it failed, for the operator
    int paginas = 0;
};

// Prints the lines as one document named `documento`. With no printer
// installed (or with `pdf` forced) the document goes to the file `pdf`.
// `izquierda` and `arriba` are the position of every line's start and of
// the first line of each page.
ResultadoImpresion ImprimeLineasTexto(const QVector<LineaImpresa> &lineas, const QString &documento,
                                      const QString &pdf, bool forzarPdf = false, int izquierda = 100,
                                      int arriba = 1000);
