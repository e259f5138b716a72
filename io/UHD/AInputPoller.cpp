#include "io/UHD/AInputPoller.h"

#include "io/IOPI/IIOPoint.h"
#include "io/UHD/UHDEvents.h"
#include "io/UHD/UHDTraceZone.h"
#include "io/UHDI/IInputPollerCB.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace UHD
{

AInputPoller::AInputPoller(uint32_t pollingRate, UHDI::IInputPollerCB* client,
                           IOPI::IIOPoint* point, OMThread* thread)
    : m_pollingRate(pollingRate), m_point(point), m_client(client)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "input poller without a thread");
    TCSI_ASSERT_TEXT(point != nullptr, "input poller without a point");
    TCSI_ASSERT_TEXT(client != nullptr, "input poller without a client");
    OMReactive::setThread(thread);
    MSGI::CMsgTimer::CMsgTimerReceiver::setThread(thread);
    // The owner deletes the poller once it is deinitialised.
    setShouldDelete(false);

    OMOrState& working = root().orState("Working");
    OMLeafState& deinitialized = root().leaf("Deinitialized");
    OMLeafState& idle = working.leaf("Idle");
    OMLeafState& running = working.leaf("Running");
    m_deinitialized = &deinitialized;

    working.on<evUHDDeinit>(deinitialized);
    idle.on<evUHDStart>([this, &running] {
        if (!m_configurationValid)
            return false;
        transitionTo(running);
        return true;
    });
    running.onEntry([this] { enterRunning(); })
        .onExit([this] { exitRunning(); })
        .on<evUHDStop>(idle);
}

AInputPoller::~AInputPoller()
{
    TCSI_ASSERT_TEXT(isIn(*m_deinitialized), "input poller deleted before it was deinitialised");
    if (isTimerRunning())
        stopTimer();
}

std::string AInputPoller::checkConfiguration() const
{
    if (m_pollingRate == 0 || m_pollingRate > MAX_POLLING_RATE)
        return "PollingRate " + std::to_string(m_pollingRate) + " outside 1.." +
               std::to_string(MAX_POLLING_RATE) + " ms";
    return {};
}

void AInputPoller::initialize(SYMI::CStepTokenPtr token)
{
    const std::string refusal = checkConfiguration();
    m_configurationValid = refusal.empty();
    if (!m_configurationValid && traceZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(getName()).write(": ").write(refusal);
    }
    const bool opened = m_point->open();
    const bool started = startBehavior();
    if (!m_configurationValid || !opened || !started)
        token.get()->fail();
}

void AInputPoller::post(OMEvent* event)
{
    TCSI_ASSERT_TEXT(send(event), "input poller event refused");
}

void AInputPoller::start()
{
    post(new evUHDStart());
}

void AInputPoller::stop()
{
    post(new evUHDStop());
}

void AInputPoller::deinitialize(SYMI::CStepTokenPtr token)
{
    post(new evUHDDeinit(token));
}

void AInputPoller::enterRunning()
{
    m_point->activate();
    m_failing = false;
    int value = 0;
    m_reportPending = !sample(value);
    if (!m_reportPending)
        report(value);
    // Without a free timer slot the input is not polled; the timer service names the slots.
    if (!startPeriodicTimer(m_pollingRate & 0xFFFFu) && traceZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(getName()).write(": not polled, no free timer");
    }
}

void AInputPoller::exitRunning()
{
    stopTimer();
    m_point->deactivate();
}

void AInputPoller::receive(const MSGI::CMsgTimer&)
{
    int value = 0;
    if (!sample(value))
        return;
    if (m_reportPending || isChange(m_lastValue, value))
    {
        m_reportPending = false;
        report(value);
    }
}

bool AInputPoller::sample(int& value)
{
    if (readPoint(value))
    {
        m_failing = false;
        return true;
    }
    ++m_failedReads;
    if (!m_failing && traceZone.isEnabled(TCSI::eWarning))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
        writer->write(getName()).write(": read failed, sample skipped");
    }
    m_failing = true;
    return false;
}

void AInputPoller::report(int32_t value)
{
    m_lastValue = value;
    m_client->inputChanged(value);
}

} // namespace UHD
