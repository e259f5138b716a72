// The stitch-regulator screen's looks and pictures: every look on a bare widget of the class that
// wears it, dumped state by state and compared with golden text; the providers a look makes; a
// model without text; the screen's pictures as shipped in "ui_graphics.zip" and read through the
// machine's bitmap stream factory; and small sheets of looks drawn with those pictures into the
// in-memory screen, compared with golden pictures.
//
// golden/stitch_regulator_looks.txt was transcribed from the screen's look table before the looks
// ran, one block per look in the table's order: per state the kind, the fill and frame colours
// as RGB565 ((r >> 3) << 11 | (g >> 2) << 5 | b >> 3, with (128, 255, 255) and (0, 255, 255)
// shown as (160, 240, 245), 0xA79E), then the fixed text, model text, fixed bitmap and model
// bitmap with their placements, colours and fonts; every picture keyed white (0xFFFF); a slot
// without a picture "none". The five looks with a disabled state derive it from state 0 as it
// stands after its texts and fixed bitmap: kind 4 made 5, the fill switched off ("off"), state 0's
// texts and fixed bitmap copied (the bitmap greyed), then the state's own picture; state 0's model
// bitmap never reaches it.
//
// The golden pictures were drawn by the looks on their first run and checked by eye: the faces
// of kind 4 and 6, the pressed cyan, the disabled faces without fill showing only their own
// pictures, the texts and the pictures where the placements put them.
#include "ui_subapps/UICKR7/CUIWinZLTLooks.h"

#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/tests/WindowTestSupport.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"
#include "ui_utilities/tests/UICUtilTestSupport.h"

