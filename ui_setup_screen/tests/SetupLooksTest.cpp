// The setup window's look templates, each on a bare button with pictures of the setup window,
// dumped state by state and compared with golden text; and a look naming a picture the setup
// window does not have refused.
//
// golden/setup_look_templates.txt was transcribed from the catalogue before the looks ran, one
// block per template in catalogue order, headed by the template and its picture. The colours as
// RGB565: silver 0xC618 and (128, 255, 255), which the colour setter shows as (160, 240, 245),
// 0xA79E; every picture keyed white.
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"

#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/tests/WindowTestSupport.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace setuplookstest
{

using UICKR7::CUIWinSetupLooks;

TEST(SetupLooks, EachTemplateOnABareButtonDumpsAsTheCatalogue)
{
    struct SCase
    {
        const char* name;
        std::vector<const char*> bitmaps;
    };
    const SCase cases[] = {
        {"Plain", {}},
        {"Icon", {"SEWINGMACHINE"}},
        {"Menu", {"LCD"}},
    };
    const auto& templates = CUIWinSetupLooks::getTemplates();
    ASSERT_EQ(std::size(cases), templates.size());
    std::string text;
    for (size_t i = 0; i < templates.size(); ++i)
    {
        const SCase& c = cases[i];
        EXPECT_STREQ(c.name, templates[i].name);
        const UICKR7::SLook look = c.bitmaps.empty()
                                       ? CUIWinSetupLooks::look(c.name)
                                       : CUIWinSetupLooks::look(c.name, {c.bitmaps[0]});
        UIF::CUIFActionButton button(0, 0, 40, 35);
        UICKR7::CWindowBuilder::applyLook(UICKR7::CUIWinSetupLayout::layout(), look, &button);
        text += std::string("look ") + c.name;
        for (const char* bitmap : c.bitmaps)
            text += std::string(" ") + bitmap;
        const std::string dump = UICKR7::CWindowDump::dump(&button);
        text += "\n" + dump.substr(dump.find('\n') + 1);
    }
    windowtest::expectGoldenText(text, "setup_look_templates", "ui_setup_screen/tests/golden");
}

TEST(SetupLooksDeathTest, APictureTheSetupWindowDoesNotHaveIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A sewing window's picture.
    EXPECT_DEATH(CUIWinSetupLooks::custom("s0:k1 FB=bmp:SINGLEMODE(1,0,1,0,0)"),
                 "setup look names a picture the window does not have");
    EXPECT_DEATH(CUIWinSetupLooks::look("Menu", {"SINGLEMODE"}),
                 "setup look given a picture the window does not have");
}

} // namespace setuplookstest
