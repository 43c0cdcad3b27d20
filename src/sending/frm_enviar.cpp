/*
 * Composes an e-mail in a modeless form that exists once, sends it, logs the result and stores the
 * recipient as a contact. Openers set the public fields and the boxes; the first access to a box
 * loads the form. cmdSend_Click runs EnviarKoMail, which hands over to EnviarDesdeOutLook or fills
 * a ComponenteCorreo in order: connection, sender, recipients, bodies, attachments, send. Descarga
 * empties and hides the form without destroying it, and cargado_ tells whether the next access
 * must load it again. While enviando_ or subiendo_ is set, keys, toolbar and closing are refused,
 * because the network work runs under a nested event loop.
 */
#include "sending/frm_enviar.h"

#include "core/archivos.h"
#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/exportar.h"
#include "core/sentencias.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "sending/contactos_envio.h"
#include "sending/cuenta_correo.h"
#include "sending/lectura_pagina.h"
#include "sending/registro_envio.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/framework/mensaje_temporal.h"
#include "ui/framework/navegador.h"
#include "ui/search/consulta.h"
#include "ui/toolbars/twips.h"
#include "ui/toolbars/utilnet.h"

#include <QApplication>
#include <QCheckBox>
#include "sending/frm_img_new.h"
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTime>
#include <QValidator>

#include <thread>

