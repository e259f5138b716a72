// One trace record of the binary log, read back for people: where it came from (zone, thread,
// level, channel) and its values as one text.
#pragma once

#include <string>

namespace TCS
{

class CLogEntry
{
public:
    CLogEntry() = default;
    CLogEntry(std::string zoneName, int level, std::string text, std::string threadName,
              int channel)
        : m_zoneName(std::move(zoneName)), m_level(level), m_text(std::move(text)),
          m_threadName(std::move(threadName)), m_channel(channel)
    {
    }

    const std::string& getZoneName() const { return m_zoneName; }
    int getLevel() const { return m_level; }
    const std::string& getText() const { return m_text; }
    const std::string& getThreadName() const { return m_threadName; }
    int getChannel() const { return m_channel; }

    // zone "/" thread ">" text, nothing between them.
    std::string getDisplayText() const { return m_zoneName + "/" + m_threadName + ">" + m_text; }

private:
    std::string m_zoneName;
    int m_level = 0;
    std::string m_text;
    std::string m_threadName;
    int m_channel = 0;
};

} // namespace TCS
