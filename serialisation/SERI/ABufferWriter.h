// What the buffer writers share: a 512-byte buffer in front of a string they do not own (the
// sink, with its optional callback). Values are staged in the buffer, which goes to the string
// in blocks, at a flush and before raw bytes, so that the string, and a file behind it, is not
// extended for every value. The forms of the values are the derived writers'. Owned by one
// thread.
#pragma once

#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CStringSink.h"

#include <string>

namespace SERI
{

class ABufferWriter : public BTI::ITypedWriter
{
public:
    // Flushes.
    ~ABufferWriter() override;
    ABufferWriter(const ABufferWriter&) = delete;
    ABufferWriter& operator=(const ABufferWriter&) = delete;

    void flush() override;
    // The target's length; bytes still in the buffer are not counted.
    int getCurrentPos() override;
    // False once a value could not be written in its form (the binary form's 16-bit lengths).
    bool isOk() override { return m_ok; }
    // Does nothing: bytes are only appended.
    void setCurrentPos(int position) override;
    // Flushes, then appends the bytes to the string.
    void writeBytes(const void* data, int length) override;

protected:
    static constexpr int kBufferSize = 512;

    // The sink tells callback once target has reached threshold characters.
    ABufferWriter(std::string* target, IStringBufferCB* callback, int threshold);

    // Hands the buffer to the string, telling the callback, when more than limit bytes wait.
    void handOverAbove(int limit);

    char m_buffer[kBufferSize];
    int m_pending = 0;
    bool m_ok = true;

private:
    CStringSink m_sink;
};

} // namespace SERI
