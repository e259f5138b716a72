// A machine layout of a fuzz target's own in the temporary folder: the data folder "AppData"
// (current folder, with the sub-folder the target asks for), the module path beside it, the
// common and temporary folders, the registry file, the operating-system services and the file
// access factory. The factory's choice of folder then stays inside it. Made at the first use and
// kept for the whole process, as the fuzzer calls the target again and again.
#pragma once

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/WinFolders.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzdata
{

// The data folder; tag names the temporary root ("t52fuzz<tag>.XXXXXX" in the temporary
// folder), subfolder is made inside the data folder.
inline std::string makeMachineFolder(const std::string& tag, const std::string& subfolder = "")
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("t52fuzz" + tag + ".XXXXXX")).string();
    const char* made = ::mkdtemp(pattern.data());
    if (made == nullptr)
        __builtin_trap();
    const std::string root = made;
    const std::string data = root + "/AppData";
    std::filesystem::create_directories(subfolder.empty() ? data : data + "/" + subfolder);
    ::setenv("T52_REGISTRY", (root + "/registry").c_str(), 1);
    OSSWin32::COSServiceMGR::installDefault();
    WinFolders::setModulePath(root + "/t52sim");
    WinFolders::setCommonAppDataFolder(root + "/common");
    WinFolders::setTempFolder(root + "/temp");
    WinFolders::setCurrentFolder(data);
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
    WinFolders::setCurrentFolder(data);
    return data;
}

} // namespace fuzzdata
