// Script command: moves the embroidery module to "PositionX", "PositionY", in hoop coordinates
// when "MoveIsInHoopCoordinates", and waits for the module's report (see ACmdEMMModuleMove).
#pragma once

#include "embroidery/EMMI/ACmdEMMModuleMove.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace EMMI
{

class CCmdEMMMoveEbyModule : public ACmdEMMModuleMove
{
    CMDI_COMMAND(CCmdEMMMoveEbyModule)

public:
    CCmdEMMMoveEbyModule() = default;
    CCmdEMMMoveEbyModule(int32_t positionX, int32_t positionY, bool moveIsInHoopCoordinates)
        : m_positionX(positionX), m_positionY(positionY),
          m_moveIsInHoopCoordinates(moveIsInHoopCoordinates)
    {
    }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionX", m_positionX);
        SERI::declare(context, "PositionY", m_positionY);
        SERI::declare(context, "MoveIsInHoopCoordinates", m_moveIsInHoopCoordinates);
    }

protected:
    uint32_t sendRequest() override
    {
        return send(true, m_positionX, m_positionY, -1, false, false, false,
                    m_moveIsInHoopCoordinates);
    }

private:
    int32_t m_positionX = 0;
    int32_t m_positionY = 0;
    bool m_moveIsInHoopCoordinates = false;
};

} // namespace EMMI
