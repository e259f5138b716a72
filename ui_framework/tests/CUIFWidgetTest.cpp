/*
 * Puts widgets into a test kit with a presentation manager, a message queue and a screen buffer,
 * and checks what they show, draw, send and release. TestWidget is the usual subject: it takes its
 * model from the test and records its messages and draws, while Action turns a lambda into an
 * entry of a widget's action lists. The pending redraw rectangle lives outside the fixture, so
 * WidgetTest flushes it around each test. StyleTest adds a panel, a button and a style sheet to
 * that fixture. Ownership is checked by reference counts that include the test's own TUIFRef, so
 * one more reference in a test shifts the expected numbers.
 */
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFStyleSheet.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/UIFTestFonts.h"

#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace UIF;

namespace widgettest
{

// A widget over a presentation model of its own choosing.
class TestWidget : public CUIFWidget
{
public:
    // Takes plain ints so that tests need no casts. The last two sizes are a width and a height,
    // while PegRect holds inclusive corners: (10, 20, 30, 15) becomes the rectangle 10, 20, 39,
    // 34.
    TestWidget(int x, int y, int w, int h, int type = eWidgetPanel, int* deleted = nullptr)
        : CUIFWidget(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w),
                     static_cast<uint16_t>(h), 0, 0),
          m_type(type), m_deleted(deleted)
    {
    }
    ~TestWidget() override
    {
        // Leaves the model's observer list while the widget still exists. The test often holds its
        // own reference to the model, which then outlives the widget and would be left with a
        // dangling observer.
        setModel(nullptr);
        if (m_deleted)
            ++*m_deleted;
    }
    // Swaps the observed model; null detaches the widget. Setting the same model again removes the
    // observer and adds it back, so it stays registered once.
    void setModel(CUIFPresentationModel* model)
    {
        // Deregistering comes before the assignment, because the assignment drops this widget's
        // reference and may end the old model.
        if (m_model)
            m_model->removeObserver(this);
        m_model = model;
        if (model)
            model->addObserver(this);
    }
    CUIFPresentationModel* getModel() override { return m_model.get(); }
    int getWidgetType() override { return m_type; }
    int message(const PegMessage& msg) override
    {
        // Recorded before the base class acts, so the list also holds messages that the base class
        // ignores, in the order of their arrival.
        got.push_back(msg.type);
        return CUIFWidget::message(msg);
    }
    void draw() override
    {
        // Counts calls rather than pixels, so a test can tell that a repaint skipped a widget even
        // where nothing visible would differ.
        ++drawn;
        CUIFWidget::draw();
    }
    std::vector<uint16_t> got;
    int drawn = 0;

private:
    TUIFRef<CUIFPresentationModel> m_model;
    int m_type;
    // Optional counter owned by the test; it must outlive the widget, since the destructor writes
    // to it.
    int* m_deleted;
};

// An action that runs a function.
struct Action : IUIFActionCB
{
    // The tests' lambdas mostly capture locals by reference, so an action must not be run after
    // the scope that made it has ended.
    explicit Action(std::function<void(CUIFWidget*)> f) : fn(std::move(f)) {}
    void execute(CUIFWidget* w) override { fn(w); }
    std::function<void(CUIFWidget*)> fn;
};

class WidgetTest : public ::testing::Test
{
protected:
    // A rectangle left pending by an earlier test would otherwise merge into the first one
    // expected here.
    void SetUp() override { flushPendingRedraw(); }
    // Runs while the kit member still exists; the fixture's members are destroyed only after
    // TearDown.
    void TearDown() override { flushPendingRedraw(); }
    PegKit kit;
};

