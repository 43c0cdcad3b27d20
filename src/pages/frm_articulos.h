#pragma once
// FrmArticulos, "Artículos Vendidos": every sale line of one article to an
// account within a period, as a page in a browser pane of its own. The main
// window's article links open it; one window serves every such link (a
// further link rewrites its page), and closing it lets the next link make
// a fresh one.

#include "pages/marco_pagina.h"
#include "pages/paginas_articulos.h"
#include "ui/framework/navegador.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class DLL_BaseDatos;

class FrmArticulos : public QWidget {
    Q_OBJECT
public:
    explicit FrmArticulos(QWidget *parent = nullptr);
    ~FrmArticulos() override;

    // The shared window, created (and loaded) on first use.
    static FrmArticulos &Instancia();
    static FrmArticulos *InstanciaActual();
    // Where the window gets its browser pane; tests put a pane of their own.
    using FabricaPanel = std::function<std::unique_ptr<PanelNavegador>(QWidget *padre)>;
    static FabricaPanel &fabricaPanel();

    // The work folder (the user's temporary folder, with its separator) and
    // the page file, "FrmArticulos.htm" in it; set by Mostrar.
    QString CarpetaTrabajo;
    QString ArchivoPagina;
    // The database the page reads; none: the session's.
    DLL_BaseDatos *base = nullptr;
    EntornoPagina entorno;

    // Writes the page for the bounds (empty: no bound) and loads it into the
    // pane, captioned "Detalle del Articulo " and the code. The window is
    // shown by the caller.
    void Mostrar(const QString &Cuenta_Desde, const QString &Cuenta_Hasta, const QString &Fecha_Desde,
                 const QString &Fecha_Hasta, const QString &IdArticulo);
    ResultadoPagina writeHTML(const QString &strNombreArchivo, const QString &Titulo, const QString &Subtitulo,
                              const QString &Cuenta_Desde, const QString &Cuenta_Hasta, const QString &Fecha_Desde,
                              const QString &Fecha_Hasta, const QString &IdArticulo);
    // The window's style sheet, Style_VedeROZO.css, into the folder.
    void writeStyleCSS(const QString &strDirectorio);
    QString getCabeceraHTML(const QString &Titulo, bool blnWithFrames) const;
    QString ObtenerColorNivel(const QString &Cuenta) const;
    int ObtenerProximaCuenta(const QString &Cuenta) const;
    int ObtenerAnteriorCuenta(const QString &Cuenta) const;

    PanelNavegador &wbExplorer() { return *navegador_; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void Form_Load();
    std::unique_ptr<PanelNavegador> navegador_;
};
