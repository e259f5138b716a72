// Helpers of the length measurement's tests: the shipped import files, a step token whose
// outcome the test reads, fake front-end points (channel outputs that keep every value written,
// the filter, the A/B counter), and a capture of the error and warning lines of the package's
// trace zone.
#pragma once

#include "io/tests/IOPIFakePoints.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace LMSFumTest
{

using SensorsInputsTest::objectOf;
using SensorsInputsTest::shippedText;

// The shipped calibration set "SRC_CALIBRATION_LMS" without its channel B sensitivity (269):
// a set that lost it.
inline std::string calibrationWithoutSensitivityB()
{
    std::string text = shippedText("data/V/SRC_CALIBRATION_LMS1.xml");
    const size_t b = text.find("<Element TYPE=\"Parameter\"><PARAM_ID>269 ");
    EXPECT_NE(b, std::string::npos);
    if (b == std::string::npos)
        return text;
    text.erase(b, text.find("</Element>", b) + 10 - b);
    text.replace(text.find("<Content SIZE=\"3 \">"), 19, "<Content SIZE=\"2 \">");
    return text;
}

// What the configuration says of a set that lost the channel B sensitivity.
inline const char* const LOST_SENSITIVITY_B =
    "SRC_CALIBRATION_LMS: SRC_CALIBRATION_LMS_SENSITIVITY_B has no value; it is taken back from "
    "the set's definition";

// A step's outcome: "" while open, then "done" or "failed"; onDone runs when it completes.
class CStepWatch : public SYMI::IManagerCB
{
public:
    void onDone() override
    {
        if (whenDone)
            whenDone();
        set("done");
    }
    void onFatalError() override { set("failed"); }
    SYMI::CStepTokenPtr token() { return SYMI::CStepTokenPtr(new SYMI::CStepToken(this)); }
    std::string get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_outcome;
    }

    std::function<void()> whenDone;

private:
    void set(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = text;
    }
    mutable std::mutex m_mutex;
    std::string m_outcome;
};

// A channel output that keeps every value written.
class CRecordingAnalogOutput : public IOPITest::CFakeAnalogOutput
{
public:
    bool write(uint32_t v) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_writes.push_back(v);
        return IOPITest::CFakeAnalogOutput::write(v);
    }
    std::vector<uint32_t> takeWrites()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_writes, {});
    }

private:
    std::mutex m_mutex;
    std::vector<uint32_t> m_writes;
};

// The error and warning lines of one trace zone while the capture lives.
class CZoneCapture : public TCSI::CTraceZone::ISink
{
public:
    explicit CZoneCapture(std::string zoneName) : m_zoneName(std::move(zoneName))
    {
        TCSI::CTraceZone::setSink(this);
    }
    ~CZoneCapture() override { TCSI::CTraceZone::setSink(nullptr); }

    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int level,
                   int) override
    {
        if (m_zoneName != zone.getName() || (level != TCSI::eWarning && level != TCSI::eError))
            return;
        out = RcPtr<BTI::ITypedWriter>(new CMDITest::CTextWriter([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(text);
        }));
    }

    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::string m_zoneName;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace LMSFumTest
