// The presser foot recognition's manager and chart on the manager's own thread in virtual time:
// booted as the system manager boots them, over the fake optical sensor and a persistence that
// holds the shipped configuration and foot sets, with a length measurement that only keeps its
// clients. Peers on their own thread send drive states, parameters and change requests, and a
// log records what is published for the foot. One sensing step runs every 100 ms.
#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStatus.h"
#include "io/IOP/CIOPointMGR.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "presser_foot/PFRKR7/CPresserFootRecognition.h"
#include "presser_foot/PFRKR7/CPresserFootRecognitionMGR.h"
#include "presser_foot/PFRKR7/PFRKR7Events.h"
#include "presser_foot/tests/PFRTestSupport.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/tests/LMSFumTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace PFRRecognition
{

using LMSFumTest::CStepWatch;
using PFRKR7::CPresserFootRecognition;
using PFRKR7::CPresserFootRecognitionMGR;
using PFRTest::Lines;
using SensorsInputsTest::objectOf;
using SensorsInputsTest::shippedText;

// storeFootSets turns each name into the record "TAV_PFT_<name>" and reads it from the shipped
// file "data/V/TAV_PFT_<name>1.xml", so a foot added here needs such a file. For example "5E"
// gives the record "TAV_PFT_5E".
const char* const FEET[] = {"FAMILY",      "1A",  "2B", "SideMotion", "EmbroideryA",
                            "EmbroideryB", "5E",  "6F", "FAMILY7",    "7D",
                            "9XZ",         "ZLT", "LMS"};

// Belongs to the peer thread: SetUp makes it inside m_peer->run, TearDown destroys it there, and
// tests reach its senders through peers().
struct CPeers
{
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender drive;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
    // A test that wants to see another parameter published has to add its id here.
    PFRTest::CLog log{PARI::SEW_LAST_NPX_PENETRATION,          PARI::TAV_PRESSER_FOOT_NAME,
                      PARI::TAV_PRESSER_FOOT_OPTIC_RECOGNIZED, PARI::TAV_PRESSER_FOOT_WIDTH_RANGE,
                      PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES,   PARI::TAV_PRESSER_FOOT_RECOGNIZED,
                      PARI::TAV_PRESSER_FOOT_WARNING_LEVEL,    PARI::TAV_THREADLESS_STITCHING};
    // Present while made: a fabric feed X and an embroidery module announce themselves so.
    std::unique_ptr<FFXI::CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedSender> feedX;
    std::unique_ptr<EMCI::CMsgEMCEbyStitchingStatus::CMsgEMCEbyStitchingStatusSender> embroidery;
};

// A test registers the points with addPoints, calls boot, sets m_optics and then moves time with
// periods. The points come first because doResolveRelations fails without the sensor. With both
// selects, the first step after boot takes no reading and each code then takes four, so two
// agreeing codes need 1 + 4 + 4 = 9 periods after boot and 8 for a later change. Most period
// counts in the tests follow from this.
class PFRRecognitionTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // Done here and again in TearDown, so that parameters published by one test are not still
        // remembered in the next.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        THM::CThreadMGR::createInstance();
        {
            // The factory's probe goes into a folder of the test's own, not the build's data
            // folder.
            WinTestFolder scratch;
            FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        }
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        m_persistence = std::make_unique<pubset::CMemoryPersistence>();
        m_lms = std::make_unique<PFRTest::CFakeLengthMeasurementMGR>();
        m_peer = std::make_unique<MSGITest::CTestThread>("Peers", 20);
        m_peer->run([this] { m_peers = std::make_unique<CPeers>(); });
        std::string pattern = (std::filesystem::temp_directory_path() / "pfrtest.XXXXXX").string();
        // mkdtemp writes the unique name over the six X characters in place, so pattern holds the
        // real folder path from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }

    void TearDown() override
    {
        // The manager goes first, while the measurement, the persistence, the I/O points and the
        // peers it works with still exist. After a test that terminated it itself this does
        // nothing.
        terminate();
        // Leaves the drive state at 0, whatever the test sent last.
        peers([](CPeers& p) { p.drive.send(0); });
        // The senders and the log are destroyed on the thread that made them, so this must come
        // before m_peer itself is reset.
        m_peer->run([this] { m_peers.reset(); });
        m_peer.reset();
        m_lms.reset();
        m_persistence.reset();
        IOPI::IIOPointMGR::deleteInstance();
        FSAI::IAbstractFactory::deleteInstance();
        THM::CThreadMGR::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        // With the error code given, a failed removal is ignored instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        CMessagingFixture::TearDown();
    }

    // The path stays the same through one test, so a choice kept by one run of the manager is
    // found by the next run after terminate and boot.
    std::string userFootFile() const { return m_folder + "/pfruserfoot.xml"; }

    // The shipped configuration with the replacements given (text to find, text to put).
    void storeConfiguration(const std::vector<std::pair<std::string, std::string>>& changes)
    {
        std::string text = objectOf(shippedText("data/V/PFRKR7_CPresserFootRecognition1.xml"));
        for (const auto& [from, to] : changes)
        {
            // Replaces the first occurrence only, in the text as the earlier changes left it. A
            // text that is not found fails the test; otherwise a change in the shipped file would
            // let the test run on with an unmodified configuration.
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        // A temporary recognition object serves as the converter from XML to the binary record. It
        // is built on the manager's thread, so makeManager has to come before this function.
        onPfr([&] {
            CPresserFootRecognition configuration(m_manager->getThread());
            ASSERT_EQ(pubset::readXml(text, configuration), SERI::IStreamer::eOk);
            m_persistence->records[CPresserFootRecognition::className] =
                pubset::writeBinary(configuration);
        });
    }

    // The records are keyed without the "1" that ends the file's name, and this is the key a test
    // uses to take a set away, as with "TAV_PFT_6F".
    void storeFootSets()
    {
        for (const char* foot : FEET)
        {
            const std::string name = std::string("TAV_PFT_") + foot;
            PARI::CParamSetPacker set(name);
            ASSERT_EQ(pubset::readXml(objectOf(shippedText("data/V/" + name + "1.xml")), set),
                      SERI::IStreamer::eOk)
                << name;
            m_persistence->records[name] = pubset::writeBinary(set);
        }
    }

    // The registrations belong to the I/O point manager and not to the recognition, so one call
    // serves several boots within a test. Without withLed2 the LED2 select stays unregistered and
    // the recognition has to work with the shorter code.
    void addPoints(bool withLed2 = true)
    {
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        points->registerIOPoint(CPresserFootRecognition::SIGNAL_NAME, &m_optics);
        points->registerIOPoint(CPresserFootRecognition::CD_SELECT_NAME, &m_optics.cdSelect);
        if (withLed2)
            points->registerIOPoint(CPresserFootRecognition::LED2_SELECT_NAME,
                                    &m_optics.led2Select);
    }

    // The fixture owns the manager through a plain pointer and terminate deletes it, so terminate
    // has to run before this is called a second time.
    void makeManager()
    {
        m_manager = new CPresserFootRecognitionMGR();
        SYMI::registerThreadOwner(m_manager);
        CPresserFootRecognitionMGR::setInstance(m_manager);
        m_pfr = std::make_unique<MSGITest::CThreadRunner>(m_manager->getThread());
    }

    // Create, resolve and read as the system manager runs them; false at the first that fails.
    bool
    bootToReadConfiguration(const std::vector<std::pair<std::string, std::string>>& changes = {})
    {
        // The manager comes first because storeConfiguration needs its thread; both kinds of
        // record are in place before doReadConfiguration runs.
        makeManager();
        storeConfiguration(changes);
        storeFootSets();
        bool ok = false;
        onPfr([&] {
            m_manager->doCreateSubSystem();
            // Possible only after doCreateSubSystem has made the recognition. It points the file
            // of the user's foot into the test's folder before anything reads or writes it.
            m_manager->getRecognition()->setUserFootFile(userFootFile());
            ok = m_manager->doResolveRelations() && m_manager->doReadConfiguration();
        });
        return ok;
    }

    // The whole boot; the sensing timer runs from here.
    void boot(const std::vector<std::pair<std::string, std::string>>& changes = {})
    {
        ASSERT_TRUE(bootToReadConfiguration(changes));
        CStepWatch init;
        // doInitialize reports its end through the token, so the result is looked at only after
        // all threads are idle.
        onPfr([&] { m_manager->doInitialize(init.token()); });
        OXF::waitAllIdle();
        ASSERT_EQ(init.get(), "done");
        ASSERT_EQ(state(), "working");
    }

    // Called by tests and again by TearDown, hence the return when no manager is left. It also has
    // to cope with a manager that stopped partway through its boot: doPrepareTerminate and its
    // checks are left out when there is no recognition or its behavior has not started.
    void terminate()
    {
        if (m_manager == nullptr)
            return;
        CPresserFootRecognition* recognition = m_manager->getRecognition();
        if (recognition != nullptr && recognition->isBehaviorStarted())
        {
            CStepWatch watch;
            onPfr([&] { m_manager->doPrepareTerminate(watch.token()); });
            OXF::waitAllIdle();
            EXPECT_EQ(watch.get(), "done");
            EXPECT_EQ(state(), "terminated");
            EXPECT_EQ(m_lms->service.clientCount(), 0u) << "the callback is unregistered";
        }
        onPfr([this] { m_manager->doTerminate(); });
        OXF::waitAllIdle();
        // The runner works on the manager's thread, so it is given up before the manager is
        // deleted.
        m_pfr.reset();
        delete m_manager;
        m_manager = nullptr;
    }

    void enterSubMode(SYMI::ESYMISubModes subMode)
    {
        CStepWatch watch;
        onPfr([&] { m_manager->onEnterRunMode(SYMI::Sewing, subMode, watch.token()); });
        OXF::waitAllIdle();
        EXPECT_EQ(watch.get(), "done");
    }

    void onPfr(const std::function<void()>& fn) { m_pfr->run(fn); }
    // Returns only when all threads are idle, so the reaction to a message sent in fn, including
    // what it publishes in turn, is complete before the test looks at the log.
    void peers(const std::function<void(CPeers&)>& fn)
    {
        m_peer->run([&] { fn(*m_peers); });
        OXF::waitAllIdle();
    }
    // Announces a value as already valid, whereas request asks for a change that the recognition
    // may turn down. The CVariant is handed to the new CParameter and must not be used or deleted
    // by the caller.
    void publish(int id, PARI::CVariant* value)
    {
        peers([&](CPeers& p) {
            p.parameters.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        });
    }
    void request(int id, PARI::CVariant* value)
    {
        peers([&](CPeers& p) {
            static_cast<void>(
                p.requests.send(PARI::CParameterPtr(new PARI::CParameter(id, value))));
        });
    }
    // The tests use 0 for a drive at rest and 1 for a moving one.
    void drive(int32_t state)
    {
        peers([&](CPeers& p) { p.drive.send(state); });
    }
    // Sensing periods of 100 ms.
    static void periods(uint32_t n) { OXF::stepMs(100 * n); }

    // Taking empties the log, so each call gives just what came since the last one. loads() takes
    // it as well and drops the lines of other parameters, so a test that checks several parameters
    // takes the log once and filters that copy with only().
    Lines log() { return m_peers->log.lines.take(); }
    // The lines of the log that begin with prefix.
    static Lines only(const Lines& lines, const std::string& prefix)
    {
        Lines out;
        // rfind from position 0 matches at the start of the line alone. So "request
        // TAV_PRESSER_FOOT_NAME=2B" does not count as a published "TAV_PRESSER_FOOT_NAME=".
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // The feet whose sets were published since the last look, by the names their sets give.
    Lines loads() { return only(log(), "TAV_PRESSER_FOOT_NAME="); }

    // What fn reads of the recognition, read on its thread.
    template <class F> auto onRecognition(F fn)
    {
        // The type comes from what fn returns, and the value starts out default-constructed
        // because it is filled in by a lambda on the other thread. fn should therefore return a
        // plain value that can be default-constructed and assigned.
        decltype(fn(*m_manager->getRecognition())) value{};
        onPfr([&] { value = fn(*m_manager->getRecognition()); });
        return value;
    }
    int32_t lmsAbCounter()
    {
        return onRecognition([](CPresserFootRecognition& r) { return r.getLmsAbCounter(); });
    }

    std::string state()
    {
        std::string name;
        onPfr([&] { name = m_manager->getRecognition()->getCurrentStateName(); });
        return name;
    }

    // A file that does not exist reads as empty text; a test that cares about the difference
    // checks exists() itself.
    std::string userFoot()
    {
        std::ifstream in(userFootFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<pubset::CMemoryPersistence> m_persistence;
    std::unique_ptr<PFRTest::CFakeLengthMeasurementMGR> m_lms;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CPeers> m_peers;
    CPresserFootRecognitionMGR* m_manager = nullptr;
    std::unique_ptr<MSGITest::CThreadRunner> m_pfr;
    // The I/O point manager holds pointers to this object and its selects. As a member it outlives
    // TearDown, where that manager is deleted.
    PFRTest::CFakeOptics m_optics;
    std::string m_folder;
};

TEST_F(PFRRecognitionTest, ACodeTakesFourLightingsAndLoadsItsSetWhenTwoCodesAgree)
{
    addPoints();
    boot();
    EXPECT_EQ(m_lms->service.clientCount(), 1u) << "registered with the length measurement";
    m_optics.code = 5;
    periods(1);
    EXPECT_EQ(m_optics.takeLightings(), Lines()) << "step 0 switches both selects off";
    // The first step only prepares the lighting; each of the next four reads the sensor under the
    // lighting set before it. The fourth reading completes the code, and its optic state is
    // published at once, while the foot waits for a second equal code.
    periods(4);
    EXPECT_EQ(m_optics.takeLightings(), Lines({"00", "10", "11", "01"}));
    EXPECT_EQ(log(), Lines({"TAV_PRESSER_FOOT_OPTIC_RECOGNIZED=2"})) << "not yet a foot";
    periods(4);
    EXPECT_EQ(m_optics.takeLightings(), Lines({"00", "10", "11", "01"}));
    // The expected order matters: the old penetration value is withdrawn first, then come the
    // values of the set, and the recognised flag and warning level close the sequence.
    EXPECT_EQ(log(), Lines({"SEW_LAST_NPX_PENETRATION=none", "TAV_PRESSER_FOOT_NAME=5E",
                            "TAV_PRESSER_FOOT_WIDTH_RANGE=-4.5 4.5",
                            "TAV_PRESSER_FOOT_POSSIBLE_NAMES=5E", "TAV_THREADLESS_STITCHING=0",
                            "TAV_PRESSER_FOOT_RECOGNIZED=1", "TAV_PRESSER_FOOT_WARNING_LEVEL=0"}));
    EXPECT_EQ(onRecognition([](CPresserFootRecognition& r) { return r.getPresserFoot().myName; }),
              "TAV_PFT_5E");
    // Eight periods hold two more complete codes of 5, enough to load a foot if it were a new one.
    periods(8);
    EXPECT_EQ(log(), Lines()) << "the same foot is not loaded again";
}

TEST_F(PFRRecognitionTest, WithoutTheLed2SelectACodeTakesTwoPeriodsAndKnowsOnlyBit8)
{
    addPoints(false);
    boot();
    m_optics.code = 13; // bits 8, 4 and 1: only 8 is seen
    // Five periods bring just two readings, both with the selects at 0, and that is already enough
    // for two agreeing codes. Of 13 = 8 + 4 + 1 the 8 remains, which leads to 9XZ; of 5 = 4 + 1
    // nothing remains, so the code is 0 and the foot FAMILY.
    periods(5);
    EXPECT_EQ(m_optics.takeLightings(), Lines({"00", "00"}));
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=9XZ"}));
    m_optics.code = 5;
    periods(4);
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=FAMILY"})) << "code 0";
}

TEST_F(PFRRecognitionTest, TheFirstConfirmedCodeZeroLoadsItsSet)
{
    addPoints();
    boot();
    // Nine periods hold two codes, yet the set is published once. Code 0 is a real code with a
    // foot of its own and must not be taken for "nothing seen yet".
    periods(9);
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=FAMILY"}));
}

TEST_F(PFRRecognitionTest, AMovingDriveFreezesTheCycleWithBothSelectsOff)
{
    addPoints();
    boot();
    m_optics.code = 5;
    // Stops in the middle of a cycle, after step 0 and two readings, so that a select is on when
    // the drive starts to move.
    periods(3);
    EXPECT_EQ(m_optics.cdSelect.value.load(), 1u);
    m_optics.takeLightings();
    drive(1);
    periods(1);
    EXPECT_EQ(m_optics.cdSelect.value.load(), 0u);
    EXPECT_EQ(m_optics.led2Select.value.load(), 0u);
    EXPECT_EQ(m_optics.takeLightings(), Lines());
    // Twelve periods would complete three codes with the drive at rest, so an empty loads() shows
    // that the readings are not used, not that time was too short.
    periods(12);
    EXPECT_EQ(m_optics.takeLightings(), Lines(12, "00")) << "read with both selects off";
    EXPECT_EQ(loads(), Lines()) << "nothing is decided while the drive moves";
    drive(0);
    // The half-read code from before the movement is thrown away: one step without a reading, then
    // two full codes, the same nine periods as after boot.
    periods(1);
    EXPECT_EQ(m_optics.takeLightings(), Lines()) << "the cycle starts again at step 0";
    periods(8);
    EXPECT_EQ(m_optics.takeLightings(), Lines({"00", "10", "11", "01", "00", "10", "11", "01"}));
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=5E"}));
}

TEST_F(PFRRecognitionTest, OpticStatesComeFromTheTableOrTheAmbientLight)
{
    addPoints();
    // Code 3 has the optic state 0.
    boot({{"1 10 10 10 10 2 3 4 5", "1 10 10 0 10 2 3 4 5"}});
    struct SCase
    {
        int code;
        bool ambientA;
        bool ambientB;
        const char* published;
    };
    const SCase cases[] = {
        {3, false, false, nullptr}, // state 0
        {1, false, false, nullptr}, // state 10
        {6, false, false, "3"},     // the table
        {6, false, false, nullptr}, // unchanged
        {3, true, false, "8"},      // ambient A alone
        {3, false, true, "9"},      // ambient B alone
        {3, true, true, nullptr},   // both: code 11, state 10
        {5, false, false, "2"},
    };
    // Gets the step without a reading out of the way, so that every case below takes exactly one
    // code of four periods.
    periods(1);
    for (const SCase& c : cases)
    {
        m_optics.code = c.code;
        m_optics.ambientA = c.ambientA;
        m_optics.ambientB = c.ambientB;
        // One code is enough here, as the optic state needs no second one to agree. Code 6
        // publishes 3 from the table and, repeated, nothing. Code 3, whose table entry is now 0,
        // publishes 8 or 9 when one ambient light is on; with both on it reads as code 11, whose
        // state 10 is not published.
        periods(4);
        const Lines expected =
            c.published ? Lines({std::string("TAV_PRESSER_FOOT_OPTIC_RECOGNIZED=") + c.published})
                        : Lines();
        EXPECT_EQ(only(log(), "TAV_PRESSER_FOOT_OPTIC"), expected)
            << "code " << c.code << " ambient " << c.ambientA << c.ambientB;
    }
}

TEST_F(PFRRecognitionTest, AReturnWithinTheMaskRestoresTheEarlierFoot)
{
    addPoints();
    boot();
    const std::string names = "TAV_PRESSER_FOOT_POSSIBLE_NAMES=";
    m_optics.code = 5;
    periods(9);
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=5E"}));
    m_optics.code = 6;
    periods(8);
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=6F"}));
    m_optics.code = 5;
    // The return to 5 is confirmed 800 ms after the change to 6F, well inside the 2000 ms. The
    // second line of names is what tells a restored foot from a newly recognised one.
    periods(8);
    // Within the 2000 ms mask: the set, and the names offered with it before, again.
    const Lines restored = log();
    EXPECT_EQ(only(restored, "TAV_PRESSER_FOOT_NAME="), Lines({"TAV_PRESSER_FOOT_NAME=5E"}));
    EXPECT_EQ(only(restored, names), Lines({names + "5E", names + "5E"}));

    // After the mask a change is a change: a set, its names once.
    periods(25);
    m_optics.code = 6;
    periods(8);
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=6F"}));
    periods(25);
    m_optics.code = 5;
    periods(8);
    const Lines changed = log();
    EXPECT_EQ(only(changed, "TAV_PRESSER_FOOT_NAME="), Lines({"TAV_PRESSER_FOOT_NAME=5E"}));
    EXPECT_EQ(only(changed, names), Lines({names + "5E"}));
}

TEST_F(PFRRecognitionTest, TheZltFlagAppliesItsFootOnceUntilItIsCleared)
{
    addPoints();
    boot();
    publish(PARI::ZLT_PRESSER_FOOT_INSTALLED, new PARI::CVariant(true));
    m_optics.code = 5;
    // One step without a reading and a single code: a foot found by its optical code 5 would need
    // four periods more.
    periods(5);
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=ZLT"})) << "at once, without confirmation";
    m_optics.code = 6;
    // Three codes of 6 go by without effect while the flag is set. Once it is cleared, one further
    // code of 6 is enough to load 6F.
    periods(12);
    EXPECT_EQ(loads(), Lines()) << "no optical code changes it";
    publish(PARI::ZLT_PRESSER_FOOT_INSTALLED, new PARI::CVariant(false));
    periods(4);
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=6F"}));
}

TEST_F(PFRRecognitionTest, TheLengthMeasurementDecidesBetweenItsFeet)
{
    addPoints();
    boot();
    publish(PARI::TAV_LMS_REQUIRED, new PARI::CVariant(true));
    m_optics.code = 0;
    // With the length measurement required, one code decides: five periods bring FAMILY and the
    // next four bring 9XZ, where a change of code otherwise takes eight.
    periods(5);
    m_optics.code = 8;
    periods(4);
    const std::string width = "TAV_PRESSER_FOOT_WIDTH_RANGE=";
    // Name and width are picked out in one pass, because a second call of log() would find it
    // already emptied. Keeping them in one list also checks their order.
    const auto feetAndWidths = [&] {
        Lines out;
        for (const std::string& line : log())
            if (line.rfind("TAV_PRESSER_FOOT_NAME=", 0) == 0 || line.rfind(width, 0) == 0)
                out.push_back(line);
        return out;
    };
    EXPECT_EQ(feetAndWidths(),
              Lines({"TAV_PRESSER_FOOT_NAME=FAMILY", width + "-4.5 4.5", width + "-4.5 4.5",
                     "TAV_PRESSER_FOOT_NAME=9XZ", width + "-2.5 2.5"}));
    // Called straight from the test's thread, as the value is only posted to the manager's thread;
    // the wait lets it arrive before the counter is read. The foot itself changes with the next
    // code, four periods later.
    m_manager->getRecognition()->onValueChanged(12);
    OXF::waitAllIdle();
    EXPECT_EQ(lmsAbCounter(), 12);
    periods(4);
    EXPECT_EQ(feetAndWidths(), Lines({"TAV_PRESSER_FOOT_NAME=LMS", width + "-4.5 4.5"}));
}

TEST_F(PFRRecognitionTest, AFamilySetOffersOnlyTheSolesTheMachineCanUse)
{
    // The feed has to be present before the set is loaded, since the list of soles is filtered at
    // loading. p.embroidery stays unset, so no embroidery module is there in any part of this
    // test.
    peers([](CPeers& p) {
        p.feedX = std::make_unique<
            FFXI::CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedSender>();
    });
    addPoints();
    boot();
    // Code 0 needs just one reading cycle after boot, five periods, where code 5 needs nine.
    periods(5);
    const Lines family = log();
    const std::string names = "TAV_PRESSER_FOOT_POSSIBLE_NAMES=";
    // The names come twice: first as the set lists them, then reduced to the soles the machine can
    // use.
    EXPECT_EQ(only(family, names), Lines({names + "1A,2B,SideMotion,EmbroideryA,EmbroideryB",
                                          names + "1A,2B,SideMotion"}))
        << "no embroidery module: without the embroidery soles";
    EXPECT_EQ(only(family, "TAV_PRESSER_FOOT_RECOGNIZED="),
              Lines({"TAV_PRESSER_FOOT_RECOGNIZED=0"}));
    EXPECT_EQ(only(family, "TAV_PRESSER_FOOT_WARNING_LEVEL="),
              Lines({"TAV_PRESSER_FOOT_WARNING_LEVEL=0"}));

    // Taking the feed away republishes no list by itself here; the shorter one, "1A,2B", is
    // expected when the family is next loaded at the end.
    peers([](CPeers& p) { p.feedX.reset(); });
    m_optics.code = 7;
    periods(8);
    const Lines family7 = log();
    EXPECT_EQ(only(family7, "TAV_PRESSER_FOOT_NAME="), Lines({"TAV_PRESSER_FOOT_NAME=FAMILY7"}));
    EXPECT_EQ(only(family7, "TAV_PRESSER_FOOT_RECOGNIZED="),
              Lines({"TAV_PRESSER_FOOT_RECOGNIZED=0"}));
    EXPECT_EQ(only(family7, "TAV_PRESSER_FOOT_WARNING_LEVEL="),
              Lines({"TAV_PRESSER_FOOT_WARNING_LEVEL=1"}))
        << "its own warning level, and no 0 after it";

    periods(25); // past the mask, or the code would bring back the family as it was
    m_optics.code = 0;
    periods(8);
    EXPECT_EQ(only(log(), names),
              Lines({names + "1A,2B,SideMotion,EmbroideryA,EmbroideryB", names + "1A,2B"}))
        << "no fabric feed X either: without the side-motion sole";
}

TEST_F(PFRRecognitionTest, ASetThatCannotBeLoadedSaysSoOnce)
{
    addPoints();
    boot();
    // Removed after boot, which works because a set is fetched from the persistence when its foot
    // is found and not in advance.
    m_persistence->records.erase("TAV_PFT_6F");
    m_optics.code = 6;
    periods(9);
    // The old penetration value is withdrawn before the load is tried. After the failure no name
    // or width follows, just the recognised flag at 0.
    EXPECT_EQ(log(), Lines({"TAV_PRESSER_FOOT_OPTIC_RECOGNIZED=3", "SEW_LAST_NPX_PENETRATION=none",
                            "TAV_PRESSER_FOOT_RECOGNIZED=0"}));
    periods(12);
    EXPECT_EQ(log(), Lines()) << "the same code does not try again";
}

TEST_F(PFRRecognitionTest, TheUsersFootIsLoadedWhenOfferedAndKeptInItsFile)
{
    addPoints();
    boot();
    periods(5);
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=FAMILY"}));
    EXPECT_FALSE(std::filesystem::exists(userFootFile())) << "no choice kept yet";

    request(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant("1A"));
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=1A"}));
    EXPECT_NE(userFoot().find("\"1A\""), std::string::npos) << userFoot();

    // The choice is written to the file even though it is not offered and loads nothing.
    request(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant("SideMotion"));
    EXPECT_EQ(loads(), Lines()) << "not offered without a fabric feed X";
    EXPECT_NE(userFoot().find("\"SideMotion\""), std::string::npos) << userFoot();

    // The name of the foot the machine found (the family holder, not among its soles) brings
    // that foot back, as the presser foot page's ESC asks for it after a sole was chosen; a
    // family the machine did not find loads nothing.
    request(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant("FAMILY"));
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=FAMILY"}));
    request(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant("FAMILY7"));
    EXPECT_EQ(loads(), Lines());

    // Recognised false: the file is emptied and the next code loads its set again.
    request(PARI::TAV_PRESSER_FOOT_RECOGNIZED, new PARI::CVariant(false));
    EXPECT_NE(userFoot().find("\"\""), std::string::npos) << userFoot();
    // A single code suffices after the reset, though the same code 0 had loaded nothing new before
    // it.
    periods(4);
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=FAMILY"}));

    // The name is text of the file, not markup.
    const std::string odd = "a<b&c";
    // No foot has this name, but the file keeps it all the same. An XML parser has to give it back
    // unchanged, so "<" and "&" must be escaped when it is written.
    request(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant(odd));
    const std::string script = m_folder + "/read.py";
    // The stream is a temporary and closes at the end of this statement, so the script is
    // completely on disk before popen starts the interpreter.
    std::ofstream(script) << "import sys, xml.etree.ElementTree as ET\n"
                             "print(ET.parse(sys.argv[1]).getroot().text.strip().strip('\"'))\n";
    FILE* pipe = popen(("python3 " + script + " " + userFootFile()).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256] = {};
    const size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
    // A file that is not well-formed makes the parser raise an error and the script end with a
    // non-zero status. The line feed expected below is the one print adds.
    EXPECT_EQ(pclose(pipe), 0) << userFoot();
    EXPECT_EQ(std::string(buffer, n), odd + "\n");
}

TEST_F(PFRRecognitionTest, TheKeptFootIsRequestedWithTheFirstSetOfTheNextRun)
{
    addPoints();
    boot();
    periods(5);
    request(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant("2B"));
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=FAMILY", "TAV_PRESSER_FOOT_NAME=2B"}));
    terminate();

    // A new manager over the same folder. The recognition sends the kept name as a change request
    // of its own, so the family is published first and the sole after it, as if the user had
    // chosen again.
    boot();
    periods(5);
    const Lines next = log();
    EXPECT_EQ(only(next, "request "), Lines({"request TAV_PRESSER_FOOT_NAME=2B"}));
    EXPECT_EQ(only(next, "TAV_PRESSER_FOOT_NAME="),
              Lines({"TAV_PRESSER_FOOT_NAME=FAMILY", "TAV_PRESSER_FOOT_NAME=2B"}));
}

TEST_F(PFRRecognitionTest, TheButtonholeCalibrationSuspendsTheSensing)
{
    addPoints();
    boot();
    m_optics.code = 5;
    periods(3);
    enterSubMode(SYMI::CalibrationButtonhole);
    // The timer is not stopped by the change of sub-mode but by its own next tick, which also
    // switches the selects off. Timers are counted after that tick, so the count leaves the
    // sensing timer out and the later timers + 1 is its restart.
    periods(1);
    EXPECT_EQ(m_optics.cdSelect.value.load(), 0u);
    EXPECT_EQ(m_optics.led2Select.value.load(), 0u);
    m_optics.takeLightings();
    const int timers = MSGI::CMsgTimer::getActiveCount();
    periods(10);
    EXPECT_EQ(m_optics.takeLightings(), Lines()) << "suspended";
    EXPECT_EQ(onRecognition([](CPresserFootRecognition&) {
                  return CPresserFootRecognition::getSensingStep();
              }),
              0u);

    enterSubMode(SYMI::Default);
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), timers + 1);
    periods(9);
    EXPECT_EQ(m_optics.takeLightings(), Lines({"00", "10", "11", "01", "00", "10", "11", "01"}));
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=5E"}));

    // Suspended and resumed before the tick that would stop the timer: still one timer, one
    // step a period.
    const int running = MSGI::CMsgTimer::getActiveCount();
    enterSubMode(SYMI::CalibrationButtonhole);
    enterSubMode(SYMI::Default);
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), running);
    periods(8);
    // Eight readings in eight periods: a second timer would give more, and a cycle begun anew
    // would give seven, as its first step reads nothing.
    EXPECT_EQ(m_optics.takeLightings().size(), 8u);
    enterSubMode(SYMI::Default);
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), running) << "another sub-mode changes nothing";
}

