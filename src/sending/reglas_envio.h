#pragma once
// The rules of the sending form that need no window and no database: the
// sender's account and the mail server it uses, the default body and the
// signature, the subject and bodies as they leave, the recipient and
// attachment lists, the recipients picked in the lookup, the test mode's
// message and the boxes of a failed send.

#include <QString>
#include <QStringList>

// ---- the program the form runs under --------------------------------------

// The executable names that change the form's behaviour (compared without
// regard to letter case): the WhatsApp option is off under "V_TESKA", the
// preview covers the message under "TimerBolvo", and "V_QUINTAROSA" neither
// stores nor reads a default body.
namespace ProgramaEnvio {
inline const QString Teska = QStringLiteral("V_TESKA");
inline const QString TimerBolvo = QStringLiteral("TimerBolvo");
inline const QString QuintaRosa = QStringLiteral("V_QUINTAROSA");
}
bool EsPrograma(const QString &programa, const QString &nombre);

// ---- the sender's account -----------------------------------------------------

struct CuentaCorreo {
    QString Servidor;       // account type ("Hotmail", "Gmail", "Otro") or the own server
    QString Usuario;        // login address, also the envelope's sender
    QString Password;       // never shown, logged or written
    QString ServidorOtro;   // SMTP host of an account of another type
    QString De;             // From put into the form when it has none
};

// The servers and accounts the installation configures in TA_CONFIGURACION
// (keys in CuentaCorreo's loader, cuenta_correo.h): the public hosts of the
// "Hotmail" and "Gmail" account types and the installation's own sending
// account with its second address. Nothing of it is built into the program.
struct ServidoresCorreo {
    QString hotmail, gmail;
    QString propio, usuarioPropio, passwordPropio, usuarioPropio2;
};

// One source of the account's values: the user's row or the settings.
struct DatosCuenta {
    QString servidor, usuario, password, servidorOtro, de;
};

// The account: the user's row (values as stored), each empty value but De
// completed from the settings (trimmed); when there is still no login
// address, the installation's own account (server, address, password)
// replaces the account; De, when empty, is the settings' one.
CuentaCorreo ArmaCuentaCorreo(const DatosCuenta &usuario, const DatosCuenta &configuracion,
                              const ServidoresCorreo &servidores);

// True when the account is the installation's own: its address is one of
// the two own addresses (a blank own address matches nothing).
bool EsCuentaPropia(const QString &usuario, const ServidoresCorreo &servidores);
// True when the account is of type "Otro" or the installation's own server:
// a page sent through it travels as a link to its published copy.
bool EnviaPaginaComoEnlace(const CuentaCorreo &cuenta, const ServidoresCorreo &servidores);

// The port setting as the send reads it: the number at its start, rounded
// to a whole number (half to even); 0 when it does not start with one.
int PuertoConfigurado(const QString &texto);

struct DestinoCorreo {
    QString host;
    int puerto = 0;
};
// The mail server and port of the account, by the first rule that applies:
// "Hotmail" (the port set, else 25), "Gmail" (the port set, else 465), the
// installation's own address (its server, always 465), any other (the
// account's own server and the port set).
DestinoCorreo ServidorYPuerto(const CuentaCorreo &cuenta, int puertoConfigurado, const ServidoresCorreo &servidores);

// ---- default body ---------------------------------------------------------------

// The key of a user's default body in a program: "UM_" + user + program, each trimmed.
QString ClaveCuerpoMensaje(const QString &usuario, const QString &programa);
// A stored body as the form starts from it: empty when it holds "http:" (any case).
QString CuerpoGuardadoUsable(const QString &guardado);
// True when the message holds nothing once cleaned and trimmed.
bool MensajeVacio(const QString &mensaje);
// The signature of an empty message: two line breaks (CR LF) and the company's name, trimmed.
QString FirmaMensaje(const QString &nombreEmpresa);

// ---- the message as it leaves ---------------------------------------------------------

