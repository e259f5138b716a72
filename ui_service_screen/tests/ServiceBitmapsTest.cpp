// The service window's bitmap factories against its catalogue, and its pictures as the build
// ships them in "ui_graphics.zip": each name once, decoded by ImageMagick with a transparent
// ground and no opaque pixel in a key colour any window gives the name, sized for every place
// the window shows it (tiles keep their letter free), families drawn as families, the colour
// test picture's bars and ramp, and the same archive from a second run of the picture tool.
#include "cmake/TestSourceRoot.h"
#include "ui_service_screen/UICKR7/CUIWinServiceBitmaps.h"

#include "ui_framework/tests/ShippedPictures.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace servicebitmapstest
{

using UICKR7::CUIWinServiceBitmaps;
using namespace shippedpictures;

// The catalogue in its order, as the window's description groups it: main menu, groups 1 to 7,
// navigation.
const char* const Catalogue =
    "AS0-1 AS0-2 AS0-3 AS0-4 AS0-5 AS0-6 SRC_SIGNALS FOOTCONTROLWIRELESS "
    "AS1-A AS1-B AS1-C AS1-D AS1-F AS1-G AS1-H AS1-I MEMORYSTICK STORE FOLDER_SMALL "
    "DEALERFIRSTNAME DEALERLASTNAME DEALERTELEPHONENUMBER DEALERMOBILENUMBER "
    "AS2-A AS2-B AS2-C AS2-D WATCH_SMALL LIGHT MINUS PLUS SRC_TESTRGB "
    "SENSOR1 SENSOR2 CNL FHS THREAD_PRELOAD_SENSOR SENSOR_LOWER_SWIVEL THREADTENSION UPPERFEED "
    "BOBBIN HOOKAREA FOOTPRESS ZOOM_OUT HOOK LOWER_BOBBIN XXX OPTIC "
    "SRC_3B SRC_3C SRC_3D SRC_4T AS3-D AS3-D1 AS3-E AS3U AS4-H AS4-I AS5-J AUDIO_ON SRC_3C1 "
    "SRC_3C2 SRC_3C3 SRC_3C6 SRC_3C7 SRC_3C9 SRC_3C10 SECURINGFUNCTION THREAD_NEEDLE1 "
    "PRESSERFOOT_BIG KNOBSTITCHWIDTH KNOBSTITCHLENGTH "
    "SB PFP TT SPU UFY WINKEL SL CNS SM "
    "AS4-J AS5-A AS5-B AS5-C AS5-E SRC_4I SRC_4J SRC_5H SRC_3G RESET_ALL RESET "
    "THREADTENSIONOFFSET CALIBRATETTA AUTOEINF HOOKSWING CNS-CALIB B2378 BALANCELIGHT FEEDDOGUP "
    "UFY_FOOT ARROW_SMALL_RIGHT SWG_PERMANENT_REVERSE ZLT_UPDA EYE_CLOSE EYE_OPEN "
    "THREAD_BREAKAGE_1 THREAD_BREAKAGE_2 "
    "USEREMBROIDERY SRC_DETECTHOOP SRC_EBYPOSITIONTESTX SRC_EBYPOSITIONTESTY SRC_BELTX "
    "SRC_BELTY AS5-L AS6-A AS6-C AS6-D AS6-E AS6-F AS6-G AS6-H AS6-H2 AS6-H3 AS6-H4 AS6-H5 "
    "AS6-H7 AS6-H8 AS6-H9 AS6-H10 AS6-I SMALLHOOP_INFO MIDDLEHOOP_INFO OVALHOOP_INFO "
    "VASTOHOOP_INFO KOLOSHOOP_INFO "
    "ESC OK ON OFF SCROLLUP SCROLL_UP_DISABLED SCROLLDOWN SCROLL_DOWN_DISABLED "
    "PREVIOUS_PAGE_ENABLED PREVIOUS_PAGE_DISABLED NEXT_PAGE_ENABLED NEXT_PAGE_DISABLED";

const std::set<std::string> RedKeyed{"MEMORYSTICK", "STORE",           "EYE_CLOSE",
                                     "EYE_OPEN",    "KNOBSTITCHWIDTH", "KNOBSTITCHLENGTH"};

// Names the setup window shows too, all of them keyed white there.
const std::set<std::string> SetupShows{"AS5-A",
                                       "AS0-1",
                                       "EYE_OPEN",
                                       "AUDIO_ON",
                                       "ESC",
                                       "AS1-G",
                                       "AS0-5",
                                       "MINUS",
                                       "PLUS",
                                       "KNOBSTITCHWIDTH",
                                       "OK",
                                       "LIGHT",
                                       "OFF",
                                       "KNOBSTITCHLENGTH",
                                       "PREVIOUS_PAGE_ENABLED",
                                       "PREVIOUS_PAGE_DISABLED",
                                       "NEXT_PAGE_ENABLED",
                                       "NEXT_PAGE_DISABLED",
                                       "THREADTENSIONOFFSET",
                                       "SRC_3C9",
                                       "PRESSERFOOT_BIG",
                                       "SCROLLUP",
                                       "SCROLL_UP_DISABLED",
                                       "SCROLLDOWN",
                                       "SCROLL_DOWN_DISABLED",
                                       "AS1-B",
                                       "DEALERFIRSTNAME",
                                       "DEALERLASTNAME",
                                       "DEALERTELEPHONENUMBER",
                                       "DEALERMOBILENUMBER",
                                       "MEMORYSTICK",
                                       "ARROW_SMALL_RIGHT",
                                       "EYE_CLOSE",
                                       "THREAD_BREAKAGE_1",
                                       "THREAD_BREAKAGE_2",
                                       "LOWER_BOBBIN",
                                       "B2378"};

const CWindowPictures& windowPictures()
{
    static const CWindowPictures pictures(Catalogue);
    return pictures;
}

const std::vector<std::string>& catalogue()
{
    return windowPictures().names();
}

// Every key colour a window gives the name: the service window's, the sewing window's where it
// shows the name, and white where the setup window does.
std::set<uint16_t> keysOf(const std::string& name)
{
    std::set<uint16_t> keys;
    for (const UICKR7::SBitmapName& bitmap : CUIWinServiceBitmaps::getTable())
        if (name == bitmap.name && bitmap.keyed)
            keys.insert(UIF::makeRgb565(bitmap.r, bitmap.g, bitmap.b));
    for (const UICKR7::SBitmapName& bitmap : UICKR7::CUIWinSewingBitmaps::getTable())
        if (name == bitmap.name)
            keys.insert(UIF::makeRgb565(bitmap.r, bitmap.g, bitmap.b));
    if (SetupShows.count(name))
        keys.insert(White);
    return keys;
}

const CDecoded& decoded(const std::string& name)
{
    return windowPictures().decoded(name);
}

TEST(ServiceBitmapFactories, FollowTheCatalogueWithSixRedKeysAndOneUnkeyed)
{
    std::vector<std::string> names;
    for (const UICKR7::SBitmapName& bitmap : CUIWinServiceBitmaps::getTable())
    {
        names.push_back(bitmap.name);
        SCOPED_TRACE(bitmap.name);
        if (names.back() == "SRC_TESTRGB")
        {
            EXPECT_FALSE(bitmap.keyed);
            continue;
        }
        EXPECT_TRUE(bitmap.keyed);
        EXPECT_EQ(UIF::makeRgb565(bitmap.r, bitmap.g, bitmap.b),
                  RedKeyed.count(bitmap.name) ? Red : White);
    }
    EXPECT_EQ(names, catalogue());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 148u);
    EXPECT_EQ(CUIWinServiceBitmaps::FactoryCount, 149u);
    EXPECT_EQ(CUIWinServiceBitmaps::getFactory(CUIWinServiceBitmaps::FactoryCount), nullptr);
    EXPECT_EQ(CUIWinServiceBitmaps::findFactory("NO_SUCH_PICTURE"), nullptr);
    EXPECT_EQ(CUIWinServiceBitmaps::findFactory(nullptr), nullptr);
}

