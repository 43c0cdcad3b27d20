// ClsCmnCptes: the audit row of a voucher action, the real charges of an
// account, the vouchers made from a voucher and an order's pending
// deliveries.

#include "vouchers/entry/cls_cmn_cptes.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/sentencias.h"
#include "core/sesion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "vouchers/numbering/trampa.h"

using numeracion::AbreOLanza;
using numeracion::NumeroDe;
using numeracion::SinFilas;

namespace {

// The blanks go first, so the width of 4 is worked out on the code itself and not on padding that
// came with it.
QString tipo4(const QString &tc) { return DLL_Utilidades::FormateaCodigo(tc.trimmed(), 4); }

// A text cut or filled to `ancho` and trimmed again.
QString recortado(const QString &texto, int ancho)
{
    // The second trim takes off the filling again: a short text is stored without trailing blanks,
    // and a long one stays cut at `ancho`.
    return DLL_Utilidades::AlineaIzquierda(texto.trimmed(), ancho).trimmed();
}

} // namespace

// Builds one audit row for V_MV_CPTEACCIONES and, depending on GeneraSentencia, either returns it
// as text in SentenciaSQL without running it, or runs it at once with bound values. Both ways
// share the column list and the value list. A direct write that fails is logged and not reported
// back, since the method returns nothing.
void ClsCmnCptes::ActualizaBuchon(const QString &TC, const QString &SucNroLetra, const QString &IdComplemento,
                                  bool lEsAlta, bool lEsModificacion, bool GeneraSentencia, QString &SentenciaSQL,
                                  const QString &NroAsiento, const QString &Cuenta, const QString &ProcesoLote) const
{
    Q_UNUSED(NroAsiento);
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    // lEsAlta wins when both flags are set; with neither flag the action is B.
    const QString accion = lEsAlta ? QStringLiteral("A") : lEsModificacion ? QStringLiteral("M") : QStringLiteral("B");
    // The complement is a number: an empty one is 0, a text that is not a
    // number is refused rather than written into the statement.
    bool esNumero = true;
    const qint64 complemento = IdComplemento.trimmed().isEmpty() ? 0 : IdComplemento.trimmed().toLongLong(&esNumero);
    // The time is read once, so the bound value and the literal of the generated statement come
    // from the same instant.
    const QDateTime ahora = FechaServidor();
    const QString programa = ctx.sesion.gNombrePrograma;
    // The order here must match `columnas` entry by entry, because both the literal loop and the
    // placeholders pair them by position.
    const QVariantList valores{
        tipo4(TC),
        SucNroLetra,
        complemento,
        accion,
        base.valorParaMotor(ahora),
        ctx.sesion.gUsuarioSistema,
        DLL_Sistema::NombreEquipo(),
        programa,
        DLL_Utilidades::AlineaIzquierda(programa.trimmed() + u' ' + ctx.sesion.gParametroAdicional, 255),
        recortado(ProcesoLote, 25),
        recortado(Cuenta, 15),
    };
    // A new column needs its value at the same position in `valores`; positions 2 and 4 are also
    // named in the literal loop below and move with any reordering.
    static const QStringList columnas{
        QStringLiteral("TC"), QStringLiteral("IdComprobante"), QStringLiteral("IdComplemento"),
        QStringLiteral("Tipo_accion"), QStringLiteral("FECHAHORA"), QStringLiteral("Usuario"), QStringLiteral("PC"),
        QStringLiteral("SYSTEMUSER"), QStringLiteral("Proceso"), QStringLiteral("ProcesoLote"),
        QStringLiteral("Cuenta")};
    const QString cabeza = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");

    if (GeneraSentencia) {
        // For the caller's own batch: every value a literal of the data
        // layer (texts quoted with their apostrophes doubled).
        QVector<CampoValor> &lista = ctx.sesion.gListaCampos;
        // The list belongs to the session and is shared, so it is emptied before use, to keep out
        // fields left by another statement, and again after the text is built.
        lista.clear();
        for (int i = 0; i < columnas.size(); ++i) {
            const QVariant &v = valores.at(i);
            // Position 2 is written as a bare number. Position 4 is formatted from the date
            // itself, not from the engine form held in `valores`. The other positions go in as
            // quoted text.
            const QString literal = i == 2 ? QString::number(complemento)
                                    : i == 4 ? base.FormatoSQL(ahora, QStringLiteral("'"))
                                             : base.FormatoSQL(v.toString(), QStringLiteral("'"));
            lista.append({columnas.at(i), literal});
        }
        QString sql = cabeza;
        ArmaInsertSQL(sql, lista, true);
        lista.clear();
        SentenciaSQL = sql;
        return;
    }
    // The number of question marks follows the size of `columnas`, so eleven columns give eleven
    // placeholders.
    QString sql = cabeza + u'(' + columnas.join(u',') + QStringLiteral(") VALUES (")
                  + QStringList(columnas.size(), QStringLiteral("?")).join(u',') + u')';
    // This check stands after the text is built so that the log entry can carry the statement that
    // was not run.
    if (!esNumero) {
        RegistraErrorSQL(sql, QStringLiteral("ActualizaBuchon"), 13,
                         QStringLiteral("El complemento no es un numero: ") + IdComplemento);
        return;
    }
    if (!base.EjecutaSQL(sql, valores)) {
        // The errors are copied into a local before the connection's collection is cleared; an
        // empty collection falls back to 0 and a fixed text.
        const Errores errores = base.Errors();
        const int nativo = errores.Count() > 0 ? errores.Item(0).NativeError : 0;
        const QString descripcion = errores.Count() > 0 ? errores.Item(0).Description
                                                        : QStringLiteral("No se pudo grabar la accion");
        base.Errors().Clear();
        RegistraErrorSQL(sql, QStringLiteral("ActualizaBuchon"), nativo, descripcion);
    }
}

