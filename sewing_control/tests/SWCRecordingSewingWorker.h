// The facade tests' sewing worker: it records every call in the sewing controller's call log
// ("Worker.<operation> <arguments>"), answers the checks, start-ups and preparations with
// success (each answer may be changed, for the callers' failure paths) and reports fixed axes:
// needle position X over -4.5..4.5 mm in 180 steps, fabric feed X and Y over -5..5 mm in 1000
// steps each. The facade is made with it through its worker factory.
#pragma once

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_production/SWC/CSwcSewingWorker.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>

namespace SWCTest
{

// Each overridden operation ends in a text line instead of a machine action, so a test can compare
// whole lines for both arguments and call order. The commands go through log(), the yes/no checks
// through answer(), and strategy or angle parameters are first turned into text by valueOf(). The
// axis limit queries write no line and only fill the caller's structure. A few calls also leave
// state behind, the process trigger and the twelve difference values, which a test reads back
// through getters. The answers a test sets beforehand stay in force until they are set again.
class CRecordingSewingWorker : public SWC::CSwcSewingWorker
{
public:
    CRecordingSewingWorker(SWC::CSwcConfiguration* configuration,
                           SWC::ISewingController* controller)
        : CSwcSewingWorker(configuration, controller)
    {
    }

    // The answers of the calls that report success.
    void setCollisionCheckAnswer(bool answer) { m_collisionCheck = answer; }
    void setInitializeAnswer(bool answer) { m_initialize = answer; }
    void setReadConfigurationAnswer(bool answer) { m_readConfiguration = answer; }
    // One answer serves the three preparations: sewing mode, ZLT sewing mode and ZLT freehand
    // mode. Setting it to false makes each of them fail, and only the log tells which one was
    // called.
    void setPrepareAnswer(bool answer) { m_prepare = answer; }
    // The value of the last setProcessTrigger call, false before the first. doForceProcessTrigger
    // only logs and leaves it unchanged.
    bool getProcessTrigger() const { return m_processTrigger; }
    // Another needle position X axis in place of the fixed one.
    void setNeedlePositionXLimits(const SAxisLimits& limits) { m_needleLimits = limits; }
    // The twelve values of the last setMaxDifferenceCoords, in its order.
    const std::array<float, 12>& getMaxDifferenceCoords() const { return m_maxDifferenceCoords; }
    void doResynchronize() override { log("doResynchronize"); }
    void doDisableAxisMoves() override { log("doDisableAxisMoves"); }
    void doEnableAxisMoves() override { log("doEnableAxisMoves"); }
    void doEnterSilentMode() override { log("doEnterSilentMode"); }
    void doExitSilentMode() override { log("doExitSilentMode"); }
    void doForceProcessTrigger() override { log("doForceProcessTrigger"); }
    void doRegisterCB() override { log("doRegisterCB"); }
    void doRestartActuations() override { log("doRestartActuations"); }
    void doUnregisterCB() override { log("doUnregisterCB"); }
    void doUpdatePresserFootPressure() override { log("doUpdatePresserFootPressure"); }
    void doUpdateThreadTension() override { log("doUpdateThreadTension"); }
    void doUpdateUpperFeedY() override { log("doUpdateUpperFeedY"); }
    void handleRestartSegment() override { log("handleRestartSegment"); }
    void doRefresh() override { log("doRefresh"); }
    void leaveSewingMode() override { log("leaveSewingMode"); }
    void insertSecuringStitchesOnThreadCutter() override
    {
        log("insertSecuringStitchesOnThreadCutter");
    }
    void selectSewingMode() override { log("selectSewingMode"); }
    void finishRewind() override { log("finishRewind"); }
    void valueFromLMSReceived() override { log("valueFromLMSReceived"); }
    void setPresserFootRecommendation(int value) override
    {
        log("setPresserFootRecommendation " + std::to_string(value));
    }
    void setCoordinateOption(int value) override
    {
        log("setCoordinateOption " + std::to_string(value));
    }
    void setTieUpStrategy(PARI::CParameterPtr strategy) override
    {
        log("setTieUpStrategy " + valueOf(strategy));
    }
    void selectPattern(int value) override { log("selectPattern " + std::to_string(value)); }
    void setThreadTensionStrategy(PARI::CParameterPtr strategy) override
    {
        log("setThreadTensionStrategy " + valueOf(strategy));
    }
    void setThreadTensionStrategyDirectionalSewing(PARI::CParameterPtr strategy) override
    {
        log("setThreadTensionStrategyDirectionalSewing " + valueOf(strategy));
    }
    void notifyOrientationChanged(PARI::CParameterPtr angle) override
    {
        log("notifyOrientationChanged " + valueOf(angle));
    }
    void setNeedleBarClutchInvolved(bool involved) override
    {
        // The std::string is needed because two character pointers cannot be joined with +.
        log(std::string("setNeedleBarClutchInvolved ") + text(involved));
    }
    void setCombinationMode(bool on) override
    {
        log(std::string("setCombinationMode ") + text(on));
    }
    void setSidewayMotion(bool on) override { log(std::string("setSidewayMotion ") + text(on)); }
    void setZLTInsertSecuringStitchesIsActive(bool on) override
    {
        log(std::string("setZLTInsertSecuringStitchesIsActive ") + text(on));
    }
    // The recording run test searches the log for the exact line "Worker.setMyWaitForLMS true", so
    // a change to this wording must be made there too.
    void setMyWaitForLMS(bool on) override { log(std::string("setMyWaitForLMS ") + text(on)); }
    void setNeedleBarClutchState(bool on) override
    {
        log(std::string("setNeedleBarClutchState ") + text(on));
    }
    void beginRewind(bool on) override { log(std::string("beginRewind ") + text(on)); }
    void setProcessTrigger(bool on) override
    {
        log(std::string("setProcessTrigger ") + text(on));
        m_processTrigger = on;
    }
    // The call is logged whatever the answer, so a test of a failure path can still see that the
    // check was made.
    bool doCollisionCheck() override { return answer("doCollisionCheck", m_collisionCheck); }
    bool doInitialize() override { return answer("doInitialize", m_initialize); }
    bool doPrepareZLTFreeHandSewingMode() override
    {
        return answer("doPrepareZLTFreeHandSewingMode", m_prepare);
    }
    bool doPrepareZLTSewingMode() override { return answer("doPrepareZLTSewingMode", m_prepare); }
    bool doPrepareSewingMode() override { return answer("doPrepareSewingMode", m_prepare); }
    bool doReadConfiguration() override
    {
        return answer("doReadConfiguration", m_readConfiguration);
    }
    // This answer and that of hasNeedleBarClutch are fixed at true; no setter changes them.
    bool hasFabricFeedX() override { return answer("hasFabricFeedX", true); }
    bool hasNeedleBarClutch() override { return answer("hasNeedleBarClutch", true); }
    void suppressZltStitchLength(bool on) override
    {
        log(std::string("suppressZltStitchLength ") + text(on));
    }
    void doUpdateCurrentStitch(int parameterId, bool immediately) override
    {
        // The id comes first, then the flag: id 12 with true gives "Worker.doUpdateCurrentStitch
        // 12 true".
        log("doUpdateCurrentStitch " + std::to_string(parameterId) + " " + text(immediately));
    }
    // 10 mm of travel in 1000 steps gives steps of 0.01 mm and indices from -500 to 500.
    void getFabricFeedXLimits(SAxisLimits& limits) override { fixedAxis(limits, 5.0f, 1000); }
    void getFabricFeedYLimits(SAxisLimits& limits) override { fixedAxis(limits, 5.0f, 1000); }
    void getNeedlePositionXLimits(SAxisLimits& limits) override
    {
        // Limits set by the test replace the whole structure, steps and indices included.
        // Otherwise 9 mm in 180 steps gives 0.05 mm a step and indices from -90 to 90.
        if (m_needleLimits)
            limits = *m_needleLimits;
        else
            fixedAxis(limits, 4.5f, 180);
    }
    void notifyScaleChanged(PARI::CParameterPtr parameter) override
    {
        // Logs the id of the parameter, not its value as the strategy and angle calls do.
        log("notifyScaleChanged " + std::to_string(PARI::CParameter::getIdOf(parameter)));
    }
    void insertTieUpStitches(int32_t count) override
    {
        log("insertTieUpStitches " + std::to_string(count));
    }
    void setMaxDifferenceCoords(const float (&ranges)[12], bool force) override
    {
        // The parameter is a reference to an array of exactly twelve floats, which matches the
        // size of the destination, so the copy cannot run past it. The values are kept here
        // because the log line carries only the force flag.
        std::copy(std::begin(ranges), std::end(ranges), m_maxDifferenceCoords.begin());
        log(std::string("setMaxDifferenceCoords ") + text(force));
    }

private:
    // The log is reached through a static call, so lines of several workers would land in the same
    // place. Tests empty it with CSwcCallLog::take() before the step they examine.
    static void log(const std::string& line) { SWC::CSwcCallLog::add("Worker." + line); }
    static const char* text(bool value) { return value ? "true" : "false"; }
    static bool answer(const char* name, bool value)
    {
        log(name);
        return value;
    }
    // Gives the TEMP value as a whole number through getLong, or "none" when the parameter is null
    // or yields no value.
    static std::string valueOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value =
            parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
        return value != nullptr ? std::to_string(value->getLong()) : "none";
    }
    // Travel from -half to +half millimetres over steps steps, centred on index 0.
    static void fixedAxis(SAxisLimits& limits, float half, int32_t steps)
    {
        // steps must not be zero, and should be even: the indices use integer division, so 180
        // gives -90 and 90, and 90 steps of 0.05 mm end exactly at 4.5 mm.
        const float step = 2.0f * half / static_cast<float>(steps);
        limits.min = -half;
        limits.minStepLow = -step;
        limits.minStepHigh = step;
        limits.max = half;
        limits.indexLow = -steps / 2;
        limits.unusedA = 0;
        limits.unusedB = 0;
        limits.indexHigh = steps / 2;
    }

    bool m_collisionCheck = true;
    bool m_initialize = true;
    bool m_readConfiguration = true;
    bool m_prepare = true;
    bool m_processTrigger = false;
    // Twelve zeros until setMaxDifferenceCoords is first called.
    std::array<float, 12> m_maxDifferenceCoords{};
    // Empty means that the fixed needle axis is reported.
    std::optional<SAxisLimits> m_needleLimits;
};

} // namespace SWCTest
