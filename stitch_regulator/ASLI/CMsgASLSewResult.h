// The stitch-regulator foot controller's answer to a CMsgASLSew: Result 1, and in Id the
// serial number of the request answered, which its sender got back from its send.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace ASLI
{

class CMsgASLSewResult : public MSGI::TMessage<CMsgASLSewResult>
{
    MSGI_MESSAGE(CMsgASLSewResult, 8)

public:
    CMsgASLSewResult() = default;
    CMsgASLSewResult(int32_t result, int32_t id) : m_result(result), m_id(id) {}

    int32_t getResult() const { return m_result; }
    int32_t getId() const { return m_id; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Result", m_result);
        SERI::declare(context, "Id", m_id);
    }

private:
    int32_t m_result = 0;
    int32_t m_id = 0;
};

} // namespace ASLI