// Each of the 148 names once: two calls, two providers of the name with its key, each with a
// count of its own; the empty factory makes none.
TEST(ServiceBitmapFactories, EachCallMakesAProviderOfItsOwnWithTheNameAndKey)
{
    for (size_t i = 1; i < CUIWinServiceBitmaps::FactoryCount; ++i)
        EXPECT_EQ(CUIWinServiceBitmaps::findFactory(CUIWinServiceBitmaps::getTable()[i - 1].name),
                  CUIWinServiceBitmaps::getFactory(i));
    expectEachCallMakesAProviderOfItsOwn<CUIWinServiceBitmaps>();
}

// Every name once; every picture but the colour test on a transparent ground without a key
// colour; the colour test opaque to its corners.
TEST(ServicePictures, EachNameIsShippedOnceAndDecodesWithATransparentGroundAndNoKeyColour)
{
    std::map<std::string, int> members = archiveStems();
    for (const std::string& name : catalogue())
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(members[name], 1);
        if (name != "SRC_TESTRGB")
            expectTransparentGroundAndNoKeyColour(decoded(name), keysOf(name));
    }
    const CDecoded& test = decoded("SRC_TESTRGB");
    EXPECT_EQ(test.opaqueCount(), test.width * test.height);
}

// The cell of a text in the bold font the build renders: its width and the font's line height.
std::map<char, int> boldCellWidths(int& height)
{
    const std::string source = std::string(t52test::sourceRoot());
    const std::string font = envFolder("T52_BUILD_DIR") + "/AppData/ui_font_bold.bin";
    std::istringstream out(
        run(ziptest::python() +
            " -c \"import sys; sys.path.insert(0, sys.argv[1]); "
            "from ui_graphics.canvas import Font; f = Font(sys.argv[2]); "
            "print(len(f.glyph('a'))); "
            "print(' '.join(c + str(len(f.glyph(c)[0])) for c in 'abcdefghijklmno12345678'))\" " +
            shellQuote(source + "/tools") + " " + shellQuote(font)));
    std::map<char, int> widths;
    out >> height;
    for (std::string cell; out >> cell;)
        widths[cell[0]] = std::stoi(cell.substr(1));
    return widths;
}

