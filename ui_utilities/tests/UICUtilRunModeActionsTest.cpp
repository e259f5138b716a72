// The run-mode buttons against a recording bus handler: the request of each kind and run mode,
// the sub-mode carried only where the run mode has one; the sub-mode model's highlight and the
// select-value button.
#include "UICIParamTestSupport.h"
#include "UICUtilBusSupport.h"

#include "runtime/MSBI/CMsgEnterProductionTestMode.h"
#include "runtime/MSBI/CMsgEnterServiceMode.h"
#include "runtime/MSBI/CMsgEnterSetupMode.h"
#include "runtime/MSBI/CMsgEnterStitchRegulatorMode.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_utilities/UICUtil/CUIActionInvokeSYMModeFactory.h"
#include "ui_utilities/UICUtil/CUIActionSelectValue.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace runmodetest
{

using UICUtil::CUIActionInvokeSYMModeFactory;

// "<message>" or "<message> <sub-mode>" of every request on the bus.
template <class Msg> bool subModeOf(MSBI::IMsg& message, std::string& line)
{
    // The cast tells the request types apart at run time. A message of another type leaves the
    // line untouched and returns false, so the caller can go on to the next type.
    if (auto* request = dynamic_cast<Msg*>(&message))
    {
        line += " " + std::to_string(static_cast<int>(request->getSubMode()));
        return true;
    }
    return false;
}

// The lines added on the bus thread, taken on the test's.
class CLines
{
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The exchange hands out the collected lines and leaves an empty list under the same lock,
        // so each call returns only what arrived since the one before and no line is lost or seen
        // twice.
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class UICUtilRunModeActionsTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        bus = std::make_unique<UICUtilTest::CBootedBus>();
        // The handler runs this for the messages it receives and turns each into one line, which
        // goes through the locked list because the test reads it from its own thread.
        requests.onMessage = [this](MSBI::IMsg& message) {
            std::string line = message.getName();
            // The chain stops at the first type that matches, so at most one number is appended;
            // its result is not used. A message of none of the four types keeps its bare name, as
            // "MsgEnterSewingMode" does, while a service request with sub-mode 27 becomes
            // "MsgEnterServiceMode 27".
            subModeOf<MSBI::CMsgEnterServiceMode>(message, line) ||
                subModeOf<MSBI::CMsgEnterSetupMode>(message, line) ||
                subModeOf<MSBI::CMsgEnterProductionTestMode>(message, line) ||
                subModeOf<MSBI::CMsgEnterStitchRegulatorMode>(message, line);
            lines.add(line);
        };
        // Listening to everything, not just to the expected requests, makes an unexpected message
        // appear as an extra line, which fails the exact comparisons in the test.
        requests.setSubscription(MSBI::CMsgHandler::ALL_MESSAGES, true);
        requests.registerAtMsgBus(1);
        factory = new CUIActionInvokeSYMModeFactory();
        EXPECT_TRUE(factory->resolveRelations());
    }
    void TearDown() override
    {
        factory->terminate();
        // The handler leaves the bus while the bus still exists, and the wait lets deliveries
        // under way finish before the bus is destroyed.
        requests.unregisterFromMsgBus();
        OXF::waitAllIdle();
        bus.reset();
        MSGITest::CMessagingFixture::TearDown();
    }

    // Runs the action the number of times; what reached the bus.
    std::vector<std::string> press(UICI::IUIAction* action, int times = 1)
    {
        // The reference keeps the action alive through all executions and gives it up on return,
        // so callers can pass a freshly created action and need no cleanup.
        UIF::TUIFRef<UICI::IUIAction> held(action);
        for (int i = 0; i < times; ++i)
            held->execute();
        // The requests are handled on another thread. Without this wait the list could be read too
        // early, and a late line would turn up in the result of the next press.
        OXF::waitAllIdle();
        return lines.take();
    }

    std::unique_ptr<UICUtilTest::CBootedBus> bus;
    MSBTest::CBusLog log;
    CLines lines;
    // Members are built in the order of declaration and destroyed in reverse, so the handler comes
    // after the log it is given and goes before the lines its callback writes to.
    MSBTest::CLogHandler requests{"requests", log};
    CUIActionInvokeSYMModeFactory* factory = nullptr;
};

