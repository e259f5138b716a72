#include "platform/peg/PegWindow.h"
#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A panel with two overlapping children; `top` was added last and lies on top.
struct Tree
{
    Tree()
    {
        panel = new RecordingThing(PegRect(10, 10, 109, 109), 1);
        bottom = new RecordingThing(PegRect(20, 20, 59, 59), 2);
        top = new RecordingThing(PegRect(40, 40, 79, 79), 3);
        kit.pm->add(panel);
        panel->add(bottom);
        panel->add(top);
        for (RecordingThing* t : {panel, bottom, top})
            t->got.clear();
    }
    PegKit kit;
    RecordingThing* panel;
    RecordingThing* bottom;
    RecordingThing* top;
};

} // namespace

TEST(PegPresentationManager, PointerGoesToTheLowestThingUnderThePointOrTheCaptureHolder)
{
    Tree t;
    struct Case
    {
        int x, y;
        PegThing* expected;
    };
    const Case cases[] = {
        {45, 45, t.top},        {25, 25, t.bottom}, {100, 100, t.panel},
        {5, 5, t.kit.pm.get()}, {79, 79, t.top},    {80, 80, t.panel},
    };
    for (const Case& c : cases)
    {
        t.kit.pm->dispatch(pointer(PegMsg::PointerDown, c.x, c.y));
        EXPECT_EQ(c.expected, t.kit.pm->findLowestAt({int16_t(c.x), int16_t(c.y)}));
    }
    EXPECT_EQ(2u, t.top->got.size());
    EXPECT_EQ(1u, t.bottom->got.size());

    // A hidden thing is not found; the capture holder gets every pointer message wherever it is.
    t.top->message(PegMessage(PegMsg::Hide));
    t.kit.pm->dispatch(pointer(PegMsg::PointerMove, 45, 45));
    EXPECT_EQ(PegMsg::PointerMove, t.bottom->got.back().type);

    t.kit.pm->capturePointer(t.bottom);
    t.kit.pm->capturePointer(t.bottom);
    EXPECT_TRUE(t.bottom->getStatusFlags() & PegStatus::HasCapture);
    t.kit.pm->dispatch(pointer(PegMsg::PointerUp, 300, 200));
    EXPECT_EQ((PegPoint{300, 200}), t.bottom->got.back().point());
    t.kit.pm->releasePointer(t.bottom);
    EXPECT_TRUE(t.bottom->getStatusFlags() & PegStatus::HasCapture); // captured twice
    t.kit.pm->releasePointer(t.bottom);
    EXPECT_FALSE(t.bottom->getStatusFlags() & PegStatus::HasCapture);
    t.kit.pm->dispatch(pointer(PegMsg::PointerUp, 100, 100));
    EXPECT_EQ(PegMsg::PointerUp, t.panel->got.back().type);

    // Messages without a target go to the input thing.
    t.kit.pm->setInput(t.panel);
    t.kit.pm->dispatch(PegMessage(PegMsg::KeyDown, nullptr, 97));
    EXPECT_EQ(97, t.panel->got.back().param);
}

TEST(PegPresentationManager, DestroyedThingGoesOnlyAtTheDestroyMessage)
{
    PegKit kit;
    int deleted = 0;
    auto* thing = new CountedThing(PegRect(0, 0, 49, 49), deleted);
    auto* child = new CountedThing(PegRect(0, 0, 9, 9), deleted);
    kit.pm->add(thing);
    thing->add(child);
    thing->setTimer(1, 1, 1);
    kit.queue.push(PegMessage(PegMsg::Draw, thing));
    kit.pm->capturePointer(thing);

    thing->destroy(thing);
    EXPECT_EQ(0, deleted);
    EXPECT_EQ(nullptr, thing->getParent());
    EXPECT_EQ(nullptr, kit.pm->getFirstChild());
    EXPECT_EQ(nullptr, kit.pm->getPointerOwner());
    EXPECT_EQ(0u, kit.queue.timerCount());
    EXPECT_FALSE(thing->isVisible());

    PegMessage m;
    ASSERT_TRUE(kit.queue.pop(m)); // the draw for it was dropped
    EXPECT_EQ(PegMsg::Destroy, m.type);
    EXPECT_EQ(thing, m.source);
    EXPECT_EQ(0, deleted);
    kit.pm->dispatch(m);
    EXPECT_EQ(2, deleted);
    EXPECT_FALSE(kit.queue.pop(m));
}

