#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"
#include "tests/DisplayTestSkip.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/ScreenScene.h"

#include "platform/peg/PegThing.h"
#include "platform/win/WinFolders.h"
#include "platform/win/WinHostWindow.h"
#include "platform/win/tests/WinTestFolder.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using UUIWin32::CPegWinScreen16Bit;

namespace
{

// The machine's screen as the window loop makes it: 320 x 241 over a 320 x 240 window.
struct HostScreen
{
    HostScreen()
        : window(WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Headless)),
          screen(PegRect(0, 0, 319, 240), window.get()), thing(PegRect(0, 0, 319, 240))
    {
        PegThing::setScreen(&screen);
    }
    ~HostScreen() { PegThing::setScreen(nullptr); }

    void fill(uint16_t color)
    {
        thing.drawRectangle(PegRect(0, 0, 319, 240), PegColor(0, color, PegColor::Fill), 0);
    }
    uint16_t at(int x, int y) { return screen.getPixel(x, y); }

    std::unique_ptr<WinHostWindow> window;
    CPegWinScreen16Bit screen;
    PegThing thing;
};

PegBitmap bitmap16(const std::vector<uint16_t>& px, int w, int h, uint8_t flags = 0)
{
    PegBitmap bm;
    bm.flags = flags;
    bm.width = static_cast<uint16_t>(w);
    bm.height = static_cast<uint16_t>(h);
    bm.transparentColor = 0xFFFF;
    bm.pixels = reinterpret_cast<const uint8_t*>(px.data());
    return bm;
}

// Where pictures of the tests go: the build folder.
std::string outputDir()
{
    const char* dir = std::getenv("T52_BUILD_DIR");
    return dir ? dir : "/tmp";
}

// Compares a PNG with the golden through ImageMagick; on a mismatch the actual picture stays
// in the test's working folder as <name>.actual.png.
void expectGolden(const std::string& actual, const std::string& name)
{
    const std::string golden = goldenpicture::goldenPath(name);
    if (std::getenv("T52_UPDATE_GOLDEN"))
        std::filesystem::copy_file(actual, golden,
                                   std::filesystem::copy_options::overwrite_existing);
    const std::string differing = goldenpicture::differingPixels(golden, actual);
    if (differing != "0")
    {
        const std::string kept = outputDir() + "/" + name + ".actual.png";
        std::filesystem::copy_file(actual, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << name << ": " << differing << " pixels differ from " << golden
                      << "; actual picture: " << kept;
    }
}

} // namespace

TEST(CPegWinScreen16Bit, FilledRectanglesWashOrShadeWhatLiesUnder)
{
    HostScreen s;
    struct Case
    {
        uint16_t under;
        uint8_t flags;
        uint16_t expected;
    };
    const Case cases[] = {
        {0xFFFF, 0x21, 0xEF5D}, {0x0000, 0x21, 0x6B6D}, {0xFFFF, 0x11, 0xEF9D},
        {0x0000, 0x11, 0x0000}, {0xFFFF, 0x01, 0xF800}, {0xFFFF, 0x31, 0xEF5D},
        {0xFFFF, 0x20, 0xFFFF}, // wash without fill: only the frame, and there is none
    };
    for (const Case& c : cases)
    {
        s.fill(c.under);
        s.thing.drawRectangle(PegRect(10, 10, 19, 19), PegColor(0x001F, 0xF800, c.flags), 0);
        EXPECT_EQ(c.expected, s.at(15, 15)) << std::hex << c.under << " flags " << int(c.flags);
        EXPECT_EQ(c.under, s.at(20, 15));
    }
    // Frame and fill alike are washed, each pixel once; the effect ends with the rectangle.
    s.fill(0xFFFF);
    s.thing.drawRectangle(PegRect(10, 10, 19, 19), PegColor(0x001F, 0xF800, 0x21), 3);
    for (int x = 9; x <= 20; ++x)
        EXPECT_EQ(x < 10 || x > 19 ? 0xFFFF : 0xEF5D, s.at(x, 15)) << x;
    s.thing.drawLine(0, 0, 5, 0, PegColor(0x07E0, 0), 1);
    EXPECT_EQ(0x07E0, s.at(3, 0));
}

