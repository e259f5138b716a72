// The text form of every basic value, appended to a string: numbers in C printf forms followed
// by one blank, strings in double quotes with a backslash before each double quote and
// backslash, byte arrays as quoted Base64, characters as themselves.
//
// Values are formatted into a 512-character buffer that goes to the string (the sink) only
// when 480 characters are pending, at a flush and before raw bytes, so that the string, and a
// file behind it, is not extended for every value. Raw characters that fit join the buffer
// too (the XML markup between values), larger runs go as raw bytes. Owned by one thread.
#pragma once

#include "serialisation/SERI/ABufferWriter.h"

#include <string>
#include <string_view>

namespace SERI
{

class CStringBufferWriter : public ABufferWriter
{
public:
    // The sink tells callback once target has reached threshold characters.
    explicit CStringBufferWriter(std::string* target, IStringBufferCB* callback = nullptr,
                                 int threshold = 0);

    using BTI::ITypedWriter::write;
    ITypedWriter& write(char value) override;
    ITypedWriter& write(const char* text) override;
    ITypedWriter& write(const BTI::CByteArray& value) override;
    ITypedWriter& write(uint16_t value) override;
    ITypedWriter& write(uint32_t value) override;
    ITypedWriter& write(const std::string& value) override;
    ITypedWriter& write(int16_t value) override;
    ITypedWriter& write(int32_t value) override;
    ITypedWriter& write(float value) override;
    ITypedWriter& write(double value) override;
    ITypedWriter& write(unsigned char value) override;
    ITypedWriter& write(bool value) override;

    // Into the buffer when they fit, otherwise as writeBytes.
    void writeChars(const char* data, int length) override;

private:
    static constexpr int kPendingLimit = 479;

    void makeRoom();
    void put(char c);
    void putInteger(int32_t value);
    void putUnsigned(uint32_t value);
    // Same text as "%e " for a finite value.
    void putScientific(double value);
    void putQuoted(std::string_view value);
    void format(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

} // namespace SERI
