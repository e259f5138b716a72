// The centre of the presser foot: it owns the control unit, the foot measurement, the stepper
// handler and the hop, hands the boot phases on to them, and runs the foot in one of two modes.
//
//     ROOT
//       PositionPresserFoot (default)   entry: measure (step M)
//                                       toTimer: measure
//                                       toInPressureRange: ask the hop --> ControlPressureFrame
//       ControlPressureFrame            toOffPressureRange: the hop leaves --> PositionPresserFoot
//         wait (default)                toTimer --> ControlPressure
//         ControlPressure               toTimer: control step (step C)
//
// Positioning: the foot goes where move requests send it, and each tick of the periodic timer
// (TimeMs) refreshes the measurement sample. Pressure control, entered when the control unit is
// switched active (CMsgPFPControlUnit) or a move ends in the pressure range while it is active:
// from the second tick on, every tick measures, lets the control unit calculate a target from
// the sample and moves the stepper there when the target lies in the pressure range
// (PressureRangeEnd .. PressureRangeBegin steps); while the hop took over the foot, ticks only
// measure. A move request that arrives while the pressure is controlled is taken as a change of
// mode: outside the pressure range (or with the control unit off) it returns to positioning and
// moves; inside it is answered with a state report and the control goes on.
//
// The stepper's state goes to the script commands as CMsgPFPStepperStateChanged while
// positioning, and to the hop during pressure control. Events are triggered: processed at once
// in the handler that raises them. Everything runs on the presser foot pressure thread ("PFP"),
// where the statechart and its parts are built. The statechart is its own configuration record
// ("PFPKR7_CPresserFootPressure").
#pragma once

#include "platform/oxf/OMReactive.h"
#include "presser_foot/PCSI/CFabricThicknessInput.h"
#include "presser_foot/PFPI/CMsgPFPControlUnit.h"
#include "presser_foot/PFPI/CMsgPFPStepperCalibrate.h"
#include "presser_foot/PFPI/CMsgPFPStepperMoveToPosition.h"
#include "presser_foot/PFPI/CMsgPFPStepperMoveToPositionMm.h"
#include "presser_foot/PFPI/CMsgPFPStepperStateChanged.h"
#include "presser_foot/PFPKR7/CPresserFootControlUnit.h"
#include "presser_foot/PFPKR7/IPresserFootStepper.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <functional>
#include <memory>

class OMState;
class OMThread;

namespace PARI
{
class CPublicParamSetPacker;
}