// Follows one widget through hidden, shown, hidden and removed, with the model as the only switch:
// after setModel the test changes visibility on the model and the widget reacts as its observer.
TEST_F(WidgetTest, InvisibleByModelCollapsesAndComesBackFromItsStoredSize)
{
    TUIFRef<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel());
    model->setVisible(false);
    auto* w = new TestWidget(10, 20, 30, 15);
    w->setModel(model.get());
    int shows = 0, hides = 0;
    TUIFRef<IUIFActionCB> show(new Action([&](CUIFWidget*) { ++shows; }));
    TUIFRef<IUIFActionCB> hide(new Action([&](CUIFWidget*) { ++hides; }));
    w->addShowAction(show.get());
    w->addHideAction(hide.get());
    EXPECT_EQ(CUIFWidget::kWidgetTypeByte, w->getType());

    kit.pm->add(w, false);
    EXPECT_TRUE(w->isHiddenByModel());
    // Collapsed means an empty rectangle at the same origin: right is 10 - 1 = 9 and bottom is 20
    // - 1 = 19. The origin stays, and the full size has to be kept elsewhere for the way back.
    EXPECT_EQ(PegRect(10, 20, 9, 19), w->mReal);
    EXPECT_EQ(PegRect(10, 20, 9, 19), w->mClip);
    // Adding a widget whose model is invisible does not count as showing it, so the show actions
    // wait for the model.
    EXPECT_EQ(0, shows);
    EXPECT_NE(w, kit.pm->findLowestAt({15, 25})); // not hit

    model->setVisible(true);
    EXPECT_FALSE(w->isHiddenByModel());
    // Back from the stored size: 10 + 30 - 1 = 39 and 20 + 15 - 1 = 34.
    EXPECT_EQ(PegRect(10, 20, 39, 34), w->mReal);
    EXPECT_EQ(1, shows);
    EXPECT_EQ(w, kit.pm->findLowestAt({15, 25}));
    EXPECT_EQ(PegRect(10, 20, 39, 34), getPendingRedraw());

    // Empties the pending area first, so that the next check sees just what hiding adds.
    flushPendingRedraw();
    model->setVisible(false);
    EXPECT_EQ(1, hides);
    EXPECT_EQ(PegRect(10, 20, 9, 19), w->mReal);
    EXPECT_EQ(PegRect(10, 20, 39, 34), getPendingRedraw()); // the area it left
    // Hidden by the kit while collapsed: the hide actions do not run twice.
    kit.pm->remove(w, false);
    EXPECT_EQ(1, hides);
    // The model is still invisible at this point, yet the flag is off: it describes a widget in
    // the tree that its model has collapsed, not the model's own setting.
    EXPECT_FALSE(w->isHiddenByModel());
    delete w;
}

// An animated provider that records what the widget asks of it.
struct Animation : IUIFBitmapProvider
{
    bool isAnimated() override { return true; }
    // Supplies no picture; the test looks at the calls and not at any drawing.
    PegBitmap* getBitmap() override { return nullptr; }
    void toggleAnimation(IUIFBitmapCB*) override { log.push_back("toggle"); }
    // Writes a relative seek with a plus sign and an absolute one without, so "seek +4" in the log
    // proves both the amount and the kind of seek.
    void seekAnimation(IUIFBitmapCB*, bool relative, int amount) override
    {
        log.push_back(std::string(relative ? "seek +" : "seek ") + std::to_string(amount));
    }
    std::vector<std::string> log;
};

// Sends the messages straight to the widget, without the queue, and reads the provider's log to
// see which of them reached the animation.
TEST_F(WidgetTest, TouchDrivesItsAnimationsUntilItIsHidden)
{
    TUIFRef<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel());
    auto* w = new TestWidget(0, 0, 50, 50);
    w->setModel(model.get());
    kit.pm->add(w, false);
    TUIFRef<Animation> animation(new Animation());
    w->registerProvider(animation.get());
    // The press is what produces the "toggle" entry.
    w->message(pointer(ePegMsgPointerDown, 5, 5));
    PegMessage drag = pointer(ePegMsgPointerMove, 9, 5);
    // A param of 1 marks a move made while touching.
    drag.param = 1;
    // The horizontal step of the drag: from x = 5 to x = 9 is 4, and this value comes back as the
    // relative seek amount.
    drag.data[2] = 4;
    w->message(drag);
    drag.param = 0; // moving without touch: no drag
    w->message(drag);
    EXPECT_EQ(animation->log, (std::vector<std::string>{"toggle", "seek +4"}));
    // Taking the widget off the screen also ends the registration of its provider. The test's own
    // reference keeps the animation alive for the check that follows.
    kit.pm->remove(w, false);
    EXPECT_FALSE(IUIFBitmapCB::isRegisteredProvider(animation.get()));
    delete w;
}

// Counts references to see who holds an action: each count is the test's own reference plus one
// for each list entry.
TEST_F(WidgetTest, ActionListsKeepOneReferenceAnEntry)
{
    std::vector<std::string> runs;
    TUIFRef<IUIFActionCB> click(new Action([&](CUIFWidget*) { runs.push_back("click"); }));
    TUIFRef<IUIFActionCB> press(new Action([&](CUIFWidget*) { runs.push_back("press"); }));
    {
        TestWidget w(0, 0, 10, 10);
        w.addClickAction(click.get());
        // A second add of the same action and an add of null both change nothing, so the count
        // stays at 2 and one run gives a single "click".
        w.addClickAction(click.get());
        w.addClickAction(nullptr);
        EXPECT_EQ(2, click->getRefCount());
        // A plain action as press action: a wrapper each time.
        w.addPressAction(press.get());
        // Each wrapper is a new object, so the duplicate check does not match them: two adds give
        // two entries, 1 + 2 = 3 references, and the action runs twice.
        w.addPressAction(press.get());
        EXPECT_EQ(3, press->getRefCount());
        w.runClickActions();
        // The position 3, 4 does not reach a plain action, whose execute receives just the widget.
        w.runPressActions(3, 4);
        EXPECT_EQ(runs, (std::vector<std::string>{"click", "press", "press"}));
        w.removeClickAction(click.get());
        // Removing an action that is no longer listed has no effect; the count stays at 1 and does
        // not drop below the test's own reference.
        w.removeClickAction(click.get());
        EXPECT_EQ(1, click->getRefCount());
        // Put back so that the destructor has a click entry to release as well as the two press
        // wrappers.
        w.addClickAction(click.get());
    }
    // The widget's end releases every entry.
    EXPECT_EQ(1, click->getRefCount());
    EXPECT_EQ(1, press->getRefCount());
}

