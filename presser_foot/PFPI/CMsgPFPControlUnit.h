// Switches the presser foot's pressure control on (Active true) or off. No component sends it;
// a script makes it by class name.
//
// The class keeps the Active value of its last delivered message (isActive, false before the
// first): written during delivery under the channel's mutex, read under the same mutex.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace PFPI
{

class CMsgPFPControlUnit : public MSGI::TMessage<CMsgPFPControlUnit>
{
    MSGI_MESSAGE(CMsgPFPControlUnit, 8)

public:
    // A state whose last value is kept: never dropped for a full queue.
    bool keepsState() const override { return true; }
    CMsgPFPControlUnit() = default;
    explicit CMsgPFPControlUnit(bool active) : m_active(active) {}

    bool getActive() const { return m_active; }

    // The Active value of the last delivered message; false before the first.
    static bool isActive();
    // Back to no message delivered, for tests that start afresh in one process.
    static void resetActive();

    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Active", m_active);
    }

private:
    static bool s_lastActive;
    bool m_active = false;
};

} // namespace PFPI
