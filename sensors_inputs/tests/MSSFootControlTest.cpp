// The foot control statechart on its thread in virtual time with its real companions: fake
// pedal, slider and connection points, the two buttons through the key code map, the shipped
// configuration (data/V) in an in-memory persistence manager, the security active, and a fake
// upper shaft control that answers only when the test says so. Each scenario's transcript (per
// event the state reached and the messages sent) is compared with its section of
// golden/MSSFootControlScenarios.txt, where each line's derivation stands.
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "machine_control/tests/VFMTestSupport.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "sensors_inputs/MSSI/CMsgMSSToggleStopPosition.h"
#include "sensors_inputs/MSSI/MSSIRegistration.h"
#include "sensors_inputs/MSSQD5/CFootControlSensorObserver.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"
#include "sensors_inputs/MSSQD5/MSSQD5TraceZone.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"
#include "upper_shaft/USSI/CMsgUSSState.h"
#include "upper_shaft/USSI/USSIRegistration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace MSSFootControl
{

using MSSQD5::CManualSpeedSensor;
using SensorsInputsTest::CLines;

constexpr int32_t START_STOP_KEY = 5;
constexpr int32_t KICKBACK_KEY = 6;
constexpr int POLLING_MS = 200;

// The upper shaft control as the foot control sees it, and the user interface's boxes: what
// reaches them, one line per message, in order.
class CMachine : public MSSI::CMsgMSSSet::CMsgMSSSetReceiver,
                 public MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionReceiver,
                 public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                 public UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver
{
public:
    using MSSI::CMsgMSSSet::CMsgMSSSetReceiver::receive;
    using MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionReceiver::receive;
    using UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver::receive;
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;

    void receive(const MSSI::CMsgMSSSet& m) override
    {
        lastSerial = m.getSerialNumber();
        lines.add("set " + std::to_string(m.getState()) + "/" + std::to_string(m.getValue()));
    }
    void receive(const MSSI::CMsgMSSToggleStopPosition&) override { lines.add("toggle"); }
    void receive(const UICI::CMsgUICMessageBoxShow& m) override
    {
        shownBox = m.getSerialNumber();
        lines.add("box " + std::to_string(m.getBoxType()) + " \"" + m.getText() + "\"");
    }
    void receive(const UICI::CMsgUICMessageBoxClose& m) override
    {
        lines.add(static_cast<uint32_t>(m.getBoxId()) == shownBox
                      ? std::string("box closed")
                      : "box close " + std::to_string(m.getBoxId()) + " (shown " +
                            std::to_string(shownBox) + ")");
    }

    MSSI::CMsgMSSResult::CMsgMSSResultSender results;
    USSI::CMsgUSSState::CMsgUSSStateSender security;
    CLines lines;
    std::atomic<uint32_t> lastSerial{0};
    uint32_t shownBox = 0;
};

// A section of the golden file: its lines without comments and blank lines.
std::vector<std::string> goldenSection(const std::string& name)
{
    std::istringstream text(
        SensorsInputsTest::shippedText("sensors_inputs/tests/golden/MSSFootControlScenarios.txt"));
    std::vector<std::string> lines;
    bool inSection = false;
    for (std::string line; std::getline(text, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[')
            inSection = line == "[" + name + "]";
        else if (inSection)
            lines.push_back(line);
    }
    return lines;
}

// The owner of the pedal observer that only reads the shipped configuration.
struct CNoOwner : MSSQD5::IManualSpeedSensorInputs
{
    void setFootControlState(uint32_t, int32_t) override {}
    void setFootControlConnected(bool) override {}
    void setSliderValue(uint32_t) override {}
    void onVirtualFunction(int32_t) override {}
};

struct CStepResult : SYMI::IManagerCB
{
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::string outcome() const { return failed != 0 ? "failed" : done == 1 ? "done" : "pending"; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

class MSSFootControl : public VFMTest::CHandlerFixture
{
protected:
    void SetUp() override
    {
        CHandlerFixture::SetUp();
        MSSI::registerMessageCreators();
        USSI::registerMessageCreators();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        VFM::CKeyCodeMap::installInstance(VFMTest::mapOf({{32, {START_STOP_KEY}, true},
                                                          {33, {START_STOP_KEY}, false},
                                                          {30, {KICKBACK_KEY}, true},
                                                          {31, {KICKBACK_KEY}, false}}));
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        m_pedalPoint.rangeMax = 185;
        m_sliderPoint.rangeMax = 185;
        m_sliderPoint.value = 100;
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        points->registerIOPoint("aiFootControl", &m_pedalPoint);
        points->registerIOPoint("aiSsuSlider", &m_sliderPoint);
        points->registerIOPoint("diFootControlConnection", &m_connectionPoint);
        m_mss = std::make_unique<MSGITest::CTestThread>("MSS", 13);
        m_others = std::make_unique<MSGITest::CTestThread>("Others", 11);
        m_others->run([this] { m_machine = std::make_unique<CMachine>(); });
        m_mss->run([this] {
            CManualSpeedSensor::CConfiguration configuration;
            storeShipped("MSS_ManualSpeedSensor1.xml", configuration.getName(), configuration);
            PARI::CParamSetPacker set(CManualSpeedSensor::PARAMETER_SET_NAME);
            storeShipped("SRC_CALIBRATION_SSU1.xml", CManualSpeedSensor::PARAMETER_SET_NAME, set);
            CNoOwner owner;
            CManualSpeedSensor::CFootControlSensorObserver pedal(owner, m_mss->get());
            storeShipped("MSS_FootControlSensorObserver1.xml", pedal.getName(), pedal);
        });
        security(true);
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        security(false);
        m_mss->run([this] { m_sensor.reset(); });
        m_others->run([this] { m_machine.reset(); });
        OXF::waitAllIdle();
        m_mss.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CHandlerFixture::TearDown();
    }

    // Reads the shipped import file into the object and stores it as the record of the key.
    void storeShipped(const char* file, const std::string& key, SERI::IComplexType& object)
    {
        ASSERT_EQ(pubset::readXml(SensorsInputsTest::objectOf(SensorsInputsTest::shippedText(
                                      std::string("data/V/") + file)),
                                  object),
                  SERI::IStreamer::eOk)
            << file;
        m_persistence.records[key] = pubset::writeBinary(object);
    }

    void security(bool active)
    {
        m_others->run([&] { m_machine->security.send(active); });
        OXF::waitAllIdle();
    }

    // The manager's phases on the foot control's thread: create, resolve relations, read the
    // configuration (whose result lands in read) and initialise; the step's outcome.
    std::string boot(bool& read)
    {
        CStepResult result;
        m_mss->run([&] {
            m_sensor = std::make_unique<CManualSpeedSensor>(m_mss->get());
            m_sensor->createObservers();
            read = m_sensor->readConfiguration();
            if (read)
                m_sensor->initialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&result)));
        });
        OXF::waitAllIdle();
        return result.outcome();
    }

    void bootConnected(bool connected)
    {
        m_connectionPoint.set(connected ? 1 : 0);
        bool read = false;
        ASSERT_EQ(boot(read), "done");
        ASSERT_TRUE(read);
    }

    std::string state()
    {
        std::string name;
        m_mss->run([&] { name = m_sensor->getCurrentStateName(); });
        return name;
    }

    void result(uint32_t id, int32_t state)
    {
        m_others->run([&] {
            m_machine->results.send(static_cast<int32_t>(id), static_cast<int32_t>(state));
        });
    }

    // Plays one event of a scenario (see the golden file's head).
    void play(const std::string& event)
    {
        std::istringstream words(event);
        std::string verb;
        int32_t number = 0;
        words >> verb >> number;
        if (verb == "press" || verb == "release")
            key(START_STOP_KEY, verb == "press");
        else if (verb == "kick" || verb == "unkick")
            key(KICKBACK_KEY, verb == "kick");
        else if (verb == "connect" || verb == "disconnect")
        {
            m_connectionPoint.set(verb == "connect" ? 1 : 0);
            OXF::stepMs(POLLING_MS);
        }
        else if (verb == "pedal" || verb == "slider")
        {
            (verb == "pedal" ? m_pedalPoint : m_sliderPoint).value = number;
            OXF::stepMs(POLLING_MS);
        }
        else if (verb == "wait")
            OXF::stepMs(number);
        else if (verb == "result")
            result(m_machine->lastSerial, number);
        else if (verb == "result@+1")
            result(m_machine->lastSerial + 1, number);
        else
            ADD_FAILURE() << "no such event: " << event;
        OXF::waitAllIdle();
    }

    // Plays the events of the golden section named after the running test and compares the
    // transcript line by line; on a mismatch the whole transcript is written beside the test.
    void playGolden()
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::vector<std::string> expected = goldenSection(name);
        ASSERT_FALSE(expected.empty()) << "no golden section " << name;
        std::vector<std::string> actual;
        for (const std::string& line : expected)
        {
            const std::string event = line.substr(0, line.find(" -> "));
            play(event);
            std::string sent;
            for (const std::string& message : m_machine->lines.take())
                sent += (sent.empty() ? "" : ", ") + message;
            actual.push_back(event + " -> " + state() + ": " + (sent.empty() ? "-" : sent));
        }
        EXPECT_EQ(actual, expected);
        if (actual != expected)
        {
            std::ofstream out("MSSFootControlScenarios." + name + ".actual.txt");
            for (const std::string& line : actual)
                out << line << "\n";
        }
    }

    IOPITest::CFakeAnalogInput m_pedalPoint;
    IOPITest::CFakeAnalogInput m_sliderPoint;
    IOPITest::CFakeDigitalInput m_connectionPoint;
    pubset::CMemoryPersistence m_persistence;
    std::unique_ptr<MSGITest::CTestThread> m_mss;
    std::unique_ptr<MSGITest::CTestThread> m_others;
    std::unique_ptr<CMachine> m_machine;
    std::unique_ptr<CManualSpeedSensor> m_sensor;
};

TEST_F(MSSFootControl, WithoutAFootControlTheButtonStartsAtTheSlidersSpeed)
{
    bootConnected(false);
    EXPECT_EQ(state(), "inactive");
    playGolden();
}

TEST_F(MSSFootControl, TheKickbackButtonSendsBeginAndEndAndWaitsForAStopResult)
{
    bootConnected(false);
    playGolden();
}

TEST_F(MSSFootControl, APluggedPedalStartsAfterItsNullPass)
{
    m_pedalPoint.value = 140;
    bootConnected(false);
    playGolden();
}

TEST_F(MSSFootControl, PedalKickbackSliderAndStopResultsWithAFootControl)
{
    bootConnected(true);
    playGolden();
}

TEST_F(MSSFootControl, WithAFootControlTheButtonStartsOnlyWhenEnabled)
{
    bootConnected(true);
    playGolden();
}

TEST_F(MSSFootControl, UnpluggingWhileRunningWaitsForTheStopResult)
{
    bootConnected(true);
    playGolden();
}

// Ranges with Pmax x Pmax = Pmin x Smin (20 x 20 = 10 x 40) would divide the speed by 0: the
// initialisation fails its step, names both points, and the foot control never starts.
TEST_F(MSSFootControl, PointRangesThatMakeTheSpeedDivisorZeroFailTheInitialisation)
{
    m_pedalPoint.rangeMin = 10;
    m_pedalPoint.rangeMax = 20;
    m_sliderPoint.rangeMin = 40;
    CLines traces;
    struct CErrors : TCSI::CTraceZone::ISink
    {
        explicit CErrors(CLines& lines) : m_lines(lines) { TCSI::CTraceZone::setSink(this); }
        ~CErrors() override { TCSI::CTraceZone::setSink(nullptr); }
        void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int,
                       int) override
        {
            if (&zone == &MSSQD5::traceZone)
                out = RcPtr<BTI::ITypedWriter>(new CMDITest::CTextWriter(
                    [this](const std::string& text) { m_lines.add(text); }));
        }
        CLines& m_lines;
    } errors(traces);
    bool read = false;
    EXPECT_EQ(boot(read), "failed");
    EXPECT_TRUE(read);
    EXPECT_EQ(traces.take(), std::vector<std::string>{
                                 "MSS_ManualSpeedSensor: points \"aiFootControl\" (range 10..20) "
                                 "and \"aiSsuSlider\" (range 40..185) make the speed divisor Pmax "
                                 "x Pmax - Pmin x Smin 0; it must be above 0"});
    EXPECT_EQ(state(), "");
    play("result 7");
    EXPECT_EQ(m_machine->lines.take(), std::vector<std::string>{});
}

// Each of the three loads is tried; a missing configuration fails the read (and so the boot),
// a missing calibration set does not: the slider then reads uncorrected.
TEST_F(MSSFootControl, AMissingConfigurationFailsTheReadButEveryLoadIsTried)
{
    const struct
    {
        const char* missing;
        bool read;
    } rows[] = {{CManualSpeedSensor::CConfiguration::CLASS_NAME, false},
                {CManualSpeedSensor::CFootControlSensorObserver::CLASS_NAME, false},
                {CManualSpeedSensor::PARAMETER_SET_NAME, true}};
    for (const auto& row : rows)
    {
        const std::string record = m_persistence.records[row.missing];
        m_persistence.records.erase(row.missing);
        m_persistence.loads = 0;
        bool read = !row.read;
        boot(read);
        EXPECT_EQ(read, row.read) << row.missing;
        EXPECT_EQ(m_persistence.loads, 3) << row.missing;
        m_persistence.records[row.missing] = record;
        m_mss->run([this] { m_sensor.reset(); });
    }
}

} // namespace MSSFootControl
