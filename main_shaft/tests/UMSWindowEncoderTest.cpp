// The window encoder manager, its windows and the speed components on a test thread, against
// a hand-driven machine position point.
#include "UMSTestSupport.h"
#include "cmake/TestSourceRoot.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IMachinePosition.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CSpeedMeasuring.h"
#include "main_shaft/UMS/CSpeedMsgHandler.h"
#include "main_shaft/UMS/CSpeedSensorKR.h"
#include "main_shaft/UMS/CSyncObservers.h"
#include "main_shaft/UMS/CWindow2Msg.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/evUMSEncoder.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/IWindowData.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/EXMI/EExceptionId.h"
#include "serialisation/EXMI/IExceptionHandler.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>
#include <tuple>

namespace
{

using UMS::CManager2Encoder;
using UMS::CTrigger2Encoder;
using UMS::CWindow2Encoder;
using UMS::CWindowEncoderManager;

using UMSTest::CFakeInput;
using UMSTest::CFakePosition;
using UMSTest::CFakeSpeedSensor;

// One call of a window callback as the tests compare it. The defaulted comparison covers all
// fields, so an expected note must also name the right client and window time.
struct SNote
{
    std::string name;
    bool inWindow;
    long direction;
    unsigned long windowTime;
    int client;
    bool operator==(const SNote&) const = default;
};

// Turns the callbacks of one client into notes. Several recorders may share one log: the id tells
// the clients apart, and the order of the notes shows the order in which they were called. The log
// has no lock. The calls come on the main shaft thread, so a test reads it after run() or flush()
// has returned.
class CRecorder : public UMS::CWindowCB
{
public:
    CRecorder(std::vector<SNote>& log, int id) : m_log(log), m_id(id) {}
    void onWindow(const std::string& name, bool inWindow, long direction, unsigned long time,
                  void*) override
    {
        m_log.push_back({name, inWindow, direction, time, m_id});
    }
    // A reference to the fixture's log, which must outlive the recorder. A test can clear the log
    // between two phases without registering again.
    std::vector<SNote>& m_log;
    int m_id;
};

// Counts the calls about window times. The tests use the counts to tell a change that was applied
// from one that was ignored, and a window's first subscriber from its later ones.
class CMinTimeRecorder : public UMS::CMinTimeCB
{
public:
    void onWindowTimeChanged(CManager2Encoder*) override { ++changed; }
    void addWindow(CManager2Encoder*) override { ++added; }
    void removeWindow(CManager2Encoder*) override { ++removed; }
    int changed = 0, added = 0, removed = 0;
};

// Gives each test a manager with an encoder of 10 positions, small enough to trace by hand: one
// position is 36 degrees. The shaft thread "UMS" runs the manager's work while the test body moves
// the position point from its own thread.
class UMSWindowEncoderTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the messaging base comes first, then the point manager with the two
        // points that initialize() looks up by name, then the thread, and last the manager that is
        // given this thread. The published states are forgotten before anything here can read
        // them.
        CMessagingFixture::SetUp();
        UMSTest::forgetPublishedStates();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("IO_MachinePosition", &m_point);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("diUmsAbDirection", &m_direction);
        m_ums = std::make_unique<MSGITest::CTestThread>("UMS", 13);
        m_manager = std::make_unique<CWindowEncoderManager>(m_ums->get());
        m_manager->setEncoderSize(10);
    }

    void TearDown() override
    {
        // The manager is destroyed on its own thread while that thread still runs, and before the
        // point manager goes. A test that has already reset the manager does no harm, as resetting
        // an empty pointer does nothing.
        m_ums->run([&] { m_manager.reset(); });
        m_ums.reset();
        IOPI::IIOPointMGR::deleteInstance();
        CMessagingFixture::TearDown();
    }

    void addWindow(const std::string& name, unsigned long start, unsigned long stop)
    {
        // The manager takes ownership of the window. Start and stop are both inside it, so 2 to 4
        // is three positions long. Their range is checked by initialize(), not here.
        m_manager->addWindow(name, std::make_unique<CWindow2Encoder>(start, stop));
    }

    // On the main shaft thread, as the subsystem does: the observers' timers belong to it.
    void init()
    {
        // Set before initialize(), so that registrations made by the test later on are already
        // counted.
        m_manager->setMinTimeCB(&m_minTime);
        std::string error;
        bool ok = false;
        m_ums->run([&] { ok = m_manager->initialize(error); });
        ASSERT_TRUE(ok) << error;
    }

    // Waits until the shaft thread has run what was queued before this call. Events that such a
    // job queues itself come behind the empty job, so a test that steps the point from a posted
    // job has to flush twice.
    void flush()
    {
        m_ums->run([] {});
    }

    // The point and the direction input are registered by address, so they are members declared
    // ahead of the manager and outlive it.
    CFakePosition m_point;
    CFakeInput m_direction;
    // Held by pointer so that a test of the real sensor can destroy the fake first: there may be
    // one speed sensor at a time.
    std::unique_ptr<CFakeSpeedSensor> m_sensor{std::make_unique<CFakeSpeedSensor>()};
    CMinTimeRecorder m_minTime;
    std::unique_ptr<MSGITest::CTestThread> m_ums;
    std::unique_ptr<CWindowEncoderManager> m_manager;
    std::vector<SNote> m_log;
};

