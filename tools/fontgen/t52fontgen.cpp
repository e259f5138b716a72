// Build-time generator of the machine's bitmap fonts: renders the bytes of a TrueType face read
// as Windows-1252 (0xA0 to 0xFF are Latin-1, 0x80 is the euro sign; the five bytes Windows-1252
// leaves unassigned, and the control codes, have no width) at a pixel size, 1 bit a pixel
// without hinting choices of its own (FreeType's monochrome renderer). The output depends only
// on the face file and FreeType, so screens rendered with it are stable.
//
// Usage:
//   t52fontgen <output.cpp> <face.ttf>:<size> ... [--builtin <face>:<size>]
//              [--builtin13 <face>:<size>]
//       the GUI kit's default fonts in index order over 0x20 to 0xFF, and the kit's built-in
//       fonts (codes 0 to 255): one of height 16 (kind flags 1, ascent 16, descent 0) and one
//       of height 13, as PegFont pages in a C++ source file
//   t52fontgen --file <output.bin> <face.ttf>:<size> [--narrow-digits]
//       one font over 0x20 to 0xFF as a font file of the user interface (two magic bytes, a
//       header area of 144 zero bytes, one page); with --narrow-digits the digits advance only
//       to the widest digit's ink (see render)
//   t52fontgen --glyph <face.ttf>:<size> <byte>
//       FreeType's own monochrome glyph of the byte, rows from the top, '#' for a set pixel
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Windows-1252 0x80 to 0x9F; 0 where the code page assigns nothing.
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Unicode character of a byte; 0 for a byte that draws nothing.
uint32_t unicodeOf(int byte)
{
    if (byte < 0x20 || byte == 0x7F)
        return 0;
    if (byte >= 0x80 && byte < 0xA0)
        return kCp1252High[byte - 0x80];
    return static_cast<uint32_t>(byte);
}

struct Font
{
    int first = 0x20;
    int last = 0xFF;
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int kind = 0;
    int bytesPerRow = 0;
    std::vector<int> offsets;
    std::vector<unsigned char> bits;
};

struct Request
{
    std::string face;
    int size = 0;
};

bool parse(const std::string& text, Request& request)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    request.face = text.substr(0, colon);
    request.size = std::atoi(text.c_str() + colon + 1);
    return request.size > 0;
}

FT_Face openFace(FT_Library library, const Request& request)
{
    FT_Face f = nullptr;
    if (FT_New_Face(library, request.face.c_str(), 0, &f) != 0)
    {
        std::fprintf(stderr, "t52fontgen: cannot open %s\n", request.face.c_str());
        return nullptr;
    }
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(request.size));
    return f;
}

