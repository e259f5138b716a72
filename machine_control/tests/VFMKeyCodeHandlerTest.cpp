// The key code handler on its own thread, fed by key messages from a panel thread as the key
// input control sends them, in virtual time: which callbacks a key event reaches (arbitration on
// a shared key, chords, press and release functions, the callback stack), the state observers,
// the keys delivered when already held, and the audio feedback with its 50 ms gap.
#include "machine_control/VFM/CVirtualFunctionDelegator.h"
#include "machine_control/VFM/VFMEvents.h"
#include "machine_control/tests/VFMTestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

// In the helpers' namespace, so that their names win over those of other tests built in the
// same unity batch.
namespace VFMTest
{

class VFMKeyCodeHandler : public CHandlerFixture
{
};

// Two functions, A (50) and B (51), share key 5. Each case gives their rows and the order in
// which their callbacks register; a press of key 5 reaches the callbacks listed.
struct CArbitrationCase
{
    const char* name;
    CRow a;
    CRow b;
    bool aFirst;
    const char* reached;
};

TEST_F(VFMKeyCodeHandler, ASharedKeyReachesTheFunctionsThatWinItsArbitration)
{
    const CArbitrationCase cases[] = {
        {"both of priority 0", {50, {5}}, {51, {5}}, true, "A B"},
        // Only the newcomer's list counts: B names A.
        {"B of 2 naming A of 1, added after A",
         {50, {5}, true, 1},
         {51, {5}, true, 2, {50}},
         true,
         "B"},
        {"B of 2 naming A of 1, added before A",
         {50, {5}, true, 1},
         {51, {5}, true, 2, {50}},
         false,
         "B A"},
        {"equal priorities: the earlier stays",
         {50, {5}, true, 1},
         {51, {5}, true, 1, {50}},
         true,
         "A"},
        // A plain function sees the key whatever the others do.
        {"A of 0 beside B of 2 naming it", {50, {5}}, {51, {5}, true, 2, {50}}, true, "A B"},
    };
    for (const CArbitrationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeHandler({c.a, c.b});
        CCallback a("A");
        CCallback b("B");
        onHandler([&] {
            if (c.aFirst)
                m_handler->registerVirtualFunctionCB(50, &a);
            m_handler->registerVirtualFunctionCB(51, &b);
            if (!c.aFirst)
                m_handler->registerVirtualFunctionCB(50, &a);
        });
        tap(5);
        EXPECT_EQ(CLog::take(), c.reached);
        tap(5);
        EXPECT_EQ(CLog::take(), c.reached) << "the arbitration is made again for every event";
        onHandler([&] { m_handler.reset(); });
        VFM::CKeyCodeMap::deleteInstance();
    }
}

TEST_F(VFMKeyCodeHandler, AChordTriggersEachTimeAnEventLeavesAllItsKeysDown)
{
    makeHandler({{60, {1, 2}}});
    CCallback chord("chord");
    onHandler([&] { m_handler->registerVirtualFunctionCB(60, &chord); });

    key(1, true);
    EXPECT_EQ(CLog::take(), "");
    key(2, true);
    EXPECT_EQ(CLog::take(), "chord");
    key(1, false);
    EXPECT_EQ(CLog::take(), "");
    key(1, true);
    EXPECT_EQ(CLog::take(), "chord") << "pressed again while the other is held";
    key(2, false);
    key(1, false);
    EXPECT_EQ(CLog::take(), "");
    key(3, true);
    EXPECT_EQ(CLog::take(), "") << "a key of no function";
}

TEST_F(VFMKeyCodeHandler, AOneKeyFunctionTriggersOnItsPressOrItsReleaseWithTheFeedbackOfThatState)
{
    makeHandler({{70, {3}, false}, {71, {4}, true}});
    CCallback onRelease("released");
    CCallback onPress("pressed");
    CFeedback feedback;
    onHandler([&] {
        m_handler->setAudioFeedback(&feedback);
        m_handler->registerVirtualFunctionCB(70, &onRelease);
        m_handler->registerVirtualFunctionCB(71, &onPress);
    });

    key(3, true);
    EXPECT_EQ(CLog::take(), "");
    key(3, false);
    EXPECT_EQ(CLog::take(), "released beep up");
    OXF::stepMs(60);
    key(4, true);
    EXPECT_EQ(CLog::take(), "pressed beep down");
    key(4, false);
    EXPECT_EQ(CLog::take(), "");
    onHandler([&] { m_handler->clearAudioFeedback(); });
}

TEST_F(VFMKeyCodeHandler, OnlyTheLatestCallbackRunsAndOneTakenOutOfOrderNeverRunsAgain)
{
    makeHandler({{80, {6}}});
    CCallback first("first");
    CCallback second("second");
    onHandler([&] {
        m_handler->registerVirtualFunctionCB(80, &first);
        m_handler->registerVirtualFunctionCB(80, &second);
    });
    EXPECT_EQ(first.getDelegatorIndex(), 1);
    EXPECT_EQ(second.getDelegatorIndex(), 1);
    tap(6);
    EXPECT_EQ(CLog::take(), "second");
    onHandler([&] { m_handler->unregisterVirtualFunctionCB(80, &second); });
    tap(6);
    EXPECT_EQ(CLog::take(), "first") << "the earlier one runs again";

    // Out of order: the earlier one goes while the later one is on top.
    onHandler([&] {
        m_handler->registerVirtualFunctionCB(80, &second);
        m_handler->unregisterVirtualFunctionCB(&first);
    });
    tap(6);
    EXPECT_EQ(CLog::take(), "second");
    onHandler([&] { m_handler->unregisterVirtualFunctionCB(&second); });
    tap(6);
    EXPECT_EQ(CLog::take(), "") << "the callback taken out of order stays out";
    EXPECT_EQ(m_handler->getDelegator(1)->getCallbackCount(), 0u);

    // The delegator index stays: registering again reaches the same delegator.
    onHandler([&] { m_handler->registerVirtualFunctionCB(80, &first); });
    EXPECT_EQ(m_handler->getDelegatorCount(), 1u);
    tap(6);
    EXPECT_EQ(CLog::take(), "first");
}

TEST_F(VFMKeyCodeHandler, AFunctionWithoutAMapEntryIsNeverCalledByKeysButSoftwareMayCallIt)
{
    makeHandler({{80, {6}}});
    CCallback unmapped("unmapped");
    CCallback mapped("mapped");
    onHandler([&] {
        m_handler->registerVirtualFunctionCB(99, &unmapped);
        m_handler->registerVirtualFunctionCB(80, &mapped);
    });
    EXPECT_EQ(unmapped.getDelegatorIndex(), 0);
    EXPECT_EQ(m_handler->getDelegatorCount(), 1u);
    EXPECT_FALSE(m_handler->hasRegistry(99));
    tap(6);
    EXPECT_EQ(CLog::take(), "mapped");

    // Screen buttons and tests call functions directly, from any thread.
    EXPECT_EQ(m_handler->callVirtualFunction(99), 1);
    EXPECT_EQ(m_handler->callVirtualFunction(80), 1);
    EXPECT_EQ(m_handler->callVirtualFunction(81), 0);
    EXPECT_EQ(CLog::take(), "unmapped mapped");
    onHandler([&] { m_handler->unregisterVirtualFunctionCB(99, &unmapped); });
    EXPECT_EQ(m_handler->getCallbackCount(99), 0u);
    EXPECT_EQ(m_handler->callVirtualFunction(99), 0);
}

TEST_F(VFMKeyCodeHandler, AStateObserverHearsEachChangeOnceAndNothingAfterItWasUnregistered)
{
    makeHandler({{6, {1}}, {7, {2}}});
    CObserver observer;
    onHandler([&] { m_handler->registerStateObserver(6, 7, &observer); });
    EXPECT_EQ(m_handler->getStateTriggerCount(), 2u);

    tap(1);
    tap(1);
    EXPECT_EQ(CLog::take(), "on 6") << "two of 6 in a row give one on";
    tap(2);
    tap(2);
    EXPECT_EQ(CLog::take(), "off 7");
    onHandler([&] { m_handler->registerStateObserver(6, 7, &observer); });
    EXPECT_EQ(m_handler->getStateTriggerCount(), 2u) << "codes it holds add nothing";

    onHandler([&] { m_handler->unregisterStateObserver(6, 7, &observer); });
    EXPECT_EQ(m_handler->getStateTriggerCount(), 0u);
    tap(1);
    EXPECT_EQ(CLog::take(), "");
    // The entry keeps its codes: registering again makes no triggers.
    onHandler([&] { m_handler->registerStateObserver(6, 7, &observer); });
    EXPECT_EQ(m_handler->getStateTriggerCount(), 0u);
    tap(1);
    tap(2);
    EXPECT_EQ(CLog::take(), "");
}

TEST_F(VFMKeyCodeHandler, OnlyTheKeysOfTheStartUpChordsCountAsDownWhenAlreadyHeld)
{
    // Calibration (28) on keys 3 and 9, service (29) on 4 alone; 12 on key 10.
    makeHandler({{28, {3, 9}}, {29, {4}}, {12, {10}}});
    key(3, true);
    key(4, true);
    key(10, true);
    CCallback calibration("calibration");
    CCallback service("service");
    CCallback pause("pause");
    onHandler([&] {
        m_handler->registerVirtualFunctionCB(28, &calibration);
        m_handler->registerVirtualFunctionCB(29, &service);
        m_handler->registerVirtualFunctionCB(12, &pause);
    });
    EXPECT_EQ(CLog::take(), "service") << "key 4 held is delivered; key 10 held is not";
    key(9, true);
    EXPECT_EQ(CLog::take(), "calibration") << "key 3 counted as down";
    key(10, false);
    key(10, true);
    EXPECT_EQ(CLog::take(), "pause") << "key 10 counts from its next press";
}

TEST_F(VFMKeyCodeHandler, FeedbackSoundsAreAtLeastFiftyMillisecondsApart)
{
    makeHandler({{1, {3}}, {2, {9}}});
    CCallback segment("segment");
    CCallback back("back");
    CFeedback feedback;
    onHandler([&] {
        m_handler->registerVirtualFunctionCB(1, &segment);
        m_handler->registerVirtualFunctionCB(2, &back);
    });
    // Without a feedback handler the functions run and nothing else happens.
    tap(3);
    EXPECT_EQ(CLog::take(), "segment");
    EXPECT_EQ(VFM::VFMevAudioFeedback::getPoolUsedCount(), 0);
    EXPECT_EQ(VFM::CKeyCodeHandler::getAudioFeedbackHandler(), nullptr);

    onHandler([&] { m_handler->setAudioFeedback(&feedback); });
    tap(3);
    EXPECT_EQ(CLog::take(), "segment beep down");
    OXF::stepMs(30);
    tap(9);
    EXPECT_EQ(CLog::take(), "back") << "within 50 ms of the last sound";
    OXF::stepMs(30);
    tap(9);
    EXPECT_EQ(CLog::take(), "back beep down");
    EXPECT_EQ(VFM::VFMevAudioFeedback::getPoolUsedCount(), 0);

    onHandler([&] { m_handler->clearAudioFeedback(); });
    OXF::stepMs(60);
    tap(3);
    EXPECT_EQ(CLog::take(), "segment");
}

TEST_F(VFMKeyCodeHandler, FeedbackRequestedFromTwoHandlersThreadsGivesOneSoundPerGap)
{
    makeHandler({{1, {3}}});
    MSGITest::CTestThread otherThread("Other", 12);
    std::unique_ptr<VFM::CKeyCodeHandler> other;
    CCallback mine("mine");
    CCallback theirs("theirs");
    CFeedback feedback;
    onHandler([&] {
        m_handler->setAudioFeedback(&feedback);
        m_handler->registerVirtualFunctionCB(1, &mine);
    });
    otherThread.run([&] {
        other = std::make_unique<VFM::CKeyCodeHandler>(otherThread.get());
        ASSERT_TRUE(other->startBehavior());
        other->registerVirtualFunctionCB(1, &theirs);
    });

    for (int round = 0; round < 3; ++round)
    {
        key(3, true);
        const std::string log = CLog::take();
        const size_t beep = log.find("beep down");
        EXPECT_NE(beep, std::string::npos) << log;
        EXPECT_EQ(log.find("beep", beep + 1), std::string::npos) << log;
        EXPECT_NE(log.find("mine"), std::string::npos);
        EXPECT_NE(log.find("theirs"), std::string::npos);
        key(3, false);
        OXF::stepMs(60);
    }

    // Direct requests racing from two threads: one sound, one event at most.
    std::thread racer([] {
        for (int n = 0; n < 200; ++n)
            VFM::CKeyCodeHandler::requestAudioFeedback(true);
    });
    for (int n = 0; n < 200; ++n)
        VFM::CKeyCodeHandler::requestAudioFeedback(false);
    racer.join();
    OXF::waitAllIdle();
    const std::string log = CLog::take();
    EXPECT_TRUE(log == "beep down" || log == "beep up") << log;

    otherThread.run([&] { other.reset(); });
    onHandler([&] { m_handler->clearAudioFeedback(); });
}

TEST_F(VFMKeyCodeHandler, FeedbackTheHandlersQueueRefusesIsDroppedWithATrace)
{
    makeHandler({});
    CFeedback feedback;
    std::unique_ptr<VFM::CKeyCodeHandler> unbound;
    CMDITest::CZoneTraces traces({"VFM"}, TCSI::eWarning);
    // A handler bound to no thread takes no events.
    onHandler([&] {
        unbound = std::make_unique<VFM::CKeyCodeHandler>(nullptr);
        unbound->setAudioFeedback(&feedback);
    });
    for (int n = 0; n < 12; ++n)
        VFM::CKeyCodeHandler::requestAudioFeedback(true);
    EXPECT_EQ(VFM::VFMevAudioFeedback::getPoolUsedCount(), 0);
    const std::vector<std::string> lines = traces.take();
    ASSERT_EQ(lines.size(), 2u) << "the 1st and the 10th";
    EXPECT_NE(lines[0].find("VFMevAudioFeedback dropped"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("(10 dropped in a row)"), std::string::npos) << lines[1];

    // The machine goes on: a handler that takes the role over plays again.
    onHandler([&] { m_handler->setAudioFeedback(&feedback); });
    VFM::CKeyCodeHandler::requestAudioFeedback(false);
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "beep up");
    onHandler([&] {
        m_handler->clearAudioFeedback();
        unbound.reset();
    });
}

} // namespace VFMTest
