// PNG files of RGB565 pictures (screen copies, exported frames), through libpng.
//
// RGB565 channels are widened to 8 bits by repeating their top bits, so white stays 255 and
// black 0; the host window shows the same widened values. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace WinPng
{

// Red, green and blue of an RGB565 value, 0 to 255.
inline void expand565(uint16_t c, uint8_t rgb[3])
{
    const unsigned r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

// Writes `width` x `height` pixels of a top-down RGB565 picture (`stride` pixels a row) as an
// 8-bit RGB PNG with the text "Title" set to `title` when not empty. The file is replaced as a
// whole: on failure the old file stays and `error` says what failed, with the path.
bool writeRgb565(const std::string& path, const uint16_t* pixels, int stride, int width, int height,
                 const std::string& title, std::string* error = nullptr);

} // namespace WinPng
