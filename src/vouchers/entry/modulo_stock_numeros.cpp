// The stock module: the id of a stock voucher that a posting creates.

#include "vouchers/entry/modulo_stock.h"

#include "vouchers/numbering/numeracion.h"
#include "vouchers/numbering/trampa.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"

using numeracion::AbreOLanza;
using numeracion::SinFilas;

namespace {

// The highest number an 8-digit id holds.
constexpr double kUltimoNumero = 99999999;

// The hint goes between the table name and WHERE, so its outer spaces matter. UPDLOCK with
// HOLDLOCK keeps the rows read, and the range searched, locked until the transaction ends, so two
// postings cannot draw the same number. With nolock the read does not wait and may see uncommitted
// rows, so that number is only a proposal.
QString pista(bool enEscritura)
{
    return enEscritura ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) ") : QStringLiteral("  with(nolock) ");
}

} // namespace

QString MensajeSinNumerosStock(const QString &TC, const QString &Sucursal, const QString &Letra)
{
    return QStringLiteral("No quedan numeros para el comprobante de stock %1 %2-%3: el ultimo numero usado es "
                          "99999999. Habilite otra sucursal o letra para este comprobante.")
        .arg(TC.trimmed(), Sucursal.trimmed(), Letra.trimmed());
}

// Keeps the number proposed by the numbering class if no stock row of that type has the id;
// otherwise takes the highest stored number of the same Sucursal and letter, plus one. The result
// is empty when no number could be given, so callers must test for it.
QString AsignarNumeroComprobante(const QString &TC, const QString &Sucursal, const QString &Letra, bool EnEscritura)
{
    DLL_BaseDatos &base = Contexto().gBase();
    QString tc = TC, sucursal = Sucursal, numero, letra = Letra;
    bool rechazado = false, completo = false;
    Recordset rs;
    EjecutaPasos(QStringLiteral("AsignarNumeroComprobante"), {
        [&] {
            Numeracion numeracion(base);
            bool modifica = false;
            const EleccionTalonario e = numeracion.Obtener_Nro_Comprobante(
                tc, sucursal, numero, letra, modifica, true, Contexto().sesion.gUNegocio, false);
            if (e == EleccionTalonario::Elegido) return;
            // No number to give: the blocks were used up (the operator was
            // told), an error was put to the operator, or there is no block.
            if (e == EleccionTalonario::SinTalonario)
                Cajas().Muestra(QStringLiteral("Debe configurar la numeracioN de Comprobantes"),
                                EstiloCaja::Exclamacion, QStringLiteral("Aviso al operador"));
            rechazado = true;
            SaleDeRutina();
        },
        [&] {
            AbreOLanza(base,
                       QStringLiteral("SELECT TC,IDCOMPROBANTE From V_PRASKO") + pista(EnEscritura)
                           + QStringLiteral("WHERE TC = ? AND IDCOMPROBANTE = ?"),
                       rs, {tc, sucursal + numero + letra});
        },
        [&] {
            if (SinFilas(rs)) return;
            // The proposed id is in use: one after the highest in stock.
            rs.Close();
            AbreOLanza(base,
                       QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS ULTIMO From V_PRASKO") + pista(EnEscritura)
                           + QStringLiteral("WHERE TC = ? AND SUBSTRING(IDCOMPROBANTE, 1, 4)= ?"
                                            " AND SUBSTRING(IDCOMPROBANTE, 13, 1)= ?"),
                       rs, {tc, sucursal, letra});
            const QVariant ultimo = SinFilas(rs) ? QVariant() : rs.valor(QStringLiteral("ULTIMO"));
            // MAX returns one row holding NULL when nothing matches, so testing for an empty
            // result alone would miss this case.
            if (ultimo.isNull()) {
                numero = QStringLiteral("00000001");
                return;
            }
            // The id is 4 + 8 + 1 characters, and mid counts from 0 where SUBSTRING counts from 1.
            // From 0001 00000041 X this takes 41 and gives 42, written back as 00000042. The zero
            // padding makes the text order of MAX agree with numeric order.
            const double siguiente = ValorNumerico(ultimo.toString().mid(4, 8)) + 1;
            // A ninth digit would push the letter out of position 13, where the query above looks
            // for it.
            if (siguiente > kUltimoNumero) {
                Cajas().Muestra(MensajeSinNumerosStock(tc, sucursal, letra), EstiloCaja::Exclamacion,
                                QStringLiteral("Aviso al operador"));
                rechazado = true;
                SaleDeRutina();
            }
            numero = numeracion::Ceros(siguiente, 8);
        },
        [&] {
            base.CierraRecordset(rs);
            completo = true;
        },
    });
    // Only the last step sets completo, so a run that ended early never returns a half-built id.
    if (rechazado || !completo) return {};
    return sucursal + numero + letra;
}
