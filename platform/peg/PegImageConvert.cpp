// The converters: the base keeps the input and the images; PNG goes through libpng's reader, GIF
// through giflib record by record (8-bit images with their palette), BMP is read here (uncompressed
// 1, 4, 8, 16, 24 and 32 bits and bit-field masks, rows bottom-up or top-down).
#include "platform/peg/PegImageConvert.h"

#include <gif_lib.h>
#include <png.h>

#include <cstring>

// The header fields must be set before the storage is sized, because byteSize() computes from
// them: 10 x 4 at 16 bits with Alpha gives 40 * 3 = 120 bytes. Sides are narrowed to 16 bits,
// which holds for anything checkSize has passed.
void PegOwnedBitmap::allocate(int width, int height, int bitsPerPixel, uint8_t flags)
{
    bitmap.width = static_cast<uint16_t>(width);
    bitmap.height = static_cast<uint16_t>(height);
    bitmap.bitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
    bitmap.flags = flags;
    pixelStore.assign(bitmap.byteSize(), 0);
    bitmap.pixels = pixelStore.data();
}

// Width, height and the other flags stay as they were, so the code must expand to that shape.
// codeSize has to follow the new store, since byteSize() returns it for run-length bitmaps.
void PegOwnedBitmap::setRunLengthCode(std::vector<uint8_t> code)
{
    pixelStore = std::move(code);
    bitmap.bitsPerPixel = 8;
    bitmap.flags |= PegBitmap::RunLength;
    bitmap.codeSize = static_cast<uint32_t>(pixelStore.size());
    bitmap.pixels = pixelStore.data();
}

// The store always has 256 entries, with those past the given ones black, so any 8-bit index finds
// a colour. entries must lie in 0 to 256, as the copy is not bounded here.
void PegOwnedBitmap::setPalette(const uint8_t* rgb, int entries)
{
    paletteStore.assign(256 * 3, 0);
    std::memcpy(paletteStore.data(), rgb, static_cast<size_t>(entries) * 3);
    bitmap.palette = paletteStore.data();
    bitmap.flags |= PegBitmap::OwnPalette;
}

std::unique_ptr<PegOwnedBitmap> PegOwnedBitmap::clone() const
{
    auto copy = std::make_unique<PegOwnedBitmap>();
    copy->bitmap = bitmap;
    copy->pixelStore = pixelStore;
    copy->paletteStore = paletteStore;
    // The copied header still points into the source's stores. Each pointer that does so is turned
    // to the copy's own store, or it would dangle once the source is destroyed; pointers to
    // outside storage are left alone.
    if (bitmap.pixels == pixelStore.data())
        copy->bitmap.pixels = copy->pixelStore.data();
    if (bitmap.palette != nullptr && bitmap.palette == paletteStore.data())
        copy->bitmap.palette = copy->paletteStore.data();
    return copy;
}

// m_mode starts at 0, so setMode(Mode16Bit) and setReadCallback must both come before this call.
// The failure returns use the comma operator: fail() records the text, then 0 is the result.
int PegImageConvert::readImage(int count)
{
    if (m_mode != Mode16Bit)
        return fail("only 16-bit output is supported"), 0;
    if (!m_read)
        return fail("no input"), 0;
    std::vector<uint8_t> data;
    uint8_t chunk[4096];
    for (;;)
    {
        const int n = m_read(chunk, static_cast<int>(sizeof chunk));
        // A negative count ends the input just as 0 does, so a read error in the callback shows up
        // only if the decoder finds the data too short.
        if (n <= 0)
            break;
        // Checked before the append, so the kept input never grows past MaxInput.
        if (data.size() + static_cast<size_t>(n) > MaxInput)
            return fail("input larger than " + std::to_string(MaxInput) + " bytes"), 0;
        data.insert(data.end(), chunk, chunk + n);
    }
    return decode(data, count < 1 ? 1 : count) ? 1 : 0;
}

// The pointer belongs to the converter: it ends with the converter, or when convertToScreen
// replaces the image. The slot of an image already taken gives null.
PegBitmap* PegImageConvert::getBitmap(int index)
{
    if (index < 0 || index >= getImageCount() || !m_images[static_cast<size_t>(index)])
        return nullptr;
    return &m_images[static_cast<size_t>(index)]->bitmap;
}

