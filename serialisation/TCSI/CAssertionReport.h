// The controller side of an assertion report, for trace controllers to build their
// assertionFailed on: one report at a time per process (a second assertion while one is being
// reported returns at once, so its caller ends the process without waiting), and a wait of at
// most 2000 ms for the controller's thread to record the failure. report() runs on the failing
// thread; recorded() on the controller's thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace TCSI
{

class CAssertionReport
{
public:
    static constexpr std::chrono::milliseconds kMaxWait{2000};

    // post hands the failure to the controller's thread and says whether it was accepted; when
    // it was, waits until recorded() or until maxWait has passed.
    void report(const std::function<bool()>& post, std::chrono::milliseconds maxWait = kMaxWait);
    // The controller has recorded the failure (the assertion-done flag).
    void recorded();

private:
    static std::atomic<bool> s_reporting;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_recorded = false;
};

} // namespace TCSI
