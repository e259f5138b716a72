// A sewing run with the stitch-regulator foot, played on an "ASL" thread in virtual time: the
// main drive is a peer that logs every move (window, soft stop, rotations, speed) and answers
// the last one when the test says so, with the move's serial number or a foreign one; the foot
// answers the start and stop of the measurement through the scripted UART; the sensor data
// command is scripted too, and reports what the test tells it (fabric moved, not moved,
// failed). What the run's caller heard and the parameter requests are logged in order.
#include "stitch_regulator/tests/ASLCommandTestSupport.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "stitch_regulator/ASL/CGetSensorData.h"
#include "stitch_regulator/ASL/CSewWithZlt.h"
#include "stitch_regulator/ASL/CStopMeasurement.h"
#include "stitch_regulator/ASL/CZltQueries.h"
#include "stitch_regulator/ASL/IZltCommandExecutor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// Named: the test sources of this program share unity batches.
namespace ASLSewWithZltTest
{

using namespace ASL;
using asltest::CFakeUart;
using asltest::CFootLink;
using asltest::CRecordingCaller;
using Lines = std::vector<std::string>;

// The main drive: logs the moves and the securing-stitch parameter requests, and answers.
class CDrive : public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
               public UMSI::CMsgUMSResult::CMsgUMSResultSender,
               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    CDrive() { subscribe(PARI::ZLT_INSERT_SECURING_STITCHES, true); }
    void receive(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        EXPECT_EQ(m.getDirection(), 1);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_last = m.getSerialNumber();
        m_lines.push_back((m.getWindowName().empty() ? std::string("-") : m.getWindowName()) +
                          (m.getSoftStop() ? " soft" : " hard") + " rot " +
                          std::to_string(m.getRotations()) + " speed " +
                          std::to_string(m.getSpeed()));
    }
    void receive(const PARI::CMsgPARChangeParameter& m) override
    {
        const PARI::CVariant* value = m.getParameter()->getValue(PARI::TEMP, true);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::string("securing stitches ") +
                          (value != nullptr && value->getBool() ? "true" : "false"));
    }
    using UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver::receive;
    // Answers the last move (or another one).
    void answer(int32_t state, int32_t reason, bool foreign)
    {
        uint32_t id = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            id = foreign ? m_last + 1000 : m_last;
        }
        send(static_cast<int32_t>(id), state, 0U, reason);
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
    uint32_t m_last = 0;
};

// The sensor data command of the run: each read waits until the test decides what the foot saw.
class CScriptedSensorData : public CGetSensorData
{
public:
    using CGetSensorData::CGetSensorData;
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override
    {
        begin(callback, executor);
        ++reads;
    }
    // "moved", "still" or "failed", on the link's thread.
    void report(const std::string& what)
    {
        IZLTFootCB* caller = getCaller();
        ASSERT_NE(caller, nullptr) << "no read is running";
        if (what == "moved")
            caller->commandDoneBy(*this);
        else if (what == "still")
            caller->fabricNotMoved();
        else
            caller->commandFailedBy(*this);
        finish();
    }
    int reads = 0;
};

// The controller's first runner: it only notes the end of the run.
class CFirstRunner : public IZltCommandExecutor
{
public:
    explicit CFirstRunner(CRecordingCaller& log) : m_log(log) {}
    void onCommandExecuted(CZltCommand*) override { m_log.note("executed"); }
    void onCommandFailed(CZltCommand*, IZLTFootCB*) override { m_log.note("retry?"); }
    void onCommandTimeout(CZltCommand*, IZLTFootCB*) override { m_log.note("retry?"); }

private:
    CRecordingCaller& m_log;
};

const std::string kStartReply = std::string("s\0\0", 3);
const std::string kAck = "\x06";

