/*
 * Runs the detail viewer windows, which share one shell and differ by a MiembroVisor table and a
 * page writer. A viewer's Mostrar passes its writer to muestra, which settles the file, sets the
 * title, writes the style sheet and the page, and navigates to it. A link followed in the page
 * comes back as a command, is decided by DecideEnlaceVisor and carried out by accion through the
 * table of openers in AperturasVisores. That table is what joins the windows to each other, and it
 * is filled on first use. Mostrar comes before show, so a window appears with its page already
 * asked for.
 */
#include "vouchers/viewer/frm_visor_detalle.h"

#include "core/errores.h"
#include "core/menu_exes.h"
#include "core/sesion.h"
#include "pages/archivo_pagina.h"
#include "pages/cls_cons_cptes_vtas.h"
#include "platform/proceso.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "sending/frm_enviar.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/toolbars/twips.h"
#include "platform/basedatos.h"
#include "vouchers/viewer/pagina_asiento.h"
#include "vouchers/viewer/pagina_comprobante.h"
#include "vouchers/viewer/pagina_recibo.h"
#include "vouchers/viewer/pagina_stock.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");

void noDisponible(const QString &que)
{
    Cajas().Muestra(que + QStringLiteral(" todavia no esta disponible."), EstiloCaja::Informacion, kAviso);
}

// The tool bar's buttons, in order: key, tool tip, picture.
struct Boton {
    // Serves as the action's object name and as the word Toolbar1_ButtonClick compares, so both
    // sides must change together.
    const char *clave;
    const char *tip;
    QStyle::StandardPixmap imagen;
    // Icon theme name, tried first; `imagen` is the fallback when the theme has no such icon.
    const char *tema;
};
// A key added here also needs a branch in Toolbar1_ButtonClick, which does nothing for a key it
// does not know.
const Boton kBotones[] = {
    {"BUSCAR_TEXTO", "Buscar Texto", QStyle::SP_FileDialogContentsView, "edit-find"},
    {"VISTA_PRELIMINAR", "Vista Preliminar", QStyle::SP_FileDialogDetailedView, "document-print-preview"},
    {"IMPRIMIR", "Imprimir", QStyle::SP_DialogSaveButton, "document-print"},
    {"IMPR_CFG", "Configurar Impresora", QStyle::SP_FileDialogListView, "document-page-setup"},
    {"MAIL", "Enviar Via Mail", QStyle::SP_ArrowForward, "mail-send"},
    {"CONSULTAR", "Consultar", QStyle::SP_MessageBoxQuestion, "system-search"},
    {"SALIR", "Salir", QStyle::SP_DialogCloseButton, "application-exit"},
};

// The measures are in twips, 1440 to the inch: at 96 dots per inch, 9540 by 6720 becomes 636 by
// 448 pixels. With hojaDetalle off, the page and the sheet of clsConsCptesVtas go straight into
// the work folder, not into its "detalle" subfolder.
const MiembroVisor kComprobante{
    .visor = VisorDetalle::Comprobante,
    .nombre = QStringLiteral("FrmConsCpteVtasDetalle"),
    .captionInicial = QStringLiteral("Detalle del Comprobante"),
    .prefijoCaption = QStringLiteral("Detalle del Comprobante "),
    .archivoPagina = QStringLiteral("FrmConsCpteVtasDetalle.htm"),
    .hojaDetalle = false,
    .mail = true,
    .ventana = {9540, 6720},
    .barra = {0, 0, 4545, 570},
    .panel = {120, 600, 5745, 5895},
};

const MiembroVisor kComprobanteAnterior{
    .visor = VisorDetalle::ComprobanteAnterior,
    .nombre = QStringLiteral("FrmControlDiferenciasCBTEDetalle"),
    .captionInicial = QStringLiteral("Detalle del Comprobante"),
    .prefijoCaption = QStringLiteral("Detalle del Comprobante "),
    .archivoPagina = QStringLiteral("FrmControlDiferenciasCBTEDetalle.htm"),
    .hojaDetalle = true,
    .mail = false,
    .ventana = {8895, 6750},
    .barra = {0, 120, 4545, 570},
    .panel = {-15, 720, 5745, 5895},
};

