// The bobbin winder of the simulated machine: while the winder motor runs and a bobbin sits on
// the winder (fill level above 0), the bobbin fills by a fifth every second up to full (1.0).
// The winder's sensors report to the machine as its hardware would: a bobbin on the winder
// closes the winder switch (TAV_BOBBIN_WINDER_IS_ACTIVATED, on while the fill level is above 0)
// and the fill-level sensor reads the level in percent (TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR),
// each sent as a change request to the parameters' owner whenever it changes.
//
// The winder watches two emulator item models, "BobbinWinderFillLevel" and "BobbinWinderMotor".
// A change of either starts a periodic 1000 ms timer when the level is above 0 and the motor
// above its minimum (a timer that already runs goes on), and stops it otherwise. Each expiry
// asks the emulator for the level plus 0.2, at most 1.0; the model, and so the next step, sees
// the new level only once the emulator reports it.
//
// Made, used and destroyed on the window thread, where the models' reports and the timer's
// expiries arrive.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "ui_framework/UIF/CUIFModelCB.h"

#include <cstdint>

namespace UICSim
{

class CUICSimModelPFEItem;

class CUICSimBobbinWinder : public UIF::CUIFModelCB, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr unsigned kPeriodMs = 1000;
    static constexpr float kStep = 0.2f;
    static constexpr float kFull = 1.0f;

    // Creates both models, holds one reference to each and observes them.
    CUICSimBobbinWinder();
    // Stops the timer and releases the models.
    ~CUICSimBobbinWinder() override;
    CUICSimBobbinWinder(const CUICSimBobbinWinder&) = delete;
    CUICSimBobbinWinder& operator=(const CUICSimBobbinWinder&) = delete;

    void modelChanged(UIF::CUIFModel* model) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

    bool isWinding() const { return m_winding; }
    CUICSimModelPFEItem* getFillLevelModel() const { return m_fillLevel; }
    CUICSimModelPFEItem* getMotorModel() const { return m_motor; }

private:
    // The switch and the fill level as last reported.
    void reportSensors();

    bool m_winding = false;
    bool m_switchOn = false;
    int32_t m_fillPercent = 0;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_parameters;
    CUICSimModelPFEItem* m_fillLevel;
    CUICSimModelPFEItem* m_motor;
};

} // namespace UICSim