TEST_F(UICUtilRunModeActionsTest, EachKindAsksTheModeMasterForItsMode)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(press(factory->createAction(2, 27)), V{"MsgEnterServiceMode 27"});
    // Run modes 0 and 1 have no sub-mode: the 27 here and the 3 below are passed in but must not
    // show up in the request.
    EXPECT_EQ(press(factory->createAction(0, 27)), V{"MsgEnterSewingMode"});
    EXPECT_EQ(press(factory->createAction(1, 3)), V{"MsgEnterEmbroideryMode"});
    EXPECT_EQ(press(factory->createAction(3, 40)), V{"MsgEnterSetupMode 40"});
    EXPECT_EQ(press(factory->createAction(4, 1)), V{"MsgEnterProductionTestMode 1"});
    EXPECT_EQ(press(factory->createAction(6, 2)), V{"MsgEnterStitchRegulatorMode 2"});
    EXPECT_EQ(press(factory->createInitialModeAction()), V{"MsgEnterInitialMode"});
    EXPECT_EQ(press(factory->createPreviousModeAction()), V{"MsgEnterPreviousMode"});
    EXPECT_EQ(press(factory->createPreviousRunModeAction()), V{"MsgEnterPreviousRunMode"});
    EXPECT_EQ(press(factory->createTerminateAction()), V{"MsgTerminateSystem"});
    // Kinds 0 and 6 lie outside the kinds that send something, so executing them must leave the
    // bus silent.
    EXPECT_EQ(press(factory->createInitialModeAction()->setKind(0)), V{});
    EXPECT_EQ(press(factory->createInitialModeAction()->setKind(6)), V{});
    // One action executed twice sends two requests: it is not used up by the first press.
    EXPECT_EQ(press(factory->createAction(0, 0), 2),
              (V{"MsgEnterSewingMode", "MsgEnterSewingMode"}));
}

TEST(UICUtilRunModeActionsDeathTest, ARunModeNoScreenAsksForIsABrokenInvariant)
{
    // This style runs the statement in a freshly started copy of the test program instead of a
    // plain fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The value 5 is the gap between the served run modes 4 and 6, and 7 is the first one past
    // them.
    for (const int runMode : {5, 7})
        EXPECT_DEATH(
            {
                CUIActionInvokeSYMModeFactory factory;
                UIF::TUIFRef<UICI::IUIAction> action(factory.createAction(runMode, 0));
                action->execute();
            },
            "a run mode no screen asks for");
}

TEST(UICUtilRunModeActions, TheSubModeModelIsHighlightedInSpecialSubModes)
{
    auto* model = new UICUtil::CUIModelSYMSubMode();
    EXPECT_TRUE(model->createThings());
    UICIParamTest::CCountingObserver observer;
    model->addObserver(&observer);
    // One model goes through all rows, so the notifications are running totals. Setting 0 first
    // changes nothing and the total stays 0; 1 raises it to 1, and the repeated 1 leaves it there.
    // Only 0 and 1 are not highlighted, so even -1 counts as special.
    const struct
    {
        int subMode;
        bool highlighted;
        int notifications;
    } cases[] = {{0, false, 0}, {1, false, 1}, {1, false, 1}, {2, true, 2},
                 {27, true, 3}, {-1, true, 4}, {0, false, 5}};
    for (const auto& c : cases)
    {
        model->setSubMode(c.subMode);
        EXPECT_EQ(model->isHighlighted(), c.highlighted) << c.subMode;
        EXPECT_EQ(model->getValue(), static_cast<float>(c.subMode));
        EXPECT_EQ(observer.count, c.notifications) << c.subMode;
    }
    // The observer is a local object, so it is taken off before the model is terminated.
    model->removeObserver(&observer);
    model->terminate();

    // The select-value button sets its model; without one it does nothing.
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> selector(new UIF::CUIFDefaultValueModel());
    auto* select = new UICUtil::CUIActionSelectValue(selector.get(), 1.0f);
    EXPECT_TRUE(select->createThings());
    select->execute();
    EXPECT_EQ(selector->getValue(), 1.0f);
    select->terminate();
    UIF::TUIFRef<UICI::IUIAction> none(new UICUtil::CUIActionSelectValue(nullptr, 1.0f));
    none->execute();
}

} // namespace runmodetest
