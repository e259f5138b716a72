// The sewing window's bitmap factories, and its pictures as the build ships them in
// "ui_graphics.zip": the factory table against the window's list, the providers the factories
// make, each picture as ImageMagick decodes it (transparent corners, no opaque pixel in a key
// colour of its name, sizes that fit its places, scale marks where the bars put values), and
// the shipped pictures drawn through the framework over a fill into the in-memory screen.
#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"

#include "ui_framework/tests/ShippedPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using UICKR7::CUIWinSewingBitmaps;

namespace sewingbitmapstest
{

using namespace shippedpictures;

// The window's list of pictures in factory order, as the window's description gives it.
const char* const WindowList =
    "FORBIDDEN SCROLLUP SCROLL_UP_DISABLED SCROLLDOWN SCROLL_DOWN_DISABLED SINGLEMODE COMBIMODE "
    "UPPERLOWERCASE LOWERUPPERCASE BACKSPACE OK ESC SELECTIONBYNUMBER PATTERN_END "
    "TAPERING_STYLE1 TAPERING_STYLE2 TAPERING_STYLE3 TAPERING_STYLE4 NEXT_PAGE_ENABLED "
    "PREVIOUS_PAGE_DISABLED PREVIOUS_PAGE_ENABLED MINUS PLUS TAPERING_FREE_ANGLE SECURITY "
    "PATTERNEND1-9 BALANCE TENSION STP_THREAD_OFFSET_CHANGED PRESSERFOOTPRESSURE PRESSERFOOTUP "
    "WATCH_SMALL PRESSERFOOT FEEDDOGDOWN FEEDDOGUP SECURINGFUNCTION SECURINGATENDFUNCTION "
    "MEMORYSEWING STORE SWGSTITCHLENGTHSCALE SWGSTITCHWIDTHSCALE_5 SWGSTITCHWIDTHSCALE_9 "
    "PATTERNELONGATION MIRRORLEFT-RIGHT MIRRORUP-DOWN LONGSTITCH STITCHCOUNTER PATTERNBEGIN "
    "PATTERNSIZE12 PATTERNSIZE22 PATTERNSIZE13 PATTERNSIZE23 PATTERNSIZE33 LMSSYSTEM RECORDING "
    "MMCOUNTER SWG_CUTTING_SPACE_WIDTH TAPERING_LENGTH DARNING_LENGTH MANUALBUTTONHOLE "
    "SUBDIVIDER SIDEWAY_MOTION_PATTERN SWG_PERMANENT_REVERSE LOWER_THREAD BACKSTEPPING "
    "BACKSTEPPING_RESTORING QUICKREVERSEREQUESTED1 QUICKREVERSEREQUESTED2 PUNCHING_MODE "
    "SWG_LMS_MANUAL SWG_LMS_AUTO SWG_LMS_RECORDING SWG_LMS_AUTO_COUNTER SWG_LMS_COUNTING "
    "SWG_MM_RECORDING SWG_MM_AUTO OPENPOPUP DELETE LOWERPRESSERFOOT NEEDLE_SMALL "
    "SWGSTITCHPOSITION LMR_DEFAULT LMR BALANCE_ORIGINAL BALANCE_BALANCE KNOBSTITCHLENGTH "
    "TAV_RESET BALANCELIGHT UFY_FOOT ARROW_SMALL_RIGHT KNOBSTITCHWIDTH SW_KNOB_SL_KNOB "
    "FABRIC_THICKNESS SUBDIVISION NEEDLELIMITATION WINGNEEDLE TWINHO STANDARDNEEDLE "
    "SECURITYNEEDLELIMITATION STITCHPLATE5.5MM STITCHPLATE0MM STITCHPLATE9MM SWG_SAVE_SETTINGS "
    "SWG_RESET_SETTINGS PERSONALPROGRAMCUSTOMIZE SWGTENSIONSCALE THREAD_TENSION_CARD8 "
    "THREAD_TENSION_CARD7 THREAD_TENSION_CARD6 THREAD_TENSION_CARD5 THREAD_TENSION_CARD4 "
    "THREAD_TENSION_CARD3 THREAD_TENSION_CARD2 THREAD_TENSION_CARD1 AS1-G THREADTENSIONOFFSET "
    "FOLDER LOWERPRESSERFOOT TAV_FREE_CAPACITY LMSBUTTON HANDTOLEFT HANDTORIGHT LMSINDICATOR "
    "BUTTONHOLE_LENGTH LMSBUTTONGREEN SWGFOOTPRESSURESCALE FABRIC_THICKNESS DIRECTIONAL_SEWING "
    "DIRECTORYUP PRESSERFOOT_BIG QUESTIONMARK NEXT_PAGE_DISABLED HOURGLASS_SMALL";

// Every key colour a window gives a name: the sewing window's own (white but for six), and
// those of the setup window (red "QUESTIONMARK") and the service window (red "STORE",
// "KNOBSTITCHWIDTH", "KNOBSTITCHLENGTH"; white "FEEDDOGUP").
std::set<uint16_t> keysOf(const std::string& name)
{
    std::set<uint16_t> keys;
    for (const UICKR7::SBitmapName& bitmap : CUIWinSewingBitmaps::getTable())
        if (name == bitmap.name)
            keys.insert(UIF::makeRgb565(bitmap.r, bitmap.g, bitmap.b));
    if (name == "QUESTIONMARK" || name == "STORE" || name == "KNOBSTITCHWIDTH" ||
        name == "KNOBSTITCHLENGTH")
        keys.insert(Red);
    if (name == "FEEDDOGUP")
        keys.insert(White);
    return keys;
}

const CWindowPictures& windowPictures()
{
    static const CWindowPictures pictures(WindowList);
    return pictures;
}

const std::vector<std::string>& windowNames()
{
    return windowPictures().names();
}

const CDecoded& decoded(const std::string& name)
{
    return windowPictures().decoded(name);
}

TEST(SewingBitmapFactories, FollowTheWindowsListWithItsSixOtherKeys)
{
    const auto& table = CUIWinSewingBitmaps::getTable();
    std::vector<std::string> names;
    std::map<std::string, uint16_t> otherKeys;
    for (const UICKR7::SBitmapName& bitmap : table)
    {
        names.push_back(bitmap.name);
        EXPECT_TRUE(bitmap.keyed) << bitmap.name;
        const uint16_t key = UIF::makeRgb565(bitmap.r, bitmap.g, bitmap.b);
        if (key != White)
            otherKeys[bitmap.name] = key;
    }
    EXPECT_EQ(names, windowNames());
    const std::map<std::string, uint16_t> expected{
        {"PATTERN_END", Green}, {"FEEDDOGUP", Yellow},           {"STORE", Red},
        {"BACKSTEPPING", Red},  {"BACKSTEPPING_RESTORING", Red}, {"QUICKREVERSEREQUESTED2", Red}};
    EXPECT_EQ(otherKeys, expected);
    EXPECT_EQ(CUIWinSewingBitmaps::getFactory(CUIWinSewingBitmaps::FactoryCount), nullptr);
    EXPECT_EQ(CUIWinSewingBitmaps::findFactory("NO_SUCH_PICTURE"), nullptr);
}

TEST(SewingBitmapFactories, EachCallMakesAProviderOfItsOwnWithTheNameAndKey)
{
    expectEachCallMakesAProviderOfItsOwn<CUIWinSewingBitmaps>();
    // The two names of two factories each: alike.
    for (const char* name : {"LOWERPRESSERFOOT", "FABRIC_THICKNESS"})
    {
        std::vector<size_t> places;
        for (size_t i = 0; i < CUIWinSewingBitmaps::NamedCount; ++i)
            if (std::string(CUIWinSewingBitmaps::getTable()[i].name) == name)
                places.push_back(i + 1);
        ASSERT_EQ(places.size(), 2u) << name;
        EXPECT_EQ(CUIWinSewingBitmaps::findFactory(name),
                  CUIWinSewingBitmaps::getFactory(places[0]));
        UIF::TUIFRef<UIF::IUIFBitmapProvider> a(CUIWinSewingBitmaps::getFactory(places[0])());
        UIF::TUIFRef<UIF::IUIFBitmapProvider> b(CUIWinSewingBitmaps::getFactory(places[1])());
        EXPECT_EQ(static_cast<UIF::CUIFLoadableBitmapProvider*>(a.get())->getName(),
                  static_cast<UIF::CUIFLoadableBitmapProvider*>(b.get())->getName());
    }
}

TEST(SewingPictures, EachNameIsShippedOnceAndDecodesWithATransparentGroundAndNoKeyColour)
{
    std::map<std::string, int> members = archiveStems();
    const std::vector<std::string> names = windowNames();
    const std::set<std::string> distinct(names.begin(), names.end());
    ASSERT_EQ(distinct.size(), 131u);
    for (const std::string& name : distinct)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(members[name], 1);
        expectTransparentGroundAndNoKeyColour(decoded(name), keysOf(name));
    }
    // The framework's busy sign stays beside the window's hourglass.
    EXPECT_EQ(members["hourglass_small"], 1);
}

