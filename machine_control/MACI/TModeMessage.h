// The shape of the machine controller's messages that carry a system mode: "RunMode" and
// "SubMode", both 32 bits, in that order. A class is a few lines:
//
//     class CMsgMACChangeSystemMode : public MACI::TModeMessage<CMsgMACChangeSystemMode>
//     {
//         MSGI_MESSAGE(CMsgMACChangeSystemMode, 32)
//     public:
//         using TModeMessage::TModeMessage;
//     };
//
// Their send trace (channel zone at Info) shows the mode as text ("Setup::InfoVersions").
#pragma once

#include "runtime/MSGI/TMessage.h"
#include "runtime/SYMI/ERunModes.h"

#include <cstdint>
#include <string>

namespace MACI
{

// "Run::Sub" for a mode inside the name tables, the two numbers otherwise.
std::string modeText(int32_t runMode, int32_t subMode);

// Writes the send trace line of a mode message to its channel's zone.
void traceModeSend(MSGI::IMessage& message, int32_t runMode, int32_t subMode);

template <class Derived> class TModeMessage : public MSGI::TMessage<Derived>
{
public:
    TModeMessage() = default;
    TModeMessage(int32_t runMode, int32_t subMode) : m_runMode(runMode), m_subMode(subMode) {}

    int32_t getRunMode() const { return m_runMode; }
    int32_t getSubMode() const { return m_subMode; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "RunMode", m_runMode);
        SERI::declare(context, "SubMode", m_subMode);
    }

    void traceSend() override { traceModeSend(*this, m_runMode, m_subMode); }

private:
    int32_t m_runMode = SYMI::LAST_RUNMODE;
    int32_t m_subMode = SYMI::LAST_SUBMODE;
};

} // namespace MACI