TEST_F(PFRRecognitionTest, LengthValuesArePostedWhileFewAreQueued)
{
    addPoints();
    boot();
    CPresserFootRecognition* recognition = m_manager->getRecognition();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Blocks the manager's thread so that nothing takes events out of its queue while the test
    // posts. It must be post, not run, which would wait for the lambda and hang the test. The
    // shared future is copied into the lambda.
    m_pfr->post([released] { released.wait(); });
    for (int32_t value = 1; value <= 5; ++value)
        recognition->onValueChanged(value);
    EXPECT_EQ(PFRKR7::evPFRKR7OnLengthMeasurementSystemValueChanged::getUsedCount(), 4)
        << "posted with 0 to 3 in use, dropped with 4";
    // Has to come before the wait, since the manager's thread does not become idle until it is
    // released. Of the values 1 to 5 the last was dropped, so the counter ends at 4.
    release.set_value();
    OXF::waitAllIdle();
    EXPECT_EQ(lmsAbCounter(), 4);
}

TEST_F(PFRRecognitionTest, ASensorValueAboveThreeRestartsTheCycle)
{
    addPoints();
    boot();
    LMSFumTest::CZoneCapture errors("PFRKR7");
    m_optics.code = 5;
    // Step 0 and one reading, so the bad value arrives inside a cycle and there is a partly read
    // code to discard.
    periods(2);
    m_optics.forced = 4;
    periods(1);
    EXPECT_EQ(errors.take(), Lines({"CPresserFootRecognition: \"diLmsAbSignal\" gives 4, above 3; "
                                    "the sensing starts again"}));
    EXPECT_EQ(onRecognition([](CPresserFootRecognition&) {
                  return CPresserFootRecognition::getSensingStep();
              }),
              0u);
    // Gives the sensor back to the code set above; the nine periods that follow are those of a
    // cycle begun from nothing.
    m_optics.forced = -1;
    m_optics.takeLightings();
    periods(9);
    EXPECT_EQ(m_optics.takeLightings(), Lines({"00", "10", "11", "01", "00", "10", "11", "01"}));
    EXPECT_EQ(loads(), Lines({"TAV_PRESSER_FOOT_NAME=5E"}));
}

