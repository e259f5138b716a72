// The knob's encoder on a framework thread in virtual time: encoder messages sent from another
// thread as the sensor subsystem sends them, bursts turned into one change 50 ms after their
// last tick, and the increments of parameters (through a parameter cache whose owner records
// the change requests) and of value models.
#include "UICIParamTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/UICUtilEvents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <list>
#include <string>
#include <thread>
#include <vector>

namespace
{

using UICIParamTest::makeParameter;
using UICUtil::CUIManualIncrementEncoder;
using UICUtil::evUICUtilMIEValueChanged;

// Logs the increment it is run with, to three decimals.
class CIncrementLog : public UICI::IUIAction
{
public:
    explicit CIncrementLog(std::vector<std::string>& log) : m_log(log) {}
    void doExecute(int argument) override
    {
        char text[32];
        std::snprintf(
            text, sizeof text, "%.3f",
            static_cast<double>(CUIManualIncrementEncoder::CActionItem::incrementOf(argument)));
        m_log.push_back(text);
    }

private:
    std::vector<std::string>& m_log;
};

class UICUtilManualIncrementEncoderTest : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        m_knob = std::make_unique<MSGITest::CTestThread>("MIE", 0);
        m_knob->run([this] {
            m_sender = std::make_unique<
                MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender>();
        });
        onWin([this] {
            cache = new UICI::CUIParameters();
            encoder = new CUIManualIncrementEncoder(1, OMThread::getCurrentThread());
            EXPECT_TRUE(encoder->setThread(OMThread::getCurrentThread()));
            encoder->initialize(UICI::CUIConfirmation::create(nullptr));
        });
        encoder->start();
        OXF::waitAllIdle();
        EXPECT_STREQ(encoder->getCurrentStateName(), "CUIManualIncrementEncoder_idle");
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        onWin([this] {
            delete encoder;
            delete cache;
        });
        m_knob->run([this] { m_sender.reset(); });
        m_knob.reset();
        UICIParamTest::CParamFixture::TearDown();
    }

    // One turn as the sensor subsystem reports it.
    void turn(int32_t delta, int32_t ticksPerRotation = 96)
    {
        m_knob->run([&] { EXPECT_TRUE(m_sender->send(1, delta, ticksPerRotation)); });
        OXF::waitAllIdle();
    }
    void after(uint32_t ms)
    {
        OXF::stepMs(ms);
        OXF::waitAllIdle();
    }
    // A burst of one turn, done once its 50 ms have passed.
    void burst(int32_t delta, int32_t ticksPerRotation = 96)
    {
        turn(delta, ticksPerRotation);
        after(CUIManualIncrementEncoder::kBurstMs);
    }

    UICI::CUIParameters* cache = nullptr;
    CUIManualIncrementEncoder* encoder = nullptr;
    std::vector<std::string> runs;
    std::unique_ptr<MSGITest::CTestThread> m_knob;
    std::unique_ptr<MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender> m_sender;
};

// Factor 2, 96 ticks per turn: a burst of 4 ticks is 4 x 2 / 96 = 0.083.
TEST_F(UICUtilManualIncrementEncoderTest, ABurstBecomesOneChange50MsAfterItsLastTick)
{
    onWin([this] { encoder->pushItem(new CIncrementLog(runs), 2.0f); });
    turn(2);
    after(20);
    turn(3);
    after(20);
    turn(-1);
    // 40 ms after the previous tick: the change waits another 50 ms.
    after(40);
    turn(0);
    after(40);
    EXPECT_STREQ(encoder->getCurrentStateName(), "CUIManualIncrementEncoder_valueChanged");
    EXPECT_TRUE(runs.empty());
    after(10);
    EXPECT_EQ(runs, (std::vector<std::string>{"0.083"}));
    EXPECT_STREQ(encoder->getCurrentStateName(), "CUIManualIncrementEncoder_idle");
}