TEST(PegPresentationManager, ExecuteRunsUntilCloseAndThingsShowWithTheirParent)
{
    PegKit kit;
    auto* loose = new RecordingThing(PegRect(0, 0, 9, 9));
    auto* inner = new RecordingThing(PegRect(2, 2, 5, 5));
    loose->add(inner);
    EXPECT_FALSE(inner->isVisible()); // the parent is not on screen yet
    kit.pm->add(loose);
    EXPECT_TRUE(inner->isVisible());
    EXPECT_EQ(PegMsg::Show, inner->got.front().type);

    kit.queue.push(PegMessage(PegMsg::KeyDown, inner, 'x'));
    kit.queue.push(PegMessage(PegMsg::Close, kit.pm.get(), 5));
    kit.queue.push(PegMessage(PegMsg::KeyUp, inner, 'x'));
    EXPECT_EQ(5, kit.pm->execute());
    EXPECT_EQ(PegMsg::KeyDown, inner->got.back().type);
    EXPECT_EQ(1u, kit.queue.size()); // the key-up stays queued

    kit.pm->remove(loose);
    EXPECT_FALSE(inner->isVisible());
    delete loose;
}

TEST(PegPresentationManager, CentresAndClipsChildren)
{
    PegKit kit;
    auto* box = new PegThing(PegRect(0, 0, 99, 49));
    kit.pm->center(box);
    EXPECT_EQ(PegRect(110, 95, 209, 144), box->mReal);
    auto* child = new PegThing(PegRect(200, 140, 260, 160));
    box->add(child);
    kit.pm->add(box);
    EXPECT_EQ(PegRect(200, 140, 209, 144), child->mClip);
    box->resize(PegRect(0, 0, 319, 239));
    EXPECT_EQ(PegRect(200, 140, 260, 160), child->mClip);
}

namespace
{

// Fills its rectangle with its colour and counts its drawings.
class PaintingThing : public PegThing
{
public:
    PaintingThing(const PegRect& rect, uint16_t colour) : PegThing(rect), colour(colour) {}
    void draw() override
    {
        ++drawn;
        beginDraw();
        drawRectangle(mReal, PegColor(colour, colour, PegColor::Fill), 0);
        drawChildren();
        endDraw();
    }
    uint16_t colour;
    int drawn = 0;
};

} // namespace

// A redraw paints only inside its area, so a child wholly outside it (with its own children) is
// not walked at all; one the area touches is drawn and clipped to it.
TEST(PegPresentationManager, ARedrawDrawsOnlyTheChildrenItsAreaTouches)
{
    PegKit kit(30, 10);
    auto* left = new PaintingThing(PegRect(0, 0, 9, 9), 1);
    auto* inner = new PaintingThing(PegRect(2, 2, 5, 5), 2);
    auto* right = new PaintingThing(PegRect(20, 0, 29, 9), 3);
    left->add(inner);
    kit.pm->add(left);
    kit.pm->add(right);
    left->drawn = inner->drawn = right->drawn = 0; // adding drew them
    kit.pm->invalidate(kit.pm->mReal);
    kit.pm->draw();
    EXPECT_EQ(1, left->drawn);
    EXPECT_EQ(1, inner->drawn);
    EXPECT_EQ(1, right->drawn);

    left->drawn = inner->drawn = right->drawn = 0;
    left->colour = inner->colour = right->colour = 7;
    kit.pm->invalidate(PegRect(18, 4, 21, 5)); // the background and two columns of `right`
    kit.pm->draw();
    EXPECT_EQ(0, left->drawn);
    EXPECT_EQ(0, inner->drawn);
    EXPECT_EQ(1, right->drawn);
    EXPECT_EQ(1, kit.screen.getPixel(0, 4));
    EXPECT_EQ(2, kit.screen.getPixel(3, 4));
    EXPECT_EQ(7, kit.screen.getPixel(20, 4));
    EXPECT_EQ(7, kit.screen.getPixel(21, 5));
    EXPECT_EQ(3, kit.screen.getPixel(22, 4));
    EXPECT_EQ(3, kit.screen.getPixel(20, 6));
}

