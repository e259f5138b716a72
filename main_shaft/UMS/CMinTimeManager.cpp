/*
 * Keeps the drive slow enough for the minimum times of the active windows, and delays a start
 * until the shaft has stood in its window long enough. Windows report changed times to
 * onWindowTimeChanged, which creates or removes temporary stops and passes the resulting limit to
 * the controller. A window whose permitted speed is below kMinWindowSpeed gets a CTempStopControl,
 * which halts the drive in the window for the minimum time. Start requests run through a
 * statechart of their own that ends in startAccepted, startRefused or a cancel. Without a
 * controller, limits and answers go nowhere.
 */
#include "main_shaft/UMS/CMinTimeManager.h"

#include "io/IOPI/IDigitalOutput.h"
#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/UMSClock.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace UMS
{

namespace
{
struct toCancelStart_CMinTimeManager_Event : OMEventOf<31000>
{
};
struct toNewWindow_CMinTimeManager_Event : OMEventOf<31001>
{
    explicit toNewWindow_CMinTimeManager_Event(long ms) : timeMs(ms) {}
    long timeMs;
};
struct toWantStart_CMinTimeManager_Event : OMEventOf<31002>
{
};
// Shares the number 31000 with toCancelStart_CMinTimeManager_Event. They do not collide because
// each is triggered on a different statechart.
struct toWindowReached_CTempStopControl_Event : OMEventOf<31000>
{
};

// Refuses a missing thread and the main thread; it does not check which other thread it was given.
void assertMinTimeThread(OMThread* thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr && thread != OMThread::getMainThread(),
                     "the minimum-time manager belongs to the main shaft thread");
}
} // namespace

// --- CTempStopControl --------------------------------------------------------------------------

CMinTimeManager::CTempStopControl::CTempStopControl(CManager2Encoder* window,
                                                    CMinTimeManager* manager, OMThread* thread)
    : OMReactive(thread), m_traceZone("UMS_CTempStopControl", TCSI::eWarning), m_window(window),
      m_manager(manager), m_minTimeMs(static_cast<uint32_t>(window->getMinTimeUs() / 1000))
{
    assertMinTimeThread(thread);
    setShouldDelete(false);
    OMLeafState& waitForWindow = root().leaf("waitForWindow");
    OMLeafState& waitMinTime = root().leaf("waitMinTime");
    waitForWindow.on<toWindowReached_CTempStopControl_Event>(waitMinTime, [this] { hold(); });
    // The hold time was taken from the window when this object was constructed, in whole
    // milliseconds: 52300 us gives 52 ms. Afterwards the chart waits for the next entry into the
    // window.
    waitMinTime.timeout(1, m_minTimeMs, [this, &waitForWindow] {
        transitionTo(waitForWindow, [this] { release(); });
    });
    // Subscribes without an immediate notification, since the statechart is not running yet; the
    // check after startBehavior covers a shaft that is already inside.
    m_window->subscribe(this, false);
    startBehavior();
    if (m_window->isInWindow())
    {
        triggerEvent(new toWindowReached_CTempStopControl_Event());
    }
    else
    {
        release();
    }
}

CMinTimeManager::CTempStopControl::~CTempStopControl()
{
    // The window must outlive this object, which removes itself from the subscribers here.
    m_window->unsubscribe(this);
}

void CMinTimeManager::CTempStopControl::onWindow(const std::string&, bool inWindow, long,
                                                 unsigned long, void*)
{
    if (inWindow)
    {
        triggerEvent(new toWindowReached_CTempStopControl_Event());
    }
}

void CMinTimeManager::CTempStopControl::hold()
{
    if (m_manager->m_controller != nullptr)
    {
        // Sets the zero limit directly: during construction this stop is not in m_tempStops yet,
        // so updateSpeedLimit would not find it.
        m_manager->m_controller->setMaxSpeedFromWindowControl(0, true);
    }
    m_stopping = true;
}

