/*
 * Simulates winding as a loop through the emulator. A timer expiry asks for a higher fill level,
 * the emulator's report changes the model, and modelChanged then updates the sensors and decides
 * whether the timer goes on. m_winding keeps repeated reports from restarting the timer.
 */
#include "ui_simulator/UICSim/CUICSimBobbinWinder.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_simulator/UICSim/CUICSimModelPFEItem.h"

#include <algorithm>
#include <cmath>

namespace UICSim
{

CUICSimBobbinWinder::CUICSimBobbinWinder()
    : m_fillLevel(new CUICSimModelPFEItem("BobbinWinderFillLevel", false)),
      m_motor(new CUICSimModelPFEItem("BobbinWinderMotor", false))
{
    for (CUICSimModelPFEItem* model : {m_fillLevel, m_motor})
    {
        model->addRef();
        model->addObserver(this);
    }
}

CUICSimBobbinWinder::~CUICSimBobbinWinder()
{
    stopTimer();
    for (CUICSimModelPFEItem* model : {m_fillLevel, m_motor})
    {
        model->removeObserver(this);
        model->release();
    }
}

void CUICSimBobbinWinder::modelChanged(UIF::CUIFModel*)
{
    // Comes before the motor is looked at, so the sensors follow the level even while nothing
    // winds.
    reportSensors();
    if (m_fillLevel->getValue() > 0.0f && m_motor->getValue() > m_motor->getMinimum())
    {
        // A winder that already runs keeps its period.
        if (!m_winding)
        {
            const bool started = startPeriodicTimer(kPeriodMs);
            TCSI_ASSERT_TEXT(started, "the bobbin winder's timer found no free slot");
        }
        m_winding = true;
        return;
    }
    stopTimer();
    m_winding = false;
}

void CUICSimBobbinWinder::reportSensors()
{
    const float level = m_fillLevel->getValue();
    const bool switchOn = level > 0.0f;
    if (switchOn != m_switchOn)
    {
        m_switchOn = switchOn;
        static_cast<void>(m_parameters.sendBool(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, switchOn));
    }
    // Rounded, not cut off, because steps of 0.2 are inexact in float. A change too small to alter
    // the whole percent sends nothing.
    const auto percent = static_cast<int32_t>(std::lround(level * 100.0f));
    if (percent != m_fillPercent)
    {
        m_fillPercent = percent;
        static_cast<void>(
            m_parameters.sendLong(PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR, percent));
    }
}

void CUICSimBobbinWinder::receive(const MSGI::CMsgTimer&)
{
    // The cap matters for levels off the 0.2 grid: 0.9 asks for 1.0, not 1.1.
    m_fillLevel->setValue(std::min(m_fillLevel->getValue() + kStep, kFull));
}

} // namespace UICSim