namespace {

// The text boxes: data field and length limit (0: none).
struct DefinicionCampo {
    const char *dataField;
    int longitud;
};
// The positions here are the indexes named below and the numbers in the object names,
// "txtfields_0" to "txtfields_4"; moving an entry means changing the constants with it.
const DefinicionCampo kCampos[] = {{"De", 150}, {"Para", 150}, {"Asunto", 250}, {"Mensaje", 0}, {"RutaImagen", 0}};
constexpr int kDe = 0, kPara = 1, kAsunto = 2, kMensaje = 3, kRutaImagen = 4;

const QString kAviso = QStringLiteral("Aviso al operador");
const QString kCaption = QStringLiteral("Formulario Envio de eMail");

// The form's size and the places of its parts, in twips.
constexpr double kAncho = 11700, kAlto = 9180;
constexpr double kAnchoBarra = 1500;
// 11700 - 1500 - 240 = 9960 twips: the frames run from 120 to 10080 and the toolbar starts at
// 10200, which leaves 120 on either side of them.
constexpr double kAnchoMarcos = kAncho - kAnchoBarra - 240;
const QRectF kDatos(120, 60, kAnchoMarcos, 2040);
const QRectF kMarcoMensaje(120, 2220, kAnchoMarcos, 5820);
const QRectF kEstado(120, 8100, kAnchoMarcos, 1020);
// Inside the "Mensaje" frame.
constexpr double kMensajeIzquierda = 120, kMensajeArriba = 240, kMensajeAncho = kAnchoMarcos - 240;
// Heights of the message box with the page preview above it and without. The taller one ends at
// 240 + 5460 = 5700, inside the frame's 5820.
constexpr double kAltoConVista = 1260, kAltoSinVista = 5460;

// The QPointer turns null by itself when the form is deleted, so Instancia can build another one
// and Descarta can run when there is none.
QPointer<FrmEnviar> &ranura()
{
    static QPointer<FrmEnviar> f;
    return f;
}

QRect tw(const QRectF &r) { return Twips::APixeles(r); }

// A length limit on what is typed into a box that never cuts a longer text
// an opener puts there (a list of recipients): such a text can still be
// shortened, not lengthened.
class LimiteTecleo : public QValidator {
public:
    LimiteTecleo(QLineEdit *campo, int maximo) : QValidator(campo), maximo_(maximo)
    {
        // The length the box held before the change being checked (the box
        // already shows the change while it is checked).
        connect(campo, &QLineEdit::textChanged, this, [this](const QString &t) { antes_ = t.size(); });
    }
    State validate(QString &texto, int &) const override
    {
        // With a limit of 150 and 400 characters put there by an opener, antes_ is 400: any length
        // up to 400 passes. Cut to 380, the box refuses the 381st character, and below 150 the
        // limit is 150 again.
        return texto.size() <= std::max<qsizetype>(maximo_, antes_) ? Acceptable : Invalid;
    }

private:
    int maximo_;
    // Updated from textChanged, so it follows both typing and texts set by code. Without it a long
    // list of recipients could not be edited at all, since even a shortened text would be over the
    // limit.
    qsizetype antes_ = 0;
};

bool es(const QString &a, const char *b) { return a.trimmed().compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0; }

// The message as the suite keeps it (CR LF) and as the box shows it (LF).
QString conCrLf(QString t)
{
    // Existing CR LF pairs are folded to LF first; otherwise the second replacement would turn
    // them into CR CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}
QString sinCr(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// The wait pointer while the send runs; back to normal however it ends.
class Puntero {
public:
    void ocupado()
    {
        // Qt keeps override cursors on a stack. The flag makes sure that one object pushes at most
        // one and takes back just that one, however often ocupado and normal are called.
        if (!activo_) QApplication::setOverrideCursor(Qt::WaitCursor);
        activo_ = true;
    }
    void normal()
    {
        if (activo_) QApplication::restoreOverrideCursor();
        activo_ = false;
    }
    ~Puntero() { normal(); }

private:
    bool activo_ = false;
};

} // namespace

// ---- helpers -------------------------------------------------------------------

ResultadoCurl EjecutaAparte(const std::function<ResultadoCurl()> &trabajo)
{
    // Without an application object there is no event loop to wait in, so the work runs in the
    // calling thread.
    if (!QCoreApplication::instance()) return trabajo();
    ResultadoCurl r;
    QEventLoop lazo;
    // The thread works on this function's local variables by reference, which holds because join
    // comes before they go out of scope. trabajo must not let an exception out: one that leaves a
    // std::thread ends the whole program.
    std::thread hilo([&] {
        r = trabajo();
        // The quit is queued to the loop instead of called directly. If the work ends before exec
        // has started, the request waits in the queue and is served then, so it is not lost.
        QMetaObject::invokeMethod(&lazo, [&lazo] { lazo.quit(); }, Qt::QueuedConnection);
    });
    // Painting, timers and queued progress go on, while keys and mouse are held back, so the
    // operator cannot change the form in the middle of the work.
    lazo.exec(QEventLoop::ExcludeUserInputEvents);
    hilo.join();
    return r;
}

// ---- the instance ----------------------------------------------------------------

FrmEnviar &FrmEnviar::Instancia()
{
    QPointer<FrmEnviar> &f = ranura();
    if (!f) {
        f = new FrmEnviar;
        // It goes with the session's context, before the application object
        // (its preview browser must not outlive the browser engine).
        Contexto().registraLiberacion(OrdenLiberacion::AlFinal, QStringLiteral("FrmEnviar"), [] { Descarta(); });
    }
    return *f;
}

FrmEnviar *FrmEnviar::InstanciaActual() { return ranura().data(); }

// Deleting a null pointer does nothing, so a release with no form alive is harmless.
void FrmEnviar::Descarta() { delete ranura().data(); }

FrmEnviar::FrmEnviar() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("FrmEnviar"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    creaControles();
    installEventFilter(this);
    // This reaches the children that exist now. A widget created later, such as the preview
    // browser, has to install the filter itself or F2, F5 and Escape would not work from it.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
}

FrmEnviar::~FrmEnviar() = default;

int FrmEnviar::px(double twips) const { return Twips::TwipsAPixeles(twips); }

// This and the three functions below return a reference to a stored function, so that the file
// picker, the confirmation, the opening of a file or the preview panel can be replaced by
// assigning another one. An empty optional means that the operator chose nothing.
FrmEnviar::EleccionArchivos &FrmEnviar::elegirArchivos()
{
    static EleccionArchivos f = [](QWidget *padre) -> std::optional<QStringList> {
        const QStringList r = QFileDialog::getOpenFileNames(
            padre, QStringLiteral("Select File Attachment(s)"), QString(),
            QStringLiteral("All Files (*);;HTML Files (*.htm *.html *.shtml);;Images (*.bmp *.jpg *.gif)"));
        if (r.isEmpty()) return std::nullopt;
        return r;
    };
    return f;
}

FrmEnviar::Confirmacion &FrmEnviar::confirmacion()
{
    static Confirmacion f = [](const QString &mensaje, const QString &titulo, int espera) {
        MostrarMensajeTemporal(mensaje, 0, titulo, espera);
    };
    return f;
}

std::function<bool(const QString &)> &FrmEnviar::abreArchivo()
{
    static std::function<bool(const QString &)> f = [](const QString &a) { return DLL_Sistema::EjecutaArchivo(a); };
    return f;
}

FrmEnviar::FabricaPanel &FrmEnviar::fabricaPanel()
{
    static FabricaPanel f = [](QWidget *padre) { return CreaNavegadorWeb(padre); };
    return f;
}

// ---- controls ---------------------------------------------------------------------

void FrmEnviar::creaControles()
{
    setFixedSize(px(kAncho), px(kAlto));

    fraDatos = new QGroupBox(QStringLiteral("Datos de email"), this);
    fraDatos->setObjectName(QStringLiteral("fraDatos"));
    fraDatos->setGeometry(tw(kDatos));
    fraMensaje = new QGroupBox(QStringLiteral("Mensaje"), this);
    fraMensaje->setObjectName(QStringLiteral("fraMensaje"));
    fraMensaje->setGeometry(tw(kMarcoMensaje));
    fraEstado = new QGroupBox(QStringLiteral("Estado"), this);
    fraEstado->setObjectName(QStringLiteral("fraEstado"));
    fraEstado->setGeometry(tw(kEstado));
    fraMetodo = new QGroupBox(QStringLiteral("Método de envío"), this);
    fraMetodo->setObjectName(QStringLiteral("fraMetodo"));
    fraMetodo->setGeometry(tw(QRectF(120, 60, 3000, 600)));
    fraMetodo->hide();

    txtfields.resize(int(std::size(kCampos)), nullptr);
    for (int i = 0; i < int(std::size(kCampos)); ++i) {
        QWidget *w;
        if (i == kMensaje) {
            mensaje_ = new QPlainTextEdit(fraMensaje);
            mensaje_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            w = mensaje_;
        } else {
            auto *le = new QLineEdit(fraDatos);
            // The recipients and the subject: what an opener fills (all the
            // account's addresses, a rule's subject) goes whole; only typing
            // is held to the limit.
            if (i == kPara || i == kAsunto) le->setValidator(new LimiteTecleo(le, kCampos[i].longitud));
            else FijaLongitudMaxima(le, kCampos[i].longitud);
            w = le;
        }
        w->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        w->setProperty("dataField", QString::fromLatin1(kCampos[i].dataField));
        txtfields[i] = w;
    }
    const auto etiqueta = [this](const QString &texto, const QRectF &lugar) {
        auto *l = new QLabel(texto, fraDatos);
        l->setGeometry(tw(lugar));
        return l;
    };
    etiqueta(QStringLiteral("De:"), QRectF(120, 300, 780, 300));
    etiqueta(QStringLiteral("Para:"), QRectF(120, 660, 780, 300));
    etiqueta(QStringLiteral("Asunto:"), QRectF(120, 1020, 780, 300));
    etiqueta(QStringLiteral("Adjunto:"), QRectF(120, 1380, 780, 300));
    txtfields[kDe]->setGeometry(tw(QRectF(900, 300, 4200, 315)));
    txtfields[kDe]->setStyleSheet(QStringLiteral("QLineEdit { background: #e0e0e0; }"));
    txtfields[kPara]->setGeometry(tw(QRectF(900, 660, 4200, 315)));
    txtfields[kAsunto]->setGeometry(tw(QRectF(900, 1020, 8900, 315)));
    txtfields[kRutaImagen]->hide();

    ChkAutomatico = new QCheckBox(QStringLiteral("ENVIO AUTOMATICO"), fraDatos);
    ChkAutomatico->setObjectName(QStringLiteral("ChkAutomatico"));
    ChkAutomatico->setToolTip(QStringLiteral("No pide confirmacion"));
    ChkAutomatico->setGeometry(tw(QRectF(5300, 300, 3000, 315)));

    const auto contacto = [this](const char *nombre, const QString &marcador, const QString &tip, const QRectF &lugar) {
        auto *le = new QLineEdit(fraDatos);
        le->setObjectName(QLatin1StringView(nombre));
        le->setPlaceholderText(marcador);
        le->setToolTip(tip);
        le->setGeometry(tw(lugar));
        return le;
    };
    TxtNombre = contacto("TxtNombre", kMarcadorNombre, QStringLiteral("Nombre del contacto"), QRectF(5200, 660, 1900, 315));
    TxtCargo = contacto("TxtCargo", kMarcadorCargo, QStringLiteral("Cargo"), QRectF(7150, 660, 1200, 315));
    TxtTelefono = contacto("TxtTelefono", kMarcadorCelular, QStringLiteral("Telefono"), QRectF(8400, 660, 1400, 315));

    txtAttach = new QLineEdit(fraDatos);
    txtAttach->setObjectName(QStringLiteral("txtAttach"));
    txtAttach->setProperty("dataField", QStringLiteral("Adjunto"));
    txtAttach->setGeometry(tw(QRectF(900, 1380, 7000, 315)));
    cmdBrowse = new QPushButton(QStringLiteral("Agregar"), fraDatos);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(tw(QRectF(7950, 1350, 900, 375)));
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter in a text box
    // would press one of them.
    cmdBrowse->setAutoDefault(false);
    CmdAbrir = new QPushButton(QStringLiteral("Abrir"), fraDatos);
    CmdAbrir->setObjectName(QStringLiteral("CmdAbrir"));
    CmdAbrir->setGeometry(tw(QRectF(8900, 1350, 900, 375)));
    CmdAbrir->setAutoDefault(false);

    lblinfo2 = new QLabel(QStringLiteral("USA OUTLOOK "), fraDatos);
    lblinfo2->setObjectName(QStringLiteral("lblinfo2"));
    lblinfo2->setGeometry(tw(QRectF(900, 1740, 3000, 255)));
    lblinfo2->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    lblinfo2->hide();

    lstStatus = new QListWidget(fraEstado);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setGeometry(tw(QRectF(120, 240, kAnchoMarcos - 1400, 660)));
    lblProgress = new QLabel(QStringLiteral("%"), fraEstado);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setGeometry(tw(QRectF(kAnchoMarcos - 1200, 240, 1080, 300)));
    lblProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    optMetodoEnvio[0] = new QRadioButton(QStringLiteral("Email"), fraMetodo);
    optMetodoEnvio[1] = new QRadioButton(QStringLiteral("Whatsapp"), fraMetodo);
    for (int i = 0; i < 2; ++i) {
        optMetodoEnvio[i]->setObjectName(QStringLiteral("optMetodoEnvio_%1").arg(i));
        optMetodoEnvio[i]->setGeometry(tw(QRectF(120 + 1400 * i, 240, 1300, 300)));
        optMetodoEnvio[i]->hide();
    }
    optMetodoEnvio[0]->setChecked(true);

    // The commands that keys and the toolbar reach.
    const auto oculto = [this](const char *nombre, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1StringView(nombre));
        b->setAutoDefault(false);
        b->hide();
        return b;
    };
    cmdSend = oculto("cmdSend", QStringLiteral("[F2] Enviar Email"));
    CmdConsultar = oculto("CmdConsultar", QStringLiteral("[F5] Consultar"));
    cmdExit = oculto("cmdExit", QStringLiteral("[ESC] Salir"));

    UtilNet1 = new UtilNet(this);
    UtilNet1->setObjectName(QStringLiteral("UtilNet1"));
    UtilNet1->setGeometry(tw(QRectF(kAncho - kAnchoBarra, 0, kAnchoBarra, kAlto)));

    connect(cmdSend, &QPushButton::clicked, this, &FrmEnviar::cmdSend_Click);
    connect(CmdConsultar, &QPushButton::clicked, this, &FrmEnviar::CmdConsultar_Click);
    connect(cmdExit, &QPushButton::clicked, this, &FrmEnviar::cmdExit_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &FrmEnviar::cmdBrowse_Click);
    connect(CmdAbrir, &QPushButton::clicked, this, &FrmEnviar::CmdAbrir_Click);
    connect(UtilNet1, &BarraBase::click, this, &FrmEnviar::UtilNet1_click);
    creaControlesWhatsapp();
    // Comes last because it uses the preview, frame and WhatsApp controls, the latter without
    // testing for null.
    vaciaControles();
}

// Runs when the form is built, on each load and on unloading. It writes to the controls directly:
// PonTexto goes through Carga, which during Descarga would load the form again. The fields an
// opener sets before the load, such as ArchivoWeb and MostrarAntes, are left alone, since
// Form_Load still has to read them.
void FrmEnviar::vaciaControles()
{
    // What a fresh load starts from: the controls as designed.
    for (QWidget *w : std::as_const(txtfields)) PonTextoControl(w, QString());
    for (QLineEdit *le : {txtAttach, TxtNombre, TxtCargo, TxtTelefono}) le->clear();
    ChkAutomatico->setChecked(false);
    lstStatus->clear();
    lblProgress->setText(QStringLiteral("%"));
    lblinfo2->hide();
    mensaje_->show();
    mensaje_->setGeometry(tw(QRectF(kMensajeIzquierda, kMensajeArriba, kMensajeAncho, kAltoSinVista)));
    // The browser is hidden and kept; disponeVistaPrevia uses the same one for the next page.
    if (WebBrowser1_) WebBrowser1_->widget()->hide();
    optMetodoEnvio[0]->setChecked(true);
    optMetodoEnvio[1]->setEnabled(true);
    cmdSend->setEnabled(true);
    modoWhatsapp_ = false;
    setWindowTitle(kCaption);
    frameWhatsapp->hide();
    frmEspera->hide();
    for (QGroupBox *g : {fraDatos, fraMensaje, fraEstado}) g->show();
    txtParaWhatsapp->clear();
    txtMensajeWhatsapp->clear();
    lblAviso->hide();
    PicLogo->limpia();
    PicLogo->setToolTip(QString());
    // Takes back the minimised state that Form_Load sets when pSilencioso is on.
    setWindowState(windowState() & ~Qt::WindowMinimized);
}

QWidget *FrmEnviar::WebBrowser1Widget() const { return WebBrowser1_ ? WebBrowser1_->widget() : nullptr; }

// ---- fields -----------------------------------------------------------------------

QWidget *FrmEnviar::Campo(const QString &dataField)
{
    // Asking for a box loads the form if needed. An opener that wants Form_Load to see ArchivoWeb
    // or MostrarAntes must therefore set them before it reads or writes its first text.
    Carga();
    if (es(dataField, "Adjunto")) return txtAttach;
    return txtfields.value(gTexto().ClsID(dataField, txtfields));
}

QString FrmEnviar::Texto(const QString &dataField)
{
    QWidget *w = Campo(dataField);
    // The message comes back with CR LF whatever the box holds inside, so two readings of the same
    // unchanged text compare as equal.
    return w == mensaje_ ? conCrLf(mensaje_->toPlainText()) : TextoControl(w);
}

void FrmEnviar::PonTexto(const QString &dataField, const QString &texto)
{
    QWidget *w = Campo(dataField);
    PonTextoControl(w, w == mensaje_ ? sinCr(texto) : texto);
}

// ---- loading ------------------------------------------------------------------------

void FrmEnviar::Carga()
{
    if (!cargado_) Form_Load();
}

void FrmEnviar::Form_Load()
{
    // Set before anything else: the steps below use Texto and PonTexto, which call Carga, and with
    // the flag still false Form_Load would call itself without end.
    cargado_ = true;
    vaciaControles();
    const EstadoSesion &s = Contexto().sesion;
    // Every step that fails is passed over; the form opens with what worked.
    EjecutaIgnorandoErrores({
        [&] {
            if (pSilencioso) setWindowState(windowState() | Qt::WindowMinimized);
        },
        [&] { exportaReporteAdjunto(); },
        [&] { lblinfo2->setVisible(es(Cfg(ClaveCorreo::Outlook, kGrupoDatos), "SI")); },
        [&] { linkPresupuesto_ = Cfg(ClaveCorreo::LinkPresupuesto, kGrupoDatos).trimmed(); },
        [&] { CargarConfiguracionMail(); },
        [&] { CargaMensaje(); },
        [&] {
            // Needs the account that CargarConfiguracionMail has read two steps earlier; a sender
            // already in the box is kept.
            if (Texto(QStringLiteral("De")).trimmed().isEmpty()) PonTexto(QStringLiteral("De"), CuentaCorreo_.De);
        },
        [&] { mensaje_->show(); },
        [&] { VerificarContacto(); },
        [&] {
            if (EsPrograma(s.gNombrePrograma, ProgramaEnvio::Teska)) {
                optMetodoEnvio[1]->setChecked(false);
                optMetodoEnvio[1]->setEnabled(false);
            }
        },
        [&] { preparaBarra(); },
        [&] {
            // For the user "ana" and the database "ventas" the section is "ANA_VENTASStyles"; the
            // style is "1" when the file has none.
            const QString seccion = DLL_Sistema::NombreUsuario().toUpper() + u'_' +
                                    Contexto().gBase().BaseDeDatos.toUpper() + QStringLiteral("Styles");
            UtilNet1->SetEstilo(EstiloBarraEnvio(Contexto().gIni().LeeIni(
                QStringLiteral("hb725lt.ini"), seccion, QStringLiteral("Styles"), QStringLiteral("1"))));
        },
        [&] {
            bool plano = true;
            AplicarEstiloFormulario(this, plano, -1);
        },
        // The contact boxes sized to their placeholders in the form's font.
        [&] { ubicaContactos(); },
    });
}

void FrmEnviar::ubicaContactos()
{
    // Right of the recipient, each box at least its designed width and wide
    // enough for its placeholder; the recipient takes what is left.
    const int derecha = tw(QRectF(9800, 0, 0, 0)).x();
    const int separacion = px(50);
    // The text's width plus both frame edges, the margins and some slack, or the designed width if
    // that is larger.
    const auto ancho = [this](QLineEdit *le, double twips) {
        const int marco = le->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, le);
        const QMargins m = le->textMargins();
        const int texto = le->fontMetrics().horizontalAdvance(le->placeholderText());
        return std::max(px(twips), texto + 2 * marco + m.left() + m.right() + 4 + px(90));
    };
    // The boxes are laid from right to left. At their designed widths, in twips: 9800 - 1400 =
    // 8400 for TxtTelefono, 8400 - 50 - 1200 = 7150 for TxtCargo and 7150 - 50 - 1900 = 5200 for
    // TxtNombre, the places given in creaControles. A wider box pushes those on its left further
    // left.
    int x = derecha;
    for (auto [le, twips] : {std::pair{TxtTelefono, 1400.0}, std::pair{TxtCargo, 1200.0}, std::pair{TxtNombre, 1900.0}}) {
        const int w = ancho(le, twips);
        x -= w;
        le->setGeometry(x, le->y(), w, le->height());
        x -= separacion;
    }
    QWidget *para = txtfields[kPara];
    const int izquierda = para->x();
    // With the designed widths the recipient keeps 5100 - 900 = 4200 twips. The lower bound of
    // 2000 keeps it usable when wide fonts eat up the row.
    para->setGeometry(izquierda, para->y(), std::max(px(2000), x - px(50) - izquierda), para->height());
}

