// The calibration of a stepper handler by a command script, and the boot phase it holds: the
// shape that the thread tension and the console stepper share.
//
// makeCommand builds the calibration as one command for the handler's runner: a move of no
// steps with the handler's "Calibrate" strategy (its preparation gives the stepper that
// strategy), then the script, whose target is the handler's position when the script has ended
// (the script may correct it through named values meanwhile). holdPhase keeps the calibrate
// phase's token; the handler's cmdDone ends the phase through commandDone, its cmdFailed fails it
// through commandFailed, which first raises a hardware error naming the stepper and the script,
// so that the boot's end says which calibration failed. A failed phase stays held until the next
// finished command, as the phase token never reports a failed step done.
//
// The script reports how far the stepper braked past its home edge as a named value. At boot
// the calibration runs before messaging has started, so that value may wait and reach the
// handler only after the calibration's own state report, and after moves made from the
// uncorrected position. The handler tells every report it sends (reportSent); takeLateOverrun
// recognises such a late value by serial numbers (made after the report that preceded the
// calibration, before the calibration's report) and says once how far the stepper stands off
// the handler's position; applyCorrection adds that offset once no command of the old
// position runs. Any other value is one the handler takes as it is.
//
// The runner lets a command that is executing when the calibration drops the others run to its
// end and report it. Such a command was aborted by the calibration: isSuperseded tells the
// handler to take nothing from its end (position, report, phase), as from any aborted command.
//
//     m_calibration.holdPhase(token);                       // doCalibrate
//     m_runner->runCmd(m_calibration.makeCommand(m_moveExecutor.get(), m_calibrate,
//                                                &m_position, m_thread));
//     void cmdDone(IStepperCmd* c)
//     {
//         if (m_calibration.isSuperseded(c)) return;
//         m_calibration.commandDone(c); ...
//     }
//
// Used on the handler's thread only; it owns the script executor.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"
#include "io/UHD/CStepperCmdExecutorScript.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>
#include <string>

class OMThread;

namespace UHD
{

class IStepperCmd;
class IStepperCmdExecutor;

class CStepperScriptCalibration
{
public:
    // scriptPath: an archive member, "startupscripts.zip|_action_....xml".
    CStepperScriptCalibration(std::string stepperName, std::string scriptPath);

    // Keeps the phase's token until the next finished command.
    void holdPhase(SYMI::CStepTokenPtr token) { m_phase = token; }
    bool isHoldingPhase() const { return !m_phase.isNull(); }

    // The calibration from *position (the handler sets it to its position after calibration
    // first); ownership passes to the caller.
    IStepperCmd* makeCommand(IStepperCmdExecutor* moveExecutor,
                             IOPI::IStepperRampStrategyPtr calibrateStrategy, int32_t* position,
                             OMThread* thread);

    // The command ended while the calibration waited behind it.
    bool isSuperseded(const IStepperCmd* command) const
    {
        return m_command != nullptr && command != m_command;
    }
    // A finished command: a held phase ends.
    void commandDone(const IStepperCmd* command);
    // A failed command: a held phase fails, after the error that names the calibration.
    void commandFailed(const IStepperCmd* command);

    // Every state report the handler sends, with the position it carries (any for none); the
    // first after the calibration ended is the calibration's.
    void reportSent(uint32_t serial, int32_t position);
    struct SLateOverrun
    {
        // The stepper stands this many steps from where the handler placed it since the
        // calibration's report: the overrun's position less the reported one.
        int64_t offset = 0;
        // Reports followed the calibration's: moves were made from the uncorrected position.
        bool reportedSince = false;
    };
    // An overrun value (serial: the message's) that puts the calibrated stepper at position.
    // True, once, when it belongs to the calibration whose report has gone out already; its
    // offset is then kept for applyCorrection.
    bool takeLateOverrun(uint32_t serial, int32_t position, SLateOverrun& late);
    // Adds the kept offset to position (saturated, as a move's distance is) and forgets it;
    // false when none was kept. The handler calls it when no command runs, or when the running
    // one has ended: that command's distance was taken from the uncorrected position. A new
    // calibration forgets the offset.
    bool applyCorrection(int32_t& position);

    const std::string& getScriptPath() const { return m_scriptPath; }

private:
    std::string m_stepperName;
    std::string m_scriptPath;
    CStepperCmdExecutorScript m_scripts;
    SYMI::CStepTokenPtr m_phase;
    // The calibration queued last, until it ends (compared only, never used).
    const IStepperCmd* m_command = nullptr;
    // Serial numbers of reports: the last one sent, the last before the latest calibration began
    // and the calibration's own (0 until it is sent, and once a late overrun corrected it).
    uint32_t m_lastReport = 0;
    uint32_t m_reportBefore = 0;
    uint32_t m_calibrationReport = 0;
    int32_t m_calibrationPosition = 0;
    int64_t m_correction = 0;
    // The calibration has ended; its report is the next one.
    bool m_awaitingReport = false;
};

} // namespace UHD
