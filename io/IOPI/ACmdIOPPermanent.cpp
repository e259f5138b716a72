/*
 * Runs the common life of a polling command. An execution takes a first reading, finds the period,
 * arms the timer and reports success while the polling goes on; from then on ticks go to onTimer
 * and changes of the period variable come back through startPeriod. m_running separates a live tie
 * from an idle one, and m_observed remembers which context has to be told when the tie ends.
 */
#include "io/IOPI/ACmdIOPPermanent.h"

namespace IOPI
{

ACmdIOPPermanent::~ACmdIOPPermanent()
{
    forgetObserver();
}

uint32_t ACmdIOPPermanent::getMaxPeriodMs()
{
    return MSGI::CMsgTimer::MAX_TICKS * MSGI::CMsgTimer::getTickUnit();
}

void ACmdIOPPermanent::forgetObserver()
{
    if (m_observed != nullptr)
    {
        m_observed->removeVariableChangedCB(this);
        m_observed = nullptr;
    }
}

void ACmdIOPPermanent::failAndIdle(const std::string& text)
{
    // Stops first, so m_running is already false when the failure is notified.
    doStop();
    fail(text, TCSI::eError);
}

bool ACmdIOPPermanent::startPeriod(int64_t ms)
{
    // The old period ends even when the new one is refused or is 0 or less.
    if (isTimerRunning())
        stopTimer();
    if (ms > getMaxPeriodMs())
        return false;
    // A refused timer (no free slot) fails like a period the timer cannot run.
    return ms <= 0 || startPeriodicTimer(static_cast<unsigned>(ms));
}

void ACmdIOPPermanent::doExecute()
{
    // Executing a tie that already polls leaves its timer and its observer as they are.
    if (m_running)
    {
        notifySuccessful();
        return;
    }
    m_running = true;
    if (!firstReading())
    {
        failAndIdle("Invalid IOP-Input " + m_name + " or failed to read");
        return;
    }
    CMDI::CCmdSession::CVariableContext* context = getSession()->getVariableContext(false);
    double period = 0.0;
    int32_t number = 0;
    int64_t ms = 0;
    if (context != nullptr && context->getVariable(m_pollingTimeMs, period))
    {
        forgetObserver();
        context->addVariableChangedCB(this);
        m_observed = context;
        // The fraction is cut off: 99.9 polls every 99 ms, and 0.5 becomes 0, which means no
        // polling.
        ms = static_cast<int64_t>(period);
    }
    else if (parseLeadingNumber(m_pollingTimeMs, number))
    {
        ms = number;
    }
    else
    {
        failAndIdle("PollingTimeMs-Variable: " + m_pollingTimeMs + " not defined!");
        return;
    }
    if (!startPeriod(ms))
    {
        failAndIdle("PollingTimeMs " + std::to_string(ms) + " above " +
                    std::to_string(getMaxPeriodMs()));
        return;
    }
    notifySuccessful();
}

void ACmdIOPPermanent::receive(const MSGI::CMsgTimer&)
{
    onTimer();
}

void ACmdIOPPermanent::onVariableChanged(const std::string& name, double value)
{
    if (!m_running || name != m_pollingTimeMs)
        return;
    // The tie stays running and observing even when the period is refused or 0, so a later valid
    // value starts the polling again.
    const auto ms = static_cast<int64_t>(value);
    if (!startPeriod(ms))
        trace("PollingTimeMs " + std::to_string(ms) + " above " + std::to_string(getMaxPeriodMs()) +
                  ", polling stopped",
              TCSI::eError);
}

void ACmdIOPPermanent::doStop()
{
    forgetObserver();
    if (isTimerRunning())
        stopTimer();
    m_running = false;
}

} // namespace IOPI
