// The service test of the foot's optical sensor: the turning and summing of the increments as a
// table, and test runs on an "ASL" thread against the scripted foot in virtual time, with the
// published positions and the bus's service-test responses logged on peers.
//
// Expected values of the table, with both resolutions 1 unless said:
//   angle 0, (3, 4):    X = 3, Y = -(4) = -4; X > 0 so atan(-4/3) = -53.13 deg, +360 = 306.87
//   angle 0, (-3, 4):   X = -3, Y = -4; X < 0 so 180 - atan(-4/3) = 180 + 53.13 = 233.13
//   angle 90, (1, 0):   X = cos 90 * 1 = 0 (about), Y = -(sin 90 * 1) = -1
//   angle 0, (0, 5):    X = 0, so the direction is 0; Y = -5
//   resolution X 0.1, (100002, 0): xSum = 10000.2 >= 10000, both sums start again from 0
#include "stitch_regulator/tests/ASLCommandTestSupport.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "stitch_regulator/ASL/CAckCommands.h"
#include "stitch_regulator/ASL/CTestZltSensor.h"
#include "stitch_regulator/ASL/CZltQueries.h"
#include "stitch_regulator/ASL/CZltVersions.h"
#include "stitch_regulator/ASL/IZltCommandExecutor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Named: the test sources of this program share unity batches.
namespace ASLZltSensorTestTest
{

using namespace ASL;
using asltest::CFakeUart;
using asltest::CFootLink;
using asltest::CRecordingCaller;
using Lines = std::vector<std::string>;

// The bus as far as the test uses it: the service-test responses.
class CResponseBus : public MSBI::IMsgBusMGR, public MSBI::IMsgBus
{
public:
    MSBI::IMsgBus* getMsgBus() const override { return const_cast<CResponseBus*>(this); }
    unsigned getPriority() const override { return 0; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    void sendMsg(MSBI::IMsg* message) override
    {
        message->addRef();
        if (auto* response = dynamic_cast<MSBI::CMsgSrcResponse*>(message))
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_responses.push_back(response->getResponse());
        }
        message->release();
    }
    void subscribeMsgHandler(MSBI::IMsgHandler*, int) override {}
    void unsubscribeMsgHandler(MSBI::IMsgHandler*) override {}
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_responses, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_responses;
};

// The three published results, one line each.
class CResultLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CResultLog()
    {
        subscribe(PARI::ZLT_X_POSITION, true);
        subscribe(PARI::ZLT_Y_POSITION, true);
        subscribe(PARI::ZLT_DIRECTION, true);
    }
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr p = m.getParameter();
        const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
        std::string line;
        if (p->getId() == PARI::ZLT_DIRECTION)
        {
            char text[32];
            std::snprintf(text, sizeof text, "direction %.2f", value->getFloat());
            line = text;
        }
        else
        {
            line = std::string(p->getId() == PARI::ZLT_X_POSITION ? "x " : "y ") +
                   std::to_string(value->getLong());
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

class CFirstRunner : public IZltCommandExecutor
{
public:
    explicit CFirstRunner(CRecordingCaller& log) : m_log(log) {}
    void onCommandExecuted(CZltCommand*) override { m_log.note("executed"); }
    void onCommandFailed(CZltCommand*, IZLTFootCB*) override {}
    void onCommandTimeout(CZltCommand*, IZLTFootCB*) override {}

private:
    CRecordingCaller& m_log;
};

std::string xy(int16_t x, int16_t y)
{
    const auto ux = static_cast<uint16_t>(x);
    const auto uy = static_cast<uint16_t>(y);
    return std::string{'Z', static_cast<char>(ux >> 8), static_cast<char>(ux & 0xFF),
                       static_cast<char>(uy >> 8), static_cast<char>(uy & 0xFF)};
}

const std::string kAck = "\x06";
const std::string kLedOn = std::string("L\x01", 2);
const std::string kLedOff = std::string("L\0", 2);

class ASLZltSensorTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        MSBI::IMsgBusMGR::setInstance(&bus);
        link = std::make_unique<CFootLink>(uart);
        OMThread* thread = link->thread->get();
        setLed = &link->make<CSetLed>();
        getLed = &link->make<CGetLed>();
        getXY = &link->make<CGetXYData>();
        sensorTest = &link->make<CTestZltSensor>(thread);
        onThread([this] {
            versions = std::make_unique<CZltVersions>();
            versions->setSensorResolutionX(1.0F);
            versions->setSensorResolutionY(1.0F);
            sensorTest->setVersions(versions.get());
            sensorTest->setCommandRunner(link->runner.get());
            sensorTest->setSetLed(setLed);
            sensorTest->setGetLed(getLed);
            sensorTest->setGetXYData(getXY);
            sensorTest->configuration().getXYDataTime = 50;
            sensorTest->setPublishEnabled(true);
            sensorTest->start(SYMI::CStepTokenPtr());
        });
        peer = std::make_unique<MSGITest::CTestThread>("Service", 20);
        peer->run([this] { results = std::make_unique<CResultLog>(); });
    }
    void TearDown() override
    {
        settle();
        peer->run([this] { results.reset(); });
        peer.reset();
        onThread([this] { versions.reset(); });
        link.reset();
        uart.waitIdle();
        CMessagingFixture::TearDown();
    }
    void onThread(const std::function<void()>& fn) { link->thread->run(fn); }
    void settle()
    {
        for (int round = 0; round < 100; ++round)
        {
            const uint64_t before = uart.waitIdle();
            OXF::waitAllIdle();
            if (uart.waitIdle() == before)
                return;
        }
        FAIL() << "the link did not settle";
    }
    // The controller queues the test and starts a series.
    void startSeries(std::vector<CFakeUart::SStep> foot)
    {
        uart.script(std::move(foot));
        onThread([this] {
            sensorTest->execute(&caller, &first);
            sensorTest->startTest();
        });
        settle();
    }
    void stop()
    {
        onThread([this] { sensorTest->stopTest(SYMI::CStepTokenPtr()); });
        settle();
    }
    void stepMs(int ms)
    {
        for (int i = 0; i < ms / 10; ++i)
            OXF::stepTicks(1);
        settle();
    }
    std::string state()
    {
        std::string name;
        onThread([&] { name = sensorTest->getCurrentStateName(); });
        return name;
    }
    // The requests since the last call, as hex.
    Lines requests()
    {
        Lines out;
        const auto all = uart.requests();
        for (std::size_t i = m_seen; i < all.size(); ++i)
            out.push_back(asltest::hex(all[i].second));
        m_seen = all.size();
        return out;
    }

