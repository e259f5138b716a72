// The machine's sewing worker: the forwards to the distributor, the clock generator and the
// axis registry. Sewing controller thread.
#include "sewing_production/SWC/CSwcSewingWorkerDualLayerCoords.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcClockGenerator.h"
#include "sewing_production/SWC/CSwcCoordDistributor.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

namespace SWC
{

namespace
{

// The eight answers of the axis in a role, in the axis's order; nothing without an axis.
void limitsOf(CSwcLogicalAxis* axis, CSwcSewingWorker::SAxisLimits& limits)
{
    // A role without an axis leaves all eight fields alone. A caller that passes a freshly made
    // SAxisLimits then reads 0 everywhere, so it cannot tell a missing axis from one with no
    // travel.
    if (axis == nullptr)
        return;
    // The type of the field passed picks the overload: the first four calls fetch floats, the last
    // four step counts under the same names. Changing a field's type in SAxisLimits therefore
    // changes which query is made, or stops the build.
    axis->getMaxNegativeValue(limits.min);
    axis->getMinNegativeValue(limits.minStepLow);
    axis->getMinValue(limits.minStepHigh);
    axis->getMaxValue(limits.max);
    axis->getMaxNegativeValue(limits.indexLow);
    axis->getMinNegativeValue(limits.unusedA);
    axis->getMinValue(limits.unusedB);
    axis->getMaxValue(limits.indexHigh);
}

// The registry is asked anew on each use and no axis is kept in the worker, so a query sees the
// role as the registry holds it at that moment.
CSwcAxisRegistry& registry()
{
    return CSwcAxisRegistry::getInstance();
}

} // namespace

// The base constructor runs first and checks configuration and controller, so the controller
// passed on below is not null. The stitch manager is not checked here, as the distributor may go
// without one.
CSwcSewingWorkerDualLayerCoords::CSwcSewingWorkerDualLayerCoords(CSwcConfiguration* configuration,
                                                                 ISewingController* controller,
                                                                 CStitchManager* stitchManager,
                                                                 OMThread* thread)
    : CSwcSewingWorker(configuration, controller)
{
    // The distributor has to exist before the clock generator, whose constructor takes a pointer
    // to it.
    m_coordDistributor = new CSwcCoordDistributor(controller, stitchManager, thread);
    TCSI_ASSERT(m_coordDistributor != nullptr);
    // The worker owns both objects and deletes them itself. With this flag off the framework does
    // not delete a statechart object when it terminates, which would otherwise end in a second
    // delete in the destructor.
    m_coordDistributor->setShouldDelete(false);
    m_clockGenerator = new CSwcClockGenerator(controller, m_coordDistributor, thread);
    TCSI_ASSERT(m_clockGenerator != nullptr);
    m_clockGenerator->setShouldDelete(false);
}

// Pointers handed out by getClockGenerator() and getCoordDistributor() are invalid from here on,
// so no caller may keep them beyond the worker's life.
CSwcSewingWorkerDualLayerCoords::~CSwcSewingWorkerDualLayerCoords()
{
    delete m_clockGenerator;
    delete m_coordDistributor;
}

void CSwcSewingWorkerDualLayerCoords::doAbortTieUpStitches()
{
    m_coordDistributor->cancelTieUpStitches();
}

bool CSwcSewingWorkerDualLayerCoords::doCollisionCheck()
{
    return m_coordDistributor->isNeedlePositionAllowed();
}

void CSwcSewingWorkerDualLayerCoords::doDisableAxisMoves()
{
    m_coordDistributor->disableAxisMoves();
}

void CSwcSewingWorkerDualLayerCoords::doEnableAxisMoves()
{
    m_coordDistributor->enableAxisMoves();
}

// The distributor changes over before the clock generator. doExitSilentMode keeps the same order
// and does not mirror it.
void CSwcSewingWorkerDualLayerCoords::doEnterSilentMode()
{
    m_coordDistributor->enterSilentMode();
    m_clockGenerator->toEnterSilentMode();
}

void CSwcSewingWorkerDualLayerCoords::doExitSilentMode()
{
    m_coordDistributor->exitSilentMode();
    m_clockGenerator->toExitSilentMode();
}

// Goes straight to the distributor, so the current combination starts without the clock generator
// announcing a phase.
void CSwcSewingWorkerDualLayerCoords::doForceProcessTrigger()
{
    m_coordDistributor->startCurrentCombination();
}

bool CSwcSewingWorkerDualLayerCoords::doInitialize()
{
    // Two locals are used because a single && expression would skip the clock generator's start
    // once the distributor had answered false. When one of them fails, the other is not stopped
    // again.
    const bool distributor = m_coordDistributor->startBehavior();
    const bool clock = m_clockGenerator->startBehavior();
    return distributor && clock;
}

// Free-hand ZLT sewing needs the same axes as ZLT sewing, so a change to the mounting below
// applies to both modes.
bool CSwcSewingWorkerDualLayerCoords::doPrepareZLTFreeHandSewingMode()
{
    return doPrepareZLTSewingMode();
}

// Preparing a mode only mounts its set of axes; the answer is the registry's own and no
// distributor or clock state changes here. doPrepareSewingMode does the same with the regular set.
bool CSwcSewingWorkerDualLayerCoords::doPrepareZLTSewingMode()
{
    return registry().mountZltAxes();
}

bool CSwcSewingWorkerDualLayerCoords::doPrepareSewingMode()
{
    return registry().mountRegularAxes();
}

bool CSwcSewingWorkerDualLayerCoords::doReadConfiguration()
{
    return m_coordDistributor->loadThreadTensionTables();
}

// Phases are announced from the main shaft's trigger window, so the clock generator needs this
// registration to get them. doUnregisterCB is the counterpart.
void CSwcSewingWorkerDualLayerCoords::doRegisterCB()
{
    m_clockGenerator->registerTriggerWindow();
}

// Restarting is the same as forcing the trigger. The call is virtual, so an override of
// doForceProcessTrigger changes this operation too.
void CSwcSewingWorkerDualLayerCoords::doRestartActuations()
{
    doForceProcessTrigger();
}

void CSwcSewingWorkerDualLayerCoords::doUnregisterCB()
{
    m_clockGenerator->unregisterTriggerWindow();
}

void CSwcSewingWorkerDualLayerCoords::doUpdateCurrentStitch(int parameterId, bool immediately)
{
    if (immediately)
        m_coordDistributor->updateCurrentStitchImmediately(parameterId);
    else
        m_coordDistributor->updateCurrentStitch(parameterId);
}

void CSwcSewingWorkerDualLayerCoords::doUpdatePresserFootPressure()
{
    m_coordDistributor->updatePresserFootPressure();
}

void CSwcSewingWorkerDualLayerCoords::doUpdateThreadTension()
{
    m_coordDistributor->updateThreadTension();
}

void CSwcSewingWorkerDualLayerCoords::doUpdateUpperFeedY()
{
    m_coordDistributor->updateUpperFeedY();
}

void CSwcSewingWorkerDualLayerCoords::getFabricFeedXLimits(SAxisLimits& limits)
{
    limitsOf(registry().getFeedXRole(), limits);
}

void CSwcSewingWorkerDualLayerCoords::getFabricFeedYLimits(SAxisLimits& limits)
{
    limitsOf(registry().getFeedYRole(), limits);
}

void CSwcSewingWorkerDualLayerCoords::getNeedlePositionXLimits(SAxisLimits& limits)
{
    limitsOf(registry().getNeedlePositionXRole(), limits);
}

// This resets the regular supplier, while restartCommandSupplier restarts it. They are separate
// distributor operations and cannot be swapped.
void CSwcSewingWorkerDualLayerCoords::handleRestartSegment()
{
    m_coordDistributor->resetRegularSupplier();
}

bool CSwcSewingWorkerDualLayerCoords::hasFabricFeedX()
{
    CSwcLogicalAxis* axis = registry().getFeedXRole();
    // An axis has to hold the role and also be available. The null test must stay on the left,
    // since && then skips the call on a missing axis.
    return axis != nullptr && axis->isAvailable();
}

bool CSwcSewingWorkerDualLayerCoords::hasNeedleBarClutch()
{
    CSwcLogicalAxis* axis = registry().getNeedleBarClutchRole();
    return axis != nullptr && axis->isAvailable();
}

void CSwcSewingWorkerDualLayerCoords::setCombinationMode(bool on)
{
    m_coordDistributor->setCombinationMode(on);
}

void CSwcSewingWorkerDualLayerCoords::notifyOrientationChanged(PARI::CParameterPtr angle)
{
    m_coordDistributor->notifyOrientationChanged(angle);
}

void CSwcSewingWorkerDualLayerCoords::setNeedleBarClutchInvolved(bool involved)
{
    m_coordDistributor->setNeedleBarClutchInvolved(involved);
}

void CSwcSewingWorkerDualLayerCoords::restartCommandSupplier()
{
    m_coordDistributor->restartRegularSupplier();
}

void CSwcSewingWorkerDualLayerCoords::notifyScaleChanged(PARI::CParameterPtr scale)
{
    m_coordDistributor->notifyScaleChanged(scale);
}

void CSwcSewingWorkerDualLayerCoords::setSidewayMotion(bool on)
{
    m_coordDistributor->setSidewayMotion(on);
}

void CSwcSewingWorkerDualLayerCoords::setTieUpStrategy(PARI::CParameterPtr strategy)
{
    m_coordDistributor->setTieUpStrategy(strategy);
}

void CSwcSewingWorkerDualLayerCoords::suppressZltStitchLength(bool suppressed)
{
    m_coordDistributor->suppressZltStitchLength(suppressed);
}

// Save and restore go to the distributor without asking hasNeedleBarClutch(), unlike
// setNeedleBarClutchState.
void CSwcSewingWorkerDualLayerCoords::saveNeedleBarClutchState()
{
    m_coordDistributor->saveNeedleBarClutch();
}

void CSwcSewingWorkerDualLayerCoords::insertSecuringStitchesOnThreadCutter()
{
    m_coordDistributor->insertSecuringStitchesOnThreadCutter();
}

void CSwcSewingWorkerDualLayerCoords::insertTieUpStitches(int32_t count)
{
    m_coordDistributor->insertTieUpStitches(count);
}

void CSwcSewingWorkerDualLayerCoords::restoreNeedleBarClutchState()
{
    m_coordDistributor->restoreNeedleBarClutch();
}

void CSwcSewingWorkerDualLayerCoords::setZLTInsertSecuringStitchesIsActive(bool on)
{
    m_coordDistributor->setZltSecuringStitches(on);
}

void CSwcSewingWorkerDualLayerCoords::setMaxDifferenceCoords(const float (&r)[12], bool force)
{
    // Three values belong to each axis, in the order stroke, lower bound, upper bound: r[0] to
    // r[2] are needle position X, r[3] to r[5] needle position Y, r[6] to r[8] fabric feed X, and
    // r[9] to r[11] fabric feed Y. All are plain floats, so the compiler would not notice a
    // swapped pair.
    m_coordDistributor->setMaxTraversingRanges(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8],
                                               r[9], r[10], r[11], force);
}