// The places that bound a picture: exact sizes where a picture fills its place, else the
// largest it may be. Buttons of 32 x 32 keep their 2-pixel frame free (28 x 28); the foot in the
// indicator stands in panels down to 16 x 8, the lowering arrow beside it in 12 rows.
TEST(SewingPictures, FitThePlacesThatShowThem)
{
    const std::vector<SPlace> places{
        {{"TAPERING_STYLE1", "TAPERING_STYLE2", "TAPERING_STYLE3", "TAPERING_STYLE4"},
         140,
         121,
         true},
        {{"THREAD_TENSION_CARD1", "THREAD_TENSION_CARD4", "THREAD_TENSION_CARD8"}, 90, 65, true},
        {{"SWGSTITCHWIDTHSCALE_5", "SWGSTITCHWIDTHSCALE_9"}, 78, 22, true},
        {{"SWGSTITCHLENGTHSCALE"}, 30, 86, true},
        {{"SWGTENSIONSCALE"}, 18, 160, true},
        {{"SWGFOOTPRESSURESCALE"}, 30, 161, true},
        {{"SWGSTITCHPOSITION"}, 96, 8, true},
        {{"FEEDDOGDOWN"}, 22, 5, false},
        {{"NEEDLE_SMALL"}, 5, 28, false},
        {{"PRESSERFOOT"}, 16, 8, false},
        {{"LOWERPRESSERFOOT"}, 13, 12, false},
        {{"LMR", "LMR_DEFAULT"}, 92, 8, false},
        {{"STORE"}, 20, 20, false},
        {{"STP_THREAD_OFFSET_CHANGED"}, 18, 15, false},
        {{"QUICKREVERSEREQUESTED1", "QUICKREVERSEREQUESTED2"}, 24, 24, false},
        {{"OK",
          "ESC",
          "MINUS",
          "PLUS",
          "SECURITY",
          "SELECTIONBYNUMBER",
          "BALANCE",
          "SECURINGFUNCTION",
          "SECURINGATENDFUNCTION",
          "NEXT_PAGE_ENABLED",
          "PREVIOUS_PAGE_ENABLED",
          "PREVIOUS_PAGE_DISABLED",
          "SCROLLUP",
          "SCROLLDOWN",
          "DIRECTORYUP",
          "LMSSYSTEM",
          "SINGLEMODE",
          "COMBIMODE",
          "KNOBSTITCHWIDTH",
          "KNOBSTITCHLENGTH",
          "SW_KNOB_SL_KNOB"},
         28,
         28,
         false},
    };
    expectFit(windowPictures(), places);
}