    CResponseBus bus;
    CFakeUart uart;
    std::unique_ptr<CFootLink> link;
    std::unique_ptr<MSGITest::CTestThread> peer;
    std::unique_ptr<CResultLog> results;
    std::unique_ptr<CZltVersions> versions;
    CSetLed* setLed = nullptr;
    CGetLed* getLed = nullptr;
    CGetXYData* getXY = nullptr;
    CTestZltSensor* sensorTest = nullptr;
    CRecordingCaller caller;
    CFirstRunner first{caller};

private:
    std::size_t m_seen = 0;
};

TEST_F(ASLZltSensorTest, IncrementsAreTurnedScaledAndSummed)
{
    struct SRow
    {
        double angle;
        float resolutionX;
        int x, y;
        double X, Y, direction;
        bool reset;
    };
    const std::vector<SRow> rows = {
        {0.0, 1.0F, 3, 4, 3.0, -4.0, 306.8699, false},
        {0.0, 1.0F, -3, 4, -3.0, -4.0, 233.1301, false},
        {90.0, 1.0F, 1, 0, 0.0, -1.0, 270.0, false},
        {0.0, 1.0F, 0, 5, 0.0, -5.0, 0.0, false},
        {0.0, 0.1F, 100002, 0, 10000.2, 0.0, 0.0, true},
    };
    for (const SRow& row : rows)
    {
        onThread([&] {
            CTestZltSensor& t = *sensorTest;
            t.configuration().angle = row.angle;
            versions->setSensorResolutionX(row.resolutionX);
            const double x0 = t.getXSum();
            const double y0 = t.getYSum();
            t.processXYData(row.x, row.y);
            if (row.reset)
            {
                EXPECT_EQ(t.getXSum(), 0.0);
                EXPECT_EQ(t.getYSum(), 0.0);
            }
            else
            {
                EXPECT_NEAR(t.getXSum() - x0, row.X, 1e-6) << row.x;
                EXPECT_NEAR(t.getYSum() - y0, row.Y, 1e-6) << row.x;
            }
            EXPECT_NEAR(t.getDirection(), row.direction, 1e-3) << row.x;
        });
    }
}