#include "persistence/tests/ZIPTestTools.h"
#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zltlookstest
{

using UICKR7::CUIWinZLTLooks;
using Look = CUIWinZLTLooks::ELook;

// A model with a text (or none) whose states a test sets.
class CSheetModel : public UIF::CUIFDefaultPresentationModel
{
public:
    explicit CSheetModel(const char* text = nullptr)
    {
        if (text)
            m_text.reset(new UIF::CUIFSimpleTextProvider(text, false));
    }
    UIF::IUIFTextProvider* getTextProvider() override { return m_text.get(); }

private:
    UIF::TUIFRef<UIF::IUIFTextProvider> m_text;
};

enum class EClass
{
    Panel,
    Deck,
    ActionButton,
    ValueButton,
    Bar,
};

// Each look on the class and box of a widget that wears it on the screen.
struct SWearer
{
    Look look;
    EClass type;
    uint16_t width;
    uint16_t height;
};

const SWearer Wearers[] = {
    {Look::eLookPlain, EClass::Panel, 320, 234},
    {Look::eLookWallpaper, EClass::Deck, 320, 234},
    {Look::eLookGreyPanel, EClass::Panel, 178, 234},
    {Look::eLookFrame, EClass::Deck, 178, 162},
    {Look::eLookStitchItem, EClass::ActionButton, 32, 50},
    {Look::eLookScrollUp, EClass::ActionButton, 33, 32},
    {Look::eLookScrollDown, EClass::ActionButton, 32, 32},
    {Look::eLookWideItem, EClass::ActionButton, 65, 50},
    {Look::eLookSecurity, EClass::ActionButton, 32, 32},
    {Look::eLookZLTOn, EClass::ActionButton, 67, 32},
    {Look::eLookZLTOff, EClass::ActionButton, 67, 32},
    {Look::eLookAudio, EClass::ValueButton, 32, 32},
    {Look::eLookSecuring, EClass::ValueButton, 33, 32},
    {Look::eLookClock, EClass::ActionButton, 37, 32},
    {Look::eLookTensionButton, EClass::ActionButton, 32, 32},
    {Look::eLookSmallTensionBar, EClass::Bar, 6, 23},
    {Look::eLookValueText, EClass::Panel, 21, 10},
    {Look::eLookOffsetChanged, EClass::Panel, 18, 15},
    {Look::eLookPressureButton, EClass::ActionButton, 32, 32},
    {Look::eLookYellowPanel, EClass::Panel, 142, 234},
    {Look::eLookZLT1Key, EClass::ValueButton, 34, 32},
    {Look::eLookZLT2Key, EClass::ValueButton, 34, 32},
    {Look::eLookBare, EClass::ActionButton, 32, 32},
    {Look::eLookFoot, EClass::Panel, 22, 28},
    {Look::eLookLowerFoot, EClass::Panel, 22, 28},
    {Look::eLookFootInset, EClass::Panel, 20, 20},
    {Look::eLookNeedleStop, EClass::Panel, 5, 28},
    {Look::eLookStitchDisplay, EClass::ActionButton, 90, 140},
    {Look::eLookNumber, EClass::Panel, 40, 20},
    {Look::eLookBobbinLevel, EClass::Panel, 24, 30},
    {Look::eLookScaleButton, EClass::ValueButton, 102, 32},
    {Look::eLookScaleBar, EClass::Bar, 65, 6},
    {Look::eLookDefaultBar, EClass::Bar, 65, 3},
    {Look::eLookWidthScale5, EClass::Panel, 99, 28},
    {Look::eLookWidthScale9, EClass::Panel, 97, 28},
    {Look::eLookLengthScale, EClass::Panel, 30, 86},
    {Look::eLookPositionStrip, EClass::Panel, 96, 8},
    {Look::eLookPositionIndicator, EClass::Bar, 92, 8},
    {Look::eLookSaveSettings, EClass::ActionButton, 235, 35},
    {Look::eLookResetSettings, EClass::ActionButton, 235, 35},
    {Look::eLookDelimiter, EClass::Panel, 320, 1},
    {Look::eLookEscape, EClass::ActionButton, 40, 35},
    {Look::eLookNeedleLimitation, EClass::Panel, 320, 173},
    {Look::eLookNeedleText10, EClass::ValueButton, 40, 38},
    {Look::eLookNeedleText16, EClass::ValueButton, 40, 38},
    {Look::eLookNeedleText20, EClass::ValueButton, 40, 38},
    {Look::eLookNeedleText25, EClass::ValueButton, 40, 38},
    {Look::eLookNeedleText30, EClass::ValueButton, 40, 38},
    {Look::eLookNeedleText40, EClass::ValueButton, 40, 38},
    {Look::eLookWingNeedle, EClass::ValueButton, 40, 38},
    {Look::eLookTwinHONeedle, EClass::ValueButton, 40, 38},
    {Look::eLookGreenFrame, EClass::Panel, 44, 42},
    {Look::eLookStandardNeedle, EClass::ValueButton, 40, 38},
    {Look::eLookNeedleText60, EClass::ValueButton, 40, 38},
    {Look::eLookNeedleText80, EClass::ValueButton, 40, 38},
    {Look::eLookSecurityLimitation, EClass::Panel, 30, 30},
    {Look::eLookOK, EClass::ActionButton, 40, 35},
    {Look::eLookStitchPlate55, EClass::ValueButton, 59, 58},
    {Look::eLookStitchPlate0, EClass::ValueButton, 59, 58},
    {Look::eLookStitchPlate9, EClass::ValueButton, 59, 58},
    {Look::eLookBoxFrame, EClass::Panel, 225, 170},
    {Look::eLookTensionBar, EClass::Bar, 10, 149},
    {Look::eLookTensionDefaultBar, EClass::Bar, 4, 149},
    {Look::eLookTensionScale, EClass::Panel, 18, 160},
    {Look::eLookTensionCard8, EClass::Panel, 90, 65},
    {Look::eLookTensionCard7, EClass::Panel, 90, 65},
    {Look::eLookTensionCard6, EClass::Panel, 90, 65},
    {Look::eLookTensionCard5, EClass::Panel, 90, 65},
    {Look::eLookTensionCard4, EClass::Panel, 90, 65},
    {Look::eLookTensionCard3, EClass::Panel, 90, 65},
    {Look::eLookTensionCard2, EClass::Panel, 90, 65},
    {Look::eLookTensionCard1, EClass::Panel, 90, 65},
    {Look::eLookKnob, EClass::Panel, 32, 53},
    {Look::eLookOffsetIcon, EClass::Panel, 33, 32},
    {Look::eLookOffsetValue, EClass::Panel, 53, 30},
    {Look::eLookOffsetBar, EClass::Bar, 4, 25},
    {Look::eLookOffsetDefaultBar, EClass::Bar, 3, 25},
    {Look::eLookTensionIcon, EClass::Panel, 32, 30},
    {Look::eLookReset, EClass::ValueButton, 55, 35},
    {Look::eLookPressureBar, EClass::Bar, 10, 148},
    {Look::eLookPressureDefaultBar, EClass::Bar, 4, 148},
    {Look::eLookPressureScale, EClass::Panel, 30, 161},
    {Look::eLookFabricThickness, EClass::Panel, 54, 43},
    {Look::eLookFootIndicator, EClass::Bar, 35, 49},
    {Look::eLookPressureIcon, EClass::Panel, 30, 30},
    {Look::eLookKnobIcon, EClass::Panel, 40, 35},
    {Look::eLookPreviousPage, EClass::ActionButton, 40, 35},
    {Look::eLookNextPage, EClass::ActionButton, 40, 35},
    {Look::eLookHourglass, EClass::Panel, 320, 234},
};

UIF::CUIFWidget* bare(EClass type, int16_t x, int16_t y, uint16_t w, uint16_t h,
                      UIF::CUIFPresentationModel* model = nullptr)
{
    switch (type)
    {
    case EClass::Panel:
        return model ? new UIF::CUIFPanel(x, y, w, h, model, 0, 0) : new UIF::CUIFPanel(x, y, w, h);
    case EClass::Deck:
        return new UIF::CUIFCardDeck(x, y, w, h);
    case EClass::ActionButton:
        return model ? new UIF::CUIFActionButton(x, y, w, h, model, 0, 0)
                     : new UIF::CUIFActionButton(x, y, w, h);
    case EClass::ValueButton:
        return new UIF::CUIFValueButton(x, y, w, h);
    case EClass::Bar:
        return new UIF::CUIFBarGraph(x, y, w, h);
    }
    return nullptr;
}

// The looks of a widget: its dump without the widget's own line.
std::string aspectsOf(UIF::CUIFWidget* widget)
{
    const std::string dump = UICKR7::CWindowDump::dump(widget);
    return dump.substr(dump.find('\n') + 1);
}

TEST(StitchRegulatorLooks, EachLookOnABareWidgetOfItsClassDumpsAsTheScreensTable)
{
    ASSERT_EQ(std::size(Wearers), static_cast<size_t>(CUIWinZLTLooks::LookCount));
    std::string text;
    for (size_t i = 0; i < std::size(Wearers); ++i)
    {
        const SWearer& wearer = Wearers[i];
        ASSERT_EQ(static_cast<size_t>(wearer.look), i);
        std::unique_ptr<UIF::CUIFWidget> widget(
            bare(wearer.type, 0, 0, wearer.width, wearer.height));
        CUIWinZLTLooks::apply(wearer.look, widget.get());
        text += std::string("look ") + CUIWinZLTLooks::getName(wearer.look) + "\n" +
                aspectsOf(widget.get());
    }
    windowtest::expectGoldenText(text, "stitch_regulator_looks", "ui_subapps/tests/golden");
}

// "SECURITY" in states 0 and 2: a provider each, of the one picture; "ZLT" in states 0 and 2: one
// text provider. Two widgets of one look share neither.
TEST(StitchRegulatorLooks, APictureInTwoStatesHasTwoProvidersAndALiteralOne)
{
    auto picture = [](UIF::CUIFWidget& w, int state) {
        return w.findVisualAspect(state)->findModelBitmap()->getProvider();
    };
    UIF::CUIFActionButton first(0, 0, 32, 32);
    UIF::CUIFActionButton second(0, 0, 32, 32);
    CUIWinZLTLooks::apply(Look::eLookSecurity, &first);
    CUIWinZLTLooks::apply(Look::eLookSecurity, &second);
    EXPECT_NE(picture(first, 0), picture(first, 2));
    EXPECT_NE(picture(first, 0), picture(second, 0));
    for (int state : {0, 2})
    {
        auto* loadable = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(picture(first, state));
        ASSERT_NE(loadable, nullptr);
        EXPECT_EQ(std::string(loadable->getName()), "SECURITY");
        EXPECT_EQ(loadable->getTransparentColor(), 0xFFFF);
        EXPECT_EQ(loadable->getRefCount(), 1);
    }

    UIF::CUIFActionButton on(0, 0, 67, 32);
    UIF::CUIFActionButton other(0, 0, 67, 32);
    CUIWinZLTLooks::apply(Look::eLookZLTOn, &on);
    CUIWinZLTLooks::apply(Look::eLookZLTOn, &other);
    auto text = [](UIF::CUIFWidget& w, int state) {
        return w.findVisualAspect(state)->findFixedText()->getTextProvider();
    };
    EXPECT_EQ(text(on, 0), text(on, 2));
    EXPECT_NE(text(on, 0), text(other, 0));
    EXPECT_EQ(text(on, 0)->getRefCount(), 2);
    EXPECT_STREQ(text(on, 0)->getText(), "ZLT");
}

// The disabled stitch item: the disabled button face without fill, the catalog text, "FORBIDDEN"
// at the top left drawn plainly, and no catalog picture slot (taken from state 0 before its model
// picture was set).
TEST(StitchRegulatorLooks, TheDisabledStitchItemHasTheCatalogTextAndForbiddenButNoCatalogPicture)
{
    UIF::CUIFActionButton item(0, 0, 32, 50);
    CUIWinZLTLooks::apply(Look::eLookStitchItem, &item);
    UIF::CUIFVisualAspect* disabled = item.findVisualAspect(UIF::eVisualDisabled);
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->getKind(), UIF::eAspectButtonDisabled);
    EXPECT_TRUE(disabled->getFillColor().isDefined());
    EXPECT_FALSE(disabled->getFillColor().isEnabled());
    ASSERT_NE(disabled->findModelText(), nullptr);
    EXPECT_EQ(disabled->findModelText()->getFont(), UIF::getFont(3));
    ASSERT_NE(disabled->findFixedBitmap(), nullptr);
    auto* forbidden =
        dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(disabled->findFixedBitmap()->getProvider());
    ASSERT_NE(forbidden, nullptr);
    EXPECT_EQ(std::string(forbidden->getName()), "FORBIDDEN");
    EXPECT_EQ(disabled->findFixedBitmap()->getDrawMode(), UIF::CUIFBitmapDescriptor::eDrawNormal);
    EXPECT_EQ(disabled->findModelBitmap(), nullptr);
    // State 0 keeps its own catalog slot.
    ASSERT_NE(item.findVisualAspect(UIF::eVisualNormal)->findModelBitmap(), nullptr);
}