const MiembroVisor kAsiento{
    .visor = VisorDetalle::Asiento,
    .nombre = QStringLiteral("FrmControlDiferenciasCBTECTABLE"),
    .captionInicial = QStringLiteral("Detalle del Comprobante Contable"),
    .prefijoCaption = QStringLiteral("Detalle del Comprobante Contable "),
    .archivoPagina = QStringLiteral("FrmControlDiferenciasCBTECTABLE.htm"),
    .hojaDetalle = true,
    .mail = false,
    .ventana = {8895, 6750},
    .barra = {0, 120, 4545, 570},
    .panel = {-15, 720, 5745, 5895},
};

// The prefix stops at "Detalle de " because the voucher type follows it directly: type CB gives a
// title beginning "Detalle de CB ".
const MiembroVisor kRecibo{
    .visor = VisorDetalle::Recibo,
    .nombre = QStringLiteral("FrmControlDiferenciasRECIBODetalle"),
    .captionInicial = QStringLiteral("Detalle del Recibo"),
    .prefijoCaption = QStringLiteral("Detalle de "),
    .archivoPagina = QStringLiteral("FrmControlDiferenciasRECIBODetalle.htm"),
    .hojaDetalle = true,
    .mail = false,
    .ventana = {8790, 6660},
    .barra = {0, 120, 4545, 570},
    .panel = {0, 720, 6105, 5895},
};

const MiembroVisor kStock{
    .visor = VisorDetalle::Stock,
    .nombre = QStringLiteral("FrmControlDiferenciasTCSTOCK"),
    .captionInicial = QStringLiteral("Detalle del Comprobante"),
    .prefijoCaption = QStringLiteral("Detalle del Comprobante "),
    .archivoPagina = QStringLiteral("FrmControlDiferenciasTCSTOCK.htm"),
    .hojaDetalle = true,
    .mail = false,
    .ventana = {8895, 6750},
    .barra = {0, 120, 4545, 570},
    .panel = {-15, 840, 5745, 5895},
};

// paginaDelLlamador makes the file name a fixed one that the caller fills: this window neither
// reserves, writes nor removes that file. The title prefix is empty because muestra leaves the
// title alone when it gets no writer.
const MiembroVisor kPopUp{
    .visor = VisorDetalle::PopUp,
    .nombre = QStringLiteral("FrmControlDiferenciasPopUp"),
    .captionInicial = QStringLiteral("Detalle de cuenta"),
    .prefijoCaption = QString(),
    .archivoPagina = QStringLiteral("FrmControlDiferenciasPopUp.htm"),
    .hojaDetalle = true,
    .mail = true,
    .paginaDelLlamador = true,
    .ventana = {7770, 6405},
    .barra = {0, 120, 4545, 570},
    .panel = {0, 720, 5745, 5895},
};

// The article program, when it is installed beside this one; otherwise the
// operator is told so.
void abreArticulo(const QString &codigo)
{
    // The code becomes an item of the article program's launch text, whose
    // items ";" separates and "@" names: such a code would add items to it.
    if (codigo.contains(u';') || codigo.contains(u'@')) {
        Cajas().Muestra(QStringLiteral("El codigo de articulo ") + codigo.trimmed() +
                            QStringLiteral(" contiene \";\" o \"@\" y no se puede abrir en el programa de articulos."),
                        EstiloCaja::Exclamacion, kAviso);
        return;
    }
    const QString programa = ResuelveEjecutable(DLL_Sistema::CarpetaPrograma(), QStringLiteral("v_deskora.exe"));
    if (!QFileInfo(programa).isFile()) {
        Cajas().Muestra(QStringLiteral("El programa de articulos (v_deskora) no esta instalado junto a este programa."),
                        EstiloCaja::Informacion, kAviso);
        return;
    }
    QString extra;
    qint64 resultado = 0;
    // The width 25 matches LargoEnlace::Articulo, the longest article code a link may carry; keep
    // the two in step.
    MenuExes(QStringLiteral("shell:v_deskora @idarticulo=") + DLL_Utilidades::FormateaCodigo(codigo, 25), extra,
             resultado);
}

// For the shared windows, which may already be open behind others: show() does nothing to a
// visible window, so raising and activating are needed too.
void muestraAlFrente(QWidget &v)
{
    v.show();
    v.raise();
    v.activateWindow();
}

