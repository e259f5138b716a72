// The image converters of the embedded GUI stand-in: PNG (libpng), GIF (giflib: every image with
// its delay, disposal, offset and transparent index, and the global palette) and Windows BMP (our
// own reader). PNG and BMP decode into 16-bit RGB565 bitmaps, the screen's format; GIF images
// stay 8-bit with their palette until convertToScreen.
//
// A converter pulls its input through a read callback (which says how many bytes it delivered,
// 0 at the end), keeps it whole and decodes it when asked; every image it made stays its own
// until taken. Images of zero size or with a side above MaxSide are refused with an error text,
// so a corrupt header never sizes a buffer. Window thread only; a converter is not shared.
#pragma once

#include "platform/peg/PegBitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A kit bitmap together with the storage of its pixels and palette.
struct PegOwnedBitmap
{
    PegOwnedBitmap() = default;
    PegOwnedBitmap(const PegOwnedBitmap&) = delete;
    PegOwnedBitmap& operator=(const PegOwnedBitmap&) = delete;

    // Sizes the storage for a bitmap of the given shape (pixels zeroed) and points at it.
    void allocate(int width, int height, int bitsPerPixel, uint8_t flags);
    uint16_t* pixels16() { return reinterpret_cast<uint16_t*>(pixelStore.data()); }
    void setPalette(const uint8_t* rgb, int entries);
    // Makes the bitmap an 8-bit run-length coded one over this code.
    void setRunLengthCode(std::vector<uint8_t> code);
    // A bitmap of its own with the same header, pixels and palette (a palette not held here is
    // shared, as it is not ours).
    std::unique_ptr<PegOwnedBitmap> clone() const;

    PegBitmap bitmap;
    std::vector<uint8_t> pixelStore;
    std::vector<uint8_t> paletteStore;
};

// What a GIF file says of one image.
struct PegImageInfo
{
    int delay = 0; // hundredths of a second
    int disposal = 0;
    int x = 0;
    int y = 0;
    int transparentIndex = -1;
};

class PegImageConvert
{
public:
    // The palette-size code that asks for 16-bit RGB565 output, the only one supported.
    static constexpr int Mode16Bit = 650;
    // The largest width or height an image may declare.
    static constexpr int MaxSide = 4096;
    // The largest input a converter keeps.
    static constexpr size_t MaxInput = 64u * 1024u * 1024u;

    // Fills buffer with at most max bytes; the number delivered, 0 at the end of the input.
    using ReadFn = std::function<int(uint8_t* buffer, int max)>;

    virtual ~PegImageConvert() = default;

    // A converter for "png", "gif" or "bmp"; null for any other type.
    static std::unique_ptr<PegImageConvert> create(const std::string& type);

    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }
    void setReadCallback(ReadFn read) { m_read = std::move(read); }
    // Reads the input and decodes at most count images: 1 on success, 0 on failure (the reason
    // in getErrorText; images decoded before the failure are kept).
    int readImage(int count);
    // Turns every image into 16-bit RGB565 (a transparent index becomes an alpha plane).
    virtual void convertToScreen() {}

    using ImageInfo = PegImageInfo;
    // What a GIF file says of image index (zeros for other formats).
    ImageInfo getImageInfo(int index) const;
    // 256 red, green, blue triples of a GIF's global palette, or null.
    const uint8_t* getGlobalPalette() const
    {
        return m_globalPalette.empty() ? nullptr : m_globalPalette.data();
    }
    // A GIF of version "89a", or one with graphic control data.
    bool isAnimatable() const { return m_animatable; }

    int getImageCount() const { return static_cast<int>(m_images.size()); }
    PegBitmap* getBitmap(int index);
    std::unique_ptr<PegOwnedBitmap> takeBitmap(int index);
    const std::string& getErrorText() const { return m_error; }

protected:
    // Decodes the input kept in data; fails through fail().
    virtual bool decode(const std::vector<uint8_t>& data, int count) = 0;
    bool fail(const std::string& text);
    bool checkSize(long width, long height);
    void addImage(std::unique_ptr<PegOwnedBitmap> image, const ImageInfo& info = ImageInfo())
    {
        m_images.push_back(std::move(image));
        m_infos.push_back(info);
    }
    std::vector<std::unique_ptr<PegOwnedBitmap>>& images() { return m_images; }

    std::vector<uint8_t> m_globalPalette;
    bool m_animatable = false;

private:
    int m_mode = 0;
    ReadFn m_read;
    std::string m_error;
    std::vector<std::unique_ptr<PegOwnedBitmap>> m_images;
    std::vector<ImageInfo> m_infos;
};

// Reduces 8-bit channels to one RGB565 value.
inline uint16_t pegRgb565(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
