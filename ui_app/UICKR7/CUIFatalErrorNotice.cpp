/*
 * Builds a small state machine that polls a window and calls back once it was seen closed or the
 * grace time ran out.
 */
#include "ui_app/UICKR7/CUIFatalErrorNotice.h"

#include "platform/oxf/OMState.h"

#include <utility>

namespace UICKR7
{

CUIFatalErrorNotice::CUIFatalErrorNotice(OMThread* thread, std::function<bool()> windowOpen,
                                         std::function<void()> proceed, std::function<bool()> putUp)
    : OMReactive(thread), m_windowOpen(std::move(windowOpen)), m_proceed(std::move(proceed)),
      m_putUp(std::move(putUp))
{
    // The manager holds this object in a unique_ptr, so the framework must not delete it too.
    setShouldDelete(false);
    OMOrState& holding = root().orState("Holding");
    OMLeafState& watching = holding.leaf("Watching");
    OMLeafState& released = root().leaf("Released");
    m_released = &released;
    root().setDefault(holding);
    holding.setDefault(watching);

    holding.timeout(1, GRACE_MS, released);
    watching.timeout(2, POLL_MS, [this, &watching, &released] {
        if (m_putUp && m_putUp())
            m_putUp = nullptr;
        // Compared with the earlier polls: open at 300 ms and closed at 400 ms releases at 400 ms.
        const bool open = m_windowOpen();
        if (m_seenOpen && !open)
            transitionTo(released);
        else
            transitionTo(watching);
        m_seenOpen = m_seenOpen || open;
    });
    released.onEntry([this] {
        // Emptied before the call, so a second entry finds nothing to run.
        if (auto proceed = std::exchange(m_proceed, nullptr))
            proceed();
    });
}

bool CUIFatalErrorNotice::isReleased() const
{
    return m_released->isActive();
}

} // namespace UICKR7
