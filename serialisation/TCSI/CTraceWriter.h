// The writer of one trace record: wraps any typed writer (a log writer, a link to a monitor, a
// memory buffer) and lays out the record as a header followed by tagged values.
//
// The constructor writes the header (zone id, level, channel, thread id); every value goes out
// as a one-byte tag followed by the value through the inner writer's write of the same type;
// the destructor writes the end tag and lets the inner writer go, so one writer is one record.
// The tags are the contract between writers and readers of records (CLogDecoder). Used on the
// thread that made it.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "serialisation/BTI/ITypedWriter.h"

#include <cstdint>
#include <string>

namespace TCSI
{

// Value tags of a trace record.
enum ETraceValueTag : unsigned char
{
    eTagBool = 0,
    eTagByteArray = 1,
    eTagUnsignedChar = 2,
    eTagChar = 3,
    eTagString = 4,
    eTagDouble = 5,
    eTagFloat = 6,
    eTagLong = 7,
    eTagShort = 8,
    eTagUnsignedLong = 9,
    eTagUnsignedShort = 10,
    eTagEnd = 11
};

class CTraceWriter : public BTI::ITypedWriter
{
    CSMALLOBJECTPOOL_DECLARE(CTraceWriter)

public:
    // The header names the calling thread.
    CTraceWriter(uint32_t zoneId, char level, char channel, RcPtr<BTI::ITypedWriter> inner);
    CTraceWriter(uint32_t zoneId, uint32_t threadId, char level, char channel,
                 RcPtr<BTI::ITypedWriter> inner);
    // Ends the record.
    ~CTraceWriter() override;
    CTraceWriter(const CTraceWriter&) = delete;
    CTraceWriter& operator=(const CTraceWriter&) = delete;

    // A record is ended by its writer's destruction, never flushed: a broken invariant.
    void flush() override;
    int getCurrentPos() override { return m_inner->getCurrentPos(); }
    bool isOk() override { return m_inner->isOk(); }

    ITypedWriter& write(char value) override;
    ITypedWriter& write(const char* text) override;
    ITypedWriter& write(const BTI::CByteArray& value) override;
    ITypedWriter& write(uint16_t value) override;
    ITypedWriter& write(uint32_t value) override;
    // A text longer than a record can carry (65535 bytes) is cut to that length.
    ITypedWriter& write(const std::string& value) override;
    ITypedWriter& write(int16_t value) override;
    ITypedWriter& write(int32_t value) override;
    ITypedWriter& write(float value) override;
    ITypedWriter& write(double value) override;
    ITypedWriter& write(unsigned char value) override;
    ITypedWriter& write(bool value) override;

    void setCurrentPos(int position) override { m_inner->setCurrentPos(position); }
    // Raw bytes become a byte-array value (cut to 65535 bytes).
    void writeBytes(const void* data, int length) override;
    void writeChars(const char* data, int length) override;

private:
    void writeHeader(uint32_t zoneId, uint32_t threadId, char level, char channel);
    void tag(ETraceValueTag tag) { m_inner->write(static_cast<unsigned char>(tag)); }

    RcPtr<BTI::ITypedWriter> m_inner;
};

} // namespace TCSI