// Checks three rules in turn: one aspect is kept for each state, a missing disabled look is
// derived from the normal one, and the model's flags choose the state.
TEST_F(WidgetTest, AspectsPerStateAndTheDerivedDisabledLook)
{
    TestWidget w(0, 0, 10, 10);
    TUIFRef<CUIFVisualAspect> first(new CUIFVisualAspect(eVisualNormal));
    TUIFRef<CUIFVisualAspect> second(new CUIFVisualAspect(eVisualNormal));
    w.addVisualAspect(first.get());
    // Adding the aspect that is already stored must not take a second reference.
    w.addVisualAspect(first.get());
    EXPECT_EQ(2, first->getRefCount());
    w.addVisualAspect(second.get());
    EXPECT_EQ(1, first->getRefCount()); // replaced and released
    EXPECT_EQ(second.get(), w.findVisualAspect(eVisualNormal));

    TUIFRef<IUIFBitmapProvider> provider;
    second->getFillColor().setRGB565(0x1234);
    // getKind returns a reference, so this assignment changes the aspect itself.
    second->getKind() = eAspectButton;
    second->getFixedBitmap()->setDrawMode(CUIFBitmapDescriptor::eDrawShadow);
    TUIFRef<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel());
    w.setModel(model.get());
    EXPECT_EQ(second.get(), w.getCurrentVisualAspect());
    // No disabled aspect is stored, so the next query derives one from the normal look: the button
    // kind becomes its disabled kind, the fill is switched off, and the shadow bitmap is drawn
    // greyed. The normal look has no model bitmap, and none is made for the copy.
    model->setEnabled(false);
    CUIFVisualAspect* disabled = w.getCurrentVisualAspect();
    ASSERT_NE(nullptr, disabled);
    EXPECT_EQ(eVisualDisabled, disabled->getState());
    EXPECT_EQ(eAspectButtonDisabled, disabled->getKind());
    EXPECT_FALSE(disabled->getFillColor().isEnabled());
    EXPECT_EQ(CUIFBitmapDescriptor::eDrawGreyed, disabled->findFixedBitmap()->getDrawMode());
    EXPECT_EQ(nullptr, disabled->findModelBitmap());
    EXPECT_EQ(disabled, w.findVisualAspect(eVisualDisabled)); // kept
    // The current look no longer fills its area, so the widget must report that what lies behind
    // it can show through.
    EXPECT_TRUE(w.isSeeThrough());
    EXPECT_EQ(eAspectButton, second->getKind()); // the normal look is untouched

    // Visual state: enabled, selected, highlighted.
    struct Case
    {
        bool enabled, selected, highlighted;
        int state;
    };
    // Selected wins over both other flags, even on a disabled widget, which gives 3 in the third
    // and last rows. Disabled then wins over highlighted, which gives 1 in the fourth row.
    const Case cases[] = {{true, false, false, 0},
                          {true, false, true, 2},
                          {true, true, true, 3},
                          {false, false, true, 1},
                          {false, true, false, 3}};
    for (const Case& c : cases)
    {
        model->setEnabled(c.enabled);
        model->setSelected(c.selected);
        model->setHighlighted(c.highlighted);
        EXPECT_EQ(c.state, w.getVisualState());
    }
    w.setModel(nullptr);
    // Without a model there are no flags to read, and the normal state is the fallback.
    EXPECT_EQ(eVisualNormal, w.getVisualState());
}

// A deferred look that records each time it is taken: it gives the normal state a fill of the
// colour its look points at, and asks for the state's aspect the way a builder does.
struct SRecordedLook
{
    uint16_t fill;
    int taken = 0;
};
void takeRecordedLook(const void* source, const void* look, CUIFWidget* widget)
{
    // The callback receives its look as const, but the tests count in it. Casting the const away
    // is allowed because each SRecordedLook here is a non-const object.
    auto* recorded = static_cast<SRecordedLook*>(const_cast<void*>(look));
    ++recorded->taken;
    EXPECT_EQ(nullptr, source);
    // This query runs while the look is being taken. It must not start the same look again, and
    // the expected count of 1 would reveal that.
    CUIFVisualAspect* normal = widget->getVisualAspect(eVisualNormal);
    normal->getKind() = eAspectFill;
    normal->getFillColor().setRGB565(recorded->fill);
}

