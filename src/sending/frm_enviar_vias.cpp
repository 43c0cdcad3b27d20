// The sending form's other ways out: the desktop mail program, documents
// sent as links and the budget link, the WhatsApp mode with its pictures.

#include "core/archivos.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/utilidades.h"
#include "sending/envio_outlook.h"
#include "sending/frm_enviar.h"
#include "sending/publicacion_presupuesto.h"
#include "sending/frm_img_new.h"
#include "sending/imagenes_envio.h"
#include "sending/whatsapp_envio.h"
#include "ui/framework/mensaje_temporal.h"
#include "ui/toolbars/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kCrLfFrmEnviarVias = QStringLiteral("\r\n");
const QString kCaptionWhatsapp = QStringLiteral("Formulario Envio de Whatsapp");
const QString kCaptionEmail = QStringLiteral("Formulario Envio de eMail");

// Every line break becomes CR LF, the form the message fields use. CR LF pairs are first folded to
// LF, because expanding LF straight away would turn an existing pair into CR CR LF. For example
// "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
QString conCrLfFrmEnviarVias(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}
// The way back for text going into a QPlainTextEdit, whose plain text separates lines with a
// single LF.
QString sinCrFrmEnviarVias(QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QRect twFrmEnviarVias(const QRectF &r) { return Twips::APixeles(r); }

// The frames' width inside the form (the toolbar on the right), in twips.
constexpr double kAnchoMarco = 11700 - 1500 - 240;

} // namespace

// ---- hooks ---------------------------------------------------------------------------------

FrmEnviar::AvisoTemporal &FrmEnviar::avisoTemporal()
{
    // A function-local static returned by reference: the default is built on the first call, and
    // whatever a caller assigns through the reference stays in force for the whole process, across
    // instances of the form. The other hooks below work the same way.
    static AvisoTemporal f = [](const QString &m, int estilo, const QString &t, int espera) {
        MostrarMensajeTemporal(m, estilo, t, espera);
    };
    return f;
}

std::function<bool(const QUrl &)> &FrmEnviar::abreEnlace()
{
    // The bool matters: cmdEnviarWhatsapp_Click writes its log row only after a true result.
    static std::function<bool(const QUrl &)> f = [](const QUrl &u) { return QDesktopServices::openUrl(u); };
    return f;
}

std::function<std::optional<QString>(QWidget *)> &FrmEnviar::elegirImagen()
{
    static std::function<std::optional<QString>(QWidget *)> f = [](QWidget *padre) -> std::optional<QString> {
        const QString r = QFileDialog::getOpenFileName(padre, QStringLiteral("Buscar Archivos"), QString(),
                                                       QStringLiteral("Archivos de Imagenes (*.bmp *.wmf *.jpg *.jpeg "
                                                                      "*.gif *.png *.ico *.BMP *.WMF *.JPG *.GIF *.ICO)"));
        // The dialog gives an empty path when it is cancelled; it becomes nullopt, so callers have
        // one test for "nothing chosen".
        if (r.isEmpty()) return std::nullopt;
        return r;
    };
    return f;
}

std::function<void(QWidget *, const QString &)> &FrmEnviar::abreVisor()
{
    static std::function<void(QWidget *, const QString &)> f = [](QWidget *padre, const QString &ruta) {
        FrmImgNew visor(padre);
        // The path has to be set before exec(), which does not return until the viewer is closed.
        visor.pImagen = ruta;
        visor.exec();
    };
    return f;
}

std::function<EntornoSubida(bool)> &FrmEnviar::entornoSubida()
{
    // uploadAdjuntoWeb calls this for each transfer, so the environment is built anew with the
    // silence in force at that moment.
    static std::function<EntornoSubida(bool)> f = [](bool silencioso) { return EntornoSubidaConfigurado(silencioso); };
    return f;
}

int &FrmEnviar::esperaOutlookMs()
{
    // One minute, in milliseconds. EnviarDesdeOutLook reads it at each send, so a new value counts
    // from the next send on.
    static int ms = 60000;
    return ms;
}

// ---- controls of the WhatsApp mode -------------------------------------------------------------------