// A thing added below a sibling lies under it and over the rest; it is drawn by redrawing its
// area, so the sibling over it is painted last. Below a thing that is no child it goes on top.
TEST(PegPresentationManager, AThingAddedBelowASiblingStaysUnderIt)
{
    PegKit kit(30, 10);
    auto* front = new PaintingThing(PegRect(0, 0, 9, 9), 1);
    auto* back = new PaintingThing(PegRect(20, 0, 29, 9), 2);
    kit.pm->add(back);
    kit.pm->add(front);
    auto* middle = new PaintingThing(PegRect(5, 0, 24, 9), 3);
    kit.pm->addBelow(middle, front);
    EXPECT_EQ(front, kit.pm->getFirstChild());
    EXPECT_EQ(middle, front->getNext());
    EXPECT_EQ(back, middle->getNext());
    EXPECT_EQ(1, kit.screen.getPixel(7, 4)) << "the sibling above stays in front";
    EXPECT_EQ(3, kit.screen.getPixel(12, 4));
    EXPECT_EQ(3, kit.screen.getPixel(22, 4));
    EXPECT_EQ(2, kit.screen.getPixel(26, 4));

    auto* loose = new PaintingThing(PegRect(0, 0, 3, 3), 4);
    PegThing stranger(PegRect(0, 0, 1, 1));
    kit.pm->addBelow(loose, &stranger);
    EXPECT_EQ(loose, kit.pm->getFirstChild());
    EXPECT_EQ(4, kit.screen.getPixel(1, 1));
}

// A window thread that has ended answers every pop with a close for the presentation manager,
// as the window loop's own end does once: a modal run ends there, cancelled, its window still
// open. (A run that went on popping would spin on the closes for ever.)
TEST(PegPresentationManager, AModalRunEndsCancelledWhenTheKitCloses)
{
    struct CEndedThread : PegMessageQueue::Server
    {
        void push(const PegMessage&) override {}
        bool pop(PegMessage& out) override
        {
            ++pops;
            out = PegMessage(PegMsg::Close, pm);
            return pops < 5;
        }
        void fold(const PegMessage&) override {}
        void purge(const PegThing*) override {}
        PegPresentationManager* pm = nullptr;
        int pops = 0;
    } ended;
    PegKit kit;
    ended.pm = kit.pm.get();
    kit.queue.setServer(&ended);
    auto* window = new PegWindow(PegRect(10, 10, 99, 59));
    kit.pm->add(window);
    EXPECT_EQ(0, window->execute());
    EXPECT_EQ(1, ended.pops);
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(kit.pm.get(), window->getParent());
    EXPECT_EQ(nullptr, kit.pm->getPointerOwner());
    // A modal run begun once the kit has closed returns at once.
    EXPECT_EQ(0, window->execute());
    EXPECT_EQ(1, ended.pops);
    kit.queue.setServer(nullptr);
}

// A thing that takes the pointer: it keeps pointer messages and hands nothing on.
class PointerTakingThing : public RecordingThing
{
public:
    using RecordingThing::RecordingThing;
    int message(const PegMessage& msg) override
    {
        if (msg.type == PegMsg::PointerDown || msg.type == PegMsg::PointerUp ||
            msg.type == PegMsg::PointerMove)
        {
            got.push_back(msg);
            return 0;
        }
        return RecordingThing::message(msg);
    }
};

class RecordingWindow : public PegWindow
{
public:
    using PegWindow::PegWindow;
    int message(const PegMessage& msg) override
    {
        got.push_back(msg);
        return PegWindow::message(msg);
    }
    std::vector<PegMessage> got;
};

