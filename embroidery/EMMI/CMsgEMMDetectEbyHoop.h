// A request to the embroidery module: detect the attached hoop.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace EMMI
{

// Asks for hoop detection and carries one option with the request, CheckHoopIsAttached. A
// default-built request holds false, so a sender that wants the check sets it through the
// constructor or the serialised attribute.
class CMsgEMMDetectEbyHoop : public MSGI::TMessage<CMsgEMMDetectEbyHoop>
{
    MSGI_MESSAGE(CMsgEMMDetectEbyHoop, 8)

public:
    CMsgEMMDetectEbyHoop() = default;
    explicit CMsgEMMDetectEbyHoop(bool checkHoopIsAttached)
        : m_checkHoopIsAttached(checkHoopIsAttached)
    {
    }

    bool getCheckHoopIsAttached() const { return m_checkHoopIsAttached; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "CheckHoopIsAttached", m_checkHoopIsAttached);
    }

private:
    bool m_checkHoopIsAttached = false;
};

} // namespace EMMI
