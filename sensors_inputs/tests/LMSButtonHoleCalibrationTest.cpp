// The buttonhole calibration on the length measurement's thread in virtual time, with the
// message bus, the shipped configuration in an in-memory persistence manager, and fakes of the
// front end and of its peers: a fabric feed that answers every move with a work-feed state and
// a counter that counts the feed's movement only while both channel outputs are at or above
// their thresholds (A 47, B 52), and a condition checker that answers every check.
#include "actuators/FFYI/CMsgFFYCalibrate.h"
#include "actuators/FFYI/CMsgFFYMoveToPositionSteps.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "io/IOP/CIOPointMGR.h"
#include "machine_control/CCVI/CMsgCCVCheckConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameterEEPromArchive.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/tests/MSBTestSupport.h"
#include "sensors_inputs/LMSFum/CButtonHoleCalibration.h"
#include "sensors_inputs/LMSFum/CLMSFumConfiguration.h"
#include "sensors_inputs/LMSFum/CSensitivityAdjust.h"
#include "sensors_inputs/tests/LMSFumTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace LMSButtonHole
{

using LMSFum::CButtonHoleCalibration;
using LMSFum::CLMSFumConfiguration;
using LMSFum::CSensitivityAdjust;
using LMSFumTest::CStepWatch;

// The fake counts only while both channels reach their thresholds, so the write lists and stored
// values in the tests follow from these two numbers. With the shipped correction of 5 they become
// 52 and 57, which one expected error text also quotes. The two values differ, so swapped channels
// would show up in the results.
constexpr uint32_t THRESHOLD_A = 47;
constexpr uint32_t THRESHOLD_B = 52;

// The fabric feed and the condition checker as the calibration meets them; made on a thread of
// their own. Logs "move <steps>" and "calibrate <behaviour>" in arrival order.
class CPeers : public FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsReceiver,
               public FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateReceiver,
               public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver,
               public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender,
               public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender
{
public:
    CPeers(IOPITest::CFakeAnalogOutput& a, IOPITest::CFakeAnalogOutput& b,
           IOPITest::CFakeDigitalInput& counter)
        : m_a(a), m_b(b), m_counter(counter)
    {
    }

    using CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver::receive;
    using FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateReceiver::receive;
    using FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsReceiver::receive;
    // The position is taken over and the counts are added before the state goes out, so a receiver
    // that reads the counter on the state message finds the whole movement counted. A move to the
    // position already held is logged and answered but adds nothing, as with the "move 0" that
    // opens a run.
    void receive(const FFYI::CMsgFFYMoveToPositionSteps& message) override
    {
        add("move " + std::to_string(message.getPositionSteps()));
        const bool moved = message.getPositionSteps() != m_position;
        m_position = message.getPositionSteps();
        // Both comparisons include the threshold itself: A at 47 with B at 70 counts, A at 46 does
        // not. The outputs are sampled once, when the move arrives.
        if (moved && m_a.value >= THRESHOLD_A && m_b.value >= THRESHOLD_B)
            m_counter.value += countsPerMove;
        // With answerMoves off the move is still logged and the position still changes; only the
        // report is held back, which leads the calibration into its 5000 ms timeout.
        if (answerMoves)
            reportState();
    }
    void receive(const FFYI::CMsgFFYCalibrate& message) override
    {
        add("calibrate " + std::to_string(message.getBehavior()));
    }
    void receive(const CCVI::CMsgCCVCheckConditionSet& message) override
    {
        // An empty answerName echoes the name asked for. A name set by the test makes the answer
        // belong to another condition set, which leaves the calibration waiting.
        CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender::send(
            answerName.empty() ? message.getConditionName() : answerName, answerOk);
    }

    // Besides answering moves, this announces new ends: a test changes minSteps, maxSteps or
    // mappingStepOrg and calls it on the peers' thread, and the calibration later takes its travel
    // from this last state.
    void reportState()
    {
        FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender::send(
            PARI::CNullableValue<int32_t>(m_position), PARI::CNullableValue<double>(), minSteps,
            maxSteps, 0.0f, 0.0f, mappingStepOrg, 0.0f);
    }

    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The exchange empties the log, so a call returns only what arrived since the one before.
        // The tests call it directly from their own thread, hence the lock shared with add().
        return std::exchange(m_log, {});
    }

    // Set by the test while the peers' thread is idle.
    int countsPerMove = 100;
    bool answerMoves = true;
    std::string answerName;
    bool answerOk = true;
    // These ends give a travel of 6000 steps, so the calibration's step size is 3000 unless a test
    // changes them.
    int32_t minSteps = -3000;
    int32_t maxSteps = 3000;
    int32_t mappingStepOrg = 0;

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.push_back(std::move(line));
    }

    IOPITest::CFakeAnalogOutput& m_a;
    IOPITest::CFakeAnalogOutput& m_b;
    IOPITest::CFakeDigitalInput& m_counter;
    int32_t m_position = 0;
    std::mutex m_mutex;
    std::vector<std::string> m_log;
};

