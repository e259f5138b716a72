// The foot control's companions on the foot control's thread in virtual time, against fake
// points and a recording foot control: the pedal's classes, scaling and published position,
// the pedal's and the buttons' gating by the upper shaft security, the slider's calibration and
// discriminator, the connection, the needle stop toggler's hold time, and the configurations
// and points refused when they are read.
#include "io/tests/IOPIFakePoints.h"
#include "machine_control/tests/VFMTestSupport.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/UHD/CAnalogInputPoller.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/MSSI/CMsgMSSToggleStopPosition.h"
#include "sensors_inputs/MSSI/MSSIRegistration.h"
#include "sensors_inputs/MSSQD5/CChangeNeedleStopPosition.h"
#include "sensors_inputs/MSSQD5/CFootControlConnectObserver.h"
#include "sensors_inputs/MSSQD5/CFootControlSensorObserver.h"
#include "sensors_inputs/MSSQD5/CStartStopSensorObserver.h"
#include "sensors_inputs/MSSQD5/CVFMObserver.h"
#include "sensors_inputs/MSSQD5/MSSQD5TraceZone.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "upper_shaft/USSI/CMsgUSSState.h"
#include "upper_shaft/USSI/USSIRegistration.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using MSSQD5::CManualSpeedSensor;
using Pedal = CManualSpeedSensor::CFootControlSensorObserver;
using Connection = CManualSpeedSensor::CFootControlConnectObserver;
using Slider = CManualSpeedSensor::CStartStopSensorObserver;
using Button = CManualSpeedSensor::CVFMObserver;
using Toggler = CManualSpeedSensor::CChangeNeedleStopPosition;

// What reached the foot control, or the rest of the machine, in order.
class CRecord
{
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    // Hands out the lines since the last call, joined by ", ", and empties the record. Each
    // expectation therefore sees just what happened after the previous take(), and an empty string
    // means that nothing arrived.
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string joined;
        for (const std::string& line : m_lines)
            joined += (joined.empty() ? "" : ", ") + line;
        m_lines.clear();
        return joined;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Writes the observers' calls as text, so one string comparison checks the kind of call, its
// arguments and the order. "pedal 92/3" is value 92 in class 3.
class CRecordingOwner : public MSSQD5::IManualSpeedSensorInputs
{
public:
    // Keeps a reference, so the record must outlive the owner; the fixture declares m_record
    // before m_owner for that.
    explicit CRecordingOwner(CRecord& record) : m_record(record) {}
    void setFootControlState(uint32_t value, int32_t footControlClass) override
    {
        m_record.add("pedal " + std::to_string(value) + "/" + std::to_string(footControlClass));
    }
    void setFootControlConnected(bool connected) override
    {
        m_record.add(connected ? "connected" : "disconnected");
    }
    void setSliderValue(uint32_t value) override
    {
        m_record.add("slider " + std::to_string(value));
    }
    void onVirtualFunction(int32_t functionCode) override
    {
        m_record.add("function " + std::to_string(functionCode));
    }

private:
    CRecord& m_record;
};

// The positions published, and the toggle requests.
class CMachine : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                 public MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionReceiver
{
public:
    explicit CMachine(CRecord& record) : m_record(record)
    {
        // receive() tells the two parameters apart by testing for the first id only. A third
        // subscription would be logged as "slider at" unless that test is extended.
        subscribe(PARI::SRC_FOOT_CONTROL_POSITION, true);
        subscribe(PARI::TAV_SSU_SLIDER_POS, true);
    }
    using MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr& p = m.getParameter();
        m_record.add((p->getId() == PARI::SRC_FOOT_CONTROL_POSITION ? "position " : "slider at ") +
                     std::to_string(p->getValue(PARI::DEFAULT, false)->getLong()));
    }
    void receive(const MSSI::CMsgMSSToggleStopPosition&) override { m_record.add("toggle"); }

private:
    CRecord& m_record;
};