class ASLSewWithZlt : public MSGITest::CMessagingFixture
{
public:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        link = std::make_unique<CFootLink>(uart);
        OMThread* thread = link->thread->get();
        sew = &link->make<CSewWithZlt>(thread);
        startMeasurement = &link->make<CStartMeasurement>();
        stopMeasurement = &link->make<CStopMeasurement>(thread);
        sensor = &link->make<CScriptedSensorData>();
        onThread([this] {
            sew->setCommandRunner(link->runner.get());
            sew->setSensorData(sensor);
            sew->setStartMeasurement(startMeasurement);
            sew->setStopMeasurement(stopMeasurement);
            stopMeasurement->start(SYMI::CStepTokenPtr());
            sew->start(SYMI::CStepTokenPtr());
        });
        peer = std::make_unique<MSGITest::CTestThread>("Drive", 20);
        peer->run([this] { drive = std::make_unique<CDrive>(); });
    }
    void TearDown() override
    {
        settle();
        peer->run([this] { drive.reset(); });
        peer.reset();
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

    // The first runner starts the run; the foot will answer the measurement's start and stop.
    void run()
    {
        uart.script({CFakeUart::reply(kStartReply), CFakeUart::reply(kAck)});
        onThread([this] { sew->execute(&caller, &first); });
        settle();
    }
    void answer(int32_t state, int32_t reason = 0, bool foreign = false)
    {
        peer->run([=, this] { drive->answer(state, reason, foreign); });
        settle();
    }
    void done() { answer(0); }
    void sensorSays(const std::string& what)
    {
        onThread([this, what] { sensor->report(what); });
        settle();
    }
    void call(const std::function<void(CSewWithZlt&)>& fn)
    {
        onThread([this, fn] { fn(*sew); });
        settle();
    }
    int sensorReads()
    {
        int reads = 0;
        onThread([&] { reads = sensor->reads; });
        return reads;
    }
    std::string state()
    {
        std::string name;
        onThread([&] { name = sew->getCurrentStateName(); });
        return name;
    }
    // The foot's requests as letters.
    Lines footRequests()
    {
        Lines out;
        for (const auto& [tick, bytes] : uart.requests())
            out.push_back(bytes.substr(0, 1));
        return out;
    }
    void stepMs(int ms)
    {
        for (int i = 0; i < ms / 10; ++i)
            OXF::stepTicks(1);
        settle();
    }

    CFakeUart uart;
    std::unique_ptr<CFootLink> link;
    std::unique_ptr<MSGITest::CTestThread> peer;
    std::unique_ptr<CDrive> drive;
    CSewWithZlt* sew = nullptr;
    CStartMeasurement* startMeasurement = nullptr;
    CStopMeasurement* stopMeasurement = nullptr;
    CScriptedSensorData* sensor = nullptr;
    CRecordingCaller caller;
    CFirstRunner first{caller};
};

const Lines kEnd = {"USCT_BigWindow hard rot 0 speed 100"};
const std::string kBottom = "USC_NeedleStopBottom soft rot 1 speed 100";
const std::string kOneShot = "ASL_OneShot soft rot 1 speed 400";
const std::string kReset = "securing stitches false";

TEST_F(ASLSewWithZlt, ShotModeSewsOneStartStitchBeforeTheMeasurementAndResetsTheRequest)
{
    call([](CSewWithZlt& s) { s.setShotModeEnabled(true); });
    run();
    EXPECT_EQ(drive->take(), Lines{kOneShot});
    EXPECT_EQ(state(), "sewingStartStitches");
    EXPECT_TRUE(footRequests().empty()) << "the measurement starts after the start stitch";
    done();
    EXPECT_EQ(drive->take(), Lines{kReset});
    EXPECT_EQ(footRequests(), Lines{"1"});
    EXPECT_EQ(state(), "sewingActive");
    EXPECT_EQ(sensorReads(), 1);
    sensorSays("moved");
    EXPECT_EQ(sensorReads(), 2);

    call([](CSewWithZlt& s) { s.stopSewing(); });
    EXPECT_EQ(drive->take(), Lines{kBottom});
    EXPECT_EQ(footRequests(), (Lines{"1", "J"}));
    EXPECT_EQ(state(), "CSewWithZlt_stopping");
    EXPECT_TRUE(caller.take().empty());
    done();
    // The stop measurement was answered already: the security move follows at once.
    EXPECT_EQ(drive->take(), (Lines{kReset, kEnd[0]}));
    done();
    EXPECT_EQ(caller.take(), (Lines{"done", "executed"}));
    EXPECT_EQ(state(), "zltSewingIdle");
}

TEST_F(ASLSewWithZlt, FourRequestedStitchesAreSewnAtTheStartOfAShotRunAndNoneAtItsEnd)
{
    call([](CSewWithZlt& s) {
        s.setShotModeEnabled(true);
        s.setInsertSecuringStitches(true);
    });
    run();
    for (int stitch = 0; stitch < 4; ++stitch)
    {
        EXPECT_EQ(drive->take(), Lines{kOneShot}) << stitch;
        EXPECT_EQ(state(), "sewingStartStitches");
        done();
    }
    EXPECT_EQ(drive->take(), Lines{kReset});
    EXPECT_EQ(state(), "sewingActive");
    call([](CSewWithZlt& s) { s.stopSewing(); });
    done();
    EXPECT_EQ(drive->take(), (Lines{kBottom, kReset, kEnd[0]}));
}

