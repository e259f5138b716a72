/*
 * Looks up fonts by index and fits texts into rectangles with them. A lookup asks the single
 * registered provider first and falls back to the kit's default fonts. Layout tries one line, then
 * wraps by measured widths, stepping down through the fonts until the lines fit or no smaller font
 * is left. A finished layout can then be tested for overflow and shortened with an ellipsis, which
 * rewrites its lines and positions in place. The provider pointer is the only state shared between
 * calls.
 */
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
// Not owned: the provider's own constructor and destructor set and clear it.
IUIFFontProvider* g_fontProvider = nullptr;
constexpr int kFontCount = 6;

// The default length becomes -1, which asks the font for the whole text; any other value measures
// just that many leading characters.
int widthOf(const PegFont& font, const std::string& text, size_t length = std::string::npos)
{
    return font.textWidth(text.c_str(),
                          length == std::string::npos ? -1 : static_cast<int>(length));
}
} // namespace

// Only the pointer is stored here. The derived part is not built yet, so getFont must not be
// called through it until construction has ended.
IUIFFontProvider::IUIFFontProvider()
{
    registerFontProvider(this);
}

// The comparison keeps a provider that is no longer the registered one from clearing another's
// registration.
IUIFFontProvider::~IUIFFontProvider()
{
    if (g_fontProvider == this)
        g_fontProvider = nullptr;
}

// Null is accepted at any time and clears the registration; a new provider is accepted only after
// that.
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

// Fonts are compared by address, and the first index that matches counts. Font 0 giving itself is
// what layoutText uses to notice that it cannot shrink further.
const PegFont* getPreviousFont(const PegFont* font)
{
    for (int i = 0; i < kFontCount; ++i)
        if (getFont(i) == font)
            return getFont(i > 0 ? i - 1 : 0);
    return getFont(kFontCount - 1);
}

