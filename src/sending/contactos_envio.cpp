/*
 * Looks up contacts by mail address and stores them with their account links. The lookups go
 * through lee, which uses the context's connection and throws on a database error; the writes take
 * the caller's connection and return false instead. GrabaFilaContacto does not give back the id of
 * a new row, so ObtenerIdContactoEnvio can find it by address before VinculaContactoCuenta is
 * called. Row and link are separate transactions: a failed link leaves the contact stored.
 */
#include "sending/contactos_envio.h"

#include "core/errores.h"
#include "core/sentencias.h"
#include "core/sesion.h"
#include "platform/basedatos.h"

namespace {

const QString kLeeDireccion =
    QStringLiteral("select Contacto as Nombre_y_Apellido, Cargo, Telefono, email  from vt_e_mail where email = ?");
const QString kLeeConocida = QStringLiteral(
    "select Contacto as Nombre_y_Apellido, Cargo, Telefono, email  from vt_e_mail where email = ? or email = ?");
// The order decides between duplicates: the lowest id is the one returned.
const QString kIdContacto = QStringLiteral("SELECT IdContacto FROM MA_CONTACTOS WHERE email = ? OR email = ? "
                                           "ORDER BY IdContacto");
const QString kInsertaContacto =
    QStringLiteral("INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Cargo, CELULAR, email) VALUES (?, ?, ?, ?)");
const QString kActualizaContacto =
    QStringLiteral("UPDATE MA_CONTACTOS SET Nombre_y_Apellido = ?, Cargo = ?, CELULAR = ?, email = ? "
                   "WHERE idcontacto = ?");
const QString kLeeVinculo = QStringLiteral("SELECT * FROM MA_CONTACTOS_CUENTAS WHERE IDCONTACTO = ? AND CUENTA = ?");
const QString kInsertaVinculo = QStringLiteral("INSERT INTO MA_CONTACTOS_CUENTAS (IDCONTACTO, CUENTA) VALUES (?, ?)");
const QString kActualizaVinculo = QStringLiteral(
    "UPDATE MA_CONTACTOS_CUENTAS SET IDCONTACTO = ?, CUENTA = ? WHERE IDCONTACTO = ? AND CUENTA = ?");

Recordset lee(const QString &sql, const QVariantList &parametros)
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    // Throwing keeps a failed query apart from an empty result, which the callers read as an
    // unknown address.
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros)) LanzaErrorBase(base);
    return rs;
}

bool transaccion(DLL_BaseDatos &base, const QVector<SentenciaSQL> &sentencias, QString *lote)
{
    // Filled before the execution, so the caller has the text even when the transaction fails. It
    // is built from the statements with their "?" marks, without the bound values.
    if (lote) {
        QStringList textos;
        for (const SentenciaSQL &s : sentencias) textos << s.texto;
        *lote = TextoLoteSQL(textos);
    }
    return EjecutaTransaccion(base, sentencias);
}

} // namespace

std::optional<ContactoDireccion> ContactoDeDireccion(const QString &direccion)
{
    Recordset rs = lee(kLeeDireccion, {direccion.trimmed()});
    if (rs.vacio()) return std::nullopt;
    return ContactoDireccion{rs.valor(QStringLiteral("Nombre_y_Apellido")), rs.valor(QStringLiteral("Cargo")),
                             rs.valor(QStringLiteral("Telefono"))};
}

bool DireccionConocida(const QString &destinatario, const QString &email)
{
    return !lee(kLeeConocida, {destinatario.trimmed(), email.trimmed()}).vacio();
}

int ObtenerIdContactoEnvio(const QString &destinatario, const QString &email)
{
    Recordset rs = lee(kIdContacto, {destinatario.trimmed(), email.trimmed()});
    return rs.vacio() ? 0 : rs.valor(0).toInt();
}

bool GrabaFilaContacto(DLL_BaseDatos &base, const ContactoEnvio &c, QString *lote)
{
    // The order must match the columns of both statements; the update adds the id last, for its
    // WHERE.
    const QVariantList valores{c.nombre, c.cargo, c.celular, c.email};
    if (c.nuevo) return transaccion(base, {{kInsertaContacto, valores}}, lote);
    return transaccion(base, {{kActualizaContacto, valores + QVariantList{c.id}}}, lote);
}

bool VinculaContactoCuenta(DLL_BaseDatos &base, int id, const QString &cuenta, QString *lote)
{
    const QString c = cuenta.trimmed();
    Recordset rs;
    // A failed lookup returns before any write and leaves lote untouched.
    if (!base.AbreRecordset(kLeeVinculo, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {id, c})) return false;
    const bool existe = !rs.vacio();
    rs.Close();
    // The pair is bound twice, for SET and for WHERE. An existing link is rewritten with its own
    // values, so repeating the call adds no second row.
    if (existe) return transaccion(base, {{kActualizaVinculo, {id, c, id, c}}}, lote);
    return transaccion(base, {{kInsertaVinculo, {id, c}}}, lote);
}

QString SentenciaConsultaEmails() { return QStringLiteral("Select * from vt_e_mail order by razonsocial"); }

QString SentenciaConsultaContactosCuenta()
{
    return QStringLiteral("select nombre_y_apellido,celular,telefono From vt_ma_cuentas_contactos where cuenta=? "
                          "order by nombre_y_apellido ");
}
