/*
 * Sums the size of the bobbin's movement over a ring of counted stitches and reports a break when
 * a full ring holds too little. reset() empties the ring but keeps it, so a later change of
 * ObservingStitches does not resize it.
 */
#include "sensors_inputs/LTOKR7/CTBDSimple.h"

#include "serialisation/SERI/Declare.h"

#include <limits>

namespace LTOKR7
{

void CTBDSimple::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ObservingStitches", m_observingStitches);
    SERI::declare(context, "IncrementThreshold", m_incrementThreshold);
}

std::string CTBDSimple::checkConfiguration() const
{
    if (m_observingStitches >= 1)
        return {};
    return std::string(className) + ": ObservingStitches " + std::to_string(m_observingStitches) +
           " is below 1";
}

void CTBDSimple::reset()
{
    if (m_ring)
        m_ring->clear();
}

bool CTBDSimple::detect(int32_t increments, float deltaXMm, float deltaYMm,
                        bool needleBarDeclutched, bool /*ignore*/)
{
    // A refused configuration never gets here through the detection; without a slot there is
    // nothing to count.
    if (m_observingStitches < 1)
        return false;
    if (!m_ring)
        m_ring = std::make_unique<CAverager>(static_cast<uint32_t>(m_observingStitches));
    // Backward movement counts like forward. The smallest 32-bit value has no positive
    // counterpart, so it is held at the maximum instead of overflowing.
    const int32_t magnitude = increments == std::numeric_limits<int32_t>::min()
                                  ? std::numeric_limits<int32_t>::max()
                                  : (increments < 0 ? -increments : increments);
    const float squaredDistance = deltaXMm * deltaXMm + deltaYMm * deltaYMm;
    // A movement of 0.4 by 0.3 mm gives 0.25 and counts; 0.3 by 0.3 mm gives 0.18 and is neither
    // stored nor judged.
    if (needleBarDeclutched || squaredDistance < MIN_SQUARED_DISTANCE)
        return false;
    m_ring->push(magnitude);
    // No verdict before the ring is full. With 10 stitches and threshold 10, ten stitches of 1
    // increment pass, while nine of 1 and one of 0 are a break.
    return m_ring->count() >= m_ring->capacity() && m_ring->sum() < m_incrementThreshold;
}

} // namespace LTOKR7
