// The thread-break detector that sums the bobbin's increments over the last stitches
// ("SimpleThreadBreakDetector"): over the last ObservingStitches stitches that moved the fabric
// by about 0.45 mm or more (squared distance 0.2 mm²) with the needle bar clutched, fewer than
// IncrementThreshold increments in all mean a break. Shorter and declutched stitches are not
// counted. The ring is made at the first stitch, with the ObservingStitches of that moment.
//
// Everything runs on the lower-thread subsystem's thread.
#pragma once

#include "sensors_inputs/LTOKR7/CAverager.h"
#include "sensors_inputs/LTOKR7/IThreadBreakDetector.h"

#include <memory>

namespace LTOKR7
{

class CTBDSimple : public IThreadBreakDetector
{
public:
    static constexpr const char* className = "SimpleThreadBreakDetector";
    // A stitch counts from this squared fabric movement on (mm²).
    static constexpr double MIN_SQUARED_DISTANCE = 0.2;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    std::string checkConfiguration() const override;

    void reset() override;
    bool detect(int32_t increments, float deltaXMm, float deltaYMm, bool needleBarDeclutched,
                bool ignore) override;

    void setObservingStitches(int32_t stitches) { m_observingStitches = stitches; }
    void setIncrementThreshold(int32_t threshold) { m_incrementThreshold = threshold; }
    int32_t getObservingStitches() const { return m_observingStitches; }
    int32_t getIncrementThreshold() const { return m_incrementThreshold; }

private:
    int32_t m_incrementThreshold = 10;
    int32_t m_observingStitches = 10;
    std::unique_ptr<CAverager> m_ring;
};

} // namespace LTOKR7
