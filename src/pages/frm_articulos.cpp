/*
 * Shows the sale lines of one article as an HTML page in a top-level window filled by a browser
 * pane. Callers obtain the shared window from Instancia and then call Mostrar, which writes the
 * style sheet and the page into the temporary folder and points the pane at the page. The page
 * body and the account level arithmetic come from shared page routines; the methods here supply
 * the database, the environment and the file names. Closing the shared window gives up the pointer
 * to it, so the next Instancia call builds another.
 */
#include "pages/frm_articulos.h"

#include "pages/archivo_pagina.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "ui/framework/estilo_formulario.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The QPointer turns null by itself when the window is destroyed, so the address cannot dangle
// even if closeEvent never ran.
QPointer<FrmArticulos> &instancia()
{
    static QPointer<FrmArticulos> v;
    return v;
}

// Twips at the screen's 96 dots per inch.
int Pixeles(int twips) { return twips / 15; }

} // namespace

FrmArticulos::FabricaPanel &FrmArticulos::fabricaPanel()
{
    // The constructor calls this factory once per window, so a replacement has to be stored before
    // the window is created; panes already made keep their kind.
    static FabricaPanel fabrica = [](QWidget *padre) { return CreaNavegadorWeb(padre); };
    return fabrica;
}

FrmArticulos::FrmArticulos(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmArticulos"));
    setWindowTitle(QStringLiteral("Artículos Vendidos"));
    navegador_ = fabricaPanel()(this);
    navegador_->widget()->setObjectName(QStringLiteral("wbExplorer"));
    auto *caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(navegador_->widget());
    // 10320 and 7200 twips give 688 by 480 pixels.
    resize(Pixeles(10320), Pixeles(7200));
    Form_Load();
}

FrmArticulos::~FrmArticulos() = default;

FrmArticulos &FrmArticulos::Instancia()
{
    if (!instancia()) {
        instancia() = new FrmArticulos;
        // Set on the shared window alone: Qt frees it after closing, while a window constructed
        // directly stays with its creator.
        instancia()->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *instancia();
}

FrmArticulos *FrmArticulos::InstanciaActual()
{
    return instancia().data();
}

void FrmArticulos::Form_Load()
{
    // The session is open before any window shows: only the look is applied.
    EjecutaIgnorandoErrores({[&] { AplicarEstiloFormulario(this); }});
}

void FrmArticulos::Mostrar(const QString &Cuenta_Desde, const QString &Cuenta_Hasta, const QString &Fecha_Desde,
                           const QString &Fecha_Hasta, const QString &IdArticulo)
{
    CarpetaTrabajo = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal());
    ArchivoPagina = CarpetaTrabajo + QStringLiteral("FrmArticulos.htm");
    setWindowTitle(QStringLiteral("Detalle del Articulo ") + IdArticulo);
    // The sheet goes into the folder that will hold the page, because the page header links it by
    // bare file name.
    writeStyleCSS(CarpetaTrabajo);
    writeHTML(ArchivoPagina, QString(), QString(), Cuenta_Desde, Cuenta_Hasta, Fecha_Desde, Fecha_Hasta, IdArticulo);
    // A page of this run: removed when the run ends, unless this window still shows it.
    PaginasCorrida::Registra(ArchivoPagina);
    PaginasCorrida::Muestra(this, ArchivoPagina);
    EjecutaIgnorandoErrores({[&] { navegador_->Navega(QUrl::fromLocalFile(ArchivoPagina)); }});
}

ResultadoPagina FrmArticulos::writeHTML(const QString &strNombreArchivo, const QString &Titulo, const QString &,
                                        const QString &Cuenta_Desde, const QString &Cuenta_Hasta,
                                        const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                        const QString &IdArticulo)
{
    // A null base falls back to the session's database at each call, so base may be set at any
    // time before Mostrar. The unnamed subtitle argument is ignored.
    return EscribePaginaArticulosVendidos(base ? *base : Contexto().gBase(), strNombreArchivo, Titulo, Cuenta_Desde,
                                          Cuenta_Hasta, Fecha_Desde, Fecha_Hasta, IdArticulo, entorno);
}

void FrmArticulos::writeStyleCSS(const QString &strDirectorio)
{
    EjecutaIgnorandoErrores(
        {[&] { EscribeHojaEstilo(strDirectorio, QStringLiteral("Style_VedeROZO.css"), LineasEstiloArticulos()); }});
}

QString FrmArticulos::getCabeceraHTML(const QString &Titulo, bool blnWithFrames) const
{
    return CabeceraHTML(FamiliaCabecera::Articulos, Titulo, blnWithFrames);
}

// The level ends are read again on each call, here and in the two methods below, so no copy is
// held in the window.
QString FrmArticulos::ObtenerColorNivel(const QString &Cuenta) const
{
    return ColorNivelCuenta(Cuenta, LeePosicionesNivelesCuentas());
}

int FrmArticulos::ObtenerProximaCuenta(const QString &Cuenta) const
{
    return ProximaCuentaNivel(Cuenta, LeePosicionesNivelesCuentas());
}

int FrmArticulos::ObtenerAnteriorCuenta(const QString &Cuenta) const
{
    return AnteriorCuentaNivel(Cuenta, LeePosicionesNivelesCuentas());
}

void FrmArticulos::keyPressEvent(QKeyEvent *evento)
{
    // The Cancel key (Ctrl+Break, which some keyboards give as Ctrl+Pause)
    // unloads the window; Escape does not.
    const bool cancelar = evento->key() == Qt::Key_Cancel ||
                          (evento->key() == Qt::Key_Pause && evento->modifiers().testFlag(Qt::ControlModifier));
    if (cancelar) close();
    else QWidget::keyPressEvent(evento);
}

void FrmArticulos::closeEvent(QCloseEvent *evento)
{
    // Unloaded: the next article link makes and loads a fresh window.
    hide();
    // Deletion on close is deferred, so the QPointer would still lead to this closing window for a
    // while. The comparison keeps a separately constructed window from clearing the shared one.
    if (instancia() == this) instancia() = nullptr;
    evento->accept();
}