void FrmEnviar::exportaReporteAdjunto()
{
    if (!archAdjunto.contains(QStringLiteral(".RPT"), Qt::CaseInsensitive)) return;
    // The PDF keeps the name the recipient sees (the time, hhmmss.PDF) in a
    // folder of its own, so that two exports never meet.
    QTemporaryDir carpeta(DLL_Sistema::CarpetaTemporal() + QStringLiteral("/envio-XXXXXX"));
    // The folder has to outlive this function, because the PDF in it is attached later, when the
    // message is sent.
    carpeta.setAutoRemove(false);
    const QString pdf = carpeta.isValid()
                            ? carpeta.filePath(QTime::currentTime().toString(QStringLiteral("HHmmss")) + QStringLiteral(".PDF"))
                            : DLL_Sistema::ArchivoTemporalUnico(QString(), QStringLiteral(".PDF"));
    // archAdjunto and the box change after the export. If it throws, the rest of this step is
    // skipped and archAdjunto still names the report.
    ExportarReporte(archAdjunto, pdf, FormatoExportacion::Pdf);
    archAdjunto = pdf;
    txtAttach->setText(pdf);
}

void FrmEnviar::CargarConfiguracionMail()
{
    EstadoSesion &s = Contexto().sesion;
    // Emptied before the reading, so a failed one leaves no account instead of the previous one;
    // EnviarKoMail then stops at the empty Usuario.
    CuentaCorreo_ = {};
    EjecutaIgnorandoErrores({[&] { CuentaCorreo_ = CargaCuentaCorreo(s.gUsuarioSistema); }});
    // The list starts with one blank entry and the picked addresses follow it. This is why the
    // code below takes mid(1) for the addresses and size() - 1 for their number.
    s.gDestinatariosSeleccionados = QStringList{QString()};
    disponeVistaPrevia();
}

