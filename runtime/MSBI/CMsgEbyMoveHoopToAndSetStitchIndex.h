// Asks the embroidery module to move the hoop to a position (1/10 mm) and go on from a stitch.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgEbyMoveHoopToAndSetStitchIndex : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyMoveHoopToAndSetStitchIndex, 8)

public:
    CMsgEbyMoveHoopToAndSetStitchIndex(int32_t x, int32_t y, uint32_t index)
        : m_index(index), m_x(x), m_y(y)
    {
    }

    uint32_t getIndex() const { return m_index; }
    int32_t getX() const { return m_x; }
    int32_t getY() const { return m_y; }

    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override
    {
        return out.write("XPos (1/10mm): ")
            .write(m_x)
            .write(" YPos (1/10mm): ")
            .write(m_y)
            .write(" Index: ")
            .write(m_index);
    }

private:
    uint32_t m_index;
    int32_t m_x;
    int32_t m_y;
};

} // namespace MSBI
