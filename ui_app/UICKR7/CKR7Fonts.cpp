/*
 * Picks a font for an index from three page chains kept in one process-wide record. The first
 * request loads them and hangs the single Japanese chain behind the last page of both others, so
 * those two share it. Releasing therefore has to undo the links first, and it leaves the record
 * ready for a new load.
 */
#include "ui_app/UICKR7/CKR7Fonts.h"

#include "platform/peg/PegDefaultFonts.h"
#include "ui_utilities/UICUtil/UICUtilFontLoader.h"

namespace UICKR7
{

namespace
{

struct SFonts
{
    PegFont* normal = nullptr;
    PegFont* bold = nullptr;
    PegFont* japanese = nullptr;
    // The last own page of each, to which the Japanese pages are linked.
    PegFont* normalLast = nullptr;
    PegFont* boldLast = nullptr;
    bool normalTried = false;
    bool boldTried = false;
    bool japaneseTried = false;
};

SFonts& fonts()
{
    static SFonts s_fonts;
    return s_fonts;
}

// Null in gives null out, so a font that failed to load has no last page to link to.
PegFont* lastPage(PegFont* font)
{
    while (font != nullptr && font->next != nullptr)
        font = const_cast<PegFont*>(font->next);
    return font;
}

} // namespace

const PegFont* CKR7Fonts::getFont(int index)
{
    SFonts& f = fonts();
    if (!f.normalTried)
    {
        // Set before loading, so a file that fails is not read again at every request.
        f.normalTried = true;
        f.normal = UICUtil::loadFont(NORMAL_FILE);
        f.normalLast = lastPage(f.normal);
    }
    if (!f.boldTried)
    {
        f.boldTried = true;
        f.bold = UICUtil::loadFont(BOLD_FILE);
        f.boldLast = lastPage(f.bold);
    }
    // This has to follow the two loads above, whose last pages it links to.
    if (!f.japaneseTried)
    {
        f.japaneseTried = true;
        f.japanese = UICUtil::loadFont(JAPANESE_FILE);
        if (f.japanese != nullptr)
        {
            if (f.normalLast != nullptr)
                f.normalLast->next = f.japanese;
            if (f.boldLast != nullptr)
                f.boldLast->next = f.japanese;
        }
    }
    const PegFont* chosen = index >= 3 && index <= 5 ? f.bold : f.normal;
    return chosen != nullptr ? chosen : pegBuiltinFont();
}

void CKR7Fonts::forgetFonts()
{
    SFonts& f = fonts();
    // The Japanese pages hang off both chains: cut them loose before each chain goes.
    if (f.normalLast != nullptr)
        f.normalLast->next = nullptr;
    if (f.boldLast != nullptr)
        f.boldLast->next = nullptr;
    UICUtil::releaseFont(f.normal);
    UICUtil::releaseFont(f.bold);
    UICUtil::releaseFont(f.japanese);
    f = SFonts();
}

} // namespace UICKR7
