// The input pollers on a client thread in virtual time: the report at start, changes only (an
// analog change only beyond the discriminator), the polling period in ticks, start and stop,
// deinitialisation, failed reads skipped, and configurations refused at initialisation.
#include "IOPIFakePoints.h"

#include "io/UHD/CAnalogInputPoller.h"
#include "io/UHD/CDigitalInputPoller.h"
#include "io/UHD/UHDTraceZone.h"
#include "io/UHDI/IInputPollerCB.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace IOPITest;

// Collects the values a poller reports. The lock is there because reports and take() can come from
// different threads: the poller works on the client thread while the test body calls take().
class CRecordingClient : public UHDI::IInputPollerCB
{
public:
    void inputChanged(int32_t value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(value);
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Exchanging the list for an empty one makes successive calls return disjoint batches, so
        // a check sees just what was reported since the previous take().
        return std::exchange(m_values, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_values;
};

// Counts the outcomes of one step. The counters are atomic because the test reads them on its own
// thread, whichever thread the step ends on.
struct CStepResult : SYMI::IManagerCB
{
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// Trace texts of the "UHD" zone.
class CUhdTraces : public TCSI::CTraceZone::ISink
{
public:
    // The sink is a static setting, so one capture can be in force at a time, and it has to be
    // destroyed before the test ends to clear the pointer to it.
    CUhdTraces() { TCSI::CTraceZone::setSink(this); }
    ~CUhdTraces() override { TCSI::CTraceZone::setSink(nullptr); }
    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int level,
                   int) override
    {
        // Leaving out untouched gives the other zones no writer, which keeps their texts out of
        // the exact comparisons below.
        if (&zone != &UHD::traceZone)
            return;
        // A line is the level, a blank and the text, e.g. "3 UHD::CDigitalInputPoller: read
        // failed, sample skipped". The writer keeps a pointer to this sink and so must not be used
        // after it is gone.
        out = RcPtr<BTI::ITypedWriter>(
            new CMDITest::CTextWriter([this, level](const std::string& text) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lines.push_back(std::to_string(level) + " " + text);
            }));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Runs one poller on a client thread of its own. The poller holds plain pointers to the recording
// client and the fake points, so it has to be gone before them; tests create it with makeAnalog()
// or makeDigital(), then initialize() and start it.
class UHDInputPollerTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        // In this style a death test starts the program anew and runs the test up to the dying
        // statement, which suits a fixture that already has threads running.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        client = std::make_unique<MSGITest::CTestThread>("Client", 0);
    }

    void TearDown() override
    {
        // A test that deleted its poller itself leaves this pointer null and skips the block.
        // Otherwise deinitialising has to come first, because deleting a poller before that breaks
        // an invariant and ends the process.
        if (poller)
        {
            deinitialize();
            // Deletion happens on the poller's own thread, which is why the client thread is
            // released after it.
            client->run([this] { poller.reset(); });
        }
        client.reset();
        CMessagingFixture::TearDown();
    }

    // Initialises on the client thread; true when the step completed without failure.
    bool initialize()
    {
        // The token holds the address of this local, so the wait below must finish before the
        // function returns.
        CStepResult result;
        client->run(
            [&] { poller->initialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&result))); });
        OXF::waitAllIdle();
        // False covers a reported failure as well as a step that never completed, so a caller
        // cannot tell the two apart from the result alone.
        return result.failed == 0 && result.done == 1;
    }

    void deinitialize()
    {
        CStepResult result;
        // Called from the test's thread, unlike initialize(); the poller handles the request later
        // as an event, hence the wait before the checks.
        poller->deinitialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&result)));
        OXF::waitAllIdle();
        EXPECT_EQ(result.done.load(), 1) << "the step completes once the event is taken";
        EXPECT_STREQ(poller->getCurrentStateName(), "Deinitialized");
    }

    // Waiting without advancing the clock is enough for the report at start, since the first
    // reading is taken without a tick.
    void startAndSettle()
    {
        poller->start();
        OXF::waitAllIdle();
    }

    void makeAnalog(uint32_t rate, uint16_t filterCount, uint32_t discriminator)
    {
        // The lambda captures by reference and may do so because run() has finished with it before
        // the parameters go out of scope.
        client->run([&] {
            poller = std::make_unique<UHD::CAnalogInputPoller>(rate, filterCount, discriminator,
                                                               &values, &analog, client->get());
        });
    }

    void makeDigital(uint32_t rate)
    {
        client->run([&] {
            poller =
                std::make_unique<UHD::CDigitalInputPoller>(rate, &values, &input, client->get());
        });
    }

    // Members are destroyed in reverse order, so the poller, declared last, would go before the
    // points, the recorder and the thread it refers to.
    std::unique_ptr<MSGITest::CTestThread> client;
    CRecordingClient values;
    CFakeAnalogInput analog;
    CFakeDigitalInput input;
    std::unique_ptr<UHD::AInputPoller> poller;
};