// The widest right edge of the digits' monochrome ink, or 0 when a digit does not render.
int digitsInkRight(FT_Face f)
{
    int right = 0;
    for (uint32_t digit = '0'; digit <= '9'; ++digit)
    {
        if (FT_Load_Char(f, digit, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return 0;
        right = std::max(right, f->glyph->bitmap_left + static_cast<int>(f->glyph->bitmap.width));
    }
    return right;
}

// Renders first..last. A fixed height keeps the face's baseline and cuts or pads below it.
// Narrow digits: the ten digits stay as wide as each other (numbers keep their columns) but
// lose the face's right side bearing, so they advance to the widest digit's ink and keep one
// column apart through their left side bearing; nothing of their ink is cut.
bool render(FT_Library library, const Request& request, Font& font, int fixedHeight = 0,
            bool narrowDigits = false)
{
    FT_Face f = openFace(library, request);
    if (f == nullptr)
        return false;
    font.ascent = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
    font.descent = static_cast<int>((-f->size->metrics.descender + 63) >> 6);
    font.height = fixedHeight > 0 ? fixedHeight : font.ascent + font.descent;
    const int baseline = font.ascent;
    const int digitAdvance = narrowDigits ? digitsInkRight(f) : 0;
    int width = 0;
    font.offsets.clear();
    for (int c = font.first; c <= font.last; ++c)
    {
        font.offsets.push_back(width);
        const uint32_t u = unicodeOf(c);
        if (u == 0 || FT_Load_Char(f, u, FT_LOAD_DEFAULT) != 0)
            continue;
        const int advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
        width +=
            c >= '0' && c <= '9' && digitAdvance > 0 ? std::min(advance, digitAdvance) : advance;
    }
    font.offsets.push_back(width);
    font.bytesPerRow = (width + 7) / 8;
    font.bits.assign(static_cast<size_t>(font.bytesPerRow) * font.height, 0);
    for (int c = font.first; c <= font.last; ++c)
    {
        const uint32_t u = unicodeOf(c);
        if (u == 0 || FT_Load_Char(f, u, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            continue;
        const FT_Bitmap& b = f->glyph->bitmap;
        const int left = font.offsets[c - font.first];
        const int right = font.offsets[c - font.first + 1];
        for (unsigned row = 0; row < b.rows; ++row)
        {
            const int y = baseline - f->glyph->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= font.height)
                continue;
            for (unsigned column = 0; column < b.width; ++column)
            {
                if (!(b.buffer[row * b.pitch + column / 8] & (0x80 >> (column % 8))))
                    continue;
                const int x = left + f->glyph->bitmap_left + static_cast<int>(column);
                // A glyph never draws into its neighbours' cells.
                if (x < left || x >= right)
                    continue;
                font.bits[static_cast<size_t>(y) * font.bytesPerRow + x / 8] |=
                    static_cast<unsigned char>(0x80 >> (x % 8));
            }
        }
    }
    FT_Done_Face(f);
    return true;
}

std::string numbers(const std::vector<int>& values)
{
    std::string out;
    for (size_t k = 0; k < values.size(); ++k)
        out += (k % 16 == 0 ? "\n    " : " ") + std::to_string(values[k]) + ",";
    return out;
}

// The font as a PegFont page named `name` (with offsets_<name> and bits_<name>).
std::string cppFont(const Font& font, const std::string& name)
{
    std::string out =
        "const uint16_t offsets_" + name + "[] = {" + numbers(font.offsets) + "\n};\n";
    out += "const uint8_t bits_" + name + "[] = {" +
           numbers(std::vector<int>(font.bits.begin(), font.bits.end())) + "\n};\n";
    // Fields: height, ascent, first, last, bytes per row, offsets, bitmap, fixed width, kind,
    // descent.
    out += "const PegFont " + name + " = {" + std::to_string(font.height) + ", " +
           std::to_string(font.ascent) + ", " + std::to_string(font.first) + ", " +
           std::to_string(font.last) + ", " + std::to_string(font.bytesPerRow) + ", offsets_" +
           name + ", bits_" + name + ", 0, " + std::to_string(font.kind) + ", " +
           std::to_string(font.descent) + ", nullptr};\n";
    return out;
}

void put16(std::string& out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// One page in the font file's layout.
std::string filePage(const Font& font)
{
    std::string out;
    out += static_cast<char>(font.kind);
    out += static_cast<char>(font.ascent);
    out += static_cast<char>(font.descent);
    out += static_cast<char>(font.height);
    put16(out, font.bytesPerRow);
    put16(out, font.first);
    put16(out, font.last);
    out.append(14, '\0');
    put16(out, static_cast<int>(font.offsets.size()));
    for (int offset : font.offsets)
        put16(out, offset);
    const size_t size = font.bits.size();
    put16(out, static_cast<int>(size & 0xFFFF));
    put16(out, static_cast<int>(size >> 16));
    out.append(font.bits.begin(), font.bits.end());
    return out;
}

bool write(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    return static_cast<bool>(file);
}

int usage()
{
    std::fprintf(stderr, "usage: t52fontgen <output.cpp> <face.ttf>:<size> ... [--builtin "
                         "<face>:<size>] [--builtin13 <face>:<size>]\n"
                         "       t52fontgen --file <output.bin> <face.ttf>:<size> "
                         "[--narrow-digits]\n"
                         "       t52fontgen --glyph <face.ttf>:<size> <byte>\n");
    return 2;
}

int glyph(FT_Library library, const Request& request, int byte)
{
    FT_Face f = openFace(library, request);
    if (f == nullptr)
        return 1;
    const uint32_t u = unicodeOf(byte);
    // The advance as the fonts lay glyphs out (the default load), the pixels as the monochrome
    // renderer draws them.
    long advance = 0;
    if (u != 0 && FT_Load_Char(f, u, FT_LOAD_DEFAULT) == 0)
        advance = static_cast<long>((f->glyph->advance.x + 32) >> 6);
    if (u != 0 && FT_Load_Char(f, u, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0)
    {
        const FT_Bitmap& b = f->glyph->bitmap;
        std::printf("left %d top %d advance %ld\n", f->glyph->bitmap_left, f->glyph->bitmap_top,
                    advance);
        for (unsigned row = 0; row < b.rows; ++row)
        {
            for (unsigned column = 0; column < b.width; ++column)
                std::putchar((b.buffer[row * b.pitch + column / 8] & (0x80 >> (column % 8))) ? '#'
                                                                                             : '.');
            std::putchar('\n');
        }
    }
    FT_Done_Face(f);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 1;
    const std::string mode = argv[1];
    Request request;
    int result = 0;
    if (mode == "--glyph")
    {
        if (argc != 4 || !parse(argv[2], request))
            return usage();
        result = glyph(library, request, static_cast<int>(std::strtol(argv[3], nullptr, 0)));
    }
    else if (mode == "--file")
    {
        Font font;
        const bool narrowDigits = argc == 5 && std::string(argv[4]) == "--narrow-digits";
        if ((argc != 4 && !narrowDigits) || !parse(argv[3], request))
            return usage();
        font.kind = 1;
        if (!render(library, request, font, 0, narrowDigits))
            return 1;
        std::string bytes("\x34\x12", 2);
        bytes.append(144, '\0');
        result = write(argv[2], bytes + filePage(font)) ? 0 : 1;
    }
    else
    {
        std::string out = "// Generated by tools/fontgen/t52fontgen; do not edit.\n"
                          "#include \"platform/peg/PegDefaultFonts.h\"\n\n"
                          "namespace\n{\n";
        int count = 0;
        std::string builtin = "nullptr";
        std::string builtin13 = "nullptr";
        for (int i = 2; i < argc; ++i)
        {
            const std::string arg = argv[i];
            const bool big = arg == "--builtin";
            const bool small = arg == "--builtin13";
            if ((big || small) && i + 1 < argc)
            {
                Font font;
                font.first = 0;
                font.last = 255;
                font.kind = 1;
                if (!parse(argv[++i], request) || !render(library, request, font, big ? 16 : 13))
                    return 1;
                if (big)
                {
                    // The kit's own font counts its whole cell above the baseline.
                    font.ascent = 16;
                    font.descent = 0;
                }
                const std::string name = big ? "builtin" : "builtin13";
                out += cppFont(font, name);
                (big ? builtin : builtin13) = "&" + name;
                continue;
            }
            Font font;
            if (!parse(arg, request) || !render(library, request, font))
                return usage();
            out += cppFont(font, "font" + std::to_string(count++));
        }
        out += "} // namespace\n\nconst PegFont* pegDefaultFont(int index)\n{\n"
               "    static const PegFont* const fonts[] = {";
        for (int i = 0; i < count; ++i)
            out += std::string(i ? ", " : "") + "&font" + std::to_string(i);
        out += "};\n    return index >= 0 && index < " + std::to_string(count) +
               " ? fonts[index] : nullptr;\n}\n\nint pegDefaultFontCount()\n{\n    return " +
               std::to_string(count) + ";\n}\n\nconst PegFont* pegBuiltinFont()\n{\n    return " +
               builtin + ";\n}\n\nconst PegFont* pegBuiltinFont13()\n{\n    return " + builtin13 +
               ";\n}\n";
        result = write(argv[1], out) ? 0 : 1;
    }
    FT_Done_FreeType(library);
    return result;
}
