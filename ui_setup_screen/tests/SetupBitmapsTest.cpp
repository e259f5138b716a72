// The setup window's bitmap factories, and its pictures as the build ships them in
// "ui_graphics.zip": the factory table against the window's list, the providers the factories
// make, each picture as ImageMagick decodes it (transparent corners, no opaque pixel in a key
// colour any window gives its name, sizes that fit every place of every window that shows it,
// families drawn alike, the presser-foot cards' parts meeting), and the shipped pictures drawn
// through the framework over a fill into the in-memory screen.
#include "ui_setup_screen/UICKR7/CUIWinSetupBitmaps.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"

#include "ui_framework/tests/ShippedPictures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using UICKR7::CUIWinSetupBitmaps;

namespace setupbitmapstest
{

using namespace shippedpictures;

// The window's list of pictures in factory order (factories 1 to 92), as the window's
// description gives it.
const char* const WindowList =
    "LCD TOUCH_CALIBRATION AS5-A AS0-1 TAV_RESET_SETTINGS EYE_OPEN AUDIO_ON TAV_UPDATE_SOFTWARE "
    "ESC AS1-G BOBBIN_WINDING HOURGLASS_SMALL AS0-5 BRIGHTNESS MINUS PLUS TAV_RESET "
    "KNOBSTITCHWIDTH TAV_WELCOME_TEXT OK LIGHT OFF KNOBSTITCHLENGTH ARROW_UP_ENABLED "
    "ARROW_UP_DISABLED ARROW_DOWN_ENABLED ARROW_DOWN_DISABLED PREVIOUS_PAGE_ENABLED "
    "PREVIOUS_PAGE_DISABLED NEXT_PAGE_ENABLED NEXT_PAGE_DISABLED GAUGH THREADTENSIONOFFSET "
    "TIEUPSTITCHES SECURINGFUNCTIONPROG SRC_3C9 PRESSERFOOT_BIG ARROW_SMALL_UP NEEDLEDOWN_SMALL "
    "NEEDLEUP_SMALL STANDARDNEEDLE THREADCUTTERBUTTON FUSS NADEL B2374 HEIGHT SW_KNOB_SL_KNOB "
    "NEEDLE SCROLLUP SCROLL_UP_DISABLED SCROLLDOWN SCROLL_DOWN_DISABLED LANGUAGES AS1-B "
    "DEALERDATA DEALERFIRSTNAME DEALERLASTNAME DEALERTELEPHONENUMBER DEALERMOBILENUMBER "
    "MEMORYSTICK TAV_RESET_SETTINGS_TEXT DELETE TAV_DELETE_USER_DATA TAV_RESET_SWG_SETTINGS "
    "TAV_RESET_ALL_SETTINGS TAV_RESET_WFC SWG_DELETE_PERSONAL_PROGRAM TAV_FREE_CAPACITY "
    "ARROW_SMALL_RIGHT TRASHCAN_OPENED TRASHCAN_CAP EBY_DELETE_MY_DESIGNS QUESTIONMARK "
    "EBY_DELETE_MEMORY_STICK TAV_RESET_EBY_SETTINGS SELECT_STITCH AUDIO_OFF SELECT_FUNCTION "
    "ZLT_FABRIC_MOVED_TOO_FAST PUNCHING_MODE EYE_CLOSE THREAD_BREAKAGE_1 THREAD_BREAKAGE_2 "
    "LOWER_BOBBIN LOWER_BOBBIN_EMPTY TAV_THREADTENSION_MONITOR1 TAV_THREADTENSION_MONITOR2 "
    "ARROW_RIGHT_ENABLED PRESSER_FOOT_9XZ TAV_CALIBRATE_BUTTONHOLE_FOOT B2378 SEWINGMACHINE";

const CWindowPictures& windowPictures()
{
    static const CWindowPictures pictures(WindowList);
    return pictures;
}

const std::vector<std::string>& windowNames()
{
    return windowPictures().names();
}

// Every key colour a window gives a name: the setup window's own; white, which every other
// window that shows a setup picture gives it (the message box its trash can, the sewing window
// its question mark); and red for the three the service window keys red.
std::set<uint16_t> keysOf(const std::string& name)
{
    std::set<uint16_t> keys{White};
    for (const UICKR7::SBitmapName& bitmap : CUIWinSetupBitmaps::getTable())
        if (name == bitmap.name)
            keys.insert(UIF::makeRgb565(bitmap.r, bitmap.g, bitmap.b));
    if (name == "MEMORYSTICK" || name == "EYE_OPEN" || name == "EYE_CLOSE")
        keys.insert(Red);
    return keys;
}

const CDecoded& decoded(const std::string& name)
{
    return windowPictures().decoded(name);
}

TEST(SetupBitmapFactories, FollowTheWindowsListWithItsThreeRedKeys)
{
    std::vector<std::string> names;
    std::set<std::string> red;
    for (const UICKR7::SBitmapName& bitmap : CUIWinSetupBitmaps::getTable())
    {
        names.push_back(bitmap.name);
        EXPECT_TRUE(bitmap.keyed) << bitmap.name;
        const uint16_t key = UIF::makeRgb565(bitmap.r, bitmap.g, bitmap.b);
        EXPECT_TRUE(key == White || key == Red) << bitmap.name;
        if (key == Red)
            red.insert(bitmap.name);
    }
    EXPECT_EQ(names, windowNames());
    EXPECT_EQ(red, (std::set<std::string>{"TRASHCAN_OPENED", "TRASHCAN_CAP", "QUESTIONMARK"}));
    EXPECT_EQ(CUIWinSetupBitmaps::getFactory(CUIWinSetupBitmaps::FactoryCount), nullptr);
    EXPECT_EQ(CUIWinSetupBitmaps::findFactory("NO_SUCH_PICTURE"), nullptr);
    EXPECT_EQ(CUIWinSetupBitmaps::findFactory(nullptr), nullptr);
    EXPECT_EQ(CUIWinSetupBitmaps::findFactory("SEWINGMACHINE"), CUIWinSetupBitmaps::getFactory(92));
}

TEST(SetupBitmapFactories, EachCallMakesAProviderOfItsOwnWithTheNameAndKey)
{
    CShippedFactory streams;
    expectEachCallMakesAProviderOfItsOwn<CUIWinSetupBitmaps>();
    // Made, not loaded: a page that is never shown never reads its pictures.
    EXPECT_TRUE(streams.asked.empty());
}

TEST(SetupPictures, EachNameIsShippedOnceAndDecodesWithATransparentGroundAndNoKeyColour)
{
    std::map<std::string, int> members = archiveStems();
    for (const std::string& name : windowNames())
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(members[name], 1);
        expectTransparentGroundAndNoKeyColour(decoded(name), keysOf(name));
    }
    // The machine finds a name regardless of case: the fabric advisor's buttonhole foot is the
    // same picture.
    EXPECT_EQ(readFile(memberOf("presser_foot_9XZ")), readFile(memberOf("PRESSER_FOOT_9XZ")));
}

