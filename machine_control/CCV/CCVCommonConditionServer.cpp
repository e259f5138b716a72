/*
 * Turns parameter publications and main-shaft messages into condition item reports. A parameter
 * server judges by the last published value, not by the message's content, both when a publication
 * arrives and when its delay timer expires, so a value that has recovered by then is not reported
 * as violated. In the other direction, a violation message for its item makes it request the
 * expected value. The needle server keeps no state and passes on what its position window reports.
 */
#include "machine_control/CCV/CCVCommonConditionServer.h"

#include "machine_control/CCV/CCVTraceZone.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"

namespace CCV
{

CCVCommonConditionServer::CParamServer::CParamServer(int parameterId, bool expected,
                                                     CCVI::ECCVConditionItem item,
                                                     uint32_t violationDelayMs)
    : m_item(item), m_violationDelayMs(violationDelayMs), m_parameterId(parameterId),
      m_expected(expected)
{
    subscribe(parameterId, true);
    // The first report does not wait for the delay: an item unfulfilled at construction is
    // reported so at once.
    report(isFulfilled());
}

bool CCVCommonConditionServer::CParamServer::isFulfilled() const
{
    const PARI::CParameterPtr parameter =
        PARI::CMsgPARParameterChanged::getLastParameter(m_parameterId);
    // A parameter without a value meets neither expectation, so an item expecting true and one
    // expecting false are both unfulfilled then.
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true) &&
           parameter->getValue(PARI::TEMP, true)->getBool() == m_expected;
}

void CCVCommonConditionServer::CParamServer::receive(const PARI::CMsgPARParameterChanged&)
{
    if (isFulfilled())
    {
        report(true);
        return;
    }
    if (m_violationDelayMs == 0)
    {
        report(false);
        return;
    }
    // A pending timer is left running, so further violating publications do not postpone the
    // report.
    if (m_timerPending)
        return;
    if (!startOneShotTimer(m_violationDelayMs))
    {
        // Without a timer the violation cannot wait: it is reported now.
        traceError(std::string("CParamServer: no timer for the delay of \"") +
                   CCVI::conditionItemToName(m_item) + "\"; reported at once");
        report(false);
        return;
    }
    m_timerPending = true;
}

void CCVCommonConditionServer::CParamServer::receive(const MSGI::CMsgTimer&)
{
    m_timerPending = false;
    if (!isFulfilled())
        report(false);
}

void CCVCommonConditionServer::CParamServer::receive(
    const CCVI::CMsgCCVConditionItemViolated& message)
{
    if (message.getConditionItem() != m_item ||
        PARI::CMsgPARChangeParameter::getReceiverCount(m_parameterId) <= 0)
        return;
    m_changeRequest.sendBool(m_parameterId, m_expected);
}

CCVCommonConditionServer::CNeedleZServer::CNeedleZServer()
{
    // Registered without waiting for a drive state message; the first message with a state other
    // than 0 removes the window again.
    registerWindow(WINDOW_NAME, 0);
}

void CCVCommonConditionServer::CNeedleZServer::receive(const UMSI::CMsgUMSDriveState& message)
{
    if (message.getState() == 0)
        registerWindow(WINDOW_NAME, 0);
    else
        unregisterWindow(WINDOW_NAME);
}

void CCVCommonConditionServer::CNeedleZServer::receive(
    const UMSI::CMsgUMSPositionWindowReached& message)
{
    CConditionServer::send(CCVI::NeedleZPositionTop, message.getInWindow(), false);
}

CCVCommonConditionServer::CCVCommonConditionServer()
{
    // Rows that share a parameter expect opposite values. When the presser foot goes up,
    // PresserFootRaised is reported at once while PresserFootLowered keeps its last report for 600
    // ms, so both can stand as fulfilled for that time.
    const struct
    {
        int parameterId;
        bool expected;
        CCVI::ECCVConditionItem item;
        uint32_t delayMs;
    } table[] = {
        {PARI::TAV_FEED_DOG_IS_UP, true, CCVI::FeedDogRaised, 0},
        {PARI::TAV_FEED_DOG_IS_UP, false, CCVI::FeedDogLowered, 0},
        {PARI::TAV_PRESSER_FOOT_IS_UP, true, CCVI::PresserFootRaised, 0},
        {PARI::TAV_PRESSER_FOOT_IS_UP, false, CCVI::PresserFootLowered, 600},
        {PARI::ZLT_PRESSER_FOOT_INSTALLED, true, CCVI::ZltFootAttached, 0},
        {PARI::TAV_UPPER_FEED_IS_ACTIVATED, true, CCVI::UpperFeedActivated, 0},
        {PARI::TAV_UPPER_FEED_IS_ACTIVATED, false, CCVI::UpperFeedDeactivated, 0},
    };
    for (const auto& row : table)
        m_servers.push_back(
            std::make_unique<CParamServer>(row.parameterId, row.expected, row.item, row.delayMs));
    m_servers.push_back(std::make_unique<CNeedleZServer>());
}

CCVCommonConditionServer::~CCVCommonConditionServer() = default;

} // namespace CCV
