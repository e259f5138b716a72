// Asks the embroidery module to move the hoop to a position (1/10 mm).
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgEbyMoveHoopTo : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyMoveHoopTo, 7)

public:
    CMsgEbyMoveHoopTo(int32_t x, int32_t y) : m_x(x), m_y(y) {}

    int32_t getX() const { return m_x; }
    int32_t getY() const { return m_y; }

    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override
    {
        return out.write("XPos (1/10mm): ").write(m_x).write(" YPos (1/10mm): ").write(m_y);
    }

private:
    int32_t m_x;
    int32_t m_y;
};

} // namespace MSBI
