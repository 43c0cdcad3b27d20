#pragma once
// cStringBuilder: collects text piece by piece. The capacity grows in whole
// chunks (8192 characters unless changed), so that appends do not copy the
// whole text each time; the content itself lives in a QString reserved to the
// capacity. Sizes are in UTF-16 code units.

#include <QString>

class cStringBuilder {
public:
    cStringBuilder() = default;

    int Length() const { return int(texto_.size()); }
    int Capacity() const { return capacidad_; }
    int ChunkSize() const { return chunk_; }
    // Below 1 is refused with error 5 (invalid procedure call); the chunk stays.
    void setChunkSize(int iChunkSize);

    QString toString() const { return texto_; }
    // Replaces the content; an empty text empties the buffer (capacity 0).
    void setTheString(const QString &sThis);

    void Clear();
    void AppendNL(const QString &sThis);
    void Append(const QString &sThis);
    void AppendByVal(QString sThis) { Append(sThis); }

    // Inserts after the first iIndex characters; error 9 when iIndex is
    // outside 0..Length, and nothing changes.
    void Insert(int iIndex, const QString &sThis);
    void InsertByVal(int iIndex, QString sThis) { Insert(iIndex, sThis); }
    // Removes lLen characters after the first iIndex; error 9 when the range
    // leaves the content, and nothing changes.
    void Remove(int iIndex, int lLen);

    // 1-based position of sToFind in the content from lStartIndex (1 when not
    // above 0); compare 0 exact, 1 without regard to case; 0 when not found.
    int Find(const QString &sToFind, int lStartIndex = 0, int compare = 0) const;

    // Gives back spare capacity in whole chunks, leaving at most one.
    void HeapMinimize();

private:
    void crecePara(qint64 largo);

    QString texto_;
    int capacidad_ = 0;
    int chunk_ = 8192;
};