// Counts the outcome of one initialisation step. The counters are atomic because the step reports
// from another thread than the one that reads them.
struct CStepResult : SYMI::IManagerCB
{
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// Trace texts of the "MSSQD5" zone.
class CMssTraces : public TCSI::CTraceZone::ISink
{
public:
    // The sink is one setting for the whole process, so two of these objects must not overlap: the
    // end of the first would switch off the second.
    CMssTraces() { TCSI::CTraceZone::setSink(this); }
    ~CMssTraces() override { TCSI::CTraceZone::setSink(nullptr); }
    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int, int) override
    {
        // For other zones no writer is set, so their texts stay out of the comparison.
        if (&zone != &MSSQD5::traceZone)
            return;
        // The writer's callback refers to this object and its lock, hence the object has to live
        // as long as its writers are used.
        out = RcPtr<BTI::ITypedWriter>(new CMDITest::CTextWriter([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(text);
        }));
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string joined;
        for (const std::string& line : m_lines)
            joined += (joined.empty() ? "" : "\n") + line;
        m_lines.clear();
        return joined;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class MSSObservers : public VFMTest::CHandlerFixture
{
protected:
    void SetUp() override
    {
        CHandlerFixture::SetUp();
        MSSI::registerMessageCreators();
        USSI::registerMessageCreators();
        // The manager is installed before the points are registered, and the observers find their
        // points by name through it. It holds the addresses of the fixture's fakes, so TearDown
        // deletes it while they still exist.
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        // A range maximum of 185 makes the uncorrected slider value equal to its reading, which
        // keeps the numbers in the tests easy to follow.
        m_pedalPoint.rangeMax = 185;
        m_sliderPoint.rangeMax = 185;
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiFootControl", &m_pedalPoint);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiSsuSlider", &m_sliderPoint);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("diFootControlConnection",
                                                          &m_connectionPoint);
        m_mss = std::make_unique<MSGITest::CTestThread>("MSS", 13);
        m_others = std::make_unique<MSGITest::CTestThread>("Others", 11);
        m_others->run([this] {
            m_machine = std::make_unique<CMachine>(m_published);
            m_security = std::make_unique<USSI::CMsgUSSState::CMsgUSSStateSender>();
        });
        // The last security state outlives a test, so each one begins from an explicit "not
        // active".
        security(false);
        m_owner = std::make_unique<CRecordingOwner>(m_record);
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        // Done while the sender still exists, so that the next test does not start with an active
        // security.
        security(false);
        m_mss->run([this] {
            m_pedal.reset();
            // The slider was given a plain pointer to the parameter set, so it goes before m_set.
            m_slider.reset();
            m_connection.reset();
            m_buttons.clear();
            m_toggler.reset();
            m_set.reset();
        });
        m_others->run([this] {
            m_machine.reset();
            m_security.reset();
        });
        OXF::waitAllIdle();
        m_mss.reset();
        m_others.reset();
        // The observers that looked up points are gone by now, and the fakes are members that live
        // on until the fixture ends.
        IOPI::IIOPointMGR::deleteInstance();
        CHandlerFixture::TearDown();
    }

    // Sends from a thread other than the observers' own, then waits until they have handled the
    // message. A test can check the effect on the next line.
    void security(bool active)
    {
        m_others->run([&] { m_security->send(active); });
        OXF::waitAllIdle();
    }

    // Runs an initialisation step on the foot control's thread; "done" or "failed".
    std::string step(const std::function<void(SYMI::CStepTokenPtr)>& fn)
    {
        // The token holds the address of this local object, so the wait below must finish before
        // the function returns.
        CStepResult result;
        m_mss->run([&] { fn(SYMI::CStepTokenPtr(new SYMI::CStepToken(&result))); });
        OXF::waitAllIdle();
        // A failure outweighs a success. "done" asks for exactly one report: a step that reported
        // twice would read "pending" just like one that never reported.
        return result.failed != 0 ? "failed" : result.done == 1 ? "done" : "pending";
    }

    // Resolves the point and sets the period before initialize(), which needs both. Polling is not
    // started, so readings come from pedal() alone until a test calls startPolling().
    void makePedal()
    {
        m_mss->run([this] {
            m_pedal = std::make_unique<Pedal>(*m_owner, m_mss->get());
            ASSERT_TRUE(m_pedal->setIOPoint("aiFootControl"));
            m_pedal->setPollingRate(20);
        });
        ASSERT_EQ(step([this](SYMI::CStepTokenPtr t) { m_pedal->initialize(t); }), "done");
    }

    // A reading of the pedal as the poller hands it over.
    void pedal(int32_t reading)
    {
        // Calls the observer directly on its own thread, which leaves out the poller, its filter
        // and its period.
        m_mss->run([&] { m_pedal->inputChanged(reading); });
        OXF::waitAllIdle();
    }

    void makeSlider(int32_t minCorrection, int32_t maxCorrection)
    {
        // Both corrections carry the range 0 to 185. The set is packed into m_set because the
        // slider works on that object after this function has returned.
        m_mss->run([&] {
            PARI::CRwParamSet values;
            for (auto [id, value] :
                 {std::pair{PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, minCorrection},
                  std::pair{PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, maxCorrection}})
                values.addSharedParameter(
                    PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value),
                                                             new PARI::CVariant(int32_t{0}),
                                                             new PARI::CVariant(int32_t{185})))
                        .get());
            m_set = std::make_unique<PARI::CPublicParamSetPacker>(values);
            m_slider = std::make_unique<Slider>(*m_owner, m_mss->get());
            m_slider->setParameterSet(m_set.get());
            m_slider->setPollingRate(20);
        });
        ASSERT_EQ(step([this](SYMI::CStepTokenPtr t) { m_slider->initialize(t); }), "done");
        // Drops what the initialisation may have reported, so the first expectation of a test sees
        // its own reading only.
        m_record.take();
        m_published.take();
    }

    void slider(int32_t reading)
    {
        m_mss->run([&] { m_slider->inputChanged(reading); });
        OXF::waitAllIdle();
    }

    Button& makeButton(int32_t on, int32_t off)
    {
        m_mss->run([&] {
            // The vector holds pointers, so the reference returned for one button stays valid when
            // another button is added.
            m_buttons.push_back(std::make_unique<Button>(on, off, *m_owner, m_mss->get()));
            m_buttons.back()->registerObserver();
        });
        OXF::waitAllIdle();
        return *m_buttons.back();
    }

    // Reads the state on the observers' thread, where it changes, so the answer is not taken in
    // the middle of a transition.
    std::string state(const OMReactive& reactive)
    {
        std::string name;
        m_mss->run([&] { name = reactive.getCurrentStateName(); });
        return name;
    }

    // The foot control's calls (on its thread, in order) and what the machine received.
    CRecord m_record;
    CRecord m_published;
    IOPITest::CFakeAnalogInput m_pedalPoint;
    IOPITest::CFakeAnalogInput m_sliderPoint;
    IOPITest::CFakeDigitalInput m_connectionPoint;
    std::unique_ptr<MSGITest::CTestThread> m_mss;
    std::unique_ptr<MSGITest::CTestThread> m_others;
    std::unique_ptr<CMachine> m_machine;
    std::unique_ptr<USSI::CMsgUSSState::CMsgUSSStateSender> m_security;
    std::unique_ptr<CRecordingOwner> m_owner;
    std::unique_ptr<Pedal> m_pedal;
    std::unique_ptr<Slider> m_slider;
    std::unique_ptr<Connection> m_connection;
    std::vector<std::unique_ptr<Button>> m_buttons;
    std::unique_ptr<Toggler> m_toggler;
    // Being declared last, it would be destroyed first, ahead of the slider that uses it. TearDown
    // therefore resets both by hand in the right order.
    std::unique_ptr<PARI::CPublicParamSetPacker> m_set;
};

