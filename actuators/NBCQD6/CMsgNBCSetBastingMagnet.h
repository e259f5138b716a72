// Switches the needle bar clutch's magnet on (true) or off at once, without waiting for a
// window and without state reports (basting). No component sends it; a script makes it by
// class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace NBCQD6
{

class CMsgNBCSetBastingMagnet : public MSGI::TMessage<CMsgNBCSetBastingMagnet>
{
    MSGI_MESSAGE(CMsgNBCSetBastingMagnet, 16)

public:
    CMsgNBCSetBastingMagnet() = default;
    explicit CMsgNBCSetBastingMagnet(bool on) : m_on(on) {}

    bool getBastingMagnetOn() const { return m_on; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "BastingMagnetOn", m_on);
    }

private:
    bool m_on = false;
};

} // namespace NBCQD6
