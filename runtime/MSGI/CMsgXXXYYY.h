// The pattern message with one field, kept as the smallest example of a message class with data.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace MSGI
{

class CMsgXXXYYY : public TMessage<CMsgXXXYYY>
{
    MSGI_MESSAGE(CMsgXXXYYY, 8)

public:
    CMsgXXXYYY() = default;
    explicit CMsgXXXYYY(int32_t argument1) : m_argument1(argument1) {}

    int32_t getArgument1() const { return m_argument1; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Argument1", m_argument1);
    }

private:
    int32_t m_argument1 = 0;
};

} // namespace MSGI