// Default bands (5, 40, 55, 80; forward 105..175) on a pedal of range 0..185, security active.
// Forward values: (r - 105) x 185 / 70 capped at 185, positions value x 100 / 185: r = 140 gives
// 35 x 185 / 70 = 92 and 9200 / 185 = 49. A reading whose class and value equal the last
// one's reaches the foot control no more, but its position is still published.
TEST_F(MSSObservers, ThePedalSortsEachReadingIntoItsClassAndPublishesItsPosition)
{
    makePedal();
    // Without this a press would be held back and the "call" column would stay empty for it.
    security(true);
    // An empty text means that nothing may arrive. The undefined bands, 5 to 39 and 55 to 79,
    // publish no position; the first passes the raw reading on as its value, the second passes 0.
    // The backward band reports position -1.
    struct CRow
    {
        int32_t reading;
        const char* call;
        const char* published;
    } rows[] = {
        {4, "pedal 0/0", "position 0"},
        {5, "pedal 5/-1", ""},
        {39, "pedal 39/-1", ""},
        {40, "pedal 0/2", "position -1"},
        {54, "", "position -1"},
        {55, "pedal 0/-1", ""},
        {79, "", ""},
        {80, "pedal 0/3", "position 0"},
        {105, "", "position 0"},
        {140, "pedal 92/3", "position 49"},
        {175, "pedal 185/3", "position 100"},
        {4000, "", "position 100"},
        {2, "pedal 0/0", "position 0"},
        {3, "", "position 0"},
    };
    // The rows depend on their order, as each is compared with the one before. 54 gives no call
    // because 40 already gave 0/2, and 4000 gives none because it is capped to the 185/3 of
    // reading 175.
    for (const CRow& row : rows)
    {
        pedal(row.reading);
        EXPECT_EQ(m_record.take(), row.call) << "r = " << row.reading;
        EXPECT_EQ(m_published.take(), row.published) << "r = " << row.reading;
    }
}

