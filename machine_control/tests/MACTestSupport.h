// Stand-ins shared by the machine controller's tests.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/WinFolders.h"
#include "platform/win/WinPath.h"
#include "platform/win/tests/WinTestFolder.h"

#include <filesystem>
#include <optional>
#include <string>

#include <stdlib.h>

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
        // The factory works in the data folder beside the program. Where a test has not put the
        // program elsewhere (a WinTestFolder), that is the build's: it works in a copy of it
        // then, so that nothing it writes there (its read-write probe) or tidies away touches
        // the folder a user boots from.
        m_modulePath = WinFolders::getModulePath();
        std::error_code error;
        const bool besideTheBuild =
            std::filesystem::equivalent(WinPath::toHost(m_modulePath), "/proc/self/exe", error);
        std::string pattern = (std::filesystem::temp_directory_path() / "t52mac.XXXXXX").string();
        if (besideTheBuild && ::mkdtemp(pattern.data()) != nullptr)
        {
            m_copy = pattern;
            std::error_code ignored;
            std::filesystem::copy(WinPath::toHost(WinPath::folderPart(m_modulePath) + "AppData"),
                                  m_copy / "AppData", std::filesystem::copy_options::recursive,
                                  ignored);
            std::filesystem::create_directories(m_copy / "AppData", ignored);
            WinFolders::setModulePath((m_copy / "t52test").string());
        }
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_installed = true;
    }
    ~CHostFileAccess()
    {
        if (m_installed)
            FSAI::IAbstractFactory::deleteInstance();
        if (m_copy.empty())
            return;
        WinFolders::setModulePath(m_modulePath);
        m_previousFolder.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_copy, ignored);
    }
    CHostFileAccess(const CHostFileAccess&) = delete;
    CHostFileAccess& operator=(const CHostFileAccess&) = delete;

private:
    std::optional<WinCurrentFolderGuard> m_previousFolder{std::in_place};
    std::string m_modulePath;
    std::filesystem::path m_copy;
    bool m_installed = false;
};

} // namespace MACTest