void FrmEnviar::disponeVistaPrevia()
{
    // A preview needs a page, an opener that asked for it, and a send that is not manual.
    const bool vista = !ArchivoWeb.isEmpty() && MostrarAntes && !EnvioManual;
    if (vista) {
        if (!WebBrowser1_) {
            WebBrowser1_ = fabricaPanel()(fraMensaje);
            QWidget *w = WebBrowser1_->widget();
            w->setParent(fraMensaje);
            w->setObjectName(QStringLiteral("WebBrowser1"));
            // The page is a preview: its links are not followed from here.
            connect(WebBrowser1_.get(), &PanelNavegador::comando, this, [this] {
                AgregarEstado(QStringLiteral("Los enlaces de la pagina no se siguen en la vista previa."));
            });
            w->setAcceptDrops(false);
            w->installEventFilter(this);
        }
        WebBrowser1_->widget()->show();
        WebBrowser1_->Navega(QUrl::fromLocalFile(ArchivoWeb));
    } else if (WebBrowser1_) {
        WebBrowser1_->widget()->hide();
    }
    mensaje_->show();
    // isHidden tells whether the widget itself was hidden. isVisible would be false during
    // Form_Load, when the form is not on the screen yet, and the layout would come out as if there
    // were no preview.
    const bool visible = WebBrowser1_ && !WebBrowser1_->widget()->isHidden();
    if (EsPrograma(Contexto().sesion.gNombrePrograma, ProgramaEnvio::TimerBolvo)) {
        mensaje_->setGeometry(tw(QRectF(kMensajeIzquierda, kMensajeArriba, kMensajeAncho, kAltoSinVista)));
        if (WebBrowser1_) {
            // For this program the browser covers the message box completely, so it has to be
            // raised above it.
            WebBrowser1_->widget()->setGeometry(mensaje_->x(), mensaje_->y(), mensaje_->width(), px(kAltoSinVista));
            WebBrowser1_->widget()->raise();
        }
        return;
    }
    const double altoMensaje = visible ? kAltoConVista : kAltoSinVista;
    // The message box keeps its lower edge and gives up its upper part: with a preview its top is
    // 240 + 5460 - 1260 = 4440. The browser is 5460 - 1260 - 60 = 4140 high and ends at 4380, 60
    // twips above it.
    const double arribaMensaje = kMensajeArriba + kAltoSinVista - altoMensaje;
    mensaje_->setGeometry(tw(QRectF(kMensajeIzquierda, arribaMensaje, kMensajeAncho, altoMensaje)));
    if (WebBrowser1_)
        WebBrowser1_->widget()->setGeometry(
            tw(QRectF(kMensajeIzquierda, kMensajeArriba, kMensajeAncho, kAltoSinVista - kAltoConVista - 60)));
}

void FrmEnviar::preparaBarra()
{
    for (const char *p : {"NuevoVisible", "BorrarVisible", "ReporteVisible", "CancelarVisible", "GrabarVisible"})
        UtilNet1->FijaPropiedad(QLatin1StringView(p), false);
    // The form is loaded many times in its life, and without this each load would add the five
    // items again.
    UtilNet1->ClearItems();
    UtilNet1->LoadIconsFromFolder(DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaPrograma()) +
                                  QStringLiteral("img_menu/"));
    // The first text is the tag that UtilNet1_click receives and compares in capitals; changing it
    // here means changing it there.
    UtilNet1->AddItem(QStringLiteral("ENVIAR"), QStringLiteral("Enviar"), QStringLiteral("Enviar"));
    UtilNet1->AddItem(QStringLiteral("CONSULTAR_50"), QStringLiteral("Consultar"), QStringLiteral("Consultar"));
    UtilNet1->AddItem(QStringLiteral("SALIR_50"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar"));
    UtilNet1->AddItem(QStringLiteral("Email"), QStringLiteral("Email"), QStringLiteral("Email"), true);
    UtilNet1->AddItem(QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), true);
    for (const char *t : {"ENVIAR", "CONSULTAR_50", "SALIR_50"}) UtilNet1->SetItemEnabled(QLatin1StringView(t), true);
    UtilNet1->SetItemChecked(QStringLiteral("Email"), true);
    UtilNet1->SetItemChecked(QStringLiteral("Whatsapp"), false);
    UtilNet1->SetTopOffset(90);
}

void FrmEnviar::CargaMensaje()
{
    const EstadoSesion &s = Contexto().sesion;
    EjecutaIgnorandoErrores({[&] {
        // A text already in the box wins over the saved body, and the signature goes in when
        // neither has left a message.
        if (Texto(QStringLiteral("Mensaje")).trimmed().isEmpty()) {
            QString candidato;
            if (!EsPrograma(s.gNombrePrograma, ProgramaEnvio::QuintaRosa))
                candidato = CuerpoGuardado(s.gUsuarioSistema, s.gNombrePrograma);
            PonTexto(QStringLiteral("Mensaje"), CuerpoGuardadoUsable(candidato));
        }
        if (MensajeVacio(Texto(QStringLiteral("Mensaje"))))
            PonTexto(QStringLiteral("Mensaje"), FirmaMensaje(CfgCorreo(ClaveCorreo::NombreEmpresa)));
    }});
}

// ---- unloading -------------------------------------------------------------------------