// A disabled arrow is its arrow in grey: the same pixels opaque, all of one grey lighter than
// the arrow. The tension cards grow from card 8 (the lowest tension) to card 1: each shows more
// of its gauge than the one before.
TEST(SewingPictures, FamiliesAreDrawnAsFamilies)
{
    const std::pair<const char*, const char*> arrows[] = {
        {"SCROLLUP", "SCROLL_UP_DISABLED"},
        {"SCROLLDOWN", "SCROLL_DOWN_DISABLED"},
        {"NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED"},
        {"PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED"}};
    for (const auto& [enabled, disabled] : arrows)
    {
        SCOPED_TRACE(disabled);
        expectOneGreyForm(decoded(enabled), decoded(disabled), true);
    }
    int before = 0;
    for (int card = 8; card >= 1; --card)
    {
        const CDecoded& picture = decoded("THREAD_TENSION_CARD" + std::to_string(card));
        int opaque = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                opaque += picture.opaque(x, y);
        EXPECT_GT(opaque, before) << "card " << card;
        before = opaque;
    }
}

// Where the bars end for a value (the framework's bar: a horizontal bar of left L and width W
// fills up to column int(L + W f) - 1, a vertical one of bottom B and height H from row
// int(B - H f) + 1, for the fraction f of its range; the value 0 marks the first column or the
// bottom row). Width bars: L 27, W 65, millimetre k of the class 5.5 or 9, marks inside the
// scale's 78 pixels. Length bars: B 78, H 60, millimetres 0 to 5. Tension bar: B 155, H 149,
// 0, a half and all of its range. Pressure bar: B 156, H 148, 0, 0.5 and 1.0. The needle position
// bar (x 1, 92 wide) centres its marker at 1 + 92 f: 1, 47 and 93.
TEST(SewingPictures, ScalesCarryTheirMarksWhereTheBarsPutValues)
{
    struct Case
    {
        const char* name;
        bool column; // a mark is an opaque pixel in this column, else in this row
        std::vector<int> places;
    } cases[] = {
        {"SWGSTITCHWIDTHSCALE_5", true, {27, 37, 49, 61, 73}},
        {"SWGSTITCHWIDTHSCALE_9", true, {27, 33, 40, 47, 54, 62, 69, 76}},
        {"SWGSTITCHLENGTHSCALE", false, {78, 67, 55, 43, 31, 19}},
        {"SWGTENSIONSCALE", false, {155, 81, 7}},
        {"SWGFOOTPRESSURESCALE", false, {156, 83, 9}},
        {"SWGSTITCHPOSITION", true, {1, 47, 93}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CDecoded& picture = decoded(c.name);
        for (int place : c.places)
        {
            int marks = 0;
            const int length = c.column ? picture.height : picture.width;
            for (int i = 0; i < length; ++i)
                marks += c.column ? picture.opaque(place, i) : picture.opaque(i, place);
            EXPECT_GE(marks, 3) << "no mark at " << place;
        }
    }
}

using SewingPicturesDrawn = CPicturesDrawnTest;

TEST_F(SewingPicturesDrawn, KeyColouredPixelsAreLeftOutAndTheOthersDrawn)
{
    struct Case
    {
        const char* name;
        uint16_t key;
        bool hasWhite; // white pixels that are drawn
    } cases[] = {{"PATTERN_END", Green, true}, {"STORE", Red, true}, {"FEEDDOGUP", Yellow, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CDecoded& picture = decoded(c.name);
        show(CUIWinSewingBitmaps::findFactory(c.name), picture.width, picture.height);
        int leftOut = 0;
        int white = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const bool drawn = picture.opaque(x, y) && picture.rgb565(x, y) != c.key;
                ASSERT_EQ(shown(x, y), drawn ? picture.rgb565(x, y) : Fill) << x << "," << y;
                leftOut += !drawn && picture.rgb565(x, y) == c.key;
                white += drawn && picture.rgb565(x, y) == White;
            }
        EXPECT_GT(leftOut, 0);
        EXPECT_EQ(white > 0, c.hasWhite);
        EXPECT_EQ(factory.asked[c.name], 1);
    }
}

TEST_F(SewingPicturesDrawn, QuestionMarkLooksAlikeUnderTheWhiteAndTheRedKey)
{
    const CDecoded& picture = decoded("QUESTIONMARK");
    // The setup window's factory of the name keys it red.
    auto redKeyed = []() -> UIF::IUIFBitmapProvider* {
        auto* provider = new UIF::CUIFLoadableBitmapProvider("QUESTIONMARK", nullptr);
        provider->setTransparentColor(255, 0, 0);
        return provider;
    };
    std::vector<uint16_t> pixels[2];
    int n = 0;
    for (CUIWinSewingBitmaps::Factory make : {CUIWinSewingBitmaps::findFactory("QUESTIONMARK"),
                                              static_cast<CUIWinSewingBitmaps::Factory>(redKeyed)})
    {
        show(make, picture.width, picture.height, 0x8410);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                pixels[n].push_back(shown(x, y));
        ++n;
    }
    EXPECT_EQ(pixels[0], pixels[1]);
    const auto grey = std::count(pixels[0].begin(), pixels[0].end(), 0x8410);
    EXPECT_GT(grey, 0);
    EXPECT_LT(grey, static_cast<std::ptrdiff_t>(pixels[0].size()));
}

TEST_F(SewingPicturesDrawn, NoPictureAndAMissingNameDrawNothingAndTheNameIsAskedForAgain)
{
    UIF::CUIFVisualAspect* none = show(CUIWinSewingBitmaps::getFactory(0), 20, 20);
    EXPECT_EQ(none->getFixedBitmap()->getProvider(), nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(shown(x, y), Fill);

    auto missing = []() -> UIF::IUIFBitmapProvider* {
        auto* provider = new UIF::CUIFLoadableBitmapProvider("NOT_SHIPPED", nullptr);
        provider->setTransparentColor(255, 255, 255);
        return provider;
    };
    show(missing, 20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(shown(x, y), Fill);
    const int asked = factory.asked["NOT_SHIPPED"];
    EXPECT_GE(asked, 1);
    kit.pm->draw();
    EXPECT_GT(factory.asked["NOT_SHIPPED"], asked);
}

TEST(SewingPictures, TwoRunsOfTheToolGiveTheSameArchive)
{
    const std::string again = drawnAgain();
    EXPECT_FALSE(again.empty());
    EXPECT_TRUE(again == readFile(shippedArchive()));
}

} // namespace sewingbitmapstest
