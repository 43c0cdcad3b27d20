/*
 * Finds the receipt applied to an invoice, then walks that receipt's entry lines in sequence order
 * and adds each one to one of four groups. The first query yields the receipt's key, which the
 * second query uses to read the lines joined to their accounts. One group index selects the
 * amount, the description and the fallback label together. Results go straight into the caller's
 * variables as the lines are read.
 */
#include "printing/dispatch/resumen_medios_pago.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <array>

void ResumenMediosDePago(const QString &TC, const QString &IdComprobante, Currency &ImporteEfectivo,
                         Currency &ImporteTarjeta, QString &DescEfectivo, QString &DescTarjeta, QString &DescOtros,
                         Currency &ImporteOtros, QString &DescCheque, Currency &ImporteCheque)
{
    // Cleared before any read: the loop adds onto these amounts, and the early return for an
    // invoice without a receipt hands them back as they are here.
    ImporteEfectivo = ImporteTarjeta = ImporteOtros = ImporteCheque = Currency();
    DescEfectivo.clear();
    DescTarjeta.clear();
    DescOtros.clear();
    DescCheque.clear();

    DLL_BaseDatos &base = Contexto().gBase();
    const QString recibo = TC.trimmed().compare(u"FP", Qt::CaseInsensitive) == 0 ? QStringLiteral("CBFP")
                                                                                 : QStringLiteral("CBCT");
    Recordset apl;
    // The voucher id is cut by position, 4 for the branch, 8 for the number and 1 for the letter:
    // "000100001234A" gives "0001", "00001234" and "A".
    if (!base.AbreRecordset(QStringLiteral("select * from mv_aplicacion where (tc = ? ) and sucursal_origen = ? and "
                                           "numero_origen = ? and letra_origen = ?"),
                            apl, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                            {recibo, IdComprobante.mid(0, 4), IdComprobante.mid(4, 8), IdComprobante.mid(12, 1)}))
        LanzaErrorBase(base);
    if (apl.vacio()) return;
    // The key is copied while the recordset is open and still on its first row.
    const QVariantList claveRecibo = {recibo, apl.valor(QStringLiteral("Sucursal")), apl.valor(QStringLiteral("Numero")),
                                      apl.valor(QStringLiteral("Letra"))};
    apl.Close();

    // An account whose means of payment is blank has none.
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from "
                                           "mv_asientos INNER JOIN ma_cuentas on cuenta = codigo where tc = ? and "
                                           "sucursal = ? and numero = ? and letra = ?  and not MedioDePago is null "
                                           "and MedioDePago <> '' ORDER BY mv_asientos.SECUENCIA"),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, claveRecibo))
        LanzaErrorBase(base);

    // These values index the four arrays below, so their order must match; Cheque comes before
    // Otros, unlike in the parameter list.
    enum { Efectivo, Tarjeta, Cheque, Otros };
    static const std::array<QString, 4> rotulos = {QStringLiteral("EFECTIVO"), QStringLiteral("TARJETA"),
                                                   QStringLiteral("CHEQUE"), QStringLiteral("OTROS")};
    std::array<Currency *, 4> importes = {&ImporteEfectivo, &ImporteTarjeta, &ImporteCheque, &ImporteOtros};
    std::array<QString *, 4> descripciones = {&DescEfectivo, &DescTarjeta, &DescCheque, &DescOtros};
    std::array<QString, 4> primeras;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString medio = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("mediodepago"))).toString().trimmed();
        int g = Otros;
        if (medio.compare(u"EF", Qt::CaseInsensitive) == 0) g = Efectivo;
        else if (medio.compare(u"TJ", Qt::CaseInsensitive) == 0) g = Tarjeta;
        else if (medio.compare(u"CH", Qt::CaseInsensitive) == 0) g = Cheque;

        const Currency importe = Currency::desdeVariant(rs.valor(QStringLiteral("importe")));
        // Debits of 100 and 50 with one credit of 30 leave 120 in the group.
        const bool debe = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("DEBE-HABER")))
                              .toString()
                              .trimmed()
                              .compare(u"D", Qt::CaseInsensitive) == 0;
        *importes[g] += debe ? importe : -importe;

        const QString descripcion = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("DESCRIPCION"))).toString();
        // The group's first non-empty description is the reference, and each line rewrites the
        // result. Cash lines "Caja" and "Caja" give "Caja"; "Caja" then "Banco" gives "EFECTIVO".
        if (primeras[g].isEmpty() && !descripcion.isEmpty()) primeras[g] = descripcion;
        *descripciones[g] = descripcion.compare(primeras[g], Qt::CaseInsensitive) == 0 ? descripcion : rotulos[g];
    }
}