// The machine's data folder with the shipped pictures, its bitmap stream factory made on the
// window thread, and the in-memory screen.
class StitchRegulatorPictures : public UICUtilTest::CUtilFixture
{
protected:
    void SetUp() override
    {
        UICUtilTest::CUtilFixture::SetUp();
        m_appData = windowtest::envFolder("T52_BUILD_DIR") + "/AppData";
        ASSERT_TRUE(std::filesystem::exists(m_appData + "/ui_graphics.zip")) << m_appData;
        std::filesystem::copy_file(m_appData + "/ui_graphics.zip",
                                   data().data() + "/ui_graphics.zip");
    }

    // Runs the drawing on the window thread with the machine's stream factory and a kit screen.
    void onScreen(const std::function<void(PegKit&)>& draw)
    {
        onWin([&] {
            UICUtil::CUIBitmapStreamFactory factory;
            PegKit kit;
            UIF::flushPendingRedraw();
            draw(kit);
            UIF::flushPendingRedraw();
        });
    }

    static void show(PegKit& kit, UIF::CUIFWidget* root)
    {
        kit.pm->add(root);
        kit.run();
        UIF::flushPendingRedraw();
        kit.pm->draw();
    }

    std::string m_appData;
};

// The pictures of the screen's list, as python3's zipfile lists the archive and as ImageMagick
// decodes them: one member each, transparent corners, some opaque pixels and none white (every
// name is keyed white).
TEST_F(StitchRegulatorPictures, EachIsShippedOnceWithATransparentGroundAndNoWhite)
{
    const std::string listing =
        ziptest::run(ziptest::python() +
                     " -c \"import sys, zipfile; "
                     "print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" " +
                     ziptest::shellQuote(m_appData + "/ui_graphics.zip"));
    std::map<std::string, std::string> members;
    std::istringstream lines(listing);
    for (std::string member; std::getline(lines, member);)
        members[member.substr(0, member.rfind('.'))] = member;
    const std::string unpacked = data().data() + "/unpacked";
    ziptest::run("unzip -q -o " + ziptest::shellQuote(m_appData + "/ui_graphics.zip") + " -d " +
                 ziptest::shellQuote(unpacked));

    const auto& bitmaps = CUIWinZLTLooks::getPictures().bitmaps;
    ASSERT_EQ(bitmaps.size(), CUIWinZLTLooks::PictureCount);
    std::set<std::string> names;
    std::string files;
    for (const UICKR7::SBitmapName& bitmap : bitmaps)
    {
        EXPECT_TRUE(bitmap.keyed && bitmap.r == 255 && bitmap.g == 255 && bitmap.b == 255)
            << bitmap.name;
        names.insert(bitmap.name);
        ASSERT_EQ(members.count(bitmap.name), 1u) << bitmap.name;
        files += " " + ziptest::shellQuote(unpacked + "/" + members[bitmap.name] + "[0]");
    }
    EXPECT_EQ(names.size(), CUIWinZLTLooks::PictureCount);
    std::istringstream sizes(ziptest::run("identify -format '%w %h\\n'" + files));
    const std::string rgba = ziptest::run("convert" + files + " -depth 8 rgba:-");
    size_t at = 0;
    for (const UICKR7::SBitmapName& bitmap : bitmaps)
    {
        SCOPED_TRACE(bitmap.name);
        int w = 0, h = 0;
        sizes >> w >> h;
        ASSERT_GT(w * h, 0);
        auto pixel = [&](int x, int y) { return rgba.substr(at + (y * w + x) * 4u, 4); };
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(pixel(x, y)[3], '\0') << "corner " << x << "," << y;
        int opaque = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const std::string p = pixel(x, y);
                if (p[3] == '\0')
                    continue;
                ++opaque;
                EXPECT_NE(UIF::makeRgb565(static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1]),
                                          static_cast<uint8_t>(p[2])),
                          0xFFFF)
                    << "white at " << x << "," << y;
            }
        EXPECT_GT(opaque, 0);
        at += static_cast<size_t>(w * h * 4);
    }
    EXPECT_EQ(at, rgba.size());
}

