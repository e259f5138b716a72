// Readers and writers of the raw "peg" stream and the writer of the "bmp" stream.
#include "ui_framework/UIF/UIFBitmapStreams.h"

#include "platform/peg/PegRunLength.h"
#include "platform/peg/PegScreen.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstring>
#include <vector>

namespace UIF
{

namespace
{

// Low byte first, and the casts drop what lies above 16 bits: 0x1234 goes out as 34 12. put32
// builds on this, so both stream forms are little-endian whatever the machine's own byte order.
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Both writers start their bytes with a tag, so the copy is never of an empty vector. The caller
// owns the returned array; length is its size in bytes.
std::unique_ptr<uint8_t[]> release(const std::vector<uint8_t>& bytes, int32_t& length)
{
    auto out = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(out.get(), bytes.data(), bytes.size());
    length = static_cast<int32_t>(bytes.size());
    return out;
}

} // namespace

std::unique_ptr<uint8_t[]> createRawBitmapStream(const PegBitmap* bitmap, int32_t& length)
{
    TCSI_ASSERT(bitmap != nullptr);
    // Five bytes here, then 2 + 2 + 4 below, make the 13 of RawBitmapHeaderSize.
    // readRawBitmapStream reads the fields at these fixed offsets, so a change of order or width
    // has to be made in both.
    std::vector<uint8_t> out{'p', 'e', 'g', bitmap->flags, bitmap->bitsPerPixel};
    put16(out, bitmap->width);
    put16(out, bitmap->height);
    put32(out, bitmap->transparentColor);
    // A bitmap without pixels gives a stream of the header alone.
    if (bitmap->pixels)
        out.insert(out.end(), bitmap->pixels, bitmap->pixels + bitmap->byteSize());
    return release(out, length);
}

std::unique_ptr<uint8_t[]> createBmpStream(const PegBitmap* bitmap, int32_t& length)
{
    TCSI_ASSERT(bitmap != nullptr);
    // Set before the first return, so a null result comes with length 0.
    length = 0;
    const int bits = bitmap->bitsPerPixel;
    if ((bits != 8 && bits != 16) || !bitmap->pixels)
        return nullptr;
    const uint32_t w = bitmap->width, h = bitmap->height;
    const uint32_t colours = bits == 8 ? 256 : 0;
    const uint32_t masksSize = bits == 16 ? 12 : 0;
    const uint32_t rowBytes = bits == 8 ? w : 2 * w;
    // BMP rows start on multiples of four bytes: an 8-bit row 5 pixels wide takes 8 bytes, a
    // 16-bit row of 3 pixels takes 6 and is padded to 8.
    const uint32_t padded = (rowBytes + 3) & ~3u;
    // 54 is the 14-byte file header plus the 40-byte info header. With 256 table entries of 4
    // bytes the pixels start at 1078, with the three 16-bit masks at 66.
    const uint32_t offset = 54 + masksSize + 4 * colours;
    const uint32_t fileSize = offset + padded * h;
    // Declared outside the branch because pixels may point into it until the last row is written.
    std::vector<uint8_t> decoded;
    const uint8_t* pixels = bitmap->pixels;
    if (bitmap->isRunLength())
    {
        decoded = pegExpandIndices(*bitmap);
        pixels = decoded.data();
    }

    // The three tag bytes stand before the BMP file proper: fileSize and offset count from "BM",
    // hence the 3 added to the reserve only.
    std::vector<uint8_t> out{'b', 'm', 'p', 'B', 'M'};
    out.reserve(fileSize + 3);
    put32(out, fileSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, w);
    // A positive height means rows stored bottom-up, which the descending row loop below relies
    // on.
    put32(out, h);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bits));
    put32(out, bits == 16 ? 3 : 0); // bit fields: plain 16-bit would be read as 5-5-5
    put32(out, fileSize - offset);
    put32(out, 0);
    put32(out, 0);
    put32(out, colours);
    put32(out, colours);
    if (bits == 16)
    {
        put32(out, 0xF800);
        put32(out, 0x07E0);
        put32(out, 0x001F);
    }
    for (uint32_t i = 0; i < colours; ++i)
    {
        uint8_t rgb[3];
        if (bitmap->palette && (bitmap->flags & PegBitmap::OwnPalette))
            std::memcpy(rgb, bitmap->palette + 3 * i, 3);
        else
            PegScreen::defaultPaletteEntry(static_cast<int>(i), rgb);
        // The table holds blue, green, red and a zero byte, the reverse of the palette's order.
        out.insert(out.end(), {rgb[2], rgb[1], rgb[0], 0});
    }
    // The test comes before the decrement, so the unsigned counter ends cleanly: h = 3 gives rows
    // 2, 1, 0, and h = 0 gives none.
    for (uint32_t y = h; y-- > 0;)
    {
        const uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        if (bits == 8)
            out.insert(out.end(), row, row + rowBytes);
        else
            for (uint32_t x = 0; x < w; ++x)
                put16(out, bitmap->pixel16(static_cast<int>(x), static_cast<int>(y)));
        out.insert(out.end(), padded - rowBytes, 0);
    }
    return release(out, length);
}

std::unique_ptr<PegOwnedBitmap> readRawBitmapStream(const uint8_t* bytes, int32_t length,
                                                    std::string& error)
{
    // Must come first: the fields up to bytes[8] are read without further checks, and the
    // subtraction that gives available cannot go negative after it.
    if (!bytes || length < RawBitmapHeaderSize)
    {
        error = "raw bitmap stream of " + std::to_string(length) + " bytes, header needs " +
                std::to_string(RawBitmapHeaderSize);
        return nullptr;
    }
    const uint8_t flags = bytes[3];
    const int bits = bytes[4];
    const int width = bytes[5] | (bytes[6] << 8);
    const int height = bytes[7] | (bytes[8] << 8);
    const uint8_t allowed = bits == 16 ? (PegBitmap::Transparent | PegBitmap::Alpha)
                                       : (PegBitmap::Transparent | PegBitmap::RunLength);
    if ((bits != 8 && bits != 16) || (flags & ~allowed) != 0)
    {
        error = "raw bitmap with flags " + std::to_string(flags) + " and " + std::to_string(bits) +
                " bits per pixel is not supported";
        return nullptr;
    }
    // Width and height can each be up to 65535 in the header, so they are bounded before allocate
    // sizes the pixel store from them.
    if (width < 1 || height < 1 || width > PegImageConvert::MaxSide ||
        height > PegImageConvert::MaxSide)
    {
        error = "raw bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                " outside 1 to " + std::to_string(PegImageConvert::MaxSide);
        return nullptr;
    }
    auto image = std::make_unique<PegOwnedBitmap>();
    image->allocate(width, height, bits, flags);
    const size_t available = static_cast<size_t>(length - RawBitmapHeaderSize);
    // Run-length code has no fixed size, so it is fitted to the pixel count, width times height.
    // Plain pixels are copied up to the smaller of both sizes: surplus stream bytes are ignored.
    if (image->bitmap.isRunLength())
        image->setRunLengthCode(pegRunLengthFit(bytes + RawBitmapHeaderSize, available,
                                                static_cast<size_t>(width) * height));
    else
        std::memcpy(image->pixelStore.data(), bytes + RawBitmapHeaderSize,
                    std::min(available, image->pixelStore.size()));
    // The stored transparent colour is not used: raw bitmaps are transparent in white.
    image->bitmap.flags |= PegBitmap::Transparent;
    image->bitmap.transparentColor = 0xFFFF;
    return image;
}

} // namespace UIF
