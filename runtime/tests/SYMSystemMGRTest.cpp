// The system manager with recording managers on real framework threads and the virtual clock:
// boot order, relation reordering, fatal errors, late tokens, the mode master, run-mode
// changes and termination (also while booting).
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYMI/IChangeRunModeCB.h"
#include "runtime/SYMI/ISubSystemMGR.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSBTestSupport.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The calls of all managers of one test, in the order they happened.
class CallLog
{
public:
    // Called from the threads of all managers, so the order of the entries is the order in which
    // they got the lock.
    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(entry);
    }
    // The entries that end with one of the given operations, in order.
    std::vector<std::string> only(const std::vector<std::string>& operations) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        // An entry matches when it ends with the operation and a space stands right before it. So
        // "calibrate" finds "A calibrate" but not "A post-calibrate", where a hyphen precedes it,
        // and "terminate" does not find "A prepare-terminate".
        for (const auto& entry : m_entries)
            for (const auto& op : operations)
                if (entry.size() > op.size() &&
                    entry.compare(entry.size() - op.size(), op.size(), op) == 0 &&
                    entry[entry.size() - op.size() - 1] == ' ')
                    out.push_back(entry);
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }
    // Compares the whole entry, manager name included, unlike only().
    int count(const std::string& entry) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count(m_entries.begin(), m_entries.end(), entry));
    }

private:
    // Mutable so that the const readers can lock it too.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// Logs what the system manager tells a mode master. It keeps a reference to the log, and the
// system manager is given a bare pointer to it, so both must outlive their use.
class ModeMaster : public SYMI::IChangeRunModeCB
{
public:
    ModeMaster(const char* name, CallLog& log) : m_name(name), m_log(log) {}
    void onRunModeChangeRejected() override { m_log.add(m_name + " rejected"); }
    void onSystemStarted() override { m_log.add(m_name + " started"); }
    void onRunModeChanged(SYMI::ERunModes mode, SYMI::ESYMISubModes sub) override
    {
        // The mode name comes last, as in a manager's "enter" entry, so only() finds both with the
        // same text.
        m_log.add(m_name + " changed " + SYMI::getRunModeName(mode, sub));
    }

private:
    std::string m_name;
    CallLog& m_log;
};

// Records every call with its name; checks that each runs on the manager's own thread.
class RecordingMGR : public SYMI::ISubSystemMGR
{
public:
    RecordingMGR(const char* name, CallLog& log, std::atomic<int>& wrongThread)
        : m_name(name), m_log(log), m_wrongThread(wrongThread)
    {
    }

    const char* getName() const override { return m_name.c_str(); }
    unsigned getPriority() const override { return 20; }

    void doCreateSubSystem() override { record("create"); }
    bool doResolveRelations() override
    {
        record("resolve");
        // Asked from inside the resolve step, on this manager's thread; the requests are handled
        // while the phase is still going on.
        for (RecordingMGR* other : requests)
            SYM::CSystemMGR::getInstance()->resolveRelation(other);
        return true;
    }
    bool doReadConfiguration() override
    {
        record("read");
        // False fails this manager's step, which stops the boot.
        return readConfigurationResult;
    }
    void doInitialize(SYMI::CStepTokenPtr token) override
    {
        record("initialise");
        // Registering inside the initialise step makes the order of the managers decide which
        // master comes first.
        if (modeMaster != nullptr)
            SYM::CSystemMGR::getInstance()->registerModeMaster(modeMaster);
        // A kept copy leaves the step open after this method returns. Without it the parameter is
        // the last thing here that holds the token.
        if (keepInitializeToken)
            keptToken = token;
    }
    void doCalibrate(SYMI::CStepTokenPtr) override { record("calibrate"); }
    void doPostCalibrate(SYMI::CStepTokenPtr) override { record("post-calibrate"); }
    void onSystemInitialized() override { record("initialised"); }
    void onSystemCalibrated() override { record("calibrated"); }
    void onFatalError() override { record("fatal"); }
    void doShutdown() override { record("shutdown"); }
    void onEnterRunMode(SYMI::ERunModes mode, SYMI::ESYMISubModes sub,
                        SYMI::CStepTokenPtr token) override
    {
        record("enter " + SYMI::getRunModeName(mode, sub));
        // Works like the initialise token: the mode change cannot move past this manager until the
        // test clears keptToken.
        if (keepEnterToken)
            keptToken = token;
    }
    void doStart() override { record("start"); }
    void onPrepareModeChange() override { record("prepare"); }
    void doPrepareTerminate(SYMI::CStepTokenPtr) override { record("prepare-terminate"); }
    void doTerminate() override { record("terminate"); }