// Adds up SALDO of the account's applied charges in the database. Without a row the amount stays
// at its starting zero, and an Abandono also ends in zero, so the caller cannot tell the two
// apart.
Currency ClsCmnCptes::ImporteCargosReales(const QString &Cuenta) const
{
    Currency importe;
    numeracion::Trampa trampa(QStringLiteral("ImporteCargosReales@"));
    try {
        Recordset rs;
        trampa.abre(Contexto().gBase(),
                    QStringLiteral("SELECT SUM (SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = ?"), rs,
                    {Cuenta.trimmed()});
        trampa.paso([&] {
            if (!SinFilas(rs))
                importe = DLL_Utilidades::ConvierteMoneda(numeracion::TextoCampo(rs, QStringLiteral("Importe")));
        });
    } catch (const numeracion::Abandono &) {
        return {};
    }
    return importe;
}

void ClsCmnCptes::ControlDeCargosReales(FormCargosReales &FrmCtrlCargosReales, const QString &Cliente,
                                        const QString &Matricula) const
{
    // Both values are handed over before MuestraModal, the call that puts the form on screen.
    FrmCtrlCargosReales.setCliente(Cliente);
    FrmCtrlCargosReales.setMatricula(Matricula);
    FrmCtrlCargosReales.MuestraModal();
}

// True when at least one voucher names this one as its origin by type, number and complement. With
// TenerEnCuentaAnulados set, annulled vouchers count too.
bool ClsCmnCptes::EstaRelacionadoAOtroComprobante(const QString &TC, const QString &SucNroLetra,
                                                  const QString &Complemento, bool TenerEnCuentaAnulados) const
{
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = ? AND COMPROBANTEORIGEN = ?"
                                 " AND COMPLEMENTOORIGEN = ? ");
    // The extra condition has no placeholder, so the three bound values fit both forms of the
    // statement.
    if (!TenerEnCuentaAnulados) sql += QStringLiteral(" AND ANULADA = 0");
    Recordset rs;
    AbreOLanza(Contexto().gBase(), sql, rs, {tipo4(TC), SucNroLetra.trimmed(), Complemento});
    return !SinFilas(rs);
}

// Adds the amounts of the vouchers not annulled whose origin is this one. The complement is not
// part of the key, so vouchers made from different complements are added together: 100 and 50 give
// 150, and no voucher gives 0.
Currency ClsCmnCptes::ObtieneImporteCptesAsociados(const QString &TC, const QString &SucNroLetra) const
{
    Recordset rs;
    AbreOLanza(Contexto().gBase(),
               QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = ? AND COMPROBANTEORIGEN = ?"
                              " AND ANULADA = 0"),
               rs, {tipo4(TC), SucNroLetra.trimmed()});
    Currency total;
    for (; !SinFilas(rs); rs.MoveNext()) total += Currency::desdeVariant(rs.valor(QStringLiteral("Importe")));
    return total;
}

// Returns what is still to be delivered of an article, ordered less delivered and not below 0, and
// puts the delivered quantity in Aplicado without that floor. Ordered 10 and delivered 4 give 6
// with Aplicado 4; delivered 12 gives 0 with Aplicado 12.
double ClsCmnCptes::CantRepartoPend(const QString &TC, const QString &SucNroLetra, const QString &IdArticulo,
                                    double &Aplicado) const
{
    DLL_BaseDatos &base = Contexto().gBase();
    // One key serves both queries, so the ordered and the delivered quantity refer to the same
    // voucher and article.
    const QVariantList clave{TC, SucNroLetra.trimmed(), DLL_Utilidades::FormateaCodigo(IdArticulo.trimmed(), 25)};
    Recordset rs;
    AbreOLanza(base,
               QStringLiteral("SELECT * FROM VT_V_MV_CPTEINSUMOS_CONS2  with(nolock)  WHERE (TC = ?) AND"
                              " IDCOMPROBANTE = ? AND IDARTICULO = ?"),
               rs, clave);
    const double pedido = SinFilas(rs) ? 0 : NumeroDe(rs.valor(QStringLiteral("Cantidad")));
    // The same recordset is opened again for the delivered sum, so it is closed first.
    rs.Close();
    AbreOLanza(base,
               QStringLiteral("SELECT SUM(CANTIDAD) AS CANTIDAD FROM VT_V_MV_Stock_Cons WHERE (TC = ?) AND"
                              " IDCOMPROBANTE = ? AND IDARTICULO = ?"),
               rs, clave);
    const double entregado = SinFilas(rs) ? 0 : NumeroDe(rs.valor(QStringLiteral("Cantidad")));
    Aplicado = entregado;
    const double pendiente = pedido - entregado;
    return pendiente < 0 ? 0 : pendiente;
}
