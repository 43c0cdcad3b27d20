#pragma once
// FrmEnviar, "Formulario Envio de eMail": the window in which an outgoing
// message is composed (From, To, subject, body, attachments, with the
// recipient's contact beside it and a preview of the page being sent) and
// from which it leaves as an e-mail through the sender's SMTP account or
// the desktop mail program, or, in its WhatsApp mode, as a WhatsApp Web
// message whose documents and pictures travel as links to their uploaded
// copies (frm_enviar_vias.cpp).
//
// One instance for the session (Instancia()). Leaving it (a send, Esc,
// "Cerrar", the close box) unloads it: the window goes and its controls are
// emptied, while the public members stay; the first use of a control loads
// it again (the account, the default body, the contact boxes).
//
// F2 sends, F5 picks recipients from the address book, Esc leaves; the
// toolbar has the same commands and the mode switches (e-mail, WhatsApp).
//
// The form is thin: the rules are in reglas_envio.h, the account and
// settings in cuenta_correo.h, the contacts in contactos_envio.h, the send
// log in registro_envio.h, the mail component in componente_correo.h, the
// desktop mail program in envio_outlook.h, the uploads and the budget link
// in documento_web.h, the WhatsApp texts in whatsapp_envio.h and the
// pictures in imagenes_envio.h.

#include "sending/componente_correo.h"
#include "sending/documento_web.h"
#include "sending/lectura_pagina.h"
#include "sending/reglas_envio.h"
#include "ui/framework/texto_campos.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class PanelNavegador;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class UtilNet;
class CuadroImagen;
class QUrl;

class FrmEnviar : public QDialog {
    Q_OBJECT
public:
    // The session's instance, created on first use (not loaded).
    static FrmEnviar &Instancia();
    static FrmEnviar *InstanciaActual();
    // Destroys the instance (tests, the end of the session).
    static void Descarta();

    ~FrmEnviar() override;

    // ---- public members (openers write them; they outlive an unload)
    QString IdEvento;          // not empty: a successful send only hides the form, without confirmation
    bool desdeTablero = false;
    QString nroOt;
    bool seEnvio = false;
    bool MostrarAntes = false; // the operator sees the message first: preview, failure boxes, From stored
    QString ArchivoWeb;        // the page being sent (previewed)
    QString TC;                // the voucher of the document sent, for the send log
    QString idcomprobante;
    QString Cuenta;            // the account the message belongs to
    bool EnvioManual = false;  // at load: no preview, the typed message shown
    QString archAdjunto;       // attachments given by an opener (";" between); a report becomes a PDF at load
    QString pTC;
    QString pIDCPTE;
    bool pSalir = false;       // set whenever the form is left
    bool pSilencioso = false;  // no message boxes (but the empty subject's)
    QVariant pAutomatico;

    // ---- loading and unloading
    bool Cargado() const { return cargado_; }
    // Loads the form when it is not loaded (what the first use of a control does).
    void Carga();
    // The load sequence.
    void Form_Load();
    // Unload: the window goes, the controls are emptied, the members stay.
    void Descarga();

    // ---- fields by data field ("De", "Para", "Asunto", "Mensaje",
    // "RutaImagen", "Adjunto"); each use loads the form. The message holds
    // its line breaks as CR LF.
    QWidget *Campo(const QString &dataField);
    QString Texto(const QString &dataField);
    void PonTexto(const QString &dataField, const QString &texto);

    // ---- openers
    // The voucher viewers' mail button: an account (none) and the page file.
    void EnviarMail_Especial(const QString &Cuenta, const QString &Arch);
    // The main window's mail command, with what it gathered: the page, the
    // connection user's From (empty: none found), the account's address, the
    // page's text and the attachments (the page and its style sheet).
    void EnviarPaginaPrincipal(const QString &ArchivoWeb, const QString &De, const QString &Para,
                               const QString &Mensaje, const QString &Adjuntos);
    // Shows the loaded form modeless, in front.
    void MostrarModeless();

    // ---- operations
    void AbrirAdjunto(const QString &QueArchivo, bool MostrarVentana);
    void cmdSend_Click();
    void EnviarKoMail();
    std::unique_ptr<ComponenteCorreo> getKoMail();
    void GrabarContacto(QString &EMail, const QString &CuentaContacto, const QString &NombreCuenta);
    int ObtenerIdContacto(const QString &EMail);
    void ActualizaContestado(const QString &Usuario, const QString &UIDL, const QString &CuentaEmail);
    void CargaMensaje();
    void VerificarContacto();
    void Rtf_Html_EliminarTemp(const QString &ruta);
    void RegistrarEnvio(bool HayError, const QString &TextoError, const QString &CodigoActivador, bool esWhatsapp);
    void MostrarProgreso(const QString &valor);
    void AgregarEstado(const QString &texto);

