// The machine controller's calibrate (PostCalibrate false) or post-calibrate (true) phase has
// begun. The message holds a copy of the phase's step token (in memory only, never
// serialised) until it is destroyed: whoever keeps a copy keeps the phase open.
#pragma once

#include "runtime/MSGI/TMessage.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace MACI
{

class CMsgMACSystemDoCalibrate : public MSGI::TMessage<CMsgMACSystemDoCalibrate>
{
    MSGI_MESSAGE(CMsgMACSystemDoCalibrate, 8)

public:
    CMsgMACSystemDoCalibrate() = default;
    CMsgMACSystemDoCalibrate(const SYMI::CStepTokenPtr& token, bool postCalibrate)
        : m_token(token), m_postCalibrate(postCalibrate)
    {
    }

    bool getPostCalibrate() const { return m_postCalibrate; }
    const SYMI::CStepTokenPtr& getToken() const { return m_token; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PostCalibrate", m_postCalibrate);
    }

private:
    SYMI::CStepTokenPtr m_token;
    bool m_postCalibrate = false;
};

} // namespace MACI
