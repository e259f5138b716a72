/*
 * Sends the foot one request byte and judges its one-byte answer from the command's own event
 * queue. execute() starts the exchange, onStreamRead() only queues evASLCheckResult, and the
 * working state calls checkReply() when that event is handled. checkReply() then ends the command
 * through succeed() or rejectReply().
 */
#include "stitch_regulator/ASL/CStopMeasurement.h"

#include "platform/oxf/OMLeafState.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/CZLTReader.h"

namespace ASL
{

CStopMeasurement::CStopMeasurement(OMThread* thread, CZLTReader& reader, CZLTWriter& writer)
    : OMReactive(thread), CZltCommand(reader, writer)
{
    TCSI_ASSERT(thread != nullptr);
    // Owned by the controller: reaching the last state does not delete it.
    setShouldDelete(false);
    buildStates();
}

CStopMeasurement::~CStopMeasurement()
{
    cancelEvents();
}

void CStopMeasurement::buildStates()
{
    OMLeafState& working = root().leaf("CStopMeasurement_working");
    OMLeafState& terminationPrepared = root().leaf("CStopMeasurement_terminationPrepared");

    working.on<evASLCheckResult>([this] { checkReply(); });
    // terminationPrepared has no handlers, so a result event handled after this transition no
    // longer leads to checkReply().
    working.on<evASLDoPrepareTerminate>(terminationPrepared);
}

void CStopMeasurement::post(OMEvent* event)
{
    // Once terminated the statechart takes nothing more; before, a refusal is a broken invariant.
    if (!send(event))
        TCSI_ASSERT_TEXT(isTerminated(), "the stop-measurement command's queue refused an event");
}

void CStopMeasurement::start(const SYMI::CStepTokenPtr& token)
{
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CStopMeasurement::prepareTerminate(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoPrepareTerminate(token));
}

void CStopMeasurement::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    begin(callback, executor);
    getReader().resetUartDevice();
    // Static because exchange() gets its address and the answer is handled after execute() has
    // returned; m_reply is a member for the same reason.
    static const char request = 'J';
    exchange(&request, 1, m_reply, 1, 100);
}

void CStopMeasurement::onStreamRead()
{
    post(new evASLCheckResult);
}

void CStopMeasurement::checkReply()
{
    if (m_reply[0] != 0x06 && m_reply[0] != 'a' && m_reply[0] != 'p')
    {
        // The cast keeps a byte such as 0xF0 at 240 where plain char is signed.
        rejectReply("CStopMeasurement", static_cast<unsigned char>(m_reply[0]),
                    "0x06 (ACK), 'a' or 'p'");
        return;
    }
    succeed();
}

} // namespace ASL
