// Clickables and buttons on the kit: pointer and key handling stepped tick by tick on the kit's
// 50 ms timer, the value buttons' rules, and the widget drawing pipeline's looks.
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"

#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace UIF;

namespace buttontest
{

// Wraps a lambda as a click action. The widget passed to execute() is dropped, so a test learns
// what happened from what the lambda captures, mostly the fixture's log.
struct Action : IUIFActionCB
{
    explicit Action(std::function<void()> f) : fn(std::move(f)) {}
    void execute(CUIFWidget*) override { fn(); }
    std::function<void()> fn;
};

// The same for actions that also get a position. Release and move actions take this interface, and
// the coordinates are dropped too.
struct PosAction : IUIFActionPosCB
{
    explicit PosAction(std::function<void()> f) : fn(std::move(f)) {}
    void execute(CUIFWidget*, int, int) override { fn(); }
    std::function<void()> fn;
};

// Each test gets its own kit, tick counter and event log. show() wires a button to the log, send()
// and ticks() drive it, and the test then compares the log with the expected sequence, which
// checks order and count together.
class ButtonTest : public ::testing::Test
{
protected:
    // The flush is a free function, not a call on the kit, so pending redraws are cleared on both
    // sides of a test. gtest runs TearDown before the fixture is destroyed, so the kit's screen
    // still exists for the last flush.
    void SetUp() override { flushPendingRedraw(); }
    void TearDown() override { flushPendingRedraw(); }

    // A button at (10, 10), 40 x 20, shown on the presentation manager, logging its events.
    template <class B> B* show(B* button)
    {
        // A click is logged with the tick it came in, so the repeat test can check its timing. A
        // release is logged without one.
        button->addClickAction(
            new Action([this] { log.push_back("click@" + std::to_string(tick)); }));
        button->addReleaseAction(new PosAction([this] { log.push_back("release"); }));
        kit.pm->add(button);
        return button;
    }
    // Hands the message straight to the widget, without the manager's search for the thing under
    // the point, then runs the kit so that queued work is done before the test looks. The default
    // point (20, 20) lies inside the button of show(), which covers 10..49 by 10..29.
    void send(CUIFWidget* w, uint16_t type, int x = 20, int y = 20, uint16_t param = 0)
    {
        PegMessage m = pointer(type, x, y);
        m.param = param;
        w->message(m);
        kit.run();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // Counted up before the timer runs, so a click caused by the eighth tick is logged as
            // click@8. Running the kit inside the loop handles each tick before the next one is
            // raised.
            ++tick;
            kit.queue.timerTick();
            kit.run();
        }
    }
    // Writes zeros straight into the frame, past all drawing and clipping, so any other value
    // found later was drawn after this call.
    void clearScreen()
    {
        std::fill(kit.screen.frame(), kit.screen.frame() + kit.screen.width() * kit.screen.height(),
                  0);
    }
    PegKit kit;
    int tick = 0;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace buttontest

using namespace buttontest;

// An action button fires on press by default, so the click is in the log before the lift, and the
// lift adds only the release.
TEST_F(ButtonTest, ATapClicksOnPressAndOnlyReleasesOnLift)
{
    auto* b = show(new CUIFActionButton(10, 10, 40, 20));
    send(b, ePegMsgPointerDown);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->getVisualState(), eVisualHighlighted);
    EXPECT_EQ(log, (Log{"click@0"}));
    send(b, ePegMsgPointerUp);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(log, (Log{"click@0", "release"}));
}

