// Reads the bobbin's A/B counter, once per stitch, as the increments since the last reading.
// Two kinds of counter exist: the lower-thread link's 32-bit counter "diLtoAbCounter", or a
// 16-bit counter in the FPGA read as two bytes ("diUFUABCountFPGA0" low, "diUFUABCountFPGA1"
// high) while "doUFUABCountFPGAFreeze" holds them. The FPGA counter is used when all three of
// its points exist and open. Both differences are taken in the counter's own width, so a
// counter that wraps reads as the small step it made (16 bits: -32768 to 32767).
//
// A failed read skips that stitch with a warning (the first of a run) and the reader
// resynchronises: the next successful read only sets the new starting count.
//
// Everything runs on the lower-thread subsystem's thread.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>

namespace IOPI
{
class IDigitalInput;
class IDigitalOutput;
} // namespace IOPI

namespace LTOKR7
{

class CAbCounterReader
{
public:
    static constexpr const char* COUNTER_NAME = "diLtoAbCounter";
    static constexpr const char* FPGA_LOW_NAME = "diUFUABCountFPGA0";
    static constexpr const char* FPGA_HIGH_NAME = "diUFUABCountFPGA1";
    static constexpr const char* FPGA_FREEZE_NAME = "doUFUABCountFPGAFreeze";

    CAbCounterReader() = default;
    // Deactivates "diLtoAbCounter" when it is in use.
    ~CAbCounterReader();
    CAbCounterReader(const CAbCounterReader&) = delete;
    CAbCounterReader& operator=(const CAbCounterReader&) = delete;

    // Finds, opens and activates the counter's points; fails the token (with an error trace
    // naming the point) when neither the FPGA trio nor a working "diLtoAbCounter" is there.
    // Without an I/O point registry: broken invariant.
    void initialize(SYMI::CStepTokenPtr token);
    // The increments since the last reading; false when the read failed or only set the
    // starting count after one that failed.
    bool getIncrements(int32_t& increments);
    // Reads and discards, so that the next reading starts from the current count.
    void resynchronize();

    bool isFpgaMode() const
    {
        return m_fpgaLow != nullptr && m_fpgaHigh != nullptr && m_fpgaFreeze != nullptr;
    }
    bool isUsable() const { return isFpgaMode() || m_abCounter != nullptr; }

    // The difference of two readings of the 16-bit counter, folded to -32768 .. 32767.
    static int32_t foldSixteenBit(int32_t value, int32_t lastValue);

private:
    bool readCount(int32_t& value);
    bool readPoint(IOPI::IDigitalInput* point, int& value);
    void noteFailedRead();

    int32_t m_lastValue = 0;
    IOPI::IDigitalInput* m_abCounter = nullptr;
    IOPI::IDigitalInput* m_fpgaLow = nullptr;
    IOPI::IDigitalInput* m_fpgaHigh = nullptr;
    IOPI::IDigitalOutput* m_fpgaFreeze = nullptr;
    bool m_synchronised = true;
    bool m_failing = false;
};

} // namespace LTOKR7
