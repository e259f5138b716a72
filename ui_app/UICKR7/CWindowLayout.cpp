/*
 * Makes the values a window's table is put together from: colours, the looks of single states, and
 * rows joined from separately numbered parts. An aspect's setters only record what they are given
 * and return the same aspect, so calls chain. Kept texts are the one state shared between callers,
 * behind a lock.
 */
#include "ui_app/UICKR7/CWindowLayout.h"

#include "ui_framework/UIF/CUIFColor.h"

#include <deque>
#include <mutex>
#include <string>

namespace UICKR7
{

SColour rgb565(uint16_t value)
{
    SColour c;
    c.form = SColour::eRGB565;
    c.value = value;
    return c;
}

SColour rgb(int r, int g, int b)
{
    SColour c;
    c.form = SColour::eRGB;
    c.r = static_cast<uint8_t>(r);
    c.g = static_cast<uint8_t>(g);
    c.b = static_cast<uint8_t>(b);
    return c;
}

SColour noColour()
{
    SColour c;
    c.form = SColour::eNone;
    return c;
}

void SColour::applyTo(UIF::CUIFColor& colour) const
{
    // An unset colour matches no branch and leaves the target untouched, whereas eNone switches it
    // off.
    if (form == eRGB565)
        colour.setRGB565(value);
    else if (form == eRGB)
        colour.setRGB(r, g, b);
    else if (form == eNone)
        colour.setEnabled(false);
}

const char* keptText(std::string_view text)
{
    static std::mutex mutex;
    // A deque does not move its elements when one is added at the end, so pointers handed out
    // earlier stay valid; a vector could move short strings along with their characters.
    static std::deque<std::string> store;
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::string& kept : store)
        if (kept == text)
            return kept.c_str();
    return store.emplace_back(text).c_str();
}

SAspect& SAspect::fill(SColour colour)
{
    fillColour = colour;
    return *this;
}

SAspect& SAspect::frame(SColour colour)
{
    frameColour = colour;
    return *this;
}

SAspect& SAspect::text(const char* literal, const UIF::CUIFPlacement& placement, SColour colour,
                       int font)
{
    fixedText = {true, literal, placement, colour, font, false};
    return *this;
}

SAspect& SAspect::modelText(const UIF::CUIFPlacement& placement, SColour colour, int font)
{
    // Replaces the whole slot, ellipsis included, so modelTextCutWithEllipsis must come after this
    // call in a chain.
    modelTextSlot = {true, nullptr, placement, colour, font, false};
    return *this;
}

SAspect& SAspect::modelTextCutWithEllipsis()
{
    modelTextSlot.ellipsis = true;
    return *this;
}

SAspect& SAspect::bitmap(const char* name, const UIF::CUIFPlacement& placement)
{
    fixedBitmap = {true, name, placement};
    return *this;
}

SAspect& SAspect::modelBitmap(const char* name, const UIF::CUIFPlacement& placement)
{
    modelBitmapSlot = {true, name, placement};
    return *this;
}

SAspect& SAspect::derivedFromNormal(EDisabledDerivation when)
{
    derivation = when;
    return *this;
}

int CWindowLayout::appendPart(std::vector<SWidget>& widgets, const std::vector<SWidget>& part,
                              int parent, int zeroDeck)
{
    // With 10 rows already there, the part's row 3 under its row 1 becomes row 13 under row 11.
    const int offset = static_cast<int>(widgets.size());
    // Zero means no reference here and must stay zero, or it would point at the last row before
    // the part.
    auto shifted = [offset](int row) { return row == 0 ? 0 : row + offset; };
    for (SWidget row : part)
    {
        row.number += offset;
        row.parent = row.parent == 0 ? parent : row.parent + offset;
        row.modelOf = shifted(row.modelOf);
        row.scrollBack = shifted(row.scrollBack);
        row.scrollForward = shifted(row.scrollForward);
        for (SAction& action : row.actions)
            if (action.kind == SAction::eSelectPage)
                action.deck = action.deck == 0 ? zeroDeck : action.deck + offset;
        widgets.push_back(row);
    }
    return offset + 1;
}

} // namespace UICKR7
