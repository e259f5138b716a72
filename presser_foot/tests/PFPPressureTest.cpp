// The presser foot's control unit, hop and pressure statechart on the presser foot thread in
// virtual time, over the stepper handler's fake stepper (see PFPStepperFixture.h).
//
// The control unit: its answers to change requests of TAV_PRESSER_FOOT_PRESSURE, the nominal
// pressure with and without the upper feed, the strategy set chosen by the control type and the
// service value, and the chain of the three stages over stub strategies. The pressure
// statechart, with a stub control unit that hands out scripted targets: a table of what each
// tick and each message does. The hop, over a "Hop" ramp of 1000 us per step: the approach to
// the fabric, the depth for a window time, and the way back to Idle.
#include "PFPStepperFixture.h"

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCSI/CFabricThicknessInput.h"
#include "presser_foot/PCSI/CFabricThicknessResult.h"
#include "presser_foot/PCSI/CPressureControllerInput.h"
#include "presser_foot/PCSI/CPressureControllerResult.h"
#include "presser_foot/PCSI/CPressureSettingInput.h"
#include "presser_foot/PCSI/CPressureSettingResult.h"
#include "presser_foot/PCSI/IPCS.h"
#include "presser_foot/PFPI/CMsgPFPControlUnit.h"
#include "presser_foot/PFPI/CMsgPFPStepperMoveToPosition.h"
#include "presser_foot/PFPI/CMsgPFPStepperMoveToPositionMm.h"
#include "presser_foot/PFPI/CMsgPFPStepperStateChanged.h"
#include "presser_foot/PFPKR7/CPresserFootControlUnit.h"
#include "presser_foot/PFPKR7/CPresserFootHop.h"
#include "presser_foot/PFPKR7/CPresserFootPressure.h"

#include <deque>
#include <limits>

namespace PFPPressure
{

using namespace PFPStepperHandler;
using PFPKR7::CPresserFootControlUnit;
using PFPKR7::CPresserFootHop;
using PFPKR7::CPresserFootPressure;

// Stages whose results show the chain: the thickness is twice the foot position, the required
// pressure the nominal one plus 1000 mN per mm of thickness, the target 1 mm per 1000 mN.
class CThicknessStub : public PCSI::IPCSFabricThickness
{
public:
    void initialize(SYMI::CStepTokenPtr token) override { token = nullptr; }
    bool readConfiguration() override { return true; }
    void start() override {}
    bool calculate(const PCSI::CFabricThicknessInput& input,
                   PCSI::CFabricThicknessResult& result) override
    {
        result.calculatedThickness = input.footPosition * 2.0f;
        return true;
    }
};

class CSettingStub : public PCSI::IPCSPressureSetting
{
public:
    void initialize(SYMI::CStepTokenPtr token) override { token = nullptr; }
    bool readConfiguration() override { return true; }
    void start() override {}
    bool calculate(const PCSI::CPressureSettingInput& input,
                   PCSI::CPressureSettingResult& result) override
    {
        result.requiredPressure =
            input.nominalPressure + static_cast<int32_t>(input.calculatedThickness * 1000.0f);
        return true;
    }
};

class CControllerStub : public PCSI::IPCSPressureController
{
public:
    void initialize(SYMI::CStepTokenPtr token) override { token = nullptr; }
    bool readConfiguration() override { return true; }
    void start() override {}
    bool calculate(const PCSI::CPressureControllerInput& input,
                   PCSI::CPressureControllerResult& result) override
    {
        result.actuatorTarget = static_cast<float>(input.requiredPressure) / 1000.0f;
        return true;
    }
};

// A control unit that hands out the targets queued on it (false when none is left) and counts
// its calls. On the presser foot thread.
class CStubControlUnit : public CPresserFootControlUnit
{
public:
    explicit CStubControlUnit(PCS::CStrategyRegistry& registry) : CPresserFootControlUnit(registry)
    {
    }
    bool calculate(const PCSI::CFabricThicknessInput&, float& targetMm) override
    {
        ++calls;
        if (targets.empty())
            return false;
        targetMm = targets.front();
        targets.pop_front();
        return true;
    }
    std::deque<float> targets;
    int calls = 0;
};

// TAV_PRESSER_FOOT_PRESSURE as published, and the stepper states the statechart sends.
class CWatch : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
               public PFPI::CMsgPFPStepperStateChanged::CMsgPFPStepperStateChangedReceiver
{
public:
    CWatch()
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(
            PARI::TAV_PRESSER_FOOT_PRESSURE, true);
    }
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using PFPI::CMsgPFPStepperStateChanged::CMsgPFPStepperStateChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr p = message.getParameter();
        add(m_pressures, PARI::CParameter::hasValue(p, PARI::TEMP, true)
                             ? std::to_string(p->getValue(PARI::TEMP, true)->getLong())
                             : "-");
    }
    void receive(const PFPI::CMsgPFPStepperStateChanged& message) override
    {
        const auto text = [](const PARI::CNullableValue<int32_t>& v) {
            return v.isNull() ? std::string("-") : std::to_string(v.getValue());
        };
        add(m_states, text(message.getPositionSteps()) + "/" +
                          text(message.getNextPositionSteps()) + " [" +
                          std::to_string(message.getMinSteps()) + "," +
                          std::to_string(message.getMaxSteps()) + "]");
    }
    std::string pressures() { return take(m_pressures); }
    std::string states() { return take(m_states); }

