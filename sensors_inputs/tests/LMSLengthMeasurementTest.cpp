// The length measurement subsystem booted by hand on its manager's thread in virtual time, as
// the system manager boots it: the shipped configuration through an in-memory persistence
// manager, fake front-end points and counter, and the main shaft's window, drive-state and
// start-handshake messages sent by the test from a thread of its own.
#include "io/IOP/CIOPointMGR.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStartOk.h"
#include "main_shaft/UMSI/CMsgUMSPositionRegisterWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameterEEPromArchive.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "runtime/tests/MSBTestSupport.h"
#include "sensors_inputs/LMSFum/CButtonHoleCalibration.h"
#include "sensors_inputs/LMSFum/CLMSFumConfiguration.h"
#include "sensors_inputs/LMSFum/CLengthMeasurementSystem.h"
#include "sensors_inputs/LMSFum/CLengthMeasurementSystemMGR.h"
#include "sensors_inputs/LMSFum/CSensitivityAdjust.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystem.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemCB.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemResolutionCB.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemValueCB.h"
#include "sensors_inputs/tests/LMSFumTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace LMSLength
{

using LMSFum::CLengthMeasurementSystemMGR;
using LMSFumTest::CStepWatch;

// What reached the test's clients and peers, one line each, in order.
class CLines
{
public:
    // The clients and the shaft write to one list from different threads, hence the lock. Sharing
    // the list is what lets a test compare the order across all of them.
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    // Taking empties the list, so an expectation sees only what arrived since the previous take().
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A client: "<name> <counts>" per report, and the answers to its requests.
class CClient : public LMSI::ILengthMeasurementSystemCB,
                public LMSI::ILengthMeasurementSystemValueCB,
                public LMSI::ILengthMeasurementSystemResolutionCB
{
public:
    // The list is held by reference and must outlive the client. The name goes in front of each
    // line, which tells two clients apart in the shared list.
    CClient(std::string name, CLines& lines) : m_name(std::move(name)), m_lines(lines) {}
    void onValueChanged(int32_t value) override
    {
        m_lines.add(m_name + " " + std::to_string(value));
    }
    // A counter at 55 with the full range gives "client value 55 0..65535". The word "value" sets
    // this answer apart from a report, which has the number right after the name.
    void onMeasuredValue(int32_t value, int32_t rangeMin, int32_t rangeMax) override
    {
        m_lines.add(m_name + " value " + std::to_string(value) + " " + std::to_string(rangeMin) +
                    ".." + std::to_string(rangeMax));
    }
    void onResolution(int32_t resolution) override
    {
        m_lines.add(m_name + " resolution " + std::to_string(resolution));
    }

private:
    std::string m_name;
    CLines& m_lines;
};

// The main shaft's side: sends windows, drive states, the start handshake and parameter
// changes; logs the window announcements and the handshake's Ok.
class CShaft : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender,
               public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender,
               public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender,
               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
               public UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver,
               public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver
{
public:
    explicit CShaft(CLines& lines) : m_lines(lines) {}

    using UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver::receive;
    using UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver::receive;
    // Announcements for other windows are ignored, so the expected lines hold only the
    // subscription of the length measurement.
    void receive(const UMSI::CMsgUMSPositionRegisterWindow& message) override
    {
        if (message.getWindowName() == LMSFum::CLengthMeasurementSystem::WINDOW_NAME)
            m_lines.add(std::string("window ") + (message.getAdd() ? "added" : "removed"));
    }
    void receive(const UMSI::CMsgUMSImmediatelyBeforeStartOk&) override { m_lines.add("start ok"); }

    // Enters and leaves the window, as a turn of the shaft does.
    void window()
    {
        // The name is sent by address. A static string stays valid after this method has returned,
        // even if a receiver gets to the message later.
        static const std::string name = LMSFum::CLengthMeasurementSystem::WINDOW_NAME;
        // Entering and leaving are two messages, yet the tests expect one report per client from
        // the pair.
        UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender::send(
            &name, true, 1, 0, nullptr, nullptr);
        UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender::send(
            &name, false, 1, 0, nullptr, nullptr);
    }
    // The tests send 1 for a running drive and 0 for a standing one.
    void drive(int32_t state) { UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender::send(state); }
    void beforeStart()
    {
        UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender::send();
    }
    // A value of SEW_LENGTH_CONTROL_MODE, or none (negative).
    void lengthControl(int32_t mode)
    {
        // A parameter built without a variant has no value, which differs from a value of 0: mode
        // 0 would still send one.
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
            mode < 0
                ? new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE)
                : new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mode))));
    }

