// Writing RGB565 pictures as PNG through libpng, encoded in memory and then kept through the
// durable replacement of the file.
#include "platform/win/WinPng.h"

#include "platform/win/WinFileReplacement.h"
#include "platform/win/WinFiles.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

void appendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushPngBytes(png_structp) {}

// libpng reports through longjmp; nothing with a destructor lives in the frame that calls it.
bool encode(std::vector<uint8_t>* out, const uint16_t* pixels, int stride, int width, int height,
            const std::string& title, std::vector<uint8_t>& row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, &appendPngBytes, &flushPngBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_text text;
    std::memset(&text, 0, sizeof text);
    if (!title.empty())
    {
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char*>("Title");
        text.text = const_cast<char*>(title.c_str());
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
    {
        const uint16_t* in = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x)
            WinPng::expand565(in[x], &row[3 * static_cast<size_t>(x)]);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WinPng::writeRgb565(const std::string& path, const uint16_t* pixels, int stride, int width,
                         int height, const std::string& title, std::string* error)
{
    if (!pixels || width <= 0 || height <= 0 || stride < width)
    {
        setError(error, "no picture to write to " + path);
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    std::vector<uint8_t> bytes;
    if (!encode(&bytes, pixels, stride, width, height, title, row))
    {
        setError(error, "cannot encode the picture for " + path);
        return false;
    }
    if (!WinFileReplacement::replaceWhole(path, bytes.data(), bytes.size()))
    {
        setError(error, "cannot write " + path + ": " + WinFiles::lastError());
        return false;
    }
    return true;
}