private:
    void add(std::string& to, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        to += (to.empty() ? "" : " ") + text;
    }
    std::string take(std::string& from)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(from, {});
    }
    std::mutex m_mutex;
    std::string m_pressures;
    std::string m_states;
};

// What other components and scripts send to the presser foot.
struct CSenders
{
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameter;
    PFPI::CMsgPFPControlUnit::CMsgPFPControlUnitSender controlUnit;
    PFPI::CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionSender move;
    PFPI::CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmSender moveMm;
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
    CWatch watch;
};

class PFPPressureFixture : public CStepperFixture
{
protected:
    void SetUp() override
    {
        CStepperFixture::SetUp();
        PFPI::CMsgPFPControlUnit::resetActive();
        m_others->run([this] { m_senders = std::make_unique<CSenders>(); });
    }

    void TearDown() override
    {
        m_pfp->run([this] {
            m_pressure.reset();
            m_unit.reset();
        });
        m_others->run([this] { m_senders.reset(); });
        OXF::waitAllIdle();
        m_registry.clear();
        PFPI::CMsgPFPControlUnit::resetActive();
        CStepperFixture::TearDown();
    }

    // Sends from the other components' thread and lets the presser foot take it, without time.
    void send(const std::function<void(CSenders&)>& fn)
    {
        m_others->run([&] { fn(*m_senders); });
        OXF::waitAllIdle();
    }
    void publish(int id, PARI::CVariant* value)
    {
        send([&](CSenders& s) {
            static_cast<void>(
                s.parameter.send(PARI::CParameterPtr(new PARI::CParameter(id, value))));
        });
    }
    void onPressure(const std::function<void(CPresserFootPressure&)>& fn)
    {
        m_pfp->run([&] { fn(*m_pressure); });
    }

    PCS::CStrategyRegistry m_registry;
    std::unique_ptr<CSenders> m_senders;
    std::unique_ptr<CPresserFootControlUnit> m_unit;
    std::unique_ptr<CPresserFootPressure> m_pressure;
};

class PFPControlUnitTest : public PFPPressureFixture
{
protected:
    // The unit as the machine stores it, over stub sets "Constant" and "Regulation", initialised.
    void makeUnit()
    {
        for (const char* name : {"Constant", "Regulation"})
        {
            m_registry.registerFabricThickness(name,
                                               PCSI::CFabricThicknessHandle(new CThicknessStub()));
            m_registry.registerPressureSetting(name,
                                               PCSI::CPressureSettingHandle(new CSettingStub()));
            m_registry.registerPressureController(
                name, PCSI::CPressureControllerHandle(new CControllerStub()));
        }
        CPhase phase;
        bool read = false;
        m_pfp->run([&] {
            m_unit = std::make_unique<CPresserFootControlUnit>(m_registry);
            read = PFPTest::readConfiguration(
                PFPTest::dataFile("V/PFP_CPresserFootControlUnit1.xml"), *m_unit);
            m_unit->findSets();
            m_unit->initialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase)));
        });
        OXF::waitAllIdle();
        ASSERT_TRUE(read);
        EXPECT_EQ(phase.done.load(), 1);
    }

    int32_t nominal()
    {
        int32_t pressure = 0;
        m_pfp->run([&] { pressure = m_unit->getPressureSetting().getPressure(); });
        return pressure;
    }
    // The set the unit calculates with, or "eby" in the embroidery foot mode.
    std::string selection()
    {
        std::string text;
        m_pfp->run([&] { text = m_unit->isEbyFootMode() ? "eby" : m_unit->getCurrentSetName(); });
        return text;
    }
};

