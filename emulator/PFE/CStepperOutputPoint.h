// The point "StepperOutputPoint": one simulated stepper motor with its driver, seen by the
// machine software as an IOPI::IExtendedStepper. Its graph value is the mechanical position in
// the unit of the file (millimetres, degrees, steps), so sensors modelled in the graph see the
// motor move.
//
// The motor is modelled by its electrical phase in quarter steps (16 phases = 4 full steps).
// Reduction scales position and quarter steps: 16 quarter steps are 1 / Reduction units. After
// every phase change the position is derived again from the phase (SynchStep is the offset
// between step count and phase); a position beyond MinValue..MaxValue loses one whole
// electrical cycle, as a stepper loses steps at a mechanical stop. A correction that cannot stay
// inside the limits is a broken invariant.
//
// Moves run in the caller's thread, one step after the other; each step holds the propagation
// mutex only while it changes the position and passes the change on, so sensors are tested
// between steps against the graph's new values. A motion towards a sensor runs at the pace of
// its ramp: the call makes the steps of its first 10 ms, each emulator tick the steps of the
// next 10 ms (on the ticker's thread, under the propagation mutex), so a long move takes the
// time it takes on the machine and stopMotion can end it midway. A plain move runs at once.
// Other durations are only computed: setStepTimeTables keeps a motion-time list, getMotionTime
// reads it.
//
// Motion-time list: entry n is the time in microseconds of n half steps. A new table of ramp
// length R (its acceleration and deceleration entries + 1) first brings the list up to R
// entries with the timing known before it; from index R on its own timing T(n) = acceleration
// sum + deceleration sum + (n - (R - 1)) x run time replaces the entries there. Every entry is
// raised to the one before it when it would be lower, so the list never falls; beyond its end
// getMotionTime extrapolates with the run time of the table appended last.
#pragma once

