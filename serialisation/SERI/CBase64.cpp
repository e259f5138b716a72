/*
 * Converts between bytes and Base64 text through a 24-bit group held in a uint32_t: three bytes on
 * one side, four characters of 6 bits on the other. Encoding breaks lines as it goes, and decoding
 * skips the breaks wherever they fall. The byte-array overload decodes through the string one and
 * then applies its size limit.
 */
#include "serialisation/SERI/CBase64.h"

#include <cstdint>

namespace SERI
{

namespace
{

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string CBase64::encode(const void* data, std::size_t length)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    // Whole groups plus line ends, rounded up. 57 bytes fill one line of 76 characters; 58 bytes
    // reserve 80 + 4.
    text.reserve((length + 2) / 3 * 4 + (length / 57 + 1) * 2);
    int onLine = 0;
    auto put = [&](char c) {
        // The break is written only when a 77th character follows, so the text never ends in CR
        // LF.
        if (onLine == 76)
        {
            text += "\r\n";
            onLine = 0;
        }
        text += c;
        ++onLine;
    };
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3)
    {
        const uint32_t group =
            (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        put(kBase64Alphabet[(group >> 18) & 63]);
        put(kBase64Alphabet[(group >> 12) & 63]);
        put(kBase64Alphabet[(group >> 6) & 63]);
        put(kBase64Alphabet[group & 63]);
    }
    // One byte left gives two characters and two pads: 0x4D splits into 19 and 16, "TQ==".
    if (length - i == 1)
    {
        const uint32_t group = uint32_t(bytes[i]) << 16;
        put(kBase64Alphabet[(group >> 18) & 63]);
        put(kBase64Alphabet[(group >> 12) & 63]);
        put('=');
        put('=');
    }
    else if (length - i == 2)
    {
        const uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        put(kBase64Alphabet[(group >> 18) & 63]);
        put(kBase64Alphabet[(group >> 12) & 63]);
        put(kBase64Alphabet[(group >> 6) & 63]);
        put('=');
    }
    return text;
}

std::string CBase64::decode(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int counted = 0;
    std::size_t padding = 0;
    for (const char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        int value = 0;
        // A pad counts as a character of value 0, so it completes its group; the extra zero bytes
        // are cut off at the end. "TQ==" first gives 4D 00 00, then loses two.
        if (c == '=')
            ++padding;
        else if ((value = base64Value(c)) < 0)
            continue;
        group = (group << 6) | uint32_t(value);
        if (++counted == 4)
        {
            bytes += static_cast<char>((group >> 16) & 0xff);
            bytes += static_cast<char>((group >> 8) & 0xff);
            bytes += static_cast<char>(group & 0xff);
            group = 0;
            counted = 0;
        }
    }
    // An unpadded tail: two characters carry one byte, three carry two.
    if (counted >= 2)
    {
        // Moves the bits to where a full group would have them: "TQ" is 0x4D0, shifted by 12 to
        // 0x4D0000.
        group <<= 6 * (4 - counted);
        bytes += static_cast<char>((group >> 16) & 0xff);
        if (counted == 3)
            bytes += static_cast<char>((group >> 8) & 0xff);
    }
    // More pads than bytes, as in "====" with three bytes and four pads, gives an empty result
    // instead of a negative size.
    bytes.resize(padding < bytes.size() ? bytes.size() - padding : 0);
    return bytes;
}

bool CBase64::decode(const std::string& text, BTI::CByteArray& out)
{
    const std::string bytes = decode(text);
    if (bytes.size() >= 65535)
        return false;
    out = BTI::CByteArray(bytes.data(), static_cast<uint16_t>(bytes.size()));
    return true;
}

} // namespace SERI
