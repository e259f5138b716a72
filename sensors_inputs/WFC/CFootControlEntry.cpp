#include "sensors_inputs/WFC/CFootControlEntry.h"

namespace WFC
{

void CPairingCandidate::updateStatistics()
{
    const uint32_t c = sampleIndex;
    if (c < 3 || c > 97 || !wiredFC[c - 1].has_value() || !wiredFC[c - 2].has_value())
        return;
    const uint32_t w = FC_POS[c];
    const uint32_t wp = FC_POS[c - 1];
    const uint32_t f = *wiredFC[c - 1];
    const uint32_t fp = *wiredFC[c - 2];
    if (f < 30 && w < 40)
        ++others; // both released
    else if (f >= 180 && w >= 640)
        ++maxHitsFirstDegree; // both fully pressed
    else if (fp <= f + wiredTolerance && f <= fp + wiredTolerance && wp <= w + wirelessTolerance &&
             w <= wp + wirelessTolerance && f > 30 && f < 180)
        ++constantHitsFirstDegree; // both held part-way
    else if (fp < f && wp < w)
        ++risingHitsFirstDegree;
    else if (fp > f && wp > w)
        ++fallingHitsFirstDegree;
    else
        ++others;
    ++total;
    percent = (total - others) * 100 / total;
}

} // namespace WFC
