// The fonts of the looks and the text layout that fits a text into an area. Fonts 0 (smallest)
// to 5 come from the one registered font provider (the application's font loader), else from the
// kit's default fonts. Window thread only.
#pragma once

#include "platform/peg/PegRect.h"
#include "ui_framework/UIF/CUIFPlacement.h"

#include <string>
#include <vector>

struct PegFont;

namespace UIF
{

class IUIFFontProvider
{
public:
    // Registers this provider; a second registration is a broken invariant.
    IUIFFontProvider();
    // Clears the registration.
    virtual ~IUIFFontProvider();
    IUIFFontProvider(const IUIFFontProvider&) = delete;
    IUIFFontProvider& operator=(const IUIFFontProvider&) = delete;

    virtual const PegFont* getFont(int index) = 0;
};

void registerFontProvider(IUIFFontProvider* provider);
IUIFFontProvider* getFontProvider();

// Font index (0 to 5): the provider's, else the default table's; null when there is none.
const PegFont* getFont(int index);
// The font one index below font's among 0 to 5; font 0 gives itself; a font that is none of the
// six gives font 5.
const PegFont* getPreviousFont(const PegFont* font);

// Breaks text into lines no wider than width where it can: at the last space, '-', '/', '\' or
// '_' that fits, else at the first space, '-', '/' or '_' or the start of an "&#" entity after
// the fitting part; a word without such a break stays one over-long line. Every line takes at
// least one character, so the layout always ends. When the whole text fits, width and height
// become its own, no lines are made and false is returned; otherwise width becomes the widest
// line's, height the lines' (each the height of "A" plus 1), and true is returned.
bool wrapText(const char* text, const PegFont& font, int& width, int& height,
              std::vector<std::string>& lines);

// A text as a widget lays it out in an area: on one line where the placement leaves room for it
// and it is no wider than the area; else wrapped inside the area less the placement's offsets,
// with smaller fonts while the lines do not fit, down to the smallest. The lines are drawn one
// font height apart from the rectangle's top, each placed across on its own.
struct STextLayout
{
    const PegFont* font = nullptr;
    std::vector<std::string> lines;
    // Where each line starts across.
    std::vector<int16_t> lefts;
    // The whole text: its lines' widest width and their height as the wrapping measures them.
    PegRect rect;
    // What the placement leaves of the area (after the last line when wrapped).
    PegRect remaining;
};
STextLayout layoutText(const std::string& text, const PegFont& font, const CUIFPlacement& placement,
                       const PegRect& area);
// The first step of layoutText: the text placed on one line in the font (rect) and what the
// placement leaves of the area (remaining); true when that line is the layout.
bool layoutOneLine(const char* text, const PegFont& font, const CUIFPlacement& placement,
                   const PegRect& area, PegRect& rect, PegRect& remaining);
// Whether a layout shows less than its text inside the area: lines below or above the area, or a
// line wider than it (a word without a break).
bool isCut(const STextLayout& laid, const PegRect& area);
// A cut layout made to end in "...": the lines that fit the area's height are kept, the last of
// them (or the first too wide) shortened until it fits with the ellipsis, and the kept lines
// placed again in the area. False, and the layout unchanged, when nothing is cut.
bool cutWithEllipsis(STextLayout& laid, const CUIFPlacement& placement, const PegRect& area);

} // namespace UIF