TEST_F(UHDInputPollerTest, AnalogReportsOnlyChangesBeyondTheDiscriminator)
{
    analog.value = 100;
    makeAnalog(10, 3, 5);
    ASSERT_TRUE(initialize());
    EXPECT_EQ(analog.opens.load(), 1);
    EXPECT_STREQ(poller->getCurrentStateName(), "Idle");
    startAndSettle();
    EXPECT_EQ(values.take(), std::vector<int32_t>{100});
    EXPECT_EQ(analog.activations.load(), 1);

    // With discriminator 5 the comparison is against the last reported value, not the last
    // reading. From 100, the readings 103 to 105 differ by 5 at most and are dropped; 106 differs
    // by 6 and becomes the new reference; 101 is 5 away from it and dropped; 100 is 6 away and
    // reported.
    for (int reading : {103, 104, 105, 106, 101, 100})
    {
        analog.value = reading;
        OXF::stepTicks(1);
    }
    EXPECT_EQ(values.take(), (std::vector<int32_t>{106, 100}));
    EXPECT_EQ(poller->getLastValue(), 100);
    // The filter count given to the constructor is handed on to the point with the reading.
    EXPECT_EQ(analog.lastFilterCount.load(), 3);
}

TEST_F(UHDInputPollerTest, DiscriminatorZeroReportsEveryChangeAndNoRepeats)
{
    makeAnalog(10, 1, 0);
    ASSERT_TRUE(initialize());
    startAndSettle();
    // The start already reported 0, so the first 0 here is a repeat. Then 1, 0 and -5 are changes,
    // and the second 1 and second -5 are dropped.
    for (int reading : {0, 1, 1, 0, -5, -5})
    {
        analog.value = reading;
        OXF::stepTicks(1);
    }
    EXPECT_EQ(values.take(), (std::vector<int32_t>{0, 1, 0, -5}));
}

TEST_F(UHDInputPollerTest, DigitalReportsEachChangeOnce)
{
    makeDigital(10);
    ASSERT_TRUE(initialize());
    startAndSettle();
    // The leading 0 in the expected list is the report at start; the four readings add one 1 and
    // one 0.
    for (int reading : {1, 1, 0, 0})
    {
        input.value = reading;
        OXF::stepTicks(1);
    }
    EXPECT_EQ(values.take(), (std::vector<int32_t>{0, 1, 0}));
}

TEST_F(UHDInputPollerTest, StartWhileRunningReportsOnceAndStopStartReportsAgain)
{
    input.value = 1;
    makeDigital(10);
    ASSERT_TRUE(initialize());
    // Two starts without a wait in between: the second meets a poller that is starting or running
    // and must cause neither a second report nor a second activation.
    poller->start();
    poller->start();
    OXF::waitAllIdle();
    EXPECT_EQ(values.take(), std::vector<int32_t>{1});
    EXPECT_EQ(input.activations.load(), 1);

    poller->stop();
    OXF::waitAllIdle();
    EXPECT_STREQ(poller->getCurrentStateName(), "Idle");
    EXPECT_EQ(input.deactivations.load(), 1);
    const int readsWhenStopped = input.reads.load();
    // At a rate of 10 ms a running poller would have read five times in these ticks.
    OXF::stepTicks(5);
    EXPECT_EQ(input.reads.load(), readsWhenStopped) << "no polling while idle";

    startAndSettle();
    EXPECT_EQ(values.take(), std::vector<int32_t>{1})
        << "the current value again, though unchanged";
}

// Pairs a configured rate with the expected period. The pairs fit a tick of 10 ms, rounding down
// but to no less than one tick: 25 ms gives 2 and 5 ms still gives 1.
struct CPeriodCase
{
    uint32_t rateMs;
    int ticksPerPoll;
};

class UHDPollingPeriodTest : public UHDInputPollerTest,
                             public ::testing::WithParamInterface<CPeriodCase>
{
};

