// The sewing controller's events on a real thread: the pool of 8 per class and the heap beyond
// it, the count of live instances, and the step token an entry event holds until its receiver
// has taken it. Also how the package finds its thread through the manager's instance.
#include "sewing_control/SWC/SWCEvents.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/SWCI/ISewingControllerMGR.h"
#include "sewing_control/tests/SWCFacadeFixture.h"

#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OXF.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>

namespace
{

using namespace SWC;

using SWCTest::CThreadOnlyMGR;

// Takes evSWCDoStart in "idle" and evSWCEnterSewingMode in "standby"; notes whether the step
// of the token was still open while the event was being taken.
class CReceiver : public OMReactive
{
public:
    explicit CReceiver(OMThread* thread) : OMReactive(thread)
    {
        OMLeafState& idle = root().leaf("idle");
        OMLeafState& standby = root().leaf("standby");
        idle.on<evSWCDoStart>([this] { ++starts; }).on<evSWCTerminate>(standby);
        standby.on<evSWCEnterSewingMode>([this](evSWCEnterSewingMode& e) {
            tokenHeld = !e.getToken().isNull();
            stepDoneWhileTaken = stepDone != nullptr && stepDone->load();
        });
        setShouldDelete(false);
    }

    std::atomic<int> starts{0};
    std::atomic<bool> tokenHeld{false};
    std::atomic<bool> stepDoneWhileTaken{true};
    std::atomic<bool>* stepDone = nullptr;
};

class CStepRecorder : public SYMI::IManagerCB
{
public:
    void onDone() override { done = true; }
    void onFatalError() override { failed = true; }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

class SWCEventsTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        swc = std::make_unique<MSGITest::CTestThread>("SWC", 13);
        manager.setThread(swc->get());
        SWCI::ISewingControllerMGR::setInstance(&manager);
        receiver = std::make_unique<CReceiver>(getSwcThread());
        swc->run([this] { ASSERT_TRUE(receiver->startBehavior()); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        receiver.reset();
        // The thread was the test's own, not the thread manager's.
        manager.setThread(nullptr);
        swc.reset();
        CMessagingFixture::TearDown();
    }

    // Holds the sewing controller thread until the returned promise is kept.
    std::shared_ptr<std::promise<void>> block()
    {
        auto gate = std::make_shared<std::promise<void>>();
        std::shared_future<void> opened = gate->get_future().share();
        swc->post([opened] { opened.wait(); });
        return gate;
    }

    CThreadOnlyMGR manager;
    std::unique_ptr<MSGITest::CTestThread> swc;
    std::unique_ptr<CReceiver> receiver;
};

TEST_F(SWCEventsTest, ThePackageFindsItsThreadThroughTheManager)
{
    EXPECT_EQ(SWCI::ISewingControllerMGR::getInstance(), &manager);
    EXPECT_STREQ(manager.getName(), "SWC");
    EXPECT_EQ(getSwcThread(), swc->get());
    EXPECT_STREQ(traceZone.getName(), "SWC");
    EXPECT_EQ(traceZone.getConfiguredLevel(), 3);
}

TEST_F(SWCEventsTest, EachClassHasItsIdAndAPoolOfEightNamedAfterIt)
{
    struct SCase
    {
        const CMemoryPool& pool;
        uint16_t id;
        const char* name;
    };
    const SCase cases[] = {
        {evSWCStartFading::getMemoryPool(), evSWCStartFading::Id, "evSWCStartFading"},
        {evSWCEnterSewingMode::getMemoryPool(), evSWCEnterSewingMode::Id, "evSWCEnterSewingMode"},
        {evSwcLMSSensorValueChanged::getMemoryPool(), evSwcLMSSensorValueChanged::Id,
         "evSwcLMSSensorValueChanged"},
        {evSwcUpdateLMSValue::getMemoryPool(), evSwcUpdateLMSValue::Id, "evSwcUpdateLMSValue"},
        {evSWCEnterEmbroideryMode::getMemoryPool(), evSWCEnterEmbroideryMode::Id,
         "evSWCEnterEmbroideryMode"},
    };
    const uint16_t ids[] = {3201, 3206, 3220, 3223, 3243};
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(cases[i].id, ids[i]);
        EXPECT_STREQ(cases[i].pool.getName(), cases[i].name);
        EXPECT_EQ(cases[i].pool.getCount(), 8);
    }
    evSWCStopTop top;
    EXPECT_TRUE(top.isTypeOf(3204));
    EXPECT_FALSE(top.isTypeOf(3205));
    evSwcLMSSensorValueChanged changed(17, 0);
    EXPECT_EQ(changed.value, 17);
    EXPECT_EQ(changed.spare, 0);
}

// A ninth event of a class while eight are alive comes from the heap, is counted and is
// delivered like the others.
TEST_F(SWCEventsTest, ANinthLiveEventComesFromTheHeapAndIsDelivered)
{
    const uint32_t heapBefore = evSWCDoStart::getMemoryPool().getHeapAllocationCount();
    EXPECT_EQ(evSWCDoStart::getNrOfInstances(), 0);
    auto gate = block();
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(receiver->send(new evSWCDoStart));
    EXPECT_EQ(evSWCDoStart::getNrOfInstances(), 9);
    EXPECT_EQ(evSWCDoStart::getMemoryPool().getUsedCount(), 8);
    EXPECT_EQ(evSWCDoStart::getMemoryPool().getHeapAllocationCount(), heapBefore + 1);
    EXPECT_EQ(evSWCTerminate::getNrOfInstances(), 0);
    gate->set_value();
    OXF::waitAllIdle();
    EXPECT_EQ(receiver->starts.load(), 9);
    EXPECT_EQ(evSWCDoStart::getNrOfInstances(), 0);
    EXPECT_EQ(evSWCDoStart::getMemoryPool().getUsedCount(), 0);
}

// The step completes when the event is deleted after it was taken, whether a state took it or
// not; never before.
TEST_F(SWCEventsTest, ATokenEventCompletesItsStepOnceTaken)
{
    for (bool taken : {false, true})
    {
        SCOPED_TRACE(taken ? "taken" : "not taken");
        if (taken)
        {
            ASSERT_TRUE(receiver->send(new evSWCTerminate));
            OXF::waitAllIdle();
            ASSERT_TRUE(receiver->isIn("standby"));
        }
        CStepRecorder step;
        receiver->stepDone = &step.done;
        auto gate = block();
        {
            SYMI::CStepTokenPtr token(new SYMI::CStepToken(&step));
            ASSERT_TRUE(receiver->send(new evSWCEnterSewingMode(token)));
        }
        EXPECT_EQ(evSWCEnterSewingMode::getNrOfInstances(), 1);
        EXPECT_FALSE(step.done.load());
        gate->set_value();
        OXF::waitAllIdle();
        receiver->stepDone = nullptr;
        EXPECT_TRUE(step.done.load());
        EXPECT_FALSE(step.failed.load());
        EXPECT_EQ(evSWCEnterSewingMode::getNrOfInstances(), 0);
        if (taken)
        {
            EXPECT_TRUE(receiver->tokenHeld.load());
            EXPECT_FALSE(receiver->stepDoneWhileTaken.load());
        }
    }
    // The form without a token holds none.
    evSWCPrepareTerminate empty;
    EXPECT_TRUE(empty.getToken().isNull());
}

} // namespace