// Through the poller: every start of polling reports the point at once, and the first reading
// after a restart counts as new even when it equals the last one.
TEST_F(MSSObservers, ThePedalReportsItsFirstReadingAgainAfterARestartOfPolling)
{
    // The security is active before the pedal exists, and the press reported below is still
    // delivered at once.
    security(true);
    m_pedalPoint.value = 140;
    makePedal();
    m_mss->run([this] { m_pedal->startPolling(); });
    OXF::waitAllIdle();
    // No time has been stepped yet, so this reading comes from the start of polling and not from
    // the first period.
    EXPECT_EQ(m_record.take(), "pedal 92/3");
    EXPECT_EQ(m_pedalPoint.lastFilterCount.load(), 5) << "the configured filter count";
    m_mss->run([this] { m_pedal->stopPolling(); });
    OXF::waitAllIdle();
    m_mss->run([this] { m_pedal->startPolling(); });
    OXF::waitAllIdle();
    // The point still reads 140. The same call arrives a second time because the restart makes the
    // observer forget its last reading.
    EXPECT_EQ(m_record.take(), "pedal 92/3");
    m_pedalPoint.value = 175;
    // One polling period of 20 ms, the span after which a changed point has to be seen.
    OXF::stepMs(20);
    EXPECT_EQ(m_record.take(), "pedal 185/3");
    // The middle entry belongs to the restart; stopping the polling publishes nothing.
    EXPECT_EQ(m_published.take(), "position 49, position 49, position 100");
}

TEST_F(MSSObservers, APressWaitsForTheSecurityWhichThenGetsTheNewestReading)
{
    makePedal();
    // Two presses while the security is off: both positions are published, yet the foot control
    // hears of neither. The positions do not wait for the security.
    pedal(140);
    pedal(175);
    EXPECT_EQ(m_record.take(), "");
    EXPECT_EQ(m_published.take(), "position 49, position 100");
    EXPECT_EQ(state(*m_pedal), "waitUSS");
    security(false);
    EXPECT_EQ(m_record.take(), "") << "Active false changes nothing";
    security(true);
    // One call for the newest reading, 175. The earlier 140 is replaced and not queued, so the
    // foot control gets no outdated value.
    EXPECT_EQ(m_record.take(), "pedal 185/3");
    EXPECT_EQ(state(*m_pedal), "idle");
    pedal(140);
    EXPECT_EQ(m_record.take(), "pedal 92/3") << "active: at once";
}

TEST_F(MSSObservers, AReleaseBeforeTheSecurityIsActiveIsAllThatGoesOn)
{
    makePedal();
    pedal(140);
    pedal(0);
    // The release is passed on without waiting for the security, and it also cancels the waiting
    // press: no "pedal 92/3" comes before it.
    EXPECT_EQ(m_record.take(), "pedal 0/0");
    EXPECT_EQ(state(*m_pedal), "idle");
    // Nothing is left to deliver, so the activation must bring no call. Otherwise a pedal that is
    // already up would be reported as pressed.
    security(true);
    EXPECT_EQ(m_record.take(), "");
}

