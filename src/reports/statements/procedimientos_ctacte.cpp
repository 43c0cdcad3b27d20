/*
 * Carries out three statement procedures as insert-selects on AUX_MAYORES.
 * RegistraProcedimientosCtaCte ties each name to a function, which checks its argument count,
 * strips the quotes from the identity, chooses the sales or purchase source where there is one and
 * executes with bound values. The two detail procedures start from vouchers already in the table,
 * so the main rows must be there before they run.
 */
#include "reports/statements/procedimientos_ctacte.h"

#include "platform/basedatos.h"

#include <QDate>

namespace {

bool Falla(QString *error, const QString &texto)
{
    // Returning false lets a caller join its test to this call with || and so report and fail in
    // one expression. A null error pointer just drops the text.
    if (error) *error = texto;
    return false;
}

// A text argument without the single quotes it may come with.
QString SinComillas(const QVariant &v)
{
    QString t = v.toString();
    // Only an enclosing pair is taken off: '01/02/2024' becomes 01/02/2024, while the size test
    // leaves a lone quote as it is.
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\'')) t = t.mid(1, t.size() - 2);
    return t;
}

bool FechaProcedimientosCtacte(const QVariant &v, const QDate &siBlanco, QDate &fecha, QString *error)
{
    const QString t = SinComillas(v).trimmed();
    // Text that is blank after trimming takes the caller's bound; text that does not parse as
    // day/month/year gives an invalid date and fails.
    fecha = t.isEmpty() ? siBlanco : QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return fecha.isValid() || Falla(error, QStringLiteral("QXInsertaRemitosSF: fecha no valida: %1").arg(t));
}

bool Ejecuta(DLL_BaseDatos &base, const QString &sql, const QVariantList &valores, QString *error)
{
    return base.EjecutaSQL(sql, valores) || Falla(error, base.Errors().descripciones());
}

// The vouchers of the identity's main rows (not the rows these procedures add).
QString ComprobantesDelPuesto(const QString &condicion)
{
    // The grouping gives one row per voucher, however many ledger rows it has, so the joins below
    // do not repeat their details. DetalleArticulos fills SECUENCIA and DetalleCobranzas fills
    // AP_TCO, and the two null tests keep those rows from being taken as vouchers. condicion is
    // appended as it stands, so it must start with AND.
    return QStringLiteral("SELECT CUENTA, TC, SUCURSAL, NUMERO, LETRA, MIN(FECHA) AS FECHA FROM AUX_MAYORES "
                          "WHERE USUARIO = ? AND TC IS NOT NULL AND SECUENCIA IS NULL AND AP_TCO IS NULL") +
           condicion + QStringLiteral(" GROUP BY CUENTA, TC, SUCURSAL, NUMERO, LETRA");
}

bool RemitosSinFacturar(DLL_BaseDatos &base, const QVariantList &args, ResultadoProcedimiento &, QString *error)
{
    if (args.size() < 4) return Falla(error, QStringLiteral("QXInsertaRemitosSF: faltan argumentos"));
    QDate desde, hasta;
    if (!FechaProcedimientosCtacte(args.at(0), QDate(1753, 1, 1), desde, error) || !FechaProcedimientosCtacte(args.at(1), QDate(9999, 12, 31), hasta, error))
        return false;
    const QString identidad = SinComillas(args.at(2));
    const bool compras = args.at(3).toInt() == 1;
    // The voucher key is cut by position: 000100000123A gives SUCURSAL 0001, NUMERO 00000123 and
    // LETRA A. A note of 100 is written as 100, 0, 100 for sales and as 0, 100, -100 for
    // purchases.
    const QString sql =
        QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO,CUENTA,FECHA,VENCIMIENTO,TC,SUCURSAL,NUMERO,LETRA,"
                       "[IMPORTE-DEBE],[IMPORTE-HABER],SALDO_PARCIAL,IdVendedor,DETALLE) "
                       "SELECT ?, r.CUENTA, r.fecha, r.fecha, r.TC, SUBSTRING(r.idcomprobante, 1, 4), "
                       "SUBSTRING(r.idcomprobante, 5, 8), SUBSTRING(r.idcomprobante, 13, 1), ") +
        (compras ? QStringLiteral("0, r.Importe, -r.Importe, ") : QStringLiteral("r.Importe, 0, r.Importe, ")) +
        QStringLiteral("r.IdVendedor, 'Remito pendiente de facturar' FROM ") +
        (compras ? QStringLiteral("C_RemitosPendientes") : QStringLiteral("V_REMITOSPENDIENTES2")) +
        QStringLiteral(" r WHERE r.fecha >= ? AND r.fecha <= ? "
                       "AND r.CUENTA IN (SELECT t.Cuenta FROM AUX_TMP t WHERE t.USUARIO = ?)");
    // The values follow the question marks in the text: USUARIO of the new rows, the two dates,
    // both inclusive, and the identity whose AUX_TMP accounts count.
    return Ejecuta(base, sql, {identidad, desde, hasta, identidad}, error);
}

