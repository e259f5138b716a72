// The presser foot's height as measured, independently of its stepper: an incremental encoder on
// the lifting mechanism feeds a counter ("diPfpAbCounter", wrapping at its range maximum + 1)
// and a switch ("diPfpOverlift") closes where the foot is lifted beyond its normal top. The
// counter is referenced at the switch: the first overlift normalises its count to half the
// counter's range, which stands for the height CalibrationPosition; every later overlift must
// come within 10 counts of that point, else counts were lost ("PresserFootPosition lost steps",
// a hardware error). The height is the normalised count's distance from the switch point times
// Factor (mm per count) plus the calibration height; it is published as
// TAV_PRESSER_FOOT_POSITION at the first reading after each reference (or change of the
// calibration height) and whenever its count changes, and handed with the main shaft's speed
// and angle to the pressure-control strategies. While the foot is overlifted and the main shaft
// outside the window "PFP_Clearance", the needle bar does not clear it: the condition item
// PresserFootNeedleBarClearance says so.
//
// CPresserFootMeasure is the configuration record ("PFPKR7_CPresserFootMeasure") and front that
// the pressure statechart drives through the boot phases; CPresserFootPosition, made in the
// initialise phase, is a reactive object on the pressure statechart's thread that owns the two
// inputs. The switch's interrupt comes on the input's thread: it only reads the two inputs and
// posts a pooled event (while fewer than 50 of the pool's 100 are in use; a refused post is
// dropped with a trace). Everything else runs on the pressure statechart's thread; no lock.
#pragma once

#include "io/IOPI/IInterruptCB.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/CObservableFloat.h"
#include "serialisation/TCSI/CObservableLong.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace IOPI
{
class IDigitalInput;
class IMachinePosition;
class ISpeedMeasuring;
} // namespace IOPI

namespace PCSI
{
class CFabricThicknessInput;
}

namespace PFPKR7
{

class CPresserFootMeasure : public SERI::IComplexType
{
public:
    class CPresserFootPosition;

    static constexpr const char* className = "PFPKR7_CPresserFootMeasure";
    static constexpr const char* SPEED_POINT = "diActualSpeed";
    static constexpr const char* MACHINE_POSITION_POINT = "IO_MachinePosition";
    // Main-shaft increments per revolution.
    static constexpr uint32_t SHAFT_INCREMENTS = 144;

    // The position object will be bound to thread (the pressure statechart's).
    explicit CPresserFootMeasure(OMThread* thread);
    ~CPresserFootMeasure() override;

    // Initialise phase, on the thread given: finds the speed and shaft points (absent ones are
    // no failure, ones of another kind or a speed point that does not open fail the token) and
    // makes the position object, whatever the outcome.
    virtual void initialize(SYMI::CStepTokenPtr token);
    // Loads the record through the persistence manager; false when it cannot be loaded.
    virtual bool readConfiguration();
    // Nothing to calibrate: the counter is referenced by the first overlift.
    void calibrate(SYMI::CStepTokenPtr token) { token = nullptr; }

