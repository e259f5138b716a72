/*
 * Frames values as one trace record on an inner writer. The constructors send an untagged header,
 * each write then sends a type tag and the value, and destruction closes the record. Because the
 * inner writer is shared and nothing here locks it, whatever else writes to it during a record's
 * lifetime lands inside that record.
 */
#include "serialisation/TCSI/CTraceWriter.h"

#include "platform/oxf/OMThread.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstring>

namespace TCSI
{

CSMALLOBJECTPOOL_DEFINE(CTraceWriter)

namespace
{
// The largest length that fits the uint16_t written in front of raw bytes.
constexpr std::size_t kTraceWriterMaxLength = 0xffff;
} // namespace

CTraceWriter::CTraceWriter(uint32_t zoneId, char level, char channel,
                           RcPtr<BTI::ITypedWriter> inner)
    : m_inner(inner)
{
    writeHeader(zoneId, OMThread::getCurrentOsId(), level, channel);
}

CTraceWriter::CTraceWriter(uint32_t zoneId, uint32_t threadId, char level, char channel,
                           RcPtr<BTI::ITypedWriter> inner)
    : m_inner(inner)
{
    writeHeader(zoneId, threadId, level, channel);
}

CTraceWriter::~CTraceWriter()
{
    // The body runs before the members are destroyed, so m_inner is still held when the end tag
    // goes out.
    tag(eTagEnd);
}

void CTraceWriter::writeHeader(uint32_t zoneId, uint32_t threadId, char level, char channel)
{
    // Checked once here, because every later call uses m_inner without a test.
    TCSI_ASSERT(!m_inner.isNull());
    // Header fields have no tags, so a reader can tell them apart only by this order.
    m_inner->write(zoneId);
    m_inner->write(level);
    m_inner->write(channel);
    m_inner->write(threadId);
}

void CTraceWriter::flush()
{
    TCSI_FAIL("a trace record writer is never flushed");
}

BTI::ITypedWriter& CTraceWriter::write(char value)
{
    tag(eTagChar);
    m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(const char* text)
{
    tag(eTagString);
    // Null is recorded as an empty text, so the record still gets a tag and a value.
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > kTraceWriterMaxLength)
        m_inner->write(std::string(text, kTraceWriterMaxLength));
    else
        m_inner->write(text != nullptr ? text : "");
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(const std::string& value)
{
    tag(eTagString);
    if (value.size() > kTraceWriterMaxLength)
        m_inner->write(value.substr(0, kTraceWriterMaxLength));
    else
        m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(const BTI::CByteArray& value)
{
    tag(eTagByteArray);
    m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(uint16_t value)
{
    tag(eTagUnsignedShort);
    m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(uint32_t value)
{
    tag(eTagUnsignedLong);
    m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(int16_t value)
{
    tag(eTagShort);
    m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(int32_t value)
{
    tag(eTagLong);
    m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(float value)
{
    tag(eTagFloat);
    m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(double value)
{
    tag(eTagDouble);
    m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(unsigned char value)
{
    tag(eTagUnsignedChar);
    m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::write(bool value)
{
    tag(eTagBool);
    m_inner->write(value);
    return *this;
}

void CTraceWriter::writeBytes(const void* data, int length)
{
    writeChars(static_cast<const char*>(data), length);
}

void CTraceWriter::writeChars(const char* data, int length)
{
    // Must come before the size check: a length of -1 cast to size_t is huge, would be cut to
    // 65535 and would read far past the data.
    if (length < 0 || data == nullptr)
        length = 0;
    if (static_cast<std::size_t>(length) > kTraceWriterMaxLength)
        length = static_cast<int>(kTraceWriterMaxLength);
    // Three bytes go out as the tag, the length 3 and the bytes. Without the cut above, a length
    // of 65536 would be written as 0.
    tag(eTagByteArray);
    m_inner->write(static_cast<uint16_t>(length));
    m_inner->writeChars(data, length);
}

} // namespace TCSI