void FrmEnviar::Descarga()
{
    // Makes a second call harmless, as when a send finishes with a form already unloaded.
    if (!cargado_) return;
    pSalir = true;
    if (!SalidaWhatsapp) {
        Rtf_Html_EliminarTemp(ArchivoWeb);
        EnvioManual = false;
    }
    // Cleared before hide, which can take the focus from the recipient: eventFilter looks the
    // contact up on that event while cargado_ is set.
    cargado_ = false;
    hide();
    vaciaControles();
    // Forgotten with the message, so a later text that happens to be equal is not replaced by this
    // page's HTML.
    paginaMensaje_.clear();
    textoPaginaMensaje_.clear();
}

void FrmEnviar::closeEvent(QCloseEvent *evento)
{
    // A send or an upload under way ends first.
    if (enviando_ || subiendo_) {
        evento->ignore();
        return;
    }
    Descarga();
    QDialog::closeEvent(evento);
}

void FrmEnviar::Rtf_Html_EliminarTemp(const QString &)
{
    // The page stays where it is: the window that wrote it removes it.
}

void FrmEnviar::cmdExit_Click()
{
    // Leaving sets 2 in the session; cmdSend_Click sets 1 or 0 there, depending on the automatic
    // send box.
    Contexto().sesion.gEleccionEnvio = 2;
    EnvioManual = false;
    pSalir = true;
    Descarga();
}

// Unlike cmdExit_Click it leaves gEleccionEnvio as it was, and it sets SalidaWhatsapp, which makes
// Descarga skip the page's removal step.
void FrmEnviar::cmdSalirWhatsapp()
{
    pSalir = true;
    SalidaWhatsapp = true;
    EnvioManual = false;
    Descarga();
}

// ---- openers ------------------------------------------------------------------------------

void FrmEnviar::MostrarModeless()
{
    Carga();
    show();
    raise();
    activateWindow();
}

void FrmEnviar::EnviarMail_Especial(const QString &CuentaMail, const QString &Arch)
{
    carpetaTemporal_ = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal());
    // These two are set before the first PonTexto, since that call may load the form, and
    // disponeVistaPrevia decides on the preview from them.
    MostrarAntes = true;
    ArchivoWeb = Arch;
    DLL_BaseDatos &base = Contexto().gBase();
    QString para;
    // Two separate steps: if the account's address cannot be read, the sender is still looked up,
    // and the window opens with an empty recipient.
    EjecutaIgnorandoErrores({
        [&] {
            Recordset rs;
            if (base.ExisteRegistro(QStringLiteral("MA_CUENTASADIC"), CuentaMail, QStringLiteral("CODIGO"), rs))
                para = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Mail"))).toString();
        },
        [&] {
            Recordset rs;
            if (base.ExisteRegistro(QStringLiteral("ta_usuarios"), Contexto().sesion.gUsuarioSistema,
                                    QStringLiteral("nombre"), rs))
                PonTexto(QStringLiteral("De"),
                         DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("email_usuario"))).toString());
        },
    });
    // Without a page the window is not shown, though the sender has been filled by then.
    if (Arch.isEmpty()) return;
    const QString texto = LeePaginaUnida(Arch);
    EjecutaIgnorandoErrores({[&] { EscribirEstiloVedeRozo(carpetaTemporal_); }});
    // The final ";" makes EnviarKoMail treat the text as a list, where the empty piece behind it
    // is skipped.
    PonTexto(QStringLiteral("Adjunto"), Arch + u';');
    // The box shows what the page reads; the page itself is the mail's HTML
    // part while that text is left as it is.
    PonTexto(QStringLiteral("Mensaje"), TextoDePagina(texto));
    paginaMensaje_ = texto;
    // Read back from the box, not taken from TextoDePagina: the box and Texto settle the line
    // ends, and later comparisons are made against what Texto returns.
    textoPaginaMensaje_ = Texto(QStringLiteral("Mensaje"));
    PonTexto(QStringLiteral("Para"), para);
    MostrarModeless();
}

void FrmEnviar::EnviarPaginaPrincipal(const QString &Pagina, const QString &De, const QString &Para,
                                      const QString &Mensaje, const QString &Adjuntos)
{
    MostrarAntes = true;
    ArchivoWeb = Pagina;
    if (!De.isEmpty()) PonTexto(QStringLiteral("De"), De);
    if (Pagina.isEmpty()) return;
    PonTexto(QStringLiteral("Adjunto"), Adjuntos);
    PonTexto(QStringLiteral("Mensaje"), Mensaje);
    // The hidden box is also a signal. EnviarKoMail takes it to mean that the message is a page,
    // builds the bodies with CuerposPagina and does not save the text as the user's default. It
    // has to come after the first PonTexto, because loading shows the box again.
    mensaje_->hide();
    PonTexto(QStringLiteral("Para"), Para);
    PonTexto(QStringLiteral("Adjunto"), Adjuntos);
    archAdjunto = Adjuntos;
    MostrarModeless();
}

// ---- attachments, status -------------------------------------------------------------------

void FrmEnviar::AbrirAdjunto(const QString &QueArchivo, bool)
{
    EjecutaIgnorandoErrores({[&] { abreArchivo()(QueArchivo.trimmed()); }});
}

void FrmEnviar::CmdAbrir_Click() { AbrirAdjunto(txtAttach->text(), true); }

void FrmEnviar::cmdBrowse_Click()
{
    std::optional<QStringList> rutas;
    EjecutaIgnorandoErrores({[&] { rutas = elegirArchivos()(this); }});
    // A cancelled choice and a picker that failed both arrive here as an empty optional; the
    // attachments stay as they were.
    if (!rutas) {
        if (cajas())
            Cajas().Muestra(QStringLiteral("Se cancelo la eleccion de archivos."), EstiloCaja::Critico, QStringLiteral("Error"));
        return;
    }
    txtAttach->setText(AgregaAdjuntos(txtAttach->text(), *rutas));
}

void FrmEnviar::MostrarProgreso(const QString &valor) { lblProgress->setText(valor + u'%'); }

void FrmEnviar::AgregarEstado(const QString &texto)
{
    lstStatus->addItem(texto);
    // Making the new row current moves the list to it; the selection is then cleared so that the
    // row does not stay highlighted.
    lstStatus->setCurrentRow(lstStatus->count() - 1);
    lstStatus->scrollToBottom();
    lstStatus->clearSelection();
}

// ---- keys and toolbar -------------------------------------------------------------------------

