// A key of the simulator panel went up.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgSimKeyReleased : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSimKeyReleased, 19)

public:
    explicit CMsgSimKeyReleased(uint16_t key) : m_key(key) {}

    uint16_t getKey() const { return m_key; }

private:
    uint16_t m_key;
};

} // namespace MSBI