TEST_F(PFPControlUnitTest, PressureRequestsAreClampedPublishedAndMappedOntoTheNominalPressure)
{
    ASSERT_NO_FATAL_FAILURE(makeUnit());
    EXPECT_EQ(m_unit->getUpperFeedPressureOffset(), 10) << "as the machine stores it";
    // (22000 - 5000) * p / 100 + 5000, truncated toward zero.
    struct Case
    {
        int32_t requested;
        const char* published;
        int32_t nominal;
    };
    const Case cases[] = {
        {150, "100", 22000}, {-40, "-25", 750}, {50, "50", 13500}, {33, "33", 10610}};
    for (const Case& c : cases)
    {
        send([&](CSenders& s) { s.change.sendLong(PARI::TAV_PRESSER_FOOT_PRESSURE, c.requested); });
        EXPECT_EQ(m_senders->watch.pressures(), c.published) << c.requested;
        EXPECT_EQ(nominal(), c.nominal) << c.requested;
    }
    // A request for another key is not the unit's.
    send([](CSenders& s) { s.change.sendLong(PARI::TAV_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, 1); });
    EXPECT_EQ(m_senders->watch.pressures(), "");

    // The upper feed adds UpperFeedPressureOffset (10), limited to 100 percent.
    publish(PARI::TAV_UPPER_FEED_IS_ACTIVATED, new PARI::CVariant(true));
    publish(PARI::TAV_PRESSER_FOOT_PRESSURE, new PARI::CVariant(int32_t{95}));
    EXPECT_EQ(nominal(), 22000);
    publish(PARI::TAV_PRESSER_FOOT_PRESSURE, new PARI::CVariant(int32_t{-30}));
    EXPECT_EQ(nominal(), 5000 - 17000 * 20 / 100) << "-30 + 10 = -20 percent";
    publish(PARI::TAV_UPPER_FEED_IS_ACTIVATED, new PARI::CVariant(false));
    publish(PARI::TAV_PRESSER_FOOT_PRESSURE, new PARI::CVariant(int32_t{95}));
    EXPECT_EQ(nominal(), 21150);
}

TEST_F(PFPControlUnitTest, ControlTypeAndServiceValueChooseTheStrategySet)
{
    ASSERT_NO_FATAL_FAILURE(makeUnit());
    EXPECT_EQ(selection(), "Constant") << "the default set";
    struct Step
    {
        int id;
        int32_t value;
        const char* selected;
    };
    const int type = PARI::TAV_PRESSER_FOOT_PRESSURE_CONTROL_TYPE;
    const int service = PARI::SRC_CALIBRATION_PFP_UPPER_BOUND;
    const Step steps[] = {
        // The feet's own value keeps the default set.
        {type, 0, "Constant"},
        {type, 1, "Regulation"},
        {type, 0, "Constant"},
        {type, 1, "Regulation"},
        {type, 2, "Constant"},
        {type, 3, "eby"},
        {type, 7, "Constant"}, // no such type: the embroidery foot ends, the set stays
        {type, 3, "eby"},
        // While the service value is set, the control type changes nothing.
        {service, 1, "Regulation"},
        {type, 0, "Regulation"},
        {type, 3, "Regulation"},
        // Back to 0 re-applies the control type (3).
        {service, 0, "eby"},
        {service, 2, "eby"},
        {service, -1, "Constant"},
        {service, 1, "Regulation"},
        {service, 0, "eby"},
        {type, 0, "Constant"},
    };
    for (const Step& s : steps)
    {
        publish(s.id, new PARI::CVariant(s.value));
        EXPECT_EQ(selection(), s.selected) << (s.id == type ? "type " : "service ") << s.value;
    }
    // Without a published control type the service value 0 returns to the default set.
    PARI::CMsgPARParameterChanged::forgetLastParameters();
    publish(service, new PARI::CVariant(int32_t{1}));
    EXPECT_EQ(selection(), "Regulation");
    publish(service, new PARI::CVariant(int32_t{0}));
    EXPECT_EQ(selection(), "Constant");
}

