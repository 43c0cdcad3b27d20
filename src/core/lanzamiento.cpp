/*
 * Reads and writes the launch text, a run of items separated by ";". LeeClave finds one key and is
 * the base of both Lee, which fills Datos, and EsValido, which only asks whether some known key is
 * present. Arma writes the items in a form LeeClave can read back.
 */
#include "core/lanzamiento.h"

#include <QStringList>

namespace Lanzamiento {
namespace {
const QStringList &clavesConocidas()
{
    // Keep in step with Lee: a key read there but not listed here would not make a text valid by
    // itself.
    static const QStringList c = {QStringLiteral("@ParametroAdicional"), QStringLiteral("@Menu"),
                                  QStringLiteral("@Server"), QStringLiteral("@DbName"),
                                  QStringLiteral("@Usuario"), QStringLiteral("@UsuarioLogeado"),
                                  QStringLiteral("@Password"), QStringLiteral("@Caja")};
    return c;
}
} // namespace

std::optional<QString> LeeClave(const QString &texto, const QString &clave)
{
    qsizetype desde = 0;
    for (;;) {
        const qsizetype pos = texto.indexOf(clave, desde, Qt::CaseInsensitive);
        if (pos < 0) return std::nullopt;
        const qsizetype tras = pos + clave.size();
        // A key starts an item: at the beginning or after ";" and blanks.
        qsizetype k = pos - 1;
        while (k >= 0 && texto[k].isSpace()) --k;
        // A rejected hit only moves the search on, so the real item can still follow: in
        // "@UsuarioLogeado=ana; @Usuario=luis" the key "@Usuario" skips the first and gives
        // "luis".
        if (k >= 0 && texto[k] != u';') { desde = tras; continue; }
        // A whole key: followed by blanks and "=", ";" or the end.
        qsizetype j = tras;
        while (j < texto.size() && texto[j].isSpace()) ++j;
        const bool entera = j >= texto.size() || texto[j] == u'=' || texto[j] == u';';
        if (!entera) { desde = tras; continue; }
        qsizetype fin = texto.indexOf(u';', tras);
        if (fin < 0) fin = texto.size();
        // "@Menu;" gives "" rather than nullopt: the key is present with no value.
        QString valor = texto.mid(tras, fin - tras);
        valor.remove(u'=');
        return valor.trimmed();
    }
}

Datos Lee(const QString &texto)
{
    Datos d;
    d.parametroAdicional = LeeClave(texto, QStringLiteral("@ParametroAdicional")).value_or(QString());
    d.menu = LeeClave(texto, QStringLiteral("@Menu")).value_or(QString());
    d.servidor = LeeClave(texto, QStringLiteral("@Server")).value_or(QString());
    d.baseDeDatos = LeeClave(texto, QStringLiteral("@DbName")).value_or(QString());
    d.usuario = LeeClave(texto, QStringLiteral("@Usuario")).value_or(QString());
    d.usuarioSistema = LeeClave(texto, QStringLiteral("@UsuarioLogeado")).value_or(QString());
    // Needs d.usuario already read. A blank value falls back just like an absent key.
    if (d.usuarioSistema.trimmed().isEmpty()) d.usuarioSistema = d.usuario.trimmed();
    d.password = LeeClave(texto, QStringLiteral("@Password"));
    // Only an absent key keeps the "1" from Datos; a present but empty one replaces it.
    if (const auto caja = LeeClave(texto, QStringLiteral("@Caja"))) d.caja = *caja;
    return d;
}

bool EsValido(const QString &texto)
{
    if (texto.trimmed().isEmpty()) return true;
    for (const QString &c : clavesConocidas())
        if (LeeClave(texto, c).has_value()) return true;
    return false;
}

QString Arma(const QString &servidor, const QString &baseDeDatos, const QString &usuario, const QString &password,
             const QString &parametroAdicional, const QString &caja, const QString &usuarioLogeado,
             const QString &menu)
{
    // A ";" inside a value would start another item: it cannot travel.
    auto limpio = [](QString v) { return v.remove(u';').trimmed(); };
    // One arg call fills all the places in a single pass, so a "%1" inside a value is not replaced
    // again.
    QString t = QStringLiteral("@server=%1; @dbname= %2; @usuario= %3; @Password= %4; @ParametroAdicional=%5; @Caja=%6;")
                    .arg(limpio(servidor), limpio(baseDeDatos), limpio(usuario), limpio(password),
                         limpio(parametroAdicional), limpio(caja));
    // Left out when empty; Lee then takes the "@Usuario" value instead.
    if (!usuarioLogeado.isEmpty()) t += QStringLiteral(" @UsuarioLogeado = %1;").arg(limpio(usuarioLogeado));
    if (!menu.isEmpty()) t += QStringLiteral(" @Menu=%1;").arg(limpio(menu));
    return t + u' ' + QLatin1StringView(kMarca);
}

} // namespace Lanzamiento