// An icon inside a button: a touch on the icon (or on a panel inside the icon) is the button's.
TEST(PegPresentationManager, APointerNobodyTakesGoesUpToTheNearestParentThatDoes)
{
    PegKit kit;
    auto* screenPanel = new RecordingThing(PegRect(0, 0, 199, 199), 1);
    auto* button = new PointerTakingThing(PegRect(10, 10, 109, 109), 2);
    auto* icon = new RecordingThing(PegRect(20, 20, 59, 59), 3);
    auto* dot = new RecordingThing(PegRect(30, 30, 39, 39), 4);
    kit.pm->add(screenPanel);
    screenPanel->add(button);
    button->add(icon);
    icon->add(dot);
    for (RecordingThing* t : {screenPanel, static_cast<RecordingThing*>(button), icon, dot})
        t->got.clear();

    for (uint16_t type : {PegMsg::PointerDown, PegMsg::PointerMove, PegMsg::PointerUp})
        kit.pm->dispatch(pointer(type, 35, 36));
    ASSERT_EQ(3u, button->got.size());
    for (const PegMessage& m : button->got)
    {
        EXPECT_EQ(button, m.target);
        EXPECT_EQ(icon, m.source); // came up through the icon
        EXPECT_EQ((PegPoint{35, 36}), m.point());
    }
    EXPECT_EQ(3u, icon->got.size());
    EXPECT_EQ(3u, dot->got.size());
    EXPECT_TRUE(screenPanel->got.empty()); // the button kept them

    // Nobody takes it: it ends at the presentation manager, whose parent there is none.
    kit.pm->dispatch(pointer(PegMsg::PointerDown, 150, 150));
    EXPECT_EQ(1u, screenPanel->got.size());

    // The capture holder keeps what it gets even without taking it.
    kit.pm->capturePointer(icon);
    kit.pm->dispatch(pointer(PegMsg::PointerUp, 190, 190));
    EXPECT_EQ(PegMsg::PointerUp, icon->got.back().type);
    EXPECT_EQ(3u, button->got.size());
    kit.pm->releasePointer(icon);

    // What a parent hands down to a child (its own target kept) does not come back up.
    icon->message(pointer(PegMsg::PointerMove, 25, 25)); // no target: not routed to the icon
    PegMessage handed = pointer(PegMsg::PointerMove, 25, 25);
    handed.target = button;
    icon->message(handed);
    EXPECT_EQ(3u, button->got.size());
}

// A modal window hands the pointer to the child under it; what the child leaves comes back to
// the window and stays there (no second hand-down, nothing beyond the window).
TEST(PegPresentationManager, APointerAModalWindowsChildLeavesStaysWithTheWindow)
{
    PegKit kit;
    auto* below = new RecordingThing(PegRect(0, 0, 199, 199), 1);
    auto* window = new RecordingWindow(PegRect(10, 10, 99, 59));
    auto* label = new RecordingThing(PegRect(20, 20, 49, 39), 2);
    kit.pm->add(below);
    below->add(window);
    window->add(label);
    below->got.clear();
    label->got.clear();
    window->got.clear();

    kit.queue.push(pointer(PegMsg::PointerDown, 25, 25));
    kit.queue.push(pointer(PegMsg::PointerDown, 150, 150)); // outside: the window's while it runs
    kit.queue.push(PegMessage(PegMsg::CloseDialog, window));
    EXPECT_EQ(PegMsg::CloseDialog, window->execute());

    ASSERT_FALSE(label->got.empty());
    const std::vector<uint16_t> labelGot = label->types();
    EXPECT_EQ(1, std::count(labelGot.begin(), labelGot.end(), PegMsg::PointerDown));
    EXPECT_EQ(label, label->got[0].target);
    // The first down twice (routed, passed back), the second, the close (then its hide).
    ASSERT_LE(4u, window->got.size());
    EXPECT_EQ(label, window->got[1].source);
    EXPECT_EQ(nullptr, window->got[2].source);
    EXPECT_EQ((PegPoint{150, 150}), window->got[2].point());
    EXPECT_EQ(PegMsg::CloseDialog, window->got[3].type);
    EXPECT_TRUE(below->got.empty());
    kit.run(); // the window's destroy
}