// Each picture of the list through the machine's bitmap stream factory: found in the archive
// (not the missing-picture stand-in) and decoded; the screen's own five fit their places.
TEST_F(StitchRegulatorPictures, EachDecodesThroughTheStreamFactoryAndFitsItsPlace)
{
    // Largest sizes: the mode switch beside "ZLT" on a 67 x 32 key, the beep key's 32 x 32 less
    // its frame, the foot beside the lowering arrow in the 20 x 20 inset.
    const std::map<std::string, std::pair<int, int>> places{
        {"ON", {24, 14}},       {"OFF", {24, 14}},     {"AUDIO_OFF", {28, 28}},
        {"AUDIO_ON", {28, 28}}, {"ZLTFOOT", {14, 20}},
    };
    onWin([&] {
        UICUtil::CUIBitmapStreamFactory factory;
        for (const UICKR7::SBitmapName& bitmap : CUIWinZLTLooks::getPictures().bitmaps)
        {
            SCOPED_TRACE(bitmap.name);
            EXPECT_TRUE(factory.exists(bitmap.name));
            UIF::TUIFRef<UIF::IUIFBitmapProvider> provider(
                UICKR7::CWindowBuilder::makeBitmap(CUIWinZLTLooks::getPictures(), bitmap.name));
            PegBitmap* picture = provider->getBitmap();
            ASSERT_NE(picture, nullptr);
            auto place = places.find(bitmap.name);
            if (place == places.end())
                continue;
            EXPECT_LE(picture->width, place->second.first);
            EXPECT_LE(picture->height, place->second.second);
        }
    });
}

