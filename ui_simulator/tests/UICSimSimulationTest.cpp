// The simulator's manager and simulation object with a fake window host: resolving relations
// needs the host and installs the simulator window; initialising needs its window thread; the
// simulation mirrors the selected presser foot into the emulator; the bobbin winder fills a
// bobbin a fifth a second in virtual time against an emulator that reports what it is asked.
#include "ui_simulator/tests/UICSimTestSupport.h"

#include "parameters/PARI/CParameter.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_simulator/UICSim/CUICSimBobbinWinder.h"
#include "ui_simulator/UICSim/CUICSimModelPFEItem.h"
#include "ui_simulator/UICSim/CUISimulation.h"
#include "ui_simulator/UICSimKR7/CUICSimD5MGR.h"
#include "ui_simulator/UICSimKR7/CUIWinSimulation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

using UICSim::CUISimulation;
using UICSimKR7::CUICSimD5MGR;

// The window host as far as the simulator asks it: its window thread and window manager.
struct CFakeHost : UUII::IUUIMGR
{
    unsigned getPriority() const override { return 29; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    // Handing out the settable pointer lets one host answer with no thread first and with the UI
    // thread later in the same test.
    OMThread* getWinThread() override { return thread; }
    OMThread* thread = nullptr;
};

// Three threads take part: the manager lives on the UI thread, m_peer publishes parameters, and
// the base fixture supplies the emulator thread.
class UICSimSimulationTest : public UICSimTest::CSimFixture
{
protected:
    void SetUp() override
    {
        UICSimTest::CSimFixture::SetUp();
        // The flag is static and outlives the fixture, so it is reset here and again in TearDown.
        CUISimulation::resetZigzagFootFlag();
        m_peer = std::make_unique<MSGITest::CTestThread>("SimPeer", 0);
        // The sender is created, used and destroyed on the peer thread.
        m_peer->run([this] {
            m_publisher =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
        });
        onUIThread([this] {
            manager = std::make_unique<CUICSimD5MGR>();
            manager->doCreateSubSystem();
        });
    }
    void TearDown() override
    {
        // If SetUp stopped before the manager was made, there is nothing to shut down.
        if (manager)
        {
            // As the system ends it: deinitialise, then terminate.
            onUIThread([this] { manager->doPrepareTerminate(new SYMI::CStepToken(&m_end)); });
            // Work queued by the prepare step finishes before doTerminate runs, and the work of
            // that finishes before the manager is deleted.
            OXF::waitAllIdle();
            onUIThread([this] { manager->doTerminate(); });
            OXF::waitAllIdle();
            onUIThread([this] { manager.reset(); });
        }
        // The host is a member of this fixture, so its registered address must go before the
        // fixture does.
        UUII::IUUIMGR::clearInstance();
        m_peer->run([this] { m_publisher.reset(); });
        m_peer.reset();
        CUISimulation::resetZigzagFootFlag();
        UICSimTest::CSimFixture::TearDown();
    }

    void useHost(OMThread* thread)
    {
        host.thread = thread;
        UUII::IUUIMGR::setInstance(&host);
    }
    // Initialises on the fake host's thread; true when the step completed without failing.
    bool initialise()
    {
        // The counters of m_step add up over calls. Since done must equal 1, this can return true
        // for only one completed step per test.
        onUIThread([this] { manager->doInitialize(new SYMI::CStepToken(&m_step)); });
        OXF::waitAllIdle();
        return m_step.failed.load() == 0 && m_step.done.load() == 1;
    }
    // The foot's name as its owner publishes it.
    void selectFoot(const std::string& name)
    {
        PARI::CParameterPtr parameter(
            new PARI::CParameter(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant(std::string())));
        // The parameter is built with an empty name and the foot is set as its temporary value;
        // each selection publishes a new parameter object.
        parameter->setTempValue(new PARI::CVariant(name));
        m_peer->run([&] { m_publisher->send(parameter); });
        OXF::waitAllIdle();
    }