// A place with a text beside the picture: the picture centred in w x h (or, with right >= 0, that
// far from the right edge and centred upright), the text's cell at x textX and at the top (or
// centred upright). A button keeps 2 pixels of bevel on each side free; a label has no frame.
struct SLetterPlace
{
    const char* name;
    char text;
    int textX;
    int w;
    int h;
    bool textMiddle = false;
    int right = -1;
    int bevel = 2;
};

// The tiles of the groups (55 wide, the letter at the top left 2 or 5 pixels in), the main
// menu's buttons (96 x 46, the digit at the left middle), and the two smaller tiles: "AS3-E"
// right-aligned in 55 x 35 and "AS5-B" in its 40 x 35 label.
const SLetterPlace LetterPlaces[] = {
    {"AS0-1", '1', 5, 96, 46, true},
    {"AS0-2", '2', 5, 96, 46, true},
    {"AS0-3", '3', 5, 96, 46, true},
    {"AS0-4", '5', 5, 96, 46, true},
    {"AS0-5", '6', 5, 96, 46, true},
    {"AS0-6", '7', 5, 96, 46, true},
    {"SRC_SIGNALS", '4', 5, 96, 46, true},
    {"FOOTCONTROLWIRELESS", '8', 5, 96, 46, true},
    {"AS1-A", 'a', 5, 55, 50},
    {"AS1-B", 'b', 5, 55, 50},
    {"AS1-C", 'c', 5, 55, 50},
    {"AS1-D", 'd', 5, 55, 50},
    {"SRC_4T", 'e', 5, 55, 50},
    {"AS1-F", 'f', 5, 55, 50},
    {"AS1-G", 'g', 5, 55, 46},
    {"AS1-H", 'h', 5, 55, 50},
    {"AS1-I", 'i', 5, 55, 50},
    {"AS2-A", 'a', 2, 55, 50},
    {"AS2-B", 'b', 5, 55, 50},
    {"AS2-C", 'c', 5, 55, 50},
    {"AS2-D", 'd', 5, 55, 50},
    {"SRC_3C", 'f', 5, 55, 50},
    {"LIGHT", 'h', 5, 55, 50},
    {"UPPERFEED", 'a', 5, 55, 45},
    {"FOOTPRESS", 'b', 5, 55, 45},
    {"THREADTENSION", 'c', 5, 55, 45},
    {"THREAD_PRELOAD_SENSOR", 'd', 5, 55, 45},
    {"SENSOR_LOWER_SWIVEL", 'e', 5, 55, 45},
    {"BOBBIN", 'f', 5, 55, 45},
    {"BOBBIN", 'k', 5, 55, 45},
    {"HOOKAREA", 'g', 5, 55, 45},
    {"CNL", 'h', 5, 55, 45},
    {"FHS", 'i', 5, 55, 45},
    {"HOOK", 'j', 5, 55, 45},
    {"HOOKSWING", 'l', 5, 55, 45},
    {"HOOKSWING", 'k', 5, 55, 50},
    {"OPTIC", 'l', 5, 55, 50},
    {"SRC_3B", 'a', 5, 55, 50},
    {"SRC_3D", 'c', 5, 55, 50},
    {"AS3-D", 'd', 5, 55, 50},
    {"AS4-H", 'f', 5, 55, 50},
    {"SRC_4T", 'g', 5, 55, 50},
    {"AS3-E", 'h', 2, 55, 50},
    {"AS3-E", 'h', 2, 55, 35, false, 5, 0},
    {"AUDIO_ON", 'i', 2, 55, 50},
    {"AS5-J", 'j', 5, 55, 50},
    {"AS4-I", 'k', 5, 55, 50},
    {"AS3U", 'm', 5, 55, 50},
    {"SB", 'a', 5, 55, 45},
    {"PFP", 'b', 5, 55, 45},
    {"TT", 'c', 5, 55, 45},
    {"UFY", 'd', 5, 55, 45},
    {"WINKEL", 'e', 5, 55, 45},
    {"SPU", 'f', 5, 55, 45},
    {"SL", 'g', 5, 55, 45},
    {"CNS", 'h', 5, 55, 45},
    {"SM", 'i', 5, 55, 45},
    {"AS5-A", 'a', 5, 55, 50},
    {"AS5-B", 'b', 5, 55, 50},
    {"AS5-B", 'b', 5, 40, 35, false, -1, 0},
    {"AS5-C", 'c', 5, 55, 50},
    {"AS4-J", 'd', 5, 55, 50},
    {"SRC_5H", 'e', 5, 55, 50},
    {"SRC_3G", 'e', 5, 55, 50},
    {"AS5-E", 'f', 5, 55, 50},
    {"RESET_ALL", 'g', 5, 55, 50},
    {"CALIBRATETTA", 'h', 5, 55, 50},
    {"AUTOEINF", 'i', 5, 55, 50},
    {"THREADTENSIONOFFSET", 'j', 5, 55, 50},
    {"SRC_4I", 'l', 5, 55, 50},
    {"SRC_4J", 'm', 5, 55, 50},
    {"SRC_4T", 'n', 5, 55, 50},
    {"CNS-CALIB", 'o', 5, 55, 50},
    {"ZLT_UPDA", 'o', 5, 55, 50},
    {"B2378", 'c', 5, 55, 50},
    {"AS5-L", 'a', 5, 55, 50},
    {"AS6-A", 'b', 5, 55, 50},
    {"AS6-C", 'c', 5, 55, 50},
    {"AS6-D", 'd', 5, 55, 50},
    {"AS6-E", 'e', 5, 55, 50},
    {"AS6-F", 'f', 5, 55, 50},
    {"AS6-G", 'g', 5, 55, 50},
    {"AS6-H", 'h', 5, 55, 50},
    {"AS6-I", 'i', 5, 55, 50},
    {"USEREMBROIDERY", 'j', 5, 55, 50},
    {"SRC_DETECTHOOP", 'k', 5, 55, 50},
    {"SRC_EBYPOSITIONTESTY", 'l', 5, 55, 50},
    {"SRC_EBYPOSITIONTESTX", 'm', 5, 55, 50},
    {"SRC_BELTY", 'n', 5, 55, 50},
    {"SRC_BELTX", 'o', 5, 55, 50},
};

