// The presser foot's hop: instead of regulating the pressure, the foot is lifted a little above
// the fabric and, in every stitch, lowered while the main shaft passes the window
// "PFP_HopWindow" and lifted again when the shaft leaves it. The depth of each hop is the
// largest that the window's time allows under the ramp strategy Strategy, between MinHopSteps
// and MaxHopSteps (less a margin of 4 steps).
//
//     ROOT
//       Idle (default)   toEnterHopStrategy --> MoveToFabric
//       MoveToFabric     entry: the foot to the fabric height + 5.2 mm (or FixPositionMm)
//                        toLeaveHopStrategy --> Idle; toStepperReady --> Hop
//       Hop              entry: ramp strategy Strategy, its profile, window registered
//                        exit: ramp strategy "Default", window unregistered
//                        toLeaveHopStrategy --> Calibrate
//         Up (default)   entry: the foot to upPosition; toPositionDown --> Down
//         Down           entry: the foot hopSteps below; toPositionUp --> Up
//       Calibrate        at once --> Idle
//
// The hop is on while SRC_CALIBRATION_PFP_UPPER_BOUND is 2; the pressure statechart asks
// (enterHopStrategy) on every entry into and exit from pressure control, and forwards the
// stepper's reports meanwhile. Events are triggered: processed at once in the operation that
// raises them. Everything runs on the presser foot pressure thread, where the hop is built; the
// hop is its own configuration record ("PFPKR7_CPresserFootHop").
#pragma once

#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "presser_foot/PFPI/CMsgPFPControlUnit.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

class OMThread;

namespace IOPI
{
class ISpeedMeasuring;
}

namespace PFPKR7
{

class CPFPStepperHandler;

struct toEnterHopStrategy_CPresserFootHop_Event : OMEventOf<31000>
{
};
struct toLeaveHopStrategy_CPresserFootHop_Event : OMEventOf<31001>
{
};
struct toPositionDown_CPresserFootHop_Event : OMEventOf<31004>
{
};
struct toPositionUp_CPresserFootHop_Event : OMEventOf<31005>
{
};
struct toStepperReady_CPresserFootHop_Event : OMEventOf<31006>
{
};

class CPresserFootHop
    : public OMReactive,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public PFPI::CMsgPFPControlUnit::CMsgPFPControlUnitReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public SERI::IComplexType
{
public:
    static constexpr const char* className = "PFPKR7_CPresserFootHop";
    static constexpr const char* WINDOW_NAME = "PFP_HopWindow";
    static constexpr const char* SPEED_POINT = "diActualSpeed";
    // The hop's fabric height lies this far above the measured foot.
    static constexpr double LIFT_MM = 5.2;
    // A hop stops this many steps short of the first step count that does not fit the window.
    static constexpr int32_t HOP_MARGIN = 4;
    static constexpr int32_t MIN_HOP_STEPS = 10;
    static constexpr int32_t MAX_HOP_STEPS = 40;
    static constexpr const char* STRATEGY = "Hop";

    // Built on thread, which runs everything of the hop; a null thread is a broken invariant.
    explicit CPresserFootHop(OMThread* thread);
    ~CPresserFootHop() override;

    // Loads the record and checks it (configure).
    virtual bool readConfiguration();
    // A record whose MinHopSteps lies below 0 or above MaxHopSteps, or whose FixPositionMm is
    // not finite, is refused with an error naming the attribute, and the defaults are taken.
    bool configure();
    // Opens the speed point when there is one, starts the statechart (Idle), releases the token.
    virtual void initialize(SYMI::CStepTokenPtr token);
    // A stepper report during pressure control: a known position ends the approach.
    virtual void stepperStateChanged(bool positionKnown);
    void setStepper(CPFPStepperHandler* stepper) { m_stepper = stepper; }
    // Entering (true) or leaving pressure control: true when the hop takes over the foot.
    bool enterHopStrategy(bool enter);
    // The depth for a window time: the first step count from MinHopSteps whose motion time
    // exceeds it (MaxHopSteps + 1 when none does), less the margin. Needs the stepper and its
    // profile up to MaxHopSteps.
    int32_t hopDepth(int32_t windowTimeUs) const;

    using CMsgUMSPositionWindowReachedReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using PFPI::CMsgPFPControlUnit::CMsgPFPControlUnitReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void receive(const PFPI::CMsgPFPControlUnit&) override {}
    void receive(const PARI::CMsgPARParameterChanged&) override {}

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    using OMReactive::getThread;
    int32_t getUpPosition() const { return m_upPosition; }
    int32_t getHopSteps() const { return m_hopSteps; }
    int32_t getMinHopSteps() const { return m_minHopSteps; }
    int32_t getMaxHopSteps() const { return m_maxHopSteps; }
    bool getUseFixPosition() const { return m_useFixPosition; }
    float getFixPositionMm() const { return m_fixPositionMm; }
    const std::string& getStrategy() const { return m_strategy; }
    bool isWindowRegistered() const { return m_windowRegistered; }

private:
    void buildStates();
    // MoveToFabric's entry: the foot to the hop's upper position.
    void approachFabric();
    void raise(OMEvent& event);

    uint16_t m_objectId = 1;
    int32_t m_upPosition = -504;
    float m_fixPositionMm = 0.0f;
    int32_t m_hopSteps = 32;
    int32_t m_maxHopSteps = MAX_HOP_STEPS;
    int32_t m_minHopSteps = MIN_HOP_STEPS;
    std::string m_strategy = STRATEGY;
    bool m_useFixPosition = false;
    std::string m_windowName = WINDOW_NAME;
    bool m_windowRegistered = false;
    CPFPStepperHandler* m_stepper = nullptr;
    IOPI::ISpeedMeasuring* m_speedPoint = nullptr;
    // Raised again and again: never deleted by the framework.
    toEnterHopStrategy_CPresserFootHop_Event m_enter;
    toLeaveHopStrategy_CPresserFootHop_Event m_leave;
    toPositionDown_CPresserFootHop_Event m_down;
    toPositionUp_CPresserFootHop_Event m_up;
    toStepperReady_CPresserFootHop_Event m_ready;
};

} // namespace PFPKR7