// The places that bound a picture, in every window that shows it: exact sizes where a picture
// fills its place, else the largest it may be. A button (kinds 4 and 6) keeps its 2-pixel frame
// free, a framed panel (kinds 2 and 7) its 1-pixel frame; a panel of kind 1 lends its whole
// rectangle. The service window's 55 x 50 tiles set their letter at the top left: a picture no
// wider than 34 leaves it the tile's first 10 columns.
TEST(SetupPictures, FitEveryPlaceOfEveryWindowThatShowsThem)
{
    const std::vector<SPlace> places{
        // The main menu's 90 x 50 buttons; the software update's 90 x 50 start button.
        {{"LCD", "TOUCH_CALIBRATION", "AS5-A", "AS0-1", "TAV_RESET_SETTINGS", "TAV_UPDATE_SOFTWARE",
          "AS0-5"},
         86,
         46,
         false},
        // The page icons beside the dialog bars: 45 x 33, 48 x 39, 44 x 38, 40 x 38, 76 x 39,
        // 55 x 40; the service tiles (AS5-A, AS1-B, B2378).
        {{"LCD"}, 45, 33, false},
        {{"TOUCH_CALIBRATION"}, 48, 39, false},
        {{"AS5-A", "AS1-B", "B2378"}, 34, 38, false},
        {{"AS0-5"}, 40, 38, false},
        {{"TAV_RESET_SETTINGS"}, 76, 39, false},
        // The eyes: the 48 x 40 monitor switches of both windows; in the menu button 9 pixels,
        // the eye, 9 pixels and the 24-pixel loudspeaker within 86; on the sub-card icons the
        // loudspeaker, 10 pixels and the eye within 76.
        {{"EYE_OPEN", "EYE_CLOSE"}, 42, 36, false},
        // The restore screen's 53 x 31 panel; the 94 x 35 log buttons (31 high).
        {{"MEMORYSTICK"}, 53, 31, false},
        {{"THREAD_BREAKAGE_1", "THREAD_BREAKAGE_2"}, 48, 40, false},
        // The 60 x 47 animation cards; the service window's 79 x 50 panel after "OFF" (24)
        // 4 pixels from its frame.
        {{"LOWER_BOBBIN"}, 49, 47, false},
        {{"LOWER_BOBBIN_EMPTY"}, 60, 47, false},
        // The 33 x 32 thread cutter switch; the service window's 35 x 35 key indicator.
        {{"SRC_3C9"}, 29, 28, false},
        // The 46 x 46 framed start/stop indicator.
        {{"B2378"}, 44, 44, false},
        // Left of the bar at x 43 in its 38-pixel box, 6 pixels from the frame.
        {{"BRIGHTNESS"}, 36, 36, false},
        {{"TAV_WELCOME_TEXT"}, 240, 20, true},
        // The pink and silver 40 x 35 keys; the machine page's 32 x 32 scroll keys.
        {{"ARROW_UP_ENABLED", "ARROW_UP_DISABLED", "ARROW_DOWN_ENABLED", "ARROW_DOWN_DISABLED",
          "ESC", "OK", "PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED", "NEXT_PAGE_ENABLED",
          "NEXT_PAGE_DISABLED", "HOURGLASS_SMALL", "BOBBIN_WINDING", "DELETE"},
         36,
         31,
         false},
        {{"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLDOWN", "SCROLL_DOWN_DISABLED"}, 28, 28, false},
        // The 33 x 32 keys.
        {{"NEEDLEDOWN_SMALL", "NEEDLEUP_SMALL", "MINUS", "PLUS", "OFF"}, 29, 28, false},
        {{"TIEUPSTITCHES"}, 51, 28, false},
        {{"SECURINGFUNCTIONPROG"}, 30, 35, false},
        {{"THREADCUTTERBUTTON"}, 31, 36, false},
        // The presser-foot cards' parts fill their panels.
        {{"FUSS"}, 24, 58, true},
        {{"NADEL"}, 26, 62, true},
        {{"B2374"}, 55, 59, true},
        {{"HEIGHT"}, 9, 18, true},
        // Right of the big buttons' pictures (left 20): 288 - 4 - 20 - 40 - 3.
        {{"TAV_RESET_SETTINGS_TEXT", "TAV_DELETE_USER_DATA"}, 221, 56, false},
        // The 90 x 80 reset keys and the 291 x 91 framed question.
        {{"TAV_RESET_SWG_SETTINGS", "TAV_RESET_ALL_SETTINGS", "TAV_RESET_WFC"}, 86, 76, false},
        {{"TAV_RESET_EBY_SETTINGS"}, 289, 89, false},
        // After the 20-pixel trash can 5 pixels in on the 288 x 40 delete key; the 277 x 30
        // title of its question.
        {{"SWG_DELETE_PERSONAL_PROGRAM"}, 259, 30, false},
        {{"EBY_DELETE_MY_DESIGNS", "EBY_DELETE_MEMORY_STICK"}, 277, 30, true},
        // Left of the beep key at x 176 in the 230 x 50 box, 16 pixels from its frame.
        {{"SELECT_STITCH", "SELECT_FUNCTION", "ZLT_FABRIC_MOVED_TOO_FAST"}, 158, 48, false},
        {{"TAV_THREADTENSION_MONITOR1", "TAV_THREADTENSION_MONITOR2"}, 72, 47, false},
        // Beside the step's digit in its 30 x 33 panel.
        {{"ARROW_RIGHT_ENABLED"}, 22, 33, false},
        // 4 pixels into the 157 x 46 framed foot box, left of its words at x 51.
        {{"PRESSER_FOOT_9XZ"}, 46, 44, false},
        {{"TAV_CALIBRATE_BUTTONHOLE_FOOT"}, 104, 40, false},
        {{"SEWINGMACHINE"}, 44, 31, false},
        // The shipped pictures drawn again for the setup window: the foot left of its small
        // arrow (30 - 2 - 6 wide; the violated conditions' 26 x 28 panels); the standard needle
        // left of a count; the needle's 32 x 36 panel; the trash can's arrow, can and lid.
        {{"PRESSERFOOT_BIG"}, 22, 28, false},
        {{"STANDARDNEEDLE"}, 17, 28, false},
        {{"NEEDLE"}, 32, 36, false},
        {{"ARROW_SMALL_RIGHT"}, 18, 7, false},
        {{"TRASHCAN_OPENED"}, 30, 23, false},
        {{"TRASHCAN_CAP"}, 30, 13, false},
        {{"QUESTIONMARK"}, 33, 33, false},
        // The pictures the setup window shows as other windows drew them. The loudspeakers:
        // 48 x 40 keys, beside the eye in the menu button and on the sub-card icons.
        {{"AUDIO_ON", "AUDIO_OFF"}, 34, 36, false},
        {{"AS1-G"}, 40, 38, false},
        {{"TAV_RESET"}, 51, 28, false},
        {{"LIGHT"}, 29, 34, false},
        {{"KNOBSTITCHWIDTH", "KNOBSTITCHLENGTH"}, 29, 34, false},
        {{"SW_KNOB_SL_KNOB"}, 38, 35, false},
        // Left of the value bars at x 35 in the 41-pixel boxes, 3 and 6 pixels from the frame.
        {{"GAUGH"}, 31, 39, false},
        {{"THREADTENSIONOFFSET"}, 28, 39, false},
        // At the bottom right of the 30 x 32 foot icon, 2 and 8 pixels in.
        {{"ARROW_SMALL_UP"}, 8, 24, false},
        {{"TAV_FREE_CAPACITY"}, 98, 30, false},
        {{"PUNCHING_MODE"}, 53, 108, false},
        {{"LANGUAGES"}, 99, 33, true},
        {{"DEALERDATA"}, 95, 40, false},
        {{"DEALERFIRSTNAME", "DEALERLASTNAME", "DEALERTELEPHONENUMBER", "DEALERMOBILENUMBER"},
         60,
         36,
         false},
    };
    const std::set<std::string> bounded = expectFit(windowPictures(), places);
    // Every picture of the window has its case.
    for (const std::string& name : windowNames())
        EXPECT_EQ(bounded.count(name), 1u) << name;
}