// Type, a blank, then the rest run together: "FC", "0001", "00000123" and "A" give "FC
// 000100000123A".
QString claveCaption(const QString &iTc, const QString &iSucursal, const QString &iNumero, const QString &iLetra)
{
    return iTc + u' ' + iSucursal + iNumero + iLetra;
}

} // namespace

// ---- the shell ----------------------------------------------------------------

FrmVisorDetalle::FabricaPanel &FrmVisorDetalle::fabricaPanel()
{
    // Returned by reference so that another factory can be put in its place. The constructor calls
    // it once per window, so a change reaches only windows built afterwards.
    static FabricaPanel fabrica = [](QWidget *padre) { return CreaNavegadorWeb(padre); };
    return fabrica;
}

// The order matters: creaControles takes over the pane's widget, so navegador_ must exist first,
// and the resize comes after both because acomoda moves the tool bar and the pane.
FrmVisorDetalle::FrmVisorDetalle(MiembroVisor miembro, QWidget *parent)
    : QWidget(parent, Qt::Window), miembro_(std::move(miembro))
{
    // The openers that create a window with `new` keep no pointer to it; closing the window is
    // what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The windows still open when the program ends go before its browser
    // profile does.
    static const bool alSalir = [] {
        // The static initialiser runs once, with the first viewer built, so aboutToQuit gets one
        // connection however many windows follow.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] {
                // The windows are collected before the first is deleted. Deleting one may take a
                // child viewer with it; its QPointer then turns null, and deleting null does
                // nothing.
                QList<QPointer<FrmVisorDetalle>> abiertas;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *v = qobject_cast<FrmVisorDetalle *>(w)) abiertas << v;
                for (const QPointer<FrmVisorDetalle> &v : abiertas) delete v.data();
            });
        return true;
    }();
    Q_UNUSED(alSalir);
    setObjectName(miembro_.nombre);
    setWindowTitle(miembro_.captionInicial);
    navegador_ = fabricaPanel()(this);
    creaControles();
    resize(Twips::TwipsAPixeles(miembro_.ventana.width()), Twips::TwipsAPixeles(miembro_.ventana.height()));
    EjecutaIgnorandoErrores({
        [&] { AplicarEstiloFormulario(this); },
        [&] { AsignaIconoFormulario(this); },
    });
}

// ArchivoPagina is still empty if muestra never ran, and then there is no file to remove.
FrmVisorDetalle::~FrmVisorDetalle()
{
    // The page goes with the window that showed it (the caller's stays).
    if (!ArchivoPagina.isEmpty() && !miembro_.paginaDelLlamador) QFile::remove(ArchivoPagina);
}

// Builds the bar, then the pane, then the shortcuts; acomoda comes last because it places both the
// bar and the pane.
void FrmVisorDetalle::creaControles()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(24, 24));
    for (const Boton &b : kBotones) {
        const QString clave = QString::fromLatin1(b.clave);
        QAction *a = Toolbar1->addAction(QIcon::fromTheme(QString::fromLatin1(b.tema), style()->standardIcon(b.imagen)),
                                         QString::fromLatin1(b.tip));
        a->setObjectName(clave);
        a->setToolTip(QString::fromLatin1(b.tip));
        // The key is captured by value because the connection outlives this turn of the loop.
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
        // The buttons that have nothing to do in this window are shown off,
        // and say why.
        const bool sinMail = clave == u"MAIL" && !miembro_.mail;
        // CONSULTAR is off in every viewer; MAIL is off only where the member's `mail` is false.
        if (sinMail || clave == u"CONSULTAR") {
            a->setEnabled(false);
            a->setToolTip(a->toolTip() + (sinMail ? QStringLiteral(" (esta ventana no envia su pagina por correo)")
                                                  : QStringLiteral(" (esta ventana no tiene consultas)")));
        }
    }

    QWidget *pane = navegador_->widget();
    // acomoda gives the pane's position in window coordinates, so the pane must be a direct child
    // of this window, whatever parent the factory chose.
    pane->setParent(this);
    pane->setObjectName(QStringLiteral("wbExplorer"));
    // Links enter here: the pane emits the address it refused, and the handler decides what it
    // opens.
    connect(navegador_.get(), &PanelNavegador::comando, this, &FrmVisorDetalle::wbExplorer_BeforeNavigate2);
    connect(navegador_.get(), &PanelNavegador::aviso, this,
            [](const QString &t) { Cajas().Muestra(t, EstiloCaja::Informacion, kAviso); });

    // The window sees these keys before the pane: find, and the Cancel key
    // (Ctrl+Break), which closes the window.
    auto *buscar = new QShortcut(QKeySequence::Find, this);
    // Goes through the button's handler, so the key and the button behave alike.
    connect(buscar, &QShortcut::activated, this, [this] { Toolbar1_ButtonClick(QStringLiteral("BUSCAR_TEXTO")); });
    // Ctrl+Break can reach Qt as Key_Cancel or as Ctrl with Pause, so each form gets its own
    // shortcut.
    for (const QKeySequence &k : {QKeySequence(Qt::Key_Cancel), QKeySequence(Qt::CTRL | Qt::Key_Pause)}) {
        auto *cancelar = new QShortcut(k, this);
        connect(cancelar, &QShortcut::activated, this, &QWidget::close);
    }
    acomoda();
}

