/*
 * Collects text in a QString and keeps its own count of reserved characters beside it. Append,
 * Insert and setTheString pass the length they need to crecePara before they touch the content, so
 * a refused growth leaves text and capacity as they were. Bad indexes raise error 9, sizes past
 * the limit error 6.
 */
#include "core/string_builder.h"

#include "platform/error_ejecucion.h"

#include <limits>

namespace {

// Sizes are kept as byte counts in 32-bit signed numbers: two bytes a character.
constexpr qint64 kMaximoCaracteres = std::numeric_limits<qint32>::max() / 2;

[[noreturn]] void fueraDeIntervalo()
{
    throw ErrorEjecucion(9, QStringLiteral("El subíndice está fuera del intervalo"), QStringLiteral("cStringBuilder"));
}

[[noreturn]] void desbordamiento()
{
    throw ErrorEjecucion(6, QStringLiteral("Desbordamiento"), QStringLiteral("cStringBuilder"));
}

} // namespace

void cStringBuilder::setChunkSize(int iChunkSize)
{
    if (iChunkSize < 1)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral("Llamada a procedimiento o argumento no válido"),
                             QStringLiteral("cStringBuilder"));
    if (iChunkSize > kMaximoCaracteres) desbordamiento();
    chunk_ = iChunkSize;
}

void cStringBuilder::crecePara(qint64 largo)
{
    if (largo <= capacidad_) return;
    const qint64 faltan = largo - capacidad_;
    // Rounds the shortfall up to whole chunks: from capacity 0 with chunks of 8192, a length of
    // 10000 needs (10000 + 8191) / 8192 = 2 chunks, so 16384.
    const qint64 chunks = (faltan + chunk_ - 1) / chunk_;
    const qint64 nueva = capacidad_ + chunks * chunk_;
    if (nueva > kMaximoCaracteres) desbordamiento();
    capacidad_ = int(nueva);
    texto_.reserve(capacidad_);
}

void cStringBuilder::setTheString(const QString &sThis)
{
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    crecePara(sThis.size());
    // resize(0) keeps the reservation made by crecePara; assigning sThis would replace it.
    texto_.resize(0);
    texto_.append(sThis);
}

void cStringBuilder::Clear()
{
    texto_ = QString();
    capacidad_ = 0;
}

void cStringBuilder::AppendNL(const QString &sThis)
{
    Append(sThis);
    Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Append(const QString &sThis)
{
    crecePara(qint64(texto_.size()) + sThis.size());
    texto_.append(sThis);
}

void cStringBuilder::Insert(int iIndex, const QString &sThis)
{
    if (iIndex < 0 || iIndex > texto_.size()) fueraDeIntervalo();
    crecePara(qint64(texto_.size()) + sThis.size());
    texto_.insert(iIndex, sThis);
}

void cStringBuilder::Remove(int iIndex, int lLen)
{
    if (iIndex < 0 || lLen < 0 || qint64(iIndex) + lLen > texto_.size()) fueraDeIntervalo();
    texto_.remove(iIndex, lLen);
}

int cStringBuilder::Find(const QString &sToFind, int lStartIndex, int compare) const
{
    // Turns the 1-based start into Qt's 0-based one: in "abcabc", "c" from 4 is sought from index
    // 3, found at 5 and returned as 6.
    const qsizetype desde = lStartIndex > 0 ? lStartIndex - 1 : 0;
    if (desde > texto_.size()) return 0;
    const qsizetype i = texto_.indexOf(sToFind, desde, compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return i < 0 ? 0 : int(i + 1);
}

void cStringBuilder::HeapMinimize()
{
    // With 100 characters, capacity 24576 and chunks of 8192, the loop stops at 8192, where 8092
    // are spare.
    if (capacidad_ - texto_.size() <= chunk_) return;
    while (capacidad_ - texto_.size() > chunk_) capacidad_ -= chunk_;
    texto_.squeeze();
    texto_.reserve(capacidad_);
}
