/*
 * Picks one of ten configured offsets for a needle-bar stroke and interpolates between table
 * breakpoints. The offsets are read from the configuration at each call, so a changed setting
 * counts from the next lookup. The breakpoint rule is static and depends on its arguments alone.
 */
#include "sewing_production/SWC/ISwcThreadTensionShifter.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcConfiguration.h"

namespace SWC
{

ISwcThreadTensionShifter::ISwcThreadTensionShifter(CSwcConfiguration* configuration)
    : ISwcThreadTensionStrategy(configuration), m_shifterConfiguration(configuration)
{
    TCSI_ASSERT(m_shifterConfiguration != nullptr);
}

void ISwcThreadTensionShifter::getEmpiricalOffsetForNeedleBarStroke(double strokeMm, double& offset)
{
    const CSwcConfiguration& c = *m_shifterConfiguration;
    const float offsets[] = {c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm0(),
                             c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm1(),
                             c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm2(),
                             c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm3(),
                             c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm4(),
                             c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm5(),
                             c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm6(),
                             c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm7(),
                             c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm8(),
                             c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm9()};
    int k = 0;
    // A stroke of 2.49 stops at index 2 and 2.5 moves on to 3; negative strokes stay at 0.
    while (k < 9 && strokeMm >= k + 0.5)
        ++k;
    offset = offsets[k];
}

void ISwcThreadTensionShifter::interpolateBreakpoints(double x0, double x, double x1, double y0,
                                                      double& out, double y1, bool interpolated)
{
    if (!interpolated)
    {
        out = y1;
        return;
    }
    // Only x0 bounds the line, so it continues beyond x1: from 10 at x0 = 1 to 20 at x1 = 3, x = 2
    // gives 15 and x = 4 gives 25.
    if (x0 <= x)
        out = y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

} // namespace SWC