TEST_P(UHDPollingPeriodTest, PollsInWholeTicks)
{
    makeDigital(GetParam().rateMs);
    ASSERT_TRUE(initialize());
    startAndSettle();
    // Counting begins after the start, which has already read the point once.
    const int start = input.reads.load();
    // Six whole periods tell a wrong rounding apart: for 25 ms these are 12 ticks, which would
    // give 4 reads instead of 6 if the period were 3 ticks.
    OXF::stepTicks(GetParam().ticksPerPoll * 6);
    EXPECT_EQ(input.reads.load() - start, 6);
}

INSTANTIATE_TEST_SUITE_P(Rates, UHDPollingPeriodTest,
                         ::testing::Values(CPeriodCase{5, 1}, CPeriodCase{10, 1},
                                           CPeriodCase{25, 2}, CPeriodCase{100, 10}));

TEST_F(UHDInputPollerTest, DeinitialiseWhileRunningStopsTimerAndPoint)
{
    makeDigital(10);
    ASSERT_TRUE(initialize());
    startAndSettle();
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 1);

    deinitialize();
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0);
    EXPECT_EQ(input.deactivations.load(), 1);
    // Throws away the report at start, so that the emptiness check below speaks for the time after
    // deinitialisation.
    values.take();

    startAndSettle();
    OXF::stepTicks(3);
    EXPECT_TRUE(values.take().empty()) << "a deinitialised poller ignores start";
    EXPECT_STREQ(poller->getCurrentStateName(), "Deinitialized");
    // Deleting the poller here keeps TearDown() from deinitialising it a second time.
    client->run([this] { poller.reset(); });
}

TEST_F(UHDInputPollerTest, FailedReadIsSkippedAndTheFirstGoodReadingReported)
{
    CUhdTraces traces;
    input.value = 1;
    // Set before the start so that the very first reading fails too: that one and the three ticks
    // make the four failures counted below.
    input.failReads = true;
    makeDigital(10);
    ASSERT_TRUE(initialize());
    startAndSettle();
    OXF::stepTicks(3);
    EXPECT_TRUE(values.take().empty());
    EXPECT_EQ(poller->getFailedReadCount(), 4u);
    EXPECT_EQ(traces.take(),
              std::vector<std::string>{"3 UHD::CDigitalInputPoller: read failed, sample skipped"})
        << "one warning per run of failures";

    input.failReads = false;
    OXF::stepTicks(1);
    EXPECT_EQ(values.take(), std::vector<int32_t>{1})
        << "reported though equal to the value before";

    // A second run of failures, during which the input changes to 0. The change is not lost; it is
    // reported with the first reading that succeeds.
    input.failReads = true;
    input.value = 0;
    OXF::stepTicks(2);
    input.failReads = false;
    OXF::stepTicks(1);
    EXPECT_EQ(values.take(), std::vector<int32_t>{0});
    // Two failed reads gave one line again: the good reading in between ended the first run, so
    // the warning was due once more.
    EXPECT_EQ(traces.take().size(), 1u);
}

// One refused configuration with the complete trace line it must cause, including the level digit
// that CUhdTraces puts in front.
struct CRefusalCase
{
    uint32_t rate;
    uint16_t filterCount;
    const char* trace;
};

class UHDConfigurationRefusalTest : public UHDInputPollerTest,
                                    public ::testing::WithParamInterface<CRefusalCase>
{
};

TEST_P(UHDConfigurationRefusalTest, BootStepFailsNamingAttributeValueAndLimit)
{
    CUhdTraces traces;
    // Construction accepts values outside the limits; they are checked when the poller is
    // initialised.
    makeAnalog(GetParam().rate, GetParam().filterCount, 0);
    EXPECT_FALSE(initialize());
    EXPECT_EQ(traces.take(), std::vector<std::string>{GetParam().trace});
    EXPECT_EQ(analog.opens.load(), 1) << "the point is opened all the same";

    // The refused poller has reached Idle, yet start() must leave it there without a single read.
    startAndSettle();
    OXF::stepTicks(2);
    EXPECT_STREQ(poller->getCurrentStateName(), "Idle") << "a refused configuration never polls";
    EXPECT_EQ(analog.reads.load(), 0);
}

// The values lie directly outside the limits at both ends. 65536 also shows that the rate is
// checked in its full width, as cutting it to 16 bits would turn it into 0.
INSTANTIATE_TEST_SUITE_P(
    Limits, UHDConfigurationRefusalTest,
    ::testing::Values(
        CRefusalCase{0, 1, "2 UHD::CAnalogInputPoller: PollingRate 0 outside 1..65535 ms"},
        CRefusalCase{65536, 1, "2 UHD::CAnalogInputPoller: PollingRate 65536 outside 1..65535 ms"},
        CRefusalCase{10, 0, "2 UHD::CAnalogInputPoller: FilterCount 0 outside 1..10"},
        CRefusalCase{10, 11, "2 UHD::CAnalogInputPoller: FilterCount 11 outside 1..10"}));