private:
    CLines& m_lines;
};

// Three threads work together here: the test's own, the shaft's, and the one that the manager
// brings along. A test edits the texts and fakes, calls addPoints() and boot(), and then drives
// the system through shaft(), call() and onLms(). The first two wait until the threads are idle,
// so counter values set between two calls take effect in a fixed order and the collected lines can
// be compared exactly.
class LMSLengthMeasurementTest : public MSBTest::CBusFixture
{
protected:
    void SetUp() override
    {
        MSBTest::CBusFixture::SetUp();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        // The calibration values live in the process-wide EEPROM archive.
        PARI::CParameterEEPromArchive::deleteInstance();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        m_channelA.rangeMax = 255;
        m_channelB.rangeMax = 255;
        // The range decides how readings fold: with a maximum of 65535 the counter has 65536
        // states, so going from 65530 to 4 is a step of 10.
        m_counter.rangeMax = 65535;
        m_persistence = std::make_unique<pubset::CMemoryPersistence>();
        m_shaftThread = std::make_unique<MSGITest::CTestThread>("UMS", 5);
        // The shaft is made, used and destroyed on its own thread.
        m_shaftThread->run([this] { m_shaft = std::make_unique<CShaft>(m_lines); });
        m_configurationText = LMSFumTest::shippedText("data/V/LMSFum_CLMSFumConfiguration1.xml");
        m_calibrationText = LMSFumTest::shippedText("data/V/SRC_CALIBRATION_LMS1.xml");
    }

    void TearDown() override
    {
        // The manager goes first, while the shaft, the records and the points it works with still
        // exist. The call does nothing if the test has already terminated it.
        terminateManager();
        m_shaftThread->run([this] { m_shaft.reset(); });
        m_shaftThread.reset();
        m_persistence.reset();
        IOPI::IIOPointMGR::deleteInstance();
        PARI::CParameterEEPromArchive::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        MSBTest::CBusFixture::TearDown();
    }

    void addPoints(bool withCounter = true)
    {
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        points->registerIOPoint(LMSFum::CSensitivityAdjust::CHANNEL_A_NAME, &m_channelA);
        points->registerIOPoint(LMSFum::CSensitivityAdjust::CHANNEL_B_NAME, &m_channelB);
        points->registerIOPoint(LMSFum::CSensitivityAdjust::FILTER_NAME, &m_filter);
        if (withCounter)
            points->registerIOPoint(LMSFum::CLengthMeasurementSystem::COUNTER_NAME, &m_counter);
    }

    // The manager made as the start-up sequence makes it, walked through create, resolve
    // relations, read configuration and initialise; the initialise step's outcome.
    std::string boot(bool* read = nullptr)
    {
        // The manager is held by a bare pointer and deleted in terminateManager(). A second boot()
        // must come after that call, because this line overwrites the pointer.
        m_manager = new CLengthMeasurementSystemMGR();
        SYMI::registerThreadOwner(m_manager);
        LMSI::ILengthMeasurementSystemMGR::setInstance(m_manager);
        m_lms = std::make_unique<MSBTest::CThreadRunner>(m_manager->getThread());
        // The records are written anew at every boot from the current texts, so a change to a text
        // counts only if it is made before this call.
        onLms([this] {
            // Inside this lambda the name means the configuration object and hides the bool
            // pointer that boot() was given.
            LMSFum::CLMSFumConfiguration read;
            ASSERT_EQ(pubset::readXml(LMSFumTest::objectOf(m_configurationText), read),
                      SERI::IStreamer::eOk);
            m_persistence->records[LMSFum::CLMSFumConfiguration::className] =
                pubset::writeBinary(read);
            PARI::CParamSetPacker set(LMSFum::CLMSFumConfiguration::PARAMETER_SET_NAME);
            ASSERT_EQ(pubset::readXml(LMSFumTest::objectOf(m_calibrationText), set),
                      SERI::IStreamer::eOk);
            m_persistence->records[LMSFum::CLMSFumConfiguration::PARAMETER_SET_NAME] =
                pubset::writeBinary(set);
        });
        CStepWatch watch;
        onLms([&] {
            m_manager->doCreateSubSystem();
            EXPECT_TRUE(m_manager->doResolveRelations());
            const bool usable = m_manager->doReadConfiguration();
            // A caller that passes no pointer expects a usable configuration, and a false then
            // fails the test here. With a pointer the caller judges the result itself.
            if (read != nullptr)
                *read = usable;
            else
                EXPECT_TRUE(usable);
            // The token is passed as a temporary, so boot() holds no reference to it while it
            // waits for the step to finish.
            m_manager->doInitialize(watch.token());
        });
        OXF::waitAllIdle();
        // This pointer is borrowed from the manager and is cleared again in terminateManager().
        m_system = m_manager->getLengthMeasurementSystem();
        return watch.get();
    }

