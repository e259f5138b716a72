/*
 * Walks once over the n steps, sending durations to the sink, if there is one, and taking them off
 * steps and time. Durations shrink up to the middle of the move or until the shortest is reached,
 * when a cruise goes out as repeated blocks. The time budget does not shape the ramp, so it may
 * end negative. resolveReferences has to bind the two named strategies before a run for them to
 * take part.
 */
#include "io/IOPI/CStepperRampStrategyCalculatedRamp.h"

#include "serialisation/SERI/Declare.h"

#include <algorithm>

namespace IOPI
{

namespace
{
int32_t saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
} // namespace

void CStepperRampStrategyCalculatedRamp::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "MinStepUs", m_minStepUs);
    SERI::declare(context, "MaxStepUs", m_maxStepUs);
    SERI::declare(context, "StrategyNameAfterAcceleration", m_nameAfterAcceleration);
    SERI::declare(context, "StrategyNameBeforeDecceleration", m_nameBeforeDeceleration);
}

void CStepperRampStrategyCalculatedRamp::setSpeeds(uint16_t maxStepUs, uint16_t minStepUs)
{
    m_maxStepUs = maxStepUs;
    m_minStepUs = minStepUs;
}

void CStepperRampStrategyCalculatedRamp::setStrategyNames(const std::string& afterAcceleration,
                                                          const std::string& beforeDeceleration)
{
    m_nameAfterAcceleration = afterAcceleration;
    m_nameBeforeDeceleration = beforeDeceleration;
}

void CStepperRampStrategyCalculatedRamp::resolveReferences(IStepperRampStrategy* root)
{
    if (root == nullptr)
        return;
    // A binding already made is kept; after unbindReferences the next call looks the names up
    // again.
    if (m_afterAcceleration.isNull())
        m_afterAcceleration = root->findByName(m_nameAfterAcceleration);
    if (m_beforeDeceleration.isNull())
        m_beforeDeceleration = root->findByName(m_nameBeforeDeceleration);
}

void CStepperRampStrategyCalculatedRamp::getLinks(std::vector<IStepperRampStrategy*>& links)
{
    // Either link is null while its name is not bound.
    links.push_back(m_afterAcceleration.get());
    links.push_back(m_beforeDeceleration.get());
}

void CStepperRampStrategyCalculatedRamp::unbindReferences()
{
    m_afterAcceleration.reset();
    m_beforeDeceleration.reset();
}

void CStepperRampStrategyCalculatedRamp::runBound(IStepperRampStrategy* strategy,
                                                  IStepperRampCB* callback)
{
    if (strategy == nullptr)
        return;
    // The bound strategy gets no steps and no budget: what it uses is dropped and not charged to
    // the ramp.
    int32_t noSteps = 0;
    int32_t noTime = 0;
    strategy->calculate(noSteps, noTime, callback);
}

void CStepperRampStrategyCalculatedRamp::calculate(int32_t& steps, int32_t& time,
                                                   IStepperRampCB* callback)
{
    const int32_t n = steps;
    if (n <= 0)
        return;
    enum class EPhase
    {
        Accelerate,
        Cruise,
        Decelerate,
        End
    };
    if (callback != nullptr)
        callback->enterBlock(1);
    // The last accelerating index unless a cruise starts earlier: 2 for n = 5, 1 for n = 4.
    const int32_t half = (n - 1) / 2;
    int64_t d = m_maxStepUs;
    int64_t c = d * 256;
    int64_t k = 1;
    EPhase phase = EPhase::Accelerate;
    int64_t remainingTime = time;
    for (int32_t i = 0; i != n; ++i)
    {
        if (phase == EPhase::Accelerate || phase == EPhase::Decelerate)
        {
            --steps;
            remainingTime -= d;
            if (callback != nullptr)
                callback->step(static_cast<uint16_t>(d));
        }
        if (phase == EPhase::Accelerate && i == half)
        {
            phase = EPhase::Decelerate;
            // k turns negative, so the same formula now lengthens the durations. From 1000 us and
            // with a MinStepUs below 467, n = 5 runs 1000, 600, 467, 600, 1000 and n = 4 runs
            // 1000, 600, 600, 1000.
            k = 4 * (static_cast<int64_t>(i) - n) + 1;
            if (n % 2 == 0)
            {
                k += 4; // the middle duration is used twice
                continue;
            }
        }
        else if (phase == EPhase::Cruise)
        {
            phase = EPhase::Decelerate;
            if (callback != nullptr)
            {
                // The bound strategy may open blocks of its own, so the ramp's block is closed
                // before it and a new one opened after.
                callback->leaveBlock();
                runBound(m_beforeDeceleration.get(), callback);
                callback->enterBlock(1);
            }
            k = 4 * (static_cast<int64_t>(i) - n) + 5;
            continue;
        }
        else if (phase == EPhase::End)
        {
            continue;
        }
        if (i == n - 1)
        {
            phase = EPhase::End;
            continue;
        }
        k += 4;
        // k runs 5, 9, 13 while accelerating: 1000 us loses 2/5 and becomes 600, then 2/9 and
        // becomes 467.
        c -= (2 * c) / k;
        // Adding 128 rounds to the nearest; the clamp keeps the duration within the 16 bits that
        // step takes.
        d = std::clamp<int64_t>((c + 128) >> 8, 0, UINT16_MAX);
        if (phase == EPhase::Accelerate && d <= m_minStepUs)
        {
            phase = EPhase::Cruise;
            // For i above 0, i + 1 steps are already made and i - 1 follow the cruise: n = 20 with
            // i = 3 gives 4 + 14 + 2 = 20.
            const int32_t cruiseEnd = n - i;
            d = m_minStepUs;
            // Reached at the first step the cruise makes one step less, so the ramp makes
            // exactly n steps.
            const int32_t cruiseSteps = n - 2 * i - (i == 0 ? 1 : 0);
            if (callback != nullptr)
            {
                callback->leaveBlock();
                runBound(m_afterAcceleration.get(), callback);
                for (int32_t left = cruiseSteps; left > 0;)
                {
                    // 600 cruise steps go out as 255, 255 and 90. The last block stays open for
                    // the leaveBlock that follows the cruise.
                    const int32_t block = std::min(left, MAX_BLOCK_REPEATS);
                    callback->enterBlock(block);
                    callback->step(static_cast<uint16_t>(d));
                    left -= block;
                    if (left > 0)
                        callback->leaveBlock();
                }
            }
            steps -= cruiseSteps;
            remainingTime -= static_cast<int64_t>(cruiseSteps) * d;
            i = cruiseEnd - 1;
        }
    }
    if (callback != nullptr)
        callback->leaveBlock();
    time = saturate(remainingTime);
}

} // namespace IOPI