// An icon panel inside a button takes no pointer input: a touch on it clicks the button, as the
// kit routes what a thing leaves to its parent. A move over the icon reaches the icon's move
// actions once, though the button also hands its moves down to its children.
TEST_F(ButtonTest, ATouchOnAnIconInsideTheButtonClicksTheButton)
{
    auto* b = show(new CUIFActionButton(10, 10, 40, 20));
    auto* icon = new CUIFPanel(4, 4, 12, 12);
    int iconMoves = 0, buttonMoves = 0;
    icon->addMoveAction(new PosAction([&] { ++iconMoves; }));
    b->addMoveAction(new PosAction([&] { ++buttonMoves; }));
    b->add(icon);
    // The icon was made at 4..15, which does not hold 20. That it is found here shows that add()
    // placed it relative to the button, and the touches below really land on the icon.
    ASSERT_EQ(kit.pm->findLowestAt({20, 20}), icon);

    // These go through the manager's dispatch(), not send(), because the routing from the icon up
    // to the button is what is being tested.
    kit.pm->dispatch(pointer(ePegMsgPointerMove, 20, 20));
    EXPECT_EQ(iconMoves, 1);
    EXPECT_EQ(buttonMoves, 1);
    kit.pm->dispatch(pointer(ePegMsgPointerDown, 20, 20));
    EXPECT_TRUE(b->isPressed());
    kit.pm->dispatch(pointer(ePegMsgPointerUp, 20, 20));
    kit.run();
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(log, (Log{"click@0", "release"}));
}

TEST_F(ButtonTest, RepeatAndLongPressFollowTheTick)
{
    auto* repeat = show(new CUIFActionButton(10, 10, 40, 20));
    repeat->setPressMode(CUIFClickable::ePressRepeat);
    send(repeat, ePegMsgPointerDown);
    // At 50 ms a tick the repeat comes every 8 ticks, 400 ms: clicks at 0, 8 and 16, with the next
    // due at 24, after the lift.
    ticks(20); // held 1 s
    send(repeat, ePegMsgPointerUp);
    // Were the repeat still running after the lift, these ticks would log further clicks at 24, 32
    // and 40.
    ticks(20);
    EXPECT_EQ(log, (Log{"click@0", "click@8", "click@16", "release"}));

    auto* model = new CUIFDefaultValueModel;
    model->setMaximum(10);
    auto* value = show(new CUIFValueButton(10, 40, 40, 20, model));
    value->setPressMode(CUIFClickable::ePressLong);
    log.clear();
    tick = 0;
    PegMessage down = pointer(ePegMsgPointerDown, 20, 50);
    value->message(down);
    EXPECT_EQ(model->getValue(), 1.0f); // stepped at the press
    ticks(9);
    EXPECT_EQ(model->getValue(), 1.0f);
    ticks(1); // 500 ms
    EXPECT_EQ(model->getValue(), 0.0f);
    // A value set by hand after the long press has fired shows that it fires once per press:
    // firing again in the next two ticks would overwrite the 4.
    model->setValue(4);
    ticks(2);
    EXPECT_EQ(model->getValue(), 4.0f);
}

TEST_F(ButtonTest, SlidingOffAndBackClicksOnceWhicheverStyle)
{
    // tick stays 0 throughout, so both rounds log click@0 and differ only in the order of click
    // and release.
    for (bool fireOnPress : {true, false})
    {
        log.clear();
        auto* b = show(new CUIFActionButton(10, 10, 40, 20));
        // Clears the one bit and keeps the button's other style bits.
        if (!fireOnPress)
            b->setStyle(b->getStyle() & ~CUIFClickable::kFireOnPress);
        send(b, ePegMsgPointerDown);
        // (100, 100) is outside the button. Sliding off ends the pressed state but runs neither
        // the release nor the click action, and sliding back presses again without a second click,
        // so the log holds one of each.
        send(b, ePegMsgPointerMove, 100, 100);
        EXPECT_FALSE(b->isPressed());
        send(b, ePegMsgPointerMove, 20, 20);
        EXPECT_TRUE(b->isPressed());
        send(b, ePegMsgPointerUp);
        // With the bit the click came with the press; without it, after the release actions.
        EXPECT_EQ(log, fireOnPress ? (Log{"click@0", "release"}) : (Log{"release", "click@0"}));
        // Taken off the manager before it is deleted, so the manager keeps no pointer to it and
        // the next round's button has the place to itself.
        kit.pm->remove(b);
        delete b;
    }
}

