// The sewing window's bitmap factories, and its pictures as the build ships them in
// "ui_graphics.zip": the factory table against the window's list, the providers the factories
// make, each picture as ImageMagick decodes it (transparent corners, no opaque pixel in a key
// colour of its name, sizes that fit its places, scale marks where the bars put values), and
// the shipped pictures drawn through the framework over a fill into the in-memory screen.
#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"

#include "ui_framework/UIF/CUIFBitmapDescriptor.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/tests/KitWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using UICKR7::CUIWinSewingBitmaps;

namespace sewingbitmapstest
{

std::string envFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}

std::string quote(const std::string& text)
{
    return "'" + text + "'";
}

// The shipped archive, unpacked once per process into a folder of its own, removed at exit.
const std::string& shippedFolder()
{
    struct CFolder
    {
        CFolder()
        {
            const std::string archive = envFolder("T52_BUILD_DIR") + "/AppData/ui_graphics.zip";
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
            run("unzip -q -o " + quote(archive) + " -d " + quote(path));
        }
        ~CFolder() { std::filesystem::remove_all(path); }
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("t52-sewing-pictures-" + std::to_string(::getpid())))
                                     .string();
    };
    static const CFolder folder;
    return folder.path;
}

// The member file of a picture name: its PNG or GIF.
std::string memberOf(const std::string& name)
{
    for (const char* extension : {".png", ".gif"})
        if (std::filesystem::exists(shippedFolder() + "/" + name + extension))
            return shippedFolder() + "/" + name + extension;
    return "";
}

// A picture as ImageMagick decodes it: 8-bit red, green, blue and alpha per pixel.
struct CDecoded
{
    int width = 0;
    int height = 0;
    std::string rgba;

    uint8_t at(int x, int y, int channel) const
    {
        return static_cast<uint8_t>(rgba[static_cast<size_t>((y * width + x) * 4 + channel)]);
    }
    bool opaque(int x, int y) const { return at(x, y, 3) != 0; }
    uint16_t rgb565(int x, int y) const
    {
        return UIF::makeRgb565(at(x, y, 0), at(x, y, 1), at(x, y, 2));
    }
};

constexpr uint16_t White = 0xFFFF;
constexpr uint16_t Red = 0xF800;
constexpr uint16_t Green = 0x07E0;
constexpr uint16_t Yellow = 0xFFE0;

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

std::vector<std::string> windowNames()
{
    std::vector<std::string> names;
    std::istringstream in(WindowList);
    for (std::string name; in >> name;)
        names.push_back(name);
    return names;
}

// Every picture of the window as ImageMagick decodes it: the sizes from one identify, the
// pixels from one convert of all members, cut apart by those sizes.
const std::map<std::string, CDecoded>& shipped()
{
    static const std::map<std::string, CDecoded> pictures = [] {
        std::map<std::string, CDecoded> decoded;
        const std::vector<std::string> all = windowNames();
        const std::set<std::string> names(all.begin(), all.end());
        std::string files;
        // The first frame of each: "HOURGLASS_SMALL" is the two-frame busy sign.
        for (const std::string& name : names)
            files += " " + quote(memberOf(name) + "[0]");
        std::istringstream sizes(run("identify -format '%w %h\\n'" + files));
        const std::string rgba = run("convert" + files + " -depth 8 rgba:-");
        size_t at = 0;
        for (const std::string& name : names)
        {
            CDecoded& picture = decoded[name];
            sizes >> picture.width >> picture.height;
            const size_t n = static_cast<size_t>(picture.width * picture.height * 4);
            picture.rgba = rgba.substr(std::min(at, rgba.size()), n);
            EXPECT_EQ(picture.rgba.size(), n) << name;
            at += n;
        }
        EXPECT_EQ(at, rgba.size());
        return decoded;
    }();
    return pictures;
}

