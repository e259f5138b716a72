// Sets the thread tension mode by its state code (ThreadTension): -1 follow TAV_THREAD_TENSION,
// 0 no tension, 10 full tension. Sent by CCmdTTASetThreadTension.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace TTAI
{

class CMsgTTASetTension : public MSGI::TMessage<CMsgTTASetTension>
{
    MSGI_MESSAGE(CMsgTTASetTension, 8)

public:
    static constexpr int32_t FOLLOW = -1;
    static constexpr int32_t NO_TENSION = 0;
    static constexpr int32_t FULL_TENSION = 10;

    CMsgTTASetTension() = default;
    explicit CMsgTTASetTension(int32_t threadTension) : m_threadTension(threadTension) {}

    int32_t getThreadTension() const { return m_threadTension; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ThreadTension", m_threadTension);
    }

private:
    int32_t m_threadTension = FOLLOW;
};

} // namespace TTAI