    // Set by the test before the boot.
    bool readConfigurationResult = true;
    bool keepInitializeToken = false;
    bool keepEnterToken = false;
    SYMI::IChangeRunModeCB* modeMaster = nullptr;
    std::vector<RecordingMGR*> requests;
    // Written on the manager's thread inside a step, released by the test once that step has
    // run (the framework's idle wait orders the two).
    SYMI::CStepTokenPtr keptToken;

private:
    void record(const std::string& what)
    {
        // Only counted here, on whichever thread made the call; the tests compare the sum with 0
        // at their end.
        if (OMThread::getCurrentThread() != getThread())
            ++m_wrongThread;
        m_log.add(m_name + " " + what);
    }

    std::string m_name;
    CallLog& m_log;
    std::atomic<int>& m_wrongThread;
};

class SYMSystemMGR : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }

    void SetUp() override
    {
        // With the virtual clock, time-outs pass when a test steps the ticks, so the pauses of a
        // shutdown cost no real time.
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        ASSERT_TRUE(OXF::start(true));
        THM::CThreadMGR::createInstance();
        SYM::CSystemMGR::createInstance();
    }

    void TearDown() override
    {
        // Joinable means that boot() ran and the test has not ended the system itself. Destroying
        // a joinable std::thread would end the process.
        if (m_waiter.joinable())
            terminateAndWait();
        THM::CThreadMGR::deleteInstance();
        OXF::end();
    }

    // Made, given a thread and registered as the start-up routine does; owned by its runner.
    RecordingMGR* add(const char* name)
    {
        auto* manager = new RecordingMGR(name, m_log, m_wrongThread);
        SYMI::registerThreadOwner(manager);
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
        return manager;
    }

    // Ends registration; the system boots as far as it can.
    void boot()
    {
        SYM::CSystemMGR::postSubSystemsRegistered();
        // waitUntilTerminated() blocks, so it gets a thread of its own while the test thread goes
        // on to drive the clock.
        m_waiter = std::thread([this] {
            SYM::CSystemMGR::waitUntilTerminated();
            m_terminated = true;
        });
        // After this the log has settled: either the boot is complete, or it is held up by a kept
        // token or a failed step.
        OXF::waitAllIdle();
    }

    void terminateAndWait()
    {
        // May repeat an earlier request, as in
        // TerminationWhileBootingWaitsForTheRunningStepAndEndsEveryManager. The calls expected
        // there show that each manager is still ended just once.
        SYM::CSystemMGR::requestTermination();
        // 5 ms per manager and the 500 ms pause, in virtual time.
        for (int tick = 0; tick < 1000 && !m_terminated; ++tick)
            OXF::stepTicks(1);
        // Leaves m_waiter no longer joinable, which keeps TearDown() from ending the system a
        // second time.
        m_waiter.join();
        EXPECT_TRUE(m_terminated);
    }

    CallLog m_log;
    std::atomic<int> m_wrongThread{0};
    // Written by the waiter thread and polled by the test thread between ticks, hence atomic.
    std::atomic<bool> m_terminated{false};
    std::thread m_waiter;
};

using Calls = std::vector<std::string>;

// The texts of one zone, as "<level> <channel> <text>".
class CZoneCapture : public TCSI::CTraceZone::ISink
{
public:
    // The sink is one setting for all zones. The destructor sets it to null and does not bring
    // back an earlier sink, so captures must not overlap.
    explicit CZoneCapture(const char* zone) : m_zone(zone) { TCSI::CTraceZone::setSink(this); }
    ~CZoneCapture() override { TCSI::CTraceZone::setSink(nullptr); }

    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int level,
                   int channel) override
    {
        // For any other zone out stays as the caller passed it, and nothing is captured.
        if (m_zone != zone.getName())
            return;
        auto* writer =
            new CLineWriter(*this, std::to_string(level) + " " + std::to_string(channel) + " ");
        out = RcPtr<BTI::ITypedWriter>(writer);
    }
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    class CLineWriter : public MSBTest::CTextWriter
    {
    public:
        CLineWriter(CZoneCapture& owner, std::string prefix)
            : m_owner(owner), m_prefix(std::move(prefix))
        {
        }
        // The text is complete only when the last reference to the writer goes, so this is where
        // the line is stored. The capture must therefore outlive its writers.
        ~CLineWriter() override
        {
            std::lock_guard<std::mutex> lock(m_owner.m_mutex);
            m_owner.m_lines.push_back(m_prefix + text);
        }

    private:
        CZoneCapture& m_owner;
        std::string m_prefix;
    };

    std::string m_zone;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

