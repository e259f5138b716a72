// Helpers of the fabric feed's tests and fuzz target: the machine's handler configuration and
// adjustment table from the data folder as text, edited and read into a handler, and a probe of
// the handler's state reports. gtest-free, so the fuzz target shares it.
#pragma once

#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "actuators/FFYQD5/CFFYHandler.h"
#include "actuators/tests/StepperTestSupport.h"
#include "io/IOPI/IOPIRegistration.h"
#include "io/PDU/PDURegistration.h"
#include "serialisation/SERI/CGlobalFactory.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

namespace FFYTest
{

// A file of the data folder's V as the repository ships it.
inline std::string dataFile(const char* name)
{
    return StepperTest::dataFile(std::string("V/") + name);
}
inline std::string machineConfiguration()
{
    return dataFile("FFYQD5_CFFYHandler1.xml");
}
inline std::string machineTable()
{
    return dataFile("CFFYStepperAdjustment1.xml");
}

using StepperTest::replaced;

inline void registerClassesOnce()
{
    if (SERI::CGlobalFactory::getInstance().getCreator("CStepperRampStrategyRoot") == nullptr)
        IOPI::registerStrategyCreators();
    if (SERI::CGlobalFactory::getInstance().getCreator("CStepTableRow") == nullptr)
        PDU::registerTableCreators();
}

// Reads the text (framed by OBJECT) into the object; true when it was read whole.
inline bool readObject(const std::string& xml, SERI::IComplexType& object)
{
    registerClassesOnce();
    return StepperTest::readConfiguration(xml, object);
}

// The configuration into the handler and, when table is not empty, the adjustment table
// (prepared); the handler's configure checks and takes the configuration.
inline bool readConfiguration(const std::string& xml, const std::string& table,
                              FFYQD5::CFFYHandler& handler)
{
    if (!readObject(xml, handler))
        return false;
    if (table.empty())
        return true;
    return readObject(table, handler.getAdjustment()) && handler.getAdjustment().prepare();
}

// The reports it got, "<steps>/<mm>" ("null" for none) joined by blanks; made and destroyed on
// one framework thread.
class CStateProbe : public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver
{
public:
    void receive(const FFYI::CMsgFFYWorkFeedStateChanged& report) override
    {
        const PARI::CNullableValue<int32_t> steps = report.getWorkFeedSteps();
        const PARI::CNullableValue<double> mm = report.getWorkFeedMm();
        char text[64];
        std::snprintf(text, sizeof text, "%s/%s",
                      steps.isNull() ? "null" : std::to_string(steps.getValue()).c_str(),
                      mm.isNull() ? "null" : formatMm(mm.getValue()).c_str());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") + std::string(text);
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_text, {});
    }
    static std::string formatMm(double mm)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", mm);
        return text;
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

} // namespace FFYTest