// A recorded look that leaves its selected face for later, made in the same colour.
void takeRecordedLookInTwoSteps(const void* source, const void* look, CUIFWidget* widget)
{
    takeRecordedLook(source, look, widget);
    // Called from inside a look that is being taken, so the widget has to accept a new deferral at
    // that moment. The mask limits the rest to the selected state.
    widget->deferLook(
        [](const void*, const void* later, CUIFWidget* w) {
            // The lambda captures nothing, as a plain function pointer requires; the record comes
            // in through the look argument instead.
            auto* recorded = static_cast<SRecordedLook*>(const_cast<void*>(later));
            ++recorded->taken;
            w->getVisualAspect(eVisualSelected)->getFillColor().setRGB565(recorded->fill);
        },
        nullptr, look, 1u << eVisualSelected);
}

TEST_F(WidgetTest, ADeferredLookIsTakenOnceOnTheFirstQueryOfAnyAspect)
{
    // Every way to reach the aspects takes the look first, and only once.
    const std::vector<std::pair<const char*, std::function<void(TestWidget&)>>> queries = {
        {"find", [](TestWidget& w) { (void)w.findVisualAspect(eVisualHighlighted); }},
        {"get", [](TestWidget& w) { (void)w.getVisualAspect(eVisualSelected); }},
        {"current", [](TestWidget& w) { (void)w.getCurrentVisualAspect(); }},
        {"see-through", [](TestWidget& w) { (void)w.isSeeThrough(); }},
        {"fixed text", [](TestWidget& w) { w.setFixedText(nullptr); }},
        {"model text", [](TestWidget& w) { w.setModelText(nullptr); }},
        {"add", [](TestWidget& w) { w.addVisualAspect(new CUIFVisualAspect(eVisualSelected)); }},
    };
    // Each query gets a fresh widget and a fresh record, so one that takes the look cannot hide
    // another that fails to.
    for (const auto& [what, query] : queries)
    {
        SCOPED_TRACE(what);
        // Declared before the widget, and so destroyed after it: the widget keeps a bare pointer
        // to the record until the look is taken.
        SRecordedLook look{0x1234};
        TestWidget w(0, 0, 10, 10);
        w.deferLook(&takeRecordedLook, nullptr, &look);
        EXPECT_TRUE(w.hasDeferredLook());
        EXPECT_EQ(0, look.taken);
        query(w);
        EXPECT_EQ(1, look.taken);
        EXPECT_FALSE(w.hasDeferredLook());
        ASSERT_NE(nullptr, w.findVisualAspect(eVisualNormal));
        EXPECT_EQ(0x1234, w.findVisualAspect(eVisualNormal)->getFillColor().getRGB565());
        // The lookups just above are queries too, so this shows that a look already taken is not
        // taken again.
        EXPECT_EQ(1, look.taken);
    }

    // A widget destroyed without a query never takes its look.
    SRecordedLook unseen{0x0001};
    {
        TestWidget w(0, 0, 10, 10);
        w.deferLook(&takeRecordedLook, nullptr, &unseen);
    }
    EXPECT_EQ(0, unseen.taken);

    // A second look deferred over a pending one: the first is taken then, the second later over
    // it, as two looks applied one after the other.
    SRecordedLook first{0x1111}, second{0x2222};
    TestWidget w(0, 0, 10, 10);
    w.deferLook(&takeRecordedLook, nullptr, &first);
    w.deferLook(&takeRecordedLook, nullptr, &second);
    // One pending look is kept at a time, so the second deferral forces the first to be taken at
    // once.
    EXPECT_EQ(1, first.taken);
    EXPECT_EQ(0, second.taken);
    // Both looks write the normal fill. The later one must land last, so 0x2222 replaces 0x1111.
    EXPECT_EQ(0x2222, w.getCurrentVisualAspect()->getFillColor().getRGB565());
    EXPECT_EQ(1, second.taken);

    // A look of some states only waits while other states are asked for; asking for one of its
    // states, or adding an aspect, takes it.
    const std::vector<std::tuple<const char*, std::function<void(TestWidget&)>, bool>> partial = {
        {"find normal", [](TestWidget& w) { (void)w.findVisualAspect(eVisualNormal); }, false},
        {"current", [](TestWidget& w) { (void)w.getCurrentVisualAspect(); }, false},
        {"find selected", [](TestWidget& w) { (void)w.findVisualAspect(eVisualSelected); }, true},
        {"get disabled", [](TestWidget& w) { (void)w.getVisualAspect(eVisualDisabled); }, true},
        {"fixed text", [](TestWidget& w) { w.setFixedText(nullptr); }, true},
    };
    // The flag in each row says whether that query has to take a look which covers the selected
    // state alone. "get disabled" does, although the state is not in the mask, because
    // getVisualAspect makes a missing aspect and so counts as adding one.
    for (const auto& [what, query, takes] : partial)
    {
        SCOPED_TRACE(what);
        SRecordedLook look{0x3333};
        TestWidget v(0, 0, 10, 10);
        v.deferLook(&takeRecordedLook, nullptr, &look, 1u << eVisualSelected);
        query(v);
        EXPECT_EQ(takes ? 1 : 0, look.taken);
        EXPECT_EQ(!takes, v.hasDeferredLook());
    }

    // A look that defers its own rest: a query of a state of the rest takes both.
    SRecordedLook twoSteps{0x4444};
    TestWidget v(0, 0, 10, 10);
    v.deferLook(&takeRecordedLookInTwoSteps, nullptr, &twoSteps);
    // One query runs both steps. The first step sets the normal look and defers the selected one;
    // the lookup is for that state, so it takes the rest before it answers, and the record counts
    // 2.
    ASSERT_NE(nullptr, v.findVisualAspect(eVisualSelected));
    EXPECT_EQ(0x4444, v.findVisualAspect(eVisualSelected)->getFillColor().getRGB565());
    EXPECT_EQ(2, twoSteps.taken);
    EXPECT_FALSE(v.hasDeferredLook());
}

