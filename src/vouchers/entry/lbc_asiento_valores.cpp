/*
 * Turns stored values and typed texts into the strings, flags, dates and numbers the entry
 * operations use, and opens recordsets whose failure is raised as an error. For Null, the plain
 * readers return an empty text, no value or an invalid date, while the functions ending in OLanza
 * throw instead. Stored and typed date texts meet in FechaDeTexto, so both parse alike, and a
 * number for a statement leaves through numeracion::ValorSQL.
 */
#include "vouchers/entry/lbc_asiento_valores.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/fechas.h"
#include "vouchers/numbering/trampa.h"

#include <QRegularExpression>

#include <cmath>

namespace asiento {

void AbreLectura(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &valores)
{
    numeracion::AbreOLanza(base, sql, rs, valores);
}

void AbreDesplazable(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &valores)
{
    if (!base.AbreRecordset(sql, rs, Cursor::Dinamico, Bloqueo::Optimista, valores)) LanzaErrorBase(base);
}

QString TextoValor(const QVariant &v)
{
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: return teska::textoFecha(v.toDateTime());
    case QMetaType::QDate: return teska::textoFecha(v.toDate());
    // Floating values go through Currency first, so they are written exactly as a Currency column
    // with the same amount.
    case QMetaType::Double: case QMetaType::Float:
        return numeracion::TextoNumero(Currency::desdeDouble(v.toDouble()));
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Currency>()) return numeracion::TextoNumero(v.value<Currency>());
    return v.toString();
}

std::optional<bool> Bandera(const QVariant &v)
{
    if (v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        for (const char *si : {"TRUE", "VERDADERO", "SI", "S"})
            if (t.compare(QLatin1StringView(si), Qt::CaseInsensitive) == 0) return true;
        // A text outside the list counts as true when NumeroDe reads something other than 0 from
        // it.
        return numeracion::NumeroDe(t) != 0;
    }
    default:
        return numeracion::NumeroDe(v) != 0;
    }
}

QDateTime FechaDeValor(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return FechaDeTexto(v.toString());
}

QDateTime FechaDeTexto(const QString &texto) { return teska::leeFechaServidor(texto, 103); }

QDateTime FechaOLanza(const QString &texto)
{
    const QDateTime d = FechaDeTexto(texto);
    if (!d.isValid())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("No coinciden los tipos: '%1' no es una fecha").arg(texto.trimmed()));
    return d;
}

QVariant NumeroOLanza(const QString &texto)
{
    // Digits are required on both sides of the separator and only one separator fits: "-3,25"
    // gives -3.25, while "5,", ",5" and "1.234,5" raise the mismatch.
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]?\d+(?:[.,]\d+)?$)"));
    QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("No coinciden los tipos: '%1' no es un número").arg(t));
    t.replace(u',', u'.');
    return numeracion::ValorSQL(t.toDouble());
}

QVariant NumeroOLanza(const QVariant &valor)
{
    // Null is tested before anything else, since its text is empty and would be reported as a type
    // mismatch.
    if (valor.isNull()) throw ErrorEjecucion(kUsoNulo, QStringLiteral("Uso no válido de Null"));
    switch (valor.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return numeracion::ValorSQL(valor.toDouble());
    default:
        break;
    }
    if (valor.typeId() == qMetaTypeId<Currency>()) return numeracion::ValorSQL(valor.value<Currency>().aDouble());
    return NumeroOLanza(valor.toString());
}

qint16 EnteroCorto(double valor)
{
    const double r = std::nearbyint(valor);   // halves to even, the default rounding mode
    // The range is tested after rounding and before the cast: 2.5 gives 2 and 32767.4 gives 32767,
    // but 32767.5 rounds to 32768 and overflows. Converting a double outside the range would be
    // undefined.
    if (!std::isfinite(r) || r < -32768 || r > 32767)
        throw ErrorEjecucion(kDesbordamiento, QStringLiteral("Desbordamiento: %1").arg(valor));
    return qint16(r);
}

QString TituloAplicacion() { return Contexto().sesion.gNombrePrograma; }

} // namespace asiento
