/*
 * Turns field values into the texts and numbers that print rows hold. TextoLeido picks the form by
 * the variant's type, while amounts pass through NumeroLeido to a Currency and are then formatted
 * by FmtMoneda.
 */
#include "printing/voucher_tables/textos_linea.h"

#include "core/formato.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

QString TextoLeido(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoDeNumero(valor.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(valor.toLongLong());
    case QMetaType::QDate:
        return teska::textoFecha(valor.toDate());
    case QMetaType::QDateTime:
        return teska::textoFecha(valor.toDateTime());
    default:
        break;
    }
    // Currency's type id is registered at run time and is no constant, so it cannot be a case
    // label above.
    if (valor.typeId() == qMetaTypeId<Currency>()) return TextoDeNumero(valor.value<Currency>());
    return valor.toString();
}

Currency NumeroLeido(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull()) return {};
    // Texts need parsing, so they are converted apart from values that already hold a number.
    if (valor.typeId() == QMetaType::QString) return DLL_Utilidades::ConvierteMoneda(valor.toString());
    return Currency::desdeVariant(valor);
}

QString TextoImporteLinea(const Currency &importe)
{
    return FmtMoneda(TextoDeNumero(importe), DecimalesMoneda::DeLaSesion, 0, 0);
}

QString TextoImporteLinea(const QVariant &valor)
{
    return TextoImporteLinea(NumeroLeido(valor));
}

bool MismoCodigo(const QString &codigo, const char *otro)
{
    // A view, so chopping the blanks leaves the caller's code untouched.
    QStringView c(codigo);
    while (c.endsWith(u' ')) c.chop(1);
    return c.compare(QLatin1StringView(otro), Qt::CaseInsensitive) == 0;
}