// The service test responses on the bus, in order.
class CResponses : public MSBI::CMsgHandler
{
public:
    const char* getName() const override { return "responses"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        // The static_cast below is valid only for the service test response, so messages with
        // another id must leave here.
        if (message.getId() != 17)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_responses.push_back(static_cast<MSBI::CMsgSrcResponse&>(message).getResponse());
    }
    // An empty list counts as not ended, and only the newest response is looked at. After take()
    // this is false again until another response arrives, so leftovers from an earlier run have to
    // be taken before the next one is awaited.
    bool ended()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_responses.empty() && m_responses.back() != MSBI::CMsgSrcResponse::eTestRunning;
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_responses, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_responses;
};

// Two threads share the work: the configuration, the sensitivity adjustment and the calibration
// live on "LMS", the peers on "FFY". Objects are made, used and destroyed through run() on their
// own thread, while the test's thread steps the clock and looks at the results once all is idle.
class LMSButtonHoleCalibrationTest : public MSBTest::CBusFixture
{
protected:
    void SetUp() override
    {
        MSBTest::CBusFixture::SetUp();
        // The last parameters and the last feed state are static and outlive a test. Left in
        // place, they could satisfy a check for a published value or supply a travel that this
        // test never reported.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
        // The calibration values live in the process-wide EEPROM archive.
        PARI::CParameterEEPromArchive::deleteInstance();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        m_channelA.rangeMax = 255;
        m_channelB.rangeMax = 255;
        m_counter.rangeMax = 65535;
        // The points are registered by address and looked up by name, so they have to be there
        // before resolveRelations() below and before a calibration is initialized.
        addPoints(true);
        m_persistence = std::make_unique<pubset::CMemoryPersistence>();
        m_lms = std::make_unique<MSGITest::CTestThread>("LMS", 5);
        m_peerThread = std::make_unique<MSGITest::CTestThread>("FFY", 5);
        m_peerThread->run([this] {
            m_peers = std::make_unique<CPeers>(m_channelA, m_channelB, m_counter);
            // One state is reported before a calibration exists; without a last state a start ends
            // at once with eTestFailed, because the travel is unknown.
            m_peers->reportState();
        });
        // The records must exist before readConfiguration() runs below. The helper works on the
        // LMS thread, which is why the thread is made first.
        store();
        CStepWatch watch;
        m_lms->run([&] {
            m_configuration = std::make_unique<CLMSFumConfiguration>();
            m_adjust = std::make_unique<CSensitivityAdjust>();
            EXPECT_TRUE(m_adjust->resolveRelations());
            EXPECT_TRUE(m_configuration->readConfiguration());
            // The adjustment gets a plain pointer to the configuration, so the configuration has
            // to outlive it or be replaced as storeSet() does.
            m_adjust->readConfiguration(m_configuration.get());
            m_adjust->initialize(watch.token());
        });
        OXF::waitAllIdle();
        // The initialization reports through the watch's token and may finish after run() has
        // returned, so its outcome is read only once all threads are idle.
        ASSERT_EQ(watch.get(), "done");
        m_responses.registerAtMsgBus(1);
        m_responses.setSubscription(17, true);
        // Writes made while the adjustment was initialized are dropped, so the first recorded
        // value in a test comes from the calibration.
        m_channelA.takeWrites();
        m_channelB.takeWrites();
        m_storesAtStart = m_persistence->stores;
    }

    void TearDown() override
    {
        // The calibration holds pointers to the configuration and the adjustment and must end
        // before they are destroyed. Tests that have already terminated it left the pointer null.
        if (m_calibration != nullptr)
            terminate();
        m_responses.unregisterFromMsgBus();
        m_lms->run([this] {
            m_adjust.reset();
            m_configuration.reset();
        });
        // The peers go on the thread they were made on, so this has to come before that thread is
        // released.
        m_peerThread->run([this] { m_peers.reset(); });
        m_peerThread.reset();
        m_lms.reset();
        m_persistence.reset();
        // The manager holds the addresses of the fixture's points and is removed while those
        // members still exist.
        IOPI::IIOPointMGR::deleteInstance();
        PARI::CParameterEEPromArchive::deleteInstance();
        FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        MSBTest::CBusFixture::TearDown();
    }

