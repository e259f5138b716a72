// The stitch length the sewing controller asks of the stitch-regulator foot, in micrometres.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace ASLI
{

class CMsgASLSetStitchLength : public MSGI::TMessage<CMsgASLSetStitchLength>
{
    MSGI_MESSAGE(CMsgASLSetStitchLength, 8)

public:
    CMsgASLSetStitchLength() = default;
    explicit CMsgASLSetStitchLength(uint32_t stitchLength) : m_stitchLength(stitchLength) {}

    uint32_t getStitchLength() const { return m_stitchLength; }

    // A stitch's length in millimetres as the message carries it: made positive, in
    // micrometres, to the nearest whole number (halves away from zero).
    static uint32_t toMicrometres(double millimetres);

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "StitchLength", m_stitchLength);
    }

private:
    uint32_t m_stitchLength = 0;
};

} // namespace ASLI
