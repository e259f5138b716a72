// The setup window's look templates, read by the windows' reader of the look notation over the
// setup window's bitmaps.
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"

#include "ui_setup_screen/UICKR7/CUIWinSetupBitmaps.h"

namespace UICKR7
{

namespace
{

bool hasPicture(const char* name)
{
    return CUIWinSetupBitmaps::findFactory(name) != nullptr;
}

const CWindowLooks& catalogue()
{
    static const CWindowLooks looks("setup", CUIWinSetupLooks::getTemplates(), hasPicture);
    return looks;
}

} // namespace

const std::vector<CUIWinSetupLooks::STemplate>& CUIWinSetupLooks::getTemplates()
{
    // The setup window does not count the looks that follow a template (0): its pages come one
    // by one.
    static const std::vector<STemplate> templates{
        {"Plain", 0, "s0:k1"},
        {"Icon", 0, "s0:k1 FB=bmp:B(1,0,1,0,0)"},
        {"Menu", 0,
         "s0:k4 fill=565:0xc618 FB=bmp:B(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) FB=bmp:B(1,0,1,0,0)"},
    };
    return templates;
}

SLook CUIWinSetupLooks::look(const char* templateName, std::initializer_list<const char*> bitmaps,
                             const char* text)
{
    return catalogue().look(templateName, bitmaps, text);
}

SLook CUIWinSetupLooks::custom(const char* notation)
{
    return catalogue().custom(notation);
}

} // namespace UICKR7