    void addPoints(bool withCounter)
    {
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        points->registerIOPoint(CSensitivityAdjust::CHANNEL_A_NAME, &m_channelA);
        points->registerIOPoint(CSensitivityAdjust::CHANNEL_B_NAME, &m_channelB);
        points->registerIOPoint(CSensitivityAdjust::FILTER_NAME, &m_filter);
        if (withCounter)
            points->registerIOPoint(CButtonHoleCalibration::COUNTER_NAME, &m_counter);
    }

    // The shipped configuration and calibration set as stored records.
    void store()
    {
        const std::string configuration =
            LMSFumTest::shippedText("data/V/LMSFum_CLMSFumConfiguration1.xml");
        const std::string calibration = LMSFumTest::shippedText("data/V/SRC_CALIBRATION_LMS1.xml");
        m_lms->run([&] {
            CLMSFumConfiguration read;
            ASSERT_EQ(pubset::readXml(LMSFumTest::objectOf(configuration), read),
                      SERI::IStreamer::eOk);
            // The class name is the record's key; the failure test uses the same name to pick the
            // configuration's store as the one that fails.
            m_persistence->records[CLMSFumConfiguration::className] = pubset::writeBinary(read);
            PARI::CParamSetPacker set(CLMSFumConfiguration::PARAMETER_SET_NAME);
            ASSERT_EQ(pubset::readXml(LMSFumTest::objectOf(calibration), set),
                      SERI::IStreamer::eOk);
            m_persistence->records[CLMSFumConfiguration::PARAMETER_SET_NAME] =
                pubset::writeBinary(set);
        });
    }

    // The calibration set stored from the text, read again by the configuration as at boot.
    void storeSet(const std::string& calibration)
    {
        m_lms->run([&] {
            PARI::CParamSetPacker set(CLMSFumConfiguration::PARAMETER_SET_NAME);
            ASSERT_EQ(pubset::readXml(LMSFumTest::objectOf(calibration), set),
                      SERI::IStreamer::eOk);
            m_persistence->records[CLMSFumConfiguration::PARAMETER_SET_NAME] =
                pubset::writeBinary(set);
            // The assignment destroys the old configuration, so the adjustment is given the new
            // one in the same run. No calibration may exist at this point, since it would keep a
            // pointer to the old object.
            m_configuration = std::make_unique<CLMSFumConfiguration>();
            // The result is not checked, so the helper also accepts a set that lacks channel B's
            // sensitivity.
            static_cast<void>(m_configuration->readConfiguration());
            m_adjust->readConfiguration(m_configuration.get());
        });
        m_storesAtStart = m_persistence->stores;
    }

    // The calibration as the manager makes it on entering the sub-mode; the step's outcome.
    std::string makeCalibration()
    {
        CStepWatch watch;
        m_lms->run([&] {
            // The fixture never deletes this object: it ends itself after terminate(). The pointer
            // stays set even when the step answers "failed", so TearDown still terminates such a
            // calibration.
            m_calibration = new CButtonHoleCalibration(m_lms->get());
            m_calibration->setConfiguration(m_configuration.get());
            m_calibration->setSensitivityAdjust(m_adjust.get());
            m_calibration->initialize(watch.token());
        });
        OXF::waitAllIdle();
        return watch.get();
    }

    // The mode change's terminate request; the calibration ends itself.
    void terminate(CStepWatch* watch = nullptr)
    {
        CStepWatch own;
        // A caller passes its own watch to hook into the moment the step completes; otherwise a
        // local one serves. Either has to live until the wait below is over, because the token
        // reports to it.
        CStepWatch& used = watch != nullptr ? *watch : own;
        m_lms->run([&] { m_calibration->terminate(used.token()); });
        OXF::waitAllIdle();
        EXPECT_EQ(used.get(), "done");
        // The object has deleted itself by now. The null pointer keeps TearDown from terminating
        // it a second time.
        m_calibration = nullptr;
        // The peers only send this message, so the calibration is the receiver expected to be
        // gone. A count above zero means it is still subscribed.
        EXPECT_EQ(FFYI::CMsgFFYWorkFeedStateChanged::getReceiverCount(), 0)
            << "the calibration did not end";
    }