    void terminateManager()
    {
        if (m_manager == nullptr)
            return;
        // Terminating runs on the manager's own thread and must leave no subsystem behind. The
        // wait that follows lets outstanding messages run out before the runner and then the
        // manager are destroyed.
        onLms([this] { m_manager->doTerminate(); });
        EXPECT_EQ(m_manager->getLengthMeasurementSystem(), nullptr);
        OXF::waitAllIdle();
        m_lms.reset();
        delete m_manager;
        m_manager = nullptr;
        m_system = nullptr;
    }

    void onLms(std::function<void()> fn) { m_lms->run(std::move(fn)); }
    // Runs fn on the shaft's thread and lets every thread finish with what it sent.
    void shaft(const std::function<void(CShaft&)>& fn)
    {
        m_shaftThread->run([&] { fn(*m_shaft); });
        OXF::waitAllIdle();
    }
    void call(const std::function<void(LMSI::ILengthMeasurementSystem&)>& fn)
    {
        // The interface is called straight from the test's thread, as a client elsewhere would do.
        // Waiting afterwards means that registrations are in force and answers have arrived when
        // this returns.
        fn(*m_system);
        OXF::waitAllIdle();
    }
    int32_t pending()
    {
        int32_t counts = 0;
        // The count is read on the manager's thread, where no message can change it at the same
        // time, and through the concrete class.
        onLms([&] {
            counts = static_cast<LMSFum::CLengthMeasurementSystem*>(m_system)->getPendingCounts();
        });
        return counts;
    }

    // Declared first and so destroyed last, because the shaft keeps a reference to it.
    CLines m_lines;
    std::unique_ptr<pubset::CMemoryPersistence> m_persistence;
    std::unique_ptr<MSGITest::CTestThread> m_shaftThread;
    std::unique_ptr<CShaft> m_shaft;
    CLengthMeasurementSystemMGR* m_manager = nullptr;
    std::unique_ptr<MSBTest::CThreadRunner> m_lms;
    LMSI::ILengthMeasurementSystem* m_system = nullptr;
    std::string m_configurationText;
    std::string m_calibrationText;
    // These outputs keep every write, which lets a test prove that a change wrote once and not
    // merely that the last value fits.
    LMSFumTest::CRecordingAnalogOutput m_channelA;
    LMSFumTest::CRecordingAnalogOutput m_channelB;
    IOPITest::CFakeDigitalOutput m_filter;
    IOPITest::CFakeDigitalInput m_counter;
};

