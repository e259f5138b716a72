// The machine's sewing worker until the stitch clock and the axes exist: every call recorded,
// fixed answers and axis limits.
#include "sewing_production/SWC/CSwcSewingWorkerDualLayerCoords.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"

#include <algorithm>
#include <iterator>

namespace SWC
{

namespace
{

void logWorker(const std::string& line)
{
    CSwcCallLog::add("Worker." + line);
}

std::string boolText(bool value)
{
    return value ? "true" : "false";
}

// Travel from -half to +half millimetres over steps steps, centred on index 0.
void fixedAxis(CSwcSewingWorker::SAxisLimits& limits, float half, int32_t steps)
{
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

} // namespace

CSwcSewingWorkerDualLayerCoords::CSwcSewingWorkerDualLayerCoords(CSwcConfiguration* configuration,
                                                                 ISewingController* controller)
{
    TCSI_ASSERT(configuration != nullptr);
    TCSI_ASSERT(controller != nullptr);
}

void CSwcSewingWorkerDualLayerCoords::doResynchronize()
{
    logWorker("doResynchronize");
}

void CSwcSewingWorkerDualLayerCoords::doDisableAxisMoves()
{
    logWorker("doDisableAxisMoves");
}

void CSwcSewingWorkerDualLayerCoords::doEnableAxisMoves()
{
    logWorker("doEnableAxisMoves");
}

void CSwcSewingWorkerDualLayerCoords::doEnterSilentMode()
{
    logWorker("doEnterSilentMode");
}

void CSwcSewingWorkerDualLayerCoords::doExitSilentMode()
{
    logWorker("doExitSilentMode");
}

void CSwcSewingWorkerDualLayerCoords::doForceProcessTrigger()
{
    logWorker("doForceProcessTrigger");
}

void CSwcSewingWorkerDualLayerCoords::doRegisterCB()
{
    logWorker("doRegisterCB");
}

void CSwcSewingWorkerDualLayerCoords::doRestartActuations()
{
    logWorker("doRestartActuations");
}

void CSwcSewingWorkerDualLayerCoords::doUnregisterCB()
{
    logWorker("doUnregisterCB");
}

void CSwcSewingWorkerDualLayerCoords::doUpdatePresserFootPressure()
{
    logWorker("doUpdatePresserFootPressure");
}

void CSwcSewingWorkerDualLayerCoords::doUpdateThreadTension()
{
    logWorker("doUpdateThreadTension");
}

void CSwcSewingWorkerDualLayerCoords::doUpdateUpperFeedY()
{
    logWorker("doUpdateUpperFeedY");
}

void CSwcSewingWorkerDualLayerCoords::handleRestartSegment()
{
    logWorker("handleRestartSegment");
}

void CSwcSewingWorkerDualLayerCoords::doRefresh()
{
    logWorker("doRefresh");
}

void CSwcSewingWorkerDualLayerCoords::leaveSewingMode()
{
    logWorker("leaveSewingMode");
}

void CSwcSewingWorkerDualLayerCoords::insertSecuringStitchesOnThreadCutter()
{
    logWorker("insertSecuringStitchesOnThreadCutter");
}

void CSwcSewingWorkerDualLayerCoords::selectSewingMode()
{
    logWorker("selectSewingMode");
}

void CSwcSewingWorkerDualLayerCoords::finishRewind()
{
    logWorker("finishRewind");
}

void CSwcSewingWorkerDualLayerCoords::valueFromLMSReceived()
{
    logWorker("valueFromLMSReceived");
}

void CSwcSewingWorkerDualLayerCoords::setPresserFootRecommendation(int value)
{
    logWorker("setPresserFootRecommendation " + std::to_string(value));
}

void CSwcSewingWorkerDualLayerCoords::setCoordinateOption(int value)
{
    logWorker("setCoordinateOption " + std::to_string(value));
}

void CSwcSewingWorkerDualLayerCoords::setTieUpStrategy(int value)
{
    logWorker("setTieUpStrategy " + std::to_string(value));
}

void CSwcSewingWorkerDualLayerCoords::selectPattern(int value)
{
    logWorker("selectPattern " + std::to_string(value));
}

void CSwcSewingWorkerDualLayerCoords::setThreadTensionStrategy(int value)
{
    logWorker("setThreadTensionStrategy " + std::to_string(value));
}

void CSwcSewingWorkerDualLayerCoords::setThreadTensionStrategyDirectionalSewing(int value)
{
    logWorker("setThreadTensionStrategyDirectionalSewing " + std::to_string(value));
}

void CSwcSewingWorkerDualLayerCoords::setCombinationMode(bool on)
{
    logWorker("setCombinationMode " + boolText(on));
}

void CSwcSewingWorkerDualLayerCoords::setBalanceActive(bool on)
{
    logWorker("setBalanceActive " + boolText(on));
}

void CSwcSewingWorkerDualLayerCoords::setZLTInsertSecuringStitchesIsActive(bool on)
{
    logWorker("setZLTInsertSecuringStitchesIsActive " + boolText(on));
}

void CSwcSewingWorkerDualLayerCoords::setMyWaitForLMS(bool on)
{
    logWorker("setMyWaitForLMS " + boolText(on));
}

void CSwcSewingWorkerDualLayerCoords::setNeedleBarClutchState(bool on)
{
    logWorker("setNeedleBarClutchState " + boolText(on));
}

void CSwcSewingWorkerDualLayerCoords::beginRewind(bool on)
{
    logWorker("beginRewind " + boolText(on));
}

bool CSwcSewingWorkerDualLayerCoords::doCollisionCheck()
{
    logWorker("doCollisionCheck");
    return m_collisionCheck;
}

bool CSwcSewingWorkerDualLayerCoords::doInitialize()
{
    logWorker("doInitialize");
    return m_initialize;
}

bool CSwcSewingWorkerDualLayerCoords::doPrepareZLTFreeHandSewingMode()
{
    logWorker("doPrepareZLTFreeHandSewingMode");
    return m_prepare;
}

bool CSwcSewingWorkerDualLayerCoords::doPrepareZLTSewingMode()
{
    logWorker("doPrepareZLTSewingMode");
    return m_prepare;
}

bool CSwcSewingWorkerDualLayerCoords::doPrepareSewingMode()
{
    logWorker("doPrepareSewingMode");
    return m_prepare;
}

bool CSwcSewingWorkerDualLayerCoords::doReadConfiguration()
{
    logWorker("doReadConfiguration");
    return m_readConfiguration;
}

void CSwcSewingWorkerDualLayerCoords::doUpdateCurrentStitch(int parameterId, bool immediately)
{
    logWorker("doUpdateCurrentStitch " + std::to_string(parameterId) + " " + boolText(immediately));
}

void CSwcSewingWorkerDualLayerCoords::getFabricFeedXLimits(SAxisLimits& limits)
{
    fixedAxis(limits, 5.0f, 1000);
}

void CSwcSewingWorkerDualLayerCoords::getFabricFeedYLimits(SAxisLimits& limits)
{
    fixedAxis(limits, 5.0f, 1000);
}

void CSwcSewingWorkerDualLayerCoords::getNeedlePositionXLimits(SAxisLimits& limits)
{
    if (m_needleLimits)
        limits = *m_needleLimits;
    else
        fixedAxis(limits, 4.5f, 180);
}

bool CSwcSewingWorkerDualLayerCoords::hasFabricFeedX()
{
    logWorker("hasFabricFeedX");
    return true;
}

bool CSwcSewingWorkerDualLayerCoords::hasNeedleBarClutch()
{
    logWorker("hasNeedleBarClutch");
    return true;
}

void CSwcSewingWorkerDualLayerCoords::setProcessTrigger(bool on)
{
    logWorker("setProcessTrigger " + boolText(on));
    m_processTrigger = on;
}

void CSwcSewingWorkerDualLayerCoords::notifyScaleChanged(PARI::CParameterPtr parameter)
{
    logWorker("notifyScaleChanged " + std::to_string(PARI::CParameter::getIdOf(parameter)));
}

void CSwcSewingWorkerDualLayerCoords::insertTieUpStitches(int32_t count)
{
    logWorker("insertTieUpStitches " + std::to_string(count));
}

void CSwcSewingWorkerDualLayerCoords::setMaxDifferenceCoords(const float (&ranges)[12], bool force)
{
    std::copy(std::begin(ranges), std::end(ranges), m_maxDifferenceCoords.begin());
    logWorker("setMaxDifferenceCoords " + boolText(force));
}

} // namespace SWC