// The window runs from 8 over the end of the turn to 2: positions 8, 9, 0, 1 and 2, a length of 5.
// Its leaving edge is 3, the position after the stop. Going backward the edges change roles:
// crossing 3 enters the window and crossing 8 leaves it.
TEST_F(UMSWindowEncoderTest, WrappingWindowGeometryAndBackwardEdges)
{
    addWindow("W", 8, 2);
    init();
    CManager2Encoder* w = m_manager->findWindow("W");
    EXPECT_EQ(w->getLength(), 5u);
    // The cast holds because the fixture's addWindow() makes a CWindow2Encoder; a trigger found by
    // name could not be cast this way.
    auto* window = static_cast<CWindow2Encoder*>(w);
    EXPECT_EQ(window->getEnteringEdge()->getIndex(), 8u);
    EXPECT_EQ(window->getLeavingEdge()->getIndex(), 3u);
    for (unsigned long p = 0; p < 10; ++p)
    {
        EXPECT_EQ(w->contains(p), p >= 8 || p <= 2) << p;
    }
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    m_ums->run([&] {
        // With the last argument false the registration itself reports nothing. The first note
        // comes from synchronize(), which at position 5 finds the window left.
        rec.registerWindow("W", true, false);
        m_manager->synchronize(5, true);
        w->onEdge(3, false); // position 2: inside
        w->onEdge(8, false); // position 7: outside
    });
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_FALSE(m_log[0].inWindow);
    EXPECT_EQ(m_log[1], (SNote{"W", true, -1, 0, 1}));
    EXPECT_EQ(m_log[2], (SNote{"W", false, -1, 0, 1}));
    m_ums->run([&] { rec.registerWindow("W", false, false); });
}

// A window from 0 to 9 covers all 10 positions, so it has no edge to cross. It enables no
// position, is not announced to the minimum-time callback, and reports inside at registration
// although the manager has not been synchronised.
TEST_F(UMSWindowEncoderTest, WholeTurnWindowNeverAttachesAndReportsInsideAtOnce)
{
    addWindow("All", 0, 9);
    init();
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    m_ums->run([&] { rec.registerWindow("All", true, true); });
    EXPECT_TRUE(m_point.m_enabled.empty());
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_TRUE(m_log[0].inWindow);
    EXPECT_EQ(m_minTime.added, 0);
    m_ums->run([&] { rec.registerWindow("All", false, false); });
}

// Follows one window through its states: silent before synchronisation, one report when
// synchronised, then one report for each edge crossed in either direction.
TEST_F(UMSWindowEncoderTest, NothingBeforeSynchronisationThenEdgesInOrder)
{
    addWindow("W", 2, 4);
    init();
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    m_ums->run([&] { rec.registerWindow("W", true, true); });
    EXPECT_TRUE(m_log.empty());
    // Edges 2 and 5, each with the position on either side.
    EXPECT_EQ(m_point.m_enabled, (std::set<int32_t>{1, 2, 4, 5}));
    m_point.step(3, 10); // crosses edge 2 unsynchronised: dropped
    flush();
    EXPECT_TRUE(m_log.empty());
    // Level 0: backward, so position 3 decides from 2 (inside).
    m_ums->run([&] { m_manager->synchronize(3, false); });
    // The point stands at 3, but a backward level means that the shaft is about to be at 2, so
    // direction -1 is reported. Both positions lie in the window from 2 to 4, and the answer is
    // inside either way.
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0], (SNote{"W", true, -1, 0, 1}));
    m_log.clear();
    // Several turns queued while the thread is busy: every crossing arrives, in order.
    m_ums->post([&] {
        // The steps run on the thread that also handles the crossings, so none can be handled
        // meanwhile. From 3, three turns forward cross edges 5 and 2 three times, which gives six
        // crossings; one turn backward adds two. All eight wait in the event pool at once, which
        // the high-water mark below confirms.
        m_point.step(30, 10);
        m_point.step(-10, 10);
    });
    flush(); // the steps ran; their crossings queue behind this
    flush();
    ASSERT_EQ(m_log.size(), 8u);
    for (size_t i = 0; i < 6; ++i)
    {
        // Starting inside at 3, the first forward crossing is edge 5, so the even notes are
        // leavings and the odd ones entries.
        EXPECT_EQ(m_log[i].inWindow, i % 2 == 1) << i;
        EXPECT_EQ(m_log[i].direction, 1);
    }
    // Backward, reaching 4 crosses edge 5 and reaching 1 crosses edge 2: the window decides the
    // position reached.
    EXPECT_EQ(m_log[6], (SNote{"W", false, -1, 0, 1}));
    EXPECT_EQ(m_log[7], (SNote{"W", true, -1, 0, 1}));
    // Each event has gone back to the pool once its crossing was handled. An event still in use
    // here would be a leaked slot of a pool that all tests of the process share.
    EXPECT_EQ(UMS::CEncoderEventPool::instance().getInUse(), 0u);
    EXPECT_GE(UMS::CEncoderEventPool::instance().getHighWaterMark(), 8u);
    EXPECT_EQ(m_manager->getLostCrossings(), 0u);
    m_ums->run([&] { rec.registerWindow("W", false, false); });
}

