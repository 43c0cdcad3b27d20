// Workbench entries: sending and file transfer.

#include "banco/banco.h"
#include "banco/entradas.h"
#include "core/errores.h"
#include "sending/cls_ftp.h"
#include "sending/documento_web.h"
#include "sending/frm_enviar.h"
#include "sending/frm_ftp.h"
#include "sending/frm_img_new.h"
#include "sending/mail_automatico.h"
#include "sending/imagenes_envio.h"
#include "sending/whatsapp_envio.h"
#include "sending/notificacion.h"
#include "sending/transferencia_ftp.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

// Developer commands that exercise the sending module: FTP transfers, the sending form, the image
// viewer, thumbnails, uploads, links and voucher mail. Commands with arguments check them where
// they need a fixed shape, then call the module, print its outputs and flush. Those that show a
// window for the user keep an event loop running until it is closed or hidden. FrmEnviar is a
// single shared instance used by three of the commands. The registration at the end ties each
// function to its name, usage and description.
QString nombreLado(LadoBarra lado)
{
    switch (lado) {
    case LadoBarra::Abajo: return QStringLiteral("abajo");
    case LadoBarra::Derecha: return QStringLiteral("a la derecha");
    case LadoBarra::Izquierda: return QStringLiteral("a la izquierda");
    case LadoBarra::Arriba: return QStringLiteral("arriba");
    // Falls out to the return below. Leaving out a default lets the compiler warn when a new side
    // is added to the enumeration.
    case LadoBarra::Ninguno: break;
    }
    return QStringLiteral("ninguno");
}