// Waiting for a length value is the clock generator's business, as is the value's arrival in
// valueFromLMSReceived.
void CSwcSewingWorkerDualLayerCoords::setMyWaitForLMS(bool on)
{
    m_clockGenerator->setMyWaitForLMS(on);
}

void CSwcSewingWorkerDualLayerCoords::setNeedleBarClutchState(bool on)
{
    // Switching the clutch state on means skipping stitches. Without an available clutch the
    // request is dropped silently, for on and off alike.
    if (hasNeedleBarClutch())
        m_coordDistributor->setSkipStitch(on);
}

void CSwcSewingWorkerDualLayerCoords::setThreadTensionStrategy(PARI::CParameterPtr strategy)
{
    m_coordDistributor->setThreadTensionStrategy(strategy);
}

void CSwcSewingWorkerDualLayerCoords::setThreadTensionStrategyDirectionalSewing(
    PARI::CParameterPtr strategy)
{
    m_coordDistributor->setThreadTensionStrategyDirectionalSewing(strategy);
}

void CSwcSewingWorkerDualLayerCoords::resumeSavedCommandGenerator()
{
    m_coordDistributor->restoreSavedSupplier();
}

void CSwcSewingWorkerDualLayerCoords::selectRegularCommandSupplier(bool keepCurrent)
{
    m_coordDistributor->selectCommandSupplier(keepCurrent);
}

// The measurement's thread may run this, so it reads nothing but the pointer, which stays
// unchanged from construction to destruction. Deliveries have to end before the worker is
// destroyed.
void CSwcSewingWorkerDualLayerCoords::valueFromLMSReceived()
{
    m_clockGenerator->valueFromLMSReceived();
}

} // namespace SWC