// Destroying a widget inside its own action would pull the action list away while it is being run,
// so postDestroy only queues the end.
TEST_F(WidgetTest, AWidgetDestroyingItselfFromItsClickLivesUntilItsMessage)
{
    int deleted = 0;
    auto* w = new TestWidget(0, 0, 20, 20, eWidgetPanel, &deleted);
    TUIFRef<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel());
    w->setModel(model.get());
    kit.pm->add(w, false);
    TUIFRef<IUIFActionCB> close(new Action([](CUIFWidget* self) { self->postDestroy(); }));
    w->addClickAction(close.get());
    w->runClickActions();
    EXPECT_EQ(0, deleted);
    // The widget still holds its entry in the click list: one reference for the test and one for
    // the list.
    EXPECT_EQ(2, close->getRefCount());
    // Works off the queue, which destroys the widget. The pointer w is invalid from here on, and
    // the test must not delete it again.
    kit.run();
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(1, close->getRefCount());
    EXPECT_EQ(0u, model->getObserverCount());
}

// The first part checks how rectangles merge, the second how widgets repaint through the merged
// rectangle.
TEST_F(WidgetTest, DeferredRepaintsMergeIntoOnePendingRectangleDrawnPartByPart)
{
    addPendingRedraw(PegRect(0, 0, 9, 9));
    // Right 4 lies left of 5, so the rectangle is empty. If it were merged by its corners it could
    // distort the union.
    addPendingRedraw(PegRect(5, 5, 4, 4)); // empty: ignored
    addPendingRedraw(PegRect(20, 20, 29, 29));
    EXPECT_EQ(PegRect(0, 0, 29, 29), getPendingRedraw());
    flushPendingRedraw();
    EXPECT_FALSE(isRedrawPending());

    // Model changes repaint later; an immediate repaint while one is pending only extends it.
    TUIFRef<CUIFDefaultValueModel> model(new CUIFDefaultValueModel());
    auto* a = new TestWidget(0, 0, 10, 10);
    auto* b = new TestWidget(20, 20, 10, 10);
    a->setModel(model.get());
    b->setModel(model.get());
    kit.pm->add(a, false);
    kit.pm->add(b, false);
    // Both widgets observe this model, so one change marks 0 to 9 and 20 to 29, and the pending
    // rectangle is the box around both.
    model->setValue(3);
    EXPECT_EQ(PegRect(0, 0, 29, 29), getPendingRedraw());
    b->repaint(true);
    EXPECT_EQ(PegRect(0, 0, 29, 29), getPendingRedraw());

    // The two areas lie apart: each is drawn on its own, and a widget between them is not.
    auto* between = new TestWidget(12, 12, 5, 5);
    between->setModel(model.get());
    kit.pm->add(between, false);
    // Reset after the last add, so that the counters show the work of the flush alone.
    a->drawn = b->drawn = between->drawn = 0;
    flushPendingRedraw();
    EXPECT_EQ(1, a->drawn);
    EXPECT_EQ(1, b->drawn);
    EXPECT_EQ(0, between->drawn);
}