bool DetalleArticulos(DLL_BaseDatos &base, const QVariantList &args, ResultadoProcedimiento &, QString *error)
{
    if (args.size() < 2) return Falla(error, QStringLiteral("QXInsertaDetalleArticulos: faltan argumentos"));
    const QString identidad = SinComillas(args.at(0));
    const bool compras = args.at(1).toInt() == 1;
    // Line numbers restart at 1 for each voucher, in the order of the lines' ID. On purchases the
    // account is matched too, so vouchers of two accounts with equal numbers do not exchange
    // lines.
    const QString sql =
        QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO,CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,SECUENCIA,DETALLE,"
                       "Adicional2,Adicional3) "
                       "SELECT ?, a.CUENTA, a.FECHA, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, "
                       "ROW_NUMBER() OVER (PARTITION BY a.CUENTA, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA ORDER BY i.ID), "
                       "CONCAT(RTRIM(LTRIM(i.IDARTICULO)), ' - ', i.DESCRIPCION), i.CANTIDAD, i.TOTAL FROM (") +
        ComprobantesDelPuesto({}) + QStringLiteral(") a INNER JOIN ") +
        (compras ? QStringLiteral("C_MV_CPTEINSUMOS") : QStringLiteral("V_MV_CPTEINSUMOS")) +
        QStringLiteral(" i ON i.TC = a.TC AND i.IDCOMPROBANTE = CONCAT(a.SUCURSAL, a.NUMERO, a.LETRA)") +
        (compras ? QStringLiteral(" AND i.CUENTA = a.CUENTA") : QString());
    return Ejecuta(base, sql, {identidad, identidad}, error);
}

bool DetalleCobranzas(DLL_BaseDatos &base, const QVariantList &args, ResultadoProcedimiento &, QString *error)
{
    if (args.isEmpty()) return Falla(error, QStringLiteral("QXInsertaDetalleCobranzas: faltan argumentos"));
    const QString identidad = SinComillas(args.at(0));
    // An application whose CUENTA is null is matched by the voucher key alone; one with an account
    // must agree on it as well.
    const QString sql =
        QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO,CUENTA,FECHA,TC,SUCURSAL,NUMERO,LETRA,AP_TCO,AP_SUCURSAL,"
                       "AP_NUMERO,AP_LETRA,DETALLE,Adicional2) "
                       "SELECT ?, a.CUENTA, a.FECHA, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, p.TCO_ORIGEN, "
                       "p.SUCURSAL_ORIGEN, p.NUMERO_ORIGEN, p.LETRA_ORIGEN, "
                       "CONCAT('Aplicado a ', RTRIM(p.TCO_ORIGEN), ' ', p.SUCURSAL_ORIGEN, '-', p.NUMERO_ORIGEN, ' ', "
                       "p.LETRA_ORIGEN), p.IMPORTE FROM (") +
        ComprobantesDelPuesto(QStringLiteral(" AND TC IN ('CB','CBCT','CBFP','PG','OPG','PGFP')")) +
        QStringLiteral(") a INNER JOIN MV_APLICACION p ON p.TC = a.TC AND p.SUCURSAL = a.SUCURSAL "
                       "AND p.NUMERO = a.NUMERO AND p.LETRA = a.LETRA AND (p.CUENTA = a.CUENTA OR p.CUENTA IS NULL)");
    return Ejecuta(base, sql, {identidad, identidad}, error);
}

} // namespace

void RegistraProcedimientosCtaCte()
{
    RegistroProcedimientos::registra(QStringLiteral("QXInsertaRemitosSF"), RemitosSinFacturar);
    RegistroProcedimientos::registra(QStringLiteral("QXInsertaDetalleArticulos"), DetalleArticulos);
    RegistroProcedimientos::registra(QStringLiteral("QXInsertaDetalleCobranzas"), DetalleCobranzas);
}