// Two clients share window W and one of them also has the trigger T at 7. Clients are called in
// the order in which they registered, and the positions of an edge stay enabled until the last
// client of its window has gone.
TEST_F(UMSWindowEncoderTest, SubscribersInOrderAndEdgesReleasedAfterTheLast)
{
    addWindow("W", 2, 4);
    m_manager->addWindow("T", std::make_unique<CTrigger2Encoder>(7));
    init();
    CRecorder a(m_log, 1), b(m_log, 2);
    a.setManager(m_manager.get());
    b.setManager(m_manager.get());
    m_ums->run([&] {
        m_manager->synchronize(0, true);
        a.registerWindow("W", true, false);
        b.registerWindow("W", true, false);
        a.registerWindow("T", true, false);
    });
    // Three registrations on two names announce one window: a second client of W does not announce
    // it again.
    EXPECT_EQ(m_minTime.added, 1);
    // From 0 to 8 the shaft crosses edge 2 (entry, clients 1 and 2), edge 5 (leaving, clients 1
    // and 2) and edge 7 (the trigger, client 1): five notes. The trigger sends a single note with
    // inWindow true and no leaving.
    m_point.step(8, 10);
    flush();
    ASSERT_EQ(m_log.size(), 5u);
    EXPECT_EQ(m_log[0].client, 1);
    EXPECT_EQ(m_log[1].client, 2);
    EXPECT_TRUE(m_log[1].inWindow);
    EXPECT_FALSE(m_log[3].inWindow);
    EXPECT_EQ(m_log[4], (SNote{"T", true, 1, 0, 1}));
    m_ums->run([&] { a.registerWindow("W", false, false); });
    // Client 2 still holds W, so positions 1, 2, 4 and 5 stay enabled beside 6 and 7 of the
    // trigger.
    EXPECT_EQ(m_point.m_enabled, (std::set<int32_t>{1, 2, 4, 5, 6, 7}));
    m_ums->run([&] {
        b.registerWindow("W", false, false);
        a.registerWindow("T", false, false);
    });
    EXPECT_TRUE(m_point.m_enabled.empty());
    EXPECT_EQ(m_minTime.removed, 1);
}

// The window covers 5 of 10 positions, half a turn. A client's minimum time of 50000 us is kept as
// 52300 us. Half a turn in that time is a turn in 104600 us, or about 573 rpm, and the expected
// limit of 570 lies just below it.
TEST_F(UMSWindowEncoderTest, MinimumTimeGivesMaximumSpeed)
{
    addWindow("W", 0, 4);
    init();
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    CManager2Encoder* w = m_manager->findWindow("W");
    m_ums->run([&] {
        rec.setWindowMinTime("W", 50000, true); // inactive: not applied
        EXPECT_EQ(w->getMinTimeUs(), 0u);
        rec.registerWindow("W", true, false);
        rec.setWindowMinTime("W", 50000, true);
        EXPECT_EQ(w->getMinTimeUs(), 52300u);
        EXPECT_EQ(w->getMaxSpeed(), 570u);
        EXPECT_TRUE(w->getUseBrake());
        // A minimum time of 0 sets no limit: the speed becomes the largest signed 32-bit value
        // instead of the result of a division by zero.
        rec.setWindowMinTime("W", 0, false);
        EXPECT_EQ(w->getMaxSpeed(), 2147483647u);
        rec.setWindowMaxSpeed("W", 300, false);
        EXPECT_EQ(w->getMaxSpeed(), 300u);
        rec.registerWindow("W", false, false);
    });
    // One for each of the three settings made while registered. The setting made before the
    // registration was not applied and is not reported either.
    EXPECT_EQ(m_minTime.changed, 3);
}

// A failed start must say which value or point is at fault, so the test looks for the name in the
// error text and not just for the false result. With an encoder of 10 the valid positions are 0 to
// 9, which makes 10 the first wrong start or stop.
TEST_F(UMSWindowEncoderTest, InitialisationNamesWhatIsWrong)
{
    // (encoder size, window start, window stop, what the error names)
    const std::vector<std::tuple<unsigned long, unsigned long, unsigned long, std::string>> cases =
        {
            {0, 2, 2, "EncoderSize 0"},
            {10, 10, 2, "Start 10"},
            {10, 2, 10, "Stop 10"},
        };
    const auto initialise = [&](std::string& error) {
        bool ok = true;
        m_ums->run([&] { ok = m_manager->initialize(error); });
        return ok;
    };
    for (const auto& [size, start, stop, text] : cases)
    {
        // The old manager goes on its own thread before the new one is made, so that two never
        // exist together. Each case needs a fresh one, as the size and the windows of the case
        // before would stay in it.
        m_ums->run([&] { m_manager.reset(); });
        m_manager = std::make_unique<CWindowEncoderManager>(m_ums->get());
        m_manager->setEncoderSize(size);
        addWindow("W", start, stop);
        std::string error;
        EXPECT_FALSE(initialise(error));
        EXPECT_NE(error.find(text), std::string::npos) << error;
    }
    for (const char* missing : {"IO_MachinePosition", "diUmsAbDirection"})
    {
        IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(missing);
        m_ums->run([&] { m_manager.reset(); });
        m_manager = std::make_unique<CWindowEncoderManager>(m_ums->get());
        std::string error;
        EXPECT_FALSE(initialise(error));
        EXPECT_NE(error.find(missing), std::string::npos) << error;
        // Put back so that the next round lacks just its own point. The casts are needed because
        // the two branches are pointers to unrelated classes, and the conditional operator wants
        // one common type.
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(
            missing, std::string(missing) == "IO_MachinePosition"
                         ? static_cast<IOPI::IIOPoint*>(&m_point)
                         : static_cast<IOPI::IIOPoint*>(&m_direction));
    }
}

