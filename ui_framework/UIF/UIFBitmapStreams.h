// The tagged bitmap stream: three tag bytes ("png", "gif", "bmp" or "peg") and the file or raw
// bitmap behind them. This file holds the raw "peg" form (a 13-byte little-endian header: tag,
// flags, bits per pixel, width, height, transparent colour; then the bitmap's pixel bytes as
// stored) in both directions and the writer of the "bmp" form. Window thread only.
//
// A raw header is checked against its stream before anything is sized from it: 8 bits per pixel
// with flags of at most 0x10 | 0x01 (run-length coded, PegRunLength.h), or 16 bits with flags
// of at most 0x10 | 0x40 (alpha plane behind the pixels); width and height 1 to
// PegImageConvert::MaxSide. Pixel bytes the stream lacks stay zero; run-length code is kept as
// it stands when its packets cover the pixels exactly, else it is coded afresh from what it
// decodes to (missing pixels zero, a last packet past the end cut off).
#pragma once

#include "platform/peg/PegImageConvert.h"

#include <cstdint>
#include <memory>
#include <string>

namespace UIF
{

constexpr int RawBitmapHeaderSize = 13;

// A new raw stream of the bitmap's real pixel data (run-length code as stored); a missing
// bitmap is a broken invariant.
std::unique_ptr<uint8_t[]> createRawBitmapStream(const PegBitmap* bitmap, int32_t& length);
// A new "bmp" tagged stream, or null (length 0) for a bitmap of other than 8 or 16 bits per
// pixel. 16-bit pixels are written as bit fields 0xF800, 0x07E0, 0x001F; an 8-bit bitmap takes
// its own palette or else the screen's default 3-3-2 table, run-length coded rows decoded.
std::unique_ptr<uint8_t[]> createBmpStream(const PegBitmap* bitmap, int32_t& length);

// Reads a raw stream (tag included); null with the reason in error when the header does not
// fit its stream.
std::unique_ptr<PegOwnedBitmap> readRawBitmapStream(const uint8_t* bytes, int32_t length,
                                                    std::string& error);

} // namespace UIF
