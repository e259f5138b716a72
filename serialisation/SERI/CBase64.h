// Base64 with the standard alphabet and "=" padding, in lines of at most 76 characters joined by
// CR LF (MIME style), so that byte arrays can stand inside text formats. Pure functions.
#pragma once

#include "serialisation/BTI/CByteArray.h"

#include <cstddef>
#include <string>

namespace SERI
{

class CBase64
{
public:
    static std::string encode(const void* data, std::size_t length);
    // Skips every character outside the alphabet (line ends, blanks, bytes of 128 and above).
    // A last group of two or three characters gives one or two bytes; a lone last character
    // gives none. The decoded bytes are returned.
    static std::string decode(const std::string& text);
    // As decode, into a byte array; false (array unchanged) when the result has 65535 bytes or
    // more, which a byte array cannot carry.
    static bool decode(const std::string& text, BTI::CByteArray& out);
};

} // namespace SERI