namespace
{
// A thing that runs its action when it gets message 0x5001.
class ActingThing : public RecordingThing
{
public:
    static constexpr uint16_t Act = 0x5001;
    ActingThing(const PegRect& rect, std::function<void()> action)
        : RecordingThing(rect), m_action(std::move(action))
    {
    }
    int message(const PegMessage& msg) override
    {
        if (msg.type == Act)
            m_action();
        return RecordingThing::message(msg);
    }

private:
    std::function<void()> m_action;
};
} // namespace

// The machine ends with a dialog open over another one: closing the modal windows closes both
// and ends both runs as cancelled, the inner one first, and the caller of each goes on.
TEST(PegPresentationManager, ClosingTheModalWindowsEndsEveryRunInnermostFirst)
{
    PegKit kit;
    std::vector<std::string> order;
    auto* outer = new RecordingWindow(PegRect(10, 10, 199, 199));
    kit.pm->add(outer);
    auto* closer = new ActingThing(PegRect(0, 0, 5, 5), [&] {
        EXPECT_EQ(2u, PegWindow::getModalRunCount());
        PegWindow::closeModalWindows();
    });
    auto* opener = new ActingThing(PegRect(20, 20, 29, 29), [&] {
        auto* inner = new PegWindow(PegRect(30, 30, 99, 99));
        kit.pm->add(inner);
        kit.queue.push(PegMessage(ActingThing::Act, closer));
        order.push_back("inner " + std::to_string(inner->execute()));
    });
    kit.pm->add(closer);
    outer->add(opener);
    kit.queue.push(PegMessage(ActingThing::Act, opener));
    order.push_back("outer " + std::to_string(outer->execute()));

    EXPECT_EQ(order, (std::vector<std::string>{"inner 0", "outer 0"})) << "both cancelled";
    EXPECT_EQ(0u, PegWindow::getModalRunCount());
    kit.run(); // the windows' destroys
    EXPECT_EQ(closer, kit.pm->getFirstChild());
    // Without a modal run there is nothing to close.
    PegWindow::closeModalWindows();
    EXPECT_EQ(0u, kit.queue.size());
}

// Under a modal window laid over the whole screen the pointer reaches only the window's children
// and a thing marked to take it past modal windows (a physical switch of the machine), not the
// rest of the screen.
TEST(PegPresentationManager, AThingMarkedPastModalTakesThePointerUnderAModalWindow)
{
    PegKit kit;
    auto* key = new PointerTakingThing(PegRect(200, 0, 239, 39), 1);
    auto* power = new PointerTakingThing(PegRect(260, 0, 299, 39), 2);
    auto* icon = new RecordingThing(PegRect(270, 10, 279, 19), 3);
    power->setStatusFlags(PegStatus::PastModal);
    kit.pm->add(key);
    kit.pm->add(power);
    power->add(icon);
    // Laid over the whole screen, as a dialog is.
    auto* window = new RecordingWindow(PegRect(0, 0, 319, 239));
    kit.pm->add(window);

    for (PegPoint at : {PegPoint{210, 10}, PegPoint{290, 30}, PegPoint{275, 15}})
    {
        kit.queue.push(pointer(PegMsg::PointerDown, at.x, at.y));
        kit.queue.push(pointer(PegMsg::PointerUp, at.x, at.y));
    }
    kit.queue.push(PegMessage(PegMsg::CloseDialog, window));
    EXPECT_EQ(PegMsg::CloseDialog, window->execute());
    kit.run();

    // PointerTakingThing records the pointer messages it takes (the rest is drawing).
    const auto pointers = [](const RecordingThing* thing) {
        std::vector<PegMessage> taken;
        for (const PegMessage& m : thing->got)
            if (m.type >= PegMsg::PointerMove && m.type <= PegMsg::PointerUp)
                taken.push_back(m);
        return taken;
    };
    EXPECT_TRUE(pointers(key).empty());
    // Its own two, then the two that fell on its icon and came up.
    const std::vector<PegMessage> taken = pointers(power);
    ASSERT_EQ(4u, taken.size());
    EXPECT_EQ((PegPoint{290, 30}), taken[0].point());
    EXPECT_EQ(icon, taken[2].source);
}