const CDecoded& decoded(const std::string& name)
{
    return shipped().at(name);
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
    EXPECT_EQ(CUIWinSewingBitmaps::getFactory(0)(), nullptr);
    const size_t registered = UIF::CUIFLoadableBitmapProvider::getRegisteredCount();
    for (size_t i = 1; i < CUIWinSewingBitmaps::FactoryCount; ++i)
    {
        const UICKR7::SBitmapName& bitmap = CUIWinSewingBitmaps::getTable()[i - 1];
        SCOPED_TRACE(bitmap.name);
        const CUIWinSewingBitmaps::Factory factory = CUIWinSewingBitmaps::getFactory(i);
        UIF::TUIFRef<UIF::IUIFBitmapProvider> first(factory());
        UIF::TUIFRef<UIF::IUIFBitmapProvider> second(factory());
        ASSERT_NE(first.get(), second.get());
        EXPECT_EQ(first->getRefCount(), 1);
        EXPECT_EQ(second->getRefCount(), 1);
        auto* loadable = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(first.get());
        ASSERT_NE(loadable, nullptr);
        EXPECT_EQ(loadable->getName(), bitmap.name);
        EXPECT_TRUE(loadable->hasTransparentColor());
        EXPECT_EQ(loadable->getTransparentColor(), UIF::makeRgb565(bitmap.r, bitmap.g, bitmap.b));
        EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getRegisteredCount(), registered + 2);
    }
    EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getRegisteredCount(), registered);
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
    const std::string archive = envFolder("T52_BUILD_DIR") + "/AppData/ui_graphics.zip";
    std::istringstream listing(run("python3 -c \"import sys, zipfile; "
                                   "print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" " +
                                   quote(archive)));
    std::map<std::string, int> members;
    for (std::string member; std::getline(listing, member);)
        ++members[member.substr(0, member.rfind('.'))];
    const std::vector<std::string> names = windowNames();
    const std::set<std::string> distinct(names.begin(), names.end());
    ASSERT_EQ(distinct.size(), 131u);
    for (const std::string& name : distinct)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(members[name], 1);
        const CDecoded& picture = decoded(name);
        ASSERT_GT(picture.width, 0);
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {picture.width - 1, 0},
                                   {0, picture.height - 1},
                                   {picture.width - 1, picture.height - 1}})
            EXPECT_FALSE(picture.opaque(x, y)) << "corner " << x << "," << y;
        const std::set<uint16_t> keys = keysOf(name);
        int opaque = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.opaque(x, y))
                {
                    ++opaque;
                    ASSERT_EQ(keys.count(picture.rgb565(x, y)), 0u)
                        << "opaque pixel " << x << "," << y << " in a key colour";
                }
        EXPECT_GT(opaque, 0);
    }
    // The framework's busy sign stays beside the window's hourglass.
    EXPECT_EQ(members["hourglass_small"], 1);
}

