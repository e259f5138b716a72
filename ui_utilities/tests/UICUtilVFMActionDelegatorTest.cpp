// The virtual-function action delegator on a framework thread in virtual time: its key-code
// handler is driven as the keys drive it (a press calls the function id, a release the release
// id) and its 100 ms timer follows the virtual clock.
#include "UICITestSupport.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using UICUtil::CUIVFMActionDelegator;

// Logs its name each time it runs.
class CLogAction : public UICI::IUIAction
{
public:
    // The log is held by reference, so it has to outlive every action, including those the
    // delegator still holds at tear-down.
    CLogAction(std::string name, UICITest::CLog& log) : m_name(std::move(name)), m_log(log) {}
    void doExecute(int) override { m_log.add(m_name); }

private:
    std::string m_name;
    UICITest::CLog& m_log;
};

// Builds, uses and deletes the delegator on the UI thread. All actions write to one log, so a test
// can check the order of runs across bindings.
class UICUtilVFMActionDelegatorTest : public UICITest::CUIFixture
{
protected:
    void SetUp() override
    {
        UICITest::CUIFixture::SetUp();
        onUIThread([this] {
            delegator = new CUIVFMActionDelegator(uiThread());
            EXPECT_TRUE(delegator->createThings());
            EXPECT_TRUE(delegator->setThread(uiThread()));
        });
        activate();
    }
    void TearDown() override
    {
        // Work still queued may use the delegator, so it is drained before the delete, and
        // whatever the delete queues is drained before the base fixture goes.
        OXF::waitAllIdle();
        onUIThread([this] { delete delegator; });
        OXF::waitAllIdle();
        UICITest::CUIFixture::TearDown();
    }

    void activate()
    {
        // Called on the test's own thread, so the wait is what lets the work it starts finish
        // before the next step.
        delegator->initialize(UICI::CUIConfirmation::create(nullptr));
        OXF::waitAllIdle();
    }
    void deactivate()
    {
        delegator->deInitialize(UICI::CUIConfirmation::create(nullptr));
        OXF::waitAllIdle();
    }
    // The raw pointer goes straight to the delegator, and no test deletes it.
    UICI::IUIAction* action(const std::string& name) { return new CLogAction(name, log); }
    // A key calls the function on the window thread.
    void call(int functionId)
    {
        onUIThread([&] { delegator->getKeyCodeHandler()->callVirtualFunction(functionId); });
    }
    // Steps the clock by the timer's ticks, one at a time.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Waiting after each tick completes one expiry's work before the clock moves again,
            // which a single large step would not do.
            OXF::stepMs(CUIVFMActionDelegator::kTickMs);
            OXF::waitAllIdle();
        }
    }
    void onDelegator(std::function<void(CUIVFMActionDelegator&)> fn)
    {
        // The function is captured by reference, so this relies on onUIThread returning only after
        // it has run.
        onUIThread([&] { fn(*delegator); });
    }

    CUIVFMActionDelegator* delegator = nullptr;
};

TEST_F(UICUtilVFMActionDelegatorTest, SingleShotBindingRunsOncePerPressAndIgnoresReleases)
{
    onDelegator([this](CUIVFMActionDelegator& d) { d.addAction(39, action("help")); });
    call(39);
    // The key counts as held here. A 300 ms repetition would have run again at the third tick.
    ticks(5);
    call(39);
    EXPECT_EQ(log.text(), "help, help");
    // Nothing listens to a release for it.
    EXPECT_EQ(delegator->getKeyCodeHandler()->getCallbackCount(40), 0u);
}

TEST_F(UICUtilVFMActionDelegatorTest, RepeatingBindingRunsAtThePressThenEveryThirdTickUntilRelease)
{
    // 300 ms is three 100 ms ticks: runs at the press, tick 3 and tick 6. The nine ticks after the
    // release would otherwise add three more.
    onDelegator(
        [this](CUIVFMActionDelegator& d) { d.addRepeatableAction(6, 8, 300, action("left")); });
    call(6);
    EXPECT_EQ(log.count("left"), 1);
    ticks(2);
    EXPECT_EQ(log.count("left"), 1);
    ticks(1);
    EXPECT_EQ(log.count("left"), 2);
    ticks(3);
    EXPECT_EQ(log.count("left"), 3);
    call(8);
    ticks(9);
    EXPECT_EQ(log.count("left"), 3);
}