const TCSI::CTraceZone* findZone(const std::string& name)
{
    // Guards the walk through the list only. The zone is used after the lock is released, so it
    // has to stay alive on its own.
    CMutexGuard guard(TCSI::CTraceZone::getZoneListMutex());
    for (const TCSI::CTraceZone* zone : TCSI::CTraceZone::getZoneList())
        if (name == zone->getName())
            return zone;
    return nullptr;
}

TEST_F(SYMSystemMGR, TheFirstRegistrationWritesTheStartBannerToZoneSYM)
{
    for (const char* name : {"SYM", "MMU"})
    {
        const TCSI::CTraceZone* zone = findZone(name);
        ASSERT_NE(zone, nullptr) << name;
        EXPECT_EQ(zone->getConfiguredLevel(), TCSI::eWarning) << name;
    }
    // The list hands out const zones, but changing the level needs a mutable one.
    auto* sym = const_cast<TCSI::CTraceZone*>(findZone("SYM"));
    CZoneCapture capture("SYM");
    // The zone is configured for warnings, so the banner needs the level raised. This and the
    // capture have to be in place before the first add(), which is what writes the banner.
    sym->setLevel(TCSI::eInfo);
    add("A");
    // A second registration, to show that the banner is not written again.
    add("B");
    // Lets pending work finish before the level goes back, so a late line would still be caught.
    OXF::waitAllIdle();
    sym->resetLevel();
    EXPECT_EQ(
        capture.lines(),
        (Calls{"4 16 " + std::string(78, '+'), "4 16 +++++++ Starting Application +++++++",
               "4 16 +++++++ " + SYM::CSystemMGR::getInstance()->getVersion()->toLongString() +
                   " +++++++"}));
    // Needed for the clean-up: TearDown() ends the system only if boot() has started the waiter.
    boot();
}

TEST_F(SYMSystemMGR, BootsPhaseByPhaseInRegistrationOrderAndTerminatesInReverse)
{
    add("A");
    add("B");
    add("C");
    EXPECT_TRUE(SYM::CSystemMGR::getInstance()->isSubSystemRegistered("B"));
    EXPECT_FALSE(SYM::CSystemMGR::getInstance()->isSubSystemRegistered("D"));
    EXPECT_EQ(SYM::CSystemMGR::getInstance()->getVersion()->toString(), "EmulatorKR7_V28.45.90");
    boot();
    // All managers finish a phase before the first one enters the next, and within a phase they
    // run in the order of registration.
    EXPECT_EQ(
        m_log.only({"create", "resolve", "read", "initialise", "calibrate", "post-calibrate"}),
        (Calls{"A create", "B create", "C create", "A resolve", "B resolve", "C resolve", "A read",
               "B read", "C read", "A initialise", "B initialise", "C initialise", "A calibrate",
               "B calibrate", "C calibrate", "A post-calibrate", "B post-calibrate",
               "C post-calibrate"}));
    for (const char* name : {"A", "B", "C"})
    {
        EXPECT_EQ(m_log.count(std::string(name) + " initialised"), 1);
        // One boot makes this call twice to each manager, so an onSystemCalibrated() must cope
        // with being called again.
        EXPECT_EQ(m_log.count(std::string(name) + " calibrated"), 2);
    }
    terminateAndWait();
    // Goes backwards in two passes: each manager gets its shutdown and prepare-terminate together,
    // and terminate starts only after the last manager has been prepared.
    EXPECT_EQ(
        m_log.only({"shutdown", "prepare-terminate", "terminate"}),
        (Calls{"C shutdown", "C prepare-terminate", "B shutdown", "B prepare-terminate",
               "A shutdown", "A prepare-terminate", "C terminate", "B terminate", "A terminate"}));
    EXPECT_EQ(m_wrongThread, 0);
}