// The subject in lower case with its first character in capitals.
QString MotivoDeAsunto(const QString &asunto);
// The HTML of a typed message: its line breaks as "<BR>" inside "<HTML><BODY>",
// with á é í ó ú (either case) as the plain small vowel.
QString CuerpoHTMLDe(const QString &mensaje);
// A list of the form ("Para", the attachments) split at ";" after trimming,
// empty pieces included; an empty text gives one empty piece.
QStringList PiezasLista(const QString &texto);

// Who the message comes from: the account's address, and the address
// answers go to: the From typed (when it holds "@"), else the "email_de"
// setting; `ok` false when there is neither.
struct Remitencia {
    bool ok = false;
    QString remitente, responderA;
};
Remitencia RemitenteYRespuesta(const QString &de, const QString &emailDe, const QString &usuarioCuenta);

// The bodies of the message.
struct Cuerpos {
    QString texto, html;
};
// A typed message (the message box shown): the text cleaned, and its HTML
// cleaned; a message that is a whole page ("<html") goes as a page.
Cuerpos CuerposMensajeEscrito(const QString &mensaje);
// A page sent: the page itself as the HTML part (one document) and what it
// reads as the text part; through an account that sends pages as links, the
// link's sentence in both when there is a link.
Cuerpos CuerposPagina(const QString &pagina, bool comoEnlace, const QString &enlace);

// The link sentence: "Adjunto link con la informacion: " and the link.
QString TextoEnlaceAdjunto(const QString &enlace);

// ---- the recipient lookup and the attachments ------------------------------------------

inline const QString kSeleccionMultiple = QStringLiteral("Seleccion Multiple");
// What the e-mail lookup gives the form: the recipient field (the one
// address, "Seleccion Multiple" for several, empty for none) and the list of
// picked addresses (element 0 empty, the addresses from 1 on); with none
// picked the list is empty and the form keeps the one it had.
struct EleccionDestinatarios {
    QString para;
    QStringList lista;
};
EleccionDestinatarios DestinatariosElegidos(const QStringList &elegidos);
// The WhatsApp lookup's number: the mobile, or the phone when the mobile is blank.
QString NumeroWhatsapp(const QString &devuelto, const QStringList &otros);

// The attachment field with each path added: the first one as the field
// when it is empty, each further one after ";".
QString AgregaAdjuntos(const QString &actual, const QStringList &rutas);

// ---- contact boxes ---------------------------------------------------------------------

inline const QString kMarcadorNombre = QStringLiteral("Ingrese el Nombre");
inline const QString kMarcadorCargo = QStringLiteral("Ingrese el Cargo");
inline const QString kMarcadorCelular = QStringLiteral("Ingrese el Celular");
// A contact box's value: empty when it holds its placeholder (any case).
QString ValorContacto(const QString &texto, const QString &marcador);

// ---- test mode ---------------------------------------------------------------------------

// True when the launch parameter asks for the test message ("Email_Prueba", any case).
bool EsModoPrueba(const QString &parametroAdicional);
inline const QString kAsuntoPrueba = QStringLiteral("MENSAJE DE PRUEBA ORVA NET");
QString MensajePrueba();

// ---- boxes of a failed send ----------------------------------------------------------------

// Error numbers the mail component raises.
namespace ErrorCorreo {
inline constexpr int CuentaIncorrecta = 3749;
inline constexpr int SinConexion = int(0x80040213);
inline constexpr int FaltanDatos = int(0x8004020D);
inline constexpr int ClaveIncorrecta = int(0x80040211);
inline constexpr int Otro = int(0x80040200);   // any other failure, with its own description
}
struct CajaError {
    QString titulo, texto;
};
// The box of an error that ends the send, by its number.
CajaError CajaErrorEnvio(int numero, const QString &descripcion);

// The toolbar's colour scheme from the settings file's "Styles" value: its number plus 1.
int EstiloBarraEnvio(const QString &valor);