// Crossings while every event of the pool is taken are lost: counted, and said with the pool's
// name; the window decides again at the next crossing it gets.
TEST_F(UMSWindowEncoderTest, CrossingsWhileTheEventPoolIsExhaustedAreCountedAndSaid)
{
    addWindow("W", 2, 4);
    init();
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    m_ums->run([&] {
        m_manager->synchronize(0, true);
        rec.registerWindow("W", true, false);
    });
    UMS::CEncoderEventPool& pool = UMS::CEncoderEventPool::instance();
    // Takes every free slot directly from the pool, so that the next crossing finds none. The
    // slots are raw memory without an event in them and must go back through release().
    std::vector<void*> taken;
    while (pool.getInUse() < pool.getCapacity())
        taken.push_back(pool.allocate());
    // The pool belongs to the process and its count may not start at zero, so the test compares
    // with this value instead of an absolute number.
    const uint32_t exhausted = pool.getExhaustedCount();
    CMDITest::CZoneTraces traces({"UMS"});
    // Positions 1 and 2 are both enabled and both reported, but just the step from 1 to 2 crosses
    // the edge going forward. One crossing needs an event, and one is lost.
    m_point.step(3, 10); // edge 2 crossed forward
    flush();
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_manager->getLostCrossings(), 1u);
    EXPECT_EQ(pool.getExhaustedCount(), exhausted + 1);
    const std::vector<std::string> lines = traces.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "UMS 2 crossing of encoder edge 2 lost: pool UMS_EncoderEvents exhausted "
                        "or queue full");
    for (void* slot : taken)
        pool.release(slot);
    // The client hears that the window is left although it never heard of the entry. Each crossing
    // is decided from the position it reaches and not by toggling the state before, so a lost one
    // does not turn the later answers round.
    m_point.step(3, 10); // edge 5 crossed forward: left
    flush();
    EXPECT_EQ(m_log, (std::vector<SNote>{{"W", false, 1, 0, 1}}));
    m_ums->run([&] { rec.registerWindow("W", false, false); });
}

// Keeps the condition-item messages as tuples of item, fulfilled and needs confirmation. They
// arrive on the thread of the receiver while the test thread calls take(), hence the lock.
class CConditionLog
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver
{
public:
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        states.push_back({message.getConditionItem(), message.getFulFilled(),
                          message.getNeedsUserConfirmation()});
    }
    std::vector<std::tuple<int, bool, bool>> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Hands the entries over and leaves an empty list, so each call returns what came since
        // the one before.
        return std::exchange(states, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::tuple<int, bool, bool>> states;
};

// Calls the two observers from the test thread, as an interrupt source would. Gaining
// synchronisation is seen after a flush of the shaft thread, so it is handled there. Losing it
// throws an error and withdraws the condition item, but does not stop the windows.
TEST_F(UMSWindowEncoderTest, SyncObserversRunOnTheShaftThreadAndALossIsAMachineError)
{
    EXMTest::CRecordingExm exceptions;
    addWindow("W", 2, 4);
    init();
    MSGITest::CTestThread peer("CCV", 20);
    std::unique_ptr<CConditionLog> conditions;
    // The receiver is built on the peer thread, and at the end destroyed there too, while that
    // thread still runs.
    peer.run([&] { conditions = std::make_unique<CConditionLog>(); });
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    m_ums->run([&] { rec.registerWindow("W", true, true); });
    // Reported from another thread with level 0: position 3 decides from 2, inside.
    m_manager->getSyncObserver()->onInterruptData(3, 0);
    flush();
    EXPECT_TRUE(m_manager->isSynchronized());
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0], (SNote{"W", true, -1, 0, 1}));

    m_manager->getSyncLostObserver()->onInterruptData(0, 1);
    OXF::waitAllIdle();
    OXF::waitAllIdle();
    EXPECT_EQ(m_manager->getSyncErrors(), 1u);
    EXPECT_EQ(exceptions.thrownWithIds(),
              (std::vector<std::string>{std::to_string(EXMI::TAV_MainDriveBlocked) + "/" +
                                        std::to_string(EXMI::eSeverityError) + " Sync Error"}));
    // A single entry: not fulfilled, and in need of the user's confirmation. The log existed
    // before the synchronisation above, so gaining it sent no such message.
    EXPECT_EQ(conditions->take(), (std::vector<std::tuple<int, bool, bool>>{
                                      {CCVI::MainShaftPositionSynchronized, false, true}}));
    // The windows keep running.
    m_point.m_position = 3;
    // From 3 the shaft reaches 4, 5 and 6 and crosses edge 5, which adds the second note. Writing
    // m_position directly, as above, places the shaft without reporting a position.
    m_point.step(3, 10);
    flush();
    EXPECT_EQ(m_log.size(), 2u);
    m_ums->run([&] { rec.registerWindow("W", false, false); });
    peer.run([&] { conditions.reset(); });
}