// Two providers of one look's one picture load alike.
TEST_F(StitchRegulatorPictures, TwoProvidersOfOnePictureLoadTheSamePixels)
{
    onWin([&] {
        UICUtil::CUIBitmapStreamFactory factory;
        UIF::CUIFActionButton button(0, 0, 32, 32);
        CUIWinZLTLooks::apply(Look::eLookSecurity, &button);
        PegBitmap* normal =
            button.findVisualAspect(0)->findModelBitmap()->getProvider()->getBitmap();
        PegBitmap* pressed =
            button.findVisualAspect(2)->findModelBitmap()->getProvider()->getBitmap();
        ASSERT_TRUE(normal && pressed);
        ASSERT_NE(normal, pressed);
        ASSERT_EQ(normal->width, pressed->width);
        ASSERT_EQ(normal->height, pressed->height);
        ASSERT_EQ(normal->flags, pressed->flags);
        ASSERT_EQ(normal->bitsPerPixel, pressed->bitsPerPixel);
        ASSERT_EQ(normal->flags & PegBitmap::RunLength, 0);
        const size_t bytes =
            static_cast<size_t>(normal->width) * normal->height * normal->bitsPerPixel / 8;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(normal->pixels), bytes),
                  std::string(reinterpret_cast<const char*>(pressed->pixels), bytes));
    });
}

