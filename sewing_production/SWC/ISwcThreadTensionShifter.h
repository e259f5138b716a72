// The interface of the shifter strategies: exactly one is current at a time and corrects the
// thread tension per stitch or per scale change, through the thread-tension axis's offset or
// by replacing the pattern's default tension. It carries the emphasis the configuration gives
// the default shifter, the offsets by needle-bar stroke and the breakpoint rule of the
// stitch-pattern tables. Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ISwcThreadTensionStrategy.h"

namespace SWC
{

class ISwcThreadTensionShifter : public ISwcThreadTensionStrategy
{
public:
    // A null configuration is a broken invariant.
    explicit ISwcThreadTensionShifter(CSwcConfiguration* configuration);

    // One of "EmpiricalTTShifterOffsetForNeedleBarStrokeMm0" to "...Mm9": the stroke rounded to
    // the nearest whole millimetre, halves upward, kept within 0 to 9 (a stroke that is no
    // number takes Mm0).
    virtual void getEmpiricalOffsetForNeedleBarStroke(double strokeMm, double& offset);

    float getEmphasis() const { return m_emphasis; }
    void setEmphasis(float emphasis) { m_emphasis = emphasis; }

    // The value at x between the breakpoints x0 < x1 with the values y0 and y1: interpolated,
    // linear from x0 on (below x0 out stays as the caller set it); not interpolated, y1.
    static void interpolateBreakpoints(double x0, double x, double x1, double y0, double& out,
                                       double y1, bool interpolated);

private:
    float m_emphasis = 0.1F;
    CSwcConfiguration* m_shifterConfiguration;
};

} // namespace SWC
