// A reactive that runs closures on its framework thread, for tests, fuzz targets and benchmarks
// alike (it needs no test framework): run hands one over and waits until it has run, post only
// queues it. Both report a refused send; the caller decides what a refusal means.
#pragma once

#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"

#include <functional>
#include <future>
#include <utility>

namespace MSGITest
{

class CClosureRunner : public OMReactive
{
public:
    using OMReactive::OMReactive;

    // Runs fn on the runner's thread and returns when it has run; false when the thread refused it.
    [[nodiscard]] bool run(std::function<void()> fn)
    {
        std::future<void> done;
        if (!hand(std::move(fn), done))
            return false;
        done.wait();
        return true;
    }

    // Queues fn for the runner's thread; done becomes ready once it has run. For a caller that
    // must do something of its own while it waits (step the virtual clock).
    [[nodiscard]] bool hand(std::function<void()> fn, std::future<void>& done)
    {
        auto* event = new CRun(std::move(fn));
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
        run.fn();
        run.done.set_value();
        return true;
    }

private:
    struct CRun : OMEventOf<61001>
    {
        explicit CRun(std::function<void()> f) : fn(std::move(f)) {}
        std::function<void()> fn;
        std::promise<void> done;
    };
};

} // namespace MSGITest
