/*
 * Translates toolbar names into page actions, forms page file names and addresses, and gathers the
 * data of a page sent by mail. The three toolbar functions each hand a table of their own to one
 * lookup, so different names can lead to the same action. The naming and address functions work on
 * their arguments alone; PreparaEnvioPagina is the one that reads the database and the page file.
 */
#include "mainwindow/comandos_pagina.h"

#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "sending/lectura_pagina.h"

namespace {

struct Par {
    const char *clave;
    AccionPagina accion;
};

// Returns at the first equal key, so a repeated key would keep its first action; an empty or
// unknown one gives Ninguna.
AccionPagina busca(const QString &clave, std::initializer_list<Par> tabla)
{
    for (const Par &p : tabla)
        if (clave.compare(QLatin1StringView(p.clave), Qt::CaseInsensitive) == 0) return p.accion;
    return AccionPagina::Ninguna;
}

} // namespace

AccionPagina AccionUtilNet(const QString &tag)
{
    return busca(tag.trimmed(), {{"EJECUTAR", AccionPagina::Ejecutar},
                                 {"ATRAS", AccionPagina::Atras},
                                 {"ADELANTE", AccionPagina::Adelante},
                                 {"EXCEL", AccionPagina::Excel},
                                 {"BUSCAR", AccionPagina::Buscar},
                                 {"PANTALLA", AccionPagina::Pantalla},
                                 {"IMPRESORA", AccionPagina::Impresora},
                                 {"CONFIGURARIMPRESORA", AccionPagina::ConfigurarImpresora},
                                 {"COMPARTIR", AccionPagina::Compartir},
                                 {"CONSULTAR", AccionPagina::Consultar},
                                 {"CERRAR", AccionPagina::Cerrar},
                                 {"SALIR", AccionPagina::Cerrar}});
}

AccionPagina AccionToolbar1(const QString &clave)
{
    // Unlike the main toolbar's tag, the key is not trimmed here, so a blank around it makes the
    // lookup fail.
    return busca(clave, {{"EXCEL", AccionPagina::Excel},
                         {"IMPRIMIR", AccionPagina::Impresora},
                         {"BUSCAR_TEXTO", AccionPagina::Buscar},
                         {"VISTA_PRELIMINAR", AccionPagina::Pantalla},
                         {"IMPR_CFG", AccionPagina::ConfigurarImpresora},
                         {"MAIL", AccionPagina::Compartir},
                         {"CONSULTAR", AccionPagina::Consultar},
                         {"SALIR", AccionPagina::Cerrar}});
}

AccionPagina AccionToolbar2(const QString &clave)
{
    return busca(clave, {{"BACK", AccionPagina::Atras}, {"NEXT", AccionPagina::Adelante}});
}

QString NombrePaginaCRM(const QTime &hora)
{
    // An invalid QTime gives -1 for each part, so the caller needs a valid one; midnight gives
    // CRM_000.html.
    return QStringLiteral("CRM_%1%2%3.html").arg(hora.hour()).arg(hora.minute()).arg(hora.second());
}

QString TextoUrlNavegarA(const QString &strURL)
{
    QString r = strURL;
    r.replace(u'\\', u'/');
    if (!r.startsWith(u'/')) r.prepend(u'/');
    return QStringLiteral("file://") + r;
}

QUrl UrlNavegarA(const QString &strURL)
{
    // The same address, with the characters that an address cannot hold as
    // they stand ("#", "?", "%", blanks) encoded, so that every file shows.
    QString r = strURL;
    r.replace(u'\\', u'/');
    if (!r.startsWith(u'/')) r.prepend(u'/');
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    // DecodedMode takes "%" as an ordinary character: a file named "a%20b.html" is encoded as
    // "a%2520b.html". Read as already encoded, it would become a blank and point to another file.
    url.setPath(r, QUrl::DecodedMode);
    return url;
}

std::optional<EnvioPagina> PreparaEnvioPagina(DLL_BaseDatos &base, const QString &PaginaMail,
                                              const QString &ArchEstilo, const QString &cuenta,
                                              QString *remitente)
{
    EnvioPagina e;
    e.MostrarAntes = true;
    e.ArchivoWeb = PaginaMail;
    {
        Recordset rs;
        // When no record matches the trimmed account, Para stays empty and the rest is still
        // gathered.
        if (base.ExisteRegistro(QStringLiteral("MA_CUENTASADIC"), cuenta.trimmed(), QStringLiteral("CODIGO"), rs))
            e.Para = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Mail"))).toString();
    }
    {
        Recordset rs;
        if (base.ExisteRegistro(QStringLiteral("ta_usuarios"), base.Usuario, QStringLiteral("nombre"), rs))
            e.De = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("email_usuario"))).toString();
    }
    // Set before the test for a page, so the caller gets the sender even when the result is
    // nullopt; it is empty when the user has no record.
    if (remitente) *remitente = e.De;
    if (PaginaMail.isEmpty()) return std::nullopt;

    e.Mensaje = LeePaginaUnida(PaginaMail);
    e.archAdjunto = PaginaMail + u';' + ArchEstilo;
    return e;
}