#include "emulator/PFE/CInputExpression.h"
#include "emulator/PFE/CMsgPFETick.h"
#include "emulator/PFE/TNumericPoint.h"
#include "io/IOPI/CStepperRampSingleStep.h"
#include "io/IOPI/IExtendedStepper.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace PFE
{

class CStepperOutputPoint : public TNumericPoint<CInputExpression, IOPI::IExtendedStepper>,
                            public CMsgPFETick::CMsgPFETickReceiver
{
public:
    // The motion time one emulator tick lets a motion towards a sensor run.
    static constexpr uint32_t kTickUs = 10000;
    // The driver's clock tick in nanoseconds: step times are kept in these counts.
    static constexpr double kTickNs = 242.424242;
    // A step-time list holds fewer entries than this.
    static constexpr uint16_t kListLimit = 100;

    // The sink a ramp strategy drives while the point executes a prepared motion.
    class CStepperRampStrategyListener : public IOPI::IStepperRampStrategy::IStepperRampCB
    {
    public:
        explicit CStepperRampStrategyListener(CStepperOutputPoint& point) : m_point(point) {}

        void endBlock() override;
        void invertDirection() override { direction = !direction; }
        void beginBlock(int32_t count) override { repeatCount = count; }
        void setCurrentTable(const int32_t*, uint16_t, IOPI::IStepperRampStrategy*) override
        {
            currentTableSet = true;
        }
        void step(uint16_t durationUs) override;
        void useCurrentTable(uint16_t) override { currentTableUsed = true; }
        void useCurrentTableItem(const uint32_t* item) override;
        void setStepDivisor(uint16_t divisor) override { stepDivisor = divisor; }

        // Before a run: no override, divisor, repeat count or table flags.
        void clear();

        bool active = true;
        bool direction = true;
        int32_t steps = 0;
        int32_t time = 0;
        int32_t repeatCount = 1;
        int stepDivisor = 0;
        IOPI::IStepperRampStrategyPtr strategy;
        int phaseOverride = -1;
        bool currentTableSet = false;
        bool currentTableUsed = false;
        IOPI::CStepperRampSingleStep recorder;

    private:
        CStepperOutputPoint& m_point;
    };

    // Made with the point; a prepared motion needs it, nothing else drives it.
    class CMultiStepAdapterFPGA
    {
    };

    CStepperOutputPoint();
    ~CStepperOutputPoint() override;

    const char* getName() const override { return "StepperOutputPoint"; }
    // Companion attributes, SynchStep, Reduction, InitialValue (and a saved value), MinValue,
    // MaxValue.
    void resolveOperands() override;

    void setStepTimeTables(const CStepTimeTables& tables) override;
    bool doExecuteMotionToSensor(int edge, IOPI::IDigitalInput* sensor,
                                 IStepperMotionDoneCB* done) override;
    bool stopMotion() override;
    // The next 10 ms of a motion towards a sensor.
    void receive(const CMsgPFETick&) override;
    using CMsgPFETick::CMsgPFETickReceiver::receive;
    // Runs a motion towards a sensor on by usBudget of its step time; true while it goes on.
    bool advanceMotion(uint32_t usBudget);
    bool doExecuteMotion(IOPI::IInterruptCB* done) override;
    bool doPrepareMotion(int32_t steps, int32_t timeUs) override;
    void setRampStrategy(IOPI::IStepperRampStrategyPtr strategy) override;
    PARI::CNullableValue<uint32_t> getMotionTime(uint32_t steps, int mode, int reserved,
                                                 uint16_t extraCount) override;
    bool moveLegacy(const uint16_t* stepTable, uint16_t stepSize, int reserved, bool forward,
                    uint32_t repetitions, bool setFlag, int32_t value, int32_t reserved2,
                    int32_t reserved3) override;
    PARI::CNullableValue<uint32_t> moveWithResult(uint16_t steps, int stepMode, bool forward,
                                                  uint16_t overrun) override;
    bool setMotionDoneCB(IOPI::IInterruptCB* callback) override;
    void setEndCondition(int edge, IOPI::IDigitalInput* sensor) override;
    void setProperty(std::pair<int32_t, int32_t> property) override;
    void startMove() override;
    // The step table ends at its first 0 entry; stepSize is the step type (0 full, 1 half,
    // 2 quarter); with setFlag the phase is first set to value.
    bool moveWithCB(IOPI::IInterruptCB* done, const uint16_t* stepTable, uint16_t stepSize,
                    int reserved, bool forward, uint32_t repetitions, bool setFlag, int32_t value,
                    int32_t reserved2, int32_t reserved3) override;

    int getPhase() const { return m_phase; }
    double getPosition() { return getCachedValue(); }
    const std::vector<uint32_t>& getMotionTimes() const { return m_motionTimes; }

    // Quarter steps of a position and the position of a number of quarter steps.
    int64_t stepsOf(double value) const;
    double valueOf(int64_t steps) const;

private:
    friend class CStepperRampStrategyListener;

    // A motion towards a sensor under way; guarded by the propagation mutex.
    struct CSensorMotion
    {
        int edge = 0;
        IOPI::IDigitalInput* sensor = nullptr;
        IStepperMotionDoneCB* done = nullptr;
        int level = 0;
        int position = 0;
        bool edgeSeen = false;
        int32_t counter = 0;
        // Step time owed from the last step that did not fit into its tick.
        uint32_t carryUs = 0;
    };

    struct CStepTimeTable
    {
        std::array<uint16_t, kListLimit> accelerationCounts{};
        uint16_t accelerationEntries = 0;
        uint16_t accelerationLimit = kListLimit;
        uint32_t accelerationSumUs = 0;
        uint32_t runUs = 0;
        uint16_t runCounts = 0;
        std::array<uint16_t, kListLimit> decelerationCounts{};
        uint16_t decelerationEntries = 0;
        uint16_t decelerationLimit = kListLimit;
        uint32_t decelerationSumUs = 0;
        uint16_t rampLength = 1;

        uint32_t timeOf(std::size_t halfSteps) const;
    };

    // One step of the type (0 full, 1 half, 2 quarter) in the direction.
    void singleStep(int type, bool forward);
    // The position derived from the phase, kept inside the limits; the mutex is held.
    void derivePosition();
    // A phase change of quarter steps from a ramp: the position moves with it, clamped.
    void rampStep(int quarterSteps);
    // Whether the end condition lets the next step of startMove go.
    bool mayStep();
    void setPosition(double value);

    int m_phase = 0;
    double m_reduction = 1.0;
    uint32_t m_synchStep = 0;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;

    bool m_direction = true;
    int m_stepMode = 0;
    int m_remaining = 0;
    uint16_t m_oscillations = 0;
    int m_endCondition = 0;
    IOPI::IDigitalInput* m_endSensor = nullptr;
    int m_lastLevel = 0;
    bool m_goOn = true;
    IOPI::IInterruptCB* m_motionDoneCB = nullptr;
    std::map<int32_t, int32_t> m_properties;

    std::vector<CStepTimeTable> m_tables;
    std::unique_ptr<CStepTimeTable> m_constantTable;
    uint32_t m_fullStepUs = 0;
    uint32_t m_halfStepUs = 0;
    std::vector<uint32_t> m_motionTimes;

    std::optional<CSensorMotion> m_sensorMotion;
    std::unique_ptr<CStepperRampStrategyListener> m_listener;
    std::unique_ptr<CMultiStepAdapterFPGA> m_adapter;
};

} // namespace PFE