// A machine with the input "diSyncState" is synchronised by polling. The input must be registered
// and 0 before init(), because the fake starts at 1 and would count as synchronised.
TEST_F(UMSWindowEncoderTest, TheSyncInputIsPolledEvery20msUntilItIsSet)
{
    CFakeInput sync;
    sync.m_value = 0;
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("diSyncState", &sync);
    m_point.m_position = 3;
    addWindow("W", 2, 4);
    init();
    EXPECT_TRUE(m_manager->getSyncObserver()->isTimerRunning());
    // Five polling periods with the input at 0 change nothing; a single period after it is set is
    // enough.
    OXF::stepMs(100);
    EXPECT_FALSE(m_manager->isSynchronized());
    sync.m_value = 1;
    OXF::stepMs(20);
    EXPECT_TRUE(m_manager->isSynchronized());
    // The poll path leaves the observer's own flag clear and stops polling.
    EXPECT_FALSE(m_manager->getSyncObserver()->isSynchronized());
    EXPECT_FALSE(m_manager->getSyncObserver()->isTimerRunning());
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("diSyncState");
}

// Receives the windows as messages and keeps them as the same notes the direct callback gives.
// There is no client to tell apart, so the id is 0. It has no lock: the test reads the notes on
// the peer thread that receives them.
class CReachedLog : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override
    {
        notes.push_back({message.getWindowName(), message.getInWindow(), message.getDirection(),
                         static_cast<unsigned long>(message.getWindowTimeUs()), 0});
    }
    std::vector<SNote> notes;
};

// The same window seen from another subsystem: a client on its own thread registers by name with a
// minimum time, and the message bridge registers with the manager for it. The 50000 us become
// 52300 us here as well. An unknown name is refused and counted, and does not disturb the valid
// one.
TEST_F(UMSWindowEncoderTest, WindowsReachTheSystemAsMessages)
{
    addWindow("USC_NeedleStopTop", 2, 4);
    init();
    // Synchronised before the client registers, so that the state at registration is known:
    // position 0 is outside the window from 2 to 4.
    m_ums->run([&] { m_manager->synchronize(0, true); });
    MSGITest::CTestThread peer("USC", 20);
    std::unique_ptr<CReachedLog> log;
    peer.run([&] {
        log = std::make_unique<CReachedLog>();
        log->registerWindow("USC_NeedleStopTop", 50000);
        log->registerWindow("NoSuchWindow");
    });
    OXF::waitAllIdle();
    EXPECT_EQ(m_manager->getMessageBridge()->getRefusedNames(), 1u);
    EXPECT_EQ(m_manager->findWindow("USC_NeedleStopTop")->getMinTimeUs(), 52300u);
    m_point.step(3, 10);
    OXF::waitAllIdle();
    OXF::waitAllIdle();
    peer.run([&] {
        ASSERT_EQ(log->notes.size(), 2u);
        EXPECT_FALSE(log->notes[0].inWindow); // the state at registration
        EXPECT_EQ(log->notes[1].name, "USC_NeedleStopTop");
        EXPECT_TRUE(log->notes[1].inWindow);
        EXPECT_EQ(log->notes[1].direction, 1);
        log.reset();
    });
    OXF::waitAllIdle();
}

// Writes each parameter message as "id=value", which lets a test compare order and content in one
// go. The caller chooses the ids in the constructor.
class CParameterLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    explicit CParameterLog(std::initializer_list<int> ids)
    {
        for (int id : ids)
        {
            subscribe(id, true);
        }
    }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr& parameter = message.getParameter();
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        std::ostringstream line;
        line << parameter->getId() << "=";
        // The value is read by the type that belongs to its id. What is not named here is read as
        // a boolean and appears as 0 or 1, so an id of another type needs a branch of its own.
        if (parameter->getId() == PARI::SRC_PPRINT_POSITION)
        {
            line << value->getFloat();
        }
        else if (parameter->getId() == PARI::TAV_CURRENT_SPEED)
        {
            line << value->getLong();
        }
        else
        {
            line << value->getBool();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line.str());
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