TEST_F(SYMSystemMGR, RelationRequestMovesTheRequestedManagerAheadOfTheRequester)
{
    RecordingMGR* a = add("A");
    RecordingMGR* b = add("B");
    RecordingMGR* c = add("C");
    // B comes before C by registration, so this request has to move C in front of B.
    b->requests = {c};
    // A request for a manager already ahead changes nothing.
    c->requests = {a};
    boot();
    // The phase in which the requests are made still runs in the old order; the new one, A C B,
    // applies from the read phase on.
    EXPECT_EQ(m_log.only({"resolve"}), (Calls{"A resolve", "B resolve", "C resolve"}));
    EXPECT_EQ(m_log.only({"read"}), (Calls{"A read", "C read", "B read"}));
    EXPECT_EQ(m_log.only({"post-calibrate"}),
              (Calls{"A post-calibrate", "C post-calibrate", "B post-calibrate"}));
    terminateAndWait();
    // Termination reverses the new order, not the order of registration.
    EXPECT_EQ(m_log.only({"terminate"}), (Calls{"B terminate", "C terminate", "A terminate"}));
}

TEST_F(SYMSystemMGR, FailedReadConfigurationStopsBootAndEveryManagerHearsOnItsThread)
{
    add("A");
    add("B")->readConfigurationResult = false;
    add("C");
    boot();
    // C does not read and nobody initialises: the failure of B stops the phase where it stands.
    EXPECT_EQ(m_log.only({"read", "initialise"}), (Calls{"A read", "B read"}));
    // A had already finished its step and C had not begun, yet each is told, once.
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(m_log.count(std::string(name) + " fatal"), 1) << name;
    EXPECT_EQ(m_wrongThread, 0);
    // Only termination leaves; runners that never ran skip the shutdown.
    terminateAndWait();
    EXPECT_EQ(m_log.only({"shutdown", "prepare-terminate", "terminate"}),
              (Calls{"C prepare-terminate", "B prepare-terminate", "A prepare-terminate",
                     "C terminate", "B terminate", "A terminate"}));
}

namespace
{

// Kept at file level because the observer is a plain function and has no object to store its
// reasons in.
std::mutex g_fatalReasonsMutex;
std::vector<std::string> g_fatalReasons;

// As the program does: notes why and asks for termination.
void endOnFatalError(const std::string& reason)
{
    {
        // The inner block releases the lock before the termination request, so no call into the
        // system manager is made with the mutex held.
        std::lock_guard<std::mutex> lock(g_fatalReasonsMutex);
        g_fatalReasons.push_back(reason);
    }
    SYM::CSystemMGR::requestTermination();
}

} // namespace

TEST_F(SYMSystemMGR, AFailedStepTellsTheObserverWhoFailedWhereAndTheObserverEndsTheSystem)
{
    // The list outlives a single test, so reasons from an earlier one have to go before the
    // observer is set.
    g_fatalReasons.clear();
    SYM::CSystemMGR::setFatalErrorObserver(&endOnFatalError);
    add("A");
    add("B")->readConfigurationResult = false;
    add("C");
    boot();
    // Nobody else asks for termination: the observer's request ends the system.
    for (int tick = 0; tick < 1000 && !m_terminated; ++tick)
        OXF::stepTicks(1);
    // Joined here because terminateAndWait() would add a request of its own and hide a missing one
    // from the observer.
    m_waiter.join();
    // The observer is set through a static call and would otherwise still be called in later
    // tests.
    SYM::CSystemMGR::setFatalErrorObserver(nullptr);
    EXPECT_TRUE(m_terminated);
    std::lock_guard<std::mutex> lock(g_fatalReasonsMutex);
    // Exactly one reason is expected, naming the manager and the phase. A and C hear of the error
    // too but add none.
    EXPECT_EQ(g_fatalReasons, (Calls{"B failed its step in ReadingConfiguration"}));
    EXPECT_EQ(m_log.only({"terminate"}), (Calls{"C terminate", "B terminate", "A terminate"}));
}

TEST_F(SYMSystemMGR, TokenReleasedLateFromAnotherThreadGatesTheNextManager)
{
    RecordingMGR* a = add("A");
    a->keepInitializeToken = true;
    add("B");
    boot();
    // The system is idle and A has returned from its step, but its token is still held, so B must
    // not have begun.
    EXPECT_EQ(m_log.only({"initialise"}), (Calls{"A initialise"}));
    // The join makes sure the release has happened before the wait below looks for idle threads.
    std::thread([a] { a->keptToken = nullptr; }).join();
    OXF::waitAllIdle();
    EXPECT_EQ(m_log.only({"initialise", "calibrate"}),
              (Calls{"A initialise", "B initialise", "A calibrate", "B calibrate"}));
}

