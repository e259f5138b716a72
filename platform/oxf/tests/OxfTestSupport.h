// Shared fixture of the framework's tests: the framework on the virtual clock with its
// dispatcher on a thread of its own, and a trace that records what the statecharts did.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Trace
{
public:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class OxfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OXF::init(0, nullptr, 10, maxTimeouts(), OXF::Clock::Virtual));
        ASSERT_TRUE(OXF::start());
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        OXF::end();
    }
    virtual uint32_t maxTimeouts() const { return 100; }
};

// A reactive on the main thread whose states a test builds in place: the build function gets
// the chart (for its root and its transitions). The test owns it.
class TestChart : public OMReactive
{
public:
    explicit TestChart(const std::function<void(TestChart&)>& build)
        : OMReactive(OMThread::getMainThread())
    {
        build(*this);
        setShouldDelete(false);
    }
    using OMReactive::transitionTo;
};

struct evA : OMEventOf<101>
{
};
struct evB : OMEventOf<102>
{
};
struct evC : OMEventOf<103>
{
};
struct evValue : OMEventOf<104>
{
    explicit evValue(int v) : value(v) {}
    int value;
};

// Carries a counted payload, to see that a dropped event releases what it carries.
struct evCarry : OMEventOf<105>
{
    explicit evCarry(std::shared_ptr<int> p) : payload(std::move(p)) {}
    std::shared_ptr<int> payload;
};

// An event class with its own allocator, as pooled events have.
struct evPooled : OMEventOf<106>
{
    static void* operator new(size_t size)
    {
        allocated.fetch_add(1);
        return ::operator new(size);
    }
    static void operator delete(void* p)
    {
        freed.fetch_add(1);
        ::operator delete(p);
    }
    static inline std::atomic<int> allocated{0};
    static inline std::atomic<int> freed{0};
};

// A reactive that only records the events it is given, through the take-event hook.
class Recorder : public OMReactive
{
public:
    explicit Recorder(OMThread* thread, Trace& trace, std::string name = "R")
        : OMReactive(thread), m_trace(trace), m_name(std::move(name))
    {
        setShouldDelete(false);
    }
    std::atomic<OMThread*> lastThread{nullptr};

protected:
    bool takeEvent(OMEvent& event) override
    {
        lastThread.store(OMThread::getCurrentThread());
        std::string line = m_name + " " + std::to_string(event.getId());
        if (event.isTypeOf(evValue::Id))
            line += ":" + std::to_string(static_cast<evValue&>(event).value);
        m_trace.add(line);
        return true;
    }

private:
    Trace& m_trace;
    std::string m_name;
};
