// Script command: moves the embroidery module by "RelativeMoveX", "RelativeMoveY" in hoop
// coordinates and waits for the module's report (see ACmdEMMModuleMove).
#pragma once

#include "embroidery/EMMI/ACmdEMMModuleMove.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace EMMI
{

class CCmdEMMMoveEbyModuleRelative : public ACmdEMMModuleMove
{
    CMDI_COMMAND(CCmdEMMMoveEbyModuleRelative)

public:
    CCmdEMMMoveEbyModuleRelative() = default;
    CCmdEMMMoveEbyModuleRelative(int32_t relativeMoveX, int32_t relativeMoveY)
        : m_relativeMoveX(relativeMoveX), m_relativeMoveY(relativeMoveY)
    {
    }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "RelativeMoveX", m_relativeMoveX);
        SERI::declare(context, "RelativeMoveY", m_relativeMoveY);
    }

protected:
    uint32_t sendRequest() override
    {
        return send(true, m_relativeMoveX, m_relativeMoveY, -1, false, false, true, true);
    }

private:
    int32_t m_relativeMoveX = 0;
    int32_t m_relativeMoveY = 0;
};

} // namespace EMMI
