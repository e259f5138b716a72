// The clock generator: the chart of the two phases of a stitch and the trigger window's
// receiver. Sewing controller thread.
#include "sewing_production/SWC/CSwcClockGenerator.h"

#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCEvents.h"
#include "sewing_production/SWC/CSwcCoordDistributor.h"

namespace SWC
{

CSwcClockGenerator::CSwcEnterRelativeCoordsWindow::CSwcEnterRelativeCoordsWindow(
    CSwcClockGenerator* clockGenerator)
    : m_clockGenerator(clockGenerator)
{
    TCSI_ASSERT(m_clockGenerator != nullptr);
}

void CSwcClockGenerator::CSwcEnterRelativeCoordsWindow::receive(
    const UMSI::CMsgUMSPositionWindowReached& message)
{
    // Every edge keeps the region up to date; only a shaft turning forwards starts a phase.
    const bool forward = message.getDirection() == 1;
    if (message.getInWindow())
    {
        m_clockGenerator->setRelativeWindowActive(true);
        if (forward)
            m_clockGenerator->toEnterRelativeCoordsWindow();
    }
    else
    {
        m_clockGenerator->setRelativeWindowActive(false);
        if (forward)
            m_clockGenerator->toEnterAbsoluteCoordsWindow();
    }
}

CSwcClockGenerator::CSwcClockGenerator(ISewingController* controller,
                                       CSwcCoordDistributor* distributor, OMThread* thread)
    : m_distributor(distributor), m_controller(controller)
{
    setThread(thread);
    buildStatechart();
    TCSI_ASSERT(m_distributor != nullptr);
    TCSI_ASSERT(m_controller != nullptr);
    m_windowReceiver = std::make_unique<CSwcEnterRelativeCoordsWindow>(this);
}

CSwcClockGenerator::~CSwcClockGenerator() = default;

void CSwcClockGenerator::buildStatechart()
{
    OMOrState& working = root().orState("working");
    OMLeafState& absolute = working.leaf("absoluteCoordsActive");
    OMLeafState& relative = working.leaf("relativeCoordsActive");
    OMLeafState& valueReceived = working.leaf("LmsValueReceivedAndWaiting");
    OMLeafState& waiting = working.leaf("EnterRelativeCoordsWindowAndWaitingForLmsValue");
    OMLeafState& silent = root().leaf("silent");

    working.onEntry([this] { m_distributor->checkTieUpStitchesRequest(); });
    working.on<toEnterSilentMode_CSwcClockGenerator_Event>(
        silent, [this] { m_controller->enableTieUpStitchOperations(false); });

    absolute.onEntry([this] { m_controller->setTestPin2(true); });
    // A second exit changes nothing.
    absolute.on<toEnterAbsoluteCoordsWindow_CSwcClockGenerator_Event>([] { return true; });
    absolute.on<evSWCValueFromLMSReceived>(valueReceived);
    absolute.on<toEnterRelativeCoordsWindow_CSwcClockGenerator_Event>([this, &relative, &waiting] {
        if (m_waitForLmsValue)
            transitionTo(waiting);
        else
            transitionTo(relative, [this] { notifyRelative(); });
        return true;
    });

    relative.onEntry([this] { m_controller->setTestPin2(true); });
    relative.onExit([this] { m_distributor->receiveEvSWCNotifyEnterAbsoluteCoordsWindow(); });
    relative.on<toEnterAbsoluteCoordsWindow_CSwcClockGenerator_Event>(absolute);
    // A second entry changes nothing; a length value now does not count for the next stitch.
    relative.on<toEnterRelativeCoordsWindow_CSwcClockGenerator_Event>([] { return true; });

    valueReceived.on<toEnterRelativeCoordsWindow_CSwcClockGenerator_Event>(
        relative, [this] { notifyRelative(); });

    waiting.on<evSWCValueFromLMSReceived>(relative, [this] { notifyRelative(); });
    // The wait ends silently: the stitch goes on without a new length.
    waiting.timeout(LMS_WAIT_TIMEOUT, LMS_WAIT_MS,
                    [this, &relative] { transitionTo(relative, [this] { notifyRelative(); }); });

    // Back in the phase the window edges left while silent, without a region notification:
    // the current stitch is brought up to date in its place.
    silent.on<toExitSilentMode_CSwcClockGenerator_Event>([this, &absolute, &relative] {
        transitionTo(m_relativeWindowActive ? static_cast<OMState&>(relative)
                                            : static_cast<OMState&>(absolute),
                     [this] {
                         m_distributor->applyCurrentStitchUpdate(-1);
                         m_controller->enableTieUpStitchOperations(true);
                     });
        return true;
    });
}

void CSwcClockGenerator::notifyRelative()
{
    m_distributor->receiveEvSWCNotifyEnterRelativeCoordsWindow();
}

// Made on the heap: inside the chart's own step the framework queues a triggered event
// instead of taking it, and a queued event must outlive the caller.
template <class Event> void CSwcClockGenerator::trigger()
{
    static_cast<void>(triggerEvent(new Event()));
}

void CSwcClockGenerator::toEnterAbsoluteCoordsWindow()
{
    trigger<toEnterAbsoluteCoordsWindow_CSwcClockGenerator_Event>();
}

void CSwcClockGenerator::toEnterRelativeCoordsWindow()
{
    trigger<toEnterRelativeCoordsWindow_CSwcClockGenerator_Event>();
}

void CSwcClockGenerator::toEnterSilentMode()
{
    trigger<toEnterSilentMode_CSwcClockGenerator_Event>();
}

void CSwcClockGenerator::toExitSilentMode()
{
    trigger<toExitSilentMode_CSwcClockGenerator_Event>();
}

void CSwcClockGenerator::setRelativeWindowActive(bool active)
{
    m_relativeWindowActive = active;
    m_distributor->setCoordRegion(active);
}

void CSwcClockGenerator::valueFromLMSReceived()
{
    const bool sent = sendKept(new evSWCValueFromLMSReceived());
    TCSI_ASSERT(sent);
}

std::string CSwcClockGenerator::getTriggerWindowName() const
{
    CSwcConfiguration* configuration = m_controller->getConfiguration();
    TCSI_ASSERT(configuration != nullptr);
    return configuration->getTriggerPointForRelativeCoordsProcessing();
}

void CSwcClockGenerator::registerTriggerWindow()
{
    // No minimum window time: the phases need none.
    m_windowReceiver->registerWindow(getTriggerWindowName(), 0);
}

void CSwcClockGenerator::unregisterTriggerWindow()
{
    m_windowReceiver->unregisterWindow(getTriggerWindowName());
}

} // namespace SWC