// Each picture lies inside its places, two pixels clear of a button's bevel, and no opaque pixel
// of it falls into the cell of the letter or digit beside it (placed as the framework places
// items: left + (span - size) / 2 when centred, right - size - offset when right-aligned).
TEST(ServicePictures, TilesKeepTheirLetterFree)
{
    int lineHeight = 0;
    const std::map<char, int> widths = boldCellWidths(lineHeight);
    ASSERT_GT(lineHeight, 0);
    for (const SLetterPlace& place : LetterPlaces)
    {
        SCOPED_TRACE(std::string(place.name) + " beside '" + place.text + "'");
        const CDecoded& picture = decoded(place.name);
        ASSERT_GT(picture.width, 0);
        EXPECT_LE(picture.width, place.w - 2 * place.bevel);
        EXPECT_LE(picture.height, place.h - 2 * place.bevel);
        const int left = place.right >= 0 ? place.w - 1 - picture.width - place.right
                                          : (place.w - picture.width) / 2;
        const int top = (place.h - picture.height) / 2;
        const int textTop = place.textMiddle ? (place.h - lineHeight) / 2 : 0;
        ASSERT_EQ(widths.count(place.text), 1u);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const int sx = left + x, sy = top + y;
                const bool inText = sx >= place.textX && sx < place.textX + widths.at(place.text) &&
                                    sy >= textTop && sy < textTop + lineHeight;
                ASSERT_FALSE(inText && picture.opaque(x, y)) << "pixel " << x << "," << y;
            }
    }
}

