#pragma once
// A text built piece by piece: the buffer is larger than the content and grows in
// fixed steps (chunks), so an append copies only the appended characters. Sizes
// and positions are in characters; the step is 8192 characters after creation.
// Index and count errors raise RuntimeError 9, sizes beyond 32-bit byte counts 6.
#include <QString>
#include <QStringView>

class cStringBuilder {
public:
    static constexpr int kChunkInicial = 8192;

    int Length() const { return m_length; }
    int Capacity() const { return m_capacity; }
    int ChunkSize() const { return m_chunk; }
    // 1 up to below 2^30 characters; a larger step raises 6, a step below 1 raises 5
    // (growth needs a positive step). The step is unchanged after a failure.
    void ChunkSize(int iChunkSize);

    QString toString() const { return m_buffer.left(m_length); }
    void TheString(const QString& sThis);
    void Clear();
    void AppendNL(const QString& sThis);
    void Append(QStringView sThis);
    void AppendByVal(QStringView sThis) { Append(sThis); }
    // Before character iIndex (0-based, 0 to Length).
    void Insert(int iIndex, QStringView sThis);
    void InsertByVal(int iIndex, QStringView sThis) { Insert(iIndex, sThis); }
    void Remove(int iIndex, int lLen);
    // 1-based position of the first match from lStartIndex on, 0 when none;
    // compare 0 exact, 1 ignoring letter case.
    int Find(const QString& sToFind, int lStartIndex = 1, int compare = 1) const;
    void HeapMinimize();

private:
    void crecerPara(qint64 necesarios);

    QString m_buffer; // the content, then blanks up to the capacity
    int m_chunk = kChunkInicial;
    int m_length = 0;
    int m_capacity = 0;
};