    // ---- commands
    void CmdConsultar_Click();            // F5 of the e-mail mode: recipients from the address book
    void cmdConsultarContacto_Click();    // F5 of the WhatsApp mode: a number of the account's contacts
    void cmdExit_Click();                 // Esc, "Cerrar"
    void cmdBrowse_Click();               // "Agregar"
    void CmdAbrir_Click();                // "Abrir"
    void UtilNet1_click(const QString &tag);
    bool ModoWhatsapp() const { return modoWhatsapp_; }
    bool Enviando() const { return enviando_; }
    // True while a document or picture is being uploaded (the form takes no other command).
    bool Subiendo() const { return subiendo_; }
    // The number the WhatsApp lookup gave.
    QString NumeroWhatsapp() const { return numeroWhatsapp_; }
    // Why the last upload failed ("" when it did not, or before the first).
    QString MotivoSubida() const { return motivoSubida_; }

    // ---- state, for reading
    const CuentaCorreo &cuentaCorreo() const { return CuentaCorreo_; }
    QString LinkPresupuesto() const { return linkPresupuesto_; }
    PanelNavegador *WebBrowser1() const { return WebBrowser1_.get(); }
    QWidget *WebBrowser1Widget() const;

    // ---- controls
    ArregloControles txtfields;   // De, Para, Asunto, Mensaje, RutaImagen
    QLineEdit *txtAttach = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QPushButton *CmdAbrir = nullptr;
    QCheckBox *ChkAutomatico = nullptr;
    QLineEdit *TxtNombre = nullptr;
    QLineEdit *TxtCargo = nullptr;
    QLineEdit *TxtTelefono = nullptr;
    QListWidget *lstStatus = nullptr;
    QLabel *lblProgress = nullptr;
    QLabel *lblinfo2 = nullptr;
    QPushButton *cmdSend = nullptr;
    QPushButton *CmdConsultar = nullptr;
    QPushButton *cmdExit = nullptr;
    QRadioButton *optMetodoEnvio[2] = {nullptr, nullptr};
    UtilNet *UtilNet1 = nullptr;
    QGroupBox *fraDatos = nullptr;
    QGroupBox *fraMetodo = nullptr;
    QGroupBox *fraEstado = nullptr;
    QGroupBox *fraMensaje = nullptr;

    // ---- what the form hands to others; tests and later ways out put theirs here
    // The file dialog of "Agregar": the chosen paths; nullopt when cancelled.
    using EleccionArchivos = std::function<std::optional<QStringList>(QWidget *padre)>;
    static EleccionArchivos &elegirArchivos();
    // The confirmation box that closes itself (text, title, seconds).
    using Confirmacion = std::function<void(const QString &mensaje, const QString &titulo, int espera)>;
    static Confirmacion &confirmacion();
    // Opens a file with the desktop's program.
    static std::function<bool(const QString &archivo)> &abreArchivo();
    // The preview browser.
    using FabricaPanel = std::function<std::unique_ptr<PanelNavegador>(QWidget *padre)>;
    static FabricaPanel &fabricaPanel();
    // The timed box (text, style, title, seconds): MostrarMensajeTemporal.
    using AvisoTemporal = std::function<void(const QString &mensaje, int estilo, const QString &titulo, int espera)>;
    static AvisoTemporal &avisoTemporal();
    // Opens an address in the desktop's browser (the WhatsApp Web link).
    static std::function<bool(const QUrl &)> &abreEnlace();
    // The picture file dialog of "Buscar": the chosen path; nullopt when cancelled.
    static std::function<std::optional<QString>(QWidget *padre)> &elegirImagen();
    // The picture viewer of "Abrir" (modal), given the picture's path.
    static std::function<void(QWidget *padre, const QString &ruta)> &abreVisor();
    // The document server, its transfer and the silence of the upload.
    static std::function<EntornoSubida(bool silencioso)> &entornoSubida();
    // The desktop mail program's wait and poll (tests shorten the wait).
    static int &esperaOutlookMs();

    // ---- the desktop mail program (eMail_Outlook = "SI")
    // The last run log of the road ("" before the first send).
    QString UltimoLogOutlook() const { return ultimoLogOutlook_; }

