/*
 * Answers two questions that come up before a voucher is printed: which printer set-up applies to
 * it, and whether a given printer is installed here. The set-up is looked up for the user first
 * and then for everybody, through one recordset that the steps share. The printer check compares
 * full names first and falls back to names without their redirection suffix.
 */
#include "printing/dispatch/impresoras_comprobante.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QGuiApplication>

#include <cmath>

namespace {

// The number at the start of a column's text, rounded half to even.
int entero(const QVariant &v)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(ValorNumerico(DLL_Utilidades::ValorNoNulo(v).toString().trimmed())));
}

} // namespace

void ObtieneImpresoraComprobante(const QString &TC, const QString &Letra, QString &Impresora, int &CantCopias,
                                 int &CantLineas, QString &DestinoDefault, QString &Usuario)
{
    DLL_BaseDatos &base = Contexto().gBase();
    const QString sql = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ? AND LETRA = ? AND ");
    Recordset rs;
    // Both look-ups go through here. The recordset is closed first, so the second query does not
    // open over the first.
    auto abre = [&](const QString &condicion, const QVariantList &valores) {
        rs.Close();
        if (!base.AbreRecordset(sql + condicion, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores))
            LanzaErrorBase(base);
    };
    // The wait cursor is fully unwound before the error box appears, since override cursors stack
    // and one restore might not be enough.
    auto reporta = [](const ErrorEjecucion &e) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        return MuestraError(e, QStringLiteral("ObtieneImpresoraComprobante"));
    };
    EjecutaPasos(reporta, {
        [&] {
            if (Usuario.trimmed().isEmpty()) Usuario = IdentidadPuestoSistema();
        },
        [&] { abre(QStringLiteral("USUARIO = ?"), {TC, Letra, Usuario}); },
        [&] {
            // The general row is tried only when the first query ran and found nothing. If that
            // query failed and the operator went on, the recordset is not open and the next step
            // treats it as no row.
            if (rs.estaAbierto() && rs.vacio()) abre(QStringLiteral("USUARIO IS NULL"), {TC, Letra});
        },
        [&] {
            if (!rs.estaAbierto() || rs.vacio()) {
                Impresora.clear();
                CantCopias = 0;
                return;
            }
            Impresora = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("impresora"))).toString().trimmed();
            CantCopias = entero(rs.valor(QStringLiteral("CantCopias")));
            CantLineas = entero(rs.valor(QStringLiteral("CantLineas")));
            DestinoDefault = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("DestinoDefault"))).toString().trimmed();
        },
    });
    rs.Close();
}

QString NombreImpresoraSinRedireccion(const QString &Nombre)
{
    QString r = Nombre;
    const qsizetype parentesis = r.lastIndexOf(u'(');
    // Only the last parenthesis is examined: "Caja (1) (redirected 3)" becomes "Caja (1)", while
    // "Laser (piso 2)" stays whole.
    if (parentesis >= 0 && r.mid(parentesis).toLower().contains(QStringLiteral("redir"))) r.truncate(parentesis);
    return r.trimmed();
}

bool ExisteImpresora(const QString &Nombre, QString &NombreEncontrado, QString &PuertoEncontrado)
{
    return ExisteImpresora(Nombre, NombreEncontrado, PuertoEncontrado, ImpresorasInstaladas());
}

bool ExisteImpresora(const QString &Nombre, QString &NombreEncontrado, QString &PuertoEncontrado,
                     const QList<ImpresoraInstalada> &instaladas)
{
    NombreEncontrado = Nombre;
    const QString buscado = Nombre.trimmed();
    if (buscado.isEmpty()) return !instaladas.isEmpty();
    // The whole list is searched for the full name before any suffix is dropped, so an exact match
    // further down wins over a redirected one nearer the top. PuertoEncontrado is left untouched
    // on this path.
    for (const ImpresoraInstalada &i : instaladas)
        if (i.nombre.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return true;
    const QString sinRedireccion = NombreImpresoraSinRedireccion(Nombre);
    for (const ImpresoraInstalada &i : instaladas) {
        // Both sides lose their suffix, so a printer saved as "Laser 1 (redirected 2)" is still
        // found when it is now installed as "Laser 1 (redirected 5)".
        if (NombreImpresoraSinRedireccion(i.nombre.trimmed()).compare(sinRedireccion, Qt::CaseInsensitive) == 0) {
            NombreEncontrado = i.nombre.trimmed();
            PuertoEncontrado = i.puerto.trimmed();
            return true;
        }
    }
    return false;
}
