// The simulator panel turned an encoder; the encoder with that id takes it.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgSimEncoderValueChanged : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSimEncoderValueChanged, 20)

public:
    CMsgSimEncoderValueChanged(uint16_t encoderId, int32_t value)
        : m_encoderId(encoderId), m_value(value)
    {
    }

    uint16_t getEncoderId() const { return m_encoderId; }
    int32_t getValue() const { return m_value; }

private:
    uint16_t m_encoderId;
    int32_t m_value;
};

} // namespace MSBI
