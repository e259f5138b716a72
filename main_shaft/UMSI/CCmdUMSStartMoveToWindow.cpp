/*
 * Starts a move through the session's shared channel and ends as soon as the channel reports it
 * running, finished or failed. A special window name replaces the target with a speed taken from
 * the slider parameter. Results come back through onResult() once follow() has been called.
 */
#include "main_shaft/UMSI/CCmdUMSStartMoveToWindow.h"

#include "main_shaft/UMSI/UMSICmdParameters.h"
#include "parameters/PARI/EParameterId.h"
#include "serialisation/SERI/Declare.h"

#include <algorithm>
#include <limits>

namespace UMSI
{

namespace
{
constexpr int32_t SHORTEST_START_TIMEOUT_MS = 10;
const char* const SLIDER_WINDOW = "TAV_SSU_SLIDER_POS";
} // namespace

uint32_t CCmdUMSStartMoveToWindow::sliderSpeed(uint32_t speed, int32_t slider)
{
    // Multiplying before dividing keeps small slider steps. Speed 600 at slider 50 gives 100 + 500
    // * 50 / 100 = 350; Speed 40 gives 100 - 30 = 70, which needs the signed type.
    const int64_t value = 100 + (static_cast<int64_t>(speed) - 100) * slider / 100;
    return static_cast<uint32_t>(
        std::clamp<int64_t>(value, 0, std::numeric_limits<uint32_t>::max()));
}

void CCmdUMSStartMoveToWindow::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "WindowName", m_windowName);
    SERI::declare(context, "SoftStop", m_softStop);
    SERI::declare(context, "Direction", m_direction);
    SERI::declare(context, "Rotations", m_rotations);
    SERI::declare(context, "Speed", m_speed);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdUMSStartMoveToWindow::doExecute()
{
    auto& channel = context();
    std::string name = m_windowName;
    uint32_t speed = m_speed;
    if (m_windowName == SLIDER_WINDOW)
    {
        int32_t slider = 0;
        // An unpublished slider position fails the command before any move is requested.
        if (!readLongParameter(PARI::TAV_SSU_SLIDER_POS, slider))
        {
            notifyFailed();
            return;
        }
        // The name is only a marker, so it must not reach the channel as a target window.
        name.clear();
        speed = sliderSpeed(m_speed, slider);
    }
    channel.moveToWindow(name, m_softStop, m_direction, m_rotations, speed);
    follow();
    // 0 would otherwise skip the timer and wait without limit.
    if (m_timeoutMs == 0)
        m_timeoutMs = SHORTEST_START_TIMEOUT_MS;
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSStartMoveToWindow::onResult(int32_t state, int32_t)
{
    if (!isExecuting())
        return;
    // State 0 counts as well, because a short move may be done without state 1 being seen here.
    // States other than 0, 1 and -1 keep the command waiting.
    if (state == 0 || state == 1)
        finish(true);
    else if (state == -1)
        finish(false);
}

} // namespace UMSI
