// The common shape of the input pollers: a statechart on the client's thread that, while it
// runs, reads one input point at a fixed rate and calls the client back when the reading is
// worth reporting (the derived poller decides which), and a configuration object whose
// attributes the client's configuration file carries.
//
//     ROOT
//     ├── Working                evUHDDeinit → Deinitialized (the token goes with the event)
//     │   ├── Idle (default)     evUHDStart → Running (only with a valid configuration)
//     │   └── Running            entry: activate, read, report, start the periodic timer
//     │                          exit: stop the timer, deactivate; evUHDStop → Idle
//     └── Deinitialized          takes nothing
//
// The configuration is outside data, checked once by initialize: a refused one fails the boot
// step with a trace naming the poller, the attribute, the value and the limit, and the poller
// never polls. A failed read skips the sample with a Warning trace (the first of a run of
// failures); when the read at the entry of Running failed, the first read that succeeds is
// reported. Events, timer ticks and the client's calls all happen on the thread given at
// construction, so no lock is needed.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace IOPI
{
class IIOPoint;
}

namespace UHDI
{
class IInputPollerCB;
}

namespace UHD
{

class AInputPoller : public OMReactive,
                     public SERI::IComplexType,
                     public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    // The longest period the message timer takes, in milliseconds.
    static constexpr uint32_t MAX_POLLING_RATE = 65535;

    // Not in Deinitialized is a broken invariant.
    ~AInputPoller() override;

    // Opens the point and starts the statechart (both always); the step fails when either
    // refused or when the configuration is refused.
    void initialize(SYMI::CStepTokenPtr token);
    void start();
    void stop();
    // Leaves Working; the step completes when the event has been taken.
    void deinitialize(SYMI::CStepTokenPtr token);

    // The configuration type name (the message receiver's thread name stays hidden).
    using SERI::IComplexType::getName;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // The periodic tick, on the poller's thread.
    void receive(const MSGI::CMsgTimer& message) override;

    int32_t getLastValue() const { return m_lastValue; }
    uint32_t getPollingRate() const { return m_pollingRate; }
    void setPollingRate(uint32_t ms) { m_pollingRate = ms; }
    bool isConfigurationValid() const { return m_configurationValid; }
    uint32_t getFailedReadCount() const { return m_failedReads; }

protected:
    // Thread, point and client are required (broken invariants otherwise).
    AInputPoller(uint32_t pollingRate, UHDI::IInputPollerCB* client, IOPI::IIOPoint* point,
                 OMThread* thread);

    virtual bool readPoint(int& value) = 0;
    // Whether a new reading is to be reported, given the last reported value.
    virtual bool isChange(int32_t lastValue, int32_t value) const = 0;
    // Why the configuration is refused (attribute, value and limit), or empty.
    virtual std::string checkConfiguration() const;

    uint32_t m_pollingRate;

private:
    void post(OMEvent* event);
    void enterRunning();
    void exitRunning();
    // Reads the point; a failure is traced (once per run of failures) and answers false.
    bool sample(int& value);
    void report(int32_t value);

    uint16_t m_objectId = 0;
    int32_t m_lastValue = 0;
    IOPI::IIOPoint* m_point;
    UHDI::IInputPollerCB* m_client;
    bool m_configurationValid = false;
    bool m_reportPending = false;
    bool m_failing = false;
    uint32_t m_failedReads = 0;
    OMState* m_deinitialized = nullptr;
};

} // namespace UHD