// Moving out leaves a null slot rather than erasing it, so the count and the other indices,
// including those into m_infos, do not shift. Taking the same index twice gives null the second
// time.
std::unique_ptr<PegOwnedBitmap> PegImageConvert::takeBitmap(int index)
{
    if (index < 0 || index >= getImageCount())
        return nullptr;
    return std::move(m_images[static_cast<size_t>(index)]);
}

PegImageConvert::ImageInfo PegImageConvert::getImageInfo(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_infos.size()))
        return ImageInfo();
    return m_infos[static_cast<size_t>(index)];
}

// Always returns false, so that a decoder can record the reason and leave in one statement.
bool PegImageConvert::fail(const std::string& text)
{
    m_error = text;
    return false;
}

// Decoders call this before sizing a pixel buffer from header values. The limit keeps sides within
// the 16-bit header fields and an RGBA buffer within 4096 * 4096 * 4 bytes, 64 MiB.
bool PegImageConvert::checkSize(long width, long height)
{
    if (width <= 0 || height <= 0)
        return fail("image of size " + std::to_string(width) + " x " + std::to_string(height));
    if (width > MaxSide || height > MaxSide)
        return fail("image of size " + std::to_string(width) + " x " + std::to_string(height) +
                    " exceeds the limit of " + std::to_string(MaxSide));
    return true;
}

