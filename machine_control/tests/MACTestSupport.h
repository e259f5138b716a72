// Stand-ins shared by the machine controller's tests.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"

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

// The host's file access for one test: made when no factory is installed (making it enters the
// data folder), and removed again at the end, the process's current folder restored with it.
class CHostFileAccess
{
public:
    CHostFileAccess()
    {
        if (FSAI::IAbstractFactory::getInstance() != nullptr)
            return;
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_installed = true;
    }
    ~CHostFileAccess()
    {
        if (m_installed)
            FSAI::IAbstractFactory::deleteInstance();
    }
    CHostFileAccess(const CHostFileAccess&) = delete;
    CHostFileAccess& operator=(const CHostFileAccess&) = delete;

private:
    WinCurrentFolderGuard m_previousFolder;
    bool m_installed = false;
};

} // namespace MACTest