// The pane fills the window below the tool bar; its top never moves.
void FrmVisorDetalle::acomoda()
{
    // A minimised window keeps its last layout; the next resize after it is restored arranges it
    // again.
    if (isMinimized()) return;
    Toolbar1->setGeometry(Twips::APixeles(miembro_.barra));
    // Worked in twips, as in the member tables. For the entry viewer at its first size, 8895 by
    // 6750 with a bar 570 high, the pane gets 8895 - 130 = 8765 wide and 6750 - 410 - 570 + 50 =
    // 5820 high.
    const double ancho = Twips::PixelesATwips(width()) - 130;
    const double alto = Twips::PixelesATwips(height()) - 410 - miembro_.barra.height() + 50;
    if (ancho <= 0 || alto <= 0) return;   // too small: the pane keeps its size
    // Only the top of the member's panel rectangle is used here; the left edge is always 0 and the
    // size comes from the window.
    navegador_->widget()->setGeometry(Twips::APixeles(QRectF(0, miembro_.panel.top(), ancho, alto)));
}

void FrmVisorDetalle::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    acomoda();
}

// Covers a Cancel key that arrives as a plain key press rather than through the shortcut. Other
// keys go to QWidget, which keeps its usual handling of them.
void FrmVisorDetalle::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Cancel) close();
    else QWidget::keyPressEvent(evento);
}

// Accepting the event lets close() go on to WA_DeleteOnClose, and the destructor then removes the
// window's page.
void FrmVisorDetalle::closeEvent(QCloseEvent *evento)
{
    hide();
    evento->accept();
}

// The common path of each Mostrar. The steps depend on each other in this order: the work folder
// gives `carpeta`, that gives ArchivoPagina, and the sheet and page must be on disk before the
// pane is sent there. An empty `escribe` means that the page was already written by the caller:
// the title and the file are left alone, but the sheet is still written.
void FrmVisorDetalle::muestra(const QString &clave, const std::function<void(const QString &ruta)> &escribe)
{
    QString carpeta;
    EjecutaIgnorandoErrores({
        [&] { CarpetaTrabajo = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal()); },
        [&] { carpeta = miembro_.hojaDetalle ? CarpetaPaginasDetalle(CarpetaTrabajo) : CarpetaTrabajo; },
        [&] {
            // This must give the same path as PaginaCuenta, where the caller wrote the page; both
            // join the "detalle" folder and archivoPagina.
            if (miembro_.paginaDelLlamador) ArchivoPagina = carpeta + miembro_.archivoPagina;
            // This window's own file, kept for its later pages.
            else if (ArchivoPagina.isEmpty() || !QFileInfo::exists(ArchivoPagina))
                ArchivoPagina = ReservaArchivoPagina(carpeta, miembro_.archivoPagina);
        },
        [&] {
            // Prefix and key together read, for instance, "Detalle del Comprobante FC
            // 000100000123A".
            if (escribe) setWindowTitle(miembro_.prefijoCaption + clave);
        },
        [&] {
            // The sheet goes into the page's own folder because the page head names it without a
            // path. A window needs just one of the two sheet writers, chosen by its member.
            if (miembro_.hojaDetalle) {
                if (!hojaDetalle_) hojaDetalle_ = std::make_unique<clsVedeRozo_HTM>();
                hojaDetalle_->writeStyleCSS(carpeta);
            } else {
                if (!hojaClientes_) hojaClientes_ = std::make_unique<clsConsCptesVtas>();
                hojaClientes_->writeStyleCSS(carpeta);
            }
        },
        [&] {
            // The writer is called before muestra returns, which is why the lambdas of the Mostrar
            // methods may capture their arguments by reference.
            if (escribe) escribe(ArchivoPagina);
        },
        [&] { Navegar(ArchivoPagina); },
    });
}

