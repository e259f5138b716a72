// The demo screen of the buttons: every framed look, a chamfered and an elliptic widget, a value
// button showing its number, bitmaps and texts, and a see-through widget over a tiled panel;
// rendered on the machine's own 16-bit screen (washed fills wash what lies under them, as the
// window shows them) normal, with one button pressed and with all disabled, and compared with
// golden pictures.
#include "tests/DisplayTestSkip.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/KitWindow.h"
#include "ui_framework/tests/WindowThreadSupport.h"

#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"

#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "platform/win/WinHostWindow.h"
#include "platform/win/WinPng.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace UIF;

namespace buttondemo
{

using goldenpicture::differingPixels;
using goldenpicture::goldenPath;
using goldenpicture::tempPicture;
using kitwindow::look;

// The pictures' pixels as raw streams: a 4 x 4 checker tile and an 8 x 8 arrow.
std::vector<uint8_t> raw(int w, int h, const std::vector<uint16_t>& px)
{
    std::vector<uint8_t> s{
        'p', 'e', 'g', 0, 16, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h), 0, 0, 0, 0, 0};
    for (uint16_t p : px)
    {
        s.push_back(static_cast<uint8_t>(p));
        s.push_back(static_cast<uint8_t>(p >> 8));
    }
    return s;
}

// The demo's widgets under a host thing (a presentation manager).
struct DemoScreen
{
    explicit DemoScreen(PegThing* host)
    {
        std::vector<uint16_t> tile, arrow;
        for (int i = 0; i < 16; ++i)
            tile.push_back(((i / 4 + i % 4) % 2) ? 0xC618 : 0x9CD3);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                arrow.push_back(x >= y / 2 && x <= 7 - y / 2 ? 0x0010 : 0xFFFF);
        tileBytes = raw(4, 4, tile);
        arrowBytes = raw(8, 8, arrow);

        root = new CUIFActionButton(0, 0, 320, 240);
        look(root, eAspectFill, CUIFColor(250, 250, 245), CUIFColor());
        host->add(root, false);

        const struct
        {
            int kind;
            const char* text;
        } framed[] = {{eAspectButton, "Raised"},
                      {eAspectButtonDisabled, "Flat"},
                      {eAspectButtonOther, "Sunken"},
                      {eAspectChamfered, "Chamfer"}};
        for (int i = 0; i < 4; ++i)
        {
            auto* b = button(10 + i * 75, 10, 70, 30);
            look(b, framed[i].kind, CUIFColor(200, 210, 220), CUIFColor(0, 0, 0), framed[i].text);
        }
        auto* ellipse = button(10, 50, 70, 40);
        look(ellipse, eAspectEllipse, CUIFColor(120, 180, 250), CUIFColor(0, 0, 120), "Oval");
        auto* wash = button(85, 50, 70, 40);
        CUIFColor washed(255, 200, 0);
        washed.setFillMode(CUIFColor::eFillWash);
        look(wash, eAspectFrame, washed, CUIFColor(200, 0, 0), "Frame");

        auto* model = new CUIFDefaultValueModel;
        model->setMaximum(9);
        model->setValue(3);
        value = new CUIFValueButton(160, 50, 70, 40, model);
        CUIFVisualAspect* v = look(value, eAspectButton, CUIFColor(230, 230, 230), CUIFColor());
        TUIFRef<CUIFTextDescriptor> number(new CUIFTextDescriptor());
        number->setText(nullptr, CUIFPlacement(), CUIFColor(0, 0, 0), pegDefaultFont(4));
        v->setModelTextDescriptor(number.get());
        add(value);

        auto* arrowProvider = new CUIFStreamedBitmapProvider;
        arrowProvider->setTransparentColorIndex(255);
        arrowProvider->setData(arrowBytes.data(), static_cast<int32_t>(arrowBytes.size()));
        auto* withBitmap = button(235, 50, 75, 40);
        CUIFVisualAspect* a =
            look(withBitmap, eAspectButton, CUIFColor(200, 230, 200), CUIFColor(), "Go");
        CUIFPlacement left(0, 4, 1, 0, true);
        a->getFixedBitmap()->setBitmap(arrowProvider, left);

        // A tiled panel with a see-through widget on it.
        auto* tiledProvider = new CUIFStreamedBitmapProvider;
        tiledProvider->setData(tileBytes.data(), static_cast<int32_t>(tileBytes.size()));
        panel = new CUIFActionButton(10, 100, 300, 130);
        CUIFVisualAspect* p = look(panel, eAspectNone, CUIFColor(), CUIFColor());
        p->getFixedBitmap()->setBitmap(tiledProvider, CUIFPlacement());
        p->getFixedBitmap()->setDrawMode(3);
        root->add(panel, false);
        auto* over = new CUIFActionButton(20, 20, 120, 40);
        look(over, eAspectFrame, CUIFColor(), CUIFColor(0, 120, 0), "Over tiles");
        over->setStatusFlags(CUIFWidget::kPaintsUnderlay);
        panel->add(over, false);
        buttons.push_back(over);
    }

    CUIFActionButton* button(int x, int y, int w, int h)
    {
        auto* b = new CUIFActionButton(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                       static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        add(b);
        return b;
    }
    void add(CUIFClickable* b)
    {
        root->add(b, false);
        buttons.push_back(b);
    }

    std::vector<uint8_t> tileBytes, arrowBytes;
    CUIFActionButton* root = nullptr;
    CUIFActionButton* panel = nullptr;
    CUIFValueButton* value = nullptr;
    std::vector<CUIFClickable*> buttons;
};

// The machine's screen as the window loop makes it (one row more than the window), shown in
// no window, under the kit's presentation manager; it outlives the kit.
struct KitHolder
{
    KitHolder() { PegThing::setScreen(&screen); }
    UUIWin32::CPegWinScreen16Bit screen{PegRect(0, 0, 319, 240), nullptr};
    PegKit kit;
};

// The demo on a screen of its own.
struct Demo : KitHolder, DemoScreen
{
    Demo() : DemoScreen(kit.pm.get()) {}
    void render()
    {
        flushPendingRedraw();
        kit.pm->draw();
    }
    void expectGolden(const std::string& name)
    {
        goldenpicture::expectGoldenPicture(screen.frame(), name);
    }
};

} // namespace buttondemo

