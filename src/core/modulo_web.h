#pragma once
// The maker's web module (OrvaCore): a page of the web platform opened for
// the current user without a second login. The program asks the platform
// for a login ticket (an HTTP POST with the session's connection and
// login) and opens the page that consumes it in an application-mode
// browser window.
//
// Credentials travel only over https, or over plain http to this machine.

#include "platform/http_post.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

// The values a ticket request carries.
struct DatosTicket {
    QString base;              // scheme://host[:port]
    QString modulo;
    QString servidorSql, baseDatos, usuarioSql, passwordSql;
    QString usuarioSistema, passwordSistema;
    QString nombreSesion;      // left out of the request when blank
    QString idCentral;         // left out of the request when blank
};

class ModOrvaCore {
public:
    ModOrvaCore();

    // What reaches outside, replaceable for tests.
    std::function<RespuestaHttp(const QString &url, const QByteArray &cuerpo,
                                const QList<QPair<QByteArray, QByteArray>> &cabeceras, const LimitesHttp &limites)>
        post;
    // Opens a page in application mode; gives a code above 32 on success.
    std::function<int(const QString &pagina)> abreApp;
    // The input box: the typed text, nullopt when cancelled.
    std::function<std::optional<QString>(const QString &titulo, const QString &pregunta)> pideTexto;

    // True when the command was a web-module command and was handled (opened
    // or its failure told); false when it is not one ("--app=" address with
    // "directo=1", a base and a module), so the caller starts the browser itself.
    bool AbrirModuloWeb(const QString &comando, bool mostrarErrores);
    // Asks the operator for the database Id and stores it; true when stored.
    bool PedirIdBase();
    bool AbrirModuloConTicket(const DatosTicket &datos, bool &faltaId, QString &mensaje);
    QString SolicitarTicket(const DatosTicket &datos, bool &faltaId, QString &mensaje);

    // The session name: program, "|", user, "|", this computer.
    static QString NombreSesion();
};

// The program's instance.
ModOrvaCore &ModuloWeb();
inline bool AbrirModuloWeb(const QString &comando, bool mostrarErrores)
{
    return ModuloWeb().AbrirModuloWeb(comando, mostrarErrores);
}

QString TextoErrorTicket(long estado, const QString &urlLlamada, const QString &base, const QString &modulo,
                         const QString &servidorSql, const QString &baseDatos, const QString &usuarioSistema,
                         const QString &respuesta);
// The request body, fields in their fixed order, values encoded.
QByteArray CuerpoTicket(const DatosTicket &datos);

// Opens the page with the first application-mode browser on PATH
// ("--app=" page), else with the desktop's URL handler; 33 when it opened,
// 2 when it did not (the platform's "file not found").
int AbrirEnEdgeApp(const QString &pagina);

QString CodificarUrl(const QString &texto);
QString ExtraerUrlApp(const QString &comando);
QString BaseDeUrl(const QString &direccion);
QString ModuloDeUrl(const QString &direccion);
