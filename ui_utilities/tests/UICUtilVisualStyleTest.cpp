// The visual style table: the two sheets as the table gives them, the wallpaper chosen by
// TAV_GUI_STYLE among the previews of "ui_wallpapers.zip" (made by the zip tool) with the sheet
// that goes with it, the redraw asked for after each change, and the list of wallpapers.
#include "UICUtilTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegThing.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/tests/HTMLTestSupport.h"
#include "ui_utilities/UICUtil/CUIVisualStyleFactory.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace VisualStyleTests
{

using UICIParamTest::makeParameter;
using UICUtil::CUIVisualStyleFactory;
using namespace UICUtilTest;

class VisualStyleTest : public CUtilFixture
{
protected:
    void SetUp() override
    {
        CUtilFixture::SetUp();
        onWin([this] {
            m_previousQueue = PegThing::messageQueue();
            PegThing::setMessageQueue(&m_queue);
            m_factory = std::make_unique<CUIVisualStyleFactory>();
        });
    }
    void TearDown() override
    {
        onWin([this] {
            m_factory.reset();
            PegThing::setMessageQueue(m_previousQueue);
        });
        CUtilFixture::TearDown();
    }

    void style(int32_t number) { publish(makeParameter<int32_t>(PARI::TAV_GUI_STYLE, number)); }
    // "<sheet> <wallpaper width>x<height>" or "<sheet> none"; "redraw" appended for each redraw
    // asked of the presentation manager since the last call.
    std::string installed()
    {
        std::string out;
        onWin([&] {
            UIF::CUIFStyleSheet* sheet = UIF::getStyleSheet();
            out = sheet != nullptr ? sheet->getName() : "no sheet";
            PegBitmap* wallpaper = m_factory->getWallpaper()->getBitmap();
            out += wallpaper != nullptr ? " " + std::to_string(wallpaper->width) + "x" +
                                              std::to_string(wallpaper->height)
                                        : " none";
            PegMessage message;
            while (m_queue.pop(message))
                if (message.type == PegMsg::Draw &&
                    message.target == static_cast<PegThing*>(PegThing::presentation()))
                    out += " redraw";
        });
        return out;
    }

    PegMessageQueue m_queue;
    PegMessageQueue* m_previousQueue = nullptr;
    std::unique_ptr<CUIVisualStyleFactory> m_factory;
};

std::string asString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(VisualStyleTest, StyleNumberChoosesThePreviewWallpaperAndItsSheet)
{
    // Members in this order; the previews are a_, b_ and c_, so style 2 is c.
    data().zip("ui_wallpapers.zip", {{"a_.png", png(2, 2, 0, 0, 255)},
                                     {"b_.png", png(2, 2, 0, 255, 0)},
                                     {"c_.png", png(2, 2, 255, 0, 0)},
                                     {"c.png", png(5, 4, 255, 0, 0)},
                                     {"b.gif", asString(htmltest::twoFrameGif())},
                                     {"b.png", png(3, 3, 0, 255, 0)}});
    EXPECT_EQ(installed(), "no sheet none");
    style(2);
    EXPECT_EQ(installed(), "1 5x4 redraw");
    // A GIF of the base comes before its PNG.
    style(1);
    EXPECT_EQ(installed(), "1 8x6 redraw");
    // Past the list, and a preview without wallpaper.
    style(5);
    EXPECT_EQ(installed(), "0 none redraw");
    style(0);
    EXPECT_EQ(installed(), "0 none redraw");
}

TEST_F(VisualStyleTest, WithoutArchiveOrValueTheSheetIsThePlainOne)
{
    style(0);
    EXPECT_EQ(installed(), "0 none redraw");
    data().zip("ui_wallpapers.zip", {{"a_.png", png(2, 2, 0, 0, 255)}, {"a.gif", "not a gif"}});
    // A wallpaper that does not decode.
    style(0);
    EXPECT_EQ(installed(), "0 none redraw");
}

// A few rows of the table, read back from the sheets: state 0 normal, 1 disabled, 2 pressed, 3
// selected; "fill" is r,g,b, "off" (switched off) or "wash" (fill mode 1), "-" undefined.
TEST_F(VisualStyleTest, SheetsHoldTheTableLooks)
{
    struct SLook
    {
        const char* sheet;
        int widgetType;
        const char* styleClass;
        int state;
        int kind;
        const char* fill;
        const char* frame;
        int fixedMode; // -1: no descriptor
        int modelMode;
    };
    const SLook looks[] = {
        {"0", 4, "list", 0, 4, "221,221,187", "-", 0, 0},
        {"0", 4, "list", 2, 6, "-", "-", 0, 0},
        {"0", 4, "list", 1, 1, "off", "-", -1, -1},
        {"0", 0, "_delemiter", 0, 2, "98,98,98", "98,98,98", -1, -1},
        {"0", 1, "_wallpaper", 0, 0, "-", "-", 0, -1},
        {"1", 4, "list", 3, 4, "wash", "-", -1, -1},
        {"1", 4, "list", 1, 1, "off", "-", -1, -1},
        {"1", 4, "list", 2, 6, "-", "-", -1, -1},
        {"1", 4, "scroll", 0, 4, "wash", "-", 2, 0},
        {"1", 0, "_box", 2, 7, "wash", "245,245,245", -1, -1},
        {"1", 0, "_3d", 0, 0, "-", "-", 1, 1},
        {"1", 3, "reset", 1, 5, "off", "-", -1, -1},
    };
    auto colour = [](const UIF::CUIFColor& c) -> std::string {
        if (!c.isDefined())
            return "-";
        if (!c.isEnabled())
            return "off";
        if (c.getFillMode() == 1)
            return "wash";
        return std::to_string(c.getRGB565());
    };
    // The table's r,g,b as the colour stores it (RGB565).
    auto expected = [](const std::string& text) -> std::string {
        int r, g, b;
        if (std::sscanf(text.c_str(), "%d,%d,%d", &r, &g, &b) != 3)
            return text;
        return std::to_string(UIF::CUIFColor(r, g, b).getRGB565());
    };
    onWin([&] {
        for (const SLook& l : looks)
        {
            SCOPED_TRACE(std::string(l.sheet) + " " + l.styleClass + " " + std::to_string(l.state));
            UIF::CUIFStyleSheet* sheet = m_factory->findSheet(l.sheet);
            ASSERT_NE(sheet, nullptr);
            UIF::CUIFStyle* style = sheet->findStyleSet(l.widgetType)->findStyle(l.styleClass);
            ASSERT_NE(style, nullptr);
            UIF::CUIFVisualAspect* aspect = style->findAspect(l.state);
            ASSERT_NE(aspect, nullptr);
            EXPECT_EQ(aspect->getKind(), l.kind);
            EXPECT_EQ(colour(aspect->getFillColor()), expected(l.fill));
            EXPECT_EQ(colour(aspect->getFrameColor()), expected(l.frame));
            const UIF::CUIFBitmapDescriptor* fixed = aspect->findFixedBitmap();
            const UIF::CUIFBitmapDescriptor* model = aspect->findModelBitmap();
            EXPECT_EQ(fixed != nullptr ? fixed->getDrawMode() : -1, l.fixedMode);
            EXPECT_EQ(model != nullptr ? model->getDrawMode() : -1, l.modelMode);
        }
        // The wallpaper looks of sheet "1" draw the wallpaper provider, tiled.
        UIF::CUIFVisualAspect* deck =
            m_factory->findSheet("1")->findStyleSet(1)->findStyle("_wallpaper")->findAspect(0);
        EXPECT_EQ(deck->findFixedBitmap()->getProvider(), m_factory->getWallpaper());
        EXPECT_EQ(deck->findFixedBitmap()->getDrawMode(), 3);
        // Widget types without styles, and states the table leaves empty.
        EXPECT_EQ(m_factory->findSheet("0")->findStyleSet(2), nullptr);
        EXPECT_EQ(m_factory->findSheet("1")->findStyleSet(5), nullptr);
        EXPECT_EQ(m_factory->findSheet("0")->findStyleSet(0)->findStyle("_dialog")->findAspect(2),
                  nullptr);
    });
}

TEST_F(VisualStyleTest, StyleListOffersThePreviewsAndOnlyAsksForTheChange)
{
    data().zip("ui_wallpapers.zip", {{"flowers_.png", png(2, 2, 0, 0, 255)},
                                     {"flowers.png", png(6, 2, 0, 0, 255)},
                                     {"stone_.png", png(2, 2, 9, 9, 9)}});
    style(0);
    EXPECT_EQ(installed(), "1 6x2 redraw");
    onWin([&] {
        UIF::TUIFRef<CUIVisualStyleFactory::CModelStyles> styles(
            new CUIVisualStyleFactory::CModelStyles());
        EXPECT_EQ(styles->getMaximum(), 1.0f);
        EXPECT_EQ(styles->getValue(), 0.0f);
        std::string name;
        styles->getSelectedName(name);
        EXPECT_EQ(name, "flowers_.png");
        styles->setValue(1.9f);
    });
    EXPECT_EQ(requests(), std::vector<std::string>{"change 335 long 1"});
    EXPECT_EQ(installed(), "1 6x2");
    style(1);
    EXPECT_EQ(installed(), "0 none redraw");
}

} // namespace VisualStyleTests
