// Helpers of the presser foot's tests: a configuration record of the data folder as text, read
// into an object as the persistence manager would, and a recorder of the stepper's reports to
// its owner. gtest-free.
#pragma once

#include "io/IOPI/IOPIRegistration.h"
#include "presser_foot/PFPKR7/IPresserFootStepper.h"
#include "serialisation/SERI/CGlobalFactory.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

namespace PFPTest
{

// A file of the source tree's data folder ("V/PFPKR7_PFPStepperHandler1.xml").
inline std::string dataFile(const std::string& relative)
{
    const char* source = std::getenv("T52_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : ".") + "/data/" + relative);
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

// Reads the configuration text (framed by OBJECT) into the object; true when it was read whole.
inline bool readConfiguration(const std::string& xml, SERI::IComplexType& object)
{
    if (SERI::CGlobalFactory::getInstance().getCreator("CStepperRampStrategyRoot") == nullptr)
        IOPI::registerStrategyCreators();
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXmlScanner scanner(reader);
    if (!scanner.readObjectStart())
        return false;
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.readComplexType(object);
    return streamer.isOk();
}

// The stepper's reports to its owner, "<position>/<next>" with "-" for none, joined by blanks.
class COwnerProbe : public PFPKR7::IPresserFootStepperOwner
{
public:
    void stepperStateChanged(const PARI::CNullableValue<int32_t>& position,
                             const PARI::CNullableValue<int32_t>& next) override
    {
        const auto text = [](const PARI::CNullableValue<int32_t>& v) {
            return v.isNull() ? std::string("-") : std::to_string(v.getValue());
        };
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") + text(position) + "/" + text(next);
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

} // namespace PFPTest