    void command(int32_t command)
    {
        // The clock is not stepped here: the chart handles the command and the messages that
        // follow at once, while anything waiting for a time stays pending until a test steps the
        // clock.
        bus().sendMsg(new MSBI::CMsgSrcCommand(command));
        OXF::waitAllIdle();
    }

    // Steps the clock until the run has answered passed or failed; the responses.
    std::vector<int32_t> runToEnd(uint32_t limitMs = 20000)
    {
        // One tick counts as 10 ms, so the default limit allows 2000 ticks, enough for the 5000 ms
        // feed timeout. The end is checked before each tick, so a run that fails at once costs no
        // time. A run that never ends returns what it has answered so far and fails in the
        // caller's comparison.
        for (uint32_t ms = 0; ms < limitMs && !m_responses.ended(); ms += 10)
            OXF::stepTicks(1);
        return m_responses.take();
    }

    std::string state()
    {
        std::string name;
        // The chart is read on its own thread, so not in the middle of handling a message. It
        // needs a living calibration.
        m_lms->run([&] { name = m_calibration->getCurrentStateName(); });
        return name;
    }

    void onPeers(const std::function<void(CPeers&)>& fn)
    {
        // The peers' settings carry no lock; changing them on the peers' thread keeps them from
        // changing while a message is being answered.
        m_peerThread->run([&] { fn(*m_peers); });
    }

    int32_t storedA()
    {
        int32_t value = 0;
        // This reads the configuration object in memory, not the stored record. What was really
        // stored shows only in a configuration read afresh.
        m_lms->run([&] { value = m_configuration->getCalibratedSensitivityA(); });
        return value;
    }

    std::unique_ptr<pubset::CMemoryPersistence> m_persistence;
    std::unique_ptr<MSGITest::CTestThread> m_lms;
    std::unique_ptr<MSGITest::CTestThread> m_peerThread;
    std::unique_ptr<CPeers> m_peers;
    std::unique_ptr<CLMSFumConfiguration> m_configuration;
    std::unique_ptr<CSensitivityAdjust> m_adjust;
    // Not owned by the fixture; null whenever no calibration is running.
    CButtonHoleCalibration* m_calibration = nullptr;
    LMSFumTest::CRecordingAnalogOutput m_channelA;
    LMSFumTest::CRecordingAnalogOutput m_channelB;
    IOPITest::CFakeDigitalOutput m_filter;
    IOPITest::CFakeDigitalInput m_counter;
    CResponses m_responses;
    int m_storesAtStart = 0;
};

