// The stitch lengths the stitch-regulator foot can regulate, in micrometres, and its sensor
// resolution. The controller sends it when it finds the foot available; nobody receives it:
// the sewing controller reads the last one delivered with getLastMessage (empty before the
// first), which the class keeps under its channel's mutex until the next one or the end of the
// program.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace ASLI
{

class CMsgASLRange : public MSGI::TMessage<CMsgASLRange, true>
{
    MSGI_MESSAGE(CMsgASLRange, 8)

public:
    CMsgASLRange() = default;
    CMsgASLRange(uint32_t stitchLengthMin, uint32_t stitchLengthMax, float stitchLengthResolution)
        : m_stitchLengthMin(stitchLengthMin), m_stitchLengthMax(stitchLengthMax),
          m_stitchLengthResolution(stitchLengthResolution)
    {
    }

    uint32_t getStitchLengthMin() const { return m_stitchLengthMin; }
    uint32_t getStitchLengthMax() const { return m_stitchLengthMax; }
    float getStitchLengthResolution() const { return m_stitchLengthResolution; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "StitchLengthMin", m_stitchLengthMin);
        SERI::declare(context, "StitchLengthMax", m_stitchLengthMax);
        SERI::declare(context, "StitchLengthResolution", m_stitchLengthResolution);
    }

private:
    uint32_t m_stitchLengthMin = 0;
    uint32_t m_stitchLengthMax = 0;
    float m_stitchLengthResolution = 0.0F;
};

} // namespace ASLI