// Factor 96 with 96 ticks per turn: a burst of one tick is 1.0.
TEST_F(UICUtilManualIncrementEncoderTest, ABurstWithNothingToChangeIsLostAndTheNextStartsFromZero)
{
    const auto logger = [this] { encoder->pushItem(new CIncrementLog(runs), 96.0f); };
    struct Case
    {
        const char* what;
        std::function<void()> lose; // before the lost burst
        int32_t ticksPerRotation;
        std::function<void()> mend; // before the next burst
    };
    const Case cases[] = {
        {"empty stack", [] {}, 96, logger},
        {"null item on top",
         [&] {
             logger();
             encoder->pushNullItem();
         },
         96, [this] { encoder->popItem(); }},
        {"encoder disabled",
         [&] {
             logger();
             encoder->setEnabled(false);
         },
         96, [this] { encoder->setEnabled(true); }},
        {"no ticks per rotation", logger, 0, [] {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        runs.clear();
        onWin(c.lose);
        burst(5, c.ticksPerRotation);
        EXPECT_TRUE(runs.empty());
        onWin(c.mend);
        burst(1);
        EXPECT_EQ(runs, (std::vector<std::string>{"1.000"}));
        onWin([this] {
            while (encoder->getItemCount() > 0)
                encoder->popItem();
        });
    }
}

// Step 5 with 32 x 5 = 160 per turn of 160 ticks: one tick is an increment of 1. From 10:
// 11 + 2 = 13 -> 10 (remainder 1); 12 + 2 -> 10 (remainder 2); 13 + 2 = 15 -> 15.
TEST_F(UICUtilManualIncrementEncoderTest, IntegerParameterMovesByWholeStepsCarryingTheRest)
{
    publish(makeParameter<int32_t>(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, 100, 10, 0, 100));
    onWin([this] {
        encoder->pushIncrementParam(cache->getParamAdapter(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL), 0.0f,
                                    5.0f);
    });
    burst(1, 160);
    EXPECT_TRUE(requests().empty());
    burst(1, 160);
    EXPECT_TRUE(requests().empty());
    burst(1, 160);
    EXPECT_EQ(requests(), (std::vector<std::string>{"change 337 long 15"}));
}

TEST_F(UICUtilManualIncrementEncoderTest, BoolParameterIsOnAfterAnyForwardTurnAndOffOtherwise)
{
    publish(makeParameter<bool>(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, false, false));
    onWin([this] {
        encoder->pushIncrementParam(cache->getParamAdapter(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON),
                                    0.0f, 0.0f);
    });
    burst(1);
    burst(-2);
    EXPECT_EQ(requests(),
              (std::vector<std::string>{"change 89 bool true", "change 89 bool false"}));
}

// Step 1, angle 0: 32 per turn of 32 ticks, one tick is 1. At the maximum 10, +3 twice leaves
// the model there with no remainder, so one tick back is 9 at once.
TEST_F(UICUtilManualIncrementEncoderTest, ValueAtItsMaximumStaysThereWithoutGatheringARemainder)
{
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> model;
    float value = 0;
    onWin([&] {
        model = new UIF::CUIFDefaultValueModel();
        model->setMaximum(10.0f);
        model->setValue(10.0f);
        encoder->pushIncrementValue(model.get(), 0.0f, 1.0f);
    });
    for (int32_t delta : {3, 3, -1})
        burst(delta, 32);
    onWin([&] {
        value = model->getValue();
        encoder->popItem();
        model = nullptr;
    });
    EXPECT_FLOAT_EQ(value, 9.0f);
}

TEST_F(UICUtilManualIncrementEncoderTest, AngleAndStepSetTheChangePerTurnAndTheirSignTheDirection)
{
    struct Case
    {
        float angle, step, factor;
    };
    // Range 0 to 10: the angle sweeps it ((10 - 0) x 360 / angle), else 32 steps, else 32.
    const Case cases[] = {{360, 0, 10},  {180, 0, 20},    {-180, 0, -20}, {180, -1, -20},
                          {0, 0.5f, 16}, {0, -0.5f, -16}, {0, 0, 32}};
    onWin([&] {
        UIF::TUIFRef<UIF::CUIFDefaultValueModel> model(new UIF::CUIFDefaultValueModel());
        model->setMaximum(10.0f);
        for (const Case& c : cases)
        {
            encoder->pushIncrementValue(model.get(), c.angle, c.step);
            EXPECT_FLOAT_EQ(encoder->getTopItem()->getFactor(), c.factor)
                << c.angle << " " << c.step;
            encoder->popItem();
        }
        // The factor follows the model's range.
        encoder->pushIncrementValue(model.get(), 180.0f, 0.0f);
        model->setMaximum(20.0f);
        EXPECT_FLOAT_EQ(encoder->getTopItem()->getFactor(), 40.0f);
        encoder->popItem();
    });
}

TEST_F(UICUtilManualIncrementEncoderTest, MessagesBeyondTenWaitingBurstEventsAreDropped)
{
    onWin([this] { encoder->pushItem(new CIncrementLog(runs), 96.0f); });
    // The window thread is held while eleven turns arrive; it then takes them one after the
    // other, queueing a burst event for each while there are fewer than ten.
    std::promise<void> holding, release;
    std::shared_future<void> released = release.get_future().share();
    std::thread holder([&] {
        onWin([&] {
            holding.set_value();
            released.wait();
        });
    });
    holding.get_future().wait();
    m_knob->run([this] {
        for (int i = 0; i < 11; ++i)
            EXPECT_TRUE(m_sender->send(1, 1, 96));
    });
    release.set_value();
    holder.join();
    OXF::waitAllIdle();
    EXPECT_EQ(evUICUtilMIEValueChanged::getPoolUsedCount(), 0);
    after(CUIManualIncrementEncoder::kBurstMs);
    EXPECT_EQ(runs, (std::vector<std::string>{"10.000"}));
}

TEST_F(UICUtilManualIncrementEncoderTest, MapActionsPushAndPopTheItemsOfTheirEncodersCode)
{
    publish(makeParameter<float>(PARI::SEW_BALANCE_X, 0.0f, 0.0f, -1.0f, 1.0f));
    onWin([this] {
        auto* map = new CUIManualIncrementEncoder::CMIEMapAction();
        map->addEncoder(encoder);
        map->addEncoder(encoder);
        map->addEncoder(nullptr);
        UIF::TUIFRef<UIF::CUIFDefaultValueModel> model(new UIF::CUIFDefaultValueModel());
        std::list<UIF::TUIFRef<UICI::IUIAction>> actions;
        for (UICI::IUIAction* action :
             {map->pushParamAction(1, cache->getParamAdapter(PARI::SEW_BALANCE_X), 90.0f, 0.0f),
              map->pushValueAction(1, model.get(), 0.0f, 0.0f),
              map->pushAction(1, new CIncrementLog(runs), 2.0f), map->pushNULLAction(1),
              map->pushNULLAction(2), map->popAction(1)})
        {
            actions.emplace_back(action);
            actions.back()->execute();
        }
        // Param (factor 2 x 360 / 90 = 8), value (32), plain (2); the null item was popped.
        ASSERT_EQ(encoder->getItemCount(), 3u);
        EXPECT_FLOAT_EQ(encoder->getTopItem()->getFactor(), 2.0f);
        actions.back()->execute();
        actions.back()->execute();
        EXPECT_FLOAT_EQ(encoder->getTopItem()->getFactor(), 8.0f);
        EXPECT_EQ(map->findEncoder(2), nullptr);
        map->removeEncoder(encoder);
        actions.back()->execute();
        EXPECT_EQ(encoder->getItemCount(), 1u);
        actions.clear();
        map->terminate();
    });
    // The parameter item is on top: 96 ticks of a 96-tick turn change the balance by 8, held
    // to the parameter's maximum by its adapter.
    burst(96);
    EXPECT_EQ(requests(), (std::vector<std::string>{"change 12 float 1.000000"}));
}

} // namespace