// The feed's travel from its last state (ends plus the mapping origin) gives the step size;
// the search with the thresholds A 47 and B 52 (see the header's description):
//   both channels 20, 40: no count; 60: counts -> both 70, search A;
//   A 65, 60, 55, 50 count, 45 not -> raise A: 46 not, 47 counts -> A back to 70, search B;
//   B 65, 60, 55 count, 50 not -> raise B: 51 not, 52 counts -> A 47, found;
//   with the shipped correction 5: A 52, B 57.
// Sixteen moves in all, the first to minus half the travel.
TEST_F(LMSButtonHoleCalibrationTest, SearchStoresTheLowestCountingSensitivitiesCorrected)
{
    struct SRange
    {
        int32_t minSteps;
        int32_t maxSteps;
        int32_t origin;
    };
    // The step size is half the travel. -3000..3000 is 6000 steps and gives 3000; -3001..3000 is
    // 6001 and also gives 3000, the remainder dropped; -3100..2900 moved by the origin 100 is
    // again -3000..3000.
    const SRange ranges[] = {{-3000, 3000, 0}, {-3001, 3000, 0}, {-3100, 2900, 100}};
    // From the second range on, 52 and 57 are already stored. The unchanged write lists show that
    // the search begins at 20 regardless of the stored values.
    for (const SRange& range : ranges)
    {
        SCOPED_TRACE(std::to_string(range.minSteps) + ".." + std::to_string(range.maxSteps));
        onPeers([&](CPeers& peers) {
            peers.minSteps = range.minSteps;
            peers.maxSteps = range.maxSteps;
            peers.mappingStepOrg = range.origin;
            // The new ends reach the calibration only through a reported state, so the report has
            // to follow the changes and precede the start.
            peers.reportState();
        });
        OXF::waitAllIdle();
        m_peers->take();
        ASSERT_EQ(makeCalibration(), "done");
        EXPECT_EQ(state(), "idle");
        command(MSBI::CMsgSrcCommand::eStart);
        EXPECT_EQ(runToEnd(), (std::vector<int32_t>{MSBI::CMsgSrcResponse::eTestRunning,
                                                    MSBI::CMsgSrcResponse::eTestPassed}));
        EXPECT_EQ(state(), "idle");
        m_lms->run([&] { EXPECT_EQ(m_calibration->getStepSize(), 3000); });

        // Sixteen moves match sixteen evaluations: 3 with both channels (20, 40, 60), 7 for A (65
        // down to 45, then 46 and 47) and 6 for B (65 down to 50, then 51 and 52). The targets
        // alternate because a move to the same place would produce no counts.
        std::vector<std::string> feed = {"calibrate 0", "move 0"};
        for (int i = 0; i < 16; ++i)
            feed.push_back(i % 2 == 0 ? "move -3000" : "move 3000");
        feed.push_back("move 0");
        feed.push_back("calibrate 0");
        EXPECT_EQ(m_peers->take(), feed);
        // A returns to 70 while B is searched, then gets its found 47 and the corrected 52. B
        // already stands at its found 52 when the search ends, so only 57 follows. The 70s are
        // starting points without a move of their own.
        EXPECT_EQ(m_channelA.takeWrites(), (std::vector<uint32_t>{0, 20, 40, 60, 70, 65, 60, 55, 50,
                                                                  45, 46, 47, 70, 47, 52}));
        EXPECT_EQ(m_channelB.takeWrites(),
                  (std::vector<uint32_t>{0, 20, 40, 60, 70, 65, 60, 55, 50, 51, 52, 57}));

        // The passed response can arrive before the rest of the work is finished, so the stored
        // and published values are read only after all threads are idle.
        OXF::waitAllIdle();
        m_lms->run([&] {
            EXPECT_EQ(m_configuration->getCalibratedSensitivityA(), 52);
            EXPECT_EQ(m_configuration->getCalibratedSensitivityB(), 57);
        });
        EXPECT_GT(m_persistence->stores, m_storesAtStart);
        const PARI::CParameterPtr done =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::SRC_CALIBRATION_LMS_DONE);
        ASSERT_FALSE(done.isNull());
        EXPECT_TRUE(done->getValue(PARI::TEMP, true)->getBool());
        const PARI::CParameterPtr a =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_LMS_CHANNEL_A_SENSITIVITY);
        const PARI::CParameterPtr b =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_LMS_CHANNEL_B_SENSITIVITY);
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        EXPECT_EQ(a->getValue(PARI::DEFAULT, false)->getLong(), 52);
        EXPECT_EQ(b->getValue(PARI::DEFAULT, false)->getLong(), 57);
        // The published upper limit is the same 255 that SetUp gives the channel as its range.
        EXPECT_EQ(a->getMax()->getLong(), 255);
        terminate();
        // Without this the next range's checks could be met by the parameters published in this
        // one.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }
}

// A passed run is what a fresh configuration reads (A 52, B 57, as in the search above), also
// from a set that had lost channel B's sensitivity; a run whose set cannot be stored fails
// naming the set, and a fresh configuration reads the calibration as it was.
TEST_F(LMSButtonHoleCalibrationTest, APassedRunIsWhatAFreshConfigurationReads)
{
    struct SCase
    {
        const char* what;
        std::string calibration;
        pubset::CMemoryPersistence::EFailure failure;
        std::vector<int32_t> responses;
        int32_t a;
        int32_t b;
    };
    const std::string shipped = LMSFumTest::shippedText("data/V/SRC_CALIBRATION_LMS1.xml");
    const std::string withoutB = LMSFumTest::calibrationWithoutSensitivityB();
    using Store = pubset::CMemoryPersistence;
    const std::vector<int32_t> passed = {MSBI::CMsgSrcResponse::eTestRunning,
                                         MSBI::CMsgSrcResponse::eTestPassed};
    const std::vector<int32_t> failed = {MSBI::CMsgSrcResponse::eTestRunning,
                                         MSBI::CMsgSrcResponse::eTestFailed};
    // The failing case comes after two that stored 52 and 57. It still expects 120, the value of
    // the shipped set, because the set and the EEPROM copy are renewed before each case.
    const SCase cases[] = {
        {"shipped set", shipped, Store::eNone, passed, 52, 57},
        {"set without 269", withoutB, Store::eNone, passed, 52, 57},
        {"store fails", shipped, Store::eBeforeWrite, failed, 120, 120},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The EEPROM's copy of the calibration values from the case before goes too.
        PARI::CParameterEEPromArchive::deleteInstance();
        storeSet(c.calibration);
        ASSERT_EQ(makeCalibration(), "done");
        // The failure is switched on only after the calibration has been made, so it hits the run
        // and not the preparation. It is lifted again before the fresh configuration reads.
        m_persistence->failure = c.failure;
        command(MSBI::CMsgSrcCommand::eStart);
        EXPECT_EQ(runToEnd(), c.responses);
        m_persistence->failure = pubset::CMemoryPersistence::eNone;
        m_lms->run([&] {
            // A new object has to read the records itself, so it shows what was kept and not what
            // the running configuration holds in memory.
            CLMSFumConfiguration fresh;
            static_cast<void>(fresh.readConfiguration());
            EXPECT_EQ(fresh.getCalibratedSensitivityA(), c.a);
            EXPECT_EQ(fresh.getCalibratedSensitivityB(), c.b);
        });
        terminate();
        m_peers->take();
    }
}