TEST_F(PFPControlUnitTest, EachSampleRunsTheThreeStagesOfTheCurrentSetOrGivesTheEmbroideryFoot)
{
    ASSERT_NO_FATAL_FAILURE(makeUnit());
    publish(PARI::TAV_PRESSER_FOOT_PRESSURE, new PARI::CVariant(int32_t{50}));
    PCSI::CFabricThicknessInput sample;
    sample.fill(1.5f, 0, 0.0f, false, 0.0f, false);
    float target = -1.0f;
    bool done = false;
    // Thickness 3.0 mm, required 13500 + 3000 mN, target 16.5 mm.
    m_pfp->run([&] { done = m_unit->calculate(sample, target); });
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(target, 16.5f);
    // The embroidery foot: NewEbyFootPositionMm as stored (2.0), no stage runs.
    publish(PARI::TAV_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, new PARI::CVariant(int32_t{3}));
    m_pfp->run([&] { done = m_unit->calculate(sample, target); });
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(target, 2.0f);
    // The script's log switch.
    m_others->run([] {
        MSGI::CMsgValue::CMsgValueSender value;
        value.send(std::string(CPresserFootControlUnit::LOG_VALUE), 1.0);
    });
    OXF::waitAllIdle();
    bool log = false;
    m_pfp->run([&] { log = m_unit->getLogSwitch(); });
    EXPECT_TRUE(log);
}

// The pressure statechart with a stub control unit, its stepper configured as the machine's but
// for a "Hop" ramp of 1000 us per step, calibrated, and initialised with a tick of 10 ms.
class PFPPressureTest : public PFPPressureFixture
{
protected:
    void start()
    {
        const std::string handlerXml = PFPTest::replaced(
            PFPTest::replaced(PFPTest::dataFile("V/PFPKR7_PFPStepperHandler1.xml"),
                              "<MinStepUs>150 </MinStepUs>", "<MinStepUs>1000 </MinStepUs>"),
            "<MaxStepUs>600 </MaxStepUs>", "<MaxStepUs>1000 </MaxStepUs>");
        const std::string ownXml = PFPTest::replaced(
            PFPTest::dataFile("V/PFPKR7_CPresserFootPressure1.xml"), "<TimeMs>20 ", "<TimeMs>10 ");
        // The window's last state is the process's: the hop starts outside it.
        window(false, 0);
        calibrationArchive(calibrationScript("S", ""));
        bool configured = false;
        m_pfp->run([&] {
            auto unit = std::make_unique<CStubControlUnit>(m_registry);
            m_stub = unit.get();
            m_pressure = std::make_unique<CPresserFootPressure>(m_pfp->get(), std::move(unit));
            // The machine's pressure range is -434 .. 0; the statechart's defaults are wider.
            configured =
                PFPTest::readConfiguration(
                    PFPTest::replaced(ownXml, "<PressureRangeEnd>-434 ", "<PressureRangeEnd>-896 "),
                    *m_pressure) &&
                PFPTest::readConfiguration(handlerXml, m_pressure->getStepper()) &&
                m_pressure->getStepper().configure();
            m_pressure->getStepper().startCalibration();
        });
        ASSERT_TRUE(configured);
        clearanceWindow(true);
        ASSERT_EQ(CMDITest::CLog::take(), "calibrating");
        moves();
        CPhase phase;
        onPressure([&](CPresserFootPressure& p) {
            p.initialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase)));
        });
        OXF::waitAllIdle();
        ASSERT_EQ(phase.done.load() + phase.failed.load(), 1) << "the token is released";
    }

    // Motions of the fake stepper end at once, or only by finishMotion.
    void holdMotions(bool hold)
    {
        m_pfp->run([&] { m_stepper.completeAtOnce = !hold; });
    }
    void finishMotion()
    {
        IOPI::IInterruptCB* done = nullptr;
        m_pfp->run([&] { done = std::exchange(m_stepper.pendingDone, nullptr); });
        ASSERT_NE(done, nullptr) << "no motion held";
        m_pfp->run([done] { done->onInterrupt(); });
        OXF::waitAllIdle();
    }

    // One tick of 10 ms: one timer expiry.
    void tick()
    {
        OXF::stepTicks(1);
        OXF::waitAllIdle();
    }

    // The active state, the control unit's calls since the last look, the stepper's executed
    // distances and the state messages sent: one line of the table.
    std::string look()
    {
        std::string state;
        int calls = 0;
        onPressure([&](CPresserFootPressure& p) {
            state = p.getCurrentStateName();
            calls = std::exchange(m_stub->calls, 0);
        });
        return state + " calls " + std::to_string(calls) + " moves " + moves() + " states " +
               m_senders->watch.states();
    }
    std::string hopState()
    {
        std::string state;
        onPressure([&](CPresserFootPressure& p) { state = p.getHop()->getCurrentStateName(); });
        return state;
    }
    void targets(std::initializer_list<float> values)
    {
        onPressure([&](CPresserFootPressure&) { m_stub->targets.assign(values); });
    }
    void window(bool in, int32_t timeUs)
    {
        static const std::string name = CPresserFootHop::WINDOW_NAME;
        send([&](CSenders& s) { s.windows.send(&name, in, 1, timeUs, nullptr, nullptr); });
    }

    CStubControlUnit* m_stub = nullptr;
};