    // The measured height; false (mm unchanged) before the position object or its calibration.
    bool getPositionMm(double& mm);
    // Fills the pressure-control sample: the measured height (0.0 when unknown), the speed, the
    // shaft angle, the stepper's height and whether it moves.
    void updateStrategyInput(PCSI::CFabricThicknessInput& sample, double stepperPositionMm,
                             bool stepperMoving);

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    double getCalibrationPosition() const { return m_calibrationPosition; }
    double getFactor() const { return m_factor; }
    double getOffset() const { return m_offset; }
    CPresserFootPosition* getPosition() const { return m_position.get(); }

private:
    double m_calibrationPosition = 10.5;
    int32_t m_exceptionRange = 0;
    double m_factor = -0.14;
    double m_offset = 17.5;
    OMThread* m_thread;
    uint16_t m_objectId = 1;
    std::unique_ptr<CPresserFootPosition> m_position;
    IOPI::IMachinePosition* m_machinePosition = nullptr;
    IOPI::ISpeedMeasuring* m_speedPoint = nullptr;
};

class CPresserFootMeasure::CPresserFootPosition
    : public OMReactive,
      public IOPI::IInterruptCB,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public MSGI::CMsgValue::CMsgValueReceiver
{
public:
    static constexpr const char* OVERLIFT_INPUT = "diPfpOverlift";
    static constexpr const char* COUNTER_INPUT = "diPfpAbCounter";
    static constexpr const char* CLEARANCE_WINDOW = "PFP_Clearance";
    static constexpr const char* RESET_VALUE = "v_PFPCalibrationReset";
    static constexpr const char* FACTOR_VALUE = "v_PFPMeasureFactor";
    static constexpr const char* LOST_STEPS = "PresserFootPosition lost steps";
    static constexpr int LOST_STEPS_SEVERITY = 1;
    // The interrupt posts while fewer of the event pool's blocks are in use.
    static constexpr int POST_LIMIT = 50;
    static constexpr double MIRROR_REFERENCE_MM = 10.5;
    static constexpr float PUBLISHED_MIN_MM = 0.0f;
    static constexpr float PUBLISHED_MAX_MM = 20.0f;

    // Constructed on thread, which it is bound to. Without both inputs the token fails and no
    // interrupt comes.
    CPresserFootPosition(double calibrationPositionMm, double factor, double offset,
                         SYMI::CStepTokenPtr token, OMThread* thread);
    ~CPresserFootPosition() override;

    // The measured height (see the file's opening); returns whether the counter is referenced.
    bool getPositionMm(double& mm);

    // On the input's thread.
    void onInterrupt() override;

    using CMsgPARParameterChangedReceiver::receive;
    using CMsgUMSPositionWindowReachedReceiver::receive;
    using MSGI::CMsgValue::CMsgValueReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void receive(const MSGI::CMsgValue& message) override;

    using OMReactive::getThread;
    bool isCalibrated() const { return m_calibrated; }
    int32_t getCountOffset() const { return m_countOffset; }
    double getCalibrationPositionMm() const { return m_calibrationPositionMm; }
    double getFactorMmPerCount() const { return m_factorMmPerCount; }
    int32_t getUpperCountLimit() const { return m_upperCountLimit; }
    int32_t getLowerCountLimit() const { return m_lowerCountLimit; }
    // Events posted by the interrupt and refused by the queue.
    uint32_t getRefusedPosts() const { return m_refusedPosts.load(); }
    const TCSI::CObservableFloat& getPositionObservable() const { return m_positionObservable; }
    const TCSI::CObservableLong& getRawPositionObservable() const
    {
        return m_rawPositionObservable;
    }

    // The counter's range (its maximum + 1) and the count raw + countOffset brought into it.
    int64_t counterRange() const;
    int64_t normalize(int32_t raw) const;

protected:
    bool takeEvent(OMEvent& event) override;

private:
    void onOverlift(int32_t count, bool overlift);
    void updateClearanceCondition();

    int8_t m_conditionState = -1;
    bool m_calibrated = false;
    int32_t m_countOffset = 0;
    double m_calibrationPositionMm;
    std::string m_clearanceWindowName = CLEARANCE_WINDOW;
    int32_t m_stepTolerance = 10;
    int32_t m_upperCountLimit = 255;
    int32_t m_lowerCountLimit = 0;
    double m_factorMmPerCount;
    bool m_overliftActive = false;
    bool m_inClearanceWindow = false;
    TCSI::CObservableFloat m_positionObservable;
    TCSI::CObservableLong m_rawPositionObservable;
    IOPI::IDigitalInput* m_overliftInput = nullptr;
    IOPI::IDigitalInput* m_counterInput = nullptr;
    // The raw count last read and the step value of the last position request. One object
    // measures the one foot, so they are the object's own.
    int32_t m_lastRawCount = 0;
    int64_t m_lastSteps = 0;
    // The height of the present reference has gone out.
    bool m_publishedSinceReference = false;
    std::atomic<uint32_t> m_refusedPosts{0};
};

} // namespace PFPKR7