namespace
{
// A key that fires on its press: it takes the pointer and opens a modal window while it holds it,
// as a key that opens a box does.
class BoxKey : public RecordingThing
{
public:
    BoxKey(const PegRect& rect, std::function<void()> open)
        : RecordingThing(rect), m_open(std::move(open))
    {
    }
    int message(const PegMessage& msg) override
    {
        got.push_back(msg);
        if (msg.type == PegMsg::PointerDown)
        {
            presentation()->capturePointer(this);
            m_open();
            return 0;
        }
        if (msg.type == PegMsg::PointerUp)
        {
            presentation()->releasePointer(this);
            return 0;
        }
        return PegThing::message(msg);
    }

private:
    std::function<void()> m_open;
};
} // namespace

// The release of the press that opened a modal run goes to the run: the key that fired on the
// press gives the pointer up when the run begins (told the pointer left it), so after the run
// a touch goes where it falls, not to the key again. An outer run keeps its hold meanwhile.
TEST(PegPresentationManager, AKeyThatOpensAModalRunOnItsPressDoesNotKeepThePointer)
{
    PegKit kit;
    auto* other = new PointerTakingThing(PegRect(200, 0, 239, 39), 1);
    auto* key = new BoxKey(PegRect(0, 0, 39, 39), [&] {
        auto* box = new RecordingWindow(PegRect(50, 50, 149, 149));
        kit.pm->add(box);
        kit.queue.push(pointer(PegMsg::PointerUp, 10, 10)); // the press's release, in the run
        kit.queue.push(PegMessage(PegMsg::CloseDialog, box));
        EXPECT_EQ(PegMsg::CloseDialog, box->execute());
    });
    kit.pm->add(other);
    kit.pm->add(key);

    kit.pm->dispatch(pointer(PegMsg::PointerDown, 10, 10));
    kit.run();
    EXPECT_FALSE(key->getStatusFlags() & PegStatus::HasCapture);
    EXPECT_EQ(nullptr, kit.pm->getPointerOwner());
    const std::vector<uint16_t> keyGot = key->types();
    EXPECT_EQ(1, std::count(keyGot.begin(), keyGot.end(), PegMsg::PointerExit));
    EXPECT_EQ(0, std::count(keyGot.begin(), keyGot.end(), PegMsg::PointerUp));

    // The next touch goes to the thing under it, and opens nothing.
    kit.pm->dispatch(pointer(PegMsg::PointerDown, 220, 20));
    const std::vector<uint16_t> otherGot = other->types();
    EXPECT_EQ(1, std::count(otherGot.begin(), otherGot.end(), PegMsg::PointerDown));
    const std::vector<uint16_t> keyLater = key->types();
    EXPECT_EQ(1, std::count(keyLater.begin(), keyLater.end(), PegMsg::PointerDown));

    // Inside an outer run the key's box is opened the same way; the outer run holds the pointer
    // again once the inner one ended.
    auto* outer = new RecordingWindow(PegRect(0, 0, 319, 239));
    kit.pm->add(outer);
    outer->add(new BoxKey(PegRect(0, 0, 39, 39), [&] {
        auto* box = new RecordingWindow(PegRect(50, 50, 149, 149));
        kit.pm->add(box);
        kit.queue.push(PegMessage(PegMsg::CloseDialog, box));
        EXPECT_EQ(PegMsg::CloseDialog, box->execute());
        EXPECT_EQ(outer, kit.pm->getPointerOwner());
        kit.queue.push(PegMessage(PegMsg::CloseDialog, outer));
    }));
    kit.queue.push(pointer(PegMsg::PointerDown, 10, 10));
    EXPECT_EQ(PegMsg::CloseDialog, outer->execute());
    kit.run();
    EXPECT_EQ(nullptr, kit.pm->getPointerOwner());
}
