/*
 * Judges the bobbin over a length of fabric movement instead of a fixed number of stitches.
 * detect() gathers movement and increments until a clutched stitch, then adds them to the rolling
 * buffer, which evens out the increments: surplus goes into a pool that later shortages draw on. A
 * break needs both too few evened-out increments over ObservingThreadMm and none at all in the
 * last three stitches. When someone listens, the buffer also publishes its contents as trace
 * parameters.
 */
#include "sensors_inputs/LTOKR7/CTBDVaro.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "sensors_inputs/LTOKR7/CAverager.h"
#include "serialisation/SERI/Declare.h"

#include <cmath>

namespace LTOKR7
{

void CTBDVaro::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ObservingThreadMm", m_observingThreadMm);
    SERI::declare(context, "IncrementThreshold", m_incrementThreshold);
}

bool CTBDVaro::detect(int32_t increments, float deltaXMm, float deltaYMm, bool needleBarDeclutched,
                      bool /*ignore*/)
{
    m_accX += deltaXMm;
    m_accY += deltaYMm;
    m_accIncrements = wrappingSum(m_accIncrements, increments);
    // A declutched stitch draws no thread: its movement counts with the next clutched one.
    if (needleBarDeclutched)
        return false;
    const double x = m_accX;
    const double y = m_accY;
    const float threadMm = static_cast<float>(std::sqrt(x * x + y * y));
    m_buffer.add(threadMm, m_accIncrements);
    bool broken = false;
    // More than half the slots must be filled: with a capacity of 20, the eleventh stitch is the
    // first one judged.
    if (m_buffer.count() > m_buffer.capacity() / 2)
    {
        float length = static_cast<float>(m_observingThreadMm);
        int32_t adjusted = 0;
        // The length goes in as the one wanted and comes back as the one covered; if the buffer
        // falls short of it, there is no verdict.
        m_buffer.sumBack(length, adjusted);
        if (!(static_cast<float>(m_observingThreadMm) > length))
            broken = adjusted < m_incrementThreshold;
        // The sum is exactly 0 only once the pool is used up, because until then a shortage is
        // filled from it.
        if (broken)
            broken = m_buffer.sumLast(3) == 0.0f;
    }
    m_accX = 0.0f;
    m_accY = 0.0f;
    m_accIncrements = 0;
    return broken;
}

void CTBDVaro::CRollingBuffer::add(float threadMm, int32_t increments)
{
    // In a full buffer the slot at m_index holds the oldest stitch and is about to be overwritten,
    // so its share must leave the sums first.
    if (m_full)
    {
        m_sumInc = wrappingDifference(m_sumInc, m_entries[m_index].Inc);
        m_sumThreadMm -= m_entries[m_index].ThreadMm;
    }
    // The ratio comes from the earlier stitches, before the new one joins the sums, and leaves out
    // the surplus still in the pool: 130 increments, a pool of 30 and 50 mm give 2 per mm. With 5
    // increments or fewer the last ratio stays, so a standing bobbin does not pull it to 0.
    if (m_sumThreadMm > 0.0f && m_sumInc > 5)
    {
        const float sumInc = static_cast<float>(m_sumInc);
        m_avIncPerThreadMm =
            sumInc > m_inPool ? (sumInc - m_inPool) / m_sumThreadMm : sumInc / m_sumThreadMm;
    }
    m_sumInc = wrappingSum(m_sumInc, increments);
    m_sumThreadMm += threadMm;

    const float expected = threadMm * m_avIncPerThreadMm;
    const float difference = static_cast<float>(increments) - expected;
    float adjusted = static_cast<float>(increments);
    // Surplus is pooled and the stitch is credited with the expected amount only. For 2 mm at 1.5
    // per mm, 3 are expected: 5 increments raise a pool of 30 to 32, while 7 set it to 4.
    if (difference > 0.0f)
    {
        // More than twice the expected amount starts the pool afresh.
        if (expected > 0.0f && difference / expected > 1.0f)
            m_inPool = difference;
        else
            m_inPool += difference;
        adjusted = expected;
    }
    else if (difference < 0.0f)
    {
        if (difference + m_inPool >= 0.0f)
        {
            m_inPool += difference;
            adjusted = expected;
        }
        else
        {
            // The pool cannot cover the shortage, so the stitch gets what is left: 0 increments
            // with 3 expected and a pool of 2 count as 2, and the next such stitch as 0.
            adjusted = static_cast<float>(increments) + m_inPool;
            if (adjusted < 0.0f)
                adjusted = 0.0f;
            m_inPool = 0.0f;
        }
    }

    SEntry& entry = m_entries[m_index];
    entry.AdjInc = adjusted;
    entry.AvIncPerThreadMm = m_avIncPerThreadMm;
    entry.Inc = increments;
    entry.InPool = m_inPool;
    entry.ThreadMm = threadMm;
    m_index = (m_index + 1) % m_capacity;
    if (m_index == 0)
        m_full = true;

    // A listener to either parameter causes both lists to be built and sent; with none, that work
    // is skipped for the stitch.
    if (PARI::CMsgPARParameterChanged::getReceiverCount(PARI::TR_LTO_INCREMENTS) > 0 ||
        PARI::CMsgPARParameterChanged::getReceiverCount(PARI::TR_LTO_ADJ_INCREMENTS) > 0)
        publish();
}

