// Allows (true) or forbids (false) declutching the needle bar; the sewing controller's needle
// bar clutch axis sends it. While declutching is allowed the clutch limits the shaft's speed in
// its declutch window.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace NBCI
{

class CMsgNBCEnableDeclutch : public MSGI::TMessage<CMsgNBCEnableDeclutch>
{
    MSGI_MESSAGE(CMsgNBCEnableDeclutch, 8)

public:
    CMsgNBCEnableDeclutch() = default;
    explicit CMsgNBCEnableDeclutch(bool enabled) : m_enabled(enabled) {}

    bool getNBCDeclutchIsEnabled() const { return m_enabled; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "NBCDeclutchIsEnabled", m_enabled);
    }

private:
    bool m_enabled = false;
};

} // namespace NBCI