TEST_F(SYMSystemMGR, FirstModeMasterStaysAndOnlyItChangesModes)
{
    ModeMaster first("M1", m_log);
    ModeMaster second("M2", m_log);
    add("A")->modeMaster = &first;
    // A initialises before B, so this master registers second and is turned down.
    add("B")->modeMaster = &second;
    boot();
    EXPECT_EQ(m_log.count("M1 started"), 1);
    EXPECT_EQ(m_log.count("M2 started"), 0);
    ModeMaster late("M3", m_log);
    // A registration after the boot is no way to take over either.
    SYM::CSystemMGR::getInstance()->registerModeMaster(&late);
    // The last argument says who is asking. Neither second nor late is the master, so no manager
    // may enter these modes.
    SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(SYMI::Service, SYMI::Default, &second);
    SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(SYMI::Setup, SYMI::Default, &late);
    // Without this wait the empty result below could just mean that the requests were still
    // queued.
    OXF::waitAllIdle();
    EXPECT_EQ(m_log.only({"Service", "Setup"}), Calls{});
    SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(SYMI::Embroidery, SYMI::Default, &first);
    OXF::waitAllIdle();
    EXPECT_EQ(m_log.only({"Embroidery"}),
              (Calls{"A enter Embroidery", "B enter Embroidery", "M1 changed Embroidery"}));
}

TEST_F(SYMSystemMGR, TwoRunModeChangesPrepareBackwardsEnterForwardsThenStart)
{
    ModeMaster master("M", m_log);
    add("A")->modeMaster = &master;
    add("B");
    add("C");
    boot();
    // The mode master's "changed" calls end with the mode names too.
    const Calls operations{"prepare", "Sewing::UserSewing", "Service::TestMainMotor"};
    // The first change after a boot brings no prepare calls, as there is no run mode to leave yet.
    SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(SYMI::Sewing, SYMI::UserSewing, &master);
    OXF::waitAllIdle();
    EXPECT_EQ(m_log.only(operations),
              (Calls{"A enter Sewing::UserSewing", "B enter Sewing::UserSewing",
                     "C enter Sewing::UserSewing", "M changed Sewing::UserSewing"}));
    // Now there is a mode to leave: the managers prepare in the order C, B, A and then enter in
    // the order A, B, C. The master hears of the change after the last one has entered.
    SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(SYMI::Service, SYMI::TestMainMotor,
                                                           &master);
    OXF::waitAllIdle();
    // The log is not cleared in between, so the entries of the first change come first again.
    EXPECT_EQ(m_log.only(operations),
              (Calls{"A enter Sewing::UserSewing", "B enter Sewing::UserSewing",
                     "C enter Sewing::UserSewing", "M changed Sewing::UserSewing", "C prepare",
                     "B prepare", "A prepare", "A enter Service::TestMainMotor",
                     "B enter Service::TestMainMotor", "C enter Service::TestMainMotor",
                     "M changed Service::TestMainMotor"}));
    // Each change starts every manager once.
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(m_log.count(std::string(name) + " start"), 2) << name;
    EXPECT_EQ(m_wrongThread, 0);
}

TEST_F(SYMSystemMGR, RequestDuringAChangeIsRejectedWhoeverAsksAndTheChangeGoesOn)
{
    ModeMaster master("M", m_log);
    ModeMaster other("X", m_log);
    add("A")->modeMaster = &master;
    RecordingMGR* b = add("B");
    // Keeps the change open at B, after A has entered, so that the next requests arrive in the
    // middle of it.
    b->keepEnterToken = true;
    boot();
    SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(SYMI::Embroidery, SYMI::Default,
                                                           &master);
    OXF::waitAllIdle();
    // Even the registered master is refused while a change is running.
    SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(SYMI::Setup, SYMI::Default, &master);
    SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(SYMI::Setup, SYMI::Default, &other);
    OXF::waitAllIdle();
    EXPECT_EQ(m_log.count("M rejected"), 1);
    EXPECT_EQ(m_log.count("X rejected"), 1);
    // Closes the step of B, and the change that was held up runs to its end.
    b->keptToken = nullptr;
    OXF::waitAllIdle();
    // No manager enters Setup, so a rejected request is dropped and not carried out later.
    EXPECT_EQ(m_log.only({"Embroidery", "Setup"}),
              (Calls{"A enter Embroidery", "B enter Embroidery", "M changed Embroidery"}));
}