namespace PFPKR7
{

class CPFPStepperHandler;
class CPresserFootHop;
class CPresserFootMeasure;

struct toInPressureRange_CPresserFootPressure_Event : OMEventOf<31000>
{
};
struct toOffPressureRange_CPresserFootPressure_Event : OMEventOf<31001>
{
};
struct toTimer_CPresserFootPressure_Event : OMEventOf<31003>
{
};

class CPresserFootPressure
    : public OMReactive,
      public IPresserFootStepperOwner,
      public PFPI::CMsgPFPStepperStateChanged::CMsgPFPStepperStateChangedSender,
      public PFPI::CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionReceiver,
      public PFPI::CMsgPFPStepperCalibrate::CMsgPFPStepperCalibrateReceiver,
      public SERI::IComplexType,
      public PFPI::CMsgPFPControlUnit::CMsgPFPControlUnitReceiver,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public PFPI::CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmReceiver
{
public:
    static constexpr const char* className = "PFPKR7_CPresserFootPressure";
    static constexpr const char* PARAMETER_SET = "SRC_CALIBRATION_PFP";
    // The message timer counts at most 65,535 ticks of 10 ms.
    static constexpr int32_t TIME_MS_MAX = 655350;
    static constexpr int32_t TIME_MS = 20;
    static constexpr int32_t PRESSURE_RANGE_BEGIN = 0;
    static constexpr int32_t PRESSURE_RANGE_END = -896;

    // Built on thread, which runs everything of the presser foot; a null thread is a broken
    // invariant. Makes the control unit (controlUnit when given: tests pass their own), the
    // measurement, the stepper handler and the hop.
    explicit CPresserFootPressure(OMThread* thread,
                                  std::unique_ptr<CPresserFootControlUnit> controlUnit = nullptr);
    ~CPresserFootPressure() override;

    // The public set (whatever its load gives), then the statechart's record (checked by
    // configure) and every part's configuration, each read whatever the others gave; false when
    // any of these failed.
    virtual bool readConfiguration();
    // A record whose TimeMs lies outside 1 .. 655350 is refused with an error naming it, and
    // the defaults are taken.
    bool configure();
    virtual bool resolveRelations() { return true; }
    // Initialises the parts, gives the hop the stepper, starts the timer and the statechart.
    virtual void initialize(SYMI::CStepTokenPtr token);
    // The stepper's and the measurement's calibration, each with a copy of the token.
    void calibrate(SYMI::CStepTokenPtr token);
    // Stops the timer.
    virtual void prepareTerminate(SYMI::CStepTokenPtr token);

    // The stepper's report of a move started or ended.
    void stepperStateChanged(const PARI::CNullableValue<int32_t>& position,
                             const PARI::CNullableValue<int32_t>& nextPosition) override;

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    using PFPI::CMsgPFPControlUnit::CMsgPFPControlUnitReceiver::receive;
    using PFPI::CMsgPFPStepperCalibrate::CMsgPFPStepperCalibrateReceiver::receive;
    using PFPI::CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionReceiver::receive;
    using PFPI::CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmReceiver::receive;
    void receive(const PFPI::CMsgPFPStepperMoveToPosition& message) override;
    void receive(const PFPI::CMsgPFPStepperCalibrate& message) override;
    void receive(const PFPI::CMsgPFPControlUnit& message) override;
    void receive(const MSGI::CMsgTimer& message) override;
    void receive(const PFPI::CMsgPFPStepperMoveToPositionMm& message) override;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    bool isInPressureRange(int32_t steps) const
    {
        return m_pressureRangeEnd <= steps && steps <= m_pressureRangeBegin;
    }
    bool isHopActive() const { return m_hopActive; }
    int32_t getTimeMs() const { return m_timeMs; }
    int32_t getPressureRangeBegin() const { return m_pressureRangeBegin; }
    int32_t getPressureRangeEnd() const { return m_pressureRangeEnd; }
    const PCSI::CFabricThicknessInput& getSample() const { return m_sample; }
    CPresserFootControlUnit& getControlUnit() const { return *m_controlUnit; }
    CPresserFootMeasure& getMeasure() const { return *m_measure; }
    CPFPStepperHandler& getStepper() const { return *m_stepper; }
    CPresserFootHop* getHop() const { return m_hop.get(); }
    PARI::CPublicParamSetPacker& getCalibrationParameters() const
    {
        return *m_calibrationParameters;
    }

private:
    void buildStates();
    void raise(OMEvent& event);
    // Step M: the sample from the measurement and the stepper's height.
    void updateMeasurement();
    // Step C: one control step.
    void controlStep();
    // A move request: positioning moves, pressure control decides (see the file's opening).
    void moveRequest(int32_t steps, bool raiseInRange, const std::function<void()>& move);
    void report(const PARI::CNullableValue<int32_t>& position,
                const PARI::CNullableValue<int32_t>& nextPosition);
    // The control unit's state: the Active value of the last CMsgPFPControlUnit.
    static bool isControlUnitActive();

    bool m_hopActive = false;
    int32_t m_pressureRangeBegin = PRESSURE_RANGE_BEGIN;
    int32_t m_pressureRangeEnd = PRESSURE_RANGE_END;
    int32_t m_timeMs = TIME_MS;
    uint16_t m_objectId = 1;
    PCSI::CFabricThicknessInput m_sample;
    std::unique_ptr<CPresserFootControlUnit> m_controlUnit;
    std::unique_ptr<CPresserFootMeasure> m_measure;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_calibrationParameters;
    std::unique_ptr<CPFPStepperHandler> m_stepper;
    // After the stepper: the hop moves it.
    std::unique_ptr<CPresserFootHop> m_hop;
    OMState* m_positionPresserFoot = nullptr;
    OMState* m_controlPressure = nullptr;
    // Raised again and again: never deleted by the framework.
    toInPressureRange_CPresserFootPressure_Event m_inRange;
    toOffPressureRange_CPresserFootPressure_Event m_offRange;
    toTimer_CPresserFootPressure_Event m_tick;
};

} // namespace PFPKR7