// Slider 0..185, corrections 0: the calibrated value is the reading; it is taken only when it
// moved by more than 3, and its position is value x 100 / 185 (100 -> 54, 104 -> 56).
TEST_F(MSSObservers, TheSliderTakesCalibratedValuesThatMovedMoreThanThree)
{
    makeSlider(0, 0);
    // The distance is measured from the last value taken, not from the last reading. 103 and 97
    // are both 3 away from 100 and are dropped, although they lie 6 apart; 104 is 4 away and is
    // taken.
    struct CRow
    {
        int32_t reading;
        const char* call;
        const char* published;
    } rows[] = {
        {100, "slider 100", "slider at 54"},
        {103, "", ""},
        {97, "", ""},
        {104, "slider 104", "slider at 56"},
        {100, "slider 100", "slider at 54"},
        {2000, "slider 185", "slider at 100"},
    };
    for (const CRow& row : rows)
    {
        slider(row.reading);
        EXPECT_EQ(m_record.take(), row.call) << "r = " << row.reading;
        EXPECT_EQ(m_published.take(), row.published) << "r = " << row.reading;
    }
}

// Corrections 100 and 85 make both bounds 100: nothing is divided and the result is capped.
TEST_F(MSSObservers, SliderBoundsThatMeetCapTheValueAtTheRangeMaximum)
{
    // Lower bound 0 + 100, upper bound 185 - 85 = 100, so the span to divide by would be 0.
    makeSlider(100, 85);
    std::vector<uint32_t> values;
    m_mss->run([&] {
        // Around the meeting point the value jumps: a reading up to the bound gives 0, and the
        // first one above it gives the full 185.
        for (uint32_t r : {99u, 100u, 101u, 185u})
            values.push_back(m_slider->calibrate(r));
        EXPECT_EQ(m_slider->getLowerBound(), 100u);
        EXPECT_EQ(m_slider->getUpperBound(), 100u);
    });
    EXPECT_EQ(values, (std::vector<uint32_t>{0, 0, 185, 185}));
}

TEST_F(MSSObservers, TheConnectionIsReportedAtEachStartAndChange)
{
    m_mss->run([this] {
        m_connection = std::make_unique<Connection>(*m_owner, m_mss->get());
        ASSERT_TRUE(m_connection->setIOPoint("diFootControlConnection"));
        m_connection->setPollingRate(20);
    });
    // Checked before initialize() runs, which pins the activation to setIOPoint().
    EXPECT_EQ(m_connectionPoint.activations.load(), 1) << "activated when it is resolved";
    ASSERT_EQ(step([this](SYMI::CStepTokenPtr t) { m_connection->initialize(t); }), "done");
    m_mss->run([this] { m_connection->startPolling(); });
    OXF::waitAllIdle();
    // The fake point has not been set yet, and the start of polling reports its state without any
    // time passing.
    EXPECT_EQ(m_record.take(), "disconnected");
    m_connectionPoint.set(1);
    // The change is noticed by polling, so it needs one period of 20 ms.
    OXF::stepMs(20);
    EXPECT_EQ(m_record.take(), "connected");
}

// The start/stop button as functions 32 (press) and 33 (release) on key 5.
TEST_F(MSSObservers, AButtonPressWaitsForTheSecurityAndAReleaseGoesOnAtOnce)
{
    // Each entry names a function code, its keys and whether it stands for the press. Key 5 gives
    // 32 when pressed and 33 when released; key 6 gives 30 and 31. The map is installed before the
    // buttons register.
    VFM::CKeyCodeMap::installInstance(
        VFMTest::mapOf({{32, {5}, true}, {33, {5}, false}, {30, {6}, true}, {31, {6}, false}}));
    Button& startStop = makeButton(32, 33);
    key(5, true);
    EXPECT_EQ(m_record.take(), "");
    EXPECT_EQ(state(startStop), "waitUss");
    security(false);
    EXPECT_EQ(m_record.take(), "") << "Active false changes nothing";
    security(true);
    // The press is kept while the security is off and delivered once it becomes active, as the key
    // is still down.
    EXPECT_EQ(m_record.take(), "function 32") << "on at the moment of activation";
    key(5, false);
    EXPECT_EQ(m_record.take(), "function 33");
    key(5, true);
    EXPECT_EQ(m_record.take(), "function 32") << "active: at once";
    key(5, false);
    // Clears the release, so that the silence checked next cannot be confused with an older line.
    m_record.take();

    // Stopped, the button reaches nobody; started again, it works as before.
    m_mss->run([&] { startStop.unregisterObserver(); });
    // The security is still active here, so a press would go on at once if the button were still
    // registered.
    key(5, true);
    key(5, false);
    EXPECT_EQ(m_record.take(), "");
    m_mss->run([&] { startStop.registerObserver(); });
    key(5, true);
    key(5, false);
    // After registering again one press gives one call, and the button does not ask for the
    // security anew.
    EXPECT_EQ(m_record.take(), "function 32, function 33");

    // Pressed and released while the security is off: only the release.
    Button& kickback = makeButton(30, 31);
    // Off again before key 6 is touched, so that the press has to wait. The release then goes on
    // at once and drops the press, which is why the activation adds no "function 30".
    security(false);
    key(6, true);
    key(6, false);
    security(true);
    EXPECT_EQ(m_record.take(), "function 31");
    EXPECT_EQ(state(kickback), "idle");
}

