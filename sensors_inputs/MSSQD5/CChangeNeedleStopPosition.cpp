/*
 * Times how long the kickback button is held and sends the toggle request when the hold time runs
 * out. The foot control feeds in presses and releases as events, and either the timer or a release
 * leads back to idle.
 */
#include "sensors_inputs/MSSQD5/CChangeNeedleStopPosition.h"

#include "platform/oxf/OMState.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSSQD5
{

namespace
{
constexpr uint16_t HOLD_TIMEOUT = 1;
}

using Toggler = CManualSpeedSensor::CChangeNeedleStopPosition;

Toggler::CChangeNeedleStopPosition(OMThread* thread) : OMReactive(thread)
{
    // The foot control owns the toggler through a unique_ptr, so the framework must not delete it
    // as well.
    setShouldDelete(false);
    OMLeafState& idle = root().leaf("idle");
    OMLeafState& pressed = root().leaf("pressed");

    idle.on<toButtonPressed_CChangeNeedleStopPosition_Event>(pressed);

    // The hold time is read through a lambda because setHoldTime is called only after the states
    // are built. A second press has no handler here and so does not restart the time.
    pressed
        .timeout(
            HOLD_TIMEOUT, [this] { return m_holdTimeMs; },
            [this, &idle] {
                sendToggle();
                transitionTo(idle);
            })
        .on<toButtonReleased_CChangeNeedleStopPosition_Event>(idle);
}

Toggler::~CChangeNeedleStopPosition()
{
    cancelEvents();
}

bool Toggler::startBehavior()
{
    TCSI_ASSERT_TEXT(!MSGI::IThreadDirectory::isFrameworkMainThread(OMReactive::getThread()),
                     "needle stop toggler on the framework's main thread");
    return OMReactive::startBehavior();
}

void Toggler::toButtonPressed()
{
    static_cast<void>(triggerEvent(new toButtonPressed_CChangeNeedleStopPosition_Event()));
}

void Toggler::toButtonReleased()
{
    static_cast<void>(triggerEvent(new toButtonReleased_CChangeNeedleStopPosition_Event()));
}

void Toggler::sendToggle()
{
    MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionSender::send();
}

} // namespace MSSQD5
