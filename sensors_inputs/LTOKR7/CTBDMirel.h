// The thread-break detector of moving averages with a stop counter ("MirelsThreadBreakDetector").
// It looks at the increments only, in hundredths: the increments of the last four stitches
// that had any form a credit (Acc) that every still stitch reduces by the running average of
// the last 30 stitches (Avg, raised by AveragersOffset); once the credit is gone each further
// still stitch counts in Stop, and MaxBobbinStoppedStitches of them without a moving stitch in
// between are a break. Backward increments neither move nor stand.
//
// Everything runs on the lower-thread subsystem's thread.
#pragma once

#include "sensors_inputs/LTOKR7/CAverager.h"
#include "sensors_inputs/LTOKR7/IThreadBreakDetector.h"

namespace LTOKR7
{

class CTBDMirel : public IThreadBreakDetector
{
public:
    static constexpr const char* className = "MirelsThreadBreakDetector";

    // The 30-stitch ring holds one 0 from the start, so its average always has a count.
    CTBDMirel();

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;

    void reset() override { m_stop = 0; }
    bool detect(int32_t increments, float deltaXMm, float deltaYMm, bool needleBarDeclutched,
                bool ignore) override;

    void setAveragersOffset(int32_t offset) { m_averagersOffset = offset; }
    void setMaxBobbinStoppedStitches(uint32_t stitches) { m_maxBobbinStoppedStitches = stitches; }
    int32_t getAveragersOffset() const { return m_averagersOffset; }
    uint32_t getMaxBobbinStoppedStitches() const { return m_maxBobbinStoppedStitches; }
    int32_t getAcc() const { return m_acc; }
    int32_t getStop() const { return m_stop; }
    int32_t getAvg() const { return m_avg; }

private:
    uint32_t m_maxBobbinStoppedStitches = 0;
    int32_t m_acc = 0;
    int32_t m_averagersOffset = 0;
    int32_t m_stop = 0;
    int32_t m_avg = 0;
    CAverager m_recent{4};
    CAverager m_long{30};
};

} // namespace LTOKR7