// Held one tick (10 ms) short of the hold time (2000 ms by default): nothing; held for the hold
// time: one toggle, nothing more at the release; the next toggle needs a new press.
TEST_F(MSSObservers, TheTogglerSendsOneToggleWhenTheButtonIsHeldForTheHoldTime)
{
    m_mss->run([this] {
        m_toggler = std::make_unique<Toggler>(m_mss->get());
        // The state chart has to be running before it can take the button events.
        ASSERT_TRUE(m_toggler->startBehavior());
        m_toggler->toButtonPressed();
    });
    OXF::stepMs(1990);
    EXPECT_EQ(state(*m_toggler), "pressed");
    // The release 10 ms before the end cancels the hold time. The 5000 ms after it would reveal a
    // timer that was left running.
    m_mss->run([this] { m_toggler->toButtonReleased(); });
    OXF::stepMs(5000);
    EXPECT_EQ(m_published.take(), "");

    // A new press counts from zero: after another 1990 ms there is still no toggle, so the time of
    // the first press is not added. The next 10 ms complete the 2000 ms.
    m_mss->run([this] { m_toggler->toButtonPressed(); });
    OXF::stepMs(1990);
    EXPECT_EQ(m_published.take(), "");
    OXF::stepMs(10);
    EXPECT_EQ(m_published.take(), "toggle");
    // It returns to idle by itself while the button is still held. Holding on for another 5000 ms
    // therefore does not toggle again, and the late release finds nothing to end.
    EXPECT_EQ(state(*m_toggler), "idle");
    OXF::stepMs(5000);
    m_mss->run([this] { m_toggler->toButtonReleased(); });
    OXF::waitAllIdle();
    EXPECT_EQ(m_published.take(), "");
}

