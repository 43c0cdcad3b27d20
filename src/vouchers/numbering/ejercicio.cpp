/*
 * Finds the fiscal period that holds a date, and picks the letter of a sales voucher. The period
 * comes from a scan of MV_EJERCICIOS whose bounds pass through fechaHora, so that dates,
 * date-times and texts compare alike. The letter follows from the two IVA codes and, for receiver
 * code 5, also from the server's date.
 */
#include "vouchers/numbering/ejercicio.h"

#include "core/consultas.h"
#include "core/formato.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"
#include "vouchers/numbering/trampa.h"

#include <cmath>

using namespace numeracion;

namespace {

// Null gives an invalid date-time; a plain date counts as its midnight.
QDateTime fechaHora(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return teska::leeFechaServidor(v.toString());
}

} // namespace

long Fecha_Ejercicio(DLL_BaseDatos &base, const QDateTime &Fecha)
{
    const Trampa t(QStringLiteral("Fecha_Ejercicio"));
    long resultado = 0;
    try {
        Recordset rs;
        t.abre(base, QStringLiteral("SELECT * FROM MV_EJERCICIOS  with(nolock)  ORDER BY PERIODO "), rs);
        // Set once the table is open: a failed opening leaves 0, while a scan without a match
        // gives -1.
        resultado = -1;
        for (; !SinFilas(rs); rs.MoveNext()) {
            bool contiene = false;
            t.paso([&] {
                // A row with a missing or unreadable bound is passed over, since such a bound
                // cannot be compared with Fecha.
                const QDateTime desde = fechaHora(rs.valor(QStringLiteral("Fecha DESDE")));
                const QDateTime hasta = fechaHora(rs.valor(QStringLiteral("Fecha Hasta")));
                if (!desde.isValid() || !hasta.isValid() || Fecha < desde || Fecha > hasta) return;
                // The period as a whole number, halves to even.
                resultado = long(std::nearbyint(NumeroDe(rs.valor(QStringLiteral("Periodo")))));
                contiene = true;
            });
            if (contiene) break;
        }
    } catch (const Abandono &) {
    }
    return resultado;
}

QString ObtieneLetraComprobante(const QString &CondicionIvaEmisor, const QString &CondicionIvaReceptor)
{
    if (ValorNumerico(CondicionIvaEmisor) != 1) return QStringLiteral("C");
    const double receptor = ValorNumerico(CondicionIvaReceptor);
    if (receptor == 1) return QStringLiteral("A");
    if (receptor == 5) {
        // Single-tax payers receive "A" vouchers from July 2021.
        return FechaServidor() >= QDateTime(QDate(2021, 7, 1), QTime(0, 0)) ? QStringLiteral("A") : QStringLiteral("B");
    }
    return QStringLiteral("B");
}
