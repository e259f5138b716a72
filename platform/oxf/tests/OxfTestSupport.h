// Shared fixture of the framework's tests: the framework on the virtual clock with its
// dispatcher on a thread of its own, and a trace that records what the statecharts did.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"

#include <gtest/gtest.h>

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

struct evA : OMEventOf<101> {};
struct evB : OMEventOf<102> {};
struct evC : OMEventOf<103> {};
struct evValue : OMEventOf<104>
{
    explicit evValue(int v) : value(v) {}
    int value;
};