TEST_F(UHDInputPollerTest, LimitsOfTheConfigurationAreAccepted)
{
    makeAnalog(65535, 10, 0);
    EXPECT_TRUE(initialize());
    // The first poller is deinitialised and deleted on its thread before the next is made, because
    // assigning over it would delete it while still initialised.
    deinitialize();
    client->run([this] { poller.reset(); });
    makeAnalog(1, 1, 0);
    EXPECT_TRUE(initialize());
}

TEST_F(UHDInputPollerTest, PointRefusingOpenFailsTheStepButTheStatechartRuns)
{
    input.openResult = false;
    makeDigital(10);
    EXPECT_FALSE(initialize());
    // Reaching Idle despite the failed step is what lets TearDown() deinitialise this poller
    // normally.
    EXPECT_STREQ(poller->getCurrentStateName(), "Idle");
}

TEST_F(UHDInputPollerTest, DigitalPollerReadsItsRateFromTheConfiguration)
{
    client->run([&] {
        // This constructor takes no rate; the value is meant to arrive later by reading a
        // configuration, as the next test does.
        poller = std::make_unique<UHD::CDigitalInputPoller>(&values, &input, client->get());
    });
    EXPECT_STREQ(poller->getName(), "UHD::CDigitalInputPoller");
    EXPECT_FALSE(initialize()) << "a rate never configured is 0";
}

// The client's configuration file carries the settings: written and read back as XML.
TEST_F(UHDInputPollerTest, AnalogSettingsTravelThroughTheConfigurationFile)
{
    makeAnalog(20, 3, 4);
    ASSERT_TRUE(initialize());
    // The streamer writes the settings alone, so the test adds the enclosing element that the
    // scanner expects on the way back.
    std::string xml = "<OBJECT>\r\n";
    {
        SERI::CStringBufferWriter writer(&xml);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(*poller));
        ASSERT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    }
    xml += "</OBJECT>\r\n";
    EXPECT_NE(xml.find("<PollingRate>20 </PollingRate>"), std::string::npos) << xml;
    EXPECT_LT(xml.find("<PollingRate>"), xml.find("<FilterCount>3 </FilterCount>")) << xml;
    EXPECT_LT(xml.find("<FilterCount>"), xml.find("<Discriminator>4 </Discriminator>")) << xml;

    std::unique_ptr<UHD::CAnalogInputPoller> configured;
    client->run([&] {
        configured = std::make_unique<UHD::CAnalogInputPoller>(&values, &analog, client->get());
    });
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXmlScanner scanner(reader);
    ASSERT_TRUE(scanner.readObjectStart());
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    // Reading fills an existing object, so the poller is made first and gets its settings
    // afterwards, before it is initialised.
    streamer.readComplexType(*configured);
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    EXPECT_EQ(configured->getPollingRate(), 20u);
    EXPECT_EQ(configured->getFilterCount(), 3u);
    EXPECT_EQ(configured->getDiscriminator(), 4u);
    // The move below deletes the old poller, which therefore has to be deinitialised now; the move
    // itself runs on the client thread for the same reason as the deletion in TearDown(). The
    // fixture then owns the configured poller and cleans it up.
    deinitialize();
    client->run([&] { poller = std::move(configured); });
    ASSERT_TRUE(initialize());
}

// A poller is made on the thread it is given.
TEST_F(UHDInputPollerTest, MissingCollaboratorsAndEarlyDeletionAreBrokenInvariants)
{
    auto makeOnClient = [this](OMThread* thread, UHDI::IInputPollerCB* cb,
                               IOPI::IDigitalInput* point) {
        // The poller is a local of the lambda and is destroyed as soon as it has been made. With a
        // collaborator missing the process ends in the constructor.
        client->run([&] { UHD::CDigitalInputPoller doomed(10, cb, point, thread); });
    };
    EXPECT_DEATH(makeOnClient(nullptr, &values, &input), "without a thread");
    EXPECT_DEATH(makeOnClient(client->get(), &values, nullptr), "without a point");
    EXPECT_DEATH(makeOnClient(client->get(), nullptr, &input), "without a client");
    // Nothing is missing here, so construction succeeds and the end of the lambda's scope deletes
    // a poller that was not deinitialised.
    EXPECT_DEATH(makeOnClient(client->get(), &values, &input), "before it was deinitialised");
}

} // namespace
