// Fuzz target: the font file loader. The input is taken as a font file; whatever pages it keeps
// must measure and draw every character (each set pixel read) without a read outside them.
#include "fuzz/FuzzDataFolder.h"
#include "ui_utilities/UICUtil/UICUtilFontLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

const std::string& fuzzFolder()
{
    static const std::string folder = fuzzdata::makeMachineFolder("font");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzFolder() + "/fuzz_font.bin";
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    PegFont* font = UICUtil::loadFont("fuzz_font.bin");
    volatile int sum = 0;
    if (font != nullptr)
    {
        for (int c = 0; c < 256; ++c)
        {
            const int width = font->charWidth(static_cast<unsigned char>(c));
            for (int y = 0; y < font->textHeight(); ++y)
                for (int x = 0; x < width; ++x)
                    sum = sum + font->pixel(static_cast<unsigned char>(c), x, y);
        }
    }
    UICUtil::releaseFont(font);
    return 0;
}
