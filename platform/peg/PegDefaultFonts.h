// The GUI kit's default fonts, indices 0 (smallest) to 5, over the bytes 0x20 to 0xFF read as
// Windows-1252, and its two built-in fonts over the codes 0 to 255 (control codes without
// width), generated at build time from a TrueType face by tools/fontgen (see
// platform/peg/component.cmake).
#pragma once

#include "platform/peg/PegFont.h"

// The font of that index, or null outside 0..pegDefaultFontCount() - 1.
const PegFont* pegDefaultFont(int index);
int pegDefaultFontCount();
// The built-in font: one page of kind flags 1, height 16 (ascent 16, descent 0); the font of a
// user interface whose font files are missing.
const PegFont* pegBuiltinFont();
// The built-in 13-pixel font.
const PegFont* pegBuiltinFont13();
