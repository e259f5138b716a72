// Stand-ins shared by the machine controller's tests.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"

namespace MACTest
{

// Answers every start lock: the drive stands.
class CStandingDrive : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver
{
public:
    using UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver::receive;
    void receive(const UMSI::CMsgUMSDisableStart& m) override
    {
        if (m.getSet())
            m_result.send(0, static_cast<int32_t>(m.getSerialNumber()));
    }

private:
    UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender m_result;
};

} // namespace MACTest
