// Helpers of the needle position's tests and fuzz target: the machine's handler configuration
// from the data folder as text, edited and read into a handler, and a probe of the handler's
// state reports. gtest-free, so the fuzz target shares it.
#pragma once

#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "actuators/NPXQD5/CNPXHandler.h"
#include "actuators/NPXQD5/NPXQD5Registration.h"
#include "actuators/tests/StepperTestSupport.h"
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
    return StepperTest::dataFile("V/NPXQD5_CNPXHandler1.xml");
}

using StepperTest::replaced;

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
    return StepperTest::readConfiguration(xml, handler);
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
