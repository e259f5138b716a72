// Lock true forbids system-mode changes (one more nested lock); false allows them again (one
// lock less). Taken by the mode controller.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace MACI
{

class CMsgMACLockSystemMode : public MSGI::TMessage<CMsgMACLockSystemMode>
{
    MSGI_MESSAGE(CMsgMACLockSystemMode, 64)

public:
    CMsgMACLockSystemMode() = default;
    explicit CMsgMACLockSystemMode(bool lock) : m_lock(lock) {}

    bool getLock() const { return m_lock; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Lock", m_lock);
    }

private:
    bool m_lock = false;
};

} // namespace MACI
