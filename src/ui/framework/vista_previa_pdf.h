#pragma once
// The print preview of a short page of the browser pane that our own layout
// draws only roughly (vista_previa_pagina.h shows the others): the page as
// the browser prints it, a PDF file of the user's temporary folder, shown
// one page at a time (only the page shown is drawn, at the window's zoom)
// and printed one page at a time. The window owns the file: it goes when
// the window closes.

#include "ui/framework/visor_paginas.h"

#include <functional>

class QAction;
class QPdfDocument;
class QPrinter;

class VistaPreviaPdf : public VisorPaginas {
    Q_OBJECT
public:
    // `archivoPdf` becomes the window's; `titulo` names the page.
    VistaPreviaPdf(const QString &archivoPdf, const QString &titulo, QWidget *padre = nullptr);
    ~VistaPreviaPdf() override;

    int cantidad() const override;
    // The file could be read as a PDF document.
    bool valida() const;
    QString archivo() const { return archivo_; }

    QAction *accionImprimir;

    // The resolution pages are printed at, at most (dots per inch): a page
    // is drawn whole before it goes to the printer.
    static constexpr int kDpiImpresion = 300;

public slots:
    // Through the print dialog; the pages it asks for.
    void Imprime();

public:
    // Pages desde to hasta (from 1; 0: the first / the last) on a printer
    // ready to start, one page drawn at a time at up to kDpiImpresion. An
    // error text, empty on success.
    QString ImprimeEn(QPrinter &impresora, int desde, int hasta) const;

protected:
    double anchoPulgadas(int n) const override;
    QImage dibujaPagina(int n, double dpi) const override;

private:
    QPdfDocument *documento_;
    QString archivo_;
};
