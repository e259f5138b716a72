// The run-length code of 8-bit bitmaps (PegBitmap flag RunLength).
//
// The palette indices of all rows, top row first, form one sequence of packets; a packet may
// run on from one row into the next. A packet opens with a count byte c: with bit 7 set,
// (c & 0x7F) + 1 literal index bytes follow; otherwise the one byte that follows stands for
// c + 1 equal pixels. A code that ends early, or whose last packet is cut short, yields zero
// indices for the pixels it lacks; pixels past width x height are never read.
#pragma once

#include "platform/peg/PegBitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PegRunLengthReader
{
public:
    PegRunLengthReader(const uint8_t* code, size_t size) : m_code(code), m_size(code ? size : 0) {}
    explicit PegRunLengthReader(const PegBitmap& bitmap)
        : PegRunLengthReader(bitmap.pixels, bitmap.codeSize)
    {
    }

    // The next count indices into out (null: skipped).
    void read(uint8_t* out, size_t count);
    // Code bytes taken by the packets opened so far.
    size_t position() const { return m_pos; }
    // Pixels still owed by the packet under way.
    size_t pending() const { return m_left; }
    // False once the code lacked a byte the pixels read so far needed.
    bool complete() const { return m_complete; }

private:
    const uint8_t* m_code;
    size_t m_size;
    size_t m_pos = 0;
    size_t m_left = 0;
    bool m_literal = false;
    uint8_t m_value = 0;
    bool m_complete = true;
};

// The code of count indices.
std::vector<uint8_t> pegRunLengthEncode(const uint8_t* pixels, size_t count);
// Code from outside that decodes to exactly `pixels` indices: its bytes as they stand when
// whole packets cover exactly that many, else the code of what it decodes to.
std::vector<uint8_t> pegRunLengthFit(const uint8_t* code, size_t size, size_t pixels);
// The width x height indices of an 8-bit bitmap, run-length coded or not.
std::vector<uint8_t> pegExpandIndices(const PegBitmap& bitmap);
