/*
 * Serves the password login from TA_USUARIOS: one query lists the names to offer, the other finds
 * a single user and compares the typed password with the decoded stored one. Both look only at
 * rows whose SISTEMA is 'HB725LT'. The decoded password stays in a local variable; the caller gets
 * flags, the name and the cash box.
 */
#include "core/login_clave.h"

#include "platform/basedatos.h"
#include "platform/utilidades.h"

QStringList UsuariosSistema(DLL_BaseDatos &base, QString *error)
{
    QStringList nombres;
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS WHERE SISTEMA = 'HB725LT' AND ESGRUPO = 0 ORDER BY NOMBRE"),
                            rs)) {
        // The returned list is empty here too, so only `error` tells a failed read from a table
        // without users.
        if (error) *error = base.Errors().descripciones();
        return nombres;
    }
    for (; !rs.Eof(); rs.MoveNext()) nombres << DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Nombre"))).toString();
    base.CierraRecordset(rs);
    return nombres;
}

ResultadoClave VerificaClaveUsuario(DLL_BaseDatos &base, const QString &nombre, const QString &claveTecleada,
                                    bool sinClave)
{
    ResultadoClave r;
    Recordset rs;
    // A failed query and an unknown name look alike to the caller: `encontrado` and `ok` both stay
    // false.
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ? AND SISTEMA = 'HB725LT'"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {nombre.trimmed()}) ||
        rs.Eof())
        return r;
    r.encontrado = true;
    r.usuario = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Nombre"))).toString().trimmed();
    if (sinClave) {
        r.ok = true;
    } else {
        const QString guardada =
            DLL_Utilidades::DecodificaClave(DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Password"))).toString());
        r.ok = guardada.compare(claveTecleada, Qt::CaseInsensitive) == 0;
    }
    r.caja = DLL_Utilidades::FormateaCodigo(DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("IdCaja"))).toString(), 4);
    base.CierraRecordset(rs);
    return r;
}