// 16 counts per move are a signal, 15 are none: five sweeps of 20..240 (60 evaluations) and
// the one adjustment after the failing one make 61 moves, then the feed is calibrated and the
// run fails; the stored calibration stays.
TEST_F(LMSButtonHoleCalibrationTest, SixteenCountsAreASignalAndFiveEmptySweepsFail)
{
    struct SCase
    {
        int counts;
        std::vector<int32_t> responses;
    };
    // The failing case goes first, while the shipped 120 is still stored; after a passed run the
    // check on the stored value would find 52.
    const SCase cases[] = {
        {15, {MSBI::CMsgSrcResponse::eTestRunning, MSBI::CMsgSrcResponse::eTestFailed}},
        {16, {MSBI::CMsgSrcResponse::eTestRunning, MSBI::CMsgSrcResponse::eTestPassed}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.counts);
        onPeers([&](CPeers& peers) { peers.countsPerMove = c.counts; });
        ASSERT_EQ(makeCalibration(), "done");
        const int stores = m_persistence->stores;
        command(MSBI::CMsgSrcCommand::eStart);
        EXPECT_EQ(runToEnd(), c.responses);
        const std::vector<std::string> feed = m_peers->take();
        if (c.counts == 15)
        {
            // The parts are "calibrate 0" and "move 0" at the start, the 61 moves (12 values from
            // 20 to 240 in steps of 20, five times, plus one), and the closing "calibrate 0".
            // Unlike a passed run, there is no "move 0" before the last calibrate.
            ASSERT_EQ(feed.size(), 2u + 61u + 1u);
            EXPECT_EQ(feed.back(), "calibrate 0");
            // The moves alternate beginning with -3000, so the 61st, like every odd one, goes to
            // -3000.
            EXPECT_EQ(feed[feed.size() - 2], "move -3000");
            EXPECT_EQ(m_persistence->stores, stores);
            EXPECT_EQ(storedA(), 120);
            EXPECT_EQ(state(), "idle");
        }
        terminate();
    }
}

// A terminate during the search stops the feed, answers eTestFailed and takes the calibration
// off the bus before the mode-change step completes; eStop and eStart change nothing then.
TEST_F(LMSButtonHoleCalibrationTest, TerminateDuringTheSearchEndsTheRunBeforeTheStepCompletes)
{
    ASSERT_EQ(makeCalibration(), "done");
    command(MSBI::CMsgSrcCommand::eStart);
    // Long enough for the condition check and the first moves, short enough that the search is
    // still under way, as the state check below confirms.
    OXF::stepMs(1200);
    EXPECT_EQ(m_responses.take(), std::vector<int32_t>{MSBI::CMsgSrcResponse::eTestRunning});
    command(MSBI::CMsgSrcCommand::eStop);
    command(MSBI::CMsgSrcCommand::eStart);
    OXF::stepMs(200);
    EXPECT_TRUE(m_responses.take().empty());
    const std::string during = state();
    // Which of the two states is met depends on where the clock stopped between moves; both belong
    // to the running search.
    EXPECT_TRUE(during == "calibrating" || during == "delay") << during;
    // Earlier moves are dropped, so the later comparison sees only what the terminate request
    // sends to the feed.
    m_peers->take();

    CStepWatch watch;
    // Starting with true makes the test fail if the completion hook is never called.
    bool onBusAtCompletion = true;
    // The handlers are listed at the very moment the step completes. A look after terminate() has
    // returned could not tell whether the calibration left the bus before or after that.
    watch.whenDone = [&] {
        onBusAtCompletion = false;
        for (MSBI::IMsgHandler* handler : bus().getHandlers())
            onBusAtCompletion =
                onBusAtCompletion || std::string(handler->getName()) == "CButtonHoleCalibration";
    };
    const int stores = m_persistence->stores;
    terminate(&watch);
    EXPECT_FALSE(onBusAtCompletion);
    EXPECT_EQ(m_responses.take(), std::vector<int32_t>{MSBI::CMsgSrcResponse::eTestFailed});
    EXPECT_EQ(m_peers->take(), (std::vector<std::string>{"move 0", "calibrate 0"}));
    EXPECT_EQ(m_persistence->stores, stores);
    EXPECT_EQ(storedA(), 120);
}