// A disabled arrow is its arrow in one grey: the same pixels opaque. The two frames of an
// animation are one size and differ.
TEST(SetupPictures, FamiliesAreDrawnAsFamilies)
{
    const std::pair<const char*, const char*> arrows[] = {
        {"ARROW_UP_ENABLED", "ARROW_UP_DISABLED"}, {"ARROW_DOWN_ENABLED", "ARROW_DOWN_DISABLED"}};
    for (const auto& [enabled, disabled] : arrows)
    {
        SCOPED_TRACE(disabled);
        expectOneGreyForm(decoded(enabled), decoded(disabled), false);
    }
    const std::pair<const char*, const char*> frames[] = {
        {"THREAD_BREAKAGE_1", "THREAD_BREAKAGE_2"},
        {"LOWER_BOBBIN", "LOWER_BOBBIN_EMPTY"},
        {"TAV_THREADTENSION_MONITOR1", "TAV_THREADTENSION_MONITOR2"},
        {"EYE_OPEN", "EYE_CLOSE"}};
    for (const auto& [first, second] : frames)
    {
        SCOPED_TRACE(second);
        EXPECT_EQ(decoded(first).width, decoded(second).width);
        EXPECT_EQ(decoded(first).height, decoded(second).height);
        EXPECT_NE(decoded(first).rgba, decoded(second).rgba);
    }
}

