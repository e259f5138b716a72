// The GUI kit's default fonts, indices 0 (smallest) to 5, generated at build time from a
// TrueType face by tools/fontgen (see platform/peg/component.cmake).
#pragma once

#include "platform/peg/PegFont.h"

// The font of that index, or null outside 0..pegDefaultFontCount() - 1.
const PegFont* pegDefaultFont(int index);
int pegDefaultFontCount();
