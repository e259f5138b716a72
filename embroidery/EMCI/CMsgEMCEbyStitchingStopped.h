// The embroidery controller stopped stitching; "StopReason" says why (0 to 6).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace EMCI
{

// Carries one integer, the stop reason, and declares it under a fixed name for serialisation. A
// default-built message holds 0, which is itself one of the reasons, so 0 does not show that none
// was set.
class CMsgEMCEbyStitchingStopped : public MSGI::TMessage<CMsgEMCEbyStitchingStopped>
{
    MSGI_MESSAGE(CMsgEMCEbyStitchingStopped, 8)

public:
    CMsgEMCEbyStitchingStopped() = default;
    explicit CMsgEMCEbyStitchingStopped(int32_t stopReason) : m_stopReason(stopReason) {}

    int32_t getStopReason() const { return m_stopReason; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "StopReason", m_stopReason);
    }

private:
    int32_t m_stopReason = 0;
};

} // namespace EMCI