TEST_F(ASLSewWithZlt, ContinuousModeStartsWithTheEmptyWindowAndSewsRequestedStitchesAfterTheStop)
{
    run();
    EXPECT_EQ(drive->take(), Lines{"- soft rot 0 speed 100"});
    EXPECT_EQ(state(), "sewingActive");
    // The request ends the seam; the stitches follow the needle stop.
    call([](CSewWithZlt& s) { s.setInsertSecuringStitches(true); });
    EXPECT_EQ(drive->take(), Lines{kBottom});
    EXPECT_EQ(state(), "CSewWithZlt_stopping");
    done();
    for (int stitch = 0; stitch < 4; ++stitch)
    {
        EXPECT_EQ(drive->take(), Lines{kOneShot}) << stitch;
        EXPECT_EQ(state(), "sewingSecuringStitches");
        done();
    }
    EXPECT_EQ(drive->take(), Lines{kBottom});
    EXPECT_EQ(state(), "positioningNeedle");
    done();
    EXPECT_EQ(drive->take(), (Lines{kReset, kEnd[0]}));
    done();
    EXPECT_EQ(caller.take(), (Lines{"done", "executed"}));
}

TEST_F(ASLSewWithZlt, TheStopMoveFollowsTheWayTheStopWasAskedFor)
{
    struct SRow
    {
        const char* what;
        bool needleDown;
        bool footUp;
        bool securingRequested;
        Lines moves;
    };
    // A stop request clears the stitches requested before the run.
    const std::vector<SRow> rows = {
        {"needle down", true, false, true, {kBottom, kReset}},
        {"needle up", false, false, false, {"USC_NeedleStopTop soft rot 1 speed 100", kReset}},
        {"presser foot up", true, true, false, {"USC_NeedleStopTop soft rot 0 speed 100", kReset}},
    };
    for (const SRow& row : rows)
    {
        call([&row](CSewWithZlt& s) {
            s.setNeedleStopDown(row.needleDown);
            if (row.securingRequested)
                s.setInsertSecuringStitches(true);
        });
        run();
        drive->take();
        call([&row](CSewWithZlt& s) {
            if (row.footUp)
                s.stopSewingWithPresserFootUp();
            else
                s.stopSewing();
        });
        done();
        Lines expected = row.moves;
        expected.push_back(kEnd[0]);
        EXPECT_EQ(drive->take(), expected) << row.what;
        done();
        EXPECT_EQ(caller.take(), (Lines{"done", "executed"})) << row.what;
    }
}

TEST_F(ASLSewWithZlt, FabricStillForTheSwitchOffTimeStopsTheSeamAtTheTop)
{
    run();
    drive->take();
    sensorSays("still");
    EXPECT_EQ(state(), "sewingPassive");
    EXPECT_EQ(sensorReads(), 2);
    // Fabric that moves again stops the timer.
    stepMs(7000);
    sensorSays("moved");
    EXPECT_EQ(state(), "sewingActive");
    stepMs(9000);
    EXPECT_TRUE(drive->take().empty());

    sensorSays("still");
    stepMs(7990);
    EXPECT_TRUE(drive->take().empty());
    EXPECT_EQ(state(), "sewingPassive");
    stepMs(10);
    EXPECT_EQ(drive->take(), Lines{"USC_NeedleStopTop soft rot 0 speed 100"});
    EXPECT_EQ(state(), "CSewWithZlt_stopping");
    done();
    done();
    EXPECT_EQ(caller.take(), (Lines{"done", "executed"}));
}

// Where the drive blocks, and whether the run was still sewing its start stitches then.
struct SBlockRow
{
    const char* where;
    bool shot;
    void (*reach)(ASLSewWithZlt&);
    // The stop sequence goes on to the security move, which the drive refuses as well.
    bool securityMoveFollows;
};

void PrintTo(const SBlockRow& row, std::ostream* out)
{
    *out << row.where;
}

class ASLSewWithZltBlocking : public ASLSewWithZlt, public ::testing::WithParamInterface<SBlockRow>
{
};

TEST_P(ASLSewWithZltBlocking, ABlockingDriveEndsTheRunWithOneReport)
{
    const SBlockRow& row = GetParam();
    call([&row](CSewWithZlt& s) { s.setShotModeEnabled(row.shot); });
    run();
    row.reach(*this);
    EXPECT_EQ(state(), row.where);
    EXPECT_TRUE(caller.take().empty());
    drive->take();
    answer(-1, 1);
    if (row.securityMoveFollows)
    {
        // The security move is still sent, and blocks as well.
        EXPECT_EQ(drive->take(), (Lines{kReset, kEnd[0]}));
        EXPECT_EQ(state(), "disablingSecurityCircuit");
        EXPECT_TRUE(caller.take().empty());
        answer(-1, 4);
    }
    EXPECT_EQ(caller.take(), (Lines{"done", "executed"}));
    EXPECT_EQ(state(), "zltSewingIdle");
    EXPECT_TRUE(drive->take().empty());
}

