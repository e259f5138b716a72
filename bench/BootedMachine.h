// The machine booted in a benchmark's process, as the user runs it: a fresh copy of the build's
// data folder in a temporary directory (removed after the run), the virtual clock, the headless
// host window, the host channel on a port the system picks. The main thread of the benchmark moves
// the virtual time; closures run on the machine's threads through a closure runner.
#pragma once

#include "platform/oxf/OXF.h"
#include "platform/win/WinFolders.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYM/runApplication.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bootedmachine
{

namespace fs = std::filesystem;

// The build's data folder, copied into a temporary directory for the run and removed after it.
class CDataCopy
{
public:
    CDataCopy()
    {
        const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path();
        std::string pattern = (fs::temp_directory_path() / "t52bench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        std::error_code error;
        fs::copy(buildDir / "AppData", fs::path(pattern) / "AppData", fs::copy_options::recursive,
                 error);
        m_dir = pattern;
        m_copied = !error;
    }
    ~CDataCopy()
    {
        std::error_code ignored;
        if (!m_dir.empty())
            fs::remove_all(m_dir, ignored);
    }
    CDataCopy(const CDataCopy&) = delete;
    CDataCopy& operator=(const CDataCopy&) = delete;

    bool ok() const { return m_copied; }
    const fs::path& dir() const { return m_dir; }

private:
    fs::path m_dir;
    bool m_copied = false;
};

inline bool isStarted()
{
    OXF::waitAllIdle();
    return SYM::CSystemMGR::hasInstance() && SYM::CSystemMGR::getInstance()->isIn("Started");
}

// Starts the machine in this process, on the given clock, in the data folder of the copy (its
// host channel on a port the system picks); false when the start-up routine failed.
inline bool start(const CDataCopy& copy, OXF::Clock clock)
{
    WinFolders::setModulePath((copy.dir() / "t52sim").string());
    if (!WinFolders::setCurrentFolder(WinFolders::getDataFolder()))
        return false;
    ::setenv("T52_HOST_PORT", "0", 1);
    // The start-up routine installs the machine's own service manager.
    if (OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::deleteInstance();
    MSGI::CPendingMessages::getInstance().resetForTest();
    return startApplication(0, nullptr, clock);
}

// Boots the machine in this process on the virtual clock, in the data folder of the copy.
inline bool boot(const CDataCopy& copy)
{
    if (!start(copy, OXF::Clock::Virtual))
        return false;
    for (int tick = 0; tick < 1000 && !isStarted(); ++tick)
        OXF::stepTicks(1);
    return isStarted();
}

inline void terminate()
{
    SYM::CSystemMGR::requestTermination();
    for (int tick = 0; tick < 1000 && SYM::CSystemMGR::hasInstance(); ++tick)
        OXF::stepTicks(1);
    finishApplication();
}

} // namespace bootedmachine