// The position is published as an angle, together with two bits of the absolute position. After
// the first time just the values that changed are sent, and while the drive runs none are.
TEST_F(UMSWindowEncoderTest, PositionPropagationPublishesWhileTheDriveStands)
{
    CFakeInput absolute;
    absolute.m_value = 7;
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("eDI_AbsoluteMachinePosition", &absolute);
    MSGITest::CTestThread peer("SRV", 20);
    std::unique_ptr<CParameterLog> log;
    std::unique_ptr<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender> drive;
    peer.run([&] {
        log = std::make_unique<CParameterLog>(std::initializer_list<int>{
            PARI::SRC_PPRINT_POSITION, PARI::SRC_PPRINT_1, PARI::SRC_PPRINT_2});
        drive = std::make_unique<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender>();
    });
    const std::string angle = std::to_string(PARI::SRC_PPRINT_POSITION) + "=";
    const std::string a = std::to_string(PARI::SRC_PPRINT_1) + "=";
    const std::string b = std::to_string(PARI::SRC_PPRINT_2) + "=";
    m_point.m_position = 5;
    init();
    OXF::waitAllIdle();
    // Once at start whatever the values: 5 of 10 is 180 degrees; 7 mod 4 = 3 sets A and B.
    EXPECT_EQ(log->take(), (std::vector<std::string>{angle + "180", a + "1", b + "1"}));
    OXF::stepMs(300);
    EXPECT_TRUE(log->take().empty()); // unchanged
    absolute.m_value = 2;
    m_point.m_position = 1;
    OXF::stepMs(100);
    // Position 1 of 10 is 36 degrees. The absolute position went from 7 to 2, so the two bits went
    // from 3 to 2: the low one, A, is now 0 and is sent, while B is still 1 and is not.
    EXPECT_EQ(log->take(), (std::vector<std::string>{angle + "36", a + "0"}));

    peer.run([&] { (void)drive->send(1); });
    OXF::waitAllIdle();
    EXPECT_FALSE(m_manager->getPositionPropagation()->isPublishing());
    // Moved while the drive runs: nothing is sent now, but the change is not forgotten. When the
    // drive stands again the angle of position 2, 72 degrees, is published.
    m_point.m_position = 2;
    OXF::stepMs(500);
    EXPECT_TRUE(log->take().empty());
    peer.run([&] { (void)drive->send(0); });
    OXF::waitAllIdle();
    EXPECT_TRUE(m_manager->getPositionPropagation()->isPublishing());
    OXF::stepMs(100);
    EXPECT_EQ(log->take(), (std::vector<std::string>{angle + "72"}));
    peer.run([&] {
        log.reset();
        drive.reset();
    });
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("eDI_AbsoluteMachinePosition");
}

// Covers the window data other subsystems ask for by name and the output that marks the zero
// position for measuring. The data interface exists as long as the manager does.
TEST_F(UMSWindowEncoderTest, WindowDataAndTheProbeOutput)
{
    UMSTest::COutput probe;
    // COutput is a digital and an analog output at once; the cast chooses which of the two is
    // registered.
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("doProbe1",
                                                      static_cast<IOPI::IDigitalOutput*>(&probe));
    addWindow("W", 8, 2);
    addWindow("Zero", 0, 1);
    m_manager->bindConfiguration();
    init();
    UMSI::IWindowData* data = UMSI::IWindowData::getInstance();
    ASSERT_NE(data, nullptr);
    short start = 0, stop = 0;
    EXPECT_TRUE(data->getWindowLimits("W", start, stop));
    EXPECT_EQ(std::make_pair(start, stop), std::make_pair(short{8}, short{2}));
    // Positions 8, 9, 0, 1 and 2. For an unknown name the length is -1, which no real window can
    // have.
    EXPECT_EQ(data->getWindowLength("W"), 5);
    EXPECT_FALSE(data->getWindowLimits("NoSuchWindow", start, stop));
    EXPECT_EQ(data->getWindowLength("NoSuchWindow"), -1);

    // Written 0 when bound, 1 at every forward crossing of edge 0 (where some window needs it).
    EXPECT_TRUE(m_manager->hasProbeOutput());
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    // The window from 0 to 1 has its entering edge at 0, and this registration is what gets that
    // edge reported. W is not registered and would not help, as its edges are 8 and 3.
    m_ums->run([&] { rec.registerWindow("Zero", true, false); });
    // From 0 forward by 12 the shaft passes 0 once and ends at 2, which writes the 1. Back by 4 it
    // crosses the same edge in the other direction and writes nothing. The manager is not
    // synchronised here, so the probe does not depend on that.
    m_point.step(12, 10);
    m_point.step(-4, 10);
    flush();
    EXPECT_EQ(probe.writes(), (std::vector<uint32_t>{0, 1}));
    m_ums->run([&] { rec.registerWindow("Zero", false, false); });
    // Destroyed here, ahead of TearDown(), to see the data interface withdrawn, and before the
    // probe that lives on this test's stack is unregistered.
    m_ums->run([&] { m_manager.reset(); });
    EXPECT_EQ(UMSI::IWindowData::getInstance(), nullptr);
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("doProbe1");
}

