// Helpers of the pressure-control strategies' tests: the machine's stored strategy objects as
// text, edited and streamed into a strategy, and samples made from angle, foot position and
// speed.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "presser_foot/PCS/CBasePCSStrategy.h"
#include "presser_foot/PCSI/CFabricThicknessInput.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace PCSTest
{

inline std::string sourceDir()
{
    const char* source = t52test::sourceRoot();
    return source != nullptr ? source : ".";
}

// The stored object of the class as the data folder ships it.
inline std::string machineObject(const std::string& className)
{
    std::ifstream in(sourceDir() + "/data/V/" + className + "1.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// text with the first from replaced by to; empty when from is not there, so that a mistyped
// edit shows.
inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return {};
    text.replace(at, from.size(), to);
    return text;
}

// Streams the object text (framed by OBJECT) into the strategy, as a load does; true when it
// was read whole.
inline bool readInto(PCS::CBasePCSStrategy& strategy, const std::string& text)
{
    SERI::CTextFileInput in(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                text.data(), static_cast<int>(text.size()))),
                            SERI::CTextFileOutput::eXml);
    in.readComplexType(strategy);
    return !text.empty() && (in.isOk() || in.getState() == SERI::IStreamer::eOk);
}

inline PCSI::CFabricThicknessInput sample(float shaftAngle, float footPosition, int32_t speed = 0,
                                          bool speedFlag = false)
{
    PCSI::CFabricThicknessInput input;
    input.fill(footPosition, speed, shaftAngle, speedFlag, -2.0f, false);
    return input;
}

} // namespace PCSTest