void stopSewing(ASLSewWithZlt& t);
void sensorFails(ASLSewWithZlt& t);
void stopAndPlaceTheNeedle(ASLSewWithZlt& t);

INSTANTIATE_TEST_SUITE_P(
    States, ASLSewWithZltBlocking,
    ::testing::Values(SBlockRow{"sewingStartStitches", true, [](ASLSewWithZlt&) {}, false},
                      SBlockRow{"CSewWithZlt_sewingStartStitch_stopping", true, stopSewing, false},
                      SBlockRow{"CSewWithZlt_stopping", false, stopSewing, true},
                      SBlockRow{"ZLTSewingCancelled", false, sensorFails, true},
                      SBlockRow{"disablingSecurityCircuit", false, stopAndPlaceTheNeedle, false}),
    [](const ::testing::TestParamInfo<SBlockRow>& info) {
        std::string name = info.param.where;
        name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
        return name;
    });

void stopSewing(ASLSewWithZlt& t)
{
    t.call([](CSewWithZlt& s) { s.stopSewing(); });
}

void sensorFails(ASLSewWithZlt& t)
{
    t.sensorSays("failed");
}

void stopAndPlaceTheNeedle(ASLSewWithZlt& t)
{
    stopSewing(t);
    t.done();
}

TEST_F(ASLSewWithZlt, OnlyTheResultOfItsOwnLastMoveEndsAMove)
{
    call([](CSewWithZlt& s) { s.setShotModeEnabled(true); });
    run();
    drive->take();
    answer(0, 0, true); // another sender's move
    answer(1);          // still moving
    answer(-1, 3);      // a failure that does not block
    answer(-1, 7);      // outside the drive's reasons
    EXPECT_EQ(state(), "sewingStartStitches");
    EXPECT_TRUE(drive->take().empty());
    EXPECT_TRUE(caller.take().empty());
    done();
    EXPECT_EQ(state(), "sewingActive");
}

TEST_F(ASLSewWithZlt, TerminationEndsTheBehaviour)
{
    onThread([this] { sew->prepareTerminate(SYMI::CStepTokenPtr()); });
    settle();
    EXPECT_EQ(state(), "terminationPrepared");
}

// The stop takes only its own measurement's result. A sensor reading that ends in the same
// moment as the stop request is still queued when the stop begins: it is not the stop's result,
// so the run waits for the stop measurement and reports what became of it (here three unanswered
// requests: a timeout), never a stop that did not answer as done. And a stop measurement that
// ends only after its run (a stop request while the run waited for it) does not cancel the seam
// that runs next.
TEST_F(ASLSewWithZlt, TheStopTakesOnlyTheStopMeasurementsOwnResult)
{
    uart.script({CFakeUart::reply(kStartReply), CFakeUart::silence(), CFakeUart::silence(),
                 CFakeUart::silence()});
    onThread([this] { sew->execute(&caller, &first); });
    settle();
    drive->take();
    ASSERT_EQ(state(), "sewingActive");
    onThread([this] {
        sew->stopSewing();
        sensor->report("moved");
    });
    settle();
    EXPECT_EQ(drive->take(), Lines{kBottom});
    done();
    EXPECT_EQ(state(), "waitingForStopMeasurementExecution") << "the reading is not the stop's";
    EXPECT_EQ(drive->take(), Lines{kReset});
    stepMs(400);
    EXPECT_EQ(drive->take(), kEnd);
    done();
    EXPECT_EQ(caller.take(), (Lines{"timeout", "executed"}));

    // The next run is stopped while its stop measurement goes unanswered, and a run follows.
    uart.script({CFakeUart::reply(kStartReply), CFakeUart::silence(), CFakeUart::silence(),
                 CFakeUart::silence(), CFakeUart::reply(kStartReply), CFakeUart::reply(kAck)});
    onThread([this] { sew->execute(&caller, &first); });
    settle();
    call([](CSewWithZlt& s) { s.stopSewing(); });
    done();
    ASSERT_EQ(state(), "waitingForStopMeasurementExecution");
    call([](CSewWithZlt& s) { s.stopSewing(); });
    done();
    EXPECT_EQ(caller.take(), (Lines{"done", "executed"}));
    drive->take();
    onThread([this] { sew->execute(&caller, &first); });
    settle();
    stepMs(400);
    EXPECT_EQ(state(), "sewingActive") << "the late timeout is not the new seam's";
    EXPECT_TRUE(caller.take().empty());
}

} // namespace ASLSewWithZltTest