// The presser-foot cards stand the foot (24 x 58) and the needle (26 x 62) at one x, both
// bottom-aligned in panels of their size: the foot's sole is its last row, the needle's point
// its last row, and the point falls within the sole's columns, so a lowered needle goes through
// the foot. The levitation scene's fabric lies under the sole of the lowered foot (row 57).
TEST(SetupPictures, FootAndNeedleMeetInThePresserFootCards)
{
    const CDecoded& foot = decoded("FUSS");
    const CDecoded& needle = decoded("NADEL");
    std::set<int> sole;
    for (int x = 0; x < foot.width; ++x)
        if (foot.opaque(x, foot.height - 1))
            sole.insert(x);
    ASSERT_FALSE(sole.empty());
    std::set<int> point;
    for (int x = 0; x < needle.width; ++x)
        if (needle.opaque(x, needle.height - 1))
            point.insert(x);
    ASSERT_FALSE(point.empty());
    EXPECT_LE(point.size(), 2u);
    for (int x : point)
        EXPECT_EQ(sole.count(x), 1u) << "point column " << x;
    const CDecoded& scene = decoded("B2374");
    for (int x = 0; x < scene.width; ++x)
        EXPECT_TRUE(scene.opaque(x, 57)) << x;
}

using SetupPicturesDrawn = CPicturesDrawnTest;

