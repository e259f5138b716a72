// The buttons that act on whole parameter sets, against an owner that records the requests in
// the order they arrive: clear, save and reset to factory, the reset selector, and the relation
// phase that needs the bus.
#include "UICIParamTestSupport.h"
#include "UICUtilBusSupport.h"

#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "ui_utilities/UICUtil/CUIActionEnterInitialMode.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"
#include "ui_utilities/UICUtil/CUIActionParamResetAllToFactory.h"
#include "ui_utilities/UICUtil/CUIActionParamRevertAndSave.h"
#include "ui_utilities/UICUtil/CUIModelResetToFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace settingstest
{

using Requests = std::vector<std::string>;

// "reset <scope>" of each reset request.
class CResetLog
    : public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver
{
public:
    void receive(const PARI::CMsgPARResetParameterToFactory& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back("reset " + std::to_string(message.getAppScope()));
    }
    Requests take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taking the lines also empties the list, so a later check sees only the resets requested
        // after this one.
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Requests m_lines;
};

// Resets are recorded apart from the clear and save requests of the base fixture, so the tests
// check the order within each log but not between the two.
class UICUtilSettingsActionsTest : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        m_resetThread = std::make_unique<MSGITest::CTestThread>("Resets", 0);
        // The receiver is created on its own thread and destroyed on that same thread in TearDown,
        // which is why the thread has to outlive it.
        m_resetThread->run([this] { resets = std::make_unique<CResetLog>(); });
    }
    void TearDown() override
    {
        // Waiting first lets resets still being delivered reach the receiver before it is
        // destroyed.
        OXF::waitAllIdle();
        m_resetThread->run([this] { resets.reset(); });
        m_resetThread.reset();
        UICIParamTest::CParamFixture::TearDown();
    }

    // Makes the thing on the window thread (its senders belong there), runs the test there,
    // then terminates the thing.
    template <class Thing, class... Args>
    void withThing(const std::function<void(Thing&)>& test, Args... args)
    {
        // The pointer and the arguments are captured by reference and used across three calls, so
        // this relies on onWin finishing its work before it returns.
        Thing* thing = nullptr;
        onWin([&] {
            thing = new Thing(args...);
            // Only this phase is run. The relation phase is left out because it needs a bus, and
            // the tests that use this helper start none.
            EXPECT_TRUE(thing->createThings());
        });
        onWin([&] { test(*thing); });
        onWin([&] { thing->terminate(); });
    }

    std::unique_ptr<CResetLog> resets;

private:
    std::unique_ptr<MSGITest::CTestThread> m_resetThread;
};

TEST_F(UICUtilSettingsActionsTest, RevertAndSaveClearsTempThenUserThenSaves)
{
    withThing<UICUtil::CUIActionParamRevertAndSave>([](auto& revert) { revert.execute(); });
    // The comparison covers order as well as content: scope 2 is cleared before scope 1, and the
    // save comes last so that it follows both.
    EXPECT_EQ(requests(), (Requests{"clear 2", "clear 1", "save"}));

    withThing<UICUtil::CUIActionParamApplyAndSave>([](auto& save) { save.execute(); });
    withThing<UICUtil::CUIActionParamClearSettings>([](auto& clear) { clear.execute(); }, 2);
    withThing<UICUtil::CUIActionParamResetAllToFactory>([](auto& reset) { reset.execute(); }, 16);
    // The first check already took its three requests, so only those of the later buttons remain.
    // The reset is missing here because it goes to the other log.
    EXPECT_EQ(requests(), (Requests{"save", "clear 2"}));
    EXPECT_EQ(resets->take(), Requests{"reset 16"});
}

// Value 0 selects scope 8, 1 scope 4, anything else 12.
TEST_F(UICUtilSettingsActionsTest, TheResetSelectorChoosesTheScopeOfItsButton)
{
    const struct
    {
        float value;
        float reads;
    } cases[] = {{0.0f, 0.0f}, {1.9f, 1.0f}, {2.0f, 2.0f}, {7.0f, 2.0f}, {-0.5f, 0.0f}};
    // The count is kept out here because the observer lives only inside the callback, while the
    // check follows after the model is terminated.
    int notifications = 0;
    withThing<UICUtil::CUIModelResetToFactory>(
        [&](UICUtil::CUIModelResetToFactory& model) {
            // The model is constructed with scope 12, which is neither 8 nor 4 and therefore reads
            // as 2.
            EXPECT_EQ(model.getValue(), 2.0f);
            EXPECT_EQ(model.getDefaultValue(), -1.0f);
            UICIParamTest::CCountingObserver observer;
            model.addObserver(&observer);
            for (const auto& c : cases)
            {
                model.setValue(c.value);
                EXPECT_EQ(model.getValue(), c.reads) << c.value;
                // Executing the button after each selection records one reset per row, which ties
                // the value that is read back to the scope that is sent.
                model.getAction()->execute();
            }
            notifications = observer.count;
            model.removeObserver(&observer);
        },
        12);
    // All five calls notify, even 7.0 after 2.0, where the value read stays 2.
    EXPECT_EQ(notifications, 5);
    // The fraction is dropped towards zero: 1.9 becomes 1 and sends scope 4, -0.5 becomes 0 and
    // sends scope 8, and 7.0 falls into the remaining case with scope 12.
    EXPECT_EQ(resets->take(), (Requests{"reset 8", "reset 4", "reset 12", "reset 12", "reset 8"}));
}

// Without a bus the relation phase of the bus and settings buttons fails; with one it holds.
TEST_F(UICUtilSettingsActionsTest, TheRelationPhaseNeedsTheBus)
{
    // Each call makes new buttons, so the failed attempt without a bus cannot influence the second
    // result.
    const auto relations = [this] {
        bool start = false;
        bool clear = false;
        onWin([&] {
            UIF::TUIFRef<UICUtil::CUIActionEnterInitialMode> a(
                new UICUtil::CUIActionEnterInitialMode());
            UIF::TUIFRef<UICUtil::CUIActionParamClearSettings> b(
                new UICUtil::CUIActionParamClearSettings(2));
            start = a->resolveRelations();
            clear = b->resolveRelations();
        });
        return std::make_pair(start, clear);
    };
    EXPECT_EQ(relations(), std::make_pair(false, false));
    // The bus starts only after the first check and, being local, is gone before TearDown runs.
    UICUtilTest::CBootedBus bus;
    EXPECT_EQ(relations(), std::make_pair(true, true));
}

} // namespace settingstest
