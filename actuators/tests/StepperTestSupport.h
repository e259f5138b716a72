// Helpers of the stepper handlers' tests and fuzz target: a file of the data folder as text,
// edited, and read into a handler as its configuration record. gtest-free, so the fuzz target
// shares it.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "io/IOPI/IOPIRegistration.h"
#include "serialisation/SERI/CGlobalFactory.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace StepperTest
{

// A file of the source tree's data folder (T52_SOURCE_DIR, else the current folder), as text;
// empty when it is not there.
inline std::string dataFile(const std::string& relative)
{
    const char* source = t52test::sourceRoot();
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

// Reads the configuration text (framed by OBJECT) into the record; true when it was read whole.
// The handler's configure checks and takes it.
inline bool readConfiguration(const std::string& xml, SERI::IComplexType& record)
{
    if (SERI::CGlobalFactory::getInstance().getCreator("CStepperRampStrategyRoot") == nullptr)
        IOPI::registerStrategyCreators();
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXmlScanner scanner(reader);
    if (!scanner.readObjectStart())
        return false;
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.readComplexType(record);
    return streamer.isOk();
}

} // namespace StepperTest
