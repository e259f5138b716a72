// Restarts the current observer's sampling: every 10 ms when Start is true, every 100 ms when
// false.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CMsgUMSOverCurrentControl : public MSGI::TMessage<CMsgUMSOverCurrentControl>
{
    MSGI_MESSAGE(CMsgUMSOverCurrentControl, 8)

public:
    CMsgUMSOverCurrentControl() = default;
    explicit CMsgUMSOverCurrentControl(bool start) : m_start(start) {}

    bool getStart() const { return m_start; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Start", m_start);
    }

private:
    bool m_start = false;
};

} // namespace UMSI