// fromLocalFile turns the path into a file URL and takes care of characters such as "#", which
// would otherwise start a fragment. accion also uses this to show the current page again.
void FrmVisorDetalle::Navegar(const QString &ruta)
{
    EjecutaIgnorandoErrores({[&] { navegador_->Navega(QUrl::fromLocalFile(ruta)); }});
}

// Takes the keys of kBotones in any letter case. CONSULTAR has no branch, so it does nothing even
// if called directly.
void FrmVisorDetalle::Toolbar1_ButtonClick(const QString &clave)
{
    const auto es = [&clave](const char *k) { return clave.compare(QLatin1StringView(k), Qt::CaseInsensitive) == 0; };
    EjecutaIgnorandoErrores({[&] {
        if (es("IMPRIMIR")) {
            navegador_->Imprimir();
        } else if (es("BUSCAR_TEXTO")) {
            // The focus moves to the pane first, since a click on the bar may have left it
            // elsewhere.
            navegador_->widget()->setFocus();
            navegador_->BuscarTexto();
        } else if (es("VISTA_PRELIMINAR")) {
            navegador_->VistaPreliminar();
        } else if (es("IMPR_CFG")) {
            navegador_->ConfigurarPagina();
        } else if (es("MAIL")) {
            // The button is disabled in these windows, but a direct call with this key would still
            // arrive here.
            if (!miembro_.mail) return;
            const AperturasVisor &a = AperturasVisores();
            if (a.EnviarMail_Especial) a.EnviarMail_Especial(QString(), ArchivoPagina);
        } else if (es("SALIR")) {
            // The deletion set off by WA_DeleteOnClose is deferred to the event loop, so the
            // object still exists when this call returns.
            close();
        }
    }});
}

// Three steps: LeeEnlaceVisor splits the address, DecideEnlaceVisor picks the target for this kind
// of viewer, and accion opens it. A complete, valid "FC" link opens the older voucher viewer:
// modally from the main voucher viewer, without blocking from the receipt viewer.
void FrmVisorDetalle::wbExplorer_BeforeNavigate2(const QUrl &url)
{
    // The pane has already refused to go there: the link is a command.
    EjecutaIgnorandoErrores({[&] { accion(DecideEnlaceVisor(miembro_.visor, LeeEnlaceVisor(url))); }});
}

// Carries out a decision already made and checked. It reaches the other windows only through the
// AperturasVisores table, so replacing an entry there changes what a link opens.
void FrmVisorDetalle::accion(const AccionEnlaceVisor &a)
{
    const AperturasVisor &ap = AperturasVisores();
    // Calls the opener, or tells the operator that the detail is not available when the entry is
    // empty.
    const auto abre = [&a](const std::function<void(const ArgumentosVisor &)> &f, const QString &que) {
        if (f) f(a.args);
        else noDisponible(que);
    };
    switch (a.destino) {
    // Both leave the current page in place, since the pane has not moved.
    case AccionEnlaceVisor::Navegar:
    case AccionEnlaceVisor::Nada:
        break;
    case AccionEnlaceVisor::Invalido:
        Cajas().Muestra(QStringLiteral("El enlace de la pagina no es valido."), EstiloCaja::Exclamacion, kAviso);
        break;
    case AccionEnlaceVisor::ComprobanteAnterior:
        // Only the account viewer asks for shared windows, and its sales links are never modal, so
        // dropping a.modal on the shared route loses nothing.
        if (a.compartida) abre(ap.comprobanteAnteriorCompartido, QStringLiteral("El detalle del comprobante"));
        else if (ap.comprobanteAnterior) ap.comprobanteAnterior(a.args, a.modal);
        break;
    case AccionEnlaceVisor::Recibo:
        abre(a.compartida ? ap.reciboCompartido : ap.recibo, QStringLiteral("El detalle del recibo"));
        break;
    case AccionEnlaceVisor::Stock: abre(ap.stock, QStringLiteral("El detalle del movimiento de stock")); break;
    // The entry viewer has a single opener, so this target uses the shared window whether or not
    // `compartida` is set.
    case AccionEnlaceVisor::Asiento: abre(ap.asiento, QStringLiteral("El detalle del asiento contable")); break;
    case AccionEnlaceVisor::Articulo:
        if (ap.articulo) ap.articulo(a.articulo);
        break;
    case AccionEnlaceVisor::Cuenta:
        // An account of the chart shows the page again.
        if (existeCuenta(a.args.cuenta)) Navegar(ArchivoPagina);
        break;
    }
}

