// The reader of the user interface's font files ("ui_font_default.bin", ...): two magic bytes
// 0x34, 0x12, a header area of 144 bytes that is skipped, then font pages up to the end of the
// file, each a 26-byte fixed part (kind flags, ascent, descent, height, bytes per line, first and
// last character, 14 ignored bytes, the offset table's entry count N), N 16-bit offsets, the
// glyph bitmap's size D and D bytes of glyphs, all little-endian. The pages become a chain of
// PegFont pages in file order.
//
// A font file is data from outside: a page is taken only when every read of it is complete,
// first <= last, N = last - first + 2, D = height x bytes per line and at most
// MAX_GLYPH_BITMAP, and its offsets never decrease nor pass 8 x bytes per line. The first page
// that fails a check (or has D = 0) is dropped and ends the reading; the pages before it stay.
// The loader keeps no state; it runs on its caller's thread.
#pragma once

#include "platform/peg/PegFont.h"

#include <cstdint>
#include <string>

namespace UICUtil
{

constexpr int32_t MAX_GLYPH_BITMAP = 1 << 20;

// The first page of the file's chain, or null when the file is missing, has no magic, or holds
// no good page. The path goes unchanged to the file access factory. The caller owns the chain.
PegFont* loadFont(const std::string& path);
// Frees a chain that loadFont made (null: nothing).
void releaseFont(PegFont* font);

} // namespace UICUtil