// Lets a person see the window for a moment (not a test: nothing checks the time).
void espera(int ms)
{
    // A nested event loop instead of a sleep, so the window keeps repainting during the pause.
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// Shared by the registration and by the usage error, so both show the same text.
const QString kTransferir = QStringLiteral("transferir-ftp");
const QString kUsoTransferir = QStringLiteral("<archivo del descriptor> [<carpeta de la lista>]");

int transfiere(LlamadaBanco &ll)
{
    if (ll.argumentos.isEmpty() || ll.argumentos.size() > 2)
        return UsoIncorrecto(ll, EntradaBanco{kTransferir, kUsoTransferir, {}, {}});
    QString descriptor, error;
    // A descriptor that cannot be read counts as a bad call and returns 2, which keeps it apart
    // from a failed transfer, 1.
    if (!LeeDescriptorDeArchivo(ll.argumentos[0], descriptor, error)) {
        ll.errores << error << "\n";
        ll.errores.flush();
        return 2;
    }
    QString carpetaLista = ll.argumentos.value(1);
    // Starts as failed, so only a transfer that clears the flag ends with exit code 0.
    bool falla = true;
    TransferirFTP(descriptor, falla, carpetaLista);
    // A blank descriptor opened the FTP window: the run lasts while it is open.
    if (frmMainFTP *ventana = frmMainFTP::Instancia()) MuestraHastaCerrar(ventana);
    // Printed after the FTP window, if one was opened, has been closed.
    ll.salida << "Falla: " << (falla ? "SI" : "NO") << "\n";
    ll.salida.flush();
    return falla ? 1 : 0;
}

int notificacionDeEjemplo(LlamadaBanco &ll)
{
    QScreen *pantalla = QGuiApplication::primaryScreen();
    // The panel is worked out from the whole screen and the area left free for windows. With no
    // screen, or when no panel is found, the optional is empty and the SinBarra() placement is
    // used, so the entry still runs.
    const std::optional<RectBarra> barra =
        pantalla ? BarraDePantalla(pantalla->geometry(), pantalla->availableGeometry()) : std::nullopt;
    const UbicacionBarra u = barra ? LadoDeBarra(*barra) : SinBarra();
    ll.salida << "Panel: " << (barra ? nombreLado(u.lado) : QStringLiteral("no encontrado")) << "\n";

    FrmNotificacionRecepcioon &f = FrmNotificacionRecepcioon::Instancia();
    f.setWindowTitle(QStringLiteral("||FTP Subiendo||"));
    FrmNotificacionRecepcioon::Pon(f.LblTitulo, QStringLiteral("Subiendo 1 de 1"));
    FrmNotificacionRecepcioon::Pon(f.LblInfo, QStringLiteral("Subiendo ejemplo.pdf"));
    // Places the window. The call at the end repeats the same measures with 1 in place of 0 and
    // its result is printed as the steps of the withdrawal, so the two calls should keep equal
    // measures.
    UbicarNotificacion(&f, 0, 220, 5, 6375, 2190);
    const QRect lugar = f.frameGeometry();
    ll.salida << "Notificacion en " << lugar.x() << "," << lugar.y() << " (" << lugar.width() << " x "
              << lugar.height() << ")\n";
    ll.salida.flush();
    // 3 MiB, 3145728 bytes, as a made-up file size; nothing is transferred.
    constexpr qint64 tamano = 3 * 1024 * 1024;
    for (int i = 1; i <= 20; ++i) {
        // Multiplies before dividing. With i = 1 this gives 157286 bytes, and with i = 20 exactly
        // the full size; dividing i by 20 first would give 0 until the last step.
        const qint64 hecho = tamano * i / 20;
        f.Progreso(tamano, hecho);
        FrmNotificacionRecepcioon::Pon(f.LblProgreso, MuestraMB(hecho, tamano));
        // Twenty steps of 100 ms make the demonstration last about two seconds.
        espera(100);
    }
    const int pasos = UbicarNotificacion(&f, 1, 220, 5, 6375, 2190);
    ll.salida << "Notificacion retirada en " << pasos << " pasos\n";
    ll.salida.flush();
    return 0;
}

// ---- the sending form's ways out ----------------------------------------------------

const QString kEnviar = QStringLiteral("enviar");
const QString kUsoEnviar = QStringLiteral("[--whatsapp] [<adjunto>...]");

// The sending form with the attachments; the run lasts while it is shown
// (a send or an exit unloads it).
int enviar(LlamadaBanco &ll)
{
    bool whatsapp = false;
    QStringList adjuntos;
    for (const QString &a : ll.argumentos) {
        // Only this exact text is an option; anything else is taken as an attachment. Paths are
        // made absolute so they do not depend on the current folder later.
        if (a == u"--whatsapp") whatsapp = true;
        else adjuntos << QFileInfo(a).absoluteFilePath();
    }
    FrmEnviar &f = FrmEnviar::Instancia();
    f.MostrarModeless();
    f.txtAttach->setText(adjuntos.join(u';'));
    // Comes after the attachment field is filled, because the click handler runs at once and would
    // otherwise start with an empty field.
    if (whatsapp) f.UtilNet1_click(QStringLiteral("WHATSAPP"));
    ll.salida << "Ventana: " << f.windowTitle() << "\n";
    ll.salida.flush();
    QEventLoop bucle;
    QTimer vigia;
    // Checks every 200 ms whether the form is still there. It asks InstanciaActual() each time
    // instead of using f, because a send or an exit unloads the form and the reference may no
    // longer be valid. A form hidden without being unloaded also ends the run.
    QObject::connect(&vigia, &QTimer::timeout, &bucle, [&] {
        if (!FrmEnviar::InstanciaActual() || !FrmEnviar::InstanciaActual()->isVisible()) bucle.quit();
    });
    vigia.start(200);
    bucle.exec();
    return 0;
}

int verImagen(LlamadaBanco &ll)
{
    if (ll.argumentos.size() != 1)
        return UsoIncorrecto(ll, EntradaBanco{QStringLiteral("ver-imagen"), QStringLiteral("<imagen>"), {}, {}});
    auto *v = new FrmImgNew;
    v->pImagen = ll.argumentos[0];
    // Queued, so it runs when the event loop starts and reads the title the window has by then.
    // With v as context it is dropped if the window is destroyed first. Capturing ll by reference
    // works because MuestraHastaCerrar blocks until the window closes, and that call also deletes
    // v.
    QTimer::singleShot(0, v, [v, &ll] {
        ll.salida << "Ventana: " << v->windowTitle() << "\n";
        ll.salida.flush();
    });
    return MuestraHastaCerrar(v);
}

int miniatura(LlamadaBanco &ll)
{
    if (ll.argumentos.isEmpty() || ll.argumentos.size() > 2)
        return UsoIncorrecto(ll, EntradaBanco{QStringLiteral("miniatura"), QStringLiteral("<imagen> [<sello>]"), {}, {}});
    // The stamp becomes the file name: without one the thumbnail is looked for at
    // thumbs5/banco.bmp, so runs without a stamp share one name.
    const QString sello = ll.argumentos.value(1, QStringLiteral("banco"));
    QString copia;
    const bool ok = CrearMiniatura(kCarpetaImagenes, QFileInfo(ll.argumentos[0]).absoluteFilePath(), sello, 0, copia,
                                   1100, 950);
    // Rebuilt here from the base folder, the image folder and the stamp, so it must follow the
    // place where CrearMiniatura writes; otherwise a good thumbnail would be reported as not made.
    const QString ruta = CarpetaBaseImagenes() + kCarpetaImagenes + QStringLiteral("thumbs5/") + sello + QStringLiteral(".bmp");
    ll.salida << "Copia: " << CarpetaBaseImagenes() + copia << "\n";
    if (ok && QFileInfo::exists(ruta)) {
        // Reads the dimensions from the file on disk, so the line shows what was really written.
        const QSize t = QImageReader(ruta).size();
        ll.salida << "Miniatura: " << ruta << " (" << t.width() << " x " << t.height() << ")\n";
    } else {
        ll.salida << "No se pudo hacer la miniatura\n";
    }
    ll.salida.flush();
    return ok ? 0 : 1;
}

int subirDocumento(LlamadaBanco &ll)
{
    if (ll.argumentos.isEmpty() || ll.argumentos.size() > 3)
        return UsoIncorrecto(ll, EntradaBanco{QStringLiteral("subir-documento"), QStringLiteral("<archivo> [<nombre> [<extension>]]"), {}, {}});
    QString nombre = ll.argumentos.value(1);
    // Without a third argument the extension is what follows the last dot: "lista.tar.gz" gives
    // "gz". The name, when missing, is passed empty.
    QString extension = ll.argumentos.value(2, QFileInfo(ll.argumentos[0]).suffix());
    bool mantener = false;
    QString link;
    QString motivo;
    SubeDocumentoWeb(QFileInfo(ll.argumentos[0]).absoluteFilePath(), nombre, extension, mantener, false, false, link,
                     EntornoSubidaConfigurado(false), &motivo);
    ll.salida << "Link: " << link << "\n";
    if (!motivo.isEmpty()) ll.salida << "Motivo: " << motivo << "\n";
    ll.salida.flush();
    // The link also carries failures: it may come back empty or hold an error text that
    // EsErrorSubida recognises. Both give exit code 1.
    return link.isEmpty() || EsErrorSubida(link) ? 1 : 0;
}

int linkPresupuesto(LlamadaBanco &ll)
{
    if (ll.argumentos.isEmpty() || ll.argumentos.size() > 2)
        return UsoIncorrecto(ll, EntradaBanco{QStringLiteral("link-presupuesto"), QStringLiteral("<cuenta> [<id contacto>]"), {}, {}});
    // A contact that is not given is passed as "0". The anchor printed afterwards is built from
    // this same link.
    const QString link = ObtenerLinkPresupuesto(ll.argumentos[0], ll.argumentos.value(1, QStringLiteral("0")));
    ll.salida << "Link: " << link << "\n";
    ll.salida << "Ancla: " << AnclaPresupuesto(link, QStringLiteral("PR"), QStringLiteral("SI")) << "\n";
    ll.salida.flush();
    return 0;
}

int enlaceWhatsapp(LlamadaBanco &ll)
{
    if (ll.argumentos.size() != 2)
        return UsoIncorrecto(ll, EntradaBanco{QStringLiteral("enlace-whatsapp"), QStringLiteral("<telefono> <mensaje>"), {}, {}});
    // Only builds the text and prints it. A message with spaces must be quoted in the shell, since
    // exactly two arguments are accepted.
    ll.salida << EnlaceWhatsapp(ll.argumentos[0], ll.argumentos[1]) << "\n";
    ll.salida.flush();
    return 0;
}

// ---- the automatic e-mail of a voucher and the budget's publishing ----------------------

const QString kMailAutomatico = QStringLiteral("mail-automatico");
const QString kUsoMailAutomatico = QStringLiteral("<TC> <id> [<cuenta>] [--forzar] [--pantalla] [--para <direcciones>]");

// Brings a typed voucher id to its stored form: " 0001-00001234-a" becomes "000100001234A". Only
// outer blanks and hyphens are removed.
QString idTecleado(const QString &texto) { return texto.trimmed().remove(u'-').toUpper(); }

// Mails a stored voucher by the sending rule of its type (or forced); with
// a rule that asks for confirmation the form stays open, modal, until the
// operator sends or leaves it.
int mailAutomatico(LlamadaBanco &ll)
{
    const EntradaBanco uso{kMailAutomatico, kUsoMailAutomatico, {}, {}};
    QStringList posicionales;
    bool forzar = false, pantalla = false;
    QString para;
    for (qsizetype i = 0; i < ll.argumentos.size(); ++i) {
        const QString &a = ll.argumentos.at(i);
        // "--para" takes the next argument as its value. As the last word it has none, fails this
        // test and is caught by the "--" case, which answers with the usage, as for an unknown
        // option.
        if (a == u"--forzar") forzar = true;
        else if (a == u"--pantalla") pantalla = true;
        else if (a == u"--para" && i + 1 < ll.argumentos.size()) para = ll.argumentos.at(++i);
        else if (a.startsWith(u"--")) return UsoIncorrecto(ll, uso);
        else posicionales << a;
    }
    if (posicionales.size() < 2 || posicionales.size() > 3) return UsoIncorrecto(ll, uso);
    QString tc = posicionales.at(0).trimmed().toUpper();
    QString id = idTecleado(posicionales.at(1));
    QString cuenta = posicionales.value(2);
    // Thirteen characters: four for the branch, eight for the number and one for the letter. A
    // shorter number must be typed with its zeros.
    if (id.size() != 13) return UsoIncorrecto(ll, uso);
    FrmEnviar &f = FrmEnviar::Instancia();
    // The account may be left out and goes in empty; it is printed after the call with the value
    // it has then. Exit code 0 says only that the call returned, not that a mail went out.
    f.VerificaeMail(cuenta, tc, id, pantalla, forzar, para);
    ll.salida << "Comprobante " << tc << " " << id << "\nCuenta: " << cuenta << "\nAdjuntos: " << f.archAdjunto
              << "\n";
    ll.salida.flush();
    return 0;
}

const QString kPublicarPresupuesto = QStringLiteral("publicar-presupuesto");

// Publishes a budget on the document server for its account and prints the
// form's message, the budget link.
int publicarPresupuesto(LlamadaBanco &ll)
{
    if (ll.argumentos.size() != 2)
        return UsoIncorrecto(ll, EntradaBanco{kPublicarPresupuesto, QStringLiteral("<id> <cuenta>"), {}, {}});
    const QString id = idTecleado(ll.argumentos.at(0));
    FrmEnviar &f = FrmEnviar::Instancia();
    // Loads the form without showing it; Descarga() below unloads it. The voucher's type, id and
    // account are set between the two, before ObtenerLink runs.
    f.Carga();
    f.TC = QStringLiteral("PR");
    f.idcomprobante = id;
    f.Cuenta = ll.argumentos.at(1);
    QString adjunto;
    const bool ok = EjecutaPasos(QStringLiteral("ObtenerLink"), {[&] {
                                     // Cuts the id into branch, number and letter: "000100001234A"
                                     // gives "0001", "00001234" and "A".
                                     f.ObtenerLink(id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), false, QString(), adjunto);
                                 }});
    // The link and the message are read from the form, so this must come before Descarga().
    ll.salida << "Adjunto: " << adjunto << "\nLink: " << f.LinkAdjunto() << "\nMensaje: " << f.Texto(QStringLiteral("Mensaje"))
              << "\n";
    ll.salida.flush();
    f.Descarga();
    return ok && f.MostrarAntes ? 0 : 1;
}

} // namespace