// Reads the window table of the machine into a fresh manager and starts it against the fake
// points. This shows that the start and stop of each entry fit the encoder size in the table,
// since initialize() refuses those that do not.
TEST_F(UMSWindowEncoderTest, TheMachineWindowTableLoadsAndResolves)
{
    const char* source = t52test::sourceRoot();
    const std::string file =
        std::string(source != nullptr ? source : ".") + "/data/V/UMS_WindowEncoderManager1.xml";
    // The fixture's manager already has an encoder size of 10, so a new one is made to show that
    // the 144 comes from the file.
    m_ums->run([&] { m_manager.reset(); });
    m_manager = std::make_unique<CWindowEncoderManager>(m_ums->get());
    if (FSAI::IAbstractFactory::getInstance() == nullptr)
    {
        // The factory's probe goes into a folder of the test's own, not the build's data
        // folder.
        WinTestFolder scratch;
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    }
    SERI::CTextFileInput input(file, "", 2, false);
    ASSERT_TRUE(input.isOk());
    input.readComplexType(*m_manager);
    // Asked a second time because the first answer covers opening the file and this one the
    // reading of its content.
    ASSERT_TRUE(input.isOk());
    EXPECT_EQ(m_manager->getEncoderSize(), 144u);
    init();
    for (const char* name : {"USC_NeedleStopTop", "MMP_SpeedMeasuring", "MAC_Stitchcounter",
                             "CCV_NeedleTop", "UMS_ObserveHammer"})
    {
        EXPECT_TRUE(m_manager->hasWindow(name)) << name;
    }
    EXPECT_EQ(m_manager->findWindow("USC_NeedleStopTop")->getLength(), 9u);
    // The name returned here is that of the kind of entry, not of the window: the stitch counter
    // is a trigger at one position.
    EXPECT_STREQ(m_manager->findWindow("MAC_Stitchcounter")->getName(), "UMS_Trigger2Encoder");
}

class CSpeedLog : public UMS::ISpeedMeasureCB
{
public:
    void onSpeedMeasured(unsigned long rpm) override { speeds.push_back(rpm); }
    std::vector<unsigned long> speeds;
};

// Speed is the distance between two measurements divided by the time handed in. The distance is
// taken forward from the last position, and entries into the measuring window tell whether the
// shaft went round in between.
TEST_F(UMSWindowEncoderTest, SpeedMeasuringFromPositionAndEntries)
{
    addWindow("MMP_SpeedMeasuring", 0, 1);
    init();
    CSpeedLog log;
    m_ums->run([&] {
        m_manager->synchronize(0, true);
        m_point.m_position = 2;
        m_sensor->m_speed = 300;
        UMS::CSpeedMeasuring measuring(500, &log, m_ums->get());
        m_point.m_position = 7;
        measuring.measureOver(100); // half a turn of 10 in 100 ms: 300 rpm
        measuring.measureOver(100); // forward, same position, no entry: 0
        m_sensor->m_speed = 0;
        measuring.measureOver(100); // standing: 0 is handed on
        m_sensor->m_speed = 300;
        m_point.m_position = 2;
        measuring.onWindow("MMP_SpeedMeasuring", true, 1, 0, nullptr);
        measuring.onWindow("MMP_SpeedMeasuring", false, 1, 0, nullptr);
        // From 7 over the end of the turn to 2 is 5 positions, half a turn in 200 ms, or 150 rpm.
        // The one entry at 0 lies on this way, so it does not add a turn.
        measuring.measureOver(200); // 7 -> 2 over the window: 5 positions, 150
        m_point.m_position = 3;
        measuring.onWindow("MMP_SpeedMeasuring", true, 1, 0, nullptr);
        measuring.onWindow("MMP_SpeedMeasuring", false, 1, 0, nullptr);
        // From 2 to 3 the window from 0 to 1 is not passed, so the entry can only come from a
        // whole turn. That makes 10 + 1 positions, 1.1 turns in one second, or 66 rpm.
        measuring.measureOver(1000); // 2 -> 3 and a whole turn: 11 positions, 66
    });
    EXPECT_EQ(log.speeds, (std::vector<unsigned long>{300, 0, 0, 150, 66}));
    // Faster than 5000 rpm is dropped: 9 positions in 10 ms.
    m_ums->run([&] {
        // Built while the point still stands at 3, which becomes the start of the measurement.
        // Going on to 2 is then 9 positions forward, 0.9 turns in 10 ms or 5400 rpm.
        UMS::CSpeedMeasuring fast(500, &log, m_ums->get());
        m_point.m_position = 2;
        fast.measureOver(10);
        EXPECT_EQ(fast.getLastSpeed(), 0u);
    });
    EXPECT_EQ(log.speeds.size(), 5u);
}

// The time comes from the timer here and is not handed in. The fourth expiry falls at 800 ms, so
// an expiry comes each 200 ms and the first three hand on nothing.
TEST_F(UMSWindowEncoderTest, SpeedIsMeasuredAtEveryFourthTimerExpiryOverTheTimeThatPassed)
{
    addWindow("MMP_SpeedMeasuring", 0, 1);
    init();
    CSpeedLog log;
    std::unique_ptr<UMS::CSpeedMeasuring> measuring;
    m_sensor->m_speed = 60;
    m_ums->run([&] {
        m_manager->synchronize(0, true);
        measuring = std::make_unique<UMS::CSpeedMeasuring>(500, &log, m_ums->get());
    });
    // 0.8 turns in 800 ms, 60 rpm: measured once, at the fourth expiry.
    for (int i = 1; i <= 8; ++i)
    {
        // One position for each 100 ms is one turn a second. Starting at 0, the 8 steps do not
        // enter the window from 0 to 1 again, so the distance stays 8 positions.
        m_point.step(1, 10);
        OXF::stepMs(100);
        flush();
        EXPECT_EQ(log.speeds.size(), i < 8 ? 0u : 1u) << i;
    }
    EXPECT_EQ(log.speeds, (std::vector<unsigned long>{60}));
    m_ums->run([&] { measuring.reset(); });
}