// A run reports the movement per window to every client in registration order; the tail after
// the last window waits for the next run's first report; movement while the drive stands is
// dropped at the start handshake, which is acknowledged; a window without movement reports 0;
// a failed reading skips one report and the next one carries the movement.
TEST_F(LMSLengthMeasurementTest, WindowsReportTheMovementWithTheTailsOfEarlierRuns)
{
    addPoints();
    // The counter stands at 100 before the boot, so the first report must be 103 - 100 = 3 and not
    // 103.
    m_counter.value = 100;
    ASSERT_EQ(boot(), "done");
    CClient first("first", m_lines);
    CClient second("second", m_lines);
    call([&](LMSI::ILengthMeasurementSystem& lms) {
        lms.registerCB(&first);
        lms.registerCB(&second);
    });
    shaft([](CShaft& s) { s.lengthControl(2); });
    EXPECT_EQ(m_lines.take(), std::vector<std::string>{"window added"});

    shaft([](CShaft& s) { s.drive(1); });
    m_counter.value = 103;
    shaft([](CShaft& s) { s.window(); });
    // The run ends 110 - 103 = 7 counts after its last window. No window follows, so the 7 stay
    // pending.
    m_counter.value = 110;
    shaft([](CShaft& s) { s.drive(0); });
    EXPECT_EQ(pending(), 7);
    m_counter.value = 114; // moved while standing
    // The handshake moves the reference from 110 to 114, which drops the 4 counts made while
    // standing but keeps the 7 pending.
    shaft([](CShaft& s) { s.beforeStart(); });
    shaft([](CShaft& s) { s.drive(1); });
    // The next window reports the tail and the new movement together: 7 + (119 - 114) = 12. After
    // that nothing is pending, and a further window without movement gives 0.
    m_counter.value = 119;
    shaft([](CShaft& s) { s.window(); });
    EXPECT_EQ(pending(), 0);
    shaft([](CShaft& s) { s.window(); });
    EXPECT_EQ(m_lines.take(),
              (std::vector<std::string>{"first 3", "second 3", "start ok", "first 12", "second 12",
                                        "first 0", "second 0"}));

    // Two runs without a window: both tails wait.
    m_counter.value = 121;
    shaft([](CShaft& s) { s.drive(0); });
    shaft([](CShaft& s) { s.drive(1); });
    m_counter.value = 124;
    shaft([](CShaft& s) { s.drive(0); });
    EXPECT_EQ(pending(), 5);
    shaft([](CShaft& s) { s.drive(1); });
    {
        LMSFumTest::CZoneCapture capture("LMSFum");
        // The window passes while the counter cannot be read. No client gets a line, one warning
        // is traced, and the 5 pending counts stay.
        m_counter.failReads = true;
        shaft([](CShaft& s) { s.window(); });
        m_counter.failReads = false;
        EXPECT_EQ(capture.take(), std::vector<std::string>{"CLengthMeasurementSystem: "
                                                           "\"diLmsAbCounter\" cannot be read: "
                                                           "the movement goes with the next "
                                                           "report"});
    }
    // The next good reading brings everything up to date: 5 + (126 - 124) = 7.
    m_counter.value = 126;
    shaft([](CShaft& s) { s.window(); });
    call([&](LMSI::ILengthMeasurementSystem& lms) { lms.unregisterCB(&first); });
    // Counting backwards gives a negative report, 120 - 126 = -6, and only the client that is
    // still registered receives it.
    m_counter.value = 120;
    shaft([](CShaft& s) { s.window(); });
    EXPECT_EQ(m_lines.take(), (std::vector<std::string>{"first 7", "second 7", "second -6"}));
    shaft([](CShaft& s) { s.drive(0); });
    // The clients are locals of the test while the manager lives until TearDown, so they must be
    // unregistered before they go out of scope.
    call([&](LMSI::ILengthMeasurementSystem& lms) { lms.unregisterCB(&second); });
}

// The counter's wrap reads as a small step: range 0..65535.
TEST_F(LMSLengthMeasurementTest, ReadingsFoldIntoTheCounterRange)
{
    addPoints();
    ASSERT_EQ(boot(), "done");
    CClient client("client", m_lines);
    call([&](LMSI::ILengthMeasurementSystem& lms) { lms.registerCB(&client); });
    shaft([](CShaft& s) {
        s.lengthControl(1);
        s.drive(1);
    });
    // This window takes up the starting position. Its report and the "window added" line are
    // thrown away.
    shaft([](CShaft& s) { s.window(); });
    m_lines.take();
    struct SCase
    {
        int last;
        int current;
        const char* report;
    };
    // The raw difference 4 - 65530 = -65526 folds by 65536 to 10, and the opposite direction gives
    // 65530 - 4 = 65526, which folds to -10.
    const SCase cases[] = {{65530, 4, "client 10"}, {4, 65530, "client -10"}};
    for (const SCase& c : cases)
    {
        // The first window only moves the reference to the row's starting value, whatever the
        // previous row left, so its report is discarded.
        m_counter.value = c.last;
        shaft([](CShaft& s) { s.window(); });
        m_lines.take();
        m_counter.value = c.current;
        shaft([](CShaft& s) { s.window(); });
        EXPECT_EQ(m_lines.take(), std::vector<std::string>{c.report}) << c.last;
    }
    shaft([](CShaft& s) { s.drive(0); });
    call([&](LMSI::ILengthMeasurementSystem& lms) { lms.unregisterCB(&client); });
}