TEST_F(ButtonTest, PointerExitReleasesWithoutClickAndStopsTheRepeat)
{
    auto* b = show(new CUIFActionButton(10, 10, 40, 20));
    b->setPressMode(CUIFClickable::ePressRepeat);
    send(b, ePegMsgPointerDown);
    // The exit runs no release action, unlike a lift. A repeat left running would log click@8 and
    // click@16 during the 20 ticks below.
    send(b, ePegMsgPointerExit);
    EXPECT_FALSE(b->isPressed());
    ticks(20);
    EXPECT_EQ(log, (Log{"click@0"}));
}

TEST_F(ButtonTest, EnterAndSpaceClickAtOnceOtherKeysPassOn)
{
    auto* b = show(new CUIFActionButton(10, 10, 40, 20));
    // Enter, space and the letter A. The first two click within message() itself, without passing
    // through the pressed state, and the third adds nothing to the log.
    for (uint16_t key : {13, 32, 65})
    {
        PegMessage m(ePegMsgKeyDown, b, key);
        b->message(m);
        EXPECT_FALSE(b->isPressed());
    }
    EXPECT_EQ(log, (Log{"click@0", "click@0"}));

    // Disabled: neither touch nor key does anything.
    log.clear();
    // Enabling belongs to the presentation model, not the button. The cast relies on the button
    // having been made without a model of its own, which gives it the default one.
    static_cast<CUIFDefaultPresentationModel*>(b->getModel())->setEnabled(false);
    send(b, ePegMsgPointerDown);
    b->message(PegMessage(ePegMsgKeyDown, b, 13));
    EXPECT_FALSE(b->isPressed());
    EXPECT_TRUE(log.empty());
}

// Modes in the table: 0 steps the value, 1 sets a fixed one, 2 goes back to the default. With the
// range 0..3, a step from 3 to 4 wraps to 0 and one from 0 to -1 wraps to 3. Without wrapping, a
// button whose step would leave the range is disabled.
TEST_F(ButtonTest, ValueButtonsStepWrapSetAndReset)
{
    struct Case
    {
        const char* name;
        int mode;
        float step;
        bool wrap;
        float value;
        float fixed;
        float after;
        bool enabledBefore;
    } cases[] = {
        {"wraps at the maximum", 0, 1, true, 3, 0, 0, true},
        {"stays at the maximum", 0, 1, false, 3, 0, 3, false},
        {"wraps at the minimum", 0, -1, true, 0, 0, 3, true},
        {"down disabled at the minimum", 0, -1, false, 0, 0, 0, false},
        {"sets a fixed value", 1, 1, true, 0, 2, 2, true},
        {"resets to the default", 2, 1, true, 2, 0, 1, true},
    };
    for (const Case& c : cases)
    {
        auto* model = new CUIFDefaultValueModel;
        model->setMinimum(0);
        model->setMaximum(3);
        model->setDefaultValue(1);
        model->setValue(c.value);
        CUIFValueButton b(0, 0, 10, 10, model);
        b.setMode(c.mode);
        b.setStep(c.step);
        b.setWrap(c.wrap);
        // Only the setting mode is given its fixed value; in the other rows the 0 in that column
        // is never used.
        if (c.mode == 1)
            b.setFixedValue(c.fixed);
        EXPECT_EQ(b.isEnabled(), c.enabledBefore) << c.name;
        // Called directly, with no pointer or timer. On a disabled button it must leave the value
        // as it is.
        b.click();
        EXPECT_EQ(model->getValue(), c.after) << c.name;
    }

    auto* model = new CUIFDefaultValueModel;
    model->setMaximum(5);
    model->setValue(2);
    CUIFValueButton set(0, 0, 10, 10, model);
    // The button is highlighted while the model holds its fixed value, compared with a tolerance:
    // 0.00005 away still counts as equal, 0.001 away does not.
    set.setFixedValue(2.00005f);
    EXPECT_TRUE(set.isHighlighted());
    set.setFixedValue(2.001f);
    EXPECT_FALSE(set.isHighlighted());
    // Near 1 the tolerance lies between 0.00009 and 0.0002.
    EXPECT_TRUE(floatEquals(1.0f, 1.00009f));
    EXPECT_FALSE(floatEquals(1.0f, 1.0002f));
}

