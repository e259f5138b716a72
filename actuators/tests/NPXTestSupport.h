// Helpers of the needle position's tests and fuzz target: the machine's handler configuration
// from the data folder as text, edited and read into a handler, and a probe of the handler's
// state reports. gtest-free, so the fuzz target shares it.
#pragma once

#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "actuators/NPXQD5/CNPXHandler.h"
#include "actuators/NPXQD5/NPXQD5Registration.h"
#include "io/IOPI/IOPIRegistration.h"
#include "serialisation/SERI/CGlobalFactory.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

namespace NPXTest
{

// The handler's configuration as the data folder ships it.
inline std::string machineConfiguration()
{
    const char* source = std::getenv("T52_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : ".") +
                     "/data/V/NPXQD5_CNPXHandler1.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// text with the first from replaced by to (unchanged when from is not there).
inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

inline void registerClassesOnce()
{
    if (SERI::CGlobalFactory::getInstance().getCreator("CStepperRampStrategyRoot") == nullptr)
        IOPI::registerStrategyCreators();
    NPXQD5::registerClassCreators();
}

// Reads the configuration text (framed by OBJECT) into the handler; true when it was read
// whole. The handler's configure checks and takes it.
inline bool readConfiguration(const std::string& xml, NPXQD5::CNPXHandler& handler)
{
    registerClassesOnce();
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXmlScanner scanner(reader);
    if (!scanner.readObjectStart())
        return false;
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.readComplexType(handler);
    return streamer.isOk();
}

// The positions of the state reports it got, "null" for none, joined by blanks; made and
// destroyed on one framework thread.
class CStateProbe : public NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedReceiver
{
public:
    void receive(const NPXI::CMsgNPXStateChanged& report) override
    {
        const PARI::CNullableValue<int32_t> position = report.getPositionSteps();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") +
                  (position.isNull() ? std::string("null") : std::to_string(position.getValue()));
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

} // namespace NPXTest