TEST(CPegWinScreen16Bit, BitmapEffectsGreyBlendAndShadow)
{
    HostScreen s;
    // Greying white and black, whatever lies under.
    const std::vector<uint16_t> wb = {0xFFFF, 0x0000};
    s.fill(0x07E0);
    s.screen.bitmapWithEffect(&s.thing, {0, 0}, bitmap16(wb, 2, 1), 3, false);
    EXPECT_EQ(0xEF7D, s.at(0, 0));
    EXPECT_EQ(0x8C71, s.at(1, 0));

    // Alpha 0, 128 and 255 of red over black, plain and greyed.
    std::vector<uint8_t> bytes(3 * 2 + 3);
    auto* px = reinterpret_cast<uint16_t*>(bytes.data());
    px[0] = px[1] = px[2] = 0xF800;
    bytes[6] = 0;
    bytes[7] = 128;
    bytes[8] = 255;
    PegBitmap a;
    a.flags = PegBitmap::Alpha;
    a.width = 3;
    a.height = 1;
    a.pixels = bytes.data();
    s.fill(0x0000);
    s.screen.bitmapWithEffect(&s.thing, {0, 0}, a, 0, false);
    s.screen.bitmapWithEffect(&s.thing, {0, 1}, a, 3, false);
    EXPECT_EQ(0x0000, s.at(0, 0));
    EXPECT_EQ(0x7800, s.at(1, 0)); // 128 * 248 / 255 = 124
    EXPECT_EQ(0xF800, s.at(2, 0));
    EXPECT_EQ(0x0000, s.at(0, 1));
    // Grey of red: (248 / 3) * 100 / 255 + 140 = 172; at 128: 86, at 255: 172.
    EXPECT_EQ((10 << 11) | (21 << 5) | 10, s.at(1, 1));
    EXPECT_EQ((21 << 11) | (43 << 5) | 21, s.at(2, 1));

    // Drop shadow of a 2 x 2 block at (10, 10) on white: bands two pixels wide to the right
    // and below, 15 darker where one shadow falls, 30 where both do.
    const std::vector<uint16_t> block(4, 0xF800);
    s.fill(0xFFFF);
    s.screen.bitmapWithEffect(&s.thing, {10, 10}, bitmap16(block, 2, 2), 1, false);
    const uint16_t W = 0xFFFF, R = 0xF800, D1 = 0xEF7D, D2 = 0xDEFB;
    const uint16_t expected[5][5] = {
        {R, R, W, W, W},    // y 10
        {R, R, D1, W, W},   // y 11
        {W, D1, D2, D1, W}, // y 12
        {W, W, D1, D1, W},  // y 13
        {W, W, W, W, W},    // y 14
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(expected[y][x], s.at(10 + x, 10 + y)) << x << "," << y;
}

TEST(CPegWinScreen16Bit, CopiesTheChangedRectangleIntoTheWindowButNeverTheLastRow)
{
    HostScreen s;
    EXPECT_EQ(241, s.screen.height());
    s.thing.beginDraw();
    s.thing.drawLine(0, 240, 319, 240, PegColor(0xF800, 0), 1);
    s.thing.endDraw();
    EXPECT_EQ(0u, s.screen.copyCount());
    EXPECT_EQ(0xF800, s.screen.displayFrame()[240 * 320]); // the display frame has it

    s.thing.beginDraw();
    s.thing.drawRectangle(PegRect(5, 237, 9, 240), PegColor(0, 0x07E0), 0);
    s.thing.endDraw();
    EXPECT_EQ(1u, s.screen.copyCount());
    const auto& shown = s.window->shown();
    EXPECT_EQ(0x07E0, shown[239 * 320 + 5]);
    EXPECT_EQ(0x07E0, shown[237 * 320 + 9]);
    EXPECT_EQ(0x0000, shown[236 * 320 + 5]);
    EXPECT_EQ(0x0000, shown[239 * 320 + 10]);
}

TEST(CPegWinScreen16Bit, SceneAndScreenCopyMatchTheGoldenPicture)
{
    WinTestFolder folder;
    HostScreen s;
    drawScreenScene(s.screen, s.thing);
    const std::string exported = folder.data() + "/screen_scene.png";
    ASSERT_TRUE(s.window->savePng(exported));
    expectGolden(exported, "screen_scene");

    // The screen copy of the whole screen: the same 320 x 240 picture, titled.
    ASSERT_TRUE(s.screen.copyToClipboard(PegRect(-10, -10, 400, 400)));
    const std::string copy = WinFolders::getDataFolder() + "/EmulatorScreen.png";
    expectGolden(copy, "screen_scene");
    FILE* p = ::popen(("identify -format '%w %h %[Title]' '" + copy + "'").c_str(), "r");
    ASSERT_NE(nullptr, p);
    char buf[128] = {0};
    std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    EXPECT_STREQ("320 240 Emulator Screen", buf);

    // A part of it, and a copy that cannot be written leaves the old file.
    ASSERT_TRUE(s.screen.copyToClipboard(PegRect(10, 20, 19, 24)));
    WinFolders::setModulePath(folder.root + "/nowhere/t52sim");
    EXPECT_FALSE(s.screen.copyToClipboard(PegRect(0, 0, 9, 9)));
}

// A close asked of the window as soon as it can be found must reach that window: the host's
// first picture must not replace it by another (as a window made again for an accelerated
// surface would be), or the close goes to a window that no longer exists.
TEST(HostWindowOnDisplay, KeepsItsNativeWindowFromOpeningToTheFirstPicture)
{
    if (!WinHostWindow::displayWanted())
        T52_DISPLAY_TEST_CANNOT_RUN("no display; the Xvfb test runs this under xvfb-run");
    auto window = WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Sdl);
    ASSERT_NE(nullptr, window);
    const uint64_t opened = window->nativeId();
    ASSERT_NE(0u, opened);
    const std::vector<uint16_t> frame(320 * 240, 0xF800);
    window->present(frame.data(), 320, 0, 0, 320, 240, 0, 0);
    EXPECT_EQ(opened, window->nativeId());
}