// The sensor turns the period of the speed input into rpm. A period of 0 gives no speed, and then
// the move detection compares the position at each sample with the one before to tell a slow shaft
// from a standing one.
TEST_F(UMSWindowEncoderTest, SpeedSensorPeriodAndMoveDetection)
{
    EXPECT_EQ(UMS::CSpeedSensorKR::periodToRpm(1), 214566);
    EXPECT_EQ(UMS::CSpeedSensorKR::periodToRpm(0), 0);
    CFakeInput period;
    period.m_value = 0;
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("diUmsSpeed", &period);
    // Has to go before the real sensor is built below.
    m_sensor.reset(); // one speed sensor at a time
    std::unique_ptr<UMS::CSpeedSensorKR> sensor;
    std::string error;
    m_ums->run([&] {
        sensor = std::make_unique<UMS::CSpeedSensorKR>(m_ums->get());
        EXPECT_TRUE(sensor->initialize(error)) << error;
        EXPECT_TRUE(sensor->resolveRelations());
    });
    addWindow("W", 0, 1);
    init();
    m_point.m_position = 3;
    // A zero period: the move detection, sampling every 250 ms, tells creeping from standing.
    m_ums->run([&] { sensor->start(); });
    EXPECT_TRUE(sensor->getMoveDetection()->isIn("idle"));
    OXF::stepMs(250);
    EXPECT_EQ(sensor->getSpeed(), 0);
    // Moved between two samples: at 490 ms the last answer still holds, and at 500 ms the sample
    // sees the new position. One position of 10 in 250 ms would be 24 rpm, so the expected 2 says
    // that the shaft creeps and is not worked out from the distance. The next sample finds the
    // position unchanged and returns to 0.
    m_point.m_position = 4;
    OXF::stepMs(240);
    EXPECT_EQ(sensor->getSpeed(), 0);
    OXF::stepMs(10);
    EXPECT_EQ(sensor->getSpeed(), 2);
    OXF::stepMs(250);
    EXPECT_EQ(sensor->getSpeed(), 0);
    // With a period present the speed follows from the input at once, without waiting for a
    // sample.
    period.m_value = 1;
    EXPECT_EQ(sensor->getSpeed(), 214566);
    m_ums->run([&] { m_manager.reset(); });
    m_ums->run([&] { sensor.reset(); });
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("diUmsSpeed");
}

// No test point "diUmsSpeed" is registered, so initialize() must return false and name it. The
// sensor lives and dies on the shaft thread.
TEST_F(UMSWindowEncoderTest, SpeedSensorWithoutItsPeriodInputFailsTheStep)
{
    m_sensor.reset();
    m_ums->run([&] {
        UMS::CSpeedSensorKR sensor(m_ums->get());
        std::string error;
        EXPECT_FALSE(sensor.initialize(error));
        EXPECT_NE(error.find("diUmsSpeed"), std::string::npos) << error;
    });
}

// A "diActualSpeed" that is not a speed input (here a digital input) fails the step, naming it.
TEST_F(UMSWindowEncoderTest, ASpeedInputOfTheWrongKindFailsTheStep)
{
    m_sensor.reset();
    CFakeInput period;
    CFakeInput wrongKind;
    // The period input is registered as well, otherwise the step would already fail for want of it
    // and not reach the input of the wrong kind.
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("diUmsSpeed", &period);
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("diActualSpeed", &wrongKind);
    m_ums->run([&] {
        UMS::CSpeedSensorKR sensor(m_ums->get());
        std::string error;
        EXPECT_FALSE(sensor.initialize(error));
        EXPECT_EQ(error, "\"diActualSpeed\" is not a usable speed input");
    });
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("diActualSpeed");
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("diUmsSpeed");
}

// Replaces the sending of the speed by a list, so that the decision what to publish can be tested
// without a receiver.
class CPublishLog : public UMS::CSpeedMsgHandler
{
public:
    using CSpeedMsgHandler::CSpeedMsgHandler;
    std::vector<long> published;

protected:
    void publish(long rpm) override { published.push_back(rpm); }
};

// A speed is published when it is 3 rpm away from the last one published, in either direction. The
// leading 0 comes from start(). Then 100 is sent, 102 is 2 away and held back, 103 is sent, 101 is
// held back, and 100 is sent. The comparison is with the published speed and not with the last
// measured one: from 102 to 103 is just 1.
TEST_F(UMSWindowEncoderTest, SpeedPublicationWithHysteresis)
{
    addWindow("MMP_SpeedMeasuring", 0, 1);
    init();
    m_ums->run([&] {
        CPublishLog handler(m_ums->get());
        handler.start();
        for (unsigned long rpm : {100UL, 102UL, 103UL, 101UL, 100UL})
        {
            handler.onSpeedMeasured(rpm);
        }
        EXPECT_EQ(handler.published, (std::vector<long>{0, 100, 103, 100}));
    });
}

} // namespace