TEST_F(PFPPressureTest, EachTickAndMessageDoesWhatItsStateTakes)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Step positions: 39.5 steps per mm below 10.5 mm at step 0, cut toward zero, so 9.0 mm is
    // -59 and 12.0 mm is 59 (above the pressure range's begin, 0). The device range -434 .. 130
    // limits a move to -1000 to -434, which lies in the pressure range (down to -896). State
    // messages carry the device range [min,max].
    targets({9.0f, 12.0f, std::numeric_limits<float>::quiet_NaN()});
    std::vector<std::string> lines;
    const auto row = [&](const std::string& what) { lines.push_back(what + ": " + look()); };
    row("started");
    tick();
    row("tick");
    send([](CSenders& s) { s.controlUnit.send(false); });
    row("inactive");
    send([](CSenders& s) { s.controlUnit.send(true); });
    row("active");
    tick();
    row("tick");
    tick();
    row("tick 9.0");
    tick();
    row("tick 12.0");
    tick();
    row("tick nan");
    tick();
    row("tick none");
    send([](CSenders& s) { s.move.send(-500); });
    row("move -500");
    send([](CSenders& s) { s.moveMm.send(9.5); });
    row("move 9.5 mm");
    holdMotions(true);
    send([](CSenders& s) { s.move.send(-1000); });
    row("move -1000");
    holdMotions(false);
    ASSERT_NO_FATAL_FAILURE(finishMotion());
    row("arrived");
    send([](CSenders& s) { s.move.send(-100); });
    row("move -100 in wait");
    tick();
    row("tick");
    send([](CSenders& s) { s.controlUnit.send(false); });
    row("inactive");
    send([](CSenders& s) { s.move.send(-200); });
    row("move -200");

    const std::vector<std::string> expected = {
        "started: PositionPresserFoot calls 0 moves  states ",
        "tick: PositionPresserFoot calls 0 moves  states ",
        "inactive: PositionPresserFoot calls 0 moves  states ",
        "active: wait calls 0 moves  states ",
        // The first tick only leads on.
        "tick: ControlPressure calls 0 moves  states ",
        // In range: moved; the reports go to the hop, not to the scripts.
        "tick 9.0: ControlPressure calls 1 moves -59 states ",
        // Out of range, no height, no target: nothing moves.
        "tick 12.0: ControlPressure calls 1 moves  states ",
        "tick nan: ControlPressure calls 1 moves  states ",
        "tick none: ControlPressure calls 1 moves  states ",
        // In range while controlling: answered, not moved.
        "move -500: ControlPressure calls 0 moves  states -500/- [-434,130]",
        // 9.5 mm is -39 steps.
        "move 9.5 mm: ControlPressure calls 0 moves  states -39/- [-434,130]",
        // Out of range: positioning, and the move starts (limited to -434).
        "move -1000: PositionPresserFoot calls 0 moves -375 states -/-434 [-434,130]",
        // It ended in the pressure range with the control unit on: control again.
        "arrived: wait calls 0 moves  states -434/- [-434,130]",
        // In wait a move goes to the stepper directly.
        "move -100 in wait: wait calls 0 moves 334 states ",
        "tick: ControlPressure calls 0 moves  states ",
        "inactive: PositionPresserFoot calls 0 moves  states ",
        "move -200: PositionPresserFoot calls 0 moves -100 states -/-200 [-434,130] -200/- "
        "[-434,130]",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(PFPPressureTest, TheHopApproachesTheFabricAndHopsOnlyAfterTheStepperArrived)
{
    ASSERT_NO_FATAL_FAILURE(start());
    publish(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, new PARI::CVariant(int32_t{2}));
    publish(PARI::TAV_PRESSER_FOOT_POSITION, new PARI::CVariant(3.0f));
    EXPECT_EQ(hopState(), "Idle");
    holdMotions(true);
    send([](CSenders& s) { s.controlUnit.send(true); });
    // 3.0 + 5.2 = 8.2 mm: (8.2 - 10.5) * 39.5 = -90.85, cut to -90.
    EXPECT_EQ(moves(), "-90");
    EXPECT_EQ(hopState(), "MoveToFabric");
    bool registered = true;
    onPressure([&](CPresserFootPressure& p) { registered = p.getHop()->isWindowRegistered(); });
    EXPECT_FALSE(registered) << "no hop before the foot arrived";
    window(true, 24000);
    EXPECT_EQ(moves(), "") << "no window taken before the hop";

    holdMotions(false);
    ASSERT_NO_FATAL_FAILURE(finishMotion());
    EXPECT_EQ(hopState(), "Up");
    onPressure([&](CPresserFootPressure& p) {
        EXPECT_TRUE(p.isHopActive());
        EXPECT_TRUE(p.getHop()->isWindowRegistered());
        EXPECT_EQ(p.getStepper().getMoveStrategy()->getStrategyName(), "Hop");
        EXPECT_EQ(p.getHop()->getUpPosition(), -90);
    });
    // The control unit is not asked while the hop holds the foot.
    tick();
    tick();
    EXPECT_EQ(look(), "ControlPressure calls 0 moves  states ");
}

TEST_F(PFPPressureTest, TheHopDepthIsTheLargestTheWindowTimeAllowsLessFourSteps)
{
    ASSERT_NO_FATAL_FAILURE(start());
    publish(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, new PARI::CVariant(int32_t{2}));
    publish(PARI::TAV_PRESSER_FOOT_POSITION, new PARI::CVariant(3.0f));
    send([](CSenders& s) { s.controlUnit.send(true); });
    ASSERT_EQ(hopState(), "Up");
    moves();
    // The "Hop" ramp takes 1000 us per step: n steps take n ms. MinHopSteps 10, MaxHopSteps 40.
    struct Case
    {
        int32_t windowUs;
        int32_t depth;
    };
    const Case cases[] = {
        {24000, 21}, // 24 steps fit exactly, 25 do not: 25 - 4
        {24999, 21},
        {50000, 37}, // even 40 fit: 41 - 4
        {5000, 6},   // not even 10 fit: 10 - 4
    };
    for (const Case& c : cases)
    {
        window(true, c.windowUs);
        EXPECT_EQ(hopState(), "Down");
        EXPECT_EQ(moves(), std::to_string(-c.depth)) << c.windowUs;
        window(false, 0);
        EXPECT_EQ(hopState(), "Up");
        EXPECT_EQ(moves(), std::to_string(c.depth)) << c.windowUs;
    }

    // Leaving the pressure control in Down: Idle, "Default" again, the window left, the foot
    // where the last move took it.
    window(true, 24000);
    moves();
    send([](CSenders& s) { s.controlUnit.send(false); });
    EXPECT_EQ(hopState(), "Idle");
    onPressure([&](CPresserFootPressure& p) {
        EXPECT_FALSE(p.isHopActive());
        EXPECT_FALSE(p.getHop()->isWindowRegistered());
        EXPECT_EQ(p.getStepper().getMoveStrategy()->getStrategyName(), "Default");
        EXPECT_EQ(p.getCurrentStateName(), std::string("PositionPresserFoot"));
    });
    EXPECT_EQ(UMSI::CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount(
                  CPresserFootHop::WINDOW_NAME),
              0);
    EXPECT_EQ(moves(), "");
    window(false, 0);
    EXPECT_EQ(moves(), "") << "the window is no longer the hop's";
}

TEST_F(PFPPressureTest, WithoutAMeasuredFootTheHopStartsFromTheFixedPosition)
{
    ASSERT_NO_FATAL_FAILURE(start());
    publish(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, new PARI::CVariant(int32_t{2}));
    CMDITest::CTraceCapture traces;
    send([](CSenders& s) { s.controlUnit.send(true); });
    // FixPositionMm 0.0: -10.5 * 39.5 = -414.75, cut to -414.
    EXPECT_EQ(moves(), "-414");
    EXPECT_EQ(hopState(), "Up");
    EXPECT_NE(traces.takeContaining("no measured foot position"), "");

    // Again, with the foot already there: no move, and still the hop starts.
    send([](CSenders& s) { s.controlUnit.send(false); });
    EXPECT_EQ(hopState(), "Idle");
    send([](CSenders& s) { s.controlUnit.send(true); });
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(hopState(), "Up");
}

} // namespace PFPPressure