bool FrmEnviar::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && (objeto == this || isAncestorOf(qobject_cast<QWidget *>(objeto)))) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // Returning true swallows the key, so nothing can be typed or started while a send or an
        // upload runs.
        if (enviando_ || subiendo_) return true;
        switch (k->key()) {
        case Qt::Key_F2:
            if (modoWhatsapp_) cmdEnviarWhatsapp_Click();
            else cmdSend_Click();
            return true;
        case Qt::Key_F5:
            if (modoWhatsapp_) cmdConsultarContacto_Click();
            else CmdConsultar_Click();
            return true;
        case Qt::Key_Escape:
            // The key is swallowed in WhatsApp mode too. If it went on to QDialog, Escape would
            // hide the window without passing through Descarga and leave it marked as loaded.
            if (!modoWhatsapp_) cmdExit_Click();
            return true;
        case Qt::Key_Up:
            if (objeto == TxtCargo) {
                TxtNombre->setFocus();
                return true;
            }
            if (objeto == TxtTelefono) {
                TxtCargo->setFocus();
                return true;
            }
            break;
        default: break;
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == txtfields.value(kPara) && cargado_ && !enviando_) {
        // Leaving the recipient (not the window): its contact comes up.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(evento)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            VerificarContacto();
            QString adjunto;
            EjecutaPasos(QStringLiteral("ObtenerLink"),
                         {[&] { ObtenerLink(QString(), QString(), QString(), true, QString(), adjunto); }});
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void FrmEnviar::UtilNet1_click(const QString &tag)
{
    if (enviando_ || subiendo_) return;
    // In capitals, so the tags "Email" and "Whatsapp" match the names compared below.
    const QString t = tag.trimmed().toUpper();
    if (t == u"ENVIAR") {
        if (modoWhatsapp_) cmdEnviarWhatsapp_Click();
        else cmdSend_Click();
    } else if (t == u"CONSULTAR_50") {
        if (modoWhatsapp_) cmdConsultarContacto_Click();
        else CmdConsultar_Click();
    } else if (t == u"SALIR_50") {
        if (modoWhatsapp_) cmdSalirWhatsapp();
        else cmdExit_Click();
    }
    if (t == u"EMAIL" || t == u"WHATSAPP") {
        const bool whatsapp = t == u"WHATSAPP";
        // The two items work as a pair of options: both marks are set each time, so pressing the
        // one already chosen leaves it chosen.
        UtilNet1->SetItemChecked(QStringLiteral("Email"), !whatsapp);
        UtilNet1->SetItemChecked(QStringLiteral("Whatsapp"), whatsapp);
        if (whatsapp) Image1_Click();
        else Image2_Click();
    }
}

// ---- contacts ----------------------------------------------------------------------------------

void FrmEnviar::VerificarContacto()
{
    const QString para = Texto(QStringLiteral("Para"));
    std::optional<ContactoDireccion> contacto;
    bool leido = true;
    // An empty recipient is not looked up and counts as read without a contact, so the boxes are
    // cleared. A lookup that fails sets leido to false and the boxes keep what they show.
    if (!para.trimmed().isEmpty()) leido = EjecutaIgnorandoErrores({[&] { contacto = ContactoDeDireccion(para); }});
    EjecutaIgnorandoErrores({
        [&] {
            if (!leido) return;
            if (contacto) {
                const auto pon = [](QLineEdit *le, const QVariant &v) {
                    le->setText(v.isNull() ? QString() : v.toString());
                };
                pon(TxtNombre, contacto->nombre);
                pon(TxtCargo, contacto->cargo);
                pon(TxtTelefono, contacto->telefono);
            } else {
                TxtNombre->clear();
                TxtCargo->clear();
                TxtTelefono->clear();
                // An address without a contact puts the cursor in the name, ready for the operator
                // to complete it.
                TxtNombre->setFocus();
            }
        },
        [&] {
            if (EsModoPrueba(Contexto().sesion.gParametroAdicional)) {
                PonTexto(QStringLiteral("Asunto"), kAsuntoPrueba);
                PonTexto(QStringLiteral("Mensaje"), MensajePrueba());
            }
        },
    });
}

int FrmEnviar::ObtenerIdContacto(const QString &EMail)
{
    return ObtenerIdContactoEnvio(Texto(QStringLiteral("Para")), EMail);
}

void FrmEnviar::GrabarContacto(QString &EMail, const QString &CuentaContacto, const QString &NombreCuenta)
{
    const QString para = Texto(QStringLiteral("Para")).trimmed();
    // This text stands for the addresses picked in the lookup and is no address itself, so there
    // is no contact to store.
    if (para.compare(kSeleccionMultiple, Qt::CaseInsensitive) == 0) return;
    DLL_BaseDatos &base = Contexto().gBase();
    bool conocido = false;
    int id = 0;
    // The batches say nothing of a failure; it is recorded as every failed batch is.
    const auto lote = [](bool ok, const QString &texto) {
        if (ok) return;
        bool huboError = false;
        int nativo = 0;
        ConcluyeLote(true, texto, huboError, nativo, false, false, nullptr, false);
    };
    EjecutaPasos(QStringLiteral("GrabarContacto"), {
        [&] { conocido = DireccionConocida(para, EMail); },
        [&] {
            if (!conocido) return;
            id = ObtenerIdContacto(EMail);
            // A plain return would end this step alone and let the next one write the row;
            // SaleDeRutina is there to leave the whole routine. EnviarKoMail passes no account
            // name, so from there a known contact is not rewritten.
            if (NombreCuenta.trimmed().isEmpty()) SaleDeRutina();
        },
        [&] {
            ContactoEnvio c;
            c.nombre = ValorContacto(TxtNombre->text(), kMarcadorNombre);
            c.celular = ValorContacto(TxtTelefono->text(), kMarcadorCelular);
            c.cargo = ValorContacto(TxtCargo->text(), kMarcadorCargo);
            if (c.nombre.isEmpty()) c.nombre = NombreCuenta;
            // EMail is handed back to the caller: left empty until now, it takes the recipient's
            // address.
            if (EMail.isEmpty()) EMail = para;
            c.email = EMail;
            c.nuevo = !conocido;
            c.id = id;
            QString texto;
            lote(GrabaFilaContacto(base, c, &texto), texto);
        },
        [&] {
            if (CuentaContacto.trimmed().isEmpty()) return;
            // Asked for again because a new contact has no id until its row has been written.
            id = ObtenerIdContacto(EMail);
            QString texto;
            lote(VinculaContactoCuenta(base, id, CuentaContacto, &texto), texto);
        },
    });
}

void FrmEnviar::CmdConsultar_Click()
{
    DLL_Consulta &c = gConsulta();
    const bool multiple = c.SeleccionMultiple;
    QStringList elegidos;
    EjecutaPasos(QStringLiteral("Click"), {[&] {
        c.SeleccionMultiple = true;
        c.CampoDevuelto = QStringLiteral("email");
        c.MuestraConsulta(SentenciaConsultaEmails(), nullptr);
        elegidos = c.ValoresDevueltos;
    }});
    // The lookup object is shared with the rest of the program, so its setting is put back,
    // outside the step that may fail.
    c.SeleccionMultiple = multiple;
    const EleccionDestinatarios e = DestinatariosElegidos(elegidos);
    // Choosing nothing keeps the previous list of addresses.
    if (!e.lista.isEmpty()) Contexto().sesion.gDestinatariosSeleccionados = e.lista;
    PonTexto(QStringLiteral("Para"), e.para);
}

void FrmEnviar::cmdConsultarContacto_Click()
{
    DLL_Consulta &c = gConsulta();
    QString numero;
    EjecutaPasos(QStringLiteral("Click"), {[&] {
        c.SeleccionMultiple = false;
        c.CampoDevuelto = QStringLiteral("celular");
        QStringList campos{QStringLiteral("celular"), QStringLiteral("telefono")};
        c.Parametros = {Cuenta};
        c.MuestraConsulta(SentenciaConsultaContactosCuenta(), &campos);
        numero = ::NumeroWhatsapp(c.ValorDevuelto, c.ValoresDevueltos);
    }});
    // Kept apart from the box because RegistrarEnvio logs this number. After a lookup without a
    // result it is empty, while the box keeps its text.
    numeroWhatsapp_ = numero;
    if (txtParaWhatsapp && !numero.isEmpty()) txtParaWhatsapp->setText(numero);
}

// ---- send log -----------------------------------------------------------------------------------

void FrmEnviar::RegistrarEnvio(bool HayError, const QString &TextoError, const QString &CodigoActivador, bool esWhatsapp)
{
    const EstadoSesion &s = Contexto().sesion;
    FilaEnvio f;
    if (esWhatsapp) {
        f = FilaEnvioWhatsapp(s.gUsuarioSistema, numeroWhatsapp_, mensajeWhatsapp_);
    } else {
        // Read from the controls and not with Texto, which would load the form if it were unloaded
        // by now.
        f.De = TextoControl(txtfields[kDe]);
        // What the server was handed, when the send got that far.
        f.Para = enviadoPara_.value_or(TextoControl(txtfields[kPara]));
        f.Asunto = TextoControl(txtfields[kAsunto]);
        f.mensaje = conCrLf(mensaje_->toPlainText());
        f.Adjunto = enviadoAdjunto_.value_or(txtAttach->text());
        f.CuentaEmail = CuentaCorreo_.Usuario;
    }
    f.CodigoActivador = CodigoActivador;
    f.Usuario = s.gUsuarioSistema;
    f.TC = TC;
    f.idcomprobante = idcomprobante;
    f.status = EstadoEnvio(HayError, TextoError);
    f.Cuenta = Cuenta;
    DLL_BaseDatos &base = Contexto().gBase();
    EjecutaPasos(QStringLiteral("RegistrarEnvio"), {[&] {
        // A false answer is turned into an error, so that EjecutaPasos deals with it under this
        // routine's name.
        if (!AgregaRegistroEnvio(base, f, FechaServidor())) LanzaErrorBase(base);
    }});
}

void FrmEnviar::ActualizaContestado(const QString &Usuario, const QString &UIDL, const QString &)
{
    DLL_BaseDatos &base = Contexto().gBase();
    if (!ActualizaContestadoEnvio(base, Usuario, UIDL)) base.Errors().Clear();
}

// ---- the send ----------------------------------------------------------------------------------

std::unique_ptr<ComponenteCorreo> FrmEnviar::getKoMail()
{
    // Null tells EnviarKoMail that the mail library cannot send; it shows the message.
    if (!SmtpDisponible()) return nullptr;
    auto c = std::make_unique<ComponenteCorreo>();
    c->certificados = CfgCorreo(ClaveCorreo::Certificados);
    c->LimiteAdjuntos = LimiteAdjuntosDe(CfgCorreo(kClaveLimiteAdjuntos));
    c->ejecutor = EjecutaAparte;
    QPointer<FrmEnviar> yo(this);
    // May be called from the thread that EjecutaAparte starts, so it touches no control and queues
    // the update to the form's thread. The form is tested again there, as it may be gone by then.
    // With 512 of 2048 bytes the label shows 25%; a total of 0 is left out, which also avoids
    // dividing by it.
    c->progreso = [yo](qint64 hecho, qint64 total) {
        if (yo && total > 0)
            QMetaObject::invokeMethod(
                yo.data(),
                [yo, hecho, total] {
                    if (yo) yo->MostrarProgreso(QString::number(hecho * 100 / total));
                },
                Qt::QueuedConnection);
        return true;
    };
    return c;
}

void FrmEnviar::cmdSend_Click()
{
    // The event loop that runs during a send can deliver another click; this keeps a second send
    // from starting inside the first.
    if (enviando_) return;
    EstadoSesion &s = Contexto().sesion;
    s.gEleccionEnvio = ChkAutomatico->isChecked() ? 1 : 0;
    if (Texto(QStringLiteral("Asunto")).trimmed().isEmpty()) {
        Cajas().Muestra(QStringLiteral("Debe informar el asunto del mensaje"), EstiloCaja::Informacion,
                        QStringLiteral("Aviso al operador!"));
        Campo(QStringLiteral("Asunto"))->setFocus();
        return;
    }
    enviando_ = true;
    // Nothing may escape past this point: enviando_ would stay true, and the form would refuse
    // keys, toolbar and closing from then on.
    try {
        EnviarKoMail();
    } catch (...) {
    }
    enviando_ = false;
    if (cmdSend) cmdSend->setEnabled(true);
}

void FrmEnviar::EnviarKoMail()
{
    const EstadoSesion &s = Contexto().sesion;
    Puntero puntero;
    const auto caja = [this](const QString &texto, int estilo, const QString &titulo) {
        if (cajas()) Cajas().Muestra(texto, estilo, titulo);
    };
    try {
        // The user's default body is what the user wrote: never a page being
        // sent (its HTML, or the text a viewer's page put in the box), which
        // would open the next message.
        const QString escrito = Texto(QStringLiteral("Mensaje"));
        // The two ways a page gets here: EnviarPaginaPrincipal hides the box, and
        // EnviarMail_Especial fills it with the page's text, which counts as the page while it is
        // unchanged.
        const bool esPagina = mensaje_->isHidden() || (!paginaMensaje_.isEmpty() && escrito == textoPaginaMensaje_);
        if (!EsPrograma(s.gNombrePrograma, ProgramaEnvio::QuintaRosa) && !esPagina)
            GuardaCuerpo(s.gUsuarioSistema, s.gNombrePrograma, escrito);
        QString email;
        GrabarContacto(email, QString(), QString());
        const int puertoConfigurado = PuertoConfigurado(CfgCorreo(ClaveCorreo::Puerto));
        const ServidoresCorreo servidores = LeeServidoresCorreo();
        const DestinoCorreo destino = ServidorYPuerto(CuentaCorreo_, puertoConfigurado, servidores);

        // This way out comes before the checks of the account and the server, which the desktop
        // mail program does not need from here. finEnvio closes the form as after any other send.
        if (es(CfgCorreo(ClaveCorreo::Outlook), "SI")) {
            EnviarDesdeOutLook();
            puntero.normal();
            finEnvio();
            return;
        }

        // No account from the user, the settings or the installation's own: nothing goes.
        if (CuentaCorreo_.Usuario.trimmed().isEmpty()) {
            caja(QStringLiteral("La cuenta de correo para enviar no esta configurada: complete el correo del usuario "
                                "(email_usuario) o la cuenta de la empresa (email_usuario, email_server) en la "
                                "configuracion."),
                 EstiloCaja::Exclamacion, kAviso);
            return;
        }

        std::unique_ptr<ComponenteCorreo> correo = getKoMail();
        if (!correo) {
            caja(QStringLiteral("No se encuentra la biblioteca de correo (libcurl con SMTP) o la misma no esta "
                                "instalada correctamente, verifiquelo y vuelva a intentarlo"),
                 EstiloCaja::Critico, kAviso);
            return;
        }
        int puerto = destino.puerto;
        if (!correo->Conectar(destino.host, CuentaCorreo_.Usuario, CuentaCorreo_.Password, puerto)) {
            caja(QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados\n"
                                "Verifique los puertos habituales son: 587 465 25 verifique tambien usuario y "
                                "contraseña\ny vuelva a intentarlo"),
                 EstiloCaja::Critico, kAviso);
            return;
        }

        cmdSend->setEnabled(false);
        lstStatus->clear();
        puntero.ocupado();
        // Ends the attempt and unloads the form. The exits below that return without it, for a
        // wrong sender or recipient, keep the window and its texts so the operator can correct
        // them; cmdSend_Click enables the button again.
        const auto termina = [&] {
            puntero.normal();
            finEnvio();
        };
        if (!correo->Crear()) {
            caja(QStringLiteral("No se ha podido crear el correo con los parametros indicados, verifiquelo y vuelva a "
                                "intentarlo"),
                 EstiloCaja::Critico, kAviso);
            termina();
            return;
        }
        const Remitencia r = RemitenteYRespuesta(Texto(QStringLiteral("De")), CfgCorreo(QStringLiteral("email_de")),
                                                 CuentaCorreo_.Usuario);
        if (!r.ok) {
            caja(QStringLiteral("Por favor escriba el Email De, y vuelva a intentar"), EstiloCaja::Informacion, kAviso);
            Campo(QStringLiteral("De"))->setFocus();
            return;
        }
        correo->Remitente = r.remitente;
        correo->ResponderA = r.responderA;

        // Every recipient reaches the server, or nothing is sent and the
        // operator is told which one is wrong.
        const QString textoDestinatarios =
            QStringLiteral("No se ha podido agregar los destinatarios el correo con los parametros indicados, "
                           "verifiquelo y vuelva a intentarlo");
        const QString para = Texto(QStringLiteral("Para"));
        const QStringList &elegidos = s.gDestinatariosSeleccionados;
        QStringList destinatarios;
        // Two picked addresses make a list of three, the blank one included. If the field shows
        // the multiple selection text but nothing was picked, the size is 1 and the text is
        // handled like one typed by hand.
        const bool multiple = para.trimmed().compare(kSeleccionMultiple, Qt::CaseInsensitive) == 0 && elegidos.size() > 1;
        if (multiple || para.trimmed().contains(u';')) {
            // The addresses picked in the lookup, which the field stands for, or the list.
            const QStringList piezas = multiple ? elegidos.mid(1) : PiezasLista(para);
            for (const QString &d : piezas) {
                if (d.trimmed().isEmpty()) continue;   // "a;b;": the empty piece is nobody
                if (!correo->AgregarDestinatario(d)) {
                    caja(textoDestinatarios + QStringLiteral("\n\n") + correo->UltimoError() +
                             QStringLiteral(".\nNo se envio el mensaje a ningun destinatario."),
                         EstiloCaja::Critico, kAviso);
                    return;
                }
                destinatarios << d.trimmed();
            }
            if (destinatarios.isEmpty()) {
                caja(textoDestinatarios, EstiloCaja::Critico, kAviso);
                return;
            }
        } else if (!correo->AgregarDestinatario(para)) {
            caja(textoDestinatarios, EstiloCaja::Critico, kAviso);
            return;
        } else {
            destinatarios << para.trimmed();
        }
        correo->Motivo = MotivoDeAsunto(Texto(QStringLiteral("Asunto")));
        const QString mensaje = mensajeAEnviar();
        CuerpoHTML = CuerpoHTMLDe(mensaje);
        Cuerpos cuerpos;
        // A visible box holds a written message. A hidden one means a page, which may travel as a
        // link to a published copy if the account calls for it and an upload server is configured.
        if (!mensaje_->isHidden()) {
            cuerpos = CuerposMensajeEscrito(mensaje);
        } else {
            const bool comoEnlace = EnviaPaginaComoEnlace(CuentaCorreo_, servidores) &&
                                    entornoSubida()(pSilencioso).servidor.configurado();
            if (comoEnlace) {
                publicaPaginaComoEnlace(PiezasLista(txtAttach->text()));
                // A page that could not be published never goes as the error's text: the
                // operator is told, and the message goes with its attachments.
                if (EsErrorSubida(LinkAdjuntoWeb)) {
                    caja(QStringLiteral("No se pudo publicar la pagina en el servidor de documentos (") +
                             LinkAdjuntoWeb.mid(kErrorSubida.size()).trimmed() +
                             (motivoSubida_.isEmpty() ? QString() : QStringLiteral(": ") + motivoSubida_) +
                             QStringLiteral("): el mensaje se envia con la pagina adjunta."),
                         EstiloCaja::Exclamacion, kAviso);
                    // The variable holds either the link or the text of an error. It is emptied so
                    // that the error does not reach CuerposPagina as if it were a link.
                    LinkAdjuntoWeb.clear();
                }
            }
            cuerpos = CuerposPagina(mensaje, comoEnlace, LinkAdjuntoWeb);
        }
        correo->MensajeTexto = cuerpos.texto;
        correo->MensajeHTML = cuerpos.html;

        // Every attachment goes, or nothing does: the operator is told which file and why.
        const QString adjuntos = txtAttach->text();
        QStringList adjuntados;
        if (!adjuntos.trimmed().isEmpty()) {
            // Without a ";" the text is one path and is used whole. In a list, the empty piece
            // left by a final ";" is no file and is skipped.
            const bool lista = adjuntos.contains(u';');
            for (const QString &a : lista ? PiezasLista(adjuntos) : QStringList{adjuntos}) {
                if (lista && a.trimmed().isEmpty()) continue;
                if (!correo->Adjuntar(a)) {
                    caja(QStringLiteral("No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo y "
                                        "vuelva a intentarlo") +
                             QStringLiteral("\n\n") + correo->UltimoError() +
                             QStringLiteral(".\nNo se envio el mensaje."),
                         EstiloCaja::Critico, kAviso);
                    termina();
                    return;
                }
                adjuntados << a.trimmed();
            }
        }
        // Filled once everything has been accepted, so RegistrarEnvio logs what was handed over;
        // before this point it falls back to the boxes.
        enviadoPara_ = destinatarios.join(u';');
        enviadoAdjunto_ = adjuntados.join(u';');
        // Clears both values when the block ends, by an exception too, so the log of the next send
        // does not show the recipients and files of this one.
        struct Olvida {
            FrmEnviar &f;
            ~Olvida()
            {
                f.enviadoPara_.reset();
                f.enviadoAdjunto_.reset();
            }
        } olvida{*this};
        if (correo->Enviar()) EnvioCorrecto();
        else EnvioFallido(correo->UltimoError());
        termina();
    } catch (const SalidaRutina &) {
    } catch (const ErrorEjecucion &e) {
        // The pointer goes back to normal before the box opens, so the operator does not face a
        // question under a wait cursor.
        puntero.normal();
        const CajaError b = CajaErrorEnvio(e.Numero, e.Descripcion);
        caja(b.texto, EstiloCaja::Critico, b.titulo);
    } catch (const std::exception &e) {
        puntero.normal();
        const CajaError b = CajaErrorEnvio(ErrorCorreo::Otro, QString::fromUtf8(e.what()));
        caja(b.texto, EstiloCaja::Critico, b.titulo);
    }
}