// Only whether SEW_LENGTH_CONTROL_MODE has a value matters for the window subscription.
TEST_F(LMSLengthMeasurementTest, WindowIsSubscribedWhileLengthControlHasAValue)
{
    addPoints();
    ASSERT_EQ(boot(), "done");
    // The second message changes the value from 2 to 3 but not the fact that there is one, so a
    // single subscription is expected. The same goes for removing it twice below.
    shaft([](CShaft& s) {
        s.lengthControl(2);
        s.lengthControl(3);
    });
    EXPECT_EQ(m_lines.take(), std::vector<std::string>{"window added"});
    shaft([](CShaft& s) {
        s.lengthControl(-1);
        s.lengthControl(-1);
    });
    EXPECT_EQ(m_lines.take(), std::vector<std::string>{"window removed"});
}

// Stored sensitivities 200, channel maximum 220: without length control the 9 mm correction is
// added and clamped to 0..220; with it the stored values are written as they are. Each change
// publishes TAV_LMS_REQUIRED.
TEST_F(LMSLengthMeasurementTest, SensitivityChangesClampTheCorrectedValues)
{
    struct SCase
    {
        bool required;
        int32_t offset;
        uint32_t written;
    };
    // Worked out from 200: 200 + 40 = 240 is cut to 220, 200 - 250 = -50 is raised to 0, and with
    // length control the offset of 40 is ignored and 200 is written.
    const SCase cases[] = {{false, 40, 220}, {false, -250, 0}, {true, 40, 200}};
    m_channelA.rangeMax = 220;
    m_channelB.rangeMax = 220;
    addPoints();
    const std::string shippedConfiguration = m_configurationText;
    std::string calibration = m_calibrationText;
    for (const char* id : {"<PARAM_ID>268 ", "<PARAM_ID>269 "})
    {
        const std::string stored = "<VARIANT_VALUE>120 ";
        // The inner find goes to the parameter's id and the outer one to the first 120 after it,
        // so each pass changes the value belonging to its own id.
        calibration.replace(calibration.find(stored, calibration.find(id)), stored.size(),
                            "<VARIANT_VALUE>200 ");
    }
    m_calibrationText = calibration;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.required) + " " + std::to_string(c.offset));
        // Each round starts from the shipped text again, because the pattern with offset 0 is gone
        // once a round has replaced it.
        m_configurationText = shippedConfiguration;
        const std::string offset = "<Offset9mmCorrection>0 ";
        m_configurationText.replace(m_configurationText.find(offset), offset.size(),
                                    "<Offset9mmCorrection>" + std::to_string(c.offset) + " ");
        ASSERT_EQ(boot(), "done");
        // Writes made during the boot are dropped, so the lists below hold exactly the one write
        // that changeSensitivity causes per channel.
        m_channelA.takeWrites();
        m_channelB.takeWrites();
        call([&](LMSI::ILengthMeasurementSystem& lms) { lms.changeSensitivity(c.required); });
        EXPECT_EQ(m_channelA.takeWrites(), std::vector<uint32_t>{c.written});
        EXPECT_EQ(m_channelB.takeWrites(), std::vector<uint32_t>{c.written});
        const PARI::CParameterPtr required =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_LMS_REQUIRED);
        ASSERT_FALSE(required.isNull());
        EXPECT_EQ(required->getValue(PARI::TEMP, true)->getBool(), c.required);
        terminateManager();
        // Two rows in a row publish false; without this the second could pass on the value left by
        // the first.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }
}

// getValue answers the raw value and the range without taking the movement from the next
// report; getResolution answers the configured micrometres per count.
TEST_F(LMSLengthMeasurementTest, RequestsAnswerWithoutDisturbingTheReports)
{
    addPoints();
    m_counter.value = 40;
    ASSERT_EQ(boot(), "done");
    CClient client("client", m_lines);
    call([&](LMSI::ILengthMeasurementSystem& lms) {
        lms.registerCB(&client);
        lms.getResolution(&client);
    });
    shaft([](CShaft& s) {
        s.lengthControl(1);
        s.drive(1);
    });
    shaft([](CShaft& s) { s.window(); });
    // The counter moves from 40 to 55 and is then asked for. The answer is the raw 55, and the
    // window after it still reports the full 15.
    m_counter.value = 55;
    call([&](LMSI::ILengthMeasurementSystem& lms) { lms.getValue(&client); });
    shaft([](CShaft& s) { s.window(); });
    EXPECT_EQ(m_lines.take(),
              (std::vector<std::string>{"client resolution 25", "window added", "client 0",
                                        "client value 55 0..65535", "client 15"}));
    shaft([](CShaft& s) { s.drive(0); });
    call([&](LMSI::ILengthMeasurementSystem& lms) { lms.unregisterCB(&client); });
}