// A click is split in two: the press reaches the widget inside the call, and the release is left
// in the queue for the message loop.
TEST_F(WidgetTest, PerformClickPressesNowAndReleasesThroughTheQueue)
{
    TUIFRef<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel());
    auto* w = new TestWidget(30, 40, 10, 10);
    w->setModel(model.get());
    w->performClick(); // not shown yet: nothing
    EXPECT_TRUE(w->got.empty());
    kit.pm->add(w, false);
    // Drops whatever adding the widget sent to it, so that got holds only what performClick
    // delivers.
    w->got.clear();
    model->setEnabled(false);
    w->performClick();
    EXPECT_TRUE(w->got.empty());
    model->setEnabled(true);
    w->performClick();
    // The release is missing from the list because nothing has run the queue yet; the test pops it
    // by hand below.
    EXPECT_EQ(w->got, (std::vector<uint16_t>{ePegMsgPointerDown}));
    PegMessage up;
    ASSERT_TRUE(kit.queue.pop(up));
    EXPECT_EQ(ePegMsgPointerUp, up.type);
    EXPECT_EQ(w, up.target);
    // The click is placed at the widget's top left corner.
    EXPECT_EQ((PegPoint{30, 40}), up.point());
}

// The bounding box of the pixels of a colour.
PegRect inked(L16Screen& screen, uint16_t color)
{
    // Starts empty and grows by one pixel at a time, so it stays empty when the colour is not
    // found. Only exact matches count.
    PegRect box;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.getPixel(x, y) == color)
                box |= PegRect(x, y, x, y);
    return box;
}

struct Number : IUIFNumericValueProvider
{
    // The value stays as given; cutting off the decimals is the job of the descriptor that draws
    // it.
    explicit Number(float v) : value(v) {}
    float getValue() override { return value; }
    float value;
};

// Measures the drawn pixels with block glyphs of known size, so each expected box can be worked
// out by hand.
TEST_F(WidgetTest, TextDescriptorsPlaceNumbersAndTextsAndShrinkToFit)
{
    BlockFonts fonts; // font i: glyphs 4 + i wide (the last column blank), 6 + i high
    TestWidget w(0, 0, 320, 240);
    const uint16_t ink = 0xF800;
    auto descriptor = [&](const CUIFPlacement& p, int font) {
        // Returned without a reference; each caller puts it into a TUIFRef at once. The text is
        // null because the texts and numbers are passed in at drawing time.
        auto* d = new CUIFTextDescriptor();
        d->setText(nullptr, p, CUIFColor(ink), getFont(font));
        return d;
    };
    struct Case
    {
        const char* what;
        float number;
        // Two glyphs of 6 less the blank last column give 11 pixels, 10 to 20, and 8 rows give 10
        // to 17. "0" alone is 5 wide and ends at 14: truncation also drops the minus sign of -0.5.
        PegRect box;
    };
    // Truncated toward zero: 12.7 shows "12", -0.5 "0"; font 2 glyphs are 6 x 8.
    const Case numbers[] = {{"12.7", 12.7f, PegRect(10, 10, 20, 17)},
                            {"-0.5", -0.5f, PegRect(10, 10, 14, 17)},
                            {"-3.9", -3.9f, PegRect(10, 10, 20, 17)}};
    for (const Case& c : numbers)
    {
        kit.screen.frame()[0] = 0;
        std::fill(kit.screen.frame(), kit.screen.frame() + 320 * 240, 0);
        TUIFRef<CUIFTextDescriptor> d(descriptor(CUIFPlacement(0, 0, 0, 0, true), 2));
        TUIFRef<IUIFNumericValueProvider> n(new Number(c.number));
        w.drawTextDescriptor(d.get(), nullptr, n.get(), PegRect(10, 10, 109, 49), nullptr);
        EXPECT_EQ(c.box, inked(kit.screen, ink)) << c.what;
    }

    // Two left-aligned texts side by side: the second starts on the last column of the first.
    std::fill(kit.screen.frame(), kit.screen.frame() + 320 * 240, 0);
    TUIFRef<IUIFTextProvider> ab(new CUIFSimpleTextProvider("ab", false));
    TUIFRef<CUIFTextDescriptor> left(descriptor(CUIFPlacement(0, 0, 1, 0, true), 2));
    TUIFRef<CUIFTextDescriptor> right(descriptor(CUIFPlacement(0, 0, 1, 0, true), 2));
    right->setColor(CUIFColor(0x07E0));
    // Serves as input and output of both calls: the first writes back what is left of the area,
    // and the second starts there.
    PegRect area(10, 10, 109, 29);
    w.drawTextDescriptor(left.get(), ab.get(), nullptr, area, &area);
    // "ab" advances 2 * 6 = 12 pixels, 10 to 21. Column 21 is the blank one, and the remaining
    // area begins on it.
    EXPECT_EQ(PegRect(21, 10, 109, 29), area);
    w.drawTextDescriptor(right.get(), ab.get(), nullptr, area, &area);
    // These texts are centred vertically: the area has 20 rows, (20 - 8) / 2 = 6, so the glyphs
    // cover rows 16 to 23.
    EXPECT_EQ(PegRect(10, 16, 20, 23), inked(kit.screen, ink));
    EXPECT_EQ(PegRect(21, 16, 31, 23), inked(kit.screen, 0x07E0));

    // A text that fits in no font, even wrapped, is drawn in the smallest one (4 x 6).
    std::fill(kit.screen.frame(), kit.screen.frame() + 320 * 240, 0);
    TUIFRef<IUIFTextProvider> long_(new CUIFSimpleTextProvider("stitch length", false));
    TUIFRef<CUIFTextDescriptor> big(descriptor(CUIFPlacement(0, 0, 0, 0, true), 5));
    // An area of 20 by 5 pixels: even in the smallest font a word needs 6 * 4 = 24 columns and one
    // line needs 6 rows. The text is drawn beyond the area rather than dropped.
    w.drawTextDescriptor(big.get(), long_.get(), nullptr, PegRect(100, 100, 119, 104), nullptr);
    const PegRect box = inked(kit.screen, ink);
    EXPECT_EQ(100, box.left);
    EXPECT_EQ(100, box.top);
    EXPECT_EQ(2 * 6, box.height());    // two lines of the 6-pixel font
    EXPECT_EQ(6 * 4 - 1, box.width()); // "length", 4 pixels a character

    // A colour that is not drawn draws nothing.
    std::fill(kit.screen.frame(), kit.screen.frame() + 320 * 240, 0);
    // Switches the colour off but keeps its value, which shows that the switch alone decides
    // whether anything is drawn.
    left->getColor().setEnabled(false);
    w.drawTextDescriptor(left.get(), ab.get(), nullptr, PegRect(10, 10, 109, 29), nullptr);
    EXPECT_TRUE(inked(kit.screen, ink).isEmpty());
}