namespace PFPPressure
{

TEST_F(PFPPressureFixture, HopAndPressureRecordsThatCannotWorkAreRefusedForTheDefaults)
{
    const std::string hop = PFPTest::dataFile("V/PFPKR7_CPresserFootHop1.xml");
    const std::string own = PFPTest::dataFile("V/PFPKR7_CPresserFootPressure1.xml");
    struct Case
    {
        std::string xml;
        bool isHop;
        const char* why; // empty: taken
    };
    const Case cases[] = {
        {hop, true, ""},
        {own, false, ""},
        {PFPTest::replaced(hop, "<MinHopSteps>10 ", "<MinHopSteps>-1 "), true,
         "PFPKR7_CPresserFootHop: MinHopSteps -1 is below 0"},
        {PFPTest::replaced(hop, "<MinHopSteps>10 ", "<MinHopSteps>41 "), true,
         "PFPKR7_CPresserFootHop: MinHopSteps 41 is above MaxHopSteps 40"},
        {PFPTest::replaced(hop, "<FixPositionMm>5.2 ", "<FixPositionMm>nan "), true,
         "PFPKR7_CPresserFootHop: FixPositionMm is no height"},
        {PFPTest::replaced(own, "<TimeMs>20 ", "<TimeMs>0 "), false,
         "PFPKR7_CPresserFootPressure: TimeMs 0 is outside 1 .. 655350"},
        {PFPTest::replaced(own, "<TimeMs>20 ", "<TimeMs>655351 "), false,
         "PFPKR7_CPresserFootPressure: TimeMs 655351 is outside 1 .. 655350"},
    };
    CTraceCapture traces;
    for (const Case& c : cases)
    {
        const bool taken = c.why[0] == '\0';
        m_pfp->run([&] {
            if (c.isHop)
            {
                CPresserFootHop record(m_pfp->get());
                EXPECT_EQ(PFPTest::readConfiguration(c.xml, record) && record.configure(), taken)
                    << c.why;
                // Refused: the defaults, not the record's values.
                EXPECT_EQ(record.getMinHopSteps(), 10) << c.why;
                EXPECT_EQ(record.getMaxHopSteps(), 40) << c.why;
                EXPECT_EQ(record.getUseFixPosition(), false) << c.why;
                EXPECT_EQ(record.getFixPositionMm(), taken ? 5.2f : 0.0f) << c.why;
            }
            else
            {
                CPresserFootPressure record(m_pfp->get());
                EXPECT_EQ(PFPTest::readConfiguration(c.xml, record) && record.configure(), taken)
                    << c.why;
                EXPECT_EQ(record.getTimeMs(), 20) << c.why;
                EXPECT_EQ(record.getPressureRangeEnd(), taken ? -434 : -896) << c.why;
            }
        });
        EXPECT_EQ(traces.takeContaining("PFPKR7_CPresserFoot"),
                  taken ? std::string() : std::string("2 ") + c.why);
    }
}

} // namespace PFPPressure