void FrmEnviar::creaControlesWhatsapp()
{
    // The WhatsApp controls all live in this one frame, placed in twips and converted to pixels.
    // It starts hidden, and optMetodoEnvio_Click swaps it with the three e-mail frames.
    frameWhatsapp = new QGroupBox(QStringLiteral("Datos de Whatsapp"), this);
    frameWhatsapp->setObjectName(QStringLiteral("frameWhatsapp"));
    frameWhatsapp->setGeometry(twFrmEnviarVias(QRectF(120, 60, kAnchoMarco, 9060)));
    frameWhatsapp->hide();
    // The usable width inside the frame: 9960 less a margin of 120 on each side gives 9720 twips.
    const double ancho = kAnchoMarco - 240;
    const auto etiqueta = [this](const QString &texto, const QRectF &lugar) {
        auto *l = new QLabel(texto, frameWhatsapp);
        l->setGeometry(twFrmEnviarVias(lugar));
        return l;
    };
    const auto boton = [this](const char *nombre, const QString &caption, const QRectF &lugar) {
        auto *b = new QPushButton(caption, frameWhatsapp);
        b->setObjectName(QLatin1StringView(nombre));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
        // number field could then press one of them.
        b->setAutoDefault(false);
        b->setGeometry(twFrmEnviarVias(lugar));
        return b;
    };
    etiqueta(QStringLiteral("Para:"), QRectF(120, 300, 780, 300))->setObjectName(QStringLiteral("lblTo_1"));
    txtParaWhatsapp = new QLineEdit(frameWhatsapp);
    txtParaWhatsapp->setObjectName(QStringLiteral("txtParaWhatsapp"));
    txtParaWhatsapp->setMaxLength(150);
    txtParaWhatsapp->setGeometry(twFrmEnviarVias(QRectF(900, 300, 4200, 315)));
    etiqueta(QStringLiteral("Mensaje : (Recuerde que tambien puede copiar el mensaje y pegarlo en un whatsapp)"),
             QRectF(120, 720, ancho, 300))
        ->setObjectName(QStringLiteral("lblTo_2"));
    txtMensajeWhatsapp = new QPlainTextEdit(frameWhatsapp);
    txtMensajeWhatsapp->setObjectName(QStringLiteral("txtMensajeWhatsapp"));
    txtMensajeWhatsapp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMensajeWhatsapp->setGeometry(twFrmEnviarVias(QRectF(120, 1020, ancho, 2900)));
    connect(txtMensajeWhatsapp, &QPlainTextEdit::textChanged, this, [this] {
        // At most 10000 characters, as the box was made.
        if (txtMensajeWhatsapp->toPlainText().size() > 10000) {
            // setPlainText would emit textChanged again and re-enter this handler, so the signals
            // are held back while the text is cut. A paste that brings the box to 10050 characters
            // leaves the first 10000. Replacing the whole text also drops the undo history and
            // moves the cursor to the start.
            QSignalBlocker b(txtMensajeWhatsapp);
            txtMensajeWhatsapp->setPlainText(txtMensajeWhatsapp->toPlainText().left(10000));
        }
    });
    CmdCopiar = boton("CmdCopiar", QStringLiteral("Copiar mensaje"), QRectF(120, 4000, 1800, 375));
    CmdCopiar->setToolTip(QStringLiteral("copiar el mensaje a memoria"));
    lblAviso = etiqueta(QStringLiteral("COPIADO"), QRectF(2040, 4040, 1500, 300));
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    lblAviso->hide();
    etiqueta(QStringLiteral("Si lo desea, puede pegar una imagen."), QRectF(120, 4480, ancho, 280))
        ->setObjectName(QStringLiteral("Label2"));
    etiqueta(QStringLiteral("Al pegar o buscar una imagen, se adjuntara automáticamente al mensaje."),
             QRectF(120, 4760, ancho, 280))
        ->setObjectName(QStringLiteral("Label5"));
    cmdPegar = boton("cmdPegar", QStringLiteral("Pegar imagen"), QRectF(120, 5100, 1500, 375));
    CmdBuscar = boton("CmdBuscar", QStringLiteral("Buscar"), QRectF(1700, 5100, 1200, 375));
    cmdAbrirImg = boton("cmdAbrirImg", QStringLiteral("Abrir"), QRectF(2980, 5100, 1200, 375));
    cmdAbrirImg->setToolTip(QStringLiteral("Abrir URL"));
    PicLogo = new CuadroImagen(frameWhatsapp);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setGeometry(twFrmEnviarVias(QRectF(120, 5580, ancho, 3360)));
    // These three get a token size and are hidden just below, so the user does not see them in the
    // frame. Their clicked signals are still connected, and a click() from code runs the command.
    cmdEnviarWhatsapp = boton("cmdEnviarWhatsapp", QStringLiteral("[F2] Enviar Mensaje"), QRectF(0, 0, 10, 10));
    cmdConsultarContacto = boton("cmdConsultarContacto", QStringLiteral("[F5] Consultar"), QRectF(0, 0, 10, 10));
    cmdSalir = boton("cmdSalir", QStringLiteral("[ESC] Salir"), QRectF(0, 0, 10, 10));
    for (QPushButton *b : {cmdEnviarWhatsapp, cmdConsultarContacto, cmdSalir}) b->hide();

    // The waiting frame, over the upper part of the WhatsApp frame.
    frmEspera = new QFrame(frameWhatsapp);
    frmEspera->setObjectName(QStringLiteral("frmEspera"));
    // It spans 600 to 3900 twips downwards, which covers nearly all of the message box (1020 to
    // 3920) and leaves the buttons from 4000 on in view.
    frmEspera->setGeometry(twFrmEnviarVias(QRectF(120, 600, ancho, 3300)));
    frmEspera->setStyleSheet(QStringLiteral("QFrame#frmEspera { background: #FFFFC0; }"));
    auto *capas = new QVBoxLayout(frmEspera);
    // Each pair is a line of text and its size in points.
    for (const auto &[texto, puntos] : {std::pair{QStringLiteral("SUBIENDO ARCHIVO"), 24},
                                        std::pair{QStringLiteral("Aguarde por favor"), 18},
                                        std::pair{QStringLiteral("Al enviar mensaje, el sistema pedirá que tenga abierto "
                                                                 "WhatsApp Web"),
                                                  12}}) {
        auto *l = new QLabel(texto, frmEspera);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        QFont f = l->font();
        f.setPointSize(puntos);
        l->setFont(f);
        capas->addWidget(l);
    }
    frmEspera->hide();

    connect(CmdCopiar, &QPushButton::clicked, this, &FrmEnviar::CmdCopiar_Click);
    connect(cmdPegar, &QPushButton::clicked, this, &FrmEnviar::cmdPegar_Click);
    connect(CmdBuscar, &QPushButton::clicked, this, &FrmEnviar::CmdBuscar_Click);
    connect(cmdAbrirImg, &QPushButton::clicked, this, &FrmEnviar::cmdAbrirImg_Click);
    connect(cmdEnviarWhatsapp, &QPushButton::clicked, this, &FrmEnviar::cmdEnviarWhatsapp_Click);
    connect(cmdConsultarContacto, &QPushButton::clicked, this, &FrmEnviar::cmdConsultarContacto_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &FrmEnviar::cmdSalirWhatsapp);
}