TEST_F(PFRRecognitionTest, IncompleteTablesAreRefusedByName)
{
    struct SCase
    {
        std::string from;
        std::string to;
        std::string table;
    };
    // Each edit lowers SIZE and removes the first entry together, so the text remains readable and
    // the count is the one thing wrong. The code tables need 16 entries because a code has the
    // four bits 8, 4, 2 and 1, giving 0 to 15; the other two need at least one.
    const std::vector<SCase> cases = {
        {"<PresserFootNameTable SIZE=\"16 \">\n    \"TAV_PFT_FAMILY\" ",
         "<PresserFootNameTable SIZE=\"15 \">\n    ", "PresserFootNameTable has 15 entries"},
        {"<ResultID2ParamTable SIZE=\"16 \">\n    1 ", "<ResultID2ParamTable SIZE=\"15 \">\n    ",
         "ResultID2ParamTable has 15 entries"},
        {"<ZLTPresserFootNameTable SIZE=\"1 \">\n    \"TAV_PFT_ZLT\"",
         "<ZLTPresserFootNameTable SIZE=\"0 \">\n    ", "ZLTPresserFootNameTable has 0 entries"},
        {"<LMSPresserFootNameTable SIZE=\"1 \">\n    \"TAV_PFT_LMS\"",
         "<LMSPresserFootNameTable SIZE=\"0 \">\n    ", "LMSPresserFootNameTable has 0 entries"},
    };
    addPoints();
    for (const SCase& c : cases)
    {
        LMSFumTest::CZoneCapture errors("PFRKR7");
        EXPECT_FALSE(bootToReadConfiguration({{c.from, c.to}})) << c.table;
        const Lines lines = errors.take();
        // Exactly one message: the refusal names the faulty table and its count and is not
        // followed by others.
        ASSERT_EQ(lines.size(), 1u) << c.table;
        EXPECT_NE(lines[0].find(c.table), std::string::npos) << lines[0];
        // Each pass makes a manager of its own, so the refused one has to be gone before the next.
        terminate();
    }
}

TEST_F(PFRRecognitionTest, RelationsNeedTheSensorAndTheLengthMeasurement)
{
    // Without the signal.
    makeManager();
    onPfr([&] {
        m_manager->doCreateSubSystem();
        EXPECT_FALSE(m_manager->doResolveRelations());
    });
    terminate();
    // Without the length measurement's service.
    addPoints(false);
    m_lms->withService = false;
    makeManager();
    onPfr([&] {
        m_manager->doCreateSubSystem();
        EXPECT_FALSE(m_manager->doResolveRelations());
    });
    terminate();
    m_lms->withService = true;
    // The same points as in the refused run, still without the LED2 select; only the service has
    // come back. TearDown ends this manager.
    makeManager();
    onPfr([&] {
        m_manager->doCreateSubSystem();
        EXPECT_TRUE(m_manager->doResolveRelations()) << "the selects are optional";
    });
}

} // namespace PFRRecognition
