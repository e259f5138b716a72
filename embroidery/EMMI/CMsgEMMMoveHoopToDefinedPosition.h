// A request to the embroidery module: move the hoop to one of its defined positions (0, 1 or 2).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace EMMI
{

class CMsgEMMMoveHoopToDefinedPosition : public MSGI::TMessage<CMsgEMMMoveHoopToDefinedPosition>
{
    MSGI_MESSAGE(CMsgEMMMoveHoopToDefinedPosition, 8)

public:
    CMsgEMMMoveHoopToDefinedPosition() = default;
    explicit CMsgEMMMoveHoopToDefinedPosition(int32_t positionId) : m_positionId(positionId) {}

    int32_t getPositionId() const { return m_positionId; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionId", m_positionId);
    }

private:
    int32_t m_positionId = 0;
};

} // namespace EMMI
