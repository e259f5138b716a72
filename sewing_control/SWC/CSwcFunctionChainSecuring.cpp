// The function-chain securing statechart (see the header's diagram). Opening a chain flags the
// chain's last pattern that has a control link for inserting securing stitches and remembers
// the value it found there; closing restores exactly that value at exactly that pattern, and
// nothing when the opening saved nothing, so no stale value lands on a pattern that a later
// edit moved there.
//
// Runs on the sewing controller thread.
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/EVariantType.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/SYMI/ERunModes.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/SWC/SWCEvents.h"

#include <string>

namespace SWC
{

namespace
{

PARI::CParameterPtr switchParameter(int id, bool value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

bool isScalar(const PARI::CVariant& value)
{
    return value.getType() == PARI::VT_BOOL || value.getType() == PARI::VT_LONG ||
           value.getType() == PARI::VT_FLOAT;
}

// The last published value of a switch; false when it has none.
bool lastPublishedFlag(int id)
{
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    const PARI::CVariant* value =
        parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
    return value != nullptr && isScalar(*value) && value->getBool();
}

} // namespace

CSwcFunctionChainSecuring::CSwcFunctionChainSecuring(ISewingController* controller,
                                                     OMThread* thread)
    : TCSI::CObservableReactive("CSwcFunctionChainSecuring"), m_controller(controller)
{
    TCSI_ASSERT(controller != nullptr);
    TCSI_ASSERT(thread != nullptr);
    // The facade owns the statechart and deletes it on this thread.
    setShouldDelete(false);
    buildStates();
    OMReactive::setThread(thread);
}

CSwcFunctionChainSecuring::~CSwcFunctionChainSecuring()
{
    cancelEvents();
}

bool CSwcFunctionChainSecuring::startBehavior()
{
    CSwcCallLog::add("FunctionChain.startBehavior");
    return TCSI::CObservableReactive::startBehavior();
}

void CSwcFunctionChainSecuring::buildStates()
{
    OMOrState& main = root().orState("main");
    OMLeafState& idle = main.leaf("idle");
    OMLeafState& triggerPending = main.leaf("triggerPending");
    OMOrState& working = main.orState("working");
    OMLeafState& runningSWCPart = working.leaf("runningSWCPart");
    OMLeafState& finishPending = working.leaf("finishPending");
    OMLeafState& stopPending = working.leaf("stopPending");
    root().setDefault(main);
    main.setDefault(idle);
    working.setDefault(runningSWCPart);

    // A start that no pending chain takes closes whatever is open and begins afresh.
    main.on<evSwcStartFunctionChainSecuring>(main, [this] { closeChain(); });

    idle.on<evSWCPrimeFunctionChain>(triggerPending, [this] { setLED(true); });

    triggerPending.onEntry([this] { m_triggerPending = true; })
        .onExit([this] { m_triggerPending = false; })
        .on<evSwcStartFunctionChainSecuring>(working, [this] { openChain(); })
        .on<evSwcCancelFunctionChainSecuring>(idle, [this] { setLED(false); });

    working.on<evSwcCancelFunctionChainSecuring>(idle, [this] { closeChain(); });
    runningSWCPart.on<evSwcFunctionChainSecuringSWCPartFinished>(finishPending);
    finishPending.on<evSwcFunctionChainStopPositionReached>(stopPending);
    stopPending.on<evSwcFunctionChainMachineStopped>(idle, [this] {
        requestModeAfterSecuring();
        closeChain();
        rewindToChainStart();
    });
}

template <class E> void CSwcFunctionChainSecuring::post(const char* name)
{
    // A request of the same kind is still on its way: it stands for this one too.
    if (E::getNrOfInstances() > 0)
        return;
    CSwcCallLog::add(std::string("FunctionChain.") + name);
    TCSI_ASSERT(OMReactive::send(new E()));
}

void CSwcFunctionChainSecuring::receiveEvSwcStartFunctionChainSecuring()
{
    post<evSwcStartFunctionChainSecuring>("evSwcStartFunctionChainSecuring");
}

void CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring()
{
    post<evSwcCancelFunctionChainSecuring>("evSwcCancelFunctionChainSecuring");
}

void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainSecuringSWCPartFinished()
{
    post<evSwcFunctionChainSecuringSWCPartFinished>("evSwcFunctionChainSecuringSWCPartFinished");
}

void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainStopPositionReached()
{
    post<evSwcFunctionChainStopPositionReached>("evSwcFunctionChainStopPositionReached");
}

void CSwcFunctionChainSecuring::receivEevSwcFunctionChainMachineStopped()
{
    post<evSwcFunctionChainMachineStopped>("evSwcFunctionChainMachineStopped");
}

void CSwcFunctionChainSecuring::receiveEvSWCPrimeFunctionChain()
{
    post<evSWCPrimeFunctionChain>("evSWCPrimeFunctionChain");
}

void CSwcFunctionChainSecuring::setLED(bool on)
{
    KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender::send(LED_ID, on);
}

void CSwcFunctionChainSecuring::openChain()
{
    m_controller->overrideSecuringStitchesForFunctionChain();
    USP::IProcessor* processor = getUspProcessor();
    int index = CSWCHelper::getCurrentPatternIndex();
    if (m_controller->isCombinationMode())
        static_cast<void>(CSWCHelper::findSectionLast(index, processor->getCombination()));

    // The chain's securing goes to its last pattern that can take it.
    PARI::CParameterPtr insert;
    for (; index >= 0; --index)
    {
        insert =
            processor->getControlLinkParameterAt(PARI::SEW_INSERT_SECURING_STITCHES, index, -1, -1);
        if (!insert.isNull())
            break;
    }
    if (index < 0)
    {
        index = -1;
        insert =
            processor->getControlLinkParameterAt(PARI::SEW_INSERT_SECURING_STITCHES, -1, -1, -1);
    }
    const PARI::CVariant* value = insert.isNull() ? nullptr : insert->getValue(PARI::TEMP, true);
    if (value != nullptr && isScalar(*value))
    {
        m_savedInsertSecuringStitches = value->getBool();
        m_savedPatternIndex = index;
        m_hasSaved = true;
        static_cast<void>(processor->setElementControlLinkValue(
            switchParameter(PARI::SEW_INSERT_SECURING_STITCHES, true), index, -1, -1, false,
            PARI::TEMP));
    }
    static_cast<void>(processor->setElementControlLinkValue(
        switchParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, true), index, -1, -1, false,
        PARI::TEMP));
}

void CSwcFunctionChainSecuring::closeChain()
{
    setLED(false);
    m_controller->restoreSingleModeSecuring();
    if (!m_hasSaved)
        return;
    static_cast<void>(getUspProcessor()->setElementControlLinkValue(
        switchParameter(PARI::SEW_INSERT_SECURING_STITCHES, m_savedInsertSecuringStitches),
        m_savedPatternIndex, -1, -1, false, PARI::TEMP));
    m_hasSaved = false;
    m_savedInsertSecuringStitches = false;
    m_savedPatternIndex = -1;
}

void CSwcFunctionChainSecuring::requestModeAfterSecuring()
{
    int32_t runMode = SYMI::LAST_RUNMODE;
    int32_t subMode = SYMI::LAST_SUBMODE;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    const bool cut = lastPublishedFlag(PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE);
    const bool raise = lastPublishedFlag(PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE);
    if (!cut && !raise)
        return;
    const int32_t after = cut && raise ? SYMI::CutThreadAndRaisePresserFoot
                          : cut        ? SYMI::CutThread
                                       : SYMI::RaisePresserFoot;
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender::send(runMode, after);
}

void CSwcFunctionChainSecuring::rewindToChainStart()
{
    if (!m_controller->isCombinationMode())
        return;
    const USP::AElementPtr combination = getUspProcessor()->getCombination();
    if (combination.isNull())
        return;
    int index = CSWCHelper::getCurrentPatternIndex();
    static_cast<void>(CSWCHelper::findSectionFirst(index, combination));
    static_cast<void>(CSWCHelper::rewind(index, -1, -1));
    m_controller->forceProcessTrigger();
}

} // namespace SWC
