// The common part of the two permanent input ties: a command that reads its input once when
// executed, succeeds, and then keeps re-reading it from a periodic message timer until it is
// stopped. The period is PollingTimeMs: the name of a session variable (whose later changes
// re-arm the timer) or a number as text. A period the message timer cannot run fails the
// command, or, when it comes from a variable change, stops the polling with a trace. Every
// failure clears the running flag, so a later execution reads again. The timer ticks arrive on
// the thread that made the command (the session's), as do the variable changes.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "runtime/MSGI/CMsgTimer.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class ACmdIOPPermanent : public ACmdIOP,
                         public MSGI::CMsgTimer::CMsgTimerReceiver,
                         public CMDI::CCmdSession::CVariableContext::IVariableChangedCB
{
public:
    // The serialisation name; the message receiver's thread name stays hidden.
    using ACmdIOP::getName;
    // A tie destroyed while it still observes its period variable unregisters itself.
    ~ACmdIOPPermanent() override;

    void receive(const MSGI::CMsgTimer& message) override;
    void onVariableChanged(const std::string& name, double value) override;

    // The longest period the message timer runs, in milliseconds.
    static uint32_t getMaxPeriodMs();

protected:
    void doExecute() override;
    void doStop() override;

    // The first reading of an execution; false when the point is missing or cannot be read.
    virtual bool firstReading() = 0;
    // One polling tick.
    virtual void onTimer() = 0;

    std::string m_name;
    std::string m_variable;
    std::string m_pollingTimeMs;
    bool m_running = false;

private:
    void failAndIdle(const std::string& text);
    // Starts the period (0 or less: no polling); false when it is beyond the timer's limit.
    bool startPeriod(int64_t ms);
    void forgetObserver();

    CMDI::CCmdSession::CVariableContext* m_observed = nullptr;
};

} // namespace IOPI