// width goes in as the limit and comes out as the measured width, so a caller that needs the limit
// again must keep its own copy. New lines are appended behind those already in lines.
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
        // The whole text is already known to be too wide, so the first round skips measuring it
        // again.
        if (rest.size() != whole.size() && widthOf(font, rest) <= width)
        {
            line = rest;
            rest.clear();
        }
        else
        {
            // The longest prefix that fits, by bisection.
            size_t low = 0, high = rest.size();
            // The prefix of length high is too wide throughout, and low is 0 or a length that
            // fits. With ten characters of 8 pixels and a width of 30, middle goes 5, 2, 3, 4, 3
            // and low ends at 3. The break on low == middle is needed because the two then stay
            // one apart for good.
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
            // A break at a blank drops the blank; one at "-", "/", "\" or "_" keeps the
            // character at the end of the line, so every character is shown once. The line
            // that keeps it must still fit: such a break lies before the fitting prefix's end.
            size_t breakAt = std::string::npos, restAt = 0;
            // Starts at the first character that does not fit, since a blank there is dropped
            // anyway: "ab cd" with room for two characters gives "ab" and "cd". Position 0 is left
            // out, so no empty line arises here and the unsigned counter cannot wrap.
            for (size_t p = std::min(low, rest.size() - 1); p >= 1; --p)
            {
                if (rest[p] == ' ')
                {
                    breakAt = p;
                    restAt = p + 1;
                    break;
                }
                if (p < low && std::strchr("-/\\_", rest[p]))
                {
                    breakAt = p + 1;
                    restAt = p + 1;
                    break;
                }
            }
            // Nothing in the fitting part breaks, so the line runs on past the width to the next
            // break. Here p may be 0, when not even one character fits.
            for (size_t p = low; breakAt == std::string::npos && p < rest.size(); ++p)
            {
                if (rest[p] == ' ')
                {
                    breakAt = p;
                    restAt = p + 1;
                }
                else if (std::strchr("-/_", rest[p]))
                {
                    breakAt = p + 1;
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
                // restAt is at least 1 on every path, so rest shrinks each round and the loop
                // ends.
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

// Only the width decides: a line taller than the area still counts as fitting on one line.
bool layoutOneLine(const char* text, const PegFont& font, const CUIFPlacement& placement,
                   const PegRect& area, PegRect& rect, PegRect& remaining)
{
    remaining = area;
    const int width = font.textWidth(text);
    rect = placement.computeRect(area, width, font.textHeight(), &remaining);
    return remaining.left <= remaining.right && width <= area.width();
}

STextLayout layoutText(const std::string& text, const PegFont& fontIn,
                       const CUIFPlacement& placement, const PegRect& area)
{
    STextLayout laid;
    const PegFont* font = &fontIn;
    laid.font = font;
    PegRect rect;
    if (layoutOneLine(text.c_str(), *font, placement, area, rect, laid.remaining))
    {
        laid.lines.assign(1, text);
        laid.lefts.assign(1, rect.left);
        laid.rect = rect;
        return laid;
    }
    // An offset narrows the area only on the side the text is aligned to; centred text wraps in
    // the full extent. The placing further down starts from the unreduced area again.
    PegRect work = area;
    if (placement.getHorizontalAlign() == CUIFPlacement::eLeft)
        work.left = static_cast<int16_t>(work.left + placement.getHorizontalOffset());
    else if (placement.getHorizontalAlign() == CUIFPlacement::eRight)
        work.right = static_cast<int16_t>(work.right - placement.getHorizontalOffset());
    if (placement.getVerticalAlign() == CUIFPlacement::eTop)
        work.top = static_cast<int16_t>(work.top + placement.getVerticalOffset());
    else if (placement.getVerticalAlign() == CUIFPlacement::eBottom)
        work.bottom = static_cast<int16_t>(work.bottom - placement.getVerticalOffset());
    int wrapWidth = work.width(), wrapHeight = work.height();
    const PegFont* previous = nullptr;
    std::vector<std::string> lines;
    for (;;)
    {
        const bool wrapped = wrapText(text.c_str(), *font, wrapWidth, wrapHeight, lines);
        // The second condition ends the search when no smaller font is left. Starting at font 2
        // with nothing fitting, the tries are 2, 1, 0 and 0 again, and the last is taken although
        // it is too big.
        if ((wrapWidth <= work.width() && wrapHeight <= work.height()) || font == previous)
        {
            // wrapText adds no lines when the text fits whole, as can happen after a step to a
            // smaller font.
            if (!wrapped)
                lines.assign(1, text);
            break;
        }
        // wrapText appends, so lines of the rejected font would otherwise stay in front.
        lines.clear();
        previous = font;
        if (const PegFont* smaller = getPreviousFont(font))
            font = smaller;
    }
    laid.font = font;
    for (const std::string& line : lines)
    {
        // Each line is placed from the full area with the height of the whole block, not of one
        // line; only the width differs between the calls.
        laid.remaining = area;
        const PegRect placed =
            placement.computeRect(area, font->textWidth(line.c_str()), wrapHeight, &laid.remaining);
        laid.lefts.push_back(placed.left);
        // Starts with no width at the first line's left edge, so the min and max below never take
        // in the default rectangle.
        if (laid.lines.empty())
            laid.rect = PegRect(placed.left, placed.top, placed.left, placed.bottom);
        laid.rect.top = placed.top;
        laid.rect.bottom = placed.bottom;
        laid.rect.left = std::min(laid.rect.left, placed.left);
        laid.rect.right = std::max(laid.rect.right, placed.right);
        laid.lines.push_back(line);
    }
    return laid;
}

bool isCut(const STextLayout& laid, const PegRect& area)
{
    if (laid.font == nullptr || laid.lines.empty())
        return false;
    // Counts lines at the distance they are drawn, without the extra pixel wrapText adds. With top
    // 10, height 12 and three lines the last row is 45, which an area ending at 45 still shows.
    const int step = laid.font->textHeight();
    const int bottom = laid.rect.top + step * static_cast<int>(laid.lines.size()) - 1;
    if (laid.rect.top < area.top || bottom > area.bottom)
        return true;
    for (const std::string& line : laid.lines)
        if (widthOf(*laid.font, line) > area.width())
            return true;
    return false;
}

bool cutWithEllipsis(STextLayout& laid, const CUIFPlacement& placement, const PegRect& area)
{
    if (!isCut(laid, area))
        return false;
    static const std::string kEllipsis = "...";
    const PegFont& font = *laid.font;
    const int lineHeight = font.textHeight() + 1;
    // At least one line stays, even in an area lower than a line: height 40 with lineHeight 13
    // keeps 3, height 8 keeps 1.
    size_t kept = std::max<size_t>(1, static_cast<size_t>(std::max(0, area.height() / lineHeight)));
    kept = std::min(kept, laid.lines.size());
    // Lowering kept to i + 1 also ends the loop, so the first line that is too wide becomes the
    // last one and gets the ellipsis.
    for (size_t i = 0; i < kept; ++i)
        if (widthOf(font, laid.lines[i]) > area.width())
            kept = i + 1;
    laid.lines.resize(kept);
    std::string& last = laid.lines.back();
    // In an area narrower than the dots the line empties and "..." stands alone.
    while (!last.empty() && widthOf(font, last + kEllipsis) > area.width())
        last.pop_back();
    while (!last.empty() && last.back() == ' ')
        last.pop_back();
    last += kEllipsis;
    const int height = static_cast<int>(kept) * lineHeight;
    laid.lefts.clear();
    for (const std::string& line : laid.lines)
    {
        PegRect left = area;
        const PegRect placed = placement.computeRect(area, widthOf(font, line), height, &left);
        if (laid.lefts.empty())
            laid.rect = placed;
        laid.rect.left = std::min(laid.rect.left, placed.left);
        laid.rect.right = std::max(laid.rect.right, placed.right);
        laid.lefts.push_back(placed.left);
    }
    laid.rect.top = std::max(laid.rect.top, area.top);
    return true;
}

} // namespace UIF