TEST_F(ButtonTest, GlobalPressObserversHearEveryPress)
{
    int heard = 0;
    auto* observer = new Action([&] { ++heard; });
    // The test's own reference keeps the observer alive once the list has let go of it, so its
    // count can still be read below.
    observer->addRef();
    CUIFClickable::addGlobalPressObserver(observer);
    // Registering the same observer twice has no further effect: one press is heard once, and one
    // removal is enough.
    CUIFClickable::addGlobalPressObserver(observer);
    auto* b = show(new CUIFActionButton(10, 10, 40, 20));
    send(b, ePegMsgPointerDown);
    send(b, ePegMsgPointerUp);
    EXPECT_EQ(heard, 1);
    // The observers are shared by all clickables and the lambda refers to the local counter, so it
    // has to be removed before this test returns.
    CUIFClickable::removeGlobalPressObserver(observer);
    CUIFClickable::removeGlobalPressObserver(observer); // not there any more: nothing
    send(b, ePegMsgPointerDown);
    EXPECT_EQ(heard, 1);
    // Only the test's own reference is left, so the double registration and double removal balance
    // out.
    EXPECT_EQ(observer->getRefCount(), 1);
    observer->release();
}

// Run with the frame colour on and off; when it is off the outline takes the fill colour instead
// of vanishing. The 20 x 12 button at (10, 10) ends at R = 10 + 20 - 1 = 29 and B = 10 + 12 - 1 =
// 21.
TEST_F(ButtonTest, ChamferedAspectDrawsItsEightLines)
{
    for (bool frameOn : {true, false})
    {
        auto* b = new CUIFActionButton(10, 10, 20, 12);
        auto* aspect = new CUIFVisualAspect(eVisualNormal);
        aspect->getKind() = eAspectChamfered;
        aspect->getFillColor() = CUIFColor(0x07E0);
        aspect->getFrameColor() = CUIFColor(0xF800);
        aspect->getFrameColor().setEnabled(frameOn);
        b->addVisualAspect(aspect);
        // Cleared before add(), since adding the button draws it at once.
        clearScreen();
        kit.pm->add(b);
        const uint16_t line = frameOn ? 0xF800 : 0x07E0;
        // L 10, T 10, R 29, B 21.
        EXPECT_EQ(kit.screen.getPixel(26, 10), line) << frameOn; // (R-3, T)
        EXPECT_EQ(kit.screen.getPixel(12, 10), line);            // (L+2, T)
        EXPECT_EQ(kit.screen.getPixel(10, 12), line);            // (L, T+2)
        EXPECT_EQ(kit.screen.getPixel(29, 19), line);            // (R, B-2)
        EXPECT_EQ(kit.screen.getPixel(20, 21), line);            // bottom edge
        EXPECT_EQ(kit.screen.getPixel(10, 10), 0);               // the cut corner
        EXPECT_EQ(kit.screen.getPixel(20, 15), 0x07E0);          // the fill inside
        kit.pm->remove(b);
        delete b;
    }
}

