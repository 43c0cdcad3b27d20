/*
 * Holds named values in a list of pairs and converts them to and from maps and compact JSON. Busca
 * scans the list without regard to letter case, and reading, writing, removing and comparing all
 * go through it. DeMapa and DeBytes rebuild a bag through EscribeValor, so names stay unique even
 * when the input repeats them. The ConvierteValor functions work on single values and report
 * success through `ok`, which they write without a null check.
 */
#include "ui/toolbars/bolsa_propiedades.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

bool EsNumero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Two numbers are compared as doubles, so Int 5 equals Double 5.0. A number never equals a
// non-number, so 5 and the text "5" differ. Other pairs are compared by their text.
bool Iguales(const QVariant &a, const QVariant &b)
{
    if (EsNumero(a) && EsNumero(b)) return a.toDouble() == b.toDouble();
    if (EsNumero(a) != EsNumero(b)) return false;
    return a.toString() == b.toString();
}

} // namespace

qsizetype BolsaPropiedades::Busca(const QString &nombre) const
{
    for (qsizetype i = 0; i < valores_.size(); ++i)
        if (valores_[i].first.compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant BolsaPropiedades::LeeValor(const QString &nombre, const QVariant &defecto) const
{
    const qsizetype i = Busca(nombre);
    return i < 0 ? defecto : valores_[i].second;
}

bool BolsaPropiedades::Contiene(const QString &nombre) const { return Busca(nombre) >= 0; }

void BolsaPropiedades::EscribeValor(const QString &nombre, const QVariant &valor, const std::optional<QVariant> &omision)
{
    if (omision && Iguales(valor, *omision)) {
        Quita(nombre);
        return;
    }
    const qsizetype i = Busca(nombre);
    // Overwriting in place keeps the name's position and its first spelling; only the value
    // changes.
    if (i >= 0) valores_[i].second = valor;
    else valores_.append({nombre, valor});
}

void BolsaPropiedades::Quita(const QString &nombre)
{
    const qsizetype i = Busca(nombre);
    if (i >= 0) valores_.removeAt(i);
}

QStringList BolsaPropiedades::Nombres() const
{
    QStringList r;
    for (const auto &p : valores_) r << p.first;
    return r;
}

QVariantMap BolsaPropiedades::AMapa() const
{
    QVariantMap m;
    for (const auto &p : valores_) m.insert(p.first, p.second);
    return m;
}

// A QVariantMap iterates in key order, so the rebuilt bag is ordered by key and not by first
// writing. Keys that differ only in case end up as one entry with the later value.
BolsaPropiedades BolsaPropiedades::DeMapa(const QVariantMap &mapa)
{
    BolsaPropiedades b;
    for (auto it = mapa.cbegin(); it != mapa.cend(); ++it) b.EscribeValor(it.key(), it.value());
    return b;
}

QByteArray BolsaPropiedades::ABytes() const
{
    // An array of [name, value] pairs keeps the writing order.
    QJsonArray a;
    for (const auto &p : valores_) a.append(QJsonArray{p.first, QJsonValue::fromVariant(p.second)});
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

std::optional<BolsaPropiedades> BolsaPropiedades::DeBytes(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument d = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !d.isArray()) return std::nullopt;
    BolsaPropiedades b;
    for (const QJsonValue &v : d.array()) {
        const QJsonArray par = v.toArray();
        // One malformed pair rejects the whole input, so the caller gets a complete bag or
        // nullopt, never a partial one.
        if (par.size() != 2 || !par[0].isString()) return std::nullopt;
        b.EscribeValor(par[0].toString(), par[1].toVariant());
    }
    return b;
}

bool operator==(const BolsaPropiedades &a, const BolsaPropiedades &b)
{
    // Equal sizes plus every name of `a` found in `b` are enough for equality, because names are
    // unique within a bag. The writing order does not count.
    if (a.valores_.size() != b.valores_.size()) return false;
    for (const auto &p : a.valores_) {
        const qsizetype i = b.Busca(p.first);
        if (i < 0 || !Iguales(p.second, b.valores_[i].second)) return false;
    }
    return true;
}

namespace ConvierteValor {

bool ABooleano(const QVariant &v, bool *ok)
{
    *ok = true;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (EsNumero(v)) return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"verdadero", Qt::CaseInsensitive) == 0) return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t.compare(u"falso", Qt::CaseInsensitive) == 0) return false;
        bool num = false;
        // Numeric text follows the rule for numbers: "-1" gives true and "0" gives false.
        const double d = t.toDouble(&num);
        if (num) return d != 0;
    }
    *ok = false;
    return false;
}

double ANumero(const QVariant &v, bool *ok)
{
    *ok = true;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;   // the suite's True is -1
    if (EsNumero(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        bool num = false;
        const double d = v.toString().trimmed().toDouble(&num);
        if (num && std::isfinite(d)) return d;
    }
    *ok = false;
    return 0;
}

qint16 AEntero16(const QVariant &v, bool *ok)
{
    // Rounding comes before the range test, so 32767.4 becomes 32767 and converts, while 32768
    // fails. In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5
    // gives 4.
    const double d = std::nearbyint(ANumero(v, ok));
    if (*ok && (d < -32768 || d > 32767)) *ok = false;
    return *ok ? static_cast<qint16>(d) : 0;
}

qint32 AEntero32(const QVariant &v, bool *ok)
{
    const double d = std::nearbyint(ANumero(v, ok));
    if (*ok && (d < -2147483648.0 || d > 2147483647.0)) *ok = false;
    return *ok ? static_cast<qint32>(d) : 0;
}

QString ATexto(const QVariant &v, bool *ok)
{
    *ok = true;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // An invalid variant converts to an empty text with `ok` true, whereas ANumero reports failure
    // for it.
    if (EsNumero(v) || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray || !v.isValid())
        return v.toString();
    *ok = false;
    return {};
}

} // namespace ConvierteValor
