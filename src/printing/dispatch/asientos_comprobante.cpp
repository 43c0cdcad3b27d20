/*
 * Turns one voucher and date into a series of printed accounting entries. The date is checked and
 * the voucher code is cut into its parts before the ledger is queried. The matching entries are
 * then gathered into a list, the recordset is closed, and ImprimeAsiento is called for each in
 * turn. Errors are thrown to the caller, so a failure stops the run at that point.
 */
#include "printing/dispatch/asientos_comprobante.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"
#include "vouchers/numbering/imprime_asiento.h"

#include <QList>

void ObtieneAsientoComprobante(const QString &TC, const QString &IdComprobante, const QString &Fecha,
                               bool ConCentroCosto)
{
    const QDateTime fecha = teska::leeFechaServidor(Fecha.trimmed(), 103);
    if (!fecha.isValid())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("No coinciden los tipos: '%1' no es una fecha").arg(Fecha));
    // "000100001234A" gives branch "0001", number "00001234" and letter "A". The positions are
    // fixed, so the padding zeros have to be present.
    const QString sucursal = IdComprobante.mid(0, 4), numero = IdComprobante.mid(4, 8),
                  letra = IdComprobante.mid(12, 1);
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    // An entry has several ledger rows; the GROUP BY brings it back once for each number, month
    // and period, so it is not printed once per row.
    if (!base.AbreRecordset(QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO "
                                           "FROM @ADMIN_MV_ASIENTOS with(nolock) WHERE TC=? AND SUCURSAL=? AND "
                                           "NUMERO=? AND LETRA=? AND FECHA=? GROUP BY TC, SUCURSAL, NUMERO, LETRA, "
                                           "[NUMERO ASIENTO],MES_OPERATIVO,PERIODO"),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {TC, sucursal, numero, letra, fecha}))
        LanzaErrorBase(base);
    // The entries are read before any is printed: the print reads the same connection.
    struct Asiento {
        QString mes, numero;
        QVariant periodo;
    };
    QList<Asiento> asientos;
    for (; !rs.Eof(); rs.MoveNext())
        asientos.append({DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("MES_OPERATIVO"))).toString(),
                         DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("NUMERO ASIENTO"))).toString(),
                         DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("PERIODO")))});
    rs.Close();
    // To the preview window (the print's ninth argument), never in the 80 mm form.
    for (const Asiento &a : asientos)
        ImprimeAsiento(TC, sucursal, numero, letra, a.mes, a.numero, a.periodo, ConCentroCosto, true, false);
}
