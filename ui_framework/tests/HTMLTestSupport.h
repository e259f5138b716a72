// Fixtures of the help-page tests: a bitmap stream factory that serves pages, BMP pictures and
// parameter models from maps and records the scripts it is asked to run, and a parameter model
// that shows its value as text.
#pragma once

#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace htmltest
{

using namespace UIF;

// A 24-bit BMP of w x h: colour, with a frame of frame colour one pixel wide.
inline std::vector<uint8_t> bmp(int w, int h, uint32_t colour, uint32_t frame)
{
    // Rows are padded up to a multiple of four bytes, as BMP requires: at w = 5, 15 colour bytes
    // become 16, so a 5 x 2 picture takes 54 + 32 = 86 bytes.
    const int row = (w * 3 + 3) / 4 * 4;
    const uint32_t size = 54 + static_cast<uint32_t>(row * h);
    std::vector<uint8_t> b(size, 0);
    // Header numbers go in low byte first, whatever the byte order of the host.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    // A positive height means that the rows are stored from the bottom up. The loop below need not
    // turn them round, because the framed picture looks the same upside down.
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // With w or h of 2 or less every pixel is an edge, so the picture has the frame colour
            // alone.
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const uint32_t c = edge ? frame : colour;
            uint8_t* px = &b[static_cast<size_t>(54 + y * row + x * 3)];
            px[0] = static_cast<uint8_t>(c);       // blue
            px[1] = static_cast<uint8_t>(c >> 8);  // green
            px[2] = static_cast<uint8_t>(c >> 16); // red
        }
    return b;
}

// A GIF of two frames of 8 x 6 pixels (red, then blue), 100 ms each, written by giflib.
inline std::vector<uint8_t> twoFrameGif()
{
    // The process number in the name keeps test processes that run at the same time from writing
    // the same file.
    const std::string path =
        testing::TempDir() + "html-anim-" + std::to_string(::getpid()) + ".gif";
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif)
        return {};
    GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    // Graphics control extensions belong to GIF89a, and the version has to be chosen before the
    // screen descriptor, which writes the file header.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 8, 6, 1, 0, map);
    for (int frame = 0; frame < 2; ++frame)
    {
        GraphicsControlBlock control{};
        // The delay counts hundredths of a second, so 10 is 100 ms.
        control.DelayTime = 10;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The control block applies to the image that follows it, so it must be written before
        // that image's descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, 0, 0, 8, 6, false, nullptr);
        // The pixel value is the frame number, used as an index into the global colour map: 0 is
        // red, 1 is blue.
        std::vector<GifPixelType> line(8, static_cast<GifPixelType>(frame));
        for (int y = 0; y < 6; ++y)
            EGifPutLine(gif, line.data(), 8);
    }
    GifFreeMapObject(map);
    // Closing writes the trailer and flushes the file, so the bytes can be read back only after
    // this.
    EGifCloseFile(gif, &error);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::remove(path.c_str());
    return bytes;
}

// A parameter model that shows its value as text.
class ValueTextModel : public CUIFDefaultValueModel
{
public:
    IUIFTextProvider* getTextProvider() override
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(getValue()));
        // The model holds the reference to the text it hands out, and the next call puts a new
        // provider in its place. The text is a snapshot, so a later change of the value shows only
        // after another call.
        m_text = new CUIFSimpleTextProvider(text, true);
        return m_text.get();
    }

private:
    TUIFRef<IUIFTextProvider> m_text;
};

// Installs itself as the bitmap stream factory for as long as it lives, so a test keeps one at a
// time: the destructor sets the factory to null, not back to an earlier one. Tests fill the maps
// and then look at what was asked for.
class TestFactory : public IUIFBitmapStreamFactory
{
public:
    struct Reader : IStreamReader
    {
        explicit Reader(std::vector<uint8_t> b) : bytes(std::move(b)) {}
        int getSize() override { return static_cast<int>(bytes.size()); }
        std::string getType() override
        {
            // The type comes from the leading bytes, not from the name; whatever does not start as
            // a GIF, empty data included, is called a BMP.
            return bytes.size() > 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F'
                       ? "gif"
                       : "bmp";
        }
        int read(uint8_t* buffer, int count) override
        {
            // A read is cut to what is left: 10 bytes read 8 at a time give 8, then 2, then 0.
            const size_t n = std::min(static_cast<size_t>(count), bytes.size() - at);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, buffer);
            at += n;
            return static_cast<int>(n);
        }
        std::vector<uint8_t> bytes;
        size_t at = 0;
    };

    TestFactory() { setBitmapStreamFactory(this); }
    ~TestFactory() override
    {
        setBitmapStreamFactory(nullptr);
        // Loadable providers are unloaded too, so that pictures served here do not stay loaded for
        // the next test.
        CUIFLoadableBitmapProvider::unloadAll();
    }

    CUIFValueModel* createLanguageModel() override { return nullptr; }
    IUIFTextProvider* getPageText(const char* page) override
    {
        // The name is noted before the lookup, so pages that are not found are listed as well.
        asked.push_back(page);
        auto found = pages.find(page);
        return found == pages.end() ? nullptr
                                    : new CUIFSimpleTextProvider(found->second.c_str(), true);
    }
    CUIFValueModel* getParameterModel(const char* key) override
    {
        auto found = parameters.find(key);
        // The map's own pointer is handed out, not a new object as for pages and streams.
        return found == parameters.end() ? nullptr : found->second;
    }
    const uint8_t* getMissingBitmapStream(const char*, int32_t& length) override
    {
        length = 0;
        return nullptr;
    }
    IStreamReader* openStream(const char* name) override
    {
        auto found = bitmaps.find(name);
        // Each reader gets its own copy of the bytes and starts at the beginning, so a picture can
        // be opened repeatedly.
        return found == bitmaps.end() ? nullptr : new Reader(found->second);
    }
    bool exists(const char* name) override { return bitmaps.count(name) != 0; }
    void runScript(const char* path) override { scripts.push_back(path); }
    void setLanguage(const char*) override {}

    std::map<std::string, std::string> pages;
    std::map<std::string, std::vector<uint8_t>> bitmaps;
    // Plain pointers that the factory never deletes; the test has to keep the models alive while
    // pages use them.
    std::map<std::string, CUIFValueModel*> parameters;
    std::vector<std::string> asked;
    std::vector<std::string> scripts;
};

} // namespace htmltest