    // ---- documents as links and the budget link
    QString uploadAdjuntoWeb(const QString &archivoOriginal, QString &nombreArchivo, QString &Ext, bool &MantenerNombre,
                             bool EsContrato, bool EsPresupuesto);
    QString LinkAdjunto() const { return LinkAdjuntoWeb; }
    // With CambiarLink: the budget anchor of the message refreshed; without
    // it, the form's budget published (publicacion_presupuesto.h).
    void ObtenerLink(const QString &Suc, const QString &Nro, const QString &Letra, bool CambiarLink,
                     const QString &Archivo, QString &ArchivoAdjunto);

    // ---- the automatic e-mail of a stored voucher (mail_automatico.cpp): by
    // the sending rule of its type, or forced without one; sent at once or
    // shown modally; in screen mode only previewed. A blank Cuenta becomes
    // the voucher id; forcing turns PorPantalla off.
    void VerificaeMail(QString &Cuenta, QString &TC, QString &idcomprobante, bool &PorPantalla, bool &ForzarEnvio,
                       const QString &eMailFijo);

    // ---- the WhatsApp mode
    void Image1_Click();   // to WhatsApp
    void Image2_Click();   // to e-mail
    void optMetodoEnvio_Click(int Index);
    void cmdEnviarWhatsapp_Click();
    void CmdCopiar_Click();
    void cmdPegar_Click();
    void CmdBuscar_Click();
    void cmdAbrirImg_Click();
    void AsignarFoto(const QString &ruta);
    void GeneraThumb(QString &ruta, const QString &sello);
    void Escalar_Imagen();

    QGroupBox *frameWhatsapp = nullptr;
    QLineEdit *txtParaWhatsapp = nullptr;
    QPlainTextEdit *txtMensajeWhatsapp = nullptr;
    QPushButton *CmdCopiar = nullptr;
    QLabel *lblAviso = nullptr;
    QPushButton *cmdEnviarWhatsapp = nullptr;
    QPushButton *cmdConsultarContacto = nullptr;
    QPushButton *cmdSalir = nullptr;
    QPushButton *cmdPegar = nullptr;
    QPushButton *CmdBuscar = nullptr;
    QPushButton *cmdAbrirImg = nullptr;
    CuadroImagen *PicLogo = nullptr;
    QFrame *frmEspera = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    FrmEnviar();
    void creaControles();
    void vaciaControles();
    void CargarConfiguracionMail();
    void disponeVistaPrevia();
    void preparaBarra();
    void EnvioCorrecto();
    void EnvioFallido(const QString &detalle);
    // The message as the mail carries it: the page an opener put in the
    // message box while its text is unchanged, else the box's text.
    QString mensajeAEnviar();
    // Each member of the recipients (or attachments) field that is not a
    // plain address (a readable regular file); empty when all are.
    QString revisaListasOutlook();
    void ubicaContactos();
    void MostrarErrorEnvio(const QString &TextoError, const QString &detalle = {});
    void finEnvio();
    void cmdSalirWhatsapp();
    void EnviarDesdeOutLook();
    // The page and its style sheet published; the page's link, or the upload's error text.
    QString publicaPaginaComoEnlace(const QStringList &piezas);
    void esperaVisible(bool visible);
    void creaControlesWhatsapp();
    void exportaReporteAdjunto();
    bool cajas() const { return !pSilencioso; }
    int px(double twips) const;

    bool cargado_ = false;
    bool cargando_ = false;
    bool enviando_ = false;
    bool subiendo_ = false;
    bool modoWhatsapp_ = false;
    bool SalidaWhatsapp = false;
    CuentaCorreo CuentaCorreo_;
    QString CuerpoHTML;
    QString LinkAdjuntoWeb;
    QString linkPresupuesto_;
    QString carpetaTemporal_;
    // The WhatsApp mode's number and message, for its log row.
    QString numeroWhatsapp_, mensajeWhatsapp_;
    QString ultimoLogOutlook_;
    // The page an opener put in the message box as its readable text, and that text.
    QString paginaMensaje_, textoPaginaMensaje_;
    // What the last send handed to the server, for its log row (unset: the fields).
    std::optional<QString> enviadoPara_, enviadoAdjunto_;
    QString motivoSubida_;
    std::unique_ptr<PanelNavegador> WebBrowser1_;
    QPlainTextEdit *mensaje_ = nullptr;
};

// Runs the network work on a thread of its own while the caller's event loop
// keeps painting (no input reaches the windows meanwhile).
ResultadoCurl EjecutaAparte(const std::function<ResultadoCurl()> &trabajo);