// Draws each button through its aspect, then draws the same frame line by line as a reference, and
// compares the two whole frames, so a stray pixel outside the button fails as well.
TEST_F(ButtonTest, RaisedFrameIsThePixelsOfItsLinesWhateverItsSizeAndClip)
{
    // The raised frame: a light edge of two lines and two slants, a dark edge of three lines and
    // three corners, over the fill. Small ones, the smallest drawn as areas, a wide one, and ones
    // cut by the screen's edges.
    const struct
    {
        int x, y, width, height;
    } cases[] = {{10, 10, 5, 6},  {10, 10, 7, 9},   {10, 10, 8, 8},     {10, 10, 9, 13},
                 {20, 5, 40, 20}, {-3, -2, 12, 10}, {310, 230, 14, 14}, {-1, 200, 9, 60}};
    const uint16_t light = 0xFFFF, dark = L16Screen::rgb565(98, 98, 98), fill = 0x07E0;
    for (const auto& c : cases)
    {
        auto* b =
            new CUIFActionButton(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y),
                                 static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.height));
        auto* aspect = new CUIFVisualAspect(eVisualNormal);
        aspect->getKind() = eAspectButton;
        aspect->getFillColor() = CUIFColor(fill);
        b->addVisualAspect(aspect);
        clearScreen();
        kit.pm->add(b);
        // A copy, because the reference is drawn into the same frame buffer next.
        const std::vector<uint16_t> drawn(
            kit.screen.frame(), kit.screen.frame() + kit.screen.width() * kit.screen.height());

        clearScreen();
        // This thing is never added to a parent, so the clip is copied from the button; otherwise
        // the cases cut by the screen's edge would not be cut alike.
        PegThing lines(b->mReal);
        lines.mClip = b->mClip;
        const int L = b->mReal.left, T = b->mReal.top, R = b->mReal.right, B = b->mReal.bottom;
        // The casts are needed because brace initialisation does not allow narrowing from int.
        const auto line = [](int x0, int y0, int x1, int y1) {
            return PegLine{static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                           static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
        };
        // The second slant runs one pixel inside the first: with L = T = 10, from (10, 13) to (13,
        // 10) beside (12, 10) to (10, 12).
        const PegLine lightLines[] = {line(R - 3, T, L + 2, T), line(L + 2, T, L, T + 2),
                                      line(L, T + 2, L, B - 3), line(L, T + 3, L + 3, T)};
        // One unbroken path from the top right corner round to the bottom left, each line starting
        // where the last one ended.
        const PegLine darkLines[] = {line(R - 2, T, R, T + 2), line(R, T + 2, R, B - 2),
                                     line(R, B - 2, R - 2, B), line(R - 2, B, L + 2, B),
                                     line(L + 2, B, L, B - 2)};
        lines.beginDraw();
        // The order matters: fill, light, then dark, each covering the one before. In the 5 x 6
        // case R is 14, so (12, 10) belongs to both the light top line and the first dark corner,
        // and dark wins.
        lines.drawRectangle(PegRect(L + 1, T + 1, R - 1, B - 1),
                            PegColor(fill, fill, PegColor::Fill), 0);
        lines.drawLines(lightLines, 4, PegColor(light, light, 0));
        lines.drawLines(darkLines, 5, PegColor(dark, dark, 0));
        lines.endDraw();
        const std::vector<uint16_t> expected(
            kit.screen.frame(), kit.screen.frame() + kit.screen.width() * kit.screen.height());
        // A plain truth check, so that a mismatch reports the case and not the contents of two
        // whole frames.
        EXPECT_TRUE(drawn == expected)
            << c.x << ", " << c.y << ", " << c.width << " x " << c.height;
        kit.pm->remove(b);
        delete b;
    }
}

