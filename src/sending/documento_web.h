#pragma once
// Documents sent as links: a local file is copied under a new name, the
// copy is uploaded by FTP (the batch transfer) to the document server into
// the folder of this installation's customer code, an HTTPS request checks
// that the server serves it, and its public link (or an error text) is left
// for the sending form. Also the budget link of a budget message, the small
// text helpers of the upload and an upload by HTTPS form post.
//
// The document server, its login, the public web host and the budget page's
// host are settings of TA_CONFIGURACION (group "DATOS"); nothing of them is
// built into the program. The customer code is "FTP_CODIGOCTA" of the
// statistics database. Copies and the transfer's list file "ComandosI.txt"
// live in the user's data folder ("documentos_web").

#include "platform/cliente_curl.h"
#include "sending/transferencia_ftp.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace ClaveDocumentos {
inline const QString CodigoCliente = QStringLiteral("FTP_CODIGOCTA");       // statistics database
inline const QString Servidor = QStringLiteral("DOC_FTP_SERVIDOR");         // the FTP host of the document server
inline const QString Puerto = QStringLiteral("DOC_FTP_PUERTO");             // blank: "21"
inline const QString Usuario = QStringLiteral("DOC_FTP_USUARIO");
inline const QString Password = QStringLiteral("DOC_FTP_PASSWORD");
// "host[:port]" of the links the server serves over HTTPS; blank: the FTP host.
inline const QString Web = QStringLiteral("DOC_WEB_SERVIDOR");
// A PEM file of certificates trusted to sign the web server's certificate, in place of the system's.
inline const QString CertificadosWeb = QStringLiteral("DOC_WEB_CERTIFICADOS");
// "host[:port]" of the budget page.
inline const QString ServidorPresupuestos = QStringLiteral("LINK_PRESUPUESTO_SERVIDOR");
inline const QString IdBaseWeb = QStringLiteral("DATABASE_ID_WEB");
}

struct ServidorDocumentos {
    QString host, puerto, usuario, clave;   // FTP
    QString web;                            // the links' host
    QString certificados;                   // for the HTTPS requests
    bool configurado() const { return !host.trimmed().isEmpty() && !usuario.trimmed().isEmpty(); }
    // The host of the links: the web host, else the FTP host.
    QString hostWeb() const { return web.trimmed().isEmpty() ? host : web; }
};
ServidorDocumentos ServidorDocumentosConfigurado();

// The user's folder of the copies and the list file, with a trailing "/" (made when missing).
QString CarpetaDocumentosWeb();

// ---- names and places --------------------------------------------------------------------

// The copy's name, the caller's values adjusted as the upload adjusts them:
// a contract keeps its name (MantenerNombre True), an empty name is
// "DOCUMENTO_TMP", the dots leave the extension; the name then gets "_" and
// the server's year, month, day, hour, minute and second as plain numbers
// unless it keeps its name; a page or style sheet (".html", ".css" in the
// source path) keeps the source file's own name and extension.
QString NombreCopiaDocumento(const QString &archivoOriginal, QString &nombreArchivo, QString &Ext, bool &MantenerNombre,
                             bool EsContrato, const QDateTime &fechaServidor);
// "Clientes/<code>/CONTRATOS/", ".../PRESUPUESTOS/" or ".../<yyyyMM>/".
QString CarpetaRemotaDocumento(const QString &codigo, bool EsContrato, bool EsPresupuesto, const QDate &hoy);
// "https://<host>/Clientes/..." and the copy's name (host and code trimmed
// for contracts and budgets, as they are for the rest).
QString LinkDocumento(const QString &host, const QString &codigo, bool EsContrato, bool EsPresupuesto, const QDate &hoy,
                      const QString &copia);
// The batch transfer's values of one upload of the list file: the server's
// settings as they are (never written into a descriptor text and read back).
DescriptorFtp DescriptorDocumento(const ServidorDocumentos &s, const QString &carpetaRemota, const QString &carpetaLocal);
inline const QString kErrorSubida = QStringLiteral("** Error al subir el archivo ");
// True when a link text is the upload's error text.
bool EsErrorSubida(const QString &link);

// ---- the upload ---------------------------------------------------------------------------

struct EntornoSubida {
    ServidorDocumentos servidor;
    bool silencioso = false;   // no message boxes
    // The batch transfer (TransferirFTP by default): the values, the failure
    // flag, the list's folder and why it failed.
    std::function<void(const DescriptorFtp &valores, bool &falla, QString &carpetaLista, QString &motivo)> transferir;
    QString carpetaLocal;      // empty: CarpetaDocumentosWeb()
};
EntornoSubida EntornoSubidaConfigurado(bool silencioso);

// The whole upload. `LinkAdjuntoWeb` receives the public link, or
// kErrorSubida and the copy's name when the transfer failed or the server
// does not serve it (`motivo`, when given, says why); it is left as it was
// when the upload stops before the transfer (no customer code, no document
// server configured: a box says so, unless silent).
void SubeDocumentoWeb(const QString &archivoOriginal, QString &nombreArchivo, QString &Ext, bool &MantenerNombre,
                      bool EsContrato, bool EsPresupuesto, QString &LinkAdjuntoWeb, const EntornoSubida &entorno,
                      QString *motivo = nullptr);

// True when a HEAD request for the address answers 200 to 299 (5 s to
// resolve and connect, 10 s in all; the server's certificate checked,
// against `certificados` when given).
bool ExisteArchivoHTTPS(const QString &sURL, const QString &certificados = {});
// Posts a file as the form field "archivo" to sURL + "?ruta_destino=" and
// the encoded destination; boxes for a missing file, a refusal and a failure.
bool SubirArchivoHTTPS(const QString &sURL, const QString &sRutaArchivo, const QString &sRutaDestino,
                       const QString &certificados = {});

// ---- small helpers -----------------------------------------------------------------------

// One line into a text file: emptied first with NoAgrega, else appended.
// Failures are passed over.
void crearArchivo(const QString &ruta, const QString &dato, bool NoAgrega);
// Percent-encoding of a query value: ASCII letters, digits and "-", "_",
// ".", "!" stay, a blank is "+", anything else "%XX" of each of its UTF-8 bytes.
QString URLEncode(const QString &str);
// The code scrambled: each character k with two random digits 1 to 9, the
// character standing at place k mod 3 of its group of three.
QString MezclarId(const QString &id, const std::function<int()> &digito = {});

// ---- budget links ---------------------------------------------------------------------------

// "https://<budget host>/ac/budget_file?id=<scrambled account>&ib=<database
// id, 106 when blank>&idc=<contact id>".
QString ObtenerLinkPresupuesto(const QString &id, const QString &idc, bool flag = false);
inline const QString kLeyendaPresupuesto = QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI");
// The anchor: "<a href='link'> 'caption' </a>.", the caption empty unless
// a budget ("PR") with links on ("SI").
QString AnclaPresupuesto(const QString &link, const QString &TC, const QString &generaLink);
// The message with an earlier anchor cut out (a CR LF in its place) and,
// for a budget with links on, the new anchor after a CR LF; unchanged otherwise.
QString MensajeConLinkPresupuesto(const QString &mensaje, const QString &TC, const QString &generaLink,
                                  const QString &ancla);
