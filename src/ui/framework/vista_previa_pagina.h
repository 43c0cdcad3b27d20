#pragma once
// The print preview of a page of ours (MaquetaPagina): its printed pages
// drawn one at a time, when shown, at the window's zoom, and printed one at
// a time; the page count grows while the layout counts them ("Página 1 de
// 40 o más (contando...)"), which takes about a second for a page of a
// hundred thousand rows. Printing is there at once: it waits for the count
// if it is not over.

#include "ui/framework/visor_paginas.h"

#include <QPageLayout>

#include <functional>
#include <memory>

class MaquetaPagina;
class QPrinter;
class QTimer;

class VistaPreviaPagina : public VisorPaginas {
    Q_OBJECT
public:
    // `pagina` is the page file (it stays where it is); `titulo` names it;
    // `hoja` is the paper and its margins.
    VistaPreviaPagina(const QString &pagina, const QString &titulo, const QPageLayout &hoja, QWidget *padre = nullptr);
    ~VistaPreviaPagina() override;

    int cantidad() const override;
    // Every page has been counted.
    bool contada() const;
    const MaquetaPagina &maqueta() const { return *maqueta_; }

    QAction *accionImprimir;

public slots:
    // Through the print dialog; the pages it asks for.
    void Imprime();

protected:
    double anchoPulgadas(int n) const override;
    QImage dibujaPagina(int n, double dpi) const override;
    QString textoCantidad() const override;

private:
    void mira();

    std::unique_ptr<MaquetaPagina> maqueta_;
    QTimer *cuenta_;
    int vistas_ = -1;   // the count the window last showed
};

// Pages desde to hasta (from 1; 0: the first / the last) of the page file
// `pagina` on a printer ready to start, laid out on its paper
// (MaquetaPagina). An error text, empty on success.
QString ImprimePagina(const QString &pagina, QPrinter &impresora, int desde, int hasta);
