// Keeps the screen up after a fatal error long enough for the user to read why the machine
// ends: the user interface's termination step waits here until the user has confirmed the
// exceptions window, which lists "FATAL ERROR! PLEASE RESTART MACHINE!", or a grace period of
// about 5 s has passed; then the step goes on. The machine runs on meanwhile, so the window is
// drawn and answers touches.
//
//     ROOT
//       Holding          -- timeout 1 (GRACE_MS) --> Released
//         Watching       -- timeout 2 (POLL_MS): the window was open and is closed
//                           --> Released; else --> Watching
//       Released         entry: proceed (once)
//
// The window may only open after the step began (its message crosses the bus), so a window
// never seen open holds the whole grace period. After a boot that stopped before the user
// interface was initialised nothing reaches the window over the bus: the notice then puts the
// error up itself, on the first poll that finds the screen there. A reactive of the window thread:
// made, started and deleted there.
#pragma once

#include "platform/oxf/OMReactive.h"

#include <cstdint>
#include <functional>

namespace UICKR7
{

class CUIFatalErrorNotice : public OMReactive
{
public:
    static constexpr uint32_t GRACE_MS = 5000;
    static constexpr uint32_t POLL_MS = 100;

    // windowOpen tells whether the exceptions window is open; proceed ends the hold. putUp,
    // when given, lists the error and answers false while there is no screen yet; it is asked
    // at each poll until it answers true.
    CUIFatalErrorNotice(OMThread* thread, std::function<bool()> windowOpen,
                        std::function<void()> proceed, std::function<bool()> putUp = nullptr);

    bool isReleased() const;

private:
    std::function<bool()> m_windowOpen;
    std::function<void()> m_proceed;
    std::function<bool()> m_putUp;
    bool m_seenOpen = false;
    OMState* m_released = nullptr;
};

} // namespace UICKR7