// The largest each picture may be where it stands without a letter: exact for the colour test,
// else at most.
TEST(ServicePictures, FitThePlacesThatShowThem)
{
    expectFit(
        windowPictures(),
        {
            {{"SRC_TESTRGB"}, 320, 153, true},
            {{"SENSOR1", "SENSOR2"}, 320, 234, false},
            // The 40 x 35 keys, the 40 x 40 jog keys, the 40 x 32 value keys inside their bevel.
            {{"ESC", "OK", "SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLDOWN", "SCROLL_DOWN_DISABLED",
              "PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED", "NEXT_PAGE_ENABLED",
              "NEXT_PAGE_DISABLED", "SWG_PERMANENT_REVERSE", "MINUS", "PLUS"},
             36,
             28,
             false},
            {{"AS6-H2", "AS6-H3", "AS6-H4", "AS6-H5", "AS6-H7", "AS6-H8", "AS6-H9", "AS6-H10"},
             36,
             36,
             false},
            // The key symbols in the 35 x 35 indicators.
            {{"SRC_3C1", "SRC_3C2", "SRC_3C3", "SRC_3C6", "SRC_3C7", "SRC_3C9", "SRC_3C10",
              "SECURINGFUNCTION", "THREAD_NEEDLE1", "PRESSERFOOT_BIG"},
             35,
             35,
             false},
            // The hoops in the 55 x 65 lamps, inside their chamfered frame.
            {{"SMALLHOOP_INFO", "MIDDLEHOOP_INFO", "OVALHOOP_INFO", "VASTOHOOP_INFO",
              "KOLOSHOOP_INFO"},
             51,
             61,
             false},
            {{"AS6-H"}, 40, 40, false},                 // the jog pad's 42 x 42 centre
            {{"AS1-I"}, 41, 40, false},                 // the dealer pages' picture
            {{"ZOOM_OUT"}, 51, 41, false},              // a 55 x 45 button
            {{"RESET"}, 51, 28, false},                 // a 55 x 32 button
            {{"AS3-D1", "XXX"}, 53, 48, false},         // 55 x 50 panels without a letter
            {{"FOOTPRESS"}, 290, 35, false},            // beside "mm" in a 294 x 37 field
            {{"LOWER_BOBBIN"}, 47, 46, false},          // right of "OFF" (4 + 24) in a 79 x 50 lamp
            {{"EYE_OPEN", "EYE_CLOSE"}, 44, 36, false}, // 48 x 40 buttons
            {{"THREAD_BREAKAGE_1", "THREAD_BREAKAGE_2"}, 48, 40, false}, // 48 x 40 cards
            {{"ON", "OFF"}, 29, 34, false}, // the light key's 33 x 38, beside texts in 117 x 40
            {{"LIGHT"}, 29, 34, false},
            {{"BALANCELIGHT"}, 27, 21, false}, // 30 x 22 and 27 x 21 panels
            {{"UFY_FOOT", "ARROW_SMALL_RIGHT"}, 29, 24, false},
            {{"FEEDDOGUP"}, 27, 7, false},
            {{"KNOBSTITCHWIDTH", "KNOBSTITCHLENGTH"}, 29, 32, false},
            {{"PRESSERFOOT_BIG"}, 24, 28, false}, // and the other windows' 24 x 28 panels
            {{"WATCH_SMALL"}, 51, 20, false},
        });
    // The two buttons of a 94 x 35 key: the stick at the left, the folder or disk 6 from the
    // right, side by side within the key's bevel.
    for (const char* beside : {"STORE", "FOLDER_SMALL"})
    {
        SCOPED_TRACE(beside);
        EXPECT_LE(4 + decoded("MEMORYSTICK").width + decoded(beside).width + 6, 92);
        EXPECT_LE(decoded("MEMORYSTICK").height, 31);
        EXPECT_LE(decoded(beside).height, 31);
    }
}

