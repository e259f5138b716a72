// Decoding, encoding and fitting of the 8-bit run-length code.
#include "platform/peg/PegRunLength.h"

#include <algorithm>
#include <cstring>

// The packet under way survives between calls, so a row may end inside it: with the code 02 07,
// reading two indices gives 7, 7 and leaves m_left at 1, and the next read starts with the third
// 7.
void PegRunLengthReader::read(uint8_t* out, size_t count)
{
    while (count > 0)
    {
        if (m_left == 0)
        {
            if (m_pos >= m_size)
            {
                m_complete = false;
                if (out)
                    std::memset(out, 0, count);
                return;
            }
            const uint8_t c = m_code[m_pos++];
            m_literal = (c & 0x80) != 0;
            m_left = static_cast<size_t>(c & 0x7F) + 1;
            if (!m_literal)
            {
                // A run whose value byte is missing still counts its full length, with value 0, so
                // the pixel count stays in step.
                m_complete = m_complete && m_pos < m_size;
                m_value = m_pos < m_size ? m_code[m_pos++] : 0;
            }
        }
        const size_t n = std::min(m_left, count);
        if (m_literal)
        {
            // Literal bytes the code lacks read as zero.
            const size_t have = m_pos < m_size ? std::min(n, m_size - m_pos) : 0;
            m_complete = m_complete && have == n;
            if (out)
            {
                std::memcpy(out, m_code + m_pos, have);
                std::memset(out + have, 0, n - have);
            }
            // Moves on for skipped pixels too, and by no more than the code holds, so m_pos never
            // passes m_size.
            m_pos += have;
        }
        else if (out)
            std::memset(out, m_value, n);
        m_left -= n;
        count -= n;
        if (out)
            out += n;
    }
}

std::vector<uint8_t> pegRunLengthEncode(const uint8_t* pixels, size_t count)
{
    std::vector<uint8_t> code;
    size_t i = 0;
    while (i < count)
    {
        size_t run = 1;
        // The count byte has seven bits for run - 1, so 128 is the longest packet.
        while (i + run < count && run < 128 && pixels[i + run] == pixels[i])
            ++run;
        if (run >= 2)
        {
            code.push_back(static_cast<uint8_t>(run - 1));
            code.push_back(pixels[i]);
            i += run;
            continue;
        }
        // Literals up to the next pair of equal pixels.
        size_t n = 1;
        // The indices 1 2 3 3 become the literal packet 81 01 02 and then the run 01 03.
        while (i + n < count && n < 128 &&
               !(i + n + 1 < count && pixels[i + n] == pixels[i + n + 1]))
            ++n;
        code.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
        code.insert(code.end(), pixels + i, pixels + i + n);
        i += n;
    }
    return code;
}

std::vector<uint8_t> pegRunLengthFit(const uint8_t* code, size_t size, size_t pixels)
{
    PegRunLengthReader reader(code, size);
    std::vector<uint8_t> indices(pixels);
    reader.read(indices.data(), pixels);
    // A packet that reaches past the last pixel forces a new encoding: for three pixels the code
    // 04 09 stands for five, leaves two pending and becomes 02 09. Bytes after the last packet
    // needed are cut off by position().
    if (reader.complete() && reader.pending() == 0)
        return std::vector<uint8_t>(code, code + reader.position());
    return pegRunLengthEncode(indices.data(), pixels);
}

std::vector<uint8_t> pegExpandIndices(const PegBitmap& bitmap)
{
    const size_t n = static_cast<size_t>(bitmap.width) * bitmap.height;
    std::vector<uint8_t> indices(n);
    // A bitmap without pixels or of another depth yields all zero indices, at full length.
    if (!bitmap.pixels || bitmap.bitsPerPixel != 8)
        return indices;
    if (bitmap.isRunLength())
        PegRunLengthReader(bitmap).read(indices.data(), n);
    else
        std::memcpy(indices.data(), bitmap.pixels, n);
    return indices;
}