TEST_F(ASLZltSensorTest, ASeriesPublishesWhatChangedAndTheStopSwitchesTheLedOff)
{
    startSeries({CFakeUart::reply(kAck), CFakeUart::reply(kLedOn), CFakeUart::reply(xy(9, 9)),
                 CFakeUart::reply(xy(3, 4)), CFakeUart::reply(xy(0, 0)), CFakeUart::reply(kAck),
                 CFakeUart::reply(kLedOff)});
    // The first reading of a series is reported as (0, 0).
    EXPECT_EQ(requests(), (Lines{"6c01", "4c", "5a"}));
    EXPECT_EQ(results->take(), (Lines{"x 0", "y 0", "direction 0.00"}));
    EXPECT_EQ(bus.take(), std::vector<int32_t>{MSBI::CMsgSrcResponse::eTestRunning});
    EXPECT_EQ(state(), "waiting");
    stepMs(40);
    EXPECT_TRUE(requests().empty());
    stepMs(10);
    EXPECT_EQ(requests(), Lines{"5a"});
    EXPECT_EQ(results->take(), (Lines{"x 3", "y -4", "direction 306.87"}));
    // No travel: the position is not published again.
    stepMs(50);
    EXPECT_EQ(results->take(), Lines{"direction 0.00"});

    stop();
    EXPECT_EQ(requests(), (Lines{"5a", "6c00", "4c"}));
    EXPECT_EQ(caller.take(), (Lines{"done", "executed"}));
    EXPECT_EQ(state(), "idle");
    EXPECT_TRUE(bus.take().empty());

    // A new series publishes everything again and is announced again.
    startSeries({CFakeUart::reply(kAck), CFakeUart::reply(kLedOn), CFakeUart::reply(xy(0, 0))});
    EXPECT_EQ(results->take(), (Lines{"x 0", "y 0", "direction 0.00"}));
    EXPECT_EQ(bus.take(), std::vector<int32_t>{MSBI::CMsgSrcResponse::eTestRunning});
}

TEST_F(ASLZltSensorTest, ResultsAreNotPublishedWhileDisabled)
{
    onThread([this] { sensorTest->setPublishEnabled(false); });
    startSeries({CFakeUart::reply(kAck), CFakeUart::reply(kLedOn), CFakeUart::reply(xy(0, 0)),
                 CFakeUart::reply(xy(3, 4))});
    stepMs(50);
    EXPECT_EQ(requests(), (Lines{"6c01", "4c", "5a", "5a"}));
    EXPECT_TRUE(results->take().empty());
}

TEST_F(ASLZltSensorTest, ALedThatStaysOffFailsTheTestAfterFiveRequests)
{
    std::vector<CFakeUart::SStep> foot;
    for (int i = 0; i < 5; ++i)
    {
        foot.push_back(CFakeUart::reply(kAck));
        foot.push_back(CFakeUart::reply(kLedOff));
    }
    startSeries(foot);
    Lines expected;
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), {"6c01", "4c"});
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(caller.take(), (Lines{"failed", "executed"}));
    EXPECT_EQ(state(), "sendingCommandFailed");
    EXPECT_TRUE(bus.take().empty());
}

TEST_F(ASLZltSensorTest, AStopWaitsForTheReadingUnderWay)
{
    startSeries({CFakeUart::reply(kAck), CFakeUart::reply(kLedOn), CFakeUart::silence(),
                 CFakeUart::reply(kAck), CFakeUart::reply(kLedOff)});
    EXPECT_EQ(requests(), (Lines{"6c01", "4c", "5a"}));
    stop();
    EXPECT_EQ(state(), "waitForCmdExecution");
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(caller.take().empty());
    uart.deliverLate(xy(0, 0));
    settle();
    EXPECT_EQ(requests(), (Lines{"6c00", "4c"}));
    EXPECT_EQ(caller.take(), (Lines{"done", "executed"}));
}

} // namespace ASLZltSensorTestTest
