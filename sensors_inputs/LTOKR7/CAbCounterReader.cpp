/*
 * Turns raw counter readings into signed steps. initialize() settles which counter is read and the
 * null pointers record that choice; readCount() hides it from the callers, and getIncrements()
 * subtracts the previous reading. Call initialize() first, since every read fails while no point
 * is set. A failed read clears m_synchronised and the next good one only stores a start value, so
 * the steps missed in between are not reported as one large movement.
 */
#include "sensors_inputs/LTOKR7/CAbCounterReader.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LTOKR7/CAverager.h"
#include "sensors_inputs/LTOKR7/LTOKR7TraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <string>

namespace LTOKR7
{

CAbCounterReader::~CAbCounterReader()
{
    if (m_abCounter != nullptr && !isFpgaMode())
        static_cast<void>(m_abCounter->deactivate());
}

void CAbCounterReader::initialize(SYMI::CStepTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(points != nullptr, "bobbin counter without an I/O point registry");
    if (points->hasIOPoint(FPGA_LOW_NAME))
        m_fpgaLow = IOPI::IDigitalInput::castFrom(points->getIOPoint(FPGA_LOW_NAME));
    if (points->hasIOPoint(FPGA_HIGH_NAME))
        m_fpgaHigh = IOPI::IDigitalInput::castFrom(points->getIOPoint(FPGA_HIGH_NAME));
    if (points->hasIOPoint(FPGA_FREEZE_NAME))
        m_fpgaFreeze = IOPI::IDigitalOutput::castFrom(points->getIOPoint(FPGA_FREEZE_NAME));
    if (isFpgaMode())
    {
        // The chain stops at the first point that does not open or activate, and the whole trio is
        // then given up.
        const bool ready = m_fpgaLow->open() && m_fpgaLow->activate() && m_fpgaHigh->open() &&
                           m_fpgaHigh->activate() && m_fpgaFreeze->open() &&
                           m_fpgaFreeze->activate();
        if (ready)
            return;
        trace(TCSI::eWarning, "CAbCounterReader: the FPGA counter does not open: \"" +
                                  std::string(COUNTER_NAME) + "\" is read instead");
    }
    // A trio that exists but failed to open would still satisfy isFpgaMode(); clearing all three
    // sends later reads to COUNTER_NAME.
    m_fpgaLow = nullptr;
    m_fpgaHigh = nullptr;
    m_fpgaFreeze = nullptr;

    IOPI::IIOPoint* point = points->getIOPoint(COUNTER_NAME);
    m_abCounter = IOPI::IDigitalInput::castFrom(point);
    std::string problem;
    if (m_abCounter == nullptr)
        problem = point == nullptr ? "is missing" : "is not a digital input";
    else if (!m_abCounter->open())
        problem = "does not open";
    else if (!m_abCounter->activate())
        problem = "cannot be activated";
    if (problem.empty())
        return;
    // Null makes isUsable() false and lets readPoint() return failure instead of reading a point
    // that never became active.
    m_abCounter = nullptr;
    trace(TCSI::eError, "CAbCounterReader: no bobbin counter: \"" + std::string(COUNTER_NAME) +
                            "\" " + problem + " and the FPGA counter is not complete");
    if (token.get() != nullptr)
        token.get()->fail();
}

int32_t CAbCounterReader::foldSixteenBit(int32_t value, int32_t lastValue)
{
    // From 65530 to 5 the difference is -65525, and adding 65536 gives 11 steps forward. From 5 to
    // 65530 it is 65525, and subtracting 65536 gives 11 steps back.
    int32_t increments = wrappingDifference(value, lastValue);
    if (increments < 0)
        increments += 65536;
    if (increments >= 32768)
        increments -= 65536;
    return increments;
}

bool CAbCounterReader::readPoint(IOPI::IDigitalInput* point, int& value)
{
    return point != nullptr && point->read(value);
}

bool CAbCounterReader::readCount(int32_t& value)
{
    if (isFpgaMode())
    {
        // The freeze holds both bytes of one count while they are read.
        static_cast<void>(m_fpgaFreeze->write(1));
        int low = 0;
        int high = 0;
        const bool ok = readPoint(m_fpgaLow, low) && readPoint(m_fpgaHigh, high);
        // Reached after a failed read as well, so the freeze is released on both outcomes.
        static_cast<void>(m_fpgaFreeze->write(0));
        // High 1 and low 4 give 260. After a failed read the value means nothing; callers go by
        // the result.
        value = high * 256 + low;
        return ok;
    }
    int count = 0;
    const bool ok = readPoint(m_abCounter, count);
    value = count;
    return ok;
}

void CAbCounterReader::noteFailedRead()
{
    if (!m_failing)
        trace(TCSI::eWarning, std::string("CAbCounterReader: reading \"") +
                                  (isFpgaMode() ? FPGA_LOW_NAME : COUNTER_NAME) +
                                  "\" failed: stitch skipped, the counter is read afresh");
    m_failing = true;
    m_synchronised = false;
}

bool CAbCounterReader::getIncrements(int32_t& increments)
{
    increments = 0;
    int32_t value = 0;
    if (!readCount(value))
    {
        noteFailedRead();
        return false;
    }
    m_failing = false;
    // The old flag decides this call's result, while the new one already makes the next call
    // valid: right after a failure the caller gets false and 0 increments, but the start value is
    // stored.
    const bool synchronised = m_synchronised;
    m_synchronised = true;
    if (synchronised)
        increments = isFpgaMode() ? foldSixteenBit(value, m_lastValue)
                                  : wrappingDifference(value, m_lastValue);
    m_lastValue = value;
    return synchronised;
}

void CAbCounterReader::resynchronize()
{
    int32_t value = 0;
    if (!readCount(value))
    {
        noteFailedRead();
        return;
    }
    m_failing = false;
    m_synchronised = true;
    m_lastValue = value;
}

} // namespace LTOKR7