    CFakeHost host;
    std::unique_ptr<CUICSimD5MGR> manager;
    MSBTest::CStepCB m_step;
    // Shutdown has its own callback, so its counts never mix with those that initialise() reads.
    MSBTest::CStepCB m_end;

private:
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_publisher;
};

TEST_F(UICSimSimulationTest, RelationsNeedTheWindowHostAndThenInstallTheSimulatorWindow)
{
    EXPECT_EQ(std::string(manager->getName()), "CUICSimKR7MGR");
    EXPECT_TRUE(manager->wantsWinThread());
    EXPECT_EQ(manager->getPriority(), 29u);
    // Starts as true so that the false expected below can only come from the call.
    bool resolved = true;
    onUIThread([&] { resolved = manager->doResolveRelations(); });
    EXPECT_FALSE(resolved);

    // Resolving needs a host but no window thread, so a null thread is enough here.
    useHost(nullptr);
    // Nothing was installed while there was no host.
    EXPECT_NE(host.getWindowManager(), manager->getWindow());
    onUIThread([&] { resolved = manager->doResolveRelations(); });
    EXPECT_TRUE(resolved);
    EXPECT_EQ(host.getWindowManager(), manager->getWindow());
    int width = 0, height = 0;
    host.getWindowManager()->getSize(width, height);
    EXPECT_EQ(width, 930);
    EXPECT_EQ(height, 575);
    EXPECT_STREQ(host.getWindowManager()->getTitle(), "QUALLEX T52 Simulator V1.1");
}

TEST_F(UICSimSimulationTest, InitialiseFailsWithoutAWindowThreadAndCompletesOnIt)
{
    useHost(nullptr);
    EXPECT_FALSE(initialise());
    EXPECT_EQ(m_step.failed.load(), 1);

    // Only the failure count is cleared. The second attempt still needs done to be exactly 1,
    // which also shows that the failed attempt did not count as done.
    m_step.failed = 0;
    host.thread = uiThread();
    EXPECT_TRUE(initialise());
    EXPECT_EQ(manager->getSimulation()->getCurrentStateName(), std::string("initialized"));
}

TEST_F(UICSimSimulationTest, TheZigzagFootSetsFootType2EachTimeAndLeavingItSets1Once)
{
    recordChangesOf(CUISimulation::kFootTypeItem);
    useHost(uiThread());
    ASSERT_TRUE(initialise());
    // In the last case 9XZ sends 2, 1A sends 1 because the zigzag foot was left, and 3C sends
    // nothing because that was already reported.
    const struct
    {
        std::vector<std::string> feet;
        std::string sent;
    } cases[] = {
        {{"9XZ", "9XZ"}, "AttachedPresserFootType=2, AttachedPresserFootType=2"},
        {{"9XZ", "1A"}, "AttachedPresserFootType=2, AttachedPresserFootType=1"},
        {{"1A", "3C"}, ""},
        {{"9XZ", "1A", "3C"}, "AttachedPresserFootType=2, AttachedPresserFootType=1"},
    };
    for (const auto& c : cases)
    {
        // The first case ends with 9XZ still selected; the reset keeps that from reaching the next
        // case.
        onUIThread([] { CUISimulation::resetZigzagFootFlag(); });
        log.clear();
        for (const std::string& foot : c.feet)
            selectFoot(foot);
        EXPECT_EQ(log.text(), c.sent) << c.feet.front() << " then " << c.feet.back();
    }
}

long long nowMs()
{
    return static_cast<long long>(OXF::getTicks() * OXF::getTickMs());
}

// The emulator's side of the winder: the level it is asked for it reports back at once; each
// request is logged with the virtual time in milliseconds.
class CEchoingLevel : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver,
                      public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender
{
public:
    explicit CEchoingLevel(UICITest::CLog& log) : m_log(log)
    {
        // Subscribed by item id, so requests for other items are neither logged nor echoed.
        subscribe("BobbinWinderFillLevel", true);
    }
    void receive(const PFEI::CMsgPFEChangeItemValue& message) override
    {
        // The longest entry fits: 13 characters for %g, 4 for the text between, 20 for the time
        // and the terminator make 38.
        char entry[48];
        // %g rounds to six significant digits, so a sum such as 0.6000000000000001 is logged as
        // 0.6 and a full bobbin as 1.
        std::snprintf(entry, sizeof entry, "%g at %lld", message.getValue(), nowMs());
        m_log.add(entry);
        // The echo makes the requested level the current one, from which the winder's next request
        // goes on.
        send(message.getItemId(), message.getValue());
    }

private:
    UICITest::CLog& m_log;
};

class UICSimBobbinWinderTest : public UICSimTest::CSimFixture
{
protected:
    void SetUp() override
    {
        UICSimTest::CSimFixture::SetUp();
        onEmulator([this] { m_echo = std::make_unique<CEchoingLevel>(log); });
        // The winder must exist before the announcements below, or it would miss them.
        onUIThread([this] { winder = std::make_unique<UICSim::CUICSimBobbinWinder>(); });
        announce("BobbinWinderMotor", 0, 1, 0, 255);
        announce("BobbinWinderFillLevel", 0, 1, 0, 1);
    }
    void TearDown() override
    {
        // The winder goes first, then its echo, each on the thread that made it and while the base
        // fixture still keeps the emulator thread.
        onUIThread([this] { winder.reset(); });
        onEmulator([this] { m_echo.reset(); });
        UICSimTest::CSimFixture::TearDown();
    }
    // Steps virtual time and answers the requests made on the way.
    void stepMs(uint32_t ms)
    {
        OXF::stepMs(ms);
        // A request made on the last tick may still be queued; waiting gets it logged and echoed
        // before the test looks.
        OXF::waitAllIdle();
    }

