// The kit's integer sine and cosine: whole degrees in, the nearest integer to 1024 times the
// sine or cosine out, from one table of a quarter turn. Any angle is taken modulo 360, negative
// ones too. The table is made once, on first use; reading it is safe on any thread.
#pragma once

#include <cstdint>

// Both values of the angle, scaled to 1024.
void pegLookupSinCos(int degrees, int32_t& sine, int32_t& cosine);
