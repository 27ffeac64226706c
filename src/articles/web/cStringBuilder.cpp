/*
 * m_buffer holds the content followed by blanks up to m_capacity, and m_length marks where the
 * content ends. Every growth goes through crecerPara, which adds whole chunks and refuses sizes
 * whose byte count would pass a signed 32-bit maximum.
 */
#include "cStringBuilder.h"
#include "ErroresWeb.h"
#include <limits>

namespace {
// Bytes, not characters: every QChar takes two, hence the doubling in crecerPara.
constexpr qint64 kMaxBytes = std::numeric_limits<qint32>::max();
} // namespace

void cStringBuilder::ChunkSize(int iChunkSize)
{
    if (qint64(iChunkSize) >= (qint64(1) << 30))
        throw ErroresWeb::kConstructorTexto.Desborde();
    if (iChunkSize < 1)
        throw ErroresWeb::kConstructorTexto.ArgumentoNoValido();
    m_chunk = iChunkSize;
}

// Linear growth by whole chunks, as few as reach the need.
void cStringBuilder::crecerPara(qint64 necesarios)
{
    // Checked even when the room is already there: 2^30 characters need 2^31 bytes and raise 6.
    if (necesarios * 2 > kMaxBytes)
        throw ErroresWeb::kConstructorTexto.Desborde();
    if (necesarios <= m_capacity)
        return;
    // Whole chunks, rounded up: capacity 8192, need 8200 and step 8192 give one chunk, so the
    // capacity becomes 16384.
    const qint64 chunks = (necesarios - m_capacity + m_chunk - 1) / m_chunk;
    const qint64 nueva = m_capacity + chunks * m_chunk;
    if (nueva * 2 > kMaxBytes)
        throw ErroresWeb::kConstructorTexto.Desborde();
    m_buffer.resize(nueva, u' ');
    m_capacity = int(nueva);
}

void cStringBuilder::TheString(const QString& sThis)
{
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    crecerPara(sThis.size());
    // Characters past the new length keep their old values; toString and Find never read them.
    std::copy(sThis.begin(), sThis.end(), m_buffer.begin());
    m_length = int(sThis.size());
}

void cStringBuilder::Clear()
{
    m_buffer.clear();
    m_length = 0;
    m_capacity = 0;
}

void cStringBuilder::AppendNL(const QString& sThis)
{
    Append(sThis);
    Append(u"\r\n");
}

void cStringBuilder::Append(QStringView sThis)
{
    if (sThis.isEmpty())
        return;
    crecerPara(qint64(m_length) + sThis.size());
    std::copy(sThis.begin(), sThis.end(), m_buffer.begin() + m_length);
    m_length += int(sThis.size());
}

void cStringBuilder::Insert(int iIndex, QStringView sThis)
{
    if (iIndex < 0 || iIndex > m_length)
        throw ErroresWeb::kConstructorTexto.FueraDeRango();
    if (sThis.isEmpty())
        return;
    const QString copia = sThis.toString(); // the text may be a view of this buffer
    crecerPara(qint64(m_length) + copia.size());
    QChar* datos = m_buffer.data();
    // Backward copy, because the gap opens to the right over the same characters.
    std::copy_backward(datos + iIndex, datos + m_length, datos + m_length + copia.size());
    std::copy(copia.begin(), copia.end(), datos + iIndex);
    m_length += int(copia.size());
}

void cStringBuilder::Remove(int iIndex, int lLen)
{
    if (iIndex < 0 || iIndex > m_length || lLen < 0 || qint64(iIndex) + lLen > m_length)
        throw ErroresWeb::kConstructorTexto.FueraDeRango();
    QChar* datos = m_buffer.data();
    std::copy(datos + iIndex + lLen, datos + m_length, datos + iIndex);
    m_length -= lLen;
    // The freed tail goes back to blanks, as the buffer's padding.
    std::fill(datos + m_length, datos + m_length + lLen, u' ');
}

int cStringBuilder::Find(const QString& sToFind, int lStartIndex, int compare) const
{
    // lStartIndex is 1-based, and anything below 1 counts as 1.
    const int desde = std::max(lStartIndex, 1) - 1;
    if (desde > m_length)
        return 0;
    const QStringView contenido = QStringView(m_buffer).left(m_length);
    const qsizetype i = contenido.indexOf(sToFind, desde, compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return i < 0 ? 0 : int(i) + 1;
}

void cStringBuilder::HeapMinimize()
{
    // At most one chunk of slack stays: capacity 24576, length 9000 and step 8192 end at 16384.
    while (m_capacity - m_length > m_chunk)
        m_capacity -= m_chunk;
    m_buffer.truncate(m_capacity);
    m_buffer.squeeze();
}