    std::unique_ptr<UICSim::CUICSimBobbinWinder> winder;

private:
    std::unique_ptr<CEchoingLevel> m_echo;
};

TEST_F(UICSimBobbinWinderTest, AnEmptyWinderWithTheMotorOnDoesNotStart)
{
    // The level is still the announced 0, meaning no bobbin, so the running motor alone leads to
    // no request.
    report("BobbinWinderMotor", 100);
    stepMs(3000);
    EXPECT_EQ(log.text(), "");
    onUIThread([this] { EXPECT_FALSE(winder->isWinding()); });
}

TEST_F(UICSimBobbinWinderTest, ABobbinOnTheWinderFillsAFifthASecondUpToFull)
{
    // The level comes before the motor, so a bobbin is already there when the motor starts.
    report("BobbinWinderFillLevel", 0.2);
    report("BobbinWinderMotor", 100);
    const long long start = nowMs();
    stepMs(5000);
    const std::vector<std::string> entries = log.get();
    // Asserted rather than expected because the loop indexes levels by entry; a sixth entry would
    // read past the array.
    ASSERT_EQ(entries.size(), 5u) << log.text();
    // From 0.2 the level reaches 1 after four seconds; the fifth request repeats 1, as the level
    // is capped while the motor runs.
    const char* const levels[] = {"0.4", "0.6", "0.8", "1", "1"};
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i], std::string(levels[i]) + " at " +
                                  std::to_string(start + 1000 * static_cast<long long>(i + 1)));
}

TEST_F(UICSimBobbinWinderTest, StoppingTheMotorStopsAtOnceAndARestartTakesAFreshSecond)
{
    report("BobbinWinderFillLevel", 0.2);
    report("BobbinWinderMotor", 100);
    // One request, 0.4 at 1000 ms, and then half of the next second passes before the motor stops.
    stepMs(1500);
    ASSERT_EQ(log.get().size(), 1u) << log.text();
    report("BobbinWinderMotor", 0);
    stepMs(3000);
    EXPECT_EQ(log.get().size(), 1u) << log.text();

    log.clear();
    report("BobbinWinderMotor", 100);
    const long long restart = nowMs();
    // If the 500 ms from before the stop counted, a request would appear within these 990 ms. The
    // full second ends only with the next 10 ms, and the level goes on from 0.4 to 0.6.
    stepMs(990);
    EXPECT_EQ(log.text(), "");
    stepMs(10);
    EXPECT_EQ(log.text(), "0.6 at " + std::to_string(restart + 1000));
    // Emptying the bobbin stops it as well.
    log.clear();
    // The motor is still reported at 100, so only the level of 0 can end the winding.
    report("BobbinWinderFillLevel", 0);
    stepMs(2000);
    EXPECT_EQ(log.text(), "");
}

} // namespace