TEST_F(UICUtilVFMActionDelegatorTest, InactiveBindingsIgnorePressesButAReleaseStillStopsARepetition)
{
    onDelegator([this](CUIVFMActionDelegator& d) {
        d.addRepeatableAction(6, 8, 300, action("left"));
        d.addAction(14, action("favourite"));
    });
    call(6);
    onDelegator([](CUIVFMActionDelegator& d) { d.setActive(false); });
    call(14);
    // A full interval passes while inactive, and the running repetition logs nothing either.
    ticks(3);
    // If this release were lost, the six ticks after reactivation would log "left" twice more.
    call(8);
    onDelegator([](CUIVFMActionDelegator& d) { d.setActive(true); });
    ticks(6);
    EXPECT_EQ(log.text(), "left");
    call(14);
    EXPECT_EQ(log.text(), "left, favourite");
}

TEST_F(UICUtilVFMActionDelegatorTest, RemovingAFunctionAndAddingItAgainRebindsIt)
{
    onDelegator([this](CUIVFMActionDelegator& d) {
        d.addAction(39, action("help"));
        d.addAction(14, action("favourite"));
        d.removeAction(39);
        // Never bound, so removing it must change nothing.
        d.removeAction(77);
    });
    call(39);
    onDelegator([this](CUIVFMActionDelegator& d) { d.addAction(39, action("machine state")); });
    call(39);
    call(14);
    EXPECT_EQ(log.text(), "machine state, favourite");
}

TEST_F(UICUtilVFMActionDelegatorTest, DeactivationRemovesEveryBindingAndActivationStartsWithNone)
{
    onDelegator([this](CUIVFMActionDelegator& d) {
        d.addRepeatableAction(6, 8, 300, action("left"));
        d.pushAction(39, action("pushed"));
    });
    call(6);
    // Deactivated with the repetition running and no release sent, so the ticks below show that
    // deactivation itself stops it.
    deactivate();
    EXPECT_EQ(delegator->getBindingCount(), 0u);
    for (int functionId : {6, 8, 39})
        EXPECT_EQ(delegator->getKeyCodeHandler()->getCallbackCount(functionId), 0u) << functionId;
    ticks(6);
    activate();
    call(6);
    call(39);
    ticks(6);
    EXPECT_EQ(log.text(), "left");
}

TEST_F(UICUtilVFMActionDelegatorTest, PushedBindingsTakeOverTheKeyAndPopGivesItBack)
{
    UIF::TUIFRef<UICI::IUIAction> pushFirst, pushSecond, pushRepeating, pop;
    onDelegator([&](CUIVFMActionDelegator& d) {
        // Creating a push action binds nothing. The binding comes with execute(), which is why the
        // third one does not affect the first press.
        pushFirst = d.createPushAction(7, action("first"));
        pushSecond = d.createPushAction(7, action("second"));
        pushRepeating = d.createPushRepeatableAction(7, 9, 300, action("repeating"));
        pop = d.createPopAction(7);
        pushFirst->execute();
        pushSecond->execute();
    });
    call(7);
    onDelegator([&](CUIVFMActionDelegator&) { pop->execute(); });
    call(7);
    onDelegator([&](CUIVFMActionDelegator&) {
        pop->execute();
        // Both pushes are already popped, so this pop finds nothing and must leave the key usable
        // for the next push.
        pop->execute();
        pushRepeating->execute();
    });
    call(7);
    call(9);
    EXPECT_EQ(log.text(), "second, first, repeating");
    onDelegator([&](CUIVFMActionDelegator&) {
        // Dropped here so the references are released on the window thread, not on the test's
        // thread at scope end.
        pushFirst = nullptr;
        pushSecond = nullptr;
        pushRepeating = nullptr;
        pop = nullptr;
    });
}

} // namespace
