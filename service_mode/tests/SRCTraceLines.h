// The service tests' view of the trace: every text traced while a CTraceLines lives, as
// "<zone> <level> <channel>: <text>", in order. Texts are written on any thread and read on the
// test's thread after the threads are idle.
#pragma once

#include "scripts/tests/CMDITraceCapture.h"

#include <mutex>
#include <string>
#include <vector>

namespace SRCTest
{

class CTraceLines : public TCSI::CTraceZone::ISink
{
public:
    CTraceLines() { TCSI::CTraceZone::setSink(this); }
    ~CTraceLines() override { TCSI::CTraceZone::setSink(nullptr); }

    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int level,
                   int channel) override
    {
        const std::string head = std::string(zone.getName()) + " " + std::to_string(level) + " " +
                                 std::to_string(channel) + ": ";
        out =
            RcPtr<BTI::ITypedWriter>(new CMDITest::CTextWriter([this, head](const std::string& t) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lines.push_back(head + t);
            }));
    }

    // The lines so far of the zone (of every zone when it is empty); all lines are forgotten.
    std::vector<std::string> take(const std::string& zone)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> taken;
        for (const std::string& line : m_lines)
        {
            if (zone.empty() || line.compare(0, zone.size() + 1, zone + " ") == 0)
                taken.push_back(line);
        }
        m_lines.clear();
        return taken;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace SRCTest