void CTBDVaro::CRollingBuffer::publish()
{
    m_incList.assign(m_capacity, 0.0);
    m_adjIncList.assign(m_capacity, 0.0);
    const uint32_t held = count();
    // Lists run from oldest to newest and are always m_capacity long, with zeros at the end until
    // the buffer has filled.
    const uint32_t oldest = m_full ? m_index : 0;
    for (uint32_t i = 0; i < held; ++i)
    {
        const SEntry& entry = m_entries[(oldest + i) % m_capacity];
        m_incList[i] = entry.Inc;
        m_adjIncList[i] = entry.AdjInc;
    }
    send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TR_LTO_INCREMENTS, new PARI::CVariant(m_incList))));
    send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TR_LTO_ADJ_INCREMENTS, new PARI::CVariant(m_adjIncList))));
}

void CTBDVaro::CRollingBuffer::sumBack(float& length, int32_t& adjustedIncrements) const
{
    const float wanted = length;
    float covered = 0.0f;
    float sum = 0.0f;
    uint32_t taken = 0;
    const auto take = [&](uint32_t i) {
        // At least two stitches are taken where held, even if one covers the length. The check
        // comes before adding, so the stitch that crosses the limit counts whole: 10 mm wanted
        // over stitches of 4 mm covers 12.
        if (taken >= 2 && covered >= wanted)
            return false;
        covered += m_entries[i].ThreadMm;
        sum += m_entries[i].AdjInc;
        ++taken;
        return true;
    };
    bool stopped = false;
    // Walks from the newest slot down to 0, then, only if the buffer has wrapped, from the last
    // slot down to m_index.
    for (uint32_t i = m_index; i > 0 && !stopped; --i)
        stopped = !take(i - 1);
    if (!stopped && m_full)
    {
        for (uint32_t i = m_capacity; i > m_index && !stopped; --i)
            stopped = !take(i - 1);
    }
    length = covered;
    adjustedIncrements = static_cast<int32_t>(sum);
}

float CTBDVaro::CRollingBuffer::sumLast(int n) const
{
    float sum = 0.0f;
    const uint32_t held = count();
    for (uint32_t k = 0; k < static_cast<uint32_t>(n < 0 ? 0 : n) && k < held; ++k)
        sum += newest(k).AdjInc;
    return sum;
}

const CTBDVaro::CRollingBuffer::SEntry& CTBDVaro::CRollingBuffer::newest(uint32_t back) const
{
    // Adding the capacity first keeps the unsigned result from going below zero: index 0 with
    // capacity 20 gives slot 19.
    return m_entries[(m_index + m_capacity - 1 - back % m_capacity) % m_capacity];
}

void CTBDVaro::CRollingBuffer::reset()
{
    // Index and full flag go back together, which hides the AdjInc values left in the slots from
    // sumBack.
    m_index = 0;
    m_full = false;
    m_sumInc = 0;
    m_sumThreadMm = 0.0f;
    // At the starting ratio of 1.5 per mm, this pool covers 20 mm without any increments.
    m_inPool = 30.0f;
    m_avIncPerThreadMm = 1.5f;
    for (SEntry& entry : m_entries)
    {
        entry.Inc = 0;
        entry.ThreadMm = 0.0f;
    }
}

} // namespace LTOKR7