TEST_F(LMSLengthMeasurementTest, MissingCounterFailsTheInitialiseStepNamingIt)
{
    // Only the counter is left out. boot() without an argument also expects the configuration to
    // be usable, so the lack of the counter must come to light in the initialise step and not
    // earlier.
    addPoints(false);
    LMSFumTest::CZoneCapture capture("LMSFum");
    EXPECT_EQ(boot(), "failed");
    EXPECT_EQ(capture.take(), std::vector<std::string>{"CLengthMeasurementSystem: "
                                                       "\"diLmsAbCounter\" is missing or not a "
                                                       "digital input"});
}

// A calibration lost with its set is said, and the machine goes on with that channel at 0 (it
// must start to be calibrated again); a resolution of 0 stops the read-configuration step.
TEST_F(LMSLengthMeasurementTest, LostCalibrationIsSaidWhileAResolutionOfZeroStopsTheBoot)
{
    addPoints();
    const std::string shippedCalibration = m_calibrationText;
    m_calibrationText = LMSFumTest::calibrationWithoutSensitivityB();
    {
        LMSFumTest::CZoneCapture capture("LMSFum");
        bool read = false;
        EXPECT_EQ(boot(&read), "done");
        // The manager reports a usable configuration for this loss, although
        // CLMSFumConfiguration::readConfiguration gives false for the same set in its own test.
        EXPECT_TRUE(read);
        const std::vector<std::string> lines = capture.take();
        // front() needs a non-empty list. Only the first line is compared, so other warnings may
        // follow it.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), LMSFumTest::LOST_SENSITIVITY_B);
        EXPECT_EQ(m_channelA.value, 120u);
        EXPECT_EQ(m_channelB.value, 0u);
    }
    terminateManager();

    // The whole calibration is put back, which leaves the resolution as the only thing wrong in
    // the second boot.
    m_calibrationText = shippedCalibration;
    const std::string resolution = "<lengthMeasurementSystemResolution>25 ";
    m_configurationText.replace(m_configurationText.find(resolution), resolution.size(),
                                "<lengthMeasurementSystemResolution>0 ");
    bool read = true;
    boot(&read);
    EXPECT_FALSE(read);
}

// Sub-mode CalibrationButtonhole makes the calibration, and the next mode change completes
// only once the calibration has taken its terminate request; other sub-modes make nothing.
TEST_F(LMSLengthMeasurementTest, ButtonholeSubModeHoldsTheCalibrationUntilTheNextModeChange)
{
    addPoints();
    ASSERT_EQ(boot(), "done");
    CStepWatch entry;
    onLms([&] {
        m_manager->onEnterRunMode(SYMI::Service, SYMI::SensorLowerBobbin, entry.token());
        EXPECT_EQ(m_manager->getCalibration(), nullptr);
        CStepWatch change;
        // With no calibration to wait for, the mode change is complete before the call returns, so
        // the outcome can be read at once.
        m_manager->doPrepareModeChange(change.token());
        EXPECT_EQ(change.get(), "done");
    });
    EXPECT_EQ(entry.get(), "done");

    CStepWatch enter;
    onLms([&] {
        m_manager->onEnterRunMode(SYMI::Service, SYMI::CalibrationButtonhole, enter.token());
        EXPECT_NE(m_manager->getCalibration(), nullptr);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(enter.get(), "done");
    // The receiver count stands for the calibration being alive: it is 1 while the sub-mode lasts
    // and 0 after the change.
    EXPECT_EQ(FFYI::CMsgFFYWorkFeedStateChanged::getReceiverCount(), 1);

    CStepWatch change;
    onLms([&] {
        m_manager->doPrepareModeChange(change.token());
        EXPECT_EQ(m_manager->getCalibration(), nullptr);
        // The manager has already let go of the calibration, but the step is still open. This must
        // be read inside the lambda: the manager's thread is busy with it, so the terminate
        // request cannot be handled yet. Once the lambda has returned, the request is taken and
        // the outcome turns to "done".
        EXPECT_EQ(change.get(), "");
    });
    OXF::waitAllIdle();
    EXPECT_EQ(change.get(), "done");
    EXPECT_EQ(FFYI::CMsgFFYWorkFeedStateChanged::getReceiverCount(), 0);
}

} // namespace LMSLength