// The places that bound a picture: exact sizes where a picture fills its place, else the
// largest it may be. Buttons of 32 x 32 keep their 2-pixel frame free (28 x 28); the foot in the
// indicator stands in panels down to 16 x 8, the lowering arrow beside it in 12 rows.
TEST(SewingPictures, FitThePlacesThatShowThem)
{
    struct Case
    {
        std::vector<std::string> names;
        int width;
        int height;
        bool exact;
    } cases[] = {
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
    for (const Case& c : cases)
        for (const std::string& name : c.names)
        {
            SCOPED_TRACE(name);
            const CDecoded& picture = decoded(name);
            if (c.exact)
            {
                EXPECT_EQ(picture.width, c.width);
                EXPECT_EQ(picture.height, c.height);
            }
            else
            {
                EXPECT_LE(picture.width, c.width);
                EXPECT_LE(picture.height, c.height);
            }
        }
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
        const CDecoded& arrow = decoded(enabled);
        const CDecoded& grey = decoded(disabled);
        ASSERT_EQ(arrow.width, grey.width);
        ASSERT_EQ(arrow.height, grey.height);
        std::set<uint16_t> greys;
        for (int y = 0; y < arrow.height; ++y)
            for (int x = 0; x < arrow.width; ++x)
            {
                ASSERT_EQ(arrow.opaque(x, y), grey.opaque(x, y)) << x << "," << y;
                if (!grey.opaque(x, y))
                    continue;
                greys.insert(grey.rgb565(x, y));
                EXPECT_TRUE(grey.at(x, y, 0) == grey.at(x, y, 1) &&
                            grey.at(x, y, 1) == grey.at(x, y, 2));
                EXPECT_GT(grey.at(x, y, 0), arrow.at(x, y, 0));
            }
        EXPECT_EQ(greys.size(), 1u);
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

// The bitmap stream factory of the tests: the shipped members by name, counting what is asked
// for, with no missing-bitmap picture of its own.
class CShippedFactory : public UIF::IUIFBitmapStreamFactory
{
public:
    class CReader : public IStreamReader
    {
    public:
        CReader(std::string bytes, std::string type)
            : m_bytes(std::move(bytes)), m_type(std::move(type))
        {
        }
        int getSize() override { return static_cast<int>(m_bytes.size()); }
        std::string getType() override { return m_type; }
        int read(uint8_t* buffer, int count) override
        {
            const size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - m_at);
            std::copy_n(m_bytes.data() + m_at, n, buffer);
            m_at += n;
            return static_cast<int>(n);
        }

    private:
        std::string m_bytes;
        std::string m_type;
        size_t m_at = 0;
    };

    CShippedFactory() { UIF::setBitmapStreamFactory(this); }
    ~CShippedFactory() override { UIF::setBitmapStreamFactory(nullptr); }

    UIF::CUIFValueModel* createLanguageModel() override { return nullptr; }
    const uint8_t* getMissingBitmapStream(const char*, int32_t& length) override
    {
        length = 0;
        return nullptr;
    }
    IStreamReader* openStream(const char* name) override
    {
        ++asked[name];
        const std::string file = memberOf(name);
        if (file.empty())
            return nullptr;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return new CReader(bytes.str(), file.substr(file.size() - 3));
    }
    bool exists(const char* name) override { return !memberOf(name).empty(); }
    void setLanguage(const char*) override {}

    std::map<std::string, int> asked;
};

class SewingPicturesDrawn : public kitwindow::KitWindowTest
{
protected:
    static constexpr uint16_t Fill = 0x001F;

    // A panel of the picture's size at (10, 10), filled blue, its fixed bitmap from the factory
    // of the name (or the given factory) at the top left; the screen drawn.
    UIF::CUIFVisualAspect* show(CUIWinSewingBitmaps::Factory factory, int w, int h,
                                uint16_t fill = Fill)
    {
        if (m_panel)
        {
            window->remove(m_panel, false);
            delete m_panel;
        }
        m_panel = new UIF::CUIFPanel(10, 10, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        UIF::CUIFVisualAspect* aspect =
            kitwindow::look(m_panel, 1, UIF::CUIFColor(fill), UIF::CUIFColor());
        UIF::TUIFRef<UIF::IUIFBitmapProvider> provider(factory());
        aspect->getFixedBitmap()->setBitmap(provider.get(), UIF::CUIFPlacement(0, 0, 0, 0, false));
        window->add(m_panel, false);
        kit.pm->draw();
        return aspect;
    }
    uint16_t shown(int x, int y) { return kit.screen.getPixel(10 + x, 10 + y); }

    CShippedFactory factory;

private:
    UIF::CUIFPanel* m_panel = nullptr;
};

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
    const std::string appData = envFolder("T52_BUILD_DIR") + "/AppData";
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("t52-sewing-rerun-" + std::to_string(::getpid())))
                                   .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* font : {"ui_font_default.bin", "ui_font_bold.bin"})
        std::filesystem::copy_file(appData + "/" + font, folder + "/" + font);
    run("python3 " + quote(envFolder("T52_SOURCE_DIR") + "/tools/make_ui_graphics.py") + " " +
        quote(folder));
    auto bytes = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    };
    const std::string again = bytes(folder + "/ui_graphics.zip");
    EXPECT_FALSE(again.empty());
    EXPECT_TRUE(again == bytes(appData + "/ui_graphics.zip"));
    std::filesystem::remove_all(folder);
}

} // namespace sewingbitmapstest
