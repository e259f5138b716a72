/*
 * Watches for a stuck shaft with two nested time-outs in one statechart. The sampling time-out of
 * blockMeasure returns to blockMeasure while the speed is 0 and leaves the enclosing blocking
 * state as soon as it is not, so the longer time-out of blocking expires only after an unbroken
 * standstill. startMeasure and stopMeasure feed the chart with events; the result leaves through
 * throwBlocked and sendItemState.
 */
#include "main_shaft/UMS/CBlockingController.h"

#include "main_shaft/UMS/ISpeedSensor.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "serialisation/EXMI/CTAV_MainDriveBlocked.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace UMS
{

namespace
{
struct toStartMeasure_CBlockingController_Event : OMEventOf<31002>
{
};
struct toStopMeasure_CBlockingController_Event : OMEventOf<31003>
{
};

// A sampling period of at least one millisecond, whatever the configuration says.
uint32_t blockingSampleMs(int32_t ms)
{
    // The cast is reached only for positive values, so a negative setting cannot turn into a huge
    // unsigned delay: -5 gives 1, 1000 stays 1000.
    return ms > 0 ? static_cast<uint32_t>(ms) : 1U;
}
} // namespace

CBlockingController::CBlockingController(OMThread* thread)
    : OMReactive(thread), m_traceZone("UMS_CBlockingControl", TCSI::eWarning)
{
    TCSI_ASSERT_TEXT(thread != nullptr && thread != OMThread::getMainThread(),
                     "the blocking controller belongs to the main shaft thread");
    setShouldDelete(false);
    buildStates();
    startBehavior();
}

CBlockingController::~CBlockingController()
{
    stopMeasure();
}

void CBlockingController::buildStates()
{
    OMLeafState& start = root().leaf("start");
    OMLeafState& measure = root().leaf("measure");
    OMOrState& blocking = root().orState("blocking");
    OMLeafState& blockMeasure = blocking.leaf("blockMeasure");

    start.on<toStartMeasure_CBlockingController_Event>(measure);

    measure
        .timeout(
            1, [this] { return blockingSampleMs(m_waitTimeMs); },
            [this, &measure, &blocking] {
                // The two states have different types, so one is cast to the common base to give
                // the conditional a single type.
                transitionTo(isStandstill() ? static_cast<OMState&>(blocking) : measure);
            })
        .on<toStopMeasure_CBlockingController_Event>(start);

    // This time-out starts after the first standstill sample in measure. With the defaults of 1000
    // and 5000 ms the error therefore comes about 6 s after startMeasure.
    blocking
        .timeout(
            2, [this] { return m_waitBlockingMs; },
            [this, &start] { transitionTo(start, [this] { throwBlocked(); }); })
        .on<toStopMeasure_CBlockingController_Event>(start);

    blockMeasure.timeout(
        3, [this] { return blockingSampleMs(m_waitTimeMs); },
        [this, &blockMeasure, &measure] { transitionTo(isStandstill() ? blockMeasure : measure); });
}

bool CBlockingController::isStandstill() const
{
    // Without a sensor the shaft counts as standing still, so the watch then ends in the blocking
    // error.
    return m_speedSensor == nullptr || m_speedSensor->getSpeed() == 0;
}

void CBlockingController::startMeasure()
{
    // The sensor is looked up on the first start and kept; if there was none, the next start tries
    // again.
    if (m_speedSensor == nullptr)
    {
        m_speedSensor = ISpeedSensor::getInstance();
    }
    triggerEvent(new toStartMeasure_CBlockingController_Event());
}

void CBlockingController::stopMeasure()
{
    triggerEvent(new toStopMeasure_CBlockingController_Event());
}

void CBlockingController::throwBlocked()
{
    if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::findInstance())
    {
        auto* error = new EXMI::CTAV_MainDriveBlocked("No Position Change");
        // The reference held here spans the call, so the error object stays alive until
        // throwException has returned.
        error->addRef();
        exceptions->throwException(error);
        error->release();
    }
    else
    {
        trace(TCSI::eError, "No Position Change (no exception manager to report it)");
    }
    // Sent in both cases: the condition item must become unfulfilled even when no exception
    // manager took the error.
    sendItemState(false, true);
}

void CBlockingController::receive(const CCVI::CMsgCCVConditionItemStateChanged& message)
{
    // This class sends the same message itself, but with the flags false/true or true/false. Only
    // true/true passes here, so it does not answer its own reports.
    if (message.getConditionItem() == CCVI::MainDriveUnblocked && message.getFulFilled() &&
        message.getNeedsUserConfirmation())
    {
        sendItemState(true, false);
    }
}

void CBlockingController::sendItemState(bool fulFilled, bool needsUserConfirmation)
{
    (void)CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
        CCVI::MainDriveUnblocked, fulFilled, needsUserConfirmation);
}

void CBlockingController::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "WaitTimeMs", m_waitTimeMs);
    SERI::declare(context, "WaitBlockingMs", m_waitBlockingMs);
}

} // namespace UMS