// Only whether a row comes back counts; the selected columns are not read. The code travels as a
// bound parameter, so its characters cannot alter the statement. A failed query goes to
// LanzaErrorBase and is kept apart from an account that does not exist.
bool FrmVisorDetalle::existeCuenta(const QString &cuenta)
{
    Recordset rs;
    DLL_BaseDatos &base = Contexto().gBase();
    if (!base.AbreRecordset(QStringLiteral("select  descripcion, titulo from MA_CUENTAS  with(nolock) where codigo=?"),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {cuenta}))
        LanzaErrorBase(base);
    return !rs.vacio();
}

// ---- the voucher viewers ----------------------------------------------------------

FrmConsCpteVtasDetalle::FrmConsCpteVtasDetalle(QWidget *parent) : FrmVisorDetalle(kComprobante, parent) {}

FrmConsCpteVtasDetalle::~FrmConsCpteVtasDetalle() = default;

// Uses the Principal writer and passes an empty account, which only the older viewer's Mostrar
// takes as an argument.
void FrmConsCpteVtasDetalle::Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero,
                                     const QString &iLetra, bool EsVenta)
{
    muestra(claveCaption(iTc, iSucursal, iNumero, iLetra), [&](const QString &ruta) {
        PaginaComprobante pagina(Contexto().gBase(),
                                 {EscritorComprobante::Principal, iTc, iSucursal, iNumero, iLetra, EsVenta, QString()});
        // EsSPNL selects the other page layout and is read while the page is written, so it must
        // be set before Mostrar is called.
        if (EsSPNL) pagina.GenerarSolicitudPNL(ruta);
        else pagina.Generar(ruta);
    });
}

FrmControlDiferenciasCBTEDetalle::FrmControlDiferenciasCBTEDetalle(QWidget *parent)
    : FrmVisorDetalle(kComprobanteAnterior, parent)
{
}

void FrmControlDiferenciasCBTEDetalle::Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero,
                                               const QString &iLetra, bool EsVenta, const QString &Cuenta)
{
    muestra(claveCaption(iTc, iSucursal, iNumero, iLetra), [&](const QString &ruta) {
        PaginaComprobante(Contexto().gBase(),
                          {EscritorComprobante::Anterior, iTc, iSucursal, iNumero, iLetra, EsVenta, Cuenta})
            .Generar(ruta);
    });
}

FrmControlDiferenciasCBTECTABLE::FrmControlDiferenciasCBTECTABLE(QWidget *parent) : FrmVisorDetalle(kAsiento, parent) {}

// iCuenta may be empty: the entry links of the account viewer clear it, while those of the older
// voucher viewer can carry one.
void FrmControlDiferenciasCBTECTABLE::Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero,
                                              const QString &iLetra, const QString &iCuenta)
{
    muestra(claveCaption(iTc, iSucursal, iNumero, iLetra), [&](const QString &ruta) {
        PaginaAsiento(Contexto().gBase(), {iTc, iSucursal, iNumero, iLetra, iCuenta}).Generar(ruta);
    });
}

FrmControlDiferenciasRECIBODetalle::FrmControlDiferenciasRECIBODetalle(QWidget *parent) : FrmVisorDetalle(kRecibo, parent)
{
}

// When a link opens this window EsVenta keeps its default, true, because DecideEnlaceVisor sets it
// only for the sales and purchase groups. The stock viewer's links behave the same.
void FrmControlDiferenciasRECIBODetalle::Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero,
                                                 const QString &iLetra, bool EsVenta)
{
    muestra(claveCaption(iTc, iSucursal, iNumero, iLetra), [&](const QString &ruta) {
        PaginaRecibo(Contexto().gBase(), {iTc, iSucursal, iNumero, iLetra, EsVenta}).Generar(ruta);
    });
}

FrmControlDiferenciasTCSTOCK::FrmControlDiferenciasTCSTOCK(QWidget *parent) : FrmVisorDetalle(kStock, parent) {}