void CMinTimeManager::CTempStopControl::release()
{
    // Cleared first, because updateSpeedLimit keeps the drive at 0 while a stop is still marked as
    // stopping. Another window's stop can still hold it there.
    m_stopping = false;
    m_manager->updateSpeedLimit();
}

// --- CMinTimeManager ---------------------------------------------------------------------------

CMinTimeManager::CMinTimeManager(OMThread* thread)
    : OMReactive(thread), m_traceZone("UMS_CMinTimeManager", TCSI::eWarning),
      m_calcTime("Max Speed calc time (us)", m_traceZone, 0),
      m_speedLimit("Speed Max minTime(rpm)", m_traceZone, 0)
{
    assertMinTimeThread(thread);
    setShouldDelete(false);
    buildStates();
}

CMinTimeManager::~CMinTimeManager()
{
    m_tempStops.clear();
}

void CMinTimeManager::buildStates()
{
    OMLeafState& waitForStart = root().leaf("waitForStart");
    OMOrState& checkTimeOut = root().orState("checkTimeOut");
    OMOrState& checkWait = checkTimeOut.orState("checkWait");
    OMLeafState& count = checkWait.leaf("Count");

    // The wait is computed on the transition, before checkWait is entered and uses it for its
    // timer.
    waitForStart.on<toWantStart_CMinTimeManager_Event>(checkTimeOut,
                                                       [this] { m_wait = computeStartWait(); });

    // Timer 1 limits the whole request. It belongs to the outer state, so re-entering checkWait
    // does not extend it.
    checkTimeOut.onEntry([this] { m_elapsed = 0; })
        .timeout(1, kCheckTimeOutMs,
                 [this, &waitForStart] {
                     transitionTo(waitForStart, [this] {
                         if (m_controller != nullptr)
                         {
                             m_controller->startRefused();
                         }
                     });
                 })
        .on<toCancelStart_CMinTimeManager_Event>(waitForStart);

    checkWait
        .timeout(
            2, [this] { return static_cast<uint32_t>(m_wait); },
            [this, &waitForStart] {
                transitionTo(waitForStart, [this] {
                    if (m_controller != nullptr)
                    {
                        m_controller->startAccepted();
                    }
                });
            })
        .on<toNewWindow_CMinTimeManager_Event>(
            [this, &checkWait](toNewWindow_CMinTimeManager_Event& event) {
                // A new window can demand more time than is left of the current wait; the larger
                // value counts. Entering checkWait again starts timer 2 with it.
                m_wait = std::max(std::max(m_wait - m_elapsed, 0L), event.timeMs);
                transitionTo(checkWait);
            });

    // Timer 3 advances m_elapsed in steps of kCountMs. Only Count is re-entered, so timer 2 of the
    // enclosing state keeps running.
    count.timeout(3, kCountMs, [this, &count] {
        m_elapsed += static_cast<long>(kCountMs);
        transitionTo(count);
    });
}

void CMinTimeManager::wantStart()
{
    triggerEvent(new toWantStart_CMinTimeManager_Event());
}

void CMinTimeManager::cancelStart()
{
    triggerEvent(new toCancelStart_CMinTimeManager_Event());
}

void CMinTimeManager::addWindow(CManager2Encoder* window)
{
    // Adding a window twice has no effect, so a single removal is enough.
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
    {
        m_windows.push_back(window);
    }
}

void CMinTimeManager::removeWindow(CManager2Encoder* window)
{
    auto it = std::find(m_windows.begin(), m_windows.end(), window);
    if (it != m_windows.end())
    {
        m_windows.erase(it);
    }
    // The removed window may have been the slowest, so the limit can rise now.
    updateSpeedLimit();
}

