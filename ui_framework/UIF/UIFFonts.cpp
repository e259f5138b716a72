#include "ui_framework/UIF/UIFFonts.h"

#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/PegFont.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstring>

namespace UIF
{

namespace
{
IUIFFontProvider* g_fontProvider = nullptr;
constexpr int kFontCount = 6;

int widthOf(const PegFont& font, const std::string& text, size_t length = std::string::npos)
{
    return font.textWidth(text.c_str(),
                          length == std::string::npos ? -1 : static_cast<int>(length));
}
} // namespace

IUIFFontProvider::IUIFFontProvider()
{
    registerFontProvider(this);
}

IUIFFontProvider::~IUIFFontProvider()
{
    if (g_fontProvider == this)
        g_fontProvider = nullptr;
}

void registerFontProvider(IUIFFontProvider* provider)
{
    TCSI_ASSERT_TEXT(!g_fontProvider || !provider, "a font provider is registered already");
    g_fontProvider = provider;
}

IUIFFontProvider* getFontProvider()
{
    return g_fontProvider;
}

const PegFont* getFont(int index)
{
    return g_fontProvider ? g_fontProvider->getFont(index) : pegDefaultFont(index);
}

const PegFont* getPreviousFont(const PegFont* font)
{
    for (int i = 0; i < kFontCount; ++i)
        if (getFont(i) == font)
            return getFont(i > 0 ? i - 1 : 0);
    return getFont(kFontCount - 1);
}

bool wrapText(const char* text, const PegFont& font, int& width, int& height,
              std::vector<std::string>& lines)
{
    const std::string whole = text ? text : "";
    const int lineHeight = font.textHeight() + 1;
    const int fullWidth = widthOf(font, whole);
    if (width >= fullWidth)
    {
        width = fullWidth;
        height = lineHeight;
        return false;
    }
    const size_t firstLine = lines.size();
    std::string rest = whole;
    int widest = 0;
    while (!rest.empty())
    {
        std::string line;
        if (rest.size() != whole.size() && widthOf(font, rest) <= width)
        {
            line = rest;
            rest.clear();
        }
        else
        {
            // The longest prefix that fits, by bisection.
            size_t low = 0, high = rest.size();
            while (low < high)
            {
                const size_t middle = (low + high) / 2;
                if (widthOf(font, rest, middle) > width)
                {
                    if (high == middle)
                        break;
                    high = middle;
                }
                else
                {
                    if (low == middle)
                        break;
                    low = middle;
                }
            }
            size_t breakAt = std::string::npos, restAt = 0;
            for (size_t p = std::min(low, rest.size() - 1); p >= 1; --p)
                if (std::strchr(" -/\\_", rest[p]))
                {
                    breakAt = p;
                    restAt = p + 1;
                    break;
                }
            for (size_t p = low; breakAt == std::string::npos && p < rest.size(); ++p)
            {
                if (std::strchr(" -/_", rest[p]))
                {
                    breakAt = p;
                    restAt = p + 1;
                }
                // An entity at the very start would leave the rest as it is, for ever.
                else if (rest[p] == '&' && p + 1 < rest.size() && rest[p + 1] == '#' && p > 0)
                {
                    breakAt = p;
                    restAt = p;
                }
            }
            if (breakAt == std::string::npos)
            {
                line = rest;
                rest.clear();
            }
            else
            {
                line = rest.substr(0, breakAt);
                rest.erase(0, restAt);
            }
        }
        widest = std::max(widest, widthOf(font, line));
        lines.push_back(line);
    }
    width = widest;
    height = static_cast<int>(lines.size() - firstLine) * lineHeight;
    return lines.size() > firstLine;
}

} // namespace UIF
