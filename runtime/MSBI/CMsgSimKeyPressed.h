// A key of the simulator panel went down.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgSimKeyPressed : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSimKeyPressed, 18)

public:
    explicit CMsgSimKeyPressed(uint16_t key) : m_key(key) {}

    uint16_t getKey() const { return m_key; }

private:
    uint16_t m_key;
};

} // namespace MSBI