void FrmControlDiferenciasTCSTOCK::Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero,
                                           const QString &iLetra, bool EsVenta)
{
    muestra(claveCaption(iTc, iSucursal, iNumero, iLetra), [&](const QString &ruta) {
        PaginaStock(Contexto().gBase(), {iTc, iSucursal, iNumero, iLetra, EsVenta}).Generar(ruta);
    });
}

FrmControlDiferenciasPopUp::FrmControlDiferenciasPopUp(QWidget *parent) : FrmVisorDetalle(kPopUp, parent) {}

// Tells the caller where to write the account page, and creates the folder on the way. The page
// has to be there before Mostrar, which only navigates to it.
QString FrmControlDiferenciasPopUp::PaginaCuenta()
{
    return CarpetaPaginasDetalle(DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal())) +
           kPopUp.archivoPagina;
}

// Keeps the parameters in the window and passes no writer, so muestra shows the caller's file as
// it stands.
void FrmControlDiferenciasPopUp::Mostrar(const ParametrosCuenta &parametros)
{
    parametros_ = parametros;
    muestra(QString(), {});
}

// ---- opening ---------------------------------------------------------------------

AperturasVisor &AperturasVisores()
{
    // Built on the first call and handed out by reference, so a replaced entry holds for each
    // later link in all viewers.
    static AperturasVisor a = [] {
        AperturasVisor r;
        // Each call makes a new window, so several vouchers can be open side by side. The modality
        // is set before show() because Qt applies it when a window is shown.
        r.comprobanteAnterior = [](const ArgumentosVisor &g, bool modal) {
            auto *v = new FrmControlDiferenciasCBTEDetalle;
            v->Mostrar(g.tc, g.sucursal, g.numero, g.letra, g.EsVenta, g.cuenta);
            if (modal) v->setWindowModality(Qt::ApplicationModal);
            v->show();
        };
        r.articulo = abreArticulo;
        r.EnviarMail_Especial = [](const QString &cuenta, const QString &arch) {
            FrmEnviar::Instancia().EnviarMail_Especial(cuenta, arch);
        };
        r.recibo = [](const ArgumentosVisor &g) {
            auto *v = new FrmControlDiferenciasRECIBODetalle;
            v->Mostrar(g.tc, g.sucursal, g.numero, g.letra, g.EsVenta);
            v->show();
        };
        r.stock = [](const ArgumentosVisor &g) {
            auto *v = new FrmControlDiferenciasTCSTOCK;
            v->Mostrar(g.tc, g.sucursal, g.numero, g.letra, g.EsVenta);
            v->show();
        };
        // Reuses one window: the next entry replaces the one on show, normally in the same page
        // file, and the window comes to the front.
        r.asiento = [](const ArgumentosVisor &g) {
            FrmControlDiferenciasCBTECTABLE &v = FrmControlDiferenciasCBTECTABLE::Instancia();
            v.Mostrar(g.tc, g.sucursal, g.numero, g.letra, g.cuenta);
            muestraAlFrente(v);
        };
        r.comprobanteAnteriorCompartido = [](const ArgumentosVisor &g) {
            FrmControlDiferenciasCBTEDetalle &v = FrmControlDiferenciasCBTEDetalle::Instancia();
            v.Mostrar(g.tc, g.sucursal, g.numero, g.letra, g.EsVenta, g.cuenta);
            muestraAlFrente(v);
        };
        r.reciboCompartido = [](const ArgumentosVisor &g) {
            FrmControlDiferenciasRECIBODetalle &v = FrmControlDiferenciasRECIBODetalle::Instancia();
            v.Mostrar(g.tc, g.sucursal, g.numero, g.letra, g.EsVenta);
            muestraAlFrente(v);
        };
        return r;
    }();
    return a;
}

// Opens the main voucher viewer directly, without the openers' table. It too is a shared window,
// so a second voucher replaces the first.
void MuestraDetalleComprobante(const QString &iTc, const QString &iSucursal, const QString &iNumero,
                               const QString &iLetra, bool EsVenta)
{
    FrmConsCpteVtasDetalle &v = FrmConsCpteVtasDetalle::Instancia();
    v.Mostrar(iTc, iSucursal, iNumero, iLetra, EsVenta);
    muestraAlFrente(v);
}
