// Helpers of the ramp strategy tests: a sink that writes down what a real run sends, small
// builders of strategy trees, reading a tree from XML text, and the class registration once
// per test program.
#pragma once

#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/IOPI/CStepperRampStrategySimpleRamp.h"
#include "io/IOPI/IOPIRegistration.h"
#include "io/IOPI/IStepperRampStrategy.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "serialisation/SERI/CGlobalFactory.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <string>
#include <vector>

namespace IOPITest
{

inline void registerStrategiesOnce()
{
    if (SERI::CGlobalFactory::getInstance().getCreator("CStepperRampStrategyRoot") == nullptr)
        IOPI::registerStrategyCreators();
}

// The machine's file access for a test that opens files, installed for the scope unless one
// is installed already.
class CFileAccessScope
{
public:
    CFileAccessScope()
    {
        if (FSAI::IAbstractFactory::getInstance() == nullptr)
        {
            // The factory's probe goes into a folder of the test's own, not the build's data
            // folder; the files read here are named by whole paths.
            WinTestFolder scratch;
            FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
            m_owned = true;
        }
    }
    ~CFileAccessScope()
    {
        if (m_owned)
            FSAI::IAbstractFactory::deleteInstance();
    }
    CFileAccessScope(const CFileAccessScope&) = delete;
    CFileAccessScope& operator=(const CFileAccessScope&) = delete;

private:
    bool m_owned = false;
};

// Every call of a real run as one line.
class CLoggingSink : public IOPI::IStepperRampStrategy::IStepperRampCB
{
public:
    void endBlock() override { log.push_back("end"); }
    void waitUs(int32_t us) override { log.push_back("wait " + std::to_string(us)); }
    void invertDirection() override { log.push_back("invert"); }
    void beginBlock(int32_t count) override { log.push_back("block " + std::to_string(count)); }
    void setCurrentTable(const int32_t*, uint16_t index, IOPI::IStepperRampStrategy*) override
    {
        log.push_back("table " + std::to_string(index));
    }
    void step(uint16_t us) override { log.push_back("step " + std::to_string(us)); }
    void useCurrentTable(uint16_t index) override { log.push_back("use " + std::to_string(index)); }
    void useCurrentTableItem(const uint32_t* item) override
    {
        log.push_back("item " + std::to_string(*item));
    }
    void setStepDivisor(uint16_t divisor) override
    {
        log.push_back("divisor " + std::to_string(divisor));
    }

    // The step durations in order, each block's steps repeated its count of times.
    std::vector<int> steps() const
    {
        std::vector<int> out;
        std::vector<int> block;
        int repeats = 0;
        for (const std::string& line : log)
        {
            if (line.rfind("block ", 0) == 0)
            {
                repeats = std::stoi(line.substr(6));
                block.clear();
            }
            else if (line == "end")
            {
                for (int n = 0; n < repeats; ++n)
                    out.insert(out.end(), block.begin(), block.end());
                repeats = 0;
                block.clear();
            }
            else if (line.rfind("step ", 0) == 0)
            {
                (repeats > 0 ? block : out).push_back(std::stoi(line.substr(5)));
            }
        }
        return out;
    }

    std::vector<std::string> log;
};

inline IOPI::IStepperRampStrategyPtr simpleRamp(std::vector<uint16_t> ramp,
                                                const std::string& name = "")
{
    auto* strategy = new IOPI::CStepperRampStrategySimpleRamp();
    strategy->setRamp(std::move(ramp));
    strategy->setStrategyName(name);
    return IOPI::IStepperRampStrategyPtr(strategy);
}

// Reads the object in the XML text (framed by OBJECT) into root; true when the stream stayed
// in order (the tree was read and accepted).
inline bool readTree(const std::string& xml, IOPI::IStepperRampStrategy& root)
{
    registerStrategiesOnce();
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXmlScanner scanner(reader);
    if (!scanner.readObjectStart())
        return false;
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.readComplexType(root);
    return streamer.isOk();
}

// An XML element of a strategy: its class, name and the attribute elements after the name.
inline std::string strategyXml(const std::string& tag, const std::string& className,
                               const std::string& name, const std::string& attributes)
{
    return "<" + tag + " TYPE=\"" + className + "\"><StrategyName>\"" + name + "\"</StrategyName>" +
           attributes + "</" + tag + ">\n";
}

inline std::string rootXml(const std::vector<std::string>& children)
{
    std::string xml = "<OBJECT>\n<CStepperRampStrategyRoot ID=\"1 \" VERSION=\"0 \">\n"
                      "<StrategyName>\"\"</StrategyName>\n<Strategies SIZE=\"" +
                      std::to_string(children.size()) + " \">\n";
    for (const std::string& child : children)
        xml += child;
    return xml + "</Strategies>\n</CStepperRampStrategyRoot>\n</OBJECT>\n";
}

} // namespace IOPITest