TEST_F(ButtonTest, UnderlayComesFromATiledAncestorAndStopsAtOtherThings)
{
    // A 2 x 1 tile: red, blue.
    std::vector<uint8_t> raw{'p', 'e', 'g', 0, 16, 2, 0, 1, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00};
    auto* tile = new CUIFStreamedBitmapProvider;
    tile->setData(raw.data(), static_cast<int32_t>(raw.size()));

    auto* panel = new CUIFActionButton(0, 0, 100, 60);
    auto* panelLook = new CUIFVisualAspect(eVisualNormal);
    panelLook->getFixedBitmap()->setBitmap(tile, CUIFPlacement());
    panelLook->getFixedBitmap()->setDrawMode(3);
    panel->addVisualAspect(panelLook);
    kit.pm->add(panel);

    auto* child = new CUIFActionButton(20, 20, 10, 10);
    child->addVisualAspect(new CUIFVisualAspect(eVisualNormal));
    // Asks the child to paint its ancestor's background under itself. Its own aspect is left at
    // the defaults, so the tile colours can only come from the panel.
    child->setStatusFlags(CUIFWidget::kPaintsUnderlay);
    panel->add(child, false);
    // Wipes what the panel has drawn, so the colours checked below come from the child's own
    // draw().
    clearScreen();
    child->draw();
    EXPECT_EQ(kit.screen.getPixel(20, 20), 0xF800);
    EXPECT_EQ(kit.screen.getPixel(21, 20), 0x001F);
    EXPECT_EQ(kit.screen.getPixel(19, 20), 0); // only the widget's own area

    // Under a thing that is not a widget the search stops without painting.
    auto* plain = new PegThing(PegRect(0, 0, 99, 59));
    panel->add(plain, false);
    auto* lone = new CUIFActionButton(0, 0, 10, 10);
    lone->addVisualAspect(new CUIFVisualAspect(eVisualNormal));
    lone->setStatusFlags(CUIFWidget::kPaintsUnderlay);
    plain->add(lone, false);
    clearScreen();
    lone->draw();
    // Read at the button's own client corner, so the check holds wherever add() placed it.
    EXPECT_EQ(kit.screen.getPixel(lone->mClient.left, lone->mClient.top), 0);
}

TEST_F(ButtonTest, WashedFrameIsDrawnAgainUnfilledAndModelBitmapsGetADescriptor)
{
    // On the host screen a wash fill lightens what lies under it, frame included; the second,
    // unfilled drawing puts the frame colour back on top.
    UUIWin32::CPegWinScreen16Bit host(PegRect(0, 0, 319, 239), nullptr);
    // The current screen is global. It is set back to the kit's below, before the kit draws again
    // and before this local screen is destroyed.
    PegThing::setScreen(&host);
    std::fill(host.frame(), host.frame() + 320 * 240, 0x0000);
    auto* b = new CUIFActionButton(10, 10, 20, 10);
    auto* aspect = new CUIFVisualAspect(eVisualNormal);
    aspect->getKind() = eAspectFrame;
    aspect->getFillColor() = CUIFColor(0xF800);
    aspect->getFillColor().setFillMode(CUIFColor::eFillWash);
    aspect->getFrameColor() = CUIFColor(0x001F);
    b->addVisualAspect(aspect);
    kit.pm->add(b, false);
    // Drawn just once on purpose: a wash works on what is already there, so a second one would
    // lighten the 0x6B6D further.
    b->draw();
    // The wash covers the frame pixels too, so without the second drawing this corner would be
    // 0x6B6D like the inside.
    EXPECT_EQ(host.getPixel(10, 10), 0x001F);
    EXPECT_EQ(host.getPixel(20, 15), 0x6B6D); // black washed
    kit.pm->remove(b);
    delete b;
    PegThing::setScreen(&kit.screen);

    // A model that gives a bitmap provider: the model bitmap descriptor is made on first draw.
    struct NoPicture : IUIFBitmapProvider
    {
        // Having a provider is enough for the descriptor to be made, even when it has no bitmap to
        // give.
        PegBitmap* getBitmap() override { return nullptr; }
    };
    struct Model : CUIFDefaultPresentationModel
    {
        IUIFBitmapProvider* getBitmapProvider() override { return provider; }
        // A plain pointer that owns nothing; the reference held in picture keeps the provider
        // alive while the button is drawn and deleted.
        IUIFBitmapProvider* provider = nullptr;
    };
    TUIFRef<IUIFBitmapProvider> picture(new NoPicture);
    auto* model = new Model;
    model->provider = picture.get();
    auto* withModel = new CUIFActionButton(10, 10, 20, 10, model);
    auto* look = new CUIFVisualAspect(eVisualNormal);
    withModel->addVisualAspect(look);
    // Adding an aspect to the button does not make the descriptor yet; the draw caused by add()
    // below does.
    EXPECT_EQ(look->findModelBitmap(), nullptr);
    kit.pm->add(withModel);
    EXPECT_NE(look->findModelBitmap(), nullptr);
    kit.pm->remove(withModel);
    delete withModel;
}
