// The binary form of every basic value, appended to a string: raw little-endian bytes without
// tag, name, alignment or padding. A bool is 16 bits (0 or 1); strings, texts and byte arrays
// carry an unsigned 16-bit length before their bytes. This layout is the one of binary object
// files, the EEPROM parameter archive, the binary log and in-memory copies of objects.
//
// Fixed-width values are staged in a 512-byte buffer and reach the string in blocks of at least
// 496 bytes (or at a flush or before a string), so that the sink's callback, which the buffered
// file writer uses to write its file, runs rarely. Owned by one thread.
#pragma once

#include "serialisation/SERI/ABufferWriter.h"

#include <cstddef>
#include <string>

namespace SERI
{

class CBinaryBufferWriter : public ABufferWriter
{
public:
    // (target, null, 0) for a plain memory string.
    explicit CBinaryBufferWriter(std::string* target, IStringBufferCB* callback = nullptr,
                                 int threshold = 0);

    using BTI::ITypedWriter::write;
    ITypedWriter& write(char value) override;
    // A text or string longer than 65535 characters is not written: the writer turns not ok
    // and stays so (every later value is dropped too).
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

    // As writeBytes.
    void writeChars(const char* data, int length) override;

private:
    static constexpr int kStagedLimit = 495;
    static constexpr std::size_t kMaxLength = 0xffff;

    bool fitsLength(std::size_t length);

    template <typename T> void stage(T value);
};

} // namespace SERI