TEST_F(WidgetTest, TextDescriptorsInTheDefaultFontsMatchTheGoldenPicture)
{
    TestWidget w(0, 0, 320, 240);
    // A white background, so that the black and coloured texts all stand out in the picture.
    std::fill(kit.screen.frame(), kit.screen.frame() + 320 * 240, 0xFFFF);
    struct Item
    {
        const char* text;
        CUIFPlacement placement;
        int font;
        uint16_t color;
        PegRect area;
    };
    // The areas do not overlap, so a difference in the picture points to a single item.
    const Item items[] = {
        {"Stitch length 2.5 mm", {0, 4, 0, 4, true}, 2, 0x0000, {0, 0, 319, 39}},
        {"Centred", {}, 4, 0x001F, {0, 40, 319, 79}},
        {"right", {2, 4, 2, 4, true}, 3, 0xF800, {0, 80, 319, 119}},
        {"Thread tension is too high for this fabric",
         {0, 2, 0, 2, true},
         3,
         0x03E0,
         {0, 120, 119, 199}},
        {"tiny 0123456789", {0, 2, 0, 2, true}, 0, 0x0000, {160, 120, 319, 139}},
        {"Big 5", {1, 0, 2, 2, true}, 5, 0x8010, {160, 140, 319, 239}},
    };
    for (const Item& i : items)
    {
        TUIFRef<IUIFTextProvider> text(new CUIFSimpleTextProvider(i.text, false));
        TUIFRef<CUIFTextDescriptor> d(new CUIFTextDescriptor());
        // Here the descriptor carries its own text, and the drawing call passes null for both
        // providers; the test before this one did the reverse.
        d->setText(text.get(), i.placement, CUIFColor(i.color), pegDefaultFont(i.font));
        w.drawTextDescriptor(d.get(), nullptr, nullptr, i.area, nullptr);
    }
    goldenpicture::expectGoldenPicture(kit.screen.frame(), "text_descriptors");
}

// Styles: a panel holding a button, each with a normal look.
class StyleTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        panel = new TestWidget(0, 0, 100, 100, eWidgetPanel);
        button = new TestWidget(10, 10, 20, 20, eWidgetActionButton);
        // Makes the button a child of the panel, which is what lets it inherit the panel's style
        // class.
        panel->add(button, false);
        // Kept by the test as well as by the button, so the tests can read the very aspect that
        // the style sheet writes into.
        look = new CUIFVisualAspect(eVisualNormal);
        look->getFillColor().setRGB565(0x1111);
        look->getFrameColor().setRGB565(0x2222);
        look->getKind() = eAspectFrame;
        button->addVisualAspect(look.get());

        auto* buttons = new CUIFStyleSet(eWidgetActionButton);
        // Three names for the three cases of inheritance: a plain one, one with a leading
        // underscore, and one to be blocked by "self".
        for (const char* name : {"default", "_dialog", "swgmain"})
        {
            auto* style = new CUIFStyle(name);
            auto* aspect = new CUIFVisualAspect(eVisualNormal);
            aspect->getFrameColor().setRGB565(0xF800); // only the frame
            style->addAspect(aspect);
            ASSERT_TRUE(buttons->addStyle(style));
        }
        sheet.addStyleSet(buttons);
    }
    void TearDown() override
    {
        // The button belongs to the panel's tree and gets no delete of its own here. This runs
        // before the base class flushes the pending redraw.
        delete panel;
        WidgetTest::TearDown();
    }
    TestWidget* panel = nullptr;
    TestWidget* button = nullptr;
    TUIFRef<CUIFVisualAspect> look;
    CUIFStyleSheet sheet{"day"};
};