QString FrmEnviar::mensajeAEnviar()
{
    const QString texto = Texto(QStringLiteral("Mensaje"));
    if (!paginaMensaje_.isEmpty() && texto == textoPaginaMensaje_) return paginaMensaje_;
    return texto;
}

void FrmEnviar::EnvioCorrecto()
{
    // Logged first, while the boxes still hold the message; finEnvio empties them afterwards.
    RegistrarEnvio(false, QString(), QString(), false);
    if (!IdEvento.isEmpty()) {
        lblProgress->clear();
        hide();
        return;
    }
    // The size less the blank entry is the number of picked addresses. With none or one the
    // confirmation appears; with three, 4 - 1 = 3, it does not.
    if (Contexto().sesion.gDestinatariosSeleccionados.size() - 1 <= 1) {
        if (cajas()) confirmacion()(QStringLiteral("Mensaje Enviado correctamente"), QStringLiteral("Aviso del mail"), 2);
        lblProgress->clear();
    } else {
        lblProgress->clear();
    }
}

void FrmEnviar::EnvioFallido(const QString &detalle)
{
    MostrarErrorEnvio(QStringLiteral("No se pudo enviar el correo, verifique la configuracion de la cuenta"), detalle);
}

void FrmEnviar::MostrarErrorEnvio(const QString &TextoError, const QString &detalle)
{
    // The box depends on the preview mode and on not being silent, but the failure is logged in
    // either case. The log gets the general text, and the detail is shown in the box alone.
    if (MostrarAntes && !pSilencioso) {
        QString texto = QStringLiteral("El envío del Email falló por las posibles razones:: \n") + TextoError;
        if (!detalle.trimmed().isEmpty()) texto += QStringLiteral("\n\nDetalle: ") + detalle.trimmed();
        Cajas().Muestra(texto, EstiloCaja::Aceptar, Contexto().sesion.gNombrePrograma);
    }
    lblProgress->clear();
    cmdSend->setEnabled(true);
    RegistrarEnvio(true, TextoError, QString(), false);
}

void FrmEnviar::finEnvio()
{
    EnvioManual = false;
    cmdSend->setEnabled(true);
    pSalir = true;
    if (!cargado_) return;
    if (MostrarAntes) {
        const QString de = TextoControl(txtfields[kDe]);
        // The sender is stored as the default the first time, while email_de is still empty; a
        // value already set is not overwritten. This has to happen before Descarga, which empties
        // the box.
        if (!de.trimmed().isEmpty() && CfgCorreo(QStringLiteral("email_de")).isEmpty())
            GrabaDfg(QStringLiteral("email_de"), de, QString(), false, kGrupoDatos, true);
    }
    Descarga();
}