// Each failure ends the run with eTestFailed and an error naming what failed; nothing is
// stored or published.
TEST_F(LMSButtonHoleCalibrationTest, FailuresEndTheRunWithTestFailedNamingTheCause)
{
    const std::vector<int32_t> runningFailed = {MSBI::CMsgSrcResponse::eTestRunning,
                                                MSBI::CMsgSrcResponse::eTestFailed};
    struct SCase
    {
        const char* what;
        // Run between making the calibration and eStart, so the mode entry succeeds and the
        // failure meets the run itself.
        std::function<void()> arrange;
        std::vector<int32_t> responses;
        const char* trace;
    };
    // The quoted 52 and 57 are the found 47 and 52 plus the correction 5, so the search has
    // succeeded before the store fails. Without a feed state no eTestRunning is sent, because the
    // run ends before the search begins.
    const SCase cases[] = {
        {"the set's store fails",
         [this] { m_persistence->failure = pubset::CMemoryPersistence::eBeforeWrite; },
         runningFailed,
         "CButtonHoleCalibration: the calibration A 52, B 57 was not kept in the set "
         "\"SRC_CALIBRATION_LMS\""},
        {"the configuration's store fails",
         [this] {
             m_persistence->failure = pubset::CMemoryPersistence::eBeforeWrite;
             // Naming the class directs the failure at the configuration's record, so the error
             // names the configuration and not the calibration set.
             m_persistence->failingClass = CLMSFumConfiguration::className;
         },
         runningFailed, "CButtonHoleCalibration: \"LMSFum_CLMSFumConfiguration\" was not stored"},
        {"counter unreadable", [this] { m_counter.failReads = true; }, runningFailed,
         "CButtonHoleCalibration: \"diLmsAbCounter\" cannot be read"},
        {"feed silent", [this] { onPeers([](CPeers& peers) { peers.answerMoves = false; }); },
         runningFailed,
         "CButtonHoleCalibration: the fabric feed did not report the move within 5000 ms"},
        {"no feed state",
         [] { FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage(); },
         {MSBI::CMsgSrcResponse::eTestFailed},
         "CButtonHoleCalibration: the fabric feed has not reported its state: its travel is "
         "unknown"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        LMSFumTest::CZoneCapture capture("LMSFum");
        ASSERT_EQ(makeCalibration(), "done");
        c.arrange();
        command(MSBI::CMsgSrcCommand::eStart);
        EXPECT_EQ(runToEnd(), c.responses);
        EXPECT_EQ(state(), "idle");
        const std::vector<std::string> lines = capture.take();
        ASSERT_FALSE(lines.empty());
        // Only the first line is compared: the cause has to be logged first, and further lines may
        // follow it.
        EXPECT_EQ(lines.front(), c.trace);
        EXPECT_TRUE(
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_LMS_CHANNEL_A_SENSITIVITY)
                .isNull());
        terminate();
        // The disturbances are undone only after the calibration has ended. The state is reported
        // again because one case wipes the last one, and the next case needs a known travel.
        m_persistence->failingClass.clear();
        m_persistence->failure = pubset::CMemoryPersistence::eNone;
        m_counter.failReads = false;
        onPeers([](CPeers& peers) {
            peers.answerMoves = true;
            peers.reportState();
        });
        OXF::waitAllIdle();
        m_peers->take();
    }
}

// Only the result of "LMS_ButtonHoleCalibration" counts; a refused set returns to idle
// silently, a cancel before the search answers eTestFailed.
TEST_F(LMSButtonHoleCalibrationTest, ConditionResultsOfTheOwnSetDecideTheStart)
{
    ASSERT_EQ(makeCalibration(), "done");
    onPeers([](CPeers& peers) { peers.answerName = "LMS_OtherSet"; });
    command(MSBI::CMsgSrcCommand::eStart);
    // The answer has arrived but carries another set's name, so the chart keeps waiting for its
    // own result.
    EXPECT_EQ(state(), "started");
    command(MSBI::CMsgSrcCommand::eStop);
    EXPECT_EQ(state(), "idle");
    EXPECT_EQ(m_responses.take(), std::vector<int32_t>{MSBI::CMsgSrcResponse::eTestFailed});

    onPeers([](CPeers& peers) {
        // With the name cleared the answer again carries the requested name, so this time the
        // refusal is accepted as the calibration's own.
        peers.answerName.clear();
        peers.answerOk = false;
    });
    command(MSBI::CMsgSrcCommand::eStart);
    EXPECT_EQ(state(), "idle");
    // Stepping the clock would bring out a late response or a delayed move. The empty peer log
    // also covers the cancelled start above, since it was not taken in between.
    OXF::stepMs(2000);
    EXPECT_TRUE(m_responses.take().empty());
    EXPECT_TRUE(m_peers->take().empty());
}