TEST_F(SYMSystemMGR, TerminationWhileBootingWaitsForTheRunningStepAndEndsEveryManager)
{
    RecordingMGR* a = add("A");
    // Stops the boot at A's initialise step, with B waiting behind it.
    a->keepInitializeToken = true;
    add("B");
    boot();
    SYM::CSystemMGR::requestTermination();
    OXF::waitAllIdle();
    // The runner of A is initialising, B's is still booting.
    EXPECT_EQ(m_log.only({"prepare-terminate"}), Calls{});
    // Until A's step ends the termination cannot go on; this release sets it going.
    a->keptToken = nullptr;
    terminateAndWait();
    // B never started running, so it is prepared without a shutdown and ahead of A, which has to
    // finish its step first. The terminate calls then follow in the usual reverse order.
    EXPECT_EQ(m_log.only({"initialise", "shutdown", "prepare-terminate", "terminate"}),
              (Calls{"A initialise", "B prepare-terminate", "A shutdown", "A prepare-terminate",
                     "B terminate", "A terminate"}));
}

// A step that gives up as soon as it sees the machine asked to end (as a script being read
// does) reports its failure from another thread, at once: the request is already in the system
// manager's queue ahead of that report, so the boot is terminated, never taken to have failed.
// The watcher spins so that it sees the request the moment it is made; the system is booted
// and ended many times over, because which thread gets there first differs from run to run.
TEST_F(SYMSystemMGR, AStepThatStopsAtTheTerminationRequestIsNoFatalError)
{
    SYM::CSystemMGR::setFatalErrorObserver(&endOnFatalError);
    // Resets the observer on every way out, since a failing ASSERT returns from the test at once.
    struct ObserverReset
    {
        ~ObserverReset() { SYM::CSystemMGR::setFatalErrorObserver(nullptr); }
    } observerReset;
    for (int round = 0; round < 200; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0)
        {
            // The last round has already joined m_waiter, so this takes down the framework without
            // ending the system again.
            TearDown();
            SetUp();
            // All rounds share one fixture object, so the log and the flag still hold the last
            // round's results.
            m_log.clear();
            m_terminated = false;
        }
        g_fatalReasons.clear();
        RecordingMGR* a = add("A");
        a->keepInitializeToken = true;
        add("B");
        boot();
        // Moves the token out of the manager: with keptToken cleared, this local pointer is the
        // holder the watcher later clears.
        SYMI::CStepTokenPtr token = a->keptToken;
        a->keptToken = nullptr;
        // Checked before the watcher exists, because a return with a joinable std::thread in scope
        // would end the process.
        ASSERT_TRUE(token.get() != nullptr);
        std::atomic<bool> watching{false};
        std::thread watcher([&] {
            watching = true;
            while (!SYM::CSystemMGR::isTerminationRequested())
            {
            }
            // Fails before letting go; after a failure the release reports nothing more.
            token.get()->fail();
            token = nullptr;
        });
        // Waits until the watcher is really running, so that the request meets a thread that is
        // already spinning.
        while (!watching)
            std::this_thread::yield();
        SYM::CSystemMGR::requestTermination();
        // The failure is in before virtual time moves on.
        watcher.join();
        terminateAndWait();
        std::lock_guard<std::mutex> lock(g_fatalReasonsMutex);
        // The request was queued first, so the failure that follows must reach neither the
        // observer nor the managers as a fatal error.
        ASSERT_EQ(g_fatalReasons, Calls{});
        ASSERT_EQ(m_log.count("A fatal"), 0);
        ASSERT_EQ(m_log.only({"terminate"}), (Calls{"B terminate", "A terminate"}));
    }
}

TEST_F(SYMSystemMGR, TerminationBeforeRegistrationEndsCreatesNothing)
{
    add("A");
    // Asked for before registration has ended, so the request is already waiting when boot() lets
    // the system go on.
    SYM::CSystemMGR::requestTermination();
    // Registering a manager must still work after the request.
    add("B");
    boot();
    terminateAndWait();
    // Nothing was created, so nothing is prepared or terminated either; terminateAndWait() has
    // checked that the system came to its end all the same.
    EXPECT_EQ(m_log.only({"create", "prepare-terminate", "terminate"}), Calls{});
}

} // namespace
