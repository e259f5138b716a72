// A bitmap of the embedded GUI stand-in: a plain record over pixel rows that its owner keeps.
//
// Pixels are stored row after row from the top. 16-bit bitmaps hold RGB565 values, two bytes a
// pixel in host order; with flag Alpha one alpha byte per pixel follows all the pixels
// (width * height * 2 bytes, then width * height bytes). 8-bit bitmaps hold palette indices, of
// the bitmap's own palette (flag OwnPalette) or else of the screen's; with flag RunLength they
// are run-length coded (PegRunLength.h) in codeSize bytes. Flag Transparent skips the pixels
// equal to the transparent colour when drawing.
#pragma once

#include <cstddef>
#include <cstdint>

struct PegBitmap
{
    static constexpr uint8_t RunLength = 0x01;
    static constexpr uint8_t Transparent = 0x10;
    static constexpr uint8_t Alpha = 0x40;
    static constexpr uint8_t OwnPalette = 0x80;

    uint8_t flags = 0;
    uint8_t bitsPerPixel = 16;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t transparentColor = 0;
    const uint8_t* pixels = nullptr;
    // With OwnPalette: 256 entries of red, green, blue bytes.
    const uint8_t* palette = nullptr;
    // With RunLength: bytes of run-length code at pixels.
    uint32_t codeSize = 0;

    bool hasAlpha() const { return bitsPerPixel == 16 && (flags & Alpha) != 0; }
    bool isRunLength() const { return bitsPerPixel == 8 && (flags & RunLength) != 0; }
    bool isTransparent() const { return (flags & Transparent) != 0; }
    // The 16-bit pixel at (x, y) of a 16-bit bitmap.
    uint16_t pixel16(int x, int y) const
    {
        return reinterpret_cast<const uint16_t*>(pixels)[static_cast<size_t>(y) * width + x];
    }
    // The alpha byte at (x, y) of a bitmap with an alpha plane.
    uint8_t alpha(int x, int y) const
    {
        return pixels[static_cast<size_t>(width) * height * 2 + static_cast<size_t>(y) * width + x];
    }
    // Bytes of pixels (and alpha plane) the bitmap covers.
    size_t byteSize() const
    {
        const size_t n = static_cast<size_t>(width) * height;
        if (bitsPerPixel == 16)
            return n * ((flags & Alpha) ? 3 : 2);
        if (isRunLength())
            return codeSize;
        return n;
    }
};
