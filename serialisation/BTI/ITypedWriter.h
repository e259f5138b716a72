// A sink for a sequence of typed values: a memory string, a file, a compressed stream, a trace
// or log record. How a value is laid out (raw bytes, text, nothing at all) is the
// implementation's business. The system's `long` is 32 bits everywhere, so the long forms take
// int32_t and uint32_t whatever the host's long is. A writer belongs to the thread that made it.
#pragma once

#include "serialisation/BTI/CByteArray.h"

#include <cstdint>
#include <string>

namespace BTI
{

class ITypedWriter
{
public:
    virtual ~ITypedWriter() = default;

    // Hands everything buffered to the final destination.
    virtual void flush() = 0;
    // The position reached, in the implementation's unit.
    virtual int getCurrentPos() = 0;
    virtual bool isOk() = 0;

    virtual ITypedWriter& write(char value) = 0;
    // A null text is written as an empty string.
    virtual ITypedWriter& write(const char* text)
    {
        return write(std::string(text != nullptr ? text : ""));
    }
    virtual ITypedWriter& write(const CByteArray& value) = 0;
    virtual ITypedWriter& write(uint16_t value) = 0;
    virtual ITypedWriter& write(uint32_t value) = 0;
    virtual ITypedWriter& write(const std::string& value) = 0;
    virtual ITypedWriter& write(int16_t value) = 0;
    virtual ITypedWriter& write(int32_t value) = 0;
    virtual ITypedWriter& write(float value) = 0;
    virtual ITypedWriter& write(double value) = 0;
    virtual ITypedWriter& write(unsigned char value) = 0;
    // A bool is a 16-bit 0 or 1 unless the implementation knows better.
    virtual ITypedWriter& write(bool value) { return write(static_cast<int16_t>(value ? 1 : 0)); }

    virtual void setCurrentPos(int position) = 0;
    virtual void writeBytes(const void* data, int length) = 0;
    virtual void writeChars(const char* data, int length) = 0;
};

} // namespace BTI