// Finds the lowest permitted speed and the brake setting of the window that sets it: 300 and 200
// rpm, both above the floor, give 200. Without any limiting window the result is kUnlimited with
// the brake.
std::pair<unsigned long, bool> CMinTimeManager::computeWindowSpeedLimit()
{
    unsigned long limit = kUnlimited;
    bool useBrake = true;
    for (CManager2Encoder* window : m_windows)
    {
        const unsigned long s = window->getMaxSpeed();
        // The continuous limit does not go below kMinWindowSpeed; a window that needs less gets
        // its time from a temporary stop instead.
        if (s < kMinWindowSpeed)
        {
            limit = kMinWindowSpeed;
        }
        else if (s < limit)
        {
            limit = s;
            useBrake = window->getUseBrake();
        }
    }
    m_speedLimit.setValue(static_cast<int32_t>(limit));
    return {limit, useBrake};
}

void CMinTimeManager::updateSpeedLimit()
{
    if (m_controller == nullptr)
    {
        return;
    }
    // One stop in progress overrides the window limits, so that a change in another window cannot
    // set the drive moving again.
    const bool stopping = std::any_of(m_tempStops.begin(), m_tempStops.end(),
                                      [](const auto& stop) { return stop->isStopping(); });
    if (stopping)
    {
        m_controller->setMaxSpeedFromWindowControl(0, true);
        return;
    }
    const auto [limit, useBrake] = computeWindowSpeedLimit();
    m_controller->setMaxSpeedFromWindowControl(limit, useBrake);
}

long CMinTimeManager::computeStartWait() const
{
    unsigned long longest = 0;
    for (CManager2Encoder* window : m_windows)
    {
        if (window->isInWindow())
        {
            longest = std::max(longest, window->getMinTimeUs());
        }
    }
    // Rounds up to whole milliseconds so that the wait is never too short: 52300 us gives 53 ms,
    // 52000 us gives 52. With the shaft in no window the wait is 0.
    return static_cast<long>(longest / 1000 + (longest % 1000 != 0 ? 1 : 0));
}

CMinTimeManager::CTempStopControl* CMinTimeManager::findTempStop(CManager2Encoder* window)
{
    for (auto& stop : m_tempStops)
    {
        if (stop->getWindow() == window)
        {
            return stop.get();
        }
    }
    return nullptr;
}

void CMinTimeManager::onWindowTimeChanged(CManager2Encoder* window)
{
    if (m_probe != nullptr)
    {
        (void)m_probe->write(1);
    }
    const uint64_t start = shaftClockUs();
    // The window has already computed its new speed, so this compares the current requirement.
    const bool wantsStop = window->getMaxSpeed() < kMinWindowSpeed;
    if (!m_tempStops.empty() || wantsStop)
    {
        CTempStopControl* stop = findTempStop(window);
        if (wantsStop && stop == nullptr)
        {
            m_tempStops.push_back(std::make_unique<CTempStopControl>(window, this, getThread()));
        }
        else if (!wantsStop && stop != nullptr)
        {
            // Erasing destroys the stop, which unsubscribes from the window. It happens before
            // updateSpeedLimit, so a stop in progress no longer holds the drive at 0.
            m_tempStops.erase(std::find_if(m_tempStops.begin(), m_tempStops.end(),
                                           [stop](const auto& s) { return s.get() == stop; }));
        }
    }
    updateSpeedLimit();
    // Matters to a start that is waiting; in waitForStart the event has no handler.
    if (window->getMinTimeUs() != 0 && window->isInWindow())
    {
        triggerEvent(new toNewWindow_CMinTimeManager_Event(
            static_cast<long>(window->getMinTimeUs() / 1000)));
    }
    const long took = static_cast<long>(shaftClockUs() - start);
    // Publishes only a new maximum, so the trace value shows the longest calculation so far.
    if (took > m_longestCalculation)
    {
        m_longestCalculation = took;
        m_calcTime.setValue(static_cast<int32_t>(took));
    }
    if (m_probe != nullptr)
    {
        (void)m_probe->write(0);
    }
}

} // namespace UMS