TEST_F(SetupPicturesDrawn, RedKeyedPicturesShowTheirDrawingWhole)
{
    for (const char* name : {"TRASHCAN_CAP", "TRASHCAN_OPENED"})
    {
        SCOPED_TRACE(name);
        const CDecoded& picture = decoded(name);
        show(CUIWinSetupBitmaps::findFactory(name), picture.width, picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                ASSERT_EQ(shown(x, y), picture.opaque(x, y) ? picture.rgb565(x, y) : Fill)
                    << x << "," << y;
        EXPECT_EQ(factory.asked[name], 1);
    }
}

TEST_F(SetupPicturesDrawn, QuestionMarkShowsThePixelsItShowsInTheSewingWindow)
{
    const CDecoded& picture = decoded("QUESTIONMARK");
    show(CUIWinSetupBitmaps::findFactory("QUESTIONMARK"), picture.width, picture.height, 0x8410);
    const std::vector<uint16_t> setup = shownPixels(picture.width, picture.height);
    show(UICKR7::CUIWinSewingBitmaps::findFactory("QUESTIONMARK"), picture.width, picture.height,
         0x8410);
    EXPECT_EQ(setup, shownPixels(picture.width, picture.height));
}

// Two widgets with one name hold two providers, and each decodes its picture once, however
// often it is drawn.
TEST_F(SetupPicturesDrawn, EscInTwoWidgetsIsDecodedOncePerProvider)
{
    const CUIWinSetupBitmaps::Factory esc = CUIWinSetupBitmaps::findFactory("ESC");
    for (int16_t x : {10, 60})
    {
        auto* button = new UIF::CUIFPanel(x, 100, 40, 35);
        UIF::CUIFVisualAspect* aspect =
            kitwindow::look(button, 1, UIF::CUIFColor(Fill), UIF::CUIFColor());
        UIF::TUIFRef<UIF::IUIFBitmapProvider> provider(esc());
        aspect->getFixedBitmap()->setBitmap(provider.get(), UIF::CUIFPlacement(1, 0, 1, 0, false));
        window->add(button, false);
    }
    kit.pm->draw();
    EXPECT_EQ(factory.asked["ESC"], 2);
    window->invalidate();
    kit.pm->draw();
    kit.pm->draw();
    EXPECT_EQ(factory.asked["ESC"], 2);
    // Both show the one picture.
    for (int y = 100; y < 135; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(kit.screen.getPixel(10 + x, y), kit.screen.getPixel(60 + x, y));
}

TEST_F(SetupPicturesDrawn, NoPictureAndAMissingNameDrawNothingAndTheNameIsAskedForAgain)
{
    UIF::CUIFVisualAspect* none = show(CUIWinSetupBitmaps::getFactory(0), 20, 20);
    EXPECT_EQ(none->getFixedBitmap()->getProvider(), nullptr);
    EXPECT_EQ(shownPixels(20, 20), std::vector<uint16_t>(400, Fill));

    auto missing = []() -> UIF::IUIFBitmapProvider* {
        auto* provider = new UIF::CUIFLoadableBitmapProvider("NOT_SHIPPED", nullptr);
        provider->setTransparentColor(255, 255, 255);
        return provider;
    };
    show(missing, 20, 20);
    EXPECT_EQ(shownPixels(20, 20), std::vector<uint16_t>(400, Fill));
    const int asked = factory.asked["NOT_SHIPPED"];
    EXPECT_GE(asked, 1);
    window->invalidate();
    kit.pm->draw();
    EXPECT_GT(factory.asked["NOT_SHIPPED"], asked);
}

} // namespace setupbitmapstest
