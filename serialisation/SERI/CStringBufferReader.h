// Reads back the text forms of CStringBufferWriter from a block of text, in place, without
// copying the block. Numbers skip leading white space and are parsed with the C library's scan
// formats ("%hu", "%hi", "%u", "%i", "%e", "%le"), except that a whole number beyond its type
// does not parse (it is neither wrapped nor taken at the type's limit) and a 16-bit unsigned
// number takes no minus; a bool is a number whose lowest byte counts.
//
// The parse never looks beyond the block, so the block need not end in a zero byte. A value
// that does not parse (no digits, no closing quote, Base64 too long for a byte array) is not
// taken: the target keeps its value and the reader is no longer ok until setCurrentPos moves it.
// Owned by one thread.
#pragma once

#include "serialisation/BTI/ITypedReader.h"

#include <string_view>

namespace SERI
{

class CStringBufferReader final : public BTI::ITypedReader
{
public:
    // Without data: never ok.
    CStringBufferReader() = default;
    // data must be given; the reader starts at its first character.
    CStringBufferReader(const char* data, int size);

    int getCurrentPos() override { return m_position; }
    // Data given, no failed value, and characters left.
    bool isOk() override { return m_start != nullptr && !m_failed && m_position < m_size; }

    // The next character; at or beyond the end a zero byte. Advances by one in every case.
    ITypedReader& read(char& value) override;
    ITypedReader& read(BTI::CByteArray& value) override;
    ITypedReader& read(uint16_t& value) override;
    ITypedReader& read(uint32_t& value) override;
    // Skips to the first double quote and reads up to the next one that is not escaped.
    ITypedReader& read(std::string& value) override;
    ITypedReader& read(int16_t& value) override;
    ITypedReader& read(int32_t& value) override;
    ITypedReader& read(float& value) override;
    ITypedReader& read(double& value) override;
    ITypedReader& read(unsigned char& value) override;
    ITypedReader& read(bool& value) override;

    // Copy up to length characters, fewer at the end of the block.
    int readBytes(void* data, int length) override;
    int readChars(void* data, int length) override;
    // The characters from the position to the end of the block, in place; the position stays.
    std::string_view peekRest() const
    {
        return m_start != nullptr && m_position >= 0 && m_position < m_size
                   ? std::string_view(m_start + m_position,
                                      static_cast<std::size_t>(m_size - m_position))
                   : std::string_view();
    }
    // Lends the characters from the position to the end of the block in place (data points at
    // the first) and moves the position to the end, as reading them all would; their count.
    int lendRest(const char*& data);
    // A position inside the block becomes current and clears a failed value; others are ignored.
    void setCurrentPos(int position) override;

private:
    template <typename T> void scan(const char* format, T& value);
    bool readQuoted(std::string& value);

    const char* m_start = nullptr;
    int m_position = 0;
    int m_size = 0;
    bool m_failed = false;
};

} // namespace SERI