// A button uses its own class first and falls back to its panel's, and the frame colour tells
// whether a style was found.
TEST_F(StyleTest, ClassesAreInheritedExceptSelfAndUnderscoreNames)
{
    struct Case
    {
        const char* panelClass;
        const char* buttonClass;
        bool styled;
    };
    // Rows worth tracing: "_dialog" on the panel stays with the panel but works as the button's
    // own class, "self" stops the fallback to "swgmain", and the unknown class of the button falls
    // back to the panel's "default".
    const Case cases[] = {
        {"default", nullptr, true},   {"_dialog", nullptr, false}, {"_dialog", "_dialog", true},
        {"swgmain", "self", false},   {nullptr, "default", true},  {nullptr, nullptr, false},
        {"default", "unknown", true}, {"unknown", nullptr, false},
    };
    for (const Case& c : cases)
    {
        // Applying a style writes into this aspect for good, so without the reset a case that
        // expects no style would see the 0xF800 of an earlier one.
        look->getFrameColor().setRGB565(0x2222);
        panel->setStyleClass(c.panelClass);
        button->setStyleClass(c.buttonClass);
        sheet.applyTo(button);
        EXPECT_EQ(c.styled ? 0xF800 : 0x2222, look->getFrameColor().getRGB565())
            << (c.panelClass ? c.panelClass : "-") << " / "
            << (c.buttonClass ? c.buttonClass : "-");
        // Only the frame colour was defined by the style.
        EXPECT_EQ(0x1111, look->getFillColor().getRGB565());
        EXPECT_EQ(eAspectFrame, look->getKind());
    }
}

// Checks what applyTo leaves alone: states without a stored aspect, entries already taken, and
// bitmap descriptors the widget lacks.
TEST_F(StyleTest, OnlyTheAspectOfTheCurrentStateAndTheFirstOfEachKey)
{
    // A disabled button has no stored disabled look: nothing changes.
    TUIFRef<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel());
    model->setEnabled(false);
    button->setModel(model.get());
    button->setStyleClass("default");
    sheet.applyTo(button);
    EXPECT_EQ(0x2222, look->getFrameColor().getRGB565());
    // Applying a style must not bring the derived disabled look into being either.
    EXPECT_EQ(nullptr, button->findVisualAspect(eVisualDisabled));
    // Back to the normal state, so that the later applyTo reaches the stored look.
    button->setModel(nullptr);

    // First wins: a second style of the same name, a second set of the same type and a second
    // aspect of the same state stay with the caller.
    CUIFStyleSet* buttons = sheet.findStyleSet(eWidgetActionButton);
    // A local object, so the refusal matters: a set that kept it would hold a pointer to something
    // that ends with this test.
    CUIFStyle second("default");
    EXPECT_FALSE(buttons->addStyle(&second));
    CUIFStyleSet other(eWidgetActionButton);
    EXPECT_FALSE(sheet.addStyleSet(&other));
    TUIFRef<CUIFVisualAspect> again(new CUIFVisualAspect(eVisualNormal));
    EXPECT_FALSE(buttons->findStyle("default")->addAspect(again.get()));
    // A refused aspect must not gain a reference; the remaining one is the test's.
    EXPECT_EQ(1, again->getRefCount());

    // Bitmaps: the style's draw mode and provider go into a descriptor the widget has.
    struct Provider : IUIFBitmapProvider
    {
        PegBitmap* getBitmap() override { return nullptr; }
    };
    TUIFRef<IUIFBitmapProvider> picture(new Provider());
    CUIFVisualAspect* styled = buttons->findStyle("default")->findAspect(eVisualNormal);
    styled->getFixedBitmap()->setBitmap(picture.get(), CUIFPlacement());
    styled->getFixedBitmap()->setDrawMode(CUIFBitmapDescriptor::eDrawTiled);
    styled->getModelBitmap()->setDrawMode(CUIFBitmapDescriptor::eDrawShadow);
    // Called for its side effect: it makes the fixed bitmap descriptor, so the style has a place
    // to write to. The model bitmap is left unmade on purpose for the check below.
    look->getFixedBitmap();
    sheet.applyTo(button);
    EXPECT_EQ(picture.get(), look->findFixedBitmap()->getProvider());
    EXPECT_EQ(CUIFBitmapDescriptor::eDrawTiled, look->findFixedBitmap()->getDrawMode());
    EXPECT_EQ(nullptr, look->findModelBitmap()); // not made by the style
    EXPECT_EQ(0xF800, look->getFrameColor().getRGB565());
}

} // namespace widgettest