// A model that gives no text: the look's model text draws nothing, and the rest is drawn as by
// the same look without its model text slot; a model text of "12:30" shows.
TEST_F(StitchRegulatorPictures, AModelWithoutTextDrawsNothingInTheModelTextSlot)
{
    onScreen([&](PegKit& kit) {
        auto* root = new UIF::CUIFPanel(0, 0, 320, 240);
        CUIWinZLTLooks::apply(Look::eLookYellowPanel, root);
        auto* withSlot = new UIF::CUIFActionButton(10, 10, 37, 32, new CSheetModel, 0, 0);
        CUIWinZLTLooks::apply(Look::eLookClock, withSlot);
        auto* withoutSlot = new UIF::CUIFActionButton(60, 10, 37, 32, new CSheetModel, 0, 0);
        UICKR7::SLook clock = CUIWinZLTLooks::getLook(Look::eLookClock);
        for (UICKR7::SAspect& aspect : clock)
            aspect.modelTextSlot = {};
        UICKR7::CWindowBuilder::applyLook(CUIWinZLTLooks::getPictures(), clock, withoutSlot);
        auto* withText = new UIF::CUIFActionButton(110, 10, 37, 32, new CSheetModel("12:30"), 0, 0);
        CUIWinZLTLooks::apply(Look::eLookClock, withText);
        for (UIF::CUIFWidget* w : {withSlot, withoutSlot, withText})
            root->add(w, false);
        show(kit, root);
        int same = 0, differing = 0, textDiffers = 0;
        for (int y = 10; y < 42; ++y)
            for (int x = 0; x < 37; ++x)
            {
                const uint16_t a = kit.screen.getPixel(10 + x, y);
                const uint16_t b = kit.screen.getPixel(60 + x, y);
                (a == b ? same : differing)++;
                textDiffers += kit.screen.getPixel(110 + x, y) != a;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(same, 37 * 32);
        EXPECT_GT(textDiffers, 20);
    });
}

// The button looks as the screen shows them: a row normal, a row pressed or highlighted, a row
// disabled; then the other keys normal and pressed, the previous-page key disabled.
TEST_F(StitchRegulatorPictures, ButtonLooksDrawAsTheirGoldenSheet)
{
    onScreen([&](PegKit& kit) {
        auto* root = new UIF::CUIFPanel(0, 0, 320, 240);
        CUIWinZLTLooks::apply(Look::eLookYellowPanel, root);
        struct SKey
        {
            Look look;
            int16_t x;
            uint16_t w;
            uint16_t h;
            const char* text;
        };
        const SKey row[] = {
            {Look::eLookStitchItem, 2, 32, 50, "12"},
            {Look::eLookScrollUp, 36, 33, 32, nullptr},
            {Look::eLookScrollDown, 71, 32, 32, nullptr},
            {Look::eLookZLTOn, 105, 67, 32, nullptr},
            {Look::eLookZLTOff, 174, 67, 32, nullptr},
            {Look::eLookAudio, 243, 32, 32, nullptr},
            {Look::eLookEscape, 277, 40, 35, nullptr},
        };
        const int16_t tops[] = {2, 56, 110};
        for (int line = 0; line < 3; ++line)
            for (const SKey& key : row)
            {
                auto* model = new CSheetModel(key.text);
                model->setHighlighted(line == 1);
                model->setEnabled(line != 2);
                auto* button =
                    new UIF::CUIFActionButton(key.x, tops[line], key.w, key.h, model, 0, 0);
                CUIWinZLTLooks::apply(key.look, button);
                root->add(button, false);
            }
        const SKey last[] = {
            {Look::eLookOK, 2, 40, 35, nullptr},
            {Look::eLookPreviousPage, 44, 40, 35, nullptr},
            {Look::eLookNextPage, 86, 40, 35, nullptr},
            {Look::eLookTensionButton, 128, 32, 32, nullptr},
            {Look::eLookSecurity, 162, 32, 32, nullptr},
            {Look::eLookClock, 196, 37, 32, "9:41"},
            {Look::eLookNeedleText10, 235, 40, 38, nullptr},
            {Look::eLookReset, 277, 40, 35, nullptr},
        };
        for (int line = 0; line < 2; ++line)
            for (const SKey& key : last)
            {
                auto* model = new CSheetModel(key.text);
                // The previous-page key at the start of the history is disabled.
                const bool previous = key.look == Look::eLookPreviousPage;
                model->setEnabled(line == 0 || !previous);
                model->setHighlighted(line == 1 && !previous);
                auto* button = new UIF::CUIFActionButton(
                    key.x, static_cast<int16_t>(164 + 38 * line), key.w, key.h, model, 0, 0);
                CUIWinZLTLooks::apply(key.look, button);
                root->add(button, false);
            }
        show(kit, root);
        goldenpicture::expectGoldenPicture(kit.screen.frame(), "stitch_regulator_buttons",
                                           "ui_subapps/tests/golden");
    });
}

// The scale pictures with their values, the scale and default bars at a value and the position
// strip; the tension cards from the loosest to the tightest.
TEST_F(StitchRegulatorPictures, ScaleLooksAndTensionCardsDrawAsTheirGoldenSheets)
{
    onScreen([&](PegKit& kit) {
        auto* root = new UIF::CUIFPanel(0, 0, 320, 240);
        CUIWinZLTLooks::apply(Look::eLookYellowPanel, root);
        auto panel = [&](Look look, int16_t x, int16_t y, uint16_t w, uint16_t h,
                         const char* text) {
            auto* p = new UIF::CUIFPanel(x, y, w, h, new CSheetModel(text), 0, 0);
            CUIWinZLTLooks::apply(look, p);
            root->add(p, false);
        };
        auto bar = [&](Look look, int16_t x, int16_t y, uint16_t w, uint16_t h, float value) {
            auto* model = new UIF::CUIFDefaultValueModel;
            model->setMaximum(5.5f);
            model->setValue(value);
            auto* b = new UIF::CUIFBarGraph(x, y, w, h, model, 0, 0);
            CUIWinZLTLooks::apply(look, b);
            root->add(b, false);
        };
        panel(Look::eLookWidthScale5, 2, 2, 99, 28, "3.2");
        bar(Look::eLookScaleBar, 29, 17, 65, 6, 3.2f);
        bar(Look::eLookDefaultBar, 29, 23, 65, 3, 2.75f);
        panel(Look::eLookWidthScale9, 2, 34, 97, 28, "6.5");
        panel(Look::eLookLengthScale, 110, 2, 30, 86, "2.15");
        panel(Look::eLookPositionStrip, 2, 70, 96, 8, nullptr);
        panel(Look::eLookTensionScale, 150, 2, 18, 160, nullptr);
        panel(Look::eLookPressureScale, 175, 2, 30, 161, nullptr);
        panel(Look::eLookKnob, 215, 2, 32, 53, "4.5");
        panel(Look::eLookFabricThickness, 255, 2, 54, 43, nullptr);
        panel(Look::eLookOffsetValue, 215, 70, 53, 30, "+1");
        show(kit, root);
        goldenpicture::expectGoldenPicture(kit.screen.frame(), "stitch_regulator_scales",
                                           "ui_subapps/tests/golden");
    });
    onScreen([&](PegKit& kit) {
        auto* root = new UIF::CUIFPanel(0, 0, 320, 240);
        CUIWinZLTLooks::apply(Look::eLookYellowPanel, root);
        for (int i = 0; i < 8; ++i)
        {
            auto* card = new UIF::CUIFPanel(static_cast<int16_t>(4 + 104 * (i % 3)),
                                            static_cast<int16_t>(4 + 78 * (i / 3)), 90, 65);
            CUIWinZLTLooks::apply(static_cast<Look>(Look::eLookTensionCard8 + i), card);
            root->add(card, false);
        }
        show(kit, root);
        goldenpicture::expectGoldenPicture(kit.screen.frame(), "stitch_regulator_tension_cards",
                                           "ui_subapps/tests/golden");
    });
}

} // namespace zltlookstest