namespace
{

uint32_t le32(const uint8_t* p)
{
    // Only the top byte needs the cast: shifted as an int, a value of 0x80 or more would run into
    // the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Scales the bits of value under mask to 8 bits.
uint8_t maskedChannel(uint32_t value, uint32_t mask)
{
    // A zero mask has no lowest set bit, so the loop below would never find its end.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const uint32_t m = mask >> shift;
    const uint32_t v = (value >> shift) & m;
    // Scales by the mask's own maximum, so a full channel becomes 255 whatever its width: under
    // mask 0x7C00 a channel of 31 gives 255 and one of 16 gives 16 * 255 / 31 = 131.
    return static_cast<uint8_t>(v * 255u / m);
}

class BmpConvert : public PegImageConvert
{
protected:
    bool decode(const std::vector<uint8_t>& d, int) override
    {
        // 54 bytes are the 14-byte file header and the 40-byte info header; the fixed-offset reads
        // below rely on this check.
        if (d.size() < 54 || d[0] != 'B' || d[1] != 'M')
            return fail("not a BMP file");
        const uint32_t offset = le32(&d[10]);
        const uint32_t infoSize = le32(&d[14]);
        if (infoSize < 40 || 14 + static_cast<size_t>(infoSize) > d.size())
            return fail("BMP info header of " + std::to_string(infoSize) + " bytes");
        const long width = static_cast<int32_t>(le32(&d[18]));
        const long rawHeight = static_cast<int32_t>(le32(&d[22]));
        // A negative height marks rows stored from the top; otherwise the first stored row is the
        // bottom one.
        const bool topDown = rawHeight < 0;
        const long height = topDown ? -rawHeight : rawHeight;
        const int bits = le16(&d[28]);
        const uint32_t compression = le32(&d[30]);
        if (!checkSize(width, height))
            return false;
        // Defaults for files without bit-field masks: 5-5-5 for 16 bits, 8-8-8 for 32 bits.
        uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (bits == 32)
        {
            masks[0] = 0xFF0000;
            masks[1] = 0xFF00;
            masks[2] = 0xFF;
        }
        if (compression == 3 && (bits == 16 || bits == 32))
        {
            // Masks follow a 40-byte header, or sit inside a longer one.
            if (14 + 40 + 12 > d.size())
                return fail("BMP bit-field masks missing");
            for (int i = 0; i < 3; ++i)
                masks[i] = le32(&d[54 + 4 * static_cast<size_t>(i)]);
        }
        else if (compression != 0)
            return fail("BMP compression " + std::to_string(compression) + " not supported");
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return fail("BMP of " + std::to_string(bits) + " bits per pixel");

        uint16_t palette[256] = {};
        if (bits <= 8)
        {
            uint32_t colours = le32(&d[46]);
            // A count of 0 means the full table. Clamping to 1 << bits, 16 entries for 4 bits,
            // also keeps the loop inside palette.
            if (colours == 0 || colours > (1u << bits))
                colours = 1u << bits;
            const size_t at = 14 + infoSize;
            // Entries are blue, green, red and a fourth byte that is not read, so the last one may
            // lack it. Entries the file cuts off stay black.
            for (uint32_t i = 0; i < colours && at + 4 * i + 3 <= d.size(); ++i)
            {
                const uint8_t* e = &d[at + 4 * i];
                palette[i] = pegRgb565(e[2], e[1], e[0]);
            }
        }
        // Stored rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 120 bits, so
        // (120 + 31) / 32 = 4 words, 16 bytes.
        const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
        // offset is tested first because d.size() - offset would wrap if it were larger. After
        // this check every row read below lies inside d.
        if (offset > d.size() || rowBytes * static_cast<size_t>(height) > d.size() - offset)
            return fail("BMP pixel data truncated");

        auto image = std::make_unique<PegOwnedBitmap>();
        image->allocate(static_cast<int>(width), static_cast<int>(height), 16, 0);
        uint16_t* out = image->pixels16();
        for (long y = 0; y < height; ++y)
        {
            const long srcRow = topDown ? y : height - 1 - y;
            const uint8_t* row = &d[offset + static_cast<size_t>(srcRow) * rowBytes];
            uint16_t* dst = out + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (long x = 0; x < width; ++x)
            {
                switch (bits)
                {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by
                    // 5.
                    dst[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
                    break;
                case 4:
                    // The left pixel of a pair is the high half of the byte: x = 4 reads the high
                    // half of byte 2, x = 5 the low half.
                    dst[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                    break;
                case 8:
                    dst[x] = palette[row[x]];
                    break;
                case 16:
                {
                    const uint32_t v = le16(row + 2 * x);
                    dst[x] = pegRgb565(maskedChannel(v, masks[0]), maskedChannel(v, masks[1]),
                                       maskedChannel(v, masks[2]));
                    break;
                }
                case 24:
                    dst[x] = pegRgb565(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                    break;
                default:
                {
                    const uint32_t v = le32(row + 4 * x);
                    dst[x] = pegRgb565(maskedChannel(v, masks[0]), maskedChannel(v, masks[1]),
                                       maskedChannel(v, masks[2]));
                }
                }
            }
        }
        addImage(std::move(image));
        return true;
    }
};

// Fills a 16-bit image from RGBA rows; an alpha plane only when some pixel is not opaque.
std::unique_ptr<PegOwnedBitmap> fromRgba(const uint8_t* rgba, int width, int height)
{
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool opaque = true;
    // Stops at the first pixel that is not opaque. The answer is needed before allocate, because
    // the Alpha flag decides the size of the store.
    for (size_t i = 0; i < n && opaque; ++i)
        opaque = rgba[4 * i + 3] == 255;
    auto image = std::make_unique<PegOwnedBitmap>();
    image->allocate(width, height, 16, opaque ? 0 : PegBitmap::Alpha);
    uint16_t* out = image->pixels16();
    for (size_t i = 0; i < n; ++i)
    {
        out[i] = pegRgb565(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
        // The alpha plane starts after the n two-byte pixels, where PegBitmap::alpha looks for it.
        if (!opaque)
            image->pixelStore[n * 2 + i] = rgba[4 * i + 3];
    }
    return image;
}

struct PngInput
{
    const std::vector<uint8_t>* data;
    size_t at;
};

void pngRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    // at never passes the end, so the subtraction cannot wrap. png_error does not return, so the
    // copy runs only when all count bytes are there.
    if (count > in->data->size() - in->at)
        png_error(png, "truncated file");
    std::memcpy(out, in->data->data() + in->at, count);
    in->at += count;
}

void pngError(png_structp png, png_const_charp text)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = text;
    // libpng requires that an error handler does not return; this jumps to the setjmp in decode,
    // with the text already copied into its error string.
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Channels as stored, 16-bit samples scaled to 8 bits (no gamma applied), every colour
// type expanded to RGBA.
class PngConvert : public PegImageConvert
{
protected:
    bool decode(const std::vector<uint8_t>& d, int) override
    {
        std::string error;
        png_structp png =
            png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
        if (!png)
            return fail("PNG: out of memory");
        png_infop info = png_create_info_struct(png);
        PngInput input{&d, 0};
        std::vector<uint8_t> rgba;
        std::vector<png_bytep> rows;
        png_uint_32 width = 0, height = 0;
        // Any libpng error raised below comes back here with a nonzero result, and this branch
        // frees the reader. A failed info allocation takes the same path with an empty error text.
        if (!info || setjmp(png_jmpbuf(png)))
        {
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
            return fail("PNG: " + (error.empty() ? std::string("out of memory") : error));
        }
        png_set_read_fn(png, &input, pngRead);
        png_read_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
        if (!checkSize(static_cast<long>(width), static_cast<long>(height)))
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        // These transforms must all be set before png_read_update_info. Together they make every
        // row width * 4 bytes, the size rgba is given; png_set_add_alpha supplies 0xFF only where
        // the image has no alpha of its own.
        png_set_scale_16(png);
        png_set_packing(png);
        png_set_expand(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        rgba.resize(static_cast<size_t>(width) * height * 4);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
        // Reads the whole image, going over the rows once per pass when it is interlaced, which is
        // why all row pointers must be ready.
        png_read_image(png, rows.data());
        png_destroy_read_struct(&png, &info, nullptr);
        addImage(fromRgba(rgba.data(), static_cast<int>(width), static_cast<int>(height)));
        return true;
    }
};

struct GifInput
{
    const std::vector<uint8_t>* data;
    size_t at;
};

// Delivers fewer bytes than asked at the end of the data; giflib takes the short count as a read
// error.
int gifRead(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* in = static_cast<GifInput*>(gif->UserData);
    const size_t left = in->data->size() - in->at;
    const size_t n = count < 0 ? 0 : std::min(left, static_cast<size_t>(count));
    // An empty input has no storage to copy from.
    if (n > 0)
        std::memcpy(buffer, in->data->data() + in->at, n);
    in->at += n;
    return static_cast<int>(n);
}

void paletteOf(const ColorMapObject* map, uint8_t rgb[256 * 3])
{
    // Cleared first, so a null map or one with fewer than 256 colours leaves the remaining entries
    // black.
    std::memset(rgb, 0, 256 * 3);
    for (int i = 0; map && i < map->ColorCount && i < 256; ++i)
    {
        rgb[3 * i] = map->Colors[i].Red;
        rgb[3 * i + 1] = map->Colors[i].Green;
        rgb[3 * i + 2] = map->Colors[i].Blue;
    }
}

// The library's text of an error code. Some of its failures leave no code behind (a file that
// ends before an image's code size), for which it has no text.
std::string gifError(int code)
{
    const char* text = GifErrorString(code);
    return std::string("GIF: ") + (text != nullptr ? text : "damaged or truncated file");
}

// Reads the records one by one so that decoding stops after the images asked for.
class GifConvert : public PegImageConvert
{
public:
    void convertToScreen() override
    {
        for (auto& image : images())
        {
            // Skips slots whose image was taken and images already converted, so a second call
            // changes nothing.
            if (!image || image->bitmap.bitsPerPixel != 8)
                continue;
            const PegBitmap& src = image->bitmap;
            const size_t n = static_cast<size_t>(src.width) * src.height;
            std::vector<uint8_t> rgba(n * 4);
            for (size_t i = 0; i < n; ++i)
            {
                const uint8_t index = src.pixels[i];
                std::memcpy(&rgba[4 * i], src.palette + 3 * index, 3);
                rgba[4 * i + 3] = src.isTransparent() && index == src.transparentColor ? 0 : 255;
            }
            // src refers into the old image, which is destroyed by this assignment, so nothing may
            // use src afterwards. If no pixel has the transparent index, the result has no alpha
            // plane.
            image = fromRgba(rgba.data(), src.width, src.height);
        }
    }

protected:
    bool decode(const std::vector<uint8_t>& d, int count) override
    {
        GifInput input{&d, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&input, gifRead, &error);
        if (!gif)
            return fail(gifError(error));
        // The record loop sits in a function of its own so that each of its early returns still
        // reaches DGifCloseFile. The version is bytes 3 to 5 of the file.
        const bool ok = decodeOpen(gif, count, d.size() >= 6 && std::memcmp(&d[3], "89a", 3) == 0);
        DGifCloseFile(gif, &error);
        return ok;
    }

private:
    bool decodeOpen(GifFileType* gif, int count, bool version89a)
    {
        if (!checkSize(gif->SWidth, gif->SHeight))
            return false;
        m_animatable = version89a;
        if (gif->SColorMap)
        {
            m_globalPalette.resize(256 * 3);
            paletteOf(gif->SColorMap, m_globalPalette.data());
        }
        // A graphic control extension comes before the image it describes, so its values wait here
        // for the next image record.
        ImageInfo pending;
        for (;;)
        {
            GifRecordType type;
            if (DGifGetRecordType(gif, &type) != GIF_OK)
                return fail(gifError(gif->Error));
            if (type == TERMINATE_RECORD_TYPE)
                break;
            if (type == EXTENSION_RECORD_TYPE)
            {
                int code = 0;
                GifByteType* ext = nullptr;
                if (DGifGetExtension(gif, &code, &ext) != GIF_OK)
                    return fail(gifError(gif->Error));
                if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                {
                    GraphicsControlBlock gcb;
                    DGifExtensionToGCB(ext[0], ext + 1, &gcb);
                    pending.delay = gcb.DelayTime;
                    pending.disposal = gcb.DisposalMode;
                    pending.transparentIndex = gcb.TransparentColor;
                    m_animatable = true;
                }
                // The remaining sub-blocks must be read until ext is null, or the next record type
                // would be read from the middle of the extension.
                while (ext)
                    if (DGifGetExtensionNext(gif, &ext) != GIF_OK)
                        return fail(gifError(gif->Error));
                continue;
            }
            if (type != IMAGE_DESC_RECORD_TYPE)
                continue;
            // Tested when a further image record turns up, before its pixels are decoded: with
            // count 1, the second image ends the loop.
            if (getImageCount() >= count)
                break;
            if (!readImageRecord(gif, pending))
                return false;
            // Reset, so that an image without its own control data does not inherit the delay or
            // transparent index of the one before.
            pending = ImageInfo();
        }
        if (getImageCount() == 0)
            return fail("GIF without an image");
        return true;
    }

    bool readImageRecord(GifFileType* gif, ImageInfo info)
    {
        if (DGifGetImageDesc(gif) != GIF_OK)
            return fail(gifError(gif->Error));
        const GifImageDesc& desc = gif->Image;
        if (!checkSize(desc.Width, desc.Height))
            return false;
        // An image's own colour table takes precedence over the global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map)
            return fail("GIF image without colours");
        info.x = desc.Left;
        info.y = desc.Top;
        auto image = std::make_unique<PegOwnedBitmap>();
        image->allocate(desc.Width, desc.Height, 8, 0);
        uint8_t palette[256 * 3];
        paletteOf(map, palette);
        image->setPalette(palette, 256);
        // Index 0 is a valid transparent colour; -1 stands for none, both as the default and as
        // giflib reports it.
        if (info.transparentIndex >= 0)
        {
            image->bitmap.flags |= PegBitmap::Transparent;
            image->bitmap.transparentColor = static_cast<uint32_t>(info.transparentIndex);
        }
        uint8_t* pixels = image->pixelStore.data();
        const int w = desc.Width, h = desc.Height;
        auto line = [&](int y) { return DGifGetLine(gif, pixels + static_cast<size_t>(y) * w, w); };
        if (desc.Interlace)
        {
            // Interlaced rows arrive in four passes but are stored in place. With h = 10 the order
            // is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
            static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < h; y += step[pass])
                    if (line(y) != GIF_OK)
                        return fail(gifError(gif->Error));
        }
        else
            for (int y = 0; y < h; ++y)
                if (line(y) != GIF_OK)
                    return fail(gifError(gif->Error));
        // Added only once every line has been read, so a failure midway drops this image and keeps
        // the earlier ones.
        addImage(std::move(image), info);
        return true;
    }
};

} // namespace

// The match is exact and case-sensitive: "PNG" gives null.
std::unique_ptr<PegImageConvert> PegImageConvert::create(const std::string& type)
{
    if (type == "png")
        return std::make_unique<PngConvert>();
    if (type == "gif")
        return std::make_unique<GifConvert>();
    if (type == "bmp")
        return std::make_unique<BmpConvert>();
    return nullptr;
}