// The jog arrows: one arrow, the straight ones a quarter turn apart from pointing right (up,
// left, down), the diagonal ones from pointing up and right (up and left, down and left, down
// and right), each pointing where its key moves the hoop. The hoops keep their proportions;
// the monitor's pictures are each two states of one size.
TEST(ServicePictures, FamiliesAreDrawnAsFamilies)
{
    auto turned = [](const CDecoded& p) {
        CDecoded out;
        out.width = p.height;
        out.height = p.width;
        out.rgba.resize(p.rgba.size());
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                for (int k = 0; k < 4; ++k)
                    out.rgba[static_cast<size_t>(((p.width - 1 - x) * out.width + y) * 4 + k)] =
                        static_cast<char>(p.at(x, y, k));
        return out;
    };
    for (const auto& [first, rest] : {std::pair<std::string, std::vector<std::string>>{
                                          "AS6-H7", {"AS6-H3", "AS6-H5", "AS6-H9"}},
                                      {"AS6-H4", {"AS6-H2", "AS6-H8", "AS6-H10"}}})
    {
        CDecoded arrow = decoded(first);
        for (const std::string& next : rest)
        {
            SCOPED_TRACE(next);
            arrow = turned(arrow);
            const CDecoded& picture = decoded(next);
            ASSERT_EQ(picture.width, arrow.width);
            ASSERT_EQ(picture.height, arrow.height);
            EXPECT_TRUE(picture.rgba == arrow.rgba);
        }
    }
    // Where the mass of each arrow lies from its centre: the way it points (y down).
    const std::map<std::string, std::pair<int, int>> directions{
        {"AS6-H2", {-1, -1}}, {"AS6-H3", {0, -1}}, {"AS6-H4", {1, -1}}, {"AS6-H5", {-1, 0}},
        {"AS6-H7", {1, 0}},   {"AS6-H8", {-1, 1}}, {"AS6-H9", {0, 1}},  {"AS6-H10", {1, 1}}};
    for (const auto& [name, direction] : directions)
    {
        const CDecoded& arrow = decoded(name);
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < arrow.height; ++y)
            for (int x = 0; x < arrow.width; ++x)
                if (arrow.opaque(x, y))
                {
                    sx += x + 0.5 - arrow.width / 2.0;
                    sy += y + 0.5 - arrow.height / 2.0;
                    ++n;
                }
        ASSERT_GT(n, 0) << name;
        auto sign = [](double v) { return std::fabs(v) < 0.5 ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(std::make_pair(sign(sx / n), sign(sy / n)), direction) << name;
    }
    // Width over height as the hoops' fields in millimetres, within a pixel.
    const std::map<std::string, std::pair<double, double>> hoops{{"SMALLHOOP_INFO", {72, 50}},
                                                                 {"MIDDLEHOOP_INFO", {100, 130}},
                                                                 {"OVALHOOP_INFO", {145, 255}},
                                                                 {"VASTOHOOP_INFO", {150, 400}},
                                                                 {"KOLOSHOOP_INFO", {260, 400}}};
    for (const auto& [name, size] : hoops)
    {
        const CDecoded& hoop = decoded(name);
        EXPECT_NEAR(hoop.width, hoop.height * size.first / size.second, 1.0) << name;
    }
    for (const auto& [a, b] : {std::pair<std::string, std::string>{"EYE_OPEN", "EYE_CLOSE"},
                               {"THREAD_BREAKAGE_1", "THREAD_BREAKAGE_2"}})
    {
        EXPECT_EQ(decoded(a).width, decoded(b).width) << a;
        EXPECT_EQ(decoded(a).height, decoded(b).height) << a;
        EXPECT_FALSE(decoded(a).rgba == decoded(b).rgba) << a;
    }
}