void RegistraEntradasEnvio(Banco &banco)
{
    // The fields follow the order of EntradaBanco: name, usage, description, function and,
    // optionally, sinSesion. The order of these calls is the order in which the list shows the
    // entries.
    banco.Agrega({kEnviar, kUsoEnviar,
                  QStringLiteral("Formulario de envio con los adjuntos: correo (SMTP o el programa de correo del "
                                 "escritorio), o Whatsapp con --whatsapp (sube los adjuntos y arma el mensaje)"),
                  enviar});
    banco.Agrega({QStringLiteral("ver-imagen"), QStringLiteral("<imagen>"),
                  QStringLiteral("Visor de imagenes del formulario de envio (ruta absoluta o relativa a la carpeta de "
                                 "datos del usuario)"),
                  verImagen});
    banco.Agrega({QStringLiteral("miniatura"), QStringLiteral("<imagen> [<sello>]"),
                  QStringLiteral("Hace la miniatura BMP (hasta 1100 x 950) de una imagen en IMAGENES/thumbs5"),
                  miniatura});
    banco.Agrega({QStringLiteral("subir-documento"), QStringLiteral("<archivo> [<nombre> [<extension>]]"),
                  QStringLiteral("Sube un archivo al servidor de documentos y muestra su link (o el error)"),
                  subirDocumento});
    banco.Agrega({QStringLiteral("link-presupuesto"), QStringLiteral("<cuenta> [<id contacto>]"),
                  QStringLiteral("Muestra el link del presupuesto de una cuenta y el ancla que lleva el mensaje"),
                  linkPresupuesto});
    // The final true lets this entry run without opening the database, as it only builds a text.
    // The other entries here leave it false and get a session.
    banco.Agrega({QStringLiteral("enlace-whatsapp"), QStringLiteral("<telefono> <mensaje>"),
                  QStringLiteral("Muestra el enlace de envio de WhatsApp Web de un numero y un mensaje (no lo abre)"),
                  enlaceWhatsapp, true});
    banco.Agrega({kMailAutomatico, kUsoMailAutomatico,
                  QStringLiteral("Envio automatico de un comprobante por la regla de mail de su tipo (o forzado): "
                                 "arma sus documentos en la carpeta de envio y lo envia, o abre el formulario para "
                                 "confirmarlo; con --pantalla solo lo muestra"),
                  mailAutomatico});
    banco.Agrega({kPublicarPresupuesto, QStringLiteral("<id> <cuenta>"),
                  QStringLiteral("Publica un presupuesto en el servidor de documentos, lo registra para la cuenta y "
                                 "muestra el mensaje con su link"),
                  publicarPresupuesto});
    // The window is created when the entry runs, not when it is registered, and MuestraHastaCerrar
    // deletes it on closing.
    banco.Agrega({QStringLiteral("ftp"), QString(),
                  QStringLiteral("Cliente FTP interactivo: recuerda el servidor y el usuario, nunca la contraseña"),
                  [](LlamadaBanco &) { return MuestraHastaCerrar(new frmMainFTP); }});
    banco.Agrega({kTransferir, kUsoTransferir,
                  QStringLiteral("Transferencia FTP por lotes con el descriptor guardado en un archivo que solo su "
                                 "dueño puede leer; imprime el indicador de falla"),
                  transfiere});
    banco.Agrega({QStringLiteral("notificacion"), QString(),
                  QStringLiteral("Muestra la notificacion de transferencias junto al panel del escritorio y la retira"),
                  [](LlamadaBanco &ll) { return notificacionDeEjemplo(ll); }});
}
