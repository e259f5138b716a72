// The needle bar clutch's report: the needle bar is coupled to the main shaft (true) or
// uncoupled (false). The class keeps its last delivered report, which the lower thread observer
// and the sewing controller read from any thread (getLastMessage, under the channel's mutex);
// no report yet counts as coupled.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace NBCI
{

class CMsgNBCStateChanged : public MSGI::TMessage<CMsgNBCStateChanged, true>
{
    MSGI_MESSAGE(CMsgNBCStateChanged, 8)

public:
    CMsgNBCStateChanged() = default;
    explicit CMsgNBCStateChanged(bool clutched) : m_clutched(clutched) {}

    bool getNeedleBarClutchStateClutched() const { return m_clutched; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "NeedleBarClutchStateClutched", m_clutched);
    }

private:
    bool m_clutched = false;
};

} // namespace NBCI
