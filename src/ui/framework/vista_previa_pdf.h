#pragma once
// The print preview of a page of the browser pane: the page as the browser
// prints it, a PDF file of the user's temporary folder, shown one page at a
// time (only the page shown is drawn, at the window's zoom) and printed one
// page at a time. The window owns the file: it goes when the window closes.
//
// A long page takes the browser a while to print whole; its first pages,
// printed apart, can be shown meanwhile: the window opens "provisional" on
// them (their last page, which may be cut short, left out; printing waits)
// and takes the whole document when it comes, on the page it is showing.

#include "ui/framework/visor_paginas.h"

#include <functional>

class QAction;
class QPdfDocument;
class QPrinter;

// The first rows of a long page file, to print apart: the text up to the
// end of the first table row that ends past `bytes`. Empty when the page is
// short (under four times that) or has no such row: it is printed whole at once.
QByteArray PrimeraParteDePagina(const QString &pagina, qsizetype bytes);

class VistaPreviaPdf : public VisorPaginas {
    Q_OBJECT
public:
    // `archivoPdf` becomes the window's; `titulo` names the page.
    VistaPreviaPdf(const QString &archivoPdf, const QString &titulo, bool provisional = false, QWidget *padre = nullptr);
    ~VistaPreviaPdf() override;

    int cantidad() const override;
    bool provisional() const { return provisional_; }
    // The whole document in place of the first pages (the file becomes the
    // window's, the earlier one goes). False when it cannot be read: the
    // first pages stay, and the operator is told.
    bool CambiaDocumento(const QString &archivoPdf);
    // The file could be read as a PDF document.
    bool valida() const;
    QString archivo() const { return archivo_; }

    // The print dialog over the printer, with the document's page count:
    // true to print. Tests replace it.
    std::function<bool(QPrinter &, int paginas)> pideImpresora;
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
    QString textoCantidad() const override;

private:
    void habilita();

    QPdfDocument *documento_;
    QString archivo_;
    bool provisional_;
};