void FrmEnviar::esperaVisible(bool visible)
{
    // The frame overlaps its siblings, so it must be raised to be seen. The events are run at once
    // because the work that follows may keep the event loop from painting it. User input is left
    // out of that round: clicks and keys stay queued and cannot start another command from inside
    // this call.
    frmEspera->setVisible(visible);
    if (visible) frmEspera->raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- the desktop mail program --------------------------------------------------------------------

QString FrmEnviar::revisaListasOutlook()
{
    // Collects one line per faulty entry instead of stopping at the first, so the operator can
    // mend both lists in one go. Blank pieces, such as the one after a closing separator, are
    // skipped. An empty recipients field therefore adds no line here; having no recipient is a
    // separate outcome of the send, SinDestinatario.
    QStringList malos;
    const QString para = Texto(QStringLiteral("Para"));
    for (const QString &d : PiezasLista(para))
        if (!d.trimmed().isEmpty() && !DireccionValida(d))
            malos << QStringLiteral("La direccion \"%1\" no es valida").arg(d.trimmed());
    // The list the program is given (a page and its style sheet make the body instead).
    const QString adjuntos = AdjuntosOutlook(txtAttach->text());
    if (!adjuntos.isEmpty())
        for (const QString &a : PiezasLista(adjuntos)) {
            const QString r = a.trimmed();
            if (r.isEmpty()) continue;
            // A missing path and an unusable one get different texts: a folder exists but is not a
            // file, so it falls into the second.
            const QFileInfo info(r);
            if (!info.exists()) malos << QStringLiteral("No se encuentra el archivo %1").arg(r);
            else if (!info.isFile() || !info.isReadable())
                malos << QStringLiteral("%1 no es un archivo comun que se pueda leer").arg(r);
        }
    return malos.join(u'\n');
}

void FrmEnviar::EnviarDesdeOutLook()
{
    // Every recipient and attachment goes, or nothing does.
    const QString malos = revisaListasOutlook();
    // This check comes before the request is built, and nothing further down in this method looks
    // at the lists again.
    if (!malos.isEmpty()) {
        if (cajas())
            Cajas().Muestra(QStringLiteral("No se envio el mensaje:\n\n") + malos, EstiloCaja::Critico,
                            QStringLiteral("Aviso al operador"));
        // The form stays as the operator left it, to mend the list.
        SaleDeRutina();
    }
    PedidoOutlook p;
    p.programa = ProgramaOutlookConfigurado();
    p.para = Texto(QStringLiteral("Para"));
    p.asunto = Texto(QStringLiteral("Asunto"));
    p.adjuntos = txtAttach->text();
    p.mensaje = mensajeAEnviar();
    p.esperaMs = esperaOutlookMs();
    // Runs during the wait and keeps the window painted. Unlike esperaVisible it does not hold
    // back user input, so handlers of this form can run before EjecutaEnvioOutlook returns.
    p.alEsperar = [] { QCoreApplication::processEvents(); };
    const SalidaOutlook s = EjecutaEnvioOutlook(p);
    // Kept before the outcome is examined, so the log can be read after a failure too, including
    // the one that leaves by an exception.
    ultimoLogOutlook_ = s.log;
    const QString rutina = QStringLiteral("EnviarDesdeOutLook");
    // Gives a failure its number and the description from the run, then shows it, or writes it to
    // the error log when the form is silent.
    const auto reporta = [&](int numero) {
        const ErrorEjecucion e(numero, s.descripcion);
        if (cajas()) MuestraError(e, rutina);
        else AnotaErrorEnLog(e, rutina, 0);
    };
    using Estado = SalidaOutlook::Estado;
    // Only Enviado reaches EnvioCorrecto. A missing program gets its own timed box and a log row
    // written here; a missing recipient and a program that does not start are just reported.
    // Fallido passes through EnvioFallido with the program's errors before the report.
    switch (s.estado) {
    case Estado::SinPrograma:
        if (cajas())
            avisoTemporal()(QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:") + kCrLfFrmEnviarVias + p.programa + kCrLfFrmEnviarVias +
                                QStringLiteral("NECESARIO PARA EL ENVIO DE EMAIL POR OUTLOOK"),
                            16, QStringLiteral("AVISO AL OPERADOR"), 5);
        RegistrarEnvio(true, QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:") + p.programa, QString(), false);
        return;
    case Estado::SinDestinatario: reporta(ErrorOutlook::SinDestinatario); return;
    case Estado::NoInicia: reporta(NumeroError::ArchivoNoEncontrado); return;
    case Estado::Fallido:
        EnvioFallido(s.errores);
        reporta(ErrorOutlook::CodigoSalida);
        return;
    // Thrown rather than reported, so a timeout leaves this method as an error for the caller to
    // handle.
    case Estado::TiempoAgotado: throw ErrorEjecucion(ErrorOutlook::TiempoAgotado, s.descripcion);
    case Estado::Enviado: EnvioCorrecto(); return;
    }
}

// ---- documents as links, the budget link ---------------------------------------------------------------

QString FrmEnviar::uploadAdjuntoWeb(const QString &archivoOriginal, QString &nombreArchivo, QString &Ext,
                                    bool &MantenerNombre, bool EsContrato, bool EsPresupuesto)
{
    // One upload at a time: the transfer lets the window's events run meanwhile.
    if (subiendo_) return {};
    // The returned string is empty on both paths and carries no result. The link, or an error text
    // that EsErrorSubida recognises, is left in LinkAdjuntoWeb, and the reason for a failure in
    // motivoSubida_. A call turned away by the test above changes neither of them.
    subiendo_ = true;
    // Lowers the flag however the method ends, an exception included. If it stayed raised, every
    // later upload would be turned away, and so would the WhatsApp send and the picture commands,
    // which test it as well.
    struct Fin {
        bool &f;
        ~Fin() { f = false; }
    } fin{subiendo_};
    SubeDocumentoWeb(archivoOriginal, nombreArchivo, Ext, MantenerNombre, EsContrato, EsPresupuesto, LinkAdjuntoWeb,
                     entornoSubida()(pSilencioso), &motivoSubida_);
    return {};
}

QString FrmEnviar::publicaPaginaComoEnlace(const QStringList &piezas)
{
    // The list holds the page at 0 and its style sheet at 1. With fewer than two pieces nothing is
    // uploaded and the link is empty.
    if (piezas.size() < 2) return {};
    // The style sheet keeps its name; the page is named by the date.
    QString carpeta, archivo, extension;
    DLL_Utilidades::DescomponeRuta(piezas.at(1), carpeta, archivo, extension);
    // The name up to the first dot: "hoja.min.css" gives "hoja".
    QString nombre = archivo.section(u'.', 0, 0);
    bool mantener = true;
    uploadAdjuntoWeb(piezas.at(1), nombre, extension, mantener, false, false);
    DLL_Utilidades::DescomponeRuta(piezas.at(0), carpeta, archivo, extension);
    nombre = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    mantener = false;
    // The page must go last. Both uploads write to LinkAdjuntoWeb, and the one returned below has
    // to be the page's, not the style sheet's.
    uploadAdjuntoWeb(piezas.at(0), nombre, extension, mantener, false, false);
    return LinkAdjuntoWeb;
}

void FrmEnviar::ObtenerLink(const QString &Suc, const QString &Nro, const QString &Letra, bool CambiarLink,
                            const QString &Archivo, QString &ArchivoAdjunto)
{
    // The contact is looked up from the recipient field as it stands now, so "Para" has to be
    // filled in before this is called. Both ways below use the id.
    const QString idc = QString::number(ObtenerIdContacto(Texto(QStringLiteral("Para"))));
    if (!CambiarLink) {
        PublicaPresupuesto(*this, Suc, Nro, Letra, idc, Archivo, ArchivoAdjunto);
        return;
    }
    const QString ancla = AnclaPresupuesto(ObtenerLinkPresupuesto(Cuenta, idc), TC, linkPresupuesto_);
    const QString mensaje = Texto(QStringLiteral("Mensaje"));
    const QString nuevo = MensajeConLinkPresupuesto(mensaje, TC, linkPresupuesto_, ancla);
    // The box is written only when the anchor changed something, so a message without changes is
    // not put through PonTexto again.
    if (nuevo != mensaje) PonTexto(QStringLiteral("Mensaje"), nuevo);
}

// ---- the WhatsApp mode ----------------------------------------------------------------------------------

void FrmEnviar::Image1_Click()
{
    // setChecked() does not emit clicked(), so the handler is called directly to make the switch.
    optMetodoEnvio[1]->setChecked(true);
    optMetodoEnvio_Click(1);
}

void FrmEnviar::Image2_Click()
{
    optMetodoEnvio[0]->setChecked(true);
    optMetodoEnvio_Click(0);
}

void FrmEnviar::optMetodoEnvio_Click(int Index)
{
    // The mode can be switched before anything else has used the form, and the code below reads
    // its fields and frames.
    Carga();
    // Any index other than 1 means e-mail. This way only swaps frames and title: the WhatsApp text
    // and the last link stay as they are, and nothing is uploaded.
    if (Index != 1) {
        modoWhatsapp_ = false;
        setWindowTitle(kCaptionEmail);
        frameWhatsapp->hide();
        for (QGroupBox *g : {fraDatos, fraMensaje, fraEstado}) g->show();
        return;
    }
    modoWhatsapp_ = true;
    // A link from an earlier switch or picture must not enter the new message when there is
    // nothing to upload this time.
    LinkAdjuntoWeb.clear();
    frameWhatsapp->show();
    frameWhatsapp->raise();
    for (QGroupBox *g : {fraDatos, fraMensaje, fraEstado}) g->hide();
    setWindowTitle(kCaptionWhatsapp);
    esperaVisible(true);
    // A list given by an opener has precedence; the attachments field is read only when there is
    // none.
    if (archAdjunto.isEmpty()) archAdjunto = txtAttach->text();
    const QList<SubidaWhatsapp> subidas = SubidasWhatsapp(archAdjunto, TC, idcomprobante, QDate::currentDate());
    QStringList fallidas;
    const auto sube = [&](const SubidaWhatsapp &s) {
        // uploadAdjuntoWeb takes these by non-const reference, so it gets copies and the planned
        // upload stays unchanged. After this lambda LinkAdjuntoWeb holds a usable link or is
        // empty, never an error text.
        QString nombre = s.nombre, extension = s.extension;
        bool mantener = false;
        uploadAdjuntoWeb(s.ruta, nombre, extension, mantener, false, false);
        // A failed upload never goes to the customer as a link.
        if (EsErrorSubida(LinkAdjuntoWeb)) {
            fallidas << s.ruta + (motivoSubida_.isEmpty() ? QString() : QStringLiteral(" (") + motivoSubida_ + u')');
            LinkAdjuntoWeb.clear();
        }
    };
    if (subidas.size() == 1) {
        sube(subidas.first());
    } else if (subidas.size() > 1) {
        // LinkAdjuntoWeb holds one upload's result at a time, so the links are gathered here and
        // combined at the end. With three files of which the second fails, two links are combined
        // and one line goes to fallidas. If all fail, the link is empty and the message goes
        // without one.
        QStringList links;
        for (const SubidaWhatsapp &s : subidas) {
            // Cleared before each file, so that an upload which leaves the member untouched cannot
            // add the previous file's link a second time.
            LinkAdjuntoWeb.clear();
            sube(s);
            if (!LinkAdjuntoWeb.isEmpty()) links << LinkAdjuntoWeb;
        }
        LinkAdjuntoWeb = links.isEmpty() ? QString() : LinksDeSubidas(links);
    }
    esperaVisible(false);
    // The text is built again from the e-mail's message and subject at each switch to this mode,
    // replacing what was typed in the WhatsApp box. It needs the final LinkAdjuntoWeb, hence its
    // place after the uploads.
    txtMensajeWhatsapp->setPlainText(
        sinCrFrmEnviarVias(TextoWhatsapp(Texto(QStringLiteral("Mensaje")), Texto(QStringLiteral("Asunto")), LinkAdjuntoWeb)));
    if (!fallidas.isEmpty() && cajas())
        Cajas().Muestra(QStringLiteral("No se pudo subir al servidor de documentos:\n") + fallidas.join(u'\n') +
                            QStringLiteral("\n\nEl mensaje no lleva su link."),
                        EstiloCaja::Exclamacion, QStringLiteral("Aviso"));
}

void FrmEnviar::cmdEnviarWhatsapp_Click()
{
    if (subiendo_ || enviando_) return;
    const QString p = txtParaWhatsapp->text();
    // The link is built from CR LF text. EnlaceWhatsapp must return an address that is already
    // percent-encoded, because QUrl::fromEncoded in strict mode takes it as it is. Trimming serves
    // only the two tests for blanks: number and message are passed on untrimmed.
    const QString m = conCrLfFrmEnviarVias(txtMensajeWhatsapp->toPlainText());
    if (p.trimmed().isEmpty()) {
        Cajas().Muestra(QStringLiteral("Debe informar el número de contacto"), EstiloCaja::Informacion,
                        QStringLiteral("Aviso"));
        return;
    }
    if (m.trimmed().isEmpty()) {
        Cajas().Muestra(QStringLiteral("Debe informar el mensaje a enviar"), EstiloCaja::Informacion, QStringLiteral("Aviso"));
        return;
    }
    // Logged only when a browser took the message.
    if (!abreEnlace()(QUrl::fromEncoded(EnlaceWhatsapp(p, m).toLatin1(), QUrl::StrictMode))) {
        Cajas().Muestra(QStringLiteral("No se pudo abrir el navegador con WhatsApp Web: el mensaje no se envio.\n"
                                       "Puede copiarlo con \"Copiar mensaje\" y pegarlo en WhatsApp."),
                        EstiloCaja::Exclamacion, QStringLiteral("Aviso"));
        return;
    }
    // Both are stored before RegistrarEnvio, which gets neither as an argument; its last argument
    // marks the row as a WhatsApp one. Returning earlier leaves the values of the previous send in
    // place.
    numeroWhatsapp_ = p;
    mensajeWhatsapp_ = m;
    RegistrarEnvio(false, QString(), QString(), true);
    pSalir = true;
}

void FrmEnviar::CmdCopiar_Click()
{
    QClipboard *portapapeles = QGuiApplication::clipboard();
    if (!portapapeles) return;
    portapapeles->clear();
    portapapeles->setText(txtMensajeWhatsapp->toPlainText());
    // The label is also the timer's receiver, so a label destroyed within that second simply never
    // gets the hide.
    lblAviso->show();
    // Shown for a second; the window goes on meanwhile.
    QTimer::singleShot(1000, lblAviso, &QWidget::hide);
}

// ---- pictures -------------------------------------------------------------------------------------------

namespace {

// The working copy of a picture: "IMAGENES/TMP_<stamp>.jpg" (folders made first).
QString rutaTemporalImagen(const QString &sello)
{
    // mkpath creates the whole chain, so making "thumbs5" also makes the folder above it, where
    // the working copy goes. For the stamp S the copy is "TMP_S.jpg" there, and GeneraThumb looks
    // for "thumbs5/S.bmp". The folder constant is joined without a separator and has to end in
    // one.
    const QString carpeta = CarpetaBaseImagenes() + kCarpetaImagenes;
    QDir().mkpath(carpeta + QStringLiteral("thumbs5"));
    return carpeta + QStringLiteral("TMP_") + sello + QStringLiteral(".jpg");
}

QImage cargaImagen(const QString &ruta, QString *error = nullptr)
{
    // The reader is used instead of loading a QImage directly because it can say why a read
    // failed. The caller's error text is written only on failure; a null image is the sign to
    // test.
    QImageReader lector(ruta);
    QImage i = lector.read();
    if (i.isNull() && error) *error = lector.errorString();
    return i;
}

} // namespace

// Only asks for a repaint; no scaled picture is made or stored here.
void FrmEnviar::Escalar_Imagen() { PicLogo->update(); }

void FrmEnviar::cmdPegar_Click()
{
    if (subiendo_ || enviando_) return;
    esperaVisible(true);
    // A missing clipboard and one without a picture both give a null image and end in the same
    // message.
    const QImage imagen = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->image() : QImage();
    if (imagen.isNull()) {
        esperaVisible(false);
        Cajas().Muestra(QStringLiteral("Imagen no válida"), EstiloCaja::Critico, QStringLiteral("Aviso"));
        return;
    }
    // Declared outside the steps because they pass values along: the stamp names the file, the
    // file feeds the preview and the thumbnail, and GeneraThumb then changes ruta to the
    // thumbnail's path. The preview is read back from the saved JPEG, so it shows the working copy
    // rather than the clipboard's image.
    QString sello, ruta;
    EjecutaPasos(QStringLiteral("Click"), {
        [&] { sello = SelloImagenPegada(FechaServidor()); },
        [&] {
            ruta = rutaTemporalImagen(sello);
            if (!imagen.save(ruta, "JPG", 95))
                throw ErrorEjecucion(75, QStringLiteral("No se pudo guardar la imagen en ") + ruta);
        },
        [&] { PicLogo->setImagen(cargaImagen(ruta)); },
        [&] { Escalar_Imagen(); },
        [&] { GeneraThumb(ruta, sello); },
        [&] {
            // GeneraThumb empties the link on entry and leaves it filled only after a successful
            // upload, so a non-empty one belongs to this picture. The box's text goes to CR LF for
            // AgregaLinkDocumento and back to LF for the box.
            if (!LinkAdjuntoWeb.isEmpty())
                txtMensajeWhatsapp->setPlainText(
                    sinCrFrmEnviarVias(AgregaLinkDocumento(conCrLfFrmEnviarVias(txtMensajeWhatsapp->toPlainText()), LinkAdjuntoWeb)));
        },
    });
    // GeneraThumb already hides the frame on its own returns; this covers a run that never got
    // that far.
    esperaVisible(false);
}

void FrmEnviar::CmdBuscar_Click()
{
    if (subiendo_ || enviando_) return;
    std::optional<QString> elegida;
    // If the dialog throws, elegida stays unset and the command ends as if it had been cancelled.
    EjecutaIgnorandoErrores({[&] { elegida = elegirImagen()(this); }});
    if (!elegida || elegida->isEmpty()) return;
    // The path is kept exactly as chosen for reading the file; only the copy shown in the field is
    // trimmed.
    const QString origen = *elegida;
    PonTexto(QStringLiteral("RutaImagen"), origen.trimmed());
    AsignarFoto(origen);
    // Taken now because the steps below load the working copy into the same control.
    const bool previa = !PicLogo->imagen().isNull();
    EjecutaIgnorandoErrores({[&] {
        const QString sello = SelloImagenBuscada(FechaServidor());
        QString ruta = rutaTemporalImagen(sello);
        // QFile::copy refuses to overwrite, so a leftover with the same stamp would make it fail.
        QFile::remove(ruta);
        // A picture the platform cannot read (a metafile) goes on as its file, and
        // the thumbnail then says it cannot be made.
        const bool guardada = PicLogo->imagen().isNull() ? QFile::copy(origen, ruta)
                                                         : PicLogo->imagen().save(ruta, "JPG", 95);
        // The steps share one lambda, so this throw skips the preview, the thumbnail and the link
        // together.
        if (!guardada) throw ErrorEjecucion(75, QStringLiteral("No se pudo guardar la imagen en ") + ruta);
        if (!PicLogo->imagen().isNull()) PicLogo->setImagen(cargaImagen(ruta));
        Escalar_Imagen();
        // Must come before the link is tested: it empties the old link and uploads the new
        // thumbnail.
        GeneraThumb(ruta, sello);
        if (!LinkAdjuntoWeb.isEmpty())
            txtMensajeWhatsapp->setPlainText(
                sinCrFrmEnviarVias(AgregaLinkDocumento(conCrLfFrmEnviarVias(txtMensajeWhatsapp->toPlainText()), LinkAdjuntoWeb)));
    }});
    // The preview shows the chosen file again (a file it could not show is not tried twice).
    if (previa) AsignarFoto(origen);
}

void FrmEnviar::AsignarFoto(const QString &ruta)
{
    if (PuedeAbrirArchivo(ruta)) {
        QString error;
        // The reader's own reason is kept for the box below, as a file that opens may still not
        // decode as a picture.
        const QImage imagen = cargaImagen(ruta, &error);
        if (imagen.isNull()) {
            if (cajas())
                Cajas().Muestra(QStringLiteral("No se pudo cargar la imagen ") + ruta + QStringLiteral(": ") + error,
                                EstiloCaja::Critico, QStringLiteral("Aviso al operador!!!"));
            // CmdBuscar_Click looks at PicLogo's picture right after this call to choose between
            // saving it as JPEG and copying the file unchanged.
            PicLogo->limpia();
        } else {
            PicLogo->setImagen(imagen);
            PicLogo->setToolTip(ruta);
            Escalar_Imagen();
        }
    } else {
        PicLogo->setToolTip(QStringLiteral("No existe el archivo..."));
    }
    PicLogo->update();
}

void FrmEnviar::GeneraThumb(QString &ruta, const QString &sello)
{
    // Callers take a non-empty link as the sign of success, so it is emptied before anything can
    // fail. On success ruta comes back as the thumbnail's path; otherwise it is untouched.
    LinkAdjuntoWeb.clear();
    esperaVisible(true);
    QString copia;
    const bool hecha = CrearMiniatura(kCarpetaImagenes, ruta, sello, 0, copia, 1100, 950);
    const QString miniatura = CarpetaBaseImagenes() + kCarpetaImagenes + QStringLiteral("thumbs5/") + sello +
                              QStringLiteral(".bmp");
    // Both are required: the thumbnail reported as made, and its file found under the stamp's
    // name.
    if (hecha && ExisteArchivo(miniatura)) {
        QString nombre = QStringLiteral("DOCUMENTO_IMAGEN"), extension = QStringLiteral("bmp");
        bool mantener = false;
        uploadAdjuntoWeb(miniatura, nombre, extension, mantener, false, false);
        PonTexto(QStringLiteral("RutaImagen"), miniatura);
        // The working copy has served once the thumbnail exists, and it goes whether or not the
        // upload worked. That is why ruta and the "RutaImagen" field are moved to the thumbnail.
        QFile::remove(CarpetaBaseImagenes() + kCarpetaImagenes + QStringLiteral("TMP_") + sello + QStringLiteral(".jpg"));
        ruta = miniatura;
        esperaVisible(false);
        // A failed upload leaves no link to append: the operator is told.
        if (EsErrorSubida(LinkAdjuntoWeb)) {
            if (cajas())
                Cajas().Muestra(QStringLiteral("No se pudo subir la imagen al servidor de documentos") +
                                    (motivoSubida_.isEmpty() ? QString() : QStringLiteral(" (") + motivoSubida_ + u')') +
                                    QStringLiteral(": el mensaje no lleva su link."),
                                EstiloCaja::Exclamacion, QStringLiteral("Aviso"));
            // At this point the member holds the upload's error text, which the callers would
            // otherwise append to the message as a link.
            LinkAdjuntoWeb.clear();
        }
        return;
    }
    // Reached only without a usable thumbnail: nothing was uploaded, the link is empty and the
    // working copy stays on disk.
    esperaVisible(false);
    Cajas().Muestra(QStringLiteral("Error al subir la imagen. Intente nuevamente."), EstiloCaja::Informacion,
                    QStringLiteral("Aviso"));
}

void FrmEnviar::cmdAbrirImg_Click()
{
    // After a successful GeneraThumb this is the thumbnail, not the file that was chosen or
    // pasted. With no picture yet the field is empty and the command does nothing.
    const QString ruta = Texto(QStringLiteral("RutaImagen"));
    if (ruta.isEmpty()) return;
    abreVisor()(this, ruta);
}