// The colour test: bars of white, the secondary and primary colours and black over its top
// two thirds, then a ramp of greys that grows from black to white; every pixel opaque.
TEST(ServicePictures, TheColourTestShowsItsBarsAndItsRamp)
{
    const CDecoded& picture = decoded("SRC_TESTRGB");
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 153);
    std::vector<uint32_t> bars;
    std::vector<int> ramp;
    for (int x = 0; x < picture.width; ++x)
    {
        const uint32_t bar = static_cast<uint32_t>(picture.at(x, 10, 0)) << 16 |
                             static_cast<uint32_t>(picture.at(x, 10, 1)) << 8 |
                             picture.at(x, 10, 2);
        if (bars.empty() || bars.back() != bar)
            bars.push_back(bar);
        const int grey = picture.at(x, 140, 0);
        EXPECT_EQ(picture.at(x, 140, 1), grey);
        EXPECT_EQ(picture.at(x, 140, 2), grey);
        if (ramp.empty() || ramp.back() != grey)
            ramp.push_back(grey);
        for (int y = 0; y < picture.height; ++y)
            ASSERT_TRUE(picture.opaque(x, y)) << x << "," << y;
    }
    EXPECT_EQ(bars, (std::vector<uint32_t>{0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF,
                                           0xFF0000, 0x0000FF, 0x000000}));
    ASSERT_GE(ramp.size(), 8u);
    EXPECT_EQ(ramp.front(), 0);
    EXPECT_EQ(ramp.back(), 255);
    for (size_t i = 1; i < ramp.size(); ++i)
        EXPECT_GT(ramp[i], ramp[i - 1]);
}

TEST(ServicePictures, TwoRunsOfTheToolGiveTheSameArchive)
{
    const std::string again = drawnAgain();
    EXPECT_FALSE(again.empty());
    EXPECT_TRUE(again == readFile(shippedArchive()));
}

} // namespace servicebitmapstest
