#pragma once
// The page commands of the main window without the window: which action a
// toolbar item or button asks for, the name of a new page file, the address
// a page file is shown at, and what the mail command hands to the send
// window.

#include <QString>
#include <QTime>
#include <QUrl>

#include <optional>

class DLL_BaseDatos;

enum class AccionPagina {
    Ninguna,
    Ejecutar,
    Atras,
    Adelante,
    Excel,
    Buscar,
    Pantalla,             // print preview
    Impresora,
    ConfigurarImpresora,  // page setup
    Compartir,            // the mail command
    Consultar,            // lookup of the focused parameter field
    Cerrar,
};

// The main toolbar's item tag (trimmed, letter case ignored).
AccionPagina AccionUtilNet(const QString &tag);
// The older page toolbars' button keys (letter case ignored).
AccionPagina AccionToolbar1(const QString &clave);
AccionPagina AccionToolbar2(const QString &clave);

// "CRM_" + hour + minute + second + ".html", each number plain (09:05:03
// gives CRM_953.html).
QString NombrePaginaCRM(const QTime &hora);

// The address a page file is shown at: backslashes turned into "/", a "/"
// in front when there is none, "file://" before it (C:\Temp\x.html gives
// file:///C:/Temp/x.html), as text and as an address.
QString TextoUrlNavegarA(const QString &strURL);
QUrl UrlNavegarA(const QString &strURL);

// What the mail command gives the send window.
struct EnvioPagina {
    bool MostrarAntes = true;
    QString ArchivoWeb;    // the page, also the message body
    QString De;            // the sender: the connection user's e-mail
    QString Para;          // the account's e-mail
    QString Mensaje;       // the page's lines joined
    QString archAdjunto;   // the page and the style sheet, ";" between
};

// Gathers the mail command's data. The sender and recipient are looked up
// even when there is no page; with no page (`PaginaMail` empty) the result is
// nullopt and no send window opens. A page that cannot be read gives an
// empty message.
std::optional<EnvioPagina> PreparaEnvioPagina(DLL_BaseDatos &base, const QString &PaginaMail,
                                              const QString &ArchEstilo, const QString &cuenta,
                                              QString *remitente = nullptr);
