/*
 * Moves staged bytes and raw bytes into the sink in the order they were written.
 */
#include "serialisation/SERI/ABufferWriter.h"

namespace SERI
{

ABufferWriter::ABufferWriter(std::string* target, IStringBufferCB* callback, int threshold)
    : m_sink(target, callback, threshold)
{
}

ABufferWriter::~ABufferWriter()
{
    flush();
}

void ABufferWriter::flush()
{
    // The false leaves the callback out, unlike the hand-overs below.
    m_sink.append(m_buffer, static_cast<std::size_t>(m_pending), false);
    m_pending = 0;
}

int ABufferWriter::getCurrentPos()
{
    const std::string* target = m_sink.getTarget();
    return target != nullptr ? static_cast<int>(target->size()) : 0;
}

void ABufferWriter::setCurrentPos(int /*position*/) {}

void ABufferWriter::handOverAbove(int limit)
{
    // A limit of kBufferSize - n guarantees room for n more bytes: with limit 496, 496 waiting
    // bytes stay and 497 go.
    if (m_pending > limit)
    {
        m_sink.append(m_buffer, static_cast<std::size_t>(m_pending), true);
        m_pending = 0;
    }
}

void ABufferWriter::writeBytes(const void* data, int length)
{
    // Staged values must go first, or the raw bytes would overtake them.
    flush();
    if (m_ok && data != nullptr && length > 0)
        m_sink.append(static_cast<const char*>(data), static_cast<std::size_t>(length), true);
}

} // namespace SERI
