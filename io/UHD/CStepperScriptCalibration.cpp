/*
 * Builds the calibration command, settles the held phase when a command ends and pairs a late
 * overrun value with the calibration by serial number. makeCommand clears what the previous round
 * left; commandDone then starts a wait that the next reportSent ends by recording the
 * calibration's serial and position. From then on takeLateOverrun can accept a value, and the
 * offset it finds stays in m_correction until applyCorrection uses it or a new calibration clears
 * it.
 */
#include "io/UHD/CStepperScriptCalibration.h"

#include "io/UHD/CStepperCmdComposite.h"
#include "io/UHD/CStepperCmdMove.h"
#include "io/UHD/CStepperCmdScript.h"
#include "runtime/SYMI/CStepToken.h"
#include "scripts/CMDI/CScriptBudget.h"
#include "serialisation/EXMI/CTAV_HwError.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace UHD
{

CStepperScriptCalibration::CStepperScriptCalibration(std::string stepperName,
                                                     std::string scriptPath)
    : m_stepperName(std::move(stepperName)), m_scriptPath(std::move(scriptPath))
{
}

IStepperCmd* CStepperScriptCalibration::makeCommand(IStepperCmdExecutor* moveExecutor,
                                                    IOPI::IStepperRampStrategyPtr calibrateStrategy,
                                                    int32_t* position, OMThread* thread)
{
    auto* load =
        new CStepperCmdMove(nullptr, moveExecutor, calibrateStrategy, *position, position, nullptr);
    auto* script = new CStepperCmdScript(nullptr, &m_scripts, m_scriptPath, position);
    auto* calibration = new CStepperCmdComposite(nullptr, load, script, thread);
    m_command = calibration;
    m_reportBefore = m_lastReport;
    m_calibrationReport = 0;
    m_awaitingReport = false;
    m_correction = 0;
    return calibration;
}

void CStepperScriptCalibration::commandDone(const IStepperCmd* command)
{
    if (command == m_command)
    {
        m_command = nullptr;
        m_awaitingReport = true;
    }
    m_phase = nullptr;
}

void CStepperScriptCalibration::commandFailed(const IStepperCmd* command)
{
    if (command == m_command)
        m_command = nullptr;
    m_awaitingReport = false;
    // Without a held phase a failure raises no error here.
    if (m_phase.isNull())
        return;
    // A calibration the machine's end cut short (its script's load stopped) is no fault of the
    // stepper: the phase fails without a word.
    if (!CMDI::CScriptBudget::loadsStopped())
    {
        const std::string text =
            "the calibration of " + m_stepperName + " by " + m_scriptPath + " failed";
        EXMI::raiseException(new EXMI::CTAV_HwError(text.c_str(), EXMI::eSeverityError));
    }
    m_phase.get()->fail();
}

void CStepperScriptCalibration::reportSent(uint32_t serial, int32_t position)
{
    m_lastReport = serial;
    // The exchange lets one report count as the calibration's; later ones only move m_lastReport
    // on, which is what makes reportedSince true.
    if (!std::exchange(m_awaitingReport, false))
        return;
    m_calibrationReport = serial;
    m_calibrationPosition = position;
}

bool CStepperScriptCalibration::takeLateOverrun(uint32_t serial, int32_t position,
                                                SLateOverrun& late)
{
    // Both bounds are exclusive: with report 10 before the calibration and 15 as its own, serials
    // 11 to 14 qualify. A position of 1030 against a reported 1000 then gives an offset of 30.
    if (m_calibrationReport == 0 || serial <= m_reportBefore || serial >= m_calibrationReport)
        return false;
    late.offset = static_cast<int64_t>(position) - m_calibrationPosition;
    late.reportedSince = m_lastReport != m_calibrationReport;
    m_calibrationReport = 0;
    m_correction += late.offset;
    return true;
}

bool CStepperScriptCalibration::applyCorrection(int32_t& position)
{
    if (m_correction == 0)
        return false;
    // Summed in 64 bits so that the clamp sees the true value: 2147483640 plus 30 ends at
    // 2147483647 instead of overflowing.
    const int64_t corrected = static_cast<int64_t>(position) + std::exchange(m_correction, 0);
    position = static_cast<int32_t>(std::clamp<int64_t>(corrected, INT32_MIN, INT32_MAX));
    return true;
}

} // namespace UHD
