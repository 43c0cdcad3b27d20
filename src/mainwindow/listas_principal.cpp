/*
 * Fills the main window's choice lists and looks up a user's seller and an account's panel data.
 * Coded lists hold plain strings with the code hidden far to the right, written by
 * ItemCodigoDescripcion and recovered by CodigoDeItem, so those two must change together.
 * Statements opened through abre raise an error on failure instead of giving an empty list.
 */
#include "mainwindow/listas_principal.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

namespace {

QString texto(const Recordset &rs, const char *columna)
{
    return DLL_Utilidades::ValorNoNulo(rs.valor(QLatin1StringView(columna))).toString();
}

void abre(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &parametros = {})
{
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros)) LanzaErrorBase(base);
}

} // namespace

QString ItemCodigoDescripcion(const QString &codigo, const QString &descripcion)
{
    // The 100 blanks keep the description out of the last 50 characters that CodigoDeItem reads.
    // "7" and "Centro" give "7 - Centro", the blanks and "7", from which "7" comes back; a code
    // over 50 characters would be cut.
    return codigo.trimmed() + QStringLiteral(" - ") + descripcion.trimmed() + QString(100, u' ') + codigo.trimmed();
}

QString CodigoDeItem(const QString &item)
{
    return item.right(50).trimmed();
}

QStringList ItemsUnidadNegocio(DLL_BaseDatos &base)
{
    // The leading empty item yields an empty code.
    QStringList r{QString()};
    Recordset rs;
    abre(base, QStringLiteral("SELECT * FROM V_TA_UnidadNegocio ORDER BY CODIGO"), rs);
    for (; !rs.Eof(); rs.MoveNext()) r << ItemCodigoDescripcion(texto(rs, "codigo"), texto(rs, "Descripcion"));
    return r;
}

QStringList ItemsFranquicia(DLL_BaseDatos &base)
{
    QStringList r{QString()};
    Recordset rs;
    abre(base, QStringLiteral("SELECT * FROM V_TA_TPV WHERE FRANQUICIA=1"), rs);
    for (; !rs.Eof(); rs.MoveNext()) r << ItemCodigoDescripcion(texto(rs, "codigo"), texto(rs, "Descripcion"));
    // This item has no hidden code, so CodigoDeItem returns the word "Todas" itself.
    r << QStringLiteral("Todas");
    base.CierraRecordset(rs);
    return r;
}

QStringList ItemsMoneda(DLL_BaseDatos &base, bool usaMultiples)
{
    if (!usaMultiples) return {QStringLiteral("$")};
    QStringList r;
    Recordset rs;
    abre(base, QStringLiteral("SELECT * FROM TA_MONEDAS  with(nolock) ORDER BY CODIGO"), rs);
    // Currencies are listed by name alone, without a code or a leading empty item.
    for (; !rs.Eof(); rs.MoveNext()) r << texto(rs, "Descripcion").trimmed().toUpper();
    base.CierraRecordset(rs);
    return r;
}

QString VendedorDeUsuario(const QString &usuario)
{
    // Stays empty when the user is not found.
    QString vendedor;
    EjecutaIgnorandoErrores({[&] {
        Recordset rs;
        if (BuscaValorCampo(QStringLiteral("TA_Usuarios"), usuario, QStringLiteral("Nombre"), &rs))
            vendedor = texto(rs, "IdVendedor");
    }});
    return vendedor;
}

CuentaPanel LeeCuentaPanel(DLL_BaseDatos &base, const QString &codigo)
{
    CuentaPanel c;
    const QString tipo = base.ObtieneValorCampo(QStringLiteral("ma_cuentas"), codigo, QStringLiteral("tipovista"),
                                                QStringLiteral("Codigo"))
                             .toString()
                             .trimmed();
    // Checked before the kind is used: a failed read would otherwise pass for an account that is
    // no customer and be sought among the suppliers.
    if (base.Errors().Count() > 0) LanzaErrorBase(base);
    // Every kind the customer lookups offer is a customer ("CM" and "CB" too).
    c.esCliente = EsTipoVistaCliente(tipo);
    Recordset rs;
    abre(base,
         c.esCliente ? QStringLiteral("SELECT * FROM VT_CLIENTES WHERE CTACODIGO = ?")
                     : QStringLiteral("SELECT * FROM VT_PROVEEDORES WHERE CTACODIGO = ?"),
         rs, {codigo});
    if (!rs.vacio()) {
        c.encontrada = true;
        c.razonSocial = texto(rs, "razon_social").toUpper();
    }
    return c;
}