using namespace buttondemo;

TEST(ButtonDemoScreen, NormalPressedAndDisabledMatchTheGoldenPictures)
{
    Demo demo;
    demo.render();
    // The "Frame" button (85, 50, 70 x 40) washes the root's fill (250, 250, 245): in RGB565
    // 31, 62, 30, that is 248, 248, 240 in 8 bits; washed, (125 c + 28210) / 255 gives 232,
    // 232, 228, so RGB565 29, 58, 28 = 0xEF5C inside. Its frame is drawn again unwashed in
    // its frame colour (200, 0, 0) = 0xC800.
    EXPECT_EQ(demo.screen.getPixel(90, 55), 0xEF5C);
    EXPECT_EQ(demo.screen.getPixel(150, 85), 0xEF5C);
    EXPECT_EQ(demo.screen.getPixel(85, 70), 0xC800);
    EXPECT_EQ(demo.screen.getPixel(120, 50), 0xC800);
    demo.expectGolden("buttons_normal");

    demo.buttons[0]->press();
    demo.value->press();
    demo.render();
    demo.expectGolden("buttons_pressed");
    demo.buttons[0]->release();
    demo.value->release();

    TUIFRef<CUIFDefaultPresentationModel> off(new CUIFDefaultPresentationModel);
    off->setEnabled(false);
    for (CUIFClickable* b : demo.buttons)
        b->setEnableModel(off.get());
    demo.render();
    demo.expectGolden("buttons_disabled");
    for (CUIFClickable* b : demo.buttons)
        b->setEnableModel(nullptr);
}

namespace buttondemo
{

bool hasTool(const char* name)
{
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// The demo screen in the machine's real host window on an X server, driven by xdotool and
// photographed by ImageMagick's import. Runs under xvfb-run (the HostWindowOnXvfb test).
class ButtonDemoOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!WinHostWindow::displayWanted())
            T52_DISPLAY_TEST_CANNOT_RUN("no display; the Xvfb test runs this under xvfb-run");
        for (const char* tool : {"xdotool", "import", "compare"})
            if (!hasTool(tool))
                T52_DISPLAY_TEST_CANNOT_RUN(std::string(tool) +
                                            " is not installed (tools/install-deps installs it)");
        // What the window must show after the click: the demo with the value 4, drawn in
        // memory before the window thread owns the kit.
        {
            Demo reference;
            reference.value->getValueModel()->setValue(4);
            reference.render();
            ASSERT_TRUE(WinPng::writeRgb565(expected, reference.screen.frame(), 320, 320, 240, ""));
        }
        registry = windowthread::useFreshRegistry("demo");
        ASSERT_NO_FATAL_FAILURE(windowthread::startFramework(false));
        runner = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        adapter = UUIWin32::CWinMsgAdapter::getInstance();
        ASSERT_NE(nullptr, adapter);
    }
    void TearDown() override
    {
        if (!runner)
            return;
        windowthread::stopWindowLoop();
        runner.reset();
        windowthread::endFramework();
        demo.reset();
        windowthread::dropRegistry(registry);
    }
    float valueOnWindow()
    {
        float v = 0;
        runner->runAndWait([this, &v] { v = demo->value->getValueModel()->getValue(); });
        return v;
    }

    const std::string expected = tempPicture("demo-value-4");
    std::string registry;
    std::unique_ptr<windowthread::WindowRunner> runner;
    UUIWin32::CWinMsgAdapter* adapter = nullptr;
    std::unique_ptr<DemoScreen> demo;
};

TEST_F(ButtonDemoOnDisplay, ClickOnTheValueButtonStepsItAndTheWindowShowsTheNewValue)
{
    runner->runAndWait([this] {
        demo = std::make_unique<DemoScreen>(UIF::getPresentationManager());
        flushPendingRedraw();
        UIF::getPresentationManager()->draw();
    });
    ASSERT_EQ(valueOnWindow(), 3);

    WinHostWindow* window = adapter->getWindow();
    ASSERT_FALSE(window->isHeadless());
    const std::string id = std::to_string(window->nativeId());
    // The centre of the value button (160, 50, 70 x 40).
    ASSERT_EQ(0, std::system(("xdotool mousemove --window " + id + " 195 70 click 1").c_str()));
    // The X server delivers on its own time: wait for the step under a generous bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (valueOnWindow() != 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(valueOnWindow(), 4);

    // The window's picture, taken from the X server, is the reference drawn on the same kind
    // of screen with the new value, pixel for pixel.
    const std::string shot = tempPicture("demo-value-4-x11");
    std::string differing;
    while (std::chrono::steady_clock::now() < deadline)
    {
        runner->runAndWait([] {});
        ASSERT_EQ(0, std::system(("import -window " + id + " png24:'" + shot + "'").c_str()));
        differing = differingPixels(expected, shot);
        if (differing == "0")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ("0", differing) << "window picture: " << shot << ", expected: " << expected;
    // And not the old value: the golden picture of the demo with 3 differs.
    EXPECT_NE("0", differingPixels(goldenPath("buttons_normal"), shot));
    if (differing == "0")
    {
        std::filesystem::remove(shot);
        std::filesystem::remove(expected);
    }
}

} // namespace buttondemo
