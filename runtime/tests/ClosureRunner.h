// A reactive that runs closures on its framework thread, for tests, fuzz targets and benchmarks
// alike (it needs no test framework): run hands one over and waits until it has run, post only
// queues it. Both report a refused send; the caller decides what a refusal means. A closure that
// throws does not end the process on the runner's thread: run throws it again on the caller's
// thread (a test then fails alone, not its whole program), and a posted closure's exception is
// thrown by the next run.
#pragma once

#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"

#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <utility>

namespace MSGITest
{

class CClosureRunner : public OMReactive
{
public:
    using OMReactive::OMReactive;

    // Runs fn on the runner's thread and returns when it has run; false when the thread refused it.
    // What fn threw, or a closure posted before it, is thrown here.
    [[nodiscard]] bool run(std::function<void()> fn)
    {
        std::future<void> done;
        if (!hand(std::move(fn), done))
            return false;
        done.get();
        rethrowPosted();
        return true;
    }

    // Queues fn for the runner's thread; done becomes ready once it has run (holding what fn
    // threw). For a caller that must do something of its own while it waits (step the virtual
    // clock).
    [[nodiscard]] bool hand(std::function<void()> fn, std::future<void>& done)
    {
        auto* event = new CRun(std::move(fn));
        event->waited = true;
        done = event->done.get_future();
        return send(event);
    }

    // Queues fn for the runner's thread without waiting for it.
    [[nodiscard]] bool post(std::function<void()> fn) { return send(new CRun(std::move(fn))); }

protected:
    bool takeEvent(OMEvent& event) override
    {
        if (event.getId() != CRun::Id)
            return OMReactive::takeEvent(event);
        auto& run = static_cast<CRun&>(event);
        try
        {
            run.fn();
            run.done.set_value();
        }
        catch (...)
        {
            // A posted closure's future is nobody's: its exception waits for the next run.
            std::lock_guard<std::mutex> lock(m_postedMutex);
            if (!run.waited && m_posted == nullptr)
                m_posted = std::current_exception();
            run.done.set_exception(std::current_exception());
        }
        return true;
    }

private:
    void rethrowPosted()
    {
        std::exception_ptr posted;
        {
            std::lock_guard<std::mutex> lock(m_postedMutex);
            posted = std::exchange(m_posted, nullptr);
        }
        if (posted != nullptr)
            std::rethrow_exception(posted);
    }

    struct CRun : OMEventOf<61001>
    {
        explicit CRun(std::function<void()> f) : fn(std::move(f)) {}
        std::function<void()> fn;
        std::promise<void> done;
        bool waited = false;
    };

    std::mutex m_postedMutex;
    std::exception_ptr m_posted;
};

} // namespace MSGITest
