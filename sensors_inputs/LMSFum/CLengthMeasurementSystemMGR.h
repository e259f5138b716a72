// The length measurement's subsystem manager ("LMS", priority 5): makes the statechart, the
// configuration and the sensor front end on its thread and walks them through the boot phases;
// while the machine is in the sub-mode CalibrationButtonhole it holds the buttonhole
// calibration, which it makes on entering the sub-mode and hands the step token of the next
// mode change to (the calibration then ends itself). One instance, made by the start-up
// sequence.
//
// Every phase runs on the manager's thread; other subsystems fetch the service interface from
// any thread.
#pragma once

#include "sensors_inputs/LMSI/ILengthMeasurementSystemMGR.h"

#include <atomic>
#include <memory>

namespace LMSFum
{

class CButtonHoleCalibration;
class CLMSFumConfiguration;
class CLengthMeasurementSystem;
class CSensitivityAdjust;

class CLengthMeasurementSystemMGR : public LMSI::ILengthMeasurementSystemMGR
{
public:
    static constexpr unsigned PRIORITY = 5;

    // The start-up sequence's entry: constructs the manager, has the thread manager give it its
    // thread and installs it.
    static void create();

    CLengthMeasurementSystemMGR();
    ~CLengthMeasurementSystemMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    // The statechart's and the front end's points; a missing one is reported at initialisation.
    bool doResolveRelations() override;
    // False when the configuration's attributes cannot be used; a calibration set without
    // the sensitivities is traced and the channels stay at 0.
    bool doReadConfiguration() override;
    // Configuration, front end, statechart; the step completes when all have, and fails when
    // any of them failed.
    void doInitialize(SYMI::CStepTokenPtr token) override;
    // Sub-mode CalibrationButtonhole makes the calibration (unless one is still held); any
    // other makes nothing.
    void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::CStepTokenPtr token) override;
    // Hands the token to the calibration's terminate and forgets it; nothing without one.
    void doPrepareModeChange(SYMI::CStepTokenPtr token) override;
    using LMSI::ILengthMeasurementSystemMGR::doPrepareModeChange;
    void doTerminate() override;

    LMSI::ILengthMeasurementSystem* getLengthMeasurementSystem() override;

    CButtonHoleCalibration* getCalibration() const { return m_calibration; }
    CLMSFumConfiguration* getConfiguration() const { return m_configuration.get(); }
    CSensitivityAdjust* getSensitivityAdjust() const { return m_adjust.get(); }

private:
    CButtonHoleCalibration* m_calibration = nullptr;
    std::unique_ptr<CLMSFumConfiguration> m_configuration;
    std::atomic<CLengthMeasurementSystem*> m_system{nullptr};
    std::unique_ptr<CSensitivityAdjust> m_adjust;
};

} // namespace LMSFum