// Configuration is outside data: each refusal fails its step and the trace names it.
TEST_F(MSSObservers, ConfigurationsAndPointsThatWouldBreakTheArithmeticAreRefusedByName)
{
    // The stored configuration, read in the read-configuration phase.
    struct CBands
    {
        // Range4ForwardMin and Range5ForwardPercentage, in that order. Scaling divides by their
        // difference, so equal values are refused as well as reversed ones; 100 and 101 give the
        // smallest span accepted.
        const char* bands;
        bool loaded;
        const char* trace;
    } bands[] = {
        {"105 105", false,
         "MSS_FootControlSensorObserver: Range5ForwardPercentage 105 is not above "
         "Range4ForwardMin 105"},
        {"175 105", false,
         "MSS_FootControlSensorObserver: Range5ForwardPercentage 105 is not above "
         "Range4ForwardMin 175"},
        {"100 101", true, ""},
    };
    CMssTraces traces;
    pubset::CMemoryPersistence persistence;
    for (const CBands& row : bands)
    {
        m_mss->run([&] {
            std::string min;
            std::string max;
            std::istringstream(row.bands) >> min >> max;
            // Two pedals per row: this one only turns the XML into a stored binary record, and the
            // second one loads that record as a fresh observer would.
            Pedal stored(*m_owner, m_mss->get());
            // Reading has to succeed even for the refused bands, because the bounds are checked in
            // loadConfiguration() and not by the streamer.
            ASSERT_EQ(pubset::readXml("<MSS_FootControlSensorObserver ID=\"1 \" VERSION=\"1 \">"
                                      "<Range0Inactive>5</Range0Inactive><Range1Undefined>40"
                                      "</Range1Undefined><Range2Backward>55</Range2Backward>"
                                      "<Range3Undefined>80</Range3Undefined><Range4ForwardMin>" +
                                          min + "</Range4ForwardMin><Range5ForwardPercentage>" +
                                          max +
                                          "</Range5ForwardPercentage><FilterCount>5</FilterCount>"
                                          "</MSS_FootControlSensorObserver>",
                                      stored),
                      SERI::IStreamer::eOk);
            // Filed under the class name, where the second pedal looks for it. Each row overwrites
            // the record of the row before.
            persistence.records[Pedal::CLASS_NAME] = pubset::writeBinary(stored);
            Pedal pedal(*m_owner, m_mss->get());
            EXPECT_EQ(pedal.loadConfiguration(), row.loaded) << row.bands;
        });
        // The accepted row has an empty trace, so a warning on a valid configuration would fail
        // here too.
        EXPECT_EQ(traces.take(), row.trace) << row.bands;
    }

    IOPITest::CFakeAnalogInput flat;
    IOPITest::CFakeDigitalInput digital;
    // These two fakes are locals of the test, so they are unregistered further down, before they
    // go out of scope.
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiFlat", &flat);
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("diDigital", &digital);
    // The maximum is set after registration, which is early enough because setIOPoint() checks it
    // when it resolves the point.
    flat.rangeMax = 0;
    m_mss->run([this] {
        Pedal pedal(*m_owner, m_mss->get());
        // Three different refusals in the order of the checks: the name is unknown, the point is
        // of the wrong kind, or its range is unusable.
        EXPECT_FALSE(pedal.setIOPoint("aiNowhere"));
        EXPECT_FALSE(pedal.setIOPoint("diDigital"));
        EXPECT_FALSE(pedal.setIOPoint("aiFlat"));
        Connection connection(*m_owner, m_mss->get());
        // "aiFlat" is refused here for being analog; its range plays no part for a digital input.
        EXPECT_FALSE(connection.setIOPoint("aiFlat"));
        EXPECT_FALSE(connection.setIOPoint("diNowhere"));
    });
    EXPECT_EQ(traces.take(),
              "MSS_FootControlSensorObserver: point \"aiNowhere\" is missing\n"
              "MSS_FootControlSensorObserver: point \"diDigital\" is not an analog input\n"
              "MSS_FootControlSensorObserver: point \"aiFlat\" has range maximum 0; it must be "
              "above 0\n"
              "MSS_FootControlConnectObserver: point \"aiFlat\" is not a digital input\n"
              "MSS_FootControlConnectObserver: point \"diNowhere\" is missing");

    // The slider's point is fixed and looked up when it is initialised.
    m_sliderPoint.rangeMax = 0;
    // No parameter set is given to this slider: the point is refused first, and the step fails on
    // that.
    m_mss->run([this] { m_slider = std::make_unique<Slider>(*m_owner, m_mss->get()); });
    EXPECT_EQ(step([this](SYMI::CStepTokenPtr t) { m_slider->initialize(t); }), "failed");
    EXPECT_EQ(traces.take(),
              "MSS_StartStopSensorObserver: point \"aiSsuSlider\" has range maximum 0; it must "
              "be above 0");
    // Now the point itself is absent. A new slider is made for this step, and replacing the old
    // one on the observers' thread destroys it there.
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("aiSsuSlider");
    m_mss->run([this] { m_slider = std::make_unique<Slider>(*m_owner, m_mss->get()); });
    EXPECT_EQ(step([this](SYMI::CStepTokenPtr t) { m_slider->initialize(t); }), "failed");
    EXPECT_EQ(traces.take(), "MSS_StartStopSensorObserver: point \"aiSsuSlider\" is missing");
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("aiFlat");
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("diDigital");

    // A polling period of 0 is the poller's own refusal at initialisation.
    m_mss->run([this] {
        // The point is valid this time, so setIOPoint() succeeds and the zero period is the one
        // reason left for the failure.
        m_pedal = std::make_unique<Pedal>(*m_owner, m_mss->get());
        ASSERT_TRUE(m_pedal->setIOPoint("aiFootControl"));
        m_pedal->setPollingRate(0);
    });
    // The setter accepts 0 without complaint; the refusal comes with initialize(). No trace text
    // is compared for this case.
    EXPECT_EQ(step([this](SYMI::CStepTokenPtr t) { m_pedal->initialize(t); }), "failed");
}

} // namespace