// The host library wakes a window's wait from other threads through an X connection of its own,
// so a wake-up sent as the window closes can reach the server after the window is gone, and the
// error it brings arrives as the library closes its connections. An error about a window the
// process closed itself neither ends the process (the X library's default handler exits, which
// hung a process whose threads were still running) nor counts as the display lost.
TEST(HostWindowOnDisplay, AnErrorAboutAWindowItClosedItselfIsLetGo)
{
    if (!WinHostWindow::displayWanted())
        T52_DISPLAY_TEST_CANNOT_RUN("no display; the Xvfb test runs this under xvfb-run");
    auto window = WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Sdl);
    ASSERT_NE(nullptr, window);
    const auto closed = static_cast<Window>(window->nativeId());
    ASSERT_NE(0u, closed);
    window.reset();

    // A late wake-up: an event sent to the closed window, its error taken by the handler in force.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = closed;
    event.xclient.format = 32;
    XSendEvent(display, closed, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);

    auto next = WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Sdl);
    ASSERT_NE(nullptr, next);
    EXPECT_NE(0u, next->nativeId());
    WinHostEvent input;
    for (int i = 0; i < 100 && next->pollEvent(input); ++i)
        EXPECT_NE(WinHostEvent::Kind::Close, input.kind);
}

TEST(HostWindowOnDisplay, ShowsTheSceneExactly)
{
    if (!WinHostWindow::displayWanted())
        T52_DISPLAY_TEST_CANNOT_RUN("no display; the Xvfb test runs this under xvfb-run");
    auto window = WinHostWindow::open("UUIWin", 0, 0, 320, 240, WinHostWindow::Backend::Sdl);
    ASSERT_NE(nullptr, window);
    ASSERT_NE(0u, window->nativeId());
    CPegWinScreen16Bit screen(PegRect(0, 0, 319, 240), window.get());
    PegThing::setScreen(&screen);
    PegThing thing(PegRect(0, 0, 319, 240));
    drawScreenScene(screen, thing);
    PegThing::setScreen(nullptr);

    char id[32];
    std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(window->nativeId()));
    const std::string shot = outputDir() + "/screen_scene_x11.png";
    ASSERT_EQ(0, std::system(("import -window " + std::string(id) + " png24:" + shot).c_str()));
    expectGolden(shot, "screen_scene");
    const std::string exported = outputDir() + "/screen_scene_headless.png";
    ASSERT_TRUE(window->savePng(exported));
    expectGolden(exported, "screen_scene");
}