// With the filter circuit enabled the filter is on from eStart until the chart is idle again,
// after a cancel as after a run (the calibration reads the configuration afresh when made).
TEST_F(LMSButtonHoleCalibrationTest, FilterIsOnFromTheStartUntilIdle)
{
    std::string configuration = LMSFumTest::shippedText("data/V/LMSFum_CLMSFumConfiguration1.xml");
    const std::string off = "<FilterCircuitEnable>0 ";
    // The shipped text has to contain the searched element: find() would otherwise return npos and
    // replace() would throw std::out_of_range.
    configuration.replace(configuration.find(off), off.size(), "<FilterCircuitEnable>1 ");
    m_lms->run([&] {
        CLMSFumConfiguration read;
        ASSERT_EQ(pubset::readXml(LMSFumTest::objectOf(configuration), read), SERI::IStreamer::eOk);
        // Only the stored record changes; the configuration object made in SetUp still has the
        // filter circuit disabled until the new calibration reads the record.
        m_persistence->records[CLMSFumConfiguration::className] = pubset::writeBinary(read);
    });
    ASSERT_EQ(makeCalibration(), "done");
    // An answer for another set holds the chart in its waiting state, so the filter can be seen on
    // before any search has begun.
    onPeers([](CPeers& peers) { peers.answerName = "LMS_OtherSet"; });
    command(MSBI::CMsgSrcCommand::eStart);
    EXPECT_EQ(m_filter.value, 1u);
    command(MSBI::CMsgSrcCommand::eStop);
    EXPECT_EQ(m_filter.value, 0u);
    // The cancel's eTestFailed has to go, or runToEnd() below would take it for the end of the
    // second run and return it with that run's responses.
    m_responses.take();

    onPeers([](CPeers& peers) { peers.answerName.clear(); });
    command(MSBI::CMsgSrcCommand::eStart);
    OXF::stepMs(1200); // searching
    EXPECT_EQ(m_filter.value, 1u);
    EXPECT_EQ(runToEnd(), (std::vector<int32_t>{MSBI::CMsgSrcResponse::eTestRunning,
                                                MSBI::CMsgSrcResponse::eTestPassed}));
    EXPECT_EQ(m_filter.value, 0u);
}

TEST_F(LMSButtonHoleCalibrationTest, MissingCounterFailsTheModeEntryStepNamingIt)
{
    // The counter was registered in SetUp, so the whole manager is replaced and filled again
    // without it. The points belong to the fixture and can be registered a second time.
    IOPI::IIOPointMGR::deleteInstance();
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    addPoints(false);
    LMSFumTest::CZoneCapture capture("LMSFum");
    EXPECT_EQ(makeCalibration(), "failed");
    EXPECT_EQ(capture.take(),
              std::vector<std::string>{
                  "CButtonHoleCalibration: \"diLmsAbCounter\" is missing or not a digital input"});
}

// The found sensitivity plus the correction, kept within 0..220.
TEST(LMSButtonHoleCorrection, CorrectedSensitivityStaysWithinZeroTo220)
{
    struct SCase
    {
        uint32_t found;
        int32_t correction;
        uint32_t stored;
    };
    // 218 + 5 = 223 is cut to 220 and 30 - 40 = -10 is raised to 0, while 30 - 30 and 215 + 5 land
    // exactly on the limits. The found value is unsigned and the correction signed, so the sum has
    // to be formed signed: -10 wrapped to a large unsigned number would end at 220 instead of 0.
    const SCase cases[] = {{47, 5, 52}, {218, 5, 220}, {30, -40, 0}, {30, -30, 0}, {215, 5, 220}};
    for (const SCase& c : cases)
        EXPECT_EQ(CButtonHoleCalibration::corrected(c.found, c.correction), c.stored)
            << c.found << " " << c.correction;
}

} // namespace LMSButtonHole
